#include <gtest/gtest.h>

#include <QByteArray>
#include <QXmlStreamReader>

#include <filesystem>
#include <fstream>

#include "common/isolated_env.h"
#include "foundation/file_io.h"
#include "images/text_import.h"
#include "platform/ansi_text.h"

using namespace images;
namespace fs = std::filesystem;

namespace {

TImportSettings Plain()
{
    TImportSettings s;
    s.TagsLowerCase = false;
    s.UrlToLink = false;
    s.CsvUrlToLink = false;
    s.DefaultEncodingSave = foundation::kEncUtf8;
    return s;
}

std::string Between(const std::string& page, const std::string& from, const std::string& to)
{
    const size_t a = page.find(from);
    if (a == std::string::npos)
        return "<missing " + from + ">";
    const size_t b = page.find(to, a + from.size());
    return page.substr(a + from.size(), b == std::string::npos ? std::string::npos : b - a - from.size());
}

} // namespace

TEST(TextImport, PagesOfTheTwoForms)
{
    struct Case {
        bool pre, xhtml, lower;
        const char* body;
    } cases[] = {
        {true, false, false, "<PRE>\r\nx&lt;y\r\nz\r\n</PRE>"},
        {false, false, false, "<DIV>x&lt;y<BR>\r\nz</DIV>"},
        {false, true, false, "<div>x&lt;y<br />\r\nz</div>"},
        {true, false, true, "<pre>\r\nx&lt;y\r\nz\r\n</pre>"},
    };
    for (const Case& c : cases) {
        TImportSettings s = Plain();
        s.PreForm = c.pre;
        s.Xhtml = c.xhtml;
        s.TagsLowerCase = c.lower;
        const std::string page = TextToHtml("x<y\r\nz", "a", s);
        const bool upper = !c.xhtml && !c.lower;
        EXPECT_EQ(Between(page, upper ? "<BODY>\r\n" : "<body>\r\n", "\r\n" + std::string(upper ? "<HR>" : c.xhtml ? "<hr />" : "<hr>")),
                  c.body)
            << page;
        EXPECT_NE(page.find(upper ? "<TITLE>a</TITLE>" : "<title>a</title>"), std::string::npos);
        // The footer: the rule, the right-aligned note and the link to the maker's page.
        EXPECT_NE(page.find("Dokument przekszta"), std::string::npos);
        EXPECT_NE(page.find("rd.php?p=page&amp;bid="), std::string::npos);
    }
    TImportSettings s = Plain();
    s.Xhtml = true;
    const std::string page = TextToHtml("x", "a", s);
    EXPECT_NE(page.find("<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" "
                        "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">\r\n"
                        "<html xmlns=\"http://www.w3.org/1999/xhtml\">"),
              std::string::npos)
        << page;
}

// XHTML pages are well-formed XML whatever the text holds (control characters, a
// mention of an XML declaration), and a text in the ANSI page that mentions an XML
// declaration is converted to the encoding its page declares.
TEST(TextImport, PagesAreWellFormedAndWrittenInTheEncodingTheyDeclare)
{
    const std::string cp1250 = "Za\xBF\xF3\xB3\xE6 <?xml version=\"1.0\"?> g\xEA\x9Cl\xB9";
    const std::string utf8 = "Za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87 &lt;?xml version=\"1.0\"?&gt; g\xC4\x99\xC5\x9Bl\xC4\x85";
    const struct {
        const char* what;
        std::string source;
        bool xhtml;
        std::string body;
    } cases[] = {
        {"ANSI text naming XML", cp1250, false, utf8},
        {"the same as XHTML", cp1250, true, utf8},
        {"control characters", "a\x01" "b\x0B\x0C" "c\x1B" "d\tz", true, "abcd\tz"},
        // U+FFFE and U+FFFF are no XML characters either, nor is a lone surrogate.
        {"noncharacters in UTF-8", "a\xEF\xBF\xBE" "b\xEF\xBF\xBF" "c\xEF\xBF\xBD" "d", true, "abc\xEF\xBF\xBD" "d"},
        {"noncharacters in UTF-16", std::string("\xFF\xFE" "a\0\xFE\xFF" "b\0\xFF\xFF" "c\0\x00\xD8" "d\0&\0#\0" "1\0;\0", 24),
         true, "abc?d&amp;#1;"},
        {"noncharacters kept in HTML", "a\xEF\xBF\xBE" "b", false, "a\xEF\xBF\xBE" "b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TImportSettings s = Plain();
        s.Xhtml = c.xhtml;
        const std::string page = TextToHtml(c.source, "t", s);
        EXPECT_NE(page.find("charset=utf-8"), std::string::npos);
        EXPECT_EQ(Between(page, c.xhtml ? "<pre>\r\n" : "<PRE>\r\n", c.xhtml ? "\r\n</pre>" : "\r\n</PRE>"), c.body);
        if (c.xhtml) {
            QXmlStreamReader xml(QByteArray::fromStdString(page));
            while (!xml.atEnd())
                xml.readNext();
            EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString() << "\n" << page;
        }
    }
}

// A CSV table imported as XHTML is well-formed too: its cells lose the control characters.
TEST(TextImport, CsvAsXhtmlIsWellFormed)
{
    const struct {
        const char* source;
        int separator;
        const char* rows;
    } cases[] = {
        {"a,\x01" "b,c", 1, "<tr>\r\n\t<td>a</td>\r\n\t<td>b</td>\r\n\t<td>c</td>\r\n</tr>\r\n"},
        {"\x1B\x0B;x\x0C\ty\r\n\x02", 2,
         "<tr>\r\n\t<td></td>\r\n\t<td>x\ty</td>\r\n</tr>\r\n<tr>\r\n\t<td></td>\r\n</tr>\r\n"},
        {"\x01\x02\x03", 0, "<tr>\r\n\t<td></td>\r\n</tr>\r\n"},
        {"a,\xEF\xBF\xBE" "b,c\xEF\xBF\xBF", 1, "<tr>\r\n\t<td>a</td>\r\n\t<td>b</td>\r\n\t<td>c</td>\r\n</tr>\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.source)));
        TImportSettings s = Plain();
        s.Xhtml = true;
        s.TableTag = "<table>";
        s.CsvSeparator = c.separator;
        const std::string page = CsvToHtml(c.source, "t", s);
        EXPECT_EQ(Between(page, "<table>\r\n", "\r\n</table>"), c.rows);
        QXmlStreamReader xml(QByteArray::fromStdString(page));
        while (!xml.atEnd())
            xml.readNext();
        EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString() << "\n" << page;
    }
}

TEST(TextImport, CsvTables)
{
    struct Case {
        const char* source;
        int separator;
        bool fixedRow;
        const char* rows;
    } cases[] = {
        {"a;b;", 2, false, "<TR>\r\n\t<TD>a</TD>\r\n\t<TD>b</TD>\r\n</TR>\r\n"},
        {"a\r\n\r\nb", 2, false, "<TR>\r\n\t<TD>a</TD>\r\n</TR>\r\n<TR>\r\n\t<TD></TD>\r\n</TR>\r\n<TR>\r\n\t<TD>b</TD>\r\n</TR>\r\n"},
        {"h1,h2\nv1,v2", 1, true, "<TR>\r\n\t<TH>h1</TH>\r\n\t<TH>h2</TH>\r\n</TR>\r\n<TR>\r\n\t<TD>v1</TD>\r\n\t<TD>v2</TD>\r\n</TR>\r\n"},
        // A quoted cell keeps its separator and its quotes.
        {"\"x,y\",z", 1, false, "<TR>\r\n\t<TD>\"x,y\"</TD>\r\n\t<TD>z</TD>\r\n</TR>\r\n"},
        // Escaping comes after the split: "&" and "<" never cut a cell at their entity's ";".
        {"a&b;c<d", 2, false, "<TR>\r\n\t<TD>a&amp;b</TD>\r\n\t<TD>c&lt;d</TD>\r\n</TR>\r\n"},
    };
    for (const Case& c : cases) {
        TImportSettings s = Plain();
        s.CsvSeparator = c.separator;
        s.FixedRow = c.fixedRow;
        const std::string page = CsvToHtml(c.source, "t", s);
        EXPECT_EQ(Between(page, "<TABLE>\r\n", "\r\n</TABLE>"), c.rows) << c.source;
    }
}

TEST(TextImport, EncodingsDecodedOnceAndEncodedOnce)
{
    // A UTF-8 source stays byte for byte in a UTF-8 page.
    const std::string utf8 = "za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87 \xE4\xB8\xAD\xE6\x96\x87 \xE2\x82\xAC";
    TImportSettings s = Plain();
    const std::string page = TextToHtml(utf8, "u", s);
    EXPECT_NE(page.find("<PRE>\r\n" + utf8 + "\r\n</PRE>"), std::string::npos);
    EXPECT_NE(page.find("charset=utf-8"), std::string::npos) << page;

    // The same text in CP1250 written as ISO-8859-2: the Polish letters move to their places.
    s.AutoEncoding = false;
    s.EncodingItem = 4;
    const std::string latin2 = TextToHtml("za\xBF\xF3\xB3\xE6", "l", s);
    EXPECT_NE(latin2.find("<PRE>\r\nza\xBF\xF3\xB3\xE6\r\n</PRE>"), std::string::npos);
    EXPECT_NE(latin2.find("charset=iso-8859-2"), std::string::npos);

    // "zachowaj istniejące kodowanie" without detection: the default save encoding, declared.
    s.EncodingItem = 0;
    s.DefaultEncodingSave = foundation::kEncIso8859_1 + 1;
    EXPECT_NE(TextToHtml("x", "k", s).find("charset=iso-8859-2"), std::string::npos);

    // A UTF-16 source with its mark.
    s = Plain();
    const std::string utf16 = std::string("\xFF\xFE", 2) + std::string("a\0<\0\x7B\x01", 6);
    EXPECT_NE(TextToHtml(utf16, "w", s).find("<PRE>\r\na&lt;\xC5\xBB\r\n</PRE>"), std::string::npos);
}

TEST(TextImport, RunAsksAndListsOnlyWrittenPages)
{
    vorlan::test::ScopedIsolation env;
    const fs::path in = env.Root() / "in", out = env.Root() / "out";
    fs::create_directories(in);
    fs::create_directories(out / "b.html");  // a folder where the page of b would go: the write fails
    std::ofstream(in / "a.txt") << "first";
    std::ofstream(in / "b.txt") << "second";
    std::ofstream(in / "c.txt") << "third";
    std::ofstream(out / "c.html") << "the user's own page";
    std::ofstream(in / "site.css") << "body { color: red }";
    std::ofstream(out / "site.css") << "p { color: blue }";

    TImportSettings s = Plain();
    s.DestFolder = platform::Utf8ToAnsi(out.string());
    s.StyleMethod = 1;
    s.CSSPath = platform::Utf8ToAnsi((in / "site.css").string());
    std::vector<std::string> asked;
    TImportUi ui;
    ui.AskYesNo = [&](const foundation::AnsiString& text) {
        asked.push_back(text);
        // Replace nothing; go on with the others.
        return text.find("Czy chcesz kontynuowa") != std::string::npos ? 1 : 0;
    };
    ui.AskTargetFile = [](const foundation::AnsiString&) { return std::nullopt; };
    std::vector<foundation::AnsiString> written;
    const std::vector<foundation::AnsiString> files = {platform::Utf8ToAnsi((in / "a.txt").string()),
                                                       platform::Utf8ToAnsi((in / "b.txt").string()),
                                                       platform::Utf8ToAnsi((in / "missing.txt").string()),
                                                       platform::Utf8ToAnsi((in / "c.txt").string())};
    EXPECT_TRUE(ImportTextFiles(files, false, s, ui, written));
    EXPECT_EQ(written, std::vector<foundation::AnsiString>{platform::Utf8ToAnsi((out / "a.html").string())});
    EXPECT_EQ(foundation::ReadWholeFile((out / "c.html").string()), "the user's own page");
    // missing.txt, the refused c.html, no other name for it, and the other site.css.
    ASSERT_EQ(asked.size(), 4u);
    EXPECT_NE(asked[0].find("missing.txt"), std::string::npos);
    EXPECT_NE(asked[3].find("site.css"), std::string::npos);
    EXPECT_EQ(foundation::ReadWholeFile((out / "site.css").string()), "p { color: blue }");
    EXPECT_NE(foundation::ReadWholeFile((out / "a.html").string()).find("HREF=\"site.css\""), std::string::npos);
}
