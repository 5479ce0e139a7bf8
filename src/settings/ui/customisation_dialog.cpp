#include "settings/ui/customisation_dialog.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include "app/action_list.h"
#include "app/document_guards.h"
#include "app/main_settings.h"
#include "app/single_instance.h"
#include "app/toolbar_store.h"
#include "app/ui/input_boxes.h"
#include "app/ui/main_window.h"
#include "foundation/dates.h"
#include "foundation/encodings.h"
#include "foundation/file_io.h"
#include "foundation/global_options.h"
#include "foundation/question_sets.h"
#include "foundation/settings_store.h"
#include "foundation/ui/file_dialogs.h"
#include "foundation/ui/help_topics.h"
#include "foundation/ui/task_dialog.h"
#include "platform/ansi_text.h"
#include "platform/ui/modal_runner.h"
#include "dialogs/date_templates.h"
#include "settings/ui/settings_pages.h"

namespace settings::ui {

using dialogs::DateTemplates;
using dialogs::TInsertDateTemplates;

namespace {

constexpr int kRole = Qt::UserRole;
constexpr const char* kNotApplicable = "<nie dotyczy>";
constexpr const char* kSeparatorHint = "Służy do graficznego rozdzielania elementów między sobą";

QString AnsiQ(const AnsiString& text) { return platform::AnsiToQString(text); }
AnsiString QAnsi(const QString& text) { return platform::QStringToAnsi(text); }

// The caption a command shows in the lists (bookmarks by their hints: their captions are
// bare numbers).
QString CommandCaption(app::TMainFormx& window, const std::string& name) {
    QAction* a = window.Action(name);
    if (!a) return {};
    const app::TActionDef* def = app::FindActionDef(name);
    if (def && std::string_view(def->category) == "Bookmarks") return a->statusTip();
    QString text = a->text();
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return text;
}

QMenu* Submenu(app::TMainFormx& window, const std::string& name) {
    return name.empty() ? nullptr : window.findChild<QMenu*>(QString::fromStdString(name));
}

QString SubmenuCaption(QMenu* menu) {
    QString text = menu ? menu->title() : QString();
    text.remove(QLatin1Char('&'));
    return text;
}

// A read-only field that shows the shortcut pressed in it.
class TKeyCaptureEdit : public QLineEdit {
public:
    TKeyCaptureEdit(bool mainField, QWidget* parent) : QLineEdit(parent), main_(mainField) { setReadOnly(true); }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        const int key = event->key();
        const Qt::KeyboardModifiers mods = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        foundation::TBoxOwnerScope owner(window());
        if (key == Qt::Key_Slash || key == Qt::Key_Question) {
            foundation::ShowMessageDlg(foundation::kMsgWarning, "Uwaga!",
                                       "Znak \"/\" nie może zostać użyty w skrócie klawiszowym. Proszę wybrać inny.");
            return;
        }
        if (key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta ||
            key == Qt::Key_AltGr) {
            clear();
            return;
        }
        if (mods == Qt::NoModifier && !(key >= Qt::Key_F1 && key <= Qt::Key_F12)) return;
        if (main_ && key >= Qt::Key_A && key <= Qt::Key_Z &&
            IsPolishLetterChord(static_cast<char>(key), mods & Qt::ControlModifier, mods & Qt::AltModifier)) {
            foundation::ShowMessageDlg(foundation::kMsgInformation, "Informacja",
                                       "Ten skrót odpowiada alternatywnemu skrótowi wprowadzającemu polskie znaki z "
                                       "klawiatury. Nie można przypisać. Wybierz inny skrót.");
            return;
        }
        setText(QKeySequence(QKeyCombination(mods, static_cast<Qt::Key>(key))).toString(QKeySequence::PortableText));
    }

private:
    bool main_;
};

// Rows compared without letter case.
class TCaselessItem : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    bool operator<(const QTreeWidgetItem& other) const override {
        const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
        return text(column).toUpper() < other.text(column).toUpper();
    }
};

QPushButton* Button(QWidget* parent, QBoxLayout* into, const char* name, const char* caption, const char* hint = nullptr) {
    auto* b = new QPushButton(Q(caption), parent);
    b->setObjectName(name);
    b->setToolTip(Q(hint ? hint : caption));
    b->setAutoDefault(false);
    into->addWidget(b);
    return b;
}

bool Ask(QWidget* owner, const char* text) {
    foundation::TBoxOwnerScope scope(owner);
    return foundation::AskQuestionDlg("", text, foundation::kAskYesNo) == 1;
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
    RAD_TBItemTypeItem->setChecked(true);
    for (QRadioButton* r : {RAD_TBItemTypeItem, RAD_TBItemTypeSubMenuWithAction, RAD_TBItemTypeSubMenu, RAD_TBItemTypeSeparator}) {
        layout->addWidget(r);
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
        if (!a) continue;
        auto* item = new TCaselessItem(LST_ToolbarAvActions, {CommandCaption(window, def.name)});
        item->setIcon(0, a->icon());
        item->setData(0, kRole, QString::fromLatin1(def.name));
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
        if (menu->objectName().isEmpty() || SubmenuCaption(menu).isEmpty() || menu == window.EditorPopupMenu()) continue;
        auto* item = new TCaselessItem(LST_ToolbarSubMenus, {SubmenuCaption(menu)});
        item->setData(0, kRole, menu->objectName());
    }
    LST_ToolbarSubMenus->sortItems(0, Qt::AscendingOrder);
    menusBox->addWidget(LST_ToolbarSubMenus);
    lists->addLayout(menusBox, 1);
    layout->addLayout(lists, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    QPushButton* next = Button(this, buttons, "BTN_AddNext", "&Dodaj nowy");
    connect(next, &QPushButton::clicked, this, [this] {
        if (TakeDescription() && AddNext) AddNext(result_);
    });
    QPushButton* ok = Button(this, buttons, "Przycisk_OK", "&Dodaj i zamknij");
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] {
        if (TakeDescription()) accept();
    });
    connect(Button(this, buttons, "Przycisk_Anuluj", "&Zamknij"), &QPushButton::clicked, this, &QDialog::reject);
    connect(Button(this, buttons, "Przycisk_Pomoc", "&Pomoc"), &QPushButton::clicked, this, [] { foundation::OpenHelpTopic(1000); });
    layout->addLayout(buttons);
    RAD_TBItemTypeItemClick();
    resize(760, 520);
}

void TFRM_ToolBarAddItem::RAD_TBItemTypeItemClick() {
    LST_ToolbarAvActions->setEnabled(RAD_TBItemTypeItem->isChecked() || RAD_TBItemTypeSubMenuWithAction->isChecked());
    LST_ToolbarSubMenus->setEnabled(RAD_TBItemTypeSubMenu->isChecked() || RAD_TBItemTypeSubMenuWithAction->isChecked());
}

void TFRM_ToolBarAddItem::SetEditRow(const TItemRow& row) {
    findChild<QPushButton*>("BTN_AddNext")->setEnabled(false);
    findChild<QPushButton*>("Przycisk_OK")->setText(Q("&OK"));
    if (row.kind == 0) RAD_TBItemTypeSeparator->setChecked(true);
    else if (row.kind == 1) RAD_TBItemTypeItem->setChecked(true);
    else if (!row.action.empty()) RAD_TBItemTypeSubMenuWithAction->setChecked(true);
    else RAD_TBItemTypeSubMenu->setChecked(true);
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

bool TFRM_ToolBarAddItem::TakeDescription() {
    if (!app::ConfirmSingleInstance([] { return app::OtherCopyRunning(); })) return false;
    foundation::TBoxOwnerScope owner(this);
    const auto selected = [](QTreeWidget* list) {
        QTreeWidgetItem* item = list->currentItem();
        return item && item->isSelected() ? item->data(0, kRole).toString().toStdString() : std::string();
    };
    const auto warn = [](const char* text) { foundation::ShowMessageDlg(foundation::kMsgWarning, "Uwaga!", text); };
    TItemRow row;
    if (RAD_TBItemTypeSeparator->isChecked()) {
        row.kind = 0;
    } else {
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
        row.kind = withMenu ? 2 : 1;
    }
    result_ = row;
    return true;
}

// ---- TFRM_SettingsToolB

TFRM_SettingsToolB::TFRM_SettingsToolB(app::TMainFormx& window, QWidget* parent) : QDialog(parent), window_(window) {
    setObjectName("FRM_SettingsToolB");
    setWindowTitle(Q("Ustawienia pasków, menu i skrótów"));
    auto* layout = new QHBoxLayout(this);
    PGC_Sett = new QTabWidget(this);
    PGC_Sett->setObjectName("PGC_Sett");
    layout->addWidget(PGC_Sett, 1);

    // Page 0: shortcuts.
    auto* keys = new QWidget(PGC_Sett);
    keys->setObjectName("TAB_TBMenu_HotKeys");
    auto* keysLayout = new QVBoxLayout(keys);
    LST_Shortcuts = new QTreeWidget(keys);
    LST_Shortcuts->setObjectName("LST_Shortcuts");
    LST_Shortcuts->setHeaderLabels({Q("Polecenie"), Q("Skrót główny"), Q("Dodatkowy")});
    LST_Shortcuts->setRootIsDecorated(false);
    LST_Shortcuts->setColumnWidth(0, 380);
    LST_Shortcuts->setSortingEnabled(true);
    keysLayout->addWidget(LST_Shortcuts, 1);
    auto* nameLabel = new QLabel(Q("Polecenie: <nie wybrano>"), keys);
    nameLabel->setObjectName("LBL_ActionName");
    keysLayout->addWidget(nameLabel);
    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel(Q("Główny skrót klawiszowy:"), keys), 0, 0);
    EDT_HotKey = new TKeyCaptureEdit(true, keys);
    EDT_HotKey->setObjectName("EDT_HotKey");
    fields->addWidget(EDT_HotKey, 1, 0);
    auto* mainButtons = new QHBoxLayout;
    connect(Button(keys, mainButtons, "BTN_HotKeyAssign", "Przypisz", "Przypisz skrót do wybranego polecenia"),
            &QPushButton::clicked, this, [this] { BTN_HotKeyAssignClick(); });
    connect(Button(keys, mainButtons, "BTN_HotKeyDel", "Usuń", "Usuń skrót z wybranego polecenia"), &QPushButton::clicked,
            this, [this] { BTN_HotKeyDelClick(); });
    fields->addLayout(mainButtons, 1, 1);
    fields->addWidget(new QLabel(Q("Dodatkowy skrót:"), keys), 0, 2);
    EDT_HotKeyAdd = new TKeyCaptureEdit(false, keys);
    EDT_HotKeyAdd->setObjectName("EDT_HotKeyAdd");
    fields->addWidget(EDT_HotKeyAdd, 1, 2);
    auto* addButtons = new QHBoxLayout;
    connect(Button(keys, addButtons, "BTN_HotKeyAddAssign", "Przypisz", "Przypisz skrót do wybranego polecenia"),
            &QPushButton::clicked, this, [this] { BTN_HotKeyAddAssignClick(); });
    connect(Button(keys, addButtons, "BTN_HotKeyAddDel", "Usuń", "Usuń skrót z wybranego polecenia"), &QPushButton::clicked,
            this, [this] { BTN_HotKeyAddDelClick(); });
    fields->addLayout(addButtons, 1, 3);
    keysLayout->addLayout(fields);
    auto* exportRow = new QHBoxLayout;
    exportRow->addStretch();
    connect(Button(keys, exportRow, "BTN_ExportShortcuts_HTML", "Eksport do wydruku",
                   "Eksport listy skrótów do pliku HTML, który można wydrukować"),
            &QPushButton::clicked, this, [this] { BTN_ExportShortcuts_HTMLClick(); });
    keysLayout->addLayout(exportRow);
    connect(LST_Shortcuts, &QTreeWidget::currentItemChanged, this, [this] { LST_ShortcutsSelectItem(); });
    PGC_Sett->addTab(keys, Q("Skróty klawiszowe"));

    // Page 1: toolbars.
    auto* bars = new QWidget(PGC_Sett);
    bars->setObjectName("TAB_Toolbar_Customize");
    auto* barsLayout = new QHBoxLayout(bars);
    auto* left = new QVBoxLayout;
    LST_Toolbars = new QTreeWidget(bars);
    LST_Toolbars->setObjectName("LST_Toolbars");
    LST_Toolbars->setHeaderLabels({Q("Nazwa paska"), Q("Nowa nazwa")});
    LST_Toolbars->setRootIsDecorated(false);
    LST_Toolbars->setColumnWidth(0, 230);
    left->addWidget(LST_Toolbars, 1);
    auto* renameRow = new QHBoxLayout;
    connect(Button(bars, renameRow, "BTN_RenameToolbar", "Zmień nazwę", "Zmień nazwę wybranego paska"), &QPushButton::clicked,
            this, [this] { BTN_RenameToolbarClick(); });
    left->addLayout(renameRow);
    barsLayout->addLayout(left, 1);
    auto* right = new QVBoxLayout;
    LST_ToolbarContents = new QListWidget(bars);
    LST_ToolbarContents->setObjectName("LST_ToolbarContents");
    right->addWidget(new QLabel(Q("Zawartość wybranego paska"), bars));
    right->addWidget(LST_ToolbarContents, 1);
    auto* itemButtons = new QHBoxLayout;
    connect(Button(bars, itemButtons, "BTN_AddTBItem", "Dodaj", "Dodaj nowy element do paska"), &QPushButton::clicked, this,
            [this] { AddItem(true); });
    connect(Button(bars, itemButtons, "BTN_DelTBItem", "Usuń", "Usuń element z paska"), &QPushButton::clicked, this,
            [this] { DeleteItem(true); });
    connect(Button(bars, itemButtons, "BTN_EditTBItem", "Edytuj", "Modyfikuj wybrany element paska"), &QPushButton::clicked,
            this, [this] { EditItem(true); });
    connect(Button(bars, itemButtons, "BTN_TBItemMoveUp", "W górę", "Przesuń do góry"), &QPushButton::clicked, this,
            [this] { MoveItem(true, -1); });
    connect(Button(bars, itemButtons, "BTN_TBItemMoveDown", "W dół", "Przesuń w dól"), &QPushButton::clicked, this,
            [this] { MoveItem(true, 1); });
    right->addLayout(itemButtons);
    const auto details = [](QWidget* page, QBoxLayout* into, std::vector<QLabel*>& labels,
                            std::initializer_list<std::pair<const char*, const char*>> names) {
        auto* grid = new QGridLayout;
        for (const auto& [name, caption] : names) {
            const int row = grid->rowCount();
            grid->addWidget(new QLabel(Q(caption), page), row, 0);
            auto* value = new QLabel(Q(kNotApplicable), page);
            value->setObjectName(name);
            grid->addWidget(value, row, 1);
            labels.push_back(value);
        }
        into->addLayout(grid);
    };
    details(bars, right, toolbarLabels_,
            {{"LBL_ItemCaption", "Nazwa elementu paska:"}, {"LBL_ItemType", "Typ elementu paska:"},
             {"LBL_ItemActionCaption", "Przypisana akcja:"}, {"LBL_ItemMenuCaption", "Przypisane menu:"}});
    barsLayout->addLayout(right, 1);
    connect(LST_Toolbars, &QTreeWidget::currentItemChanged, this, [this] { LST_ToolbarsSelectItem(); });
    connect(LST_ToolbarContents, &QListWidget::currentRowChanged, this, [this] { ShowItemDetails(true); });
    PGC_Sett->addTab(bars, Q("Konfiguracja pasków"));

    // Page 2: the editor's context menu.
    auto* menuPage = new QWidget(PGC_Sett);
    menuPage->setObjectName("TAB_EditorContextMenu");
    auto* menuLayout = new QVBoxLayout(menuPage);
    menuLayout->addWidget(new QLabel(Q("Polecenia menu kontekstowego"), menuPage));
    LST_ContextMenuContents = new QListWidget(menuPage);
    LST_ContextMenuContents->setObjectName("LST_ContextMenuContents");
    menuLayout->addWidget(LST_ContextMenuContents, 1);
    auto* menuButtons = new QHBoxLayout;
    connect(Button(menuPage, menuButtons, "BTN_Add", "Dodaj"), &QPushButton::clicked, this, [this] { AddItem(false); });
    connect(Button(menuPage, menuButtons, "BTN_Del", "Usuń"), &QPushButton::clicked, this, [this] { DeleteItem(false); });
    connect(Button(menuPage, menuButtons, "BTN_Edit", "Edytuj"), &QPushButton::clicked, this, [this] { EditItem(false); });
    connect(Button(menuPage, menuButtons, "BTN_Up", "W górę"), &QPushButton::clicked, this, [this] { MoveItem(false, -1); });
    connect(Button(menuPage, menuButtons, "BTN_Down", "W dół"), &QPushButton::clicked, this, [this] { MoveItem(false, 1); });
    menuLayout->addLayout(menuButtons);
    details(menuPage, menuLayout, menuLabels_,
            {{"LBL_CMItemCaption", "Nazwa elementu menu:"}, {"LBL_CMItemType", "Typ elementu menu:"},
             {"LBL_CMItemActionCaption", "Przypisana akcja:"}, {"LBL_CMItemMenuCaption", "Przypisane podmenu:"}});
    connect(LST_ContextMenuContents, &QListWidget::currentRowChanged, this, [this] { ShowItemDetails(false); });
    PGC_Sett->addTab(menuPage, Q("Menu edytora"));

    // Page 3: the date and time templates.
    auto* datePage = new QWidget(PGC_Sett);
    datePage->setObjectName("TAB_DateTimeTemplates");
    auto* dateLayout = new QVBoxLayout(datePage);
    LST_DateTimeTemplates = new QTreeWidget(datePage);
    LST_DateTimeTemplates->setObjectName("LST_DateTimeTemplates");
    LST_DateTimeTemplates->setHeaderLabels({Q("Szablon")});
    LST_DateTimeTemplates->setRootIsDecorated(false);
    LST_DateTimeTemplates->installEventFilter(this);
    dateLayout->addWidget(LST_DateTimeTemplates, 1);
    auto* dateButtons = new QHBoxLayout;
    connect(Button(datePage, dateButtons, "BTN_Dod_Dodaj", "Dodaj"), &QPushButton::clicked, this, [this] { BTN_Dod_DodajClick(); });
    connect(Button(datePage, dateButtons, "BTN_Dod_Usun", "Usuń"), &QPushButton::clicked, this, [this] { BTN_Dod_UsunClick(); });
    connect(Button(datePage, dateButtons, "BTN_Dod_Edit", "Edytuj"), &QPushButton::clicked, this, [this] { BTN_Dod_EditClick(); });
    connect(Button(datePage, dateButtons, "BTN_MoveDateUp", "W górę"), &QPushButton::clicked, this, [this] { MoveDate(-1); });
    connect(Button(datePage, dateButtons, "BTN_MoveDateDown", "W dół"), &QPushButton::clicked, this, [this] { MoveDate(1); });
    connect(Button(datePage, dateButtons, "BTN_Dod_Clear", "Usuń wszystkie"), &QPushButton::clicked, this,
            [this] { BTN_Dod_ClearClick(); });
    connect(Button(datePage, dateButtons, "BTN_Dod_Restore", "Przywróć domyślne"), &QPushButton::clicked, this,
            [this] { BTN_Dod_RestoreClick(); });
    dateLayout->addLayout(dateButtons);
    PGC_Sett->addTab(datePage, Q("Data i czas"));

    // The button column.
    auto* column = new QVBoxLayout;
    column->setAlignment(Qt::AlignTop);
    QPushButton* ok = Button(this, column, "Przycisk_OK", "&Zastosuj i zamknij");
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] {
        if (Przycisk_OKClick()) accept();
    });
    connect(Button(this, column, "Przycisk_Apply", "Za&stosuj"), &QPushButton::clicked, this, [this] { Przycisk_OKClick(); });
    auto* restore = new QMenu(this);
    restore->setObjectName("PMNU_SetDefault");
    restore->addAction(Q("Skróty klawiszowe"), this, [this] { PMNU_SetDefShortCutsClick(); });
    restore->addAction(Q("Konfiguracja pasków"), this, [this] { PMNU_SetDefToolBClick(); });
    restore->addAction(Q("Menu kontekstowe edytora"), this, [this] { PMNU_SetDefECMClick(); });
    restore->addAction(Q("Szablony daty i czasu"), this, [this] { BTN_Dod_RestoreClick(); });
    restore->addSeparator();
    QAction* all = restore->addAction(Q("Wszystkie"), this, [this] {
        BTN_Dod_RestoreClick();
        PMNU_SetDefToolBClick();
        PMNU_SetDefECMClick();
        PMNU_SetDefShortCutsClick();
    });
    all->setToolTip(Q("Przywróć wszystkie"));
    restore->setDefaultAction(all);
    auto* defaults = new QToolButton(this);
    defaults->setObjectName("BTN_Default");
    defaults->setText(Q("&Domyślne"));
    defaults->setMenu(restore);
    defaults->setPopupMode(QToolButton::MenuButtonPopup);
    defaults->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(defaults, &QToolButton::clicked, all, &QAction::trigger);
    column->addWidget(defaults);
    connect(Button(this, column, "Przycisk_Anuluj", "&Anuluj"), &QPushButton::clicked, this, &QDialog::reject);
    connect(Button(this, column, "Przycisk_Pomoc", "&Pomoc"), &QPushButton::clicked, this, [] { foundation::OpenHelpTopic(1010); });
    layout->addLayout(column);

    connect(PGC_Sett, &QTabWidget::currentChanged, this, [this] { PGC_SettChange(); });
    PGC_Sett->setCurrentIndex(1);
    PGC_SettChange();
    resize(980, 620);
}

void TFRM_SettingsToolB::PGC_SettChange() {
    switch (PGC_Sett->currentIndex()) {
    case 0:
        if (LST_Shortcuts->topLevelItemCount() == 0) FillShortcutList();
        break;
    case 1:
        if (LST_Toolbars->topLevelItemCount() == 0) FillToolbarList();
        break;
    case 2:
        if (LST_ContextMenuContents->count() == 0) FillEditorMenuList();
        break;
    case 3:
        if (LST_DateTimeTemplates->topLevelItemCount() == 0) FillDateTemplateList();
        break;
    }
}

// ---- shortcuts

void TFRM_SettingsToolB::FillShortcutList() {
    shortcuts_.clear();
    LST_Shortcuts->clear();
    LST_Shortcuts->setSortingEnabled(false);
    for (const app::TActionDef& def : app::MainActionList()) {
        if (std::string_view(def.category) == "Other_Actions") continue;
        QAction* a = window_.Action(def.name);
        if (!a) continue;
        TShortcutRow row;
        row.action = def.name;
        row.caption = QAnsi(CommandCaption(window_, def.name));
        row.hint = QAnsi(a->statusTip());
        const QList<QKeySequence> keys = a->shortcuts();
        if (keys.size() > 0) row.main = keys[0].toString(QKeySequence::PortableText).toStdString();
        if (keys.size() > 1) row.additional = keys[1].toString(QKeySequence::PortableText).toStdString();
        auto* item = new TCaselessItem(LST_Shortcuts);
        item->setIcon(0, a->icon());
        item->setText(0, AnsiQ(row.caption));
        item->setToolTip(0, AnsiQ(row.caption) + "\n" + a->statusTip());
        item->setData(0, kRole, static_cast<int>(shortcuts_.size()));
        shortcuts_.push_back(std::move(row));
    }
    ShowShortcutCells();
    LST_Shortcuts->setSortingEnabled(true);
    LST_Shortcuts->sortItems(0, Qt::AscendingOrder);
}

void TFRM_SettingsToolB::ShowShortcutCells() {
    for (int i = 0; i < LST_Shortcuts->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = LST_Shortcuts->topLevelItem(i);
        const TShortcutRow& row = shortcuts_[static_cast<size_t>(item->data(0, kRole).toInt())];
        item->setText(1, QString::fromStdString(row.main));
        item->setText(2, QString::fromStdString(row.additional));
    }
}

int TFRM_SettingsToolB::SelectedShortcut() const {
    QTreeWidgetItem* item = LST_Shortcuts->currentItem();
    return item ? item->data(0, kRole).toInt() : -1;
}

bool TFRM_SettingsToolB::SelectShortcutRow(const std::string& action) {
    PGC_Sett->setCurrentIndex(0);
    for (int i = 0; i < LST_Shortcuts->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = LST_Shortcuts->topLevelItem(i);
        if (shortcuts_[static_cast<size_t>(item->data(0, kRole).toInt())].action == action) {
            LST_Shortcuts->setCurrentItem(item);
            return true;
        }
    }
    return false;
}

void TFRM_SettingsToolB::LST_ShortcutsSelectItem() {
    auto* label = findChild<QLabel*>("LBL_ActionName");
    const int index = SelectedShortcut();
    if (index < 0) {
        label->setText(Q("Polecenie: <nie wybrano>"));
        EDT_HotKey->clear();
        EDT_HotKeyAdd->clear();
        return;
    }
    const TShortcutRow& row = shortcuts_[static_cast<size_t>(index)];
    label->setText(Q("Polecenie: %s").replace(QStringLiteral("%s"), AnsiQ(row.caption)));
    EDT_HotKey->setText(row.main == kRemovedCell ? QString() : QString::fromStdString(row.main));
    EDT_HotKeyAdd->setText(row.additional == kRemovedCell ? QString() : QString::fromStdString(row.additional));
}

namespace {

TClashQuestion AskClash(QWidget* owner) {
    return [owner](const std::string& question) {
        foundation::TBoxOwnerScope scope(owner);
        switch (foundation::AskQuestionDlg("", question, foundation::kAskYesNoCancel)) {
        case 1: return TClashAnswer::Swap;
        case 0: return TClashAnswer::Take;
        default: return TClashAnswer::Cancel;
        }
    };
}

} // namespace

void TFRM_SettingsToolB::BTN_HotKeyAssignClick() {
    const int index = SelectedShortcut();
    if (index < 0 || EDT_HotKey->text().isEmpty()) return;
    AssignMainShortcut(shortcuts_, static_cast<size_t>(index), EDT_HotKey->text().toStdString(), AskClash(this));
    ShowShortcutCells();
}

void TFRM_SettingsToolB::BTN_HotKeyAddAssignClick() {
    const int index = SelectedShortcut();
    if (index < 0 || EDT_HotKeyAdd->text().isEmpty()) return;
    AssignAdditionalShortcut(shortcuts_, static_cast<size_t>(index), EDT_HotKeyAdd->text().toStdString(), AskClash(this));
    ShowShortcutCells();
}

void TFRM_SettingsToolB::BTN_HotKeyDelClick() {
    const int index = SelectedShortcut();
    if (index < 0) return;
    RemoveMainShortcut(shortcuts_, static_cast<size_t>(index));
    EDT_HotKey->clear();
    ShowShortcutCells();
}

void TFRM_SettingsToolB::BTN_HotKeyAddDelClick() {
    const int index = SelectedShortcut();
    if (index < 0) return;
    RemoveAdditionalShortcut(shortcuts_, static_cast<size_t>(index));
    EDT_HotKeyAdd->clear();
    ShowShortcutCells();
}

void TFRM_SettingsToolB::BTN_ExportShortcuts_HTMLClick() {
    if (LST_Shortcuts->topLevelItemCount() == 0) FillShortcutList();
    foundation::TBoxOwnerScope owner(this);
    AnsiString path;
    if (!foundation::ExecuteSaveAsDialog("Eksportuj skróty do pliku HTML",
                                         "Dokument HTML|" + platform::AnsiToQString(foundation::HTML_Files_Filter).toStdString(),
                                         ".html", path, this) ||
        path.empty())
        return;
    // The rows in the order the list shows them.
    std::vector<TShortcutRow> shown;
    for (int i = 0; i < LST_Shortcuts->topLevelItemCount(); ++i)
        shown.push_back(shortcuts_[static_cast<size_t>(LST_Shortcuts->topLevelItem(i)->data(0, kRole).toInt())]);
    try {
        const AnsiString page = ShortcutsHtml(shown, foundation::GetVersionText());
        foundation::WriteWholeFile(foundation::EncodeToEncoding(page, foundation::TEncodingCode(5)), path);
    } catch (const std::exception&) {
        foundation::ShowMessageDlg(foundation::kMsgError, "Błąd!", "Wystąpił błąd podczas próby zapisania listy skrótów!");
        return;
    }
    if (foundation::AskQuestionDlg("Wyświetlić zawartość pliku?", "Czy chcesz obejrzeć wygenerowany plik?",
                                   foundation::kAskYesNo) == 1)
        QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(platform::AnsiToNativePath(path))));
}

void TFRM_SettingsToolB::PMNU_SetDefShortCutsClick() {
    PGC_Sett->setCurrentIndex(0);
    if (!Ask(this, "Czy na pewno chcesz przywrócić domyślne ustawienia skrótów klawiszowych?")) return;
    foundation::EraseSettingSection("Shortcuts");
    app::CustomisationResets().shortcuts = true;
    foundation::TBoxOwnerScope owner(this);
    foundation::ShowMessageDlg(foundation::kMsgWarning, "Uwaga!",
                               "Musisz ponownie uruchomić program, aby ustawienia skrótów klawiszowych zostały przywrócone!");
}

// ---- toolbars and the editor menu

void TFRM_SettingsToolB::FillToolbarList() {
    LST_Toolbars->clear();
    pendingNames_.clear();
    for (const app::TToolbarCaption& c : app::DefaultToolbarCaptions()) {
        QToolBar* bar = window_.Toolbar(c.name);
        auto* item = new QTreeWidgetItem(LST_Toolbars, {bar ? bar->windowTitle() : AnsiQ(c.caption), QString()});
        item->setData(0, kRole, QString::fromLatin1(c.name));
        pendingNames_.emplace_back();
    }
    LST_ToolbarsSelectItem();
}

std::string TFRM_SettingsToolB::SelectedToolbar() const {
    QTreeWidgetItem* item = LST_Toolbars->currentItem();
    return item ? item->data(0, kRole).toString().toStdString() : std::string();
}

namespace {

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

void TFRM_SettingsToolB::LST_ToolbarsSelectItem() {
    const std::string name = SelectedToolbar();
    QToolBar* bar = name.empty() ? nullptr : window_.Toolbar(name);
    FillItemList(LST_ToolbarContents, bar ? RowsOf(bar->actions()) : std::vector<TItemRow>{});
    for (const char* b : {"BTN_AddTBItem", "BTN_DelTBItem", "BTN_EditTBItem", "BTN_TBItemMoveUp", "BTN_TBItemMoveDown"})
        findChild<QPushButton*>(b)->setEnabled(bar != nullptr);
    LST_ToolbarContents->setEnabled(bar != nullptr);
    ShowItemDetails(true);
}

void TFRM_SettingsToolB::FillEditorMenuList() {
    QMenu* menu = window_.EditorPopupMenu();
    FillItemList(LST_ContextMenuContents, menu ? RowsOf(menu->actions()) : std::vector<TItemRow>{});
}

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
            item->setIcon(a->icon());
            hint = a->statusTip();
        } else if (QMenu* menu = Submenu(window_, row.submenu)) {
            item->setText(SubmenuCaption(menu));
            item->setIcon(menu->icon());
            hint = menu->toolTip();
        }
        item->setToolTip(item->text() + "\n" + hint);
        item->setData(kRole, QStringList{QString::number(row.kind), QString::fromStdString(row.action),
                                         QString::fromStdString(row.submenu)});
    }
}

std::vector<TItemRow> TFRM_SettingsToolB::ItemRows(QListWidget* list) const {
    std::vector<TItemRow> rows;
    for (int i = 0; i < list->count(); ++i) {
        const QStringList data = list->item(i)->data(kRole).toStringList();
        bool number = false;
        int kind = data.value(0).toInt(&number);
        rows.push_back({number ? kind : 1, data.value(1).toStdString(), data.value(2).toStdString()});
    }
    return rows;
}

void TFRM_SettingsToolB::ShowItemDetails(bool toolbar) {
    QListWidget* list = toolbar ? LST_ToolbarContents : LST_ContextMenuContents;
    std::vector<QLabel*>& labels = toolbar ? toolbarLabels_ : menuLabels_;
    for (QLabel* l : labels) l->setText(Q(kNotApplicable));
    const int index = list->currentRow();
    if (index < 0) return;
    const TItemRow row = ItemRows(list)[static_cast<size_t>(index)];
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
            items.push_back(item);
        }
        window_.SetToolbarItems(name, items);
        return;
    }
    QMenu* menu = window_.EditorPopupMenu();
    if (!menu) return;
    menu->clear();
    for (const TItemRow& row : rows) {
        if (row.kind == 0) menu->addSeparator();
        else if (row.kind == 1) {
            if (QAction* a = window_.Action(row.action)) menu->addAction(a);
        } else if (QMenu* linked = Submenu(window_, row.submenu); linked && linked != menu) {
            menu->addMenu(linked);
        }
    }
    menu->setProperty("customised", true);
}

void TFRM_SettingsToolB::AddItem(bool toolbar) {
    QListWidget* list = toolbar ? LST_ToolbarContents : LST_ContextMenuContents;
    if (toolbar && SelectedToolbar().empty()) return;
    TFRM_ToolBarAddItem dialog(window_, this);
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
    delete list->takeItem(index);
    ApplyItems(toolbar);
}

void TFRM_SettingsToolB::MoveItem(bool toolbar, int step) {
    QListWidget* list = toolbar ? LST_ToolbarContents : LST_ContextMenuContents;
    const int index = list->currentRow();
    const int target = index + step;
    if (index < 0 || target < 0 || target >= list->count()) return;
    std::vector<TItemRow> rows = ItemRows(list);
    std::swap(rows[static_cast<size_t>(index)], rows[static_cast<size_t>(target)]);
    FillItemList(list, rows);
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
    for (int i = 0; i < LST_Toolbars->topLevelItemCount(); ++i) captions.push_back(QAnsi(LST_Toolbars->topLevelItem(i)->text(0)));
    if (const auto problem = ToolbarRenameProblem(captions, pendingNames_, name)) {
        foundation::TBoxOwnerScope owner(this);
        foundation::ShowMessageDlg(foundation::kMsgWarning, "Uwaga!", *problem);
        return;
    }
    const int row = LST_Toolbars->indexOfTopLevelItem(item);
    pendingNames_[static_cast<size_t>(row)] = name;
    item->setText(1, AnsiQ(name));
}

void TFRM_SettingsToolB::PMNU_SetDefToolBClick() {
    PGC_Sett->setCurrentIndex(1);
    if (!Ask(this, "Czy na pewno chcesz przywrócić domyślne ustawienia układu i zawartości pasków narzędzi?")) return;
    foundation::EraseSettingSection(app::kToolbarsNames);
    app::CustomisationResets().toolbars = true;
    foundation::TBoxOwnerScope owner(this);
    foundation::ShowMessageDlg(foundation::kMsgWarning, "Uwaga!",
                               "Musisz ponownie uruchomić program, aby ustawienia pasków zostały przywrócone!");
}

void TFRM_SettingsToolB::PMNU_SetDefECMClick() {
    PGC_Sett->setCurrentIndex(2);
    if (!Ask(this, "Czy na pewno chcesz przywrócić domyślną zawartość menu kontekstowego edytora?")) return;
    if (QMenu* menu = window_.EditorPopupMenu()) menu->setProperty("customised", false);
    app::CustomisationResets().editorMenu = true;
    foundation::TBoxOwnerScope owner(this);
    foundation::ShowMessageDlg(foundation::kMsgWarning, "Uwaga!",
                               "Musisz ponownie uruchomić program, aby zawartość menu kontekstowego edytora została "
                               "przywrócona!");
}

bool TFRM_SettingsToolB::Przycisk_OKClick() {
    if (!app::ConfirmSingleInstance([] { return app::OtherCopyRunning(); })) return false;
    foundation::TBoxOwnerScope owner(this);
    // The shortcuts into the commands.
    if (LST_Shortcuts->topLevelItemCount() > 0) {
        for (const TShortcutRow& row : shortcuts_) {
            QAction* a = window_.Action(row.action);
            if (!a) continue;
            const TAppliedShortcuts applied = AppliedShortcuts(row);
            QList<QKeySequence> keys;
            if (!applied.main.empty()) keys << QKeySequence(QString::fromStdString(applied.main), QKeySequence::PortableText);
            if (!applied.additional.empty())
                keys << QKeySequence(QString::fromStdString(applied.additional), QKeySequence::PortableText);
            if (keys != a->shortcuts()) a->setShortcuts(keys);
        }
        // Cells marked removed are now simply empty.
        for (TShortcutRow& row : shortcuts_) {
            const TAppliedShortcuts applied = AppliedShortcuts(row);
            row.main = applied.main;
            row.additional = applied.additional;
        }
        ShowShortcutCells();
    }
    // New toolbar names, and the View menu's items that carry them.
    for (int i = 0; i < LST_Toolbars->topLevelItemCount(); ++i) {
        const AnsiString& pending = pendingNames_[static_cast<size_t>(i)];
        if (pending.empty()) continue;
        const std::string name = LST_Toolbars->topLevelItem(i)->data(0, kRole).toString().toStdString();
        if (QToolBar* bar = window_.Toolbar(name)) {
            bar->setWindowTitle(AnsiQ(pending));
            if (QAction* toggle = bar->toggleViewAction()) toggle->setText(AnsiQ(pending));
        }
        static const std::pair<const char*, const char*> viewItems[] = {
            {"TTB_MainBar", "MMNU_V_B_Main"}, {"TTB_Frequently", "MMNU_V_B_Freq"}, {"TTB_Text", "MMNU_V_B_Text"},
            {"TTB_Tables", "MMNU_V_B_Tables"}, {"TTB_Java", "MMNU_V_B_Java"},      {"TTB_Gfx", "MMNU_V_B_Gfx"},
            {"TTB_User1", "MMNU_V_B_User1"},   {"TTB_User2", "MMNU_V_B_User2"},   {"TTB_User3", "MMNU_V_B_User3"}};
        for (const auto& [bar, item] : viewItems)
            if (name == bar)
                if (QAction* a = window_.Action(item)) a->setText(AnsiQ(pending));
    }
    try {
        app::SaveMainSettings();
    } catch (const std::exception& e) {
        foundation::ShowMessageDlg(foundation::kMsgError, "Błąd!", e.what());
        return false;
    }
    return true;
}

// ---- date and time templates

void TFRM_SettingsToolB::FillDateTemplateList(int select) {
    LST_DateTimeTemplates->clear();
    const TInsertDateTemplates& store = DateTemplates();
    for (int i = 0; i < store.Count(); ++i) {
        auto* item = new QTreeWidgetItem(LST_DateTimeTemplates, {AnsiQ(store.GetTemplate(i))});
        item->setData(0, kRole, i);
    }
    if (select >= 0 && select < LST_DateTimeTemplates->topLevelItemCount())
        LST_DateTimeTemplates->setCurrentItem(LST_DateTimeTemplates->topLevelItem(select));
}

namespace {

int SelectedIndex(QTreeWidget* list) {
    QTreeWidgetItem* item = list->currentItem();
    return item ? item->data(0, Qt::UserRole).toInt() : -1;
}

bool AskTemplate(QWidget* owner, AnsiString& text) {
    return app::AskText(platform::Utf8ToAnsi("Szablon daty i czasu"), platform::Utf8ToAnsi("Podaj szablon daty i czasu:"), text,
                        owner) &&
           !text.empty();
}

} // namespace

void TFRM_SettingsToolB::BTN_Dod_DodajClick() {
    AnsiString text;
    if (!AskTemplate(this, text)) return;
    DateTemplates().AddTemplate(text);
    DateTemplates().SaveTemplates();
    FillDateTemplateList(DateTemplates().Count() - 1);
}

void TFRM_SettingsToolB::BTN_Dod_EditClick() {
    const int index = SelectedIndex(LST_DateTimeTemplates);
    if (index < 0) return;
    AnsiString text = DateTemplates().GetTemplate(index);
    if (!AskTemplate(this, text)) return;
    DateTemplates().ReplaceFormat(index, text);
    DateTemplates().SaveTemplates();
    FillDateTemplateList(index);
}

void TFRM_SettingsToolB::BTN_Dod_UsunClick() {
    const int index = SelectedIndex(LST_DateTimeTemplates);
    if (index < 0 || !DateTemplates().DelTemplate(index)) return;
    DateTemplates().SaveTemplates();
    FillDateTemplateList();
}

void TFRM_SettingsToolB::MoveDate(int step) {
    const int index = SelectedIndex(LST_DateTimeTemplates);
    const int target = index + step;
    if (index < 0 || target < 0 || target >= DateTemplates().Count()) return;
    std::vector<AnsiString> list = DateTemplates().Templates();
    std::swap(list[static_cast<size_t>(index)], list[static_cast<size_t>(target)]);
    DateTemplates().Clear();
    for (const AnsiString& t : list) DateTemplates().AddTemplate(t);
    DateTemplates().SaveTemplates();
    FillDateTemplateList(target);
}

void TFRM_SettingsToolB::BTN_Dod_ClearClick() {
    if (!Ask(this, "Czy na pewno chcesz usunąć wszystkie zdefiniowane szablony wstawiania daty i czasu?\r\n\r\nTa operacja "
                   "nie może być cofnięta."))
        return;
    DateTemplates().Clear();
    DateTemplates().SaveTemplates();
    FillDateTemplateList();
}

void TFRM_SettingsToolB::BTN_Dod_RestoreClick() {
    PGC_Sett->setCurrentIndex(3);
    if (!Ask(this, "Czy na pewno chcesz usunąć wszystkie zdefiniowane szablony daty i czasu i przywrócić domyślne szablony?"
                   "\r\n\r\nTa operacja nie może być cofnięta."))
        return;
    DateTemplates().Clear();
    DateTemplates().SetDefaults();
    DateTemplates().SaveTemplates();
    FillDateTemplateList();
}

bool TFRM_SettingsToolB::eventFilter(QObject* watched, QEvent* event) {
    // Insert adds and Delete removes a template, whatever modifiers are held.
    if (watched == LST_DateTimeTemplates && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Insert) {
            BTN_Dod_DodajClick();
            return true;
        }
        if (key == Qt::Key_Delete) {
            BTN_Dod_UsunClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void ShowCustomisation(app::TMainFormx& window, int page) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    TFRM_SettingsToolB dialog(window, &window);
    dialog.PGC_Sett->setCurrentIndex(page);
    QApplication::restoreOverrideCursor();
    platform::RunModal(dialog);
}

} // namespace settings::ui
