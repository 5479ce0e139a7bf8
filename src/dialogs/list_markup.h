// The list and horizontal line dialogs' logic (TListaFields, TLiniaFields): OL and UL with their LI
// items (numbered values optional), DL with its DT and DD pairs, and HR with its look written as
// style.
#pragma once

#include <string_view>
#include <vector>

#include "dialogs/tag_dialog_core.h"

namespace dialogs {

inline constexpr const char* kOlExclusion = "+TYPE+START+REVERSED+CLASS+ID+STYLE+";
inline constexpr const char* kUlExclusion = "+CLASS+ID+STYLE+";
inline constexpr const char* kLiniaExclusion = "+STYLE+CLASS+ID+";

struct TListaFields {
    bool Definitions = false;  // the definition-list page
    int Kind = 0;              // 0 OL, 1 UL, -1 none chosen
    int Numbering = -1;        // OL: 0 "1", 1 "A", 2 "a", 3 "I", 4 "i"; -1 none
    int Start = 1;
    bool Reversed = false;
    bool AutoValue = false;
    std::vector<AnsiString> Items;
    std::vector<std::pair<AnsiString, AnsiString>> Pairs;  // term, definition
};

// The list's tag into core.Tag and its item lines; false while no kind is chosen.
bool BuildListTag(const TListaFields& fields, TTagDialogCore& core, std::vector<AnsiString>& itemLines);
// An OL or UL tag loaded; a START that is not a whole number is reported in `badAttributes`.
void LoadListTag(const TTag& tag, TListaFields& fields, TTagDialogCore& core, std::vector<AnsiString>& badAttributes);
// What the main window inserts: the start tag, a line break and every line with its own;
// the end tag after.
void ListInsertTexts(const TTagDialogCore& core, const std::vector<AnsiString>& itemLines, AnsiString& before,
                     AnsiString& after);

struct TLiniaFields {
    int Align = -1;  // 0 left, 1 centre, 2 right
    int Thickness = 0;
    int Length = 0;
    bool Percent = true;
    AnsiString Color;  // an HTML colour text; empty when none was chosen
};
void BuildLineTag(const TLiniaFields& fields, TTagDialogCore& core);
void LoadLineTag(const TTag& tag, TLiniaFields& fields, TTagDialogCore& core, std::vector<AnsiString>& badAttributes);

} // namespace dialogs
