// The submenus of the project menu: the clean-up of auxiliary files, the application
// commands of Node.js-based projects (run through the terminal page) and the preview
// mappings (also shown by the View menu).
#pragma once

#include <functional>

namespace app {
class TMainFormx;
}

namespace projects::ui {

// `refreshPreviews` refreshes the embedded and the dynamic previews after the preview
// mapping changed (with an active document); may be empty.
void InstallProjectSubmenus(app::TMainFormx& window, std::function<void()> refreshPreviews);

// The clean-up of the item with that tag (1 to 4) for the active project.
void CleanupProject(app::TMainFormx& window, int tag);

} // namespace projects::ui
