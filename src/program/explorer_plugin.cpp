#include "program/explorer_plugin.h"

#include <QAction>
#include <QPointer>

#include "app/file_explorer.h"
#include "app/ui/main_window.h"
#include "projects/active_project.h"

namespace app::program {

void InstallExplorerPlugin(TMainFormx& window) {
    TOftenUsedFilesHooks hooks;
    hooks.get = [](std::vector<AnsiString>& files) {
        const projects::TProject* project = projects::ActiveProject();
        return project && projects::ProjectList().GetOftenUsedFiles(project->Name, files);
    };
    hooks.set = [](const std::vector<AnsiString>& files) {
        const projects::TProject* project = projects::ActiveProject();
        return project && projects::ProjectList().SetOftenUsedFiles(project->Name, files);
    };
    hooks.open = [owner = QPointer<TMainFormx>(&window)] {
        if (!owner) return;
        if (QAction* open = owner->Action("ACT_OpenOftenUsed")) open->trigger();
    };
    SetOftenUsedFilesHooks(std::move(hooks));
}

void UninstallExplorerPlugin() { SetOftenUsedFilesHooks({}); }

} // namespace app::program
