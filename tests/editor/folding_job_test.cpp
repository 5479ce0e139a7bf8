// The folding job: levels, "inside" flags and start states from fold words, hidden lines
// of collapsed blocks, remembered states, the block under the mouse and button geometry.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "editor/syntax/syntax_parser.h"
#include "editor/view/folding_job.h"

namespace editor {
namespace {

// A scheme whose blocks open with "{" and close with "}" (both symbol tokens).
void UseBraces(TSyntaxParser& parser, bool ignoreTokenState = false) {
    TSyntaxScheme& scheme = parser.SyntaxScheme();
    // The block is edited as a copy and put back with Assign. ExpandTokens is replaced, not
    // appended to, so calling this again on the same parser does not pile up fold words.
    TSyntaxBlock b = scheme.SyntaxBlocks[0];
    b.UseExpandTokens = true;
    TKeywordSetEx start;
    start.Name = "Start Tokens";
    start.Keywords = "{";
    start.Tokens = "12";
    TKeywordSetEx end;
    end.Name = "End Tokens";
    end.Keywords = "}";
    end.Tokens = "12";
    b.ExpandTokens = {start, end};
    scheme.SyntaxBlocks[0].Assign(b);
    scheme.IgnoreTokenState = ignoreTokenState;
    scheme.SyntaxVersion = 3;
    scheme.Changed();
    parser.Changed();
}

// One line's fold fields in the form the tests compare; state takes the kFold values.
struct LineFold {
    int level;
    bool inside;
    int state;
    bool operator==(const LineFold&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// LineFold for a failed comparison to print readable values.
std::ostream& operator<<(std::ostream& os, const LineFold& f) {
    return os << "{" << f.level << "," << f.inside << "," << f.state << "}";
}

class FoldingJob : public ::testing::Test {
protected:
    void SetUp() override {
        UseBraces(parser);
        model.SetSyntaxParser(&parser);
    }
    // Detaches the parser, which the model was handed by address, before either member is
    // destroyed.
    void TearDown() override { model.SetSyntaxParser(nullptr); }
    void Load(const std::string& text) { model.Lines().SetTextStr(text); }
    // Level and flag are read from the line item, the state is asked of the model; the result has
    // one entry per line, in line order.
    std::vector<LineFold> Folds() const {
        std::vector<LineFold> out;
        for (int i = 0; i < model.GetLineCount(); ++i) {
            const TStringItem& item = *model.GetLineItem(i);
            out.push_back({item.FoldLevel, item.HasFlag(lfFoldable), model.GetFoldState(i)});
        }
        return out;
    }
    // Line numbers count from 0 and ascend, so expected lists have to be written in that order.
    std::vector<int> Hidden() {
        std::vector<int> out;
        for (int i = 0; i < model.GetLineCount(); ++i)
            if (!model.IsLineVisible(i)) out.push_back(i);
        return out;
    }
    // Declared before the model, so it is destroyed after it.
    TSyntaxParser parser;
    TCustomMemoSource model;
};

const char* kNested =
    "a {\r\n"       // 0
    "  b\r\n"       // 1
    "  c {\r\n"     // 2
    "    d\r\n"     // 3
    "  }\r\n"       // 4
    "}\r\n"         // 5
    "e";            // 6

TEST_F(FoldingJob, NestedBlocksGetLevelsInsideFlagsAndExpandedStarts) {
    Load(kNested);
    RebuildFoldMarks(model);
    const std::vector<LineFold> expected = {
        {0, false, kFoldExpanded}, {1, true, kFoldNone}, {1, true, kFoldExpanded}, {2, true, kFoldNone},
        {2, true, kFoldNone},      {1, true, kFoldNone}, {0, false, kFoldNone}};
    EXPECT_EQ(Folds(), expected);
    EXPECT_TRUE(Hidden().empty());
}

TEST_F(FoldingJob, BlocksWithoutButtons) {
    struct Case {
        const char* text;
        bool ignoreTokenState;
        std::vector<int> states;  // start state of every line
        std::vector<int> levels;
    };
    const std::vector<Case> cases = {
        {"a { b }\r\nc", false, {kFoldNone, kFoldNone}, {0, 0}},                          // opens and ends on one line
        {"a {\r\nb\r\nc", false, {kFoldNone, kFoldNone, kFoldNone}, {0, 0, 0}},           // never closed
        {"a {\r\nb\r\nc", true, {kFoldExpanded, kFoldNone, kFoldNone}, {0, 1, 1}},       // runs to the last line
        {"}\r\na {\r\n}", false, {kFoldNone, kFoldExpanded, kFoldNone}, {0, 0, 1}},       // a stray end closes nothing
        {"a {\r\n{ x }\r\n}", false, {kFoldExpanded, kFoldNone, kFoldNone}, {0, 1, 1}},  // inner one-line block
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // SetUp installed the scheme with ignoreTokenState false; each case sets its own value
        // before its text is loaded, so none inherits the one before.
        UseBraces(parser, c.ignoreTokenState);
        Load(c.text);
        RebuildFoldMarks(model);
        // Split in two to match the table; the inside flag is not compared here.
        std::vector<int> states, levels;
        for (const LineFold& f : Folds()) {
            states.push_back(f.state);
            levels.push_back(f.level);
        }
        EXPECT_EQ(states, c.states);
        EXPECT_EQ(levels, c.levels);
    }
}

TEST_F(FoldingJob, CollapsedBlocksHideTheirLines) {
    struct Case {
        std::vector<int> collapsed;
        std::vector<int> hidden;
    };
    const std::vector<Case> cases = {
        {{0}, {1, 2, 3, 4, 5}},
        {{2}, {3, 4}},
        {{0, 2}, {1, 2, 3, 4, 5}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        // Each case starts afresh because the job keeps states: the empty last case would fail if
        // the collapsed lines of the case before it remained.
        Load(kNested);
        RebuildFoldMarks(model);
        // lfExpanded and lfCollapsed are bit numbers, hence the shifts. One is cleared as the
        // other is set, so the line does not carry both.
        for (int line : c.collapsed) model.GetLineItem(line)->Flags = (model.GetLineItem(line)->Flags & ~(1u << lfExpanded)) | (1u << lfCollapsed);
        // The job keeps the states it finds and computes the hidden lines from them.
        RebuildFoldMarks(model);
        EXPECT_EQ(Hidden(), c.hidden) << ::testing::PrintToString(c.collapsed);
    }
}

TEST_F(FoldingJob, StatesFollowTheirLinesThroughEditsAndRebuilds) {
    Load(kNested);
    RebuildFoldMarks(model);
    model.SetFoldState(2, kFoldCollapsed);
    RebuildFoldMarks(model);
    // The extra parentheses keep the commas of the braced list from splitting the macro's
    // arguments.
    ASSERT_EQ(Hidden(), (std::vector<int>{3, 4}));
    // Two lines inserted above the block: the state moves with its line.
    model.SetCaretPos(0, 0);
    // Two breaks ahead of all the text push the starts from 0 and 2 to 2 and 4, and the hidden
    // lines from 3 and 4 to 5 and 6.
    model.InsertLineBreak();
    model.InsertLineBreak();
    RebuildFoldMarks(model);
    EXPECT_EQ(model.GetFoldState(4), kFoldCollapsed);
    EXPECT_EQ(model.GetFoldState(2), kFoldExpanded);
    EXPECT_EQ(Hidden(), (std::vector<int>{5, 6}));
}

TEST_F(FoldingJob, ClearingShowsEveryLine) {
    Load(kNested);
    RebuildFoldMarks(model);
    model.SetFoldState(0, kFoldCollapsed);
    // No rebuild runs in between, so SetFoldState itself has to hide the lines. Stopping here
    // keeps the check after clearing from passing when nothing was hidden.
    ASSERT_FALSE(Hidden().empty());
    ClearFoldMarks(model);
    EXPECT_TRUE(Hidden().empty());
    for (const LineFold& f : Folds()) EXPECT_EQ(f, (LineFold{0, false, kFoldNone}));
}

TEST_F(FoldingJob, BlockUnderTheMouse) {
    Load(kNested);
    RebuildFoldMarks(model);
    struct Case {
        int line, first, last;
    };
    for (const Case& c : std::vector<Case>{{0, 0, 5}, {1, 0, 5}, {2, 2, 4}, {3, 2, 4}, {5, 0, 5}, {6, 6, 6}}) {
        // No line is numbered -1, so an output left unset fails the comparison.
        int first = -1, last = -1;
        FoldBlockRange(model, c.line, first, last);
        EXPECT_EQ(first, c.first) << "line " << c.line;
        EXPECT_EQ(last, c.last) << "line " << c.line;
    }
}

TEST(FoldingGeometry, ButtonSizeAndHitArea) {
    EXPECT_EQ(FoldButtonSize(20), 13);
    // The size follows the line height only up to a point: 12 gives 9, but 20 and 40 both give 13.
    EXPECT_EQ(FoldButtonSize(12), 9);
    EXPECT_EQ(FoldButtonSize(40), 13);
    // Line height 20: gap max((20 - 16) / 2, 20 / 8) = 2; strip 80..100 of a text at 100.
    EXPECT_FALSE(InFoldButton(82, 100, 20));
    // The edges 80 + 2 and 100 - 2 are themselves outside, so 83 and 97 are the outermost hits.
    EXPECT_TRUE(InFoldButton(83, 100, 20));
    EXPECT_TRUE(InFoldButton(97, 100, 20));
    EXPECT_FALSE(InFoldButton(98, 100, 20));
    // 90 lies well within the strip at height 20; a line height of 0 leaves nothing to hit.
    EXPECT_FALSE(InFoldButton(90, 100, 0));
}

TEST(FoldingHiddenLines, StateMachineOverPlainFields) {
    // Two top-level blocks back to back, the first collapsed: the second start stays.
    std::vector<TFoldLine> lines(6);
    lines[0] = {0, false, kFoldCollapsed, {}};
    lines[1] = {1, true, kFoldNone, {}};
    lines[2] = {1, true, kFoldNone, {}};
    lines[3] = {0, false, kFoldExpanded, {}};
    lines[4] = {1, true, kFoldNone, {}};
    lines[5] = {0, false, kFoldNone, {}};
    EXPECT_EQ(ComputeHiddenLines(lines), (std::vector<int>{1, 2}));
}

} // namespace
} // namespace editor
