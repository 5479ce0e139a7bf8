// The "Moje serwery" remote panel's transfers (TFTP_Frame): uploads through the queue, dropped
// files, publishing, moves and the downloads of a drag out of the list.
#include "remote/ui/remote_panel.h"

#include <filesystem>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTreeWidget>

#include "app/insert_file.h"
#include "app/ui/explorer_panel.h"
#include "documents/file_objects.h"
#include "documents/file_utilities.h"
#include "foundation/files.h"
#include "foundation/global_options.h"
#include "language/parsers.h"
#include "foundation/paths.h"
#include "foundation/question_sets.h"
#include "foundation/remote_url.h"
#include "foundation/settings_store.h"
#include "foundation/ui/task_dialog.h"
#include "projects/active_project.h"
#include "projects/project_paths.h"
#include "platform/ui/modal_runner.h"
#include "remote/ui/remote_panel_shared.h"
#include "remote/ui/server_properties_dialog.h"

namespace remote::ui {

namespace fs = std::filesystem;

// ---- transfers ----

int TFTP_Frame::QueueUpload(const AnsiString& localPath, const AnsiString& remoteFolder, bool isFolder) {
    // A result of -1 means the user cancelled and a batch should stop; 0 means this item was not
    // added. FilesDropped breaks off on the first and goes on after the second.
    TFtpQueueItem task;
    if (!FillQueueItemServer(task)) return 1;
    const TFtpServerSetting* s = SelectedServer();
    const bool lower = s && s->LowercaseFiles;
    const AnsiString name = A(QFileInfo(Q(localPath)).fileName());
    task.LocalPath = localPath;
    // Lower case applies to the file name alone, since the remote folder already exists under its
    // own spelling. "Logo.PNG" sent to "/img" becomes "/img/logo.png", while LocalPath keeps the
    // name on disk.
    task.RemotePath = Join(remoteFolder, lower ? AnsiString(LowerAscii(name)) : name);
    task.TaskKind = 0;
    task.IsDirectory = isFolder;
    // The check needs the server, paths and kind filled in, so it stands after them. A duplicate
    // is not refused outright: the user may queue the element a second time.
    if (services_.queue.FindDuplicate(task)) {
        const int answer = foundation::AskQuestionDlg(
            kCaption,
            U(FormatOne(Txt("Zadanie dla elementu \"%s\" znajduje się już w kolejce!\r\n\r\nDodać do kolejki?"), localPath)),
            foundation::kAskYesNoCancel, this);
        if (answer == -1) return -1;
        if (answer == 0) return 0;
    }
    task.FileSize = isFolder ? 0 : static_cast<std::int64_t>(QFileInfo(Q(localPath)).size());
    if (!services_.queue.AddItem(task)) return 0;  // the user kept the page back
    const AnsiString companion = localPath + ".add";
    std::error_code ec;
    // A file "a.html" takes its companion "a.html.add" along if that exists. Folders have none,
    // and a file that is itself an .add file is excluded so that no "a.html.add.add" is looked
    // for. With the error code passed, a failing file check counts as no companion instead of
    // throwing.
    if (!isFolder && foundation::ReadSettingBool("Main", "FTP_KeepAddFilesOnServer", true) &&
        !EndsWithNoCase(localPath, ".add") && fs::is_regular_file(NativePath(companion), ec)) {
        // The copy brings over the server and the kind of task, so only paths and size change. The
        // remote name is built on the finished RemotePath and so follows the lower-case setting
        // too.
        TFtpQueueItem add = task;
        add.LocalPath = companion;
        add.RemotePath = task.RemotePath + ".add";
        add.FileSize = static_cast<std::int64_t>(QFileInfo(Q(companion)).size());
        // A companion already queued is passed over without a question, and its outcome does not
        // affect the result, which speaks for the main file.
        if (!services_.queue.FindDuplicate(add)) services_.queue.AddItem(add);
    }
    return 1;
}

int TFTP_Frame::QueueDownload(const AnsiString& localFolder, const AnsiString& remotePath, std::int64_t size,
                              bool isFolder) {
    // Gives the same results as QueueUpload: 1 for queued, 0 for skipped and -1 when the user
    // cancels the whole batch.
    TFtpQueueItem task;
    if (!FillQueueItemServer(task)) return 0;
    AnsiString folder = localFolder;
    // The local folder may come with or without its final slash: "D:/site" and "D:/site/" both
    // lead to "D:/site/a.html" for a remote file a.html.
    if (folder.empty() || folder.back() != '/') folder += '/';
    task.LocalPath = folder + foundation::ExtractUrlFileName(remotePath);
    task.RemotePath = remotePath;
    // The kind tells the direction: 1 is a download here, 0 an upload in QueueUpload and 3 a move
    // on the server in MoveFolder.
    task.TaskKind = 1;
    task.IsDirectory = isFolder;
    if (services_.queue.FindDuplicate(task)) {
        const int answer = foundation::AskQuestionDlg(
            kCaption,
            U(FormatOne(Txt("Zadanie dla elementu \"%s\" znajduje się już w kolejce!\r\n\r\nDodać do kolejki?"), remotePath)),
            foundation::kAskYesNoCancel, this);
        if (answer == -1) return -1;
        if (answer == 0) return 0;
    }
    task.FileSize = size;
    services_.queue.AddItem(task);
    return 1;
}

// Queues each selected row and then saves and offers to start the queue once for all of them,
// instead of once per file.
void TFTP_Frame::QueueSelectedDownloads(const AnsiString& localFolder) {
    if (currentFolder_.empty() || localFolder.empty()) return;
    bool added = false;
    for (QTreeWidgetItem* row : SelectedRows()) {
        const bool folder = IsFolderRow(row);
        // The size comes from the row's data, not from the column text, which may be formatted or
        // show question marks for a link.
        const std::int64_t size = folder ? 0 : static_cast<std::int64_t>(row->data(0, kSizeRole).toLongLong());
        const int result = QueueDownload(localFolder, Join(currentFolder_, A(row->text(0))), size, folder);
        // Cancel ends the loop, but tasks queued before it stay in the queue and are still saved
        // and offered below.
        if (result < 0) break;
        added = added || result == 1;
    }
    if (added) services_.queue.SaveAndOfferStart(connected_);
}

void TFTP_Frame::QueueFolderDownload(const AnsiString& localFolder, const AnsiString& remoteFolder) {
    // The server's root is refused, as it has no name of its own to give the local folder.
    if (remoteFolder.empty() || remoteFolder == "/") return;
    if (QueueDownload(localFolder, remoteFolder, 0, true) == 1) services_.queue.SaveAndOfferStart(connected_);
}

// Opens the dropped files for editing or inserts a link into the document. Folders are ignored.
// One file of another type is enough to send the whole drop to the link branch, and there only the
// first row is used. With ctrl held, everything is opened whatever its type.
void TFTP_Frame::RowsDroppedOnEditor(bool ctrl) {
    std::vector<QTreeWidgetItem*> rows = SelectedRows();
    std::erase_if(rows, [this](QTreeWidgetItem* r) { return IsFolderRow(r); });
    if (rows.empty()) return;
    // A page or a file the editor colours is edited; anything else (an image) is linked to.
    const bool editable = ctrl || std::all_of(rows.begin(), rows.end(), [](QTreeWidgetItem* row) {
        const AnsiString name = A(row->text(0));
        const AnsiString ext = documents::ExtractFileExtOf(name);
        return documents::MatchesExtensionList(ext, foundation::HTML_Files_Filter) ||
               documents::MatchesExtensionList(ext, language::GetSchemeFileMasks());
    });
    if (editable) return PMNU_FTP_FilesList_OpenClick();
    TFtpServerSetting* s = SelectedServer();
    if (!s) return;
    const AnsiString name = A(rows.front()->text(0));
    AnsiString url = BuildRemoteUrl(*s, currentFolder_, name);
    const AnsiString scheme = url.substr(0, url.find("://"));
    // Only plain FTP addresses are put through the mapping to a web address. Any other scheme goes
    // into the document as the address built above.
    if (scheme == "ftp" || scheme == "ftps") {
        // The mapping finds an FTP server by its whole account, password included; the
        // look-up address never leaves here.
        const auto map = [&](std::optional<foundation::ServerDefinition>& server) {
            // The server is fetched anew on each call, because the lambda runs a second time after
            // a dialog in which its definition may have been changed.
            const TFtpServerSetting* now = SelectedServer();
            if (!now) return AnsiString();
            return foundation::MapRemoteUrlToWebEx(
                foundation::BuildRemoteUrl(scheme, now->Hostname, now->Port, now->Username, now->Password,
                                           Join(currentFolder_, name)),
                server);
        };
        std::optional<foundation::ServerDefinition> server;
        AnsiString web = map(server);
        // The question comes up only when no mapping was found. Refusing it keeps the remote
        // address and the insertion still goes ahead.
        if (web.empty() &&
            foundation::AskQuestionDlg(
                "Wstawianie pliku",
                "Wstawienie do dokumentu pliku przeciągniętego z serwera FTP wymaga przypisania odpowiedniego "
                "mapowania pomiędzy serwerem FTP a adresem URL. W przeciwnym wypadku wstawianie ścieżki będą miały "
                "postać ftp://...\r\n\r\nCzy chcesz przypisać to mapowanie teraz?",
                foundation::kAskYesNo, this) == 1) {
            // If the mapping named a server and it is still in the list, its own properties are
            // opened; otherwise the general network settings are. Leaving the properties without
            // accepting them drops the insertion altogether.
            if (TFtpServerSetting* profile = server ? services_.servers.FindServer(server->Name) : nullptr) {
                if (!EditServerDefinition(*profile)) return;
            } else if (services_.showNetworkSettings) {
                services_.showNetworkSettings();
            }
            // Asks again after the dialogs. If there is still no web address, the remote one stays
            // in url.
            web = map(server);
        }
        if (!web.empty()) url = web;
    }
    // A remote address goes in without the account (the link routine drops it).
    app::InsertFileIntoDoc(url, false);
}

// The qualified name is needed to reach the free function, since the bare name would find this
// member, which takes different arguments.
bool TFTP_Frame::EditServerDefinition(TFtpServerSetting& s) { return remote::ui::EditServerDefinition(services_, s, this); }

// Queues files dropped from outside into a remote folder. Without a connection this works only in
// offline mode, where the tasks wait in the queue. Paths that no longer exist are passed over.
void TFTP_Frame::FilesDropped(const QStringList& localPaths, const AnsiString& remoteFolder) {
    if (remoteFolder.empty() || inOperation_) return;
    if (!connected_ && !foundation::ReadSettingBool("Main", "FTP_OfflineMode", true)) return;
    bool added = false;
    for (const QString& p : localPaths) {
        const QFileInfo info(p);
        if (!info.exists()) continue;
        // A .zip is queued as a single file even where it is reported as a directory. The other
        // upload paths here apply the same rule, so they should change together.
        const bool folder = info.isDir() && !p.endsWith(".zip", Qt::CaseInsensitive);
        const int result = QueueUpload(A(p), remoteFolder, folder);
        if (result < 0) break;
        // Only a result of 1 counts, so a drop in which everything was skipped does not bring up
        // the offer to start the queue.
        added |= result == 1;
    }
    if (added) services_.queue.SaveAndOfferStart(connected_);
}

// Uploads one element to the folder shown and offers to start the queue right away. PublishFiles
// falls back on it for files without a publishing entry, so each such file brings its own offer.
void TFTP_Frame::QueueUploadToCurrentFolder(const AnsiString& localPath) {
    if (currentFolder_.empty()) return;
    if (!connected_ && !foundation::ReadSettingBool("Main", "FTP_OfflineMode", true)) return;
    const QFileInfo info(Q(localPath));
    if (!info.exists()) return;
    if (QueueUpload(localPath, currentFolder_, info.isDir() && !info.fileName().endsWith(".zip", Qt::CaseInsensitive)) == 1)
        services_.queue.SaveAndOfferStart(connected_);
}

// Sends each file to the place its project publishes to, whichever server is selected in the
// panel. A file that cannot be published gets a message and the loop goes on with the next one.
void TFTP_Frame::PublishFiles(const std::vector<AnsiString>& paths) {
    bool added = false;
    projects::TProjects& list = projects::ProjectList();
    for (const AnsiString& path : paths) {
        const int index = projects::FindProjectOfFile(list, path);
        const projects::TProject* project = index >= 0 ? list.GetProject(index) : nullptr;
        if (!project || project->Publishings.empty()) {
            QueueUploadToCurrentFolder(path);
            continue;
        }
        // The first entry marked as default wins, and without one the first entry of all is used.
        // The list cannot be empty here, as the check above has sent such projects elsewhere.
        int target = 0;
        for (size_t i = 0; i < project->Publishings.size(); ++i)
            if (project->Publishings[i].IsDefault) {
                target = static_cast<int>(i);
                break;
            }
        const projects::TPublishingInfo& entry = project->Publishings[static_cast<size_t>(target)];
        const TFtpServerSetting* s = services_.servers.FindServer(entry.ServerName);
        if (!s) {
            foundation::ShowMessageDlg(foundation::kMsgWarning, "Błąd!",
                                       U(FormatOne(Txt("Serwer mapowania dla tego pliku o nazwie \"%s\" nie istnieje!\r\n"
                                                       "\r\nSprawdź listę serwerów w ustawieniach programu."),
                                                   entry.ServerName)),
                                       this);
            continue;
        }
        const AnsiString folder = projects::GetPublishingFolderPath(entry, project->RootDir);
        // Comparing with the slash included keeps out a neighbour with a similar name: for folder
        // "C:/www" the file "C:/www2/a.html" is refused. It also guarantees that the remainder
        // below starts with a slash.
        if (path.compare(0, folder.size() + 1, folder + "/") != 0) {
            foundation::ShowMessageDlg(foundation::kMsgWarning, "Uwaga!",
                                       U(FormatOne(Txt("Mapowanie projektu, do którego należy plik \"%s\" nie dopuszcza "
                                                       "publikacji tego pliku!"),
                                                   path)),
                                       this);
            continue;
        }
        const AnsiString below = path.substr(folder.size());  // "/sub/name"
        TFtpQueueItem task;
        SetQueueItemServer(task, *s);
        const size_t slash = below.rfind('/');
        // For folder "C:/www" and file "C:/www/img/A.png" the remainder is "/img/A.png", which
        // splits into "/img/" and "A.png". With the remote folder "/public" the target becomes
        // "/public/img/A.png". A file directly in the folder gives just "/" as its first part.
        const AnsiString folderPart = below.substr(0, slash + 1), name = below.substr(slash + 1);
        task.LocalPath = path;
        task.RemotePath = Join(entry.RemoteFolder + folderPart, s->LowercaseFiles ? AnsiString(LowerAscii(name)) : name);
        task.TaskKind = 0;
        const QFileInfo info(Q(path));
        task.IsDirectory = info.isDir() && !info.fileName().endsWith(".zip", Qt::CaseInsensitive);
        // Any answer but yes skips this file only. Cancel does not end the batch here, unlike in
        // FilesDropped.
        if (services_.queue.FindDuplicate(task) &&
            foundation::AskQuestionDlg(
                kCaption,
                U(FormatOne(Txt("Zadanie dla elementu \"%s\" znajduje się już w kolejce!\r\n\r\nDodać do kolejki?"), path)),
                foundation::kAskYesNoCancel, this) != 1)
            continue;
        task.FileSize = static_cast<std::int64_t>(info.size());
        // The queue may turn an item down, and then it must not count towards the offer made at
        // the end.
        if (!services_.queue.AddItem(task)) continue;
        added = true;
    }
    if (added) services_.queue.SaveAndOfferStart(connected_);
}

// Publishes one open document. An index out of range, an untitled document and one opened from a
// server are all ignored.
void TFTP_Frame::PublishDocumentAt(int index) {
    documents::TFileObjects& docs = documents::FileObjects();
    if (index < 0 || index >= docs.GetCount()) return;
    const AnsiString name = docs.GetFileName(index);
    if (name == foundation::kUntitledDocumentName || foundation::IsRemotePath(name)) return;
    // Publishing sends the file on disk, so changes in the editor must be saved first, and a
    // failed save stops it. The name is read again afterwards, so the one that holds after saving
    // is used.
    if (docs.IsModified(index) && !docs.SaveDocument(index)) return;
    PublishFiles({docs.GetFileName(index)});
}

// Collects paths and hands them to PublishFiles in one go. Kind 0 takes the active document, kind
// 3 the selection in the explorer panel, and any other kind all open documents.
void TFTP_Frame::PublishDocuments(int kind) {
    documents::TFileObjects& docs = documents::FileObjects();
    std::vector<AnsiString> paths;
    // For a document that cannot be published the lambda returns false in single mode, which ends
    // the command, and true in a batch, where the others go on.
    const auto take = [&](int index, bool single) {
        const AnsiString name = docs.GetFileName(index);
        if (name == foundation::kUntitledDocumentName || foundation::IsRemotePath(name)) return !single;
        if (docs.IsModified(index) && !docs.SaveDocument(index)) return !single;
        paths.push_back(docs.GetFileName(index));
        return true;
    };
    if (kind == 0) {
        const int active = docs.GetActiveIndex();
        if (active < 0 || !take(active, true)) return;
    } else if (kind == 3) {
        const app::TExplorer_Frame* explorer = app::ExplorerFrame();
        if (!explorer) return;
        // The selection may name elements deleted in the meantime, so each path is checked on disk
        // before it is taken.
        for (const AnsiString& path : explorer->SelectedPaths())
            if (foundation::FileExistsSafe(path) || foundation::DirExistsSafe(path)) paths.push_back(path);
    } else {
        for (int i = docs.GetCount() - 1; i >= 0; --i) take(i, false);
    }
    PublishFiles(paths);
}

// Moves the selection into another remote folder. Connected, the elements are renamed on the
// server one after another; otherwise each becomes a task in the queue.
void TFTP_Frame::MoveSelectedRows(const AnsiString& targetFolder) {
    if (thread_->Busy() || inOperation_ || currentFolder_.empty()) return;
    std::vector<QTreeWidgetItem*> rows = SelectedRows();
    // All rows are checked before the first move, so a bad target leaves everything where it was.
    // Moving "/a/b" to "/a/b/c" is refused, while "/a/bc" is allowed because the comparison
    // includes the final slash.
    for (QTreeWidgetItem* row : rows) {
        if (IsRemotePathWithin(Join(currentFolder_, A(row->text(0))), targetFolder)) {
            Error(FormatOne(Txt("Nie można przenieść folderu \"%s\" do samego siebie!"), A(row->text(0))), false);
            return;
        }
    }
    // Names and kinds are copied out first, because the rows belong to the list and would be
    // deleted if it were refilled during the dialogs and server calls that follow.
    std::vector<std::pair<AnsiString, bool>> items;
    for (QTreeWidgetItem* row : rows) items.emplace_back(A(row->text(0)), IsFolderRow(row));
    if (!connected_) {
        bool queued = false;
        for (const auto& [name, folder] : items) {
            TFtpQueueItem task;
            task.TaskKind = 3;
            task.RemotePath = Join(currentFolder_, name);
            // For a move, LocalPath holds the new path on the server and not a path on this
            // computer.
            task.LocalPath = Join(targetFolder, name);
            task.IsDirectory = folder;
            task.FileSize = -1;
            // The call stands to the right of |= so that it runs for every element. A
            // short-circuiting "queued ||" would stop queuing after the first success.
            queued |= QueueTask(task, "Zadanie przeniesienia tego folderu znajduje się już w kolejce!");
        }
        if (queued) {
            services_.queue.SaveAndOfferStart(false);
            ShowQueuedOfflineInfo();
        }
        return;
    }
    BeginOperation(false);
    bool allFolders = false;
    for (const auto& [name, folder] : items) {
        // Each folder needs its own confirmation until the user answers yes to all, which is
        // answer 2. Answer 0 skips just this folder, and files are moved without this question.
        if (folder && !allFolders) {
            const int answer = foundation::AskQuestionDlg(
                "Konieczne potwierdzenie!",
                U(FormatOne(Txt("Próbujesz przenieść cały katalog \"%s\". Chcesz kontynuować?"), name)),
                foundation::kAskYesAllNo, this);
            if (answer == 0) continue;
            allFolders = answer == 2;
        }
        const AnsiString newPath = Join(targetFolder, name);
        bool exists = false;
        // The return value says whether the check itself worked, and exists carries its outcome.
        // If the check fails the rest is given up, since a move could otherwise overwrite a file
        // unannounced.
        if (!thread_->FileExists(newPath, exists)) {
            Error(Txt("Próba sprawdzenia, czy plik o takiej nazwie już istnieje, nie powiodła się!"), true);
            break;
        }
        // Refusing to overwrite ends the whole batch and not only this element. What was moved
        // before stays in its new place.
        if (exists && foundation::AskQuestionDlg("Czy na pewno wykonać tę operację?",
                                                 U(FormatOne(Txt("Plik \"%s\" już istnieje! Czy chcesz go nadpisać?"),
                                                             newPath)),
                                                 foundation::kAskYesNo, this) != 1)
            break;
        if (!thread_->Rename(Join(currentFolder_, name), newPath, {}, true)) {
            Error(Txt("Próba przeniesienia elementu nie powiodła się!"), true);
            break;
        }
    }
    // The failures above use break and not return, so that the operation begun before the loop is
    // closed here in every case.
    EndOperation(false);
}

// Moves one folder given by its path, as opposed to the selected rows. The root cannot be moved,
// nor can a folder be put into itself or anything below it.
void TFTP_Frame::MoveFolder(const AnsiString& folder, const AnsiString& targetFolder) {
    if (thread_->Busy() || inOperation_ || folder.empty() || folder == "/") return;
    if (IsRemotePathWithin(folder, targetFolder))
        return Error(FormatOne(Txt("Nie można przenieść folderu \"%s\" do samego siebie!"),
                               folder.substr(folder.rfind('/') + 1)),
                     false);
    // The folder keeps its name under the new parent: "/www/old" moved to "/arch" becomes
    // "/arch/old".
    const AnsiString name = folder.substr(folder.rfind('/') + 1), newPath = Join(targetFolder, name);
    if (!connected_) {
        if (!foundation::ReadSettingBool("Main", "FTP_OfflineMode", true)) return;
        TFtpQueueItem task;
        task.TaskKind = 3;
        task.RemotePath = folder;
        task.LocalPath = newPath;
        task.IsDirectory = true;
        task.FileSize = -1;
        // Without a server to fill in there is nothing the task could run against, so it is not
        // queued.
        if (!FillQueueItemServer(task)) return;
        if (services_.queue.FindDuplicate(task)) {
            foundation::ShowMessageDlg(foundation::kMsgInformation, "Informacja",
                                       "Zadanie przeniesienia tego folderu znajduje się już w kolejce!", this);
            return;
        }
        services_.queue.AddItem(task);
        services_.queue.SaveAndOfferStart(false);
        ShowQueuedOfflineInfo();
        return;
    }
    BeginOperation(false);
    AnsiString token;
    // Only WebDAV goes through the lock check, and the move goes ahead only if that returns 1. The
    // token it hands back is passed on to Rename; on other servers it stays empty.
    if (!thread_->IsDav() ||
        CheckRemoteLock(folder, FormatOne(Txt("Czy na pewno chcesz przenieść go do folderu \"%s\"?"), targetFolder),
                        token) == 1)
        if (!thread_->Rename(folder, newPath, token, true)) Error(Txt("Próba przeniesienia elementu nie powiodła się!"), true);
    EndOperation(false);
}

// Downloads the selected files to a temporary folder and returns their local paths for the drag.
// It needs a live connection with no other work running, and otherwise returns an empty list.
// Nothing here deletes the files afterwards.
QStringList TFTP_Frame::DownloadSelectionForDrag() {
    QStringList out;
    if (!connected_ || thread_->Busy() || currentFolder_.empty()) return out;
    std::vector<QTreeWidgetItem*> rows = SelectedRows();
    // The process number in the name keeps two running copies of the program from writing into
    // each other's folder.
    const QString folder = QDir::tempPath() + "/vorlan-drag-" + QString::number(QCoreApplication::applicationPid());
    QDir().mkpath(folder);
    BeginOperation(false);
    for (QTreeWidgetItem* row : rows) {
        if (IsFolderRow(row)) continue;
        const QString local = folder + "/" + row->text(0);
        // A file that fails is reported and left out, and the loop goes on, so the list holds only
        // files whose download succeeded.
        if (thread_->DownloadFile(Join(currentFolder_, A(row->text(0))), A(local), false)) out << local;
        else Error(FormatOne(Txt("Próba pobrania pliku \"%s\" nie powiodła się!"), A(row->text(0))), true);
    }
    EndOperation(false);
    return out;
}

} // namespace remote::ui
