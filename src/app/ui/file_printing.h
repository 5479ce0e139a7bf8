// The printer the File menu's print commands share: its choices (set in the printer
// dialogs) apply to every later print job; the page margins are kept in the store.
#pragma once

class QPrinter;
class QWidget;

namespace editor {
class TCustomDCMemo;
}

namespace app {

QPrinter& SharedPrinter();
// Print/MarginLeft, MarginRight, MarginTop, MarginBottom in hundredths of a millimetre.
void ApplyStoredMargins(QPrinter& printer);
// The printer set-up, page set-up and print dialogs (through the modal runner).
void RunPrinterSetup(QWidget* parent);
void RunPageSetup(QWidget* parent);
// Prints the editor's document after the print dialog; the number of pages, 0 when
// cancelled.
int PrintEditor(QWidget* parent, editor::TCustomDCMemo& memo);

} // namespace app
