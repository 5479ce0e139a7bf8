// The one-byte code that names a text encoding throughout the program.
#pragma once

#include <cstdint>

namespace foundation {

// 0 not determined, 1/2 UTF-16 big/little endian, 3 UTF-8, 4..12 ISO-8859-1..9,
// 13 the Windows ANSI code page; any value above 13 behaves as 0.
using TEncodingCode = uint8_t;

inline constexpr TEncodingCode kEncUndetermined = 0;
inline constexpr TEncodingCode kEncUtf16BE = 1;
inline constexpr TEncodingCode kEncUtf16LE = 2;
inline constexpr TEncodingCode kEncUtf8 = 3;
inline constexpr TEncodingCode kEncIso8859_1 = 4;  // ISO-8859-n is kEncIso8859_1 + n - 1
inline constexpr TEncodingCode kEncIso8859_9 = 12;
inline constexpr TEncodingCode kEncAnsi = 13;

inline constexpr TEncodingCode NormalizedEncodingCode(TEncodingCode code) {
    return code > kEncAnsi ? kEncUndetermined : code;
}

} // namespace foundation
