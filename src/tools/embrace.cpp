// Embracing lines.
#include "tools/embrace.h"

#include <vector>

namespace tools {

namespace {

// Lines as a list holds them: a final line break does not start another line.
std::vector<AnsiString> SplitLines(const AnsiString& text) {
    std::vector<AnsiString> lines;
    size_t from = 0;
    while (from < text.size()) {
        size_t end = text.find_first_of("\r\n", from);
        if (end == AnsiString::npos) {
            lines.push_back(text.substr(from));
            break;
        }
        lines.push_back(text.substr(from, end - from));
        from = end + ((text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1);
    }
    return lines;
}

bool MatchesAt(std::string_view line, size_t at, std::string_view pattern) {
    for (size_t k = 0; k < pattern.size(); ++k)
        if (pattern[k] != '?' && line[at + k] != pattern[k]) return false;
    return true;
}

// The lines joined by CR LF, the last one ended by a break only where the text's last was.
AnsiString JoinLikeText(const std::vector<AnsiString>& lines, const AnsiString& text) {
    AnsiString out;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i) out += "\r\n";
        out += lines[i];
    }
    if (!text.empty() && (text.back() == '\r' || text.back() == '\n')) out += "\r\n";
    return out;
}

} // namespace

AnsiString EmbraceLines(const AnsiString& text, std::string_view left, std::string_view right) {
    std::vector<AnsiString> lines = SplitLines(text);
    for (AnsiString& line : lines) line = AnsiString(left) + line + AnsiString(right);
    return JoinLikeText(lines, text);
}

AnsiString RemoveEmbrace(const AnsiString& text, std::string_view prefix, std::string_view suffix) {
    std::vector<AnsiString> lines = SplitLines(text);
    for (AnsiString& line : lines) {
        if (!prefix.empty() && line.starts_with(prefix)) line.erase(0, prefix.size());
        // The last occurrence of the suffix, when it ends the line.
        if (!suffix.empty() && line.size() >= suffix.size()) {
            for (size_t at = line.size() - suffix.size() + 1; at-- > 0;) {
                if (!MatchesAt(line, at, suffix)) continue;
                if (at + suffix.size() == line.size()) line.erase(at);
                break;
            }
        }
    }
    return JoinLikeText(lines, text);
}

} // namespace tools
