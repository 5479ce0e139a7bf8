// The indirect preview settings of the current document (TFRM_PreviewDocSett) and the
// small dialog of one preview parameter (TFRM_PreviewDocSettParam).
#pragma once

#include <QCoreApplication>
#include <QDialog>

#include "projects/preview_document_settings.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;

namespace documents {
class TFileObject;
}

namespace projects::ui {

class TFRM_PreviewDocSettParam : public QDialog {
    Q_DECLARE_TR_FUNCTIONS(TFRM_PreviewDocSettParam)

public:
    explicit TFRM_PreviewDocSettParam(QWidget* parent = nullptr);
    // Fills the fields; with a name the value gets the focus.
    void SetParam(const TPreviewParam& param);
    TPreviewParam Param() const;
    void OKButtonClick();

    QLineEdit *EDT_Name, *EDT_Value;
    QPushButton *OKButton, *CancelButton;
};

class TFRM_PreviewDocSett : public QDialog {
    Q_DECLARE_TR_FUNCTIONS(TFRM_PreviewDocSett)

public:
    // The document whose settings are edited (none: nothing is filled in and OK stores nothing).
    explicit TFRM_PreviewDocSett(documents::TFileObject* document, QWidget* parent = nullptr);

    void BTN_PreviewDocFilenameClick();
    void BTN_Param_AddClick();
    void BTN_Param_EditClick();
    void BTN_Param_DelClick();
    void BTN_Param_ClearClick();
    void OKButtonClick();
    void UpdateEnabled();

    QRadioButton *RAD_PreviewDoc_Off, *RAD_PreviewDoc_On, *RAD_PreviewDoc_Project;
    QLineEdit *EDT_PreviewDocFilename, *LBL_PreviewDoc_Project;
    QPushButton* BTN_PreviewDocFilename;
    QCheckBox* CHK_UsePreviewParams;
    QTreeWidget* LST_PreviewParams;
    QPushButton *BTN_Param_Add, *BTN_Param_Edit, *BTN_Param_Del, *BTN_Param_Clear;
    QPushButton *OKButton, *CancelButton, *HelpButton;

private:
    documents::TFileObject* document_;
    void AddRow(const TPreviewParam& param);
};

// Shows the dialog for the current document; true when it ended with OK.
bool EditPreviewDocumentSettings(QWidget* parent);

} // namespace projects::ui
