// Opening from the web in the program: the FTP tab's list of the defined remote servers.
#pragma once

namespace app::program {

void InstallWebOpenPlugin();
void UninstallWebOpenPlugin();

} // namespace app::program
