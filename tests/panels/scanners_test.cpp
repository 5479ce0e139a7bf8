// The HTML, PHP and VBScript scanners over fixture documents with CR LF line breaks:
// exact lists with places.
#include <gtest/gtest.h>

#include "fixtures.h"
#include "language/lang_text.h"
#include "panels/html_scanner.h"
#include "panels/php_scanner.h"
#include "panels/vbs_scanner.h"

namespace {

using namespace panels;
using Strings = std::vector<AnsiString>;

std::vector<TPlacedEntry> Placed(std::initializer_list<std::tuple<const char*, int, int>> rows) {
    std::vector<TPlacedEntry> out;
    for (const auto& [caption, line, column] : rows) out.push_back({language::Ansi(caption), {line, column}});
    return out;
}

TEST(HtmlScanner, ListsEveryPartOfTheFixturePageWithItsPlace) {
    THtmlScanner s;
    s.Scan(fixtures::HtmlPage());
    EXPECT_EQ(s.Images, Placed({{"a.png (Logo)", 22, 0}, {"b.png", 22, 29}}));
    EXPECT_EQ(s.Links, Placed({{"x.html (X)", 23, 0}, {"mailto:me@x.pl", 23, 53}}));
    EXPECT_EQ(s.Objects, Placed({{"Macromedia Flash(tm)", 24, 0}}));
    EXPECT_EQ(s.Applets, Placed({{"Clock.class", 25, 0}}));

    ASSERT_EQ(s.Forms.size(), 1u);
    EXPECT_EQ(s.Forms[0].Name, language::Ansi("(formularz bez nazwy)"));
    EXPECT_EQ(s.Forms[0].Place, (TTextPlace{26, 0}));
    // Fields go by kind (every INPUT first), not in document order.
    EXPECT_EQ(s.Forms[0].Fields, Placed({{"q=text", 27, 0},
                                         {"r (1)=radio", 28, 0},
                                         {"submit=submit", 28, 40},
                                         {"(bez nazwy)=textarea", 27, 29}}));

    ASSERT_EQ(s.StyleSheets.size(), 2u);
    EXPECT_TRUE(s.StyleSheets[0].Linked);
    EXPECT_EQ(s.StyleSheets[0].Href, "site.css");
    EXPECT_EQ(s.StyleSheets[0].Place, (TTextPlace{2, 0}));
    EXPECT_FALSE(s.StyleSheets[1].Linked);
    EXPECT_EQ(s.StyleSheets[1].Place, (TTextPlace{3, 0}));
    EXPECT_EQ(s.StyleSheets[1].Selectors, (Strings{"h1", ".note, #main p"}));
    // One past the opening tag's ">", 1-based in the CR text.
    const std::string cr = "<html>\r<head><title>T</title>\r<link rel=\"stylesheet\" href=\"site.css\">\r<style type=\"text/css\">";
    EXPECT_EQ(s.StyleSheets[1].ContentStart, static_cast<int>(cr.size()) + 1);

    ASSERT_EQ(s.ClientScripts.size(), 3u);
    EXPECT_EQ(s.ClientScripts[0].Place, (TTextPlace{7, 0}));
    EXPECT_EQ(s.ClientScripts[0].Functions, (Strings{"hello"}));
    EXPECT_TRUE(s.ClientScripts[1].Linked);
    EXPECT_EQ(s.ClientScripts[1].Source, "lib.js");
    EXPECT_EQ(s.ClientScripts[2].Language, 1);
    EXPECT_EQ(s.ClientScripts[2].Functions, (Strings{"Total"}));

    // PHP blocks first (the XML declaration is none), then server SCRIPT elements, whose
    // content is scanned even with a SRC.
    ASSERT_EQ(s.ServerScripts.size(), 2u);
    EXPECT_EQ(s.ServerScripts[0].Language, 2);
    EXPECT_EQ(s.ServerScripts[0].Place, (TTextPlace{31, 0}));
    EXPECT_EQ(s.ServerScripts[0].Functions, (Strings{"f"}));
    EXPECT_EQ(s.ServerScripts[1].Language, 1);
    EXPECT_FALSE(s.ServerScripts[1].Linked);
    EXPECT_EQ(s.ServerScripts[1].Place, (TTextPlace{16, 0}));
    EXPECT_EQ(s.ServerScripts[1].Functions, (Strings{"Log"}));
}

TEST(HtmlScanner, TagsThatNeedAnAttributeBlankAreNotFound) {
    THtmlScanner s;
    s.Scan("<style>p{}</style><script>function g(){}</script><form><input\ttype=text name=t></form>");
    EXPECT_TRUE(s.StyleSheets.empty());
    EXPECT_TRUE(s.ClientScripts.empty());
    ASSERT_EQ(s.Forms.size(), 1u);
    EXPECT_TRUE(s.Forms[0].Fields.empty());
}

TEST(PhpScanner, OutlinesTheFixtureFile) {
    TPhpScanner s;
    s.ScanText(fixtures::PhpFile());
    EXPECT_EQ(s.Defines, (Strings{"MAX", "MIN"}));
    EXPECT_EQ(s.Includes, (Strings{"a.php", "b.php"}));
    ASSERT_EQ(s.Variables.size(), 2u);
    EXPECT_EQ(s.Variables[0].Name, "$count");
    EXPECT_EQ(s.Variables[1].Name, "$obj");
    ASSERT_EQ(s.ObjectCreations.size(), 1u);
    EXPECT_EQ(s.ObjectCreations[0].Variable, "$obj");
    EXPECT_EQ(s.ObjectCreations[0].ClassName, "Shop");
    EXPECT_EQ(s.Outline, (Strings{"else {...}", "if ($count)"}));

    ASSERT_EQ(s.Classes.size(), 2u);
    TPhpClass& base = *s.Classes[0];
    TPhpClass& shop = *s.Classes[1];
    EXPECT_EQ(base.Name, "Base");
    EXPECT_EQ(shop.Extends, "Base");
    ASSERT_EQ(base.GetMethods().size(), 2u);
    EXPECT_EQ(base.GetMethods()[0]->Name, "hidden");
    EXPECT_EQ(base.GetMethods()[0]->Visibility, 1);
    EXPECT_TRUE(base.GetMethods()[0]->GetInnerFunctions().empty());  // never itself
    EXPECT_EQ(base.GetMethods()[1]->Name, "greet");
    EXPECT_EQ(base.GetMethods()[1]->Parameters, "$who");
    ASSERT_EQ(base.GetMethods()[1]->GetVariables().size(), 1u);  // "$count" inside a string is no variable

    const auto& fields = shop.GetFields();
    ASSERT_EQ(fields.size(), 2u);
    EXPECT_EQ(fields[0].Name, "$items");
    EXPECT_EQ(fields[0].Visibility, 2);
    EXPECT_EQ(fields[1].Name, "$total");  // used only through $this->
    ASSERT_EQ(shop.GetInheritedFields().size(), 1u);  // the private field stays in Base
    EXPECT_EQ(shop.GetInheritedFields()[0].Name, "$name");
    ASSERT_EQ(shop.GetInheritedMethods().size(), 1u);
    EXPECT_EQ(shop.GetInheritedMethods()[0]->Name, "greet");
    EXPECT_EQ(shop.FindMethod("greet"), base.GetMethods()[1].get());
    EXPECT_EQ(shop.GetMethods()[0]->GetOutline(), (Strings{"if ($item)", "if ($item)"}));

    ASSERT_EQ(s.Functions.size(), 1u);
    TPhpFunction& helper = *s.Functions[0];
    EXPECT_EQ(helper.Name, "helper");
    ASSERT_EQ(helper.GetInnerFunctions().size(), 1u);
    EXPECT_EQ(s.FindFunctionByPath({"helper", "inner"}), helper.GetInnerFunctions()[0].get());
    EXPECT_EQ(helper.GetOutline(), (Strings{"for ($i = 0; $i < 3; $i++)"}));
    ASSERT_EQ(helper.GetVariables().size(), 2u);
    EXPECT_EQ(helper.GetVariables()[1].Name, "$i");
}

TEST(PhpScanner, EdgeCasesOfClassesOutlineAndIncludes) {
    struct Case {
        const char* name;
        const char* code;
        Strings outline, includes, classes;
    };
    const std::vector<Case> cases = {
        {"else if is one entry", "<?php if ($b) { } else if ($a) { } ?>", {"else if ($a)", "if ($b)"}, {}, {}},
        {"do with a brace", "<?php do { $x++; } while ($x < 3); ?>", {"do {...}", "while ($x < 3)"}, {}, {}},
        {"capital INCLUDE is not found", "<?php INCLUDE 'a.php'; include_once('b.php'); ?>", {}, {"b.php"}, {}},
        {"a class declared twice keeps the first", "<?php class A { } class A { } function f() {} ?>", {}, {}, {"A"}},
    };
    for (const Case& c : cases) {
        TPhpScanner s;
        s.ScanText(c.code);
        EXPECT_EQ(s.Outline, c.outline) << c.name;
        EXPECT_EQ(s.Includes, c.includes) << c.name;
        Strings classes;
        for (const auto& k : s.Classes) classes.push_back(k->Name);
        EXPECT_EQ(classes, c.classes) << c.name;
    }
}

TEST(PhpScanner, ClassesThatExtendEachOtherInACircleEnd) {
    TPhpScanner s;
    s.ScanText("<?php class A extends B { function a() {} } class B extends A { function b() {} } ?>");
    ASSERT_EQ(s.Classes.size(), 2u);
    EXPECT_FALSE(s.Classes[0]->GetInheritedMethods().empty());
    EXPECT_EQ(s.Classes[0]->FindMethod("missing"), nullptr);
}

TEST(VbsScanner, OutlinesTheFixtureScript) {
    TVbsScanner s;
    s.Scan(fixtures::VbsFile());
    EXPECT_TRUE(s.Constants.empty());
    EXPECT_EQ(s.PublicVariables, (Strings{"x"}));
    EXPECT_EQ(s.Variables, (Strings{"a", "b", "c"}));
    EXPECT_EQ(s.Outline, (Strings{"Option Explicit", "If a Then b =", "For i = 1 To 3"}));

    ASSERT_EQ(s.Classes.size(), 1u);
    const TVbsClass& cart = *s.Classes[0];
    EXPECT_EQ(cart.Name, "Cart");
    EXPECT_EQ(cart.PublicMembers, (Strings{"Items", "Total", "Total"}));  // Get and Let
    EXPECT_EQ(cart.PrivateMembers, (Strings{"mTotal"}));
    ASSERT_EQ(cart.Methods.size(), 2u);
    EXPECT_EQ(cart.Methods[0]->Name, "Add");
    EXPECT_EQ(cart.Methods[0]->Variables, (Strings{"n"}));
    // The apostrophe inside a string is no comment; strings are taken out.
    EXPECT_EQ(cart.Methods[0]->Outline, (Strings{"If item <>  Then n = 1"}));
    EXPECT_FALSE(cart.Methods[1]->Public);

    ASSERT_EQ(s.Functions.size(), 2u);
    EXPECT_EQ(s.Functions[0]->Name, "Reset");  // Subs first
    EXPECT_FALSE(s.Functions[0]->Public);
    EXPECT_EQ(s.Functions[1]->Name, "Total");
    EXPECT_EQ(s.Functions[1]->Arguments, "a, b");
    EXPECT_TRUE(s.Functions[1]->Public);
    // A header that ends in a comment keeps the next line to itself.
    EXPECT_EQ(s.Functions[1]->Variables, (Strings{"s"}));
}

TEST(VbsScanner, ASubRightAfterAFunctionLeavesTheFunctionItsEnd) {
    TVbsScanner s;
    s.Scan("Function F()\r\nEnd Function\r\nSub G()\r\nEnd Sub\r\nIf x Then\r\n");
    ASSERT_EQ(s.Functions.size(), 2u);
    EXPECT_EQ(s.Outline, (Strings{"If x Then"}));
}

TEST(VbsScanner, TwoIfLinesInARowGiveOnlyTheFirst) {
    TVbsScanner s;
    s.Scan("If a Then\r\nIf b Then\r\n\r\nIf c Then\r\n");
    EXPECT_EQ(s.Outline, (Strings{"If a Then", "If c Then"}));
}

} // namespace
