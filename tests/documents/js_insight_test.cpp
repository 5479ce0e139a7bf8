// Code insight for JavaScript: what the list offers at a caret in a SCRIPT block and in a
// script file (members of computed types, the root list, the document's collections inside
// their indexers), the small scanners of forms and paths, and the text each accepted entry
// writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "documents/code_insight.h"
#include "documents/html_hint.h"
#include "documents/js_insight.h"
#include "common/language_data.h"
#include "documents_fixture.h"
#include "foundation/global_options.h"
#include "foundation/user_data_folder.h"
#include "language/tag_data_factory.h"
#include "platform/locations.h"

namespace {

using namespace documents;
namespace fs = std::filesystem;

// The text without its "|" and the caret there (texts use CR line breaks), and a list's captions.
using documents::test::Captions;
using documents::test::Marked;

const TCodeInsightItem* Find(const TCodeInsightList& list, const std::string& caption) {
    for (const auto& item : list.Items)
        if (item.Caption == caption) return &item;
    return nullptr;
}

std::string JsApplied(const std::string& text, const TTextEdit& edit) {
    if (!edit.valid) return "<nothing>";
    return text.substr(0, static_cast<size_t>(edit.start)) + edit.before + "|" + edit.after +
           text.substr(static_cast<size_t>(edit.start + edit.length));
}

class JsInsightTest : public documents::test::DocumentsTest {
protected:
    void SetUp() override {
        DocumentsTest::SetUp();
        vorlan::test::UseShippedLanguageData(env.UserDataDir());
    }
    void TearDown() override {
        language::ResetTagDataFactory();
        DocumentsTest::TearDown();
    }
    // The list for a marked page (or script file).
    TCodeInsightList ListFor(const std::string& marked, bool scriptFile = false) {
        const auto [text, caret] = Marked(marked);
        text_ = text;
        TJsInsightContext context;
        context.DocumentText = text_;
        context.DocumentCaret = caret;
        context.JavaScriptDocument = scriptFile;
        TCodeInsightList list;
        JsInsightAtCaret(list, context);
        return list;
    }
    std::string text_;
};

const char* const kForms =
    "<form name=\"login\"><input type=\"text\" name=\"user\"><input name=\"notype\">"
    "<input type=\"radio\" name=\"r\"><input type=\"radio\" name=\"r\"><select name=\"pick\"></select>"
    "<input type=\"file\" name=\"up\"></form>\r<form name=\"second\"><textarea name=\"note\"></textarea></form>\r";

// Members of computed types: through calls, indexes, new, literals, variables and regexp
// results, in a SCRIPT block and in a script file.
TEST_F(JsInsightTest, MembersOfComputedTypes) {
    struct Case {
        const char* marked;
        bool scriptFile;
        std::vector<const char*> present;
        std::vector<const char*> absent;
        const char* kind;  // of the first present entry
    };
    const Case cases[] = {
        {"<script>\rdocument.getElementById('x').|\r</script>", false, {"innerHTML", "getAttribute()"}, {"toUpperCase()"}, "JS-PROPERTY"},
        {"<script>\rvar s = 'a,b';\rs.split(',')[0].|\r</script>", false, {"toUpperCase()", "length"}, {"push()"}, "JS-METHOD"},
        {"var s = 'a,b';\rs.split(',').|\r", true, {"push()", "join()"}, {"toUpperCase()"}, "JS-METHOD"},
        {"var re = new RegExp('a');\rvar m = re.exec('aa');\rm.|\r", true, {"index"}, {"innerHTML"}, "JS-PROPERTY"},
        {"new Date().|\r", true, {"getTime()"}, {"now()"}, "JS-METHOD"},
        {"'abc'.|\r", true, {"toUpperCase()"}, {}, "JS-METHOD"},
        {"[1, 2].|\r", true, {"push()"}, {}, "JS-METHOD"},
        {"Math.|\r", true, {"floor()"}, {}, "JS-METHOD"},
        {"document.body.inner|\r", true, {"innerText"}, {}, "JS-PROPERTY"},
        // A variable of no known type whose name is no object: nothing.
        {"var q = foo();\rq.|\r", true, {}, {"length", "innerHTML"}, ""},
    };
    for (const Case& c : cases) {
        const TCodeInsightList list = ListFor(c.marked, c.scriptFile);
        for (const char* caption : c.present) EXPECT_NE(Find(list, caption), nullptr) << c.marked << " lacks " << caption;
        for (const char* caption : c.absent) EXPECT_EQ(Find(list, caption), nullptr) << c.marked << " has " << caption;
        if (c.present.empty()) {
            EXPECT_EQ(list.Count(), 0) << c.marked;
        } else {
            EXPECT_EQ(Find(list, c.present[0])->Kind, c.kind) << c.marked;
        }
    }
}

// The member prefix is preselected; the caret outside a SCRIPT block offers nothing.
TEST_F(JsInsightTest, PrefixIsPreselectedAndPagesNeedAScriptBlock) {
    const TCodeInsightList list = ListFor("var s = '';\rs.toUp|\r", true);
    ASSERT_GE(list.Preselected, 0);
    EXPECT_EQ(list.Items[static_cast<size_t>(list.Preselected)].Caption, "toUpperCase()");
    EXPECT_EQ(ListFor("<p>document.|</p>").Count(), 0);
}

// The root list: the document's functions first (sorted), then the globals of the sets; the
// typed word is preselected and its length kept for accepting.
TEST_F(JsInsightTest, RootListOffersLocalFunctionsAndGlobals) {
    const TCodeInsightList list = ListFor("<script>\rfunction zeta() {}\rfunction alpha() {}\rdoc| \r</script>");
    const auto captions = Captions(list);
    ASSERT_GE(captions.size(), 3u);
    EXPECT_EQ(captions[0], "alpha()");
    EXPECT_EQ(captions[1], "zeta()");
    const TCodeInsightItem* document = Find(list, "document");
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->Kind, "JS-ROOTFUNCTION");
    EXPECT_EQ(document->TypedLength, 3);
    EXPECT_EQ(list.Items[static_cast<size_t>(list.Preselected)].Caption, "document");
    EXPECT_EQ(Find(list, "CREATE-FUNCTION-JAVASCRIPT"), nullptr);
    // Inside a call's empty brackets too; in the middle of a word not.
    EXPECT_NE(Find(ListFor("window.alert(|)\r", true), "document"), nullptr);
    EXPECT_EQ(ListFor("wind|ow\r", true).Count(), 0);
}

// The document's collections inside their indexers.
TEST_F(JsInsightTest, IndexersOfferTheDocumentsNames) {
    const std::string page = std::string(kForms) + "<a name=\"top\" id=\"t1\"></a><img name=\"logo\">\r<script>\r";
    auto captions = [&](const std::string& script) { return Captions(ListFor(page + script + "\r</script>")); };
    using V = std::vector<std::string>;
    EXPECT_EQ(captions("document.forms[|]"), (V{"login", "second"}));
    EXPECT_EQ(captions("document.anchors[|]"), (V{"top", "t1"}));
    EXPECT_EQ(captions("document.images[|]"), (V{"logo"}));
    EXPECT_EQ(captions("document.forms[\"login\"].elements[|]"), (V{"user", "r", "pick", "up"}));
    EXPECT_EQ(captions("document.forms[1].elements[|]"), (V{"note"}));
    EXPECT_EQ(captions("document.login.elements[|]"), (V{"user", "r", "pick", "up"}));
    EXPECT_EQ(captions("x = second.elements[|]"), (V{"note"}));
    const TCodeInsightList list = ListFor(page + "document.forms[|]\r</script>");
    EXPECT_EQ(list.Items[0].Kind, "JS-TABLEINDEX");
    // A form of the document follows the document's members; a form lists its controls.
    const TCodeInsightList forms = ListFor(page + "document.|\r</script>");
    EXPECT_NE(Find(forms, "login"), nullptr);
    EXPECT_NE(Find(forms, "getElementById()"), nullptr);
    const TCodeInsightList controls = ListFor(page + "document.login.|\r</script>");
    EXPECT_NE(Find(controls, "user"), nullptr);
    EXPECT_NE(Find(controls, "submit()"), nullptr);
    // A control reads as its element class.
    EXPECT_NE(Find(ListFor(page + "document.login.user.|\r</script>"), "select()"), nullptr);
    EXPECT_NE(Find(ListFor(page + "document.login.pick.|\r</script>"), "selectedIndex"), nullptr);
}

// An event attribute's value is script: the markup list hands over to JavaScript, with the
// function-creating entries at an empty path.
TEST_F(JsInsightTest, EventAttributeValuesGetScriptInsight) {
    auto markup = [&](const std::string& marked) {
        const auto [text, caret] = Marked(marked);
        text_ = text;
        TInsightContext context;
        context.DocumentSet = "HTML 5";
        context.DocumentText = text_;
        context.DocumentCaret = caret;
        TCodeInsightList list;
        MarkupInsight(list, text_, caret, context);
        return list;
    };
    const TCodeInsightList members = markup("<p><button onclick=\"document.bo|\">x</button></p>");
    ASSERT_NE(Find(members, "body"), nullptr);
    EXPECT_EQ(Find(members, "body")->Kind, "JS-PROPERTY");
    EXPECT_EQ(members.Items[static_cast<size_t>(members.Preselected)].Caption, "body");
    const TCodeInsightList root = markup("<p><button onclick=\"|\">x</button></p>");
    ASSERT_GE(root.Count(), 3);
    EXPECT_EQ(root.Items[0].Kind, "CREATE-FUNCTION-JAVASCRIPT");
    EXPECT_EQ(root.Items[1].Kind, "CREATE-FUNCTION-VBSCRIPT");
    EXPECT_NE(Find(root, "document"), nullptr);
    // An ordinary attribute's value gets no script entries.
    EXPECT_EQ(Find(markup("<p><button title=\"document.bo|\">x</button></p>"), "body"), nullptr);
}

// Argument hints: the current argument in bold, optional brackets outside the bold, types
// stripped, a rest argument taking the arguments past the list's end.
TEST_F(JsInsightTest, ArgumentHintFormatting) {
    struct Case {
        const char* list;
        int index;
        bool strip;
        const char* expected;
    };
    const Case cases[] = {
        {"string str, int len", 2, true, "str, <B>len</B>"},
        {"a, [b]", 2, false, "a, [<B>b</B>]"},
        {"a, ...rest", 4, false, "a, <B>...rest</B>"},
        {"a, b", 3, false, "a, b"},
        {"[int mode]", 1, true, "[<B>mode</B>]"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatArgumentHint(c.list, c.index, c.strip, true), c.expected) << c.list;
}

// The hints at a caret: a tag's own, an attribute's description, the arguments of the page's
// function called in an event value, the members after a dot, a global's arguments.
TEST_F(JsInsightTest, HintsAtTheCaret) {
    const std::string page = "<script>\rfunction go(where, how) {}\r</script>\r";
    auto hint = [&](const std::string& marked) {
        const auto [text, caret] = Marked(marked);
        text_ = text;
        TJsInsightContext js;
        js.DocumentText = text_;
        js.DocumentCaret = caret;
        return std::string(TagHintAt(text_, caret, "HTML 5", js));
    };
    EXPECT_NE(hint(page + "<ta|ble>").find("Znacznik: <B>table</B>"), std::string::npos);
    EXPECT_NE(hint(page + "<button onclick=\"go(1, |)\">").find("where, <B>how</B>"), std::string::npos);
    EXPECT_EQ(hint(page + "<p>pla|in</p>"), "");
    const auto [script, caret] = Marked("var s = 'a';\rs.|");
    TJsInsightContext js;
    js.DocumentText = script;
    js.DocumentCaret = caret;
    js.JavaScriptDocument = true;
    EXPECT_NE(std::string(JsHint(script, caret, js)).find("<B>toUpperCase()</B>"), std::string::npos);
    const auto [call, at] = Marked("Math.max(1, |)");
    js.DocumentText = call;
    js.DocumentCaret = at;
    EXPECT_NE(std::string(JsHint(call, at, js)).find("<B>"), std::string::npos);
}

TEST_F(JsInsightTest, FormScannersTakeNamedControls) {
    std::vector<AnsiString> names, controls, second, outOfRange;
    CollectFormNames(std::string("<form>") + kForms, names);
    EXPECT_EQ(names, (std::vector<AnsiString>{"login", "second"}));
    CollectFormControls(kForms, "login", controls);
    // No TYPE: left out; two radios of one name: once.
    EXPECT_EQ(controls, (std::vector<AnsiString>{"user=Text", "r=Radio", "pick=Select", "up=FileUpload"}));
    CollectFormControlsByIndex(kForms, 1, second);
    EXPECT_EQ(second, (std::vector<AnsiString>{"note=Textarea"}));
    CollectFormControlsByIndex(kForms, 2, outOfRange);
    EXPECT_TRUE(outOfRange.empty());
}

TEST_F(JsInsightTest, ScriptPathAtCaret) {
    struct Case {
        const char* marked;
        const char* path;
        const char* after;
        bool ok;
    };
    const Case cases[] = {
        {"x = document.getElementById('a b').inn|erHTML = 1;", "document.getElementById.inn", "erHTML", true},
        {"s.split(',')[0].|", "s.split[0].", "", true},
        {"f(a, b).|", "f.", "", true},
        {"x = document.forms[\"my\"].|", "document.forms[\"my\"].", "", true},
        {"if (a>b.|", "b.", "", true},
        {"x = a).|", "", "", false},
        {"x = 'ab.|", "", "", false},
    };
    for (const Case& c : cases) {
        const auto [text, caret] = Marked(c.marked);
        AnsiString path, after;
        EXPECT_EQ(GetScriptPathAtCaret(text, caret, after, path), c.ok) << c.marked;
        EXPECT_EQ(path, c.path) << c.marked;
        EXPECT_EQ(after, c.after) << c.marked;
    }
}

TEST_F(JsInsightTest, CutToScriptStartAndEnclosingFunction) {
    AnsiString text = "<p>x</p><SCRIPT type=\"text/javascript\">var a;";
    int offset = static_cast<int>(text.size());
    ASSERT_TRUE(CutToScriptStart(text, offset, false));
    EXPECT_EQ(text, "var a;");
    EXPECT_EQ(offset, 6);
    AnsiString none = "<p>x</p>";
    int at = 3;
    EXPECT_FALSE(CutToScriptStart(none, at, false));
    const std::string script = "function outer() {\r  function inner() { x; }\r  y;\r}\rz;";
    EXPECT_EQ(GetEnclosingFunctionName(script, static_cast<int>(script.find('x'))), "inner");
    EXPECT_EQ(GetEnclosingFunctionName(script, static_cast<int>(script.find('y'))), "outer");
    EXPECT_EQ(GetEnclosingFunctionName(script, static_cast<int>(script.find('z'))), "");
}

// What accepting writes: members with the caret in the brackets, a root name replacing the
// typed word, a form name quoted between the brackets.
TEST_F(JsInsightTest, AcceptedEntriesWrite) {
    struct Case {
        const char* marked;
        const char* kind;
        const char* caption;
        int typed;
        const char* expected;
    };
    const Case cases[] = {
        {"s.toUp|", "JS-METHOD", "toUpperCase()", 0, "s.toUpperCase(|)"},
        {"s.le|ng;", "JS-PROPERTY", "length", 0, "s.length|;"},
        {"a.b(x).c|(y) = 1", "JS-METHOD", "charAt()", 0, "a.b(x).charAt(|) = 1"},
        {"x = doc|", "JS-ROOTFUNCTION", "document", 3, "x = document|"},
        {"x = |", "JS-ROOTFUNCTION", "alert()", 0, "x = alert(|)"},
        {"document.forms[lo|]", "JS-TABLEINDEX", "login", 0, "document.forms[\"login\"|]"},
    };
    for (const Case& c : cases) {
        const auto [text, caret] = Marked(c.marked);
        TCodeInsightItem item;
        item.Kind = c.kind;
        item.Caption = c.caption;
        item.TypedLength = c.typed;
        EXPECT_EQ(JsApplied(text, AcceptJsItem(text, caret, item)), c.expected) << c.marked;
    }
    // Inside a double-quoted attribute value the index takes apostrophes.
    const auto [text, caret] = Marked("<a onclick=\"document.forms[|]\">");
    TCodeInsightItem form;
    form.Kind = "JS-TABLEINDEX";
    form.Caption = "login";
    EXPECT_EQ(JsApplied(text, AcceptJsItem(text, caret, form, '\'')), "<a onclick=\"document.forms['login'|]\">");
}

} // namespace
