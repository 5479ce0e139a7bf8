/*
 * Asks the X server for its whole key code range and copies the answer.
 */
#include "platform/ui/x11_keyboard.h"

#include <cstdlib>

namespace platform {

TKeyboardMapping ReadKeyboardMapping(xcb_connection_t* connection) {
    TKeyboardMapping mapping;
    const xcb_setup_t* setup = xcb_get_setup(connection);
    // Both ends count, hence + 1: codes 8 to 255 make 248 keys.
    const int count = setup->max_keycode - setup->min_keycode + 1;
    xcb_get_keyboard_mapping_reply_t* reply =
        xcb_get_keyboard_mapping_reply(connection, xcb_get_keyboard_mapping(connection, setup->min_keycode, count), nullptr);
    if (!reply) return mapping;
    const xcb_keysym_t* symbols = xcb_get_keyboard_mapping_keysyms(reply);
    mapping.first = setup->min_keycode;
    mapping.perKey = reply->keysyms_per_keycode;
    mapping.symbols.assign(symbols, symbols + xcb_get_keyboard_mapping_keysyms_length(reply));
    // The symbols lie inside the reply, so they are copied before it is freed.
    std::free(reply);
    return mapping;
}

} // namespace platform
