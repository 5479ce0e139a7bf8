// The program's internal text: 8-bit ANSI bytes (Windows code page), "&#" references
// for characters the code page cannot hold.
#pragma once

#include <string>

#include "platform/error.h"

namespace foundation {

using AnsiString = std::string;

// Routines that raise throw Error (or a subclass) with the designed message text.
using Error = platform::Error;

} // namespace foundation
