#include "app/maker_pages.h"

#include <string>

namespace app {

namespace {

std::function<AnsiString()>& LanguageHook() {
    static std::function<AnsiString()> hook;
    return hook;
}

} // namespace

AnsiString UiLanguageCode() {
    const AnsiString code = LanguageHook() ? LanguageHook()() : AnsiString();
    return code == "en" ? "en" : "pl";
}

void SetUiLanguageCodeHook(std::function<AnsiString()> hook) {
    LanguageHook() = std::move(hook);
}

AnsiString MakerPageUrl(std::string_view page, int idx) {
    AnsiString url = kMakerRedirect;
    url += "?p=" + AnsiString(page) + "&bid=" + kBundleId + "&os=win&lang=" + UiLanguageCode();
    if (idx >= 0) url += "&idx=" + std::to_string(idx);
    return url;
}

AnsiString ArticlesPageUrl() {
    return AnsiString(kMakerSite) + UiLanguageCode() + "/blog/";
}

} // namespace app
