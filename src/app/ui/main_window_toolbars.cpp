// Toolbars and menus (TMainFormx): the toolbar list of the View menu, the toolbars' visibility
// flags, the editor's context menu, and the customised items and captions kept in the store.
#include "app/ui/main_window.h"
#include "app/ui/main_window_shared.h"

#include <algorithm>

#include <QAction>
#include <QDockWidget>
#include <QMenu>
#include <QToolBar>

#include "app/toolbar_store.h"
#include "app/ui/tool_windows.h"
#include "editor/ui/editor_widget.h"
#include "foundation/settings_store.h"
#include "foundation/ui/image_lists.h"
#include "platform/ansi_text.h"

namespace app {

namespace {

// The View menu's toolbar items and the toolbars they show (tags 1 to 10).
struct TToolbarItem {
    // Object name of the command. Action() looks it up by this name, and FillToolbarsMenu uses the
    // same name as the key in handlers_.
    const char* action;
    // Serves both to find the toolbar and as the key of its visibility flag in the settings, so a
    // renamed toolbar loses its stored flag.
    const char* toolbar;
    // Only the fallback of ApplyViewFlags for a toolbar with no stored flag; once SaveViewFlags
    // has run for the toolbar, the stored value decides.
    bool shownByDefault;
};
constexpr TToolbarItem kToolbarItems[] = {
    {"MMNU_V_B_Main", "TTB_MainBar", true},      {"MMNU_V_B_Freq", "TTB_Frequently", true},
    {"MMNU_V_B_Text", "TTB_Text", true},         {"MMNU_V_B_Tables", "TTB_Tables", true},
    {"MMNU_V_B_Gfx", "TTB_Gfx", true},           {"MMNU_V_B_Java", "TTB_Java", false},
    {"MMNU_V_B_Mini", "TTB_MiniBar_Dark", true}, {"MMNU_V_B_User1", "TTB_User1", false},
    {"MMNU_V_B_User2", "TTB_User2", false},      {"MMNU_V_B_User3", "TTB_User3", false},
};

constexpr const char* kViewSection = "View_Main";

// A toolbar item with an image of its own is a stand-in of its command (or submenu) that
// follows it: the command keeps its icon in the menus and on other toolbars.
constexpr const char* kStandInOf = "standInOf";

// Builds an action owned by the toolbar that mirrors a source action and passes clicks on to it.
// At least one of command and menu must be given: without a command the source is the menu's own
// action, which is dereferenced straight away.
QAction* StandInItem(QToolBar* bar, QAction* command, QMenu* menu, int imageIndex) {
    auto* item = new QAction(bar);
    item->setProperty(kStandInOf, command ? command->objectName() : QString());
    item->setProperty("imageIndex", imageIndex);
    // A null list for this toolbar falls back to the shared 24x24 list; the same index is used in
    // either.
    const foundation::TImageList* list = foundation::ShownImageList(bar);
    item->setIcon((list ? *list : foundation::LookImageLists().IMG_OtherForms_24x24).Icon(imageIndex));
    if (menu) item->setMenu(menu);
    QAction* source = command ? command : menu->menuAction();
    // The icon is missing from this copy because taking it over would replace the item's own
    // image, the one thing in which it differs from its source.
    const auto follow = [item, source] {
        item->setText(source->text());
        item->setToolTip(source->toolTip());
        item->setStatusTip(source->statusTip());
        item->setEnabled(source->isEnabled());
        item->setVisible(source->isVisible());
        item->setCheckable(source->isCheckable());
        item->setChecked(source->isChecked());
    };
    follow();
    // With the item as context the connection ends when the item is deleted, so rebuilding a
    // toolbar leaves no callbacks behind on a command that lives on.
    QObject::connect(source, &QAction::changed, item, follow);
    // A click on a checkable item has already flipped the item's own mark. If the command then
    // keeps its state, it emits no change, and only the second follow() puts the mark back. A
    // submenu needs no forwarding, as its menu opens by itself.
    if (command) QObject::connect(item, &QAction::triggered, command, [command, follow] {
        command->trigger();
        follow();
    });
    return item;
}

TStoredItem StoredItemOf(QAction* item) {
    TStoredItem stored;
    if (item->isSeparator()) {
        stored.type = TStoredItemType::Separator;
    } else if (item->property(kStandInOf).isValid()) {
        stored.imageIndex = item->property("imageIndex").toInt();
        stored.action = item->property(kStandInOf).toString().toStdString();
        if (QMenu* menu = item->menu()) {
            stored.type = TStoredItemType::Submenu;
            stored.linkedMenu = menu->objectName().toStdString();
            stored.alternativeCaption = platform::QStringToAnsi(item->text());
            stored.alternativeHint = platform::QStringToAnsi(item->statusTip());
        }
    } else if (QMenu* menu = item->menu()) {
        stored.type = TStoredItemType::Submenu;
        stored.linkedMenu = menu->objectName().toStdString();
        stored.alternativeCaption = platform::QStringToAnsi(item->text());
        stored.alternativeHint = platform::QStringToAnsi(item->statusTip());
    } else {
        // A plain command is stored by object name alone; its text and icon stay with the command.
        stored.action = item->objectName().toStdString();
    }
    return stored;
}

} // namespace

// Adds the commands in table order and ties each to its toolbar. A command that does not exist is
// skipped, while one without a toolbar is still listed but gets no handler.
void TMainFormx::FillToolbarsMenu(QMenu* menu) {
    for (const TToolbarItem& item : kToolbarItems) {
        QAction* action = Action(item.action);
        if (!action) continue;
        menu->addAction(action);
        QToolBar* bar = Toolbar(item.toolbar);
        if (!bar) continue;  // its commands are not built yet: the item stays disabled
        // Qt flips a checkable action before it emits triggered, so the handler reads the new
        // state and applies it to the toolbar.
        handlers_[item.action] = [action, bar] { bar->setVisible(action->isChecked()); };
        action->setText(bar->windowTitle());
        // Needed for changes that do not come from this menu. The sync uses setChecked, which
        // emits toggled but not triggered, so it does not count as a click on the command.
        connect(bar, &QToolBar::visibilityChanged, this, [this] { SyncToolbarMenuChecks(); });
    }
    SyncToolbarMenuChecks();
}

// Creates menus that are not attached to any menu bar here. As named children of the window they
// can be found with findChild, which is how SetToolbarItems and LoadCustomisations resolve a
// linked menu, so they have to exist before stored items are loaded.
void TMainFormx::CreateViewSubmenus() {
    struct TSubmenu {
        const char* name;
        const char* caption;
        std::vector<const char*> items;
    };
    const TSubmenu submenus[] = {
        {"ResourceBar_Options", "Okna zasobów",
         {"MMNU_Show_MyDocuments2", "MMNU_Show_DocInspector", "MMNU_Show_CSSInspector2", "MMNU_Show_MakroCodes2", "-",
          "MMNU_Show_2FTP", "MMNU_Show_SQL_2Tool", "MMNU_Show_Navigator2", "MMNU_Show_2Lang"}},
        {"PMNU_DefinitionEditors", "Edytory plików definicyjnych",
         {"MMNU_Opcje_TdfEditor", "MMNU_Opcje_PhpEd", "MMNU_Opcje_ScriptEd", "MMNU_Opcje_CssEd",
          "MainMenu_Opcje_SchemeEditor"}},
    };
    for (const TSubmenu& def : submenus) {
        auto* menu = new QMenu(Q(def.caption), this);
        menu->setObjectName(def.name);
        for (const char* item : def.items) {
            // A dash stands for a separator; names without a command are passed over.
            if (std::string_view(item) == "-")
                menu->addSeparator();
            else if (QAction* a = Action(item))
                menu->addAction(a);
        }
    }
}

void TMainFormx::SyncToolbarMenuChecks() {
    for (const TToolbarItem& item : kToolbarItems) {
        QAction* action = Action(item.action);
        QToolBar* bar = Toolbar(item.toolbar);
        // isHidden() is true only for a widget hidden explicitly or not yet shown on its own
        // account. isVisible() would also be false while the main window itself is hidden, and
        // would then clear the marks of toolbars that are due to appear.
        if (action && bar) action->setChecked(!bar->isHidden());
    }
}

// Restores what SaveViewFlags stored. Side panels have no flag of their own: one flag for the left
// and one for the right covers the tool windows with a page on that side.
void TMainFormx::ApplyViewFlags() {
    for (const TToolbarItem& item : kToolbarItems) {
        if (QToolBar* bar = Toolbar(item.toolbar))
            bar->setHidden(!foundation::ReadSettingBool(kViewSection, item.toolbar, item.shownByDefault));
    }
    const bool left = foundation::ReadSettingBool(kViewSection, "Panel_Left", true);
    const bool right = foundation::ReadSettingBool(kViewSection, "Panel_Right", true);
    for (const TToolWindowDef& def : ToolWindowDefs()) {
        QDockWidget* dock = ToolWindow(def.name);
        if (!dock) continue;
        // A page of 0 or more marks a window that belongs to a side. Of the others only the bottom
        // panel is handled, and it starts hidden unless its flag says otherwise; the rest keep
        // their state.
        if (def.page >= 0)
            dock->setHidden(!(def.side == TToolWindowSide::Left ? left : right));
        else if (std::string_view(def.name) == "TBT_DownPanels")
            dock->setHidden(!foundation::ReadSettingBool(kViewSection, "Panel_Down", false));
    }
    SyncToolbarMenuChecks();
}

void TMainFormx::SaveViewFlags() {
    // In full screen the visibility from before it was entered is what counts.
    const bool full = IsFullScreenView();
    for (const TToolbarItem& item : kToolbarItems) {
        QToolBar* bar = Toolbar(item.toolbar);
        if (!bar) continue;
        // EnterFullScreen lists the widgets that were shown before it hid them, so in full screen
        // being in that list means shown. A toolbar visible earlier is therefore saved as true
        // although it is hidden now.
        const bool shown = full ? std::find(hiddenByFullScreen_.begin(), hiddenByFullScreen_.end(), bar) !=
                                      hiddenByFullScreen_.end()
                                : !bar->isHidden();
        foundation::WriteSettingBool(kViewSection, item.toolbar, shown);
    }
    auto shownOutsideFullScreen = [&](QWidget* w) {
        return full ? std::find(hiddenByFullScreen_.begin(), hiddenByFullScreen_.end(), w) != hiddenByFullScreen_.end()
                    : !w->isHidden();
    };
    bool left = false, right = false;
    for (const TToolWindowDef& def : ToolWindowDefs()) {
        QDockWidget* dock = ToolWindow(def.name);
        // A side counts as shown as soon as one of its docked windows is. Floating windows are
        // left out, so a side whose only shown window floats is saved as false.
        if (!dock || def.page < 0 || dock->isFloating() || !shownOutsideFullScreen(dock)) continue;
        (def.side == TToolWindowSide::Left ? left : right) = true;
    }
    // Without tool windows the loop above leaves both sides false, and writing that would
    // overwrite the stored flags.
    if (!toolWindows_.empty()) {
        foundation::WriteSettingBool(kViewSection, "Panel_Left", left);
        foundation::WriteSettingBool(kViewSection, "Panel_Right", right);
    }
    if (QDockWidget* down = ToolWindow("TBT_DownPanels"))
        foundation::WriteSettingBool(kViewSection, "Panel_Down", shownOutsideFullScreen(down));
}

void TMainFormx::CreateEditorPopupMenu() {
    // SaveCustomisations dereferences this menu without a check, so it has to be created before
    // customisations are saved.
    PopupMenu_Edytor = new QMenu(Q("Menu podręczne edytora"), this);
    PopupMenu_Edytor->setObjectName("PopupMenu_Edytor");
    for (const char* name : {"MMNU_Undo", "MMNU_REDO", "-", "MMNU_Wytnij", "MMNU_Kopiuj", "MMNU_Wklej", "-",
                             "MMNU_SelectAll"}) {
        if (std::string_view(name) == "-")
            PopupMenu_Edytor->addSeparator();
        else if (QAction* a = Action(name))
            PopupMenu_Edytor->addAction(a);
    }
    if (SyntaxScripts_SubMenus) {
        PopupMenu_Edytor->addSeparator();
        PopupMenu_Edytor->addMenu(SyntaxScripts_SubMenus);
    }
    // The frame's editors take the menu as they are created (WireEditor).
    connect(PopupMenu_Edytor, &QMenu::aboutToShow, this, [this] { MainMenu_EdycjaPopup(); });
    // The main edit menu, if there is one, runs the same preparation just before it opens.
    if (auto* edit = findChild<QMenu*>("MainMenu_Edycja"))
        connect(edit, &QMenu::aboutToShow, this, [this] { MainMenu_EdycjaPopup(); });
}

// Replaces the whole content of a toolbar with the given items, in order. Items whose command or
// menu cannot be found are left out, and an unknown toolbar name changes nothing.
void TMainFormx::SetToolbarItems(const std::string& toolbar, const std::vector<TStoredItem>& items) {
    QToolBar* bar = Toolbar(toolbar);
    if (!bar) return;
    const QList<QAction*> old = bar->actions();
    bar->clear();
    for (QAction* a : old)
        if (a->property(kStandInOf).isValid()) a->deleteLater();
    const auto ownImage = [](QAction* command, int imageIndex) {
        if (imageIndex < 0) return false;
        bool numbered = false;
        const int commandImage = command ? command->property("imageIndex").toInt(&numbered) : -1;
        return !numbered || commandImage != imageIndex;
    };
    for (const TStoredItem& item : items) {
        switch (item.type) {
        case TStoredItemType::Separator:
            bar->addSeparator();
            break;
        case TStoredItemType::Item:
            if (QAction* a = Action(item.action))
                bar->addAction(ownImage(a, item.imageIndex) ? StandInItem(bar, a, nullptr, item.imageIndex) : a);
            break;
        case TStoredItemType::Submenu:
            if (auto* menu = findChild<QMenu*>(QString::fromStdString(item.linkedMenu))) {
                if (item.action.empty() && item.imageIndex >= 0)
                    bar->addAction(StandInItem(bar, nullptr, menu, item.imageIndex));
                else
                    bar->addAction(menu->menuAction());
            }
            break;
        }
    }
    // Marks the toolbar once, also when the items come from LoadCustomisations. Without the mark
    // SaveCustomisations would erase the loaded definition and not write it back.
    if (std::find(customisedBars_.begin(), customisedBars_.end(), toolbar) == customisedBars_.end())
        customisedBars_.push_back(toolbar);
}

std::vector<TStoredItem> TMainFormx::ToolbarItems(const std::string& toolbar) const {
    std::vector<TStoredItem> items;
    if (QToolBar* bar = Toolbar(toolbar))
        for (QAction* a : bar->actions()) items.push_back(StoredItemOf(a));
    return items;
}

std::vector<std::string> TMainFormx::ToolbarItemNames(const std::string& toolbar) const {
    std::vector<std::string> names;
    if (QToolBar* bar = Toolbar(toolbar)) {
        for (QAction* a : bar->actions()) {
            if (a->property(kStandInOf).isValid() && !a->menu())
                names.push_back(a->property(kStandInOf).toString().toStdString());
            else if (a->isSeparator())
                names.push_back("-");
            else if (a->menu())
                names.push_back((QStringLiteral(">") + a->menu()->objectName()).toStdString());
            else
                names.push_back(a->objectName().toStdString());
        }
    }
    return names;
}

void TMainFormx::LoadCustomisations() {
    for (const TToolbarCaption& c : DefaultToolbarCaptions()) {
        const auto caption = LoadToolbarCaption(c.name);
        QToolBar* bar = Toolbar(c.name);
        if (!caption || !bar) continue;
        bar->setWindowTitle(PathToQ(*caption));
        // FillToolbarsMenu copied the title when the menu was built, so a changed caption must be
        // copied to the menu item again.
        for (const TToolbarItem& item : kToolbarItems)
            if (std::string_view(item.toolbar) == c.name)
                if (QAction* a = Action(item.action)) a->setText(bar->windowTitle());
    }
    // With a reset pending the stored toolbars are not applied, and SaveCustomisations then erases
    // them without writing new ones.
    if (!CustomisationResets().toolbars) {
        for (const AnsiString& name : StoredDefinitionNames(kToolbarsDefinition)) {
            if (!Toolbar(name)) continue;
            if (const auto items = LoadStoredItems(kToolbarsDefinition, name)) SetToolbarItems(name, *items);
        }
    }
    if (!CustomisationResets().editorMenu) {
        for (const AnsiString& name : StoredDefinitionNames(kMenusDefinition)) {
            auto* menu = findChild<QMenu*>(QString::fromStdString(name));
            const auto items = LoadStoredItems(kMenusDefinition, name);
            if (!menu || !items) continue;
            menu->clear();
            for (const TStoredItem& item : *items) {
                if (item.type == TStoredItemType::Separator) {
                    menu->addSeparator();
                } else if (item.type == TStoredItemType::Item) {
                    if (QAction* a = Action(item.action)) menu->addAction(a);
                } else if (auto* linked = findChild<QMenu*>(QString::fromStdString(item.linkedMenu))) {
                    // A menu listed inside itself is skipped, since it would open as its own
                    // submenu.
                    if (linked != menu) menu->addMenu(linked);
                }
            }
            // SaveCustomisations writes the editor menu back only if it carries this mark.
            menu->setProperty("customised", true);
        }
    }
}

void TMainFormx::SaveCustomisations() {
    const TCustomisationResets resets = CustomisationResets();
    if (!resets.toolbars) {
        for (const TToolbarCaption& c : DefaultToolbarCaptions()) {
            QToolBar* bar = Toolbar(c.name);
            // Without a toolbar to ask, the default caption is stored.
            SaveToolbarCaption(c.name, bar ? platform::QStringToAnsi(bar->windowTitle()) : c.caption);
        }
    }
    for (const auto& [name, bar] : toolbars_) {
        // Erasing comes first and applies to each toolbar, so one that is not customised, or is
        // being reset, ends up with no stored definition.
        EraseStoredItems(kToolbarsDefinition, name);
        const bool customised =
            std::find(customisedBars_.begin(), customisedBars_.end(), name) != customisedBars_.end();
        if (!customised || resets.toolbars) continue;
        std::vector<TStoredItem> items;
        for (QAction* a : bar->actions()) items.push_back(StoredItemOf(a));
        SaveStoredItems(kToolbarsDefinition, name, items, true);
    }
    EraseStoredItems(kMenusDefinition, "PopupMenu_Edytor");
    if (!resets.editorMenu && PopupMenu_Edytor->property("customised").toBool()) {
        std::vector<TStoredItem> items;
        for (QAction* a : PopupMenu_Edytor->actions()) items.push_back(StoredItemOf(a));
        SaveStoredItems(kMenusDefinition, "PopupMenu_Edytor", items, false);
    }
}

// The toolbar list kept in step with the toolbars: checked items show their toolbars, and
// the check marks follow toolbars closed by other means.
void TMainFormx::InstallToolbarListHandlers() {
    handlers_["ACT_SetMenuTBVisible"] = [this] {
        for (const TToolbarItem& item : kToolbarItems) {
            QAction* action = Action(item.action);
            QToolBar* bar = Toolbar(item.toolbar);
            if (action && bar && action->isChecked()) bar->setVisible(true);
        }
    };
    handlers_["ACT_TBVisibleChangeTB"] = [this] { SyncToolbarMenuChecks(); };
}

} // namespace app
