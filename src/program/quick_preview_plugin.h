// The quick preview in the program: the explorer's "Szybki podgląd" item shows the window
// and each file selected in the explorer's list goes to it.
#pragma once

namespace app {
class TMainFormx;
class TQuick_PrevDlg;
}

namespace app::program {

void InstallQuickPreviewPlugin(TMainFormx& window);
void UninstallQuickPreviewPlugin();
// The window while it is shown (nullptr otherwise).
TQuick_PrevDlg* QuickPreviewWindow();

} // namespace app::program
