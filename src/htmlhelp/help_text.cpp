#include "htmlhelp/help_text.h"

#include <charconv>

#include "foundation/encoding_detection.h"
#include "foundation/encodings.h"
#include "foundation/file_io.h"
#include "foundation/str_search.h"
#include "platform/ansi_text.h"
#include "platform/code_pages.h"

namespace htmlhelp {

AnsiString Ansi(std::string_view utf8)
{
    return platform::Utf8ToAnsi(utf8);
}

AnsiString LoadTextDecoded(const AnsiString& path)
{
    const AnsiString bytes = foundation::ReadWholeFile(path);
    return foundation::DecodeFromEncoding(bytes, foundation::GetFileEncoding(path), false);
}

std::vector<AnsiString> SplitLines(std::string_view text)
{
    std::vector<AnsiString> lines;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            lines.emplace_back(text.substr(start, i - start));
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            start = i + 1;
        }
    }
    if (start < text.size())
        lines.emplace_back(text.substr(start));
    return lines;
}

std::vector<AnsiString> SplitText(std::string_view text, char separator)
{
    std::vector<AnsiString> parts;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find(separator, start);
        if (end == std::string_view::npos) {
            parts.emplace_back(text.substr(start));
            return parts;
        }
        parts.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
}

AnsiString TrimBlanks(std::string_view text)
{
    size_t b = 0, e = text.size();
    while (b < e && (text[b] == ' ' || text[b] == '\t'))
        ++b;
    while (e > b && (text[e - 1] == ' ' || text[e - 1] == '\t'))
        --e;
    return AnsiString(text.substr(b, e - b));
}

AnsiString AsciiLower(std::string_view text)
{
    AnsiString s(text);
    for (char& c : s)
        c = foundation::LowCaseChar(c);
    return s;
}

bool IsSectionHeader(std::string_view line)
{
    const AnsiString t = TrimBlanks(line);
    return t.size() >= 2 && t.front() == '[' && t.back() == ']';
}

int ParseIntOr(std::string_view text, int fallback)
{
    if (!text.empty() && text[0] == '+')
        text.remove_prefix(1);
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty())
        return fallback;
    return value;
}

AnsiString EscapeSitemapName(std::string_view name)
{
    AnsiString s;
    s.reserve(name.size());
    for (size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        char32_t value;
        switch (c) {
        case '"': s += "&quot;"; break;
        case '\'': s += "&#39;"; break;
        case '<': s += "&lt;"; break;
        case '>': s += "&gt;"; break;
        case '&':
            // A reference is how the program's text holds a character outside its code
            // page: it stays a reference.
            s += platform::ParseCharReference(name, i, value) ? "&" : "&amp;";
            break;
        default: s += c;
        }
    }
    return s;
}

AnsiString DecodeSitemapName(std::string_view name)
{
    static const std::pair<std::string_view, char> entities[] = {
        {"&quot;", '"'}, {"&#39;", '\''}, {"&#34;", '"'}, {"&apos;", '\''},
        {"&lt;", '<'},   {"&gt;", '>'},    {"&amp;", '&'}};
    AnsiString s;
    s.reserve(name.size());
    for (size_t i = 0; i < name.size(); ++i) {
        bool replaced = false;
        if (name[i] == '&')
            for (const auto& [entity, c] : entities)
                if (name.substr(i, entity.size()) == entity) {
                    s += c;
                    i += entity.size() - 1;
                    replaced = true;
                    break;
                }
        if (!replaced)
            s += name[i];
    }
    return s;
}

AnsiString SitemapCharsetName()
{
    return "windows-" + std::to_string(platform::AnsiCodePage());
}

AnsiString FolderOf(std::string_view path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string_view::npos)
        return {};
    return AnsiString(path.substr(0, slash == 0 ? 1 : slash));
}

AnsiString FileNameNoExt(std::string_view path)
{
    const size_t slash = path.rfind('/');
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const size_t dot = name.rfind('.');
    if (dot != std::string_view::npos && dot > 0)
        name = name.substr(0, dot);
    return AnsiString(name);
}

std::filesystem::path NativePath(std::string_view path)
{
    return std::filesystem::path(platform::AnsiToNativePath(path));
}

bool IsHelpPage(std::string_view fileName)
{
    const size_t dot = fileName.rfind('.');
    if (dot == std::string_view::npos)
        return false;
    const std::string_view ext = fileName.substr(dot);
    return ext == ".html" || ext == ".htm" || ext == ".xhtml" || ext == ".xhtm";
}

} // namespace htmlhelp
