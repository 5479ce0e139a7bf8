// Validation of one start tag against its definition: status, required and unknown
// attributes, and the checks of attribute values by their type. Each message starts with
// its severity letter ("E" error, "W" warning, "C" remark).
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "foundation/ansi_string.h"

namespace language {

using foundation::AnsiString;
class TTagData2;
struct TTagDataTag;

// Messages is appended to; Classes, Ids and Styles (each optional) are cleared first.
void ValidateTagText(const TTagData2& tagSet, const TTagDataTag& tagDef, std::string_view tagText,
                     std::vector<AnsiString>& messages, std::vector<AnsiString>* classes = nullptr,
                     std::vector<AnsiString>* ids = nullptr, std::vector<AnsiString>* styles = nullptr);
AnsiString ShortenTagText(std::string_view tagText);

// True when a font of that name is installed for the screen; installed by the user
// interface (the logic has no font list). Without one every font name passes.
using InstalledFontCheck = std::function<bool(std::string_view name)>;
void SetInstalledFontCheck(InstalledFontCheck check);

// The language codes of the program's list, in its order (it holds "es" twice).
const std::vector<AnsiString>& LanguageCodes();

// A class or id name: empty, or an ASCII letter followed by letters, digits, "-", "_", ":", ".".
bool IsValidCssName(std::string_view name);

} // namespace language
