// The start-tag parser hook and the script-language rules built on it.
#include "language/tag_text_hook.h"

#include "foundation/global_options.h"
#include "foundation/source_scan.h"
#include "language/lang_text.h"
#include "language/tag.h"

namespace language {

namespace {
// By default the tag object's own parser reads the start tags.
std::vector<ParsedTagAttribute> ParseWithTagObject(std::string_view tagText) {
    TTag tag;
    tag.Parse(tagText);
    std::vector<ParsedTagAttribute> attributes;
    attributes.reserve(tag.Arguments.size());
    // Only name and value are carried over, so callers cannot tell an attribute without a value
    // from one with an empty value.
    for (const TTagArgument& a : tag.Arguments) attributes.push_back({a.Name, a.Value});
    return attributes;
}

TagTextParser& Parser() {
    static TagTextParser parser = ParseWithTagObject;
    return parser;
}
} // namespace

void SetTagTextParser(TagTextParser parser) {
    // An empty parser is replaced here, so ParseTagAttributes has one to call both from the start
    // and after a reset.
    Parser() = parser ? std::move(parser) : TagTextParser(ParseWithTagObject);
}

std::vector<ParsedTagAttribute> ParseTagAttributes(std::string_view tagText) {
    return Parser() ? Parser()(tagText) : std::vector<ParsedTagAttribute>{};
}

AnsiString GetTagArgumentValue(std::string_view tagText, std::string_view name) {
    for (const ParsedTagAttribute& a : ParseTagAttributes(tagText))
        if (SameText(a.Name, name)) return a.Value;
    return "";
}

int GetScriptTagLanguage(std::string_view tagText) {
    // A known type ends the search; a missing or other type falls through to language, and
    // JavaScript is the last resort. The language "VBScript.Encode" gives 1 because only its
    // beginning is compared, while PHP must match as a whole.
    const AnsiString type = UpperText(GetTagArgumentValue(tagText, "type"));
    if (type == "TEXT/JAVASCRIPT") return 0;
    if (type == "TEXT/VBSCRIPT") return 1;
    if (type == "TEXT/PHP") return 2;
    const AnsiString language = UpperText(GetTagArgumentValue(tagText, "language"));
    if (language == "PHP") return 2;
    if (language.rfind("VBSCRIPT", 0) == 0) return 1;
    return 0;
}

int GetDefaultAspLanguage() { return foundation::ASP_DefaultLanguage_VBScript ? 8 : 7; }

int GetAspPageLanguage(std::string_view text) {
    const size_t at = FindText(text, "<%@ LANGUAGE=");
    if (at == std::string_view::npos) return GetDefaultAspLanguage();
    // 13 is the length of the searched text. What is cut out runs up to the ">", so it includes
    // the closing "%" and further directives; therefore it is searched, not compared: "VBScript"
    // CODEPAGE=1252 % gives 8.
    const size_t from = at + 13;
    const size_t gt = text.find('>', from);
    if (gt == std::string_view::npos) return GetDefaultAspLanguage();
    AnsiString value = UpperText(ReplaceAll(text.substr(from, gt - from), "\"", ""));
    if (value.find("JAVASCRIPT") != AnsiString::npos || value.find("JSCRIPT") != AnsiString::npos) return 7;
    if (value.find("VBSCRIPT") != AnsiString::npos) return 8;
    return GetDefaultAspLanguage();
}

bool EndsInsideQuotes(std::string_view fragment) {
    if (!foundation::SlowerPhpBlockFind) return false;
    const AnsiString f = Trim(fragment);
    // The quote character that is open, or 0 outside a string. The other kind is plain text
    // meanwhile: the fragment echo "it's ends with the double quote still open and gives true.
    char quote = 0;
    for (size_t i = 0; i < f.size(); ++i) {
        const char c = f[i];
        if (quote) {
            if (c == quote && !foundation::IsEscapedByBackslash(f, static_cast<int>(i))) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        }
    }
    return quote != 0;
}

} // namespace language
