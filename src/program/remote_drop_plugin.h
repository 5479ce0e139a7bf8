// The remote panel's rows dropped elsewhere in the window: onto the file panel they are
// queued as downloads, onto the editor they open as remote documents (or go in as links).
#pragma once

namespace app {
class TMainFormx;
}

namespace app::program {

void InstallRemoteDropPlugin(TMainFormx& window);
void UninstallRemoteDropPlugin();

} // namespace app::program
