// The local style-sheet check: the parser's errors, the rules on selector names, and the
// selector kinds, pseudo-classes and properties against a CSS level and the browsers
// chosen, as the CSS definition data records them.
#pragma once

#include <string_view>
#include <vector>

#include "tools/syntax_checker.h"

namespace tools {

class TCssSyntaxChecker : public TCheckerMessageSink {
public:
    AnsiString Text;
    const TSyntaxCheckerSettings* Settings = nullptr;

    void Check();

private:
    void CheckText();
    AnsiString positionText_;
};

// "CSS1" -> "CSS Level 1.0", "IE55" -> "Internet Explorer 5.5"... (letter case ignored);
// "(nieznana)" for anything else.
AnsiString CssLevelDisplayName(std::string_view code);

} // namespace tools
