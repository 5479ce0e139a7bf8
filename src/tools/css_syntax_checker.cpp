/*
 * Checks the CSS in a text for syntax errors, bad selector names, and features outside a chosen
 * CSS level or lacking in chosen browsers, and adds a message with line and column for each
 * finding. Check is the entry: it masks the text, lets CheckText do the work, and then restores
 * both the text and the new messages. CheckText parses once and walks the selectors and, within
 * each, the properties, looking each up in the CSS data. The entry found there feeds both the
 * browser check and the level check. Settings and Messages must be set first, or nothing is
 * checked.
 */
#include "tools/css_syntax_checker.h"

#include <algorithm>
#include <cctype>

#include "documents/message_hooks.h"
#include "language/css_data.h"
#include "language/css_parser.h"
#include "language/lang_text.h"
#include "language/tag_data_factory.h"
#include "tools/stand_in_mask.h"

namespace tools {

namespace {

using documents::Txt;

// `bit` is tested against the parser's selector features, `key` completes the name of a
// "*selector-" entry in the CSS data, and `name` is the wording used in messages.
struct SelectorKind {
    uint16_t bit;
    const char* key;
    const char* name;
};

// In the order they are checked.
const SelectorKind kSelectorKinds[] = {
    {1, "universal", "universal"},
    {4, "child", "child"},
    {8, "adjacent", "adjacent"},
    {2, "descendant", "descendant"},
    {16, "attribute", "attribute"},
    {32, "attribute_value", "attribute value"},
    {64, "attribute_value_beginswith", "attribute value (begins with)"},
    {128, "attribute_value_endswith", "attribute value (ends with)"},
    {256, "attribute_value_substring", "attribute value (substring)"},
    {512, "attribute_value_oneofmany", "attribute value (one of many)"},
    {1024, "attribute_value_hyphen", "attribute value (hyphen)"},
    {2048, "attribute_in_namespace", "attribute in namespace"},
    {4096, "class", "class"},
    {8192, "id", "id"},
    {32768, "grouped", "grouped"},
};
// This bit is kept out of the table above because its entry depends on the pseudo-class written in
// the selector, which has to be cut out of the text first.
constexpr uint16_t kPseudoClassBit = 16384;

// True when the entry is outside the level; the level's display name in `failed`.
bool FailsLevel(const language::TCssProperty& p, const AnsiString& level, AnsiString& failed) {
    // Letter case is ignored, and a level that is none of the six fails nothing. `failed` is
    // written only when the answer is true, so callers must read it only then.
    const AnsiString upper = language::UpperText(level);
    const bool fails = (upper == "CSS1" && !p.Css1) || (upper == "CSS2" && !p.Css2) || (upper == "CSS21" && !p.Css21) ||
                       (upper == "CSS3" && !p.Css3) || (upper == "CSSM1" && !p.CssMobile1) ||
                       (upper == "CSSTV1" && !p.CssTv1);
    if (fails) failed = CssLevelDisplayName(upper);
    return fails;
}

} // namespace

// The codes cover CSS levels and browsers alike, in either letter case; an unlisted code gives a
// fixed fallback text.
AnsiString CssLevelDisplayName(std::string_view code) {
    static const std::pair<const char*, const char*> names[] = {
        {"CSS1", "CSS Level 1.0"},           {"CSS2", "CSS Level 2.0"},           {"CSS21", "CSS Level 2.1"},
        {"CSS3", "CSS Level 3.0"},           {"CSSM1", "CSS Mobile Profile 1.0"}, {"CSSTV1", "CSS TV Profile 1.0"},
        {"IE30", "Internet Explorer 3.0"},   {"IE40", "Internet Explorer 4.0"},   {"IE50", "Internet Explorer 5.0"},
        {"IE55", "Internet Explorer 5.5"},   {"IE60", "Internet Explorer 6.0"},   {"NN40", "Netscape Navigator 4.x"},
        {"NN60", "Netscape Navigator 6.0"},  {"NN70", "Netscape Navigator 7.0"},  {"OP35", "Opera 3.5"},
        {"OP40", "Opera 4.0"},               {"OP50", "Opera 5.0"},               {"OP60", "Opera 6.0"},
        {"OP70", "Opera 7.x"},
    };
    const AnsiString upper = language::UpperText(code);
    for (const auto& [c, name] : names)
        if (upper == c) return name;
    return Txt("(nieznana)");
}

void TCssSyntaxChecker::Check() {
    if (!Settings || !Messages) return;
    // Stand-ins read as the characters they are; the messages quote them as written.
    const size_t first = Messages->size();
    const TStandInMask mask(Text);
    CheckText();
    mask.Restore(Text);
    // Only messages added by this check are restored; those already in the list are left as they
    // were.
    for (size_t i = first; i < Messages->size(); ++i) mask.Restore((*Messages)[i].Text);
}

void TCssSyntaxChecker::CheckText() {
    const TSyntaxCheckerSettings& s = *Settings;
    // CR LF becomes a single CR, so a break counts as one character in the parser's positions.
    // Parser and `place` must use this same text, or lines and columns would drift apart.
    positionText_ = language::ReplaceAll(Text, "\r\n", "\r");
    language::TOBCSSParser parser;
    parser.RemoveTags = true;
    parser.Parse(positionText_);
    // The parser's positions are 1-based.
    auto place = [&](int position, int& line, int& column) {
        const size_t offset = std::min<size_t>(static_cast<size_t>(std::max(position - 1, 0)), positionText_.size());
        line = 1;
        size_t lineStart = 0;
        for (size_t i = 0; i < offset; ++i)
            if (positionText_[i] == '\r') {
                ++line;
                lineStart = i + 1;
            }
        column = static_cast<int>(offset - lineStart) + 1;
    };
    int line = 0, column = 0;
    // SyntaxRules governs only the parser's own errors; the checks of selector names below run
    // without it.
    if (s.SyntaxRules)
        for (const language::TObCssParserError& e : parser.Errors) {
            place(e.Start, line, column);
            AddMessage(line, column, e.Length, smkError, e.Message, e.Message);
        }
    std::vector<AnsiString> browsers;
    // The list stays empty without the browser check, and it is read only under that same setting.
    if (s.BrowserCheck) ExpandBrowserSelection(s.Browsers, browsers);
    language::TCSSData* data = language::TagDataFactory().GetCSSData();
    auto read = [&](std::string_view name, language::TCssProperty& entry) {
        // Without CSS data each lookup counts as not found, and `entry` must then not be used.
        return data && data->ReadProperty(name, entry);
    };
    const AnsiString level = language::UpperText(s.CssLevel);
    for (int i = 0; i < parser.SelectorCount(); ++i) {
        const AnsiString selector = parser.GetSelectorText(i);
        place(parser.GetSelectorStart(i), line, column);
        const int length = parser.GetSelectorLength(i);
        // Names of classes and identifiers.
        if ((level == "CSS1" || level == "CSS2" || level == "CSSM1" || level == "CSSTV1") &&
            selector.find('_') != AnsiString::npos)
            Add(line, column, length, smkError,
                "Niepoprawna nazwa selektora \"%s\" (zawiera niedopuszczalny znak \"_\")", {selector});
        // The length test comes first so that the second character can be read below. Only the
        // start of the whole selector text is examined: ".1a" and ".-box" are reported, while "div
        // .1a" is not caught by these tests.
        const bool marked = selector.size() > 1 && (selector[0] == '.' || selector[0] == '#');
        if (marked && selector[1] == '-')
            Add(line, column, length, smkError, "Niepoprawna nazwa selektora \"%s\" (zaczyna się od znaku \"-\")",
                {selector});
        // The cast is needed because isdigit is undefined for negative values, which a plain char
        // may hold for non-ASCII letters.
        if (!selector.empty() && isdigit(static_cast<unsigned char>(selector[0])))
            Add(line, column, length, smkError, "Niepoprawna nazwa selektora \"%s\" (zaczyna się od cyfry)", {selector});
        if (marked && isdigit(static_cast<unsigned char>(selector[1])))
            Add(line, column, length, smkError, "Niepoprawna nazwa selektora \"%s\" (zaczyna się od cyfry)", {selector});
        // Everything below, the properties included, serves one of these two checks, so with both
        // off the selector is done.
        if (!s.BrowserCheck && !s.CssStandard) continue;
        const uint16_t features = parser.GetSelectorFeatures(i);
        language::TCssProperty entry;
        AnsiString unsupported, partial, failed;
        // A selector can carry several bits, and each kind is looked up and reported on its own.
        for (const SelectorKind& kind : kSelectorKinds) {
            if (!(features & kind.bit)) continue;
            // A kind without an entry is passed over silently, unlike an unknown pseudo-class or
            // property, which is an error under CssStandard.
            if (!read(AnsiString("*selector-") + kind.key, entry)) continue;
            if (s.BrowserCheck) {
                EvaluateBrowserSupport(entry.Support, browsers, unsupported, partial);
                if (!unsupported.empty())
                    Add(line, column, length, smkIncompatibility, "Selektor \"%s\" typu %s, nie obsługiwany przez %s",
                        {selector, kind.name, unsupported});
                if (!partial.empty())
                    Add(line, column, length, smkIncompatibility,
                        "Selektor \"%s\" typu %s, tylko częściowo obsługiwany przez %s", {selector, kind.name, partial});
            }
            if (s.CssStandard && FailsLevel(entry, level, failed))
                Add(line, column, length, smkError, "Selektor \"%s\" typu %s, nie wspierany przez standard %s",
                    {selector, kind.name, failed});
        }
        if (features & kPseudoClassBit) {
            // Each colon is tried in turn: "a:hover:focus" gives "hover" and then "focus". A name
            // runs over letters and hyphens, so ":nth-child(2)" gives "nth-child".
            for (size_t colon = selector.find(':'); colon != AnsiString::npos; colon = selector.find(':', colon + 1)) {
                size_t end = colon + 1;
                while (end < selector.size() && (isalpha(static_cast<unsigned char>(selector[end])) || selector[end] == '-'))
                    ++end;
                const AnsiString name = selector.substr(colon + 1, end - colon - 1);
                // In "::before" the first colon has no name after it and is skipped; the second
                // gives "before".
                if (name.empty()) continue;
                const bool known = read("*selector-pseudo-" + name, entry);
                if (s.BrowserCheck && known) {
                    EvaluateBrowserSupport(entry.Support, browsers, unsupported, partial);
                    if (!unsupported.empty())
                        Add(line, column, length, smkIncompatibility,
                            "Selektor \"%s\" zawiera pseudo-class \"%s\" nie obsługiwaną przez %s",
                            {selector, name, unsupported});
                    if (!partial.empty())
                        Add(line, column, length, smkIncompatibility,
                            "Selektor \"%s\" zawiera pseudo-class \"%s\" jedynie częściowo obsługiwaną przez %s",
                            {selector, name, partial});
                }
                if (!s.CssStandard) continue;
                // An unknown name is reported only when the standard is checked; the browser check
                // alone stays silent, having no entry to judge by. FailsLevel may be asked only in
                // the other branch, where `entry` was filled.
                if (!known)
                    Add(line, column, length, smkError, "Selektor \"%s\" zawiera nieznaną pseudo-class \"%s\"!",
                        {selector, name});
                else if (FailsLevel(entry, level, failed))
                    Add(line, column, length, smkError,
                        "Selektor \"%s\" zawiera pseudo-class \"%s\", która nie jest wspierana przez standard %s",
                        {selector, name, failed});
            }
        }
        for (int j = 0; j < parser.GetPropertyCount(i); ++j) {
            const AnsiString name = parser.GetPropertyName(i, j);
            int pline = 0, pcolumn = 0;
            // A property has its own position, so its messages point at the property and not at
            // the selector.
            place(parser.GetPropertyStart(i, j), pline, pcolumn);
            // The marked length covers the name alone, without the value.
            const int plength = static_cast<int>(name.size());
            const bool known = read(name, entry);
            if (s.BrowserCheck && known) {
                EvaluateBrowserSupport(entry.Support, browsers, unsupported, partial);
                if (!unsupported.empty())
                    Add(pline, pcolumn, plength, smkIncompatibility, "Właściwość \"%s\" nie obsługiwana przez %s",
                        {name, unsupported});
                if (!partial.empty())
                    Add(pline, pcolumn, plength, smkIncompatibility,
                        "Właściwość \"%s\" tylko częściowo obsługiwana przez %s", {name, partial});
            }
            if (!s.CssStandard) continue;
            // This follows the same order as for pseudo-classes: an unknown property gives one
            // error and is not tested against the level.
            if (!known)
                Add(pline, pcolumn, plength, smkError, "Nieznana właściwość \"%s\"!", {name});
            else if (FailsLevel(entry, level, failed))
                Add(pline, pcolumn, plength, smkError, "Właściwość \"%s\" nie jest wspierana przez %s!", {name, failed});
        }
    }
}

} // namespace tools
