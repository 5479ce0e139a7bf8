// What the user typed before into combo boxes, one registry value per kind of history
// (section "History"), shared by every dialog that shows that kind.
#pragma once

#include <string_view>

#include "foundation/ansi_string.h"

namespace foundation {

// At most this many entries are stored: the main window sets it to the length of its
// recent-files list.
extern int HistoryLimit;

// The registry value of a kind ("URL", "FIND", "OKNA"...); empty for an unknown kind.
AnsiString HistoryValueName(std::string_view kind);

// The history as lines separated by CR LF; "OKNA" starts with its four fixed targets.
AnsiString LoadHistoryList(std::string_view kind);
// Stores the lines of text (a combo box's items, CR LF between them).
void SaveHistoryList(std::string_view kind, std::string_view text);

} // namespace foundation
