// The WebDAV client over libcurl.
#include "remote/dav_client.h"

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <mutex>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <curl/curl.h>

#include "foundation/remote_url.h"
#include "remote/dav_listing_parser.h"
#include "remote/dav_xml.h"
#include "remote/remote_text.h"

namespace remote {

namespace {

// Asks for just the properties a listing uses, so the server need not send the rest for each
// entry. ListFolder sends it with Depth 1: the folder itself and its direct members.
constexpr const char* kListingBody =
    "<propfind xmlns=\"DAV:\"><prop><creationdate/><getcontentlength/><getlastmodified/><lockdiscovery/>"
    "<resourcetype/></prop></propfind>";
// Enough for the existence checks: the status tells whether there is a resource, the collection
// element whether it is a folder.
constexpr const char* kResourceTypeBody = "<propfind xmlns=\"DAV:\"><prop><resourcetype/></prop></propfind>";
constexpr const char* kLockDiscoveryBody = "<propfind xmlns=\"DAV:\"><prop><lockdiscovery/></prop></propfind>";
constexpr const char* kXml = "text/xml; charset=utf-8";
// The most of an answer (other than a downloaded file) kept in memory.
constexpr size_t kMaxAnswer = size_t{1} << 30;

// Gives a path its leading slash, since EncodePath's result is put right behind host and port. An
// empty path becomes "/", so the callers may use back() on the result.
AnsiString Leading(const AnsiString& path) { return (path.empty() || path.front() != '/') ? "/" + path : path; }
// The collection form of a path: "docs" becomes "/docs/", and "/docs/" stays as it is. Folder
// requests use it, and the cache is told the same form.
AnsiString FolderForm(const AnsiString& path) {
    AnsiString p = Leading(path);
    if (p.back() != '/') p += '/';
    return p;
}

// curl_global_init changes process-wide state, and several clients may be constructed on different
// threads, so it runs once and the others wait for it.
void InitCurl() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// What the curl callbacks need for one PerformOnce call. It lives on that call's stack, so nothing
// that outlasts the call may keep a pointer to it.
struct Transfer {
    TVorClientDav::Request* request;
    CURL* curl;
    // One descriptor for both directions: the file an upload reads, or the file a download writes.
    // With -1 there is none.
    int fd = -1;
    // Set once opening the download target has been tried, even if it failed, so it is tried once
    // per request. For an upload it stays false.
    bool opened = false;
    TransferProgress* progress;
    const std::function<void(const AnsiString&, int)>* report;
    std::atomic<bool>* abort;
    // Copied from transferMode_: 1 counts received bytes, 2 counts sent bytes, and with 0 no
    // progress is reported.
    int mode;
    std::int64_t lastUp = 0, lastDown = 0;
    TVorClient* client = nullptr;  // opens the local file a download writes
};

// libcurl hands over one header line per call, before the body, so OnWrite can already choose by
// status. Names are stored in lower case, which is why the lookups elsewhere use "location" or
// "dav"; a repeated header keeps its last value.
size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    std::string line(data, size * count);
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    if (line.rfind("HTTP/", 0) == 0) {
        // A new answer (after an interim one): start over.
        t->request->answerHeaders.clear();
        // For "HTTP/1.1 404 Not Found" the blanks are at 8 and 12, giving status 404 and reason
        // "Not Found". An answer without a reason phrase leaves the reason empty.
        const size_t b1 = line.find(' ');
        const size_t b2 = b1 == std::string::npos ? b1 : line.find(' ', b1 + 1);
        t->request->reason = b2 == std::string::npos ? std::string() : line.substr(b2 + 1);
        t->request->status = b1 == std::string::npos ? 0 : std::atoi(line.c_str() + b1 + 1);
    } else {
        const size_t colon = line.find(':');
        if (colon != std::string::npos)
            t->request->answerHeaders[LowerAscii(line.substr(0, colon))] = Trim(line.substr(colon + 1));
    }
    // Any other count would make libcurl break the transfer off.
    return size * count;
}

// Sends each piece of the body to one of three places: the local file, the multistatus sink, or
// r.answer. Returning less than n makes libcurl end the request with a write error, so the cause
// is noted in the request first.
size_t OnWrite(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    TVorClientDav::Request& r = *t->request;
    // Only a real file body may reach the local file; the page sent with a 404, or a redirect's
    // body, goes to r.answer instead. A 206 counts only if a range was asked for.
    const bool toFile = !r.downloadFile.empty() && (r.status == 200 || (r.status == 206 && r.resumeOffset > 0));
    if (!toFile && r.multiStatusSink && r.status == 207) {
        // Read as it arrives: a listing of 400,000 entries is some 75 MB of answer.
        r.sunkBytes += static_cast<std::int64_t>(n);
        // The sink's bytes are counted here because they are not kept in r.answer, whose size
        // guards the other answers.
        if (r.sunkBytes > static_cast<std::int64_t>(kMaxAnswer)) {
            r.answerTooLarge = true;
            return 0;
        }
        if (!r.multiStatusSink(r, std::string_view(data, n))) {
            r.sinkRefused = true;
            return 0;
        }
        return n;
    }
    if (!toFile) {
        // The whole answer is kept, however it is split; one beyond reason breaks the
        // request off rather than being cut short.
        if (r.answer.size() + n > kMaxAnswer) {
            r.answerTooLarge = true;
            return 0;
        }
        r.answer.append(data, n);
        return n;
    }
    if (!t->opened) {
        t->opened = true;
        // A 200 carries the whole file, even if a range was asked for, so old content is cut off.
        // A 206 carries just the rest: the file keeps its bytes and writing goes on at
        // resumeOffset.
        t->fd = t->client->OpenDownloadTarget(r.downloadFile, O_WRONLY | O_CREAT | (r.status == 200 ? O_TRUNC : 0));
        if (t->fd >= 0 && r.status == 206 && ::lseek(t->fd, r.resumeOffset, SEEK_SET) != r.resumeOffset) {
            ::close(t->fd);
            t->fd = -1;
        }
        if (t->fd < 0) {
            r.writeFailed = true;
            r.writeErrno = errno;
        }
    }
    // Also met when an earlier open failed: opened is set by then, so it is not tried again.
    if (t->fd < 0) return 0;  // ends the request
    if (const int error = WriteAllLocal(t->fd, data, n); error != 0) {
        r.writeFailed = true;
        r.writeErrno = error;
        return 0;
    }
    return n;
}

// Zero bytes read means the end of the file, which is also how libcurl learns that the body is
// complete.
size_t OnRead(char* buffer, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const ssize_t n = ::read(t->fd, buffer, size * count);
    return n < 0 ? CURL_READFUNC_ABORT : static_cast<size_t>(n);
}

// A connection closed because of Stop is reset: a body still queued never reaches the server.
int OnCloseSocket(void* user, curl_socket_t fd) {
    if (static_cast<std::atomic<bool>*>(user)->load()) {
        const linger reset{1, 0};
        setsockopt(fd, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
    }
    return ::close(fd);
}

// An upload sent again from its start (a kept connection the server had closed).
int OnSeek(void* user, curl_off_t offset, int origin) {
    auto* t = static_cast<Transfer*>(user);
    return ::lseek(t->fd, static_cast<off_t>(offset), origin) < 0 ? CURL_SEEKFUNC_CANTSEEK : CURL_SEEKFUNC_OK;
}

// libcurl calls this during the transfer and also while it waits, so this is where Stop takes
// effect: a non-zero result ends the request with CURLE_ABORTED_BY_CALLBACK. The totals are
// running sums, hence only the difference to the last call is added.
int OnProgressInfo(void* user, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t ulTotal, curl_off_t ulNow) {
    auto* t = static_cast<Transfer*>(user);
    if (t->abort->load()) return 1;
    if (t->mode == 1 && dlNow > t->lastDown) {
        const auto& h = t->request->answerHeaders;
        const auto te = h.find("transfer-encoding");
        const bool chunked = te != h.end() && LowerAscii(te->second).find("chunked") != std::string::npos;
        if (dlTotal > 0 && !chunked) {
            // On the first bytes the full size becomes known. dlTotal covers only what this answer
            // carries: resuming at 600 of 1000 bytes gives dlTotal 400, so the reset gets 1000 and
            // 600.
            if (t->progress->Expected() == -1 || t->progress->Moved() == 0)
                if (t->progress->Moved() == 0) t->progress->Reset(dlTotal + t->request->resumeOffset, t->request->resumeOffset);
            t->progress->Add(dlNow - t->lastDown, *t->report);
        }
        // Moved on even when nothing was reported, so that the next difference counts no byte
        // twice.
        t->lastDown = dlNow;
    } else if (t->mode == 2 && ulNow > t->lastUp) {
        if (ulTotal > 0) t->progress->Add(ulNow - t->lastUp, *t->report);
        t->lastUp = ulNow;
    }
    return 0;
}

} // namespace

// The user's text for an HTTP status, both for whole answers and for single entries of a
// multistatus. A code not listed, such as 418, is shown by its number.
AnsiString StatusCodeText(int code) {
    switch (code) {
    case 100: return Txt("Kontynuuj");
    case 101: return Txt("Serwer zażądał zmiany protkołu");
    case 102: return Txt("Operacja jest w trakcie wykonywania");
    case 200:
    case 204:
    case 205:
    case 206: return Txt("Operacja zakończona sukcesem");
    case 201: return Txt("Utworzono");
    case 202: return Txt("Zaakceptowano");
    case 203: return Txt("Informacja nieaktualna");
    case 207: return Txt("Nierozpoznany status rozszerzony");
    case 300: return Txt("Istnieje wiele wyborów");
    case 301:
    case 302:
    case 303:
    case 307: return Txt("Zasób przeniesiony");
    case 304: return Txt("Brak zmian");
    case 305: return Txt("Musisz użyć proxy");
    case 400: return Txt("Błędna składnia żądania");
    case 401: return Txt("Odmowa dostępu bez autoryzacji");
    case 402: return Txt("Wymagana płatność");
    case 403: return Txt("Odmowa dostępu");
    case 404: return Txt("Zasób nie istnieje");
    case 405: return Txt("Nie można wykonać tej operacji na zasobie");
    case 406: return Txt("Brak żądanej zawartości");
    case 407: return Txt("Proxy: Serwer proxy wymaga autoryzacji");
    case 408: return Txt("Przekroczono limit czasu oczekiwania");
    case 409: return Txt("Konflikt");
    case 410: return Txt("Zasób już nie istnieje");
    case 411: return Txt("Brak pola \"Length\"");
    case 412: return Txt("Warunek wstępny zawiódł");
    case 413: return Txt("Zasób jest zbyt duży");
    case 414: return Txt("Adres URL jest zbyt długi");
    case 415: return Txt("Typ danych nieobsługiwany");
    case 416: return Txt("Błędny zakres");
    case 417: return Txt("Serwer nie obsługuje żądania");
    case 422: return Txt("Błąd przy próbie przetworzenia instrukcji");
    case 423: return Txt("Zasób jest zablokowany");
    case 424: return Txt("Operacja zależna nie powiodła się");
    case 500: return Txt("Wystąpił wewnętrzny błąd serwera");
    case 501: return Txt("Serwer nie obsługuje tej funkcji");
    case 502: return Txt("Proxy: Otrzymano błędną odpowiedź od serwera");
    case 503: return Txt("Usługa jest chwilowo niedostępna. Spróbuj później");
    case 504: return Txt("Proxy: Brak odpowiedzi od serwera");
    case 505: return Txt("Nieobsługiwana wersja protokołu HTTP");
    case 507: return Txt("Brak miejsca na dysku serwera");
    default: return FormatOne(Txt("Nieznany kod błędu: %d"), std::to_string(code));
    }
}

// Turns the answer to a failed operation into one entry per resource. Entries without an href or
// status are passed over; if none is left, SetMultiStatusError falls back to the status line.
std::vector<TWebDavResponse> ParseMultiStatus(const std::string& answer) {
    std::vector<TWebDavResponse> out;
    TIEDXMLReader reader;
    reader.LoadFromText(answer);
    TIEDXMLNodes& members = reader.Root().GetChild("multistatus")->GetChildren();
    for (int i = 0; i < members.Count(); ++i) {
        TIEDXMLNode* response = members.GetNode(i);
        if (response->Name != "response") continue;
        TIEDXMLNode* href = response->FindNode("href", 2, 2);
        TIEDXMLNode* status = response->FindNode("status", 4, 2);
        if (!href || !status) continue;
        const std::string text = status->GetValue();
        const size_t blank = text.find(' ');
        // From "HTTP/1.1 423 Locked" this keeps "423 Locked", which then splits into code 423 and
        // text "Locked".
        const std::string rest = blank == std::string::npos ? std::string() : text.substr(blank + 1);
        const int code = std::atoi(rest.c_str());
        const size_t blank2 = rest.find(' ');
        // 424 only says that the resource failed because another one did; that other one has its
        // own entry with the real cause. Zero means no number could be read.
        if (code == 0 || code == 424) continue;
        out.push_back({Utf8ToAnsi(href->GetValue()), code,
                       blank2 == std::string::npos ? AnsiString() : AnsiString(rest.substr(blank2 + 1))});
    }
    return out;
}

TVorClientDav::TVorClientDav(ClientOwner& owner) : TVorClient(owner) {
    Port = 80;
    InitCurl();
}

TVorClientDav::~TVorClientDav() {
    // Closing the handle closes its kept connections too. OnCloseSocket then reads abort_, which
    // still exists here because members are destroyed after this body.
    if (curl_) curl_easy_cleanup(static_cast<CURL*>(curl_));
}

std::string TVorClientDav::BaseUrl() const {
    std::string url = Secure ? "https://" : "http://";
    url += Host;
    if (Port != (Secure ? 443 : 80)) url += ":" + std::to_string(Port);
    return url;
}

// Takes a plain path, not one already escaped: a percent sign would be escaped a second time.
// Perform decodes redirect targets for this reason.
std::string TVorClientDav::EncodePath(const AnsiString& path) const {
    return foundation::UrlEncodeText(NameToWire(path), true);
}

// Only sets an atomic flag, so another thread may call it while a request runs. The curl handle
// itself stays with the thread that performs the request.
void TVorClientDav::Abort() { abort_ = true; }

// One HTTP exchange without following redirects. True means the exchange was completed, whatever
// the status: a 404 is true as well. After false, a status above 0 means the answer had begun
// before it broke off. Local file trouble is reported separately in writeFailed.
bool TVorClientDav::PerformOnce(Request& r, const std::string& baseUrl, bool sendAccount) {
    if (!curl_) curl_ = curl_easy_init();
    CURL* curl = static_cast<CURL*>(curl_);
    // Only results are reset. Method, path, headers, body and file names stay, because Perform
    // sends the same request again after a redirect.
    r.status = 0;
    r.reason.clear();
    r.answer.clear();
    r.answerHeaders.clear();
    r.curlCode = 0;
    r.curlError.clear();
    r.writeFailed = false;
    r.writeErrno = 0;
    r.answerTooLarge = false;
    r.sinkRefused = false;
    r.sunkBytes = 0;
    Transfer t{&r, curl, -1, false, &progress_, &OnProgress, &abort_, transferMode_};
    t.client = this;
    const std::string url = baseUrl + EncodePath(r.path);
    char errorBuffer[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    // Keeps libcurl from using signals for its timeouts, which would disturb a process with
    // several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "Vorlan_V6");
    curl_easy_setopt(curl, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_1);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 60L);
    // There is no limit on the total time, so large files may take as long as they need. A
    // transfer slower than this limit for 60 seconds ends with CURLE_OPERATION_TIMEDOUT.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, static_cast<long>(kLowSpeedLimit));
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, 60L);
    // Perform follows redirects itself, since it has to decide whether the new place gets the
    // account and has to update r.path.
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    if (!ExtraCaFile.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, NativePath(ExtraCaFile).c_str());
    if (sendAccount && !Username.empty()) {
        // With Basic as the only method, libcurl sends the account with the first request instead
        // of waiting for a 401. An upload body thus need not be sent twice.
        curl_easy_setopt(curl, CURLOPT_HTTPAUTH, CURLAUTH_BASIC);
        const std::string user = AnsiToUtf8(Username), password = AnsiToUtf8(Password);
        curl_easy_setopt(curl, CURLOPT_USERNAME, user.c_str());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, password.c_str());
    }
    if (ProxyUse && !ProxyName.empty()) {
        curl_easy_setopt(curl, CURLOPT_PROXY, std::string(ProxyName).c_str());
        curl_easy_setopt(curl, CURLOPT_PROXYPORT, static_cast<long>(ProxyPort));
        if (!ProxyUser.empty()) {
            curl_easy_setopt(curl, CURLOPT_PROXYUSERNAME, std::string(ProxyUser).c_str());
            curl_easy_setopt(curl, CURLOPT_PROXYPASSWORD, std::string(ProxyPassword).c_str());
        }
    }
    curl_slist* headers = nullptr;
    for (const std::string& h : r.headers) headers = curl_slist_append(headers, h.c_str());
    // An empty value removes the "Expect: 100-continue" header libcurl would add to larger bodies,
    // and with it the wait for an interim answer.
    headers = curl_slist_append(headers, "Expect:");
    if (!r.contentType.empty()) headers = curl_slist_append(headers, ("Content-Type: " + r.contentType).c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    // HEAD needs NOBODY: as a mere custom method name, libcurl would still wait for the body the
    // headers announce. GET is the default after the reset, and the other methods only replace the
    // verb.
    if (r.method == "HEAD") curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    else if (r.method != "GET") curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, r.method.c_str());
    if (!r.uploadFile.empty()) {
        t.fd = ::open(NativePath(r.uploadFile).c_str(), O_RDONLY | O_CLOEXEC);
        struct stat st {};
        fstat(t.fd, &st);
        curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(curl, CURLOPT_READFUNCTION, OnRead);
        curl_easy_setopt(curl, CURLOPT_READDATA, &t);
        curl_easy_setopt(curl, CURLOPT_SEEKFUNCTION, OnSeek);
        curl_easy_setopt(curl, CURLOPT_SEEKDATA, &t);
        // Known beforehand, the size goes out as Content-Length and gives OnProgressInfo its
        // ulTotal.
        curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(st.st_size));
    } else if (!r.body.empty()) {
        // libcurl does not copy this buffer, unlike its string options, so r.body must stay
        // unchanged until the transfer has ended.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, r.body.c_str());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
    }
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &t);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnWrite);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
    // Without this libcurl would not call OnProgressInfo, and besides the progress display Stop
    // would have no effect on a running transfer.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgressInfo);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
    curl_easy_setopt(curl, CURLOPT_CLOSESOCKETFUNCTION, OnCloseSocket);
    // Gets the client's flag and not the Transfer: a kept connection can be closed long after this
    // call, when t no longer exists.
    curl_easy_setopt(curl, CURLOPT_CLOSESOCKETDATA, &abort_);
    const CURLcode rc = curl_easy_perform(curl);
    r.curlCode = rc;
    if (rc != CURLE_OK) r.curlError = errorBuffer[0] ? errorBuffer : curl_easy_strerror(rc);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    // Zero is not taken over, so a status that OnHeader has already read is kept.
    if (status) r.status = static_cast<int>(status);
    if (rc == CURLE_OK && r.status == 200 && !r.downloadFile.empty() && !t.opened) {
        // An empty body calls no write callback: the local file must still be (re)made empty.
        t.opened = true;
        t.fd = OpenDownloadTarget(r.downloadFile, O_WRONLY | O_CREAT | O_TRUNC);
        if (t.fd < 0) {
            r.writeFailed = true;
            r.writeErrno = errno;
        }
    }
    // The close comes first in the condition, so the descriptor is released in both directions.
    // Its result matters only for a download, where a file system may report a delayed write error
    // as late as this; an earlier error is not overwritten.
    if (t.fd >= 0 && ::close(t.fd) != 0 && !r.downloadFile.empty() && t.opened && !r.writeFailed) {
        r.writeFailed = true;
        r.writeErrno = errno;
    }
    // Every option goes (the handle pointed at this call's buffers); the connection stays.
    curl_easy_reset(curl);
    // Freed after the reset because the handle refers to the list until then.
    curl_slist_free_all(headers);
    return rc == CURLE_OK;
}

// Sends the request and follows redirects. Afterwards r.status is 0 if no answer came, -1 if the
// redirect error is already set, and otherwise the server's status. True only means a complete
// answer, so callers must still check the status. On return r.path is the path last asked for.
bool TVorClientDav::Perform(Request& r, int redirectLimit) {
    // Clears a stop meant for an earlier request. It is not cleared again between redirects, so a
    // stop given at any hop also ends the following one.
    abort_ = false;
    std::string base = BaseUrl();
    bool sendAccount = true;
    bool changedHost = false;
    for (int redirects = 0;; ++redirects) {
        const bool done = PerformOnce(r, base, sendAccount);
        if (!done && r.status == 0) return false;
        const auto location = r.answerHeaders.find("location");
        const bool redirect = (r.status == 301 || r.status == 302 || r.status == 303 || r.status == 307) &&
                              location != r.answerHeaders.end() && !location->second.empty();
        if (!done || !redirect) return done;
        // With a limit of 5, five redirects are followed and the sixth redirect answer is an
        // error.
        if (redirects + 1 > redirectLimit) {
            SetTooManyRedirects(r);
            r.status = -1;  // handled
            return false;
        }
        std::string target = location->second;
        AnsiString scheme, host, user, password, path;
        int port = 0;
        // A Location that does not parse as an http or https URL is taken as a path on the current
        // base.
        if (foundation::ParseRemoteUrl(target, scheme, host, port, user, password, path) &&
            (scheme == "http" || scheme == "https")) {
            // Host and port must both match: the same name on another port counts as another host
            // and gets no account.
            const bool sameHost = EqualsNoCase(host, Host) && port == Port;
            if (!sameHost) {
                // Another host is followed once, for this request only, and never gets our account.
                if (changedHost) {
                    SetTooManyRedirects(r);
                    r.status = -1;
                    return false;
                }
                changedHost = true;
                sendAccount = false;
                base = scheme + "://" + host + ":" + std::to_string(port);
            }
            target = path;
        }
        // PerformOnce encodes the path again, so it has to be plain here; otherwise "%20" would go
        // out as "%2520".
        r.path = WireToName(foundation::DecodePercentEscapes(target));
        if (r.method == "MKCOL") r.headers.clear();  // the lock token is dropped at the new place
    }
}

// Joins the user's text with the server's own status line, for example the text for 404, a blank
// line and "404 Not Found". Statuses 0, 503 and 504 are passed on as worth another try.
void TVorClientDav::SetHttpError(const Request& r) {
    AnsiString text = r.status > 0 ? StatusCodeText(r.status) + "\r\n\r\n" + Txt("Odpowiedź: ") +
                                         std::to_string(r.status) + " " + Utf8ToAnsi(r.reason)
                                   : Txt("Brak odpowiedzi lub odpowiedź nieprawidłowa");
    const auto server = r.answerHeaders.find("server");
    if (server != r.answerHeaders.end()) text += "\r\n" + Txt("Serwer: ") + Utf8ToAnsi(server->second);
    SetError(text, r.status == 0 || r.status == 503 || r.status == 504);
}

// Names each resource the server refused with its code, since one status for the whole request
// would not show which item was the obstacle.
void TVorClientDav::SetMultiStatusError(const Request& r) {
    const std::vector<TWebDavResponse> failed = ParseMultiStatus(r.answer);
    const auto server = r.answerHeaders.find("server");
    AnsiString text;
    if (!failed.empty()) {
        for (const TWebDavResponse& f : failed)
            text += f.Href + " - (" + std::to_string(f.Status) + ") " + StatusCodeText(f.Status) + "\r\n";
        // Takes off the line end after the last entry.
        text.resize(text.size() - 2);
        if (server != r.answerHeaders.end()) text += "\r\n\r\n" + Txt("Serwer: ") + Utf8ToAnsi(server->second);
    } else {
        text = Txt("Nierozpoznana odpowiedź rozszerzona") + "\r\n\r\n" + Txt("Odpowiedź:") + " " +
               std::to_string(r.status) + " " + Utf8ToAnsi(r.reason);
        if (server != r.answerHeaders.end()) text += "\r\n" + Txt("Serwer:") + " " + Utf8ToAnsi(server->second);
    }
    SetError(text, false);
}

// For requests libcurl did not finish. Connection trouble and a stop count as worth a retry; a
// write error, which is what OnWrite's refusals end in, does not.
void TVorClientDav::SetSocketError(const Request& r) {
    const int c = r.curlCode;
    const bool retry = c == CURLE_COULDNT_CONNECT || c == CURLE_OPERATION_TIMEDOUT || c == CURLE_RECV_ERROR ||
                       c == CURLE_SEND_ERROR || c == CURLE_GOT_NOTHING || c == CURLE_PARTIAL_FILE ||
                       c == CURLE_ABORTED_BY_CALLBACK || c == CURLE_COULDNT_RESOLVE_HOST;
    SetError(r.curlError.empty() ? Txt("Brak odpowiedzi lub odpowiedź nieprawidłowa") : AnsiString(r.curlError), retry);
    if (c == CURLE_OPERATION_TIMEDOUT) MarkTimeOut();
}

void TVorClientDav::SetTooManyRedirects(const Request& r) {
    SetError(Txt("Zbyt wiele przekierowań adresu"), r.status == 0 || r.status == 503 || r.status == 504);
}

// Tells whether an error body may hold a multistatus: some content, sent under an XML type.
bool TVorClientDav::IsXmlError(const Request& r) const {
    const auto type = r.answerHeaders.find("content-type");
    if (r.answer.empty() || type == r.answerHeaders.end()) return false;
    return StartsWithNoCase(type->second, "TEXT/XML") || StartsWithNoCase(type->second, "APPLICATION/XML");
}

// Failure of a request: nothing when Perform already set the redirect error.
#define DAV_FAIL_COMMON(r)            \
    if ((r).status == -1) {           \
    } else if ((r).status == 0) {     \
        SetSocketError(r);            \
    }

// Reads the folder while the answer arrives, and tells the cache about the result. The cache gets
// the folder that was asked for, even if a redirect led elsewhere.
std::unique_ptr<TVorListItems> TVorClientDav::ListFolder(const AnsiString& folderIn) {
    const AnsiString folder = FolderForm(folderIn);
    Status(FormatOne(Txt("Pobieranie katalogu (%s)..."), folder));
    Request r{"PROPFIND", folder, {"Depth: 1"}, kListingBody, kXml};
    // The parser starts with the answer's first bytes, for the path the answer is for (a
    // redirect may have moved it).
    std::unique_ptr<TDavListingParser> parser;
    r.multiStatusSink = [&parser](const Request& request, std::string_view piece) {
        if (!parser) parser = std::make_unique<TDavListingParser>(request.path);
        return parser->Feed(piece);
    };
    const bool sent = Perform(r);
    Status({});
    // A refused piece ends the transfer as a failure, yet comes in here too: the parser knows what
    // was wrong, while libcurl could only report a write error.
    if (r.status == 207 && !r.answerTooLarge && (sent || r.sinkRefused)) {
        // No body came, so the sink was not called. Finish then judges the empty answer like any
        // other.
        if (!parser) parser = std::make_unique<TDavListingParser>(r.path);
        if (!parser->Finish()) {
            // A listing that cannot be read whole is no listing: never a short or empty folder.
            Log("< PROPFIND " + parser->ErrorText());
            SetError(parser->ErrorText(), false);
            Raise([&](TVorCacheChange& c) { c.ListingFailed(kServerDav, Host, folder, Username, Port); });
            return nullptr;
        }
        std::unique_ptr<TVorListItems> list = parser->TakeList();
        LogLeftOutNames(*list);
        ClearError();
        Raise([&](TVorCacheChange& c) { c.ListingReceived(kServerDav, Host, *list, folder, Username, Port); });
        return list;
    }
    // Checked before the broken-off case, because the size limit also ends the transfer as failed
    // and would otherwise show up as a connection error.
    if (r.answerTooLarge) {
        SetError(Txt("Zasób jest zbyt duży"), false);
        return nullptr;
    }
    if (!sent && r.status == 207) {
        SetSocketError(r);  // broke off in the middle of the answer
        return nullptr;
    }
    DAV_FAIL_COMMON(r) else {
        // Only these two say that the folder is gone. After a refusal, a server error or a lost
        // connection the cache is not told of a failed listing.
        if (r.status == 404 || r.status == 410)
            Raise([&](TVorCacheChange& c) { c.ListingFailed(kServerDav, Host, folder, Username, Port); });
        SetHttpError(r);
    }
    return nullptr;
}

bool TVorClientDav::SendCommand(const AnsiString&) {
    SetError(Txt("Serwer nie obsługuje tej funkcji"), false);
    return false;
}

// Success is 201 alone.
bool TVorClientDav::MakeFolder(const AnsiString& pathIn, const AnsiString& lockToken) {
    const AnsiString path = FolderForm(pathIn);
    Status(Txt("Tworzenie folderu..."));
    Request r{"MKCOL", path};
    if (!lockToken.empty()) {
        AnsiString folder, name;
        SplitRemotePath(path.substr(0, path.size() - 1), folder, name);
        if (!folder.empty()) {
            if (folder.back() != '/') folder += '/';
            // A new member changes the parent folder, so the token belongs to the parent's lock.
            // The header names the parent's URL, as a bare token would be checked against the
            // folder being created.
            r.headers.push_back("If: <" + BaseUrl() + EncodePath(folder) + "> (<" + std::string(lockToken) + ">)");
        }
    }
    const bool sent = Perform(r);
    Status({});
    if (sent && r.status == 201) {
        ClearError();
        Raise([&](TVorCacheChange& c) { c.ItemWritten(kServerDav, Host, false, -1, true, path, Username, Port); });
        return true;
    }
    DAV_FAIL_COMMON(r) else if (r.status == 207) SetMultiStatusError(r);
    else SetHttpError(r);
    return false;
}

// Serves files and, through RemoveFolder, folders; the trailing slash picks the status text.
bool TVorClientDav::DeleteFile(const AnsiString& pathIn, const AnsiString& lockToken) {
    const AnsiString path = Leading(pathIn);
    Status(path.back() == '/' ? Txt("Usuwanie katalogu...") : Txt("Usuwanie pliku..."));
    Request r{"DELETE", path};
    // Without a URL the token applies to the request's own resource.
    if (!lockToken.empty()) r.headers.push_back("If: (<" + std::string(lockToken) + ">)");
    const bool sent = Perform(r);
    Status({});
    if (sent && (r.status == 200 || r.status == 204)) {
        ClearError();
        Raise([&](TVorCacheChange& c) { c.ItemDeleted(kServerDav, Host, false, path, Username, Port); });
        return true;
    }
    // A 207 here is a failure, although it is in the 200 range: the server lists members it could
    // not delete.
    DAV_FAIL_COMMON(r) else if (r.status == 207 || IsXmlError(r)) SetMultiStatusError(r);
    else SetHttpError(r);
    return false;
}

// The slash form addresses the collection, and DELETE on a collection covers everything in it.
bool TVorClientDav::RemoveFolder(const AnsiString& path, bool, const AnsiString& lockToken) {
    return DeleteFile(FolderForm(path), lockToken);
}

bool TVorClientDav::Rename(const AnsiString& oldIn, const AnsiString& newIn, const AnsiString& lockToken, bool) {
    const AnsiString from = Leading(oldIn), to = Leading(newIn);
    // Never over an existing item: asked first, and the server is told not to overwrite.
    bool exists = false;
    // When the question itself fails, FileExists has already set the error.
    if (!FileExists(to, exists)) return false;
    if (exists) {
        SetError(StatusCodeText(412) + "\r\n\r\n" + Txt("Element o tej nazwie już istnieje: ") + to, false);
        return false;
    }
    Status(Txt("Zmiana nazwy pliku..."));
    // The check above can be outdated by the time the server acts. With "Overwrite: F" the server
    // then answers 412 instead of replacing the item.
    Request r{"MOVE", from, {"Destination: " + BaseUrl() + EncodePath(to), "Overwrite: F"}};
    if (!lockToken.empty())
        r.headers.push_back("If: <" + BaseUrl() + EncodePath(from) + "> (<" + std::string(lockToken) + ">)");
    const bool sent = Perform(r);
    Status({});
    if (sent && (r.status == 200 || r.status == 201 || r.status == 204)) {
        ClearError();
        Raise([&](TVorCacheChange& c) { c.ItemRenamed(kServerDav, Host, to, from, Username, Port); });
        return true;
    }
    DAV_FAIL_COMMON(r) else if (r.status == 207 || IsXmlError(r)) SetMultiStatusError(r);
    else SetHttpError(r);
    return false;
}

bool TVorClientDav::ChangeMode(const AnsiString&, const AnsiString&) {
    SetError(Txt("Zmiana uprawnień nie jest obsługiwana na serwerach WebDAV!"), false);
    return false;
}

// The result says whether the question was answered, exists is the answer. A 404 thus gives true
// with exists false.
bool TVorClientDav::FileExists(const AnsiString& path, bool& exists) {
    exists = false;
    Request r{"PROPFIND", Leading(path), {"Depth: 0"}, kResourceTypeBody, kXml};
    if (!Perform(r)) {
        DAV_FAIL_COMMON(r) else SetHttpError(r);
        // With a real status the question is answered even if the body broke off, so the error
        // just set is cleared below.
        if (r.status <= 0) return false;
    }
    exists = r.status >= 200 && r.status < 300;
    ClearError();
    return true;
}

bool TVorClientDav::FolderExists(const AnsiString& path, bool& exists) {
    exists = false;
    Request r{"PROPFIND", FolderForm(path), {"Depth: 0"}, kResourceTypeBody, kXml};
    if (!Perform(r)) {
        DAV_FAIL_COMMON(r) else SetHttpError(r);
        if (r.status <= 0) return false;
    }
    if (r.status == 207) {
        TIEDXMLReader reader;
        reader.LoadFromText(r.answer);
        if (!reader.ErrorText().empty()) {
            SetError(reader.ErrorText(), false);
            return false;
        }
        // A server may answer for a plain file under the slash form too, so the status is not
        // enough: the resource type must contain a collection.
        exists = reader.Root().FindNode("collection", 10, 2) != nullptr;
    }
    ClearError();
    return true;
}

// True with a null lock means that the server answered and reported no lock. At most one active
// lock is handed on.
bool TVorClientDav::ReadLock(const AnsiString& path, std::unique_ptr<TVorLock>& lock) {
    lock.reset();
    Status(Txt("Pobieranie informacji o blokadzie..."));
    Request r{"PROPFIND", Leading(path), {"Depth: 0"}, kLockDiscoveryBody, kXml};
    const bool sent = Perform(r);
    Status({});
    if (sent && r.status == 207) {
        TIEDXMLReader reader;
        reader.LoadFromText(r.answer);
        if (!reader.ErrorText().empty()) {
            SetError(reader.ErrorText(), false);
            return false;
        }
        if (TIEDXMLNode* active = reader.Root().FindNode("activelock", 10, 2)) {
            auto l = std::make_unique<TDavLock>();
            l->LoadFromActiveLock(active);
            lock = std::move(l);
        }
        ClearError();
        return true;
    }
    DAV_FAIL_COMMON(r) else SetHttpError(r);
    return false;
}

// Requests a lock from the data in a TDavLock; another kind of lock gives false without a request
// or an error text. The token the server grants is not handed back here.
bool TVorClientDav::Lock(const AnsiString& pathIn, const TVorLock& lockIn) {
    const auto* lock = dynamic_cast<const TDavLock*>(&lockIn);
    if (!lock) return false;
    const AnsiString path = Leading(pathIn);
    Status(Txt("Blokowanie pliku..."));
    // A timeout of 600 is sent as "Second-600"; zero or less asks for a lock without end. The
    // server may grant a different time.
    Request r{"LOCK", path,
              {lock->Timeout > 0 ? "Timeout: Second-" + std::to_string(lock->Timeout) : std::string("Timeout: Infinite"),
               lock->DepthInfinity ? "Depth: infinity" : "Depth: 0"},
              lock->GetLockRequestBody(), kXml};
    const bool sent = Perform(r);
    Status({});
    // A lock on a name with no resource yet creates it (201).
    if (sent && (r.status == 200 || r.status == 201 || r.status == 204)) {
        ClearError();
        Raise([&](TVorCacheChange& c) { c.ItemLocked(kServerDav, Host, lock->DepthInfinity, path, Username, Port); });
        return true;
    }
    DAV_FAIL_COMMON(r) else if (r.status == 207) SetMultiStatusError(r);
    else SetHttpError(r);
    return false;
}

bool TVorClientDav::Unlock(const AnsiString& pathIn, const AnsiString& lockToken) {
    // Returns without a request and leaves the last error as it was.
    if (lockToken.empty()) return false;
    const AnsiString path = Leading(pathIn);
    Status(Txt("Zdejmowanie blokady pliku..."));
    Request r{"UNLOCK", path, {"Lock-Token: <" + std::string(lockToken) + ">"}};
    const bool sent = Perform(r);
    Status({});
    if (sent && (r.status == 200 || r.status == 204)) {
        ClearError();
        Raise([&](TVorCacheChange& c) { c.ItemUnlocked(kServerDav, Host, path, Username, Port); });
        return true;
    }
    DAV_FAIL_COMMON(r) else SetHttpError(r);
    return false;
}

// Writes the body straight into localPath through OnWrite. What arrived before a break stays
// there, and its size is where a resume starts.
bool TVorClientDav::DownloadFile(const AnsiString& remoteIn, const AnsiString& localPath, bool resume) {
    const AnsiString remote = Leading(remoteIn);
    Status(Txt("Pobieranie pliku..."));
    Request r{"GET", remote};
    r.downloadFile = localPath;
    struct stat st {};
    // A missing or empty local file turns a resume into a plain download. With 600 bytes present
    // the header is "Range: bytes=600-".
    if (resume && ::stat(NativePath(localPath).c_str(), &st) == 0 && st.st_size > 0) {
        r.resumeOffset = st.st_size;
        r.headers.push_back("Range: bytes=" + std::to_string(r.resumeOffset) + "-");
    }
    // Must be set before Perform, as PerformOnce copies it. Reset afterwards, so that listings and
    // other requests do not move the progress display.
    transferMode_ = 1;
    progress_.Reset(-1, r.resumeOffset);
    const bool sent = Perform(r);
    transferMode_ = 0;
    progress_.Reset(-1, 0);
    Status({});
    Progress({}, 0);
    // Comes first: a failed write also makes libcurl report an error, and a failed close can even
    // follow a complete transfer. In both cases the local cause is the one to show.
    if (r.writeFailed) {
        SetLocalError(Txt("Błąd przy próbie zapisania pliku na dysk"), r.writeErrno, localPath);
        return false;
    }
    if (sent && (r.status == 200 || (r.status == 206 && r.resumeOffset > 0))) {
        ClearError();
        return true;
    }
    // Without this branch a download broken off after a 200 would go to SetHttpError and show the
    // text for success.
    if (!sent && r.status > 0 && r.curlCode != 0) {
        SetSocketError(r);  // broke after the answer began: what arrived stays for a resume
        return false;
    }
    DAV_FAIL_COMMON(r) else SetHttpError(r);
    return false;
}

// Sends the whole file with one PUT to the final name. The last argument has no effect: the upload
// starts at the first byte.
bool TVorClientDav::UploadFile(const AnsiString& remoteIn, const AnsiString& localPath, const AnsiString& lockToken,
                               bool) {
    const AnsiString remote = Leading(remoteIn);
    // Zeroed, so that after a failed stat the S_ISDIR test below is false and errno is used.
    struct stat st {};
    if (::stat(NativePath(localPath).c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
        ::access(NativePath(localPath).c_str(), R_OK) != 0) {
        SetLocalError(Txt("Błąd przy próbie otwarcia pliku"), S_ISDIR(st.st_mode) ? EISDIR : errno, localPath);
        return false;
    }
    Status(Txt("Wysyłanie pliku..."));
    Request r{"PUT", remote};
    r.uploadFile = localPath;
    r.contentType = "application/octet-stream";
    if (!lockToken.empty()) r.headers.push_back("If: (<" + std::string(lockToken) + ">)");
    transferMode_ = 2;
    progress_.Reset(st.st_size, 0);
    const bool sent = Perform(r);
    transferMode_ = 0;
    progress_.Reset(-1, 0);
    Status({});
    Progress({}, 0);
    if (sent && (r.status == 200 || r.status == 201 || r.status == 204)) {
        ClearError();
        // The size from before the transfer, which is also the total given to the progress
        // display.
        const std::int64_t size = st.st_size;
        Raise([&](TVorCacheChange& c) { c.ItemWritten(kServerDav, Host, true, size, false, remote, Username, Port); });
        return true;
    }
    if (!sent && r.status > 0 && r.curlCode != 0) {
        SetSocketError(r);
        return false;
    }
    DAV_FAIL_COMMON(r) else SetHttpError(r);
    return false;
}

bool TVorClientDav::UploadFileSafe(const AnsiString& remotePath, const AnsiString& localPath,
                                   const AnsiString& lockToken) {
    return UploadFile(remotePath, localPath, lockToken, false);
}

// Goes to PerformOnce directly, so a redirect is not followed and a 301 is returned as the status.
// For the same reason it has to clear abort_ itself. Any status counts as success.
bool TVorClientDav::HeadRequest(const AnsiString& path, int& status) {
    Request r{"HEAD", Leading(path)};
    abort_ = false;
    if (!PerformOnce(r, BaseUrl(), true) && r.status == 0) {
        SetSocketError(r);
        return false;
    }
    status = r.status;
    ClearError();
    return true;
}

bool TVorClientDav::CheckDavOptions(const AnsiString& path, bool& isDav, foundation::DateTime& serverDate) {
    isDav = false;
    Status(Txt("Łączenie z serwerem..."));
    Request r{"OPTIONS", FolderForm(path)};
    const bool sent = Perform(r);
    Status({});
    if (sent && r.status == 200) {
        const auto dav = r.answerHeaders.find("dav");
        // The header lists compliance classes, for example "1, 2". A server without it still gives
        // true as the result, with isDav false.
        isDav = dav != r.answerHeaders.end() && dav->second.find('1') != std::string::npos;
        const auto date = r.answerHeaders.find("date");
        serverDate = date == r.answerHeaders.end() ? 0 : HttpDateToLocal(date->second);
        // Without a usable Date header this computer's clock stands in. The Unix time becomes
        // days, 43200 seconds being 0.5, is added to 1970-01-01 and converted to local time.
        if (serverDate == 0)
            serverDate = foundation::UniversalToLocal(foundation::EncodeDateTime({1970, 1, 1}) +
                                                      static_cast<double>(std::time(nullptr)) / 86400.0);
        ClearError();
        return true;
    }
    DAV_FAIL_COMMON(r) else SetHttpError(r);
    return false;
}

} // namespace remote
