// The customisation of the main window (TFRM_SettingsToolB): keyboard shortcuts with their
// clash questions and HTML export, the contents and names of the user toolbars, the
// contents of the editor's context menu; and the item dialog (TFRM_ToolBarAddItem).
// Toolbar and menu contents change on the live window at once; names and shortcuts when
// applied; the store keeps everything through SaveMainSettings.
#pragma once

#include <string>
#include <vector>

#include <QDialog>

#include "settings/customisation.h"

class QComboBox;
class QLabel;
class QPushButton;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QTabWidget;
class QTreeWidget;

namespace app {
class TMainFormx;
}

namespace settings::ui {

// An item of a toolbar or of the editor menu: 0 separator, 1 a command, 2 a submenu
// (with or without a command).
struct TItemRow {
    int kind = 1;
    std::string action;
    std::string submenu;
    // The index in the shared 24-pixel image list; -1 for a separator or none.
    int icon = -1;
};

// The image of a command without an icon of its own.
inline constexpr int kPlaceholderIcon = 127;

class TFRM_ToolBarAddItem : public QDialog {
public:
    TFRM_ToolBarAddItem(app::TMainFormx& window, QWidget* parent);
    // Edit mode: shows the row, "&Dodaj nowy" disabled, the accept button "&OK".
    void SetEditRow(const TItemRow& row);
    // Rows added with "&Dodaj nowy" go here (the opener's list).
    std::function<void(const TItemRow&)> AddNext;
    TItemRow Result() const { return result_; }
    bool TakeDescription();

    QRadioButton* RAD_TBItemTypeItem = nullptr;
    QRadioButton* RAD_TBItemTypeSubMenuWithAction = nullptr;
    QRadioButton* RAD_TBItemTypeSubMenu = nullptr;
    QRadioButton* RAD_TBItemTypeSeparator = nullptr;
    QTreeWidget* LST_ToolbarAvActions = nullptr;
    QTreeWidget* LST_ToolbarSubMenus = nullptr;
    // The icon picker: the shared images, the button that assigns the chosen one, and the
    // preview of the icon the item will get.
    QLabel* LBL_IconInfo = nullptr;
    QComboBox* IMG_Icons = nullptr;
    QPushButton* BTN_AddTBIcon = nullptr;
    QLabel* IMG_ItemMenuImage = nullptr;
    // The icon picked here; -1 for none.
    int PickedIcon = -1;
    void BTN_AddTBIconClick();

private:
    void RAD_TBItemTypeItemClick();
    void LST_ToolbarAvActionsSelectItem();
    void ShowPreview(int icon);
    app::TMainFormx& window_;
    TItemRow result_;
};

class TFRM_SettingsToolB : public QDialog {
public:
    TFRM_SettingsToolB(app::TMainFormx& window, QWidget* parent = nullptr);

    QTabWidget* PGC_Sett = nullptr;
    QTreeWidget* LST_Shortcuts = nullptr;
    QLineEdit* EDT_HotKey = nullptr;
    QLineEdit* EDT_HotKeyAdd = nullptr;
    QTreeWidget* LST_Toolbars = nullptr;
    QListWidget* LST_ToolbarContents = nullptr;
    QListWidget* LST_ContextMenuContents = nullptr;
    QTreeWidget* LST_DateTimeTemplates = nullptr;

    bool Przycisk_OKClick();
    void BTN_HotKeyAssignClick();
    void BTN_HotKeyAddAssignClick();
    void BTN_HotKeyDelClick();
    void BTN_HotKeyAddDelClick();
    void BTN_ExportShortcuts_HTMLClick();
    void PMNU_SetDefShortCutsClick();
    void PMNU_SetDefToolBClick();
    void PMNU_SetDefECMClick();
    void BTN_RenameToolbarClick();
    // The date and time templates (saved at every change).
    void BTN_Dod_DodajClick();
    void BTN_Dod_EditClick();
    void BTN_Dod_UsunClick();
    void MoveDate(int step);
    void BTN_Dod_ClearClick();
    void BTN_Dod_RestoreClick();
    // Item editing on the toolbar page (toolbar true) or the editor menu page.
    void AddItem(bool toolbar);
    void EditItem(bool toolbar);
    void DeleteItem(bool toolbar);
    void MoveItem(bool toolbar, int step);
    const std::vector<TShortcutRow>& ShortcutRows() const { return shortcuts_; }
    // Selects the command's row in the shortcut list.
    bool SelectShortcutRow(const std::string& action);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void PGC_SettChange();
    void FillShortcutList();
    void ShowShortcutCells();
    void LST_ShortcutsSelectItem();
    int SelectedShortcut() const;
    void FillToolbarList();
    void LST_ToolbarsSelectItem();
    void FillEditorMenuList();
    void FillDateTemplateList(int select = -1);
    void FillItemList(QListWidget* list, const std::vector<TItemRow>& rows);
    std::vector<TItemRow> ItemRows(QListWidget* list) const;
    void ShowItemDetails(bool toolbar);
    void ApplyItems(bool toolbar);
    std::string SelectedToolbar() const;

    app::TMainFormx& window_;
    std::vector<TShortcutRow> shortcuts_;
    std::vector<AnsiString> pendingNames_;
    std::vector<QLabel*> toolbarLabels_, menuLabels_;
};

// The command of the main window; `page` 3 opens the date and time templates.
void ShowCustomisation(app::TMainFormx& window, int page = 1);

} // namespace settings::ui
