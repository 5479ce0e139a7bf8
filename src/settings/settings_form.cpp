#include "settings/settings_form.h"

#include <stdexcept>

namespace settings {

TSettingsModel::TSettingsModel(TSettingsForm form) : form_(std::move(form)) {}

const TControlRow* TSettingsModel::Row(const std::string& name) const {
    for (const TControlRow& row : form_.rows)
        if (row.name == name || (!row.name2.empty() && row.name2 == name)) return &row;
    for (const TControlRow& row : form_.rows)
        for (const std::string& button : row.names)
            if (button == name) return &row;
    return nullptr;
}

void TSettingsModel::Load() {
    for (const TControlRow& row : form_.rows)
        if (row.binding.get) values_[row.name] = row.binding.get();
    if (form_.afterLoad) form_.afterLoad(*this);
    ++revision_;
}

void TSettingsModel::Apply() {
    if (form_.beforeApply) form_.beforeApply(*this);
    for (const TControlRow& row : form_.rows)
        if (row.binding.set) row.binding.set(Value(row.name));
    if (form_.afterApply) form_.afterApply(*this);
}

void TSettingsModel::Restore(const std::string& page, int step) {
    for (const TControlRow& row : form_.rows) {
        const std::string& owner = row.restorePage.empty() ? row.page : row.restorePage;
        bool also = false;
        for (const std::string& other : row.alsoRestoredBy) also = also || (other == page && step == 0);
        if (((owner == page && row.restoreStep == step) || also) && row.restore) values_[row.name] = *row.restore;
    }
    if (form_.afterRestore) form_.afterRestore(*this, page, step);
    ++revision_;
}

TValue TSettingsModel::Value(const std::string& name) const {
    const auto it = values_.find(name);
    if (it != values_.end()) return it->second;
    const TControlRow* row = Row(name);
    if (!row) throw std::out_of_range("no control " + name);
    switch (row->kind) {
    case TControlKind::Check:
    case TControlKind::RadioPair: return false;
    case TControlKind::Spin:
    case TControlKind::Combo:
    case TControlKind::RadioGroup:
    case TControlKind::Colour: return 0;
    default: return AnsiString();
    }
}

bool TSettingsModel::Bool(const std::string& name) const {
    // A button of a radio group: whether it is the checked one.
    if (const TControlRow* row = Row(name); row && row->kind == TControlKind::RadioGroup && row->name != name) {
        for (size_t i = 0; i < row->names.size(); ++i)
            if (row->names[i] == name) return Int(row->name) == static_cast<int>(i);
    }
    const TValue v = Value(name);
    if (const bool* b = std::get_if<bool>(&v)) return *b;
    if (const int* i = std::get_if<int>(&v)) return *i != 0;
    return std::get<AnsiString>(v) == "1";
}

int TSettingsModel::Int(const std::string& name) const {
    const TValue v = Value(name);
    if (const int* i = std::get_if<int>(&v)) return *i;
    if (const bool* b = std::get_if<bool>(&v)) return *b ? 1 : 0;
    try {
        return std::stoi(std::get<AnsiString>(v));
    } catch (const std::exception&) {
        return 0;
    }
}

AnsiString TSettingsModel::Text(const std::string& name) const { return ValueText(Value(name)); }

void TSettingsModel::SetValue(const std::string& name, const TValue& value) {
    const TControlRow* row = Row(name);
    if (!row) throw std::out_of_range("no control " + name);
    values_[row->name] = value;
}

bool TSettingsModel::Enabled(const std::string& name) const {
    const TControlRow* row = Row(name);
    if (!row || row->enabledBy.empty()) return true;
    // A chain: the control that enables this one may itself be disabled.
    return Bool(row->enabledBy) == row->enabledWhen && Enabled(row->enabledBy);
}

AnsiString ValueText(const TValue& value) {
    if (const bool* b = std::get_if<bool>(&value)) return *b ? "1" : "0";
    if (const int* i = std::get_if<int>(&value)) return std::to_string(*i);
    return std::get<AnsiString>(value);
}

} // namespace settings
