// The customisation dialog's frame (TFRM_SettingsToolB): its pages, the shortcut fields, applying on OK, the command.
#include "settings/ui/customisation_dialog.h"

#include <QAction>
#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/document_guards.h"
#include "app/main_settings.h"
#include "app/single_instance.h"
#include "foundation/ui/help_topics.h"
#include "platform/ui/modal_runner.h"
#include "settings/ui/customisation_dialog_shared.h"

namespace settings::ui {

namespace {

// A read-only field that shows the shortcut pressed in it.
class TKeyCaptureEdit : public QLineEdit {
public:
    // Read-only mode keeps typed characters out of the text while key presses still reach the
    // override below, so keys change the field only through its setText and clear calls. mainField
    // decides whether the Polish letter check applies.
    TKeyCaptureEdit(bool mainField, QWidget* parent) : QLineEdit(parent), main_(mainField) { setReadOnly(true); }

protected:
    // Turns one key press into shortcut text by a chain of early returns; a press that fails a
    // check leaves the field as it was, except that a bare modifier empties it. The base class is
    // not called and the event stays accepted, so a plain Escape or Enter pressed here does not go
    // on to the dialog.
    void keyPressEvent(QKeyEvent* event) override {
        const int key = event->key();
        // Drops the keypad and Meta flags. Ctrl with 5 on the keypad is therefore recorded as
        // Ctrl+5, and Meta with F5 counts as plain F5.
        const Qt::KeyboardModifiers mods = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        foundation::TBoxOwnerScope owner(window());
        // Both keys are tested because Shift turns the slash key into a question mark on many
        // layouts. The test ignores the modifiers, so no combination with either key gets through.
        if (key == Qt::Key_Slash || key == Qt::Key_Question) {
            foundation::ShowMessageDlg(foundation::kMsgWarning, "Uwaga!",
                                       "Znak \"/\" nie może zostać użyty w skrócie klawiszowym. Proszę wybrać inny.");
            return;
        }
        // A chord begins with its modifier, which arrives as a key press of its own and wipes the
        // previous shortcut. For Ctrl+K the Ctrl press clears the field and the K press then fills
        // it; releasing Ctrl without another key leaves the field empty.
        if (key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta ||
            key == Qt::Key_AltGr) {
            clear();
            return;
        }
        // Without a modifier only F1 to F12 are accepted: F5 passes, while a plain A or F13 is
        // ignored and the old text stays. Shift counts as a modifier here, so Shift+A passes.
        if (mods == Qt::NoModifier && !(key >= Qt::Key_F1 && key <= Qt::Key_F12)) return;
        // Qt gives Key_A to Key_Z the codes of the capital letters A to Z, so the cast to char
        // loses nothing. The range test has to come first, since codes such as those of the
        // function keys do not fit in a char.
        if (main_ && key >= Qt::Key_A && key <= Qt::Key_Z &&
            IsPolishLetterChord(static_cast<char>(key), mods & Qt::ControlModifier, mods & Qt::AltModifier)) {
            foundation::ShowMessageDlg(foundation::kMsgInformation, "Informacja",
                                       "Ten skrót odpowiada alternatywnemu skrótowi wprowadzającemu polskie znaki z "
                                       "klawiatury. Nie można przypisać. Wybierz inny skrót.");
            return;
        }
        // Portable text does not depend on the interface language: Ctrl and K give "Ctrl+K"
        // everywhere. Przycisk_OKClick parses shortcuts in this same format, so the two must
        // change together.
        setText(QKeySequence(QKeyCombination(mods, static_cast<Qt::Key>(key))).toString(QKeySequence::PortableText));
    }

private:
    bool main_;
};

} // namespace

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
    // With sorting on, a row's position can differ from the order in which it was added, so it
    // must not be used as an index into the shortcut data.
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
    // Passing false skips the Polish letter check, so a chord refused by the main field can still
    // be entered here.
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
    // Sorting stays off in this list, unlike the shortcut list: Przycisk_OKClick uses the row
    // number as an index into pendingNames_, and sorted rows would pair new names with the wrong
    // toolbars.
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
    // The item handlers serve two pages: true means the toolbar contents here, false the editor's
    // context menu on page 2.
    connect(Button(bars, itemButtons, "BTN_AddTBItem", "Dodaj", "Dodaj nowy element do paska"), &QPushButton::clicked, this,
            [this] { AddItem(true); });
    connect(Button(bars, itemButtons, "BTN_DelTBItem", "Usuń", "Usuń element z paska"), &QPushButton::clicked, this,
            [this] { DeleteItem(true); });
    connect(Button(bars, itemButtons, "BTN_EditTBItem", "Edytuj", "Modyfikuj wybrany element paska"), &QPushButton::clicked,
            this, [this] { EditItem(true); });
    // The second argument is the direction of the move: -1 towards the top, 1 towards the bottom.
    connect(Button(bars, itemButtons, "BTN_TBItemMoveUp", "W górę", "Przesuń do góry"), &QPushButton::clicked, this,
            [this] { MoveItem(true, -1); });
    connect(Button(bars, itemButtons, "BTN_TBItemMoveDown", "W dół", "Przesuń w dól"), &QPushButton::clicked, this,
            [this] { MoveItem(true, 1); });
    right->addLayout(itemButtons);
    // Builds a block of caption and value labels for either item page. The value labels are
    // appended in the order of the names, and both calls list caption, type, action and menu, so a
    // position in toolbarLabels_ means the same detail as in menuLabels_.
    const auto details = [](QWidget* page, QBoxLayout* into, std::vector<QLabel*>& labels,
                            std::initializer_list<std::pair<const char*, const char*>> names) {
        auto* grid = new QGridLayout;
        for (const auto& [name, caption] : names) {
            // Read once before anything is added, because the first addWidget makes the grid grow
            // and a second reading would put the value one row lower. An empty QGridLayout already
            // reports one row, so the four pairs land in rows 1 to 4.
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
    // The signal also fires with row -1 when no item is current, and the lambda drops the number,
    // so the handler has to look up the row itself and cope with there being none.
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
    // The dialog's eventFilter gets the list's events before the list does and can stop one by
    // returning true.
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
    // The dialog closes only when applying succeeded. A refused instance check or a failed save
    // returns false and leaves it open with the user's edits.
    connect(ok, &QPushButton::clicked, this, [this] {
        if (Przycisk_OKClick()) accept();
    });
    // The result is dropped on purpose of staying open: the dialog remains whether applying
    // succeeded or not.
    connect(Button(this, column, "Przycisk_Apply", "Za&stosuj"), &QPushButton::clicked, this, [this] { Przycisk_OKClick(); });
    auto* restore = new QMenu(this);
    restore->setObjectName("PMNU_SetDefault");
    restore->addAction(Q("Skróty klawiszowe"), this, [this] { PMNU_SetDefShortCutsClick(); });
    restore->addAction(Q("Konfiguracja pasków"), this, [this] { PMNU_SetDefToolBClick(); });
    restore->addAction(Q("Menu kontekstowe edytora"), this, [this] { PMNU_SetDefECMClick(); });
    restore->addAction(Q("Szablony daty i czasu"), this, [this] { BTN_Dod_RestoreClick(); });
    restore->addSeparator();
    // Runs the same four handlers as the single entries above, so a change to one of them also
    // changes what restoring everything does.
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
    // In MenuButtonPopup mode the arrow opens the menu and the rest of the button emits clicked.
    // This connection makes such a click restore everything, as the menu's default entry does.
    connect(defaults, &QToolButton::clicked, all, &QAction::trigger);
    column->addWidget(defaults);
    // Rejecting only closes the dialog; shortcuts and names already put in place by the apply
    // button stay.
    connect(Button(this, column, "Przycisk_Anuluj", "&Anuluj"), &QPushButton::clicked, this, &QDialog::reject);
    connect(Button(this, column, "Przycisk_Pomoc", "&Pomoc"), &QPushButton::clicked, this, [] { foundation::OpenHelpTopic(1010); });
    layout->addLayout(column);

    // Connected only after the pages are added: the first addTab makes page 0 current and would
    // emit the signal while the lists of the later pages do not exist yet.
    connect(PGC_Sett, &QTabWidget::currentChanged, this, [this] { PGC_SettChange(); });
    // Moving from page 0 to page 1 emits currentChanged, so the toolbar list is filled here while
    // the other pages wait until they are opened.
    PGC_Sett->setCurrentIndex(1);
    PGC_SettChange();
    resize(980, 620);
}

// Fills a page's list when the page is first shown, which keeps opening the dialog quick. Zero
// rows is the mark of a list not filled yet, so a list that is empty is filled again whenever its
// page is shown.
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

// Applies the edits to the running window, then saves the settings, and returns true only if both
// steps were reached and the save did not throw. A refusal from ConfirmSingleInstance returns
// before anything has changed.
bool TFRM_SettingsToolB::Przycisk_OKClick() {
    if (!app::ConfirmSingleInstance([] { return app::OtherCopyRunning(); })) return false;
    foundation::TBoxOwnerScope owner(this);
    // The shortcuts into the commands.
    if (LST_Shortcuts->topLevelItemCount() > 0) {
        for (const TShortcutRow& row : shortcuts_) {
            QAction* a = window_.Action(row.action);
            // A row whose command the window does not know is passed over, and the remaining rows
            // are still applied.
            if (!a) continue;
            const TAppliedShortcuts applied = AppliedShortcuts(row);
            // The main shortcut goes in first because Qt treats the first of an action's shortcuts
            // as its primary one. With "Ctrl+K" and no additional shortcut the list has one entry;
            // with both empty it has none, and setting it removes the action's shortcuts.
            QList<QKeySequence> keys;
            if (!applied.main.empty()) keys << QKeySequence(QString::fromStdString(applied.main), QKeySequence::PortableText);
            if (!applied.additional.empty())
                keys << QKeySequence(QString::fromStdString(applied.additional), QKeySequence::PortableText);
            // The comparison includes the order, so swapping the main and additional shortcut
            // counts as a change. Unchanged actions are left alone.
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
        // Row i of the list belongs to entry i of pendingNames_. The index is not checked, so the
        // vector needs at least as many entries as the list has rows.
        const AnsiString& pending = pendingNames_[static_cast<size_t>(i)];
        // Empty means that no new name was entered, so a toolbar cannot be given an empty name
        // this way.
        if (pending.empty()) continue;
        // The toolbar is looked up by the name kept in the item's data, not by its visible text,
        // which is free to change.
        const std::string name = LST_Toolbars->topLevelItem(i)->data(0, kRole).toString().toStdString();
        if (QToolBar* bar = window_.Toolbar(name)) {
            bar->setWindowTitle(AnsiQ(pending));
            if (QAction* toggle = bar->toggleViewAction()) toggle->setText(AnsiQ(pending));
        }
        // Pairs a toolbar's name with the View menu action that shows it: renaming TTB_User1 also
        // changes the text of MMNU_V_B_User1. A toolbar missing from the table gets its new title
        // but no change to such a menu action.
        static const std::pair<const char*, const char*> viewItems[] = {
            {"TTB_MainBar", "MMNU_V_B_Main"}, {"TTB_Frequently", "MMNU_V_B_Freq"}, {"TTB_Text", "MMNU_V_B_Text"},
            {"TTB_Tables", "MMNU_V_B_Tables"}, {"TTB_Java", "MMNU_V_B_Java"},      {"TTB_Gfx", "MMNU_V_B_Gfx"},
            {"TTB_User1", "MMNU_V_B_User1"},   {"TTB_User2", "MMNU_V_B_User2"},   {"TTB_User3", "MMNU_V_B_User3"}};
        // The comparison is between a std::string and a C string, so it compares the text and not
        // the pointers. Each toolbar name occurs once in the table, so at most one action is
        // renamed.
        for (const auto& [bar, item] : viewItems)
            if (name == bar)
                if (QAction* a = window_.Action(item)) a->setText(AnsiQ(pending));
    }
    // Saving comes last, when the window already carries the changes. If it throws, they stay in
    // effect for this session; the message is shown and false keeps the dialog open, so the user
    // can try again.
    try {
        app::SaveMainSettings();
    } catch (const std::exception& e) {
        foundation::ShowMessageDlg(foundation::kMsgError, "Błąd!", e.what());
        return false;
    }
    return true;
}

// Opens the dialog on the given page and returns when it is closed. Pages count from 0 in tab
// order: shortcuts, toolbars, editor menu, date and time.
void ShowCustomisation(app::TMainFormx& window, int page) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The window is passed twice: as the object whose commands and toolbars are changed, and as
    // the dialog's parent. The dialog lives on the stack and is destroyed when this function
    // returns.
    TFRM_SettingsToolB dialog(window, &window);
    // The constructor has already opened page 1. Any other valid page emits currentChanged and is
    // filled here, still under the wait cursor.
    dialog.PGC_Sett->setCurrentIndex(page);
    // Has to come before the modal run, or the wait cursor would stay for as long as the dialog is
    // open.
    QApplication::restoreOverrideCursor();
    platform::RunModal(dialog);
}

} // namespace settings::ui
