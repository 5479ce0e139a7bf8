// Tests of the backward search with compiled search patterns, against the forward search
// it mirrors.
#include "foundation/backward_search.h"

#include <random>
#include <string>

#include <gtest/gtest.h>

#include "foundation/wildcard.h"
#include "platform/ansi_text.h"

namespace foundation {
namespace {

std::string Ansi(std::u16string_view text) { return platform::Utf16ToAnsi(text, 1250); }

struct Hit {
    int pos;
    int length;
    bool operator==(const Hit&) const = default;
};

void PrintTo(const Hit& h, std::ostream* os) { *os << "{pos " << h.pos << ", length " << h.length << "}"; }

Hit Backward(std::string_view text, std::string_view pattern, int pos) {
    const AnsiString compiled = CompileSearchPattern(pattern);
    const int length = FindPatternBackward(text, compiled, pos);
    return {pos, length};
}

TEST(BackwardSearch, NearestMatchAtOrBeforeThePosition) {
    struct Case {
        const char *text, *pattern;
        int pos;
        Hit expected;
    };
    const Case cases[] = {
        {"abc abc", "abc", 7, {5, 3}},
        {"abc abc", "abc", 5, {5, 3}},  // a match may run past the position
        {"abc abc", "abc", 4, {1, 3}},
        {"abc abc", "abc", 100, {5, 3}},
        {"abc abc", "b*c", 7, {7, 1}},  // the nearest start wins, not the longest match
        {"abc abc", "ab*c", 7, {5, 3}},
        {"xaaay", "a*y", 5, {5, 1}},
        {"xaaay", "a*y", 4, {4, 2}},
        {"a1b22c333", "[0-9][0-9]*", 9, {9, 1}},
        {"key = value", "^[a-z]*", 11, {1, 3}},
        {"ab", "^", 2, {2, 0}},     // only an empty match: none
        {"ab", "x*", 2, {2, 0}},
        {"abc abc", "abc", 0, {0, 0}},
        {"", "a", 5, {5, 0}},
        {"abcx", "c$", 4, {3, 1}},  // the end anchor holds at the last character too
        {"ba", "[^b]", 2, {2, 0}},  // a negated set never takes the last character
    };
    for (const auto& c : cases)
        EXPECT_EQ(Backward(c.text, c.pattern, c.pos), c.expected) << c.text << " / " << c.pattern << " / " << c.pos;
}

TEST(BackwardSearch, NegativePositionIgnoresLetterCase) {
    EXPECT_EQ(Backward("ABC abc", "abc", -7), (Hit{5, 3}));
    EXPECT_EQ(Backward("ABC xyz", "abc", -7), (Hit{1, 3}));
    EXPECT_EQ(Backward("ABC xyz", "abc", 7), (Hit{7, 0}));
}

TEST(BackwardSearch, MalformedCompiledPatternRaises) {
    for (const char* compiled : {"x", "@", "*", "*^", "[\x05" "ab", "!"}) {
        int pos = 3;
        try {
            FindPatternBackward("abc", compiled, pos);
            ADD_FAILURE() << "no error for " << compiled;
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), Ansi(u"Błędny wzorzec.")) << compiled;
        }
    }
    int pos = 0;
    EXPECT_EQ(FindPatternBackward("abc", "x", pos), 0);  // position 0 answers before reading the pattern
}

// For every start, what the backward search must give: the first start from the right
// at which the forward search's own match begins and is not empty.
Hit ReferenceBackward(std::string_view text, const AnsiString& compiled, int pos) {
    const bool ignoreCase = pos < 0;
    int start = std::min<int>(std::abs(pos), static_cast<int>(text.size()));
    for (; start >= 1; --start) {
        int at = ignoreCase ? -start : start;
        const int length = FindPattern(text, compiled, at);
        if (at == start && length > 0) return {start, length};
    }
    return {pos, 0};
}

TEST(BackwardSearch, AgreesWithTheForwardSearchStartByStart) {
    std::mt19937 rng(424242);
    const std::string textChars = "aAbB ";
    const std::string patternChars = "ab.*^$[]-^A ";
    auto pick = [&](const std::string& from, size_t maxLength) {
        std::string s(rng() % (maxLength + 1), ' ');
        for (char& c : s) c = from[rng() % from.size()];
        return s;
    };
    for (int round = 0; round < 4000; ++round) {
        const std::string text = pick(textChars, 24);
        const AnsiString compiled = CompileSearchPattern(pick(patternChars, 6));
        const int magnitude = static_cast<int>(rng() % (text.size() + 3)) + 1;
        const int pos = (round % 2) ? -magnitude : magnitude;
        int at = pos;
        const int length = FindPatternBackward(text, compiled, at);
        ASSERT_EQ((Hit{at, length}), ReferenceBackward(text, compiled, pos))
            << "text \"" << text << "\" compiled \"" << compiled << "\" pos " << pos;
    }
}

// Many starts that each run far before failing: every one must still be checked.
TEST(BackwardSearch, LongTextWithoutMatch) {
    std::string text(20000, 'x');
    text[10] = 'y';
    EXPECT_EQ(Backward(text, "x*y", static_cast<int>(text.size())), (Hit{11, 1}));
    EXPECT_EQ(Backward(text, "x*y", 10), (Hit{10, 2}));
    EXPECT_EQ(Backward(text, "x.*z", static_cast<int>(text.size())), (Hit{20000, 0}));
    text.back() = 'z';
    EXPECT_EQ(Backward(text, "x.*z", static_cast<int>(text.size())), (Hit{19999, 2}));
}

} // namespace
} // namespace foundation
