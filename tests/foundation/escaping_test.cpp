// Tests of the escapes of stored values, HTML escaping for reports and the small
// conversions (short colours, brightness, Polish plural forms).
#include "foundation/escaping.h"

#include <random>
#include <string>

#include <gtest/gtest.h>

namespace foundation {
namespace {

// Picks a length from 0 to maxLength inclusive, so empty texts come up too, then draws each
// character from the alphabet, which must not be empty because its size is the divisor. Callers
// seed rng with a constant, so a failing text comes up again on the next run.
std::string RandomText(std::mt19937& rng, const std::string& alphabet, size_t maxLength) {
    std::string s(rng() % (maxLength + 1), ' ');
    for (char& c : s) c = alphabet[rng() % alphabet.size()];
    return s;
}

TEST(Escaping, CrLfPlaceholderRoundTrips) {
    // Only CR directly followed by LF becomes the placeholder; a lone CR or LF passes through
    // unchanged.
    EXPECT_EQ(EncodeCrLf("a\r\nb\rc\nd"), "a%1310%b\rc\nd");
    EXPECT_EQ(DecodeCrLf("%1310%%1310%"), "\r\n\r\n");
    EXPECT_EQ(EncodePresetText("x\r\ny"), "x%1310%y");
    EXPECT_EQ(DecodePresetText("x%1310%y"), "x\r\ny");
    std::mt19937 rng(1);
    for (int round = 0; round < 2000; ++round) {
        const std::string text = RandomText(rng, "\r\n%130ab", 30);
        if (text.find("%1310%") != std::string::npos) continue;  // such a text cannot come back
        ASSERT_EQ(DecodeCrLf(EncodeCrLf(text)), text);
    }
}

TEST(Escaping, InfoValueRoundTrips) {
    EXPECT_EQ(EscapeInfoValue("a/b\r\n'c\"d"), "a//b/n/pc/qd");
    std::mt19937 rng(2);
    for (int round = 0; round < 3000; ++round) {
        // The alphabet holds the escape letters as well as the slash, so a literal "/n" turns up
        // and must not come back as a line break.
        std::string text = RandomText(rng, "/npq'\"a\r\n", 30);
        // Only whole CR LF pairs are escaped; lone CR and LF are left out of the texts.
        std::string paired;
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\r' || text[i] == '\n') {
                paired += "\r\n";
                // Skips the LF of a pair already written; without this "\r\n" would become two
                // pairs. "\n\r" does give two.
                if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            } else {
                paired += text[i];
            }
        }
        ASSERT_EQ(UnescapeInfoValue(EscapeInfoValue(paired)), paired) << paired;
    }
}

TEST(Escaping, UnescapeInfoValue) {
    // Pairs are read from the left: in "///" the first two slashes give one and the last, with
    // nothing after it, stays. An unknown letter keeps its slash, but a raw quote loses it.
    const std::pair<const char*, const char*> cases[] = {
        {"//n", "/n"},  {"/n/p/q", "\r\n'\""}, {"/\"", "\""}, {"a/", "a/"},
        {"/x", "/x"},   {"///", "//"},          {"", ""},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(UnescapeInfoValue(in), out) << in;
}

TEST(Escaping, HtmlEscapes) {
    EXPECT_EQ(EscapeHtmlWithBreaks("a&b<c>\nd"), "a&amp;b&lt;c&gt;<BR>d");
    // "\n\r" counts as two breaks, since only CR before LF makes one.
    EXPECT_EQ(EscapeHtmlWithBreaks("1\r\n2\r3\n\r4"), "1<BR>2<BR>3<BR><BR>4");
    EXPECT_EQ(EscapeHtmlWithXhtmlBreaks("<BR>\r\n"), "&lt;BR&gt;<br/>");
    struct Case {
        const char *in, *out;
    };
    // A reference survives only as "&#", decimal digits (even none) and a closing semicolon;
    // named, hexadecimal and unclosed ones get their ampersand escaped.
    const Case keep[] = {
        {"&#8364; &#; &amp; &#x20AC;", "&#8364; &#; &amp;amp; &amp;#x20AC;"},
        {"a&#12", "a&amp;#12"},
        {"&#1;<\n&", "&#1;&lt;<BR>&amp;"},
        {"", ""},
    };
    for (const auto& c : keep) EXPECT_EQ(EscapeHtmlKeepNumericEntities(c.in), c.out) << c.in;
}

TEST(Escaping, ShortenHexColor) {
    // Shortening needs six digits in equal pairs, compared with case: "aA" blocks it, as does
    // "01".
    const std::pair<const char*, const char*> cases[] = {
        {"#FFCC00", "#FC0"}, {"#FFCC01", "#FFCC01"}, {"aabbcc", "abc"},       {"#aAbbcc", "#aAbbcc"},
        {"#FFF", "#FFF"},    {"#FFCC0080", "#FFCC0080"}, {"", ""},            {"#", "#"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(ShortenHexColor(in), out) << in;
}

TEST(Escaping, ColourLevels) {
    struct Case {
        std::int32_t colour;
        int brightness, gray;
    };
    // Brightness fits weights of 0.3, 0.6 and 0.1 from the lowest byte up, fractions dropped: 255
    // * 0.3 = 76.5 gives 76. Gray is the plain mean, 255 / 3 = 85.
    const Case cases[] = {
        {0x00FFFFFF, 255, 255}, {0x00000000, 0, 0},   {0x000000FF, 76, 85},
        {0x0000FF00, 153, 85},  {0x00FF0000, 25, 85}, {0x00808080, 128, 128},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetColorBrightness(c.colour), c.brightness) << std::hex << c.colour;
        EXPECT_EQ(GetColorGrayLevel(c.colour), c.gray) << std::hex << c.colour;
    }
}

TEST(Escaping, PolishPluralForms) {
    // "one" is for 1 alone, so 21 and 1001 take "many". A last digit of 2 to 4 takes "few" unless
    // the last two digits are 12 to 14: 102 is "few", 212 is "many".
    const std::pair<long long, const char*> cases[] = {
        {0, "many"},   {1, "one"},    {2, "few"},    {4, "few"},    {5, "many"},  {11, "many"}, {12, "many"},
        {14, "many"},  {15, "many"},  {20, "many"},  {21, "many"},  {22, "few"},  {24, "few"},  {111, "many"},
        {112, "many"}, {114, "many"}, {212, "many"}, {1001, "many"}, {102, "few"}, {275, "many"}, {273, "few"},
    };
    for (const auto& [number, form] : cases)
        EXPECT_EQ(SelectPluralForm(number, "one", "few", "many"), form) << number;
}

} // namespace
} // namespace foundation
