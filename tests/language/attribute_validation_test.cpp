// Validation of start tags against their definitions: a table of tags with the messages
// each must give, severity letters included.
#include <gtest/gtest.h>

#include "common/isolated_env.h"
#include "fake_tag_parser.h"
#include "foundation/global_options.h"
#include "language/attribute_validation.h"
#include "language/lang_text.h"
#include "language/tag_data.h"

namespace {

using namespace language;

struct AttrDef {
    const char* name;
    uint8_t type;
    const char* multiple = "";
    const char* enumList = "";
    bool required = false;
    uint8_t status = 0;
};

class Validation : public vorlan::test::IsolatedTest {
protected:
    void SetUp() override { foundation::ResetGlobalOptionsToDefaults(); }
    void TearDown() override {
        foundation::ResetGlobalOptionsToDefaults();
        SetInstalledFontCheck({});
    }
    TTagDataTag& Tag(TTagData2& set, const char* name, std::vector<AttrDef> attrs, uint8_t status = 0) {
        TTagDataTag* t = set.Tags.AddTag();
        t->Name = name;
        t->Status = status;
        for (const AttrDef& d : attrs) {
            TTagDataTagAttr* a = t->Attributes.Add();
            a->Name = d.name;
            a->ValueType = d.type;
            a->Multiple = d.multiple;
            a->EnumList = d.enumList;
            a->Required = d.required;
            a->Status = d.status;
        }
        TTagDataTagEvent* e = t->Events.Add();
        e->Name = "onClick";
        e->Status = 3;
        return *t;
    }
    std::vector<AnsiString> Run(const TTagData2& set, const TTagDataTag& def, const std::string& tag) {
        std::vector<AnsiString> out;
        ValidateTagText(set, def, tag, out);
        return out;
    }
    langtest::FakeTagParserScope parser;
};

AnsiString M(char severity, const char* utf8, std::initializer_list<std::string_view> args) {
    AnsiString m = FormatText(Ansi(utf8), args);
    m.insert(m.begin(), severity);
    return m;
}

const char* kBadValue = "Atrybut \"%s\" znacznika %s posiada nieprawidłową wartość koloru: \"%s\".";
const char* kLength = "Wartość atrybutu \"%s\" znacznika %s zawiera nieprawidłową wartość liczbową: \"%s\".";
const char* kInteger = "Wartość atrybutu \"%s\" znacznika %s nie jest prawidłową liczbą całkowitą: \"%s\".";
const char* kDate = "Atrybut \"%s\" znacznika %s zawiera nieprawidłową wartość daty/czasu: \"%s\".";
const char* kEmpty = "Znacznik %s zawiera pusty atrybut \"%s\".";
const char* kUnknown = "Znacznik %s posiada nieznany atrybut \"%s\"";

TEST_F(Validation, ValuesByType) {
    TTagData2 html("none");
    const TTagDataTag& td = Tag(html, "td",
                                {{"bgcolor", 4},
                                 {"width", 12},
                                 {"span", 10},
                                 {"datetime", 5},
                                 {"align", 6, "", "left|right"},
                                 {"class", 3, " "},
                                 {"id", 8},
                                 {"href", 19},
                                 {"src", 20},
                                 {"lang", 11},
                                 {"type", 13},
                                 {"target", 16},
                                 {"charset", 2},
                                 {"accesskey", 1},
                                 {"rows", 14, ","},
                                 {"title", 17},
                                 {"face", 7},
                                 {"abbr", 0},
                                 {"axis", 1, ","}});
    const std::string s = "<td ...>";
    struct Case {
        const char* tag;
        std::vector<AnsiString> messages;
    };
    const std::vector<Case> cases = {
        {"<td bgcolor=\"navy\" width=\"50%\" span=\"-5\">", {}},
        {"<td bgcolor=NAVY span=-1 datetime=\"2004-02-29T10:00:00Z\">", {}},
        {"<td datetime=\"2004-02-29T10:00:00+01:00\" align=RIGHT lang=en-GB type=text/html>", {}},
        {"<td bgcolor=\"#abc\">", {M('W', kBadValue, {"bgcolor", s, "#abc"})}},
        {"<td width=\"-1\">", {M('W', kLength, {"width", s, "-1"})}},
        {"<td width=12px>", {M('W', kLength, {"width", s, "12px"})}},
        {"<td span=12px>", {M('E', kInteger, {"span", s, "12px"})}},
        {"<td span=2147483648>", {M('E', kInteger, {"span", s, "2147483648"})}},
        {"<td datetime=\"2004-02-29T10:00:00Z01:00\">", {M('W', kDate, {"datetime", s, "2004-02-29T10:00:00Z01:00"})}},
        {"<td align=centre>", {M('W', "Atrybut \"%s\" znacznika %s posiada nieprawidłową wartość \"%s\".", {"align", s, "centre"})}},
        {"<td class=\"1a -b ok\">",
         {M('W', "Atrybut \"%s\" znacznika %s zawiera nazwę klasy zaczynającą się od cyfry: \"%s\".", {"class", s, "1a"}),
          M('W', "Atrybut \"%s\" znacznika %s zawiera nazwę klasy zaczynającą się od myślnika: \"%s\".", {"class", s, "-b"})}},
        {"<td id=\"a b\">", {M('E', "Atrybut \"%s\" znacznika %s zawiera niedozwolone znaki.", {"id", s})}},
        {"<td href=\"a#b#c\">", {M('W', "Atrybut \"%s\" znacznika %s zawiera więcej niż jeden znak \"#\".", {"href", s})}},
        {"<td href=\"page.htm#\">",
         {M('W', "Atrybut \"%s\" znacznika %s zakończony jest znakiem \"#\", który to powinien być poprzedzony nazwą "
                 "etykiety w dokumencie.", {"href", s})}},
        {"<td href=\"#\">", {}},
        {"<td src=\"file://C:\\a b.BMP\">",
         {M('W', "Atrybut \"%s\" znacznika %s zawiera lokalną ścieżkę bezwzględną, która nie będzie prawidłowo odczytana "
                 "na serwerze.", {"src", s}),
          M('W', "Atrybut \"%s\" znacznika %s zawiera spacje. Użycie spacji w adresach URL jest niezalecane i może "
                 "powodować problemy.", {"src", s}),
          M('W', "Atrybut \"%s\" znacznika %s odwołuje się do pliku graficznego z rozszerzeniem BMP. Może on nie być "
                 "wyświetlany poprawnie na wszystkich systemach.", {"src", s})}},
        {"<td lang=xx>", {M('W', "Wartość atrybutu \"%s\" znacznika %s zawiera nieprawidłowy kod języka: \"%s\".", {"lang", s, "xx"})}},
        {"<td type=\"foo/bar\">", {M('W', "Wartość atrybutu \"%s\" znacznika %s nie jest prawidłowym typem MIME: \"%s\".", {"type", s, "foo/bar"})}},
        {"<td type=\"x-my/bar\" target=_top>", {}},
        {"<td target=_search>",
         {M('C', "Atrybut \"%s\" znacznika %s odwołuje się do ramki \"%s\", jednak ta funkcja jest obsługiwana dopiero w "
                 "przeglądarce Internet Explorer w wersji 5.0 lub wyższej.", {"target", s, "_search"})}},
        {"<td target=_x>", {M('W', "Atrybut \"%s\" znacznika %s zawiera nieprawidłową nazwę ramki docelowej: \"%s\".", {"target", s, "_x"})}},
        {"<td charset=WINDOWS-1250 accesskey=k>", {}},
        {"<td charset=koi8-r>", {M('W', "Atrybut \"%s\" znacznika %s zawiera nieprawidłową nazwę zestawu znaków: \"%s\".", {"charset", s, "koi8-r"})}},
        {"<td accesskey=kk>", {M('W', "Atrybut \"%s\" znacznika %s może zawierać jedynie pojedynczy znak.", {"accesskey", s})}},
        {"<td axis=\"aa,bb\">", {M('W', "Atrybut \"%s\" znacznika %s może zawierać jedynie pojedyncze znaki.", {"axis", s})}},
        {"<td rows=\"*, 10%, 3*\">", {}},
        {"<td rows=\"a, b,  c\">",
         {M('W', kLength, {"rows", s, "a"}), M('W', kLength, {"rows", s, "b"}), M('W', kLength, {"rows", s, "c"})}},
        {"<td title=\"\" width>", {M('W', kEmpty, {s, "width"})}},
        {"<td abbr title=\"a<b\">", {M('C', "Wartość atrybutu \"%s\" znacznika %s zawiera niedozwolone znaki (\"<\" lub \">\").", {"title", s})}},
        {"<td abbr=abbr>", {}},
        {"<td abbr=yes>", {M('W', "Atrybut \"%s\" znacznika %s powinien mieć wartość taką samą jak jego nazwa bądź nie powinien mieć jej wcale", {"abbr", s})}},
        {"<td xmlns:x=\"u\" xml:lang=pl XMLNS=\"u\">", {M('E', kUnknown, {s, "XMLNS"})}},
        {"<td onclick=\"f()\">",
         {M('C', "Zdarzenie \"%s\" znacznika %s jest obsługiwane jedynie przez przeglądarkę MS IE. Użytkownicy innych "
                 "przeglądarek nie zobaczą efektów jego działania.", {"onclick", s})}},
        {"<td>", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(Run(html, td, c.tag), c.messages) << c.tag;
}

TEST_F(Validation, StatusRequiredAndLetterCase) {
    TTagData2 xhtml("none");
    xhtml.IsXml = true;
    const TTagDataTag& option = Tag(xhtml, "option", {{"selected", 0}, {"value", 17, "", "", true}, {"label", 17, "", "", false, 1}});
    EXPECT_EQ(Run(xhtml, option, "<option value=a selected>"),
              std::vector<AnsiString>{M('E', "Atrybut \"%s\" znacznika %s musi mieć wartość taką samą jak jego nazwa", {"selected", "<option ...>"})});
    EXPECT_EQ(Run(xhtml, option, "<option Value=a onclick=x>"),
              (std::vector<AnsiString>{
                  M('E', "Znacznik %s nie zawiera wymaganego atrybutu \"%s\"", {"<option ...>", "value"}),
                  M('E', "Znacznik %s posiada nieznany atrybut \"%s\". Możliwe, że chodzi o atrybut \"%s\", ale pomylona "
                         "została wielkość liter.", {"<option ...>", "Value", "value"}),
                  M('E', "Znacznik %s posiada nieznany atrybut \"%s\". Możliwe, że chodzi o zdarzenie \"%s\", ale "
                         "pomylona została wielkość liter.", {"<option ...>", "onclick", "onClick"})}));

    TTagData2 html("none");
    foundation::TagsLowerCase = false;
    const TTagDataTag& opt = Tag(html, "option", {{"selected", 0}, {"label", 17, "", "", false, 1}});
    EXPECT_EQ(Run(html, opt, "<OPTION SELECTED>"), std::vector<AnsiString>{});
    EXPECT_EQ(Run(html, opt, "<OPTION SELECTED=selected>"),
              std::vector<AnsiString>{M('W', "Atrybut \"%s\" znacznika %s powinien mieć wartość taką samą jak jego nazwa bądź nie powinien mieć jej wcale", {"SELECTED", "<OPTION ...>"})});
    const AnsiString deprecatedLabel = M('C', "Atrybut \"%s\" znacznika %s ma w specyfikacji status \"deprecated\". Oznacza "
                                              "to, że jego użycie nie jest zalecane.", {"label", "<OPTION ...>"});
    EXPECT_EQ(Run(html, opt, "<OPTION label=x>"), std::vector<AnsiString>{deprecatedLabel});
    foundation::SyntaxCheck_Tag_DoNotWarnOnDeprecatedElements = true;
    EXPECT_EQ(Run(html, opt, "<OPTION label=x>"), std::vector<AnsiString>{});
    foundation::SyntaxCheck_Tag_DoNotWarnOnDeprecatedElements = false;

    // A deprecated tag hides the statuses of its attributes and events, also when its
    // own message is switched off.
    const TTagDataTag& font = Tag(html, "font", {{"label", 17, "", "", false, 1}}, 1);
    const AnsiString fontDeprecated = M('C', "Znacznik %s ma w specyfikacji status \"deprecated\". Oznacza to, że jego użycie "
                                             "nie jest zalecane.", {"<FONT ...>"});
    EXPECT_EQ(Run(html, font, "<FONT label=x onclick=y>"), std::vector<AnsiString>{fontDeprecated});
    foundation::SyntaxCheck_Tag_DoNotWarnOnDeprecatedElements = true;
    EXPECT_EQ(Run(html, font, "<FONT label=x onclick=y>"), std::vector<AnsiString>{});
}

TEST_F(Validation, CollectedNamesAndKeptMessages) {
    TTagData2 html("none");
    const TTagDataTag& div = Tag(html, "div", {{"class", 3, " "}, {"id", 8}, {"style", 15}, {"face", 7, ","}});
    std::vector<AnsiString> messages{"earlier"}, classes{"old"}, ids{"old"}, styles{"old"};
    ValidateTagText(html, div, "<div class=\"a  b\" id=x1 style=\"color:red\" face=Nope>", messages, &classes, &ids,
                    &styles);
    EXPECT_EQ(classes, (std::vector<AnsiString>{"a", "b"}));
    EXPECT_EQ(ids, std::vector<AnsiString>{"x1"});
    EXPECT_EQ(styles, std::vector<AnsiString>{"color:red"});
    EXPECT_EQ(messages, std::vector<AnsiString>{"earlier"});  // no font list installed: fonts pass
    SetInstalledFontCheck([](std::string_view name) { return SameText(name, "Arial"); });
    messages.clear();
    ValidateTagText(html, div, "<div face=\"Nope, arial, helvetica\">", messages);
    EXPECT_EQ(messages, std::vector<AnsiString>{M('W', "Atrybut \"%s\" znacznika %s odwołuje się do nieistniejącej czcionki \"%s\".",
                                                  {"face", "<div ...>", "Nope"})});
    foundation::SyntaxCheck_Tag_CheckFontValues = false;
    messages.clear();
    ValidateTagText(html, div, "<div face=Nope>", messages);
    EXPECT_TRUE(messages.empty());
}

TEST(ShortenTagText, FirstWordOrWhole) {
    EXPECT_EQ(ShortenTagText("<img\r\nsrc=x>"), "<img ...>");
    EXPECT_EQ(ShortenTagText("<br>"), "<br>");
    EXPECT_TRUE(IsValidCssName(""));
    EXPECT_TRUE(IsValidCssName("a-1_b:c.d"));
    EXPECT_FALSE(IsValidCssName("1a"));
    EXPECT_FALSE(IsValidCssName("a b"));
}

} // namespace
