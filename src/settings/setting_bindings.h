// Bindings of controls to the settings held in memory: the global options of Main and
// Editor, the editor's stored surface values, the editor control's option sets.
#pragma once

#include <string_view>

#include "editor/model/memo_types.h"
#include "editor/view/control_options.h"
#include "settings/settings_form.h"

namespace settings {

// A global option by section and value name (foundation::GlobalOptionTable); raises
// std::out_of_range for a name that is not one.
TBinding OptionBinding(std::string_view section, std::string_view name);
// Plain variables.
TBinding BoolBinding(bool* variable, bool inverted = false);
TBinding IntBinding(int32_t* variable);
TBinding TextBinding(AnsiString* variable);
// A member of the editor control's option set (TMemoEnvOptions) or of the text model's
// (TMemoSourceOptions); inverted: checked means the option is off.
TBinding MemoOptionBinding(editor::TMemoOption option, bool inverted = false);
TBinding SourceOptionBinding(editor::TStringsOption option, bool inverted = false);
// A value shown but set by the form's own apply step.
TBinding ReadOnlyBinding(std::function<TValue()> get);

} // namespace settings
