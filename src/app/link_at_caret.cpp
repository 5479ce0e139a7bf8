// Following the link at the caret (see link_at_caret.h).
#include "app/link_at_caret.h"

#include <algorithm>
#include <cctype>
#include <regex>
#include <string>

#include "app/edit_text.h"
#include "foundation/paths.h"

namespace app {

namespace {

// The cast to unsigned char is required: a byte above 127 is negative where char is signed, and
// std::tolower is undefined for such values.
std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Strips blanks and tabs only, so line breaks stay. The result is a view into the caller's
// characters and lives no longer than they do; text made of blanks alone gives an empty view.
std::string_view LinkAtCaretTrim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// Removes one pair of quotes, and only when both ends carry the same one: ' "a.php" ' gives a.php,
// while a lone quote or a mixed pair stays as it is. Blanks inside the quotes are kept.
std::string_view Unquote(std::string_view s) {
    s = LinkAtCaretTrim(s);
    if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front()) s = s.substr(1, s.size() - 2);
    return s;
}

// The last match of any pattern that contains `caret`: its path group, unquoted.
AnsiString LastMatchAround(const std::string& text, size_t caret, const std::vector<std::regex>& patterns) {
    AnsiString found;
    size_t foundAt = 0;
    bool any = false;
    for (const std::regex& pattern : patterns) {
        for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern); it != std::sregex_iterator(); ++it) {
            const size_t start = static_cast<size_t>(it->position(0));
            const size_t end = start + static_cast<size_t>(it->length(0));
            // Both ends count, so a caret directly behind the closing parenthesis or quote still
            // belongs to the match.
            if (caret < start || caret > end) continue;
            // The match that starts furthest right wins, and on equal starts the later pattern. In
            // "include('a')include('b')" a caret at 12 touches both matches (0 to 12 and 12 to
            // 24), and b is taken.
            if (!any || start >= foundAt) {
                // Group 1 must exist in each pattern passed in. str() returns a temporary that
                // Unquote only views, so the AnsiString has to be built within this same
                // expression.
                found = AnsiString(Unquote((*it)[1].str()));
                foundAt = start;
                any = true;
            }
        }
    }
    return found;
}

// The caret's line and up to five lines on each side, joined by blanks, and the caret in it.
std::string LinesAround(std::string_view text, size_t caret, size_t& caretInJoined) {
    // Offsets at which lines begin. The leading 0 guarantees that the search below finds a line
    // even in empty text.
    std::vector<size_t> starts{0};
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n') starts.push_back(i + 1);
    const size_t line = static_cast<size_t>(std::upper_bound(starts.begin(), starts.end(), caret) - starts.begin()) - 1;
    const size_t first = line >= 5 ? line - 5 : 0;
    const size_t last = std::min(starts.size() - 1, line + 5);
    const size_t from = starts[first];
    // Ends before the break that closes the last line, or at the end of the text when no line
    // follows.
    const size_t to = last + 1 < starts.size() ? starts[last + 1] - 1 : text.size();
    std::string joined(text.substr(from, to - from));
    // One character replaces one character, so offsets are unchanged and the caret only needs
    // shifting by `from`. The patterns allow blanks but not line breaks between their parts, so a
    // statement spread over lines matches only because of this step.
    std::replace(joined.begin(), joined.end(), '\n', ' ');
    caretInJoined = caret - from;
    return joined;
}

// Compares whole names ignoring case; new entries must be lower case, since only the argument is
// lowered.
bool IsUrlAttributeName(std::string_view name) {
    static const char* const kNames[] = {"href", "src", "action", "background", "data", "code", "codebase",
                                         "cite", "longdesc", "usemap", "poster", "lowsrc", "dynsrc", "archive",
                                         "classid", "formaction", "manifest", "icon", "profile"};
    const std::string lower = Lower(name);
    return std::any_of(std::begin(kNames), std::end(kNames), [&](const char* n) { return lower == n; });
}

// The first address attribute of the tag around the caret.
AnsiString TagLinkAt(std::string_view text, size_t caret) {
    if (!documents::IsOffsetInsideTag(text, static_cast<int>(caret))) return {};
    // Searching from the character before the caret means that a caret directly in front of a "<"
    // does not select the tag starting there.
    const size_t open = text.rfind('<', caret - 1);
    const size_t close = text.find('>', open);
    const std::string_view tag = text.substr(open, close == std::string_view::npos ? std::string_view::npos : close - open);
    size_t i = 1;
    while (i < tag.size() && !std::isspace(static_cast<unsigned char>(tag[i]))) ++i;  // the tag's name
    // Walks the attributes from left to right. The caret's place within the tag plays no part: the
    // first address attribute wins even when the caret stands in another one.
    while (i < tag.size()) {
        if (!std::isalpha(static_cast<unsigned char>(tag[i]))) {
            ++i;
            continue;
        }
        const size_t nameStart = i;
        while (i < tag.size() && (std::isalnum(static_cast<unsigned char>(tag[i])) || tag[i] == '-' || tag[i] == ':')) ++i;
        const std::string_view name = tag.substr(nameStart, i - nameStart);
        size_t j = i;
        while (j < tag.size() && std::isspace(static_cast<unsigned char>(tag[j]))) ++j;
        // An attribute without a value; `i` is already behind its name, so the scan goes on from
        // there.
        if (j >= tag.size() || tag[j] != '=') continue;
        ++j;
        while (j < tag.size() && std::isspace(static_cast<unsigned char>(tag[j]))) ++j;
        // Zero marks an unquoted value, which ends at white space instead of at a quote.
        const char quote = j < tag.size() && (tag[j] == '"' || tag[j] == '\'') ? tag[j] : 0;
        if (quote) ++j;
        size_t end = j;
        while (end < tag.size() && (quote ? tag[end] != quote : !std::isspace(static_cast<unsigned char>(tag[end])))) ++end;
        if (IsUrlAttributeName(name)) return AnsiString(tag.substr(j, end - j));
        // Jumps over the value and its closing quote, so text inside a value is never read as an
        // attribute. In <a title="src=x" href="b.html"> the src within the title is passed over
        // and b.html is found.
        i = end + (quote ? 1 : 0);
    }
    return {};
}

} // namespace

AnsiString LinkPathAtCaret(std::string_view text, size_t caret, int context) {
    caret = std::min(caret, text.size());
    if (context == kCodePhp) {
        size_t at = 0;
        const std::string joined = LinesAround(text, caret, at);
        // Built on the first call and kept, because compiling a std::regex is costly.
        static const std::vector<std::regex> patterns = [] {
            std::vector<std::regex> list;
            for (const char* keyword : {"include", "require", "include_once", "require_once"}) {
                const std::string k = keyword;
                // Two forms for each keyword: everything between parentheses, or a quoted string
                // after at least one blank. "include" does not match "include_once(", as only
                // blanks may stand before the parenthesis.
                list.emplace_back("\\b" + k + " *\\(([^(){}]*)\\)", std::regex::icase);
                list.emplace_back("\\b" + k + " +(\"[^\"(){}]*\"|'[^'(){}]*')", std::regex::icase);
            }
            return list;
        }();
        return LastMatchAround(joined, at, patterns);
    }
    if (context == kCodeCssFile || context == kCodeStyle) {
        size_t at = 0;
        const std::string joined = LinesAround(text, caret, at);
        // Either a string in double quotes or whatever url() holds; quotes inside url() are taken
        // off later by Unquote.
        static const std::vector<std::regex> patterns = {std::regex("@import *\"([^\"{}]*)\"", std::regex::icase),
                                                         std::regex("@import *url\\(([^)]*)\\)", std::regex::icase)};
        return LastMatchAround(joined, at, patterns);
    }
    return TagLinkAt(text, caret);
}

// The contexts are grouped as in LinkPathAtCaret; a context added there needs its message here.
const char* NoLinkMessage(int context) {
    if (context == kCodePhp) return "Pod kursorem nie znajduje się instrukcja include() ani require()!";
    if (context == kCodeCssFile || context == kCodeStyle) return "Pod kursorem nie znajduje się dyrektywa @import!";
    return "Bieżący element nie zawiera atrybutu będącego ścieżką do innego dokumentu!";
}

// The order of the tests matters. Remote addresses are recognised before the document's folder is
// looked at, so they work from an untitled document too, and the general "://" test must follow
// the schemes that are supported.
TLinkResolution ResolveLinkTarget(const AnsiString& path, const AnsiString& documentFile) {
    const std::string lower = Lower(path);
    if (lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0) return {TLinkTarget::Web, path};
    if (lower.rfind("ftp://", 0) == 0 || lower.rfind("ftps://", 0) == 0) return {TLinkTarget::Ftp, path};
    if (path.find("://") != AnsiString::npos) return {TLinkTarget::Unsupported, path};
    if (documentFile.find('/') == AnsiString::npos) return {TLinkTarget::Untitled, {}};
    // Without a "#" the whole path remains. "a.html#top" becomes a.html, while "#top" becomes
    // empty and so means the document itself.
    const AnsiString local = path.substr(0, path.find('#'));
    if (LinkAtCaretTrim(local).empty()) return {TLinkTarget::CurrentFile, documentFile};
    return {TLinkTarget::Local, foundation::ResolveProjectLink(local, documentFile)};
}

} // namespace app
