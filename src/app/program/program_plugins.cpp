#include "app/program/program_plugins.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QApplication>
#include <QCoreApplication>
#include <QPointer>
#include <QWidget>
#include <QString>

#include "app/project_and_folder.h"
#include "app/data_mod.h"
#include "app/start_up.h"
#include "app/ui/main_formx.h"
#include "app/ui/whole_look.h"
#include "database/db_server_setting.h"
#include "documents/file_objects.h"
#include "editor/view/editor_store_options.h"
#include "foundation/question_sets.h"
#include "foundation/ui/task_dialog.h"
#include "platform/ansi_text.h"
#include "htmlhelp/help_compiler.h"
#include "projects/active_project.h"
#include "remote/ui/remote_documents_setup.h"
#include "app/main_settings.h"
#include "settings/editor_settings.h"
#include "settings/external_programs.h"
#include "settings/program_settings.h"
#include "settings/ui/customisation_dialog.h"
#include "settings/ui/settings_dialogs.h"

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

// After an import the settings tree is the file's: nothing of this run is written back.
bool g_settingsImported = false;

// The external tools as the submenu "Dodatkowe narzędzia" of the tools menu, built again
// whenever the tools change: each starts its program with the arguments of its parameters,
// the current document's path always one argument, no shell.
void BuildToolMenu(TMainFormx& window) {
    QMenu* tools = window.findChild<QMenu*>("MainMenu_Narzedzia");
    if (!tools) return;
    QMenu* menu = window.findChild<QMenu*>("PMNU_AddTools");
    if (!menu) {
        menu = new QMenu(QString::fromUtf8("Dodatkowe narzędzia"), &window);
        menu->setObjectName("PMNU_AddTools");
        tools->addSeparator();
        tools->addMenu(menu);
    }
    menu->clear();
    for (const settings::TToolRow& tool : settings::FillToolList(ExternalToolsList)) {
        QAction* action = menu->addAction(platform::AnsiToQString(tool.name));
        action->setObjectName(QString::fromStdString("PMNU_AddTools_" + tool.name));
        if (tool.shortcut != " ") action->setShortcut(QKeySequence(platform::AnsiToQString(tool.shortcut), QKeySequence::PortableText));
        QObject::connect(action, &QAction::triggered, &window, [tool] {
            documents::TFileObjects& docs = documents::FileObjects();
            const int index = docs.GetActiveIndex();
            const foundation::AnsiString document = index >= 0 ? docs.GetFileName(index) : foundation::AnsiString();
            if (!settings::StartExternalTool(tool.path, tool.params, document))
                foundation::ShowMessageDlg(foundation::kMsgError, "Błąd!",
                                           "Nie można uruchomić programu " + platform::AnsiToQString(tool.path).toStdString());
        });
    }
    menu->menuAction()->setVisible(!menu->isEmpty());
}

// The settings dialogs behind their commands; what they applied reaches the window and
// the data module's timers at once.
void InstallSettingsDialogs(TMainFormx& window) {
    window.SetActionHandler("MainMenu_Opcje_Ustawienia", [&window] { settings::ui::ShowProgramSettings(&window); });
    window.SetActionHandler("ACT_SettingsEditor", [&window] { settings::ui::ShowEditorSettings(&window); });
    window.SetActionHandler("ACT_Autocorrect_Settings", [&window] {
        QPointer<QWidget> focused = QApplication::focusWidget();
        settings::ui::ShowEditorSettings(&window, "TAB_EditorSpelling");
        if (focused) focused->setFocus();
    });
    window.SetActionHandler("ACT_SettingsAddTools", [&window] { settings::ui::ShowAddToolsSettings(&window); });
    window.SetActionHandler("ACT_SettingsUlatw", [&window] { settings::ui::ShowAssistanceSettings(&window); });
    window.SetActionHandler("ACT_SettingsToolB", [&window] { settings::ui::ShowCustomisation(window); });
    settings::ui::SetRunActionHook([&window](const std::string& name) {
        if (name == "BuildBrowserAndToolMenus") return BuildToolMenu(window);
        if (QAction* action = window.Action(name); action && action->isEnabled()) action->trigger();
    });
    settings::SetProgramSettingsAppliedHook([&window] {
        if (TDataMod* data = TDataMod::Instance()) data->ApplySettings();
        remote::ui::ReloadSoundEvents();
        ApplyWholeLook(window);
        window.UpdateEditorActions();
    });
    settings::SetEditorSettingsAppliedHook([&window](bool foldingWasOn) {
        if (TDataMod* data = TDataMod::Instance()) data->ApplySettings();
        window.EditorSettingsApplied(foldingWasOn);
    });
    settings::ui::SetSettingsImportHooks([] { return documents::FileObjects().CloseAllDocuments(); },
                                         [] {
                                             g_settingsImported = true;
                                             database::SettingsImported = true;
                                             QCoreApplication::exit(0);
                                         });
    // No browsers kept: the ones of this system.
    if (BrowsersList.empty()) BrowsersList = settings::DetectInstalledBrowsers();
    BuildToolMenu(window);
    // A tab bar kept below the editors comes back there.
    window.EditorSettingsApplied(editor::stored::CodeFoldingEnabled);
}

void UninstallSettingsDialogs() {
    settings::ui::SetRunActionHook({});
    settings::SetProgramSettingsAppliedHook({});
    settings::SetEditorSettingsAppliedHook({});
    settings::ui::SetSettingsImportHooks({}, {});
}

} // namespace

ProgramPlugins MakeProgramPlugins() {
    ProgramPlugins plugins;
    plugins.install = [](TMainFormx& window) {
        remote::ui::InstallRemoteDocuments(&window, [&window](const QString& text) { window.ShowStatusText(text); });
        InstallProjects();
        database::LoadDbSettings();
        // An empty compiler path is looked up once and kept with the settings.
        htmlhelp::HelpCompilerPath();
        InstallSettingsDialogs(window);
    };
    plugins.uninstall = [] {
        UninstallSettingsDialogs();
        try {
            if (!g_settingsImported) database::SaveAndFreeDbSettings();
        } catch (const std::exception&) {
            // The program is ending: a settings tree that cannot be written loses only this.
        }
        UninstallProjects();
        remote::ui::UninstallRemoteDocuments();
    };
    return plugins;
}

} // namespace app::program
