// Caret and coordinate mapping of the view (pixels, display rows, text positions) and the
// control's own editing commands, run against a real text model.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "editor/view/memo_view.h"
#include "memo_test_support.h"

namespace editor {
namespace {

using test::Load;
using test::Show;

// 8 x 16 cells; a 32-pixel gutter puts the text at x = 32.
TViewSettings WithGutter(std::function<void(TViewSettings&)> more = {}) {
    TViewSettings s;
    s.DrawGutter = true;
    s.ClientWidth = 400;
    // The extra settings are applied last, so a case can override the gutter or the width. The
    // default `more` is empty and calling an empty std::function throws, hence the test.
    if (more) more(s);
    return s;
}

// With the margin at 10, "aaaa bbbb cccc" becomes the rows "aaaa bbbb " (columns 0 to 9) and
// "cccc" (from column 10). The expected values of the wrapped cases rest on this split.
void WrapAt10(TViewSettings& s) {
    s.WordWrap = true;
    s.BreakWordAtMargin = true;
    s.MarginPos = 10;
}

// Continuation rows take over the indent of their line: "    aaaa bbbb" breaks at column 9, and
// "bbbb" is drawn four cells in.
void WrapAt10Indented(TViewSettings& s) {
    WrapAt10(s);
    s.WrapWithIndent = true;
}

struct PixelCase {
    const char* name;
    void (*set)(TViewSettings&);
    const char* text;
    int x, y;
    // When true, a point below the text gives the last line; when false, the line number runs on
    // past the end.
    bool limit;
    TPoint expected;
};

// GoogleTest finds this overload through the namespace of the type, so it must stay beside the
// struct. Without it a failing case is shown as raw bytes.
void PrintTo(const PixelCase& c, std::ostream* os) { *os << c.name; }

class CaretMappingPixels : public ::testing::TestWithParam<PixelCase> {};

TEST_P(CaretMappingPixels, PixelToTextPosition) {
    const PixelCase& c = GetParam();
    TMemoSource model;
    model.SetTabStops("5");
    // The option names are bit numbers, so they are shifted before being joined to the default
    // mask. This option keeps the tab of the "\tx" case in the text.
    model.SetOptions(TStringsOptions::FromBits(kDefaultStringsOptions | (1u << soUseTabCharacter)));
    model.Lines().SetTextStr(c.text);
    TMemoView view;
    view.SetSettings(WithGutter(c.set));
    view.SetSource(&model);
    EXPECT_EQ(view.PixelToTextPos(c.x, c.y, c.limit), c.expected);
}

// Stands in the table for cases that need nothing beyond the gutter settings.
void PlainView(TViewSettings&) {}

INSTANTIATE_TEST_SUITE_P(
    Table, CaretMappingPixels,
    ::testing::Values(
        PixelCase{"LeftHalfOfACharacter", PlainView, "abcdef", 32 + 16 + 3, 5, false, {2, 0}},
        PixelCase{"RightHalfGoesAfterIt", PlainView, "abcdef", 32 + 16 + 5, 5, false, {3, 0}},
        PixelCase{"SecondLine", PlainView, "abc\nabcdef", 32 + 8, 16, false, {1, 1}},
        PixelCase{"PastTheLineEnd", PlainView, "abc", 32 + 20 * 8, 0, false, {20, 0}},
        PixelCase{"GutterGivesANegativeColumn", PlainView, "abc", 5, 0, false, {-3, 0}},
        PixelCase{"BelowTheTextWithLimit", PlainView, "a\nb\nc", 40, 200, true, {1, 2}},
        PixelCase{"BelowTheTextWithoutLimit", PlainView, "a\nb\nc", 40, 200, false, {1, 12}},
        PixelCase{"AfterATabCountsDisplayColumns", PlainView, "\tx", 32 + 4 * 8 + 1, 0, false, {4, 0}},
        PixelCase{"ContinuationRow", WrapAt10, "aaaa bbbb cccc", 32 + 2 * 8, 16, false, {12, 0}},
        PixelCase{"PastTheEndOfABrokenRow", WrapAt10, "aaaa bbbb cccc", 32 + 15 * 8, 0, false, {9, 0}},
        PixelCase{"PastTheEndOfTheLastRow", WrapAt10, "aaaa bbbb cccc", 32 + 30 * 8, 16, false, {14, 0}},
        PixelCase{"InsideTheIndentOfARow", WrapAt10Indented, "    aaaa bbbb", 32 + 8, 16, false, {9, 0}},
        PixelCase{"AfterTheIndentOfARow", WrapAt10Indented, "    aaaa bbbb", 32 + 5 * 8 + 1, 16, false, {10, 0}},
        PixelCase{"RowAfterAWrappedLine", WrapAt10, "aaaa bbbb cccc\nzz", 32 + 8, 32, false, {1, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

struct PositionCase {
    const char* name;
    void (*set)(TViewSettings&);
    const char* text;
    // X is the column and Y the line of the text, not the display row; wrapping can put the two
    // apart.
    TPoint position;
    TPixelPoint expected;
};

void PrintTo(const PositionCase& c, std::ostream* os) { *os << c.name; }

class CaretMappingPositions : public ::testing::TestWithParam<PositionCase> {};

TEST_P(CaretMappingPositions, TextPositionToPixel) {
    const PositionCase& c = GetParam();
    TMemoSource model;
    model.Lines().SetTextStr(c.text);
    TMemoView view;
    view.SetSettings(WithGutter(c.set));
    view.SetSource(&model);
    EXPECT_EQ(view.TextPosToPixel(c.position), c.expected);
}

// Column 12 of the wrapped line is the third character of its second row, so x = 32 + (12 - 10) *
// 8 and y = 16. The column where a row breaks belongs to the row it starts: 10 maps to the left
// edge of the second row. With an indent, column 9 starts the second row but is drawn after four
// blank cells, at 32 + 32.
INSTANTIATE_TEST_SUITE_P(
    Table, CaretMappingPositions,
    ::testing::Values(
        PositionCase{"Start", PlainView, "abc", {0, 0}, {32, 0}},
        PositionCase{"Inside", PlainView, "abc\nabcdef", {3, 1}, {32 + 24, 16}},
        PositionCase{"PastTheEnd", PlainView, "abc", {7, 0}, {32 + 56, 0}},
        PositionCase{"ContinuationRow", WrapAt10, "aaaa bbbb cccc", {12, 0}, {32 + 16, 16}},
        PositionCase{"BreakColumnStartsTheNextRow", WrapAt10, "aaaa bbbb cccc", {10, 0}, {32, 16}},
        PositionCase{"IndentedRow", WrapAt10Indented, "    aaaa bbbb", {9, 0}, {32 + 32, 16}},
        // A caret far past the end of a wrapped line goes on over the following rows.
        PositionCase{"FarPastTheEndWithWrap", WrapAt10, "abc\nx\ny", {25, 0}, {32, 32}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CaretMapping, ScrolledViewShiftsBothWays) {
    TMemoSource model;
    std::string text;
    for (int i = 0; i < 30; ++i) text += "0123456789012345678901234567890123456789\n";
    model.Lines().SetTextStr(text);
    TMemoView view;
    view.SetSettings(WithGutter());
    view.SetSource(&model);
    view.SetTopLine(5);
    view.SetLeftCol(3);
    EXPECT_EQ(view.TextPosToPixel({10, 7}), (TPixelPoint{32 + 7 * 8, 32}));
    EXPECT_EQ(view.PixelToTextPos(32 + 7 * 8, 32, true), (TPoint{10, 7}));
    EXPECT_EQ(view.TextPosToPixel({1, 4}).Y, -16) << "rows above the view are above the client";
}

// 'i' is narrow, 'm' wide, everything else one 8-pixel cell.
class NarrowWide final : public TextMetrics {
public:
    int LineHeight() const override { return 16; }
    int CharWidth() const override { return 8; }
    // "mimi" therefore has its character edges at 0, 12, 16, 28 and 32 pixels.
    int CharAdvance(unsigned char c, int) const override { return c == 'i' ? 4 : c == 'm' ? 12 : 8; }
};

TEST(CaretMapping, ProportionalFontsMeasureCharacters) {
    // Declared before the view, so it is destroyed after it.
    NarrowWide metrics;
    TMemoSource model;
    model.Lines().SetTextStr("mimi");
    TMemoView view;
    view.SetMetrics(&metrics);
    TViewSettings s = WithGutter();
    s.UseMonoFont = false;
    view.SetSettings(s);
    view.SetSource(&model);
    EXPECT_EQ(view.TextPosToPixel({2, 0}).X, 32 + 16);
    // The text is 32 pixels wide; the two columns past its end count as ordinary 8-pixel cells.
    EXPECT_EQ(view.TextPosToPixel({6, 0}).X, 32 + 32 + 16) << "blanks past the text";
    // The second "m" covers pixels 16 to 28 with its middle at 22: offset 18 falls before the
    // middle and gives column 2, offset 23 after it and gives 3.
    EXPECT_EQ(view.PixelToTextPos(32 + 18, 0, false).X, 2);
    EXPECT_EQ(view.PixelToTextPos(32 + 23, 0, false).X, 3);
}

TEST(CaretMapping, CaretShape) {
    TMemoSource model;
    model.Lines().SetTextStr("abc\ndef");
    TMemoView view;
    view.SetSettings(WithGutter([](TViewSettings& s) { s.OverwriteCaret = true; }));
    view.SetSource(&model);
    model.SetCaretPos(2, 1);
    // The setting OverwriteCaret alone leaves a two-pixel bar; the caret widens once the model
    // itself is in overwrite mode.
    EXPECT_EQ(view.ComputeCaret(), (TCaretShape{32 + 16, 16, 2, 16, false}));
    view.SetFocused(true);
    EXPECT_TRUE(view.Caret().Visible);
    model.SetOverwriteMode(true);
    EXPECT_EQ(view.ComputeCaret().Width, 8) << "an overwrite caret covers the character";
    model.SetOverwriteMode(false);
    view.SetLeftCol(5);
    // Plain arithmetic would give 32 + (2 - 5) * 8 = 8, which lies over the gutter, so a position
    // outside the client is reported instead.
    EXPECT_EQ(view.ComputeCaret().X, -18) << "left of the text the caret is out of sight";
    // Settings are replaced as a whole, so the current ones are copied and one field is changed; a
    // fresh object would drop the gutter.
    TViewSettings hidden = view.Settings();
    hidden.HideCaret = true;
    view.SetSettings(hidden);
    EXPECT_EQ(view.ComputeCaret(), (TCaretShape{-5, -5, 1, 1, true}));
}

// Vertical moves in display rows remember the pixel column across a short line.
struct VerticalCase {
    const char* name;
    bool wrap;
    bool proportional;
    // Unlike the other two switches, this one goes into the options of the model, not the settings
    // of the view. Each case turns on exactly one of the three.
    bool retainColumn;
};

void PrintTo(const VerticalCase& c, std::ostream* os) { *os << c.name; }

class CaretMappingVertical : public ::testing::TestWithParam<VerticalCase> {};

TEST_P(CaretMappingVertical, ShortLineDoesNotLoseTheColumn) {
    const VerticalCase& c = GetParam();
    TMemoSource model;
    TStringsOptions o = TStringsOptions::FromBits(kDefaultStringsOptions);
    // Holds the caret inside the line, so that "b" forces it from column 6 to 1. Without that
    // there would be no lost column to restore.
    o.Include(soLimitEOL);
    if (c.retainColumn) o.Include(soRetainColumn);
    model.SetOptions(o);
    model.Lines().SetTextStr("aaaaaaaa\nb\naaaaaaaa");
    TMemoView view;
    TViewSettings s = WithGutter();
    s.WordWrap = c.wrap;
    s.UseMonoFont = !c.proportional;
    view.SetSettings(s);
    view.SetSource(&model);
    view.SetFocused(true);
    model.SetCaretPos(6, 0);
    view.CaretDown();
    EXPECT_EQ(model.GetCaretPoint(), (TPoint{1, 1}));
    view.CaretDown();
    EXPECT_EQ(model.GetCaretPoint(), (TPoint{6, 2}));
    view.CaretUp();
    view.CaretUp();
    EXPECT_EQ(model.GetCaretPoint(), (TPoint{6, 0}));
    view.CaretUp();
    EXPECT_EQ(model.GetCaretPoint(), (TPoint{6, 0})) << "up from the first row stays";
    // Typing ends the series: the column of the edit counts from then on.
    view.CaretDown();
    test::Type(model, "x");
    view.CaretDown();
    // The caret stood at column 1 of "b" and the typed "x" moved it to 2. That replaces the
    // remembered 6, so the next move down lands on 2.
    EXPECT_EQ(model.GetCaretPoint(), (TPoint{2, 2}));
}

INSTANTIATE_TEST_SUITE_P(Modes, CaretMappingVertical,
                         ::testing::Values(VerticalCase{"WordWrap", true, false, false},
                                           VerticalCase{"ProportionalFont", false, true, false},
                                           VerticalCase{"RetainColumn", false, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CaretMapping, VerticalMovesFollowWrappedRows) {
    TMemoSource model;
    model.Lines().SetTextStr("aaaa bbbb cccc\nxy");
    TMemoView view;
    TViewSettings s = WithGutter(WrapAt10);
    view.SetSettings(s);
    view.SetSource(&model);
    view.SetFocused(true);
    // Two cells into the first row; the same place on the second row is 10 + 2 = 12.
    model.SetCaretPos(2, 0);
    view.CaretDown();
    EXPECT_EQ(model.GetCaretPoint(), (TPoint{12, 0})) << "the second row of the same line";
    view.CaretDown();
    EXPECT_EQ(model.GetCaretPoint(), (TPoint{2, 1}));
    view.CaretDown();
    EXPECT_EQ(model.GetCaretPoint(), (TPoint{2, 1})) << "past the last row: the last line, the column kept";

    model.Lines().SetTextStr("aa bb\naaaa bbbb cccc");
    // Column 10 is past the end of the five-character line, which this model's options allow.
    model.SetCaretPos(10, 0);
    view.CaretDown();
    EXPECT_EQ(model.GetCaretPoint(), (TPoint{9, 1})) << "the end of a broken row, not the next row";
    view.CaretDown();
    // The column aimed at is still 10, not the 9 the caret was held to on the row above: 10 + 10 =
    // 20, past the end of "cccc" at 14.
    EXPECT_EQ(model.GetCaretPoint(), (TPoint{20, 1})) << "the last row keeps the pixel column";
}

// ---- commands

struct CaretCommandCase {
    const char* name;
    void (TMemoView::*command)();
    // "@" marks the caret and "[" and "]" enclose the selection; Load reads these marks and Show
    // writes them. The text of a case must not use these characters itself.
    const char* before;
    const char* after;
};

void PrintTo(const CaretCommandCase& c, std::ostream* os) { *os << c.name; }

class ControlCommands : public ::testing::TestWithParam<CaretCommandCase> {};

TEST_P(ControlCommands, ChangeTheTextAsOneUndoStep) {
    const CaretCommandCase& c = GetParam();
    TMemoSource model;
    Load(model, c.before);
    TMemoView view;
    view.SetSource(&model);
    view.SetFocused(true);
    (view.*c.command)();
    EXPECT_EQ(Show(model), c.after);
    // The conversion to std::string compares contents instead of pointers. Cases that expect no
    // change skip the undo, as they have no step to take back.
    if (std::string(c.before) != c.after) {
        model.Undo();
        std::string plain;
        for (char ch : std::string(c.before))
            if (ch != '@' && ch != '[' && ch != ']') plain += ch;
        // A single Undo must bring back the whole text, so a command that recorded two steps fails
        // here. The caret after the undo is not compared.
        EXPECT_EQ(test::Text(model), plain);
    }
}

// The caret travels with its line and keeps its column. Line breaks stay between the lines: moving
// "cc" up from the end, where no break follows it, gives "a\ncc\nb" without an added or lost one.
INSTANTIATE_TEST_SUITE_P(
    Lines, ControlCommands,
    ::testing::Values(
        CaretCommandCase{"MoveLineUp", &TMemoView::MoveLineUp, "a\nb@x\nc", "b@x\na\nc"},
        CaretCommandCase{"MoveLineUpFromTheLastLine", &TMemoView::MoveLineUp, "a\nb\nc@c", "a\nc@c\nb"},
        CaretCommandCase{"MoveLineUpOnTheFirstLine", &TMemoView::MoveLineUp, "a@a\nb", "a@a\nb"},
        CaretCommandCase{"MoveLineUpEmptyLine", &TMemoView::MoveLineUp, "a\n@\nc", "@\na\nc"},
        CaretCommandCase{"MoveLineDown", &TMemoView::MoveLineDown, "a@a\nb\nc", "b\na@a\nc"},
        CaretCommandCase{"MoveLineDownBeforeTheLast", &TMemoView::MoveLineDown, "a\nbb@b\nc", "a\nc\nbb@b"},
        CaretCommandCase{"MoveLineDownOnTheLastLine", &TMemoView::MoveLineDown, "a\nb@", "a\nb@"},
        CaretCommandCase{"MoveLineDownOfTwoLines", &TMemoView::MoveLineDown, "@ab\ncd", "cd\n@ab"},
        CaretCommandCase{"DeleteSelection", &TMemoView::DeleteSelection, "a[bc]@d", "a@d"}),
    [](const auto& info) { return std::string(info.param.name); });

class ControlCommandsView : public ::testing::Test {
protected:
    // No gutter is asked for here, so unlike in the mapping tests above, the text starts at x = 0.
    void Open(const std::string& marked, std::function<void(TViewSettings&)> more = {}) {
        Load(model, marked);
        TViewSettings s;
        s.ClientWidth = 400;
        if (more) more(s);
        view.SetSettings(s);
        view.SetSource(&model);
        view.SetFocused(true);
    }
    // Declared before the view, so the view is destroyed first, while its source still exists.
    TMemoSource model;
    TMemoView view;
};

TEST_F(ControlCommandsView, NotePadCursorCrossesLineEnds) {
    Open("one  \ntwo\n@three", [](TViewSettings& s) { s.NotePadCursorStyle = true; });
    view.CaretLeft();
    EXPECT_EQ(Show(model), "one  \ntwo@\nthree");
    view.CaretRight();
    EXPECT_EQ(Show(model), "one  \ntwo\n@three");
    // The first step crosses to the end of "two", the other three walk back over its letters.
    for (int i = 0; i < 4; ++i) view.CaretLeft();
    EXPECT_EQ(Show(model), "one  \n@two\nthree");
    // The model keeps trailing blanks once the caret has left a line; until then the
    // move skips them.
    model.KeepTrailingBlanks = false;
    view.CaretLeft();
    EXPECT_EQ(Show(model), "one@  \ntwo\nthree");
    model.SetCaretPos(0, 1);
    // The caret has been off the first line since the last check, so the same move now stops after
    // the blanks, at column 5 instead of 3.
    view.CaretLeft();
    EXPECT_EQ(Show(model), "one  @\ntwo\nthree");
    model.SetCaretPos(5, 2);
    // A second model without a view gives the expected position, so the test does not fix what
    // Right does at the end of the last line.
    TMemoSource plain;
    Load(plain, "one  \ntwo\nthree@");
    view.CaretRight();
    plain.CaretRight();
    EXPECT_EQ(model.GetCaretPoint(), plain.GetCaretPoint()) << "the last line ends as the model's own Right";
}

TEST_F(ControlCommandsView, SelectLeftAcrossTheLineStart) {
    Open("ab\n@cd", [](TViewSettings& s) { s.NotePadCursorStyle = true; });
    view.SelectLeft();
    EXPECT_EQ(Show(model), "ab@[\n]cd");
}

TEST_F(ControlCommandsView, HiddenCaretScrollsInstead) {
    std::string text;
    for (int i = 0; i < 30; ++i) text += "line\n";
    Open("@" + text, [](TViewSettings& s) { s.HideCaret = true; });
    view.CaretDown();
    view.CaretDown();
    EXPECT_EQ(view.TopLine(), 2);
    view.CaretUp();
    EXPECT_EQ(view.TopLine(), 1);
    view.CaretRight();
    EXPECT_EQ(view.LeftCol(), 1);
    // All the moves so far went into TopLine and LeftCol; the caret has not left the origin.
    EXPECT_EQ(model.GetCaretPoint(), (TPoint{0, 0}));
    view.CaretLineStart();
    EXPECT_EQ(view.LeftCol(), 0);
}

TEST_F(ControlCommandsView, HomeAndEndKeepToTheWrappedRow) {
    Open("aaaa bbbb cc@cc", WrapAt10);
    // Goes to column 10, where the second row starts, not to column 0 of the line.
    view.CaretLineStart();
    EXPECT_EQ(Show(model), "aaaa bbbb @cccc");
    view.CaretLineEnd();
    EXPECT_EQ(Show(model), "aaaa bbbb cccc@");
    model.SetCaretPos(2, 0);
    // Stops at column 9, before the blank: column 10 would show the caret at the start of the next
    // row.
    view.CaretLineEnd();
    EXPECT_EQ(Show(model), "aaaa bbbb@ cccc") << "the caret stays on its row";
    view.SelectLineStart();
    EXPECT_EQ(Show(model), "@[aaaa bbbb] cccc");
}

TEST_F(ControlCommandsView, PagesMoveTheCaretByTheVisibleRows) {
    std::string text;
    for (int i = 0; i < 30; ++i) text += "abcdef\n";
    // Puts the caret mark at column 2 of the first line and leaves the text itself as built.
    Open("ab@" + text.substr(2));
    view.PageDown();
    EXPECT_EQ(model.GetCaretPoint(), (TPoint{2, 4}));
    EXPECT_EQ(view.TopLine(), 0);
    view.PageDown();
    EXPECT_EQ(model.GetCaretPoint(), (TPoint{2, 8}));
    EXPECT_EQ(view.TopLine(), 4);
    view.PageUp();
    EXPECT_EQ(model.GetCaretPoint(), (TPoint{2, 4}));
    view.SetTopLine(10);
    model.SetCaretPos(1, 12);
    view.CaretPageTop();
    EXPECT_EQ(model.GetCaretPoint(), (TPoint{1, 10}));
    view.CaretPageBottom();
    EXPECT_EQ(model.GetCaretPoint(), (TPoint{1, 14}));
    view.ScrollUpKeepCaret();
    EXPECT_EQ(view.TopLine(), 9);
    EXPECT_EQ(model.GetCaretPoint(), (TPoint{1, 13}));
    view.SelectPageUp();
    EXPECT_TRUE(model.HasSelection());
    EXPECT_EQ(model.GetSelectionRect(), (TRect{1, 9, 1, 13}));
}

TEST_F(ControlCommandsView, GoToLineAsksAndCentres) {
    std::string text;
    for (int i = 0; i < 60; ++i) text += "x\n";
    Open("@" + text);
    std::string asked;
    // The value goes both ways: it comes in as the current line and goes out as the answer.
    // Returning false means the dialog was cancelled.
    view.OnNumberInput = [&](const std::string& caption, const std::string& prompt, int& value) {
        asked = caption + "|" + prompt + "|" + std::to_string(value);
        value = 25;
        return true;
    };
    view.GoToLineDialog();
    EXPECT_EQ(asked, "Go to line Number|&Enter new line number:|1");
    EXPECT_EQ(model.GetCaretPoint(), (TPoint{0, 24}));
    EXPECT_EQ(view.TopLine(), 22);
    view.OnNumberInput = [](const std::string&, const std::string&, int& value) {
        value = 3;
        return false;
    };
    view.GoToLineDialog();
    EXPECT_EQ(model.GetCaretLine(), 24) << "cancel leaves the caret";
}

TEST_F(ControlCommandsView, TemplateLeavesTheCaretAtItsBar) {
    Open("    fn@");
    model.SetTemplatesType("Custom");
    // Each entry holds the name, a description and the lines to insert. The "|" sets where the
    // caret ends up and is not inserted.
    model.SetCodeTemplates({{"fn", "call", {"call(|)"}}, {"iff", "if", {"if (|) {", "}"}}});
    view.InsertCodeTemplate();
    EXPECT_EQ(Show(model), "    call(@)");
    // One Undo brings back the typed name too, so replacing it and inserting the template form one
    // step.
    model.Undo();
    EXPECT_EQ(Show(model), "    fn@");

    Load(model, "    iff@");
    view.InsertCodeTemplate();
    // The second line of the template receives the four blanks of the line it was typed on, and
    // the caret goes to the bar on the first line, not to the end.
    EXPECT_EQ(Show(model), "    if (@) {\n    }");
}

TEST_F(ControlCommandsView, TemplateListWhenSeveralMatch) {
    Open("f@");
    model.SetTemplatesType("Custom");
    // Both names begin with the typed "f", so the choice is handed to the callback instead of a
    // template being inserted.
    model.SetCodeTemplates({{"fa", "first", {"A|"}}, {"fb", "second", {"B|"}}});
    std::vector<TemplateEntry> offered;
    TPixelPoint where;
    view.OnShowTemplateList = [&](const std::vector<TemplateEntry>& entries, TPixelPoint at) {
        offered = entries;
        where = at;
    };
    view.InsertCodeTemplate();
    ASSERT_EQ(offered.size(), 2u);
    // The caret is at column 1 of row 0: x = 1 * 8 without a gutter, y = 16 at the lower edge of
    // the row.
    EXPECT_EQ(where, (TPixelPoint{8, 16})) << "just below the caret row";
    view.InsertTemplateFromList(1);
    EXPECT_EQ(Show(model), "B@");
    // An index outside the list offered is ignored and leaves text and caret alone.
    view.InsertTemplateFromList(7);
    EXPECT_EQ(Show(model), "B@");
}

TEST_F(ControlCommandsView, EscapeEndsOnlyAMouseSelection) {
    Open("a[bc]@d");
    // The selection came from Load, not from the mouse, so it stays until the flag below says
    // otherwise.
    view.CancelMouseSelection();
    EXPECT_TRUE(model.HasSelection());
    view.MouseSelectionActive = true;
    view.CancelMouseSelection();
    EXPECT_FALSE(model.HasSelection());
}

} // namespace
} // namespace editor
