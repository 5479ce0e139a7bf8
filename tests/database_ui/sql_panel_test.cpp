// The SQL panel, the table design and the export wizard against a real MariaDB server.
#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <thread>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMimeData>
#include <QSplitter>
#include <QTableView>
#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QProcess>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include "database/db_connector.h"
#include "database/sql_text.h"
#include "database/ui/create_table_dialog.h"
#include "database/ui/db_export_dialog.h"
#include "database/ui/db_grid_model.h"
#include "database/ui/field_properties_dialog.h"
#include "database/ui/sql_panel_hooks.h"
#include "database/ui/sql_tool_frame.h"
#include "foundation/settings_store.h"
#include "foundation/ui/task_dialog.h"
#include "mariadb_server.h"
#include "scripted_boxes.h"
#include "platform/ansi_text.h"
#include "platform/ui/modal_runner.h"

using namespace database;
using namespace database::ui;

namespace {

using Rows = std::vector<std::vector<std::optional<std::string>>>;

std::string Dump(const Rows& rows) {
    std::string out;
    for (const auto& r : rows) {
        for (size_t i = 0; i < r.size(); ++i) out += (i ? "|" : "") + (r[i] ? *r[i] : std::string("NULL"));
        out += "\n";
    }
    return out;
}

class SqlPanel : public vorlan::test::MariaDbTest {
protected:
    void SetUp() override {
        MariaDbTest::SetUp();
        if (HasFatalFailure()) return;
        DbServersList = new TDbServersList;
        auto p = std::make_unique<TDbServerSetting>(profile);
        DbServersList->Add(std::move(p));
        SqlPanelHooks().askText = [this](const std::string&, const std::string&, AnsiString& text, QWidget*) {
            if (typed.empty()) return false;
            text = typed.front();
            typed.pop_front();
            return true;
        };
        frame = std::make_unique<TSQL_Tool_Frame>(nullptr);
        frame->resize(900, 600);
        frame->SelectServer("test", true);
    }
    void TearDown() override {
        frame.reset();
        SqlPanelHooks() = {};
        delete DbServersList;
        DbServersList = nullptr;
    }
    QString Cell(int row, int column) { return frame->GridModel->data(frame->GridModel->index(row, column), Qt::EditRole).toString(); }
    void SetCell(int row, int column, const QString& text) {
        ASSERT_TRUE(frame->GridModel->setData(frame->GridModel->index(row, column), text, Qt::EditRole));
    }
    Rows Sql(const std::string& sql) { return server->Query(sql, dbName); }
    // Exports the tables as SQL with their CREATE statements into `file` through the export
    // dialog, as the user does: one table with its preview, several as a ticked list.
    void ExportSqlWithCreate(const std::vector<std::string>& names, const std::string& file) {
        TFRM_DbExportDlg dlg(nullptr);
        std::vector<AnsiString> list(names.begin(), names.end());
        ASSERT_TRUE(dlg.PrepareExport(DbServersList->GetServer(0), list, {}, names.size() == 1 ? names[0] : AnsiString()));
        if (names.size() > 1) {
            ASSERT_TRUE(dlg.RAD_Export_ManyTables->isChecked());
            dlg.BTN_NextClick();
            for (int i = 0; i < dlg.LST_ManyTables->count(); ++i) dlg.LST_ManyTables->item(i)->setCheckState(Qt::Checked);
        } else {
            dlg.BTN_NextClick();  // fetch and preview
            ASSERT_EQ(dlg.Notebook->currentIndex(), TFRM_DbExportDlg::TAB_3);
        }
        dlg.BTN_NextClick();
        dlg.RAD_Format_SqlInsert->setChecked(true);
        dlg.CHK_Format_SqlInsert_CreateTable->setChecked(true);
        dlg.CHK_SQL_InsertInto->setChecked(true);
        dlg.CHK_NoFieldsNames->setChecked(noFieldNames);
        dlg.BTN_NextClick();
        ASSERT_EQ(dlg.Notebook->currentIndex(), TFRM_DbExportDlg::TAB_5);
        dlg.RAD_Target_File->setChecked(true);
        dlg.EDT_Target_File->setText(QString::fromStdString(file));
        dlg.BTN_EndClick();
        ASSERT_EQ(dlg.result(), QDialog::Accepted);
        ASSERT_TRUE(shown.empty()) << shown.front();
    }

    bool noFieldNames = false;  // the rows without column names, in ExportSqlWithCreate
    vorlan::test::ScriptedBoxes boxes;
    std::vector<std::string>& shown = boxes.shown;
    std::deque<int>& answers = boxes.answers;
    std::function<int(QDialog&)>& onDialog = boxes.onDialog;
    std::deque<AnsiString> typed;
    std::unique_ptr<TSQL_Tool_Frame> frame;
};

void FillPeople(vorlan::test::MariaDbServer* server, const std::string& db) {
    std::string values;
    for (int i = 1; i <= 45; ++i) {
        char row[64];
        std::snprintf(row, sizeof row, "%s(%d,'n%02d')", i > 1 ? "," : "", i, 46 - i);
        values += row;
    }
    server->Query("CREATE TABLE people (id int NOT NULL, name varchar(20), PRIMARY KEY (id)); CREATE TABLE `zeta` (x int);"
                  "INSERT INTO people VALUES " + values,
                  db);
}

} // namespace

TEST_F(SqlPanel, TreePagesAndSorting) {
    FillPeople(server, dbName);
    QTreeWidgetItem* db = frame->DatabaseNode();
    ASSERT_NE(db, nullptr);
    EXPECT_EQ(db->text(0).toStdString(), "127.0.0.1 (" + dbName + ")");
    ASSERT_TRUE(frame->LoadTableList(db));
    ASSERT_EQ(db->childCount(), 2);
    EXPECT_EQ(db->child(0)->text(0), "people");
    EXPECT_EQ(db->child(1)->text(0), "zeta");
    frame->LoadFieldNodes(db->child(0), true);
    ASSERT_EQ(db->child(0)->childCount(), 2);
    EXPECT_TRUE(db->child(0)->child(0)->data(0, Qt::UserRole + 1).toBool());   // the key
    EXPECT_FALSE(db->child(0)->child(1)->data(0, Qt::UserRole + 1).toBool());
    // Dragged nodes are their names; a table carries the export request only when the
    // settings ask to export a table dropped on the editor.
    for (const bool exportOnDrop : {false, true}) {
        foundation::WriteSettingBool("Main", "SqlTool_ExportOnTableDrag", exportOnDrop);
        QAbstractItemModel* model = frame->Tree_Db->model();
        std::unique_ptr<QMimeData> table(model->mimeData({frame->Tree_Db->indexFromItem(db->child(0))}));
        std::unique_ptr<QMimeData> field(model->mimeData({frame->Tree_Db->indexFromItem(db->child(0)->child(1))}));
        ASSERT_TRUE(table && field);
        EXPECT_EQ(table->text(), "people");
        EXPECT_EQ(table->hasFormat(database::ui::kTableExportDragFormat), exportOnDrop);
        EXPECT_FALSE(field->hasFormat(database::ui::kTableExportDragFormat));
    }
    foundation::WriteSettingBool("Main", "SqlTool_ExportOnTableDrag", false);

    frame->ShowView("people", 1, false, {}, nullptr);
    const std::pair<const char*, int> pages[] = {{"rekordy 1-20", 1}, {"rekordy 21-40", 21}, {"rekordy 41-45", 41}};
    for (const auto& [caption, first] : pages) {
        EXPECT_TRUE(frame->LBL_Status->text().endsWith(QString::fromUtf8(caption))) << frame->LBL_Status->text().toStdString();
        EXPECT_EQ(Cell(0, 0).toInt(), first);
        if (first < 41) frame->BTN_Next->click();
    }
    EXPECT_FALSE(frame->BTN_Next->isEnabled());
    frame->BTN_FirstPage->click();
    frame->BTN_LastPage->click();
    EXPECT_EQ(Cell(0, 0).toInt(), 41);
    EXPECT_EQ(frame->GridModel->rowCount(), 5);

    // A title clicked twice: ascending, then descending, from the first page.
    frame->SortBy("name", false);
    EXPECT_EQ(Cell(0, 1), "n01");
    frame->SortBy("name", true);
    EXPECT_EQ(Cell(0, 1), "n45");
    EXPECT_TRUE(frame->LBL_Status->text().endsWith(QString::fromUtf8("rekordy 1-20")));
    frame->BTN_ShowAll->click();
    EXPECT_TRUE(frame->LBL_Status->text().endsWith(QString::fromUtf8("wszystkie rekordy (45)")));
    EXPECT_TRUE(shown.empty()) << shown.front();
}

TEST_F(SqlPanel, EditsDeletesAndInsertsReachTheServerExactly) {
    // No key: the first column repeats, the rows are found by all their values.
    Sql("CREATE TABLE t (a int, b varchar(20)) CHARACTER SET utf8mb4;"
        "INSERT INTO t VALUES (1,'x'),(1,'y'),(2,'z'),(1,'y')");
    frame->ShowView("t", 1, false, {}, nullptr);
    ASSERT_EQ(frame->GridModel->rowCount(), 4);
    SetCell(0, 1, QString::fromUtf8("Zażółć"));
    SetCell(2, 1, QString::fromUtf8("中文 &#65;"));  // outside the code page, and a literal reference
    frame->Db_Grid->setCurrentIndex(frame->GridModel->index(1, 0));
    frame->PMNU_Grid_DeleteCurrentRecordClick();
    frame->Db_Grid->setCurrentIndex(frame->GridModel->index(0, 0));
    frame->PMNU_Grid_InsertRecordClick();
    SetCell(0, 0, "3");
    SetCell(0, 1, "nowy");
    EXPECT_EQ(frame->LBL_Status_2->text(), QString::fromUtf8("Liczba zmian: 4"));
    frame->PMNU_Grid_CommitClick();
    EXPECT_EQ(frame->LBL_Status_2->text(), QString::fromUtf8("Bez zmian"));
    EXPECT_TRUE(shown.empty()) << shown.front();
    // What the command-line client sees.
    const std::string script = std::string(getenv("HOME")) + "/select.sql";
    std::ofstream(script) << "SELECT a, b FROM t ORDER BY a, b;\n";
    std::string output;
    ASSERT_EQ(server->RunClient(dbName, script, output), 0) << output;
    EXPECT_EQ(output, "a\tb\n1\ty\n1\tZażółć\n2\t中文 &#65;\n3\tnowy\n");
}

TEST_F(SqlPanel, PendingEditsThatCannotBeWrittenKeepTheWindowOpen) {
    Sql("CREATE TABLE t (a int NOT NULL, PRIMARY KEY (a)); INSERT INTO t VALUES (1),(2)");
    frame->ShowView("t", 1, false, {}, nullptr);
    SetCell(0, 0, "2");  // a duplicate key: the server refuses the record
    answers = {0, 1};    // Tak, write them; Nie, do not close after all
    EXPECT_FALSE(frame->CanClose());
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_NE(shown[1].find("Próba aktualizacji 1 rekordu w tabeli"), std::string::npos) << shown[1];
    EXPECT_TRUE(frame->HasPendingChanges());
    answers = {2};  // Anuluj
    EXPECT_FALSE(frame->CanClose());
    // The profile gone: nothing can be written, and that is said, never dropped silently.
    DbServersList->Items.clear();
    shown.clear();
    answers = {0};
    EXPECT_FALSE(frame->CanClose());
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1], "Serwer o nazwie \"test\" nie istnieje!");
    EXPECT_TRUE(frame->HasPendingChanges());
    answers = {1};  // Nie: leave them
    EXPECT_TRUE(frame->CanClose());
}

TEST_F(SqlPanel, StopEndsALongQueryOnTheServer) {
    QTimer::singleShot(400, frame.get(), [this] { frame->BTN_Stop->click(); });
    frame->ShowView({}, 1, true, "SELECT SLEEP(30)", nullptr);
    EXPECT_FALSE(frame->Busy());
    // Nothing of the stopped command is used (a query left to finish would show its row).
    EXPECT_EQ(frame->GridModel->rowCount(), 0);
    EXPECT_TRUE(frame->FSqlText.empty());
    EXPECT_TRUE(shown.empty()) << shown.front();
    const Rows left = server->Query("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE INFO LIKE 'SELECT SLEEP(30)%'");
    EXPECT_EQ(Dump(left), "0\n");
}

// "Show all" of a big table stopped while its rows come: the rows read so far stay in the
// grid, read-only, with a caption that says so; the table can be read again afterwards.
TEST_F(SqlPanel, StopDuringShowAllKeepsTheRowsReadSoFar) {
    constexpr int kRows = 2000000;
    Sql("CREATE TABLE big (id int NOT NULL PRIMARY KEY, v varchar(40)) ENGINE=MyISAM;"
        "INSERT INTO big SELECT seq, CONCAT('row ', seq) FROM seq_1_to_" + std::to_string(kRows));
    frame->ShowView("big", 1, true, {}, nullptr);
    ASSERT_EQ(frame->GridModel->rowCount(), 20);
    // Stop is pressed as soon as rows have come.
    QTimer press;
    press.setInterval(5);
    QObject::connect(&press, &QTimer::timeout, frame.get(), [&] {
        if (frame->FWorker && frame->FWorker->FetchedRows() > 0) {
            press.stop();
            frame->BTN_Stop->click();
        }
    });
    press.start();
    frame->BTN_ShowAll->click();
    press.stop();
    EXPECT_FALSE(frame->Busy());
    EXPECT_TRUE(shown.empty()) << shown.front();
    ASSERT_NE(frame->FDataSet, nullptr);
    const int rows = frame->GridModel->rowCount();
    EXPECT_GT(rows, 0);
    EXPECT_LT(rows, kRows);
    EXPECT_EQ(rows, frame->FDataSet->RecordCount());
    int bad = 0;
    for (int r = 0; r < rows && bad < 5; ++r)
        if (frame->FDataSet->GetText(r, 0) != std::to_string(r + 1) || frame->FDataSet->GetText(r, 1) != "row " + std::to_string(r + 1)) {
            ADD_FAILURE() << "record " << r << ": " << frame->FDataSet->GetText(r, 0);
            ++bad;
        }
    EXPECT_EQ(Cell(rows - 1, 1).toStdString(), "row " + std::to_string(rows));
    EXPECT_EQ(frame->LBL_Status->text(),
              QStringLiteral("Widok: Tabela \"big\", przerwano pobieranie, pokazano rekordów: %1").arg(rows));
    EXPECT_EQ(frame->LBL_Status_2->text(), "Tylko do odczytu");
    EXPECT_FALSE(frame->GridModel->Editable());
    EXPECT_FALSE(frame->PMNU_Grid_InsertRecord->isEnabled());
    EXPECT_TRUE(frame->BTN_ShowAll->isChecked());

    // The next read goes through: the first page, editable again.
    frame->BTN_ShowPartial->click();
    ASSERT_EQ(frame->GridModel->rowCount(), 20);
    EXPECT_EQ(Cell(19, 1), "row 20");
    EXPECT_TRUE(frame->GridModel->Editable());
    EXPECT_EQ(frame->LBL_Status_2->text(), "Bez zmian");
    EXPECT_TRUE(shown.empty()) << shown.front();
}

TEST_F(SqlPanel, TableDesignChangesTheTableOnTheServer) {
    Sql("CREATE TABLE d (id int NOT NULL AUTO_INCREMENT, note varchar(20) NOT NULL DEFAULT 'it''s \"q\"', n int DEFAULT 5, "
        "PRIMARY KEY (id), KEY old_idx (n)) ENGINE=InnoDB");
    TDbConnector worker(DbServersList->GetServer(0), false);
    TFRM_CreateTable dlg(nullptr);
    ASSERT_TRUE(dlg.LoadExistingTable(&worker, {}, "d"));
    ASSERT_EQ(dlg.Fields().size(), 3u);

    // Add a column after "id".
    onDialog = [](QDialog& d) {
        auto& f = dynamic_cast<TFRM_FieldProperties&>(d);
        f.EDT_FieldName->setText("added");
        f.EDT_FieldType->setEditText("VARCHAR");
        f.SPN_FieldSize1->setValue(30);
        f.CHK_NotNull->setChecked(true);
        f.EDT_DefaultValue->setText("a'b");
        f.RB_FieldPos_AFTER->setChecked(true);
        f.CMB_FieldPos_AFTER->setCurrentIndex(0);
        return f.CheckAndAccept() ? static_cast<int>(QDialog::Accepted) : static_cast<int>(QDialog::Rejected);
    };
    dlg.BTN_Fields_AddClick();
    // Move "n" up (before "note"), then change "n" to BIGINT.
    dlg.LST_Fields->setCurrentItem(dlg.LST_Fields->topLevelItem(3));
    dlg.BTN_Fields_UpClick();
    onDialog = [](QDialog& d) {
        auto& f = dynamic_cast<TFRM_FieldProperties&>(d);
        f.EDT_FieldType->setEditText("BIGINT");
        f.CHK_UseDefaultFieldSize->setChecked(true);
        return f.CheckAndAccept() ? static_cast<int>(QDialog::Accepted) : static_cast<int>(QDialog::Rejected);
    };
    dlg.LST_Fields->setCurrentItem(dlg.LST_Fields->topLevelItem(2));
    dlg.BTN_Fields_EditClick();
    // An index on "added", then the old index dropped.
    onDialog = [](QDialog& d) {
        auto& f = dynamic_cast<TFRM_IndexProperties&>(d);
        f.EDT_IndexName->setText("by_added");
        f.RAD_Type_Unique->setChecked(true);
        f.LST_Fields->item(1)->setCheckState(Qt::Checked);
        return f.CheckAndAccept() ? static_cast<int>(QDialog::Accepted) : static_cast<int>(QDialog::Rejected);
    };
    dlg.BTN_Indexes_AddClick();
    for (int i = 0; i < dlg.LST_Indexes->topLevelItemCount(); ++i)
        if (dlg.LST_Indexes->topLevelItem(i)->text(0) == "old_idx") dlg.LST_Indexes->setCurrentItem(dlg.LST_Indexes->topLevelItem(i));
    answers = {0};
    dlg.BTN_Indexes_DelClick();
    typed = {"renamed"};
    dlg.BTN_TableNameClick();
    EXPECT_TRUE(shown.size() == 1) << (shown.empty() ? "" : shown.back());
    EXPECT_TRUE(dlg.StructureChanged);
    EXPECT_EQ(dlg.EDT_TableName->text(), "renamed");
    const std::string create = *Sql("SHOW CREATE TABLE renamed")[0][1];
    EXPECT_EQ(create,
              "CREATE TABLE `renamed` (\n"
              "  `id` int(11) NOT NULL AUTO_INCREMENT,\n"
              "  `added` varchar(30) NOT NULL DEFAULT 'a''b',\n"
              "  `n` bigint(20) DEFAULT 5,\n"
              "  `note` varchar(20) NOT NULL DEFAULT 'it''s \"q\"',\n"
              "  PRIMARY KEY (`id`),\n"
              "  UNIQUE KEY `by_added` (`added`)\n"
              ") ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci");
}

TEST_F(SqlPanel, ExportedSqlRebuildsTheTableAndXmlIsWellFormed) {
    Sql("CREATE TABLE e (id int NOT NULL, t varchar(30) DEFAULT NULL, PRIMARY KEY (id)) CHARACTER SET utf8mb4;"
        "INSERT INTO e VALUES (1,'O''Brien \\\\x'),(2,'Zażółć <b>&'),(3,NULL)");
    const std::string before = Dump(Sql("SELECT * FROM e ORDER BY id"));
    const std::string dir = std::string(getenv("HOME")) + "/export";
    std::filesystem::create_directories(dir);
    struct Case {
        const char* format;
        std::string file;
    };
    for (const Case& c : {Case{"sql", dir + "/e.sql"}, Case{"xml", dir + "/e.xml"}}) {
        TFRM_DbExportDlg dlg(nullptr);
        ASSERT_TRUE(dlg.PrepareExport(DbServersList->GetServer(0), {"e"}, {}, "e"));
        dlg.BTN_NextClick();  // fetch and preview
        ASSERT_EQ(dlg.Notebook->currentIndex(), TFRM_DbExportDlg::TAB_3);
        dlg.BTN_NextClick();
        const bool sql = std::string(c.format) == "sql";
        (sql ? dlg.RAD_Format_SqlInsert : dlg.RAD_Format_Xml)->setChecked(true);
        dlg.CHK_Format_SqlInsert_CreateTable->setChecked(true);
        dlg.CHK_Format_SqlInsert_DropTable->setChecked(true);
        dlg.CHK_SQL_InsertInto->setChecked(true);
        dlg.BTN_NextClick();
        dlg.RAD_Target_File->setChecked(true);
        dlg.EDT_Target_File->setText(QString::fromStdString(c.file));
        dlg.BTN_EndClick();
        EXPECT_EQ(dlg.result(), QDialog::Accepted) << c.format;
    }
    EXPECT_TRUE(shown.empty()) << shown.front();
    Sql("DROP TABLE e");
    std::string output;
    ASSERT_EQ(server->RunClient(dbName, dir + "/e.sql", output), 0) << output;
    EXPECT_EQ(Dump(Sql("SELECT * FROM e ORDER BY id")), before);
    QProcess lint;
    lint.start("xmllint", {"--noout", QString::fromStdString(dir + "/e.xml")});
    ASSERT_TRUE(lint.waitForFinished(30000));
    EXPECT_EQ(lint.exitCode(), 0) << lint.readAllStandardError().toStdString();
}

// An SQL export names the character set it is written in and keeps each table as the
// server has it (a JSON column's check too): the stock client restores it byte for byte
// under a UTF-8 locale and under LANG=C, from tables in utf8mb4, latin2 and cp1250, read
// over each of the profile's character sets, by one table and by several into one file.
TEST_F(SqlPanel, AnSqlExportRestoresExactlyThroughTheStockClientUnderAnyLocale) {
    Sql("CREATE TABLE u (id int NOT NULL PRIMARY KEY, t varchar(40), j json) CHARACTER SET utf8mb4;"
        "INSERT INTO u VALUES (1, 'Zażółć gęślą jaźń', '{\"k\": \"ż\"}'), (2, 'emoji \xF0\x9F\x98\x80 中', NULL);"
        "CREATE TABLE l (id int NOT NULL PRIMARY KEY, t varchar(40)) CHARACTER SET latin2;"
        "INSERT INTO l VALUES (1, 'Zażółć gęślą jaźń');"
        "CREATE TABLE w (id int NOT NULL PRIMARY KEY, t varchar(40)) CHARACTER SET cp1250;"
        "INSERT INTO w VALUES (1, 'Zażółć gęślą jaźń')");
    ASSERT_NE(Sql("SHOW CREATE TABLE u")[0][1]->find("CHECK (json_valid(`j`))"), std::string::npos);
    const char* tables[] = {"u", "l", "w"};
    // A connection in another character set than UTF-8 cannot carry the emoji row.
    auto content = [&](const std::string& db, const std::string& table, bool utf8) {
        return Dump(server->Query("SELECT id, HEX(t) FROM `" + table + "`" + (utf8 ? "" : " WHERE id = 1") + " ORDER BY id", db)) +
               *server->Query("SHOW CREATE TABLE `" + table + "`", db)[0][1];
    };
    const std::string dir = std::string(getenv("HOME")) + "/charsets";
    std::filesystem::create_directories(dir);
    const struct {
        int encoding;  // the profile's character set
        const char* name;
    } encodings[] = {{10, "utf8mb4"}, {2, "latin2"}, {0, "the Windows code page"}};
    int run = 0;
    for (const auto& e : encodings) {
        DbServersList->GetServer(0)->Encoding = e.encoding;
        const bool utf8 = e.encoding == 10;
        // One file per table, then all three tables into one file.
        std::vector<std::pair<std::vector<std::string>, std::string>> exports;
        for (const char* t : tables) exports.push_back({{t}, dir + "/" + t + std::to_string(e.encoding) + ".sql"});
        exports.push_back({{"u", "l", "w"}, dir + "/all" + std::to_string(e.encoding) + ".sql"});
        for (const auto& [names, file] : exports) {
            SCOPED_TRACE(std::string(e.name) + ": " + file);
            ExportSqlWithCreate(names, file);
            if (HasFatalFailure()) return;
            for (const char* lang : {"C.UTF-8", "C"}) {
                SCOPED_TRACE(lang);
                const std::string target = dbName + "_r" + std::to_string(run++);
                server->Query("CREATE DATABASE `" + target + "` CHARACTER SET latin1");
                std::string output;
                EXPECT_EQ(server->RunStockClient(target, file, lang, output), 0) << output;
                for (const std::string& t : names) EXPECT_EQ(content(target, t, utf8), content(dbName, t, utf8)) << t;
                server->Query("DROP DATABASE `" + target + "`");
            }
        }
    }
}

// A dump of a schema with generated columns (virtual and stored), names holding a backtick,
// a BLOB of every byte and a view restores through the stock client as the server had it, by
// one table and by all of them into one file: a generated column takes no value in a row
// (the server refuses one, and the client then stops with every later table missing), and a
// view goes as a table holding its rows (a copy of what it showed, restored in any order and
// under any user).
TEST_F(SqlPanel, AnSqlExportOfGeneratedColumnsAndViewsRestoresThroughTheStockClient) {
    Sql("CREATE TABLE gcol (id INT PRIMARY KEY, a INT, b INT AS (a*2) VIRTUAL, "
        "c VARCHAR(20) AS (CONCAT('x',a)) PERSISTENT, note TEXT) CHARACTER SET utf8mb4;"
        "INSERT INTO gcol (id, a, note) VALUES (1, 1, 'za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87 \xF0\x9F\x98\x80'), "
        "(2, NULL, NULL), (3, -7, 'x');"
        "CREATE TABLE `we``ird` (`co``l` INT PRIMARY KEY, bytes BLOB) CHARACTER SET utf8mb4;"
        "CREATE VIEW aview AS SELECT id, b, note FROM gcol WHERE id < 3;"
        "CREATE TABLE zlast (id INT PRIMARY KEY) CHARACTER SET utf8mb4; INSERT INTO zlast VALUES (5)");
    std::string all256;
    for (int i = 0; i < 256; ++i) all256 += "0123456789ABCDEF"[i >> 4], all256 += "0123456789ABCDEF"[i & 15];
    Sql("INSERT INTO `we``ird` VALUES (1, UNHEX('" + all256 + "')), (2, '')");
    const std::vector<std::string> tables = {"aview", "gcol", "we`ird", "zlast"};
    auto content = [&](const std::string& db, const std::string& t) {
        std::string q = "`";
        for (char ch : t) q += ch == '`' ? std::string("``") : std::string(1, ch);
        q += "`";
        const std::string rows = Dump(server->Query("SELECT * FROM " + q + " ORDER BY 1", db));
        return t == "aview" ? rows : rows + "|" + *server->Query("SHOW CREATE TABLE " + q, db)[0][1];
    };
    const std::string dir = std::string(getenv("HOME")) + "/generated";
    std::filesystem::create_directories(dir);
    std::vector<std::pair<std::vector<std::string>, std::string>> exports = {{{"gcol"}, dir + "/gcol.sql"},
                                                                              {tables, dir + "/all.sql"}};
    int run = 0;
    for (const auto& [names, file] : exports) {
        SCOPED_TRACE(file);
        ExportSqlWithCreate(names, file);
        if (HasFatalFailure()) return;
        const std::string target = dbName + "_g" + std::to_string(run++);
        server->Query("CREATE DATABASE `" + target + "` CHARACTER SET latin1");
        std::string output;
        EXPECT_EQ(server->RunStockClient(target, file, "C.UTF-8", output), 0) << output;
        for (const std::string& t : names) EXPECT_EQ(content(target, t), content(dbName, t)) << t;
        server->Query("DROP DATABASE `" + target + "`");
    }
}

// A dump restores through the stock client whatever order its foreign keys point in: a table
// referring to a later one, one referring to an earlier one, two referring to each other, by
// one table alone and by all of them into one file. Every column that is not generated goes
// out by name with its value, INVISIBLE ones too (SELECT * leaves them out), also when the
// rows are asked for without column names.
TEST_F(SqlPanel, AnSqlExportRestoresForeignKeysInAnyOrderAndInvisibleColumns) {
    Sql("CREATE TABLE z_parent (id INT PRIMARY KEY) ENGINE=InnoDB;"
        "CREATE TABLE a_child (id INT PRIMARY KEY, parent_id INT, FOREIGN KEY (parent_id) REFERENCES z_parent (id)) ENGINE=InnoDB;"
        "CREATE TABLE b_base (id INT PRIMARY KEY) ENGINE=InnoDB;"
        "CREATE TABLE c_user (id INT PRIMARY KEY, base_id INT, FOREIGN KEY (base_id) REFERENCES b_base (id)) ENGINE=InnoDB;"
        "CREATE TABLE p_one (id INT PRIMARY KEY, two_id INT) ENGINE=InnoDB;"
        "CREATE TABLE q_two (id INT PRIMARY KEY, one_id INT, FOREIGN KEY (one_id) REFERENCES p_one (id)) ENGINE=InnoDB;"
        "ALTER TABLE p_one ADD FOREIGN KEY (two_id) REFERENCES q_two (id);"
        "CREATE TABLE invis (id INT PRIMARY KEY, shown VARCHAR(10), hidden INT INVISIBLE DEFAULT 7, "
        "twice INT AS (hidden * 2) VIRTUAL, `la``st` TEXT INVISIBLE) CHARACTER SET utf8mb4;"
        "INSERT INTO z_parent VALUES (1); INSERT INTO a_child VALUES (10, 1);"
        "INSERT INTO b_base VALUES (2); INSERT INTO c_user VALUES (20, 2);"
        "INSERT INTO p_one VALUES (3, NULL); INSERT INTO q_two VALUES (4, 3); UPDATE p_one SET two_id = 4;"
        "INSERT INTO invis (id, shown, hidden, `la``st`) VALUES (1, 'a', 100, 'za\xC5\xBC'), (2, NULL, NULL, NULL)");
    const std::vector<std::string> tables = {"a_child", "b_base", "c_user", "invis", "p_one", "q_two", "z_parent"};
    // Every column by name: SELECT * would not show the invisible ones.
    auto content = [&](const std::string& db, const std::string& t) {
        std::string columns;
        for (const auto& c : server->Query("SELECT COLUMN_NAME FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = '" + db +
                                           "' AND TABLE_NAME = '" + t + "' ORDER BY ORDINAL_POSITION"))
            columns += (columns.empty() ? "`" : ", `") + std::string(*c[0] == "la`st" ? "la``st" : *c[0]) + "`";
        return Dump(server->Query("SELECT " + columns + " FROM `" + t + "` ORDER BY 1", db)) + "|" +
               *server->Query("SHOW CREATE TABLE `" + t + "`", db)[0][1];
    };
    ASSERT_NE(content(dbName, "invis").find("1|a|100|200|za\xC5\xBC"), std::string::npos);
    const std::string dir = std::string(getenv("HOME")) + "/keys";
    std::filesystem::create_directories(dir);
    std::vector<std::pair<std::vector<std::string>, std::string>> exports = {{tables, dir + "/all.sql"}};
    for (const std::string& t : tables) exports.push_back({{t}, dir + "/" + t + ".sql"});
    exports.push_back({{"invis"}, dir + "/invis-unnamed.sql"});
    int run = 0;
    for (const auto& [names, file] : exports) {
        SCOPED_TRACE(file);
        noFieldNames = file.find("unnamed") != std::string::npos;
        ExportSqlWithCreate(names, file);
        if (HasFatalFailure()) return;
        const std::string target = dbName + "_k" + std::to_string(run++);
        server->Query("CREATE DATABASE `" + target + "` CHARACTER SET latin1");
        std::string output;
        EXPECT_EQ(server->RunStockClient(target, file, "C.UTF-8", output), 0) << output;
        for (const std::string& t : names) EXPECT_EQ(content(target, t), content(dbName, t)) << t;
        server->Query("DROP DATABASE `" + target + "`");
    }
}

// A value holding a NUL is shown whole in the export's preview, the NUL as a visible mark;
// the value itself keeps its NUL.
TEST_F(SqlPanel, ThePreviewShowsAValueWithANulWhole) {
    Sql("CREATE TABLE z (id int NOT NULL PRIMARY KEY, u varchar(10) CHARACTER SET utf8mb4, l varchar(10) CHARACTER SET latin2);"
        "INSERT INTO z VALUES (1, UNHEX('61006200'), UNHEX('61006200'))");
    TFRM_DbExportDlg dlg(nullptr);
    ASSERT_TRUE(dlg.PrepareExport(DbServersList->GetServer(0), {"z"}, {}, "z"));
    dlg.BTN_NextClick();  // fetch and preview
    ASSERT_EQ(dlg.Notebook->currentIndex(), TFRM_DbExportDlg::TAB_3);
    QAbstractItemModel* grid = dlg.Db_Grid->model();
    ASSERT_EQ(grid->rowCount(), 1);
    for (int column : {1, 2}) {
        SCOPED_TRACE(column);
        EXPECT_EQ(grid->data(grid->index(0, column), Qt::DisplayRole).toString(), QStringLiteral("a\\0b\\0"));
        EXPECT_EQ(grid->data(grid->index(0, column), Qt::EditRole).toString(), QString::fromUtf16(u"a\0b\0", 4));
    }
}

// The preview page holds the first rows only, of a table and of a query; the export still
// writes every row. A result that fits shows no note.
TEST_F(SqlPanel, ExportPreviewReadsTheFirstRowsAndTheExportAll) {
    const std::string digits = "(SELECT 0 d UNION ALL SELECT 1 UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL "
                               "SELECT 4 UNION ALL SELECT 5 UNION ALL SELECT 6 UNION ALL SELECT 7 UNION ALL "
                               "SELECT 8 UNION ALL SELECT 9)";
    Sql("CREATE TABLE many (n int NOT NULL PRIMARY KEY); INSERT INTO many SELECT a.d * 1000 + b.d * 100 + c.d * 10 + e.d "
        "FROM " + digits + " a, " + digits + " b, " + digits + " c, " + digits + " e WHERE a.d < 3");
    const std::string file = std::string(getenv("HOME")) + "/many.csv";
    struct Case {
        const char* what;
        AnsiString query, table;
        int previewRows;
        bool note;
        long exported;
    };
    const int cap = TFRM_DbExportDlg::kPreviewRows;
    for (const Case& c : {Case{"table", {}, "many", cap, true, 3000}, Case{"query", "SELECT n FROM many", {}, cap, true, 3000},
                          Case{"small query", "SELECT n FROM many WHERE n < 5", {}, 5, false, 5}}) {
        SCOPED_TRACE(c.what);
        TFRM_DbExportDlg dlg(nullptr);
        dlg.show();
        ASSERT_TRUE(dlg.PrepareExport(DbServersList->GetServer(0), {"many"}, c.query, c.table));
        dlg.BTN_NextClick();
        ASSERT_EQ(dlg.Notebook->currentIndex(), TFRM_DbExportDlg::TAB_3);
        EXPECT_EQ(dlg.Db_Grid->model()->rowCount(), c.previewRows);
        EXPECT_EQ(dlg.LBL_PreviewRows->isVisible(), c.note);
        dlg.BTN_NextClick();
        dlg.RAD_Format_Csv->setChecked(true);
        dlg.BTN_NextClick();
        dlg.RAD_Target_File->setChecked(true);
        dlg.EDT_Target_File->setText(QString::fromStdString(file));
        dlg.BTN_EndClick();
        ASSERT_EQ(dlg.result(), QDialog::Accepted);
        const std::string text = vorlan::test::ReadFileBytes(file);
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), c.exported + 1);  // the names first
    }
    EXPECT_TRUE(shown.empty()) << shown.front();
}

// The server killed while the wizard reads rows, for the preview or for the file: the
// lost connection is shown and the old file stays until a complete export replaces it.
TEST_F(SqlPanel, AnExportCutByTheServerIsAnErrorAndKeepsTheOldFile) {
    const std::string digits = "(SELECT 0 d UNION ALL SELECT 1 UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL "
                               "SELECT 4 UNION ALL SELECT 5 UNION ALL SELECT 6 UNION ALL SELECT 7 UNION ALL "
                               "SELECT 8 UNION ALL SELECT 9)";
    // Aria: crash-safe, unlike the test server's InnoDB settings.
    Sql("CREATE TABLE big (n int, pad char(255)) ENGINE=Aria; CREATE TABLE armed (a int) ENGINE=Aria;"
        "INSERT INTO armed VALUES (0);"
        "INSERT INTO big SELECT a.d * 100 + b.d * 10 + c.d, REPEAT('x', 255) FROM " + digits + " a, " + digits + " b, " +
        digits + " c");
    const AnsiString query = "SELECT n, pad, IF(n = 999 AND (SELECT a FROM armed) = 1, SLEEP(30), 0) AS z FROM big";
    const std::string file = std::string(getenv("HOME")) + "/cut.txt";
    vorlan::test::WriteFileBytes(file, "the old export");
    const auto killWhileSleeping = [this] {
        // The restart runs on the main thread (pumping while the wizard waits): the server
        // dies with the thread that started it.
        return std::thread([this] {
            if (server->WaitForSleepingStatement())
                QMetaObject::invokeMethod(qApp, [this] { EXPECT_TRUE(server->Restart(true)); }, Qt::QueuedConnection);
        });
    };
    // Cut during the preview's fetch: no preview of nothing.
    {
        TFRM_DbExportDlg dlg(nullptr);
        ASSERT_TRUE(dlg.PrepareExport(DbServersList->GetServer(0), {"big"}, query, {}));
        Sql("UPDATE armed SET a = 1");
        std::thread killer = killWhileSleeping();
        dlg.BTN_NextClick();
        killer.join();
        Sql("UPDATE armed SET a = 0");
        EXPECT_EQ(dlg.Notebook->currentIndex(), TFRM_DbExportDlg::TAB_1);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].rfind("Próba pobrania danych z bazy nie powiodła się!", 0), 0u) << shown[0];
    }
    // Cut while the file is written, then written whole.
    for (const bool sql : {false, true}) {
        SCOPED_TRACE(sql);
        for (const bool cut : {true, false}) {
            shown.clear();
            TFRM_DbExportDlg dlg(nullptr);
            ASSERT_TRUE(dlg.PrepareExport(DbServersList->GetServer(0), {"big"}, query, {}));
            dlg.BTN_NextClick();
            ASSERT_EQ(dlg.Notebook->currentIndex(), TFRM_DbExportDlg::TAB_3);
            dlg.BTN_NextClick();
            (sql ? dlg.RAD_Format_SqlInsert : dlg.RAD_Format_Csv)->setChecked(true);
            dlg.CHK_SQL_InsertInto->setChecked(true);
            dlg.BTN_NextClick();
            dlg.RAD_Target_File->setChecked(true);
            dlg.EDT_Target_File->setText(QString::fromStdString(file));
            std::thread killer;
            if (cut) {
                Sql("UPDATE armed SET a = 1");
                killer = killWhileSleeping();
            }
            dlg.BTN_EndClick();
            if (cut) {
                killer.join();
                Sql("UPDATE armed SET a = 0");
                EXPECT_NE(dlg.result(), QDialog::Accepted);
                ASSERT_EQ(shown.size(), 1u);
                EXPECT_EQ(shown[0].rfind("Próba przeprowadzenia eksportu nie powiodła się!\r\n\r\n", 0), 0u) << shown[0];
                EXPECT_EQ(vorlan::test::ReadFileBytes(file), "the old export");
            } else {
                EXPECT_EQ(dlg.result(), QDialog::Accepted);
                EXPECT_TRUE(shown.empty()) << shown.front();
                const std::string text = vorlan::test::ReadFileBytes(file);
                // Lines besides the rows: CSV's names; SQL's character set and the foreign key
                // checks turned off and back.
                EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), sql ? 1003 : 1001);
                vorlan::test::WriteFileBytes(file, "the old export");
            }
        }
    }
}

TEST_F(SqlPanel, StatementRunnerCountsFailuresAndOffersThem) {
    AnsiString offered;
    SqlPanelHooks().newDocument = [&](const AnsiString& text, const std::string& ext, bool) {
        offered = text + "|" + ext;
        return true;
    };
    answers = {0, 0};  // go on after the failure; Tak, the document of failed statements
    frame->ExecuteStatements({"CREATE TABLE s (a int)", "INSERT INTO nosuch VALUES (1)", "INSERT INTO s VALUES (2)"});
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].rfind("Próba wykonania polecenia SQL nie powiodła się! (", 0), 0u) << shown[0];
    EXPECT_NE(shown[1].find("Wykonanych poprawnie: 2\r\nWykonanych błędnie: 1"), std::string::npos) << shown[1];
    EXPECT_EQ(offered, "INSERT INTO nosuch VALUES (1); # Zapytanie nr: 1|.sql");
    EXPECT_EQ(Dump(Sql("SELECT a FROM s")), "2\n");

    // A SELECT last: the others run, then it is shown with all its rows.
    shown.clear();
    answers = {0};
    frame->ExecuteStatements({"CREATE TABLE s2 (a int)", "INSERT INTO s2 VALUES (7)", "SELECT a FROM s2"});
    EXPECT_EQ(frame->FSqlText, "SELECT a FROM s2");
    EXPECT_EQ(frame->LBL_Status->text(), QString::fromUtf8("Widok: Zapytanie SQL, wszystkie rekordy (1)"));
    EXPECT_EQ(Cell(0, 0), "7");
    EXPECT_EQ(frame->LBL_Status_2->text(), QString::fromUtf8("Tylko do odczytu"));
}

TEST_F(SqlPanel, ServerMenuGroupsAndTheButtonsCaption) {
    const std::pair<const char*, const char*> profiles[] = {
        {"b1", "B"}, {"a1", "a"}, {"zz", ""}, {"Serwer o bardzo długiej nazwie", ""}};
    for (const auto& [name, group] : profiles) {
        auto p = std::make_unique<TDbServerSetting>(profile);
        p->Name = platform::Utf8ToAnsi(name);
        p->GroupName = group;
        p->Database.clear();  // no database: the tree stays empty
        DbServersList->Add(std::move(p));
    }
    frame->PMNU_ServerListPopup();
    QStringList top;
    for (QAction* a : frame->PMNU_ServerListMenu->actions()) top << (a->isSeparator() ? QString("-") : a->text());
    EXPECT_EQ(top, (QStringList{"Grupa: a", "Grupa: B", "-", QString::fromUtf8("Serwer o bardzo długiej nazwie"), "test", "zz"}));
    for (QAction* a : frame->PMNU_ServerListMenu->actions())
        if (a->text() == QString::fromUtf8("Serwer o bardzo długiej nazwie")) a->trigger();
    EXPECT_EQ(frame->PMNU_ServerList->text(), QString::fromUtf8("Serwer o bardzo długiej...")); 
    EXPECT_EQ(frame->PMNU_ServerList->toolTip(), QString::fromUtf8("Serwer o bardzo długiej nazwie"));
    EXPECT_EQ(frame->Tree_Db->topLevelItemCount(), 0);
}

TEST_F(SqlPanel, LayoutSwitchKeepsOneSizePerLayoutAndColumnNumbers) {
    frame->show();
    frame->BTN_ViewHorizontalClick();
    frame->SPL_Prev->setSizes({150, 400});
    const int height = frame->SPL_Prev->sizes()[0];
    frame->BTN_ViewVerticalClick();
    EXPECT_EQ(frame->SPL_Prev->orientation(), Qt::Horizontal);
    frame->BTN_ViewHorizontalClick();
    EXPECT_EQ(frame->SPL_Prev->orientation(), Qt::Vertical);
    EXPECT_EQ(frame->SPL_Prev->sizes()[0], height);

    Sql("CREATE TABLE c (id int, name text, x int)");
    foundation::WriteSettingBool("Main", "SqlTool_ShowColumnNumbers", true);
    frame->ShowView("c", 1, false, {}, nullptr);
    EXPECT_EQ(frame->GridModel->Title(2), "x [2]");
    foundation::WriteSettingBool("Main", "SqlTool_ShowColumnNumbers", false);
    frame->UpdateColumnTitles();
    EXPECT_EQ(frame->GridModel->Title(1), "name");
}

TEST_F(SqlPanel, FavouriteTablesAndTexts) {
    FillPeople(server, dbName);
    frame->ShowView("people", 1, false, {}, nullptr);
    frame->PMNU_Grid_AddToFavouritesClick();
    frame->PMNU_Grid_AddToFavouritesClick();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "Tabela \"people\" znajduje się już na liście ulubionych!");
    frame->ShowView({}, 1, true, "SELECT id FROM people WHERE id < 3 AND name <> 'a very long condition text'", nullptr);
    frame->PMNU_Grid_AddToFavouritesClick();
    EXPECT_TRUE(frame->PMNU_Grid_RemoveFavouritesItem->isEnabled());
    frame->PMNU_Grid_FavouriteQueriesPopup();
    QStringList items;
    for (QAction* a : frame->PMNU_Grid_FavouriteQueries->actions().mid(3)) items << (a->isSeparator() ? QString("-") : a->text());
    EXPECT_EQ(items, (QStringList{"Tabela \"people\"", "-", "SELECT id FROM people WHERE id < 3 AND name <> 'a ..."}));
    // Choosing the table shows it again.
    frame->PMNU_Grid_FavouriteQueries->actions()[3]->trigger();
    EXPECT_EQ(frame->FTableName, "people");
    frame->PMNU_Grid_FavouriteQueries_RemovePopup();
    QStringList removal;
    for (QAction* a : frame->PMNU_Grid_FavouriteQueries_Remove->actions()) removal << (a->isSeparator() ? QString("-") : a->text());
    EXPECT_EQ(removal.size(), 3);  // a table, a separator, a text
    frame->PMNU_Grid_FavouriteQueries_Remove->actions()[0]->trigger();
    frame->PMNU_Grid_FavouriteQueries_RemovePopup();
    frame->PMNU_Grid_FavouriteQueries_Remove->actions()[0]->trigger();
    EXPECT_FALSE(frame->PMNU_Grid_RemoveFavouritesItem->isEnabled());
}

TEST_F(SqlPanel, SeveralTablesGoToFilesInsideTheChosenFolder) {
    Sql("CREATE TABLE a (x int); INSERT INTO a VALUES (1); CREATE TABLE b (x int); CREATE TABLE `../../esc` (x int)");
    const std::string root = std::string(getenv("HOME")) + "/many";
    const std::string dir = root + "/out";
    std::filesystem::create_directories(dir);
    TFRM_DbExportDlg dlg(nullptr);
    ASSERT_TRUE(dlg.PrepareExport(DbServersList->GetServer(0), {"a", "b", "../../esc"}, {}, {}));
    EXPECT_TRUE(dlg.RAD_Export_ManyTables->isChecked());
    dlg.BTN_NextClick();
    dlg.BTN_NextClick();  // nothing ticked
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "Wybierz przynajmniej jedną tabelę, która ma zostać wyeksportowana!");
    for (int i = 0; i < dlg.LST_ManyTables->count(); ++i) dlg.LST_ManyTables->item(i)->setCheckState(Qt::Checked);
    dlg.BTN_NextClick();
    dlg.RAD_Format_Csv->setChecked(true);
    dlg.BTN_NextClick();
    ASSERT_EQ(dlg.Notebook->currentIndex(), TFRM_DbExportDlg::TAB_5B);
    const std::pair<const char*, const char*> refused[] = {
        {"", "Musisz wskazać miejsce, w którym mają być umieszczone pliki wynikowe!"},
        {"/x/out.csv", "Ścieżka docelowa musi zawierać znak \"*\", który będzie odpowiednio zamieniany na nazwy kolejno eksportowanych tabel!"},
        {"/x/*_*.csv", "Ścieżka docelowa musi zawierać dokładnie jeden znak \"*\"!\r\n\r\nBędzie on odpowiednio zamieniany na nazwy kolejno eksportowanych tabel."},
    };
    for (const auto& [templ, message] : refused) {
        shown.clear();
        dlg.EDT_Target_Files->setText(templ);
        dlg.BTN_EndClick();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0], message);
    }
    shown.clear();
    dlg.EDT_Target_Files->setText(QString::fromStdString(dir + "/*.csv"));
    dlg.BTN_EndClick();
    EXPECT_TRUE(shown.empty()) << shown.front();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    std::vector<std::string> files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(root)) files.push_back(e.path().string().substr(root.size()));
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"/out", "/out/.._.._esc.csv", "/out/a.csv", "/out/b.csv"}));
}

TEST_F(SqlPanel, TableCommandsKeepTheTreeAndViewsInStep) {
    Sql("CREATE TABLE shown (id int NOT NULL, PRIMARY KEY (id)); INSERT INTO shown VALUES (1),(2);"
        "CREATE TABLE other (x int)");
    QTreeWidgetItem* db = frame->DatabaseNode();
    ASSERT_TRUE(frame->LoadTableList(db));
    auto select = [&](const char* name) {
        for (int i = 0; i < db->childCount(); ++i)
            if (db->child(i)->text(0) == name) frame->Tree_Db->setCurrentItem(db->child(i));
    };
    frame->ShowView("shown", 0, false, {}, nullptr);
    ASSERT_EQ(frame->LST_Structure->topLevelItemCount(), 1);

    // A name the server is never asked about.
    select("shown");
    typed = {"a.b"};
    frame->PMNU_Table_RenameClick();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "Wprowadzona nazwa nie jest prawidłową nazwą SQL!");
    typed = {"  renamed "};
    frame->PMNU_Table_RenameClick();
    EXPECT_EQ(frame->FTableName, "renamed");
    EXPECT_EQ(frame->LBL_Status->text(), QString::fromUtf8("Struktura tabeli: \"renamed\""));
    EXPECT_EQ(Dump(Sql("SHOW TABLES")), "other\nrenamed\n");

    // Dropping another table leaves the views alone.
    select("other");
    answers = {0};
    frame->PMNU_Table_DropClick();
    EXPECT_EQ(db->childCount(), 1);
    EXPECT_EQ(frame->FTableName, "renamed");

    // Emptying the shown table: the grid goes, the structure list stays.
    frame->ShowView("renamed", 1, false, {}, nullptr);
    select("renamed");
    answers = {0};
    frame->PMNU_Table_ClearContentsClick();
    EXPECT_EQ(Dump(Sql("SELECT COUNT(*) FROM renamed")), "0\n");
    EXPECT_EQ(frame->GridModel->rowCount(), 0);
    EXPECT_EQ(frame->FViewCaption, QString::fromUtf8("Widok: (brak)"));
    EXPECT_EQ(frame->LST_Structure->topLevelItemCount(), 1);

    // A database name is one identifier, whatever it holds.
    typed = {"x`; DROP DATABASE " + dbName + "; --"};
    frame->PMNU_Server_CreateDatabaseClick();
    EXPECT_NE(shown.back().find("została utworzona"), std::string::npos) << shown.back();
    EXPECT_EQ(Dump(server->Query("SELECT COUNT(*) FROM information_schema.SCHEMATA WHERE SCHEMA_NAME IN ('" + dbName +
                                 "', 'x`; DROP DATABASE " + dbName + "; --')")),
              "2\n");
    server->Query("DROP DATABASE `x``; DROP DATABASE " + dbName + "; --`");
    EXPECT_EQ(shown.size(), 4u) << shown.back();  // with the two questions
}

TEST_F(SqlPanel, NewRecordDefaultsUndoAndAPartlyRefusedCommit) {
    Sql("CREATE TABLE r (id int NOT NULL AUTO_INCREMENT, name varchar(20) NOT NULL, kind enum('a','b') NOT NULL DEFAULT 'b', "
        "note varchar(10), PRIMARY KEY (id)); INSERT INTO r (name) VALUES ('x'),('y'),('z')");
    frame->ShowView("r", 0, false, {}, nullptr);  // the structure describes the table
    frame->Tab_ContentChange(1);
    ASSERT_EQ(frame->GridModel->rowCount(), 3);
    EXPECT_EQ(frame->GridDelegate->PickList(2), (QStringList{"a", "b"}));
    EXPECT_TRUE(frame->GridDelegate->HasEllipsis(1));
    frame->Db_Grid->setCurrentIndex(frame->GridModel->index(0, 0));
    frame->PMNU_Grid_InsertRecordClick();
    EXPECT_EQ(Cell(0, 0), "0");  // auto_increment
    EXPECT_EQ(Cell(0, 2), "b");  // a required field's default
    EXPECT_EQ(frame->GridModel->headerData(1, Qt::Horizontal, Qt::FontRole).value<QFont>().bold(), true);
    EXPECT_FALSE(frame->GridModel->headerData(3, Qt::Horizontal, Qt::FontRole).isValid());
    SetCell(0, 1, "new");
    SetCell(1, 1, "X");
    SetCell(2, 1, "Y");
    EXPECT_EQ(frame->LBL_Status_2->text(), QString::fromUtf8("Liczba zmian: 3"));
    frame->PMNU_Grid_UndoLastChangeClick();
    EXPECT_EQ(frame->LBL_Status_2->text(), QString::fromUtf8("Liczba zmian: 2"));
    EXPECT_EQ(Cell(2, 1), "y");
    frame->PMNU_Grid_UndoLastChangeClick();
    // One record the server refuses (too long for its column).
    SetCell(1, 1, "longer than twenty characters");
    answers = {1};  // Nie: do not keep it
    frame->PMNU_Grid_CommitClick();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].rfind("Próba aktualizacji 1 rekordu w tabeli nie powiodła się!", 0), 0u) << shown[0];
    EXPECT_EQ(frame->LBL_Status_2->text(), QString::fromUtf8("Bez zmian"));
    EXPECT_EQ(Dump(Sql("SELECT id, name, kind FROM r ORDER BY id")), "1|x|b\n2|y|b\n3|z|b\n4|new|b\n");
}

TEST_F(SqlPanel, PendingChangesAreAskedAboutBeforeAnotherTableAndKeptOnCancel) {
    FillPeople(server, dbName);
    frame->ShowView("people", 1, false, {}, nullptr);
    SetCell(0, 1, "changed");
    answers = {2};  // Anuluj
    frame->ShowView("zeta", 1, false, {}, nullptr);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "W bieżącej tabeli dokonano zmian. Czy chcesz wprowadzić te zmiany do bazy danych?");
    EXPECT_EQ(frame->FTableName, "people");
    EXPECT_TRUE(frame->HasPendingChanges());
    answers = {0};  // Tak: written, then the other table
    frame->ShowView("zeta", 1, false, {}, nullptr);
    EXPECT_EQ(frame->FTableName, "zeta");
    EXPECT_EQ(Dump(Sql("SELECT name FROM people WHERE id = 1")), "changed\n");
    // An SQL text paged: the switch does not apply to it.
    shown.clear();
    frame->ShowView({}, 0, false, "SELECT 1", nullptr);
    frame->Tab_ContentChange(1);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "Ten przełącznik nie ma zastosowania podczas wykonywania własnych poleceń do bazy danych");
    EXPECT_EQ(frame->GridModel->rowCount(), 0);
}

TEST_F(SqlPanel, ColumnWidthsSurvivePagingAndAnotherTable) {
    FillPeople(server, dbName);
    frame->ShowView("people", 1, false, {}, nullptr);
    frame->Db_Grid->setColumnWidth(1, 177);
    frame->BTN_Next->click();
    EXPECT_EQ(frame->Db_Grid->columnWidth(1), 177);
    frame->SortBy("name", true);
    EXPECT_EQ(frame->Db_Grid->columnWidth(1), 177);
    frame->ShowView("zeta", 1, false, {}, nullptr);
    EXPECT_NE(frame->Db_Grid->columnWidth(0), 177);
    frame->ShowView("people", 1, false, {}, nullptr);
    EXPECT_EQ(frame->Db_Grid->columnWidth(1), 177);
    EXPECT_EQ(frame->GetColumnLayout(), "id:" + QString::number(frame->Db_Grid->columnWidth(0)) + ",name:177");
}

TEST_F(SqlPanel, NewTableIsCreatedWithItsKeyAndListedInTheTree) {
    QTreeWidgetItem* db = frame->DatabaseNode();
    QString tableName = " nowa ";
    // One dialog inside another: each form is answered by its kind.
    onDialog = [&tableName](QDialog& d) {
        if (auto* field = dynamic_cast<TFRM_FieldProperties*>(&d)) {
            field->EDT_FieldName->setText(field->CMB_FieldPos_AFTER->count() == 0 ? "id" : "opis");
            field->EDT_FieldType->setEditText(field->CMB_FieldPos_AFTER->count() == 0 ? "INT" : "VARCHAR");
            field->CHK_AutoIncrement->setChecked(field->CMB_FieldPos_AFTER->count() == 0);
            field->EDT_DefaultValue->setText(field->CMB_FieldPos_AFTER->count() == 0 ? "" : "it's");
            return field->CheckAndAccept() ? static_cast<int>(QDialog::Accepted) : static_cast<int>(QDialog::Rejected);
        }
        if (auto* index = dynamic_cast<TFRM_IndexProperties*>(&d)) {
            index->RAD_Type_PrimaryKey->setChecked(true);
            index->LST_Fields->item(0)->setCheckState(Qt::Checked);
            return index->CheckAndAccept() ? static_cast<int>(QDialog::Accepted) : static_cast<int>(QDialog::Rejected);
        }
        auto& table = dynamic_cast<TFRM_CreateTable&>(d);
        table.EDT_TableName->setText(tableName);
        table.BTN_Fields_AddClick();
        table.BTN_Fields_AddClick();
        table.BTN_Indexes_AddClick();
        table.Przycisk_OKClick();
        return table.result();
    };
    // Before the list was read nothing is added; it comes with the list.
    frame->PMNU_Database_CreateTableClick();
    EXPECT_TRUE(shown.empty()) << shown.front();
    EXPECT_EQ(db->childCount(), 0);
    EXPECT_EQ(*Sql("SHOW CREATE TABLE nowa")[0][1],
              "CREATE TABLE `nowa` (\n"
              "  `id` int(10) NOT NULL AUTO_INCREMENT,\n"  // the size box starts at 10
              "  `opis` varchar(10) DEFAULT 'it''s',\n"
              "  PRIMARY KEY (`id`)\n"
              ") ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci");
    ASSERT_TRUE(frame->LoadTableList(db));
    Sql("DROP TABLE nowa");
    tableName = "druga";
    frame->PMNU_Database_CreateTableClick();
    QStringList names;
    for (int i = 0; i < db->childCount(); ++i) names << db->child(i)->text(0);
    EXPECT_EQ(names, (QStringList{"druga", "nowa"}));
}

TEST_F(SqlPanel, DateCellsOpenTheDateAndTimePicker) {
    Sql("CREATE TABLE dt (id int NOT NULL, d date, t time, s datetime, note varchar(9), PRIMARY KEY (id));"
        "INSERT INTO dt VALUES (1, '2026-03-04', '10:20:30', '0000-00-00 00:00:00', 'x')");
    frame->ShowView("dt", 1, false, {}, nullptr);
    ASSERT_EQ(frame->GridModel->rowCount(), 1);
    std::vector<QDateTime> offered;
    TSQL_Tool_Frame::DateTimePicker = [&](QDateTime& value, QWidget*) {
        offered.push_back(value);
        value = QDateTime(QDate(2027, 1, 2), QTime(3, 4, 5));
        return true;
    };
    frame->Db_GridEditButtonClick(0, 1);
    frame->Db_GridEditButtonClick(0, 2);
    frame->Db_GridEditButtonClick(0, 3);
    TSQL_Tool_Frame::DateTimePicker = nullptr;
    ASSERT_EQ(offered.size(), 3u);
    EXPECT_EQ(offered[0].date(), QDate(2026, 3, 4));
    EXPECT_EQ(offered[1].time(), QTime(10, 20, 30));
    EXPECT_GT(offered[2].date().year(), 2000) << "a zero value starts from now";
    frame->PMNU_Grid_CommitClick();
    EXPECT_TRUE(shown.empty()) << shown.front();
    const std::string row = *Sql("SELECT CONCAT(d, '|', t, '|', s) FROM dt")[0][0];
    EXPECT_EQ(row, "2027-01-02|03:04:05|2027-01-02 03:04:05");
}
