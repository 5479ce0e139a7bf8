// The main window's commands of the editing tools, given through the program's plug-ins.
#pragma once

namespace app {
class TMainFormx;
}

namespace tools::ui {

void InstallToolCommands(app::TMainFormx& window);

} // namespace tools::ui
