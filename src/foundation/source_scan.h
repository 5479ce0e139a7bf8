// Source-text scanning helpers: the whole-word and backslash-escape tests, the search for
// a delimiter that skips look-alikes, PHP opening tags, the splitting of SQL text into
// statements, and the making of links from web and e-mail addresses in plain text.
// Positions are 1-based, 0 is "none".
#pragma once

#include <string_view>
#include <vector>

#include "foundation/ansi_string.h"

namespace foundation {

// Letters and digits of the program's code page ("_" is none).
bool IsCodePageAlphaNum(char c);
// False when the character before or after the span is a letter or digit of the code
// page (national letters count, "_" does not).
bool IsWholeWordAt(std::string_view text, int pos, int length);
// True when the run of backslashes that ends at `pos` is odd, so the next character is
// escaped.
bool IsEscapedByBackslash(std::string_view text, int pos);

// The next (forward) or nearest earlier occurrence of `c` from `start` that really
// delimits: with checkFollowing, the character after it must not be in `skipSet` (unless
// "!DOCTYPE" follows or it ends the text); without, the character before it must not be.
int FindDelimiterChar(std::string_view text, char c, int start, bool forward, bool checkFollowing,
                      std::string_view skipSet);

// The next "<?" from `start` (or the last one lying wholly within the first `pos`
// characters; 0 or beyond the end: the whole text) that opens a PHP block: "<?php" in any
// letter case, or any "<?" that is not an XML declaration.
int FindPhpOpenTag(std::string_view text, int start);
int FindPhpOpenTagBack(std::string_view text, int pos);
// True when characters 3 to 6 are "xml" followed by a blank, LF, CR, tab or "-".
bool IsXmlDeclarationStart(std::string_view text);

// Fills the list with the trimmed statements of the SQL text: comments ("/* */", "#",
// "--") blanked, ";" outside quotes (', ", `) ending a statement, empty ones left out.
// Line breaks outside quoted strings become blanks; quoted strings are kept as written.
void SplitSqlStatements(std::string_view sql, std::vector<AnsiString>& list);
// Overwrites every "--" comment outside quoted strings up to the next CR with `fill`.
void BlankSqlLineComments(AnsiString& text, char fill);

// Link-text parts of DecorateUrls, added together.
inline constexpr int kUrlTextScheme = 1;
inline constexpr int kUrlTextHost = 2;
inline constexpr int kUrlTextPort = 4;
inline constexpr int kUrlTextPath = 8;
inline constexpr int kUrlTextFragment = 16;
inline constexpr int kUrlTextQuery = 32;

// Every web or FTP address becomes an A element whose text holds the parts chosen by
// `flags`; a non-empty `style` adds a style attribute.
AnsiString DecorateUrls(std::string_view text, std::string_view style, int flags);
// Every e-mail address becomes a "mailto:" link.
AnsiString DecorateEmails(std::string_view text, std::string_view style);
// "@" neither first nor last, and no "?" or blank.
bool LooksLikeEmailAddress(std::string_view text);

} // namespace foundation
