/*
 * Checks how input histories pass between line-separated text and the single stored value of each
 * kind. Tests write through one side, SaveHistoryList or the settings store, and read through the
 * other.
 */
#include <gtest/gtest.h>

#include "common/isolated_env.h"
#include "foundation/input_histories.h"
#include "foundation/settings_store.h"

using namespace foundation;

namespace {

class InputHistoriesTest : public vorlan::test::IsolatedTest {
protected:
    // HistoryLimit is a global, and the limit test counts on exactly 10.
    void SetUp() override { HistoryLimit = 10; }
};

TEST_F(InputHistoriesTest, KindsMapToTheirValues) {
    EXPECT_EQ(HistoryValueName("URL"), "URLs_history");
    EXPECT_EQ(HistoryValueName("REPLACE_B"), "Replace_History_With");
    EXPECT_EQ(HistoryValueName("url"), "");  // exact names only
    SaveHistoryList("NOPE", "a");            // an unknown kind stores nothing
    EXPECT_TRUE(SettingValueNames("History").empty());
}

TEST_F(InputHistoriesTest, StoredBreaksLoadAsLines) {
    WriteSettingString("History", "Images_history", "a.png%#13#10%b.png%#13#10%");
    EXPECT_EQ(LoadHistoryList("IMAGES"), "a.png\r\nb.png\r\n");
    EXPECT_EQ(LoadHistoryList("EMAIL"), "");
    SaveHistoryList("FIND", "x\r\ny\r\n");
    EXPECT_EQ(ReadSettingString("History", "Find_History", ""), "x%#13#10%y%#13#10%");
}

TEST_F(InputHistoriesTest, LimitKeepsNonEmptyLinesAmongTheFirst) {
    std::string text;
    for (int i = 1; i <= 12; ++i) text += (i == 3 ? std::string() : "l" + std::to_string(i)) + "\r\n";
    SaveHistoryList("URL", text);
    EXPECT_EQ(LoadHistoryList("URL"), "l1\r\nl2\r\nl4\r\nl5\r\nl6\r\nl7\r\nl8\r\nl9\r\nl10\r\n");
}

TEST_F(InputHistoriesTest, TargetsAreFixedAndShownOnce) {
    EXPECT_EQ(LoadHistoryList("OKNA"), "_blank\r\n_top\r\n_self\r\n_parent\r\n");
    // The fixed names are taken out of the stored text even inside a longer word, so _topMenu
    // comes back as Menu.
    SaveHistoryList("OKNA", "_blank\r\n_top\r\n_self\r\n_parent\r\nramka\r\n_topMenu\r\n");
    EXPECT_EQ(LoadHistoryList("OKNA"), "_blank\r\n_top\r\n_self\r\n_parent\r\nramka\r\nMenu\r\n");
}

} // namespace
