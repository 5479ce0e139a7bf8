// The .sch text format of syntax schemes: the writer's exact layout and a tolerant reader.
#pragma once

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "editor/syntax/scheme_notation.h"
#include "editor/syntax/syntax_scheme.h"
#include "foundation/ansi_string.h"

namespace editor {

// The whole file: "object TPersHolder", the scheme's properties as "P.*", "end"; CR LF.
AnsiString SchemeToText(const TSyntaxScheme& scheme);
// Reads the text into `scheme` (normally a fresh one). Unknown properties and values of
// the wrong kind are skipped; faults of the notation raise ESchemeFormatError.
void SchemeFromText(std::string_view text, TSyntaxScheme& scheme);

// The in-memory copy form used to copy schemes (the text form serves).
void WriteSchemeStream(const TSyntaxScheme& scheme, std::ostream& stream);
// Reads the copy form; on failure reports "Can't read syntax scheme from stream." through
// the error hook and raises again.
void ReadSchemeStream(std::istream& stream, TSyntaxScheme& scheme);
// The message box of the error above; none installed: nothing is shown.
void SetSchemeStreamErrorHook(std::function<void(const AnsiString& message)> hook);

// Character-set strings ("$0-9A-Z_a-z").
AnsiString CharSetToText(const TCharSet& set);
TCharSet TextToCharSet(std::string_view text);

// Colour and character-set identifiers of the notation.
AnsiString ColorToText(TColor color);
std::optional<TColor> ColorFromIdent(std::string_view ident);
AnsiString CharsetToText(int charset);
std::optional<int> CharsetFromIdent(std::string_view ident);

} // namespace editor
