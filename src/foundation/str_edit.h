// The string library's editing half: in-place edits, copies and padding, substring
// replacement, tokens, delimited lists, number texts and paths for display.
// Positions are 1-based and 0 is "none", as in str_search.h.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/ansi_string.h"

namespace foundation {

// In-place deletions keep the string's length: the kept characters move to the front,
// the freed tail is filled with blanks, and the result is the number kept.
int DeleteCharInPlace(std::string& s, char c);
int DeleteRangeInPlace(std::string& s, int pos, int count);
int DeleteCharsOfInPlace(std::string& s, std::string_view list);
int KeepAlphaNumInPlace(std::string& s);

bool ConsistsOfChars(std::string_view text, std::string_view list);
void ReplaceChar(std::string& s, char oldChar, char newChar);
void ReplaceCharsOf(std::string& s, std::string_view list, char newChar);
void TranslateChars(std::string& s, std::string_view from, std::string_view to);
void FillCharsAt(std::string& s, int pos, int count, char c);

// Letter case of a range.
void UpperCaseCharsAt(std::string& s, int pos, int count);
// Upper case as the system knows it for the whole ANSI code page (not only the alphabet).
void AnsiUpperCaseCharsAt(std::string& s, int pos, int count);
void CapitalizeWords(std::string& s);

AnsiString CopyLeft(std::string_view text, int count);
AnsiString CopyMid(std::string_view text, int pos, int count);
AnsiString CopyFrom(std::string_view text, int pos);
AnsiString RepeatChar(char c, int count);
void PadLeftInPlace(std::string& s, char c, int width);
AnsiString PadLeft(std::string_view text, char c, int width);
int MaxOf(int a, int b);
AnsiString BoolToTrueFalse(bool b);

int CountChar(std::string_view text, char c, int pos);
int CountCharUpTo(std::string_view text, char c, int pos);
AnsiString TrimLeftChar(std::string_view text, char c);
AnsiString TrimRightChar(std::string_view text, char c);
AnsiString TrimChar(std::string_view text, char c);

// Returns the number of replacements. With ignoreCase, matching is FindForward's with a
// negative position ("?" matches any character); without it, FindExact's.
int ReplaceSubstrings(std::string& s, std::string_view oldText, std::string_view newText, bool ignoreCase);
int ReplaceSubstringsExact(std::string& s, std::string_view oldText, std::string_view newText);

// Tokens: pos is in/out; it becomes 0 when the text is used up.
AnsiString NextToken(std::string_view text, std::string_view delims, int& pos);
AnsiString NextTokenSkipEmpty(std::string_view text, std::string_view delims, int& pos);
AnsiString ExtractBetweenFast(std::string_view text, std::string_view opening, std::string_view closing,
                              int& pos);

// The process-wide delimiter of InsertListItem ("," at start-up).
char ListDelimiter();
bool SetListDelimiter(char c);
bool InsertListItem(std::string& list, std::string_view item, int pos);

AnsiString IntToBinText(std::int32_t value);
std::int32_t BinTextToInt(std::string_view s);
std::int32_t HexTextToInt(std::string_view s);

// Paths for display. The folder separator is "/" on this system.
bool ShortenPathText(std::string& path, int maxLen);
// Removes trailing blanks and makes the path end with the folder separator.
void AddTrailingBackslash(std::string& path);
AnsiString ExpandCharRanges(std::string_view list);

// Login name of the current user; empty when the system does not tell.
AnsiString GetLoggedUserName();

} // namespace foundation
