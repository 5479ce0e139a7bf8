// The document facts of a fixture page: text facts, counts, link counts by kind and the
// embedded files with their sizes (also through its style sheet), and the link that leads
// out of the page's folder.
#include <filesystem>

#include "documents/page_facts.h"
#include "documents_fixture.h"
#include "language/lang_text.h"

namespace documents::test {

namespace {

// Feeds page text to TDocInfoObj::Analyze and compares the facts it gathers. The text is passed in
// as a string, while the path gives the folder in which relative links are looked up, so the first
// test writes the pictures and the style sheet to disk but not the page. PageText is tied to the
// numbers expected there: adding a line break, link or picture to it changes the counts. The
// second test uses short strings that need no files.
std::string PageText() {
    // Holds 15 line breaks, one of them inside the title, and the last line has none. LineCount is
    // therefore 15, the number of breaks, and the title comes out with a single space where it was
    // broken.
    return "<html><head>\r\n"
           "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">\r\n"
           "<meta name=\"author\" content=\"Jan Kowalski\">\r\n"
           "<meta name=\"keywords\" content=\"strona, test\">\r\n"
           "<meta name=\"description\" content=\"Opis\">\r\n"
           "<meta http-equiv=\"creation-date\" content=\"2026-01-02\">\r\n"
           "<title>Strona\r\n testowa</title>\r\n"
           "<link rel=\"stylesheet\" href=\"site.css\">\r\n"
           "</head><body>\r\n"
           "<a name=\"top\"></a><A NAME=second></A>\r\n"
           "<p>Ala ma kota i 12 34 psy.</p>\r\n"
           "<img src=\"a.png\"> <img src=\"a.png\"> <img src=\"missing.png\"> <img src=\"out.png\">\r\n"
           "<img src=\"http://example.com/r.png\">\r\n"
           "<a href=\"other.html\">x</a> <a href=\"#top\">t</a> <a href=\"http://example.com/\">r</a>\r\n"
           "</body></html>";
}

class DocInfoTest : public DocumentsTest {};

TEST_F(DocInfoTest, FactsCountsAndEmbeddedFilesOfAFixturePage) {
    Write("a.png", std::string(1000, 'a'));
    Write("site.css", "body { background: url(bg.png) }\r\n");
    Write("bg.png", std::string(300, 'b'));
    // A picture that is a link to a file outside the page's folder is not followed.
    fs::create_directories(env.Root() / "elsewhere");
    vorlan::test::WriteFileBytes(env.Root() / "elsewhere" / "secret.png", std::string(5000, 's'));
    // If the link were followed, out.png would be listed as existing with 5000 bytes and the
    // embedded total would be 6334 instead of 1334.
    fs::create_symlink(env.Root() / "elsewhere" / "secret.png", dir / "out.png");

    TDocInfoObj info;
    info.Analyze(Path("page.html"), PageText(), true);
    EXPECT_EQ(info.Charset, "Unicode UTF-8");
    EXPECT_EQ(info.Title, "Strona testowa");
    EXPECT_EQ(info.Author, "Jan Kowalski");
    EXPECT_EQ(info.Keywords, "strona, test");
    EXPECT_EQ(info.Description, "Opis");
    EXPECT_EQ(info.CreationDate, "2026-01-02");
    EXPECT_EQ(info.BaseHref, NotGivenText());
    EXPECT_EQ(info.StyleSheet, "site.css");
    EXPECT_EQ(info.LineCount, 15);
    EXPECT_EQ(info.AnchorCount, 2);

    EXPECT_EQ(info.LocalPageLinks, 1);
    EXPECT_EQ(info.AnchorLinks, 1);
    EXPECT_EQ(info.RemotePageLinks, 1);
    EXPECT_EQ(info.RemoteImages, 1);

    struct Row {
        std::string name;
        char kind;
        int size;
        bool exists;
    };
    std::vector<Row> rows;
    for (const auto& f : info.EmbeddedFiles) rows.push_back({f->Name, f->Kind, f->Size, f->Exists});
    // Five rows: a.png, missing.png, out.png, site.css and the bg.png that the style sheet names.
    // The remote picture is counted in RemoteImages but not listed here.
    ASSERT_EQ(rows.size(), 5u);
    auto has = [&](const std::string& name, int size, bool exists) {
        return std::any_of(rows.begin(), rows.end(),
                           [&](const Row& r) { return r.name == name && r.size == size && r.exists == exists; });
    };
    EXPECT_TRUE(has("a.png", 1000, true));  // listed once: unique
    EXPECT_TRUE(has("missing.png", 0, false));
    EXPECT_TRUE(has("out.png", 0, false));
    EXPECT_TRUE(has("site.css", 34, true));
    EXPECT_TRUE(has("bg.png (z site.css)", 300, true));
    // 1000 for a.png, 34 for site.css and 300 for bg.png. The missing picture and the outside link
    // are listed but add 0.
    EXPECT_EQ(info.EmbeddedSize, 1334);
    EXPECT_EQ(info.TextSize, static_cast<int>(PageText().size()));
    EXPECT_EQ(info.TotalSize, info.TextSize + 1334);

    // With false as the last argument repeated files are kept, so the second a.png makes a sixth
    // entry.
    TDocInfoObj twice;
    twice.Analyze(Path("page.html"), PageText(), false);
    EXPECT_EQ(twice.EmbeddedFiles.size(), 6u);  // a.png twice
}

TEST_F(DocInfoTest, WordsLinesAndMissingFacts) {
    struct Case {
        const char* text;
        int words, wordChars, lines;
        const char* title;
    };
    // Single letters and numbers are not words: "to 123 4 5" gives 1, and T, x and y give 0. The
    // character count is not a count of letters, as the first row has 5 letters but expects 8.
    // Lines count the breaks, so text without one has 0.
    const std::vector<Case> cases = {
        {"a\r\nbb\r\ncc", 2, 8, 2, nullptr},
        {"<p>to 123 4 5</p>", 1, 3, 0, nullptr},
        {"<title>T</title> x y", 0, 6, 0, "T"},
    };
    for (const Case& c : cases) {
        TDocInfoObj info;
        info.Analyze(Path("p.html"), c.text, true);
        EXPECT_EQ(info.WordCount, c.words) << c.text;
        EXPECT_EQ(info.WordCharCount, c.wordChars) << c.text;
        EXPECT_EQ(info.LineCount, c.lines) << c.text;
        // A null title in the table stands for a page without a title tag, which must report the
        // not-given text rather than an empty string.
        EXPECT_EQ(info.Title, c.title ? AnsiString(c.title) : NotGivenText()) << c.text;
    }
    // Unlike the fixture page, this tag has no http-equiv and spells Charset with a capital; the
    // expected result is the not-given text.
    TDocInfoObj capital;
    capital.Analyze(Path("p.html"), "<meta content=\"text/html; Charset=utf-8\">", true);
    EXPECT_EQ(capital.Charset, NotGivenText());
}

} // namespace

} // namespace documents::test
