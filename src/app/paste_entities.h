// The paste of Unicode text as character references: what the editor inserts for a text on
// the clipboard when the settings ask for Unicode to be pasted as entities.
#pragma once

#include <string_view>

#include "foundation/ansi_string.h"

namespace app {

// ASCII stays, the Polish letters become the program's ANSI letters, every other character
// a decimal reference ("&#228;"; one per code point, also beyond U+FFFF). The text ends at
// its first NUL.
foundation::AnsiString UnicodeToPasteEntities(std::u16string_view text);

} // namespace app
