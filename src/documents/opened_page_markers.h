// The block markers of the lines of a page just opened, worked out by the background walk
// of the page, for the cursor context's line index.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace editor {
class TCustomMemoSource;
}

namespace documents {

// The markers a line holds, as the cursor context's line index notes them.
uint16_t BlockMarkersOfLine(std::string_view line);

// The markers of the first lines of `model` found by the background walk of its opening,
// as far as those lines still hold what the walk read (empty when none do). True while
// that walk is still running: ask again later.
bool TakeOpenedPageMarkers(editor::TCustomMemoSource& model, std::vector<uint16_t>& masks);

} // namespace documents
