/*
 * Proposes an encoding by counting Polish letters in the same bytes read three ways, and maps
 * dialog list positions to codes for the choice and its preview. The counts go straight into the
 * proposal; nothing is kept between calls.
 */
#include "foundation/encoding_guess.h"

#include "foundation/str_search.h"

namespace foundation {

namespace {
// Ż Ź Ś Ó Ń Ł Ę Ć Ą ż ź ś ó ń ł ę ć ą
constexpr std::string_view kIsoLetters =
    "\xAF\xAC\xA6\xD3\xD1\xA3\xCA\xC6\xA1\xBF\xBC\xB6\xF3\xF1\xB3\xEA\xE6\xB1";
// Only Ź, Ś, Ą and their small forms differ from the ISO row; the other twelve bytes raise both
// counts alike.
constexpr std::string_view kWindowsLetters =
    "\xAF\x8F\x8C\xD3\xD1\xA3\xCA\xC6\xA5\xBF\x9F\x9C\xF3\xF1\xB3\xEA\xE6\xB9";
constexpr TEncodingCode kListCodes[11] = {13, 4, 5, 6, 7, 8, 9, 10, 11, 3, 2};
} // namespace

TEncodingGuessCounts CountGuessLetters(std::string_view bytes, const ConversionSettings& settings) {
    TEncodingGuessCounts c;
    if (bytes.empty()) return c;
    c.iso = CountCharsOf(bytes, kIsoLetters, 1);
    c.windows = CountCharsOf(bytes, kWindowsLetters, 1);
    // Without force, dontConvertOpen returns the raw bytes, so this count equals the Windows one
    // and UTF-8 cannot win.
    const AnsiString utf = DecodeFromEncoding(bytes, kEncUtf8, false, settings);
    c.utf8 = utf.empty() ? 0 : CountCharsOf(utf, kWindowsLetters, 1);
    return c;
}

TEncodingCode ProposeEncoding(const TEncodingGuessCounts& c) {
    if (c.iso < c.utf8 && c.windows < c.utf8) return kEncUtf8;
    if (c.iso > c.windows) return kEncIso8859_1 + 1;
    if (c.iso < c.windows) return kEncAnsi;
    // A tie, as when only shared letters such as ó or ł occur, decides nothing.
    return kEncUndetermined;
}

TEncodingCode GuessListCode(int position) {
    return position >= 0 && position <= 10 ? kListCodes[position] : kEncUndetermined;
}

int GuessListPosition(TEncodingCode code) {
    for (int i = 0; i <= 10; ++i)
        if (code != kEncUndetermined && kListCodes[i] == code) return i;
    return kGuessListNotFound;
}

AnsiString GuessPreview(std::string_view preview, int testPosition, TEncodingCode defaultOpen,
                        const ConversionSettings& settings) {
    TEncodingCode code = GuessListCode(testPosition);
    // Position 11 has no table code, so the default replaces its 0; 12 and -1 keep 0 and show raw
    // text.
    if (testPosition == kGuessListNotFound) code = defaultOpen;
    if (code == kEncUndetermined) return AnsiString(preview);
    try {
        return DecodeFromEncoding(preview, code, false, settings);
    } catch (const std::exception&) {
        return AnsiString(preview);
    }
}

} // namespace foundation
