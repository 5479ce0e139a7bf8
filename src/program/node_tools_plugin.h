// The terminal page, the Node.js tools and the application and library wizards in the
// program: the page of the bottom panel, the commands of the File and Tools menus and the
// hooks the project switch and the document list ask.
#pragma once

namespace app {
class TMainFormx;
}

namespace app::program {

// Before the main window is made: the terminal page of the bottom panel.
void RegisterNodeToolsPlugin();
void InstallNodeToolsPlugin(TMainFormx& window);
void UninstallNodeToolsPlugin();

} // namespace app::program
