// Link extraction on a fixture page holding every kind of reference, with the place of
// each; style sheets on their own; the followable-link test.
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "common/isolated_env.h"
#include "fake_tag_parser.h"
#include "language/lang_text.h"
#include "language/link_extraction.h"

namespace {

using namespace language;

// One entry of the link lists taken apart. The list form is the kind letter, the reference, the
// mark @|@ and then line, column and length.
struct Entry {
    char kind;
    std::string ref;
    int line, column, length;
};

Entry ParseEntry(const std::string& e) {
    Entry out{e[0], "", 0, 0, 0};
    const size_t sep = e.find("@|@");
    out.ref = e.substr(1, sep - 1);
    std::sscanf(e.c_str() + sep + 3, "%d,%d,%d", &out.line, &out.column, &out.length);
    return out;
}

// The text at a 1-based line and column.
std::string TextAt(const std::string& text, int line, int column, int length) {
    const std::vector<AnsiString> lines = SplitLines(text);
    // A line outside the text gives an empty string, so a wrong position shows up as a failed
    // comparison. The column is not tested: one past the end of the line makes substr throw.
    if (line < 1 || static_cast<size_t>(line) > lines.size()) return "";
    std::string rest = lines[static_cast<size_t>(line) - 1].substr(static_cast<size_t>(column) - 1);
    // A start tag may run over several lines. The index begins at the line after the first one,
    // since line is 1-based, and each line break counts as one character, put back as a space.
    for (size_t l = static_cast<size_t>(line); rest.size() < static_cast<size_t>(length) && l < lines.size(); ++l)
        rest += " " + lines[l];
    return rest.substr(0, static_cast<size_t>(length));
}

// Drops the positions but keeps order and duplicates, so comparing the result with a list also
// checks the order of extraction.
std::vector<std::string> Kinds(const std::vector<AnsiString>& list) {
    std::vector<std::string> out;
    for (const AnsiString& e : list) {
        const Entry p = ParseEntry(e);
        out.push_back(std::string(1, p.kind) + p.ref);
    }
    return out;
}

TEST(LinkExtraction, FixturePageGivesEveryKindAtItsPlace) {
    // Binary mode keeps the line breaks of the page as they are, so lines and columns are measured
    // on the real bytes.
    std::ifstream in(vorlan::test::DataPath("links/page.html"), std::ios::binary);
    std::ostringstream buf;
    buf << in.rdbuf();
    const std::string page = buf.str();
    // A fixture that cannot be opened leaves the buffer empty, and the test stops here instead of
    // failing on each list.
    ASSERT_FALSE(page.empty());
    langtest::FakeTagParserScope parser;
    std::vector<AnsiString> local, remote;
    ExtractDocumentLinks(page, local, remote);

    EXPECT_EQ(Kinds(local), (std::vector<std::string>{
                                "opage.php", "oHTTP://UPPER.EXAMPLE/", "oarea.htm", "osend.php", "onext.php",
                                "ccss/main.css", "ifavicon.ico", "lalt.css", "ipic.jpg", "ipic2.jpg", "ibodybg.gif",
                                "it.gif", "ith.gif", "itd.gif", "ibtn.gif", "ds.mid", "aA.class", "ff.htm", "fif.htm",
                                "fe.swf", "fo/", "fjs/app.js", "ilogo.gif", "iimg/bg one.png", "cprint.css",
                                "oinscript.htm", "finc/$lang.php", "freq.php"}));
    EXPECT_EQ(Kinds(remote), (std::vector<std::string>{"ohttp://example.com/x?q=1", "ihttp://cdn.example.com/a.png",
                                                       "fhttp://example.com/moved"}));

    // Tag references point at their whole start tag; CSS and PHP ones at the reference.
    for (const AnsiString& e : local) {
        const Entry p = ParseEntry(e);
        const std::string at = TextAt(page, p.line, p.column, p.length);
        SCOPED_TRACE(e);
        // The kind letter alone does not tell where an entry points, since an image can come from
        // a tag or from CSS. The text found there decides: if it starts with "<" it must be a
        // whole tag, otherwise it must equal the reference.
        if (std::string("oclidaf").find(p.kind) != std::string::npos && at.rfind("<", 0) == 0) {
            EXPECT_EQ(at.back(), '>');
            continue;
        }
        EXPECT_EQ(at, p.ref);
    }
    // Index 23 is "img/bg one.png" and index 25 is "inscript.htm", so a new reference in the
    // fixture page shifts both.
    const Entry css = ParseEntry(local[23]);
    EXPECT_EQ(css.line, 7);
    const Entry script = ParseEntry(local[25]);
    // This link stands inside a script string, so its tag is found with the backslash before the
    // quote still in place.
    EXPECT_EQ(TextAt(page, script.line, script.column, 10), "<a href=\\\"");
}

// References in url() come first and @import ones after them, although the imports stand on
// earlier lines than q"t.png. The url in the comment and the mailto one are left out, and the
// address that occurs twice is listed once, at its first place.
TEST(LinkExtraction, StyleSheetReferences) {
    const std::string css = "/* url(no.png) */\r\na { x: 1 }\r\nb { background: url( 'sp ace.gif' ) }\r\n"
                            "@import \"one.css\";\r\n@import 'TWO.CSS';\r\nc { background: url(\"q\\\"t.png\") }\r\n"
                            "d { background: url(mailto:x) url(http://h/a.png) url(http://h/a.png) }";
    std::vector<AnsiString> local, remote;
    ExtractCssLinks(css, local, remote);
    EXPECT_EQ(local, (std::vector<AnsiString>{"isp ace.gif@|@3,23,10", "iq\"t.png@|@6,22,7", "cone.css@|@4,10,7",
                                              "iTWO.CSS@|@5,10,7"}));
    EXPECT_EQ(remote, std::vector<AnsiString>{"ihttp://h/a.png@|@7,35,14"});
}

// Scheme names match in any letter case. A link that starts with a question mark is refused, while
// one with a query after a name passes, and so does an empty link.
TEST(LinkExtraction, FollowableLinks) {
    const std::vector<std::pair<const char*, bool>> cases = {
        {"page.htm", true}, {"", true}, {"MailTo:a@b", false}, {"javascript:void(0)", false},
        {"VBScript:x", false}, {"?q=1", false}, {"a?q=1", true},
    };
    for (const auto& [link, ok] : cases) EXPECT_EQ(IsFollowableLink(link), ok) << link;
}

TEST(LinkExtraction, LineAndColumnOfOffsets) {
    int line = 0, column = 0;
    TextOffsetToLineColumn("ab\r\ncd", 5, line, column);
    EXPECT_EQ(std::make_pair(line, column), std::make_pair(2, 2));
    TextOffsetToLineColumn("a\rb\nc", 4, line, column);
    EXPECT_EQ(std::make_pair(line, column), std::make_pair(3, 1));
    TextOffsetToLineColumn("abc", 0, line, column);
    EXPECT_EQ(std::make_pair(line, column), std::make_pair(1, 1));
}

} // namespace
