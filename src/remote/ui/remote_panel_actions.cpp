// The "Moje serwery" remote panel's file commands (TFTP_Frame): tasks queued while offline, new
// folder, rename, delete, access rights, opening documents and the rows' addresses.
#include "remote/ui/remote_panel.h"

#include <QApplication>
#include <QClipboard>
#include <QTreeWidget>

#include "documents/file_object.h"
#include "documents/file_objects.h"
#include "documents/file_utilities.h"
#include "documents/remote_documents.h"
#include "editor/model/memo_source.h"
#include "foundation/question_sets.h"
#include "foundation/remote_url.h"
#include "foundation/settings_store.h"
#include "foundation/ui/task_dialog.h"
#include "platform/ui/modal_runner.h"
#include "remote/ui/remote_helper_dialogs.h"
#include "remote/ui/remote_panel_shared.h"

namespace remote::ui {

// ---- queue tasks ----

bool TFTP_Frame::FillQueueItemServer(TFtpQueueItem& task) const {
    // The selected definition fills the task first, and an open connection then overwrites the
    // address and account fields. The order matters: with the two swapped, an edited definition
    // could send a queued task to a server other than the one the panel is connected to.
    const TFtpServerSetting* s = SelectedServer();
    if (s) SetQueueItemServer(task, *s);
    // A connection goes on where it was made.
    if (connected_) {
        task.IsDav = thread_->IsDav();
        task.IsSftp = thread_->IsSftp();
        task.ServerName = thread_->GetHost();
        task.ServerPort = thread_->GetPort();
        task.ServerUsername = thread_->GetUsername();
        task.ServerPassword = thread_->GetPassword();
    }
    // False only when there is neither a selected server nor a connection. QueueTask then gives up
    // without a message, because the task would have no destination.
    return s || connected_;
}

// Takes the task by value, so the caller's copy keeps its empty server fields. The result tells
// the caller whether something was really added, and callers save the queue and show the offline
// notice only on true.
bool TFTP_Frame::QueueTask(TFtpQueueItem task, const char* duplicateText) {
    // The server fields must be filled before the duplicate search, so that the queue compares a
    // task that already names its server. The same path on two servers is not the same job.
    if (!FillQueueItemServer(task)) return false;
    if (services_.queue.FindDuplicate(task)) {
        foundation::ShowMessageDlg(foundation::kMsgWarning, kCaption,
                                   U(Txt(duplicateText) + "\r\n\r\n" + task.RemotePath), this);
        return false;
    }
    services_.queue.AddItem(std::move(task));
    return true;
}

// The result reads the other way round from the name: true means the user declined and the caller
// must stop, false means carry on. Switching the question off, an empty selection and no known
// server all give false.
bool TFTP_Frame::ConfirmQueuedFiles() {
    if (!foundation::ReadSettingBool("Main", "FTP_AskWhenOperatingOnQueueFiles", true)) return false;
    const std::vector<QTreeWidgetItem*> rows = SelectedRows();
    if (rows.empty()) return false;
    // The server as the queue knows it: the open connection, else the definition.
    AnsiString host, user;
    int port = 0;
    // Host, port and user come from one source and are never mixed, since together they form the
    // key for the queue look-up below.
    if (connected_) {
        host = thread_->GetHost();
        port = thread_->GetPort();
        user = thread_->GetUsername();
    } else if (const TFtpServerSetting* s = SelectedServer()) {
        host = s->Hostname;
        port = s->Port;
        user = s->Username;
    } else {
        return false;
    }
    for (QTreeWidgetItem* row : rows) {
        const AnsiString name = A(row->text(0));
        if (!services_.queue.HasQueuedDownload(host, port, user, Join(currentFolder_, name))) continue;
        // The first queued row settles the whole selection. With rows a, b and c where only b is
        // queued, a is passed over, the question names b, and c is not looked up at all. Any
        // answer but yes (1) becomes true, which makes the caller stop.
        return foundation::AskQuestionDlg(
                   kCaption,
                   U(FormatOne(Txt("Próbujesz wykonać operację na pliku, który znajduje się w kolejce plików (\"%s\")."
                                   "\r\n\r\nCzy na pewno chcesz kontynuować?"),
                               name)),
                   foundation::kAskYesNo, this) != 1;
    }
    return false;
}

void TFTP_Frame::ShowQueuedOfflineInfo() {
    if (foundation::ReadSettingBool("Main", "FTP_ShowMessageOnOfflineQueueAdd", true) &&
        foundation::ReadSettingBool("Main", "FTP_OfflineMode", true))
        foundation::ShowMessageDlg(foundation::kMsgInformation, "Informacja",
                                   "Operacja została dodana do kolejki i zostanie wykonana przy następnym połączeniu z "
                                   "serwerem.",
                                   this);
}

// ---- file operations ----

void TFTP_Frame::PMNU_FTP_FilesList_NewFolderClick() {
    // Commands here share this kind of guard: no folder on show, a busy connection thread or an
    // operation already under way makes the click do nothing.
    if (currentFolder_.empty() || thread_->Busy() || inOperation_) return;
    // Without a connection the command goes on only if offline mode is on, because the work then
    // ends up as a queue task instead of a server command.
    if (!connected_ && !foundation::ReadSettingBool("Main", "FTP_OfflineMode", true)) return;
    QString name = "nowy_folder";
    if (!AskText(T("Nowy folder"), T("Podaj nazwę nowego folderu:"), name)) return;
    const AnsiString folder = Trim(A(name));
    if (folder.empty()) return;
    if (QTreeWidgetItem* row = RowByName(folder, true)) {
        foundation::ShowMessageDlg(foundation::kMsgWarning, kCaption,
                                   IsFolderRow(row) ? "Folder o takiej nazwie już istnieje!"
                                                    : "Plik lub katalog o takiej nazwie już istnieje!",
                                   this);
        return;
    }
    const AnsiString path = Join(currentFolder_, folder);
    if (connected_) {
        // BeginOperation and EndOperation have to stay paired on each path. A failed MakeFolder
        // only reports its error and still reaches EndOperation.
        BeginOperation(false);
        if (!thread_->MakeFolder(path, {})) Error(Txt("Próba utworzenia folderu nie powiodła się!"), true);
        EndOperation(false);
        return;
    }
    TFtpQueueItem task;
    // TaskKind selects the queued action. In this panel 2 is delete, 3 is rename, 4 is create
    // folder and 5 is change access rights. Keep the numbers as they are, since the queue is saved
    // and may be run later.
    task.TaskKind = 4;
    task.RemotePath = path;
    task.IsDirectory = true;
    task.FileSize = -1;
    // A duplicate or a missing server ends the command here, so the queue is neither saved nor
    // offered for starting when nothing was added to it.
    if (!QueueTask(task, "Zadanie utworzenia tego folderu znajduje się już w kolejce!")) return;
    services_.queue.SaveAndOfferStart(false);
    ShowQueuedOfflineInfo();
}

void TFTP_Frame::PMNU_FTP_FilesList_RenameClick() {
    std::vector<QTreeWidgetItem*> rows = SelectedRows();
    if (rows.empty() || currentFolder_.empty() || thread_->Busy() || inOperation_) return;
    if (!connected_ && !foundation::ReadSettingBool("Main", "FTP_OfflineMode", true)) return;
    // True from ConfirmQueuedFiles means the user backed out, hence the return on what looks like
    // a confirmation.
    if (ConfirmQueuedFiles()) return;
    if (rows.size() > 1 &&
        foundation::AskQuestionDlg(kCaption,
                                   "Wybrałeś opcję zmiany nazwy dla wielu plików jednocześnie. Program będzie teraz "
                                   "pytał o nowe nazwy dla każdego z zaznaczonych plików.\r\n\r\nCzy chcesz "
                                   "kontynuować?",
                                   foundation::kAskYesNo, this) != 1)
        return;
    bool queued = false;
    BeginOperation(false);
    // Names and folder flags are copied out before the first rename. The loop then works from the
    // copies and holds no row pointers while dialogs open and the server is changed.
    std::vector<std::pair<AnsiString, bool>> items;
    for (QTreeWidgetItem* row : rows) items.emplace_back(A(row->text(0)), IsFolderRow(row));
    for (const auto& [oldName, folder] : items) {
        QString name = Q(oldName);
        bool valid = false;
        // Repeats until the name is valid or the dialog is cancelled. The rejected text stays in
        // name, so the user corrects it instead of typing it again. Cancelling leaves valid false,
        // which skips this item but goes on to the next one.
        while (!valid) {
            if (!AskText(T("Zmiana nazwy"), folder ? T("Podaj nową nazwę katalogu") : T("Podaj nową nazwę pliku"), name))
                break;
            if (documents::IsValidFileName(A(name))) {
                valid = true;
            } else {
                foundation::ShowMessageDlg(foundation::kMsgWarning, "Uwaga!",
                                           "Nazwa pliku lub katalogu nie może zawierać znaków \"\\ / : * ? \" < > "
                                           "|\".\r\n\r\nPodaj inną nazwę dla tego elementu!",
                                           this);
            }
        }
        const AnsiString newName = Trim(A(name));
        // Trimming comes after validation, so a name made only of spaces can still turn out empty
        // here. An empty or unchanged name means there is nothing to rename, and the item is
        // skipped quietly.
        if (!valid || newName.empty() || newName == oldName) continue;
        if (RowByName(newName, false)) {
            foundation::ShowMessageDlg(foundation::kMsgWarning, kCaption,
                                       folder ? "Katalog o takiej nazwie już istnieje!"
                                              : "Plik lub katalog o takiej nazwie już istnieje!",
                                       this);
            continue;
        }
        const AnsiString oldPath = Join(currentFolder_, oldName), newPath = Join(currentFolder_, newName);
        if (connected_) {
            AnsiString token;
            // Files are checked for a lock on each protocol, folders only over WebDAV. The check
            // also fills token, which Rename passes on for a locked WebDAV resource. A negative
            // result stops the batch and 0 skips just this item.
            if (!folder || thread_->IsDav()) {
                const int go = CheckRemoteLock(oldPath, Txt("Czy na pewno chcesz zmienić jego nazwę?"), token);
                if (go < 0) break;
                if (go == 0) continue;
            }
            // A failed rename ends the batch, while the items renamed before it keep their new
            // names. The break still leads to EndOperation below.
            if (!thread_->Rename(oldPath, newPath, token, false)) {
                Error(Txt("Próba zmiany nazwy nie powiodła się!"), true);
                break;
            }
        } else {
            TFtpQueueItem task;
            task.TaskKind = 3;
            task.RemotePath = oldPath;
            // For a rename task LocalPath carries the new remote path, not a file on this
            // computer.
            task.LocalPath = newPath;
            task.IsDirectory = folder;
            // With |= QueueTask is called for each item, even once queued is already true.
            // Rewriting it as a short-circuiting || with queued on the left would drop the items
            // after the first success.
            queued |= QueueTask(task, "Zadanie zmiany nazwy tego pliku lub katalogu znajduje się już w kolejce!");
        }
    }
    EndOperation(false);
    // The queue is saved and the notice shown once for the batch, and only after EndOperation has
    // closed the operation.
    if (queued) {
        services_.queue.SaveAndOfferStart(false);
        ShowQueuedOfflineInfo();
    }
}

void TFTP_Frame::PMNU_FTP_FilesList_DeleteClick() {
    std::vector<QTreeWidgetItem*> rows = SelectedRows();
    if (rows.empty() || currentFolder_.empty() || thread_->Busy() || inOperation_) return;
    if (!connected_ && !foundation::ReadSettingBool("Main", "FTP_OfflineMode", true)) return;
    if (ConfirmQueuedFiles()) return;
    bool yes;
    if (rows.size() == 1) {
        const AnsiString name = A(rows[0]->text(0));
        // A row is a link when its link role holds a target. The link test comes before the folder
        // test in the wording too, so a link to a folder is described as a link and the user is
        // not told that the folder goes.
        const bool link = !rows[0]->data(0, kLinkRole).toString().isEmpty();
        const char* caption = link ? "Potwierdzenie usunięcia łącza symbolicznego"
                              : IsFolderRow(rows[0]) ? "Potwierdzenie usunięcia folderu"
                                                     : "Potwierdzenie usunięcia pliku";
        const char* text = link ? "Czy na pewno chcesz usunąć łącze \"%s\"?"
                           : IsFolderRow(rows[0]) ? "Czy na pewno chcesz usunąć folder \"%s\"?"
                                                  : "Czy na pewno chcesz usunąć plik \"%s\"?";
        yes = foundation::AskQuestionDlg(caption, U(FormatOne(Txt(text), name)), foundation::kAskYesNo, this) == 1;
    } else {
        yes = foundation::AskQuestionDlg("Potwierdzenie usunięcia plików", "Czy na pewno chcesz usunąć zaznaczone elementy?",
                                         foundation::kAskYesNo, this) == 1;
    }
    if (!yes) return;
    std::vector<AnsiString> folders, files;
    std::vector<std::int64_t> sizes;
    for (QTreeWidgetItem* row : rows) {
        const bool link = !row->data(0, kLinkRole).toString().isEmpty();
        // A link to a folder goes with the files, so that DeleteFile removes the link itself.
        // Treating it as a folder would call RemoveFolder on it. The files and sizes lists are
        // filled in step and share their index.
        if (IsFolderRow(row) && !link) {
            folders.push_back(A(row->text(0)));
        } else {
            files.push_back(A(row->text(0)));
            sizes.push_back(row->data(0, kSizeRole).toLongLong());
        }
    }
    if (connected_) {
        BeginOperation(false);
        // Folders go first, then files. A refusal to continue or a failure among the folders ends
        // the whole command, so the files are left untouched.
        for (const AnsiString& name : folders) {
            AnsiString token;
            // Only WebDAV folders are checked for a lock. For other protocols token stays empty
            // and RemoveFolder is called straight away.
            if (thread_->IsDav()) {
                const int go = CheckRemoteLock(Join(currentFolder_, name), Txt("Czy na pewno chcesz go usunąć?"), token);
                if (go < 0) return EndOperation(false);
                if (go == 0) continue;
            }
            if (!thread_->RemoveFolder(Join(currentFolder_, name), false, token)) {
                Error(FormatOne(Txt("Próba usunięcia folderu \"%s\" nie powiodła się!"), name), true);
                return EndOperation(false);
            }
        }
        // Marks a large batch: 10 files leave it false, 11 set it. It is raised after the folder
        // loop, so the early returns above have no flag to clear.
        bulkDelete_ = files.size() > 10;
        for (const AnsiString& name : files) {
            AnsiString token;
            const int go = CheckRemoteLock(Join(currentFolder_, name), Txt("Czy na pewno chcesz go usunąć?"), token);
            if (go < 0) break;
            if (go == 0) continue;
            if (!thread_->DeleteFile(Join(currentFolder_, name), token)) {
                Error(FormatOne(Txt("Próba usunięcia pliku \"%s\" nie powiodła się!"), name), true);
                break;
            }
        }
        EndOperation(false);
        // Cleared before the single refresh that follows a large batch, so the refresh runs as an
        // ordinary one. This also happens when the loop stopped early, so the list shows what was
        // really deleted.
        if (bulkDelete_) {
            bulkDelete_ = false;
            RefreshCurrentFolder();
        }
        return;
    }
    bool queued = false;
    for (const AnsiString& name : folders) {
        TFtpQueueItem task;
        task.TaskKind = 2;
        task.RemotePath = Join(currentFolder_, name);
        task.IsDirectory = true;
        task.FileSize = -1;
        queued |= QueueTask(task, "Zadanie usunięcia tego folderu znajduje się już w kolejce!");
    }
    for (size_t i = 0; i < files.size(); ++i) {
        TFtpQueueItem task;
        task.TaskKind = 2;
        task.RemotePath = Join(currentFolder_, files[i]);
        // The size recorded for the row travels with the task. Links arrive in this loop as well
        // and are queued without setting the folder flag.
        task.FileSize = sizes[i];
        queued |= QueueTask(task, "Zadanie usunięcia tego pliku znajduje się już w kolejce!");
    }
    if (queued) {
        services_.queue.SaveAndOfferStart(false);
        ShowQueuedOfflineInfo();
    }
}

void TFTP_Frame::PMNU_FTP_FilesList_ChangeModeClick() {
    std::vector<QTreeWidgetItem*> rows = SelectedRows();
    // A connected WebDAV server is excluded, as access rights in this form are set only through
    // FTP or SFTP.
    if (rows.empty() || currentFolder_.empty() || thread_->Busy() || (connected_ && thread_->IsDav())) return;
    if (ConfirmQueuedFiles()) return;
    if (rows.size() > 1 &&
        foundation::AskQuestionDlg(kCaption, "Czy chcesz ustawić te same atrybuty dla wszystkich zaznaczonych plików?",
                                   foundation::kAskYesNo, this) != 1) {
        foundation::ShowMessageDlg(foundation::kMsgInformation, kCaption, "Wybierz tylko jeden plik!", this);
        return;
    }
    TCHModDlg dialog(this);
    // One dialog serves the whole selection. It starts from the rights shown in column 3 of the
    // current row, or of the first selected row when there is no current one.
    QTreeWidgetItem* focused = LST_Files->currentItem() ? LST_Files->currentItem() : rows[0];
    dialog.SetPermissions(A(focused->text(3)));
    if (platform::RunModal(dialog) != QDialog::Accepted) return;
    const AnsiString code = dialog.ChosenCode();
    if (code.empty()) return;
    BeginOperation(false);
    bool queued = false;
    for (QTreeWidgetItem* row : rows) {
        const AnsiString name = A(row->text(0)), path = Join(currentFolder_, name);
        if (connected_) {
            AnsiString token;
            // No token is passed to ChangeMode: CheckRemoteLock fills it only for WebDAV locks,
            // and WebDAV connections were turned away above. Here the call serves just for its
            // question and its answer.
            const int go = CheckRemoteLock(path, Txt("Czy na pewno chcesz zmienić jego uprawnienia?"), token);
            if (go < 0) break;
            if (go == 0) continue;
            if (!thread_->ChangeMode(path, code)) {
                Error(FormatOne(Txt("Próba zmiany uprawnień pliku \"%s\" nie powiodła się!"), name), true);
                break;
            }
        } else {
            TFtpQueueItem task;
            task.TaskKind = 5;
            task.RemotePath = path;
            // For this kind of task LocalPath holds the chosen rights code instead of a path.
            task.LocalPath = code;
            task.IsDirectory = IsFolderRow(row);
            task.FileSize = row->data(0, kSizeRole).toLongLong();
            queued |= QueueTask(task, "Zadanie zmiany uprawnień tego pliku znajduje się już w kolejce!");
        }
    }
    EndOperation(false);
    if (queued) {
        services_.queue.SaveAndOfferStart(false);
        ShowQueuedOfflineInfo();
    }
}

void TFTP_Frame::PMNU_FTP_FilesList_RefreshClick() {
    if (connected_) ReloadCurrentFolder();
    else RefreshCurrentFolder();
}

void TFTP_Frame::PMNU_FTP_FilesList_GoHomeClick() {
    const TFtpServerSetting* s = SelectedServer();
    // While connected, WebDAV goes to the root of the tree and FTP or SFTP to homeFolder_, which
    // the startup folder command can change.
    if (connected_) {
        ShowFolder(thread_->IsDav() ? treeRoot_ : homeFolder_, false);
    } else if (foundation::ReadSettingBool("Main", "FTP_OfflineMode", true) && s) {
        // Offline, a WebDAV server needs a tree that already has a top node. With an empty tree it
        // falls through to the detected home directory, and when that is empty too the user is
        // told it is not available.
        if (s->IsDav && Tree_Folders->topLevelItemCount()) ShowFolder(treeRoot_, false);
        else if (!s->DetectedHomeDirectory.empty()) ShowFolder(s->DetectedHomeDirectory, false);
        else
            foundation::ShowMessageDlg(foundation::kMsgInformation, "Informacja",
                                       "Informacja o położeniu katalogu domowego niedostępna w trybie offline!", this);
    }
}

// ---- documents and addresses ----

AnsiString TFTP_Frame::BuildRemoteUrl(const TFtpServerSetting& s, const AnsiString& folder, const AnsiString& name) {
    // IsDav is tested before IsSftp, and SecurityMode matters only for WebDAV and plain FTP. For
    // example, a WebDAV definition with SecurityMode 0 gives http, a non-zero one gives https, and
    // SFTP gives sftp whatever the mode is.
    const AnsiString scheme = s.IsDav    ? (s.SecurityMode ? "https://" : "http://")
                              : s.IsSftp ? "sftp://"
                                         : (s.SecurityMode ? "ftps://" : "ftp://");
    // The password stays with the server definitions: a document's name is shown in titles.
    return scheme + (s.Username.empty() ? AnsiString() : s.Username + "@") + s.Hostname + ":" + std::to_string(s.Port) +
           Join(folder, name);
}

void TFTP_Frame::PMNU_FTP_FilesList_OpenClick() {
    std::vector<QTreeWidgetItem*> rows = SelectedRows();
    // Folders are dropped from the working list only and the selection on screen stays. A
    // selection of folders alone therefore ends without a message.
    std::erase_if(rows, [this](QTreeWidgetItem* r) { return IsFolderRow(r); });
    if (rows.empty()) return;
    const TFtpServerSetting* s = SelectedServer();
    if (!s) return Error(Txt("Serwer nie istnieje!"), false);
    // The shared pointer keeps the document service alive for the whole loop. With no service
    // registered the command ends before BeginOperation, so there is nothing to close.
    std::shared_ptr<documents::IRemoteDocuments> remote = documents::RemoteDocuments();
    if (!remote) return;
    BeginOperation(false);
    for (QTreeWidgetItem* row : rows) {
        const QString link = row->data(0, kLinkRole).toString();
        // A link to a file is opened by its target, so the document's address names the real file
        // and not the link.
        const AnsiString target = link.isEmpty() ? A(row->text(0)) : A(link);
        remote->OpenRemoteDocument(documents::FileObjects(), BuildRemoteUrl(*s, currentFolder_, target), true, false);
    }
    EndOperation(false);
}

void TFTP_Frame::LST_FilesDblClick() {
    QTreeWidgetItem* row = LST_Files->currentItem();
    if (!row || currentFolder_.empty()) return;
    if (IsFolderRow(row)) {
        ShowFolder(Join(currentFolder_, A(row->text(0))), false);
        LST_Files->setFocus();
        return;
    }
    // Opening goes by the selection, not just by the row that was double-clicked, so other
    // selected files are opened along with it.
    PMNU_FTP_FilesList_OpenClick();
}

AnsiString TFTP_Frame::GetWebUrl(const AnsiString& name) {
    const TFtpServerSetting* s = SelectedServer();
    if (!s) {
        Error(Txt("Serwer nie istnieje!"), false);
        return {};
    }
    const AnsiString url = BuildRemoteUrl(*s, currentFolder_, name);
    // The web address by the server's preview mappings, else the file's own address. The
    // mapping finds an FTP server by its whole account: the look-up address carries the
    // password, which never leaves this function (the result is normalised without it).
    const AnsiString scheme = url.substr(0, url.find("://"));
    // Built from the same scheme, host, port and path as url, with the password added. When no
    // mapping matches, web is empty and the result falls back to url, which has no password in it.
    const AnsiString lookUp = foundation::BuildRemoteUrl(scheme, s->Hostname, s->Port, s->Username, s->Password,
                                                         Join(currentFolder_, name));
    const AnsiString web = foundation::MapRemoteUrlToWeb(lookUp);
    return foundation::NormalizeRemoteUrl(web.empty() ? url : web, false);
}

AnsiString TFTP_Frame::SelectedAddresses(bool urls) {
    std::vector<QTreeWidgetItem*> rows = SelectedRows();
    AnsiString text;
    for (QTreeWidgetItem* row : rows) {
        const AnsiString name = A(row->text(0));
        // A line break follows each entry, the last one included, once more than one row is
        // selected. A single address is left bare, so it can be pasted into a field as it is.
        text += (urls ? GetWebUrl(name) : currentFolder_ + "/" + name) + (rows.size() > 1 ? "\r\n" : "");
    }
    return text;
}

void TFTP_Frame::TBT_CopyURLClick() {
    const AnsiString text = SelectedAddresses(true);
    if (!text.empty()) QApplication::clipboard()->setText(Q(text));
}

void TFTP_Frame::TBT_CopyPathClick() {
    const AnsiString text = SelectedAddresses(false);
    if (!text.empty()) QApplication::clipboard()->setText(Q(text));
}

void TFTP_Frame::InsertIntoActiveDocument(const AnsiString& text) {
    documents::TFileObjects& docs = documents::FileObjects();
    documents::TFileObject* doc = docs.GetDocument(docs.GetActiveIndex());
    // Nothing is inserted when there is no active document or when the active one has no text
    // source, as either pointer may be null.
    if (text.empty() || !doc || !doc->MemoSource) return;
    doc->MemoSource->InsertText(text);
}

} // namespace remote::ui
