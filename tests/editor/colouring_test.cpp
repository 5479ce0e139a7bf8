// Colouring: the shipped default scheme on golden fragments (each file beside its
// ".styled" twin; a mismatch writes ".styled.new" for a person to check), and the lazy
// colouring of a text model with its URL marks and bracket matching.
#include <deque>
#include <filesystem>
#include <functional>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/isolated_env.h"
#include "editor/keys/key_bindings.h"
#include "editor/syntax/memo_colouring.h"
#include "editor/model/memo_source.h"
#include "editor/model/whole_text.h"
#include "memo_test_support.h"
#include "editor/syntax/syntax_parser.h"
#include "platform/locations.h"

namespace editor {
namespace {

using vorlan::test::DataPath;
using vorlan::test::ReadFileBytes;

const char kAttrChars[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";

std::filesystem::path SchemePath(const std::string& name) {
    return platform::ShippedDataFolder() / "Settings" / "SyntaxScripts" / (name + ".sch");
}

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t from = 0;
    while (from <= text.size()) {
        std::size_t nl = text.find('\n', from);
        if (nl == std::string::npos) nl = text.size();
        std::string line = text.substr(from, nl - from);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (nl < text.size() || !line.empty()) lines.push_back(line);
        from = nl + 1;
    }
    return lines;
}

// The legend, then each line followed by one attribute character per byte.
std::string Styled(TSyntaxParser& parser, const std::string& text) {
    std::string out = "# ";
    out += parser.SyntaxScheme().Name;
    out += ":";
    for (const TAttrItem& a : parser.SyntaxScheme().FontTable) {
        out += ' ';
        out += kAttrChars[a.FontID % 62];
        out += '=';
        out += a.GlobalAttrID;
        out += ';';
    }
    out += "\n";
    std::int32_t state = 0;
    for (const std::string& line : SplitLines(text)) {
        std::string attributes;
        parser.InitColorBuffer(0, line, attributes);
        state = parser.ParseLine(line, state, attributes);
        std::string marks;
        for (char a : attributes) {
            const unsigned char n = static_cast<unsigned char>(a);
            marks += n < 62 ? kAttrChars[n] : '?';
        }
        out += line + "\n" + marks + "\n";
    }
    return out;
}

class ColouringGolden : public ::testing::TestWithParam<const char*> {};

// The shipped scheme a fragment is coloured with, by its extension.
std::string SchemeFor(const std::filesystem::path& fragment) {
    const std::string ext = fragment.extension().string();
    if (ext == ".css") return "CSS";
    if (ext == ".js") return "JavaScript";
    return "HTML+PHP extended";
}

TEST_P(ColouringGolden, ShippedSchemeColoursEveryCharacterAsExpected) {
    const std::filesystem::path source = DataPath(std::string("colouring/") + GetParam());
    for (const char* variant : {"", " - dark"}) {  // the dark variant differs in colours only
        SCOPED_TRACE(variant);
        TSyntaxParser parser;
        parser.SyntaxScheme().LoadFromFile(SchemePath(SchemeFor(source) + variant).string());
        parser.SyntaxScheme().Name = SchemeFor(source);
        const std::filesystem::path golden = source.string() + ".styled";
        const std::string actual = Styled(parser, ReadFileBytes(source));
        const std::string expected = std::filesystem::exists(golden) ? ReadFileBytes(golden) : std::string();
        if (actual != expected) {
            std::ofstream(source.string() + ".styled.new", std::ios::binary) << actual;
            FAIL() << "colouring differs from " << golden << "; see the .styled.new beside it";
        }
    }
}

// Fragments of real pages: what must stay right, then each fault once seen on real code.
INSTANTIATE_TEST_SUITE_P(Fragments, ColouringGolden,
                         ::testing::Values("comment.html", "php_in_attribute.html", "script_string.html",
                                           "style.html", "unterminated_attribute.html",
                                           "unterminated_php_string.html", "adjacent_ends.html",
                                           "css_comment.html", "css_comment.css", "php_heredoc.html",
                                           "php_comment_end.html", "js_regexp.html", "js_regexp.js",
                                           "underscore_template.html", "php_in_script_style.html",
                                           "php_identifiers.html", "php_in_start_tag.html"));


// ---- lazy colouring of a text model ----

// Lines for the colouring: tabs are four columns wide; every parsed line is counted.
class FakeLines : public IColouringLines {
public:
    explicit FakeLines(const std::vector<std::string>& texts) {
        for (const std::string& t : texts) items.emplace_back().Text = t;
    }
    int LineCount() const override { return static_cast<int>(items.size()); }
    TStringItem* LineItem(int line) override {
        return line >= 0 && line < LineCount() ? &items[static_cast<std::size_t>(line)] : nullptr;
    }
    int DisplayColumn(std::string_view text, int stored) const override {
        int column = 0;
        for (int i = 0; i < stored && i < static_cast<int>(text.size()); ++i) column = text[static_cast<std::size_t>(i)] == '\t' ? (column / 4 + 1) * 4 : column + 1;
        return column;
    }
    std::string DisplayForm(std::string_view text) const override {
        std::string out;
        for (char c : text) {
            if (c == '\t') out.append(static_cast<std::size_t>(4 - out.size() % 4), ' ');
            else out += c;
        }
        return out;
    }
    void LineParsed(int, TStringItem&) override { ++parsed; }
    TPoint Caret() const override { return caret; }
    void SetCaret(TPoint p) override { caret = p; }
    void SetText(int line, const std::string& text) {
        items[static_cast<std::size_t>(line)].Text = text;
        items[static_cast<std::size_t>(line)].SetFlag(lfParsed, false);
    }
    std::deque<TStringItem> items;
    int parsed = 0;
    TPoint caret;
};

// C-like: comments are attribute 1 ("Comment"), strings 2 ("String").
void MakeCParser(TSyntaxParser& parser) {
    TSyntaxScheme& s = parser.SyntaxScheme();
    TSyntaxBlock& b = s.SyntaxBlocks[0];
    b.FIText = 0;
    b.UseComments = b.UseMultiLineComments = b.UseSingleLineComments = true;
    TBlockToken comment;
    comment.FontID = 1;
    comment.LeftDelimiter = "/*";
    comment.RightDelimiter = "*/";
    b.MultiLineCommentDelimiters = {comment};
    TLineToken line;
    line.FontID = 1;
    line.LeftDelimiter = "//";
    b.SingleLineCommentDelimiters = {line};
    b.UseStrings = b.UseSingleLineStrings = true;
    TBlockToken str;
    str.FontID = 2;
    str.LeftDelimiter = str.RightDelimiter = "\"";
    b.SingleLineStringDelimiters = {str};
    for (const char* name : {"Text", "Comment", "String"}) s.FontTable.Add().GlobalAttrID = name;
    s.Changed();
}

std::vector<std::string> Numbered(int count) {
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i) lines.push_back("line " + std::to_string(i));
    return lines;
}

TEST(ColouringLazy, AnEditReparsesOnlyUntilTheStatesAgree) {
    TSyntaxParser parser;
    MakeCParser(parser);
    FakeLines lines(Numbered(60));
    TMemoColouring colouring(lines);
    colouring.SetSyntaxParser(&parser);
    colouring.GetLineAttributes(0);  // parses 100 lines ahead: the whole text
    EXPECT_EQ(lines.parsed, 60);
    EXPECT_EQ(colouring.ParsedUpTo(), 60);

    // An edit that leaves the end state alone re-colours its own line only.
    lines.parsed = 0;
    lines.SetText(10, "changed");
    EXPECT_FALSE(colouring.ReparseLine(10));
    colouring.GetLineAttributes(59);
    EXPECT_EQ(lines.parsed, 1);

    // Opening a comment re-colours down to the next line that closes it, and no further.
    lines.parsed = 0;
    lines.SetText(20, "a /* open");
    lines.SetText(22, "still */ closed");
    EXPECT_TRUE(colouring.ReparseLine(20));
    colouring.ReparseLine(22);
    colouring.ParseUpTo(40, false);  // what painting asks for before it reads attributes
    EXPECT_EQ(lines.parsed, 4);  // lines 20 and 22 by the edits, 21 and 22 again by the states
    EXPECT_EQ(std::string(colouring.GetLineAttributes(21)), std::string(lines.items[21].Text.size(), '\x01'));
    EXPECT_EQ(lines.items[23].Attributes.front(), '\0');
}

TEST(ColouringLazy, ParserSchemeAndUrlChangesResetEveryLine) {
    TSyntaxParser parser;
    MakeCParser(parser);
    FakeLines lines(Numbered(5));
    TMemoColouring colouring(lines);
    colouring.SetSyntaxParser(&parser);
    colouring.GetLineAttributes(4);
    const auto allReset = [&] {
        bool reset = colouring.ParsedUpTo() == 0;
        for (const TStringItem& item : lines.items) reset = reset && !item.HasFlag(lfParsed);
        colouring.GetLineAttributes(4);
        return reset;
    };
    colouring.SetHighlightUrls(true);
    EXPECT_TRUE(allReset());
    parser.SyntaxScheme().Changed();
    EXPECT_TRUE(allReset());
    TSyntaxParser other;
    colouring.SetSyntaxParser(&other);
    EXPECT_TRUE(allReset());
    {
        TSyntaxParser shortLived;
        colouring.SetSyntaxParser(&shortLived);
        colouring.GetLineAttributes(4);
    }
    EXPECT_EQ(colouring.SyntaxParser(), nullptr);  // a freed parser is dropped
    EXPECT_TRUE(allReset());
}

TEST(ColouringLazy, TabsRepeatTheirAttributeOverTheirWidth) {
    TSyntaxParser parser;
    MakeCParser(parser);
    FakeLines lines({"a\t\"s\""});
    TMemoColouring colouring(lines);
    colouring.SetSyntaxParser(&parser);
    EXPECT_EQ(colouring.GetExpandedLineAttributes(0), std::string("\0\0\0\0\x02\x02\x02", 7));
}

TEST(ColouringUrls, MarksAddressesAndMailWithTwelve) {
    struct Case {
        const char* text;
        const char* marks;  // '#' for 12
    };
    const Case cases[] = {
        {"see www.example rest", "    ###########     "},
        {"www. x", "      "},
        {"(http://a.b/c?d=1&e) x", " ##################) x"},
        {"mail me@host.pl now", "     ##########    "},
        {"a@b and x@y@z.com", "                 "},
        {"ftp://x", "#######"},
    };
    FakeLines lines({""});
    TMemoColouring colouring(lines);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string text = c.text;
        std::string attributes(text.size(), '\0');
        colouring.HighlightUrlsInLine(0, text, attributes);
        std::string marks;
        for (std::size_t i = 0; i < text.size(); ++i) marks += attributes[i] == 12 ? '#' : (c.marks[i] == '#' ? '?' : c.marks[i]);
        EXPECT_EQ(marks, c.marks);
    }
}

// ---- brackets ----

class BracketMatching : public ::testing::Test {
protected:
    BracketMatching()
        : lines({"f(a /* ) */, \")\")", "g(", "  x /* ( */)", "h(\"\")", "(unbalanced"}), colouring(lines) {
        MakeCParser(parser);
        colouring.SetSyntaxParser(&parser);
    }
    TSyntaxParser parser;
    FakeLines lines;
    TMemoColouring colouring;
};

TEST_F(BracketMatching, SkipsCommentsButNotStrings) {
    TPoint p{1, 0};
    ASSERT_TRUE(colouring.FindClosingBracket('(', false, p));
    EXPECT_EQ(p, (TPoint{14, 0}));  // the ")" in the comment does not count, the one in the string does
    p = {1, 1};
    ASSERT_TRUE(colouring.FindClosingBracket('(', false, p));
    EXPECT_EQ(p, (TPoint{11, 2}));
    ASSERT_TRUE(colouring.FindOpeningBracket(')', false, p));
    EXPECT_EQ(p, (TPoint{1, 1}));
}

TEST_F(BracketMatching, JumpsFromTheCaretAndStaysPutWhenUnbalanced) {
    lines.caret = {1, 3};
    colouring.JumpToMatchingBracket();
    EXPECT_EQ(lines.caret, (TPoint{4, 3}));
    colouring.JumpToMatchingBracket();
    EXPECT_EQ(lines.caret, (TPoint{1, 3}));
    lines.caret = {0, 4};
    colouring.JumpToMatchingBracket();
    EXPECT_EQ(lines.caret, (TPoint{0, 4}));
    lines.caret = {3, 3};  // a quote inside a string is no bracket at the caret
    TPoint at;
    EXPECT_EQ(colouring.GetBracketAtCaret(at), 0);
}

TEST_F(BracketMatching, ListsLeaveOutCommentsAndMarkStringEdges) {
    colouring.SetTrackBrackets(true);
    colouring.ParseLines(0, 4, false);
    const TDCBracketsList& parens = colouring.Parentheses();
    std::vector<TPoint> found;
    for (int i = 0; i < parens.Count(); ++i) found.push_back({parens[i].Column, parens[i].Line});
    EXPECT_EQ(found, (std::vector<TPoint>{{1, 0}, {16, 0}, {1, 1}, {11, 2}, {1, 3}, {4, 3}, {0, 4}}));
    TPoint p{1, 1};
    ASSERT_TRUE(parens.FindMatching(p));
    EXPECT_EQ(p, (TPoint{11, 2}));
    // The quotes of ")" on line 0 and "" on line 3 are string edges: opening, then closing.
    const TDCBracketsList& quotes = colouring.Quotes();
    ASSERT_EQ(quotes.Count(), 4);
    EXPECT_EQ(quotes[0], (TDCBracketItem{13, 0, true}));
    EXPECT_EQ(quotes[1], (TDCBracketItem{15, 0, false}));
    EXPECT_EQ(quotes[2], (TDCBracketItem{2, 3, true}));
    EXPECT_EQ(quotes[3], (TDCBracketItem{3, 3, false}));
}

// A long line with tabs among its brackets (its own tab stops): each listed bracket stands at
// its display column, in the order of the line.
// A long line typed along is coloured again only around each change; what it then holds must
// be what colouring the whole line gives, on pages whose typing opens and closes every kind of
// construct (comments, strings, scripts, styles, PHP) far from where it is typed, with tabs and
// references, and the line after it must start from the right state.
TEST(ColouringModel, ALongLineTypedAlongColoursAsTheWholeLine) {
    TSyntaxParser parser;
    parser.SyntaxScheme().LoadFromFile(SchemePath("HTML+PHP extended").string());
    std::vector<std::string> pieces;
    for (const char* fragment : {"comment.html", "php_in_attribute.html", "script_string.html", "style.html",
                                 "unterminated_attribute.html", "unterminated_php_string.html", "adjacent_ends.html",
                                 "css_comment.html", "php_heredoc.html", "php_comment_end.html", "js_regexp.html",
                                 "underscore_template.html", "php_in_script_style.html", "php_identifiers.html",
                                 "php_in_start_tag.html"})
        for (const std::string& line : SplitLines(ReadFileBytes(DataPath(std::string("colouring/") + fragment))))
            pieces.push_back(line);
    const std::vector<std::string> typed = {"\"", "'", "<!--", "-->", "<?php ", "?>", "<script>", "</script>",
                                            "<style>", "</style>", "/*", "*/", "<", ">", " ", "\t", "&#1055;", "x",
                                            "<p class=\"a\">", "}", "{", "//", "\n"};
    std::mt19937 random(20261217);
    for (int page = 0; page < 3; ++page) {
        SCOPED_TRACE("page " + std::to_string(page));
        // Mostly plain markup, where constructs open and close often; now and then a
        // fragment's line, which may leave one open for long.
        const std::vector<std::string> plain = {"<p>", "</p>", "word", "<b class=\"x\">", "</b>", "&#1055;", "\t",
                                                "a, b.", "<br/>", "<!-- c -->", "<?php echo $a; ?>"};
        std::string line;
        while (line.size() < 150000) {
            line += random() % 40 == 0 ? pieces[random() % pieces.size()] : plain[random() % plain.size()];
            line += random() % 2 ? " " : "\t";
        }
        TMemoSource model;
        model.SetOptions(TStringsOptions::FromBits(kDefaultStringsOptions | (1u << soUseTabCharacter)));
        model.Lines().Assign({line, "<p title=\"after\">after</p>", line.substr(0, 70000)});
        model.SetSyntaxParser(&parser);
        model.ParseUpTo(model.GetLineCount() - 1, false);
        int place = static_cast<int>(line.size()) / 2;
        for (int round = 0; round < 50; ++round) {
            // Typing goes along from where it was; now and then it goes elsewhere.
            const std::string done = test::TypeAlongFirstLine(model, random, place, [&] {
                const std::string& piece = typed[random() % typed.size()];
                return piece == "\n" ? std::string("-") : piece;  // the line stays one line
            });
            SCOPED_TRACE("round " + std::to_string(round) + ":" + done);
            const std::string& text = model.LineStore().RawRef(0);
            std::string held = model.GetLineAttributes(0);
            for (char& a : held) a = static_cast<char>(a & 0x3F);
            std::string whole;
            parser.InitColorBuffer(0, text, whole);
            const std::int32_t end = parser.ParseLine(text, 0, whole);
            if (held != whole) {
                const auto at = std::mismatch(held.begin(), held.end(), whole.begin(), whole.end()).first - held.begin();
                FAIL() << "colours differ from " << at << " of " << text.size() << ": \""
                       << text.substr(static_cast<size_t>(std::max<long>(at - 40, 0)), 80) << "\"";
            }
            ASSERT_EQ(model.GetLineItem(0)->EndState, end);
            const std::string& next = model.LineStore().RawRef(1);
            std::string nextWhole;
            parser.InitColorBuffer(1, next, nextWhole);
            parser.ParseLine(next, end, nextWhole);
            ASSERT_EQ(model.GetLineAttributes(1), nextWhole);
        }
        model.SetSyntaxParser(nullptr);
    }
}

// What a typed key changed is told from where its colours first differ, URL marks included:
// a URL that typing completes is repainted from its start, with a parser as without one.
TEST(ColouringModel, ATypedKeyThatCompletesAURLChangesTheLineFromTheURLsStart) {
    TSyntaxParser parser;
    MakeCParser(parser);
    for (const bool withParser : {false, true}) {
        SCOPED_TRACE(withParser ? "with a parser" : "without a parser");
        TMemoSource model;
        if (withParser) model.SetSyntaxParser(&parser);
        model.SetHighlightUrls(true);
        model.Lines().SetTextStr("see www.");
        model.GetLineAttributes(0);
        model.SetCaretPos(8, 0);
        model.InsertAtCaret("e");
        EXPECT_EQ(model.ChangedFromColumn(), 4);
        model.SetSyntaxParser(nullptr);
    }
}

TEST(ColouringModel, BracketListsOfALongLineWithTabsAreInDisplayColumns) {
    TMemoSource model;
    model.SetOptions(TStringsOptions::FromBits(kDefaultStringsOptions | (1u << soUseTabCharacter)));
    model.SetTabStops("3,5,11");
    const char* pieces[] = {"\t", "(", ")", "[", "]", "x", "  ", "\t\t", "{}"};
    unsigned seed = 20261217u;
    std::string line;
    while (line.size() < 6000) {
        seed = seed * 1103515245u + 12345u;
        line += pieces[(seed >> 8) % std::size(pieces)];
    }
    model.Lines().Assign({line, "end"});
    TSyntaxParser parser;
    MakeCParser(parser);
    model.SetTrackBrackets(true);
    model.SetSyntaxParser(&parser);
    model.ParseUpTo(model.GetLineCount() - 1, false);
    const TMemoColouring& c = model.Colouring();
    const std::string kinds[] = {"{}", "()", "[]"};
    const TDCBracketsList* lists[] = {&c.Braces(), &c.Parentheses(), &c.SquareBrackets()};
    for (size_t kind = 0; kind < std::size(kinds); ++kind) {
        std::vector<TDCBracketItem> expected, listed;
        for (int k = 0; k < static_cast<int>(line.size()); ++k)
            if (const size_t at = kinds[kind].find(line[static_cast<size_t>(k)]); at != std::string::npos)
                expected.push_back({model.StoredToDisplayColumn(line, k), 0, at == 0});
        for (int i = 0; i < lists[kind]->Count(); ++i) listed.push_back((*lists[kind])[i]);
        ASSERT_GT(expected.size(), 300u);
        EXPECT_TRUE(listed == expected) << kinds[kind] << ": " << listed.size() << " listed, " << expected.size() << " in the line";
    }
    model.SetSyntaxParser(nullptr);
}

// The bracket lists of a model as the colouring keeps them: an edit that brings brackets
// into a line above others already listed leaves the lists as a fresh colouring of the same
// text makes them, and each entry's column is the display column (tabs expanded) of its
// bracket, tabs before it or not.
TEST(ColouringModel, BracketListsAfterAnEditAboveEqualAFreshColouringInDisplayColumns) {
    TSyntaxParser parser;
    MakeCParser(parser);
    TMemoSource model;
    const TStringsOptions keepTabs = TStringsOptions::FromBits(kDefaultStringsOptions | (1u << soUseTabCharacter));
    model.SetOptions(keepTabs);
    model.Lines().Assign({"\tf(a) {", "\t\tx[1] = (2);", "a\tb(c) \"(\" [d]", "plain", "\t}", "y(\t)"});
    model.SetTrackBrackets(true);
    model.SetSyntaxParser(&parser);
    auto lists = [&](TMemoSource& m) {
        const TMemoColouring& c = m.Colouring();
        std::vector<std::vector<TDCBracketItem>> out;
        for (const TDCBracketsList* l : {&c.Braces(), &c.Parentheses(), &c.SquareBrackets(), &c.Quotes()}) {
            out.emplace_back();
            for (int i = 0; i < l->Count(); ++i) out.back().push_back((*l)[i]);
        }
        return out;
    };
    model.ParseUpTo(model.GetLineCount() - 1, false);
    const auto parsed = lists(model);
    // Every bracket outside the string is listed at its display column.
    for (const auto& list : {parsed[0], parsed[1], parsed[2]})
        for (const TDCBracketItem& e : list) {
            const std::string& text = model.GetLineItem(e.Line)->Text;
            int stored = 0;
            while (stored < static_cast<int>(text.size()) && model.StoredToDisplayColumn(text, stored) != e.Column) ++stored;
            ASSERT_LT(stored, static_cast<int>(text.size())) << e.Line << ":" << e.Column;
            EXPECT_NE(std::string("(){}[]").find(text[static_cast<size_t>(stored)]), std::string::npos)
                << e.Line << ":" << e.Column;
        }
    ASSERT_EQ(model.GetLineItem(2)->Text.substr(0, 4), "a\tb(");
    EXPECT_EQ(parsed[1].size(), 8u);
    EXPECT_EQ(parsed[1][4], (TDCBracketItem{model.StoredToDisplayColumn(model.GetLineItem(2)->Text, 3), 2, true}));

    // Brackets typed into the line "plain", above the listed "}" and "y(\t)".
    model.SetCaretPos(0, 3);
    model.InsertAtCaret("\t{[(");
    model.ParseUpTo(model.GetLineCount() - 1, false);
    TMemoSource fresh;
    fresh.SetOptions(keepTabs);
    std::vector<std::string> texts;
    for (int i = 0; i < model.GetLineCount(); ++i) texts.push_back(model.GetLineItem(i)->Text);
    fresh.Lines().Assign(texts);
    fresh.SetTrackBrackets(true);
    fresh.SetSyntaxParser(&parser);
    fresh.ParseUpTo(fresh.GetLineCount() - 1, false);
    EXPECT_EQ(lists(model), lists(fresh));
    EXPECT_EQ(lists(model)[0].size(), parsed[0].size() + 1);
    model.SetSyntaxParser(nullptr);
    fresh.SetSyntaxParser(nullptr);
}

// Every bracket list of a model whose lines are all coloured, one entry per string.
std::vector<std::string> BracketEntries(TMemoSource& model) {
    model.ParseUpTo(model.GetLineCount() - 1, true);
    TMemoColouring& c = model.Colouring();
    std::vector<std::string> entries;
    int list = 0;
    for (const TDCBracketsList* l : {&c.Braces(), &c.Parentheses(), &c.SquareBrackets(), &c.AngleBrackets(), &c.Quotes()}) {
        for (int i = 0; i < l->Count(); ++i)
            entries.push_back(std::to_string(list) + ":" + std::to_string((*l)[i].Line) + "," +
                              std::to_string((*l)[i].Column) + ((*l)[i].Opening ? "o" : "c"));
        ++list;
    }
    return entries;
}

// A change that re-colours many lines (a whole-text command, its undo) leaves the bracket
// lists as a fresh colouring of the new text gives them, lines put in or taken out
// before the changed brackets included.
TEST(ColouringModel, BracketListsAfterChangesOfManyLinesMatchAFreshColouring) {
    TSyntaxParser parser;
    MakeCParser(parser);
    std::string before;
    for (int i = 0; i < 300; ++i) before += "f" + std::to_string(i) + "(a[1], {b}) \"x(\"\r\n";
    const auto changed = [&](const std::function<std::string(int, const std::string&)>& line) {
        std::string text;
        for (int i = 0; i < 300; ++i) text += line(i, "f" + std::to_string(i) + "(a[1], {b}) \"x(\"") + "\r\n";
        return text;
    };
    const struct Case {
        const char* name;
        std::string after;
    } cases[] = {
        {"every line, same length", changed([](int, const std::string& l) { return std::string(l).replace(l.find('['), 1, "("); })},
        {"lines put in above", changed([](int i, const std::string& l) { return i % 3 ? l : "<p>\r\n" + l + " ]"; })},
        {"lines taken out above", changed([](int i, const std::string& l) { return i % 4 == 1 ? std::string() : l + " )"; })},
    };
    for (const Case& c : cases) {
        TMemoSource model;
        model.SetTrackBrackets(true);
        model.Lines().SetTextStr(before);
        model.SetSyntaxParser(&parser);
        const std::vector<std::string> old = BracketEntries(model);
        ReplaceWholeText(model, c.after);
        TMemoSource fresh;
        fresh.SetTrackBrackets(true);
        fresh.Lines().SetTextStr(c.after);
        fresh.SetSyntaxParser(&parser);
        EXPECT_EQ(BracketEntries(model), BracketEntries(fresh)) << c.name;
        model.Undo();
        EXPECT_EQ(BracketEntries(model), old) << c.name << ", undone";
    }
}

// Lines parsed again after a change, when next read (a comment opened at the top turns every
// bracket below into comment and closing it turns them back; their Undo), leave the
// bracket lists as a fresh colouring gives them: a parse of many lines builds them once.
TEST(ColouringModel, BracketListsAfterManyLinesParsedAgainMatchAFreshColouring) {
    TSyntaxParser parser;
    MakeCParser(parser);
    std::string text;
    for (int i = 0; i < 300; ++i) text += "f" + std::to_string(i) + "(a[1], {b}) \"x(\"\r\n";
    TMemoSource model;
    model.SetTrackBrackets(true);
    model.Lines().SetTextStr(text);
    model.SetSyntaxParser(&parser);
    const std::vector<std::string> old = BracketEntries(model);
    ASSERT_EQ(old.size(), 300u * 8u);
    const auto matchesFresh = [&](const char* step) {
        TMemoSource fresh;
        fresh.SetTrackBrackets(true);
        std::vector<std::string> texts;
        for (int i = 0; i < model.GetLineCount(); ++i) texts.push_back(model.GetLineItem(i)->Text);
        fresh.Lines().Assign(texts);
        fresh.SetSyntaxParser(&parser);
        EXPECT_EQ(BracketEntries(model), BracketEntries(fresh)) << step;
    };
    model.SetCaretPos(0, 1);
    model.InsertAtCaret("/*");
    matchesFresh("comment opened");
    EXPECT_LT(BracketEntries(model).size(), old.size());
    model.SetCaretPos(0, 250);
    model.InsertAtCaret("*/");
    matchesFresh("comment closed");
    model.Undo();
    matchesFresh("close undone");
    model.Undo();
    matchesFresh("open undone");
    model.SetSyntaxParser(nullptr);
}

// A text model colours its own lines lazily: only as far as asked (plus the look-ahead),
// and an edit re-colours until the line states agree again. Its line-parsed hook sees
// every parsed line.
TEST(ColouringModel, ColoursLazilyAndReparsesOnlyUntilStatesAgree) {
    TSyntaxParser parser;
    MakeCParser(parser);
    TMemoSource model;
    std::vector<std::string> texts = Numbered(300);
    texts[3] = "end */ x";
    model.Lines().Assign(texts);
    std::vector<int> parsed;
    model.LineParsedHook = [&](TCustomMemoSource&, int line, const std::string&, std::string&) { parsed.push_back(line); };
    model.SetSyntaxParser(&parser);
    EXPECT_TRUE(parsed.empty());
    EXPECT_EQ(model.GetLineAttributes(10), std::string(7, '\0'));
    ASSERT_EQ(parsed.size(), 111u);
    EXPECT_EQ(model.ParsedUpTo(), 111);
    for (int line : {111, 200, 299}) EXPECT_FALSE(model.GetLineItem(line)->HasFlag(lfParsed)) << line;

    parsed.clear();
    model.SetCaretPos(0, 1);
    model.InsertAtCaret("/*");
    EXPECT_EQ(model.GetLineAttributes(2), std::string(6, '\x01'));
    EXPECT_EQ(model.GetLineAttributes(3), std::string(6, '\x01') + std::string(2, '\0'));
    EXPECT_EQ(model.GetAttributeAt({4, 2}), 1);
    model.GetLineAttributes(10);
    // The typed line, then the two whose start state changed; line 4 starts as before.
    EXPECT_EQ(parsed, (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(model.GetLineItem(200)->HasFlag(lfParsed));

    // Undoing the edit re-colours back the same way.
    parsed.clear();
    model.Undo();
    EXPECT_EQ(model.GetLineAttributes(2), std::string(6, '\0'));
    EXPECT_EQ(parsed, (std::vector<int>{1, 2, 3}));
}

// The bracket commands of the key router reach the model's bracket jumps, which skip
// brackets in comments.
TEST(ColouringModel, BracketJumpsThroughTheKeyCommands) {
    TSyntaxParser parser;
    MakeCParser(parser);
    TMemoSource model;
    model.Lines().SetTextStr("f(a /* ) */\r\n, b) + (c");
    model.SetSyntaxParser(&parser);
    struct Case {
        TKeyCommand command;
        TPoint from, to;
    } cases[] = {
        {TKeyCommand::SrcJumpToMatchingBracket, {1, 0}, {3, 1}},
        {TKeyCommand::SrcJumpToMatchingBracket, {3, 1}, {1, 0}},
        {TKeyCommand::SrcJumpToClosingBracket, {1, 0}, {3, 1}},
        {TKeyCommand::SrcJumpToOpeningBracket, {3, 1}, {1, 0}},
        {TKeyCommand::SrcJumpToClosingBracket, {7, 1}, {7, 1}},  // unbalanced: stays
        {TKeyCommand::SrcJumpToOpeningBracket, {1, 0}, {1, 0}},  // not a closing bracket
        {TKeyCommand::SrcJumpToMatchingBracket, {7, 0}, {7, 0}},  // in a comment
    };
    for (const Case& c : cases) {
        model.SetCaretPos(c.from.X, c.from.Y);
        EXPECT_TRUE(RunSourceCommand(model, c.command, 0));
        EXPECT_EQ(model.GetCaretPoint(), c.to) << static_cast<int>(c.command) << " from " << c.from.X << "," << c.from.Y;
    }
}

TEST(ColouringFuzz, RandomTextNeverCrashesTheDefaultScheme) {
    TSyntaxParser parser;
    parser.SyntaxScheme().LoadFromFile(SchemePath("HTML+PHP extended").string());
    std::mt19937 rng(7);
    const std::string pieces[] = {"<", ">", "<?php", "?>", "<!--", "-->", "<script>", "</script>", "<style>",
                                  "</style>", "\"", "'", "{", "}", "/*", "*/", "//", "&amp;", "=\"", "\\", "\t", " ", "x"};
    std::int32_t state = 0;
    for (int i = 0; i < 4000; ++i) {
        std::string line;
        for (int k = static_cast<int>(rng() % 12); k > 0; --k) {
            if (rng() % 5 == 0) line += static_cast<char>(rng());
            else line += pieces[rng() % std::size(pieces)];
        }
        std::string attributes(line.size(), '\0');
        state = parser.ParseLine(line, state, attributes);
        ASSERT_EQ(attributes.size(), line.size());
    }
}

} // namespace
} // namespace editor
