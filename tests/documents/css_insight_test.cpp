// Code insight for CSS: what the list offers at a caret in a CSS file, a STYLE block and a
// STYLE attribute; the declaration at the caret; the text each accepted entry writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "documents/code_insight.h"
#include "documents/css_insight.h"
#include "common/language_data.h"
#include "documents_fixture.h"
#include "foundation/global_options.h"
#include "foundation/user_data_folder.h"
#include "language/css_data.h"
#include "language/tag_data_factory.h"
#include "platform/ansi_text.h"
#include "platform/locations.h"

namespace {

using namespace documents;
namespace fs = std::filesystem;

// The text without its "|" and the caret there, a CR LF counting once (the editor's offsets).
std::pair<std::string, int> CssInsightMarked(const std::string& marked) {
    const size_t at = marked.find('|');
    int caret = static_cast<int>(at);
    for (size_t i = 1; i < at; ++i)
        if (marked[i] == '\n' && marked[i - 1] == '\r') --caret;
    return {marked.substr(0, at) + marked.substr(at + 1), caret};
}

std::string A(const char* utf8) { return platform::Utf8ToAnsi(utf8); }

using documents::test::Captions;
using documents::test::Has;

std::string PreselectedCaption(const TCodeInsightList& list) {
    const int at = list.Preselected;
    return at >= 0 && at < list.Count() ? list.Items[static_cast<size_t>(at)].Caption : std::string("<none>");
}

// The text after an edit, with "|" where the caret ends. Offsets count a line break once:
// the text is taken with CR line breaks, as the editor counts.
std::string Applied(const std::string& text, const TTextEdit& edit) {
    std::string flat;
    for (size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\n' && i > 0 && text[i - 1] == '\r')) flat += text[i] == '\n' ? '\r' : text[i];
    if (!edit.valid) return "<nothing>";
    std::string before = edit.before, after = edit.after;
    for (std::string* s : {&before, &after})
        for (size_t at = s->find("\r\n"); at != std::string::npos; at = s->find("\r\n", at)) s->erase(at + 1, 1);
    return flat.substr(0, static_cast<size_t>(edit.start)) + before + "|" + after +
           flat.substr(static_cast<size_t>(edit.start + edit.length));
}

class CssInsightTest : public documents::test::DocumentsTest {
protected:
    void SetUp() override {
        DocumentsTest::SetUp();
        vorlan::test::UseShippedLanguageData(env.UserDataDir());
    }
    void TearDown() override {
        language::ResetTagDataFactory();
        DocumentsTest::TearDown();
    }

    // Properties whose values name value kinds, as a definition edited in the program
    // writes them (the shipped definitions list keywords only).
    void AddValueKinds() {
        language::TCSSData& data = *language::TagDataFactory().GetCSSData();
        auto write = [&](const char* name, const char* values, const char* units, bool inherit,
                         const char* parts = "") {
            language::TCssProperty p;
            p.Name = name;
            p.Values = values;
            p.NumberUnits = units;
            p.Inherit = inherit;
            p.Shorthand = *parts != 0;
            p.ShorthandProperties = parts;
            data.WriteProperty(name, "Test", p);
        };
        write("color", "<color>|currentcolor", "", true);
        write("width", "<number>|auto", "length|percentage", false);
        write("background-image", "<uri-image>|none", "", false);
        write("list-style-image", "<uri>|none", "", true);
        write("quotes", "<string>|none|inherit", "", true);  // "inherit" listed too: offered once
        write("font-family", "<font-family>|serif|sans-serif", "", true);
        write("border-width", "<number>|thin|medium|thick", "length", false);
        write("border-color", "<color>|transparent", "", false);
        write("border-style", "none|solid|medium", "", false);
        write("border", "", "", false, "border-color|border-style|border-width");
    }

    TCodeInsightList Css(const std::string& marked) {
        const auto [text, caret] = CssInsightMarked(marked);
        TInsightContext context;
        context.Classes = {"warn", "note", "note"};
        context.Ids = {"main"};
        TCodeInsightList list;
        CssInsight(list, text, caret, context);
        return list;
    }

    TCodeInsightList Markup(const std::string& marked) {
        const auto [text, caret] = CssInsightMarked(marked);
        text_ = text;
        TInsightContext context;
        context.DocumentSet = "HTML 5";
        context.DocumentText = text_;
        context.DocumentCaret = caret;
        TCodeInsightList list;
        MarkupInsight(list, text_, caret, context);
        return list;
    }

    TTextEdit Accept(const std::string& marked, const char* kind, const char* caption, bool inAttribute = false,
                     bool multiple = false, const std::string& chosen = {}) {
        const auto [text, caret] = CssInsightMarked(marked);
        TCodeInsightItem item;
        item.Kind = kind;
        item.Caption = caption;
        item.InStyleAttribute = inAttribute;
        item.MultipleValues = multiple;
        return AcceptCssItem(text, caret, item, chosen);
    }

    std::string text_;
};

const std::vector<std::string> kSelectorItems = {
    "Nowy selektor", "Kreator selektora...", "Nowa klasa...", "Nowy identyfikator...", "@charset",
    "@font-face",    "@import",              "@media",        "@page",                 ".note",
    ".warn",         "#main"};

TEST_F(CssInsightTest, OutsideRulesSelectorsAtRulesAndTheirValues) {
    const struct {
        const char* marked;
        std::vector<std::string> captions;  // empty: nothing offered
        const char* preselected;            // nullptr: not checked
    } cases[] = {
        {"|", kSelectorItems, nullptr},
        {"p { color: red }\r\n|", kSelectorItems, nullptr},
        {"p { color: red } | div {}", kSelectorItems, nullptr},
        {"a { } @import url(x.css); |", kSelectorItems, nullptr},
        // Right after a brace, or with a word right after the caret, nothing.
        {"p { color: red }|", {}, nullptr},
        {"p { color: red } |div {}", {}, nullptr},
        {"p { color: red } di|", {}, nullptr},
        // An at-keyword being typed.
        {"p {}\r\n@med|", {"@charset", "@font-face", "@import", "@media", "@page"}, "@media"},
        {"@|", {"@charset", "@font-face", "@import", "@media", "@page"}, "@charset"},
        // A class or id being typed.
        {"p {}\r\n.no|", {".note", ".warn"}, ".note"},
        {"div > #|", {"#main"}, "#main"},
        // At-rule values.
        {"@import |", {A("Wybierz plik...")}, nullptr},
        {"@media |", {"all", "braille", "embossed", "handheld", "print", "projection", "screen", "speech", "tty", "tv"},
         "all"},
        {"@media screen, pr|int {", {"all", "braille", "embossed", "handheld", "print", "projection", "screen", "speech",
                                   "tty", "tv"},
         "print"},
        {"@charset \"ISO-8859-2|\";", {"utf-8", "iso-8859-1", "iso-8859-2", "iso-8859-3", "iso-8859-4", "iso-8859-5",
                                        "iso-8859-6", "iso-8859-7", "iso-8859-8", "iso-8859-9", "iso-8859-10",
                                        "utf-16", "koi8-r"},
         "iso-8859-2"},
        // Comments and strings hide braces; a comment offers nothing.
        {"p { color: red } /* a } b */ |", kSelectorItems, nullptr},
        {"/* p { x } | */", {}, nullptr},
        {"@foo |", {}, nullptr},
    };
    for (const auto& c : cases) {
        const TCodeInsightList list = Css(c.marked);
        EXPECT_EQ(Captions(list), c.captions) << c.marked;
        if (c.preselected) EXPECT_EQ(PreselectedCaption(list), c.preselected) << c.marked;
    }
    const TCodeInsightList list = Css("@med|");
    EXPECT_EQ(list.Items[3].Kind, "CSS-SELECTOR-MEDIA");
    EXPECT_EQ(list.Items[3].MatchText, "media");
    EXPECT_EQ(Css("@import |").Items[0].Kind, "CSS-ATRULE-URI");
    EXPECT_EQ(Css("@import |").Items[0].ImageIndex, kImageCssFile);
    EXPECT_TRUE(Css("@media |").Items[0].MultipleValues);
    EXPECT_EQ(Css("|").Items[0].Kind, "CSS-SELECTOR-NEW");
    EXPECT_EQ(Css("|").Items[9].Kind, "CSS-SELECTOR-CLASS");
}

TEST_F(CssInsightTest, PropertiesInARuleBody) {
    TCodeInsightList list = Css("p { colo|");
    ASSERT_GT(list.Count(), 300);
    EXPECT_EQ(PreselectedCaption(list), "color");
    EXPECT_TRUE(list.ScrollToTop);
    EXPECT_EQ(list.Items[0].Kind, "CSS-PROPERTY");
    EXPECT_EQ(list.Items[0].ImageIndex, kImageNone);
    EXPECT_FALSE(list.Items[0].InStyleAttribute);
    // Sorted, letter case ignored.
    EXPECT_TRUE(std::is_sorted(list.Items.begin(), list.Items.end(), [](const auto& a, const auto& b) {
        return std::string(a.Caption) < std::string(b.Caption);
    }));

    // A declared property is not offered again; the first one starting with the typed
    // letters is preselected.
    list = Css("p { color: red; margin: 0; co| }");
    EXPECT_FALSE(Has(list, "color"));
    EXPECT_FALSE(Has(list, "margin"));
    EXPECT_TRUE(Has(list, "padding"));
    EXPECT_EQ(PreselectedCaption(list).substr(0, 2), "co");
    // The last declaration of a body, without its ";", counts as declared too.
    EXPECT_FALSE(Has(Css("p { color: red; | ; margin: 0 }"), "margin"));
    // The declaration being retyped is offered.
    list = Css("p { margin: 0; col|or: red }");
    EXPECT_TRUE(Has(list, "color"));
    EXPECT_EQ(PreselectedCaption(list), "color");
    // The typed name before the colon is preselected exactly.
    EXPECT_EQ(PreselectedCaption(Css("p { |width: 1px }")), "width");
    EXPECT_EQ(PreselectedCaption(Css("p { widt|h: 1px }")), "width");

    // Braces in strings and comments do not end the body.
    EXPECT_TRUE(Has(Css("p { content: \"}\"; /* } */ col|"), "color"));
    // A STYLE block of a page, with CR LF line breaks.
    EXPECT_EQ(PreselectedCaption(Css("<html>\r\n<style>\r\np {\r\n  colo|\r\n}\r\n</style>\r\n")), "color");
    // Outside the block, and in its start tag, nothing.
    EXPECT_EQ(Css("<style>p { x }</style><p>col|").Count(), 0);
    EXPECT_EQ(Css("<style type=\"te|xt/css\">p { x }</style>").Count(), 0);
    // A block left open runs to the end of the page.
    EXPECT_EQ(PreselectedCaption(Css("<p>a</p><style>\r\np { colo|")), "color");
}

TEST_F(CssInsightTest, ValuesFromTheShippedData) {
    // Colours in a sheet, a STYLE block and a STYLE attribute.
    for (const char* marked : {"p { color: |}", "<style>\r\np { color: |\r\n</style>"}) {
        const TCodeInsightList list = Css(marked);
        ASSERT_EQ(Captions(list), (std::vector<std::string>{A("Wybierz kolor..."), "inherit"}))
            << marked;
        EXPECT_EQ(list.Items[0].Kind, "CSS-VALUE-COLOR");
        EXPECT_FALSE(list.Items[0].InStyleAttribute);
    }
    TCodeInsightList list = Markup("<p style=\"color: |\">");
    EXPECT_EQ(Captions(list), (std::vector<std::string>{A("Edytuj styl..."), A("Wybierz kolor..."), "inherit"}));
    EXPECT_TRUE(list.Items[1].InStyleAttribute);
    EXPECT_EQ(PreselectedCaption(Css("p { color: #a0c| }")), A("Wybierz kolor..."));
    // Numbers with the units of the data.
    list = Css("p { width: 12px| }");
    EXPECT_EQ(PreselectedCaption(list), A("Wartość liczbowa..."));
    EXPECT_EQ(list.Items[0].NumberUnits, "length|percentage");

    // A shorthand offers its own values and those of its parts, each once.
    list = Css("p { font: |}");
    const auto captions = Captions(list);
    EXPECT_TRUE(Has(list, "inherit"));
    EXPECT_TRUE(Has(list, "bold"));       // font's own
    EXPECT_TRUE(Has(list, "condensed"));  // font-stretch
    EXPECT_EQ(std::count(captions.begin(), captions.end(), "normal"), 1);
    const auto inherit = std::find(captions.begin(), captions.end(), "inherit") - captions.begin();
    EXPECT_EQ(list.Items[static_cast<size_t>(inherit)].ImageIndex, kImageCssInherit);
    EXPECT_FALSE(list.Items[static_cast<size_t>(inherit)].MultipleValues);
    EXPECT_TRUE(list.Items.back().MultipleValues);
    EXPECT_EQ(list.Items.back().Kind, "CSS-VALUE");
    // The value at the caret preselects its first match; a shorthand looks at the word.
    EXPECT_EQ(PreselectedCaption(Css("p { display: inline-b| }")), "inline-block");
    EXPECT_EQ(PreselectedCaption(Css("p { display: BLOCK| }")), "block");
    EXPECT_EQ(PreselectedCaption(Css("p { font: bold ital|ic 12px serif }")), "italic");
    EXPECT_EQ(PreselectedCaption(Css("p { font-size: inh|")), "inherit");
    // An unknown property offers nothing.
    EXPECT_EQ(Css("p { no-such-thing: |").Count(), 0);
}

TEST_F(CssInsightTest, ValuePickersByKind) {
    AddValueKinds();
    const struct {
        const char* marked;
        std::vector<std::string> captions;
        const char* preselected;
    } cases[] = {
        {"p { color: |}", {A("Wybierz kolor..."), "inherit", "currentcolor"}, nullptr},
        {"p { color: #f0a| }", {A("Wybierz kolor..."), "inherit", "currentcolor"}, "Wybierz kolor..."},
        {"p { color: rgb(1,2,3)| }", {A("Wybierz kolor..."), "inherit", "currentcolor"}, "Wybierz kolor..."},
        {"p { width: 12px| }", {A("Wartość liczbowa..."), "auto"}, nullptr},
        {"p { background-image: url(a.png)| }", {A("Wybierz plik..."), "none"}, "Wybierz plik..."},
        {"p { quotes: '\"' '\"'| }", {A("Łańcuch znaków..."), "inherit", "none"}, nullptr},
        {"p { font-family: \"seri|\" }", {A("Wybierz czcionki..."), "inherit", "serif", "sans-serif"}, nullptr},
        {"p { border: 1px sol|id red }",
         {A("Wybierz kolor..."), A("Wartość liczbowa..."), "transparent", "none", "solid", "medium", "thin", "thick"},
         "solid"},
    };
    for (const auto& c : cases) {
        const TCodeInsightList list = Css(c.marked);
        EXPECT_EQ(Captions(list), c.captions) << c.marked;
        if (c.preselected) EXPECT_EQ(PreselectedCaption(list), A(c.preselected)) << c.marked;
    }
    TCodeInsightList list = Css("p { width: 12px| }");
    EXPECT_EQ(list.Preselected, 0);
    EXPECT_FALSE(list.ScrollToTop);
    EXPECT_EQ(list.Items[0].Kind, "CSS-VALUE-NUMBER");
    EXPECT_EQ(list.Items[0].NumberUnits, "length|percentage");
    EXPECT_EQ(list.Items[0].ImageIndex, kImageCssNumber);
    EXPECT_EQ(Css("p { background-image: |").Items[0].Kind, "CSS-VALUE-URI-IMAGE");
    EXPECT_EQ(Css("p { list-style-image: |").Items[0].Kind, "CSS-VALUE-URI");
    EXPECT_EQ(Css("p { quotes: |").Items[0].Kind, "CSS-VALUE-STRING");
    EXPECT_EQ(Css("p { font-family: |").Items[0].Kind, "CSS-VALUE-FONTFAMILY");
    list = Css("p { color: |");
    EXPECT_EQ(list.Items[0].Kind, "CSS-VALUE-COLOR");
    EXPECT_EQ(list.Items[0].ImageIndex, kImageCssColour);
    // A shorthand's number picker carries its parts' units.
    list = Css("p { border: 2p| }");
    EXPECT_EQ(list.Items[1].NumberUnits, "length");
    EXPECT_TRUE(list.Items[1].MultipleValues);
    EXPECT_EQ(PreselectedCaption(list), A("Wartość liczbowa..."));
    // A quoted font name never matches a listed value.
    EXPECT_NE(PreselectedCaption(Css("p { font-family: \"serif|\" }")), "serif");
}

TEST_F(CssInsightTest, StyleAttributeOffersTheStylePickerAndTheProperties) {
    TCodeInsightList list = Markup("<p style=\"margin: 0; colo|\">");
    ASSERT_GT(list.Count(), 300);
    EXPECT_EQ(list.Items[0].Kind, "VALUE-SELECT-STYLE");
    EXPECT_EQ(PreselectedCaption(list), "color");
    EXPECT_FALSE(Has(list, "margin"));
    EXPECT_TRUE(list.Items[1].InStyleAttribute);
    EXPECT_EQ(list.Items[1].Kind, "CSS-PROPERTY");
    EXPECT_EQ(Captions(Markup("<p style=\"display: inline-b|\">")).front(), A("Edytuj styl..."));
    EXPECT_EQ(PreselectedCaption(Markup("<p style=\"display: inline-b|\">")), "inline-block");

    foundation::Code_Insight_HTML_StyleAttrMode = 1;
    list = Markup("<p style=\"colo|\">");
    EXPECT_EQ(list.Items[0].Kind, "CSS-PROPERTY");
    EXPECT_EQ(PreselectedCaption(list), "color");
    foundation::Code_Insight_HTML_StyleAttrMode = 0;
    EXPECT_EQ(Captions(Markup("<p style=\"colo|\">")), std::vector<std::string>{A("Edytuj styl...")});
}

TEST_F(CssInsightTest, DeclarationAtTheCaret) {
    EXPECT_EQ(GetCssPropertyAtCaret("p { color: re|d }", 13), "color");
    const struct {
        const char* marked;
        const char* property;
        const char* value;
        const char* word;  // multiple values
    } cases[] = {
        {"p { color: re|d }", "color", "red", "red"},
        {"p { color: red !important|; }", "color", "red", ""},
        {"p { margin: 1px 2p|x; }", "margin", "1px 2px", "2px"},
        {"p { margin:| 1px }", "margin", "", ""},
        {"p { margin: 1px\r\n  2p|x; }", "margin", "1px   2px", "2px"},  // a line break reads as a blank
        {"p {\r\n  font-family: \"A|b c\", serif;\r\n}", "font-family", "\"Ab c\", serif", "\"Ab c\""},
        {"p { co|lor: red }", "color", "", ""},
        {"p { | color: red }", "", "", ""},
        {"p { x } |", "", "", ""},
    };
    for (const auto& c : cases) {
        const auto [text, caret] = CssInsightMarked(c.marked);
        EXPECT_EQ(GetCssPropertyAtCaret(text, caret), c.property) << c.marked;
        EXPECT_EQ(GetCssValueAtCaret(text, caret, false, false), c.value) << c.marked;
        EXPECT_EQ(GetCssValueAtCaret(text, caret, false, true), c.word) << c.marked;
    }
    // In a STYLE attribute.
    const auto [attr, attrCaret] = CssInsightMarked("<p style=\"margin: 1px 2p|x\">");
    EXPECT_EQ(GetCssValueAtCaret(attr, attrCaret, true, false), "1px 2px");
    EXPECT_EQ(GetCssValueAtCaret(attr, attrCaret, true, true), "2px");
    EXPECT_EQ(GetCssValueAtCaret("<p class=\"a\">", 2, true, false), "");

    EXPECT_EQ(GetCssPropertyNameAt(" color: red; margin: 0", 15), "margin");
    EXPECT_EQ(GetCssPropertyNameAt(" color: red; margin: 0", 1), "");
    EXPECT_EQ(GetCssPropertyNameAt("font size: 1px", 3), "font");

    const struct {
        const char* marked;
        bool media;
        const char* value;
    } atRules[] = {
        {"@charset \"utf|-8\";", false, "\"utf-8\""},
        {"@import url(\"a;b.css\")|;", false, "url(\"a;b.css\")"},
        {"@media screen, pr|int {", true, "print"},
        {"@media screen,| print {", true, ""},
        {"@charset |", false, ""},
    };
    for (const auto& c : atRules) {
        const auto [text, caret] = CssInsightMarked(c.marked);
        EXPECT_EQ(GetAtRuleValueAtCaret(text, caret, c.media), c.value) << c.marked;
    }
}

TEST_F(CssInsightTest, AcceptedItemsWriteTheirText) {
    const struct {
        const char* marked;
        const char* kind;
        const char* caption;
        bool attribute;
        bool multiple;
        const char* chosen;
        const char* result;
    } cases[] = {
        // Property names.
        {"p { colo|: red }", "CSS-PROPERTY", "color", false, false, "", "p { color|: red }"},
        {"p { colo|", "CSS-PROPERTY", "color", false, false, "", "p { color: |"},
        {"p { colo|\r\n}", "CSS-PROPERTY", "color", false, false, "", "p { color: |\r}"},
        {"p { | }", "CSS-PROPERTY", "color", false, false, "", "p { color: | }"},
        {"p { co| margin: 0 }", "CSS-PROPERTY", "color", false, false, "", "p { color: |; margin: 0 }"},
        {"p { margin: 0; bord|er-top: 0 }", "CSS-PROPERTY", "border", false, false, "",
         "p { margin: 0; border|: 0 }"},
        {"<p style=\"colo|\">", "CSS-PROPERTY", "color", true, false, "", "<p style=\"color: |\">"},
        {"<p style=\"a: b; colo|: red\">", "CSS-PROPERTY", "color", true, false, "", "<p style=\"a: b; color|: red\">"},
        // Values.
        {"p { color: r|ed !important }", "CSS-VALUE", "blue", false, false, "", "p { color: blue !important;| }"},
        {"p { color: |}", "CSS-VALUE", "red", false, false, "", "p { color: red;|}"},
        {"p { color: r|ed; }", "CSS-VALUE", "blue", false, false, "", "p { color: blue|; }"},
        {"p { color:| red }", "CSS-VALUE", "blue", false, false, "", "p { color:blue;| red }"},
        {"p { content: \"a;b|\" }", "CSS-VALUE", "none", false, false, "", "p { content: none;| }"},
        {"<p style=\"margin: 1px 2p|x\">", "CSS-VALUE", "3em", true, true, "", "<p style=\"margin: 1px 3em;|\">"},
        {"<p style=\"margin: 1px| 2px;\">", "CSS-VALUE", "3em", true, true, "", "<p style=\"margin: 3em| 2px;\">"},
        {"<p style=\"margin: 1px |2px;\">", "CSS-VALUE", "3em", true, true, "", "<p style=\"margin: 1px 3em|;\">"},
        {"<p style=\"color:|;\">", "CSS-VALUE", "red", true, false, "", "<p style=\"color:red|;\">"},
        {"p { color: |}", "CSS-VALUE-COLOR", "", false, false, "#ff0000", "p { color: #ff0000;|}"},
        {"p { width: 1|0px }", "CSS-VALUE-NUMBER", "", false, false, "12em", "p { width: 12em;| }"},
        {"p { width: 1|0px }", "CSS-VALUE-NUMBER", "", false, false, "", "<nothing>"},
        // At-rule values.
        {"@media screen, pr|int {", "CSS-ATRULE-VALUE-MEDIA", "tv", false, true, "", "@media screen, tv| {"},
        {"@media screen,| {", "CSS-ATRULE-VALUE-MEDIA", "tv", false, true, "", "@media screen,tv| {"},
        {"@media |", "CSS-ATRULE-VALUE-MEDIA", "print", false, true, "", "@media print|"},
        {"@charset |", "CSS-ATRULE-VALUE-CHARSET", "utf-8", false, false, "", "@charset \"utf-8\";|"},
        {"@charset \"iso-8859-1|\";", "CSS-ATRULE-VALUE-CHARSET", "utf-8", false, false, "", "@charset \"utf-8\"|;"},
        {"@charset \"iso-8859-1\"| x;", "CSS-ATRULE-VALUE-CHARSET", "utf-8", false, false, "",
         "@charset \"utf-8\";| x;"},
        {"@import |", "CSS-ATRULE-URI", "", false, false, "css/a (1).css", "@import url(\"css/a \\(1\\).css\");|"},
        {"@import url(old.css)|;", "CSS-ATRULE-URI", "", false, false, "b.css", "@import url(\"b.css\")|;"},
        // Selectors and at-rules.
        {"|", "CSS-SELECTOR-NEW", "", false, false, "", "| {\r\r}"},
        {"p {}\r\n|", "CSS-SELECTOR-NEW-CLASS", "", false, false, ".box", "p {}\r.box {\r|\r}"},
        {"p {}\r\n|", "CSS-SELECTOR-NEW-ID", "", false, false, "#main", "p {}\r#main {\r|\r}"},
        {"p {}\r\n|", "CSS-SELECTOR-NEW-WIZARD", "", false, false, "div > p", "p {}\rdiv > p {\r|\r}"},
        {"p {}\r\n|", "CSS-SELECTOR-NEW-CLASS", "", false, false, "", "<nothing>"},
        {"|", "CSS-SELECTOR-CHARSET", "@charset", false, false, "", "@charset \"|\";"},
        {"|", "CSS-SELECTOR-FONTFACE", "@font-face", false, false, "",
         "@font-face {\rfont-family: \"|\";\rsrc: url(\"\");\r}"},
        {"|", "CSS-SELECTOR-IMPORT", "@import", false, false, "", "@import url(\"|\");"},
        {"|", "CSS-SELECTOR-MEDIA", "@media", false, false, "", "@media | {\r\r}"},
        {"|", "CSS-SELECTOR-PAGE", "@page", false, false, "", "@page {\r|\r}"},
        {"p {}\r\n@med|", "CSS-SELECTOR-MEDIA", "@media", false, false, "", "p {}\r@media | {\r\r}"},
        {"@im|", "CSS-SELECTOR-IMPORT", "@import", false, false, "", "@import url(\"|\");"},
        {"p {}\r\n.no|", "CSS-SELECTOR-CLASS", ".note", false, false, "", "p {}\r.note {\r|\r}"},
        {"div #|", "CSS-SELECTOR-ID", "#main", false, false, "", "div #main {\r|\r}"},
        {"|", "VALUE", "x", false, false, "", "<nothing>"},
    };
    for (const auto& c : cases) {
        const auto [text, caret] = CssInsightMarked(c.marked);
        const TTextEdit edit = Accept(c.marked, c.kind, c.caption, c.attribute, c.multiple, c.chosen);
        EXPECT_EQ(Applied(text, edit), c.result) << c.marked << " " << c.kind;
    }
}

TEST_F(CssInsightTest, EditsCountLineBreaksOnceInALargePage) {
    std::string page = "<html>\r\n<head>\r\n";
    for (int i = 0; i < 2000; ++i) page += "<meta name=\"k" + std::to_string(i) + "\" content=\"x\">\r\n";
    page += "<style>\n/* a { } */\r\np { colo";
    const int caretAt = static_cast<int>(page.size());
    page += "\r\n}\r\n</style>\r\n";
    int breaks = 0;
    for (size_t i = 0; i < static_cast<size_t>(caretAt); ++i)
        if (page[i] == '\n') ++breaks;
    const int caret = caretAt - (breaks - 1);  // every CR LF counts once, the lone LF too
    const TCodeInsightList list = [&] {
        TCodeInsightList l;
        CssInsight(l, page, caret, TInsightContext());
        return l;
    }();
    EXPECT_EQ(PreselectedCaption(list), "color");
    TCodeInsightItem item;
    item.Kind = "CSS-PROPERTY";
    item.Caption = "color";
    const TTextEdit edit = AcceptCssItem(page, caret, item);
    ASSERT_TRUE(edit.valid);
    EXPECT_EQ(edit.start, caret - 4);
    EXPECT_EQ(edit.length, 4);
    EXPECT_EQ(edit.before, "color: ");
}

TEST(CssRecognisers, NumbersColoursMaskingAndDeclaredNames) {
    for (const char* yes : {"12px", "1.5em", "12", ".5", "100%"}) EXPECT_TRUE(IsCssNumber(yes)) << yes;
    for (const char* no : {"-1px", "px", "", "1px2", "auto"}) EXPECT_FALSE(IsCssNumber(no)) << no;
    for (const char* yes : {"red", "AQUA", "#fff", "#A0B1C2", "rgb(1,2,3)"}) EXPECT_TRUE(IsCssColour(yes)) << yes;
    for (const char* no : {"orange", "#ff", "#ffff", "rgb(", "transparent"}) EXPECT_FALSE(IsCssColour(no)) << no;

    AnsiString text = "a \"b c\" 'd' \"e";
    MaskQuotedText(text);
    EXPECT_EQ(text, "a \"###\" '#' \"e");

    std::vector<AnsiString> names;
    CollectDeclaredProperties(" Color: red; margin : 0 ;font-size: 1px", names);
    EXPECT_EQ(names, (std::vector<AnsiString>{"color", "margin", "font-size"}));

    EXPECT_EQ(GetWordAround("a bc\tde", 3), "bc");
    EXPECT_EQ(GetWordAround("a bc\tde", 5), "de");

    EXPECT_EQ(CssImportFileOfValue(" URL( 'css/a \\(1\\).css' ) "), "css/a (1).css");
    EXPECT_EQ(CssImportFileOfValue("\"b.css\""), "b.css");
    EXPECT_EQ(CssImportValueOfLink("it's \"x\".css"), "url(\"it\\'s \\\"x\\\".css\")");
    EXPECT_TRUE(CssItemNeedsDialog("CSS-VALUE-URI-IMAGE"));
    EXPECT_FALSE(CssItemNeedsDialog("CSS-VALUE"));
}

} // namespace

namespace {

// Every caret of awkward texts: the edits stay inside the text (offsets counting a CR LF
// once) and nothing throws.
TEST_F(CssInsightTest, EditsStayInsideTheTextAtEveryCaret) {
    const std::string texts[] = {
        "",
        "@",
        "p{color:red!important}@media a,b{q{x:\"}\\\";\"}}",
        "/* open comment { a: b;",
        "a { content: 'unclosed\r\n  color: ; } @charset \"x\"",
        "<style>\r\n@import url(a.css);\r\np { margin: 1px 2px }\n</style><p style=\"a:b;c\">",
        "}}}{{{;;;:::@@@  \t\t\r\n\r\n",
    };
    const char* kinds[] = {"CSS-PROPERTY", "CSS-VALUE", "CSS-ATRULE-VALUE-MEDIA", "CSS-ATRULE-VALUE-CHARSET",
                           "CSS-SELECTOR-MEDIA", "CSS-SELECTOR-CLASS", "CSS-SELECTOR-NEW", "CSS-ATRULE-URI"};
    for (const std::string& text : texts) {
        int linear = 0;
        for (size_t i = 0; i < text.size(); ++i)
            if (!(text[i] == '\n' && i > 0 && text[i - 1] == '\r')) ++linear;
        for (int caret = 0; caret <= linear; ++caret) {
            TCodeInsightList list;
            CssInsight(list, text, caret, TInsightContext());
            GetCssPropertyAtCaret(text, caret);
            GetAtRuleValueAtCaret(text, caret, true);
            for (bool attribute : {false, true}) {
                GetCssValueAtCaret(text, caret, attribute, true);
                for (const char* kind : kinds) {
                    TCodeInsightItem item;
                    item.Kind = kind;
                    item.Caption = ".x";
                    item.InStyleAttribute = attribute;
                    item.MultipleValues = attribute;
                    const TTextEdit edit = AcceptCssItem(text, caret, item, "y");
                    if (!edit.valid) continue;
                    EXPECT_GE(edit.start, 0) << text << " " << caret << " " << kind;
                    EXPECT_GE(edit.length, 0) << text << " " << caret << " " << kind;
                    EXPECT_LE(edit.start + edit.length, linear) << text << " " << caret << " " << kind;
                    EXPECT_LE(edit.start, caret) << text << " " << caret << " " << kind;
                }
            }
        }
    }
}

} // namespace
