// The HTML compressor dialog (THTMLCompressDlg): which characters go, and from where (the current
// document, all open documents or the selection).
#pragma once

#include <QDialog>

#include "tools/html_compressor.h"

class QCheckBox;
class QRadioButton;

namespace tools::ui {

class THTMLCompressDlg : public QDialog {
public:
    explicit THTMLCompressDlg(QWidget* parent = nullptr);

    QCheckBox* CHK_Tabs = nullptr;
    QCheckBox* CHK_Frontpage = nullptr;
    QCheckBox* CHK_Comments = nullptr;
    QCheckBox* CHK_All_Enters = nullptr;
    QCheckBox* CHK_Enters = nullptr;
    QCheckBox* CHK_Lines_Wrap = nullptr;
    QCheckBox* CHK_Spaces = nullptr;
    QRadioButton* RAD_Aktual = nullptr;
    QRadioButton* RAD_Otwarte = nullptr;
    QRadioButton* RAD_Selected = nullptr;

    THtmlCompressOptions Options() const;
    // The chosen steps on the chosen source, in the editor.
    void Compress_Current();

protected:
    void done(int result) override;

private:
    void Przycisk_OKClick();
    void FormClose();
};

} // namespace tools::ui
