// The tag dialogs in the program: the main window's commands that open them, and the
// editors that re-edit the tag at the caret by its name.
#pragma once

namespace app {
class TMainFormx;
}

namespace dialogs::ui {

void InstallTagDialogs(app::TMainFormx& window);
void UninstallTagDialogs();

} // namespace dialogs::ui
