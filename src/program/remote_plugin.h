// The remote publishing subsystem in the program: the "Moje serwery" panel, the FTP and
// publishing commands, the shared definitions, queue and offline cache.
#pragma once

namespace app {
class TMainFormx;
}

namespace app::program {

// Before the main window is made: the panel and the commands.
void RegisterRemotePlugin();
void InstallRemotePlugin(TMainFormx& window);
void UninstallRemotePlugin();

} // namespace app::program
