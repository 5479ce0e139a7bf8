// Tests of hexadecimal texts, identifiers and ASCII names made from text, and the
// wrap point of paths.
#include "foundation/small_conversions.h"

#include <cstdlib>
#include <random>

#include <gtest/gtest.h>

namespace {

using namespace foundation;

TEST(DatesSmallConversions, HexTextOfBytes) {
    EXPECT_EQ(BytesToHexText(""), "");
    EXPECT_EQ(BytesToHexText(std::string("\x00\xFF\x10\xab", 4)), "00FF10AB");

    struct { const char* text; std::string bytes; int count; } cases[] = {
        {"", "", 0},
        {"00ff10AB", std::string("\x00\xFF\x10\xAB", 4), 4},
        {"0A1", "\x0A", 1},                              // the odd last character is ignored
        {"0AZZ11", std::string("\x0A\x00\x00", 3), 1},   // stops at the first pair that is not hex
        {"G0", std::string(1, '\0'), 0},
        {" 1", std::string(1, '\0'), 0},
    };
    for (const auto& c : cases) {
        int count = -1;
        EXPECT_EQ(HexTextToBytes(c.text, count), c.bytes) << c.text;
        EXPECT_EQ(count, c.count) << c.text;
    }

    std::mt19937 rng(5);
    for (int i = 0; i < 1000; ++i) {
        std::string bytes(rng() % 40, '\0');
        for (char& b : bytes) b = static_cast<char>(rng());
        int count = -1;
        ASSERT_EQ(HexTextToBytes(BytesToHexText(bytes), count), bytes);
        ASSERT_EQ(count, static_cast<int>(bytes.size()));
    }
}

TEST(DatesSmallConversions, IdentifiersFromText) {
    struct { std::string text; std::string id; } cases[] = {
        {"za\xBF\xF3\xB3\xE6 g\xEA\x9Cl\xB9", "zazolc32gesla"},
        {"valid_Name1", "valid_Name1"},
        {"\xAF\xD3\xA3W", "ZOLW"},
        {"1abc", "1abc"},
        {"a-b?c", "a45b63c"},   // "?" is a character here, not a pattern
        {"a.b.c", "a46b46c"},
        {"x\xFCy", "x252y"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(TextToIdentifier(c.text), c.id) << c.text;
}

TEST(DatesSmallConversions, AsciiNamesFromText) {
    struct { std::string text; std::string name; } cases[] = {
        {"Za\xBF\xF3\xB3\xE6", "Zazolc"},
        {"ab\xFC", "ab\xFC"},                     // only at the end: kept
        {"\xFC" "ab\xFC", "#252ab#252"},          // elsewhere too: every one replaced
        {"a\xFC\xE4" "b", "a#252#228b"},
        {"\x80x", "\x80x"},                       // 128 is not above 128
        {"\xFC", "\xFC"},
        {"plain name", "plain name"},
    };
    for (const auto& c : cases) EXPECT_EQ(MakeAsciiName(c.text, "def"), c.name) << c.text;
    EXPECT_EQ(MakeAsciiName("", "default"), "default");
}

TEST(DatesSmallConversions, PolishLettersFollowTheCodePage) {
    const char* saved = std::getenv("VORLAN_ANSI_CODEPAGE");
    const std::string restore = saved ? saved : "";
    setenv("VORLAN_ANSI_CODEPAGE", "1252", 1);
    // 0xF3 is "ó" in both pages; 0xB9 is "ą" only in Windows-1250.
    const std::string name1252 = MakeAsciiName("\xF3\xB9x", "");
    setenv("VORLAN_ANSI_CODEPAGE", "1250", 1);
    const std::string name1250 = MakeAsciiName("\xF3\xB9x", "");
    if (saved) setenv("VORLAN_ANSI_CODEPAGE", restore.c_str(), 1); else unsetenv("VORLAN_ANSI_CODEPAGE");
    EXPECT_EQ(name1252, "o#185x");
    EXPECT_EQ(name1250, "oax");
}

TEST(DatesSmallConversions, WrapPointOfPaths) {
    struct { const char* path; const char* wrapped; } cases[] = {
        {"/a/b/c.htm", "/a/b /c.htm"},
        {"/ab/cd/x", "/ab /cd/x"},        // the last "/" is among the last three characters
        {"/abcd", " /abcd"},
        {"c.htm", "c.htm"},
        {"ab/", "ab/"},
        {"", ""},
    };
    for (auto c : cases) EXPECT_EQ(AddWrapPointToPath(c.path), c.wrapped) << c.path;
}

} // namespace
