// Server profiles, favourites and paste formats in the settings tree.
#include <gtest/gtest.h>

#include "common/isolated_env.h"
#include "database/db_server_setting.h"
#include "platform/registry.h"

using namespace database;

namespace {

// Checks that server profiles and paste formats survive a trip through the settings tree, and
// which character set a profile leads to. The fixture gives a test an isolated environment; its
// tests fill a list, save it and load a second list, or write raw values first to see how loading
// copes. The global SettingsImported switches saving off, so a test that sets it must clear it
// again. The character set tests at the end use no fixture, and one of them changes a process-wide
// environment variable.
class DbProfiles : public vorlan::test::IsolatedTest {
protected:
    // Looked up at each call and not kept in a member, so a test works on whichever registry is
    // current at that moment.
    platform::Registry& reg() { return platform::Registry::Current(); }
    std::string key(const std::string& name) { return DbServersKey() + "\\" + name; }
};

// Sets only the name, leaving the defaults elsewhere. The caller owns the result until it moves it
// into a list with Add.
std::unique_ptr<TDbServerSetting> Profile(const std::string& name) {
    auto p = std::make_unique<TDbServerSetting>();
    p->Name = name;
    return p;
}

} // namespace

TEST_F(DbProfiles, RoundTripKeepsEveryFieldAndNoPasswordInClear) {
    TDbServersList list;
    auto p = Profile("Produkcja");
    p->Hostname = "db.example.org";
    p->Port = 3307;
    p->Username = "web";
    p->Password = "S3kretne-Haslo";
    p->DoNotUsePassword = true;
    p->Encoding = 10;
    p->SetCharsetStatement = kDefaultSetCharsetStatement;
    p->Database = "site";
    p->GroupName = "Klienci";
    p->FavouriteTables.Add("news");
    p->FavouriteTables.Add("Authors");
    // The second line differs from the first only in letter case, so it counts as a duplicate and
    // the first spelling stays.
    p->FavouriteQueriesStrings.SetText("select 1\r\nSELECT 1\r\nselect 2");
    TDbSqlQuery q;
    q.TableName = "news";
    q.Fields = {"*"};
    p->FavouriteQueries.Items.push_back(q);
    // A password typed for the session is not saved: it must come back empty while Password comes
    // back whole.
    p->EnteredPassword = "typed";
    list.Add(std::move(p));
    list.SaveToRegistry();

    TDbServersList back;
    back.LoadFromRegistry();
    // ASSERT and not EXPECT, since the next line dereferences the first profile and would crash on
    // an empty list.
    ASSERT_EQ(back.Count(), 1);
    const TDbServerSetting& r = *back.GetServer(0);
    EXPECT_EQ(r.Name, "Produkcja");
    EXPECT_EQ(r.Hostname, "db.example.org");
    EXPECT_EQ(r.Port, 3307);
    EXPECT_EQ(r.Username, "web");
    EXPECT_EQ(r.Password, "S3kretne-Haslo");
    EXPECT_TRUE(r.DoNotUsePassword);
    EXPECT_EQ(r.Encoding, 10);
    EXPECT_EQ(r.SetCharsetStatement, kDefaultSetCharsetStatement);
    EXPECT_EQ(r.Database, "site");
    EXPECT_EQ(r.GroupName, "Klienci");
    EXPECT_EQ(r.FavouriteTables.Items, (std::vector<AnsiString>{"Authors", "news"}));
    EXPECT_EQ(r.FavouriteQueriesStrings.Items, (std::vector<AnsiString>{"select 1", "select 2"}));
    ASSERT_EQ(r.FavouriteQueries.Count(), 1);
    EXPECT_TRUE(r.FavouriteQueries.Items[0].SameAs(q));
    EXPECT_TRUE(r.EnteredPassword.empty());

    const auto stored = reg().Read(key("Produkcja"), "Password");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->text.find("S3kretne"), std::string::npos);
    // Reads each regular file below the root, so a password left in clear in some file other than
    // the settings would be found too.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(env.Root())) {
        if (!entry.is_regular_file()) continue;
        const std::string bytes = vorlan::test::ReadFileBytes(entry.path());
        EXPECT_EQ(bytes.find("S3kretne-Haslo"), std::string::npos) << entry.path();
    }
}

TEST_F(DbProfiles, LoadingToleratesBadValuesAndDropsBrokenProfiles) {
    EXPECT_TRUE(reg().KeyExists(DbServersKey()) == false);
    TDbServersList empty;
    empty.LoadFromRegistry();
    EXPECT_EQ(empty.Count(), 0);
    // Loading from a tree without the servers key creates that key and leaves the list empty.
    EXPECT_TRUE(reg().KeyExists(DbServersKey()));

    // Text that is no number does not cost the profile: the port falls back to 3306. A value of
    // the wrong type, as in the next profile, does.
    reg().WriteString(key("a"), "Port", "abc");
    reg().WriteString(key("b"), "Hostname", "h");
    reg().WriteDword(key("b"), "Port", 1);  // not a string: the profile is dropped
    // A number other than 1 also reads as true.
    reg().WriteString(key("c"), "DoNotUsePassword", "7");
    // Favourite tables are sorted without regard to case, hence "abc" before "News", which byte
    // order would reverse. The repeated "news" is dropped and the final line break adds no empty
    // item.
    reg().WriteString(key("c"), "FavouriteTables", "News\r\nnews\r\nabc\r\n");
    // The count decides how many queries are read: five are written below, yet only numbers 0 and
    // 1 are loaded.
    reg().WriteString(key("c"), "FavouriteQueriesCount", "2");
    for (int i = 0; i < 5; ++i) reg().WriteString(key("c"), "FavouriteQueries_" + std::to_string(i), "t" + std::to_string(i) + "\r\n*");

    TDbServersList list;
    list.LoadFromRegistry();
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.GetServer(0)->Port, 3306);
    EXPECT_EQ(list.GetServer(0)->Encoding, 0);
    EXPECT_EQ(list.GetServer(0)->SetCharsetStatement, kDefaultSetCharsetStatement);
    TDbServerSetting* c = list.FindServer("C");
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->DoNotUsePassword);
    EXPECT_EQ(c->FavouriteTables.Items, (std::vector<AnsiString>{"abc", "News"}));
    ASSERT_EQ(c->FavouriteQueries.Count(), 2);
    EXPECT_EQ(c->FavouriteQueries.Items[1].TableName, "t1");
    EXPECT_EQ(list.FindServer("b"), nullptr);
}

TEST_F(DbProfiles, SavingRenamesDeletesAndFollowsLetterCase) {
    TDbServersList list;
    list.Add(Profile("test"));
    list.Add(Profile("other"));
    list.SaveToRegistry();
    // A subkey with no profile in the list. The next save removes it, so the tree ends up holding
    // exactly what the list holds.
    reg().WriteString(key("stray"), "Hostname", "x");

    // Only the letter case changes, so the stored key must take the new spelling: neither "test"
    // nor both spellings may remain.
    list.GetServer(0)->Name = "Test";
    list.DeleteServer("OTHER");  // saves
    EXPECT_EQ(reg().SubKeyNames(DbServersKey()), (std::vector<std::string>{"Test"}));

    // While this is set, SaveToRegistry leaves the tree alone, so "late" never gets a key. It is
    // cleared at once because it is global and would silence saves in later tests of the same
    // process.
    SettingsImported = true;
    list.Add(Profile("late"));
    list.SaveToRegistry();
    SettingsImported = false;
    EXPECT_FALSE(reg().KeyExists(key("late")));

    TDbServersList sorted;
    sorted.Add(Profile("b"));
    sorted.Add(Profile("LocalHost"));
    sorted.Add(Profile("a"));
    // Sorting ignores letter case: a, b, LocalHost. Byte order would put the capital L first.
    sorted.SortByName();
    EXPECT_EQ(sorted.GetServer(0)->Name, "a");
    EXPECT_EQ(sorted.GetServer(2)->Name, "LocalHost");
    EXPECT_EQ(sorted.FindServer("localhost"), sorted.GetServer(2));
}

TEST_F(DbProfiles, PasteFormatsSeedOnceAndStayDeleted) {
    TDBServerPasteSQLFormatList formats;
    formats.LoadFromRegistry();
    // The first load finds nothing stored and fills the list with the five defaults, at indexes 0
    // to 4.
    ASSERT_EQ(formats.Count(), 5);
    EXPECT_EQ(formats.GetFormat(0), "%s");
    EXPECT_EQ(formats.GetFormat(4), "$result = mysql_query(\"%s\") or die(\"Error in the query\");");
    // Indexes outside the list are tolerated: reading gives empty text, while Delete and Replace
    // return false and change nothing.
    EXPECT_EQ(formats.GetFormat(7), "");
    EXPECT_FALSE(formats.Delete(-1));
    EXPECT_FALSE(formats.Replace(5, "x"));
    EXPECT_EQ(reg().Read(DbPasteFormatsKey(), "<empty>")->text, " ");

    EXPECT_TRUE(formats.Replace(1, "echo \"%s\";"));
    formats.Add("last %s");
    formats.SaveToRegistry();
    TDBServerPasteSQLFormatList again;
    again.LoadFromRegistry();
    // Five defaults, one of them replaced in place, plus one added at the end make six.
    ASSERT_EQ(again.Count(), 6);
    EXPECT_EQ(again.GetFormat(1), "echo \"%s\";");
    EXPECT_EQ(again.GetFormat(5), "last %s");

    // An emptied list that was saved must stay empty on the next load; only a list that was never
    // stored is seeded. Otherwise a user could not get rid of the defaults.
    again.Clear();
    again.SaveToRegistry();
    TDBServerPasteSQLFormatList restarted;
    restarted.LoadFromRegistry();
    EXPECT_EQ(restarted.Count(), 0);
    restarted.AddDefaultFormats();
    EXPECT_EQ(restarted.Count(), 5);
    restarted.AddDefaultFormats();  // only into an empty list
    EXPECT_EQ(restarted.Count(), 5);
}

TEST_F(DbProfiles, GlobalListsLiveFromStartToEnd) {
    LoadDbSettings();
    ASSERT_NE(DbServersList, nullptr);
    ASSERT_NE(DbPasteSqlFormats, nullptr);
    EXPECT_EQ(DbPasteSqlFormats->Count(), 5);
    // Add takes ownership and returns the stored profile, so it can still be changed after the
    // handover.
    DbServersList->Add(Profile("p"))->Password = "x";
    DbPasteSqlFormats->Delete(0);
    // Writes both lists and then frees them, so pointers taken from them earlier must not be used
    // afterwards. The next load creates new lists.
    SaveAndFreeDbSettings();
    EXPECT_EQ(DbServersList, nullptr);
    LoadDbSettings();
    EXPECT_EQ(DbServersList->Count(), 1);
    EXPECT_EQ(DbServersList->GetServer(0)->Password, "x");
    EXPECT_EQ(DbPasteSqlFormats->Count(), 4);
    LoadDbSettings();  // after a migration: profiles are appended again
    EXPECT_EQ(DbServersList->Count(), 2);
    // With the flag set the emptied list is freed but not written, so the key of "p" survives from
    // the save before.
    SettingsImported = true;
    DbServersList->Items.clear();
    SaveAndFreeDbSettings();
    SettingsImported = false;
    EXPECT_TRUE(reg().KeyExists(key("p")));
}

TEST(DbCharset, NamesAndConversions) {
    TDbServerSetting p;
    // The table has rows 0 to 10. Numbers outside it, here 11 and -1, act as row 0 and do not
    // fail.
    struct Case {
        int encoding;
        const char* name;
        int code;
    } cases[] = {{0, "cp1250", 0}, {1, "latin1", 4}, {2, "latin2", 5}, {3, "utf8mb4", 3}, {4, "utf8mb4", 3},
                 {5, "utf8mb4", 3}, {6, "utf8mb4", 3}, {7, "greek", 10}, {10, "utf8mb4", 3}, {11, "cp1250", 0},
                 {-1, "cp1250", 0}};
    for (const auto& c : cases) {
        p.Encoding = c.encoding;
        EXPECT_EQ(GetDbCharsetName(p), c.name) << c.encoding;
        EXPECT_EQ(GetDbTextEncoding(c.encoding), c.code) << c.encoding;
    }
    EXPECT_EQ(DbCharsetTable().size(), 11u);
}

// Row 0 by the system's code page: the server's own name where it holds the page byte for
// byte, else utf8mb4 with the texts converted from UTF-8.
TEST(DbCharset, CurrentCodePageByTheServersNames) {
    const char* saved = std::getenv("VORLAN_ANSI_CODEPAGE");
    // Copied before the first setenv, which may invalidate the pointer returned by getenv.
    const std::string restore = saved ? saved : "";
    struct Case {
        const char* codePage;
        const char* name;
        int code;
    } cases[] = {{"1250", "cp1250", 0}, {"1251", "cp1251", 0}, {"1252", "latin1", 0}, {"1253", "utf8mb4", 3},
                 {"1254", "utf8mb4", 3}, {"1257", "cp1257", 0}};
    TDbServerSetting p;
    // Both functions must follow the variable on every pass, so a result cached from the first
    // page would fail here. Code page 1252 gives latin1 with code 0, while the explicit latin1 row
    // gives 4. EXPECT lets the loop finish, so the restore below is reached after a mismatch.
    for (const auto& c : cases) {
        setenv("VORLAN_ANSI_CODEPAGE", c.codePage, 1);
        EXPECT_EQ(GetDbCharsetName(p), c.name) << c.codePage;
        EXPECT_EQ(GetDbTextEncoding(0), c.code) << c.codePage;
    }
    // An unset variable is removed again and not set to empty text, which would be a different
    // state for later tests.
    if (saved) setenv("VORLAN_ANSI_CODEPAGE", restore.c_str(), 1);
    else unsetenv("VORLAN_ANSI_CODEPAGE");
}
