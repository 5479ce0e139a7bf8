// The logic of the number input dialog (go to line) and the integer conversion the text
// model's settings use.
#pragma once

#include <string>
#include <string_view>

#include "foundation/ansi_string.h"

namespace editor {

// Reads a decimal integer (surrounding blanks allowed). Raises foundation::Error
// "'<text>' is not a valid integer value" for anything else.
int StrToIntChecked(std::string_view text);

// What the dialog's edit field shows for a value, and the value read back on OK.
foundation::AnsiString NumberInputText(int value);
int ReadNumberInput(std::string_view text);

} // namespace editor
