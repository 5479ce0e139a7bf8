// The general one-line input dialog (TDlg_Rename): caption, label and text set by the caller; key
// filters make it a file-name or number entry; an optional unit list, file and folder buttons
// backed by the caller's routines, and an "open for editing" check box.
#pragma once

#include <functional>

#include <QDialog>

#include "foundation/input_filter.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace foundation {

class TDlg_Rename : public QDialog {
public:
    explicit TDlg_Rename(QWidget* owner = nullptr);

    // Set before the dialog is shown; all clear at creation.
    bool DecimalInput = false;
    bool NumericInput = false;
    bool AllowWildcard = false;
    bool FileNameInput = false;
    // The caller's pickers: get the dialog and the text, return true when they changed it.
    using PickRoutine = std::function<bool(TDlg_Rename& dialog, QString& text)>;
    PickRoutine OnFileButton;
    PickRoutine OnFolderButton;

    QLabel* Label_Etykieta;
    QLineEdit* Edit_Nazwa;
    QLabel* LBL_Unit;
    QComboBox* LST_Unit;
    QPushButton* BTN_File;
    QPushButton* BTN_Folder;
    QCheckBox* CHK_NewDocEdit;
    QPushButton* Przycisk_OK;
    QPushButton* Przycisk_Anuluj;

    // Shows the dialog through the modal runner; the check box state is stored whatever
    // the answer.
    int Execute();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TInputFilter Filter() const;
};

} // namespace foundation
