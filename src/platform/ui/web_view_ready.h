// A window that may show a browser view later is made able to hold one from its start.
// Otherwise the first such view makes the toolkit replace the window's native window with
// one that can compose it, and every key typed meanwhile (while the browser engine starts,
// seconds) goes to the window that is gone.
#pragma once

class QWidget;

namespace platform {

// Call before `window` is first shown; nothing on a platform that draws no windows.
void MakeReadyForWebViews(QWidget* window);

} // namespace platform
