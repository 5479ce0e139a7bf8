// Text replace and copy helpers: substrings by position, the replace family, line-break
// and list helpers. Positions are 1-based; ignoring letter case compares through the
// upper case of the ANSI code page (Polish letters included).
#pragma once

#include <string_view>
#include <vector>

#include "foundation/ansi_string.h"

namespace foundation {

// At most `count` characters from `start` (below 1 counts as 1); empty when nothing is left.
AnsiString CopyText(std::string_view text, int start, int count);
// The text after the first occurrence of `part` (exact); the whole text without one.
AnsiString TextAfterFirst(std::string_view text, std::string_view part);
// The text before its first CR.
AnsiString FirstLineOf(std::string_view text);
// Multi-line text kept in one stored value: each CR LF as "%1310%", and back.
AnsiString EncodeStoredLineBreaks(std::string_view text);
AnsiString DecodeStoredLineBreaks(std::string_view text);

// The replace family. All scan from the left and replace non-overlapping occurrences, so
// a replacement that holds the pattern is not replaced again; an empty pattern changes
// nothing.
// In place, letter case ignored, "?" literal. Linear in the text's length.
void ReplaceAllText(AnsiString& text, std::string_view pattern, std::string_view replacement);
// A copy, letter case ignored, "?" in the pattern matches any one character.
AnsiString ReplaceAllCopy(std::string_view text, std::string_view pattern, std::string_view replacement);
// In place, exact, "?" literal.
void ReplaceAllExact(AnsiString& text, std::string_view pattern, std::string_view replacement);
// A copy, exact, "?" literal.
AnsiString ReplaceAllCopyExact(std::string_view text, std::string_view pattern, std::string_view replacement);
AnsiString RemoveAllText(std::string_view text, std::string_view pattern);

inline constexpr int kReplaceMatchCase = 2;
inline constexpr int kReplaceAll = 4;
// In place; exact with kReplaceMatchCase, every occurrence with kReplaceAll, else the first.
void ReplaceTextWithOptions(AnsiString& text, std::string_view pattern, std::string_view replacement, int flags);
AnsiString ReplaceCharCopy(std::string_view text, char from, char to);

// Occurrences of the character at or after `start`.
int CountCharInText(std::string_view text, char c, int start);
// Overwrites positions first..last, limited to the text; nothing when first lies outside
// it or last before first.
void FillTextRange(AnsiString& text, int first, int last, char c);
// The first CR or LF at or after `p` (`end` when none), passing sixteen bytes at a time.
const char* NextLineBreak(const char* p, const char* end);
// Every CR LF, lone CR and lone LF becomes CR LF (an LF CR pair gives two breaks).
void NormalizeLineBreaks(AnsiString& text);
// Appends CR LF to a non-empty text that does not end in CR or LF; true when it did.
bool EnsureTrailingLineBreak(AnsiString& text);
// "ąśćężźółńĄŚĆĘŻŹÓŁŃ" become "ascezzolnASCEZZOLN".
AnsiString StripPolishDiacritics(std::string_view text);
// The plain letter of one of those, or 0.
char PolishLetterPlain(char32_t letter);

// String lists compared ignoring letter case.
void AddUniqueString(std::vector<AnsiString>& list, const AnsiString& text);
// Keeps the first occurrence of each text.
void RemoveDuplicateStrings(std::vector<AnsiString>& list);
// -1, 0 or 1 as item a is shorter than, as long as, or longer than item b.
int CompareStringLength(const std::vector<AnsiString>& list, int a, int b);

} // namespace foundation
