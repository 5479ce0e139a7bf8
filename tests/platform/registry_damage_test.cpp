// Tests of damaged settings files: moved aside with a notice, never overwritten,
// and a fresh file started in their place.
#include "platform/registry.h"

#include <random>
#include <set>

#include <sqlite3.h>

#include <gtest/gtest.h>

#include "common/isolated_env.h"
#include "platform/error.h"

namespace {

using platform::RegValue;
using platform::Registry;
using vorlan::test::ReadFileBytes;
using vorlan::test::WriteFileBytes;

// Collects the notices of the registry for one test.
class NoticeCatcher {
public:
    // The hook captures this, so the catcher must stay at one address while installed. Messages
    // arrive only from the moment of construction, which is why the tests create it before the
    // Registry whose opening they watch.
    NoticeCatcher() {
        platform::SetRegistryNoticeHook([this](const platform::RegistryNotice& m) { messages.push_back(m.Text()); });
    }
    // Clears the hook so that a later notice cannot reach the destroyed vector.
    ~NoticeCatcher() { platform::SetRegistryNoticeHook(nullptr); }
    std::vector<std::string> messages;
};

// Scans the folder of the given file, which must exist, for siblings whose names begin with that
// file's name plus ".damaged-". Names containing "-wal" are left out, so a log kept beside a moved
// database does not count as a second one. The order of the result is unspecified.
std::vector<std::filesystem::path> AsideFiles(const std::filesystem::path& file) {
    std::vector<std::filesystem::path> found;
    for (const auto& e : std::filesystem::directory_iterator(file.parent_path())) {
        const std::string name = e.path().filename().string();
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test.
        if (name.rfind(file.filename().string() + ".damaged-", 0) == 0 && name.find("-wal") == std::string::npos)
            found.push_back(e.path());
    }
    return found;
}

// prefix followed by the decimal number.
std::string Num(std::string_view prefix, long n) {
    std::string s(prefix);
    s += std::to_string(n);
    return s;
}

// A healthy settings file of several pages, fully checkpointed into one file.
std::string HealthySettingsBytes(const std::filesystem::path& scratch) {
    {
        // The inner block destroys the Registry before the file is read below.
        Registry reg(scratch);
        reg.Transact([&] {
            // Spreads 2000 values over the keys K0 to K39, 50 in each; v7 lands in Old\K7, where
            // HealthyAndEmptyFilesAreKept looks for it. The strings alone come to 200,000 bytes,
            // well over the six pages the damage test needs.
            for (int i = 0; i < 2000; ++i)
                reg.WriteString(Num("Old\\K", i % 40), Num("v", i), std::string(100, 'x'));
        });
    }
    return ReadFileBytes(scratch);
}

// Builds a valid SQLite database that has none of the settings tables, so it can be told apart
// only by its content. The doubled quote in the SQL stands for a single one.
std::string ForeignDatabaseBytes(const std::filesystem::path& scratch) {
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(scratch.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, "CREATE TABLE notes(id INTEGER PRIMARY KEY, body TEXT);"
                               "INSERT INTO notes(body) VALUES('someone else''s data');",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    return ReadFileBytes(scratch);
}

class RegistryDamageTest : public vorlan::test::IsolatedTest {};

TEST_F(RegistryDamageTest, DamagedFileIsMovedAsideAndAFreshOneWorks) {
    // The fixed seed gives the same noise in every run, so a failure can be repeated.
    std::mt19937 rng(7);
    std::string noise(8192, '\0');
    for (char& c : noise) c = static_cast<char>(rng());
    const std::string healthy = HealthySettingsBytes(env.Root() / "healthy.db");
    const size_t pageSize = 4096;
    std::string scrambledPage = healthy;
    // Overwrites bytes 8192 to 12287, the third page. The file header in the first page stays
    // intact, so looking at the header alone would not reveal this damage.
    for (size_t i = 2 * pageSize; i < 3 * pageSize; ++i) scrambledPage[i] = static_cast<char>(rng());

    const std::pair<const char*, std::string> cases[] = {
        {"random bytes", noise},
        {"short text", "this is not a database\n"},
        {"truncated copy", healthy.substr(0, healthy.size() / 2)},
        {"one page overwritten", scrambledPage},
        {"database of another program", ForeignDatabaseBytes(env.Root() / "foreign.db")},
    };
    // With more than six pages, the overwritten page lies inside the file and the truncated copy
    // still holds over three pages.
    ASSERT_GT(healthy.size(), 6 * pageSize);
    int n = 0;
    for (const auto& [label, bytes] : cases) {
        SCOPED_TRACE(label);
        // A folder for each case keeps the files moved aside in one case out of the next one's
        // count.
        const auto file = env.Root() / Num("case", n++) / "registry.db";
        WriteFileBytes(file, bytes);
        NoticeCatcher notices;
        {
            Registry reg(file);
            // Stops here on any other count, because the next line indexes the first message.
            ASSERT_EQ(notices.messages.size(), 1u);
            EXPECT_NE(notices.messages[0].find(file.string()), std::string::npos) << notices.messages[0];
            const auto aside = AsideFiles(file);
            ASSERT_EQ(aside.size(), 1u);
            EXPECT_NE(notices.messages[0].find(aside[0].string()), std::string::npos) << notices.messages[0];
            // Comparing inside EXPECT_TRUE keeps the binary contents out of the failure output.
            EXPECT_TRUE(ReadFileBytes(aside[0]) == bytes) << "the damaged file must be kept as it was";

            // The truncated and overwritten copies came from a file with this key, so its absence
            // shows that the new file starts empty.
            EXPECT_FALSE(reg.KeyExists("Old"));
            reg.WriteString("Main", "fresh", "yes");
        }
        // Opens the path again after the first Registry is gone. The catcher is still installed,
        // so the count staying at one means this opening raised no notice.
        Registry again(file);
        EXPECT_EQ(again.Read("Main", "fresh"), RegValue::FromString("yes"));
        EXPECT_EQ(notices.messages.size(), 1u) << "a healthy file is not moved";
        EXPECT_EQ(AsideFiles(file).size(), 1u);
    }
}

TEST_F(RegistryDamageTest, HealthyAndEmptyFilesAreKept) {
    const auto file = env.RegistryFile();
    WriteFileBytes(file, HealthySettingsBytes(env.Root() / "healthy.db"));
    const auto empty = env.Root() / "empty" / "registry.db";
    // A file of zero length counts as new rather than damaged: it is opened in place and accepts
    // writes.
    WriteFileBytes(empty, "");
    NoticeCatcher notices;
    Registry reg(file);
    EXPECT_EQ(reg.Read("Old\\K7", "v7"), RegValue::FromString(std::string(100, 'x')));
    Registry fresh(empty);
    fresh.WriteDword("Main", "n", 1);
    EXPECT_TRUE(notices.messages.empty());
    EXPECT_TRUE(AsideFiles(file).empty());
    EXPECT_TRUE(AsideFiles(empty).empty());
}

TEST_F(RegistryDamageTest, SecondDamageOnTheSameDayGetsItsOwnName) {
    const auto file = env.RegistryFile();
    NoticeCatcher notices;
    // Each pass puts new junk at the same path, and opening it moves that junk aside. The Registry
    // is destroyed at the end of the pass, before the next write to the path.
    for (const char* junk : {"first junk", "second junk", "third junk"}) {
        WriteFileBytes(file, std::string(junk) + std::string(600, '!'));
        Registry reg(file);
    }
    const auto aside = AsideFiles(file);
    ASSERT_EQ(aside.size(), 3u);
    std::set<std::string> contents;
    // Five characters are enough to tell the three apart ("second junk" gives "secon"). A set is
    // used because the directory order is not fixed.
    for (const auto& p : aside) contents.insert(ReadFileBytes(p).substr(0, 5));
    EXPECT_EQ(contents, (std::set<std::string>{"first", "secon", "third"}));
}

TEST_F(RegistryDamageTest, FileOfANewerProgramIsRefusedAndLeftAsItIs) {
    struct Case {
        const char* version;
        bool newer;  // refused and kept; otherwise damaged and moved aside
    };
    // Only a number above the current version marks a newer program; "0" and text that is no
    // number are handled as damage.
    const Case cases[] = {{"2", true}, {"17", true}, {"0", false}, {"two", false}};
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        const auto file = env.Root() / Num("case", n++) / "registry.db";
        {
            Registry reg(file);
            reg.WriteString("Main", "kept", "1");
        }
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        const std::string sql = std::string("UPDATE meta SET value='") + c.version + "' WHERE name='version'";
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
        // Taken after the version is changed and the database closed, so the later comparison is
        // with the edited file.
        const std::string bytes = ReadFileBytes(file);

        NoticeCatcher notices;
        if (c.newer) {
            try {
                Registry reg(file);
                // Reached only if the constructor returns without throwing.
                ADD_FAILURE() << "the file of a newer program was opened";
            } catch (const platform::Error& e) {
                EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
                EXPECT_NE(std::string(e.what()).find("newer version"), std::string::npos) << e.what();
            }
            EXPECT_TRUE(ReadFileBytes(file) == bytes) << "the file must stay as it was";
            EXPECT_TRUE(AsideFiles(file).empty());
            EXPECT_TRUE(notices.messages.empty());
        } else {
            Registry reg(file);
            EXPECT_EQ(notices.messages.size(), 1u);
            EXPECT_EQ(AsideFiles(file).size(), 1u);
            // Main was written before the version was changed, so finding it here would mean the
            // old file was still in use.
            EXPECT_FALSE(reg.KeyExists("Main"));
        }
    }
}

} // namespace
