// The images of the main window's commands: freedesktop icon names looked up in the
// installed icon theme.
#pragma once

#include <QIcon>

namespace app {

// Where the desktop names no icon theme (or one without the standard names), the names
// are looked up in Adwaita.
void UseActionIconTheme();
// The image of a command's icon name; null for an empty name or one the theme lacks.
QIcon ActionIcon(const char* iconName);

} // namespace app
