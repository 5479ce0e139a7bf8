// The string library's editing half: in-place edits, copies, replacement, tokens,
// delimited lists, number texts, display paths and the login name.
#include "foundation/str_edit.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <cstdlib>
#include <map>
#include <mutex>
#include <vector>

#include <QChar>
#include <pwd.h>
#include <unistd.h>

#include "foundation/str_search.h"
#include "platform/code_pages.h"

namespace foundation {

namespace {

constexpr char kPathSeparator = '/';

// A plain char may be signed, and a national letter such as byte 200 would then index the sets and
// tables below with a negative number.
inline unsigned char StrEditU(char c) { return static_cast<unsigned char>(c); }

std::bitset<256> SetOf(std::string_view list) {
    std::bitset<256> set;
    for (char c : list) set.set(StrEditU(c));
    return set;
}

// Moves the characters for which keep() holds to the front and blanks the tail.
template <typename Keep>
int CompactInPlace(std::string& s, Keep keep) {
    // out never passes i, so a character is read before its place is overwritten. The string keeps
    // its size, and the result is the length the caller needs to cut the blanks off: deleting "-"
    // from "a-b-c" leaves "abc" and two blanks and returns 3.
    std::size_t out = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (keep(s[i])) s[out++] = s[i];
    }
    std::fill(s.begin() + static_cast<std::ptrdiff_t>(out), s.end(), ' ');
    return static_cast<int>(out);
}

// Upper case of every byte of a code page, through Unicode: a letter whose upper-case
// form the page cannot hold stays as it is (the German sharp s, the micro sign).
std::array<unsigned char, 256> BuildAnsiUpperTable(const platform::CodePage& page) {
    std::array<unsigned char, 256> table{};
    for (int b = 0; b < 256; ++b) {
        // Each byte starts as its own upper case, so unmapped bytes and letters without a usable
        // counterpart pass through unchanged.
        table[b] = static_cast<unsigned char>(b);
        if (!page.IsMapped(static_cast<unsigned char>(b))) continue;
        const char16_t u = page.ToUnicode(static_cast<unsigned char>(b));
        const char16_t up = QChar(u).toUpper().unicode();
        const int upByte = up == u ? -1 : page.FromUnicode(up);
        if (upByte >= 0) table[b] = static_cast<unsigned char>(upByte);
    }
    return table;
}

// One table per code page, made on first use; the program's page may be switched.
const std::array<unsigned char, 256>& AnsiUpperTable() {
    static std::mutex mutex;
    static std::map<int, std::array<unsigned char, 256>> tables;
    const platform::CodePage& page = platform::AnsiCodePageTable();
    // The lock covers lookup and insertion. The returned reference outlives it because map nodes
    // do not move when other pages are added, and no table is erased.
    std::lock_guard<std::mutex> lock(mutex);
    auto it = tables.find(page.Number());
    if (it == tables.end()) it = tables.emplace(page.Number(), BuildAnsiUpperTable(page)).first;
    return it->second;
}

char gListDelimiter = ',';

} // namespace

int DeleteCharInPlace(std::string& s, char c) {
    return CompactInPlace(s, [c](char ch) { return ch != c; });
}

int DeleteRangeInPlace(std::string& s, int pos, int count) {
    const int len = static_cast<int>(s.size());
    if (len == 0 || count <= 0 || pos < 1 || pos > len) return len;
    // For "abcdef" with pos 2 and count 3 the tail "ef" moves to the second place, three blanks
    // fill the end and 3 is returned. A count past the end is cut to what is there.
    const int removed = std::min(count, len - pos + 1);
    const auto first = s.begin() + (pos - 1);
    std::move(first + removed, s.end(), first);
    std::fill(s.end() - removed, s.end(), ' ');
    return len - removed;
}

int DeleteCharsOfInPlace(std::string& s, std::string_view list) {
    const auto set = SetOf(list);
    return CompactInPlace(s, [&set](char ch) { return !set.test(StrEditU(ch)); });
}

int KeepAlphaNumInPlace(std::string& s) {
    return CompactInPlace(s, [](char ch) { return ch != ' ' && LetterDigitChars.test(StrEditU(ch)); });
}

// An empty text gives true whatever the list; a non-empty text with an empty list gives false.
bool ConsistsOfChars(std::string_view text, std::string_view list) {
    const auto set = SetOf(list);
    return std::all_of(text.begin(), text.end(), [&set](char ch) { return set.test(StrEditU(ch)); });
}

void ReplaceChar(std::string& s, char oldChar, char newChar) {
    if (oldChar == newChar) return;
    std::replace(s.begin(), s.end(), oldChar, newChar);
}

void ReplaceCharsOf(std::string& s, std::string_view list, char newChar) {
    const auto set = SetOf(list);
    for (char& ch : s) {
        if (set.test(StrEditU(ch))) ch = newChar;
    }
}

// from[i] becomes to[i], so lists of different length leave the text alone. With from "ab" and to
// "ba" the text "ab" becomes "ba".
void TranslateChars(std::string& s, std::string_view from, std::string_view to) {
    if (from.size() != to.size()) return;
    // One lookup per character, so a replacement is never translated again.
    std::array<int, 256> map;
    map.fill(-1);
    for (std::size_t i = 0; i < from.size(); ++i) {
        // When a character occurs twice in from, its first pairing stands.
        if (map[StrEditU(from[i])] < 0) map[StrEditU(from[i])] = StrEditU(to[i]);
    }
    for (char& ch : s) {
        if (map[StrEditU(ch)] >= 0) ch = static_cast<char>(map[StrEditU(ch)]);
    }
}

// A negative count, or one past the end, fills up to the end; 0 fills nothing. "abcdef" with pos 4
// and count 10 has n = 3 and changes only the last three characters.
void FillCharsAt(std::string& s, int pos, int count, char c) {
    const int len = static_cast<int>(s.size());
    if (pos < 1 || count == 0 || len == 0 || pos > len) return;
    const int n = (count < 0 || count > len - pos + 1) ? len - pos + 1 : count;
    std::fill_n(s.begin() + (pos - 1), n, c);
}

void UpperCaseCharsAt(std::string& s, int pos, int count) {
    const int len = static_cast<int>(s.size());
    if (pos < 1 || count < 1 || pos > len) return;
    const int end = std::min(len, pos - 1 + count);
    for (int i = pos - 1; i < end; ++i) s[i] = UpCaseChar(s[i]);
}

// Differs from UpperCaseCharsAt in two ways: bytes go through the table of the program's code
// page, and a count of 0 or less means up to the end instead of nothing.
void AnsiUpperCaseCharsAt(std::string& s, int pos, int count) {
    const int len = static_cast<int>(s.size());
    if (pos < 1 || pos > len) return;
    const int end = (count <= 0 || count > len - pos + 1) ? len : pos - 1 + count;
    const auto& table = AnsiUpperTable();
    for (int i = pos - 1; i < end; ++i) s[i] = static_cast<char>(table[StrEditU(s[i])]);
}

// A word starts at the first byte and after a byte below 48, the code of "0": blanks, hyphens,
// apostrophes, slashes and full stops start one, digits and colons do not. "o'neil-2nd x:y"
// becomes "O'Neil-2nd X:y".
void CapitalizeWords(std::string& s) {
    // Case mapping touches letters only, so the byte before keeps its class below 48.
    unsigned char before = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const unsigned char current = StrEditU(s[i]);
        s[i] = (i == 0 || before < 48) ? UpCaseChar(s[i]) : LowCaseChar(s[i]);
        before = current;
    }
}

AnsiString CopyLeft(std::string_view text, int count) {
    if (count <= 0) return {};
    return AnsiString(text.substr(0, static_cast<std::size_t>(count)));
}

// Moving the start does not shorten the count: pos -1 and count 2 on "abc" give "ab". CopyFrom
// gives an empty text for such a start.
AnsiString CopyMid(std::string_view text, int pos, int count) {
    // A start before the first character counts from the first one.
    if (count <= 0) return {};
    const std::size_t start = pos < 1 ? 0 : static_cast<std::size_t>(pos - 1);
    if (start >= text.size()) return {};
    return AnsiString(text.substr(start, static_cast<std::size_t>(count)));
}

AnsiString CopyFrom(std::string_view text, int pos) {
    if (pos < 1 || static_cast<std::size_t>(pos) > text.size()) return {};
    return AnsiString(text.substr(static_cast<std::size_t>(pos - 1)));
}

AnsiString RepeatChar(char c, int count) {
    if (count <= 0) return {};
    return AnsiString(static_cast<std::size_t>(count), c);
}

void PadLeftInPlace(std::string& s, char c, int width) {
    if (width > 0 && s.size() < static_cast<std::size_t>(width)) {
        s.insert(0, static_cast<std::size_t>(width) - s.size(), c);
    }
}

AnsiString PadLeft(std::string_view text, char c, int width) {
    AnsiString s(text);
    PadLeftInPlace(s, c, width);
    return s;
}

int MaxOf(int a, int b) { return a > b ? a : b; }

AnsiString BoolToTrueFalse(bool b) { return b ? "True" : "False"; }

int CountChar(std::string_view text, char c, int pos) {
    if (pos < 1 || static_cast<std::size_t>(pos) > text.size()) return 0;
    return static_cast<int>(std::count(text.begin() + (pos - 1), text.end(), c));
}

// Counts in the first pos characters, the one at pos included. A pos outside the text means the
// whole text, where CountChar gives 0.
int CountCharUpTo(std::string_view text, char c, int pos) {
    const std::size_t end =
        (pos < 1 || static_cast<std::size_t>(pos) > text.size()) ? text.size() : static_cast<std::size_t>(pos);
    return static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(end), c));
}

AnsiString TrimLeftChar(std::string_view text, char c) {
    const auto first = text.find_first_not_of(c);
    if (first == std::string_view::npos) return {};
    return AnsiString(text.substr(first));
}

AnsiString TrimRightChar(std::string_view text, char c) {
    const auto last = text.find_last_not_of(c);
    if (last == std::string_view::npos) return {};
    return AnsiString(text.substr(0, last + 1));
}

AnsiString TrimChar(std::string_view text, char c) {
    const auto first = text.find_first_not_of(c);
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(c);
    return AnsiString(text.substr(first, last - first + 1));
}

// Hits are positions in the original text, so replacement text is never searched again. s is read
// until the result is complete and changes only then, so newText may be a view into s.
int ReplaceSubstrings(std::string& s, std::string_view oldText, std::string_view newText, bool ignoreCase) {
    if (oldText.empty() || s.empty()) return 0;
    // First pass: every occurrence, without overlap; the second pass allocates once.
    std::vector<int> hits;
    const int len = static_cast<int>(s.size());
    const int oldLen = static_cast<int>(oldText.size());
    int from = 1;
    while (from <= len) {
        const int at = ignoreCase ? FindForward(s, oldText, -from) : FindExact(s, oldText, from);
        if (at == 0) break;
        if (hits.size() == hits.capacity()) hits.reserve(hits.size() + 1024);
        hits.push_back(at);
        from = at + oldLen;
    }
    if (hits.empty()) return 0;

    AnsiString result;
    // Adding before subtracting keeps the unsigned sum from wrapping on the way, as the hits do
    // not overlap. Two "." replaced by "::" in "a.b.c" need 5 + 4 - 2 = 7 characters.
    result.reserve(s.size() + hits.size() * newText.size() - hits.size() * oldText.size());
    std::size_t copied = 0;
    for (int at : hits) {
        const std::size_t start = static_cast<std::size_t>(at - 1);
        result.append(s, copied, start - copied);
        result.append(newText);
        copied = start + oldText.size();
    }
    result.append(s, copied, std::string::npos);
    s = std::move(result);
    return static_cast<int>(hits.size());
}

int ReplaceSubstringsExact(std::string& s, std::string_view oldText, std::string_view newText) {
    return ReplaceSubstrings(s, oldText, newText, false);
}

// pos is both cursor and end mark. For "a,,b" with "," the calls give "a" and pos 3, an empty
// token and pos 4, then "b" and pos 0. After a trailing delimiter pos lies behind the text, and
// one more call gives an empty token and 0.
AnsiString NextToken(std::string_view text, std::string_view delims, int& pos) {
    if (pos < 1 || static_cast<std::size_t>(pos) > text.size() || delims.empty()) {
        pos = 0;
        return {};
    }
    const int d = FindCharOfSetOutsideQuotes(text, delims, pos);
    const std::size_t start = static_cast<std::size_t>(pos - 1);
    if (d == 0) {
        pos = 0;
        return AnsiString(text.substr(start));
    }
    AnsiString token(text.substr(start, static_cast<std::size_t>(d - pos)));
    pos = d + 1;
    return token;
}

// Steps over delimiters that stand at pos itself, so "a,,b" gives just "a" and "b". When only
// delimiters are left, pos runs past the end and NextToken returns an empty token with pos 0.
AnsiString NextTokenSkipEmpty(std::string_view text, std::string_view delims, int& pos) {
    if (pos >= 1 && !delims.empty()) {
        while (static_cast<std::size_t>(pos) <= text.size() && FindCharOfSetOutsideQuotes(text, delims, pos) == pos) {
            ++pos;
        }
    }
    return NextToken(text, delims, pos);
}

// In "x[b]y" with "[" and "]" the opening is at 2, inner is 3 and close is 4, so "b" is returned
// and pos becomes 5, ready for the next call. A pos of 0 tells a missing mark from empty content.
AnsiString ExtractBetweenFast(std::string_view text, std::string_view opening, std::string_view closing,
                              int& pos) {
    const int len = static_cast<int>(text.size());
    if (pos < 1 || pos > len - 1 || opening.empty() || closing.empty()) {
        pos = 0;
        return {};
    }
    const int open = FindFast(text, opening, pos);
    const int inner = open + static_cast<int>(opening.size());
    const int close = open == 0 ? 0 : FindFast(text, closing, inner);
    if (close == 0) {
        pos = 0;
        return {};
    }
    pos = close + static_cast<int>(closing.size());
    return AnsiString(text.substr(static_cast<std::size_t>(inner - 1), static_cast<std::size_t>(close - inner)));
}

char ListDelimiter() { return gListDelimiter; }

bool SetListDelimiter(char c) {
    if (c == '\0') return false;
    gListDelimiter = c;
    return true;
}

// pos 0 appends; otherwise the new item goes in front of the one that holds the character at pos.
// For "a,bb,c" and pos 4 the last delimiter up to there is the second character, so "x" gives
// "a,x,bb,c". An empty list takes the item without a delimiter.
bool InsertListItem(std::string& list, std::string_view item, int pos) {
    if (pos < 0 || static_cast<std::size_t>(pos) > list.size()) return false;
    const char delim = gListDelimiter;
    if (list.empty()) {
        list.assign(item);
        return true;
    }
    if (pos == 0) {
        list.push_back(delim);
        list.append(item);
        return true;
    }
    // In front of the item that holds pos: just behind the last delimiter up to pos.
    const auto d = list.rfind(delim, static_cast<std::size_t>(pos - 1));
    const std::size_t at = d == std::string::npos ? 0 : d + 1;
    AnsiString inserted(item);
    inserted.push_back(delim);
    list.insert(at, inserted);
    return true;
}

AnsiString IntToBinText(std::int32_t value) {
    // Unsigned, so the top bit of a negative number is tested like the others: -1 gives 32 ones,
    // and 5 gives 29 zeros and "101".
    const auto bits = static_cast<std::uint32_t>(value);
    AnsiString text(32, '0');
    for (int i = 0; i < 32; ++i) {
        if (bits & (std::uint32_t{1} << (31 - i))) text[i] = '1';
    }
    return text;
}

std::int32_t BinTextToInt(std::string_view s) {
    if (s.size() > 32) s = s.substr(s.size() - 32);
    std::uint32_t value = 0;
    // Only the lowest bit of each code counts, 0 for "0" (48) and 1 for "1" (49), so other
    // characters are taken as digits too. "101" runs through 1, 2 and 5.
    for (char c : s) value = (value << 1) | (StrEditU(c) & 1u);
    return static_cast<std::int32_t>(value);
}

// "1F-2A" gives hexadecimal 1F2A, or 7978. Lower-case "a" to "f" lie above "F" and so end the
// number. Beyond eight digits the earlier ones are shifted out.
std::int32_t HexTextToInt(std::string_view s) {
    // Characters below "0" are separators and skipped; anything that is neither that nor
    // a digit (":" to "@", everything above "F") ends the number.
    std::uint32_t value = 0;
    for (char ch : s) {
        const unsigned char c = StrEditU(ch);
        if (c < '0') continue;
        std::uint32_t digit;
        if (c <= '9') {
            digit = c - '0';
        } else if (c >= 'A' && c <= 'F') {
            digit = c - 'A' + 10;
        } else {
            break;
        }
        value = (value << 4) | digit;
    }
    return static_cast<std::int32_t>(value);
}

bool ShortenPathText(std::string& path, int maxLen) {
    const int len = static_cast<int>(path.size());
    if (maxLen >= len) return true;
    if (maxLen < 4) return false;
    // x is the number of characters to drop, with room for the three dots: length 21 and maxLen 15
    // give 9. Below, f and l are the 1-based first and last separators, 0 when there is none.
    const int x = len - maxLen + 3;
    const auto firstSep = path.find(kPathSeparator);
    const int f = firstSep == std::string::npos ? 0 : static_cast<int>(firstSep) + 1;
    const int l = f == 0 ? 0 : static_cast<int>(path.rfind(kPathSeparator)) + 1;
    AnsiString result;
    if (f == l) {
        result = path.substr(0, static_cast<std::size_t>(maxLen - 3)) + "...";
    } else if (l - f > x) {
        // The dots replace what stands before the last separator. With x = 9,
        // "/home/user/docs/a.txt" has l = 16 and keeps 6 characters in front, giving
        // "/home/.../a.txt" of exactly 15.
        result = path.substr(0, static_cast<std::size_t>(l - x - 1)) + "..." + path.substr(static_cast<std::size_t>(l - 1));
    } else {
        // Here the last name itself has to be cut. "/a/longfilename.txt" with maxLen 12 has x = 10
        // and k = 5, giving "/.../long...". k stays at least 2, the separator and one character,
        // even if that is too long.
        const int k = std::max(len - x - f - 3, 2);
        result = path.substr(0, static_cast<std::size_t>(f)) + "..." +
                 path.substr(static_cast<std::size_t>(l - 1), static_cast<std::size_t>(k)) + "...";
    }
    path = std::move(result);
    // False is possible although path was already rewritten: with maxLen 4 the same path becomes
    // "/.../l...", nine characters.
    return static_cast<int>(path.size()) <= maxLen;
}

// Appends kPathSeparator, a "/", whatever the name says. Trailing blanks go first, and a path of
// blanks only becomes "/".
void AddTrailingBackslash(std::string& path) {
    const auto last = path.find_last_not_of(' ');
    path.erase(last == std::string::npos ? 0 : last + 1);
    if (path.empty() || path.back() != kPathSeparator) path.push_back(kPathSeparator);
}

AnsiString ExpandCharRanges(std::string_view list) {
    // A "-" at either end of the list has nothing to join and stands for itself.
    constexpr std::size_t kLimit = 256;
    AnsiString out;
    const std::size_t n = list.size();
    for (std::size_t i = 0; i < n; ++i) {
        // The start of the range was written by the step before, so only the characters after it
        // follow: "a-d" adds b, c and d to a, and "d-a" runs downwards. Reading list[i - 1] lets
        // "a-c-e" go on from c.
        if (list[i] == '-' && i > 0 && i + 1 < n) {
            const int from = StrEditU(list[i - 1]);
            const int to = StrEditU(list[i + 1]);
            const int step = to >= from ? 1 : -1;
            for (int c = from + step; c != to + step; c += step) {
                out.push_back(static_cast<char>(c));
                // More than 256 characters are refused with an empty result, not a cut one.
                if (out.size() > kLimit) return {};
            }
            ++i;  // the end of the range is already written
        } else {
            out.push_back(list[i]);
            if (out.size() > kLimit) return {};
        }
    }
    return out;
}

AnsiString GetLoggedUserName() {
    long bufSize = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when the system names no limit, hence the fixed size.
    std::vector<char> buf(bufSize > 0 ? static_cast<std::size_t>(bufSize) : 16384);
    passwd pw{};
    passwd* found = nullptr;
    // A user without an entry can return 0 with found null, so both are tested. The name lies in
    // buf and has to be copied into the result before buf goes.
    if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found && found->pw_name) {
        return found->pw_name;
    }
    const char* user = std::getenv("USER");
    return user ? AnsiString(user) : AnsiString();
}

} // namespace foundation
