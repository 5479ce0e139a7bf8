// The FTP and FTPS client: one log-in session kept between operations, explicit or
// implicit TLS with the data connections resuming the control connection's TLS session,
// certificate checks with per-server pinning, the resume probe, streaming transfers with
// resume, and the companion files (".lck", ".add", backups) of the documents it touches.
#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "remote/ftp_connection.h"
#include "remote/remote_client.h"

namespace remote {

// Options of the server definition that matches the account.
struct FtpServerOptions {
    bool CanResumeTransfers = true;
    bool PassiveMode = true;
    AnsiString ListCommand;  // empty: "LIST"
    bool UseBinModeForList = false;
};

// An FTP proxy in front of every server, by its log-in style: 5 "USER login@host",
// 4 "OPEN host", 1 "USER / PASS / SITE host", 2 "USER / PASS / USER user@host"; 0 none.
struct FtpProxy {
    int Mode = 0;
    AnsiString Host;
    int Port = 0;
    AnsiString Username, Password;
    bool Active() const { return Mode != 0 && !Host.empty() && Port > 0; }
};

// Program settings the client follows, read once on the main thread.
struct FtpBehaviour {
    bool RemoveFoldersWithContents = true;
    bool KeepAddFilesOnServer = true;
    bool DoNotCheckForLock = true;
    bool RemoveBaksWhenRemovingFtpFiles = true;
    bool CreateBackupOnFtpSave = false;
    // Extensions (without the dot, lower case) of documents that carry companions.
    std::vector<std::string> DocumentExtensions = {"html", "htm", "xhtml", "shtml", "php", "asp", "aspx", "jsp",
                                                   "css", "js", "xml", "txt", "tpl"};
    FtpProxy Proxy;
    static FtpBehaviour FromSettings();
};

enum : int { kFtpExplicitTls = 1, kFtpImplicitTls = 2, kFtpProtectData = 4 };

// The question shown for a certificate that did not verify: a first meeting, or a warning
// that the certificate of a server changed since the user accepted it.
AnsiString CertificateQuestionText(const CertificateQuestion& q);

class TVorClientFtp : public TVorClient {
public:
    explicit TVorClientFtp(ClientOwner& owner);
    ~TVorClientFtp() override;

    int SecurityMode = 0;
    FtpServerOptions Options;
    FtpBehaviour Behaviour;
    // Called on the worker when the log-in or a size query changed the options.
    std::function<void(const FtpServerOptions&)> OnOptionsChanged;
    // TLS trust: a certificate that does not verify is accepted only when its SHA-256
    // fingerprint equals the pinned one, or the user accepts it (then it is pinned).
    AnsiString PinnedCertificate;
    AnsiString ExtraCaFile;
    std::function<bool(const CertificateQuestion&)> OnCertificateQuestion;  // run through the owner
    std::function<void(const AnsiString&)> OnCertificatePinned;

    bool Connect();
    void Disconnect();
    bool IsConnected();
    bool CheckConnectionLost();
    bool GetCurrentFolder(AnsiString& folder);
    bool GetRemoteFileSize(const AnsiString& path, std::int64_t& size);
    bool SendKeepAlive(int kind);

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

    // A connection silent for this long, or a transfer that moves fewer payload bytes a
    // second than LowSpeedLimit over this long, fails with a time-out that may be retried.
    int InactivityTimeoutMs = 60000;
    int LowSpeedLimit = kLowSpeedLimit;

private:
    struct Session;
    struct Reply {
        int code = 0;  // 0: no reply
        std::string line;
    };

    bool EnsureConnected();
    bool LogIn(Session& s);
    // The account, directly or through the proxy of the settings.
    bool SendAccount();
    bool CheckCertificate(SSL* ssl);
    Reply Command(const std::string& command);
    Reply ReadReply();
    void DropSession();
    void FailCommand(const Reply& reply);
    void FailTransfer(const Reply& reply, bool began);
    bool OpenData(std::unique_ptr<FtpSocket>& data, int& listenFd);
    bool FinishDataOpen(std::unique_ptr<FtpSocket>& data, int listenFd);
    bool RunTransferCommand(const std::string& command, std::unique_ptr<FtpSocket>& data, Reply& reply);
    bool ListRaw(const std::string& folder, std::string& text, Reply& reply);
    void SetOptions(const std::function<void(FtpServerOptions&)>& change);
    bool IsDocument(const AnsiString& path) const;
    std::string Wire(const AnsiString& path) const;
    void DeleteCompanion(const AnsiString& path, bool raiseEvent, Reply& last);
    void CloseData(std::unique_ptr<FtpSocket>& data);
    bool RemoveFolderTree(const AnsiString& path);

    AnsiString dataError_;
    // A local failure of the running transfer: what failed and its errno.
    AnsiString localError_;
    int localErrno_ = 0;
    AnsiString certError_;
    AnsiString lastReplyLine_;
    std::set<std::string> lastFeatures_;  // the features named by the last multi-line reply
    Reply lastTransferReply_;

    std::unique_ptr<Session> session_;
    std::mutex sessionMutex_;  // guards the pointer against Abort from another thread
    bool quiet_ = false;
    TransferProgress progress_;
};

} // namespace remote
