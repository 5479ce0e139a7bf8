// The hint that explains what the caret stands on: a tag (its description, attributes and
// events), an attribute or event, a CSS property, a JavaScript object's description or
// members, or the arguments of the JavaScript function being called with the current one in
// bold. Each builder answers the hint's HTML text, empty when there is nothing to explain.
#pragma once

#include <string_view>

#include "documents/js_insight.h"
#include "foundation/ansi_string.h"

namespace documents {

using foundation::AnsiString;

// The hint for a markup position (a neighbourhood text with line breaks as blanks).
AnsiString TagHintAt(std::string_view text, int position, const AnsiString& documentSet,
                     const TJsInsightContext& script);
// The description of a CSS property.
AnsiString CssPropertyHint(std::string_view name);
// An argument list ("a, b, [c]") with the 1-based argument `index` in bold; `stripTypes`
// drops each argument's leading type word.
AnsiString FormatArgumentHint(std::string_view list, int index, bool stripTypes, bool bold);

} // namespace documents
