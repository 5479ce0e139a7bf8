// "Wybór rozszerzenia": the extensions found in a file list, checked one by one or all at
// once, and whether their files are to be selected, deselected or have their selection
// reversed. The caller applies the answer.
#pragma once

#include <QDialog>

#include "foundation/ansi_string.h"

class QCheckBox;
class QListWidget;
class QListWidgetItem;
class QRadioButton;

namespace app {

using foundation::AnsiString;

class TFRM_SelectExtensions : public QDialog {
public:
    explicit TFRM_SelectExtensions(QWidget* parent = nullptr);

    AnsiString OfferedExtensions;  // one a line, set before showing
    AnsiString CheckedExtensions;  // the answer: checked lines joined by CR LF

    QRadioButton* RAD_Select = nullptr;
    QRadioButton* RAD_Deselect = nullptr;
    QRadioButton* RAD_ReverseSelection = nullptr;
    QListWidget* LST_Extensions = nullptr;
    QCheckBox* CHK_SelAll = nullptr;

    void FormShow();
    void Przycisk_OKClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void CHK_SelAllClick();
    void LST_ExtensionsClickCheck(QListWidgetItem* item);
    bool guard_ = false;
};

} // namespace app
