// The FTP and FTPS client.
#include "remote/ftp_client.h"

#include <algorithm>
#include <charconv>
#include <chrono>

#include <arpa/inet.h>
#include <csignal>
#include <cstdio>
#include <mutex>
#include <fcntl.h>
#include <filesystem>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include "foundation/files.h"
#include "foundation/net_status.h"
#include "foundation/remote_url.h"
#include "foundation/settings_store.h"
#include "foundation/small_conversions.h"
#include "language/parsers.h"
#include "remote/remote_text.h"

namespace remote {

namespace {

// Sent as the password of an anonymous log-in, where by custom a mail-like text stands in for a
// secret. The reserved .invalid ending means it can belong to no real mailbox.
constexpr const char* kAnonymousPassword = "vorlan6_2@anonymous.invalid";

// Gives -1 for a missing file and also for a folder or device, while 0 means an existing empty
// file. Callers rely on that difference: a download appends when the result is >= 0, an upload
// refuses to start when it is below 0.
std::int64_t LocalFileSize(const AnsiString& path) {
    struct stat st {};
    if (::stat(NativePath(path).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
    return st.st_size;
}

AnsiString Disconnected() { return "(" + Txt("rozłączono") + ")"; }

// The size in a "213 1234" answer; -1 when it holds none.
std::int64_t SizeOfReply(const std::string& line) {
    // Everything after the code must be one number. "213 1234" gives 1234; "213 1234 bytes", a
    // bare "213" and a number too large for 64 bits all give -1, so a half-understood answer is
    // not taken for a size.
    std::int64_t size = -1;
    const std::string digits = line.size() > 4 ? Trim(line.substr(4)) : std::string();
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), size);
    return ec == std::errc() && end == digits.data() + digits.size() && !digits.empty() ? size : -1;
}

} // namespace

// State of one log-in, reached through session_. The working code uses it freely, but replacing or
// clearing session_ and setting its data pointer happen under sessionMutex_, because Abort reads
// both while a transfer may be blocked. Members are destroyed in reverse order, so the control
// socket goes before the TLS context its connection was made from.
struct TVorClientFtp::Session {
    std::unique_ptr<TlsContext> tls;
    FtpSocket control;
    // Not owned: the socket belongs to a local unique_ptr in ListRaw, DownloadFile or UploadFile.
    // OpenData sets this pointer and CloseData clears it before the socket is destroyed.
    FtpSocket* data = nullptr;  // the open data connection, for Abort
    // Becomes true once the server has accepted PROT P; FinishDataOpen then starts TLS on each
    // data connection.
    bool protectData = false;
    bool hasMlst = false;  // FEAT offered MLST
    std::string host;
};

FtpBehaviour FtpBehaviour::FromSettings() {
    FtpBehaviour b;
    b.RemoveFoldersWithContents = foundation::ReadSettingBool("Main", "FTP_RemoveFoldersWithContents", true);
    b.KeepAddFilesOnServer = foundation::ReadSettingBool("Main", "FTP_KeepAddFilesOnServer", true);
    b.DoNotCheckForLock = foundation::ReadSettingBool("Main", "FTP_DoNotCheckForLock", true);
    b.RemoveBaksWhenRemovingFtpFiles = foundation::ReadSettingBool("Main", "RemoveBaksWhenRemovingFtpFiles", true);
    b.CreateBackupOnFtpSave = foundation::ReadSettingBool("Editor", "CreateBackupOnFtpSave", false);
    // Documents are the files of the syntax schemes; the built-in list serves a store
    // that has no scheme masks yet.
    std::vector<std::string> extensions;
    const AnsiString masks = language::GetSchemeFileMasks();
    // Splits the masks at semicolons and reduces each to a bare lowercase extension.
    // "*.PHP;.inc;*.h*;*.php" gives php and inc: the third still holds a wildcard after its "*."
    // is cut, the last is a duplicate. Empty parts between semicolons are skipped too.
    for (size_t from = 0; from < masks.size();) {
        size_t end = masks.find(';', from);
        if (end == AnsiString::npos) end = masks.size();
        std::string mask = LowerAscii(masks.substr(from, end - from));
        from = end + 1;
        if (mask.rfind("*.", 0) == 0) mask.erase(0, 2);
        else if (!mask.empty() && mask[0] == '.') mask.erase(0, 1);
        if (!mask.empty() && mask.find_first_of("*?") == std::string::npos &&
            std::find(extensions.begin(), extensions.end(), mask) == extensions.end())
            extensions.push_back(mask);
    }
    // With no usable mask the list that FtpBehaviour starts with stays in force, so an empty
    // result must not overwrite it.
    if (!extensions.empty()) b.DocumentExtensions = std::move(extensions);
    // The proxy fields are read from the store only when the proxy is switched on; otherwise Proxy
    // keeps its default state.
    if (foundation::ReadSettingBool("Main", "FTP_Proxy_Use", false)) {
        b.Proxy.Mode = foundation::ReadSettingInteger("Main", "FTP_Proxy_Mode", 0);
        b.Proxy.Host = Trim(foundation::ReadSettingString("Main", "FTP_Proxy_Server_Name", ""));
        b.Proxy.Port = foundation::ReadSettingInteger("Main", "FTP_Proxy_Server_Port", 1080);
        b.Proxy.Username = foundation::ReadSettingString("Main", "FTP_Proxy_Server_Username", "");
        b.Proxy.Password = foundation::ReadSettingProtected("Main", "FTP_Proxy_Server_Password", "");
    }
    return b;
}

TVorClientFtp::TVorClientFtp(ClientOwner& owner) : TVorClient(owner) {
    Port = 21;
    // A write to a connection that Abort shut down must fail, not end the program.
    static std::once_flag once;
    std::call_once(once, [] { std::signal(SIGPIPE, SIG_IGN); });
}

TVorClientFtp::~TVorClientFtp() {
    // Waits for an Abort in progress, which holds the same mutex for as long as it touches the
    // sockets.
    std::lock_guard<std::mutex> lock(sessionMutex_);
    session_.reset();
}

std::string TVorClientFtp::Wire(const AnsiString& path) const { return NameToWire(path); }

// For options the client finds out by itself, such as resume support or the need for binary type.
// The callback runs after the change and gets the complete new set, so the owner can keep it for
// later sessions.
void TVorClientFtp::SetOptions(const std::function<void(FtpServerOptions&)>& change) {
    change(Options);
    if (OnOptionsChanged) OnOptionsChanged(Options);
}

// Reads one whole answer, single-line or multi-line, and takes code and text from its last line.
// An empty Reply (code 0) means that no complete answer came; code -1 means that a line came
// without three leading digits. The two must stay apart, as callers treat 0 as a lost connection
// and anything else as an answer from the server.
TVorClientFtp::Reply TVorClientFtp::ReadReply() {
    Reply r;
    if (!session_) return r;
    std::string line;
    std::string first;
    while (true) {
        if (!session_->control.ReadLine(line)) return Reply{};
        Log("< " + Utf8ToAnsi(line));
        if (first.empty()) {
            first = line;
            // Feature names belong to the latest answer alone. LogIn therefore has to look at them
            // straight after FEAT, before another command clears them.
            lastFeatures_.clear();
            if (line.size() >= 4 && line[3] == '-') continue;
            break;
        }
        // A multi-line reply ends with the code followed by a blank.
        if (line.size() >= 4 && line.compare(0, 3, first, 0, 3) == 0 && line[3] == ' ') break;
        // Inner lines of a FEAT answer start with a blank: " MLST type*;size*;".
        if (!line.empty() && line[0] == ' ') {
            // Keeps the first word in capitals: " MLST type*;size*;" is stored as "MLST", and a
            // line without a blank is stored whole.
            const std::string feature = Trim(line);
            lastFeatures_.insert(UpperAscii(feature.substr(0, feature.find(' '))));
        }
    }
    r.line = Utf8ToAnsi(line);
    lastReplyLine_ = r.line;
    r.code = (line.size() >= 3 && std::isdigit(static_cast<unsigned char>(line[0])) &&
              std::isdigit(static_cast<unsigned char>(line[1])) && std::isdigit(static_cast<unsigned char>(line[2])))
                 ? std::stoi(line.substr(0, 3))
                 : -1;
    return r;
}

// Sends one line and waits for its answer. Code 0 stands for a missing session, a failed write or
// a failed read alike. The session itself is left in place, so the caller can still fetch the
// socket's error text before it drops the session through FailCommand or FailTransfer.
TVorClientFtp::Reply TVorClientFtp::Command(const std::string& command) {
    if (!session_) return Reply{};
    // The password never reaches the log, nor an account a user command sends in any case.
    if (StartsWithNoCase(command, "PASS ") || StartsWithNoCase(command, "ACCT "))
        Log("> " + Utf8ToAnsi(command.substr(0, 5)) + "****");
    else
        Log("> " + Utf8ToAnsi(command));
    const std::string wire = command + "\r\n";
    if (!session_->control.WriteAll(wire.data(), wire.size())) return Reply{};
    return ReadReply();
}

// Moves the session out under the lock and destroys it after the lock is released. Abort thus sees
// either a complete session or none, and closing the sockets does not hold it up.
void TVorClientFtp::DropSession() {
    std::unique_ptr<Session> old;
    {
        std::lock_guard<std::mutex> lock(sessionMutex_);
        old = std::move(session_);
    }
    if (old) Log(Disconnected());
}

// Ends a failed command that had no data connection. An answer from the server, say 550, becomes a
// final error and the session stays usable; code 0 becomes a retryable error and the session goes.
void TVorClientFtp::FailCommand(const Reply& reply) {
    if (reply.code != 0) {
        SetError(reply.line, false);
        return;
    }
    // The text has to be read first, since DropSession destroys the socket that holds it.
    SetError(session_ ? session_->control.ErrorText() : AnsiString(), true);
    DropSession();
}

namespace {

// The low-speed limit of a data connection, as curl's: fewer bytes than the limit asks
// for over a whole inactivity limit end the transfer. The socket's own time-out sees only
// a silent line, not a trickle.
class LowSpeedGuard {
public:
    // Turns the rate into a byte count for one window: 10 bytes per second over 30000 ms asks for
    // 300 bytes. The lower bounds keep both values at 1 or more. With a rate of 0 the count is 1,
    // which any window with a successful read or write reaches, so the check then never fires.
    LowSpeedGuard(int limitMs, int bytesPerSecond)
        : limit_(std::chrono::milliseconds(std::max(limitMs, 1))),
          least_(std::max<std::int64_t>(1, static_cast<std::int64_t>(bytesPerSecond) * std::max(limitMs, 1) / 1000)),
          start_(Clock::now()) {}
    // False once a whole window went by with too little moved.
    bool Moved(std::int64_t bytes) {
        moved_ += bytes;
        const Clock::time_point now = Clock::now();
        // Inside a window nothing is judged; the bytes are just added up. In the 300-byte example,
        // 299 bytes by the first call after 30 seconds end the transfer, while 300 open a new
        // window with the count back at zero.
        if (now - start_ < limit_) return true;
        if (moved_ < least_) return false;
        start_ = now;
        moved_ = 0;
        return true;
    }

private:
    using Clock = std::chrono::steady_clock;
    std::chrono::milliseconds limit_;
    std::int64_t least_;
    Clock::time_point start_;
    std::int64_t moved_ = 0;
};

} // namespace

// Picks the error of a failed transfer and decides whether the session survives. It survives in
// one case: data had not begun, the control socket reports no error, and the server gave an answer
// outside 1xx, such as 550 for a missing file. In the other cases the two sides may disagree about
// where the transfer stands, so the error is retryable and the session is dropped.
void TVorClientFtp::FailTransfer(const Reply& reply, bool began) {
    const AnsiString socketError = session_ ? session_->control.ErrorText() : AnsiString();
    // A transfer cut after its data (no final answer in time) is told by the control
    // connection's error; never an empty text.
    const AnsiString lost = Txt("Połączenie nie jest już aktywne");
    // A 1xx answer means the server had started the transfer, even if the caller had not yet moved
    // any data. The data connection's error comes first because it is closest to the cause, then
    // the control connection's, then the general text.
    if (began || (reply.code >= 100 && reply.code < 200)) {
        SetError(!dataError_.empty() ? dataError_ : !socketError.empty() ? socketError : lost, true);
    } else if (!socketError.empty()) {
        SetError(socketError, true);
    } else if (reply.code != 0) {
        SetError(reply.line, false);
        return;
    } else {
        SetError(lost, true);
    }
    DropSession();
}

// Decides in a fixed order: a certificate that passes verification is accepted without a look at
// the pin, then one whose fingerprint equals the pin, and after that the user is asked. Without a
// certificate, or without a question hook, the answer is no. LogIn calls this right after each TLS
// handshake, before any account data is sent.
bool TVorClientFtp::CheckCertificate(SSL* ssl) {
    const PeerCertificate cert = InspectPeerCertificate(ssl);
    if (cert.Present && cert.VerifyError.empty()) return true;
    const AnsiString pinned = Trim(PinnedCertificate);
    if (cert.Present && !pinned.empty() && EqualsNoCase(pinned, cert.Fingerprint)) return true;
    bool accepted = false;
    if (cert.Present && OnCertificateQuestion) {
        // A pin that no longer matches makes the question a warning about the change.
        CertificateQuestion q{Host, Port, cert.Fingerprint, cert.Subject, cert.Issuer, cert.VerifyError, pinned};
        Log(pinned.empty() ? "< TLS CERTIFICATE confirmation required" : "< TLS CERTIFICATE changed");
        // The question runs through the owner's Synchronize, and its lambda writes to a local
        // variable by reference. The call therefore has to finish before the next line reads the
        // answer.
        owner_.Synchronize([&] { accepted = OnCertificateQuestion(q); });
        Log(accepted ? "< TLS CERTIFICATE accepted" : "< TLS CERTIFICATE rejected");
    }
    if (accepted) {
        // Stored here as well as handed to the callback, so a reconnect of this same object finds
        // the pin and does not ask again.
        PinnedCertificate = cert.Fingerprint;
        if (OnCertificatePinned) OnCertificatePinned(cert.Fingerprint);
        return true;
    }
    // Kept apart from the socket errors so that Connect can show this reason first.
    certError_ = "SSL: " + cert.VerifyError + " (SHA-256 " + cert.Fingerprint + ")";
    return false;
}

// Logs in directly or through a proxy. An empty user name means anonymous, with the fixed password
// instead of the user's own. The proxy modes differ in how the real server is named: inside the
// user name, or by a SITE or OPEN command between two log-ins.
bool TVorClientFtp::SendAccount() {
    const bool anonymous = Username.empty() || EqualsNoCase(Username, "ANONYMOUS");
    const std::string user = anonymous ? std::string("anonymous") : Wire(Username);
    const std::string password = anonymous ? std::string(kAnonymousPassword) : Wire(Password);
    const auto logIn = [this](const std::string& name, const std::string& secret) {
        Reply r = Command("USER " + name);
        // A server may accept USER alone with 230; the password is sent only when it is asked for.
        if (r.code == 331 || r.code == 332) r = Command("PASS " + secret);
        return r.code >= 200 && r.code < 300;
    };
    const FtpProxy& proxy = Behaviour.Proxy;
    if (!proxy.Active()) return logIn(user, password);
    // The standard port is left out: port 21 gives just the host, port 2121 gives the host
    // followed by ":2121".
    const std::string target = Wire(Host) + (Port == 21 ? std::string() : ":" + std::to_string(Port));
    const auto proxyLogIn = [&] { return logIn(Wire(proxy.Username), Wire(proxy.Password)); };
    switch (proxy.Mode) {
    // One log-in for both sides: the user name carries the target, as in "anna@host:2121", and the
    // proxy's own account is not used.
    case 5:
        return logIn(user + "@" + target, password);
    // As in mode 5, but the proxy wants its own account first; if that fails, the user's password
    // is not sent.
    case 2:
        return proxyLogIn() && logIn(user + "@" + target, password);
    case 1: {
        if (!proxyLogIn()) return false;
        const Reply r = Command("SITE " + target);
        return r.code >= 200 && r.code < 300 && logIn(user, password);
    }
    // Here the proxy's account is optional: an empty name goes straight to OPEN.
    case 4: {
        if (!proxy.Username.empty() && !proxyLogIn()) return false;
        const Reply r = Command("OPEN " + target);
        return r.code >= 200 && r.code < 300 && logIn(user, password);
    }
    default:
        // No command failed here, so the text is put where Connect looks for the last answer of
        // the server.
        lastReplyLine_ = Txt("Nieznany sposób logowania przez serwer pośredniczący FTP");
        return false;
    }
}

// Takes the new connection from the socket to a session ready for commands. The order matters: TLS
// first, then the account, then data protection, transfer type and features. It returns false
// without setting an error or dropping the session; Connect does both, once it has read the
// reason.
bool TVorClientFtp::LogIn(Session& s) {
    const bool implicitTls = SecurityMode & kFtpImplicitTls;
    const bool explicitTls = SecurityMode & kFtpExplicitTls;
    const bool protect = (SecurityMode & kFtpProtectData) && (implicitTls || explicitTls);
    // Through a proxy the control connection (and so every data connection) goes to it.
    const FtpProxy& proxy = Behaviour.Proxy;
    if (!s.control.Connect(proxy.Active() ? proxy.Host : Host, proxy.Active() ? proxy.Port : Port, InactivityTimeoutMs))
        return false;
    if (implicitTls || explicitTls) s.tls = std::make_unique<TlsContext>(ExtraCaFile);
    if (implicitTls) {
        if (!s.control.StartTls(s.tls->Get(), Host, nullptr) || !CheckCertificate(s.control.Ssl())) return false;
    }
    Reply r;
    // Passes over preliminary greetings such as "120 ready in 5 minutes" until the real one comes.
    // A lost connection gives code 0 and ends the loop as well.
    do {
        r = ReadReply();
    } while (r.code >= 100 && r.code < 200);
    if (r.code < 200 || r.code >= 300) return false;
    // With implicit TLS the connection is already encrypted here, so AUTH is skipped even if both
    // mode bits are set.
    if (explicitTls && !s.control.IsTls()) {
        r = Command("AUTH TLS");
        // A refusal ends the log-in before any account data is sent.
        if (r.code < 200 || r.code >= 300) return false;
        if (!s.control.StartTls(s.tls->Get(), Host, nullptr) || !CheckCertificate(s.control.Ssl())) return false;
    }
    if (!SendAccount()) return false;
    if (s.control.IsTls()) {
        r = Command("PBSZ 0");
        if (r.code == 0) return false;
        // Protected data was asked for: any refusal of it ends the log-in.
        if (protect && (r.code < 200 || r.code >= 300)) return false;
        if (protect) {
            r = Command("PROT P");
            if (r.code < 200 || r.code >= 300) return false;  // never falls back to clear data
            s.protectData = true;
        } else {
            // Clear data is what the settings ask for in this case, so a refusal changes nothing
            // and only a lost connection counts.
            r = Command("PROT C");
            if (r.code == 0) return false;
        }
    }
    r = Command("TYPE I");
    if (r.code == 0) return false;
    // A server that offers MLST lists folders with MLSD: exact times in UTC, full years.
    r = Command("FEAT");
    if (r.code == 0) return false;
    s.hasMlst = r.code == 211 && lastFeatures_.count("MLST");
    // Tried at each log-in until the server is known to support it. Both offsets must be answered
    // with 350, so a server that takes 0 but refuses 1 does not count as able to resume.
    if (!Options.CanResumeTransfers) {
        const Reply r0 = Command("REST 0");
        const Reply r1 = r0.code == 0 ? Reply{} : Command("REST 1");
        if (r0.code == 0 || r1.code == 0) return false;
        const bool can = r0.code == 350 && r1.code == 350;
        // The trial left a restart position of 1 on the server, which would make the next transfer
        // skip its first byte. Sending 0 takes it back.
        if (can && Command("REST 0").code == 0) return false;
        SetOptions([can](FtpServerOptions& o) { o.CanResumeTransfers = can; });
    }
    return true;
}

// Opens the connection and logs in, and turns any failure into one retryable error with the
// session dropped. Calling it with a session still open closes that session and fails; the call
// after that starts afresh.
bool TVorClientFtp::Connect() {
    if (session_) {
        DropSession();
        SetError(Txt("Błąd ustanawiania Połączenia. Spróbuj ponownie!"), false);
        return false;
    }
    Status(Txt("Łączenie z serwerem..."));
    certError_.clear();
    auto s = std::make_unique<Session>();
    s->host = Host;
    Session* raw = s.get();
    {
        std::lock_guard<std::mutex> lock(sessionMutex_);
        // Published before the log-in starts, as Command and ReadReply work through session_ and
        // Abort must be able to cut a connection that hangs during log-in.
        session_ = std::move(s);
    }
    // Otherwise a failure before the first answer could be explained with a line from an earlier
    // session.
    lastReplyLine_.clear();
    const bool ok = LogIn(*raw);
    if (!ok) {
        // The most specific reason wins: the rejected certificate, then the TLS error, then the
        // socket error. The server's last line is used when the connection itself was sound, for
        // instance with a wrong password.
        AnsiString text;
        if (!certError_.empty()) text = certError_;
        else if (!raw->control.TlsErrorText().empty()) text = "SSL: " + raw->control.TlsErrorText();
        else if (!raw->control.ErrorText().empty()) text = raw->control.ErrorText();
        else text = lastReplyLine_;
        SetError(text, true);
        DropSession();
    }
    Status({});
    return ok;
}

bool TVorClientFtp::EnsureConnected() {
    if (session_) return true;
    Connect();
    if (session_) return true;
    SetError(Txt("Połączenie nie jest już aktywne"), false);
    Log(Disconnected());
    return false;
}

void TVorClientFtp::Disconnect() {
    if (session_) DropSession();
}

bool TVorClientFtp::IsConnected() {
    if (!session_) return false;
    // Between commands the server owes no answer, so waiting input is taken as the end of the
    // connection, for example a time-out notice. Reading it as the answer to the next command
    // would put every later answer one step behind.
    if (session_->control.HasPendingInput()) {
        DropSession();
        return false;
    }
    return true;
}

// True once per loss: IsConnected drops the dead session, so a second call finds none and returns
// false.
bool TVorClientFtp::CheckConnectionLost() { return session_ && !IsConnected(); }

// Meant to be called while another thread is blocked in a transfer. It shuts the sockets but does
// not free them; the blocked call then fails, and the working thread drops the session through its
// normal error path.
void TVorClientFtp::Abort() {
    std::lock_guard<std::mutex> lock(sessionMutex_);
    if (!session_) return;
    // A stopped upload must not end as a short file the server takes for complete.
    if (session_->data) session_->data->ResetAndShutdown();
    session_->control.Shutdown();
}

// Prepares the data connection before the transfer command is sent. Passive mode connects at once
// and leaves listenFd at -1; active mode returns a listening socket that RunTransferCommand or
// FinishDataOpen must close. On failure listenFd is -1 and the reason is in lastTransferReply_ or
// dataError_.
bool TVorClientFtp::OpenData(std::unique_ptr<FtpSocket>& data, int& listenFd) {
    data = std::make_unique<FtpSocket>();
    listenFd = -1;
    if (Options.PassiveMode) {
        const Reply r = Command("PASV");
        if (r.code != 227) {
            lastTransferReply_ = r;
            return false;
        }
        const size_t open = r.line.find('(');
        int h[4], p[2];
        if (open == std::string::npos ||
            std::sscanf(r.line.c_str() + open + 1, "%d,%d,%d,%d,%d,%d", &h[0], &h[1], &h[2], &h[3], &p[0], &p[1]) != 6) {
            lastTransferReply_ = r;
            return false;
        }
        // The address in the answer is ignored: data goes to the host of the control
        // connection (no third-party targets, and it works behind NAT).
        if (!data->Connect(session_->control.PeerAddress(), p[0] * 256 + p[1], InactivityTimeoutMs)) {
            dataError_ = data->ErrorText();
            lastTransferReply_ = Reply{};
            return false;
        }
    } else {
        listenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        // Listens on the address the control connection already uses, since that is the one to
        // name to the server. The port is left at 0, so the system picks a free one and
        // getsockname reads it back for the PORT command.
        inet_pton(AF_INET, session_->control.LocalAddress().c_str(), &addr.sin_addr);
        socklen_t len = sizeof addr;
        if (listenFd < 0 || ::bind(listenFd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
            ::listen(listenFd, 1) != 0 || getsockname(listenFd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
            if (listenFd >= 0) ::close(listenFd);
            listenFd = -1;
            dataError_ = "PORT";
            return false;
        }
        const unsigned char* a = reinterpret_cast<const unsigned char*>(&addr.sin_addr);
        const int port = ntohs(addr.sin_port);
        char cmd[64];
        // The reverse of the passive answer: port 5001 is sent as 19,137.
        std::snprintf(cmd, sizeof cmd, "PORT %d,%d,%d,%d,%d,%d", a[0], a[1], a[2], a[3], port / 256, port % 256);
        const Reply r = Command(cmd);
        if (r.code < 200 || r.code >= 300) {
            ::close(listenFd);
            listenFd = -1;
            lastTransferReply_ = r;
            return false;
        }
    }
    std::lock_guard<std::mutex> lock(sessionMutex_);
    // From here on Abort can reach the socket. The pointer stays set until CloseData, so each
    // caller has to run CloseData on failure too.
    session_->data = data.get();
    return true;
}

// Second half of opening, run once the server has answered the transfer command with 1xx. In
// active mode it waits for the server's connection, and with protected data it then does the TLS
// handshake. The listening socket is closed whether or not a connection came.
bool TVorClientFtp::FinishDataOpen(std::unique_ptr<FtpSocket>& data, int listenFd) {
    if (listenFd >= 0) {
        timeval tv{InactivityTimeoutMs / 1000, (InactivityTimeoutMs % 1000) * 1000};
        // A receive time-out also limits accept; without it a server that never connects would
        // block this thread for good.
        setsockopt(listenFd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
        const int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        ::close(listenFd);
        if (fd < 0) {
            dataError_ = "accept";
            return false;
        }
        data->Adopt(fd, InactivityTimeoutMs);
    }
    if (session_->protectData) {
        // The data connection resumes the control connection's TLS session.
        SSL_SESSION* reuse = SSL_get1_session(session_->control.Ssl());
        const bool ok = data->StartTls(session_->tls->Get(), Host, reuse);
        // SSL_get1_session took a reference of its own, which has to be given back whether or not
        // the handshake worked.
        if (reuse) SSL_SESSION_free(reuse);
        if (!ok) {
            dataError_ = "SSL: " + data->TlsErrorText();
            return false;
        }
        // The same peer as the control connection.
        if (InspectPeerCertificate(data->Ssl()).Fingerprint != InspectPeerCertificate(session_->control.Ssl()).Fingerprint) {
            dataError_ = "SSL: data connection certificate differs";
            return false;
        }
    }
    return true;
}

// Runs the opening steps in the order FTP needs: data channel ready, command sent, 1xx received,
// channel completed. True means that data can flow and the final answer is still unread; the
// caller has to read it after closing the data connection. On false, reply holds the refusal, or
// code 0 when the connection rather than the server failed.
bool TVorClientFtp::RunTransferCommand(const std::string& command, std::unique_ptr<FtpSocket>& data, Reply& reply) {
    int listenFd = -1;
    dataError_.clear();
    lastTransferReply_ = Reply{};
    if (!OpenData(data, listenFd)) {
        reply = lastTransferReply_;
        return false;
    }
    reply = Command(command);
    if (reply.code < 100 || reply.code >= 200) {
        if (listenFd >= 0) ::close(listenFd);
        return false;
    }
    if (!FinishDataOpen(data, listenFd)) {
        reply = Reply{};
        return false;
    }
    return true;
}

// Clears the shared pointer under the lock before the socket is destroyed, so Abort cannot touch a
// freed one. It may be called twice, and also after the session is gone.
void TVorClientFtp::CloseData(std::unique_ptr<FtpSocket>& data) {
    {
        std::lock_guard<std::mutex> lock(sessionMutex_);
        if (session_) session_->data = nullptr;
    }
    data.reset();
}

// Fetches the listing as raw bytes. A false result with code 0 or a set dataError_ means trouble
// with the connection, any other code a refusal by the server; ListFolder sorts its errors by
// this.
bool TVorClientFtp::ListRaw(const std::string& folder, std::string& text, Reply& reply) {
    if (!Command(Options.UseBinModeForList ? "TYPE I" : "TYPE A").code) return false;
    std::unique_ptr<FtpSocket> data;
    // The plain listing command gives way to MLSD where the server has it; a command of the
    // user's own choice (such as "LIST -aL") is sent as it is.
    const bool plainList = Options.ListCommand.empty() || EqualsNoCase(Trim(Options.ListCommand), "LIST");
    const std::string listCommand =
        plainList ? std::string(session_->hasMlst ? "MLSD" : "LIST") : Wire(Options.ListCommand);
    const bool opened = RunTransferCommand(listCommand + " " + folder, data, reply);
    if (!opened) {
        CloseData(data);
        return false;
    }
    char buffer[16384];
    long n;
    LowSpeedGuard guard(InactivityTimeoutMs, LowSpeedLimit);
    bool slow = false;
    while ((n = data->ReadSome(buffer, sizeof buffer)) > 0) {
        text.append(buffer, static_cast<size_t>(n));
        if ((slow = !guard.Moved(n))) break;
    }
    if (slow) dataError_ = foundation::SocketErrorText(10060);
    else if (n < 0) dataError_ = data->ErrorText();
    if (slow || n < 0) {
        CloseData(data);
        return false;
    }
    // The data connection is closed first, and then the final answer is read. Leaving that answer
    // unread would hand it to the next command.
    CloseData(data);
    reply = ReadReply();
    return n == 0 && reply.code >= 200 && reply.code < 300;
}

std::unique_ptr<TVorListItems> TVorClientFtp::ListFolder(const AnsiString& folderIn) {
    if (!EnsureConnected()) return nullptr;
    AnsiString folder = folderIn;
    foundation::NormalizeRemoteFolder(folder);
    if (folder.empty()) folder = "/";
    Status(FormatOne(Txt("Pobieranie katalogu (%s)..."), folder));
    progress_.Reset(-1, 0);
    std::string text;
    Reply reply;
    const bool ok = ListRaw(Wire(folder), text, reply);
    Status({});
    if (!ok) {
        // A broken connection goes to FailTransfer, which may drop the session. A plain refusal,
        // such as a folder that is missing or not readable, keeps the session and is passed to the
        // cache as a failed listing for this folder.
        if (reply.code == 0 || !dataError_.empty() || (session_ && !session_->control.ErrorText().empty())) {
            FailTransfer(reply, !dataError_.empty());
        } else {
            Raise([&](TVorCacheChange& c) { c.ListingFailed(kServerFtp, Host, folder, Username, Port); });
            SetError(reply.line, false);
        }
        return nullptr;
    }
    const AnsiString listing = WireToName(text);
    Log("< ---------------");
    Log(listing);
    Log("< ---------------");
    auto list = std::make_unique<TVorListItems>();
    list->LoadFromFtpListing(listing);
    LogLeftOutNames(*list);
    Raise([&](TVorCacheChange& c) { c.ListingReceived(kServerFtp, Host, *list, folder, Username, Port); });
    return list;
}

bool TVorClientFtp::SendCommand(const AnsiString& command) {
    if (!EnsureConnected()) return false;
    const bool secret = StartsWithNoCase(command, "PASS ") || StartsWithNoCase(command, "ACCT ");
    Status(FormatOne(Txt("Wykonywanie komendy użytkownika \"%s\"..."), secret ? command.substr(0, 5) + "****" : command));
    const Reply r = Command(Wire(command));
    Status({});
    // The user sees the answer in the log, so even a 500 counts as done. Failure means a line
    // without a code or a lost connection.
    if (r.code > 0) return true;
    if (r.code < 0) {
        SetError(r.line, false);
        return false;
    }
    FailCommand(r);
    return false;
}

// Goes into the parent folder first and creates the new one by its bare name. The server's current
// folder stays changed afterwards, which matters for any later command with a relative path.
bool TVorClientFtp::MakeFolder(const AnsiString& path, const AnsiString&) {
    if (!EnsureConnected()) return false;
    Status(Txt("Tworzenie folderu..."));
    AnsiString folder, name;
    SplitRemotePath(path, folder, name);
    Reply r;
    if (!folder.empty()) {
        r = Command("CWD " + Wire(folder));
        if (r.code < 200 || r.code >= 300) {
            FailCommand(r);
            Status({});
            return false;
        }
    }
    r = Command("MKD " + Wire(name));
    Status({});
    if (r.code < 200 || r.code >= 300) {
        FailCommand(r);
        return false;
    }
    Raise([&](TVorCacheChange& c) { c.ItemWritten(kServerFtp, Host, false, -1, true, path, Username, Port); });
    return true;
}

bool TVorClientFtp::IsDocument(const AnsiString& path) const {
    const size_t slash = path.rfind('/');
    const size_t dot = path.rfind('.');
    // A dot before the last slash belongs to a folder name: "/v1.2/readme" has no extension, while
    // "/v1.2/Index.PHP" gives "php", which is then looked up in the lowercase list.
    if (dot == AnsiString::npos || (slash != AnsiString::npos && dot < slash)) return false;
    const std::string ext = LowerAscii(path.substr(dot + 1));
    for (const std::string& e : Behaviour.DocumentExtensions)
        if (e == ext) return true;
    return false;
}

void TVorClientFtp::DeleteCompanion(const AnsiString& path, bool raiseEvent, Reply& last) {
    last = Command("DELE " + Wire(path));
    // Raised on a refusal as well: a companion the server will not delete is usually one that is
    // not there. Only a lost connection leaves the cache untouched.
    if (raiseEvent && last.code != 0)
        Raise([&](TVorCacheChange& c) { c.ItemDeleted(kServerFtp, Host, quiet_, path, Username, Port); });
}

bool TVorClientFtp::DeleteFile(const AnsiString& path, const AnsiString&) {
    if (!EnsureConnected()) return false;
    if (!quiet_) Status(FormatOne(Txt("Usuwanie pliku %s"), path));
    Reply r = Command("DELE " + Wire(path));
    if (r.code < 200 || r.code >= 300) {
        FailCommand(r);
        if (!quiet_) Status({});
        return false;
    }
    Raise([&](TVorCacheChange& c) { c.ItemDeleted(kServerFtp, Host, quiet_, path, Username, Port); });
    bool companions = false;
    // The lock file itself is deleted through this method by Unlock; the test keeps it from being
    // given companions of its own.
    if (!EndsWithNoCase(path, ".LCK") && IsDocument(path)) {
        if (Behaviour.KeepAddFilesOnServer) {
            DeleteCompanion(path + ".add", true, r);
            companions = true;
        }
        if (!Behaviour.DoNotCheckForLock) {
            DeleteCompanion(path + ".lck", false, r);
            companions = true;
        }
        if (Behaviour.CreateBackupOnFtpSave && Behaviour.RemoveBaksWhenRemovingFtpFiles) {
            AnsiString folder, name;
            SplitRemotePath(path, folder, name);
            // The backup lies beside the document with a prefix: "/www/a.php" has
            // "/www/bak.a.php", and "/a.php" has "/bak.a.php" without a doubled slash. A path
            // without a folder gives just the prefixed name.
            const AnsiString backup = (folder == "/" ? AnsiString("/") : folder.empty() ? AnsiString() : folder + "/") +
                                      "bak." + name;
            DeleteCompanion(backup, true, r);
            companions = true;
        }
    }
    if (!quiet_) Status({});
    // The document is already gone and the cache has been told. A refused companion is therefore
    // no error, but code 0 from the last one means the connection was lost and has to be reported.
    if (companions && r.code == 0) {
        FailCommand(r);
        return false;
    }
    return true;
}

// Empties a folder and then removes it: files and links first, then the subfolders by recursion,
// then the folder itself. The first failure stops everything, and what was deleted up to then
// stays deleted.
bool TVorClientFtp::RemoveFolderTree(const AnsiString& path) {
    std::unique_ptr<TVorListItems> list = ListFolder(path);
    if (!list) return false;
    AnsiString base = path;
    if (base.empty() || base.back() != '/') base += '/';
    // Going from the end keeps the indices still to be visited valid while the current item is
    // taken out.
    for (int i = list->Count() - 1; i >= 0; --i) {
        const TVorListItem* item = list->GetItem(i);
        // A link is deleted as a single entry even when it points to a folder. Following it would
        // empty a folder that may lie outside this tree.
        if (item->IsLink() || !item->IsFolder()) {
            if (!DeleteFile(base + item->Name, {})) return false;
            list->Delete(i);
        }
    }
    while (list->Count() > 0) {
        const int last = list->Count() - 1;
        if (!RemoveFolderTree(base + list->GetItem(last)->Name)) return false;
        list->Delete(last);
    }
    return RemoveFolder(path, true, {});
}

bool TVorClientFtp::RemoveFolder(const AnsiString& pathIn, bool emptyOnly, const AnsiString&) {
    if (!EnsureConnected()) return false;
    // The recursion ends here: RemoveFolderTree calls back with emptyOnly set, and that must lead
    // to a plain RMD whatever the setting says.
    if (!Behaviour.RemoveFoldersWithContents || emptyOnly) {
        if (!quiet_) Status(Txt("Usuwanie katalogu..."));
        AnsiString path = pathIn;
        if (path.size() > 1 && path.back() == '/') path.pop_back();
        const Reply r = Command("RMD " + Wire(path));
        if (!quiet_) Status({});
        if (r.code < 200 || r.code >= 300) {
            FailCommand(r);
            return false;
        }
        Raise([&](TVorCacheChange& c) { c.ItemDeleted(kServerFtp, Host, quiet_, path, Username, Port); });
        return true;
    }
    Status(Txt("Usuwanie plików..."));
    // Silences the status text of the single deletions below. It has to be reset on every way out,
    // hence the catch-all; left set, it would mute later transfers and make downloads skip their
    // size check.
    quiet_ = true;
    bool ok = false;
    try {
        ok = RemoveFolderTree(pathIn);
    } catch (...) {
        ok = false;
    }
    quiet_ = false;
    Status({});
    return ok;
}

bool TVorClientFtp::Rename(const AnsiString& oldPath, const AnsiString& newPath, const AnsiString&,
                           bool skipLockFile) {
    if (!EnsureConnected()) return false;
    Status(Txt("Zmiana nazwy pliku..."));
    AnsiString oldFolder, oldName, newFolder, newName;
    SplitRemotePath(oldPath, oldFolder, oldName);
    SplitRemotePath(newPath, newFolder, newName);
    AnsiString from = oldPath, to = newPath;
    Reply r;
    // Within one folder the client moves there and renames by bare name; between folders both full
    // paths are sent. The companions below are built from the same from and to, so they follow
    // either way.
    if (oldFolder == newFolder && !oldFolder.empty()) {
        r = Command("CWD " + Wire(oldFolder));
        if (r.code < 200 || r.code >= 300) {
            FailCommand(r);
            Status({});
            return false;
        }
        from = oldName;
        to = newName;
    }
    // RNTO is sent only after the server has accepted RNFR with a 3xx code. Otherwise the answer
    // to RNFR is returned and shows why the rename failed.
    auto renameOnce = [&](const AnsiString& a, const AnsiString& b) {
        Reply x = Command("RNFR " + Wire(a));
        if (x.code >= 300 && x.code < 400) x = Command("RNTO " + Wire(b));
        return x;
    };
    r = renameOnce(from, to);
    if (r.code < 200 || r.code >= 300) {
        FailCommand(r);
        Status({});
        return false;
    }
    if (!Behaviour.DoNotCheckForLock) {
        if (!skipLockFile) r = renameOnce(from + ".lck", to + ".lck");
        r = renameOnce(from + ".add", to + ".add");
    }
    Raise([&](TVorCacheChange& c) { c.ItemRenamed(kServerFtp, Host, newPath, oldPath, Username, Port); });
    Status({});
    // The file already has its new name and the cache knows it. Refused companions are passed
    // over, since there may be none; only a lost connection turns the result into a failure.
    if (r.code == 0) {
        FailCommand(r);
        return false;
    }
    return true;
}

bool TVorClientFtp::ChangeMode(const AnsiString& path, const AnsiString& digits) {
    if (!EnsureConnected()) return false;
    Status(Txt("Zmiana praw dostępu..."));
    const Reply r = Command("SITE CHMOD " + Wire(digits) + " " + Wire(path));
    Status({});
    if (r.code < 200 || r.code >= 300) {
        FailCommand(r);
        return false;
    }
    Raise([&](TVorCacheChange& c) { c.ModeChanged(kServerFtp, Host, digits, path, Username, Port); });
    return true;
}

// The return value says whether the question could be answered, exists holds the answer. 213 means
// yes, any other answer means no, and only a lost connection returns false.
bool TVorClientFtp::FileExists(const AnsiString& path, bool& exists) {
    exists = false;
    if (!EnsureConnected()) return false;
    const Reply r = Command("SIZE " + Wire(path));
    if (r.code == 213) {
        exists = true;
        return true;
    }
    if (r.code != 0) {
        ClearError();
        return true;
    }
    FailCommand(r);
    return false;
}

bool TVorClientFtp::FolderExists(const AnsiString& path, bool& exists) {
    exists = false;
    if (!EnsureConnected()) return false;
    // Tests by entering the folder, so on success the server's current folder has changed.
    const Reply r = Command("CWD " + Wire(path));
    if (r.code >= 200 && r.code < 300) {
        exists = true;
        return true;
    }
    if (r.code != 0) {
        ClearError();
        return true;
    }
    FailCommand(r);
    return false;
}

bool TVorClientFtp::GetCurrentFolder(AnsiString& folder) {
    if (!EnsureConnected()) return false;
    Status(Txt("Sprawdzanie bieżącego katalogu..."));
    const Reply r = Command("PWD");
    Status({});
    if (r.code != 257) {
        FailCommand(r);
        return false;
    }
    const size_t a = r.line.find('"');
    const size_t b = a == std::string::npos ? a : r.line.find('"', a + 1);
    folder = (a != std::string::npos && b != std::string::npos) ? r.line.substr(a + 1, b - a - 1) : AnsiString("/");
    return true;
}

bool TVorClientFtp::GetRemoteFileSize(const AnsiString& path, std::int64_t& size) {
    size = -1;
    if (!EnsureConnected()) return false;
    Reply r = Command("SIZE " + Wire(path));
    if (r.code != 213 && r.code != 0 && !Options.UseBinModeForList) {
        // Some servers give sizes only in binary type.
        SetOptions([](FtpServerOptions& o) { o.UseBinModeForList = true; });
        if (Command("TYPE I").code != 0) r = Command("SIZE " + Wire(path));
    }
    if (r.code == 213) size = SizeOfReply(r.line);
    if (size >= 0) return true;
    if (r.code != 0) {
        SetError(foundation::AddWrapPointToPath(r.line), false);
        return false;
    }
    FailCommand(r);
    return false;
}

// Never opens a connection by itself. Any answer proves the line alive, even the refusal expected
// for deleting a file that does not exist. Kind 3 lists the root and fails only on a retryable
// error, so a refused listing still counts as alive. For other kinds nothing is sent and the
// result is true.
bool TVorClientFtp::SendKeepAlive(int kind) {
    if (!session_) {
        SetError(Txt("Połączenie nie jest już aktywne"), true);
        Log(Disconnected());
        return false;
    }
    const char* command = kind == 0 ? "NOOP" : kind == 1 ? "TYPE I" : kind == 2 ? "DELE /nonexistingfile.dat" : nullptr;
    if (command) {
        const Reply r = Command(command);
        if (r.code != 0) return true;
        FailCommand(r);
        return false;
    }
    if (kind == 3) return ListFolder("/") != nullptr || !IsRetryableError();
    return true;
}

bool TVorClientFtp::ReadLock(const AnsiString& path, std::unique_ptr<TVorLock>& lock) {
    lock.reset();
    if (Behaviour.DoNotCheckForLock) return true;
    const AnsiString temp = foundation::MakeTempFileName();
    // A quiet download skips the SIZE request and the status texts, so a missing lock file shows
    // up as a refusal of RETR, which leaves the session usable.
    quiet_ = true;
    const bool downloaded = DownloadFile(path + ".lck", temp, false);
    quiet_ = false;
    bool ok = true;
    if (downloaded) {
        if (foundation::FileExistsSafe(temp)) {
            auto l = std::make_unique<TFtpLock>();
            try {
                l->LoadFromFile(temp);
                lock = std::move(l);
            } catch (const foundation::Error& e) {
                SetError(e.what(), false);
                ok = false;
            }
        } else {
            SetError(Txt("Pobrany plik niezauważenie zniknął"), IsRetryableError());
            ok = false;
        }
    }
    foundation::DeleteFileIfExists(temp);
    return ok;
}

bool TVorClientFtp::Lock(const AnsiString& path, const TVorLock& lock) {
    // Other kinds of lock cannot be written as a .lck file and are turned down before anything is
    // sent.
    const auto* ftpLock = dynamic_cast<const TFtpLock*>(&lock);
    if (!ftpLock) return false;
    const AnsiString temp = foundation::MakeTempFileName();
    bool ok = false;
    try {
        ftpLock->SaveToFile(temp);
        quiet_ = true;
        ok = UploadFile(path + ".lck", temp, {}, false);
        quiet_ = false;
    } catch (const foundation::Error& e) {
        SetError(e.what(), false);
    }
    foundation::DeleteFileIfExists(temp);
    if (ok) Raise([&](TVorCacheChange& c) { c.ItemLocked(kServerFtp, Host, false, path, Username, Port); });
    return ok;
}

bool TVorClientFtp::Unlock(const AnsiString& path, const AnsiString&) {
    quiet_ = true;
    const bool ok = DeleteFile(path + ".lck", {});
    quiet_ = false;
    if (ok) Raise([&](TVorCacheChange& c) { c.ItemUnlocked(kServerFtp, Host, path, Username, Port); });
    return ok;
}

// Downloads into a local file, appending when a resume is possible. The steps sit in a lambda, so
// that each early return reaches the same clean-up below, which closes the data connection and
// sorts the error into a local one or one of the transfer.
bool TVorClientFtp::DownloadFile(const AnsiString& remotePath, const AnsiString& localPath, bool resume) {
    if (!EnsureConnected()) return false;
    std::int64_t offset = 0;
    if (!quiet_) {
        Status(Txt("Otwieranie pliku..."));
        std::int64_t total = -1;
        if (!GetRemoteFileSize(remotePath, total)) {
            Status({});
            return false;
        }
        offset = resume ? std::max<std::int64_t>(LocalFileSize(localPath), 0) : 0;
        progress_.Reset(total, offset);
    } else {
        progress_.Reset(-1, 0);
    }
    // Three things must hold: a resume was asked for, the server supports it, and a local file is
    // there to continue. With 5000 bytes on disk the server gets REST 5000 and the new data is
    // appended behind them.
    const bool append = resume && Options.CanResumeTransfers && LocalFileSize(localPath) >= 0;
    if (!append) offset = 0;
    bool ok = false;
    bool began = false;
    Reply reply;
    std::unique_ptr<FtpSocket> data;
    [&] {
        reply = Command("TYPE I");
        if (reply.code == 0) return;
        if (append) {
            reply = Command("REST " + std::to_string(offset));
            if (reply.code < 300 || reply.code >= 400) return;
        }
        if (!RunTransferCommand("RETR " + Wire(remotePath), data, reply)) return;
        // Opened only after the server has agreed to send, so a refused RETR does not empty an
        // existing local file.
        const int fd = OpenDownloadTarget(localPath, O_WRONLY | O_CREAT | (append ? O_APPEND : O_TRUNC));
        if (fd < 0) {
            localErrno_ = errno;
            localError_ = Txt("Błąd przy próbie zapisania pliku na dysk");
            return;
        }
        began = true;
        std::vector<char> buffer(1 << 16);
        long n;
        int writeError = 0;
        LowSpeedGuard guard(InactivityTimeoutMs, LowSpeedLimit);
        bool slow = false;
        while ((n = data->ReadSome(buffer.data(), buffer.size())) > 0) {
            if ((writeError = WriteAllLocal(fd, buffer.data(), static_cast<size_t>(n))) != 0) break;
            progress_.Add(n, OnProgress);
            if ((slow = !guard.Moved(n))) break;
        }
        if (slow) {
            ::close(fd);
            dataError_ = foundation::SocketErrorText(10060);
            return;
        }
        // Some disk errors show up only at close. The result counts only if nothing failed before,
        // so that an earlier and more exact error is not replaced.
        if (::close(fd) != 0 && writeError == 0 && n == 0) writeError = errno;
        if (writeError) {
            localErrno_ = writeError;
            localError_ = Txt("Błąd przy próbie zapisania pliku na dysk");
            return;
        }
        if (n < 0) {
            dataError_ = data->ErrorText();
            return;
        }
        CloseData(data);
        reply = ReadReply();
        // With the final answer read, the transfer counts as settled. A refusal at this point is
        // shown with the server's own line, not as a cut connection.
        began = false;
        ok = reply.code >= 200 && reply.code < 300;
    }();
    CloseData(data);
    if (!ok) {
        if (!localError_.empty()) {
            SetLocalError(localError_, localErrno_, localPath);
            // Cleared so that a later transfer does not report this old error.
            localError_.clear();
            DropSession();  // the server still sends: the session is unusable
        } else {
            FailTransfer(reply, began);
        }
    }
    if (!quiet_) {
        Status({});
        Progress({}, 0);
    }
    progress_.Reset(-1, 0);
    return ok;
}

// Uploads a local file, continuing a partial remote one when resume is asked for and supported.
// After success, and also after a transfer that broke off midway, the cache is told the size the
// remote file should now have.
bool TVorClientFtp::UploadFile(const AnsiString& remotePath, const AnsiString& localPath, const AnsiString&,
                               bool resume) {
    if (!EnsureConnected()) return false;
    const std::int64_t localSize = LocalFileSize(localPath);
    std::int64_t offset = 0;
    if (!quiet_) {
        const size_t slash = remotePath.rfind('/');
        Status(Txt("Wysyłanie pliku...") + " " + (slash == AnsiString::npos ? remotePath : remotePath.substr(slash + 1)));
    }
    if (resume && Options.CanResumeTransfers) {
        std::int64_t remoteSize = -1;
        const Reply r = Command("SIZE " + Wire(remotePath));
        if (r.code == 0) {
            FailCommand(r);
            Status({});
            return false;
        }
        if (r.code == 213) remoteSize = SizeOfReply(r.line);
        // The remote size is the point to continue from: with 5000 of 20000 bytes there, ALLO
        // announces 15000, REST sends 5000, and reading starts at byte 5000. An unknown size (-1)
        // becomes 0, a full upload.
        offset = std::max<std::int64_t>(remoteSize, 0);
    }
    progress_.Reset(quiet_ ? -1 : localSize, offset);
    if (localSize < 0) {
        SetLocalError(Txt("Lokalny plik nie istnieje"), 0, localPath);
        Status({});
        return false;
    }
    // A remote file longer than the local one cannot be its beginning, so the upload starts over.
    if (offset > localSize) offset = 0;
    bool ok = false;
    bool began = false;
    Reply reply;
    std::unique_ptr<FtpSocket> data;
    std::int64_t sent = 0;
    [&] {
        reply = Command("TYPE I");
        if (reply.code == 0) return;
        // The whole file is already there and nothing is sent. An empty local file is excluded,
        // because sizes 0 and 0 also match when the remote file does not exist yet, and STOR has
        // to create it.
        if (localSize > 0 && localSize == offset) {
            ok = true;
            return;
        }
        reply = Command("ALLO " + std::to_string(localSize - offset));
        // Many servers do not need ALLO and may refuse it; only a lost connection stops the
        // upload.
        if (reply.code == 0) return;
        if (Options.CanResumeTransfers) {
            // Sent for offset 0 too, which clears any restart position left on the server.
            reply = Command("REST " + std::to_string(offset));
            if (reply.code < 300 || reply.code >= 400) return;
        }
        if (!RunTransferCommand("STOR " + Wire(remotePath), data, reply)) return;
        const int fd = ::open(NativePath(localPath).c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0 || ::lseek(fd, offset, SEEK_SET) != offset) {
            localErrno_ = errno;
            if (fd >= 0) ::close(fd);
            localError_ = Txt("Błąd przy próbie otwarcia pliku");
            return;
        }
        began = true;
        std::vector<char> buffer(1 << 16);
        bool failed = false;
        LowSpeedGuard guard(InactivityTimeoutMs, LowSpeedLimit);
        while (true) {
            const ssize_t n = ::read(fd, buffer.data(), buffer.size());
            if (n <= 0) {
                failed = n < 0;
                if (failed) {
                    localErrno_ = errno;
                    localError_ = Txt("Błąd przy próbie odczytania pliku z dysku");
                }
                break;
            }
            if (!data->WriteAll(buffer.data(), static_cast<size_t>(n))) {
                dataError_ = data->ErrorText();
                failed = true;
                break;
            }
            sent += n;
            progress_.Add(n, OnProgress);
            if (!guard.Moved(n)) {
                dataError_ = foundation::SocketErrorText(10060);
                failed = true;
                break;
            }
        }
        ::close(fd);
        if (failed) return;
        // In FTP's stream mode the end of the data connection marks the end of the file. It must
        // be finished and closed before the final answer is awaited, or each side would wait for
        // the other.
        data->FinishWriting();
        CloseData(data);
        reply = ReadReply();
        began = false;
        ok = reply.code >= 200 && reply.code < 300;
    }();
    CloseData(data);
    if (ok) {
        Raise([&](TVorCacheChange& c) {
            c.ItemWritten(kServerFtp, Host, true, localSize, false, remotePath, Username, Port);
        });
    } else {
        if (!localError_.empty()) {
            SetLocalError(localError_, localErrno_, localPath);
            localError_.clear();
            DropSession();
        } else {
            // Code 0 is replaced by a 1xx code to steer FailTransfer into the branch that prefers
            // the data connection's error and drops the session.
            FailTransfer(reply.code == 0 ? Reply{100, {}} : reply, began);
        }
        // Once the server took the STOR its file is cut, even when no byte followed.
        if (began || sent > 0) {
            // What the server should hold after a break: 3000 bytes sent after an offset of 5000
            // give 8000.
            const std::int64_t present = sent + offset;
            Raise([&](TVorCacheChange& c) {
                c.ItemWritten(kServerFtp, Host, false, present, false, remotePath, Username, Port);
            });
        }
    }
    if (!quiet_) {
        Status({});
        Progress({}, 0);
    }
    progress_.Reset(-1, 0);
    return ok;
}

// Builds one of two texts. With a remembered fingerprint it is a warning that the certificate has
// changed, showing the old and new fingerprints for comparison; without one it asks about a server
// whose identity could not be confirmed.
AnsiString CertificateQuestionText(const CertificateQuestion& q) {
    const AnsiString where = q.Host + ":" + std::to_string(q.Port);
    const AnsiString details = q.ErrorText + "\r\n\r\n" + Txt("Podmiot: ") + q.Subject + "\r\n" + Txt("Wystawca: ") +
                               q.Issuer;
    if (!Trim(q.PinnedFingerprint).empty())
        return FormatOne(Txt("UWAGA: certyfikat serwera %s zmienił się od czasu, gdy go zaakceptowano!"), where) +
               "\r\n\r\n" + Txt("Zapamiętany odcisk SHA-256:") + "\r\n" + Trim(q.PinnedFingerprint) + "\r\n\r\n" +
               Txt("Obecny odcisk SHA-256:") + "\r\n" + q.Fingerprint + "\r\n\r\n" + details + "\r\n\r\n" +
               Txt("Czy mimo to chcesz się połączyć i zapamiętać nowy certyfikat?");
    return Txt("Nie można potwierdzić tożsamości serwera ") + where + "\r\n\r\n" + details + "\r\nSHA-256: " +
           q.Fingerprint + "\r\n\r\n" + Txt("Czy mimo to chcesz się połączyć?");
}

} // namespace remote
