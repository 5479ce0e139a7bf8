// The backward search with compiled search patterns: the nearest match that starts at or
// before a position, trying starts from right to left.
#pragma once

#include <string_view>

#include "foundation/ansi_string.h"

namespace foundation {

// Matches a pattern compiled by CompileSearchPattern with the element rules of
// FindPattern (greedy repetition, the first success in backtracking order), trying start
// positions from |pos| down to 1 (negative: ignore letter case). A match may run past
// |pos|. Answers the length of the first non-empty match found and sets pos to its start;
// answers 0 (pos unchanged) when there is none or pos is 0.
// Raises Error("Błędny wzorzec.") when `compiled` is not in the compiled form.
int FindPatternBackward(std::string_view text, std::string_view compiled, int& pos);

} // namespace foundation
