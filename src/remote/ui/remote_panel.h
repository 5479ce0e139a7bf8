// The remote panel ("Moje serwery"): one server at a time over FTP/FTPS, SFTP or WebDAV,
// its folder tree above and one folder's contents below, through a connection thread of
// its own. With the offline mode on and no connection it shows the listings of the offline
// cache, and its commands become queue tasks that the next connection runs.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <QStringList>
#include <QWidget>

#include "remote/connection_thread.h"
#include "remote/notifiable_thread.h"
#include "remote/offline_cache.h"
#include "remote/ui/remote_services.h"

class QLabel;
class QListView;
class QMenu;
class QStackedWidget;
class QTimer;
class QToolBar;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace remote::ui {

class TFTP_Frame : public QWidget, public RemotePanelRecipients {
public:
    TFTP_Frame(QWidget* parent, TRemoteServices& services);
    ~TFTP_Frame() override;

    QToolButton* PMNU_FTPServerList;
    QToolButton* BTN_FTP_Connect;
    QToolButton* BTN_FTP_Disconnect;
    QToolButton* BTN_FTP_Abort;
    QToolButton* BTN_FTP_ServerSearch;
    QToolBar* TBT_FTPCommands;
    QTreeWidget* Tree_Folders;
    QTreeWidget* LST_Files;
    // The large icon, small icon and list views of the same rows (one selection).
    QListView* LST_FilesIcons;
    QLabel* LBL_Status;
    QWidget* PNL_DirectoryUnavailableOffline;
    QLabel* PNL_LoadingDirectory;
    QMenu* PMNU_FTP_FilesList;
    QMenu* PMNU_FTP_Tree;
    QTimer* Timer_FtpKeepAlive;

    const AnsiString& CurrentFolder() const { return currentFolder_; }
    bool Connected() const { return connected_; }
    TVorClientFtpThread& Thread() { return *thread_; }
    const AnsiString& TreeRoot() const { return treeRoot_; }

    bool CanClose();
    bool SelectServer(const AnsiString& name);
    TFtpServerSetting* SelectedServer() const;
    void ApplyServerToThread();
    void PrepareServerView();
    bool ShowFolder(const AnsiString& path, bool force);
    void ReloadCurrentFolder() { ShowFolder(currentFolder_, true); }
    void RefreshCurrentFolder();
    void RefreshView();
    void GoUp();
    bool EnsureConnected();
    // The keep-alive timer runs on an idle FTP connection while the settings ask for it.
    void UpdateKeepAlive();
    bool IsCurrentServer(int kind, const AnsiString& host, const AnsiString& user, int port) const;

    void BTN_FTP_ConnectClick();
    void BTN_FTP_DisconnectClick();
    void BTN_FTP_AbortClick();
    void BTN_FTP_ServerSearchClick();
    void PMNU_FTP_FilesList_NewFolderClick();
    void PMNU_FTP_FilesList_RenameClick();
    void PMNU_FTP_FilesList_DeleteClick();
    void PMNU_FTP_FilesList_OpenClick();
    void PMNU_FTP_FilesList_ChangeModeClick();
    void PMNU_FTP_FilesList_RefreshClick();
    void PMNU_FTP_FilesList_GoHomeClick();
    void PMNU_FTP_FilesList_NewFileClick();
    void PMNU_FTPFrame_DuplicateClick();
    void PMNU_FTP_FilesList_UserCommandClick();
    void PMNU_FTP_FilesList_LockClick();
    void PMNU_FTP_FilesList_UnlockClick();
    void PMNU_FTP_FilesList_LockInfoClick();
    void PMNU_FTP_Tree_SetRootClick();
    void PMNU_FTP_Tree_ShowAllClick();
    void PMNU_FTP_Tree_SetStartupClick();
    void BTN_ClearOfflineCacheClick();
    void PMNU_FTP_FilesList_AddToFavouriesClick();
    void RemoveFavourite(const AnsiString& folder);
    void SetOpenEncoding(int code);
    // Stored filter codes: 1 HTML, 2 files with colouring, 3 images, 4 web files, 5 text, 6 all.
    void SetFileFilter(int stored);
    int FileFilter() const { return fileFilter_; }
    // 1 large icons, 2 small icons, 3 list, 4 details.
    void SetViewStyle(int style);
    int ViewStyle() const { return viewStyle_; }
    // The view of the rows the style shows.
    QWidget* FilesView() const;
    void LoadPanelSettings();
    void SavePanelSettings() const;
    // The list's column widths and sort, kept per server in its definition's key.
    void LoadFtpListColumns();
    void SaveFtpListColumns() const;
    // Delete and F2 on the tree's selected folder.
    void TreeDeleteFolder();
    void TreeRenameFolder();
    // 1 go on, 0 skip this item, -1 stop; `token` gets a WebDAV lock token.
    int CheckRemoteLock(const AnsiString& path, const AnsiString& question, AnsiString& token);
    // The web address of an entry of the current folder (through the preview mappings).
    AnsiString GetWebUrl(const AnsiString& name);
    // The selected rows' web addresses or paths, one a line when several.
    AnsiString SelectedAddresses(bool urls);
    void InsertIntoActiveDocument(const AnsiString& text);
    void TBT_CopyURLClick();
    void TBT_CopyPathClick();
    void LST_FilesDblClick();

    // Uploads go through the queue: 1 added, 0 skipped, -1 stop.
    int QueueUpload(const AnsiString& localPath, const AnsiString& remoteFolder, bool isFolder);
    // A download task of a remote file or folder into a local folder: 1 added, 0 skipped,
    // -1 stop (the user cancelled at a duplicate).
    int QueueDownload(const AnsiString& localFolder, const AnsiString& remotePath, std::int64_t size, bool isFolder);
    // Download tasks of every selected row into the local folder; the queue is then saved
    // and its run offered while connected.
    void QueueSelectedDownloads(const AnsiString& localFolder);
    // A folder of the tree dropped on a local folder: its download queued, the run offered.
    void QueueFolderDownload(const AnsiString& localFolder, const AnsiString& remoteFolder);
    // Rows dropped on the editor: HTML and colourable files (any file with Ctrl) open as
    // remote documents, other rows go in as links.
    void RowsDroppedOnEditor(bool ctrl);
    // The server's properties dialog for a definition; on OK it is stored with the list.
    bool EditServerDefinition(TFtpServerSetting& s);
    // Local files and folders dropped on the list or the tree (into `remoteFolder`).
    void FilesDropped(const QStringList& localPaths, const AnsiString& remoteFolder);
    void QueueUploadToCurrentFolder(const AnsiString& localPath);
    // Into each file's project publishing target, else into the current folder.
    void PublishFiles(const std::vector<AnsiString>& paths);
    // 0 the active document, 2 every open document, 3 the explorer list's selection.
    void PublishDocuments(int kind);
    // One open document (a local one, saved first when modified).
    void PublishDocumentAt(int index);
    // The selected rows moved into another remote folder.
    void MoveSelectedRows(const AnsiString& targetFolder);
    // A tree folder moved into another remote folder (queued while offline).
    void MoveFolder(const AnsiString& folder, const AnsiString& targetFolder);
    // Local copies of the selected files for a drag out of the list (downloaded now).
    QStringList DownloadSelectionForDrag();

    // The address of an entry as a document name: never with the password.
    static AnsiString BuildRemoteUrl(const TFtpServerSetting& server, const AnsiString& folder,
                                     const AnsiString& name);

    // A one-line answer (caption, label, proposed and returned text); the default runs an
    // input box through the program's modal runner.
    std::function<bool(const QString& caption, const QString& label, QString& value)> Prompt;

    // RemotePanelRecipients
    bool IsConnectedTo(int kind, const AnsiString& host, int port, const AnsiString& user) const override;
    TVorCacheChange* ListingCache() override { return &connectionCache_; }
    TVorCacheChange* Notifier() override;

private:
    class FrameNotifier;
    friend class FrameNotifier;

    void BuildServerMenu();
    void BuildCommandMenus();
    void BuildFavouritesMenu(QMenu* menu, bool removing);
    void SetPanelState(int state);
    void SetConnectButtons(bool connect, bool disconnect, bool abort);
    void BeginOperation(bool keepTimer);
    void EndOperation(bool keepTimer);
    void UpdateFileMenu();
    void ShowStatus(const AnsiString& text);
    void FillFileList(const TVorListItems& listing);
    void AddListRow(const TVorListItem& entry);
    void SyncFolderTree();
    void SyncFolderNodes(QTreeWidgetItem* node, const TVorListItems& listing);
    void PopulateNodeFromCache(QTreeWidgetItem* node, const AnsiString& path);
    QTreeWidgetItem* FindFolderNode(const AnsiString& path) const;
    AnsiString GetNodePath(const QTreeWidgetItem* node) const;
    void ClearTreeAndList();
    void ShowOfflineLook(bool offline);
    void TreeExpanding(QTreeWidgetItem* node);
    void ThreadDisconnected();
    void KeepAlive();
    int ServerKind() const;
    bool FillQueueItemServer(TFtpQueueItem& task) const;
    bool QueueTask(TFtpQueueItem task, const char* duplicateText);
    // True (stop) when a selected file waits in the queue as a download and the user
    // does not want to go on.
    bool ConfirmQueuedFiles();
    void ShowQueuedOfflineInfo();
    bool AskText(const QString& caption, const QString& label, QString& value);
    std::vector<QTreeWidgetItem*> SelectedRows() const;
    QTreeWidgetItem* RowByName(const AnsiString& name, bool ignoreCase) const;
    bool IsFolderRow(const QTreeWidgetItem* row) const;
    void Error(const AnsiString& text, bool withThreadError);
    TVorListItems* OfflineListing(const AnsiString& folder);

    TRemoteServices& services_;
    std::unique_ptr<TVorClientFtpThread> thread_;
    TVorOfflineServer connectionCache_;
    std::unique_ptr<FrameNotifier> notifier_;
    AnsiString currentFolder_;
    AnsiString treeRoot_ = "/";
    AnsiString homeFolder_;
    bool connected_ = false;
    bool connecting_ = false;
    bool inOperation_ = false;
    bool offlineLook_ = false;
    bool bulkDelete_ = false;
    bool selectingNode_ = false;
    bool expandingNode_ = false;
    bool abortRequested_ = false;
    int fileFilter_ = 6;
    int viewStyle_ = 4;
    std::vector<int> defaultColumnWidths_;
    AnsiString columnsServer_;  // whose widths and sort the list shows; empty before loading
};

// The one panel while it exists.
TFTP_Frame* RemotePanel();
// The drag format of the panel's list rows (the rows themselves stay in the panel).
const char* RemoteRowsMimeType();
// The drag format of a folder of the panel's tree (it carries the folder's remote path).
const char* RemoteFolderMimeType();

} // namespace remote::ui
