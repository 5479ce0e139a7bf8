// Rewriting the character set a page declares: the XML declaration's encoding and the
// first META that declares a charset, or a new META in the HEAD when it declares none.
#pragma once

#include "foundation/ansi_string.h"

namespace documents {

using foundation::AnsiString;

void SetDeclaredEncoding(AnsiString& text, const AnsiString& charset);
void SetXmlDeclarationEncoding(AnsiString& text, const AnsiString& charset);

} // namespace documents
