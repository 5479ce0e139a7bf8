// Attribute mode without a widget: the attribute table (reuse, the URL entry, a full
// table), applying formats to stream and block ranges, the preset for typed text,
// uniformity, edits and undo keeping the attribute bytes with their characters.
#include <string>

#include <gtest/gtest.h>

#include "editor/view/attribute_parser.h"
#include "memo_test_support.h"

namespace editor {
namespace {

// A control as attribute mode sees it.
class FakeOwner : public IAttributeOwner {
public:
    FakeOwner() { source.SetSyntaxParser(&parser); }
    ~FakeOwner() { source.SetSyntaxParser(nullptr); }
    const TFont& AttrOwnerFont() const override { return font; }
    TColor AttrOwnerColor() const override { return color; }
    TCustomMemoSource& AttrOwnerSource() override { return source; }
    TAttributeParser* AttrOwnerParser() override { return &parser; }
    TAttributeSet AttrOwnerUrlStyle() const override {
        TAttributeSet url{font, color};
        url.Font.Color = 0xFF0000;
        url.Font.Style = fsUnderline;
        return url;
    }
    void AttributesApplied() override { ++applied; }

    std::string Bytes(int line) {
        source.ParseUpTo(line, true);
        std::string out;
        for (char b : source.GetLineItem(line)->Attributes) out += std::to_string(static_cast<unsigned char>(b));
        return out;
    }

    TFont font;
    TColor color = 0xFFFFFF;
    TMemoSource source;
    TAttributeParser parser{this};
    int applied = 0;
};

TAttributeSet Bold(const TFont& base) {
    TAttributeSet s{base, 0xFFFFFF};
    s.Font.Style = fsBold;
    return s;
}

TEST(AttributeParser, BoldOnASelectionCreatesEntryOneAndReusesIt) {
    FakeOwner o;
    test::Load(o.source, "ab[cd]ef\nghij");
    TMemoAttributes& a = *new TMemoAttributes(&o);
    std::unique_ptr<TMemoAttributes> keep(&a);
    a.Reset();
    a.SetStyle(fsBold);
    EXPECT_EQ(o.parser.Count(), 2);
    EXPECT_EQ(o.Bytes(0), "001100");
    EXPECT_EQ(o.parser.Entry(1).Font.Style, static_cast<unsigned>(fsBold));
    EXPECT_EQ(o.applied, 1);
    // Setting the same value again over a uniform selection changes nothing.
    a.SetStyle(fsBold);
    EXPECT_EQ(o.applied, 1);
    // The same format on another range reuses entry 1.
    // (The control loads the attributes at the new selection's start, as here.)
    o.source.SetSelection(stStreamSel, 1, 1, 3, 1);
    a.Load(o.parser.Entry(0));
    a.SetStyle(fsBold);
    EXPECT_EQ(o.parser.Count(), 2);
    EXPECT_EQ(o.Bytes(1), "0110");
    // Undo takes the formatting back, redo brings it again.
    o.source.Undo();
    EXPECT_EQ(o.Bytes(1), "0000");
    o.source.Undo();
    EXPECT_EQ(o.Bytes(0), "000000");
    o.source.Redo();
    EXPECT_EQ(o.Bytes(0), "001100");
}

TEST(AttributeParser, StreamAndBlockRangesAndMergedProperties) {
    FakeOwner o;
    test::Load(o.source, "abcdef\nghijkl\nmnopqr");
    // Stream: from column 4 of line 0 to column 2 of line 2.
    o.parser.Apply(o.source, stStreamSel, {4, 0, 2, 2}, Bold(o.font), abStyle | abBold);
    EXPECT_EQ(o.Bytes(0), "000011");
    EXPECT_EQ(o.Bytes(1), "111111");
    EXPECT_EQ(o.Bytes(2), "110000");
    // A colour over part of the bold text and part of the plain text: each run keeps its
    // other properties (bold red, plain red).
    TAttributeSet red{o.font, 0xFFFFFF};
    red.Font.Color = 0x0000FF;
    o.parser.Apply(o.source, stBlockSel, {1, 1, 3, 2}, red, abFontColor);
    EXPECT_EQ(o.Bytes(1), "122211");
    EXPECT_EQ(o.Bytes(2), "123300");
    EXPECT_EQ(o.parser.Entry(2).Font.Style, static_cast<unsigned>(fsBold));
    EXPECT_EQ(o.parser.Entry(2).Font.Color, 0x0000FF);
    EXPECT_EQ(o.parser.Entry(3).Font.Style, 0u);
    EXPECT_EQ(o.parser.Entry(3).Font.Color, 0x0000FF);
    // Uniformity: over "22" everything is uniform; over "12" the colour is not.
    EXPECT_EQ(o.parser.Uniformity(o.source, stStreamSel, {1, 1, 3, 1}), kAllAttributeBits);
    const unsigned mixed = o.parser.Uniformity(o.source, stStreamSel, {0, 1, 3, 1});
    EXPECT_FALSE(mixed & abFontColor);
    EXPECT_TRUE(mixed & abBold);
    const unsigned mixedStyle = o.parser.Uniformity(o.source, stStreamSel, {0, 2, 3, 2});
    EXPECT_FALSE(mixedStyle & abBold);
    EXPECT_TRUE(mixedStyle & abItalic);
}

TEST(AttributeParser, TheThirteenthSetGetsIndexThirteenAfterTheUrlCopy) {
    FakeOwner o;
    for (int i = 1; i <= 12; ++i) {
        TAttributeSet s{o.font, 0xFFFFFF};
        s.Font.Color = i;
        EXPECT_EQ(o.parser.FindOrAdd(s), i <= 11 ? i : 13) << i;
    }
    EXPECT_EQ(o.parser.Count(), 14);
    EXPECT_EQ(o.parser.Entry(12).Font.Style, static_cast<unsigned>(fsUnderline));
    // The control's own values are entry 0.
    EXPECT_EQ(o.parser.FindOrAdd({o.font, o.color}), 0);
    // Painting: attribute 12 inside the table is the URL copy's font.
    EXPECT_TRUE(o.parser.HasAttrFont(12));
    FakeOwner fresh;
    EXPECT_FALSE(fresh.parser.HasAttrFont(12));  // outside the table: the text style applies
    TColor back = 0;
    EXPECT_FALSE(fresh.parser.GetAttrBackColor(12, back));
    EXPECT_TRUE(fresh.parser.GetAttrBackColor(40, back));
    EXPECT_EQ(back, fresh.color);
}

TEST(AttributeParser, AFullTableFallsBackToZeroOrReusesFreeIndices) {
    FakeOwner o;
    test::Load(o.source, "xy");
    for (int i = 1; o.parser.Count() < TAttributeParser::kMaxEntries; ++i) {
        TAttributeSet s{o.font, 0xFFFFFF};
        s.Font.Color = 0x010000 + i;
        o.parser.FindOrAdd(s);
    }
    // Character 'x' uses entry 5; every other index except 0 and 12 is unused.
    o.source.ReplaceAttributes(0, 0, std::string(1, '\5'));
    TAttributeSet fresh{o.font, 0xFFFFFF};
    fresh.Font.Color = 0x123456;
    ASSERT_TRUE(o.source.AllowUndo());
    EXPECT_EQ(o.parser.FindOrAdd(fresh), 0);  // undo on, no ResetOnOverFlow
    o.parser.ResetOnOverFlow = true;
    const int reused = o.parser.FindOrAdd(fresh);
    EXPECT_EQ(reused, 1);
    EXPECT_EQ(o.parser.Entry(1).Font.Color, 0x123456);
    EXPECT_EQ(o.parser.FindOrAdd(fresh), 1);  // found again
    TAttributeSet other = fresh;
    other.Font.Color = 0x654321;
    EXPECT_EQ(o.parser.FindOrAdd(other), 2);  // 5 is in use: skipped later, 2 is next
}

TEST(AttributeParser, TypingAfterSettingAColourContinuesInIt) {
    FakeOwner o;
    test::Load(o.source, "ab@");
    TMemoAttributes a(&o);
    a.Reset();
    a.SetFontColor(0x00FF00);
    EXPECT_EQ(o.Bytes(0), "00");  // no selection: nothing changes yet
    test::Type(o.source, "cd");
    EXPECT_EQ(o.Bytes(0), "0011");
    EXPECT_EQ(o.parser.Entry(1).Font.Color, 0x00FF00);
}

TEST(AttributeParser, EditsKeepAttributesWithTheirCharacters) {
    FakeOwner o;
    test::Load(o.source, "abcdef");
    o.parser.Apply(o.source, stStreamSel, {2, 0, 4, 0}, Bold(o.font), abStyle | abBold);
    ASSERT_EQ(o.Bytes(0), "001100");
    // Inserting in front moves the formatted characters along.
    o.source.SetCaretPos(1, 0);
    o.source.InsertAtCaret("XY");
    EXPECT_EQ(o.Bytes(0), "00001100");
    // Deleting a formatted character takes its byte; undo brings both back.
    o.source.SetCaretPos(4, 0);
    o.source.DeleteAtCaret(1);
    EXPECT_EQ(test::Text(o.source), "aXYbdef");
    EXPECT_EQ(o.Bytes(0), "0000100");
    o.source.Undo();
    EXPECT_EQ(test::Text(o.source), "aXYbcdef");
    EXPECT_EQ(o.Bytes(0), "00001100");
    // Breaking and joining the line keep them too.
    o.source.SetCaretPos(5, 0);
    o.source.BreakLine();
    EXPECT_EQ(o.Bytes(0), "00001");
    EXPECT_EQ(o.Bytes(1), "100");
    o.source.SetCaretPos(5, 0);
    o.source.JoinLines();
    EXPECT_EQ(o.Bytes(0), "00001100");
}

// Entering attribute mode: colours left by another parser do not become formatting, and a
// preset for typed text ends with the mode.
TEST(AttributeParser, EnteringTheModeStartsFromPlainText) {
    TMemoSource source;
    test::Load(source, "abc");
    source.GetLineItem(0)->Attributes = std::string("\5\5\14", 3);
    FakeOwner o;  // (its own model; this one gets the parser below)
    source.SetSyntaxParser(&o.parser);
    source.ParseUpTo(0, true);
    EXPECT_EQ(source.GetLineItem(0)->Attributes, std::string(3, '\0'));
    source.Colouring().ContinueAttribute = 4;
    source.SetSyntaxParser(nullptr);
    EXPECT_EQ(source.Colouring().ContinueAttribute, -1);
}

} // namespace
} // namespace editor
