// Project synchronisation: compares the local copy of a project's publishing entry with the
// copy on its server, builds the list of actions that bring the target side in line, hands
// the checked actions to the job runner one at a time, and writes the list as a report.
// Everything here runs on the main thread; remote commands run on a connection thread while
// the main thread waits with its event loop running.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "foundation/ansi_string.h"
#include "foundation/dates.h"
#include "remote/connection_thread.h"
#include "remote/job_runner.h"

namespace projects {
struct TProject;
}

namespace remote {


enum TSyncAction : std::uint8_t {
    kSyncCreateLocalFolder = 0,
    kSyncCreateRemoteFolder = 1,
    kSyncDeleteLocal = 2,
    kSyncDeleteRemoteFile = 3,
    kSyncDeleteRemoteFolder = 4,
    kSyncSend = 5,
    kSyncDownload = 6,
};

struct TProjectSyncItem {
    std::uint8_t Action = kSyncSend;
    AnsiString LocalPath;
    std::int64_t LocalSize = 0;
    foundation::DateTime LocalDate = 0;  // 0: no local item; 1: it exists without a time
    AnsiString RemotePath;
    std::int64_t RemoteSize = 0;
    foundation::DateTime RemoteDate = 0;  // in local time; 0 and 1 as for LocalDate
    bool RemoteDateOnly = false;          // the listing gave the day without a time
    bool Checked = true;
    bool Done = false;
    int Permissions = 0;  // three octal digits read as a decimal number (755)
    AnsiString StatusText;
};

// What the comparison and the run show and ask; the window installs it, tests answer it.
struct ProjectSyncUi {
    std::function<void(const AnsiString& text)> Error;
    std::function<void(const AnsiString& text)> Warning;
    std::function<void(const AnsiString& text)> Information;
    // Yes/No question; true for Yes.
    std::function<bool(const AnsiString& text)> Ask;
    // Shows the progress window (first call) or changes its lines.
    std::function<void(const AnsiString& line1, const AnsiString& line2)> Progress;
    std::function<void()> CloseProgress;
    // True once per press of the progress window's Stop button (the press is then forgotten).
    std::function<bool()> StopPressed;
    std::function<void()> Beep;
};

class TProjectSync : public TFtpRunningItemSupplier {
public:
    TProjectSync() = default;
    ~TProjectSync() override;
    TProjectSync(const TProjectSync&) = delete;
    TProjectSync& operator=(const TProjectSync&) = delete;

    AnsiString ServerName;
    bool IsDav = false;
    bool IsSftp = false;
    AnsiString Hostname;
    int Port = 0;
    int AdditionalTimeSyncDifference = 2;
    AnsiString Username;
    AnsiString Password;
    int SecurityMode = 0;
    bool LowercaseFiles = false;
    bool CaseSensitive = false;
    AnsiString ProjectName;
    AnsiString LocalRoot;
    AnsiString RemoteRoot;
    std::uint8_t Direction = 0;  // 0 local to remote, 1 remote to local
    std::vector<AnsiString> SelectedItems;   // relative; a folder ends with "/"
    std::vector<AnsiString> ForbiddenItems;  // relative; a folder ends with "/"
    bool ForceOverwrite0 = false;
    bool ForceOverwrite1 = true;
    bool ForceOverwrite2 = false;
    bool AllowFileRemoval = false;
    bool ChangeLocalDateOnFileCopy = true;
    AnsiString IgnoredExtList = "*.add;*.tmp;project.tdo";
    bool IgnoreBAKFiles = true;
    int MinimalStatus = 0;
    int ServerTimeOffset = 0;  // server clock minus local clock, minutes

    // The project whose excluded folders are never compared (may be null) and the server
    // definitions (SFTP keys and host keys, FTPS certificates; may be null).
    const projects::TProject* Project = nullptr;
    TFtpServersList* Servers = nullptr;

    std::vector<TProjectSyncItem> Items;

    ProjectSyncUi Ui;
    // The runner's questions (overwrite, certificates, passwords) during a run.
    RunnerQuestions Questions;
    std::function<void(const AnsiString& line, const AnsiString& source)> OnLogLine;
    // Lets the owner adjust a connection thread before it connects (certificate files...).
    std::function<void(TVorClientFtpThread&)> OnThreadCreated;
    std::function<bool(const AnsiString& caption, const AnsiString& label, bool secret, AnsiString& answer)>
        AskPassword;
    // The owner of the list view: is the row checked (no callback: unchecked).
    std::function<void(int index, bool& checked)> OnIsItemChecked;
    std::function<void()> OnStateChange;
    std::function<void(int index, const AnsiString& text)> OnItemStatus;
    // Answers whether an Internet connection is there (null: assume it is).
    std::function<bool()> IsOnline;
    // Retry settings handed to the runner.
    int RetryDelayMs = 1000;
    int MaxRetries = 5;

    // Builds the action list; false when it could not start or (upload) a folder could
    // not be compared.
    bool StartProjectSync();
    int CompareDates(foundation::DateTime localTime, foundation::DateTime remoteTime, bool remoteDateOnly) const;
    foundation::DateTime ServerToLocalTime(foundation::DateTime t) const;

    // The list; edits are refused (false) while a run addresses it.
    bool MoveItemUp(int index);
    bool MoveItemDown(int index);
    bool ClearItems();
    bool DeleteItem(int index);
    bool HasPendingCheckedItems();

    void RunItems();
    void StopRun();
    bool Running() const { return running_; }
    AnsiString ProgressText() const { return progressText_; }
    int ProgressValue() const { return progressValue_; }
    int ErrorCount() const { return errorCount_; }

    // Supplier slots (main thread).
    bool IsSynchronization() override { return true; }
    bool GetNextItem(std::unique_ptr<TFtpRunningItem>& job, int& id) override;
    void ItemDone(int id) override;
    void ItemFailed(int id, const AnsiString& message, const AnsiString& description) override;
    void ItemSkipped(int id) override;
    void SetProgress(const AnsiString& text, int value) override;

    static AnsiString ActionText(std::uint8_t action);
    static AnsiString FormatSyncDate(foundation::DateTime t, bool dateOnly);
    static AnsiString LocalDescription(const TProjectSyncItem& item);
    static AnsiString RemoteDescription(const TProjectSyncItem& item);

    // The reports; the item names are the local paths below `projectRoot`.
    AnsiString BuildReportHtml(const AnsiString& author, const AnsiString& projectRoot) const;
    AnsiString BuildReportText(const AnsiString& author, const AnsiString& projectRoot) const;
    // Written whole through a temporary file; raises foundation::Error on failure.
    void WriteSyncReportHtml(const AnsiString& fileName, const AnsiString& author,
                             const AnsiString& projectRoot) const;
    void WriteSyncReportText(const AnsiString& fileName, const AnsiString& author,
                             const AnsiString& projectRoot) const;

private:
    struct LocalEntry {
        AnsiString path;
        bool folder = false;
    };
    bool DetermineServerTimeOffset();
    bool CompareFolder(const AnsiString& localFolder, const AnsiString& remoteFolder);
    bool CompareRemoteFolder(const AnsiString& localFolder, const AnsiString& remoteFolder);
    bool ReadLocalFolder(const AnsiString& folder, std::vector<AnsiString>& files, std::vector<AnsiString>& folders);
    void FilterLocalList(std::vector<AnsiString>& list) const;
    void FilterRemoteListing(TVorListItems& listing, const AnsiString& remoteFolder,
                             const AnsiString& localFolder) const;
    void KeepSelectedLocal(const AnsiString& folder, std::vector<AnsiString>& list) const;
    void KeepSelectedRemote(const AnsiString& folder, TVorListItems& listing) const;
    void DropExcludedFolders(std::vector<AnsiString>& list) const;
    bool IsExcluded(const AnsiString& localFolder) const;
    bool IsForbiddenLocal(const AnsiString& path) const;
    int FindRemoteEntry(const AnsiString& name, const TVorListItems* listing) const;
    bool NeedsUpload(const AnsiString& localPath, const TVorListItem& entry) const;
    bool NeedsDownload(const AnsiString& localPath, const TVorListItem& entry) const;
    void AddItem(std::uint8_t action, const AnsiString& localPath, std::int64_t localSize,
                 foundation::DateTime localTime, const AnsiString& remotePath, const TVorListItem* entry,
                 foundation::DateTime remoteTime, bool checked);
    void RemoteError(const AnsiString& text);
    void ShowProgress(const AnsiString& line2);
    AnsiString RemoteNameFor(const AnsiString& localName) const;

    std::unique_ptr<TVorClientFtpThread> thread_;
    AnsiString progressLine1_;
    std::vector<std::pair<AnsiString, AnsiString>> rootPairs_;      // local folder, remote folder
    std::vector<std::pair<AnsiString, AnsiString>> selectedFiles_;  // local folder, full local path

    bool running_ = false;
    TFtpRunning* runner_ = nullptr;
    std::unique_ptr<TFtpRunning> ownedRunner_;
    AnsiString progressText_;
    int progressValue_ = 0;
    int nextIndex_ = 0;
    int errorCount_ = 0;
    bool stoppedByUser_ = false;
};

// The local file's last-write time in local time, cut to even seconds; false when unreadable.
bool LocalFileTime(const AnsiString& path, foundation::DateTime& time, std::int64_t& size);
// folder + "/" + name, one final "/" of folder dropped.
AnsiString JoinRemotePath(const AnsiString& folder, const AnsiString& name);

// The one synchronisation of the program (created on first use).
TProjectSync& ProjectSync();

} // namespace remote
