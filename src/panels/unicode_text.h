// The Unicode text panel's conversions: a document's text (references for the characters
// outside the code page) into real characters, and the panel's characters back into
// document text, one "&#N;" per code point for each character the code page lacks (a
// character outside the Basic Multilingual Plane is one reference, never two).
#pragma once

#include <string>
#include <string_view>

#include "foundation/ansi_string.h"

namespace panels {

using foundation::AnsiString;

std::u16string EditorTextToUnicode(std::string_view text);
// The text up to its first NUL.
AnsiString UnicodeTextToEditor(std::u16string_view text);

} // namespace panels
