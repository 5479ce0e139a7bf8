// The print dialog (TFRM_PrintDoc): what to print (the current document, every open document, the
// selection) and the five print switches kept in the settings; printing goes through a hidden
// editor control per document.
#pragma once

#include <functional>
#include <string>

#include <QDialog>

#include "editor/view/control_options.h"

class QCheckBox;
class QPagedPaintDevice;
class QPushButton;
class QRadioButton;

namespace documents {
class TFileObjects;
}

namespace documents::ui {

struct TPrintSwitches {
    bool LineNumbers = false;
    bool PrintSyntax = true;
    bool PrintHeader = true;
    bool WrapLines = true;
    bool InColor = true;
};
// Section Print of the settings.
TPrintSwitches ReadPrintSwitches();
void WritePrintSwitches(const TPrintSwitches& switches);
editor::TDCPrintOptions PrintOptionsOf(const TPrintSwitches& switches, bool selectionOnly);

// Prints one document of the list (only its selection when asked) onto the device through
// a hidden editor control; the number of pages printed.
int PrintDocumentEx(TFileObjects& list, int index, bool selectionOnly, QPagedPaintDevice& device,
                    const std::string& printerName);

class TFRM_PrintDoc : public QDialog {
public:
    // `hasSelection`: the active editor holds a selection.
    TFRM_PrintDoc(TFileObjects& list, bool hasSelection, QWidget* parent = nullptr);

    QRadioButton *RAD_CurrentDocument, *RAD_AllDocuments, *RAD_SelectedText;
    QCheckBox *CHK_LineNumbers, *CHK_PrintSyntax, *CHK_PrintHeader, *CHK_WrapLines, *CHK_InColor;
    QPushButton *Przycisk_OK, *BTN_PrinterSetup, *Przycisk_Anuluj;

    // Where the jobs go, and the platform's printer set-up (the caller's printer).
    std::function<QPagedPaintDevice&()> Device;
    std::function<std::string()> PrinterName;
    std::function<void()> PrinterSetup;
    int PagesPrinted = 0;

    void AcceptSettings();
    void Przycisk_OKClick();
    void Przycisk_AnulujClick();
    // Cancel, Esc and the close box keep the switches too.
    void reject() override;

private:
    TFileObjects& list_;
};

} // namespace documents::ui
