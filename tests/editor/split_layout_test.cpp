// Sizes of the split view's second editor and the points of the spelling wave.
#include <gtest/gtest.h>

#include "editor/view/split_layout.h"

using namespace editor;

namespace {

struct FrameCase {
    bool side;
    int frame;
    int ratio;
    int expected;
};

class SplitFrame : public ::testing::TestWithParam<FrameCase> {};

TEST_P(SplitFrame, SecondEditorSize) {
    const FrameCase& c = GetParam();
    EXPECT_EQ(SplitFrameResize({c.side, c.frame, 9}, c.ratio), c.expected)
        << (c.side ? "side " : "stacked ") << c.frame << " at " << c.ratio;
}

INSTANTIATE_TEST_SUITE_P(
    Table, SplitFrame,
    ::testing::Values(
        // First use (ratio 0): a small frame splits in halves, a wide one gives 80.
        FrameCase{true, 100, 0, 45}, FrameCase{true, 500, 0, 80},
        // Half and half; a share that would squeeze the main editor below 80.
        FrameCase{true, 509, 5000, 250}, FrameCase{true, 309, 9500, 220},
        // Stacked: the limits are 36 and 72.
        FrameCase{false, 60, 0, 25}, FrameCase{false, 400, 0, 36}, FrameCase{false, 409, 5000, 200},
        FrameCase{false, 209, 9900, 164},
        // A splitter as wide as the frame leaves nothing.
        FrameCase{true, 9, 5000, 0}));

struct DragCase {
    bool side;
    int frame;
    int asked;
    int size;
    int ratio;
};

class SplitDrag : public ::testing::TestWithParam<DragCase> {};

TEST_P(SplitDrag, SizeIsLimitedAndGivesTheRatio) {
    const DragCase& c = GetParam();
    int ratio = -1;
    EXPECT_EQ(SplitCanResize({c.side, c.frame, 9}, c.asked, ratio), c.size);
    EXPECT_EQ(ratio, c.ratio);
}

INSTANTIATE_TEST_SUITE_P(Table, SplitDrag,
                         ::testing::Values(
                             // Dragged so that the main editor would be narrower than 80: stops at 80.
                             DragCase{true, 509, 480, 420, 8400}, DragCase{true, 509, 20, 80, 1600},
                             DragCase{true, 509, 250, 250, 5000}, DragCase{false, 409, 35, 36, 900},
                             DragCase{false, 409, 390, 364, 9100}));

TEST(SpellWave, PointsFollowTheRunAndMakeWholeSegments) {
    const std::vector<TPixelPoint> small = SpellWavePoints(0, 10, 6);
    EXPECT_EQ(small, (std::vector<TPixelPoint>{{0, 7}, {2, 9}, {4, 11}, {6, 7}}));
    for (int left : {0, 7, 13, 100}) {
        for (int width : {1, 5, 6, 17, 60}) {
            const std::vector<TPixelPoint> p = SpellWavePoints(left, 30, left + width);
            ASSERT_EQ(p.size() % 3, 1u) << left << "+" << width;
            EXPECT_LE(p.front().X, left);
            EXPECT_GE(p.back().X, left + width - 1);
            // Anchored to a 6-pixel grid: neighbouring runs join into one wave.
            EXPECT_EQ(((p.front().X % 6) + 6) % 6, 0);
            for (const TPixelPoint& q : p) EXPECT_TRUE(q.Y >= 27 && q.Y <= 31);
        }
    }
}

} // namespace
