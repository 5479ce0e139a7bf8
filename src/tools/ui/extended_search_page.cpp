// The search page of the bottom panel (TExtSearchReportPage).
#include "tools/ui/extended_search_page.h"
#include "app/ui/form_translation.h"

#include <QAction>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPointer>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QHBoxLayout>
#include <QDateTime>
#include <QLocale>
#include <QStackedLayout>
#include <QTimer>
#include <QActionGroup>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QImageReader>
#include <QListView>
#include <QMenu>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTreeView>

#include <atomic>
#include <mutex>
#include <thread>

#include "app/ui/main_window.h"
#include "documents/file_objects.h"
#include "documents/message_hooks.h"
#include "editor/model/linear_offsets.h"
#include "foundation/ui/progress_window.h"
#include "foundation/global_options.h"
#include "foundation/ui/file_dialogs.h"
#include "panels/ui/bottom_panel.h"
#include "platform/ansi_text.h"
#include "tools/extended_searcher.h"
#include "tools/ui/extended_search_dialog.h"

namespace tools::ui {

using documents::Txt;

namespace {

// Holds the page without owning it: the QPointer turns null by itself when the page is destroyed,
// and callers then see that there is no page instead of a dangling pointer.
QPointer<TExtSearchReportPage>& PageInstance() {
    static QPointer<TExtSearchReportPage> page;
    return page;
}

// The one progress window the engine hooks share, null between runs. As a QPointer it also turns
// null when something else destroys the window, for instance an owner that goes first, hence the
// null test in the hooks.
QPointer<foundation::TBusyDlg>& Busy() {
    static QPointer<foundation::TBusyDlg> busy;
    return busy;
}

// The interface texts here are UTF-8 literals; engine texts are in the ANSI code page and go
// through Show instead.
QString ExtendedSearchPageQ(const char* utf8) {
    return QString::fromUtf8(utf8);
}

QString Show(const std::string& ansi) {
    return platform::AnsiToQStringDecodingRefs(ansi);
}

// Opens (or selects) the document of a result; false when that fails.
bool MakeCurrent(const TExtSearcherResultItem& r) {
    documents::TFileObjects& docs = documents::FileObjects();
    // An untitled document has no path to look up, so the position kept in the result has to
    // serve. It counts only while it is within the open documents and the document there still has
    // no name; otherwise the user is warned and nothing is selected.
    if (r.FileName == kUntitledName) {
        if (r.DocIndex < 0 || r.DocIndex >= docs.GetCount() || !docs.GetFileName(r.DocIndex).empty()) {
            documents::ShowMessage(documents::TMessageKind::Warning, Txt("Błąd!"),
                                   Txt("Dokument bez nazwy, który znajduje się w raporcie z wyszukiwania, nie jest już "
                                       "otwarty lub nie może zostać odnaleziony!"));
            return false;
        }
        docs.SelectDocument(r.DocIndex);
        return true;
    }
    // A file that is already open is selected rather than opened again, and only an index below
    // zero leads on to OpenDocument.
    const int index = docs.IndexOfFile(r.FileName);
    if (index >= 0) {
        docs.SelectDocument(index);
        return true;
    }
    return docs.OpenDocument(r.FileName, true);
}

} // namespace

// ---- the model

int TExtSearchReportModel::rowCount(const QModelIndex& parent) const {
    // A flat table: a valid parent is a cell, and cells have no children. The count is the one
    // SetRowCount stored, not the current size of Results.
    return parent.isValid() ? 0 : rows_;
}

int TExtSearchReportModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 4;
}

QVariant TExtSearchReportModel::data(const QModelIndex& index, int role) const {
    // Cells are read straight from the engine's Results, with no copy in the model. The engine can
    // shorten that list before SetRowCount tells the model, so the row is checked against the list
    // itself and a stale row gives an empty value.
    const auto& results = ExtSearcher().Results;
    if (!index.isValid() || index.row() >= static_cast<int>(results.size())) return {};
    const TExtSearcherResultItem& r = results[static_cast<size_t>(index.row())];
    if (role == Qt::DisplayRole) {
        switch (index.column()) {
        case 0:
            return Show(r.DisplayName);
        case 1:
            // A page without a title, and a title not read yet, are named so in the results
            // (and in the report files) in Polish; the list shows them in the interface's language.
            for (const char* said : {"(nieokreślony)", "(włącz pokazywanie tytułów przyciskiem obok)"})
                if (r.Title.str() == documents::Txt(said)) return app::TranslateFormText(ExtendedSearchPageQ(said));
            return Show(r.Title);
        case 2:
            return Show(r.Text);
        case 3:
            return r.Line;
        }
    }
    if (role == Qt::TextAlignmentRole && index.column() == 3) return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant TExtSearchReportModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    static const char* const captions[] = {"Nazwa pliku", "Tytuł", "Tekst", "Linia"};
    return section >= 0 && section < 4 ? app::TranslateFormText(ExtendedSearchPageQ(captions[section])) : QVariant();
}

// The reset makes attached views forget their rows and selection, which is needed because the
// results behind the same row numbers may be quite different ones. Call it after Results has
// changed, with the new size.
void TExtSearchReportModel::SetRowCount(int count, bool cleared) {
    beginResetModel();
    rows_ = cleared ? 0 : rows_;
    rows_ = count;
    endResetModel();
}

// ---- the page

// One background search by name: the worker thread adds what it finds under the mutex,
// the page takes it over on its timer. The worker never touches a widget.
struct TExtSearchReportPage::TFileSearchRun {
    // Guards found and nothing else; the two flags are atomic and are read without it.
    std::mutex lock;
    std::vector<TFoundFile> found;
    // Set by the page and polled by the worker through the callback given to FindFilesByName. The
    // flag done goes the other way: the worker sets it and the page reads it.
    std::atomic<bool> stop{false};
    std::atomic<bool> done{false};
    std::thread worker;
    // Destroying a std::thread that is still joinable ends the program, so the worker is told to
    // stop and is waited for first. Members are destroyed only after this body, which keeps the
    // lock and the list alive until the worker has left them.
    ~TFileSearchRun() {
        stop = true;
        if (worker.joinable()) worker.join();
    }
};

// Builds two panels stacked in one layout, of which one shows at a time: the report of the
// extended search and the list of files found by name. Each has its own model and toolbar, and the
// signals lead to the page's methods.
TExtSearchReportPage::TExtSearchReportPage(QWidget* parent) : QWidget(parent) {
    views_ = new QStackedLayout(this);
    views_->setContentsMargins(0, 0, 0, 0);
    PNL_ExtSearchReport = new QWidget(this);
    PNL_ExtSearchReport->setObjectName("PNL_ExtSearchReport");
    views_->addWidget(PNL_ExtSearchReport);
    auto* row = new QHBoxLayout(PNL_ExtSearchReport);
    row->setContentsMargins(0, 0, 0, 0);
    LST_Bottom_ExtSearchReport = new QTableView(PNL_ExtSearchReport);
    LST_Bottom_ExtSearchReport->setObjectName("LST_Bottom_ExtSearchReport");
    LST_Bottom_ExtSearchReport->setToolTip(ExtendedSearchPageQ("Wyniki wyszukiwania"));
    LST_Bottom_ExtSearchReport->setSelectionBehavior(QAbstractItemView::SelectRows);
    LST_Bottom_ExtSearchReport->setSelectionMode(QAbstractItemView::ExtendedSelection);
    LST_Bottom_ExtSearchReport->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The view must not sort by itself: the order belongs to the engine's Results, and a click on
    // a header goes to SortByColumn, which also sets the sort arrow.
    LST_Bottom_ExtSearchReport->setSortingEnabled(false);
    LST_Bottom_ExtSearchReport->verticalHeader()->hide();
    // Fixed row heights keep a list of any length as cheap as its visible rows.
    LST_Bottom_ExtSearchReport->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    LST_Bottom_ExtSearchReport->verticalHeader()->setDefaultSectionSize(LST_Bottom_ExtSearchReport->fontMetrics().height() + 4);
    LST_Bottom_ExtSearchReport->setWordWrap(false);
    LST_Bottom_ExtSearchReport->setShowGrid(false);
    Model = new TExtSearchReportModel(this);
    LST_Bottom_ExtSearchReport->setModel(Model);
    QHeaderView* header = LST_Bottom_ExtSearchReport->horizontalHeader();
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(true);
    // The title column stays closed until titles are asked for.
    header->setMinimumSectionSize(0);
    header->resizeSection(0, 319);
    header->resizeSection(1, 0);
    header->resizeSection(2, 400);
    header->setStretchLastSection(true);
    connect(header, &QHeaderView::sectionClicked, this, [this](int column) { SortByColumn(column); });
    // Double-click and Enter.
    connect(LST_Bottom_ExtSearchReport, &QTableView::activated, this, [this](const QModelIndex&) {
        // With several rows selected the topmost one is opened, since selectedRows() promises no
        // order: with rows 7, 3 and 5 selected, row 3 is used.
        const QModelIndexList rows = LST_Bottom_ExtSearchReport->selectionModel()->selectedRows();
        if (!rows.isEmpty()) GoToResult(std::min_element(rows.begin(), rows.end())->row());
    });
    row->addWidget(LST_Bottom_ExtSearchReport, 1);

    TBT_ExtSzukRep_TB = new QToolBar(PNL_ExtSearchReport);
    TBT_ExtSzukRep_TB->setObjectName("TBT_ExtSzukRep_TB");
    TBT_ExtSzukRep_TB->setOrientation(Qt::Vertical);
    TBT_ExtSzukRep_TB->setToolButtonStyle(Qt::ToolButtonTextOnly);
    row->addWidget(TBT_ExtSzukRep_TB);
    // The window is the one InstallExtendedSearch handed to the panels. Without it, or without one
    // of the actions, the toolbar simply lacks those buttons. They are the window's own actions,
    // so their state and commands are shared with it.
    if (app::TMainFormx* window = panels::ui::DownPanelsWindow()) {
        if (QAction* a = window->Action("MMNU_Szukaj_ExtSzukZam")) TBT_ExtSzukRep_TB->addAction(a);
        if (QAction* a = window->Action("MMNU_Szukaj_ExtSzukZam_Refresh")) TBT_ExtSzukRep_TB->addAction(a);
    }
    auto item = [this](const char* name, const char* caption, const char* hint) {
        QAction* a = TBT_ExtSzukRep_TB->addAction(ExtendedSearchPageQ(caption));
        a->setObjectName(name);
        if (hint) a->setToolTip(ExtendedSearchPageQ(hint));
        return a;
    };
    BTN_OpenFoundDocs = item("BTN_OpenFoundDocs", "Otwórz wybrane pliki do edycji", nullptr);
    TBT_ExtSzukRep_TB->addSeparator();
    BTN_ReportLoad = item("BTN_ReportLoad", "Wczytaj raport", "Wczytanie raportu");
    BTN_ReportSave = item("BTN_ReportSave", "Zapisz raport", "Zapisanie raportu");
    BTN_ReportSave_HTML = item("BTN_ReportSave_HTML", "Eksport do HTML", "Eksportuj raport do pliku HTML");
    BTN_ReportSave_TXT = item("BTN_ReportSave_TXT", "Eksport do TXT", "Eksportuj raport do formatu TXT");
    TBT_ExtSzukRep_TB->addSeparator();
    BTN_Bottom_ShowTitles_ExtSearch = item("BTN_Bottom_ShowTitles_ExtSearch", "Tytuły dokumentów", "Wyświetlaj tytuły dokumentów");
    BTN_Bottom_ShowTitles_ExtSearch->setCheckable(true);
    connect(BTN_OpenFoundDocs, &QAction::triggered, this, [this] { OpenSelected(); });
    connect(BTN_ReportLoad, &QAction::triggered, this, [this] { LoadReport(); });
    connect(BTN_ReportSave, &QAction::triggered, this, [this] { SaveReportAs(0); });
    connect(BTN_ReportSave_HTML, &QAction::triggered, this, [this] { SaveReportAs(1); });
    connect(BTN_ReportSave_TXT, &QAction::triggered, this, [this] { SaveReportAs(2); });
    // Connected to toggled, not triggered, so the column also follows when the button is checked
    // from code.
    connect(BTN_Bottom_ShowTitles_ExtSearch, &QAction::toggled, this, [this](bool on) { ShowTitles(on); });
    // A search may have run before the panel created this page. Its results are already in the
    // engine, and no further notice comes for them, so the count is taken here.
    Model->SetRowCount(static_cast<int>(ExtSearcher().Results.size()), true);

    PNL_FileSearchReport = new QWidget(this);
    PNL_FileSearchReport->setObjectName("PNL_FileSearchReport");
    views_->addWidget(PNL_FileSearchReport);
    auto* fileRow = new QHBoxLayout(PNL_FileSearchReport);
    fileRow->setContentsMargins(0, 0, 0, 0);
    FileModel = new QStandardItemModel(0, 4, this);
    FileModel->setHorizontalHeaderLabels({ExtendedSearchPageQ("Nazwa"), ExtendedSearchPageQ("W folderze"), ExtendedSearchPageQ("Rozmiar"), ExtendedSearchPageQ("Data")});
    fileViews_ = new QStackedWidget(PNL_FileSearchReport);
    SearchResultList = new QTreeView(fileViews_);
    SearchResultList->setObjectName("SearchResultList");
    SearchResultList->setModel(FileModel);
    SearchResultList->setRootIsDecorated(false);
    // Lets the tree take one row's height for all of them instead of measuring each, which matters
    // for long lists.
    SearchResultList->setUniformRowHeights(true);
    SearchResultList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SearchResultList->header()->resizeSection(0, 260);
    SearchResultList->header()->resizeSection(1, 420);
    SearchResultIcons = new QListView(fileViews_);
    SearchResultIcons->setObjectName("SearchResultIcons");
    SearchResultIcons->setModel(FileModel);
    SearchResultIcons->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SearchResultIcons->setResizeMode(QListView::Adjust);
    // Both views share one model and one selection, so a selection survives a change of view and
    // OpenFoundFiles can ask the tree whichever view is showing. It has to follow both setModel
    // calls, as a selection model must belong to the view's current model.
    SearchResultIcons->setSelectionModel(SearchResultList->selectionModel());
    for (QAbstractItemView* view : std::initializer_list<QAbstractItemView*>{SearchResultList, SearchResultIcons}) {
        view->setSelectionMode(QAbstractItemView::ExtendedSelection);
        // selectedRows() returns only rows selected in all their columns. The icon view displays a
        // single column, so it too has to select whole rows or its choice would not be found.
        view->setSelectionBehavior(QAbstractItemView::SelectRows);
        view->setContextMenuPolicy(Qt::CustomContextMenu);
        // Double-click and Enter.
        connect(view, &QAbstractItemView::activated, this, [this] { OpenFoundFiles(); });
        // An item view reports this position in the coordinates of its viewport, not of its frame,
        // so the viewport does the mapping to the screen.
        connect(view, &QWidget::customContextMenuRequested, this,
                [this, view](const QPoint& at) { PMNU_FileSearch->popup(view->viewport()->mapToGlobal(at)); });
        fileViews_->addWidget(view);
    }
    fileRow->addWidget(fileViews_, 1);
    TBT_FileSearch = new QToolBar(PNL_FileSearchReport);
    TBT_FileSearch->setObjectName("TBT_FileSearch");
    TBT_FileSearch->setOrientation(Qt::Vertical);
    TBT_FileSearch->setToolButtonStyle(Qt::ToolButtonTextOnly);
    fileRow->addWidget(TBT_FileSearch);
    BTN_FileSearchStop = TBT_FileSearch->addAction(ExtendedSearchPageQ("Stop"));
    BTN_FileSearchStop->setObjectName("BTN_FileSearchStop");
    BTN_FileSearchStop->setToolTip(ExtendedSearchPageQ("Zatrzymaj wyszukiwanie"));
    // Enabled only while a search runs: StartFileSearch switches it on, TakeFoundFiles switches it
    // off when the worker is done.
    BTN_FileSearchStop->setEnabled(false);
    PMNU_FileSearch = new QMenu(ExtendedSearchPageQ("Widok"), this);
    PMNU_FileSearch->setObjectName("PMNU_FileSearch");
    // An action group is exclusive by default, so checking one view unchecks the previous one.
    auto* viewGroup = new QActionGroup(this);
    auto viewItem = [this, viewGroup](const char* name, const char* caption, int tag) {
        QAction* a = PMNU_FileSearch->addAction(ExtendedSearchPageQ(caption));
        a->setObjectName(name);
        a->setCheckable(true);
        // PMNU_F_W_RaportClick finds the action to check by this number, and the same number tells
        // it how to lay out the list.
        a->setData(tag);
        viewGroup->addAction(a);
        connect(a, &QAction::triggered, this, [this, tag] { PMNU_F_W_RaportClick(tag); });
        return a;
    };
    PMNU_F_W_DuzeI = viewItem("PMNU_F_W_DuzeI", "Duże ikony", 1);
    PMNU_F_W_MaleI = viewItem("PMNU_F_W_MaleI", "Małe ikony", 2);
    PMNU_F_W_Lista = viewItem("PMNU_F_W_Lista", "Lista", 3);
    PMNU_F_W_Raport = viewItem("PMNU_F_W_Raport", "Szczegóły", 4);
    PMNU_F_W_Thumbs = viewItem("PMNU_F_W_Thumbs", "Miniaturki", 5);
    // Only sets the mark: setChecked does not emit triggered, so the click handler does not run.
    // It agrees with what is shown, since the tree was added first and a stacked widget starts
    // with its first page.
    PMNU_F_W_Raport->setChecked(true);
    BTN_FileSearchView = PMNU_FileSearch->menuAction();
    BTN_FileSearchView->setObjectName("BTN_FileSearchView");
    BTN_FileSearchView->setToolTip(ExtendedSearchPageQ("Zmiana sposobu przeglądania listy plików"));
    TBT_FileSearch->addAction(BTN_FileSearchView);
    // The menu's action does nothing of its own when clicked, so the button opens the menu at
    // once.
    if (auto* button = qobject_cast<QToolButton*>(TBT_FileSearch->widgetForAction(BTN_FileSearchView)))
        button->setPopupMode(QToolButton::InstantPopup);
    TBT_FileSearch->addSeparator();
    TBItem9 = TBT_FileSearch->addAction(ExtendedSearchPageQ("Raport Rozszerzonego wyszukiwania i zamiany"));
    TBItem9->setObjectName("TBItem9");
    TBItem9->setToolTip(ExtendedSearchPageQ("Pokaż raport Rozszerzonego wyszukiwania i zamiany"));
    connect(BTN_FileSearchStop, &QAction::triggered, this, [this] { StopFileSearch(); });
    connect(TBItem9, &QAction::triggered, this, [this] { ShowReportView(); });
    // The worker may not touch widgets, so this timer collects its finds on the interface thread
    // ten times a second while a search runs.
    fileSearchTimer_ = new QTimer(this);
    fileSearchTimer_->setInterval(100);
    connect(fileSearchTimer_, &QTimer::timeout, this, [this] { TakeFoundFiles(); });
    // The page starts on the file list; results of the extended search switch it over through
    // ShowReportView.
    views_->setCurrentWidget(PNL_FileSearchReport);
    // Done last, when the widgets and models that other code reaches through SearchReportPage()
    // exist.
    PageInstance() = this;
}

TExtSearchReportPage::~TExtSearchReportPage() {
    fileSearch_.reset();  // stops and joins the worker
}

void TExtSearchReportPage::ShowReportView() {
    views_->setCurrentWidget(PNL_ExtSearchReport);
}

void TExtSearchReportPage::ShowFileSearchView() {
    views_->setCurrentWidget(PNL_FileSearchReport);
}

bool TExtSearchReportPage::ReportViewShown() const {
    return views_->currentWidget() == PNL_ExtSearchReport;
}

// Starts a new search in place of a running one. The old worker is stopped and joined before the
// rows are removed, because stopping still adds its last finds to the list; the other way round
// they would be mixed with the new ones.
void TExtSearchReportPage::StartFileSearch(const TFileNameSearch& search) {
    StopFileSearch();
    fileSearch_.reset();
    FileModel->removeRows(0, FileModel->rowCount());
    auto run = std::make_shared<TFileSearchRun>();
    // The worker gets a plain pointer, not a share in the run: a worker holding the last share
    // would have to join itself. The pointer stays valid because the run's destructor waits for
    // the thread, and moving the shared pointer below does not move the run.
    TFileSearchRun* r = run.get();
    // The search is captured by value, since the caller's object may be gone while the thread
    // still works.
    r->worker = std::thread([r, search] {
        FindFilesByName(
            search,
            [r](const TFoundFile& file) {
                // Held for one push only, so the page rarely waits for the worker.
                std::lock_guard<std::mutex> guard(r->lock);
                r->found.push_back(file);
            },
            [r] { return r->stop.load(); });
        // Set after the search has returned, so nothing is added to found once this reads true.
        r->done = true;
    });
    fileSearch_ = std::move(run);
    BTN_FileSearchStop->setEnabled(true);
    fileSearchTimer_->start();
}

// Blocks the interface until the worker notices the flag, which takes as long as FindFilesByName
// needs to ask again. Files found up to then are kept: the call to TakeFoundFiles lists them,
// stops the timer and disables the Stop button. Calling it with no search, or after one has ended,
// does no harm.
void TExtSearchReportPage::StopFileSearch() {
    if (!fileSearch_) return;
    fileSearch_->stop = true;
    if (fileSearch_->worker.joinable()) fileSearch_->worker.join();
    TakeFoundFiles();
}

// A finished run stays in fileSearch_ until the next start, so the pointer alone does not tell
// whether a search is running.
bool TExtSearchReportPage::FileSearchRunning() const {
    return fileSearch_ && !fileSearch_->done;
}

// Moves the worker's new finds into the list. It runs on the interface thread, from the timer and
// from StopFileSearch, and each call adds rows below those already there.
void TExtSearchReportPage::TakeFoundFiles() {
    if (!fileSearch_) return;
    std::vector<TFoundFile> found;
    {
        std::lock_guard<std::mutex> guard(fileSearch_->lock);
        // Swapping with an empty vector empties the shared list in one step, so the slow building
        // of rows happens outside the lock.
        found.swap(fileSearch_->found);
    }
    const QLocale locale;
    static const QFileIconProvider icons;
    for (const TFoundFile& f : found) {
        QList<QStandardItem*> row;
        auto* name = new QStandardItem(icons.icon(f.IsFolder ? QFileIconProvider::Folder : QFileIconProvider::File), Show(f.Name));
        // The first item of a row carries the data the other methods need: the path as its
        // original ANSI bytes under UserRole, the folder flag under +1, and under +2 the mark
        // ShowThumbnails sets on items it has tried.
        name->setData(QByteArray::fromStdString(f.Path), Qt::UserRole);
        name->setData(f.IsFolder, Qt::UserRole + 1);
        row << name << new QStandardItem(Show(f.Folder));
        // Sizes in KB of 1000 bytes, as the size limit counts them.
        auto* size = new QStandardItem(f.IsFolder ? QString() : locale.toString((f.Size + 999) / 1000) + ExtendedSearchPageQ(" KB"));
        // Adding 999 before the division rounds the size up: 0 bytes show as 0 KB, 1 and 1000 as 1
        // KB, 1001 as 2 KB. Folders leave the cell empty.
        size->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        row << size << new QStandardItem(locale.toString(QDateTime::fromSecsSinceEpoch(f.Time), QLocale::ShortFormat));
        FileModel->appendRow(row);
    }
    // Rows that arrive while thumbnails are shown need theirs too; rows tried earlier are skipped
    // there.
    if (!found.empty() && fileViewTag_ == 5) ShowThumbnails();
    // The worker has finished: polling ends, and the thread is joined here unless StopFileSearch
    // has already done it.
    if (fileSearch_->done) {
        fileSearchTimer_->stop();
        BTN_FileSearchStop->setEnabled(false);
        if (fileSearch_->worker.joinable()) fileSearch_->worker.join();
    }
}

void TExtSearchReportPage::OpenFoundFiles() {
    documents::TFileObjects& docs = documents::FileObjects();
    QModelIndexList rows = SearchResultList->selectionModel()->selectedRows();
    // Files open in the order of the list, not in the order they were clicked. Folders among them
    // are passed over.
    std::sort(rows.begin(), rows.end());
    for (const QModelIndex& row : rows) {
        const QModelIndex name = FileModel->index(row.row(), 0);
        if (name.data(Qt::UserRole + 1).toBool()) continue;
        const AnsiString path = name.data(Qt::UserRole).toByteArray().toStdString();
        const int index = docs.IndexOfFile(path);
        if (index >= 0) docs.SelectDocument(index);
        else docs.OpenDocument(path, true);
    }
}

QWidget* TExtSearchReportPage::FileView() const {
    return fileViews_->currentWidget();
}

// Tag 4 is the tree with its columns; the other tags share the one icon view, which is set up anew
// for each. The tag is remembered because TakeFoundFiles needs to know whether thumbnails are
// showing.
void TExtSearchReportPage::PMNU_F_W_RaportClick(int tag) {
    fileViewTag_ = tag;
    for (QAction* a : PMNU_FileSearch->actions())
        if (a->data().toInt() == tag) a->setChecked(true);
    if (tag == 4) {
        fileViews_->setCurrentWidget(SearchResultList);
        return;
    }
    const bool large = tag == 1 || tag == 5;
    // Icon side in pixels: 48 for tag 1, 16 for tags 2 and 3, and for tag 5 the ThumbnailSize
    // option but at least 16, so an option of 10 still gives 16.
    const int side = tag == 5 ? std::max(foundation::ThumbnailSize, 16) : large ? 48 : 16;
    SearchResultIcons->setViewMode(large ? QListView::IconMode : QListView::ListMode);
    // Tags 2 and 3 differ only here: 2 fills rows from left to right, 3 fills columns from top to
    // bottom.
    SearchResultIcons->setFlow(tag == 2 || large ? QListView::LeftToRight : QListView::TopToBottom);
    SearchResultIcons->setWrapping(true);
    SearchResultIcons->setIconSize(QSize(side, side));
    // Large icons get a fixed cell with room for the name: a side of 48 gives 112 by 84. The empty
    // size turns the grid off again when the view returns to small icons.
    SearchResultIcons->setGridSize(large ? QSize(side + 64, side + 36) : QSize());
    if (tag == 5) ShowThumbnails();
    fileViews_->setCurrentWidget(SearchResultIcons);
}

// Pictures show themselves in small; the rest keep their icons.
void TExtSearchReportPage::ShowThumbnails() {
    const int side = std::max(foundation::ThumbnailSize, 16);
    for (int i = 0; i < FileModel->rowCount(); ++i) {
        QStandardItem* item = FileModel->item(i, 0);
        // Skips items already tried and folders, so repeated calls during a search read only the
        // new files.
        if (item->data(Qt::UserRole + 2).toBool() || item->data(Qt::UserRole + 1).toBool()) continue;
        // Marked before reading, so a file that is no picture or cannot be read is not tried again
        // at each timer tick.
        item->setData(true, Qt::UserRole + 2);
        QImageReader reader(platform::AnsiToQStringDecodingRefs(item->data(Qt::UserRole).toByteArray().toStdString()));
        if (!reader.canRead()) continue;
        const QSize size = reader.size();
        // The size is set before read() so the picture comes out already reduced: 1000 by 500 with
        // a side of 100 becomes 100 by 50. When the format does not tell its size beforehand, the
        // picture is read in full.
        if (size.isValid()) reader.setScaledSize(size.scaled(side, side, Qt::KeepAspectRatio));
        const QImage image = reader.read();
        if (!image.isNull()) item->setIcon(QIcon(QPixmap::fromImage(image)));
    }
}

// Runs a spelling check without the dialog by filling the engine's job directly. This replaces the
// previous job, so the refresh command afterwards repeats this check. With no document to check,
// the job is left as it was.
void QuickSpellCheck(bool allDocuments) {
    documents::TFileObjects& docs = documents::FileObjects();
    if (allDocuments ? docs.GetCount() == 0 : docs.GetActiveIndex() < 0) return;
    TExtSearcher& searcher = ExtSearcher();
    searcher.Properties.Lines.clear();
    searcher.Properties.Add("Source", allDocuments ? "AllDocuments" : "CurrentDocument");
    searcher.Properties.Operation = opSpell;
    searcher.Execute(false);
    if (!searcher.Stopped) searcher.ShowInfoMessage();
}

// The panel page is shown first because the panel creates it on demand; before that
// SearchReportPage() may be null.
void StartFileSearchInPanel(const TFileNameSearch& search) {
    panels::ui::ShowBottomPanelPage(panels::ui::tabSearch);
    TExtSearchReportPage* page = SearchReportPage();
    if (!page) return;
    page->ShowFileSearchView();
    page->StartFileSearch(search);
}

// Returns false when the row does not exist or its document cannot be made current, which is what
// OpenSelected stops on. A document without a text model still counts as reached; there is just
// nothing to select in it.
bool TExtSearchReportPage::GoToResult(int row) {
    const auto& results = ExtSearcher().Results;
    if (row < 0 || row >= static_cast<int>(results.size())) return false;
    // A copy, not a reference: it stays valid even if opening the document leads to a change of
    // Results.
    const TExtSearcherResultItem r = results[static_cast<size_t>(row)];
    if (!MakeCurrent(r)) return false;
    documents::TFileObjects& docs = documents::FileObjects();
    documents::TFileObject* doc = docs.GetDocument(docs.GetActiveIndex());
    if (!doc || !doc->MemoSource) return true;
    try {
        editor::TCustomMemoSource& model = *doc->MemoSource;
        const int64_t start = editor::GetLinearOffset(model, editor::TPoint{std::max(r.Column - 1, 0), std::max(r.Line - 1, 0)});
        model.BeginUpdate(31);
        editor::SetSelStart(model, start);
        editor::SetSelLength(model, r.Length);
        model.EndUpdate();
    } catch (...) {
    }
    return true;
}

// Opens the selected results from top to bottom, so the last one ends up current. The first
// failure ends the loop instead of going on through the rest of a possibly long selection.
void TExtSearchReportPage::OpenSelected() {
    QModelIndexList rows = LST_Bottom_ExtSearchReport->selectionModel()->selectedRows();
    std::sort(rows.begin(), rows.end());
    for (const QModelIndex& index : rows)
        if (!GoToResult(index.row())) break;
}

void TExtSearchReportPage::SortByColumn(int column) {
    TExtSearcher& s = ExtSearcher();
    // The engine numbers its sort columns from 1, the header from 0.
    const int key = column + 1;
    // A new column starts ascending; clicking the column that is already sorted ascending turns it
    // round, and the next click turns it back.
    const bool descending = s.SortColumn == key && !s.SortDescending;
    s.SortResults(key, descending);
    LST_Bottom_ExtSearchReport->horizontalHeader()->setSortIndicator(column, descending ? Qt::DescendingOrder : Qt::AscendingOrder);
    // The number of rows is unchanged, so telling the view to repaint its cells is enough. The
    // selection stays on the same row numbers, which may now hold other results.
    emit Model->dataChanged(Model->index(0, 0), Model->index(std::max(Model->rowCount() - 1, 0), 3));
}

// The kind is 0 for the program's own report, 1 for HTML and 2 for text. It indexes the three
// tables below, so it must stay in that range, and a new kind needs an entry in each of them.
void TExtSearchReportPage::SaveReportAs(int kind) {
    if (Model->rowCount() == 0) {
        documents::ShowMessage(documents::TMessageKind::Warning, Txt("Informacja"), Txt("Raport z wyszukiwania jest pusty!"));
        return;
    }
    static const char* const titles[] = {"Zapisz raport", "Eksportuj raport do HTML", "Eksportuj raport do TXT"};
    static const char* const filters[] = {"Plik raportu (*.exr)|*.exr", "Dokument HTML|*.htm;*.html",
                                          "Plik tekstowy (*.txt)|*.txt"};
    static const char* const extensions[] = {".exr", ".html", ".txt"};
    AnsiString path;
    // False means that the user cancelled; nothing is written then.
    if (!foundation::ExecuteSaveAsDialog(titles[kind], filters[kind], extensions[kind], path, this)) return;
    try {
        if (kind == 0) ExtSearcher().SaveReport(path);
        if (kind == 1) ExtSearcher().SaveHtmlReport(path);
        if (kind == 2) ExtSearcher().SaveTextReport(path);
    } catch (const std::exception&) {
        documents::ShowMessage(documents::TMessageKind::Error, Txt("Błąd!"), Txt("Wystąpił błąd podczas próby zapisania raportu!"));
        return;
    }
    // Only the HTML and text exports are offered for viewing, in whatever program the system has
    // for them; the .exr report is read back with LoadReport.
    if (kind != 0 && documents::AskQuestion(Txt("Wyświetlić raport?"), Txt("Czy chcesz obejrzeć wygenerowany raport?"),
                                            documents::kAskYesNo) == documents::mrYes)
        QDesktopServices::openUrl(QUrl::fromLocalFile(platform::AnsiToQStringDecodingRefs(path)));
}

// An empty path means the user cancelled. The row count is not set here: the list follows when the
// engine calls OnResultsChanged.
void TExtSearchReportPage::LoadReport() {
    const AnsiString path = foundation::ExecuteOpenDialog("", "Pliki raportów (*.exr)|*.exr", "Otwórz raport", this);
    if (path.empty()) return;
    try {
        ExtSearcher().LoadReport(path);
    } catch (const std::exception&) {
        documents::ShowMessage(documents::TMessageKind::Error, Txt("Błąd!"), Txt("Wystąpił błąd podczas próby odczytania raportu!"));
    }
}

void TExtSearchReportPage::ShowTitles(bool on) {
    QHeaderView* header = LST_Bottom_ExtSearchReport->horizontalHeader();
    if (on) {
        header->resizeSection(1, 165);
        // The width of the title column is taken from the file name column, which keeps at least
        // 150: 319 becomes 154, while 300 would give 135 and is raised to 150.
        header->resizeSection(0, std::max(header->sectionSize(0) - 165, 150));
        // Titles are read only when asked for; until then the title cells can show the text that
        // tells the user to switch them on.
        ExtSearcher().ReadTitles();
    } else {
        header->resizeSection(1, 0);
        header->resizeSection(0, header->sectionSize(0) + 165);
    }
}

// Null before the panel has created the page and after it is destroyed, so each caller has to test
// it.
TExtSearchReportPage* SearchReportPage() {
    return PageInstance();
}

void RegisterSearchReportPage() {
    // Registers only the way to make the page; the panel calls it when it needs the page and
    // becomes its parent.
    panels::ui::RegisterDownPanelPage(panels::ui::tabSearch, [](panels::ui::TDownPanels_Frame& frame) -> QWidget* {
        return new TExtSearchReportPage(&frame);
    });
}

// ---- the engine in the program

void InstallExtendedSearch(app::TMainFormx& window) {
    // Must come before the page is created, as its constructor takes two toolbar actions from this
    // window and does not ask again.
    panels::ui::SetDownPanelsWindow(&window);
    TExtSearcher& s = ExtSearcher();
    // A quiet change, or one without results, never opens the panel: the page reads the count
    // itself when it is created later. With the page present, its rows are always updated, and a
    // change with hits that is not quiet also brings the report to the front, over the file list.
    s.OnResultsChanged = [](bool cleared, bool quiet) {
        const int count = static_cast<int>(ExtSearcher().Results.size());
        if (count == 0 && !panels::ui::DownPanels()) return;
        if (!panels::ui::DownPanels() || !SearchReportPage()) {
            if (quiet || count == 0) return;
            panels::ui::ShowBottomPanelPage(panels::ui::tabSearch);
        }
        if (TExtSearchReportPage* page = SearchReportPage()) page->Model->SetRowCount(count, cleared);
        if (!quiet && count > 0) {
            panels::ui::ShowBottomPanelPage(panels::ui::tabSearch);
            if (TExtSearchReportPage* page = SearchReportPage()) page->ShowReportView();
        }
    };
    TExtSearcherHooks& h = s.Hooks;
    // This hook keeps a reference to the window, so UninstallExtendedSearch has to clear the hooks
    // before the window is destroyed.
    h.ShowProgress = [&window](const AnsiString& line1, const AnsiString& line2, bool animated) {
        // The window is made once and reused until CloseProgress deletes it, so the owner is
        // chosen only then: the search dialog when it exists, otherwise the main window.
        if (!Busy()) {
            QWidget* owner = ExtSzukDlg() ? static_cast<QWidget*>(ExtSzukDlg()) : &window;
            Busy() = new foundation::TBusyDlg(owner);
        }
        Busy()->SetLine1(platform::AnsiToQStringDecodingRefs(line1));
        Busy()->SetLine2(platform::AnsiToQStringDecodingRefs(line2));
        Busy()->SetAutoProgress(animated);
        Busy()->show();
        // The search runs on the interface thread, and without this the progress window would not
        // be painted before the work goes on.
        QCoreApplication::processEvents();
    };
    h.SetProgressLine2 = [](const AnsiString& line2) {
        if (Busy()) Busy()->SetLine2(platform::AnsiToQStringDecodingRefs(line2));
    };
    h.SetProgress = [](int percent) {
        if (Busy()) Busy()->SetProgress(percent);
    };
    h.StopRequested = [] {
        // Events run at most every 40 ms: a run of many hits stays fast.
        static QElapsedTimer clock;
        // The clock starts out invalid, so the first call always handles events. After that, calls
        // 10 and 39 ms later skip them and one at 40 ms handles them again. It is here that a
        // click on Stop gets through during a run.
        if (!clock.isValid() || clock.elapsed() >= 40) {
            clock.restart();
            QCoreApplication::processEvents();
        }
        // Read at every call, also when events were skipped. A progress window that is gone counts
        // as no request to stop.
        return Busy() && Busy()->Stopped;
    };
    // Hides the window but keeps it for the next ShowProgress; CloseProgress is the one that
    // deletes it.
    h.HideProgress = [] {
        if (Busy()) Busy()->hide();
    };
    h.CloseProgress = [] {
        delete Busy().data();
        Busy() = nullptr;
    };
    // An existing dialog gives its present list, including changes not stored yet; otherwise the
    // list stored last is used.
    h.DialogIgnoredFiles = [] { return ExtSzukDlg() ? ExtSzukDlg()->IgnoredFilesList() : LastIgnoredFiles(); };

    // The document's selection becomes the search text, also in a window already open.
    window.SetCommand("MMNU_Szukaj_ExtSzukZam", [&window] {
        // The dialog must exist before the selection can be put in it, so it is shown first.
        ShowExtSzukDlg(&window);
        if (TExtSzukDlg* shown = ExtSzukDlg()) shown->TakeDocumentSelection();
    });
    window.SetCommand("MMNU_Szukaj_ExtSzukZam_Refresh", [] {
        TExtSearcher& searcher = ExtSearcher();
        // Only finding and spelling are repeated; after any other operation the command does
        // nothing, so a replacement is not run a second time from here.
        if (searcher.Properties.Operation != opFind && searcher.Properties.Operation != opSpell) return;
        searcher.Execute(false);
        if (!searcher.Stopped) searcher.ShowInfoMessage();
    });
}

// Takes back what InstallExtendedSearch gave the engine and the panels, including callbacks that
// refer to the window. The two commands set on the window itself are not removed.
void UninstallExtendedSearch() {
    ExtSearcher().OnResultsChanged = nullptr;
    ExtSearcher().Hooks = {};
    panels::ui::SetDownPanelsWindow(nullptr);
}

} // namespace tools::ui
