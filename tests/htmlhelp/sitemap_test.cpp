#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "htmlhelp/sitemap.h"

using namespace htmlhelp;

namespace {

TTocNode Topic(const char* name, const char* local)
{
    TTocNode n;
    n.Item.Name = name;
    n.Item.Local = local;
    return n;
}

std::vector<TTocNode> SampleContents()
{
    TTocNode book = Topic("Rozdział \"pierwszy\"", "");
    book.Item.Kind = 0;
    TTocNode page = Topic("Strona", "sub/page.htm#a");
    page.Item.WindowName = "main";
    page.Item.FrameName = "right";
    page.Item.ImageNumber = 11;
    page.Item.Url = "http://example.org/";
    book.Children.push_back(page);
    book.Children.push_back(Topic("Inna pomoc", "other.chm::/x/y.htm"));
    TTocNode merge = Topic("Scalona", "other.chm::/toc.hhc");
    merge.Item.Kind = 0;
    TTocNode emptyBook = Topic("Pusta", "");
    emptyBook.Item.Kind = 0;  // no children, no merge: reads back as a topic
    return {book, merge, emptyBook, Topic("O'Brien & <Co>", "obrien.htm")};
}

void ExpectSameToc(const std::vector<TTocNode>& a, const std::vector<TTocNode>& b)
{
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        const TTOCItem &x = a[i].Item, &y = b[i].Item;
        EXPECT_EQ(x.Name, y.Name);
        EXPECT_EQ(x.Local, y.Local);
        EXPECT_EQ(x.Url, y.Url);
        EXPECT_EQ(x.WindowName, y.WindowName);
        EXPECT_EQ(x.FrameName, y.FrameName);
        EXPECT_EQ(x.ImageNumber, y.ImageNumber);
        ExpectSameToc(a[i].Children, b[i].Children);
    }
}

} // namespace

TEST(SitemapContents, WrittenFileReadsBackToTheSameTree)
{
    TSiteProperties props;
    props.DefaultWindow = "main";
    props.DefaultFrame = "right";
    props.Font = "Tahoma,8";
    props.Charset = "238,  EASTEUROPE";
    props.FolderIcons = true;
    props.ItemColour = 0x0000FF;
    props.WindowStyles[12] = true;
    props.WindowStyles[9] = true;
    const std::vector<TTocNode> nodes = SampleContents();
    const AnsiString text = BuildContentsFileText(props, nodes);

    TSiteProperties readProps;
    std::vector<TTocNode> read;
    ASSERT_TRUE(ParseContentsText(text, readProps, read));
    ExpectSameToc(read, nodes);
    EXPECT_EQ(read[0].Item.Kind, 0);  // has children
    EXPECT_EQ(read[1].Item.Kind, 0);  // merge reference
    EXPECT_EQ(read[2].Item.Kind, 1);  // an empty category comes back a topic
    EXPECT_EQ(readProps.DefaultWindow, "main");
    EXPECT_EQ(readProps.DefaultFrame, "right");
    EXPECT_EQ(readProps.Font, "Tahoma,8");
    EXPECT_EQ(readProps.Charset, "238,  EASTEUROPE");
    EXPECT_TRUE(readProps.FolderIcons);
    EXPECT_EQ(readProps.ItemColour, 0x0000FFu);
    EXPECT_EQ(readProps.BackgroundColour, kNoColour);
    EXPECT_EQ(readProps.WindowStyles, props.WindowStyles);
    EXPECT_EQ(BuildContentsFileText(readProps, read), text);
}

TEST(SitemapContents, ExactTextOfASmallFile)
{
    TTocNode book = Topic("Book", "");
    book.Children.push_back(Topic("Page", "p.htm"));
    const AnsiString list = BuildTocListText({book}, 1);
    EXPECT_EQ(list,
              "<ul>\r\n"
              "\t<li><object type=\"text/sitemap\">\r\n"
              "\t\t<param name=\"Name\" value=\"Book\">\r\n"
              "\t\t</object>\r\n"
              "\t\t<ul>\r\n"
              "\t\t\t<li><object type=\"text/sitemap\">\r\n"
              "\t\t\t\t<param name=\"Name\" value=\"Page\">\r\n"
              "\t\t\t\t<param name=\"Local\" value=\"p.htm\">\r\n"
              "\t\t\t\t</object>\r\n"
              "\t\t\t</li>\r\n"
              "\t\t</ul>\r\n"
              "\t</li>\r\n"
              "</ul>\r\n");
    EXPECT_EQ(BuildTocListText({book}, 0),
              "<ul>\r\n\t<li>\r\n\t\tBook\r\n\t\t<ul>\r\n\t\t\t<li>\r\n\t\t\t\t<a href=\"p.htm\">Page</a>\r\n"
              "\t\t\t</li>\r\n\t\t</ul>\r\n\t</li>\r\n</ul>\r\n");
    const AnsiString file = BuildContentsFileText(TSiteProperties(), {book});
    EXPECT_EQ(file.rfind("</object>\r\n\r\n<ul>", AnsiString::npos) != AnsiString::npos, true);
    EXPECT_NE(file.find("charset=windows-1250\">"), AnsiString::npos);
    EXPECT_EQ(file.substr(file.size() - 25), "</ul>\r\n\r\n</body>\r\n</html>");
}

TEST(SitemapContents, LinksIntoCompiledHelpAndMergeReferences)
{
    TTocNode merge = Topic("M", "other.chm::/toc.hhc");
    const AnsiString list = BuildTocListText({Topic("T", "other.chm::/a.htm"), merge}, 1);
    EXPECT_NE(list.find("<param name=\"Local\" value=\"other.chm::/a.htm\">"), AnsiString::npos);
    EXPECT_EQ(list.find("<param name=\"Local\" value=\"other.chm::/toc.hhc\">"), AnsiString::npos);
    EXPECT_NE(list.find("</object>\r\n\t\t<object type=\"text/sitemap\">\r\n\t\t<param name=\"Merge\" "
                        "value=\"other.chm::/toc.hhc\">\r\n\t\t</object>"),
              AnsiString::npos);
}

TEST(SitemapContents, NamesAreEscapedForHtmlAndDecodedOnReading)
{
    const std::vector<TTocNode> nodes = {Topic("\"Cytat\" i 'apostrof' & <tag> &#20013;", "a.htm")};
    const AnsiString list = BuildTocListText(nodes, 1);
    EXPECT_NE(list.find("value=\"&quot;Cytat&quot; i &#39;apostrof&#39; &amp; &lt;tag&gt; &#20013;\""),
              AnsiString::npos);
    TSiteProperties props;
    std::vector<TTocNode> read;
    ASSERT_TRUE(ParseContentsText(list, props, read));
    EXPECT_EQ(read[0].Item.Name, nodes[0].Item.Name);
}

TEST(SitemapReading, ParameterTokens)
{
    struct Case {
        const char* line;
        const char* name;
        const char* value;
    } cases[] = {
        {"<param name=\"Name\" value=\"Three word name\">", "name", "Three word name"},
        {"<param  name=\"Local\"   value=\"a.htm\">", "local", "a.htm"},
        {"<PARAM NAME=\"ImageNumber\" VALUE=\"7\">", "imagenumber", "7"},
        {"<param name=\"Name\">", "name", ""},
        {"<param value=\"x\">", "", "x"},
    };
    for (const Case& c : cases) {
        AnsiString name, value;
        ParseParamTokens(SplitParamTokens(c.line), name, value);
        EXPECT_EQ(name, c.name) << c.line;
        EXPECT_EQ(value, c.value) << c.line;
    }
    // The tag ends at the first ">", so a value holding ">" is cut there.
    const std::vector<AnsiString> tags = ExtractSitemapTags("<param name=\"Name\" value=\"a>b\">");
    ASSERT_EQ(tags.size(), 1u);
    AnsiString name, value;
    ParseParamTokens(SplitParamTokens(tags[0]), name, value);
    EXPECT_EQ(value, "a");
}

TEST(SitemapReading, SitePropertyFonts)
{
    struct Case {
        const char* value;
        const char* font;
        const char* charset;
    } cases[] = {
        {"Tahoma,10,238", "Tahoma,10", "238,  EASTEUROPE"},
        {"Tahoma,10,0", "Tahoma,10", "000,  ANSI"},
        {"Tahoma,10", "Tahoma,10", "001,  DEFAULT"},
        {",8,204", ",8", "204,  RUSSIAN"},  // what the writer gives without a font
    };
    for (const Case& c : cases) {
        TSiteProperties p;
        ReadSiteProperties({AnsiString("<param name=\"Font\" value=\"") + c.value + "\">"}, p, true);
        EXPECT_EQ(p.Font, c.font) << c.value;
        EXPECT_EQ(p.Charset, c.charset) << c.value;
    }
}

TEST(SitemapReading, WindowStyleValues)
{
    TSiteProperties p;
    EXPECT_EQ(p.WindowStylesValue(), 0x800025u);
    EXPECT_EQ(p.ExWindowStylesValue(), 0x200u);
    p.WindowStyles.fill(true);
    p.SetWindowStyleChecks("0x800025");
    for (size_t i = 0; i < 13; ++i) {
        const bool extended = SitemapStyleEntries()[i].Extended;
        EXPECT_EQ(p.WindowStyles[i], extended || i <= 3) << i;
    }
    p.SetExWindowStyleChecks("$4000");
    EXPECT_TRUE(p.WindowStyles[11]);
    EXPECT_FALSE(p.WindowStyles[4]);
    p.SetWindowStyleChecks("nonsense");
    EXPECT_FALSE(p.WindowStyles[0]);
}

TEST(SitemapReading, FileWithoutListGivesPropertiesOnlyAndEmptyTextIsRefused)
{
    TSiteProperties p;
    std::vector<TTocNode> nodes{Topic("old", "")};
    EXPECT_FALSE(ParseContentsText("", p, nodes));
    EXPECT_FALSE(ParseContentsText("<html><body>nothing</body></html>", p, nodes));
    EXPECT_EQ(nodes.size(), 1u);
    ASSERT_TRUE(ParseContentsText("<object><param name=\"WindowName\" value=\"w\"></object>", p, nodes));
    EXPECT_TRUE(nodes.empty());
    EXPECT_EQ(p.DefaultWindow, "w");
}

TEST(SitemapReading, HandWrittenContentsWithoutClosingItems)
{
    const char* text =
        "<HTML><BODY>\n<UL>\n<LI> <OBJECT type=\"text/sitemap\">\n<param name=\"Name\" value=\"Intro\">\n"
        "<param name=\"Local\" value=\"intro.htm\">\n</OBJECT>\n<UL>\n"
        "<LI> <OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"Deep\"><param name=\"Local\" "
        "value=\"deep.htm\"></OBJECT>\n</UL>\n"
        "<LI> <OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"Next\"></OBJECT>\n</UL>\n</UL></BODY>";
    TSiteProperties p;
    std::vector<TTocNode> nodes;
    ASSERT_TRUE(ParseContentsText(text, p, nodes));
    ASSERT_EQ(nodes.size(), 2u);
    EXPECT_EQ(nodes[0].Item.Name, "Intro");
    EXPECT_EQ(nodes[0].Item.Kind, 0);
    ASSERT_EQ(nodes[0].Children.size(), 1u);
    EXPECT_EQ(nodes[0].Children[0].Item.Local, "deep.htm");
    EXPECT_EQ(nodes[1].Item.Name, "Next");
}

namespace {

TIdxNode Keyword(const char* name, std::vector<AnsiString> locals, std::vector<AnsiString> titles)
{
    TIdxNode n;
    n.Item.Name = name;
    n.Item.Locals = std::move(locals);
    n.Item.Titles = std::move(titles);
    return n;
}

void ExpectSameIdx(const std::vector<TIdxNode>& a, const std::vector<TIdxNode>& b)
{
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].Item.Name, b[i].Item.Name);
        EXPECT_EQ(a[i].Item.Locals, b[i].Item.Locals);
        EXPECT_EQ(a[i].Item.Titles, b[i].Item.Titles);
        EXPECT_EQ(a[i].Item.Url, b[i].Item.Url);
        EXPECT_EQ(a[i].Item.WindowName, b[i].Item.WindowName);
        ExpectSameIdx(a[i].Children, b[i].Children);
    }
}

} // namespace

TEST(SitemapIndex, KeywordsWithSeveralLinksAndThreeLevels)
{
    TIdxNode top = Keyword("Pętle", {"loops.htm", "for.htm#x", "other.chm::/w.htm"}, {"Pętle", "for", "While 'x'"});
    top.Item.WindowName = "main";
    TIdxNode mid = Keyword("for", {"for.htm"}, {"for"});
    mid.Children.push_back(Keyword("break", {"break.htm"}, {"break"}));
    top.Children.push_back(mid);
    const std::vector<TIdxNode> nodes = {top, Keyword("Bez łącza", {}, {})};
    const AnsiString text = BuildIndexFileText(TSiteProperties(), nodes);
    // Balanced lists and no closing items in an index.
    EXPECT_EQ(text.find("</li>"), AnsiString::npos);
    size_t open = 0, close = 0;
    for (size_t p = 0; (p = text.find("<ul>", p)) != AnsiString::npos; ++p) ++open;
    for (size_t p = 0; (p = text.find("</ul>", p)) != AnsiString::npos; ++p) ++close;
    EXPECT_EQ(open, 3u);
    EXPECT_EQ(close, 3u);
    EXPECT_NE(text.find("\t\t<param name=\"Name\" value=\"Bez łącza\">\r\n\t\t</object>"), AnsiString::npos);

    TSiteProperties props;
    std::vector<TIdxNode> read;
    ASSERT_TRUE(ParseIndexText(text, props, read));
    ExpectSameIdx(read, nodes);
}

TEST(SitemapIndex, OneNameAndOneLinkTitlesTheLinkWithTheKeyword)
{
    const char* text = "<ul><li><object type=\"text/sitemap\"><param name=\"Name\" value=\"Key\">"
                       "<param name=\"Local\" value=\"a.htm\"><param name=\"Local\" value=\"b.htm\"></object></li></ul>";
    TSiteProperties p;
    std::vector<TIdxNode> nodes;
    ASSERT_TRUE(ParseIndexText(text, p, nodes));
    ASSERT_EQ(nodes.size(), 1u);
    EXPECT_EQ(nodes[0].Item.Locals, (std::vector<AnsiString>{"a.htm", "b.htm"}));
    EXPECT_EQ(nodes[0].Item.Titles, (std::vector<AnsiString>{"Key", "Key"}));
}

TEST(SitemapReading, RandomAndMutatedFilesNeverCrash)
{
    TIdxNode top = Keyword("k", {"a.htm"}, {"k"});
    top.Children.push_back(Keyword("s", {"b.htm"}, {"s"}));
    const AnsiString seeds[] = {BuildContentsFileText(TSiteProperties(), SampleContents()),
                                BuildIndexFileText(TSiteProperties(), {top})};
    std::mt19937 rng(11);
    for (const AnsiString& seed : seeds) {
        for (int round = 0; round < 1500; ++round) {
            AnsiString text = seed;
            for (int e = 0, n = 1 + static_cast<int>(rng() % 10); e < n; ++e) {
                const size_t pos = rng() % (text.size() + 1);
                switch (rng() % 3) {
                case 0: text.insert(pos, 1, static_cast<char>(rng() % 256)); break;
                case 1: if (pos < text.size()) text.erase(pos, 1 + rng() % 16); break;
                default: text.insert(pos, AnsiString("<ul></ul><li>\"=>")); break;
                }
            }
            TSiteProperties p;
            std::vector<TTocNode> toc;
            std::vector<TIdxNode> idx;
            if (ParseContentsText(text, p, toc))
                BuildContentsFileText(p, toc);
            if (ParseIndexText(text, p, idx))
                BuildIndexFileText(p, idx);
        }
    }
    AnsiString bytes;
    for (int i = 0; i < 20000; ++i)
        bytes += static_cast<char>(rng() % 256);
    TSiteProperties p;
    std::vector<TTocNode> toc;
    ParseContentsText(bytes, p, toc);
}

TEST(SitemapContents, TheDefaultCharacterSetReadsBack)
{
    for (const char* charset : {"001,  DEFAULT", "000,  ANSI"}) {
        TSiteProperties props;
        props.Font = "Tahoma,8";
        props.Charset = charset;
        TSiteProperties read;
        std::vector<TTocNode> nodes;
        ASSERT_TRUE(ParseContentsText(BuildContentsFileText(props, SampleContents()), read, nodes));
        EXPECT_EQ(read.Charset, charset);
    }
}

// A file nested far deeper than any help is refused with a message, never a crash; one
// just inside the bound reads.
TEST(SitemapReading, DeeplyNestedListsAreRefused)
{
    auto nested = [](int depth) {
        std::string text = "<html><body>";
        for (int i = 0; i < depth; ++i)
            text += "<ul><li><object type=\"text/sitemap\"><param name=\"Name\" value=\"x\"></object>\n";
        for (int i = 0; i < depth; ++i)
            text += "</ul>\n";
        return text + "</body></html>";
    };
    TSiteProperties props;
    std::vector<TTocNode> toc;
    std::vector<TIdxNode> idx;
    EXPECT_THROW(ParseContentsText(nested(50000), props, toc), foundation::Error);
    EXPECT_THROW(ParseIndexText(nested(50000), props, idx), foundation::Error);
    ASSERT_TRUE(ParseContentsText(nested(kMaxSitemapDepth), props, toc));
    int depth = 0;
    for (const std::vector<TTocNode>* level = &toc; !level->empty(); level = &level->front().Children)
        ++depth;
    EXPECT_EQ(depth, kMaxSitemapDepth);
}
