// Templates into documents: the three parts of a finished template inserted at the caret
// of the current document (around the selection, without the center, or with the left part
// into the HEAD section), a new document made of them, and the default template.
#pragma once

#include <cstdint>
#include <functional>

#include "foundation/ansi_string.h"

namespace editor {
class TCustomMemoSource;
}

namespace tools {

using foundation::AnsiString;

// Continuation lines start under the caret: every CR LF gets `column` blanks after it.
AnsiString IndentTemplateText(const AnsiString& text, int column);

// Into a given model (the current document's when model is null).
// With a center and a selection the selection becomes left + center + right and the center
// ends selected; otherwise left goes before and center + right after the selection.
void InsertMacroCode(const AnsiString& left, const AnsiString& right, const AnsiString& center,
                     editor::TCustomMemoSource* model = nullptr);
void InsertMacroCode_NoCenter(const AnsiString& left, const AnsiString& right, editor::TCustomMemoSource* model = nullptr);
// The left part goes into the HEAD section (askYes answers that section's questions).
void InsertMacroCodeLeftHead(const AnsiString& left, const AnsiString& right, const AnsiString& center,
                             const std::function<bool(const AnsiString& question)>& askYes);
// A new document of left + center + right, the caret after the left part; saved under
// path when it is not empty. False when no document could be made.
bool NewDocFromMacroCode(const AnsiString& left, const AnsiString& right, const AnsiString& center,
                         const AnsiString& path);
// A new document from the default template (Templates/mcdeftempl.mch); false when there is
// none.
bool NewDocFromDefaultTemplate();
// Whether a default template is set and its file is there.
bool DefaultTemplateExists();
// The question Plik > Nowy wg domyślnego szablonu asks without one.
extern const char* const kMsgNoDefaultTemplate;

// The selected lines as script output statements: each line escaped for the script string
// (escapeMode as the insert-as menu gives it) and put into the pattern ("%s" the line, "%h"
// and "%x" the same, "%%" a percent sign; no pattern: the escaped line), each followed by
// CR LF and one more CR LF at the end; an empty line first when the selection starts
// inside a line.
AnsiString SelectedLinesToScript(const AnsiString& selected, uint8_t escapeMode, const AnsiString& pattern,
                                 bool startsInsideLine);

} // namespace tools
