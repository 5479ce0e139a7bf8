// A window on the server log until the bottom panel's log view takes its place.
#pragma once

class QWidget;

namespace remote::ui {

// Shows the one log window (made on first use), following new lines while it is open.
void ShowServerLogWindow(QWidget* owner);

} // namespace remote::ui
