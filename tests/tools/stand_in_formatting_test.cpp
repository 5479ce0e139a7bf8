// The formatters and checkers over pages holding characters outside the ANSI code page:
// each such character lives in the text as one reference "&#N;", which every formatter and
// checker reads as the one character it stands for (a letter where it is a letter), under the
// Polish and the English interface (code pages 1250 and 1252).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/code_page_bytes.h"
#include "common/isolated_env.h"
#include "platform/ansi_text.h"
#include "tools/code_format.h"
#include "tools/css_syntax_checker.h"
#include "tools/html_syntax_checker.h"
#include "tools/script_formatter.h"

namespace {

using namespace tools;

enum class Formatter { Sheet, Script, Php, Page };

AnsiString Formatted(Formatter formatter, AnsiString text) {
    switch (formatter) {
    case Formatter::Sheet: EXPECT_TRUE(FormatCssText(text, 1, language::CssFormatOptions{})); break;
    case Formatter::Script: {
        TScriptFormatter js;
        EXPECT_TRUE(FormatJavaScriptText(text, 3, js));
        break;
    }
    case Formatter::Php: {
        TScriptFormatter php;
        php.Php = true;
        EXPECT_TRUE(FormatPhpText(text, php));
        break;
    }
    case Formatter::Page: {
        TCodeFormatJob job;
        job.HtmlPreset = std::make_shared<THtmlFormatterSettings>();
        job.CssPreset = std::make_shared<language::CssFormatOptions>();
        job.FormatJavaScript = true;
        EXPECT_TRUE(job.FormatText(text, 0));
        break;
    }
    }
    return text;
}

struct StandInFormatCase {
    const char* name;
    Formatter formatter;
    const char* utf8;      // the text as the user sees it
    const char* expected;  // the formatted text as the user sees it
};

// Cyrillic, Greek and CJK are outside both pages; Polish letters are outside 1252 and
// Western ones ("ñ") outside 1250.
const StandInFormatCase kStandInFormatCases[] = {
    {"Cyrillic class selector", Formatter::Sheet, ".Привет { color: red; }", ".Привет {\r\n    color: red;\r\n}\r\n"},
    {"Polish class selector", Formatter::Sheet, ".zażółć {color:red}", ".zażółć {\r\n    color: red;\r\n}\r\n"},
    {"Western font name", Formatter::Sheet, "p { font-family: Niño; margin: 0 }",
     "p {\r\n    font-family: Niño;\r\n    margin: 0;\r\n}\r\n"},
    {"Greek value and CJK comment", Formatter::Sheet, "/* 中文 */\nh1 { content: \"Αθήνα\"; font-family: Ελλάδα }",
     "/* 中文 */\r\nh1 {\r\n    content: \"Αθήνα\";\r\n    font-family: Ελλάδα;\r\n}\r\n"},
    {"Cyrillic identifier", Formatter::Script, "var имя = 1; function f() { return имя + 1; }",
     "var имя = 1;\r\n\r\nfunction f() {\r\n    return имя + 1;\r\n}\r\n"},
    {"Polish identifier, Greek string, CJK comment", Formatter::Script,
     "var żółw = 'Αθήνα'; // 中文\nif (żółw) { x(); }", "var żółw = 'Αθήνα'; // 中文\r\nif (żółw) {\r\n    x();\r\n}\r\n"},
    {"literal reference in a string", Formatter::Script, "var s = \"&#20013;\"; t();", "var s = \"&#20013;\";\r\nt();\r\n"},
    {"PHP variable", Formatter::Php, "<?php $имя = 1; if ($niño) { echo $имя; } ?>",
     "<?php\r\n$имя = 1;\r\nif ($niño) {\r\n    echo $имя;\r\n}\r\n\r\n?>"},
    {"STYLE and SCRIPT blocks of a page", Formatter::Page,
     "<style>.Привет{color:red}</style>\r\n<script>var żółw = 1; f(żółw);</script>",
     "<style>\r\n<!--\r\n.Привет {\r\n    color: red;\r\n}\r\n-->\r\n</style>\r\n<script>\r\nvar żółw = 1;\r\nf(żółw);\r\n</script>"},
};

TEST(StandInFormatting, StandInsAreOneCharacterToEveryFormatter) {
    for (const int page : {1250, 1252}) {
        const vorlan::test::ScopedAnsiPage ansi(page);
        for (const StandInFormatCase& c : kStandInFormatCases) {
            SCOPED_TRACE(std::string(c.name) + ", code page " + std::to_string(page));
            const AnsiString text = platform::Utf8ToAnsi(c.utf8);
            const AnsiString once = Formatted(c.formatter, text);
            EXPECT_EQ(once, platform::Utf8ToAnsi(c.expected));
            EXPECT_EQ(Formatted(c.formatter, once), once);
        }
    }
}

} // namespace
