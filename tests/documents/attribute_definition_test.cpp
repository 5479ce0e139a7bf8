// The jump from an attribute to its definition: what the attribute at a position asks for
// (an event's function, a class's or id's rule, a return of the caret), where a function is
// defined, where a rule text ends outside comments, and the style sheets a page links.
#include <gtest/gtest.h>

#include <string>

#include "common/language_data.h"
#include "documents/attribute_definition.h"
#include "documents_fixture.h"
#include "language/tag_data_factory.h"

namespace {

using namespace documents;

using documents::test::Marked;

// The cases depend on the shipped language data, for instance to tell div from a tag nobody knows.
// It is set up after the base fixture and dropped before it, as it lies in the base's user data
// folder.
class AttributeDefinition : public documents::test::DocumentsTest {
protected:
    void SetUp() override {
        DocumentsTest::SetUp();
        vorlan::test::UseShippedLanguageData(env.UserDataDir());
    }
    void TearDown() override {
        language::ResetTagDataFactory();
        DocumentsTest::TearDown();
    }
};

// The bar in each text marks the caret; Marked returns the text without it and the caret's offset.
TEST_F(AttributeDefinition, TheAttributeAtThePositionNamesWhatToSeek) {
    struct Case {
        const char* marked;
        TDefinitionKind kind;
        const char* name;
    };
    // In a class list the word under the caret counts: "wide b|ox" asks for ".box", not ".wide".
    // In an event it is the name under the caret, so "a(); b|b(1)" gives "bb". Other attributes
    // and the tag's own name give None, while plain text or an unknown tag gives ReturnCaret.
    const Case cases[] = {
        {"<div class=\"wide b|ox\">", TDefinitionKind::CssText, ".box"},
        {"<div class=\"wi|de box\">", TDefinitionKind::CssText, ".wide"},
        {"<p id=\"ma|in\">", TDefinitionKind::CssText, "#main"},
        {"<p id=ma|in>", TDefinitionKind::CssText, "#main"},
        {"<button onclick=\"sh|ow()\">", TDefinitionKind::ScriptFunction, "show"},
        {"<button onclick=\"javascript:sh|ow(this)\">", TDefinitionKind::ScriptFunction, "show"},
        {"<button onclick=\"a(); b|b(1)\">", TDefinitionKind::ScriptFunction, "bb"},
        {"<button onclick=\"x = |1\">", TDefinitionKind::None, ""},
        {"<a href=\"in|dex.html\">", TDefinitionKind::None, ""},
        {"<d|iv class=\"box\">", TDefinitionKind::None, ""},
        {"<p>te|xt</p>", TDefinitionKind::ReturnCaret, ""},
        {"<nosuchtag class=\"b|ox\">", TDefinitionKind::ReturnCaret, ""},
    };
    for (const Case& c : cases) {
        const auto [text, at] = Marked(c.marked);
        const TAttributeDefinition found = AttributeDefinitionAt(text, at, "HTML 5");
        EXPECT_EQ(found.Kind, c.kind) << c.marked;
        EXPECT_EQ(found.Name, c.name) << c.marked;
    }
}

TEST_F(AttributeDefinition, FunctionsAreFoundByTheirDefinitionOnly) {
    // The call and the variable showAll come before the definition, so a plain text search would
    // stop too early. The definition itself has capitals, two spaces and line breaks between its
    // parts, none of which may hide it.
    const std::string page =
        "<script>\nshow();\nvar showAll = 1;\nFUNCTION  Show\n( a, b )\n{ }\nfunction showx() {}\n</script>";
    // The offset is that of the keyword, not of the function's name.
    EXPECT_EQ(FindScriptFunctionDefinition(page, "show"), static_cast<int>(page.find("FUNCTION")));
    EXPECT_EQ(FindScriptFunctionDefinition(page, "showx"), static_cast<int>(page.find("function showx")));
    EXPECT_EQ(FindScriptFunctionDefinition(page, "hide"), -1);
    // Something other than white space between the parameter list and the brace means this is not
    // a definition.
    EXPECT_EQ(FindScriptFunctionDefinition("function f(a) x {}", "f"), -1);
}

TEST_F(AttributeDefinition, RulesAreFoundOutsideCommentsAndTheStyleTag) {
    struct Case {
        std::string text;
        const char* needle;
        bool inStyle;
        const char* caretMark;  // the caret stands before this text (nullptr: 0)
        std::string behind;     // the text the offset points at; empty for not found
    };
    // The first .box stands in a CSS comment and must be passed over, while the HTML comment marks
    // around the rule must not hide it. The rule is written .BOX, so letter case is ignored.
    const std::string page = "<style type=\"text/css\">\n/* .box old */\n<!--\n.BOX { color: red }\n-->\n</style>\n"
                             "<div class=\"box\"></div>";
    // An unclosed comment runs to the end of the text and hides .b. With inStyle set, only the
    // style block around the caret is searched: from the second block .b is found, but .a in the
    // first is not.
    const Case cases[] = {
        {page, ".box", false, nullptr, " { color: red }"},
        {page, "#nothing", false, nullptr, ""},
        {".a {}\n/* unclosed .b {}", ".b", false, nullptr, ""},
        {"<style>.a{}</style><p>x</p><style>.b{}</style>", ".b", true, ".b{", "{}</style>"},
        {"<style>.a{}</style><p>x</p><style>.b{}</style>", ".a", true, ".b{", ""},
        {"#m\t{}", "#m", false, nullptr, " {}"},
    };
    for (const Case& c : cases) {
        const int caret = c.caretMark ? static_cast<int>(c.text.find(c.caretMark)) : 0;
        // The result is the offset just behind the needle, so for ".b{}" the text found there
        // starts with "{}".
        const int end = FindCssTextEnd(c.text, c.needle, c.inStyle, caret);
        if (c.behind.empty()) {
            EXPECT_EQ(end, -1) << c.text << " " << c.needle;
        } else {
            ASSERT_GE(end, 0) << c.text << " " << c.needle;
            std::string rest = c.text.substr(static_cast<size_t>(end), c.behind.size());
            // Tabs are compared as spaces: "#m\t{}" leaves a tab before the brace, and the table
            // expects " {}".
            for (char& ch : rest)
                if (ch == '\t') ch = ' ';
            EXPECT_EQ(rest, c.behind) << c.text << " " << c.needle;
        }
    }
}

TEST_F(AttributeDefinition, OnlyStyleSheetLinksAreListed) {
    // The rel value is compared without letter case, and stylesheet may be one word among several.
    // The icon link is left out for its rel, and <linked> because the tag's name must match as a
    // whole.
    const std::string page = "<LINK REL=\"StyleSheet\" HREF=\"css/site.css\">\n<link rel=\"icon\" href=\"i.png\">\n"
                             "<link rel=\"alternate stylesheet\" href='alt.css' />\n<linked href=\"no.css\">";
    // The addresses come in page order and exactly as written, not resolved against the page's
    // folder.
    const std::vector<AnsiString> expected = {"css/site.css", "alt.css"};
    EXPECT_EQ(LinkedStyleSheets(page), expected);
}

} // namespace
