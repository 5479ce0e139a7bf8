// The spell checker's reader of the editor control: walking, word selection and
// replacement, also on lines holding tabs.
#include <gtest/gtest.h>

#include "editor/model/memo_source.h"
#include "editor/ui/editor_spell_reader.h"
#include "memo_ui_support.h"

using namespace editor;

namespace {

class MemoParser : public ::testing::Test {
protected:
    void SetUp() override {
        test::Prepare(memo);
        parser.Attach(&memo);
    }
    std::string Line(int i) { return memo.Source().LineStore().RawRef(i); }
    TDCMemo memo;
    TDCMemoParser parser;
};

TEST_F(MemoParser, StepsThroughLinesWithABlankAfterEach) {
    memo.Source().Lines().SetTextStr("ab\r\ncd");
    parser.SetPosition(0, 0, 0);
    std::string read;
    while (parser.StepForward()) read += parser.CharAtPosition() ? parser.CharAtPosition() : '|';
    // Past the blank after "ab" the walk stands at column 0 of the next line (no
    // character), then reads on.
    EXPECT_EQ(read, "ab |cd ");
    int x = -1, y = -1;
    // Back again across the line start.
    parser.SetPosition(1, 1, 0);
    EXPECT_EQ(parser.CharAtPosition(), 'c');
    ASSERT_TRUE(parser.StepBack());
    ASSERT_TRUE(parser.StepBack());
    // Stepping back before a line's start lands on the previous line's last character.
    EXPECT_EQ(parser.CharAtPosition(), 'b');
    parser.GetCurrentPosition(x, y);
    EXPECT_EQ((std::pair{x, y}), (std::pair{2, 0}));
    EXPECT_EQ(parser.CurrentLineText(), "ab ");
}

TEST_F(MemoParser, EndLimitStopsTheWalk) {
    memo.Source().Lines().SetTextStr("abcdef\r\nxyz");
    parser.SetPosition(0, 0, 0);
    parser.SetPosition(3, 0, 1);
    int steps = 0;
    while (parser.StepForward()) ++steps;
    EXPECT_EQ(steps, 3);
}

TEST_F(MemoParser, SelectPreviousWordSelectsTheCharactersJustRead) {
    memo.Source().Lines().SetTextStr("abc defg hij");
    parser.SetPosition(9, 0, 0);
    EXPECT_EQ(parser.CharAtPosition(), ' ');
    parser.SelectPreviousWord(4);
    EXPECT_EQ(memo.Source().GetSelectionRect(), (TRect{4, 0, 8, 0}));
    int x = 0, y = 0;
    parser.GetCurrentPosition(x, y);
    EXPECT_EQ(x, 5);
    // A word that ended the previous line.
    memo.Source().Lines().SetTextStr("one\r\ntwo");
    parser.SetPosition(0, 1, 0);
    parser.CharAtPosition();
    parser.SelectPreviousWord(3);
    EXPECT_EQ(memo.Source().GetSelectionRect(), (TRect{0, 0, 3, 0}));
}

TEST_F(MemoParser, CorrectionOnALineWithTabsReplacesExactlyTheWord) {
    // Tabs stay characters of the text only with soUseTabCharacter.
    TStringsOptions options = memo.Source().Options();
    options.Include(soUseTabCharacter);
    memo.Source().SetOptions(options);
    memo.Source().Lines().SetTextStr("\tka\tkxotqw end\r\nnext");
    ASSERT_EQ(Line(0), "\tka\tkxotqw end");
    // The walk has read "kxotqw" (characters 4 to 9) and stands on the blank after it.
    parser.SetPosition(11, 0, 0);
    ASSERT_EQ(parser.CharAtPosition(), ' ');
    parser.SelectPreviousWord(6);
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    parser.GetSelectionBounds(x1, y1, x2, y2);
    EXPECT_EQ((std::vector<int>{x1, y1, x2, y2}), (std::vector<int>{4, 0, 10, 0}));
    parser.ReplaceSelectedWord("kot");
    EXPECT_EQ(Line(0), "\tka\tkot end");
    EXPECT_EQ(Line(1), "next");
    // The walk goes on after the new word.
    EXPECT_EQ(parser.CharAtPosition(), ' ');
    ASSERT_TRUE(parser.StepForward());
    EXPECT_EQ(parser.CharAtPosition(), 'e');
    // One undo step brings the word back.
    memo.Source().Undo();
    EXPECT_EQ(Line(0), "\tka\tkxotqw end");
}

TEST_F(MemoParser, ReplacingOnTheLimitLineMovesTheLimit) {
    memo.Source().Lines().SetTextStr("aa bbbb cc");
    parser.SetPosition(0, 0, 0);
    parser.SetPosition(10, 0, 1);
    parser.SetPosition(8, 0, 0);
    parser.CharAtPosition();
    parser.SelectPreviousWord(4);
    parser.ReplaceSelectedWord("b");
    EXPECT_EQ(Line(0), "aa b cc");
    int steps = 0;
    while (parser.StepForward()) ++steps;
    // Columns 6 and 7 are left before the moved limit (10 - 3).
    EXPECT_EQ(steps, 2);
}

} // namespace
