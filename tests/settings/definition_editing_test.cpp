// Logic of the definition editors: browser-support texts, CSS value lists and units, the
// names typed into the editors, the script editor's member names and global objects, and
// PHP functions read from their own category.
#include <gtest/gtest.h>

#include "common/isolated_env.h"
#include "foundation/global_options.h"
#include "foundation/user_data_folder.h"
#include "language/php_data.h"
#include "language/script_object_data.h"
#include "language/tag_data_factory.h"
#include "settings/definition_editing.h"
#include "settings/definition_names.h"

namespace {

using foundation::AnsiString;

TEST(BrowserSupport, ReadAndWrittenBack) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"ie40|ie50!|nn60!{abc}", "ie40|ie50!|nn60!{abc}"},
        {"IE55", "ie55"},
        {"*", ""},
        {"", ""},
        {"ie50{abc}", "ie50"},
        {"xx99!{abc}", ""},
        {"op40|ie40", "ie40|op40"},
        {" ie60!{ note } ", "ie60!{note}"},
        {"ie60 !", ""},  // the mark belongs right after the code
        {"nn40!{a|b}", ""},  // a "|" in a comment splits the entry
    };
    // The text is rebuilt from the parsed choices, not copied: codes come out in lower case and in
    // a fixed order, so "op40|ie40" becomes "ie40|op40". A comment is written only after the "!"
    // mark, which is why "ie50{abc}" loses its own, and an unknown code such as "xx99" is dropped.
    for (const auto& c : cases) EXPECT_EQ(settings::BuildSupportText(settings::ParseSupportText(c.in)), c.out) << c.in;
    settings::TBrowserSupport s = settings::ParseSupportText("ie50!{abc}");
    // The upper-case key reaches the entry that was read from lower-case text.
    s.Choices["IE50"] = settings::TSupportChoice::Full;  // partial to full: the comment is not written
    EXPECT_EQ(settings::BuildSupportText(s), "ie50");
}

TEST(CssValues, KindsKeywordsAndUnits) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"<URI-ALL>|auto", "<uri>|auto"},
        {"<uri-image>|<STRING>|none", "<uri-image>|<string>|none"},
        {"a|<color>|<number>|b", "<color>|<number>|a|b"},
        // Kinds the boxes do not show are kept.
        {"<length>|<percentage>|auto", "<length>|<percentage>|auto"},
        {"", ""},
    };
    // Joining puts the bracketed kinds before the plain keywords, each group keeping its order
    // here: "a|<color>|<number>|b" becomes "<color>|<number>|a|b". Kinds are written in lower
    // case, and "<URI-ALL>" shortens to "<uri>".
    for (const auto& c : cases) EXPECT_EQ(settings::JoinCssValues(settings::SplitCssValues(c.in)), c.out) << c.in;
    // Units, unlike value kinds, are dropped when unknown, and they come out in a fixed order
    // whatever the order of the input.
    EXPECT_EQ(settings::JoinCssUnits(settings::SplitCssUnits("PERCENTAGE|length|bogus")), "length|percentage");
    EXPECT_EQ(settings::CssGroupIndex("color_and_background"), 5);
    EXPECT_EQ(settings::CssGroupIndex(""), -1);
}

TEST(DefinitionNames, Rules) {
    const struct {
        const char* name;
        bool item, category, css;
    } cases[] = {
        {"td", true, true, true},          {"my tag", false, true, false}, {"a:b", false, false, false},
        {"_x", true, true, true},          {"-moz-x", true, true, false},  {"1a", true, true, false},
        {"", false, false, false},         {"a.b", true, true, false},     {" lead", false, true, false},
    };
    // The three rules differ in strictness. A category may hold an inner space but not a leading
    // one, an item name may hold no space, and a CSS property name also refuses a dot, a leading
    // digit and a leading hyphen. A colon or an empty name fails all three.
    for (const auto& c : cases) {
        EXPECT_EQ(settings::IsValidItemName(c.name), c.item) << c.name;
        EXPECT_EQ(settings::IsValidCategoryName(c.name), c.category) << c.name;
        EXPECT_EQ(settings::IsValidCssPropertyName(c.name), c.css) << c.name;
    }
    // The array brackets are cut off for the lookup, unless nothing would be left of the name.
    EXPECT_EQ(settings::MemberLookupName("items[]"), "items");
    EXPECT_EQ(settings::MemberLookupName("[]"), "[]");
    // The space after a comma is trimmed, and the trailing comma adds no empty line.
    EXPECT_EQ(settings::VersionCommasToLines("1.0, 1.5,"), "1.0\r\n1.5");
    EXPECT_EQ(settings::VersionLinesToCommas("1.0\r\n1.5"), "1.0,1.5");
}

// The options, the data folder and the factory's cache are shared by the whole process. They are
// reset on both sides of a test, so that definitions read from one test's folder cannot answer for
// another's.
class LangDefEditing : public vorlan::test::IsolatedTest {
protected:
    void SetUp() override {
        foundation::ResetGlobalOptionsToDefaults();
        foundation::UserDataFolder = env.UserDataDir().string() + "/";
        language::ResetTagDataFactory();
    }
    void TearDown() override {
        language::ResetTagDataFactory();
        foundation::ResetGlobalOptionsToDefaults();
    }
};

// Global objects that the language-version filter hides from the dialog stay in the file.
TEST_F(LangDefEditing, HiddenRootObjectsSurviveAFilteredSave) {
    // Window supports JS12 and JS13, OldType only ECMA262, so a filter of JS13 shows the first
    // root row and hides the second.
    vorlan::test::WriteFileBytes(env.UserDataDir() / "Settings/LangDefs/JS-test.ldf",
                                 "[_root_]\r\nwindow=Window\r\nold=OldType\r\n"
                                 "[Window]\r\ndescription=w\r\nsupport=JS12,JS13\r\n"
                                 "[OldType]\r\ndescription=o\r\nsupport=ECMA262\r\n");
    foundation::Code_Insight_JS_OnlyCompatibileWith = "JS13";
    language::TScriptObjectData* data = language::TagDataFactory().GetScriptObjectData("JS-test");
    ASSERT_NE(data, nullptr);
    std::vector<AnsiString> shown;
    data->GetRootItems(shown);
    ASSERT_EQ(shown, (std::vector<AnsiString>{"window=Window"}));
    // The rows shown before the edit are passed along with the new ones, so a stored row that was
    // never shown can be told from one the user removed. The hidden "old" row is put back after
    // the edited rows.
    settings::StoreRootRows(*data, shown, {"window=Window", "doc=Window"});
    std::vector<AnsiString> all;
    data->GetAllRootItems(all);
    EXPECT_EQ(all, (std::vector<AnsiString>{"window=Window", "doc=Window", "old=OldType"}));
    // A shown row the user removed is gone.
    settings::StoreRootRows(*data, {"window=Window", "doc=Window"}, {"doc=Window"});
    data->GetAllRootItems(all);
    EXPECT_EQ(all, (std::vector<AnsiString>{"doc=Window", "old=OldType"}));
}

TEST_F(LangDefEditing, PhpFunctionIsReadFromItsOwnCategory) {
    // Both categories define "f" with different signatures, so a lookup by function name alone
    // could return the wrong one.
    vorlan::test::WriteFileBytes(env.UserDataDir() / "Settings/LangDefs/PHP.ldf",
                                 "[function_groups]\r\na=\r\nb=\r\n"
                                 "[functions_a]\r\nf=int#$x#4\r\n"
                                 "[functions_b]\r\nf=string#$y, $z#5\r\n");
    language::TPhpData* php = language::TagDataFactory().GetPhpData();
    ASSERT_NE(php, nullptr);
    language::TPhpDataFunctionInfo info;
    ASSERT_TRUE(php->ReadFunction("b", "f", info));
    // The stored value is split at "#": the first field is the return type and the second the
    // argument list, whose own comma and space are kept.
    EXPECT_EQ(info.ReturnType, "string");
    EXPECT_EQ(info.Arguments, "$y, $z");
    EXPECT_EQ(info.Group, "b");
    EXPECT_FALSE(php->ReadFunction("b", "g", info));
}

} // namespace
