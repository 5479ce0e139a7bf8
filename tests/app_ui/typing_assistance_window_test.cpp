// Typing assistance in the main window: keys typed into the real editor, and the text and
// caret they leave (tags closed in HTML and XHTML, quotes and brackets paired and deleted as
// a pair, LI and BR on Enter, nothing paired in comments and strings, PHP and comment
// delimiters closed).
#include "editor_window_fixture.h"

namespace {

namespace fs = std::filesystem;

class TypingWindow : public vorlan::test::EditorWindowTest {
protected:
    // The text with "|" at the caret.
    static std::string Marked(editor::TCustomMemoSource& model) {
        std::string text = model.Lines().GetTextStr();
        text.insert(static_cast<size_t>(editor::GetSelStartCRLF(model)), "|");
        return text;
    }
};

TEST_F(TypingWindow, KeysGiveTextAndCaret) {
    const std::string xhtml =
        "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" "
        "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">\r\n<html xmlns=\"http://www.w3.org/1999/xhtml\"><body>\r\n";
    struct Case {
        const char* name;
        std::string marked;
        const char* file;
        const char* keys;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"tag closed in HTML", "<p>|</p>", "a.html", "<b>", "<p><b>|</b></p>"},
        {"a blank ends the name, attributes follow", "<p>|</p>", "a.html", "<b ", "<p><b |</p>"},
        {"the tag completed at its \">\"", "<p>|</p>", "a.html", "<b id=\"x\">", "<p><b id=\"x\">|</b></p>"},
        {"tag closed in XHTML", xhtml + "<p>|</p>", "b.html", "<b>", xhtml + "<p><b>|</b></p>"},
        {"empty element in XHTML", xhtml + "<p>|</p>", "b.html", "<br>", xhtml + "<p><br />|</p>"},
        {"quotes paired", "<p>|</p>", "a.html", "\"", "<p>\"|\"</p>"},
        {"bracket before a closing one", "<p>|)</p>", "a.html", "(", "<p>(|)</p>"},
        {"escaped quote pair", "<p>\\|</p>", "a.html", "\"", "<p>\\\"|\\\"</p>"},
        {"no pairing in a comment", "<!-- | -->", "a.html", "\"(", "<!-- \"(| -->"},
        {"no pairing in a script string", "<script>var s = 'a|';</script>", "a.html", "\"", "<script>var s = 'a\"|';</script>"},
        {"brackets in script code", "<script>f|</script>", "a.html", "(", "<script>f(|)</script>"},
        {"php block closed", "|", "a.php", "<?php ", "<?php | ?>"},
        {"comment closed", "|", "a.css", "/* ", "/* |*/"},
    };
    for (const Case& c : cases) {
        editor::TCustomMemoSource& model = Open(c.marked, c.file);
        // The document's set as the user may force it.
        if (c.marked.rfind("<!DOCTYPE", 0) == 0) documents::FileObjects().GetDocument(0)->ForcedDocumentLanguage = "XHTML 1.0";
        QTest::keyClicks(window->Editor(), QString::fromLatin1(c.keys));
        QApplication::processEvents();
        EXPECT_EQ(Marked(model), c.expected) << c.name;
    }
}

// A quote typed where one is already open in the page (in a value or in text) closes it:
// it is typed once, or steps over the closing quote after the caret; an opening quote is
// still paired.
TEST_F(TypingWindow, AQuoteThatClosesOneAlreadyOpenIsTypedOnce) {
    const struct {
        const char* marked;
        const char* keys;
        const char* expected;
    } cases[] = {
        {"<p>x</p>\r\n<p title=\"abc|", "\">", "<p>x</p>\r\n<p title=\"abc\">|"},
        {"<a href=\"b.html|", "\">", "<a href=\"b.html\">|"},
        {"<p class='a|", "'>", "<p class='a'>|"},
        {"He said \"yes|", "\"", "He said \"yes\"|"},
        {"<p>He said \"yes|</p>", "\"", "<p>He said \"yes\"|</p>"},
        {"<p title=\"abc|\"", "\">", "<p title=\"abc\">|"},
        {"<p>\"a\" and |</p>", "\"", "<p>\"a\" and \"|\"</p>"},
        {"<p title=\"a\">b |</p>", "\"", "<p title=\"a\">b \"|\"</p>"},
    };
    for (const auto& c : cases) {
        editor::TCustomMemoSource& model = Open(c.marked, "a.html");
        QTest::keyClicks(window->Editor(), QString::fromLatin1(c.keys));
        QApplication::processEvents();
        EXPECT_EQ(Marked(model), c.expected) << c.marked;
    }
}

// A pair typed is deleted as a pair; quotes that were already there are not.
TEST_F(TypingWindow, PairDeletionTakesOnlyTypedPairs) {
    editor::TCustomMemoSource& model = Open("<p>|</p>", "a.html");
    QTest::keyClicks(window->Editor(), "\"");
    ASSERT_EQ(Marked(model), "<p>\"|\"</p>");
    QTest::keyClick(window->Editor(), Qt::Key_Backspace, Qt::ControlModifier);
    EXPECT_EQ(Marked(model), "<p>|</p>");
    QTest::keyClicks(window->Editor(), "(");
    QTest::keyClick(window->Editor(), Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(Marked(model), "<p>|</p>");

    editor::TCustomMemoSource& other = Open("<p>x = \"|\"</p>", "b.html");
    QTest::keyClick(window->Editor(), Qt::Key_Backspace, Qt::ControlModifier);
    const std::string after = Marked(other);
    EXPECT_NE(after.find("\"</p>"), std::string::npos) << after;  // the quote after the caret stays
}

// Enter on a list-item line starts a new item; Shift+Enter only breaks the line; with the
// BR setting Enter writes a BR first.
TEST_F(TypingWindow, EnterGivesListItemsAndBreaks) {
    editor::TCustomMemoSource& list = Open("<ul>\r\n<li>one|</li>\r\n</ul>", "a.html");
    QTest::keyClick(window->Editor(), Qt::Key_Return);
    EXPECT_EQ(Marked(list), "<ul>\r\n<li>one</li>\r\n<li>|</li>\r\n</ul>");

    editor::TCustomMemoSource& shifted = Open("<ul>\r\n<li>one|</li>\r\n</ul>", "b.html");
    QTest::keyClick(window->Editor(), Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(Marked(shifted), "<ul>\r\n<li>one\r\n|</li>\r\n</ul>");

    foundation::BR_on_Enter = true;
    editor::TCustomMemoSource& br = Open("<p>a|</p>", "c.html");
    QTest::keyClick(window->Editor(), Qt::Key_Return);
    EXPECT_EQ(Marked(br), "<p>a<br>\r\n|</p>");
    foundation::BR_on_Enter = false;

    foundation::Code_completion_quot = false;
    editor::TCustomMemoSource& off = Open("<p>|</p>", "d.html");
    QTest::keyClicks(window->Editor(), "\"");
    EXPECT_EQ(Marked(off), "<p>\"|</p>");
}

} // namespace
