// The texts that name the program on the splash, the about box and the tray: the version
// title, the maker's notice line and the maker's redirect address.
#pragma once

#include <string>

#include "foundation/ansi_string.h"

namespace app {

using foundation::AnsiString;

// "Vorlan V6 (6.4.2.1)": the version title the captions start with (UTF-8).
std::string VersionTitle();

// The maker's notice line for a year, in English or Polish, with the Polish letters
// replaced by plain ones (ASCII).
std::string NoticeLine(int year, bool english);

// The splash caption: the version title and "Uruchamianie..." or its English form (UTF-8).
std::string SplashCaption(bool english);

// The maker's redirect page for the about box, for a language code ("pl" or "en").
std::string AboutRedirectUrl(const std::string& languageCode);
// The maker's web address shown in the about box.
std::string MakerWebAddress();

} // namespace app
