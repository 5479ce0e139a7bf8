// Re-editing the tag at the caret: the tag found and selected, the editor chosen by its
// name, the old tag text replaced; and the round trip of the image and link dialogs' logic
// (OK without changes keeps every attribute, the unknown ones after the known).
#include <gtest/gtest.h>

#include "app/edit_commands.h"
#include "dialogs/image_markup.h"
#include "dialogs/insert_script_menu.h"
#include "dialogs/link_markup.h"
#include "dialogs_fixture.h"
#include "documents/tag_reedit.h"
#include "language/tag.h"

namespace {

using namespace dialogs;
using dialogs::test::DialogsTest;

class Reedit : public DialogsTest {
protected:
    void TearDown() override {
        documents::SetTagEditors({});
        DialogsTest::TearDown();
    }
    // The editors record the name and the attributes they were given, add TITLE="t".
    void InstallRecorder() {
        documents::SetTagEditors({{"", [this](language::TTag& tag, AnsiString& out) {
                                       seen.push_back(tag.Name + ":" + tag.GetArgumentNames());
                                       tag.AddArgument("TITLE", "t");
                                       out = tag.GetOpenTag();
                                       return true;
                                   }}});
    }
    std::vector<std::string> seen;
};

TEST_F(Reedit, TheTagAtTheCaretIsReplacedAndItsContentKept) {
    InstallRecorder();
    documents::TFileObject& doc = Page("<p>x <b cl|ass=\"a\">bold</b> y</p>", "HTML 5");
    EXPECT_EQ(documents::EditTagAtCursor(), documents::TEditTagResult::Replaced);
    EXPECT_EQ(app::PlainText(doc), "<p>x <b class=\"a\" title=\"t\">bold</b> y</p>");
    ASSERT_EQ(seen.size(), 1u);
    // Outside any start tag, and in a closing tag, there is nothing to edit.
    Page("<p>x |y</p>");
    EXPECT_EQ(documents::EditTagAtCursor(), documents::TEditTagResult::NoTag);
    Page("<p>x y</|p>");
    EXPECT_EQ(documents::EditTagAtCursor(), documents::TEditTagResult::NoTag);
    EXPECT_EQ(seen.size(), 1u);
}

TEST_F(Reedit, AnEmptyElementStaysOneAndATagOverLinesIsOneLine) {
    InstallRecorder();
    documents::TFileObject& doc = Page("<p><br cl|ass=\"a\"/></p>", "XHTML 1.0");
    documents::EditTagAtCursor();
    EXPECT_EQ(app::PlainText(doc), "<p><br class=\"a\" title=\"t\" /></p>");
    documents::TFileObject& lines = Page("<p\n  cl|ass=\"a\">x</p>");
    documents::EditTagAtCursor();
    EXPECT_EQ(app::PlainText(lines), "<p class=\"a\" title=\"t\">x</p>");
}

TEST_F(Reedit, ASelectionMustBeOneTagAndOnlyHtmlHasDialogs) {
    InstallRecorder();
    documents::TFileObject& doc = Page("<p>x <b>y</b></p>");
    editor::SetSelStart(*doc.MemoSource, 3);
    editor::SetSelLength(*doc.MemoSource, 5);
    EXPECT_EQ(documents::EditTagAtCursor(), documents::TEditTagResult::NoTag);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find(documents::Txt("nie jest znacznikiem HTML")), std::string::npos);
    Page("a { color: red }", "HTML 5", ".css");
    EXPECT_EQ(documents::EditTagAtCursor(), documents::TEditTagResult::NotHtml);
    EXPECT_EQ(shown.size(), 2u);
    EXPECT_TRUE(seen.empty());
}

TEST_F(Reedit, AnAreaIsEditedWithItsMap) {
    InstallRecorder();
    Page("<p>x</p>\n\t<map name=\"m\">\n\t<area shape=\"rect\" co|ords=\"1,2,3,4\">\n</map>");
    documents::EditTagAtCursor();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].substr(0, 4), "map:");
    Page("<p><area sh|ape=\"rect\"></p>");
    EXPECT_EQ(documents::EditTagAtCursor(), documents::TEditTagResult::NoTag);
    EXPECT_EQ(seen.size(), 1u);
    ASSERT_EQ(shown.size(), 1u);
}

TEST_F(Reedit, ATagInsideAScriptStringLoadsWithoutItsEscapes) {
    std::string value;
    documents::SetTagEditors({{"", [&](language::TTag& tag, AnsiString& out) {
                                   value = tag.GetArgumentValue("HREF", false);
                                   out = tag.GetOpenTag();
                                   return false;
                               }}});
    Page("<script>document.write(\"<a hr|ef=\\\"x.html\\\">\");</script>", "HTML 5");
    EXPECT_EQ(documents::EditTagAtCursor(), documents::TEditTagResult::Cancelled);
    EXPECT_EQ(value, "x.html");
}

TEST_F(Reedit, OkWithoutChangesKeepsEveryAttribute) {
    struct Case {
        const char* tag;
        const char* after;  // in the dialogs' order: own, STYLE, CLASS, ID, defined others, events, unknown
    };
    const Case images[] = {
        {"<img src=\"a.gif\" alt=\"A\" width=\"10\" height=\"50%\" border=\"0\" align=\"left\" data-x=\"1\" id=\"i\" "
         "onclick=\"f()\" ismap>",
         "<img src=\"a.gif\" width=\"10\" height=\"50%\" alt=\"A\" id=\"i\" align=\"left\" border=\"0\" ismap onclick=\"f()\" "
         "data-x=\"1\">"},
        {"<IMG SRC=\"b.png\" USEMAP=\"#m\" STYLE=\"x: 1\" CLASS=\"c\" HSPACE=\"2\" VSPACE=\"3\" TITLE=\"T\" ALT=\"\">",
         "<img src=\"b.png\" hspace=\"2\" vspace=\"3\" alt=\"\" title=\"T\" usemap=\"#m\" style=\"x: 1\" class=\"c\">"},
    };
    const Case links[] = {
        {"<a href=\"x.html\" target=\"_top\" title=\"T\" accesskey=\"K\" hreflang=\"pl\" rel=\"next\" zzz=\"9\">",
         "<a href=\"x.html\" target=\"_top\" title=\"T\" accesskey=\"K\" hreflang=\"pl\" rel=\"next\" zzz=\"9\">"},
        {"<a href=\"mailto:a@b.pl?subject=Q%20R\" name=\"n\" class=\"c\">",
         "<a href=\"mailto:a@b.pl?subject=Q%20R\" name=\"n\" class=\"c\">"},
    };
    Page("<p>|</p>", "HTML 5");
    for (const Case& c : images) {
        const language::TTag loaded = language::TTag::CreateFromText(c.tag);
        TGrafikaFields f;
        f.AltComplete = false;
        TTagDialogCore core("IMG", kGrafikaExclusion);
        std::vector<AnsiString> bad;
        LoadImageTag(loaded, f, core, bad);
        ApplyInsertMenuNumber(2, core.Tag, core.WrapPattern, {});
        ASSERT_TRUE(BuildImageTag(f, core).empty());
        EXPECT_EQ(core.Tag.GetEmptyTag(), c.after) << c.tag;
    }
    for (const Case& c : links) {
        const language::TTag loaded = language::TTag::CreateFromText(c.tag);
        TOdnosnikFields f;
        TTagDialogCore core("A", kOdnosnikExclusion);
        LoadLinkTag(loaded, f, core);
        ApplyInsertMenuNumber(2, core.Tag, core.WrapPattern, {});
        ASSERT_TRUE(BuildLinkTag(f, core));
        EXPECT_EQ(core.Tag.GetOpenTag(), c.after) << c.tag;
    }
}

TEST_F(Reedit, DuplicateIdsAreFoundOnlyAsWholeAttributes) {
    const char* page = "<p id=\"a\"></p><div data-id=\"b\" grid=\"c\"><i ID = 'd'>";
    EXPECT_TRUE(IsDuplicateIdInText(page, "a", ""));
    EXPECT_FALSE(IsDuplicateIdInText(page, "a", "a"));
    EXPECT_FALSE(IsDuplicateIdInText(page, "b", ""));
    EXPECT_FALSE(IsDuplicateIdInText(page, "c", ""));
    EXPECT_TRUE(IsDuplicateIdInText(page, "d", ""));
    EXPECT_FALSE(IsDuplicateIdInText(page, "", ""));
}

} // namespace
