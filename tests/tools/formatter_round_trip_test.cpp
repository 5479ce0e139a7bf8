// The formatters keep what they should: formatting a formatted text changes nothing, and
// the CSS formatter neither loses nor makes a declaration. Fixed cases, then seeded random
// texts built from each language's tokens.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <set>
#include <random>
#include <string>
#include <vector>

#include "common/isolated_env.h"
#include "editor/model/literal_mask.h"
#include "editor/model/memo_source.h"
#include "foundation/global_options.h"
#include "language/css_parser.h"
#include "platform/locations.h"
#include "tools/code_format.h"
#include "tools/formatting_presets.h"
#include "tools/html_formatter.h"
#include "tools/script_formatter.h"
#include "tools/stand_in_mask.h"

using namespace tools;

namespace {

AnsiString FormatSheet(AnsiString css, const language::CssFormatOptions& preset) {
    EXPECT_TRUE(FormatCssText(css, 1, preset));
    return css;
}

// The declarations of every rule (those inside @media and the like too), as the formatter's
// parser reads them: name and value, comments left out.
// A stand-in of a character is read as the character it is.
std::multiset<std::pair<AnsiString, AnsiString>> SheetDeclarations(const AnsiString& css) {
    AnsiString masked = css;
    const TStandInMask mask(masked);
    language::TOBCSSParser parser;
    parser.IncludeComments = true;
    parser.ParseText(masked);
    std::multiset<std::pair<AnsiString, AnsiString>> found;
    for (const language::TCSSSelector& rule : parser.Selectors)
        for (const language::TCSSProperty& p : rule.Properties)
            if (!(p.Value.empty() && p.Name.starts_with("/*"))) found.emplace(mask.Restored(p.Name), mask.Restored(p.Value));
    return found;
}

// The at-rules a browser would act on, by name.
std::multiset<AnsiString> SheetAtRules(const AnsiString& css) {
    AnsiString masked = css;
    const TStandInMask mask(masked);
    language::TOBCSSParser parser;
    parser.IncludeComments = true;
    parser.ParseText(masked);
    std::multiset<AnsiString> names;
    for (const language::TCSSAtKeyword& at : parser.AtRules) names.insert(mask.Restored(at.Name));
    return names;
}

// The words of a sheet, in any order: what stands between blanks and the punctuation the
// formatter lays out anew ("{", "}", ";", ":", and "@", as at-rules are compared by name
// and may be written apart from the text before them). Each closed
// comment is one word without its blanks, taken out of the text around it (the formatter
// moves comments to lines of their own). The HTML comment marks, which a style sheet
// ignores, are left out.
std::multiset<AnsiString> SheetWords(AnsiString css) {
    for (const char* mark : {"<!--", "-->", "<--"})
        for (size_t at = css.find(mark); at != AnsiString::npos; at = css.find(mark, at))
            css.replace(at, std::string_view(mark).size(), " ");
    std::multiset<AnsiString> words;
    for (size_t open = css.find("/*"); open != AnsiString::npos; open = css.find("/*", open)) {
        const size_t close = css.find("*/", open + 2);
        if (close == AnsiString::npos) break;
        AnsiString comment;
        for (size_t i = open; i < close + 2; ++i)
            if (static_cast<unsigned char>(css[i]) > ' ') comment += css[i];
        words.insert(comment);
        css.erase(open, close + 2 - open);
    }
    AnsiString word;
    for (const char c : css + " ") {
        if (static_cast<unsigned char>(c) <= ' ' || c == '{' || c == '}' || c == ';' || c == ':' || c == '@') {
            if (!word.empty()) words.insert(word);
            word.clear();
        } else {
            word += c;
        }
    }
    return words;
}

// The words of a text that hold references "&#N;" to characters outside the code page (their
// stand-ins, or such references a file held as text): each a run of letters, digits and whole
// references. A formatter that took the ";" of one for its own would cut such a word in two.
// (A reference to a character of the page is text like any other.)
std::multiset<AnsiString> ReferenceWords(const AnsiString& text) {
    std::multiset<AnsiString> words;
    auto referenceAt = [&](size_t at) { return static_cast<size_t>(std::max(editor::CharacterReferenceAt(text, at), 0)); };
    for (size_t i = 0; i < text.size();) {
        size_t end = i;
        bool reference = false;
        while (end < text.size()) {
            if (const size_t length = referenceAt(end)) {
                end += length;
                reference = true;
            } else if (std::isalnum(static_cast<unsigned char>(text[end]))) {
                ++end;
            } else {
                break;
            }
        }
        if (reference) words.insert(text.substr(i, end - i));
        i = end > i ? end : i + 1;
    }
    return words;
}

// The same for a sheet, whose comments the formatter takes out of the text around them (as
// SheetWords does): each comment's words, then those of the rest.
std::multiset<AnsiString> SheetReferenceWords(AnsiString css) {
    std::multiset<AnsiString> words;
    for (size_t open = css.find("/*"); open != AnsiString::npos; open = css.find("/*", open)) {
        const size_t close = css.find("*/", open + 2);
        if (close == AnsiString::npos) break;
        words.merge(ReferenceWords(css.substr(open, close + 2 - open)));
        css.erase(open, close + 2 - open);
    }
    words.merge(ReferenceWords(css));
    return words;
}

std::vector<language::CssFormatOptions> SheetPresets() {
    language::CssFormatOptions plain;
    language::CssFormatOptions single;
    single.PropertiesInSingleLine = true;
    single.EmptyLineBetweenSelectors = false;
    language::CssFormatOptions sorted;
    sorted.SelectorOrderAlpha = true;
    sorted.PropertyOrderAlpha = true;
    sorted.UseTabCharacter = true;
    return {plain, single, sorted};
}

// Formats with every preset; the second run must give the first run's text and keep the
// sheet's declarations, at-rules and words.
void ExpectSheetKept(const AnsiString& css) {
    const auto declarations = SheetDeclarations(css);
    const auto atRules = SheetAtRules(css);
    const auto words = SheetWords(css);
    for (const language::CssFormatOptions& preset : SheetPresets()) {
        const AnsiString once = FormatSheet(css, preset);
        const AnsiString twice = FormatSheet(once, preset);
        ASSERT_EQ(twice, once) << "sheet: " << testing::PrintToString(css);
        ASSERT_EQ(SheetDeclarations(once), declarations) << "sheet: " << testing::PrintToString(css) << "\nformatted: " << once;
        ASSERT_EQ(SheetAtRules(once), atRules) << "sheet: " << testing::PrintToString(css) << "\nformatted: " << once;
        ASSERT_EQ(SheetWords(once), words) << "sheet: " << testing::PrintToString(css) << "\nformatted: " << once;
        ASSERT_EQ(SheetReferenceWords(once), SheetReferenceWords(css)) << "sheet: " << testing::PrintToString(css) << "\nformatted: " << once;
    }
}

TEST(CssFormatterRoundTrip, FixedSheets) {
    const language::CssFormatOptions plain;
    const struct {
        const char* name;
        AnsiString css;
        AnsiString expected;  // with the default preset
    } cases[] = {
        // What a comment left open holds is no rule and no at-rule: it stays as it stands.
        {"comment left open", "/* a { @import url(x.css); }", "/* a { @import url(x.css); }"},
        {"comment left open after a rule", "b{x:1}\n/* a { @import url(x.css); }",
         "b {\r\n    x: 1;\r\n}\r\n\r\n/* a { @import url(x.css); }"},
        {"empty value", "a { color: ; margin: 0 }", "a {\r\n    color: ;\r\n    margin: 0;\r\n}"},
        {"at-keyword at the end", "s{}@u", "s {\r\n}\r\n\r\n@u"},
        {"at-rule block left open", "a{x:1}\n@media print { b{y:2}", "a {\r\n    x: 1;\r\n}\r\n\r\n@media print { b{y:2}"},
        {"rule left open", "a{x:1}\nb{y:2", "a {\r\n    x: 1;\r\n}\r\n\r\nb{y:2"},
        {"comment after the last rule", "a{x:1}\n/* end */", "a {\r\n    x: 1;\r\n}\r\n\r\n/* end */"},
        {"only a comment", "/* only */", "/* only */"},
        {"comment inside an at-rule", "@import /* why */ \"x.css\";\na{x:1}",
         "@import /* why */ \"x.css\";\r\n\r\na {\r\n    x: 1;\r\n}"},
        {"at-rule inside @media", "@media print { @import \"p.css\"; a{x:1} /* in */ }\nb{y:2}",
         "@media print { @import \"p.css\"; a{x:1} /* in */ }\r\n\r\nb {\r\n    y: 2;\r\n}"},
        // An at-rule after selector text is part of that selector, and so is the "{" of an
        // @media behind it: the rule's block ends at its first "}", and what follows stands
        // at the top again.
        {"at-rule after the block of selector text", "a @import url(x.css); @media print { b { c: d } @page { e: f } }",
         "@page { e: f }\r\n\r\na @import url(x.css); @media print {\r\n    b { c: d;\r\n}"},
        {"statement after the block of selector text", "a @import url(x.css); @media print { b { c: d } @import url(y.css); }",
         "@import url(y.css);\r\n\r\na @import url(x.css); @media print {\r\n    b { c: d;\r\n}"},
        // An "@" before a blank opens no at-rule block: it is selector text like the rest.
        {"at-sign alone before a rule", "@ a { b { x: 1 } @import url(y.css);", "@import url(y.css);\r\n\r\n@ a {\r\n    b { x: 1;\r\n}"},
        // What stands after the last statement without a block of its own is kept at the end.
        {"selector still without its block", "a { x: 1 }\nh1, h2", "a {\r\n    x: 1;\r\n}\r\n\r\nh1, h2"},
        {"declaration after the last rule", "a { x: 1 } } color: red\n", "a {\r\n    x: 1;\r\n}\r\n\r\ncolor: red"},
        {"comment and text after the last rule", "a { x: 1 } /* c */ w:", "a {\r\n    x: 1;\r\n}\r\n\r\n/* c */\r\n\r\nw:"},
        // A declaration without its colon stays in its rule as written.
        {"declaration without a colon", "a { color red; margin: 0 }", "a {\r\n    color red;\r\n    margin: 0;\r\n}"},
        {"declaration without a name", "a { : 1; x: 2 }", "a {\r\n    : 1;\r\n    x: 2;\r\n}"},
        // What stands between statements and no rule takes is written after the at-rules,
        // as written, ended by ";" so that no rule's selector takes it in.
        {"declaration before the first rule", "w: 1; a { x: 1 }", "w: 1;\r\n\r\na {\r\n    x: 1;\r\n}"},
        {"declaration between at-rules", "@import \"a.css\";\ncolor: red; @media print { p { x: 1 } }\n",
         "@import \"a.css\";\r\n@media print { p { x: 1 } }\r\n\r\ncolor: red;"},
        {"text before a stray brace", "a { x: 1 } j1 } b { y: 2 }",
         "j1;\r\n\r\na {\r\n    x: 1;\r\n}\r\n\r\nb {\r\n    y: 2;\r\n}"},
        {"block without a selector", "a { x: 1 }\n{ color: red }\nb { y: 2 }",
         "{ color: red }\r\n\r\na {\r\n    x: 1;\r\n}\r\n\r\nb {\r\n    y: 2;\r\n}"},
        // A comment taken out of a selector leaves its words apart.
        {"comment between the words of a selector", "[x]/* c */\ndiv { x: 1 }", "/* c */\r\n[x] div {\r\n    x: 1;\r\n}"},
        // A comment is one token wherever it stands: a brace or ";" in it ends nothing.
        {"comment holding a closing brace inside a rule", "a { color: red; /* old: } */ }\nb { margin: 0 }",
         "a {\r\n    color: red;\r\n    /* old: } */\r\n}\r\n\r\nb {\r\n    margin: 0;\r\n}"},
        {"comment holding a brace before an at-rule in a rule", "a { color: red; /* } */ @media print; }",
         "a {\r\n    color: red;\r\n    /* } */\r\n    @media print;\r\n}"},
        {"comment holding an opening brace and a semicolon", "a { x: 1; /* { y: 2; */ z: 3 }\nb{}",
         "a {\r\n    x: 1;\r\n    /* { y: 2; */\r\n    z: 3;\r\n}\r\n\r\nb {\r\n}"},
        {"comment holding a brace between rules", "a { x: 1 }\n/* } b { */\nc { y: 2 }",
         "a {\r\n    x: 1;\r\n}\r\n\r\n/* } b { */\r\nc {\r\n    y: 2;\r\n}"},
        // A url(...) is one token: the ";" of a data address ends no declaration.
        {"data address", "a { background: url(data:image/png;base64,AAA=) no-repeat; color: red }",
         "a {\r\n    background: url(data:image/png;base64,AAA=) no-repeat;\r\n    color: red;\r\n}"},
        {"quoted address with a semicolon and a brace", "a { background: URL('x;}.png') }\nb { y: 2 }",
         "a {\r\n    background: URL('x;}.png');\r\n}\r\n\r\nb {\r\n    y: 2;\r\n}"},
        {"at-sign alone before @media", "p { x: 1 }\n@\na { b { x: 1 } @media print { c { y: 2 } }\n",
         "@media print { c { y: 2 } }\r\n\r\np {\r\n    x: 1;\r\n}\r\n\r\n@ a {\r\n    b { x: 1;\r\n}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AnsiString once = FormatSheet(c.css, plain);
        // As the code format job leaves a document: without the blank lines at its ends.
        while (!once.empty() && (once.back() == '\r' || once.back() == '\n')) once.pop_back();
        EXPECT_EQ(once, c.expected);
        ExpectSheetKept(c.css);
    }
}

// One random sheet from CSS tokens: rules and pieces of rules, comments (some left open),
// at-rules, strings and stray punctuation.
AnsiString RandomSheet(std::mt19937& rng) {
    // Stand-ins of characters outside the code page and references held as text among them.
    static const std::vector<const char*> selectors = {"a", ".b", "#c", "h1, h2", "a:hover", "ul > li", "[x=\"y\"]", "*",
                                                       "p.q", "A:Link", "div p", ".&#1055;&#1088;&#1080;", "#za&#380;", "&#20013;"};
    static const std::vector<const char*> declarations = {
        "color: red", "margin: 0", "x:", "background: url(a.png)", "content: \"a;b}\"", "font: 12px/1.5 serif",
        "y : 1 !important", "Z:2", "w: ", "/* d */ q: 3", "@import \"in.css\"", "font-family: Ni&#241;o",
        "content: \"&#20013;\"", "/* &#945;&#946; */ r: 4", "background: url(data:image/png;base64,AA=)"};
    static const std::vector<const char*> pieces = {
        "{", "}", ";", ":", " ", "\n", "\r\n", "\t", "/* c */", "@import url(x.css);", "@import \"y.css\";",
        "@media print {", "@charset \"x\";", "@u", "@font-face {", "<!--", "-->", ",", "@", "@page :first {"};
    auto pick = [&](const auto& list) { return AnsiString(list[std::uniform_int_distribution<size_t>(0, list.size() - 1)(rng)]); };
    std::uniform_int_distribution<int> kind(0, 9);
    AnsiString css;
    const int count = std::uniform_int_distribution<int>(1, 14)(rng);
    for (int i = 0; i < count; ++i) {
        const int k = kind(rng);
        if (k < 4) {
            css += pick(selectors) + (k == 0 ? "{" : " { ");
            const int n = std::uniform_int_distribution<int>(0, 4)(rng);
            for (int d = 0; d < n; ++d) css += (d ? "; " : "") + pick(declarations);
            if (kind(rng) < 3) css += ";";
            if (kind(rng) < 9) css += " }";
        } else if (k < 6) {
            css += pick(declarations);
        } else if (k < 8) {
            css += pick(selectors);
        } else {
            css += pick(pieces);
        }
        if (kind(rng) < 4) css += kind(rng) < 5 ? "\n" : " ";
    }
    // Now and then a comment left open at the end.
    if (kind(rng) == 0) css += "/* open " + pick(declarations);
    return css;
}

int Rounds(int moderate) {
    // A longer local run: VORLAN_FORMATTER_ROUNDS=100000.
    const char* asked = std::getenv("VORLAN_FORMATTER_ROUNDS");
    return asked ? std::max(1, std::atoi(asked)) : moderate;
}

// Other random texts in a local run: VORLAN_FORMATTER_SEED=7.
std::mt19937::result_type Seed() {
    const char* asked = std::getenv("VORLAN_FORMATTER_SEED");
    return asked ? static_cast<std::mt19937::result_type>(std::strtoul(asked, nullptr, 10)) : 20261215;
}

TEST(CssFormatterRoundTrip, RandomSheetsKeepTheirDeclarations) {
    std::mt19937 rng(Seed());
    const int rounds = Rounds(1500);
    for (int round = 0; round < rounds; ++round) {
        const AnsiString css = RandomSheet(rng);
        SCOPED_TRACE(round);
        ExpectSheetKept(css);
        if (HasFatalFailure()) return;
    }
}

// ---- HTML ----

THtmlTagSetting RoundTripTag(const char* name, int ob, int oa, int cb, int ca, bool indent = false) {
    THtmlTagSetting t;
    t.Name = name;
    t.PreserveExistingSpacing = false;
    t.Opening_EmptyLinesBefore = ob;
    t.Opening_EmptyLinesAfter = oa;
    t.Closing_EmptyLinesBefore = cb;
    t.Closing_EmptyLinesAfter = ca;
    t.IndentSize = indent;
    return t;
}

// Block elements on lines of their own and indented, tags rebuilt in lower case.
THtmlFormatterSettings RoundTripBlockPreset() {
    THtmlFormatterSettings s;
    s.PreserveTagFormatting = false;
    s.TagCase = 1;
    for (const char* name : {"html", "body", "div", "ul", "table", "tr"}) s.Tags.push_back(RoundTripTag(name, 0, 0, 0, 0, true));
    for (const char* name : {"p", "li", "h1", "td"}) s.Tags.push_back(RoundTripTag(name, 0, -1, -1, 0));
    for (const char* name : {"pre", "textarea"}) {
        THtmlTagSetting kept = RoundTripTag(name, 0, -1, -1, 0);
        kept.PreserveTagContent = true;
        s.Tags.push_back(kept);
    }
    return s;
}

THtmlFormatterSettings RoundTripShippedPreset() {
    return TFormattingPresets::ReadHtmlPresetFile(
        (platform::ShippedDataFolder() / "Settings/Formatter/Html/Standardowe.htp").string());
}

AnsiString FormatPage(const THtmlFormatterSettings& preset, AnsiString text) {
    THtmlFormatter f;
    f.Settings = &preset;
    EXPECT_TRUE(f.FormatHtmlText(text));
    return text;
}

// A PRE never closed keeps its text as it stands, on the first run and on every later one.
TEST(HtmlFormatterRoundTrip, PreNeverClosedKeepsItsText) {
    foundation::TagsXmlSpaceBeforeSlash = true;
    const struct {
        const char* name;
        AnsiString page;
        AnsiString kept;
    } cases[] = {
        {"after a block", "<div><p>x</p></div>\r\n<pre>  One \"Two\"\r\n   <B>Three</B>\r\n\tfour", "  One \"Two\"\r\n   <B>Three</B>\r\n\tfour"},
        {"inside blocks", "<body>\r\n<div>\r\n<pre class=\"c\">\r\n  A <I title='t'>b</I>\r\n  \"q\"\r\n</div>\r\n</body>",
         "\r\n  A <I title='t'>b</I>\r\n  \"q\"\r\n</div>\r\n</body>"},
        // The start tag itself left open runs into the text: it is kept as written too.
        {"start tag left open", "<div>\r\n<pre class=\"c\"\r\n  One \"Two\" <B>three</B>\r\n</div>",
         "<pre class=\"c\"\r\n  One \"Two\" <B>three</B>\r\n</div>"},
        // So does the start tag as written, on one line or over several.
        {"start tag in capitals", "<div>\r\n<PRE class=x>\ta\r\n\tb", "<PRE class=x>\ta\r\n\tb"},
        {"start tag over two lines", "<div><p>a</p>\r\n<PRE\r\n   class=x>\ta\r\n\tb", "<PRE\r\n   class=x>\ta\r\n\tb"},
        // A "<" before it that starts no tag is text: it hides no PRE.
        {"after a stray <", "<div><p>a</p><<pre class=\"aaph\">\r\n  x\r\nnd", "<pre class=\"aaph\">\r\n  x\r\nnd"},
        {"after a stray < and a break", "<body><div><\r\n<pre>\r\nx\r\n  nd", "<pre>\r\nx\r\n  nd"},
    };
    for (const THtmlFormatterSettings& preset : {RoundTripShippedPreset(), RoundTripBlockPreset()})
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            const AnsiString once = FormatPage(preset, c.page);
            EXPECT_NE(once.find(c.kept), AnsiString::npos) << once;
            const AnsiString twice = FormatPage(preset, once);
            EXPECT_NE(twice.find(c.kept), AnsiString::npos) << twice;
            EXPECT_EQ(twice, once);
        }
}

AnsiString RandomPage(std::mt19937& rng) {
    static const std::vector<const char*> tokens = {
        "<pre>", "</pre>", "<PRE class=\"x\">", "<div>", "</div>", "<DIV id='d'>", "<p>", "</p>", "<b>", "</b>", "<br>",
        "<br/>", "<ul>", "<li>", "</li>", "</ul>", "<td>", "</tr>", "<!-- c -->", "<script>", "</script>", "<style>",
        "</style>", "<textarea>", "</textarea>", "<?php echo 1; ?>", "a", "Word", "\"q\"", "'s'", " ", "  ", "\n",
        "\r\n", "\t", "<", ">", "&amp;", "<img src=a alt>", "<h1>", "</h1>", "<BODY>", "</body>", "x = 1;\n",
        "&#1055;&#1088;", "&#20013;", "<p class=&#1087;>", "<b title=\"za&#380;\">"};
    AnsiString page;
    const int count = std::uniform_int_distribution<int>(1, 40)(rng);
    for (int i = 0; i < count; ++i) page += tokens[std::uniform_int_distribution<size_t>(0, tokens.size() - 1)(rng)];
    return page;
}

TEST(HtmlFormatterRoundTrip, RandomPagesTwiceGiveTheSameText) {
    foundation::TagsXmlSpaceBeforeSlash = true;
    const std::vector<THtmlFormatterSettings> presets = {RoundTripShippedPreset(), RoundTripBlockPreset()};
    std::mt19937 rng(Seed());
    const int rounds = Rounds(1500);
    for (int round = 0; round < rounds; ++round) {
        const AnsiString page = RandomPage(rng);
        for (const THtmlFormatterSettings& preset : presets) {
            const AnsiString once = FormatPage(preset, page);
            ASSERT_EQ(FormatPage(preset, once), once) << "round " << round << ", page: " << testing::PrintToString(page);
            // A rebuilt tag may write an attribute without a value twice (a="a"): no word is new.
            const std::multiset<AnsiString> before = ReferenceWords(page), after = ReferenceWords(once);
            ASSERT_EQ(std::set<AnsiString>(after.begin(), after.end()), std::set<AnsiString>(before.begin(), before.end()))
                << "round " << round << ", page: " << testing::PrintToString(page);
        }
    }
}

// The references a page holds as text (here every "&#20013;") hidden from the formatter as
// the program hides them: each comes back as written and in order, and a second run over
// the first one's result gives that result.
TEST(HtmlFormatterRoundTrip, RandomPagesKeepTheirReferencesHeldAsText) {
    foundation::TagsXmlSpaceBeforeSlash = true;
    const std::vector<THtmlFormatterSettings> presets = {RoundTripShippedPreset(), RoundTripBlockPreset()};
    const AnsiString literal = "&#20013;";
    const auto run = [&](const THtmlFormatterSettings& preset, AnsiString text, std::vector<size_t>& at) {
        const editor::TLiteralMask mask(text, at);
        text = FormatPage(preset, text);
        at = mask.Restore(text);
        return text;
    };
    std::mt19937 rng(Seed());
    const int rounds = Rounds(1500);
    for (int round = 0; round < rounds; ++round) {
        const AnsiString page = RandomPage(rng);
        std::vector<size_t> literals;
        for (size_t at = page.find(literal); at != AnsiString::npos; at = page.find(literal, at + 1)) literals.push_back(at);
        if (literals.empty()) continue;
        for (const THtmlFormatterSettings& preset : presets) {
            std::vector<size_t> onceAt = literals;
            const AnsiString once = run(preset, page, onceAt);
            ASSERT_EQ(onceAt.size(), literals.size()) << "round " << round << ", page: " << testing::PrintToString(page);
            for (const size_t at : onceAt)
                ASSERT_EQ(once.compare(at, literal.size(), literal), 0) << "round " << round << ": " << testing::PrintToString(once);
            std::vector<size_t> twiceAt = onceAt;
            ASSERT_EQ(run(preset, once, twiceAt), once) << "round " << round << ", page: " << testing::PrintToString(page);
            ASSERT_EQ(twiceAt, onceAt) << "round " << round;
        }
    }
}

// ---- scripts ----

TEST(ScriptFormatterRoundTrip, StringLeftOpenTakesNoCodeIntoIt) {
    TScriptFormatter js;
    for (const AnsiString& source : {AnsiString("\"\n{d"), AnsiString("x = 'a\r\nif (b) {c()}"), AnsiString("s = \"a\\\n{ d }")}) {
        SCOPED_TRACE(testing::PrintToString(source));
        AnsiString once = source;
        ASSERT_TRUE(js.FormatCode(once));
        AnsiString twice = once;
        ASSERT_TRUE(js.FormatCode(twice));
        EXPECT_EQ(twice, once);
    }
    AnsiString text = "\"\n{d";
    ASSERT_TRUE(js.FormatCode(text));
    EXPECT_EQ(text, "\"\r\n{\r\n    d\r\n");
}

// Joining a line to a closing brace must not make a "/" before it open a regular
// expression that takes a line comment in: the code after the comment would become part of
// the comment on the next run.
TEST(ScriptFormatterRoundTrip, JoinedLineKeepsItsCommentApart) {
    // The comment "// c" ends its line: no code stands behind it.
    auto commentEndsLine = [](const AnsiString& code) {
        const size_t at = code.find("// c");
        return at != AnsiString::npos && (at + 4 == code.size() || code[at + 4] == '\r' || code[at + 4] == '\n');
    };
    TScriptFormatter js;
    for (const AnsiString& source : {AnsiString("x}else*/y\nelse// c\nelseif (a)"), AnsiString("x}\nelse /y/.test(s)// c\nz()")}) {
        SCOPED_TRACE(testing::PrintToString(source));
        AnsiString once = source;
        if (!js.FormatCode(once)) {
            EXPECT_EQ(once, source);  // a text it cannot lay out stays as it was
            continue;
        }
        AnsiString twice = once;
        ASSERT_TRUE(js.FormatCode(twice));
        EXPECT_EQ(twice, once);
        EXPECT_TRUE(commentEndsLine(once)) << once;
        EXPECT_TRUE(commentEndsLine(twice)) << twice;
    }
}

AnsiString RandomScript(std::mt19937& rng, bool php) {
    static const std::vector<const char*> tokens = {
        "{", "}", "(", ")", ";", "\"", "'", "`", "//", "/*", "*/", "\n", "\r\n", " ", "\t", "if (a)", "else", "function f()",
        "x = 1", "/re/g", "${", "d", "return", "for (i = 0; i < 1; i++)", "\\", "while (b)", "\"s\"", "'t'", "// c\n",
        "/* k */", "a / b", "class C", "#", "<<<EOT\nx\nEOT;\n", "$v", "&#1080;&#1084;&#1103; = 1;", "\"&#20013;\"",
        "$&#1080;", "// &#945;\n", "za&#380;"};
    AnsiString code;
    const int count = std::uniform_int_distribution<int>(1, 30)(rng);
    for (int i = 0; i < count; ++i) {
        const AnsiString t = tokens[std::uniform_int_distribution<size_t>(0, tokens.size() - 1)(rng)];
        if (!php && (t == "#" || t.starts_with("<<<"))) continue;
        code += t;
    }
    return code;
}

TEST(ScriptFormatterRoundTrip, RandomScriptsTwiceGiveTheSameText) {
    TScriptFormatter js;
    TScriptFormatter jsSelection = js;
    jsSelection.BlockCloseInSeparateLine = true;
    jsSelection.NewLineBlocks = true;
    TScriptFormatter php;
    php.Php = true;
    php.AddEmptyLinesBeforeClass = true;
    php.BlockCloseInSeparateLine = true;
    std::mt19937 rng(Seed());
    const int rounds = Rounds(1500);
    for (int round = 0; round < rounds; ++round) {
        for (const TScriptFormatter* f : {&js, &jsSelection, &php}) {
            const AnsiString code = RandomScript(rng, f->Php);
            AnsiString once = code;
            if (!f->FormatCode(once)) {
                ASSERT_EQ(once, code);  // a text it cannot lay out stays as it was
                continue;
            }
            AnsiString twice = once;
            f->FormatCode(twice);
            ASSERT_EQ(twice, once) << "round " << round << (f->Php ? " (PHP)" : "") << ", code: " << testing::PrintToString(code);
            ASSERT_EQ(ReferenceWords(once), ReferenceWords(code)) << "round " << round << ", code: " << testing::PrintToString(code);
        }
    }
}

} // namespace
