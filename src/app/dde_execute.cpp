/*
 * Extracts the file paths from a DDE execute request, which holds one [OPEN("path")] command per
 * line; lines of any other form are skipped without an error, and the paths keep their order and
 * duplicates.
 */
#include "app/dde_execute.h"

#include <cctype>

namespace app {

namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    }
    return true;
}

// Removes the backslash before a quote and keeps the quote, so [OPEN(\"a.html\")] becomes
// [OPEN("a.html")]; other backslashes stay.
AnsiString DropEscapedQuotes(std::string_view line) {
    AnsiString out;
    out.reserve(line.size());
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '\\' && i + 1 < line.size() && line[i + 1] == '"') continue;
        out += line[i];
    }
    return out;
}

} // namespace

std::vector<AnsiString> ParseDdeExecute(std::string_view request) {
    std::vector<AnsiString> paths;
    size_t start = 0;
    while (start <= request.size()) {
        // CR and LF each end a line, so CRLF yields an extra empty line, which matches nothing.
        size_t end = request.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = request.size();
        const AnsiString line = DropEscapedQuotes(request.substr(start, end - start));
        constexpr std::string_view kOpen = "[OPEN(\"";
        constexpr std::string_view kClose = "\")]";
        if (StartsWithNoCase(line, kOpen)) {
            std::string_view rest = std::string_view(line).substr(kOpen.size());
            // The keyword ignores case, but this ending must match exactly.
            if (rest.size() >= kClose.size() && rest.substr(rest.size() - kClose.size()) == kClose) {
                rest.remove_suffix(kClose.size());
                if (!rest.empty()) paths.emplace_back(rest);
            }
        }
        if (end == request.size()) break;
        start = end + 1;
    }
    return paths;
}

} // namespace app
