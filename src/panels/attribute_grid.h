// The attribute grid's content without its screen: the rows of one tag (its known
// attributes, its events and the attributes its definition does not know), each with the
// editor its value type asks for; edits of a row become attribute changes reported through
// the grid's events, and the rows are written back into a tag on request.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "foundation/ansi_string.h"
#include "foundation/color_texts.h"

namespace language {
class TTag;
class TTagData2;
struct TTagDataTag;
struct TTagDataTagAttr;
} // namespace language

namespace panels {

using foundation::AnsiString;

enum class TAttrGroup { Attributes = 0, Events = 1, Unknown = 2 };

enum class TAttrRowKind {
    Check,   // "1" / "0" / "-1"
    Text,    // plain text
    Button,  // text with a picker button
    Colour,  // swatch, colour names and a palette button
    Pick,    // text with suggestions
    Mru,     // text with suggestions and a multi-value button
    Spin,    // whole numbers
    Event,   // event handler with its fixed items and the document's functions
};

// What the button of a row opens.
enum class TAttrPicker { None, ClassName, DateTime, Font, Style, Document, Image, Multiple, Palette };

struct TAttrRow {
    TAttrGroup Group = TAttrGroup::Attributes;
    TAttrRowKind Kind = TAttrRowKind::Text;
    TAttrPicker Picker = TAttrPicker::None;
    AnsiString Caption;
    AnsiString Text;                         // check rows: "1", "0" or "-1"
    foundation::TColor Colour = foundation::kNoColor;  // colour rows
    AnsiString Hint;
    std::vector<AnsiString> List;            // suggestions (colour rows: colour names)
    AnsiString Separator;                    // multi-valued rows: between values
    bool NoValueRow = false;                 // a check row of the unknown group
};

// Event row items that are commands, not values.
inline constexpr const char* kNewJsFunction = "Nowa funkcja JavaScript...";
inline constexpr const char* kNewVbFunction = "Nowa funkcja VBScript...";
inline constexpr const char* kStatusBarText = "Tekst na pasku stanu...";

// What the rows draw their suggestions from.
struct TAttrGridSources {
    // Suggested values of an attribute of a tag by its value type (IDREF rows use Ids).
    std::function<void(std::string_view tagName, const language::TTagDataTagAttr& attr, std::vector<AnsiString>& list)>
        ValueList;
    // Read only when needed: the document's ID values, sorted (at a load with an IDREF
    // row), and the "name(params)" of its script functions (when an event list drops down).
    std::function<std::vector<AnsiString>()> Ids;
    std::function<std::vector<AnsiString>()> JsFunctions;
};

class TAttributeGrid {
public:
    std::function<void(const AnsiString& name, const AnsiString& value)> OnAttributeChange;
    std::function<void(const AnsiString& name)> OnAttributeAddNoValue;
    std::function<void(const AnsiString& name)> OnAttributeRemove;
    // A new script function was named from an event row: the call ("name()") and its language.
    std::function<void(const AnsiString& call, bool vbScript)> OnCreateFunction;

    // Remembered expanded state of the three groups (applied at the next load by the view).
    bool ExpandedAttrs = false;
    bool ExpandedEvents = false;
    bool ExpandedOther = false;
    AnsiString TagName;
    bool XmlSet = false;

    std::vector<TAttrRow> Rows;

    // Rebuilds the rows from a tag against its definition (either may be null). Names listed
    // in `exclusion` ("+NAME+OTHER+", letter case ignored) get no row. The attributes shown
    // in the attribute and event groups are taken out of `tag`.
    void LoadTag(language::TTagData2* set, language::TTagDataTag* definition, std::string_view exclusion,
                 language::TTag& tag, const TAttrGridSources& sources);
    void Clear();
    // Rows of one group, in order.
    std::vector<int> RowsOf(TAttrGroup group) const;
    // No row in any group ("Brak atrybutów").
    bool Empty() const { return Rows.empty(); }

    // Appends the rows' values to `tag` as attributes; `formatName` gives a name as the
    // document writes it.
    void StoreToTag(language::TTag& tag, const std::function<AnsiString(const AnsiString&)>& formatName) const;

    // Edits. A committed text (typing), a choice from a list (an empty choice of a colour row
    // changes nothing), a check toggled, a colour from the palette, a colour cleared.
    void CommitText(int row, const AnsiString& text);
    void ChooseText(int row, const AnsiString& text);
    void Toggle(int row, bool on);
    void SetColour(int row, foundation::TColor colour);
    void ClearColour(int row);
    // An event row's new-function item answered with a name: the row calls it, then the
    // function is asked for.
    void CreateFunction(int row, const AnsiString& name, bool vbScript);
    // The value a row reports; empty when it has none.
    AnsiString RowValue(int row) const;

private:
    void NotifyValue(const TAttrRow& row, const AnsiString& value);
    void TakeText(TAttrRow& row, const AnsiString& text);
};

// The handler text of the status bar item: the message and form read from a current
// handler, and the handler written for a message.
void ReadStatusHandler(const AnsiString& current, AnsiString& message, bool& windowForm);
AnsiString StatusHandler(const AnsiString& message, bool windowForm);

// The colour names of a colour row's list.
const std::vector<AnsiString>& AttributeColourNames();

} // namespace panels
