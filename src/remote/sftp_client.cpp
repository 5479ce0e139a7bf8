// The SFTP client over libssh.
#include "remote/sftp_client.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <functional>
#include <thread>
#include <fcntl.h>
#include <set>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <libssh/libssh.h>
#include <libssh/sftp.h>

#include "foundation/files.h"
#include "foundation/net_status.h"
#include "remote/remote_text.h"

namespace remote {

// Owns one connection. The SFTP session runs over the SSH session, so it is freed first; then the
// transport is disconnected and freed. Either pointer may still be null, because a log-in can fail
// at any stage.
struct TVorClientSftp::Session {
    ssh_session ssh = nullptr;
    sftp_session sftp = nullptr;
    ~Session() {
        if (sftp) sftp_free(sftp);
        if (ssh) {
            ssh_disconnect(ssh);
            ssh_free(ssh);
        }
    }
};

namespace {

// Blank text becomes "/" and backslashes become slashes, so "\docs\a.txt" gives "/docs/a.txt".
// Dots, double slashes and a trailing slash pass unchanged. The result is never empty, which
// ListFolder relies on when it calls folder.back().
std::string NormalizePath(const AnsiString& path) {
    std::string p = Trim(path).empty() ? std::string("/") : std::string(path);
    for (char& c : p)
        if (c == '\\') c = '/';
    return p;
}

// A null result sends SftpError on to libssh's own message. IsNotFoundError searches the text for
// "no such", so rewording the two not-found texts would change which failures count as a missing
// file.
const char* SftpCodeText(int code) {
    switch (code) {
    case SSH_FX_NO_SUCH_FILE: return "No such file";
    case SSH_FX_PERMISSION_DENIED: return "Permission denied";
    case SSH_FX_FAILURE: return "Failure";
    case SSH_FX_NO_CONNECTION: return "No connection";
    case SSH_FX_CONNECTION_LOST: return "Connection lost";
    case SSH_FX_FILE_ALREADY_EXISTS: return "File already exists";
    case SSH_FX_NO_SUCH_PATH: return "No such path";
    default: return nullptr;
    }
}

// How much a transfer has under way at once. The watch sees payload only when libssh hands
// on a whole answer, and sshd packs answers that wait together into packets of up to 32 KB
// that libssh decrypts whole: on a slow line, what is under way must take well under the
// inactivity limit. The window halves while answers come further apart than a quarter of
// the limit and doubles (up to `most`) while they come within a sixteenth; a block is the
// window, at most `largest`.
class BlockPace {
public:
    // The limit is raised to at least 16 ms so that a sixteenth of it is still a whole
    // millisecond. The first gap is measured from construction, so a pace is built just before its
    // transfer starts.
    BlockPace(std::uint32_t largest, std::uint64_t most, int limitMs)
        : largest_(largest), most_(most), limit_(std::chrono::milliseconds(std::max(limitMs, 16))), last_(Clock::now()) {}
    std::uint32_t Size() const { return static_cast<std::uint32_t>(std::min<std::uint64_t>(window_, largest_)); }
    std::uint64_t Window() const { return window_; }
    // With a limit of 60 s, a gap of 20 s halves a window of 4096 to 2048, one of 2 s doubles it
    // to 8192, and one of 10 s leaves it alone. The window stays between 512 and the given
    // maximum.
    void Answered() {
        const Clock::time_point now = Clock::now();
        const auto gap = now - last_;
        last_ = now;
        if (gap > limit_ / 4) window_ = std::max<std::uint64_t>(window_ / 2, kSmallest);
        else if (gap < limit_ / 16) window_ = std::min<std::uint64_t>(window_ * 2, most_);
    }

private:
    using Clock = std::chrono::steady_clock;
    static constexpr std::uint64_t kSmallest = 512;
    std::uint32_t largest_;
    std::uint64_t most_;
    std::uint64_t window_ = 4096;  // small enough for a slow line's first answer
    std::chrono::milliseconds limit_;
    Clock::time_point last_;
};

} // namespace

// Watches the running operation from a thread of its own: armed, it calls `breakOff` once
// when less payload than the low-speed limit asks for moved over the last inactivity limit
// (which makes the blocked libssh call fail). Payload is file data, listing entries and
// answers to requests, counted by the worker as libssh hands them on; keep-alives and other
// traffic on the connection never count, so a hung SFTP process behind a live sshd ends.
class TVorClientSftp::Watch {
public:
    Watch(std::function<void()> breakOff, std::function<std::uint64_t()> payload)
        : breakOff_(std::move(breakOff)), payload_(std::move(payload)), thread_([this] { Run(); }) {}
    // The flag is set under the mutex so that Run cannot miss it between its test and its wait.
    // The join also waits for a break-off call that is still under way.
    ~Watch() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            done_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
    // Starts a fresh watch. With a limit of 60000 ms and a low-speed limit of 10 bytes a second,
    // 10 * 60000 / 1000 = 600 bytes must move in each window. A negative speed counts as zero,
    // which leaves the minimum of one byte.
    void Arm(int limitMs, int lowSpeedLimit) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            limit_ = std::chrono::milliseconds(std::max(limitMs, 1));
            // At least one byte in every window, however short the limit.
            least_ = std::max<std::uint64_t>(
                1, static_cast<std::uint64_t>(std::max(lowSpeedLimit, 0)) * static_cast<std::uint64_t>(limit_.count()) / 1000);
            // Old samples go, so idle time between two operations is not taken for silence. The
            // first new sample is the base that later ones are compared with.
            samples_.clear();
            samples_.push_back({Clock::now(), payload_()});
            armed_ = true;
            fired_ = false;
        }
        wake_.notify_all();
    }
    // Leaves fired_ as it is: the result of the last watch can still be asked for until the next
    // Arm clears it.
    void Disarm() {
        std::lock_guard<std::mutex> lock(mutex_);
        armed_ = false;
    }
    bool Fired() const { return fired_.load(); }

private:
    using Clock = std::chrono::steady_clock;
    struct Sample {
        Clock::time_point at;
        std::uint64_t payload;
    };
    // Sleeps without a deadline while disarmed. While armed it samples the payload counter about
    // every quarter of the limit: with 60 s, a stall is noticed roughly 60 to 75 s after the last
    // payload.
    void Run() {
        std::unique_lock<std::mutex> lock(mutex_);
        while (!done_) {
            if (!armed_) {
                wake_.wait(lock);
                continue;
            }
            // Looked at a few times within the limit, so the window slides in small steps.
            wake_.wait_until(lock, Clock::now() + limit_ / 4);
            if (done_ || !armed_) continue;
            const Clock::time_point now = Clock::now();
            samples_.push_back({now, payload_()});
            // The oldest sample kept is the newest one at least a whole window old.
            while (samples_.size() > 1 && samples_[1].at <= now - limit_) samples_.pop_front();
            if (samples_.front().at > now - limit_) continue;  // not a whole window yet
            if (samples_.back().payload - samples_.front().payload >= least_) continue;
            // Disarming first makes this fire once per Arm. fired_ is set before the call so that
            // the worker, woken by its failing libssh call, already finds TimedOut true. The mutex
            // is released meanwhile so that Arm and Disarm need not wait for the break-off.
            armed_ = false;
            fired_ = true;
            lock.unlock();
            breakOff_();
            lock.lock();
        }
    }
    std::function<void()> breakOff_;
    std::function<std::uint64_t()> payload_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Sample> samples_;
    std::chrono::milliseconds limit_{60000};
    std::uint64_t least_ = 1;
    bool armed_ = false;
    bool done_ = false;
    // Atomic because the worker reads it through Fired without taking the mutex.
    std::atomic<bool> fired_{false};
    // Declared last: members are initialised in this order, and Run uses the mutex, the condition
    // and the flags as soon as the thread starts.
    std::thread thread_;
};

// Watches one public operation; an inner one goes on under the outer watch.
struct TVorClientSftp::Watched {
    TVorClientSftp& client;
    explicit Watched(TVorClientSftp& c) : client(c) {
        // Only the outermost operation arms the watch. When Lock calls UploadFile, the depth goes
        // from 1 to 2 and the window already running continues; the destructor disarms when the
        // count is back at zero.
        if (client.watchDepth_++ > 0) return;
        if (!client.watch_)
            client.watch_ = std::make_unique<Watch>([&c] { c.Abort(); }, [&c] { return c.payload_.load(); });
        client.watch_->Arm(client.InactivityTimeoutMs, client.LowSpeedLimit);
    }
    ~Watched() {
        if (--client.watchDepth_ == 0) client.watch_->Disarm();
    }
    Watched(const Watched&) = delete;
    Watched& operator=(const Watched&) = delete;
};

// The counter only grows. The watch compares two readings of it, so it needs no reset between
// operations.
void TVorClientSftp::Moved(std::uint64_t bytes) { payload_ += bytes; }

// Stays true after the operation has ended, until the watch is armed again.
bool TVorClientSftp::TimedOut() const { return watch_ && watch_->Fired(); }

TVorClientSftp::TVorClientSftp(ClientOwner& owner) : TVorClient(owner) { Port = 22; }

TVorClientSftp::~TVorClientSftp() {
    watch_.reset();  // its thread may call Abort, which needs the session's mutex
    Free();
}

// Works on the message, not on a status code, so that it also covers texts that come from libssh.
// The text is lower-cased first: "No such file" matches "no such".
bool TVorClientSftp::IsNotFoundError(const AnsiString& text) {
    const std::string t = LowerAscii(text);
    return t.find("no such") != std::string::npos || t.find("not found") != std::string::npos ||
           t.find("not exist") != std::string::npos || t.find("errno 2") != std::string::npos;
}

// True means that the import without a passphrase failed for whatever reason; a path that cannot
// be read gives true as well.
bool TVorClientSftp::KeyNeedsPassphrase(const AnsiString& path) {
    // Without a passphrase or a prompt callback, libssh reads only an unprotected key.
    ssh_key key = nullptr;
    const std::string keyPath = NativePath(path);
    if (ssh_pki_import_privkey_file(keyPath.c_str(), nullptr, nullptr, nullptr, &key) == SSH_OK) {
        ssh_key_free(key);
        return false;
    }
    return true;
}

// The session is moved out under the mutex and destroyed after the mutex is released. Abort
// therefore sees either the whole session or none, and does not wait while the disconnect runs.
void TVorClientSftp::Free() {
    std::unique_ptr<Session> old;
    {
        std::lock_guard<std::mutex> lock(sessionMutex_);
        old = std::move(session_);
    }
}

// A session still logging in has no SFTP part yet and counts as not connected, although Abort can
// already reach it.
bool TVorClientSftp::IsConnected() const {
    std::lock_guard<std::mutex> lock(sessionMutex_);
    return session_ && session_->ssh && ssh_is_connected(session_->ssh) && session_->sftp;
}

// Runs on the watch's thread while the worker may be blocked inside libssh. The mutex keeps Free
// from taking the session away in between. The descriptor is shut down but not closed, since
// libssh still owns it and closes it itself.
void TVorClientSftp::Abort() {
    // Only the socket is shut down here: libssh objects belong to the worker alone.
    std::lock_guard<std::mutex> lock(sessionMutex_);
    if (session_ && session_->ssh) {
        const socket_t fd = ssh_get_fd(session_->ssh);
        if (fd >= 0) {
            // The close that follows resets the line: queued writes never reach the file.
            const linger reset{1, 0};
            setsockopt(fd, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
            ::shutdown(fd, SHUT_RDWR);
        }
    }
}

void TVorClientSftp::Disconnect() {
    // Asked before Free, because afterwards the answer would be no and the log line would be lost.
    const bool was = IsConnected();
    Free();
    if (was) Log("(rozlaczono)");
}

// Prefers the status of the last SFTP request, then libssh's message for the connection, then the
// fallback. Each further request can replace that status, so callers that go on talking to the
// server must fetch the text first.
AnsiString TVorClientSftp::SftpError(const char* fallback) const {
    if (!session_) return fallback;
    if (session_->sftp) {
        const int code = sftp_get_error(session_->sftp);
        if (const char* text = SftpCodeText(code)) return text;
    }
    const char* text = ssh_get_error(session_->ssh);
    return (text && *text) ? AnsiString(text) : AnsiString(fallback);
}

// Logs the failure and stores it with its retry flag. With notFoundAware set, a missing file is
// marked as not worth a retry; without it the error is marked retryable. A caller that wants
// something else calls SetError afterwards.
void TVorClientSftp::Fail(const AnsiString& logPrefix, const AnsiString& message, bool notFoundAware) {
    if (TimedOut()) {
        // The server stopped answering: whatever libssh says of the shut socket, that is why.
        const AnsiString timeout = foundation::SocketErrorText(10060);
        Log(logPrefix + timeout);
        SetError(timeout, true);
        return;
    }
    Log(logPrefix + message);
    SetError(Trim(message), notFoundAware ? !IsNotFoundError(message) : true);
}

// One complete log-in: connect, compare the host key, authenticate, start SFTP. NeedsTrust hands
// the fingerprint back in `offered`, and `mismatch` tells a changed key from a first meeting. The
// session stays in session_ on failure; Connect frees it.
TVorClientSftp::Attempt TVorClientSftp::TryConnect(AnsiString& offered, bool& mismatch) {
    const Watched watched(*this);
    auto s = std::make_unique<Session>();
    s->ssh = ssh_new();
    const std::string host = Host, user = Username;
    const unsigned int port = static_cast<unsigned int>(Port);
    const long timeout = 60;
    const int no = 0;
    ssh_options_set(s->ssh, SSH_OPTIONS_HOST, host.c_str());
    ssh_options_set(s->ssh, SSH_OPTIONS_PORT, &port);
    ssh_options_set(s->ssh, SSH_OPTIONS_USER, user.c_str());
    ssh_options_set(s->ssh, SSH_OPTIONS_TIMEOUT, &timeout);
    // Keeps libssh from applying the user's ssh configuration files, which could otherwise
    // override the host, port or user set above.
    ssh_options_set(s->ssh, SSH_OPTIONS_PROCESS_CONFIG, &no);
    // Every SFTP request waits for its answer: without this, Nagle's algorithm and the
    // peer's delayed ACK hold each small request back ~40 ms (a 200 MB upload took minutes).
    const int yes = 1;
    ssh_options_set(s->ssh, SSH_OPTIONS_NODELAY, &yes);
    {
        // Published before ssh_connect so that Abort can reach the socket while the connection is
        // still being made. The reference taken below stays valid because the worker does not
        // replace the session during this method.
        std::lock_guard<std::mutex> lock(sessionMutex_);
        session_ = std::move(s);
    }
    Session& ss = *session_;
    Log(FormatOne("> SSH CONNECT %s", Host + ":" + std::to_string(Port) + " USER " + Username));
    if (ssh_connect(ss.ssh) != SSH_OK) {
        Fail("< SSH/SFTP ERROR ", ssh_get_error(ss.ssh), true);
        return Attempt::Failed;
    }
    Moved(1);  // each step of the log-in answered counts as moving
    // The host key: its SHA-256 fingerprint must equal the trusted one.
    ssh_key key = nullptr;
    // A placeholder that remains if the key or its hash cannot be obtained; the test below then
    // refuses the connection without asking the user.
    offered = "(unknown)";
    if (ssh_get_server_publickey(ss.ssh, &key) == SSH_OK) {
        unsigned char* hash = nullptr;
        size_t length = 0;
        if (ssh_get_publickey_hash(key, SSH_PUBLICKEY_HASH_SHA256, &hash, &length) == 0) {
            char* hex = ssh_get_hexa(hash, length);
            // The hash is written as hex pairs joined by colons, such as "3f:a0:...". A stored
            // fingerprint must have the same form; only letter case and surrounding blanks may
            // differ.
            offered = LowerAscii(hex);
            ssh_string_free_char(hex);
            ssh_clean_pubkey_hash(&hash);
        }
        ssh_key_free(key);
    }
    const AnsiString stored = Trim(HostKeyFingerprint);
    if (offered == "(unknown)") {
        Fail("< SSH/SFTP ERROR ", "host key has no fingerprint", false);
        SetError(Txt("SFTP host key was not accepted."), false);
        return Attempt::Failed;
    }
    // This comparison stands before the first authentication call, so no password or key signature
    // goes to a server whose key has not been accepted. An empty stored value is a first meeting,
    // a different one is a mismatch.
    if (stored.empty() || !EqualsNoCase(stored, offered)) {
        mismatch = !stored.empty();
        return Attempt::NeedsTrust;
    }
    // Asking for "none" first lets a server that needs no credentials in at once, and makes the
    // server name its methods, which ssh_userauth_list reports further down.
    int rc = ssh_userauth_none(ss.ssh, nullptr);
    if (rc != SSH_AUTH_SUCCESS) {
        if (AuthMode == 1) {
            if (Trim(PrivateKeyPath).empty()) {
                Log("< SSH AUTH ERROR private key path is empty");
                SetError(Txt("SFTP private key path is empty."), false);
                return Attempt::Failed;
            }
            ssh_key priv = nullptr;
            const std::string keyPath = NativePath(PrivateKeyPath), phrase = PrivateKeyPassphrase;
            // An empty phrase is passed as null, meaning no passphrase at all, which is how an
            // unprotected key is read.
            if (ssh_pki_import_privkey_file(keyPath.c_str(), phrase.empty() ? nullptr : phrase.c_str(), nullptr,
                                            nullptr, &priv) != SSH_OK) {
                Fail("< SSH/SFTP ERROR ", "Could not read the private key file or its passphrase", false);
                return Attempt::Failed;
            }
            rc = ssh_userauth_publickey(ss.ssh, nullptr, priv);
            ssh_key_free(priv);
        } else {
            const std::string password = Password;
            rc = ssh_userauth_password(ss.ssh, nullptr, password.c_str());
            // Some servers take a password only through keyboard-interactive. That way is tried
            // when the plain password did not succeed and the server lists the method.
            if (rc != SSH_AUTH_SUCCESS && (ssh_userauth_list(ss.ssh, nullptr) & SSH_AUTH_METHOD_INTERACTIVE)) {
                Log("> SSH AUTH keyboard-interactive retry");
                rc = ssh_userauth_kbdint(ss.ssh, nullptr, nullptr);
                // Each round brings a set of prompts, and all of them are answered before the next
                // call sends the answers. SSH_AUTH_INFO asks for another round; any other result
                // ends the loop and is judged below.
                while (rc == SSH_AUTH_INFO) {
                    const int prompts = ssh_userauth_kbdint_getnprompts(ss.ssh);
                    for (int i = 0; i < prompts; ++i) {
                        char echo = 0;
                        const std::string prompt = LowerAscii(Trim(ssh_userauth_kbdint_getprompt(ss.ssh, i, &echo)));
                        // A lone prompt gets the password whatever it says. Among several, only
                        // those that mention a password do, and the others are answered with an
                        // empty text, so the password is not given to an unrelated question.
                        const bool asksPassword = prompts == 1 || prompt.find("password") != std::string::npos ||
                                                  prompt.find("passcode") != std::string::npos ||
                                                  prompt.find("haslo") != std::string::npos ||
                                                  prompt.find(AnsiToUtf8(Txt("hasło"))) != std::string::npos;
                        ssh_userauth_kbdint_setanswer(ss.ssh, static_cast<unsigned>(i),
                                                      asksPassword ? password.c_str() : "");
                    }
                    rc = ssh_userauth_kbdint(ss.ssh, nullptr, nullptr);
                }
            }
        }
    }
    if (rc != SSH_AUTH_SUCCESS) {
        Fail("< SSH/SFTP ERROR ", AnsiString("Authentication failed: ") + ssh_get_error(ss.ssh), false);
        return Attempt::Failed;
    }
    Moved(1);
    Log("< SSH CONNECT OK");
    Log("> SFTP INIT");
    ss.sftp = sftp_new(ss.ssh);
    if (!ss.sftp || sftp_init(ss.sftp) != SSH_OK) {
        Fail("< SSH/SFTP ERROR ", Txt("Could not initialize SFTP session."), false);
        // Replaces the text that Fail has just stored with the general one and keeps the error
        // retryable.
        SetError(Txt("Could not initialize SFTP session."), true);
        return Attempt::Failed;
    }
    Log("< SFTP INIT OK");
    return Attempt::Ok;
}

// Repeats TryConnect until it succeeds, fails or the user declines. An accepted key allows one
// more attempt: the first acceptance raises `attempts` to 1 and reconnects, a second one raises it
// to 2 and ends with an error, so a server that changes its key each time cannot loop.
bool TVorClientSftp::Connect() {
    ClearError();
    Status(Txt("Łączenie z serwerem..."));
    bool result = false;
    for (int attempts = 0;;) {
        Free();
        AnsiString offered;
        bool mismatch = false;
        const Attempt a = TryConnect(offered, mismatch);
        if (a == Attempt::Ok) {
            Log(Txt("(polaczono)"));
            result = true;
            break;
        }
        if (a == Attempt::Failed) {
            Free();
            break;
        }
        Log("< SSH HOSTKEY confirmation required");
        // The connection is dropped before the question is put, so no half-open log-in waits on
        // the server while the user thinks.
        Free();
        const AnsiString where = Host + ":" + std::to_string(Port);
        const AnsiString text =
            mismatch ? "WARNING: Host key fingerprint mismatch for " + where + ".\r\n\r\nStored fingerprint:\r\n" +
                           Trim(HostKeyFingerprint) + "\r\n\r\nCurrent fingerprint:\r\n" + offered +
                           "\r\n\r\nContinue and replace stored fingerprint?"
                     : "First connection to " + where + ".\r\n\r\nServer key fingerprint:\r\n" + offered +
                           "\r\n\r\nDo you trust this host key?";
        // Without a question handler this stays false and the key is refused.
        bool accepted = false;
        // The user's time to answer is no silence of the server.
        if (watch_) watch_->Disarm();
        if (OnHostKeyQuestion) owner_.Synchronize([&] { accepted = OnHostKeyQuestion("SFTP", text); });
        // Under an outer operation the watch must run on, with a new window that leaves out the
        // time of the question. With no outer operation the next TryConnect arms it itself.
        if (watch_ && watchDepth_ > 0) watch_->Arm(InactivityTimeoutMs, LowSpeedLimit);
        if (!accepted) {
            Log("< SSH HOSTKEY rejected");
            SetError(Txt("SFTP host key was not accepted."), false);
            break;
        }
        Log("< SSH HOSTKEY accepted");
        // Set before the next attempt, which compares the server's key with this value. The
        // handler is told the same fingerprint so that it can be kept beyond this object.
        HostKeyFingerprint = offered;
        if (OnHostKeyAccepted) OnHostKeyAccepted(offered);
        if (++attempts > 1) {
            SetError(Txt("Could not validate the SFTP host key after saving the fingerprint."), false);
            break;
        }
    }
    Status({});
    return result;
}

// Called at the start of the operations that need the server: it reuses a live session or logs in
// anew. The general text is set only when Connect left no reason of its own, and the retry flag is
// kept.
bool TVorClientSftp::EnsureConnected() {
    if (IsConnected()) return true;
    if (Connect()) return true;
    if (LastErrorText().empty()) SetError(Txt("Połączenie nie jest już aktywne"), IsRetryableError());
    return false;
}

bool TVorClientSftp::GetCurrentFolder(AnsiString& folder) {
    const Watched watched(*this);
    if (!EnsureConnected()) return false;
    Log("> SFTP REALPATH .");
    char* path = sftp_canonicalize_path(session_->sftp, ".");
    if (!path) {
        Fail("< SFTP REALPATH ERROR ", SftpError("realpath failed"), false);
        return false;
    }
    // An empty answer is taken as the root. The path is libssh's memory and must be released with
    // its own function once it is copied.
    folder = *path ? WireToName(path) : AnsiString("/");
    ssh_string_free_char(path);
    Log("< SFTP REALPATH " + folder);
    ClearError();
    return true;
}

// Reads the entries first, then resolves links, then marks locked files. Null means failure, and
// once the folder has been asked for, a failed listing is also reported to the cache. An empty
// folder gives an empty list.
std::unique_ptr<TVorListItems> TVorClientSftp::ListFolder(const AnsiString& folderIn) {
    const Watched watched(*this);
    if (!EnsureConnected()) return nullptr;
    const std::string folder = NormalizePath(folderIn);
    Status(FormatOne(Txt("Pobieranie katalogu (%s)..."), folder));
    Log("> SFTP OPENDIR " + folder);
    sftp_dir dir = sftp_opendir(session_->sftp, NameToWire(folder).c_str());
    if (dir) Moved(1);
    if (!dir) {
        Fail("< SFTP READDIR ERROR ", SftpError("opendir failed"), true);
        Raise([&](TVorCacheChange& c) { c.ListingFailed(kServerSftp, Host, folderIn, Username, Port); });
        Status({});
        return nullptr;
    }
    Log("> SFTP READDIR " + folder);
    auto list = std::make_unique<TVorListItems>();
    std::set<std::string> locked;
    std::vector<int> links;
    sftp_attributes a;
    while ((a = sftp_readdir(session_->sftp, dir)) != nullptr) {
        // The extra 1 makes an entry without any name count as movement too.
        Moved(1 + (a->longname ? std::strlen(a->longname) : a->name ? std::strlen(a->name) : 0));
        const AnsiString name = WireToName(a->name ? a->name : "");
        // Names that must not be used locally are left out and counted, so the log can mention
        // them; "." and ".." are skipped without being counted.
        if (!IsSafeRemoteName(name)) {
            if (name != "." && name != "..") ++list->UnsafeNamesLeftOut;
            sftp_attributes_free(a);
            continue;
        }
        // Lock files are not listed but remembered by the name they protect: "Report.doc.lck"
        // stores "report.doc". The length test lets a file called just ".lck" appear as an
        // ordinary item.
        if (name.size() > 4 && EndsWithNoCase(name, ".LCK")) {
            locked.insert(LowerAscii(name.substr(0, name.size() - 4)));
            sftp_attributes_free(a);
            continue;
        }
        TVorListItem& item = list->Add();
        item.Name = name;
        const std::string longname = a->longname ? a->longname : "";
        const size_t arrow = longname.find(" -> ");
        if (arrow != std::string::npos) item.LinkTarget = WireToName(longname.substr(arrow + 4));
        // The type attribute or the first letter of the long name decides, so a server that leaves
        // the type unset but sends an "ls -l" style line is still understood.
        if (a->type == SSH_FILEXFER_TYPE_DIRECTORY || (!longname.empty() && longname[0] == 'd')) item.Kind = kKindFolder;
        else if (a->type == SSH_FILEXFER_TYPE_SYMLINK || (!longname.empty() && longname[0] == 'l')) {
            item.Kind = kKindLink;
            // The index is kept, not the item, because the list is still growing. The links are
            // looked up after the listing has been closed.
            links.push_back(list->Count() - 1);
        } else {
            item.Kind = kKindFile;
        }
        item.Size = static_cast<std::int64_t>(a->size);
        // The time is in seconds since 1970 in UTC, while the date value counts days: 43200 adds
        // 0.5, which is noon. Without the flag the server sent no time and the field is left
        // alone.
        if (a->flags & SSH_FILEXFER_ATTR_ACMODTIME)
            item.Modified = foundation::UniversalToLocal(foundation::EncodeDateTime({1970, 1, 1}) + a->mtime / 86400.0);
        // Turns three permission bits into text: for mode 0754 the owner's 7 gives "rwx", the
        // group's 5 "r-x" and the others' 4 "r--".
        auto triple = [](unsigned bits) {
            return AnsiString() + ((bits & 4) ? 'r' : '-') + ((bits & 2) ? 'w' : '-') + ((bits & 1) ? 'x' : '-');
        };
        item.OwnerRights = triple((a->permissions >> 6) & 7);
        item.GroupRights = triple((a->permissions >> 3) & 7);
        item.OtherRights = triple(a->permissions & 7);
        sftp_attributes_free(a);
    }
    // sftp_readdir returns null both at the end and on an error. Only this test tells a full
    // listing from a broken one, and it must be made before the handle is closed.
    const bool complete = sftp_dir_eof(dir);
    Log("> SFTP CLOSEHANDLE " + folder);
    if (sftp_closedir(dir) == SSH_OK) Log("< SFTP CLOSEHANDLE OK");
    else Log("< SFTP CLOSEHANDLE ERROR " + SftpError("close failed"));
    Status({});
    if (!complete) {
        Fail("< SFTP READDIR ERROR ", SftpError("readdir failed"), true);
        Raise([&](TVorCacheChange& c) { c.ListingFailed(kServerSftp, Host, folderIn, Username, Port); });
        return nullptr;
    }
    // A link shows what it points at, and where: a folder download must know a link to a
    // folder from a file (OpenSSH's long names do not name the target).
    for (int index : links) {
        TVorListItem& item = *list->GetItem(index);
        const std::string path = NameToWire((folder.back() == '/' ? folder : folder + "/") + item.Name);
        if (char* target = sftp_readlink(session_->sftp, path.c_str())) {
            item.LinkTarget = WireToName(target);
            ssh_string_free_char(target);
        }
        // Keeps a link recognisable when its target cannot be read, since the Kind may change just
        // below.
        if (item.LinkTarget.empty()) item.LinkTarget = "?";
        // sftp_stat follows the link, so the item takes the kind and size of its target. For a
        // dangling link the call fails and the item stays a link.
        if (sftp_attributes t = sftp_stat(session_->sftp, path.c_str())) {
            item.Kind = t->type == SSH_FILEXFER_TYPE_DIRECTORY ? kKindFolder : kKindFile;
            item.Size = t->type == SSH_FILEXFER_TYPE_DIRECTORY ? 0 : static_cast<std::int64_t>(t->size);
            sftp_attributes_free(t);
        }
        Moved(1);
    }
    // Failed look-ups in the loop above are tolerated one by one, so a connection broken off by
    // the watch shows up only here. Fail supplies the timeout text, hence the empty message.
    if (TimedOut()) {
        Fail("< SFTP READDIR ERROR ", {}, false);
        Raise([&](TVorCacheChange& c) { c.ListingFailed(kServerSftp, Host, folderIn, Username, Port); });
        return nullptr;
    }
    // Done last because a lock file may be listed before or after the file it belongs to. Letter
    // case is ignored on both sides.
    for (int i = 0; i < list->Count(); ++i)
        list->GetItem(i)->Locked = locked.count(LowerAscii(list->GetItem(i)->Name)) > 0;
    LogLeftOutNames(*list);
    Log("< SFTP READDIR OK items=" + std::to_string(list->Count()));
    ClearError();
    Raise([&](TVorCacheChange& c) { c.ListingReceived(kServerSftp, Host, *list, folderIn, Username, Port); });
    return list;
}

// Refused without contacting the server, and marked as not worth a retry.
bool TVorClientSftp::SendCommand(const AnsiString& command) {
    Log("> SFTP RAW " + command);
    Log("< SFTP RAW ERROR raw FTP commands are not supported by SFTP");
    SetError(Txt("SFTP does not support raw FTP commands."), false);
    return false;
}

bool TVorClientSftp::MakeFolder(const AnsiString& pathIn, const AnsiString&) {
    const Watched watched(*this);
    if (!EnsureConnected()) return false;
    const std::string path = NormalizePath(pathIn);
    Status(Txt("Tworzenie folderu..."));
    Log("> SFTP MKDIR " + path);
    // Asks for mode 0755; the server may take bits away by its own umask.
    const bool ok = sftp_mkdir(session_->sftp, NameToWire(path).c_str(), 0755) == SSH_OK;
    Status({});
    if (!ok) {
        Fail("< SFTP MKDIR ERROR ", SftpError("mkdir failed"), false);
        return false;
    }
    Log("< SFTP MKDIR OK");
    ClearError();
    Raise([&](TVorCacheChange& c) { c.ItemWritten(kServerSftp, Host, false, -1, true, pathIn, Username, Port); });
    return true;
}

// The result depends on the named file alone. Once it is gone, files that accompany a document are
// removed as well, and a failure there is just logged.
bool TVorClientSftp::DeleteFile(const AnsiString& pathIn, const AnsiString&) {
    const Watched watched(*this);
    if (!EnsureConnected()) return false;
    const std::string path = NormalizePath(pathIn);
    Status(FormatOne(Txt("Usuwanie pliku %s"), path));
    Log("> SFTP REMOVE " + path);
    if (sftp_unlink(session_->sftp, NameToWire(path).c_str()) != SSH_OK) {
        Fail("< SFTP REMOVE ERROR ", SftpError("remove failed"), true);
        Status({});
        return false;
    }
    Log("< SFTP REMOVE OK");
    Raise([&](TVorCacheChange& c) { c.ItemDeleted(kServerSftp, Host, false, pathIn, Username, Port); });
    const size_t dot = path.rfind('.');
    const std::string ext = dot == std::string::npos ? std::string() : LowerAscii(path.substr(dot + 1));
    bool document = false;
    // The extension is lower-cased before comparing, so entries of DocumentExtensions match only
    // when written in lower case and without the dot.
    for (const std::string& e : Behaviour.DocumentExtensions) document = document || e == ext;
    // Removes one accompanying file. `event` decides whether the cache hears of it; the lock file
    // passes false.
    auto companion = [&](const std::string& name, bool event) {
        Log("> SFTP REMOVE " + name);
        if (sftp_unlink(session_->sftp, NameToWire(name).c_str()) == SSH_OK) {
            Log("< SFTP REMOVE OK");
            if (event) Raise([&](TVorCacheChange& c) { c.ItemDeleted(kServerSftp, Host, false, name, Username, Port); });
        } else {
            Log("< SFTP REMOVE ERROR " + SftpError("remove failed"));
        }
    };
    // For "/d/a.doc" the candidates are "/d/a.doc.add", "/d/a.doc.lck" and "/d/bak.a.doc", each
    // subject to its own setting. A path that is itself a lock file stops here, so Unlock does not
    // look for a lock of the lock.
    if (!EndsWithNoCase(path, ".LCK") && document) {
        if (Behaviour.KeepAddFilesOnServer) companion(path + ".add", true);
        if (!Behaviour.DoNotCheckForLock) companion(path + ".lck", false);
        if (Behaviour.CreateBackupOnFtpSave && Behaviour.RemoveBaksWhenRemovingFtpFiles) {
            const size_t slash = path.rfind('/');
            companion(path.substr(0, slash + 1) + "bak." + path.substr(slash + 1), true);
        }
    }
    Status({});
    ClearError();
    return true;
}

// Separates "absent" from "unknown": a not-found answer returns true with found false, any other
// failure returns false with the error set. sftp_stat follows links, so the type is that of the
// target.
bool TVorClientSftp::StatPath(const AnsiString& path, int& type, bool& found) {
    Log("> SFTP STAT " + path);
    sftp_attributes a = sftp_stat(session_->sftp, NameToWire(path).c_str());
    found = a != nullptr;
    type = a ? a->type : 0;
    if (a) sftp_attributes_free(a);
    if (!found && !IsNotFoundError(SftpError("stat failed"))) {
        Fail("< SFTP STAT ERROR ", SftpError("stat failed"), false);
        return false;
    }
    return true;
}

// Deletes depth first: the contents, then the folder itself, since rmdir takes only an empty one.
// It stops at the first failure, and what was deleted before stays deleted. The caller must
// already hold a connection and a watch.
bool TVorClientSftp::RemoveTree(const AnsiString& path) {
    Log("> SFTP OPENDIR " + path);
    sftp_dir dir = sftp_opendir(session_->sftp, NameToWire(path).c_str());
    if (!dir) {
        Fail("< SFTP READDIR ERROR ", SftpError("opendir failed"), true);
        return false;
    }
    bool ok = true;
    sftp_attributes a;
    while (ok && (a = sftp_readdir(session_->sftp, dir)) != nullptr) {
        Moved(1);
        const std::string name = a->name ? a->name : "";
        // Only an entry listed as a directory is descended into. A symbolic link listed as such is
        // unlinked itself, and the folder it points at is left alone.
        const bool folder = a->type == SSH_FILEXFER_TYPE_DIRECTORY;
        sftp_attributes_free(a);
        // Skipping "." and ".." keeps the recursion from running in circles. Another entry skipped
        // here stays in place, and the rmdir below then fails on the folder that still holds it.
        if (!IsSafeRemoteName(name)) continue;
        const AnsiString full = (path.back() == '/' ? path : path + "/") + WireToName(name);
        if (folder) {
            ok = RemoveTree(full);
        } else {
            Log("> SFTP REMOVE " + full);
            ok = sftp_unlink(session_->sftp, NameToWire(full).c_str()) == SSH_OK;
            if (ok) Moved(1);
            if (ok) Log("< SFTP REMOVE OK");
            else Fail("< SFTP REMOVE ERROR ", SftpError("remove failed"), true);
        }
    }
    sftp_closedir(dir);
    if (!ok) return false;
    Log("> SFTP RMDIR " + path);
    if (sftp_rmdir(session_->sftp, NameToWire(path).c_str()) != SSH_OK) {
        Fail("< SFTP RMDIR ERROR ", SftpError("rmdir failed"), false);
        return false;
    }
    Log("< SFTP RMDIR OK");
    return true;
}

bool TVorClientSftp::RemoveFolder(const AnsiString& pathIn, bool emptyOnly, const AnsiString&) {
    const Watched watched(*this);
    if (!EnsureConnected()) return false;
    AnsiString path = NormalizePath(pathIn);
    // "/a/" becomes "/a", while "/" alone is kept.
    if (path.size() > 1 && path.back() == '/') path.pop_back();
    Status(Txt("Usuwanie folderu ") + path);
    bool ok;
    // Contents are deleted only when the caller did not ask for an empty folder and the setting
    // allows it; otherwise the server refuses a folder that still has entries.
    if (emptyOnly || !Behaviour.RemoveFoldersWithContents) {
        Log("> SFTP RMDIR " + path);
        ok = sftp_rmdir(session_->sftp, NameToWire(path).c_str()) == SSH_OK;
        if (ok) Log("< SFTP RMDIR OK");
        else Fail("< SFTP RMDIR ERROR ", SftpError("rmdir failed"), false);
    } else {
        ok = RemoveTree(path);
    }
    Status({});
    if (!ok) return false;
    ClearError();
    Raise([&](TVorCacheChange& c) { c.ItemDeleted(kServerSftp, Host, false, pathIn, Username, Port); });
    return true;
}

namespace {

// SFTP numbers are sent highest byte first: 261 gives the bytes 0, 0, 1, 5.
void PutU32(std::string& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xFF);
}

// The SFTP string form: a four-byte length, then the bytes without a terminator, so "/a" takes six
// bytes.
void PutString(std::string& out, std::string_view text) {
    PutU32(out, static_cast<std::uint32_t>(text.size()));
    out += text;
}

std::uint32_t GetU32(const unsigned char* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

// A channel read may return fewer bytes than asked for, so it is repeated until the block is full.
// An error or the end of the channel before that gives false, with the data partly filled.
bool ReadExactly(ssh_channel channel, void* data, std::uint32_t size) {
    auto* at = static_cast<char*>(data);
    while (size > 0) {
        const int n = ssh_channel_read(channel, at, size, 0);
        if (n <= 0) return false;
        at += n;
        size -= static_cast<std::uint32_t>(n);
    }
    return true;
}

} // namespace

// Returns true when the server reports success. Otherwise `code` holds the server's status, or
// stays -1 when no valid answer came; RenameOver treats the two cases differently.
bool TVorClientSftp::PosixRename(const std::string& from, const std::string& to, int& code) {
    // libssh 0.10 sends only the protocol's RENAME, which refuses an existing target. The
    // extension goes out as a raw EXTENDED request; no other request is outstanding here, so
    // its STATUS answer is the next packet on the channel.
    code = -1;
    sftp_session sftp = session_->sftp;
    // Taken from libssh's own counter so that its later requests do not reuse the number.
    const std::uint32_t id = ++sftp->id_counter;
    std::string body;
    body += static_cast<char>(SSH_FXP_EXTENDED);
    PutU32(body, id);
    PutString(body, "posix-rename@openssh.com");
    PutString(body, from);
    PutString(body, to);
    std::string packet;
    // The length field does not count itself. Renaming "/a" to "/b" gives a body of 1 + 4 + 28 + 6
    // + 6 = 45 bytes and a packet of 49.
    PutU32(packet, static_cast<std::uint32_t>(body.size()));
    packet += body;
    if (ssh_channel_write(sftp->channel, packet.data(), static_cast<std::uint32_t>(packet.size())) !=
        static_cast<int>(packet.size()))
        return false;
    unsigned char head[4];
    if (!ReadExactly(sftp->channel, head, 4)) return false;
    const std::uint32_t length = GetU32(head);
    // A STATUS answer has at least nine bytes: type 1, id 4, code 4. The upper bound of 1 MiB
    // keeps a bad length from causing a huge allocation.
    if (length < 9 || length > (1u << 20)) return false;
    std::string reply(length, '\0');
    if (!ReadExactly(sftp->channel, reply.data(), length)) return false;
    const auto* r = reinterpret_cast<const unsigned char*>(reply.data());
    if (r[0] != SSH_FXP_STATUS || GetU32(r + 1) != id) return false;
    // The code follows the type byte and the id, at offset 5. A message after it is not used, but
    // it was read with the rest, so the channel stands at the next packet.
    code = static_cast<int>(GetU32(r + 5));
    return code == SSH_FX_OK;
}

// Renames so that an existing target file is replaced, in up to three ways: the atomic extension,
// the plain rename, and a plain rename after moving the target aside. Both paths must be
// normalised already.
bool TVorClientSftp::RenameOver(const std::string& from, const std::string& to) {
    const std::string wireFrom = NameToWire(from), wireTo = NameToWire(to);
    if (sftp_extension_supported(session_->sftp, "posix-rename@openssh.com", "1")) {
        int code = -1;
        if (PosixRename(wireFrom, wireTo, code)) return true;
        // Without a valid answer it is unknown whether the rename took place and where the channel
        // stands, so nothing further is sent.
        if (code == -1) {
            Fail("< SFTP RENAME ERROR ", SftpError("rename failed"), true);
            return false;
        }
        // A server that refuses the extension (or the request) gets the plain rename.
        if (code != SSH_FX_OP_UNSUPPORTED && code != SSH_FX_PERMISSION_DENIED && code != SSH_FX_FAILURE) {
            const char* text = SftpCodeText(code);
            Fail("< SFTP RENAME ERROR ", text ? text : "rename failed", false);
            return false;
        }
    }
    if (sftp_rename(session_->sftp, wireFrom.c_str(), wireTo.c_str()) == SSH_OK) return true;
    // Kept because the stat below replaces the last status, and the user should see why the rename
    // itself was refused.
    const AnsiString firstError = SftpError("rename failed");
    // The server renames only onto a free name: the target steps aside first and comes back
    // when the rename still fails, so the live file is never lost.
    sftp_attributes target = sftp_stat(session_->sftp, wireTo.c_str());
    // A missing target means that the name was not the obstacle, and a folder must not be moved
    // away for a file. Both cases end with the first error.
    const bool targetIsFile = target && target->type != SSH_FILEXFER_TYPE_DIRECTORY;
    if (target) sftp_attributes_free(target);
    if (!targetIsFile) {
        Fail("< SFTP RENAME ERROR ", firstError, false);
        return false;
    }
    // The tick count makes a clash with a leftover of an earlier run unlikely; "/d/a.txt" becomes
    // something like "/d/a.txt.vxold123456.tmp" in the same folder.
    const std::string aside = to + ".vxold" + std::to_string(TickMs()) + ".tmp";
    const std::string wireAside = NameToWire(aside);
    Log("> SFTP RENAME " + to + " -> " + aside);
    if (sftp_rename(session_->sftp, wireTo.c_str(), wireAside.c_str()) != SSH_OK) {
        Fail("< SFTP RENAME ERROR ", firstError, false);
        return false;
    }
    Log("> SFTP RENAME " + from + " -> " + to);
    if (sftp_rename(session_->sftp, wireFrom.c_str(), wireTo.c_str()) != SSH_OK) {
        // Fetched before the target is moved back, because that request overwrites the status.
        const AnsiString error = SftpError("rename failed");
        Log("> SFTP RENAME " + aside + " -> " + to);
        if (sftp_rename(session_->sftp, wireAside.c_str(), wireTo.c_str()) != SSH_OK)
            Log("< SFTP RENAME ERROR " + SftpError("rename failed"));
        Fail("< SFTP RENAME ERROR ", error, false);
        return false;
    }
    Log("> SFTP REMOVE " + aside);
    // The new file is in place by now, so a leftover copy is logged and the rename still counts as
    // done.
    if (sftp_unlink(session_->sftp, wireAside.c_str()) != SSH_OK) Log("< SFTP REMOVE ERROR " + SftpError("remove failed"));
    return true;
}

bool TVorClientSftp::Rename(const AnsiString& oldIn, const AnsiString& newIn, const AnsiString&, bool skipLockFile) {
    const Watched watched(*this);
    if (!EnsureConnected()) return false;
    const std::string from = NormalizePath(oldIn), to = NormalizePath(newIn);
    Status(Txt("Zmiana nazwy: ") + from + " -> " + to);
    Log("> SFTP RENAME " + from + " -> " + to);
    if (!RenameOver(from, to)) {
        Status({});
        return false;
    }
    Log("< SFTP RENAME OK");
    Raise([&](TVorCacheChange& c) { c.ItemRenamed(kServerSftp, Host, newIn, oldIn, Username, Port); });
    // The lock file follows its document. Most files have none, so a failure is only logged. The
    // plain rename is used, without the steps that replace an existing target.
    if (!skipLockFile && !EndsWithNoCase(from, ".LCK")) {
        Log("> SFTP RENAME " + from + ".lck -> " + to + ".lck");
        if (sftp_rename(session_->sftp, NameToWire(from + ".lck").c_str(), NameToWire(to + ".lck").c_str()) == SSH_OK)
            Log("< SFTP RENAME OK");
        else
            Log("< SFTP RENAME ERROR " + SftpError("rename failed"));
    }
    Status({});
    ClearError();
    return true;
}

// Checks the digits before connecting, so bad input costs no log-in. Empty text, surrounding
// blanks and anything outside 0 to 7 are refused.
bool TVorClientSftp::ChangeMode(const AnsiString& pathIn, const AnsiString& digits) {
    const std::string trimmed = Trim(digits);
    bool valid = !trimmed.empty() && trimmed == digits;
    unsigned mode = 0;
    for (char c : digits) {
        if (c < '0' || c > '7') valid = false;
        // Reads the text as octal: "755" runs through 7, 61 and 493, which is 0755. For an invalid
        // character the value is meaningless, but it is dropped below.
        mode = mode * 8 + static_cast<unsigned>(c - '0');
    }
    if (!valid) {
        Log("< SFTP SETSTAT ERROR invalid mode " + digits);
        SetError("Bledny format praw dostepu", false);
        return false;
    }
    const Watched watched(*this);
    if (!EnsureConnected()) return false;
    const std::string path = NormalizePath(pathIn);
    Status(Txt("Zmiana praw dostępu..."));
    Log("> SFTP SETSTAT " + path + " mode=" + digits);
    // The mask keeps the nine read, write and execute bits.
    const bool ok = sftp_chmod(session_->sftp, NameToWire(path).c_str(), mode & 0777) == SSH_OK;
    Status({});
    if (!ok) {
        Fail("< SFTP SETSTAT ERROR ", SftpError("setstat failed"), false);
        return false;
    }
    Log("< SFTP SETSTAT OK");
    ClearError();
    Raise([&](TVorCacheChange& c) { c.ModeChanged(kServerSftp, Host, digits, pathIn, Username, Port); });
    return true;
}

// The return value says whether the question could be answered, and `exists` is the answer. A
// folder of that name does not count as a file.
bool TVorClientSftp::FileExists(const AnsiString& path, bool& exists) {
    const Watched watched(*this);
    exists = false;
    if (!EnsureConnected()) return false;
    int type = 0;
    bool found = false;
    if (!StatPath(NormalizePath(path), type, found)) return false;
    exists = found && type != SSH_FILEXFER_TYPE_DIRECTORY;
    Log(std::string("< SFTP STAT OK exists=") + (exists ? "1" : "0"));
    ClearError();
    return true;
}

bool TVorClientSftp::FolderExists(const AnsiString& path, bool& exists) {
    const Watched watched(*this);
    exists = false;
    if (!EnsureConnected()) return false;
    int type = 0;
    bool found = false;
    if (!StatPath(NormalizePath(path), type, found)) return false;
    // The counterpart of FileExists: here only a directory counts, including one reached through a
    // link.
    exists = found && type == SSH_FILEXFER_TYPE_DIRECTORY;
    Log(std::string("< SFTP STAT OK dir_exists=") + (exists ? "1" : "0"));
    ClearError();
    return true;
}

// True with an empty `lock` means that no lock was found or that checking is switched off; false
// means that the state is unknown. The lock file is fetched into a temporary file, which is
// deleted on success and failure alike.
bool TVorClientSftp::ReadLock(const AnsiString& path, std::unique_ptr<TVorLock>& lock) {
    const Watched watched(*this);
    lock.reset();
    if (Behaviour.DoNotCheckForLock) return true;
    Status(Txt("Pobieranie informacji o blokadzie..."));
    const AnsiString temp = foundation::MakeTempFileName();
    bool ok = true;
    if (!DownloadFile(path + ".lck", temp, false)) {
        // No lock file is the normal case of an unlocked document, so a not-found error counts as
        // success.
        ok = IsNotFoundError(LastErrorText());
    } else if (!foundation::FileExistsSafe(temp)) {
        SetError(Txt("Pobrany plik niezauważenie zniknął"), false);
        ok = false;
    } else {
        auto l = std::make_unique<TFtpLock>();
        l->LoadFromFile(temp);
        lock = std::move(l);
    }
    foundation::DeleteFileIfExists(temp);
    Status({});
    return ok;
}

// A lock is an ordinary file beside the document, named with ".lck" added. Only a TFtpLock can be
// written in that form; another kind is refused before anything is sent.
bool TVorClientSftp::Lock(const AnsiString& path, const TVorLock& lock) {
    const Watched watched(*this);
    const auto* ftpLock = dynamic_cast<const TFtpLock*>(&lock);
    if (!ftpLock) return false;
    const AnsiString temp = foundation::MakeTempFileName();
    ftpLock->SaveToFile(temp);
    Status(Txt("Blokowanie pliku..."));
    const bool ok = UploadFile(path + ".lck", temp, {}, false);
    foundation::DeleteFileIfExists(temp);
    if (ok) Raise([&](TVorCacheChange& c) { c.ItemLocked(kServerSftp, Host, false, path, Username, Port); });
    Status({});
    return ok;
}

bool TVorClientSftp::Unlock(const AnsiString& path, const AnsiString&) {
    const Watched watched(*this);
    Status(Txt("Zdejmowanie blokady pliku..."));
    // Goes through DeleteFile, so a lock file that is already missing makes this fail, and the
    // cache is not told of an unlock.
    const bool ok = DeleteFile(path + ".lck", {});
    if (ok) Raise([&](TVorCacheChange& c) { c.ItemUnlocked(kServerSftp, Host, path, Username, Port); });
    Status({});
    return ok;
}

// Copies from the file's present position to its end. Returns 0 when the end was reached and -1
// otherwise; writeError is non-zero only when the local write was the cause, which lets the caller
// tell the two sides apart.
ssize_t TVorClientSftp::ReadInto(sftp_file_struct* file, int fd, std::int64_t known, int& writeError) {
    // Several reads stay outstanding, as OpenSSH's client does: one request per round trip
    // left the line idle most of the time.
    constexpr std::uint32_t kLargest = 1 << 16;
    constexpr std::uint32_t kDepth = 32;
    struct Pending {
        int id;
        std::uint64_t offset;
        std::uint32_t size;
    };
    std::deque<Pending> pending;
    std::uint64_t underWay = 0;
    std::vector<char> buffer(kLargest);
    // The window can grow to 65536 * 32 = 2 MiB. Up to 64 KiB a single block is the whole window;
    // at 128 KiB two blocks of 64 KiB are under way.
    BlockPace pace(kLargest, std::uint64_t{kLargest} * kDepth, InactivityTimeoutMs);
    std::uint64_t next = sftp_tell64(file);
    bool atEnd = false;
    ssize_t result = 0;
    // Also run after a failure and before a range is asked for again. The end mark is cleared each
    // time because sftp_async_read returns at once when it is set, and would leave the reply
    // behind.
    auto drain = [&] {
        // Every request sent must be answered and taken, or libssh keeps its reply.
        for (const Pending& p : pending) {
            file->eof = 0;
            sftp_async_read(file, buffer.data(), p.size, static_cast<std::uint32_t>(p.id));
        }
        pending.clear();
        underWay = 0;
    };
    while (true) {
        // A small file needs one read and one that finds its end, not a full window of them.
        while (!atEnd && (pending.empty() || underWay + pace.Size() <= pace.Window()) &&
               (known < 0 || next <= static_cast<std::uint64_t>(known))) {
            const std::uint32_t size = pace.Size();
            // Places each request explicitly, because after a short answer the next range starts
            // earlier than where libssh's own position stands.
            sftp_seek64(file, next);
            const int id = sftp_async_read_begin(file, size);
            if (id < 0) {
                drain();
                return -1;
            }
            pending.push_back({id, next, size});
            underWay += size;
            next += size;
        }
        if (pending.empty()) break;
        const Pending p = pending.front();
        pending.pop_front();
        underWay -= p.size;
        file->eof = 0;
        const int n = sftp_async_read(file, buffer.data(), p.size, static_cast<std::uint32_t>(p.id));
        if (n < 0) {
            result = -1;
            break;
        }
        // Requests already sent are still collected by the next rounds; no new ones go out, and
        // the loop ends when the queue is empty.
        if (n == 0) {  // the end: what else is outstanding lies beyond it
            atEnd = true;
            continue;
        }
        Moved(static_cast<std::uint64_t>(n));
        pace.Answered();
        // With a known size of 1000, a block that ends at 1200 shows that the file has grown. From
        // then on requests go on until the server reports the end.
        if (known >= 0 && p.offset + static_cast<std::uint64_t>(n) > static_cast<std::uint64_t>(known))
            known = -1;  // it grew: read on to its end as it comes
        if ((writeError = WriteAllLocal(fd, buffer.data(), static_cast<size_t>(n))) != 0) {
            result = -1;
            break;
        }
        progress_.Add(n, OnProgress);
        // If 4096 bytes were asked for at offset 0 and 1000 came, the later blocks would leave a
        // gap in the local file. They are thrown away and reading resumes at 1000.
        if (static_cast<std::uint32_t>(n) < p.size) {
            // A short answer before the end: the rest of its range is asked for again.
            drain();
            next = p.offset + static_cast<std::uint64_t>(n);
            atEnd = false;
        }
    }
    drain();
    return result;
}

// A missing file is not an error here: the result is true with size -1. False means that the size
// could not be found out.
bool TVorClientSftp::GetRemoteFileSize(const AnsiString& pathIn, std::int64_t& size) {
    const Watched watched(*this);
    size = -1;
    if (!EnsureConnected()) return false;
    const std::string path = NormalizePath(pathIn);
    Log("> SFTP STAT " + path);
    if (sftp_attributes a = sftp_stat(session_->sftp, NameToWire(path).c_str())) {
        size = static_cast<std::int64_t>(a->size);
        sftp_attributes_free(a);
        Log("< SFTP STAT OK size=" + std::to_string(size));
        ClearError();
        return true;
    }
    const AnsiString error = SftpError("stat failed");
    if (IsNotFoundError(error)) {
        Log("< SFTP STAT OK exists=0");
        ClearError();
        return true;
    }
    Fail("< SFTP STAT ERROR ", error, true);
    return false;
}

// The size is asked for first, for the progress and for resuming. If that fails the download still
// goes ahead with an unknown size of -1 and from the start.
bool TVorClientSftp::DownloadFile(const AnsiString& remoteIn, const AnsiString& localPath, bool resume) {
    const Watched watched(*this);
    if (!EnsureConnected()) return false;
    const std::string remote = NormalizePath(remoteIn);
    Status(Txt("Otwieranie pliku..."));
    Log("> SFTP STAT " + remote);
    std::int64_t total = -1;
    if (sftp_attributes a = sftp_stat(session_->sftp, NameToWire(remote).c_str())) {
        Moved(1);  // an answer: the SFTP process lives
        total = static_cast<std::int64_t>(a->size);
        sftp_attributes_free(a);
        Log("< SFTP STAT OK size=" + std::to_string(total));
    } else {
        Log("< SFTP STAT ERROR " + SftpError("stat failed"));
    }
    // A resume continues a local part that is shorter than the remote file.
    std::int64_t offset = 0;
    // A local part of the same size as the remote file qualifies too: the transfer then starts at
    // the end, finds nothing more and succeeds. Only sizes are compared, not contents.
    struct stat st {};
    if (resume && total > 0 && ::stat(NativePath(localPath).c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
        st.st_size > 0 && st.st_size <= total)
        offset = st.st_size;
    progress_.Reset(total, offset);
    Log("> SFTP GET " + remote + (offset > 0 ? " from " + std::to_string(offset) : std::string()));
    bool ok = false;
    sftp_file file = sftp_open(session_->sftp, NameToWire(remote).c_str(), O_RDONLY, 0);
    if (file) Moved(1);
    if (!file) {
        Fail("< SFTP GET ERROR ", SftpError("open failed"), true);
    } else {
        // The local file is opened after the remote one, so a missing remote file does not
        // truncate an existing local copy. When resuming, truncation is left out.
        const int fd = OpenDownloadTarget(localPath, O_WRONLY | O_CREAT | (offset > 0 ? 0 : O_TRUNC));
        if (fd < 0 || (offset > 0 && (::lseek(fd, offset, SEEK_SET) != offset ||
                                      sftp_seek64(file, static_cast<std::uint64_t>(offset)) != 0))) {
            const int error = fd < 0 ? errno : EIO;
            if (fd >= 0) ::close(fd);
            SetLocalError(Txt("Błąd przy próbie zapisania pliku na dysk"), error, localPath);
            Log("< SFTP GET ERROR " + LastErrorText());
        } else {
            int writeError = 0;
            const ssize_t n = ReadInto(file, fd, total, writeError);
            // Some file systems report a failed write only at close. That error counts when
            // nothing went wrong before it.
            if (::close(fd) != 0 && writeError == 0 && n == 0) writeError = errno;
            ok = n == 0 && writeError == 0 && !TimedOut();
            // What arrived stays in the local file for a resume.
            if (writeError != 0) {
                SetLocalError(Txt("Błąd przy próbie zapisania pliku na dysk"), writeError, localPath);
                Log("< SFTP GET ERROR " + LastErrorText());
            } else if (!ok) {
                Fail("< SFTP GET ERROR ", SftpError("read failed"), true);
            }
        }
        sftp_close(file);
    }
    if (ok) {
        Log("< SFTP GET OK");
        ClearError();
        Progress({}, 0);
    }
    progress_.Reset(-1, 0);
    Status({});
    return ok;
}

// The remote file is written in place. A resume continues behind what the server already holds;
// otherwise the open cuts the file to nothing.
bool TVorClientSftp::UploadFile(const AnsiString& remoteIn, const AnsiString& localPath, const AnsiString&,
                                bool resume) {
    const Watched watched(*this);
    if (!EnsureConnected()) return false;
    const std::string remote = NormalizePath(remoteIn);
    const size_t slash = remote.rfind('/');
    Status(Txt("Wysyłanie pliku...") + " " + remote.substr(slash + 1));
    struct stat st {};
    const std::int64_t size = ::stat(NativePath(localPath).c_str(), &st) == 0 ? st.st_size : -1;
    // A resume continues a remote part that is shorter than the local file.
    std::int64_t offset = 0;
    if (resume && size > 0) {
        if (sftp_attributes a = sftp_stat(session_->sftp, NameToWire(remote).c_str())) {
            Moved(1);
            const auto present = static_cast<std::int64_t>(a->size);
            // Only a regular remote file no longer than the local one is continued: 300 bytes
            // present of 1000 start at 300, while 1200 present start again from 0.
            if (a->type == SSH_FILEXFER_TYPE_REGULAR && present > 0 && present <= size) offset = present;
            sftp_attributes_free(a);
        }
    }
    progress_.Reset(size, offset);
    Log("> SFTP PUT " + remote + (offset > 0 ? " from " + std::to_string(offset) : std::string()));
    bool ok = false;
    std::int64_t sent = offset;
    bool began = false;
    const int fd = ::open(NativePath(localPath).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 || (offset > 0 && ::lseek(fd, offset, SEEK_SET) != offset)) {
        const int error = fd < 0 ? errno : EIO;
        if (fd >= 0) ::close(fd);
        SetLocalError(Txt("Błąd przy próbie otwarcia pliku"), error, localPath);
        Log("< SFTP PUT ERROR " + LastErrorText());
    } else {
        sftp_file file = sftp_open(session_->sftp, NameToWire(remote).c_str(),
                                   O_WRONLY | O_CREAT | (offset > 0 ? 0 : O_TRUNC), 0644);
        if (file) Moved(1);
        if (!file || (offset > 0 && sftp_seek64(file, static_cast<std::uint64_t>(offset)) != 0)) {
            if (file) sftp_close(file);
            Fail("< SFTP PUT ERROR ", SftpError("open failed"), false);
        } else {
            began = true;
            constexpr std::uint32_t kLargest = 1 << 15;
            std::vector<char> buffer(kLargest);
            // sftp_write waits for the answer to each block, so one block is all that is under way
            // and the window's maximum equals the block size, 32 KiB.
            BlockPace pace(kLargest, kLargest, InactivityTimeoutMs);
            ssize_t n;
            ok = true;
            while ((n = ::read(fd, buffer.data(), pace.Size())) > 0) {
                if (sftp_write(file, buffer.data(), static_cast<size_t>(n)) != n) {
                    ok = false;
                    break;
                }
                Moved(static_cast<std::uint64_t>(n));
                pace.Answered();
                // Counts from the resume offset and only after the server confirmed the block, so
                // after a failure it tells the cache how much is known to be there.
                sent += n;
                progress_.Add(n, OnProgress);
            }
            // Saved before sftp_close and the logging, which may change errno.
            const int readError = n < 0 ? errno : 0;
            if (n < 0) ok = false;
            // The server may report a write problem only when the handle is closed, so a failed
            // close makes the upload fail.
            if (sftp_close(file) != SSH_OK) ok = false;
            // After a timeout the broken connection is the cause to report, so that case goes to
            // Fail.
            if (readError != 0 && !TimedOut()) {
                SetLocalError(Txt("Błąd przy próbie odczytania pliku z dysku"), readError, localPath);
                Log("< SFTP PUT ERROR " + LastErrorText());
            } else if (!ok) {
                Fail("< SFTP PUT ERROR ", SftpError("write failed"), false);
            }
        }
        ::close(fd);
    }
    if (ok) {
        Log("< SFTP PUT OK");
        ClearError();
        Raise([&](TVorCacheChange& c) { c.ItemWritten(kServerSftp, Host, true, size, false, remoteIn, Username, Port); });
        // Reached only if the remote file was opened. When the open failed, no write of this
        // upload changed the file and the cache is not told of one.
        Progress({}, 0);
    } else if (began) {
        // What reached the server stays there, so that a retry can continue it; the open
        // alone already cut the file.
        Raise([&](TVorCacheChange& c) { c.ItemWritten(kServerSftp, Host, false, sent, false, remoteIn, Username, Port); });
    }
    progress_.Reset(-1, 0);
    Status({});
    return ok;
}

} // namespace remote
