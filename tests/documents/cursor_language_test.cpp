// The cursor context of a place in a document: STYLE and SCRIPT elements, attributes, PHP
// and ASP blocks, comments, CDATA sections, national letters and document kinds; the
// escaping of inserted markup and the text routines underneath.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <random>
#include <string>

#include "documents/get_cursor_language.h"
#include "documents/opened_page_markers.h"
#include "documents/search_engine.h"
#include "editor/model/linear_offsets.h"
#include "editor/model/memo_source.h"
#include "documents_fixture.h"
#include "foundation/global_options.h"
#include "foundation/str_search.h"
#include "language/parsers.h"
#include "language/tag.h"

namespace {

using namespace documents;
using documents::test::DocumentsTest;

// A document open in source mode whose text is `marked` without its "|", the caret at the
// "|" (a CR LF pair counting as one character).
TCursorDocument Place(const std::string& marked, const char* fileName = "/site/page.html") {
    const size_t at = marked.find('|');
    TCursorDocument doc;
    doc.Open = true;
    doc.FileName = fileName;
    doc.Text = marked.substr(0, at) + marked.substr(at + 1);
    int caret = 0;
    for (size_t i = 0; i < at; ++i)
        if (!(marked[i] == '\r' && i + 1 < at && marked[i + 1] == '\n')) ++caret;
    doc.Caret = caret;
    return doc;
}

int At(const std::string& marked, const char* fileName = "/site/page.html") {
    return GetCursorLanguageOf(Place(marked, fileName), {}, -1);
}

class CursorLanguage : public DocumentsTest {
protected:
    void SetUp() override {
        DocumentsTest::SetUp();
        language::TParsers::InitDefaultExtensions();
    }
    void TearDown() override {
        TFileObjects& list = FileObjects();
        while (list.GetCount() > 0) list.RemoveDocument(list.GetCount() - 1);
        DocumentsTest::TearDown();
    }
};

TEST_F(CursorLanguage, PlacesOfAPage) {
    const struct {
        const char* text;
        int expected;
        const char* why;
    } cases[] = {
        // STYLE elements
        {"<style>|a{}</style>", kCursorStyle, "directly behind the start tag's \">\" already counts"},
        {"<STYLE type=\"text/css\">\r\np { color: red }|\r\n</STYLE>", kCursorStyle, "CR LF counted once"},
        {"<style media=\"screen\"|>a{}</style>", kCursorMarkup, "still inside the start tag"},
        {"<style>a{}</style>|<p>", kCursorMarkup, "after the element"},
        {"<style>a{}|</style>", kCursorMarkup, "an end tag ending within eight characters closes"},
        {"<style>a{}</style>\r\n<style>\r\nb{|}", kCursorStyle, "an unclosed second element"},
        // style and event attributes are markup
        {"<p style=\"color:|red\">x</p>", kCursorMarkup, "style attribute"},
        {"<button onclick=\"alert(|1)\">", kCursorMarkup, "event attribute"},
        // SCRIPT elements
        {"<script>|f()</script>", kCursorMarkup, "directly behind the start tag's \">\""},
        {"<script>f|()</script>", kCursorJavaScript, "one character further"},
        {"<script type=\"text/javascript\">\r\nvar a = '<b>';|\r\n</script>", kCursorJavaScript, "JavaScript by TYPE"},
        {"<script language=\"JavaScript1.2\">x|;</script>", kCursorJavaScript, "JavaScript by LANGUAGE"},
        {"<script type=\"text/vbscript\">x| </script>", kCursorVbScript, "VBScript by TYPE"},
        {"<SCRIPT LANGUAGE=\"VBScript\">x|", kCursorVbScript, "VBScript by LANGUAGE, unclosed"},
        {"<script type=\"text/php\">x|;</script>", kCursorPhp, "PHP by TYPE"},
        {"<script language=php>x|;</script>", kCursorPhp, "PHP by LANGUAGE"},
        {"<script type=\"module\">x|;</script>", kCursorJavaScript, "an unknown type is JavaScript"},
        {"<script src=\"a.js\"></script>|<p>", kCursorMarkup, "after an empty element"},
        {"<script>f()|</SCRIPT>", kCursorMarkup, "an end tag ending within nine characters closes"},
        {"<script>f()</script><style>|", kCursorStyle, "a closed SCRIPT leaves the STYLE test"},
        {"<style>a{}</style><script>f(|)", kCursorJavaScript, "SCRIPT after a closed STYLE"},
        {"<script runat=server>x|\r\n</script>", kCursorServerVbScript, "server script in a page without a directive"},
        {"<script runat=\"Server\" language=\"JScript\">x|;</script>", kCursorServerJScript, "server JScript"},
        {"<script runat=server type=\"text/vbscript\">x| </script>", kCursorServerVbScript, "server VBScript by TYPE"},
        {"<script runat=server language=php>x|;</script>", kCursorPhp, "server PHP"},
        {"<%@ LANGUAGE=\"JScript\" %>\r\n<script runat=server>x|;</script>", kCursorServerJScript, "page directive"},
        // PHP blocks, also inside attributes
        {"<p><?php echo 1|; ?></p>", kCursorPhp, "PHP block"},
        {"<p><?php echo 1; ?>|</p>", kCursorMarkup, "after the block"},
        {"<a href=\"<?php echo $u|; ?>\">x</a>", kCursorPhp, "PHP inside an attribute"},
        {"<a href=\"<?php echo $u; ?>|\">x</a>", kCursorMarkup, "after PHP inside an attribute"},
        {"<p class=\"<?= $c| ?>\">", kCursorPhp, "short echo tag inside an attribute"},
        {"<? echo 1;| ?>", kCursorPhp, "short open tag"},
        {"<?xml version=\"1.0\"?>\r\n<p>|</p>", kCursorMarkup, "an XML declaration opens nothing"},
        {"<?XML-stylesheet href=\"a\"?>\r\n<p>|", kCursorMarkup, "nor does an XML processing instruction"},
        {"<style>a{}</style><?php $s = \"</style>|\"; ?>", kCursorPhp, "PHP wins over what follows it"},
        {"<style>\r\n<?php echo $c; ?>\r\na{|}</style>", kCursorStyle, "STYLE with PHP inside it"},
        {"<?php echo '<a href=|", kCursorPhpTagString, "single-quoted string holding a start tag"},
        {"<?php echo \"<a href=|", kCursorPhp, "double-quoted string holding a start tag"},
        {"<p>x</p>\r\n<?php\r\n$a = 1 > 0; $b = 'x|';\r\n?>", kCursorPhp, "single-quoted string outside a tag"},
        {"<?php $b = 'x|';", kCursorPhp, "the block's own \"<?\" opens no tag"},
        {"<a href=\"<?php echo 'x|", kCursorPhpTagString, "PHP string inside an open start tag"},
        {"<a href=\"<?php echo 'x'; ?>\"><?php echo 'y|", kCursorPhp, "a \"?>\" closes no tag"},
        // ASP blocks
        {"<% Response.Write(|1) %>", kCursorServerVbScript, "ASP block, default language"},
        {"<%@ LANGUAGE=JScript %>\r\n<% x| %>", kCursorServerJScript, "ASP block of a JScript page"},
        {"<% x %>|<p>", kCursorMarkup, "after the ASP block"},
        // comments
        {"<!-- a comment| -->", kCursorMarkup, "HTML comment"},
        {"<style>/* a{ |} */</style>", kCursorStyle, "CSS comment"},
        {"<script>// f(|)\r\n</script>", kCursorJavaScript, "script comment"},
        {"<?php /* echo| */ ?>", kCursorPhp, "PHP comment"},
        // CDATA sections
        {"<script>//<![CDATA[\r\nf(|);\r\n//]]></script>", kCursorJavaScript, "CDATA in SCRIPT"},
        {"<style>/*<![CDATA[*/ a{|} /*]]>*/</style>", kCursorStyle, "CDATA in STYLE"},
        {"<x><![CDATA[ a<b |]]></x>", kCursorMarkup, "CDATA in markup"},
        // national letters of the code page (Windows-1250)
        {"<p>Za\xbf\xf3\xb3\xe6 g\xea\xb6l\xb9 ja\x9f\xf1|</p>", kCursorMarkup, "Polish text in markup"},
        {"<style>/* \xa3\xf3\x64\x9f */ p{|}</style>", kCursorStyle, "Polish letters in STYLE"},
        {"<p title=\"\x8c\xa5\xca\">\r\n<script>s='\xaf\xf3\xb3w';|\r\n</script>", kCursorJavaScript, "Polish letters before SCRIPT"},
        {"<p>\xa3\xf3\x64\x9f</p><?php $\xbf = '<b title=\xa3|'; ?>", kCursorPhpTagString, "Polish letters in PHP"},
        // the start of the text
        {"|<style>", kCursorMarkup, "position 0"},
    };
    for (const auto& c : cases) EXPECT_EQ(At(c.text), c.expected) << c.why << ": " << c.text;
}

TEST_F(CursorLanguage, DocumentKinds) {
    const struct {
        const char* text;
        const char* file;
        int expected;
    } cases[] = {
        {"a{|}", "/site/style.css", kCursorCssFile},
        {"<style>|", "/site/STYLE.CSS", kCursorCssFile},
        {"@a: 1;|", "/site/s.less", kCursorCssFile},
        {"<p>f(|)", "/site/a.js", kCursorJavaScript},
        {"x|", "/site/a.vbs", kCursorVbScript},
        {"print|", "/site/a.pl", kCursorPerl},
        {"print|", "/site/a.perl", kCursorPerl},
        {"#!/usr/bin/perl\r\n<style>|", "/site/a.html", kCursorPerl},
        {"select|", "/site/q.sql", kCursorSql},
        {"[a]|", "/site/a.ini", kCursorIni},
        {"<style>|", "/site/README", kCursorStyle},
        {"|", "/site/style.css", kCursorCssFile},
    };
    for (const auto& c : cases) EXPECT_EQ(At(c.text, c.file), c.expected) << c.file;
    EXPECT_EQ(GetFileKind("/site/page.php"), kCursorMarkup);
    EXPECT_EQ(GetFileKind(""), kCursorMarkup);
}

TEST_F(CursorLanguage, NoDocumentVisualModeAndGivenText) {
    TCursorDocument doc = Place("<style>|a{}</style>");
    doc.Visual = true;
    EXPECT_EQ(GetCursorLanguageOf(doc, {}, -1), kCursorMarkup);
    doc.Visual = false;
    doc.Open = false;
    EXPECT_EQ(GetCursorLanguageOf(doc, {}, -1), kCursorMarkup);
    doc.Open = true;
    // A given text and position are read instead of the document's own.
    EXPECT_EQ(GetCursorLanguageOf(doc, "<p>\r\n<script>f()", 13), kCursorJavaScript);
    EXPECT_EQ(GetCursorLanguageOf(doc, "<p>\r\n<script>f()", 0), kCursorMarkup);
    EXPECT_EQ(CursorLanguageInText("<script>\nf()", 10, "/site/a.html"), kCursorJavaScript);
    // No document in the list at all.
    EXPECT_EQ(GetCursorLanguage(), kCursorMarkup);
    EXPECT_EQ(GetActiveDocumentKind(), kCursorMarkup);
    EXPECT_FALSE(IsCaretInsideTag());
}

TEST_F(CursorLanguage, CurrentDocumentOfTheList) {
    Write("a.css", "p { }\r\n");
    Write("b.html", "<style>\r\np { }\r\n</style>\r\n");
    ASSERT_TRUE(FileObjects().OpenDocument(Path("a.css"), true));
    EXPECT_EQ(GetActiveDocumentKind(), kCursorCssFile);
    EXPECT_EQ(GetCursorLanguage(), kCursorCssFile);
    ASSERT_TRUE(FileObjects().OpenDocument(Path("b.html"), true));
    EXPECT_EQ(GetActiveDocumentKind(), kCursorMarkup);
    EXPECT_EQ(GetDocumentKind(0), kCursorCssFile);
    EXPECT_EQ(GetCursorLanguage(), kCursorMarkup);  // the caret stands at the start
    EXPECT_EQ(GetCursorLanguage({}, 9), kCursorStyle);
    TFileObject& doc = *FileObjects().GetDocument(1);
    doc.MemoSource->SetCaretPos(1, 1);
    EXPECT_EQ(CurrentCursorDocument().Caret, 9);
    EXPECT_EQ(GetCursorLanguage(), kCursorStyle);
    doc.WysiwygMode = true;
    EXPECT_EQ(GetCursorLanguage(), kCursorMarkup);
}

TEST_F(CursorLanguage, AspLanguageFollowsTheDirectiveAndTheSetting) {
    EXPECT_EQ(At("<script runat=server>x|;</script>"), kCursorServerVbScript);
    EXPECT_EQ(At("<% x| %>"), kCursorServerVbScript);
    foundation::ASP_DefaultLanguage_VBScript = false;
    EXPECT_EQ(At("<script runat=server>x|;</script>"), kCursorServerJScript);
    EXPECT_EQ(At("<% x| %>"), kCursorServerJScript);
    EXPECT_EQ(At("<%@ Language=\"VBScript\" %><% x| %>"), kCursorServerVbScript);
    EXPECT_EQ(GetAspPageLanguage("<%@ LANGUAGE=\"JAVASCRIPT\""), kCursorServerJScript) << "no \">\": the default";
    EXPECT_EQ(GetAspPageLanguage("<%@ LANGUAGE=Perl %>"), kCursorServerJScript);
    foundation::ASP_DefaultLanguage_VBScript = true;
    EXPECT_EQ(GetAspPageLanguage("<%@ LANGUAGE=\"JavaScript\" %>"), kCursorServerJScript);
    EXPECT_EQ(GetAspPageLanguage(""), kCursorServerVbScript);
}

TEST_F(CursorLanguage, ScriptTagLanguage) {
    const struct {
        const char* tag;
        int expected;
    } cases[] = {
        {"<script>", 0},
        {"<script type=\"text/vbscript\" language=php>", 1},
        {"<SCRIPT TYPE=TEXT/PHP>", 2},
        {"<script language=\"VBScript.Encode\">", 1},
        {"<script language=\"php\">", 2},
        {"<script language=\"jscript\">", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(GetScriptTagLanguage(language::TTag::CreateFromText(c.tag)), c.expected) << c.tag;
}

TEST_F(CursorLanguage, SlowerPhpBlockFindSkipsMarkersInsideStrings) {
    const char* second = "<p>x</p>\r\necho \"<?php |";
    const char* first = "echo \"<?php |";
    EXPECT_EQ(At(second), kCursorPhp);
    foundation::SlowerPhpBlockFind = true;
    EXPECT_EQ(At(second), kCursorMarkup);
    EXPECT_EQ(At(first), kCursorPhp) << "no quote test on the first line";
    // A "?>" inside a string does not close the block.
    EXPECT_EQ(At("<?php\r\n$s = \"?>\"; echo| 1;"), kCursorPhp);
    EXPECT_EQ(At("<?php\r\n$s = \"a\\\"?>\"; echo| 1;"), kCursorPhp) << "an escaped quote keeps the string open";
    foundation::SlowerPhpBlockFind = false;
    EXPECT_EQ(At("<?php\r\n$s = \"?>\"; echo| 1;"), kCursorMarkup);
}

TEST_F(CursorLanguage, QuoteEscapeModes) {
    const TCursorDocument single = Place("<?php echo '<a href=|");
    const TCursorDocument dbl = Place("<?php echo \"<a href=|");
    ASSERT_EQ(GetCursorLanguageOf(single, {}, -1), kCursorPhpTagString);
    ASSERT_EQ(GetCursorLanguageOf(dbl, {}, -1), kCursorPhp);
    EXPECT_EQ(QuoteEscapeModeOf(single, kCursorPhpTagString), 0);
    EXPECT_EQ(QuoteEscapeModeOf(dbl, kCursorPhp), 1);
    EXPECT_EQ(QuoteEscapeModeOf(single, kCursorPhp), 0) << "the caret inside a single-quoted PHP string";
    const TCursorDocument page = Place("<p>|");
    const struct {
        TCursorLanguage code;
        uint8_t mode;
    } cases[] = {{kCursorMarkup, 0}, {kCursorCssFile, 0}, {kCursorStyle, 0},          {kCursorJavaScript, 1},
                 {kCursorVbScript, 1}, {kCursorPhp, 1},   {kCursorServerJScript, 2}, {kCursorServerVbScript, 2},
                 {kCursorPerl, 0},   {kCursorSql, 0},     {kCursorIni, 0}};
    for (const auto& c : cases) EXPECT_EQ(QuoteEscapeModeOf(page, c.code), c.mode) << int(c.code);
    foundation::EncodeSpecialCharsInScriptNew = 2;
    for (const auto& c : cases) {
        EXPECT_EQ(QuoteEscapeModeOf(page, c.code), 0) << int(c.code);
        EXPECT_EQ(QuoteEscapeModeForContextOf(page, c.code), c.mode) << int(c.code);
    }
}

TEST_F(CursorLanguage, CaretInsideATagAndInScriptBlocks) {
    EXPECT_TRUE(IsCaretInsideTagOf(Place("<a href=|x>")));
    EXPECT_FALSE(IsCaretInsideTagOf(Place("<a>|b")));
    EXPECT_FALSE(IsCaretInsideTagOf(Place("|<a>")));
    TCursorDocument visual = Place("<a |>");
    visual.Visual = true;
    EXPECT_FALSE(IsCaretInsideTagOf(visual));
    EXPECT_TRUE(IsOffsetInsideTag("<a\r\nhref>", 4));

    const struct {
        const char* text;
        bool inside;
    } cases[] = {
        {"<script>x|</script>", true},    {"<script>x</script>|", false}, {"<SCRIPT>\r\nx|", true},
        {"<p>|", false},                   {"<?php x|", true},             {"<?php x ?>|", false},
        {"<?xml version=\"1.0\"?>|", false}, {"<% x|", true},             {"<% x %>|", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsCaretInScriptBlockOf(Place(c.text), {}), c.inside) << c.text;
}

TEST_F(CursorLanguage, TextRoutines) {
    EXPECT_EQ(BackPos("abcabc", "bc", 0), 5);
    EXPECT_EQ(BackPos("abcabc", "bc", 5), 2) << "the match must end within the limit";
    EXPECT_EQ(BackPos("abcabc", "bc", 6), 5);
    EXPECT_EQ(BackPos("abcabc", "bc", 99), 5);
    EXPECT_EQ(BackPos("abc", "", 3), 0);
    EXPECT_EQ(BackPos("", "a", 3), 0);
    EXPECT_EQ(BackPos("abc", "x", 3), 0);

    EXPECT_EQ(GetLineTextBefore("ab\rcd<?", 6), "cd");
    EXPECT_EQ(GetLineTextBefore("abcd<?", 5), "");
    EXPECT_EQ(GetLineTextBefore("ab\r<?", 4), "");

    EXPECT_FALSE(EndsInsideQuotes("echo \""));
    foundation::SlowerPhpBlockFind = true;
    const struct {
        const char* fragment;
        bool inside;
    } fragments[] = {
        {"echo \"", true},    {"echo \"a\" ", false}, {"$a = 'x", true},      {"$a = \"it's", true},
        {"\"a\\\"", true},   {"\"a\\\\\"", false},   {"'a' . \"b\" . '", true}, {"   ", false},
    };
    for (const auto& f : fragments) EXPECT_EQ(EndsInsideQuotes(f.fragment), f.inside) << f.fragment;

    // Positions: the number of characters before the place.
    EXPECT_TRUE(IsInsideStringLiteral("a 'bc' d", 3, false));
    EXPECT_TRUE(IsInsideStringLiteral("a 'bc' d", 6, false));
    EXPECT_FALSE(IsInsideStringLiteral("a 'bc' d", 2, false));
    EXPECT_FALSE(IsInsideStringLiteral("a 'bc' d", 7, false));
    EXPECT_FALSE(IsInsideStringLiteral("a \"bc\" d", 4, false));
    EXPECT_TRUE(IsInsideAnyString("a \"bc\" d", 4));
    EXPECT_TRUE(IsInsideStringLiteral("'a\\'b", 5, false)) << "an escaped quote does not close";
    EXPECT_FALSE(IsInsideStringLiteral("'a\\\\' b", 7, false)) << "an escaped backslash does";
    EXPECT_FALSE(IsInsideStringLiteral("\"it's\" x", 8, false)) << "an apostrophe inside a double-quoted string";
    EXPECT_TRUE(IsInsideStringLiteral("x 'open", 5, false));
}

TEST_F(CursorLanguage, ScriptAroundThePosition) {
    AnsiString script;
    int p = 13;  // after "echo"
    ASSERT_TRUE(ScriptAroundPosition("<p><?php echo $a; ?>", p, false, script));
    EXPECT_EQ(script, " echo $a; ");
    EXPECT_EQ(p, 5);
    p = 7;
    ASSERT_TRUE(ScriptAroundPosition("<p><?php echo $a; ?>", p, false, script));
    EXPECT_EQ(p, -1) << "right after \"<?php\"";
    p = 14;
    ASSERT_TRUE(ScriptAroundPosition("<?php /* x */\recho 1;", p, false, script));
    EXPECT_EQ(script, "         echo 1;");
    EXPECT_EQ(p, 9);
    p = 10;
    ASSERT_TRUE(ScriptAroundPosition("<?php /* x */ echo 1;", p, false, script));
    EXPECT_EQ(p, -1) << "inside a comment";
    p = 10;
    ASSERT_TRUE(ScriptAroundPosition("<script>f(1)</script>", p, false, script));
    EXPECT_EQ(script, "f(1)");
    EXPECT_EQ(p, 2);
    p = 3;
    EXPECT_FALSE(ScriptAroundPosition("<p>x</p>", p, false, script));
}

} // namespace

// ---- the answers read in a text model's lines, against the answers over the whole text

namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Real pages from installed packages (the colouring corpus uses the same packages), and
// a page made of every kind of block with markers in strings, comments and attributes.
std::vector<std::pair<std::string, std::string>> ComparisonPages() {
    std::vector<std::pair<std::string, std::string>> pages;
    for (const char* path : {"/usr/share/doc/libjs-underscore/index.html", "/usr/share/php/HTMLPurifier/Lexer/PH5P.php",
                             "/usr/share/php/HTMLPurifier/Printer/ConfigForm.php"}) {
        const std::string text = ReadFile(path);
        EXPECT_FALSE(text.empty()) << path << " is missing: scripts/install-deps installs it";
        pages.emplace_back(path, text);
    }
    std::string mixed;
    const char* const fragments[] = {
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<html><head>\r\n<style type=\"text/css\">\r\np { a: b }\r\n",
        "</style><STYLE>q{}</STYLE>\r\n<script type=\"text/javascript\">\r\nvar s = '<b>?></b>'; // <?php x\r\n",
        "</script>\r\n<script runat=server language=\"VBScript\">\r\nx = \"<%\"\r\n</SCRIPT>\r\n",
        "<%@ LANGUAGE=\"JScript\" %>\r\n<% var a = '%>'; %>\r\n<p class=\"<?= $c ?>\">text</p>\r\n",
        "<?php\r\necho '<a href=\"x\">'; $s = \"?>\"; // ?> comment\r\n/* <script> */ echo 'it''s';\r\n?>\r\n",
        "<a href=\"<?php echo $u; ?>\" title='<% x %>'>link</a>\n<?xml-stylesheet href=\"a\"?>\r<? echo 1 ?>\n",
        "<script>\r\nif (a < b && c > d) { document.write(\"</scr\" + \"ipt>\"); }\r\n</script>\r\n",
        "<p>'unclosed \"quotes <?php echo '<b'; ?> and <%= v %>\r\n<style media='x'>a{}\r\n<?php\r\n$x = '",
    };
    for (int round = 0; round < 3; ++round)
        for (const char* fragment : fragments) mixed += fragment;
    pages.emplace_back("mixed", mixed);
    return pages;
}

struct Answers {
    int language = 0, atOther = 0, escape = 0;
    bool insideTag = false, inScript = false;
    bool operator==(const Answers&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Answers& a) {
    return out << a.language << "/" << a.atOther << "/" << a.escape << "/" << a.insideTag << "/" << a.inScript;
}

Answers AnswersOf(const TCursorDocument& doc, int other) {
    Answers a;
    a.language = GetCursorLanguageOf(doc, {}, -1);
    a.atOther = GetCursorLanguageOf(doc, {}, other);
    a.escape = QuoteEscapeModeForContextOf(doc, kCursorPhp);
    a.insideTag = IsCaretInsideTagOf(doc);
    a.inScript = IsCaretInScriptBlockOf(doc, {});
    return a;
}

} // namespace

// Random carets of real and made-up pages, and random edits and undos in between (in and
// outside change transactions): the answers read in the model's lines equal those over the whole
// text, with both settings of the in-string marker test.
TEST_F(CursorLanguage, ModelAnswersEqualWholeTextAnswers) {
    std::mt19937 random(20261214);
    for (const auto& [name, page] : ComparisonPages()) {
        for (const bool slower : {false, true}) {
            if (slower && name != "mixed") continue;  // the real pages with the default only
            SCOPED_TRACE(name + (slower ? " slower" : ""));
            foundation::SlowerPhpBlockFind = slower;
            editor::TMemoSource model;
            model.Lines().SetTextStr(page);
            const auto compare = [&](int rounds) {
                const std::string stored = model.Lines().GetTextStr();
                const int size = static_cast<int>(MakeWorkingText(stored).size());
                for (int i = 0; i < rounds; ++i) {
                    const int caret = size == 0 ? 0 : static_cast<int>(random() % static_cast<unsigned>(size + 1));
                    const int other = size == 0 ? 0 : static_cast<int>(random() % static_cast<unsigned>(size + 1));
                    TCursorDocument viaModel;
                    viaModel.Open = true;
                    viaModel.FileName = "/site/page.php";
                    viaModel.Caret = caret;
                    viaModel.Model = &model;
                    TCursorDocument viaText = viaModel;
                    viaText.Model = nullptr;
                    viaText.Text = stored;
                    ASSERT_EQ(AnswersOf(viaModel, other), AnswersOf(viaText, other)) << "caret " << caret << " other " << other;
                }
            };
            compare(150);
            for (int edit = 0; edit < 30; ++edit) {
                const int lines = model.GetLineCount();
                const int line = lines == 0 ? 0 : static_cast<int>(random() % static_cast<unsigned>(lines));
                const int length = static_cast<int>(model.LineStore().RawRef(line).size());
                const int column = static_cast<int>(random() % static_cast<unsigned>(length + 1));
                const char* const inserts[] = {"<?php ", "?>", "<script>", "</script>", "<%", "%>", "'", "\"", "x",
                                               "\r\n", "<style>", "</STYLE>", "<", ">"};
                const bool inTransaction = edit % 3 == 0;
                if (inTransaction) model.BeginUpdate(0);
                model.SetCaretPos(column, line);
                switch (random() % 6) {
                case 0:
                case 1: model.InsertText(inserts[random() % std::size(inserts)]); break;
                case 2: model.DeleteAtCaret(static_cast<int>(random() % 6) + 1); break;
                case 3: model.Lines().Delete(line); break;
                case 4: model.Lines().Put(line, inserts[random() % std::size(inserts)]); break;
                default: model.Undo(); break;
                }
                compare(6);  // inside the change when it is open
                if (inTransaction) model.EndUpdate();
                compare(6);
            }
        }
    }
}

// Return and Backspace at random places (lines broken and joined, the lines below moving
// with what is kept for them), between answers at random carets: the answers read in the
// model's lines equal those over the whole text.
TEST_F(CursorLanguage, ModelAnswersEqualWholeTextAnswersOverLineBreaks) {
    std::mt19937 random(20261215);
    for (const auto& [name, page] : ComparisonPages()) {
        SCOPED_TRACE(name);
        editor::TMemoSource model;
        model.Lines().SetTextStr(page);
        const auto compare = [&](int rounds, int near) {
            const std::string stored = model.Lines().GetTextStr();
            const int size = static_cast<int>(MakeWorkingText(stored).size());
            for (int i = 0; i < rounds; ++i) {
                // Half of the carets below the edit, where the moved states are read.
                int caret = size == 0 ? 0 : static_cast<int>(random() % static_cast<unsigned>(size + 1));
                if (i % 2 == 0 && near < size) caret = near + static_cast<int>(random() % static_cast<unsigned>(size - near + 1));
                const int other = size == 0 ? 0 : static_cast<int>(random() % static_cast<unsigned>(size + 1));
                TCursorDocument viaModel;
                viaModel.Open = true;
                viaModel.FileName = "/site/page.php";
                viaModel.Caret = caret;
                viaModel.Model = &model;
                TCursorDocument viaText = viaModel;
                viaText.Model = nullptr;
                viaText.Text = stored;
                ASSERT_EQ(AnswersOf(viaModel, other), AnswersOf(viaText, other)) << "caret " << caret << " other " << other;
            }
        };
        compare(60, 0);
        for (int edit = 0; edit < 40; ++edit) {
            const int lines = model.GetLineCount();
            const int line = lines == 0 ? 0 : static_cast<int>(random() % static_cast<unsigned>(lines));
            const int length = static_cast<int>(model.LineStore().RawRef(line).size());
            const bool atStart = random() % 3 == 0;
            const int column = atStart ? 0 : static_cast<int>(random() % static_cast<unsigned>(length + 1));
            model.SetCaretPos(column, line);
            if (random() % 2 == 0) model.NewLine();
            else model.BackSpace();
            compare(8, static_cast<int>(editor::GetLinearOffset(model, model.GetCaretPoint())));
        }
    }
}

// The kinds of file extensions are kept between answers; a change of the extension
// settings (and another settings file) must show at once.
TEST_F(CursorLanguage, FileKindFollowsTheExtensionSettings) {
    language::TParsers& parsers = language::Parsers();
    const foundation::AnsiString masks = parsers.GetSchemeMasks("CSS");
    EXPECT_EQ(GetFileKind("/site/a.foo"), kCursorMarkup);
    EXPECT_EQ(At("<style>|", "/site/a.foo"), kCursorStyle);
    parsers.SetSchemeMasks("CSS", masks + ";*.foo");
    EXPECT_EQ(GetFileKind("/site/a.foo"), kCursorCssFile);
    EXPECT_EQ(At("<style>|", "/site/a.foo"), kCursorCssFile);
    parsers.SetSchemeMasks("CSS", masks);
    EXPECT_EQ(GetFileKind("/site/a.foo"), kCursorMarkup);
    EXPECT_EQ(GetFileKind("/site/a.css"), kCursorCssFile);
}

// Inside a long PHP block the string and comment tests read only the part of the block
// around the caret; the answers must equal those over the whole block, with comments and
// strings that open before the caret and close far after it (or never).
TEST_F(CursorLanguage, PhpStringTestsEqualTheWholeBlock) {
    std::mt19937 random(4242);
    const char* const pieces[] = {"/* ", " */", "// ", "\r\n", "'", "\"", "\\", "$a = 1; ", "x", "\t", "/", "*"};
    for (int round = 0; round < 6; ++round) {
        std::string body;
        while (body.size() < 60000) {
            if (random() % 5 == 0) body.append(static_cast<size_t>(random() % 9000), 'y');
            else body += pieces[random() % std::size(pieces)];
        }
        const std::string head = "<p title=\"<?php\r\n";
        editor::TMemoSource model;
        model.Lines().SetTextStr(head + body);
        const std::string working = MakeWorkingText(model.Lines().GetTextStr());
        for (int i = 0; i < 400; ++i) {
            const int caret = static_cast<int>(head.size()) + static_cast<int>(random() % (working.size() - head.size()));
            TCursorDocument doc;
            doc.Open = true;
            doc.FileName = "/site/page.php";
            doc.Model = &model;
            doc.Caret = caret;
            int p = caret;
            foundation::AnsiString script;
            const bool found = ScriptAroundPosition(working, p, false, script);
            const bool inString = found && p != -1 && IsInsideStringLiteral(script, p, false);
            const int expected = inString && IsInsideAnyString(script, p) ? kCursorPhpTagString : kCursorPhp;
            ASSERT_EQ(GetCursorLanguageOf(doc, {}, -1), expected) << "round " << round << " caret " << caret;
            ASSERT_EQ(QuoteEscapeModeForContextOf(doc, kCursorPhp), inString ? 0 : 1) << "round " << round << " caret " << caret;
        }
    }
}

// Inside a long PHP block the string and comment walks start again at line starts kept by
// earlier answers. Edits that open or close strings and comments, split, join and remove
// lines must drop what they make wrong: after each edit the answers at random carets equal
// those worked out over the whole block.
TEST_F(CursorLanguage, PhpStringTestsFollowEditsInsideALongBlock) {
    std::mt19937 random(1215);
    const char* const pieces[] = {"$a = 'x'; ", "echo \"b $a\"; ", "/* c */ ", "// c\r\n", "\r\n", "f(\"p\", '\\'');\r\n"};
    std::string body;
    while (body.size() < 120000) body += pieces[random() % std::size(pieces)];
    const std::string head = "<p title=\"<?php\r\n";
    editor::TMemoSource model;
    model.Lines().SetTextStr(head + body + "\r\n?>\r\n");
    const char* const edits[] = {"'", "\"", "/*", "*/", "//", "\r\n", "\\", "x"};
    for (int round = 0; round < 40; ++round) {
        const std::string working = MakeWorkingText(model.Lines().GetTextStr());
        for (int i = 0; i < 25; ++i) {
            const int caret = static_cast<int>(head.size()) + static_cast<int>(random() % (working.size() - head.size()));
            TCursorDocument doc;
            doc.Open = true;
            doc.FileName = "/site/page.php";
            doc.Model = &model;
            doc.Caret = caret;
            int p = caret;
            foundation::AnsiString script;
            const bool found = ScriptAroundPosition(working, p, false, script);
            const bool inString = found && p != -1 && IsInsideStringLiteral(script, p, false);
            const int expected = inString && IsInsideAnyString(script, p) ? kCursorPhpTagString : kCursorPhp;
            ASSERT_EQ(GetCursorLanguageOf(doc, {}, -1), expected) << "round " << round << " caret " << caret;
            ASSERT_EQ(QuoteEscapeModeForContextOf(doc, kCursorPhp), inString ? 0 : 1) << "round " << round << " caret " << caret;
        }
        // An edit inside the block, away from its first line and its end.
        const int line = 2 + static_cast<int>(random() % static_cast<unsigned>(model.GetLineCount() - 5));
        const int length = static_cast<int>(model.LineStore().RawRef(line).size());
        model.SetCaretPos(static_cast<int>(random() % static_cast<unsigned>(length + 1)), line);
        switch (random() % 4) {
        case 0:
        case 1: model.InsertText(edits[random() % std::size(edits)]); break;
        case 2: model.DeleteAtCaret(static_cast<int>(random() % 3) + 1); break;
        default: model.Lines().Delete(line); break;
        }
    }
}

namespace {

// A PHP block of about 120 KB, no tag brackets in it (so that a caret in a single-quoted
// string answers the tag-string code): long single-quoted strings, some over two lines,
// double-quoted ones, quotes in line comments, and only every 40 KB or so a block comment, a lone quote in a
// comment or an escaped quote, so that a comment or string opened by an edit reaches past
// several kept line starts.
std::string KeptRestartsBlock() {
    std::mt19937 random(7331);
    const char* const lines[] = {"$a = 'some words in a string, and more of them';", "$a = 'some words in a string, and more of them';",
                                 "echo \"b $a\";", "$b = 1 + 2;", "", "// e \"f\"", "f($a, 'g', \"h\");",
                                 "$m = 'a string over\r\ntwo lines';"};
    std::string body = "<p title=\"<?php\r\n";
    while (body.size() < 120000) {
        const unsigned pick = random() % 2000;
        if (pick == 0) body += "/* c 'd' */ // it's\r\n";
        else if (pick == 1) body += "/* h\r\n i */\r\n";
        else if (pick == 2) body += "$c = \"j\\\" k\";\r\n";
        else body += std::string(lines[random() % std::size(lines)]) + "\r\n";
    }
    return body + "$z = 0;\r\n";
}

// The answers at `count` random carets of the model's text from line `fromLine` up to
// line `toLine` (beyond the end: to the end) equal those over its whole text.
void ExpectKeptRestartAnswers(editor::TMemoSource& model, int fromLine, int toLine, int count, std::mt19937& random,
                              const std::string& what) {
    const std::string stored = model.Lines().GetTextStr();
    const int size = static_cast<int>(MakeWorkingText(stored).size());
    const int low = static_cast<int>(editor::GetLinearOffset(model, {0, fromLine}));
    const int high = toLine >= model.GetLineCount() ? size : static_cast<int>(editor::GetLinearOffset(model, {0, toLine}));
    for (int i = 0; i < count; ++i) {
        TCursorDocument viaModel;
        viaModel.Open = true;
        viaModel.FileName = "/site/library.php";
        viaModel.Caret = low + static_cast<int>(random() % static_cast<unsigned>(high - low + 1));
        viaModel.Model = &model;
        TCursorDocument viaText = viaModel;
        viaText.Model = nullptr;
        viaText.Text = stored;
        ASSERT_EQ(GetCursorLanguageOf(viaModel, {}, -1), GetCursorLanguageOf(viaText, {}, -1))
            << what << ", caret " << viaModel.Caret;
        ASSERT_EQ(QuoteEscapeModeForContextOf(viaModel, kCursorPhp), QuoteEscapeModeForContextOf(viaText, kCursorPhp))
            << what << ", caret " << viaModel.Caret;
    }
}

// Answers at carets every 2 KB, first to last: the walks keep their line starts all along.
void KeepRestartsAllAlong(editor::TMemoSource& model) {
    const int size = static_cast<int>(MakeWorkingText(model.Lines().GetTextStr()).size());
    TCursorDocument doc;
    doc.Open = true;
    doc.FileName = "/site/library.php";
    doc.Model = &model;
    for (doc.Caret = 20; doc.Caret < size; doc.Caret += 2048) GetCursorLanguageOf(doc, {}, -1);
}

} // namespace

// Inside a long PHP block the walks keep line starts, which an edit above leaves to be
// checked again: they hold again only when a walk through the edit agrees with them. Edits
// that change what lies below (a comment or string opened or closed, a backslash before a
// quote, the block closed, a heredoc whose text holds a quote) and edits that do not (plain
// letters), one at a time and several in different lines before the next answer (or with
// answers between that keep line starts of their own), each followed by answers far below
// compared with those over the whole text.
TEST_F(CursorLanguage, KeptLineStartsHoldAfterEditsOnlyWhereTheWalksAgree) {
    struct Edit {
        const char* what;
        double at;  // where in the block, as a part of its lines
        const char* text;  // added to a line of code; nullptr: the opening quote of a string deleted
        double askAt = -1;  // where an answer is asked right after the edit, as a part of the text
    };
    const std::vector<std::vector<Edit>> cases = {
        {{"a letter", 0.2, "x"}},
        {{"letters", 0.1, "abc"}, {"a letter further down", 0.6, "y"}, {"a letter between", 0.3, "z"}},
        {{"a comment opened", 0.2, "/*"}},
        {{"a comment opened", 0.2, "/*"}, {"and closed further down", 0.5, "*/"}},
        {{"a quote", 0.3, "'"}},
        {{"a letter", 0.15, "q"}, {"a quote", 0.4, "'"}, {"a letter", 0.7, "r"}},
        {{"a double quote", 0.25, "\""}},
        {{"a quote", 0.2, "'"}, {"a letter between", 0.3, "s"}, {"a quote closing it", 0.45, "'"}},
        {{"a line comment holding a quote", 0.3, "// it's"}},
        {{"a backslash", 0.3, "$d = 'a\\"}},
        {{"the block closed", 0.3, "?>"}},
        {{"the block closed", 0.3, "?>"}, {"and opened again", 0.4, "<?php"}},
        {{"a heredoc start", 0.3, "$h = <<<EOT"}, {"its text with a quote", 0.3, "it's"}},
        {{"a heredoc over lines", 0.3, "$h = <<<EOT\r\nit's\r\nEOT;"}},
        {{"a quote deleted", 0.2, nullptr}, {"a letter", 0.5, "t"}},
        {{"a quote, asked below", 0.2, "'", 0.45}, {"a letter between", 0.3, "u"}},
    };
    std::mt19937 random(20261215);
    for (const std::vector<Edit>& edits : cases) {
        std::string what;
        editor::TMemoSource model;
        model.Lines().SetTextStr(KeptRestartsBlock());
        KeepRestartsAllAlong(model);
        std::vector<int> edited;
        for (const Edit& edit : edits) {
            // A line of plain code to add to, or a string's line to take its quote from.
            const std::string_view kind = edit.text ? "$b = 1" : "$a = '";
            int line = 1 + static_cast<int>(edit.at * (model.GetLineCount() - 2));
            while (model.LineStore().RawRef(line).rfind(kind, 0) != 0) ++line;
            edited.push_back(line);
            what += std::string(what.empty() ? "" : ", then ") + edit.what;
            if (edit.text) {
                model.SetCaretPos(static_cast<int>(model.LineStore().RawRef(line).size()), line);
                model.InsertText(edit.text);
            } else {
                model.SetCaretPos(static_cast<int>(kind.size()) - 1, line);
                model.DeleteAtCaret(1);
            }
            if (edit.askAt >= 0) {
                TCursorDocument doc;
                doc.Open = true;
                doc.FileName = "/site/library.php";
                doc.Model = &model;
                doc.Caret = static_cast<int>(edit.askAt * static_cast<double>(MakeWorkingText(model.Lines().GetTextStr()).size()));
                GetCursorLanguageOf(doc, {}, -1);
            }
        }
        SCOPED_TRACE(what);
        // Far below first, then in the 16 KB after each edit, then anywhere after the first
        // edit; again after the edits were undone.
        const int highest = *std::min_element(edited.begin(), edited.end());
        const auto expectAll = [&](const std::string& when) {
            ExpectKeptRestartAnswers(model, model.GetLineCount() * 3 / 4, model.GetLineCount(), 20, random, when);
            for (const int line : edited) ExpectKeptRestartAnswers(model, line, line + 400, 20, random, when);
            ExpectKeptRestartAnswers(model, highest, model.GetLineCount(), 30, random, when);
        };
        expectAll(what);
        KeepRestartsAllAlong(model);
        for (size_t k = 0; k < edits.size(); ++k) model.Undo();
        expectAll(what + ", undone");
    }
}

// Typing at the very end of a page whose last PHP block runs to the end: each answer walks
// from a kept line start near the caret, not from the block's start, and answers as the
// whole text does.
TEST_F(CursorLanguage, TypingAtTheEndOfAnOpenBlockWalksFromAKeptLineStart) {
    editor::TMemoSource model;
    const std::string block = KeptRestartsBlock();  // about 120 KB, never closed
    model.Lines().SetTextStr(block.substr(0, block.size() - 2));
    KeepRestartsAllAlong(model);
    const int last = model.GetLineCount() - 1;
    model.SetCaretPos(static_cast<int>(model.LineStore().RawRef(last).size()), last);
    const char* const typed[] = {"x", " ", "$y", "\r\n", "'", "a", "'", ";"};
    for (const char* text : typed) {
        model.InsertText(text);
        TCursorDocument doc;
        doc.Open = true;
        doc.FileName = "/site/library.php";
        doc.Model = &model;
        doc.Caret = static_cast<int>(editor::GetLinearOffset(model, model.GetCaretPoint()));
        ASSERT_EQ(doc.Caret, static_cast<int>(MakeWorkingText(model.Lines().GetTextStr()).size()));  // the very end
        const size_t before = ScriptCharactersRead();
        TCursorDocument viaText = doc;
        viaText.Model = nullptr;
        viaText.Text = model.Lines().GetTextStr();
        const TCursorLanguage answer = GetCursorLanguageOf(doc, {}, -1);
        EXPECT_LT(ScriptCharactersRead() - before, 16384u) << "after " << text;
        EXPECT_EQ(answer, GetCursorLanguageOf(viaText, {}, -1)) << "after " << text;
    }
}

// The markers of a line, read by its "<" and ">" taken together, against a search for each
// place of either in turn: markers at a line's ends, across the sixteen-byte blocks, in
// either letter case, and lines without any.
TEST(LineMarkers, AgreeWithASearchForEachPlace) {
    const auto upperAt = [](std::string_view line, size_t at, std::string_view word) {
        if (at + word.size() > line.size()) return false;
        for (size_t k = 0; k < word.size(); ++k)
            if (foundation::UpCaseChar(line[at + k]) != word[k]) return false;
        return true;
    };
    const auto reference = [&](std::string_view line) {
        uint16_t mask = 0;
        for (size_t i = line.find('<'); i != std::string_view::npos; i = line.find('<', i + 1)) {
            mask |= 1 << 0;
            if (i + 1 >= line.size()) continue;
            if (line[i + 1] == '?') mask |= 1 << 2;
            else if (line[i + 1] == '%') mask |= 1 << 4;
            else if (upperAt(line, i, "<SCRIPT")) mask |= 1 << 6;
            else if (upperAt(line, i, "</SCRIPT")) mask |= 1 << 7;
            else if (upperAt(line, i, "<STYLE")) mask |= 1 << 8;
            else if (upperAt(line, i, "</STYLE")) mask |= 1 << 9;
        }
        for (size_t i = line.find('>'); i != std::string_view::npos; i = line.find('>', i + 1)) {
            mask |= 1 << 1;
            if (i > 0 && line[i - 1] == '?') mask |= 1 << 3;
            else if (i > 0 && line[i - 1] == '%') mask |= 1 << 5;
        }
        return mask;
    };
    std::mt19937 random(5150);
    const char* const pieces[] = {"<", ">", "?>", "<?", "<%", "%>", "<script", "</SCRIPT", "<Style", "</style>",
                                  "<p>", "text of a line", "\xB9", " "};
    int marked = 0;
    for (int round = 0; round < 3000; ++round) {
        std::string line;
        const size_t parts = random() % 12;
        for (size_t k = 0; k < parts; ++k) line += pieces[random() % std::size(pieces)];
        SCOPED_TRACE(line);
        EXPECT_EQ(documents::BlockMarkersOfLine(line), reference(line));
        marked += documents::BlockMarkersOfLine(line) != 0;
    }
    EXPECT_GT(marked, 1000);
}
