// The Help menu's about box and tips of the day (TMainFormx).
#include "app/ui/main_window.h"
#include "app/ui/about_box.h"
#include "app/ui/tips_dialog.h"

namespace app {

void TMainFormx::InstallHelpHandlers() {
    handlers_["MainMenu_Pomoc_O"] = [this] { ShowAboutBox(this); };
    handlers_["MainMenu_Pomoc_Tips"] = [] { ShowTipsDialog(); };
}

} // namespace app
