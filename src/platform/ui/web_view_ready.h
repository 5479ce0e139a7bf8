// A window that may show a browser view later is made able to hold one from its start.
// Otherwise the first such view makes the toolkit replace the window's native window with
// one that can compose it, and every key typed meanwhile (while the browser engine starts,
// seconds) goes to the window that is gone.
#pragma once

class QWidget;

namespace platform {

// Readies the window `holder` is in (and any window it is moved to later, such as a tool
// window made floating) for the browser views that may be made inside `holder`. Takes effect
// when called before that window is first shown; harmless after; nothing on a platform that
// draws no windows. Calling it again for the same holder adds nothing.
void MakeReadyForWebViews(QWidget* holder);

} // namespace platform
