// The Help menu's about box and tips of the day.
#include "app/ui/main_formx.h"
#include "app/ui/my_about_dlg.h"
#include "app/ui/tips_dlg.h"

namespace app {

void TMainFormx::InstallHelpHandlers() {
    handlers_["MainMenu_Pomoc_O"] = [this] { ShowAboutBox(this); };
    handlers_["MainMenu_Pomoc_Tips"] = [] { ShowTipsDialog(); };
}

} // namespace app
