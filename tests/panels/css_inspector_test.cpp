// The CSS inspector: the rule or style attribute at the caret, declarations added, changed
// and cleared through the grid with the separators of the text around them, one undo step
// each; the grid's declarations text and shorthand parts.
#include <gtest/gtest.h>

#include <filesystem>

#include "common/isolated_env.h"
#include "editor/model/linear_offsets.h"
#include "editor/model/memo_source.h"
#include "foundation/global_options.h"
#include "foundation/user_data_folder.h"
#include "language/css_data.h"
#include "language/tag_data_factory.h"
#include "panels/css_inspector.h"
#include "platform/locations.h"

namespace {

namespace fs = std::filesystem;
using foundation::AnsiString;
using namespace panels;

class CssInspectorTest : public vorlan::test::IsolatedTest {
protected:
    void SetUp() override {
        foundation::ResetGlobalOptionsToDefaults();
        foundation::UserDataFolder = env.UserDataDir().string() + "/";
        fs::create_directories(env.UserDataDir() / "Settings");
        fs::copy(platform::ShippedDataFolder() / "Settings" / "LangDefs", env.UserDataDir() / "Settings" / "LangDefs",
                 fs::copy_options::recursive);
        language::ResetTagDataFactory();
        data_ = language::TagDataFactory().GetCSSData();
        ASSERT_NE(data_, nullptr);
        inspector_.Grid.GroupedView = false;
        ASSERT_TRUE(inspector_.Grid.BuildRows(data_));
        inspector_.Model = [this] { return &model_; };
    }
    void TearDown() override { language::ResetTagDataFactory(); }

    // A text with its caret at "|", loaded into the model and the inspector.
    bool Load(const std::string& marked, documents::TCursorLanguage context) {
        const size_t at = marked.find('|');
        text_ = marked.substr(0, at) + marked.substr(at + 1);
        model_.Lines().SetTextStr(text_);
        model_.ClearUndo();
        editor::SetSelStart(model_, static_cast<int64_t>(at));
        inspector_.RuleKey.clear();
        inspector_.UpdateFromCaret(true, text_, static_cast<int>(at), context);
        return inspector_.RuleAtCaret || inspector_.InlineStyle;
    }
    void Set(const char* name, const char* value) {
        const int row = inspector_.Grid.FindProperty(name);
        ASSERT_GE(row, 0) << name;
        inspector_.Grid.CommitText(row, value);
    }
    std::string Text() const { return model_.Lines().GetTextStr(); }

    language::TCSSData* data_ = nullptr;
    editor::TMemoSource model_;
    TCssInspector inspector_;
    std::string text_;
};

struct CssEditCase {
    const char* before;  // "|" marks the caret
    documents::TCursorLanguage context;
    const char* name;
    const char* value;  // empty: cleared
    const char* after;
};

TEST_F(CssInspectorTest, DeclarationsAddedChangedAndClearedInRulesAndStyleAttributes) {
    const auto css = documents::kCursorCssFile;
    const auto style = documents::kCursorStyle;
    const auto markup = documents::kCursorMarkup;
    const CssEditCase cases[] = {
        // A one-line rule whose only declaration lacks its ";".
        {"a{|color:red}", css, "color", "blue", "a{color:blue}"},
        {"a{|color:red}", css, "background", "white", "a{color:red; background: white;}"},
        {"a{|color:red}", css, "color", "", "a{}"},
        {"a{|}", css, "color", "red", "a{ color: red;}"},
        // Several lines keep the last line's indentation.
        {"p {|\r\n  margin: 0;\r\n}", css, "color", "red", "p {\r\n  margin: 0;\r\n  color: red;\r\n}"},
        {"p { color: red;| margin: 0 }", css, "margin", "", "p { color: red; }"},
        {"p { color: red;| margin: 0; }", css, "color", "", "p { margin: 0; }"},
        // A STYLE block of a page.
        {"<style>\r\na { color: red; }\r\np.note { |margin: 1em }\r\n</style>", style, "margin", "2em",
         "<style>\r\na { color: red; }\r\np.note { margin: 2em }\r\n</style>"},
        // A style attribute: the grid's whole text becomes its value; clearing it removes it.
        {"<p style=\"color: |blue\">x</p>", markup, "margin", "2px", "<p style=\"color: blue; margin: 2px\">x</p>"},
        {"<p style=\"color: |blue\">x</p>", markup, "color", "red", "<p style=\"color: red\">x</p>"},
        {"<p id=\"a\" style=\"color: |blue\">x</p>", markup, "color", "", "<p id=\"a\">x</p>"},
    };
    for (const CssEditCase& c : cases) {
        ASSERT_TRUE(Load(c.before, c.context)) << c.before;
        Set(c.name, c.value);
        EXPECT_EQ(Text(), c.after) << c.before;
        model_.Undo();
        EXPECT_EQ(Text(), text_) << "one undo step: " << c.before;
    }
}

// A declaration's value ends at its own ";": one inside an address "url(...)", a comment or
// a string is part of what holds it, and a declaration in a comment is no declaration.
TEST_F(CssInspectorTest, AddressesCommentsAndStringsHoldTheirOwnSeparators) {
    const auto css = documents::kCursorCssFile;
    const CssEditCase cases[] = {
        {"a{|background: url(data:image/png;base64,AAA=); color:red}", css, "background", "none",
         "a{background: none; color:red}"},
        {"a{|background: url(data:image/png;base64,AAA=); color:red}", css, "background", "", "a{ color:red}"},
        {"a{color:red; |background:URL(data:x;y)}", css, "background", "", "a{color:red;}"},
        {"a{ /* color: blue; */ |color:red }", css, "color", "green", "a{ /* color: blue; */ color:green }"},
        {"a{ |color:red /* was; blue */}", css, "color", "green", "a{ color:green /* was; blue */}"},
        {"a{ |content: \"x;y\"; color:red }", css, "color", "", "a{ content: \"x;y\"; }"},
    };
    for (const CssEditCase& c : cases) {
        ASSERT_TRUE(Load(c.before, c.context)) << c.before;
        Set(c.name, c.value);
        EXPECT_EQ(Text(), c.after) << c.before;
        model_.Undo();
        EXPECT_EQ(Text(), text_) << "one undo step: " << c.before;
    }
}

TEST_F(CssInspectorTest, TheRuleAtTheCaret) {
    AnsiString selector, body;
    int offset = 0;
    const std::string sheet = "@import url(x.css);\na { color: red }\np.note { margin: 1em; font-weight: bold }";
    const int inA = static_cast<int>(sheet.find("color"));
    ASSERT_TRUE(FindRuleAtCaret(sheet, inA, documents::kCursorCssFile, selector, body, offset));
    EXPECT_EQ(selector, "a");
    EXPECT_EQ(body, " color: red ");
    EXPECT_EQ(offset, static_cast<int>(sheet.find('{') + 1));
    const int inP = static_cast<int>(sheet.find("font-weight") + 2);
    ASSERT_TRUE(FindRuleAtCaret(sheet, inP, documents::kCursorCssFile, selector, body, offset));
    EXPECT_EQ(selector, "p.note");
    EXPECT_EQ(GetPropertyNameAtCaret(body, inP - offset), "font-weight");
    // In the selector part there is no rule; nor in another context.
    EXPECT_FALSE(FindRuleAtCaret(sheet, static_cast<int>(sheet.find("p.note") + 1), documents::kCursorCssFile, selector,
                                 body, offset));
    EXPECT_FALSE(FindRuleAtCaret(sheet, inA, documents::kCursorMarkup, selector, body, offset));
    // Inside @media.
    const std::string media = "@media print { a { color: red } }";
    ASSERT_TRUE(FindRuleAtCaret(media, static_cast<int>(media.find("color")), documents::kCursorCssFile, selector, body,
                                offset));
    EXPECT_EQ(selector, "a");

    AnsiString value;
    EXPECT_TRUE(FindInlineStyleAtCaret("<p style=\"color: blue\">", 12, value));
    EXPECT_EQ(value, "color: blue");
    EXPECT_FALSE(FindInlineStyleAtCaret("<p title=\"color: blue\">", 12, value));
}

TEST_F(CssInspectorTest, GridTextShorthandsAndViews) {
    TCssPropertyGrid& grid = inspector_.Grid;
    grid.SetDeclarationsText("color: red; margin: 1px 2px; zzz: 1");
    EXPECT_EQ(grid.GetDeclarationsText(), "color: red; margin: 1px 2px");
    EXPECT_EQ(grid.GetDeclarationLines(), "color: red;\r\nmargin: 1px 2px;\r\n");
    // The shorthand's parts are rows of their own under it.
    const int margin = grid.FindProperty("margin");
    ASSERT_GE(margin, 0);
    EXPECT_TRUE(grid.Rows[static_cast<size_t>(margin)].HasParts);
    // A part edited recomposes its shorthand, which alone is reported.
    std::vector<std::string> reported;
    grid.OnPropertyChange = [&](const AnsiString& n, const AnsiString& v) { reported.push_back(n + "=" + v); };
    int top = -1;
    for (size_t i = 0; i < grid.Rows.size(); ++i)
        if (grid.Rows[i].Parent == margin && grid.Rows[i].Caption == "margin-top") top = static_cast<int>(i);
    ASSERT_GE(top, 0);
    grid.CommitText(top, "5px");
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0].rfind("margin=", 0), 0u) << reported[0];
    EXPECT_NE(reported[0].find("5px"), std::string::npos) << reported[0];

    // Views and filters keep the values of the properties they still show.
    grid.OnPropertyChange = nullptr;
    grid.SetDeclarationsText("color: red");
    grid.SetGroupedView(data_, true);
    EXPECT_EQ(grid.Rows.front().Kind, TCssRowKind::Group);
    EXPECT_EQ(grid.GetDeclarationsText(), "color: red");
    grid.SetGroupedView(data_, false);
    EXPECT_EQ(grid.GetDeclarationsText(), "color: red");

    // "Zgodne z CSS Level 2.1" is stored as 5 and read back as CSS2.1.
    EXPECT_EQ(CssFilterToStored(3), 5);
    EXPECT_EQ(CssFilterFromStored(5), 3);
    EXPECT_EQ(CssFilterFromStored(3), 4);
    EXPECT_EQ(CssFilterFromStored(4), 5);
    EXPECT_EQ(CssFilterFromStored(9), 0);
    EXPECT_TRUE(CssValueFits("#fff", "<COLOR>|inherit"));
    EXPECT_TRUE(CssValueFits("inherit", "<COLOR>|inherit"));
    EXPECT_TRUE(CssValueFits("1.5em", "<NUMBER>"));
    EXPECT_FALSE(CssValueFits("bold", "<NUMBER>|normal"));
    EXPECT_TRUE(CssValueFits("url(a.png)", "<URI-IMAGE>"));
    EXPECT_EQ(SplitCssValue("bold 12px/1.5 \"Times New Roman\", serif").size(), 4u);
    // Chosen faces: a face with a blank in quotes (kept when it has them), empty parts dropped.
    EXPECT_EQ(CssFontFamilyValue("Times New Roman, serif, ", '\''), "'Times New Roman', serif");
    EXPECT_EQ(CssFontFamilyValue("\"Open Sans\",Arial", '\''), "\"Open Sans\", Arial");
    EXPECT_EQ(CssFontFamilyValue("Open Sans", '"'), "\"Open Sans\"");
}

TEST_F(CssInspectorTest, NewRulesGoToTheSheetOrTheStyleBlock) {
    auto apply = [](std::string text, const TNewRule& r) {
        return text.insert(static_cast<size_t>(r.Position), r.Before + "|" + r.After);
    };
    EXPECT_EQ(apply("a{}", NewCssRule("a{}", 0, true, ".note", "color: red;\r\nmargin: 0;\r\n", false)),
              "a{}\r\n.note {\r\n  color: red;\r\n  margin: 0;\r\n|}\r\n");
    const std::string page = "<head><style>\na{}\n</style></head>";
    EXPECT_EQ(apply(page, NewCssRule(page, 0, false, "p", "", false)),
              "<head><style>\na{}\np {\r\n|}\r\n</style></head>");
    const std::string bare = "<HTML><HEAD><TITLE>t</TITLE></HEAD></HTML>";
    EXPECT_EQ(apply(bare, NewCssRule(bare, 0, false, ".x", "", true)),
              "<HTML><HEAD><TITLE>t</TITLE><STYLE>\r\n.x {\r\n|}\r\n</STYLE>\r\n</HEAD></HTML>");
}

TEST_F(CssInspectorTest, TheSelectorListAndItsJumps) {
    // One STYLE block and no linked sheet: its selectors without a header.
    const std::string one = "<html><head><style>a { color: red }\np.note, div { margin: 0 }</style></head></html>";
    std::vector<TSelectorItem> items = CollectSelectorItems(one, false, {});
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].Text, "a");
    EXPECT_EQ(items[0].Object, 0);
    EXPECT_EQ(items[1].Text, "p.note, div");
    EXPECT_EQ(items[1].Indent, 0);
    // Two blocks and a linked sheet: headers, the blocks' indexes, the sheet's selectors.
    const std::string two = "<head><link rel=\"stylesheet\" href=\"s.css\"><style media=\"print\">a{x:1}</style>"
                            "<style>b{x:1} b{x:2}</style></head>";
    items = CollectSelectorItems(two, false, [](const AnsiString& href, AnsiString& sheet) {
        if (href != "s.css") return false;
        sheet = "h1 { color: red }";
        return true;
    });
    std::vector<std::string> shown;
    for (const TSelectorItem& item : items) shown.push_back(item.Text + "/" + std::to_string(item.Object));
    EXPECT_EQ(shown, (std::vector<std::string>{"Osadzony blok stylów (print)/888", "a/0", "Osadzony blok stylów/888",
                                               "b/1", "b/1", "s.css/777", "h1/666"}));
    // The second of two identical selectors jumps to the second rule.
    EXPECT_EQ(SelectorOccurrence(items, 4), 1);
    int end = 0;
    const int start = StyleBlockContent(two, 1, end);
    ASSERT_GE(start, 0);
    const std::string block = two.substr(static_cast<size_t>(start), static_cast<size_t>(end - start));
    EXPECT_EQ(SelectorPosition(block, "b", 1), static_cast<int>(block.rfind("b{")));
    EXPECT_EQ(SelectorPosition(block, "b", 2), -1);
    // A CSS document lists its own selectors.
    items = CollectSelectorItems("a{}\n@media print { p{} }", true, {});
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[1].Object, kSelectorOfCssDocument);
}

} // namespace

namespace {

// Sample markup comes from the CSS previews of the "HTML 5" tag definitions.
class CssInspectorPreview : public vorlan::test::IsolatedTest {
protected:
    void SetUp() override {
        foundation::ResetGlobalOptionsToDefaults();
        foundation::UserDataFolder = env.UserDataDir().string() + "/";
        language::ResetTagDataFactory();
        vorlan::test::WriteFileBytes(env.UserDataDir() / "Settings/TagDefs/HTML 5.vtd",
                                     "#?LANGXML=false\r\n#TAG#\r\nname=div\r\npreviewcss=<div%>$</div>\r\n"
                                     "#TAG#\r\nname=br\r\n");
    }
    void TearDown() override {
        language::ResetTagDataFactory();
        foundation::ResetGlobalOptionsToDefaults();
    }
};

TEST_F(CssInspectorPreview, DeclarationsOrTheChosenSelectorsSampleUnderTheDocumentsSheets) {
    const std::string page = "<html><head><style>.note{color:red}</style></head><body></body></html>";
    // No document: the declarations on the sample text, quotes escaped.
    AnsiString out = CssInspectorPreviewPage(false, false, "", "", "font-family: \"A B\"");
    EXPECT_NE(out.find("<DIV STYLE=\"font-family: &quot;A B&quot;\">"), AnsiString::npos) << out;
    EXPECT_EQ(out.find("vormulticss"), AnsiString::npos);
    // A page: its STYLE blocks and the sample rule, then the declarations.
    out = CssInspectorPreviewPage(true, false, page, "", "color: blue");
    EXPECT_NE(out.find("<STYLE TYPE=\"text/css\">.note{color:red}</STYLE>"), AnsiString::npos) << out;
    EXPECT_NE(out.find("DIV.vormulticss { margin-bottom: 0.5cm }"), AnsiString::npos);
    EXPECT_NE(out.find("<DIV STYLE=\"color: blue\">"), AnsiString::npos);
    // A chosen selector: its sample alone; a group with a repeat (pseudo-classes dropped)
    // gives each distinct selector once, in its own block.
    out = CssInspectorPreviewPage(true, false, page, ".note", "color: blue");
    EXPECT_NE(out.find("<BODY><div class=\"note\">Element .note</div></BODY>"), AnsiString::npos) << out;
    EXPECT_EQ(out.find("color: blue"), AnsiString::npos);
    out = CssInspectorPreviewPage(true, false, page, ".note, .note:hover, #top", "");
    EXPECT_NE(out.find("<DIV CLASS=\"vormulticss\"><div class=\"note\">"), AnsiString::npos) << out;
    EXPECT_NE(out.find("<DIV CLASS=\"vormulticss\"><div id=\"top\">"), AnsiString::npos) << out;
    EXPECT_EQ(out.find("class=\"note\"", out.find("class=\"note\"") + 1), AnsiString::npos) << out;
    // A style sheet is its own head.
    out = CssInspectorPreviewPage(true, true, ".x{margin:0}", ".x", "");
    EXPECT_NE(out.find("<STYLE TYPE=\"text/css\">\r\n.x{margin:0}\r\n</STYLE>"), AnsiString::npos) << out;
    // A selector without sample markup gives no page.
    EXPECT_EQ(CssInspectorPreviewPage(true, false, page, "br", ""), "");
}

} // namespace
