// Single-byte code pages (Windows-1250..1258, ISO-8859-1..9) and the program's ANSI code page.
//
// Pages are named by their Windows numbers: 1250..1258 and 28591..28599 for ISO-8859-1..9.
// The tables are plain byte <-> code point mappings as the published mappings give them;
// the combining marks of 1255 and 1258 are ordinary single bytes here (no composition).
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <utility>

namespace platform {

// Code-page numbers used throughout.
inline constexpr int kCodePageIso8859_1 = 28591;  // ISO-8859-n is 28590 + n
inline constexpr int kDefaultAnsiCodePage = 1252;

// The program's ANSI code page: $VORLAN_ANSI_CODEPAGE when it names 1250..1258, else the
// Windows ANSI code page of the locale's language (LC_ALL, LC_CTYPE, LANG, first set wins).
// Cached; the cache is dropped whenever one of those variables changes.
int AnsiCodePage();

// The ANSI code page that Windows gives a locale name such as "pl_PL.UTF-8", "sr@latin"
// or "C": 1250..1258, and 1252 for every language not listed and for C/POSIX/empty.
int AnsiCodePageForLocale(std::string_view localeName);

// One single-byte page. Invariant: FromUnicode(ToUnicode(b)) == b for every mapped byte
// (each mapped code point has exactly one byte in these pages). FromUnicode also takes
// the few encode-only code points that iconv folds onto a byte (1258: U+0340, U+0341,
// canonical equivalents of U+0300, U+0301).
class CodePage {
public:
    // Marks a byte that the page leaves undefined. U+FFFF is a non-character, never mapped.
    static constexpr char16_t kUnmapped = 0xFFFF;

    int Number() const { return number_; }
    // The name iconv knows the page by ("CP1250", "ISO-8859-2").
    const char* IconvName() const { return iconvName_; }

    // Code point of a byte, kUnmapped when the page does not define the byte.
    char16_t ToUnicode(unsigned char byte) const { return toUnicode_[byte]; }
    bool IsMapped(unsigned char byte) const { return toUnicode_[byte] != kUnmapped; }

    // Byte for a code point, -1 when the page has none (any value outside the BMP included).
    int FromUnicode(char32_t codePoint) const;

    // Total forms used by the text conversion, so that no byte is ever lost: an undefined
    // byte reads as the code point of its own value (U+0081 for 0x81, as Windows reads
    // 1252), or U+FFFD where the page already maps that code point to another byte
    // (only 0xD7 of ISO-8859-8); such a code point writes back to the undefined byte.
    // EncodeChar is the exact inverse of DecodeByte: -1 for every other code point, the
    // encode-only folds of FromUnicode included.
    char16_t DecodeByte(unsigned char byte) const { return decoded_[byte]; }
    int EncodeChar(char32_t codePoint) const;

    CodePage(int number, const char* iconvName, const std::array<char16_t, 256>& toUnicode,
             std::initializer_list<std::pair<char16_t, unsigned char>> encodeOnly = {});
    CodePage(const CodePage&) = delete;
    CodePage& operator=(const CodePage&) = delete;

private:
    int number_;
    const char* iconvName_;
    const std::array<char16_t, 256>& toUnicode_;
    std::array<char16_t, 256> decoded_{};
    // Reverse lookup in two levels: high byte of the code point -> block of 256 entries,
    // each the byte + 1 (0 = none). Blocks exist only for high bytes the page uses.
    std::array<const std::array<uint16_t, 256>*, 256> fromUnicode_{};
    std::array<std::array<uint16_t, 256>, 12> blocks_{};
};

// The page with this number, nullptr when it is not one of the supported pages.
const CodePage* FindCodePage(int number);

// Every supported page number: 1250..1258, then 28591..28599.
const std::array<int, 18>& SupportedCodePages();

// The table of AnsiCodePage().
const CodePage& AnsiCodePageTable();

} // namespace platform
