// The selected text in a dialog's text box and back: the one way the selection's dialogs
// (comment, table cell, link and caption text) show it and read it again.
#pragma once

#include <vector>

#include <QString>

#include "foundation/ansi_string.h"

namespace editor {
class TCustomMemoSource;
}

namespace dialogs::ui {

// The selection as a text box shows it: its references held as text written out (they go
// back as text), lines split by '\n'. Empty without a selection.
QString SelectionForTextBox(editor::TCustomMemoSource& model);
// A text as SelectionForTextBox gives it (or as the user changed it) as program text with
// lines joined by CR LF, and the ascending offsets of the references written out in it, for
// documents::InsertIntoActiveDocKeepingLiterals or ReplaceSelectionKeepingLiterals.
foundation::AnsiString TextBoxToAnsi(const QString& text, std::vector<size_t>& literals);

} // namespace dialogs::ui
