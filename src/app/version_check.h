// Where the new-version check learns the latest version number: the maker's update
// service at the address of the setting Main/UpdateCheckAddress, unless another source is
// installed (tests). The online help index comes from the maker's site the same way.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/ansi_string.h"

namespace app {

// The latest version number (major * 1000000 + minor * 10000 + release * 100 + build);
// nullopt when it could not be learned (the source reports why itself).
using LatestVersionSource = std::function<std::optional<int>()>;
void SetLatestVersionSource(LatestVersionSource source);
// The installed source, else the update service of the settings.
const LatestVersionSource& GetLatestVersionSource();

// The maker's addresses used when the settings name none (Main/UpdateCheckAddress,
// Main/OnlineHelpIndexAddress).
foundation::AnsiString DefaultUpdateCheckAddress();
foundation::AnsiString DefaultOnlineHelpIndexAddress();

// "6.4.2.1" (or fewer parts) or the number itself, blanks around allowed; nullopt otherwise.
std::optional<int> ParseVersionText(std::string_view text);

// Downloads a text of the maker's site (HTTP or HTTPS, certificates checked); false with
// the reason in `error`.
bool DownloadMakerText(const foundation::AnsiString& address, std::string& text, foundation::AnsiString& error);

} // namespace app
