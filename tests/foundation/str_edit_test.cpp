// Tests of the string library's editing half: in-place edits, replacement, tokens,
// lists, number texts and display paths.
#include "foundation/str_edit.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <functional>
#include <random>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "common/ansi_texts.h"
#include "foundation/str_search.h"
#include "platform/ansi_text.h"

namespace foundation {
namespace {

using vorlan::test::Cp1250;

// The letter case the program installs (the letters of the test main's windows-1250);
// ASCII again afterwards.
class StrEditPolish : public ::testing::Test {
protected:
    // The case alphabet is shared by the whole process, so a test that left the Polish one
    // installed would change the results of the tests that run after it.
    void SetUp() override { InstallCodePageCaseAlphabet(); }
    void TearDown() override { ResetCaseAlphabet(); }
};

struct InPlaceCase {
    const char* what;
    std::function<int(std::string&)> run;
    std::string input;
    std::string expected;
    // The value the routine returns: how many characters at the front are still text. Everything
    // behind them is blank filling.
    int kept;
};

// These routines move the remaining characters to the front and fill the freed end with blanks,
// without changing the size of the string. "a-b-c" without "-" becomes "abc" and two blanks, and
// returns 3. A caller needs that count, since blanks may also belong to the text.
TEST(StrEdit, InPlaceDeletionsKeepLengthAndCountKept) {
    // Ranges count from 1. One that runs past the end is cut there, so 5 with count 99 removes
    // "ef" and keeps 4. A position of 0 or beyond the text changes nothing and returns the full
    // length. A NUL is deleted like other signs and does not end the text.
    const InPlaceCase cases[] = {
        {"char", [](std::string& s) { return DeleteCharInPlace(s, '-'); }, "a-b-c", "abc  ", 3},
        {"char, nothing else", [](std::string& s) { return DeleteCharInPlace(s, '-'); }, "---", "   ", 0},
        {"char, empty", [](std::string& s) { return DeleteCharInPlace(s, '-'); }, "", "", 0},
        {"range", [](std::string& s) { return DeleteRangeInPlace(s, 2, 3); }, "abcdef", "aef   ", 3},
        {"range, count 0", [](std::string& s) { return DeleteRangeInPlace(s, 2, 0); }, "abcdef", "abcdef", 6},
        {"range past end", [](std::string& s) { return DeleteRangeInPlace(s, 5, 99); }, "abcdef", "abcd  ", 4},
        {"range, last char", [](std::string& s) { return DeleteRangeInPlace(s, 6, 1); }, "abcdef", "abcde ", 5},
        {"range, pos beyond", [](std::string& s) { return DeleteRangeInPlace(s, 7, 1); }, "abcdef", "abcdef", 6},
        {"range, pos 0", [](std::string& s) { return DeleteRangeInPlace(s, 0, 2); }, "abcdef", "abcdef", 6},
        {"range, empty", [](std::string& s) { return DeleteRangeInPlace(s, 1, 1); }, "", "", 0},
        {"chars of", [](std::string& s) { return DeleteCharsOfInPlace(s, "13"); }, "a1b2c3", "ab2c  ", 4},
        {"chars of, exact case", [](std::string& s) { return DeleteCharsOfInPlace(s, "a"); }, "aAa", "A  ", 1},
        {"chars of, empty list", [](std::string& s) { return DeleteCharsOfInPlace(s, ""); }, "abc", "abc", 3},
        {"alphanumeric", [](std::string& s) { return KeepAlphaNumInPlace(s); }, "a b-1_Z.", "ab1Z    ", 4},
        {"alphanumeric, NUL", [](std::string& s) { return KeepAlphaNumInPlace(s); }, std::string("a\0b", 3),
         "ab ", 2},
    };
    for (const auto& c : cases) {
        std::string s = c.input;
        EXPECT_EQ(c.run(s), c.kept) << c.what;
        // Comparing the whole string also checks the blanks at the end, not just the characters
        // that were kept.
        EXPECT_EQ(s, c.expected) << c.what;
    }
}

// The input has 10 characters, of which "§" and three blanks go, so 6 stay and 4 blanks follow.
// "é" stays because it is a letter of the code page, though not of the Polish alphabet.
TEST_F(StrEditPolish, KeepAlphaNumKnowsTheLettersOfThePage) {
    std::string s = Cp1250(u"żółw é § 7");
    EXPECT_EQ(KeepAlphaNumInPlace(s), 6);
    EXPECT_EQ(s, Cp1250(u"żółwé7    "));
}

TEST(StrEdit, CharacterFilters) {
    // An empty text holds no character outside the list, so the answer is true whatever the list
    // is.
    EXPECT_TRUE(ConsistsOfChars("", "abc"));
    EXPECT_TRUE(ConsistsOfChars("cab", "abc"));
    EXPECT_FALSE(ConsistsOfChars("abcd", "abc"));
    EXPECT_FALSE(ConsistsOfChars("A", "a"));

    std::string s = "a.b.c";
    ReplaceChar(s, '.', '/');
    EXPECT_EQ(s, "a/b/c");
    // The second argument is a set of characters, not a substring: "/" and "c" are each replaced
    // wherever they stand.
    ReplaceCharsOf(s, "/c", '-');
    EXPECT_EQ(s, "a-b--");
    std::string high = "\xB9x\xB9";
    ReplaceChar(high, '\xB9', 'a');
    EXPECT_EQ(high, "axa");
}

// Each character is looked up in the original text's terms and replaced by the one at the same
// place in the second list. This works only with lists of equal length, which the Polish case
// meets because Cp1250 gives one byte for each of its 18 letters.
TEST(StrEdit, TranslateCharsTranslatesEachCharacterOnce) {
    struct Case {
        std::string input, from, to, expected;
    } const cases[] = {
        // A swap: a chain of single replacements would give "aa" or "bb".
        {"abba", "ab", "ba", "baab"},
        // The first occurrence in From decides.
        {"a", "aa", "bc", "b"},
        {"abc", "ab", "x", "abc"},  // lengths differ: nothing
        {Cp1250(u"Zażółć gęślą jaźń"), Cp1250(u"ąćęłńóśźżĄĆĘŁŃÓŚŹŻ"), "acelnoszzACELNOSZZ", "Zazolc gesla jazn"},
    };
    for (const auto& c : cases) {
        std::string s = c.input;
        TranslateChars(s, c.from, c.to);
        EXPECT_EQ(s, c.expected) << c.input;
    }
}

// A negative count fills to the end of the text, while 0 fills nothing. From position 3, a count
// of -1 turns "abcdef" into "ab****". Positions outside the text leave it alone, and the text
// never grows.
TEST(StrEdit, FillCharsAtRanges) {
    struct Case {
        std::string input;
        int pos, count;
        std::string expected;
    } const cases[] = {
        {"abcdef", 2, 3, "a***ef"}, {"abcdef", 4, 99, "abc***"}, {"abcdef", 3, -1, "ab****"},
        {"abcdef", 0, 2, "abcdef"}, {"abcdef", 2, 0, "abcdef"},  {"abcdef", 7, 1, "abcdef"},
        {"", 1, 1, ""},
    };
    for (const auto& c : cases) {
        std::string s = c.input;
        FillCharsAt(s, c.pos, c.count, '*');
        EXPECT_EQ(s, c.expected) << c.input << " pos " << c.pos << " count " << c.count;
    }
}

// The two routines treat a count of 0 differently: UpperCaseCharsAt changes nothing, while
// AnsiUpperCaseCharsAt takes 0 or less as "to the end", so from 3 it gives "abCŻEF". Swapping one
// for the other is therefore not harmless.
TEST_F(StrEditPolish, UpperCaseRanges) {
    struct Case {
        bool ansi;
        int pos, count;
        std::u16string expected;
    } const cases[] = {
        {false, 2, 3, u"aBCŻef"},  {false, 5, 99, u"abcżEF"}, {false, 0, 3, u"abcżef"},
        {false, 1, 0, u"abcżef"},  {false, 7, 1, u"abcżef"},  {true, 2, 3, u"aBCŻef"},
        {true, 3, 0, u"abCŻEF"},   {true, 3, -5, u"abCŻEF"},  {true, 5, 99, u"abcżEF"},
        {true, 0, 3, u"abcżef"},   {true, 7, 1, u"abcżef"},
    };
    for (const auto& c : cases) {
        std::string s = Cp1250(u"abcżef");
        if (c.ansi)
            AnsiUpperCaseCharsAt(s, c.pos, c.count);
        else
            UpperCaseCharsAt(s, c.pos, c.count);
        EXPECT_EQ(s, Cp1250(c.expected)) << (c.ansi ? "ansi " : "table ") << c.pos << "," << c.count;
    }
}

TEST(StrEdit, AnsiUpperCaseKnowsEveryLetterOfTheCodePage) {
    // This test has no fixture to set the alphabet, so it sets the shared state it relies on
    // itself.
    ResetCaseAlphabet();
    // With only the ASCII alphabet installed the library's table leaves these alone, while
    // the system's conversion knows them; letters without an upper form in the page stay.
    const std::string text = Cp1250(u"ąéöřšžţ ßµ€1");
    std::string viaTable = text;
    UpperCaseCharsAt(viaTable, 1, 99);
    EXPECT_EQ(viaTable, text);
    std::string viaSystem = text;
    // The count of 0 means the whole rest of the text for this routine, so every letter is
    // converted.
    AnsiUpperCaseCharsAt(viaSystem, 1, 0);
    EXPECT_EQ(viaSystem, Cp1250(u"ĄÉÖŘŠŽŢ ßµ€1"));
}

// A character with a code below 48 starts a new word: the blank (32), "-" (45) and "." (46) do,
// while "1" (49) and ":" (58) do not. The other letters are put in lower case, which is why
// "hELLO" becomes "Hello".
TEST_F(StrEditPolish, CapitalizeWords) {
    const std::pair<std::u16string, std::u16string> cases[] = {
        {u"hELLO wORLD-x", u"Hello World-X"},
        {u"żÓŁW.źLE", u"Żółw.Źle"},
        {u"a1B:C", u"A1b:c"},  // digits and ":" are not below 48: no new word
        {u"", u""},
    };
    for (const auto& [input, expected] : cases) {
        std::string s = Cp1250(input);
        CapitalizeWords(s);
        EXPECT_EQ(s, Cp1250(expected));
    }
}

// Positions count from 1, and requests that reach too far are cut to the text. A start outside the
// text, 0 included, gives an empty result, so CopyFrom with 0 does not return the whole text.
TEST(StrEdit, CopiesPaddingAndRepetition) {
    EXPECT_EQ(CopyLeft("abc", 2), "ab");
    EXPECT_EQ(CopyLeft("abc", 9), "abc");
    EXPECT_EQ(CopyLeft("abc", -1), "");
    EXPECT_EQ(CopyMid("abcdef", 2, 3), "bcd");
    EXPECT_EQ(CopyMid("abcdef", 5, 9), "ef");
    EXPECT_EQ(CopyMid("abcdef", 7, 1), "");
    EXPECT_EQ(CopyFrom("abc", 0), "");
    EXPECT_EQ(CopyFrom("abc", 1), "abc");
    EXPECT_EQ(CopyFrom("abc", 3), "c");
    EXPECT_EQ(CopyFrom("abc", 4), "");

    std::string r = "old";
    r = RepeatChar('x', 0);
    EXPECT_EQ(r, "");
    // A negative number of repetitions counts as none.
    EXPECT_EQ(RepeatChar('x', -3), "");
    EXPECT_EQ(RepeatChar('x', 3), "xxx");

    EXPECT_EQ(PadLeft("7", '0', 3), "007");
    // The width is a minimum: a text that is already longer is returned whole, not cut.
    EXPECT_EQ(PadLeft("1234", '0', 3), "1234");
    std::string p = "ab";
    PadLeftInPlace(p, ' ', 2);
    EXPECT_EQ(p, "ab");
    PadLeftInPlace(p, '.', 4);
    EXPECT_EQ(p, "..ab");

    EXPECT_EQ(MaxOf(-3, -7), -3);
    EXPECT_EQ(BoolToTrueFalse(false), "False");
}

// The commas stand at 2 and 4. CountChar counts from the position to the end, the position
// included, so from 3 it finds only the one at 4, and a position outside the text gives 0.
TEST(StrEdit, CountingAndTrimming) {
    EXPECT_EQ(CountChar("a,b,c", ',', 1), 2);
    EXPECT_EQ(CountChar("a,b,c", ',', 3), 1);
    EXPECT_EQ(CountChar("a,b,c", ',', 5), 0);
    EXPECT_EQ(CountChar("a,b,c", ',', 0), 0);
    EXPECT_EQ(CountChar("a,b,c", ',', 6), 0);
    EXPECT_EQ(CountCharUpTo("a,b,c", ',', 2), 1);
    EXPECT_EQ(CountCharUpTo("a,b,c", ',', 3), 1);
    // Here a position of 0 or beyond the end means the whole text, giving 2, where CountChar gives
    // 0 for the same positions.
    EXPECT_EQ(CountCharUpTo("a,b,c", ',', 0), 2);
    EXPECT_EQ(CountCharUpTo("a,b,c", ',', 6), 2);

    const struct {
        std::string text, left, right, both;
    } cases[] = {
        {"--a-b--", "a-b--", "--a-b", "a-b"},
        {"---", "", "", ""},
        {"", "", "", ""},
        {"ab", "ab", "ab", "ab"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TrimLeftChar(c.text, '-'), c.left) << c.text;
        EXPECT_EQ(TrimRightChar(c.text, '-'), c.right) << c.text;
        EXPECT_EQ(TrimChar(c.text, '-'), c.both) << c.text;
    }
}

// The Polish alphabet is needed for the "Żółw" cases: both spellings match "ŻÓŁW" only when the
// library can pair the upper and lower case of these letters.
TEST_F(StrEditPolish, ReplaceSubstrings) {
    const struct {
        std::string text, oldText, newText;
        bool ignoreCase;
        int count;
        std::string expected;
    } cases[] = {
        {"aAa", "a", "bb", true, 3, "bbbbbb"},
        {"aAa", "a", "bb", false, 2, "bbAbb"},
        {"a1b A2B", "a?b", "X", true, 2, "X X"},      // "?" is a wildcard when ignoring case
        {"a?b a1b", "a?b", "X", false, 1, "X a1b"},   // and a plain character otherwise
        {"aaaa", "aa", "b", false, 2, "bb"},          // no overlap
        {"aaa", "aa", "b", false, 1, "ba"},
        {"ab", "a", "aa", false, 1, "aab"},           // the replacement is not searched again
        {"abcabc", "abc", "", false, 2, ""},
        {"abc", "", "x", true, 0, "abc"},
        {"abc", "abcd", "x", false, 0, "abc"},
        {"", "a", "x", true, 0, ""},
        {Cp1250(u"Żółw, żółw!"), Cp1250(u"ŻÓŁW"), "x", true, 2, "x, x!"},
        {Cp1250(u"Żółw, żółw!"), Cp1250(u"ŻÓŁW"), "x", false, 0, Cp1250(u"Żółw, żółw!")},
    };
    for (const auto& c : cases) {
        std::string s = c.text;
        EXPECT_EQ(ReplaceSubstrings(s, c.oldText, c.newText, c.ignoreCase), c.count) << c.text << " " << c.oldText;
        EXPECT_EQ(s, c.expected) << c.text << " " << c.oldText;
    }

    // More occurrences than one growth step of the position list.
    std::string many;
    for (int i = 0; i < 3000; ++i) many += "<b>";
    EXPECT_EQ(ReplaceSubstringsExact(many, "<b>", "<strong>"), 3000);
    // Each "<b>" of 3 characters becomes 8, so 3000 of them must give exactly 24000. Together with
    // the check of the last 16 characters, this shows that no part was lost or misplaced on the
    // way.
    EXPECT_EQ(many.size(), 3000u * 8);
    EXPECT_EQ(many.substr(many.size() - 16), "<strong><strong>");
}

using TokenSteps = std::vector<std::pair<std::string, int>>;

// Records each token with the position the call left behind, where 0 means that there are no more.
// The loop runs at least once so that invalid start positions are tried too, and the limit of 100
// steps ends the test if a routine fails to move on.
TokenSteps Walk(std::string_view text, std::string_view delims, int pos, bool skipEmpty) {
    TokenSteps steps;
    do {
        std::string token = skipEmpty ? NextTokenSkipEmpty(text, delims, pos) : NextToken(text, delims, pos);
        steps.emplace_back(token, pos);
    } while (pos != 0 && steps.size() < 100);
    return steps;
}

// Every character of the delimiter text separates on its own, and a delimiter at the end is
// followed by one more, empty token. Quotes protect delimiters and stay in the token: the quoted
// "b,c" fills 3 to 7, its comma is at 8, so the next start is 9. An unclosed quote reaches to the
// end of the text.
TEST(StrEdit, NextTokenWalks) {
    const struct {
        std::string text, delims;
        int start;
        TokenSteps expected;
    } cases[] = {
        {"a,b", ",", 1, {{"a", 3}, {"b", 0}}},
        {"a,", ",", 1, {{"a", 3}, {"", 0}}},
        {"a,\"b,c\",d", ",", 1, {{"a", 3}, {"\"b,c\"", 9}, {"d", 0}}},
        {"a,,b", ",", 1, {{"a", 3}, {"", 4}, {"b", 0}}},
        {"k=v;x y", ";= ", 1, {{"k", 3}, {"v", 5}, {"x", 7}, {"y", 0}}},
        {"abc", ",", 2, {{"bc", 0}}},
        {"abc", ",", 0, {{"", 0}}},
        {"abc", ",", -1, {{"", 0}}},
        {"abc", ",", 4, {{"", 0}}},
        {"abc", "", 1, {{"", 0}}},
        {"\"unclosed,a", ",", 1, {{"\"unclosed,a", 0}}},
    };
    for (const auto& c : cases) EXPECT_EQ(Walk(c.text, c.delims, c.start, false), c.expected) << c.text;
}

// Delimiters are skipped in front of a token, not behind it. In ",,a,,b,," the "a" is at 3 and the
// next position is 5, still on a comma. Delimiters left at the end therefore give a last empty
// token with position 0, which callers must expect.
TEST(StrEdit, NextTokenSkipEmptyWalks) {
    const struct {
        std::string text;
        TokenSteps expected;
    } cases[] = {
        {",,a,,b,,", {{"a", 5}, {"b", 8}, {"", 0}}},
        {"a,,b", {{"a", 3}, {"b", 0}}},
        {",,,", {{"", 0}}},
        {",\"x,y\",z", {{"\"x,y\"", 8}, {"z", 0}}},
        {"", {{"", 0}}},
    };
    for (const auto& c : cases) EXPECT_EQ(Walk(c.text, ",", 1, true), c.expected) << c.text;
}

// On success the position moves just behind the closing text, ready for the next call: the first
// ">" is at 3, so it becomes 4. On failure it becomes 0.
TEST(StrEdit, ExtractBetweenFast) {
    int pos = 1;
    EXPECT_EQ(ExtractBetweenFast("<a><bc>", "<", ">", pos), "a");
    EXPECT_EQ(pos, 4);
    EXPECT_EQ(ExtractBetweenFast("<a><bc>", "<", ">", pos), "bc");
    EXPECT_EQ(pos, 8);
    EXPECT_EQ(ExtractBetweenFast("<a><bc>", "<", ">", pos), "");  // beyond the entry range
    EXPECT_EQ(pos, 0);

    // An empty result alone does not mean failure. In "xxSTARTENDzz" nothing lies between the
    // marks, yet the position is 11, behind "END"; only a position of 0 tells that no pair was
    // found.
    const struct {
        std::string text, opening, closing;
        int start;
        std::string expected;
        int pos;
    } cases[] = {
        {"xxSTARTyyENDzz", "START", "END", 1, "yy", 13},
        {"xxSTARTENDzz", "START", "END", 1, "", 11},
        {"xxSTARTyyENDzz", "start", "END", 1, "", 0},  // exact case
        {"xxSTARTyy", "START", "END", 1, "", 0},
        {"ENDxxSTART", "START", "END", 1, "", 0},    // closing only in front of the opening
        {"(a)", "(", ")", 3, "", 0},                  // pos must leave room for two characters
        {"(a)", "", ")", 1, "", 0},
        {"(a)", "(", "", 1, "", 0},
        {"(a)", "(", ")", 0, "", 0},
    };
    for (const auto& c : cases) {
        int p = c.start;
        EXPECT_EQ(ExtractBetweenFast(c.text, c.opening, c.closing, p), c.expected) << c.text;
        EXPECT_EQ(p, c.pos) << c.text;
    }
}

// The position is that of a character, not the number of an item. The new item goes in front of
// the one it falls in, and a delimiter counts with the item after it, so 2 and 3 in "x,y" give the
// same result. Position 0 appends, and a position outside the list returns false and leaves it
// unchanged.
TEST(StrEdit, InsertListItem) {
    const struct {
        std::string list;
        int pos;
        bool ok;
        std::string expected;
    } cases[] = {
        {"x,y", 3, true, "x,Item,y"}, {"x,y", 2, true, "x,Item,y"}, {"x,y", 1, true, "Item,x,y"},
        {"x,y", 0, true, "x,y,Item"}, {"x,y", 4, false, "x,y"},     {"x,y", -1, false, "x,y"},
        {"", 0, true, "Item"},        {"", 1, false, ""},
    };
    // The expected lists are written with commas, so the test stops here if the shared delimiter
    // is something else.
    ASSERT_EQ(ListDelimiter(), ',');
    for (const auto& c : cases) {
        std::string list = c.list;
        EXPECT_EQ(InsertListItem(list, "Item", c.pos), c.ok) << c.list << " at " << c.pos;
        EXPECT_EQ(list, c.expected) << c.list << " at " << c.pos;
    }
}

// The delimiter is a setting shared by all list routines. NUL is refused and the previous
// delimiter stays in force.
TEST(StrEdit, ListDelimiterIsChangedOnlyByAValidCharacter) {
    EXPECT_FALSE(SetListDelimiter('\0'));
    EXPECT_EQ(ListDelimiter(), ',');
    ASSERT_TRUE(SetListDelimiter(';'));
    std::string list = "a;b,c";
    // With ";" as delimiter, position 4 is the comma inside the item "b,c", so the new item goes
    // in front of that whole item.
    const bool ok = InsertListItem(list, "n", 4);
    // The comma is put back at once, because other tests count on it.
    SetListDelimiter(',');
    EXPECT_TRUE(ok);
    EXPECT_EQ(list, "a;n;b,c");
}

// The binary text always has 32 digits in two's complement, so -1 is 32 ones and the round trip
// also holds for both ends of the range.
TEST(StrEdit, BinaryAndHexTexts) {
    EXPECT_EQ(IntToBinText(5), "00000000000000000000000000000101");
    EXPECT_EQ(IntToBinText(-1), std::string(32, '1'));
    EXPECT_EQ(IntToBinText(INT32_MIN), "10000000000000000000000000000000");
    for (std::int32_t v : {0, 5, -1, INT32_MIN, INT32_MAX, 0x12345678}) EXPECT_EQ(BinTextToInt(IntToBinText(v)), v);
    EXPECT_EQ(BinTextToInt("101"), 5);
    EXPECT_EQ(BinTextToInt(""), 0);
    EXPECT_EQ(BinTextToInt("100000000000000000000000000000000"), 0);  // only the last 32 count
    // "a" is 0x61 and "c" is 0x63; both have their lowest bit set, so the text reads as binary 11,
    // which is 3.
    EXPECT_EQ(BinTextToInt("ac"), 0b11);                     // lowest bits of any character

    // Only upper-case digits count: "ff" gives 0, and "FFff" gives 255 from its first two. "#" and
    // blanks are passed over, while ":" or a byte above 127 ends the number, so "12:34" is 0x12.
    // Eight digits fill all 32 bits, which makes "FFFFFFFF" -1.
    const std::pair<const char*, std::int32_t> hex[] = {
        {"#FF00", 65280}, {"ff", 0},          {"FFff", 255},         {"# 1 2", 0x12},
        {"FFFFFFFF", -1}, {"100000000", 0},   {"12:34", 0x12},       {"", 0},
        {"7FFFFFFF", INT32_MAX}, {"A\xC9" "B", 0xA},
    };
    for (const auto& [text, value] : hex) EXPECT_EQ(HexTextToInt(text), value) << text;
}

// The middle folders give way to "..." first, then the file name is cut. "C:/.../file.htm" is 3 +
// 4 + 8 = 15 characters and just fits 15. With fewer than two separators, the end of the text is
// cut instead.
TEST(StrEdit, ShortenPathText) {
    const struct {
        std::string path;
        int maxLen;
        bool fits;
        std::string expected;
    } cases[] = {
        {"C:/folder/sub/file.htm", 15, true, "C:/.../file.htm"},
        {"C:/folder/sub/file.htm", 22, true, "C:/folder/sub/file.htm"},
        {"C:/folder/sub/file.htm", 3, false, "C:/folder/sub/file.htm"},
        {"abcdefghij", 6, true, "abc..."},              // no separator
        {"abcdefghij/k", 8, true, "abcde..."},          // only one
        {"/a/very-long-file-name.htm", 20, true, "/.../very-long-fi..."},
        {"abcdefgh/x/yyyyyyyy", 10, false, "abcdefgh/.../y..."},  // even the shortest form is too long
    };
    for (const auto& c : cases) {
        std::string path = c.path;
        // A false result does not promise an unchanged path: the last case returns false for a
        // limit of 10, yet leaves a shortened text of 17 characters.
        EXPECT_EQ(ShortenPathText(path, c.maxLen), c.fits) << c.path << " to " << c.maxLen;
        EXPECT_EQ(path, c.expected) << c.path << " to " << c.maxLen;
        if (c.fits) {
            EXPECT_LE(path.size(), static_cast<std::size_t>(c.maxLen)) << c.path;
        }
    }
}

// The separator added is "/". Blanks at the end are removed before the check, so "a/" followed by
// blanks does not get a second one, and an empty path becomes "/".
TEST(StrEdit, AddTrailingBackslash) {
    const std::pair<std::string, std::string> cases[] = {
        {"", "/"}, {"a", "a/"}, {"a/", "a/"}, {"a  ", "a/"}, {"a/  ", "a/"}, {"   ", "/"},
    };
    // Each pair is copied, not referenced, because the path is edited in place and the cases are
    // const.
    for (auto [path, expected] : cases) {
        AddTrailingBackslash(path);
        EXPECT_EQ(path, expected);
    }
}

TEST(StrEdit, ExpandCharRanges) {
    std::string allBytes;
    // The counter is an int because a char could not reach 256 and the loop would not end.
    for (int c = 0; c < 256; ++c) allBytes.push_back(static_cast<char>(c));
    // The end of one range may start the next, and "a-c-e" does not repeat the "c". A dash without
    // a character on both sides stands for itself. Ranges run over unsigned bytes, and a result
    // longer than 256 characters is given up as empty: 255 from the last case's first range plus
    // 26 letters is too many.
    const std::pair<std::string, std::string> cases[] = {
        {"a-e", "abcde"},
        {"e-a", "edcba"},
        {"a-c-e", "abcde"},
        {"x0-2y", "x012y"},
        {"-a", "-a"},
        {"a-", "a-"},
        {"a-a", "a"},
        {"", ""},
        {std::string("\0-\xFF", 3), allBytes},                    // exactly 256
        {std::string("\0-\xFF", 3) + "z", ""},                    // 257: too many
        {std::string("\xFF-\x01", 3) + "a-z", ""},
    };
    for (const auto& [list, expected] : cases) EXPECT_EQ(ExpandCharRanges(list), expected) << list;
}

TEST(StrEdit, LoggedUserNameComesFromTheSystemBeforeTheEnvironment) {
    const char* saved = std::getenv("USER");
    // The value is copied before the change, since a later setenv may invalidate the pointer that
    // getenv returned.
    const std::string keep = saved ? saved : "";
    setenv("USER", "not-the-login-name", 1);
    const std::string name = GetLoggedUserName();
    // The variable is restored before the checks, and removed if it was not set, so that other
    // tests see the environment as it was.
    if (saved)
        setenv("USER", keep.c_str(), 1);
    else
        unsetenv("USER");
    EXPECT_FALSE(name.empty());
    EXPECT_NE(name, "not-the-login-name");
}

// Occurrences of oldText found the plain way, for comparison.
int NaiveCount(const std::string& s, const std::string& oldText) {
    // The search resumes behind the whole match, so matches do not overlap and "aa" counts twice
    // in "aaaa". An empty oldText would never move on and loop for ever; the caller has to rule it
    // out.
    int n = 0;
    for (std::size_t at = s.find(oldText); at != std::string::npos; at = s.find(oldText, at + oldText.size())) ++n;
    return n;
}

// Calls the routines with random texts and with positions and counts on both sides of the valid
// range. Exact results are checked only where a simple second way gives them; elsewhere the checks
// are limits on sizes, counts and positions.
TEST_F(StrEditPolish, RandomInputNeverBreaksTheRoutines) {
    // The fixed seed repeats the same inputs on each run with the same standard library, so a
    // failure can be reproduced.
    std::mt19937 rng(20240611);
    auto randomText = [&rng](int maxLen, const char* alphabet) {
        std::string s(std::uniform_int_distribution<int>(0, maxLen)(rng), ' ');
        const std::size_t n = std::char_traits<char>::length(alphabet);
        for (char& c : s) {
            // An empty alphabet stands for any byte, NUL and bytes above 127 included. The test of
            // n also keeps the remainder from dividing by zero.
            c = n ? alphabet[rng() % n] : static_cast<char>(rng() & 0xFF);
        }
        return s;
    };
    auto randomInt = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };

    for (int i = 0; i < 4000; ++i) {
        // Half the texts are made of a few characters, so that delimiters, quotes and
        // matches are frequent; the rest are any bytes.
        const char* alphabet = (i % 2) ? "ab,\"/- ?" : "";
        const std::string text = randomText(40, alphabet);
        const std::string other = randomText(4, alphabet);
        const int len = static_cast<int>(text.size());
        // Reaches from three below 0 to three beyond the end, so invalid values on both sides come
        // up often, also for empty texts.
        const int pos = randomInt(-3, len + 3);
        const int count = randomInt(-3, len + 3);
        const char c = other.empty() ? ',' : other[0];

        std::string s = text;
        const int keptChar = DeleteCharInPlace(s, c);
        ASSERT_EQ(s.size(), text.size());
        ASSERT_EQ(keptChar, len - static_cast<int>(std::count(text.begin(), text.end(), c)));
        s = text;
        const int keptRange = DeleteRangeInPlace(s, pos, count);
        ASSERT_EQ(s.size(), text.size());
        ASSERT_TRUE(keptRange >= 0 && keptRange <= len);
        // The kept part followed by blanks must give the string again, which proves that no old
        // characters remain behind the returned count.
        ASSERT_EQ(s.substr(0, static_cast<std::size_t>(keptRange)) + std::string(len - keptRange, ' '), s);
        s = text;
        ASSERT_LE(DeleteCharsOfInPlace(s, other), len);
        s = text;
        ASSERT_LE(KeepAlphaNumInPlace(s), len);
        ASSERT_EQ(s.size(), text.size());

        s = text;
        // These edits run one after another on the same string. None of them may change its
        // length, so one check at the end covers them all.
        FillCharsAt(s, pos, count, c);
        UpperCaseCharsAt(s, pos, count);
        AnsiUpperCaseCharsAt(s, pos, count);
        CapitalizeWords(s);
        // The reversed text has the same length as the original by construction; with unequal
        // lengths TranslateChars would do nothing and the call would test little.
        TranslateChars(s, other, std::string(other.rbegin(), other.rend()));
        ReplaceCharsOf(s, other, 'x');
        ASSERT_EQ(s.size(), text.size());

        ASSERT_LE(CopyMid(text, pos, count).size(), text.size());
        ASSERT_LE(CopyLeft(text, count).size(), text.size());
        ASSERT_LE(CopyFrom(text, pos).size(), text.size());
        ASSERT_LE(CountChar(text, c, pos), len);
        ASSERT_LE(CountCharUpTo(text, c, pos), len);
        ASSERT_LE(TrimChar(text, c).size(), TrimLeftChar(text, c).size());

        s = text;
        const std::string replacement = randomText(3, alphabet);
        const int exact = ReplaceSubstringsExact(s, other, replacement);
        // An empty search text must replace nothing, and it has to be kept away from NaiveCount,
        // which would not return.
        ASSERT_EQ(exact, other.empty() ? 0 : NaiveCount(text, other)) << text << " / " << other;
        // If the replacement is shorter, the unsigned difference wraps round, but the sum wraps
        // back to the right size: 10 characters with 2 replacements of 3 by 1 give 6.
        ASSERT_EQ(s.size(), text.size() + exact * (replacement.size() - other.size()));
        s = text;
        // No exact count is expected here, because "?" in the random search text is a wildcard
        // when case is ignored and NaiveCount compares plainly.
        ASSERT_GE(ReplaceSubstrings(s, other, replacement, true), 0);

        for (bool skipEmpty : {false, true}) {
            int p = pos;
            int steps = 0;
            while (true) {
                const int before = p;
                if (skipEmpty)
                    NextTokenSkipEmpty(text, other, p);
                else
                    NextToken(text, other, p);
                if (p == 0) break;
                // A caller loops until the position is 0, so a step that stayed in place or went
                // back would keep it there for ever.
                ASSERT_GT(p, before);  // always moves on
                // Since the position rises by at least 1 each time, a text of len characters
                // cannot take more than len + 1 steps.
                ASSERT_LE(++steps, len + 1);
            }
        }
        int p = pos;
        ExtractBetweenFast(text, other, "\"", p);
        // Success must leave the position behind the start and at most one past the last
        // character, which is where it lands when the closing quote ends the text.
        ASSERT_TRUE(p == 0 || (p > pos && p <= len + 1));

        std::string list = text;
        InsertListItem(list, other, pos);
        s = text;
        const int maxLen = randomInt(-2, len + 2);
        if (ShortenPathText(s, maxLen)) {
            ASSERT_LE(static_cast<int>(s.size()), std::max(maxLen, len));
        }
        AddTrailingBackslash(s);
        // Reading the last character is valid even when the text was empty, since the call before
        // it always leaves at least the separator.
        ASSERT_EQ(s.back(), '/');
        ASSERT_LE(ExpandCharRanges(text).size(), 256u);
        // The value is not checked; the call only has to return for any bytes, including ones that
        // are no digits.
        HexTextToInt(text);
        ASSERT_EQ(IntToBinText(BinTextToInt(text)).size(), 32u);
        ASSERT_TRUE(ConsistsOfChars(text, text));
    }
}

} // namespace
} // namespace foundation
