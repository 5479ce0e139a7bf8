// What every tag dialog shares without its widgets: the tag it builds, the attributes it
// does not edit itself (kept for the attribute grid), the ID it was loaded with, the wrap
// pattern of its insert-as menu, and the common steps of loading a tag and of OK.
#pragma once

#include <string_view>
#include <vector>

#include "foundation/ansi_string.h"
#include "language/tag.h"

namespace language {
class TTagData2;
struct TTagDataTag;
} // namespace language

namespace dialogs {

using foundation::AnsiString;
using language::TTag;

// One row of the attribute grid: a defined attribute or event of the element (empty value
// when the tag has none) or an attribute the definition does not know.
struct TGridRow {
    AnsiString Name;
    AnsiString Value;
    enum TKind { Attribute, Event, Unknown } Kind = Attribute;
    // An attribute written without a value (ISMAP, NOWRAP) stays one until a value is typed.
    bool NoValue = false;
};

// The grid's rows for `other` (the attributes a dialog leaves to the grid): the element's
// defined attributes outside `exclusion` sorted by name, then its events, then every
// attribute of `other` the definition does not name, in their old order. Without a
// definition every attribute of `other` is an unknown row.
std::vector<TGridRow> GridRowsFor(std::string_view tagName, const TTag& other, std::string_view exclusion);
// Back into a tag: every row with a value or written without one, in grid order (an
// emptied row is dropped).
void StoreGridRows(const std::vector<TGridRow>& rows, TTag& dest);

// The element's set and definition in the current document's set, or in the default set
// when no document is open (or the document's set does not know it); null when none.
void TagDefinitionOf(std::string_view tagName, language::TTagData2*& set, language::TTagDataTag*& definition);

// Whether `name` is one of the "+NAME+" entries (letter case ignored).
bool IsExcluded(std::string_view exclusion, std::string_view name);

class TTagDialogCore {
public:
    // `name` the element in upper case; `exclusion` the attributes the dialog edits itself.
    TTagDialogCore(std::string_view name, std::string_view exclusion);

    TTag Tag;
    TTag OtherAttributes;
    AnsiString LoadedId;
    AnsiString WrapPattern;
    AnsiString Exclusion;
    // The style panel's fields.
    AnsiString Style, Class, Id;
    std::vector<TGridRow> Grid;
    bool Reediting = false;

    // Load steps shared by every dialog: the prefix, STYLE, CLASS, ID and the loaded ID,
    // the other attributes, and the grid filled from them.
    void LoadCommon(const TTag& loaded);
    // OK steps shared by every dialog, after the dialog's own attributes: STYLE, CLASS and
    // ID when not empty, then the grid's attributes.
    void FinishCommon();
    // Refills the grid from OtherAttributes (after a change of the dialog's own making).
    void RefreshGrid();
    // Writes the grid into OtherAttributes (cleared first).
    void GridToOtherAttributes();
};

// A whole number (optionally signed); false for anything else.
bool ParseWholeNumber(std::string_view text, int& value);

} // namespace dialogs

namespace dialogs {

// Whether `id` is already used in `text` as an ID value (letter case of the attribute name
// ignored, the value compared exactly); one use is allowed when `id` equals `loadedId`, the
// tag being re-edited.
bool IsDuplicateIdInText(std::string_view text, std::string_view id, std::string_view loadedId);

} // namespace dialogs
