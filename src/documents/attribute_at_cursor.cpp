#include "documents/attribute_at_cursor.h"

#include <algorithm>

#include "documents/code_insight.h"
#include "editor/model/linear_offsets.h"
#include "editor/model/memo_source.h"
#include "foundation/input_histories.h"
#include "foundation/source_scan.h"
#include "language/attribute_validation.h"
#include "language/lang_text.h"
#include "language/tag_data.h"

namespace documents {

namespace {

constexpr size_t npos = std::string_view::npos;
constexpr std::string_view kBlockMarks = "?#%!-";

// Positions here are 0-based indexes into the neighbourhood.

// The start tag at the caret: its "<" and its text with " >" appended (every attribute then
// is followed by a blank); false when no "<" opens a tag before the caret.
bool TagAtCaret(std::string_view text, int caret, size_t& start, AnsiString& tagText) {
    const int lt = foundation::FindDelimiterChar(text, '<', caret + 1, false, true, kBlockMarks);
    if (lt == 0) return false;
    start = static_cast<size_t>(lt - 1);
    const int gt = foundation::FindDelimiterChar(text, '>', lt + 1, true, false, kBlockMarks);
    const size_t end = gt == 0 ? text.size() : static_cast<size_t>(gt - 1);
    tagText = AnsiString(text.substr(start, end - start)) + " >";
    return true;
}

// The contents of quoted strings overwritten with blanks (double quotes, then apostrophes),
// positions kept.
AnsiString BlankQuoted(AnsiString s) {
    for (char quote : {'"', '\''}) {
        bool inside = false;
        for (char& c : s) {
            if (c == quote) inside = !inside;
            else if (inside) c = ' ';
        }
    }
    return s;
}

// Where attribute `name` starts in the tag text (index of its first letter), and whether
// it has a value ("="); npos when it is not there.
size_t FindAttribute(std::string_view blanked, std::string_view name, bool& withValue) {
    const AnsiString upper = language::UpperText(blanked);
    const AnsiString key = language::UpperText(name);
    size_t at = upper.find(" " + key + "=", 1);
    withValue = at != npos;
    if (at == npos) at = upper.find(" " + key + " ", 1);
    return at == npos ? npos : at + 1;
}

struct ValueRange {
    size_t start = 0;  // first character of the value (after an opening quote)
    size_t length = 0;
    char quote = 0;    // the quote it stands in, 0 for none
};

// The value of an attribute starting at `from` (the character after "=").
ValueRange ReadValue(std::string_view tagText, size_t from) {
    ValueRange r;
    if (from >= tagText.size()) {
        r.start = tagText.size();
        return r;
    }
    const char first = tagText[from];
    if (first == '"' || first == '\'') {
        r.quote = first;
        r.start = from + 1;
        size_t close = tagText.find(first, r.start);
        if (close == npos || close >= tagText.size() - 2) close = std::min(close, tagText.size() - 2);  // up to " >"
        r.length = close - r.start;
        return r;
    }
    // Unquoted: up to the next blank, never into the " >" appended to the tag.
    r.start = std::min(from, tagText.size() - 2);
    const size_t blank = tagText.find(' ', r.start);
    r.length = std::min(blank == npos ? tagText.size() : blank, tagText.size() - 2) - r.start;
    return r;
}

// Backslashes of escaped double quotes taken out; the caret index shifted with them.
AnsiString Unescaped(std::string_view tagText, int& caretInTag) {
    AnsiString out;
    for (size_t i = 0; i < tagText.size(); ++i) {
        if (tagText[i] == '\\' && i + 1 < tagText.size() && tagText[i + 1] == '"') {
            if (static_cast<int>(i) < caretInTag) --caretInTag;
            continue;
        }
        out.push_back(tagText[i]);
    }
    return out;
}

} // namespace

void CaretNeighbourhoodOf(std::string_view text, int caret, AnsiString& neighbourhood, int& caretIndex,
                          int& startOffset) {
    // Each line: where it starts in the text, where its break begins, and its offset
    // counting a line break once.
    struct Line {
        size_t from, to;
        int offset;
    };
    std::vector<Line> lines{{0, text.size(), 0}};
    int offset = 0;
    size_t caretLine = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        ++offset;
        if (c != '\r' && c != '\n') continue;
        lines.back().to = i;
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        lines.push_back({i + 1, text.size(), offset});
        if (offset <= caret) caretLine = lines.size() - 1;
    }
    const size_t first = caretLine >= 5 ? caretLine - 5 : 0;
    const size_t last = std::min(lines.size() - 1, caretLine + 5);
    neighbourhood.clear();
    for (size_t l = first; l <= last; ++l) {
        if (l > first) neighbourhood.push_back(' ');
        neighbourhood.append(text.substr(lines[l].from, lines[l].to - lines[l].from));
    }
    startOffset = lines[first].offset;
    caretIndex = caret - startOffset;
}

void CaretNeighbourhoodOfModel(const editor::TCustomMemoSource& model, AnsiString& neighbourhood, int& caretIndex,
                               int& startOffset) {
    const int lines = model.GetLineCount();
    neighbourhood.clear();
    if (lines == 0) {
        caretIndex = startOffset = 0;
        return;
    }
    const editor::TPoint caretPoint = model.GetCaretPoint();
    const int caretLine = std::clamp(caretPoint.Y, 0, lines - 1);
    const int first = std::max(0, caretLine - 5);
    const int last = std::min(lines - 1, caretLine + 5);
    startOffset = static_cast<int>(editor::GetLinearOffset(model, {0, first}));
    std::string line;
    for (int l = first; l <= last; ++l) {
        if (l > first) neighbourhood.push_back(' ');
        editor::GetLineText(model, l, line);
        neighbourhood.append(line);
    }
    caretIndex = static_cast<int>(editor::GetLinearOffset(model, {caretPoint.X, caretLine})) - startOffset;
}

void GetTagAtPosition(std::string_view text, int position, AnsiString& tagText, AnsiString& tagName,
                      AnsiString& attributeName) {
    tagText.clear();
    tagName.clear();
    attributeName.clear();
    if (text.empty()) return;
    const int p = std::clamp(position, 0, static_cast<int>(text.size()));
    const int lt = foundation::FindDelimiterChar(text, '<', p, false, true, kBlockMarks);
    const int gtBefore = foundation::FindDelimiterChar(text, '>', p, false, false, kBlockMarks);
    if (lt == 0 || gtBefore > lt) return;
    const int gt = foundation::FindDelimiterChar(text, '>', lt + 1, true, false, kBlockMarks);
    const size_t start = static_cast<size_t>(lt - 1);
    const size_t end = gt == 0 ? text.size() : static_cast<size_t>(gt);  // exclusive, ">" included
    tagText = AnsiString(text.substr(start, end - start));
    const size_t nameEnd = text.find_first_of(" />", start + 1);
    tagName = AnsiString(text.substr(start + 1, (nameEnd == npos ? text.size() : nameEnd) - start - 1));
    // Is the position in a value, and which mark opened it?
    char quote = 0;
    size_t marker = npos;
    size_t lastEquals = npos;
    for (size_t i = start + 1; i < static_cast<size_t>(p); ++i) {
        const char c = text[i];
        if (quote) {
            if (c == quote) quote = 0;
            continue;
        }
        if (c == '"' || c == '\'') {
            quote = c;
            marker = i;
        } else if (c == '=') {
            lastEquals = i;
        } else if (c == ' ' || c == '>') {
            lastEquals = npos;
        }
    }
    if (!quote) {
        marker = npos;
        if (lastEquals != npos) {
            const char after = static_cast<size_t>(p) < text.size() ? text[static_cast<size_t>(p)] : '\0';
            const bool atEnd = after == '\0' || after == ' ' || after == '>' ||
                               (after == '/' && static_cast<size_t>(p) + 1 < text.size() && text[static_cast<size_t>(p) + 1] == '>');
            if (!atEnd || (p > 0 && text[static_cast<size_t>(p - 1)] == '=')) marker = lastEquals + 1;
        }
    }
    if (marker == npos) return;
    // The name: walking back from before the marker to the first blank.
    size_t nameStart = marker;
    while (nameStart > start + 1 && text[nameStart - 1] != ' ') --nameStart;
    AnsiString name(text.substr(nameStart, marker - nameStart));
    if (!name.empty() && name.back() == '=') name.pop_back();
    if (!name.empty() && name.back() == '\\') name.pop_back();
    if (!name.empty() && name.back() == '=') name.pop_back();
    attributeName = name;
}

bool AttributeValueAt(std::string_view text, int caret, std::string_view name, AnsiString& value, int& caretOffset,
                      bool jsEscaped) {
    size_t start = 0;
    AnsiString tagText;
    if (!TagAtCaret(text, caret, start, tagText)) return false;
    int c = caret - static_cast<int>(start);
    if (jsEscaped) tagText = Unescaped(tagText, c);
    bool withValue = false;
    const size_t at = FindAttribute(BlankQuoted(tagText), name, withValue);
    if (at == npos) return false;
    const ValueRange r = ReadValue(tagText, at + name.size() + 1);
    value = tagText.substr(r.start, r.length);
    const int offset = c - static_cast<int>(r.start);
    caretOffset = offset < 0 || offset > static_cast<int>(r.length) ? -1 : offset;
    return true;
}

AnsiString AttributeValueItemAt(std::string_view text, int caret, std::string_view name, std::string_view separator,
                                bool jsEscaped) {
    AnsiString value;
    int offset = -1;
    if (!AttributeValueAt(text, caret, name, value, offset, jsEscaped)) return {};
    if (separator.empty()) return language::Trim(value);
    if (offset == -1) return language::Trim(value.substr(0, value.find(separator)));
    const size_t before = value.rfind(separator, offset == 0 ? 0 : static_cast<size_t>(offset - 1));
    const size_t from = before == AnsiString::npos || (offset == 0 && before != 0) ? 0 : before + separator.size();
    const size_t after = value.find(separator, static_cast<size_t>(offset));
    return language::Trim(value.substr(from, after == AnsiString::npos ? AnsiString::npos : after - from));
}

TTextEdit SetAttributeValueAt(std::string_view text, int caret, std::string_view name, std::string_view value,
                              bool quote, bool atTagEnd, std::string_view separator, std::string_view formattedName,
                              bool jsEscaped) {
    TTextEdit edit;
    size_t start = 0;
    AnsiString tagText;
    if (!TagAtCaret(text, caret, start, tagText)) return edit;
    // Searched in a copy where "/ >" reads " />" and escaped closing quotes end their strings.
    AnsiString work = tagText;
    const AnsiString slash = "/ >";
    if (work.size() >= 3 && work.compare(work.size() - 3, 3, slash) == 0) work.replace(work.size() - 3, 3, " />");
    if (jsEscaped)
        for (size_t i = 0; i + 1 < work.size(); ++i)
            if (work[i] == '\\' && work[i + 1] == '"' && (i == 0 || work[i - 1] != '=')) {
                work[i] = '"';
                work[i + 1] = ' ';
            }
    bool withValue = false;
    const size_t at = FindAttribute(BlankQuoted(work), name, withValue);
    if (at != npos && withValue) {
        size_t from = at + name.size() + 1;
        if (jsEscaped && from + 1 < tagText.size() && tagText[from] == '\\' && tagText[from + 1] == '"') ++from;
        ValueRange r = ReadValue(tagText, from);
        if (!separator.empty() && r.length > 0) {
            const AnsiString v = tagText.substr(r.start, r.length);
            const int inValue = std::clamp(caret - static_cast<int>(start) - static_cast<int>(r.start), 0,
                                           static_cast<int>(v.size()));
            const size_t before = inValue == 0 ? AnsiString::npos : v.rfind(separator, static_cast<size_t>(inValue - 1));
            const size_t itemStart = before == AnsiString::npos ? 0 : before + separator.size();
            const size_t after = v.find(separator, itemStart);
            const size_t itemEnd = after == AnsiString::npos ? v.size() : after;
            r.start += itemStart;
            r.length = itemEnd - itemStart;
        }
        edit.start = static_cast<int>(start + r.start);
        edit.length = static_cast<int>(r.length);
        edit.before = r.quote ? AnsiString(value) : "\"" + AnsiString(value) + "\"";
        edit.valid = true;
        return edit;
    }
    if (at != npos) {  // a bare attribute gets its value
        edit.start = static_cast<int>(start + at + name.size());
        edit.before = "=\"" + AnsiString(value) + "\"";
        edit.valid = true;
        return edit;
    }
    // Added: at the caret (or the tag's end) with blanks chosen by its neighbours.
    const AnsiString q = jsEscaped ? "\\\"" : "\"";
    AnsiString before = AnsiString(formattedName);
    AnsiString after;
    if (!quote) {
        if (!value.empty()) before += "=" + AnsiString(value);
    } else {
        before += "=" + q + AnsiString(value);
        after = q;
    }
    const size_t tagEnd = start + tagText.size() - 2;  // the ">" (or the text's end)
    size_t pos = atTagEnd ? std::min(tagEnd, text.size()) : static_cast<size_t>(caret);
    const char prev = pos > 0 ? text[pos - 1] : '\0';
    const char next = pos < text.size() ? text[pos] : '\0';
    if (prev == '/' && next == '>') {
        --pos;
        // Between the last attribute and "/>": a blank on each side, as " />" had one.
        if (pos == 0 || text[pos - 1] != ' ') before = " " + before;
        else after += " ";
    } else if (prev == ' ' && next == '>') {
    } else if (prev == ' ') {
        // A blank parts it from what follows on the line; none before a line break.
        if (next != '\r' && next != '\n' && next != '\0') after += " ";
    } else if (next == ' ' || next == '>' || next == '\0') {
        before = " " + before;
    } else {
        // Inside a word: go on to the first blank outside quotes, ">" or "/>" before the tag's end.
        char inQuote = 0;
        size_t k = pos;
        for (; k < tagEnd && k < text.size(); ++k) {
            const char ch = text[k];
            if (inQuote) {
                if (ch == inQuote) inQuote = 0;
                continue;
            }
            if (ch == '"' || ch == '\'') inQuote = ch;
            else if (ch == ' ' || ch == '>' || (ch == '/' && k + 1 < text.size() && text[k + 1] == '>')) break;
        }
        if (k >= tagEnd && !(k < text.size() && text[k] == '>')) return edit;
        pos = k;
        before = " " + before;
    }
    edit.start = static_cast<int>(pos);
    edit.before = before;
    edit.after = after;
    edit.valid = true;
    return edit;
}

TTextEdit RemoveAttributeAt(std::string_view text, int caret, std::string_view name, bool jsEscaped) {
    TTextEdit edit;
    size_t start = 0;
    AnsiString tagText;
    if (!TagAtCaret(text, caret, start, tagText)) return edit;
    AnsiString work = tagText;
    if (jsEscaped)
        for (size_t i = 0; i + 1 < work.size(); ++i)
            if (work[i] == '\\' && work[i + 1] == '"' && i > 0 && work[i - 1] == '=') {
                work[i] = '"';
                work[i + 1] = ' ';
            }
    bool withValue = false;
    const AnsiString blanked = BlankQuoted(work);
    const size_t at = FindAttribute(blanked, name, withValue);
    if (at == npos) return edit;
    size_t end = at + name.size();
    if (withValue) {
        const ValueRange r = ReadValue(work, end + 1);
        end = r.start + r.length + (r.quote ? 1 : 0);
    }
    // The blanks after it, or before it when only the tag's end follows.
    const size_t tagEnd = tagText.size() - 2;  // where " >" was appended
    size_t afterBlanks = end;
    while (afterBlanks < tagEnd && tagText[afterBlanks] == ' ') ++afterBlanks;
    size_t from = at;
    size_t to = afterBlanks;
    const bool last = afterBlanks >= tagEnd ||
                      (tagText.compare(afterBlanks, 1, "/") == 0 && afterBlanks + 1 >= tagEnd);
    if (last) {
        while (from > 0 && tagText[from - 1] == ' ') --from;
        to = end;
        if (afterBlanks < tagEnd) to = end;  // keep the blank before "/>"
    }
    edit.start = static_cast<int>(start + from);
    edit.length = static_cast<int>(std::min(to, tagEnd) - from);
    edit.valid = true;
    return edit;
}

void FillAttributeValueList(std::string_view tagName, const language::TTagDataTagAttr& attr,
                            const TInsightContext& context, std::vector<AnsiString>& list) {
    list.clear();
    auto sorted = [](std::vector<AnsiString> v) {
        language::SortIgnoreCase(v);
        return v;
    };
    auto append = [&](const std::vector<AnsiString>& v) { list.insert(list.end(), v.begin(), v.end()); };
    auto history = [](std::string_view kind) {
        std::vector<AnsiString> out;
        for (const AnsiString& line : language::Split(foundation::LoadHistoryList(kind), '\n', false)) {
            const AnsiString t = language::Trim(line);
            if (!t.empty()) out.push_back(t);
        }
        return out;
    };
    switch (attr.ValueType) {
    case 1:  // CHARACTER
        for (char c = 'A'; c <= 'Z'; ++c) list.emplace_back(1, c);
        for (char c = '1'; c <= '9'; ++c) list.emplace_back(1, c);
        list.emplace_back("0");
        break;
    case 2:  // CHARSET
        list = {"utf-8"};
        for (int i = 1; i <= 10; ++i) list.push_back("iso-8859-" + std::to_string(i));
        list.emplace_back("utf-16");
        list.emplace_back("koi8-r");
        break;
    case 3: append(sorted(context.Classes)); break;
    case 4:
        append(sorted({"Black", "Silver", "Gray", "White", "Maroon", "Red", "Purple", "Fuchsia", "Green", "Lime", "Olive",
                       "Yellow", "Navy", "Blue", "Teal", "Aqua"}));
        append({"ActiveBorder",      "ActiveCaption",    "AppWorkspace",      "Background",     "ButtonFace",
                "ButtonHighlight",   "ButtonShadow",     "ButtonText",        "CaptionText",    "GrayText",
                "Highlight",         "HighlightText",    "InactiveBorder",    "InactiveCaption", "InactiveCaptionText",
                "InfoBackground",    "InfoText",         "Menu",              "MenuText",       "Scrollbar",
                "ThreeDDarkShadow",  "ThreeDFace",       "ThreeDHighlight",   "ThreeDLightShadow", "ThreeDShadow",
                "Window",            "WindowFrame",      "WindowText"});
        break;
    case 7: {
        std::vector<AnsiString> fonts = context.Fonts;
        fonts.emplace_back("Helvetica");
        append(sorted(fonts));
        break;
    }
    case 9: append(sorted(context.Ids)); break;
    case 11: append(sorted(language::LanguageCodes())); break;
    case 16: {
        list = {"_blank", "_self", "_parent", "_top"};
        for (const AnsiString& name : sorted(history("OKNA")))
            if (std::none_of(list.begin(), list.end(), [&](const AnsiString& s) { return language::SameText(s, name); }))
                list.push_back(name);
        break;
    }
    case 19: {
        std::vector<AnsiString> urls = history("URL");
        if (language::SameText(tagName, "A")) {
            for (const AnsiString& n : context.Anchors) urls.push_back("#" + n);
            for (const AnsiString& n : context.Ids) urls.push_back("#" + n);
        }
        append(sorted(urls));
        break;
    }
    case 20: append(sorted(history("IMAGES"))); break;
    default: break;
    }
    for (const AnsiString& v : language::Split(attr.EnumList, '|', true))
        if (!v.empty()) list.push_back(v);
}

} // namespace documents
