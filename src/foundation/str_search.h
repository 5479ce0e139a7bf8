// The string library's core: letter-case tables with the national alphabet,
// character classes and the search routines. Positions are 1-based, 0 is "none",
// a negative start position asks for letter case to be ignored.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <string_view>

namespace foundation {

using CharSet256 = std::bitset<256>;

// Process-wide tables, built once at start-up (ASCII letters until the program installs
// its code page's letters, InstallCodePageCaseAlphabet).
extern std::array<unsigned char, 256> CaseToggleTable;
extern std::array<unsigned char, 256> LowerCaseTable;
extern std::array<unsigned char, 256> UpperCaseTable;
extern CharSet256 LetterChars;       // letters of the alphabet and the blank
extern CharSet256 LetterDigitChars;  // LetterChars and "0".."9"
extern const CharSet256 DigitChars;  // "0".."9" and the blank

// The national alphabet of Windows-1250 (the Polish letters).
extern const char* const kPolishLowerAlphabet;  // " aąbcćdeęfghijklłmnńoópqrsśtuvwxyzźż"
extern const char* const kPolishUpperAlphabet;  // " AĄBCĆDEĘFGHIJKLŁMNŃOÓPQRSŚTUVWXYZŹŻ"

bool SetCaseAlphabet(std::string_view lower, std::string_view upper);
// Back to the 26 ASCII letters (the state before the program's set-up).
void ResetCaseAlphabet();
// The program's letter case, installed once as it starts: the letters of the code page
// `codePage` (0: the program's own, platform::AnsiCodePage()): each letter of the page whose
// other case the page holds too (under windows-1250 the national alphabet above and the
// page's other letters, é, ü, š, ř, ő ...).
// The tables then hold that page's bytes: text in another encoding (a file's UTF-8 bytes)
// is decoded before letter case touches it.
void InstallCodePageCaseAlphabet(int codePage = 0);

inline char UpCaseChar(char c) { return static_cast<char>(UpperCaseTable[static_cast<unsigned char>(c)]); }
inline char LowCaseChar(char c) { return static_cast<char>(LowerCaseTable[static_cast<unsigned char>(c)]); }
inline char ToggleCaseChar(char c) { return static_cast<char>(CaseToggleTable[static_cast<unsigned char>(c)]); }
bool IsAlphaNumChar(char c);
bool SameCharIgnoreCase(char a, char b);
// An ASCII letter that no byte but its own two cases upcases to: a search for it, letter
// case ignored, may then look at those two bytes alone.
bool UpCasedOnlyFromItsAsciiCases(char c);
bool IsNumericText(std::string_view text);
bool IsAlphaText(std::string_view text);
bool IsAlphaNumText(std::string_view text);

int FindForward(std::string_view text, std::string_view sub, int pos);
int FindExact(std::string_view text, std::string_view sub, int pos);
int FindBackward(std::string_view text, std::string_view sub, int pos);
int FindFast(std::string_view text, std::string_view sub, int pos);

int FirstDifferencePos(std::string_view text, std::string_view other, int pos);
bool MatchesAnyAt(std::string_view text, std::string_view items, int pos, int itemLength);

int FindCharForward(std::string_view text, char c, int pos);
int FindCharBackward(std::string_view text, char c, int pos);
int FirstCharNotEqual(std::string_view text, char c);
int LastCharNotEqual(std::string_view text, char c);

int FindCharOfSet(std::string_view text, std::string_view list, int pos);
int FindCharOfSetOutsideQuotes(std::string_view text, std::string_view list, int pos);
int FindCharOfSetBackward(std::string_view text, std::string_view list, int pos);
int CountCharsOf(std::string_view text, std::string_view list, int pos);

} // namespace foundation
