// Tests of the string library's case tables, character classes and searches.
#include "foundation/str_search.h"

#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include <gtest/gtest.h>

namespace foundation {
namespace {

// Windows-1250 letters used below.
constexpr char kLowL = '\xB3';      // ł
constexpr char kUpL = '\xA3';       // Ł
constexpr char kLowZdot = '\xBF';   // ż
constexpr char kUpZdot = '\xAF';    // Ż
constexpr char kLowEAcute = '\xE9'; // é, a letter of the code page outside the national alphabet
constexpr char kUpEAcute = '\xC9';  // É
const std::string kZoltyWord = "\xBF\xF3\xB3\x74\x79";  // "żółty"

// Every test starts from the letter case the program installs (the test main fixes
// windows-1250: the national alphabet and the page's other letters) and leaves the
// start-up state behind.
// The program's code page switched by its variable for a while.
class ScopedPage {
public:
    explicit ScopedPage(const char* page) {
        if (const char* old = std::getenv("VORLAN_ANSI_CODEPAGE")) saved_ = old;
        setenv("VORLAN_ANSI_CODEPAGE", page, 1);
    }
    ~ScopedPage() { setenv("VORLAN_ANSI_CODEPAGE", saved_.c_str(), 1); }

private:
    std::string saved_ = "1250";
};

class StrSearch : public ::testing::Test {
protected:
    void SetUp() override { InstallCodePageCaseAlphabet(); }
    void TearDown() override { ResetCaseAlphabet(); }
};

TEST_F(StrSearch, NationalAlphabetPairsAllLetters) {
    const std::string lower = kPolishLowerAlphabet;
    const std::string upper = kPolishUpperAlphabet;
    ASSERT_EQ(lower.size(), 36u);
    ASSERT_EQ(upper.size(), 36u);
    EXPECT_EQ(lower[0], ' ');
    EXPECT_EQ(upper[0], ' ');
    for (size_t i = 1; i < lower.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(UpCaseChar(lower[i]), upper[i]);
        EXPECT_EQ(LowCaseChar(upper[i]), lower[i]);
        EXPECT_EQ(ToggleCaseChar(lower[i]), upper[i]);
        EXPECT_EQ(ToggleCaseChar(upper[i]), lower[i]);
        EXPECT_TRUE(IsAlphaNumChar(lower[i]));
        EXPECT_TRUE(LetterChars[static_cast<unsigned char>(upper[i])]);
    }
    EXPECT_EQ(ToggleCaseChar(kLowL), kUpL);
    EXPECT_EQ(ToggleCaseChar(kLowEAcute), kUpEAcute);
    EXPECT_EQ(UpCaseChar(kLowEAcute), kUpEAcute);
    EXPECT_EQ(ToggleCaseChar('7'), '7');
    // The 26 ASCII pairs, the page's 40 others and the blank are letters.
    EXPECT_EQ(LetterChars.count(), 133u);
    EXPECT_EQ(LetterDigitChars.count(), 143u);
}

TEST_F(StrSearch, AlphabetDecidesWhatIsALetter) {
    ResetCaseAlphabet();
    EXPECT_FALSE(IsAlphaText(kZoltyWord));
    EXPECT_EQ(ToggleCaseChar(kLowZdot), kLowZdot);
    EXPECT_EQ(ToggleCaseChar('q'), 'Q');

    InstallCodePageCaseAlphabet();
    EXPECT_TRUE(IsAlphaText(kZoltyWord));
    EXPECT_EQ(ToggleCaseChar(kUpZdot), kLowZdot);

    // The strings replace the alphabet: letters not named lose their partner.
    ASSERT_TRUE(SetCaseAlphabet("ab", "AB"));
    EXPECT_EQ(ToggleCaseChar('c'), 'c');
    EXPECT_EQ(UpCaseChar('b'), 'B');
    EXPECT_FALSE(IsAlphaText("abc"));
    EXPECT_TRUE(IsAlphaText("a B"));  // the blank is always a letter
}

// The program's letter case is that of its code page: each lower-case letter of the page
// with its capital in the same page, nothing else a letter, and no letter of the page paired
// with an ASCII one.
TEST_F(StrSearch, ProgramLetterCaseFollowsItsCodePage) {
    struct Pair {
        int page;
        unsigned char lower, upper;
        const char* name;
    };
    const Pair pairs[] = {
        {1250, 0xB9, 0xA5, "ą Ą"}, {1250, 0xBF, 0xAF, "ż Ż"}, {1250, 0xB3, 0xA3, "ł Ł"}, {1250, 0x9C, 0x8C, "ś Ś"},
        {1250, 0xE9, 0xC9, "é É"}, {1250, 0xFC, 0xDC, "ü Ü"}, {1250, 0xE4, 0xC4, "ä Ä"}, {1250, 0x9A, 0x8A, "š Š"},
        {1250, 0xE8, 0xC8, "č Č"}, {1250, 0xF8, 0xD8, "ř Ř"}, {1250, 0xF5, 0xD5, "ő Ő"}, {1250, 0xE1, 0xC1, "á Á"},
        {1250, 0x9D, 0x8D, "ť Ť"}, {1250, 0xBA, 0xAA, "ş Ş"}, {1250, 0xBE, 0xBC, "ľ Ľ"},
        {1252, 0xF1, 0xD1, "ñ Ñ"}, {1252, 0xE9, 0xC9, "é É"}, {1252, 0xFF, 0x9F, "ÿ Ÿ"}, {1252, 0x9A, 0x8A, "š Š"},
        {1251, 0xFF, 0xDF, "я Я"}, {1253, 0xE1, 0xC1, "α Α"}, {1254, 0xF0, 0xD0, "ğ Ğ"},
    };
    for (const Pair& p : pairs) {
        SCOPED_TRACE(p.name);
        InstallCodePageCaseAlphabet(p.page);
        EXPECT_EQ(UpCaseChar(static_cast<char>(p.lower)), static_cast<char>(p.upper));
        EXPECT_EQ(LowCaseChar(static_cast<char>(p.upper)), static_cast<char>(p.lower));
        EXPECT_TRUE(SameCharIgnoreCase(static_cast<char>(p.upper), static_cast<char>(p.lower)));
        EXPECT_TRUE(IsAlphaText(std::string{static_cast<char>(p.lower), static_cast<char>(p.upper)}));
        for (char c = 'a'; c <= 'z'; ++c) EXPECT_EQ(UpCaseChar(c), c - 32) << c;
        for (char c = 'A'; c <= 'Z'; ++c) EXPECT_EQ(LowCaseChar(c), c + 32) << c;
    }
    // The Turkish dotless i has an ASCII capital: it stays apart, and I stays I's.
    InstallCodePageCaseAlphabet(1254);
    EXPECT_EQ(UpCaseChar('\xFD'), '\xFD');
    EXPECT_EQ(LowCaseChar('I'), 'i');
    // The page's signs and letters without a capital of their own are no letters.
    InstallCodePageCaseAlphabet(1252);
    for (const char c : {'\xA7', '\xD7', '\xF7', '\xDF', '\xB5'}) {
        EXPECT_FALSE(IsAlphaNumChar(c)) << int(static_cast<unsigned char>(c));
        EXPECT_EQ(UpCaseChar(c), c);
    }
    // Windows-1250: the sharp s and the page's signs stay apart there too.
    InstallCodePageCaseAlphabet(1250);
    EXPECT_EQ(LetterChars.count(), 133u);
    for (const char c : {'\xA7', '\xD7', '\xF7', '\xDF', '\xFF', '\x85'}) {
        EXPECT_FALSE(IsAlphaNumChar(c)) << int(static_cast<unsigned char>(c));
        EXPECT_EQ(ToggleCaseChar(c), c);
    }
    // 0 is the program's own page.
    {
        const ScopedPage western("1252");
        InstallCodePageCaseAlphabet();
        EXPECT_EQ(UpCaseChar(kLowEAcute), '\xC9');
    }
    InstallCodePageCaseAlphabet();
    EXPECT_EQ(UpCaseChar(kLowEAcute), kUpEAcute);
    EXPECT_EQ(UpCaseChar(kLowZdot), kUpZdot);
}

TEST_F(StrSearch, SetCaseAlphabetRefusesBadStringsAndKeepsTables) {
    const auto toggleBefore = CaseToggleTable;
    const auto lettersBefore = LetterChars;
    EXPECT_FALSE(SetCaseAlphabet("ab", "A"));
    EXPECT_FALSE(SetCaseAlphabet("", ""));
    EXPECT_EQ(CaseToggleTable, toggleBefore);
    EXPECT_EQ(LetterChars, lettersBefore);
}

TEST_F(StrSearch, CharacterClassesOfTexts) {
    struct Case { std::string text; bool numeric, alpha, alphaNum; };
    const Case cases[] = {
        {"12 34", true, false, true},
        {"", false, false, false},
        {"   ", true, true, true},
        {"ab1", false, false, true},
        {kZoltyWord, false, true, true},
        {"a-b", false, false, false},
        {std::string("1\0", 2), false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(IsNumericText(c.text), c.numeric);
        EXPECT_EQ(IsAlphaText(c.text), c.alpha);
        EXPECT_EQ(IsAlphaNumText(c.text), c.alphaNum);
    }
    EXPECT_TRUE(IsAlphaNumChar(' '));
    EXPECT_FALSE(IsAlphaNumChar('\0'));
    EXPECT_TRUE(IsAlphaNumChar(kLowEAcute));
    EXPECT_TRUE(SameCharIgnoreCase(kUpL, kLowL));
    EXPECT_TRUE(SameCharIgnoreCase('x', 'x'));
    EXPECT_FALSE(SameCharIgnoreCase('x', 'y'));
}

enum class Search { Forward, Exact, Backward, Fast };

int RunSearch(Search s, std::string_view text, std::string_view sub, int pos) {
    switch (s) {
    case Search::Forward: return FindForward(text, sub, pos);
    case Search::Exact: return FindExact(text, sub, pos);
    case Search::Backward: return FindBackward(text, sub, pos);
    case Search::Fast: return FindFast(text, sub, pos);
    }
    return -1;
}

TEST_F(StrSearch, SubstringSearches) {
    struct Case { Search search; std::string text, sub; int pos, expected; };
    const Case cases[] = {
        {Search::Forward, "abcabc", "c", 4, 6},
        {Search::Forward, "abcabc", "C", -4, 6},
        {Search::Forward, "abcabc", "C", 4, 0},
        {Search::Forward, "abcabc", "c", 0, 0},
        {Search::Forward, "abcabc", "c", 7, 0},
        {Search::Forward, "abcabc", "c", -7, 0},
        {Search::Forward, "a-b", "a?b", 1, 1},
        {Search::Forward, "abc", "abcd", 1, 0},
        {Search::Forward, "abc", "", 1, 0},
        {Search::Forward, "", "a", 1, 0},
        {Search::Forward, "x" + kZoltyWord, "\xAF\xD3\xA3", -1, 2},  // ŻÓŁ
        {Search::Exact, "a-b", "a?b", 1, 0},
        {Search::Exact, "a?b", "a?b", 1, 1},
        {Search::Exact, "abcabc", "bc", -1, 0},
        {Search::Exact, "abcabc", "bc", 0, 0},
        {Search::Exact, "abcabc", "bc", 3, 5},
        {Search::Exact, "abcabc", "bc", 6, 0},
        {Search::Exact, "abcABC", "BC", 1, 5},
        {Search::Backward, "abcabc", "bc", 0, 5},
        {Search::Backward, "abcabc", "bc", 99, 5},
        {Search::Backward, "abcabc", "bc", 4, 2},
        {Search::Backward, "abcabc", "bc", 2, 0},
        {Search::Backward, "abcabc", "BC", -4, 2},
        {Search::Backward, "abcabc", "BC", 4, 0},
        {Search::Backward, "abcabc", "b?", 6, 5},
        {Search::Backward, "ab", "abc", 0, 0},
        {Search::Fast, "xab", "a?", 1, 2},
        {Search::Fast, "xab", "?b", 1, 2},
        {Search::Fast, "abcabc", "C", -4, 6},
        {Search::Fast, "abcabc", "c", 0, 0},
        {Search::Fast, "abcabc", "bc", 6, 0},
        {Search::Fast, "abcab", "bc", 3, 0},
        {Search::Fast, "aaaa?baab", "a?b", 1, 4},
        {Search::Fast, "HTML <BODY>", "<body>", -1, 6},
        {Search::Fast, std::string(300, 'a'), std::string(257, 'a'), 1, 0},
        {Search::Fast, std::string(300, 'a'), std::string(256, 'a'), 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "search " << static_cast<int>(c.search) << " in '" << c.text
                                          << "' of '" << c.sub << "' from " << c.pos);
        EXPECT_EQ(RunSearch(c.search, c.text, c.sub, c.pos), c.expected);
    }
}

TEST_F(StrSearch, ComparisonAndMembership) {
    EXPECT_EQ(FirstDifferencePos("abcdef", "cdx", 3), 5);
    EXPECT_EQ(FirstDifferencePos("abcdef", "CD", -3), 0);
    EXPECT_EQ(FirstDifferencePos("abcdef", "CD", 3), 3);
    EXPECT_EQ(FirstDifferencePos("abcdef", "c?e", 3), 0);
    EXPECT_EQ(FirstDifferencePos("abc", "cxyz", 3), 0);  // only as many as both have
    EXPECT_EQ(FirstDifferencePos("abc", "", 1), 1);
    EXPECT_EQ(FirstDifferencePos("", "a", 1), 0);
    EXPECT_EQ(FirstDifferencePos("abc", "a", 0), 0);
    EXPECT_EQ(FirstDifferencePos("abc", "a", 4), 0);

    struct Case { std::string text, items; int pos, length; bool expected; };
    const Case cases[] = {
        {"<TD>", "<td<tr", -1, 3, true},
        {"<TD>", "<td<tr", 1, 3, false},
        {"x<tr", "<td<tr", 2, 3, true},
        {"x<tr", "<td<tr", 3, 3, false},
        {"<td", "<td<tr", 1, 0, false},
        {"<td", "<td<tr", 0, 3, false},
        {"<t", "<td<tr", 1, 3, false},
        {"<tr", "<td<t", 1, 3, false},  // the partial entry is ignored
        {"<tr", "<t", 1, 3, false},
        {"", "<td", 1, 3, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text + " / " + c.items + " @" + std::to_string(c.pos));
        EXPECT_EQ(MatchesAnyAt(c.text, c.items, c.pos, c.length), c.expected);
    }
}

TEST_F(StrSearch, CharacterSearches) {
    EXPECT_EQ(FindCharBackward("a/b/c", '/', 0), 4);
    EXPECT_EQ(FindCharBackward("a/b/c", '/', 3), 2);
    EXPECT_EQ(FindCharBackward("a/b/c", '/', 1), 0);
    EXPECT_EQ(FindCharBackward("a/b/c", '/', -2), 4);
    EXPECT_EQ(FindCharBackward("abc", 'a', 0), 1);
    EXPECT_EQ(FindCharBackward("", 'a', 0), 0);
    EXPECT_EQ(FindCharForward("a/b", '/', 3), 0);
    EXPECT_EQ(FindCharForward("a/b", '/', 2), 2);
    EXPECT_EQ(FindCharForward("a/b", '/', -1), 0);
    EXPECT_EQ(FindCharForward("a/b", '/', 0), 0);
    EXPECT_EQ(FindCharForward("aB", 'b', 1), 0);  // case is never ignored
    EXPECT_EQ(FirstCharNotEqual("  x ", ' '), 3);
    EXPECT_EQ(FirstCharNotEqual("   ", ' '), 0);
    EXPECT_EQ(LastCharNotEqual(" x  ", ' '), 2);
    EXPECT_EQ(LastCharNotEqual("", ' '), 0);
}

TEST_F(StrSearch, CharacterListSearches) {
    const std::string quoted = "a\"b,c\",d";
    EXPECT_EQ(FindCharOfSetOutsideQuotes(quoted, ",", 1), 7);
    EXPECT_EQ(FindCharOfSet(quoted, ",", 1), 4);
    EXPECT_EQ(FindCharOfSetOutsideQuotes(quoted, "\"", 1), 6);  // the closing quote
    EXPECT_EQ(FindCharOfSetOutsideQuotes(quoted, ",", 3), 4);   // starts outside quotes
    EXPECT_EQ(FindCharOfSetBackward("abc", "a", 0), 0);
    EXPECT_EQ(FindCharOfSetBackward("abc", "ab", 3), 2);
    EXPECT_EQ(FindCharOfSetBackward("abc", "A", -3), 1);
    EXPECT_EQ(FindCharOfSetBackward("abc", "A", 3), 0);
    EXPECT_EQ(FindCharOfSet("xyZ", "z", -1), 3);
    EXPECT_EQ(FindCharOfSet("xyZ", "z", 1), 0);
    EXPECT_EQ(FindCharOfSet("xyz", "z", 4), 0);
    EXPECT_EQ(FindCharOfSet("xyz", "", 1), 0);
    EXPECT_EQ(FindCharOfSet("xyz", std::string(257, 'z'), 1), 0);
    EXPECT_EQ(FindCharOfSet("xyz", std::string(256, 'z'), 1), 3);
    EXPECT_EQ(CountCharsOf("a,b;c,d", ",;", 2), 3);
    EXPECT_EQ(CountCharsOf("aAbB", "ab", -1), 4);
    EXPECT_EQ(CountCharsOf("aAbB", "ab", 1), 2);
    EXPECT_EQ(CountCharsOf("aAbB", "ab", 5), 0);
}

// A plain statement of the search rule, to hold the optimised searches against.
int PlainFind(const std::string& text, const std::string& sub, int pos) {
    const size_t start = pos < 0 ? static_cast<size_t>(-pos) : static_cast<size_t>(pos);
    if (text.empty() || sub.empty() || start == 0) return 0;
    for (size_t i = start - 1; i + sub.size() <= text.size(); ++i) {
        size_t k = 0;
        for (; k < sub.size(); ++k) {
            const char t = text[i + k], s = sub[k];
            if (!(t == s || s == '?' || (pos < 0 && t == ToggleCaseChar(s)))) break;
        }
        if (k == sub.size()) return static_cast<int>(i) + 1;
    }
    return 0;
}

TEST_F(StrSearch, FastAndExactSearchesAgreeWithPlainSearchOnRandomTexts) {
    // A small alphabet with Polish letters of both cases and "?" makes hits frequent.
    const std::string alphabet = std::string("aAbB?") + kLowL + kUpL + kLowZdot + kUpZdot + "<>";
    std::mt19937 rng(20240501);
    auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n)(rng); };
    auto randomText = [&](size_t len) {
        std::string s;
        for (size_t i = 0; i < len; ++i) s += alphabet[pick(alphabet.size() - 1)];
        return s;
    };
    int hits = 0;
    for (int iter = 0; iter < 20000; ++iter) {
        const std::string text = randomText(pick(60));
        const std::string sub = randomText(1 + pick(iter % 7 == 0 ? 12 : 4));
        const int magnitude = static_cast<int>(pick(text.size() + 1));
        const int pos = (iter & 1) ? -magnitude : magnitude;
        const int expected = PlainFind(text, sub, pos);
        hits += expected != 0;
        SCOPED_TRACE(::testing::Message() << "text '" << text << "' sub '" << sub << "' pos " << pos);
        ASSERT_EQ(FindFast(text, sub, pos), expected);
        ASSERT_EQ(FindForward(text, sub, pos), expected);
        if (pos > 0) {
            const size_t plain = text.find(sub, static_cast<size_t>(pos - 1));
            ASSERT_EQ(FindExact(text, sub, pos), plain == std::string::npos ? 0 : static_cast<int>(plain) + 1);
        }
        // Backward: the last occurrence ending at or before the end is the last start
        // found forward from any start.
        int last = 0;
        for (int p = PlainFind(text, sub, pos < 0 ? -1 : 1); p != 0;
             p = PlainFind(text, sub, pos < 0 ? -(p + 1) : p + 1))
            last = p;
        ASSERT_EQ(FindBackward(text, sub, pos < 0 ? -static_cast<int>(text.size()) : 0), last);
    }
    EXPECT_GT(hits, 2000);  // the inputs really exercise matches, not only misses
}

TEST_F(StrSearch, RandomBytesNeverCrashAnyRoutine) {
    std::mt19937 rng(77);
    auto randomBytes = [&](size_t maxLen) {
        std::string s(std::uniform_int_distribution<size_t>(0, maxLen)(rng), '\0');
        for (auto& c : s) c = static_cast<char>(rng());
        return s;
    };
    for (int iter = 0; iter < 5000; ++iter) {
        const std::string text = randomBytes(40);
        const std::string sub = randomBytes(iter % 50 == 0 ? 300 : 6);
        const int pos = std::uniform_int_distribution<int>(-45, 45)(rng);
        const int extreme = (iter % 97 == 0) ? INT32_MIN : pos;
        if (iter % 3 == 0) {
            // Any strings at all may be installed as the alphabet.
            const std::string lower = randomBytes(8);
            std::string upper = randomBytes(8);
            upper.resize(iter % 2 ? lower.size() : upper.size());
            SetCaseAlphabet(lower, upper);
        }
        const int size = static_cast<int>(text.size());
        auto inRange = [&](int r) { return r >= 0 && r <= size; };
        EXPECT_TRUE(inRange(FindForward(text, sub, extreme)));
        EXPECT_TRUE(inRange(FindExact(text, sub, extreme)));
        EXPECT_TRUE(inRange(FindBackward(text, sub, extreme)));
        // Even under an odd installed alphabet the skip search finds what the plain one does.
        if (sub.size() <= 256) {
            EXPECT_EQ(FindFast(text, sub, extreme), FindForward(text, sub, extreme));
        }
        EXPECT_TRUE(inRange(FirstDifferencePos(text, sub, extreme)));
        MatchesAnyAt(text, sub, extreme, pos);
        EXPECT_TRUE(inRange(FindCharForward(text, sub.empty() ? 'a' : sub[0], extreme)));
        EXPECT_TRUE(inRange(FindCharBackward(text, sub.empty() ? 'a' : sub[0], extreme)));
        EXPECT_TRUE(inRange(FirstCharNotEqual(text, sub.empty() ? 'a' : sub[0])));
        EXPECT_TRUE(inRange(LastCharNotEqual(text, sub.empty() ? 'a' : sub[0])));
        EXPECT_TRUE(inRange(FindCharOfSet(text, sub, extreme)));
        EXPECT_TRUE(inRange(FindCharOfSetOutsideQuotes(text, sub, extreme)));
        EXPECT_TRUE(inRange(FindCharOfSetBackward(text, sub, extreme)));
        EXPECT_TRUE(inRange(CountCharsOf(text, sub, extreme)));
        IsAlphaNumText(text);
        InstallCodePageCaseAlphabet();
    }
}

} // namespace
} // namespace foundation
