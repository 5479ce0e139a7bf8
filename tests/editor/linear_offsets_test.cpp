// Linear offsets over the text model (one or two characters per line break) and the
// selection by offset and length.
#include <gtest/gtest.h>

#include "editor/model/linear_offsets.h"
#include "memo_test_support.h"

namespace editor {
namespace {

using test::Load;
using test::Show;

TEST(LinearOffsets, CharacterCountForAColumnOnALineWithATab) {
    TMemoSource model;  // stops at columns 8, 16, ...
    struct Case {
        int column, count;
    };
    // The tab covers columns 0 to 7, so any column from 1 to 8 counts one character and column 9,
    // behind the x, counts two. Beyond the text the count stays at length + 1, here 3.
    for (Case c : {Case{0, 0}, Case{1, 1}, Case{3, 1}, Case{8, 1}, Case{9, 2}, Case{10, 3}, Case{20, 3}})
        EXPECT_EQ(CharCountForColumn(model, "\tx", c.column), c.count) << c.column;
    EXPECT_EQ(CharCountForColumn(model, "", 4), 1);
}

TEST(LinearOffsets, OffsetsOfPointsWithAndWithoutTabs) {
    TMemoSource model;
    // The option must be set before loading, or the tab would be expanded to blanks and the line
    // would hold no tab to measure.
    model.SetOptions(model.Options() += TStringsOptions{soUseTabCharacter});
    Load(model, "ab\n\tx\nabc");
    struct Case {
        TPoint point;
        int64_t offset;
    };
    for (Case c : {Case{{0, 0}, 0}, Case{{2, 0}, 2}, Case{{5, 0}, 2} /* clamped */, Case{{0, 1}, 3},
                   Case{{3, 1}, 4}, Case{{8, 1}, 4}, Case{{9, 1}, 5}, Case{{20, 1}, 6} /* length + 1 */,
                   Case{{7, 2}, 9}, Case{{0, 5}, 12}})
        EXPECT_EQ(GetLinearOffset(model, c.point), c.offset) << c.point.X << "," << c.point.Y;
    for (Case c : {Case{{0, 0}, 0}, Case{{2, 0}, 2}, Case{{0, 1}, 3}, Case{{8, 1}, 4}, Case{{9, 1}, 5},
                   Case{{0, 2}, 6}, Case{{3, 2}, 9}, Case{{0, 3}, 10}, Case{{0, 3}, 99}})
        EXPECT_EQ(OffsetToPoint(model, c.offset), c.point) << c.offset;
}

// In "ab\ncd" the c is at offset 3 when a break counts one and at 4 when it counts two.
class LinearOffsetsSelection : public ::testing::Test {
protected:
    void SetUp() override { Load(model, "ab\ncd"); }
    TMemoSource model;
};

TEST_F(LinearOffsetsSelection, StartInBothCountings) {
    model.SetCaretPos(0, 1);
    EXPECT_EQ(GetSelStart(model), 3);
    EXPECT_EQ(GetSelStartCRLF(model), 4);
    SetSelStart(model, 5);
    EXPECT_EQ(model.GetCaretPoint(), (TPoint{2, 1}));
    SetSelStart(model, 9);
    EXPECT_EQ(model.GetCaretPoint(), (TPoint{0, 1})) << "beyond the text: start of the last line";
    SetSelStartCRLF(model, 4);
    EXPECT_EQ(model.GetCaretPoint(), (TPoint{0, 1})) << "the first character of a line";
    SetSelStartCRLF(model, 3);
    EXPECT_EQ(model.GetCaretPoint(), (TPoint{2, 0})) << "between CR and LF: the line end";
}

TEST_F(LinearOffsetsSelection, LengthAndTextAcrossALineBreak) {
    SetSelStart(model, 1);
    SetSelLength(model, 3);
    EXPECT_EQ(Show(model), "a@[b\nc]d");
    EXPECT_EQ(GetSelLength(model), 3);
    EXPECT_EQ(GetSelLengthCRLF(model), 4);
    // The text has CR and LF at the break whichever counting set the selection.
    EXPECT_EQ(GetSelText(model), "b\r\nc");

    SetSelStartCRLF(model, 1);
    SetSelLengthCRLF(model, 4);
    EXPECT_EQ(GetSelText(model), "b\r\nc");
    // Setting the start alone also drops the selection.
    SetSelStart(model, 0);
    EXPECT_EQ(GetSelLength(model), 0);
    EXPECT_EQ(GetSelText(model), "");
}

TEST_F(LinearOffsetsSelection, ReplacingTheSelectionIsOneStep) {
    SetSelStart(model, 1);
    SetSelLength(model, 3);
    ReplaceSelText(model, "X\r\nY\r\nZ");
    EXPECT_EQ(test::Text(model), "aX\nY\nZd");
    model.Undo();
    EXPECT_EQ(test::Text(model), "ab\ncd");
    // The selection is set anew, so the second replacement does not depend on what Undo leaves
    // selected.
    SetSelStart(model, 1);
    SetSelLength(model, 3);
    ReplaceSelText(model, "");
    EXPECT_EQ(test::Text(model), "ad");
}

TEST_F(LinearOffsetsSelection, ColumnBlockReadsAsTheStreamBetweenItsCorners) {
    Load(model, "abc\ndef\nghi");
    model.SetSelection(stBlockSel, 1, 0, 1, 2);
    EXPECT_EQ(GetSelStart(model), 1);
    EXPECT_EQ(GetSelLength(model), 8);
    EXPECT_EQ(GetSelText(model), "bc\r\ndef\r\ng");
}

TEST(LinearOffsetsLineText, OutsideTheModelTheStringStays) {
    TMemoSource model;
    Load(model, "one\n\ttwo");
    std::string s = "kept";
    GetLineText(model, 5, s);
    EXPECT_EQ(s, "kept");
    GetLineText(model, 1, s);
    EXPECT_EQ(s, "        two") << "stored form: tabs were expanded on the way in";
}

TEST(LinearOffsetsLineText, OffsetsFollowEditsAnywhere) {
    TMemoSource model;
    std::string text;
    for (int i = 0; i < 200; ++i) text += std::string(static_cast<size_t>(i % 7), 'x') + "\n";
    Load(model, text);
    const int64_t end = GetLinearOffset(model, {0, 200});
    model.SetCaretPos(2, 100);
    model.InsertAtCaret("abc");
    EXPECT_EQ(GetLinearOffset(model, {0, 200}), end + 3);
    model.SetCaretPos(0, 50);
    model.BreakLine();
    // The break pushes the measured line down to 201 and adds one character to the three inserted.
    EXPECT_EQ(GetLinearOffset(model, {0, 201}), end + 4);
    EXPECT_EQ(OffsetToPoint(model, end + 4), (TPoint{0, 201}));
}

} // namespace
} // namespace editor
