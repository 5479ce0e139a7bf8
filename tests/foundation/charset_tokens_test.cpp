// Tests of the encoding-code tokens and the locale code pages.
#include "foundation/charset_tokens.h"

#include <utility>

#include <gtest/gtest.h>

namespace foundation {
namespace {

// Checks the mapping between encoding codes and their text tokens in both directions, and the code
// page found for a locale number. The first test walks all 256 codes: the upper half repeats the
// lower, so 129 gives the token of 1, and a remainder of 0 or above 22 gives an empty token. The
// other tests are tables in which 0 stands for no match.
TEST(CharsetTokens, EveryCodeReadsBackFromItsToken)
{
    for (unsigned code = 0; code < 256; ++code) {
        SCOPED_TRACE(code);
        const unsigned base = code % 128;
        const AnsiString token = EncodingCodeToToken(code);
        if (base == 0 || base > 22) {
            EXPECT_EQ(token, "");
            continue;
        }
        // Both UTF-16 codes share one token, which reads back as little endian.
        EXPECT_EQ(TokenToEncodingCode(token), base == 1 ? 2 : base);
    }
    EXPECT_EQ(EncodingCodeToToken(129), "UTF16");
    EXPECT_EQ(EncodingCodeToToken(3), "UTF8");
    EXPECT_EQ(EncodingCodeToToken(5), "ISO-8859-2");
    EXPECT_EQ(EncodingCodeToToken(13), "WINDOWS-CP");
    EXPECT_EQ(EncodingCodeToToken(16), "WINDOWS-1252");
}

TEST(CharsetTokens, TokensAreReadIgnoringCaseButOtherwiseExactly)
{
    // Near misses give 0 instead of a closest match: a leading blank, a hyphen added to UTF8 or
    // one left out of ISO-8859-2.
    const std::pair<const char*, TEncodingCode> cases[] = {
        {"utf8", 3},       {"Utf16", 2},      {"iso-8859-9", 12}, {"windows-cp", 13},
        {"UTF-8", 0},      {"UTF-16", 0},     {"ISO-8859-10", 0}, {"WINDOWS-1250", 14},
        {"windows-1258", 22}, {"WINDOWS-1259", 0}, {"WINDOWS-874", 0},
        {"", 0},           {" UTF8", 0},      {"ISO8859-2", 0},
    };
    for (const auto& [token, code] : cases)
        EXPECT_EQ(TokenToEncodingCode(token), code) << '"' << token << '"';
}

TEST(CharsetTokens, LocalesGiveTheirAnsiCodePage)
{
    // The whole number counts: 4100 and 5124 share their low ten bits (4) but give 936 and 950,
    // and 1045 with bit 16 set gives 0 instead of 1250.
    const std::pair<unsigned, int> cases[] = {
        {1045, 1250}, {1033, 1252}, {1048, 1250}, {2108, 0},    {0, 0},       {1054, 874},
        {1041, 932},  {4100, 936},  {1042, 949},  {5124, 950},  {3098, 1251}, {20490, 1252},
        {1032, 1253}, {1091, 1254}, {1037, 1255}, {16385, 1256}, {1063, 1257}, {1066, 1258},
        {0x10000 + 1045, 0},
    };
    for (const auto& [locale, codePage] : cases)
        EXPECT_EQ(LocaleToAnsiCodePage(locale), codePage) << locale;
}

} // namespace
} // namespace foundation
