// The editor control's option set, initial property values, property rules and the
// appearance objects shared with the global options.
#include "editor/view/control_options.h"

#include <gtest/gtest.h>

namespace editor {
namespace {

// Windows system colours by index, as stored values ($FF0000nn).
constexpr TColor Sys(int index) { return static_cast<TColor>(0xFF000000u | static_cast<unsigned>(index)); }

// The table samples eight members spread from bit 0 to bit 28, so a member inserted or removed
// between two of them shifts the later ones and fails here. A new option therefore has to go after
// the last one.
TEST(MemoOptions, MembersKeepTheirStoredBitNumbers) {
    // Stored sets are plain integers: a member that moves changes every saved setting.
    const struct {
        TMemoOption option;
        int bit;
        const char* name;
    } sample[] = {
        {moDrawMargin, 0, "moDrawMargin"},           {moColorSyntax, 4, "moColorSyntax"},
        {moLineNumbers, 5, "moLineNumbers"},         {moLineNumbersOnGutter, 10, "moLineNumbersOnGutter"},
        {moHideInvisibleLines, 17, "moHideInvisibleLines"}, {moHighlightBrackets, 20, "moHighlightBrackets"},
        {moSkipSelTextUpdate, 26, "moSkipSelTextUpdate"},   {moWrapWithIndent, 28, "moWrapWithIndent"},
    };
    // A set of one member must have just that member's bit: moColorSyntax at bit 4 gives 1 << 4 =
    // 16. The name is compared by its characters, so renaming a member fails here too.
    for (const auto& s : sample) {
        EXPECT_EQ(TMemoOptions{s.option}.Bits(), uint32_t{1} << s.bit) << s.name;
        EXPECT_STREQ(MemoOptionName(s.option), s.name);
    }
    // Bits count from 0, so the last sampled member, at bit 28, makes 29 members. Appending an
    // option means raising this number.
    EXPECT_EQ(kMemoOptionCount, 29);
}

TEST(MemoOptions, NewControlStartsWithTheDesignedValues) {
    const TMemoProperties p;
    // Only thumb tracking and syntax colouring: no gutter, margin or line numbers.
    EXPECT_EQ(p.Options.Bits(), 4u + 16u);
    EXPECT_FALSE(p.Options.Has(moDrawGutter));
    EXPECT_EQ(p.PrintOptions.Bits(), 64u);  // poShowProgress only
    // 7 is 1 + 2 + 4, so the three lowest members of this set start switched on.
    EXPECT_EQ(p.CollapseOptions.Bits(), 7u);
    EXPECT_EQ(p.MarginPos, 80);
    EXPECT_EQ(p.GutterWidth, 32);
    EXPECT_EQ(p.HorzMaxPos(), 512);
    EXPECT_EQ(p.LeftIndent(), 0);
    // Sys(17) is 0xFF000011, a reference to a system colour and not a fixed RGB value.
    EXPECT_EQ(p.DisabledColor, Sys(17));
    EXPECT_EQ(p.SelColor, Sys(14));
    EXPECT_EQ(p.SelBackColor, Sys(13));
    EXPECT_EQ(p.MatchColor, 0x00FF00);
    EXPECT_EQ(p.MatchBackColor, Sys(8));
    EXPECT_EQ(p.LineBookmarkColor, 0x0000FF);
    EXPECT_EQ(p.GutterLineColor, 0x808080);
    EXPECT_EQ(p.GutterBackColor, Sys(5));
    EXPECT_EQ(p.LineNumColor, 0);
    EXPECT_EQ(p.LineNumAlign, taRightJustify);
    EXPECT_EQ(p.GutterBrush, (TBrush{Sys(15), bsSolid}));
    EXPECT_EQ(p.MarginPen, (TPen{Sys(17), psSolid, 1}));
    EXPECT_EQ(p.BorderStyle, bsSingle);
    EXPECT_EQ(p.ScrollBars, ssNone);
    EXPECT_TRUE(p.UseMonoFont);
    EXPECT_TRUE(p.PlainText());
    EXPECT_FALSE(p.UseGlobalOptions);
    EXPECT_EQ(p.Font.Name, "Courier New");
    // A negative height measures the characters without internal leading: 10 points at 96 dots per
    // inch is 10 * 96 / 72 = 13.3, rounded to 13.
    EXPECT_EQ(p.Font.Height, -13);  // 10 points
    EXPECT_EQ(p.Font.Color, 0);
    EXPECT_EQ(p.PrinterFont, p.Font);
    EXPECT_EQ(p.TemplateFont.Name, "Consolas");
    EXPECT_EQ(p.TemplateFont.Size(), 8);
}

TEST(MemoOptions, PropertyRulesClampOrIgnoreBadValues) {
    const struct {
        int value;
        int expected;
    } horz[] = {{39, 512}, {40, 40}, {9999, 9999}, {10000, 512}, {-1, 512}};
    // Accepted widths run from 40 to 9999. A value outside is not pulled to the nearest limit: 39
    // gives 512, not 40. Each row gets a new object, so no earlier row affects its result.
    for (const auto& c : horz) {
        TMemoProperties p;
        p.SetHorzMaxPos(c.value);
        EXPECT_EQ(p.HorzMaxPos(), c.expected) << c.value;
    }
    TMemoProperties p;
    p.SetLeftIndent(-7);
    EXPECT_EQ(p.LeftIndent(), 0);
    p.SetLeftIndent(12);
    EXPECT_EQ(p.LeftIndent(), 12);

    // PlainText and ClipboardType are two views of one setting, so the test writes through each
    // and reads through the other.
    p.SetPlainText(false);
    EXPECT_EQ(p.ClipboardType, cbRtf);
    EXPECT_FALSE(p.PlainText());
    p.ClipboardType = cbNormal;
    EXPECT_TRUE(p.PlainText());
}

TEST(MemoOptions, SeparatorAndHighlightPensAreAtMostTwoWide) {
    // Widths 3 and 5 both come back as 2, while the separator's colour and style must survive the
    // limit.
    for (const auto& [width, expected] : {std::pair{1, 1}, {2, 2}, {3, 2}, {5, 2}}) {
        TLineSeparator separator;
        separator.SetPen({clRed, psDash, width});
        EXPECT_EQ(separator.Pen(), (TPen{clRed, psDash, expected}));
        TLineHighlight highlight;
        highlight.SetPen({clRed, psSolid, width});
        EXPECT_EQ(highlight.Pen().Width, expected);
    }
    TLineSeparator wide;
    TLineSeparator source;
    // The source gets its own pen and options first, because two untouched separators would
    // compare equal even if Assign copied nothing.
    source.SetPen({clBlue, psSolid, 2});
    source.SetOptions({moDrawLineSeparator});
    wide.Assign(source);
    EXPECT_EQ(wide, source);
}

TEST(MemoOptions, LineHighlightAssignLeavesTheShape) {
    TLineHighlight shared;
    shared.SetVisible(true);
    // This differs from the shDoubleLine a new highlight starts with, so a shape copied by Assign
    // would show in the last check.
    shared.SetShape(shSingleLine);
    shared.SetLineStyle(shltDashDot);
    shared.SetPen({clNavy, psSolid, 2});
    shared.SetBrush({clYellow, bsSolid});
    TLineHighlight control;
    control.Assign(shared);
    EXPECT_TRUE(control.Visible());
    EXPECT_EQ(control.LineStyle(), shltDashDot);
    EXPECT_EQ(control.Pen(), shared.Pen());
    EXPECT_EQ(control.Brush(), shared.Brush());
    EXPECT_EQ(control.Shape(), shDoubleLine);
}

TEST(MemoOptions, AppearanceObjectsReportOnlyRealChanges) {
    // Both objects below add to this one counter, so each expected value includes the changes
    // before it. It is declared first because their handlers hold a reference to it.
    int changes = 0;
    TSpecialSymbols symbols;
    symbols.OnChange = [&] { ++changes; };
    EXPECT_EQ(symbols.EOLString(), "\xB6");
    EXPECT_EQ(symbols.EOFString(), "_");
    EXPECT_EQ(symbols.SpaceChar(), '\0');
    symbols.SetEOFString("_");
    symbols.SetSpaceChar('\0');
    EXPECT_EQ(changes, 0);
    symbols.SetSpaceChar('\xB7');
    symbols.SetTabChar('\x9B');
    EXPECT_EQ(changes, 2);

    TLineHighlight highlight;
    highlight.OnChange = [&] { ++changes; };
    // Hidden and shltDot are already the starting values, so the count stays at 2.
    highlight.SetVisible(false);
    highlight.SetLineStyle(shltDot);
    EXPECT_EQ(changes, 2);
    highlight.SetVisible(true);
    EXPECT_EQ(changes, 3);
}

TEST(MemoOptions, ViewStateStartsWithNothingMarked) {
    const TMemoViewState v;
    // Positions count from 0, so -1 marks "none"; a zero here would point at real text.
    EXPECT_EQ(v.BracketPos1, (TPoint{-1, -1}));
    EXPECT_EQ(v.BracketPos2, (TPoint{-1, -1}));
    EXPECT_EQ(v.FoldBlockFirst, -1);
    EXPECT_EQ(v.FoldBlockColor, Sys(11));
    EXPECT_EQ(v.BracketHighlightColor, Sys(13));
    EXPECT_EQ(v.BracketFontStyle, fsBold);
    EXPECT_EQ(v.HintDelay, 500);
    EXPECT_EQ(v.FoldingDelay, 1000);
    EXPECT_EQ(v.LineHeight, 0);
}

} // namespace
} // namespace editor
