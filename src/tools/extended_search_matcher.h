// TExtSearchMatcher: how the extended search finds its search text in a text (plain, with
// wildcards or a regular expression; whole words and letter case), the fast scanner of a
// plain text, and the walks that give a hit its line and column.
#pragma once

#include <immintrin.h>

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "documents/character_stand_ins.h"
#include "documents/search_engine.h"
#include "foundation/ansi_string.h"
#include "foundation/str_search.h"

namespace tools {

using foundation::AnsiString;

// A plain search text found sixteen (or thirty-two) places at a time: a place is a
// candidate when its first and last characters can match (in either letter case when case
// is ignored), and only candidates are compared whole. Gives the first match at or after a
// place, as trying each place in turn would.
class ExtSearchLiteralScanner {
public:
    ExtSearchLiteralScanner() = default;
    ExtSearchLiteralScanner(std::string_view search, bool matchCase) : search_(search), matchCase_(matchCase) {
        if (search_.empty()) return;
        if (!matchCase_) {
            folded_ = search_;
            for (char& c : folded_) c = foundation::UpCaseChar(c);
        }
        vector_ = Variants(search_.front(), first_) && Variants(search_.back(), last_);
    }

    size_t Find(std::string_view t, size_t from) const {
        const size_t m = search_.size();
        if (m == 0 || from > t.size() || t.size() - from < m) return std::string_view::npos;
        const size_t lastStart = t.size() - m;
        const char* const p = t.data();
        size_t i = from;
        if (vector_ && wide_) {
            const size_t hit = FindWide(p, i, lastStart);
            if (hit != std::string_view::npos) return hit;
        }
        if (vector_) {
            const __m128i f0 = _mm_set1_epi8(first_[0]), f1 = _mm_set1_epi8(first_[1]);
            const __m128i l0 = _mm_set1_epi8(last_[0]), l1 = _mm_set1_epi8(last_[1]);
            for (; i + 15 <= lastStart; i += 16) {
                const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
                const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + m - 1));
                const __m128i hitA = _mm_or_si128(_mm_cmpeq_epi8(a, f0), _mm_cmpeq_epi8(a, f1));
                const __m128i hitB = _mm_or_si128(_mm_cmpeq_epi8(b, l0), _mm_cmpeq_epi8(b, l1));
                auto mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(hitA, hitB)));
                while (mask != 0) {
                    const size_t at = i + static_cast<size_t>(__builtin_ctz(mask));
                    if (MatchesAt(p + at)) return at;
                    mask &= mask - 1;
                }
            }
        }
        for (; i <= lastStart; ++i)
            if (MatchesAt(p + i)) return i;
        return std::string_view::npos;
    }

    // As Find(t, from); when there is no match, `zero` tells whether any byte of `t` from
    // `from` on is zero, learnt in the same pass (a text without the search text is then
    // known to be no UTF-16 without reading it again).
    size_t FindNotingZero(std::string_view t, bool& zero, size_t from = 0) const {
        const size_t m = search_.size();
        zero = false;
        if (m > 0 && t.size() >= m && from <= t.size() - m && vector_ && wide_) {
            size_t i = from;
            bool seen = false;
            const size_t hit = FindWide(t.data(), i, t.size() - m, &seen);
            if (hit != std::string_view::npos) return hit;
            const size_t rest = Find(t, i);
            // The bytes from i on were not looked at for zeros yet.
            if (rest == std::string_view::npos) zero = seen || std::memchr(t.data() + i, '\0', t.size() - i) != nullptr;
            return rest;
        }
        const size_t hit = Find(t, from);
        if (hit == std::string_view::npos && from < t.size())
            zero = std::memchr(t.data() + from, '\0', t.size() - from) != nullptr;
        return hit;
    }

    // What a look at a file learns besides the search text, in the same pass (ScanTogether).
    struct TTogether {
        size_t breaks = 0;                     // counted as ExtSearchBreaksBetween counts them
        size_t lastBreak = 0;                  // the last of them, when breaks > 0
        bool zero = false;                     // a zero byte
        std::vector<size_t>* places = nullptr; // "<" before "?", "M" or "m": a declaration may start
        size_t placesOffset = 0;               // added to each place
        size_t mostPlaces = 0;                 // the places a block may not take the list beyond
    };
    bool CanScanTogether() const { return vector_ && wide_; }
    // The bytes from i on a block of thirty-two at a time, each read once for the search
    // text, the line breaks, a zero byte and the declaration places, while a block's places
    // start by lastStart and it and the byte after it end before `limit`. Stops before the
    // block that holds a match (its bytes are left to the caller, as is a block whose places
    // would take the list beyond its most); answers where it stopped.
    size_t ScanTogether(const char* p, size_t i, size_t lastStart, size_t limit, TTogether& t) const;

private:
    template <bool kOne>
    __attribute__((target("avx2"))) size_t ScanTogetherAs(const char* p, size_t i, size_t lastStart, size_t limit, TTogether& t) const;
    __attribute__((noinline)) bool HandleTogether(const char* p, size_t i, unsigned hits, unsigned places,
                                                  TTogether& t) const;

    // Blocks of thirty-two places from i while whole blocks fit: the first match, or npos
    // when none of the whole blocks holds one. With `zero`, also whether a byte of the
    // blocks' places (p[from, i) at the end) is zero.
    __attribute__((target("avx2"))) size_t FindWide(const char* p, size_t& i, size_t lastStart,
                                                     bool* zero = nullptr) const {
        // With the letter case each end has one byte: half the comparisons.
        const bool one = first_[0] == first_[1] && last_[0] == last_[1];
        if (zero)
            return one ? FindWideAs<true, true>(p, i, lastStart, zero) : FindWideAs<false, true>(p, i, lastStart, zero);
        return one ? FindWideAs<true, false>(p, i, lastStart, zero) : FindWideAs<false, false>(p, i, lastStart, zero);
    }
    template <bool kOne, bool kZero>
    __attribute__((target("avx2"), always_inline)) inline size_t FindWideAs(const char* p, size_t& i,
                                                                           size_t lastStart, bool* zero) const {
        const size_t m = search_.size();
        const __m256i f0 = _mm256_set1_epi8(first_[0]), f1 = _mm256_set1_epi8(first_[1]);
        const __m256i l0 = _mm256_set1_epi8(last_[0]), l1 = _mm256_set1_epi8(last_[1]);
        const __m256i nul = _mm256_setzero_si256();
        __m256i zeros = nul;
        for (; i + 31 <= lastStart; i += 32) {
            const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i));
            const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i + m - 1));
            if constexpr (kZero) zeros = _mm256_or_si256(zeros, _mm256_cmpeq_epi8(a, nul));
            __m256i hitA = _mm256_cmpeq_epi8(a, f0), hitB = _mm256_cmpeq_epi8(b, l0);
            if constexpr (!kOne) {
                hitA = _mm256_or_si256(hitA, _mm256_cmpeq_epi8(a, f1));
                hitB = _mm256_or_si256(hitB, _mm256_cmpeq_epi8(b, l1));
            }
            auto mask = static_cast<unsigned>(_mm256_movemask_epi8(_mm256_and_si256(hitA, hitB)));
            while (mask != 0) {
                const size_t at = i + static_cast<size_t>(__builtin_ctz(mask));
                if (MatchesAt(p + at)) return at;
                mask &= mask - 1;
            }
        }
        if constexpr (kZero) *zero = _mm256_movemask_epi8(zeros) != 0;
        return std::string_view::npos;
    }
    bool MatchesAt(const char* at) const {
        if (matchCase_) {
            // A short text (most are) compared in line: a call costs more than the bytes.
            if (search_.size() > 16) return std::memcmp(at, search_.data(), search_.size()) == 0;
            for (size_t k = 0; k < search_.size(); ++k)
                if (at[k] != search_[k]) return false;
            return true;
        }
        for (size_t k = 0; k < folded_.size(); ++k)
            if (foundation::UpCaseChar(at[k]) != folded_[k]) return false;
        return true;
    }
    // The bytes that match c: at most two, else no vector search.
    bool Variants(char c, char (&out)[2]) const {
        out[0] = out[1] = c;
        if (matchCase_) return true;
        int n = 0;
        for (int b = 0; b < 256; ++b) {
            if (foundation::UpCaseChar(static_cast<char>(b)) != foundation::UpCaseChar(c)) continue;
            if (n == 2) return false;
            out[n++] = static_cast<char>(b);
        }
        if (n == 1) out[1] = out[0];
        return n > 0;
    }

    std::string search_, folded_;
    bool matchCase_ = true;
    bool vector_ = false;
    bool wide_ = __builtin_cpu_supports("avx2");
    char first_[2] = {};
    char last_[2] = {};
};

// Whether every byte of the text is ASCII.
bool AllAscii(std::string_view text);

// The line breaks in [from, to) counted as TAnyBreakCursor counts them: CR LF once, a lone
// CR or LF once each; and where the line that holds `to` starts (right after the last
// break) when the range holds a break (`lineStart` is left alone when it holds none).
// t[to] must exist when to > from.
size_t ExtSearchBreaksBetween(std::string_view t, size_t from, size_t to, size_t& lineStart);

// Walks a CR LF text forward and answers 1-based lines and columns.
class TLineCursor {
public:
    explicit TLineCursor(std::string_view text) : text_(text) {}
    void MoveTo(size_t pos) {
        if (pos < off_) Reset();
        while (off_ < pos) {
            const void* cr = std::memchr(text_.data() + off_, '\r', pos - off_);
            if (!cr) {
                off_ = pos;
                break;
            }
            const size_t i = static_cast<size_t>(static_cast<const char*>(cr) - text_.data());
            ++line_;
            lineStart_ = i + 1 < text_.size() && text_[i + 1] == '\n' ? i + 2 : i + 1;
            off_ = std::min(lineStart_, std::max(pos, i + 1));
            if (off_ > pos) off_ = pos;
        }
    }
    int Line() const { return line_; }
    int Column(size_t pos) const { return static_cast<int>(pos - std::min(pos, lineStart_)) + 1; }

private:
    void Reset() {
        off_ = 0;
        line_ = 1;
        lineStart_ = 0;
    }
    std::string_view text_;
    size_t off_ = 0;
    int line_ = 1;
    size_t lineStart_ = 0;
};

// The same over a text whose breaks may be CR LF, a lone CR or a lone LF, each counting
// as one break.
class TAnyBreakCursor {
public:
    explicit TAnyBreakCursor(std::string_view text) : text_(text) {}
    void MoveTo(size_t pos) {
        while (off_ < pos) {
            const char* at = text_.data() + off_;
            const size_t n = pos - off_;
            // The next CR is kept while it lies ahead: a text with LF breaks only would
            // otherwise be scanned to the hit again at every line.
            if (cr_ == std::string_view::npos || cr_ < off_) {
                const void* c = std::memchr(at, '\r', text_.size() - off_);
                cr_ = c ? static_cast<size_t>(static_cast<const char*>(c) - text_.data()) : text_.size();
            }
            const char* cr = cr_ < pos ? text_.data() + cr_ : nullptr;
            const char* lf = static_cast<const char*>(std::memchr(at, '\n', cr ? static_cast<size_t>(cr - at) : n));
            const char* brk = lf ? lf : cr;
            if (!brk) {
                off_ = pos;
                break;
            }
            const size_t i = static_cast<size_t>(brk - text_.data());
            ++line_;
            lineStart_ = *brk == '\r' && i + 1 < text_.size() && text_[i + 1] == '\n' ? i + 2 : i + 1;
            off_ = std::min(lineStart_, pos);
        }
    }
    int Line() const { return line_; }
    int Column(size_t pos) const { return static_cast<int>(pos - std::min(pos, lineStart_)) + 1; }

private:
    std::string_view text_;
    size_t off_ = 0;
    int line_ = 1;
    size_t lineStart_ = 0;
    size_t cr_ = std::string_view::npos;  // the first CR at or after off_ (text size: none)
};

// One character of a wildcard mask: "*", one of the wildcards "?", "#", "@", "$", "~", or a
// character (a byte of the page, or the stand-in of a character outside it).
struct TWildcardItem {
    enum Kind { Star, Any, Digit, Letter, LetterOrDigit, NotLetterOrDigit, Character } kind = Character;
    char byte = 0;            // a character of the page
    char32_t character = 0;   // a stand-in's character (0: the item is the byte)
    std::string written;      // a stand-in as the mask holds it
};
std::vector<TWildcardItem> ParseWildcardMask(std::string_view mask);

// The first match of a wildcard mask at 0-based `from` or later, as foundation::WildcardFind
// finds it, with the stand-in of a character outside the code page one character of the text
// and of the mask: a wildcard takes it whole, and a character of the mask finds its stand-in
// (in either case when `ignoreCase`) or the reference written out as text. False when none.
bool FindWildcardMask(std::string_view text, const std::vector<TWildcardItem>& mask, size_t from, bool ignoreCase,
                      const documents::TStandIns& standIns, size_t& pos, size_t& len);

// The search text of a job and how it matches. A match never begins or ends inside the
// stand-in of a character (`standIns`, set for the text being searched).
struct TExtSearchMatcher {
    enum Mode { Plain, Wildcards, Regexp } mode = Plain;
    bool matchCase = false;
    bool wholeWords = false;
    AnsiString search;
    documents::TRegExprEngine re;
    ExtSearchLiteralScanner literal;
    bool valid = true;
    // A plain search text holding stand-ins, matched through `re`.
    bool plainExpression = false;
    // The stand-ins of the text searched now; null: the text has none.
    const documents::TStandIns* standIns = nullptr;

    // The next match at 0-based `from` or later; `before` is the character before `from`
    // as the text now stands (a replacement may have changed it), -1 for the text's own.
    bool Next(std::string_view text, size_t from, size_t& pos, size_t& len, int before = -1);

    // A plain search text without line breaks matches the same places whatever kind of
    // breaks the text has, so the text need not be normalised first.
    bool BreaksDoNotMatter() const {
        return mode == Plain && !plainExpression && search.find_first_of("\r\n") == AnsiString::npos;
    }

    // Whether the matches in a file's text are the matches in its bytes, for every encoding
    // built on ASCII: an ASCII search text can only match ASCII bytes that stand in the file
    // as they stand in the text, outside the stand-ins, and lines of bytes that hold no match
    // decode to lines that hold none.
    bool bytesSearchable = false;
    bool BytesSearchable() const;

private:
    bool Step(std::string_view text, size_t from, size_t& pos, size_t& len);
    // The wildcard mask of `search`, parsed when first used.
    std::vector<TWildcardItem> mask_;
    AnsiString maskOf_;
};

} // namespace tools
