/*
 * Pins exact results of the colour arithmetic, dark and light look colours, scheme name switching
 * and icon list parsing. The look colours depend on the global isDarkMode, so the test that flips
 * it must put it back.
 */
#include <gtest/gtest.h>

#include "foundation/theme_colors.h"

using namespace foundation;

namespace {

TEST(ThemeColorsTest, DarkenAndLightenPerChannel) {
    EXPECT_EQ(DarkenColor(0x00102030, 0x18), 0x00000818);  // channels stop at 0
    // The amount is a percentage of the way from each channel to 255, rounded down: 50% of 255 is
    // 127 (0x7F). In the next case 0x64 is 100, and 10% of the remaining 155 gives 115 (0x73).
    EXPECT_EQ(LightenColor(0x00000000, 50), 0x007F7F7F);
    EXPECT_EQ(LightenColor(0x00FF0064, 10), 0x00FF1973);
    EXPECT_EQ(LightenColor(0x00123456, 0), 0x00123456);
}

TEST(ThemeColorsTest, DarkLookColours) {
    const bool saved = isDarkMode;
    isDarkMode = true;
    EXPECT_EQ(ThemeWindowColor(), 0x00272727);
    EXPECT_EQ(ThemeTextColor(), 0x00C0C0C0);
    EXPECT_EQ(ThemeFaceColor(), 0x00434343);
    EXPECT_EQ(ThemeBarColor(), 0x00383838);
    EXPECT_EQ(ThemeHighlightColor(), 0x00F3C94D);
    EXPECT_EQ(ThemeSelectionBackColor(), SelTextColorDarkBG);
    isDarkMode = false;
    EXPECT_EQ(ThemeHighlightColor(), 0x007CDAF7);
    EXPECT_EQ(ThemeSelectionTextColor(), SelTextColorLight);
    isDarkMode = saved;
}

TEST(ThemeColorsTest, SchemeNamesFollowTheLookWhenTheOtherExists) {
    const std::vector<std::string> schemes = {"HTML", "HTML - dark", "CSS", "PHP - dark"};
    struct Case {
        const char* name;
        bool dark;
        const char* expected;
    };
    const Case cases[] = {
        {"HTML", true, "HTML - dark"}, {"HTML - dark", false, "HTML"}, {"HTML", false, "HTML"},
        {"HTML - dark", true, "HTML - dark"}, {"CSS", true, "CSS"},  // no dark CSS
        {"PHP - dark", false, "PHP - dark"},                         // no light PHP
    };
    for (const auto& c : cases)
        EXPECT_EQ(SchemeNameForLook(c.name, c.dark, schemes), c.expected) << c.name << c.dark;
}

TEST(ThemeColorsTest, IconSetListSizesAndFiles) {
    // Height comes first, then width, then file names. "x" is no number, so height falls back to
    // 24, and the blank line yields no file.
    auto list = ParseIconSetList("x\r\n16\r\nnew.png\r\n\r\nopen.png\r\n");
    EXPECT_EQ(list.height, 24);
    EXPECT_EQ(list.width, 16);
    EXPECT_EQ(list.files, (std::vector<std::string>{"new.png", "open.png"}));
    list = ParseIconSetList("");
    EXPECT_EQ(list.height, 24);
    EXPECT_EQ(list.width, 24);
    EXPECT_TRUE(list.files.empty());
}

} // namespace
