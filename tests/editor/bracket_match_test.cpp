// The matching-bracket search of the program's editor control.
#include <gtest/gtest.h>

#include <memory>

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
