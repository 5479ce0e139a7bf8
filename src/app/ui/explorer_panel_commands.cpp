// The commands of the explorer list's menu (TExplorer_Frame): open, rename, delete, create, restore, select and filter by date.
#include "app/ui/explorer_panel.h"

#include <QAction>
#include <QCheckBox>
#include <QDateTime>
#include <QDateTimeEdit>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileSystemModel>
#include <QFont>
#include <QListView>
#include <QRadioButton>
#include <QTreeView>
#include <QUrl>
#include <QVBoxLayout>

#include <filesystem>

#include "app/file_dialog_filters.h"
#include "app/file_rename.h"
#include "app/project_and_folder.h"
#include "app/ui/doc_info_window.h"
#include "app/ui/explorer_panel_shared.h"
#include "app/ui/file_properties_dialog.h"
#include "app/ui/remote_commands.h"
#include "app/ui/input_boxes.h"
#include "app/ui/select_extensions.h"
#include "documents/file_objects.h"
#include "documents/file_utilities.h"
#include "documents/message_hooks.h"
#include "foundation/escaping.h"
#include "foundation/file_io.h"
#include "foundation/files.h"
#include "foundation/folder_walk.h"
#include "foundation/settings_store.h"
#include "foundation/ui/file_dialogs.h"
#include "language/lang_text.h"
#include "platform/ansi_text.h"
#include "platform/ui/modal_runner.h"

namespace app {

namespace {


} // namespace

// Works on the whole list: reads it through `get`, appends the new entries at the end and hands
// the full list back to `set`. The project's name serves just as a check that one is active and as
// text for the messages.
void TExplorer_Frame::PMNU_Fil_AddToOftenServiceClick() {
    const TOftenUsedFilesHooks& often = OftenUsedFilesHooks();
    const AnsiString project = ActiveProjectName();
    if (project.empty() || !often.get || !often.set) return;
    std::vector<AnsiString> listed;
    // A failed read has to stop here: `set` receives the complete list, so going on with an empty
    // `listed` would leave just the new files in it.
    if (!often.get(listed)) {
        Warn("Wystąpił błąd odczytu ustawień projektu \"%1\"", {project});
        return;
    }
    // When the selection brings nothing new, the command ends with no write and no message.
    const std::vector<AnsiString> added = OftenUsedAdditions(listed, SelectedPaths());
    if (added.empty()) return;
    listed.insert(listed.end(), added.begin(), added.end());
    if (!often.set(listed)) {
        documents::ShowMessage(documents::TMessageKind::Error, Tr("Błąd!"),
                               Tr("Wystąpił błąd zapisu ustawień projektu \"%1\"", {project}));
        return;
    }
    const AnsiString count = std::to_string(added.size());
    // The three texts are the Polish plural forms, for example 1 "nowy plik", 3 "nowe pliki", 5
    // "nowych plików". The count is that of the files added now, not of the whole list.
    documents::ShowMessage(
        documents::TMessageKind::Information, Tr("Informacja"),
        foundation::SelectPluralForm(
            static_cast<long long>(added.size()),
            Tr("Dodano %1 nowy plik do listy często używanych plików projektu \"%2\"", {count, project}),
            Tr("Dodano %1 nowe pliki do listy często używanych plików projektu \"%2\"", {count, project}),
            Tr("Dodano %1 nowych plików do listy często używanych plików projektu \"%2\"", {count, project})));
}

// The selection is tested here for being non-empty but is not passed on; the hook gets the number
// alone. Without an installed hook the command does nothing.
void TExplorer_Frame::PMNU_FTPList_PublishClick() {
    if (!SelectedPaths().empty() && RemoteCommands().publishDocuments) RemoteCommands().publishDocuments(3);
}

void TExplorer_Frame::PMNU_Fil_PropertClick() {
    const std::vector<AnsiString> selected = SelectedPaths();
    if (selected.empty()) return;
    TFRM_FileProperties dialog(selected, this);
    platform::RunModal(dialog);
}

void TExplorer_Frame::PMNI_File_VirtualIncludesClick() {
    const std::vector<AnsiString> selected = SelectedPaths();
    // Needs exactly one selected entry, an active project and an installed hook; otherwise the
    // command ends silently.
    if (selected.size() != 1 || ActiveProjectName().empty() || !ForcedIncludeHook()) return;
    // Kind 0 means the file cannot be a forced include, so the hook is not called for it.
    if (const int kind = ForcedIncludeKindOf(selected[0]); kind != 0) ForcedIncludeHook()(selected[0], kind);
}

// Asks both views, since the entries can be shown in either one. `docInfoFromList_` counts as
// focus while PMNU_Fil_DocInfoClick runs its command.
bool TExplorer_Frame::FileListHasFocus() const {
    return docInfoFromList_ || ShellFileList->hasFocus() || IconList->hasFocus();
}

AnsiString TExplorer_Frame::SelectedInfoFile() const {
    const std::vector<AnsiString> selected = SelectedPaths();
    return selected.size() == 1 && !IsFolder(selected[0]) ? selected[0] : AnsiString();
}

// Runs the window's command as if the list had the focus. The flag is set around the call because
// setFocus alone may not take effect at once, for example while the window is not active;
// FileListHasFocus answers true through it until the command returns.
void TExplorer_Frame::PMNU_Fil_DocInfoClick() {
    CurrentView()->setFocus();
    docInfoFromList_ = true;
    RunDocInfoCommand(0);
    docInfoFromList_ = false;
}

// An empty list is dropped here, so callers may pass whatever their filtering left over.
void TExplorer_Frame::OpenDocuments(const std::vector<AnsiString>& paths) {
    if (!paths.empty()) documents::FileObjects().OpenDocuments(paths);
}

void TExplorer_Frame::PMNU_Fil_EditClick() {
    std::vector<AnsiString> files;
    // The disk is asked again for each path, so an entry that has vanished since it was selected
    // is left out.
    for (const AnsiString& path : SelectedPaths())
        if (foundation::FileExistsSafe(path)) files.push_back(path);
    OpenDocuments(files);
}

// Tells the caller whether to ask for another name, not whether the rename succeeded: AskAgain
// comes back for forbidden characters or a taken name, while Done also covers an unchanged name, a
// cancelled question and a disk error already reported.
TExplorer_Frame::TRenameResult TExplorer_Frame::RenameEntry(const AnsiString& path, const AnsiString& name) {
    const bool folder = IsFolder(path);
    if (name.empty() || name == NameOf(path)) return TRenameResult::Done;
    if (!ForbiddenNameCharacters(name).empty()) {
        Warn(folder ? "Nazwa folderu nie może zawierać znaków \"%1\"\r\n\r\nPodaj inną nazwę dla tego folderu!"
                    : "Nazwa pliku nie może zawierać znaków \"%1\"\r\n\r\nPodaj inną nazwę dla tego pliku!",
             {kForbiddenNameCharacters});
        return TRenameResult::AskAgain;
    }
    // Keeps the folder part with its slash: "C:/www/a.html" and "b.html" give "C:/www/b.html".
    const AnsiString target = path.substr(0, path.rfind('/') + 1) + name;
    // A change of letter case alone, such as "Index.html" to "index.html", finds the entry itself
    // under the target name on a file system that ignores case. The test for an existing entry is
    // skipped then, or such a rename would be refused.
    const bool caseOnly = language::SameText(target, path);
    if (!caseOnly && (foundation::FileExistsSafe(target) || foundation::DirExistsSafe(target))) {
        Warn(folder ? "Folder o takiej nazwie już istnieje!\r\n\r\nPodaj inną nazwę dla tego folderu!"
                    : "Plik o takiej nazwie już istnieje!\r\n\r\nPodaj inną nazwę dla tego pliku!");
        return TRenameResult::AskAgain;
    }
    if (folder) {
        // The rest of the program is told of the new name only after the folder has really been
        // renamed; a failure ends in the message and leaves open documents as they were.
        if (!RenameNoReplaceAtomic(path, target))
            documents::ShowMessage(documents::TMessageKind::Error, Tr("Błąd!"),
                                   Tr("Błąd podczas próby zmiany nazwy folderu\r\n%1", {path}));
        else
            NotifyFolderRenamed(path, name);
        return TRenameResult::Done;
    }
    documents::TFileObjects& docs = documents::FileObjects();
    // Looked up before the file is renamed, while the old path still identifies the document.
    const int index = docs.IndexOfFile(path);
    // For a change of case the open document follows without a question; in other cases the answer
    // below decides. The value has no effect when the file is not open.
    bool renameDocument = caseOnly;
    if (index >= 0 && !caseOnly) {
        const int answer = documents::AskQuestion(
            Tr("Uwaga!"),
            Tr("Dokument \"%1\" jest otwarty w Vorlanu.\r\n\r\nCzy chcesz zmienić jego nazwę również w edytorze?",
               {NameOf(path)}),
            documents::kAskYesNoCancel);
        // Yes renames the file and the document, No the file alone, Cancel neither. Cancel returns
        // Done so that the caller's loop does not ask for a name again.
        if (answer == documents::mrCancel) return TRenameResult::Done;
        renameDocument = answer == documents::mrYes;
    }
    if (!RenameFileWithCompanions(path, target)) {
        documents::ShowMessage(documents::TMessageKind::Error, Tr("Błąd!"),
                               Tr("Błąd podczas próby zmiany nazwy pliku\r\n%1", {path}));
        return TRenameResult::Done;
    }
    // Comes last so that the document takes the new path only once the file exists under it.
    if (index >= 0 && renameDocument) docs.RenameDocument(index, target);
    return TRenameResult::Done;
}

void TExplorer_Frame::PMNU_Fil_RenameClick() {
    // The selection is copied before the first rename, because renaming changes the entries that
    // the list shows.
    const std::vector<AnsiString> paths = SelectedPaths();
    for (const AnsiString& path : paths) {
        const bool folder = IsFolder(path);
        AnsiString name = NameOf(path);
        // Repeats while RenameEntry refuses the name. `name` keeps what was typed, so the refused
        // text is offered again for correction. Cancelling ends the loop for this entry alone, and
        // the next selected one is asked about.
        for (;;) {
            bool open = false;
            const bool answered =
                folder ? AskText(Tr("Zmiana nazwy"), Tr("Podaj nową nazwę folderu"), name, this)
                       : AskFileNameWithExt(Tr("Zmiana nazwy"), Tr("Podaj nową nazwę pliku"), RenameOfferedExtensions(),
                                            open, 0, name);
            if (!answered || RenameEntry(path, name) == TRenameResult::Done) break;
        }
    }
    PMNU_Fil_RefreshClick();
}

void TExplorer_Frame::PMNU_Fil_DeleteClick() { DeletePaths(SelectedPaths()); }

void TExplorer_Frame::DeleteSelection() {
    // A tree that has the focus but no current folder falls through to the list's selection.
    if (ShellDirFilesTree->hasFocus() && ShellDirFilesTree->currentIndex().isValid()) {
        DeletePaths({FromQ(TreeModel->filePath(ShellDirFilesTree->currentIndex()))});
        return;
    }
    PMNU_Fil_DeleteClick();
}

// Asks all its questions before touching the disk, so leaving at any of them deletes nothing.
// `paths` is taken by value because files the user decides to keep are removed from it.
void TExplorer_Frame::DeletePaths(std::vector<AnsiString> paths) {
    if (paths.empty()) return;
    documents::TFileObjects& docs = documents::FileObjects();
    // The buttons differ by caller: a single file needs just Yes and No, while among several No
    // spares one file and Cancel gives up the whole deletion.
    auto openQuestion = [&](const AnsiString& path, int buttons) {
        return documents::AskQuestion(
            Tr("Potwierdzenie usunięcia pliku"),
            Tr("Dokument \"%1\" jest otwarty w Vorlanu. Czy chcesz go mimo to usunąć?\r\n\r\nUsunięcie pliku nie "
               "spowoduje zamknięcia go w edytorze.",
               {NameOf(path)}),
            buttons);
    };
    if (paths.size() == 1) {
        const bool folder = IsFolder(paths[0]);
        const AnsiString text = Tr(folder ? "Czy na pewno chcesz usunąć folder \"%1\"?" : "Czy na pewno chcesz usunąć plik \"%1\"?",
                                   {NameOf(paths[0])});
        if (documents::AskQuestion(Tr(folder ? "Potwierdzenie usunięcia folderu" : "Potwierdzenie usunięcia pliku"),
                                   text, documents::kAskYesNo) != documents::mrYes)
            return;
        if (!folder && docs.IndexOfFile(paths[0]) >= 0 && openQuestion(paths[0], documents::kAskYesNo) != documents::mrYes)
            return;
    } else {
        if (documents::AskQuestion(Tr("Potwierdzenie usunięcia plików"),
                                   Tr("Czy na pewno chcesz usunąć zaznaczone elementy?"),
                                   documents::kAskYesNo) != documents::mrYes)
            return;
        std::vector<AnsiString> kept;
        // Entries not open in the editor pass without a further question. With a, b and c
        // selected, b open and answered No, `kept` ends as a and c.
        for (const AnsiString& path : paths) {
            if (docs.IndexOfFile(path) < 0) {
                kept.push_back(path);
                continue;
            }
            const int answer = openQuestion(path, documents::kAskYesNoCancel);
            if (answer == documents::mrCancel) return;
            if (answer == documents::mrYes) kept.push_back(path);
        }
        paths = kept;
    }
    if (!MoveToTrash(paths))
        documents::ShowMessage(documents::TMessageKind::Error, Tr("Błąd!"),
                               Tr("Nie udało się przenieść wszystkich elementów do kosza."));
    // Runs after a failure too, since part of the entries may already have gone to the trash.
    ShowStatus();
}

void TExplorer_Frame::PMNU_Fil_GetFromBackupClick() {
    const std::vector<AnsiString> paths = SelectedPaths();
    // Works on one entry that has a backup file; the check comes before the question so that the
    // user is not asked about a restore that cannot happen.
    if (paths.size() != 1 || !foundation::FileExistsSafe(foundation::GetBackupFileName(paths[0]))) return;
    const AnsiString path = paths[0];
    if (documents::AskQuestion(Tr("Potwierdzenie"),
                               Tr("Czy na pewno chcesz przywrócić plik z kopii zapasowej tracąc zmiany w bieżącym pliku?"),
                               documents::kAskYesNo) != documents::mrYes)
        return;
    AnsiString error;
    if (!RestoreFromBackup(path, error)) {
        documents::ShowMessage(documents::TMessageKind::Error, Tr("Błąd!"), documents::Txt(error.c_str()));
        return;
    }
    documents::TFileObjects& docs = documents::FileObjects();
    const int index = docs.IndexOfFile(path);
    // The restore changes the file on disk; an open document takes the new content only if the
    // user agrees here.
    if (index >= 0 &&
        documents::AskQuestion(Tr("Pytanie"),
                               Tr("W programie jest otwarty plik, który przywróciłeś z kopii zapasowej. Czy chcesz "
                                   "załadować jego nową zawartość?"),
                               documents::kAskYesNo) == documents::mrYes)
        docs.ReloadDocument(index);
}

void TExplorer_Frame::PMNU_Fil_NFileClick() {
    // The name is appended to this with no separator, so the code relies on CurrentFolder ending
    // in a slash.
    const AnsiString folder = CurrentFolder();
    // The proposed name follows the setting; without one it is "index.html".
    AnsiString ext = foundation::ReadSettingString("Main", "HTML_Files_Ext", "html");
    AnsiString name = "index." + ext;
    // Passed to the dialog as the initial state of its open choice and read back after the loop.
    // Like `name`, it survives a refused attempt.
    bool open = true;
    for (;;) {
        if (!AskFileNameWithExt(Tr("Nowy dokument"), Tr("Podaj nazwę nowego dokumentu:"), RenameOfferedExtensions(), open,
                                0, name))
            return;
        if (name.empty()) return;
        const AnsiString forbidden = ForbiddenNameCharacters(name);
        if (!forbidden.empty()) {
            Warn("Nazwa pliku nie może zawierać znaków \"%1\"\r\n\r\nPodaj inną nazwę dla tego pliku!",
                 {kForbiddenNameCharacters});
            continue;
        }
        // A folder with the same name blocks the new file as well, so both kinds are looked for.
        if (foundation::FileExistsSafe(folder + name) || foundation::DirExistsSafe(folder + name)) {
            Warn("Plik o nazwie \"%1\" już istnieje!\r\n\r\nPodaj inną nazwę pliku!", {name});
            continue;
        }
        break;
    }
    if (!CreateEmptyFile(folder + name)) {
        documents::ShowMessage(documents::TMessageKind::Error, Tr("Błąd!"), Tr("Błąd przy próbie zapisania pliku na dysk"));
        return;
    }
    if (open) OpenDocuments({folder + name});
}

void TExplorer_Frame::PMNU_Fil_NFolderClick() {
    const AnsiString folder = CurrentFolder();
    AnsiString name = Tr("Nowy folder");
    for (;;) {
        // Cancelling and confirming an empty name both leave without creating anything.
        if (!AskText(Tr("Nowy folder"), Tr("Podaj nazwę nowego folderu:"), name, this) || name.empty()) return;
        if (foundation::DirExistsSafe(folder + name) || foundation::FileExistsSafe(folder + name)) {
            Warn("Folder o nazwie \"%1\" już istnieje.\r\n\r\nProszę utworzyć folder używając innej nazwy!", {name});
            continue;
        }
        if (!ForbiddenNameCharacters(name).empty()) {
            Warn("Nazwa folderu nie może zawierać znaków \"%1\"\r\n\r\nProszę utworzyć folder używając innej nazwy!",
                 {kForbiddenNameCharacters});
            continue;
        }
        break;
    }
    std::error_code ec;
    // The error_code form reports failure without throwing. It creates one level only, so a parent
    // folder that has disappeared meanwhile ends in the message below.
    std::filesystem::create_directory(platform::AnsiToNativePath(folder + name), ec);
    if (ec)
        documents::ShowMessage(documents::TMessageKind::Error, Tr("Błąd!"),
                               Tr("Nie można utworzyć folderu\r\n%1", {folder + name}));
    PMNU_Fil_RefreshClick();
}

// Applies the current filter options to the entries again; it does not itself read the folder
// anew. The status is shown last so that it follows the filtered list.
void TExplorer_Frame::PMNU_Fil_RefreshClick() {
    // Before the columns have been loaded the list still has its default layout, and saving it
    // would overwrite the stored one.
    if (columnsLoaded_) SaveShellListColumns();
    ListProxy->Refilter();
    ShowStatus();
}

// Offers the extensions found among the files that pass the list's filter, whether selected or
// not, then applies the choice to the list through SelectWhere.
void TExplorer_Frame::PMNU_Fil_SelectExtClick() {
    const QModelIndex root = ShellFileList->rootIndex();
    std::vector<AnsiString> files;
    for (int row = 0; row < ListProxy->rowCount(root); ++row) {
        // Rows are counted in the proxy, in its filtered order, but ListModel understands only its
        // own indexes, hence the mapping.
        const QModelIndex index = ListProxy->mapToSource(ListProxy->index(row, 0, root));
        if (!ListModel->isDir(index)) files.push_back(FromQ(ListModel->filePath(index)));
    }
    if (files.empty()) return;
    TFRM_SelectExtensions dialog(this);
    for (const AnsiString& ext : ListFileExtensions(files)) dialog.OfferedExtensions += ext + "\n";
    dialog.RAD_ReverseSelection->setVisible(false);
    dialog.RAD_Select->setChecked(true);
    if (platform::RunModal(dialog) != QDialog::Accepted) return;
    const bool all = dialog.CHK_SelAll->isChecked();
    const std::vector<AnsiString> chosen = language::Split(dialog.CheckedExtensions, '\n', false);
    // Folders stay out even with the "all" box ticked, which otherwise makes the chosen extensions
    // irrelevant.
    auto wanted = [&](const AnsiString& path, bool folder) {
        if (folder) return false;
        if (all) return true;
        const AnsiString ext = documents::ExtractFileExtOf(path);
        for (AnsiString c : chosen) {
            // Splitting at '\n' leaves a '\r' behind when lines end in both: "html\r\nphp" gives
            // "html\r" and "php". `c` is a copy, so it can be trimmed.
            if (!c.empty() && c.back() == '\r') c.pop_back();
            // The chosen extensions have no dot while the file's own has one, so "html" is
            // compared as ".html".
            if (language::SameText("." + c, ext)) return true;
        }
        return false;
    };
    // The state of RAD_Select goes on as `select`, so one dialog serves for both selecting and
    // deselecting the matching files.
    SelectWhere(wanted, dialog.RAD_Select->isChecked());
}

void TExplorer_Frame::PMNU_Fil_SelectNameClick() {
    if (ListProxy->rowCount(ShellFileList->rootIndex()) == 0) return;
    AnsiString mask;
    if (!AskText(Tr("Maska dla plików"), Tr("Podaj maskę dla nazwy pliku:"), mask, this) || mask.empty()) return;
    // The mask is compared with the bare name, not the full path, and folders are passed over.
    SelectWhere([&](const AnsiString& path, bool folder) { return !folder && foundation::MatchesFileMask(NameOf(path), mask); },
                true);
}

// Copies each selected file under a name chosen by the user and opens the copies; the originals
// stay unchanged.
void TExplorer_Frame::PMNU_Fil_OpenAsClick() {
    std::vector<AnsiString> files;
    for (const AnsiString& path : SelectedPaths())
        if (foundation::FileExistsSafe(path)) files.push_back(path);
    if (files.empty()) return;
    std::vector<AnsiString> open;
    const std::string filter = platform::AnsiToQStringDecodingRefs(BuildFileDialogFilter()).toStdString();
    for (const AnsiString& file : files) {
        const AnsiString folder = file.substr(0, file.rfind('/') + 1);
        // Proposes a name beside the original: "C:/www/a.html" gives "C:/www/nowy_a.html". The
        // dialog replaces it with the user's choice.
        AnsiString target = folder + "nowy_" + NameOf(file);
        const AnsiString ext = documents::ExtractFileExtOf(file);
        if (!foundation::ExecuteSaveAsDialog(TrQ("Otwórz jako...").toStdString(), filter, ext, target, this)) {
            // With one file cancelling ends the command; with several it skips this file and goes
            // on to the next.
            if (files.size() == 1) return;
            continue;
        }
        if (foundation::FileExistsSafe(target) &&
            documents::AskQuestion(Tr("Pytanie"),
                                   Tr("Plik o nazwie %1 istnieje w folderze %2! Czy chcesz go nadpisać?",
                                      {NameOf(target), target.substr(0, target.rfind('/') + 1)}),
                                   documents::kAskYesNo) != documents::mrYes)
            continue;
        try {
            foundation::CopyFileAtomically(file, target);
        } catch (const std::exception& e) {
            documents::ShowMessage(documents::TMessageKind::Error, Tr("Błąd!"), e.what());
            return;
        }
        open.push_back(target);
    }
    // The copies are opened together after the loop; if each one was skipped, OpenDocuments gets
    // an empty list and does nothing.
    OpenDocuments(open);
}

void TExplorer_Frame::PMNU_Fil_OpenFolderInNewWindowClick() {
    const std::vector<AnsiString> selected = SelectedPaths();
    // One selected folder is opened itself; a file, several entries or no selection lead to the
    // folder being shown.
    const AnsiString target = selected.size() == 1 && IsFolder(selected[0]) ? selected[0] : CurrentFolder();
    QDesktopServices::openUrl(QUrl::fromLocalFile(ToQ(target)));
}

// Switches the date filter: when a limit is set it is removed, otherwise a date is asked for.
// `Options.NewerThan` holds the real state, and the menu's tick and the list's bold font are kept
// in step with it.
void TExplorer_Frame::PMNU_Files_FilterDateClick() {
    QAction* item = Item("PMNU_Files_FilterDate");
    QFont font = ShellFileList->font();
    if (ListProxy->Options.NewerThan) {
        ListProxy->Options.NewerThan.reset();
        item->setChecked(false);
        font.setBold(false);
    } else {
        QDialog dialog(this);
        dialog.setWindowTitle(TrQ("Wyświetl pliki nowsze niż..."));
        auto* layout = new QVBoxLayout(&dialog);
        // Proposes the same time yesterday.
        auto* edit = new QDateTimeEdit(QDateTime::currentDateTime().addDays(-1), &dialog);
        edit->setCalendarPopup(true);
        layout->addWidget(edit);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
        connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
        layout->addWidget(buttons);
        if (platform::RunModal(dialog) != QDialog::Accepted) {
            // A checkable action changes its tick when clicked, before its handler runs, so a
            // cancelled dialog has to take it back; the filter is still off at this point.
            item->setChecked(false);
            return;
        }
        // Stored as seconds since the epoch, independent of the time zone the date was entered in.
        ListProxy->Options.NewerThan = static_cast<std::time_t>(edit->dateTime().toSecsSinceEpoch());
        item->setChecked(true);
        font.setBold(true);
    }
    ShellFileList->setFont(font);
    // Changing the option alone does not filter the rows again; the refresh does that for both
    // branches.
    PMNU_Fil_RefreshClick();
}

} // namespace app
