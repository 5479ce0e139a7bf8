// The database tool in the program: the SQL panel in its tool window, the program's
// documents and input boxes for the panel, and the close checks of the window.
#pragma once

namespace app {
class TMainFormx;
}

namespace app::program {

// Before the main window is made: the panel's factory.
void RegisterDatabasePlugin();
void InstallDatabasePlugin(TMainFormx& window);
void UninstallDatabasePlugin();

} // namespace app::program
