// The conversions between a file's bytes and the internal ANSI text with "&#" references.
#include "foundation/encodings.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <utility>

#include <emmintrin.h>

#include "foundation/global_options.h"
#include "platform/ansi_text.h"
#include "platform/code_pages.h"
#include "platform/utf8.h"

namespace foundation {

namespace {

using platform::CodePage;

using platform::IsEscapedByte;
using platform::IsHighSurrogate;
using platform::IsLowSurrogate;

const CodePage& IsoPage(TEncodingCode code)
{
    return *platform::FindCodePage(platform::kCodePageIso8859_1 + (code - kEncIso8859_1));
}

bool IsIsoCode(TEncodingCode code) { return code >= kEncIso8859_1 && code <= kEncIso8859_9; }

// The page a code converts by table: an ISO page, or a Windows page a file declares that
// is not the ANSI page (the ANSI page's bytes are the text itself); nullptr otherwise.
const CodePage* TablePage(TEncodingCode code, const CodePage& ansi)
{
    if (IsIsoCode(code))
        return &IsoPage(code);
    if (IsWindowsPageCode(code)) {
        const int number = 1250 + (code - kEncWindows1250);
        return number == ansi.Number() ? nullptr : platform::FindCodePage(number);
    }
    return nullptr;
}

// A file's byte in a table page as the text holds it: its character, or, for a byte the
// page leaves undefined, the stand-in U+DC00 + byte (as for bytes that are not UTF-8),
// which only that byte writes back: a character typed in never becomes a byte that
// readers of the page cannot read.
inline char32_t PageChar(const CodePage& page, unsigned char byte)
{
    return page.IsMapped(byte) ? page.ToUnicode(byte) : 0xDC00 + byte;
}

// The byte of a character in a table page, -1 when the page has none (the encode-only
// folds of iconv are left out, so that a file reads back what was written).
inline int PageByte(const CodePage& page, char32_t codePoint)
{
    if (IsEscapedByte(codePoint)) {
        const auto byte = static_cast<unsigned char>(codePoint - 0xDC00);
        return page.IsMapped(byte) ? -1 : byte;
    }
    const int byte = page.FromUnicode(codePoint);
    return byte >= 0 && page.ToUnicode(static_cast<unsigned char>(byte)) == codePoint ? byte : -1;
}

// ---- Output and references ----

// The result of a conversion, built through a small cache-resident chunk that is appended
// to the reserved result when full: every page of the result is touched once, by the
// copy, with no zero-filling pass first. Reserve hands out room for up to kRoom bytes.
class Output {
public:
    static constexpr size_t kRoom = 64;
    // The most a writer takes at once by Reserve (well below the chunk).
    static constexpr size_t kWindow = 1024;

    explicit Output(size_t expected) : buf_(own_) { buf_.reserve(expected); }
    // Appends to `target` (a caller's buffer kept across pieces of one long text).
    Output(std::string& target, size_t expected) : buf_(target) { buf_.reserve(buf_.size() + expected); }
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;

    char* Reserve(size_t more)
    {
        if (used_ + more > sizeof chunk_)
            Flush();
        return chunk_ + used_;
    }
    void Advance(size_t n) { used_ += n; }
    void Put(char c) { *Reserve(1) = c; ++used_; }
    void Append(const char* p, size_t n)
    {
        if (n > kRoom) {
            Flush();
            buf_.append(p, n);
            return;
        }
        std::memcpy(Reserve(n), p, n);
        used_ += n;
    }
    // The first `n` (at most sixteen) of the sixteen bytes at p, copied as one block: a run
    // between two letters costs a library copy's call more than its bytes.
    void AppendShort(const char* p, size_t n)
    {
        std::memcpy(Reserve(16), p, 16);
        used_ += n;
    }
    // "&#N;" with the decimal value (at most 10 bytes, "&#1114111;").
    void PutReference(char32_t value)
    {
        used_ = static_cast<size_t>(platform::WriteCharReference(Reserve(10), value) - chunk_);
    }
    std::string Take() &&
    {
        Flush();
        return std::move(buf_);
    }
    void Finish() { Flush(); }
    // The room reserved and not yet written.
    size_t Spare() const { return buf_.capacity() - buf_.size() - used_; }
    // Room for `more` bytes after those written.
    void ReserveMore(size_t more) { buf_.reserve(buf_.size() + used_ + more); }

private:
    void Flush()
    {
        buf_.append(chunk_, used_);
        used_ = 0;
    }

    std::string own_;
    std::string& buf_;
    size_t used_ = 0;
    char chunk_[16384];
};

// The size of the reference "&#N;" of a value.
inline size_t ReferenceSize(char32_t value)
{
    size_t digits = 1;
    for (; value >= 10; value /= 10)
        ++digits;
    return digits + 3;
}

// Length of the leading run of bytes below 0x80, sixteen at a time where possible.
size_t AsciiRun(const unsigned char* p, size_t n)
{
    size_t i = 0;
    for (; i + 16 <= n; i += 16) {
        const unsigned high =
            static_cast<unsigned>(_mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i))));
        if (high)
            return i + static_cast<size_t>(__builtin_ctz(high));
    }
    while (i < n && p[i] < 0x80)
        ++i;
    return i;
}

size_t CountHighBytes(std::string_view text)
{
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    size_t count = 0;
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t word;
        std::memcpy(&word, p + i, 8);
        // One bit per high byte, summed by the multiplication into the top byte.
        count += static_cast<size_t>((((word >> 7) & 0x0101010101010101ull) * 0x0101010101010101ull) >> 56);
    }
    for (; i < n; ++i)
        count += p[i] >> 7;
    return count;
}

// True when the eight bytes at p are ASCII and none is "&" (where a reference may start).
inline bool IsPlainAsciiWord(const unsigned char* p)
{
    uint64_t word;
    std::memcpy(&word, p, 8);
    if (word & 0x8080808080808080ull)
        return false;
    const uint64_t x = word ^ 0x2626262626262626ull;  // "&" bytes become zero
    return !((x - 0x0101010101010101ull) & ~x & 0x8080808080808080ull);
}

// Length of the leading run of such bytes, whole words only.
size_t AsciiRunWithoutAmpersand(const unsigned char* p, size_t n)
{
    size_t i = 0;
    while (i + 8 <= n && IsPlainAsciiWord(p + i))
        i += 8;
    return i;
}

// Sixteen bytes at a time into a window of the output, each block stored whole and kept up
// to its first byte that `special` marks (bits of the block); `letter(d, i)` then writes that
// character in place, moving both past it, or answers false to leave it to the caller. The
// cursor stays in a register, where the output's own count would be read and written back for
// each piece. Stops before the last fifteen bytes, or when the window is full.
template <class Special, class Letter>
__attribute__((always_inline)) inline void CopyBlocks(Output& out, const unsigned char* p, size_t& i, size_t n, Special special, Letter letter)
{
    char* const start = out.Reserve(Output::kWindow);
    char* d = start;
    char* const stop = start + Output::kWindow - 32;  // a block and a letter fit
    while (d < stop && i + 16 <= n) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d), v);
        const unsigned bits = special(v);
        if (bits == 0) {
            d += 16;
            i += 16;
            continue;
        }
        const auto k = static_cast<size_t>(__builtin_ctz(bits));
        d += k;
        i += k;
        if (!letter(d, i))
            break;
    }
    out.Advance(static_cast<size_t>(d - start));
}

// ---- File bytes to internal text ----

// A code point as internal text: its byte in the ANSI page or its reference.
inline void PutAnsiChar(Output& out, const CodePage& ansi, char32_t cp)
{
    const int byte = ansi.EncodeChar(cp);
    if (byte >= 0)
        out.Put(static_cast<char>(byte));
    else
        out.PutReference(cp);
}

// Each code point below U+0800 (the characters of two bytes in UTF-8) in `ansi`: its byte
// (EncodeChar, -1 where it has none) and its size in the text (1, or its reference's). Made
// once per page and thread.
struct TwoByteChars {
    const CodePage* page = nullptr;
    std::array<int16_t, 0x800> byte{};
    std::array<uint8_t, 0x800> size{};
    // The text itself: the byte, or the reference ("&#2047;" at most), padded to eight so
    // that it is stored as one word.
    std::array<std::array<char, 8>, 0x800> text{};
    // Whether any character of a block of 256 code points is in the page: most characters
    // of three bytes are in a block without any.
    std::array<bool, 256> blockInPage{};
    // The byte of a code point up to U+FFFF in the page, -1 where it has none.
    int BmpByte(const CodePage& ansi, char32_t cp) const { return blockInPage[cp >> 8] ? ansi.EncodeChar(cp) : -1; }
};

const TwoByteChars& TwoByteCharsIn(const CodePage& ansi)
{
    thread_local TwoByteChars chars;
    if (chars.page != &ansi) {
        for (char32_t cp = 0; cp < 0x800; ++cp) {
            const int byte = ansi.EncodeChar(cp);
            chars.byte[cp] = static_cast<int16_t>(byte);
            chars.size[cp] = static_cast<uint8_t>(byte >= 0 ? 1 : ReferenceSize(cp));
            chars.text[cp].fill(0);
            if (byte >= 0)
                chars.text[cp][0] = static_cast<char>(byte);
            else
                platform::WriteCharReference(chars.text[cp].data(), cp);
        }
        // EncodeChar is the inverse of DecodeByte: the page's characters are its bytes'.
        chars.blockInPage.fill(false);
        for (int b = 0; b < 256; ++b) {
            const char32_t cp = ansi.DecodeByte(static_cast<unsigned char>(b));
            if (ansi.EncodeChar(cp) == b)
                chars.blockInPage[(cp >> 8) & 0xFF] = true;
        }
        chars.page = &ansi;
    }
    return chars;
}

// "&#N;" of a value from U+0800 to U+FFFF (four or five digits) at d: its end.
inline char* WriteBmpReference(char* d, char32_t value)
{
    d[0] = '&';
    d[1] = '#';
    if (value >= 10000) {
        d[2] = static_cast<char>('0' + value / 10000);
        ++d;
    }
    d[2] = static_cast<char>('0' + value / 1000 % 10);
    d[3] = static_cast<char>('0' + value / 100 % 10);
    d[4] = static_cast<char>('0' + value / 10 % 10);
    d[5] = static_cast<char>('0' + value % 10);
    d[6] = ';';
    return d + 7;
}

size_t Utf8TextSize(std::string_view bytes, const CodePage& ansi);

// Well-formed sequences only (no overlong forms, no encoded surrogates, nothing above
// U+10FFFF); every other byte is kept as U+DC00 + byte, so that saving writes it back.
void DecodeUtf8Into(Output& out, std::string_view bytes, const CodePage& ansi)
{
    const TwoByteChars& chars = TwoByteCharsIn(ansi);
    const std::array<int16_t, 0x800>& twoBytes = chars.byte;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t n = bytes.size();
    size_t i = 0;
    // The room is the bytes' size. Where the text outgrows it (letters outside the page,
    // written as references three or four times their size), the rest is counted once and
    // its exact room taken: a long line grown step by step would be copied each time (a
    // short one costs less to grow than to count).
    constexpr size_t kCountedRest = size_t{64} << 10;
    bool counted = n < kCountedRest;
    while (i < n) {
        if (!counted && out.Spare() < n - i && n - i >= kCountedRest) {
            out.ReserveMore(Utf8TextSize(bytes.substr(i), ansi));
            counted = true;
        }
        if (i + 16 <= n) {
            // A character of two or three bytes (Cyrillic, Greek, Chinese...) is written in
            // place, its byte in the page or its reference; any other sequence, and the last
            // bytes, take the step below. A lead near the end has no whole sequence here (the
            // bytes after are not the text's).
            CopyBlocks(out, p, i, n, [](__m128i v) { return static_cast<unsigned>(_mm_movemask_epi8(v)); },
                       [&](char*& d, size_t& at) {
                           const unsigned char lead = p[at];
                           if (lead >= 0xC2 && lead <= 0xDF) {
                               if (at + 1 >= n || (p[at + 1] & 0xC0) != 0x80)
                                   return false;
                               const unsigned cp = ((lead & 0x1Fu) << 6) | (p[at + 1] & 0x3Fu);
                               std::memcpy(d, chars.text[cp].data(), 8);
                               d += chars.size[cp];
                               at += 2;
                               return true;
                           }
                           if (lead < 0xE0 || lead > 0xEF || at + 2 >= n)
                               return false;
                           // The second byte's range shuts out the overlong forms (E0) and the
                           // surrogates (ED), as DecodeUtf8Sequence does.
                           const unsigned char second = p[at + 1];
                           const unsigned char lo = lead == 0xE0 ? 0xA0 : 0x80;
                           const unsigned char hi = lead == 0xED ? 0x9F : 0xBF;
                           if (second < lo || second > hi || (p[at + 2] & 0xC0) != 0x80)
                               return false;
                           const char32_t cp = ((lead & 0x0Fu) << 12) | ((second & 0x3Fu) << 6) | (p[at + 2] & 0x3Fu);
                           const int byte = chars.BmpByte(ansi, cp);
                           if (byte >= 0)
                               *d++ = static_cast<char>(byte);
                           else
                               d = WriteBmpReference(d, cp);
                           at += 3;
                           return true;
                       });
            if (i >= n)
                break;
        }
        const unsigned char b = p[i];
        if (b < 0x80) {
            const size_t run = AsciiRun(p + i, n - i);
            if (run <= 16 && n - i >= 16)
                out.AppendShort(bytes.data() + i, run);
            else
                out.Append(bytes.data() + i, run);
            i += run;
            continue;
        }
        // A letter of two bytes (Polish, Cyrillic, Greek...) from a table of their bytes in
        // the page.
        if (b >= 0xC2 && b <= 0xDF && i + 1 < n && (p[i + 1] & 0xC0) == 0x80) {
            const int16_t byte = twoBytes[((b & 0x1F) << 6) | (p[i + 1] & 0x3F)];
            if (byte >= 0)
                out.Put(static_cast<char>(byte));
            else
                out.PutReference(static_cast<char32_t>(((b & 0x1F) << 6) | (p[i + 1] & 0x3F)));
            i += 2;
            continue;
        }
        char32_t cp = 0;
        const size_t length = platform::DecodeUtf8Sequence(p + i, n - i, cp);
        if (length == 0) {
            out.PutReference(0xDC00 + b);
            ++i;
            continue;
        }
        PutAnsiChar(out, ansi, cp);
        i += length;
    }
}

AnsiString DecodeUtf8(std::string_view bytes, const CodePage& ansi)
{
    Output out(bytes.size());
    DecodeUtf8Into(out, bytes, ansi);
    return std::move(out).Take();
}

AnsiString DecodeUtf16(std::string_view bytes, bool bigEndian, const CodePage& ansi)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t units = bytes.size() / 2;  // an odd last byte is dropped
    auto unit = [&](size_t k) -> char32_t {
        return bigEndian ? (p[2 * k] << 8) | p[2 * k + 1] : p[2 * k] | (p[2 * k + 1] << 8);
    };
    Output out(units);
    for (size_t k = 0; k < units; ++k) {
        char32_t u = unit(k);
        if (u < 0x80) {
            out.Put(static_cast<char>(u));
            continue;
        }
        if (IsHighSurrogate(u) && k + 1 < units && IsLowSurrogate(unit(k + 1))) {
            u = 0x10000 + ((u - 0xD800) << 10) + (unit(k + 1) - 0xDC00);
            ++k;
        }
        // A lone surrogate is in no page, so it becomes the reference of its own value.
        PutAnsiChar(out, ansi, u);
    }
    return std::move(out).Take();
}

using SingleByteMap = std::array<int16_t, 256>;

SingleByteMap MakeSingleByteMap(const CodePage& from, const CodePage& ansi)
{
    SingleByteMap map;
    for (int b = 0; b < 256; ++b)
        map[b] = static_cast<int16_t>(ansi.EncodeChar(PageChar(from, static_cast<unsigned char>(b))));
    return map;
}

void DecodeSingleByteInto(Output& out, std::string_view bytes, const CodePage& from, const SingleByteMap& map)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t n = bytes.size();
    bool asciiSame = true;  // ASCII reads as itself: blocks of it are copied whole
    for (int b = 0; b < 0x80; ++b)
        asciiSame = asciiSame && map[b] == b;
    const unsigned every = asciiSame ? 0u : 0xFFFFu;
    size_t i = 0;
    while (i < n) {
        if (i + 16 <= n) {
            // A byte of a character in the page is written in place; one without, and the
            // last bytes, take the step below.
            CopyBlocks(out, p, i, n, [every](__m128i v) { return static_cast<unsigned>(_mm_movemask_epi8(v)) | every; },
                       [&](char*& d, size_t& at) {
                           const int16_t byte = map[p[at]];
                           if (byte < 0)
                               return false;
                           *d++ = static_cast<char>(byte);
                           ++at;
                           return true;
                       });
            if (i >= n)
                break;
        }
        if (const int16_t byte = map[p[i]]; byte >= 0)
            out.Put(static_cast<char>(byte));
        else
            out.PutReference(PageChar(from, p[i]));
        ++i;
    }
}

AnsiString DecodeSingleByte(std::string_view bytes, const CodePage& from, const CodePage& ansi)
{
    Output out(bytes.size());
    DecodeSingleByteInto(out, bytes, from, MakeSingleByteMap(from, ansi));
    return std::move(out).Take();
}

// ---- Internal text to file bytes ----

enum class RefRule {
    OutsideAnsi,  // only references to characters the ANSI page cannot hold
    All,          // every reference ("Editor_EntitiesToUTFConvert")
};

// Whether the ANSI page holds a character (EncodeChar, asked only in blocks of the page's).
inline bool InAnsiPage(const CodePage& ansi, char32_t value)
{
    return value <= 0xFFFF && TwoByteCharsIn(ansi).BmpByte(ansi, value) >= 0;
}

// The "&" at p[at] written in place at d (room for ten bytes) as the step below would write
// it, moving both past what was written: an "&" that starts no reference as itself, a plain
// decimal reference as its character where the rule selects it and the target holds it,
// else as written. False leaves the rest (hexadecimal, surrogates, long or cut digits) to
// the step below.
template <class Target>
__attribute__((always_inline)) inline bool WriteReferenceInPlace(char*& d, const unsigned char* p, size_t& at, size_t n,
                                                                 const CodePage& ansi, RefRule rule, Target& target)
{
    // A reference is four bytes at least ("&#N;").
    if (at + 3 >= n || p[at + 1] != '#') {
        *d++ = '&';
        ++at;
        return true;
    }
    // Up to seven digits: more may be leading zeros, or a value too large.
    constexpr size_t kDigits = 7;
    const size_t first = at + 2;
    const size_t stop = std::min(n, first + kDigits);
    size_t j = first;
    uint32_t value = 0;
    for (; j < stop && p[j] >= '0' && p[j] <= '9'; ++j)
        value = value * 10 + (p[j] - '0');
    if (j == first || j >= n || p[j] != ';' || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return false;
    const size_t length = j + 1 - at;
    if (rule == RefRule::All || !InAnsiPage(ansi, value)) {
        if (const size_t written = target.WriteReferenced(d, value)) {
            d += written;
            at += length;
            return true;
        }
    }
    std::memcpy(d, p + at, length);
    d += length;
    at += length;
    return true;
}

// Walks the internal text and hands each piece to the target: runs of ASCII, the
// character of one ANSI byte, or the character named by a reference that the rule
// selects. A reference the target cannot hold stays as written. Two references to a
// high and a low surrogate name one character.
template <class Target>
void EncodeText(std::string_view text, const CodePage& ansi, RefRule rule, Target& target, Output& out)
{
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        if constexpr (Target::kLettersInPlace) {
            // A byte above 0x7F and a plain reference are written in place; any other "&"
            // and the last bytes take the steps below.
            if (i + 16 <= n) {
                const size_t from = i;
                const __m128i amp = _mm_set1_epi8('&');
                CopyBlocks(out, p, i, n,
                           [amp](__m128i v) {
                               return static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(v, _mm_cmpeq_epi8(v, amp))));
                           },
                           [&](char*& d, size_t& at) {
                               if (p[at] != '&') {
                                   d += target.WriteLetter(d, p[at]);
                                   ++at;
                                   return true;
                               }
                               return WriteReferenceInPlace(d, p, at, n, ansi, rule, target);
                           });
                // Nothing written: an "&" the step below reads.
                if (i != from)
                    continue;
            }
        }
        const unsigned char b = p[i];
        if (b == '&') {
            char32_t value = 0;
            const size_t length = platform::ParseCharReference(text, i, value);
            if (length && (rule == RefRule::All || ansi.EncodeChar(value) < 0)) {
                if (IsHighSurrogate(value)) {
                    char32_t low = 0;
                    const size_t lowLength = platform::ParseCharReference(text, i + length, low);
                    if (lowLength && IsLowSurrogate(low) &&
                        target.PutReferenced(out, 0x10000 + ((value - 0xD800) << 10) + (low - 0xDC00))) {
                        i += length + lowLength;
                        continue;
                    }
                }
                if (target.PutReferenced(out, value)) {
                    i += length;
                    continue;
                }
            }
            target.PutAscii(out, text.data() + i, 1);
            ++i;
        } else if (i + 8 <= n && IsPlainAsciiWord(p + i)) {
            // Markup and code are mostly ASCII: copy eight bytes at a time.
            const size_t run = 8 + AsciiRunWithoutAmpersand(p + i + 8, n - i - 8);
            target.PutAscii(out, text.data() + i, run);
            i += run;
        } else if (b >= 0x80) {
            target.PutByte(out, b);
            ++i;
        } else {
            // Letters of the page among ASCII (Polish text): the ASCII before the next such
            // byte or '&' goes as one run, not a byte at a time.
            size_t run = 1;
            if (i + 16 <= n) {
                const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
                const unsigned special = static_cast<unsigned>(
                    _mm_movemask_epi8(_mm_or_si128(v, _mm_cmpeq_epi8(v, _mm_set1_epi8('&')))));
                run = special ? static_cast<size_t>(__builtin_ctz(special)) : 16;
            } else {
                while (i + run < n && p[i + run] < 0x80 && p[i + run] != '&')
                    ++run;
            }
            target.PutAscii(out, text.data() + i, run);
            i += run;
        }
    }
}

inline __attribute__((always_inline)) void WriteUtf8(char* d, char32_t cp, size_t& length)
{
    if (cp < 0x80) {
        d[0] = static_cast<char>(cp);
        length = 1;
    } else if (cp < 0x800) {
        d[0] = static_cast<char>(0xC0 | (cp >> 6));
        d[1] = static_cast<char>(0x80 | (cp & 0x3F));
        length = 2;
    } else if (cp < 0x10000) {
        d[0] = static_cast<char>(0xE0 | (cp >> 12));
        d[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        d[2] = static_cast<char>(0x80 | (cp & 0x3F));
        length = 3;
    } else {
        d[0] = static_cast<char>(0xF0 | (cp >> 18));
        d[1] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        d[2] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        d[3] = static_cast<char>(0x80 | (cp & 0x3F));
        length = 4;
    }
}

class Utf8Target {
public:
    explicit Utf8Target(const CodePage& ansi)
    {
        for (int b = 0; b < 256; ++b) {
            size_t length = 0;
            WriteUtf8(seq_[b].bytes, ansi.DecodeByte(static_cast<unsigned char>(b)), length);
            seq_[b].length = static_cast<uint8_t>(length);
        }
    }
    void PutAscii(Output& out, const char* p, size_t n) { out.Append(p, n); }
    void PutByte(Output& out, unsigned char b)
    {
        std::memcpy(out.Reserve(4), seq_[b].bytes, 4);
        out.Advance(seq_[b].length);
    }
    // A byte above 0x7F written at d (room for four): its length.
    static constexpr bool kLettersInPlace = true;
    size_t WriteLetter(char* d, unsigned char b) const
    {
        std::memcpy(d, seq_[b].bytes, 4);
        return seq_[b].length;
    }
    // A character other than a surrogate written at d (room for four): its length.
    static size_t WriteReferenced(char* d, char32_t cp)
    {
        size_t length = 0;
        WriteUtf8(d, cp, length);
        return length;
    }
    bool PutReferenced(Output& out, char32_t cp)
    {
        if (IsHighSurrogate(cp) || IsLowSurrogate(cp)) {
            if (!IsEscapedByte(cp))
                return false;  // UTF-8 cannot hold a lone surrogate
            out.Put(static_cast<char>(cp - 0xDC00));
            return true;
        }
        size_t length = 0;
        WriteUtf8(out.Reserve(4), cp, length);
        out.Advance(length);
        return true;
    }

private:
    struct Sequence {
        char bytes[4] = {};
        uint8_t length = 0;
    };
    std::array<Sequence, 256> seq_;
};

// Little endian; lone surrogates are written as they are, so UTF-16 files keep them.
class Utf16Target {
public:
    explicit Utf16Target(const CodePage& ansi) : ansi_(ansi) {}
    void PutAscii(Output& out, const char* p, size_t n)
    {
        while (n) {
            const size_t piece = std::min(n, Output::kRoom / 2);
            char* d = out.Reserve(2 * piece);
            for (size_t k = 0; k < piece; ++k) {
                d[2 * k] = p[k];
                d[2 * k + 1] = 0;
            }
            out.Advance(2 * piece);
            p += piece;
            n -= piece;
        }
    }
    void PutByte(Output& out, unsigned char b) { PutUnit(out, ansi_.DecodeByte(b)); }
    static constexpr bool kLettersInPlace = false;  // ASCII widens: no block is stored as read
    size_t WriteLetter(char*, unsigned char) const { return 0; }
    size_t WriteReferenced(char*, char32_t) const { return 0; }
    bool PutReferenced(Output& out, char32_t cp)
    {
        if (cp > 0xFFFF) {
            cp -= 0x10000;
            PutUnit(out, static_cast<char16_t>(0xD800 + (cp >> 10)));
            PutUnit(out, static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            PutUnit(out, static_cast<char16_t>(cp));
        }
        return true;
    }

private:
    static void PutUnit(Output& out, char16_t u)
    {
        char* d = out.Reserve(2);
        d[0] = static_cast<char>(u & 0xFF);
        d[1] = static_cast<char>(u >> 8);
        out.Advance(2);
    }
    const CodePage& ansi_;
};

// A table page: a character it cannot hold is written as its reference.
class SingleByteTarget {
public:
    SingleByteTarget(const CodePage& ansi, const CodePage& to) : ansi_(ansi), to_(to)
    {
        for (int b = 0; b < 256; ++b)
            map_[b] = static_cast<int16_t>(PageByte(to, ansi.DecodeByte(static_cast<unsigned char>(b))));
    }
    void PutAscii(Output& out, const char* p, size_t n) { out.Append(p, n); }
    void PutByte(Output& out, unsigned char b)
    {
        if (map_[b] >= 0)
            out.Put(static_cast<char>(map_[b]));
        else
            out.PutReference(ansi_.DecodeByte(b));
    }
    // A byte above 0x7F written at d (room for a reference's ten): its length.
    static constexpr bool kLettersInPlace = true;
    size_t WriteLetter(char* d, unsigned char b) const
    {
        if (map_[b] >= 0) {
            *d = static_cast<char>(map_[b]);
            return 1;
        }
        return static_cast<size_t>(platform::WriteCharReference(d, ansi_.DecodeByte(b)) - d);
    }
    // The byte of a character other than a surrogate written at d: 1, or 0 when the page
    // has none.
    size_t WriteReferenced(char* d, char32_t cp) const
    {
        const int byte = PageByte(to_, cp);
        if (byte < 0)
            return 0;
        *d = static_cast<char>(byte);
        return 1;
    }
    bool PutReferenced(Output& out, char32_t cp)
    {
        const int byte = PageByte(to_, cp);
        if (byte < 0)
            return false;
        out.Put(static_cast<char>(byte));
        return true;
    }

private:
    const CodePage& ansi_;
    const CodePage& to_;
    std::array<int16_t, 256> map_;
};

} // namespace

ConversionSettings CurrentConversionSettings()
{
    return {DontConvertOpen, Editor_NoUtf3Bytes, Editor_EntitiesToUTFConvert};
}

AnsiString DecodeFromEncoding(std::string_view bytes, TEncodingCode code, bool force,
                              const ConversionSettings& settings)
{
    if (!force && settings.dontConvertOpen)
        return AnsiString(bytes);
    const CodePage& ansi = platform::AnsiCodePageTable();
    auto startsWith = [&](std::string_view mark) { return bytes.substr(0, mark.size()) == mark; };
    switch (NormalizedEncodingCode(code)) {
    case kEncUtf16BE:
        if (startsWith("\xFE\xFF"))
            bytes.remove_prefix(2);
        return DecodeUtf16(bytes, true, ansi);
    case kEncUtf16LE:
        if (startsWith("\xFF\xFE"))
            bytes.remove_prefix(2);
        return DecodeUtf16(bytes, false, ansi);
    case kEncUtf8:
        if (startsWith("\xEF\xBB\xBF"))
            bytes.remove_prefix(3);
        return DecodeUtf8(bytes, ansi);
    default:
        if (const CodePage* page = TablePage(NormalizedEncodingCode(code), ansi))
            return DecodeSingleByte(bytes, *page, ansi);
        return AnsiString(bytes);
    }
}

AnsiString DecodeFromEncoding(std::string_view bytes, TEncodingCode code, bool force)
{
    return DecodeFromEncoding(bytes, code, force, CurrentConversionSettings());
}


struct PieceDecoder::Tables {
    SingleByteMap map;
    // The text size of each byte (1, or its reference's), and whether every ASCII byte is one.
    std::array<uint8_t, 256> size{};
    bool asciiIsOne = true;
};

PieceDecoder::PieceDecoder(TEncodingCode code, bool force, const ConversionSettings& settings)
    : ansi_(&platform::AnsiCodePageTable())
{
    // The same choice as DecodeFromEncoding's.
    if (!force && settings.dontConvertOpen)
        return;
    switch (NormalizedEncodingCode(code)) {
    case kEncUtf16BE:
    case kEncUtf16LE:
        kind_ = Kind::Wide;
        break;
    case kEncUtf8:
        kind_ = Kind::Utf8;
        break;
    default:
        if (const CodePage* page = TablePage(NormalizedEncodingCode(code), *ansi_)) {
            kind_ = Kind::SingleByte;
            from_ = page;
            auto tables = std::make_shared<Tables>();
            tables->map = MakeSingleByteMap(*from_, *ansi_);
            for (int b = 0; b < 256; ++b) {
                const auto byte = static_cast<unsigned char>(b);
                tables->size[b] = static_cast<uint8_t>(tables->map[b] >= 0 ? 1 : ReferenceSize(PageChar(*from_, byte)));
                if (b < 0x80 && tables->size[b] != 1)
                    tables->asciiIsOne = false;
            }
            tables_ = std::move(tables);
        }
    }
}

std::string_view PieceDecoder::Body(std::string_view bytes) const
{
    if (kind_ == Kind::Utf8 && bytes.substr(0, 3) == "\xEF\xBB\xBF")
        bytes.remove_prefix(3);
    return bytes;
}

void PieceDecoder::AppendTo(std::string& out, std::string_view piece) const
{
    if (kind_ == Kind::Bytes) {
        out.append(piece);
        return;
    }
    Output to(out, piece.size());
    if (kind_ == Kind::Utf8)
        DecodeUtf8Into(to, piece, *ansi_);
    else if (kind_ == Kind::SingleByte)
        DecodeSingleByteInto(to, piece, *from_, tables_->map);
    to.Finish();
}

namespace {

// The text size of the UTF-8 character at p[i] (i < n), moving i past it.
inline __attribute__((always_inline)) size_t Utf8CharTextSize(const unsigned char* p, size_t& i, size_t n,
                                                              const CodePage& ansi,
                                                              const std::array<uint8_t, 0x800>*& twoByte)
{
    const unsigned char b = p[i];
    if (b < 0x80) {
        ++i;
        return 1;
    }
    if (b >= 0xC2 && b <= 0xDF && i + 1 < n && (p[i + 1] & 0xC0) == 0x80) {
        if (!twoByte)
            twoByte = &TwoByteCharsIn(ansi).size;
        const size_t size = (*twoByte)[((b & 0x1Fu) << 6) | (p[i + 1] & 0x3Fu)];
        i += 2;
        return size;
    }
    char32_t cp = 0;
    const size_t length = platform::DecodeUtf8Sequence(p + i, n - i, cp);
    if (length == 0) {
        ++i;
        return ReferenceSize(0xDC00 + b);
    }
    i += length;
    if (length == 3)
        return TwoByteCharsIn(ansi).BmpByte(ansi, cp) >= 0 ? 1 : ReferenceSize(cp);
    return ansi.EncodeChar(cp) >= 0 ? 1 : ReferenceSize(cp);
}

// DecodeUtf8Into's output counted.
size_t Utf8TextSize(std::string_view bytes, const CodePage& ansi)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t n = bytes.size();
    size_t size = 0;
    size_t i = 0;
    const std::array<uint8_t, 0x800>* twoByte = nullptr;
    if (n < 16) {
        while (i < n)
            size += Utf8CharTextSize(p, i, n, ansi, twoByte);
        return size;
    }
    // Sixteen bytes at a time (the last ones from the piece's last sixteen): a stretch that
    // holds only ASCII and whole characters of two bytes (a lead C2..DF, then a continuation
    // byte: always well formed) is counted from its masks, each ASCII byte one character,
    // each pair one too or its reference; a pair cut by the stretch's end is left to the
    // next. A sequence never takes an ASCII byte, so the characters of a stretch are those
    // of the whole. Any other stretch is walked a character at a time.
    const __m128i belowLead = _mm_set1_epi8(static_cast<char>(0xC1));  // signed: 80..BF are less
    const __m128i aboveLead = _mm_set1_epi8(static_cast<char>(0xE0));
    const __m128i contEnd = _mm_set1_epi8(static_cast<char>(0xC0));
    while (i < n) {
        // The stretch [i, i + width): bit k of each mask is byte i + k.
        const size_t width = std::min<size_t>(16, n - i);
        const size_t load = i + width == n ? n - 16 : i;
        const unsigned shift = static_cast<unsigned>(i - load);
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + load));
        unsigned high = static_cast<unsigned>(_mm_movemask_epi8(v)) >> shift;
        if (high == 0) {
            size += width;
            i += width;
            continue;
        }
        const unsigned cont = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmplt_epi8(v, contEnd))) >> shift;
        unsigned lead = static_cast<unsigned>(
                            _mm_movemask_epi8(_mm_and_si128(_mm_cmpgt_epi8(v, belowLead), _mm_cmplt_epi8(v, aboveLead)))) >>
                        shift;
        size_t taken = width;
        if (const unsigned last = 1u << (width - 1); (lead & last) && i + width < n) {
            // A lead as the last byte: its pair is the next stretch's.
            lead &= ~last;
            high &= ~last;
            --taken;
        }
        if ((lead | cont) == high && (lead << 1) == cont) {
            if (!twoByte)
                twoByte = &TwoByteCharsIn(ansi).size;
            // The bytes not in a pair, then each pair's character.
            size_t pairs = 0;
            for (unsigned m = lead; m != 0; m &= m - 1, ++pairs) {
                const size_t j = i + static_cast<size_t>(__builtin_ctz(m));
                size += (*twoByte)[((p[j] & 0x1Fu) << 6) | (p[j + 1] & 0x3Fu)];
            }
            size += taken - 2 * pairs;
            i += taken;
            continue;
        }
        for (const size_t end = i + width; i < end;)
            size += Utf8CharTextSize(p, i, n, ansi, twoByte);
    }
    return size;
}

} // namespace

size_t PieceDecoder::TextSize(std::string_view piece) const
{
    switch (kind_) {
    case Kind::Bytes:
        return piece.size();
    case Kind::Utf8:
        return Utf8TextSize(piece, *ansi_);
    case Kind::SingleByte: {
        const auto* p = reinterpret_cast<const unsigned char*>(piece.data());
        const size_t n = piece.size();
        const std::array<uint8_t, 256>& sizes = tables_->size;
        size_t size = 0;
        for (size_t i = 0; i < n;) {
            if (p[i] < 0x80 && tables_->asciiIsOne) {
                const size_t end = i + AsciiRun(p + i, n - i);
                size += end - i;
                i = end;
                continue;
            }
            size += sizes[p[i++]];
        }
        return size;
    }
    case Kind::Wide:
        break;
    }
    return 0;
}

namespace {

void EncodeInto(Output& out, std::string_view text, TEncodingCode code, const ConversionSettings& settings)
{
    const CodePage& ansi = platform::AnsiCodePageTable();
    const RefRule utfRule = settings.entitiesToUtf ? RefRule::All : RefRule::OutsideAnsi;
    if (code == kEncUtf16BE || code == kEncUtf16LE) {
        out.Append("\xFF\xFE", 2);
        Utf16Target target(ansi);
        EncodeText(text, ansi, utfRule, target, out);
    } else if (code == kEncUtf8) {
        if (!settings.noUtf8Mark)
            out.Append("\xEF\xBB\xBF", 3);
        Utf8Target target(ansi);
        EncodeText(text, ansi, utfRule, target, out);
    } else if (const CodePage* page = TablePage(code, ansi)) {
        SingleByteTarget target(ansi, *page);
        EncodeText(text, ansi, RefRule::OutsideAnsi, target, out);
    } else {
        out.Append(text.data(), text.size());
    }
}

// Room enough for the encoding of `text`: a byte above 0x7F takes at most three bytes
// in UTF-8, a reference no more than itself.
size_t EncodedRoom(std::string_view text, TEncodingCode code)
{
    if (code == kEncUtf16BE || code == kEncUtf16LE)
        return 2 * text.size() + 2;
    if (code == kEncUtf8)
        return text.size() + 2 * CountHighBytes(text) + 3;
    return text.size();
}

} // namespace

std::string EncodeToEncoding(std::string_view text, TEncodingCode code, const ConversionSettings& settings)
{
    code = NormalizedEncodingCode(code);
    if (code != kEncUtf16BE && code != kEncUtf16LE && code != kEncUtf8 &&
        !TablePage(code, platform::AnsiCodePageTable()))
        return std::string(text);
    Output out(EncodedRoom(text, code));
    EncodeInto(out, text, code, settings);
    return std::move(out).Take();
}

void AppendEncoded(std::string& out, std::string_view text, TEncodingCode code, const ConversionSettings& settings)
{
    code = NormalizedEncodingCode(code);
    Output to(out, EncodedRoom(text, code));
    EncodeInto(to, text, code, settings);
    to.Finish();
}

std::string EncodeToEncoding(std::string_view text, TEncodingCode code)
{
    return EncodeToEncoding(text, code, CurrentConversionSettings());
}

std::optional<std::u16string> TablePageToWide(std::string_view bytes, TEncodingCode code)
{
    const CodePage* page = TablePage(NormalizedEncodingCode(code), platform::AnsiCodePageTable());
    if (!page)
        return std::nullopt;
    std::u16string wide(bytes.size(), u'\0');
    for (size_t i = 0; i < bytes.size(); ++i)
        wide[i] = static_cast<char16_t>(PageChar(*page, static_cast<unsigned char>(bytes[i])));
    return wide;
}

std::u16string DecodeNumericEntitiesToWide(std::string_view text)
{
    const CodePage& ansi = platform::AnsiCodePageTable();
    Output out(2 * text.size());
    Utf16Target target(ansi);
    EncodeText(text, ansi, RefRule::All, target, out);
    const std::string bytes = std::move(out).Take();
    std::u16string wide(bytes.size() / 2, u'\0');
    for (size_t k = 0; k < wide.size(); ++k)
        wide[k] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * k]) |
                                        (static_cast<unsigned char>(bytes[2 * k + 1]) << 8));
    return wide;
}

AnsiString GetEncodingDisplayName(TEncodingCode code)
{
    code = NormalizedEncodingCode(code);
    if (code == kEncUtf16BE || code == kEncUtf16LE)
        return "UTF-16";
    if (code == kEncUtf8)
        return "UTF-8";
    if (IsIsoCode(code))
        return "ISO 8859-" + std::to_string(code - kEncIso8859_1 + 1);
    if (code == kEncAnsi)
        return "Windows-CP " + std::to_string(platform::AnsiCodePage());
    if (IsWindowsPageCode(code))
        return "Windows-CP " + std::to_string(1250 + (code - kEncWindows1250));
    return "(nieznane)";
}

AnsiString GetCharsetName(TEncodingCode code)
{
    code = NormalizedEncodingCode(code);
    if (code == kEncUtf16BE || code == kEncUtf16LE)
        return "utf-16";
    if (code == kEncUtf8)
        return "utf-8";
    if (IsIsoCode(code))
        return "iso-8859-" + std::to_string(code - kEncIso8859_1 + 1);
    if (code == kEncAnsi)
        return "windows-" + std::to_string(platform::AnsiCodePage());
    if (IsWindowsPageCode(code))
        return "windows-" + std::to_string(1250 + (code - kEncWindows1250));
    return {};
}

namespace {

bool IsLineBreakByte(char c) { return c == '\r' || c == '\n'; }

// The offset of the character byte inside a unit.
size_t CharacterByte(WideLineBreaks units) { return units.bigEndian ? static_cast<size_t>(units.width) - 1 : 0; }

bool AllLineBreaksAreUnits(std::string_view text, WideLineBreaks units)
{
    const size_t w = static_cast<size_t>(units.width);
    if (text.size() % w != 0)
        return false;
    const size_t own = CharacterByte(units);
    bool any = false;
    for (size_t p = 0; p < text.size(); ++p) {
        if (!IsLineBreakByte(text[p]))
            continue;
        if (p % w != own)
            return false;
        const size_t start = p - own;
        for (size_t k = 0; k < w; ++k)
            if (k != own && text[start + k] != '\0')
                return false;
        any = true;
    }
    return any;
}

} // namespace

WideLineBreaks DetectWideLineBreaks(std::string_view text)
{
    // No NUL, no wide text (the common case costs one search).
    if (text.find('\0') == std::string_view::npos)
        return {};
    for (WideLineBreaks units : {WideLineBreaks{4, false}, WideLineBreaks{4, true}, WideLineBreaks{2, false},
                                 WideLineBreaks{2, true}})
        if (AllLineBreaksAreUnits(text, units))
            return units;
    return {};
}

std::string NarrowLineBreaks(std::string_view text, WideLineBreaks units)
{
    if (units.width <= 1)
        return std::string(text);
    const size_t w = static_cast<size_t>(units.width);
    const size_t own = CharacterByte(units);
    std::string out;
    out.reserve(text.size());
    for (size_t start = 0; start < text.size(); start += w) {
        const std::string_view unit = text.substr(start, w);
        if (unit.size() == w && IsLineBreakByte(unit[own]))
            out += unit[own];
        else
            out.append(unit);
    }
    return out;
}

std::string WidenLineBreaks(std::string_view text, WideLineBreaks units)
{
    if (units.width <= 1)
        return std::string(text);
    const size_t w = static_cast<size_t>(units.width);
    const size_t own = CharacterByte(units);
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    for (char c : text) {
        if (IsLineBreakByte(c)) {
            std::string unit(w, '\0');
            unit[own] = c;
            out += unit;
        } else {
            out += c;
        }
    }
    return out;
}

namespace {

uint32_t ReadUnit(const unsigned char* p, int width, bool bigEndian)
{
    uint32_t value = 0;
    for (int k = 0; k < width; ++k) {
        const int shift = 8 * (bigEndian ? width - 1 - k : k);
        value |= static_cast<uint32_t>(p[k]) << shift;
    }
    return value;
}

void WriteUnit(std::string& out, uint32_t value, int width, bool bigEndian)
{
    for (int k = 0; k < width; ++k) {
        const int shift = 8 * (bigEndian ? width - 1 - k : k);
        out += static_cast<char>((value >> shift) & 0xFF);
    }
}

bool IsUtf32(std::string_view bytes, bool bigEndian)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    for (size_t i = 0; i < bytes.size(); i += 4) {
        const uint32_t u = ReadUnit(p + i, 4, bigEndian);
        if (u == 0 || u > 0x10FFFF || (u >= 0xD800 && u <= 0xDFFF))
            return false;
        // Planes 4 to 13 hold no character: such a unit is byte text with a NUL after a
        // tab or a line break ("ab\r" + NUL reads as U+D6261).
        if (u >= 0x40000 && u < 0xE0000)
            return false;
    }
    return true;
}

bool IsUtf16(std::string_view bytes, bool bigEndian)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t units = bytes.size() / 2;
    bool breakBytes = false, breakUnits = false;
    size_t narrow = 0;  // units with a zero high byte
    for (size_t k = 0; k < units; ++k) {
        const uint32_t u = ReadUnit(p + 2 * k, 2, bigEndian);
        if (u == 0 || IsLowSurrogate(u))
            return false;
        if (u < 0x100)
            ++narrow;
        if (u == '\r' || u == '\n')
            breakUnits = true;
        else if (IsLineBreakByte(static_cast<char>(u & 0xFF)) || IsLineBreakByte(static_cast<char>(u >> 8)))
            breakBytes = true;
        if (IsHighSurrogate(u)) {
            if (k + 1 >= units || !IsLowSurrogate(ReadUnit(p + 2 * k + 2, 2, bigEndian)))
                return false;
            ++k;
        }
    }
    // One zero byte is no evidence: a stray NUL in byte text (after a CR, say) sits where a
    // unit's high byte would. Lines of byte text around NULs break at bytes, never at whole
    // units.
    if (narrow < 2)
        return false;
    return breakUnits || !breakBytes;
}

} // namespace

UnmarkedUnicode DetectUnmarkedUnicode(std::string_view bytes)
{
    // Text of one byte per character holds no zero byte: the common case costs one search.
    if (bytes.size() < 2 || bytes.find('\0') == std::string_view::npos)
        return {};
    // Zero bytes counted by their place in a four-byte group.
    std::array<size_t, 4> zeros{};
    for (size_t i = 0; i < bytes.size(); ++i)
        if (bytes[i] == '\0')
            ++zeros[i % 4];
    if (bytes.size() % 4 == 0) {
        if (zeros[3] * 4 == bytes.size() && IsUtf32(bytes, false))
            return {4, false};
        if (zeros[0] * 4 == bytes.size() && IsUtf32(bytes, true))
            return {4, true};
    }
    if (bytes.size() % 2 != 0)
        return {};
    const size_t even = zeros[0] + zeros[2];
    const size_t odd = zeros[1] + zeros[3];
    // Zero bytes on both sides are one byte order only when the other side's are few (the
    // low byte of a character such as U+4E00, or of U+DE00 in the pair of U+1F600); the
    // stray NULs of byte text fall on either side alike.
    if (4 * std::min(even, odd) > std::max(even, odd))
        return {};
    if (odd > even && IsUtf16(bytes, false))
        return {2, false};
    if (even > odd && IsUtf16(bytes, true))
        return {2, true};
    return {};
}

TEncodingCode UnmarkedUtf16Encoding(std::string_view bytes)
{
    const UnmarkedUnicode found = DetectUnmarkedUnicode(bytes);
    if (found.width != 2)
        return kEncUndetermined;
    return found.bigEndian ? kEncUtf16BE : kEncUtf16LE;
}

std::string Utf32ToUtf16Le(std::string_view bytes, bool bigEndian)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    std::string out;
    out.reserve(bytes.size() / 2 + bytes.size() / 8);
    for (size_t i = 0; i + 4 <= bytes.size(); i += 4) {
        uint32_t u = ReadUnit(p + i, 4, bigEndian);
        if (u > 0xFFFF) {
            u -= 0x10000;
            WriteUnit(out, 0xD800 + (u >> 10), 2, false);
            WriteUnit(out, 0xDC00 + (u & 0x3FF), 2, false);
        } else {
            WriteUnit(out, u, 2, false);
        }
    }
    return out;
}

std::string Utf16LeToUtf32(std::string_view bytes, bool bigEndian)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t units = bytes.size() / 2;
    std::string out;
    out.reserve(2 * bytes.size());
    for (size_t k = 0; k < units; ++k) {
        uint32_t u = ReadUnit(p + 2 * k, 2, false);
        if (IsHighSurrogate(u) && k + 1 < units) {
            const uint32_t low = ReadUnit(p + 2 * k + 2, 2, false);
            if (IsLowSurrogate(low)) {
                u = 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00);
                ++k;
            }
        }
        WriteUnit(out, u, 4, bigEndian);
    }
    return out;
}

} // namespace foundation
