// The SQL panel of the database tool: the chosen server profile, its database as a tree of
// tables and fields, a table's structure or a page of its rows (or an SQL result) in the
// lower half, record editing with a change log, SQL commands, favourites and the table
// commands. Every database action runs on a connection worker of its own while the window
// keeps running; Stop ends it.
#pragma once

#include <QDateTime>

#include <functional>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QWidget>

#include "database/db_connector.h"
#include "database/db_sql_query.h"

class QAction;
class QLabel;
class QMenu;
class QSplitter;
class QStackedWidget;
class QTableView;
class QToolBar;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class QTimer;

namespace database::ui {

class TDbGridModel;
class TDbGridDelegate;
class TDbGridView;
class TFRM_CreateTable;

// Node kinds of the tree (the item's data word).
enum : int { kNodeDatabase = 1, kNodeTable = 3, kNodeField = 4 };
// The drag of a table node carries its name in this format as well when the table is to be
// exported where it is dropped on the editor ("SqlTool_ExportOnTableDrag").
inline constexpr const char* kTableExportDragFormat = "application/x-vorlan-sql-table-export";

class TSQL_Tool_Frame : public QWidget {
public:
    explicit TSQL_Tool_Frame(QWidget* parent);
    ~TSQL_Tool_Frame() override;

    // --- frame and servers ---
    void InitFrame();
    bool CanClose();
    void AbortRunningOperation();
    void SelectServer(const AnsiString& name, bool force);
    void UpdateServerButton();
    void PMNU_ServerListPopup();
    void BTN_ViewVerticalClick();
    void BTN_ViewHorizontalClick();
    void BTN_StopClick();
    void BTN_FTP_ConnectClick();
    void PMNU_Server_ShowPropertiesClick();
    void LoadPanelState();
    void SavePanelState();
    void UpdateColumnTitles();

    // --- views ---
    void ShowView(const AnsiString& table, int viewMode, bool reload, const AnsiString& sqlText,
                  const TDbSqlQuery* query);
    bool LoadGridData(const AnsiString& table, const AnsiString& orderField, int firstRow, const TDbSqlQuery* query,
                      const AnsiString& sqlText, bool descending);
    bool LoadStructure(const AnsiString& table);
    void Tab_ContentChange(int tag);
    int GetViewMode(int def) const;
    int PagingStart() const;
    void SetViewCaption(const QString& text);
    void SetStructureCaption(const QString& text);
    void BTN_ShowAllClick();
    void BTN_ShowPartialClick();
    void BTN_FirstPageClick();
    void BTN_PrevClick();
    void BTN_NextClick();
    void BTN_LastPageClick();
    void SortBy(const AnsiString& field, bool descending);  // grid title click, sort menu
    void PMNU_Grid_SortPopup();
    void PMNU_Grid_RefreshClick();
    void PMNU_Grid_PasteToEditorPopup();
    void PMNU_List_Field_CopyNameIntoEditorClick();
    QString GetColumnLayout() const;
    void ApplyColumnLayout(const QString& text);

    // --- record editing ---
    bool ConfirmPendingChanges();
    void UpdateChangeStatus();
    void PMNU_Grid_CommitClick();
    void PMNU_Grid_RollbackClick();
    void PMNU_Grid_UndoLastChangeClick();
    void PMNU_Grid_InsertRecordClick();
    void PMNU_Grid_DeleteCurrentRecordClick();
    void Db_GridEditButtonClick(int row, int column);
    // The date and time dialog of the markup dialogs (value in, chosen value out); without it
    // date cells open the text dialog too.
    static inline std::function<bool(QDateTime& value, QWidget* owner)> DateTimePicker;
    bool HasPendingChanges() const;

    // --- tree ---
    bool LoadTableList(QTreeWidgetItem* databaseNode);
    void LoadFieldNodes(QTreeWidgetItem* tableNode, bool expand);
    void FillFieldNodes(QTreeWidgetItem* tableNode, const TDbFields& fields, const TDbIndexes& indexes);
    bool EnsureTableListLoaded();
    QTreeWidgetItem* DatabaseNode() const;
    QTreeWidgetItem* SelectedTableNode() const;
    std::vector<AnsiString> TableNames() const;
    void BTN_DbTree_RefreshTableListClick();
    void UpdateTreeButtons();

    // --- commands and favourites ---
    void ExecuteStatements(std::vector<AnsiString> statements);
    void PMNU_Database_ExecuteSqlClick();
    void PMNU_Database_ExecuteSqlDocumentClick();
    void PMNU_Database_ExecuteSqlFileClick();
    void PMNU_Table_AdvQueries_Click(int tag);
    void PMNU_Grid_FavouriteQueriesPopup();
    void PMNU_Grid_FavouriteQueries_RemovePopup();
    void PMNU_Grid_AddToFavouritesClick();
    void PMNU_Table_AddToFavouritesClick();
    void UpdateFavouritesRemoveItem();
    void PMNU_Table_QueryClick();
    void PMNU_Grid_ExportClick();
    void PMNU_Table_ExportClick(bool fromDrop = false);
    void PMNU_Database_ExportClick();

    // --- table administration ---
    void PMNU_Server_CreateDatabaseClick();
    void PMNU_Database_CreateTableClick();
    void PMNU_Table_RenameClick();
    void PMNU_Table_DropClick();
    void PMNU_Table_ClearContentsClick();
    void PMNU_Table_PropertiesClick();
    void PMNU_List_Field_StructurePropertiesClick();

    // The worker of an operation (none between operations).
    TDbConnector* CreateWorker(bool keepConnection);
    void ReleaseWorker();
    void BeginOperation(const QString& status);
    void EndOperation();
    // Gives the worker its command, waits while the window runs, ends the operation.
    // True when it succeeded; a failure (not stopped) shows the sentence and the server's text.
    bool RunOperation(const std::function<void(TDbConnector&)>& command, const char* status,
                      const std::string& failure);
    bool Busy() const { return FBusy; }

    // Controls (named as published).
    QToolButton* PMNU_ServerList;
    QMenu* PMNU_ServerListMenu;
    QToolButton* BTN_Stop;
    QToolButton* BTN_ViewVertical;
    QToolButton* BTN_ViewHorizontal;
    QToolButton* BTN_SQL_Help;
    QSplitter* SPL_Prev;
    QWidget* PNL_Tree;
    QTreeWidget* Tree_Db;
    QWidget* TBToolbar4;  // the tree's buttons, in two columns
    QAction* BTN_FTP_Connect;
    QAction* BTN_DbTree_CreateTable;
    QAction* BTN_DbTree_RenameTable;
    QAction* BTN_DbTree_DeleteTable;
    QAction* BTN_DbTree_RefreshTableList;
    QAction* BTN_DbTree_ShowTableContent;
    QAction* BTN_DbTree_ShowTableStructure;
    QAction* BTN_DbTree_SqlQueryWizard;
    QAction* BTN_DbTree_Export;
    QToolButton* BTN_Structure;
    QToolButton* BTN_Content;
    QStackedWidget* PNL_Views;
    QWidget* PNL_Structure;
    QWidget* PNL_Content;
    QTreeWidget* LST_Structure;
    QLabel* PNL_NoStructureTable;
    TDbGridView* Db_Grid;
    TDbGridModel* GridModel;
    TDbGridDelegate* GridDelegate;
    QToolButton* BTN_ShowAll;
    QToolButton* BTN_ShowPartial;
    QToolButton* BTN_FirstPage;
    QToolButton* BTN_Prev;
    QToolButton* BTN_Next;
    QToolButton* BTN_LastPage;
    QLabel* LBL_Status;
    QLabel* LBL_Status_2;
    QMenu* PMNU_Server;
    QMenu* PMNU_Table;
    QMenu* PMNU_Field;
    QMenu* PMNU_Grid;
    QMenu* PMNU_Grid_Sort;
    QMenu* PMNU_Grid_PasteToEditor;
    QMenu* PMNU_Grid_FavouriteQueries;
    QMenu* PMNU_Grid_FavouriteQueries_Remove;
    QMenu* PMNU_List_Field;
    QAction* PMNU_Grid_Commit;
    QAction* PMNU_Grid_Rollback;
    QAction* PMNU_Grid_InsertRecord;
    QAction* PMNU_Grid_DeleteRecord;
    QAction* PMNU_Grid_UndoLastChange;
    QAction* PMNU_Grid_Refresh;
    QAction* PMNU_Grid_PasteToEditorItem;
    QAction* PMNU_Grid_AddToFavourites;
    QAction* PMNU_Grid_RemoveFavouritesItem;
    QAction* PMNU_Grid_SortItem;
    QAction* PMNU_Grid_Export;
    QTimer* Timer_UpdateStatus;

    // State (read by tests and the program).
    std::unique_ptr<TDbConnector> FWorker;
    bool FBusy = false;
    std::unique_ptr<TDbDataSet> FDataSet;
    AnsiString FTableName;
    AnsiString FOrderField;
    AnsiString FSqlText;
    std::unique_ptr<TDbSqlQuery> FQuery;
    int FFirstRow = 1;
    int FEndRow = -1;
    bool FFetchStopped = false;  // the grid holds the rows read before a stop, not all
    bool FDescending = false;
    int FViewMode = 0;
    bool FStructureLoaded = true;
    bool FContentLoaded = true;
    bool FSwitchingTab = false;
    QString FStructureCaption;
    QString FViewCaption;
    std::map<std::string, QString> FColumnLayouts;
    AnsiString FDatabaseName;
    AnsiString FHostName;
    AnsiString FServerName;

private:
    std::map<int, AnsiString> dateColumns_;  // column -> its date type ("DATE", "TIME"...)
    void BuildToolbar();
    void BuildTree();
    void BuildViews();
    void BuildMenus();
    void ShowModeCaption();
    void FreeDataSet();
    void ResetViews();
    void SetGridMenuEnabled(bool tableView, bool anyView);
    void SetUpColumnEditors();
    void ClientDataSetNewRecord(int row);
    // Writes the change log to the server; 1 done (ErrorCount in *notTaken), 0 failed,
    // -1 no worker or stopped.
    int WriteChanges(int* notTaken);
    void Tree_DbExpanding(QTreeWidgetItem* item);
    void Tree_DbActivate(QTreeWidgetItem* item, bool doubleClick);
    void Tree_DbMouseDown(const QPoint& pos);
    void PMNU_TablePopup();
    void SortTreeChildren(QTreeWidgetItem* node);
    // The table design of an existing table on the panel's worker (released here); true when
    // the user closed it with "Zamknij".
    bool RunTableDesign(TFRM_CreateTable& dlg, const AnsiString& database, const AnsiString& table);
    bool keyFilter(QObject* watched, QEvent* event);
    bool eventFilter(QObject* watched, QEvent* event) override;
    TDbServerSetting* ActiveProfile() const;
    void InsertText(const AnsiString& text);

    void SetLayout(bool left);
    bool layoutLeft_ = false;
    int otherSize_ = 100;  // the tree area's size in the other layout
};

// The panel of the program (nullptr before its tool window first showed).
TSQL_Tool_Frame* SqlToolFrame();

// True for statements whose result is a table (SELECT, EXPLAIN) and for the maintenance
// statements that answer with status rows.
bool IsResultQuery(std::string_view statement);
bool IsMaintenanceStatement(std::string_view statement);
// The view caption after rows were read.
QString GridViewCaption(const AnsiString& table, bool sqlView, int firstRow, int endRow);
// The same when a stop ended the reading after `rows` rows.
QString StoppedViewCaption(const AnsiString& table, bool sqlView, int rows);

} // namespace database::ui
