// The table tag dialogs' logic (TTabelaFields, TTabKomFields): TABLE, TD/TH with its spans,
// CAPTION, and the very quick table of empty cells.
#pragma once

#include <vector>

#include "dialogs/tag_dialog_core.h"

namespace dialogs {

inline constexpr const char* kTabelaExclusion = "+BORDER+STYLE+CLASS+ID+";
inline constexpr const char* kTabKomExclusion = "+COLSPAN+ROWSPAN+STYLE+CLASS+ID+";
inline constexpr const char* kCaptionExclusion = "+CLASS+ID+STYLE+";

struct TTabelaFields {
    bool Border = false;         // CHK_InsertBorder: BORDER "1"
    AnsiString LoadedBorder;     // a re-edited table's own BORDER other than "1"
};
void BuildTableTag(const TTabelaFields& fields, TTagDialogCore& core);
void LoadTableTag(const TTag& tag, TTabelaFields& fields, TTagDialogCore& core);

struct TTabKomFields {
    bool Header = false;  // TH
    int Colspan = 1, Rowspan = 1;
};
void BuildCellTag(const TTabKomFields& fields, TTagDialogCore& core);
void LoadCellTag(const TTag& tag, TTabKomFields& fields, TTagDialogCore& core, std::vector<AnsiString>& badAttributes);

// False when a new caption has no text (nothing to insert).
bool BuildCaptionTag(const AnsiString& text, bool textEnabled, TTagDialogCore& core);
void LoadCaptionTag(const TTag& tag, TTagDialogCore& core);

// The very quick table: the table tag, then `rows` rows of `columns` empty cells.
AnsiString QuickTableText(const TTag& table, int columns, int rows);

} // namespace dialogs
