// Reading a .sql file into program text: decoded once, by the file's own encoding, so
// the worker's single conversion to the server's character set gives the real characters.
#pragma once

#include <string_view>

#include "foundation/ansi_string.h"
#include "foundation/encoding_code.h"

namespace database {

using foundation::AnsiString;

// The encoding of a .sql file's bytes: a byte-order mark, else UTF-8 when the bytes are
// well-formed UTF-8 beyond ASCII, else the program's own code page.
foundation::TEncodingCode DetectSqlFileEncoding(std::string_view bytes);

// The file as program text; raises foundation's read errors like LoadFileToString.
AnsiString LoadSqlFile(const AnsiString& path);

} // namespace database
