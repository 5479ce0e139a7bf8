/*
 * Joins the program's modules at start-up: the panels, dialogs and services expose hooks, and the
 * helpers here fill them with lambdas that reach the project list, the settings and the main
 * window. MakeProgramPlugins bundles the work into three callbacks: one registers panels before
 * the main window exists, one installs features on the finished window, one takes the hooks back
 * at the end. The project lambdas look up the project when called, so a switch of project needs no
 * new installation. Installation order matters where one module uses another's data, and the
 * removal largely runs the other way. After a settings import a shared flag makes the removal skip
 * writing settings.
 */
#include "program/program_plugins.h"
#include "app/ui/memo_editor_settings.h"

#include <QAction>
#include <QLineEdit>
#include <QKeySequence>
#include <QMenu>
#include <QApplication>
#include <QCoreApplication>
#include <QPointer>
#include <QWidget>
#include <QString>

#include "program/page_dialogs_plugin.h"
#include "program/images_plugin.h"
#include "program/node_tools_plugin.h"
#include "program/database_plugin.h"
#include "program/htmlhelp_plugin.h"
#include "program/explorer_plugin.h"
#include "program/document_sources_plugin.h"
#include "program/remote_plugin.h"
#include "program/spelling_search_plugin.h"
#include "program/style_dialogs_plugin.h"
#include "program/web_open_plugin.h"
#include "program/quick_preview_plugin.h"
#include "program/project_preview_plugin.h"
#include "program/project_switch_plugin.h"
#include "program/remote_drop_plugin.h"
#include "program/shell_search_plugin.h"
#include "app/preview/preview_pane.h"
#include "foundation/ui/color_picker.h"
#include "app/preview/preview_plugin.h"
#include "app/preview_files.h"
#include "app/project_and_folder.h"
#include "app/data_module.h"
#include "app/start_up.h"
#include "app/ui/explorer_panel.h"
#include "app/ui/main_window.h"
#include "app/ui/whole_look.h"
#include "database/db_server_setting.h"
#include "documents/file_objects.h"
#include "documents/document_ui.h"
#include "editor/view/editor_store_options.h"
#include "foundation/question_sets.h"
#include "foundation/ui/task_dialog.h"
#include "foundation/ui/help_topics.h"
#include "platform/ansi_text.h"
#include "program/definition_editors_plugin.h"
#include "dialogs/ui/tag_dialogs_install.h"
#include "documents/file_object.h"
#include "htmlhelp/help_compiler.h"
#include "projects/active_project.h"
#include "documents/context_help.h"
#include "documents/insertion.h"
#include "foundation/global_options.h"
#include "language/attribute_validation.h"
#include "language/tag_set_detection.h"
#include "platform/ansi_text.h"
#include <QFontDatabase>
#include "panels/php_context_help.h"
#include "panels/php_insight.h"
#include "panels/todo_sources.h"
#include "panels/ui/bottom_panel.h"
#include "panels/ui/help_page.h"
#include "app/ui/online_help_menu.h"
#include "panels/ui/link_check_page.h"
#include "panels/ui/navigator_frame.h"
#include "panels/ui/todo_panel.h"
#include "app/ui/tool_windows.h"
#include <QTreeWidget>
#include "remote/link_check_ftp.h"
#include "panels/ui/css_inspector_frame.h"
#include "panels/ui/image_browser_dialog.h"
#include "panels/ui/languages_frame.h"
#include "panels/ui/small_panels.h"
#include "panels/ui/tag_inspector_frame.h"
#include "projects/project_archive.h"
#include "projects/project_paths.h"
#include "remote/project_sync.h"
#include "projects/ui/integrity_page.h"
#include "projects/ui/project_commands.h"
#include "projects/ui/project_properties_dialog.h"
#include "htmlhelp/ui/help_dialogs.h"
#include "htmlhelp/ui/help_editor_common.h"
#include "platform/ui/modal_runner.h"
#include "htmlhelp/ui/help_project_editor.h"
#include "platform/ansi_text.h"
#include "remote/server_definitions.h"
#include "remote/ui/remote_documents_setup.h"
#include "tools/extended_searcher.h"
#include "tools/tidy_wrapper.h"
#include "tools/ui/code_format_dialog.h"
#include "tools/ui/tool_commands.h"
#include "tools/ui/extended_search_page.h"
#include "tools/ui/extended_search_dialog.h"
#include "app/main_settings.h"
#include "settings/editor_settings.h"
#include "settings/external_programs.h"
#include "settings/program_settings.h"
#include "settings/ui/customisation_dialog.h"
#include "settings/ui/language_data_editors.h"
#include "settings/ui/settings_dialogs.h"
#include "tools/ui/syntax_check_page.h"
#include "program/templates_plugin.h"

namespace app::program {

namespace {

// Makes the project list usable to the window and the document code. The list is loaded before the
// hooks are set, so the first question through a hook already meets the stored projects.
void InstallProjects() {
    projects::ProjectList().LoadProjectList();
    TProjectHooks hooks;
    hooks.switchToProject = [](const AnsiString& name) { projects::ActivateProject(name); };
    // The active project is fetched anew at each call and its pointer is not kept, since another
    // project may be active next time. Without one the answer is an empty string, which callers
    // have to read as "no project".
    hooks.activeProjectName = [] {
        const projects::TProject* project = projects::ActiveProject();
        return project ? project->Name : AnsiString();
    };
    hooks.activeProjectRoot = [] {
        const projects::TProject* project = projects::ActiveProject();
        return project ? project->RootDir : AnsiString();
    };
    SetProjectHooks(std::move(hooks));
    // An empty optional means that no project is active. A project without remembered files still
    // gives a value, just with nothing in its list, so the two cases stay distinct.
    SetActiveProjectDocumentsHook([]() -> std::optional<TRememberedDocuments> {
        const projects::TProject* project = projects::ActiveProject();
        if (!project) return std::nullopt;
        return TRememberedDocuments{project->OpenedFiles, project->OpenedFiles_ActiveFile};
    });
    // The counterpart of the hook above: it stores the open files and the active one in the
    // project, then saves that project at once. With no active project the documents are dropped
    // here and nothing is written.
    SetProjectDocumentsRecorder([](const TRememberedDocuments& documents) {
        projects::TProject* project = projects::ActiveProject();
        if (!project) return;
        project->OpenedFiles = documents.names;
        project->OpenedFiles_ActiveFile = documents.active;
        projects::ProjectList().SaveProject(*project);
    });
}

// The extended search's view of the project list.
void InstallSearchProjects() {
    // A reference to the shared searcher's own hooks, so each assignment takes effect directly and
    // no setter call follows. The lambdas capture nothing and hold no link to the window.
    tools::TExtSearcherHooks& h = tools::ExtSearcher().Hooks;
    // The stop callback is handed through to the listing, which lets a long walk over a project's
    // files be broken off. The names found come back in files, while the return value is the
    // listing's own.
    h.ListProjectFiles = [](const AnsiString& name, const AnsiString& masks, const std::function<bool()>& stop,
                            std::vector<AnsiString>& files) {
        return projects::ListProjectFiles(projects::ProjectList(), name, masks, stop, files);
    };
    // An unknown project name gives an empty root, the same answer as a project whose root is not
    // set.
    h.ProjectRoot = [](const AnsiString& name) {
        const projects::TProject* p = projects::ProjectList().FindProject(name);
        return p ? p->RootDir : AnsiString();
    };
    h.PathBelowRoot = [](const AnsiString& name, const AnsiString& path) {
        return projects::GetPathBelowRoot(projects::ProjectList(), name, path);
    };
}

// The link page's project and FTP checks.
void InstallLinkCheck() {
    panels::ui::TLinkCheckHooks hooks;
    // Returns false and leaves the caller's structure untouched when no project is active. True
    // says only that there is a project; its file list may still be empty.
    hooks.activeProject = [](panels::ui::TLinkCheckProject& project) {
        const projects::TProject* active = projects::ActiveProject();
        if (!active) return false;
        project.name = active->Name;
        project.folder = active->RootDir;
        project.description = active->Description;
        // The listing is limited to the HTML file masks, and the empty braces stand for the stop
        // callback, so this listing cannot be cancelled from here.
        projects::ListProjectFiles(projects::ProjectList(), active->Name, foundation::HTML_Files_Filter, {}, project.files);
        return true;
    };
    hooks.ftpCheck = remote::CheckFtpLinkTarget;
    // The hooks are in place before the commands that lead to the link page are installed.
    panels::ui::SetLinkCheckHooks(std::move(hooks));
    panels::ui::InstallLinkCheckCommands();
}

// The project's letter case of tags and the installed fonts, for the language data and
// the insertion of markup.
void InstallLanguageHooks() {
    // -1 means that no project is active, so the caller can tell this from a letter case the
    // project really sets.
    language::SetActiveProjectTagCaseHook([] {
        const projects::TProject* project = projects::ActiveProject();
        return project ? project->SmallTags : -1;
    });
    // Unlike the hook above, this one asks for the project that owns the given file, which need
    // not be the active one. A negative index means the file belongs to no project; it is tested
    // before GetProject and ends in -1 as well.
    documents::InsertionHooks().projectTagCase = [](const AnsiString& fileName) {
        const int index = projects::FindProjectOfFile(projects::ProjectList(), fileName);
        const projects::TProject* project = index >= 0 ? projects::ProjectList().GetProject(index) : nullptr;
        return project ? project->SmallTags : -1;
    };
    language::SetInstalledFontCheck([](std::string_view name) {
        // The family list is read at the first question and kept for the rest of the run, because
        // asking the font database is costly compared with a lookup. A font installed meanwhile is
        // therefore not seen until the next start.
        static const QStringList families = QFontDatabase::families();
        // The whole name is compared without regard to case: "arial" matches the family "Arial",
        // but not "Arial Black".
        return families.contains(platform::AnsiToQStringDecodingRefs(name), Qt::CaseInsensitive);
    });
}

// Previews ask the projects for a document's preview document and the active mapping.
void InstallPreviewProjects() {
    // Starts from an empty set of hooks and hands it over complete, so a further file object hook
    // belongs in this function, before the set is passed on.
    documents::FileObjectHooks hooks;
    hooks.projectPreviewDocument = [](const AnsiString& fileName) -> AnsiString {
        // Goes from the file to an index, from the index to a name and from the name to the
        // project. A file outside the projects stops at the first step with an empty answer.
        const int index = projects::FindProjectOfFile(projects::ProjectList(), fileName);
        if (index < 0) return {};
        const projects::TProject* project = projects::ProjectList().FindProject(projects::ProjectList().GetProjectName(index));
        return project ? project->PreviewDoc : AnsiString();
    };
    // The project's forced includes are stored below its root folder.
    hooks.projectIncludes = [](const AnsiString& fileName, int kind) {
        // Stays empty when the file belongs to no project, so callers get a list without entries
        // and need no special case.
        std::vector<AnsiString> paths;
        const projects::TProjects& list = projects::ProjectList();
        const int index = projects::FindProjectOfFile(list, fileName);
        const projects::TProject* project = index >= 0 ? list.GetProject(index) : nullptr;
        if (!project) return paths;
        // Kind 1 takes the PHP list, kind 2 the CSS list and any other number the JS list, so 0
        // and 3 both end there. The reference avoids a copy and is used only within this call.
        const std::vector<AnsiString>& own = kind == 1   ? project->VirtualIncludesPhp
                                             : kind == 2 ? project->VirtualIncludesCss
                                                         : project->VirtualIncludesJs;
        // The project's name goes along because the expansion needs to know whose root folder the
        // stored entry starts from. Callers thus receive expanded paths, not the stored form.
        for (const AnsiString& entry : own) paths.push_back(projects::ExpandProjectPath(list, project->Name, entry));
        return paths;
    };
    documents::SetFileObjectHooks(std::move(hooks));
    // Kept apart from the file object hooks, so it has its own reset in the uninstall step.
    SetActiveMappingHook([](const AnsiString& path) { return projects::ApplyActiveMapping(projects::ProjectList(), path); });
}

// The outside-change check waits while a project synchronisation writes the project's files.
void InstallSyncPause() {
    // Takes a copy of the hooks in force, changes one member and puts the set back. Starting from
    // an empty structure would wipe out the hooks that other modules have set there.
    documents::DocumentUiHooks ui = documents::UiHooks();
    ui.isSynchronizing = [] { return remote::ProjectSync().Running(); };
    documents::SetDocumentUiHooks(std::move(ui));
}

// Clears just the one member by the same copy and put-back, so the rest of the document hooks go
// on working while the program closes down.
void UninstallSyncPause() {
    documents::DocumentUiHooks ui = documents::UiHooks();
    ui.isSynchronizing = nullptr;
    documents::SetDocumentUiHooks(std::move(ui));
}

// The syntax checker's view of the project list, and its commands.
void InstallSyntaxCheck(TMainFormx& window) {
    tools::ui::TSyntaxCheckProjects p;
    // An empty name tells the syntax checker that no project is active. The other hooks below take
    // a project's name instead, so they also answer for projects that are not active.
    p.activeProject = [] {
        const projects::TProject* project = projects::ActiveProject();
        return project ? project->Name : AnsiString();
    };
    p.hooks.exists = [](const AnsiString& name) { return projects::ProjectList().FindProject(name) != nullptr; };
    p.hooks.listFiles = [](const AnsiString& name, const AnsiString& masks, const std::function<bool()>& stop,
                           std::vector<AnsiString>& files) {
        return projects::ListProjectFiles(projects::ProjectList(), name, masks, stop, files);
    };
    p.hooks.pathBelowRoot = [](const AnsiString& name, const AnsiString& path) {
        return projects::GetPathBelowRoot(projects::ProjectList(), name, path);
    };
    // Gives an empty language both for an unknown project and for one without a default.
    p.hooks.defaultLanguage = [](const AnsiString& name) {
        const projects::TProject* project = projects::ProjectList().FindProject(name);
        return project ? project->DefaultProjectLanguage : AnsiString();
    };
    // The project view is handed over before the commands are installed, so a command can rely on
    // it from its first use.
    tools::ui::SetSyntaxCheckProjects(std::move(p));
    tools::ui::InstallSyntaxCheckCommands(window);
}

// Archives carry the server definitions their publishing entries use.
void InstallArchiveServers() {
    projects::TArchiveServerHooks hooks;
    // Turns a server definition into named text values for an archive. The list is read from the
    // stored settings at each call, so it holds the definitions as last saved. Numbers become
    // decimal text and switches "1" or "0", the form that restoreServer reads back. An unknown
    // server gives an empty map.
    hooks.serverValues = [](const AnsiString& name, bool withPassword) {
        remote::TFtpServersList servers;
        servers.LoadFromRegistry();
        projects::TServerValues v;
        const remote::TFtpServerSetting* s = servers.FindServer(name);
        if (!s) return v;
        v["FriendlyName"] = s->Name;
        v["Hostname"] = s->Hostname;
        v["Port"] = std::to_string(s->Port);
        v["Username"] = s->Username;
        // Without the caller's consent the key is left out altogether, not stored empty. On
        // restoring, a missing key reads as an empty password.
        if (withPassword) v["Password"] = s->Password;
        v["SecurityMode"] = std::to_string(s->SecurityMode);
        v["LowercaseFiles"] = s->LowercaseFiles ? "1" : "0";
        v["ListCommand"] = s->ListCommand;
        v["UseBinModeForList"] = s->UseBinModeForList ? "1" : "0";
        v["CaseSensitive"] = s->CaseSensitive ? "1" : "0";
        v["StartupFolder"] = s->StartupFolder;
        AnsiString mappings;
        // The line break goes in front of an entry once there is text before it, so "a" and "b"
        // become "a\r\nb" with no break at either end.
        for (const AnsiString& m : s->PreviewMappings) mappings += (mappings.empty() ? "" : "\r\n") + m;
        v["PreviewMappings"] = mappings;
        return v;
    };
    // Brings a server from an archive into the stored list and returns the name it can be found
    // under, which may differ from the archived one. The caller has to use the returned name; an
    // empty one means that nothing was restored.
    hooks.restoreServer = [](const projects::TServerValues& v) {
        // The default applies to a missing key only. A key that is present with empty text gives
        // empty text, so an archived empty ListCommand stays empty and does not turn into "LIST".
        auto value = [&](const char* key, const char* def = "") {
            const auto it = v.find(key);
            return it == v.end() ? AnsiString(def) : it->second;
        };
        // Reads a number without letting bad archive text stop the restore. For the port with
        // default 21, "" and "abc" give 21, as does a number too large for an int, because
        // std::stoi throws and the exception is caught. Text after leading digits is ignored, so
        // "22x" gives 22.
        auto number = [&](const char* key, int def) {
            try {
                return value(key).empty() ? def : std::stoi(value(key));
            } catch (const std::exception&) {
                return def;
            }
        };
        remote::TFtpServersList servers;
        servers.LoadFromRegistry();
        AnsiString name = value("FriendlyName");
        // A definition without a name could not be looked up later, so it is given up before
        // anything is added or saved.
        if (name.empty()) return name;
        const int port = number("Port", 21);
        if (const remote::TFtpServerSetting* same = servers.FindServer(name)) {
            // Equal host, port and user count as the same server. The stored definition is then
            // used as it is, with its own password and options, and nothing is written.
            if (same->Hostname == value("Hostname") && same->Port == port && same->Username == value("Username")) return name;
            // The name is taken by a different server, so the restored one gets a new name and the
            // stored one stays unchanged. "Shop" becomes "Shop !", and if that exists too, "Shop
            // !!", until a name is free.
            name += " !";
            while (servers.FindServer(name)) name += "!";
        }
        remote::TFtpServerSetting s;
        s.Name = name;
        s.Hostname = value("Hostname");
        s.Port = port;
        s.Username = value("Username");
        s.Password = value("Password");
        s.SecurityMode = number("SecurityMode", 0);
        s.LowercaseFiles = number("LowercaseFiles", 0) != 0;
        s.ListCommand = value("ListCommand", "LIST");
        s.UseBinModeForList = number("UseBinModeForList", 0) != 0;
        s.CaseSensitive = number("CaseSensitive", 0) != 0;
        // Set through its method, unlike the plain fields above, so whatever the setting does to
        // the folder applies here too.
        s.SetStartupFolder(value("StartupFolder"));
        servers.Add(std::move(s));
        // The list is local to this call, so the new server would be lost at the return without
        // this save.
        servers.SaveToRegistry();
        return name;
    };
    projects::SetArchiveServerHooks(std::move(hooks));
}

// The to-do panel's view of the active project's task list (project.tdo in its root).
class TActiveProjectTodoList : public panels::TTodoProjectList {
public:
    // The object keeps no data of its own: its methods fetch the active project's items at the
    // moment of the call, so it follows a switch of project. Without a project or a task list the
    // count is 0.
    int Count() const override { return Items() ? Items()->Count() : 0; }
    // Returns a copy, so changing it leaves the project's list alone; changes go back through
    // Replace. If no item is found, the result is a task with its default values.
    panels::TTodoTask Get(int index) const override {
        panels::TTodoTask task;
        if (const projects::TProjectTodoItem* item = Items() ? Items()->GetItem(index) : nullptr) {
            task.Name = item->Name;
            task.Description = item->Description;
            task.Author = item->Author;
            task.InFileName = item->InFileName;
            task.Date = item->Date;
            task.Priority = item->Priority;
            task.Checked = item->Checked;
        }
        return task;
    }
    // The chain stops at the first failure, so the file is written only after the item was
    // accepted. False covers a missing list, a refused item and a failed save alike. Delete,
    // Replace and SetDone follow the same pattern.
    bool Add(const panels::TTodoTask& task) override {
        return Items() && Items()->Add(ItemOf(task)) && Items()->SaveProjectTodoFile();
    }
    bool Delete(int index) override { return Items() && Items()->Delete(index) && Items()->SaveProjectTodoFile(); }
    bool Replace(int index, const panels::TTodoTask& task) override {
        projects::TProjectTodoItem item = ItemOf(task);
        // An edited task gets today's date in place of the one passed in, whereas Add keeps the
        // date it was given.
        item.Date = projects::TProjectTodoItems::Today();
        return Items() && Items()->Update(index, item) && Items()->SaveProjectTodoFile();
    }
    // Changes the mark alone, so the task's date stays, unlike after Replace.
    bool SetDone(int index, bool done) override {
        return Items() && Items()->SetChecked(index, done) && Items()->SaveProjectTodoFile();
    }
    bool Exists(const AnsiString& name, const AnsiString& file) const override {
        return Items() && Items()->Exists(name, file);
    }
    AnsiString RootDir() const override {
        const projects::TProject* p = projects::ActiveProject();
        return p ? p->RootDir : AnsiString();
    }

private:
    // The items belong to the project and the pointer is only borrowed. It should not be kept
    // beyond the call, since the active project can change.
    static projects::TProjectTodoItems* Items() {
        const projects::TProject* p = projects::ActiveProject();
        return p ? p->TodoItems.get() : nullptr;
    }
    // The reverse of the copying in Get. A new task field has to be added in both places, or it is
    // lost on the way to or from the project's file.
    static projects::TProjectTodoItem ItemOf(const panels::TTodoTask& task) {
        projects::TProjectTodoItem item;
        item.Name = task.Name;
        item.Description = task.Description;
        item.Author = task.Author;
        item.InFileName = task.InFileName;
        item.Date = task.Date;
        item.Priority = task.Priority;
        item.Checked = task.Checked;
        return item;
    }
};

void InstallProjectTodo() {
    // Static, because its address is handed out long after this function has returned.
    static TActiveProjectTodoList list;
    panels::SetActiveProjectTodo([]() -> panels::TTodoProjectList* {
        const projects::TProject* p = projects::ActiveProject();
        // A null pointer says that there is no task list. With one, the address is the same for
        // each project, so a caller cannot notice a switch of project by comparing pointers.
        return p && p->TodoItems ? &list : nullptr;
    });
}

// Takes back what InstallProjects, InstallArchiveServers and InstallProjectTodo have set, in the
// reverse order. The search and language hooks are not touched here.
void UninstallProjects() {
    panels::SetActiveProjectTodo({});
    projects::SetArchiveServerHooks({});
    SetProjectDocumentsRecorder({});
    SetActiveProjectDocumentsHook({});
    SetProjectHooks({});
}

// After an import the settings tree is the file's: nothing of this run is written back.
bool g_settingsImported = false;

// The external tools as the submenu "Dodatkowe narzędzia" of the tools menu, built again
// whenever the tools change: each starts its program with the arguments of its parameters,
// the current document's path always one argument, no shell.
void BuildToolMenu(TMainFormx& window) {
    // Menus are found by object name, so renaming "MainMenu_Narzedzia" would make this function
    // return without building anything.
    QMenu* tools = window.findChild<QMenu*>("MainMenu_Narzedzia");
    if (!tools) return;
    // The submenu is made at the first call and found again at later ones. Without this check each
    // rebuild would add another separator and another submenu to the tools menu.
    QMenu* menu = window.findChild<QMenu*>("PMNU_AddTools");
    if (!menu) {
        menu = new QMenu(QString::fromUtf8("Dodatkowe narzędzia"), &window);
        menu->setObjectName("PMNU_AddTools");
        tools->addSeparator();
        tools->addMenu(menu);
    }
    // Deletes the actions of the previous build together with their connections and shortcuts, so
    // an old shortcut cannot clash with the same one set again below.
    menu->clear();
    for (const settings::TToolRow& tool : settings::FillToolList(ExternalToolsList)) {
        QAction* action = menu->addAction(platform::AnsiToQStringDecodingRefs(tool.name));
        action->setObjectName(QString::fromStdString("PMNU_AddTools_" + tool.name));
        // A single space in the list stands for "no shortcut". Other texts are read in Qt's
        // portable form, such as "Ctrl+F5", which does not depend on the language of the
        // interface.
        if (tool.shortcut != " ") action->setShortcut(QKeySequence(platform::AnsiToQString(tool.shortcut), QKeySequence::PortableText));
        // The row is captured by value, as the list in the loop is gone when the user picks the
        // entry. The document, in contrast, is looked up at that moment, so the tool gets the one
        // active then.
        QObject::connect(action, &QAction::triggered, &window, [tool] {
            // Tests the beginning of the text only: with start position 0, rfind cannot match
            // further in. Such an entry is opened by the desktop as mail and needs no document.
            if (tool.path.rfind("mailto:", 0) == 0) {
                foundation::OpenWithDesktop(tool.path, foundation::TDesktopTarget::Mail);
                return;
            }
            documents::TFileObjects& docs = documents::FileObjects();
            const int index = docs.GetActiveIndex();
            // With no document open the tool still starts, with an empty document name.
            const foundation::AnsiString document = index >= 0 ? docs.GetFileName(index) : foundation::AnsiString();
            if (!settings::StartExternalTool(tool.path, tool.params, document))
                foundation::ShowMessageDlg(foundation::kMsgError, "Błąd!",
                                           "Nie można uruchomić programu " + platform::AnsiToQString(tool.path).toStdString());
        });
    }
    // Hides the submenu's entry in the tools menu while there are no tools, and shows it again
    // once a rebuild has added some.
    menu->menuAction()->setVisible(!menu->isEmpty());
}

// The settings dialogs behind their commands; what they applied reaches the window and
// the data module's timers at once.
void InstallSettingsDialogs(TMainFormx& window) {
    // The commands and hooks in this function capture the window by reference, so they may run
    // only while it lives. UninstallSettingsDialogs clears the hooks for this reason.
    window.SetCommand("MainMenu_Opcje_Ustawienia", [&window] { settings::ui::ShowProgramSettings(&window); });
    window.SetCommand("ACT_SettingsEditor", [&window] { settings::ui::ShowEditorSettings(&window); });
    window.SetCommand("ACT_Autocorrect_Settings", [&window] {
        // Applying the settings may rebuild parts of the window and delete the widget that had the
        // focus. QPointer turns null in that case, and the focus is then left where it is.
        QPointer<QWidget> focused = QApplication::focusWidget();
        settings::ui::ShowEditorSettings(&window, "TAB_EditorSpelling");
        if (focused) focused->setFocus();
    });
    window.SetCommand("ACT_SettingsAddTools", [&window] { settings::ui::ShowAddToolsSettings(&window); });
    window.SetCommand("ACT_SettingsUlatw", [&window] { settings::ui::ShowAssistanceSettings(&window); });
    window.SetCommand("ACT_SettingsToolB", [&window] { settings::ui::ShowCustomisation(window); });
    // The code format dialog's preset button opens the formatters' page of the assistance settings.
    tools::ui::SetFormatterPresetSettingsHook(
        [](QWidget* owner) { settings::ui::ShowAssistanceSettings(owner, "TAB_CodeFormat"); });
    settings::ui::SetRunActionHook([&window](const std::string& name) {
        // This name is not an action of the window but a request to build the tools submenu again.
        // Other names are looked up as actions and triggered only if they exist and are enabled,
        // so an unknown name does nothing.
        if (name == "BuildBrowserAndToolMenus") return BuildToolMenu(window);
        if (QAction* action = window.Action(name); action && action->isEnabled()) action->trigger();
    });
    settings::SetProgramSettingsAppliedHook([&window] {
        // The data module may not exist, hence the test; the window is still brought up to date
        // without it.
        if (TDataMod* data = TDataMod::Instance()) data->ApplySettings();
        remote::ui::ReloadSoundEvents();
        ApplyWholeLook(window);
        ApplyPreviewPosition(window);
        window.UpdateEditorActions();
    });
    // The flag carries the state of code folding before the change, which can no longer be read
    // from the settings once they are applied, so it is passed on to the window.
    settings::SetEditorSettingsAppliedHook([&window](bool foldingWasOn) {
        if (TDataMod* data = TDataMod::Instance()) data->ApplySettings();
        window.EditorSettingsApplied(foldingWasOn);
        RedressEditorMemos();
    });
    settings::ui::SetSettingsImportHooks([] { return documents::FileObjects().CloseAllDocuments(); },
                                         [] {
                                             // Both flags are set before the exit is requested.
                                             // The removal steps that follow read them, and
                                             // settings saved there would overwrite the tree just
                                             // imported.
                                             g_settingsImported = true;
                                             database::SettingsImported = true;
                                             QCoreApplication::exit(0);
                                         });
    // No browsers kept: the ones of this system.
    if (BrowsersList.empty()) BrowsersList = settings::DetectInstalledBrowsers();
    // The first build of the submenu. Later ones come through the run-action hook when the
    // settings ask for "BuildBrowserAndToolMenus".
    BuildToolMenu(window);
    // A tab bar kept below the editors comes back there.
    window.EditorSettingsApplied(editor::stored::CodeFoldingEnabled);
}

// These hooks live outside the window while several of them refer to it, so they have to be
// emptied before it goes. The commands set on the window itself are left alone.
void UninstallSettingsDialogs() {
    settings::ui::SetRunActionHook({});
    tools::ui::SetFormatterPresetSettingsHook({});
    settings::SetProgramSettingsAppliedHook({});
    settings::SetEditorSettingsAppliedHook({});
    settings::ui::SetSettingsImportHooks({}, {});
}

} // namespace

// Calling this builds only the three callbacks; their work is done when the caller runs them. None
// of them captures local data, so the returned object can be kept and moved freely.
ProgramPlugins MakeProgramPlugins() {
    ProgramPlugins plugins;
    // The bottom panel and its pages get their tool window when the main window is made.
    plugins.registerPanels = [] {
        // A panel is registered as a pair of functions: the first makes the frame below its
        // parent, the second returns a particular widget within that frame. The second casts
        // without a check, so it must be given a frame made by the first.
        RegisterPanel("TBT_Navigator", {[](QWidget* parent) -> QWidget* {
                                            // The cast gives null when the parent does not stand
                                            // in the main window, and the frame then receives that
                                            // null as its window.
                                            auto* window = dynamic_cast<TMainFormx*>(parent->window());
                                            return new panels::ui::TNavigator_Frame(parent, window);
                                        },
                                        [](QWidget* frame) -> QWidget* {
                                            return static_cast<panels::ui::TNavigator_Frame*>(frame)->Tree_Navigator;
                                        }});
        RegisterPanel("TBT_ServiceToDo", {[](QWidget* parent) -> QWidget* {
                                              auto* frame = new panels::ui::TServiceToDo_Frame(parent);
                                              // F2 in either list edits the selected task.
                                              if (auto* window = dynamic_cast<TMainFormx*>(parent->window()))
                                                  for (QWidget* list : {static_cast<QWidget*>(frame->LST_Project_Todo),
                                                                        static_cast<QWidget*>(frame->LST_Service_Project_Todo)})
                                                      window->AddF2Route(list, [frame] { frame->EditTask(); });
                                              return frame;
                                          },
                                          [](QWidget* frame) -> QWidget* {
                                              return static_cast<panels::ui::TServiceToDo_Frame*>(frame)->LST_Project_Todo;
                                          }});
        panels::ui::RegisterDownPanels();
        panels::ui::RegisterTagInspector();
        panels::ui::RegisterCssInspector();
        panels::ui::RegisterSmallPanels();
        panels::ui::RegisterLanguagesPanel();
        // A static hook of the PHP editor, set once for the class and not for one dialog. The
        // languages panel may not have been made yet, so it is asked for at each save and skipped
        // if missing.
        settings::ui::TFRM_PHP_Editor::OnSaved = [] {
            if (panels::ui::TLanguages_Frame* panel = panels::ui::LanguagesPanel()) {
                panel->FillPhpTree();
                panel->UpdateInfo();
            }
        };
        panels::ui::InstallImageBrowser();
        panels::ui::SetImageBrowserProjects(
            {[] {
                 std::vector<AnsiString> names;
                 // The names are copied from the list at each request, so the image browser sees
                 // projects added or removed since the last one.
                 for (int i = 0; i < projects::ProjectList().GetCount(); ++i)
                     names.push_back(projects::ProjectList().GetProjectName(i));
                 return names;
             },
             [](const AnsiString& name) -> std::optional<AnsiString> {
                 const projects::TProject* project = projects::ProjectList().FindProject(name);
                 // An empty optional means an unknown project, while a known one without a root
                 // gives an empty string.
                 if (!project) return std::nullopt;
                 return project->RootDir;
             }});
        app::RegisterExplorerPanel();
        tools::ui::RegisterSearchReportPage();
        // The plugins here only make their panels known. The parts that need a window, such as
        // commands and menus, follow in the install callback.
        RegisterTemplatesPlugin();
        panels::ui::RegisterLinkCheckPage();
        RegisterRemotePlugin();
        RegisterDatabasePlugin();
        RegisterPreviewPanel();
        tools::ui::RegisterSyntaxCheckPage();
        panels::ui::RegisterHelpPage();
        projects::ui::RegisterIntegrityPage();
        RegisterNodeToolsPlugin();
    };
    plugins.install = [](TMainFormx& window) {
        // The shared remote services first: the remote documents use their definitions.
        InstallRemotePlugin(window);
        remote::ui::InstallRemoteDocuments(&window, [&window](const QString& text) { window.ShowStatusText(text); });
        // Loads the project list, so it comes before the steps below whose hooks search it.
        InstallProjects();
        InstallLanguageHooks();
        InstallArchiveServers();
        InstallProjectTodo();
        // The five commands of the project properties' help page, in the order their structure
        // expects: compile, view the result, view the log, edit the help project and quick
        // compile. They take the owner as an argument and capture nothing.
        projects::ui::TProjectProp::SetHelpCommands(
            {[](const AnsiString& hhp, QWidget* owner) {
                 const htmlhelp::THelpCompileUi ui = htmlhelp::DesktopHelpCompileUi(owner);
                 // A failed compilation ends here, so no preview is offered. True afterwards means
                 // that the compilation succeeded, whether or not the preview was opened.
                 if (!htmlhelp::CompileHtmlHelpProject(hhp, ui)) return false;
                 htmlhelp::OfferCompiledHelpPreview(
                     hhp,
                     platform::Utf8ToAnsi("Nie można wywołać podglądu skompilowanego pliku. Prawdopodobnie nie został jeszcze "
                                          "skompilowany albo jest błąd w pliku projektu"),
                     ui);
                 return true;
             },
             [](const AnsiString& hhp, QWidget* owner) { return htmlhelp::ViewCompiledHelp(hhp, htmlhelp::DesktopHelpCompileUi(owner)); },
             [](const AnsiString& hhp, QWidget* owner) { return htmlhelp::ViewHelpCompileLog(hhp, htmlhelp::DesktopHelpCompileUi(owner)); },
             [](const AnsiString& hhp, QWidget* owner) {
                 // The editor lives on the stack and is gone after RunModal returns. The file and
                 // the unmodified state are set beforehand, so it opens on the right project
                 // without counting as changed.
                 htmlhelp::TFRM_HTMLHelpHHPEditor editor(owner);
                 editor.FProjectFile = hhp;
                 editor.FModified = false;
                 platform::RunModal(editor);
             },
             [](const AnsiString& folder, const AnsiString& title, const AnsiString& home, const AnsiString& output,
                QWidget* owner) {
                 htmlhelp::TFRM_HTMLHelpQuickCompile dialog(owner);
                 // The dialog itself is the owner of the compiler's messages, so they appear above
                 // it and not behind it.
                 dialog.Ui = htmlhelp::EditorHelpCompileUi(&dialog);
                 // Trailing slashes are cut off: "/work/help//" becomes "/work/help". The size
                 // test keeps a lone "/" from becoming an empty path.
                 AnsiString root = folder;
                 while (root.size() > 1 && root.back() == '/') root.pop_back();
                 dialog.SetSourceFolder(root);
                 dialog.EDT_HelpTitle->setText(htmlhelp::QText(title));
                 dialog.EDT_HomePage->setText(htmlhelp::QText(home));
                 dialog.EDT_CHMName->setText(htmlhelp::QText(output));
                 platform::RunModal(dialog);
             }});
        projects::ui::InstallIntegrityCommands(window);
        projects::ui::InstallProjectCommands(window, {[] {
            // Read from the stored settings at each request, so servers defined or restored since
            // the last one appear in the project's list.
            remote::TFtpServersList servers;
            servers.LoadFromRegistry();
            std::vector<AnsiString> names;
            for (int i = 0; i < servers.Count(); ++i) names.push_back(servers.GetServer(i)->Name);
            return names;
        }, [&window] {
            // The preview pane may be missing, and a changed project then needs no refresh.
            if (TPreviewPane* pane = PreviewPane(window)) pane->RefreshDynamicPreview(false);
        }});
        tools::ui::InstallExtendedSearch(window);
        tools::ui::InstallToolCommands(window);
        InstallStyleDialogs(window);
        InstallSearchProjects();
        InstallSpellingSearchPlugin(window);
        InstallLinkCheck();
        // Has to stay ahead of InstallPageDialogs, which builds on it; the uninstall callback
        // removes the two in the opposite order.
        dialogs::ui::InstallTagDialogs(window);
        InstallPageDialogs(window);
        InstallPreviewProjects();
        InstallSyncPause();
        // An index that arrives after the bottom panel's help page was made reaches its menu too.
        app::SetOnlineHelpBuiltHook([] {
            if (panels::ui::THelpPage* page = panels::ui::HelpPage()) page->CreateHelpOnlineMenu();
        });
        InstallPreview(window);
        // Markup taken back from the visual view is cleaned with Tidy's standard preset.
        SetVisualViewTidy([](AnsiString& text) { return tools::RunTidyOnText(text, tools::TTidyOptions{}); });
        InstallSyntaxCheck(window);
        InstallTemplatesPlugin(window);
        panels::InstallPhpInsight();
        panels::InstallPhpContextHelp();
        // The address arrives as ANSI text and is decoded here, so the document code needs to know
        // neither Qt strings nor the panel that shows the page.
        documents::SetBottomBrowserHook([](const AnsiString& address) {
            panels::ui::ShowInBottomBrowser(platform::AnsiToQStringDecodingRefs(address));
        });
        // The stored database settings are read before the plugin is installed, so it starts with
        // them in place. The uninstall callback mirrors this: first the plugin goes, then the
        // settings are saved and freed.
        database::LoadDbSettings();
        InstallDatabasePlugin(window);
        // An empty compiler path is looked up once and kept with the settings.
        htmlhelp::HelpCompilerPath();
        InstallSettingsDialogs(window);
        InstallDefinitionEditors(window);
        InstallImagesPlugin(window);
        InstallNodeToolsPlugin(window);
        InstallProjectPreviewPlugin(window);
        InstallProjectSwitchPlugin(window);
        InstallRemoteDropPlugin(window);
        InstallShellSearchPlugin(window);
        InstallHtmlHelpCommands(window);
        InstallExplorerPlugin(window);
        InstallWebOpenPlugin();
        InstallQuickPreviewPlugin(window);
        InstallDocumentSources(window);
    };
    plugins.uninstall = [] {
        // Told about an import so that it can tell such an ending from a normal one. It goes first
        // because it was installed last.
        UninstallDocumentSources(g_settingsImported);
        UninstallQuickPreviewPlugin();
        UninstallWebOpenPlugin();
        UninstallExplorerPlugin();
        UninstallProjectPreviewPlugin();
        UninstallProjectSwitchPlugin();
        UninstallRemoteDropPlugin();
        UninstallShellSearchPlugin();
        UninstallNodeToolsPlugin();
        UninstallStyleDialogs();
        UninstallHtmlHelpCommands();
        UninstallSettingsDialogs();
        UninstallDatabasePlugin();
        try {
            // Skipped after an import, as the values in memory belong to the old settings. The
            // surrounding try matters for the steps below: an exception leaving this callback
            // would leave their hooks set.
            if (!g_settingsImported) database::SaveAndFreeDbSettings();
        } catch (const std::exception&) {
            // The program is ending: a settings tree that cannot be written loses only this.
        }
        SetVisualViewTidy({});
        UninstallPreview();
        SetActiveMappingHook({});
        foundation::SetPaletteFormFactory({});
        // Empties the whole set given by InstallPreviewProjects, so the preview document and the
        // forced includes go together.
        documents::SetFileObjectHooks({});
        UninstallSyncPause();
        app::SetOnlineHelpBuiltHook({});
        panels::ui::SetImageBrowserProjects({});
        panels::ui::SetLinkCheckHooks({});
        // Goes before the tag dialogs because it has added its editors to them.
        UninstallPageDialogs();
        dialogs::ui::UninstallTagDialogs();
        tools::ui::SetSyntaxCheckProjects({});
        panels::UninstallPhpInsight();
        panels::UninstallPhpContextHelp();
        documents::SetBottomBrowserHook({});
        tools::ui::UninstallExtendedSearch();
        language::SetInstalledFontCheck({});
        language::SetActiveProjectTagCaseHook({});
        // Assigned in place, since InsertionHooks returns the live structure. The other members
        // stay as they are.
        documents::InsertionHooks().projectTagCase = nullptr;
        projects::ui::TProjectProp::SetHelpCommands({});
        projects::ui::UninstallProjectCommands();
        // Left until the project commands and the hooks that query projects are gone.
        UninstallProjects();
        // The remote documents use the definitions of the remote plugin, so they are removed while
        // it is still installed.
        remote::ui::UninstallRemoteDocuments();
        UninstallRemotePlugin();
        UninstallTemplatesPlugin();
    };
    return plugins;
}

} // namespace app::program
