/*
 * Fills the explorer's hooks with functions that look up the active project each time they run, so
 * a change of project needs no new installation. The often-used files go through the project list,
 * while forced includes are added straight to the project's own lists.
 */
#include "program/explorer_plugin.h"

#include <algorithm>

#include <QAction>
#include <QPointer>

#include "app/file_explorer.h"
#include "app/ui/main_window.h"
#include "projects/active_project.h"
#include "projects/project_paths.h"

namespace app::program {

void InstallExplorerPlugin(TMainFormx& window) {
    TOftenUsedFilesHooks hooks;
    hooks.get = [](std::vector<AnsiString>& files) {
        const projects::TProject* project = projects::ActiveProject();
        // False without an active project, and files is then left untouched.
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
    // Kept in the project in memory, as the project's properties dialog keeps its lists.
    SetForcedIncludeHook([](const AnsiString& path, int kind) {
        projects::TProject* project = projects::ActiveProject();
        if (!project) return;
        // Kind 1 is PHP and 2 is CSS; any other value falls to the Js list.
        std::vector<AnsiString>& list = kind == 1   ? project->VirtualIncludesPhp
                                        : kind == 2 ? project->VirtualIncludesCss
                                                    : project->VirtualIncludesJs;
        const AnsiString below = projects::GetPathBelowRoot(projects::ProjectList(), project->Name, path);
        // An empty relative path or one already in the list is not added.
        if (!below.empty() && std::find(list.begin(), list.end(), below) == list.end()) list.push_back(below);
    });
}

void UninstallExplorerPlugin() {
    SetOftenUsedFilesHooks({});
    SetForcedIncludeHook({});
}

} // namespace app::program
