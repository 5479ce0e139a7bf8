// The sockets of the FTP client: a TCP connection with optional TLS (OpenSSL), line and
// block reads with a time-out, and a shutdown that another thread may call to break a
// blocked read or write. Only the owning thread closes and frees.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include <openssl/ssl.h>

#include "foundation/ansi_string.h"

namespace remote {

// A TLS configuration shared by a control connection and its data connections.
class TlsContext {
public:
    // extraCaFile: a further trusted CA file beside the system store (may be empty).
    explicit TlsContext(const std::string& extraCaFile);
    ~TlsContext();
    TlsContext(const TlsContext&) = delete;
    TlsContext& operator=(const TlsContext&) = delete;
    SSL_CTX* Get() const { return ctx_; }

private:
    SSL_CTX* ctx_ = nullptr;
};

class FtpSocket {
public:
    FtpSocket() = default;
    ~FtpSocket();
    FtpSocket(const FtpSocket&) = delete;
    FtpSocket& operator=(const FtpSocket&) = delete;

    // Connects to host:port (numeric or by name); false with ErrorText() on failure.
    bool Connect(const std::string& host, int port, int timeoutMs);
    // Takes an accepted socket (active data connections).
    void Adopt(int fd, int timeoutMs);
    // TLS client handshake; `reuse` is the session of the control connection (data
    // connections must resume it). The certificate check is the caller's.
    bool StartTls(SSL_CTX* ctx, const std::string& host, SSL_SESSION* reuse);
    bool IsTls() const { return ssl_ != nullptr; }
    SSL* Ssl() const { return ssl_; }

    bool WriteAll(const char* data, size_t size);
    // A line without its CR LF; false at end or error.
    bool ReadLine(std::string& line);
    // Some bytes; 0 at a clean end, -1 on error.
    long ReadSome(char* buffer, size_t size);
    // Whether bytes wait to be read (or the peer closed), without waiting.
    bool HasPendingInput();
    // Ends TLS politely (close_notify) and closes the sending side.
    void FinishWriting();
    // From any thread: breaks blocked reads and writes. Safe against a concurrent Close.
    void Shutdown();
    // As Shutdown, and the close that follows resets the connection: bytes still queued
    // for the peer are dropped instead of reaching it as if the data had ended there.
    void ResetAndShutdown();
    void Close();
    bool IsOpen();

    // The socket error as the program names it ("" when there is none).
    const foundation::AnsiString& ErrorText() const { return error_; }
    int ErrorCode() const { return errorCode_; }
    const std::string& TlsErrorText() const { return tlsError_; }
    std::string LocalAddress() const;
    std::string PeerAddress() const;

private:
    long RawRead(char* buffer, size_t size);
    void SetErrno(int err);
    void SetTlsError(int sslResult);

    std::mutex fdMutex_;  // guards fd_ against Shutdown from another thread
    int fd_ = -1;
    SSL* ssl_ = nullptr;
    std::string buffer_;
    size_t bufferPos_ = 0;
    foundation::AnsiString error_;
    int errorCode_ = 0;
    std::string tlsError_;
};

// The certificate of a TLS connection: verification result (empty when valid for the
// host), SHA-256 fingerprint, subject and issuer.
struct PeerCertificate {
    std::string VerifyError;
    foundation::AnsiString Fingerprint;
    std::string Subject;
    std::string Issuer;
    bool Present = false;
};
PeerCertificate InspectPeerCertificate(SSL* ssl);

} // namespace remote
