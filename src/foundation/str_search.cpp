// The string library's core: case tables, character classes and the search routines.
#include "foundation/str_search.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include <QChar>

#include "platform/code_pages.h"

namespace foundation {

namespace {

constexpr std::string_view kAsciiLower = "abcdefghijklmnopqrstuvwxyz";
constexpr std::string_view kAsciiUpper = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";

enum class TableKind { Toggle, Lower, Upper };

// The start-up tables (26 ASCII letters) are constant-initialised, so routines called
// from other units' static initialisers already see them.
constexpr std::array<unsigned char, 256> MakeAsciiTable(TableKind kind) {
    std::array<unsigned char, 256> table{};
    for (int i = 0; i < 256; ++i) table[i] = static_cast<unsigned char>(i);
    for (int i = 'a'; i <= 'z'; ++i) {
        if (kind != TableKind::Lower) table[i] = static_cast<unsigned char>(i - 32);
        if (kind != TableKind::Upper) table[i - 32] = static_cast<unsigned char>(i);
    }
    return table;
}

CharSet256 MakeSet(std::string_view members) {
    CharSet256 set;
    for (char c : members) set.set(static_cast<unsigned char>(c));
    return set;
}

inline unsigned char StrSearchU(char c) { return static_cast<unsigned char>(c); }

// Magnitude of a signed start position without overflow for INT_MIN.
inline size_t Magnitude(int pos) {
    return pos < 0 ? static_cast<size_t>(-static_cast<long long>(pos)) : static_cast<size_t>(pos);
}

// True when the text character t matches the pattern character s: "?" matches anything,
// and when letter case is ignored the toggled form of s is accepted too.
inline bool PatternCharMatches(char t, char s, bool ignoreCase) {
    return t == s || s == '?' || (ignoreCase && t == ToggleCaseChar(s));
}

// Candidate at 0-based index i: does sub match there? Compared from the first character.
inline bool SubMatchesAt(const char* t, std::string_view sub, bool ignoreCase) {
    for (size_t k = 0; k < sub.size(); ++k)
        if (!PatternCharMatches(t[k], sub[k], ignoreCase)) return false;
    return true;
}

// The character list of the set routines as a 256-bit set owned by the call.
struct ByteSet {
    uint64_t words[4] = {0, 0, 0, 0};
    void Add(unsigned char c) { words[c >> 6] |= uint64_t{1} << (c & 63); }
    bool Has(unsigned char c) const { return (words[c >> 6] >> (c & 63)) & 1; }
};

// Builds the list's set; false when the call must find nothing (see the shared rules).
bool PrepareListSearch(std::string_view text, std::string_view list, int pos, ByteSet& set,
                       size_t& start) {
    start = Magnitude(pos);
    if (start == 0 || start > text.size() || list.empty() || list.size() > 256) return false;
    const bool ignoreCase = pos < 0;
    for (char c : list) {
        set.Add(StrSearchU(c));
        if (ignoreCase) set.Add(StrSearchU(ToggleCaseChar(c)));
    }
    return true;
}

} // namespace

std::array<unsigned char, 256> CaseToggleTable = MakeAsciiTable(TableKind::Toggle);
std::array<unsigned char, 256> LowerCaseTable = MakeAsciiTable(TableKind::Lower);
std::array<unsigned char, 256> UpperCaseTable = MakeAsciiTable(TableKind::Upper);
CharSet256 LetterChars = MakeSet(" abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
CharSet256 LetterDigitChars = LetterChars | MakeSet("0123456789");
const CharSet256 DigitChars = MakeSet(" 0123456789");

// Windows-1250: ą B9, ć E6, ę EA, ł B3, ń F1, ó F3, ś 9C, ź 9F, ż BF and their capitals.
const char* const kPolishLowerAlphabet =
    " a\xB9" "bc\xE6" "de\xEA" "fghijkl\xB3" "mn\xF1" "o\xF3" "pqrs\x9C" "tuvwxyz\x9F\xBF";
const char* const kPolishUpperAlphabet =
    " A\xA5" "BC\xC6" "DE\xCA" "FGHIJKL\xA3" "MN\xD1" "O\xD3" "PQRS\x8C" "TUVWXYZ\x8F\xAF";

bool SetCaseAlphabet(std::string_view lower, std::string_view upper) {
    if (lower.empty() || lower.size() != upper.size()) return false;
    for (int i = 0; i < 256; ++i) {
        CaseToggleTable[i] = LowerCaseTable[i] = UpperCaseTable[i] = static_cast<unsigned char>(i);
    }
    LetterChars.reset();
    for (size_t i = 0; i < lower.size(); ++i) {
        const unsigned char lo = StrSearchU(lower[i]);
        const unsigned char up = StrSearchU(upper[i]);
        UpperCaseTable[lo] = up;
        CaseToggleTable[lo] = up;
        LowerCaseTable[up] = lo;
        CaseToggleTable[up] = lo;
        LetterChars.set(lo);
        LetterChars.set(up);
    }
    LetterChars.set(StrSearchU(' '));
    LetterDigitChars = LetterChars | MakeSet("0123456789");
    return true;
}

void ResetCaseAlphabet() { SetCaseAlphabet(kAsciiLower, kAsciiUpper); }

void InstallCodePageCaseAlphabet(int codePage) {
    if (codePage == 0) codePage = platform::AnsiCodePage();
    // Every letter of the page folds with its other case, not only the national ones: a
    // case-blind search for "café" under windows-1250 finds "CAFÉ".
    std::string lower(kAsciiLower), upper(kAsciiUpper);
    if (const platform::CodePage* page = platform::FindCodePage(codePage)) {
        for (int b = 0x80; b < 0x100; ++b) {
            const auto byte = static_cast<unsigned char>(b);
            if (!page->IsMapped(byte)) continue;
            const char32_t character = page->ToUnicode(byte);
            if (!QChar::isLower(character)) continue;
            const char32_t other = QChar::toUpper(character);
            const int back = other == character ? -1 : page->FromUnicode(other);
            // An ASCII partner (Turkish dotless i to I) would take an ASCII letter from its own.
            if (back < 0x80) continue;
            lower += static_cast<char>(byte);
            upper += static_cast<char>(back);
        }
    }
    SetCaseAlphabet(lower, upper);
}

bool IsAlphaNumChar(char c) { return c != '\0' && LetterDigitChars[StrSearchU(c)]; }

bool SameCharIgnoreCase(char a, char b) { return a == b || a == ToggleCaseChar(b); }

bool UpCasedOnlyFromItsAsciiCases(char c) {
    const char lower = static_cast<char>(c | 0x20);
    if (lower < 'a' || lower > 'z') return false;
    const char upper = UpCaseChar(c);
    for (int b = 0; b < 256; ++b) {
        const auto byte = static_cast<char>(b);
        if (UpCaseChar(byte) == upper && static_cast<char>(byte | 0x20) != lower) return false;
    }
    return true;
}

namespace {
bool AllIn(std::string_view text, const CharSet256& set) {
    if (text.empty()) return false;
    for (char c : text)
        if (!set[StrSearchU(c)]) return false;
    return true;
}
} // namespace

bool IsNumericText(std::string_view text) { return AllIn(text, DigitChars); }
bool IsAlphaText(std::string_view text) { return AllIn(text, LetterChars); }
bool IsAlphaNumText(std::string_view text) { return AllIn(text, LetterDigitChars); }

int FindForward(std::string_view text, std::string_view sub, int pos) {
    const size_t start = Magnitude(pos);
    if (text.empty() || sub.empty() || start == 0 || start > text.size()) return 0;
    if (sub.size() > text.size() - (start - 1)) return 0;
    const bool ignoreCase = pos < 0;
    const char* base = text.data();
    const size_t lastStart = text.size() - sub.size();  // 0-based
    if (!ignoreCase && std::memchr(sub.data(), '?', sub.size()) == nullptr) {
        // Plain bytes: the library's memmem gives the same first occurrence.
        const void* hit = memmem(base + start - 1, text.size() - (start - 1), sub.data(), sub.size());
        return hit ? static_cast<int>(static_cast<const char*>(hit) - base) + 1 : 0;
    }
    for (size_t i = start - 1; i <= lastStart; ++i)
        if (SubMatchesAt(base + i, sub, ignoreCase)) return static_cast<int>(i) + 1;
    return 0;
}

int FindExact(std::string_view text, std::string_view sub, int pos) {
    if (text.empty() || sub.empty() || pos <= 0) return 0;
    const size_t start = static_cast<size_t>(pos);
    if (start > text.size() || sub.size() > text.size() - (start - 1)) return 0;
    const void* hit = memmem(text.data() + start - 1, text.size() - (start - 1), sub.data(), sub.size());
    return hit ? static_cast<int>(static_cast<const char*>(hit) - text.data()) + 1 : 0;
}

int FindBackward(std::string_view text, std::string_view sub, int pos) {
    if (text.empty() || sub.empty()) return 0;
    size_t end = Magnitude(pos);  // last position the occurrence may cover
    if (end == 0 || end > text.size()) end = text.size();
    if (sub.size() > end) return 0;
    const bool ignoreCase = pos < 0;
    for (size_t i = end - sub.size() + 1; i >= 1; --i)
        if (SubMatchesAt(text.data() + i - 1, sub, ignoreCase)) return static_cast<int>(i);
    return 0;
}

int FindFast(std::string_view text, std::string_view sub, int pos) {
    const size_t start = Magnitude(pos);
    const size_t n = text.size();
    const size_t m = sub.size();
    if (text.empty() || sub.empty() || start == 0 || start > n || m > 256) return 0;
    size_t last = start - 1 + m - 1;  // 0-based index of the alignment's last character
    if (last >= n) return 0;
    const bool ignoreCase = pos < 0;

    uint16_t skip[256];
    for (auto& s : skip) s = static_cast<uint16_t>(m);
    size_t lastJoker = m;  // index of the last "?", m when there is none
    for (size_t k = 0; k < m; ++k) {
        const auto dist = static_cast<uint16_t>(m - 1 - k);
        skip[StrSearchU(sub[k])] = dist;
        if (ignoreCase) skip[StrSearchU(ToggleCaseChar(sub[k]))] = dist;
        if (sub[k] == '?') lastJoker = k;
    }
    if (lastJoker < m) {
        // "?" stands for every character: no shift may carry an alignment past it.
        const auto cap = static_cast<uint16_t>(m - 1 - lastJoker);
        for (auto& s : skip)
            if (s > cap) s = cap;
    }

    const unsigned char* t = reinterpret_cast<const unsigned char*>(text.data());
    const char* p = sub.data();
    for (;;) {
        // A zero entry means the last character matches, so shifting on the last
        // character alone is the mismatch-after-0-matched step of the algorithm.
        // (The comparison is the one FindForward uses, which the table is built from.)
        unsigned s;
        while ((s = skip[t[last]]) != 0) {
            last += s;
            if (last >= n) return 0;
        }
        size_t matched = 1;
        while (matched < m && PatternCharMatches(static_cast<char>(t[last - matched]), p[m - 1 - matched], ignoreCase))
            ++matched;
        if (matched == m) return static_cast<int>(last - m + 2);
        const size_t at = last - matched;  // 0-based index of the mismatching character
        const size_t shift = skip[t[at]] > matched + 1 ? skip[t[at]] : matched + 1;
        last = at + shift;
        if (last >= n) return 0;
    }
}

int FirstDifferencePos(std::string_view text, std::string_view other, int pos) {
    const size_t start = Magnitude(pos);
    if (text.empty() || start == 0 || start > text.size()) return 0;
    if (other.empty()) return 1;
    const bool ignoreCase = pos < 0;
    const size_t count = std::min(other.size(), text.size() - (start - 1));
    for (size_t k = 0; k < count; ++k)
        if (!PatternCharMatches(text[start - 1 + k], other[k], ignoreCase)) return static_cast<int>(start + k);
    return 0;
}

bool MatchesAnyAt(std::string_view text, std::string_view items, int pos, int itemLength) {
    const size_t start = Magnitude(pos);
    if (text.empty() || items.empty() || start == 0 || itemLength <= 0) return false;
    const size_t len = static_cast<size_t>(itemLength);
    if (start > text.size() || text.size() - (start - 1) < len || items.size() < len) return false;
    const bool ignoreCase = pos < 0;
    const char* t = text.data() + start - 1;
    for (size_t item = 0; item + len <= items.size(); item += len) {
        size_t k = 0;
        // Here the text's character is toggled, not the item's.
        while (k < len && (items[item + k] == t[k] || (ignoreCase && items[item + k] == ToggleCaseChar(t[k]))))
            ++k;
        if (k == len) return true;
    }
    return false;
}

int FindCharForward(std::string_view text, char c, int pos) {
    if (pos <= 0 || static_cast<size_t>(pos) > text.size()) return 0;
    const void* hit = std::memchr(text.data() + pos - 1, StrSearchU(c), text.size() - (pos - 1));
    return hit ? static_cast<int>(static_cast<const char*>(hit) - text.data()) + 1 : 0;
}

int FindCharBackward(std::string_view text, char c, int pos) {
    if (text.empty()) return 0;
    const size_t end = (pos <= 0 || static_cast<size_t>(pos) >= text.size()) ? text.size() : static_cast<size_t>(pos);
    const void* hit = memrchr(text.data(), StrSearchU(c), end);
    return hit ? static_cast<int>(static_cast<const char*>(hit) - text.data()) + 1 : 0;
}

int FirstCharNotEqual(std::string_view text, char c) {
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] != c) return static_cast<int>(i) + 1;
    return 0;
}

int LastCharNotEqual(std::string_view text, char c) {
    for (size_t i = text.size(); i > 0; --i)
        if (text[i - 1] != c) return static_cast<int>(i);
    return 0;
}

int FindCharOfSet(std::string_view text, std::string_view list, int pos) {
    ByteSet set;
    size_t start;
    if (!PrepareListSearch(text, list, pos, set, start)) return 0;
    for (size_t i = start - 1; i < text.size(); ++i)
        if (set.Has(StrSearchU(text[i]))) return static_cast<int>(i) + 1;
    return 0;
}

int FindCharOfSetOutsideQuotes(std::string_view text, std::string_view list, int pos) {
    ByteSet set;
    size_t start;
    if (!PrepareListSearch(text, list, pos, set, start)) return 0;
    bool quoted = false;
    for (size_t i = start - 1; i < text.size(); ++i) {
        if (text[i] == '"') quoted = !quoted;
        if (!quoted && set.Has(StrSearchU(text[i]))) return static_cast<int>(i) + 1;
    }
    return 0;
}

int FindCharOfSetBackward(std::string_view text, std::string_view list, int pos) {
    ByteSet set;
    size_t start;
    if (!PrepareListSearch(text, list, pos, set, start)) return 0;
    for (size_t i = start; i > 0; --i)
        if (set.Has(StrSearchU(text[i - 1]))) return static_cast<int>(i);
    return 0;
}

int CountCharsOf(std::string_view text, std::string_view list, int pos) {
    ByteSet set;
    size_t start;
    if (!PrepareListSearch(text, list, pos, set, start)) return 0;
    int count = 0;
    for (size_t i = start - 1; i < text.size(); ++i) count += set.Has(StrSearchU(text[i]));
    return count;
}

} // namespace foundation
