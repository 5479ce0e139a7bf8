// Loading and saving the text model byte for byte, the display form of tabs, and the
// Lines list that changes lines behind the user's caret and selection.
#include <gtest/gtest.h>

#include <sstream>

#include "common/isolated_env.h"
#include "editor/model/memo_source.h"
#include "foundation/file_io.h"
#include "memo_test_support.h"

namespace editor {
namespace {

using test::Load;
using test::Show;

// Puts text into the text model from a file, a string or a stream and compares what is stored,
// displayed and written back. One table of byte strings drives a single test along the whole path
// of file, load, save and stream. Later tests tell apart the stored line, read through
// LineStore().RawRef, and the display form, read through Lines().Get or GetDisplayLine. Tab and
// blank settings are applied before the text goes in, because expanding and trimming happen while
// lines are stored. The last tests change lines through Lines() and watch the caret, the
// selection, the notices and the marks.
struct RoundTrip {
    const char* name;
    std::string bytes;
    TOutFormatType format;
    bool tabs;  // soUseTabCharacter
    int lines;
};

class MemoSourceLoadSave : public vorlan::test::IsolatedTest,
                           public ::testing::WithParamInterface<RoundTrip> {};

// Saving writes the breaks of OutFormat and not those found in the input, so each row names the
// format its own bytes use; a wrong one would fail the comparison even with the lines intact.
TEST_P(MemoSourceLoadSave, FileComesBackByteForByte) {
    const RoundTrip& c = GetParam();
    TMemoSource model;
    if (c.tabs) model.SetOptions(model.Options() += TStringsOptions{soUseTabCharacter});
    // Without this, the row "a  \nb\t \n" would lose its trailing blanks on loading and could not
    // come back whole.
    model.KeepTrailingBlanks = true;
    model.OutFormat = c.format;
    const std::string in = (env.TempDir() / "in.html").string();
    const std::string out = (env.TempDir() / "out.html").string();
    vorlan::test::WriteFileBytes(in, c.bytes);

    model.LoadFromFile(in);
    EXPECT_EQ(model.GetLineCount(), c.lines);
    EXPECT_FALSE(model.Modified());
    model.SaveToFile(out);
    EXPECT_EQ(vorlan::test::ReadFileBytes(out), c.bytes);

    // The stream path has to give the same bytes as the file path, zero bytes included.
    std::ostringstream stream;
    model.Lines().SaveToStream(stream);
    EXPECT_EQ(stream.str(), c.bytes);
}

// A final break counts as one more empty line, so "a\nb\n" has 3 lines, while empty text has 0.
// The row with a zero byte passes its length because a plain C string would end at the first zero;
// the 10 takes in the literal's own terminating zero after \x01.
INSTANTIATE_TEST_SUITE_P(
    Texts, MemoSourceLoadSave,
    ::testing::Values(
        RoundTrip{"CrLf", "<p>a</p>\r\n<p>b</p>\r\n", ofWindows, false, 3},
        RoundTrip{"CrLfNoFinalBreak", "a\r\nb", ofWindows, false, 2},
        RoundTrip{"Lf", "a\nb\n", ofUnix, false, 3},
        RoundTrip{"LfNoFinalBreak", "a\n\nb", ofUnix, false, 3},
        RoundTrip{"Cr", "a\rb\r", ofMac, false, 3},
        RoundTrip{"Empty", "", ofWindows, false, 0},
        RoundTrip{"OnlyBreaks", "\n\n\n", ofUnix, false, 4},
        RoundTrip{"TabsKept", "\t<div>\r\n\t\tx\ty\r\n", ofWindows, true, 3},
        RoundTrip{"TrailingBlanksKept", "a  \nb\t \n", ofUnix, true, 3},
        RoundTrip{"NulAndHighBytes", std::string("a\0b\xb9\xe6\xff\r\n\x01", 10), ofWindows, false, 2}),
    [](const ::testing::TestParamInfo<RoundTrip>& info) { return std::string(info.param.name); });

// The empty third line is what carries the final break: lines are joined with a break between them
// and none after the last, so "a", "b" and "" give "a\r\nb\r\n" again.
TEST(MemoSourceLoadSaveRules, SetTextKeepsAFinalBreakAsAnEmptyLastLine) {
    TMemoSource model;
    model.Lines().SetTextStr("a\r\nb\r\n");
    ASSERT_EQ(model.GetLineCount(), 3);
    EXPECT_EQ(model.Lines().Get(2), "");
    EXPECT_EQ(model.Lines().GetTextStr(), "a\r\nb\r\n");
}

// Each tab turns into a fixed four spaces here, so two tabs give eight. Put goes through the same
// conversion as SetTextStr, which the stored line shows.
TEST(MemoSourceLoadSaveRules, TabsAreExpandedToSpacesInTabWhenNotKept) {
    TMemoSource model;
    model.SetSpacesInTab(4);
    model.KeepTrailingBlanks = true;
    model.Lines().SetTextStr("\tx\n\t\ty\n");
    EXPECT_EQ(model.Lines().GetTextStr(), "    x\r\n        y\r\n");
    model.Lines().Put(0, "\tz");
    EXPECT_EQ(model.LineStore().RawRef(0), "    z");
}

// The number of spaces per tab does not depend on the column: with 3, the tab after the "a" in
// column 6 gives three spaces, though a stop every three columns would need only two. Trimming
// sees tabs and spaces alike, so "\t" alone ends up empty.
TEST(MemoSourceLoadSaveRules, LoadedTabsAndTrailingBlanksGiveTheStoredForm) {
    struct Case {
        const char* text;
        bool keepBlanks;
        const char* stored;
    } cases[] = {
        {"\t\ta\tb", false, "      a   b"},
        {"a \t", false, "a"},            // a trailing tab is a trailing blank
        {"a \t", true, "a    "},
        {"\t", false, ""},
        {"\t \tx \t ", true, "       x     "},
        {"x\t\t", true, "x      "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TMemoSource model;
        model.SetSpacesInTab(3);
        model.KeepTrailingBlanks = c.keepBlanks;
        // The second line shows that the rule holds beyond the first: "next\t" is stored with
        // three blanks or with none.
        model.Lines().SetTextStr(std::string(c.text) + "\nnext\t\n");
        EXPECT_EQ(model.LineStore().RawRef(0), c.stored);
        EXPECT_EQ(model.LineStore().RawRef(1), c.keepBlanks ? "next   " : "next");
    }
}

// Here a tab fills up to the next stop. With stops at columns 8, 16, 24 and 32, "ab" gets six
// blanks, "c" seven, and the 14 letters from column 16 end at 30, which leaves two.
TEST(MemoSourceLoadSaveRules, KeptTabsReadBackInDisplayFormUpToTheTabStops) {
    TMemoSource model;
    model.SetOptions(model.Options() += TStringsOptions{soUseTabCharacter});
    model.Lines().SetTextStr("\tx\nab\tc\tdefghijklmnopq\tr");
    EXPECT_EQ(model.LineStore().RawRef(0), "\tx");
    EXPECT_EQ(model.Lines().Get(0), std::string(8, ' ') + "x");  // stops 9, 17, 25 ... (1-based)
    EXPECT_EQ(model.Lines().Get(1), "ab      c       defghijklmnopq  r");
    // Get works out the display form from the current stops, so the same line reads differently
    // without being set again: "ab" now gets two blanks to reach column 4.
    model.SetTabStops("4");
    EXPECT_EQ(model.Lines().Get(1), "ab  c   defghijklmnopq  r");
}

// A line of blanks only becomes empty but is still a line, hence the two breaks after "b".
TEST(MemoSourceLoadSaveRules, TrailingBlanksGoWhenNotKept) {
    TMemoSource model;
    model.KeepTrailingBlanks = false;
    model.Lines().SetTextStr("a  \nb \n  \n");
    EXPECT_EQ(model.Lines().GetTextStr(), "a\r\nb\r\n\r\n");
}

// A CR followed by LF is one break, and a lone LF or CR is one too, which makes four lines. The
// kind of break is not kept per line; the output format decides for the whole text.
TEST(MemoSourceLoadSaveRules, MixedLineBreaksAreWrittenInTheOutputForm) {
    TMemoSource model;
    model.Lines().SetTextStr("a\r\nb\nc\rd");
    ASSERT_EQ(model.GetLineCount(), 4);
    for (auto [format, expected] : {std::pair{ofWindows, "a\r\nb\r\nc\r\nd"}, std::pair{ofUnix, "a\nb\nc\nd"},
                                    std::pair{ofMac, "a\rb\rc\rd"}}) {
        model.OutFormat = format;
        std::ostringstream out;
        model.Lines().SaveToStream(out);
        EXPECT_EQ(out.str(), expected);
    }
}

// The break of the skipped line goes with it; otherwise an empty line would stand between "a" and
// "b".
TEST(MemoSourceLoadSaveRules, ReadOnlyLinesCanBeLeftOutOfTheSavedText) {
    TMemoSource model;
    model.Lines().SetTextStr("a\nsecret\nb");
    model.SetLineFlag(1, 1, true, lfReadOnly);
    model.SetOptions(model.Options() += TStringsOptions{soExcludeReadOnlyLines});
    std::ostringstream out;
    model.Lines().SaveToStream(out);
    EXPECT_EQ(out.str(), "a\r\nb");
}

class MemoSourceLoading : public vorlan::test::IsolatedTest {};

// In the text given to Load and returned by Show, @ is the caret and the brackets enclose the
// selection. The bookmark and the typed "x" give loading something to reset.
TEST_F(MemoSourceLoading, LoadResetsPositionsMarksAndHistory) {
    test::RecordingNotifier view;
    TMemoSource model;
    model.RegisterNotifier(&view, false);
    Load(model, "one\ntw[o\nthr]@ee");
    model.SetBookmark(1, {1, 1});
    test::Type(model, "x");
    ASSERT_TRUE(model.Modified());
    // Drops the notices of the set-up, so that the first one recorded below comes from the load.
    view.notices.clear();

    std::istringstream in("new\r\ntext");
    model.LoadFromStream(in);
    EXPECT_EQ(Show(model), "@new\ntext");
    EXPECT_FALSE(model.Modified());
    EXPECT_FALSE(model.CanUndo());
    TPoint p;
    EXPECT_FALSE(model.GetBookmark(1, p));
    ASSERT_FALSE(view.notices.empty());
    EXPECT_TRUE(view.notices[0].state.Has(msParserChanged));
    EXPECT_TRUE(view.notices[0].state.Has(msCountChanged));
    EXPECT_EQ(view.notices[0].kind, ckLoadFromStream);
}

// A depth of 0 after the exception matters because an update bracket left open would hold back
// later notices.
TEST_F(MemoSourceLoading, FailedReadRaisesAndKeepsTheText) {
    TMemoSource model;
    Load(model, "keep@");
    EXPECT_THROW(model.LoadFromFile((env.TempDir() / "missing.html").string()), foundation::Error);
    EXPECT_EQ(Show(model), "keep@");
    EXPECT_EQ(model.UpdateDepth(), 0);
}

TEST(MemoSourceLines, ChangesBehindTheUserKeepCaretAndSelectionOnTheirText) {
    TMemoSource model;
    Load(model, "aaa\nb[bb\nccc]@\nddd");
    test::Type(model, "");
    // These are the positions the markup already describes: column first, then line, both counted
    // from 0.
    model.SetCaretPos(3, 2);
    model.SetSelection(stStreamSel, 1, 1, 3, 2);

    // Insert moves both ends of the selection and the caret down a line, Put leaves their columns
    // alone on the replaced line, and Delete of a line above moves them up again.
    model.Lines().Insert(0, "new first");
    EXPECT_EQ(Show(model), "new first\naaa\nb[bb\nccc]@\nddd");
    model.Lines().Put(3, "CCC");
    EXPECT_EQ(Show(model), "new first\naaa\nb[bb\nCCC]@\nddd");
    model.Lines().Delete(1);
    EXPECT_EQ(Show(model), "new first\nb[bb\nCCC]@\nddd");
    EXPECT_TRUE(model.Modified());
    EXPECT_FALSE(model.CanUndo()) << "changes through Lines cannot be undone";
}

// Brackets nest: the inner EndUpdate sends nothing, and the outer one sends a single notice for
// all three added lines.
TEST(MemoSourceLines, UpdateBracketMakesOneTransaction) {
    test::RecordingNotifier view;
    TMemoSource model;
    model.RegisterNotifier(&view, false);
    model.Lines().BeginUpdate();
    model.Lines().Add("a");
    model.Lines().Add("b");
    model.Lines().BeginUpdate();
    model.Lines().Add("c");
    model.Lines().EndUpdate();
    EXPECT_TRUE(view.notices.empty());
    model.Lines().EndUpdate();
    EXPECT_EQ(view.notices.size(), 1u);
    EXPECT_EQ(model.Lines().GetTextStr(), "a\r\nb\r\nc");
}

// Clear leaves no line at all, not one empty line, and takes the marks that refer to line numbers
// with it.
TEST(MemoSourceLines, ClearDropsBookmarksAndHiddenLines) {
    TMemoSource model;
    Load(model, "a\nb\nc");
    model.SetBookmark(3, {0, 2});
    model.HiddenLines().SetHidden(1, false);
    model.Lines().Clear();
    EXPECT_EQ(model.GetLineCount(), 0);
    EXPECT_EQ(model.Bookmarks().Count(), 0);
    EXPECT_TRUE(model.IsLineVisible(1));
}

// Symbols must not shift the text. With a stop every four columns the tabs cover column 3, columns
// 5 to 7 and columns 8 to 11, so "d" stands in column 12 in both forms; each tab shows one symbol
// and blanks for the rest.
TEST(MemoSourceLines, DisplayLineShowsSymbolsForBlanksAndTabs) {
    TMemoSource model;
    model.SetOptions(model.Options() += TStringsOptions{soUseTabCharacter});
    model.SetTabStops("4");
    model.KeepTrailingBlanks = true;
    model.Lines().SetTextStr("a b\tc\t\td");
    std::string text;
    model.GetDisplayLine(0, true, '.', '>', text);
    EXPECT_EQ(text, "a.b>c>   >  d");
    model.GetDisplayLine(0, false, '.', '>', text);
    EXPECT_EQ(text, "a b c       d");
    // A line number past the end empties the string, which still held the previous result.
    model.GetDisplayLine(5, true, '.', '>', text);
    EXPECT_EQ(text, "");
}

} // namespace
} // namespace editor
