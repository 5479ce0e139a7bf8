// Qt key events as the editor's bindings see them: virtual-key codes and Shift, Ctrl,
// Alt (and Meta, which no binding uses).
#pragma once

#include <cstdint>

#include <Qt>

#include "editor/keys/key_codes.h"

class QKeyEvent;

namespace editor {

// The virtual key of a Qt key; 0 for keys that have none (letters outside A-Z, dead
// keys). Keys Qt names by the character Shift makes (Key_Exclam, Key_BraceLeft) map to
// the key that carries it on the US layout, so Shift+Ctrl+1 stays the digit key 1. With
// `scanCode` (an X11/xkb key code, 0 when unknown) the digit row maps to the digit keys
// whatever the layout puts on them, as the digit keys' codes do on Windows.
uint16_t VirtualKeyFromQt(int qtKey, Qt::KeyboardModifiers modifiers, uint32_t scanCode = 0);
TShiftState ShiftStateFromQt(Qt::KeyboardModifiers modifiers);
TKeyStroke KeyStrokeFromQt(int qtKey, Qt::KeyboardModifiers modifiers, uint32_t scanCode = 0);
// The event's key stroke (its scan code is used on the xcb and wayland platforms only).
TKeyStroke KeyStrokeFromEvent(const QKeyEvent& event);

// Whether the event would produce a character to type: it carries text and neither Ctrl,
// Alt nor Meta is held (AltGr is none of them).
bool EventTypesText(const QKeyEvent& event);

} // namespace editor
