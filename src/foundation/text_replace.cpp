// Text replace and copy helpers.
#include "foundation/text_replace.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <unordered_set>

#include "foundation/byte_pairs_scan.h"
#include "foundation/str_edit.h"
#include "platform/code_pages.h"

namespace foundation {

namespace {

AnsiString UpperCopy(std::string_view text) {
    AnsiString upper(text);
    AnsiUpperCaseCharsAt(upper, 1, 0);
    return upper;
}

// 0-based starts of the non-overlapping occurrences of `pattern` in `text`, at most
// `limit` of them; one pass with a skip table, so long texts stay linear in practice.
std::vector<size_t> FindOccurrences(std::string_view text, std::string_view pattern, size_t limit) {
    std::vector<size_t> hits;
    if (pattern.empty() || pattern.size() > text.size()) return hits;
    // A short pattern or text is found with a plain find: the skip table costs more to set
    // up than it saves there (a tag's text is scanned for several short patterns in turn).
    if (pattern.size() < 8 || text.size() < 4096) {
        for (size_t at = text.find(pattern); at != std::string_view::npos && hits.size() < limit;
             at = text.find(pattern, at + pattern.size()))
            hits.push_back(at);
        return hits;
    }
    const std::boyer_moore_horspool_searcher searcher(pattern.begin(), pattern.end());
    auto from = text.begin();
    while (hits.size() < limit) {
        const auto at = std::search(from, text.end(), searcher);
        if (at == text.end()) break;
        hits.push_back(static_cast<size_t>(at - text.begin()));
        from = at + static_cast<std::ptrdiff_t>(pattern.size());
    }
    return hits;
}

AnsiString ApplyReplacements(std::string_view text, const std::vector<size_t>& hits, size_t patternLength,
                             std::string_view replacement) {
    AnsiString out;
    out.reserve(text.size() + hits.size() * replacement.size());
    size_t copied = 0;
    for (size_t at : hits) {
        out.append(text.substr(copied, at - copied));
        out.append(replacement);
        copied = at + patternLength;
    }
    out.append(text.substr(copied));
    return out;
}

void ReplaceFound(AnsiString& text, std::string_view pattern, std::string_view replacement, bool matchCase,
                  size_t limit) {
    if (pattern.empty() || text.empty()) return;
    const std::vector<size_t> hits = matchCase ? FindOccurrences(text, pattern, limit)
                                               : FindOccurrences(UpperCopy(text), UpperCopy(pattern), limit);
    if (!hits.empty()) text = ApplyReplacements(text, hits, pattern.size(), replacement);
}

AnsiString FoldedKey(const AnsiString& text) { return UpperCopy(text); }

} // namespace

AnsiString CopyText(std::string_view text, int start, int count) {
    if (start < 1) start = 1;
    if (text.empty() || count <= 0 || static_cast<size_t>(start) > text.size()) return {};
    return AnsiString(text.substr(static_cast<size_t>(start - 1), static_cast<size_t>(count)));
}

AnsiString TextAfterFirst(std::string_view text, std::string_view part) {
    const size_t at = part.empty() ? std::string_view::npos : text.find(part);
    return AnsiString(at == std::string_view::npos ? text : text.substr(at + part.size()));
}

AnsiString FirstLineOf(std::string_view text) { return AnsiString(text.substr(0, text.find('\r'))); }

void ReplaceAllText(AnsiString& text, std::string_view pattern, std::string_view replacement) {
    ReplaceFound(text, pattern, replacement, false, SIZE_MAX);
}

void ReplaceAllExact(AnsiString& text, std::string_view pattern, std::string_view replacement) {
    ReplaceFound(text, pattern, replacement, true, SIZE_MAX);
}

AnsiString ReplaceAllCopy(std::string_view text, std::string_view pattern, std::string_view replacement) {
    AnsiString copy(text);
    ReplaceSubstrings(copy, pattern, replacement, true);
    return copy;
}

AnsiString ReplaceAllCopyExact(std::string_view text, std::string_view pattern, std::string_view replacement) {
    AnsiString copy(text);
    try {
        ReplaceSubstrings(copy, pattern, replacement, false);
    } catch (const std::exception&) {
        return AnsiString(text);
    }
    return copy;
}

AnsiString RemoveAllText(std::string_view text, std::string_view pattern) {
    AnsiString copy(text);
    ReplaceAllText(copy, pattern, {});
    return copy;
}

void ReplaceTextWithOptions(AnsiString& text, std::string_view pattern, std::string_view replacement, int flags) {
    ReplaceFound(text, pattern, replacement, (flags & kReplaceMatchCase) != 0, (flags & kReplaceAll) ? SIZE_MAX : 1);
}

AnsiString ReplaceCharCopy(std::string_view text, char from, char to) {
    AnsiString copy(text);
    if (from != to) std::replace(copy.begin(), copy.end(), from, to);
    return copy;
}

int CountCharInText(std::string_view text, char c, int start) { return CountChar(text, c, start); }

void FillTextRange(AnsiString& text, int first, int last, char c) {
    const int len = static_cast<int>(text.size());
    if (first < 1 || first > len || last < first) return;
    const int end = std::min(last, len);
    std::fill(text.begin() + (first - 1), text.begin() + end, c);
}

const char* NextLineBreak(const char* p, const char* end) {
    auto at = static_cast<size_t>(end - p);
    ForEachOfTwoBytes(std::string_view(p, at), '\r', '\n', [&](size_t i) {
        at = i;
        return false;
    });
    return p + at;
}

void NormalizeLineBreaks(AnsiString& text) {
    AnsiString out;
    out.reserve(text.size() + text.size() / 16);
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            out += "\r\n";
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            out += c;
        }
    }
    text.swap(out);
}

bool EnsureTrailingLineBreak(AnsiString& text) {
    if (text.empty() || text.back() == '\r' || text.back() == '\n') return false;
    text += "\r\n";
    return true;
}

namespace {
// Letter tables, not texts a user reads.
constexpr char16_t kPolishLetters[] = u"ąśćężźółńĄŚĆĘŻŹÓŁŃ";
constexpr char kPolishPlain[] = "ascezzolnASCEZZOLN";
} // namespace

char PolishLetterPlain(char32_t letter) {
    for (size_t i = 0; kPolishLetters[i] != 0; ++i)
        if (kPolishLetters[i] == letter) return kPolishPlain[i];
    return '\0';
}

AnsiString StripPolishDiacritics(std::string_view text) {
    const auto& kFrom = kPolishLetters;
    const auto& kTo = kPolishPlain;
    // The letters' bytes depend on the program's code page; those it cannot hold are
    // not in the text as single bytes anyway.
    const platform::CodePage& page = platform::AnsiCodePageTable();
    AnsiString from, to;
    for (size_t i = 0; kFrom[i] != 0; ++i) {
        const int byte = page.FromUnicode(kFrom[i]);
        if (byte < 0) continue;
        from += static_cast<char>(byte);
        to += kTo[i];
    }
    AnsiString copy(text);
    TranslateChars(copy, from, to);
    return copy;
}

void AddUniqueString(std::vector<AnsiString>& list, const AnsiString& text) {
    const AnsiString key = FoldedKey(text);
    for (const AnsiString& item : list)
        if (FoldedKey(item) == key) return;
    list.push_back(text);
}

void RemoveDuplicateStrings(std::vector<AnsiString>& list) {
    std::unordered_set<AnsiString> seen;
    std::vector<AnsiString> kept;
    kept.reserve(list.size());
    for (AnsiString& item : list)
        if (seen.insert(FoldedKey(item)).second) kept.push_back(std::move(item));
    list.swap(kept);
}

int CompareStringLength(const std::vector<AnsiString>& list, int a, int b) {
    const size_t la = list.at(static_cast<size_t>(a)).size();
    const size_t lb = list.at(static_cast<size_t>(b)).size();
    return la < lb ? -1 : (la > lb ? 1 : 0);
}

AnsiString EncodeStoredLineBreaks(std::string_view text) {
    AnsiString out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            out += "%1310%";
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

AnsiString DecodeStoredLineBreaks(std::string_view text) {
    AnsiString out;
    size_t from = 0;
    for (size_t at = text.find("%1310%"); at != std::string_view::npos; at = text.find("%1310%", from)) {
        out.append(text, from, at - from);
        out += "\r\n";
        from = at + 6;
    }
    out.append(text.substr(from));
    return out;
}

} // namespace foundation
