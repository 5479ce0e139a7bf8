// Logic behind the definition editors' forms (TBrowserSupport, TCssValueList).
#include "settings/definition_editing.h"

#include <algorithm>

#include "language/script_object_data.h"
#include "settings/definition_names.h"

namespace settings {

const std::vector<TBrowserCompatRow>& BrowserRows() {
    static const std::vector<TBrowserCompatRow> rows = {
        {"MS Internet Explorer 4.0", "ie40"}, {"MS Internet Explorer 5.0", "ie50"}, {"MS Internet Explorer 5.5", "ie55"},
        {"MS Internet Explorer 6.0", "ie60"}, {"Netscape Navigator 4.x", "nn40"},   {"Netscape Navigator 6.0", "nn60"},
        {"Netscape Navigator 7.0", "nn70"},   {"Opera 3.5", "op35"},                {"Opera 4.0", "op40"},
        {"Opera 5.0", "op50"},                {"Opera 6.0", "op60"},                {"Opera 7.x", "op70"},
        {"Safari 1.2", "sf12"}};
    return rows;
}

const std::vector<const char*>& BrowserWriteOrder() {
    static const std::vector<const char*> order = {"ie40", "ie50", "nn40", "ie60", "ie55", "nn60", "op35",
                                                   "nn70", "sf12", "op70", "op60", "op50", "op40"};
    return order;
}

TBrowserSupport ParseSupportText(std::string_view text) {
    TBrowserSupport out;
    for (const AnsiString& raw : SplitText(text, '|')) {
        AnsiString piece = TrimText(raw);
        if (piece.empty()) continue;
        AnsiString comment;
        if (piece.back() == '}') {
            const size_t brace = piece.find('{');
            if (brace != AnsiString::npos) {
                comment = piece.substr(brace + 1, piece.size() - brace - 2);
                piece = piece.substr(0, brace);
            }
        }
        bool partial = false;
        if (!piece.empty() && piece.back() == '!') {
            piece.pop_back();
            partial = true;
        }
        const AnsiString code = UpperText(piece);
        const bool known = std::any_of(BrowserRows().begin(), BrowserRows().end(),
                                       [&](const TBrowserCompatRow& r) { return SameTextNoCase(r.Code, code); });
        if (known) out.Choices[code] = partial ? TSupportChoice::Partial : TSupportChoice::Full;
        comment = TrimText(comment);
        if (!comment.empty()) out.Comments[code] = comment;
    }
    return out;
}

AnsiString BuildSupportText(const TBrowserSupport& support) {
    AnsiString out;
    for (const char* code : BrowserWriteOrder()) {
        const AnsiString upper = UpperText(code);
        const auto it = support.Choices.find(upper);
        if (it == support.Choices.end() || it->second == TSupportChoice::None) continue;
        out += code;
        if (it->second == TSupportChoice::Partial) {
            const auto c = support.Comments.find(upper);
            out += c != support.Comments.end() && !TrimText(c->second).empty() ? "!{" + TrimText(c->second) + "}" : "!";
        }
        out += '|';
    }
    if (!out.empty()) out.pop_back();
    return out;
}

const std::vector<TCssGroup>& CssGroups() {
    static const std::vector<TCssGroup> groups = {
        {"Bloki", "BOX"},
        {"Czcionka", "FONT"},
        {"Dźwięk", "AURAL"},
        {"Generowane", "GENERATE"},
        {"Klasyfikacja", "CLASSIFICATION"},
        {"Kolory i tło", "COLOR_AND_BACKGROUND"},
        {"Paski przesuwu", "SCROLLBAR"},
        {"Strona", "PAGE"},
        {"Tabele", "TABLES"},
        {"Tekst", "TEXT"},
        {"Wizualne", "VISUAL"}};
    return groups;
}

int CssGroupIndex(std::string_view code) {
    for (size_t i = 0; i < CssGroups().size(); ++i)
        if (!code.empty() && SameTextNoCase(CssGroups()[i].Code, code)) return static_cast<int>(i);
    return -1;
}

TCssValueList SplitCssValues(std::string_view values) {
    TCssValueList out;
    if (values.empty()) return out;
    for (const AnsiString& item : SplitText(values, '|')) {
        if (item.size() >= 2 && item.front() == '<' && item.back() == '>') {
            const AnsiString kind = UpperText(item);
            if (kind == "<URI-IMAGE>")
                out.Url = TCssUrlKind::Image;
            else if (kind == "<URI-SOUND>")
                out.Url = TCssUrlKind::Sound;
            else if (kind.compare(0, 4, "<URI") == 0)
                out.Url = TCssUrlKind::Any;
            else if (kind == "<STRING>")
                out.String = true;
            else if (kind == "<FONT-FAMILY>")
                out.FontFamily = true;
            else if (kind == "<COLOR>")
                out.Color = true;
            else if (kind == "<NUMBER>")
                out.Number = true;
            else
                out.OtherKinds.push_back(item);
        } else if (!item.empty()) {
            out.Keywords.push_back(item);
        }
    }
    return out;
}

AnsiString JoinCssValues(const TCssValueList& list) {
    std::vector<AnsiString> items;
    switch (list.Url) {
    case TCssUrlKind::Image: items.push_back("<uri-image>"); break;
    case TCssUrlKind::Sound: items.push_back("<uri-sound>"); break;
    case TCssUrlKind::Any: items.push_back("<uri>"); break;
    case TCssUrlKind::None: break;
    }
    if (list.String) items.push_back("<string>");
    if (list.FontFamily) items.push_back("<font-family>");
    if (list.Color) items.push_back("<color>");
    if (list.Number) items.push_back("<number>");
    items.insert(items.end(), list.OtherKinds.begin(), list.OtherKinds.end());
    items.insert(items.end(), list.Keywords.begin(), list.Keywords.end());
    return JoinText(items, "|");
}

const std::vector<const char*>& CssUnits() {
    static const std::vector<const char*> units = {"INTEGER", "REAL", "LENGTH", "PERCENTAGE", "TIME", "ANGLE", "FREQUENCY"};
    return units;
}

std::vector<bool> SplitCssUnits(std::string_view units) {
    std::vector<bool> out(CssUnits().size(), false);
    for (const AnsiString& item : SplitText(units, '|'))
        for (size_t i = 0; i < CssUnits().size(); ++i)
            if (SameTextNoCase(TrimText(item), CssUnits()[i])) out[i] = true;
    return out;
}

AnsiString JoinCssUnits(const std::vector<bool>& ticked) {
    std::vector<AnsiString> items;
    for (size_t i = 0; i < CssUnits().size() && i < ticked.size(); ++i)
        if (ticked[i]) items.push_back(LowerText(CssUnits()[i]));
    return JoinText(items, "|");
}

AnsiString ListedMemberName(std::string_view name, bool collection) {
    return collection ? AnsiString(name) + "[]" : AnsiString(name);
}

AnsiString MemberLookupName(std::string_view listed) {
    if (listed.size() > 2 && listed.substr(listed.size() - 2) == "[]") return AnsiString(listed.substr(0, listed.size() - 2));
    return AnsiString(listed);
}

AnsiString VersionLinesToCommas(std::string_view lines) {
    std::vector<AnsiString> items;
    for (AnsiString line : SplitText(lines, '\n')) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) items.push_back(line);
    }
    return JoinText(items, ",");
}

AnsiString VersionCommasToLines(std::string_view commas) {
    std::vector<AnsiString> items;
    for (const AnsiString& item : SplitText(commas, ','))
        if (!TrimText(item).empty()) items.push_back(TrimText(item));
    return JoinText(items, "\r\n");
}

void StoreRootRows(language::TScriptObjectData& data, const std::vector<AnsiString>& shown,
                   const std::vector<AnsiString>& edited) {
    std::vector<AnsiString> all;
    data.GetAllRootItems(all);
    std::vector<AnsiString> rows = edited;
    for (const AnsiString& row : all)
        if (std::find(shown.begin(), shown.end(), row) == shown.end() &&
            std::find(rows.begin(), rows.end(), row) == rows.end())
            rows.push_back(row);
    data.SetRootItems(rows);
}

} // namespace settings
