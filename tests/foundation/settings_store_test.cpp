// Tests of the settings store and of the user data folder check.
#include <filesystem>
#include <memory>

#include <gtest/gtest.h>

#include "common/isolated_env.h"
#include "foundation/scramble.h"
#include "foundation/settings_store.h"
#include "foundation/user_data_folder.h"
#include "platform/registry.h"

namespace {

namespace fs = std::filesystem;
using namespace foundation;
using SettingsStoreLines = std::vector<AnsiString>;

class SettingsStore : public vorlan::test::IsolatedTest {};

TEST_F(SettingsStore, IntegersAndBooleansFollowTheTextRules) {
    // Each row gives one stored text and its three readings. Text that is no whole 32-bit number
    // falls back to the caller's default: "2147483648" is one too large, so it reads as 99, and as
    // true or false depending on the default passed.
    struct Case {
        const char* stored;
        int asInteger;  // with default 99
        bool asBoolWithTrue;
        bool asBoolWithFalse;
    } cases[] = {
        {"12", 12, true, true},
        {"-5", -5, true, true},
        {"0", 0, false, false},
        {"2", 2, true, true},
        {"yes", 99, true, false},
        {"", 99, true, false},
        {"1.5", 99, true, false},
        {"2147483647", 2147483647, true, true},
        {"2147483648", 99, true, false},
        {"-2147483648", INT32_MIN, true, true},
        {"-16777211", -16777211, true, true},
    };
    for (const auto& c : cases) {
        // The same value is overwritten for every row, so each reading sees only the text of its
        // own row.
        WriteSettingString("Main", "Value", c.stored);
        EXPECT_EQ(ReadSettingInteger("Main", "Value", 99), c.asInteger) << c.stored;
        EXPECT_EQ(ReadSettingBool("Main", "Value", true), c.asBoolWithTrue) << c.stored;
        EXPECT_EQ(ReadSettingBool("Main", "Value", false), c.asBoolWithFalse) << c.stored;
    }
}

TEST_F(SettingsStore, ValuesAreStoredAsTextAndNamesIgnoreLetterCase) {
    WriteSettingInteger("Editor", "Dyn_preview_Delay", -250);
    WriteSettingBool("Editor", "Flag", true);
    // As a signed 32-bit number 0xFF000005 is -16777216 + 5 = -16777211, the decimal text expected
    // below.
    WriteSettingColor("Editor", "Colour", static_cast<int32_t>(0xFF000005));
    EXPECT_EQ(ReadSettingString("Editor", "Dyn_preview_delay", ""), "-250");
    EXPECT_EQ(ReadSettingInteger("EDITOR", "dyn_preview_delay", 0), -250);
    EXPECT_EQ(ReadSettingString("Editor", "Flag", ""), "1");
    EXPECT_EQ(ReadSettingString("Editor", "Colour", ""), "-16777211");
    // Writing under another letter case must hit the existing value: the list below still has
    // three names, in order of first writing and with the first spelling.
    WriteSettingInteger("Editor", "DYN_PREVIEW_DELAY", 10);
    EXPECT_EQ(SettingValueNames("Editor"), (SettingsStoreLines{"Dyn_preview_Delay", "Flag", "Colour"}));
    // Reads past the settings functions to check the stored type, since a Dword would read back as
    // the same text.
    const auto raw = platform::Registry::Current().Read(SettingsKeyPath("Editor"), "Flag");
    ASSERT_TRUE(raw);
    EXPECT_EQ(raw->type, platform::RegType::String);
}

TEST_F(SettingsStore, MissingSectionReadsEmptyAndSectionValuesDropEmptyTexts) {
    // Reading from an absent section yields the default or an empty list and must not throw.
    EXPECT_EQ(ReadSettingString("Nowhere\\Deep", "x", "def"), "def");
    EXPECT_TRUE(SettingValueNames("Nowhere").empty());
    EXPECT_TRUE(SettingSectionValues("Nowhere").empty());
    EXPECT_TRUE(SettingSubKeyNames("Nowhere").empty());
    EXPECT_FALSE(SettingValueExists("Nowhere", "x"));

    WriteSettingString("Tidy", "NewEmptyTags", "");
    WriteSettingString("Tidy", "NewInlineTags", "x-a x-b");
    WriteSettingString("Tidy\\Sub", "v", "1");
    // NewEmptyTags exists but holds an empty text, so it is left out; values of the Sub key are
    // not mixed in either.
    EXPECT_EQ(SettingSectionValues("Tidy"), SettingsStoreLines{"NewInlineTags=x-a x-b"});
    EXPECT_EQ(SettingSubKeyNames("Tidy"), SettingsStoreLines{"Sub"});

    // Erasing a section takes its subkeys along, hence the check on Tidy\Sub.
    EraseSettingSection("Tidy");
    EXPECT_FALSE(SettingValueExists("Tidy", "NewInlineTags"));
    EXPECT_FALSE(SettingValueExists("Tidy\\Sub", "v"));
}

TEST_F(SettingsStore, ValuesOfOtherTypesReadAsText) {
    auto& tree = platform::Registry::Current();
    // All 32 bits set: read as a signed integer this is -1, not the default 5.
    tree.WriteDword(SettingsKeyPath("Gallery"), "Size", 0xFFFFFFFFu);
    tree.Write(SettingsKeyPath("Gallery"), "List", platform::RegValue::FromList({"a", "b"}));
    EXPECT_EQ(ReadSettingInteger("Gallery", "Size", 5), -1);
    // A list value reads as one text with CR LF between its items.
    EXPECT_EQ(ReadSettingString("Gallery", "List", ""), "a\r\nb");
}

TEST_F(SettingsStore, UnopenableStoreReadsDefaultsAndRefusesWrites) {
    // The settings file would have to live below a plain file.
    vorlan::test::WriteFileBytes(env.Root() / "plain", "x");
    // A plain file cannot act as a folder, so no database can be opened or created at this path.
    setenv("VORLAN_REGISTRY", (env.Root() / "plain/registry.db").c_str(), 1);
    EXPECT_EQ(ReadSettingString("Main", "a", "def"), "def");
    EXPECT_EQ(ReadSettingInteger("Main", "a", 4), 4);
    EXPECT_TRUE(SettingSectionValues("Main").empty());
    // A write that cannot land is an error, alone or in a batch, never silence.
    EXPECT_THROW(WriteSettingString("Main", "a", "b"), platform::Error);
    EXPECT_THROW(DeleteSettingValue("Main", "a"), platform::Error);
    EXPECT_THROW(WriteSettingsAtomically([] { WriteSettingString("Main", "a", "b"); }), platform::Error);
}

TEST_F(SettingsStore, BatchFailsWholeWhenTheFileIsMovedAsideDuringIt) {
    const fs::path file = env.RegistryFile();
    const fs::path moved = env.Root() / "moved.db";
    WriteSettingString("Main", "before", "1");
    // The batch has to notice that the path no longer leads to the file it began with. Otherwise
    // "a" and "b" would land in a database that nobody opens again, while the caller is told they
    // were saved.
    EXPECT_THROW(WriteSettingsAtomically([&] {
                     WriteSettingString("Main", "a", "1");
                     fs::rename(file, moved);
                     // The write-ahead log has to travel with its database, because the committed
                     // "before" may still be only in the log. The shared-memory file can go, as
                     // SQLite rebuilds it.
                     fs::rename(file.string() + "-wal", moved.string() + "-wal");
                     fs::remove(file.string() + "-shm");
                     WriteSettingString("Main", "b", "1");
                 }),
                 platform::Error);
    // The file now at the path takes over after the batch.
    WriteSettingString("Main", "after", "1");
    // Only "after" is listed, so the file at the path is a new one and nothing from the batch
    // leaked into it.
    EXPECT_EQ(SettingValueNames("Main"), SettingsStoreLines{"after"});
    // Opens the moved file directly. It holds "before" but not "a", which shows that the batch was
    // rolled back there too.
    platform::Registry aside(moved);
    EXPECT_EQ(aside.ValueNames(SettingsKeyPath("Main")), SettingsStoreLines{"before"});
}

TEST_F(SettingsStore, AtomicBatchLandsWholeOrNotAtAll) {
    WriteSettingString("Main", "a", "old");
    // The exception thrown inside the batch must come out with its own type, after both writes are
    // undone: "a" returns to its old text and "b" never appears.
    EXPECT_THROW(WriteSettingsAtomically([] {
                     WriteSettingString("Main", "a", "new");
                     WriteSettingString("Main", "b", "new");
                     throw std::runtime_error("stop");
                 }),
                 std::runtime_error);
    EXPECT_EQ(ReadSettingString("Main", "a", ""), "old");
    EXPECT_FALSE(SettingValueExists("Main", "b"));

    WriteSettingsAtomically([] {
        WriteSettingString("Main", "a", "new");
        WriteSettingString("Main", "b", "new");
    });
    EXPECT_EQ(ReadSettingString("Main", "a", ""), "new");
    EXPECT_EQ(ReadSettingString("Main", "b", ""), "new");
}

TEST_F(SettingsStore, ProtectedValuesAreNeverStoredPlain) {
    WriteSettingProtected("Proxy", "Pass", "tajne-haslo");
    // The ordinary reader does no unscrambling, so this is the text as it lies in the store.
    const AnsiString stored = ReadSettingString("Proxy", "Pass", "");
    EXPECT_EQ(stored.find("tajne"), AnsiString::npos);
    // rfind with position 0 can match only at the start, which makes this a prefix check.
    EXPECT_EQ(stored.rfind(kScrambledPrefix, 0), 0u);
    EXPECT_EQ(ReadSettingProtected("Proxy", "Pass", ""), "tajne-haslo");

    // An old plain value still reads; a damaged one reads as missing, not as a password.
    WriteSettingString("Proxy", "Old", "plain");
    EXPECT_EQ(ReadSettingProtected("Proxy", "Old", ""), "plain");
    AnsiString damaged = stored;
    // Swaps one character near the end; the choice between A and B guarantees that the text really
    // changes.
    damaged[damaged.size() - 3] = damaged[damaged.size() - 3] == 'A' ? 'B' : 'A';
    WriteSettingString("Proxy", "Pass", damaged);
    EXPECT_EQ(ReadSettingProtected("Proxy", "Pass", "def"), "def");
    // The default alone cannot tell a damaged secret from a missing one; this query can. The plain
    // value below counts as readable.
    EXPECT_TRUE(SettingSecretUnreadable("Proxy", "Pass"));
    EXPECT_FALSE(SettingSecretUnreadable("Proxy", "Old"));

    // Each secret is bound to its value name: copied into another value it does not read.
    WriteSettingString("Main", "FTP_Proxy_Server_Password", stored);
    EXPECT_EQ(ReadSettingProtected("Main", "FTP_Proxy_Server_Password", "def"), "def");
    // PASS names the same value as Pass, so the intact text replaces the damaged one. Reading it
    // as "pass" shows that the binding to the name ignores letter case as well.
    WriteSettingString("Proxy", "PASS", stored);
    EXPECT_EQ(ReadSettingProtected("Proxy", "pass", "def"), "tajne-haslo");
}

TEST_F(SettingsStore, EnumerationsByMemberName) {
    const std::vector<std::string_view> names{"thsMDN", "thsW3C", "thsW3S"};
    // The member's name is stored, not its index: 2 becomes "thsW3S" and is looked up again on
    // reading.
    WriteSettingEnum("Editor", "TagHelpSource", names, 2);
    EXPECT_EQ(ReadSettingString("Editor", "TagHelpSource", ""), "thsW3S");
    EXPECT_EQ(ReadSettingEnum("Editor", "TagHelpSource", names, 0), 2);
    // A text that is not in the list gives the default index, here 1.
    WriteSettingString("Editor", "TagHelpSource", "thsNone");
    EXPECT_EQ(ReadSettingEnum("Editor", "TagHelpSource", names, 1), 1);
}

TEST_F(SettingsStore, CountedAndNumberedListsDropItemsBeyondTheirEnd) {
    // With first index 1 the items go to _1, _2 and _3, and the count is kept in a value of its
    // own.
    WriteSettingCountedList("SQL", "FavouriteQueries", {"a", "b", "c"}, 1);
    EXPECT_EQ(ReadSettingString("SQL", "FavouriteQueriesCount", ""), "3");
    EXPECT_EQ(ReadSettingString("SQL", "FavouriteQueries_3", ""), "c");
    // The shorter list must delete _2 and _3, or they would stay behind in the section as
    // leftovers.
    WriteSettingCountedList("SQL", "FavouriteQueries", {"x"}, 1);
    EXPECT_EQ(ReadSettingCountedList("SQL", "FavouriteQueries", 1), SettingsStoreLines{"x"});
    EXPECT_FALSE(SettingValueExists("SQL", "FavouriteQueries_2"));
    // A damaged count does not invent items.
    WriteSettingString("SQL", "FavouriteQueriesCount", "1000000000");
    // Reading must stop near the items that exist instead of producing a billion entries; only "x"
    // is stored here.
    EXPECT_LE(ReadSettingCountedList("SQL", "FavouriteQueries", 1).size(), 2u);

    // This form is read without a count from the caller, and the empty middle item must not be
    // taken for the end of the list.
    WriteSettingNumberedList("Main", "ShellListColumnWidth_", {"100", "", "60"}, 0);
    EXPECT_EQ(ReadSettingNumberedList("Main", "ShellListColumnWidth_", 0), (SettingsStoreLines{"100", "", "60"}));
    // Going from three items to one: if the old second and third were left in place, the next read
    // would return them again.
    WriteSettingNumberedList("Main", "ShellListColumnWidth_", {"5"}, 0);
    EXPECT_EQ(ReadSettingNumberedList("Main", "ShellListColumnWidth_", 0), SettingsStoreLines{"5"});
}

TEST_F(SettingsStore, RecentListDeletesSlotsAboveItsLength) {
    const char* section = "History\\Last_Open";
    WriteSettingRecentList(section, {"/a", "/b", "/c", "/d", "/e"});
    WriteSettingString(section, "Other", "kept");
    // Two entries replace five, so MRU3 to MRU5 must go, while Other, which is no slot of the
    // list, stays.
    WriteSettingRecentList(section, {"/x", "/y"});
    EXPECT_EQ(SettingValueNames(section), (SettingsStoreLines{"MRU1", "MRU2", "Other"}));
    EXPECT_EQ(ReadSettingRecentList(section, 25), (SettingsStoreLines{"/x", "/y"}));
    // The second argument caps the result: with two entries stored and a limit of 1, only the
    // first is returned.
    EXPECT_EQ(ReadSettingRecentList(section, 1), SettingsStoreLines{"/x"});
}

// The index is padded with spaces to three characters. A space sorts before any digit, so plain
// text order equals number order; unpadded, "Item_10" would come before "Item_2".
TEST_F(SettingsStore, ItemSubkeysSortByTheirThreeCharacterIndex) {
    EXPECT_EQ(ItemKeyName(7), "Item_  7");
    EXPECT_EQ(ItemKeyName(42), "Item_ 42");
    EXPECT_EQ(ItemKeyName(123), "Item_123");
    // Written out of order on purpose, so that the sorted result cannot come from the order of
    // creation.
    for (int i : {10, 2, 100, 1}) WriteSettingString(AnsiString("Menu\\") + ItemKeyName(i), "Caption", "c");
    EXPECT_EQ(SortedSettingSubKeyNames("Menu"), (SettingsStoreLines{"Item_  1", "Item_  2", "Item_ 10", "Item_100"}));
}

TEST_F(SettingsStore, MultiLineValuesRoundTripWithEachJoiner) {
    // The empty line and the percent signs are the hard cases, since the history joiner itself
    // begins and ends with "%".
    const SettingsStoreLines lines{"first", "", "with % sign", "last%"};
    for (std::string_view joiner : {kLinesJoinerCrLf, kLinesJoinerTab, kHistoryLinesJoiner}) {
        WriteSettingString("History", "v", JoinSettingLines(lines, joiner));
        EXPECT_EQ(SplitSettingLines(ReadSettingString("History", "v", ""), joiner), lines);
    }
    EXPECT_EQ(JoinSettingLines({"a", "b"}, kHistoryLinesJoiner), "a%\r\n%b");
    // An empty text splits into no lines at all, not into one empty line.
    EXPECT_TRUE(SplitSettingLines("", kLinesJoinerTab).empty());
}

TEST_F(SettingsStore, WindowPositionsLiveUnderWindowsSection) {
    const WindowPosition design{10, 20, 300, 200};
    // With nothing stored, all four fields come from the design position.
    EXPECT_EQ(ReadWindowPosition("FRM_Test", design, true), design);
    // The last argument says whether the size takes part; with false only the place is written.
    WriteWindowPosition("FRM_Test", {1, 2, 3, 4}, false);
    EXPECT_EQ(ReadSettingString("Windows\\FRM_Test", "Left", ""), "1");
    EXPECT_FALSE(SettingValueExists("Windows\\FRM_Test", "Width"));
    // Fields fall back one by one: the place comes from the store, while the missing width and
    // height stay at 300 and 200.
    EXPECT_EQ(ReadWindowPosition("FRM_Test", design, true), (WindowPosition{1, 2, 300, 200}));
    WriteWindowPosition("FRM_Test", {1, 2, 3, 4}, true);
    EXPECT_EQ(ReadWindowPosition("FRM_Test", design, true), (WindowPosition{1, 2, 3, 4}));
    // A stored size of 3 by 4 is ignored when the caller does not ask for sizes, and the design
    // size is used.
    EXPECT_EQ(ReadWindowPosition("FRM_Test", design, false), (WindowPosition{1, 2, 300, 200}));
}

TEST_F(SettingsStore, RegistryNameListsCreateTheKeyAndReplaceTheList) {
    const AnsiString key = SettingsKeyPath("Add_Tools\\Other");
    SettingsStoreLines list{"stale"};
    // The key does not exist yet: reading its names creates it, and the stale entry must be
    // cleared even though there is nothing to put in its place.
    ReadRegistryValueNames(key, list);
    EXPECT_TRUE(list.empty());
    EXPECT_TRUE(platform::Registry::Current().KeyExists(key));

    WriteSettingString("Add_Tools\\Other", "Tool A", "a^b^c");
    WriteSettingString("Add_Tools\\Other\\Sub", "x", "1");
    ReadRegistryValueNames(key, list);
    // Values and subkeys are listed apart: Sub is not among the value names, and below Tool A is
    // not among the key names.
    EXPECT_EQ(list, SettingsStoreLines{"Tool A"});
    ReadRegistryKeyNames(key, list);
    EXPECT_EQ(list, SettingsStoreLines{"Sub"});
}

// ---- user data folder and first start ----

class UserDataFolderCheck : public vorlan::test::IsolatedTest {
protected:
    // Stands in for the real form and answers with the owner's chosen folder. Its counts are kept
    // in the fixture because the form is destroyed before the checks run.
    struct FakeForm : FirstTimeForm {
        UserDataFolderCheck* owner;
        explicit FakeForm(UserDataFolderCheck* o) : owner(o) {}
        ~FakeForm() override { ++owner->released; }
        void ShowModal() override {
            // Counted before the possible throw, so a failed showing still counts as shown.
            ++owner->shown;
            if (owner->failShowing) throw platform::Error("form failed");
            UserDataFolder = owner->chosen;
        }
    };

    void SetUp() override {
        // The folder and the first-start flag are globals that outlive a test, so each one starts
        // by resetting them.
        UserDataFolder.clear();
        FirstStart = false;
        SetFirstTimeFormFactory([this] { return std::make_unique<FakeForm>(this); });
        // The trailing "/" is part of the expected text, because the recorded setting is compared
        // with this string exactly.
        chosen = (env.UserDataDir()).string() + "/";
        MakeComplete(env.UserDataDir());
    }
    // The factory captures this fixture, so it must be removed before the fixture is destroyed.
    void TearDown() override { SetFirstTimeFormFactory(nullptr); }

    // The order matters: the missing-item test walks this list and expects the first absent entry
    // to be reported.
    static const std::vector<std::pair<bool, const char*>>& Required() {
        // (is a file, path) in the order of the check.
        static const std::vector<std::pair<bool, const char*>> items{
            {false, "Settings"},
            {true, "Settings/AutoCorrect/autocorr.dat"},
            {false, "Settings/Formatter/Html"},
            {false, "Settings/Formatter/Css"},
            {false, "Settings/Formatter/Tidy"},
            {false, "Settings/TagDefs"},
            {false, "Settings/LangDefs"},
            {true, "Settings/zen-coding/vorlan_zencoding.js"},
            {false, "Templates"},
            {false, "Settings/Dictionaries"},
            {false, "Settings/Palette"},
            {false, "Settings/SyntaxScripts"},
        };
        return items;
    }
    static void MakeComplete(const fs::path& root) {
        for (const auto& [isFile, path] : Required()) {
            if (isFile)
                vorlan::test::WriteFileBytes(root / path, "x");
            else
                fs::create_directories(root / path);
        }
    }

    AnsiString chosen;
    int shown = 0;
    int released = 0;
    bool failShowing = false;
};

TEST_F(UserDataFolderCheck, FreshProfileShowsTheFormOnceAndRecordsTheChoice) {
    // The folder is already complete here, so the form appears because the profile has no record
    // of a first run, not because a part is missing.
    RunFirstStartSteps();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(released, 1);
    EXPECT_TRUE(FirstStart);  // stays set for the settings load to clear
    EXPECT_EQ(ReadSettingString("Main", "FirstTimeRun600", ""), "0");
    EXPECT_EQ(ReadSettingString("Main", "MultiUserPathV6", ""), chosen);

    // The next start finds everything in place.
    FirstStart = false;
    // Clearing both globals imitates a new process; the folder must then come back from the stored
    // setting.
    UserDataFolder.clear();
    RunFirstStartSteps();
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(FirstStart);
    EXPECT_EQ(UserDataFolder, chosen);

    // A folder that lost a part brings the form back although FirstTimeRun600 is "0".
    fs::remove_all(env.UserDataDir() / "Settings/Palette");
    RunFirstStartSteps();
    EXPECT_EQ(shown, 2);
    EXPECT_TRUE(FirstStart);
}

TEST_F(UserDataFolderCheck, ReportsTheFirstMissingItemInOrder) {
    // An empty text means that the folder itself is unset or absent, while nullopt means that
    // nothing is missing.
    EXPECT_EQ(FirstMissingUserDataItem(""), AnsiString());
    EXPECT_EQ(FirstMissingUserDataItem((env.Root() / "none").string()), AnsiString());
    EXPECT_EQ(FirstMissingUserDataItem(chosen), std::nullopt);
    // Without the trailing "/" the folder is the same.
    EXPECT_EQ(FirstMissingUserDataItem(env.UserDataDir().string()), std::nullopt);

    const auto& items = Required();
    for (size_t i = 0; i < items.size(); ++i) {
        const fs::path root = env.Root() / ("case" + std::to_string(i));
        MakeComplete(root);
        // For the first item this removes the whole Settings folder, so the entries below it
        // vanish too, yet the answer must still be "Settings".
        fs::remove_all(root / items[i].second);
        // A later item missing too does not change the answer.
        if (i + 1 < items.size()) fs::remove_all(root / items.back().second);
        EXPECT_EQ(FirstMissingUserDataItem(root.string() + "/"), AnsiString(items[i].second));
    }
    // A folder where a file is required (and the reverse) does not count.
    const fs::path swapped = env.Root() / "swapped";
    MakeComplete(swapped);
    fs::remove(swapped / "Settings/AutoCorrect/autocorr.dat");
    // The path exists again, but as a folder, so a check for mere existence would wrongly accept
    // it.
    fs::create_directories(swapped / "Settings/AutoCorrect/autocorr.dat");
    EXPECT_EQ(FirstMissingUserDataItem(swapped.string()), AnsiString("Settings/AutoCorrect/autocorr.dat"));
}

TEST_F(UserDataFolderCheck, FormIsReleasedWhenShowingFails) {
    failShowing = true;
    // The error must reach the caller, and the form must be released on the way out.
    EXPECT_THROW(RunFirstStartSteps(), platform::Error);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(released, 1);
    // The start did not complete, so the next one asks again.
    EXPECT_FALSE(SettingValueExists("Main", "FirstTimeRun600"));
}

TEST_F(UserDataFolderCheck, DefaultFolderIsUnderTheDataHome) {
    EXPECT_EQ(DefaultUserDataFolderPath(), env.DataHome().string() + "/ORBEL.SOFTWARE/VorlanEditor/");
}

} // namespace
