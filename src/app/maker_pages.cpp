#include "app/maker_pages.h"

#include <string>

#include "foundation/ui_language.h"

namespace app {

AnsiString MakerPageUrl(std::string_view page, int idx) {
    AnsiString url = kMakerRedirect;
    url += "?p=" + AnsiString(page) + "&bid=" + kBundleId + "&os=win&lang=" + foundation::UiLanguageCode();
    if (idx >= 0) url += "&idx=" + std::to_string(idx);
    return url;
}

AnsiString ArticlesPageUrl() {
    return AnsiString(kMakerSite) + foundation::UiLanguageCode() + "/blog/";
}

} // namespace app
