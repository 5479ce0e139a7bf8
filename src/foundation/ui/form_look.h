// The common look every form and docked frame gives itself when it is created, and the
// shared UI font the look uses.
#pragma once

#include <QFont>

class QObject;
class QWidget;

namespace foundation {

// Cursor arguments: the hand over clickable controls (option HandPoint) or the default.
inline constexpr int crHandPoint = -21;
inline constexpr int crDefault = 0;
int FormCursor();  // crHandPoint when HandPoint is on

// Makes the UI font from the system's general font (sizes of 14 or more one smaller,
// 10 or less one larger at 96 dots per inch). The tab bar, when given, takes it; tool
// tips take its size. Called once while the main window is created.
void InitUiFont(QWidget* documentTabBar = nullptr);
bool UiFontExists();
QFont UiFont();
// Forgets the UI font (tests: a system without one).
void ClearUiFont();

// The "font" property of a component, when it has one.
bool GetComponentFont(const QObject* component, QFont& font);
// Sets a font property of the component by name when it has one; false otherwise.
bool SetComponentFontProperty(QObject* component, const char* name, const QFont& font);

// Captions, cursors, fonts of memos and the named boxes, splitter widths, then every
// component through ApplyThemeToComponent without the look's colours. Safe before the
// form is shown and for any mix of widgets; dock widgets' frames are treated in turn.
void PrepareFormLook(QWidget* form, int cursor);

// The fixed-pitch font of terminals and build information ("Consolas", 15 pixels high;
// DejaVu Sans Mono where it is missing).
QFont TerminalFont();

} // namespace foundation
