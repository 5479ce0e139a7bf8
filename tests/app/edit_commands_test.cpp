// The Edit menu's commands on a document's text model: each case is a text with the
// selection marked ("[" and "]") or the caret ("|"), a command, and the text and
// selection it leaves; every command is taken back by one Undo.
#include <functional>
#include <string>
#include <vector>

#include <QLocale>
#include <gtest/gtest.h>

#include "app/edit_commands.h"
#include "common/isolated_env.h"
#include "editor/model/linear_offsets.h"
#include "foundation/str_search.h"
#include "language/parsers.h"
#include "platform/ansi_text.h"

namespace {

using app::TLineOrder;
using foundation::AnsiString;
using documents::TFileObject;

// Puts the marked text into the document and selects as marked.
void Load(TFileObject& doc, const std::string& marked) {
    std::string text;
    // Offsets are counted in the text without the marks, with a line break as one character. In
    // "x[c\na]y" the selection starts at 1 and ends at 4. The value -1 means that the mark is
    // absent.
    int64_t start = -1, end = -1, caret = -1;
    for (char c : marked) {
        const int64_t at = static_cast<int64_t>(text.size());
        if (c == '[') start = at;
        else if (c == ']') end = at;
        else if (c == '|') caret = at;
        else text += c;
    }
    // The model is loaded with CRLF, but the offsets above stay valid because its linear offsets
    // count a break as one character.
    std::string crlf;
    for (char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    doc.MemoSource->Lines().SetTextStr(crlf);
    // Loading must not remain as an undo step, or CanUndo() would be true before the command has
    // run.
    doc.MemoSource->ClearUndo();
    if (start >= 0) {
        editor::SetSelStart(*doc.MemoSource, start);
        editor::SetSelLength(*doc.MemoSource, end - start);
    } else {
        // A text without any mark gets the caret at its start.
        editor::SetSelStart(*doc.MemoSource, caret < 0 ? 0 : caret);
    }
}

// The document's text with its selection or caret marked the same way.
std::string Show(TFileObject& doc) {
    std::string text = app::PlainText(doc);
    editor::TCustomMemoSource& model = *doc.MemoSource;
    // The start is clamped because substr throws when it lies past the end. With npos as the end,
    // the difference is still large enough to take the rest of the text.
    const auto part = [&](size_t from, size_t to) { return text.substr(std::min(from, text.size()), to - from); };
    // A selection of length zero is shown as a caret, so "[]" never appears in a result.
    if (model.HasSelection() && editor::GetSelLength(model) > 0) {
        const size_t start = static_cast<size_t>(editor::GetSelStart(model));
        const size_t end = start + static_cast<size_t>(editor::GetSelLength(model));
        return part(0, start) + "[" + part(start, end) + "]" + part(end, std::string::npos);
    }
    const size_t caret = app::CaretOffset(doc);
    return part(0, caret) + "|" + part(caret, std::string::npos);
}

std::string Unmarked(const std::string& marked) {
    // All three marks are dropped wherever they stand, so a test text cannot contain brackets or a
    // bar as real content.
    std::string out;
    for (char c : marked)
        if (c != '[' && c != ']' && c != '|') out += c;
    return out;
}

std::string A(const char* utf8) {
    // The test source is UTF-8 while documents hold text in the ANSI code page, so Polish words
    // must be converted before they are loaded or compared.
    return platform::Utf8ToAnsi(utf8);
}

class EditCommands : public vorlan::test::IsolatedTest {
protected:
    // Case changes and sorting depend on two process-wide settings, the case alphabet and the
    // default locale. They are set for Polish here, which puts ł between l and m in the sort
    // cases, and reset in TearDown so that other tests are not affected.
    void SetUp() override {
        foundation::InstallCodePageCaseAlphabet();
        QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    }
    void TearDown() override {
        foundation::ResetCaseAlphabet();
        QLocale::setDefault(QLocale::c());
    }
    // One document serves all cases of a test, so whatever Load does not replace, such as the file
    // name, carries over from case to case.
    TFileObject doc;
};

struct Case {
    const char* name;
    std::string before;
    // Commands that return a value fit here too; the result is dropped and only the document is
    // compared.
    std::function<void(TFileObject&)> command;
    std::string after;
};

auto Paste(int tag, std::string clip) {
    // The clip is copied into the lambda, which runs long after the parameters of this function
    // are gone.
    return [tag, clip](TFileObject& d) { app::PasteConverted(d, tag, clip, false); };
}

TEST_F(EditCommands, TableOfCommandsEachUndoneInOneStep) {
    // The order and direction are captured by value, so each case keeps its own sort.
    const auto sort = [](TLineOrder order, bool down) { return [=](TFileObject& d) { app::SortSelectedLines(d, order, down); }; };
    // Wraps a plain text-to-text function into a command on the selection, so one table can hold
    // both kinds.
    const auto text = [](AnsiString (*f)(std::string_view)) {
        return [f](TFileObject& d) { app::ChangeSelectedText(d, [f](const AnsiString& s) { return f(s); }); };
    };
    // A selection that ends at the start of a line does not include that line. Moving "[a\n]b\nc"
    // down therefore moves only a and gives "b\n[a\n]c", and sorting "[c\na\nb\n]end" leaves end
    // in place. Lines that compare equal keep their order, as b and B do. Un-indenting removes at
    // most the block indent of 2: three blanks become one, and a single blank becomes none.
    const std::vector<Case> cases = {
        {"sort A..Z, no final break", "[c\nA\nb]", sort(TLineOrder::Alphabetical, false), "[A\nb\nc]"},
        {"sort Z..A, no final break", "[a\nc\nb]", sort(TLineOrder::Alphabetical, true), "[c\nb\na]"},
        {"sort A..Z keeps the final break", "[c\na\nb\n]end", sort(TLineOrder::Alphabetical, false), "[a\nb\nc\n]end"},
        {"sort Z..A keeps the final break", "[a\nc\nb\n]end", sort(TLineOrder::Alphabetical, true), "[c\nb\na\n]end"},
        {"sort inside lines", "x[c\na]y", sort(TLineOrder::Alphabetical, false), "x[a\nc]y"},
        {"sort ignores letter case, equal lines keep order", "[b\nB\na]", sort(TLineOrder::Alphabetical, false), "[a\nb\nB]"},
        {"sort Polish letters", A("[ż\nł\nz\nm\nl]"), sort(TLineOrder::Alphabetical, false), A("[l\nł\nm\nz\nż]")},
        {"sort by length up", "[ccc\na\nbb]", sort(TLineOrder::ByLength, false), "[a\nbb\nccc]"},
        {"sort by length down", "[a\nccc\nbb\n]x", sort(TLineOrder::ByLength, true), "[ccc\nbb\na\n]x"},
        {"remove empty lines", "a\n[b\n\n  \nc\n \nd]\ne", app::RemoveEmptySelectedLines, "a\n[b\nc\nd]\ne"},
        {"remove empty lines keeps the final break", "[a\n\nb\n]c", app::RemoveEmptySelectedLines, "[a\nb\n]c"},
        {"lower case keeps entities", "[AB&Auml;C]", [](TFileObject& d) { app::ChangeSelectedCase(d, false); }, "[ab&Auml;c]"},
        {"upper case", A("[zażółć]"), [](TFileObject& d) { app::ChangeSelectedCase(d, true); }, A("[ZAŻÓŁĆ]")},
        {"inverted case", A("[aBc Ąę]"), text(app::InvertLetterCase), A("[AbC ąĘ]")},
        {"sentence case", "[hello world. the END? 3 yes!no]", text(app::SentenceCase), "[Hello world. The end? 3 Yes!No]"},
        {"title case", "[hello WORLD of-code]", text(app::TitleCase), "[Hello World Of-Code]"},
        {"< and > to entities", "[<b>a</b>]", text(app::LtGtToEntities), "[&lt;b&gt;a&lt;/b&gt;]"},
        {"entities to < and >", "[&lt;b&gt;]", text(app::EntitiesToLtGt), "[<b>]"},
        {"quotes escaped", "[a \"b\"]", text(app::QuotesToEscaped), "[a \\\"b\\\"]"},
        {"escaped quotes back", "[a \\\"b\\\"]", text(app::EscapedToQuotes), "[a \"b\"]"},
        {"BR at every line end", "[a\nb]", [](TFileObject& d) {
             // Both lines get the tag, also the last one, which has no break after it.
             app::ChangeSelectedText(d, [](const AnsiString& s) { return app::AppendBrToLines(s, false, false); });
         }, "[a<br>\nb<br>]"},
        {"tags removed, caret at the start", "x[<b>bold</b> text]y", app::RemoveSelectedTags, "x|bold texty"},
        {"frame", "[t]", [](TFileObject& d) { app::FrameSelection(d, true); },
         "[<TABLE BORDER=\"1\">\n<TR><TD>t</TD></TR>\n</TABLE>]"},
        {"paste as comment in markup", "<p>|</p>", Paste(4, "x"), "<p><!-- x -->|</p>"},
        {"paste as comment inside STYLE", "<style type=\"text/css\">\n|\n</style>", Paste(4, "p { }"),
         "<style type=\"text/css\">\n/* p { } */|\n</style>"},
        {"paste as comment after STYLE", "<style>p{}</style>\n|", Paste(4, "x"), "<style>p{}</style>\n<!-- x -->|"},
        {"paste as comment in VBScript", "<script language=\"VBScript\">\n|\n</script>", Paste(4, "a\nb\n\n"),
         "<script language=\"VBScript\">\n' a\n' b|\n</script>"},
        {"paste as comment in PHP", "<p><?php |?></p>", Paste(4, "x"), "<p><?php /* x */|?></p>"},
        // The editor stores the tab as blanks (tab characters are off).
        {"paste as numbered list", "|", Paste(2, "a\nb\n"), "<ol>\n    <li>a</li>\n    <li>b</li>\n</ol>|"},
        {"paste as PRE over the selection", "[old]", Paste(5, "a"), "<pre>\na\n</pre>|"},
        {"paste keeping the indentation", "  |", Paste(7, "a\nb"), "  a\n  b|"},
        {"paste < > as entities", "|", Paste(1, "<i>"), "&lt;i&gt;|"},
        {"duplicate the selection", "[ab]c", app::DuplicateSelection, "[ab]abc"},
        {"duplicate the line", "a|b\nc", app::DuplicateCaretLine, "ab\nab|\nc"},
        {"delete the line", "a\nb|b\nc", app::DeleteCaretLine, "a\n|c"},
        {"delete to the line start", "ab|cd", app::DeleteToCaretLineStart, "|cd"},
        {"delete to the line end", "ab|cd\ne", app::DeleteToCaretLineEnd, "ab|\ne"},
        {"insert an empty line", "a|b\nc", app::InsertEmptyLine, "ab\n|\nc"},
        {"move the line up", "a\nb|\nc", [](TFileObject& d) { app::MoveLines(d, -1); }, "b|\na\nc"},
        {"move the line down", "a|\nb\nc", [](TFileObject& d) { app::MoveLines(d, 1); }, "b\na|\nc"},
        {"move selected lines up", "a\n[b\nc]\nd", [](TFileObject& d) { app::MoveLines(d, -1); }, "[b\nc]\na\nd"},
        {"move a selection ending at a line start down", "[a\n]b\nc", [](TFileObject& d) { app::MoveLines(d, 1); },
         "b\n[a\n]c"},
        {"indent the caret line", "a|b", [](TFileObject& d) { app::IndentCaretOrBlock(d, false); }, "  a|b"},
        {"un-indent the caret line", "   a|b", [](TFileObject& d) { app::IndentCaretOrBlock(d, true); }, " a|b"},
        {"indent selected lines", "[ab\ncd\n]e", [](TFileObject& d) { app::IndentCaretOrBlock(d, false); }, "[  ab\n  cd\n]e"},
        {"un-indent selected lines", "[  ab\n cd\n]e", [](TFileObject& d) { app::IndentCaretOrBlock(d, true); }, "[ab\ncd\n]e"},
        {"tag case of the whole text", "<P>a|</P>", [](TFileObject& d) {
             // Nothing is selected here: the command works on the whole text and the caret stays
             // after the a.
             app::ChangeWholeText(d, [](const AnsiString& s) { return app::LowerCaseText(s); });
         }, "<p>a|</p>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load(doc, c.before);
        // The indent cases count on a step of 2.
        doc.MemoSource->SetBlockIndent(2);
        c.command(doc);
        // The selection is compared as well as the text, since a command should leave its result
        // selected or the caret in a known place.
        EXPECT_EQ(Show(doc), c.after);
        // This also shows that each command in the table has really recorded a step.
        ASSERT_TRUE(doc.MemoSource->CanUndo());
        doc.MemoSource->Undo();
        // After Undo and Redo only the text is compared, so the marks are removed from the
        // expected strings.
        EXPECT_EQ(app::PlainText(doc), Unmarked(c.before)) << "one Undo takes the command back";
        doc.MemoSource->Redo();
        EXPECT_EQ(app::PlainText(doc), Unmarked(c.after)) << "one Redo does it again";
    }
}

TEST_F(EditCommands, TheResultStaysSelectedWhenTheCaretWasAtTheSelectionEnd) {
    Load(doc, "[c\nb\na\n]d");
    editor::TCustomMemoSource& model = *doc.MemoSource;
    // While the counter is above zero, moving the caret does not drop the selection. It must be
    // lowered again, or later caret moves would keep a selection too.
    ++model.SelectionKeeping;  // as a Shift+click leaves it: the caret at the end
    model.SetCaretPos(0, 3);
    --model.SelectionKeeping;
    ASSERT_TRUE(model.HasSelection());
    app::SortSelectedLines(doc, TLineOrder::Alphabetical, false);
    EXPECT_EQ(Show(doc), "[a\nb\nc\n]d");
}

TEST_F(EditCommands, ColumnBlocksChangeInPlace) {
    Load(doc, "cX\nbY\naZ\nd");
    doc.MemoSource->SetSelection(editor::stBlockSel, 0, 0, 0, 2);  // the first column
    // Only the selected column is reordered: c, b, a become a, b, c, while X, Y and Z stay on
    // their lines and the fourth line is outside the block.
    ASSERT_TRUE(app::SortSelectedLines(doc, TLineOrder::Alphabetical, false));
    EXPECT_EQ(app::PlainText(doc), "aX\nbY\ncZ\nd");
    // The block is still selected after the sort, so the case change acts on the same three
    // letters.
    ASSERT_TRUE(app::ChangeSelectedCase(doc, true));
    EXPECT_EQ(app::PlainText(doc), "AX\nBY\nCZ\nd");
    // One step takes back only the case change; the sorted column remains.
    doc.MemoSource->Undo();
    EXPECT_EQ(app::PlainText(doc), "aX\nbY\ncZ\nd");
    // Changes that would add or drop lines leave a block alone.
    doc.MemoSource->SetSelection(editor::stBlockSel, 0, 0, 0, 2);  // the first column
    EXPECT_FALSE(app::RemoveEmptySelectedLines(doc));
    // The added line break is what makes this change unfit for a block, and the call reports that
    // by returning false.
    EXPECT_FALSE(app::ChangeSelectedText(doc, [](const AnsiString& s) { return s + "\r\nextra"; }));
    EXPECT_FALSE(app::DuplicateSelection(doc));
    EXPECT_EQ(app::PlainText(doc), "aX\nbY\ncZ\nd");
}

TEST_F(EditCommands, CommandsThatChangeNothingLeaveNoUndoStep) {
    // The three texts give the commands nothing to do: one has only a caret, the lines of the
    // second are already in order, and none has a blank line. All start on the first line, so
    // there is no room to move up.
    for (const char* text : {"|abc", "[a\nb]", "[abc]"}) {
        SCOPED_TRACE(text);
        Load(doc, text);
        app::SortSelectedLines(doc, TLineOrder::Alphabetical, false);
        app::RemoveEmptySelectedLines(doc);
        app::MoveLines(doc, -1);
        // A step recorded here would make the user press Undo once without seeing any change.
        EXPECT_FALSE(doc.MemoSource->CanUndo());
        EXPECT_EQ(Show(doc), text);
    }
}

TEST_F(EditCommands, RemovingEmptyLinesKeepsBookmarksOnTheirText) {
    Load(doc, "a\n[b\n\nc\n\n]d\ne");
    // A bookmark position is given as column, then line, and lines count from 0.
    doc.MemoSource->SetBookmark(1, {0, 3});  // c
    doc.MemoSource->SetBookmark(2, {0, 5});  // d
    doc.MemoSource->SetBookmark(3, {0, 6});  // e
    doc.MemoSource->SetBookmark(4, {0, 0});  // a, above the selection
    ASSERT_TRUE(app::RemoveEmptySelectedLines(doc));
    EXPECT_EQ(app::PlainText(doc), "a\nb\nc\nd\ne");
    editor::TPoint at;
    const std::pair<int, int> expected[] = {{1, 2}, {2, 3}, {3, 4}, {4, 0}};
    for (auto [key, line] : expected) {
        ASSERT_TRUE(doc.MemoSource->GetBookmark(key, at)) << key;
        EXPECT_EQ(at.Y, line) << "bookmark " << key;
    }
}

TEST_F(EditCommands, SortingKeepsBookmarksOnTheirLines) {
    Load(doc, "[c\nb\na]\nd");
    doc.MemoSource->SetBookmark(1, {0, 1});
    doc.MemoSource->SetBookmark(2, {0, 3});
    app::SortSelectedLines(doc, TLineOrder::Alphabetical, false);
    editor::TPoint at;
    ASSERT_TRUE(doc.MemoSource->GetBookmark(1, at));
    EXPECT_EQ(at.Y, 1);
    ASSERT_TRUE(doc.MemoSource->GetBookmark(2, at));
    EXPECT_EQ(at.Y, 3);
}

TEST_F(EditCommands, MovedLinesTakeTheirBookmarksAlong) {
    Load(doc, "a\nb|\nc");
    doc.MemoSource->SetBookmark(1, {0, 1});  // b
    doc.MemoSource->SetBookmark(2, {0, 0});  // a
    // The two lines trade places, and the bookmark of the line that made room has to move as well:
    // b goes from 1 to 0 and a from 0 to 1.
    app::MoveLines(doc, -1);
    editor::TPoint at;
    ASSERT_TRUE(doc.MemoSource->GetBookmark(1, at));
    EXPECT_EQ(at.Y, 0);
    ASSERT_TRUE(doc.MemoSource->GetBookmark(2, at));
    EXPECT_EQ(at.Y, 1);
}

TEST_F(EditCommands, DeletingBookmarkedLinesIsOneStep) {
    Load(doc, "a\nb\nc\nd\ne");
    doc.MemoSource->SetBookmark(2, {0, 3});
    doc.MemoSource->SetBookmark(1, {0, 1});
    doc.MemoSource->SetBookmark(5, {0, 4});
    app::DeleteBookmarkedLines(doc);
    // The last line is among those deleted, and no empty line is left behind in its place.
    EXPECT_EQ(app::PlainText(doc), "a\nc");
    editor::TPoint at;
    for (int key : {1, 2, 5}) EXPECT_FALSE(doc.MemoSource->GetBookmark(key, at)) << key;
    doc.MemoSource->Undo();
    EXPECT_EQ(app::PlainText(doc), "a\nb\nc\nd\ne");
    // All three deletions came back with the single Undo above, so no further step may remain.
    EXPECT_FALSE(doc.MemoSource->CanUndo());
}

TEST_F(EditCommands, RotatingCaseCyclesThroughFiveFormsKeepingTheSelection) {
    Load(doc, "x [first one. second two]");
    const char* forms[] = {"first one. second two", "FIRST ONE. SECOND TWO", "first one. second two",
                           "First one. Second two", "First One. Second Two", "first one. second two"};
    int step = 0;
    for (const char* form : forms) {
        // The caller keeps the step: each call takes the previous result and returns the next one.
        // The sixth form equals the first, and the step after it is 1, so the cycle has closed.
        // The selection must survive each call, or the next one would have nothing to change.
        step = app::RotateSelectedCase(doc, step);
        EXPECT_EQ(Show(doc), std::string("x [") + form + "]");
    }
    EXPECT_EQ(step, 1);
    // Without a selection nothing happens and the step stays.
    Load(doc, "ab|c");
    EXPECT_EQ(app::RotateSelectedCase(doc, 3), 3);
    EXPECT_EQ(Show(doc), "ab|c");
}

TEST_F(EditCommands, UndoPutsBookmarksBackWhenTheLineCountStayed) {
    Load(doc, "[ab]\ncd");
    doc.MemoSource->SetBookmark(1, {0, 1});
    app::ChangeSelectedCase(doc, true);
    app::UndoKeepingBookmarks(doc);
    EXPECT_EQ(app::PlainText(doc), "ab\ncd");
    editor::TPoint at;
    ASSERT_TRUE(doc.MemoSource->GetBookmark(1, at));
    EXPECT_EQ(at.Y, 1);
    app::RedoKeepingBookmarks(doc);
    EXPECT_EQ(app::PlainText(doc), "AB\ncd");
    ASSERT_TRUE(doc.MemoSource->GetBookmark(1, at));
    EXPECT_EQ(at.Y, 1);
}

TEST(EditText, LineSplittingSortingAndBlankLines) {
    EXPECT_EQ(app::RemoveBlankLines("a\r\n\t \r\n\r\nb\r\n"), "a\r\nb\r\n");
    std::vector<int> removed;
    EXPECT_EQ(app::RemoveBlankLines("\t\nx\r\n \ry", &removed), "x\r\ny");
    EXPECT_EQ(removed, (std::vector<int>{0, 2}));
    // Text made only of blank lines shrinks to nothing, without a leftover break.
    EXPECT_EQ(app::RemoveBlankLines(" \r\n\r\n"), "");
    // The final break stays at the end and is not sorted as an empty line.
    EXPECT_EQ(app::SortTextLines("b\na\n", TLineOrder::Alphabetical, true), "b\r\na\r\n");
    EXPECT_EQ(app::SortTextLines("", TLineOrder::ByLength, false), "");
    // Blank lines at the end of the clip make no list items, so one item is left from two breaks.
    EXPECT_EQ(app::ConvertPastedText(3, "x\r\n\r\n", app::kCodeMarkup, true, 0), "<UL>\r\n\t<LI>x</LI>\r\n</UL>");
    // The comment form follows the code around the caret: Perl gets a mark on each line, while the
    // server script below gets one pair around the text.
    EXPECT_EQ(app::ConvertPastedText(4, "a\nb", app::kCodePerl, false, 0), "# a\r\n# b");
    EXPECT_EQ(app::ConvertPastedText(4, "a", app::kCodeServerScript, false, 0), "/* a */");
    // The text after the final break is empty and gets no tag of its own.
    EXPECT_EQ(app::AppendBrToLines("a\r\n", true, true), "a<BR />\r\n");
    EXPECT_TRUE(app::IsXmlTagSetName("XHTML 1.0 Transitional"));
    // Positions 3 and 5 both belong to the first word, and the tag before it is not taken along.
    // Between the comma and the blank in "a, b" there is no word, and a position past the end
    // gives an empty string instead of reading beyond the text.
    EXPECT_EQ(app::WordForSpellCheck("<p>Ala ma\tkota.</p>", 5), "Ala");
    EXPECT_EQ(app::WordForSpellCheck("<p>Ala ma\tkota.</p>", 3), "Ala");
    EXPECT_EQ(app::WordForSpellCheck("ma\tkota", 1), "ma\tkota");  // a tab separates nothing
    EXPECT_EQ(app::WordForSpellCheck("a, b", 2), "");
    EXPECT_EQ(app::WordForSpellCheck("abc", 4), "");
    EXPECT_FALSE(app::IsXmlTagSetName("HTML 5"));
}

} // namespace

namespace {

// The place check before a tag command follows the cursor context of the page.
TEST_F(EditCommands, TagPlaceCheckFollowsTheCursorContext) {
    // The check starts from the kind of the file, which is found by its extension, so the
    // extension lists must be filled first.
    language::TParsers::InitDefaultExtensions();
    const std::string css = A("Nie można wstawiać znaczników HTML wewnątrz arkuszy CSS!\r\n\r\nCzy mimo to chcesz kontynuować?");
    const std::string notHtml = A("Znaczniki HTML można wstawiać jedynie wewnątrz dokumentów HTML!\r\n\r\nCzy mimo to chcesz kontynuować?");
    const std::string inTag = A("Kursor znajduje się aktualnie w obrębie innego znacznika! Nie można wstawiać znaczników "
                                "wewnątrz innych znaczników!\r\n\r\nCzy mimo to chcesz kontynuować?");
    // Each row pairs a file name with a caret place and the question expected there. Scripts pass
    // without a question in a page and in a file of their own, and so does PHP code inside an
    // attribute. Style rules ask in both places, and a plain text file gets the question about
    // non-HTML documents.
    const struct {
        const char* file;
        const char* text;
        std::string question;  // empty: allowed without a question
    } cases[] = {
        {"/site/a.html", "<p>|</p>", ""},
        {"/site/a.html", "<style>\np { |}\n</style>", css},
        {"/site/a.html", "<p style=\"color:|red\">", inTag},
        {"/site/a.html", "<script>\nf(|);\n</script>", ""},
        {"/site/a.php", "<a href=\"<?php echo $u|; ?>\">", ""},
        {"/site/a.css", "p { |}", css},
        {"/site/a.js", "f(|);", ""},
        {"/site/a.txt", "x|", notHtml},
    };
    for (const auto& c : cases) {
        // The same document is reused under another name, so the name has to be set for each row.
        doc.FileName = c.file;
        Load(doc, c.text);
        std::vector<std::string> asked;
        const bool allowed = app::CanInsertHtmlTag(doc, [&](const AnsiString& q) {
            asked.push_back(q);
            // The reply is always No, so the check can return true only when it did not ask at
            // all. That ties the result to the empty question in the table.
            return false;
        });
        EXPECT_EQ(allowed, c.question.empty()) << c.text;
        EXPECT_EQ(asked, c.question.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.question}) << c.text;
    }
}

} // namespace
