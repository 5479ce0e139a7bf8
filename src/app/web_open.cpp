#include "app/web_open.h"

#include <atomic>
#include <chrono>
#include <thread>

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

#include "documents/file_objects.h"
#include "documents/file_utilities.h"
#include "documents/message_hooks.h"
#include "foundation/remote_url.h"
#include "platform/ansi_text.h"

namespace app {

namespace {

std::atomic<bool> downloadsStopped{false};
// Downloads between their start and their end, in any thread.
std::atomic<int> downloadsUnderWay{0};

// Counts a download from its start to its end.
struct TUnderWay {
    TUnderWay() { ++downloadsUnderWay; }
    ~TUnderWay() { --downloadsUnderWay; }
    TUnderWay(const TUnderWay&) = delete;
    TUnderWay& operator=(const TUnderWay&) = delete;
};

// Pages larger than this are not taken into the editor.
constexpr qint64 kMaxPageBytes = 256LL * 1024 * 1024;

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

AnsiString Trim(const AnsiString& text) {
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == AnsiString::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

} // namespace

AnsiString CompleteWebAddress(const AnsiString& typed) {
    const AnsiString address = Trim(typed);
    if (address.empty()) return {};
    if (StartsWithNoCase(address, "http://") || StartsWithNoCase(address, "https://")) return address;
    return "https://" + address;
}

bool BuildWebRequest(const AnsiString& address, bool basic, const AnsiString& user, const AnsiString& password,
                     TWebRequest& request) {
    AnsiString scheme, host, userInUrl, passwordInUrl, path;
    int port = 0;
    if (!foundation::IsHttpUrl(address) && !foundation::IsHttpsUrl(address)) return false;
    if (!foundation::ParseRemoteUrl(address, scheme, host, port, userInUrl, passwordInUrl, path) || host.empty())
        return false;
    if (port <= 0) port = foundation::GetDefaultPortForScheme(scheme);
    request.url = scheme + "://" + host + ":" + std::to_string(port) + path;
    request.basic = basic;
    request.user = basic ? Trim(user) : AnsiString();
    request.password = basic ? Trim(password) : AnsiString();
    return true;
}

TFtpAddressProblem CompleteFtpAddress(TFtpAddress& address) {
    address.host = Trim(address.host);
    address.user = Trim(address.user);
    address.password = Trim(address.password);
    address.path = Trim(address.path);
    for (size_t at = 0; at + 6 <= address.host.size();) {
        if (StartsWithNoCase(std::string_view(address.host).substr(at), "ftp://")) address.host.erase(at, 6);
        else ++at;
    }
    if (address.host.empty()) return TFtpAddressProblem::NoHost;
    if (address.user.empty() || address.password.empty()) return TFtpAddressProblem::NoAccount;
    if (address.path.empty()) return TFtpAddressProblem::NoPath;
    if (address.path[0] != '/') address.path.insert(0, "/");
    return TFtpAddressProblem::None;
}

AnsiString FtpDocumentUrl(const TFtpAddress& address) {
    // A "/" would end the address's account part early and send the rest of the password
    // along as a path, to a host made of its beginning: such a password stays out of the
    // address and the connection asks for it.
    const bool passwordFits = address.password.find('/') == AnsiString::npos;
    return "ftp://" + address.user + (passwordFits ? ":" + address.password : AnsiString()) + "@" + address.host +
           ":" + std::to_string(address.port) + address.path;
}

bool DownloadWebPage(const TWebRequest& request, std::string& bytes, AnsiString& error, int timeoutMs,
                     const std::function<bool()>& stopped) {
    const QUrl url(platform::AnsiToQString(request.url));
    if (!url.isValid() || (url.scheme() != "http" && url.scheme() != "https")) {
        error = documents::Txt("Nieprawidłowy adres URL!");
        return false;
    }
    const TUnderWay underWay;
    if (downloadsStopped) {
        error = documents::Txt("Przerwano!");
        return false;
    }
    QNetworkAccessManager manager;
    QNetworkRequest get(url);
    get.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    get.setMaximumRedirectsAllowed(5);
    if (request.basic) {
        const QByteArray account =
            (platform::AnsiToQString(request.user) + ":" + platform::AnsiToQString(request.password)).toUtf8();
        get.setRawHeader("Authorization", "Basic " + account.toBase64());
    }
    QNetworkReply* reply = manager.get(get);
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    bool tooLarge = false;
    QObject::connect(&timer, &QTimer::timeout, reply, &QNetworkReply::abort);
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [&](qint64 received, qint64) {
        if (received > kMaxPageBytes) {
            tooLarge = true;
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    bool aborted = false;
    QTimer stopCheck;
    QObject::connect(&stopCheck, &QTimer::timeout, reply, [&] {
        if (!downloadsStopped && !(stopped && stopped())) return;
        aborted = true;
        reply->abort();
    });
    stopCheck.start(100);
    timer.start(timeoutMs);
    if (!reply->isFinished()) loop.exec();
    const bool timedOut = !timer.isActive();
    const QByteArray body = reply->isOpen() ? reply->readAll() : QByteArray();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QNetworkReply::NetworkError failure = reply->error();
    const QString reason = reply->errorString();
    reply->deleteLater();
    if (aborted || (stopped && stopped())) {
        error = documents::Txt("Przerwano!");
        return false;
    }
    if (tooLarge) {
        error = documents::Txt("Strona jest zbyt duża, aby ją otworzyć.");
        return false;
    }
    if (failure != QNetworkReply::NoError || status >= 400) {
        error = timedOut ? platform::QStringToAnsi(QStringLiteral("Timeout")) : platform::QStringToAnsi(reason);
        return false;
    }
    bytes.assign(body.constData(), static_cast<size_t>(body.size()));
    return true;
}

void SetWebDownloadsStopped(bool stopped) { downloadsStopped = stopped; }

bool WaitForWebDownloads(int ms) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (downloadsUnderWay > 0) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

bool OpenWebDocument(documents::TFileObjects& list, const TWebRequest& request, const std::function<bool()>& stopped) {
    if (documents::InternetConnectionMissing()) return false;
    std::string bytes;
    AnsiString error;
    const bool done = DownloadWebPage(request, bytes, error, 60000, stopped);
    // A download the user stopped opens nothing, whenever it would have ended.
    if (stopped && stopped()) return false;
    if (!done) {
        documents::ShowMessage(documents::TMessageKind::Error, documents::Txt("Błąd!"),
                               foundation::NormalizeRemoteUrl(request.url, false) + "\r\n\r\n" + error);
        return false;
    }
    return list.NewDocumentFromText(bytes, false);
}

} // namespace app
