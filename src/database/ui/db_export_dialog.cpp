#include "database/ui/db_export_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "database/db_structure.h"
#include "database/sql_file.h"
#include "database/ui/db_query_dialog.h"
#include "database/ui/query_input_dialog.h"
#include "database/sql_text.h"
#include "database/ui/db_grid_model.h"
#include "database/ui/sql_highlighter.h"
#include "database/ui/sql_panel_hooks.h"
#include "foundation/encodings.h"
#include "foundation/files.h"
#include "platform/clipboard.h"
#include "foundation/question_sets.h"
#include "foundation/settings_store.h"
#include "foundation/ui/help_topics.h"
#include "foundation/ui/task_dialog.h"
#include "platform/ui/modal_runner.h"

namespace database::ui {

namespace {

constexpr const char* kKey = "Windows\\FRM_DbExportDlg";

QRadioButton* Radio(QWidget* parent, const char* name, const char* text) {
    auto* r = new QRadioButton(T(text), parent);
    r->setObjectName(name);
    return r;
}

QCheckBox* Check(QWidget* parent, const char* name, const char* text) {
    auto* c = new QCheckBox(T(text), parent);
    c->setObjectName(name);
    return c;
}

// The structure in front of an SQL export: the table as the server writes it (its checks,
// such as a JSON column's, and options included), else built from its columns.
AnsiString CreateSqlOf(const AnsiString& table, const TDbConnector& structure) {
    if (!structure.CreateTableText.empty()) return structure.CreateTableText + ";";
    return BuildCreateTableSql(table, structure.Fields, structure.Indexes) + ";";
}

} // namespace

AnsiString TableNameFromQuery(const AnsiString& query) {
    const size_t at = query.find(" FROM ");
    if (at == AnsiString::npos) return {};
    AnsiString rest = query.substr(at + 6);
    const size_t blank = rest.find(' ');
    if (blank != AnsiString::npos) rest.resize(blank);
    AnsiString out;
    for (char c : rest)
        if (c != '\'' && c != '"' && c != '`') out += c;
    return out;
}

TFRM_DbExportDlg::TFRM_DbExportDlg(QWidget* parent) : QDialog(parent) {
    setObjectName("FRM_DbExportDlg");
    setWindowTitle(T("Kreator eksportu z bazy danych"));
    auto* root = new QVBoxLayout(this);
    Notebook = new QStackedWidget(this);
    root->addWidget(Notebook, 1);

    auto* p1 = new QWidget(Notebook);
    auto* l1 = new QVBoxLayout(p1);
    RAD_Export_Table = Radio(p1, "RAD_Export_Table", "pojedynczą tabelę:");
    LST_Tables = new QListWidget(p1);
    LST_Tables->setObjectName("LST_Tables");
    RAD_Export_SqlQuery = Radio(p1, "RAD_Export_SqlQuery", "wynik działania zapytania SQL:");
    MEM_SqlQuery = new QPlainTextEdit(p1);
    MEM_SqlQuery->setObjectName("MEM_SqlQuery");
    MakeSqlEditor(MEM_SqlQuery);
    RAD_Export_ManyTables = Radio(p1, "RAD_Export_ManyTables", "kilka tabel bądź całą bazę danych");
    RAD_Export_Table->setChecked(true);
    auto* sqlTools = new QHBoxLayout;
    BTN_SqlWizard = new QPushButton(T("Kreator zapytania SQL"), p1);
    BTN_SqlWizard->setObjectName("BTN_SqlWizard");
    BTN_UseSqlFromCurrentDoc = new QPushButton(T("Z bieżącego dokumentu"), p1);
    BTN_UseSqlFromCurrentDoc->setObjectName("BTN_UseSqlFromCurrentDoc");
    BTN_SqlOpen = new QPushButton(T("Z pliku..."), p1);
    BTN_SqlOpen->setObjectName("BTN_SqlOpen");
    BTN_FavouriteQueries = new QPushButton(T("Ulubione zapytania"), p1);
    BTN_FavouriteQueries->setObjectName("BTN_FavouriteQueries");
    auto* favourites = new QMenu(BTN_FavouriteQueries);
    favourites->setObjectName("PMNU_FavouriteQueries");
    BTN_FavouriteQueries->setMenu(favourites);
    connect(favourites, &QMenu::aboutToShow, this, [this, favourites] { PMNU_FavouriteQueriesPopup(favourites); });
    for (QPushButton* b : {BTN_SqlWizard, BTN_UseSqlFromCurrentDoc, BTN_SqlOpen, BTN_FavouriteQueries}) sqlTools->addWidget(b);
    sqlTools->addStretch();
    l1->addWidget(RAD_Export_Table);
    l1->addWidget(LST_Tables);
    l1->addWidget(RAD_Export_SqlQuery);
    l1->addLayout(sqlTools);
    l1->addWidget(MEM_SqlQuery);
    l1->addWidget(RAD_Export_ManyTables);
    MEM_SqlQuery->installEventFilter(this);
    connect(BTN_SqlWizard, &QPushButton::clicked, this, [this] { BTN_SqlWizardClick(); });
    connect(BTN_UseSqlFromCurrentDoc, &QPushButton::clicked, this, [this] {
        if (SqlPanelHooks().currentDocumentText) MEM_SqlQuery->setPlainText(Q(SqlPanelHooks().currentDocumentText()));
    });
    connect(BTN_SqlOpen, &QPushButton::clicked, this, [this] {
        AnsiString path;
        auto& h = SqlPanelHooks();
        if (!h.chooseFile || !h.chooseFile(false, "Wybierz plik SQL", "Plik SQL (*.sql);;Wszystkie pliki (*)", path, this)) return;
        try {
            MEM_SqlQuery->setPlainText(Q(LoadSqlFile(path)));
        } catch (const std::exception&) {
            foundation::ShowMessageDlg(foundation::kMsgError, "Błąd!", "Próba odczytania pliku nie powiodła się!", this);
        }
    });
    for (QRadioButton* r : {RAD_Export_Table, RAD_Export_SqlQuery, RAD_Export_ManyTables})
        connect(r, &QRadioButton::toggled, this, [this] { SourceRules(); });
    Notebook->addWidget(p1);

    auto* p1b = new QWidget(Notebook);
    auto* l1b = new QVBoxLayout(p1b);
    LST_ManyTables = new QListWidget(p1b);
    LST_ManyTables->setObjectName("LST_ManyTables");
    auto* check = new QPushButton(T("Zaznacz"), p1b);
    auto* uncheck = new QPushButton(T("Odznacz"), p1b);
    LBL_TablesSelected = new QLabel(T("Wybrano tabel: %1").arg(0), p1b);
    l1b->addWidget(LST_ManyTables, 1);
    auto* row = new QHBoxLayout;
    row->addWidget(check);
    row->addWidget(uncheck);
    row->addWidget(LBL_TablesSelected, 1);
    l1b->addLayout(row);
    auto tick = [this](bool on) {
        for (int i = 0; i < LST_ManyTables->count(); ++i) LST_ManyTables->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    };
    connect(check, &QPushButton::clicked, this, [tick] { tick(true); });
    connect(uncheck, &QPushButton::clicked, this, [tick] { tick(false); });
    connect(LST_ManyTables, &QListWidget::itemChanged, this, [this] {
        int n = 0;
        for (int i = 0; i < LST_ManyTables->count(); ++i) n += LST_ManyTables->item(i)->checkState() == Qt::Checked;
        LBL_TablesSelected->setText(T("Wybrano tabel: %1").arg(n));
    });
    Notebook->addWidget(p1b);

    auto* p2 = new QWidget(Notebook);
    auto* l2 = new QVBoxLayout(p2);
    l2->addWidget(new QLabel(T("W tej chwili kreator pobiera informacje z bazy danych..."), p2));
    LBL_CurrentMultiTable = new QLabel(p2);
    ProgressBar = new QProgressBar(p2);
    BTN_Stop = new QPushButton(T("Zatrzymaj pobieranie danych"), p2);
    l2->addWidget(LBL_CurrentMultiTable);
    l2->addWidget(ProgressBar);
    l2->addWidget(BTN_Stop);
    l2->addStretch();
    connect(BTN_Stop, &QPushButton::clicked, this, [this] {
        if (Connector && Connector->Busy()) Connector->Stop();
    });
    Notebook->addWidget(p2);

    auto* p3 = new QWidget(Notebook);
    auto* l3 = new QVBoxLayout(p3);
    Db_Grid = new QTableView(p3);
    model_ = new TDbGridModel(Db_Grid);
    Db_Grid->setModel(model_);
    l3->addWidget(Db_Grid);
    LBL_PreviewRows = new QLabel(p3);
    LBL_PreviewRows->setObjectName("LBL_PreviewRows");
    LBL_PreviewRows->hide();
    l3->addWidget(LBL_PreviewRows);
    Notebook->addWidget(p3);

    auto* p4 = new QWidget(Notebook);
    auto* l4 = new QVBoxLayout(p4);
    RAD_Format_Html = Radio(p4, "RAD_Format_Html", "HTML");
    RAD_Format_Xml = Radio(p4, "RAD_Format_Xml", "XML");
    RAD_Format_Csv = Radio(p4, "RAD_Format_Csv", "CSV");
    RAD_Format_Rtf = Radio(p4, "RAD_Format_Rtf", "RTF (Rich Text Format)");
    RAD_Format_Excel = Radio(p4, "RAD_Format_Excel", "MS Excel");
    RAD_Format_SqlInsert = Radio(p4, "RAD_Format_SqlInsert", "polecenia SQL");
    for (QRadioButton* r : {RAD_Format_Html, RAD_Format_Xml, RAD_Format_Csv, RAD_Format_Rtf, RAD_Format_Excel, RAD_Format_SqlInsert}) {
        l4->addWidget(r);
        connect(r, &QRadioButton::toggled, this, [this] { SqlOptionRules(); });
    }
    CHK_Format_SqlInsert_CreateTable = Check(p4, "CHK_Format_SqlInsert_CreateTable", "dodaj polecenie CREATE TABLE");
    CHK_Format_SqlInsert_DropTable = Check(p4, "CHK_Format_SqlInsert_DropTable", "dodaj polecenie DROP TABLE IF EXISTS");
    CHK_SQL_InsertInto = Check(p4, "CHK_SQL_InsertInto", "dodaj polecenia INSERT INTO z danymi");
    CHK_NoFieldsNames = Check(p4, "CHK_NoFieldsNames", "bez nazw pól");
    CHK_InsertWithIgnore = Check(p4, "CHK_InsertWithIgnore", "INSERT IGNORE");
    CHK_UseReplaceNotInsert = Check(p4, "CHK_UseReplaceNotInsert", "REPLACE zamiast INSERT");
    for (QCheckBox* c : {CHK_Format_SqlInsert_CreateTable, CHK_Format_SqlInsert_DropTable, CHK_SQL_InsertInto, CHK_NoFieldsNames,
                         CHK_InsertWithIgnore, CHK_UseReplaceNotInsert}) {
        l4->addWidget(c);
        connect(c, &QCheckBox::toggled, this, [this] { SqlOptionRules(); });
    }
    Notebook->addWidget(p4);

    auto* p5 = new QWidget(Notebook);
    auto* l5 = new QGridLayout(p5);
    RAD_Target_Clipboard = Radio(p5, "RAD_Target_Clipboard", "eksportuj do schowka");
    RAD_Target_Editor = Radio(p5, "RAD_Target_Editor", "eksportuj do edytora:");
    auto* editorBox = new QWidget(p5);
    auto* el = new QVBoxLayout(editorBox);
    RAD_Target_Editor_NewDocument = Radio(editorBox, "RAD_Target_Editor_NewDocument", "utwórz nowy dokument");
    RAD_Target_Editor_Insert = Radio(editorBox, "RAD_Target_Editor_Insert", "wstaw w miejsce kursora");
    el->addWidget(RAD_Target_Editor_NewDocument);
    el->addWidget(RAD_Target_Editor_Insert);
    RAD_Target_File = Radio(p5, "RAD_Target_File", "eksportuj do pliku:");
    EDT_Target_File = new QLineEdit(p5);
    EDT_Target_File->setObjectName("EDT_Target_File");
    auto* fileButton = new QPushButton(QStringLiteral("..."), p5);
    CHK_Target_File_Open = Check(p5, "CHK_Target_File_Open", "po wyeksportowaniu otwórz ten plik w Vorlan");
    EDT_HtmlCssFile = new QLineEdit(p5);
    l5->addWidget(RAD_Target_Clipboard, 0, 0, 1, 2);
    l5->addWidget(RAD_Target_Editor, 1, 0, 1, 2);
    l5->addWidget(editorBox, 2, 0, 1, 2);
    l5->addWidget(RAD_Target_File, 3, 0, 1, 2);
    l5->addWidget(EDT_Target_File, 4, 0);
    l5->addWidget(fileButton, 4, 1);
    l5->addWidget(CHK_Target_File_Open, 5, 0, 1, 2);
    l5->addWidget(new QLabel(T("Arkusz stylów:"), p5), 6, 0, 1, 2);
    l5->addWidget(EDT_HtmlCssFile, 7, 0, 1, 2);
    for (QRadioButton* r : {RAD_Target_Clipboard, RAD_Target_Editor, RAD_Target_File})
        connect(r, &QRadioButton::toggled, this, [this] { TargetRules(); });
    connect(fileButton, &QPushButton::clicked, this, [this] {
        AnsiString path = A(EDT_Target_File->text().trimmed());
        static const char* const kFilters[] = {"Plik baz danych CSV (*.csv)", "Plik XML (*.xml)", "Dokument HTML (*.html *.htm)",
                                               "Plik SQL (*.sql);;Plik tekstowy (*.txt)", "Dokument RTF (*.rtf)", "Arkusz Excel (*.xls)"};
        const std::string filter = std::string(kFilters[Format()]) + ";;Wszystkie pliki (*)";
        if (SqlPanelHooks().chooseFile && SqlPanelHooks().chooseFile(true, "Eksportuj do pliku...", filter, path, this))
            EDT_Target_File->setText(Q(path));
    });
    const auto chooseCss = [this] {
        AnsiString path;
        if (SqlPanelHooks().chooseFile &&
            SqlPanelHooks().chooseFile(false, "Wybierz arkusz stylów...", "Arkusz stylów (*.css *.less *.scss);;Wszystkie pliki (*)", path, this)) {
            EDT_HtmlCssFile->setText(Q(path));
            EDT_HtmlCssFile_2->setText(Q(path));
        }
    };
    auto* cssButton = new QPushButton(QStringLiteral("..."), p5);
    cssButton->setObjectName("BTN_HtmlCssFile");
    l5->addWidget(cssButton, 7, 2);
    connect(cssButton, &QPushButton::clicked, this, chooseCss);
    Notebook->addWidget(p5);

    auto* p5b = new QWidget(Notebook);
    auto* l5b = new QVBoxLayout(p5b);
    l5b->addWidget(new QLabel(T("* = nazwa tabeli"), p5b));
    EDT_Target_Files = new QLineEdit(p5b);
    EDT_Target_Files->setObjectName("EDT_Target_Files");
    auto* filesRow = new QHBoxLayout;
    filesRow->addWidget(EDT_Target_Files, 1);
    auto* folderButton = new QPushButton(QStringLiteral("..."), p5b);
    folderButton->setObjectName("BTN_Target_Files");
    folderButton->setToolTip(T("Wskaż folder docelowy"));
    filesRow->addWidget(folderButton);
    l5b->addLayout(filesRow);
    connect(folderButton, &QPushButton::clicked, this, [this] {
        const QString current = EDT_Target_Files->text().trimmed();
        QString start = QFileInfo(current).path();
        if (current.isEmpty() || !QFileInfo(start).isDir()) {
            const AnsiString service = foundation::ReadSettingString("Main", "ServiceStartFolder", "");
            start = !service.empty() && QFileInfo(Q(service)).isDir() ? Q(service) : QDir::homePath();
        }
        AnsiString folder = A(start);
        if (!SqlPanelHooks().chooseFolder ||
            !SqlPanelHooks().chooseFolder("Wybierz folder docelowy dla wyeksportowanych danych:", folder, this))
            return;
        static const char* const kExt[] = {"*.csv", "*.xml", "*.html", "*.sql", "*.rtf", "*.xls"};
        QString dir = Q(folder);
        if (!dir.endsWith(QLatin1Char('/'))) dir += QLatin1Char('/');
        EDT_Target_Files->setText(dir + QString::fromLatin1(kExt[Format()]));
    });
    CHK_Target_Files_OpenInEditor = Check(p5b, "CHK_Target_Files_OpenInEditor", "po zakończeniu eksportu otwórz pliki wynikowe w edytorze");
    l5b->addWidget(CHK_Target_Files_OpenInEditor);
    EDT_HtmlCssFile_2 = new QLineEdit(p5b);
    auto* cssRow = new QHBoxLayout;
    cssRow->addWidget(EDT_HtmlCssFile_2, 1);
    auto* cssButton2 = new QPushButton(QStringLiteral("..."), p5b);
    cssButton2->setToolTip(T("Wybierz arkusz stylów"));
    cssRow->addWidget(cssButton2);
    l5b->addLayout(cssRow);
    connect(cssButton2, &QPushButton::clicked, this, chooseCss);
    l5b->addStretch();
    Notebook->addWidget(p5b);

    const TWizardButtons wizard = AddWizardButtons(this, root, 1430);
    BTN_Prev = wizard.prev;
    BTN_Next = wizard.next;
    BTN_End = wizard.finish;
    connect(BTN_Prev, &QPushButton::clicked, this, [this] { BTN_PrevClick(); });
    connect(BTN_Next, &QPushButton::clicked, this, [this] { BTN_NextClick(); });
    connect(BTN_End, &QPushButton::clicked, this, [this] { BTN_EndClick(); });
    resize(620, 460);
    LoadSettings();
    GoTo(TAB_1);
}

TFRM_DbExportDlg::~TFRM_DbExportDlg() {
    model_->SetDataSet(nullptr);
    if (Connector) {
        try {
            Connector->Stop();
        } catch (...) {
        }
    }
}

bool TFRM_DbExportDlg::PrepareExport(TDbServerSetting* server, std::vector<AnsiString> tables, const AnsiString& query,
                                     const AnsiString& table) {
    Server = server;
    std::sort(tables.begin(), tables.end(), [](const AnsiString& a, const AnsiString& b) { return Q(a).compare(Q(b), Qt::CaseInsensitive) < 0; });
    tables_ = tables;
    LST_Tables->clear();
    LST_ManyTables->clear();
    for (const AnsiString& t : tables) {
        LST_Tables->addItem(Q(t));
        auto* item = new QListWidgetItem(Q(t), LST_ManyTables);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    int at = 0;
    for (int i = 0; i < LST_Tables->count(); ++i)
        if (A(LST_Tables->item(i)->text()) == table) at = i;
    if (LST_Tables->count()) LST_Tables->setCurrentRow(at);
    if (table.empty()) RAD_Export_ManyTables->setChecked(true);
    else RAD_Export_Table->setChecked(true);
    MEM_SqlQuery->setPlainText(Q(query));
    if (!query.empty()) RAD_Export_SqlQuery->setChecked(true);
    SourceRules();
    return true;
}

void TFRM_DbExportDlg::ChooseEditorInsertTarget() {
    RAD_Target_Editor->setChecked(true);
    RAD_Target_Editor_Insert->setChecked(true);
}

TDbExportFormat TFRM_DbExportDlg::Format() const {
    if (RAD_Format_Html->isChecked()) return dfHtml;
    if (RAD_Format_Xml->isChecked()) return dfXml;
    if (RAD_Format_Csv->isChecked()) return dfCsv;
    if (RAD_Format_Rtf->isChecked()) return dfRtf;
    if (RAD_Format_Excel->isChecked()) return dfExcel;
    return dfSql;
}

bool TFRM_DbExportDlg::ManyTables() const { return RAD_Export_ManyTables->isChecked(); }

void TFRM_DbExportDlg::SourceRules() {
    const bool query = RAD_Export_SqlQuery->isChecked();
    LST_Tables->setEnabled(RAD_Export_Table->isChecked());
    BTN_SqlWizard->setEnabled(query);
    BTN_SqlOpen->setEnabled(query);
    BTN_FavouriteQueries->setEnabled(query && Server &&
                                     (Server->FavouriteQueries.Count() > 0 || Server->FavouriteQueriesStrings.Count() > 0));
    BTN_UseSqlFromCurrentDoc->setEnabled(query && SqlPanelHooks().hasDocument && SqlPanelHooks().hasDocument());
    // A wizard query's text is edited in the wizard, not here.
    MEM_SqlQuery->setReadOnly(!query || WizardQuery != nullptr);
}

void TFRM_DbExportDlg::BTN_SqlWizardClick() {
    TFRM_DbQueryDlg dlg(this);
    std::vector<AnsiString> tables = tables_;
    const AnsiString selected = RAD_Export_Table->isChecked() && LST_Tables->currentItem() ? A(LST_Tables->currentItem()->text()) : AnsiString();
    if (!dlg.Prepare(Server, tables, selected)) return;
    if (WizardQuery) dlg.LoadQuery(*WizardQuery);
    if (platform::RunModal(dlg) == QDialog::Accepted) {
        WizardQuery = std::make_unique<TDbSqlQuery>();
        dlg.StoreQuery(*WizardQuery);
        MEM_SqlQuery->setPlainText(Q(WizardQuery->GetSqlText()));
    }
    SourceRules();
}

void TFRM_DbExportDlg::PMNU_FavouriteQueriesPopup(QMenu* menu) {
    menu->clear();
    if (!Server) return;
    int n = 0;
    for (const TFavouriteEntry& e : FavouriteEntries(*Server)) {
        if (e.table) continue;
        QAction* a = menu->addAction(Q(MakeQueryCaption(e.text)));
        a->setObjectName(QStringLiteral("PMNU_FavouriteQueries_%1").arg(++n));
        a->setToolTip(Q(e.text));
        const TFavouriteEntry entry = e;
        connect(a, &QAction::triggered, this, [this, entry] {
            WizardQuery.reset();
            if (entry.query && Server && entry.index < Server->FavouriteQueries.Count()) {
                WizardQuery = std::make_unique<TDbSqlQuery>();
                WizardQuery->Assign(Server->FavouriteQueries.GetQuery(entry.index));
                MEM_SqlQuery->setPlainText(Q(WizardQuery->GetSqlText()));
            } else {
                MEM_SqlQuery->setPlainText(Q(entry.text));
            }
            SourceRules();
        });
    }
}

void TFRM_DbExportDlg::FlatPanel2MouseDown() {
    if (!RAD_Export_SqlQuery->isChecked() || !WizardQuery) return;
    if (foundation::AskQuestionDlg("Zapytanie SQL",
                                   "Jeżeli zmienisz treść zapytania SQL w tym oknie, nie będziesz mógł ponownie edytować go w "
                                   "\"Kreatorze zapytań\".\r\n\r\nCzy na pewno chcesz włączyć możliwość edycji zapytania w tym oknie?",
                                   foundation::kAskYesNo, this) != IDYES)
        return;
    WizardQuery.reset();
    SourceRules();
}

bool TFRM_DbExportDlg::eventFilter(QObject* watched, QEvent* event) {
    if (watched == MEM_SqlQuery && event->type() == QEvent::MouseButtonPress && WizardQuery) FlatPanel2MouseDown();
    return QDialog::eventFilter(watched, event);
}

void TFRM_DbExportDlg::SqlOptionRules() {
    const bool sql = RAD_Format_SqlInsert->isChecked();
    const bool tables = !RAD_Export_SqlQuery->isChecked();
    CHK_SQL_InsertInto->setEnabled(sql);
    const bool insert = sql && CHK_SQL_InsertInto->isChecked() && tables;
    CHK_NoFieldsNames->setEnabled(insert);
    CHK_InsertWithIgnore->setEnabled(insert);
    CHK_UseReplaceNotInsert->setEnabled(insert);
    CHK_Format_SqlInsert_CreateTable->setEnabled(sql && tables);
    CHK_Format_SqlInsert_DropTable->setEnabled(CHK_Format_SqlInsert_CreateTable->isEnabled() && CHK_Format_SqlInsert_CreateTable->isChecked());
}

void TFRM_DbExportDlg::TargetRules() {
    const bool editor = RAD_Target_Editor->isChecked();
    RAD_Target_Editor_NewDocument->setEnabled(editor);
    RAD_Target_Editor_Insert->setEnabled(editor && SqlPanelHooks().hasDocument && SqlPanelHooks().hasDocument());
    EDT_Target_File->setEnabled(RAD_Target_File->isChecked());
    const TDbExportFormat f = Format();
    CHK_Target_File_Open->setEnabled(RAD_Target_File->isChecked() && f != dfRtf && f != dfExcel);
    EDT_HtmlCssFile->setVisible(f == dfHtml);
    EDT_HtmlCssFile->setEnabled(RAD_Target_File->isChecked() || (editor && RAD_Target_Editor_NewDocument->isChecked()));
}

void TFRM_DbExportDlg::UpdateButtons() {
    const int p = Notebook->currentIndex();
    BTN_Prev->setEnabled(p != TAB_1);
    BTN_Next->setEnabled(p != TAB_5 && p != TAB_5B);
    BTN_End->setEnabled(p == TAB_5 || p == TAB_5B);
}

void TFRM_DbExportDlg::GoTo(Page page) {
    Notebook->setCurrentIndex(page);
    UpdateButtons();
}

bool TFRM_DbExportDlg::Await(const std::function<void(TDbConnector&)>& command) {
    Connector = std::make_unique<TDbConnector>(Server, false);
    try {
        command(*Connector);
    } catch (const std::exception&) {
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Connector->WaitWhileBusy([] { QCoreApplication::processEvents(QEventLoop::AllEvents, 20); });
    QApplication::restoreOverrideCursor();
    return Connector->Succeeded;
}

bool TFRM_DbExportDlg::FetchData() {
    if (!Server) return false;
    const bool table = RAD_Export_Table->isChecked();
    const AnsiString name = LST_Tables->currentItem() ? A(LST_Tables->currentItem()->text()) : AnsiString();
    // The preview reads the first rows only; the export streams them all from the server.
    const AnsiString sql = table ? "SELECT * FROM " + QuoteSqlIdentifier(name) + " LIMIT " + std::to_string(kPreviewRows + 1)
                                 : A(MEM_SqlQuery->toPlainText());
    bool ok = Await([&](TDbConnector& w) { w.OpenQuery({}, sql, kPreviewRows); });
    if (!ok) {
        if (!Connector->Stopped)
            foundation::ShowMessageDlg(foundation::kMsgError, "Błąd!",
                                       FailureText("Próba pobrania danych z bazy nie powiodła się!", Connector->ErrorText), this);
        Connector.reset();
        return false;
    }
    model_->SetDataSet(nullptr);
    FetchedData = std::move(Connector->DataSet);
    LBL_PreviewRows->setText(T("Podgląd pokazuje pierwsze wiersze (%1); wyeksportowane zostaną wszystkie.").arg(kPreviewRows));
    LBL_PreviewRows->setVisible(Connector->MoreRows);
    CreateTableSql.clear();
    if (table) {
        ok = Await([&](TDbConnector& w) { w.ReadTableStructure({}, name); });
        if (ok) {
            CreateTableSql = CreateSqlOf(name, *Connector);
        } else if (!Connector->Stopped) {
            foundation::ShowMessageDlg(foundation::kMsgError, "Błąd!",
                                       FailureText("Próba pobrania informacji o strukturze tabeli nie powiodła się!", Connector->ErrorText), this);
        }
    }
    Connector.reset();
    return ok;
}

void TFRM_DbExportDlg::BTN_NextClick() {
    switch (Notebook->currentIndex()) {
        case TAB_1:
            if (RAD_Export_Table->isChecked() && !LST_Tables->currentItem()) {
                foundation::ShowMessageDlg(foundation::kMsgWarning, "Informacja", "Wybierz tabelę, która zostanie wyeksportowana!", this);
                return;
            }
            if (RAD_Export_SqlQuery->isChecked()) {
                const QString q = MEM_SqlQuery->toPlainText().trimmed();
                if (q.isEmpty()) {
                    foundation::ShowMessageDlg(foundation::kMsgWarning, "Informacja",
                                               "Wpisz zapytanie SQL, którego zawartość zostanie wyeksportowana!", this);
                    return;
                }
                if (!q.left(7).toUpper().startsWith(QStringLiteral("SELECT ")) &&
                    foundation::AskQuestionDlg("Kreator eksportu z bazy danych",
                                               "Wprowadzone zapytanie SQL nie jest zapytaniem typu \"SELECT\".\r\n\r\nCzy na pewno "
                                               "chcesz kontynuować?",
                                               foundation::kAskYesNo, this) != IDYES)
                    return;
            }
            if (ManyTables()) {
                GoTo(TAB_1B);
                return;
            }
            GoTo(TAB_2);
            BTN_Prev->setEnabled(false);
            BTN_Next->setEnabled(false);
            LBL_CurrentMultiTable->clear();
            if (FetchData()) {
                model_->SetDataSet(FetchedData.get());
                GoTo(TAB_3);
            } else {
                GoTo(TAB_1);
            }
            return;
        case TAB_1B: {
            bool any = false;
            for (int i = 0; i < LST_ManyTables->count(); ++i) any = any || LST_ManyTables->item(i)->checkState() == Qt::Checked;
            if (!any) {
                foundation::ShowMessageDlg(foundation::kMsgWarning, "Informacja",
                                           "Wybierz przynajmniej jedną tabelę, która ma zostać wyeksportowana!", this);
                return;
            }
            SqlOptionRules();
            GoTo(TAB_4);
            return;
        }
        case TAB_3:
            SqlOptionRules();
            GoTo(TAB_4);
            return;
        case TAB_4: {
            const bool textTargets = Format() != dfRtf && Format() != dfExcel;
            RAD_Target_Clipboard->setEnabled(textTargets);
            RAD_Target_Editor->setEnabled(textTargets);
            if (!textTargets && (RAD_Target_Clipboard->isChecked() || RAD_Target_Editor->isChecked())) RAD_Target_File->setChecked(true);
            TargetRules();
            CHK_Target_Files_OpenInEditor->setEnabled(textTargets);
            EDT_HtmlCssFile_2->setVisible(Format() == dfHtml);
            GoTo(ManyTables() && Format() != dfSql ? TAB_5B : TAB_5);
            return;
        }
        default:
            return;
    }
}

void TFRM_DbExportDlg::BTN_PrevClick() {
    if (Connector && Connector->Busy()) return;
    switch (Notebook->currentIndex()) {
        case TAB_1B:
        case TAB_2: GoTo(TAB_1); break;
        case TAB_3: GoTo(ManyTables() ? TAB_1B : TAB_1); break;
        case TAB_4: GoTo(ManyTables() ? TAB_1B : TAB_3); break;
        case TAB_5:
        case TAB_5B: GoTo(TAB_4); break;
        default: break;
    }
}

// The rows come from the server again as they are written, never all held at once: a file
// is replaced only when the export is complete, and a lost connection is an error.
bool TFRM_DbExportDlg::Deliver(const TDbExporter& exporter, const AnsiString& sqlText) {
    auto& h = SqlPanelHooks();
    DeliverError.clear();
    const bool toFile = RAD_Target_File->isChecked();
    const bool newDocument = RAD_Target_Editor->isChecked() && RAD_Target_Editor_NewDocument->isChecked();
    if (!toFile && !RAD_Target_Clipboard->isChecked() && !RAD_Target_Editor->isChecked()) return false;
    const AnsiString file = toFile ? TrimBlanks(A(EDT_Target_File->text())) : AnsiString();
    if (!Await([&](TDbConnector& w) { w.ExportQuery({}, sqlText, exporter, file, toFile || newDocument); })) {
        if (!Connector->Stopped) DeliverError = Connector->ErrorText;
        Connector.reset();
        return false;
    }
    AnsiString text = std::move(Connector->ExportText);
    Connector.reset();
    if (toFile) {
        if (CHK_Target_File_Open->isEnabled() && CHK_Target_File_Open->isChecked() && h.openDocument) h.openDocument(file);
        return true;
    }
    // XML and XHTML come as UTF-8: a new document decodes them as it would a file.
    if (newDocument) return h.newDocument && h.newDocument(text, exporter.Format == dfSql ? ".sql" : "", exporter.Format != dfXml && exporter.Format != dfHtml);
    if (exporter.Format == dfXml || exporter.Format == dfHtml)
        text = foundation::DecodeFromEncoding(text, foundation::kEncUtf8, true, foundation::ConversionSettings{});
    if (RAD_Target_Clipboard->isChecked()) platform::CurrentClipboard().SetText(text);
    else if (h.insertIntoActiveDoc) h.insertIntoActiveDoc(text);
    return true;
}

void TFRM_DbExportDlg::BTN_EndClick() {
    if (Connector && Connector->Busy()) return;
    const bool many = Notebook->currentIndex() == TAB_5B;
    if (Notebook->currentIndex() == TAB_5 && RAD_Target_File->isChecked() && EDT_Target_File->text().trimmed().isEmpty()) {
        foundation::ShowMessageDlg(foundation::kMsgInformation, "Informacja", "Musisz wskazać plik docelowy!", this);
        EDT_Target_File->setFocus();
        return;
    }
    if (many) {
        const QString t = EDT_Target_Files->text().trimmed();
        const char* problem = t.isEmpty() ? "Musisz wskazać miejsce, w którym mają być umieszczone pliki wynikowe!"
                              : t.count(QLatin1Char('*')) == 0
                                  ? "Ścieżka docelowa musi zawierać znak \"*\", który będzie odpowiednio zamieniany na nazwy kolejno eksportowanych tabel!"
                              : t.count(QLatin1Char('*')) > 1
                                  ? "Ścieżka docelowa musi zawierać dokładnie jeden znak \"*\"!\r\n\r\nBędzie on odpowiednio zamieniany na nazwy kolejno eksportowanych tabel."
                                  : nullptr;
        if (problem) {
            foundation::ShowMessageDlg(foundation::kMsgInformation, "Informacja", problem, this);
            EDT_Target_Files->setFocus();
            return;
        }
    }
    TDbExporter exporter;
    exporter.InsertData = CHK_SQL_InsertInto->isChecked();
    exporter.NoFieldNames = CHK_NoFieldsNames->isChecked();
    exporter.InsertIgnore = CHK_InsertWithIgnore->isChecked();
    exporter.UseReplace = CHK_UseReplaceNotInsert->isChecked();
    exporter.Format = Format();
    if (exporter.Format == dfHtml) {
        if (RAD_Target_File->isChecked() || many || (RAD_Target_Editor->isChecked() && RAD_Target_Editor_NewDocument->isChecked()))
            exporter.CssFile = TrimBlanks(A((many ? EDT_HtmlCssFile_2 : EDT_HtmlCssFile)->text()));
    }
    if (ManyTables()) {
        RunManyTables(exporter);
    } else {
        exporter.DataSet = FetchedData.get();
        if (RAD_Export_Table->isChecked()) {
            exporter.TableName = LST_Tables->currentItem() ? A(LST_Tables->currentItem()->text()) : AnsiString();
        } else {
            exporter.SqlText = A(MEM_SqlQuery->toPlainText());
            exporter.TableName = TableNameFromQuery(exporter.SqlText);
        }
        if (CHK_Format_SqlInsert_CreateTable->isEnabled() && CHK_Format_SqlInsert_CreateTable->isChecked()) {
            exporter.Preamble = CreateTableSql + "\r\n";
            if (CHK_Format_SqlInsert_DropTable->isEnabled() && CHK_Format_SqlInsert_DropTable->isChecked() && !exporter.TableName.empty())
                exporter.Preamble = "DROP TABLE IF EXISTS " + QuoteSqlIdentifier(exporter.TableName) + ";\r\n" + exporter.Preamble;
        }
        const AnsiString sql = RAD_Export_Table->isChecked() ? "SELECT * FROM " + QuoteSqlIdentifier(exporter.TableName)
                                                             : exporter.SqlText;
        bool ok = false;
        try {
            ok = Deliver(exporter, sql);
        } catch (const std::exception&) {
            ok = false;
        }
        if (ok) {
            finished_ = true;
            accept();
        } else if (DeliverError.empty()) {
            foundation::ShowMessageDlg(foundation::kMsgError, "Błąd!", "Próba przeprowadzenia eksportu nie powiodła się!", this);
        } else {
            foundation::ShowMessageDlg(foundation::kMsgError, "Błąd!",
                                       FailureText("Próba przeprowadzenia eksportu nie powiodła się!", DeliverError), this);
        }
    }
    try {
        SaveSettings();
    } catch (const std::exception&) {
    }
}

void TFRM_DbExportDlg::RunManyTables(TDbExporter& exporter) {
    const Page back = exporter.Format == dfSql ? TAB_5 : TAB_5B;
    GoTo(TAB_2);
    int ticked = 0;
    for (int i = 0; i < LST_ManyTables->count(); ++i) ticked += LST_ManyTables->item(i)->checkState() == Qt::Checked;
    ProgressBar->setRange(0, 1 + ticked);
    ProgressBar->setValue(0);
    std::vector<AnsiString> written;
    AnsiString collected;
    bool complete = true;
    // The folder part of the template, and the name pattern inside it.
    const QString templ = EDT_Target_Files->text().trimmed();
    const qsizetype slash = templ.lastIndexOf(QLatin1Char('/'));
    const AnsiString folder = A(slash >= 0 ? templ.left(slash) : QString());
    const AnsiString pattern = A(slash >= 0 ? templ.mid(slash + 1) : templ);
    for (int i = 0; i < LST_ManyTables->count() && complete; ++i) {
        if (LST_ManyTables->item(i)->checkState() != Qt::Checked) continue;
        const AnsiString table = A(LST_ManyTables->item(i)->text());
        LBL_CurrentMultiTable->setText(T("Tabela: %1").arg(Q(table)));
        ProgressBar->setValue(ProgressBar->value() + 1);
        // One fetch, offered again after a failure until the user gives up.
        const auto fetch = [&](const std::function<void(TDbConnector&)>& command, const char* failure) {
            for (;;) {
                if (Await(command)) return true;
                if (Connector->Stopped ||
                    foundation::AskQuestionDlg("Błąd!", Fmt(failure, {U8(table)}) + "\r\n\r\n" + U8(Connector->ErrorText),
                                               foundation::kAskWarnYesNo, this) != IDYES)
                    return false;
            }
        };
        exporter.DataSet = nullptr;
        exporter.TableName = table;
        exporter.Preamble.clear();
        if (CHK_Format_SqlInsert_CreateTable->isEnabled() && CHK_Format_SqlInsert_CreateTable->isChecked()) {
            complete = fetch([&](TDbConnector& w) { w.ReadTableStructure({}, table); },
                             "Próba pobrania informacji o strukturze tabeli \"%s\" nie powiodła się!");
            if (complete) {
                exporter.Preamble = CreateSqlOf(table, *Connector) + "\r\n";
                if (CHK_Format_SqlInsert_DropTable->isEnabled() && CHK_Format_SqlInsert_DropTable->isChecked())
                    exporter.Preamble = "DROP TABLE IF EXISTS " + QuoteSqlIdentifier(table) + ";\r\n" + exporter.Preamble;
            }
            Connector.reset();
            if (!complete) break;
        }
        try {
            // The table's name is made safe as one file name: the file stays in the folder.
            // The rows are written as they come; the file is replaced only when complete.
            const AnsiString file = exporter.Format == dfSql ? AnsiString() : MakeTableExportFileName(folder, pattern, table);
            const AnsiString select = "SELECT * FROM " + QuoteSqlIdentifier(table);
            complete = fetch([&](TDbConnector& w) { w.ExportQuery({}, select, exporter, file, true); },
                             "Próba pobrania zawartości tabeli \"%s\" nie powiodła się! Czy chcesz ponowić próbę?");
            if (complete && exporter.Format == dfSql) collected += Connector->ExportText + "\r\n\r\n";
            else if (complete) written.push_back(file);
            Connector.reset();
        } catch (const std::exception&) {
            Connector.reset();
            foundation::ShowMessageDlg(foundation::kMsgError, "Błąd!", Fmt("Próba eksportu tabeli \"%s\" nie powiodła się!", {U8(table)}), this);
            complete = false;
        }
        exporter.DataSet = nullptr;
    }
    auto& h = SqlPanelHooks();
    if (complete && exporter.Format == dfSql) {
        if (RAD_Target_File->isChecked()) {
            const AnsiString file = TrimBlanks(A(EDT_Target_File->text()));
            // Written in UTF-8, as the exporter writes one table's SQL.
            try {
                complete = foundation::SaveStringToFile(file, foundation::EncodeToEncoding(collected, foundation::kEncUtf8), false);
            } catch (const std::exception&) {
                complete = false;
            }
            if (complete && CHK_Target_File_Open->isEnabled() && CHK_Target_File_Open->isChecked() && h.openDocument) h.openDocument(file);
        } else if (RAD_Target_Clipboard->isChecked()) {
            platform::CurrentClipboard().SetText(collected);
        } else if (RAD_Target_Editor->isChecked()) {
            if (RAD_Target_Editor_NewDocument->isChecked()) {
                if (h.newDocument) h.newDocument(collected, ".sql", true);
            } else if (h.insertIntoActiveDoc) {
                h.insertIntoActiveDoc(collected);
            }
        }
    }
    if (complete && CHK_Target_Files_OpenInEditor->isEnabled() && CHK_Target_Files_OpenInEditor->isChecked() && h.openDocument)
        for (const AnsiString& f : written) h.openDocument(f);
    GoTo(back);
    if (complete) {
        finished_ = true;
        accept();
    }
}

void TFRM_DbExportDlg::reject() {
    if (Connector && Connector->Busy()) return;
    if (!finished_ && Notebook->currentIndex() != TAB_1 &&
        foundation::AskQuestionDlg("", "Czy chcesz teraz zakończyć działanie kreatora?", foundation::kAskYesNo, this) != IDYES)
        return;
    QDialog::reject();
}

void TFRM_DbExportDlg::LoadSettings() {
    const int format = foundation::ReadSettingInteger(kKey, "Format", 0);
    QRadioButton* formats[] = {RAD_Format_Html, RAD_Format_Xml, RAD_Format_Csv, RAD_Format_Rtf, RAD_Format_Excel, RAD_Format_SqlInsert};
    formats[format >= 0 && format < 6 ? format : 0]->setChecked(true);
    CHK_Format_SqlInsert_CreateTable->setChecked(foundation::ReadSettingString(kKey, "Format_SqlInsert_CreateTable", "0") == "1");
    CHK_Format_SqlInsert_DropTable->setChecked(foundation::ReadSettingString(kKey, "Format_SqlInsert_DropTable", "0") == "1");
    CHK_SQL_InsertInto->setChecked(foundation::ReadSettingString(kKey, "SQL_InsertInto", "1") == "1");
    CHK_UseReplaceNotInsert->setChecked(foundation::ReadSettingString(kKey, "UseReplaceNotInsert", "0") == "1");
    CHK_NoFieldsNames->setChecked(foundation::ReadSettingString(kKey, "NoFieldsNames", "1") == "1");
    CHK_InsertWithIgnore->setChecked(foundation::ReadSettingString(kKey, "InsertWithIgnore", "0") == "1");
    const int target = foundation::ReadSettingInteger(kKey, "Target", 0);
    (target == 1 ? RAD_Target_Clipboard : target == 2 ? RAD_Target_Editor : RAD_Target_File)->setChecked(true);
    RAD_Target_Editor_NewDocument->setChecked(foundation::ReadSettingString(kKey, "Target_Editor_NewDocument", "1") == "1");
    RAD_Target_Editor_Insert->setChecked(foundation::ReadSettingString(kKey, "Target_Editor_Insert", "0") == "1");
    SqlOptionRules();
    TargetRules();
}

void TFRM_DbExportDlg::SaveSettings() {
    const int format = RAD_Format_Html->isChecked() ? 0 : RAD_Format_Xml->isChecked() ? 1 : RAD_Format_Csv->isChecked() ? 2
                       : RAD_Format_Rtf->isChecked() ? 3 : RAD_Format_Excel->isChecked() ? 4 : 5;
    const int target = RAD_Target_File->isChecked() ? 0 : RAD_Target_Clipboard->isChecked() ? 1 : 2;
    auto b = [](bool v) { return v ? "1" : "0"; };
    foundation::WriteSettingsAtomically([&] {
        foundation::WriteSettingString(kKey, "Format", std::to_string(format));
        foundation::WriteSettingString(kKey, "Format_SqlInsert_CreateTable", b(CHK_Format_SqlInsert_CreateTable->isChecked()));
        foundation::WriteSettingString(kKey, "Format_SqlInsert_DropTable", b(CHK_Format_SqlInsert_DropTable->isChecked()));
        foundation::WriteSettingString(kKey, "SQL_InsertInto", b(CHK_SQL_InsertInto->isChecked()));
        foundation::WriteSettingString(kKey, "UseReplaceNotInsert", b(CHK_UseReplaceNotInsert->isChecked()));
        foundation::WriteSettingString(kKey, "NoFieldsNames", b(CHK_NoFieldsNames->isChecked()));
        foundation::WriteSettingString(kKey, "InsertWithIgnore", b(CHK_InsertWithIgnore->isChecked()));
        foundation::WriteSettingString(kKey, "Target", std::to_string(target));
        foundation::WriteSettingString(kKey, "Target_Editor_NewDocument", b(RAD_Target_Editor_NewDocument->isChecked()));
        foundation::WriteSettingString(kKey, "Target_Editor_Insert", b(RAD_Target_Editor_Insert->isChecked()));
    });
}

} // namespace database::ui
