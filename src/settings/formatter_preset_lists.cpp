/*
 * Passes listing, deleting and renaming on to the TFormattingPresets function of the given kind,
 * so that callers need one set of functions for the three kinds. Renaming checks the new name
 * first and returns a refusal as text without calling the preset manager's rename.
 */
#include "settings/formatter_preset_lists.h"

#include <algorithm>

#include "documents/file_utilities.h"
#include "tools/formatting_presets.h"

namespace settings {

using tools::TFormattingPresets;

std::vector<AnsiString> ListFormatterPresets(TPresetKind kind) {
    switch (kind) {
    case TPresetKind::Html: return TFormattingPresets::ListHtmlPresets();
    case TPresetKind::Css: return TFormattingPresets::ListCssPresets();
    case TPresetKind::Tidy: return TFormattingPresets::ListTidyPresets();
    }
    // Reached only with a value outside the three enumerators; the function still needs a result
    // then.
    return {};
}

bool DeleteFormatterPreset(TPresetKind kind, const AnsiString& name) {
    if (name.empty()) return false;
    switch (kind) {
    case TPresetKind::Html: return TFormattingPresets::DeleteHtmlPreset(name);
    case TPresetKind::Css: return TFormattingPresets::DeleteCssPreset(name);
    case TPresetKind::Tidy: return TFormattingPresets::DeleteTidyPreset(name);
    }
    return false;
}

std::string RenameFormatterPreset(TPresetKind kind, const AnsiString& oldName, const AnsiString& newName) {
    // Has to come first: an existing preset's unchanged name is in the list of its kind and would
    // be refused below as a duplicate.
    if (newName == oldName) return {};
    // An empty name would make a file of the extension alone.
    if (newName.empty() || !documents::IsValidFileName(newName)) return "Nazwa zawiera niedozwolone znaki!";
    const std::vector<AnsiString> names = ListFormatterPresets(kind);
    if (std::find(names.begin(), names.end(), newName) != names.end()) return "Ustawienia o tej nazwie już istnieją!";
    switch (kind) {
    case TPresetKind::Html: TFormattingPresets::RenameHtmlPreset(oldName, newName); break;
    case TPresetKind::Css: TFormattingPresets::RenameCssPreset(oldName, newName); break;
    case TPresetKind::Tidy: TFormattingPresets::RenameTidyPreset(oldName, newName); break;
    }
    return {};
}

} // namespace settings
