// The transfer job runner: a worker that takes jobs one at a time from a supplier (the
// transfer queue or project synchronisation), carries each out over a protocol client it
// reuses while jobs go to the same server, and reports the outcome back. Everything that
// touches the supplier or asks the user runs on the main thread while the worker waits.
#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <set>
#include <memory>
#include <mutex>
#include <optional>
#include <cstdint>
#include <thread>
#include <vector>

#include "remote/notifiable_thread.h"
#include "remote/server_definitions.h"
#include "remote/transfer_errors.h"
#include "remote/remote_client.h"

namespace remote {

struct TFtpRunningItem {
    bool IsDav = false;
    bool IsSftp = false;
    AnsiString ServerName;
    AnsiString Host;
    int Port = 0;
    AnsiString User;
    AnsiString Password;
    int SecurityMode = 0;
    int SftpAuthMode = 0;
    AnsiString SftpPrivateKeyPath;
    AnsiString SftpPrivateKeyPassphrase;
    AnsiString SftpHostKeyFingerprint;
    int TimeDifference = 0;
    AnsiString RemotePath;
    AnsiString LocalPath;  // rename: the new remote path; mode change: the digits
    TransferJobKind Kind = TransferJobKind::Upload;
    bool IsFolder = false;
    std::int64_t Size = -1;
    int Permissions = 0;
    // The local file's time of last change once the transfer is done, set through the file
    // the transfer used, never by its path (its folder may be another one by then): seconds
    // since 1970 (UTC), or kLocalTimeNow for the time it ended. Unset: left as it is.
    std::optional<std::int64_t> LocalTime;
};
inline constexpr std::int64_t kLocalTimeNow = INT64_MIN;

class TFtpRunningItemSupplier {
public:
    virtual ~TFtpRunningItemSupplier() = default;
    virtual bool IsSynchronization() = 0;
    virtual bool GetNextItem(std::unique_ptr<TFtpRunningItem>& job, int& id) = 0;
    virtual void ItemDone(int id) = 0;
    virtual void ItemFailed(int id, const AnsiString& message, const AnsiString& description) = 0;
    virtual void ItemSkipped(int id) = 0;
    // A stopped upload that went to the file's own name left the server's copy cut short.
    virtual void ItemCutShort(int id) { ItemSkipped(id); }
    virtual void InsertSubItems(int, const std::vector<TFtpRunningItem>&) {}
    virtual void SetProgress(const AnsiString& text, int value) = 0;
    // Remembered overwrite answers per server ("ftp#friendly#name" = code); may be null.
    virtual std::map<std::string, int>* GetServerValues() { return nullptr; }
};

// The answers of the questions the runner asks (main thread); tests answer them.
struct RunnerQuestions {
    // 1 yes, 0 no, -1 cancel.
    std::function<int(const AnsiString& caption, const AnsiString& text, int buttons)> Ask;
    // 20 overwrite, 10 overwrite all, 30 skip, 35 skip all, 40 resume, 2 close; remember: for this server.
    std::function<int(const AnsiString& message, const AnsiString& localPath, const AnsiString& remotePath,
                      bool resumeAllowed, bool& remember)>
        Overwrite;
    std::function<bool(const AnsiString& caption, const AnsiString& label, AnsiString& answer)> AskPassword;
    std::function<bool(const CertificateQuestion&)> Certificate;
    std::function<bool(const AnsiString& caption, const AnsiString& text)> HostKey;
};

// Where the runner finds server definitions (may be null).
void SetRunnerServerList(TFtpServersList* list);

class TFtpRunning : public TNotifiableThread {
public:
    TFtpRunning(TFtpRunningItemSupplier& supplier, const AnsiString& caption, const AnsiString& logSource);
    ~TFtpRunning() override;

    RunnerQuestions Questions;
    std::function<void(const AnsiString& line, const AnsiString& source)> OnLogLine;
    // Runs on the main thread when the run has ended.
    std::function<void(TFtpRunning&)> OnTerminate;
    // The wait before retrying a job whose connection broke: it doubles from here and
    // the job fails after MaxRetries attempts.
    int RetryDelayMs = 1000;
    int MaxRetries = 5;
    // The clients' limit for a line that moves nothing (or too little): the low-speed window.
    int InactivityTimeoutMs = 60000;

    void Start();
    // Asks the run to end and breaks the running operation off (main thread).
    void Stop();
    bool Finished() const { return finished_; }

private:
    void Execute();
    // The job's remote file is open as a document of the editor.
    bool IsOpenInEditor(const TFtpRunningItem& job);
    bool RunJob(TFtpRunningItem& job, bool retry, bool& stopRun, bool& skipJob);
    bool EnsureClient(TFtpRunningItem& job, bool retry);
    // Puts the client aside (SFTP and WebDAV stay connected for a later job to the same
    // server) or, when `keep` is false (a broken connection), ends it.
    void CloseClient(bool keep = true);
    void AttachClient(TVorClient& client);
    // local: the failure is on this computer (never retried, reported as local).
    bool Fail(const AnsiString& text, bool retryable, bool local = false);
    bool FailWithClient();
    int LockCheck(const AnsiString& path, const AnsiString& question, AnsiString& token);
    int Overwrite(const AnsiString& message, const TFtpRunningItem& job, const AnsiString& localPath,
                  const AnsiString& remotePath, bool resumeAllowed);
    std::string ServerKey(const TFtpRunningItem& job) const;
    void Progress(const AnsiString& text, int value);
    int AskMain(const AnsiString& caption, const AnsiString& text, int buttons);

    TFtpRunningItemSupplier& supplier_;
    AnsiString caption_;
    AnsiString logSource_;
    std::thread thread_;
    std::atomic<bool> terminated_{false};
    std::atomic<bool> finished_{false};
    std::mutex clientMutex_;  // guards the pointer for Stop's abort
    std::unique_ptr<TVorClient> client_;
    // A client kept for the run, with the job it was made for as that job came (its
    // credentials may be empty) and as it was completed from the definition or the user.
    struct KeptClient {
        std::unique_ptr<TVorClient> client;
        TFtpRunningItem asked, made;
    };
    std::vector<KeptClient> parked_;
    TFtpRunningItem clientJob_;    // the job the client was made for, completed
    TFtpRunningItem clientAsked_;  // ... and as it came
    bool openInEditor_ = false;    // the fetched job's remote file is open in the editor
    // Remote folders this run made (they were missing), and the files it began to write, per
    // server: a file in such a folder that the run has not written yet cannot be there, so
    // its upload asks the server nothing before sending it.
    std::set<std::string> madeFolders_;
    std::set<std::string> writtenFiles_;
    std::string RunPathKey(const TFtpRunningItem& job, const AnsiString& path) const;
    bool KnownMissing(const TFtpRunningItem& job);
    // Progress and protocol lines go to the main thread without waiting for it; one
    // delivery at a time is pending, carrying the latest progress and every line since.
    std::mutex postMutex_;
    AnsiString postedText_;
    int postedValue_ = 0;
    bool progressPending_ = false;
    std::vector<AnsiString> postedLines_;
    bool linesPending_ = false;
    std::set<AnsiString> declinedKeys_;  // keys whose passphrase prompt was cancelled in this run
    int answerForAll_ = 0;
    bool failed_ = false, retryable_ = false, local_ = false;
    bool timedOut_ = false;  // the failure was the line's time limit
    AnsiString errorText_;
    bool began_ = false;  // the last transfer moved bytes (a retry may resume only then)
    std::atomic<bool> partialWritten_{false};
    bool directUpload_ = false;  // the running upload writes the file's own name
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    // Never changed: the worker copies it while the destructor may reset alive_.
    const std::weak_ptr<bool> aliveWeak_{alive_};

public:
    // Notes an upload that broke after sending bytes, then delivers as every thread does.
    void RaiseChange(const std::function<void(TVorCacheChange&)>& event) override;
};

} // namespace remote
