// The toolkit's X11 keyboard input builds the locale's compose table at the first key press
// of the process, several milliseconds the first key typed would wait for. This readies it
// while the program is idle, before the user types.
#pragma once

namespace platform {

// From now on, at the first moment a window of the program is active with a text input in
// focus and no key was pressed yet, one press of a key that types nothing (one with no
// symbol on the keyboard) is sent to that window and taken away before any widget sees it.
// Nothing happens off X11, once a key was pressed, or when the keyboard has no such key.
void WarmUpKeyboardInput();

} // namespace platform
