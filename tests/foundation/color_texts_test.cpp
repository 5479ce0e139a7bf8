/*
 * Checks how colour texts become TColor values and back, and how a colour splits into hue,
 * saturation and brightness. The lenient reader answers kNoColor for text it cannot read, while
 * the strict one gives a result that tests as false. TColor keeps red in the lowest byte, so
 * #FF00AA is 0x00AA00FF. Tests that change a global option, the data folder or the resolver reset
 * it at their end.
 */
#include <gtest/gtest.h>

#include "common/isolated_env.h"
#include "foundation/color_texts.h"
#include "foundation/global_options.h"
#include "foundation/user_data_folder.h"

using namespace foundation;

namespace {

TEST(ColorTextsTest, LenientReadingOfColourTexts) {
    struct Case {
        const char* text;
        TColor expected;
    };
    // Percentages scale to 255 and lose the fraction, so 50% gives 127 (7F). Plain numbers are
    // clamped and cut: 300,-5,12.7 becomes 255,0,12. An empty piece between commas is skipped.
    const Case cases[] = {
        {"RGB(100%, 50%, 0%)", 0x00007FFF},
        {"rgb(300,-5,12.7)", 0x000C00FF},
        {"RGB(1,,2,3)", 0x00030201},
        {"RGB(1,2)", kNoColor},
        {"RGB(1,2,3", kNoColor},
        {"RGB(", kNoColor},
        {"rgb(1,x,3)", kNoColor},
        {"rgb(1,-666,3)", kNoColor},
        {"#F0A", 0x00AA00FF},
        {"#FF00AA", 0x00AA00FF},
        {"  #ff00aa ", 0x00AA00FF},
        {"#GG0000", kNoColor},
        {"", kNoColor},
        {"nosuchcolour", kNoColor},
    };
    for (const auto& c : cases) EXPECT_EQ(ColorTextToColor(c.text), c.expected) << c.text;
}

TEST(ColorTextsTest, StrictReadingAcceptsOnlyHashFormsAndNames) {
    EXPECT_EQ(ReadHtmlColor("#F0A"), 0x00AA00FF);
    EXPECT_EQ(ReadHtmlColor("#FF00AA"), 0x00AA00FF);
    EXPECT_FALSE(ReadHtmlColor("#GG0000"));
    EXPECT_FALSE(ReadHtmlColor(""));
    EXPECT_FALSE(ReadHtmlColor("rgb(1,2,3)"));
}

TEST(ColorTextsTest, NamesComeFromTheColourFile) {
    vorlan::test::ScopedIsolation env;
    const AnsiString saved = UserDataFolder;
    UserDataFolder = env.UserDataDir().string();
    vorlan::test::WriteFileBytes(env.UserDataDir() / "Settings/Palette/colorcodes.coc",
                                 "[red]\r\nValue=#FF0000\r\n[none]\r\nValue=-1\r\n");
    // The section name matches in another letter case.
    EXPECT_EQ(ColorTextToColor("Red"), 0x000000FF);
    EXPECT_EQ(ReadHtmlColor("red"), 0x000000FF);
    EXPECT_EQ(ColorTextToColor("none"), kNoColor);
    EXPECT_FALSE(ReadHtmlColor("blue"));
    UserDataFolder = saved;
}

TEST(ColorTextsTest, WritingFollowsTheLetterCaseOption) {
    const bool saved = Colors_UpperCase;
    Colors_UpperCase = true;
    EXPECT_EQ(ColorToHtmlText(0x00AB00FF), "#FF00AB");
    Colors_UpperCase = false;
    EXPECT_EQ(ColorToHtmlText(0x00AB00FF), "#ff00ab");
    Colors_UpperCase = saved;
    // A negative colour goes through the resolver first; its answer 0x00102030 has red 30, green
    // 20 and blue 10, hence #302010.
    SetSystemColorResolver([](TColor) { return TColor(0x00102030); });
    EXPECT_EQ(ColorToHtmlText(-5), "#302010");  // the colour it has now
    SetSystemColorResolver({});
}

TEST(ColorTextsTest, HueSaturationBrightness) {
    struct Case {
        TColor color;
        int h, s, b;
    };
    // Grey has no hue, so 0 is expected; 128 of 255 is 50.2%, given as 50.
    const Case cases[] = {
        {0x0000FFFF, 60, 100, 100},   // yellow
        {0x00808080, 0, 0, 50},       // mid grey
        {0x000000FF, 0, 100, 100},    // red
        {0x00FF0000, 240, 100, 100},  // blue
        {0x00FF00FF, 300, 100, 100},  // magenta: negative hue wraps
        {0x00000000, 0, 0, 0},
    };
    for (const auto& c : cases) {
        const THsbColor hsb = ColorToHsb(c.color);
        EXPECT_EQ(hsb.hue, c.h) << std::hex << c.color;
        EXPECT_EQ(hsb.saturation, c.s) << std::hex << c.color;
        EXPECT_EQ(hsb.brightness, c.b) << std::hex << c.color;
    }
}

} // namespace
