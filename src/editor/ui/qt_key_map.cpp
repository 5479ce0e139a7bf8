// Qt keys and modifiers to virtual-key codes and the bindings' modifier set.
#include "editor/ui/qt_key_map.h"

#include <QGuiApplication>
#include <QKeyEvent>

namespace editor {

namespace {

// Turns Qt key events into virtual-key strokes, so that bindings match keys and not the characters
// a layout puts on them. KeyStrokeFromEvent decides whether the scan code can be used, and
// KeyStrokeFromQt joins the key code to the modifiers. VirtualKeyFromQt first tries the keypad or
// the digit row, then the letter, digit and function key ranges, and last a table. In the first
// two helpers 0 means "not mine" and passes the key on to the next step.
uint16_t KeypadKey(int qtKey) {
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return static_cast<uint16_t>(VK_NUMPAD0 + (qtKey - Qt::Key_0));
    switch (qtKey) {
    case Qt::Key_Asterisk: return VK_MULTIPLY;
    case Qt::Key_Plus: return VK_ADD;
    case Qt::Key_Minus: return VK_SUBTRACT;
    case Qt::Key_Period:
    case Qt::Key_Comma: return VK_DECIMAL;
    case Qt::Key_Slash: return VK_DIVIDE;
    default: return 0;  // navigation keys of the pad: as the main keys
    }
}

// X11/xkb key codes of the digit row: 10 is the key of "1", 19 the key of "0".
uint16_t DigitRowKey(uint32_t scanCode) {
    // An unknown scan code, 0, fails this test too, and the Qt key then decides.
    if (scanCode < 10 || scanCode > 19) return 0;
    // The key of "0" stands at the end of the row but its code comes before '1', so it is handled
    // apart: 10 gives '1', 18 gives '9', 19 gives '0'.
    return scanCode == 19 ? '0' : static_cast<uint16_t>('1' + (scanCode - 10));
}

} // namespace

uint16_t VirtualKeyFromQt(int qtKey, Qt::KeyboardModifiers modifiers, uint32_t scanCode) {
    // Qt gives pad digits the same key values as the digit row, so the modifier must be tested
    // before the ranges below: Key_5 becomes VK_NUMPAD0 + 5 with it and '5' without it.
    if (modifiers & Qt::KeypadModifier) {
        if (const uint16_t key = KeypadKey(qtKey)) return key;
    } else if (const uint16_t digit = DigitRowKey(scanCode)) {
        // The position wins over the character: on a French layout the key of "1" arrives as
        // Key_Ampersand with scan code 10 and gives '1', where the table below would give '7'.
        return digit;
    }
    // Both numberings run in sequence within these ranges, so an offset is enough: Key_F5 is four
    // past Key_F1 and gives VK_F1 + 4.
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return static_cast<uint16_t>('A' + (qtKey - Qt::Key_A));
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return static_cast<uint16_t>('0' + (qtKey - Qt::Key_0));
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return static_cast<uint16_t>(VK_F1 + (qtKey - Qt::Key_F1));
    switch (qtKey) {
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Clear: return VK_CLEAR;
    case Qt::Key_Return:
    // The pad's Enter is not in KeypadKey, so it arrives here and equals the main Return.
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Alt:
    case Qt::Key_AltGr: return VK_MENU;
    case Qt::Key_Pause: return VK_PAUSE;
    case Qt::Key_CapsLock: return VK_CAPITAL;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Print: return VK_SNAPSHOT;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Delete: return VK_DELETE;
    case Qt::Key_Help: return VK_HELP;
    case Qt::Key_Meta: return VK_LWIN;
    case Qt::Key_Menu: return VK_APPS;
    case Qt::Key_NumLock: return VK_NUMLOCK;
    case Qt::Key_ScrollLock: return VK_SCROLL;
    // Punctuation, by the key that carries it on the US layout.
    case Qt::Key_Semicolon:
    case Qt::Key_Colon: return VK_OEM_1;
    case Qt::Key_Equal:
    // Only a plus from outside the pad gets this far; the pad's plus has already returned VK_ADD.
    // Minus, comma, period, slash and asterisk are split the same way.
    case Qt::Key_Plus: return VK_OEM_PLUS;
    case Qt::Key_Comma:
    case Qt::Key_Less: return VK_OEM_COMMA;
    case Qt::Key_Minus:
    case Qt::Key_Underscore: return VK_OEM_MINUS;
    case Qt::Key_Period:
    case Qt::Key_Greater: return VK_OEM_PERIOD;
    case Qt::Key_Slash:
    case Qt::Key_Question: return VK_OEM_2;
    case Qt::Key_QuoteLeft:
    case Qt::Key_AsciiTilde: return VK_OEM_3;
    case Qt::Key_BracketLeft:
    case Qt::Key_BraceLeft: return VK_OEM_4;
    case Qt::Key_Backslash:
    case Qt::Key_Bar: return VK_OEM_5;
    case Qt::Key_BracketRight:
    case Qt::Key_BraceRight: return VK_OEM_6;
    case Qt::Key_Apostrophe:
    case Qt::Key_QuoteDbl: return VK_OEM_7;
    // The shifted digit row.
    case Qt::Key_Exclam: return '1';
    // Reached when the scan code names no digit key: Key_At with scan code 0 gives '2'.
    case Qt::Key_At: return '2';
    case Qt::Key_NumberSign: return '3';
    case Qt::Key_Dollar: return '4';
    case Qt::Key_Percent: return '5';
    case Qt::Key_AsciiCircum: return '6';
    case Qt::Key_Ampersand: return '7';
    case Qt::Key_Asterisk: return '8';
    case Qt::Key_ParenLeft: return '9';
    case Qt::Key_ParenRight: return '0';
    default: return 0;
    }
}

TShiftState ShiftStateFromQt(Qt::KeyboardModifiers modifiers) {
    TShiftState shift;
    shift.Set(ssShift, modifiers & Qt::ShiftModifier);
    shift.Set(ssCtrl, modifiers & Qt::ControlModifier);
    shift.Set(ssAlt, modifiers & Qt::AltModifier);
    shift.Set(ssMeta, modifiers & Qt::MetaModifier);
    return shift;
}

TKeyStroke KeyStrokeFromQt(int qtKey, Qt::KeyboardModifiers modifiers, uint32_t scanCode) {
    TKeyStroke stroke{VirtualKeyFromQt(qtKey, modifiers, scanCode), ShiftStateFromQt(modifiers)};
    // Backtab is Shift+Tab, whether or not the platform reports the Shift.
    if (qtKey == Qt::Key_Backtab) stroke.Shift.Include(ssShift);
    return stroke;
}

TKeyStroke KeyStrokeFromEvent(const QKeyEvent& event) {
    const QString platform = QGuiApplication::platformName();
    // Elsewhere native scan codes are numbered differently, and a value from 10 to 19 would be
    // mistaken for a digit key, so 0 is passed instead.
    const bool xkbCodes = platform == QLatin1String("xcb") || platform.startsWith(QLatin1String("wayland"));
    return KeyStrokeFromQt(event.key(), event.modifiers(), xkbCodes ? event.nativeScanCode() : 0);
}

bool EventTypesText(const QKeyEvent& event) {
    if (event.text().isEmpty()) return false;
    // Ctrl with a letter can carry a control character as its text, so having text is not enough.
    // Shift is not tested because it only selects another character.
    return !(event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

} // namespace editor
