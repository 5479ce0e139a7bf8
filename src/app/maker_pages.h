// The addresses of the maker's web pages: documentation, product page, support and
// download go through one redirect page; the articles page is an address of its own.
#pragma once

#include <functional>
#include <string_view>

#include "foundation/ansi_string.h"

namespace app {

using foundation::AnsiString;

inline constexpr const char* kMakerSite = "https://www.orbel.software/";
inline constexpr const char* kMakerRedirect = "https://www.orbel.software/redirect.php";
inline constexpr const char* kBundleId = "software.orbel.vorlan";

// `page` is "docs", "page", "support" or "appdownload"; `idx` (documentation only) is
// added when not negative. The language code is the interface's ("pl" or "en").
AnsiString MakerPageUrl(std::string_view page, int idx = -1);
AnsiString ArticlesPageUrl();

} // namespace app
