/*
 * Turns the attribute under a position into something to look for, and finds that thing in page or
 * style sheet text. AttributeDefinitionAt yields a kind and a name, and the name's form fits one
 * of the searches: a bare function name suits FindScriptFunctionDefinition, while a name led by a
 * dot or a hash can begin the needle of FindCssTextEnd. LinkedStyleSheets supplies the references
 * of further sheets to search. The functions share no state and work on the text passed in; both
 * searches report a miss as -1.
 */
#include "documents/attribute_definition.h"

#include "documents/attribute_at_cursor.h"
#include "documents/tag_at_cursor.h"
#include "foundation/str_search.h"
#include "language/lang_text.h"
#include "language/tag.h"
#include "language/tag_data.h"

namespace documents {

namespace {

// The attribute value types that name a rule.
constexpr uint8_t kValueTypeClassName = 3;
constexpr uint8_t kValueTypeId = 8;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The length test comes first, so a word that would run past the end gives false and no character
// beyond the text is read.
bool StartsWithNoCase(std::string_view text, size_t at, std::string_view word) {
    if (at + word.size() > text.size()) return false;
    for (size_t i = 0; i < word.size(); ++i)
        if (!foundation::SameCharIgnoreCase(text[at + i], word[i])) return false;
    return true;
}

// The statement of an event value without its script scheme.
AnsiString WithoutScheme(AnsiString statement) {
    for (const char* scheme : {"javascript:", "vbscript:", "jscript:"}) {
        // The search starts again at the place of the last removal, so repeated schemes go too:
        // "javascript:javascript:go()" becomes "go()". The lower-case copy is made anew each round
        // because every erase shifts the offsets.
        for (size_t at = 0; (at = language::LowerText(statement).find(scheme, at)) != AnsiString::npos;)
            statement.erase(at, std::string_view(scheme).size());
    }
    return language::Trim(statement);
}

// Blanks [from, to) keeping every line break, so offsets stay.
void Blank(AnsiString& text, size_t from, size_t to) {
    for (size_t i = from; i < to && i < text.size(); ++i)
        if (text[i] != '\n') text[i] = ' ';
}

} // namespace

// Events are looked up before attributes, so a name found in both lists counts as an event. The
// early returns that leave Kind at None mean there is a known tag or a closing tag, but nothing to
// jump to.
TAttributeDefinition AttributeDefinitionAt(std::string_view text, int position, const AnsiString& documentSet) {
    TAttributeDefinition result;
    AnsiString tagText, tagName, attribute;
    GetTagAtPosition(text, position, tagText, tagName, attribute);
    if (tagName.empty()) {
        result.Kind = TDefinitionKind::ReturnCaret;
        return result;
    }
    // A closing tag carries no attributes, so it gives None instead of sending the caret back.
    if (tagName[0] == '/') return result;
    language::TTagData2* set = nullptr;
    language::TTagDataTag* tag = nullptr;
    FindTagDefinitionAt(text, position, documentSet, false, tagName, set, tag);
    if (!tag) {
        result.Kind = TDefinitionKind::ReturnCaret;
        return result;
    }
    if (attribute.empty()) return result;
    if (tag->Events.FindByName(attribute)) {
        const AnsiString statement = WithoutScheme(AttributeValueItemAt(text, position, attribute, ";"));
        // The called name: what stands before the argument list ("go()" and "go(this)" both
        // call go); a statement with a blank in its name calls nothing we can find.
        const AnsiString name = language::Trim(statement.substr(0, statement.find('(')));
        // "return go()" gives the name "return go", whose blank ends the search here. A statement
        // without a parenthesis is taken whole as the name.
        if (name.empty() || name.find_first_of(" \t") != AnsiString::npos) return result;
        result.Kind = TDefinitionKind::ScriptFunction;
        result.Name = name;
        return result;
    }
    const language::TTagDataTagAttr* attr = tag->Attributes.FindByName(attribute);
    if (!attr) return result;
    if (attr->ValueType == kValueTypeClassName) {
        // A class attribute can hold several names parted by blanks, so one item of the value is
        // asked for rather than the whole.
        const AnsiString item = AttributeValueItemAt(text, position, attribute, " ");
        if (item.empty()) return result;
        result.Kind = TDefinitionKind::CssText;
        result.Name = "." + item;
    } else if (attr->ValueType == kValueTypeId) {
        const AnsiString value = AttributeValueItemAt(text, position, attribute, "");
        if (value.empty()) return result;
        result.Kind = TDefinitionKind::CssText;
        result.Name = "#" + value;
    }
    return result;
}

// Tries every offset as the start of the keyword, whose length is the 8 used below. In "function
// go (a) {" the name is matched at 9, the parenthesis at 12 and the brace at 16, and the result is
// 0, the offset of the keyword. A candidate that fails at any part is dropped and the scan goes on
// one character further.
int FindScriptFunctionDefinition(std::string_view text, std::string_view name) {
    if (name.empty()) return -1;
    for (size_t at = 0; at + 8 <= text.size(); ++at) {
        if (!StartsWithNoCase(text, at, "function")) continue;
        size_t i = at + 8;
        const size_t afterKeyword = i;
        while (i < text.size() && IsBlank(text[i])) ++i;
        // At least one blank must part keyword and name, so an anonymous function is passed over.
        if (i == afterKeyword || !StartsWithNoCase(text, i, name)) continue;
        i += name.size();
        while (i < text.size() && IsBlank(text[i])) ++i;
        // This also rejects longer names: a search for "go" in "function goto()" finds a "t" where
        // the parenthesis must stand.
        if (i >= text.size() || text[i] != '(') continue;
        ++i;
        while (i < text.size() && text[i] != ')' && text[i] != '{' && text[i] != '}' && text[i] != '(') ++i;
        if (i >= text.size() || text[i] != ')') continue;
        ++i;
        while (i < text.size() && IsBlank(text[i])) ++i;
        if (i < text.size() && text[i] == '{') return static_cast<int>(at);
    }
    return -1;
}

int FindCssTextEnd(std::string_view text, std::string_view needle, bool caretInStyle, int caret) {
    if (needle.empty()) return -1;
    AnsiString work(text);
    // Each tab becomes one blank, which keeps the offsets while a blank in the needle can match a
    // tab in the text.
    for (char& c : work)
        if (c == '\t') c = ' ';
    int base = 0;
    // From here base is the offset in the page of the first character of work. Offsets found in
    // the upper-case copy are applied to work, so both must have the same length.
    if (caretInStyle) {
        const AnsiString upper = language::UpperText(work);
        const size_t from = std::min<size_t>(static_cast<size_t>(std::max(caret, 0)), upper.size());
        const size_t open = upper.rfind("<STYLE", from);
        if (open == AnsiString::npos) return -1;
        const size_t gt = upper.find('>', open);
        if (gt == AnsiString::npos) return -1;
        // A block without an end tag behind the caret reaches to the end of the text.
        size_t close = upper.find("</STYLE>", from);
        if (close == AnsiString::npos || close < gt) close = upper.size();
        work = work.substr(gt, close - gt);
        base = static_cast<int>(gt);
    }
    // Markup comment marks, the STYLE start tag and CSS comments hide nothing of a rule
    // but must not be found.
    for (size_t at = 0; (at = work.find("<!--", at)) != AnsiString::npos; at += 4) Blank(work, at, at + 4);
    for (size_t at = 0; (at = work.find("-->", at)) != AnsiString::npos; at += 3) Blank(work, at, at + 3);
    {
        const AnsiString upper = language::UpperText(work);
        for (size_t at = 0; (at = upper.find("<STYLE", at)) != AnsiString::npos; ++at) {
            // The name must end here, so a longer tag name that merely begins with STYLE is
            // skipped. Tabs are already blanks at this point.
            if (at + 6 < upper.size() && upper[at + 6] != ' ' && upper[at + 6] != '>' && upper[at + 6] != '\n') continue;
            const size_t gt = upper.find('>', at);
            if (gt == AnsiString::npos) break;
            Blank(work, at, gt + 1);
            break;
        }
    }
    for (size_t at = 0; (at = work.find("/*", at)) != AnsiString::npos;) {
        // The search for the end starts behind both opening characters, so their asterisk cannot
        // also serve as the closing one.
        const size_t end = work.find("*/", at + 2);
        if (end == AnsiString::npos) {
            // An unclosed comment swallows the rest of the text. Cutting the tail leaves the
            // offsets before it valid.
            work.resize(at);
            break;
        }
        Blank(work, at, end + 2);
        at = end + 2;
    }
    // Puts the first rule behind a brace and a blank, as a later rule may stand, so a needle that
    // begins with these can match at the very start. Taking 2 from base undoes the shift.
    work.insert(0, "} ");
    base -= 2;
    const int found = foundation::FindFast(work, needle, -1);
    if (found <= 0) return -1;
    // The found position counts from 1. For the needle "#a" in "#a {" it is 3, and 3 - 1 + 2 - 2
    // gives 2, the offset just behind the needle.
    return found - 1 + static_cast<int>(needle.size()) + base;
}

std::vector<AnsiString> LinkedStyleSheets(std::string_view text) {
    std::vector<AnsiString> sheets;
    for (size_t at = 0; at + 5 <= text.size(); ++at) {
        if (text[at] != '<' || !StartsWithNoCase(text, at + 1, "link") ||
            (at + 5 < text.size() && !IsBlank(text[at + 5]) && text[at + 5] != '>' && text[at + 5] != '/'))
            continue;
        const size_t gt = text.find('>', at);
        // With no closing bracket from here on, no later tag can be complete either.
        if (gt == std::string_view::npos) break;
        const language::TTag tag = language::TTag::CreateFromText(text.substr(at, gt - at + 1));
        const AnsiString rel = language::LowerText(tag.GetArgumentValue("REL", false));
        const AnsiString href = language::Trim(tag.GetArgumentValue("HREF", false));
        bool styleSheet = false;
        // REL is a list of words, so "alternate stylesheet" counts as well. A sheet linked twice
        // is listed twice.
        for (const AnsiString& word : language::Split(rel, ' ', true))
            if (language::Trim(word) == "stylesheet") styleSheet = true;
        if (styleSheet && !href.empty()) sheets.push_back(href);
        at = gt;
    }
    return sheets;
}

} // namespace documents
