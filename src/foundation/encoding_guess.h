// The proposal of an encoding for bytes that declare none, from the Polish letters they
// hold under three readings, and the encoding lists of the guess dialog.
#pragma once

#include <string_view>

#include "foundation/ansi_string.h"
#include "foundation/encoding_code.h"
#include "foundation/encodings.h"

namespace foundation {

struct TEncodingGuessCounts {
    int iso = 0;      // ISO-8859-2 letters in the bytes
    int windows = 0;  // Windows-1250 letters in the bytes
    int utf8 = 0;     // Windows-1250 letters in the UTF-8 reading
};

TEncodingGuessCounts CountGuessLetters(std::string_view bytes, const ConversionSettings& settings);
// 3, 5, 13 or 0 (nothing found).
TEncodingCode ProposeEncoding(const TEncodingGuessCounts& counts);

// The lists of the dialog: positions 0..10 name encodings; 11 is "not found" in the
// choice list and "the program's default" in the test list; 12 (test list) is "no
// decoding".
inline constexpr int kGuessListNotFound = 11;
inline constexpr int kGuessListNoDecoding = 12;
TEncodingCode GuessListCode(int position);  // 0 outside 0..10
int GuessListPosition(TEncodingCode code);  // the "not found" position for 0 and unknown codes

// The preview text for a position of the test list: decoded (without force) for a code,
// raw for "no decoding", for no selection (-1) and when decoding fails.
AnsiString GuessPreview(std::string_view preview, int testPosition, TEncodingCode defaultOpen,
                        const ConversionSettings& settings);

// At most this many bytes of the file are previewed.
inline constexpr size_t kGuessPreviewBytes = 2048;

} // namespace foundation
