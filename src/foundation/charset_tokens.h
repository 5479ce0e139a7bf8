// Encoding-code tokens of files and settings, the ANSI code page of a Windows locale,
// and the two Windows version queries (fixed answers: there is no Windows here).
#pragma once

#include <cstdint>
#include <string_view>

#include "foundation/ansi_string.h"
#include "foundation/encoding_code.h"

namespace foundation {

// "UTF16", "UTF8", "ISO-8859-1".."ISO-8859-9", "WINDOWS-CP", "WINDOWS-1250".."WINDOWS-1258";
// empty for 0 and codes above 22. The highest bit is ignored (129 is written as 1 is).
AnsiString EncodingCodeToToken(unsigned code);

// The reverse, ignoring letter case; "UTF16" reads as 2 (little endian), since both
// UTF-16 codes are written alike. Anything else gives 0.
TEncodingCode TokenToEncodingCode(std::string_view token);

// The ANSI code page Windows gives a locale identifier (1045 -> 1250); 0 when not listed.
int LocaleToAnsiCodePage(std::uint32_t localeId);

// The program behaves as on a current Windows NT system: callers that pick between old
// and new platform behaviour take the new one. Both always answer true.
bool IsWindowsNT();
bool IsWindowsVistaOrLater();

} // namespace foundation
