// The places of two bytes in a text, looked at sixteen bytes at a time: markup is read by
// its "<" and ">", a few bytes apart, where a library search per place costs more in its
// call than in its reading.
#pragma once

#include <emmintrin.h>

#include <cstddef>
#include <string_view>

namespace foundation {

// Calls take(i) for each place i of `text` that holds `a` or `b`, in order, while it
// answers true.
template <class Take>
void ForEachOfTwoBytes(std::string_view text, char a, char b, Take&& take) {
    const char* const p = text.data();
    const size_t n = text.size();
    size_t i = 0;
    const __m128i va = _mm_set1_epi8(a), vb = _mm_set1_epi8(b);
    for (; i + 16 <= n; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        auto bits = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, va), _mm_cmpeq_epi8(v, vb))));
        for (; bits != 0; bits &= bits - 1)
            if (!take(i + static_cast<size_t>(__builtin_ctz(bits)))) return;
    }
    for (; i < n; ++i)
        if ((p[i] == a || p[i] == b) && !take(i)) return;
}

// The first place of `a` and the first place of `b` at or after `from` (npos for one not
// there), the text read once up to the later of them.
inline void FindFirstOfEach(std::string_view text, size_t from, char a, char b, size_t& atA, size_t& atB) {
    constexpr size_t npos = std::string_view::npos;
    atA = atB = npos;
    const char* const p = text.data();
    const size_t n = text.size();
    size_t i = from;
    const __m128i va = _mm_set1_epi8(a), vb = _mm_set1_epi8(b);
    for (; i + 16 <= n; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        if (atA == npos)
            if (const auto bits = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, va))); bits != 0)
                atA = i + static_cast<size_t>(__builtin_ctz(bits));
        if (atB == npos)
            if (const auto bits = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, vb))); bits != 0)
                atB = i + static_cast<size_t>(__builtin_ctz(bits));
        if (atA != npos && atB != npos) return;
    }
    for (; i < n && (atA == npos || atB == npos); ++i) {
        if (atA == npos && p[i] == a) atA = i;
        if (atB == npos && p[i] == b) atB = i;
    }
}

// The first place at or after `from` of `first` followed by the ASCII letter `letter` in
// either case ("<" before "t" or "T"): where a tag of a name may start; npos when none.
inline size_t FindByteBeforeLetter(std::string_view text, size_t from, char first, char letter) {
    const char lower = static_cast<char>(letter | 0x20);
    const char* const p = text.data();
    const size_t n = text.size();
    size_t i = from;
    const __m128i vf = _mm_set1_epi8(first), vl = _mm_set1_epi8(lower), fold = _mm_set1_epi8(0x20);
    // The byte after each of the sixteen is read too.
    for (; i + 17 <= n; i += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 1));
        const __m128i both = _mm_and_si128(_mm_cmpeq_epi8(a, vf), _mm_cmpeq_epi8(_mm_or_si128(b, fold), vl));
        if (const auto bits = static_cast<unsigned>(_mm_movemask_epi8(both)); bits != 0)
            return i + static_cast<size_t>(__builtin_ctz(bits));
    }
    for (; i + 1 < n; ++i)
        if (p[i] == first && static_cast<char>(p[i + 1] | 0x20) == lower) return i;
    return std::string_view::npos;
}

} // namespace foundation
