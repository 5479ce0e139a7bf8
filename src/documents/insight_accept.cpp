/*
 * Works out, from a text and a caret, which span an accepted code-insight entry replaces and what
 * is written there; the text itself is not changed. AcceptedItemEdit chooses the function by the
 * entry's kind, while PhpWordEdit is called directly. An edit is made of a start and length in the
 * given text, a before-text and an after-text, with the caret meant to end between them. The caret
 * is clamped to the text first, and `valid` stays unset where no place for the entry was found, so
 * callers have to test it.
 */
#include "documents/insight_accept.h"

#include <algorithm>

#include "documents/code_insight.h"

namespace documents {

namespace {

constexpr size_t npos = std::string_view::npos;

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

} // namespace

// Finds the "<" before the caret and the end of the name after it. The edit is invalid without
// such a "<" or with the caret beyond the name: in "<a href" with caret 5 the name ends at 2.
TTextEdit TagNameEdit(std::string_view text, int caret, std::string_view name, bool& closed) {
    TTextEdit edit;
    closed = false;
    const size_t c = static_cast<size_t>(std::clamp(caret, 0, static_cast<int>(text.size())));
    // A caret at 0 has nothing before it, and c - 1 would wrap round.
    const size_t lt = c == 0 ? npos : text.rfind('<', c - 1);
    if (lt == npos) return edit;
    size_t end = text.find_first_of(" =\"'<>?/\t\r\n", lt + 1);
    if (end == npos) end = text.size();
    if (end < c) return edit;
    const size_t gt = text.find('>', end);
    const size_t nextLt = text.find('<', end);
    // A ">" belongs to this tag if no other "<" comes before it.
    closed = gt != npos && (nextLt == npos || gt < nextLt);
    size_t from = lt + 1, to = end;
    // A chosen name ending in ":" is a prefix whose local name is still to come, so no ">" is
    // added.
    bool completes = !closed && !name.empty() && name.back() != ':';
    const std::string_view typed = text.substr(lt + 1, end - lt - 1);
    if (const size_t colon = typed.find(':'); colon != npos) {
        if (c <= lt + 1 + colon) {
            // In "<asp:Label" the colon is at 3 within the name, so a caret up to 4 replaces
            // offsets 1 to 4 ("asp") and a later one replaces from 5 ("Label").
            to = lt + 1 + colon;  // only the prefix
            completes = false;
        } else {
            from = lt + 2 + colon;  // only the local name
        }
    }
    // A typed name holding anything but letters, digits, "-", "_", "." and ":" stays; the
    // chosen name goes in at its start.
    for (size_t k = from; k < to; ++k) {
        const char ch = text[k];
        if (!(IsLetter(ch) || (ch >= '0' && ch <= '9') || ch == '-' || ch == '_' || ch == '.' || ch == ':')) {
            // An empty span turns the replacement into an insertion before the typed name.
            to = from;
            break;
        }
    }
    edit.start = static_cast<int>(from);
    edit.length = static_cast<int>(to - from);
    edit.before = AnsiString(name);
    if (completes) edit.before += ">";
    edit.valid = true;
    return edit;
}

// In "<a hr>" with caret 5 and the name href, the word starts with its blank at 2 and ends at 5.
// The three characters give way to a blank, href and a pair of quotes, and the tag still ends in
// ">".
TTextEdit AttributeAtWordEdit(std::string_view text, int caret, std::string_view name, bool jsEscaped) {
    TTextEdit edit;
    const size_t c = static_cast<size_t>(std::clamp(caret, 0, static_cast<int>(text.size())));
    // Within a script string the quotes are written with a backslash, so that they do not end the
    // string.
    const AnsiString quote = jsEscaped ? "\\\"" : "\"";
    size_t start = npos;
    for (size_t k = c; k-- > 0;)
        if (text[k] == ' ' || text[k] == '<') {
            start = k;
            break;
        }
    const size_t end = text.find_first_of(" \"/>\\", c);
    // If the word has no start or no end in the text, nothing is replaced and the attribute goes
    // in at the caret.
    edit.start = static_cast<int>(c);
    if (start != npos && end != npos) {
        // The word goes, and its leading blank with it: the attribute brings its own.
        const size_t wordStart = text[start] == '<' ? start + 1 : start;
        edit.start = static_cast<int>(wordStart);
        edit.length = static_cast<int>(end - wordStart);
    }
    edit.before = (edit.start > 0 && text[static_cast<size_t>(edit.start) - 1] == ' ' ? "" : " ") + AnsiString(name) + "=" + quote;
    edit.after = quote;
    const size_t after = static_cast<size_t>(edit.start + edit.length);
    // A blank parts it from what follows on the line; none before a line break.
    if (after < text.size() && text[after] != ' ' && text[after] != '>' && text[after] != '/' && text[after] != '\r' &&
        text[after] != '\n')
        edit.after += " ";
    edit.valid = true;
    return edit;
}

// Letters on both sides of the caret are taken as the typed entity name. The edit is valid in both
// cases below.
TTextEdit EntityEdit(std::string_view text, int caret, std::string_view entity) {
    TTextEdit edit;
    const size_t c = static_cast<size_t>(std::clamp(caret, 0, static_cast<int>(text.size())));
    size_t amp = c;
    while (amp > 0 && IsLetter(text[amp - 1])) --amp;
    size_t semi = c;
    while (semi < text.size() && IsLetter(text[semi])) ++semi;
    edit.valid = true;
    if (amp > 0 && text[amp - 1] == '&' && semi < text.size() && text[semi] == ';') {
        edit.start = static_cast<int>(amp - 1);
        // The 2 counts "&" and ";": in "&nbs;" with caret 3, amp is 1 and semi 4, which gives
        // start 0 and length 5.
        edit.length = static_cast<int>(semi - amp + 2);
        edit.before = AnsiString(entity);
        return edit;
    }
    // The "&" is typed already, and so are the letters before the caret.
    edit.start = static_cast<int>(amp);
    edit.length = static_cast<int>(c - amp);
    // The typed "&" stays in the text, so the entity is written without its own.
    edit.before = AnsiString(entity.substr(entity.empty() || entity[0] != '&' ? 0 : 1));
    return edit;
}

TTextEdit AcceptedItemEdit(std::string_view text, int caret, const TCodeInsightItem& item, bool jsEscaped) {
    if (item.Kind == "TAGNAME") {
        bool closed = false;
        return TagNameEdit(text, caret, item.Caption, closed);
    }
    if (item.Kind == "ENTITY") return EntityEdit(text, caret, item.Caption);
    if (item.Kind == "VALUE")
        return SetAttributeValueAt(text, caret, item.AttributeName, item.Caption, false, false, item.Separator,
                                   item.AttributeName, jsEscaped);
    if (item.Kind == "ARGUMENT") {
        const std::string_view caption = item.Caption;
        // A caption such as href="" carries its empty quotes for display; the name is what stands
        // before these three characters.
        const bool withQuotes = caption.size() >= 3 && caption.substr(caption.size() - 3) == "=\"\"";
        const std::string_view name = withQuotes ? caption.substr(0, caption.size() - 3) : caption;
        if (item.ReplaceTypedWord) return AttributeAtWordEdit(text, caret, name, jsEscaped);
        if (!withQuotes)
            return SetAttributeValueAt(text, caret, name, item.AttributeValue, !item.AttributeValue.empty(), false, "",
                                       name, jsEscaped);
        return SetAttributeValueAt(text, caret, name, "", true, false, "", name, jsEscaped);
    }
    return {};
}

// The word reaches in both directions to the nearest separator. "$" is not one, so a variable is
// replaced with its sign, while in "$obj->na" only "na" is replaced.
TTextEdit PhpWordEdit(std::string_view text, int caret, std::string_view inserted, bool callWithoutArguments) {
    static constexpr std::string_view kSeparators = "@,;!()[]= ->:</*{}+&|.\"'\r\n\t";
    TTextEdit edit;
    caret = std::clamp(caret, 0, static_cast<int>(text.size()));
    int start = caret, end = caret;
    while (start > 0 && kSeparators.find(text[static_cast<size_t>(start - 1)]) == std::string_view::npos) --start;
    while (end < static_cast<int>(text.size()) && kSeparators.find(text[static_cast<size_t>(end)]) == std::string_view::npos)
        ++end;
    AnsiString name(inserted);
    // More than two characters are required, so that a bare "()" does not count as a call.
    const bool call = name.size() > 2 && name.compare(name.size() - 2, 2, "()") == 0;
    edit.start = start;
    edit.length = end - start;
    if (call && end < static_cast<int>(text.size()) && text[static_cast<size_t>(end)] == '(') {
        // The "(" in the text is kept, so "strl(" becomes "strlen(" without a second pair of
        // brackets.
        edit.before = name.substr(0, name.size() - 2);
    } else if (call && !callWithoutArguments) {
        // "strlen()" is split into "strlen(" and ")", which puts the caret between the brackets.
        edit.before = name.substr(0, name.size() - 1);
        edit.after = ")";
    } else {
        edit.before = name;
    }
    edit.valid = true;
    return edit;
}

} // namespace documents
