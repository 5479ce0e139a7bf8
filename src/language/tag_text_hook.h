// What the scanners, validators and link extraction need of a parsed start tag, behind a
// hook that the tag object's parser fills by default.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "foundation/ansi_string.h"

namespace language {

using foundation::AnsiString;

struct ParsedTagAttribute {
    AnsiString Name;   // as written
    AnsiString Value;  // without its quotes; empty when written without "="
};

// Parses one start tag ("<name attr=...>") into its attributes in written order.
using TagTextParser = std::function<std::vector<ParsedTagAttribute>(std::string_view tagText)>;
// The tag object's parser unless another is installed; an empty one restores it.
void SetTagTextParser(TagTextParser parser);
std::vector<ParsedTagAttribute> ParseTagAttributes(std::string_view tagText);
// The value of the first attribute of that name (letter case ignored); empty when absent.
AnsiString GetTagArgumentValue(std::string_view tagText, std::string_view name);

// Script languages of SCRIPT start tags and ASP pages (0 JavaScript, 1 VBScript, 2 PHP;
// ASP pages 7 JavaScript, 8 VBScript).
int GetScriptTagLanguage(std::string_view tagText);
int GetAspPageLanguage(std::string_view text);
int GetDefaultAspLanguage();
// True when the fragment ends inside a quoted string (only with the slower PHP block
// search switched on; otherwise always false).
bool EndsInsideQuotes(std::string_view fragment);

} // namespace language
