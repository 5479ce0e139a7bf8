// Tests of the source-text scanning helpers: word and escape tests, delimiter and PHP tag
// searches, SQL statement splitting and the link making from addresses in plain text.
#include "foundation/source_scan.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/ansi_text.h"

namespace foundation {
namespace {

// The case literals are UTF-16 and become Windows-1250 bytes here, so every letter takes one byte.
// The positions in the tests count bytes from 1: in "ąword" the word starts at 2, which would be
// wrong if "ą" took two bytes as it does in UTF-8.
std::string SourceScanAnsi(std::u16string_view text) { return platform::Utf16ToAnsi(text, 1250); }

// A word counts as whole when neither neighbour is a letter or a digit. The underscore is a
// boundary like the blank and the full stop, so "_word_" at 2 with length 4 is whole, while
// "1word" at 2 is not.
TEST(SourceScan, WholeWord) {
    struct Case {
        AnsiString text;
        int pos, length;
        bool whole;
    };
    // Bytes above 127 are judged one by one: "ą" and "Ł" are letters and join on to the word,
    // whereas "€" and "«" end it.
    const Case cases[] = {
        {"word", 1, 4, true},        {"a word", 3, 4, true},      {"word.", 1, 4, true},
        {"_word_", 2, 4, true},      {"sword", 2, 4, false},      {"words", 1, 4, false},
        {"1word", 2, 4, false},      {SourceScanAnsi(u"ąword"), 2, 4, false}, {SourceScanAnsi(u"wordŁ"), 1, 4, false},
        {SourceScanAnsi(u"€word«"), 2, 4, true},
    };
    for (const auto& c : cases) EXPECT_EQ(IsWholeWordAt(c.text, c.pos, c.length), c.whole) << c.text;
}

// What matters is how many backslashes in a row end at the given position: an odd number escapes
// the quote, an even number is made of escaped backslashes only.
TEST(SourceScan, EscapedByBackslash) {
    // The position is that of the character before the quote.
    EXPECT_FALSE(IsEscapedByBackslash("a\\\\\"", 3));
    // The text is a, three backslashes and the quote. Position 4 is the third backslash, and three
    // is odd, so the quote is escaped.
    EXPECT_TRUE(IsEscapedByBackslash("a\\\\\\\"", 4));
    EXPECT_TRUE(IsEscapedByBackslash("\\\"", 1));
    EXPECT_FALSE(IsEscapedByBackslash("ab\"", 2));
    // Positions in front of the text and beyond its end are allowed and answer false, even though
    // the only character is a backslash.
    EXPECT_FALSE(IsEscapedByBackslash("\\", 0));
    EXPECT_FALSE(IsEscapedByBackslash("\\", 5));
}

// Positions count from 1, hence the + 1 on each result of find, and 0 means that nothing was
// found.
TEST(SourceScan, DelimiterSkipsLookAlikes) {
    const std::string text = "<!DOCTYPE html><p><%= x %><?php y ?><!-- c --><b>";
    const int end = static_cast<int>(text.size());
    const int b = static_cast<int>(text.find("<b>")) + 1;
    const int p = static_cast<int>(text.find("<p>")) + 1;
    // Backwards for "<" whose next character is not "%", "?" or "!", except "<!DOCTYPE".
    EXPECT_EQ(FindDelimiterChar(text, '<', end, false, true, "%?!"), b);
    // Starting just before "<b>", the search passes the comment, the PHP tag and the "<%=" block,
    // whose second characters are all in the skip list, and stops at "<p>".
    EXPECT_EQ(FindDelimiterChar(text, '<', b - 1, false, true, "%?!"), p);
    EXPECT_EQ(FindDelimiterChar(text, '<', p - 1, false, true, "%?!"), 1);
    // A backward search from 0 finds nothing here. FindPhpOpenTagBack reads 0 differently, as the
    // end of the text.
    EXPECT_EQ(FindDelimiterChar(text, '<', 0, false, true, "%?!"), 0);
    // Forwards for ">" whose previous character is not "%", "?" or "-".
    const int afterP = static_cast<int>(text.find("<%")) + 1;
    // The way from "<%" leads over "%>", "?>" and "-->", each refused because of the character
    // before it. The + 3 turns the zero-based start of "<b>" into the position of its ">", counted
    // from 1.
    EXPECT_EQ(FindDelimiterChar(text, '>', afterP, true, false, "%?-"), static_cast<int>(text.find("<b>")) + 3);
    EXPECT_EQ(FindDelimiterChar(text, '>', 1, true, false, "%?-"), static_cast<int>(text.find("html>")) + 5);
    EXPECT_EQ(FindDelimiterChar("a<", '<', 1, true, true, "%"), 2);  // last character of the text
    EXPECT_EQ(FindDelimiterChar("", '<', 1, true, true, "%"), 0);
}

// XML declarations also begin with "<?", so both searches must step over them. The short "<?=" and
// the upper-case "<?PHP" count as PHP.
TEST(SourceScan, PhpOpeningTags) {
    const std::string text = "<?xml version=\"1.0\"?><?xml-stylesheet href=\"a\"?><p><?= $a ?><?PHP b(); ?>";
    const int shortEcho = static_cast<int>(text.find("<?=")) + 1;
    const int upper = static_cast<int>(text.find("<?PHP")) + 1;
    EXPECT_EQ(FindPhpOpenTag(text, 1), shortEcho);
    // The search includes its start position, so finding the next tag takes the last hit plus 1.
    EXPECT_EQ(FindPhpOpenTag(text, shortEcho + 1), upper);
    EXPECT_EQ(FindPhpOpenTag(text, upper + 1), 0);
    EXPECT_EQ(FindPhpOpenTagBack(text, 0), upper);
    EXPECT_EQ(FindPhpOpenTagBack(text, upper), shortEcho);  // "<?PHP" does not lie within
    EXPECT_EQ(FindPhpOpenTagBack(text, shortEcho), 0);
    // The first declaration takes 8 characters and the second 9, so the bare "<?" stands at 18. It
    // counts as an opening tag although the text ends there.
    EXPECT_EQ(FindPhpOpenTag("<?xml\n?><?xml-x?><?", 1), 18);
    // Going backwards, both characters of the tag must lie at or before the start: from 1 only "<"
    // is in range, from 2 the whole tag is.
    EXPECT_EQ(FindPhpOpenTagBack("<?", 1), 0);
    EXPECT_EQ(FindPhpOpenTagBack("<?", 2), 1);

    // "<?xml" in either case needs something after it that ends the name, such as a blank, a tab,
    // a line break or "-stylesheet". "<?xmlns" is another name, and a text that stops right after
    // "<?xml" does not qualify.
    const std::pair<const char*, bool> declarations[] = {
        {"<?xml version", true}, {"<?XML\t", true}, {"<?xml-stylesheet", true}, {"<?xml\r", true},
        {"<?xmlns", false},      {"<?xml", false},  {"<?php ", false},
    };
    for (const auto& [text, is] : declarations) EXPECT_EQ(IsXmlDeclarationStart(text), is) << text;
}

TEST(SourceScan, SqlStatements) {
    struct Case {
        const char* name;
        std::string sql;
        std::vector<AnsiString> statements;
    };
    const Case cases[] = {
        {"two on one line", "SELECT 1; SELECT 2;", {"SELECT 1", "SELECT 2"}},
        {"semicolon quoted", "INSERT INTO t VALUES ('a;b', \"c;d\"); SELECT `we;ird` FROM t",
         {"INSERT INTO t VALUES ('a;b', \"c;d\")", "SELECT `we;ird` FROM t"}},
        {"escaped quote", "SELECT 'it\\'s;'; SELECT 2", {"SELECT 'it\\'s;'", "SELECT 2"}},
        {"line comment with semicolon", "SELECT 1 -- a; b\r\n;", {"SELECT 1"}},
        {"only comments", "-- x;\r\n# y;\r\n/* z; */ ;;", {}},
        {"block comment", "SELECT /* ; */ 1;", {"SELECT" + std::string(9, ' ') + "1"}},
        {"line breaks become blanks", "SELECT\r\n1\nFROM\rt", {"SELECT 1 FROM t"}},
        {"hash comment ends at LF", "SELECT 1; # note\nSELECT 2;", {"SELECT 1", "SELECT 2"}},
        {"apostrophe in a comment", "SELECT 1; -- don't\nSELECT 2; -- x\nSELECT 3",
         {"SELECT 1", "SELECT 2", "SELECT 3"}},
        {"comment markers quoted", "SELECT '--#/*' FROM t; SELECT 2", {"SELECT '--#/*' FROM t", "SELECT 2"}},
        {"multi-line string kept", "INSERT INTO t VALUES ('a\r\nb');", {"INSERT INTO t VALUES ('a\r\nb')"}},
        {"unclosed quote", "SELECT 'a; b", {"SELECT 'a; b"}},
        {"empty", "", {}},
    };
    for (const auto& c : cases) {
        // The old entry shows that the call empties the list first. Without that, the cases that
        // expect no statements would still hold "stale".
        std::vector<AnsiString> list = {"stale"};
        SplitSqlStatements(c.sql, list);
        EXPECT_EQ(list, c.statements) << c.name;
    }
}

// Each character of a comment is overwritten by the fill character and the line break stays, so
// the length and later positions do not move: "-- it's" has 7 characters and gives 7 dots. The
// apostrophe in it opens no string on the next line.
TEST(SourceScan, SqlLineComments) {
    const std::pair<std::string, std::string> cases[] = {
        {"SELECT 1 -- c\r\nSELECT '--x' -- d", "SELECT 1 ....\r\nSELECT '--x' ...."},
        {"a -- it's\nb -- c", "a .......\nb ...."},
        {"\"--\" 'a\\'--' --", "\"--\" 'a\\'--' .."},
    };
    for (const auto& [in, out] : cases) {
        AnsiString text = in;
        BlankSqlLineComments(text, '.');
        EXPECT_EQ(text, out) << in;
    }
}

TEST(SourceScan, DecorateUrls) {
    const std::string full = "http://host.example.com:8080/dir/a.htm?x=1&y=2#frag";
    const std::string withFragment = "http://host.example.com:8080/dir/a.htm#frag";
    const std::string withQuery = "http://host.example.com:8080/dir/a.htm?x=1&y=2";
    struct Case {
        std::string text;
        const char* style;
        int flags;
        std::string expected;
    };
    const Case cases[] = {
        {"see www.example.com now", "", 3,
         "see <a href=\"http://www.example.com\">http://www.example.com</a> now"},
        {"see www.example.com now", "", 2, "see <a href=\"http://www.example.com\">www.example.com</a> now"},
        {full, "", 63, "<a href=\"" + full + "\">" + full + "</a>"},
        // The parts always come in the same order: scheme, host, port, path, query, fragment.
        {withFragment, "", 2 | 8 | 16, "<a href=\"" + withFragment + "\">host.example.com/dir/a.htm#frag</a>"},
        {withQuery, "", 32 | 4, "<a href=\"" + withQuery + "\">:8080?x=1&y=2</a>"},
        {"FTP://files.example.org/pub/ and https://a.b", "color: red", 3,
         "<a href=\"FTP://files.example.org/pub/\" style=\"color: red\">FTP://files.example.org</a> and "
         "<a href=\"https://a.b\" style=\"color: red\">https://a.b</a>"},
        {"no address in here.", "", 63, "no address in here."},
        // A quote inside an address cannot break out of the attribute.
        {"http://a.com/x?q=\"v\"", "x\"y", 1,
         "<a href=\"http://a.com/x?q=&quot;v&quot;\" style=\"x&quot;y\">http://</a>"},
    };
    for (const auto& c : cases) EXPECT_EQ(DecorateUrls(c.text, c.style, c.flags), c.expected) << c.text;
}

TEST(SourceScan, DecorateEmailsAndLooksLikeEmail) {
    // "x@y." stays plain text because no further name follows the dot after the "@".
    EXPECT_EQ(DecorateEmails("Ask jan.kowalski@example.com.pl or x@y.", ""),
              "Ask <a href=\"mailto:jan.kowalski@example.com.pl\">jan.kowalski@example.com.pl</a> or x@y.");
    EXPECT_EQ(DecorateEmails("a@b.pl", "s"), "<a href=\"mailto:a@b.pl\" style=\"s\">a@b.pl</a>");

    // This test is looser than the link making: it wants text on both sides of an "@" and no blank
    // or "?", so "a@b@c" passes and no dot is needed in the domain.
    const std::pair<const char*, bool> cases[] = {
        {"jan@example.com", true}, {"@example.com", false}, {"jan@", false},          {"jan @x.pl", false},
        {"jan@x.pl?subject", false}, {"nobody", false},     {"a@b@c", true},           {"", false},
    };
    for (const auto& [text, looks] : cases) EXPECT_EQ(LooksLikeEmailAddress(text), looks) << text;
}

} // namespace
} // namespace foundation
