// The table of contents from a page's anchors and headings, text cut into a table, the
// table skeleton, comments in their styles, the script snippets and the keyword counts.
#include <gtest/gtest.h>

#include "dialogs/comment_styles.h"
#include "dialogs/keywords_builder.h"
#include "dialogs/script_snippets.h"
#include "dialogs/table_text.h"
#include "dialogs/toc_builder.h"
#include "documents/tag_reedit.h"
#include "language/lang_text.h"

namespace {

using namespace dialogs;

TTag Tag(const char* name, bool lower) {
    TTag tag;
    tag.Name = name;
    tag.CaseMode = lower ? TTag::kLower : TTag::kUpper;
    tag.HtmlMode = true;
    return tag;
}

AnsiString PageToolsJoined(const std::vector<AnsiString>& lines) { return language::JoinLines(lines, "\n"); }

TEST(TableOfContents, FromAnchorsAndHeadings) {
    const char* page =
        "<a name=\"top\"></a>\r\n<h1 id=\"intro\">Wstęp</h1>\r\n<!-- <h2 id=\"old\"> -->\r\n<h2 id=\"details\">Szczegóły</h2>\r\n"
        "<a href=\"#top\">w górę</a> <a href=\"other.html\">dalej</a>";
    const std::vector<TTocEntry> local = LocalAnchorEntries(page);
    EXPECT_EQ(local, (std::vector<TTocEntry>{{"top", "#top"}, {"intro", "#intro"}, {"details", "#details"}}));
    EXPECT_EQ(LinkEntries(page), (std::vector<TTocEntry>{{"other.html", "other.html"}}));

    // A, then B and C indented, then D; and a list that ends indented.
    std::vector<TTocEntry> entries = {{"A", "#a"}, {IndentCaption("B"), "#b"}, {IndentCaption("C"), "#c"}, {"D", "#d"}};
    EXPECT_EQ(PageToolsJoined(GenerateToc(entries, Tag("UL", false), "")),
              "<UL>\n<LI><A HREF=\"#a\">A</A></LI>\n     <UL>\n<LI><A HREF=\"#b\">B</A></LI>\n<LI><A HREF=\"#c\">C</A></LI>\n"
              "     </UL>\n<LI><A HREF=\"#d\">D</A></LI>\n</UL>");
    entries.pop_back();
    EXPECT_EQ(PageToolsJoined(GenerateToc(entries, Tag("OL", true), "main")),
              "<ol>\n<li><a href=\"#a\" target=\"main\">A</a></li>\n     <ol>\n<li><a href=\"#b\" target=\"main\">B</a></li>\n"
              "<li><a href=\"#c\" target=\"main\">C</a></li>\n     </ol>\n</ol>");
    EXPECT_EQ(IndentCaption(IndentCaption("B")), IndentCaption("B"));
    EXPECT_EQ(OutdentCaption(IndentCaption("B")), "B");
}

TEST(TableOfContents, FilesGiveTitlesAndAnchors) {
    EXPECT_EQ(FileTitle("<html><TITLE>\tStrona\r\n główna  </title>"), "Strona główna");
    EXPECT_EQ(FileTitle("<title lang=\"pl\">x</title>"), "");
    EXPECT_EQ(FileTitle("<title>bez końca"), "");
    EXPECT_EQ(FileAnchorEntries("<a name=\"s1\">", "sub/p.html"),
              (std::vector<TTocEntry>{{"      s1", "sub/p.html#s1"}}));
}

TEST(TextToTable, ModesTable) {
    using M = TTextToTableMode;
    struct Case {
        const char* name;
        M mode;
        const char* source;
        const char* table;
        int columns = 3;
    } cases[] = {
        {"single", M::Single, "a\r\n   \r\nb", "<TR><TD>a</TD></TR>\r\n<TR><TD>b</TD></TR>\r\n"},
        {"comma", M::Comma, "a, b , c", "<TR><TD>a</TD><TD>b</TD><TD>c</TD></TR>\r\n"},
        {"space", M::Space, "a  b", "<TR><TD>a</TD><TD></TD><TD>b</TD></TR>\r\n"},
        {"tab", M::Tab, "x\ty", "<TR><TD>x</TD><TD>y</TD></TR>\r\n"},
        {"separator ignores case", M::Separator, "1X2x3", "<TR><TD>1</TD><TD>2</TD><TD>3</TD></TR>\r\n"},
        {"one row", M::OneRow, "a\r\nb\r\nc", "<TR>\r\n<TD>a</TD>\r\n<TD>b</TD>\r\n<TD>c</TD>\r\n</TR>\r\n"},
        {"one row with separator", M::OneRowSeparator, "a|b\r\nc", "<TR>\r\n<TD>a</TD><TD>b\r\nc\r\n</TD></TR>\r\n"},
        {"columns", M::Columns, "1\r\n2\r\n3\r\n4\r\n ", "<TR><TD>1</TD><TD>2</TD><TD>3</TD></TR>\r\n<TR><TD>4</TD><TD> </TD><TD></TD></TR>\r\n"},
        {"columns of nothing", M::Columns, "", ""},
    };
    for (const Case& c : cases) {
        TTextToTableFields f;
        f.Mode = c.mode;
        f.Separator = "x";
        f.OneRowSeparator = "|";
        f.Columns = c.columns;
        f.TableTag = false;
        AnsiString table;
        ASSERT_TRUE(TextToTable(c.source, f, Tag("TABLE", false), table)) << c.name;
        EXPECT_EQ(table, c.table) << c.name;
    }
    TTextToTableFields f;
    f.Mode = M::Separator;
    AnsiString table = "old";
    EXPECT_FALSE(TextToTable("a", f, Tag("TABLE", false), table));
    f.Mode = M::Single;
    TTag tableTag = Tag("TABLE", true);
    tableTag.AddArgument("BORDER", "1");
    ASSERT_TRUE(TextToTable("a", f, tableTag, table));
    EXPECT_EQ(table, "<table border=\"1\">\r\n<tr><td>a</td></tr>\r\n</table>\r\n");
}

TEST(TableSkeleton, RowsColumnsAndCellDialogs) {
    const auto upper = [](const AnsiString& t) { return t; };
    std::vector<AnsiString> lines;
    ASSERT_TRUE(SkeletonTableLines(2, 2, true, upper, {}, {}, lines));
    EXPECT_EQ(PageToolsJoined(lines), "<TABLE BORDER=\"1\">\n<TR>\n\t<TD> </TD>\n\t<TD> </TD>\n</TR>\n<TR>\n\t<TD> </TD>\n\t<TD> </TD>\n</TR>\n</TABLE>");
    std::vector<std::pair<int, int>> asked;
    const auto cell = [&](int r, int c, TSkeletonCell& made) {
        asked.push_back({r, c});
        made = {"<TD>", std::to_string(r) + "," + std::to_string(c), "</TD>"};
        return !(r == 2 && c == 1);  // the fourth dialog is cancelled
    };
    EXPECT_FALSE(SkeletonTableLines(3, 2, false, upper, {}, cell, lines));
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{1, 1}, {1, 2}, {2, 1}}));
    const auto caption = [](AnsiString& line) {
        line = "<CAPTION>c</CAPTION>";
        return true;
    };
    ASSERT_TRUE(SkeletonTableLines(1, 1, false, upper, caption, [](int, int, TSkeletonCell& made) {
        made = {"<TH>", "x", "</TH>"};
        return true;
    }, lines));
    EXPECT_EQ(PageToolsJoined(lines), "<TABLE BORDER=\"0\">\n<CAPTION>c</CAPTION>\n<TR>\n     <TH>\n     x\n     </TH>\n</TR>\n</TABLE>");
}

TEST(Comments, StylesTable) {
    using S = TCommentStyle;
    struct Case {
        S style;
        const char* memo;
        const char* comment;
    } cases[] = {
        {S::Html, "one", "<!-- one -->"},
        {S::Html, "a\r\nb\r\n\r\n", "<!--\r\na\r\nb\r\n-->"},
        {S::Html, "", "<!--  -->"},
        {S::Css, "one", "/* one */"},
        {S::JsBlock, "one", "/*one*/"},
        {S::JsBlock, "a\nb", "/*\r\na\r\nb\r\n*/"},
        {S::JsBlock, "", ""},
        {S::JsLine, "a\r\nb", "// a\r\n// b\r\n"},
        {S::Sql, "q", "# q\r\n"},
        {S::Vbs, "v", "' v\r\n"},
        {S::Jsp, "j", "<%-- j --%>"},
        {S::ColdFusion, "a\nb", "<!---\r\na\r\nb\r\n--->"},
        {S::JavaDoc, "d", "/**\r\n* d\r\n*/"},
        {S::Semicolon, "s", "; s\r\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(BuildComment(c.style, c.memo), c.comment) << c.memo;
    EXPECT_EQ(DefaultCommentStyle(3, false), S::JsLine);
    EXPECT_EQ(DefaultCommentStyle(3, true), S::Html);
    EXPECT_EQ(AdaptCommentStyle(S::JsLine, "a\r\nb"), S::JsBlock);
    EXPECT_EQ(AdaptCommentStyle(S::PhpBlock, "a"), S::PhpLine);
    EXPECT_EQ(CommentReeditText("<!-- word -->"), "word");
    // The comment around the caret is what re-editing takes.
    const std::string_view page = "<p>a</p><!-- note --><b>";
    size_t start = 0, end = 0;
    for (size_t caret : {8u, 12u, 20u}) {
        ASSERT_TRUE(documents::CommentBoundsAt(page, caret, start, end)) << caret;
        EXPECT_EQ(page.substr(start, end - start), "<!-- note -->");
    }
    EXPECT_FALSE(documents::CommentBoundsAt(page, 3, start, end));
    EXPECT_FALSE(documents::CommentBoundsAt(page, 22, start, end));
    TDocumentHeader doc;
    doc.FileName = "/x/strona.html";
    doc.Modified = "05.03.2026 14:05:09";
    doc.Size = 42;
    doc.Tasks = {{"Popraw", ""}, {" Dodaj\r\n  menu ", "szybko"}};
    EXPECT_EQ(PageToolsJoined(DocumentHeaderLines(doc)),
              language::Ansi("Nazwa dokumentu  : strona.html\nAutor dokumentu  : (nieznany)\nStatus dokumentu : (nieokreślony)\n"
                             "Rozmiar pliku    : 42\nData modyfikacji : 05.03.2026 14:05:09\n\nPrzypisane zadania do wykonania:\n"
                             "Zadanie 1 : Popraw ()\nZadanie 2 : Dodaj menu (szybko)"));
}

// Texts go into the script's strings escaped, so a quote or a line break cannot end them.
TEST(ScriptSnippets, CallsWithEscapedTexts) {
    EXPECT_EQ(MessageBoxScript(TMessageBoxKind::Prompt, "Name?", "Anna"), "prompt(\"Name?\",\"Anna\");");
    EXPECT_EQ(MessageBoxScript(TMessageBoxKind::Alert, "Say \"hi\"\r\n</script>", ""),
              "alert(\"Say \\\"hi\\\"\\r\\n<\\/script>\");");
    EXPECT_EQ(MessageBoxScript(TMessageBoxKind::Confirm, "a\\b", ""), "confirm(\"a\\\\b\");");
    std::array<bool, 8> none{};
    EXPECT_EQ(WindowOpenScript("page.html", "", none, 600, 400), "window.open('page.html', '', 'height=400,width=600');");
    EXPECT_EQ(WindowOpenScript("p.html", "w", none, 0, 300), "window.open('p.html', 'w', 'height=300');");
    EXPECT_EQ(WindowOpenScript("", "", none, 0, 0), "window.open('', '', '');");
    std::array<bool, 8> some{};
    some[0] = some[3] = true;
    EXPECT_EQ(WindowOpenScript("it's.html", "", some, 0, 0), "window.open('it\\'s.html', '', 'toolbar,resizable');");
    EXPECT_EQ(NoScriptText("a\nb"), "a\r\nb\r\n");
}

TEST(KeywordsBuilder, CountsShowsAndJoins) {
    TOBKeywordsList list;
    CollectKeywords(language::Ansi("<p class=\"dom\">Dom, dom i DOM.</p> 2026 12 34 &nbsp; &oacute;wka ogród ab-cd"), 3, list);
    ASSERT_GE(list.Count(), 1);
    EXPECT_EQ(list.GetWord(0), "dom");
    EXPECT_EQ(list.GetOccurrences(0), 3);
    EXPECT_EQ(list.IndexOf("i"), -1);
    EXPECT_EQ(list.IndexOf("2026"), -1);
    EXPECT_EQ(list.IndexOf("nbsp"), -1);
    EXPECT_GE(list.IndexOf(language::Ansi("ogród")), 0);
    EXPECT_GE(list.IndexOf("ab-cd"), 0);
    const std::vector<TOBKeyword> shown = ShownKeywords(list, 2, true);
    ASSERT_EQ(shown.size(), 1u);
    list.Add("ab-cd");
    EXPECT_EQ(ShownKeywords(list, 2, true).size(), 2u);
    EXPECT_EQ(ShownKeywords(list, 1, false).front().Word, "ab-cd");
    EXPECT_EQ(CheckedKeywordsText({"a", "b", "c"}, 3), "a, b, c");
    EXPECT_EQ(CheckedKeywordsText({"a", "b"}, 1), "a\r\nb");
    EXPECT_EQ(CheckedKeywordsText({"c++", "d"}, 2), "c,,,d");
}

} // namespace
