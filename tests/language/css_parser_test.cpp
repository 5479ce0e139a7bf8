// The CSS parser: rules, declarations and at-rules with exact positions, the designed
// error messages, feature bits, element=class pairs, whole real framework sheets, and
// the formatting of a parsed sheet.
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "language/css_parser.h"
#include "language/lang_text.h"

namespace {

using namespace language;

// Feeds style text to TOBCSSParser and compares the rules, declarations, at-rules and errors it
// collects, and later the text FormatCSS writes from them, with what is expected. Many tests cut
// the source at a reported start and length with this helper and expect the reported name there.
// Starts are 1-based and count a line break as one character, so the source goes through
// Normalised before it is cut. The framework sheets add a balance of braces: whatever opens or
// closes must belong to a rule, an at-rule or an error. The formatting tests parse, format and
// parse again.
std::string At(const std::string& text, int start, int length) {
    // A start of 0, or one more than a place past the end, makes substr throw std::out_of_range,
    // so a bad position fails the test. A length that runs past the end is only cut short.
    return text.substr(static_cast<size_t>(start - 1), static_cast<size_t>(length));
}

// The text as the parser counts it: one CR per line break.
std::string Normalised(std::string s) {
    // CR LF has to go first. If lone LFs were replaced first, "\r\n" would turn into "\r\r" and
    // each position behind it would be one too high.
    s = ReplaceAll(ReplaceAll(s, "\r\n", "\r"), "\n", "\r");
    return s;
}

// The CR LF between the two rules is what tests the counting. The first rule fills places 1 to 29
// and the break is place 30, so after two blanks "p.x" starts at 33; counting CR and LF apart
// would give 34.
TEST(CssParser, DeclarationsAndPositions) {
    const std::string css = "a{color:red;background:\"x;y\"}\r\n  p.x , h1\r\n{ margin : 0 ; colour red }";
    TOBCSSParser p;
    p.Parse(css);
    ASSERT_EQ(p.SelectorCount(), 2);
    EXPECT_EQ(p.GetSelectorText(0), "a");
    ASSERT_EQ(p.GetPropertyCount(0), 2);
    // The semicolon inside the quotes doesn't end the declaration, and the value keeps its quotes.
    EXPECT_EQ(p.GetPropertyValue(0, 1), "\"x;y\"");
    EXPECT_EQ(p.GetSelectorText(1), "p.x , h1");
    EXPECT_EQ(p.GetPropertyName(1, 0), "margin");
    EXPECT_EQ(p.GetPropertyValue(1, 0), "0");
    const std::string n = Normalised(css);
    for (int i = 0; i < p.SelectorCount(); ++i) {
        EXPECT_EQ(At(n, p.GetSelectorStart(i), p.GetSelectorLength(i)), p.GetSelectorText(i));
        for (int j = 0; j < p.GetPropertyCount(i); ++j)
            EXPECT_EQ(At(n, p.GetPropertyStart(i, j), p.GetPropertyLength(i, j)), p.GetPropertyName(i, j));
    }
    ASSERT_EQ(p.Errors.size(), 1u);
    EXPECT_EQ(p.Errors[0].Message, Ansi("Własność \"colour red\" nie zawiera dwukropka rozdzielającego!"));
    // The error covers the bare text "colour red", without the blanks around it or the closing
    // brace.
    EXPECT_EQ(At(n, p.Errors[0].Start, p.Errors[0].Length), "colour red");
}

// One broken sheet with the first error it must give. The message is stored as UTF-8 and goes
// through Ansi before it is compared.
struct ErrorCase {
    const char* name;
    const char* css;
    const char* message;  // UTF-8
    const char* at;       // the text at the error's place
    // Rules still collected in spite of the error: an unclosed "b.c" isn't counted, while a stray
    // "}" between two good rules leaves both.
    int rules;
};

TEST(CssParser, BrokenSheetsGiveTheDesignedMessagesAtTheirPlaces) {
    // In the case with CR LF inside a comment the last "}" is place 12 when the break counts once.
    // Were it counted as two, the error would point to 13, behind the end of the normalised text,
    // and the cut would come back empty.
    const std::vector<ErrorCase> cases = {
        {"unclosed rule", "a{color:red}\nb.c { x:1", "Blok selektora \"b.c\" jest niedomknięty!", "b.c", 1},
        {"unclosed, no selector", "a{x:1} {y:2", "Znaleziono znak \"{\", ale brak odpowiadającego nawiasu zamykającego!",
         "{", 1},
        {"stray brace", "a{x:1}\n}\nb{y:2}", "Arkusz stylów zawiera podejrzany znak \"}\"!", "}", 2},
        {"stray brace after a comment holding CR LF", "a{x:1}/*\r\n*/}", "Arkusz stylów zawiera podejrzany znak \"}\"!", "}", 1},
        {"no selector", "{color:red}", "Selektor nie posiada nazwy!", "{color:red}", 0},
        {"nested brace", "a{ b{x:1} }", "Blok selektora \"a\" zawiera podejrzany znak \"{\"!", "{", 1},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.name);
        TOBCSSParser p;
        p.Parse(c.css);
        EXPECT_EQ(p.SelectorCount(), c.rules);
        // Stops here when nothing was reported, because the next lines read Errors[0]. Only the
        // first error is compared; more may follow it.
        ASSERT_FALSE(p.Errors.empty());
        EXPECT_EQ(p.Errors[0].Message, Ansi(c.message));
        EXPECT_EQ(At(Normalised(c.css), p.Errors[0].Start, p.Errors[0].Length), c.at);
    }
}

// At-rules are numbered in the order they stand, whatever their kind: two imports, the charset,
// then @media as number 3.
TEST(CssParser, AtRulesAndImports) {
    TOBCSSParser p;
    p.Parse("@import \"print.css\";\n@import url(x.css);\n@charset 'utf-8';\n@media print { a { color: red } }\nb{c:d}");
    ASSERT_EQ(p.AtRuleCount(), 4);
    EXPECT_EQ(p.GetAtRuleName(0), "@import");
    EXPECT_EQ(p.AtRules[0].Url, "print.css");
    EXPECT_EQ(p.GetAtRuleText(0), "@import \"print.css\";");
    // The url(...) form is listed as an at-rule but leaves Url empty and adds nothing to Imports.
    // Only the quoted form fills both, which is why Imports has one entry for two @import lines.
    EXPECT_EQ(p.AtRules[1].Url, "");
    EXPECT_EQ(p.GetAtRuleName(3), "@media");
    EXPECT_EQ(p.GetAtRuleText(3), "@media print { a { color: red } }");
    ASSERT_EQ(p.Imports.size(), 1u);
    EXPECT_EQ(p.Imports[0], std::make_pair(AnsiString("print.css"), 1));
    ASSERT_EQ(p.SelectorCount(), 2);
    EXPECT_EQ(p.GetSelectorText(0), "a");
    // AtRule is an index into AtRules, so the rule inside the media block holds 3. A rule outside
    // any block holds -1, which must be tested for before it is used as an index.
    EXPECT_EQ(p.Selectors[0].AtRule, 3);
    EXPECT_EQ(p.GetSelectorText(1), "b");
    EXPECT_EQ(p.Selectors[1].AtRule, -1);
    EXPECT_TRUE(p.Errors.empty());
}

// Rules inside grouping at-rules are rules of the sheet (the inspector, the checker and the
// navigator look for them), and an "@" inside a value starts nothing.
TEST(CssParser, RulesInsideMediaBlocksAndAtSignsInValues) {
    // Selectors and at-rules are both listed in the order of their starts, so an outer block comes
    // before the one inside it.
    struct Case {
        const char* name;
        const char* css;
        std::vector<std::pair<const char*, int>> rules;  // selector, enclosing at-rule
        std::vector<const char*> atRules;               // their whole texts
    };
    // In "nested groups" @media is at-rule 0 and @supports 1, so .g, in both, names the innermost
    // block, 1. Once @supports closes, .m falls back to 0 and .t, outside both, to -1. Blocks such
    // as @page and @keyframes hold no rules of the sheet, so "from" and "to" must not appear among
    // the selectors.
    const std::vector<Case> cases = {
        {"first rule of a media block", "@media print { a { color: red } p{x:1} }\nb{c:d}",
         {{"a", 0}, {"p", 0}, {"b", -1}}, {"@media print { a { color: red } p{x:1} }"}},
        {"nested groups", "@media screen{@supports (display:grid){.g{display:grid}} .m{x:1}} .t{y:2}",
         {{".g", 1}, {".m", 0}, {".t", -1}},
         {"@media screen{@supports (display:grid){.g{display:grid}} .m{x:1}}", "@supports (display:grid){.g{display:grid}}"}},
        {"at-rule inside media", "@media print{@page{margin:0} a{b:c}}", {{"a", 0}},
         {"@media print{@page{margin:0} a{b:c}}", "@page{margin:0}"}},
        {"keyframe steps are no rules", "@keyframes k { from { o: 0 } to { o: 1 } } a{b:c}", {{"a", -1}},
         {"@keyframes k { from { o: 0 } to { o: 1 } }"}},
        {"at sign in a value", "a{background:url(img@2x.png) no-repeat}", {{"a", -1}}, {}},
        {"at sign in a value, then an import", "a{b:url(x@2x.png)}\n@import \"p.css\";", {{"a", -1}},
         {"@import \"p.css\";"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TOBCSSParser p;
        p.Parse(c.css);
        // The streamed text is evaluated only when the check fails, so Errors[0] isn't touched
        // while the list is empty.
        EXPECT_TRUE(p.Errors.empty()) << p.Errors[0].Message;
        ASSERT_EQ(p.SelectorCount(), static_cast<int>(c.rules.size()));
        const std::string n = Normalised(c.css);
        for (size_t i = 0; i < c.rules.size(); ++i) {
            EXPECT_EQ(p.Selectors[i].Selector, c.rules[i].first);
            EXPECT_EQ(p.Selectors[i].AtRule, c.rules[i].second);
            // Start counts from the beginning of the whole sheet, also for a rule nested in a
            // block.
            EXPECT_EQ(At(n, p.Selectors[i].Start, p.Selectors[i].Length), c.rules[i].first);
        }
        ASSERT_EQ(p.AtRuleCount(), static_cast<int>(c.atRules.size()));
        for (size_t i = 0; i < c.atRules.size(); ++i) EXPECT_EQ(p.AtRules[i].Text, Normalised(c.atRules[i]));
    }
    // The table compares selectors and at-rules only, so the value with the "@" gets its own check
    // that it comes back whole.
    TOBCSSParser value;
    value.Parse("a{background:url(img@2x.png) no-repeat}");
    ASSERT_EQ(value.GetPropertyCount(0), 1);
    EXPECT_EQ(value.GetPropertyValue(0, 0), "url(img@2x.png) no-repeat");
}

// The same sheet is parsed in both modes. Blanked comments leave no trace, while a kept one goes
// to the rule that follows it or, inside a block, becomes an entry among the properties.
TEST(CssParser, CommentsBlankedOrKeptWithTheirRules) {
    const std::string css = "/* head */\na { /* note */ color: red; }";
    TOBCSSParser plain;
    plain.Parse(css);
    ASSERT_EQ(plain.SelectorCount(), 1);
    EXPECT_EQ(plain.Selectors[0].Comment, "");
    EXPECT_EQ(plain.GetPropertyCount(0), 1);

    TOBCSSParser kept;
    // Has to be set before Parse, since the collected rules differ with it.
    kept.IncludeComments = true;
    kept.Parse(css);
    ASSERT_EQ(kept.SelectorCount(), 1);
    EXPECT_EQ(kept.Selectors[0].Comment, "/* head */");
    // The kept comment takes index 0 with its text as the name and an empty value, which moves
    // "color" from 0 to 1. Code that walks the properties in this mode has to expect such entries.
    ASSERT_EQ(kept.GetPropertyCount(0), 2);
    EXPECT_EQ(kept.GetPropertyName(0, 0), "/* note */");
    EXPECT_EQ(kept.GetPropertyValue(0, 0), "");
    EXPECT_EQ(kept.GetPropertyName(0, 1), "color");
    EXPECT_EQ(kept.GetPropertyValue(0, 1), "red");
}

// With comments kept, their text stays in what is scanned. Read as style, "@license" would start
// an at-rule, "{ see }" a block, and the brace in the second comment would swallow .b.
TEST(CssParser, KeptCommentsWithAtSignsAndBracesOpenNothing) {
    TOBCSSParser p;
    p.IncludeComments = true;
    p.Parse("/*! lib v1 @license MIT { see } */\n.a { x: 1 }\n/* b { */ .b { y: 2 }");
    ASSERT_EQ(p.SelectorCount(), 2);
    EXPECT_EQ(p.AtRuleCount(), 0);
    EXPECT_EQ(p.Selectors[0].Comment, "/*! lib v1 @license MIT { see } */");
    EXPECT_EQ(p.GetSelectorText(1), ".b");
    EXPECT_EQ(p.Selectors[1].Comment, "/* b { */");
}

TEST(CssParser, PageOnlyItsStyleElementCounts) {
    // The title, the style attribute and the paragraph all hold text that looks like CSS, and the
    // rule itself stands between HTML comment marks. Only h1 may come out, without "<!--" in its
    // selector.
    const std::string page =
        "<html><head><title>a{x:y}</title>\n<STYLE type=\"text/css\">\n<!--\nh1 { color: red }\n-->\n</style>\n"
        "</head><body><p style=\"q:1\">b{c:d}</p></body></html>";
    TOBCSSParser p;
    p.Parse(page);
    ASSERT_EQ(p.SelectorCount(), 1);
    EXPECT_EQ(p.GetSelectorText(0), "h1");
    // Positions count from the start of the page, not of the STYLE element. The cut uses the fixed
    // lengths 2 and 5, so these two lines check the starts alone.
    EXPECT_EQ(At(Normalised(page), p.GetSelectorStart(0), 2), "h1");
    EXPECT_EQ(At(Normalised(page), p.GetPropertyStart(0, 0), 5), "color");
    EXPECT_TRUE(p.Errors.empty());
}

TEST(CssParser, SelectorFeatureBits) {
    // Each feature has one bit and the bits add up: "a[n|x]" gives 16 + 2048 = 2064. The star of
    // "*=" also sets the bit of the universal selector, so that case is 1 + 256. With two
    // operators in one bracket only the first counts, and an empty bracket sets nothing.
    const std::vector<std::pair<const char*, uint16_t>> cases = {
        {"*", 1},           {"a b", 2},         {"a>b", 4},         {"a+b", 8},
        {"a[x]", 16},       {"a[x=y]", 32},     {"a[x^=y]", 64},    {"a[x$=y]", 128},
        {"a[x*=y]", 1 | 256}, {"a[x~=y]", 512}, {"a[x|=y]", 1024},  {"a[n|x]", 16 | 2048},
        {".c", 4096},       {"#i", 8192},       {"a:hover", 16384}, {"a,b", 32768},
        {"a[]", 0},         {"a[x^=y$=z]", 64},
    };
    for (const auto& [sel, bits] : cases) EXPECT_EQ(TOBCSSParser::GetSelectorFeatureFlags(sel), bits) << sel;
}

TEST(CssParser, ElementClassPairs) {
    TOBCSSParser p;
    // Each element of a selector gives its own pair, so "ul li.menu.active > a:hover" makes three.
    // Ids, pseudo-classes and brackets are dropped, a missing element is written as "*", and a
    // class behind a pseudo-class still counts: "a:hover.on" gives "a=on".
    p.Parse("ul li.menu.active > a:hover {x:1} #only, .a.b, a:hover.on, p.c:first-child, input[type=text].big {y:2}");
    std::vector<AnsiString> pairs;
    p.GetElementClassPairs(pairs);
    EXPECT_EQ(pairs, (std::vector<AnsiString>{"ul=", "li=menu.active", "a=", "*=", "*=a.b", "a=on", "p=c", "input=big"}));
}

TEST(CssParser, CaseOutsideBracketsAndSelectorBeforeColon) {
    EXPECT_EQ(UpperCaseOutsideBrackets("a.x[title=ab]b"), "A.X[title=ab]B");
    EXPECT_EQ(LowerCaseOutsideBrackets("A[TYPE=X]:HOVER"), "a[TYPE=X]:hover");
    EXPECT_EQ(SelectorBeforeColon("a:hover"), "a");
    // Without a colon the result is empty, not the whole selector, so a caller has to handle that
    // case itself.
    EXPECT_EQ(SelectorBeforeColon("a"), "");
}

// ---- real framework sheets ----

std::string ReadAll(const std::filesystem::path& path) {
    // Binary mode keeps CR LF as it stands in the file. A file that can't be opened gives an empty
    // string, not an error.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Braces of the text outside comments and double-quoted strings.
std::pair<int, int> CountBraces(const std::string& text) {
    int open = 0, close = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, 2, "/*") == 0) {
            const size_t end = text.find("*/", i + 2);
            if (end != std::string::npos) {
                // Points at the "/" of the closing mark, and the loop's own step then moves behind
                // it. A comment or quote with no end isn't skipped; its first character is treated
                // like any other.
                i = end + 1;
                continue;
            }
        }
        if (text[i] == '"') {
            const size_t end = text.find('"', i + 1);
            if (end != std::string::npos) {
                i = end;
                continue;
            }
        }
        open += text[i] == '{';
        close += text[i] == '}';
    }
    return {open, close};
}

// The text with its comments overwritten by blanks, as the parser reads it.
std::string CommentsBlanked(std::string s) {
    for (size_t open = s.find("/*"); open != std::string::npos; open = s.find("/*", open)) {
        const size_t close = s.find("*/", open + 2);
        if (close == std::string::npos) break;
        std::fill(s.begin() + static_cast<long>(open), s.begin() + static_cast<long>(close) + 2, ' ');
    }
    return s;
}

// The parameter is the path of a sheet on disk.
class RealSheet : public ::testing::TestWithParam<const char*> {};

TEST_P(RealSheet, EveryBlockIsAccountedForAtItsExactPlace) {
    const std::filesystem::path path = GetParam();
    ASSERT_TRUE(std::filesystem::exists(path)) << path << " is missing: run scripts/install-deps";
    const std::string css = ReadAll(path);
    TOBCSSParser p;
    p.Parse(css);
    // Line breaks first, then comments. The other way round, a CR LF inside a comment would become
    // two blanks instead of one and shift all that follows.
    const std::string n = CommentsBlanked(Normalised(css));
    // Keeps the loops below from passing on a sheet that gave few rules or none.
    ASSERT_GT(p.SelectorCount(), 20);
    for (int i = 0; i < p.SelectorCount(); ++i) {
        const std::string at = At(n, p.GetSelectorStart(i), p.GetSelectorLength(i));
        // A selector may run over several lines. The source has a CR where the reported text has a
        // blank, so CRs are swapped one for one and the ends trimmed before comparing.
        ASSERT_EQ(Trim(ReplaceAll(at, "\r", " ")), p.GetSelectorText(i)) << "rule " << i;
        for (int j = 0; j < p.GetPropertyCount(i); ++j)
            ASSERT_EQ(At(n, p.GetPropertyStart(i, j), p.GetPropertyLength(i, j)), p.GetPropertyName(i, j))
                << p.GetSelectorText(i);
    }
    // Every "{" and "}" is a rule's, an at-rule's or reported.
    auto [open, close] = CountBraces(n);
    // The books for the braces. In "@media print{a{b:c}}" there are two opening ones: the rule's,
    // covered by SelectorCount, and the block's own, added here.
    int atOpen = 0, atClose = 0, suspicious = 0, stray = 0;
    for (const TCSSAtKeyword& a : p.AtRules) {
        // A @media or @supports block owns only its own pair: its rules are counted as rules.
        const bool group = (a.Name == "@media" || a.Name == "@supports") && a.Text.find('{') != std::string::npos;
        // A group counted by its whole text would count the braces of its rules twice. Others,
        // such as @keyframes, are counted by their text because their inner blocks aren't listed
        // as rules.
        auto [o, c] = group ? std::make_pair(1, 1) : CountBraces(a.Text);
        atOpen += o;
        atClose += c;
    }
    for (const TObCssParserError& e : p.Errors) {
        // The two messages differ only in the brace they quote, which decides the side of the
        // balance they go to. Any other message fails the test.
        if (e.Message.find(Ansi("podejrzany znak \"{\"")) != std::string::npos) ++suspicious;
        else if (e.Message.find(Ansi("podejrzany znak \"}\"")) != std::string::npos) ++stray;
        else ADD_FAILURE() << "unexpected error " << e.Message << " at " << e.Start;
    }
    EXPECT_EQ(open, p.SelectorCount() + atOpen + suspicious);
    EXPECT_EQ(close, p.SelectorCount() + atClose + stray);

    // With comments kept (as the formatter parses), the same rules at the same places.
    TOBCSSParser kept;
    kept.IncludeComments = true;
    kept.Parse(css);
    ASSERT_EQ(kept.SelectorCount(), p.SelectorCount());
    // Comments are entries here, so names are compared with the text before blanking.
    const std::string raw = Normalised(css);
    for (int i = 0; i < kept.SelectorCount(); ++i) {
        ASSERT_EQ(kept.GetSelectorStart(i), p.GetSelectorStart(i));
        for (const TCSSProperty& prop : kept.Selectors[static_cast<size_t>(i)].Properties)
            if (prop.Start > 0) {
                // Entries with Start 0 are left out, as At can't cut at a place before the first
                // character.
                ASSERT_EQ(At(raw, prop.Start, prop.Length), prop.Name);
            }
    }
}

// A sheet added here needs more than 20 rules and may cause no error other than a suspicious
// brace.
INSTANTIATE_TEST_SUITE_P(Frameworks, RealSheet,
                         ::testing::Values("/usr/share/javascript/bootstrap4/css/bootstrap.css",
                                           "/usr/share/javascript/bootstrap4/css/bootstrap.min.css",
                                           "/usr/share/javascript/jquery-ui/themes/base/theme.css",
                                           "/usr/share/javascript/jquery-ui/themes/base/theme.min.css"));

// There is no check that the files exist: a missing one reads as empty and fails where the button
// rule is looked up.
TEST(CssParser, MinifiedAndPlainBootstrapAgreeOnKnownRules) {
    for (const char* file : {"/usr/share/javascript/bootstrap4/css/bootstrap.css",
                             "/usr/share/javascript/bootstrap4/css/bootstrap.min.css"}) {
        SCOPED_TRACE(file);
        TOBCSSParser p;
        p.Parse(ReadAll(file));
        // Gives the first rule with exactly this text, as a pointer into p.Selectors that holds
        // only until that list changes.
        auto find = [&](const char* sel) -> const TCSSSelector* {
            for (const TCSSSelector& s : p.Selectors)
                if (s.Selector == sel) return &s;
            return nullptr;
        };
        const TCSSSelector* btn = find(".btn-primary");
        ASSERT_NE(btn, nullptr);
        bool colour = false;
        for (const TCSSProperty& prop : btn->Properties) colour |= prop.Name == "color" && prop.Value == "#fff";
        EXPECT_TRUE(colour);
        EXPECT_NE(find(".table-striped tbody tr:nth-of-type(odd)"), nullptr);
        EXPECT_EQ(p.Imports.size(), 0u);
    }
}

// ---- formatting ----

struct FormatCase {
    const char* name;
    const char* css;
    CssFormatOptions options;
    // Goes into IncludeComments before the case is parsed.
    bool comments;
    const char* expected;
};

// Defaults without the empty line between rules. The table shows a side effect: a sheet with
// nothing but an import then ends in two line breaks instead of one.
CssFormatOptions single0() {
    CssFormatOptions o;
    o.EmptyLineBetweenSelectors = false;
    return o;
}

TEST(CssFormatting, LayoutsByPreset) {
    CssFormatOptions single;
    single.PropertiesInSingleLine = true;
    CssFormatOptions upper;
    // 0 stands for upper case here. The expected text shows how far it reaches: selector, property
    // name and comment change, but the bracket text and the value "red" don't.
    upper.PropertyCase = 0;
    upper.SelectorCase = 0;
    CssFormatOptions alpha;
    // Sorting makes one exception. By the alphabet a:hover would come before a:link and a:visited,
    // but there it would lose to them, since the later of two equally specific rules wins, so it
    // moves behind them. With neither present it keeps its alphabetical place.
    alpha.SelectorOrderAlpha = true;
    alpha.PropertiesInSingleLine = true;
    alpha.EmptyLineBetweenSelectors = false;
    alpha.PropertyOrderAlpha = true;
    CssFormatOptions tab;
    tab.UseTabCharacter = true;
    // In the last case the import stands between two rules in the source and comes out ahead of
    // both. Output lines end in CR LF, although the parser counts a break as one character.
    const std::vector<FormatCase> cases = {
        {"empty", "", {}, false, ""},
        {"defaults", "a{color:red}", {}, false, "a {\r\n    color: red;\r\n}\r\n"},
        {"single line", "a{color:red}", single, false, "a { color: red; }\r\n"},
        {"upper with comment", "a[title=x]{/* c */color:red}", upper, true,
         "A[title=x] {\r\n    /* C */\r\n    COLOR: red;\r\n}\r\n"},
        {"alpha, hover after its run", "b{z:1;a:2} a:visited{x:1} a:hover{x:1} a{x:1} a:link{x:1}", alpha, false,
         "a { x: 1; }\r\na:link { x: 1; }\r\na:visited { x: 1; }\r\na:hover { x: 1; }\r\nb { a: 2; z: 1; }\r\n"},
        {"alpha, lone hover stays", "b{x:1} a:hover{x:1} a{x:1}", alpha, false,
         "a { x: 1; }\r\na:hover { x: 1; }\r\nb { x: 1; }\r\n"},
        {"only at-rules", "@charset \"x\";\n@import \"a.css\";", {}, false, "@charset \"x\";\r\n@import \"a.css\";\r\n"},
        {"only at-rules, no empty lines", "@import \"a.css\";", single0(), false, "@import \"a.css\";\r\n\r\n"},
        {"at-rules first, tab indent", "a{x:1}\n@import \"p.css\";\nb{y:2}", tab, false,
         "@import \"p.css\";\r\n\r\na {\r\n\tx: 1;\r\n}\r\n\r\nb {\r\n\ty: 2;\r\n}\r\n"},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.name);
        TOBCSSParser p;
        p.IncludeComments = c.comments;
        p.Parse(c.css);
        EXPECT_EQ(p.FormatCSS(c.options), c.expected);
    }
}

// Formatting twice gives what formatting once gave, and no text of the sheet is lost.
TEST(CssFormatting, IsIdempotentAndKeepsEveryRule) {
    CssFormatOptions single;
    single.PropertiesInSingleLine = true;
    CssFormatOptions alpha;
    alpha.SelectorOrderAlpha = true;
    alpha.PropertyOrderAlpha = true;
    // Besides well-formed sheets there are some with an at-rule in the wrong place, where moving
    // it to the front and also leaving it in its rule would double it on each pass.
    const std::vector<const char*> sheets = {
        "a{background:url(img@2x.png) no-repeat}",
        ".a, /* legacy */ .b{x:1}",
        "/* head */ .a,\n/* mid */\n.b { /* in */ x:1; y:2 }",
        "@media print { a { color: red } }\nb{c:d}",
        "@media (min-width:10em){ /* wide */ .w{x:1} }\n@font-face{font-family:f;src:url(f@2x.woff)}\n.z{q:1}",
        "@import \"p.css\";\na:hover{x:1}a{x:1}",
        // An import written inside a rule by mistake stays where it is, once.
        ".a { @import \"x.css\"; color: red }\n.b{y:2}",
        "@import url(p.css);\n.c { color: blue; @import url(q.css) }",
        // One written in a selector, before its "{", likewise.
        "h1 @import url(a.css); h2 {color:red}",
        "@import \"p.css\";\nh1 @import \"a.css\"; h2, h3 { x: 1 }\n.b{y:2}",
        ".a{x:1}\nh1 @charset \"x\"; h2 {y:2}",
    };
    for (const char* css : sheets)
        for (const CssFormatOptions& o : {CssFormatOptions{}, single, alpha}) {
            SCOPED_TRACE(css);
            TOBCSSParser once;
            // Needed in both passes, as a blanked comment would be missing from the output.
            once.IncludeComments = true;
            once.Parse(css);
            const AnsiString first = once.FormatCSS(o);
            TOBCSSParser twice;
            twice.IncludeComments = true;
            twice.Parse(first);
            EXPECT_EQ(twice.FormatCSS(o), first);
            // The formatter's own output has to parse without errors, even when the source sheet
            // was malformed.
            EXPECT_TRUE(twice.Errors.empty());
            // No at-rule is copied: each pass keeps as many as the sheet has.
            const auto imports = [](std::string_view text) {
                size_t n = 0;
                for (size_t at = text.find("@import"); at != std::string_view::npos; at = text.find("@import", at + 1)) ++n;
                return n;
            };
            // Both passes are compared with the source rather than with each other, so an import
            // doubled or lost in the first pass shows up as well.
            EXPECT_EQ(imports(first), imports(css));
            EXPECT_EQ(imports(twice.FormatCSS(o)), imports(css));
            // Every selector, value and comment of the sheet is still there.
            for (const TCSSSelector& r : once.Selectors) {
                EXPECT_NE(first.find(r.Selector), AnsiString::npos) << r.Selector;
                // Kept comments are stored as names, so this finds those inside a block too.
                for (const TCSSProperty& prop : r.Properties) EXPECT_NE(first.find(prop.Name), AnsiString::npos);
            }
        }
}

// Text written after a selector before its "{" ("h1 @import x; h2 {", a PHP docblock's
// "@param" in style text left open) is part of that selector, however often: a sheet of such
// blocks repeated gives each copy's rules and at-rules as one copy alone gives them, at the
// copy's own place.
TEST(CssParser, AtSignsAfterSelectorTextReadAlikeInEveryCopy) {
    const std::vector<std::string> blocks = {
        "h1 @import url(a.css); h2 { color: red }\n",
        " * @param string $name the name\n * @return void\n */\nfunction f($a) { return $a; }\n",
        "a@b { x: 1 } @media print { p { y: 2 } } q @c; r { z: 3 }\n",
        "/* @param x */ s @t { u: 4 } @page { margin: 0 }\n",
    };
    for (const std::string& block : blocks) {
        SCOPED_TRACE(block);
        TOBCSSParser one;
        one.Parse(block);
        const std::string normalised = Normalised(block);
        std::string sheet;
        constexpr int kCopies = 200;
        // Anything left open at the end of one copy would change how the next is read, and over
        // 200 copies even a small drift shows.
        for (int i = 0; i < kCopies; ++i) sheet += block;
        TOBCSSParser many;
        many.Parse(sheet);
        // Also guards the indexing below, which takes copy i's rule k to be at i times the count
        // of one copy, plus k.
        ASSERT_EQ(many.SelectorCount(), kCopies * one.SelectorCount());
        // Holds for blocks without at-rules as well: if one copy gives none, 200 must give none.
        ASSERT_EQ(many.AtRuleCount(), kCopies * one.AtRuleCount());
        const int copyLength = static_cast<int>(normalised.size());
        for (int i = 0; i < kCopies; ++i) {
            for (int k = 0; k < one.SelectorCount(); ++k) {
                const TCSSSelector& a = one.Selectors[static_cast<size_t>(k)];
                const TCSSSelector& b = many.Selectors[static_cast<size_t>(i * one.SelectorCount() + k)];
                ASSERT_EQ(b.Selector, a.Selector) << "copy " << i;
                // The first block is 41 characters long, so in copy 2 its rules must start 82
                // places later than in the single copy.
                ASSERT_EQ(b.Start, a.Start + i * copyLength) << "copy " << i;
                ASSERT_EQ(b.PropertyCount(), a.PropertyCount()) << "copy " << i;
            }
            for (int k = 0; k < one.AtRuleCount(); ++k) {
                const TCSSAtKeyword& a = one.AtRules[static_cast<size_t>(k)];
                const TCSSAtKeyword& b = many.AtRules[static_cast<size_t>(i * one.AtRuleCount() + k)];
                ASSERT_EQ(b.Text, a.Text) << "copy " << i;
                ASSERT_EQ(b.Start, a.Start + i * copyLength) << "copy " << i;
            }
        }
    }
}

} // namespace
