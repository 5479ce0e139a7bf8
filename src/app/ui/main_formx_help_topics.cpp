// The Help menu's topics and the maker's pages (the about box and the tips live apart).
#include "app/ui/main_formx.h"
#include "app/ui/main_formx_shared.h"

#include "app/maker_pages.h"
#include "foundation/ui/help_topics.h"

namespace app {

void TMainFormx::InstallHelpTopicHandlers() {
    handlers_["MainMenu_Pomoc_Pomoc"] = [] { foundation::OpenWebAddress(MakerPageUrl("docs", 0)); };
    // The help topics (1010 toolbars and menus, 1500 the editor) wait for the help viewer.
    handlers_["ACT_VorlanOnline"] = [] { foundation::OpenWebAddress(MakerPageUrl("page")); };
    handlers_["TBItem4"] = [] { foundation::OpenWebAddress(MakerPageUrl("support")); };
    handlers_["TBItem5"] = [] { foundation::OpenWebAddress(ArticlesPageUrl()); };
}

} // namespace app
