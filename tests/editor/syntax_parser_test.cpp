// The scheme model and the parser component: numbering rules, preparation, attribute
// resolution and change notification.
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "editor/syntax/syntax_parser.h"

namespace editor {
namespace {

// Checks how a scheme of blocks and attributes becomes the fonts, colours, symbol characters and
// flags a parser answers with. Tests edit the scheme's tables directly and mostly call Changed
// afterwards, before asking for anything derived from them. A font lookup goes from an attribute
// to its block's text attribute, then up the parent blocks, and ends at the parser's defaults or,
// with global options on, at an appearance object shared through a global setter. Further tests
// follow change notices to a listener.
TEST(SyntaxScheme, NewSchemeAndFreeNumbers) {
    TSyntaxScheme s;
    ASSERT_EQ(s.SyntaxBlocks.size(), 1u);
    EXPECT_EQ(s.SyntaxBlocks[0].Name, "Default");
    EXPECT_EQ(s.SyntaxBlocks[0].ID, 0);
    EXPECT_EQ(s.SyntaxBlocks[0].ParentID, -1);
    EXPECT_EQ(s.SyntaxVersion, 1);
    s.Prepare();
    EXPECT_EQ(s.SyntaxVersion, 3);

    s.SyntaxBlocks.resize(3);
    s.SyntaxBlocks[1].ID = 1;
    s.SyntaxBlocks[2].ID = 3;
    // The lowest gap is taken: 0, 1 and 3 are in use, so 2 is free.
    EXPECT_EQ(s.GetFreeBlockID(), 2);
    s.SyntaxBlocks.resize(256);
    for (int i = 0; i < 256; ++i) s.SyntaxBlocks[static_cast<std::size_t>(i)].ID = i;
    // With 0 to 255 all in use the answer is 0, which is also the root block's number, so 0 here
    // means that none is free.
    EXPECT_EQ(s.GetFreeBlockID(), 0);

    TFontList fonts;
    EXPECT_EQ(fonts.Add().FontID, 0);
    for (int i = 1; i < 12; ++i) fonts.Add();
    EXPECT_EQ(fonts.GetFreeFontID(), 13);  // 12 is the URL attribute's
    while (fonts.GetFreeFontID() >= 0) fonts.Add();
    // Numbers run from 0 to 255 with 12 left out, which makes 255 entries before the search
    // answers with a negative number.
    EXPECT_EQ(fonts.Count(), 255);
}

TEST(SyntaxScheme, KeywordAndFoldWordLists) {
    // Keywords are parted by commas as well as white space, and quotes protect both. Fold words
    // are parted by white space alone, so the comma stays in "<div,". In the list of token kinds a
    // word that is no number becomes -1.
    EXPECT_EQ(SplitKeywords("a,b  c,\"d e\",\"f,g\"\r\nh"), (std::vector<std::string>{"a", "b", "c", "d e", "f,g", "h"}));
    EXPECT_EQ(SplitFoldWords("<div, \"a b\" end"), (std::vector<std::string>{"<div,", "a b", "end"}));
    EXPECT_EQ(SplitTokenKinds("12 x -3  10"), (std::vector<int>{12, -1, -3, 10}));
}

// Tokens of one line as the token event reports them.
std::vector<std::string> Tokens(TSyntaxParser& parser, const std::string& line) {
    std::vector<std::string> tokens;
    parser.SetOnGetToken([&](TSyntaxParser&, int, std::string_view text) { tokens.emplace_back(text); });
    // One attribute byte for each character of the line, sized before the parser gets it.
    std::string attributes(line.size(), '\0');
    parser.ParseLine(line, 0, attributes);
    // The handler refers to the local vector, so it must be gone before this function returns.
    parser.SetOnGetToken(nullptr);
    return tokens;
}

// A run of symbol characters forms one token, so "<=" comes out whole. Once a block delimiter uses
// '<' and '?', they stop being symbols and "<" is reported apart from "=". The blanks at both ends
// are not in the line; the parser reports them around it.
TEST(SyntaxScheme, CharactersThatRulesUseAreNoSymbols) {
    TSyntaxParser parser;
    TSyntaxScheme& s = parser.SyntaxScheme();
    s.Changed();
    EXPECT_EQ(Tokens(parser, "a<=b"), (std::vector<std::string>{" ", "a", "<=", "b", " "}));
    EXPECT_TRUE(s.SymbolChars()['?']);
    TSyntaxBlock php;
    php.ID = 1;
    php.ParentID = 0;
    php.BlockDelimiters = {TDelimiters{"<?php", "?>", true, true}};
    s.SyntaxBlocks.push_back(php);
    s.Changed();
    EXPECT_FALSE(s.SymbolChars()['<']);
    EXPECT_FALSE(s.SymbolChars()['?']);
    EXPECT_TRUE(s.SymbolChars()['=']);
    EXPECT_EQ(Tokens(parser, "a<=b"), (std::vector<std::string>{" ", "a", "<", "=", "b", " "}));
}

// The number that Add picks is overwritten with the given one. Calling Changed is left to the
// caller, after it has filled in the returned entry.
TAttrItem& AddAttr(TSyntaxScheme& s, int id, const std::string& name, int blockId = 0) {
    TAttrItem& a = s.FontTable.Add();
    a.FontID = id;
    a.GlobalAttrID = name;
    a.BlockID = blockId;
    return a;
}

// Root block 0 whose text attribute has its own font and background; child block 1
// whose text attribute takes both from the root.
class SyntaxParserFonts : public ::testing::Test {
protected:
    void SetUp() override {
        TSyntaxScheme& s = parser.SyntaxScheme();
        s.SyntaxBlocks[0].FIText = 0;
        TSyntaxBlock child;
        child.ID = 1;
        child.ParentID = 0;
        child.FIText = 1;
        s.SyntaxBlocks.push_back(child);
        TAttrItem& root = AddAttr(s, 0, "Text");
        root.UseDefFont = root.UseDefBack = false;
        root.Font.Name = "Arial";
        root.Font.SetSize(12);
        root.BackColor = clYellow;
        AddAttr(s, 1, "Child text", 1);
        TAttrItem& own = AddAttr(s, 2, "Keyword", 1);
        own.Font.Color = clRed;
        own.Font.Style = fsBold;
        // The version Prepare brings a new scheme to.
        s.SyntaxVersion = 3;
        s.Changed();
    }
    TSyntaxParser parser;
};

// Attribute 2 has its own colour and style but takes the rest from its block's text attribute, 1.
// That one also uses defaults, so the search goes on to the parent block's attribute 0 and finds
// Arial 12 on yellow.
TEST_F(SyntaxParserFonts, DefaultsComeDownTheBlockChain) {
    const TFont& f = parser.GetAttrFont(2);
    EXPECT_EQ(f.Name, "Arial");
    EXPECT_EQ(f.Size(), 12);
    EXPECT_EQ(f.Color, clRed);
    EXPECT_EQ(f.Style, unsigned(fsBold));
    TColor back = 0;
    EXPECT_TRUE(parser.GetAttrBackColor(2, back));
    EXPECT_EQ(back, clYellow);

    // Without an own font up the chain: the parser's default attribute.
    parser.SyntaxScheme().FontTable[0].UseDefFont = true;
    TFont mono = parser.DefaultAttr().Font();
    mono.Name = "Mono";
    mono.SetSize(9);
    parser.DefaultAttr().SetFont(mono);
    EXPECT_EQ(parser.GetAttrFont(2).Name, "Mono");
    EXPECT_EQ(parser.GetAttrFont(2).Size(), 9);
}

TEST_F(SyntaxParserFonts, UrlAndWhitespaceEntries) {
    // The scheme has no entry 12 yet, so the built-in underlined URL attribute answers; an entry
    // with that number takes its place.
    EXPECT_EQ(parser.GetAttrFont(12).Style, unsigned(fsUnderline));
    EXPECT_EQ(&parser.GetAttrFont(40), &parser.GetAttrFont(-1));  // no entry: the Whitespace attribute
    AddAttr(parser.SyntaxScheme(), 12, "Own twelve").Font.Style = fsItalic;
    parser.SyntaxScheme().Changed();
    EXPECT_EQ(parser.GetAttrFont(12).Style, unsigned(fsItalic));

    TSyntaxParser empty;
    empty.Changed();
    EXPECT_EQ(&empty.GetAttrFont(0), &empty.GetAttrFont(-1));
    EXPECT_EQ(empty.GetAttrFont(0).Name, "Courier New");
}

class FakeAppearance : public IEditorAppearance {
public:
    AnsiString FontName() const override { return "Editor Mono"; }
    int FontSize() const override { return 11; }
    TColor FontColor() const override { return clNavy; }
    TColor Color() const override { return clSilver; }
    std::optional<TTextStyleColors> FindTextStyle(std::string_view name) const override {
        // The last value, true, makes the editor's own background win: the test below gets
        // clSilver from Color, not clBlue.
        if (name == "Whitespace") return TTextStyleColors{clGreen, clBlue, true};
        if (name == "Url") return TTextStyleColors{clFuchsia, clWhite, false};
        return std::nullopt;
    }
};

TEST_F(SyntaxParserFonts, GlobalOptionsSupplyTheDefaults) {
    FakeAppearance appearance;
    SetEditorAppearance(&appearance);
    // The root's own Arial and yellow would end the search before it got to the global options.
    parser.SyntaxScheme().FontTable[0].UseDefFont = true;
    parser.SyntaxScheme().FontTable[0].UseDefBack = true;
    parser.SetUseGlobalOptions(true);
    EXPECT_EQ(parser.GetAttrFont(2).Name, "Editor Mono");
    EXPECT_EQ(parser.GetAttrFont(2).Size(), 11);
    EXPECT_EQ(parser.GetAttrFont(-1).Color, clGreen);  // the Whitespace style's colour
    TColor back = 0;
    parser.GetAttrBackColor(2, back);
    EXPECT_EQ(back, clSilver);  // the style uses the editor's own colour
    EXPECT_EQ(parser.GetAttrFont(12).Color, clFuchsia);
    // The global pointer refers to a local object, so it is reset before that object goes away.
    // The checks above are EXPECTs, so a failed one does not skip this.
    SetEditorAppearance(nullptr);
}

class CountingListener : public IParserListener {
public:
    void ParserChanged(TSimpleParser&) override { ++changed; }
    void ParserFreed(TSimpleParser&) override { ++freed; }
    int changed = 0;
    int freed = 0;
};

TEST(SyntaxParser, ListenersHearOnceForAnUpdateBracketAndWhenFreed) {
    // Declared outside the inner block so that it outlives the parser and can still count the
    // notice sent on destruction.
    CountingListener listener;
    {
        TSyntaxParser parser;
        parser.AddListener(&listener);
        parser.BeginUpdate();
        parser.SetUseGlobalOptions(true);
        TFont f = parser.DefaultAttr().Font();
        f.Color = clRed;
        parser.DefaultAttr().SetFont(f);
        parser.SyntaxScheme().Changed();
        // Three changes inside the bracket stay silent; EndUpdate then sends one notice for all of
        // them.
        EXPECT_EQ(listener.changed, 0);
        parser.EndUpdate();
        EXPECT_EQ(listener.changed, 1);

        TSyntaxScheme other;
        other.Name = "Other";
        parser.SetSyntaxScheme(other);
        EXPECT_EQ(parser.SyntaxScheme().Name, "Other");
        EXPECT_GE(listener.changed, 2);

        const int before = listener.changed;
        TSyntaxParser::GlobalOptionsChanged();  // the parser follows the global options
        EXPECT_EQ(listener.changed, before + 1);
        parser.SetUseGlobalOptions(false);
        // Counted afresh, because switching the option off may itself send a notice.
        const int after = listener.changed;
        TSyntaxParser::GlobalOptionsChanged();
        EXPECT_EQ(listener.changed, after);
    }
    EXPECT_EQ(listener.freed, 1);
}

// The words are found anywhere in the name and in either case. A name holding both counts as a
// comment and not as a string, as attribute 3 shows.
TEST(SyntaxParser, CommentAndStringAttributesComeFromTheirNames) {
    TSyntaxParser parser;
    TSyntaxScheme& s = parser.SyntaxScheme();
    AddAttr(s, 1, "Block COMMENT");
    AddAttr(s, 2, "Attribute value string");
    AddAttr(s, 3, "comment inside a string");
    AddAttr(s, 4, "Text");
    s.Changed();
    EXPECT_TRUE(parser.IsCommentAttr(1));
    EXPECT_TRUE(parser.IsStringAttr(2));
    EXPECT_TRUE(parser.IsCommentAttr(3));
    EXPECT_FALSE(parser.IsStringAttr(3));
    EXPECT_FALSE(parser.IsCommentAttr(4) || parser.IsStringAttr(4));
}

} // namespace
} // namespace editor
