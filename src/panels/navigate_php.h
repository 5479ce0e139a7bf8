// Finds where a construct of the navigator's PHP view is declared in the document's code:
// a define() constant, a class, a (nested) function or method, a variable or field, or
// the N-th control statement with a caption inside a scope. Everything but the wanted
// scope is blanked in a copy of the code so that a plain search finds the right place.
#pragma once

#include <string_view>
#include <vector>

#include "foundation/ansi_string.h"

namespace panels {

using foundation::AnsiString;

class TNavigatePhp {
public:
    // The document's text (line breaks in any form); the positions count each break once.
    AnsiString DocumentText;

    int Position = 0;  // 1-based result
    AnsiString ClassName;
    std::vector<AnsiString> FunctionPath;  // outermost first, each with its "()"
    AnsiString ConstructCaption;
    AnsiString VariableName;  // with its "$"
    int ConstructIndex = 0;
    AnsiString DefineName;

    bool FindDeclaration();
    bool FindDefine();
    AnsiString PrepareDocumentCode() const;
};

} // namespace panels
