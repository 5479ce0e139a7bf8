/*
 * Connects the project commands of the main window to the project store, the project dialogs and
 * the code that switches projects. InstallProjectCommands registers the handlers and fills a
 * TSwitchHooks structure, through which the switching code reaches documents, folder browser,
 * message boxes and menu caption. Handlers that work on a project start from ActiveProject() and
 * stop or show a message when it is null. Changes of project go through Switch, and
 * ActiveProjectChanged is the hook that refreshes the window afterwards. The shared state is the
 * project list menu pointer, the registered hooks and the store's SwitchToProject callback;
 * UninstallProjectCommands clears these again.
 */
#include "projects/ui/project_commands.h"
#include "projects/ui/project_map.h"

#include <algorithm>

#include <QAction>
#include <QDockWidget>
#include <QMenu>
#include <QString>

#include "app/project_and_folder.h"
#include "app/start_up.h"
#include "app/ui/input_boxes.h"
#include "app/ui/explorer_panel.h"
#include "app/ui/main_window.h"
#include "documents/file_object.h"
#include "documents/file_objects.h"
#include "foundation/file_io.h"
#include "foundation/files.h"
#include "foundation/folder_walk.h"
#include "foundation/ui/file_dialogs.h"
#include "foundation/question_sets.h"
#include "foundation/settings_store.h"
#include "foundation/ui/browse_folder.h"
#include "foundation/ui/task_dialog.h"
#include "panels/ui/todo_panel.h"
#include "platform/ansi_text.h"
#include "platform/ui/modal_runner.h"
#include "projects/active_project.h"
#include "projects/project_switch.h"
#include "projects/ui/bulk_rename_wizard.h"
#include "projects/ui/mapping_dialog.h"
#include "projects/ui/project_archiving.h"
#include "projects/ui/project_properties_dialog.h"
#include "projects/ui/project_submenus.h"

namespace projects::ui {

namespace {

using foundation::AnsiString;

// Used for captions, messages and case-insensitive comparisons, so text from the store is
// converted in one way throughout.
QString ProjectCommandsQ(const AnsiString& text) { return platform::AnsiToQStringDecodingRefs(text); }
std::string ProjectCommandsU(const AnsiString& text) { return ProjectCommandsQ(text).toStdString(); }
// Turns the UTF-8 literals of this source into the AnsiString that AskText takes; the message
// boxes get their literals as UTF-8 directly.
AnsiString T(const char* utf8) { return platform::Utf8ToAnsi(utf8); }

// Returns a reference, so the same function reads and sets the pointer. It stays null until
// InstallProjectCommands finds the "Projekty" menu and becomes null again on uninstall, so callers
// test it before use. The menu itself belongs to its Qt parent, not to this pointer.
QMenu*& ListMenu() {
    static QMenu* menu = nullptr;
    return menu;
}

// The three flags are passed on unchanged. A plain choice from the menu leaves them false;
// ShowProjectProperties derives them from what was edited, and the store's callback sets force.
void Switch(const AnsiString& name, bool reload = false, bool force = false, bool resetRoot = false) {
    SwitchToProject(ProjectList(), name, reload, force, resetRoot);
}

// Builds the menu from the entry tree and calls itself for groups, so nesting may have any depth.
// Nothing in the finished menu points back into the entries, which lets the caller pass a
// temporary vector.
void FillMenu(QMenu* menu, const std::vector<TProjectMenuEntry>& entries) {
    for (const TProjectMenuEntry& e : entries) {
        if (e.kind == TProjectMenuEntry::Separator) {
            menu->addSeparator()->setObjectName(QString::fromStdString(e.name));
            continue;
        }
        if (e.kind == TProjectMenuEntry::Group) {
            QMenu* sub = menu->addMenu(platform::PlainCaption(ProjectCommandsQ(e.caption)));
            sub->setObjectName(QString::fromStdString(e.name));
            sub->setToolTip(ProjectCommandsQ(e.hint));
            // The check mark and the default mark of a group sit on the action that opens its
            // submenu, because a QMenu has no such state of its own.
            sub->menuAction()->setCheckable(true);
            sub->menuAction()->setChecked(e.checked);
            if (e.isDefault) menu->setDefaultAction(sub->menuAction());
            FillMenu(sub, e.items);
            continue;
        }
        QAction* item = menu->addAction(platform::PlainCaption(ProjectCommandsQ(e.caption)));
        item->setObjectName(QString::fromStdString(e.name));
        item->setToolTip(ProjectCommandsQ(e.hint));
        item->setData(e.tag);
        item->setCheckable(true);
        item->setChecked(e.checked);
        if (e.isDefault) menu->setDefaultAction(item);
        // Copied out of the entry because the lambda runs long after the entries are gone. The tag
        // is turned into a project name at the moment of the click, against the list as it is
        // then. With the item as context, the connection ends when the item is deleted.
        const int tag = e.tag;
        QObject::connect(item, &QAction::triggered, item, [tag] { Switch(ProjectNameForMenuTag(ProjectList(), tag)); });
    }
}

// Rejects both kinds of slash and nothing else. An empty name passes, so callers deal with that
// case themselves: NewProject asks again, RenameProject gives up.
bool ValidName(const AnsiString& name) { return name.find('/') == AnsiString::npos && name.find('\\') == AnsiString::npos; }

// Collects the folder first and the name second, so that the folder can suggest the name.
// Cancelling either question leaves the store untouched.
void NewProject(app::TMainFormx& window) {
    foundation::TBrowseFolder picker(&window);
    picker.Title = QObject::tr("Wybierz folder nadrzędny dla nowo tworzonego projektu:");
    const AnsiString start = foundation::ReadSettingString("Main", "ServiceStartFolder", "");
    // The configured start folder is used if it still exists; otherwise the picker opens in the
    // user's documents folder.
    picker.Directory = foundation::DirExistsSafe(start) ? start : foundation::GetMyDocumentsDir();
    if (!picker.Execute()) return;
    TProject project;
    project.RootDir = picker.Directory;
    if (!project.RootDir.empty() && project.RootDir.back() != '/') project.RootDir += '/';
    // Proposes the last folder as the project name: "/srv/www/shop/" loses its final slash and
    // gives "shop". For "/" the proposal is empty, since rfind returns npos and npos + 1 wraps to
    // 0.
    AnsiString name = project.RootDir.substr(0, project.RootDir.size() - 1);
    name = name.substr(name.rfind('/') + 1);
    // Leaves by cancelling or with a name that passes every check. The rejected text stays in name
    // and goes back into the next question, so the user can correct it.
    for (;;) {
        if (!app::AskText(T("Podaj nazwę"), T("Nazwa:"), name, &window)) return;
        if (!ValidName(name)) {
            foundation::ShowMessageDlg(foundation::kMsgWarning, "Błąd!", "Nazwa nie może zawierać znaków: / \\", &window);
            continue;
        }
        if (ProjectList().ProjectExists(name)) {
            foundation::ShowMessageDlg(foundation::kMsgWarning, "Błąd!", "Projekt o takiej nazwie już istnieje! Wybierz inną nazwę.", &window);
            continue;
        }
        // An empty name that got this far brings the question back without a message.
        if (!name.empty()) break;
    }
    project.Name = name;
    if (!ProjectList().AddProject(project)) {
        foundation::ShowMessageDlg(foundation::kMsgError, "Błąd!", "Próba utworzenia projektu nie powiodła się!", &window);
        return;
    }
    // The switch has to come first, because ShowProjectProperties edits whichever project is
    // active.
    Switch(name);
    ShowProjectProperties(window);
}

// Makes no call to Switch after a successful deletion: the store does that through the
// SwitchToProject callback set in InstallProjectCommands.
void DeleteProject(app::TMainFormx& window) {
    const TProject* p = ActiveProject();
    if (!p) return;
    // Copied because p points at the record that is about to be deleted, while the name is still
    // needed for the question and the call.
    const AnsiString name = p->Name;
    if (foundation::AskQuestionDlg("", "Czy na pewno chcesz usunąć projekt \"" + ProjectCommandsU(name) +
                                           "\"?\r\n\r\nNie spowoduje to usunięcia jego składników z dysku.",
                                   foundation::kAskYesNo, &window) != 1)
        return;
    if (!ProjectList().DeleteProject(name)) {
        foundation::ShowMessageDlg(foundation::kMsgError, "Błąd!", "Próba usunięcia projektu nie powiodła się!", &window);
        return;
    }
}

// Serves both the menu command and the properties dialog, which receives it through
// SetRenameCommand. The switch that follows the renaming of the active project comes from the
// store's callback.
void RenameProject(app::TMainFormx& window) {
    const TProject* p = ActiveProject();
    if (!p) return;
    // A copy keeps the former name even after the record behind p has taken the new one.
    const AnsiString old = p->Name;
    AnsiString name = old;
    if (!app::AskText(T("Zmień nazwę projektu"), T("Podaj nową nazwę projektu:"), name, &window)) return;
    // Surrounding spaces and tabs are cut off. In "  Shop " the first kept position is 2 and the
    // last is 5, so 5 - 2 + 1 = 4 characters remain: "Shop". A name made of blanks alone ends the
    // command silently.
    const auto first = name.find_first_not_of(" \t");
    if (first == AnsiString::npos) return;
    name = name.substr(first, name.find_last_not_of(" \t") - first + 1);
    if (!ValidName(name)) {
        foundation::ShowMessageDlg(foundation::kMsgWarning, "Błąd!", "Nazwa nie może zawierać znaków: / \\", &window);
        return;
    }
    // A change of letter case, such as "Shop" to "shop", skips the duplicate check, which could
    // otherwise find the project being renamed and refuse it.
    if (ProjectCommandsQ(name).compare(ProjectCommandsQ(old), Qt::CaseInsensitive) != 0 && ProjectList().ProjectExists(name)) {
        foundation::ShowMessageDlg(foundation::kMsgWarning, "Błąd!", "Projekt o takiej nazwie już istnieje!", &window);
        return;
    }
    if (!ProjectList().RenameProject(old, name)) {
        foundation::ShowMessageDlg(foundation::kMsgError, "Błąd!", "Wystąpił błąd podczas próby zmiany nazwy projektu!", &window);
        return;
    }
}

// Runs the properties dialog for the named project, which need not be the active one. Returns true
// when the dialog was accepted.
bool EditProperties(app::TMainFormx& window, const AnsiString& name, bool publishingPage, bool* excludedChanged) {
    TProjectProp dialog(&window);
    dialog.ProjectName = name;
    if (publishingPage) dialog.ShowPublishingPage();
    const bool ok = platform::RunModal(dialog) == QDialog::Accepted;
    // Written after a cancelled dialog as well, so the caller must look at the return value first.
    // Callers with no use for the flag pass null.
    if (excludedChanged) *excludedChanged = dialog.ExcludedFoldersChanged;
    return ok;
}

// Runs as the activeProjectChanged hook. The actions, the menu title and the to-do panel are
// refreshed even when no project is active; the mapping and the description need one.
void ActiveProjectChanged(app::TMainFormx& window, bool withList) {
    window.UpdateEditorActions();
    if (QMenu* menu = ListMenu()) menu->setTitle(platform::PlainCaption(ProjectCommandsQ(ProjectMenuCaption(ProjectList().ActiveName))));
    // A visible to-do panel shows the new project's tasks.
    // The frame class has no meta-object of its own: found by its C++ type.
    if (QDockWidget* dock = window.ToolWindow("TBT_ServiceToDo"); dock && dock->isVisible())
        for (QWidget* child : dock->findChildren<QWidget*>())
            if (auto* frame = dynamic_cast<panels::ui::TServiceToDo_Frame*>(child)) {
                frame->DocumentListFilled = false;
                frame->RefreshTodoPanel();
                break;
            }
    TProject* p = ActiveProject();
    if (!p) return;
    // A project without mappings leaves the stored active mapping as it was.
    if (foundation::ReadSettingBool("Main", "ChangeMappingOnProjectSwitch", true) && !p->Mappings.empty()) {
        // The remembered index counts only while it lies within the list. With three mappings, 2
        // is kept, while 3 or -1 falls back to 0, which exists because the list is known not to be
        // empty.
        const int index = p->LastUsedMapping >= 0 && p->LastUsedMapping < p->GetMappingCount() ? p->LastUsedMapping : 0;
        // The active mapping is stored as a pair of project name and mapping name, so both
        // settings have to be written together.
        foundation::WriteSettingString("Main", "ActiveMapping_ProjectName", p->Name);
        foundation::WriteSettingString("Main", "ActiveMapping_MappingName", p->Mappings[index].Name);
    }
    // The description appears only if the caller passed withList, the setting allows it and there
    // is text to show.
    if (withList && foundation::ReadSettingBool("Main", "ShowProjectDescr", true) && !p->Description.empty())
        foundation::ShowMessageDlg(foundation::kMsgInformation, "Opis projektu " + ProjectCommandsU(p->Name), ProjectCommandsU(p->Description), &window);
}

void OpenOftenUsed(app::TMainFormx& window) {
    const TProject* p = ActiveProject();
    if (!p) {
        foundation::ShowMessageDlg(foundation::kMsgError, "Błąd!",
                                   "Wybrany aktualnie projekt nie istnieje! Nie można otworzyć często używanych plików!", &window);
        return;
    }
    std::vector<AnsiString> files;
    ProjectList().GetOftenUsedFiles(p->Name, files);
    // An empty list gets an explanation of where to add files instead of a command that seems to
    // do nothing.
    if (files.empty()) {
        foundation::ShowMessageDlg(foundation::kMsgInformation, "Nie można otworzyć!",
                                   "Lista często używanych plików jest pusta!\r\n\r\nMożesz dodać pliki do listy w oknie właściwości "
                                   "projektu.",
                                   &window);
        return;
    }
    documents::FileObjects().OpenDocuments(files);
}

// Sorts the path of the active document by its form: without a slash it is unsaved, with a slash
// but not at the start it comes from a server, and with a leading slash it is a local file. Only
// the last kind is added.
void AddToOftenUsed(app::TMainFormx& window) {
    documents::TFileObjects& docs = documents::FileObjects();
    const int index = docs.GetActiveIndex();
    if (index < 0) return;
    const AnsiString path = docs.GetFileName(index);
    if (path == documents::kUntitledName || path.find('/') == AnsiString::npos) {
        foundation::ShowMessageDlg(foundation::kMsgInformation, "Informacja",
                                   "Nie można dodać do listy dokumentu, który nie jest zapisany! Zapisz go, a następnie dodaj do "
                                   "często używanych.",
                                   &window);
        return;
    }
    // The check above guarantees at least one slash, so the path is not empty and front() has a
    // character to read. The order of the two checks must stay.
    if (path.front() != '/') {
        foundation::ShowMessageDlg(foundation::kMsgInformation, "Informacja",
                                   "Nie można dodać do listy dokumentu, który jest otwarty z serwera!", &window);
        return;
    }
    const TProject* p = ActiveProject();
    if (!p) {
        foundation::ShowMessageDlg(foundation::kMsgError, "Błąd!",
                                   "Wybrany aktualnie projekt nie istnieje! Nie można dodać pliku do często używanych!", &window);
        return;
    }
    // The comparison is exact, including letter case. A listed path never reaches
    // AddOftenUsedFile, and one message covers both a duplicate and a failed addition.
    const bool listed = std::find(p->OftenUsedFiles.begin(), p->OftenUsedFiles.end(), path) != p->OftenUsedFiles.end();
    if (listed || !ProjectList().AddOftenUsedFile(p->Name, path))
        foundation::ShowMessageDlg(foundation::kMsgError, "Błąd!",
                                   "Aktualny dokument znajduje się na liście często używanych lub wystąpił błąd. Nie można było "
                                   "dodać aktualnego dokumentu do listy często używanych!",
                                   &window);
}

// Copies files or a whole folder into the active project.
void AddComponent(app::TMainFormx& window) {
    const TProject* p = ActiveProject();
    if (!p) return;
    // Copied before the dialogs open, so the later steps do not depend on p still pointing at the
    // same record.
    const AnsiString root = p->RootDir, name = p->Name;
    const int answer = foundation::AskQuestionDlg(
        "Wybierz sposób",
        "Czy chcesz dodać zawartość całego folderu?\r\n\r\nTAK - dodanie zawartości wskazanego folderu wraz z "
        "podfolderami\r\nNIE - dodawanie pojedynczych plików",
        foundation::kAskYesNoCancel, &window);
    // The answer is 1 for Yes, 0 for No and something else for Cancel. No copies a single file,
    // Yes a whole folder.
    if (answer == 0) {
        const AnsiString file = foundation::ExecuteOpenDialog(app::BrowserFolder(), "Wszystkie pliki|*", "Wybierz pliki do dodania", &window);
        if (file.empty()) return;
        foundation::TBrowseFolder picker(&window);
        picker.Title = QObject::tr("Wskaż folder, w którym zostaną umieszczone pliki:");
        picker.Directory = root;
        if (!picker.Execute()) return;
        AnsiString target = picker.Directory;
        if (target.back() != '/') target += '/';
        try {
            // Keeps the file's own name: "/home/a/logo.png" placed in "/srv/shop/" becomes
            // "/srv/shop/logo.png". A failed copy throws and is reported below.
            foundation::CopyFileAtomically(file, target + file.substr(file.rfind('/') + 1));
        } catch (const std::exception&) {
            foundation::ShowMessageDlg(foundation::kMsgError, "Błąd!", "Wystąpił błąd podczas próby skopiowania pliku\r\n" + ProjectCommandsU(file),
                                       &window);
        }
        return;
    }
    if (answer != 1) return;
    foundation::TBrowseFolder source(&window);
    source.Title = QObject::tr("Wskaż folder, który chcesz dodać do projektu:");
    const AnsiString start = foundation::ReadSettingString("Main", "ServiceStartFolder", "");
    source.Directory = foundation::DirExistsSafe(start) ? start : foundation::GetMyDocumentsDir();
    if (!source.Execute()) return;
    AnsiString folder = source.Directory;
    // The closing slash matters for the prefix test that follows. With the root "/srv/shop/",
    // picking "/srv/shop" itself is recognised as part of the project, while "/srv/shop2/" is not.
    if (folder.back() != '/') folder += '/';
    if (folder.compare(0, root.size(), root) == 0) {
        foundation::ShowMessageDlg(foundation::kMsgWarning, "Błąd!", "Ten folder już należy do projektu \"" + ProjectCommandsU(name) + "\"!", &window);
        return;
    }
    foundation::TBrowseFolder target(&window);
    target.Title = QObject::tr("Wskaż folder, w którym zostanie on umieszczony:");
    target.Directory = root;
    if (!target.Execute()) return;
    AnsiString into = target.Directory;
    if (into.back() != '/') into += '/';
    // Takes the last component without its slash, so the folder arrives under its own name:
    // "/home/a/img/" copied into "/srv/shop/" goes to "/srv/shop/img".
    const AnsiString last = folder.substr(0, folder.size() - 1).substr(folder.substr(0, folder.size() - 1).rfind('/') + 1);
    try {
        foundation::CopyFolderTree(folder, into + last, "");
    } catch (const std::exception&) {
        foundation::ShowMessageDlg(foundation::kMsgError, "Błąd!", "Wystąpił błąd podczas próby skopiowania folderu!", &window);
    }
}

// The link map of the active project, drawn from its main file.
void ShowProjectMap(app::TMainFormx& window) {
    const TProject* p = ActiveProject();
    if (!p) return;
    // After the properties dialog the command ends, even if a main file was chosen there; the map
    // has to be requested again.
    if (p->RootFile.empty()) {
        if (foundation::AskQuestionDlg("Mapa projektu",
                                       "Główny plik bieżącego projektu nie jest zdefiniowany! Przed użyciem tej funkcji musisz "
                                       "określić go w oknie \"Właściwości projektu\".\r\n\r\nCzy chcesz otworzyć to okno teraz?",
                                       foundation::kAskYesNo, &window) == 1)
            ShowProjectProperties(window);
        return;
    }
    if (!foundation::FileExistsSafe(p->RootFile)) {
        foundation::ShowMessageDlg(foundation::kMsgError, "Błąd!",
                                   "Główny plik bieżącego projektu nie istnieje!\r\n\r\nMożesz określić go w oknie "
                                   "\"Właściwości projektu\".",
                                   &window);
        return;
    }
    TFRM_ServiceMap map(&window);
    map.setWindowTitle(QString::fromUtf8("Graficzna mapa projektu \"%1\"").arg(platform::AnsiToQStringDecodingRefs(p->Name)));
    map.RootFile = p->RootFile;
    map.BuildMap(p->RootFile, true);
    // The map is built before the window is shown, so a build that was aborted leaves nothing on
    // screen.
    if (!map.Aborted) platform::RunModal(map);
}

// Commands whose condition is an active project. Creating and dearchiving are absent because their
// handlers run without one. The strings must match the names given to SetCommand or used by the
// window's actions.
const char* const kProjectActions[] = {"MainMenu_Plik_Projects_Ins", "MainMenu_Plik_Projects_Rem", "PMNU_Project_Structure", "ACT_OpenOftenUsed", "ACT_AddToOftenUsed", "MainMenu_Plik_Projects_Properties", "MainMenu_Plik_Projects_Rename",
                                       "MainMenu_Plik_Projects_Del", "MainMenu_Plik_Projects_Archive"};

} // namespace

// Edits the active project and then switches to it again, so that the window takes over the
// changes. A cancelled dialog skips the switch.
void ShowProjectProperties(app::TMainFormx& window, bool publishingPage) {
    const TProject* p = ActiveProject();
    if (!p) return;
    const AnsiString name = p->Name;
    // Kept as a copy, since the comparison after the dialog needs the root as it was before
    // editing.
    const AnsiString rootBefore = p->RootDir;
    bool excludedChanged = false;
    if (!EditProperties(window, name, publishingPage, &excludedChanged)) return;
    // Fetched again because the dialog can rename the project through the rename command, after
    // which the name saved above would be out of date.
    const TProject* now = ActiveProject();
    if (!now) return;
    // A changed root asks for a reload, changed excluded folders force the switch although the
    // project is already active, and a root missing from the disk sets resetRoot.
    Switch(now->Name, now->RootDir != rootBefore, excludedChanged, !foundation::DirExistsSafe(now->RootDir));
}

// The hooks and commands hold the window by reference, so it must outlive them.
// UninstallProjectCommands has to run before the window is destroyed, because the hooks are stored
// outside it.
void InstallProjectCommands(app::TMainFormx& window, TProjectCommandHooks hooks) {
    TFRM_MappingProp::SetServerNames(hooks.serverNames);
    TProjectProp::SetServerNames(hooks.serverNames);
    TProjectProp::SetRenameCommand([&window] { RenameProject(window); });

    TSwitchHooks sh;
    // The list of open documents is saved first, while the old set is still open;
    // ReplaceDocumentSet then exchanges it. With no next project the new set and the active file
    // are empty.
    sh.exchangeDocuments = [](const AnsiString&, const TProject* next) {
        app::SaveOpenDocumentsList();
        return documents::FileObjects().ReplaceDocumentSet(next ? next->OpenedFiles : std::vector<AnsiString>{},
                                                           next ? next->OpenedFiles_ActiveFile : AnsiString());
    };
    sh.showFolder = [](const AnsiString&, const AnsiString& selected) { app::SyncFileBrowserToPath(selected); };
    // Translates the dialog's answers into the numbers the hook returns: Yes gives 0, No gives 1,
    // and Cancel or anything else gives 2.
    sh.askMissingRoot = [&window](const AnsiString&) {
        switch (foundation::AskQuestionDlg("Folder nie istnieje", ProjectCommandsU(MissingRootQuestion()), foundation::kAskYesNoCancel, &window)) {
        case 1: return 0;
        case 0: return 1;
        default: return 2;
        }
    };
    sh.editProperties = [&window](const AnsiString& name) { return EditProperties(window, name, false, nullptr); };
    // Reads the menu pointer at the time of the call, so the hook may be set before the menu
    // exists and does nothing without one.
    sh.setMenuCaption = [](const AnsiString& caption) {
        if (QMenu* menu = ListMenu()) menu->setTitle(platform::PlainCaption(ProjectCommandsQ(caption)));
    };
    // Copied into the lambda, because hooks is a parameter and is gone when this function returns.
    const auto serverNames = hooks.serverNames;
    sh.serverExists = [serverNames](const AnsiString& name) {
        // Without a source of server names nothing can be checked, so any name counts as existing.
        if (!serverNames) return true;
        for (const AnsiString& n : serverNames())
            if (ProjectCommandsQ(n).compare(ProjectCommandsQ(name), Qt::CaseInsensitive) == 0) return true;
        return false;
    };
    sh.showError = [&window](const AnsiString& text) { foundation::ShowMessageDlg(foundation::kMsgError, "Błąd!", ProjectCommandsU(text), &window); };
    sh.activeProjectChanged = [&window](bool withList) { ActiveProjectChanged(window, withList); };
    SetSwitchHooks(std::move(sh));
    // The store switches after deleting or renaming the active project, when its name is
    // already the new one: the whole switch runs.
    ProjectList().SwitchToProject = [](const AnsiString& name) { Switch(name, false, true); };

    // The project list heads the "Projekty" menu and is rebuilt each time it opens.
    if (auto* projectsMenu = window.findChild<QMenu*>("MainMenu_Plik_Projects")) {
        auto* list = new QMenu(platform::PlainCaption(ProjectCommandsQ(ProjectMenuCaption(ProjectList().ActiveName))), projectsMenu);
        list->setObjectName("PMNU_ProjectList");
        // Both insertions use the former first action as their anchor, which gives the order list,
        // separator, old entries. In an empty menu the anchor is null and Qt appends instead.
        QAction* first = projectsMenu->actions().isEmpty() ? nullptr : projectsMenu->actions().first();
        projectsMenu->insertMenu(first, list);
        projectsMenu->insertSeparator(first);
        // The old items are removed before the new ones are added; without clear() the projects
        // would appear again at each opening.
        QObject::connect(list, &QMenu::aboutToShow, list, [list] {
            list->clear();
            FillMenu(list, BuildProjectListMenu(ProjectList()));
        });
        // Stored so that the caption hook and ActiveProjectChanged can retitle the menu later.
        ListMenu() = list;
    }

    window.SetCommand("MainMenu_Plik_Projects_Add", [&window] { NewProject(window); });
    window.SetCommand("MainMenu_Plik_Projects_Del", [&window] { DeleteProject(window); });
    window.SetCommand("MainMenu_Plik_Projects_Rename", [&window] { RenameProject(window); });
    window.SetCommand("MainMenu_Plik_Projects_Properties", [&window] { ShowProjectProperties(window); });
    window.SetCommand("MainMenu_Plik_Projects_Archive", [&window] {
        // Looked up when the command runs, since the active project may have changed since
        // installation. The dialog gets just the name.
        const TProject* p = ActiveProject();
        if (!p) return;
        TFRM_ProjectArchiving dialog(p->Name, &window);
        platform::RunModal(dialog);
    });
    window.SetCommand("MainMenu_Plik_Projects_Dearchive", [&window] {
        TFRM_ProjectDearchiving dialog(&window);
        platform::RunModal(dialog);
    });
    window.SetCommand("MainMenu_Plik_Projects_Ins", [&window] { AddComponent(window); });
    window.SetCommand("MainMenu_Plik_Projects_Rem", [] {
        // The explorer panel may not exist, in which case the command does nothing.
        if (app::TExplorer_Frame* explorer = app::ExplorerFrame()) explorer->DeleteSelection();
    });
    window.SetCommand("ACT_OpenOftenUsed", [&window] { OpenOftenUsed(window); });
    window.SetCommand("PMNU_Project_Structure", [&window] { ShowProjectMap(window); });
    window.SetCommand("ACT_AddToOftenUsed", [&window] { AddToOftenUsed(window); });
    window.SetCommand("MMNU_File_RenameChamel", [&window] {
        TFRM_Chameleon wizard(&window);
        platform::RunModal(wizard);
    });
    // The condition asks for the active project each time it is evaluated, so it follows later
    // switches without being registered again.
    for (const char* name : kProjectActions) window.SetCommandCondition(name, [] { return ActiveProject() != nullptr; });
    InstallProjectSubmenus(window, hooks.refreshPreviews);
}

// Removes what InstallProjectCommands stored outside the window: the hooks and callbacks that
// refer to it, and the pointer to a menu that its Qt parent will delete. The commands and
// conditions set on the window itself are left in place.
void UninstallProjectCommands() {
    SetSwitchHooks({});
    ProjectList().SwitchToProject = nullptr;
    ListMenu() = nullptr;
    TFRM_MappingProp::SetServerNames({});
    TProjectProp::SetServerNames({});
    TProjectProp::SetRenameCommand({});
}

} // namespace projects::ui
