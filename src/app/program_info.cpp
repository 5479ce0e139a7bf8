// The program's name, version and notice texts.
#include "app/program_info.h"

#include <cstdio>

#include "foundation/dates.h"
#include "foundation/str_edit.h"
#include "platform/ansi_text.h"

namespace app {

namespace {

constexpr const char* kPolishNotice = "Copyright (C) %d ORBEL.SOFTWARE. Wszelkie prawa zastrzeżone.";
constexpr const char* kEnglishNotice = "Copyright (C) %d ORBEL.SOFTWARE. All rights reserved.";

} // namespace

std::string VersionTitle() {
    return "Vorlan V6 (" + foundation::GetVersionText() + ")";
}

std::string NoticeLine(int year, bool english) {
    AnsiString format = platform::Utf8ToAnsi(english ? kEnglishNotice : kPolishNotice);
    foundation::TranslateChars(format, platform::Utf8ToAnsi("ąśćężźółńĄŚĆĘŻŹÓŁŃ"), "ascezzolnASCEZZOLN");
    char line[256];
    std::snprintf(line, sizeof line, format.c_str(), year);
    return line;
}

std::string SplashCaption(bool english) {
    return VersionTitle() + " - " + (english ? "Starting the application..." : "Uruchamianie...");
}

std::string AboutRedirectUrl(const std::string& languageCode) {
    return MakerWebAddress() + "rd.php?p=page&bid=vorlan6&os=win&lang=" + (languageCode == "en" ? "en" : "pl");
}

std::string MakerWebAddress() {
    return "https://www.orbel.software/";
}

} // namespace app
