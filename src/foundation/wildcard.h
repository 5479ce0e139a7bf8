// The string library's two pattern matchers: the wildcard language (* ? # @ $ ~) and
// the compiled search patterns (a small regular-expression dialect).
#pragma once

#include <string_view>

#include "foundation/ansi_string.h"

namespace foundation {

// Finds Pattern in Text from |pos| (negative: ignore letter case). On success pos holds
// the 1-based start and the result is the length covered; on failure 0 and pos = 0.
int WildcardFind(std::string_view text, std::string_view pattern, int& pos);

// Compiles a search pattern once for FindPattern; an invalid pattern gives "".
AnsiString CompileSearchPattern(std::string_view pattern);

// Matches a compiled pattern from |pos| (negative: ignore letter case). On success pos
// holds the 1-based start and the result is the length (0 for an empty match). When
// nothing matches the result is 0 and pos is one past the end of the text (or |pos| when
// that is already beyond it); pos 0 returns 0 and stays 0.
// Raises Error("Invalid pattern!") when `compiled` is not in the compiled form.
int FindPattern(std::string_view text, std::string_view compiled, int& pos);

} // namespace foundation
