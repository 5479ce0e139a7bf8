// The language data editors' item dialogs: TFRM_CssDefEditor_PropSelect, TFRM_PHP_Editor_Function, TFRM_ScriptDefEditor_Global/_Type/_Property/_Root.
#pragma once

#include <vector>

#include <QDialog>

#include "foundation/ansi_string.h"
#include "language/php_data.h"
#include "language/script_data.h"
#include "language/script_object_data.h"

// Declares the item dialogs that the CSS, PHP and script definition editors open to pick or edit
// one entry. The caller builds a dialog, fills it through its Set methods where it has them, runs
// it modally and reads the Get methods after acceptance. Pressing OK goes through
// Przycisk_OKClick, whose true result lets the dialog close. The widget pointers do not own
// anything: the constructors create the widgets with Qt parents that delete them.
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;

namespace settings::ui {

using foundation::AnsiString;

// ---- CSS

class TFRM_CssDefEditor_PropSelect : public QDialog {
public:
    explicit TFRM_CssDefEditor_PropSelect(QWidget* parent = nullptr);
    bool Przycisk_OKClick();
    // Returns an empty string when no row is current, a state the OK check does not accept.
    AnsiString GetSelectedProperty() const;
    QTreeWidget* LST_Properties = nullptr;
};

// ---- PHP

class TFRM_PHP_Editor_Function : public QDialog {
public:
    explicit TFRM_PHP_Editor_Function(QWidget* parent = nullptr);
    void SetFunctionName(const AnsiString& name);
    // The text exactly as typed; callers trim it before storing, while the script dialogs trim
    // inside their name getters.
    AnsiString GetFunctionName() const;
    void SetFunctionInfo(const language::TPhpDataFunctionInfo& info);
    language::TPhpDataFunctionInfo GetFunctionInfo() const;
    bool Przycisk_OKClick();
    QLineEdit *EDT_Function_Name = nullptr, *EDT_Function_Args = nullptr, *EDT_Function_Support = nullptr;
    QComboBox* EDT_Function_Result = nullptr;
};

// ---- scripts

class TFRM_ScriptDefEditor_Global : public QDialog {
public:
    explicit TFRM_ScriptDefEditor_Global(QWidget* parent = nullptr);
    void SetGlobalName(const AnsiString& name);
    AnsiString GetGlobalName() const;
    void SetGlobalInfo(const language::TScriptDataGlobalInfo& info);
    // Kind is 0 for a method and 1 for a property, the reverse of what GetMemberInfo uses.
    language::TScriptDataGlobalInfo GetGlobalInfo() const;
    bool Przycisk_OKClick();
    QLineEdit* EDT_Global_Name = nullptr;
    QRadioButton *RAD_Global_Kind_Method = nullptr, *RAD_Global_Kind_Property = nullptr;
    QComboBox* EDT_Global_Type = nullptr;
    QLineEdit *EDT_Global_Args = nullptr, *EDT_Global_Description = nullptr, *EDT_Global_Support = nullptr;
};

class TFRM_ScriptDefEditor_Type : public QDialog {
public:
    explicit TFRM_ScriptDefEditor_Type(QWidget* parent = nullptr);
    void SetTypeName(const AnsiString& name);
    AnsiString GetTypeName() const;
    void SetTypeInfo(const language::TScriptObjectTypeInfo& info);
    language::TScriptObjectTypeInfo GetTypeInfo() const;
    void SetTypeNameEditable(bool editable);
    bool Przycisk_OKClick();
    QLineEdit *EDT_Type_Name = nullptr, *EDT_Type_Description = nullptr;
    QPlainTextEdit* EDT_Type_Support = nullptr;
};

class TFRM_ScriptDefEditor_Property : public QDialog {
public:
    explicit TFRM_ScriptDefEditor_Property(QWidget* parent = nullptr);
    void SetMemberName(const AnsiString& name);
    AnsiString GetMemberName() const;
    void SetMemberInfo(const language::TScriptObjectPropertyInfo& info);
    // Kind is 1 for a method and 0 for a property here, so values must not be copied between the
    // two info types.
    language::TScriptObjectPropertyInfo GetMemberInfo() const;
    bool Przycisk_OKClick();
    QLineEdit* EDT_Property_Name = nullptr;
    QRadioButton *RAD_Property_Kind_Method = nullptr, *RAD_Property_Kind_Property = nullptr;
    QComboBox *EDT_Property_Type = nullptr, *EDT_Property_TypeOfItem = nullptr;
    QLineEdit *EDT_Property_Args = nullptr, *EDT_Property_Description = nullptr, *EDT_Property_Support = nullptr;
    QCheckBox *CHK_Property_Internal = nullptr, *CHK_Property_Deprecated = nullptr, *CHK_Property_Static = nullptr;
};

class TFRM_ScriptDefEditor_Root : public QDialog {
public:
    explicit TFRM_ScriptDefEditor_Root(QWidget* parent = nullptr);
    void SetRootRows(const std::vector<AnsiString>& rows);
    // Rows come back as "name=type" in list order, the same form SetRootRows takes.
    std::vector<AnsiString> GetRootRows() const;
    void SetTypeNames(const std::vector<AnsiString>& names);
    void BTN_Root_AddClick();
    void BTN_Root_DelClick();
    bool Przycisk_OKClick();
    QTreeWidget* LST_Root = nullptr;
    QLineEdit* EDT_Root_Name = nullptr;
    QComboBox* EDT_Root_Type = nullptr;
    QPushButton *BTN_Root_Add = nullptr, *BTN_Root_Del = nullptr;

private:
    // True while code, not the user, changes the input fields, so their handlers leave the current
    // row alone.
    bool filling_ = false;
};

} // namespace settings::ui
