// Code insight for PHP over a small project with includes: the context at the caret,
// variables in scope, constants, functions and built-ins in code, class names after "new",
// the members of a class (inherited across files, a circle of parents ending), markup and
// variables inside strings, include bounds, and the text an accepted entry writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "common/isolated_env.h"
#include "common/language_data.h"
#include "documents/code_insight.h"
#include "documents/insight_accept.h"
#include "foundation/global_options.h"
#include "foundation/user_data_folder.h"
#include "language/tag_data_factory.h"
#include "panels/php_insight.h"
#include "panels/php_scanner.h"
#include "platform/ansi_text.h"
#include "platform/locations.h"

namespace {

using namespace panels;
namespace fs = std::filesystem;
using documents::TCodeInsightList;

std::pair<std::string, int> Marked(const std::string& marked) {
    const size_t at = marked.find('|');
    return {marked.substr(0, at) + marked.substr(at + 1), static_cast<int>(at)};
}

std::vector<std::string> Captions(const TCodeInsightList& list) {
    std::vector<std::string> out;
    for (const auto& item : list.Items) out.push_back(item.Caption);
    return out;
}

bool Has(const TCodeInsightList& list, const std::string& caption) {
    const auto c = Captions(list);
    return std::find(c.begin(), c.end(), caption) != c.end();
}

class PhpInsightTest : public vorlan::test::IsolatedTest {
protected:
    void SetUp() override {
        foundation::ResetGlobalOptionsToDefaults();
        vorlan::test::UseShippedLanguageData(env.UserDataDir());
        project = env.Root() / "project";
        fs::create_directories(project / "lib");
        fs::create_directories(env.Root() / "outside");
        Write(project / "lib" / "base.php",
              "<?php\rdefine('LIMIT', 5);\rclass Base {\r  public $name;\r  private $secret;\r  protected $kept;\r"
              "  function greet($who) { }\r  function reset() { }\r  private function hidden() { }\r}\r"
              "class Ring1 extends Ring2 { function one() { } }\rclass Ring2 extends Ring1 { function two() { } }\r?>");
        Write(env.Root() / "outside" / "evil.php", "<?php class Evil { } ?>");
    }
    void TearDown() override { language::ResetTagDataFactory(); }
    static void Write(const fs::path& file, const std::string& text) {
        vorlan::test::WriteFileBytes(file, text);
    }
    // The list for a marked text of the page project/shop.php.
    TCodeInsightList ListFor(const std::string& marked, bool bounded = true) {
        const auto [text, caret] = Marked(marked);
        text_ = text;
        documents::TPhpInsightRequest request;
        request.DocumentText = text_;
        request.DocumentCaret = caret;
        request.FileName = (project / "shop.php").string();
        if (bounded) request.IncludeRoot = project.string();
        request.Markup.DocumentSet = "HTML 5";
        request.Markup.DocumentText = text_;
        request.Markup.DocumentCaret = caret;
        TCodeInsightList list;
        PhpInsightAtCaret(list, request);
        return list;
    }
    fs::path project;
    std::string text_;
};

const char* const kShop =
    "<?php\rinclude 'lib/base.php';\rinclude '../outside/evil.php';\r$count = 1;\r"
    "class Shop extends Base {\r  public $items;\r  function add($item) {\r    $sum = 0;\r    @@\r  }\r}\r"
    "function helper($x) {\r  $local = 2;\r  function inner() { }\r  ##\r}\r"
    "$shop = new Shop();\r$ring = new Ring1();\r%%\r?>";

std::string Shop(const std::string& inMethod, const std::string& inFunction, const std::string& top) {
    std::string text = kShop;
    text.replace(text.find("@@"), 2, inMethod);
    text.replace(text.find("##"), 2, inFunction);
    text.replace(text.find("%%"), 2, top);
    return text;
}

TEST_F(PhpInsightTest, ContextAtCaret) {
    struct Case {
        const char* marked;
        int context;
    };
    const Case cases[] = {
        {" $a = 1; $b|", 1},     {" $obj->na|", 5},       {" Base::|", 5},          {" $x = new Sh|", 4},
        {" class A extends B|", 4}, {" $x = new Shop ab|", 1}, {" function fo|", 5},  {" class Fo|", 0},
        {" echo \"<a href=|\";", 2}, {" echo '<b|';", 3},
    };
    for (const Case& c : cases) {
        const auto [text, caret] = Marked(c.marked);
        AnsiString contents;
        int offset = -1;
        EXPECT_EQ(PhpContextAtCaret(text, caret, contents, offset), c.context) << c.marked;
    }
    AnsiString contents;
    int offset = -1;
    const auto [text, caret] = Marked(" echo \"<a href=|\";");
    ASSERT_EQ(PhpContextAtCaret(text, caret, contents, offset), 2);
    EXPECT_EQ(contents, "<a href=");
    EXPECT_EQ(offset, 8);
}

// Members of a class: its own and the inherited ones across the included file; outside the
// class only the public ones; a circle of parents ends.
TEST_F(PhpInsightTest, MembersOfClassesAcrossFiles) {
    const TCodeInsightList outside = ListFor(Shop("", "", "$shop->|"));
    EXPECT_EQ(Captions(outside), (std::vector<std::string>{"items", "name", "add()", "greet()", "reset()"}));
    const TCodeInsightList inside = ListFor(Shop("$this->|", "", ""));
    EXPECT_TRUE(Has(inside, "kept"));
    EXPECT_FALSE(Has(inside, "secret"));  // private to the parent
    EXPECT_FALSE(Has(inside, "hidden()"));
    EXPECT_TRUE(Has(inside, "greet()"));
    const TCodeInsightList ring = ListFor(Shop("", "", "$ring->|"));
    EXPECT_TRUE(Has(ring, "one()"));
    EXPECT_TRUE(Has(ring, "two()"));
    EXPECT_EQ(inside.Items[0].Kind, "PHP-REPLACE");
    EXPECT_EQ(inside.Items[0].Name, inside.Items[0].Caption);
    // A blank after the arrow: no members.
    EXPECT_FALSE(Has(ListFor(Shop("", "", "$shop-> |")), "add()"));
}

// In code: the variables of the scope (not the one being written), the constants and
// functions of the project, nested functions of the enclosing one, and built-ins.
TEST_F(PhpInsightTest, CodeOffersTheScopeAndTheProject) {
    const TCodeInsightList inMethod = ListFor(Shop("$s|", "", ""));
    EXPECT_TRUE(Has(inMethod, "$sum"));
    EXPECT_FALSE(Has(inMethod, "$count"));  // a top-level variable
    EXPECT_FALSE(Has(inMethod, "$s"));
    const TCodeInsightList inFunction = ListFor(Shop("", "|", ""));
    EXPECT_TRUE(Has(inFunction, "$local"));
    EXPECT_TRUE(Has(inFunction, "inner()"));
    EXPECT_TRUE(Has(inFunction, "helper()"));
    EXPECT_TRUE(Has(inFunction, "LIMIT"));
    EXPECT_TRUE(Has(inFunction, "strlen()"));
    const TCodeInsightList top = ListFor(Shop("", "", "$co|"));
    EXPECT_TRUE(Has(top, "$count"));
    EXPECT_FALSE(Has(top, "$local"));
    EXPECT_FALSE(Has(top, "$shop"));  // filtered by the written start
    ASSERT_GE(top.Preselected, 0);
    EXPECT_EQ(top.Items[static_cast<size_t>(top.Preselected)].Caption, "$count");
}

// The built-ins offered follow the settings that choose them and edits of the PHP data,
// list after list.
TEST_F(PhpInsightTest, BuiltInsFollowTheSettingsAndTheData) {
    const std::string page = Shop("", "|", "");
    language::TPhpData& data = *language::TagDataFactory().GetPhpData();
    language::TPhpDataFunctionInfo strlen;
    ASSERT_TRUE(data.FindFunction("strlen", strlen));
    EXPECT_TRUE(Has(ListFor(page), "strlen()"));
    foundation::Code_Insight_PHP_ShowFunctions = false;
    EXPECT_FALSE(Has(ListFor(page), "strlen()"));
    foundation::Code_Insight_PHP_ShowFunctions = true;
    foundation::Code_Insight_PHP_ShowFunctionResultType = true;
    const TCodeInsightList typed = ListFor(page);
    EXPECT_FALSE(Has(typed, "strlen()"));
    EXPECT_TRUE(Has(typed, strlen.ReturnType + " strlen()"));
    foundation::Code_Insight_PHP_ShowFunctionResultType = false;
    EXPECT_FALSE(Has(ListFor(page), "shop_total()"));
    language::TPhpDataFunctionInfo added;
    added.Arguments = "int $a";
    data.WriteFunction(strlen.Group, "shop_total", added);
    EXPECT_TRUE(Has(ListFor(page), "shop_total()"));
    data.DeleteFunction(strlen.Group, "shop_total");
    EXPECT_FALSE(Has(ListFor(page), "shop_total()"));
    EXPECT_TRUE(Has(ListFor(page), "strlen()"));
}

// After "new": the classes of the project; an include outside the project folder is not read.
TEST_F(PhpInsightTest, ClassNamesAfterNewStayInsideTheProject) {
    const TCodeInsightList all = ListFor(Shop("", "", "$x = new |"));
    EXPECT_EQ(Captions(all), (std::vector<std::string>{"Base", "Ring1", "Ring2", "Shop"}));
    EXPECT_FALSE(Has(all, "Evil"));
    EXPECT_TRUE(Has(ListFor(Shop("", "", "$x = new |"), false), "Evil"));  // what the bound keeps out
    EXPECT_EQ(Captions(ListFor(Shop("", "", "$x = new Ri|"))), (std::vector<std::string>{"Ring1", "Ring2"}));
}

// The scanner stops following includes at its bounds of files and bytes, in silence.
TEST_F(PhpInsightTest, IncludeBoundsOfTheScanner) {
    Write(project / "one.php", "<?php class One { } ?>");
    Write(project / "two.php", "<?php class Two { } ?>");
    const std::string page = "<?php include 'one.php'; include 'two.php'; ?>";
    auto classes = [&](int files, int64_t bytes) {
        TPhpScanner scanner;
        scanner.FollowIncludes = true;
        scanner.CurrentFile = (project / "page.php").string();
        scanner.MaxIncludeFiles = files;
        scanner.MaxIncludeBytes = bytes;
        scanner.ScanText(page);
        std::vector<std::string> names;
        for (const auto& c : scanner.Classes) names.push_back(c->Name);
        return names;
    };
    EXPECT_EQ(classes(0, 0), (std::vector<std::string>{"One", "Two"}));
    EXPECT_EQ(classes(1, 0), (std::vector<std::string>{"One"}));
    EXPECT_EQ(classes(0, 30), (std::vector<std::string>{"One"}));
}

// Inside a double-quoted string: markup with the variables as values, else the variables.
TEST_F(PhpInsightTest, StringsOfferMarkupOrVariables) {
    const TCodeInsightList value = ListFor(Shop("", "echo \"<a href=\\\"|\\\">\";", ""));
    EXPECT_TRUE(Has(value, "$local"));
    const TCodeInsightList plain = ListFor(Shop("", "echo \"total |\";", ""));
    ASSERT_TRUE(Has(plain, "$local"));
    EXPECT_EQ(plain.Items[0].Kind, "PHP-INQUOTE-VARIABLE");
}

// Fields declared one after another keep their bare names (line breaks of any form).
TEST_F(PhpInsightTest, FieldNamesOfConsecutiveDeclarations) {
    Write(project / "cart.php", "<?php\r\nclass Cart {\r\n  public $items;\r\n  public $total;\r\n  function add($item) { }\r\n  function clear() { }\r\n}\r\n?>\r\n");
    const TCodeInsightList list = ListFor("<?php\rinclude \"cart.php\";\r$cart = new Cart();\r$cart->|\r?>");
    EXPECT_EQ(Captions(list), (std::vector<std::string>{"items", "total", "add()", "clear()"}));
}

// Under a code page without the Polish letters (the C locale's 1252) names still end where
// they end: the letters' "&#N;" references never joined the name pattern.
TEST_F(PhpInsightTest, FieldNamesUnderACodePageWithoutPolishLetters) {
    setenv("VORLAN_ANSI_CODEPAGE", "1252", 1);
    TPhpScanner scanner;
    scanner.ScanText("<?php class Cart { public $items; public $total; function add($item) { } } ?>");
    std::vector<std::string> names;
    if (!scanner.Classes.empty())
        for (const auto& field : scanner.Classes[0]->GetFields()) names.push_back(field.Name);
    setenv("VORLAN_ANSI_CODEPAGE", "1250", 1);
    EXPECT_EQ(names, (std::vector<std::string>{"$items", "$total"}));
}

// The PHP hint: the arguments of the built-in or project function being called, the current
// one in bold; a function without arguments says so.
TEST_F(PhpInsightTest, ArgumentHints) {
    auto hint = [&](const std::string& marked) {
        const auto [text, caret] = Marked(marked);
        text_ = text;
        documents::TPhpInsightRequest request;
        request.DocumentText = text_;
        request.DocumentCaret = caret;
        request.FileName = (project / "shop.php").string();
        request.IncludeRoot = project.string();
        request.Markup.DocumentSet = "HTML 5";
        return std::string(PhpHintAtCaret(request));
    };
    EXPECT_EQ(hint("<?php $n = strlen(|); ?>"), "<B>string $string</B>");
    EXPECT_EQ(hint("<?php $t = time(|); ?>"), platform::Utf8ToAnsi("[brak argumentów]"));
    EXPECT_EQ(hint("<?php function helper($x, $y) { }\rhelper(1, |); ?>"), "$x, <B>$y</B>");
    foundation::CodeTips_PHP_ShowFunctionArgumentsTypes = false;
    EXPECT_EQ(hint("<?php echo str_repeat('a', |); ?>"), "$string, <B>$times</B>");
    EXPECT_EQ(hint("<?php $x = 1|; ?>"), "");
}

TEST_F(PhpInsightTest, ScopeAndTypeWord) {
    AnsiString cls;
    std::vector<AnsiString> path;
    const std::string code = " class K { function a() { function b() { X } } } function c() { Y }";
    EnclosingPhpScope(code, static_cast<int>(code.find('X')), cls, path);
    EXPECT_EQ(cls, "K");
    EXPECT_EQ(path, (std::vector<AnsiString>{"a", "b"}));
    EnclosingPhpScope(code, static_cast<int>(code.find('Y')), cls, path);
    EXPECT_EQ(cls, "");
    EXPECT_EQ(path, (std::vector<AnsiString>{"c"}));
    EXPECT_EQ(WidenPhpTypeWord("string"), "STRING,INT,BOOL");
    EXPECT_EQ(WidenPhpTypeWord("array"), "ARRAY");
}

// Accepting: a function with arguments leaves the caret between its brackets, one without
// after them; a "(" already written keeps only the name.
TEST_F(PhpInsightTest, AcceptedWordsWrite) {
    struct Case {
        const char* marked;
        const char* written;
        bool noArguments;
        const char* expected;
    };
    const Case cases[] = {
        {"$x = str|;", "strlen()", false, "$x = strlen(|);"},
        {"$x = ti|;", "time()", true, "$x = time()|;"},
        {"$x = str|($a);", "strlen()", false, "$x = strlen|($a);"},
        {"$a->na|me = 1;", "name", false, "$a->name| = 1;"},
        {"echo $co|;", "$count", false, "echo $count|;"},
    };
    for (const Case& c : cases) {
        const auto [text, caret] = Marked(c.marked);
        const documents::TTextEdit edit = documents::PhpWordEdit(text, caret, c.written, c.noArguments);
        ASSERT_TRUE(edit.valid);
        const std::string result = text.substr(0, static_cast<size_t>(edit.start)) + edit.before + "|" + edit.after +
                                   text.substr(static_cast<size_t>(edit.start + edit.length));
        EXPECT_EQ(result, c.expected) << c.marked;
    }
}

} // namespace
