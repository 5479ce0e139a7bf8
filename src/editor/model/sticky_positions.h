// Sticky positions: tracked positions that mark a text standing at them (a reference the
// file holds as written). Text inserted exactly at one pushes it on while its own text
// follows the insertion; a plain tracked position stays in front of inserted text.
#pragma once

#include <string>

namespace editor {

struct TPosition;

void MakePositionSticky(const TPosition* position, std::string text);
// The text the position marks; null for a plain position.
const std::string* StickyPositionText(const TPosition* position);
// A position freed, or a model going away with its positions.
void ForgetStickyPosition(const TPosition* position);

} // namespace editor
