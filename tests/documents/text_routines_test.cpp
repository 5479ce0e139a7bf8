// Text utilities, tag letter-case change and scanners, the declared-charset rewrite,
// name checks and file utilities.
#include <QLocale>

#include "documents/declared_charset.h"
#include "documents/file_utilities.h"
#include "documents/general_routines.h"
#include "documents/tag_case.h"
#include "documents_fixture.h"

namespace documents::test {
namespace {

// Adds nothing of its own to the base fixture; it only gives the tests below a common suite name.
class TextRoutinesTest : public DocumentsTest {};

TEST_F(TextRoutinesTest, ReplaceFileExtReplacesTheSuffixOnly)
{
    // Only a dot after the last slash counts, and a dot that opens the name is not a suffix:
    // "/site/v1.2/readme" and "/site/.htaccess" both get the extension appended. The extension may
    // be passed with or without its dot.
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"/site/page.htm", "html", "/site/page.html"},
        {"/site/htm.htm", ".php", "/site/htm.php"},            // not every occurrence
        {"/site/a.HTM/b.HTM", "html", "/site/a.HTM/b.html"},   // folders keep their dots
        {"/site/v1.2/readme", "txt", "/site/v1.2/readme.txt"},
        {"/site/.htaccess", "bak", "/site/.htaccess.bak"},
        {"page", "html", "page.html"},
    };
    for (const auto& [name, ext, expected] : cases) {
        // The marker value makes a call that writes no result fail the comparison.
        AnsiString result = "unchanged";
        ReplaceFileExt(name, ext, result);
        EXPECT_EQ(result, expected) << name;
    }
    AnsiString result = "unchanged";
    // An empty extension leaves the result as it was; it does not strip the name to "/a".
    ReplaceFileExt("/a.b", "", result);
    EXPECT_EQ(result, "unchanged");
}

TEST_F(TextRoutinesTest, SmallTextRoutines)
{
    // A reference keeps its case only when its semicolon is there: "&nbsp;" survives, while the
    // unfinished "&amp" is upper-cased as plain text.
    EXPECT_EQ(ChangeCaseKeepEntities("a&nbsp;b &Aacute; c&amp", true), "A&nbsp;B &Aacute; C&AMP");
    EXPECT_EQ(ChangeCaseKeepEntities("AbC&QUOT;", false), "abc&QUOT;");
    // A comment that is never closed takes the rest of the text with it, and the next check shows
    // the same for an unclosed tag.
    EXPECT_EQ(RemoveHtmlComments("a<!-- x -->b<!-- y"), "ab");
    EXPECT_EQ(RemoveTagsFromText("<p class=x>a</p>b<br"), "ab");
    // The vector starts filled to show that the split replaces its contents instead of appending.
    // Empty pieces, here from the leading, doubled and trailing separators, are dropped.
    std::vector<AnsiString> pieces{"old"};
    SplitToStrings(";a;;b;", ';', pieces);
    EXPECT_EQ(pieces, (std::vector<AnsiString>{"a", "b"}));
    EXPECT_EQ(StripLeadingChar("///x/", '/'), "x/");
    // An unclosed bracket loses its contents up to the end of the text and gains a closing
    // bracket, so "c[d" becomes "c[]".
    EXPECT_EQ(ClearBracketContents("a[b]c[d"), "a[]c[]");
    int block = 0, offset = 0;
    // Blocks are 65536 long and counted from zero: 196615 is three whole blocks with 7 left over.
    SplitBlockOffset(65536 * 3 + 7, block, offset);
    EXPECT_EQ(block, 3);
    EXPECT_EQ(offset, 7);
    EXPECT_EQ(RemoveTextIgnoringCase("aXbxc", "x"), "abc");
    // Positions are counted from 1 and 0 means not found. Starting at 2 passes over the match at 1
    // and finds the one at 5, ignoring case.
    EXPECT_EQ(FindTextForward("a?b a?b", "A?B", 2), 5);
    // The question mark is matched literally, not as a wildcard.
    EXPECT_EQ(FindTextForward("axb", "a?b", 1), 0);
    // The backward search also returns where the match starts: the one ending at 7 is reported as
    // 5.
    EXPECT_EQ(FindTextBackward("a?b a?b", "a?b", 7), 5);
    AnsiString between;
    // The position is both input and output: each call continues where the previous one stopped,
    // and the third, with no pair left, sets it to 0.
    int position = 1;
    GetTextBetween("x[a]y[b]", "[", "]", between, position);
    EXPECT_EQ(between, "a");
    GetTextBetween("x[a]y[b]", "[", "]", between, position);
    EXPECT_EQ(between, "b");
    GetTextBetween("x[a]y[b]", "[", "]", between, position);
    EXPECT_EQ(position, 0);
    EXPECT_TRUE(IsInsideQuotesAt("a=\"b c", 5));
    EXPECT_FALSE(IsInsideQuotesAt("a=\"b\" c", 7));
    // The escaped quote at position 7 must not close the value. If it did, the quote at 9 would
    // open a new one and position 11 would count as inside.
    EXPECT_FALSE(IsInsideQuotesAt("a='it\\'s' c", 11));
    // Six of the bytes differ between the two code pages; the last, 0xEA, is the same in both and
    // must pass through unchanged.
    EXPECT_EQ(ConvertIsoPolishToCp1250("\xB1\xA1\xB6\xA6\xBC\xAC\xEA"), "\xB9\xA5\x9C\x8C\x9F\x8F\xEA");
}

TEST_F(TextRoutinesTest, CharsetNamesAndNumericReferences)
{
    // The names expected to give 0 all begin with "iso-8859-1", so a lookup by prefix would
    // wrongly return 4 for them. Letter case does not matter.
    const std::pair<const char*, foundation::TEncodingCode> charsets[] = {
        {"windows-1250", 13}, {"latin2", 5},       {"ISO-8859-1", 4},  {"iso-8859-10", 0}, {"iso-8859-11", 0},
        {"iso-8859-13", 0},   {"iso-8859-14", 0},  {"iso-8859-15", 0}, {"iso-8859-16", 0}, {"utf-8", 3},
    };
    for (const auto& [name, code] : charsets)
        EXPECT_EQ(CharsetToEncoding(name), code) << name;
    // Whole code points, whichever reference comes first.
    EXPECT_EQ(DecodeNumericEntitiesToWide("&#x1F600;&#20013;x&#128512;"), u"\U0001F600\u4E2Dx\U0001F600");
}

TEST_F(TextRoutinesTest, CollectAttributeValues)
{
    const AnsiString page = "<p class=\"a\">x</p><p id=y class=b>z</p>\r\n<P title=\"class=c\" CLASS=\"a\">"
                            "<div class=\"no\">";
    std::vector<AnsiString> values;
    // Tag and attribute names match in any case, and values come in document order with duplicates
    // kept. The "class=c" inside the quoted title is not an attribute, and the div is a different
    // tag.
    CollectAttributeValues(page, "<p", "class", values);
    EXPECT_EQ(values, (std::vector<AnsiString>{"a", "b", "a"}));
}

TEST_F(TextRoutinesTest, ChangeTagCaseLeavesValuesBlocksAndScripts)
{
    // Besides the letter case, runs of spaces between attributes shrink to one and a space before
    // the closing bracket goes, while line breaks and quoted values stay exact. Script and style
    // contents are skipped up to their end tag, since a "<" there is not markup.
    const std::pair<const char*, const char*> cases[] = {
        {"<p class=\"Two Words\">Text</p>", "<P CLASS=\"Two Words\">Text</P>"},
        {"<a title='It is > here' href=x.html>", "<A TITLE='It is > here' HREF=x.html>"},
        {"<img  alt=\"a  b\"   src='c d' />", "<IMG ALT=\"a  b\" SRC='c d' />"},
        {"<p >a</p ><br>", "<P>a</P><BR>"},
        {"<!-- <p> --><?php echo '<b>'; ?><% x %>", "<!-- <p> --><?php echo '<b>'; ?><% x %>"},
        {"<!DOCTYPE html>", "<!DOCTYPE html>"},
        {"<script>if (a<b) s = '<p>';</script><i>", "<SCRIPT>if (a<b) s = '<p>';</SCRIPT><I>"},
        {"<style>p > a {}</style>", "<STYLE>p > a {}</STYLE>"},
        {"<input value=\"<?php echo $v ?>\" checked>", "<INPUT VALUE=\"<?php echo $v ?>\" CHECKED>"},
        {"<td\r\nwidth=1>", "<TD\r\nWIDTH=1>"},
        // A "<" that starts no name is text.
        {"a <\t%d> b", "a <\t%d> b"},
        {"x < y > z <b>", "x < y > z <B>"},
    };
    for (const auto& [text, upper] : cases) {
        // The change is made in place, so each row works on its own copy.
        AnsiString t = text;
        ChangeTagCase(true, t);
        EXPECT_EQ(t, upper) << text;
    }
    AnsiString lower = "<A HREF=\"X.HTML\">";
    ChangeTagCase(false, lower);
    EXPECT_EQ(lower, "<a href=\"X.HTML\">");
}

TEST_F(TextRoutinesTest, Scanners)
{
    // The space at 5 lies within quotes, so the first one that counts is at 8.
    EXPECT_EQ(FindCharOutsideQuotes("a='x y' b", ' ', 1), 8);
    EXPECT_EQ(FindCharOutsideQuotes("a=\"x", ' ', 1), 0);
    std::vector<AnsiString> tokens;
    AnsiString token;
    const AnsiString text = "one  'two three'  four";
    // The position is a cursor that becomes 0 once the last token has been read, which ends the
    // loop. Doubled spaces can give empty tokens, hence the check before storing.
    for (int pos = 1; pos != 0;) {
        NextTokenOutsideQuotes(text, ' ', pos, token);
        if (!token.empty())
            tokens.push_back(token);
    }
    EXPECT_EQ(tokens, (std::vector<AnsiString>{"one", "'two three'", "four"}));

    int start = 0, end = 0;
    bool special = false;
    const AnsiString page = "x<a title=\"a>b\">y<?php ?><!doctype html>";
    ASSERT_TRUE(FindNextTagOrBlock(page, 1, start, special, end));
    EXPECT_EQ(start, 2);
    // The end is inclusive and the ">" at 13, inside the title, does not close the tag. The next
    // search therefore starts at end + 1.
    EXPECT_EQ(end, 16);
    EXPECT_FALSE(special);
    ASSERT_TRUE(FindNextTagOrBlock(page, end + 1, start, special, end));
    EXPECT_TRUE(special);
    // Turns an inclusive range counted from 1 into an offset and a length: 18 to 25 becomes offset
    // 17, length 8.
    EXPECT_EQ(page.substr(static_cast<size_t>(start - 1), static_cast<size_t>(end - start + 1)), "<?php ?>");
    ASSERT_TRUE(FindNextTagOrBlock(page, end + 1, start, special, end));
    EXPECT_TRUE(special);
    // The doctype was the last thing in the page, so this search starts just past the end of the
    // text and must simply fail.
    EXPECT_FALSE(FindNextTagOrBlock(page, end + 1, start, special, end));
}

TEST_F(TextRoutinesTest, DeclaredCharsetRewrite)
{
    // One declaration is rewritten: an XML declaration comes first, then an http-equiv meta, then
    // a charset meta, and a later one keeps its old value. A meta is inserted only when none of
    // these exists, with a head created if needed; the last row, whose html and head tags carry
    // attributes, comes back unchanged.
    const std::pair<const char*, const char*> cases[] = {
        {"<?xml version=\"1.0\" encoding=\"utf-8\"?><a/>", "<?xml version=\"1.0\" encoding=\"iso-8859-2\"?><a/>"},
        {"<?xml version='1.0'?><html><head></head></html>",
         "<?xml version=\"1.0\" encoding=\"iso-8859-2\"?><html><head></head></html>"},
        {"<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\"><meta charset=\"utf-8\">",
         "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-2\"><meta charset=\"utf-8\">"},
        {"<META CONTENT=\"text/html; charset=utf-8\" HTTP-EQUIV=\"Content-Type\"/>",
         "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=iso-8859-2\" />"},
        {"<head><meta charset=\"utf-8\"></head>", "<head><meta charset=\"iso-8859-2\"></head>"},
        {"<meta http-equiv=\"Content-Type\" content=\"application/xhtml+xml; charset=utf-8\" />",
         "<meta http-equiv=\"Content-Type\" content=\"application/xhtml+xml; charset=iso-8859-2\" />"},
        {"<meta content=\"width=device-width; initial-scale=1\" name=viewport><meta charset=\"utf-8\">",
         "<meta content=\"width=device-width; initial-scale=1\" name=viewport><meta charset=\"iso-8859-2\">"},
        {"<html><HEAD></HEAD></html>",
         "<html><head>\r\n<meta http-equiv=\"content-type\" content=\"text/html; charset=iso-8859-2\" /></HEAD></html>"},
        {"<HTML><body></body></HTML>",
         "<html>\r\n<head>\r\n<meta http-equiv=\"content-type\" content=\"text/html; charset=iso-8859-2\" />\r\n"
         "</head><body></body></HTML>"},
        {"<html lang=pl><head id=h></head></html>", "<html lang=pl><head id=h></head></html>"},
    };
    for (const auto& [text, expected] : cases) {
        AnsiString t = text;
        SetDeclaredEncoding(t, "iso-8859-2");
        EXPECT_EQ(t, expected) << text;
    }
    // Switched only after the table, whose inserted tags are expected in lower case. With the flag
    // off the whole inserted meta is upper case, values and charset name included.
    foundation::TagsLowerCase = false;
    AnsiString upper = "<HTML><HEAD></HEAD></HTML>";
    SetDeclaredEncoding(upper, "utf-8");
    EXPECT_NE(upper.find("<META HTTP-EQUIV=\"CONTENT-TYPE\" CONTENT=\"TEXT/HTML; CHARSET=UTF-8\" />"), AnsiString::npos)
        << upper;
}

TEST_F(TextRoutinesTest, NameChecksExtensionListsAndSizes)
{
    EXPECT_TRUE(IsValidFileName("my.preset"));
    // An empty name passes, so a caller that needs a name has to test for that itself.
    EXPECT_TRUE(IsValidFileName(""));
    EXPECT_FALSE(IsValidTableName("my.preset"));
    for (const char* bad : {"a\"b", "a*b", "a/b", "a\\b", "a:b", "a?b", "a<b", "a>b", "a|b"})
        EXPECT_FALSE(IsValidFileName(bad)) << bad;
    EXPECT_FALSE(IsValidTableName("a`b"));

    // Entries are separated by semicolons and compared whole, in any case, as "*.htm" or ".htm". A
    // bare "htm" does not match, a trailing star is no wildcard, and an empty extension does not
    // match empty entries.
    EXPECT_TRUE(MatchesExtensionList(".HTM", "*.css;*.htm"));
    EXPECT_FALSE(MatchesExtensionList(".HTM", "htm"));
    EXPECT_TRUE(MatchesExtensionList(".htm", ".HTM"));
    EXPECT_FALSE(MatchesExtensionList(".htm", "*.htm*"));
    EXPECT_FALSE(MatchesExtensionList("", ";;"));

    // The two-decimal format follows the system locale, so a fixed "." would fail where the
    // separator is a comma.
    const QString point = QLocale::system().decimalPoint();
    // The unit changes just past half of the next one: 512 bytes stay bytes and 513 become 1 KB;
    // 524288 is 512 KB and one byte more is 1 MB.
    EXPECT_EQ(FormatFileSize(512, false), "512 B");
    EXPECT_EQ(FormatFileSize(513, false), "1 KB");
    EXPECT_EQ(FormatFileSize(524288, false), "512 KB");
    EXPECT_EQ(FormatFileSize(524289, false), "1 MB");
    const std::string sep = point.toStdString();
    EXPECT_EQ(FormatFileSizeDec(1536), std::string("1").append(sep).append("50 KB"));
    EXPECT_EQ(FormatFileSizeDec(3 * 1048576), std::string("3").append(sep).append("00 MB"));
    EXPECT_FALSE(GetExeName().empty());
}

TEST_F(TextRoutinesTest, InternetQuestionFollowsTheSetting)
{
    bool connected = true;
    SetConnectionQuery([&] { return connected; });
    // Clears the query on every way out of the test. Being declared after the flag, it is
    // destroyed first, so the lambda is gone before the variable it refers to.
    struct Reset {
        ~Reset() { SetConnectionQuery({}); }
    } reset;
    // With 1 the user is asked only when the query reports no connection, and the answer No means
    // it is missing.
    foundation::Ask_internet_connected = 1;
    EXPECT_FALSE(InternetConnectionMissing());
    EXPECT_TRUE(asked.empty());
    connected = false;
    answers = {mrNo};
    EXPECT_TRUE(InternetConnectionMissing());
    EXPECT_EQ(asked.size(), 1u);
    // With 0 the question comes up even though the query reports a connection; the count of
    // questions runs on from the earlier step.
    foundation::Ask_internet_connected = 0;
    connected = true;
    answers = {mrYes};
    EXPECT_FALSE(InternetConnectionMissing());
    EXPECT_EQ(asked.size(), 2u);
    // With 2 the connected state brings no question, so the count stays at 2.
    foundation::Ask_internet_connected = 2;
    EXPECT_FALSE(InternetConnectionMissing());
    EXPECT_EQ(asked.size(), 2u);
}

} // namespace
} // namespace documents::test
