// The search page of the bottom panel (TExtSearchReportPage): the extended search's result list
// shown as a virtual list (rows are read from the engine on demand, so a run of 100,000 hits shows
// at once), going to a match, sorting, loading and saving reports and the exports; the list of
// files found by name, which replaces the report while it is shown; and the program's wiring of the
// engine: its progress window, its commands.
#pragma once

#include <memory>

#include <QAbstractTableModel>
#include <QWidget>

#include "tools/file_name_search.h"

class QListView;
class QMenu;
class QStackedLayout;
class QStackedWidget;
class QStandardItemModel;
class QTableView;
class QTimer;
class QToolBar;
class QTreeView;
class QAction;

namespace app {
class TMainFormx;
}

namespace tools::ui {

// The rows of ExtSearcher().Results: name shown, title, text, line.
class TExtSearchReportModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    // The row count follows the engine's result count (cleared: from the top again).
    void SetRowCount(int count, bool cleared);

private:
    int rows_ = 0;
};

class TExtSearchReportPage : public QWidget {
public:
    explicit TExtSearchReportPage(QWidget* parent = nullptr);
    ~TExtSearchReportPage() override;

    QWidget* PNL_ExtSearchReport = nullptr;
    QTableView* LST_Bottom_ExtSearchReport = nullptr;
    QToolBar* TBT_ExtSzukRep_TB = nullptr;
    QAction* BTN_OpenFoundDocs = nullptr;
    QAction* BTN_ReportLoad = nullptr;
    QAction* BTN_ReportSave = nullptr;
    QAction* BTN_ReportSave_HTML = nullptr;
    QAction* BTN_ReportSave_TXT = nullptr;
    QAction* BTN_Bottom_ShowTitles_ExtSearch = nullptr;
    TExtSearchReportModel* Model = nullptr;

    // Going to the match of a row; false when its document cannot be opened or found.
    static bool GoToResult(int row);
    void OpenSelected();
    void SortByColumn(int column);
    void SaveReportAs(int kind);
    void LoadReport();
    void ShowTitles(bool on);

    // The files found by name.
    // One list of the files found (name, folder, size, date), shown as details or, in a
    // second view, as large icons, small icons, a list or thumbnails.
    QWidget* PNL_FileSearchReport = nullptr;
    QStandardItemModel* FileModel = nullptr;
    QTreeView* SearchResultList = nullptr;
    QListView* SearchResultIcons = nullptr;
    QToolBar* TBT_FileSearch = nullptr;
    QAction* BTN_FileSearchStop = nullptr;
    QAction* BTN_FileSearchView = nullptr;
    QAction *PMNU_F_W_DuzeI = nullptr, *PMNU_F_W_MaleI = nullptr, *PMNU_F_W_Lista = nullptr, *PMNU_F_W_Raport = nullptr,
            *PMNU_F_W_Thumbs = nullptr;
    QMenu* PMNU_FileSearch = nullptr;
    QAction* TBItem9 = nullptr;
    // The view by the item's tag: 1 large icons, 2 small icons, 3 list, 4 details,
    // 5 thumbnails.
    void PMNU_F_W_RaportClick(int tag);
    QWidget* FileView() const;
    void ShowReportView();
    void ShowFileSearchView();
    bool ReportViewShown() const;
    // Stops a search still running, empties the list and searches in the background; the
    // list fills as entries are found.
    void StartFileSearch(const TFileNameSearch& search);
    void StopFileSearch();
    bool FileSearchRunning() const;
    // Opens (or makes current) the selected files; folders are skipped.
    void OpenFoundFiles();

private:
    struct TFileSearchRun;
    void TakeFoundFiles();
    void ShowThumbnails();
    QStackedLayout* views_ = nullptr;
    QStackedWidget* fileViews_ = nullptr;
    int fileViewTag_ = 4;
    QTimer* fileSearchTimer_ = nullptr;
    std::shared_ptr<TFileSearchRun> fileSearch_;
};

TExtSearchReportPage* SearchReportPage();

// The quick spelling check of the active document (or of every open document) through the
// extended search, its hits in the search page; nothing without a document.
void QuickSpellCheck(bool allDocuments);

// Shows the page's file list in the bottom panel and starts the search there.
void StartFileSearchInPanel(const TFileNameSearch& search);

// Puts the page into the bottom panel (before the main window is made).
void RegisterSearchReportPage();
// The engine's hooks (progress window, messages) and the Search menu's commands.
void InstallExtendedSearch(app::TMainFormx& window);
void UninstallExtendedSearch();

} // namespace tools::ui
