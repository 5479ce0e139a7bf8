// The export wizard: one table, the result of one query or several tables, in one of six
// formats, to the clipboard, the editor, one file or one file per table.
#pragma once

#include <memory>
#include <vector>

#include <QDialog>

#include "database/db_connector.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTableView;
class QWidget;

namespace database::ui {

class TDbGridModel;

class TFRM_DbExportDlg : public QDialog {
public:
    enum Page { TAB_1, TAB_1B, TAB_2, TAB_3, TAB_4, TAB_5, TAB_5B };
    // The preview page shows this many rows at most; the export takes every row.
    static constexpr int kPreviewRows = 1000;
    explicit TFRM_DbExportDlg(QWidget* parent);
    ~TFRM_DbExportDlg() override;

    bool PrepareExport(TDbServerSetting* server, std::vector<AnsiString> tables, const AnsiString& query, const AnsiString& table);
    // The table dropped on the editor: exported into the current document.
    void ChooseEditorInsertTarget();
    void BTN_NextClick();
    void BTN_PrevClick();
    void BTN_EndClick();
    bool FetchData();
    void BTN_SqlWizardClick();
    void PMNU_FavouriteQueriesPopup(QMenu* menu);
    // A click on the frame of the SQL editor while a wizard query holds it.
    void FlatPanel2MouseDown();
    // The attached wizard query (none: the text is the user's own).
    const TDbSqlQuery* AttachedQuery() const { return WizardQuery.get(); }
    TDbExportFormat Format() const;
    void LoadSettings();
    void SaveSettings();

    QStackedWidget* Notebook;
    QRadioButton* RAD_Export_Table;
    QListWidget* LST_Tables;
    QRadioButton* RAD_Export_SqlQuery;
    QPlainTextEdit* MEM_SqlQuery;
    QPushButton* BTN_SqlWizard;
    QPushButton* BTN_UseSqlFromCurrentDoc;
    QPushButton* BTN_SqlOpen;
    QPushButton* BTN_FavouriteQueries;
    QRadioButton* RAD_Export_ManyTables;
    QListWidget* LST_ManyTables;
    QLabel* LBL_TablesSelected;
    QLabel* LBL_CurrentMultiTable;
    QProgressBar* ProgressBar;
    QPushButton* BTN_Stop;
    QTableView* Db_Grid;
    QLabel* LBL_PreviewRows = nullptr;  // says when the preview shows only the first rows
    QRadioButton* RAD_Format_Html;
    QRadioButton* RAD_Format_Xml;
    QRadioButton* RAD_Format_Csv;
    QRadioButton* RAD_Format_Rtf;
    QRadioButton* RAD_Format_Excel;
    QRadioButton* RAD_Format_SqlInsert;
    QCheckBox* CHK_Format_SqlInsert_CreateTable;
    QCheckBox* CHK_Format_SqlInsert_DropTable;
    QCheckBox* CHK_SQL_InsertInto;
    QCheckBox* CHK_NoFieldsNames;
    QCheckBox* CHK_InsertWithIgnore;
    QCheckBox* CHK_UseReplaceNotInsert;
    QRadioButton* RAD_Target_Clipboard;
    QRadioButton* RAD_Target_Editor;
    QRadioButton* RAD_Target_Editor_NewDocument;
    QRadioButton* RAD_Target_Editor_Insert;
    QRadioButton* RAD_Target_File;
    QLineEdit* EDT_Target_File;
    QCheckBox* CHK_Target_File_Open;
    QLineEdit* EDT_HtmlCssFile;
    QLineEdit* EDT_Target_Files;
    QCheckBox* CHK_Target_Files_OpenInEditor;
    QLineEdit* EDT_HtmlCssFile_2;
    QPushButton* BTN_Prev;
    QPushButton* BTN_Next;
    QPushButton* BTN_End;

protected:
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void GoTo(Page page);
    void UpdateButtons();
    void SourceRules();
    void SqlOptionRules();
    void TargetRules();
    bool ManyTables() const;
    // A worker's command waited for; false when it failed or was stopped.
    bool Await(const std::function<void(TDbConnector&)>& command);
    void RunManyTables(TDbExporter& exporter);
    bool Deliver(const TDbExporter& exporter, const AnsiString& sqlText);

    TDbServerSetting* Server = nullptr;
    std::unique_ptr<TDbConnector> Connector;
    std::unique_ptr<TDbDataSet> FetchedData;
    AnsiString DeliverError;  // the server's text of the last failed export
    AnsiString CreateTableSql;
    std::unique_ptr<TDbSqlQuery> WizardQuery;
    std::vector<AnsiString> tables_;
    TDbGridModel* model_;
    bool finished_ = false;
};

// The table a query reads: the text after the first " FROM " up to its first blank, with
// quotes and backquotes removed; empty without " FROM ".
AnsiString TableNameFromQuery(const AnsiString& query);

} // namespace database::ui
