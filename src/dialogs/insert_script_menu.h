// The insert-as menu of a tag dialog's OK button: the letter case and markup form of the
// tag, the script-string escaping, and the script output statement (or the user's own
// pattern) that wraps the inserted markup. The menu's widgets are built from this table.
#pragma once

#include <string_view>
#include <vector>

#include "foundation/ansi_string.h"
#include "language/tag.h"

namespace dialogs {

using foundation::AnsiString;

struct TInsertMenuItem {
    const char* Name;      // the item's control name; empty for a separator
    const char* Parent;    // the submenu holding it; empty for the menu's root
    const char* Caption0;  // insert variant (UTF-8); empty when the item is absent there
    const char* Caption1;  // formatting variant
    const char* Hint;
    int Number;            // 0 for separators and submenus
    const char* Pattern;   // the wrap pattern of a script statement
};

enum class TInsertMenuSection { Case, ScriptForm, ScriptLanguage };
struct TInsertMenuEntry {
    TInsertMenuItem Item;
    TInsertMenuSection Section;
    bool IsDefault = false;  // shown as the menu's default (bold) item
};

// The menu as built: `noScriptForms` leaves out the three script-format items,
// `noScriptLanguages` the script statements and the user's patterns; `mode` 0 is the insert
// variant (case items first), 1 the formatting variant. `xmlSet`, `upperCase` and
// `quoteMode` (the escape mode at the caret) pick the default items. `userPatterns` are the
// lines of the user's pattern setting.
std::vector<TInsertMenuEntry> BuildInsertScriptMenu(bool noScriptForms, bool noScriptLanguages, int mode, bool xmlSet,
                                                    bool upperCase, int quoteMode,
                                                    const std::vector<AnsiString>& userPatterns);

// A user pattern as the menu shows it: "%%" as "%", and "%s", "%h", "%H", "%x" as "...".
AnsiString UserPatternCaption(std::string_view pattern);

// The question asked before item `number` when the caret's script kind does not fit
// (`scriptQuoteKind`: 1 JS/VBS/PHP, 2 ASP); empty when nothing is asked.
AnsiString InsertMenuQuestion(int number, int scriptQuoteKind);

// Applies item `number` to the tag and the wrap pattern (user patterns from 100 on).
void ApplyInsertMenuNumber(int number, language::TTag& tag, AnsiString& wrapPattern,
                           const std::vector<AnsiString>& userPatterns);

// The user's pattern lines of the setting text (one per line, empty lines left out).
std::vector<AnsiString> UserPatternLines(std::string_view setting);

} // namespace dialogs
