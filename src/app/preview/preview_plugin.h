// The previews in the program: the preview pane's tool window, the browser and external
// tool menus, and the commands behind them (the View menu's preview, the default browser,
// the search for browsers, the refresh of the dynamic preview, the pane's position).
// Only the program links this library, so that nothing else pays for the browser engine.
#pragma once

#include <functional>

#include "foundation/ansi_string.h"

namespace app {

class TMainFormx;
class TPreviewPane;

// Before the main window is made: the pane's tool window.
void RegisterPreviewPanel();
// Once the window exists: menus, commands and the data module's preview hooks.
void InstallPreview(TMainFormx& window);
void UninstallPreview();

// The pane docked where the stored choice (beside or below the editor) puts it; a floating
// pane stays where the user put it.
void ApplyPreviewPosition(TMainFormx& window);
// The pane when its tool window was made (nullptr before).
TPreviewPane* PreviewPane(const TMainFormx& window);
// Rebuilds the browser and tool menus from the two lists.
void BuildBrowserAndToolMenus(TMainFormx& window);
// HTML Tidy for the markup the visual view gives back when it is left (true when the text
// was formatted); without one the markup is not formatted.
// The current document back from the visual view to the source editor (its changes copied
// back first), then `then`; at once when it is not in the visual view.
void LeaveVisualMode(TMainFormx& window, std::function<void()> then);
void SetVisualViewTidy(std::function<bool(foundation::AnsiString&)> tidy);

} // namespace app
