// Letter case of program text: the ANSI code page's case pairs, the stand-in of a character
// outside the page in the other case, and whole texts put into one case form. Every case
// command of the program goes through these.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace editor {

// A byte of the ANSI code page in the given case: the byte of that case's letter when the
// page holds it, else the byte itself.
char ByteInCase(char c, bool upper);
// Whether a byte of the ANSI code page is a letter.
bool ByteIsLetter(char c);
// The character of the stand-in "&#N;" in the given case, as program text (the byte when the
// page holds that case's letter).
std::string StandInInCase(std::string_view standIn, bool upper);

// Answers whether the reference at this offset of a text is held as text rather than the
// stand-in of a character outside the code page.
using TLiteralTest = std::function<bool(size_t offset)>;
// The length of the stand-in at `at` of the text (0 for none, or for a reference `literal`
// answers for).
size_t StandInAt(std::string_view text, size_t at, const TLiteralTest& literal);

enum class TLetterCase { Lower, Upper, Toggle, Title };
// The text with its letters in `form`: each byte by the page's case pairs, each stand-in as
// the one character it is. Title: the first letter of each word upper case, the rest lower;
// a word starts at the text's start and after a byte `isBreak` answers for (a stand-in is
// a character of its word, never a break). A reference held as text is kept as written.
std::string TextInCase(std::string_view text, TLetterCase form, const TLiteralTest& literal = {},
                       const std::function<bool(char)>& isBreak = {});

} // namespace editor
