// What a project switch moves besides the documents and the file panel's folder: the file
// panel's filter, the project's own publishing queue and the remote panel's server.
#pragma once

namespace app {
class TMainFormx;
}

namespace app::program {

void InstallProjectSwitchPlugin(TMainFormx& window);
void UninstallProjectSwitchPlugin();

} // namespace app::program
