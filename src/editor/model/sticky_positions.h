// Sticky positions: tracked positions that mark a text standing at them (a reference the
// file holds as written), on its first character. Text inserted exactly at one pushes it on
// with that character; a plain tracked position stays in front of inserted text.
#pragma once

#include <cstdint>
#include <string>

namespace editor {

struct TPosition;

void MakePositionSticky(const TPosition* position, std::string text);
// The text the position marks; null for a plain position.
const std::string* StickyPositionText(const TPosition* position);
// A position freed, or a model going away with its positions.
void ForgetStickyPosition(const TPosition* position);
// The number that names a marked position in the undo records for as long as it lives
// (never 0, never given twice); 0 for a plain position.
uint32_t StickyPositionId(const TPosition* position);

// A marked position whose text a deletion took away sleeps: it marks nothing (whatever
// text slides under it), but still follows the edits, so that the undo that brings its
// text back finds it and wakes it where the text stands again.
void SetPositionDormant(const TPosition* position, bool dormant);
bool IsPositionDormant(const TPosition* position);

} // namespace editor
