// The main window's project commands: the project list menu and the switch, new, delete,
// rename and properties, archives, and the reaction to a change of the active project.
#pragma once

#include <functional>
#include <vector>

#include "foundation/ansi_string.h"

namespace app {
class TMainFormx;
}

namespace projects::ui {

struct TProjectCommandHooks {
    // The friendly names of the server definitions in list order.
    std::function<std::vector<foundation::AnsiString>()> serverNames;
    // Refreshes the embedded and the dynamic previews (after the preview mapping changed).
    std::function<void()> refreshPreviews;
};

void InstallProjectCommands(app::TMainFormx& window, TProjectCommandHooks hooks);
void UninstallProjectCommands();

// "Własności projektu" for the active project (also after the new-project command);
// publishingPage opens it on its mapping lists.
void ShowProjectProperties(app::TMainFormx& window, bool publishingPage = false);

} // namespace projects::ui
