// Keys as the editor's bindings name them: Windows virtual-key codes and the modifier set.
#pragma once

#include <cstdint>

#include "editor/model/memo_types.h"

namespace editor {

// Modifier keys of a key stroke. Bindings use Shift, Alt and Ctrl; Meta (the logo key) is
// never part of a binding, so a stroke that carries it matches no binding at all. The
// mouse buttons come only with mouse events (gutter clicks).
enum TShiftFlag { ssShift, ssAlt, ssCtrl, ssMeta, ssLeft, ssRight, ssMiddle };
using TShiftState = EnumSet<TShiftFlag>;

// A key and the modifiers held with it.
struct TKeyStroke {
    uint16_t Key = 0;
    TShiftState Shift;
    bool operator==(const TKeyStroke&) const = default;
};

// Virtual-key codes. Letters and digits are their upper-case ASCII codes ('A', '7').
inline constexpr uint16_t VK_BACK = 0x08;
inline constexpr uint16_t VK_TAB = 0x09;
inline constexpr uint16_t VK_CLEAR = 0x0C;
inline constexpr uint16_t VK_RETURN = 0x0D;
inline constexpr uint16_t VK_SHIFT = 0x10;
inline constexpr uint16_t VK_CONTROL = 0x11;
inline constexpr uint16_t VK_MENU = 0x12;  // Alt
inline constexpr uint16_t VK_PAUSE = 0x13;
inline constexpr uint16_t VK_CAPITAL = 0x14;
inline constexpr uint16_t VK_ESCAPE = 0x1B;
inline constexpr uint16_t VK_SPACE = 0x20;
inline constexpr uint16_t VK_PRIOR = 0x21;  // PgUp
inline constexpr uint16_t VK_NEXT = 0x22;   // PgDn
inline constexpr uint16_t VK_END = 0x23;
inline constexpr uint16_t VK_HOME = 0x24;
inline constexpr uint16_t VK_LEFT = 0x25;
inline constexpr uint16_t VK_UP = 0x26;
inline constexpr uint16_t VK_RIGHT = 0x27;
inline constexpr uint16_t VK_DOWN = 0x28;
inline constexpr uint16_t VK_PRINT = 0x2A;
inline constexpr uint16_t VK_SNAPSHOT = 0x2C;
inline constexpr uint16_t VK_INSERT = 0x2D;
inline constexpr uint16_t VK_DELETE = 0x2E;
inline constexpr uint16_t VK_HELP = 0x2F;
inline constexpr uint16_t VK_LWIN = 0x5B;
inline constexpr uint16_t VK_RWIN = 0x5C;
inline constexpr uint16_t VK_APPS = 0x5D;
inline constexpr uint16_t VK_NUMPAD0 = 0x60;  // ..VK_NUMPAD9 = 0x69
inline constexpr uint16_t VK_MULTIPLY = 0x6A;
inline constexpr uint16_t VK_ADD = 0x6B;
inline constexpr uint16_t VK_SEPARATOR = 0x6C;
inline constexpr uint16_t VK_SUBTRACT = 0x6D;
inline constexpr uint16_t VK_DECIMAL = 0x6E;
inline constexpr uint16_t VK_DIVIDE = 0x6F;
inline constexpr uint16_t VK_F1 = 0x70;  // ..VK_F24 = 0x87
inline constexpr uint16_t VK_F24 = 0x87;
inline constexpr uint16_t VK_NUMLOCK = 0x90;
inline constexpr uint16_t VK_SCROLL = 0x91;
inline constexpr uint16_t VK_LSHIFT = 0xA0;
inline constexpr uint16_t VK_RSHIFT = 0xA1;
inline constexpr uint16_t VK_LCONTROL = 0xA2;
inline constexpr uint16_t VK_RCONTROL = 0xA3;
inline constexpr uint16_t VK_LMENU = 0xA4;
inline constexpr uint16_t VK_RMENU = 0xA5;
// Punctuation keys, named by what they type on the US layout.
inline constexpr uint16_t VK_OEM_1 = 0xBA;       // ; :
inline constexpr uint16_t VK_OEM_PLUS = 0xBB;    // = +
inline constexpr uint16_t VK_OEM_COMMA = 0xBC;   // , <
inline constexpr uint16_t VK_OEM_MINUS = 0xBD;   // - _
inline constexpr uint16_t VK_OEM_PERIOD = 0xBE;  // . >
inline constexpr uint16_t VK_OEM_2 = 0xBF;       // / ?
inline constexpr uint16_t VK_OEM_3 = 0xC0;       // ` ~
inline constexpr uint16_t VK_OEM_4 = 0xDB;       // [ {
inline constexpr uint16_t VK_OEM_5 = 0xDC;       // \ |
inline constexpr uint16_t VK_OEM_6 = 0xDD;       // ] }
inline constexpr uint16_t VK_OEM_7 = 0xDE;       // ' "
inline constexpr uint16_t VK_OEM_102 = 0xE2;     // the extra key of 102-key keyboards

// A key that only modifies others (Shift, Ctrl, Alt, the logo keys, the lock keys).
constexpr bool IsModifierKey(uint16_t key) {
    switch (key) {
    case VK_SHIFT: case VK_CONTROL: case VK_MENU: case VK_CAPITAL: case VK_NUMLOCK:
    case VK_SCROLL: case VK_LWIN: case VK_RWIN: case VK_LSHIFT: case VK_RSHIFT:
    case VK_LCONTROL: case VK_RCONTROL: case VK_LMENU: case VK_RMENU:
        return true;
    default:
        return false;
    }
}

// The key that types `c` on the US layout (without Shift for the lower of the two
// characters a key types), 0 when none does. The default answer of the layout query
// that key-mapping schemes use for "Ctrl + the key that types [".
constexpr uint16_t UsLayoutKeyForCharacter(char c) {
    if (c >= 'a' && c <= 'z') return static_cast<uint16_t>(c - 'a' + 'A');
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return static_cast<uint16_t>(c);
    switch (c) {
    case ' ': return VK_SPACE;
    case ';': case ':': return VK_OEM_1;
    case '=': case '+': return VK_OEM_PLUS;
    case ',': case '<': return VK_OEM_COMMA;
    case '-': case '_': return VK_OEM_MINUS;
    case '.': case '>': return VK_OEM_PERIOD;
    case '/': case '?': return VK_OEM_2;
    case '`': case '~': return VK_OEM_3;
    case '[': case '{': return VK_OEM_4;
    case '\\': case '|': return VK_OEM_5;
    case ']': case '}': return VK_OEM_6;
    case '\'': case '"': return VK_OEM_7;
    case '!': return '1';
    case '@': return '2';
    case '#': return '3';
    case '$': return '4';
    case '%': return '5';
    case '^': return '6';
    case '&': return '7';
    case '*': return '8';
    case '(': return '9';
    case ')': return '0';
    default: return 0;
    }
}

} // namespace editor
