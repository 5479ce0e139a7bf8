// The script data editor (TFRM_ScriptDefEditor): the globals of the languages, and the types, members and root objects of the object sets.
#pragma once

#include <QDialog>

#include "language/script_data.h"
#include "language/script_object_data.h"

class QComboBox;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTreeWidget;

namespace settings::ui {

// A dialog with two tabs over the shared language data. A combo box picks the data set, the Reload
// methods copy it into the lists, and the click handlers change the data and reload. The lists
// hold just names, which serve as keys for the next lookup.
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
    // Both lookups follow the combo boxes and may return null.
    language::TScriptData* Language() const;
    language::TScriptObjectData* ObjectSet() const;

    // The widgets belong to their Qt parents, so the dialog deletes none of them itself.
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
    // Call after anything that changes a current row.
    void UpdateButtons();
};

} // namespace settings::ui
