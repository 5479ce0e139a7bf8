// The Tidy, tools and help compiler settings (TFRM_SettingsAddTools) and the export choice (TFRM_SettingsExportOptions).
#include "settings/ui/settings_dialogs.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/document_guards.h"
#include "app/main_settings.h"
#include "app/single_instance.h"
#include "app/ui/input_boxes.h"
#include "foundation/global_options.h"
#include "foundation/settings_store.h"
#include "foundation/ui/file_dialogs.h"
#include "foundation/ui/help_topics.h"
#include "foundation/ui/task_dialog.h"
#include "settings/ui/settings_dialogs_shared.h"

namespace settings::ui {

// ---- TFRM_SettingsAddTools

TFRM_SettingsAddTools::TFRM_SettingsAddTools(QWidget* parent) : QDialog(parent) {
    // This dialog is built by hand and reads from two sources: the Tidy fields come from the
    // settings store, the compiler path and the tool list from globals. Nothing is written back
    // until Przycisk_OKClick().
    setObjectName("FRM_SettingsAddTools");
    setWindowTitle(Q("Ustawienia dodatkowych narzędzi, TIDY i HTML Help"));
    auto* layout = new QVBoxLayout(this);
    auto* tabs = new QTabWidget(this);
    layout->addWidget(tabs);

    auto* tidy = new QWidget(tabs);
    auto* tidyLayout = new QVBoxLayout(tidy);
    auto* tidyGroup = new QGroupBox(Q("Nowe znaczniki dla TIDY(r)"), tidy);
    auto* form = new QFormLayout(tidyGroup);
    // The field comes in as a reference to the member pointer, so the helper can create the widget
    // and assign the member in one go. The value names passed here must match those written in
    // Przycisk_OKClick().
    const auto tidyField = [&](QLineEdit*& field, const char* name, const char* label, const char* value) {
        field = new QLineEdit(tidyGroup);
        field->setObjectName(name);
        field->setText(AnsiQ(foundation::ReadSettingString("Tidy", value, "")));
        form->addRow(Q(label), field);
    };
    tidyField(EDT_Tidy_New_Empty_Tags, "EDT_Tidy_New_Empty_Tags", "Puste:", "NewEmptyTags");
    tidyField(EDT_Tidy_New_Inline_Tags, "EDT_Tidy_New_Inline_Tags", "Inline:", "NewInlineTags");
    tidyField(EDT_Tidy_New_Blocklevel_Tags, "EDT_Tidy_New_Blocklevel_Tags", "Blokowe:", "NewBlocklevelTags");
    tidyField(EDT_Tidy_New_Pre_Tags, "EDT_Tidy_New_Pre_Tags", "Preformat:", "NewPreTags");
    tidyLayout->addWidget(tidyGroup);
    tidyLayout->addStretch();
    tabs->addTab(tidy, Q("Ustawienia Tidy(r)"));

    auto* tools = new QWidget(tabs);
    auto* toolsLayout = new QVBoxLayout(tools);
    LST_Dodatki = new QTreeWidget(tools);
    LST_Dodatki->setObjectName("LST_Dodatki");
    LST_Dodatki->setHeaderLabels({Q("Inne dodatkowe narzędzia"), Q("Parametry")});
    LST_Dodatki->setColumnWidth(0, 350);
    LST_Dodatki->setRootIsDecorated(false);
    // Cells are edited in place with the platform's edit key only; a double click does not open an
    // editor.
    LST_Dodatki->setEditTriggers(QAbstractItemView::EditKeyPressed);
    // With sorting on, a row can move when it is added or its text changes. Code for this list
    // should therefore hold on to item pointers and not to row numbers.
    LST_Dodatki->setSortingEnabled(true);
    LST_Dodatki->sortByColumn(0, Qt::AscendingOrder);
    toolsLayout->addWidget(LST_Dodatki);
    auto* toolBar = new QHBoxLayout;
    const auto button = [&](QBoxLayout* into, const char* name, const char* caption, auto handler) {
        auto* b = new QPushButton(Q(caption), tools);
        b->setObjectName(name);
        b->setToolTip(Q(caption));
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, handler);
        into->addWidget(b);
        return b;
    };
    button(toolBar, "BTN_Dod_Dodaj", "Dodaj", [this] {
        foundation::TBoxOwnerScope owner(this);
        const AnsiString path = foundation::ExecuteOpenDialog("", "Wszystkie pliki|*", "Wybierz dodatkowe narzędzie", this);
        // An empty path means that no file was chosen.
        if (path.empty()) return;
        // The file name is preset, so the tool still has a name if the prompt leaves the variable
        // untouched.
        AnsiString name = FileNamePart(path);
        app::AskTextOrKeep(Ansi("Nazwa elementu"), Ansi("Podaj nazwę dla dodatkowego narzędzia"), FileNamePart(path), name);
        AddTool(path, name);
    });
    button(toolBar, "BTN_Dod_Sciezka", "Edytuj", [this] {
        QTreeWidgetItem* item = LST_Dodatki->currentItem();
        if (!item) return;
        foundation::TBoxOwnerScope owner(this);
        const AnsiString path = foundation::ExecuteOpenDialog(
            QAnsi(item->data(0, kRowData).toStringList().value(0)), "Wszystkie pliki|*",
            "Wybierz nową ścieżkę do programu " + item->text(0).toStdString(), this);
        if (path.empty()) return;
        std::vector<AnsiString> paths;
        // The list includes the row being edited, so choosing its present file again also ends
        // with the message that the tool is already listed.
        for (const TToolRow& r : Rows()) paths.push_back(r.path);
        if (ProgramPathListed(paths, path)) {
            foundation::ShowMessageDlg(foundation::kMsgInformation, "Informacja", "To narzędzie jest już na liście!");
            return;
        }
        QStringList data = item->data(0, kRowData).toStringList();
        // Replaces only the path and keeps the shortcut in entry 1. Indexing is valid because
        // FillToolList() and AddTool() both store two entries; the list is a copy, so it has to be
        // set on the item again.
        data[0] = AnsiQ(path);
        item->setData(0, kRowData, data);
        LST_Dodatki->scrollToItem(item);
        foundation::ShowMessageDlg(foundation::kMsgInformation, "Informacja", "Dane zostały zaktualizowane!");
    });
    button(toolBar, "BTN_Dod_Usun", "Usuń", [this] { delete LST_Dodatki->currentItem(); });
    button(toolBar, "BTN_Poszukaj_Dodatkow", "Poszukaj w systemie", [this] {
        foundation::TBoxOwnerScope owner(this);
        // The search replaces the whole list, including tools entered by hand, so it asks first
        // and goes on only with the answer 1.
        if (foundation::AskQuestionDlg("Uwaga!",
                                       "Ponowne wyszukiwanie w systemie powoduje usunięcie dotychczas zdefiniowanych "
                                       "narzędzi z listy!\r\n\r\nWykonać operację wyszukiwania narzędzi?",
                                       foundation::kAskYesNo) != 1)
            return;
        // FillToolList() appends, so the old rows must go first or they would stay next to the
        // detected ones.
        LST_Dodatki->clear();
        FillToolList(DetectInstalledTools());
    });
    toolsLayout->addLayout(toolBar);
    auto* paramBar = new QHBoxLayout;
    EDT_Param = new QLineEdit(tools);
    EDT_Param->setObjectName("EDT_Param");
    paramBar->addWidget(EDT_Param, 1);
    const auto insert = [this](const char* word) {
        // The special words go in at the cursor, and only while a tool is current. The row itself
        // does not change until the "Zmiana parametru" button copies the field into it.
        if (!LST_Dodatki->currentItem()) return;
        EDT_Param->insert(QString::fromLatin1(word));
    };
    button(paramBar, "BTN_Param_AktualnaStr", "Parametr specjalny - aktualny dokument", [insert] { insert("$aktualdok"); });
    button(paramBar, "BTN_Param_AktualnaDir", "Parametr specjalny - aktualny folder", [insert] { insert("$aktualfld"); });
    button(paramBar, "BTN_Param_Zmien", "Zmiana parametru", [this] {
        // An empty parameter is kept as a single space, as in AddTool() and in the remove handler
        // below. SelectedParamsChanged() trims it, so the field still appears empty.
        if (QTreeWidgetItem* item = LST_Dodatki->currentItem())
            item->setText(1, EDT_Param->text().isEmpty() ? QStringLiteral(" ") : EDT_Param->text());
    });
    button(paramBar, "BTN_Param_Usun", "Usunięcie parametru", [this] {
        EDT_Param->clear();
        if (QTreeWidgetItem* item = LST_Dodatki->currentItem()) item->setText(1, QStringLiteral(" "));
    });
    toolsLayout->addLayout(paramBar);
    // Connected before the list is first filled, so the parameter field follows the current row
    // from the start.
    connect(LST_Dodatki, &QTreeWidget::currentItemChanged, this, [this] { SelectedParamsChanged(); });
    tabs->addTab(tools, Q("Dodatkowe narzędzia"));

    auto* help = new QWidget(tabs);
    auto* helpLayout = new QVBoxLayout(help);
    auto* helpGroup = new QGroupBox(Q("Ustawienia dla HTML Help"), help);
    auto* helpGrid = new QGridLayout(helpGroup);
    helpGrid->addWidget(new QLabel(Q("Pełna ścieżka do kompilatora CHM (plik hhc.exe):"), helpGroup), 0, 0, 1, 2);
    EDT_HHCFullPathName = new QLineEdit(AnsiQ(foundation::HHCFullPathName), helpGroup);
    EDT_HHCFullPathName->setObjectName("EDT_HHCFullPathName");
    helpGrid->addWidget(EDT_HHCFullPathName, 1, 0);
    auto* select = new QPushButton(QStringLiteral("..."), helpGroup);
    select->setObjectName("BTN_HHCSelect");
    select->setToolTip(Q("Wskaż lokalizację programu kompilatora HTML Help"));
    connect(select, &QPushButton::clicked, this, [this] {
        foundation::TBoxOwnerScope owner(this);
        const AnsiString path = foundation::ExecuteOpenDialog(QAnsi(EDT_HHCFullPathName->text()), "Wszystkie pliki|*",
                                                              "Wybierz kompilator HTML Help (plik hhc.exe)", this);
        // An empty result leaves the path in the field as it was.
        if (!path.empty()) EDT_HHCFullPathName->setText(AnsiQ(path));
    });
    helpGrid->addWidget(select, 1, 1);
    helpLayout->addWidget(helpGroup);
    helpLayout->addStretch();
    tabs->addTab(help, Q("HTML Help"));

    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    const auto bottomButton = [&](const char* name, const char* caption) {
        auto* b = new QPushButton(Q(caption), this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        bottom->addWidget(b);
        return b;
    };
    QPushButton* ok = bottomButton("Przycisk_OK", "&Zastosuj i zamknij");
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] {
        // A refusal, be it from the instance check or from a bad tool row, keeps the dialog open
        // with all entries.
        if (Przycisk_OKClick()) accept();
    });
    connect(bottomButton("Przycisk_Apply", "Za&stosuj"), &QPushButton::clicked, this, [this] { Przycisk_OKClick(); });
    connect(bottomButton("Przycisk_Anuluj", "&Anuluj"), &QPushButton::clicked, this, &QDialog::reject);
    connect(bottomButton("Przycisk_Pomoc", "&Pomoc"), &QPushButton::clicked, this, [] { foundation::OpenHelpTopic(1020); });
    layout->addLayout(bottom);
    // Comes last because it needs LST_Dodatki, which exists only after the tools page has been
    // built.
    FillToolList(app::ExternalToolsList);
    resize(760, 480);
}

void TFRM_SettingsAddTools::FillToolList(const AnsiString& tools) {
    // The namespace is spelled out because the member of the same name would hide the free
    // function, which parses the list text into rows.
    for (const TToolRow& row : settings::FillToolList(tools)) {
        auto* item = new QTreeWidgetItem(LST_Dodatki, {AnsiQ(row.name), AnsiQ(row.params)});
        item->setFlags(item->flags() | Qt::ItemIsEditable);
        // Path and shortcut have no column of their own and travel with the item as a two-entry
        // list: 0 is the path, 1 the shortcut. Rows() reads them back by these positions.
        item->setData(0, kRowData, QStringList{AnsiQ(row.path), AnsiQ(row.shortcut)});
    }
}

// Rows come in the order shown, which depends on the sorting. value() returns an empty string for
// a missing entry instead of failing as an index would.
std::vector<TToolRow> TFRM_SettingsAddTools::Rows() const {
    std::vector<TToolRow> rows;
    for (int i = 0; i < LST_Dodatki->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = LST_Dodatki->topLevelItem(i);
        const QStringList data = item->data(0, kRowData).toStringList();
        rows.push_back({QAnsi(item->text(0)), QAnsi(item->text(1)), QAnsi(data.value(0)), QAnsi(data.value(1))});
    }
    return rows;
}

void TFRM_SettingsAddTools::SetRows(const std::vector<TToolRow>& rows) {
    LST_Dodatki->clear();
    // The rows pass through the same text form in which the list is saved, so the widget shows
    // what a reload of that text would give.
    FillToolList(StoreToolList(rows));
}

// Refuses a program whose path is already listed, tells the user and returns false. Otherwise the
// new row becomes current and focused, ready for its parameters.
bool TFRM_SettingsAddTools::AddTool(const AnsiString& path, const AnsiString& name) {
    std::vector<AnsiString> paths;
    for (const TToolRow& r : Rows()) paths.push_back(r.path);
    if (ProgramPathListed(paths, path)) {
        foundation::ShowMessageDlg(foundation::kMsgInformation, "Informacja", "To narzędzie jest już na liście!");
        return false;
    }
    auto* item = new QTreeWidgetItem(LST_Dodatki, {AnsiQ(name), QStringLiteral(" ")});
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    item->setData(0, kRowData, QStringList{AnsiQ(path), QStringLiteral(" ")});
    // Making the row current also fires SelectedParamsChanged(), which trims the single space and
    // so empties the parameter field left from the previous tool.
    LST_Dodatki->setCurrentItem(item);
    LST_Dodatki->scrollToItem(item);
    LST_Dodatki->setFocus();
    return true;
}

void TFRM_SettingsAddTools::SelectedParamsChanged() {
    // With no current row, as after the list is cleared, the field keeps its text.
    if (QTreeWidgetItem* item = LST_Dodatki->currentItem()) EDT_Param->setText(item->text(1).trimmed());
}

bool TFRM_SettingsAddTools::Przycisk_OKClick() {
    // Asked before anything is touched: on refusal neither the globals nor the store have changed.
    if (!app::ConfirmSingleInstance([] { return app::OtherCopyRunning(); })) return false;
    foundation::TBoxOwnerScope owner(this);
    const std::vector<TToolRow> rows = Rows();
    // Names are value names of the store: one that cannot be stored is refused, not lost.
    if (const auto problem = ToolRowsProblem(rows)) {
        foundation::ShowMessageDlg(foundation::kMsgWarning, "Uwaga!", *problem);
        return false;
    }
    // The globals are set before the write below, because SaveMainSettings() gets no arguments and
    // the new values have to be in place when it runs.
    app::ExternalToolsList = StoreToolList(rows);
    foundation::HHCFullPathName = QAnsi(EDT_HHCFullPathName->text());
    // The Tidy values and the main settings are written in one atomic step, so the store does not
    // end up with only part of them. The lambda runs within this call, which makes capturing by
    // reference fine.
    foundation::WriteSettingsAtomically([&] {
        foundation::WriteSettingString("Tidy", "NewEmptyTags", QAnsi(EDT_Tidy_New_Empty_Tags->text()));
        foundation::WriteSettingString("Tidy", "NewInlineTags", QAnsi(EDT_Tidy_New_Inline_Tags->text()));
        foundation::WriteSettingString("Tidy", "NewBlocklevelTags", QAnsi(EDT_Tidy_New_Blocklevel_Tags->text()));
        foundation::WriteSettingString("Tidy", "NewPreTags", QAnsi(EDT_Tidy_New_Pre_Tags->text()));
        app::SaveMainSettings();
    });
    // Runs after the new list is in place, for OK and Apply alike, so the menus show the changed
    // tools without a restart.
    RunAction("BuildBrowserAndToolMenus");
    return true;
}

// ---- TFRM_SettingsExportOptions

TFRM_SettingsExportOptions::TFRM_SettingsExportOptions(QWidget* parent) : QDialog(parent) {
    setObjectName("FRM_SettingsExportOptions");
    setWindowTitle(Q("Wybór eksportu ustawień"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(Q("Wybierz zakres eksportu ustawień"), this));
    // Radio buttons with the same parent exclude each other, so these two need no button group,
    // and following one of them is enough to know both.
    RAD_EsportAll = new QRadioButton(Q("Eksportuj wszystkie ustawienia z rejestru"), this);
    RAD_EsportAll->setObjectName("RAD_EsportAll");
    RAD_EsportSelected = new QRadioButton(Q("Eksportuj wszystkie oprócz:"), this);
    RAD_EsportSelected->setObjectName("RAD_EsportSelected");
    CHK_Projects = new QCheckBox(Q("Ustawienia projektów"), this);
    CHK_Projects->setObjectName("CHK_Projects");
    CHK_FTP = new QCheckBox(Q("Ustawienia serwerów FTP i WebDAV"), this);
    CHK_FTP->setObjectName("CHK_FTP");
    CHK_SQL = new QCheckBox(Q("Ustawienia serwerów SQL"), this);
    CHK_SQL->setObjectName("CHK_SQL");
    CHK_Passwords = new QCheckBox(Q("Dołącz zapamiętane hasła (zapisane w pliku jawnym tekstem)"), this);
    CHK_Passwords->setObjectName("CHK_Passwords");
    layout->addWidget(RAD_EsportAll);
    layout->addWidget(RAD_EsportSelected);
    for (QCheckBox* box : {CHK_Projects, CHK_FTP, CHK_SQL}) {
        auto* row = new QHBoxLayout;
        // The indent shows that the three boxes belong to the second radio button; the password
        // box below stands at the margin and applies to both choices.
        row->addSpacing(20);
        row->addWidget(box);
        layout->addLayout(row);
    }
    layout->addWidget(CHK_Passwords);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(Q("&OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName("OKButton");
    ok->setDefault(true);
    buttons->addButton(Q("&Anuluj"), QDialogButtonBox::RejectRole)->setObjectName("CancelButton");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // Restores the remembered scope and exclusions. The password box is not set from it, so it
    // starts unchecked each time the dialog opens.
    const TExportChoice choice = LoadExportChoice();
    RAD_EsportAll->setChecked(choice.exportAll);
    RAD_EsportSelected->setChecked(!choice.exportAll);
    CHK_Projects->setChecked(choice.excludeProjects);
    CHK_FTP->setChecked(choice.excludeFTP);
    CHK_SQL->setChecked(choice.excludeSQL);
    connect(RAD_EsportAll, &QRadioButton::toggled, this, [this] { RAD_EsportAllClick(); });
    // The handler was connected after the radio buttons were set, so it is called once by hand to
    // give the boxes their first enabled state.
    RAD_EsportAllClick();
}

TFRM_SettingsExportOptions::~TFRM_SettingsExportOptions() {
    // The choices shown last are remembered, also after Cancel.
    try {
        // The child widgets still exist here, as QWidget deletes them only after this body, so
        // Choice() can read them. The catch is needed because an exception leaving a destructor
        // would end the program.
        SaveExportChoice(Choice());
    } catch (const std::exception&) {
    }
}

void TFRM_SettingsExportOptions::RAD_EsportAllClick() {
    const bool selected = RAD_EsportSelected->isChecked();
    // Disabling a box keeps its check mark, so switching to the full export and back brings the
    // former exclusions up again.
    for (QCheckBox* box : {CHK_Projects, CHK_FTP, CHK_SQL}) box->setEnabled(selected);
}

// The exclusion flags are reported even when everything is exported, so a caller has to look at
// exportAll before it uses them. The password flag holds in both cases.
TExportChoice TFRM_SettingsExportOptions::Choice() const {
    TExportChoice c;
    c.exportAll = RAD_EsportAll->isChecked();
    c.excludeProjects = CHK_Projects->isChecked();
    c.excludeFTP = CHK_FTP->isChecked();
    c.excludeSQL = CHK_SQL->isChecked();
    c.withPasswords = CHK_Passwords->isChecked();
    return c;
}

} // namespace settings::ui
