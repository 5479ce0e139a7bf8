// The one-byte code that names a text encoding throughout the program.
#pragma once

#include <cstdint>

namespace foundation {

// 0 not determined, 1/2 UTF-16 big/little endian, 3 UTF-8, 4..12 ISO-8859-1..9,
// 13 the Windows ANSI code page, 14..22 Windows-1250..1258 as a page declares it (the
// ANSI page itself is 13); any value above 22 behaves as 0.
using TEncodingCode = uint8_t;

inline constexpr TEncodingCode kEncUndetermined = 0;
inline constexpr TEncodingCode kEncUtf16BE = 1;
inline constexpr TEncodingCode kEncUtf16LE = 2;
inline constexpr TEncodingCode kEncUtf8 = 3;
inline constexpr TEncodingCode kEncIso8859_1 = 4;  // ISO-8859-n is kEncIso8859_1 + n - 1
inline constexpr TEncodingCode kEncIso8859_9 = 12;
inline constexpr TEncodingCode kEncAnsi = 13;
inline constexpr TEncodingCode kEncWindows1250 = 14;  // Windows-125n is kEncWindows1250 + n
inline constexpr TEncodingCode kEncWindows1258 = 22;

inline constexpr TEncodingCode NormalizedEncodingCode(TEncodingCode code) {
    return code > kEncWindows1258 ? kEncUndetermined : code;
}

inline constexpr bool IsWindowsPageCode(TEncodingCode code) {
    return code >= kEncWindows1250 && code <= kEncWindows1258;
}

// The code of a Windows page number 1250..1258, 0 for any other number.
inline constexpr TEncodingCode WindowsPageCode(int page) {
    return page >= 1250 && page <= 1258 ? static_cast<TEncodingCode>(kEncWindows1250 + (page - 1250))
                                        : kEncUndetermined;
}

} // namespace foundation
