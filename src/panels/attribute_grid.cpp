/*
 * Turns the attributes of one start tag into editable rows and writes the rows back to a tag.
 * LoadTag moves the arguments that the tag's definition knows out of the tag into attribute and
 * event rows, then lists the remaining ones as unknown rows; StoreToTag adds the rows' values to a
 * tag again. Between the two, the editing methods address a row by its index in Rows, ignore an
 * index out of range, change the row first and then report through whichever callbacks are set.
 * Two free functions at the end read and build the status-bar handlers offered for event rows.
 */
#include "panels/attribute_grid.h"

#include <algorithm>
#include <cstdlib>

#include "foundation/color_texts.h"
#include "language/lang_text.h"
#include "language/tag.h"
#include "language/tag_data.h"

namespace panels {

namespace {

using language::SameText;
using language::UpperText;

// The exclusion is an upper-case list with a plus sign around each name. In "+ID+CLASS+" the name
// id is found as "+ID+", while classid is not, because the plus signs force a whole-name match.
bool Excluded(const AnsiString& upperExclusion, std::string_view name) {
    return !upperExclusion.empty() && upperExclusion.find("+" + UpperText(name) + "+") != AnsiString::npos;
}

// A committed text as the tag stores it: an escaped quote becomes a plain one.
AnsiString UnescapeQuotes(AnsiString text) {
    for (const char* pair : {"\\'", "\\\""}) {
        size_t at = 0;
        while ((at = text.find(pair, at)) != AnsiString::npos) {
            // Removing the backslash leaves the quote at this position, and the step after it
            // passes the quote. So a quote loses one backslash at most: two backslashes and a
            // quote become one backslash and the quote.
            text.erase(at, 1);
            ++at;
        }
    }
    return text;
}

// Accepts an optional sign and at least one digit: "-5" passes, "-", "50%" and "1.5" do not. The
// size of the number is not checked.
bool WholeNumber(const AnsiString& text) {
    if (text.empty()) return false;
    size_t i = text[0] == '-' || text[0] == '+' ? 1 : 0;
    if (i == text.size()) return false;
    for (; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    return true;
}

} // namespace

const std::vector<AnsiString>& AttributeColourNames() {
    static const std::vector<AnsiString> names = {"aqua",  "black", "blue",   "fuchsia", "gray",   "green",
                                                  "lime",  "maroon", "navy",  "olive",   "purple", "red",
                                                  "silver", "teal",  "white", "yellow"};
    return names;
}

void TAttributeGrid::Clear() { Rows.clear(); }

// The results are indices into Rows, in row order, fit for the editing methods until the next
// Clear or LoadTag.
std::vector<int> TAttributeGrid::RowsOf(TAttrGroup group) const {
    std::vector<int> out;
    for (size_t i = 0; i < Rows.size(); ++i)
        if (Rows[i].Group == group) out.push_back(static_cast<int>(i));
    return out;
}

// Changes the tag: an argument that gets an attribute or event row is deleted from it. Without a
// definition all arguments that are not excluded become unknown rows, and without a set the tag is
// treated as not XML.
void TAttributeGrid::LoadTag(language::TTagData2* set, language::TTagDataTag* definition, std::string_view exclusion,
                             language::TTag& tag, const TAttrGridSources& sources) {
    TagName = tag.Name;
    XmlSet = set && set->IsXml;
    Clear();
    const AnsiString upperExclusion = UpperText(exclusion);
    const bool exact = XmlSet;
    if (definition) {
        std::vector<AnsiString> names;
        for (int i = 0; i < definition->Attributes.Count(); ++i)
            names.push_back(definition->Attributes.GetItem(i)->GetCasedName());
        language::SortIgnoreCase(names);
        for (const AnsiString& name : names) {
            if (Excluded(upperExclusion, name)) continue;
            const language::TTagDataTagAttr* attr = definition->Attributes.FindByName(name);
            if (!attr) continue;
            TAttrRow row;
            row.Group = TAttrGroup::Attributes;
            row.Hint = attr->GetDescription();
            // Looked up before the deletion below, since value and caption are copied from the
            // argument. The caption keeps the spelling used in the tag; the definition's casing
            // serves only for absent attributes.
            const int index = tag.IndexOfArgument(name, exact);
            const AnsiString value = index >= 0 ? tag.Arguments[static_cast<size_t>(index)].Value : AnsiString();
            row.Caption = index >= 0 ? tag.Arguments[static_cast<size_t>(index)].Name : name;
            row.Text = value;
            // The first character of Multiple separates the values, with "_" written for a space.
            // An empty Multiple leaves the separator empty, which marks a single-valued attribute.
            if (!attr->Multiple.empty()) row.Separator = attr->Multiple[0] == '_' ? AnsiString(" ") : attr->Multiple.substr(0, 1);
            const bool multiple = !row.Separator.empty();
            switch (attr->ValueType) {
            case 0:  // BOOL
                row.Kind = TAttrRowKind::Check;
                row.Text = index >= 0 ? "1" : "0";
                break;
            case 3:
                row.Kind = TAttrRowKind::Button, row.Picker = TAttrPicker::ClassName;
                if (sources.ValueList) sources.ValueList(tag.Name, *attr, row.List);
                break;
            case 4:  // COLOR
                row.Kind = TAttrRowKind::Colour;
                row.Picker = TAttrPicker::Palette;
                row.List = AttributeColourNames();
                // A missing or unreadable colour becomes kNoColor. RowValue and StoreToTag go by
                // this field, not by the row's text.
                row.Colour = foundation::ReadHtmlColor(value).value_or(foundation::kNoColor);
                break;
            case 5: row.Kind = TAttrRowKind::Button, row.Picker = TAttrPicker::DateTime; break;
            case 7:
                row.Kind = TAttrRowKind::Button, row.Picker = TAttrPicker::Font;
                if (sources.ValueList) sources.ValueList(tag.Name, *attr, row.List);
                break;
            case 9:  // IDREF
                row.Kind = multiple ? TAttrRowKind::Mru : TAttrRowKind::Pick;
                if (multiple) row.Picker = TAttrPicker::Multiple;
                if (sources.Ids) row.List = sources.Ids();
                break;
            case 10:  // INTEGER: a value the row cannot take is left out
                row.Kind = TAttrRowKind::Spin;
                if (!WholeNumber(row.Text)) row.Text.clear();
                break;
            case 15: row.Kind = TAttrRowKind::Button, row.Picker = TAttrPicker::Style; break;
            case 18:
            case 19: row.Kind = TAttrRowKind::Button, row.Picker = TAttrPicker::Document; break;
            case 20: row.Kind = TAttrRowKind::Button, row.Picker = TAttrPicker::Image; break;
            default:
                // The kind follows from two questions. With suggestions the row is a Mru for
                // multiple values and a Pick for one; without them it is a Button for multiple
                // values and a plain Text for one.
                if (sources.ValueList) sources.ValueList(tag.Name, *attr, row.List);
                if (!row.List.empty()) {
                    row.Kind = multiple ? TAttrRowKind::Mru : TAttrRowKind::Pick;
                } else {
                    row.Kind = multiple ? TAttrRowKind::Button : TAttrRowKind::Text;
                }
                if (multiple) row.Picker = TAttrPicker::Multiple;
                break;
            }
            // Taken out so that the last loop finds only arguments the definition does not know.
            // Later indices shift, which is why each name is looked up afresh.
            if (index >= 0) tag.DeleteArgument(index);
            Rows.push_back(std::move(row));
        }
        names.clear();
        for (int i = 0; i < definition->Events.Count(); ++i)
            names.push_back(definition->Events.GetItem(i)->GetCasedName());
        language::SortIgnoreCase(names);
        for (const AnsiString& name : names) {
            if (Excluded(upperExclusion, name)) continue;
            if (!definition->Events.FindByName(name)) continue;
            TAttrRow row;
            row.Group = TAttrGroup::Events;
            row.Kind = TAttrRowKind::Event;
            const int index = tag.IndexOfArgument(name, exact);
            row.Caption = index >= 0 ? tag.Arguments[static_cast<size_t>(index)].Name : name;
            row.Text = index >= 0 ? tag.Arguments[static_cast<size_t>(index)].Value : AnsiString();
            // The document's functions join the list when it drops down.
            row.List = {kNewJsFunction, kNewVbFunction, kStatusBarText};
            if (index >= 0) tag.DeleteArgument(index);
            Rows.push_back(std::move(row));
        }
    }
    // Excluded arguments get no row and remain in the tag.
    for (const language::TTagArgument& argument : tag.Arguments) {
        if (Excluded(upperExclusion, argument.Name)) continue;
        TAttrRow row;
        row.Group = TAttrGroup::Unknown;
        row.Caption = argument.Name;
        if (argument.NoValue) {
            row.Kind = TAttrRowKind::Check;
            // Remembers that the tag wrote no value, so Toggle reports the attribute without one
            // even in an XML set.
            row.NoValueRow = true;
            row.Text = "1";
        } else {
            row.Kind = TAttrRowKind::Text;
            row.Text = argument.Value;
        }
        Rows.push_back(std::move(row));
    }
}

AnsiString TAttributeGrid::RowValue(int index) const {
    if (index < 0 || index >= static_cast<int>(Rows.size())) return {};
    const TAttrRow& row = Rows[static_cast<size_t>(index)];
    // A colour row answers from its colour, so the result is in HTML form whatever text was typed.
    if (row.Kind == TAttrRowKind::Colour)
        return row.Colour != foundation::kNoColor ? foundation::ColorToHtmlText(row.Colour) : AnsiString();
    return row.Text;
}

void TAttributeGrid::StoreToTag(language::TTag& tag,
                                const std::function<AnsiString(const AnsiString&)>& formatName) const {
    // Without a formatName the caption is written as it stands. Rows that are off, have no colour
    // or have empty text add nothing to the tag.
    auto name = [&](const TAttrRow& row) { return formatName ? formatName(row.Caption) : row.Caption; };
    for (const TAttrRow& row : Rows) {
        switch (row.Kind) {
        case TAttrRowKind::Check:
            if (row.Text == "1") tag.AddArgumentEx(name(row), "", true);
            break;
        case TAttrRowKind::Colour:
            if (row.Colour != foundation::kNoColor) tag.AddArgument(name(row), foundation::ColorToHtmlText(row.Colour));
            break;
        default:
            if (!row.Text.empty()) tag.AddArgument(name(row), UnescapeQuotes(row.Text));
            break;
        }
    }
}

// An empty value means that the attribute goes: it is reported as a removal, not as a change to
// "".
void TAttributeGrid::NotifyValue(const TAttrRow& row, const AnsiString& value) {
    if (!value.empty()) {
        if (OnAttributeChange) OnAttributeChange(row.Caption, value);
    } else if (OnAttributeRemove) {
        OnAttributeRemove(row.Caption);
    }
}

void TAttributeGrid::TakeText(TAttrRow& row, const AnsiString& text) {
    if (row.Kind == TAttrRowKind::Colour) {
        // A colour text shows its swatch; text that is no colour stays text.
        row.Colour = foundation::ColorTextToColor(text);
        row.Text = text;
    } else if (row.Kind == TAttrRowKind::Spin && !WholeNumber(text)) {
        row.Text.clear();
    } else {
        row.Text = text;
    }
}

void TAttributeGrid::CommitText(int index, const AnsiString& text) {
    if (index < 0 || index >= static_cast<int>(Rows.size())) return;
    TAttrRow& row = Rows[static_cast<size_t>(index)];
    if (row.Kind == TAttrRowKind::Check) return;
    TakeText(row, text);
    // Passes on what the row kept, not what was typed: "12px" in a Spin row is cleared by TakeText
    // and therefore reported as a removal.
    NotifyValue(row, row.Text);
}

void TAttributeGrid::ChooseText(int index, const AnsiString& text) {
    if (index < 0 || index >= static_cast<int>(Rows.size())) return;
    TAttrRow& row = Rows[static_cast<size_t>(index)];
    // An empty choice leaves a colour row alone; passed on, it would count as removing the
    // attribute. ClearColour is the way to unset a colour.
    if (row.Kind == TAttrRowKind::Colour && text.empty()) return;
    CommitText(index, text);
}

void TAttributeGrid::Toggle(int index, bool on) {
    if (index < 0 || index >= static_cast<int>(Rows.size())) return;
    TAttrRow& row = Rows[static_cast<size_t>(index)];
    if (row.Kind != TAttrRowKind::Check) return;
    row.Text = on ? "1" : "0";
    // Switching off is a removal for every check row. Switching on "checked" reports checked with
    // the value checked in an XML set, and the name alone otherwise.
    if (!on) {
        if (OnAttributeRemove) OnAttributeRemove(row.Caption);
    } else if (XmlSet && !row.NoValueRow) {
        // XML has no attributes without values: the attribute takes its own name.
        if (OnAttributeChange) OnAttributeChange(row.Caption, row.Caption);
    } else if (OnAttributeAddNoValue) {
        OnAttributeAddNoValue(row.Caption);
    }
}

void TAttributeGrid::SetColour(int index, foundation::TColor colour) {
    if (index < 0 || index >= static_cast<int>(Rows.size())) return;
    TAttrRow& row = Rows[static_cast<size_t>(index)];
    row.Colour = colour;
    row.Text = foundation::ColorToHtmlText(colour);
    // Reported as a change without looking at the colour, so "no colour" has to go through
    // ClearColour, which reports a removal.
    if (OnAttributeChange) OnAttributeChange(row.Caption, row.Text);
}

void TAttributeGrid::ClearColour(int index) {
    if (index < 0 || index >= static_cast<int>(Rows.size())) return;
    TAttrRow& row = Rows[static_cast<size_t>(index)];
    row.Colour = foundation::kNoColor;
    row.Text.clear();
    if (OnAttributeRemove) OnAttributeRemove(row.Caption);
}

void TAttributeGrid::CreateFunction(int index, const AnsiString& name, bool vbScript) {
    if (index < 0 || index >= static_cast<int>(Rows.size()) || name.empty()) return;
    TAttrRow& row = Rows[static_cast<size_t>(index)];
    // The attribute holds a call statement, the callback gets the bare signature: "go" gives
    // "go();" in the row and "go()" for the function. The attribute change is reported before the
    // function is requested.
    row.Text = name + "();";
    NotifyValue(row, row.Text);
    if (OnCreateFunction) OnCreateFunction(name + "()", vbScript);
}

void ReadStatusHandler(const AnsiString& current, AnsiString& message, bool& windowForm) {
    const AnsiString t = language::Trim(current);
    const AnsiString upper = UpperText(t);
    // Both results are reset first, so a handler of another form gives an empty message and false.
    message.clear();
    windowForm = false;
    const bool self = upper.rfind("SELF.STATUS", 0) == 0;
    const bool window = upper.rfind("WINDOW.STATUS", 0) == 0;
    if (!self && !window) return;
    windowForm = window;
    const size_t first = t.find('\'');
    if (first == AnsiString::npos) return;
    const size_t next = t.find('\'', first + 1);
    // Cut from the trimmed text, not the upper-case copy, to keep the message's letter case.
    // window.status='Hi'; return true gives Hi; without a closing quote the rest of the text is
    // taken.
    message = t.substr(first + 1, next == AnsiString::npos ? AnsiString::npos : next - first - 1);
}

AnsiString StatusHandler(const AnsiString& message, bool windowForm) {
    AnsiString m = message;
    // The message stands between single quotes, so one inside it would end the string early.
    // "it's" is therefore written as it"s, and ReadStatusHandler gives it back in that form.
    std::replace(m.begin(), m.end(), '\'', '"');
    return AnsiString(windowForm ? "window.status='" : "self.status='") + m + "'; return true";
}

} // namespace panels
