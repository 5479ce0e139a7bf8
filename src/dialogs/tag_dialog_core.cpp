#include "dialogs/tag_dialog_core.h"

#include <algorithm>

#include "documents/tag_at_cursor.h"
#include "foundation/global_options.h"
#include "language/lang_text.h"
#include "language/tag_data.h"
#include "language/tag_data_factory.h"

namespace dialogs {

namespace {

bool SameName(std::string_view a, std::string_view b) { return language::UpperText(a) == language::UpperText(b); }

} // namespace

void TagDefinitionOf(std::string_view tagName, language::TTagData2*& set, language::TTagDataTag*& definition) {
    set = nullptr;
    definition = nullptr;
    documents::FindTagDefinition(tagName, set, definition);
    if (definition) return;
    AnsiString fallback = foundation::DefaultDocsLanguage;
    if (fallback.empty() || fallback == "HTML 4.01") fallback = "HTML 5";
    set = language::TagDataFactory().GetTagData(fallback);
    definition = set ? set->Tags.FindByName(language::UpperText(tagName)) : nullptr;
}

namespace {

language::TTagDataTag* DefinitionOf(std::string_view tagName) {
    language::TTagData2* set = nullptr;
    language::TTagDataTag* tag = nullptr;
    TagDefinitionOf(tagName, set, tag);
    return tag;
}

} // namespace

bool IsExcluded(std::string_view exclusion, std::string_view name) {
    return language::UpperText(exclusion).find("+" + language::UpperText(name) + "+") != AnsiString::npos;
}

std::vector<TGridRow> GridRowsFor(std::string_view tagName, const TTag& other, std::string_view exclusion) {
    std::vector<TGridRow> rows;
    std::vector<bool> used(other.Arguments.size(), false);
    const auto rowOf = [&](const AnsiString& name, TGridRow::TKind kind) {
        TGridRow row{name, {}, kind};
        for (size_t i = 0; i < other.Arguments.size(); ++i) {
            if (used[i] || !SameName(other.Arguments[i].Name, name)) continue;
            used[i] = true;
            row.Value = other.Arguments[i].Value;
            row.NoValue = other.Arguments[i].NoValue;
            break;
        }
        return row;
    };
    if (const language::TTagDataTag* def = DefinitionOf(tagName)) {
        std::vector<AnsiString> names;
        for (int i = 0; i < def->Attributes.Count(); ++i) {
            const AnsiString& n = def->Attributes.GetItem(i)->Name;
            // "aria-..." and the like stand for a family of names, not for one attribute.
            if (n.find("...") != AnsiString::npos) continue;
            if (!IsExcluded(exclusion, n)) names.push_back(n);
        }
        std::sort(names.begin(), names.end(), [](const AnsiString& a, const AnsiString& b) {
            return language::UpperText(a) < language::UpperText(b);
        });
        for (const AnsiString& n : names) rows.push_back(rowOf(n, TGridRow::Attribute));
        for (int i = 0; i < def->Events.Count(); ++i) {
            const AnsiString& n = def->Events.GetItem(i)->Name;
            if (!IsExcluded(exclusion, n)) rows.push_back(rowOf(n, TGridRow::Event));
        }
    }
    for (size_t i = 0; i < other.Arguments.size(); ++i)
        if (!used[i])
            rows.push_back({other.Arguments[i].Name, other.Arguments[i].Value, TGridRow::Unknown, other.Arguments[i].NoValue});
    return rows;
}

void StoreGridRows(const std::vector<TGridRow>& rows, TTag& dest) {
    for (const TGridRow& row : rows)
        if (!row.Value.empty()) dest.AddArgument(row.Name, row.Value);
        else if (row.NoValue) dest.AddArgumentEx(row.Name, "", true);
}

TTagDialogCore::TTagDialogCore(std::string_view name, std::string_view exclusion) : Exclusion(exclusion) {
    Tag.Name = AnsiString(name);
    Tag.SetFormatForActiveDocument();
    OtherAttributes.SetFormatForActiveDocument();
}

void TTagDialogCore::LoadCommon(const TTag& loaded) {
    Reediting = true;
    Tag.Prefix = loaded.Prefix;
    Style = loaded.GetArgumentValue("STYLE", false);
    Class = loaded.GetArgumentValue("CLASS", false);
    Id = loaded.GetArgumentValue("ID", false);
    LoadedId = Id;
    OtherAttributes.ClearArguments();
    documents::CopyOtherAttributes(loaded, OtherAttributes, Exclusion);
    RefreshGrid();
}

void TTagDialogCore::RefreshGrid() { Grid = GridRowsFor(Tag.Name, OtherAttributes, Exclusion); }

void TTagDialogCore::GridToOtherAttributes() {
    OtherAttributes.ClearArguments();
    StoreGridRows(Grid, OtherAttributes);
}

void TTagDialogCore::FinishCommon() {
    if (!Style.empty()) Tag.AddArgument("STYLE", Style);
    if (!Class.empty()) Tag.AddArgument("CLASS", Class);
    if (!Id.empty()) Tag.AddArgument("ID", Id);
    GridToOtherAttributes();
    Tag.CopyArgumentsFrom(OtherAttributes);
}

bool ParseWholeNumber(std::string_view text, int& value) {
    if (text.empty()) return false;
    size_t i = (text[0] == '-' || text[0] == '+') ? 1 : 0;
    if (i == text.size()) return false;
    long long v = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        v = v * 10 + (text[i] - '0');
        if (v > 2147483647LL) return false;
    }
    value = static_cast<int>(text[0] == '-' ? -v : v);
    return true;
}

} // namespace dialogs

namespace dialogs {

bool IsDuplicateIdInText(std::string_view text, std::string_view id, std::string_view loadedId) {
    if (id.empty()) return false;
    const AnsiString lower = language::LowerText(text);
    int count = 0;
    for (size_t at = 0; (at = lower.find("id", at)) != AnsiString::npos; at += 2) {
        // A whole attribute name: not the end of another name such as "grid" or "data-id".
        if (at > 0) {
            const char before = lower[at - 1];
            if (!(before == ' ' || before == '\t' || before == '\r' || before == '\n')) continue;
        }
        size_t p = at + 2;
        while (p < lower.size() && (lower[p] == ' ' || lower[p] == '\t')) ++p;
        if (p >= lower.size() || lower[p] != '=') continue;
        ++p;
        while (p < lower.size() && (lower[p] == ' ' || lower[p] == '\t')) ++p;
        if (p >= lower.size()) break;
        const char quote = (lower[p] == '"' || lower[p] == '\'') ? lower[p] : 0;
        if (quote) ++p;
        size_t end = p;
        while (end < text.size() && (quote ? text[end] != quote : !(text[end] == ' ' || text[end] == '>' || text[end] == '\t')))
            ++end;
        if (text.substr(p, end - p) == id) ++count;
    }
    return count > (id == loadedId ? 1 : 0);
}

} // namespace dialogs
