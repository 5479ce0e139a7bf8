// The connection thread: one protocol client whose operations run on a worker while the
// caller (the main thread) waits with its event loop running, so the window stays live and
// a stop request can break an operation off. Abort shuts the client's connections down
// from the caller's thread; only the worker touches and frees the client.
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "remote/dav_client.h"
#include "remote/ftp_client.h"
#include "remote/notifiable_thread.h"
#include "remote/server_definitions.h"
#include "remote/sftp_client.h"

namespace remote {

// Set while any thread's command runs (the offline cache writes only while it is clear).
extern std::atomic<bool> RemoteCommandRunning;

class TVorClientFtpThread : public TNotifiableThread {
public:
    using WaitEvent = std::function<void(TVorClientFtpThread&, bool& abort)>;
    TVorClientFtpThread(const AnsiString& logSource, WaitEvent onWait);
    ~TVorClientFtpThread() override;
    TVorClientFtpThread(const TVorClientFtpThread&) = delete;
    TVorClientFtpThread& operator=(const TVorClientFtpThread&) = delete;

    // Configuration, on the caller's thread while no command runs.
    void SetIsDav(bool value);
    void SetIsSftp(bool value);
    bool IsDav() const { return isDav_; }
    bool IsSftp() const { return isSftp_; }
    void SetSecurityMode(int value);
    void SetHost(const AnsiString& v) { WaitIdle(); client_->Host = v; }
    void SetPort(int v) { WaitIdle(); client_->Port = v; }
    void SetUsername(const AnsiString& v) { WaitIdle(); client_->Username = v; }
    void SetPassword(const AnsiString& v) { WaitIdle(); client_->Password = v; }
    AnsiString GetHost() const { return client_->Host; }
    int GetPort() const { return client_->Port; }
    AnsiString GetUsername() const { return client_->Username; }
    AnsiString GetPassword() const { return client_->Password; }
    void SetServerName(const AnsiString& name);
    void SetSftpAuthMode(int mode);
    void SetSftpPrivateKeyPath(const AnsiString& path);
    void SetSftpPrivateKeyPassphrase(const AnsiString& phrase);
    void SetSftpHostKeyFingerprint(const AnsiString& fingerprint);
    bool IsSftpKeyAuth() const;
    TVorClient& Client() { return *client_; }
    AnsiString GetLastErrorText() const { return client_->LastErrorText(); }
    bool IsConnected();
    bool Connected() const { return connected_; }
    bool Busy() const { return busy_; }
    bool Aborted() const { return aborted_; }

    // Asks for what the definition lacks (a password, a key passphrase); false: do not connect.
    std::function<bool(const AnsiString& caption, const AnsiString& label, bool secret, AnsiString& answer)>
        AskPassword;
    bool AskMissingCredentials();

    // Commands; each returns false at once while another command runs.
    bool Connect();
    void Disconnect();
    bool MakeFolder(const AnsiString& path, const AnsiString& lockToken);
    bool DeleteFile(const AnsiString& path, const AnsiString& lockToken);
    bool RemoveFolder(const AnsiString& path, bool emptyOnly, const AnsiString& lockToken);
    bool Rename(const AnsiString& oldPath, const AnsiString& newPath, const AnsiString& lockToken, bool skipLockFile);
    // An uploaded temporary file in place of the target (see TVorClient::PutInPlace).
    bool PutInPlace(const AnsiString& temporary, const AnsiString& target, const AnsiString& lockToken);
    bool ChangeMode(const AnsiString& path, const AnsiString& digits);
    bool GetHomeFolder(AnsiString& folder);
    std::unique_ptr<TVorListItems> ListFolder(const AnsiString& path);
    bool FileExists(const AnsiString& path, bool& exists);
    bool FolderExists(const AnsiString& path, bool& exists);
    bool ReadLock(const AnsiString& path, std::unique_ptr<TVorLock>& lock);
    bool Lock(const AnsiString& path, const TVorLock& lock);
    bool Unlock(const AnsiString& path, const AnsiString& lockToken);
    bool DownloadFile(const AnsiString& remotePath, const AnsiString& localPath, bool resume);
    bool UploadFile(const AnsiString& remotePath, const AnsiString& localPath, const AnsiString& lockToken,
                    bool resume);
    bool HeadRequest(const AnsiString& path, int& value);
    bool CheckDavOptions(const AnsiString& path, bool& hasDav, foundation::DateTime& serverDate);
    bool SendKeepAlive(int kind);
    bool SendCommand(const AnsiString& command);
    // Breaks the running command off: the caller's wait ends at once with false.
    void AbortCommand();

    // Events, all on the main thread.
    std::function<void(TVorClientFtpThread&)> OnBusyChange;
    std::function<void(TVorClientFtpThread&, const AnsiString&)> OnStatusText;
    std::function<void(TVorClientFtpThread&, const AnsiString&, int)> OnProgress;
    std::function<void(TVorClientFtpThread&)> OnDisconnect;
    // Protocol lines for the server log under LogSource (empty: no log).
    std::function<void(const AnsiString& line, const AnsiString& source)> OnLogLine;
    // The definitions where an accepted SFTP host key or FTPS certificate is stored (may be null).
    TFtpServersList* ServerList = nullptr;
    // Certificate and host-key questions (main thread).
    std::function<bool(const CertificateQuestion&)> OnCertificateQuestion;
    // After the user accepted an FTPS certificate, once it is stored (main thread).
    std::function<void(const AnsiString& fingerprint)> OnCertificateAccepted;
    std::function<bool(const AnsiString& caption, const AnsiString& text)> OnHostKeyQuestion;

private:
    void CreateClient();
    void HookClient();
    void WaitIdle();
    bool Run(const std::function<bool(TVorClient&)>& command);
    void WorkerLoop();
    void Wake();

    AnsiString logSource_;
    WaitEvent onWait_;
    AnsiString serverName_;
    bool isDav_ = false, isSftp_ = false;
    int securityMode_ = 0;
    std::unique_ptr<TVorClient> client_;

    std::thread worker_;
    std::mutex mutex_;
    std::condition_variable cv_;
    std::function<void()> pending_;  // guarded by mutex_
    bool stop_ = false;              // guarded by mutex_
    std::atomic<bool> workerBusy_{false};
    std::atomic<bool> busy_{false};
    std::atomic<bool> aborted_{false};
    std::atomic<bool> connected_{false};
    // Bumped by every finished command, to tell the caller's wait which command ended.
    std::atomic<std::uint64_t> finished_{0};
    std::uint64_t issued_ = 0;
    // Calls posted to the main thread may arrive after this object is gone: they check this
    // first. The weak copy is never changed, so the worker may read it at any time.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    const std::weak_ptr<int> aliveWeak_{alive_};
};

} // namespace remote
