// Tests of the wildcard matcher and of the compiled search patterns.
#include "foundation/wildcard.h"

#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/str_search.h"

namespace foundation {
namespace {

class Wildcard : public ::testing::Test {
protected:
    // The tables pair Polish capitals with their small letters, so the code page alphabet has to
    // be in place first. It is global state, hence the reset in TearDown.
    void SetUp() override { InstallCodePageCaseAlphabet(); }
    void TearDown() override { ResetCaseAlphabet(); }
};

// Gives the compiled pattern tests their own suite name while keeping the same alphabet setup.
class SearchPattern : public Wildcard {};

struct Found {
    // Positions are 1-based and count bytes, so an accented letter in these single-byte texts
    // counts as one.
    int pos;
    int length;
    bool operator==(const Found&) const = default;
};

// Lets a failed comparison print the position and length instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const Found& f) {
    return os << "{pos " << f.pos << ", length " << f.length << "}";
}

Found Wild(std::string_view text, std::string_view pattern, int pos) {
    // The call moves pos to the match, so it needs its own statement: inside the braces pos would
    // be read before the search had changed it.
    const int length = WildcardFind(text, pattern, pos);
    return {pos, length};
}

Found Pattern(std::string_view text, std::string_view source, int pos) {
    const int length = FindPattern(text, CompileSearchPattern(source), pos);
    return {pos, length};
}

TEST_F(Wildcard, FindsByTheWildcardTable) {
    // A negative pos starts at its absolute value and ignores case, which is why "b" is found in
    // "ABC" from -1 but not from 1.
    struct Case { std::string text, pattern; int pos; Found expected; };
    // A failed search gives position 0 and length 0, unlike the lone star, which matches nothing
    // at 3 and keeps that position. In the %pvar% row the match starts at 2 and covers 6 + 1 + 6 =
    // 13 characters.
    const Case cases[] = {
        {"ab12cd", "b#2", 1, {2, 3}},
        {"ab12cd", "*2", 1, {1, 4}},
        {"ab12cd", "c*", 1, {5, 1}},
        {"ab12cd", "*", 3, {3, 0}},       // a leading star starts at |Pos| itself
        {"ab12cd", "b*d", 1, {2, 5}},
        {"ab12cd", "a*#", 1, {1, 3}},     // the star takes as little as it must
        {"abc", "abc?", 1, {0, 0}},       // no wildcard matches past the end
        {"xab", "b?", 1, {0, 0}},
        {"ABC", "b", -1, {2, 1}},
        {"ABC", "b", 1, {0, 0}},
        {"a b", "@", 2, {3, 1}},
        {"a b", "$", 2, {3, 1}},
        {"a b", "~", 1, {0, 0}},          // the blank is not "other"
        {"a-b", "a~b", 1, {1, 3}},
        {"x\xE9y", "x@y", 1, {1, 3}},     // é is a letter of the page
        {"x\xA7y", "x~y", 1, {1, 3}},     // § is none
        {"x\xBFy", "x@y", 1, {1, 3}},     // ż is
        {"<TITLE>Tytu\xB3</TITLE>", "<title>*</title>", -1, {1, 20}},
        {"&amp; &lt;", "&*;", 2, {7, 4}},
        {"a%pvar%x%pvar%b", "%pvar%*%pvar%", 1, {2, 13}},
        {"\xA3\xD3" "D\xAF", "\xB3\xF3" "d\xBF", -1, {1, 4}},  // ŁÓDŻ found as łódż
        {"abc", "b", 0, {0, 0}},
        {"abc", "b", 4, {0, 0}},
        {"abc", "", 1, {0, 0}},
        {"", "*", 1, {0, 0}},
        {"aXbYb!", "a*b*!", 1, {1, 6}},
        {"a1b", "a*#b", 1, {1, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text + " / " + c.pattern + " @" + std::to_string(c.pos));
        EXPECT_EQ(Wild(c.text, c.pattern, c.pos), c.expected);
    }
}

// In the compiled form '@' precedes a literal character, '[' or '!' precedes a count byte and the
// members of a plain or negated set, and '*' stands before the element it repeats, so "a*" becomes
// "*@a". An anchor counts only at its own end of the pattern: the '$' in "a$b" and the '^' in "a^"
// turn into literals.
TEST_F(SearchPattern, CompilesToTheInternalForm) {
    struct Case { std::string source, compiled; };
    // Some literals are split after the count byte because a hex escape takes in every hex digit
    // that follows, so "\x03abc" would be one oversized character. The empty set passes its length
    // explicitly, as its zero count would otherwise end the string.
    const Case cases[] = {
        {"^*", ""},
        {"a**", ""},
        {"a*", "*@a"},
        {"*", "@*"},
        {"**", "*@*"},
        {"[a-c]", std::string("[\x03" "abc")},
        {"[c-a]", std::string("[\x03" "cba")},
        {"[a-a]", std::string("[\x01" "a")},
        {"[a-]", std::string("[\x02" "a-")},
        {"[-a]", std::string("[\x02" "-a")},
        {"[.-/]", std::string("[\x03" ".-/")},  // ends that are no letters make no range
        {"[^>]*", std::string("*!\x01>")},
        {"[]", std::string("[\x00", 2)},
        {"[\\]x]", std::string("[\x02]x")},
        {"[\\t\r\n]", std::string("[\x03\t\r\n")},
        {"x[ab", "@x"},                       // an unclosed set is dropped
        {"x[ab\\", "@x"},
        {"^a.$", "^@a.$"},
        {"a$b", "@a@$@b"},
        {"a^", "@a@^"},
        {"$", "$"},
        {"a\\tb", "@a@\t@b"},
        {"\\.\\*", "@.@*"},
        {"\\**", "*@*"},
        {"ab\\", "@a@b@\\"},
        {"[" + std::string(255, 'q') + "]", "[\xFF" + std::string(255, 'q')},
        {"[" + std::string(256, 'q') + "]", ""},  // more than a count byte holds
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        EXPECT_EQ(CompileSearchPattern(c.source), c.compiled);
    }
}

TEST_F(SearchPattern, FindsCompiledPatterns) {
    const std::string meta = "<head><META http-equiv=\"Content-Type\" content=\"text/html; CHARSET=utf-8\">";
    struct Case { std::string text, source; int pos; Found expected; };
    // A failed search leaves the position one past the text, or at the start if that lies further
    // on: "a" sought in "abc" from 5 gives {5, 0}. So {2, 0} for "x*" is an empty match and {4, 0}
    // a failure. '$' already holds at the last character, which lets "ab$" match "abc" but not
    // "abcd". In the meta rows "<head>" takes 6 characters, so the match starts at 7 and runs to
    // the end.
    const Case cases[] = {
        {"x<a b>y", "<[^>]*>", 1, {2, 5}},
        {"abc", "[^;]*", 1, {1, 2}},          // a negated set never takes the last character
        {"ab", "ab$", 1, {1, 2}},
        {"abc", "ab$", 1, {1, 2}},
        {"abcd", "ab$", 1, {5, 0}},
        {"abc", "$", 1, {3, 0}},
        {"a&#x1F;b", "&#x[0123456789a-fA-F]*;", 1, {2, 6}},
        {meta, "<meta[^>]*charset=[^>]*>", -1, {7, static_cast<int>(meta.size()) - 6}},
        {meta, "<meta[^>]*charset=[^>]*>", 1, {static_cast<int>(meta.size()) + 1, 0}},
        {"axbxbx", "a.*b", 1, {1, 5}},        // greedy, then backs off
        {"aaab", "a*ab", 1, {1, 4}},
        {"abc", "x*", 2, {2, 0}},
        {"abc", "", 2, {2, 0}},
        {"ab", "^b", 1, {3, 0}},
        {"ab", "^a", 1, {1, 1}},
        {"ab", "^a", 2, {3, 0}},
        {"abc", "a", 5, {5, 0}},
        {"abc", "a", 0, {0, 0}},
        {"", "a", 1, {1, 0}},
        {"abc", "B", -1, {2, 1}},
        {"abc", "B", 1, {4, 0}},
        {"aBc", "[b]", -1, {2, 1}},
        {"ab", "[^x]", 2, {3, 0}},
        {"ab", "[^X]", -1, {1, 1}},
        {"xaby", "[^A]b", -1, {5, 0}},  // neither a nor A may stand before b, nor end the text
        {"a\tb", "a\\tb", 1, {1, 3}},
        {"A\xA3" "b", "\xB3[B]", -2, {2, 2}},  // Łb found as ł[B]
        {"1.5", "1\\.5", 1, {1, 3}},
        {"line\r\nnext", "[\r\n]*next", 1, {5, 6}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text + " / " + c.source + " @" + std::to_string(c.pos));
        EXPECT_EQ(Pattern(c.text, c.source, c.pos), c.expected);
    }
}

TEST_F(SearchPattern, CallersLoopByAddingTheLength) {
    const std::string compiled = CompileSearchPattern("<[^>]*>");
    const std::string text = "<a>text<B>x";
    std::vector<Found> found;
    int pos = 1;
    // The condition stores the length before the step adds it, so each search starts right after
    // the last match. A zero length ends the loop, which means an empty match would end it as
    // well.
    for (int length; (length = FindPattern(text, compiled, pos)) > 0; pos += length) found.push_back({pos, length});
    EXPECT_EQ(found, (std::vector<Found>{{1, 3}, {8, 3}}));
    // The last match ends at 10 and the search from 11 fails, which moves pos to 12, one past the
    // 11 characters.
    EXPECT_EQ(pos, static_cast<int>(text.size()) + 1);
}

TEST_F(SearchPattern, UncompiledPatternsRaise) {
    // Each entry breaks the compiled form: a bare character without '@', an operator with nothing
    // after it, a repeated anchor, a doubled star, a count byte larger than the members present,
    // or a stray character after a good element.
    const std::string bad[] = {"<a", "@", "*", "*^", "*$", "**@a", std::string("[\x05" "ab"), "!", "@a?"};
    for (const auto& compiled : bad) {
        SCOPED_TRACE(compiled);
        int pos = 1;
        try {
            FindPattern("x<a>", compiled, pos);
            // Reached only if the call returns normally, so a pattern accepted by mistake fails
            // the test.
            ADD_FAILURE() << "no error raised";
        } catch (const Error& e) {
            EXPECT_STREQ(e.what(), "Invalid pattern!");
        }
    }
}

// The matching rule written plainly as a recursive backtracker: elements are tried in
// order, a repeated element takes its longest run first and backs off one at a time.
class ReferenceMatcher {
public:
    ReferenceMatcher(const std::string& text, const std::string& compiled, bool ignoreCase)
        : text_(text), c_(compiled), ic_(ignoreCase) {}

    // Tries every start up to the last character and returns the first that matches. Match gives
    // the position after the match, so the length is the difference. pos must not be 0, since One
    // would then read before the start of the text.
    Found Search(int pos) const {
        const size_t first = static_cast<size_t>(pos < 0 ? -pos : pos);
        for (size_t p = first; p <= text_.size(); ++p) {
            const long end = Match(0, p);
            if (end >= 0) return {static_cast<int>(p), static_cast<int>(end - static_cast<long>(p))};
        }
        // Mirrors the failure position of FindPattern: one past the text, or the start itself when
        // that is further.
        return {static_cast<int>(std::max(first, text_.size() + 1)), 0};
    }

private:
    // Size in bytes of the element at k, operands included. k must stand on a well-formed element,
    // as the count byte is read without a check.
    size_t ElementSize(size_t k) const {
        if (c_[k] == '@') return 2;
        // The count can reach 255, which would turn negative as a signed char.
        if (c_[k] == '[' || c_[k] == '!') return 2 + static_cast<unsigned char>(c_[k + 1]);
        return 1;
    }
    bool Same(char t, char p) const { return t == p || (ic_ && SameCharIgnoreCase(t, p)); }
    // Does the element at k match at 1-based q (anchors: does it hold there)?
    bool One(size_t k, size_t q) const {
        const size_t n = text_.size();
        // Comes before the end check because '$' holds both at the last character and past it.
        if (c_[k] == '$') return q >= n;
        if (q > n) return false;
        const char t = text_[q - 1];
        switch (c_[k]) {
        case '^': return q == 1;
        case '.': return true;
        case '@': return Same(t, c_[k + 1]);
        // Both kinds of set land here, since Match strips the star before asking. A negated set
        // also refuses the last character of the text, so "[^x]" finds nothing in "ab" from 2.
        default: {
            bool member = false;
            for (size_t m = 0; m < static_cast<unsigned char>(c_[k + 1]); ++m) member |= Same(t, c_[k + 2 + m]);
            return c_[k] == '[' ? member : (!member && q != n);
        }
        }
    }
    // Returns the 1-based position after the match of everything from element k on, or -1. An
    // empty pattern returns q at once, which makes it an empty match.
    long Match(size_t k, size_t q) const {
        if (k == c_.size()) return static_cast<long>(q);
        const bool repeated = c_[k] == '*';
        if (repeated) ++k;
        const size_t next = k + ElementSize(k);
        // Anchors only test a position, so the next element starts at the same q.
        const size_t consumes = (c_[k] == '^' || c_[k] == '$') ? 0 : 1;
        if (!repeated) return One(k, q) ? Match(next, q + consumes) : -1;
        size_t end = q;
        while (end <= text_.size() && One(k, end)) ++end;
        // Gives back one repetition at a time until the rest matches. For "a.*b" on "axbxbx" the
        // run spans 2 to 6, so r starts at 7, fails there and at 6, and succeeds at 5, where 'b'
        // ends the match at 6. Returning when r equals q also keeps the unsigned counter from
        // passing below the start.
        for (size_t r = end;; --r) {
            const long result = Match(next, r);
            if (result >= 0 || r == q) return result;
        }
    }

    // The strings are held by reference, so the caller's text and pattern must outlive the
    // matcher.
    const std::string& text_;
    const std::string& c_;
    bool ic_;
};

TEST_F(SearchPattern, AgreesWithPlainBacktrackingOnRandomPatterns) {
    // Patterns are built from pieces of the language, weighted towards letters so that
    // many of them compile and match.
    const std::vector<std::string> pieces = {"a", "a", "a", "b", "b", "A", ".", "[", "]", "[^", "^",
                                             "-", "*", "$", "\\t", ";", "\xB3", "\xA3", "a-b", "]*"};
    const std::string textChars = std::string("aaabbbAB;t-") + '\xB3' + '\xA3';
    // A fixed seed repeats the same inputs from run to run with the same standard library, so a
    // reported failure can be reproduced.
    std::mt19937 rng(4242);
    // Both ends of the range are included, hence the "size - 1" wherever this picks an index.
    auto count = [&](size_t maxLen) { return std::uniform_int_distribution<size_t>(0, maxLen)(rng); };
    auto randomPattern = [&](size_t maxPieces) {
        std::string s;
        for (size_t n = count(maxPieces); n > 0; --n) s += pieces[count(pieces.size() - 1)];
        return s;
    };
    auto randomText = [&](size_t maxLen) {
        std::string s(count(maxLen), ' ');
        for (auto& c : s) c = textChars[count(textChars.size() - 1)];
        return s;
    };
    int matches = 0;
    for (int iter = 0; iter < 20000; ++iter) {
        // One round in three may use up to 8 pieces, the others up to 4. A pattern that compiles
        // to nothing is kept and compared as an empty match.
        const std::string compiled = CompileSearchPattern(randomPattern(iter % 3 ? 4 : 8));
        const std::string text = randomText(14);
        // Starts at 1 because the reference matcher cannot take 0. The extra 2 lets short texts be
        // searched from beyond their end: an empty text gets 1 or 2.
        const int magnitude = std::uniform_int_distribution<int>(1, static_cast<int>(text.size()) / 2 + 2)(rng);
        const int pos = (iter & 1) ? -magnitude : magnitude;
        // Search uses only the size of pos, so the case rule carried by its sign is passed
        // separately.
        const Found expected = ReferenceMatcher(text, compiled, pos < 0).Search(pos);
        // FindPattern overwrites its position, and the failure message still needs the original.
        int actualPos = pos;
        const int length = FindPattern(text, compiled, actualPos);
        matches += expected.length > 0;
        ASSERT_EQ((Found{actualPos, length}), expected)
            << "text '" << text << "' compiled '" << compiled << "' pos " << pos;
    }
    EXPECT_GT(matches, 2000);  // the inputs exercise real matches
}

TEST_F(SearchPattern, LongTextsAndManyRepetitionsStayBounded) {
    // Backtracking would need exponential time here and deep recursion for the second.
    const std::string as(200000, 'a');
    int pos = 1;
    // There is no 'b' to find, so every way of sharing the letters among the eight stars would
    // have to be ruled out.
    EXPECT_EQ(FindPattern(as, CompileSearchPattern("a*a*a*a*a*a*a*a*b"), pos), 0);
    EXPECT_EQ(pos, static_cast<int>(as.size()) + 1);

    std::string manyStars;
    for (int i = 0; i < 20000; ++i) manyStars += "a*";
    pos = 1;
    // The first star takes all 1000 letters and the other 19999 match nothing.
    EXPECT_EQ(FindPattern(std::string(1000, 'a'), CompileSearchPattern(manyStars), pos), 1000);
    EXPECT_EQ(pos, 1);

    pos = 1;
    EXPECT_EQ(FindPattern(as + "b", CompileSearchPattern(".*.*.*b"), pos), 200001);
}

TEST_F(Wildcard, RandomBytesNeverCrashEitherMatcher) {
    std::mt19937 rng(99);
    auto randomBytes = [&](size_t maxLen) {
        std::string s(std::uniform_int_distribution<size_t>(0, maxLen)(rng), '\0');
        for (auto& c : s) c = static_cast<char>(rng());
        return s;
    };
    const std::string specials = "*?#@$~[]^-\\.";
    for (int iter = 0; iter < 5000; ++iter) {
        const std::string text = randomBytes(40);
        std::string pattern = randomBytes(12);
        // Turns about half the bytes into operators, since purely random bytes would seldom form
        // sets, stars or escapes.
        for (auto& c : pattern)
            if (rng() % 2) c = specials[rng() % specials.size()];
        // Covers 0 and starts beyond either end, as the text has at most 40 bytes.
        const int pos = std::uniform_int_distribution<int>(-45, 45)(rng);
        const int size = static_cast<int>(text.size());

        int wildPos = pos;
        const int wildLength = WildcardFind(text, pattern, wildPos);
        // Position 0 is allowed because it reports a failure. A match may end on the last
        // character, where position plus length equals size + 1.
        EXPECT_TRUE(wildPos >= 0 && wildPos <= size && wildLength >= 0 && wildPos + wildLength <= size + 1);

        int patternPos = pos;
        const int length = FindPattern(text, CompileSearchPattern(pattern), patternPos);
        // The end is checked only for a non-empty match, since a failed search may leave the
        // position past the text.
        EXPECT_TRUE(length >= 0 && (length == 0 || patternPos + length <= size + 1));

        // Raw bytes as a compiled pattern: an answer or the designed error, nothing else.
        int rawPos = pos;
        try {
            FindPattern(text, pattern, rawPos);
        } catch (const Error& e) {
            EXPECT_STREQ(e.what(), "Invalid pattern!");
        }
    }
}

} // namespace
} // namespace foundation
