// Embracing the selected text: texts put around it once or around every line, or taken
// off the start and end of every line.
#pragma once

#include <string_view>

#include "foundation/ansi_string.h"

namespace tools {

using foundation::AnsiString;

// Every line (the text split at line breaks) becomes left + line + right; the lines are
// joined by CR LF, and the last ends with one only where the text ended with a break.
AnsiString EmbraceLines(const AnsiString& text, std::string_view left, std::string_view right);
// Every line loses one `prefix` at its start and then one `suffix` at its end ("?" in the
// suffix matches any character); the lines joined as EmbraceLines joins them.
AnsiString RemoveEmbrace(const AnsiString& text, std::string_view prefix, std::string_view suffix);

} // namespace tools
