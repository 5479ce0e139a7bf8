// The connection worker against a real MariaDB server.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "database/db_connector.h"
#include "database/db_exporter.h"
#include "database/sql_file.h"
#include "database/sql_text.h"
#include "foundation/source_scan.h"
#include "mariadb_server.h"

using namespace database;
using vorlan::test::MariaDbTest;

namespace {

// Runs one command to its end; the command is a lambda on the worker.
template <class F>
bool Do(TDbConnector& w, F command) {
    command(w);
    w.WaitWhileBusy();
    return w.Succeeded;
}

TDbField Column(std::string name, std::string type, std::string def, bool notNull, bool autoInc) {
    TDbField f;
    f.Name = std::move(name);
    f.DataType = std::move(type);
    f.DefaultValue = std::move(def);
    f.NotNull = notNull;
    f.AutoIncrement = autoInc;
    return f;
}

// A port nothing listens on (bound once by the system's choice, then let go).
int UnusedPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(fd);
    return ntohs(a.sin_port);
}

std::string Cell(const std::vector<std::vector<std::optional<std::string>>>& rows, size_t r, size_t c) {
    if (r >= rows.size() || c >= rows[r].size() || !rows[r][c]) return "NULL";
    return *rows[r][c];
}

class DbWorker : public MariaDbTest {
protected:
    void TearDown() override { SetAskPasswordHook({}); }
    std::string ShowCreate(const std::string& table) {
        return Cell(server->Query("SHOW CREATE TABLE " + QuoteSqlIdentifier(table), dbName), 0, 1);
    }
};

} // namespace

TEST_F(DbWorker, ListsTablesStructureKeysAndPages) {
    server->Query(
        "CREATE TABLE news (id int NOT NULL AUTO_INCREMENT, a int NOT NULL, b varchar(10) NULL DEFAULT 'x', "
        "body text, PRIMARY KEY (id), UNIQUE KEY ab (a, b), FULLTEXT KEY ft (body), KEY plain (b));"
        "CREATE TABLE Authors (x int); CREATE TABLE `a; DROP TABLE b` (x int);",
        dbName);
    std::string values;
    for (int i = 1; i <= 45; ++i) {
        if (i > 1) values += ',';
        values += '(';
        values += std::to_string(i);
        values += ')';
    }
    server->Query("INSERT INTO news (a) VALUES " + values, dbName);

    TDbConnector w(&profile, false);
    ASSERT_TRUE(Do(w, [](auto& c) { c.ListTables("ignored"); })) << w.ErrorText;
    EXPECT_EQ(w.Tables, (std::vector<AnsiString>{"a; DROP TABLE b", "Authors", "news"}));

    ASSERT_TRUE(Do(w, [](auto& c) { c.ReadTableStructure("", "news"); })) << w.ErrorText;
    ASSERT_EQ(w.Fields.Count(), 4);
    EXPECT_TRUE(w.Fields.GetField(0).NotNull);
    EXPECT_TRUE(w.Fields.GetField(0).AutoIncrement);
    EXPECT_FALSE(w.Fields.GetField(2).NotNull);
    EXPECT_EQ(w.Fields.GetField(2).DefaultValue, "x");
    EXPECT_EQ(w.Fields.GetField(2).DataType, "varchar(10)");
    ASSERT_NE(w.Indexes.FindByName("ab"), nullptr);
    EXPECT_EQ(w.Indexes.FindByName("ab")->Kind, ikUnique);
    EXPECT_EQ(w.Indexes.FindByName("ab")->FieldNames, (std::vector<AnsiString>{"a", "b"}));
    EXPECT_EQ(w.Indexes.FindByName("PRIMARY")->Kind, ikPrimary);
    EXPECT_EQ(w.Indexes.FindByName("ft")->Kind, ikFulltext);
    EXPECT_EQ(w.Indexes.FindByName("plain")->Kind, ikIndex);
    ASSERT_TRUE(Do(w, [](auto& c) { c.ReadTableStructure("", "a; DROP TABLE b"); })) << w.ErrorText;
    EXPECT_EQ(w.Fields.Count(), 1);

    ASSERT_TRUE(Do(w, [](auto& c) { c.OpenQuery("", "SHOW DATABASES"); })) << w.ErrorText;
    bool found = false;
    for (int r = 0; r < w.DataSet->RecordCount(); ++r) found = found || w.DataSet->GetText(r, 0) == dbName;
    EXPECT_TRUE(found);

    ASSERT_TRUE(Do(w, [](auto& c) { c.OpenQuery("", "SELECT * FROM news ORDER BY id LIMIT 20 OFFSET 40"); }));
    ASSERT_NE(w.DataSet, nullptr);
    EXPECT_EQ(w.DataSet->RecordCount(), 5);
    EXPECT_EQ(w.DataSet->GetText(0, 0), "41");
    EXPECT_TRUE(w.DataSet->IsNull(0, 3));
    EXPECT_TRUE(w.DataSet->Fields[0].InKey);  // the primary key locates rows
    EXPECT_FALSE(w.DataSet->Fields[1].InKey);
    ASSERT_TRUE(Do(w, [](auto& c) { c.OpenQuery("", "SELECT * FROM news ORDER BY id LIMIT 20 OFFSET 20"); }));
    EXPECT_EQ(w.DataSet->RecordCount(), 20);

    EXPECT_FALSE(Do(w, [](auto& c) { c.OpenQuery("", "SELECT * FROM missing"); }));
    EXPECT_EQ(w.DataSet, nullptr);
    EXPECT_NE(w.ErrorText.find("missing"), std::string::npos) << w.ErrorText;
    EXPECT_FALSE(Do(w, [](auto& c) { c.CreateTable("", "t", TDbFields{}, TDbIndexes{}); }));
    EXPECT_EQ(w.ErrorText, DbNoFieldsText());
    EXPECT_FALSE(w.Busy());
}

TEST_F(DbWorker, PasswordPromptAndWrongPassword) {
    int asked = 0;
    std::string answer = "wrong";
    SetAskPasswordHook([&](const std::string& caption, const std::string&, AnsiString& password) {
        ++asked;
        EXPECT_EQ(caption, "Hasło dostępu do serwera MySQL");
        password = answer;
        return true;
    });
    profile.Password.clear();
    {
        TDbConnector w(&profile, false);
        EXPECT_FALSE(Do(w, [](auto& c) { c.ListTables(""); }));
        EXPECT_EQ(asked, 1);
        EXPECT_NE(w.ErrorText.find("Access denied"), std::string::npos) << w.ErrorText;
        EXPECT_EQ(w.ErrorText.rfind(DbLoginHintText(), 0), 0u);
        EXPECT_FALSE(w.Stopped);
        EXPECT_TRUE(profile.EnteredPassword.empty());
        answer = server->password;
        EXPECT_TRUE(Do(w, [](auto& c) { c.ListTables(""); })) << w.ErrorText;
        EXPECT_EQ(asked, 2);
    }
    {
        TDbConnector later(&profile, false);  // the typed password is reused
        EXPECT_TRUE(Do(later, [](auto& c) { c.ListTables(""); })) << later.ErrorText;
        EXPECT_EQ(asked, 2);
    }
    profile.EnteredPassword.clear();
    SetAskPasswordHook([&](const std::string&, const std::string&, AnsiString&) { return false; });
    TDbConnector cancelled(&profile, false);
    cancelled.ListTables("");
    EXPECT_FALSE(cancelled.Busy());
    EXPECT_TRUE(cancelled.Stopped);
    EXPECT_EQ(cancelled.ErrorText, DbNoPasswordText());
    cancelled.ListTables("");
    EXPECT_EQ(cancelled.ErrorText, DbInactiveText());
}

// A server out of reach says nothing of the password: the one typed is kept, and the next
// command, with the server back, connects without asking again. A refused log-in still asks.
TEST_F(DbWorker, PasswordIsKeptWhenTheServerIsOutOfReach) {
    int asked = 0;
    SetAskPasswordHook([&](const std::string&, const std::string&, AnsiString& password) {
        ++asked;
        if (asked > 1) return false;  // the person has nothing more to type
        password = server->password;
        return true;
    });
    profile.Password.clear();
    const int port = profile.Port;
    for (bool keep : {false, true}) {
        SCOPED_TRACE(keep ? "kept connection" : "a connection per command");
        asked = 0;
        profile.EnteredPassword.clear();
        TDbConnector w(&profile, keep);
        ASSERT_TRUE(Do(w, [](auto& c) { c.ListTables(""); })) << w.ErrorText;
        EXPECT_EQ(asked, 1);
        // Nothing listens on the port: the connect fails for want of the server.
        profile.Port = UnusedPort();
        TDbConnector down(&profile, keep);
        EXPECT_FALSE(Do(down, [](auto& c) { c.ListTables(""); }));
        EXPECT_NE(down.ErrorText, DbNoPasswordText());
        profile.Port = port;
        TDbConnector back(&profile, keep);
        EXPECT_TRUE(Do(back, [](auto& c) { c.ListTables(""); })) << back.ErrorText;
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(profile.EnteredPassword, server->password);
    }
}

TEST_F(DbWorker, TableDesignStatementsReachTheServerAsAsked) {
    TDbConnector w(&profile, true);
    TDbFields fields;
    fields.Add(Column("id", "int(11)", "", true, true));
    fields.Add(Column("name", "varchar(40)", "O'Brien\\x", true, false));
    TDbIndexes keys;
    keys.Add(TDbIndex{"PRIMARY", ikPrimary, {"id"}});
    ASSERT_TRUE(Do(w, [&](auto& c) { c.CreateTable("", "people", fields, keys); })) << w.ErrorText;
    ASSERT_TRUE(Do(w, [&](auto& c) { c.AddColumn("", "people", "AFTER id", Column("created", "timestamp", "current_timestamp()", true, false)); }))
        << w.ErrorText;
    ASSERT_TRUE(Do(w, [&](auto& c) { c.AddColumn("", "people", "", Column("order", "int(11)", "", false, false)); }));
    ASSERT_TRUE(Do(w, [&](auto& c) { c.AddColumn("", "people", "", Column("kind", BuildEnumType("enum", {"a", "O'B"}), "O'B", true, false)); }))
        << w.ErrorText;

    // Move columns the way the design dialog does: the definition as read from the server.
    ASSERT_TRUE(Do(w, [](auto& c) { c.ReadTableStructure("", "people"); })) << w.ErrorText;
    TDbField name = w.Fields.GetField(2), created = w.Fields.GetField(1);
    ASSERT_EQ(name.Name, "name");
    EXPECT_TRUE(name.NotNull);
    EXPECT_EQ(name.DefaultValue, "O'Brien\\x");
    ASSERT_TRUE(Do(w, [&](auto& c) { c.ChangeColumn("", "people", "FIRST", name, "name"); })) << w.ErrorText;
    ASSERT_TRUE(Do(w, [&](auto& c) { c.ChangeColumn("", "people", "AFTER order", created, "created"); })) << w.ErrorText;
    // A column that updates itself keeps doing so after a move.
    server->Query("ALTER TABLE people ADD stamp timestamp NOT NULL DEFAULT current_timestamp() ON UPDATE current_timestamp()", dbName);
    ASSERT_TRUE(Do(w, [](auto& c) { c.ReadTableStructure("", "people"); })) << w.ErrorText;
    const TDbField stamp = w.Fields.GetField(w.Fields.Count() - 1);
    EXPECT_EQ(stamp.OnUpdate, "current_timestamp()");
    ASSERT_TRUE(Do(w, [&](auto& c) { c.ChangeColumn("", "people", "FIRST", stamp, "stamp"); })) << w.ErrorText;
    EXPECT_NE(ShowCreate("people").find(
                  "(\n  `stamp` timestamp NOT NULL DEFAULT current_timestamp() ON UPDATE current_timestamp(),"),
              std::string::npos)
        << ShowCreate("people");
    ASSERT_TRUE(Do(w, [&](auto& c) { c.DropColumn("", "people", "stamp"); }));
    TDbField renamed = name;
    renamed.Name = "first name";
    renamed.DataType = "varchar(50)";
    ASSERT_TRUE(Do(w, [&](auto& c) { c.ChangeColumn("", "people", "", renamed, "name"); })) << w.ErrorText;

    ASSERT_TRUE(Do(w, [&](auto& c) { c.AddIndex("people", TDbIndex{"two", ikUnique, {"order", "first name"}}); })) << w.ErrorText;
    ASSERT_TRUE(Do(w, [&](auto& c) { c.ChangeIndex("people", "two", TDbIndex{"two", ikIndex, {"order"}}); })) << w.ErrorText;
    ASSERT_TRUE(Do(w, [&](auto& c) { c.AddIndex("people", TDbIndex{"gone", ikIndex, {"kind"}}); }));
    ASSERT_TRUE(Do(w, [&](auto& c) { c.DropIndex("people", "gone"); }));
    ASSERT_TRUE(Do(w, [&](auto& c) { c.RenameTable("", "people", "persons"); })) << w.ErrorText;

    const std::string create = ShowCreate("persons");
    const char* expected[] = {
        "CREATE TABLE `persons` (\n"
        "  `first name` varchar(50) NOT NULL DEFAULT 'O''Brien\\\\x',\n"
        "  `id` int(11) NOT NULL AUTO_INCREMENT,\n"
        "  `order` int(11) DEFAULT NULL,\n"
        "  `created` timestamp NOT NULL DEFAULT current_timestamp(),\n"
        "  `kind` enum('a','O''B') NOT NULL DEFAULT 'O''B',\n"
        "  PRIMARY KEY (`id`),\n"
        "  KEY `two` (`order`)\n"};
    EXPECT_EQ(create.substr(0, std::string(expected[0]).size()), expected[0]) << create;

    // A name that reads like two statements stays one identifier.
    server->Query("CREATE TABLE b (x int)", dbName);
    ASSERT_TRUE(Do(w, [&](auto& c) { c.CreateTable("", "a; DROP TABLE b", fields, keys); })) << w.ErrorText;
    ASSERT_TRUE(Do(w, [&](auto& c) { c.ClearTable("", "a; DROP TABLE b"); })) << w.ErrorText;
    ASSERT_TRUE(Do(w, [&](auto& c) { c.DropColumn("", "a; DROP TABLE b", "name"); })) << w.ErrorText;
    ASSERT_TRUE(Do(w, [&](auto& c) { c.DropTable("", "a; DROP TABLE b"); })) << w.ErrorText;
    ASSERT_TRUE(Do(w, [](auto& c) { c.ListTables(""); }));
    EXPECT_EQ(w.Tables, (std::vector<AnsiString>{"b", "persons"}));

    EXPECT_FALSE(Do(w, [&](auto& c) { c.ExecuteSql("", "ALTER TABLE nothing ADD x int"); }));
    EXPECT_NE(w.ErrorText.find("nothing"), std::string::npos);
}

TEST_F(DbWorker, NoPasswordProfileConnectsWithoutPrompt) {
    int asked = 0;
    SetAskPasswordHook([&](const std::string&, const std::string&, AnsiString&) { return ++asked, false; });
    profile.Username = "root";  // the test server's root has no password
    profile.Password.clear();
    profile.DoNotUsePassword = true;
    TDbConnector w(&profile, false);
    EXPECT_TRUE(Do(w, [](auto& c) { c.ListTables(""); })) << w.ErrorText;
    EXPECT_EQ(asked, 0);
    profile.Username = server->user;  // needs a password: refused with the server's message
    TDbConnector refused(&profile, false);
    EXPECT_FALSE(Do(refused, [](auto& c) { c.ListTables(""); }));
    EXPECT_NE(refused.ErrorText.find("Access denied"), std::string::npos) << refused.ErrorText;
    EXPECT_EQ(asked, 0);
}

TEST(DbWorkerText, ErrorMessagesAndCharsetStatement) {
    TDbServerSetting p;
    p.Encoding = 10;
    p.SetCharsetStatement = kDefaultSetCharsetStatement;
    TDbConnector w(&p, false);
    EXPECT_EQ(w.FormatErrorMessage("a\t\tb    c\n   d"), "a b c\nd");
    EXPECT_EQ(w.FormatErrorMessage("DBX Error: Invalid Username/Password"), DbLoginHintText());
    EXPECT_EQ(w.FormatErrorMessage("Unknown column 'Za\xC5\xBC'"), FromUtf8("Unknown column 'Zaż'"));
    EXPECT_EQ(w.CharsetStatement(), "SET NAMES `utf8mb4`; SET CHARACTER SET `utf8mb4`; ");
    p.SetCharsetStatement = "SET NAMES %S";
    p.Encoding = 0;
    EXPECT_EQ(w.CharsetStatement(), "SET NAMES cp1250");
    EXPECT_EQ(w.GetEncoding(), 0);
}

TEST_F(DbWorker, StopCancelsTheQueryOnTheServer) {
    TDbConnector w(&profile, false);
    w.Stop();  // idle: nothing happens
    EXPECT_FALSE(w.Stopped);
    w.OpenQuery("", "SELECT SLEEP(30)");
    auto running = [&] {
        for (const auto& row : server->Query("SHOW PROCESSLIST"))
            if (row.size() > 7 && row[7] && row[7]->find("SLEEP(30)") != std::string::npos &&
                row[7]->find("PROCESSLIST") == std::string::npos)
                return true;
        return false;
    };
    // The server clears a finished statement from its list a moment after answering.
    auto gone = [&] {
        for (int i = 0; i < 200 && running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(25));
        return !running();
    };
    for (int i = 0; i < 400 && !running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(25));
    ASSERT_TRUE(running());
    w.Stop();
    EXPECT_FALSE(w.Busy());
    EXPECT_TRUE(w.Stopped);
    EXPECT_FALSE(w.Succeeded);
    EXPECT_TRUE(gone());
    w.ListTables("");
    EXPECT_EQ(w.ErrorText, DbInactiveText());
    EXPECT_FALSE(w.Busy());

    // Stopped before the worker has taken the command, or while it connects.
    TDbConnector early(&profile, false);
    early.OpenQuery("", "SELECT SLEEP(30)");
    early.Stop();
    EXPECT_FALSE(early.Busy());
    EXPECT_TRUE(early.Stopped);
    EXPECT_EQ(early.DataSet, nullptr);
    EXPECT_TRUE(gone());
}

// A stop while a big table's rows arrive: the rows read so far stay, in order and intact;
// the server ends the statement; the server takes the next one at once.
TEST_F(DbWorker, StopWhileRowsArriveKeepsTheRowsReadSoFar) {
    constexpr int kRows = 2000000;
    server->Query("CREATE TABLE big (id int NOT NULL PRIMARY KEY, v varchar(40)) ENGINE=MyISAM;"
                  "INSERT INTO big SELECT seq, IF(seq % 5 = 0, NULL, CONCAT('row ', seq)) FROM seq_1_to_" +
                      std::to_string(kRows),
                  dbName);
    const std::string statement = "SELECT * FROM big ORDER BY id";
    auto running = [&] {
        return !server->Query("SELECT ID FROM information_schema.PROCESSLIST WHERE INFO LIKE '%" + statement +
                              "%' AND INFO NOT LIKE '%PROCESSLIST%'")
                    .empty();
    };
    TDbConnector w(&profile, false);
    w.OpenQuery("", statement);
    // Stopped as soon as rows have come.
    for (int i = 0; i < 4000 && w.Busy() && w.FetchedRows() == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(w.Busy()) << "the whole table was read before the stop";
    ASSERT_GT(w.FetchedRows(), 0) << "no rows came";
    w.Stop();
    EXPECT_FALSE(w.Busy());
    EXPECT_TRUE(w.Stopped);
    EXPECT_FALSE(w.Succeeded);
    ASSERT_NE(w.DataSet, nullptr) << "the rows read before the stop were dropped";
    const TDbDataSet& ds = *w.DataSet;
    ASSERT_EQ(ds.FieldCount(), 2);
    EXPECT_GT(ds.RecordCount(), 0);
    EXPECT_LT(ds.RecordCount(), kRows);
    EXPECT_FALSE(ds.Fields[0].InKey);  // not located for changes: no key lookup ran
    int bad = 0;
    for (int r = 0; r < ds.RecordCount() && bad < 5; ++r) {
        const int id = r + 1;
        const bool ok = ds.GetText(r, 0) == std::to_string(id) &&
                        (id % 5 == 0 ? ds.IsNull(r, 1) : ds.GetText(r, 1) == "row " + std::to_string(id));
        if (!ok) {
            ADD_FAILURE() << "record " << r << ": " << ds.GetText(r, 0) << " | " << ds.GetText(r, 1);
            ++bad;
        }
    }
    // The server no longer runs the statement, and the next one goes through.
    for (int i = 0; i < 200 && running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(25));
    EXPECT_FALSE(running());
    TDbConnector next(&profile, false);
    ASSERT_TRUE(Do(next, [](auto& c) { c.OpenQuery("", "SELECT COUNT(*), MAX(id) FROM big"); })) << next.ErrorText;
    EXPECT_EQ(next.DataSet->GetText(0, 0), std::to_string(kRows));
    EXPECT_EQ(next.DataSet->GetText(0, 1), std::to_string(kRows));

    // Stopped in a later statement of the text: the earlier, whole result is not the one
    // the text shows, so nothing is kept.
    TDbConnector two(&profile, false);
    two.OpenQuery("", "SELECT * FROM big WHERE id <= 3; SELECT SLEEP(30)");
    ASSERT_TRUE(server->WaitForSleepingStatement());
    two.Stop();
    EXPECT_TRUE(two.Stopped);
    EXPECT_EQ(two.DataSet, nullptr);
}

TEST_F(DbWorker, ChangesAreAppliedByKey) {
    // The key is not the first column, and the first column holds duplicates.
    server->Query(
        "CREATE TABLE k (grp int, id int NOT NULL, v varchar(20), PRIMARY KEY (id));"
        "INSERT INTO k VALUES (1, 10, 'a'), (1, 11, 'b'), (1, 12, 'c');"
        "CREATE TABLE u (grp int, code varchar(5) NOT NULL, opt int NULL, v varchar(5), UNIQUE KEY (opt), UNIQUE KEY (code));"
        "INSERT INTO u VALUES (1, 'x', 1, 'a'), (1, 'y', 2, 'b');"
        "CREATE TABLE n (a int, b varchar(5));"
        "INSERT INTO n VALUES (1, 'a'), (1, 'b');",
        dbName);
    TDbConnector w(&profile, false);
    ASSERT_TRUE(Do(w, [](auto& c) { c.OpenQuery("", "SELECT * FROM k ORDER BY id"); }));
    std::unique_ptr<TDbDataSet> ds = std::move(w.DataSet);
    EXPECT_FALSE(ds->Fields[0].InKey);
    EXPECT_TRUE(ds->Fields[1].InKey);
    ds->SetText(1, 2, FromUtf8("zmieniony ż"));
    ds->Delete(2);
    const int added = ds->Append();
    ds->SetText(added, 0, "2");
    ds->SetText(added, 1, "13");
    ds->SetText(added, 2, FromUtf8("中 &#20013;"));
    ASSERT_TRUE(Do(w, [&](auto& c) { c.ApplyChanges("", "k", *ds); })) << w.ErrorText;
    EXPECT_EQ(w.ErrorCount, 0);
    ds->Reconcile(w.ReconcileData);
    EXPECT_FALSE(ds->HasChanges());
    const auto rows = server->Query("SELECT grp, id, v FROM k ORDER BY id", dbName);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(Cell(rows, 0, 2), "a");
    EXPECT_EQ(Cell(rows, 1, 2), "zmieniony \xC5\xBC");
    EXPECT_EQ(Cell(rows, 2, 1), "13");
    EXPECT_EQ(Cell(rows, 2, 2), "\xE4\xB8\xAD \xE4\xB8\xAD");  // references reach the server as characters

    // A unique key of NOT NULL columns locates rows; a nullable unique key does not.
    ASSERT_TRUE(Do(w, [](auto& c) { c.OpenQuery("", "SELECT * FROM u ORDER BY code"); }));
    ds = std::move(w.DataSet);
    EXPECT_TRUE(ds->Fields[1].InKey);
    EXPECT_FALSE(ds->Fields[2].InKey);
    ds->SetText(0, 3, "z");
    ASSERT_TRUE(Do(w, [&](auto& c) { c.ApplyChanges("", "u", *ds); }));
    EXPECT_EQ(w.ErrorCount, 0);
    EXPECT_EQ(Cell(server->Query("SELECT v FROM u ORDER BY code", dbName), 0, 0), "z");

    // No key: every column locates the row, and only that row changes.
    ASSERT_TRUE(Do(w, [](auto& c) { c.OpenQuery("", "SELECT * FROM n ORDER BY b"); }));
    ds = std::move(w.DataSet);
    EXPECT_FALSE(ds->Fields[0].InKey || ds->Fields[1].InKey);
    ds->SetText(1, 0, "5");
    ASSERT_TRUE(Do(w, [&](auto& c) { c.ApplyChanges("", "n", *ds); }));
    EXPECT_EQ(w.ErrorCount, 0);
    const auto n = server->Query("SELECT a, b FROM n ORDER BY b", dbName);
    EXPECT_EQ(Cell(n, 0, 0), "1");
    EXPECT_EQ(Cell(n, 1, 0), "5");

    // A record changed behind the grid's back is reported, not lost silently.
    server->Query("UPDATE n SET b = 'q' WHERE b = 'a'", dbName);
    ds->Reconcile({});
    ds->SetText(0, 0, "7");
    ASSERT_TRUE(Do(w, [&](auto& c) { c.ApplyChanges("", "n", *ds); }));
    EXPECT_EQ(w.ErrorCount, 1);
    ds->Reconcile(w.ReconcileData);
    EXPECT_TRUE(ds->HasChanges());
}

TEST_F(DbWorker, ProgramTextRoundTripsThroughBothCharsets) {
    server->Query("CREATE TABLE t (id int PRIMARY KEY, s varchar(40)) CHARACTER SET utf8mb4", dbName);
    const AnsiString polish = FromUtf8("Zażółć gęślą");
    for (int encoding : {10, 0}) {
        profile.Encoding = encoding;
        TDbConnector w(&profile, false);
        const std::string id = std::to_string(encoding);
        ASSERT_TRUE(Do(w, [&](auto& c) { c.ExecuteSql("", "INSERT INTO t VALUES (" + id + ", " + QuoteSqlString(polish) + ")"); }))
            << w.ErrorText;
        ASSERT_TRUE(Do(w, [&](auto& c) { c.OpenQuery("", "SELECT s FROM t WHERE id = " + id); })) << w.ErrorText;
        EXPECT_EQ(w.DataSet->GetText(0, 0), polish) << encoding;
        EXPECT_EQ(Cell(server->Query("SELECT s FROM t WHERE id = " + id, dbName), 0, 0), "Za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87 g\xC4\x99\xC5\x9Bl\xC4\x85");
    }
}

TEST_F(DbWorker, SqlFileReachesTheServerAsRealCharacters) {
    // A UTF-8 file with a character outside the program's code page, and one reference
    // the user wrote for a character inside it (which stays text).
    const auto path = env.Root() / "in.sql";
    vorlan::test::WriteFileBytes(path,
                                 "CREATE TABLE t (s varchar(20)) CHARACTER SET utf8mb4;\n"
                                 "INSERT INTO t VALUES ('Za\xC5\xBC \xE4\xB8\xAD &#8364;'); -- koniec\n");
    std::vector<AnsiString> statements;
    foundation::SplitSqlStatements(LoadSqlFile(path.string()), statements);
    ASSERT_EQ(statements.size(), 2u);
    TDbConnector w(&profile, true);
    for (const auto& s : statements) ASSERT_TRUE(Do(w, [&](auto& c) { c.ExecuteSql("", s); })) << w.ErrorText;
    EXPECT_EQ(Cell(server->Query("SELECT s FROM t", dbName), 0, 0), "Za\xC5\xBC \xE4\xB8\xAD &#8364;");
}

TEST_F(DbWorker, SqlExportRunsBackThroughTheClient) {
    server->Query(
        "CREATE TABLE src (id int NOT NULL AUTO_INCREMENT, `order` int, `first name` varchar(40), f double, "
        "t text, ts timestamp NULL, PRIMARY KEY (id));"
        "INSERT INTO src VALUES (1, 5, 'O''Brien\\\\x', 3.25, 'a\\nb', '2024-05-06 07:08:09'),"
        "(2, NULL, NULL, NULL, NULL, NULL), (3, -1, 'Zażółć 中', 1e-7, '', NULL);",
        dbName);
    TDbConnector w(&profile, false);
    ASSERT_TRUE(Do(w, [](auto& c) { c.ReadTableStructure("", "src"); }));
    ASSERT_TRUE(Do(w, [](auto& c) { c.OpenQuery("", "SELECT * FROM src"); }));
    TDbExporter ex;
    ex.DataSet = w.DataSet.get();
    ex.TableName = "src";
    ex.Format = dfSql;
    ex.InsertData = true;
    ex.Preamble = BuildCreateTableSql("src", w.Fields, w.Indexes) + ";";
    const std::string file = (env.Root() / "src.sql").string();
    ASSERT_TRUE(ex.SaveToFile(file));

    const std::string target = dbName + "_copy";
    server->Query("CREATE DATABASE `" + target + "` CHARACTER SET utf8mb4");
    std::string output;
    ASSERT_EQ(server->RunClient(target, file, output), 0) << output;
    const std::string select = "SELECT id, `order`, `first name`, f, t, ts FROM src ORDER BY id";
    EXPECT_EQ(server->Query(select, target), server->Query(select, dbName));
}

// Every character-set row is one the server knows, and each reads the letters of its own
// alphabet from a utf8mb4 column as the same program text; the UTF-8 row also carries
// characters outside the BMP both ways.
TEST_F(DbWorker, EveryCharacterSetRowReadsItsAlphabet) {
    const char* samples[] = {"Za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87",  // 0: the code page (1250 in tests)
                             "caf\xC3\xA9",
                             "Za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87",
                             "\xC4\x89" "e\xC4\xA5",  // Esperanto
                             "\xC4\x81\xC5\xAB",  // Baltic
                             "\xD0\x96\xD1\x83\xD0\xBA",  // Cyrillic
                             "\xD8\xB9\xD8\xB1\xD8\xA8\xD9\x8A",  // Arabic
                             "\xCE\xA9\xCE\xBC\xCE\xAD\xCE\xB3\xCE\xB1",  // Greek
                             "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D",  // Hebrew
                             "\xC4\x9F\xC4\xB1\xC5\x9F",  // Turkish
                             "\xF0\x9D\x84\x9E \xF0\x9F\x98\x80"};  // outside the BMP
    server->Query("CREATE TABLE t (id int PRIMARY KEY, s varchar(40)) CHARACTER SET utf8mb4", dbName);
    for (int e = 0; e <= 10; ++e)
        server->Query("INSERT INTO t VALUES (" + std::to_string(e) + ", '" + samples[e] + "')", dbName);
    for (int e = 0; e <= 10; ++e) {
        profile.Encoding = e;
        TDbConnector w(&profile, false);
        const bool read = Do(w, [&](auto& c) { c.OpenQuery("", "SELECT s FROM t WHERE id = " + std::to_string(e)); });
        EXPECT_TRUE(read) << e << ": " << w.ErrorText;
        if (read) {
            EXPECT_EQ(w.DataSet->GetText(0, 0), FromUtf8(samples[e])) << e;
        }
    }
    // Written back through the UTF-8 row, the characters outside the BMP arrive whole.
    profile.Encoding = 10;
    TDbConnector w(&profile, false);
    ASSERT_TRUE(Do(w, [&](auto& c) { c.ExecuteSql("", "INSERT INTO t VALUES (11, " + QuoteSqlString(FromUtf8(samples[10])) + ")"); }))
        << w.ErrorText;
    EXPECT_EQ(Cell(server->Query("SELECT s FROM t WHERE id = 11", dbName), 0, 0), samples[10]);
}

// Row 0 on systems whose code page the server names otherwise (1252 is its latin1) or
// does not hold (1253).
TEST_F(DbWorker, CurrentCodePageRowConnectsForOtherCodePages) {
    struct Case {
        const char* codePage;
        const char* sample;
    } cases[] = {{"1252", "caf\xC3\xA9 \xE2\x82\xAC"}, {"1253", "\xCE\xA9\xCE\xBC\xCE\xAD\xCE\xB3\xCE\xB1 \xE2\x82\xAC"}};
    server->Query("CREATE TABLE t (id int PRIMARY KEY, s varchar(40)) CHARACTER SET utf8mb4", dbName);
    profile.Encoding = 0;
    struct Restore {
        ~Restore() { setenv("VORLAN_ANSI_CODEPAGE", "1250", 1); }
    } restore;
    int id = 0;
    for (const auto& c : cases) {
        setenv("VORLAN_ANSI_CODEPAGE", c.codePage, 1);
        server->Query("INSERT INTO t VALUES (" + std::to_string(++id) + ", '" + c.sample + "')", dbName);
        TDbConnector w(&profile, false);
        ASSERT_TRUE(Do(w, [&](auto& x) { x.OpenQuery("", "SELECT s FROM t WHERE id = " + std::to_string(id)); }))
            << c.codePage << ": " << w.ErrorText;
        EXPECT_EQ(w.DataSet->GetText(0, 0), FromUtf8(c.sample)) << c.codePage;
    }
}

// Without a key every column locates the row, FLOAT and DOUBLE columns included, whose
// values the server sends rounded: the row read is edited and deleted.
TEST_F(DbWorker, RowsWithInexactFloatsAreFoundWithoutAKey) {
    server->Query(
        "CREATE TABLE f (a float, d double, b varchar(5));"
        "INSERT INTO f VALUES (3.14159274, 0.1 + 0.2, 'x'), (16777217, 1e300, 'y'), (NULL, 2.5, 'z');",
        dbName);
    TDbConnector w(&profile, false);
    ASSERT_TRUE(Do(w, [](auto& c) { c.OpenQuery("", "SELECT * FROM f ORDER BY b"); }));
    std::unique_ptr<TDbDataSet> ds = std::move(w.DataSet);
    ds->SetText(0, 2, "x2");
    ds->SetText(2, 2, "z2");
    ds->Delete(1);
    ASSERT_TRUE(Do(w, [&](auto& c) { c.ApplyChanges("", "f", *ds); })) << w.ErrorText;
    EXPECT_EQ(w.ErrorCount, 0);
    const auto rows = server->Query("SELECT b FROM f ORDER BY b", dbName);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(Cell(rows, 0, 0), "x2");
    EXPECT_EQ(Cell(rows, 1, 0), "z2");
}

// Moving a column sends its definition as read: nothing it had is lost on the way (an
// empty-text default, character set and collation, comment, expression defaults,
// generated columns, invisibility, a self-updating time), and names with backquotes hold.
TEST_F(DbWorker, MovingColumnsKeepsAllTheyHad) {
    server->Query(
        "CREATE TABLE `we``ird` (id int, a varchar(10) NOT NULL DEFAULT '', "
        "b varchar(20) CHARACTER SET latin2 COLLATE latin2_czech_cs DEFAULT 'O''B\\\\x\\n' COMMENT 'ko''m\\\\', "
        "c date DEFAULT (curdate()), e int DEFAULT (1 + 2), g int AS (e * 2) VIRTUAL, h int AS (e + 1) PERSISTENT, "
        "i int INVISIBLE DEFAULT 7, `x``y` timestamp NOT NULL DEFAULT current_timestamp() ON UPDATE current_timestamp(), "
        "n varchar(5) DEFAULT 'NULL', z double DEFAULT 1e10) CHARACTER SET utf8mb4",
        dbName);
    const std::string before = ShowCreate("we`ird");
    TDbConnector w(&profile, true);
    ASSERT_TRUE(Do(w, [](auto& c) { c.ReadTableStructure("", "we`ird"); })) << w.ErrorText;
    const TDbFields fields = w.Fields;
    ASSERT_EQ(fields.Count(), 11);
    for (int i = 1; i < fields.Count(); ++i) {
        const TDbField& f = fields.GetField(i);
        ASSERT_TRUE(Do(w, [&](auto& c) { c.ChangeColumn("", "we`ird", "FIRST", f, f.Name); })) << f.Name << ": " << w.ErrorText;
        ASSERT_TRUE(Do(w, [&](auto& c) { c.ChangeColumn("", "we`ird", "AFTER " + fields.GetField(i - 1).Name, f, f.Name); }))
            << f.Name << ": " << w.ErrorText;
    }
    EXPECT_EQ(ShowCreate("we`ird"), before);
}

// A worker that keeps its connection outlives a server restart: a read is repeated on a
// new connection, a change is reported (it may or may not have been done) and the next
// command works again.
TEST_F(DbWorker, KeptConnectionSurvivesAServerRestart) {
    server->Query("CREATE TABLE r (a int)", dbName);
    TDbConnector w(&profile, true);
    ASSERT_TRUE(Do(w, [](auto& c) { c.ListTables(""); })) << w.ErrorText;
    ASSERT_TRUE(server->Restart());
    EXPECT_TRUE(Do(w, [](auto& c) { c.OpenQuery("", "SELECT COUNT(*) FROM r"); })) << w.ErrorText;
    ASSERT_TRUE(server->Restart());
    EXPECT_FALSE(Do(w, [](auto& c) { c.ExecuteSql("", "INSERT INTO r VALUES (1)"); }));
    EXPECT_FALSE(w.ErrorText.empty());
    EXPECT_TRUE(Do(w, [](auto& c) { c.ExecuteSql("", "INSERT INTO r VALUES (2)"); })) << w.ErrorText;
    ASSERT_TRUE(server->Restart());
    EXPECT_TRUE(Do(w, [](auto& c) { c.ReadTableStructure("", "r"); })) << w.ErrorText;
    EXPECT_EQ(server->Query("SELECT GROUP_CONCAT(a) FROM r", dbName), server->Query("SELECT '2'", dbName));
}

// A table of awkward values exported as SQL by the streaming export and run back through
// the mariadb client into another database: every table has the same checksum there, FLOAT
// and DOUBLE columns included, and each column its collation.
TEST_F(DbWorker, StreamedSqlExportRestoresEveryTable) {
    server->Query(
        "CREATE TABLE h (id int NOT NULL AUTO_INCREMENT, f float, d double, "
        "cz varchar(20) CHARACTER SET latin2 COLLATE latin2_czech_cs, bin varbinary(10), blb blob, "
        "t text COLLATE utf8mb4_bin, ref varchar(40), PRIMARY KEY (id)) CHARACTER SET utf8mb4;"
        "INSERT INTO h VALUES (1, 3.14159274, 0.1 + 0.2, 'Ch', 0x00FF, 0x0001FF, 'A\\tb\\n\\\\', 'literal &#380;'),"
        "(2, 16777217, 1e300, 'ch', '', NULL, '\xF0\x9D\x84\x9E', NULL), (3, 1e-10, -2.2250738585072014e-308, NULL, NULL, REPEAT(UNHEX('00FF'), 3000), REPEAT('\xC5\xBC', 3000), ''),"
        "(4, -3.40282e38, 1.7976931348623157e308, 'x', 0x27, 0x5C, 'O''Brien', '\"');"
        "CREATE TABLE nk (a float, b double, c varchar(5) COLLATE utf8mb4_polish_ci) CHARACTER SET utf8mb4;"
        "INSERT INTO nk VALUES (0.3, 0.3, 'a'), (0.1, NULL, NULL), (123456.789, 2.5e-5, 'c');"
        "CREATE TABLE mix (b bit(10), y year, dec1 decimal(20,6), dt datetime(6), tm time(3), dd date, "
        "e enum('a','b''c'), st set('x','y'), u bigint unsigned, z int(5) zerofill, ti tinyint, fu float unsigned) "
        "CHARACTER SET utf8mb4;"
        "INSERT INTO mix VALUES (b'1010000001', 2024, -12345678901234.123456, '2024-02-29 23:59:59.123456', "
        "'-838:59:58.5', '0000-00-00', 'b''c', 'x,y', 18446744073709551615, 42, -128, 0.000123), "
        "(NULL, NULL, NULL, NULL, NULL, NULL, NULL, '', 0, NULL, 127, NULL);",
        dbName);
    const std::string file = (env.Root() / "all.sql").string();
    std::string all;
    for (const char* table : {"h", "nk", "mix"}) {
        TDbConnector w(&profile, false);
        ASSERT_TRUE(Do(w, [&](auto& c) { c.ReadTableStructure("", table); })) << w.ErrorText;
        TDbExporter ex;
        ex.TableName = table;
        ex.Format = dfSql;
        ex.InsertData = true;
        ex.Preamble = BuildCreateTableSql(table, w.Fields, w.Indexes) + ";";
        const std::string part = (env.Root() / (std::string(table) + ".sql")).string();
        ASSERT_TRUE(Do(w, [&](auto& c) { c.ExportQuery("", "SELECT * FROM " + QuoteSqlIdentifier(table), ex, part); }))
            << w.ErrorText;
        EXPECT_EQ(w.ExportedRows, table == std::string("h") ? 4 : table == std::string("nk") ? 3 : 2);
        all += vorlan::test::ReadFileBytes(part);
    }
    vorlan::test::WriteFileBytes(file, all);
    const std::string target = dbName + "_copy";
    server->Query("CREATE DATABASE `" + target + "` CHARACTER SET latin1");
    std::string output;
    ASSERT_EQ(server->RunClient(target, file, output), 0) << output << "\n" << all;
    for (const char* table : {"h", "nk", "mix"}) {
        EXPECT_EQ(server->Query(std::string("CHECKSUM TABLE ") + table, target)[0][1],
                  server->Query(std::string("CHECKSUM TABLE ") + table, dbName)[0][1])
            << table << "\n" << all;
    }
    const std::string columns =
        "SELECT TABLE_NAME, COLUMN_NAME, COLUMN_TYPE, COLLATION_NAME FROM information_schema.COLUMNS "
        "WHERE TABLE_SCHEMA = DATABASE() ORDER BY TABLE_NAME, ORDINAL_POSITION";
    EXPECT_EQ(server->Query(columns, target), server->Query(columns, dbName));

    // A failed export leaves the file as it was.
    TDbConnector w(&profile, false);
    TDbExporter ex;
    ex.Format = dfCsv;
    EXPECT_FALSE(Do(w, [&](auto& c) { c.ExportQuery("", "SELECT * FROM missing", ex, file); }));
    EXPECT_EQ(vorlan::test::ReadFileBytes(file), all);
}

// Values with the bytes a dump must escape (NUL, Ctrl+Z, backslash, both quotes, CR and LF,
// characters outside the BMP, binary bytes) in every kind of text and binary column, exported
// as SQL from the streamed rows and from a fetched grid, and run back through the mariadb
// client as it reads a file by default (no --binary-mode): every row arrives, byte for byte,
// also those after the first NUL.
TEST_F(DbWorker, SqlExportWithControlBytesRestoresThroughTheClient) {
    server->Query(
        "CREATE TABLE esc (id int NOT NULL PRIMARY KEY, c char(20), v varchar(40), tt tinytext, t text, "
        "mt mediumtext, lt longtext, e enum('a''b','c\"d','e\\\\f'), st set('x','y''z'), j json, "
        "b binary(4), vb varbinary(40), bl blob, lb longblob, vl varchar(40) CHARACTER SET latin1) "
        "CHARACTER SET utf8mb4",
        dbName);
    // Each value as UNHEX of its bytes, so that the fixture itself escapes nothing.
    const std::vector<std::string> samples = {
        std::string("a\0b", 3), "x\x1Ay", "back\\slash\\", "it's", "say \"hi\"", "cr\rlf\ncrlf\r\n",
        "\xF0\x9F\x98\x80 \xC5\xBC\xC3\xB3\xC5\x82w", std::string("\0\x1A\\'\"\r\n\0", 8), "\\0 \\n \\Z", "'",
        std::string("\0", 1), ""};
    auto hex = [](const std::string& bytes) {
        static const char* digits = "0123456789ABCDEF";
        std::string h;
        for (unsigned char c : bytes) {
            h += digits[c >> 4];
            h += digits[c & 15];
        }
        return h;
    };
    const char* enums[] = {"a'b", "c\"d", "e\\f"};
    const char* sets[] = {"x", "y'z", "x,y'z"};
    int id = 0;
    for (const std::string& v : samples) {
        const std::string u = "UNHEX('" + hex(v) + "')";
        const std::string latin = "UNHEX('" + hex(v.find('\xF0') == std::string::npos ? v : std::string("l\xE9")) + "')";
        ++id;
        server->Query("INSERT INTO esc VALUES (" + std::to_string(id) + ", LEFT(" + u + ", 20), " + u + ", " + u + ", " +
                          u + ", " + u + ", " + u + ", " + QuoteSqlString(enums[id % 3]) + ", " +
                          QuoteSqlString(sets[id % 3]) + ", JSON_OBJECT('k', CONVERT(" + u +
                          " USING utf8mb4)), LEFT(" + u + ", 4), " + u + ", " + u + ", " + u + ", CONVERT(" + latin +
                          " USING latin1))",
                      dbName);
    }
    server->Query("INSERT INTO esc (id) VALUES (99)", dbName);
    const std::string all =
        "SELECT id, HEX(c), HEX(v), HEX(tt), HEX(t), HEX(mt), HEX(lt), HEX(e), HEX(st), j, HEX(b), HEX(vb), HEX(bl), "
        "HEX(lb), HEX(vl) FROM esc ORDER BY id";
    const auto expected = server->Query(all, dbName);
    ASSERT_EQ(expected.size(), samples.size() + 1);

    TDbConnector w(&profile, false);
    ASSERT_TRUE(Do(w, [&](auto& c) { c.ReadTableStructure("", "esc"); })) << w.ErrorText;
    TDbExporter ex;
    ex.TableName = "esc";
    ex.Format = dfSql;
    ex.InsertData = true;
    ex.Preamble = BuildCreateTableSql("esc", w.Fields, w.Indexes) + ";";
    enum Path { Streamed, Grid };
    for (Path path : {Streamed, Grid}) {
        SCOPED_TRACE(path == Streamed ? "streamed" : "grid");
        const std::string file = (env.Root() / (path == Streamed ? "streamed.sql" : "grid.sql")).string();
        std::unique_ptr<TDbDataSet> grid;
        if (path == Streamed) {
            ASSERT_TRUE(Do(w, [&](auto& c) { c.ExportQuery("", "SELECT * FROM esc ORDER BY id", ex, file); })) << w.ErrorText;
        } else {
            ASSERT_TRUE(Do(w, [&](auto& c) { c.OpenQuery("", "SELECT * FROM esc ORDER BY id"); })) << w.ErrorText;
            grid = std::move(w.DataSet);
            TDbExporter fromGrid = ex;
            fromGrid.DataSet = grid.get();
            ASSERT_TRUE(fromGrid.SaveToFile(file));
        }
        const std::string text = vorlan::test::ReadFileBytes(file);
        EXPECT_EQ(text.find('\0'), std::string::npos);
        EXPECT_EQ(text.find('\x1A'), std::string::npos);
        const std::string target = dbName + (path == Streamed ? "_s" : "_g");
        server->Query("CREATE DATABASE `" + target + "` CHARACTER SET latin1");
        std::string output;
        ASSERT_EQ(server->RunClient(target, file, output), 0) << output;
        EXPECT_EQ(server->Query(all, target), expected);
        EXPECT_EQ(server->Query("CHECKSUM TABLE esc", target)[0][1], server->Query("CHECKSUM TABLE esc", dbName)[0][1]);
    }
}

// Generated columns take no value in a dump's rows, from the streamed rows and from a
// fetched grid alike, also where the rows go without column names: the stock client
// restores the table, and the tables after it.
TEST_F(DbWorker, SqlExportLeavesGeneratedColumnsToTheServer) {
    server->Query(
        "CREATE TABLE gcol (id INT PRIMARY KEY, a INT, b INT AS (a*2) VIRTUAL, "
        "c VARCHAR(20) AS (CONCAT('x',a)) PERSISTENT, note TEXT) CHARACTER SET utf8mb4;"
        "INSERT INTO gcol (id, a, note) VALUES (1, 1, 'z'), (2, NULL, NULL), (3, 5, 'it''s');"
        "CREATE TABLE after (id INT PRIMARY KEY); INSERT INTO after VALUES (9)",
        dbName);
    const std::string all = "SELECT * FROM gcol ORDER BY id";
    const auto expected = server->Query(all, dbName);
    TDbConnector w(&profile, false);
    ASSERT_TRUE(Do(w, [](auto& c) { c.ReadTableStructure("", "gcol"); })) << w.ErrorText;
    const std::string create = w.CreateTableText + ";\r\n";
    int run = 0;
    for (bool grid : {false, true}) {
        for (bool names : {true, false}) {
            SCOPED_TRACE(std::string(grid ? "grid" : "streamed") + (names ? "" : ", no column names"));
            TDbExporter ex;
            ex.TableName = "gcol";
            ex.Format = dfSql;
            ex.InsertData = true;
            ex.NoFieldNames = !names;
            ex.Preamble = create;
            const std::string file = (env.Root() / ("g" + std::to_string(run) + ".sql")).string();
            std::unique_ptr<TDbDataSet> rows;
            if (grid) {
                ASSERT_TRUE(Do(w, [&](auto& c) { c.OpenQuery("", all); })) << w.ErrorText;
                rows = std::move(w.DataSet);
                ex.DataSet = rows.get();
                ASSERT_TRUE(ex.SaveToFile(file));
            } else {
                ASSERT_TRUE(Do(w, [&](auto& c) { c.ExportQuery("", all, ex, file); })) << w.ErrorText;
            }
            const std::string text = vorlan::test::ReadFileBytes(file) + "CREATE TABLE after (id INT PRIMARY KEY);\r\n";
            vorlan::test::WriteFileBytes(file, text);
            const std::string target = dbName + "_gc" + std::to_string(run++);
            server->Query("CREATE DATABASE `" + target + "`");
            std::string output;
            ASSERT_EQ(server->RunStockClient(target, file, "C.UTF-8", output), 0) << output << "\n" << text;
            EXPECT_EQ(server->Query(all, target), expected);
            EXPECT_EQ(server->Query("SHOW TABLES LIKE 'after'", target).size(), 1u);
        }
    }
}

// A record added in the grid of a table with generated columns gives the others; the server
// computes the generated ones (it refuses a value for them, even NULL).
TEST_F(DbWorker, ARecordAddedToATableWithGeneratedColumnsGivesOnlyTheOthers) {
    server->Query("CREATE TABLE gi (id INT PRIMARY KEY, a INT, b INT AS (a*2) VIRTUAL, c VARCHAR(9) AS (CONCAT('x',a)) PERSISTENT)",
                  dbName);
    TDbConnector w(&profile, false);
    ASSERT_TRUE(Do(w, [](auto& c) { c.OpenQuery("", "SELECT * FROM gi"); })) << w.ErrorText;
    std::unique_ptr<TDbDataSet> ds = std::move(w.DataSet);
    const int added = ds->Append();
    ds->SetText(added, 0, "1");
    ds->SetText(added, 1, "4");
    ASSERT_TRUE(Do(w, [&](auto& c) { c.ApplyChanges("", "gi", *ds); })) << w.ErrorText;
    EXPECT_EQ(w.ErrorCount, 0);
    EXPECT_EQ(Cell(server->Query("SELECT CONCAT(id, ',', a, ',', b, ',', c) FROM gi", dbName), 0, 0), "1,4,8,x4");
}

// A preview of a query reads its first rows and the server makes no more: a user variable
// counted up by every row made stands at one past the preview afterwards, on the same kept
// connection, whose next statement then has all its rows again. A statement's own LIMIT
// still rules.
TEST_F(DbWorker, QueryPreviewHasTheServerMakeOnlyItsRows) {
    server->Query("CREATE TABLE big (n int NOT NULL PRIMARY KEY); INSERT INTO big SELECT seq FROM seq_1_to_5000", dbName);
    TDbConnector w(&profile, true);
    struct Case {
        const char* sql;
        int64_t maxRows;
        int rows;
        bool more;
        const char* made;
    };
    const Case cases[] = {
        {"SELECT n, @made := @made + 1 AS m FROM big", 100, 100, true, "101"},
        {"SELECT n, @made := @made + 1 AS m FROM big WHERE n > 4950", 100, 50, false, "50"},
        {"SELECT n, @made := @made + 1 AS m FROM big LIMIT 3", 100, 3, false, "3"},
        {"SELECT n, @made := @made + 1 AS m FROM big", 0, 5000, false, "5000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        ASSERT_TRUE(Do(w, [](auto& x) { x.ExecuteSql("", "SET @made = 0"); })) << w.ErrorText;
        ASSERT_TRUE(Do(w, [&](auto& x) { x.OpenQuery("", c.sql, c.maxRows); })) << w.ErrorText;
        EXPECT_EQ(w.DataSet->RecordCount(), c.rows);
        EXPECT_EQ(w.MoreRows, c.more);
        ASSERT_TRUE(Do(w, [](auto& x) { x.OpenQuery("", "SELECT @made"); })) << w.ErrorText;
        EXPECT_EQ(w.DataSet->GetText(0, 0), c.made);
    }
    ASSERT_TRUE(Do(w, [](auto& x) { x.OpenQuery("", "SELECT n FROM big"); })) << w.ErrorText;
    EXPECT_EQ(w.DataSet->RecordCount(), 5000);
}

// The server killed while the rows of a statement come: the grid's fetch and the export
// both fail with the lost connection, never an empty or shortened success, and the old
// export file stays as it was.
TEST_F(DbWorker, AServerKilledWhileRowsComeIsAnErrorAndKeepsTheOldFile) {
    // Rows before the pause reach the client; the server dies during it. MyISAM: the
    // test server's InnoDB tables need not survive a crash.
    const std::string digits = "(SELECT 0 d UNION ALL SELECT 1 UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL "
                               "SELECT 4 UNION ALL SELECT 5 UNION ALL SELECT 6 UNION ALL SELECT 7 UNION ALL "
                               "SELECT 8 UNION ALL SELECT 9)";
    server->Query("CREATE TABLE big (n int, pad char(255)) ENGINE=MyISAM;"
                  "INSERT INTO big SELECT a.d * 100 + b.d * 10 + c.d, REPEAT('x', 255) FROM " +
                      digits + " a, " + digits + " b, " + digits + " c",
                  dbName);
    const std::string sql = "SELECT n, pad, IF(n = 999, SLEEP(30), 0) AS z FROM big";
    const std::string file = (env.Root() / "old.txt").string();
    enum Kind { Grid, Csv, Sql };
    for (Kind kind : {Grid, Csv, Sql}) {
        SCOPED_TRACE(kind);
        vorlan::test::WriteFileBytes(file, "the old export");
        TDbConnector w(&profile, false);
        TDbExporter ex;
        ex.Format = kind == Sql ? dfSql : dfCsv;
        ex.TableName = "big";
        if (kind == Grid) w.OpenQuery("", sql);
        else w.ExportQuery("", sql, ex, file);
        ASSERT_TRUE(server->WaitForSleepingStatement());
        ASSERT_TRUE(server->Restart(true));
        w.WaitWhileBusy();
        EXPECT_FALSE(w.Succeeded) << w.ErrorText;
        EXPECT_FALSE(w.ErrorText.empty());
        EXPECT_EQ(w.DataSet, nullptr);
        EXPECT_EQ(vorlan::test::ReadFileBytes(file), "the old export");
    }
}

// FLOAT values in the SQL export: each the shortest text that reloads through the mariadb
// client to the same bits, the largest floats included (their shortest round-trip text lies
// above the column's range and is refused).
TEST_F(DbWorker, SqlExportOfFloatsReloadsBitForBit) {
    server->Query("CREATE TABLE fl (id int NOT NULL, f float, PRIMARY KEY (id));"
                  "INSERT INTO fl VALUES (1, 3.4028234663852886e38), (2, -3.4028234663852886e38), "
                  "(3, 1.1754943508222875e-38), (4, 1.401298464324817e-45), (5, 16777216), (6, 3.14159274), "
                  "(7, 0.1), (8, 1e-10), (9, 123456.789), (10, 3.4028232635611926e38), (11, 0), (12, -2.5)",
                  dbName);
    const std::string file = (env.Root() / "fl.sql").string();
    TDbConnector w(&profile, false);
    ASSERT_TRUE(Do(w, [&](auto& c) { c.ReadTableStructure("", "fl"); })) << w.ErrorText;
    TDbExporter ex;
    ex.TableName = "fl";
    ex.Format = dfSql;
    ex.InsertData = true;
    ex.Preamble = BuildCreateTableSql("fl", w.Fields, w.Indexes) + ";";
    ASSERT_TRUE(Do(w, [&](auto& c) { c.ExportQuery("", "SELECT * FROM fl", ex, file); })) << w.ErrorText;
    const std::string text = vorlan::test::ReadFileBytes(file);
    EXPECT_NE(text.find("3.4028234e+38"), std::string::npos) << text;  // the shortest within range
    EXPECT_NE(text.find("0.1"), std::string::npos) << text;
    const std::string target = dbName + "_fl";
    server->Query("CREATE DATABASE `" + target + "`");
    std::string output;
    ASSERT_EQ(server->RunClient(target, file, output), 0) << output << "\n" << text;
    // The bits of each value, read as a double by the server.
    const std::string bits = "SELECT id, HEX(CAST(f AS DOUBLE)), f = CAST(f AS DOUBLE) FROM fl ORDER BY id";
    EXPECT_EQ(server->Query(bits, target), server->Query(bits, dbName)) << text;
    EXPECT_EQ(server->Query("CHECKSUM TABLE fl", target)[0][1], server->Query("CHECKSUM TABLE fl", dbName)[0][1]) << text;
}

// "Show all" of a large table: every value as the server holds it (NULL, empty, bytes of
// no character set, a value of megabytes), and an edit of one record reaches the server.
TEST_F(DbWorker, AllRecordsOfALargeTableReadBackAndAnEditPosts) {
    const std::string digits = "(SELECT 0 d UNION ALL SELECT 1 UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL "
                               "SELECT 4 UNION ALL SELECT 5 UNION ALL SELECT 6 UNION ALL SELECT 7 UNION ALL "
                               "SELECT 8 UNION ALL SELECT 9)";
    constexpr int kRows = 100000;
    server->Query("CREATE TABLE t (id int NOT NULL PRIMARY KEY, s varchar(40) CHARACTER SET utf8mb4 NULL, "
                  "b varbinary(8) NULL, e varchar(4) NULL, m mediumtext NULL);"
                  "INSERT INTO t SELECT n, IF(n % 7 = 0, NULL, CONCAT('wiersz ', n, ' \xC5\xBC')), "
                  "IF(n % 5 = 0, NULL, UNHEX(LPAD(HEX(n), 8, '0'))), IF(n % 3 = 0, '', NULL), "
                  "IF(n = 4321, REPEAT('m', 3000000), NULL) FROM (SELECT a.d * 10000 + b.d * 1000 + c.d * 100 + "
                  "x.d * 10 + y.d AS n FROM " +
                      digits + " a, " + digits + " b, " + digits + " c, " + digits + " x, " + digits + " y) z",
                  dbName);
    auto expected = [](int n, int field) -> TDbValue {
        switch (field) {
            case 0: return std::to_string(n);
            case 1: return n % 7 == 0 ? TDbValue() : TDbValue("wiersz " + std::to_string(n) + " \xC5\xBC");
            case 2: {
                if (n % 5 == 0) return std::nullopt;
                std::string b;
                for (int shift = 24; shift >= 0; shift -= 8) b.push_back(static_cast<char>((n >> shift) & 0xFF));
                return b;
            }
            case 3: return n % 3 == 0 ? TDbValue(std::string()) : TDbValue();
            default: return n == 4321 ? TDbValue(std::string(3000000, 'm')) : TDbValue();
        }
    };
    TDbConnector w(&profile, false);
    ASSERT_TRUE(Do(w, [](auto& c) { c.OpenQuery("", "SELECT * FROM t ORDER BY id"); })) << w.ErrorText;
    std::unique_ptr<TDbDataSet> ds = std::move(w.DataSet);
    ASSERT_EQ(ds->RecordCount(), kRows);
    for (int r = 0; r < kRows; ++r)
        for (int f = 0; f < 5; ++f) {
            const TDbValue want = expected(r, f);
            const TDbValueView got = ds->ValueView(r, f);
            ASSERT_EQ(got.has_value(), want.has_value()) << r << "," << f;
            if (got) ASSERT_EQ(*got, *want) << r << "," << f;
        }

    ds->SetText(54321, 1, "zmieniony");
    ds->SetNull(54321, 3);
    ASSERT_TRUE(Do(w, [&](auto& c) { c.ApplyChanges("", "t", *ds); })) << w.ErrorText;
    EXPECT_EQ(w.ErrorCount, 0);
    ds->Reconcile(w.ReconcileData);
    EXPECT_FALSE(ds->HasChanges());
    const auto changed = server->Query("SELECT id, s, e FROM t WHERE s = 'zmieniony' OR (id % 3 = 0 AND e IS NULL)", dbName);
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(Cell(changed, 0, 0), "54321");
    EXPECT_EQ(Cell(changed, 0, 2), "NULL");
    EXPECT_EQ(Cell(server->Query("SELECT COUNT(*) FROM t", dbName), 0, 0), std::to_string(kRows));
}
