// Printing of the editor control: a hidden copy of the control sized to the page paints
// one page at a time into a QPicture, which is drawn onto the printer (or PDF) page with
// an optional header line; a progress window allows stopping after the current page.
#pragma once

#include <memory>
#include <string>

#include <QDialog>

class QLabel;
class QPagedPaintDevice;
class QProgressBar;

namespace editor {

class TCustomDCMemo;

class TMemoPrintProgress : public QDialog {
public:
    explicit TMemoPrintProgress(QWidget* parent = nullptr);
    QLabel* PrinterLabel = nullptr;
    QLabel* FileNameLabel = nullptr;
    QLabel* ProgressLabel = nullptr;
    QProgressBar* ProgressBar = nullptr;
    bool Cancelled = false;
};

class TMemoPrinter {
public:
    explicit TMemoPrinter(TCustomDCMemo& memo);
    ~TMemoPrinter();
    // Prints onto the device; `printerName` goes into the progress window. Answers the
    // number of pages printed.
    int Print(QPagedPaintDevice& device, const std::string& printerName);
    // Rows of text that fit on one page of the device (after the header line).
    int RowsPerPage(QPagedPaintDevice& device);
    // Called before each page is printed (tests press Cancel from here).
    std::function<void(int page, TMemoPrintProgress* progress)> OnPage;

private:
    void BuildCopy();
    TCustomDCMemo& memo_;
    std::unique_ptr<TCustomDCMemo> copy_;
    std::string title_;
};

} // namespace editor
