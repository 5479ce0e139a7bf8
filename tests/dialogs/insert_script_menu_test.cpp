// The insert-as menu: what each item does to the tag's form and the wrap pattern, the
// user's own patterns, the captions, the default items and the questions.
#include <gtest/gtest.h>

#include "dialogs/insert_script_menu.h"
#include "dialogs/tag_dialog_core.h"
#include "dialogs_fixture.h"

namespace {

using namespace dialogs;
using dialogs::test::DialogsTest;

class InsertScriptMenu : public DialogsTest {};

TEST_F(InsertScriptMenu, ItemsFormTheTagAndPickThePattern) {
    struct Case {
        int number;
        const char* empty;    // the empty form of <IMG SRC="a.gif" ISMAP> after the item
        const char* pattern;
    };
    const Case cases[] = {
        {1, "<IMG SRC=\"a.gif\" ISMAP>", ""},
        {2, "<img src=\"a.gif\" ismap>", ""},
        // XHTML in an HTML document: a value for the bare attribute, the XML end.
        {4, "<img src=\"a.gif\" ismap=\"ismap\" />", ""},
        // Inside a JavaScript string the quotes are escaped.
        {10, "<img src=\\\"a.gif\\\" ismap>", "document.write('%s');"},
        {13, "<img src=\\\"a.gif\\\" ismap>", "echo (\"%s\");"},
        {18, "<img src=\\\"a.gif\\\" ismap>", "print \"%s\";"},
        {22, "<img src=\"\"a.gif\"\" ismap>", "response.write \"%s\""},
        {23, "<img src=\"\"a.gif\"\" ismap>", "<%= \"%s\" %>"},
    };
    Page("<p>|</p>", "HTML 5");
    for (const Case& c : cases) {
        language::TTag tag;
        tag.Name = "IMG";
        tag.SetFormatForActiveDocument();
        tag.AddArgument("SRC", "a.gif");
        tag.AddArgumentEx("ISMAP", "", true);
        AnsiString pattern;
        ApplyInsertMenuNumber(c.number, tag, pattern, {});
        EXPECT_EQ(tag.GetEmptyTag(), c.empty) << c.number;
        EXPECT_EQ(pattern, c.pattern) << c.number;
    }
}

TEST_F(InsertScriptMenu, UserPatternsChooseTheFormByTheirMarker) {
    const std::vector<AnsiString> user = {"out(%h); // 100%%", "OUT(%H)", "x(%x)", "plain(%s)"};
    struct Case {
        int number;
        const char* pattern;
        const char* open;
    };
    const Case cases[] = {
        {100, "out(%s); // 100%", "<a href=\"x\">"},
        {101, "OUT(%s)", "<A HREF=\"x\">"},
        {102, "x(%s)", "<a href=\"x\">"},
        // No marker of its own: the form stays what it was (upper case here).
        {103, "plain(%s)", "<A HREF=\"x\">"},
    };
    for (const Case& c : cases) {
        language::TTag tag;
        tag.Name = "A";
        tag.CaseMode = language::TTag::kUpper;
        tag.HtmlMode = true;
        tag.AddArgument("HREF", "x");
        AnsiString pattern;
        ApplyInsertMenuNumber(c.number, tag, pattern, user);
        EXPECT_EQ(pattern, c.pattern) << c.number;
        EXPECT_EQ(tag.GetOpenTag(), c.open) << c.number;
    }
    EXPECT_EQ(UserPatternCaption("out(%h); // 100%%"), "out(...); // 100%");
    EXPECT_EQ(UserPatternCaption("a %x b %s c %H"), "a ... b ... c ...");
    EXPECT_EQ(UserPatternLines("one\r\n\r\ntwo\r\n").size(), 2u);
}

TEST_F(InsertScriptMenu, TheMenuAsBuiltAndItsDefaults) {
    const auto names = [](const std::vector<TInsertMenuEntry>& menu) {
        std::vector<std::string> out;
        for (const auto& e : menu) out.push_back(*e.Item.Name ? e.Item.Name : "-");
        return out;
    };
    // Case items only (the script header's menu).
    auto menu = BuildInsertScriptMenu(true, true, 0, false, false, 0, {});
    ASSERT_EQ(names(menu), (std::vector<std::string>{"PMNU_Insert_Html_LowerCase", "PMNU_Insert_Html_UpperCase",
                                                      "PMNU_Insert_Xhtml_LowerCase"}));
    EXPECT_TRUE(menu[0].IsDefault);
    EXPECT_FALSE(menu[2].IsDefault);
    menu = BuildInsertScriptMenu(true, true, 0, true, false, 0, {});
    EXPECT_TRUE(menu[2].IsDefault);
    // In a JavaScript string the JS format item is the default, no case item is.
    menu = BuildInsertScriptMenu(false, false, 0, false, false, 1, {"a(%s)"});
    for (const auto& e : menu) EXPECT_EQ(e.IsDefault, std::string_view(e.Item.Name) == "PMNU_Insert_ScriptForm_JS") << e.Item.Name;
    EXPECT_EQ(names(menu).back(), "PMNU_Insert_Script_User");
    // The formatting variant has no case items and the format captions.
    menu = BuildInsertScriptMenu(false, true, 1, false, false, 0, {});
    ASSERT_EQ(menu.size(), 3u);
    EXPECT_STREQ(menu[0].Item.Caption0, "Formatowanie dla skryptu JS/VBS/PHP");
}

TEST_F(InsertScriptMenu, ScriptItemsAskOutsideTheirKindOfScript) {
    EXPECT_FALSE(InsertMenuQuestion(10, 0).empty());
    EXPECT_TRUE(InsertMenuQuestion(10, 1).empty());
    EXPECT_FALSE(InsertMenuQuestion(21, 1).empty());
    EXPECT_TRUE(InsertMenuQuestion(6, 2).empty());
    EXPECT_TRUE(InsertMenuQuestion(2, 0).empty());
    EXPECT_TRUE(InsertMenuQuestion(24, 0).empty());
}

} // namespace
