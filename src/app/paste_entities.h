// The paste of Unicode text as character references: what the editor inserts for a text on
// the clipboard when the settings ask for Unicode to be pasted as entities.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "foundation/ansi_string.h"

namespace app {

// ASCII stays, the Polish letters become the program's ANSI letters, every other character
// a decimal reference ("&#228;"; one per code point, also beyond U+FFFF). The text ends at
// its first NUL.
foundation::AnsiString UnicodeToPasteEntities(std::u16string_view text);

// The same as lines (split at CR LF, CR or LF; a final break leaves an empty line), with the
// '&' offsets, in the lines joined by CR LF, of the references written out in `text` to
// characters outside the code page: those are text, not the characters they name.
struct TPasteLines {
    std::vector<std::string> lines;
    std::vector<size_t> literals;
};
TPasteLines UnicodeToPasteLines(std::u16string_view text);

} // namespace app
