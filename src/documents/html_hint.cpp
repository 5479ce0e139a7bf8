#include "documents/html_hint.h"

#include "documents/attribute_at_cursor.h"
#include "documents/css_insight.h"
#include "documents/tag_at_cursor.h"
#include "foundation/global_options.h"
#include "language/css_data.h"
#include "language/lang_text.h"
#include "language/tag_data.h"
#include "language/tag_data_factory.h"

namespace documents {

using language::StartsWithText;

namespace {

constexpr size_t kHtmlHintNpos = AnsiString::npos;

// The attribute value types the hint tells apart.
constexpr uint8_t kValueTypeStyle = 15;

} // namespace

AnsiString CssPropertyHint(std::string_view name) {
    language::TCSSData* data = language::TagDataFactory().GetCSSData();
    language::TCssProperty property;
    if (!data || name.empty() || !data->ReadProperty(language::LowerText(name), property)) return "";
    return property.Description;
}

AnsiString FormatArgumentHint(std::string_view list, int index, bool stripTypes, bool bold) {
    std::vector<AnsiString> arguments;
    for (const AnsiString& piece : language::Split(list, ',', true)) {
        AnsiString argument = language::Trim(piece);
        if (argument.empty()) continue;
        if (stripTypes && argument.find(' ') != kHtmlHintNpos) {
            if (argument[0] == '[') argument = "[" + argument.substr(argument.find(' ') + 1);
            else argument = argument.substr(argument.find(' ') + 1);
        }
        arguments.push_back(argument);
    }
    if (bold) {
        if (static_cast<int>(arguments.size()) < index && !arguments.empty() && arguments.back().find("...") != kHtmlHintNpos)
            index = static_cast<int>(arguments.size());
        if (index >= 1 && index <= static_cast<int>(arguments.size())) {
            AnsiString& current = arguments[static_cast<size_t>(index - 1)];
            current = "<B>" + current + "</B>";
            current = language::ReplaceAll(current, " [</B>", "</B> [");
            current = language::ReplaceAll(current, "[</B>", "</B>[");
            current = language::ReplaceAll(current, "]</B>", "</B>]");
            current = language::ReplaceAll(current, "<B>[", "[<B>");
        }
    }
    AnsiString hint = language::JoinLines(arguments, ", ");
    while (hint.find("  ") != kHtmlHintNpos) hint = language::ReplaceAll(hint, "  ", " ");
    return hint;
}

AnsiString TagHintAt(std::string_view text, int position, const AnsiString& documentSet, const TJsInsightContext& script) {
    AnsiString tagText, tagName, attribute;
    GetTagAtPosition(text, position, tagText, tagName, attribute);
    if (tagName.empty() || tagName[0] == '/') return "";
    language::TTagData2* set = nullptr;
    language::TTagDataTag* tag = nullptr;
    FindTagDefinitionAt(text, position, documentSet, false, tagName, set, tag);
    if (!tag) return "";
    if (attribute.empty()) return tag->GetHintHtml();
    const language::TTagDataTagAttr* attr = tag->Attributes.FindByName(attribute);
    if (!attr) {
        if (const language::TTagDataTagEvent* event = tag->Events.FindByName(attribute)) {
            AnsiString value;
            int offset = -1;
            if (AttributeValueAt(text, position, attribute, value, offset) && !value.empty())
                return offset >= 0 ? JsHint(value, offset, script) : tag->GetHintHtml();
            if (foundation::HTML_Hint_Attrs && !event->GetDescription().empty()) return event->GetDescription();
            return tag->GetHintHtml();
        }
        if (StartsWithText(attribute, "xmlns:")) return language::Ansi("URI przestrzeni nazw");
        if (StartsWithText(attribute, "xmlns")) return language::Ansi("URI domyślnej przestrzeni nazw");
        if (language::SameText(attribute, "xml:lang")) return language::Ansi("Język zawartości elementu");
        if (language::SameText(attribute, "xml:space")) return language::Ansi("Sposób traktowania wielokrotnych spacji");
        return "";
    }
    if (attr->ValueType == kValueTypeStyle) {
        AnsiString value;
        int offset = -1;
        if (AttributeValueAt(text, position, attribute, value, offset) && !value.empty())
            return CssPropertyHint(GetCssPropertyNameAt(value, std::max(0, offset)));
    }
    if (foundation::HTML_Hint_Attrs && !attr->GetDescription().empty()) return attr->GetDescription();
    return tag->GetHintHtml();
}

} // namespace documents
