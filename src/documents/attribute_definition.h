// Where an attribute at the caret is defined: the script function an event calls, the CSS
// rule of a class or an id, in the page or in a style sheet it links. Offsets count a line
// break as one character (the editor's linear offsets).
#pragma once

#include <string_view>
#include <vector>

#include "foundation/ansi_string.h"

namespace documents {

using foundation::AnsiString;

// What the attribute at a position asks the jump to look for.
enum class TDefinitionKind {
    None,            // nothing to do
    ReturnCaret,     // not on a defined tag: back to the caret remembered by the last jump
    ScriptFunction,  // Name is the called function
    CssText,         // Name is "." + class or "#" + id
};

struct TAttributeDefinition {
    TDefinitionKind Kind = TDefinitionKind::None;
    AnsiString Name;
};

// The attribute at `position` of a markup text (line breaks as blanks, e.g. the caret's
// neighbourhood), the tag looked up in `documentSet`.
TAttributeDefinition AttributeDefinitionAt(std::string_view text, int position, const AnsiString& documentSet);

// Offset of the first "function name(arguments) {" (letter case ignored, blanks and line
// breaks anywhere between the parts, no brace or parenthesis in the arguments); -1: none.
int FindScriptFunctionDefinition(std::string_view text, std::string_view name);

// Where a rule text ends in a page or style sheet: the offset behind the first occurrence
// of `needle` (letter case ignored, "?" any character) outside CSS and markup comments and
// outside the STYLE start tag; -1: none. With `caretInStyle` only the STYLE block around
// `caret` is searched.
int FindCssTextEnd(std::string_view text, std::string_view needle, bool caretInStyle, int caret);

// The HREF of every LINK element of a page whose REL names a style sheet, in order.
std::vector<AnsiString> LinkedStyleSheets(std::string_view text);

} // namespace documents
