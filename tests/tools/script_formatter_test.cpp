#include <gtest/gtest.h>

#include <algorithm>

#include "common/isolated_env.h"
#include "tools/script_formatter.h"

using namespace tools;

namespace {

TScriptFormatter Js() {
    TScriptFormatter f;  // the JavaScript defaults
    return f;
}

TScriptFormatter Php() {
    TScriptFormatter f;
    f.Php = true;
    f.AddEmptyLinesBeforeClass = true;
    f.BlockCloseInSeparateLine = true;
    return f;
}

struct ScriptCase {
    const char* name;
    TScriptFormatter formatter;
    AnsiString input;
    AnsiString expected;
};

class ScriptFormatterTable : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(ScriptFormatterTable, Formats) {
    AnsiString text = GetParam().input;
    ASSERT_TRUE(GetParam().formatter.FormatCode(text));
    EXPECT_EQ(text, GetParam().expected);
    // A second run changes nothing.
    AnsiString again = text;
    ASSERT_TRUE(GetParam().formatter.FormatCode(again));
    EXPECT_EQ(again, text);
}

TScriptFormatter With(TScriptFormatter f, void (*change)(TScriptFormatter&)) {
    change(f);
    return f;
}

const ScriptCase kScriptCases[] = {
    {"BraceJoinsCondition", Js(), "if (a)\r\n{\r\nb();\r\n}", "if (a) {\r\n    b();\r\n}\r\n"},
    {"BraceOnItsOwnLine", With(Js(), [](TScriptFormatter& f) { f.NewLineBlocks = true; }), "if (a) { b(); }",
     "if (a)\r\n{\r\n    b();\r\n}\r\n"},
    {"ElseJoinedForJavaScript", Js(), "if (a) {\r\nx();\r\n}\r\nelse {\r\ny();\r\n}",
     "if (a) {\r\n    x();\r\n} else {\r\n    y();\r\n}\r\n"},
    {"ElseStaysForPhp", Php(), "if ($a) {\r\nx();\r\n} else {\r\ny();\r\n}",
     "if ($a) {\r\n    x();\r\n}\r\nelse {\r\n    y();\r\n}\r\n"},
    {"ForHeaderKeepsSemicolons", Js(), "for (i = 0; i < n; i++) { a = 1; b = 2; }",
     "for (i = 0; i < n; i++) {\r\n    a = 1;\r\n    b = 2;\r\n}\r\n"},
    {"StringsAndCommentsUntouched", Js(), "x = \"a { b; } c\"; // d { e; }\r\ny = 'f;g';",
     "x = \"a { b; } c\"; // d { e; }\r\ny = 'f;g';\r\n"},
    {"CommentBeforePulledUpBrace", Js(), "if (a) // why\r\n{\r\nb();\r\n}",
     "if (a) // why\r\n{\r\n    b();\r\n}\r\n"},
    {"EmptyLinesKeptInsideDroppedAtEnds", Js(), "\r\n\r\na();\r\n\r\nb();\r\n\r\n", "a();\r\n\r\nb();\r\n"},
    {"FunctionAfterBraceGetsEmptyLine", Js(), "function a() {\r\n}\r\nfunction b() {\r\n}",
     "function a() {\r\n}\r\n\r\nfunction b() {\r\n}\r\n"},
    {"TemplateLiteralKept", Js(), "const s = `a { ${x + '}'} ;\r\n  b`; f();",
     "const s = `a { ${x + '}'} ;\r\n  b`;\r\nf();\r\n"},
    {"RegularExpressionKept", Js(), "if (/[{;]\\/}/.test(s)) { r = s.split(/;/g); }",
     "if (/[{;]\\/}/.test(s)) {\r\n    r = s.split(/;/g);\r\n}\r\n"},
    {"DivisionIsNotARegex", Js(), "a = b / c; d = e / f;", "a = b / c;\r\nd = e / f;\r\n"},
    {"PhpHashCommentKept", Php(), "if ($a) { # x { y;\r\nb(); }", "if ($a) {\r\n    # x { y;\r\n    b();\r\n}\r\n"},
    {"PhpHeredocKept", Php(), "$s = <<<EOT\r\n  { a; }\r\n    b;\r\nEOT;\r\nif ($x) { y(); }",
     "$s = <<<EOT\r\n  { a; }\r\n    b;\r\nEOT;\r\nif ($x) {\r\n    y();\r\n}\r\n"},
    {"BlockCommentFollowsItsLine", Js(), "if (a) {\r\n/* one\r\n   two */\r\nb();\r\n}",
     "if (a) {\r\n    /* one\r\n       two */\r\n    b();\r\n}\r\n"},
    {"OneStatementStaysOneLine", Php(), "  echo $a;  ", "echo $a;"},
};

INSTANTIATE_TEST_SUITE_P(Cases, ScriptFormatterTable, ::testing::ValuesIn(kScriptCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ScriptFormatter, FillCharacterInTheTextLeavesItUnchanged) {
    AnsiString text = "a = '\x02'; b = 1;";
    EXPECT_FALSE(Js().FormatCode(text));
    EXPECT_EQ(text, "a = '\x02'; b = 1;");
}

TEST(ScriptFormatter, PhpBlocksOfAPage) {
    AnsiString page = "<p><?php echo $a; ?></p>\r\n<?php\r\nif ($a) { b(); }\r\n?>";
    EXPECT_TRUE(FormatPhpText(page, Php()));
    EXPECT_EQ(page, "<p><?php echo $a; ?></p>\r\n<?php\r\nif ($a) {\r\n    b();\r\n}\r\n\r\n?>");
    AnsiString none = "<p>no code</p>";
    EXPECT_FALSE(FormatPhpText(none, Php()));
    EXPECT_EQ(none, "<p>no code</p>");
}

TEST(ScriptFormatter, JavaScriptBlocksOfAPage) {
    AnsiString page = "<script>if (a) { b(); }</script><script src=\"x.js\"></script>";
    EXPECT_TRUE(FormatJavaScriptText(page, 0, Js()));
    EXPECT_EQ(page, "<script>\r\nif (a) {\r\n    b();\r\n}\r\n</script><script src=\"x.js\"></script>");
    AnsiString css = "a { b: c; }";
    EXPECT_FALSE(FormatJavaScriptText(css, 1, Js()));
}

// The literals of a text (strings, comments other than block comments of several lines,
// regular expressions, heredocs) in order.
std::vector<std::string> Literals(const AnsiString& text, bool php) {
    const AnsiString blank = BlankScriptLiterals(text, php, '\x02');
    std::vector<std::string> out;
    for (size_t i = 0; i < blank.size();) {
        if (blank[i] != '\x02') {
            ++i;
            continue;
        }
        size_t j = i;
        while (j < blank.size() && blank[j] == '\x02') ++j;
        const std::string lit = text.substr(i, j - i);
        if (!(lit.starts_with("/*") && lit.find('\n') != std::string::npos)) out.push_back(lit);
        i = j;
    }
    return out;
}

AnsiString CrLf(const std::string& s) {
    AnsiString out;
    for (char c : s) {
        if (c == '\n') out += "\r\n";
        else if (c != '\r') out += c;
    }
    return out;
}

// Real code of Debian packages: nodejs's documentation script and a php-getid3 example.
TEST(ScriptFormatter, RealCodeTwiceGivesTheSameTextAndKeepsLiterals) {
    struct File {
        const char* name;
        bool php;
    };
    for (const File file : {File{"api.js", false}, File{"demo.browse.php", true}}) {
        SCOPED_TRACE(file.name);
        AnsiString code = CrLf(vorlan::test::ReadFileBytes(vorlan::test::DataPath(file.name)));
        if (file.php) code.erase(0, code.find('\n') + 1);  // the "<?php" line
        const TScriptFormatter f = file.php ? Php() : Js();
        AnsiString once = code;
        ASSERT_TRUE(f.FormatCode(once));
        AnsiString twice = once;
        ASSERT_TRUE(f.FormatCode(twice));
        EXPECT_EQ(once, twice);
        EXPECT_NE(once, code);
        EXPECT_EQ(Literals(once, file.php), Literals(code, file.php));
    }
}

} // namespace

namespace {

// Formatting formatted code changes nothing: whole scripts, pages with script blocks, PHP
// pages, and code that ends inside an unclosed string, template or comment.
TEST(ScriptFormatterTwice, SecondRunChangesNothing) {
    const std::vector<AnsiString> scripts = {
        "function a(x) { if (x) { return 1; } else { return 2; } }\r\nvar b = [1, 2, 3];\r\n"
        "// note\r\nfor (var i = 0; i < 3; i++) { b[i] = `v${i}`; }\r\nclass C { m() { return /a+/g; } }\r\n",
        "$(function() {\r\n  $('#a').on('click', function(e) { e.preventDefault(); /* stop */ });\r\n});",
        "var s = 'a';\r\nvar t = 'unclosed",
        "var s = 1;\r\nvar t = `unclosed ${s}\r\n",
        "var s = 1;\r\n/* unclosed comment\r\n   second line\r\n",
    };
    for (const AnsiString& script : scripts) {
        AnsiString once = script;
        ASSERT_TRUE(FormatJavaScriptText(once, 3, Js()));
        AnsiString twice = once;
        ASSERT_TRUE(FormatJavaScriptText(twice, 3, Js()));
        EXPECT_EQ(twice, once) << script;
    }
    const std::vector<AnsiString> pages = {
        "<html><head><script>function a() { return 1; }</script>\r\n<script type=\"text/javascript\">\r\n"
        "var x = {a: 1, b: [2]};\r\nif (x.a) { alert('a'); }\r\n</script></head><body></body></html>",
    };
    for (const AnsiString& page : pages) {
        AnsiString once = page;
        ASSERT_TRUE(FormatJavaScriptText(once, 0, Js()));
        AnsiString twice = once;
        ASSERT_TRUE(FormatJavaScriptText(twice, 0, Js()));
        EXPECT_EQ(twice, once) << page;
    }
    const std::vector<AnsiString> php = {
        "<?php\r\nclass A { function f($x) { if ($x) { echo \"a\"; } else { echo 'b'; } } }\r\n# note\r\n$a = <<<EOT\r\ntext\r\nEOT;\r\n?>\r\n<p>x</p>",
        "<p><?php echo $a; ?></p>",
        "<?php\r\n$a = 1;\r\n$b = \"unclosed\r\n",
        "<?php\r\n$a = 1;\r\n/* unclosed\r\n",
    };
    for (const AnsiString& page : php) {
        AnsiString once = page;
        ASSERT_TRUE(FormatPhpText(once, Php()));
        AnsiString twice = once;
        ASSERT_TRUE(FormatPhpText(twice, Php()));
        EXPECT_EQ(twice, once) << page;
    }
}

} // namespace
