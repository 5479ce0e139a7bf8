// Lines written into the page's HEAD (style sheet and icon links) and the BODY start tag
// found or made, with the questions a page without HEAD or HTML asks.
#include <gtest/gtest.h>

#include "app/edit_commands.h"
#include "dialogs_fixture.h"
#include "documents/head_section.h"
#include "documents/insertion.h"

namespace {

using dialogs::test::DialogsTest;

// Checks the lines written into a page's HEAD and the search for its BODY start tag. Page() sets
// up the document with the caret at the bar, and the functions then work on that current document
// without being given it. What they need to ask goes through a callback made by Answer(), which
// replies the same way each time and records the question. A test can therefore check both the
// resulting text and whether the user was asked.
class HeadSection : public DialogsTest {
protected:
    // The callback captures the fixture, so it must not be used after the test has ended.
    documents::TAskYes Answer(bool yes) {
        return [this, yes](const foundation::AnsiString& q) {
            asked.push_back(q);
            return yes;
        };
    }
    // Questions add up over the calls of one test. Each test starts empty because gtest creates a
    // new fixture object for it.
    std::vector<std::string> asked;
};

TEST_F(HeadSection, StyleSheetAndIconLinksGoBeforeTheEndOfHead) {
    documents::TFileObject& doc = Page("<html>\n<head>\n<title>t</title>\n</head>\n<body>|x</body>\n</html>", "HTML 5");
    // The page has a HEAD, so nothing should be asked; the refusing answer would make a needless
    // question show up as a failure.
    ASSERT_TRUE(documents::InsertStylesheetLink("a.css", Answer(false)));
    EXPECT_EQ(app::PlainText(doc),
              "<html>\n<head>\n<title>t</title>\n<link rel=\"stylesheet\" href=\"a.css\" type=\"text/css\">\n</head>\n<body>x</body>\n</html>");
    // The remembered text is the link alone, without the line break that was inserted with it.
    EXPECT_EQ(documents::RememberedBefore(), "<link rel=\"stylesheet\" href=\"a.css\" type=\"text/css\">");
    ASSERT_TRUE(documents::InsertShortcutIcon("i.ico", Answer(false)));
    EXPECT_NE(app::PlainText(doc).find("<link rel=\"Shortcut icon\" href=\"i.ico\">\n</head>"), std::string::npos);
    EXPECT_TRUE(asked.empty());
}

TEST_F(HeadSection, APageWithoutHeadOrHtmlIsCompletedWhenTheUserAgrees) {
    documents::TFileObject& bare = Page("<p>|x</p>", "XHTML 1.0");
    // A refusal returns false after a single question and leaves the text untouched.
    EXPECT_FALSE(documents::InsertStylesheetLink("a.css", Answer(false)));
    EXPECT_EQ(app::PlainText(bare), "<p>x</p>");
    ASSERT_EQ(asked.size(), 1u);
    ASSERT_TRUE(documents::InsertStylesheetLink("a.css", Answer(true)));
    // Consent adds both HTML and HEAD around the old text but no BODY. The link closes with a
    // slash because the page is XHTML.
    EXPECT_EQ(app::PlainText(bare),
              "<html>\n<head>\n<link rel=\"stylesheet\" href=\"a.css\" type=\"text/css\" />\n</head>\n<p>x</p>\n</html>");
    documents::TFileObject& noHead = Page("<html>\n<body>|x</body>\n</html>", "HTML 5");
    ASSERT_TRUE(documents::InsertShortcutIcon("i.ico", Answer(true)));
    EXPECT_EQ(app::PlainText(noHead), "<html>\n<head>\n<link rel=\"Shortcut icon\" href=\"i.ico\">\n</head>\n\n<body>x</body>\n</html>");
}

TEST_F(HeadSection, TheBodyStartTagIsFoundOrMade) {
    documents::TFileObject& doc = Page("<html><head></head>\n<body class=\"a\">|x</body></html>", "HTML 5");
    ASSERT_TRUE(documents::SelectBodyStartTag(Answer(false)));
    // The whole start tag is selected, attributes included.
    EXPECT_EQ(editor::GetSelText(*doc.MemoSource), "<body class=\"a\">");
    documents::TFileObject& missing = Page("<html><head></head>\n<p>|x</p>\n</html>", "HTML 5");
    ASSERT_TRUE(documents::SelectBodyStartTag(Answer(false)));
    // The new BODY encloses what stood between the end of HEAD and the end of HTML. It is made
    // even with a refusing answer.
    EXPECT_EQ(app::PlainText(missing), "<html><head></head>\n<body>\n\n<p>x</p>\n</body>\n</html>");
    EXPECT_EQ(editor::GetSelText(*missing.MemoSource), "<body>");
    // The start tag never closes, so it can be neither selected nor replaced: the call fails and a
    // message is shown.
    Page("<html><head></head><body class=\"a\"", "HTML 5");
    EXPECT_FALSE(documents::SelectBodyStartTag(Answer(false)));
    EXPECT_FALSE(shown.empty());
}

} // namespace
