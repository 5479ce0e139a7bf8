// The settings of the online validators (TFRM_SyntaxCheckOnlineHTMLSettings,
// TFRM_SyntaxCheckOnlineCSSSettings), shown before a check (when the user keeps them asked) and
// from the editor settings; the client's settings change only on OK.
#pragma once

#include <QDialog>

#include "tools/online_checkers.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;
class QTabWidget;

namespace tools::ui {

// Edits a working copy held in the controls. LoadFromChecker fills them from any settings object
// and SaveToChecker writes them to one, so the defaults can be shown without touching the caller's
// object.
class TFRM_SyntaxCheckOnlineHTMLSettings : public QDialog {
public:
    // The settings are kept by reference and must outlive the dialog.
    explicit TFRM_SyntaxCheckOnlineHTMLSettings(THtmlOnlineSettings& settings, QWidget* parent = nullptr);
    void LoadFromChecker(const THtmlOnlineSettings& s);
    void SaveToChecker(THtmlOnlineSettings& s) const;
    // Brings the enabled state of the extended options in line with the mode chosen.
    void RAD_SimpleModeClick();

    QTabWidget* Pages = nullptr;
    QRadioButton* RAD_SimpleMode = nullptr;
    QRadioButton* RAD_ExtendedMode = nullptr;
    QCheckBox* CHK_AlwaysShow = nullptr;
    QComboBox* LST_ValidatorField_Charset = nullptr;
    QCheckBox* CHK_FallBackEncoding = nullptr;
    QComboBox* LST_ValidatorField_Doctype = nullptr;
    QCheckBox* CHK_FallBackDocType = nullptr;
    QCheckBox* CHK_ShowSource = nullptr;
    QCheckBox* CHK_ShowOutline = nullptr;
    QCheckBox* CHK_Verify404 = nullptr;
    QCheckBox* CHK_VerboseMode = nullptr;
    QLineEdit* Edits[13] = {};  // EDT_ValidatorURL ... EDT_ValidatorFieldName_FussyParsing

private:
    // The caller's object, read on opening and written on OK.
    THtmlOnlineSettings& settings_;
    // A setting without a control, carried from load to save so that OK does not lose it.
    bool fussy_ = false;
};

// The style sheet counterpart, with the same load, save and lifetime rules.
class TFRM_SyntaxCheckOnlineCSSSettings : public QDialog {
public:
    explicit TFRM_SyntaxCheckOnlineCSSSettings(TCssOnlineSettings& settings, QWidget* parent = nullptr);
    void LoadFromChecker(const TCssOnlineSettings& s);
    void SaveToChecker(TCssOnlineSettings& s) const;
    void RAD_SimpleModeClick();

    QTabWidget* Pages = nullptr;
    QRadioButton* RAD_SimpleMode = nullptr;
    QRadioButton* RAD_ExtendedMode = nullptr;
    QCheckBox* CHK_AlwaysShow = nullptr;
    QComboBox* LST_ValidatorField_Warning = nullptr;
    QComboBox* LST_ValidatorField_Profile = nullptr;
    QComboBox* LST_ValidatorField_Usermedium = nullptr;
    QLineEdit* Edits[8] = {};  // EDT_ValidatorURL ... EDT_ValidatorFieldName_FileName

private:
    // Not owned; it is written when OK is pressed.
    TCssOnlineSettings& settings_;
};

} // namespace tools::ui
