// The first-run form (TFRM_FirstTime): the user chooses where the program keeps its editable
// settings files, and the shipped Settings and Templates are copied there (only files that are
// missing: a file the user already has is never overwritten).
#pragma once

#include <functional>
#include <string>

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace app {

class TFRM_FirstTime : public QDialog {
public:
    explicit TFRM_FirstTime(QWidget* parent = nullptr);

    QLabel* LBL_RuleInfo = nullptr;
    QRadioButton* RAD_DefFolder = nullptr;
    QLineEdit* EDT_DefaultFolder = nullptr;
    QRadioButton* RAD_SelFolder = nullptr;
    QLineEdit* EDT_SelectedFolder = nullptr;
    QPushButton* BTN_FolderSel = nullptr;
    QPushButton* BTN_CopyFiles = nullptr;
    QPushButton* BTN_Exit = nullptr;

    void RAD_DefFolderClick();
    void BTN_FolderSelClick();
    void BTN_CopyFilesClick();
    void BTN_ExitClick();

    bool SetUpDone() const { return setUpDone_; }
    int CopyAttempts() const { return copyAttempts_; }
    // Ends the process without writing anything; tests replace it.
    std::function<void()> terminateProcess;

    // Closing is refused until the files were copied (the exit button is shown instead).
    void done(int result) override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    bool setUpDone_ = false;
    int copyAttempts_ = 0;  // the exit button's Tag in the designed form
};

// Makes the settings load show this form on a first start.
void InstallFirstTimeForm();

} // namespace app
