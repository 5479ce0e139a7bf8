// The JavaScript outline scanner and the type calculator.
#include <gtest/gtest.h>

#include "common/isolated_env.h"
#include "foundation/global_options.h"
#include "foundation/user_data_folder.h"
#include "language/js_scanner.h"
#include "language/tag_data_factory.h"

namespace {

using namespace language;
using Lines = std::vector<AnsiString>;

TEST(JsScanner, FunctionsStatementsAndVariables) {
    const std::string js =
        "var top1 = 1;\r\n"
        "function first(a, b) {\r\n"
        "  if (a) {\r\n    var inner = { x: 1 };\r\n  }\r\n"
        "  // function commented() {}\r\n"
        "  for (i = 0; i < 3; i++) { }\r\n"
        "}\r\n"
        "while (x) {}\r\n"
        "if (y) {\r\n}\r\nelse if (z) {\r\n}\r\n else {\r\n }\r\n"
        "do{\r\n}\r\nwhile (q) x();\r\n"
        "function second(c)\n{\n  switch (c) { }\n}\n"
        "var top2, top1;\r\nvar top1;\r\n"
        "function open(d) {\r\n  with (d) {\r\n";
    TJsScanner s;
    s.ScanStatements = true;
    s.Scan(js);
    ASSERT_EQ(s.Functions.size(), 3u);
    EXPECT_EQ(s.Functions[0].Name, "first");
    EXPECT_EQ(s.Functions[0].Arguments, "a, b");
    EXPECT_EQ(s.Functions[0].Statements, (Lines{"if (a)", "for (i = 0; i < 3; i++)"}));
    EXPECT_EQ(s.Functions[0].Variables, Lines{"inner"});
    EXPECT_EQ(s.Functions[1].Name, "open");
    EXPECT_EQ(s.Functions[1].Statements, Lines{"with (d)"});
    EXPECT_EQ(s.Functions[2].Name, "second");
    EXPECT_EQ(s.Functions[2].Arguments, "c");
    EXPECT_EQ(s.Functions[2].Statements, Lines{"switch (c)"});
    EXPECT_EQ(s.Statements, (Lines{"do {...}", "else if (z)", "else {...}", "if (y)", "while (q)", "while (x)"}));
    EXPECT_EQ(s.Variables, (Lines{"top1", "top2"}));
    EXPECT_EQ(ExtractJsFunctionName("function  go (x)"), "go");
    EXPECT_EQ(ExtractJsFunctionArgs("function go( x , y )"), "x , y");
}

TEST(JsScanner, AssignmentKinds) {
    const std::string js = "var a = [1,2];\r\nb = \"x\";\r\nc = 3.5;\r\nd = new Image(10, 10);\r\n"
                           "function f() {\r\n  e = 'y';\r\n}\r\n";
    TJsScanner s;
    s.ScanVariables = true;
    s.FunctionName = "f";
    s.Scan(js);
    EXPECT_EQ(s.GlobalAssignments,
              (Lines{"a=new Array()", "b=new String()", "c=new Number()", "d=new Image(10, 10)"}));
    EXPECT_EQ(s.FunctionAssignments, Lines{"e=new String()"});
}

class TypeCalculator : public vorlan::test::IsolatedTest {
protected:
    void SetUp() override {
        foundation::ResetGlobalOptionsToDefaults();
        foundation::UserDataFolder = env.UserDataDir().string() + "/";
        ResetTagDataFactory();
        vorlan::test::WriteFileBytes(env.UserDataDir() / "Settings/LangDefs/JS-core.ldf",
                                     "[_root_]\r\n_root_=Window\r\nwindow=Window\r\ndocument=Document\r\nMath=Math\r\n"
                                     "[Window]\r\nsupport=JS10\r\n[Window_document]\r\ntype=Document\r\n"
                                     "[Window_status]\r\ntype=String\r\n"
                                     "[Document]\r\nsupport=JS10\r\n[Document_images]\r\ntype=Array\r\ntype_of_item=Image\r\n"
                                     "[Document_forms]\r\ntype=Array\r\ntype_of_item=_VARIOUS\r\n"
                                     "[Image]\r\nsupport=JS10\r\n[Image_src]\r\ntype=String\r\n"
                                     "[String]\r\nsupport=JS10\r\n[String_length]\r\ntype=Number\r\n");
        sets.SetSetNames("JS-core\nmissing");
        Configure(calc);
    }
    void Configure(TScriptTypeCalculator& c) {
        c.ObjectSets = &sets;
        c.ScriptText = "var d = new Image(10, 10);\r\nvar s = d.src;\r\nloop = loop;\r\n"
                       "function f() {\r\n  local = \"x\";\r\n}\r\n";
        c.Forms = {{"f1", {{"q", "Text"}, {"go", "Submit"}}}};
    }
    void TearDown() override { ResetTagDataFactory(); }
    TMultipleScriptObjectData sets;
    TScriptTypeCalculator calc;
};

TEST_F(TypeCalculator, ResolvesThroughSetsVariablesAndForms) {
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"", "Window"},
        {"document", "Document"},
        {"status", "String"},
        {"status.length", "Number"},
        {"document.images[0]", "Image"},
        {"document.images[0].src", "String"},
        {"d", "Image"},
        {"d.src", "String"},
        {"s", "String"},
        {"loop", ""},
        {"document.f1", "Form"},
        {"document.f1.q", "Text"},
        {"window.document.f1.go", "Submit"},
        {"document.forms[\"f1\"].q", "Text"},
        {"document.forms[0].elements[\"go\"]", "Submit"},
        {"document.nothing", ""},
        {"f1", "Form"},
        {"f1.q", "Text"},
        {"nobody.x", ""},
        {"a.\"b.c\"", ""},
    };
    for (const auto& [path, type] : cases) {
        TScriptTypeCalculator c;
        Configure(c);
        EXPECT_EQ(c.ResolveType(path), type) << path;
    }
    TScriptTypeCalculator inside;
    Configure(inside);
    inside.FunctionName.assign(1, 'f');  // (a plain assignment trips a false g++ 12 warning)
    EXPECT_EQ(inside.ResolveType("local"), "String");
    EXPECT_EQ(calc.ResolveType("local"), "");
    TScriptObjectPropertyInfo info;
    EXPECT_TRUE(calc.ResolveMemberInfo("document.images[2]", info));
    EXPECT_EQ(info.TypeOfItem, "Image");
    EXPECT_TRUE(calc.ResolveMemberInfo("status", info));
    EXPECT_FALSE(calc.ResolveMemberInfo("document.nope", info));
}

} // namespace
