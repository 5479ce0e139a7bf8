// Native child windows that were windows of their own. A floating panel holding a browser
// view has a native window (its views' window is embedded in it); docked back, the toolkit
// withdraws that window from the window manager and moves it into the form at once, without
// waiting for the manager to let it go. A manager that handles the withdrawal after the move
// puts the window back on the screen's root, or frames it again as a window of its own: the
// panel then stands empty in the form while its contents float outside it.
#pragma once

namespace platform {

// From now on, a native child window found moved out of its parent by another client is
// put back: from the root at once, from a frame once the manager has let it go (the
// withdrawal asked of it again). Only on X11; further calls for the same application do nothing.
void KeepNativeChildrenInTheirParents();

} // namespace platform
