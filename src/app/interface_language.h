// The interface language: choosing it (Main/ActiveLang, else the system locale, else
// English) and loading its Qt translation. Polish is the language of the source texts.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QString;

namespace app {

// The program's languages in dispatcher order ("pl" is 1, "en" is 2).
const std::vector<std::string>& InterfaceLanguageNames();

// The 1-based language: a stored value (trimmed; outside 1..count or not a number gives
// the default), else the language whose name equals the system language ignoring case,
// else the default, which is the position of "en" (2 when "en" is missing and there are
// two names, else 1).
int SelectInterfaceLanguage(const std::vector<std::string>& names, const std::optional<std::string>& stored,
                            std::string_view systemLanguage);

// The selection for this run: Main/ActiveLang and the system locale's language; a failure
// while reading selects the default.
int ReadInterfaceLanguage();

// Makes the language active: its translation is installed (English from the shipped
// translation), Polish removes it. Returns false when the translation could not be loaded
// (the texts stay Polish).
bool SetActiveLanguage(int index);
int ActiveLanguage();
// The language's code is foundation::UiLanguageCode() from then on.

// A designed text (UTF-8 Polish source) in the active language.
QString TrText(const char* context, const char* utf8);

} // namespace app
