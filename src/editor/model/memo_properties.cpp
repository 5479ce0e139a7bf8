// The text model's property setters with their side effects, following the global text
// options, the search switches and the template set selection.
#include <algorithm>

#include "editor/model/memo_options.h"
#include "editor/model/memo_source.h"
#include "editor/model/number_input.h"

namespace editor {

void TCustomMemoSource::SetOptions(TStringsOptions value) {
    if (value == options_) return;
    // The two undo modes record different things: histories of one cannot serve the other.
    if (value.Has(soUndoOnlyChanges) != options_.Has(soUndoOnlyChanges) && Tag == 0) ClearUndo();
    const bool wasBeyond = options_.Has(soBeyondFileEnd);
    options_ = value;
    if (wasBeyond && !value.Has(soBeyondFileEnd) && caret_.Line > GetLineCount() - 1) JumpToTextEnd();
}

void TCustomMemoSource::SetTabStops(const std::string& value) {
    if (value != tabStopsText_ && !value.empty()) {
        std::vector<int> stops;
        size_t start = 0;
        while (true) {
            const size_t comma = value.find(',', start);
            const int stop = StrToIntChecked(std::string_view(value).substr(start, comma == std::string::npos ? std::string::npos : comma - start));
            if (stop <= 0 || (!stops.empty() && stop <= stops.back())) throw foundation::Error("Invalid Tab Rack");
            stops.push_back(stop);
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
        // Two forms: one number is the tab width ("4": columns 4, 8, 12 ... counted
        // from 0, as the settings' "tab every" spinner writes it); a list gives 1-based
        // column numbers ("9,17": the column after eight blanks, then after sixteen).
        if (stops.size() >= 2) {
            for (int& stop : stops) --stop;
            if (stops.front() <= 0) throw foundation::Error("Invalid Tab Rack");
        }
        tabStopList_ = stops.empty() ? std::vector<int>{8} : std::move(stops);
        tabStopsText_ = value;
    }
    if (HasOption(soUseTabCharacter)) ResetLineStates();
}

void TCustomMemoSource::SetDelimeters(const std::string& value) {
    if (value == delimeters_) return;
    delimeters_ = value;
    delimiterSet_.reset();
    for (int c = 0; c <= 32; ++c) delimiterSet_.set(static_cast<size_t>(c));
    for (char c : value) delimiterSet_.set(static_cast<unsigned char>(c));
}

void TCustomMemoSource::SetReadOnly(bool value) {
    if (value == readOnly_) return;
    TMemoTransaction t(*this, ckReadOnly);
    readOnly_ = value;
    State.Include(msReadOnlyChanged);
}

void TCustomMemoSource::SetHighlightUrls(bool value) { colouring_.SetHighlightUrls(value); }

void TCustomMemoSource::SetUseGlobalOptions(bool value) {
    if (value && !useGlobalOptions_) ApplyGlobalOptions();
    useGlobalOptions_ = value;
}

void TCustomMemoSource::ApplyGlobalOptions() {
    const TMemoSourceOptions& global = GetMemoSourceOptions();
    SetOptions(global.Options());
    try {
        SetTabStops(global.TabStops());
    } catch (const foundation::Error&) {
        // A bad stored list leaves the model's stops as they were.
    }
    SetDelimeters(global.Delimeters());
    SetBlockIndent(global.BlockIndent());
    KeepTrailingBlanks = global.KeepTrailingBlanks();
}

void TCustomMemoSource::ToggleCaseSensitive() {
    TSearchOptions& o = GetSearchOptions();
    o.CaseSensitive = !o.CaseSensitive;
}

void TCustomMemoSource::ToggleRegularExpr() {
    TSearchOptions& o = GetSearchOptions();
    o.RegularExpr = !o.RegularExpr;
}

void TCustomMemoSource::SetTemplatesType(const std::string& value) {
    if (value == templatesType_) return;
    const TCodeTemplateSet* set = FindCodeTemplateSet(value);
    if (!set) return;
    templatesType_ = value;
    if (set->Proc) set->Proc(templates_);
}

void TCustomMemoSource::FindTemplates(const TMemoCodeTemplates& collection, std::vector<int>& list,
                                      const std::string& typed, bool& exact) const {
    editor::FindTemplates(collection, list, typed, exact);
}

int TCustomMemoSource::ListTemplates(const TMemoCodeTemplates& collection, std::vector<TemplateEntry>& strings,
                                     const std::string& typed) const {
    return editor::ListTemplates(collection, strings, typed);
}

} // namespace editor
