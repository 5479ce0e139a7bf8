// Browser support codes of definitions turned into readable text.
#pragma once

#include <string_view>

#include "foundation/ansi_string.h"

namespace language {

// "IE40|IE50|IE55|OP50|OP60|OP70" reads "IE 4.0-5.5, Opera 5.0+"; unknown codes are ignored.
foundation::AnsiString BrowserCodesToText(std::string_view codes);

} // namespace language
