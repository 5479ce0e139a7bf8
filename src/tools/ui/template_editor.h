// The template editor (TFRM_MacroCodeAdd) and its dialogs (TFRM_AddMacroVar, TFRM_MacroCodeBlock).
// A new template or a changed one is written as a ".mcd" file into a category folder with its
// hot key; the editor has a general page, the three part pages, the variables and the blocks
// pages, and the two small dialogs define a variable and a block.
#pragma once

#include <QDialog>

#include "foundation/ansi_string.h"
#include "tools/macro_code.h"
#include "tools/macro_hot_keys.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QTabWidget;
class QToolButton;
class QTreeWidget;

namespace tools::ui {

using foundation::AnsiString;
class TVariableInspector;

class TFRM_MacroCodeAdd : public QDialog {
public:
    explicit TFRM_MacroCodeAdd(QWidget* parent = nullptr);
    ~TFRM_MacroCodeAdd() override;

    bool EditMode = false;
    AnsiString MacroFileName;
    AnsiString MacroName;
    // The kinds of the line breaks of the three parts as given (TCurrentMacroCode's form);
    // a part saved with as many breaks keeps them, one edited into other lines has the
    // usual kind throughout.
    std::string LeftBreaks, CenterBreaks, RightBreaks;

    // Selects a category folder (with its trailing "/").
    void SelectFolder(const AnsiString& folder);
    // Loads the edited template into the controls (edit mode); called when shown.
    void LoadTemplate();
    // The OK checks and the save; false keeps the dialog open.
    bool Przycisk_OKClick();

    // The page operations of the variables and the blocks.
    void AddVariableRow(const AnsiString& name, uint8_t kind, bool hidden, const AnsiString& value, const QStringList& items);
    void BTN_Variables_AddClick();
    void BTN_VariableEditClick();
    void BTN_DelVarClick();
    void BTN_RemoveVarsClick();
    void BTN_VarHiddenClick();
    void BTN_RenVarClick();
    void RenameVariable(int row, const AnsiString& newName);
    void MoveVariable(int step);
    void AddBlock(const AnsiString& name, const AnsiString& text, bool active);
    void BTN_AddBlock_LeftClick();
    void BTN_BlockEditClick();
    void BTN_BlockRenameClick();
    void RenameBlock(int row, const AnsiString& newName);
    void BTN_BlockDeleteClick();
    void BTN_BlockRemoveAllClick();
    void MoveBlock(int step);
    void RefreshNameLists(const AnsiString& select, bool variables, bool blocks);
    std::vector<AnsiString> VariableNames() const;
    std::vector<AnsiString> BlockNames() const;

    QTabWidget* GRP_MacroCode = nullptr;
    QWidget* TAB_General = nullptr;
    QTreeWidget* TRE_MacroCode = nullptr;
    QLineEdit* EDT_MacroCodeName = nullptr;
    QComboBox* LST_Type = nullptr;
    QCheckBox* CHK_Shift = nullptr;
    QCheckBox* CHK_Ctrl = nullptr;
    QCheckBox* CHK_Alt = nullptr;
    QComboBox* LST_keys = nullptr;
    QCheckBox* CHK_WordWrapInMacroCodesEditors = nullptr;
    QWidget* DCG_Left = nullptr;
    QWidget* DCG_Center = nullptr;
    QWidget* DCG_Right = nullptr;
    QWidget* DCG_Variables = nullptr;
    QWidget* DCG_Blocks = nullptr;
    QPlainTextEdit* DM_Left_Side = nullptr;
    QPlainTextEdit* DM_Center = nullptr;
    QPlainTextEdit* DM_Right_Side = nullptr;
    QListWidget* LST_Variables_Left = nullptr;
    QListWidget* LST_Variables_Center = nullptr;
    QListWidget* LST_Variables_Right = nullptr;
    QListWidget* LST_Blocks_Left = nullptr;
    QListWidget* LST_Blocks_Center = nullptr;
    QListWidget* LST_Blocks_Right = nullptr;
    TVariableInspector* INS_Variables = nullptr;
    QListWidget* LST_Blocks = nullptr;
    QPushButton* Przycisk_OK = nullptr;
    QPushButton* Przycisk_Anuluj = nullptr;
    QPushButton* Przycisk_Pomoc = nullptr;
    TMacroCode MacroCode;
    TMacroHotKeys MacroHotKeys;

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    QWidget* MakePartPage(const char* name, const char* caption, QPlainTextEdit*& editor, QListWidget*& variables,
                          QListWidget*& blocks);
    bool CheckOrphans(QPlainTextEdit* editor, QWidget* page, const char* marker, bool blocks);
    AnsiString SelectedFolder() const;
    void AddVariableFromDialog(const class TFRM_AddMacroVar& dialog);
    bool loaded_ = false;
};

// The one open template editor (the variable and block dialogs reach it through this).
TFRM_MacroCodeAdd* MacroCodeAddForm();

class TFRM_AddMacroVar : public QDialog {
public:
    explicit TFRM_AddMacroVar(QWidget* parent = nullptr);

    // The value shown on the kind's page, as the template stores it; and back.
    AnsiString DefaultValue() const;
    void SetDefaultValue(uint8_t kind, const AnsiString& value);
    uint8_t Kind() const;
    bool Przycisk_OKClick();

    QLineEdit* EDT_VarName = nullptr;
    QComboBox* LST_Type = nullptr;
    QCheckBox* CHK_Hidden = nullptr;
    QStackedWidget* PGC_Editors = nullptr;
    QLineEdit* BTN_Color_Sel = nullptr;  // "#RRGGBB" or empty for no colour
    QLineEdit* EDT_DefClassName = nullptr;
    QDateEdit* DAT_Selector = nullptr;
    QComboBox* LST_EnumVals = nullptr;
    QSpinBox* UP_DefInt = nullptr;
    QLineEdit* EDT_PathDef = nullptr;
    QLineEdit* EDT_DefGfx = nullptr;
    QLineEdit* EDT_Style = nullptr;
    QLineEdit* EDT_TGTWin = nullptr;
    QLineEdit* EDT_Text = nullptr;
    QPlainTextEdit* MEM_DefVal = nullptr;

private:
    int32_t color_ = kMacroNoColor;
};

class TFRM_MacroCodeBlock : public QDialog {
public:
    explicit TFRM_MacroCodeBlock(QWidget* parent = nullptr);

    bool EditMode = false;
    AnsiString EditedName;  // the block being edited (its own name is allowed)
    bool Przycisk_OKClick();
    void InsertMarker(const char* marker, QListWidget* list);

    QLineEdit* EDT_BlockName = nullptr;
    QListWidget* LST_Variables = nullptr;
    QListWidget* LST_Blocks_B = nullptr;
    QPlainTextEdit* DM_Block = nullptr;
};

} // namespace tools::ui
