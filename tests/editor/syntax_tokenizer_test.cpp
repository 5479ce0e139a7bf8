// Line colouring: tokens, continuations over line ends, nested blocks and line states.
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "editor/syntax/line_colouring.h"
#include "editor/syntax/syntax_parser.h"

namespace editor {
namespace {

// Attribute numbers of the C-like test block.
enum : int { aText = 0, aComment = 1, aString = 2, aNumber = 3, aHex = 4, aSymbol = 5, aIdent = 6, aKeyword = 7 };

// One attribute digit per character.
std::string Digits(const std::string& attributes) {
    std::string s;
    for (char c : attributes) s += static_cast<char>('0' + static_cast<unsigned char>(c));
    return s;
}

struct Coloured {
    std::string digits;
    std::int32_t state = 0;
};

Coloured ColourLine(TSyntaxParser& parser, const std::string& text, std::int32_t state = 0) {
    std::string attributes;
    parser.InitColorBuffer(0, text, attributes);
    Coloured c;
    c.state = parser.ParseLine(text, state, attributes);
    c.digits = Digits(attributes);
    return c;
}

// Colours lines one after another, each from the state the previous one left.
std::vector<Coloured> ColourLines(TSyntaxParser& parser, const std::vector<std::string>& lines) {
    std::vector<Coloured> out;
    std::int32_t state = 0;
    for (const std::string& line : lines) {
        out.push_back(ColourLine(parser, line, state));
        state = out.back().state;
    }
    return out;
}

TBlockToken Pair(int fontId, const std::string& left, const std::string& right) {
    TBlockToken t;
    t.FontID = fontId;
    t.LeftDelimiter = left;
    t.RightDelimiter = right;
    return t;
}

TLineToken Single(int fontId, const std::string& left) {
    TLineToken t;
    t.FontID = fontId;
    t.LeftDelimiter = left;
    return t;
}

// A C-like root: comments, strings with a backslash escape, numbers with "0x", keywords.
void MakeCLike(TSyntaxBlock& b) {
    b.FIText = aText;
    b.FIIntNum = aNumber;
    b.FIHexNum = aHex;
    b.FISymbol = aSymbol;
    b.FIIdentifier = aIdent;
    b.UseSymbols = b.UseIdentifiers = b.UseNumbers = b.UsePrefixedNumbers = true;
    b.NumPrefixes = {Single(-1, "0x")};
    b.UseComments = b.UseMultiLineComments = b.UseSingleLineComments = true;
    b.MultiLineCommentDelimiters = {Pair(aComment, "/*", "*/")};
    b.SingleLineCommentDelimiters = {Single(aComment, "//")};
    b.UseStrings = b.UseSingleLineStrings = true;
    b.SingleLineStringDelimiters = {Pair(aString, "\"", "\"")};
    b.UseMetaSymbol = true;
    b.MetaSymbol = '\\';
    b.UseKeywords = true;
    TKeywordSet set;
    set.FontID = aKeyword;
    set.Name = "Reserved";
    set.Keywords = "function, return \"two words\"";
    b.KeywordSets = {set};
}

class SyntaxTokenizer : public ::testing::Test {
protected:
    void SetUp() override {
        MakeCLike(parser.SyntaxScheme().SyntaxBlocks[0]);
        parser.SyntaxScheme().Changed();
    }
    TSyntaxParser parser;
};

TEST_F(SyntaxTokenizer, SingleLinesGetTheirAttributes) {
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"a = b;", "605065"},
        {"x // rest", "601111111"},
        {"12.5", "3353"},                // no rule makes a float: integer, point, integer
        {"0x1F 0x10 0xg", "4444033330556"},  // hex, integer, and the bare prefix as a symbol
        {"FUNCTION functions", "777777770666666666"},
        {"\"a\\\"b\" c", "22222206"},    // the escaped quote keeps the string open
        {"\"a\\\\\"b", "222226"},         // two backslashes: the quote ends the string
        {"/* x */ y", "111111106"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ColourLine(parser, c.text).digits, c.expected);
    }
}

TEST_F(SyntaxTokenizer, EmptyLineKeepsItsStartState) {
    std::string attributes;
    EXPECT_EQ(parser.ParseLine("", 0x0100, attributes), 0x0100);
    EXPECT_TRUE(attributes.empty());
}

TEST_F(SyntaxTokenizer, MultiLineCommentCarriesOverTheLineEnd) {
    const auto lines = ColourLines(parser, {"a /*b", "c */ d", "e"});
    EXPECT_EQ(lines[0].digits, "60111");
    EXPECT_EQ(TLineState::Unpack(lines[0].state).Continuation, ctComment);
    EXPECT_EQ(lines[1].digits, "111106");
    EXPECT_EQ(lines[1].state, 0);
    EXPECT_EQ(lines[2].digits, "6");
}

TEST_F(SyntaxTokenizer, SingleLineStringEndsWithItsLineUnlessEscaped) {
    auto lines = ColourLines(parser, {"\"open", "x"});
    EXPECT_EQ(lines[0].digits, "22222");
    EXPECT_EQ(lines[0].state, 0);
    EXPECT_EQ(lines[1].digits, "6");

    lines = ColourLines(parser, {"\"open\\", "x\" y"});
    EXPECT_EQ(TLineState::Unpack(lines[0].state).Continuation, ctString);
    EXPECT_EQ(lines[1].digits, "2206");

    parser.SyntaxScheme().SyntaxBlocks[0].UseMetaToWrapLines = false;
    parser.SyntaxScheme().Changed();
    lines = ColourLines(parser, {"\"open\\", "x"});
    EXPECT_EQ(lines[0].state, 0);
    EXPECT_EQ(lines[1].digits, "6");
}

// Root "html" with a PHP child opened by an inner pair and a script child opened by an
// outer pair; the root's text is 0, the children's 8 and 9.
class SyntaxNesting : public ::testing::Test {
protected:
    void SetUp() override {
        TSyntaxScheme& s = parser.SyntaxScheme();
        s.SyntaxBlocks[0].FIText = 0;
        TSyntaxBlock php;
        php.Name = "php";
        php.ID = 1;
        php.ParentID = 0;
        php.FIText = 8;
        php.BlockDelimiters = {TDelimiters{"<?php", "?>", true, true}};
        TSyntaxBlock script;
        script.Name = "script";
        script.ID = 2;
        script.ParentID = 0;
        script.FIText = 9;
        script.BlockDelimiters = {TDelimiters{"<script", "</script", false, true}};
        s.SyntaxBlocks.push_back(php);
        s.SyntaxBlocks.push_back(script);
        s.SyntaxVersion = 3;
        s.Changed();
    }
    TSyntaxParser parser;
};

TEST_F(SyntaxNesting, InnerDelimitersBelongToTheChildOuterOnesToTheParent) {
    EXPECT_EQ(ColourLine(parser, "a<?php b ?>c").digits, "088888888880");
    EXPECT_EQ(ColourLine(parser, "a<script b</script>c").digits, "00000000990000000000");
}

TEST_F(SyntaxNesting, LinesInsideOneBlockShareTheNestingEntry) {
    const auto lines = ColourLines(parser, {"<?php", "one", "two", "?> out"});
    const int nest = TLineState::Unpack(lines[0].state).Nest;
    EXPECT_NE(nest, 0);
    EXPECT_EQ(TLineState::Unpack(lines[1].state).Nest, nest);
    EXPECT_EQ(TLineState::Unpack(lines[2].state).Nest, nest);
    EXPECT_EQ(lines[1].digits, "888");
    EXPECT_EQ(lines[3].digits, "880000");
    EXPECT_EQ(lines[3].state, 0);
}

// Blocks ending at one position: a child that took its closing text lets its parent end on
// the text ahead, a closing that is still ahead ends one block only, and the text before a
// block's end opens no block again.
TEST(SyntaxClosings, BlocksEndingAtOnePosition) {
    TSyntaxParser parser;
    TSyntaxScheme& s = parser.SyntaxScheme();
    s.SyntaxBlocks[0].FIText = 0;
    const auto add = [&](int id, int parent, int text, TDelimiters pair) {
        TSyntaxBlock b;
        b.ID = id;
        b.ParentID = parent;
        b.FIText = text;
        b.BlockDelimiters = {pair};
        s.SyntaxBlocks.push_back(b);
    };
    add(1, 0, 1, TDelimiters{"<s>", "</s>", false, true});  // a style sheet ...
    add(2, 1, 2, TDelimiters{"{", "}", true, true});        // ... with declarations
    add(3, 0, 3, TDelimiters{"(", ")", false, true});       // two levels closed by the same text
    add(4, 3, 4, TDelimiters{"[", ")", false, true});
    add(5, 0, 5, TDelimiters{"@", "]", true, true});        // a tag ...
    add(6, 5, 6, TDelimiters{"?", "?]", true, true});       // ... with an inner block ending in "]"
    add(7, 0, 7, TDelimiters{"#", "</x>", true, true});     // a script element ...
    add(8, 7, 8, TDelimiters{">", "</x", false, true});     // ... whose script opens after ">"
    s.SyntaxVersion = 3;
    s.Changed();
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"<s>x{a}</s>y", "000122200000"},
        {"([x)))", "034300"},
        {"@a?b?]]c", "55666650"},
        {"#a>b]></x>c", "77788877770"},  // the ">" before the end opens nothing again
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ColourLine(parser, c.text).digits, c.expected);
    }
}

TEST(SyntaxNestingTable, InternsStacksAndCapsTheirNumber) {
    TNestingTable table;
    const int a = table.Enter(0, 1, 0);
    EXPECT_EQ(table.Enter(0, 1, 0), a);
    const int b = table.Enter(a, 2, 0);
    EXPECT_NE(b, a);
    EXPECT_EQ(table.Leave(b), a);
    EXPECT_EQ(table.Leave(a), 0);
    EXPECT_EQ(table.Leave(0), 0);
    int top = b;
    while (table.Count() < TNestingTable::kMaxEntries) top = table.Enter(top, 3, 0);
    EXPECT_EQ(table.Enter(top, 3, 0), -1);
    EXPECT_EQ(table.Enter(a, 2, 0), b);  // an existing stack is still found
}

// A block nested in itself (its parent ID is its own ID, which the root also has): every
// "(" opens one more level, and an outer pair can open it again at the same place.
TEST(SyntaxSelfNesting, IsBoundedAndNeverHangs) {
    TSyntaxParser parser;
    TSyntaxScheme& s = parser.SyntaxScheme();
    s.SyntaxBlocks[0].FIText = 0;
    TSyntaxBlock self;
    self.ID = 0;
    self.ParentID = 0;
    self.FIText = 1;
    self.BlockDelimiters = {TDelimiters{"(", ")", true, true}, TDelimiters{"x", "z", false, true}};
    s.SyntaxBlocks.push_back(self);
    s.SyntaxVersion = 3;
    s.Changed();
    std::string line(300, '(');
    line.append("xy").append(300, ')').append("xxy");
    const Coloured c = ColourLine(parser, line);
    EXPECT_EQ(c.digits.size(), line.size());
    EXPECT_EQ(c.digits.front(), '1');
    EXPECT_LE(s.Nesting().Count(), TNestingTable::kMaxEntries);
}

TEST(SyntaxFuzz, RandomLinesAndStatesNeverCrash) {
    TSyntaxParser parser;
    MakeCLike(parser.SyntaxScheme().SyntaxBlocks[0]);
    TSyntaxBlock child;
    child.ID = 1;
    child.ParentID = 0;
    child.FIText = 9;
    MakeCLike(child);
    child.BlockDelimiters = {TDelimiters{"<%", "%>", true, true}, TDelimiters{"{", "}", false, true}};
    parser.SyntaxScheme().SyntaxBlocks.push_back(child);
    parser.SyntaxScheme().SyntaxVersion = 3;
    parser.SyntaxScheme().Changed();
    std::mt19937 rng(1234);
    const std::string alphabet = "ab01x\"\\/*<%>{} \t\n\r?()";
    std::int32_t state = 0;
    for (int i = 0; i < 5000; ++i) {
        std::string line(rng() % 40, ' ');
        for (char& ch : line) ch = (rng() % 4 == 0) ? static_cast<char>(rng() % 256) : alphabet[rng() % alphabet.size()];
        if (i % 7 == 0) state = static_cast<std::int32_t>(rng());  // states of no known line
        std::string attributes(line.size(), '\0');
        state = parser.ParseLine(line, state, attributes);
        ASSERT_EQ(attributes.size(), line.size());
    }
}

// The rules added to the original format, on a C-like root: regular expressions (9),
// strings closed by a label, a PHP-like child that opens inside strings and whose closing
// ends its line comments, and a script child whose closing ends every construct.
class SyntaxExtensions : public ::testing::Test {
protected:
    void SetUp() override {
        TSyntaxScheme& s = parser.SyntaxScheme();
        TSyntaxBlock& root = s.SyntaxBlocks[0];
        MakeCLike(root);
        root.FIRegExp = 9;
        root.OpenInStrings = true;
        root.UseMultiLineStrings = true;
        TBlockToken label = Pair(aString, "<<<", "");
        label.ClosedByLabel = true;
        root.MultiLineStringDelimiters = {label};
        TSyntaxBlock php;
        MakeCLike(php);
        php.ID = 1;
        php.ParentID = 0;
        php.FIText = php.FIIdentifier = 8;
        php.ClosingEndsLineComments = true;
        php.BlockDelimiters = {TDelimiters{"<?", "?>", true, true}};
        TSyntaxBlock script;
        MakeCLike(script);
        script.ID = 2;
        script.ParentID = 0;
        script.FIText = script.FIIdentifier = 6;
        script.ClosingEndsConstructs = true;
        script.BlockDelimiters = {TDelimiters{"<s>", "</s", false, true}};
        s.SyntaxBlocks.push_back(php);
        s.SyntaxBlocks.push_back(script);
        s.SyntaxVersion = 3;
        s.Changed();
    }
    TSyntaxParser parser;
};

TEST_F(SyntaxExtensions, SlashIsARegularExpressionWhereNoOperandStands) {
    struct Case {
        const char* text;
        const char* expected;
    } cases[] = {
        {"a = b / c;", "6050605065"},             // after a name: division
        {"x = /a\\/b[/]/g;", "605099999999995"},  // escaped slash, slash in a class, flags
        {"f(/x/) / 2;", "65999505035"},            // after ")": division
        {"return /x/;", "77777709995"},             // after a keyword: an expression
        {"a = /open", "605056666"},                 // no closing slash: a symbol
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ColourLine(parser, c.text).digits, c.expected);
    }
}

TEST_F(SyntaxExtensions, LabelledStringEndsOnlyAtItsLabelStartingALine) {
    const auto lines = ColourLines(parser, {"s = <<<'EOT'", "EOTX /* */", "  EOT;", "x"});
    EXPECT_EQ(lines[0].digits, "605022222222");
    EXPECT_EQ(lines[1].digits, "2222222222");
    EXPECT_EQ(lines[2].digits, "222225");
    EXPECT_EQ(lines[3].digits, "6");
    EXPECT_EQ(ColourLine(parser, "<<< 1").digits, "55503");  // no label: no string
}

TEST_F(SyntaxExtensions, LabelsBeyondTheTableOpenNoString) {
    std::int32_t state = 0;
    for (int i = 0; i < TLabelTable::kMaxEntries + 20; ++i) {
        std::string label = "L";
        label += std::to_string(i);
        std::string opener = "<<<";
        opener += label;
        state = ColourLine(parser, opener, state).state;
        state = ColourLine(parser, label, state).state;
        ASSERT_EQ(state, 0) << label;
    }
    EXPECT_EQ(parser.SyntaxScheme().Labels().Count(), TLabelTable::kMaxEntries);
    EXPECT_EQ(ColourLine(parser, "<<<L1").digits, "22222");   // a known label still opens one
    EXPECT_EQ(ColourLine(parser, "<<<New").digits, "555666");  // no room: symbols and a name
}

TEST_F(SyntaxExtensions, ChildOpensInsideAStringWhichGoesOnAfterIt) {
    EXPECT_EQ(ColourLine(parser, "\"a<?b?>c\" d").digits, "22558552206");
    EXPECT_EQ(ColourLine(parser, "\"<?b\"?>\" d").digits, "2558222288");  // the child's own string holds "?>"
    const auto lines = ColourLines(parser, {"x = \"a<?", "b ?>c\";"});
    EXPECT_EQ(lines[0].digits, "60502255");
    EXPECT_EQ(lines[1].digits, "8855225");
    EXPECT_EQ(lines[1].state, 0);
}

TEST_F(SyntaxExtensions, ClosingsEndCommentsAndStrings) {
    EXPECT_EQ(ColourLine(parser, "<?a // b ?>c").digits, "558811111556");
    EXPECT_EQ(ColourLine(parser, "<?a /* ?> */").digits, "558811111111");  // a block comment holds it
    const auto lines = ColourLines(parser, {"<s> a = \"x</s>y", "<s> /* x", " </s>y", "<s>// </sx", "b"});
    EXPECT_EQ(lines[0].digits, "565666562255656");
    EXPECT_EQ(lines[1].digits, "56561111");
    EXPECT_EQ(lines[2].digits, "155656");
    EXPECT_EQ(lines[3].digits, "5651111111");  // "</sx" is no closing
    EXPECT_EQ(lines[4].digits, "6");
}

TEST_F(SyntaxExtensions, RandomLinesNeverCrash) {
    std::mt19937 rng(99);
    const std::string alphabet = "aE01x\"'\\/*<?>s[] \t<<<EOT;";
    std::int32_t state = 0;
    for (int i = 0; i < 5000; ++i) {
        std::string line(rng() % 40, ' ');
        for (char& ch : line) ch = (rng() % 5 == 0) ? static_cast<char>(rng() % 256) : alphabet[rng() % alphabet.size()];
        if (i % 11 == 0) state = static_cast<std::int32_t>(rng());
        std::string attributes(line.size(), '\0');
        state = parser.ParseLine(line, state, attributes);
        ASSERT_EQ(attributes.size(), line.size());
    }
}

} // namespace
} // namespace editor
