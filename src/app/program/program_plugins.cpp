#include "app/program/program_plugins.h"

#include <QString>

#include "app/project_and_folder.h"
#include "app/start_up.h"
#include "app/ui/explorer_panel.h"
#include "app/ui/main_formx.h"
#include "database/db_server_setting.h"
#include "htmlhelp/help_compiler.h"
#include "projects/active_project.h"
#include "panels/ui/down_panels_frame.h"
#include "panels/ui/css_inspector_frame.h"
#include "panels/ui/image_browser_dialog.h"
#include "panels/ui/small_panels.h"
#include "panels/ui/tag_inspector_frame.h"
#include "projects/project_paths.h"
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

void UninstallProjects() {
    SetProjectDocumentsRecorder({});
    SetActiveProjectDocumentsHook({});
    SetProjectHooks({});
}

} // namespace

ProgramPlugins MakeProgramPlugins() {
    ProgramPlugins plugins;
    // The bottom panel and its pages get their tool window when the main window is made.
    plugins.registerPanels = [] {
        panels::ui::RegisterDownPanels();
        panels::ui::RegisterTagInspector();
        panels::ui::RegisterCssInspector();
        panels::ui::RegisterSmallPanels();
        panels::ui::InstallImageBrowser();
        app::RegisterExplorerPanel();
        tools::ui::RegisterSearchReportPage();
    };
    plugins.install = [](TMainFormx& window) {
        remote::ui::InstallRemoteDocuments(&window, [&window](const QString& text) { window.ShowStatusText(text); });
        InstallProjects();
        tools::ui::InstallExtendedSearch(window);
        InstallSearchProjects();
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
        tools::ui::UninstallExtendedSearch();
        UninstallProjects();
        remote::ui::UninstallRemoteDocuments();
    };
    return plugins;
}

} // namespace app::program
