// The scheme registry: seeds, scheme by extension, dark variants, colours, groups, menu.
#include "language/parsers.h"

#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "common/isolated_env.h"
#include "foundation/settings_store.h"
#include "foundation/user_data_folder.h"

using namespace language;
using foundation::AnsiString;
namespace fs = std::filesystem;

namespace {

// Climbs three folders from VORLAN_TEST_DATA, so /r/a/b/c gives /r, or two from the current folder
// when the variable is not set. A trailing slash in the variable would use up one of the three
// steps.
fs::path ShippedScheme(const std::string& name)
{
    // The shipped schemes of the repository (tests run in their source folder).
    const char* data = std::getenv("VORLAN_TEST_DATA");
    const fs::path root = data ? fs::path(data).parent_path().parent_path().parent_path()
                               : fs::current_path().parent_path().parent_path();
    return root / "data/Settings/SyntaxScripts" / (name + ".sch");
}

// Each test gets a private scheme folder with five shipped light schemes and may change or delete
// files in it. Names such as JavaScript or Modula-2, which some tests expect, come from the
// registry's tables, as no file for them is copied here.
class ParsersTest : public vorlan::test::IsolatedTest {
protected:
    void SetUp() override
    {
        folder = env.UserDataDir() / "Settings/SyntaxScripts";
        fs::create_directories(folder);
        for (const char* name : {"CSS", "XML", "MySQL", "SQL", "HTML+PHP extended"})
            fs::copy_file(ShippedScheme(name), folder / (std::string(name) + ".sch"));
        // The old folder must be kept before the global is overwritten, because TearDown puts it
        // back for the tests that follow.
        savedFolder = foundation::UserDataFolder;
        foundation::UserDataFolder = env.UserDataDir().string() + "/";
    }
    void TearDown() override { foundation::UserDataFolder = savedFolder; }

    fs::path folder;
    AnsiString savedFolder;
};

// The extension is compared without regard to letter case but with its dot: ".Css" finds CSS,
// while "css" matches no mask and falls back to the default scheme. An empty or unknown extension
// falls back in the same way.
TEST_F(ParsersTest, SchemeByExtensionFromAFreshRegistry)
{
    TParsers parsers;
    const std::pair<const char*, const char*> cases[] = {
        {".php", "HTML+PHP extended"}, {".html", "HTML+PHP extended"}, {".HTML", "HTML+PHP extended"},
        {".sql", "MySQL"},             {".SQL", "MySQL"},               {".query", "MySQL"},
        {".css", "CSS"},               {".Css", "CSS"},                 {".htaccess", "Modula-2"},
        {".xyz", "HTML+PHP extended"}, {"", "HTML+PHP extended"},       {".js", "JavaScript"},
        {"css", "HTML+PHP extended"},  {".h", "C"},                     {".xslt", "XML"},
    };
    for (const auto& [ext, scheme] : cases)
        EXPECT_EQ(parsers.GetSchemeNameForFile(ext), scheme) << ext;
}

TEST_F(ParsersTest, MasksAreComparedWhole)
{
    TParsers parsers;
    // Asterisks do not work as wildcards here, so ".htmx" is not caught by "*.htm*". The mask
    // "svgz" has no dot and therefore fits "svgz" but not ".svgz".
    parsers.SetSchemeMasks("XML", "*.htm*;svgz");
    EXPECT_EQ(parsers.GetSchemeNameForFile(".htmx"), "HTML+PHP extended");
    EXPECT_EQ(parsers.GetSchemeNameForFile(".svgz"), "HTML+PHP extended");
    EXPECT_EQ(parsers.GetSchemeNameForFile("svgz"), "XML");
}

TEST_F(ParsersTest, DefaultSchemeAndSkin)
{
    TParsers parsers;
    // The setting is written after the registry was built and still takes effect, so the skin is
    // looked up at each call.
    foundation::WriteSettingBool("Editor", "isDarkMode", true);
    EXPECT_EQ(parsers.GetSchemeNameForFile(".css"), "CSS - dark");
    // The adjustment can be repeated: a dark name gets no second suffix in dark mode, and in light
    // mode the suffix is cut off whatever its letter case.
    EXPECT_EQ(AdjustSchemeNameForSkin("CSS - dark"), "CSS - dark");
    foundation::WriteSettingBool("Editor", "isDarkMode", false);
    EXPECT_EQ(AdjustSchemeNameForSkin("CSS - DARK"), "CSS");
    EXPECT_EQ(parsers.GetSchemeNameForFile(".css"), "CSS");

    // While this is on, the masks are passed over and even .css gets the default scheme. It has to
    // be off again before the steps below.
    foundation::WriteSettingBool("SyntaxScripts", "UseDefaultSchemeAlways", true);
    EXPECT_EQ(parsers.GetSchemeNameForFile(".css"), "HTML+PHP extended");
    foundation::WriteSettingBool("SyntaxScripts", "UseDefaultSchemeAlways", false);

    // With no default name stored, the scheme files themselves supply one. Once the folder is gone
    // there is nothing to choose from, and both queries return an empty name instead of failing.
    parsers.SetDefaultSchemeName("");
    EXPECT_EQ(parsers.GetDefaultSchemeName(), "CSS");  // alphabetically first file
    fs::remove_all(folder);
    EXPECT_EQ(parsers.GetDefaultSchemeName(), "");
    EXPECT_EQ(parsers.GetSchemeNameForFile(".nothing"), "");
}

TEST_F(ParsersTest, EnginesAreSharedAndDarkVariantsMadeFromLightFiles)
{
    TParsers parsers;
    editor::TSyntaxParser* css = parsers.GetParser("CSS");
    ASSERT_NE(css, nullptr);
    // The same pointer for another letter case shows that one engine is kept per scheme, so a
    // change made through one holder is seen by the others.
    EXPECT_EQ(parsers.GetParser("css"), css);
    EXPECT_TRUE(parsers.IsParserLoaded("CSS"));
    EXPECT_EQ(parsers.GetParser("No such scheme"), nullptr);

    foundation::WriteSettingBool("Editor", "isDarkMode", true);
    // SetUp copied just the light XML.sch. Asking for XML in dark mode must therefore create the
    // dark scheme, save it as a file of its own and register the engine under the dark name, with
    // the light scheme still listed.
    editor::TSyntaxParser* dark = parsers.GetParser("XML");
    ASSERT_NE(dark, nullptr);
    EXPECT_NE(dark, parsers.GetParser("CSS"));
    EXPECT_TRUE(fs::exists(folder / "XML - dark.sch"));
    EXPECT_TRUE(parsers.IsParserLoaded("XML - dark"));
    const std::vector<AnsiString> names = parsers.GetSchemeNames();
    EXPECT_NE(std::find(names.begin(), names.end(), "XML - dark"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "XML"), names.end());
}

TEST_F(ParsersTest, BrokenSchemeFilesGiveNoEngineAndReloadReportsTheFailure)
{
    TParsers parsers;
    ASSERT_NE(parsers.GetParser("CSS"), nullptr);
    // CSS is spoilt after its engine was loaded and Broken before any load, so the two ways of
    // failing can be told apart: a reload that keeps its engine and a first load that yields none.
    vorlan::test::WriteFileBytes(folder / "CSS.sch", "this is no scheme");
    vorlan::test::WriteFileBytes(folder / "Broken.sch", "this is no scheme");
    AnsiString caption;
    SetSchemeErrorHook([&](const AnsiString& c, const AnsiString&) { caption = c; });
    EXPECT_FALSE(parsers.ReloadParser("CSS"));
    // The hook holds a reference to the local caption, so it must be cleared before the test ends.
    SetSchemeErrorHook({});
    EXPECT_FALSE(caption.empty());
    EXPECT_TRUE(parsers.IsParserLoaded("CSS"));  // the engine stays, as the failed load left it
    EXPECT_EQ(parsers.GetParser("Broken"), nullptr);
    EXPECT_FALSE(parsers.IsParserLoaded("Broken"));
    EXPECT_FALSE(parsers.ReloadParser("Not loaded"));
}

TEST_F(ParsersTest, ColourTableTextReadsLineByLine)
{
    editor::TFontList table;
    editor::TAttrItem& a = table.Add();
    a.FontID = 12;
    editor::TAttrItem& b = table.Add();
    b.FontID = 3;
    const int before = table[1].Font.Color;
    // The fields are FontID, text colour, style letters, background and the flag for the default
    // background. Rows find their item by FontID and not by place. The second row has four fields
    // and the third no numeric id, so neither changes anything.
    TParsers::ApplyFontTableText("12:255:BU:16777215:1\r\n3:99:I:5\r\nx:1:B:2:1\r\n3:77:S:oops:1", table);
    EXPECT_EQ(table[0].Font.Color, 255);
    EXPECT_EQ(table[0].Font.Style, editor::fsBold | editor::fsUnderline);
    EXPECT_EQ(table[0].BackColor, 16777215);
    EXPECT_TRUE(table[0].UseDefBack);
    // Four fields: ignored; a bad background: colour and style set, the rest left.
    EXPECT_NE(before, 99);
    EXPECT_EQ(table[1].Font.Color, 77);
    EXPECT_EQ(table[1].Font.Style, editor::fsStrikeOut);
    const AnsiString text = TParsers::FontTableToText(table);
    editor::TFontList copy = table;
    // Spoils one colour in the copy, so that the check below passes just when the written text
    // really brings 255 back.
    copy[0].Font.Color = 1;
    TParsers::ApplyFontTableText(text, copy);
    EXPECT_EQ(copy[0].Font.Color, 255);
    // The first row is 20 characters long, and its line break makes 22.
    EXPECT_EQ(text.substr(0, 22), "12:255:BU:16777215:1\r\n");
}

TEST_F(ParsersTest, StoredColoursApplyAndOldLineBreaksAreRewritten)
{
    // This first registry serves to learn a FontID that really occurs in the CSS scheme. The
    // stored colours are read when an engine is loaded, so a second registry is built after the
    // setting has been written.
    TParsers seed;
    editor::TSyntaxParser* fresh = seed.GetParser("CSS");
    ASSERT_NE(fresh, nullptr);
    const int id = fresh->SyntaxScheme().FontTable[0].FontID;
    foundation::WriteSettingString(kSchemeColorsSection, "CSS", std::to_string(id) + ":4242:I:0:0\r\n");
    TParsers parsers;
    editor::TSyntaxParser* css = parsers.GetParser("CSS");
    ASSERT_NE(css, nullptr);
    EXPECT_EQ(css->SyntaxScheme().FontTable.FindByFontID(id)->Font.Color, 4242);
    // The setting was written with a raw line break. After the load it must hold %1310% in its
    // place, so that the whole table fits on one line of the settings.
    const AnsiString stored = parsers.ReadSchemeColors("CSS");
    EXPECT_EQ(stored.find("\r\n"), AnsiString::npos);
    EXPECT_NE(stored.find("%1310%"), AnsiString::npos);

    parsers.ResetSchemeColors("CSS");
    // The engine fetched before the reset is checked, so the reset has to reach engines already
    // handed out and not just the stored setting.
    EXPECT_NE(css->SyntaxScheme().FontTable.FindByFontID(id)->Font.Color, 4242);
}

TEST_F(ParsersTest, GroupsShortcutsAndTheMenu)
{
    TParsers parsers;
    TParsers::InitDefaultSchemeTypes();
    EXPECT_EQ(parsers.GetSchemeShortCut("MySQL"), "S");
    EXPECT_EQ(parsers.GetSchemeShortCut("SQL"), "");
    const std::vector<AnsiString> groups = parsers.GetSchemeGroups();
    EXPECT_EQ(groups.size(), 7u);
    // The members come in the order of the group and not of the alphabet, and PostgreSQL and
    // FoxPro are listed although this folder has no file for them.
    EXPECT_EQ(parsers.GetSchemesOfGroup("SQL i bazy danych"),
              (std::vector<AnsiString>{"PostgreSQL", "SQL", "MySQL", "FoxPro"}));
    EXPECT_FALSE(parsers.AddSchemeGroup("SQL i bazy danych"));
    EXPECT_TRUE(parsers.AddSchemeGroup("Empty"));
    EXPECT_FALSE(parsers.GroupHasSchemes("Empty"));

    // An ampersand in a menu caption marks the shortcut letter, so the caption must double it
    // while SchemeName keeps the plain name.
    fs::copy_file(ShippedScheme("CSS"), folder / "A&B.sch");
    // The current scheme is given by its dark name, and the light entry MySQL must still be the
    // checked one. An empty name checks the first entry instead.
    std::vector<TSchemeMenuItem> menu = parsers.BuildSchemeMenu("MySQL - dark");
    ASSERT_GE(menu.size(), 3u);
    EXPECT_EQ(menu[0].Name, "PMNU_SyntaxScripts_IDNONE");
    EXPECT_FALSE(menu[0].Checked);
    EXPECT_TRUE(menu[1].Separator && menu[2].Separator);
    // Searches one level and does not go into Items, which lets the checks below tell a grouped
    // scheme from one at the top. The result points into the given list, so building the menu anew
    // makes it invalid.
    auto find = [](const std::vector<TSchemeMenuItem>& items, const AnsiString& scheme) {
        for (const TSchemeMenuItem& item : items)
            if (item.SchemeName == scheme)
                return &item;
        // Both returns of the lambda need the same type, so the null pointer is cast to the item
        // type.
        return static_cast<const TSchemeMenuItem*>(nullptr);
    };
    const TSchemeMenuItem* mysql = find(menu, "MySQL");
    ASSERT_NE(mysql, nullptr);
    EXPECT_TRUE(mysql->Checked);
    EXPECT_EQ(mysql->ShortCutKey, 'S');
    EXPECT_EQ(find(menu, "A&B")->Caption, "A&&B");

    foundation::WriteSettingBool("SyntaxScripts", "ShowSchemesAsTypeView", true);
    menu = parsers.BuildSchemeMenu("");
    EXPECT_TRUE(menu[0].Checked);
    const TSchemeMenuItem* sqlGroup = nullptr;
    for (const TSchemeMenuItem& item : menu) {
        EXPECT_NE(item.Caption, "Empty");
        if (item.Caption == "SQL i bazy danych")
            sqlGroup = &item;
    }
    ASSERT_NE(sqlGroup, nullptr);
    EXPECT_NE(find(sqlGroup->Items, "MySQL"), nullptr);
    EXPECT_EQ(find(menu, "MySQL"), nullptr);  // grouped schemes are not at the top level
    ASSERT_NE(find(menu, "A&B"), nullptr);    // no group: at the top level
}

} // namespace
