// Tests of the text replace and copy helpers.
#include "foundation/text_replace.h"

#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/ansi_texts.h"
#include "platform/ansi_text.h"

namespace foundation {
namespace {

using vorlan::test::Cp1250;

TEST(TextReplace, NextLineBreakFindsTheFirstCrOrLfAtEveryPlaceOfAWord) {
    // Fillers one bit away from CR and LF, with and without the high bit.
    const std::string fillers = "a\x0c\x0e\x0b\x8d\x8a\xff";
    for (size_t length = 0; length <= 24; ++length)
        for (size_t at = 0; at <= length; ++at)  // `length`: no break
            for (const char breakChar : {'\r', '\n'}) {
                std::string text(length, ' ');
                for (size_t i = 0; i < length; ++i) text[i] = fillers[i % fillers.size()];
                if (at < length) text[at] = breakChar;
                if (at + 3 < length) text[at + 3] = '\n';  // a later one is not the first
                const char* begin = text.data();
                EXPECT_EQ(NextLineBreak(begin, begin + length) - begin, static_cast<std::ptrdiff_t>(at))
                    << length << " " << at;
                if (at > 0 && at < length) EXPECT_EQ(NextLineBreak(begin + at - 1, begin + length) - begin, static_cast<std::ptrdiff_t>(at));
            }
}

TEST(TextReplace, CopyText) {
    struct Case {
        const char* text;
        int start, count;
        const char* expected;
    };
    const Case cases[] = {
        {"abc", 2, 5, "bc"}, {"abc", 0, 2, "ab"}, {"abc", -5, 1, "a"}, {"abc", 4, 1, ""},
        {"x", 2, 1, ""},     {"abc", 1, 0, ""},   {"abc", 1, -1, ""}, {"", 1, 1, ""},
        {"abc", 3, 1, "c"},  {"abc", 2, 1, "b"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CopyText(c.text, c.start, c.count), c.expected) << c.text << " " << c.start << " " << c.count;
}

TEST(TextReplace, SmallPieces) {
    EXPECT_EQ(TextAfterFirst("key=value=x", "="), "value=x");
    EXPECT_EQ(TextAfterFirst("key", "="), "key");
    EXPECT_EQ(TextAfterFirst("Key=v", "k"), "Key=v");  // exact comparison
    EXPECT_EQ(FirstLineOf("one\r\ntwo"), "one");
    EXPECT_EQ(FirstLineOf("one\ntwo"), "one\ntwo");
    EXPECT_EQ(ReplaceCharCopy("a\\b\\c", '\\', '/'), "a/b/c");
    EXPECT_EQ(CountCharInText("a,b,c,d", ',', 4), 2);
    EXPECT_EQ(CountCharInText("a,b", ',', 9), 0);
    const std::vector<AnsiString> lines = {"ab", "abc", "xy"};
    EXPECT_EQ(CompareStringLength(lines, 0, 1), -1);
    EXPECT_EQ(CompareStringLength(lines, 1, 0), 1);
    EXPECT_EQ(CompareStringLength(lines, 0, 2), 0);
}

TEST(TextReplace, ReplaceFamily) {
    struct Case {
        const char* routine;
        AnsiString text, pattern, replacement, expected;
    };
    auto run = [](const Case& c) {
        const std::string routine = c.routine;
        AnsiString text = c.text;
        if (routine == "All") {
            ReplaceAllText(text, c.pattern, c.replacement);
            return text;
        }
        if (routine == "Copy") return ReplaceAllCopy(c.text, c.pattern, c.replacement);
        if (routine == "Exact") return ReplaceAllCopyExact(c.text, c.pattern, c.replacement);
        if (routine == "AllExact") {
            ReplaceAllExact(text, c.pattern, c.replacement);
            return text;
        }
        if (routine == "Remove") return RemoveAllText(c.text, c.pattern);
        const int flags = std::stoi(routine);
        ReplaceTextWithOptions(text, c.pattern, c.replacement, flags);
        return text;
    };
    const Case cases[] = {
        {"All", "ABab", "ab", "x", "xx"},
        {"All", "aaa", "a", "aa", "aaaaaa"},  // the inserted text is not scanned again
        {"All", "aaaa", "aa", "b", "bb"},
        {"All", "abc", "", "x", "abc"},
        {"All", "a?c abc", "a?c", "X", "X abc"},  // "?" is literal here
        {"All", Cp1250(u"ŁÓDŹ i łódź"), Cp1250(u"łódź"), "X", "X i X"},
        {"All", "", "a", "b", ""},
        {"Copy", "abc aXc a?c ABC", "a?c", "-", "- - - -"},
        {"Exact", "abc aXc a?c ABC", "a?c", "-", "abc aXc - ABC"},
        {"AllExact", "abc aXc a?c ABC a?c", "a?c", "-", "abc aXc - ABC -"},
        {"AllExact", "aaa", "a", "aa", "aaaaaa"},
        {"AllExact", "abc", "", "x", "abc"},
        {"AllExact", "\r\n\r\n", "\r\n", " ", "  "},
        {"Remove", "xAxax", "a", "", "xxx"},
        {"0", "aXa", "x", "-", "a-a"},  // the first occurrence, letter case ignored
        {"0", "xXx", "x", "-", "-Xx"},
        {"4", "xXx", "x", "-", "---"},
        {"6", "xXx", "x", "-", "-X-"},
        {"2", "XxX", "x", "-", "X-X"},
        {"4", "abc", "", "-", "abc"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(run(c), c.expected) << c.routine << ": " << c.text << " / " << c.pattern;
}

// The one-pass replace against a plain left-to-right scan on random texts.
TEST(TextReplace, ReplaceAllTextMatchesPlainScan) {
    std::mt19937 rng(99);
    const std::string alphabet = "aAbB?";
    auto randomText = [&](size_t maxLength) {
        std::string s(rng() % (maxLength + 1), ' ');
        for (char& c : s) c = alphabet[rng() % alphabet.size()];
        return s;
    };
    auto upper = [](std::string s) {
        for (char& c : s)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
        return s;
    };
    for (int round = 0; round < 3000; ++round) {
        const std::string text = randomText(40);
        const std::string pattern = randomText(4);
        const std::string replacement = randomText(3);
        std::string expected;
        if (pattern.empty()) {
            expected = text;
        } else {
            const std::string t = upper(text), p = upper(pattern);
            size_t i = 0;
            while (i < text.size()) {
                if (t.compare(i, p.size(), p) == 0) {
                    expected += replacement;
                    i += p.size();
                } else {
                    expected += text[i++];
                }
            }
        }
        AnsiString actual = text;
        ReplaceAllText(actual, pattern, replacement);
        ASSERT_EQ(actual, expected) << text << " / " << pattern << " / " << replacement;
    }
}

TEST(TextReplace, FillTextRange) {
    struct Case {
        int first, last;
        const char* expected;
    };
    const Case cases[] = {{3, 10, "ab***"}, {6, 8, "abcde"}, {2, 2, "a*cde"}, {4, 3, "abcde"},
                          {0, 3, "abcde"},  {1, 5, "*****"}};
    for (const auto& c : cases) {
        AnsiString text = "abcde";
        FillTextRange(text, c.first, c.last, '*');
        EXPECT_EQ(text, c.expected) << c.first << ".." << c.last;
    }
}

TEST(TextReplace, LineBreaks) {
    AnsiString text = "a\rb\nc\r\nd\n\re\r\n";
    NormalizeLineBreaks(text);
    EXPECT_EQ(text, "a\r\nb\r\nc\r\nd\r\n\r\ne\r\n");  // LF CR is two breaks

    const std::pair<const char*, const char*> trailing[] = {
        {"", ""}, {"x", "x\r\n"}, {"x\r", "x\r"}, {"x\n", "x\n"}, {"x\r\n", "x\r\n"}};
    for (const auto& [in, out] : trailing) {
        AnsiString s = in;
        EXPECT_EQ(EnsureTrailingLineBreak(s), std::string(in) != out) << in;
        EXPECT_EQ(s, out);
    }
}

TEST(TextReplace, StripPolishDiacritics) {
    EXPECT_EQ(StripPolishDiacritics(Cp1250(u"Zażółć gęślą jaźń; ĄŚĆĘŻŹÓŁŃ")), "Zazolc gesla jazn; ASCEZZOLN");
}

TEST(TextReplace, StringListsIgnoreCase) {
    std::vector<AnsiString> list = {"A", "b", "a", "B", Cp1250(u"Ł"), Cp1250(u"ł"), "c"};
    RemoveDuplicateStrings(list);
    EXPECT_EQ(list, (std::vector<AnsiString>{"A", "b", Cp1250(u"Ł"), "c"}));
    AddUniqueString(list, "C");
    AddUniqueString(list, "d");
    EXPECT_EQ(list, (std::vector<AnsiString>{"A", "b", Cp1250(u"Ł"), "c", "d"}));
}

} // namespace
} // namespace foundation
