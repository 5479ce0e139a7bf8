// The code of the interface language the program chose at start ("pl" or "en"), for
// everything that addresses the user in it: web pages, help, the about box.
#pragma once

#include <string>

namespace foundation {

// "pl" until the program chooses.
const std::string& UiLanguageCode();
// Any language but English counts as Polish.
void SetUiLanguageCode(const std::string& code);

} // namespace foundation
