// The PHP data editor (TFRM_PHP_Editor): the constants and variables by category and the functions by category of PHP.ldf.
#include "settings/ui/php_data_editor.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/ui/input_boxes.h"
#include "foundation/question_sets.h"
#include "foundation/ui/form_look.h"
#include "foundation/ui/task_dialog.h"
#include "language/tag_data_factory.h"
#include "platform/ui/modal_runner.h"
#include "settings/definition_names.h"
#include "settings/ui/definition_editor_widgets.h"
#include "settings/ui/language_data_dialogs.h"
#include "settings/ui/settings_pages.h"

namespace settings::ui {

namespace {

// The list's order of the four categories and the data's kinds.
constexpr int kGlobalKinds[] = {0, 2, 1, 3};

} // namespace

// Builds both tabs, wires the signals and only then fills the lists. LST_Globals is the working
// copy of one category: edits go into its rows and reach data_ when the rows are stored. The
// functions tab has no such stage; each change there is written to data_ and saved at once.
TFRM_PHP_Editor::TFRM_PHP_Editor(QWidget* parent) : QDialog(parent) {
    setObjectName("FRM_PHP_Editor");
    setWindowTitle(Q("Edytor pliku definicjnego PHP"));
    // The handlers test data_ before using it, so without it the dialog still opens, with empty
    // lists.
    data_ = language::TagDataFactory().GetPhpData();
    auto* layout = new QVBoxLayout(this);
    auto* tabs = new QTabWidget(this);
    layout->addWidget(tabs, 1);

    auto* globals = new QWidget;
    auto* gl = new QGridLayout(globals);
    gl->addWidget(new QLabel(Q("Kategorie:"), globals), 0, 0);
    LST_GlobalsGroups = new QComboBox(globals);
    LST_GlobalsGroups->setObjectName("LST_GlobalsGroups");
    // The position of each caption is the index into kGlobalKinds, so a caption added or moved
    // here needs the same change in that table and in the limit of 4 in Kind().
    for (const char* c : {"Stałe PHP", "Zmienne serwera (Request)", "Zmienne serwera (Server)", "Zmienne PHP"})
        LST_GlobalsGroups->addItem(Q(c));
    gl->addWidget(LST_GlobalsGroups, 0, 1);
    gl->addWidget(new QLabel(Q("Elementy:"), globals), 1, 0, 1, 2);
    LST_Globals = EditorSortedList(globals, "LST_Globals", {"Nazwa", "Typ wartości"});
    gl->addWidget(LST_Globals, 2, 0, 1, 2);
    gl->addWidget(new QLabel(Q("Nazwa:"), globals), 3, 0);
    EDT_GlobalName = EditorLineEdit(globals, "EDT_GlobalName");
    gl->addWidget(EDT_GlobalName, 3, 1);
    gl->addWidget(new QLabel(Q("Typ wartości:"), globals), 4, 0);
    EDT_GlobalResult = EditorEditableList(globals, "EDT_GlobalResult", {"string", "int", "float", "bool", "array", "object"});
    gl->addWidget(EDT_GlobalResult, 4, 1);
    BTN_Globals_Add = EditorButton(globals, "BTN_Globals_Add", "Dodaj");
    BTN_Globals_Del = EditorButton(globals, "BTN_Globals_Del", "Usuń");
    BTN_Globals_Save = EditorButton(globals, "BTN_Globals_Save", "Zapisz");
    gl->addLayout(EditorButtonBar({BTN_Globals_Add, BTN_Globals_Del, BTN_Globals_Save}), 5, 0, 1, 2);
    tabs->addTab(globals, Q("Stałe i zmienne"));

    auto* functions = new QWidget;
    auto* fl = new QGridLayout(functions);
    fl->addWidget(new QLabel(Q("Kategorie funkcji:"), functions), 0, 0);
    fl->addWidget(new QLabel(Q("Funkcje w kategorii:"), functions), 0, 1);
    LST_FunctionsGroups = new QListWidget(functions);
    LST_FunctionsGroups->setObjectName("LST_FunctionsGroups");
    LSTB_Functions = new QListWidget(functions);
    LSTB_Functions->setObjectName("LSTB_Functions");
    fl->addWidget(LST_FunctionsGroups, 1, 0);
    fl->addWidget(LSTB_Functions, 1, 1);
    BTN_Group_Add = EditorButton(functions, "BTN_Group_Add", "Dodaj");
    BTN_Group_Del = EditorButton(functions, "BTN_Group_Del", "Usuń");
    fl->addLayout(EditorButtonBar({BTN_Group_Add, BTN_Group_Del}), 2, 0);
    BTN_Function_Add = EditorButton(functions, "BTN_Function_Add", "Dodaj");
    BTN_Function_Edit = EditorButton(functions, "BTN_Function_Edit", "Edytuj");
    BTN_Function_Del = EditorButton(functions, "BTN_Function_Del", "Usuń");
    fl->addLayout(EditorButtonBar({BTN_Function_Add, BTN_Function_Edit, BTN_Function_Del}), 2, 1);
    tabs->addTab(functions, Q("Funkcje"));

    AddCloseAndHelp(this, layout, 810);

    // Connected after the combo is filled, because adding the first item already changes the
    // current index from -1 to 0 and would run the handler too early.
    connect(LST_GlobalsGroups, &QComboBox::currentIndexChanged, this, [this] { LST_GlobalsGroupsChange(); });
    connect(LST_Globals, &QTreeWidget::currentItemChanged, this, [this] { ShowGlobal(); });
    // textEdited fires for typing only, not for setText, so ShowGlobal can load the field without
    // marking the category as modified.
    connect(EDT_GlobalName, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (QTreeWidgetItem* item = LST_Globals->currentItem()) {
            item->setText(0, text);
            globalsModified_ = true;
        }
    });
    // Unlike textEdited, currentTextChanged also fires when code changes the text, so filling_ has
    // to tell loading a row from an edit by the user.
    connect(EDT_GlobalResult, &QComboBox::currentTextChanged, this, [this](const QString& text) {
        if (filling_) return;
        if (QTreeWidgetItem* item = LST_Globals->currentItem()) {
            item->setText(1, text);
            globalsModified_ = true;
        }
    });
    connect(BTN_Globals_Add, &QPushButton::clicked, this, [this] { BTN_Globals_AddClick(); });
    connect(BTN_Globals_Del, &QPushButton::clicked, this, [this] { BTN_Globals_DelClick(); });
    connect(BTN_Globals_Save, &QPushButton::clicked, this, [this] { StoreGlobals(); });
    connect(LST_FunctionsGroups, &QListWidget::currentItemChanged, this, [this] { LST_FunctionsGroupsClick(); });
    connect(LSTB_Functions, &QListWidget::currentItemChanged, this, [this] { UpdateFunctionButtons(); });
    connect(LSTB_Functions, &QListWidget::itemDoubleClicked, this, [this] { BTN_Function_EditClick(); });
    connect(BTN_Group_Add, &QPushButton::clicked, this, [this] { BTN_Group_AddClick(); });
    connect(BTN_Group_Del, &QPushButton::clicked, this, [this] { BTN_Group_DelClick(); });
    connect(BTN_Function_Add, &QPushButton::clicked, this, [this] { BTN_Function_AddClick(); });
    connect(BTN_Function_Edit, &QPushButton::clicked, this, [this] { BTN_Function_EditClick(); });
    connect(BTN_Function_Del, &QPushButton::clicked, this, [this] { BTN_Function_DelClick(); });

    // The combo stands at 0 by now, so moving to 1 is a real change and emits the signal that
    // loads the first category.
    LST_GlobalsGroups->setCurrentIndex(1);
    FillFunctionGroups();
    foundation::PrepareFormLook(this, foundation::FormCursor());
    resize(820, 560);
}

// Translates the combo position into the kind number used by data_: position 1 gives kind 2 and
// position 2 gives kind 1, while 0 and 3 stay as they are. With nothing selected the result is -1,
// which callers treat as no category.
int TFRM_PHP_Editor::Kind() const {
    const int i = LST_GlobalsGroups->currentIndex();
    return i >= 0 && i < 4 ? kGlobalKinds[i] : -1;
}

// Runs after the combo has already moved, so shownKind_, not Kind(), says which category the rows
// on screen belong to. Pending edits are offered for saving first, then the list is reloaded for
// the new category.
void TFRM_PHP_Editor::LST_GlobalsGroupsChange() {
    // The question belongs to the category being left.
    if (globalsModified_ && shownKind_ >= 0) {
        if (foundation::AskQuestionDlg("", "Dokonałeś zmian w bieżącej kategorii.\r\n\r\nCzy chcesz je zapisać?",
                                       foundation::kAskYesNo, this) == 1) {
            // StoreGlobals cannot be used here: it writes under Kind(), which already names the
            // new category, and would put the old rows into it.
            const int now = shownKind_;
            // The rows must be collected before the list is cleared below, as the unsaved edits
            // exist only there.
            const std::vector<AnsiString> lines = NameValueRows(LST_Globals);
            if (data_) {
                data_->SetVariableEntries(now, lines);
                Save();
            }
        }
    }
    // Reset whatever the answer was; after a refusal the edits vanish with the old rows.
    globalsModified_ = false;
    const int kind = Kind();
    shownKind_ = kind;
    const bool on = kind >= 0 && data_;
    for (QWidget* w : std::initializer_list<QWidget*>{LST_Globals, BTN_Globals_Add, BTN_Globals_Del, BTN_Globals_Save,
                                                      EDT_GlobalName, EDT_GlobalResult})
        w->setEnabled(on);
    filling_ = true;
    LST_Globals->clear();
    if (on) {
        std::vector<AnsiString> lines;
        data_->GetVariableEntries(kind, lines);
        AddNameValueRows(LST_Globals, lines);
    }
    filling_ = false;
    // Has the last word on the two edit fields: they were enabled above for the category, but stay
    // enabled only if a row is current.
    ShowGlobal();
}

// Loads the current row into the two edit fields, or empties and disables them when there is none.
// filling_ is held meanwhile so that setting the type does not count as a user's edit.
void TFRM_PHP_Editor::ShowGlobal() {
    QTreeWidgetItem* item = LST_Globals->currentItem();
    filling_ = true;
    EDT_GlobalName->setEnabled(item != nullptr);
    EDT_GlobalResult->setEnabled(item != nullptr);
    EDT_GlobalName->setText(item ? item->text(0) : QString());
    EDT_GlobalResult->setCurrentText(item ? item->text(1) : QString());
    filling_ = false;
}

// Writes the data out and reports a failure in a message instead of passing the exception on. It
// uses data_ without a test, so callers must check it first.
void TFRM_PHP_Editor::Save() {
    try {
        data_->Save();
        // Reached only if the write did not throw. An exception from the callback ends in the same
        // message.
        if (OnSaved) OnSaved();
    } catch (const std::exception& e) {
        foundation::ShowMessageDlg(foundation::kMsgError, "Błąd!", e.what(), this);
    }
}

// Hands all rows of the list to data_ under the selected category, then saves. Adding or deleting
// one row therefore also stores pending edits in the others.
void TFRM_PHP_Editor::StoreGlobals() {
    if (!data_ || Kind() < 0) return;
    const std::vector<AnsiString> lines = NameValueRows(LST_Globals);
    try {
        data_->SetVariableEntries(Kind(), lines);
    } catch (const std::exception& e) {
        foundation::ShowMessageDlg(foundation::kMsgError, "Błąd!", e.what(), this);
        // Leaves globalsModified_ as it was, so unsaved edits still raise the question on changing
        // category or closing.
        return;
    }
    Save();
    globalsModified_ = false;
}

void TFRM_PHP_Editor::BTN_Globals_AddClick() {
    if (!data_) return;
    AnsiString name;
    if (!app::AskText(AnsiOf("Podaj nazwę nowej pozycji:"), AnsiOf("Podaj nazwę:"), name, this)) return;
    name = TrimText(name);
    if (name.empty()) return;
    // Giving the tree as parent appends the row and makes the tree its owner. New entries start
    // with the type "string", which can be changed afterwards.
    auto* item = new QTreeWidgetItem(LST_Globals, {AnsiQ(name), QStringLiteral("string")});
    LST_Globals->setCurrentItem(item);
    StoreGlobals();
    ShowGlobal();
}

void TFRM_PHP_Editor::BTN_Globals_DelClick() {
    // Deleting the item also takes it out of the tree; with no current row this is a no-op.
    delete LST_Globals->currentItem();
    StoreGlobals();
    ShowGlobal();
}

// The id is kept in the item's UserRole, because the visible text is a caption made from it by
// GetGroupCaption. An empty result means no category is selected.
AnsiString TFRM_PHP_Editor::SelectedGroupId() const {
    QListWidgetItem* item = LST_FunctionsGroups->currentItem();
    return item ? QAnsi(item->data(Qt::UserRole).toString()) : AnsiString();
}

// Rebuilds the category list from data_ and selects the former category again by id. If that id is
// gone, as after a deletion, no row is selected here.
void TFRM_PHP_Editor::FillFunctionGroups() {
    // Read before clear(), which removes the current item.
    const AnsiString selected = SelectedGroupId();
    LST_FunctionsGroups->clear();
    if (data_) {
        std::vector<AnsiString> ids;
        data_->GetFunctionGroups(ids);
        for (const AnsiString& id : ids) {
            auto* item = new QListWidgetItem(AnsiQ(language::TPhpData::GetGroupCaption(id)), LST_FunctionsGroups);
            item->setData(Qt::UserRole, AnsiQ(id));
        }
        // Sorting changes row numbers, so it has to come before the search for the row to select.
        LST_FunctionsGroups->sortItems();
        for (int i = 0; i < LST_FunctionsGroups->count(); ++i)
            if (QAnsi(LST_FunctionsGroups->item(i)->data(Qt::UserRole).toString()) == selected) LST_FunctionsGroups->setCurrentRow(i);
    }
    // Called directly because the function list and buttons must be refreshed even when no row was
    // selected again.
    LST_FunctionsGroupsClick();
}

void TFRM_PHP_Editor::LST_FunctionsGroupsClick() {
    BTN_Group_Del->setEnabled(LST_FunctionsGroups->currentItem() != nullptr);
    FillFunctions();
}

// Refills the functions of the selected category and keeps the selection by name. Without a
// category the list stays empty, so a row in it implies a selected category.
void TFRM_PHP_Editor::FillFunctions() {
    const QString selected = LSTB_Functions->currentItem() ? LSTB_Functions->currentItem()->text() : QString();
    LSTB_Functions->clear();
    const AnsiString group = SelectedGroupId();
    if (data_ && !group.empty()) {
        std::vector<AnsiString> names;
        data_->GetFunctionNames(group, false, names);
        for (const AnsiString& n : names) LSTB_Functions->addItem(AnsiQ(n));
        const QList<QListWidgetItem*> found = LSTB_Functions->findItems(selected, Qt::MatchExactly);
        if (!found.isEmpty()) LSTB_Functions->setCurrentItem(found.front());
    }
    UpdateFunctionButtons();
}

// Adding needs only a category, while editing and deleting need a current function.
void TFRM_PHP_Editor::UpdateFunctionButtons() {
    BTN_Function_Add->setEnabled(LST_FunctionsGroups->currentItem() != nullptr);
    BTN_Function_Edit->setEnabled(LSTB_Functions->currentItem() != nullptr);
    BTN_Function_Del->setEnabled(LSTB_Functions->currentItem() != nullptr);
}

void TFRM_PHP_Editor::BTN_Group_AddClick() {
    if (!data_) return;
    AnsiString name;
    if (!app::AskText(AnsiOf("Utwórz nową kategorię"), AnsiOf("Podaj nazwę nowej kategorii funkcji:"), name, this)) return;
    name = TrimText(name);
    if (name.empty()) return;
    // Compares with the visible captions, ignoring case, so "Strings" is refused when "strings" is
    // listed.
    for (int i = 0; i < LST_FunctionsGroups->count(); ++i)
        if (SameTextNoCase(QAnsi(LST_FunctionsGroups->item(i)->text()), name)) {
            Refuse(this, "Kategoria o tej nazwie już istnieje!");
            return;
        }
    data_->AddFunctionGroup(name);
    Save();
    FillFunctionGroups();
}

void TFRM_PHP_Editor::BTN_Group_DelClick() {
    QListWidgetItem* item = LST_FunctionsGroups->currentItem();
    if (!item || !data_) return;
    // Only the answer 1 goes on to delete; any other result leaves the category alone.
    if (foundation::AskQuestionDlg("",
                                   FillMessage("Czy na pewno chcesz usunąć kategorię funkcji \"%s\"?\r\n\r\nSpowoduje to usunięcie również "
                                        "wszystkich funkcji należących do tej kategorii!",
                                        QAnsi(item->text())),
                                   foundation::kAskYesNo, this) != 1)
        return;
    data_->DeleteFunctionGroup(SelectedGroupId());
    Save();
    FillFunctionGroups();
}

void TFRM_PHP_Editor::BTN_Function_AddClick() {
    const AnsiString group = SelectedGroupId();
    if (!data_ || group.empty()) return;
    TFRM_PHP_Editor_Function dialog(this);
    dialog.setWindowTitle(Q("Nowa funckja PHP"));
    if (platform::RunModal(dialog) != QDialog::Accepted) return;
    data_->WriteFunction(group, TrimText(dialog.GetFunctionName()), dialog.GetFunctionInfo());
    // The list is refilled from data_ in memory, so it does not depend on the save that follows.
    FillFunctions();
    Save();
}

// Also reached by double-click, so it makes its own checks and does not rely on the button being
// disabled.
void TFRM_PHP_Editor::BTN_Function_EditClick() {
    QListWidgetItem* item = LSTB_Functions->currentItem();
    const AnsiString group = SelectedGroupId();
    if (!data_ || !item || group.empty()) return;
    const AnsiString old = QAnsi(item->text());
    // The function as the selected category holds it (another category may hold the name too).
    language::TPhpDataFunctionInfo info;
    data_->ReadFunction(group, old, info);
    TFRM_PHP_Editor_Function dialog(this);
    dialog.SetFunctionName(old);
    dialog.SetFunctionInfo(info);
    if (platform::RunModal(dialog) == QDialog::Accepted) {
        const AnsiString name = TrimText(dialog.GetFunctionName());
        // FillFunctions looks for the current item's text after the refill, so renaming the item
        // first keeps the renamed function selected. The item must not be used after that call,
        // which destroys it.
        item->setText(AnsiQ(name));
        // A real rename removes the old entry first, otherwise both names would remain: "foo" to
        // "bar" deletes "foo" and writes "bar". A change of case only, "foo" to "Foo", goes
        // straight to the write.
        if (!SameTextNoCase(name, old)) data_->DeleteFunction(group, old);
        data_->WriteFunction(group, name, dialog.GetFunctionInfo());
        FillFunctions();
    }
    Save();
}

void TFRM_PHP_Editor::BTN_Function_DelClick() {
    QListWidgetItem* item = LSTB_Functions->currentItem();
    if (!data_ || !item) return;
    if (foundation::AskQuestionDlg("", "Czy na pewno chcesz usunąć wskazaną funkcję?", foundation::kAskYesNo, this) != 1) return;
    data_->DeleteFunction(SelectedGroupId(), QAnsi(item->text()));
    FillFunctions();
    Save();
}

// accept() and reject() both pass through done(), so the question about unsaved constants and
// variables is asked here once for both. Any answer but 1 keeps the dialog open.
void TFRM_PHP_Editor::done(int result) {
    if (globalsModified_ &&
        foundation::AskQuestionDlg("", "Zmiany w kategorii zmiennych/stałych nie zostały zapisane.\r\n\r\nCzy na pewno chcesz kontynuować?",
                                   foundation::kAskYesNo, this) != 1)
        return;
    // Going on drops the pending edits; nothing is stored at this point.
    globalsModified_ = false;
    QDialog::done(result);
}

} // namespace settings::ui
