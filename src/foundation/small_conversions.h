// Small text conversions: hexadecimal text of bytes, identifiers and ASCII names made
// from user text, and a wrap point in long paths shown in labels.
#pragma once

#include <string_view>

#include "foundation/ansi_string.h"

namespace foundation {

// Two upper-case hexadecimal digits per byte.
AnsiString BytesToHexText(std::string_view bytes);
// Half as many bytes as the text has characters (an odd last one is ignored); count
// tells how many pairs were converted before the first that is not hexadecimal, and
// the bytes after those are 0.
AnsiString HexTextToBytes(std::string_view text, int& count);

// Polish letters become their ASCII letters; unless the text is already an identifier,
// every other character that is not an ASCII letter, digit or "_" becomes its decimal
// code ("zażółć gęślą" -> "zazolc32gesla").
AnsiString TextToIdentifier(std::string_view text);
// Polish letters become their ASCII letters and other characters above code 128 become
// "#" and their decimal code, the last character excepted; an empty result gives def.
AnsiString MakeAsciiName(std::string_view text, std::string_view def);

// One blank before the last "/" that stands at or before the fourth character from the
// end, so that a label can wrap the path there.
AnsiString AddWrapPointToPath(std::string_view path);

} // namespace foundation
