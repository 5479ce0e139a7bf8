// The execute requests that other programs send to open documents: lines of
// [OPEN("path")], read without trusting anything about their shape.
#pragma once

#include <string_view>
#include <vector>

#include "foundation/ansi_string.h"

namespace app {

using foundation::AnsiString;

// The paths named by the request's [OPEN("...")] lines, in order. Lines end at CR or LF;
// a backslash before a double quote is dropped; the command word is matched without
// letter case; any other line, and a line without the closing quote and ")]", is skipped.
std::vector<AnsiString> ParseDdeExecute(std::string_view request);

} // namespace app
