// ReplaceWholeText: a whole new text put into the model by changing only the lines that differ.
#pragma once

#include <string_view>

#include "editor/model/memo_source.h"

namespace editor {

// Replaces the text of `model` by `text` (lines split at CR LF, CR or LF) as one undo
// step that changes only the runs of lines that differ: every other line keeps its break,
// marks and state. The text keeps the model's last-line state: a final line break is
// added or taken away to match the text it replaces. The caret and selection are left
// where the edits put them.
void ReplaceWholeText(TCustomMemoSource& model, std::string_view text);

} // namespace editor
