// TExtSearchMatcher: the search text's matches in a text, and the counting of line breaks.
#include "tools/extended_search_matcher.h"

#include <emmintrin.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "foundation/large_blocks.h"
#include "foundation/source_scan.h"
#include "editor/model/memo_source.h"
#include "foundation/wildcard.h"
#include "platform/ansi_text.h"
#include "platform/code_pages.h"

#include <QChar>

namespace tools {

using namespace foundation;

namespace {

bool IsAlnum(char c) {
    const char s[1] = {c};
    return !IsWholeWordAt(std::string_view(s, 1), 2, 0);
}

} // namespace

bool AllAscii(std::string_view text) {
    constexpr uint64_t kHighBits = 0x8080808080808080ULL;
    size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        uint64_t word;
        std::memcpy(&word, text.data() + i, 8);
        if (word & kHighBits) return false;
    }
    for (; i < text.size(); ++i)
        if (static_cast<unsigned char>(text[i]) >= 0x80) return false;
    return true;
}

namespace {

__attribute__((target("avx2"))) size_t SumOfCounters(__m256i counters) {
    const __m256i sums = _mm256_sad_epu8(counters, _mm256_setzero_si256());
    return static_cast<size_t>(_mm256_extract_epi64(sums, 0)) + static_cast<size_t>(_mm256_extract_epi64(sums, 1)) +
           static_cast<size_t>(_mm256_extract_epi64(sums, 2)) + static_cast<size_t>(_mm256_extract_epi64(sums, 3));
}

// The breaks in blocks of thirty-two bytes from i while whole blocks fit before `to`, as
// below sixteen at a time: added to n, the last one (if any) put in `last`.
__attribute__((target("avx2"))) void CountBreaksWide(const unsigned char* p, size_t& i, size_t to, size_t& n,
                                                     size_t& last) {
    const __m256i lf = _mm256_set1_epi8('\n'), cr = _mm256_set1_epi8('\r'), zero = _mm256_setzero_si256();
    __m256i counters = zero;
    int blocks = 0;
    size_t lastBlock = 0;
    unsigned lastMask = 0;
    for (; i + 32 <= to; i += 32) {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i + 1));
        const __m256i loneCr = _mm256_andnot_si256(_mm256_cmpeq_epi8(b, lf), _mm256_cmpeq_epi8(a, cr));
        const __m256i breaks = _mm256_or_si256(_mm256_cmpeq_epi8(a, lf), loneCr);
        counters = _mm256_sub_epi8(counters, breaks);
        if (const auto mask = static_cast<unsigned>(_mm256_movemask_epi8(breaks)); mask != 0) {
            lastBlock = i;
            lastMask = mask;
        }
        if (++blocks == 255) {
            n += SumOfCounters(counters);
            counters = zero;
            blocks = 0;
        }
    }
    n += SumOfCounters(counters);
    if (lastMask != 0) last = lastBlock + 31 - static_cast<size_t>(__builtin_clz(lastMask));
}

} // namespace

namespace {

// The last line break in [from, to) as ExtSearchBreaksBetween counts them (t[to] readable);
// npos when there is none.
size_t LastBreakBefore(const char* t, size_t from, size_t to) {
    size_t last = std::string_view::npos;
    if (const void* lf = memrchr(t + from, '\n', to - from)) last = static_cast<size_t>(static_cast<const char*>(lf) - t);
    // A CR after the last LF is a break of its own unless an LF follows it.
    const size_t after = last == std::string_view::npos ? from : last + 1;
    for (size_t end = to; end > after;) {
        const void* cr = memrchr(t + after, '\r', end - after);
        if (!cr) break;
        const size_t at = static_cast<size_t>(static_cast<const char*>(cr) - t);
        if (t[at + 1] != '\n') return at;
        end = at;
    }
    return last;
}

} // namespace

size_t ExtSearchLiteralScanner::ScanTogether(const char* p, size_t i, size_t lastStart, size_t limit,
                                             TTogether& t) const {
    const size_t from = i;
    const bool one = first_[0] == first_[1] && last_[0] == last_[1];
    i = one ? ScanTogetherAs<true>(p, i, lastStart, limit, t) : ScanTogetherAs<false>(p, i, lastStart, limit, t);
    if (t.breaks > 0) t.lastBreak = LastBreakBefore(p, from, i);
    return i;
}

namespace {

// What ScanTogether learns of one block of thirty-two places.
struct TBlock {
    __m256i a;       // its bytes
    __m256i hits;    // candidates of the search text
    __m256i places;  // declaration places
    __m256i breaks;  // line breaks
};
template <bool kOne>
struct TBlockLook {
    __attribute__((target("avx2"))) TBlockLook(const char* text, size_t length, const char (&first)[2],
                                               const char (&last)[2])
        : p(text), m(length), f0(_mm256_set1_epi8(first[0])), f1(_mm256_set1_epi8(first[1])),
          l0(_mm256_set1_epi8(last[0])), l1(_mm256_set1_epi8(last[1])) {}
    const char* p;
    size_t m;  // the search text's length
    __m256i f0, f1, l0, l1;
    __m256i lf = _mm256_set1_epi8('\n'), cr = _mm256_set1_epi8('\r'), lt = _mm256_set1_epi8('<'),
            question = _mm256_set1_epi8('?'), fold = _mm256_set1_epi8(0x20), em = _mm256_set1_epi8('m');
    __attribute__((target("avx2"), always_inline)) inline TBlock operator()(size_t at) const {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + at));
        const __m256i next = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + at + 1));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + at + m - 1));
        __m256i hitA = _mm256_cmpeq_epi8(a, f0), hitB = _mm256_cmpeq_epi8(b, l0);
        if constexpr (!kOne) {
            hitA = _mm256_or_si256(hitA, _mm256_cmpeq_epi8(a, f1));
            hitB = _mm256_or_si256(hitB, _mm256_cmpeq_epi8(b, l1));
        }
        const __m256i places = _mm256_and_si256(
            _mm256_cmpeq_epi8(a, lt),
            _mm256_or_si256(_mm256_cmpeq_epi8(next, question), _mm256_cmpeq_epi8(_mm256_or_si256(next, fold), em)));
        const __m256i loneCr = _mm256_andnot_si256(_mm256_cmpeq_epi8(next, lf), _mm256_cmpeq_epi8(a, cr));
        return TBlock{a, _mm256_and_si256(hitA, hitB), places, _mm256_or_si256(_mm256_cmpeq_epi8(a, lf), loneCr)};
    }
};

} // namespace

template <bool kOne>
__attribute__((target("avx2"))) size_t ExtSearchLiteralScanner::ScanTogetherAs(const char* p, size_t i,
                                                                               size_t lastStart, size_t limit,
                                                                               TTogether& t) const {
    // The blocks whose places start by lastStart and which, with the byte after them, end before limit.
    if (lastStart < 31 || limit < 32) return i;
    const size_t end = std::min(lastStart - 31, limit - 32);
    const TBlockLook<kOne> look(p, search_.size(), first_, last_);
    __m256i least = _mm256_set1_epi8(-1);  // the smallest byte seen: zero when a byte is zero
    size_t breaks = 0;
    while (i <= end) {
        // A lane of the counters counts at most one break a block: summed every 255 blocks.
        __m256i counters = _mm256_setzero_si256();
        const size_t chunkEnd = std::min(end, i + 254 * 32);
        for (; i <= chunkEnd; i += 32) {
            // The bytes a page ahead are asked for now: the file's pages lie apart in memory,
            // where the processor's own look-ahead stops at each.
            _mm_prefetch(p + i + 4096, _MM_HINT_T0);
            const TBlock block = look(i);
            const __m256i either = _mm256_or_si256(block.hits, block.places);
            if (!_mm256_testz_si256(either, either)) [[unlikely]]
                break;
            least = _mm256_min_epu8(least, block.a);
            counters = _mm256_sub_epi8(counters, block.breaks);
        }
        breaks += SumOfCounters(counters);
        if (i > chunkEnd) continue;
        // A block with a candidate or a place, handled out of the loop (a call there would
        // cost the loop its registers).
        const TBlock block = look(i);
        if (!HandleTogether(p, i, static_cast<unsigned>(_mm256_movemask_epi8(block.hits)),
                            static_cast<unsigned>(_mm256_movemask_epi8(block.places)), t))
            break;
        least = _mm256_min_epu8(least, block.a);
        breaks += static_cast<size_t>(__builtin_popcount(static_cast<unsigned>(_mm256_movemask_epi8(block.breaks))));
        i += 32;
    }
    t.breaks += breaks;
    t.zero = t.zero || !_mm256_testz_si256(_mm256_cmpeq_epi8(least, _mm256_setzero_si256()),
                                           _mm256_cmpeq_epi8(least, _mm256_setzero_si256()));
    return i;
}

// A block of ScanTogether that holds a candidate of the search text or a declaration place:
// false when it holds a match, or when its places would take the list beyond its most.
bool ExtSearchLiteralScanner::HandleTogether(const char* p, size_t i, unsigned hits, unsigned places,
                                             TTogether& t) const {
    for (; hits != 0; hits &= hits - 1)
        if (MatchesAt(p + i + static_cast<size_t>(__builtin_ctz(hits)))) return false;
    if (places != 0 && t.places) {
        if (t.places->size() + static_cast<size_t>(__builtin_popcount(places)) > t.mostPlaces) return false;
        for (; places != 0; places &= places - 1)
            t.places->push_back(t.placesOffset + i + static_cast<size_t>(__builtin_ctz(places)));
    }
    return true;
}

size_t ExtSearchBreaksBetween(std::string_view t, size_t from, size_t to, size_t& lineStart) {
    const auto* p = reinterpret_cast<const unsigned char*>(t.data());
    size_t n = 0;
    size_t last = 0;  // the last break counted, when n > 0
    size_t i = from;
    static const bool wide = __builtin_cpu_supports("avx2");
    if (wide) CountBreaksWide(p, i, to, n, last);
    const __m128i lf = _mm_set1_epi8('\n'), cr = _mm_set1_epi8('\r'), zero = _mm_setzero_si128();
    // Sixteen byte counters (a break is -1 in its lane), summed before any can overflow; the
    // last block that holds a break is kept aside.
    __m128i counters = zero;
    int blocks = 0;
    size_t lastBlock = 0;
    unsigned lastMask = 0;
    auto sum = [&] {
        const __m128i halves = _mm_sad_epu8(counters, zero);
        n += static_cast<size_t>(_mm_cvtsi128_si32(halves)) + static_cast<size_t>(_mm_extract_epi16(halves, 4));
        counters = zero;
        blocks = 0;
    };
    for (; i + 16 <= to; i += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 1));
        const __m128i loneCr = _mm_andnot_si128(_mm_cmpeq_epi8(b, lf), _mm_cmpeq_epi8(a, cr));
        const __m128i breaks = _mm_or_si128(_mm_cmpeq_epi8(a, lf), loneCr);
        counters = _mm_sub_epi8(counters, breaks);
        if (const auto mask = static_cast<unsigned>(_mm_movemask_epi8(breaks)); mask != 0) {
            lastBlock = i;
            lastMask = mask;
        }
        if (++blocks == 255) sum();
    }
    sum();
    if (lastMask != 0) last = lastBlock + 31 - static_cast<size_t>(__builtin_clz(lastMask));
    // The rest (the few bytes between two hits of a common word, most often) in the block
    // that ends at `to`, without its places counted above.
    if (i < to && to >= 16) {
        const size_t j = to - 16;
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + j));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + j + 1));
        const __m128i loneCr = _mm_andnot_si128(_mm_cmpeq_epi8(b, lf), _mm_cmpeq_epi8(a, cr));
        const __m128i breaks = _mm_or_si128(_mm_cmpeq_epi8(a, lf), loneCr);
        const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(breaks)) & (0xFFFFu << (i - j));
        if (mask != 0) {
            n += static_cast<size_t>(__builtin_popcount(mask));
            last = j + 31 - static_cast<size_t>(__builtin_clz(mask));
        }
        i = to;
    }
    for (; i < to; ++i) {
        if (p[i] == '\n' || (p[i] == '\r' && p[i + 1] != '\n')) {
            ++n;
            last = i;
        }
    }
    if (n > 0) lineStart = last + 1;
    return n;
}

bool HasOnlyCrLfBreaks(std::string_view text) {
    size_t pairs = 0;
    for (const char* p = text.data(), *end = p + text.size();
         (p = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)))) != nullptr; ++p) {
        if (p == text.data() || p[-1] != '\r') return false;
        ++pairs;
    }
    return static_cast<size_t>(std::count(text.begin(), text.end(), '\r')) == pairs;
}

AnsiString NormalizeLineBreaks(std::string_view text) {
    AnsiString out;
    out.reserve(text.size() + text.size() / 32);
    // A page's text in fresh memory: on huge pages, a fault per small page costs more than the copy.
    foundation::AdviseHugePagesWithin(out.data(), out.capacity());
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end) {
        // The next break of either kind, in one pass.
        const char* q = p;
        while (q < end && *q != '\r' && *q != '\n') ++q;
        out.append(p, static_cast<size_t>(q - p));
        if (q == end) break;
        out.append("\r\n");
        p = (*q == '\r' && q + 1 < end && q[1] == '\n') ? q + 2 : q + 1;
    }
    return out;
}

bool TExtSearchMatcher::Next(std::string_view text, size_t from, size_t& pos, size_t& len, int before) {
    while (from <= text.size()) {
        if (mode == Regexp || plainExpression) {
            if (!re.Exec(text, static_cast<int>(from) + 1, false, standIns)) return false;
            pos = static_cast<size_t>(re.MatchPos() - 1);
            len = static_cast<size_t>(re.MatchLen());
        } else {
            if (!Step(text, from, pos, len)) return false;
            if (wholeWords) {
                static const documents::TStandIns everyReference;
                const documents::TStandIns& rule = standIns ? *standIns : everyReference;
                const bool replacedBefore = pos == from && before >= 0;
                const bool prevOk = replacedBefore ? !IsAlnum(static_cast<char>(before))
                                                   : !rule.WordCharacterBefore(text, pos);
                const bool nextOk = !rule.WordCharacterAt(text, pos + len);
                if (!prevOk || !nextOk) {
                    from = pos + 1;
                    continue;
                }
            }
        }
        if (!standIns || standIns->Allows(text, pos, len)) return true;
        from = pos + 1;
    }
    return false;
}

bool TExtSearchMatcher::BytesSearchable() const {
    if (!BreaksDoNotMatter() || search.empty()) return false;
    // The stand-ins of the text come from bytes other than ASCII: a match neither begins nor
    // ends inside one, and without "&#" covers none. Whole words look at the decoded line,
    // where the characters of a reference could match inside a stand-in.
    if (search.find("&#") != AnsiString::npos) return false;
    for (char c : search)
        if (static_cast<unsigned char>(c) >= 0x80 || (wholeWords && std::strchr("&#;0123456789", c))) return false;
    if (!matchCase) {
        // Letter case folded through the code page's tables: no byte above 0x7F may fold
        // to an ASCII character.
        for (int b = 0x80; b < 0x100; ++b)
            if (static_cast<unsigned char>(UpCaseChar(static_cast<char>(b))) < 0x80) return false;
    }
    return true;
}

std::vector<TWildcardItem> ParseWildcardMask(std::string_view mask) {
    std::vector<TWildcardItem> items;
    items.reserve(mask.size());
    for (size_t i = 0; i < mask.size(); ++i) {
        TWildcardItem item;
        // A reference first: its '#' is part of the character, no wildcard.
        if (const int n = mask[i] == '&' ? editor::CharacterReferenceAt(mask, i) : 0; n > 0) {
            platform::ParseCharReference(mask, i, item.character);
            item.written = std::string(mask.substr(i, static_cast<size_t>(n)));
            items.push_back(std::move(item));
            i += static_cast<size_t>(n) - 1;
            continue;
        }
        switch (mask[i]) {
        case '*': item.kind = TWildcardItem::Star; break;
        case '?': item.kind = TWildcardItem::Any; break;
        case '#': item.kind = TWildcardItem::Digit; break;
        case '@': item.kind = TWildcardItem::Letter; break;
        case '$': item.kind = TWildcardItem::LetterOrDigit; break;
        case '~': item.kind = TWildcardItem::NotLetterOrDigit; break;
        default: item.byte = mask[i]; break;
        }
        items.push_back(std::move(item));
    }
    return items;
}

namespace {

bool SameLetterIgnoringCase(char32_t a, char32_t b) {
    return QChar::toLower(a) == QChar::toLower(b) || QChar::toUpper(a) == QChar::toUpper(b) ||
           QChar::toCaseFolded(a) == QChar::toCaseFolded(b);
}

// How many bytes of the text at `at` the mask's item takes: the character there (a byte or a
// whole stand-in), a reference written out as text for a stand-in of the mask; 0 when it
// takes none.
size_t WildcardItemTakes(const TWildcardItem& item, std::string_view text, size_t at, bool ignoreCase,
                         const documents::TStandIns& standIns) {
    const char t = text[at];
    char32_t character = 0;
    const bool standIn = t == '&' && standIns.IsStandInAt(text, at, &character);
    const size_t length = standIn ? static_cast<size_t>(editor::CharacterReferenceAt(text, at)) : 1;
    switch (item.kind) {
    case TWildcardItem::Any: return length;
    case TWildcardItem::Digit: return !standIn && t >= '0' && t <= '9' ? 1 : 0;
    case TWildcardItem::Letter:
        return (standIn ? QChar::isLetter(character) : t != ' ' && LetterChars[static_cast<unsigned char>(t)]) ? length : 0;
    case TWildcardItem::LetterOrDigit:
        return (standIn ? documents::StandInIsWordCharacter(character)
                        : t != ' ' && LetterDigitChars[static_cast<unsigned char>(t)])
                   ? length
                   : 0;
    case TWildcardItem::NotLetterOrDigit:
        return (standIn ? !documents::StandInIsWordCharacter(character) : !LetterDigitChars[static_cast<unsigned char>(t)])
                   ? length
                   : 0;
    case TWildcardItem::Star: return 0;
    case TWildcardItem::Character: break;
    }
    if (item.character == 0) {
        if (standIn) {
            // A letter of the page whose other case lies outside it.
            if (!ignoreCase) return 0;
            const char32_t own = platform::AnsiCodePageTable().DecodeByte(static_cast<unsigned char>(item.byte));
            return SameLetterIgnoringCase(own, character) ? length : 0;
        }
        return t == item.byte || (ignoreCase && ToggleCaseChar(t) == item.byte) ? 1 : 0;
    }
    if (standIn) return character == item.character || (ignoreCase && SameLetterIgnoringCase(character, item.character)) ? length : 0;
    // The other case of the mask's character may be a byte of the page.
    if (ignoreCase && t != '&') {
        const char32_t own = platform::AnsiCodePageTable().DecodeByte(static_cast<unsigned char>(t));
        if (SameLetterIgnoringCase(own, item.character)) return 1;
    }
    // The reference written out as text reads as the mask wrote it.
    return text.substr(at, item.written.size()) == item.written ? item.written.size() : 0;
}

// The length of the character of the text at `at`: a whole stand-in, else one byte.
size_t CharacterLength(std::string_view text, size_t at, const documents::TStandIns& standIns) {
    return text[at] == '&' && standIns.IsStandInAt(text, at) ? static_cast<size_t>(editor::CharacterReferenceAt(text, at))
                                                              : 1;
}

} // namespace

bool FindWildcardMask(std::string_view text, const std::vector<TWildcardItem>& mask, size_t from, bool ignoreCase,
                      const documents::TStandIns& standIns, size_t& pos, size_t& len) {
    // foundation::WildcardFind's walk, a character at a time.
    const size_t n = text.size();
    if (mask.empty() || from >= n) return false;
    size_t s = from;  // the candidate start
    size_t t = 0;     // the bytes taken from s
    size_t mi = 0;
    bool starPassed = false;
    size_t starMi = 0;  // the item after the last "*"
    size_t starT = 0;   // where that star's run ends
    while (mi < mask.size()) {
        if (mask[mi].kind == TWildcardItem::Star) {
            starPassed = true;
            starMi = ++mi;
            starT = t;
            continue;
        }
        if (s + t >= n) break;
        if (const size_t took = WildcardItemTakes(mask[mi], text, s + t, ignoreCase, standIns); took > 0) {
            t += took;
            ++mi;
        } else if (starPassed) {
            // Only the last star is ever widened, and the start stays put.
            if (s + starT >= n) break;
            starT += CharacterLength(text, s + starT, standIns);
            t = starT;
            mi = starMi;
        } else {
            s += CharacterLength(text, s, standIns);
            if (s >= n) break;
            t = 0;
            mi = 0;
        }
    }
    if (mi < mask.size() || t == 0) return false;
    pos = s;
    len = t;
    return true;
}

bool TExtSearchMatcher::Step(std::string_view text, size_t from, size_t& pos, size_t& len) {
    if (search.empty() || from >= text.size()) return false;
    if (mode == Wildcards) {
        if (maskOf_ != search || mask_.empty()) {
            mask_ = ParseWildcardMask(search);
            maskOf_ = search;
        }
        static const documents::TStandIns everyReference;
        return FindWildcardMask(text, mask_, from, !matchCase, standIns ? *standIns : everyReference, pos, len);
    }
    len = search.size();
    pos = literal.Find(text, from);
    return pos != std::string_view::npos;
}

} // namespace tools
