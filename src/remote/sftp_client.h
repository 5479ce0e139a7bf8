// The SFTP client over libssh: password (with a keyboard-interactive retry) or private
// key with passphrase, and trust on first use of the server's host key, pinned by its
// SHA-256 fingerprint; a changed key is asked about.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>

#include "remote/ftp_client.h"
#include "remote/remote_client.h"

struct sftp_file_struct;

namespace remote {

class TVorClientSftp : public TVorClient {
public:
    explicit TVorClientSftp(ClientOwner& owner);
    ~TVorClientSftp() override;

    AnsiString ServerName;
    int AuthMode = 0;  // 0 password (keyboard-interactive retry), 1 private key
    AnsiString PrivateKeyPath;
    AnsiString PrivateKeyPassphrase;
    AnsiString HostKeyFingerprint;  // trusted fingerprint; empty when none yet
    FtpBehaviour Behaviour;
    // The question about an unknown or changed host key, run through the owner on the
    // main thread; true accepts.
    std::function<bool(const AnsiString& caption, const AnsiString& text)> OnHostKeyQuestion;
    // An accepted fingerprint, to be stored in the server definition.
    std::function<void(const AnsiString& fingerprint)> OnHostKeyAccepted;
    // Any operation that moves less payload than LowSpeedLimit bytes a second over this long
    // fails with a time-out that may be retried (as FTP and WebDAV do); a download keeps the
    // part that arrived for a resume. Keep-alives of a server whose SFTP process hangs are no payload.
    int InactivityTimeoutMs = 60000;
    int LowSpeedLimit = kLowSpeedLimit;

    bool Connect();
    void Disconnect();
    bool IsConnected() const;
    bool GetCurrentFolder(AnsiString& folder);
    // The size of a remote file; -1 (a success) when there is none.
    bool GetRemoteFileSize(const AnsiString& path, std::int64_t& size);

    void Abort() override;
    std::unique_ptr<TVorListItems> ListFolder(const AnsiString& folder) override;
    bool SendCommand(const AnsiString& command) override;
    bool MakeFolder(const AnsiString& path, const AnsiString& lockToken) override;
    bool DeleteFile(const AnsiString& path, const AnsiString& lockToken) override;
    bool RemoveFolder(const AnsiString& path, bool emptyOnly, const AnsiString& lockToken) override;
    bool Rename(const AnsiString& oldPath, const AnsiString& newPath, const AnsiString& lockToken,
                bool skipLockFile) override;
    bool ChangeMode(const AnsiString& path, const AnsiString& digits) override;
    bool FileExists(const AnsiString& path, bool& exists) override;
    bool FolderExists(const AnsiString& path, bool& exists) override;
    bool ReadLock(const AnsiString& path, std::unique_ptr<TVorLock>& lock) override;
    bool Lock(const AnsiString& path, const TVorLock& lock) override;
    bool Unlock(const AnsiString& path, const AnsiString& lockToken) override;
    bool DownloadFile(const AnsiString& remotePath, const AnsiString& localPath, bool resume) override;
    bool UploadFile(const AnsiString& remotePath, const AnsiString& localPath, const AnsiString& lockToken,
                    bool resume) override;

    static bool IsNotFoundError(const AnsiString& text);
    // True when the private key file cannot be read without a passphrase.
    static bool KeyNeedsPassphrase(const AnsiString& path);

private:
    struct Session;
    enum class Attempt { Ok, NeedsTrust, Failed };
    Attempt TryConnect(AnsiString& offered, bool& mismatch);
    bool EnsureConnected();
    void Free();
    AnsiString SftpError(const char* fallback) const;
    void Fail(const AnsiString& logPrefix, const AnsiString& message, bool notFoundAware);
    bool StatPath(const AnsiString& path, int& type, bool& found);
    bool RemoveTree(const AnsiString& path);
    // Reads the open remote file from its offset into the local descriptor: 0 at its end,
    // below 0 when the read failed (`writeError` set to the errno when the local write did).
    // No more reads are sent ahead than the size the file had when it was opened (`known`,
    // -1 when unknown) calls for, until it turns out longer.
    ssize_t ReadInto(sftp_file_struct* file, int fd, std::int64_t known, int& writeError);
    // Each public operation runs watched: when the server answers nothing for
    // InactivityTimeoutMs the socket is shut down (libssh itself would wait for ever), the
    // operation fails and Fail reports the time-out. Nested operations share the outer watch.
    class Watch;
    struct Watched;
    std::unique_ptr<Watch> watch_;
    int watchDepth_ = 0;
    // Payload moved: file data read or taken by the server, listing entries, answers of a
    // long series of requests. Only the worker adds; the watch reads.
    void Moved(std::uint64_t bytes);
    std::atomic<std::uint64_t> payload_{0};
    bool TimedOut() const;
    // Renames over an existing target, as rename(2) does; false with the status in `code`
    // (-1 when the session broke).
    bool PosixRename(const std::string& from, const std::string& to, int& code);
    bool RenameOver(const std::string& from, const std::string& to);

    std::unique_ptr<Session> session_;
    mutable std::mutex sessionMutex_;
    TransferProgress progress_;
};

} // namespace remote
