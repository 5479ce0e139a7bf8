// The customisation dialog's data: the shortcut list (cells as text, "[---]" for a
// shortcut removed in the dialog), the clash rules of assigning one, the HTML page of the
// list, and the checks of a toolbar's new name.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "foundation/ansi_string.h"

namespace settings {

using foundation::AnsiString;

inline constexpr const char* kRemovedCell = "[---]";

struct TShortcutRow {
    std::string action;  // the command's name
    AnsiString caption;  // program text
    AnsiString hint;
    std::string main;        // key text ("Ctrl+S"), "" none, "[---]" removed here
    std::string additional;  // the same for the first additional shortcut
};

// A clash: Yes swaps, No takes the shortcut from the other command, Cancel does nothing.
enum class TClashAnswer { Swap, Take, Cancel };
// Asked with the question text (UTF-8).
using TClashQuestion = std::function<TClashAnswer(const std::string& question)>;

// Assigns `text` as the main (or additional) shortcut of rows[index], resolving a clash
// with another row's main or additional shortcut by the answer.
void AssignMainShortcut(std::vector<TShortcutRow>& rows, size_t index, const std::string& text, const TClashQuestion& ask);
void AssignAdditionalShortcut(std::vector<TShortcutRow>& rows, size_t index, const std::string& text,
                              const TClashQuestion& ask);
// Marks the cell removed (when it holds a shortcut).
void RemoveMainShortcut(std::vector<TShortcutRow>& rows, size_t index);
void RemoveAdditionalShortcut(std::vector<TShortcutRow>& rows, size_t index);

// The shortcuts a row gives its command at apply: main and additional key texts, empty
// for none. A removed main shortcut takes the additional one with it.
struct TAppliedShortcuts {
    std::string main;
    std::string additional;
};
TAppliedShortcuts AppliedShortcuts(const TShortcutRow& row);

// Ctrl+Alt (with or without Shift) and a letter that types a Polish character.
bool IsPolishLetterChord(char letter, bool ctrl, bool alt);

// The printable page of the list (rows with neither shortcut left out), as program text;
// `version` is the dotted version text.
AnsiString ShortcutsHtml(const std::vector<TShortcutRow>& rows, const std::string& version);

// Why a toolbar cannot take the new name: the name of a listed toolbar (letter case
// ignored), or a text inside another pending new name. UTF-8 warning; nullopt when it can.
std::optional<std::string> ToolbarRenameProblem(const std::vector<AnsiString>& captions,
                                                const std::vector<AnsiString>& pendingNames, const AnsiString& name);

} // namespace settings
