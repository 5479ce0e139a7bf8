/*
 * Checks guessing the encoding of Polish text from its bytes. CountGuessLetters gives separate
 * counts for the ISO, Windows and UTF-8 readings, and ProposeEncoding turns those counts into a
 * code. GuessListCode and GuessListPosition translate between codes and positions in the list of
 * choices, and GuessPreview decodes the raw bytes by such a position. Code 5 stands for ISO-8859-2
 * throughout.
 */
#include <gtest/gtest.h>

#include "common/isolated_env.h"
#include "foundation/encoding_guess.h"

using namespace foundation;
using vorlan::test::DataPath;
using vorlan::test::ReadFileBytes;

namespace {

// The test main runs with the Windows-1250 ANSI page, which the counts assume.
TEST(EncodingGuessTest, PolishFixturesGetTheirEncodingProposed) {
    struct Case {
        const char* file;
        TEncodingCode expected;
    };
    const Case cases[] = {
        {"guess/polish_cp1250.html", kEncAnsi},
        {"guess/polish_iso8859_2.html", 5},
        {"guess/polish_utf8.html", kEncUtf8},
    };
    for (const auto& c : cases) {
        const std::string bytes = ReadFileBytes(DataPath(c.file));
        // An empty fixture has no letters to count, so the test stops here instead of reporting a
        // wrong guess.
        ASSERT_FALSE(bytes.empty()) << c.file;
        EXPECT_EQ(ProposeEncoding(CountGuessLetters(bytes, ConversionSettings{})), c.expected) << c.file;
    }
}

TEST(EncodingGuessTest, OnlyWindowsOrOnlyIsoLettersDecide) {
    // "ą" (B9), "ś" (9C), "ź" (9F) exist only in Windows-1250; A1, B1, B6 only in ISO.
    const std::string windowsOnly = "\xB9\x9C\x9F abc";
    // The space before "abc" ends the hex escape; without it a, b and c would be read as more hex
    // digits.
    const std::string isoOnly = "\xB1\xB6\xBC abc";
    auto counts = CountGuessLetters(windowsOnly, {});
    EXPECT_GT(counts.windows, counts.iso);
    EXPECT_EQ(ProposeEncoding(counts), kEncAnsi);
    counts = CountGuessLetters(isoOnly, {});
    EXPECT_GT(counts.iso, counts.windows);
    EXPECT_EQ(ProposeEncoding(counts), 5);
}

TEST(EncodingGuessTest, AsciiFindsNothing) {
    const auto counts = CountGuessLetters("<p>plain text</p>", {});
    EXPECT_EQ(counts.iso, 0);
    EXPECT_EQ(counts.windows, 0);
    EXPECT_EQ(counts.utf8, 0);
    // Three zero counts give no winner, and the result is "undetermined" rather than a fallback to
    // ANSI.
    EXPECT_EQ(ProposeEncoding(counts), kEncUndetermined);
}

TEST(EncodingGuessTest, WithoutConversionOnOpeningUtf8IsNeverProposed) {
    ConversionSettings settings;
    settings.dontConvertOpen = true;
    const std::string bytes = ReadFileBytes(DataPath("guess/polish_utf8.html"));
    const auto counts = CountGuessLetters(bytes, settings);
    EXPECT_EQ(counts.utf8, counts.windows);
    // The two counts are equal, so this pins that the tie does not go to UTF-8.
    EXPECT_NE(ProposeEncoding(counts), kEncUtf8);
    // Every choice of the preview then shows the raw bytes.
    for (int pos = 0; pos <= kGuessListNoDecoding; ++pos)
        EXPECT_EQ(GuessPreview(bytes, pos, kEncUtf8, settings), bytes) << pos;
}

TEST(EncodingGuessTest, ListPositionsMapToCodesBothWays) {
    // The index is the list position: 0 gives 13 (ANSI), 2 gives 5, 9 gives 3 (UTF-8) and 10 gives
    // 2 (UTF-16 LE).
    const TEncodingCode codes[] = {13, 4, 5, 6, 7, 8, 9, 10, 11, 3, 2};
    for (int pos = 0; pos <= 10; ++pos) {
        EXPECT_EQ(GuessListCode(pos), codes[pos]) << pos;
        EXPECT_EQ(GuessListPosition(codes[pos]), pos) << pos;
    }
    // Position 11 doubles as the "not found" result, so it has no code of its own.
    EXPECT_EQ(GuessListCode(kGuessListNotFound), kEncUndetermined);
    EXPECT_EQ(GuessListCode(-1), kEncUndetermined);
    EXPECT_EQ(GuessListPosition(kEncUndetermined), kGuessListNotFound);
    EXPECT_EQ(GuessListPosition(1), kGuessListNotFound);  // UTF-16 BE has no item
}

TEST(EncodingGuessTest, PreviewDecodesWithTheChosenCode) {
    const std::string iso = ReadFileBytes(DataPath("guess/polish_iso8859_2.html"));
    const std::string win = ReadFileBytes(DataPath("guess/polish_cp1250.html"));
    const std::string utf = ReadFileBytes(DataPath("guess/polish_utf8.html"));
    // Decoded into the program's Windows-1250 text, every reading gives the same text.
    EXPECT_EQ(GuessPreview(iso, GuessListPosition(5), kEncUtf8, {}), win);
    EXPECT_EQ(GuessPreview(utf, GuessListPosition(kEncUtf8), kEncUtf8, {}), win);
    EXPECT_EQ(GuessPreview(win, GuessListPosition(kEncAnsi), kEncUtf8, {}), win);
    // The program's default (position 11) and no decoding (12).
    EXPECT_EQ(GuessPreview(utf, kGuessListNotFound, kEncUtf8, {}), win);
    EXPECT_EQ(GuessPreview(utf, kGuessListNoDecoding, kEncUtf8, {}), utf);
    // A negative position, like 12, leaves the bytes undecoded.
    EXPECT_EQ(GuessPreview(utf, -1, kEncUtf8, {}), utf);
}

} // namespace
