// Unicode units at the text boundary: what well-formed UTF-8 is, surrogates, the escape of
// raw bytes, and the written form of a character reference.
#pragma once

#include <cstddef>
#include <string>

namespace platform {

// Decodes the sequence that starts at p[0] (n bytes available, n >= 1, p[0] >= 0x80).
// Well-formed sequences only: no overlong forms, no encoded surrogates, nothing above
// U+10FFFF, nothing cut short. Returns the sequence's length, or 0 when p[0] starts none.
inline std::size_t DecodeUtf8Sequence(const unsigned char* p, std::size_t n, char32_t& cp) {
    const unsigned char b = p[0];
    std::size_t length = 0;
    unsigned char lo = 0x80, hi = 0xBF;
    if (b >= 0xC2 && b <= 0xDF) {
        length = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
        length = 3;
        if (b == 0xE0)
            lo = 0xA0;
        else if (b == 0xED)
            hi = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        length = 4;
        if (b == 0xF0)
            lo = 0x90;
        else if (b == 0xF4)
            hi = 0x8F;
    }
    if (length == 0 || length > n || p[1] < lo || p[1] > hi) return 0;
    for (std::size_t k = 2; k < length; ++k)
        if ((p[k] & 0xC0) != 0x80) return 0;
    cp = b & (length == 2 ? 0x1F : length == 3 ? 0x0F : 0x07);
    for (std::size_t k = 1; k < length; ++k) cp = (cp << 6) | (p[k] & 0x3F);
    return length;
}

// Appends a code point as UTF-16: two units beyond the Basic Multilingual Plane.
inline void AppendUtf16(std::u16string& out, char32_t cp) {
    if (cp > 0xFFFF) {
        cp -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (cp >> 10));
        out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
        out += static_cast<char16_t>(cp);
    }
}

inline bool IsHighSurrogate(char32_t u) { return u >= 0xD800 && u <= 0xDBFF; }
inline bool IsLowSurrogate(char32_t u) { return u >= 0xDC00 && u <= 0xDFFF; }
// A byte that was not well-formed UTF-8 is kept as U+DC80..U+DCFF, so it can be written back.
inline bool IsEscapedByte(char32_t u) { return u >= 0xDC80 && u <= 0xDCFF; }

// Writes "&#N;" (decimal) at dest and gives the end of what it wrote (at most 10 bytes).
inline char* WriteCharReference(char* dest, char32_t value) {
    char digits[8];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value);
    *dest++ = '&';
    *dest++ = '#';
    while (n) *dest++ = digits[--n];
    *dest++ = ';';
    return dest;
}

} // namespace platform
