// Layout of the view: the strips left of the text, line-number width, visible rows,
// rows of folded text, and measuring with proportional fonts.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <vector>
#include <ostream>
#include <string>

#include "editor/view/memo_view.h"

namespace editor {
namespace {

std::string Lines(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += "line\n";
    if (!text.empty()) text.pop_back();
    return text;
}

struct StripCase {
    const char* name;
    std::function<void(TViewSettings&)> set;
    int lines;
    int gutter;      // EffectiveGutterWidth
    int textLeft;    // TextLeft
};

void PrintTo(const StripCase& c, std::ostream* os) { *os << c.name; }

class DisplayRowsStrips : public ::testing::TestWithParam<StripCase> {};

// Cells of 8 x 16 pixels, a client of 185 x 89 (four rows fully visible below the first).
TEST_P(DisplayRowsStrips, WidthsFollowTheOptions) {
    const StripCase& c = GetParam();
    TMemoSource model;
    model.Lines().SetTextStr(Lines(c.lines));
    TMemoView view;
    TViewSettings s;
    c.set(s);
    view.SetSettings(s);
    view.SetSource(&model);
    EXPECT_EQ(view.EffectiveGutterWidth(), c.gutter);
    EXPECT_EQ(view.TextLeft(), c.textLeft);
}

INSTANTIATE_TEST_SUITE_P(
    Layout, DisplayRowsStrips,
    ::testing::Values(
        StripCase{"NothingByDefault", [](TViewSettings&) {}, 5, 0, 0},
        StripCase{"Gutter", [](TViewSettings& s) { s.DrawGutter = true; }, 5, 32, 32},
        // 1 digit: line count 9, and the row below the page shows line 5.
        StripCase{"NumbersInTheirOwnColumn", [](TViewSettings& s) { s.LineNumbers = true; }, 9, 0, 16},
        StripCase{"NumbersBesideTheGutter",
                  [](TViewSettings& s) {
                      s.DrawGutter = true;
                      s.LineNumbers = true;
                  },
                  9, 32, 48},
        // 4 digits + 1 cell = 40 pixels; the gutter widens to hold them.
        StripCase{"NumbersWidenANarrowGutter",
                  [](TViewSettings& s) {
                      s.DrawGutter = true;
                      s.GutterWidth = 10;
                      s.GutterLineIndent = 3;
                      s.LineNumbers = true;
                      s.LineNumbersOnGutter = true;
                      s.LimitLineNumbers = true;
                  },
                  9999, 45, 45},
        StripCase{"NumbersOnGutterWithoutGutterGetAColumn",
                  [](TViewSettings& s) {
                      s.GutterWidth = 10;
                      s.LineNumbers = true;
                      s.LineNumbersOnGutter = true;
                      s.LimitLineNumbers = true;
                  },
                  9999, 0, 40},
        StripCase{"FoldingStripIsOneLineHeight",
                  [](TViewSettings& s) {
                      s.DrawGutter = true;
                      s.Folding = true;
                  },
                  5, 32, 48},
        StripCase{"LeftIndentStrip",
                  [](TViewSettings& s) {
                      s.UseLeftIndent = true;
                      s.LeftIndent = 5;
                  },
                  5, 0, 5},
        StripCase{"LeftIndentNeedsItsOption", [](TViewSettings& s) { s.LeftIndent = 5; }, 5, 0, 0},
        StripCase{"NegativeLeftIndentIsZero",
                  [](TViewSettings& s) {
                      s.UseLeftIndent = true;
                      s.LeftIndent = -7;
                  },
                  5, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DisplayRows, LineNumberHandlerDecidesTheDigits) {
    TMemoSource model;
    model.Lines().SetTextStr(Lines(9999));
    TMemoView view;
    int asked = -1;
    view.OnGetLineNumber = [&](std::string& text, int& maxLen) {
        EXPECT_TRUE(text.empty());
        asked = maxLen;
        maxLen = 6;
    };
    TViewSettings s;
    s.LineNumbers = true;
    s.LimitLineNumbers = true;
    view.SetSettings(s);
    view.SetSource(&model);
    EXPECT_EQ(asked, 4);
    EXPECT_EQ(view.LineNumberWidth(), 7 * 8);
}

TEST(DisplayRows, LineNumberColumnWidensWhenLongerNumbersScrollIntoView) {
    TMemoSource model;
    model.Lines().SetTextStr(Lines(95));
    TMemoView view;
    TViewSettings s;
    s.LineNumbers = true;
    view.SetSettings(s);
    view.SetSource(&model);
    EXPECT_EQ(view.LineNumberDigits(), 2);
    // The row below the page is row 99: line number 100.
    view.SetTopLine(94);
    EXPECT_EQ(view.LineNumberDigits(), 3);
    EXPECT_EQ(view.TextLeft(), 4 * 8);
}

TEST(DisplayRows, VisibleLineCountCountsWholeRowsLessOne) {
    struct Case {
        int height;
        int lineHeight;
        int expected;
    };
    for (const Case c : {Case{95, 16, 4}, Case{96, 16, 5}, Case{15, 16, 0}, Case{0, 16, 0}, Case{40, 1, 40}}) {
        TFixedTextMetrics metrics(8, c.lineHeight);
        TMemoView view;
        view.SetMetrics(&metrics);
        view.SetClientSize(200, c.height);
        EXPECT_EQ(view.VisibleLineCount(), c.expected) << c.height << "/" << c.lineHeight;
    }
}

TEST(DisplayRows, HiddenLinesHaveNoRows) {
    TMemoSource model;
    model.Lines().SetTextStr("0\n1\n2\n3\n4\n5\n6\n7\n8\n9");
    for (int line : {3, 4, 5}) model.HiddenLines().SetHidden(line, false);
    TMemoView view;
    view.SetSource(&model);
    EXPECT_EQ(view.LastDisplayRow(), 9) << "without folding every line has a row";
    TViewSettings s;
    s.Folding = true;
    view.SetSettings(s);
    EXPECT_EQ(view.LastDisplayRow(), 6);
    EXPECT_EQ(view.DisplayToText({0, 3}), (TPoint{0, 6}));
    EXPECT_EQ(view.TextToDisplay({2, 7}), (TDisplayPos{2, 4}));
    EXPECT_EQ(view.RowsOfLine(4), 0);
    s.EndOfTextRow = true;
    view.SetSettings(s);
    EXPECT_EQ(view.LastDisplayRow(), 7) << "the end-of-text row adds one";
}

TEST(DisplayRows, FoldedAndWrappedRowsCombine) {
    TMemoSource model;
    model.Lines().SetTextStr("aaaa bbbb cccc\nhidden\naaaa bbbb cccc");
    model.HiddenLines().SetHidden(1, false);
    TMemoView view;
    TViewSettings s;
    s.Folding = true;
    s.WordWrap = true;
    s.BreakWordAtMargin = true;
    s.MarginPos = 10;
    view.SetSettings(s);
    view.SetSource(&model);
    EXPECT_EQ(view.LastTextRow(), 3);
    EXPECT_EQ(view.DisplayToText({2, 3}), (TPoint{12, 2}));
    EXPECT_EQ(view.TextToDisplay({12, 2}), (TDisplayPos{2, 3}));
}

// 'i' is narrow, 'm' wide, everything else one 8-pixel cell.
class DisplayRowsNarrowWide final : public TextMetrics {
public:
    int LineHeight() const override { return 16; }
    int CharWidth() const override { return 8; }
    int CharAdvance(unsigned char c, int) const override { return c == 'i' ? 4 : c == 'm' ? 12 : 8; }
};

TEST(DisplayRows, FittingCountsHalfCharactersAndBlanksPastTheText) {
    DisplayRowsNarrowWide metrics;
    TMemoView view;
    view.SetMetrics(&metrics);
    struct Case {
        const char* text;
        int room;
        bool wholeOnly;
        int count;
    };
    for (const Case c : {Case{"mim", 20, false, 2}, Case{"mim", 23, false, 3}, Case{"mim", 23, true, 2},
                         Case{"mim", 28, true, 3}, Case{"ab", 40, true, 5}, Case{"ab", 45, false, 6},
                         Case{"ab", 43, false, 5}, Case{"", 17, true, 2}, Case{"mim", 0, false, 0}}) {
        EXPECT_EQ(view.FitChars(c.text, {}, 0, 0, c.room, c.wholeOnly).Count, c.count)
            << c.text << " in " << c.room << (c.wholeOnly ? " whole" : "");
    }
    EXPECT_EQ(view.MeasureWidth("mim", {}, 0, 3, 0), 28);
    EXPECT_EQ(view.MeasureWidth("mim", {}, 0, 3, 2), 16 + 12) << "two indent blanks then 'm'";
}

// The cells of a part of a line (what a row of a long line paints) are the same cells, styles,
// marks and shown symbols as the whole line's from that column on, wherever the part starts:
// inside a tab's blanks, past the line's end, across a stand-in, short lines and long ones
// (read through the line's column index), with tab stops of their own.
TEST(DisplayRows, APartOfALineHasTheWholeLinesCellsThere) {
    std::mt19937 random(20261217);
    const std::vector<std::string> pieces = {"a", "ż", " ", "\t", "&#20013;", "<p>", "hello\tworld\t", "  \t "};
    for (const std::string stops : {"", "4", "3,7,20"}) {
        for (const size_t length : {size_t{40}, size_t{300}, size_t{9000}}) {
            SCOPED_TRACE("stops \"" + stops + "\", length " + std::to_string(length));
            std::string line;
            while (line.size() < length) line += pieces[random() % pieces.size()];
            TMemoSource model;
            if (!stops.empty()) model.SetTabStops(stops);
            model.Lines().SetTextStr(line + "\nnext");
            std::string attributes(line.size(), '\0');
            for (char& a : attributes) a = static_cast<char>(random() % 256);
            model.GetLineItem(0)->Attributes = attributes;
            TMemoView view;
            view.SetSource(&model);
            std::string text, styles, marks, shown;
            view.DisplayTextAndStyles(0, text, styles, marks);
            model.GetDisplayLine(0, true, '.', '>', shown);
            ASSERT_EQ(view.DisplayLength(0), static_cast<int>(text.size()));
            const int n = static_cast<int>(text.size());
            for (int k = 0; k < 200; ++k) {
                const int from = static_cast<int>(random() % static_cast<unsigned>(n + 10));
                const int to = from + static_cast<int>(random() % 150);
                SCOPED_TRACE(std::to_string(from) + ".." + std::to_string(to));
                std::string partText, partStyles, partMarks;
                view.DisplayCells(0, from, to, '\0', '\0', partText, partStyles, partMarks);
                const size_t at = static_cast<size_t>(std::min(from, n));
                const size_t count = static_cast<size_t>(std::max(0, std::min(to, n) - from));
                EXPECT_EQ(partText, text.substr(at, count));
                EXPECT_EQ(partStyles, styles.substr(at, count));
                EXPECT_EQ(partMarks, marks.substr(at, count));
                view.DisplayCells(0, from, to, '.', '>', partText, partStyles, partMarks);
                EXPECT_EQ(partText, shown.substr(at, count));
            }
        }
    }
}

// Advances that differ by character and by style (an odd style is wider), and fonts that can
// be changed under the view.
class StyledAdvances final : public TextMetrics {
public:
    int LineHeight() const override { return 16; }
    int CharWidth() const override { return 8; }
    int CharAdvance(unsigned char c, int style) const override {
        return 3 + (c * 7 + widen) % 9 + (style > 0 && style % 2 ? 2 : 0);
    }
    uint64_t Generation() const override { return generation; }
    int widen = 0;
    uint64_t generation = 0;
};

// A long line in a proportional font is measured from widths kept at steps of it: the width of
// any columns and the columns that fit into any room are what measuring the whole line's
// display text gives, for lines with tabs, references written as text and styles, from any
// column, with indent blanks; and after its styles, the tab stops or the fonts change
// without a change of its text.
void ShowInTheProportionalFont(TMemoView& view, const TextMetrics& metrics, TMemoSource& model) {
    view.SetMetrics(&metrics);
    TViewSettings settings;
    settings.UseMonoFont = false;
    view.SetSettings(settings);
    view.SetSource(&model);
}

TEST(DisplayRows, ALongLinesKeptWidthsMeasureAsTheWholeLine) {
    std::mt19937 random(20261218);
    const std::vector<std::string> pieces = {"a", "m", "\xBF", " ", "\t", "&#1055;", "<p>", "hello\tworld\t", "  \t "};
    StyledAdvances metrics;
    for (const size_t length : {size_t{5000}, size_t{40000}}) {
        std::string line;
        while (line.size() < length) line += pieces[random() % pieces.size()];
        TMemoSource model;
        model.Lines().SetTextStr(line + "\nnext");
        TMemoView view;
        ShowInTheProportionalFont(view, metrics, model);
        std::string attributes(line.size(), '\0');
        for (const char* change : {"styles", "same styles again", "marks only", "styles for half the line", "tab stops",
                                   "fonts", "styles cleared"}) {
            SCOPED_TRACE(std::to_string(length) + " bytes, after: " + change);
            const std::string what = change;
            if (what == "styles")
                for (char& a : attributes) a = static_cast<char>(random() % 256);
            if (what == "marks only")
                for (char& a : attributes) a = static_cast<char>(a ^ (random() % 2 ? 0x40 : 0x80));
            if (what == "styles for half the line") attributes.resize(attributes.size() / 2);
            if (what == "tab stops") model.SetTabStops("3,7,20");
            if (what == "fonts") {
                metrics.widen = 4;
                ++metrics.generation;
            }
            if (what == "styles cleared") attributes.clear();
            model.GetLineItem(0)->Attributes = attributes;
            std::string text, styles;
            view.DisplayTextAndStyles(0, text, styles);
            const int n = static_cast<int>(text.size());
            for (int k = 0; k < 60; ++k) {
                const int from = static_cast<int>(random() % static_cast<unsigned>(n + 10));
                const int to = k % 4 == 0 ? n + 5 : from + static_cast<int>(random() % 5000);
                ASSERT_EQ(view.ColumnsWidth(0, from, to), view.MeasureWidth(text, styles, from, std::min(to, n) - from, 0))
                    << from << ".." << to;
                const int indent = k % 3 == 0 ? static_cast<int>(random() % 6) : 0;
                const int room = static_cast<int>(random() % (k % 5 == 0 ? 400000 : 3000));
                const bool wholeOnly = k % 2 == 0;
                const TTextFit kept = view.FitColumns(0, from, indent, room, wholeOnly);
                const TTextFit whole = view.FitChars(text, styles, from, indent, room, wholeOnly);
                ASSERT_EQ(kept.Count, whole.Count) << "from " << from << ", indent " << indent << ", room " << room;
                ASSERT_EQ(kept.Width, whole.Width) << "from " << from << ", indent " << indent << ", room " << room;
            }
        }
    }
}

// Typing along a long line measures again only from the step before the change: what is
// kept must measure as the whole line does after every kind of change, one or several
// between two measures, with colours that change left of the typed text too.
TEST(DisplayRows, ALongLinesKeptWidthsFollowTypingAlongIt) {
    std::mt19937 random(20261219);
    const std::vector<std::string> pieces = {"a", "m", "\xBF", " ", "\t", "&#1055;", "<p>", "hello\tworld\t", "  \t "};
    StyledAdvances metrics;
    std::string line;
    while (line.size() < 30000) line += pieces[random() % pieces.size()];
    TMemoSource model;
    model.Lines().SetTextStr(line + "\nnext");
    model.GetLineItem(0)->Attributes.assign(line.size(), '\0');
    for (char& a : model.GetLineItem(0)->Attributes) a = static_cast<char>(random() % 4);
    TMemoView view;
    ShowInTheProportionalFont(view, metrics, model);
    for (int round = 0; round < 120; ++round) {
        const int edits = 1 + static_cast<int>(random() % 3);
        std::string done;
        for (int e = 0; e < edits; ++e) {
            const int length = model.DisplayLength(model.LineStore().RawRef(0));
            // Most edits near the end, as typing goes; some anywhere, inside tabs too.
            const int column = random() % 3 ? std::max(length - static_cast<int>(random() % 3000), 0)
                                            : static_cast<int>(random() % static_cast<unsigned>(length + 1));
            model.SetCaretPos(column, 0);
            switch (random() % 6) {
            case 0: model.DeleteAtCaret(1 + static_cast<int>(random() % 20)); done += " delete"; break;
            case 1: {
                // Colours change left of the caret as well (a token that reaches into it).
                std::string& a = model.GetLineItem(0)->Attributes;
                for (int k = 0; k < 50 && !a.empty(); ++k) a[random() % a.size()] = static_cast<char>(random() % 4);
                done += " colours";
                break;
            }
            case 2: model.Lines().Put(1, model.LineStore().RawRef(1) + "y"); done += " other line"; break;
            default: model.InsertAtCaret(pieces[random() % pieces.size()]); done += " insert"; break;
            }
        }
        SCOPED_TRACE("round " + std::to_string(round) + ":" + done);
        std::string text, styles;
        view.DisplayTextAndStyles(0, text, styles);
        const int n = static_cast<int>(text.size());
        for (int k = 0; k < 6; ++k) {
            const int from = k == 0 ? 0 : static_cast<int>(random() % static_cast<unsigned>(n + 10));
            const int to = k < 2 ? n + 5 : from + static_cast<int>(random() % 5000);
            ASSERT_EQ(view.ColumnsWidth(0, from, to), view.MeasureWidth(text, styles, from, std::min(to, n) - from, 0))
                << from << ".." << to;
        }
    }
}

} // namespace
} // namespace editor
