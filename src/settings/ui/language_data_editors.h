// The editors of the language data files: CSS properties (TFRM_CssDefEditor with its
// property picker), PHP constants, variables and functions (TFRM_PHP_Editor with its
// function dialog) and script languages and object sets (TFRM_ScriptDefEditor with its
// four dialogs). Each works on the shared objects of the definition cache.
#pragma once

#include <functional>

#include <vector>

#include <QDialog>

#include "foundation/ansi_string.h"
#include "language/css_data.h"
#include "language/php_data.h"
#include "language/script_data.h"
#include "language/script_object_data.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;
class QTreeWidget;

namespace settings::ui {

using foundation::AnsiString;

// ---- CSS

class TFRM_CssDefEditor_PropSelect : public QDialog {
public:
    explicit TFRM_CssDefEditor_PropSelect(QWidget* parent = nullptr);
    bool Przycisk_OKClick();
    AnsiString GetSelectedProperty() const;
    QTreeWidget* LST_Properties = nullptr;
};

class TFRM_CssDefEditor : public QDialog {
public:
    explicit TFRM_CssDefEditor(QWidget* parent = nullptr);
    ~TFRM_CssDefEditor() override;

    void SetPropertyInformation();
    void ShowPropertyData(const language::TCssProperty& prop, const AnsiString& group);
    void GatherPropertyData(language::TCssProperty& prop, AnsiString& group) const;
    void BTN_Properties_SaveClick();
    void BTN_Properties_AddClick();
    void BTN_Properties_EditClick();
    void BTN_Properties_DelClick();
    bool Modified() const { return modified_; }
    const AnsiString& ShownProperty() const { return shown_; }
    // Selects a property by name in the list and shows it.
    void SelectProperty(const AnsiString& name);

    QListWidget* LST_Properties = nullptr;
    QToolButton *BTN_Properties_Add = nullptr, *BTN_Properties_Edit = nullptr, *BTN_Properties_Del = nullptr,
                *BTN_Properties_Save = nullptr;
    QTabWidget* pages = nullptr;
    QPlainTextEdit* EDT_PropertyDescription = nullptr;
    QComboBox* LST_PropertyGroup = nullptr;
    QLineEdit* EDT_PropertyDocsFile = nullptr;
    QCheckBox* CHK_ShorthandProperty = nullptr;
    QListWidget* LST_ShorthandProperties = nullptr;
    QCheckBox *CHK_PropertyInherited = nullptr, *CHK_PropertyMultiple = nullptr;
    QListWidget* LST_PropertyValues = nullptr;
    QCheckBox *CHK_Url = nullptr, *CHK_String = nullptr, *CHK_FontFamily = nullptr, *CHK_Color = nullptr,
              *CHK_Number = nullptr;
    QComboBox* LST_PropertyValues_Url_Type = nullptr;
    std::vector<QCheckBox*> unitBoxes;
    std::vector<QCheckBox*> standardBoxes;
    QCheckBox* CHK_Support = nullptr;
    QPushButton* BTN_Support = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FillPropertyList();
    void ShowPropertyPages(bool on);
    void MarkModified();
    void UpdateEnabling();
    bool CloseQuery();

    language::TCSSData* data_ = nullptr;
    AnsiString shown_;
    AnsiString support_ = "*";
    std::vector<AnsiString> otherKinds_;
    bool modified_ = false;
    bool filling_ = false;
};

// ---- PHP

class TFRM_PHP_Editor_Function : public QDialog {
public:
    explicit TFRM_PHP_Editor_Function(QWidget* parent = nullptr);
    void SetFunctionName(const AnsiString& name);
    AnsiString GetFunctionName() const;
    void SetFunctionInfo(const language::TPhpDataFunctionInfo& info);
    language::TPhpDataFunctionInfo GetFunctionInfo() const;
    bool Przycisk_OKClick();
    QLineEdit *EDT_Function_Name = nullptr, *EDT_Function_Args = nullptr, *EDT_Function_Support = nullptr;
    QComboBox* EDT_Function_Result = nullptr;
};

class TFRM_PHP_Editor : public QDialog {
public:
    explicit TFRM_PHP_Editor(QWidget* parent = nullptr);
    void LST_GlobalsGroupsChange();
    void StoreGlobals();
    void BTN_Globals_AddClick();
    void BTN_Globals_DelClick();
    void BTN_Group_AddClick();
    void BTN_Group_DelClick();
    void LST_FunctionsGroupsClick();
    void BTN_Function_AddClick();
    void BTN_Function_EditClick();
    void BTN_Function_DelClick();
    bool GlobalsModified() const { return globalsModified_; }
    AnsiString SelectedGroupId() const;

    QComboBox* LST_GlobalsGroups = nullptr;
    QTreeWidget* LST_Globals = nullptr;
    QLineEdit* EDT_GlobalName = nullptr;
    QComboBox* EDT_GlobalResult = nullptr;
    QPushButton *BTN_Globals_Add = nullptr, *BTN_Globals_Del = nullptr, *BTN_Globals_Save = nullptr;
    QListWidget* LST_FunctionsGroups = nullptr;
    QListWidget* LSTB_Functions = nullptr;
    QPushButton *BTN_Group_Add = nullptr, *BTN_Group_Del = nullptr, *BTN_Function_Add = nullptr,
                *BTN_Function_Edit = nullptr, *BTN_Function_Del = nullptr;

    // Told after the definitions were written (the language reference panel refills).
    static inline std::function<void()> OnSaved;

protected:
    void done(int result) override;

private:
    int Kind() const;
    void ShowGlobal();
    void FillFunctionGroups();
    void FillFunctions();
    void UpdateFunctionButtons();
    void Save();

    language::TPhpData* data_ = nullptr;
    bool globalsModified_ = false;
    bool filling_ = false;
    int shownKind_ = -1;
};

// ---- scripts

class TFRM_ScriptDefEditor_Global : public QDialog {
public:
    explicit TFRM_ScriptDefEditor_Global(QWidget* parent = nullptr);
    void SetGlobalName(const AnsiString& name);
    AnsiString GetGlobalName() const;
    void SetGlobalInfo(const language::TScriptDataGlobalInfo& info);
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
    bool filling_ = false;
};

class TFRM_ScriptDefEditor : public QDialog {
public:
    explicit TFRM_ScriptDefEditor(QWidget* parent = nullptr);
    void ReloadGlobals();
    void ReloadTypes();
    void ReloadMembers();
    void BTN_Globals_AddClick();
    void BTN_Globals_EditClick();
    void BTN_Globals_DelClick();
    void BTN_Types_AddClick();
    void BTN_Types_EditClick();
    void BTN_Types_DelClick();
    void BTN_Properties_AddClick();
    void BTN_Properties_EditClick();
    void BTN_Properties_DelClick();
    void BTN_RootObjectsClick();
    language::TScriptData* Language() const;
    language::TScriptObjectData* ObjectSet() const;

    QTabWidget* pages = nullptr;
    QComboBox* LST_Languages = nullptr;
    QTreeWidget* LST_Globals = nullptr;
    QPushButton *BTN_Globals_Add = nullptr, *BTN_Globals_Edit = nullptr, *BTN_Globals_Del = nullptr;
    QComboBox* LST_ObjFiles = nullptr;
    QListWidget *LST_Types = nullptr, *LST_Properties = nullptr;
    QPushButton *BTN_Types_Add = nullptr, *BTN_Types_Edit = nullptr, *BTN_Types_Del = nullptr,
                *BTN_Properties_Add = nullptr, *BTN_Properties_Edit = nullptr, *BTN_Properties_Del = nullptr,
                *BTN_RootObjects = nullptr;

private:
    void UpdateButtons();
};

} // namespace settings::ui
