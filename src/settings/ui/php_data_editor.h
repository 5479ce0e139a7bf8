// The PHP data editor (TFRM_PHP_Editor): the constants and variables by category and the functions by category of PHP.ldf.
#pragma once

#include <functional>

#include <QDialog>

#include "foundation/ansi_string.h"
#include "language/php_data.h"

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTreeWidget;

namespace settings::ui {

using foundation::AnsiString;

// The class declares no Q_OBJECT, so it has no signals of its own; the click and change handlers
// are plain members that have to be connected to their widgets in code.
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
    // QDialog sends both accept() and reject() through done(), so this one override sees the
    // dialog close by either route, whatever the result.
    void done(int result) override;

private:
    int Kind() const;
    void ShowGlobal();
    void FillFunctionGroups();
    void FillFunctions();
    void UpdateFunctionButtons();
    void Save();

    // A raw pointer in a class that declares no destructor, so destroying the dialog does not
    // delete the data it points to.
    language::TPhpData* data_ = nullptr;
    bool globalsModified_ = false;
    bool filling_ = false;
    // Starts at -1, which equals no kind numbered from 0 up, so a first comparison with such a
    // kind finds a difference.
    int shownKind_ = -1;
};

} // namespace settings::ui
