// The quick-format submenu: one item per saved formatter preset (HTML formatter, HTML Tidy,
// CSS), then JavaScript and PHP formatting and the code format dialog's command, each run on
// the current document's selection or whole text.
#pragma once

#include "foundation/ansi_string.h"

class QAction;
class QMenu;
class QWidget;

namespace editor {
class TCustomMemoSource;
}

namespace tools::ui {

using foundation::AnsiString;

// Kinds of the preset items (their tags).
enum TQuickFormatKind : int { qfHtml = 0, qfTidy = 1, qfCss = 2 };

// Empties the menu and fills it from the presets; `codeFormat` (may be null) ends it.
void FillQuickFormatMenu(QMenu& menu, QAction* codeFormat, QWidget* owner);

// One preset item's work on the current document.
void RunQuickFormatPreset(int kind, const AnsiString& preset, QWidget* owner);
void QuickFormatJavaScript();
void QuickFormatPhp();

// A formatter's result put in place of a document's whole text or of the selection. It is
// text as written, not typing: its tabs stay tabs whatever a typed tab becomes.
void PutFormattedText(int index, const AnsiString& text);
void PutFormattedSelection(editor::TCustomMemoSource& model, const AnsiString& text);

} // namespace tools::ui
