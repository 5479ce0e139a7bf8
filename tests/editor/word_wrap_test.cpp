// Word wrap of the view: how lines break into rows, lazy wrapping of large documents,
// and the exactness of the text <-> display mapping after edits.
#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "editor/view/memo_view.h"

namespace editor {
namespace {

// Wrap at the margin: rows of at most margin characters (wrap width margin - 1).
TViewSettings AtMargin(int margin, bool withIndent = false) {
    // MarginPos counts characters: a margin of 10 allows a row of ten, the blank at its end
    // included.
    TViewSettings s;
    s.WordWrap = true;
    s.BreakWordAtMargin = true;
    s.MarginPos = margin;
    s.WrapWithIndent = withIndent;
    s.ClientWidth = 800;
    s.ClientHeight = 160;
    return s;
}

// Every row of the text as shown: indent blanks, then the row's characters.
std::string ShownRows(TMemoView& view) {
    // A "|" stands between rows whether the text wraps there or a line really ends, so "aaaa bbbb
    // |cc|next" is two lines in three rows.
    std::string out;
    for (int row = 0; row <= view.LastTextRow(); ++row) {
        const TRowSegment seg = view.RowSegment(row);
        const std::string line = view.Source().Lines().Get(seg.Line);
        if (row > 0) out += '|';
        // Start and Length refer to the stored line; the indent blanks exist only on display and
        // have to be added here.
        out += std::string(static_cast<size_t>(seg.Indent), ' ') +
               line.substr(static_cast<size_t>(seg.Start), static_cast<size_t>(seg.Length));
    }
    return out;
}

struct BreakCase {
    const char* name;
    const char* text;
    int margin;
    bool withIndent;
    const char* rows;
};

// GoogleTest finds this by argument-dependent lookup and prints the case by its name instead of
// its raw bytes, so it must stay in the namespace of BreakCase.
void PrintTo(const BreakCase& c, std::ostream* os) { *os << c.name; }

class WordWrapBreaks : public ::testing::TestWithParam<BreakCase> {};

TEST_P(WordWrapBreaks, LineBecomesTheseRows) {
    const BreakCase& c = GetParam();
    TMemoSource model;
    // The delimiters decide where a row may end inside a word, so the cases with "=", "/", "$" and
    // "<" depend on this set.
    model.SetDelimeters("<>/$=\"");
    model.Lines().SetTextStr(c.text);
    TMemoView view;
    view.SetSettings(AtMargin(c.margin, c.withIndent));
    view.SetSource(&model);
    EXPECT_EQ(ShownRows(view), c.rows);
}

// With a margin of 4, "x=yyyyy" may break after "=", and the five letters left are cut into four
// and one. "x$yyyyy" may not break after "$", so it is cut at the full four characters. In
// IndentCarriesOn each row has four blanks of indent, leaving six characters, enough for one word
// and its blank. The case names become part of the test names, so they must be unique and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Rows, WordWrapBreaks,
    ::testing::Values(
        BreakCase{"WordsBreakAfterTheBlank", "aaaa bbbb cccc", 10, false, "aaaa bbbb |cccc"},
        BreakCase{"LongWordIsCut", "aaaaaaaaaaaaaa", 10, false, "aaaaaaaaaa|aaaa"},
        BreakCase{"ShortLineIsOneRow", "aaaa bbbb", 10, false, "aaaa bbbb"},
        BreakCase{"ExactlyOneRowFull", "aaaaaaaaaa", 10, false, "aaaaaaaaaa"},
        BreakCase{"NeverAfterAngleBracket", "ab <cdef", 5, false, "ab |<cdef"},
        BreakCase{"NeverAfterSlash", "x/yyyyy", 4, false, "x/yy|yyy"},
        BreakCase{"NeverAfterDollar", "x$yyyyy", 4, false, "x$yy|yyy"},
        BreakCase{"OtherDelimiterEndsRow", "x=yyyyy", 4, false, "x=|yyyy|y"},
        BreakCase{"IndentCarriesOn", "    aaaa bbbb cccc dddd", 10, true,
                  "    aaaa |    bbbb |    cccc |    dddd"},
        BreakCase{"NoIndentWithoutOption", "    aaaa bbbb cccc dddd", 10, false, "    aaaa |bbbb cccc |dddd"},
        BreakCase{"EmptyLine", "", 10, false, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// While a view wraps, its model loses block selection: bkBoth becomes bkStreamSel and bkBlockSel
// becomes bkNone. The former value belongs to the model, not the view, and must come back both
// when the view changes its source and when wrapping is switched off.
TEST(WordWrap, SwitchingOffDropsRowsAndRestoresTheBlockOption) {
    TMemoSource model;
    model.Lines().SetTextStr("aaaa bbbb cccc dddd eeee");
    model.SetBlockOption(bkBoth);
    TMemoView view;
    view.SetSource(&model);
    view.SetSettings(AtMargin(10));
    EXPECT_EQ(view.LastTextRow(), 2);
    EXPECT_EQ(model.BlockOption(), bkStreamSel);
    TMemoSource other;
    other.SetBlockOption(bkBlockSel);
    view.SetSource(&other);
    EXPECT_EQ(model.BlockOption(), bkBoth) << "the model left gets its option back";
    EXPECT_EQ(other.BlockOption(), bkNone);
    // This also takes the view off the second model before that model is destroyed, which happens
    // first because it was declared last.
    view.SetSource(&model);
    EXPECT_EQ(other.BlockOption(), bkBlockSel);
    TViewSettings off = view.Settings();
    off.WordWrap = false;
    view.SetSettings(off);
    EXPECT_EQ(view.WrapList().Count(), 0);
    EXPECT_EQ(view.LastTextRow(), 0);
    EXPECT_EQ(model.BlockOption(), bkBoth);
}

TEST(WordWrap, TypingThatFillsALineAddsARow) {
    TMemoSource model;
    model.Lines().SetTextStr("aaaa bbbb\nnext");
    TMemoView view;
    view.SetSettings(AtMargin(10));
    view.SetSource(&model);
    view.SetFocused(true);
    // Pins the state before the edit: nine characters fit in one row, so row 1 is the second line.
    // The inserted text makes twelve, and "cc" moves to a row of its own.
    ASSERT_EQ(view.RowSegment(1).Line, 1);
    model.SetCaretPos(9, 0);
    model.InsertAtCaret(" cc");
    EXPECT_EQ(ShownRows(view), "aaaa bbbb |cc|next");
    model.Undo();
    EXPECT_EQ(ShownRows(view), "aaaa bbbb|next");
}

// Line i holds (i % 7) * 10 letters: with rows of 20 characters it takes 1, 1, 1, 2, 2,
// 3 or 3 rows. Counted here without the wrapper.
int ExpectedRows(int lineCount) {
    // Seven lines in sequence take 13 rows; the empty line still takes one.
    static const int rowsOf[7] = {1, 1, 1, 2, 2, 3, 3};
    int rows = 0;
    for (int i = 0; i < lineCount; ++i) rows += rowsOf[i % 7];
    return rows;
}

std::string LargeDocument(int lines) {
    std::string text;
    // A line averages 30 letters plus its break, so 32 bytes each avoid growing the buffer.
    text.reserve(static_cast<size_t>(lines) * 32);
    for (int i = 0; i < lines; ++i) {
        text.append(static_cast<size_t>((i % 7) * 10), 'x');
        text += '\n';
    }
    // Without the last break the text has exactly the requested number of lines and no empty one
    // at the end. The count must be at least 1, as pop_back needs a character to remove.
    text.pop_back();
    return text;
}

TEST(WordWrap, LargeDocumentWrapsOnlyNearTheViewAndTheRestOnDemand) {
    constexpr int kLines = 100000;
    TMemoSource model;
    model.Lines().SetTextStr(LargeDocument(kLines));
    ASSERT_EQ(model.GetLineCount(), kLines);
    TMemoView view;
    view.SetSettings(AtMargin(20));
    view.SetSource(&model);
    view.SetFocused(true);

    // Opening wraps the lines of the first 128 rows and no more.
    EXPECT_GT(view.WrappedUpTo(), 50);
    // At 13 rows for seven lines, 128 rows are about 69 lines, well inside these bounds.
    EXPECT_LT(view.WrappedUpTo(), 300);
    EXPECT_LT(view.WrapWork(), 300);

    // A jump into the middle wraps up to there, not to the end.
    EXPECT_EQ(view.TextToDisplay({0, 50000}).Row, ExpectedRows(50000));
    EXPECT_LT(view.WrappedUpTo(), 50200);

    // Scrolling to the end wraps the rest and lands on the exact last page.
    view.ScrollMessage(TScrollAxis::Vertical, TScrollCode::Bottom, 0);
    EXPECT_EQ(view.WrappedUpTo(), kLines);
    EXPECT_EQ(view.LastTextRow(), ExpectedRows(kLines) - 1);
    EXPECT_EQ(view.TopLine(), view.LastTextRow() - view.VisibleLineCount());
    EXPECT_EQ(model.GetCaretLine(), kLines - 1);
}

TEST(WordWrap, PagingDownReachesTheExactEnd) {
    constexpr int kLines = 20000;
    TMemoSource model;
    model.Lines().SetTextStr(LargeDocument(kLines));
    TMemoView view;
    view.SetSettings(AtMargin(20));
    view.SetSource(&model);
    int steps = 0;
    // Stops once a page down no longer moves the top row; starting from -1 lets the first pass
    // run, and the step limit ends the loop if scrolling never settles.
    for (int before = -1; before != view.TopLine() && steps < 100000; ++steps) {
        before = view.TopLine();
        view.ScrollMessage(TScrollAxis::Vertical, TScrollCode::PageDown, 0);
    }
    // Paging goes on until the last row is at the top, unlike the jump to the bottom, which keeps
    // a page of rows in view.
    EXPECT_EQ(view.TopLine(), ExpectedRows(kLines) - 1);
    EXPECT_EQ(view.WrappedUpTo(), kLines);
}

// Words of varied length, indents and empty lines.
std::string RandomText(std::mt19937& rng, int lines) {
    std::string text;
    for (int i = 0; i < lines; ++i) {
        // Lines may come out empty or as blanks only, and "<" between words adds places where a
        // row must not end.
        const int indent = static_cast<int>(rng() % 4) * 2;
        text.append(static_cast<size_t>(indent), ' ');
        const int words = static_cast<int>(rng() % 12);
        for (int w = 0; w < words; ++w) {
            text.append(1 + rng() % 9, static_cast<char>('a' + rng() % 26));
            text += rng() % 5 == 0 ? "<" : " ";
        }
        text += '\n';
    }
    return text;
}

// A column at a row break could be shown at the end of one row or the start of the next, so the
// way back must still give the same column. The model needs at least one line for the modulo. A
// failed ASSERT leaves only this helper, and the calling test goes on.
void ExpectRoundTrips(TMemoView& view, std::mt19937& rng, int count) {
    const TCustomMemoSource& model = view.Source();
    for (int k = 0; k < count; ++k) {
        const int line = static_cast<int>(rng() % static_cast<unsigned>(model.GetLineCount()));
        const int length = static_cast<int>(model.Lines().Get(line).size());
        // The modulo is by length + 1 so that the position after the last character is tried too.
        const TPoint p{static_cast<int>(rng() % static_cast<unsigned>(length + 1)), line};
        const TDisplayPos d = view.TextToDisplay(p);
        ASSERT_EQ(view.DisplayToText(d), p) << "line " << line << " column " << p.X << " row " << d.Row;
    }
}

// Breaks of every line against those of a view that wraps the text from scratch.
void ExpectSameBreaksAsFreshView(TMemoView& view) {
    TMemoView fresh;
    fresh.SetSettings(view.Settings());
    fresh.SetSource(&view.Source());
    const int last = view.Source().GetLineCount() - 1;
    // Wrapping is lazy, so both views are wrapped to the last line first; otherwise their lists
    // could differ merely in how far they reach.
    view.EnsureWrapped(last);
    fresh.EnsureWrapped(last);
    ASSERT_EQ(view.WrapList().Count(), fresh.WrapList().Count());
    for (int i = 0; i < fresh.WrapList().Count(); ++i) ASSERT_EQ(view.WrapList()[i], fresh.WrapList()[i]) << "entry " << i;
}

TEST(WordWrap, MappingStaysExactAfterRandomEdits) {
    std::mt19937 rng(20240611);
    TMemoSource model;
    model.SetDelimeters("<>/$=");
    model.Lines().SetTextStr(RandomText(rng, 3000));
    TMemoView view;
    view.SetSettings(AtMargin(16, true));
    view.SetSource(&model);
    view.SetFocused(true);
    ExpectRoundTrips(view, rng, 400);
    for (int round = 0; round < 6; ++round) {
        for (int e = 0; e < 40; ++e) {
            // Line count and length are read anew for each edit, because the edit before may have
            // changed them.
            const int line = static_cast<int>(rng() % static_cast<unsigned>(model.GetLineCount()));
            const int length = static_cast<int>(model.Lines().Get(line).size());
            model.SetCaretPos(static_cast<int>(rng() % static_cast<unsigned>(length + 1)), line);
            switch (rng() % 5) {
            // Up to 30 letters in one word exceed the margin of 16, so some inserted words have to
            // be cut.
            case 0: model.InsertAtCaret(std::string(1 + rng() % 30, 'q') + " w"); break;
            case 1: model.BreakLine(); break;
            case 2: model.DeleteAtCaret(1 + static_cast<int>(rng() % 20)); break;
            case 3: model.DeleteLine(); break;
            default: model.Undo(); break;
            }
        }
        // The round trips run before the comparison, which wraps the view to its end.
        ExpectRoundTrips(view, rng, 300);
        ExpectSameBreaksAsFreshView(view);
    }
}

TEST(WordWrap, RowsFollowEditsMadeThroughAnotherView) {
    TMemoSource model;
    model.Lines().SetTextStr("short\nshort\nshort");
    TMemoView left, right;
    left.SetSettings(AtMargin(10));
    right.SetSettings(AtMargin(10));
    left.SetSource(&model);
    right.SetSource(&model);
    left.SetFocused(true);
    model.SetCaretPos(5, 1);
    // Only the left view has the focus; the right one can learn of the change through the shared
    // model alone. "short and " fills ten characters, and "longer tail" would take eleven, so
    // "tail" gets its own row.
    model.InsertAtCaret(" and a much longer tail");
    EXPECT_EQ(ShownRows(right), ShownRows(left));
    EXPECT_EQ(ShownRows(right), "short|short and |a much |longer |tail|short");
}

} // namespace
} // namespace editor
