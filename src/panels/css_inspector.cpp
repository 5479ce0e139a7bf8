#include "panels/css_inspector.h"

#include <algorithm>
#include <cctype>

#include "app/preview_pages.h"
#include "editor/model/linear_offsets.h"
#include "editor/model/memo_source.h"
#include "foundation/escaping.h"
#include "language/css_data.h"
#include "documents/document_classes.h"
#include "language/css_parser.h"
#include "language/lang_text.h"
#include "language/tag.h"
#include "panels/tag_inspector.h"

namespace panels {

namespace {

using language::SameText;
using language::Trim;
using language::UpperText;

const std::vector<AnsiString>& CssColourKeywords() {
    static const std::vector<AnsiString> names = {
    "aliceblue", "antiquewhite", "aqua", "aquamarine", "azure", "beige", "bisque", "black", "blanchedalmond", "blue",
    "blueviolet", "brown", "burlywood", "cadetblue", "chartreuse", "chocolate", "coral", "cornflowerblue",
    "cornsilk", "crimson", "cyan", "darkblue", "darkcyan", "darkgoldenrod", "darkgray", "darkgreen", "darkgrey",
    "darkkhaki", "darkmagenta", "darkolivegreen", "darkorange", "darkorchid", "darkred", "darksalmon",
    "darkseagreen", "darkslateblue", "darkslategray", "darkslategrey", "darkturquoise", "darkviolet", "deeppink",
    "deepskyblue", "dimgray", "dimgrey", "dodgerblue", "firebrick", "floralwhite", "forestgreen", "fuchsia",
    "gainsboro", "ghostwhite", "gold", "goldenrod", "gray", "grey", "green", "greenyellow", "honeydew", "hotpink",
    "indianred", "indigo", "ivory", "khaki", "lavender", "lavenderblush", "lawngreen", "lemonchiffon", "lightblue",
    "lightcoral", "lightcyan", "lightgoldenrodyellow", "lightgray", "lightgreen", "lightgrey", "lightpink",
    "lightsalmon", "lightseagreen", "lightskyblue", "lightslategray", "lightslategrey", "lightsteelblue",
    "lightyellow", "lime", "limegreen", "linen", "magenta", "maroon", "mediumaquamarine", "mediumblue",
    "mediumorchid", "mediumpurple", "mediumseagreen", "mediumslateblue", "mediumspringgreen", "mediumturquoise",
    "mediumvioletred", "midnightblue", "mintcream", "mistyrose", "moccasin", "navajowhite", "navy", "oldlace",
    "olive", "olivedrab", "orange", "orangered", "orchid", "palegoldenrod", "palegreen", "paleturquoise",
    "palevioletred", "papayawhip", "peachpuff", "peru", "pink", "plum", "powderblue", "purple", "red", "rosybrown",
    "royalblue", "saddlebrown", "salmon", "sandybrown", "seagreen", "seashell", "sienna", "silver", "skyblue",
    "slateblue", "slategray", "slategrey", "snow", "springgreen", "steelblue", "tan", "teal", "thistle", "tomato",
    "turquoise", "violet", "wheat", "white", "whitesmoke", "yellow", "yellowgreen"};
    return names;
}

struct TGroupDef {
    const char* key;
    const char* caption;
};
const TGroupDef kGroups[12] = {
    {"AURAL", "Dźwięk"},          {"BOX", "Bloki"},         {"COLOR_AND_BACKGROUND", "Kolory i tło"},
    {"CLASSIFICATION", "Klasyfikacja"}, {"FONT", "Czcionka"}, {"GENERATE", "Generowane"},
    {"PAGE", "Strona"},           {"SCROLLBAR", "Paski przesuwu"}, {"TABLES", "Tabele"},
    {"TEXT", "Tekst"},            {"VISUAL", "Wizualne"},   {"", "Pozostałe"},
};

int GroupNumber(const AnsiString& key) {
    for (int i = 0; i < 11; ++i)
        if (SameText(key, kGroups[i].key)) return i + 1;
    return 12;
}

bool PassesFilter(const language::TCssProperty& p, int level) {
    switch (level) {
    case 1: return p.Css1;
    case 2: return p.Css2;
    case 3: return p.Css21;
    case 4: return p.Css3;
    case 5: return p.CssMobile1;
    case 6: return p.CssTv1;
    default: return true;
    }
}

TCssRow MakeRow(const language::TCssProperty& p) {
    TCssRow row;
    row.Caption = p.Name;
    row.Hint = p.Description;
    row.Values = UpperText(p.Values);
    std::vector<AnsiString> keywords, types;
    for (const AnsiString& item : language::Split(p.Values, '|', false)) {
        const AnsiString t = Trim(item);
        if (t.empty()) continue;
        if (t.front() == '<' && t.back() == '>') types.push_back(UpperText(t));
        else keywords.push_back(t);
    }
    if (types.size() == 2) {
        const bool uri = types[0].rfind("<URI", 0) == 0 || types[1].rfind("<URI", 0) == 0;
        if (uri && (types[0] == "<STRING>" || types[1] == "<STRING>"))
            types.erase(std::find(types.begin(), types.end(), AnsiString("<STRING>")));
    }
    if (p.Shorthand) {
        row.Kind = TCssRowKind::Text;
    } else if (types.size() == 1 && types[0] == "<COLOR>") {
        row.Kind = TCssRowKind::Colour;
        row.List = keywords;
        row.List.insert(row.List.end(), CssColourKeywords().begin(), CssColourKeywords().end());
    } else if (types.empty() || types.size() == 1) {
        // Without their editors the one-type rows offer their keywords.
        row.Kind = keywords.empty() ? TCssRowKind::Text : TCssRowKind::Pick;
        row.List = keywords;
    } else {
        row.Kind = TCssRowKind::Text;
    }
    return row;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// A declaration of `name` in a body: the position of the ";" before it (-1: the body's
// start) and of its ":"; npos when none. Searched as the body preceded by ";".
size_t FindDeclaration(std::string_view body, std::string_view name, size_t& colon) {
    const AnsiString work = ";" + AnsiString(body);
    const AnsiString upperName = UpperText(name);
    for (size_t semi = work.find(';'); semi != AnsiString::npos; semi = work.find(';', semi + 1)) {
        size_t i = semi + 1;
        while (i < work.size() && IsBlank(work[i])) ++i;
        if (UpperText(work.substr(i, upperName.size())) != upperName) continue;
        size_t j = i + upperName.size();
        while (j < work.size() && (work[j] == ' ' || work[j] == '\t' || work[j] == '\r')) ++j;
        if (j < work.size() && work[j] == ':') {
            colon = j - 1;  // in the body
            return semi;    // the body's ";" is at semi - 1; 0 means the body's start
        }
    }
    return AnsiString::npos;
}

// Comments, quoted strings and what an address "url(...)" holds blanked, positions kept:
// none of their ";" or ":" parts declarations.
AnsiString BlankCommentsAndStrings(std::string_view text) {
    AnsiString out(text);
    for (size_t i = 0; i < out.size(); ++i) {
        if ((out[i] == 'u' || out[i] == 'U') && i + 3 < out.size() && UpperText(out.substr(i, 4)) == "URL(" &&
            (i == 0 || !(std::isalnum(static_cast<unsigned char>(out[i - 1])) || out[i - 1] == '-'))) {
            size_t k = i + 4;
            while (k < out.size() && out[k] != ')') out[k++] = ' ';
            i = k;
        } else if (out[i] == '/' && i + 1 < out.size() && out[i + 1] == '*') {
            const size_t end = out.find("*/", i + 2);
            const size_t stop = end == AnsiString::npos ? out.size() : end + 2;
            for (size_t k = i; k < stop; ++k) out[k] = ' ';
            i = stop - 1;
        } else if (out[i] == '"' || out[i] == '\'') {
            const char q = out[i];
            size_t k = i + 1;
            while (k < out.size() && out[k] != q) out[k++] = ' ';
            i = k;
        }
    }
    return out;
}

} // namespace

AnsiString CssFontFamilyValue(std::string_view faces, char quote) {
    AnsiString out;
    for (const AnsiString& part : language::Split(faces, ',', true)) {
        const AnsiString face = Trim(part);
        if (face.empty()) continue;
        const bool quoted = face.front() == '"' || face.front() == '\'';
        if (!out.empty()) out += ", ";
        out += face.find(' ') != AnsiString::npos && !quoted ? quote + face + quote : face;
    }
    return out;
}

int CssFilterFromStored(int stored) {
    switch (stored) {
    case 1: case 2: case 6: return stored;
    case 3: return 4;
    case 4: return 5;
    case 5: return 3;
    default: return 0;
    }
}

int CssFilterToStored(int level) {
    switch (level) {
    case 3: return 5;
    case 4: return 3;
    case 5: return 4;
    default: return level >= 0 && level <= 6 ? level : 0;
    }
}

const char* CssGroupCaption(int group) { return group >= 1 && group <= 12 ? kGroups[group - 1].caption : ""; }

// ---- the grid ----------------------------------------------------------------------

bool TCssPropertyGrid::BuildRows(language::TCSSData* data) {
    Built = true;
    Rows.clear();
    if (!data || !data->Loaded()) return false;
    std::vector<AnsiString> lines;
    data->GetPropertyGroups(lines);
    struct TEntry {
        AnsiString name;
        int group;
    };
    std::vector<TEntry> entries;
    for (const AnsiString& line : lines) {
        const size_t eq = line.find('=');
        if (eq == AnsiString::npos) continue;
        entries.push_back({line.substr(0, eq), GroupNumber(line.substr(eq + 1))});
    }
    std::sort(entries.begin(), entries.end(), [](const TEntry& a, const TEntry& b) {
        return language::CompareText(a.name, b.name) < 0;
    });
    auto addProperty = [&](const AnsiString& name, int group) {
        language::TCssProperty p;
        if (!data->ReadProperty(name, p) || !PassesFilter(p, LevelFilter)) return;
        TCssRow row = MakeRow(p);
        row.Group = group;
        const int index = static_cast<int>(Rows.size());
        Rows.push_back(row);
        if (!p.Shorthand) return;
        for (const AnsiString& partName : language::Split(p.ShorthandProperties, '|', false)) {
            language::TCssProperty part;
            if (partName.empty() || !data->ReadProperty(partName, part) || !PassesFilter(part, LevelFilter)) continue;
            TCssRow partRow = MakeRow(part);
            partRow.Group = group;
            partRow.Parent = index;
            Rows[static_cast<size_t>(index)].HasParts = true;
            Rows.push_back(partRow);
        }
    };
    if (!GroupedView) {
        for (const TEntry& e : entries) addProperty(e.name, 0);
        return true;
    }
    // Groups by caption, "Pozostałe" last; groups without rows are left out.
    std::vector<int> order;
    for (int g = 1; g <= 11; ++g) order.push_back(g);
    std::sort(order.begin(), order.end(), [](int a, int b) { return std::string(kGroups[a - 1].caption) < kGroups[b - 1].caption; });
    order.push_back(12);
    for (int g : order) {
        TCssRow header;
        header.Kind = TCssRowKind::Group;
        header.Group = g;
        header.Caption = kGroups[g - 1].caption;
        const size_t at = Rows.size();
        Rows.push_back(header);
        for (const TEntry& e : entries)
            if (e.group == g) addProperty(e.name, g);
        if (Rows.size() == at + 1) Rows.pop_back();
    }
    return true;
}

int TCssPropertyGrid::FindProperty(std::string_view name) const {
    for (size_t i = 0; i < Rows.size(); ++i)
        if (Rows[i].Kind != TCssRowKind::Group && Rows[i].Parent < 0 && SameText(Rows[i].Caption, name))
            return static_cast<int>(i);
    return -1;
}

AnsiString TCssPropertyGrid::RowValue(int index) const {
    if (index < 0 || index >= static_cast<int>(Rows.size())) return {};
    const TCssRow& row = Rows[static_cast<size_t>(index)];
    if (row.Kind != TCssRowKind::Colour || row.Colour == foundation::kNoColor) return row.Text;
    const AnsiString text = foundation::ColorToHtmlText(row.Colour);
    return ShortColours ? foundation::ShortenHexColor(text) : text;
}

void TCssPropertyGrid::SetRowValue(TCssRow& row, const AnsiString& text) {
    if (row.Kind == TCssRowKind::Colour) {
        const foundation::TColor colour = foundation::ReadHtmlColor(text).value_or(foundation::kNoColor);
        row.Colour = colour;
        row.Text = colour == foundation::kNoColor ? text : AnsiString();
    } else {
        row.Text = text;
    }
}

AnsiString TCssPropertyGrid::GetDeclarationsText() const {
    AnsiString out;
    for (size_t i = 0; i < Rows.size(); ++i) {
        const TCssRow& row = Rows[i];
        if (row.Kind == TCssRowKind::Group || row.Parent >= 0) continue;
        const AnsiString value = RowValue(static_cast<int>(i));
        if (value.empty()) continue;
        if (!out.empty()) out += "; ";
        out += row.Caption + ": " + value;
    }
    return out;
}

AnsiString TCssPropertyGrid::GetDeclarationLines() const {
    const AnsiString text = GetDeclarationsText();
    if (text.empty()) return {};
    AnsiString out = text + "; ";
    for (size_t at = out.find("; "); at != AnsiString::npos; at = out.find("; ", at + 3)) out.replace(at, 2, ";\r\n");
    return out;
}

void TCssPropertyGrid::SetDeclarationsText(std::string_view text) {
    for (TCssRow& row : Rows) {
        row.Text.clear();
        row.Colour = foundation::kNoColor;
    }
    if (Trim(text).empty()) return;
    language::TOBCSSParser parser;
    parser.Parse("TEST {" + AnsiString(text) + "}");
    if (parser.Selectors.empty()) return;
    const language::TCSSSelector& rule = parser.Selectors.front();
    for (size_t i = 0; i < Rows.size(); ++i) {
        TCssRow& row = Rows[i];
        if (row.Kind == TCssRowKind::Group || row.Parent >= 0) continue;
        for (const language::TCSSProperty& p : rule.Properties)
            if (SameText(Trim(p.Name), row.Caption)) SetRowValue(row, Trim(p.Value));
        if (row.HasParts) SplitShorthand(static_cast<int>(i));
    }
}

void TCssPropertyGrid::SetGroupedView(language::TCSSData* data, bool grouped) {
    if (grouped == GroupedView) return;
    GroupedView = grouped;
    if (!Built) return;
    const AnsiString text = GetDeclarationsText();
    BuildRows(data);
    SetDeclarationsText(text);
}

void TCssPropertyGrid::SetFilter(language::TCSSData* data, int level) {
    if (level == LevelFilter) return;
    LevelFilter = level;
    if (!Built) return;
    const AnsiString text = GetDeclarationsText();
    BuildRows(data);
    SetDeclarationsText(text);
}

void TCssPropertyGrid::CommitText(int index, const AnsiString& text) {
    if (index < 0 || index >= static_cast<int>(Rows.size())) return;
    TCssRow& row = Rows[static_cast<size_t>(index)];
    if (row.Kind == TCssRowKind::Group || text == RowValue(index)) return;
    SetRowValue(row, text);
    ValueChanged(index);
}

void TCssPropertyGrid::SetColour(int index, foundation::TColor colour) {
    if (index < 0 || index >= static_cast<int>(Rows.size())) return;
    TCssRow& row = Rows[static_cast<size_t>(index)];
    row.Colour = colour;
    row.Text.clear();
    ValueChanged(index);
}

void TCssPropertyGrid::ValueChanged(int index) {
    TCssRow& row = Rows[static_cast<size_t>(index)];
    int reported = index;
    if (row.Parent < 0) {
        if (row.HasParts) SplitShorthand(index);
    } else {
        // The shorthand is written again from its parts.
        const int parent = row.Parent;
        AnsiString composed, size, lineHeight;
        AnsiString sameColour;
        bool allSame = true;
        int parts = 0;
        for (size_t i = 0; i < Rows.size(); ++i) {
            if (Rows[i].Parent != parent) continue;
            ++parts;
            const AnsiString value = RowValue(static_cast<int>(i));
            if (parts == 1) sameColour = value;
            if (value != sameColour) allSame = false;
            if (SameText(Rows[i].Caption, "font-size")) {
                size = value;
                continue;
            }
            if (SameText(Rows[i].Caption, "line-height")) {
                const AnsiString joined = !size.empty() && !value.empty() ? size + "/" + value : size + value;
                size.clear();
                if (!joined.empty()) composed += joined + " ";
                continue;
            }
            if (!value.empty()) composed += value + " ";
        }
        if (!size.empty()) composed += size + " ";
        if (!composed.empty()) composed.pop_back();
        if (allSame && sameColour.size() == 7 && sameColour[0] == '#') composed = sameColour;
        Rows[static_cast<size_t>(parent)].Text = composed;
        reported = parent;
    }
    const AnsiString value = RowValue(reported);
    const AnsiString& name = Rows[static_cast<size_t>(reported)].Caption;
    if (!value.empty()) {
        if (OnPropertyChange) OnPropertyChange(name, value);
    } else if (OnPropertyRemove) {
        OnPropertyRemove(name);
    }
}

void TCssPropertyGrid::SplitShorthand(int index) {
    std::vector<int> parts;
    for (size_t i = 0; i < Rows.size(); ++i)
        if (Rows[i].Parent == index) parts.push_back(static_cast<int>(i));
    if (parts.empty()) return;
    bool colours = true;
    int family = -1;
    for (int p : parts) {
        TCssRow& part = Rows[static_cast<size_t>(p)];
        if (part.Values != "<COLOR>") colours = false;
        if (family < 0 && part.Values.find("<FONT-FAMILY>") != AnsiString::npos) family = p;
        part.Text.clear();
        part.Colour = foundation::kNoColor;
    }
    const std::vector<AnsiString> tokens = SplitCssValue(Rows[static_cast<size_t>(index)].Text);
    if (tokens.size() == 1 && colours) {
        for (int p : parts) SetRowValue(Rows[static_cast<size_t>(p)], tokens[0]);
        return;
    }
    std::vector<bool> given(parts.size(), false);
    AnsiString remainder;
    for (const AnsiString& token : tokens) {
        bool placed = false;
        for (size_t k = 0; k < parts.size() && !placed; ++k) {
            TCssRow& part = Rows[static_cast<size_t>(parts[k])];
            if (given[k] || !CssValueFits(token, part.Values)) continue;
            given[k] = placed = true;
            const size_t slash = token.find('/');
            if (SameText(part.Caption, "font-size") && slash != AnsiString::npos) {
                SetRowValue(part, token.substr(0, slash));
                if (k + 1 < parts.size()) {
                    SetRowValue(Rows[static_cast<size_t>(parts[k + 1])], token.substr(slash + 1));
                    given[k + 1] = true;
                }
            } else {
                SetRowValue(part, token);
            }
        }
        if (!placed && family >= 0) remainder += token + " ";
    }
    if (family >= 0 && !remainder.empty()) {
        remainder.pop_back();
        SetRowValue(Rows[static_cast<size_t>(family)], remainder);
    }
}

std::vector<AnsiString> SplitCssValue(std::string_view value) {
    std::vector<AnsiString> out;
    AnsiString token;
    bool quoted = false;
    int depth = 0;
    for (const char c : value) {
        if (c == '"') quoted = !quoted;
        else if (!quoted && c == '(') ++depth;
        else if (!quoted && c == ')' && depth > 0) --depth;
        if ((c == ' ' || c == '\t') && !quoted && depth == 0) {
            if (!token.empty()) out.push_back(token);
            token.clear();
        } else {
            token += c;
        }
    }
    if (!token.empty()) out.push_back(token);
    return out;
}

bool CssValueFits(std::string_view token, std::string_view valueList) {
    std::vector<AnsiString> items;
    for (AnsiString item : language::Split(UpperText(valueList), '|', false)) {
        item = Trim(item);
        if (item == "<URI-SOUND>" || item == "<URI-IMAGE>" || item == "<URI-ALL>") item = "<URI>";
        items.push_back(item);
    }
    auto has = [&](const char* item) { return std::find(items.begin(), items.end(), AnsiString(item)) != items.end(); };
    const AnsiString t = UpperText(Trim(token));
    if (std::find(items.begin(), items.end(), t) != items.end()) return true;
    if (t.empty()) return false;
    if (t.front() == '"' || t.front() == '\'') return has("<STRING>");
    if (t.rfind("URL(", 0) == 0) return has("<URI>");
    const AnsiString lower = language::LowerText(t);
    const bool keyword = std::find(CssColourKeywords().begin(), CssColourKeywords().end(), lower) != CssColourKeywords().end();
    if (keyword || (t.front() == '#' && (t.size() == 4 || t.size() == 7)) || t.rfind("RGB(", 0) == 0) return has("<COLOR>");
    if (std::isdigit(static_cast<unsigned char>(t.front())) || t.front() == '.') return has("<NUMBER>");
    return false;
}

// ---- the rule at the caret ---------------------------------------------------------

bool FindRuleAtCaret(std::string_view fullText, int caret, documents::TCursorLanguage context, AnsiString& selector,
                     AnsiString& body, int& bodyOffset) {
    if (context != documents::kCursorCssFile && context != documents::kCursorStyle) return false;
    AnsiString text(fullText);
    int base = 0;
    // Inside a STYLE element only its content counts.
    const AnsiString upper = UpperText(text);
    const size_t style = caret > 0 ? upper.rfind("<STYLE", static_cast<size_t>(caret - 1)) : AnsiString::npos;
    if (style != AnsiString::npos) {
        const size_t gt = upper.find('>', style);
        const size_t end = gt == AnsiString::npos ? AnsiString::npos : upper.find("</STYLE", gt);
        if (gt != AnsiString::npos && end != AnsiString::npos) {
            base = static_cast<int>(gt + 1);
            text = text.substr(gt + 1, end - gt - 1);
        }
    }
    int at = caret - base;
    if (at < 0 || at > static_cast<int>(text.size())) return false;
    // Comment marks and comments become blanks, positions kept.
    AnsiString work = text;
    for (size_t p = work.find("<!--"); p != AnsiString::npos; p = work.find("<!--", p)) work.replace(p, 4, "    ");
    for (size_t p = work.find("-->"); p != AnsiString::npos; p = work.find("-->", p)) work.replace(p, 3, "   ");
    for (size_t p = work.find("/*"); p != AnsiString::npos; p = work.find("/*", p)) {
        const size_t e = work.find("*/", p + 2);
        const size_t stop = e == AnsiString::npos ? work.size() : e + 2;
        for (size_t k = p; k < stop; ++k)
            if (work[k] != '\n') work[k] = ' ';
    }
    // @charset and @import statements before the caret are passed over.
    size_t skip = 0;
    for (const char* keyword : {"@charset", "@import"})
        for (size_t p = language::LowerText(work).find(keyword); p != AnsiString::npos;
             p = language::LowerText(work).find(keyword, p + 1)) {
            const size_t semi = work.find(';', p);
            if (semi == AnsiString::npos || work.find_first_of("{}", p) < semi) continue;
            if (static_cast<int>(semi) < at) skip = std::max(skip, semi + 1);
        }
    const size_t caretPos = static_cast<size_t>(at);
    const size_t open = caretPos > 0 ? work.rfind('{', caretPos - 1) : AnsiString::npos;
    if (open == AnsiString::npos || open < skip) return false;
    const size_t closeBefore = caretPos > 0 ? work.rfind('}', caretPos - 1) : AnsiString::npos;
    if (closeBefore != AnsiString::npos && closeBefore > open) return false;
    size_t selStart = open > 0 ? work.rfind('}', open - 1) : AnsiString::npos;
    selStart = selStart == AnsiString::npos ? skip : std::max(selStart + 1, skip);
    // A rule inside @media: the selector starts after the at-rule's own "{".
    const size_t innerOpen = open > 0 ? work.rfind('{', open - 1) : AnsiString::npos;
    if (innerOpen != AnsiString::npos && innerOpen + 1 > selStart) selStart = innerOpen + 1;
    const size_t close = work.find('}', open + 1);
    selector = Trim(text.substr(selStart, open - selStart));
    body = text.substr(open + 1, (close == AnsiString::npos ? text.size() : close) - open - 1);
    bodyOffset = base + static_cast<int>(open) + 1;
    return true;
}

AnsiString GetPropertyNameAtCaret(std::string_view body, int caretInBody) {
    const size_t at = static_cast<size_t>(std::clamp(caretInBody, 0, static_cast<int>(body.size())));
    const size_t before = at > 0 ? body.rfind(';', at - 1) : std::string_view::npos;
    const size_t start = before == std::string_view::npos ? 0 : before + 1;
    const size_t after = body.find(';', at);
    const std::string_view declaration = body.substr(start, (after == std::string_view::npos ? body.size() : after) - start);
    return Trim(declaration.substr(0, declaration.find(':')));
}

documents::TTextEdit SetDeclarationInRule(std::string_view body, std::string_view name, std::string_view value) {
    documents::TTextEdit edit;
    edit.valid = true;
    size_t colon = 0;
    const AnsiString blanked = BlankCommentsAndStrings(body);
    if (FindDeclaration(blanked, name, colon) != AnsiString::npos) {
        size_t from = colon + 1;
        while (from < body.size() && (body[from] == ' ' || body[from] == '\t')) ++from;
        const size_t semi = blanked.find(';', colon);
        size_t end = semi == std::string_view::npos ? body.size() : semi;
        while (end > from && IsBlank(blanked[end - 1])) --end;
        if (end > from) {  // the old value is replaced
            edit.start = static_cast<int>(from);
            edit.length = static_cast<int>(end - from);
            edit.before = AnsiString(value);
        } else if (semi != std::string_view::npos) {  // an empty value up to its ";"
            edit.start = static_cast<int>(colon + 1);
            edit.length = static_cast<int>(semi - colon - 1);
            edit.before = " " + AnsiString(value);
        } else {  // an empty last declaration
            edit.start = static_cast<int>(colon + 1);
            edit.length = static_cast<int>(body.size() - colon - 1);
            edit.before = " " + AnsiString(value) + ";";
        }
        return edit;
    }
    size_t last = body.size();
    while (last > 0 && IsBlank(body[last - 1])) --last;
    const AnsiString declaration = AnsiString(name) + ": " + AnsiString(value) + ";";
    if (last == 0) {
        // An empty body: right after "{".
        const bool lines = body.find('\n') != std::string_view::npos;
        edit.start = 0;
        edit.before = (lines ? AnsiString("\r\n") : AnsiString()) + " " + declaration;
        return edit;
    }
    // The indentation of the body's last line (a blank on one line).
    AnsiString indent = " ";
    const size_t lineBreak = body.rfind('\n', last - 1);
    if (lineBreak != std::string_view::npos) {
        size_t k = lineBreak + 1;
        while (k < body.size() && (body[k] == ' ' || body[k] == '\t')) ++k;
        const size_t breakStart = lineBreak > 0 && body[lineBreak - 1] == '\r' ? lineBreak - 1 : lineBreak;
        indent = AnsiString(body.substr(breakStart, k - breakStart));
    }
    edit.start = static_cast<int>(last);
    edit.before = (body[last - 1] == ';' ? AnsiString() : AnsiString(";")) + indent + declaration;
    return edit;
}

documents::TTextEdit RemoveDeclarationInRule(std::string_view body, std::string_view name) {
    documents::TTextEdit edit;
    const AnsiString blanked = BlankCommentsAndStrings(body);
    size_t colon = 0;
    const size_t semi = FindDeclaration(blanked, name, colon);
    if (semi == AnsiString::npos) return edit;
    const size_t start = semi;  // just after the ";" before it (0: the body's start)
    const size_t end = blanked.find(';', colon);
    edit.valid = true;
    edit.start = static_cast<int>(start);
    if (end != AnsiString::npos) {
        edit.length = static_cast<int>(end + 1 - start);
    } else {
        // A last declaration without ";": to the body's end less its trailing blanks.
        size_t stop = body.size();
        while (stop > start && IsBlank(body[stop - 1])) --stop;
        edit.length = static_cast<int>(stop - start);
    }
    return edit;
}

bool FindInlineStyleAtCaret(std::string_view text, int caret, AnsiString& value) {
    const TInspectedTag tag = FindInspectedTag(text, caret);
    AnsiString tagText, tagName, attribute;
    documents::GetTagAtPosition(tag.Neighbourhood, tag.CaretIndex, tagText, tagName, attribute);
    if (!SameText(attribute, "style")) return false;
    int offset = -1;
    return documents::AttributeValueAt(tag.Neighbourhood, tag.CaretIndex, "style", value, offset);
}

// ---- the selector list -------------------------------------------------------------

namespace {

std::vector<AnsiString> SheetSelectors(std::string_view sheet) {
    language::TOBCSSParser parser;
    parser.RemoveTags = true;
    parser.OnlySelectors = true;
    parser.Parse(sheet);
    std::vector<AnsiString> out;
    for (const language::TCSSSelector& rule : parser.Selectors) {
        const AnsiString text = Trim(rule.Selector);
        if (!text.empty()) out.push_back(text);
    }
    return out;
}

} // namespace

int StyleBlockContent(std::string_view text, int k, int& end) {
    const AnsiString upper = UpperText(text);
    size_t at = 0;
    for (int i = 0;; ++i) {
        at = upper.find("<STYLE", at);
        if (at == AnsiString::npos) return -1;
        const size_t gt = upper.find('>', at);
        if (gt == AnsiString::npos) return -1;
        const size_t close = upper.find("</STYLE", gt);
        if (i == k) {
            end = static_cast<int>(close == AnsiString::npos ? text.size() : close);
            return static_cast<int>(gt + 1);
        }
        at = gt + 1;
    }
}

std::vector<TSelectorItem> CollectSelectorItems(
    std::string_view text, bool cssDocument,
    const std::function<bool(const AnsiString& href, AnsiString& sheet)>& sheetText) {
    std::vector<TSelectorItem> items;
    if (cssDocument) {
        for (const AnsiString& selector : SheetSelectors(text)) items.push_back({selector, kSelectorOfCssDocument, 0});
        return items;
    }
    std::vector<AnsiString> links;
    documents::CollectStylesheetLinks(text, links);
    struct TBlock {
        AnsiString content;
        AnsiString media;
    };
    std::vector<TBlock> blocks;
    for (int k = 0;; ++k) {
        int end = 0;
        const int start = StyleBlockContent(text, k, end);
        if (start < 0) break;
        // The media of the block's start tag.
        const size_t tag = UpperText(text.substr(0, static_cast<size_t>(start))).rfind("<STYLE");
        const language::TTag parsed = language::TTag::CreateFromText(text.substr(tag, static_cast<size_t>(start) - tag));
        blocks.push_back({AnsiString(text.substr(static_cast<size_t>(start), static_cast<size_t>(end - start))),
                          parsed.GetArgumentValue("media", false)});
    }
    const bool headers = !links.empty() || blocks.size() > 1;
    for (size_t k = 0; k < blocks.size(); ++k) {
        if (headers) {
            AnsiString header = "Osadzony blok stylów";
            if (!blocks[k].media.empty()) header += " (" + blocks[k].media + ")";
            items.push_back({header, kHeaderOfStyleBlock, 0});
        }
        for (const AnsiString& selector : SheetSelectors(blocks[k].content))
            items.push_back({selector, static_cast<int>(k), headers ? 2 : 0});
    }
    for (const AnsiString& href : links) {
        AnsiString sheet;
        if (!sheetText || !sheetText(href, sheet)) continue;
        items.push_back({href, kHeaderOfLinkedSheet, 0});
        for (const AnsiString& selector : SheetSelectors(sheet)) items.push_back({selector, kSelectorOfLinkedSheet, 2});
    }
    return items;
}

int SelectorOccurrence(const std::vector<TSelectorItem>& items, int index) {
    int count = 0;
    for (int i = index - 1; i >= 0; --i) {
        const TSelectorItem& item = items[static_cast<size_t>(i)];
        if (item.Object == kHeaderOfStyleBlock || item.Object == kHeaderOfLinkedSheet) break;
        if (item.Text == items[static_cast<size_t>(index)].Text) ++count;
    }
    return count;
}

int SelectorPosition(std::string_view sheet, const AnsiString& selector, int occurrence) {
    language::TOBCSSParser parser;
    parser.Parse(sheet);
    for (const language::TCSSSelector& rule : parser.Selectors)
        if (Trim(rule.Selector) == selector && occurrence-- == 0) return rule.Start - 1;  // Start counts from 1
    return -1;
}

TNewRule NewCssRule(std::string_view text, int caret, bool cssDocument, const AnsiString& selector,
                    const AnsiString& declarationLines, bool upperCaseTags) {
    TNewRule rule;
    AnsiString body;
    for (const AnsiString& line : language::SplitLines(declarationLines))
        if (!Trim(line).empty()) body += "  " + Trim(line) + "\r\n";
    rule.Before = selector + " {\r\n" + body;
    rule.After = "}\r\n";
    if (cssDocument) {
        rule.Position = static_cast<int>(text.size());
        if (!text.empty() && text.back() != '\n') rule.Before = "\r\n" + rule.Before;
        return rule;
    }
    const AnsiString upper = UpperText(text);
    const size_t close = upper.rfind("</STYLE");
    if (close != AnsiString::npos) {
        rule.Position = static_cast<int>(close);
        if (close > 0 && text[close - 1] != '\n') rule.Before = "\r\n" + rule.Before;
        return rule;
    }
    const AnsiString open = upperCaseTags ? "<STYLE>" : "<style>";
    const AnsiString end = upperCaseTags ? "</STYLE>" : "</style>";
    rule.Before = open + "\r\n" + rule.Before;
    rule.After += end + "\r\n";
    const size_t head = upper.find("</HEAD");
    rule.Position = head != AnsiString::npos ? static_cast<int>(head) : std::clamp(caret, 0, static_cast<int>(text.size()));
    return rule;
}

// ---- the panel's logic -------------------------------------------------------------

TCssInspector::TCssInspector() {
    Grid.OnPropertyChange = [this](const AnsiString& name, const AnsiString& value) {
        WriteChange(false, name, value);
        if (OnChanged) OnChanged();
    };
    Grid.OnPropertyRemove = [this](const AnsiString& name) {
        WriteChange(true, name, "");
        if (OnChanged) OnChanged();
    };
}

AnsiString CssInspectorPreviewPage(bool hasDocument, bool cssDocument, std::string_view documentText,
                                   std::string_view selector, const AnsiString& declarations) {
    const AnsiString head = app::InlineStylePreviewHead(hasDocument, cssDocument, documentText);
    if (hasDocument && !selector.empty()) return app::SelectorPreviewPage(selector, head);
    return app::InlineStylePreviewPage(declarations, head);
}

bool TCssInspector::UpdateFromCaret(bool open, std::string_view text, int caret, documents::TCursorLanguage context) {
    Selector.clear();
    if (!open) {
        const bool had = RuleAtCaret || InlineStyle;
        if (had) Grid.SetDeclarationsText("");
        RuleAtCaret = InlineStyle = false;
        RuleKey.clear();
        return had;
    }
    AnsiString selector, body;
    int offset = 0;
    if (FindRuleAtCaret(text, caret, context, selector, body, offset)) {
        Selector = selector;
        InlineStyle = false;
        RuleAtCaret = true;
        const AnsiString key = selector + "/" + body;
        if (key == RuleKey) return false;
        RuleKey = key;
        Grid.SetDeclarationsText(body);
        return true;
    }
    RuleKey.clear();
    AnsiString value;
    if (FindInlineStyleAtCaret(text, caret, value)) {
        RuleAtCaret = false;
        InlineStyle = true;
        Grid.SetDeclarationsText(value);
        return true;
    }
    const bool had = RuleAtCaret || InlineStyle;
    RuleAtCaret = InlineStyle = false;
    Grid.SetDeclarationsText("");
    return had;
}

void TCssInspector::WriteChange(bool remove, const AnsiString& name, const AnsiString& value) {
    if (!Model) return;
    editor::TCustomMemoSource* model = Model();
    if (!model || (!RuleAtCaret && !InlineStyle)) return;
    AnsiString text = model->Lines().GetTextStr();
    // Offsets count a line break once.
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    const int caret = static_cast<int>(editor::GetSelStart(*model));
    const documents::TCursorLanguage context = RuleAtCaret ? documents::kCursorStyle : documents::kCursorMarkup;
    if (OnEditing) OnEditing(true);
    if (RuleAtCaret) {
        AnsiString selector, body;
        int offset = 0;
        // The rule is found again; one that went meanwhile takes no change.
        if (FindRuleAtCaret(text, caret, context, selector, body, offset)) {
            const documents::TTextEdit edit = remove ? RemoveDeclarationInRule(body, name) : SetDeclarationInRule(body, name, value);
            ApplyNeighbourhoodEdit(*model, offset, edit);
        }
    } else {
        const TInspectedTag tag = FindInspectedTag(text, caret);
        AnsiString current;
        if (FindInlineStyleAtCaret(text, caret, current)) {
            const AnsiString declarations = Grid.GetDeclarationsText();
            const documents::TTextEdit edit =
                declarations.empty() ? documents::RemoveAttributeAt(tag.Neighbourhood, tag.CaretIndex, "style")
                                     : documents::SetAttributeValueAt(tag.Neighbourhood, tag.CaretIndex, "style",
                                                                      declarations, true, false, "", "style");
            ApplyNeighbourhoodEdit(*model, tag.StartOffset, edit);
        }
    }
    if (OnEditing) OnEditing(false);
    RuleKey.clear();
}

} // namespace panels
