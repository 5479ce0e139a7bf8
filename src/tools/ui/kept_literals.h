// The references a document holds as text ("&#20013;" written by the author) carried through
// a formatter, which may move every line: hidden from it as words of their own, as it reads
// stand-ins, and found again wherever it put them.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "editor/model/literal_mask.h"
#include "foundation/ansi_string.h"

namespace documents {
class TFileObject;
}

namespace tools::ui {

using foundation::AnsiString;

using editor::TLiteralForm;

// `change` of the document's whole text (CR LF between lines), put in place by `put` (by
// default as a formatter's result, PutFormattedText, and only when it changed); false from
// `change` leaves the text as it was.
using TPutText = std::function<void(int index, const AnsiString& text)>;
bool ChangeDocumentText(int index, TLiteralForm form, const std::function<bool(AnsiString&)>& change,
                        const TPutText& put = {});
// The same for the document's selection, replaced by the result (by default as a
// formatter's, PutFormattedSelection, else by ReplaceSelText).
bool ChangeDocumentSelection(documents::TFileObject& doc, TLiteralForm form, const std::function<bool(AnsiString&)>& change,
                             bool asFormatted = true);

} // namespace tools::ui
