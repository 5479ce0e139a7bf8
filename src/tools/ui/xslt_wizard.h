// The XSLT wizard: the source (the active document, all open documents, a file, the files
// of folders or the files of a project), the style sheet (one for all, or each document's declared one), the
// target folder and names, then the run and its report.
#pragma once

#include <QDialog>

#include <vector>

#include "tools/xslt_processor.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTreeWidget;

namespace tools::ui {

class TFRM_XsltWizard : public QDialog {
public:
    explicit TFRM_XsltWizard(QWidget* parent = nullptr);

    QStackedWidget* Pages = nullptr;
    QWidget *TAB_1, *TAB_2A, *TAB_2B, *TAB_2C, *TAB_3A, *TAB_3B, *TAB_4, *TAB_5, *TAB_6;
    QRadioButton* RAD_Source_Opened = nullptr;
    QRadioButton* RAD_Source_AllOpen = nullptr;
    QRadioButton* RAD_Source_File = nullptr;
    QRadioButton* RAD_Source_Folders = nullptr;
    QRadioButton* RAD_Source_Project = nullptr;
    QListWidget* LST_Projects = nullptr;
    QLineEdit* EDT_Project_Extensions = nullptr;
    QLineEdit* EDT_Filename = nullptr;
    QListWidget* LST_Folders = nullptr;
    QLineEdit* EDT_Folder_Extensions = nullptr;
    QCheckBox* CHK_Folder_Recurse = nullptr;
    QLineEdit* EDT_XSLT_Filename = nullptr;
    QRadioButton* RAD_XSLT_Declared = nullptr;
    QCheckBox* CHK_AskWhenNoDeclaration = nullptr;
    QRadioButton* RAD_XSLT_Selected = nullptr;
    QLineEdit* EDT_XSLT_Selected = nullptr;
    QLineEdit* EDT_TargetFolder = nullptr;
    QRadioButton* RAD_Names_Leave = nullptr;
    QRadioButton* RAD_Names_NewExt = nullptr;
    QComboBox* LST_NewExtension = nullptr;
    QRadioButton* RAD_Names_AddToFilename = nullptr;
    QLineEdit* EDT_AddToFilename = nullptr;
    QRadioButton* RAD_Case_Existing = nullptr;
    QRadioButton* RAD_Case_Lower = nullptr;
    QRadioButton* RAD_Case_Upper = nullptr;
    QProgressBar* BAR_Progress = nullptr;
    QTreeWidget* LST_Report = nullptr;
    QPushButton* BTN_Wstecz = nullptr;
    QPushButton* BTN_Dalej = nullptr;
    QPushButton* Przycisk_OK = nullptr;
    QPushButton* Przycisk_Anuluj = nullptr;

    void BTN_DalejClick();
    void BTN_WsteczClick();
    std::vector<TXsltReportRow> Rows;

protected:
    void reject() override;

private:
    void Show(QWidget* page);
    void RAD_Names_LeaveClick();
    void RAD_XSLT_DeclaredClick();
    void Execute();
    std::vector<TXsltDocument> Documents() const;
    bool stop_ = false;
};

} // namespace tools::ui
