/*
 * These tests run the HTML formatter over small inputs and whole pages and compare the text it
 * gives back. A table of cases covers one spacing, indenting or tag rewriting rule at a time, each
 * on fresh settings. Separate tests cover unclosed tags and a run stopped from its progress
 * callback. The rest format whole pages with a preset built here or the shipped one, and check
 * that a second pass changes nothing and that script, PHP, PRE and TEXTAREA content survives.
 */
#include <gtest/gtest.h>

#include <regex>

#include "common/isolated_env.h"
#include "foundation/global_options.h"
#include "tools/html_formatter.h"

using namespace tools;

namespace {

// The four numbers stand for the places before and after the opening tag, then before and after
// the closing one. As the cases show, n from 0 up gives n empty lines, so n + 1 line breaks; -1
// gives no break and drops the blanks touching the tag; -2 leaves one blank where white space
// stood.
THtmlTagSetting Tag(const char* name, int ob, int oa, int cb, int ca, bool indent = false) {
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

// The formatter rewrites its argument in place, so the text is taken by value and the caller's
// input stays usable for comparison. A run that returns false fails the test here but still
// returns the text. The formatter holds only a pointer to the settings, which must outlive the
// call.
AnsiString Format(const THtmlFormatterSettings& s, AnsiString text, std::set<AnsiString>* unclosed = nullptr) {
    THtmlFormatter f;
    f.Settings = &s;
    EXPECT_TRUE(f.FormatHtmlText(text));
    if (unclosed) *unclosed = f.UnclosedTags;
    return text;
}

// The setup function changes default settings, so a case states only what differs from them.
struct Case {
    const char* name;
    std::function<void(THtmlFormatterSettings&)> setup;
    AnsiString input;
    AnsiString expected;
};

class HtmlFormatterTable : public ::testing::TestWithParam<Case> {};

TEST_P(HtmlFormatterTable, Formats) {
    // This is a global, not part of the settings; the expected "<BR />" with its blank relies on
    // it.
    foundation::TagsXmlSpaceBeforeSlash = true;
    THtmlFormatterSettings s;
    GetParam().setup(s);
    EXPECT_EQ(Format(s, GetParam().input), GetParam().expected);
}

// Even with no tag rules the text changes: in the first case blanks at line edges go, the lone LF
// becomes CR LF and the final break is dropped.
const Case kCases[] = {
    {"NoTagsOnlyLinePass", [](THtmlFormatterSettings&) {}, "  a\r\n\t b\nc  \r\n", "a\r\nb\r\nc"},
    {"BlanksTouchingRespacedTagGo", [](THtmlFormatterSettings& s) { s.Tags.push_back(Tag("p", -1, -1, -1, -1)); },
     "x <p> word </p> y", "x <p>word</p>y"},
    {"OneLineParagraphBecomesThreeLines", [](THtmlFormatterSettings& s) { s.Tags.push_back(Tag("P", -1, 0, 0, -1)); },
     "<p>word</p>", "<p>\r\nword\r\n</p>"},
    {"LargerOfAfterAndBeforeNotSum",
     [](THtmlFormatterSettings& s) {
         // Two empty lines are asked for after h1 and one before p. The larger wins, so three line
         // breaks stand between the tags; a sum would give four.
         s.Tags.push_back(Tag("h1", -1, 2, -1, -1));
         s.Tags.push_back(Tag("p", 1, -1, -1, -1));
     },
     "<h1><p>", "<h1>\r\n\r\n\r\n<p>"},
    {"OneBlankWhereThereWasWhiteSpace", [](THtmlFormatterSettings& s) { s.Tags.push_back(Tag("b", -2, -2, -2, -2)); },
     "<u>a \r\n <b>x</b>\t\ty", "<u>a <b>x</b> y"},
    {"FirstTagGetsNoBreakBefore", [](THtmlFormatterSettings& s) { s.Tags.push_back(Tag("p", 0, -1, -1, -1)); },
     "<p>a", "<p>a"},
    {"EmptyTagRebuiltWithSlash",
     [](THtmlFormatterSettings& s) {
         // With this off, tags are written anew: case 0 gives capitals, an unquoted value gets
         // quotes, and an attribute without a value gets its own name as the value.
         s.PreserveTagFormatting = false;
         s.TagCase = 0;
     },
     "a<br/>b<img src=x alt>", "a<BR />b<IMG SRC=\"x\" ALT=\"ALT\">"},
    {"NestedDivsIndentAndDoubleClose",
     [](THtmlFormatterSettings& s) { s.Tags.push_back(Tag("div", 0, 0, 0, 0, true)); },
     "<div><div>x</div></div>after", "<div>\r\n    <div>\r\n        x\r\n    </div>\r\n</div>\r\nafter"},
    {"TwoClosingTagsOnOneLineOutdentTwice",
     [](THtmlFormatterSettings& s) { s.DefaultTag.IndentSize = true; },
     "<div>\n<div>\nx\n</div></div>\ny", "<div>\r\n    <div>\r\n        x\r\n</div></div>\r\ny"},
    {"TabsPerLevel",
     [](THtmlFormatterSettings& s) {
         // One level is four tabs here, as it is four blanks in the other cases: the switch
         // changes the character, not the count.
         s.SingleIndentInTabs = true;
         s.Tags.push_back(Tag("ul", -1, 0, 0, -1, true));
     },
     "<ul>x</ul>", "<ul>\r\n\t\t\t\tx\r\n</ul>"},
    {"RemovedTagsAndOnlyClosing",
     [](THtmlFormatterSettings& s) {
         THtmlTagSetting font = Tag("font", -1, -1, -1, -1);
         font.RemoveTagFromDocument = true;
         THtmlTagSetting li = Tag("li", -1, -1, -1, -1);
         // Keeping the spacing saves the blank between the two items; with it off, -1 would remove
         // that blank along with the closing tag.
         li.PreserveExistingSpacing = true;
         // Both flags together drop only the closing tag, so each opening li stays.
         li.RemoveTagFromDocument = li.RemoveOnlyClosingTagFromDocument = true;
         s.Tags = {font, li};
     },
     "<li><font size=2>a</font></li> <li>b</li>", "<li>a <li>b"},
    {"UntouchedContentKeepsLayout",
     [](THtmlFormatterSettings& s) {
         // The breaks asked for inside the element are not added, because its content is kept.
         // Only the outer places count: the opening tag goes on an indented line of its own, and a
         // break follows the closing tag.
         THtmlTagSetting pre = Tag("pre", 0, 0, 0, 0, true);
         pre.PreserveTagContent = true;
         s.Tags.push_back(pre);
         s.Tags.push_back(Tag("div", 0, 0, 0, 0, true));
     },
     "<div><pre>  a <b> x </b>\r\n    b\r\n</pre></div>",
     "<div>\r\n    <pre>  a <b> x </b>\r\n    b\r\n</pre>\r\n</div>"},
    {"ControlCharactersOfTheTextStay", [](THtmlFormatterSettings&) {}, "\x01" "a\x01" "b\x04\x05\x06\x07" "c\x01",
     "\x01" "a\x01" "b\x04\x05\x06\x07" "c\x01"},
    {"ControlCharactersInTagsAndKeptContent", [](THtmlFormatterSettings&) {},
     "<p title=\"t\x01\">a\x01" "b</p><pre>\x04 a\x05\r\n\x06</pre>",
     "<p title=\"t\x01\">a\x01" "b</p><pre>\x04 a\x05\r\n\x06</pre>"},
    {"ScriptTextIsNotMarkup",
     [](THtmlFormatterSettings& s) {
         s.PreserveTagFormatting = false;
         s.TagCase = 0;
         // The default entry applies to tags that have none of their own, so any "<p>" or "<b"
         // read as a tag inside the script would be moved to a new line and written in capitals.
         s.DefaultTag = Tag("", 0, 0, 0, 0, true);
     },
     "<body><script>\r\n  if (a<b && c>d) x = '<p>';\r\n</script></body>",
     "<BODY>\r\n    <SCRIPT>\r\n  if (a<b && c>d) x = '<p>';\r\n</SCRIPT>\r\n</BODY>"},
};

// The case names become part of the test names, so gtest needs them unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, HtmlFormatterTable, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HtmlFormatter, UnclosedIndentingTagIsReported) {
    THtmlFormatterSettings s;
    s.Tags.push_back(Tag("ul", -1, 0, 0, -1, true));
    s.Tags.push_back(Tag("li", 0, -1, -1, -1, true));
    std::set<AnsiString> unclosed;
    // No li is closed, so the second sits a level deeper than the first: four blanks, then eight.
    // The set reports the name once, in capitals, although two are open.
    const AnsiString out = Format(s, "<ul><li>a<li>b</ul>x", &unclosed);
    EXPECT_EQ(unclosed, std::set<AnsiString>{"LI"});
    // The UL's closing line loses the levels of both LI elements and its own.
    EXPECT_EQ(out, "<ul>\r\n    <li>a\r\n        <li>b\r\n</ul>x");
}

TEST(HtmlFormatter, StopLeavesTheTextAsItWas) {
    THtmlFormatterSettings s;
    s.Tags.push_back(Tag("p", 0, 0, 0, 0));
    AnsiString text;
    for (int i = 0; i < 200; ++i) text += "<p>x</p>";
    const AnsiString before = text;
    // The helper above can't be used here, since it expects success and sets no callback.
    THtmlFormatter f;
    f.Settings = &s;
    std::vector<int> seen;
    f.OnProgress = [&](THtmlFormatter& self, int percent) {
        seen.push_back(percent);
        self.Stop();
    };
    EXPECT_FALSE(f.FormatHtmlText(text));
    EXPECT_EQ(text, before);
    // A single entry also shows that no progress call follows the stop.
    ASSERT_EQ(seen.size(), 1u);  // after the 49th tag
    // A paragraph is 8 characters, so the 49th tag starts after 24 of them, at 192, and 192 of
    // 1600 is 12 percent.
    EXPECT_EQ(seen[0], 12);      // 49 tags of 4 and 4 characters... of 1600
}

// A preset of the usual kind: block elements on lines of their own, indented.
THtmlFormatterSettings BlockPreset() {
    THtmlFormatterSettings s;
    s.PreserveTagFormatting = false;
    s.TagCase = 1;
    // Containers get a break on both sides of both tags, and their content moves one level in.
    for (const char* name : {"html", "head", "body", "div", "ul", "ol", "table", "tr", "nav", "section", "header", "footer"})
        s.Tags.push_back(Tag(name, 0, 0, 0, 0, true));
    // These break only outside the element, so their text stays on the tag's line. They don't
    // indent: an li or p left unclosed would push everything after it deeper.
    for (const char* name : {"p", "li", "h1", "h2", "h3", "td", "title", "meta", "link"}) s.Tags.push_back(Tag(name, 0, -1, -1, 0));
    THtmlTagSetting pre = Tag("pre", 0, -1, -1, 0);
    pre.PreserveTagContent = true;
    s.Tags.push_back(pre);
    return s;
}

// Returns the first capture group of each match, in page order, so the expression must have one.
// The iterator refers to the text and the expression without copying them; both must live until
// the loop ends.
std::vector<std::string> Blocks(const std::string& text, const std::regex& re) {
    std::vector<std::string> out;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator(); ++it) {
        std::string body = (*it)[1].str();
        // The blanks before the closing tag belong to the line the closing tag stands on.
        while (!body.empty() && (body.back() == ' ' || body.back() == '\t')) body.pop_back();
        out.push_back(body);
    }
    return out;
}

// A real page of a Debian package (nodejs's API documentation, with scripts) with a PHP
// block of php-getid3's examples put into its body.
TEST(HtmlFormatter, RealPageTwiceGivesTheSameTextAndKeepsScriptAndPhpBytes) {
    std::string page = vorlan::test::ReadFileBytes(vorlan::test::DataPath("tty.html"));
    const std::string php = vorlan::test::ReadFileBytes(vorlan::test::DataPath("demo.basic.php"));
    const size_t body = page.find("<body");
    ASSERT_NE(body, std::string::npos);
    const size_t bodyEnd = page.find('>', body) + 1;
    // The PHP goes in before the first pass, so the changed page is the baseline for the later
    // comparisons. The paragraph after it is the marker for the indent check at the end.
    page.insert(bodyEnd, "\n" + php + "\n?>\n<p>after php</p>\n");

    const THtmlFormatterSettings preset = BlockPreset();
    const AnsiString once = Format(preset, page);
    const AnsiString twice = Format(preset, once);
    EXPECT_EQ(once, twice);
    // Without this, a formatter that did nothing would pass the check above.
    EXPECT_NE(once, page);

    // The class [\s\S] is used because a dot doesn't match line breaks. The lazy repeat stops at
    // the nearest end tag; a greedy one would join both scripts into one match.
    const std::regex script("<script[^>]*>([\\s\\S]*?)</script>", std::regex::icase);
    const std::regex phpBlock("<\\?php([\\s\\S]*?)\\?>");
    // Turns CR LF and a lone CR into LF, so "a\r\nb\rc" becomes "a\nb\nc". The formatter writes CR
    // LF, and the comparison should not depend on the kind of break.
    auto crlf = [](std::string s) {
        std::string out;
        for (size_t i = 0; i < s.size(); ++i) {
            if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') continue;
            out += s[i] == '\r' ? '\n' : s[i];
        }
        return out;
    };
    const auto scriptsBefore = Blocks(crlf(page), script);
    // The exact count keeps the next check from passing on two empty lists.
    ASSERT_EQ(scriptsBefore.size(), 2u);
    EXPECT_EQ(Blocks(crlf(once), script), scriptsBefore);
    const auto phpBefore = Blocks(crlf(page), phpBlock);
    ASSERT_EQ(phpBefore.size(), 1u);
    EXPECT_EQ(Blocks(crlf(once), phpBlock), phpBefore);
    // The layout did change around them: the body's content is indented.
    EXPECT_NE(once.find("\r\n        <p>after php</p>"), AnsiString::npos);
}

} // namespace

#include "platform/locations.h"
#include "tools/formatting_presets.h"

namespace {

// The file is read anew on each call, so a change to the shipped preset can change the results of
// the tests below.
THtmlFormatterSettings ShippedPreset() {
    return TFormattingPresets::ReadHtmlPresetFile(
        (platform::ShippedDataFolder() / "Settings/Formatter/Html/Standardowe.htp").string());
}

// The content of PRE and TEXTAREA stays byte for byte, the line of their end tag too (its
// blanks are part of the value).
TEST(HtmlFormatterShipped, PreAndTextareaKeepTheirBytes) {
    const THtmlFormatterSettings preset = ShippedPreset();
    ASSERT_FALSE(preset.Tags.empty());
    const AnsiString pre = "<pre>  a  <b>b</b>\r\n\tc\r\n  </pre>";
    const AnsiString area = "<textarea name=\"t\">text\r\n</textarea>";
    const AnsiString page = "<html>\r\n<body>\r\n<div>\r\n" + pre + "\r\n<form>" + area + "</form>\r\n</div>\r\n</body>\r\n</html>";
    const AnsiString once = Format(preset, page);
    EXPECT_NE(once.find(pre), AnsiString::npos) << once;
    EXPECT_NE(once.find(area), AnsiString::npos) << once;
}

// The text of a PRE stays byte for byte however broken the markup around and inside it
// is: block tags, a PRE inside a PRE, closing tags of elements opened outside it.
TEST(HtmlFormatterShipped, PreKeepsItsBytesInBrokenMarkup) {
    // The pages use LF while the kept text has CR LF: breaks are converted even inside PRE, but
    // blanks and tabs stay. Nested PREs are counted, so an inner closing tag doesn't end the outer
    // content; in the last case the text after the only closing tag is still kept. The upper case
    // entry leaves out the opening tag, which a preset may rewrite.
    const struct {
        const char* name;
        AnsiString page;
        AnsiString kept;  // as the output must hold it
    } cases[] = {
        {"block tags and a second pre", "<div><pre>\n  a\n<div>\n<pre>\n   b\n</div>\n  c\n</pre>",
         "<pre>\r\n  a\r\n<div>\r\n<pre>\r\n   b\r\n</div>\r\n  c\r\n</pre>"},
        {"a pre inside a pre", "<body><div><pre>\n  a\n<pre>\n   b\n</pre>\n  c\n\t d\n</pre>\n</div>\n<p>x</p></body>",
         "<pre>\r\n  a\r\n<pre>\r\n   b\r\n</pre>\r\n  c\r\n\t d\r\n</pre>"},
        {"upper case and attributes", "<DIV><PRE class=\"x\">\n  a\n<Pre>\n  b\n</PRE>\n  c\n</pre></DIV>",
         "\r\n  a\r\n<Pre>\r\n  b\r\n</PRE>\r\n  c\r\n</pre>"},
        {"closing tags of outer elements inside", "<ul><li><pre>\n  a\n</li>\n</ul>\n  b\n</pre><p>y</p>",
         "<pre>\r\n  a\r\n</li>\r\n</ul>\r\n  b\r\n</pre>"},
        {"a second pre never closed", "<div><pre>\n  a\n<pre>\n  b\n</pre>\n  c\n</div>\n<p>z</p>",
         "<pre>\r\n  a\r\n<pre>\r\n  b\r\n</pre>\r\n  c\r\n"},
    };
    for (const THtmlFormatterSettings& preset : {ShippedPreset(), BlockPreset()})
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            const AnsiString once = Format(preset, c.page);
            EXPECT_NE(once.find(c.kept), AnsiString::npos) << once;
            // The second pass gets CR LF text with indented markup around the PRE, a different
            // input from the first. Only the kept part is compared, not the whole page.
            const AnsiString twice = Format(preset, once);
            EXPECT_NE(twice.find(c.kept), AnsiString::npos) << twice;
        }
}

// Formatting a formatted page changes nothing.
TEST(HtmlFormatterShipped, FormattingTwiceGivesTheSameText) {
    const THtmlFormatterSettings preset = ShippedPreset();
    // The pages differ in kind: markup with hardly any line breaks, elements with their end tags
    // left out, and a script, comment and PHP block inside a div.
    const std::vector<AnsiString> pages = {
        "<!DOCTYPE html>\r\n<html lang=\"pl\"><head><meta charset=\"utf-8\"><title>Strona</title>"
        "<link rel=\"stylesheet\" href=\"a.css\"></head>\r\n<body><div id=\"main\"><h1>Nagłówek</h1>"
        "<p>Tekst <b>gruby</b> i <a href=\"b.html\">link</a>.</p><ul><li>jeden</li><li>dwa<ul><li>trzy</li></ul></li></ul>"
        "<table><tr><td>a</td><td>b</td></tr></table></div></body></html>",
        "<html><body>\r\n<p>one\r\n<p>two\r\n<br>\r\n<hr>\r\n<form><select><option>a<option>b</select>"
        "<textarea>x\r\n  y</textarea></form>\r\n<pre>\r\n  code\r\n</pre>\r\n</body></html>",
        "<div>\r\n  <p>\r\n    text   with   blanks\r\n  </p>\r\n<script>\r\nvar a = 1;\r\n</script>\r\n"
        "<!-- comment -->\r\n<?php echo 1; ?>\r\n</div>",
    };
    for (const AnsiString& page : pages) {
        const AnsiString once = Format(preset, page);
        EXPECT_EQ(Format(preset, once), once) << page;
    }
}

} // namespace
