/*
 * Runs the printer, page and print dialogs on one shared QPrinter, so what is chosen in one is
 * still set when the next opens. The margins go a separate way: they are read from the settings
 * before the page and print dialogs open, and written back only when the page dialog is accepted.
 * PrintEditor then hands the same printer to the memo.
 */
#include "app/ui/file_printing.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>

#include "editor/ui/editor_widget.h"
#include "foundation/settings_store.h"
#include "platform/ui/modal_runner.h"

namespace app {

namespace {

constexpr const char* kPrintSection = "Print";

// The default of 1000 becomes 10 mm after the division by 100 in ApplyStoredMargins.
int Margin(const char* name) {
    return foundation::ReadSettingInteger(kPrintSection, name, 1000);
}

} // namespace

// Built on the first call, not at program start, because a QPrinter needs the application object
// to exist.
QPrinter& SharedPrinter() {
    static QPrinter printer;
    return printer;
}

void ApplyStoredMargins(QPrinter& printer) {
    const QMarginsF margins(Margin("MarginLeft") / 100.0, Margin("MarginTop") / 100.0, Margin("MarginRight") / 100.0,
                            Margin("MarginBottom") / 100.0);
    printer.setPageMargins(margins, QPageLayout::Millimeter);
}

void RunPrinterSetup(QWidget* parent) {
    QPrintDialog dialog(&SharedPrinter(), parent);
    dialog.setWindowTitle(QString::fromUtf8("Ustawienia drukarki"));
    platform::RunModal(dialog);
}

void RunPageSetup(QWidget* parent) {
    QPrinter& printer = SharedPrinter();
    ApplyStoredMargins(printer);
    QPageSetupDialog dialog(&printer, parent);
    dialog.setWindowTitle(QString::fromUtf8("Ustawienia strony"));
    if (platform::RunModal(dialog) != QDialog::Accepted) return;
    const QMarginsF m = printer.pageLayout().margins(QPageLayout::Millimeter);
    // Adding 0.5 rounds instead of cutting off: 12.7 mm gives 1270 even when the product comes out
    // slightly below it.
    const auto hundredths = [](double mm) { return static_cast<int>(mm * 100.0 + 0.5); };
    foundation::WriteSettingsAtomically([&] {
        foundation::WriteSettingInteger(kPrintSection, "MarginLeft", hundredths(m.left()));
        foundation::WriteSettingInteger(kPrintSection, "MarginRight", hundredths(m.right()));
        foundation::WriteSettingInteger(kPrintSection, "MarginTop", hundredths(m.top()));
        foundation::WriteSettingInteger(kPrintSection, "MarginBottom", hundredths(m.bottom()));
    });
}

int PrintEditor(QWidget* parent, editor::TCustomDCMemo& memo) {
    QPrinter& printer = SharedPrinter();
    ApplyStoredMargins(printer);
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QString::fromUtf8("Drukuj dokument"));
    if (platform::RunModal(dialog) != QDialog::Accepted) return 0;
    // A job printed to a file is named by that file, otherwise by the printer.
    const std::string name =
        printer.outputFileName().isEmpty() ? printer.printerName().toStdString() : printer.outputFileName().toStdString();
    return memo.PrintTo(printer, name);
}

} // namespace app
