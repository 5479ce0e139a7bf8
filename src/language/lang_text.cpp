// Small text helpers shared by the language units.
#include "language/lang_text.h"

#include "foundation/files.h"

#include <algorithm>

#include "foundation/byte_pairs_scan.h"
#include "foundation/str_search.h"
#include "foundation/user_data_folder.h"

namespace language {

// Supplies the text, path and settings-file helpers the language code is built on. Comparisons and
// searches that ignore letter case go through the foundation's case mapping byte by byte, so they
// suit single-byte ANSI text, and the splitting, trimming and replacing helpers return new
// strings. The folder functions build on each other, from the user data folder down to a
// definition file and its translation. They read the interface language code at each call, which
// is the only state held here.
AnsiString UpperText(std::string_view s) {
    AnsiString out(s);
    for (char& c : out) c = foundation::UpCaseChar(c);
    return out;
}

AnsiString LowerText(std::string_view s) {
    AnsiString out(s);
    for (char& c : out) c = foundation::LowCaseChar(c);
    return out;
}

bool SameText(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (foundation::UpCaseChar(a[i]) != foundation::UpCaseChar(b[i])) return false;
    return true;
}

// Bytes are compared as unsigned, so letters above 127 sort behind the ASCII ones instead of
// before them. When one text is the beginning of the other, the shorter comes first.
int CompareText(std::string_view a, std::string_view b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const auto x = static_cast<unsigned char>(foundation::UpCaseChar(a[i]));
        const auto y = static_cast<unsigned char>(foundation::UpCaseChar(b[i]));
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool StartsWithText(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && SameText(s.substr(0, prefix.size()), prefix);
}

// Returns a 0-based offset or npos. An empty search text is found at the starting place itself, as
// long as that lies within the text.
size_t FindText(std::string_view s, std::string_view sub, size_t from) {
    if (sub.empty()) return from <= s.size() ? from : std::string_view::npos;
    if (s.size() < sub.size()) return std::string_view::npos;
    const char first = foundation::UpCaseChar(sub[0]);
    // In a long text, a first character that only one byte reads as (such as "<") is
    // found in bulk.
    int readers = 0;
    // Counting tries all 256 byte values, which pays off only in a long text. In a short one the
    // count stays 0 and the plain loop at the end does the work.
    if (from < s.size() && s.size() - from > 1024)
        for (int b = 0; b < 256; ++b)
            if (foundation::UpCaseChar(static_cast<char>(b)) == first) ++readers;
    // With a single reader, the first byte of the search text is the only one that can match, so a
    // raw byte search misses nothing. The second character must likewise be covered by its ASCII
    // cases alone.
    if (readers == 1 && sub.size() >= 2 && foundation::UpCasedOnlyFromItsAsciiCases(sub[1])) {
        // A tag's name ("<STYLE"): its bracket and first letter found together in bulk.
        for (size_t i = foundation::FindByteBeforeLetter(s, from, sub[0], sub[1]);
             i != std::string_view::npos && i + sub.size() <= s.size();
             i = foundation::FindByteBeforeLetter(s, i + 1, sub[0], sub[1]))
            if (SameText(s.substr(i, sub.size()), sub)) return i;
        return std::string_view::npos;
    }
    if (readers == 1) {
        // Once a hit is too near the end for the whole search text to fit, later ones can't fit
        // either, so the loop stops.
        for (size_t i = s.find(sub[0], from); i != std::string_view::npos && i + sub.size() <= s.size();
             i = s.find(sub[0], i + 1))
            if (SameText(s.substr(i, sub.size()), sub)) return i;
        return std::string_view::npos;
    }
    for (size_t i = from; i + sub.size() <= s.size(); ++i) {
        if (foundation::UpCaseChar(s[i]) != first) continue;
        if (SameText(s.substr(i, sub.size()), sub)) return i;
    }
    return std::string_view::npos;
}

bool ContainsText(std::string_view s, std::string_view sub) { return FindText(s, sub) != std::string_view::npos; }

// Counts control characters as blanks too. Without the cast, letters above 127 could be negative
// where char is signed and would be trimmed away.
static bool IsTrimmable(char c) { return static_cast<unsigned char>(c) <= ' '; }

AnsiString Trim(std::string_view s) {
    while (!s.empty() && IsTrimmable(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsTrimmable(s.back())) s.remove_suffix(1);
    return AnsiString(s);
}

AnsiString TrimLeft(std::string_view s) {
    while (!s.empty() && IsTrimmable(s.front())) s.remove_prefix(1);
    return AnsiString(s);
}

AnsiString TrimRight(std::string_view s) {
    while (!s.empty() && IsTrimmable(s.back())) s.remove_suffix(1);
    return AnsiString(s);
}

// Goes through the text once and doesn't look at inserted text again, so a replacement may contain
// the searched text. Replacing "aa" with "b" in "aaa" gives "ba". An empty search text would match
// everywhere, so the input is returned unchanged.
AnsiString ReplaceAll(std::string_view s, std::string_view from, std::string_view to) {
    if (from.empty()) return AnsiString(s);
    AnsiString out;
    out.reserve(s.size());
    size_t pos = 0;
    while (true) {
        const size_t hit = s.find(from, pos);
        if (hit == std::string_view::npos) break;
        out.append(s.substr(pos, hit - pos)).append(to);
        pos = hit + from.size();
    }
    out.append(s.substr(pos));
    return out;
}

// Takes CR, LF and CR LF as one break each. A break at the very end adds no empty line: "a\r\n"
// gives one line, "a\r\n\r\nb" gives three, and an empty text gives none.
std::vector<AnsiString> SplitLines(std::string_view s) {
    std::vector<AnsiString> lines;
    size_t pos = 0;
    while (pos < s.size()) {
        size_t end = s.find_first_of("\r\n", pos);
        if (end == std::string_view::npos) {
            lines.emplace_back(s.substr(pos));
            break;
        }
        lines.emplace_back(s.substr(pos, end - pos));
        pos = end + 1;
        if (s[end] == '\r' && pos < s.size() && s[pos] == '\n') ++pos;
    }
    return lines;
}

AnsiString JoinLines(const std::vector<AnsiString>& lines, std::string_view sep) {
    AnsiString out;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i) out.append(sep);
        out.append(lines[i]);
    }
    return out;
}

// Unlike line splitting, this keeps a last empty piece: "a," gives "a" and "". An empty text gives
// one empty piece unless empty ones are dropped.
std::vector<AnsiString> Split(std::string_view s, char sep, bool dropEmpty) {
    std::vector<AnsiString> out;
    size_t pos = 0;
    while (true) {
        const size_t hit = s.find(sep, pos);
        const std::string_view piece = s.substr(pos, hit == std::string_view::npos ? s.npos : hit - pos);
        if (!dropEmpty || !piece.empty()) out.emplace_back(piece);
        if (hit == std::string_view::npos) break;
        pos = hit + 1;
    }
    return out;
}

AnsiString BreaksToBlanks(std::string_view s) {
    // The pair has to go first; otherwise a CR LF would become two blanks.
    return ReplaceAll(ReplaceAll(ReplaceAll(s, "\r\n", " "), "\r", " "), "\n", " ");
}

bool IsLetterOrDigit(char c) {
    const auto u = static_cast<unsigned char>(c);
    if ((u >= '0' && u <= '9') || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z')) return true;
    // Above ASCII, a byte counts as a letter when its upper and lower case differ in the case
    // tables.
    return u >= 128 && foundation::UpperCaseTable[u] != foundation::LowerCaseTable[u];
}

AnsiString KeepLettersAndDigits(std::string_view s) {
    AnsiString out;
    for (char c : s)
        if (IsLetterOrDigit(c)) out.push_back(c);
    return out;
}

// The stable sort keeps texts that differ only in letter case in the order they came.
void SortIgnoreCase(std::vector<AnsiString>& list) {
    std::stable_sort(list.begin(), list.end(),
                     [](const AnsiString& a, const AnsiString& b) { return CompareText(a, b) < 0; });
}

namespace {
// Created on first use, so it is ready even when called during the start-up of other units. The
// reference lets the setter change the one shared value.
AnsiString& LanguageCode() {
    static AnsiString code = "pl";
    return code;
}
// An empty folder stays empty; adding a slash would turn a relative path into one from the root.
AnsiString WithSlash(AnsiString s) {
    if (!s.empty() && s.back() != '/') s.push_back('/');
    return s;
}
} // namespace

const AnsiString& InterfaceLanguageCode() { return LanguageCode(); }
void SetInterfaceLanguageCode(const AnsiString& code) { LanguageCode() = code; }

AnsiString DefinitionFolder(std::string_view sub) {
    return WithSlash(foundation::UserDataFolder) + "Settings/" + AnsiString(sub) + "/";
}

// Polish texts lie directly in "lang/", as do those for an empty code. Any other code adds a
// folder, so "en" gives "lang/en/".
AnsiString TranslationFolder(std::string_view sub) {
    AnsiString folder = DefinitionFolder(sub) + "lang/";
    const AnsiString& code = InterfaceLanguageCode();
    if (!code.empty() && code != "pl") folder += code + "/";
    return folder;
}

} // namespace language

#include <QString>

#include "platform/ansi_text.h"

namespace language {

AnsiString Ansi(const char* utf8) { return platform::Utf8ToAnsi(utf8); }

// Fills each "%s" in turn and doesn't search inserted text for more. A "%s" without an argument
// stays as it is: "%s of %s" with only "3" gives "3 of %s". Surplus arguments are ignored.
AnsiString FormatText(std::string_view pattern, std::initializer_list<std::string_view> args) {
    AnsiString out;
    auto it = args.begin();
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] == 's' && it != args.end()) {
            out.append(*it++);
            ++i;
        } else {
            out.push_back(pattern[i]);
        }
    }
    return out;
}

AnsiString LangDefsFileName(const AnsiString& setName) { return DefinitionFolder("LangDefs") + setName + ".ldf"; }

AnsiString LangDefsTranslationFileName(const AnsiString& setName) {
    return TranslationFolder("LangDefs") + setName + ".lang";
}

// Only the definition file has to exist; the translation is opened without a check. On false both
// pointers are left as the caller passed them.
bool OpenLangDefsFiles(const AnsiString& setName, std::unique_ptr<foundation::TMyMemIniFile>& ldf,
                       std::unique_ptr<foundation::TMyMemIniFile>& lang) {
    const AnsiString definition = LangDefsFileName(setName);
    if (!foundation::FileExistsSafe(definition)) return false;
    ldf = std::make_unique<foundation::TMyMemIniFile>(definition);
    lang = std::make_unique<foundation::TMyMemIniFile>(LangDefsTranslationFileName(setName));
    return true;
}

} // namespace language
