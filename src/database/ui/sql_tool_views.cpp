// The SQL panel's views (structure list and data grid), paging, sorting and record editing.
#include <QAction>
#include <QCoreApplication>
#include <QEventLoop>
#include <QPlainTextEdit>
#include <QActionGroup>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyle>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "database/sql_text.h"
#include "database/ui/db_grid_model.h"
#include "database/ui/query_input_dialog.h"
#include "database/ui/sql_panel_hooks.h"
#include "database/ui/sql_tool_frame.h"
#include "foundation/question_sets.h"
#include "foundation/settings_store.h"
#include "foundation/ui/task_dialog.h"
#include "platform/ui/modal_runner.h"

namespace database::ui {

namespace {

constexpr const char* kSqlToolViewsCaption = "Narzędzia MySQL";
// Page size in rows: it drives the LIMIT clause, the previous and next steps, the last-page
// arithmetic and the test for a full page. The button captions and one message spell out "20" in
// their own text, so a change here has to be made there as well.
constexpr int kPageRows = 20;


// Adds an action with a translated caption and gives it an object name that stays the same in
// every language. The menu owns the action, so callers may keep the bare pointer as long as the
// menu lives.
QAction* Item(QMenu* menu, const char* name, const char* text) {
    QAction* a = menu->addAction(T(text));
    a->setObjectName(name);
    return a;
}

// The "ORDER BY" of a table page: the name quoted, so any column name stays one column.
AnsiString TableStatement(const AnsiString& table, const AnsiString& order, bool desc) {
    AnsiString sql = "SELECT * FROM " + QuoteSqlIdentifier(table);
    // With no order column the clause is left out and desc has no effect, so rows come in whatever
    // order the server gives.
    if (!order.empty()) {
        sql += " ORDER BY " + QuoteSqlIdentifier(order);
        if (desc) sql += " DESC";
    }
    return sql;
}

} // namespace

// Caption for a load the user stopped. It gives the number of rows that arrived instead of a
// range, because the range was never read to its end.
QString StoppedViewCaption(const AnsiString& table, bool sqlView, int rows) {
    QString c = sqlView ? T("Widok: Zapytanie SQL") : T("Widok: Tabela \"%1\"").arg(Q(table));
    return c + QStringLiteral(", ") + T("przerwano pobieranie, pokazano rekordów: %1").arg(rows);
}

// endRow is exclusive on a paged view, while on an unpaged one (firstRow of 0 or less) it is the
// record count itself. First row 21 with 5 rows read gives endRow 26 and the caption "rekordy
// 21-25". When both are equal nothing was read: 1 and 1 means the table or query is empty, 41 and
// 41 means the paging went past the last record.
QString GridViewCaption(const AnsiString& table, bool sqlView, int firstRow, int endRow) {
    QString c = sqlView ? T("Widok: Zapytanie SQL") : T("Widok: Tabela \"%1\"").arg(Q(table));
    c += QStringLiteral(", ");
    if (firstRow <= 0) c += T("wszystkie rekordy (%1)").arg(endRow);
    else if (firstRow < endRow) c += T("rekordy %1-%2").arg(firstRow).arg(endRow - 1);
    else if (firstRow == 1) c += T("brak rekordów");
    else c += T("brak kolejnych rekordów");
    return c;
}

// Builds the right-hand side of the splitter: two tab buttons over a stack holding the structure
// list and the data grid. It has to run before BuildMenus, which attaches actions to Db_Grid and
// LST_Structure and looks up the TBT_FilesBtns toolbar by name.
void TSQL_Tool_Frame::BuildViews() {
    auto* area = new QWidget(SPL_Prev);
    auto* lay = new QVBoxLayout(area);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    auto* tabs = new QToolBar(area);
    tabs->setObjectName("TBT_StructContent");
    BTN_Structure = new QToolButton(tabs);
    BTN_Structure->setObjectName("BTN_Structure");
    BTN_Structure->setText(T("Struktura"));
    BTN_Structure->setCheckable(true);
    BTN_Structure->setChecked(true);
    BTN_Content = new QToolButton(tabs);
    BTN_Content->setObjectName("BTN_Content");
    BTN_Content->setText(T("Zawartość"));
    BTN_Content->setCheckable(true);
    // The tabs listen to clicked and not to toggled, because setChecked does not emit clicked.
    // That lets Tab_ContentChange correct the check marks of both buttons without being called
    // again.
    connect(BTN_Structure, &QToolButton::clicked, this, [this] { Tab_ContentChange(0); });
    connect(BTN_Content, &QToolButton::clicked, this, [this] { Tab_ContentChange(1); });
    tabs->addWidget(BTN_Structure);
    tabs->addWidget(BTN_Content);
    lay->addWidget(tabs);
    PNL_Views = new QStackedWidget(area);
    lay->addWidget(PNL_Views, 1);

    PNL_Structure = new QWidget(PNL_Views);
    PNL_Structure->setObjectName("PNL_Structure");
    auto* sl = new QVBoxLayout(PNL_Structure);
    sl->setContentsMargins(0, 0, 0, 0);
    LST_Structure = new QTreeWidget(PNL_Structure);
    LST_Structure->setObjectName("LST_Structure");
    LST_Structure->setRootIsDecorated(false);
    LST_Structure->setHeaderLabels({T("Nazwa pola"), T("Typ danych"), T("Puste"), T("Domyślna wartość"), T("Inne")});
    LST_Structure->setColumnWidth(0, 100);
    LST_Structure->setColumnWidth(1, 100);
    LST_Structure->setColumnWidth(3, 105);
    LST_Structure->setColumnWidth(4, 90);
    LST_Structure->setSelectionBehavior(QAbstractItemView::SelectRows);
    LST_Structure->setContextMenuPolicy(Qt::CustomContextMenu);
    LST_Structure->installEventFilter(this);
    connect(LST_Structure, &QTreeWidget::itemDoubleClicked, this, [this] { PMNU_Table_PropertiesClick(); });
    // Stands in for the list when the view comes from a query, which has no single table structure
    // to show. ShowView shows one of the two and hides the other.
    PNL_NoStructureTable = new QLabel(T("Widok niedostępny"), PNL_Structure);
    PNL_NoStructureTable->setObjectName("PNL_NoStructureTable");
    PNL_NoStructureTable->setAlignment(Qt::AlignCenter);
    PNL_NoStructureTable->hide();
    sl->addWidget(LST_Structure, 1);
    sl->addWidget(PNL_NoStructureTable, 1);
    PNL_Views->addWidget(PNL_Structure);

    PNL_Content = new QWidget(PNL_Views);
    PNL_Content->setObjectName("PNL_Content");
    auto* cl = new QHBoxLayout(PNL_Content);
    cl->setContentsMargins(0, 0, 0, 0);
    cl->setSpacing(0);
    auto* pages = new QToolBar(PNL_Content);
    pages->setObjectName("TBToolbar3");
    pages->setOrientation(Qt::Vertical);
    BTN_ShowAll = MakeToolButton(pages, "BTN_ShowAll", "Pokaż wszystkie rekordy", true);
    BTN_ShowPartial = MakeToolButton(pages, "BTN_ShowPartial", "Pokaż po 20 rekordów", true);
    // Paging is the starting mode. PagingStart reads the check state of BTN_ShowAll, so these two
    // buttons hold the user's choice even while no table is open.
    BTN_ShowPartial->setChecked(true);
    BTN_FirstPage = MakeToolButton(pages, "BTN_FirstPage", "Pierwsze 20 rekordów");
    BTN_Prev = MakeToolButton(pages, "BTN_Prev", "Poprzednie 20 rekordów");
    BTN_Next = MakeToolButton(pages, "BTN_Next", "Następne 20 rekordów");
    BTN_LastPage = MakeToolButton(pages, "BTN_LastPage", "Ostatnie 20 rekordów");
    BTN_ShowAll->setText(QStringLiteral("*"));
    BTN_ShowPartial->setText(QStringLiteral("20"));
    BTN_FirstPage->setIcon(style()->standardIcon(QStyle::SP_MediaSkipBackward));
    BTN_Prev->setIcon(style()->standardIcon(QStyle::SP_MediaSeekBackward));
    BTN_Next->setIcon(style()->standardIcon(QStyle::SP_MediaSeekForward));
    BTN_LastPage->setIcon(style()->standardIcon(QStyle::SP_MediaSkipForward));
    for (QToolButton* b : {BTN_ShowAll, BTN_ShowPartial, BTN_FirstPage, BTN_Prev, BTN_Next, BTN_LastPage}) pages->addWidget(b);
    // There is nothing to page through yet. LoadGridData decides the state of all four after each
    // load that delivers rows.
    for (QToolButton* b : {BTN_FirstPage, BTN_Prev, BTN_Next, BTN_LastPage}) b->setEnabled(false);
    connect(BTN_ShowAll, &QToolButton::clicked, this, [this] { BTN_ShowAllClick(); });
    connect(BTN_ShowPartial, &QToolButton::clicked, this, [this] { BTN_ShowPartialClick(); });
    connect(BTN_FirstPage, &QToolButton::clicked, this, [this] { BTN_FirstPageClick(); });
    connect(BTN_Prev, &QToolButton::clicked, this, [this] { BTN_PrevClick(); });
    connect(BTN_Next, &QToolButton::clicked, this, [this] { BTN_NextClick(); });
    connect(BTN_LastPage, &QToolButton::clicked, this, [this] { BTN_LastPageClick(); });
    cl->addWidget(pages);
    Db_Grid = new TDbGridView(PNL_Content);
    Db_Grid->setObjectName("Db_Grid");
    GridModel = new TDbGridModel(Db_Grid);
    GridDelegate = new TDbGridDelegate(Db_Grid);
    Db_Grid->setModel(GridModel);
    Db_Grid->setItemDelegate(GridDelegate);
    // The grid stays disabled until a data set is attached; LoadGridData sets this again at the
    // end of its work.
    Db_Grid->setEnabled(false);
    Db_Grid->setContextMenuPolicy(Qt::CustomContextMenu);
    Db_Grid->horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    Db_Grid->horizontalHeader()->setSectionsClickable(true);
    Db_Grid->verticalHeader()->setDefaultSectionSize(Db_Grid->fontMetrics().height() + 6);
    Db_Grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    Db_Grid->installEventFilter(this);
    GridModel->OnChanged = [this] { UpdateChangeStatus(); };
    // Called when the model turns down a typed text, as the message says because the database's
    // character set cannot hold it. The cell keeps its former value.
    GridModel->OnRefused = [this] {
        foundation::ShowMessageDlg(foundation::kMsgWarning, kSqlToolViewsCaption,
                                   "Wprowadzony tekst zawiera znaki, których nie można zapisać w zestawie znaków tej bazy "
                                   "danych. Wartość pola nie została zmieniona.",
                                   this);
    };
    GridDelegate->OnEllipsis = [this](const QModelIndex& at) {
        Db_Grid->setCurrentIndex(at);
        // The inline editor ends first: its text would otherwise overwrite the dialog's.
        Db_Grid->closePersistentEditor(at);
        Db_Grid->setFocus();
        // Row and column are copied out as plain numbers because a QModelIndex must not be kept
        // past the current call: a model reset in between would leave it stale. The queued call
        // lets the inline editor finish closing first, and Db_GridEditButtonClick checks both
        // numbers against the data set again.
        const int row = at.row(), column = at.column();
        QMetaObject::invokeMethod(this, [this, row, column] { Db_GridEditButtonClick(row, column); }, Qt::QueuedConnection);
    };
    connect(Db_Grid->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        // Header sorting works by building a new ORDER BY for a table, so it is ignored for
        // results of SQL text, and also while an operation is running.
        if (!FDataSet || !FSqlText.empty() || FTableName.empty() || FBusy) return;
        // The name is copied because SortBy loads a new data set, which destroys the one this
        // string lives in.
        const AnsiString field = FDataSet->Fields[static_cast<size_t>(section)].Name;
        // Clicking the column already sorted ascending turns it to descending, and a further click
        // turns it back. A click on another column starts ascending, because the name comparison
        // fails and desc becomes false.
        const bool desc = SameTextAscii(field, FOrderField) && !FDescending;
        SortBy(field, desc);
    });
    connect(Db_Grid, &QTableView::customContextMenuRequested, this, [this](const QPoint& p) {
        if (!FDataSet || FBusy) return;
        PMNU_Grid->popup(Db_Grid->viewport()->mapToGlobal(p));
    });
    connect(Db_Grid->horizontalHeader(), &QHeaderView::customContextMenuRequested, this, [this](const QPoint& p) {
        if (!FDataSet || FBusy || FTableName.empty()) return;
        PMNU_Grid_SortPopup();
        PMNU_Grid_Sort->popup(Db_Grid->horizontalHeader()->mapToGlobal(p));
    });
    cl->addWidget(Db_Grid, 1);
    auto* files = new QToolBar(PNL_Content);
    files->setObjectName("TBT_FilesBtns");
    files->setOrientation(Qt::Vertical);
    files->setToolButtonStyle(Qt::ToolButtonIconOnly);
    cl->addWidget(files);
    PNL_Views->addWidget(PNL_Content);
    SPL_Prev->addWidget(area);
    // Index 1 is the view area, so it takes the extra width when the panel grows.
    SPL_Prev->setStretchFactor(1, 1);
}

// Creates the menus once; later calls only enable, disable or refill items. Besides the menus
// themselves it fills the button bar beside the grid, so a grid action and its button are one
// QAction and share their enabled state.
void TSQL_Tool_Frame::BuildMenus() {
    PMNU_Grid = new QMenu(this);
    PMNU_Grid->setObjectName("PMNU_Grid");
    PMNU_Grid_Commit = Item(PMNU_Grid, "PMNU_Grid_Commit", "Zatwierdź zmiany");
    PMNU_Grid_Rollback = Item(PMNU_Grid, "PMNU_Grid_Rollback", "Anuluj zmiany");
    PMNU_Grid_InsertRecord = Item(PMNU_Grid, "PMNU_Grid_InsertRecord", "Dodaj nowy rekord");
    PMNU_Grid_InsertRecord->setShortcut(Qt::Key_Insert);
    PMNU_Grid_InsertRecord->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    PMNU_Grid_DeleteRecord = Item(PMNU_Grid, "PMNU_Grid_DeleteRecord", "Usuń rekord");
    PMNU_Grid_UndoLastChange = Item(PMNU_Grid, "PMNU_Grid_UndoLastChange", "Cofnij ostatnią operację");
    PMNU_Grid_Refresh = Item(PMNU_Grid, "PMNU_Grid_Refresh", "Odśwież");
    PMNU_Grid->addSeparator();
    PMNU_Grid_PasteToEditor = new QMenu(T("Wklej zapytanie do edytora"), this);
    PMNU_Grid_PasteToEditorItem = PMNU_Grid->addMenu(PMNU_Grid_PasteToEditor);
    PMNU_Grid_PasteToEditorItem->setObjectName("PMNU_Grid_PasteToEditor");
    PMNU_Grid_FavouriteQueries = new QMenu(T("Ulubione zapytania"), this);
    PMNU_Grid->addMenu(PMNU_Grid_FavouriteQueries)->setObjectName("PMNU_Grid_FavouriteQueries");
    PMNU_Grid->addSeparator();
    PMNU_Grid_Sort = new QMenu(T("Sortuj według"), this);
    PMNU_Grid_SortItem = PMNU_Grid->addMenu(PMNU_Grid_Sort);
    PMNU_Grid_SortItem->setObjectName("PMNU_Grid_Sort");
    PMNU_Grid_Export = Item(PMNU_Grid, "PMNU_Grid_Export", "Eksportuj...");
    PMNU_Grid_DeleteRecord->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // The Insert key has a widget-bound context, so the action must belong to the grid for the key
    // to work while the focus is in the grid or one of its children. Being in a popup menu would
    // not be enough.
    Db_Grid->addAction(PMNU_Grid_InsertRecord);
    connect(PMNU_Grid_Commit, &QAction::triggered, this, [this] { PMNU_Grid_CommitClick(); });
    connect(PMNU_Grid_Rollback, &QAction::triggered, this, [this] { PMNU_Grid_RollbackClick(); });
    connect(PMNU_Grid_InsertRecord, &QAction::triggered, this, [this] { PMNU_Grid_InsertRecordClick(); });
    connect(PMNU_Grid_DeleteRecord, &QAction::triggered, this, [this] { PMNU_Grid_DeleteCurrentRecordClick(); });
    connect(PMNU_Grid_UndoLastChange, &QAction::triggered, this, [this] { PMNU_Grid_UndoLastChangeClick(); });
    connect(PMNU_Grid_Refresh, &QAction::triggered, this, [this] { PMNU_Grid_RefreshClick(); });
    connect(PMNU_Grid_Export, &QAction::triggered, this, [this] { PMNU_Grid_ExportClick(); });
    // These three submenus are filled each time they open, so they show the paste formats,
    // favourites and fields as they are at that moment.
    connect(PMNU_Grid_PasteToEditor, &QMenu::aboutToShow, this, [this] { PMNU_Grid_PasteToEditorPopup(); });
    connect(PMNU_Grid_FavouriteQueries, &QMenu::aboutToShow, this, [this] { PMNU_Grid_FavouriteQueriesPopup(); });
    connect(PMNU_Grid_Sort, &QMenu::aboutToShow, this, [this] { PMNU_Grid_SortPopup(); });
    const std::pair<QAction*, QStyle::StandardPixmap> icons[] = {
        {PMNU_Grid_Commit, QStyle::SP_DialogApplyButton}, {PMNU_Grid_Rollback, QStyle::SP_DialogCancelButton},
        {PMNU_Grid_InsertRecord, QStyle::SP_FileDialogNewFolder}, {PMNU_Grid_DeleteRecord, QStyle::SP_TrashIcon},
        {PMNU_Grid_UndoLastChange, QStyle::SP_ArrowBack}, {PMNU_Grid_Refresh, QStyle::SP_BrowserReload},
        {PMNU_Grid_Export, QStyle::SP_DialogSaveButton}};
    for (const auto& [a, icon] : icons) a->setIcon(style()->standardIcon(icon));
    // The grid menu's items also as buttons beside the grid.
    if (auto* files = findChild<QToolBar*>("TBT_FilesBtns"))
        for (QAction* a : {PMNU_Grid_Commit, PMNU_Grid_Rollback, PMNU_Grid_InsertRecord, PMNU_Grid_DeleteRecord,
                           PMNU_Grid_UndoLastChange, PMNU_Grid_Refresh, PMNU_Grid_Export})
            files->addAction(a);

    // The favourites submenu keeps its first three items.
    PMNU_Grid_AddToFavourites = PMNU_Grid_FavouriteQueries->addAction(T("Dodaj do ulubionych"));
    PMNU_Grid_AddToFavourites->setObjectName("PMNU_Grid_AddToFavourites");
    connect(PMNU_Grid_AddToFavourites, &QAction::triggered, this, [this] { PMNU_Grid_AddToFavouritesClick(); });
    PMNU_Grid_FavouriteQueries_Remove = new QMenu(T("Usuń z ulubionych"), this);
    PMNU_Grid_RemoveFavouritesItem = PMNU_Grid_FavouriteQueries->addMenu(PMNU_Grid_FavouriteQueries_Remove);
    PMNU_Grid_RemoveFavouritesItem->setObjectName("PMNU_Grid_FavouriteQueries_RemoveItem");
    connect(PMNU_Grid_FavouriteQueries_Remove, &QMenu::aboutToShow, this, [this] { PMNU_Grid_FavouriteQueries_RemovePopup(); });
    PMNU_Grid_FavouriteQueries->addSeparator();

    PMNU_List_Field = new QMenu(this);
    QAction* copyName = Item(PMNU_List_Field, "PMNU_List_Field_CopyNameIntoEditor", "Wklej nazwę pola do edytora");
    PMNU_List_Field->addSeparator();
    QAction* refresh = Item(PMNU_List_Field, "PMNU_List_Field_Refresh", "Odśwież");
    QAction* design = Item(PMNU_List_Field, "PMNU_List_Field_StructureProperties", "Edytuj strukturę tabeli...");
    connect(copyName, &QAction::triggered, this, [this] { PMNU_List_Field_CopyNameIntoEditorClick(); });
    // Reload is true here, because ShowView otherwise returns at once when the same table is asked
    // for in the same mode.
    connect(refresh, &QAction::triggered, this, [this] {
        if (!FTableName.empty()) ShowView(FTableName, FViewMode, true, {}, nullptr);
    });
    connect(design, &QAction::triggered, this, [this] { PMNU_List_Field_StructurePropertiesClick(); });
    // The item states are worked out each time the menu opens. Copying a name needs a current row
    // and an open document; refreshing and designing need a structure that was really loaded for a
    // table, which rules out the cleared list of a query view.
    connect(LST_Structure, &QTreeWidget::customContextMenuRequested, this, [this, copyName, refresh, design](const QPoint& p) {
        const bool doc = SqlPanelHooks().hasDocument && SqlPanelHooks().hasDocument();
        copyName->setEnabled(LST_Structure->currentItem() && doc);
        const bool ok = FStructureLoaded && LST_Structure->topLevelItemCount() > 0 && !FTableName.empty();
        refresh->setEnabled(ok);
        design->setEnabled(ok);
        PMNU_List_Field->popup(LST_Structure->viewport()->mapToGlobal(p));
    });

    // The tree's menus.
    PMNU_Server = new QMenu(this);
    connect(Item(PMNU_Server, "PMNU_Server_CreateDatabase", "Utwórz nową bazę danych..."), &QAction::triggered, this,
            [this] { PMNU_Server_CreateDatabaseClick(); });
    connect(Item(PMNU_Server, "PMNU_Database_CreateTable", "Utwórz nową tabelę..."), &QAction::triggered, this,
            [this] { PMNU_Database_CreateTableClick(); });
    connect(Item(PMNU_Server, "PMNU_Database_RefreshTableList", "Odśwież listę tabel"), &QAction::triggered, this, [this] {
        // The menu belongs to the tree as a whole, so the current node may be of another kind.
        // Only a database node can have its table list reloaded.
        QTreeWidgetItem* n = Tree_Db->currentItem();
        if (n && n->data(0, Qt::UserRole).toInt() == kNodeDatabase) LoadTableList(n);
    });
    PMNU_Server->addSeparator();
    connect(Item(PMNU_Server, "PMNU_Database_ExecuteSql", "Wykonaj polecenie SQL"), &QAction::triggered, this,
            [this] { PMNU_Database_ExecuteSqlClick(); });
    connect(Item(PMNU_Server, "PMNU_Database_ExecuteSqlDocument", "Wykonaj polecenia z bieżącego dokumentu"), &QAction::triggered,
            this, [this] { PMNU_Database_ExecuteSqlDocumentClick(); });
    connect(Item(PMNU_Server, "PMNU_Database_ExecuteSqlFile", "Wykonaj polecenia z pliku..."), &QAction::triggered, this,
            [this] { PMNU_Database_ExecuteSqlFileClick(); });
    PMNU_Server->addSeparator();
    connect(Item(PMNU_Server, "PMNU_Database_Export", "Eksportuj zawartość..."), &QAction::triggered, this,
            [this] { PMNU_Database_ExportClick(); });
    PMNU_Server->addSeparator();
    connect(Item(PMNU_Server, "PMNU_Server_ShowProperties", "Właściwości serwera"), &QAction::triggered, this,
            [this] { PMNU_Server_ShowPropertiesClick(); });

    PMNU_Table = new QMenu(this);
    // The third argument false means "open", not "refresh": if the table is already shown in that
    // mode ShowView does nothing. Mode 1 is the grid and mode 0 the structure.
    connect(Item(PMNU_Table, "PMNU_Table_Show", "Pokaż zawartość tabeli"), &QAction::triggered, this, [this] {
        if (QTreeWidgetItem* n = SelectedTableNode()) ShowView(A(n->text(0)), 1, false, {}, nullptr);
    });
    connect(Item(PMNU_Table, "PMNU_Table_ShowStructure", "Pokaż strukturę tabeli"), &QAction::triggered, this, [this] {
        if (QTreeWidgetItem* n = SelectedTableNode()) ShowView(A(n->text(0)), 0, false, {}, nullptr);
    });
    connect(Item(PMNU_Table, "PMNU_Table_Query", "Kreator zapytania SQL"), &QAction::triggered, this, [this] { PMNU_Table_QueryClick(); });
    connect(Item(PMNU_Table, "PMNU_Table_Export", "Eksportuj zawartość..."), &QAction::triggered, this,
            [this] { PMNU_Table_ExportClick(); });
    QMenu* adv = PMNU_Table->addMenu(T("Polecenia administracyjne"));
    // The number is the command code handed to PMNU_Table_AdvQueries_Click. It does not follow the
    // order in the menu, so rearranging the items must keep each pair together.
    const std::pair<const char*, int> advItems[] = {{"Optymalizuj tabelę", 1}, {"Analizuj tabelę", 3}, {"Sprawdź błędy tabeli", 2},
                                                    {"Napraw tabelę", 4}, {"Przeładuj tabelę", 5}};
    for (const auto& [text, tag] : advItems) {
        // The code is copied into a plain variable because a structured binding cannot be captured
        // by a lambda before C++20.
        const int t = tag;
        connect(adv->addAction(T(text)), &QAction::triggered, this, [this, t] { PMNU_Table_AdvQueries_Click(t); });
    }
    PMNU_Table->addSeparator();
    connect(Item(PMNU_Table, "PMNU_Table_CopyNameIntoEditor", "Wklej nazwę tabeli do edytora"), &QAction::triggered, this, [this] {
        if (QTreeWidgetItem* n = Tree_Db->currentItem()) InsertText(A(n->text(0)));
    });
    connect(Item(PMNU_Table, "PMNU_Table_AddToFavourites", "Dodaj tabelę do ulubionych"), &QAction::triggered, this,
            [this] { PMNU_Table_AddToFavouritesClick(); });
    PMNU_Table->addSeparator();
    connect(Item(PMNU_Table, "PMNU_Table_Rename", "Zmień nazwę tabeli"), &QAction::triggered, this, [this] { PMNU_Table_RenameClick(); });
    connect(Item(PMNU_Table, "PMNU_Table_Drop", "Usuń tabelę"), &QAction::triggered, this, [this] { PMNU_Table_DropClick(); });
    connect(Item(PMNU_Table, "PMNU_Table_ClearContents", "Wyczyść zawartość tabeli"), &QAction::triggered, this,
            [this] { PMNU_Table_ClearContentsClick(); });
    PMNU_Table->addSeparator();
    connect(Item(PMNU_Table, "PMNU_Table_Properties", "Właściwości tabeli"), &QAction::triggered, this,
            [this] { PMNU_Table_PropertiesClick(); });

    PMNU_Field = new QMenu(this);
    connect(Item(PMNU_Field, "PMNU_Field_CopyNameIntoEditor", "Wklej nazwę pola do edytora"), &QAction::triggered, this, [this] {
        if (QTreeWidgetItem* n = Tree_Db->currentItem()) InsertText(A(n->text(0)));
    });
    // Nothing is shown at the start, so the items that need a view are off until LoadGridData
    // turns them on.
    SetGridMenuEnabled(false, false);
}

// tableView stands for a fully read table, whose rows can be sorted, added and deleted; anyView
// for any result at all. A query result is passed as false and true, so it can be exported but not
// edited. Commit, rollback, undo and refresh are not switched here: their handlers check the state
// themselves and return when there is nothing to do.
void TSQL_Tool_Frame::SetGridMenuEnabled(bool tableView, bool anyView) {
    PMNU_Grid_PasteToEditorItem->setEnabled(anyView);
    PMNU_Grid_AddToFavourites->setEnabled(anyView);
    PMNU_Grid_Export->setEnabled(anyView);
    PMNU_Grid_SortItem->setEnabled(tableView);
    PMNU_Grid_InsertRecord->setEnabled(tableView);
    PMNU_Grid_DeleteRecord->setEnabled(tableView);
}

// --- captions ---

int TSQL_Tool_Frame::GetViewMode(int def) const {
    // The check marks are the source here, not FViewMode, so the answer can differ from it while
    // the buttons are out of step. ShowView uses this by passing -1 as the default and comparing
    // the result with the wanted mode.
    if (BTN_Structure->isChecked()) return 0;
    if (BTN_Content->isChecked()) return 1;
    return def;
}

// Each view keeps its own caption, and setting one is allowed while the other view is on screen.
// ShowModeCaption then picks the text for the current mode, so a structure caption set in the
// background does not replace the one of the grid.
void TSQL_Tool_Frame::SetViewCaption(const QString& text) {
    FViewCaption = text;
    ShowModeCaption();
}

void TSQL_Tool_Frame::SetStructureCaption(const QString& text) {
    FStructureCaption = text;
    ShowModeCaption();
}

void TSQL_Tool_Frame::ShowModeCaption() { LBL_Status->setText(FViewMode == 0 ? FStructureCaption : FViewCaption); }

// Gives the first row for a fresh load: 1 for the first page, -1 for all rows. LoadGridData adds
// no LIMIT when the value is below 1.
int TSQL_Tool_Frame::PagingStart() const { return BTN_ShowAll->isChecked() ? -1 : 1; }

// --- switching and showing ---

void TSQL_Tool_Frame::Tab_ContentChange(int tag) {
    // FSwitchingTab is set while the check marks are being put back below, so a call that comes
    // back in during that time ends here.
    if (FSwitchingTab) return;
    // The click has already flipped the button by the time this runs. While an operation is in
    // progress the switch is refused, so both marks are set back to match FViewMode.
    if (FBusy) {
        FSwitchingTab = true;
        BTN_Structure->setChecked(FViewMode == 0);
        BTN_Content->setChecked(FViewMode == 1);
        FSwitchingTab = false;
        return;
    }
    FViewMode = tag;
    BTN_Structure->setChecked(tag == 0);
    BTN_Content->setChecked(tag == 1);
    if (tag == 0) {
        PNL_Views->setCurrentWidget(PNL_Structure);
        // Each tab loads its data the first time it is needed. The flag becomes true only after
        // success, so a failed load is tried again the next time the tab is chosen, and the list
        // is emptied meanwhile so that it does not show another table's fields.
        if (!FStructureLoaded) {
            if (LoadStructure(FTableName)) FStructureLoaded = true;
            else LST_Structure->clear();
        }
    } else {
        PNL_Views->setCurrentWidget(PNL_Content);
        // The load takes the table, order, query and SQL text from the frame's fields. ShowView
        // relies on this: in structure mode it stores them without fetching any rows and leaves
        // FContentLoaded false.
        if (!FContentLoaded) {
            if (LoadGridData(FTableName, FOrderField, PagingStart(), FQuery.get(), FSqlText, FDescending)) FContentLoaded = true;
            else FreeDataSet();
        }
    }
    ShowModeCaption();
}

// Entry point for opening or refreshing a view. Without a query and SQL text it shows the given
// table; otherwise the table name is ignored and the result of the query is shown. The view is
// loaded first and the tab switched afterwards, so a failed table load leaves the previous tab in
// place.
void TSQL_Tool_Frame::ShowView(const AnsiString& table, int viewMode, bool reload, const AnsiString& sqlText,
                               const TDbSqlQuery* query) {
    if (FBusy) return;
    // -1 means "stay on the tab the user has chosen", with the structure as the fallback when
    // neither button is checked.
    if (viewMode == -1) viewMode = GetViewMode(0);
    // The structure path drops the data set, so pending edits must be settled before it. The grid
    // path needs no question here, because LoadGridData asks it itself and a second one would
    // appear twice.
    if (viewMode == 0 && !ConfirmPendingChanges()) return;
    // Moves to a tab without letting Tab_ContentChange fetch anything: both flags are raised for
    // the call and then put back. Putting them back matters, because after a structure load
    // FContentLoaded must be false again for the grid to load when its tab is opened.
    auto switchTo = [this](int mode) {
        if (FViewMode != mode || GetViewMode(-1) != mode) {
            const bool s = FStructureLoaded, c = FContentLoaded;
            FStructureLoaded = FContentLoaded = true;  // loaded here already
            Tab_ContentChange(mode);
            FStructureLoaded = s;
            FContentLoaded = c;
        }
    };
    if (!query && sqlText.empty()) {
        // Opening what is already on screen costs no query. The name is compared without regard to
        // case, and a reload request passes through.
        if (SameTextAscii(table, FTableName) && viewMode == FViewMode && !reload) return;
        PNL_NoStructureTable->hide();
        LST_Structure->show();
        if (viewMode == 0) {
            // The structure is read before any field is changed, so a failure leaves the current
            // table, its rows and its sort order as they were.
            if (!LoadStructure(table)) return;
            FreeDataSet();
            FTableName = table;
            // A refresh keeps the sort order for the rows that will be loaded later. A newly
            // opened table starts unsorted, since the old order column may not exist in it.
            if (!reload) {
                FOrderField.clear();
                FDescending = false;
            }
            FSqlText.clear();
            FQuery.reset();
            FFirstRow = 1;
            FEndRow = -1;
            Tree_Db->viewport()->update();
            FStructureLoaded = true;
            FContentLoaded = false;
            switchTo(0);
        } else if (reload) {
            // A refresh keeps the order but begins at the first page, or reads all rows if that
            // mode is chosen.
            if (LoadGridData(table, FOrderField, PagingStart(), nullptr, {}, FDescending)) {
                FContentLoaded = true;
                switchTo(1);
            }
        } else if (LoadGridData(table, {}, PagingStart(), nullptr, {}, false)) {
            // The structure list still belongs to the previous table, so it is marked as not
            // loaded and will be read when its tab is opened.
            FStructureLoaded = false;
            FContentLoaded = true;
            switchTo(1);
        }
        return;
    }
    // A query opened on the structure tab is only stored, not run. The tab shows the "not
    // available" label, and the rows are fetched by Tab_ContentChange when the user goes to the
    // grid.
    if (viewMode == 0) {
        PNL_NoStructureTable->show();
        LST_Structure->hide();
        LST_Structure->clear();
        SetStructureCaption(T("Struktura tabeli: (brak)"));
        FStructureLoaded = true;
        FreeDataSet();
        FTableName.clear();
        FOrderField.clear();
        FDescending = false;
        FSqlText = query ? query->GetSqlText() : sqlText;
        FQuery.reset();
        if (query) {
            FQuery = std::make_unique<TDbSqlQuery>();
            FQuery->Assign(*query);
        }
        FFirstRow = 1;
        FEndRow = -1;
        FContentLoaded = false;
        switchTo(0);
        return;
    }
    const AnsiString text = query ? query->GetSqlText() : sqlText;
    // Only a query object can be paged. Plain SQL text may be any statement, to which a LIMIT
    // cannot simply be added, so it is run as it stands with -1.
    const int first = query ? PagingStart() : -1;
    if (LoadGridData({}, {}, first, query, text, false)) {
        PNL_NoStructureTable->show();
        LST_Structure->hide();
        LST_Structure->clear();
        SetStructureCaption(T("Struktura tabeli: (brak)"));
        // Both count as loaded: the rows have just been read, and the structure tab has nothing to
        // read beyond its label.
        FStructureLoaded = FContentLoaded = true;
        switchTo(1);
    }
}

// The one place where grid rows are fetched; paging, sorting, refreshing and opening all come here
// with different arguments. It builds the statement, runs it in a worker, and takes over the
// result and the new view state only once rows are there. Callers often pass the frame's own
// fields by reference, which is why these are assigned one to one and not cleared first. A stopped
// read replaces the view too, yet returns false.
bool TSQL_Tool_Frame::LoadGridData(const AnsiString& table, const AnsiString& orderField, int firstRow, const TDbSqlQuery* query,
                                   const AnsiString& sqlText, bool descending) {
    // Replacing the data set would lose its edits, so the user is asked first and can cancel the
    // whole load.
    if (FBusy || !ConfirmPendingChanges()) return false;
    QString keptLayout;
    // The same table or SQL text again, such as another page or another order, keeps the column
    // widths as they are now on screen.
    if (table == FTableName && sqlText == FSqlText && GridModel->columnCount() > 0) keptLayout = GetColumnLayout();
    // The widths of the table being left are remembered under server and upper-case table name,
    // joined by a line break, so the same table name on two servers has two entries. Query results
    // have no table name and are not remembered.
    if (!FServerName.empty() && !FTableName.empty() && GridModel->columnCount() > 0)
        FColumnLayouts[FServerName + "\n" + UpperAscii(FTableName)] = GetColumnLayout();
    AnsiString sql;
    if (!table.empty()) sql = TableStatement(table, orderField, descending);
    else if (!sqlText.empty()) sql = sqlText;
    else return false;
    // Rows are counted from 1 here but the LIMIT offset from 0: first row 21 gives " LIMIT 20,
    // 20", which is rows 21 to 40. Plain SQL text has neither a table nor a query object and is
    // refused with a message before any worker is made.
    if (firstRow >= 1) {
        if (table.empty() && !query) {
            foundation::ShowMessageDlg(foundation::kMsgInformation, "Informacja",
                                       "Ten przełącznik nie ma zastosowania podczas wykonywania własnych poleceń do bazy danych",
                                       this);
            return false;
        }
        sql += " LIMIT " + std::to_string(firstRow - 1) + ", " + std::to_string(kPageRows);
    }
    // From here on the worker must be given back by ReleaseWorker, so there is no early return
    // until that call.
    if (!CreateWorker(false)) return false;
    const std::string failure = sqlText.empty()
                                    ? Fmt("Próba wyświetlenia zawartości tabeli \"%s\" nie powiodła się!", {U8(table)})
                                    : std::string("Próba wyświetlenia rezultatu działania zapytania nie powiodła się!");
    const bool ok = RunOperation([&](TDbConnector& w) { w.OpenQuery({}, sql); }, "Pobieranie danych z bazy...", failure);
    // Stopped while the rows came: the rows read so far are shown, read-only (they were not
    // located for changes), and the caption says the reading was stopped.
    const bool cut = !ok && FWorker && FWorker->Stopped && FWorker->DataSet;
    if (ok || cut) {
        // The model must let go of the old data set before the next assignment destroys it, or the
        // grid would read freed rows. The delegate is cleared as well, since its column editors
        // were set for the old columns; SetUpColumnEditors fills it again.
        GridModel->SetDataSet(nullptr);
        GridDelegate->Clear();
        FDataSet = std::move(FWorker->DataSet);
        FTableName = table;
        FOrderField = orderField;
        FDescending = descending;
        FSqlText = sqlText;
        // Paging and sorting pass FQuery.get() itself. In that case the stored query is already
        // the right one, and replacing it is skipped; a foreign query is copied, since the frame
        // does not own it.
        if (query != FQuery.get()) {
            std::unique_ptr<TDbSqlQuery> copy;
            if (query) {
                copy = std::make_unique<TDbSqlQuery>();
                copy->Assign(*query);
            }
            FQuery = std::move(copy);
        }
        FFirstRow = firstRow;
        // Exclusive end of the range for a page, plain count for all rows: first row 21 with 20
        // records gives 41, while -1 with 57 records gives 57. GridViewCaption reads the pair the
        // same way.
        FEndRow = firstRow < 1 ? FDataSet->RecordCount() : firstRow + FDataSet->RecordCount();
        FFetchStopped = cut;
        GridModel->SetEditable(sqlText.empty() && !cut);
        GridModel->SetDataSet(FDataSet.get());
        UpdateColumnTitles();
        // Widths are first fitted to the contents and held between 40 and 260 pixels, so a long
        // text column cannot push the others out of sight. Kept or remembered widths are applied
        // afterwards and therefore win.
        Db_Grid->resizeColumnsToContents();
        for (int c = 0; c < GridModel->columnCount(); ++c)
            Db_Grid->setColumnWidth(c, std::clamp(Db_Grid->columnWidth(c), 40, 260));
        if (!keptLayout.isEmpty()) ApplyColumnLayout(keptLayout);
        else if (!FServerName.empty() && !table.empty()) {
            auto it = FColumnLayouts.find(FServerName + "\n" + UpperAscii(table));
            if (it != FColumnLayouts.end()) ApplyColumnLayout(it->second);
        }
        // The paging buttons are set from what was really loaded, not from what was clicked. Going
        // back is possible from any page but the first.
        const bool paged = firstRow >= 1;
        BTN_ShowAll->setChecked(!paged);
        BTN_ShowPartial->setChecked(paged);
        BTN_FirstPage->setEnabled(paged && firstRow != 1);
        BTN_Prev->setEnabled(paged && firstRow != 1);
        // A full page is taken as a sign that more may follow. With exactly 40 records the second
        // page is full too, so the button stays on and the next click shows an empty third page
        // with its own caption.
        BTN_Next->setEnabled(paged && FDataSet->RecordCount() == kPageRows);
        // The last page is found by counting the rows of a table, which is not available for a
        // query.
        BTN_LastPage->setEnabled(paged && sqlText.empty());
        SetGridMenuEnabled(sqlText.empty() && !cut, true);
        Tree_Db->viewport()->update();
        if (cut) SetViewCaption(StoppedViewCaption(FTableName, !FSqlText.empty(), FDataSet->RecordCount()));
        else SetViewCaption(GridViewCaption(FTableName, !FSqlText.empty(), FFirstRow, FEndRow));
        UpdateChangeStatus();
    }
    // The sort marker.
    if (!FSqlText.empty() || FTableName.empty() || FOrderField.empty() || !FDataSet) {
        Db_Grid->horizontalHeader()->setSortIndicatorShown(false);
    } else {
        // This part also runs after a failed load. The fields then still describe the old view, so
        // the marker goes back to the column by which the visible rows are sorted. A sort column
        // missing from the result hides the marker.
        const int col = FDataSet->FindField(FOrderField);
        Db_Grid->horizontalHeader()->setSortIndicatorShown(col >= 0);
        if (col >= 0) Db_Grid->horizontalHeader()->setSortIndicator(col, FDescending ? Qt::DescendingOrder : Qt::AscendingOrder);
    }
    Db_Grid->setEnabled(GridModel->DataSet() != nullptr);
    // The data set has been moved out by now, so it outlives the worker. The release comes before
    // SetUpColumnEditors because that method creates a worker of its own.
    ReleaseWorker();
    if (ok && !table.empty()) SetUpColumnEditors();
    if (!ok) UpdateChangeStatus();  // the previous view stays (or the stopped one), and so does its status
    return ok;
}

// Reads the fields and indexes of a table and fills the structure list and the matching tree node.
// FStructureLoaded is left to the callers, who know whether the list now belongs to the table on
// show. On failure the list is not touched.
bool TSQL_Tool_Frame::LoadStructure(const AnsiString& table) {
    if (FBusy || !CreateWorker(false)) return false;
    const bool ok = RunOperation([&](TDbConnector& w) { w.ReadTableStructure({}, table); }, "Pobieranie informacji o tabeli...",
                                 Fmt("Próba pobrania informacji o strukturze tabeli \"%s\" nie powiodła się!", {U8(table)}));
    if (ok) {
        LST_Structure->setUpdatesEnabled(false);
        LST_Structure->clear();
        // ClientDataSetNewRecord later reads these texts back: column 2 to tell whether a value is
        // required, column 3 for the default and column 4 for auto_increment. Changing the order
        // or wording of the columns changes how new records are filled.
        for (const TDbField& f : FWorker->Fields.Items) {
            auto* row = new QTreeWidgetItem(LST_Structure, {Q(f.Name), Q(f.DataType), f.NotNull ? T("nie") : QString(),
                                                            Q(f.DefaultValue), f.AutoIncrement ? T("auto_increment") : QString()});
            const bool key = FWorker->Indexes.IsPrimaryKeyField(f.Name);
            row->setIcon(0, style()->standardIcon(key ? QStyle::SP_DialogApplyButton : QStyle::SP_FileIcon));
        }
        LST_Structure->setUpdatesEnabled(true);
        SetStructureCaption(T("Struktura tabeli: \"%1\"").arg(Q(table)));
        // The answer is used a second time to fill the field nodes under the same table in the
        // tree, which spares another query when that node is opened. Names are compared without
        // regard to case.
        if (QTreeWidgetItem* db = DatabaseNode())
            for (int i = 0; i < db->childCount(); ++i)
                if (SameTextAscii(A(db->child(i)->text(0)), table)) {
                    FillFieldNodes(db->child(i), FWorker->Fields, FWorker->Indexes);
                    break;
                }
    }
    ReleaseWorker();
    return ok;
}

// --- paging ---

void TSQL_Tool_Frame::BTN_ShowAllClick() {
    // With nothing open the click only records the choice, which PagingStart reads when the next
    // table is opened.
    if (FTableName.empty() && FSqlText.empty()) {
        BTN_ShowAll->setChecked(true);
        BTN_ShowPartial->setChecked(false);
        return;
    }
    // All rows are already there, so the click, which would uncheck the button, is undone and
    // nothing is read. After a stopped read this does not apply and the click fetches the rows
    // again.
    if (FFirstRow < 1 && FContentLoaded && !FFetchStopped) {
        BTN_ShowAll->setChecked(true);
        return;
    }
    // On success LoadGridData has set both buttons. Otherwise they go back to the mode of the rows
    // on screen, given by FFirstRow.
    if (!LoadGridData(FTableName, FOrderField, -1, FQuery.get(), FSqlText, FDescending)) {
        BTN_ShowAll->setChecked(FFirstRow < 1);
        BTN_ShowPartial->setChecked(FFirstRow >= 1);
    }
}

// The marks are set before the checks, so the choice is kept for the next table even when nothing
// is open and the method returns early.
void TSQL_Tool_Frame::BTN_ShowPartialClick() {
    BTN_ShowPartial->setChecked(true);
    BTN_ShowAll->setChecked(false);
    if (FTableName.empty() && FSqlText.empty()) return;
    if (FFirstRow >= 1 && FContentLoaded) return;
    LoadGridData(FTableName, FOrderField, 1, FQuery.get(), FSqlText, FDescending);
}

void TSQL_Tool_Frame::BTN_FirstPageClick() {
    if (FTableName.empty() && FSqlText.empty()) return;
    LoadGridData(FTableName, FOrderField, 1, FQuery.get(), FSqlText, FDescending);
}

void TSQL_Tool_Frame::BTN_PrevClick() {
    if (FTableName.empty() && FSqlText.empty()) return;
    // Goes back one page and never before row 1: from 41 to 21, from 21 to 1.
    LoadGridData(FTableName, FOrderField, std::max(FFirstRow - kPageRows, 1), FQuery.get(), FSqlText, FDescending);
}

void TSQL_Tool_Frame::BTN_NextClick() {
    if (FTableName.empty() && FSqlText.empty()) return;
    // Moves on by a full page, from 1 to 21. The button is enabled only after a page with all 20
    // rows.
    LoadGridData(FTableName, FOrderField, FFirstRow + kPageRows, FQuery.get(), FSqlText, FDescending);
}

void TSQL_Tool_Frame::BTN_LastPageClick() {
    if (FTableName.empty()) {
        foundation::ShowMessageDlg(foundation::kMsgWarning, "Informacja",
                                   "Przejście do ostatnich 20 rekordów dostępne jest tylko w widoku tabeli!", this);
        return;
    }
    // Two operations follow one another: a count in a worker of its own, then an ordinary page
    // load. The first worker has to be released before LoadGridData can create its own.
    if (FBusy || !CreateWorker(false)) return;
    // -1 stands for "not known" and remains if the count fails, returns no row or cannot be read
    // as a number. The method then ends without moving the view.
    long long count = -1;
    const AnsiString sql = "SELECT COUNT(*) FROM " + QuoteSqlIdentifier(FTableName);
    if (RunOperation([&](TDbConnector& w) { w.OpenQuery({}, sql); }, "Sprawdzanie ilości rekordów w tabeli...",
                     "Próba wyświetlenia rezultatu działania zapytania nie powiodła się!")) {
        try {
            if (FWorker->DataSet && FWorker->DataSet->RecordCount() > 0) count = std::stoll(FWorker->DataSet->GetText(0, 0));
        } catch (const std::exception&) {
            count = -1;
        }
    }
    ReleaseWorker();
    if (count < 0) return;
    // The subtraction keeps a full last page from being counted as two. 45 records give 44 / 20 +
    // 1 = 3 pages and first row 41; 40 records give 39 / 20 + 1 = 2 pages and first row 21. An
    // empty table counts as one page, so the first row is 1.
    const long long pages = count == 0 ? 1 : (count - 1) / kPageRows + 1;
    const int first = static_cast<int>((pages - 1) * kPageRows + 1);
    LoadGridData(FTableName, FOrderField, first, FQuery.get(), FSqlText, FDescending);
    // LoadGridData enables this button for any paged table. Here it is known that the last page is
    // showing, so it is turned off; if the load failed and another page is still on screen, it
    // stays on.
    BTN_LastPage->setEnabled(FFirstRow != first);
}

// --- sorting ---

void TSQL_Tool_Frame::SortBy(const AnsiString& field, bool descending) {
    // Clicks on the header come here. The load starts again from the first page or with all rows,
    // as the buttons say, because a page number has no meaning once the order changes.
    if (FTableName.empty() || !FSqlText.empty()) return;
    if (SameTextAscii(field, FOrderField) && descending == FDescending) return;
    LoadGridData(FTableName, field, PagingStart(), FQuery.get(), FSqlText, descending);
}

void TSQL_Tool_Frame::PMNU_Grid_SortPopup() {
    QMenu* m = PMNU_Grid_Sort;
    // The menu is rebuilt from the current data set each time, so its fields and check marks
    // cannot lag behind the view.
    ClearMenu(m);
    auto* fields = new QActionGroup(m);
    if (!FDataSet) {
        QAction* none = m->addAction(T("(brak)"));
        none->setEnabled(false);
    } else {
        QAction* none = m->addAction(T("(brak)"));
        none->setCheckable(true);
        fields->addAction(none);
        connect(none, &QAction::triggered, this, [this] {
            // Removing the order also resets the direction, and with no order set there is nothing
            // to reload.
            if (!FOrderField.empty()) LoadGridData(FTableName, {}, 1, FQuery.get(), FSqlText, false);
        });
        bool matched = false;
        for (const TDbDataField& f : FDataSet->Fields) {
            QAction* a = m->addAction(Q(f.Name));
            a->setCheckable(true);
            fields->addAction(a);
            if (SameTextAscii(f.Name, FOrderField)) {
                a->setChecked(true);
                matched = true;
            }
            // The name is copied into the handler, because the data set that holds it is replaced
            // by the very load the handler starts. The direction in force is kept when the column
            // changes.
            const AnsiString name = f.Name;
            connect(a, &QAction::triggered, this, [this, name] {
                if (!SameTextAscii(name, FOrderField)) LoadGridData(FTableName, name, 1, FQuery.get(), FSqlText, FDescending);
            });
        }
        // Exactly one field item is checked. If the order column is not among the fields shown,
        // the "(brak)" item takes the mark.
        if (!matched) none->setChecked(true);
    }
    m->addSeparator();
    auto* order = new QActionGroup(m);
    QAction* asc = m->addAction(T("Rosnąco"));
    asc->setObjectName("PMNU_Grid_Sort_Asc");
    QAction* desc = m->addAction(T("Malejąco"));
    desc->setObjectName("PMNU_Grid_Sort_Desc");
    for (QAction* a : {asc, desc}) {
        a->setCheckable(true);
        order->addAction(a);
    }
    // A direction needs a sort column that is present in the result. Without one both items are
    // disabled and ascending is marked.
    const bool sorted = FDataSet && !FOrderField.empty() && FDataSet->FindField(FOrderField) >= 0;
    asc->setEnabled(sorted);
    desc->setEnabled(sorted);
    asc->setChecked(!sorted || !FDescending);
    desc->setChecked(sorted && FDescending);
    connect(asc, &QAction::triggered, this, [this] {
        if (!FOrderField.empty() && FDescending) LoadGridData(FTableName, FOrderField, 1, FQuery.get(), FSqlText, false);
    });
    connect(desc, &QAction::triggered, this, [this] {
        if (!FOrderField.empty() && !FDescending) LoadGridData(FTableName, FOrderField, 1, FQuery.get(), FSqlText, true);
    });
}

// --- column widths and numbers ---

QString TSQL_Tool_Frame::GetColumnLayout() const {
    // Builds a comma-separated list of name:width entries for the columns of the data set. An
    // entry with a space, comma or quote is put in quotes, with inner quotes doubled, so
    // FromCommaText can split it again: id:60,"first name:120".
    QStringList parts;
    if (FDataSet)
        for (int c = 0; c < GridModel->columnCount() && c < FDataSet->FieldCount(); ++c) {
            QString entry = Q(FDataSet->Fields[static_cast<size_t>(c)].Name) + QLatin1Char(':') + QString::number(Db_Grid->columnWidth(c));
            if (entry.contains(QLatin1Char(' ')) || entry.contains(QLatin1Char(',')) || entry.contains(QLatin1Char('"')))
                entry = QLatin1Char('"') + QString(entry).replace(QStringLiteral("\""), QStringLiteral("\"\"")) + QLatin1Char('"');
            parts << entry;
        }
    return parts.join(QLatin1Char(','));
}

void TSQL_Tool_Frame::ApplyColumnLayout(const QString& text) {
    if (text.isEmpty() || !FDataSet) return;
    // The layout may come from an earlier visit to the table, whose fields can have changed since.
    // Entries that do not parse or whose column is gone are passed over, and the other columns
    // keep the width they have.
    for (const AnsiString& entry : FromCommaText(A(text))) {
        const QString e = Q(entry);
        // The last colon is the separator, because a column name may contain colons itself:
        // "a:b:80" is column "a:b" with width 80.
        const qsizetype colon = e.lastIndexOf(QLatin1Char(':'));
        if (colon < 0) continue;
        bool ok = false;
        const int width = e.mid(colon + 1).toInt(&ok);
        if (!ok) continue;
        const int col = FDataSet->FindField(A(e.left(colon)));
        if (col >= 0) Db_Grid->setColumnWidth(col, width);
    }
}

void TSQL_Tool_Frame::UpdateColumnTitles() {
    // The setting is read anew at each call, and the titles are brought in line with it in both
    // directions. Numbers are added as " [2]", counted from 0, and a title that already has one
    // does not get a second.
    const bool numbers = foundation::ReadSettingBool("Main", "SqlTool_ShowColumnNumbers", false);
    for (int c = 0; c < GridModel->columnCount(); ++c) {
        QString title = GridModel->Title(c);
        const bool numbered = title.endsWith(QLatin1Char(']')) && title.contains(QLatin1Char('['));
        if (numbers && !numbered) title += QStringLiteral(" [%1]").arg(c);
        else if (!numbers && numbered) title = title.left(title.indexOf(QLatin1Char('['))).trimmed();
        GridModel->SetTitle(c, title);
    }
}

// --- refresh and pasting ---

void TSQL_Tool_Frame::PMNU_Grid_RefreshClick() {
    // A table is refreshed through ShowView, which keeps the order and goes to the first page.
    // Query results are reloaded directly from the stored text, since they have no table name.
    if (!FTableName.empty()) {
        ShowView(FTableName, FViewMode, true, {}, nullptr);
    } else if (!FSqlText.empty()) {
        // A negative first row means all rows were shown. A query object then follows the paging
        // buttons, while plain SQL text must stay at -1 because LoadGridData refuses to page it. A
        // paged result is read again at the same page.
        if (FFirstRow < 0) LoadGridData({}, {}, FQuery ? PagingStart() : -1, FQuery.get(), FSqlText, false);
        else LoadGridData({}, FOrderField, FFirstRow, FQuery.get(), FSqlText, FDescending);
    }
}

void TSQL_Tool_Frame::PMNU_Grid_PasteToEditorPopup() {
    QMenu* m = PMNU_Grid_PasteToEditor;
    m->clear();
    if (!DbPasteSqlFormats || DbPasteSqlFormats->Count() == 0) {
        QAction* none = m->addAction(T("(brak)"));
        none->setObjectName("PMNU_Grid_PasteToEditor_None");
        none->setEnabled(false);
    }
    for (int i = 0; DbPasteSqlFormats && i < DbPasteSqlFormats->Count(); ++i) {
        const QString caption = T("Wklej jako: %1").arg(Q(DbPasteSqlFormats->GetFormat(i)));
        QAction* a = m->addAction(caption);
        a->setObjectName(QStringLiteral("PMNU_Grid_PasteToEditor_Item_%1").arg(i));
        a->setToolTip(caption);
        // Only the index is captured, and the format is looked up again at the click. A list that
        // has gone by then, or an empty format, ends the action without inserting anything.
        connect(a, &QAction::triggered, this, [this, i] {
            const AnsiString format = DbPasteSqlFormats ? DbPasteSqlFormats->GetFormat(i) : AnsiString();
            if (format.empty()) return;
            const AnsiString query = !FTableName.empty() ? "SELECT * FROM " + FTableName : FSqlText;
            if (query.empty()) return;
            AnsiString text = format;
            // The first "%s" in the format is replaced by the statement; a format without one is
            // inserted unchanged.
            const size_t at = text.find("%s");
            if (at != AnsiString::npos) text.replace(at, 2, query);
            InsertText(text);
        });
    }
    m->addSeparator();
    QAction* configure = m->addAction(T("Konfiguruj szablony wklejania"));
    configure->setToolTip(T("Konfiguruj szablony wklejania zapytań"));
    connect(configure, &QAction::triggered, this, [this] { BTN_FTP_ConnectClick(); });
}

void TSQL_Tool_Frame::PMNU_List_Field_CopyNameIntoEditorClick() {
    if (QTreeWidgetItem* row = LST_Structure->currentItem()) InsertText(A(row->text(0)));
}

// --- record editing ---

bool TSQL_Tool_Frame::HasPendingChanges() const { return !FTableName.empty() && FDataSet && FDataSet->ChangeCount() > 0; }

void TSQL_Tool_Frame::UpdateChangeStatus() {
    // While an operation runs the status label is its own. Callers therefore call this method
    // again once the worker is done.
    if (FBusy) return;
    if (!FDataSet) LBL_Status_2->clear();
    else if (!FSqlText.empty() || FFetchStopped) LBL_Status_2->setText(T("Tylko do odczytu"));
    else if (FDataSet->ChangeCount() != 0) LBL_Status_2->setText(T("Liczba zmian: %1").arg(FDataSet->ChangeCount()));
    else LBL_Status_2->setText(T("Bez zmian"));
}

// Sends the edits to the server. It returns 1 when the run succeeded, 0 when it failed and -1 when
// it was stopped or no worker could be made. Success does not mean that every record was accepted:
// notTaken then holds how many were turned down, and it is set only in that case.
int TSQL_Tool_Frame::WriteChanges(int* notTaken) {
    // Moving the focus to the grid closes the open cell editor, so the value being typed reaches
    // the data set before the changes are sent.
    if (Db_Grid->Editing()) Db_Grid->setFocus();  // ends the cell edit
    if (!CreateWorker(false)) return -1;
    const bool ok = RunOperation([&](TDbConnector& w) { w.ApplyChanges({}, FTableName, *FDataSet); }, "Aktualizowanie tabeli...",
                                 Fmt("Próba aktualizacji tabeli \"%s\" na serwerze nie powiodła się!", {U8(FTableName)}));
    // This has to be read before ReleaseWorker, as does the reconcile data below.
    const bool stopped = FWorker && FWorker->Stopped;
    if (ok) {
        FDataSet->Reconcile(FWorker->ReconcileData);
        *notTaken = FWorker->ErrorCount;
        GridModel->Reset();
        UpdateChangeStatus();
    }
    ReleaseWorker();
    return ok ? 1 : stopped ? -1 : 0;
}

// Asks about unsaved edits before an action that would drop the data set. True means the caller
// may go on. Answering "no" does not discard anything here: the edits go when the data set is
// replaced, so they survive if the following load fails.
bool TSQL_Tool_Frame::ConfirmPendingChanges() {
    if (!HasPendingChanges()) return true;
    const int answer = foundation::AskQuestionDlg(
        kSqlToolViewsCaption, "W bieżącej tabeli dokonano zmian. Czy chcesz wprowadzić te zmiany do bazy danych?",
        foundation::kAskYesNoCancel, this);
    if (answer == IDNO) return true;
    if (answer != IDYES) return false;
    int notTaken = 0;
    if (WriteChanges(&notTaken) != 1) return false;
    // Some records were turned down, so the caller is stopped and the view stays open with them in
    // it.
    if (notTaken > 0) {
        foundation::ShowMessageDlg(foundation::kMsgWarning, kSqlToolViewsCaption,
                                   FmtRecords("Próba aktualizacji %d rekordów(u) w tabeli nie powiodła się! Możliwe, że inny "
                                       "użytkownik bądź proces dokonał zmian w bazie danych w tym samym czasie.", notTaken),
                                   this);
        return false;
    }
    return true;
}

void TSQL_Tool_Frame::PMNU_Grid_CommitClick() {
    if (!HasPendingChanges() || FBusy) return;
    int notTaken = 0;
    // Nothing more to do if the run did not succeed, since the edits are still pending, or if
    // every record was accepted.
    if (WriteChanges(&notTaken) != 1 || notTaken == 0) return;
    if (foundation::AskQuestionDlg(kSqlToolViewsCaption,
                                   FmtRecords("Próba aktualizacji %d rekordów(u) w tabeli nie powiodła się! Możliwe, że inny użytkownik "
                                       "bądź proces dokonał zmian w bazie danych w tym samym czasie.\r\n\r\nCzy chcesz "
                                       "zachować te rekordy do próby ponownego wprowadzenia?", notTaken),
                                   foundation::kAskWarnYesNo, this) != IDYES) {
        // The user chose not to keep the rejected records for another try, so their edits are
        // taken back and the grid is redrawn from the data set.
        FDataSet->CancelUpdates();
        GridModel->Reset();
        UpdateChangeStatus();
    }
}

void TSQL_Tool_Frame::PMNU_Grid_RollbackClick() {
    if (FTableName.empty() || !FDataSet) return;
    FDataSet->CancelUpdates();
    GridModel->Reset();
    UpdateChangeStatus();
}

void TSQL_Tool_Frame::PMNU_Grid_UndoLastChangeClick() {
    if (FTableName.empty() || !FDataSet) return;
    const int row = FDataSet->UndoLastChange();
    GridModel->Reset();
    // A negative row means there was no place to go to. Otherwise the cursor moves to the row that
    // was restored; an invalid current index has column -1, which is raised to 0.
    if (row >= 0) Db_Grid->setCurrentIndex(GridModel->index(row, std::max(0, Db_Grid->currentIndex().column())));
    UpdateChangeStatus();
}

void TSQL_Tool_Frame::PMNU_Grid_InsertRecordClick() {
    if (!FDataSet || FTableName.empty() || !GridModel->Editable()) return;
    // The new record goes in at the current row, or at the top when no cell is current. A negative
    // result means that none was added.
    const int at = GridModel->InsertRecord(Db_Grid->currentIndex().isValid() ? Db_Grid->currentIndex().row() : 0);
    if (at < 0) return;
    // Defaults are filled in before the cursor moves there, so the user sees the prepared record.
    ClientDataSetNewRecord(at);
    Db_Grid->setCurrentIndex(GridModel->index(at, 0));
    Db_Grid->setFocus();
    UpdateChangeStatus();
}

void TSQL_Tool_Frame::PMNU_Grid_DeleteCurrentRecordClick() {
    if (!FDataSet || FTableName.empty() || !GridModel->Editable()) return;
    const QModelIndex at = Db_Grid->currentIndex();
    if (!at.isValid()) return;
    GridModel->DeleteRecord(at.row());
    UpdateChangeStatus();
}

// Prepares a new record from the structure list, matching data columns to list rows by exact name.
// If the structure tab has not been loaded for this table there is nothing to read from, and the
// record stays as the model created it.
void TSQL_Tool_Frame::ClientDataSetNewRecord(int row) {
    if (!FStructureLoaded || !FDataSet) return;
    for (int c = 0; c < FDataSet->FieldCount(); ++c) {
        const QString name = Q(FDataSet->Fields[static_cast<size_t>(c)].Name);
        QTreeWidgetItem* found = nullptr;
        for (int i = 0; i < LST_Structure->topLevelItemCount() && !found; ++i)
            if (LST_Structure->topLevelItem(i)->text(0) == name) found = LST_Structure->topLevelItem(i);
        if (!found) continue;
        bool required = found->text(2).toLower().contains(QStringLiteral("nie"));
        const QString def = found->text(3);
        // The default is entered only for columns that may not be empty. The replacement turns a
        // decimal comma into a point, so "1,5" becomes "1.5", and a default the field will not
        // accept is replaced by an empty text.
        if (!def.isEmpty() && required) {
            QString value = def;
            if (FDataSet->Fields[static_cast<size_t>(c)].DataType == TFieldType::ftFloat) value.replace(QLatin1Char(','), QLatin1Char('.'));
            if (!FDataSet->SetUnicode(row, c, value.toStdU16String())) FDataSet->SetUnicode(row, c, u"");
        }
        // Bold marks a column the user has to fill in: it is required and has no default.
        GridModel->SetBold(c, def.isEmpty() && required);
        // The server numbers such a column itself. By default MySQL takes 0 in an AUTO_INCREMENT
        // column as a request for the next number, so 0 is entered and the column is not marked as
        // required.
        if (found->text(4).toLower().contains(QStringLiteral("auto_increment"))) {
            required = false;
            GridModel->SetBold(c, false);
            FDataSet->SetUnicode(row, c, u"0");
        }
    }
    // The defaults are part of the new record, not changes of their own.
    GridModel->Reset();
}

// Chooses the cell editors by column type: a "..." button for dates and long texts, a pick list
// for ENUM. It reads the structure again in a separate operation with no failure message, so if
// that does not succeed the grid simply keeps plain editors.
void TSQL_Tool_Frame::SetUpColumnEditors() {
    while (FBusy) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // The wait above lets other events run, and these may have closed or changed the view, so
    // everything is checked again here.
    if (FTableName.empty() || !FDataSet || !CreateWorker(false)) return;
    // The operation works on its own copy of the name, which stays the same even if FTableName
    // changes meanwhile.
    const AnsiString table = FTableName;
    if (RunOperation([&](TDbConnector& w) { w.ReadTableStructure({}, table); }, "Pobieranie informacji o polach...", {}) && FDataSet) {
        GridDelegate->Clear();
        dateColumns_.clear();
        // Columns and fields are paired by position. This holds because a table is read with
        // SELECT *, which returns its columns in the order of the structure; the double limit
        // covers a table that has changed between the two reads.
        for (int i = 0; i < GridModel->columnCount() && i < FWorker->Fields.Count(); ++i) {
            const AnsiString type = UpperAscii(FWorker->Fields.GetField(i).DataType);
            // The longer names come before the ones they begin with: "DATETIME" also starts with
            // "DATE" and "TIMESTAMP" with "TIME", so the reverse order would give the wrong editor
            // format.
            for (const char* k : {"DATETIME", "TIMESTAMP", "DATE", "TIME"})
                if (type.rfind(k, 0) == 0) {
                    dateColumns_[i] = k;
                    break;
                }
            static const char* const kEllipsis[] = {"DATE", "DATETIME", "TIMESTAMP", "TIME", "VARCHAR", "TINYTEXT", "TEXT", "MEDIUMTEXT", "LONGTEXT"};
            bool ellipsis = false;
            for (const char* k : kEllipsis) ellipsis = ellipsis || type.find(k) != AnsiString::npos;
            if (ellipsis) GridDelegate->SetEllipsis(i);
            else if (type.find("ENUM") != AnsiString::npos) GridDelegate->SetPickList(i, EnumPickItems(FWorker->Fields.GetField(i).DataType));
        }
    }
    ReleaseWorker();
    UpdateChangeStatus();  // the operation's own status text is gone
}

void TSQL_Tool_Frame::Db_GridEditButtonClick(int row, int column) {
    // This call arrives through the event queue, so the data set may have been replaced or
    // shortened since the button was pressed.
    if (!FDataSet || row < 0 || row >= FDataSet->RecordCount() || column < 0 || column >= FDataSet->FieldCount()) return;
    const auto date = dateColumns_.find(column);
    if (date != dateColumns_.end() && DateTimePicker) {
        // The same format is used to read the cell and to write it back, so the picker's value
        // returns in the form the column had.
        const QString format = date->second == "DATE" ? "yyyy-MM-dd" : date->second == "TIME" ? "HH:mm:ss" : "yyyy-MM-dd HH:mm:ss";
        const QString text = QString::fromStdU16String(FDataSet->GetUnicode(row, column)).trimmed();
        QDateTime value = QDateTime::fromString(text, format);
        // A time alone makes no full date and time, so today's date is added for the picker; the
        // format drops it again when the value is written.
        if (date->second == "TIME") value = QDateTime(QDate::currentDate(), QTime::fromString(text, format));
        // A zero or unreadable value starts from now.
        if (!value.isValid() || text.startsWith("0000")) value = QDateTime::currentDateTime();
        if (!DateTimePicker(value, this)) return;
        // The result goes through the model as an edit, the same way as a typed value, and not
        // straight into the data set.
        GridModel->setData(GridModel->index(row, column), value.toString(format), Qt::EditRole);
        return;
    }
    // All other columns with a button, and dates when no picker is installed, are edited as
    // multi-line text. Cancelling leaves the cell untouched.
    TMemoEditDlg dlg(this);
    dlg.Memo->setPlainText(QString::fromStdU16String(FDataSet->GetUnicode(row, column)));
    if (platform::RunModal(dlg) != QDialog::Accepted) return;
    GridModel->setData(GridModel->index(row, column), dlg.Memo->toPlainText(), Qt::EditRole);
}

} // namespace database::ui
