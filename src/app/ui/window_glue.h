// What ties the data module and the document list to the main window in the running
// program: the timers' hooks for what exists (a document is open, the editor has the
// focus), the editors restarting the code-insight and preview delays, the outside-change
// check that asks only while the main window is the active window and runs as soon as it
// becomes active again.
#pragma once

namespace app {

class TDataMod;
class TMainFormx;

// Undone by UninstallWindowGlue (before the window goes).
void InstallWindowGlue(TMainFormx& window, TDataMod& dataModule);
void UninstallWindowGlue();

} // namespace app
