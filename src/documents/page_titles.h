// Page titles: the text of a page's TITLE element, and of a file's.
#pragma once

#include <string_view>

#include "foundation/ansi_string.h"

namespace documents {

using foundation::AnsiString;

// The text between "<TITLE...>" and "</TITLE>" (letter case ignored), without tabs and
// line breaks, blanks trimmed; empty when there is none.
AnsiString GetPageTitle(std::string_view text);

} // namespace documents
