// FTP sockets with optional TLS.
#include "remote/ftp_connection.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <openssl/err.h>
#include <openssl/x509v3.h>

#include "foundation/net_status.h"
#include "remote/remote_client.h"

namespace remote {

// Sets up the client context shared by TLS sockets. The peer certificate is judged later, from the
// result InspectPeerCertificate reads, so a completed handshake alone proves nothing about trust.
TlsContext::TlsContext(const std::string& extraCaFile) {
    ctx_ = SSL_CTX_new(TLS_client_method());
    SSL_CTX_set_min_proto_version(ctx_, TLS1_2_VERSION);
    // TLS 1.3 tickets are single use: a second data connection could not resume the
    // control session, which FTPS servers require. TLS 1.2 sessions resume any number of times.
    SSL_CTX_set_max_proto_version(ctx_, TLS1_2_VERSION);
    // The extra CA file adds to the system's trusted roots and does not replace them.
    SSL_CTX_set_default_verify_paths(ctx_);
    if (!extraCaFile.empty()) SSL_CTX_load_verify_locations(ctx_, extraCaFile.c_str(), nullptr);
    // The result is read after the handshake: an untrusted peer may still be pinned.
    SSL_CTX_set_verify(ctx_, SSL_VERIFY_NONE, nullptr);
    // OpenSSL does not pick a cached session for a client by itself, so StartTls still needs the
    // session to resume handed to it.
    SSL_CTX_set_session_cache_mode(ctx_, SSL_SESS_CACHE_CLIENT);
}

// Each SSL object holds its own reference to the context, so the memory goes away only after the
// last of them is freed.
TlsContext::~TlsContext() { SSL_CTX_free(ctx_); }

FtpSocket::~FtpSocket() { Close(); }

namespace {

// Socket errors in the numbering of SocketErrorText.
int WsaCode(int err) {
    switch (err) {
    case ECONNRESET: return 10054;
    case ETIMEDOUT:
    // An expired SO_RCVTIMEO or SO_SNDTIMEO surfaces as EAGAIN on a blocking socket, hence the
    // time-out code.
    case EAGAIN: return 10060;
    case ECONNREFUSED: return 10061;
    case ECONNABORTED:
    case EPIPE: return 10053;
    case EHOSTUNREACH: return 10065;
    case ENETUNREACH: return 10051;
    case ENOTCONN: return 10057;
    // Zero means there is no counterpart; SetErrno then falls back to the system's own text.
    default: return 0;
    }
}

void SetTimeouts(int fd, int timeoutMs) {
    // Splits milliseconds into seconds and microseconds: 60500 becomes 60 s and 500000 µs. Zero
    // would mean no time limit.
    timeval tv{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
    const int one = 1;
    // Short commands leave at once and do not wait for earlier data to be acknowledged.
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
}

} // namespace

void FtpSocket::SetErrno(int err) {
    errorCode_ = WsaCode(err);
    error_ = errorCode_ ? foundation::SocketErrorText(errorCode_) : foundation::AnsiString(std::strerror(err));
}

void FtpSocket::SetTlsError(int sslResult) {
    const int kind = ssl_ ? SSL_get_error(ssl_, sslResult) : SSL_ERROR_SSL;
    const unsigned long e = ERR_get_error();
    // Decides whether the socket or the TLS layer failed. A read that times out under TLS reports
    // a retry kind with an empty error queue, so errno (EAGAIN) supplies the reason and the code
    // becomes 10060. A zero errno is taken as a reset by the peer.
    if (kind == SSL_ERROR_SYSCALL || (kind != SSL_ERROR_SSL && e == 0)) {
        SetErrno(errno ? errno : ECONNRESET);
    } else if (e) {
        char buf[256];
        ERR_error_string_n(e, buf, sizeof buf);
        tlsError_ = buf;
        error_ = buf;
    }
    // OpenSSL's error queue belongs to the thread, so entries left here would be blamed on the
    // next TLS call.
    ERR_clear_error();
}

// Tries the resolved addresses in order, IPv4 or IPv6, until one accepts. If none does, the error
// of the last attempt is reported.
bool FtpSocket::Connect(const std::string& host, int port, int timeoutMs) {
    Close();
    error_.clear();
    errorCode_ = 0;
    tlsError_.clear();
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* list = nullptr;
    const std::string service = std::to_string(port);
    const int rc = getaddrinfo(host.c_str(), service.c_str(), &hints, &list);
    if (rc != 0) {
        // getaddrinfo returns codes of its own, not errno, so every lookup failure is reported as
        // host not found.
        errorCode_ = 11001;
        error_ = foundation::SocketErrorText(errorCode_);
        return false;
    }
    int lastErr = 0;
    for (addrinfo* a = list; a; a = a->ai_next) {
        const int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) {
            lastErr = errno;
            continue;
        }
        // Set before connecting because on Linux the send time-out also bounds connect. The limit
        // applies to each address separately.
        SetTimeouts(fd, timeoutMs);
        if (::connect(fd, a->ai_addr, a->ai_addrlen) == 0) {
            std::lock_guard<std::mutex> lock(fdMutex_);
            fd_ = fd;
            break;
        }
        lastErr = errno;
        ::close(fd);
    }
    freeaddrinfo(list);
    if (fd_ < 0) {
        SetErrno(lastErr);
        return false;
    }
    return true;
}

// Takes ownership of a descriptor that is already connected; Close will close it.
void FtpSocket::Adopt(int fd, int timeoutMs) {
    Close();
    SetTimeouts(fd, timeoutMs);
    std::lock_guard<std::mutex> lock(fdMutex_);
    fd_ = fd;
}

// Needs a connected socket. True means only that the handshake completed; a wrong host name shows
// up in the verify result, not here.
bool FtpSocket::StartTls(SSL_CTX* ctx, const std::string& host, SSL_SESSION* reuse) {
    ssl_ = SSL_new(ctx);
    SSL_set_fd(ssl_, fd_);
    X509_VERIFY_PARAM* param = SSL_get0_param(ssl_);
    // An in6_addr is large enough for either family; only whether the text parses matters, not the
    // parsed value.
    in6_addr probe{};
    if (inet_pton(AF_INET, host.c_str(), &probe) == 1 || inet_pton(AF_INET6, host.c_str(), &probe) == 1) {
        X509_VERIFY_PARAM_set1_ip_asc(param, host.c_str());
    } else {
        X509_VERIFY_PARAM_set1_host(param, host.c_str(), 0);
        // Server name indication carries host names only, so it is left out for IP literals.
        SSL_set_tlsext_host_name(ssl_, host.c_str());
    }
    // Must come before SSL_connect to offer resumption. OpenSSL takes its own reference, so the
    // caller still owns its session.
    if (reuse) SSL_set_session(ssl_, reuse);
    const int rc = SSL_connect(ssl_);
    if (rc != 1) {
        SetTlsError(rc);
        if (tlsError_.empty()) tlsError_ = error_.empty() ? "handshake failed" : error_;
        return false;
    }
    return true;
}

// Loops because one call may accept only part of the data. On failure an unknown part may already
// have been sent.
bool FtpSocket::WriteAll(const char* data, size_t size) {
    while (size > 0) {
        long n;
        if (ssl_) {
            // SSL_write takes an int length, so larger blocks go out in pieces of at most 1 GiB.
            n = SSL_write(ssl_, data, static_cast<int>(std::min<size_t>(size, 1 << 30)));
            if (n <= 0) {
                SetTlsError(static_cast<int>(n));
                return false;
            }
        } else {
            // Without MSG_NOSIGNAL, writing to a closed connection would raise SIGPIPE and could
            // end the process.
            n = ::send(fd_, data, size, MSG_NOSIGNAL);
            if (n < 0) {
                if (errno == EINTR) continue;
                SetErrno(errno);
                return false;
            }
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Hands out bytes that ReadLine read ahead before touching the socket, so none are lost or
// reordered. May return less than asked; 0 is the end of data and -1 a failure.
long FtpSocket::ReadSome(char* buffer, size_t size) {
    if (bufferPos_ < buffer_.size()) {
        const size_t n = std::min(size, buffer_.size() - bufferPos_);
        std::memcpy(buffer, buffer_.data() + bufferPos_, n);
        bufferPos_ += n;
        return static_cast<long>(n);
    }
    return RawRead(buffer, size);
}

long FtpSocket::RawRead(char* buffer, size_t size) {
    if (fd_ < 0) return -1;
    if (ssl_) {
        const int n = SSL_read(ssl_, buffer, static_cast<int>(std::min<size_t>(size, 1 << 30)));
        if (n > 0) return n;
        const int kind = SSL_get_error(ssl_, n);
        if (kind == SSL_ERROR_ZERO_RETURN) return 0;
        // A peer that closes without close_notify ends the data as well.
        if (kind == SSL_ERROR_SYSCALL && errno == 0 && ERR_peek_error() == 0) return 0;
        SetTlsError(n);
        return -1;
    }
    while (true) {
        const long n = ::recv(fd_, buffer, size, 0);
        if (n >= 0) return n;
        if (errno == EINTR) continue;
        SetErrno(errno);
        return -1;
    }
}

// With "220 hi\r\n331" buffered, returns "220 hi" and moves bufferPos_ to 8; "331" waits until its
// line feed arrives. An unfinished line at the end of the connection is not returned.
bool FtpSocket::ReadLine(std::string& line) {
    line.clear();
    while (true) {
        const size_t nl = buffer_.find('\n', bufferPos_);
        if (nl != std::string::npos) {
            line.assign(buffer_, bufferPos_, nl - bufferPos_);
            bufferPos_ = nl + 1;
            if (!line.empty() && line.back() == '\r') line.pop_back();
            return true;
        }
        buffer_.erase(0, bufferPos_);
        bufferPos_ = 0;
        char chunk[4096];
        const long n = RawRead(chunk, sizeof chunk);
        if (n <= 0) {
            if (n == 0 && error_.empty()) {
                errorCode_ = 10054;
                error_ = foundation::SocketErrorText(errorCode_);
            }
            return false;
        }
        buffer_.append(chunk, static_cast<size_t>(n));
    }
}

// Looks in three places, since poll cannot see bytes already taken off the socket into buffer_ or
// decrypted inside OpenSSL. A hang-up or socket error also counts as pending.
bool FtpSocket::HasPendingInput() {
    if (bufferPos_ < buffer_.size()) return true;
    if (ssl_ && SSL_pending(ssl_) > 0) return true;
    pollfd p{fd_, POLLIN, 0};
    return fd_ >= 0 && ::poll(&p, 1, 0) > 0;
}

// Ends only the sending direction, with close_notify ahead of the TCP end so the peer sees a
// proper TLS finish. Replies can still be read.
void FtpSocket::FinishWriting() {
    if (ssl_) SSL_shutdown(ssl_);
    std::lock_guard<std::mutex> lock(fdMutex_);
    if (fd_ >= 0) ::shutdown(fd_, SHUT_WR);
}

// Wakes a thread blocked on the socket but leaves the descriptor open, so its number cannot be
// reused while that thread still holds it.
void FtpSocket::Shutdown() {
    std::lock_guard<std::mutex> lock(fdMutex_);
    if (fd_ >= 0) ::shutdown(fd_, SHUT_RDWR);
}

void FtpSocket::ResetAndShutdown() {
    std::lock_guard<std::mutex> lock(fdMutex_);
    if (fd_ < 0) return;
    // Lingering for zero seconds makes the later close discard unsent data and reset the
    // connection.
    const linger reset{1, 0};
    setsockopt(fd_, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
    ::shutdown(fd_, SHUT_RDWR);
}

// Can be called repeatedly. error_ and errorCode_ survive, so the cause of a failure can still be
// read afterwards.
void FtpSocket::Close() {
    if (ssl_) {
        // A close without close_notify makes the server drop the shared TLS session, and
        // the next data connection could not resume it.
        if (SSL_is_init_finished(ssl_) && !(SSL_get_shutdown(ssl_) & SSL_SENT_SHUTDOWN)) SSL_shutdown(ssl_);
        ERR_clear_error();
        // SSL_set_fd does not pass ownership of the descriptor, so freeing the SSL object leaves
        // it open for the close below.
        SSL_free(ssl_);
        ssl_ = nullptr;
    }
    std::lock_guard<std::mutex> lock(fdMutex_);
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    buffer_.clear();
    bufferPos_ = 0;
}

bool FtpSocket::IsOpen() {
    std::lock_guard<std::mutex> lock(fdMutex_);
    return fd_ >= 0;
}

namespace {

std::string AddressOf(const sockaddr_storage& ss) {
    char buf[INET6_ADDRSTRLEN] = {};
    if (ss.ss_family == AF_INET)
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in&>(ss).sin_addr, buf, sizeof buf);
    else if (ss.ss_family == AF_INET6)
        inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6&>(ss).sin6_addr, buf, sizeof buf);
    // Any other address family yields an empty string.
    return buf;
}

} // namespace

std::string FtpSocket::LocalAddress() const {
    sockaddr_storage ss{};
    socklen_t len = sizeof ss;
    if (getsockname(fd_, reinterpret_cast<sockaddr*>(&ss), &len) != 0) return {};
    return AddressOf(ss);
}

std::string FtpSocket::PeerAddress() const {
    sockaddr_storage ss{};
    socklen_t len = sizeof ss;
    if (getpeername(fd_, reinterpret_cast<sockaddr*>(&ss), &len) != 0) return {};
    return AddressOf(ss);
}

// VerifyError stays empty only for a certificate that verified. The other fields are filled in
// either way, so an unverified one can still be shown or compared with a pin.
PeerCertificate InspectPeerCertificate(SSL* ssl) {
    PeerCertificate out;
    X509* cert = SSL_get1_peer_certificate(ssl);
    if (!cert) {
        out.VerifyError = "no certificate";
        return out;
    }
    out.Present = true;
    const long verify = SSL_get_verify_result(ssl);
    if (verify != X509_V_OK) out.VerifyError = X509_verify_cert_error_string(verify);
    unsigned char* der = nullptr;
    // Given a null pointer, i2d_X509 allocates the buffer itself, which is why OPENSSL_free
    // follows. The fingerprint covers the whole encoded certificate, so a renewed one gets a
    // different value.
    const int len = i2d_X509(cert, &der);
    if (len > 0) out.Fingerprint = Sha256Fingerprint(der, static_cast<size_t>(len));
    OPENSSL_free(der);
    char name[512];
    X509_NAME_oneline(X509_get_subject_name(cert), name, sizeof name);
    out.Subject = name;
    X509_NAME_oneline(X509_get_issuer_name(cert), name, sizeof name);
    out.Issuer = name;
    X509_free(cert);
    return out;
}

} // namespace remote
