#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/tips.h"

namespace {

using app::TTipsCursor;

TEST(TipsCursor, OpensWhereTheUserStoppedAndWraps) {
    struct Case {
        int count;
        int stored;
        int firstShown;
        std::vector<int> nextShown;  // after pressing Next each time
        int storedAtClose;
    };
    const Case cases[] = {
        {62, 0, 0, {}, 2},               // first opening, closed at once
        {62, 2, 2, {3, 4}, 6},           // the next opening continues
        {62, 62, 0, {1}, 3},             // stored = the number of tips: tip 0
        {62, 63, 0, {}, 2},              // beyond the end: tip 0
        {62, 61, 61, {0, 1}, 3},         // the last tip, Next wraps to the first
        {62, 60, 60, {61, 0}, 2},
        {3, 1, 1, {2, 0, 1, 2, 0}, 2},
        {1, 0, 0, {0, 0}, 2},
        {62, -5, 0, {1}, 3},             // a damaged value starts over
    };
    for (const Case& c : cases) {
        TTipsCursor cursor(c.count);
        EXPECT_EQ(cursor.Open(c.stored), c.firstShown) << c.count << "/" << c.stored;
        for (size_t i = 0; i < c.nextShown.size(); ++i)
            EXPECT_EQ(cursor.Next(), c.nextShown[i]) << c.count << "/" << c.stored << " next #" << i;
        EXPECT_EQ(cursor.StoredAtClose(), c.storedAtClose) << c.count << "/" << c.stored;
    }
}

TEST(TipsCursor, NoTipsShowsNothing) {
    TTipsCursor cursor(0);
    EXPECT_EQ(cursor.Open(5), -1);
    EXPECT_EQ(cursor.Next(), -1);
}

TEST(Tips, ShippedTipsAreOneLineEachAndMarkersBecomeLineBreaks) {
    ASSERT_GE(app::ShippedTips().size(), 10u);
    for (const std::string& tip : app::ShippedTips()) {
        EXPECT_FALSE(tip.empty());
        EXPECT_EQ(tip.find('\n'), std::string::npos) << tip;
    }
    EXPECT_EQ(app::TipText("a#13#10b#13#10"), "a\nb\n");
    EXPECT_EQ(app::TipText("#13#10#13#10"), "\n\n");
    EXPECT_EQ(app::TipText("bez"), "bez");
}

} // namespace
