/*
 * Lets the user define a new table or change an existing one, with its columns and indexes shown
 * in two lists. The caller first picks the mode: PrepareNewTable only collects the definition and
 * sends it as a whole on OK, while LoadExistingTable reads the structure and then applies each
 * confirmed change to the server at once. fields_ and indexes_ hold the definition, and the lists
 * are rebuilt from them in the same order, so a list row is also a vector index. Server commands
 * go through Run, which waits for the connector while the window keeps handling events; the
 * vectors change only after it reports success.
 */
#include "database/ui/create_table_dialog.h"

#include <algorithm>

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "database/sql_text.h"
#include "database/ui/db_grid_model.h"
#include "database/ui/field_properties_dialog.h"
#include "database/ui/sql_panel_hooks.h"
#include "documents/file_utilities.h"
#include "foundation/question_sets.h"
#include "foundation/ui/help_topics.h"
#include "foundation/ui/task_dialog.h"
#include "platform/ui/modal_runner.h"

namespace database::ui {

// Puts the index named PRIMARY first, in any letter case, and the others in the order of the
// user's locale. Names that compare equal keep their relative order because the sort is stable.
void SortIndexes(std::vector<TDbIndex>& indexes) {
    std::stable_sort(indexes.begin(), indexes.end(), [](const TDbIndex& a, const TDbIndex& b) {
        const bool pa = UpperAscii(a.Name) == "PRIMARY", pb = UpperAscii(b.Name) == "PRIMARY";
        // Reached with exactly one of the two being PRIMARY; that one goes first.
        if (pa != pb) return pa;
        return Q(a.Name).localeAwareCompare(Q(b.Name)) < 0;
    });
}

namespace {

// The object name is the member's own name, and the parent given here owns the button.
QPushButton* Btn(QWidget* parent, const char* name, const char* text) {
    auto* b = new QPushButton(T(text), parent);
    b->setObjectName(name);
    return b;
}

} // namespace

// Builds the widgets in the state for a new table; LoadExistingTable later hides or relabels what
// does not fit an existing one. The widgets have the dialog as parent, so Qt deletes them with it.
TFRM_CreateTable::TFRM_CreateTable(QWidget* parent) : QDialog(parent) {
    setObjectName("FRM_CreateTable");
    setWindowTitle(T("Utworzenie nowej tabeli w bazie danych"));
    auto* root = new QVBoxLayout(this);
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(new QLabel(T("Nazwa tabeli:"), this));
    EDT_TableName = new QLineEdit(this);
    EDT_TableName->setObjectName("EDT_TableName");
    nameRow->addWidget(EDT_TableName, 1);
    BTN_TableName = Btn(this, "BTN_TableName", "Zmień nazwę...");
    // Renaming is a server command of its own, so the button appears only for an existing table; a
    // new table's name is typed straight into the edit box.
    BTN_TableName->hide();
    nameRow->addWidget(BTN_TableName);
    root->addLayout(nameRow);
    auto* grid = new QGridLayout;
    LST_Fields = new QTreeWidget(this);
    LST_Fields->setObjectName("LST_Fields");
    LST_Fields->setRootIsDecorated(false);
    LST_Fields->setHeaderLabels({T("Nazwa pola"), T("Typ danych"), T("Puste"), T("Domyślna wartość"), T("Inne")});
    grid->addWidget(LST_Fields, 0, 0);
    auto* fb = new QVBoxLayout;
    BTN_Fields_Add = Btn(this, "BTN_Fields_Add", "Dodaj...");
    BTN_Fields_Edit = Btn(this, "BTN_Fields_Edit", "Edytuj...");
    BTN_Fields_Del = Btn(this, "BTN_Fields_Del", "Usuń");
    BTN_Fields_Clear = Btn(this, "BTN_Fields_Clear", "Wyczyść");
    BTN_Fields_Up = Btn(this, "BTN_Fields_Up", "W górę");
    BTN_Fields_Down = Btn(this, "BTN_Fields_Down", "W dół");
    for (QPushButton* b : {BTN_Fields_Add, BTN_Fields_Edit, BTN_Fields_Del, BTN_Fields_Clear, BTN_Fields_Up, BTN_Fields_Down}) fb->addWidget(b);
    fb->addStretch();
    grid->addLayout(fb, 0, 1);
    LST_Indexes = new QTreeWidget(this);
    LST_Indexes->setObjectName("LST_Indexes");
    LST_Indexes->setRootIsDecorated(false);
    LST_Indexes->setHeaderLabels({T("Nazwa indeksu")});
    grid->addWidget(LST_Indexes, 1, 0);
    auto* ib = new QVBoxLayout;
    BTN_Indexes_Add = Btn(this, "BTN_Indexes_Add", "Dodaj...");
    BTN_Indexes_Edit = Btn(this, "BTN_Indexes_Edit", "Edytuj...");
    BTN_Indexes_Del = Btn(this, "BTN_Indexes_Del", "Usuń");
    for (QPushButton* b : {BTN_Indexes_Add, BTN_Indexes_Edit, BTN_Indexes_Del}) ib->addWidget(b);
    ib->addStretch();
    grid->addLayout(ib, 1, 1);
    root->addLayout(grid, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    Przycisk_OK = Btn(this, "Przycisk_OK", "OK");
    // Enter presses this button unless keyPressEvent takes the key for one of the lists first.
    Przycisk_OK->setDefault(true);
    Przycisk_Anuluj = Btn(this, "Przycisk_Anuluj", "&Anuluj");
    Przycisk_Pomoc = Btn(this, "Przycisk_Pomoc", "&Pomoc");
    for (QPushButton* b : {Przycisk_OK, Przycisk_Anuluj, Przycisk_Pomoc}) buttons->addWidget(b);
    root->addLayout(buttons);
    resize(640, 480);

    connect(BTN_Fields_Add, &QPushButton::clicked, this, [this] { BTN_Fields_AddClick(); });
    connect(BTN_Fields_Edit, &QPushButton::clicked, this, [this] { BTN_Fields_EditClick(); });
    connect(BTN_Fields_Del, &QPushButton::clicked, this, [this] { BTN_Fields_DelClick(); });
    connect(BTN_Fields_Clear, &QPushButton::clicked, this, [this] { BTN_Fields_ClearClick(); });
    connect(BTN_Fields_Up, &QPushButton::clicked, this, [this] { BTN_Fields_UpClick(); });
    connect(BTN_Fields_Down, &QPushButton::clicked, this, [this] { BTN_Fields_DownClick(); });
    connect(BTN_TableName, &QPushButton::clicked, this, [this] { BTN_TableNameClick(); });
    connect(BTN_Indexes_Add, &QPushButton::clicked, this, [this] { BTN_Indexes_AddClick(); });
    connect(BTN_Indexes_Edit, &QPushButton::clicked, this, [this] { BTN_Indexes_EditClick(); });
    connect(BTN_Indexes_Del, &QPushButton::clicked, this, [this] { BTN_Indexes_DelClick(); });
    connect(Przycisk_OK, &QPushButton::clicked, this, [this] { Przycisk_OKClick(); });
    connect(Przycisk_Anuluj, &QPushButton::clicked, this, [this] { Przycisk_AnulujClick(); });
    connect(Przycisk_Pomoc, &QPushButton::clicked, this, [] { foundation::OpenHelpTopic(1390); });
    // A double click takes the same path as the edit button, including its checks for a selected
    // row and a busy worker.
    connect(LST_Fields, &QTreeWidget::itemDoubleClicked, this, [this] { BTN_Fields_EditClick(); });
    connect(LST_Indexes, &QTreeWidget::itemDoubleClicked, this, [this] { BTN_Indexes_EditClick(); });
}

// Only stores the target; nothing is sent to the server before OK. A null connector is accepted
// here, and OK then ends without creating a table.
void TFRM_CreateTable::PrepareNewTable(TDbConnector* connector, const AnsiString& database) {
    NewTableMode = true;
    Connector = connector;
    Database = database;
}

// Switches the dialog to an existing table and fills the lists from the server. With no connector
// or a busy one it returns false before touching anything; when the read fails it also returns
// false, but the dialog has already changed its mode and buttons.
bool TFRM_CreateTable::LoadExistingTable(TDbConnector* connector, const AnsiString& database, const AnsiString& table) {
    if (!connector || connector->Busy()) return false;
    NewTableMode = false;
    Connector = connector;
    Database = database;
    setWindowTitle(T("Właściwości tabeli"));
    EDT_TableName->setText(Q(table));
    // The edit box stays locked for an existing table, since the handlers below read the name of
    // the table to alter from it. Its text must therefore be the name the server knows, and only a
    // successful rename replaces it.
    EDT_TableName->setEnabled(false);
    BTN_TableName->show();
    BTN_Fields_Clear->hide();
    // Changes are applied one by one in this mode, so there is nothing left to confirm or cancel:
    // OK becomes a close button and the cancel button goes away.
    Przycisk_OK->setText(T("&Zamknij"));
    Przycisk_Anuluj->hide();
    // The last argument keeps a read stopped by the user from raising an error message.
    if (!Run([&] { Connector->ReadTableStructure(Database, table); },
             Fmt("Próba pobrania szczegółowych informacji o tabeli \"%s\" z bazy danych nie powiodła się!", {U8(table)}),
             "Narzędzia MySQL", false))
        return false;
    // The dialog works on its own lists from here on; later edits go into these and not into the
    // connector's.
    fields_ = Connector->Fields.Items;
    indexes_ = Connector->Indexes.Items;
    SortIndexes(indexes_);
    RefreshFields(-1);
    RefreshIndexes({});
    return true;
}

// Calls `command`, waits until the connector is no longer busy and returns whether it succeeded.
// Connector must be set, as it is used without a check. On failure the message joins `failure`
// with the connector's error text; `reportStop` decides whether a command stopped by the user
// counts as a failure worth showing.
bool TFRM_CreateTable::Run(const std::function<void()>& command, const std::string& failure, const char* caption, bool reportStop) {
    command();
    QApplication::setOverrideCursor(Qt::BusyCursor);
    // The wait below handles events, so the user can still click while the command runs. Locking
    // the lists keeps the selected row from changing under a handler that will use its row number
    // after the wait.
    EDT_TableName->setEnabled(false);
    LST_Fields->setEnabled(false);
    LST_Indexes->setEnabled(false);
    // Each pass handles events for at most about 20 ms. This is what keeps the window painted and
    // lets the cancel button or Escape reach Connector->Stop().
    Connector->WaitWhileBusy([] { QCoreApplication::processEvents(QEventLoop::AllEvents, 20); });
    // Unlocked again only for a new table; an existing table's name stays read-only.
    EDT_TableName->setEnabled(NewTableMode);
    LST_Fields->setEnabled(true);
    LST_Indexes->setEnabled(true);
    QApplication::restoreOverrideCursor();
    if (Connector->Succeeded) return true;
    // A real error is shown in either case; a stop is silent unless the caller asked for it to be
    // reported.
    if (!Connector->Stopped || reportStop)
        foundation::ShowMessageDlg(foundation::kMsgError, caption, FailureText(failure, Connector->ErrorText), this);
    return false;
}

// Rebuilds the whole list from fields_, so that row numbers and vector indexes agree after an
// insertion, removal or move. Clearing loses the selection; `select` sets it again, and -1 or a
// row out of range leaves nothing selected.
void TFRM_CreateTable::RefreshFields(int select) {
    LST_Fields->clear();
    for (const TDbField& f : fields_)
        new QTreeWidgetItem(LST_Fields, {Q(f.Name), Q(UpperAscii(f.DataType)), f.NotNull ? T("nie") : T("tak"), Q(f.DefaultValue),
                                         f.AutoIncrement ? T("auto_increment") : QString()});
    if (select >= 0 && select < LST_Fields->topLevelItemCount()) {
        LST_Fields->setCurrentItem(LST_Fields->topLevelItem(select));
        LST_Fields->scrollToItem(LST_Fields->topLevelItem(select));
    }
}

// Sorts indexes_ itself before filling the list, which keeps IndexRow usable as an index into it.
// The row to select is given by name because sorting can move an index that was just added or
// renamed; an empty name selects nothing.
void TFRM_CreateTable::RefreshIndexes(const AnsiString& select) {
    SortIndexes(indexes_);
    LST_Indexes->clear();
    for (const TDbIndex& i : indexes_) {
        auto* item = new QTreeWidgetItem(LST_Indexes, {Q(i.Name)});
        if (!select.empty() && i.Name == select) LST_Indexes->setCurrentItem(item);
    }
}

// The selected row, valid as an index into fields_, or -1 when nothing is selected.
int TFRM_CreateTable::FieldRow() const {
    QTreeWidgetItem* c = LST_Fields->currentItem();
    return c ? LST_Fields->indexOfTopLevelItem(c) : -1;
}

// The same for indexes_, which holds only while the list shows the sorted vector.
int TFRM_CreateTable::IndexRow() const {
    QTreeWidgetItem* c = LST_Indexes->currentItem();
    return c ? LST_Indexes->indexOfTopLevelItem(c) : -1;
}

std::vector<AnsiString> TFRM_CreateTable::FieldNames() const {
    std::vector<AnsiString> names;
    for (const TDbField& f : fields_) names.push_back(f.Name);
    return names;
}

// Asks for the new field and its place, adds it on the server for an existing table and then
// inserts it into fields_ at the matching index.
void TFRM_CreateTable::BTN_Fields_AddClick() {
    if (!NewTableMode && WorkerBusy()) return;
    TFRM_FieldProperties dlg(this);
    // The box lists the fields in the order of fields_, because its row number is turned into an
    // insertion index below.
    for (const TDbField& f : fields_) dlg.CMB_FieldPos_AFTER->addItem(Q(f.Name));
    if (platform::RunModal(dlg) != QDialog::Accepted) return;
    TDbField field;
    dlg.StoreField(field);
    AnsiString position;
    // Without a chosen place the field goes to the end and `position` stays empty.
    int at = static_cast<int>(fields_.size());
    if (dlg.RB_FieldPos_FIRST->isChecked()) {
        position = "FIRST";
        at = 0;
    } else if (dlg.RB_FieldPos_AFTER->isChecked() && dlg.CMB_FieldPos_AFTER->currentIndex() >= 0) {
        position = "AFTER " + A(dlg.CMB_FieldPos_AFTER->currentText());
        // With the fields a, b, c and "after b" the box row is 1, so the new field goes in at 2:
        // a, b, new, c.
        at = dlg.CMB_FieldPos_AFTER->currentIndex() + 1;
    }
    if (!NewTableMode) {
        const AnsiString table = A(EDT_TableName->text());
        // A failure leaves before the insertion, so the list keeps showing what the table really
        // has.
        if (!Run([&] { Connector->AddColumn(Database, table, position, field); },
                 Fmt("Próba dodania pola \"%s\" do tabeli nie powiodła się!", {U8(field.Name)}), "Błąd!", true))
            return;
        StructureChanged = true;
    }
    fields_.insert(fields_.begin() + at, field);
    RefreshFields(at);
}

// For a new table the field just leaves the list, without a question, as nothing exists on the
// server yet. For an existing one the column is dropped there first, after a confirmation.
void TFRM_CreateTable::BTN_Fields_DelClick() {
    const int row = FieldRow();
    if (row < 0) return;
    if (NewTableMode) {
        fields_.erase(fields_.begin() + row);
        RefreshFields(-1);
        return;
    }
    if (WorkerBusy()) return;
    // A table cannot exist without columns, so the last one is refused before the question is
    // asked. A new table may become empty here; OK checks for that.
    if (fields_.size() == 1) {
        foundation::ShowMessageDlg(foundation::kMsgInformation, "Informacja", "Tabela musi zawierać przynajmniej jedno pole!", this);
        return;
    }
    const AnsiString name = fields_[static_cast<size_t>(row)].Name;
    if (foundation::AskQuestionDlg("", Fmt("Czy na pewno chcesz usunąć pole \"%s\" z tabeli?", {U8(name)}) +
                                           "\r\n\r\nTa operacja nie może być cofnięta.",
                                   foundation::kAskWarnYesNo, this) != IDYES)
        return;
    const AnsiString table = A(EDT_TableName->text());
    if (!Run([&] { Connector->DropColumn(Database, table, name); },
             Fmt("Próba usunięcia pola \"%s\" z tabeli nie powiodła się!", {U8(name)}), "Błąd!", true))
        return;
    fields_.erase(fields_.begin() + row);
    StructureChanged = true;
    RefreshFields(-1);
}

// Edits a copy of the selected field and puts it back at the same row once the server, for an
// existing table, has accepted it.
void TFRM_CreateTable::BTN_Fields_EditClick() {
    const int row = FieldRow();
    if (row < 0 || WorkerBusy()) return;
    TFRM_FieldProperties dlg(this);
    for (const TDbField& f : fields_) dlg.CMB_FieldPos_AFTER->addItem(Q(f.Name));
    const TDbField old = fields_[static_cast<size_t>(row)];
    dlg.setWindowTitle(T("Właściwości pola tabeli: %1").arg(Q(old.Name)));
    dlg.LoadField(old);
    if (platform::RunModal(dlg) != QDialog::Accepted) return;
    // What the dialog does not show (character set, comment...) stays as the column had it.
    TDbField field = old;
    dlg.StoreField(field);
    if (!NewTableMode) {
        const AnsiString table = A(EDT_TableName->text());
        // The old name goes along with the new definition, since the dialog may have renamed the
        // field and the server knows it only by the old name. The empty position matches the
        // unchanged row.
        if (!Run([&] { Connector->ChangeColumn(Database, table, {}, field, old.Name); },
                 Fmt("Próba zmiany właściwości pola \"%s\" nie powiodła się!", {U8(old.Name)}), "Błąd!", true))
            return;
        StructureChanged = true;
    }
    fields_[static_cast<size_t>(row)] = field;
    RefreshFields(row);
}

// Works only on a new table's list; LoadExistingTable hides the button, and the mode check guards
// the handler as well.
void TFRM_CreateTable::BTN_Fields_ClearClick() {
    if (!NewTableMode || fields_.empty()) return;
    if (foundation::AskQuestionDlg("", "Czy na pewno chcesz usunąć wszystkie zdefiniowane pola z listy?", foundation::kAskYesNo, this) ==
        IDYES) {
        fields_.clear();
        RefreshFields(-1);
    }
}

// Moves a field by one row. `row` and `to` must be valid and neighbouring, because the local list
// is updated by a plain swap, and `position` must describe the same move for the server. There it
// is a column change that keeps name and definition and gives only a new place.
void TFRM_CreateTable::MoveField(int row, int to, const AnsiString& position) {
    if (!NewTableMode) {
        const TDbField field = fields_[static_cast<size_t>(row)];
        const AnsiString table = A(EDT_TableName->text());
        if (!Run([&] { Connector->ChangeColumn(Database, table, position, field, field.Name); },
                 Fmt("Próba zmiany położenia pola \"%s\" nie powiodła się!", {U8(field.Name)}), "Błąd!", true))
            return;
        StructureChanged = true;
    }
    std::swap(fields_[static_cast<size_t>(row)], fields_[static_cast<size_t>(to)]);
    RefreshFields(to);
}

// No selection (-1) and the first row (0) both end here, as neither can move up.
void TFRM_CreateTable::BTN_Fields_UpClick() {
    const int row = FieldRow();
    if (row <= 0 || WorkerBusy()) return;
    // Moving up means standing after the field two rows above: in a, b, c, d the c in row 2 goes
    // AFTER a, giving a, c, b, d. Row 1 has no such field and becomes FIRST.
    MoveField(row, row - 1, row == 1 ? AnsiString("FIRST") : "AFTER " + fields_[static_cast<size_t>(row - 2)].Name);
}

// Moving down means standing after the next field: in a, b, c, d the b in row 1 goes AFTER c,
// giving a, c, b, d. The last row has no next field and stays.
void TFRM_CreateTable::BTN_Fields_DownClick() {
    const int row = FieldRow();
    if (row < 0 || row + 1 >= static_cast<int>(fields_.size()) || WorkerBusy()) return;
    MoveField(row, row + 1, "AFTER " + fields_[static_cast<size_t>(row + 1)].Name);
}

// Renames an existing table through a text prompt supplied by a hook; without the hook the button
// does nothing. The entered name is trimmed, a blank one ends quietly and an invalid one is
// refused before the server is asked.
void TFRM_CreateTable::BTN_TableNameClick() {
    if (NewTableMode || WorkerBusy() || !SqlPanelHooks().askText) return;
    const AnsiString old = A(EDT_TableName->text());
    AnsiString name = old;
    if (!SqlPanelHooks().askText("Zmiana nazwy tabeli", "Podaj nową nazwę tabeli:", name, this)) return;
    name = TrimBlanks(name);
    if (name.empty()) return;
    if (!documents::IsValidTableName(name)) {
        foundation::ShowMessageDlg(foundation::kMsgWarning, "Błąd!", "Wprowadzona nazwa nie jest prawidłową nazwą SQL!", this);
        return;
    }
    // The edit box takes the new name only after success, because later commands read the table
    // name from it.
    if (Run([&] { Connector->RenameTable(Database, old, name); },
            Fmt("Próba zmiana nazwy tabeli \"%s\" nie powiodła się!", {U8(old)}), "Błąd!", true))
        EDT_TableName->setText(Q(name));
}

// Collects a new index, adds it on the server for an existing table and then puts it into the
// sorted list.
void TFRM_CreateTable::BTN_Indexes_AddClick() {
    if (!NewTableMode && WorkerBusy()) return;
    // An index is built from the table's fields, so there must be at least one to choose.
    if (fields_.empty()) {
        foundation::ShowMessageDlg(foundation::kMsgWarning, "Informacja",
                                   "Przed utworzeniem indeksu musisz dodać do tabeli przynajmniej jedno pole!", this);
        return;
    }
    TFRM_IndexProperties dlg(this);
    dlg.SetTableFields(FieldNames());
    // A table has at most one primary key; once the list holds one, that type cannot be chosen
    // again.
    for (const TDbIndex& i : indexes_)
        if (i.Kind == ikPrimary) dlg.RAD_Type_PrimaryKey->setEnabled(false);
    // Returns true when the name is already taken, ignoring ASCII letter case.
    dlg.OnCheckName = [this](const AnsiString& name) {
        for (const TDbIndex& i : indexes_)
            if (SameTextAscii(i.Name, name)) return true;
        return false;
    };
    if (platform::RunModal(dlg) != QDialog::Accepted) return;
    TDbIndex index;
    dlg.StoreIndex(index);
    if (!NewTableMode) {
        const AnsiString table = A(EDT_TableName->text());
        if (!Run([&] { Connector->AddIndex(table, index); },
                 Fmt("Próba dodania indeksu \"%s\" do tabeli nie powiodła się!", {U8(index.Name)}), "Błąd!", false))
            return;
    }
    indexes_.push_back(index);
    // The index was appended at the end; the refresh sorts it into place and finds it again by
    // name.
    RefreshIndexes(index.Name);
}

// Edits the selected index and replaces it in the same slot; the refresh then moves it if its name
// has changed.
void TFRM_CreateTable::BTN_Indexes_EditClick() {
    const int row = IndexRow();
    if (row < 0 || WorkerBusy()) return;
    const TDbIndex old = indexes_[static_cast<size_t>(row)];
    TFRM_IndexProperties dlg(this);
    dlg.setWindowTitle(T("Właściwości indeksu: %1").arg(Q(old.Name)));
    dlg.SetTableFields(FieldNames());
    // The edited index itself is skipped, so a primary key being edited can stay one while any
    // other primary key blocks the choice.
    for (size_t i = 0; i < indexes_.size(); ++i)
        if (static_cast<int>(i) != row && indexes_[i].Kind == ikPrimary) dlg.RAD_Type_PrimaryKey->setEnabled(false);
    dlg.OnCheckName = [this, old](const AnsiString& name) {
        // The index may keep its own name, also in other letter case; without this test it would
        // be reported as a clash with itself.
        if (UpperAscii(name) == UpperAscii(old.Name)) return false;
        for (const TDbIndex& i : indexes_)
            if (SameTextAscii(i.Name, name)) return true;
        return false;
    };
    dlg.LoadIndex(old);
    if (platform::RunModal(dlg) != QDialog::Accepted) return;
    TDbIndex index;
    dlg.StoreIndex(index);
    if (!NewTableMode) {
        const AnsiString table = A(EDT_TableName->text());
        // The old name tells the server which index is meant, as `index` may already carry a new
        // one.
        if (!Run([&] { Connector->ChangeIndex(table, old.Name, index); },
                 Fmt("Próba zmiany właściwości indeksu \"%s\" nie powiodła się!", {U8(old.Name)}), "Błąd!", false))
            return;
    }
    indexes_[static_cast<size_t>(row)] = index;
    RefreshIndexes(index.Name);
}

// As with fields, a new table's index goes without a question, while one on the server is dropped
// first and needs a confirmation.
void TFRM_CreateTable::BTN_Indexes_DelClick() {
    const int row = IndexRow();
    if (row < 0) return;
    const AnsiString name = indexes_[static_cast<size_t>(row)].Name;
    if (!NewTableMode) {
        if (WorkerBusy()) return;
        // The primary key gets a question of its own; its name is compared in any letter case, as
        // in SortIndexes.
        const std::string q = UpperAscii(name) == "PRIMARY"
                                  ? std::string("Czy na pewno chcesz usunąć indeks podstawowy (PRIMARY KEY) z tabeli?")
                                  : Fmt("Czy na pewno chcesz usunąć indeks \"%s\" z tabeli?", {U8(name)});
        if (foundation::AskQuestionDlg("", q + "\r\n\r\nTa operacja nie może być cofnięta.", foundation::kAskWarnYesNo, this) != IDYES) return;
        const AnsiString table = A(EDT_TableName->text());
        if (!Run([&] { Connector->DropIndex(table, name); },
                 Fmt("Próba usunięcia indeksu \"%s\" z tabeli nie powiodła się!", {U8(name)}), "Błąd!", false))
            return;
    }
    indexes_.erase(indexes_.begin() + row);
    RefreshIndexes({});
}

// For an existing table this only closes the dialog, and not while a command is running. For a new
// one it checks name, fields and AUTO_INCREMENT in turn, stops at the first problem with the
// dialog still open, and then creates the table.
void TFRM_CreateTable::Przycisk_OKClick() {
    if (!NewTableMode) {
        if (!WorkerBusy()) accept();
        return;
    }
    const AnsiString name = TrimBlanks(A(EDT_TableName->text()));
    if (name.empty()) {
        foundation::ShowMessageDlg(foundation::kMsgWarning, "Proszę uzupełnić!", "Musisz określić nazwę tworzonej tabeli!", this);
        EDT_TableName->setFocus();
        return;
    }
    if (fields_.empty()) {
        foundation::ShowMessageDlg(foundation::kMsgWarning, "Proszę uzupełnić!", "Tworzona tabela musi zawierać przynajmniej jedno pole!", this);
        return;
    }
    // MySQL allows one AUTO_INCREMENT column per table, so two or more are refused here instead of
    // by the server.
    const auto autos = std::count_if(fields_.begin(), fields_.end(), [](const TDbField& f) { return f.AutoIncrement; });
    if (autos > 1) {
        foundation::ShowMessageDlg(foundation::kMsgWarning, "Błąd!", "Tylko jedno pole w tabeli może posiadać atrybut AUTO_INCREMENT!", this);
        return;
    }
    // The plain list is wrapped to use its primary key test, and the same object is then passed to
    // CreateTable.
    TDbIndexes indexes;
    indexes.Items = indexes_;
    for (const TDbField& f : fields_)
        if (f.AutoIncrement) {
            if (!indexes.IsPrimaryKeyField(f.Name)) {
                foundation::ShowMessageDlg(foundation::kMsgWarning, "Błąd!",
                                           Fmt("Pole \"%s\" posiada atrybut AUTO_INCREMENT, ale nie jest kluczem podstawowym tabeli!", {U8(f.Name)}),
                                           this);
                return;
            }
            // The count above allows one such field at most, so the search can end at the first.
            break;
        }
    if (!Connector) return;
    TDbFields fields;
    fields.Items = fields_;
    // The dialog closes only on success; after an error or a stop it stays open with the entered
    // definition, ready for another try.
    if (Run([&] { Connector->CreateTable(Database, name, fields, indexes); },
            Fmt("Próba utworzenia tabeli \"%s\" nie powiodła się!", {U8(name)}), "Utwórz nową tabelę", false))
        accept();
}

// While a command runs, this stops the command and leaves the dialog open; the wait in Run then
// ends and its caller sees a failure. Only with an idle worker does it close the dialog.
void TFRM_CreateTable::Przycisk_AnulujClick() {
    if (WorkerBusy()) {
        try {
            Connector->Stop();
        } catch (...) {
        }
        return;
    }
    reject();
}

// Closing the window also stops a running command but, unlike the cancel button, goes on with the
// close.
void TFRM_CreateTable::closeEvent(QCloseEvent* event) {
    if (WorkerBusy()) {
        try {
            Connector->Stop();
        } catch (...) {
        }
    }
    QDialog::closeEvent(event);
}

// Gives the focused list its keys: Insert adds, Delete removes and Enter edits. Other keys, and
// these three while neither list has the focus, go to QDialog.
void TFRM_CreateTable::keyPressEvent(QKeyEvent* event) {
    const bool fields = LST_Fields->hasFocus(), indexes = LST_Indexes->hasFocus();
    // Handled here because QDialog would close at once on Escape, even while a command is running.
    if (event->key() == Qt::Key_Escape) {
        Przycisk_AnulujClick();
        return;
    }
    if (fields || indexes) {
        if (event->key() == Qt::Key_Insert) {
            fields ? BTN_Fields_AddClick() : BTN_Indexes_AddClick();
            return;
        }
        if (event->key() == Qt::Key_Delete) {
            fields ? BTN_Fields_DelClick() : BTN_Indexes_DelClick();
            return;
        }
        // Without this, Enter in a list would press the default OK button.
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            fields ? BTN_Fields_EditClick() : BTN_Indexes_EditClick();
            return;
        }
    }
    QDialog::keyPressEvent(event);
}

} // namespace database::ui
