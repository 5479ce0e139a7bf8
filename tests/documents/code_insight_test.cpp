// Code insight for markup: what the list offers at a caret (entities, tag names, prefixes,
// attributes, values) and the attribute values read and written at the caret.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>

#include "documents/attribute_at_cursor.h"
#include "documents/code_insight.h"
#include "documents/document_classes.h"
#include "documents/remote_documents.h"
#include "documents/insight_accept.h"
#include "common/code_page_bytes.h"
#include "documents_fixture.h"
#include "foundation/file_io.h"
#include "foundation/global_options.h"
#include "foundation/str_search.h"
#include "foundation/user_data_folder.h"
#include "language/lang_text.h"
#include "language/tag_data.h"
#include "language/tag_data_factory.h"
#include "platform/ansi_text.h"
#include "platform/locations.h"

namespace {

using namespace documents;
namespace fs = std::filesystem;

using documents::test::Captions;
using documents::test::Has;
using documents::test::Marked;

class MarkupInsightTest : public documents::test::ShippedTagSetsTest {
protected:
    // The list at the "|" of a page (the neighbourhood is the page itself here).
    TCodeInsightList At(const std::string& marked, const char* set = "HTML 5") {
        const auto [text, caret] = Marked(marked);
        text_ = text;
        TInsightContext context;
        context.DocumentSet = set;
        context.DocumentText = text_;
        context.DocumentCaret = caret;
        context.Classes = {"note", "warn"};
        TCodeInsightList list;
        MarkupInsight(list, text_, caret, context);
        return list;
    }
    std::string text_;
};

TEST_F(MarkupInsightTest, Entities) {
    TCodeInsightList list = At("a &|");
    ASSERT_EQ(list.Count(), 252);
    EXPECT_EQ(list.Preselected, -1);
    EXPECT_EQ(list.Items[0].Caption, "&Aacute;");
    EXPECT_EQ(list.Items[0].Kind, "ENTITY");
    EXPECT_EQ(list.Items[0].MatchText, "Aacute;");
    list = At("x &am|p; y");
    ASSERT_GE(list.Preselected, 0);
    EXPECT_EQ(list.Items[static_cast<size_t>(list.Preselected)].Caption, "&amp;");
    // Letters after "&" without a ";" are no entity: the place is plain text.
    EXPECT_EQ(At("x &am| y").Count(), 0);
}

TEST_F(MarkupInsightTest, TagNamesLimitedToWhatTheOpenElementHolds) {
    // XHTML's sets carry the content models of their DTDs.
    TCodeInsightList list = At("<ul><l|", "XHTML 1.0");
    ASSERT_TRUE(Has(list, "li"));
    EXPECT_FALSE(Has(list, "div"));  // a list holds list items only
    ASSERT_GE(list.Preselected, 0);
    EXPECT_EQ(list.Items[static_cast<size_t>(list.Preselected)].Caption, "li");
    EXPECT_EQ(list.Items[0].Kind, "TAGNAME");

    list = At("<body><inp|");
    ASSERT_TRUE(Has(list, "input"));
    EXPECT_EQ(list.Items[static_cast<size_t>(list.Preselected)].Caption, "input");

    foundation::CodeInsightShowOnlySubtags = false;
    EXPECT_TRUE(Has(At("<ul><l|", "XHTML 1.0"), "div"));

    // Right before ">" the attributes are offered instead of names.
    list = At("<div|>");
    EXPECT_TRUE(Has(list, "class=\"\""));
    EXPECT_FALSE(Has(list, "div"));
}

TEST_F(MarkupInsightTest, NamespacePrefixes) {
    const std::string page = "<html xmlns=\"http://www.w3.org/1999/xhtml\" xmlns:svg=\"http://www.w3.org/2000/svg\"><body>";
    TCodeInsightList list = At(page + "<sv|g:", "XHTML 1.0");
    EXPECT_TRUE(Has(list, "svg"));  // the caret before the colon: the prefixes, bare
    list = At(page + "<svg:ci|", "XHTML 1.0");
    EXPECT_TRUE(Has(list, "circle"));  // after it: the names of the prefix's set
    EXPECT_FALSE(Has(list, "table"));
    list = At(page + "<ta|", "XHTML 1.0");
    EXPECT_TRUE(Has(list, "svg:"));  // prefixes first, then the document's names
    EXPECT_TRUE(Has(list, "table"));
}

TEST_F(MarkupInsightTest, AttributesNotYetOnTheTagAndTypedWordMatching) {
    TCodeInsightList list = At("<a href=\"x\" |>");
    EXPECT_FALSE(Has(list, "href=\"\""));
    EXPECT_TRUE(Has(list, "title=\"\""));
    EXPECT_TRUE(Has(list, "onclick=\"\""));
    EXPECT_TRUE(Has(list, "xml:lang=\"\""));

    list = At("<a on|>");
    ASSERT_GT(list.Count(), 0);
    for (const auto& item : list.Items) {
        EXPECT_EQ(item.Caption.rfind("on", 0), 0u) << item.Caption;
        EXPECT_TRUE(item.ReplaceTypedWord);
    }

    // A BOOL attribute is offered bare; in an XML set it carries its own name as value.
    list = At("<input |>");
    EXPECT_TRUE(Has(list, "disabled"));
    list = At("<input |/>", "XHTML 1.0");
    for (const auto& item : list.Items)
        if (item.Caption == "disabled") EXPECT_EQ(item.AttributeValue, "disabled");
}

TEST_F(MarkupInsightTest, ValuesAndPickers) {
    TCodeInsightList list = At("<p class=\"note w|\">");
    const auto captions = Captions(list);
    ASSERT_GE(captions.size(), 4u);
    EXPECT_EQ(list.Items[0].Kind, "VALUE-NEW-CLASS");
    EXPECT_EQ(list.Items[1].Kind, "VALUE-SELECT-CLASS");
    EXPECT_EQ(list.Items[0].MatchText, kNeverMatches);
    EXPECT_TRUE(Has(list, "note"));
    ASSERT_TRUE(Has(list, "warn"));
    EXPECT_EQ(list.Items[static_cast<size_t>(list.Preselected)].Caption, "warn");

    list = At("<p xml:lang=\"|\">");
    EXPECT_EQ(list.Count(), 120);
    const auto codes = Captions(list);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), "es"), 2);

    list = At("<a target=\"|\">", "XHTML 1.0");  // TARGETWINDOW there, an enumeration in HTML 5
    EXPECT_EQ(Captions(list), (std::vector<std::string>{"_blank", "_self", "_parent", "_top"}));
    list = At("<form method=\"|\">");
    EXPECT_TRUE(Has(list, "get"));
    EXPECT_TRUE(Has(list, "post"));
    // A closing tag offers nothing.
    EXPECT_EQ(At("</di|").Count(), 0);
}

TEST(TagAtPosition, NameAndAttributeOfTheValue) {
    const struct {
        const char* marked;
        const char* name;
        const char* attribute;
    } cases[] = {
        {"<a href=\"x|y\">", "a", "href"},
        {"<a href='|'>", "a", "href"},
        {"<img src=a.|png alt=x>", "img", "src"},
        {"<img src=|>", "img", "src"},     // right after "=" before the tag's end
        {"<img src=a |>", "img", ""},      // after an unquoted value and a blank
        {"<p |>", "p", ""},
        {"<p>text|", "", ""},
        {"<?php |", "", ""},
    };
    for (const auto& c : cases) {
        const auto [text, caret] = Marked(c.marked);
        AnsiString tagText, name, attribute;
        GetTagAtPosition(text, caret, tagText, name, attribute);
        EXPECT_EQ(name, c.name) << c.marked;
        EXPECT_EQ(attribute, c.attribute) << c.marked;
    }
}

TEST(AttributeAtCursor, ReadingValuesAndListItems) {
    const struct {
        const char* marked;
        const char* name;
        const char* value;
        int offset;
        const char* item;  // with a blank separator
    } cases[] = {
        {"<img alt=\"|\">", "alt", "", 0, ""},
        {"<p class=\"a| b\">", "class", "a b", 1, "a"},
        {"<p class=\"a b|\">", "class", "a b", 3, "b"},
        {"<p| class=\"a b\">", "class", "a b", -1, "a"},
        {"<option selected|>", "selected", "", 0, ""},
        {"<td width=30 |height='2'>", "height", "2", -1, "2"},
    };
    for (const auto& c : cases) {
        const auto [text, caret] = Marked(c.marked);
        AnsiString value = "?";
        int offset = -2;
        ASSERT_TRUE(AttributeValueAt(text, caret, c.name, value, offset)) << c.marked;
        EXPECT_EQ(value, c.value) << c.marked;
        EXPECT_EQ(offset, c.offset) << c.marked;
        EXPECT_EQ(AttributeValueItemAt(text, caret, c.name, " "), c.item) << c.marked;
    }
    AnsiString value;
    int offset = -1;
    EXPECT_FALSE(AttributeValueAt("<p class=a>", 3, "id", value, offset));
    // In a JavaScript string the escaped quotes are the value's quotes.
    const auto [js, jsCaret] = Marked("s = \"<a href=\\\"x.h|tml\\\">\";");
    ASSERT_TRUE(AttributeValueAt(js, jsCaret, "href", value, offset, true));
    EXPECT_EQ(value, "x.html");
    EXPECT_EQ(offset, 3);
}

AnsiString Apply(const std::string& text, const TTextEdit& e) {
    if (!e.valid) return "(none)";
    std::string out = text;
    out.replace(static_cast<size_t>(e.start), static_cast<size_t>(e.length), e.before + "|" + e.after);
    return out;
}

TEST(AttributeAtCursor, WritingAndRemoving) {
    const struct {
        const char* marked;
        const char* name;
        const char* value;
        bool quote;
        bool atEnd;
        const char* separator;
        const char* expected;  // "|": the caret afterwards
    } cases[] = {
        {"<img src=a.png |>", "alt", "x", true, false, "", "<img src=a.png alt=\"x|\">"},
        {"<img src=old.png |>", "src", "new.png", true, false, "", "<img src=\"new.png\"| >"},
        {"<img src='old.png' |>", "src", "new.png", true, false, "", "<img src='new.png|' >"},
        {"<p class=\"a b| c\">", "class", "x", false, false, " ", "<p class=\"a x| c\">"},
        {"<option selected|>", "selected", "selected", true, false, "", "<option selected=\"selected\"|>"},
        {"<br|/>", "class", "", true, false, "", "<br class=\"|\"/>"},
        {"<p |id=x>", "title", "", true, false, "", "<p title=\"|\" id=x>"},
        {"<p i|d=x>", "title", "", true, false, "", "<p id=x title=\"|\">"},
        {"<p id=x| >", "lang", "pl", true, true, "", "<p id=x lang=\"pl|\">"},
    };
    for (const auto& c : cases) {
        const auto [text, caret] = Marked(c.marked);
        const TTextEdit e = SetAttributeValueAt(text, caret, c.name, c.value, c.quote, c.atEnd, c.separator, c.name);
        EXPECT_EQ(Apply(text, e), c.expected) << c.marked;
    }
    const struct {
        const char* marked;
        const char* name;
        const char* expected;
    } removals[] = {
        {"<a |href=\"x\">", "href", "<a|>"},
        {"<a |href=\"x\" title=t>", "href", "<a |title=t>"},
        {"<input |disabled>", "disabled", "<input|>"},
    };
    for (const auto& c : removals) {
        const auto [text, caret] = Marked(c.marked);
        EXPECT_EQ(Apply(text, RemoveAttributeAt(text, caret, c.name)), c.expected) << c.marked;
    }
}

TEST(AttributeAtCursor, NeighbourhoodOfTheCaretLine) {
    std::string text;
    for (int i = 0; i < 20; ++i) text += "line" + std::to_string(i) + "\r\n";
    const int caret = static_cast<int>(text.find("line10")) - 10 + 2;  // two characters into line 10 (CR LF counted once)
    AnsiString n;
    int index = -1, start = -1;
    CaretNeighbourhoodOf(text, caret, n, index, start);
    EXPECT_EQ(n.substr(0, 6), "line5 ");
    EXPECT_EQ(n.substr(n.size() - 6), "line15");
    EXPECT_EQ(n.substr(static_cast<size_t>(index), 4), "ne10");
    EXPECT_EQ(start + index, caret);
}

} // namespace

namespace {

using namespace documents;

AnsiString Accepted(const std::string& marked, const TCodeInsightItem& item) {
    const auto [text, caret] = Marked(marked);
    return Apply(text, AcceptedItemEdit(text, caret, item, false));
}

TCodeInsightItem Item(const char* caption, const char* kind, bool replaceWord = false) {
    TCodeInsightItem item;
    item.Caption = caption;
    item.Kind = kind;
    item.ReplaceTypedWord = replaceWord;
    return item;
}

TEST(AcceptingItems, WhatEachKindWrites) {
    TCodeInsightItem value = Item("post", "VALUE");
    value.AttributeName = "method";
    TCodeInsightItem second = Item("warn", "VALUE");
    second.AttributeName = "class";
    second.Separator = " ";
    TCodeInsightItem bare = Item("disabled", "ARGUMENT");
    bare.AttributeValue = "disabled";
    const struct {
        const char* marked;
        TCodeInsightItem item;
        const char* expected;
    } cases[] = {
        {"<tab|", Item("table", "TAGNAME"), "<table>|"},
        {"<tab|>", Item("table", "TAGNAME"), "<table|>"},
        {"<ta|ble class=x>", Item("tbody", "TAGNAME"), "<tbody| class=x>"},
        {"<|", Item("p", "TAGNAME"), "<p>|"},
        {"<svg:ci|", Item("circle", "TAGNAME"), "<svg:circle>|"},
        {"<s|vg:circle>", Item("math", "TAGNAME"), "<math|:circle>"},
        {"<a |>", Item("href=\"\"", "ARGUMENT"), "<a href=\"|\">"},
        {"<a hr|>", Item("href=\"\"", "ARGUMENT", true), "<a href=\"|\">"},
        {"<input |>", bare, "<input disabled=\"disabled|\">"},
        {"<form method=\"g|\">", value, "<form method=\"post|\">"},
        {"<p class=\"note w|\">", second, "<p class=\"note warn|\">"},
        {"a &|", Item("&amp;", "ENTITY"), "a &amp;|"},
        {"a &am|", Item("&amp;", "ENTITY"), "a &amp;|"},
        {"a &a|mp; b", Item("&lt;", "ENTITY"), "a &lt;| b"},
    };
    for (const auto& c : cases) EXPECT_EQ(Accepted(c.marked, c.item), c.expected) << c.marked;
}

} // namespace

#include "documents/document_classes.h"

namespace {

// Sheets of a remote page live on its server: read only when asked, through the engine,
// shown without the password; after a failed download no further server is tried.
class SheetServer : public documents::IRemoteDocuments {
public:
    std::map<AnsiString, std::string> files;
    std::vector<AnsiString> asked;
    bool OpenRemoteDocument(documents::TFileObjects&, const AnsiString&, bool, bool) override { return false; }
    bool DownloadDocument(const AnsiString& url, const AnsiString& localFile) override {
        asked.push_back(url);
        const auto it = files.find(url);
        if (it == files.end()) return false;
        foundation::WriteWholeFile(it->second, localFile);
        return true;
    }
    bool UploadDocument(const AnsiString&, const AnsiString&, AnsiString&, int) override { return false; }
};

TEST(CssClasses, SheetsOfARemotePageComeFromItsServerWhenAsked) {
    const AnsiString page = "ftp://jan:tajne@example.org:2121/site/sub/page.html";
    const struct {
        const char* link;
        const char* resolved;
    } links[] = {{"css/a.css", "ftp://jan:tajne@example.org:2121/site/sub/css/a.css"},
                 {"/root.css", "ftp://jan:tajne@example.org:2121/root.css"},
                 {"https://cdn.example.com/b.css", "https://cdn.example.com/b.css"},
                 {"//cdn.example.com/c.css", ""},
                 {"  ", ""}};
    for (const auto& l : links) EXPECT_EQ(documents::ResolveStylesheetLink(l.link, page), l.resolved) << l.link;

    auto server = std::make_shared<SheetServer>();
    server->files["ftp://jan:tajne@example.org:2121/site/sub/css/a.css"] = "@import \"x.css\";\n.fromA {}\n";
    server->files["https://cdn.example.com/b.css"] = ".fromB {}\n";
    documents::SetRemoteDocuments(server);
    const std::string text =
        "<link rel=\"stylesheet\" href=\"css/a.css\"><link rel=\"stylesheet\" href=\"https://cdn.example.com/b.css\">"
        "<style>.own {}</style>";
    std::vector<AnsiString> list;
    documents::CollectDocumentClasses(text, page, "p", list, true);
    EXPECT_EQ(list, (std::vector<AnsiString>{"own="}));
    EXPECT_TRUE(server->asked.empty());
    documents::CollectDocumentClasses(text, page, "p", list, true, true);
    EXPECT_EQ(list, (std::vector<AnsiString>{"fromA=ftp://example.org:2121/site/sub/css/a.css",
                                             "fromB=https://cdn.example.com/b.css", "own="}));
    EXPECT_EQ(server->asked.size(), 2u);  // the remote sheet's import is not followed

    server->files.erase("ftp://jan:tajne@example.org:2121/site/sub/css/a.css");
    server->asked.clear();
    documents::CollectDocumentClasses(text, page, "p", list, false, true);
    EXPECT_EQ(list, (std::vector<AnsiString>{"own"}));
    EXPECT_EQ(server->asked.size(), 1u);
    documents::SetRemoteDocuments(nullptr);
}

TEST(CssClasses, ClassesOfSelectorsForATag) {
    std::vector<AnsiString> list;
    const char* css = "p.note, .warn { x: 1 } div.box > span.inner:hover {} a[href$=\".x\"].ext {} #id.j {}";
    documents::CollectCssClasses(css, "p", list, nullptr, "", false);
    EXPECT_EQ(list, (std::vector<AnsiString>{"note", "warn", "j"}));
    list.clear();
    documents::CollectCssClasses(css, "", list, nullptr, "s.css", true);
    EXPECT_EQ(list, (std::vector<AnsiString>{"note=s.css", "warn=s.css", "box=s.css", "inner=s.css", "ext=s.css",
                                             "j=s.css"}));
}

TEST_F(MarkupInsightTest, ClassesOfAPageItsSheetsAndTheirImports) {
    Write("a.css", "@import \"b.css\";\n.fromA {}\n");
    Write("b.css", "@import url(\"a.css\");\n@import \"a.css\";\np.fromB {}\n");  // imports a.css back
    const std::string page =
        "<html><head><link rel=\"stylesheet\" href=\"a.css\"><link rel=stylesheet href=\"missing.css\">"
        "<style>.inline { }</style></head><body><p class=\"|\"></p></body></html>";
    std::vector<AnsiString> list;
    documents::CollectDocumentClasses(page, Path("page.html"), "p", list);
    EXPECT_EQ(list, (std::vector<AnsiString>{"fromA", "fromB", "inline"}));
    documents::CollectDocumentClasses(page, Path("page.html"), "div", list);
    EXPECT_EQ(list, (std::vector<AnsiString>{"fromA", "inline"}));
}

} // namespace

#include "editor/model/linear_offsets.h"
#include "editor/model/memo_source.h"

namespace {

// Read from a text model the neighbourhood is the same as from its text.
TEST(AttributeAtCursor, NeighbourhoodOfAModelEqualsThatOfItsText) {
    std::string text;
    for (int i = 0; i < 20; ++i) text += "<p id=\"l" + std::to_string(i) + "\">\tline</p>\r\n";
    editor::TMemoSource model;
    model.Lines().SetTextStr(text);
    for (int caret : {0, 3, 40, 200, 333}) {
        editor::SetSelStart(model, caret);
        AnsiString fromText, fromModel;
        int indexText = -1, startText = -1, indexModel = -2, startModel = -2;
        documents::CaretNeighbourhoodOf(model.Lines().GetTextStr(), caret, fromText, indexText, startText);
        documents::CaretNeighbourhoodOfModel(model, fromModel, indexModel, startModel);
        EXPECT_EQ(fromModel, fromText) << caret;
        EXPECT_EQ(indexModel, indexText) << caret;
        EXPECT_EQ(startModel, startText) << caret;
    }
}

} // namespace

namespace {

// Links found in place (letter case ignored, "stylesheet" inside the tag only), also in a
// page long enough for the bulk search.
TEST(CssClasses, StylesheetLinksOfAPage) {
    const struct {
        const char* page;
        std::vector<AnsiString> links;
    } cases[] = {
        {"<LiNk Rel=StyleSheet href=a.css><link rel=icon href=i.png>", {"a.css"}},
        {"<link rel=icon href=i.png><p>stylesheet</p><LINK REL=\"STYLESHEET\" HREF='b.css'>", {"b.css"}},
        {"<link href=c.css rel=stylesheet", {}},  // never closed
        {"<linkx><link\r\nrel=stylesheet\r\nhref=d.css>", {"d.css"}},
        {"<li>a</li><link rel=alternate stylesheet href=e.css>", {"e.css"}},
    };
    for (const auto& c : cases) {
        for (const size_t padding : {size_t(0), size_t(5000)}) {
            std::vector<AnsiString> list;
            documents::CollectStylesheetLinks(std::string(padding, 'x') + c.page + std::string(padding, '<'), list);
            EXPECT_EQ(list, c.links) << c.page << " padding " << padding;
        }
    }
}

// The case-ignoring search finds what a search in the upper-cased text finds, national
// letters included, in short and long texts, with the letter case the program installs under
// the Polish code page and the Western one (the same bytes are letters of one and signs of the
// other).
TEST(CssClasses, FindTextEqualsSearchInUpperCase) {
    std::mt19937 random(77);
    const char alphabet[] = "<>/aAzZsS\xb9\xa5\xbf\xaf\xf1\xd1 \r\n";
    const char* const subs[] = {"<STYLE", "</style>", "<link", "STYLESHEET", "\xa5s", "\xf1", "<", "z"};
    for (const int page : {1250, 1252}) {
        const vorlan::test::ScopedAnsiPage ansi(page);
        for (const size_t size : {size_t(40), size_t(3000)}) {
            for (int round = 0; round < 40; ++round) {
                std::string text;
                for (size_t i = 0; i < size; ++i) text += alphabet[random() % (sizeof alphabet - 1)];
                const std::string upper = language::UpperText(text);
                for (const char* sub : subs) {
                    const std::string upperSub = language::UpperText(sub);
                    for (const size_t from : {size_t(0), size / 3}) {
                        const size_t expected = upper.find(upperSub, from);
                        EXPECT_EQ(language::FindText(text, sub, from), expected)
                            << sub << " from " << from << " under " << page;
                    }
                }
            }
        }
    }
}

} // namespace

namespace {

// A page's STYLE blocks and links kept for its model must follow every edit of the lines
// they read (blocks and links opened, closed, split across lines, removed): after each
// edit the classes equal those of the whole text read again.
TEST_F(MarkupInsightTest, KeptSheetsOfAModelFollowEdits) {
    Write("a.css", ".fromA {}\n");
    Write("b.css", "p.fromB {}\n");
    const char* const pieces[] = {"<style>", "</style>", ".one { }", "p.two, .three { }", "<link rel=stylesheet href=\"a.css\">",
                                  "<link rel=\"stylesheet\"\r\nhref=\"b.css\">", "<link href=\"a.css\">", "<", ">", "\r\n",
                                  "<p class=\"x\">text</p>", "/* c */", "<STYLE media=\"print\">"};
    std::mt19937 random(1216);
    std::string page;
    while (page.size() < 300000) page += pieces[random() % std::size(pieces)];
    editor::TMemoSource model;
    model.Lines().SetTextStr(page);
    for (int round = 0; round < 80; ++round) {
        const std::string text = model.Lines().GetTextStr();
        for (const char* tag : {"p", ""}) {
            std::vector<AnsiString> kept, whole;
            documents::CollectDocumentClassesOf(&model, text, Path("page.html"), tag, kept);
            documents::CollectDocumentClasses(text, Path("page.html"), tag, whole);
            ASSERT_EQ(kept, whole) << "round " << round << " tag " << tag;
        }
        const int line = static_cast<int>(random() % static_cast<unsigned>(model.GetLineCount()));
        const int length = static_cast<int>(model.LineStore().RawRef(line).size());
        model.SetCaretPos(static_cast<int>(random() % static_cast<unsigned>(length + 1)), line);
        switch (random() % 4) {
        case 0:
        case 1: model.InsertText(pieces[random() % std::size(pieces)]); break;
        case 2: model.DeleteAtCaret(static_cast<int>(random() % 12) + 1); break;
        default:
            if (model.GetLineCount() > 2) model.Lines().Delete(line);
            break;
        }
    }
}

} // namespace
