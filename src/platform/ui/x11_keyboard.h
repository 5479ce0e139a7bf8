// The keyboard as the X server maps it, for the code that speaks to the server itself.
#pragma once

#include <cstdint>
#include <vector>

#include <xcb/xcb.h>

namespace platform {

// For each key code from `first` on, `perKey` symbols (0 where none); empty when the server
// did not answer.
struct TKeyboardMapping {
    int first = 0;
    int perKey = 0;
    std::vector<xcb_keysym_t> symbols;

    int KeyCount() const { return perKey > 0 ? static_cast<int>(symbols.size()) / perKey : 0; }
    xcb_keysym_t Symbol(int key, int column) const { return symbols[static_cast<size_t>(key * perKey + column)]; }
};

TKeyboardMapping ReadKeyboardMapping(xcb_connection_t* connection);

} // namespace platform
