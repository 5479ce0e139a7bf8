// The frameset and table editors, the text properties, inline style and class commands,
// the selector wizard and the value pickers in the program: the window's commands, the
// CSS inspector's wizard items, the tag inspector's pickers and the dialogs' browser.
#pragma once

namespace app {
class TMainFormx;
}

namespace app::program {

void InstallStyleDialogs(TMainFormx& window);
void UninstallStyleDialogs();

} // namespace app::program
