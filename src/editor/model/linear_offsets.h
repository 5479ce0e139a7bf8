// Linear character offsets over the text model and the selection by offset and length
// that the editor control offers to the rest of the program. Plain offsets count a line
// break as one character, the CR LF forms as two.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "editor/model/memo_source.h"

namespace editor {

// Characters of lineText needed to reach display column `column` (a column inside a
// tab's blanks counts as after the tab; beyond the line: length + 1).
int CharCountForColumn(const TCustomMemoSource& model, std::string_view lineText, int column);
// The columns before the caret as the page shows them: one for each character, a reference
// that stands in for its character included, a tab up to its stop (the indentation a line
// inserted under the caret takes).
int CaretCharacterColumn(const TCustomMemoSource& model);
int64_t GetLinearOffset(const TCustomMemoSource& model, TPoint point);
TPoint OffsetToPoint(const TCustomMemoSource& model, int64_t offset);

// The stored text of a line; out stays as it was for a line outside the model.
void GetLineText(const TCustomMemoSource& model, int index, std::string& out);

// Selection operations of the editor control, on its effective model.
int64_t GetSelStart(TCustomMemoSource& model);
void SetSelStart(TCustomMemoSource& model, int64_t offset);
int64_t GetSelLength(TCustomMemoSource& model);
void SetSelLength(TCustomMemoSource& model, int64_t length);
std::string GetSelText(TCustomMemoSource& model);
// The selection replaced by a command's text; with `literals` (offsets in `text` of the
// references that are text) exactly those are text afterwards.
void ReplaceSelText(TCustomMemoSource& model, const std::string& text, const std::vector<size_t>* literals = nullptr);
int64_t GetSelStartCRLF(TCustomMemoSource& model);
void SetSelStartCRLF(TCustomMemoSource& model, int64_t offset);
int64_t GetSelLengthCRLF(TCustomMemoSource& model);
void SetSelLengthCRLF(TCustomMemoSource& model, int64_t length);

} // namespace editor
