// The toolbars and editor menu pages of TFRM_SettingsToolB and their item dialog (TFRM_ToolBarAddItem).
#include "settings/ui/customisation_dialog.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/document_guards.h"
#include "app/single_instance.h"
#include "app/interface_language.h"
#include "app/toolbar_store.h"
#include "app/ui/input_boxes.h"
#include "foundation/settings_store.h"
#include "foundation/theme_colors.h"
#include "foundation/ui/image_lists.h"
#include "foundation/ui/help_topics.h"
#include "platform/ansi_text.h"
#include "platform/ui/modal_runner.h"
#include "settings/ui/customisation_dialog_shared.h"

namespace settings::ui {

namespace {

constexpr const char* kSeparatorHint = "Służy do graficznego rozdzielania elementów między sobą";

// Finds a menu anywhere below the window by its object name, the form in which rows store
// submenus. Gives null for an empty or unknown name, so callers must check.
QMenu* Submenu(app::TMainFormx& window, const std::string& name) {
    return name.empty() ? nullptr : window.findChild<QMenu*>(QString::fromStdString(name));
}

// The title without its shortcut marks, so "&Plik" becomes "Plik". A null menu gives an empty
// text, which lets ShowItemDetails pass on a failed lookup unchecked.
QString SubmenuCaption(QMenu* menu) {
    QString text = menu ? menu->title() : QString();
    text.remove(QLatin1Char('&'));
    return text;
}

// The list is chosen at each call by the current look. Rows keep a bare index with no note of the
// look, so an index must mean the same image in both lists.
const foundation::TImageList& SharedImages() {
    foundation::TLookImageLists& lists = foundation::LookImageLists();
    return foundation::isDarkMode ? lists.IMG_OtherForms_Dark_24x24 : lists.IMG_OtherForms_24x24;
}

// The command's index in the shared images; the placeholder when it has none.
int CommandIcon(QAction* action) {
    // A missing or non-numeric property leaves numbered false. So 12 gives 12, while no property,
    // -1 or a null action gives kPlaceholderIcon.
    bool numbered = false;
    const int index = action ? action->property("imageIndex").toInt(&numbered) : -1;
    return numbered && index >= 0 ? index : kPlaceholderIcon;
}

} // namespace

// ---- TFRM_ToolBarAddItem

TFRM_ToolBarAddItem::TFRM_ToolBarAddItem(app::TMainFormx& window, QWidget* parent) : QDialog(parent), window_(window) {
    setObjectName("FRM_ToolBarAddItem");
    setWindowTitle(Q("Element paska narzędzi"));
    auto* layout = new QVBoxLayout(this);
    RAD_TBItemTypeItem = new QRadioButton(Q("Przycisk powiązany z akcją"), this);
    RAD_TBItemTypeItem->setObjectName("RAD_TBItemTypeItem");
    RAD_TBItemTypeSubMenuWithAction = new QRadioButton(Q("Przycisk powiązany z akcją i podmenu"), this);
    RAD_TBItemTypeSubMenuWithAction->setObjectName("RAD_TBItemTypeSubMenuWithAction");
    RAD_TBItemTypeSubMenu = new QRadioButton(Q("Przycisk powiązany tylko z podmenu"), this);
    RAD_TBItemTypeSubMenu->setObjectName("RAD_TBItemTypeSubMenu");
    RAD_TBItemTypeSeparator = new QRadioButton(Q("Separator elementów"), this);
    RAD_TBItemTypeSeparator->setObjectName("RAD_TBItemTypeSeparator");
    // Checked before the signals are connected, because the handler uses the lists, the picker and
    // the preview label, which are still null at this point.
    RAD_TBItemTypeItem->setChecked(true);
    for (QRadioButton* r : {RAD_TBItemTypeItem, RAD_TBItemTypeSubMenuWithAction, RAD_TBItemTypeSubMenu, RAD_TBItemTypeSeparator}) {
        layout->addWidget(r);
        // A change of type fires this twice, for the button going off and the one going on. That
        // does no harm, as the handler works from the checked states alone.
        connect(r, &QRadioButton::toggled, this, [this] { RAD_TBItemTypeItemClick(); });
    }
    auto* lists = new QHBoxLayout;
    auto* actionsBox = new QVBoxLayout;
    actionsBox->addWidget(new QLabel(Q("Przypisana akcja"), this));
    LST_ToolbarAvActions = new QTreeWidget(this);
    LST_ToolbarAvActions->setObjectName("LST_ToolbarAvActions");
    LST_ToolbarAvActions->setHeaderLabels({Q("Dostępne polecenia")});
    LST_ToolbarAvActions->setRootIsDecorated(false);
    for (const app::TActionDef& def : app::MainActionList()) {
        if (std::string_view(def.category) == "Other_Actions") continue;
        QAction* a = window.Action(def.name);
        // A command that the window has no action for could not be shown or run, so it is not
        // offered.
        if (!a) continue;
        auto* item = new TCaselessItem(LST_ToolbarAvActions, {CommandCaption(window, def.name)});
        item->setIcon(0, a->icon().isNull() ? SharedImages().Icon(kPlaceholderIcon) : a->icon());
        item->setData(0, kRole, QString::fromLatin1(def.name));
        // The role after the name holds the image index. The preview and TakeDescription read it
        // from there instead of looking the command up again.
        item->setData(0, kRole + 1, CommandIcon(a));
        item->setToolTip(0, item->text(0) + "\n" + a->statusTip());
    }
    LST_ToolbarAvActions->sortItems(0, Qt::AscendingOrder);
    actionsBox->addWidget(LST_ToolbarAvActions);
    lists->addLayout(actionsBox, 2);
    auto* menusBox = new QVBoxLayout;
    menusBox->addWidget(new QLabel(Q("Przypisane podmenu"), this));
    LST_ToolbarSubMenus = new QTreeWidget(this);
    LST_ToolbarSubMenus->setObjectName("LST_ToolbarSubMenus");
    LST_ToolbarSubMenus->setHeaderLabels({Q("Dostępne podmenu")});
    LST_ToolbarSubMenus->setRootIsDecorated(false);
    for (QMenu* menu : window.findChildren<QMenu*>()) {
        // Rows refer to a submenu by object name and show its caption, so menus lacking either are
        // left out. The editor's own menu is left out too, since it must not become its own
        // submenu.
        if (menu->objectName().isEmpty() || SubmenuCaption(menu).isEmpty() || menu == window.EditorPopupMenu()) continue;
        auto* item = new TCaselessItem(LST_ToolbarSubMenus, {SubmenuCaption(menu)});
        item->setData(0, kRole, menu->objectName());
    }
    LST_ToolbarSubMenus->sortItems(0, Qt::AscendingOrder);
    menusBox->addWidget(LST_ToolbarSubMenus);
    lists->addLayout(menusBox, 1);
    // The icon picker column.
    auto* iconsBox = new QVBoxLayout;
    iconsBox->addWidget(new QLabel(Q("Przypisana ikonka:"), this));
    IMG_ItemMenuImage = new QLabel(this);
    IMG_ItemMenuImage->setObjectName("IMG_ItemMenuImage");
    IMG_ItemMenuImage->setFixedSize(32, 32);
    IMG_ItemMenuImage->setAlignment(Qt::AlignCenter);
    IMG_ItemMenuImage->setFrameShape(QFrame::StyledPanel);
    iconsBox->addWidget(IMG_ItemMenuImage);
    LBL_IconInfo = new QLabel(Q("Zmień ikonę na:"), this);
    LBL_IconInfo->setObjectName("LBL_IconInfo");
    iconsBox->addWidget(LBL_IconInfo);
    auto* pickRow = new QHBoxLayout;
    IMG_Icons = new QComboBox(this);
    IMG_Icons->setObjectName("IMG_Icons");
    IMG_Icons->setIconSize(QSize(24, 24));
    IMG_Icons->setMaxVisibleItems(12);
    const foundation::TImageList& images = SharedImages();
    // Images are added in order from 0, so a position in the box is also the image index.
    // BTN_AddTBIconClick and SetEditRow depend on that; sorting or filtering the box would break
    // it.
    for (int i = 0; i < images.Count(); ++i) IMG_Icons->addItem(images.Icon(i), app::TrText("Vorlan", "Ikona %1").arg(i));
    pickRow->addWidget(IMG_Icons, 1);
    BTN_AddTBIcon = new QPushButton(QStringLiteral("<"), this);
    BTN_AddTBIcon->setObjectName("BTN_AddTBIcon");
    BTN_AddTBIcon->setToolTip(Q("Przypisz wybraną ikonę"));
    // Keeps Enter from pressing this button, leaving it to Przycisk_OK, the default button.
    BTN_AddTBIcon->setAutoDefault(false);
    BTN_AddTBIcon->setFixedWidth(32);
    connect(BTN_AddTBIcon, &QPushButton::clicked, this, [this] { BTN_AddTBIconClick(); });
    pickRow->addWidget(BTN_AddTBIcon);
    iconsBox->addLayout(pickRow);
    iconsBox->addStretch();
    lists->addLayout(iconsBox, 1);
    layout->addLayout(lists, 1);
    connect(LST_ToolbarAvActions, &QTreeWidget::itemSelectionChanged, this, [this] { LST_ToolbarAvActionsSelectItem(); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    QPushButton* next = Button(this, buttons, "BTN_AddNext", "&Dodaj nowy");
    connect(next, &QPushButton::clicked, this, [this] {
        // The dialog stays open, so several items can be added in one go. AddNext is tested
        // because it is empty until the opener sets it.
        if (TakeDescription() && AddNext) AddNext(result_);
    });
    QPushButton* ok = Button(this, buttons, "Przycisk_OK", "&Dodaj i zamknij");
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] {
        // A refused description leaves the dialog open with the user's choices intact.
        if (TakeDescription()) accept();
    });
    connect(Button(this, buttons, "Przycisk_Anuluj", "&Zamknij"), &QPushButton::clicked, this, &QDialog::reject);
    connect(Button(this, buttons, "Przycisk_Pomoc", "&Pomoc"), &QPushButton::clicked, this, [] { foundation::OpenHelpTopic(1000); });
    layout->addLayout(buttons);
    // Brings the lists and the picker in line with the type checked above, which was set before
    // the handler was connected.
    RAD_TBItemTypeItemClick();
    resize(760, 520);
}

// Enables the lists the chosen type needs: commands for the first two types, submenus for the
// second and third, neither for a separator. It also drops the icon, so code that sets both must
// set the type first.
void TFRM_ToolBarAddItem::RAD_TBItemTypeItemClick() {
    LST_ToolbarAvActions->setEnabled(RAD_TBItemTypeItem->isChecked() || RAD_TBItemTypeSubMenuWithAction->isChecked());
    LST_ToolbarSubMenus->setEnabled(RAD_TBItemTypeSubMenu->isChecked() || RAD_TBItemTypeSubMenuWithAction->isChecked());
    const bool icons = !RAD_TBItemTypeSeparator->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{LBL_IconInfo, IMG_Icons, BTN_AddTBIcon}) w->setVisible(icons);
    ShowPreview(-1);
    PickedIcon = -1;
}

// A negative index empties the preview. The number is kept as a property as well, because the
// pixmap does not tell which image it came from.
void TFRM_ToolBarAddItem::ShowPreview(int icon) {
    IMG_ItemMenuImage->setPixmap(icon < 0 ? QPixmap() : SharedImages().Icon(icon).pixmap(24, 24));
    IMG_ItemMenuImage->setProperty("icon", icon);
}

void TFRM_ToolBarAddItem::LST_ToolbarAvActionsSelectItem() {
    QTreeWidgetItem* item = LST_ToolbarAvActions->currentItem();
    // A row can stay current after it has been deselected, so both are tested. TakeDescription
    // makes the same check.
    if (!item || !item->isSelected()) {
        ShowPreview(-1);
        PickedIcon = -1;
        return;
    }
    const int icon = item->data(0, kRole + 1).toInt();
    ShowPreview(icon);
    // A command with its own image leaves PickedIcon at -1: image 12 is previewed, and
    // TakeDescription takes 12 from the row. Choosing a command also discards an icon picked
    // earlier, so the icon has to be picked after the command.
    PickedIcon = icon == kPlaceholderIcon ? kPlaceholderIcon : -1;
}

void TFRM_ToolBarAddItem::BTN_AddTBIconClick() {
    const int index = IMG_Icons->currentIndex();
    // The box gives -1 when nothing is chosen in it; an earlier pick then stays.
    if (index < 0) return;
    ShowPreview(index);
    PickedIcon = index;
}

void TFRM_ToolBarAddItem::SetEditRow(const TItemRow& row) {
    // Both buttons are looked up by the names passed to Button in the constructor. The results are
    // used without a null test, so the names must change together.
    findChild<QPushButton*>("BTN_AddNext")->setEnabled(false);
    findChild<QPushButton*>("Przycisk_OK")->setText(Q("&OK"));
    // The type is set before the selections below, because switching it clears the preview and the
    // picked icon.
    if (row.kind == 0) RAD_TBItemTypeSeparator->setChecked(true);
    else if (row.kind == 1) RAD_TBItemTypeItem->setChecked(true);
    else if (!row.action.empty()) RAD_TBItemTypeSubMenuWithAction->setChecked(true);
    else {
        RAD_TBItemTypeSubMenu->setChecked(true);
        // A button with a submenu alone has no command to supply its image, so the stored index is
        // picked again as if by hand. An index of -1 selects nothing, and the click then leaves
        // the icon unset.
        IMG_Icons->setCurrentIndex(row.icon);
        BTN_AddTBIconClick();
    }
    // Selects the first row holding the name. A name that is not listed, such as a command from
    // the skipped category, leaves the selection as it was.
    const auto select = [](QTreeWidget* list, const std::string& name) {
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            if (list->topLevelItem(i)->data(0, kRole).toString().toStdString() == name) {
                list->setCurrentItem(list->topLevelItem(i));
                list->scrollToItem(list->topLevelItem(i));
                return;
            }
    };
    if (!row.action.empty()) select(LST_ToolbarAvActions, row.action);
    if (!row.submenu.empty()) select(LST_ToolbarSubMenus, row.submenu);
}

// Checks the choices and turns them into result_, warning about the first thing that is missing.
// Both ways of adding go through here, so Result is meaningful only after it has returned true.
bool TFRM_ToolBarAddItem::TakeDescription() {
    if (!app::ConfirmSingleInstance([] { return app::OtherCopyRunning(); })) return false;
    foundation::TBoxOwnerScope owner(this);
    const auto selected = [](QTreeWidget* list) {
        QTreeWidgetItem* item = list->currentItem();
        return item && item->isSelected() ? item->data(0, kRole).toString().toStdString() : std::string();
    };
    const auto warn = [](const char* text) { foundation::ShowMessageDlg(foundation::kMsgWarning, "Uwaga!", text); };
    // Built aside and copied to result_ at the end, so a refused attempt does not disturb the last
    // good result.
    TItemRow row;
    // The selected command's icon unless one was picked.
    const auto iconOf = [this] {
        if (PickedIcon >= 0) return PickedIcon;
        QTreeWidgetItem* item = LST_ToolbarAvActions->currentItem();
        return item ? item->data(0, kRole + 1).toInt() : kPlaceholderIcon;
    };
    if (RAD_TBItemTypeSeparator->isChecked()) {
        row.kind = 0;
    } else {
        // The two flags cover the three button types: a plain command has only the action, a plain
        // submenu only the menu, and the combined type has both.
        const bool withAction = !RAD_TBItemTypeSubMenu->isChecked();
        const bool withMenu = !RAD_TBItemTypeItem->isChecked();
        if (withAction) {
            row.action = selected(LST_ToolbarAvActions);
            if (row.action.empty()) {
                warn("Nie wybrano akcji, która ma być przypisana do przycisku!");
                return false;
            }
        }
        if (withMenu) {
            row.submenu = selected(LST_ToolbarSubMenus);
            if (row.submenu.empty()) {
                warn("Nie wybrano podmenu, które ma być przypisane do przycisku!");
                return false;
            }
        }
        // With no command there is no image to fall back on, so one must be picked. The types with
        // a command never stop here.
        if (!withAction && PickedIcon < 0) {
            warn("Nie wybrano ikony, która ma być przypisana do przycisku!");
            return false;
        }
        // Both submenu types become kind 2; an empty action is what tells them apart later, in
        // SetEditRow and ShowItemDetails.
        row.kind = withMenu ? 2 : 1;
        row.icon = withAction ? iconOf() : PickedIcon;
    }
    result_ = row;
    return true;
}

// ---- toolbars and the editor menu

void TFRM_SettingsToolB::FillToolbarList() {
    LST_Toolbars->clear();
    // Names typed but not yet applied are dropped whenever the list is refilled.
    pendingNames_.clear();
    for (const app::TToolbarCaption& c : app::DefaultToolbarCaptions()) {
        QToolBar* bar = window_.Toolbar(c.name);
        // The first column has the live title, or the default caption if the window lacks the
        // toolbar. The second stays empty until BTN_RenameToolbarClick puts a new name there.
        auto* item = new QTreeWidgetItem(LST_Toolbars, {bar ? bar->windowTitle() : AnsiQ(c.caption), QString()});
        item->setData(0, kRole, QString::fromLatin1(c.name));
        // One empty slot per row, in row order. BTN_RenameToolbarClick indexes this vector by row
        // number, so the list must not be sorted or filtered on its own.
        pendingNames_.emplace_back();
    }
    LST_ToolbarsSelectItem();
}

std::string TFRM_SettingsToolB::SelectedToolbar() const {
    QTreeWidgetItem* item = LST_Toolbars->currentItem();
    return item ? item->data(0, kRole).toString().toStdString() : std::string();
}

namespace {

// Describes live menu entries as rows. The menu test comes before the command case because a
// submenu entry is an action too. Icons stay at -1, which makes FillItemList use the image of the
// command or menu itself.
std::vector<TItemRow> RowsOf(const QList<QAction*>& actions) {
    std::vector<TItemRow> rows;
    for (QAction* a : actions) {
        TItemRow row;
        if (a->isSeparator()) row.kind = 0;
        else if (QMenu* menu = a->menu()) {
            row.kind = 2;
            row.submenu = menu->objectName().toStdString();
        } else {
            row.kind = 1;
            row.action = a->objectName().toStdString();
        }
        rows.push_back(row);
    }
    return rows;
}

} // namespace

// Shows the stored items of the chosen toolbar. Without a live toolbar the list is emptied and it
// and its buttons are disabled, so editing cannot start with nowhere to apply the result.
void TFRM_SettingsToolB::LST_ToolbarsSelectItem() {
    const std::string name = SelectedToolbar();
    QToolBar* bar = name.empty() ? nullptr : window_.Toolbar(name);
    std::vector<TItemRow> rows;
    if (bar)
        for (const app::TStoredItem& stored : window_.ToolbarItems(name)) {
            // The stored type is used directly as the row's kind and ApplyItems casts it back, so
            // the enum values must stay 0 separator, 1 command, 2 submenu.
            TItemRow row{static_cast<int>(stored.type), stored.action, stored.linkedMenu, stored.imageIndex};
            // An item stored without an image takes its command's: -1 becomes 12 if the command
            // has image 12. Submenus without a command keep -1.
            if (row.kind != 0 && row.icon < 0 && !row.action.empty()) row.icon = CommandIcon(window_.Action(row.action));
            rows.push_back(row);
        }
    FillItemList(LST_ToolbarContents, rows);
    for (const char* b : {"BTN_AddTBItem", "BTN_DelTBItem", "BTN_EditTBItem", "BTN_TBItemMoveUp", "BTN_TBItemMoveDown"})
        findChild<QPushButton*>(b)->setEnabled(bar != nullptr);
    LST_ToolbarContents->setEnabled(bar != nullptr);
    ShowItemDetails(true);
}

void TFRM_SettingsToolB::FillEditorMenuList() {
    QMenu* menu = window_.EditorPopupMenu();
    FillItemList(LST_ContextMenuContents, menu ? RowsOf(menu->actions()) : std::vector<TItemRow>{});
}

// Rebuilds the whole list and loses the current row, so callers that need a selection set it again
// afterwards. A row whose command and submenu are both unknown shows no caption but keeps its
// data.
void TFRM_SettingsToolB::FillItemList(QListWidget* list, const std::vector<TItemRow>& rows) {
    list->clear();
    for (const TItemRow& row : rows) {
        auto* item = new QListWidgetItem(list);
        QString hint;
        if (row.kind == 0) {
            item->setText(Q("Separator"));
            hint = Q(kSeparatorHint);
        } else if (QAction* a = row.action.empty() ? nullptr : window_.Action(row.action)) {
            item->setText(CommandCaption(window_, row.action));
            // The shared image is used only when it differs from the command's own. For a command
            // with image 12, a row with 12 shows the action's icon and a row with 30 shows shared
            // image 30.
            item->setIcon(row.icon >= 0 && row.icon != CommandIcon(a) ? SharedImages().Icon(row.icon) : a->icon());
            hint = a->statusTip();
        } else if (QMenu* menu = Submenu(window_, row.submenu)) {
            item->setText(SubmenuCaption(menu));
            item->setIcon(row.icon >= 0 ? SharedImages().Icon(row.icon) : menu->icon());
            hint = menu->toolTip();
        }
        item->setToolTip(item->text() + "\n" + hint);
        // The row itself, as texts in the order kind, action, submenu, icon. ItemRows reads them
        // back by position, so both must change together.
        item->setData(kRole, QStringList{QString::number(row.kind), QString::fromStdString(row.action),
                                         QString::fromStdString(row.submenu), QString::number(row.icon)});
    }
}

// Reads the rows from the item data, not from the captions, so the list widget holds the working
// copy of the contents. An unreadable kind counts as a command and an unreadable icon as -1.
std::vector<TItemRow> TFRM_SettingsToolB::ItemRows(QListWidget* list) const {
    std::vector<TItemRow> rows;
    for (int i = 0; i < list->count(); ++i) {
        const QStringList data = list->item(i)->data(kRole).toStringList();
        bool number = false;
        int kind = data.value(0).toInt(&number);
        bool numbered = false;
        const int icon = data.value(3).toInt(&numbered);
        rows.push_back({number ? kind : 1, data.value(1).toStdString(), data.value(2).toStdString(), numbered ? icon : -1});
    }
    return rows;
}

void TFRM_SettingsToolB::ShowItemDetails(bool toolbar) {
    QListWidget* list = toolbar ? LST_ToolbarContents : LST_ContextMenuContents;
    std::vector<QLabel*>& labels = toolbar ? toolbarLabels_ : menuLabels_;
    // All labels are reset first, so nothing of the previous row remains when there is no current
    // row or it lacks a command or submenu.
    for (QLabel* l : labels) l->setText(Q(kNotApplicable));
    const int index = list->currentRow();
    if (index < 0) return;
    const TItemRow row = ItemRows(list)[static_cast<size_t>(index)];
    // Needs at least four labels, in the order caption, type, command, submenu.
    labels[0]->setText(list->item(index)->text());
    labels[1]->setText(row.kind == 0   ? Q("Separator")
                       : row.kind == 1 ? Q("Przycisk z akcją")
                       : !row.action.empty() ? Q("Przycisk z akcją i podmenu")
                                             : Q("Przycisk z podmenu"));
    labels[2]->setEnabled(!row.action.empty());
    if (!row.action.empty()) labels[2]->setText(CommandCaption(window_, row.action));
    labels[3]->setEnabled(!row.submenu.empty());
    if (!row.submenu.empty()) labels[3]->setText(SubmenuCaption(Submenu(window_, row.submenu)));
}

// Carries the list over to the live window as a whole; add, edit, delete and move all end here. A
// toolbar is handed over as stored items, while the editor menu is emptied and built again.
void TFRM_SettingsToolB::ApplyItems(bool toolbar) {
    const std::vector<TItemRow> rows = ItemRows(toolbar ? LST_ToolbarContents : LST_ContextMenuContents);
    if (toolbar) {
        const std::string name = SelectedToolbar();
        if (name.empty() || !window_.Toolbar(name)) return;
        std::vector<app::TStoredItem> items;
        for (const TItemRow& row : rows) {
            app::TStoredItem item;
            item.type = static_cast<app::TStoredItemType>(row.kind);
            item.action = row.action;
            item.linkedMenu = row.submenu;
            // Separators are stored without an image, whatever the row holds.
            item.imageIndex = row.kind == 0 ? -1 : row.icon;
            items.push_back(item);
        }
        window_.SetToolbarItems(name, items);
        return;
    }
    QMenu* menu = window_.EditorPopupMenu();
    if (!menu) return;
    // The rows hold names rather than pointers and were read beforehand, so emptying the menu does
    // not affect them.
    menu->clear();
    for (const TItemRow& row : rows) {
        if (row.kind == 0) menu->addSeparator();
        else if (row.kind == 1) {
            // A command the window does not know is passed over, and the rest of the menu is still
            // built.
            if (QAction* a = window_.Action(row.action)) menu->addAction(a);
        } else if (QMenu* linked = Submenu(window_, row.submenu); linked && linked != menu) {
            menu->addMenu(linked);
        }
    }
    // Marks the contents as the user's; PMNU_SetDefECMClick takes the mark back.
    menu->setProperty("customised", true);
}

void TFRM_SettingsToolB::AddItem(bool toolbar) {
    QListWidget* list = toolbar ? LST_ToolbarContents : LST_ContextMenuContents;
    if (toolbar && SelectedToolbar().empty()) return;
    TFRM_ToolBarAddItem dialog(window_, this);
    // Serves both ways of adding: the dialog calls it for each "&Dodaj nowy" while open, and it
    // runs once more below for the accepted item. The new row becomes current each time.
    const auto append = [this, list](const TItemRow& row) {
        std::vector<TItemRow> rows = ItemRows(list);
        rows.push_back(row);
        FillItemList(list, rows);
        list->setCurrentRow(list->count() - 1);
        list->scrollToItem(list->currentItem());
    };
    dialog.AddNext = append;
    const int result = platform::RunModal(dialog);
    if (result == QDialog::Accepted) append(dialog.Result());
    // Runs even when the dialog was closed without accepting, because rows from "&Dodaj nowy" are
    // already in the list by then.
    ApplyItems(toolbar);
}

void TFRM_SettingsToolB::EditItem(bool toolbar) {
    QListWidget* list = toolbar ? LST_ToolbarContents : LST_ContextMenuContents;
    const int index = list->currentRow();
    if (index < 0) return;
    TFRM_ToolBarAddItem dialog(window_, this);
    std::vector<TItemRow> rows = ItemRows(list);
    dialog.SetEditRow(rows[static_cast<size_t>(index)]);
    if (platform::RunModal(dialog) == QDialog::Accepted) {
        // The index taken before the dialog still fits, as the dialog is modal and the edit mode
        // adds no rows.
        rows[static_cast<size_t>(index)] = dialog.Result();
        FillItemList(list, rows);
        list->setCurrentRow(index);
    }
    ApplyItems(toolbar);
}

void TFRM_SettingsToolB::DeleteItem(bool toolbar) {
    QListWidget* list = toolbar ? LST_ToolbarContents : LST_ContextMenuContents;
    const int index = list->currentRow();
    if (index < 0) return;
    // takeItem hands the item over to the caller, so it has to be deleted here.
    delete list->takeItem(index);
    ApplyItems(toolbar);
}

void TFRM_SettingsToolB::MoveItem(bool toolbar, int step) {
    QListWidget* list = toolbar ? LST_ToolbarContents : LST_ContextMenuContents;
    const int index = list->currentRow();
    const int target = index + step;
    // Stops moves past either end: in a list of 4, row 3 with step 1 gives target 4 and nothing
    // happens.
    if (index < 0 || target < 0 || target >= list->count()) return;
    std::vector<TItemRow> rows = ItemRows(list);
    std::swap(rows[static_cast<size_t>(index)], rows[static_cast<size_t>(target)]);
    FillItemList(list, rows);
    // The selection follows the moved item, so repeated moves carry the same one along.
    list->setCurrentRow(target);
    list->scrollToItem(list->currentItem());
    ApplyItems(toolbar);
}

void TFRM_SettingsToolB::BTN_RenameToolbarClick() {
    QTreeWidgetItem* item = LST_Toolbars->currentItem();
    if (!item) return;
    AnsiString name = QAnsi(item->text(0));
    if (!app::AskText(platform::Utf8ToAnsi("Zmiana nazwy paska"), platform::Utf8ToAnsi("Podaj nową nazwę dla paska"), name, this))
        return;
    std::vector<AnsiString> captions;
    // Taken in row order to line up with pendingNames_, so the check can weigh the new name
    // against both present and waiting names.
    for (int i = 0; i < LST_Toolbars->topLevelItemCount(); ++i) captions.push_back(QAnsi(LST_Toolbars->topLevelItem(i)->text(0)));
    if (const auto problem = ToolbarRenameProblem(captions, pendingNames_, name)) {
        foundation::TBoxOwnerScope owner(this);
        foundation::ShowMessageDlg(foundation::kMsgWarning, "Uwaga!", *problem);
        return;
    }
    const int row = LST_Toolbars->indexOfTopLevelItem(item);
    // The name only waits here and in the second column; the live toolbar keeps its title for now.
    pendingNames_[static_cast<size_t>(row)] = name;
    item->setText(1, AnsiQ(name));
}

void TFRM_SettingsToolB::PMNU_SetDefToolBClick() {
    PGC_Sett->setCurrentIndex(1);
    if (!Ask(this, "Czy na pewno chcesz przywrócić domyślne ustawienia układu i zawartości pasków narzędzi?")) return;
    // The live toolbars are not touched. The reset consists of the erased section and the flag,
    // and takes effect at the restart asked for below.
    foundation::EraseSettingSection(app::kToolbarsNames);
    app::CustomisationResets().toolbars = true;
    foundation::TBoxOwnerScope owner(this);
    foundation::ShowMessageDlg(foundation::kMsgWarning, "Uwaga!",
                               "Musisz ponownie uruchomić program, aby ustawienia pasków zostały przywrócone!");
}

void TFRM_SettingsToolB::PMNU_SetDefECMClick() {
    PGC_Sett->setCurrentIndex(2);
    if (!Ask(this, "Czy na pewno chcesz przywrócić domyślną zawartość menu kontekstowego edytora?")) return;
    // Withdraws the mark set by ApplyItems. The entries stay on the live menu until the restart.
    if (QMenu* menu = window_.EditorPopupMenu()) menu->setProperty("customised", false);
    app::CustomisationResets().editorMenu = true;
    foundation::TBoxOwnerScope owner(this);
    foundation::ShowMessageDlg(foundation::kMsgWarning, "Uwaga!",
                               "Musisz ponownie uruchomić program, aby zawartość menu kontekstowego edytora została "
                               "przywrócona!");
}

} // namespace settings::ui
