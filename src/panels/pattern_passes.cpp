#include "panels/pattern_passes.h"

#include <algorithm>

#include "foundation/wildcard.h"
#include "language/lang_text.h"
#include "platform/code_pages.h"

namespace panels {

AnsiString Compiled(std::string_view pattern) { return foundation::CompileSearchPattern(pattern); }

TPatternMatch FindFrom(std::string_view text, const AnsiString& compiled, int from, bool ignoreCase) {
    TPatternMatch m;
    if (compiled.empty() || from < 0 || from >= static_cast<int>(text.size())) return m;
    int pos = ignoreCase ? -(from + 1) : from + 1;
    const int length = foundation::FindPattern(text, compiled, pos);
    if (length <= 0 || pos <= 0) return m;
    m.start = pos - 1;
    m.length = length;
    return m;
}

namespace {
std::vector<TPatternMatch> Matches(std::string_view text, std::string_view pattern, bool ignoreCase, bool stepOne) {
    std::vector<TPatternMatch> out;
    const AnsiString compiled = Compiled(pattern);
    for (int from = 0;;) {
        const TPatternMatch m = FindFrom(text, compiled, from, ignoreCase);
        if (!m.found()) break;
        out.push_back(m);
        from = stepOne ? m.start + 1 : m.end();
    }
    return out;
}
} // namespace

std::vector<TPatternMatch> AllMatches(std::string_view text, std::string_view pattern, bool ignoreCase) {
    return Matches(text, pattern, ignoreCase, false);
}

std::vector<TPatternMatch> AllMatchesStepOne(std::string_view text, std::string_view pattern, bool ignoreCase) {
    return Matches(text, pattern, ignoreCase, true);
}

AnsiString EscapePattern(std::string_view text) {
    AnsiString out;
    for (const char c : text) {
        if (c == '\t') {  // "\t" would read as a tab escape; a bracket keeps the tab itself
            out += "[\t]";
            continue;
        }
        if (c == '.' || c == '^' || c == '$' || c == '*' || c == '\\' || c == '[' || c == ']') out += '\\';
        out += c;
    }
    return out;
}

AnsiString PatternWith(std::string_view pattern, std::string_view name) {
    return Replaced(pattern, "%s", EscapePattern(name));
}

namespace {

// The Polish letters the code page holds as single bytes. A letter the page lacks comes
// out of the conversion as a "&#N;" reference, whose "&", "#", digits and ";" must not
// join the name classes (a field "$items;" would keep its semicolon).
struct NameClasses {
    int page = -1;
    AnsiString letters, start, rest, identifier;
};

const NameClasses& CurrentNameClasses() {
    static NameClasses classes;
    const int page = platform::AnsiCodePage();
    if (classes.page != page) {
        AnsiString letters;
        for (const char* letter : {"ą", "ś", "ć", "ę", "ż", "ź", "ó", "ł", "ń", "Ą", "Ś", "Ć", "Ę", "Ż", "Ź", "Ó", "Ł", "Ń"}) {
            const AnsiString ansi = language::Ansi(letter);
            if (ansi.size() == 1) letters += ansi;
        }
        classes.letters = letters;
        classes.page = page;
        classes.start = "[a-zA-Z_" + letters + "]";
        classes.rest = "[a-zA-Z0-9_" + letters + "]";
        classes.identifier = classes.start + classes.rest + "*";
    }
    return classes;
}

} // namespace

const AnsiString& PolishLetters() { return CurrentNameClasses().letters; }
const AnsiString& NameStart() { return CurrentNameClasses().start; }
const AnsiString& NameRest() { return CurrentNameClasses().rest; }
const AnsiString& Identifier() { return CurrentNameClasses().identifier; }

AnsiString Expand(std::string_view pattern) {
    AnsiString out = Replaced(pattern, "{id}", Identifier());
    out = Replaced(out, "{start}", NameStart());
    return Replaced(out, "{rest}", NameRest());
}

size_t ClosingBrace(std::string_view text, size_t from) {
    int depth = 0;
    for (size_t i = from; i < text.size(); ++i) {
        if (text[i] == '{') {
            ++depth;
        } else if (text[i] == '}') {
            if (--depth < 0) return i;
        }
    }
    return AnsiString::npos;
}

AnsiString CrLfToCr(std::string_view text) { return Replaced(text, "\r\n", "\r"); }

AnsiString Replaced(std::string_view s, std::string_view from, std::string_view to) {
    AnsiString out;
    out.reserve(s.size());
    size_t i = 0;
    while (true) {
        const size_t k = s.find(from, i);
        if (k == std::string_view::npos || from.empty()) break;
        out.append(s.substr(i, k - i)).append(to);
        i = k + from.size();
    }
    out.append(s.substr(i));
    return out;
}

void RemoveRepeats(std::vector<AnsiString>& list) {
    std::vector<AnsiString> out;
    for (AnsiString& s : list)
        if (std::find(out.begin(), out.end(), s) == out.end()) out.push_back(std::move(s));
    list = std::move(out);
}

AnsiString Pad5(int value) {
    AnsiString s = std::to_string(value < 0 ? 0 : value);
    if (s.size() < 5) s.insert(0, 5 - s.size(), '0');
    return s;
}

} // namespace panels
