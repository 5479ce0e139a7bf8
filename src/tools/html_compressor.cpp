// The HTML compressor. Every step is one pass over the text; the places of SCRIPT and
// STYLE elements are found once per step from an upper-case copy.
#include "tools/html_compressor.h"
#include "foundation/text_replace.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace tools {

namespace {

using Range = std::pair<size_t, size_t>;  // [from, to)

AnsiString UpperAscii(std::string_view s) {
    AnsiString out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return out;
}

// From each "<NAME" to the end of the next "</NAME>" (to the end of the text when none).
void AddElementRanges(const AnsiString& upper, std::string_view name, std::vector<Range>& ranges) {
    const AnsiString open = "<" + AnsiString(name);
    const AnsiString close = "</" + AnsiString(name) + ">";
    for (size_t at = upper.find(open); at != AnsiString::npos;) {
        const size_t end = upper.find(close, at + open.size());
        if (end == AnsiString::npos) {
            ranges.emplace_back(at, upper.size());
            break;
        }
        ranges.emplace_back(at, end + close.size());
        at = upper.find(open, end + close.size());
    }
}

// Whether pos lies after an element's opening and before its closing tag.
bool Inside(const std::vector<Range>& ranges, size_t pos) {
    auto it = std::upper_bound(ranges.begin(), ranges.end(), pos, [](size_t p, const Range& r) { return p < r.first; });
    if (it == ranges.begin()) return false;
    --it;
    return pos > it->first && pos < it->second;
}

// The string literals ('…', "…", `…`) of the SCRIPT elements, quotes included, in order.
// Comments are passed over, so that an apostrophe in one opens no string; a quote that
// ends no string on its line ("/"/" in a regular expression) is not one.
std::vector<Range> ScriptStringRanges(const AnsiString& text) {
    std::vector<Range> scripts, strings;
    AddElementRanges(UpperAscii(text), "SCRIPT", scripts);
    for (const Range& script : scripts) {
        const size_t open = text.find('>', script.first);
        if (open == AnsiString::npos || open >= script.second) continue;
        size_t end = script.second;
        if (end >= 9 && end <= text.size() && text.compare(end - 9, 2, "</") == 0) end -= 9;  // before "</SCRIPT>"
        for (size_t i = open + 1; i < end; ++i) {
            const char c = text[i];
            if (c == '/' && i + 1 < end && text[i + 1] == '/') {
                while (i < end && text[i] != '\r' && text[i] != '\n') ++i;
            } else if (c == '/' && i + 1 < end && text[i + 1] == '*') {
                const size_t close = text.find("*/", i + 2);
                i = close == AnsiString::npos || close >= end ? end : close + 1;
            } else if (c == '"' || c == '\'' || c == '`') {
                size_t j = i + 1;
                while (j < end && text[j] != c) {
                    if (c != '`' && (text[j] == '\r' || text[j] == '\n')) break;
                    j += text[j] == '\\' ? 2 : 1;
                }
                if (j < end && text[j] == c) {
                    strings.emplace_back(i, j + 1);
                    i = j;
                }
            }
        }
    }
    return strings;
}

// The steps never change a run of digits between two control characters that the text
// itself does not hold: each script string waits in such a run while the steps work.
class StringKeeper {
public:
    explicit StringKeeper(AnsiString& text) : text_(text) {
        const std::vector<Range> strings = ScriptStringRanges(text);
        if (strings.empty()) return;
        for (char c = '\x01'; c < '\x20'; ++c)
            if (c != '\t' && c != '\n' && c != '\r' && text.find(c) == AnsiString::npos) {
                mark_ = c;
                break;
            }
        if (mark_ == 0) return;
        AnsiString out;
        out.reserve(text.size());
        size_t from = 0;
        for (const Range& r : strings) {
            out.append(text, from, r.first - from);
            out += mark_ + std::to_string(kept_.size()) + mark_;
            kept_.emplace_back(text, r.first, r.second - r.first);
            from = r.second;
        }
        out.append(text, from, AnsiString::npos);
        text = std::move(out);
    }
    ~StringKeeper() {
        if (mark_ == 0) return;
        AnsiString out;
        out.reserve(text_.size());
        for (size_t i = 0; i < text_.size(); ++i) {
            size_t j = i + 1;
            size_t index = 0;
            while (text_[i] == mark_ && j < text_.size() && text_[j] >= '0' && text_[j] <= '9')
                index = index * 10 + static_cast<size_t>(text_[j++] - '0');
            if (text_[i] != mark_ || j == i + 1 || j >= text_.size() || text_[j] != mark_ || index >= kept_.size()) {
                out += text_[i];
                continue;
            }
            out += kept_[index];
            i = j;
        }
        text_ = std::move(out);
    }
    StringKeeper(const StringKeeper&) = delete;
    StringKeeper& operator=(const StringKeeper&) = delete;

private:
    AnsiString& text_;
    char mark_ = 0;
    std::vector<AnsiString> kept_;
};

} // namespace

void Compress_Del_Chars(AnsiString& text, std::string_view what, std::string_view with) {
    foundation::ReplaceAllExact(text, what, with);
}

void Compress_Tag(AnsiString& text, std::string_view open, std::string_view close, bool skipScriptStyle) {
    std::vector<Range> raw;
    if (skipScriptStyle) {
        const AnsiString upper = UpperAscii(text);
        AddElementRanges(upper, "SCRIPT", raw);
        AddElementRanges(upper, "STYLE", raw);
        std::sort(raw.begin(), raw.end());
    }
    std::vector<Range> matches;
    for (size_t at = text.find(open); at != AnsiString::npos;) {
        const size_t end = text.find(close, at + open.size());
        if (end == AnsiString::npos) break;
        if (skipScriptStyle && Inside(raw, at)) {
            at = text.find(open, at + 1);
            continue;
        }
        matches.emplace_back(at, end + close.size());
        // A match that would begin inside this one belongs to it.
        at = text.find(open, end + close.size());
    }
    if (matches.empty()) return;
    AnsiString out;
    out.reserve(text.size());
    size_t from = 0;
    for (const Range& m : matches) {
        out.append(text, from, m.first - from);
        from = m.second;
    }
    out.append(text, from, AnsiString::npos);
    text = std::move(out);
}

void Compress_Returns(AnsiString& text) {
    std::vector<std::string_view> lines;
    const std::string_view all(text);
    for (size_t from = 0; from < all.size();) {
        size_t end = all.find("\r\n", from);
        if (end == std::string_view::npos) {
            lines.push_back(all.substr(from));
            break;
        }
        lines.push_back(all.substr(from, end - from));
        from = end + 2;
    }
    AnsiString out;
    out.reserve(text.size());
    const bool drop = lines.size() > 1;
    for (std::string_view line : lines) {
        if (drop && line.find_first_not_of(' ') == std::string_view::npos) continue;
        out.append(line);
        out += "\r\n";
    }
    text = std::move(out);
}

void Compress_Lines_Wrap(AnsiString& text) {
    std::vector<Range> scripts;
    AddElementRanges(UpperAscii(text), "SCRIPT", scripts);
    AnsiString out;
    out.reserve(text.size());
    size_t lastLt = AnsiString::npos, lastGt = AnsiString::npos;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            const bool inTag = lastLt != AnsiString::npos && (lastGt == AnsiString::npos || lastLt > lastGt);
            if (inTag && !Inside(scripts, i)) {
                out += ' ';
                ++i;
                continue;
            }
        }
        if (c == '<') lastLt = i;
        else if (c == '>') lastGt = i;
        out += c;
    }
    text = std::move(out);
}

void Compress_Spaces(AnsiString& text) {
    AnsiString out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        if (text[i] != ' ') {
            out += text[i++];
            continue;
        }
        size_t j = i;
        while (j < text.size() && text[j] == ' ') ++j;
        const bool afterBreak = out.size() >= 2 && out.ends_with("\r\n");
        const bool beforeBreak = text.compare(j, 2, "\r\n") == 0;
        if (!afterBreak && !beforeBreak) out += ' ';
        i = j;
    }
    Compress_Del_Chars(out, "> <", "><");
    text = std::move(out);
}

void CompressHtml(AnsiString& text, const THtmlCompressOptions& o) {
    // What a script's strings hold is its data: no step touches it.
    const StringKeeper strings(text);
    // A tab becomes a blank, so words it parted stay apart; the blanks step removes it
    // where it was indentation.
    if (o.Tabs) Compress_Del_Chars(text, "\t", " ");
    if (o.FrontPage_Webbot) Compress_Tag(text, "<!--webbot", ">", false);
    if (o.Comments) Compress_Tag(text, "<!--", "-->", true);
    if (o.AllEnters) {
        Compress_Del_Chars(text, "\r\n", " ");
    } else {
        if (o.Returns) Compress_Returns(text);
        if (o.Lines_Wrap) Compress_Lines_Wrap(text);
    }
    if (o.Spaces) Compress_Spaces(text);
}

} // namespace tools
