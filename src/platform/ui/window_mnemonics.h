// Alt and a letter in a tool window: the letter a control of that window underlines wins
// over the shortcuts of the window that owns it, which the toolkit otherwise also offers to
// a tool window's keys (so that its owner's menu bar would open instead).
#pragma once

class QWidget;

namespace platform {

// While `window` has the keyboard, Alt with a letter that one of its shown, enabled
// controls underlines (a button, a labelled field, a group, a tab) goes to that control:
// a button is clicked, a field takes the focus, a tab is shown; a letter several controls
// share moves the focus from one to the next. Other keys go on as before.
void KeepMnemonicsInWindow(QWidget* window);

} // namespace platform
