// The matching-bracket search of the program's editor control.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "editor/model/memo_source.h"
#include "editor/syntax/syntax_parser.h"
#include "editor/view/bracket_match.h"
#include "memo_test_support.h"
#include "platform/locations.h"

using namespace editor;

namespace {

struct BracketCase {
    const char* text;  // "@" is the caret, "[" "]" a selection (so no square brackets)
    int what;
    TPoint start;  // column just after the bracket, (-1, -1) none
    TPoint end;
};

class BracketMatch : public ::testing::TestWithParam<BracketCase> {};

TEST_P(BracketMatch, PairAtTheCaret) {
    const BracketCase& c = GetParam();
    TMemoSource model;
    test::Load(model, c.text);
    TBracketMatchOptions options;
    options.WhatToHighlight = c.what;
    const TBracketPair pair = MatchBracketsAtCaret(model, options);
    EXPECT_EQ(pair.Start, c.start) << c.text;
    EXPECT_EQ(pair.End, c.end) << c.text;
}

constexpr TPoint kNoBracket{-1, -1};

INSTANTIATE_TEST_SUITE_P(
    Table, BracketMatch,
    ::testing::Values(
        // Caret right after an opener, right before a closer, or after the whole pair.
        BracketCase{"(@a)", 15, {1, 0}, {3, 0}}, BracketCase{"(a@)", 15, {1, 0}, {3, 0}},
        BracketCase{"a(b)c@", 15, kNoBracket, kNoBracket},
        // Enclosing opener: the nearest of all kinds in force.
        BracketCase{"{ x ( y @ z ) }", 15, {5, 0}, {12, 0}}, BracketCase{"{ x ( y @ z ) }", 1, {1, 0}, {14, 0}},
        BracketCase{"{ x ( y @ z ) }", 2, {5, 0}, {12, 0}}, BracketCase{"{ a @ }", 0, kNoBracket, kNoBracket},
        BracketCase{"{ a @ }", 2, kNoBracket, kNoBracket},
        // Nested pairs of one kind are counted.
        BracketCase{"f(@g(1), h(2))", 15, {2, 0}, {13, 0}}, BracketCase{"f(g(1), h(2)@)", 15, {2, 0}, {13, 0}},
        // Across lines, backward from a closer at the start of a line.
        BracketCase{"if (x) {\n  y();\n@}", 15, {8, 0}, {1, 2}},
        // Angle brackets only with their bit.
        BracketCase{"<@div>", 15, {1, 0}, {5, 0}}, BracketCase{"<@div>", 7, kNoBracket, kNoBracket},
        // No partner: nothing.
        BracketCase{"(@a", 15, kNoBracket, kNoBracket}, BracketCase{"a@)", 15, kNoBracket, kNoBracket},
        // A selection of any length clears the pair.
        BracketCase{"[(]a)", 15, kNoBracket, kNoBracket}));

TEST(BracketMatchWithTabs, PointsAreDisplayColumns) {
    TMemoSource model;
    // Tabs stay characters of the text only with soUseTabCharacter.
    TStringsOptions o = model.Options();
    o.Include(soUseTabCharacter);
    model.SetOptions(o);
    test::Load(model, "\t(a\n\tb)");
    ASSERT_EQ(model.LineStore().RawRef(0), "\t(a");
    model.SetCaretPoint({9, 0});  // after "(" behind the tab (stops every 8)
    TBracketPair pair = MatchBracketsAtCaret(model, {});
    EXPECT_EQ(pair.Start, (TPoint{9, 0}));
    EXPECT_EQ(pair.End, (TPoint{10, 1}));
    // Before the closing bracket on the next line: the same pair.
    model.SetCaretPoint({9, 1});
    pair = MatchBracketsAtCaret(model, {});
    EXPECT_EQ(pair.Start, (TPoint{9, 0}));
    EXPECT_EQ(pair.End, (TPoint{10, 1}));
}

TEST(BracketMatchInScript, AngleBracketsAreLeftOutInsideScriptCode) {
    TMemoSource model;
    test::Load(model, "<@a>");
    TBracketMatchOptions options;
    options.CaretInScript = true;
    EXPECT_FALSE(MatchBracketsAtCaret(model, options).Found());
    options.CaretInScript = false;
    EXPECT_TRUE(MatchBracketsAtCaret(model, options).Found());
}

TEST(BracketMatchExcludingComments, AClosingBracketInAStringDoesNotCloseOneOutsideIt) {
    auto parser = std::make_unique<TSyntaxParser>();
    parser->SyntaxScheme().LoadFromFile(
        (platform::ShippedDataFolder() / "Settings" / "SyntaxScripts" / "JavaScript.sch").string());
    parser->Changed();
    TMemoSource model;
    test::Load(model, "f(@\")\", 1);");
    model.SetSyntaxParser(parser.get());
    TBracketMatchOptions options;
    options.ExcludeComments = true;
    TBracketPair pair = MatchBracketsAtCaret(model, options);
    EXPECT_EQ(pair.Start, (TPoint{2, 0}));
    EXPECT_EQ(pair.End, (TPoint{9, 0}));
    // Without the exclusion the bracket inside the string closes it.
    options.ExcludeComments = false;
    pair = MatchBracketsAtCaret(model, options);
    EXPECT_EQ(pair.End, (TPoint{4, 0}));
    model.SetSyntaxParser(nullptr);
}

} // namespace

namespace {

TEST(BracketMatchOfAnotherView, ItsOwnCaretIsUsed) {
    TMemoSource model;
    test::Load(model, "(a) {b@}");
    TBracketMatchOptions options;
    EXPECT_EQ(MatchBracketsAtCaret(model, options).Start, (TPoint{5, 0}));
    options.Caret = TPoint{1, 0};
    const TBracketPair pair = MatchBracketsAtCaret(model, options);
    EXPECT_EQ(pair.Start, (TPoint{1, 0}));
    EXPECT_EQ(pair.End, (TPoint{3, 0}));
}

} // namespace

namespace {

// The pair found by walking the whole text from scratch, one kind at a time: the answer
// the bounded search must give whenever the partner lies within its bounds.
TBracketPair WholeTextPair(TCustomMemoSource& model, int what, bool exclude) {
    TBracketPair none;
    const TPoint caretPoint = model.GetCaretPoint();
    const int n = model.GetLineCount();
    if (n == 0 || caretPoint.Y >= n) return none;
    const bool useColours = exclude && model.SyntaxParser();
    auto at = [&](int line, int index) -> int {
        const std::string& text = model.LineStore().RawRef(line);
        if (index < 0 || index >= static_cast<int>(text.size())) return -1;
        if (useColours && model.Colouring().IsStringOrCommentAt(model.GetLineAttributes(line), index)) return -1;
        return static_cast<unsigned char>(text[static_cast<size_t>(index)]);
    };
    // Every counted character in text order.
    std::vector<std::pair<TPoint, char>> chars;
    int caretAt = -1;
    for (int line = 0; line < n; ++line) {
        const int size = static_cast<int>(model.LineStore().RawRef(line).size());
        for (int i = 0; i <= size; ++i) {
            if (line == caretPoint.Y && i == std::min(caretPoint.X, size)) caretAt = static_cast<int>(chars.size());
            if (i == size) break;
            const int c = at(line, i);
            if (c >= 0) chars.push_back({{i, line}, static_cast<char>(c)});
        }
    }
    const std::string openers = "{([<", closers = "})]>";
    auto kindOn = [&](char c, const std::string& set) {
        const size_t k = set.find(c);
        return k != std::string::npos && (what >> k & 1) ? static_cast<int>(k) : -1;
    };
    auto partnerOf = [&](int from, int k, bool forward) -> int {
        int depth = 0;
        for (int i = forward ? from + 1 : from - 1; i >= 0 && i < static_cast<int>(chars.size()); i += forward ? 1 : -1) {
            const char c = chars[static_cast<size_t>(i)].second;
            if (c == (forward ? openers : closers)[static_cast<size_t>(k)]) ++depth;
            else if (c == (forward ? closers : openers)[static_cast<size_t>(k)] && depth-- == 0) return i;
        }
        return -1;
    };
    auto after = [](TPoint p) { return TPoint{p.X + 1, p.Y}; };
    const bool closerAfter = caretAt < static_cast<int>(chars.size()) &&
                             chars[static_cast<size_t>(caretAt)].first == TPoint{std::min(caretPoint.X, 1 << 30), caretPoint.Y} &&
                             kindOn(chars[static_cast<size_t>(caretAt)].second, closers) >= 0;
    const bool openerBefore = caretAt > 0 && chars[static_cast<size_t>(caretAt - 1)].first == TPoint{caretPoint.X - 1, caretPoint.Y} &&
                              kindOn(chars[static_cast<size_t>(caretAt - 1)].second, openers) >= 0;
    int open = -1, close = -1;
    if (closerAfter) {
        close = caretAt;
        open = partnerOf(close, kindOn(chars[static_cast<size_t>(close)].second, closers), false);
    } else {
        if (openerBefore) {
            open = caretAt - 1;
        } else {
            for (int k = 0; k < 4; ++k)
                if (what >> k & 1) open = std::max(open, partnerOf(caretAt, k, false));
        }
        if (open < 0) return none;
        close = partnerOf(open, kindOn(chars[static_cast<size_t>(open)].second, openers), true);
    }
    if (open < 0 || close < 0) return none;
    return {after(chars[static_cast<size_t>(open)].first), after(chars[static_cast<size_t>(close)].first)};
}

std::unique_ptr<TSyntaxParser> ScriptParser() {
    auto parser = std::make_unique<TSyntaxParser>();
    parser->SyntaxScheme().LoadFromFile(
        (platform::ShippedDataFolder() / "Settings" / "SyntaxScripts" / "JavaScript.sch").string());
    parser->Changed();
    return parser;
}

// Random edits that break, join, insert and delete lines and type brackets, quotes and
// comment marks; after each the caret-pair equals the whole-text walk's (with and without
// strings and comments left out), the colouring having followed the edits.
TEST(BracketMatchAfterEdits, EqualsAWholeTextWalkOverRandomEdits) {
    const auto parser = ScriptParser();
    for (const bool exclude : {false, true}) {
        TMemoSource model;
        test::Load(model, "function f(a) {\n  if (a[0] < 2) { g(\"(\"); } // )\n  return [a, {b: 1}];\n}\n@");
        if (exclude) model.SetSyntaxParser(parser.get());
        unsigned seed = 12345u + (exclude ? 1 : 0);
        auto next = [&seed](unsigned n) {
            seed = seed * 1103515245u + 12345u;
            return (seed >> 8) % n;
        };
        const char* pieces[] = {"(", ")", "{", "}", "[", "]", "<", ">", "\"", "//", "x", " ", "/*", "*/"};
        for (int step = 0; step < 400; ++step) {
            const int line = static_cast<int>(next(static_cast<unsigned>(std::max(model.GetLineCount(), 1))));
            const int size = static_cast<int>(model.LineStore().RawRef(line).size());
            model.SetCaretPoint({static_cast<int>(next(static_cast<unsigned>(size + 1))), line});
            switch (next(5)) {
            case 0: model.BreakLine(); break;
            case 1: model.BackSpace(); break;
            case 2: model.DeleteChar(); break;
            default: test::Type(model, pieces[next(std::size(pieces))]); break;
            }
            for (const int what : {15, 3, 8}) {
                TBracketMatchOptions options;
                options.WhatToHighlight = what;
                options.ExcludeComments = exclude;
                const TBracketPair pair = MatchBracketsAtCaret(model, options);
                const TBracketPair expected = WholeTextPair(model, what, exclude);
                ASSERT_EQ(pair.Start, expected.Start) << "step " << step << " what " << what << "\n" << test::Show(model);
                ASSERT_EQ(pair.End, expected.End) << "step " << step << " what " << what << "\n" << test::Show(model);
                ASSERT_FALSE(pair.Distant);
            }
        }
        model.SetSyntaxParser(nullptr);
    }
}

// A partner beyond the lines or characters the search may read is reported as distant,
// without reading on; within them the pair is found as before.
TEST(BracketMatchBounds, APartnerBeyondTheBoundsIsDistant) {
    TMemoSource model;
    std::string text = "{@\n";
    for (int i = 0; i < 50; ++i) text += "  line (with) <pairs>\n";  // no "[": it marks a selection
    text += "}";
    test::Load(model, text);
    struct Case {
        int first, last;
        long long chars;
        bool found, distant;
    } cases[] = {
        {0, MaxInt, 1LL << 62, true, false},  // unbounded
        {0, 51, 1LL << 62, true, false},      // the closer's line is the last allowed
        {0, 50, 1LL << 62, false, true},      // one line short
        {0, MaxInt, 200, false, true},        // too few characters
    };
    for (const Case& c : cases) {
        TBracketMatchOptions options;
        options.FirstLine = c.first;
        options.LastLine = c.last;
        options.MaxChars = c.chars;
        const TBracketPair pair = MatchBracketsAtCaret(model, options);
        EXPECT_EQ(pair.Found(), c.found) << c.last << " " << c.chars;
        EXPECT_EQ(pair.Distant, c.distant) << c.last << " " << c.chars;
        if (c.found) EXPECT_EQ(pair.End, (TPoint{1, 51}));
    }
    // Backward from the closer: the first allowed line must hold the opener.
    model.SetCaretPoint({0, 51});
    TBracketMatchOptions options;
    options.FirstLine = 1;
    EXPECT_TRUE(MatchBracketsAtCaret(model, options).Distant);
    options.FirstLine = 0;
    EXPECT_EQ(MatchBracketsAtCaret(model, options).Start, (TPoint{1, 0}));
    // A text without any partner at all is not distant.
    test::Load(model, "a (b@");
    EXPECT_FALSE(MatchBracketsAtCaret(model, {}).Distant);
}

} // namespace
