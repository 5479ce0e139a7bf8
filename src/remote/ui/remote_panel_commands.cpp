// The remote panel's further commands: new document, duplicate, the raw user command, locks,
// the tree's commands and keys, favourites and the encoding for opening.
#include <ctime>

#include <QAction>
#include <QActionGroup>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QListView>
#include <QStackedWidget>
#include <QTreeWidget>

#include "documents/file_objects.h"
#include "documents/file_utilities.h"
#include "documents/remote_documents.h"
#include "foundation/files.h"
#include "foundation/question_sets.h"
#include "foundation/settings_store.h"
#include "foundation/ui/task_dialog.h"
#include "platform/ansi_text.h"
#include "platform/ui/modal_runner.h"
#include "projects/active_project.h"
#include "remote/remote_text.h"
#include "remote/ui/remote_helper_dialogs.h"
#include "remote/ui/remote_panel.h"
#include "remote/ui/remote_panel_shared.h"

namespace remote::ui {

namespace {

void ShowNotLocked(QWidget* owner, bool folder, const AnsiString& name) {
    foundation::ShowMessageDlg(foundation::kMsgInformation, kCaption,
                               U(FormatOne(folder ? Txt("Folder \"%s\" nie jest zablokowany.")
                                                  : Txt("Plik \"%s\" nie jest zablokowany."),
                                           name)),
                               owner);
}

// The name as it stands (unlike Join, a typed name keeps a leading slash).
AnsiString AppendName(const AnsiString& folder, const AnsiString& name) {
    // Works on a copy and removes at most one trailing slash before adding its own. Both "/www"
    // and "/www/" with "a.html" give "/www/a.html", while "/" and an empty folder give "/a.html".
    AnsiString f = folder;
    if (!f.empty() && f.back() == '/') f.pop_back();
    return f + "/" + name;
}

// Encoding items of the server's open menu and their stored codes.
const std::pair<const char*, int> kEncodings[] = {
    {"według ustawień programu", 0}, {"ISO-8859-1 (Zachodnia Europa)", 4}, {"ISO-8859-2 (Centralna Europa)", 5},
    {"ISO-8859-3 (Esperanto)", 6},    {"ISO-8859-4 (Bałtycki)", 7},         {"ISO-8859-5 (Cyrylica)", 8},
    {"ISO-8859-6 (Arabski)", 9},      {"ISO-8859-7 (Greka)", 10},           {"ISO-8859-8 (Hebrajski)", 11},
    {"ISO-8859-9 (Turecki)", 12},     {"Windows CP (systemowy Windows)", 13}, {"UTF-8", 3},
    {"UTF-16", 2}};

} // namespace

// Callers read the result as 1 for go ahead, 0 for skip this item and a negative value for stop
// the batch. The token is cleared first, so a value left from an earlier item cannot be sent with
// this one.
int TFTP_Frame::CheckRemoteLock(const AnsiString& path, const AnsiString& question, AnsiString& token) {
    token.clear();
    // FTP and SFTP locks are companion files, read only while lock checks are on; a WebDAV
    // lock's token is needed to change the resource at all.
    if (!thread_->IsDav() && foundation::ReadSettingBool("Main", "FTP_DoNotCheckForLock", true)) return 1;
    std::unique_ptr<TVorLock> lock;
    // A failed read is reported here and counts as stop, so callers add no message of their own.
    // An empty lock pointer after a successful read means the resource is not locked.
    if (!thread_->ReadLock(path, lock)) {
        Error(Txt("Próba pobrania informacji o blokadzie nie powiodła się!"), true);
        return -1;
    }
    if (!lock) return 1;
    // The token is stored before the settings are looked at. The paths below that return 1 without
    // asking still hand it over, and without it a locked WebDAV resource could not be changed.
    if (auto* dav = dynamic_cast<TDavLock*>(lock.get())) token = dav->LockToken;
    if (!foundation::ReadSettingBool("Main", "FTP_AskWhenOperatingOnLockedFiles", true)) return 1;
    if (lock->IsMine()) {
        // Skips the question only for the user's own locks and is off by default. A lock held by
        // another user still leads to the warning below.
        if (foundation::ReadSettingBool("Main", "FTP_DoNotAskOnOverwritingFileLockedByMe", false)) return 1;
        const int answer = foundation::AskQuestionDlg(
            kCaption, U(FormatOne(Txt("Zasób \"%s\" jest zablokowany przez Ciebie."), path) + "\r\n\r\n" + question),
            foundation::kAskYesNoCancel, this);
        // The dialog's answer is passed on unchanged, so its yes, no and cancel must keep matching
        // the go ahead, skip and stop that callers expect.
        return answer;
    }
    // The nested calls run from the inside out, filling the placeholders in their order of
    // appearance: path, author, e-mail. A translated text has to keep that order.
    const AnsiString text = FormatOne(FormatOne(FormatOne(Txt("Zasób \"%s\" jest zablokowany przez użytkownika \"%s\" (%s)."),
                                                          path),
                                                lock->Author),
                                      lock->Email) +
                            "\r\n\r\n" + question;
    return foundation::AskQuestionDlg(kCaption, U(text), foundation::kAskWarnYesNoCancel, this);
}

void TFTP_Frame::PMNU_FTP_FilesList_NewFileClick() {
    // A new document is created on the server at once and is not queued, so a connection is
    // required. The folder test comes first, so that a click with no folder on show does not start
    // connecting.
    if (currentFolder_.empty() || !EnsureConnected() || thread_->Busy()) return;
    const projects::TProject* project = projects::ActiveProject();
    // The project's name and extension win over the general ones, which are "index" and the HTML
    // extension setting. A leading dot is removed because one is added when the parts are joined:
    // a project extension ".php" with no project name proposes "index.php", not "index..php".
    AnsiString base = project && !project->DefaultNewFileName.empty() ? project->DefaultNewFileName : "index";
    AnsiString ext = project && !project->DefaultHTML_File_Ext.empty()
                         ? project->DefaultHTML_File_Ext
                         : foundation::ReadSettingString("Main", "HTML_Files_Ext", "html");
    if (!ext.empty() && ext[0] == '.') ext.erase(0, 1);
    QString name = Q(base + "." + ext);
    if (!AskText(T("Nowy dokument"), T("Podaj nazwę nowego dokumentu:"), name)) return;
    const AnsiString file = Trim(A(name));
    if (file.empty()) return;
    // Only a folder of that name is refused from the rows on show. A matching file goes on to the
    // question put to the server below, because the list may be out of date.
    if (QTreeWidgetItem* row = RowByName(file, true); row && IsFolderRow(row)) {
        foundation::ShowMessageDlg(foundation::kMsgWarning, kCaption, "Folder o takiej nazwie już istnieje!", this);
        return;
    }
    const AnsiString path = AppendName(currentFolder_, file);
    BeginOperation(false);
    // The destructor closes the operation on each return below, so no path needs its own
    // EndOperation. It runs last, which means the new document is still opened inside the
    // operation.
    struct End {
        TFTP_Frame* f;
        ~End() { f->EndOperation(false); }
    } end{this};
    bool exists = false;
    // The success of the query and its answer are separate: false means the server could not be
    // asked, and exists has a meaning only after true. Going on after a failure could overwrite a
    // file.
    if (!thread_->FileExists(path, exists)) {
        Error(Txt("Próba sprawdzenia, czy plik o takiej nazwie już istnieje, nie powiodła się!"), true);
        return;
    }
    if (exists) {
        foundation::ShowMessageDlg(foundation::kMsgWarning, kCaption, "Plik lub katalog o takiej nazwie już istnieje!",
                                   this);
        return;
    }
    AnsiString token;
    // On WebDAV it is the parent folder whose lock matters, since the new file changes its
    // contents. There is just one item here, so skip and stop both end the command.
    if (thread_->IsDav() && CheckRemoteLock(currentFolder_, Txt("Czy na pewno chcesz utworzyć w nim nowy plik?"), token) != 1)
        return;
    // UploadFile needs a local source, so an empty file is written for it. The outcome is kept in
    // ok, so that the temporary file is deleted before a failure is reported.
    const AnsiString empty = A(QDir::tempPath()) + "/newftpdc.dok";
    foundation::SaveStringToFile(empty, "", true);
    const bool ok = thread_->UploadFile(path, empty, token, false);
    foundation::DeleteFileIfExists(empty);
    if (!ok) return Error(Txt("Próba utworzenia nowego pliku nie powiodła się!"), true);
    // The upload alone has created the file. Without a selected server or a document service it
    // simply stays closed, and no error is shown.
    if (const TFtpServerSetting* s = SelectedServer())
        if (std::shared_ptr<documents::IRemoteDocuments> remote = documents::RemoteDocuments())
            remote->OpenRemoteDocument(documents::FileObjects(), BuildRemoteUrl(*s, currentFolder_, file), true, false);
}

void TFTP_Frame::PMNU_FTPFrame_DuplicateClick() {
    std::vector<QTreeWidgetItem*> rows = SelectedRows();
    // Works on exactly one file; folders and multiple selections do nothing. The selection is
    // tested before EnsureConnected, so an unsuitable one does not open a connection.
    if (rows.size() != 1 || IsFolderRow(rows[0]) || !EnsureConnected() || thread_->Busy()) return;
    const AnsiString name = A(rows[0]->text(0));
    BeginOperation(false);
    struct End {
        TFTP_Frame* f;
        ~End() { f->EndOperation(false); }
    } end{this};
    // The content is fetched before the name is asked for, so a file that cannot be read fails
    // before the user types anything. From here on the temporary copy has to be deleted on each
    // way out.
    const AnsiString copy = foundation::MakeTempFileName();
    if (!thread_->DownloadFile(AppendName(currentFolder_, name), copy, false)) {
        foundation::DeleteFileIfExists(copy);
        return Error(Txt("Próba utworzenia nowego pliku nie powiodła się!"), true);
    }
    // The suffix goes before the last dot. "a.tar.gz" becomes "a.tar_dup.gz" and "README" becomes
    // "README_dup". A name whose only dot comes first, such as ".htaccess", counts as having no
    // extension and gives ".htaccess_dup".
    const size_t dot = name.rfind('.');
    QString proposed = Q(dot == AnsiString::npos || dot == 0 ? name + "_dup" : name.substr(0, dot) + "_dup" + name.substr(dot));
    // Only an invalid name goes round again. Cancelling, a name already taken and a finished or
    // failed upload leave through break, so that they reach the deletion of the temporary copy
    // after the loop.
    while (true) {
        if (!AskText(T("Nazwa dla duplikatu"), T("Podaj nową nazwę pliku"), proposed)) break;
        const AnsiString target = Trim(A(proposed));
        if (!documents::IsValidFileName(target)) {
            foundation::ShowMessageDlg(foundation::kMsgWarning, "Uwaga!",
                                       "Nazwa pliku lub katalogu nie może zawierać znaków \"\\ / : * ? \" < > |\".\r\n\r\n"
                                       "Podaj inną nazwę dla tego elementu!",
                                       this);
            continue;
        }
        if (QTreeWidgetItem* row = RowByName(target, true)) {
            if (A(row->text(0)) == target)
                foundation::ShowMessageDlg(foundation::kMsgWarning, kCaption,
                                           IsFolderRow(row) ? "Katalog o takiej nazwie już istnieje!"
                                                            : "Plik lub katalog o takiej nazwie już istnieje!",
                                           this);
            break;
        }
        if (!thread_->UploadFile(AppendName(currentFolder_, target), copy, {}, false))
            Error(Txt("Próba utworzenia nowego pliku nie powiodła się!"), true);
        break;
    }
    foundation::DeleteFileIfExists(copy);
}

void TFTP_Frame::PMNU_FTP_FilesList_UserCommandClick() {
    // Raw commands belong to the FTP control connection, so WebDAV and SFTP are excluded.
    // EnsureConnected stands first because the protocol is asked of the thread's connection.
    if (!EnsureConnected() || thread_->Busy() || thread_->IsDav() || thread_->IsSftp()) return;
    QString command = "LIST";
    if (!AskText(T("Komenda użytkownika"), T("Podaj komendę:"), command)) return;
    const AnsiString text = Trim(A(command));
    if (text.empty()) return;
    BeginOperation(false);
    if (!thread_->SendCommand(text)) Error(Txt("Próba wykonania komendy użytkownika nie powiodła się!!"), true);
    EndOperation(false);
}

void TFTP_Frame::PMNU_FTP_FilesList_LockClick() {
    std::vector<QTreeWidgetItem*> rows = SelectedRows();
    if (rows.empty() || currentFolder_.empty() || thread_->Busy() || !EnsureConnected()) return;
    const bool dav = thread_->IsDav();
    // This text is only for the dialog's label. With several rows a general wording replaces the
    // path, because one set of lock details is applied to the whole selection.
    const AnsiString shown = rows.size() == 1 ? AppendName(currentFolder_, A(rows[0]->text(0))) : Txt("(wiele plików)");
    const AnsiString author = foundation::ReadSettingString("Main", "AuthorName", foundation::GetWindowsUserName());
    const AnsiString email = foundation::ReadSettingString("Main", "AuthorEmail", "");
    // Both kinds exist, but only the one matching the protocol is filled and later passed to Lock.
    // The loop reuses that one object for each selected row.
    TDavLock davLock;
    TFtpLock ftpLock;
    if (dav) {
        davLock.Author = author;
        davLock.Email = email;
        davLock.Exclusive = foundation::ReadSettingBool("Main", "DAV_ExclusiveLocks", false);
        davLock.DepthInfinity = foundation::ReadSettingBool("Main", "DAV_RecursiveLocks", true);
        davLock.Timeout = foundation::ReadSettingInteger("Main", "DAV_DefaultTimeout", -1);
        if (!foundation::ReadSettingBool("Main", "DAV_DontAskWhenLockingFiles", false)) {
            TFRM_DavLock dialog(this);
            // The settings serve as the dialog's starting values, and StoreLock writes the user's
            // choices back only after acceptance. Cancelling returns before BeginOperation, so
            // nothing has to be closed.
            dialog.LoadLock(davLock);
            dialog.LBL_Filename->setText(Q(shown));
            if (platform::RunModal(dialog) != QDialog::Accepted) return;
            dialog.StoreLock(davLock);
        }
    } else {
        ftpLock.Author = author;
        ftpLock.Email = email;
        ftpLock.Comment = foundation::ReadSettingString("Main", "FTP_DefaultLockComment", "");
        if (!foundation::ReadSettingBool("Main", "FTP_DontAskWhenLockingFiles", false)) {
            TFRM_FtpLock dialog(this);
            // std::time gives seconds, so dividing by 86400 turns them into days, and 25569 is the
            // day number of the start of 1970. Noon UTC on that day, 43200 seconds, gives 25569.5
            // before the change to local time.
            ftpLock.LockTime = foundation::UniversalToLocal(25569.0 + static_cast<double>(std::time(nullptr)) / 86400.0);
            dialog.LoadLock(ftpLock);
            dialog.LBL_Filename->setText(Q(shown));
            if (platform::RunModal(dialog) != QDialog::Accepted) return;
            ftpLock.Comment = A(dialog.EDT_Description->toPlainText());
        }
        // Taken again after the dialog, so that the lock carries the time it was confirmed and not
        // the time the dialog was opened. It also sets the time when the dialog is switched off.
        ftpLock.LockTime = foundation::UniversalToLocal(25569.0 + static_cast<double>(std::time(nullptr)) / 86400.0);
    }
    BeginOperation(false);
    for (QTreeWidgetItem* row : rows) {
        // Folders can be locked only over WebDAV. On FTP and SFTP they are passed over quietly, so
        // a mixed selection still locks its files.
        if (IsFolderRow(row) && !dav) continue;
        const AnsiString name = A(row->text(0)), path = AppendName(currentFolder_, name);
        std::unique_ptr<TVorLock> existing;
        if (!thread_->ReadLock(path, existing)) {
            Error(FormatOne(Txt("Próba sprawdzenia istniejącej blokady na pliku \"%s\" nie powiodła się!"), name), true);
            break;
        }
        // Any existing lock stops the batch, the user's own included, because it is not replaced
        // here. Rows locked earlier in the loop stay locked.
        if (existing) {
            Error(FormatOne(FormatOne(FormatOne(Txt("Próba zablokowania pliku \"%s\" nie powiodła się!\r\n\r\nPlik ten "
                                                    "jest już zablokowany przez \"%s\" (%s)."),
                                                name),
                                      existing->Author),
                            existing->Email),
                  false);
            break;
        }
        // The cast gives both branches the common base type, so Lock receives a reference to the
        // real object. Passing a TVorLock by value instead would cut off the fields of the derived
        // lock.
        if (!thread_->Lock(path, dav ? static_cast<const TVorLock&>(davLock) : ftpLock)) {
            Error(FormatOne(Txt("Próba zablokowania pliku \"%s\" nie powiodła się!"), name), true);
            break;
        }
    }
    EndOperation(false);
}

void TFTP_Frame::PMNU_FTP_FilesList_UnlockClick() {
    std::vector<QTreeWidgetItem*> rows = SelectedRows();
    if (rows.empty() || currentFolder_.empty() || thread_->Busy() || !EnsureConnected()) return;
    const bool dav = thread_->IsDav();
    BeginOperation(false);
    for (QTreeWidgetItem* row : rows) {
        // The flag on the row picks the candidates without asking the server about each file. It
        // may be out of date, which is why the lock is read again below.
        if (!row->data(0, kLockedRole).toBool() || (IsFolderRow(row) && !dav)) continue;
        const AnsiString name = A(row->text(0)), path = AppendName(currentFolder_, name);
        std::unique_ptr<TVorLock> lock;
        if (!thread_->ReadLock(path, lock)) {
            Error(FormatOne(Txt("Wystąpił błąd podczas próby pobrania informacji o blokadzie pliku \"%s\"!"), name), true);
            // Unlike locking, a failure here moves on to the next row, since each unlock stands on
            // its own.
            continue;
        }
        if (!lock) {
            ShowNotLocked(this, IsFolderRow(row), name);
            continue;
        }
        // Another user's lock needs a clear yes. Cancel (-1) ends the batch and any other answer
        // leaves just this lock in place.
        if (!lock->IsMine()) {
            const int answer = foundation::AskQuestionDlg(
                kCaption,
                U(FormatOne(FormatOne(FormatOne(Txt("Plik \"%s\" nie został zablokowany przez Ciebie, ale przez "
                                                    "użytkownika \"%s\" (%s).\r\n\r\nCzy na pewno chcesz go odblokować?"),
                                                name),
                                      lock->Author),
                            lock->Email)),
                foundation::kAskWarnYesNoCancel, this);
            if (answer == -1) break;
            if (answer != 1) continue;
        }
        // Only a WebDAV lock has a token. For the companion files of FTP and SFTP the cast gives
        // null and an empty token is passed.
        const auto* davLock = dynamic_cast<const TDavLock*>(lock.get());
        if (!thread_->Unlock(path, davLock ? davLock->LockToken : AnsiString()))
            Error(FormatOne(Txt("Próba odblokowania pliku \"%s\" nie powiodła się!"), name), true);
    }
    EndOperation(false);
}

void TFTP_Frame::PMNU_FTP_FilesList_LockInfoClick() {
    // Shows the current row, not the selection, as one dialog describes one lock.
    QTreeWidgetItem* row = LST_Files->currentItem();
    if (!row || currentFolder_.empty() || thread_->Busy() || !EnsureConnected()) return;
    const AnsiString name = A(row->text(0)), path = AppendName(currentFolder_, name);
    BeginOperation(false);
    std::unique_ptr<TVorLock> lock;
    const bool ok = thread_->ReadLock(path, lock);
    // Closed as soon as the lock has been read, before the result is looked at. The error message
    // and the dialogs below can stay open for long and should not hold the operation.
    EndOperation(false);
    if (!ok) return Error(Txt("Próba pobrania informacji o blokadzie nie powiodła się!"), true);
    if (!lock) return ShowNotLocked(this, IsFolderRow(row), name);
    // The concrete type of the lock chooses the dialog. In information mode nothing is read back
    // from it, so closing it changes neither the lock nor the server.
    if (const auto* dav = dynamic_cast<const TDavLock*>(lock.get())) {
        TFRM_DavLock dialog(this);
        dialog.SetInfoMode();
        dialog.LoadLock(*dav);
        dialog.LBL_Filename->setText(Q(path));
        platform::RunModal(dialog);
    } else if (const auto* ftp = dynamic_cast<const TFtpLock*>(lock.get())) {
        TFRM_FtpLock dialog(this);
        dialog.SetInfoMode();
        dialog.LoadLock(*ftp);
        dialog.LBL_Filename->setText(Q(path));
        platform::RunModal(dialog);
    }
}

// ---- the tree ----

void TFTP_Frame::TreeDeleteFolder() {
    QTreeWidgetItem* node = Tree_Folders->currentItem();
    if (!node || thread_->Busy() || (!connected_ && !foundation::ReadSettingBool("Main", "FTP_OfflineMode", true))) return;
    const AnsiString path = GetNodePath(node);
    // Both tests are needed. The tree's top node may stand for a folder deeper than "/", and it
    // must not be deleted from here either.
    if (!node->parent() || path == "/") return Error(Txt("Nie można usunąć głównego katalogu serwera!"), false);
    const bool link = node->data(0, kLinkNodeRole).toBool();
    const AnsiString name = A(node->text(0));
    if (foundation::AskQuestionDlg(link ? "Potwierdzenie usunięcia łącza do folderu" : "Potwierdzenie usunięcia folderu",
                                   U(FormatOne(link ? Txt("Czy na pewno chcesz usunąć łącze \"%s\"?")
                                                    : Txt("Czy na pewno chcesz usunąć folder \"%s\"?"),
                                               name)),
                                   foundation::kAskYesNo, this) != 1)
        return;
    if (!connected_) {
        TFtpQueueItem task;
        task.TaskKind = 2;
        task.RemotePath = path;
        // A link to a folder is queued as a non-directory, in line with the connected path below,
        // which deletes it with DeleteFile. Marking it as a directory would ask for a folder
        // removal.
        task.IsDirectory = !link;
        task.FileSize = -1;
        if (QueueTask(task, link ? "Zadanie usunięcia tego łącza znajduje się już w kolejce!"
                                 : "Zadanie usunięcia tego folderu znajduje się już w kolejce!")) {
            services_.queue.SaveAndOfferStart(false);
            ShowQueuedOfflineInfo();
        }
        return;
    }
    BeginOperation(false);
    AnsiString token;
    // Outside WebDAV the short-circuit skips the lock check altogether and token stays empty. On
    // WebDAV anything but 1 leaves the folder alone, and EndOperation still follows.
    if (!thread_->IsDav() || CheckRemoteLock(path, Txt("Czy na pewno chcesz go usunąć?"), token) == 1) {
        // Only one of the two calls runs. A link is removed as a file, so the folder it points to
        // is kept.
        if (link ? !thread_->DeleteFile(path, token) : !thread_->RemoveFolder(path, false, token))
            Error(FormatOne(link ? Txt("Próba usunięcia łącza \"%s\" nie powiodła się!")
                                 : Txt("Próba usunięcia katalogu \"%s\" nie powiodła się!"),
                            name),
                  true);
    }
    EndOperation(false);
}

void TFTP_Frame::TreeRenameFolder() {
    QTreeWidgetItem* node = Tree_Folders->currentItem();
    if (!node || thread_->Busy() || (!connected_ && !foundation::ReadSettingBool("Main", "FTP_OfflineMode", true))) return;
    const AnsiString path = GetNodePath(node);
    if (!node->parent() || path == "/") return Error(Txt("Nie można zmienić nazwy głównego katalogu serwera!"), false);
    // Splits at the last slash: "/www/img" gives "/www" and "img". For "/www" the parent comes out
    // empty, and "/" is put in its place when the target is built, so renaming it to "new" gives
    // "/new".
    const AnsiString folder = path.substr(0, path.rfind('/')), oldName = path.substr(path.rfind('/') + 1);
    QString answer = Q(oldName);
    if (!AskText(T("Zmiana nazwy"), T("Podaj nową nazwę folderu:"), answer)) return;
    const AnsiString newName = Trim(A(answer));
    if (newName.empty() || newName == oldName) return;
    // Here the trimmed name is checked, and a bad one ends the command instead of asking again. A
    // slash must not get through, since it would turn the rename into a move to another folder.
    if (!documents::IsValidFileName(newName)) {
        foundation::ShowMessageDlg(foundation::kMsgWarning, "Błąd!",
                                   "Nazwa folderu nie może zawierać znaków \"\\ / : * ? \" < > |\"!", this);
        return;
    }
    const AnsiString target = AppendName(folder.empty() ? AnsiString("/") : folder, newName);
    // Offline the rename becomes a task of kind 3 with the new path in LocalPath, the same form
    // the file list uses, so both are carried out alike.
    if (!connected_) {
        TFtpQueueItem task;
        task.TaskKind = 3;
        task.RemotePath = path;
        task.LocalPath = target;
        task.IsDirectory = true;
        if (QueueTask(task, "Zadanie zmiany nazwy tego folderu znajduje się już w kolejce!")) {
            services_.queue.SaveAndOfferStart(false);
            ShowQueuedOfflineInfo();
        }
        return;
    }
    BeginOperation(false);
    AnsiString token;
    if (!thread_->IsDav() || CheckRemoteLock(path, Txt("Czy na pewno chcesz zmienić jego nazwę?"), token) == 1)
        if (!thread_->Rename(path, target, token, true)) Error(Txt("Próba zmiany nazwy folderu nie powiodła się!"), true);
    EndOperation(false);
}

void TFTP_Frame::PMNU_FTP_Tree_SetRootClick() {
    TFtpServerSetting* s = SelectedServer();
    QTreeWidgetItem* node = Tree_Folders->currentItem();
    if (!s || !node) return;
    if (foundation::AskQuestionDlg("Zapytanie",
                                   "Czy chcesz ustawić bieżący folder jako nadrzędny element drzewa? Spowoduje to "
                                   "wyczyszczenie zawartości cache offline.",
                                   foundation::kAskYesNo, this) != 1)
        return;
    // The cache is cleared under the server's kind, host, port and user, the same four values the
    // other cache commands in this panel pass.
    services_.offline.ClearServerCache(ServerKind(), s->Hostname, s->Port, s->Username);
    // The node's path has to be read before the tree is cleared, because QTreeWidget::clear
    // deletes its items and node would then point to nothing.
    s->SetRootFolder(GetNodePath(node));
    services_.servers.SaveToRegistry();
    Tree_Folders->clear();
    // Taken from the definition after SetRootFolder, so the panel and the saved settings hold the
    // same text. SyncFolderTree comes last, once the tree is empty and the new root is known.
    treeRoot_ = s->RootFolder;
    SyncFolderTree();
}

void TFTP_Frame::PMNU_FTP_Tree_ShowAllClick() {
    TFtpServerSetting* s = SelectedServer();
    if (!s) return;
    if (foundation::AskQuestionDlg("Zapytanie",
                                   "Czy na pewno chcesz wyświetlić całe drzewo folderów? Spowoduje to wyczyszczenie "
                                   "zawartości cache offline.",
                                   foundation::kAskYesNo, this) != 1)
        return;
    // The same sequence as for setting a root, only with "/" as the new one. The tree's current
    // node plays no part, so the command works with an empty tree too.
    services_.offline.ClearServerCache(ServerKind(), s->Hostname, s->Port, s->Username);
    s->SetRootFolder("/");
    services_.servers.SaveToRegistry();
    Tree_Folders->clear();
    treeRoot_ = "/";
    SyncFolderTree();
}

void TFTP_Frame::PMNU_FTP_Tree_SetStartupClick() {
    TFtpServerSetting* s = SelectedServer();
    QTreeWidgetItem* node = Tree_Folders->currentItem();
    if (!s || !node) return;
    s->SetStartupFolder(GetNodePath(node));
    // Updated at once, so the home folder command uses the new place during the current connection
    // and not only after the next one.
    homeFolder_ = s->StartupFolder;
    services_.servers.SaveToRegistry();
}

void TFTP_Frame::BTN_ClearOfflineCacheClick() {
    // Refused while connected, because browsing works with the same server's folders. The message
    // asks the user to disconnect first.
    if (connected_) {
        foundation::ShowMessageDlg(foundation::kMsgInformation, kCaption,
                                   "Aby usunąć zapamiętaną zawartość katalogów tego serwera dla trybu offline należy "
                                   "zakończyć połączenie.",
                                   this);
        return;
    }
    if (foundation::AskQuestionDlg(kCaption,
                                   "Czy na pewno chcesz usunąć zapamiętaną zawartość katalogów tego serwera dla trybu "
                                   "offline?",
                                   foundation::kAskYesNo, this) != 1)
        return;
    if (const TFtpServerSetting* s = SelectedServer())
        services_.offline.ClearServerCache(ServerKind(), s->Hostname, s->Port, s->Username);
    // Rebuilds the view, so that folders which came from the cleared cache do not stay on screen.
    PrepareServerView();
}

// ---- favourites and encoding ----

void TFTP_Frame::PMNU_FTP_FilesList_AddToFavouriesClick() {
    TFtpServerSetting* s = SelectedServer();
    if (!s || currentFolder_.empty()) return;
    s->FavouriteFolders.Add(currentFolder_);
    services_.servers.SaveToRegistry();
}

void TFTP_Frame::RemoveFavourite(const AnsiString& folder) {
    TFtpServerSetting* s = SelectedServer();
    if (!s) return;
    // Builds a new list from the entries to keep, so nothing is erased from the list while it is
    // being walked. If the folder is not in it, the list is saved as it was.
    FolderList kept;
    for (const AnsiString& f : s->FavouriteFolders.Items())
        if (f != folder) kept.Add(f);
    s->FavouriteFolders = kept;
    services_.servers.SaveToRegistry();
}

void TFTP_Frame::BuildFavouritesMenu(QMenu* menu, bool removing) {
    // Emptied first because the menu is filled again each time it is about to show; without this
    // its entries would double on the second opening.
    menu->clear();
    const TFtpServerSetting* s = SelectedServer();
    if (!removing) {
        QAction* add = menu->addAction(T("Dodaj bieżący folder do ulubionych"));
        add->setObjectName("PMNU_FTP_FilesList_AddToFavouries");
        connect(add, &QAction::triggered, this, [this] { PMNU_FTP_FilesList_AddToFavouriesClick(); });
        QMenu* remove = menu->addMenu(T("Usuń z ulubionych"));
        remove->setObjectName("PMNU_FTP_FilesList_Favourites_Remove");
        remove->setEnabled(s && !s->FavouriteFolders.Items().empty());
        // The submenu is filled by this same method with removing set, which leaves out the fixed
        // entries and makes a click on a folder remove it. It is filled on showing, so it reflects
        // the list at that moment.
        connect(remove, &QMenu::aboutToShow, this, [this, remove] { BuildFavouritesMenu(remove, true); });
        menu->addSeparator();
        QAction* home = menu->addAction(T("Katalog domowy"));
        connect(home, &QAction::triggered, this, [this] { PMNU_FTP_FilesList_GoHomeClick(); });
    }
    if (!s || (!connected_ && !foundation::ReadSettingBool("Main", "FTP_OfflineMode", true))) return;
    // Each action captures its own copy of the folder's text. RemoveFavourite replaces the whole
    // list, so a reference into it would no longer be valid by the time it is used.
    for (const AnsiString& folder : s->FavouriteFolders.Items()) {
        QAction* a = menu->addAction(Q(folder));
        connect(a, &QAction::triggered, this, [this, folder, removing] {
            if (removing) RemoveFavourite(folder);
            else ShowFolder(folder, false);
        });
    }
    // An empty removal list gets one disabled blank entry, since Qt does not open a menu without
    // actions.
    if (removing && menu->isEmpty()) menu->addAction(QString())->setEnabled(false);
}

void TFTP_Frame::SetOpenEncoding(int code) {
    TFtpServerSetting* s = SelectedServer();
    if (!s) return;
    // Stored with the server's definition and saved at once, so each server keeps its own choice.
    // With no server selected the click changes nothing.
    s->OpenFileCharsetEncoding = code;
    services_.servers.SaveToRegistry();
}

void TFTP_Frame::SetFileFilter(int stored) {
    // Values outside 1 to 6 become 6, the filter for all files. A damaged setting of 0 or 9
    // therefore shows everything, and the index into the colour table below stays in range.
    fileFilter_ = stored >= 1 && stored <= 6 ? stored : 6;
    static const Qt::GlobalColor kColours[] = {Qt::black, Qt::darkBlue, Qt::blue, Qt::darkRed, Qt::darkMagenta,
                                               Qt::darkCyan, Qt::black};
    QPalette palette = LST_Files->palette();
    // The filter value is itself the index, so 3 gives dark red. Filter 6 takes the panel's own
    // text colour instead, which keeps an unfiltered list readable on a dark theme. A coloured
    // list reminds the user that files may be hidden.
    palette.setColor(QPalette::Text, fileFilter_ == 6 ? this->palette().color(QPalette::Text) : QColor(kColours[fileFilter_]));
    LST_Files->setPalette(palette);
    // With no folder on show only the stored value and the colour change, so the filter can be set
    // before anything has been listed.
    if (!currentFolder_.empty() && ((connected_ && !thread_->Busy()) ||
                                    (foundation::ReadSettingBool("Main", "FTP_OfflineMode", true) &&
                                     Tree_Folders->topLevelItemCount())))
        RefreshCurrentFolder();
}

void TFTP_Frame::SetViewStyle(int style) {
    // Styles 1 to 3 use the icon view and 4 the detailed list. Anything else falls back to 4,
    // which needs no setup in the switch.
    viewStyle_ = style >= 1 && style <= 4 ? style : 4;
    switch (viewStyle_) {
    case 1:
        LST_FilesIcons->setViewMode(QListView::IconMode);
        LST_FilesIcons->setFlow(QListView::LeftToRight);
        LST_FilesIcons->setIconSize(QSize(32, 32));
        LST_FilesIcons->setGridSize(QSize(96, 64));
        break;
    case 2:
        LST_FilesIcons->setViewMode(QListView::IconMode);
        LST_FilesIcons->setFlow(QListView::LeftToRight);
        LST_FilesIcons->setIconSize(QSize(16, 16));
        LST_FilesIcons->setGridSize(QSize(150, 24));
        break;
    case 3:
        LST_FilesIcons->setViewMode(QListView::ListMode);
        LST_FilesIcons->setFlow(QListView::TopToBottom);
        LST_FilesIcons->setIconSize(QSize(16, 16));
        // An invalid size turns off the fixed grid that styles 1 and 2 set. Without it, changing
        // from large icons to the list would keep cells of 96 by 64.
        LST_FilesIcons->setGridSize(QSize());
        break;
    default: break;
    }
    // With wrapping on, the top-to-bottom list of style 3 continues in a further column when the
    // height runs out.
    LST_FilesIcons->setWrapping(true);
    // The other view takes the place only while the rows are on show (not an overlay).
    auto* stack = static_cast<QStackedWidget*>(LST_Files->parentWidget());
    // The cast above is not checked at run time, so LST_Files must remain a direct page of the
    // stacked widget. Wrapping it in another container would break this.
    QWidget* shown = stack->currentWidget();
    if (shown == LST_Files || shown == LST_FilesIcons) {
        // The focus has to be read before the switch, as the page that goes out of view loses it.
        // It is then given to the new view, so keyboard work carries on.
        const bool focused = shown->hasFocus();
        stack->setCurrentWidget(FilesView());
        if (focused) FilesView()->setFocus();
    }
    // The menu entry is found by its object name, whose number is the style. Before the menus are
    // built nothing is found, and the test lets the style be set even then.
    if (QAction* item = findChild<QAction*>("PMNU_FTP_FilesList_ViewStyle_" + QString::number(viewStyle_)))
        item->setChecked(true);
}

QWidget* TFTP_Frame::FilesView() const {
    // The one place that ties a style to its widget. SetViewStyle uses it for both the page and
    // the focus, so the two cannot differ.
    return viewStyle_ == 4 ? static_cast<QWidget*>(LST_Files) : static_cast<QWidget*>(LST_FilesIcons);
}

void TFTP_Frame::LoadPanelSettings() {
    const char* key = "Windows\\FTP_Frame";
    // Both values go through the setters, which correct numbers out of range and apply them to the
    // widgets. Assigning the fields directly would skip both.
    SetViewStyle(foundation::ReadSettingInteger(key, "ListViewStyle", 4));
    SetFileFilter(foundation::ReadSettingInteger(key, "FilesListFilter", 6));
    if (auto* splitter = findChild<QSplitter*>("SPL_Prev")) {
        const int height = foundation::ReadSettingInteger(key, "ScrollPosition", 0);
        // A height of 0 means none was stored. The second part gets what remains but at least 50:
        // a splitter 400 high with 380 stored asks for 380 and 50, and Qt fits these to the real
        // height. A window now smaller cannot squeeze the lower part to nothing.
        if (height > 0) splitter->setSizes({height, std::max(50, splitter->height() - height)});
    }
}

void TFTP_Frame::SavePanelSettings() const {
    const char* key = "Windows\\FTP_Frame";
    foundation::WriteSettingInteger(key, "FilesListFilter", fileFilter_);
    foundation::WriteSettingInteger(key, "ListViewStyle", viewStyle_);
    if (const auto* splitter = findChild<QSplitter*>("SPL_Prev"))
        foundation::WriteSettingInteger(key, "ScrollPosition", splitter->sizes().value(0));
}

void TFTP_Frame::BuildCommandMenus() {
    // Creates an action owned by the panel, names it for later look-up, connects it and appends it
    // to the file menu. The order of the calls below is thus the order in the menu.
    const auto item = [this](const char* name, const char* caption, std::function<void()> run) {
        auto* a = new QAction(T(caption), this);
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, std::move(run));
        PMNU_FTP_FilesList->addAction(a);
        return a;
    };
    PMNU_FTP_FilesList->addSeparator();
    item("PMNU_FTP_FilesList_NewFile", "Nowy dokument", [this] { PMNU_FTP_FilesList_NewFileClick(); });
    item("PMNU_FTPFrame_Duplicate", "Duplikat pliku", [this] { PMNU_FTPFrame_DuplicateClick(); });
    item("PMNU_FTP_FilesList_Lock", "Zablokuj", [this] { PMNU_FTP_FilesList_LockClick(); });
    item("PMNU_FTP_FilesList_Unlock", "Odblokuj", [this] { PMNU_FTP_FilesList_UnlockClick(); });
    item("PMNU_FTP_FilesList_LockInfo", "Informacje o blokadzie", [this] { PMNU_FTP_FilesList_LockInfoClick(); });
    item("PMNU_FTP_FilesList_UserCommand", "Komenda użytkownika", [this] { PMNU_FTP_FilesList_UserCommandClick(); });
    QMenu* favourites = PMNU_FTP_FilesList->addMenu(T("Ulubione foldery"));
    favourites->setObjectName("PMNU_FTP_FilesList_Favourites2");
    connect(favourites, &QMenu::aboutToShow, this, [this, favourites] { BuildFavouritesMenu(favourites, false); });
    QMenu* filter = PMNU_FTP_FilesList->addMenu(T("Filtr plików"));
    filter->setObjectName("PMNU_FTP_FilesList_FileFilter");
    // The group is exclusive by default in Qt, so ticking one filter clears the others.
    auto* filters = new QActionGroup(filter);
    const std::tuple<const char*, const char*, int> kFilters[] = {
        {"PMNU_FTP_FilesList_FileFilter_HTML", "Dokumenty HTML", 1},
        {"PMNU_FTP_FilesList_FileFilter_WEB", "Pliki WEB (html, grafika, css, php, itd)", 4},
        {"PMNU_FTP_FilesList_FileFilter_GFX", "Pliki graficzne", 3},
        {"PMNU_FTP_FilesList_FileFilter_TXT", "Dokumenty tekstowe", 5},
        {"PMNU_FTP_FilesList_FileFilter_All", "Wszystkie pliki", 6},
        {"PMNU_FTP_FilesList_FileFilter_ColouringSupport", "Pliki z obsługą kolorowania", 2}};
    // The entries are in display order, not in the order of their stored values, so a position in
    // this menu must not be used as a filter number. The web files entry, for one, comes second
    // but stores 4.
    for (const auto& [name, caption, stored] : kFilters) {
        QAction* a = filter->addAction(T(caption));
        a->setObjectName(name);
        a->setCheckable(true);
        filters->addAction(a);
        // The action captures this number by value, because the loop's own variables are long gone
        // when the user clicks.
        const int code = stored;
        connect(a, &QAction::triggered, this, [this, code] { SetFileFilter(code); });
    }
    connect(filter, &QMenu::aboutToShow, this, [this, filter] {
        for (QAction* a : filter->actions()) {
            const QString n = a->objectName();
            // The tick is worked out from the ending of each entry's object name when the menu
            // opens, since the filter can also be set from elsewhere. Names without a known ending
            // count as 2, so a new filter needs its own branch here and the same number as in the
            // table.
            const int code = n.endsWith("HTML") ? 1 : n.endsWith("WEB") ? 4 : n.endsWith("GFX") ? 3 : n.endsWith("TXT") ? 5
                             : n.endsWith("All") ? 6 : 2;
            a->setChecked(code == fileFilter_);
        }
    });
    QMenu* views = PMNU_FTP_FilesList->addMenu(T("Widok"));
    views->setObjectName("PMNU_FTP_FilesList_ViewStyle");
    auto* styles = new QActionGroup(views);
    const std::pair<const char*, int> kStyles[] = {{"Duże ikony", 1}, {"Małe ikony", 2}, {"Lista", 3}, {"Szczegóły", 4}};
    for (const auto& [caption, style] : kStyles) {
        QAction* a = views->addAction(T(caption));
        a->setObjectName("PMNU_FTP_FilesList_ViewStyle_" + QString::number(style));
        a->setCheckable(true);
        styles->addAction(a);
        const int chosen = style;
        connect(a, &QAction::triggered, this, [this, chosen] { SetViewStyle(chosen); });
    }
    connect(views, &QMenu::aboutToShow, this, [this, views] {
        // Compares the last character of the name with the style number. This holds while styles
        // have a single digit; a style 14 would be ticked together with 4.
        for (QAction* a : views->actions()) a->setChecked(a->objectName().endsWith(QString::number(viewStyle_)));
    });
    QMenu* encoding = PMNU_FTP_FilesList->addMenu(T("Kodowanie znaków na serwerze"));
    encoding->setObjectName("PMNU_FTP_Open_Encoding");
    connect(encoding, &QMenu::aboutToShow, this, [this, encoding] {
        // Rebuilt on each showing, because the tick depends on the server selected at that moment.
        // With no server, or with a stored code that is not in the table, no entry is ticked.
        encoding->clear();
        auto* group = new QActionGroup(encoding);
        const TFtpServerSetting* s = SelectedServer();
        for (const auto& [caption, code] : kEncodings) {
            QAction* a = encoding->addAction(T(caption));
            a->setCheckable(true);
            a->setChecked(s && s->OpenFileCharsetEncoding == code);
            group->addAction(a);
            const int stored = code;
            connect(a, &QAction::triggered, this, [this, stored] { SetOpenEncoding(stored); });
        }
    });
    // The counterpart for the tree's menu. Here the menu itself creates and owns the action, and
    // the returned pointer lets the last entry get a tooltip.
    const auto treeItem = [this](const char* name, const char* caption, std::function<void()> run) {
        auto* a = PMNU_FTP_Tree->addAction(T(caption));
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, std::move(run));
        return a;
    };
    treeItem("PMNU_FTP_Tree_SetRoot", "Ustaw jako folder nadrzędny (root)", [this] { PMNU_FTP_Tree_SetRootClick(); });
    treeItem("PMNU_FTP_Tree_ShowAll", "Pokaż całe drzewko", [this] { PMNU_FTP_Tree_ShowAllClick(); });
    treeItem("PMNU_FTP_Tree_SetStartup", "Ustaw jako folder startowy", [this] { PMNU_FTP_Tree_SetStartupClick(); });
    treeItem("BTN_ClearOfflineCache", "Usuń zawartość cache offline", [this] { BTN_ClearOfflineCacheClick(); })
        ->setToolTip(T("Usunięcie zawartości cache offline dla tego serwera. Żadne pliki nie będą usuwane z serwera!"));
    // Qt sends customContextMenuRequested only under this policy; with the default one the handler
    // below would not run.
    Tree_Folders->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Tree_Folders, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        if (QTreeWidgetItem* node = Tree_Folders->itemAt(at)) {
            // The node under the pointer becomes the current one, as the tree commands act on
            // currentItem and not on the click's position. The flag is raised only around this
            // change made by code and must be lowered again. A click on empty space keeps the
            // current node.
            selectingNode_ = true;
            Tree_Folders->clearSelection();
            Tree_Folders->setCurrentItem(node);
            selectingNode_ = false;
        }
        // For a scrolling widget Qt gives the position in viewport coordinates, so it is mapped
        // through the viewport. Mapping through the tree itself would shift the menu by its frame
        // and header.
        PMNU_FTP_Tree->popup(Tree_Folders->viewport()->mapToGlobal(at));
    });
    auto* treeDelete = new QAction(Tree_Folders);
    treeDelete->setShortcut(Qt::Key_Delete);
    // Limits the key to moments when the tree itself has the focus. With a wider context, pressing
    // Delete in the file list or a text field could start deleting a folder.
    treeDelete->setShortcutContext(Qt::WidgetShortcut);
    connect(treeDelete, &QAction::triggered, this, [this] { TreeDeleteFolder(); });
    // A shortcut with widget context works only for widgets the action was added to, so being the
    // action's parent is not enough. The same holds for the F2 action below.
    Tree_Folders->addAction(treeDelete);
    auto* treeRename = new QAction(Tree_Folders);
    treeRename->setShortcut(Qt::Key_F2);
    treeRename->setShortcutContext(Qt::WidgetShortcut);
    connect(treeRename, &QAction::triggered, this, [this] { TreeRenameFolder(); });
    Tree_Folders->addAction(treeRename);
}

} // namespace remote::ui
