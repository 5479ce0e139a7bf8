// The user's shortcuts of the main window's commands in the store, section Shortcuts:
// <action>_Main holds the main shortcut and <action>_Add one additional shortcut, as key
// text. An empty or missing value keeps the built-in shortcut; "[---]" is a shortcut the
// user removed, so that it stays removed after a restart.
#pragma once

#include <string>
#include <string_view>
#include <unordered_set>

namespace app {

inline constexpr std::string_view kRemovedShortcut = "[---]";

struct TShortcutPair {
    std::string main;        // empty: none
    std::string additional;  // empty: none
    bool operator==(const TShortcutPair&) const = default;
};

// The shortcuts an action has after the store is applied to its built-in ones.
TShortcutPair LoadActionShortcuts(std::string_view action, const TShortcutPair& builtIn);
// The names of the section's values, read once for a pass over all the actions: most have
// nothing stored, and each read is a query of the store.
class TStoredShortcutNames {
public:
    TStoredShortcutNames();
    // Whether a value of that name is stored (letter case ignored, as the store does).
    bool Has(std::string_view valueName) const;

private:
    std::unordered_set<std::string> folded_;
};
// As above, reading only the values `stored` holds.
TShortcutPair LoadActionShortcuts(std::string_view action, const TShortcutPair& builtIn,
                                  const TStoredShortcutNames& stored);
// Stores the action's shortcuts: a shortcut removed from a built-in one is written as
// removed, one equal to the built-in one as empty.
void SaveActionShortcuts(std::string_view action, const TShortcutPair& current, const TShortcutPair& builtIn);

} // namespace app
