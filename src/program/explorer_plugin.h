// The explorer's links to the project list in the program: the active project's often-used
// files and its forced includes for the file list's menu.
#pragma once

namespace app {
class TMainFormx;
}

namespace app::program {

void InstallExplorerPlugin(TMainFormx& window);
void UninstallExplorerPlugin();

} // namespace app::program
