#include "app/program/program_plugins.h"

#include <QString>

#include "app/program/remote_plugin.h"
#include "app/project_and_folder.h"
#include "app/start_up.h"
#include "app/ui/main_formx.h"
#include "database/db_server_setting.h"
#include "htmlhelp/help_compiler.h"
#include "projects/active_project.h"
#include "remote/ui/remote_documents_setup.h"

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

void UninstallProjects() {
    SetProjectDocumentsRecorder({});
    SetActiveProjectDocumentsHook({});
    SetProjectHooks({});
}

} // namespace

ProgramPlugins MakeProgramPlugins() {
    ProgramPlugins plugins;
    plugins.registerPanels = [] { RegisterRemotePlugin(); };
    plugins.install = [](TMainFormx& window) {
        // The shared remote services first: the remote documents use their definitions.
        InstallRemotePlugin(window);
        remote::ui::InstallRemoteDocuments(&window, [&window](const QString& text) { window.ShowStatusText(text); });
        InstallProjects();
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
        UninstallProjects();
        remote::ui::UninstallRemoteDocuments();
        UninstallRemotePlugin();
    };
    return plugins;
}

} // namespace app::program
