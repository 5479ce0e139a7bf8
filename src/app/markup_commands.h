// The fixed-markup commands of the "Kod HTML" menu: a tag pair around the selection, an
// empty element, a form button, the definition-list skeleton, the line breaks, the
// non-breaking space and the repeat of the last pair. Every built-in tag text goes through
// the document's letter case and element form before it is inserted.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "foundation/ansi_string.h"

namespace app {

using foundation::AnsiString;

enum class TMarkupKind {
    Pair,           // Before and After through FormatTagText
    Empty,          // Before through FormatEmptyTagText, replaces the selection
    Button,         // Before (opening piece), a caption kept as it is, then `">` as an empty end
    DefinitionList, // the DL skeleton before the selection, "</DL>" after
    LineBreak,      // an empty element, then the editor line broken after it
    Heading,        // H1 to H6 by the action's last digit
    Nbsp,           // "&nbsp;" as it is, no placement check
    Repeat,         // the remembered pair as it is, no placement check
};

struct TMarkupCommand {
    const char* Action;
    TMarkupKind Kind;
    const char* Before;  // UTF-8 for the button captions
    const char* After;
};

// Every command, in menu order.
const std::vector<TMarkupCommand>& MarkupCommands();
const TMarkupCommand* FindMarkupCommand(std::string_view action);

// The texts a command inserts into the current document (its case, its XML form, the script
// string at the caret; `Main`/`EmStrong` for bold and italic).
struct TMarkupTexts {
    AnsiString Before, After;
};
TMarkupTexts MarkupCommandTexts(const TMarkupCommand& command);

// Runs a command on the current document: the placement check (`ask` answers its Yes/No
// questions) for all but the space and the repeat, then the insertion. False when nothing
// was inserted.
bool RunMarkupCommand(std::string_view action, const std::function<bool(const AnsiString& question)>& ask);

} // namespace app
