// Which main-window commands can be used in which editing state: the source group needs a
// document shown as source, the document group any current document; the folding commands
// also need code folding on. Tab navigation follows the number of tabs and the selection.
#pragma once

#include <optional>
#include <string_view>

namespace app {

// 0 no current document, 1 shown as source, 2 in the visual view.
enum class TEditingState { None = 0, Source = 1, Visual = 2 };

// The enabled state a command takes in that editing state; nullopt for a command that
// the editing state does not govern (it keeps its own state).
std::optional<bool> CommandEnabledInState(std::string_view action, TEditingState state, bool codeFolding);

// The same for the tab navigation commands, from the number of tabs and the selected one.
std::optional<bool> TabNavigationEnabled(std::string_view action, int tabCount, int selectedTab);

// What the clipboard and undo commands look at in the current document.
struct TEditFacts {
    bool canUndo = false;
    bool canRedo = false;
    bool editorFocused = false;
    bool hasSelection = false;
    bool clipboardHasText = false;
    bool operator==(const TEditFacts&) const = default;
};
// Undo, redo, cut, copy and paste, checked while the program is idle; nullopt for other
// commands. In the visual view they stay on: the view runs them on its own selection and
// undo history.
std::optional<bool> EditCommandEnabled(std::string_view action, TEditingState state, const TEditFacts& facts);

} // namespace app
