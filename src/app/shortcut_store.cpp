/*
 * Turns stored key text into an action's shortcuts and back, with empty text standing for "same as
 * the built-in one". Both loads go through Apply and the save goes through ToStore, so a change to
 * the markers in one must be matched in the other. A pass over many actions can build one
 * TStoredShortcutNames first and hand it to each load, which then reads only values that exist.
 */
#include "app/shortcut_store.h"

#include "foundation/settings_store.h"

namespace app {

namespace {

constexpr std::string_view kSection = "Shortcuts";

std::string Apply(const std::string& stored, const std::string& builtIn) {
    if (stored.empty()) return builtIn;
    // "1" is how an additional shortcut the user removed was written before.
    if (stored == kRemovedShortcut || stored == "1") return {};
    return stored;
}

// Equality is tested first, so an action with no shortcut now and none built in stores empty text,
// not the removed mark. With "Ctrl+S" built in and nothing current, "[---]" is stored, which Apply
// turns back into none.
std::string ToStore(const std::string& current, const std::string& builtIn) {
    if (current == builtIn) return {};
    if (current.empty()) return std::string(kRemovedShortcut);
    return current;
}

// Action names are ASCII; the store folds ASCII letters (and Polish ones, which no action
// name has).
std::string ShortcutNameFolded(std::string_view name) {
    std::string folded(name);
    for (char& c : folded)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return folded;
}

} // namespace

// The names are a snapshot: a value first stored after construction is not seen by Has.
TStoredShortcutNames::TStoredShortcutNames() {
    for (const std::string& name : foundation::SettingValueNames(kSection)) folded_.insert(ShortcutNameFolded(name));
}

bool TStoredShortcutNames::Has(std::string_view valueName) const {
    return folded_.count(ShortcutNameFolded(valueName)) > 0;
}

TShortcutPair LoadActionShortcuts(std::string_view action, const TShortcutPair& builtIn,
                                  const TStoredShortcutNames& stored) {
    const std::string name(action);
    TShortcutPair result;
    // A name missing from the snapshot yields the built-in shortcut, as Apply would for the empty
    // default.
    result.main = stored.Has(name + "_Main") ? Apply(foundation::ReadSettingString(kSection, name + "_Main", ""), builtIn.main)
                                             : builtIn.main;
    result.additional = stored.Has(name + "_Add")
                            ? Apply(foundation::ReadSettingString(kSection, name + "_Add", ""), builtIn.additional)
                            : builtIn.additional;
    return result;
}

TShortcutPair LoadActionShortcuts(std::string_view action, const TShortcutPair& builtIn) {
    const std::string name(action);
    TShortcutPair result;
    result.main = Apply(foundation::ReadSettingString(kSection, name + "_Main", ""), builtIn.main);
    result.additional = Apply(foundation::ReadSettingString(kSection, name + "_Add", ""), builtIn.additional);
    return result;
}

void SaveActionShortcuts(std::string_view action, const TShortcutPair& current, const TShortcutPair& builtIn) {
    const std::string name(action);
    foundation::WriteSettingString(kSection, name + "_Main", ToStore(current.main, builtIn.main));
    foundation::WriteSettingString(kSection, name + "_Add", ToStore(current.additional, builtIn.additional));
}

} // namespace app
