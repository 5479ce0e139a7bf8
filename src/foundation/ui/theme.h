// The light and dark look of the widgets: Fusion with a dark palette, or the platform's
// own style and palette; icon images that fall back to built-in ones.
#pragma once

#include <QIcon>
#include <QPalette>
#include <QString>

class QWidget;

namespace foundation {

// The palette of the current look's colours (window, text, bars, highlight).
QPalette ThemePalette();

// Switches the application's look at run time (isDarkMode is set to dark). The first
// call remembers the style and palette the light look returns to.
void ApplyLook(bool dark);

// The UI font and, with themeColours, the current look's colours for one widget.
void ApplyThemeToComponent(QWidget* widget, bool themeColours);

// An image of an icon set; a missing or unreadable file gives the built-in fallback
// (never an error: start-up must go on).
QIcon LoadIconImage(const QString& path, const QIcon& fallback);

} // namespace foundation
