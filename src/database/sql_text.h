// Shared SQL text helpers for the statement builders, the query model, the worker and the
// exporter: quoted identifiers, quoted string literals and the default values that are
// expressions rather than texts.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "foundation/ansi_string.h"

namespace database {

using foundation::AnsiString;

// `name` with every backquote inside doubled, so that any name stays one identifier.
AnsiString QuoteSqlIdentifier(std::string_view name);

// 'text' with apostrophes and backslashes doubled (the server's default mode reads a
// backslash as an escape; the tool never sets NO_BACKSLASH_ESCAPES).
AnsiString QuoteSqlString(std::string_view text);

// The export form of a text value, escaped as a dump escapes it: backslash, apostrophe and
// quote behind a backslash, NUL, LF, CR and Ctrl+Z as \0 \n \r \Z (O'Brien\x ->
// 'O\'Brien\\x'), so that the mariadb client reads the file back without --binary-mode.
AnsiString QuoteSqlStringBackslash(std::string_view text);

// The value of a quoted text as the server writes one ('O''B\\x'): apostrophes doubled or
// escaped, backslash escapes. False when the text is not one whole quoted text.
bool UnquoteSqlString(std::string_view sql, AnsiString& value);

// True for the default values that name the current time: CURRENT_TIMESTAMP, NOW(),
// LOCALTIME, LOCALTIMESTAMP with or without "()" or a precision, in any letter case.
bool IsCurrentTimestampExpression(std::string_view value);

// An ENUM or SET type from its items: kind("a",'b'...) with every item quoted.
AnsiString BuildEnumType(std::string_view kind, const std::vector<AnsiString>& items);

// Case-insensitive comparison of ASCII letters (names and keywords).
bool SameTextAscii(std::string_view a, std::string_view b);
AnsiString UpperAscii(std::string_view s);
AnsiString TrimBlanks(std::string_view s);

} // namespace database

namespace database {
// Program text of a UTF-8 literal (the designed Polish texts).
AnsiString FromUtf8(std::string_view utf8);
} // namespace database
