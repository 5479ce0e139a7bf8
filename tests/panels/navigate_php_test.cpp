// The PHP declaration finder: each construct of the fixture file found at its place.
#include <gtest/gtest.h>

#include "fixtures.h"
#include "panels/navigate_php.h"

namespace {

using namespace panels;

// 1-based position of the n-th (0-based) occurrence of `needle` in the text with CR LF
// counted once.
int PlaceOf(const std::string& crlf, const std::string& needle, int n = 0) {
    std::string cr;
    for (size_t i = 0; i < crlf.size(); ++i)
        if (!(crlf[i] == '\r' && i + 1 < crlf.size() && crlf[i + 1] == '\n')) cr += crlf[i] == '\n' ? '\r' : crlf[i];
    size_t at = std::string::npos, from = 0;
    for (int k = 0; k <= n; ++k) {
        at = cr.find(needle, from);
        from = at + 1;
    }
    return static_cast<int>(at) + 1;
}

TEST(NavigatePhp, FindsEachKindOfConstructInItsScope) {
    const std::string doc = fixtures::PhpFile();
    struct Case {
        const char* name;
        const char* cls;
        std::vector<AnsiString> path;
        const char* caption;
        int index;
        const char* variable;
        int expected;  // 1-based, 0: not found
    };
    const std::vector<Case> cases = {
        {"class", "Shop", {}, "", 0, "", PlaceOf(doc, "class Shop")},
        {"method of its class", "Base", {"greet()"}, "", 0, "", PlaceOf(doc, "function greet")},
        {"not a method of another class", "Shop", {"greet()"}, "", 0, "", 0},
        {"global function", "", {"helper()"}, "", 0, "", PlaceOf(doc, "function helper")},
        {"nested function", "", {"helper()", "inner()"}, "", 0, "", PlaceOf(doc, "function inner")},
        {"second statement of a method", "Shop", {"add()"}, "if ($item)", 1, "", PlaceOf(doc, " if ($item)", 1)},
        {"third statement missing", "Shop", {"add()"}, "if ($item)", 2, "", 0},
        {"local variable", "", {"helper()"}, "", 0, "$i", PlaceOf(doc, "$i = 0")},
        {"declared field", "Shop", {}, "", 0, "$items", PlaceOf(doc, "$items")},
        {"field assigned through $this", "Shop", {}, "", 0, "$total", PlaceOf(doc, "total = 1")},
        {"global variable", "", {}, "", 0, "$count", PlaceOf(doc, "$count")},
        {"variable inside a string is not taken", "Base", {"greet()"}, "", 0, "$count", 0},
    };
    for (const Case& c : cases) {
        TNavigatePhp f;
        f.DocumentText = doc;
        f.ClassName = c.cls;
        f.FunctionPath = c.path;
        f.ConstructCaption = c.caption;
        f.ConstructIndex = c.index;
        f.VariableName = c.variable;
        const bool found = f.FindDeclaration();
        EXPECT_EQ(found, c.expected != 0) << c.name;
        if (found) EXPECT_EQ(f.Position, c.expected) << c.name;
    }
}

TEST(NavigatePhp, DefinesWithEitherQuoteAreFoundButNotCapitalKeywords) {
    TNavigatePhp f;
    f.DocumentText = "<?php\r\n define('A', 1);\r\n define(\"B\", 2);\r\n DEFINE('C', 3); ?>";
    f.DefineName = "A";
    ASSERT_TRUE(f.FindDefine());
    EXPECT_EQ(f.Position, 8);
    f.DefineName = "B";
    ASSERT_TRUE(f.FindDefine());
    EXPECT_EQ(f.Position, 25);
    f.DefineName = "C";
    EXPECT_FALSE(f.FindDefine());
}

TEST(NavigatePhp, AGlobalFunctionIsFoundBesideAMethodOfTheSameName) {
    TNavigatePhp f;
    f.DocumentText = "<?php class K { function run() { } }\r\nfunction run() { } ?>";
    f.FunctionPath = {"run()"};
    ASSERT_TRUE(f.FindDeclaration());
    EXPECT_EQ(f.Position, 38);
}

TEST(NavigatePhp, ACaptionIsSearchedAsWritten) {
    // A caption holding pattern characters is found where it stands.
    TNavigatePhp f;
    f.DocumentText = "<?php\r\n if ($a[0] == 1.5) { }\r\n ?>";
    f.ConstructCaption = "if ($a[0] == 1.5)";
    ASSERT_TRUE(f.FindDeclaration());
    EXPECT_EQ(f.Position, 7);
}

} // namespace
