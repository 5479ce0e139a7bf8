// A settings dialog as data: its pages, one row per control with the in-memory setting the
// control shows and sets, the value the restore-defaults menu gives it, and the order of
// the apply sequence. The dialogs' widgets are built from these rows; tests drive the same
// rows without a screen.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "foundation/ansi_string.h"

namespace settings {

using foundation::AnsiString;

class TSettingsModel;

// A control's value: a check mark (radio pairs: the first button), a number (spin edits,
// list indexes) or a text (program text).
using TValue = std::variant<bool, int, AnsiString>;

// Reads and writes the in-memory setting behind a control.
struct TBinding {
    std::function<TValue()> get;
    std::function<void(const TValue&)> set;
};

enum class TControlKind {
    Check,      // a check box
    RadioPair,  // two radio buttons: the first checked is true
    Spin,       // a number in [min, max]
    Edit,       // a one-line text
    Combo,      // a drop-down list: the item index
    ComboEdit,  // a combo box with free text: the text
    RadioGroup, // radio buttons named by `names`, captioned by `items`: the checked index
    Colour,     // a colour box ($00BBGGRR) that opens the palette
    ListText,   // a drop-down list whose value is the chosen item's text (`itemsOf` fills it)
};

struct TControlRow {
    std::string page;     // the page's object name
    std::string group;    // the group box's caption (UTF-8)
    std::string name;     // the control's object name
    std::string caption;  // UTF-8; for spins, edits and lists the label before it
    TControlKind kind = TControlKind::Check;
    std::string section;  // where the setting is stored (section and value name)
    std::string value;
    TBinding binding;
    std::optional<TValue> restore;  // none: no restore item touches it
    // Restored by the item of this page (default: its own) at this question (0 first).
    std::string restorePage;
    int restoreStep = 0;
    // Pages whose restore items (first question) also restore it.
    std::vector<std::string> alsoRestoredBy;
    int min = 0;
    int max = 0;
    std::vector<std::string> items;  // list items (UTF-8)
    std::vector<std::string> names;  // radio groups: the buttons' names
    // Lists filled from the other values (refilled when they change); the value is kept
    // when the new items hold it, else `fallback` is chosen.
    std::function<std::vector<std::string>(const TSettingsModel&)> itemsOf;
    std::string fallback;
    // Lists: nothing chosen gives the empty text (else the value stays).
    bool emptyWhenNone = false;
    std::string name2;               // radio pairs: the second button
    std::string caption2;
    bool hidden = false;
    // Shown on the line of the control before it, its caption after it ("znaków").
    bool sameLine = false;
    // Enabled only while the control named here shows `enabledWhen` (radio pairs: the
    // first button checked is true).
    std::string enabledBy;
    bool enabledWhen = true;
};

struct TPage {
    std::string name;
    std::string caption;  // UTF-8
};

// An item of the restore-defaults menu: shows its page, asks the questions in turn (a No
// stops it), each Yes restores the rows of that step.
struct TRestoreItem {
    std::string caption;  // UTF-8
    std::string page;
    std::vector<std::string> questions;  // UTF-8
};

struct TSettingsForm {
    std::string formName;
    std::string caption;  // UTF-8
    int helpTopic = 0;
    std::vector<TPage> pages;
    std::vector<TControlRow> rows;
    std::vector<TRestoreItem> restoreItems;
    std::function<void(TSettingsModel&)> afterLoad;
    // Around the rows' writes: before (remembering what changes) and after (what must take
    // effect at once, then the store).
    std::function<void(TSettingsModel&)> beforeApply;
    std::function<void(TSettingsModel&)> afterApply;
    // Extra work of a restore step (a list detected again, ...).
    std::function<void(TSettingsModel&, const std::string& page, int step)> afterRestore;
};

// The values the controls show, between loading and applying.
class TSettingsModel {
public:
    explicit TSettingsModel(TSettingsForm form);

    const TSettingsForm& Form() const { return form_; }
    const TControlRow* Row(const std::string& name) const;

    // Every control takes its setting's value.
    void Load();
    // Every setting takes its control's value (rows in table order), with the form's
    // steps before and after.
    void Apply();
    // The rows restored by that page's item at that step take their restore values.
    void Restore(const std::string& page, int step);

    TValue Value(const std::string& name) const;
    bool Bool(const std::string& name) const;
    int Int(const std::string& name) const;
    AnsiString Text(const std::string& name) const;
    void SetValue(const std::string& name, const TValue& value);
    // Whether the control is enabled by the values of the others.
    bool Enabled(const std::string& name) const;

    // Bumped on every change made by the model itself (load, restore), so that widgets
    // know to show the values again.
    int Revision() const { return revision_; }

private:
    TSettingsForm form_;
    std::map<std::string, TValue> values_;
    int revision_ = 0;
};

// Text of a value of any kind ("1"/"0" for check marks), as the store keeps it.
AnsiString ValueText(const TValue& value);

} // namespace settings
