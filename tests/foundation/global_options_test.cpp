// Tests of the global options of the sections Main and Editor.
#include <filesystem>
#include <set>

#include <gtest/gtest.h>

#include "common/isolated_env.h"
#include "foundation/global_options.h"
#include "foundation/mem_ini_file.h"
#include "foundation/scramble.h"
#include "foundation/settings_store.h"
#include "foundation/str_edit.h"

namespace {

namespace fs = std::filesystem;
using namespace foundation;

// The options under test are global variables and the store is a file, so the tests share state
// through both: each one sets variables or stored text, saves or restarts, then looks at the other
// side.
class GlobalOptions : public vorlan::test::IsolatedTest {
protected:
    // The variables outlive a test, so without this reset the values set by one test would leak
    // into the next.
    void SetUp() override { ResetGlobalOptionsToDefaults(); }

    // Loads, as a new start of the program would.
    static void Restart() {
        // The reset has to come before the load. A value the load fails to bring back then shows
        // as its default, not as what the test left in memory.
        ResetGlobalOptionsToDefaults();
        LoadGlobalOptionsFromStore();
    }
};

// Every option's value, comparable.
using OptionValue = std::variant<bool, int32_t, AnsiString, TTagHelpSource, TCSSHelpSource, TEncodingCode>;
// Copies the values in table order, so position i means the same option in two snapshots and in
// GlobalOptionTable(). Each visit reads through the pointer held in o.variable; comparing two
// entries compares their type as well as their value.
std::vector<OptionValue> Snapshot() {
    std::vector<OptionValue> values;
    for (const auto& o : GlobalOptionTable())
        values.push_back(std::visit([](auto* v) { return OptionValue(*v); }, o.variable));
    return values;
}

// A hand-written sample of values as a fresh profile saves them, across every kind.
struct Expected {
    const char* section;
    const char* name;
    const char* text;
};
// The texts are what the store holds, not what the variables hold: a bool is 1 or 0, a help source
// is the name of its enumerator, and an encoding is a stored number, where 10 means UTF-8. Letters
// outside ASCII are Windows-1250 bytes, so \x9C is the Polish s with an acute accent. The names
// are the stored ones and can differ from the variable, as <LI>_on_Enter does from LI_on_Enter.
const Expected kFreshSample[] = {
    {"Main", "RunOnlyOnce", "1"},
    {"Main", "ShowTrayIcon", "0"},
    {"Main", "Auto_hide_quick_prev", "0"},
    {"Main", "HintDisplayTime", "3"},
    {"Main", "RememberOpened", "1"},
    {"Main", "OpenFilesListMode", "1"},
    {"Main", "DefaultDocsLanguage", "HTML 5"},
    {"Main", "ThumbnailSize", "94"},
    {"Main", "PipetaHotKey", "CTRL+L"},
    {"Main", "Pipeta_UseWinKey", "1"},
    {"Main", "Icons_Toolbars", "Domy\x9Clny"},
    {"Main", "Icons_MiniToolbar", "Domy\x9Clny"},
    {"Main", "File_filter", "5"},
    {"Main", "File_view_Style", "4"},
    {"Main", "FilterIndex_OpenDoc", "1"},
    {"Main", "GFX_Files_Filter", "*.gif;*.jpg;*.jpeg;*.png"},
    {"Main", "HTML_Files_Filter",
     "*.htm;*.html;*.shtm;*.shtml;*.xhtml;*.xhtm;*.jhtml;*.css;*.less;*.scss;*.php;*.php3;*.php4;"
     "*.phtml;*.phtm3;*.php5;*.phps;*.phtml5;*.xml;*.rss;*.sql;*.query;*.pl;*.js;*.json;*.mjs;*.ts;"
     "*.tsx;*.ls;*.es6;*.es;*.jsx;*.json5;*.cs;*.coffee;*.vbs;*.asp;*.aspx;*.jsp;*.asa;*.cfm;*.cfml"},
    {"Main", "HTML_Files_Ext", "html"},
    {"Main", "EndOfLineEncoding", "2"},
    {"Main", "Insert_IMGParams_AsStyle", "0"},
    {"Main", "CSS_DEF_Compatibility", "2"},
    {"Main", "SyntaxCheck_RevertResults", "1"},
    {"Main", "Formatting_PHP_IndentSize", "4"},
    {"Main", "ServiceMap_MaxParseLevel", "2"},
    {"Main", "SqlTool_ShowColumnNumbers", "0"},
    {"Main", "FTP_PassiveMode", "1"},
    {"Main", "QueueForProjects", "0"},
    {"Main", "Ask_internet_connected", "1"},
    {"Main", "DAV_DefaultTimeout", "-1"},
    {"Main", "FTP_ConnectionKeepAlive_Frequency", "120"},
    {"Main", "FTP_Proxy_Server_Port", "1080"},
    {"Main", "FTP_Proxy_Server_Password", ""},
    {"Main", "ShowTodoListOnDocOpen", "1"},
    {"Main", "MacroCode_SrcPrv_SpecChar", "0"},
    {"Main", "MacroCode_SecondHotKey_TimeOut", "3"},
    {"Editor", "UseTryToGuessEncoding", "1"},
    {"Editor", "Dont_Convert_When_Open", "0"},
    {"Editor", "DefaultEncodingOpen", "10"},
    {"Editor", "DefaultEncodingSave", "10"},
    {"Editor", "Editor_DoNotUseADDFiles", "1"},
    {"Editor", "KeepNavigatorTreeStateInAdd", "0"},
    {"Editor", "Autosave_interval", "10"},
    {"Editor", "NotifyOnChangeOutsideInterval", "5"},
    {"Editor", "Dyn_preview_Delay", "1000"},
    {"Editor", "<LI>_on_Enter", "1"},
    {"Editor", "<BR>_on_Enter", "0"},
    {"Editor", "LiveSpell_Color", "255"},
    {"Editor", "ThesaurusFilename", "english.adt"},
    {"Editor", "SyntaxCheck_BrowserCompatibilityCheck", "ie50|nn70|op70"},
    {"Editor", "CodeInsight_Hint", "2"},
    {"Editor", "CodeInsight_Hints_Delay_msec", "1000"},
    {"Editor", "Code_Insight_PHP_FunctionGroups",
     "array,classobj,datetime,errorfunc,filesystem,http,calendar,mail,math,misc,mysql,network,"
     "strings,url,var"},
    {"Editor", "Code_Insight_PHP_FunctionArgumentsTypeCompatibility", "1"},
    {"Editor", "Code_Insight_ShowEventsOnAttrList_General", "1"},
    {"Editor", "CodeTips_JS_AlphaSortPropertiesAndMethods", "0"},
    {"Editor", "TagHelpSource", "thsMDN"},
    {"Editor", "CSSHelpSource", "chsMDN"},
    {"Editor", "ShortenTitleDocVal", "20"},
    {"Editor", "MultiClipCount", "20"},
    {"Editor", "Wysiwyg", "0"},
    {"Editor", "UnicodeEditorek_WordWrap", "1"},
    {"Editor", "UnicodeEditorekFontName", "Tahoma"},
    {"Editor", "UnicodeEditorekFontSize", "8"},
    {"Editor", "UnicodeEditorekFontCharset", "238"},
};

TEST_F(GlobalOptions, FreshProfileReadsEveryDefault) {
    // Garbage in every variable first, so that a value the load skips shows.
    for (const auto& o : GlobalOptionTable())
        std::visit([](auto* v) {
            using T = std::remove_pointer_t<decltype(v)>;
            // A bool has only two values, so a fixed one could equal the default; flipping the
            // default set in SetUp cannot.
            if constexpr (std::is_same_v<T, AnsiString>) *v = "garbage";
            else if constexpr (std::is_same_v<T, bool>) *v = !*v;
            else *v = static_cast<T>(77);
        }, o.variable);
    // Restart() would not do here, since its reset would wipe the garbage and hide an option that
    // the load leaves alone.
    LoadGlobalOptionsFromStore();
    for (const auto& o : GlobalOptionTable()) {
        // Both sides are variants holding a pointer, so this compares the address of the variable
        // and not its text.
        if (o.variable == OptionVariable(&AuthorName)) continue;  // becomes the user's name
        std::visit([&](auto* v) {
            using T = std::remove_pointer_t<decltype(v)>;
            if constexpr (std::is_same_v<T, AnsiString>) {
                // The table spells this default in UTF-8, while the variable holds it in
                // Windows-1250, so the expected text is given in that code page. The string_view
                // makes the comparison go by content; two const char pointers would compare
                // addresses.
                const AnsiString def = std::string_view(std::get<const char*>(o.def)) == "Domyślny"
                                           ? AnsiString("Domy\x9Clny")
                                           : AnsiString(std::get<const char*>(o.def));
                EXPECT_EQ(*v, def) << o.name;
            } else {
                // std::get throws when the default is of another type than the variable, so a
                // mismatched table row fails the test too.
                EXPECT_EQ(*v, std::get<T>(o.def)) << o.name;
            }
        }, o.variable);
    }
    // The loop above takes its expected values from the table itself, so a wrong default there
    // would pass. These few are written out by hand to catch that.
    EXPECT_EQ(HintDisplayTime, 3);
    EXPECT_EQ(DefaultEncodingOpen, kEncUtf8);
    EXPECT_EQ(DefaultEncodingSave, kEncUtf8);
    EXPECT_EQ(TagHelpSource, thsMDN);
    EXPECT_TRUE(LI_on_Enter);
    EXPECT_FALSE(BR_on_Enter);

    SaveGlobalOptionsToStore();
    for (const auto& e : kFreshSample) {
        // No sample text is "?", so a missing value cannot pass for an expected one, not even for
        // the password, whose expected text is empty.
        ASSERT_TRUE(SettingValueExists(e.section, e.name)) << e.section << "/" << e.name;
        EXPECT_EQ(ReadSettingString(e.section, e.name, "?"), e.text) << e.section << "/" << e.name;
    }
}

TEST_F(GlobalOptions, EachValueHasOneNameInItsSection) {
    std::set<std::pair<std::string, AnsiString>> seen;
    for (const auto& o : GlobalOptionTable()) {
        EXPECT_TRUE(std::string_view(o.section) == "Main" || std::string_view(o.section) == "Editor");
        // emplace reports false when the pair is already in the set. The name is folded first, so
        // two spellings of one name count as a duplicate, while the same name may stand in both
        // sections.
        EXPECT_TRUE(seen.emplace(o.section, FoldIniName(o.name)).second) << o.name;
    }
}

TEST_F(GlobalOptions, ChangedValuesSurviveARestart) {
    // Change every option to a value other than its default.
    for (const auto& o : GlobalOptionTable()) {
        // Each new value must differ from the default, or a lost value would go unnoticed. For
        // integers v * 3 + 17 equals v only at -8.5, so no whole number maps to itself: 3 becomes
        // 26 and -1 becomes 14. The texts end in the option's name, so two options that swap
        // values also show. Encodings match no branch and are set by name below.
        std::visit([&](auto* v) {
            using T = std::remove_pointer_t<decltype(v)>;
            if constexpr (std::is_same_v<T, AnsiString>) *v = AnsiString("zmienione \xB9\xE6 ") + o.name;
            else if constexpr (std::is_same_v<T, bool>) *v = !*v;
            else if constexpr (std::is_same_v<T, int32_t>) *v = *v * 3 + 17;
            else if constexpr (std::is_same_v<T, TTagHelpSource>) *v = thsW3S;
            else if constexpr (std::is_same_v<T, TCSSHelpSource>) *v = chsW3C;
        }, o.variable);
    }
    // Not every encoding survives a save, so these two are picked to do so. UTF-16 little endian
    // would not work on the open side, where it is stored as 0 and reads back as UTF-8.
    DefaultEncodingOpen = kEncIso8859_1 + 1;  // ISO-8859-2
    DefaultEncodingSave = kEncUtf16LE;
    // Separate copies let the checks at the end work without the table and Snapshot().
    const bool imgAsStyle = Insert_IMGParams_AsStyle;
    const int32_t spellColour = LiveSpell_Color;
    const AnsiString password = FTP_Proxy_Server_Password;
    const auto before = Snapshot();
    SaveGlobalOptionsToStore();
    Restart();
    const auto after = Snapshot();
    // The loop indexes both vectors with one counter, so it must not run when their sizes differ.
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_TRUE(after[i] == before[i]) << GlobalOptionTable()[i].name;
    EXPECT_EQ(Insert_IMGParams_AsStyle, imgAsStyle);
    EXPECT_EQ(LiveSpell_Color, spellColour);
    EXPECT_EQ(FTP_Proxy_Server_Password, password);
    EXPECT_EQ(DefaultEncodingOpen, kEncIso8859_1 + 1);
    EXPECT_EQ(TagHelpSource, thsW3S);
}

TEST_F(GlobalOptions, BooleanTextRules) {
    // Text that is not a number leaves the default in place, so the same "yes" ends as true here
    // and as false for ShowTrayIcon. A number counts as true when it is not zero, which covers
    // both 2 and -1.
    WriteSettingString("Main", "Show_about", "yes");    // default on
    WriteSettingString("Main", "ShowTrayIcon", "yes");  // default off
    WriteSettingString("Main", "PreviewTemp", "2");
    WriteSettingString("Editor", "Wysiwyg", "-1");
    Restart();
    EXPECT_TRUE(Show_about);
    EXPECT_FALSE(ShowTrayIcon);
    EXPECT_TRUE(PreviewTemp);
    EXPECT_TRUE(Wysiwyg);
}

TEST_F(GlobalOptions, ValuesWrittenUnderOtherSpellingsAreOneValue) {
    // A save writes these two as Dyn_preview_Delay and File_view_Style; the spellings here differ
    // in letter case only.
    WriteSettingString("Editor", "Dyn_preview_delay", "250");
    WriteSettingString("Main", "File_View_Style", "2");
    Restart();
    EXPECT_EQ(Dyn_preview_delay, 250);
    EXPECT_EQ(File_View_Style, 2);

    Dyn_preview_delay = 300;
    SaveGlobalOptionsToStore();
    int spellings = 0;
    // A save that added its own spelling beside the one written above would leave two entries and
    // give 2 here.
    for (const auto& name : SettingValueNames("Editor"))
        if (FoldIniName(name) == FoldIniName("Dyn_preview_delay")) ++spellings;
    EXPECT_EQ(spellings, 1);
    EXPECT_EQ(ReadSettingInteger("Editor", "Dyn_preview_delay", 0), 300);
}

TEST_F(GlobalOptions, ReadingRulesOfSingleValues) {
    // Each value takes another path on load: this language is replaced by HTML 5, an empty author
    // becomes the logged-in user, an empty icon set and an unknown enumerator name fall back to
    // the default, and a folder path or a known enumerator name is kept.
    WriteSettingString("Main", "DefaultDocsLanguage", "HTML 4.01");
    WriteSettingString("Main", "AuthorName", "");
    WriteSettingString("Main", "Icons_Toolbars", "");
    WriteSettingString("Main", "Icons_MiniToolbar", "/home/me/icons");
    WriteSettingString("Editor", "TagHelpSource", "thsW3S");
    WriteSettingString("Editor", "CSSHelpSource", "chsUnknown");
    Restart();
    EXPECT_EQ(DefaultDocsLanguage, "HTML 5");
    // With an empty user name the next check would pass even if the author had stayed empty.
    ASSERT_FALSE(GetLoggedUserName().empty());
    EXPECT_EQ(AuthorName, GetLoggedUserName());
    EXPECT_EQ(Icons_Toolbars, "Domy\x9Clny");
    EXPECT_EQ(Icons_MiniToolbar, "/home/me/icons");
    EXPECT_EQ(TagHelpSource, thsW3S);
    EXPECT_EQ(CSSHelpSource, chsMDN);

    // Saving writes the values as loaded, so the old language and the empty author are replaced in
    // the store as well.
    SaveGlobalOptionsToStore();
    EXPECT_EQ(ReadSettingString("Main", "DefaultDocsLanguage", ""), "HTML 5");
    EXPECT_EQ(ReadSettingString("Main", "AuthorName", ""), GetLoggedUserName());
}

TEST_F(GlobalOptions, DefaultEncodingNumbersMapBothWays) {
    // Stored 1 to 9 stand for ISO-8859-1 to ISO-8859-9 and lie 3 below the code, so 2 gives 5. The
    // two sides part at 0, which is UTF-8 on open but ANSI on save, and at 11, which is UTF-16
    // little endian on save only. Numbers outside the known ones give UTF-8.
    struct Read {
        int32_t stored;
        TEncodingCode open;
        TEncodingCode save;
    } reads[] = {
        {1, kEncIso8859_1, kEncIso8859_1}, {2, 5, 5}, {9, kEncIso8859_9, kEncIso8859_9},
        {10, kEncUtf8, kEncUtf8},          {11, kEncUtf8, kEncUtf16LE},
        {0, kEncUtf8, kEncAnsi},           {12, kEncUtf8, kEncUtf8},
        {kStoredOpenNoConversion, kEncAnsi, kEncUtf8},
        {-1, kEncUtf8, kEncUtf8},          {1000, kEncUtf8, kEncUtf8},
    };
    for (const auto& r : reads) {
        EXPECT_EQ(DefaultEncodingOpenFromStored(r.stored), r.open) << r.stored;
        EXPECT_EQ(DefaultEncodingSaveFromStored(r.stored), r.save) << r.stored;
    }
    // The way back loses some codes. Both UTF-16 orders become 11 on save and 0 on open, and a
    // code without a number of its own, such as 14 or 200, becomes 0. Code 7 gives 4, the same
    // offset of 3 as in reading.
    struct Write {
        TEncodingCode code;
        int32_t open;
        int32_t save;
    } writes[] = {
        {kEncUndetermined, 0, 0}, {kEncUtf16BE, 0, 11}, {kEncUtf16LE, 0, 11}, {kEncUtf8, 10, 10},
        {kEncIso8859_1, 1, 1},    {7, 4, 4},            {kEncIso8859_9, 9, 9}, {kEncAnsi, kStoredOpenNoConversion, 0},
        {14, 0, 0},               {200, 0, 0},
    };
    for (const auto& w : writes) {
        EXPECT_EQ(DefaultEncodingOpenToStored(w.code), w.open) << int(w.code);
        EXPECT_EQ(DefaultEncodingSaveToStored(w.code), w.save) << int(w.code);
    }

    // Through the store: big endian comes back little endian, no conversion stays so on
    // both sides (on open as a number of its own, not as UTF-8).
    DefaultEncodingSave = kEncUtf16BE;
    DefaultEncodingOpen = kEncAnsi;
    SaveGlobalOptionsToStore();
    EXPECT_EQ(ReadSettingString("Editor", "DefaultEncodingSave", ""), "11");
    EXPECT_EQ(ReadSettingString("Editor", "DefaultEncodingOpen", ""), "13");
    Restart();
    EXPECT_EQ(DefaultEncodingSave, kEncUtf16LE);
    EXPECT_EQ(DefaultEncodingOpen, kEncAnsi);
    // On the save side no conversion is stored as 0, a number that the open side would read as
    // UTF-8.
    DefaultEncodingSave = kEncAnsi;
    SaveGlobalOptionsToStore();
    Restart();
    EXPECT_EQ(DefaultEncodingSave, kEncAnsi);
}

TEST_F(GlobalOptions, StoredPasswordsNeverAppearInTheSettingsFile) {
    // Long, unusual texts, so that a hit in the raw bytes cannot be chance.
    const AnsiString ftpPassword = "FtpProxySecret-7781";
    const AnsiString proxyPassword = "HttpProxySecret-4410";
    FTP_Proxy_Server_Password = ftpPassword;
    SaveGlobalOptionsToStore();
    WriteSettingProtected("Proxy", "Pass", proxyPassword);

    const AnsiString stored = ReadSettingString("Main", "FTP_Proxy_Server_Password", "");
    // rfind with position 0 tests only the start of the text, so this means "begins with the
    // prefix".
    EXPECT_EQ(stored.rfind(kScrambledPrefix, 0), 0u);
    // Every file of the settings tree, the SQLite journal included.
    size_t files = 0;
    for (const auto& entry : fs::directory_iterator(env.RegistryFile().parent_path())) {
        // SQLite keeps its journal beside the database under the same name with a suffix, so
        // matching the start of the name takes in both.
        if (entry.path().filename().string().rfind("registry.db", 0) != 0) continue;
        ++files;
        const std::string bytes = vorlan::test::ReadFileBytes(entry.path());
        EXPECT_EQ(bytes.find(ftpPassword), std::string::npos) << entry.path();
        EXPECT_EQ(bytes.find(proxyPassword), std::string::npos) << entry.path();
    }
    // Without this the test would pass if the loop had found no file to search.
    EXPECT_GE(files, 1u);

    Restart();
    EXPECT_EQ(FTP_Proxy_Server_Password, ftpPassword);
    EXPECT_EQ(ReadSettingProtected("Proxy", "Pass", ""), proxyPassword);

    // A password stored plain by an older version still reads.
    WriteSettingString("Main", "FTP_Proxy_Server_Password", "old-plain");
    // The text lacks the scrambled prefix and comes back unchanged.
    Restart();
    EXPECT_EQ(FTP_Proxy_Server_Password, "old-plain");
}

TEST_F(GlobalOptions, PasswordThatCannotBeReadIsNotOverwrittenBySaving) {
    FTP_Proxy_Server_Password = "FtpProxySecret-7781";
    SaveGlobalOptionsToStore();
    const AnsiString stored = ReadSettingString("Main", "FTP_Proxy_Server_Password", "");
    // The key is read before its file is removed, so that the same bytes can be put back later.
    const std::string key = vorlan::test::ReadFileBytes(SecretKeyFilePath());
    fs::remove(SecretKeyFilePath());

    // Without its key the password reads empty; saving the options keeps what is stored.
    Restart();
    EXPECT_EQ(FTP_Proxy_Server_Password, "");
    // The variable is empty only because the read failed. Writing that empty text would destroy a
    // password that is still readable once the key returns.
    SaveGlobalOptionsToStore();
    EXPECT_EQ(ReadSettingString("Main", "FTP_Proxy_Server_Password", ""), stored);

    // The key found again, the password reads again.
    vorlan::test::WriteFileBytes(SecretKeyFilePath(), key);
    // fs::permissions replaces the whole set by default, so this leaves the key readable and
    // writable by its owner alone.
    fs::permissions(SecretKeyFilePath(), fs::perms::owner_read | fs::perms::owner_write);
    Restart();
    EXPECT_EQ(FTP_Proxy_Server_Password, "FtpProxySecret-7781");

    // A password entered anew replaces it.
    fs::remove(SecretKeyFilePath());
    // This load again yields an empty password, so the text set next is a new entry and must reach
    // the store. The restart after it shows that the new password reads back although the old key
    // is gone.
    Restart();
    FTP_Proxy_Server_Password = "entered again";
    SaveGlobalOptionsToStore();
    Restart();
    EXPECT_EQ(FTP_Proxy_Server_Password, "entered again");
}

} // namespace
