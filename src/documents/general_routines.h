// Text utilities of the general-routines unit: case change that keeps entities, tag and
// comment removal, splitting, attribute values of a page, quotes, charset names, numeric
// references, literal search, text between marks, file extensions and small list helpers.
// Positions count from 1 and 0 means "not found", as in the string library.
#pragma once

#include <functional>

#include <string>
#include <string_view>
#include <vector>

#include "foundation/ansi_string.h"
#include "foundation/encoding_code.h"

namespace documents {

using foundation::AnsiString;

// The text in upper (lower) case; a reference "&...;" keeps its letters, but the stand-in of a
// character outside the code page becomes that of the character's other case (the byte when
// the page holds it), unless `literal` answers for its offset (a reference held as text).
AnsiString ChangeCaseKeepEntities(std::string_view text, bool upper,
                                  const std::function<bool(size_t)>& literal = {});
// The character of the stand-in "&#N;" in the given case, as program text.
AnsiString StandInInCase(std::string_view standIn, bool upper);
// A byte of the ANSI code page in the given case: the byte of that case's letter when the
// page holds it, else the byte itself.
char ByteInCase(char c, bool upper);
// Whether a byte of the ANSI code page is a letter.
bool ByteIsLetter(char c);
AnsiString RemoveHtmlComments(std::string_view text);
AnsiString RemoveTagsFromText(std::string_view text);
void SplitToStrings(std::string_view text, char separator, std::vector<AnsiString>& strings);
AnsiString StripLeadingChar(std::string_view text, char ch);
// Appends the value of `attrName` in every `tagName` tag of the text (duplicates kept);
// an attribute name inside a quoted value of another attribute is not taken.
void CollectAttributeValues(std::string_view text, std::string_view tagName, std::string_view attrName,
                            std::vector<AnsiString>& list);
// Whether a string (double or single quotes, backslash escapes) is open after the
// 1-based position.
bool IsInsideQuotesAt(std::string_view text, int position);
foundation::TEncodingCode CharsetToEncoding(std::string_view charset);
// The text as UTF-16 with every numeric reference replaced by its character; a value
// above U+FFFF becomes its surrogate pair (the whole code point is kept).
std::u16string DecodeNumericEntitiesToWide(std::string_view text);
AnsiString ConvertIsoPolishToCp1250(std::string_view text);
int FindTextForward(std::string_view text, std::string_view sub, int start);
int FindTextBackward(std::string_view text, std::string_view sub, int limit);
void GetTextBetween(std::string_view text, std::string_view startMark, std::string_view endMark,
                    AnsiString& between, int& position);
// Replaces the file name's extension (the text after the last "." of the name part)
// with newExt; a name without extension gets newExt appended. Empty newExt: result
// unchanged.
void ReplaceFileExt(std::string_view fileName, std::string_view newExt, AnsiString& result);
AnsiString RemoveTextIgnoringCase(std::string_view text, std::string_view sub);
void ListFolderFiles(const AnsiString& folder, const AnsiString& masks, std::vector<AnsiString>& list);
AnsiString ClearBracketContents(std::string_view text);
void SplitBlockOffset(int value, int& block, int& offset);

} // namespace documents
