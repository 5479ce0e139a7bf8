// Tag letter-case change of a whole text and the small markup scanners beside it.
#pragma once

#include <string_view>

#include "foundation/ansi_string.h"

namespace documents {

using foundation::AnsiString;

// Puts the names and attribute names of every tag into upper or lower case. Text,
// attribute values (in either quote kind, copied as they stand), PHP and ASP blocks,
// comments, the doctype and the insides of SCRIPT and STYLE elements are left alone;
// runs of blanks inside a tag shrink to one blank.
void ChangeTagCase(bool upper, AnsiString& text);

// 1-based position of the first ch at or after start outside a quoted run, or 0.
int FindCharOutsideQuotes(std::string_view text, char ch, int start);
// The next token separated by sep outside quotes (runs of separators count as one);
// pos moves past the separator, 0 at the end or when out of range.
void NextTokenOutsideQuotes(std::string_view text, char sep, int& pos, AnsiString& token);
// The next tag or block ("<?..?>", "<%..%>", "<!--..-->", other tags with ">" inside
// quotes skipped) from the 1-based start: its start and end (1-based, the ">").
bool FindNextTagOrBlock(std::string_view text, int start, int& tagStart, bool& isSpecial, int& tagEnd);

} // namespace documents
