// Comment and string blanking in script text: comments (and strings) overwritten by a
// fill character so that every position found afterwards is that of the original text.
// Positions are 1-based; a caret of -1 means none on input and "inside a comment" on output.
#pragma once

#include "foundation/ansi_string.h"

namespace language {

using foundation::AnsiString;

// Marks comments with this character first; a fill of the same code leaves the marks.
inline constexpr char kCommentMark = '\x02';

void BlankBlockComments(AnsiString& text, int& caret, char fill);
void BlankScriptComments(AnsiString& text, int& caret, char fill);
// BlankScriptComments of the first part of a longer text, when only its first `exact`
// characters must come out as they would in the whole text: false (the text left marked,
// to be dropped) when a comment opened among them is not closed within the part, so that
// a longer part is needed.
bool BlankScriptCommentsOfPart(AnsiString& text, int& caret, char fill, size_t exact);
void BlankHashComments(AnsiString& text, int& caret, char fill);
bool BlankScriptCommentsAndStrings(AnsiString& text, int caret);
// Every quoted string (its quotes included) overwritten with blanks; escapes respected.
void BlankQuotedStringsWithSpaces(AnsiString& text);

} // namespace language
