#include "app/program/program_plugins.h"

#include <QString>

#include "app/project_and_folder.h"
#include "app/start_up.h"
#include "app/ui/main_formx.h"
#include "database/db_server_setting.h"
#include "htmlhelp/help_compiler.h"
#include "projects/active_project.h"
#include "foundation/global_options.h"
#include "panels/todo_sources.h"
#include "panels/ui/down_panels_frame.h"
#include "panels/ui/link_check_page.h"
#include "panels/ui/navigator_frame.h"
#include "panels/ui/service_todo_frame.h"
#include "app/ui/tool_windows.h"
#include <QTreeWidget>
#include "remote/link_check_ftp.h"
#include "projects/project_archive.h"
#include "projects/project_paths.h"
#include "projects/ui/integrity_page.h"
#include "projects/ui/project_commands.h"
#include "projects/ui/project_prop.h"
#include "htmlhelp/ui/help_dialogs.h"
#include "platform/ansi_text.h"
#include "remote/server_definitions.h"
#include "remote/ui/remote_documents_setup.h"
#include "tools/ext_searcher.h"
#include "tools/ui/ext_search_report.h"
#include "tools/ui/ext_szuk_dlg.h"

namespace app::program {

namespace {

void InstallProjects() {
    projects::ProjectList().LoadProjectList();
    TProjectHooks hooks;
    hooks.switchToProject = [](const AnsiString& name) { projects::ActivateProject(name); };
    hooks.activeProjectName = [] {
        const projects::TProject* project = projects::ActiveProject();
        return project ? project->Name : AnsiString();
    };
    hooks.activeProjectRoot = [] {
        const projects::TProject* project = projects::ActiveProject();
        return project ? project->RootDir : AnsiString();
    };
    SetProjectHooks(std::move(hooks));
    SetActiveProjectDocumentsHook([]() -> std::optional<TRememberedDocuments> {
        const projects::TProject* project = projects::ActiveProject();
        if (!project) return std::nullopt;
        return TRememberedDocuments{project->OpenedFiles, project->OpenedFiles_ActiveFile};
    });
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
    tools::TExtSearcherHooks& h = tools::ExtSearcher().Hooks;
    h.ListProjectFiles = [](const AnsiString& name, const AnsiString& masks, const std::function<bool()>& stop,
                            std::vector<AnsiString>& files) {
        return projects::ListProjectFiles(projects::ProjectList(), name, masks, stop, files);
    };
    h.ProjectRoot = [](const AnsiString& name) {
        const projects::TProject* p = projects::ProjectList().FindProject(name);
        return p ? p->RootDir : AnsiString();
    };
    h.PathBelowRoot = [](const AnsiString& name, const AnsiString& path) {
        return projects::GetPathBelowRoot(projects::ProjectList(), name, path);
    };
    tools::ui::TExtSzukDlg::SetProjectNames([] {
        std::vector<AnsiString> names;
        for (int i = 0; i < projects::ProjectList().GetCount(); ++i) names.push_back(projects::ProjectList().GetProjectName(i));
        return names;
    });
}

// The link page's project and FTP checks.
void InstallLinkCheck() {
    panels::ui::TLinkCheckHooks hooks;
    hooks.activeProject = [](panels::ui::TLinkCheckProject& project) {
        const projects::TProject* active = projects::ActiveProject();
        if (!active) return false;
        project.name = active->Name;
        project.folder = active->RootDir;
        project.description = active->Description;
        projects::ListProjectFiles(projects::ProjectList(), active->Name, foundation::HTML_Files_Filter, {}, project.files);
        return true;
    };
    hooks.ftpCheck = remote::CheckFtpLinkTarget;
    panels::ui::SetLinkCheckHooks(std::move(hooks));
    panels::ui::InstallLinkCheckCommands();
}

// Archives carry the server definitions their publishing entries use.
void InstallArchiveServers() {
    projects::TArchiveServerHooks hooks;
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
        if (withPassword) v["Password"] = s->Password;
        v["SecurityMode"] = std::to_string(s->SecurityMode);
        v["LowercaseFiles"] = s->LowercaseFiles ? "1" : "0";
        v["ListCommand"] = s->ListCommand;
        v["UseBinModeForList"] = s->UseBinModeForList ? "1" : "0";
        v["CaseSensitive"] = s->CaseSensitive ? "1" : "0";
        v["StartupFolder"] = s->StartupFolder;
        AnsiString mappings;
        for (const AnsiString& m : s->PreviewMappings) mappings += (mappings.empty() ? "" : "\r\n") + m;
        v["PreviewMappings"] = mappings;
        return v;
    };
    hooks.restoreServer = [](const projects::TServerValues& v) {
        auto value = [&](const char* key, const char* def = "") {
            const auto it = v.find(key);
            return it == v.end() ? AnsiString(def) : it->second;
        };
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
        if (name.empty()) return name;
        const int port = number("Port", 21);
        if (const remote::TFtpServerSetting* same = servers.FindServer(name)) {
            if (same->Hostname == value("Hostname") && same->Port == port && same->Username == value("Username")) return name;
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
        s.SetStartupFolder(value("StartupFolder"));
        servers.Add(std::move(s));
        servers.SaveToRegistry();
        return name;
    };
    projects::SetArchiveServerHooks(std::move(hooks));
}

// The to-do panel's view of the active project's task list (project.tdo in its root).
class TActiveProjectTodoList : public panels::TTodoProjectList {
public:
    int Count() const override { return Items() ? Items()->Count() : 0; }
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
    bool Add(const panels::TTodoTask& task) override {
        return Items() && Items()->Add(ItemOf(task)) && Items()->SaveProjectTodoFile();
    }
    bool Delete(int index) override { return Items() && Items()->Delete(index) && Items()->SaveProjectTodoFile(); }
    bool Replace(int index, const panels::TTodoTask& task) override {
        projects::TProjectTodoItem item = ItemOf(task);
        item.Date = projects::TProjectTodoItems::Today();
        return Items() && Items()->Update(index, item) && Items()->SaveProjectTodoFile();
    }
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
    static projects::TProjectTodoItems* Items() {
        const projects::TProject* p = projects::ActiveProject();
        return p ? p->TodoItems.get() : nullptr;
    }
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
    static TActiveProjectTodoList list;
    panels::SetActiveProjectTodo([]() -> panels::TTodoProjectList* {
        const projects::TProject* p = projects::ActiveProject();
        return p && p->TodoItems ? &list : nullptr;
    });
}

void UninstallProjects() {
    panels::SetActiveProjectTodo({});
    projects::SetArchiveServerHooks({});
    SetProjectDocumentsRecorder({});
    SetActiveProjectDocumentsHook({});
    SetProjectHooks({});
}

} // namespace

ProgramPlugins MakeProgramPlugins() {
    ProgramPlugins plugins;
    // The bottom panel and its pages get their tool window when the main window is made.
    plugins.registerPanels = [] {
        RegisterPanel("TBT_Navigator", {[](QWidget* parent) -> QWidget* {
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
        tools::ui::RegisterSearchReportPage();
        panels::ui::RegisterLinkCheckPage();
        projects::ui::RegisterIntegrityPage();
    };
    plugins.install = [](TMainFormx& window) {
        remote::ui::InstallRemoteDocuments(&window, [&window](const QString& text) { window.ShowStatusText(text); });
        InstallProjects();
        InstallArchiveServers();
        InstallProjectTodo();
        projects::ui::TProjectProp::SetHelpCommands(
            {[](const AnsiString& hhp, QWidget* owner) {
                 const htmlhelp::THelpCompileUi ui = htmlhelp::DesktopHelpCompileUi(owner);
                 if (!htmlhelp::CompileHtmlHelpProject(hhp, ui)) return false;
                 htmlhelp::OfferCompiledHelpPreview(
                     hhp,
                     platform::Utf8ToAnsi("Nie można wywołać podglądu skompilowanego pliku. Prawdopodobnie nie został jeszcze "
                                          "skompilowany albo jest błąd w pliku projektu"),
                     ui);
                 return true;
             },
             [](const AnsiString& hhp, QWidget* owner) { return htmlhelp::ViewCompiledHelp(hhp, htmlhelp::DesktopHelpCompileUi(owner)); },
             [](const AnsiString& hhp, QWidget* owner) { return htmlhelp::ViewHelpCompileLog(hhp, htmlhelp::DesktopHelpCompileUi(owner)); }});
        projects::ui::InstallIntegrityCommands(window);
        projects::ui::InstallProjectCommands(window, {[] {
            remote::TFtpServersList servers;
            servers.LoadFromRegistry();
            std::vector<AnsiString> names;
            for (int i = 0; i < servers.Count(); ++i) names.push_back(servers.GetServer(i)->Name);
            return names;
        }});
        tools::ui::InstallExtendedSearch(window);
        InstallSearchProjects();
        InstallLinkCheck();
        database::LoadDbSettings();
        // An empty compiler path is looked up once and kept with the settings.
        htmlhelp::HelpCompilerPath();
    };
    plugins.uninstall = [] {
        try {
            database::SaveAndFreeDbSettings();
        } catch (const std::exception&) {
            // The program is ending: a settings tree that cannot be written loses only this.
        }
        panels::ui::SetLinkCheckHooks({});
        tools::ui::UninstallExtendedSearch();
        projects::ui::TProjectProp::SetHelpCommands({});
        projects::ui::UninstallProjectCommands();
        UninstallProjects();
        remote::ui::UninstallRemoteDocuments();
    };
    return plugins;
}

} // namespace app::program
