// The transfer queue: tasks the user collects and runs in the background, kept in a queue
// file that survives restarts (passwords encrypted), and the job supplier of the runner.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "remote/job_runner.h"

namespace remote {

struct TFtpQueueItem {
    bool IsDav = false;
    bool IsSftp = false;
    AnsiString ServerFriendlyName;
    AnsiString ServerName;  // host
    int ServerPort = 21;
    AnsiString ServerUsername;
    AnsiString ServerPassword;
    int ServerSecurityMode = 0;
    int ServerSftpAuthMode = 0;
    AnsiString ServerSftpPrivateKeyPath;
    AnsiString ServerSftpPrivateKeyPassphrase;
    AnsiString ServerSftpHostKeyFingerprint;
    AnsiString RemotePath;
    AnsiString LocalPath;
    int TaskKind = 0;  // 0 upload, 1 download, 2 delete, 3 rename, 4 make folder, 5 change mode
    bool IsDirectory = false;
    std::int64_t FileSize = 0;
    int Id = 0;
    AnsiString Status;
};

// The last answer of a publishing question (22: "Tak na wszystkie" of a link warning).
int& PublishingDialogLastAnswer();

// What the queue shows or asks (main thread); tests answer.
struct QueueUi {
    std::function<void(const AnsiString& caption, const AnsiString& text)> Warning;
    std::function<void(const AnsiString& caption, const AnsiString& text)> Error;
    // 1 "&Tak", 0 "&Nie", -1 "&Anuluj"; with the set 254321 22 "Tak na &wszystkie", -1 "&Nie".
    std::function<int(const AnsiString& caption, const AnsiString& text, int buttons)> Ask;
    std::function<void(int soundEvent)> PlaySound;
};

class TFtpQueue : public TFtpRunningItemSupplier {
public:
    TFtpQueue();
    ~TFtpQueue() override;

    QueueUi Ui;
    RunnerQuestions Questions;  // handed to each runner
    std::function<void()> OnChange;
    std::function<void(int id)> OnItemRemoved;
    std::function<void(int id, const AnsiString& text)> OnItemStatus;
    std::function<void()> OnRunStateChange;

    // A missing file gives an empty queue; a section with a bad task type is skipped.
    void LoadQueueFromFile(const AnsiString& fileName);
    // The file is replaced whole; false (after the error box) when it cannot be written.
    bool SaveQueueToFile(const AnsiString& fileName);
    // Settings\ftpqueue.dat, or the project's own file when QueueForProjects is on and a
    // project is active (the project name comes from the hook).
    AnsiString QueueFileName() const;
    std::function<AnsiString()> ActiveProjectName;
    void LoadQueue();
    bool SaveQueue();

    bool FindDuplicate(const TFtpQueueItem& item) const;
    // False when the link check refused an upload of a page (nothing is queued then).
    bool AddItem(TFtpQueueItem item);
    // Whether a page may go to the server: a page with links into the local disk or with
    // links of mixed letter case is queued only when the user says so.
    bool CheckLinksBeforeQueueing(const AnsiString& localPath);
    int GetCount() const { return static_cast<int>(items_.size()); }
    TFtpQueueItem* GetItem(int index) const;
    int IndexOfId(int id) const;
    void RemoveItem(int id, bool doNotSave);
    void ClearQueue();
    void MoveItemUp(int id);
    void MoveItemDown(int id);
    bool HasQueuedDownload(const AnsiString& host, int port, const AnsiString& user, const AnsiString& remotePath) const;
    void UpdateQueuedPassword(bool isDav, bool isSftp, const AnsiString& host, int port, const AnsiString& user,
                              const AnsiString& newPassword);

    // After additions: saves, brings the queue view forward when the settings say so and,
    // when `offerStart` (the remote panel is connected), starts the run or offers it.
    void SaveAndOfferStart(bool offerStart);
    std::function<void()> ShowQueueView;
    // Protocol lines of the runs for the server log.
    std::function<void(const AnsiString& line, const AnsiString& source)> OnLogLine;

    void StartQueue();
    void StopQueue();
    bool Running() const { return running_; }
    int ErrorCount() const { return errorCount_; }
    const AnsiString& ProgressText() const { return progressText_; }
    int ProgressValue() const { return progressValue_; }

    // Supplier operations (main thread, called by the runner).
    bool IsSynchronization() override { return false; }
    bool GetNextItem(std::unique_ptr<TFtpRunningItem>& job, int& id) override;
    void ItemDone(int id) override;
    void ItemFailed(int id, const AnsiString& message, const AnsiString& description) override;
    void ItemSkipped(int id) override;
    // The task stays for another run; its row and a warning at the end of the run say so.
    void ItemCutShort(int id) override;
    void InsertSubItems(int id, const std::vector<TFtpRunningItem>& jobs) override;
    void SetProgress(const AnsiString& text, int value) override;
    std::map<std::string, int>* GetServerValues() override { return &serverValues_; }

private:
    // A question of publishing, its answer remembered.
    int Ask(const AnsiString& caption, const AnsiString& text, int buttons);
    void RunFinished(TFtpRunning& runner);
    int NextIdAfter(int id) const;
    static TFtpRunningItem ToJob(const TFtpQueueItem& item);
    static TFtpQueueItem FromJob(const TFtpRunningItem& job);

    std::vector<std::unique_ptr<TFtpQueueItem>> items_;
    bool running_ = false;
    AnsiString progressText_;
    int progressValue_ = 0;
    int nextId_ = 0;
    std::unique_ptr<TFtpRunning> runner_;
    std::unique_ptr<TFtpRunning> finishedRunner_;
    std::map<std::string, int> serverValues_;
    int nextItemId_ = -1;
    int currentId_ = -1;
    int errorCount_ = 0;
    bool stoppedByUser_ = false;
    AnsiString cutShortPath_;  // the server file a stopped upload left incomplete in this run
};

} // namespace remote
