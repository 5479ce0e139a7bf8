// The site map's link reading: addresses split into parts, links found in pages, style
// sheets and PHP blocks, and the crawler's order of events over a small site on disk.
#include <filesystem>
#include <fstream>
#include <map>

#include <gtest/gtest.h>

#include "common/isolated_env.h"
#include "projects/href_linker.h"
#include "projects/href_parser.h"

using namespace projects;
namespace fs = std::filesystem;

namespace {

std::vector<std::string> LinkTexts(const THREFDocument& doc) {
    std::vector<std::string> out;
    for (int i = 0; i < doc.Links.Count(); ++i) out.push_back(doc.Links.Text(i));
    return out;
}

THREFDocument Parsed(const char* address, std::vector<AnsiString> lines) {
    THREFDocument doc;
    doc.HREF.SetURL(address);
    doc.Lines = std::move(lines);
    doc.Parse();
    return doc;
}

void Write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

} // namespace

TEST(HrefParser, AddressesSplitIntoTheirParts) {
    const THREF a("http://host:8080/~ann/docs/a%20b.htm?x=1#top");
    EXPECT_EQ(a.Protocol, "http://");
    EXPECT_EQ(a.Host, "host");
    EXPECT_EQ(a.Port, "8080");
    EXPECT_EQ(a.DefaultPort, "80");
    EXPECT_EQ(a.UserDir, "/~ann");
    EXPECT_EQ(a.Path, "/docs/");
    EXPECT_EQ(a.Document, "a b.htm");
    EXPECT_EQ(a.Extension, ".htm");
    EXPECT_EQ(a.ExtKey, ".HTM.");
    EXPECT_EQ(a.Query, "x=1");
    EXPECT_EQ(a.Fragment, "top");
    EXPECT_EQ(a.GetFullURL(), "http://host:8080/~ann/docs/a b.htm?x=1");
    EXPECT_EQ(a.GetKind(), feHTML);

    // The first "#" and the first "?" split: what follows may hold more of them.
    const THREF fragment("index.html#a#b");
    EXPECT_EQ(fragment.Document, "index.html");
    EXPECT_EQ(fragment.Fragment, "a#b");
    const THREF query("page.php?a=1?b=2#x?y");
    EXPECT_EQ(query.Document, "page.php");
    EXPECT_EQ(query.Query, "a=1?b=2");
    EXPECT_EQ(query.Fragment, "x?y");

    EXPECT_EQ(THREF("ftp://jan:tajne@example.org/pub/x.zip").GetBaseURL(), "ftp://jan:tajne@example.org/pub/x.zip");
    EXPECT_EQ(THREF("ftp://jan@example.org/pub/x.zip").GetBaseURL(), "ftp://example.org/pub/x.zip");

    struct Case {
        const char* address;
        std::uint8_t protocolKind;
        TExtentions kind;
        const char* path;
        const char* document;
    };
    const Case cases[] = {
        {"C:\\Site\\Index.HTML", 4, feHTML, "C:/Site/", "Index.HTML"},
        {"/home/u/site/a.css", 4, feCSS, "/home/u/site/", "a.css"},
        {"mailto:joe@example.org", 0, feRoot, "", ""},  // the part after "@" reads as a host
        {"http://example.org", 1, feRoot, "", ""},
        {"https://example.org/docs/", 1, feRoot, "/docs/", ""},
        {"img/a:b.gif", 4, feIMG, "img/", "a:b.gif"},
        {"C:/x.htm", 4, feHTML, "C:/", "x.htm"},
        {"news", 4, feUnknown, "", "news"},
        {"film.AVI", 4, feMEDIA, "", "film.AVI"},
        {"file:///home/u/a.php", 3, fePHP, "/home/u/", "a.php"},
        {"ftp://host/a+b%41%zz.js", 2, feScript, "/", "a bA.js"},
        {"./a/./b.pl", 4, fePERL, "./a/", "b.pl"},
    };
    for (const Case& c : cases) {
        const THREF h(c.address);
        EXPECT_EQ(h.GetProtocolKind(), c.protocolKind) << c.address;
        EXPECT_EQ(h.GetKind(), c.kind) << c.address;
        EXPECT_EQ(h.Path, c.path) << c.address;
        EXPECT_EQ(h.Document, c.document) << c.address;
    }
}

TEST(HrefParser, RelativeLinksResolveAgainstTheirPage) {
    const THREF page("http://example.org/site/index.html");
    struct Case {
        const char* link;
        const char* url;
    };
    const Case cases[] = {
        {"a.htm", "http://example.org/site/a.htm"},
        {"sub/b.htm?x=2#f", "http://example.org/site/sub/b.htm?x=2"},
        {"/root.htm", "http://example.org/root.htm"},
        {"#top", "http://example.org/site/"},
        {"mailto:a@b.c", "mailto:b.c"},  // never resolved
        {"http://other.org/x.htm", "http://other.org/x.htm"},
    };
    for (const Case& c : cases) {
        THREF link(c.link);
        link.ResolveAgainst(page);
        EXPECT_EQ(link.GetURL(), c.url) << c.link;
    }
    THREF local("pics/a.gif");
    local.ResolveAgainst(THREF("/home/u/site/index.html"));
    EXPECT_EQ(local.GetURL(), "/home/u/site/pics/a.gif");
}

TEST(HrefParser, AttributeValuesAndCallArguments) {
    struct Case {
        const char* tag;
        const char* name;
        const char* value;
    };
    const Case cases[] = {
        {" HREF=page.htm", "HREF", "page.htm"},
        {" href='page.php?id=5'", "HREF", "page.php?id5"},
        {" src='a+b.gif' alt=x", "SRC", "a b.gif"},
        {" href = \"x.htm\" >", "href", "  x.htm"},
        {" title=\"a\"", "HREF", ""},
        {" href=\"it's.htm\"", "HREF", "its.htm"},
        {" href=a.htm>rest", "HREF", "a.htm"},
    };
    for (const Case& c : cases) EXPECT_EQ(GetTagAttrValue(c.tag, c.name), c.value) << c.tag;
    EXPECT_EQ(GetFunctionArgument("(\"inc/menu.php\")", 0), "inc/menu.php");
    EXPECT_EQ(GetFunctionArgument("('a', 'b', 'c')", 1), " b");
    EXPECT_EQ(GetFunctionArgument("(\"Location: page.php\")", 0), "page.php");
}

TEST(HrefParser, PagesStyleSheetsAndScriptsGiveTheirLinks) {
    std::vector<std::string> scripts;
    THREFDocument doc;
    doc.HREF.SetURL("/site/index.php");
    doc.OnFoundScript = [&](THREFDocument&, const AnsiString& name, const AnsiString&) { scripts.push_back(name); };
    doc.Lines = {"<html><head><title>Strona</title>",
                 "<link rel=stylesheet href=\"css/a.css\"><style>body { background: url('img/bg.gif') }",
                 "p { background: URL(img/no.gif) }</style>",
                 "<script src=\"js/a.js\"></script><script>var x = 1;</script></head>",
                 "<body background=\"img/tlo.gif\"><a href=\"Page.htm\">1</a><A HREF='page.htm'>2</A>",
                 "<a name=\"x\">no href</a><a href=\"#\">hash</a><img src=\"a.png\"><iframe src=\"f.html\"></iframe>",
                 "<?php include(\"inc/menu.php\"); header(\"Location: gone.php\"); ?>",
                 "<% Response.Write(1) %><!-- <a href=\"c.htm\"> -->"};
    doc.Parse();
    EXPECT_EQ(doc.Title, "Strona");
    // A link inside a comment is found: only the comment's own tag is skipped.
    EXPECT_EQ(LinkTexts(doc), (std::vector<std::string>{"a.png", "c.htm", "css/a.css", "f.html", "img/bg.gif", "img/tlo.gif",
                                                         "inc/menu.php", "js/a.js", "Page.htm"}));
    EXPECT_EQ(scripts, (std::vector<std::string>{"SCRIPT", "?PHP", "%"}));

    const THREFDocument css = Parsed("/site/a.css", {"h1 { background:url(\"h.png\") }", "p{background: url(p.png)}"});
    EXPECT_EQ(LinkTexts(css), (std::vector<std::string>{"h.png", "p.png"}));
    // A script start tag without its end ends the scan.
    const THREFDocument cut = Parsed("/site/b.htm", {"<a href=\"1.htm\"><script>x", "<a href=\"2.htm\">"});
    EXPECT_EQ(LinkTexts(cut), std::vector<std::string>{"1.htm"});
    // Pictures are not scanned.
    EXPECT_EQ(Parsed("/site/a.gif", {"<a href=\"x.htm\">"}).Links.Count(), 0);
    // Links of the chosen kinds, once per address.
    THREFDocument two = Parsed("/site/index.html", {"<a href=\"a.htm\"><a href=\"./a.htm\"><img src=\"i.gif\">"});
    for (int i = 0; i < two.Links.Count(); ++i) two.Links.GetHREF(i).ResolveAgainst(two.HREF);
    const TLinkUrlList links = two.GetLinks({feHTML});
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links[0].first, "/site/a.htm");
}

class HrefLinker : public vorlan::test::IsolatedTest {};

TEST_F(HrefLinker, CrawlsDepthFirstOnceAndReportsInOrder) {
    const fs::path site = env.TempDir() / "site";
    Write(site / "index.html", "<a href=\"a.htm\"></a><a href=\"b.htm\"></a><a href=\"gone.htm\"></a><img src=\"p.gif\">");
    Write(site / "a.htm", "<a href=\"b.htm\"></a><a href=\"index.html\"></a><a href=\"deep.htm\"></a>");
    Write(site / "b.htm", "<a href=\"http://example.org/x.htm\"></a>");
    Write(site / "deep.htm", "<a href=\"deeper.htm\"></a>");
    Write(site / "p.gif", "GIF89a");
    THREFLinker linker;
    linker.ShowLinks.Include(feRoot);
    std::vector<std::string> events;
    std::map<std::string, int> states;
    linker.OnNewDocument = [&](THREF& link) {
        events.push_back("new " + link.Document + " " + std::to_string(link.Level));
        states[link.Document] = link.State;
    };
    linker.OnDocumentParsed = [&](THREFDocument& doc, const TLinkUrlList& links) {
        std::string names;
        for (const auto& l : links) names += " " + l.second->Document;
        events.push_back("done " + doc.HREF.Document + ":" + names);
    };
    linker.Start(site.string() + "/index.html");
    EXPECT_EQ(events, (std::vector<std::string>{
                          "new index.html 0",
                          "new a.htm 1",
                          "new deep.htm 2",
                          "done deep.htm:",  // at the depth limit its links are not collected
                          "new deep.htm 2",
                          "done a.htm: b.htm deep.htm index.html",
                          "new a.htm 1",
                          "new b.htm 1",
                          "new x.htm 2",  // announced, never loaded (local pages only)
                          "done x.htm:",
                          "new x.htm 2",
                          "done b.htm: x.htm",
                          "new b.htm 1",
                          "new gone.htm 1",
                          "done gone.htm:",
                          "new gone.htm 1",
                          "new p.gif 1",
                          "done p.gif:",
                          "new p.gif 1",
                          "done index.html: a.htm b.htm gone.htm p.gif",
                      }));
    EXPECT_EQ(states["b.htm"], 2);
    EXPECT_EQ(states["x.htm"], 1);
    EXPECT_EQ(states["gone.htm"], 1);
    EXPECT_EQ(states["p.gif"], 1);  // pictures are never loaded

    // Stopping in the middle announces nothing more; open documents are still finished.
    events.clear();
    int calls = 0;
    linker.OnHasBeenAborted = [&] { return ++calls > 2; };
    linker.Start(site.string() + "/index.html");
    EXPECT_EQ(events, (std::vector<std::string>{"new index.html 0", "new a.htm 1", "done a.htm: b.htm deep.htm index.html",
                                                "done index.html: a.htm b.htm gone.htm p.gif"}));
    EXPECT_TRUE(linker.Aborted());
}
