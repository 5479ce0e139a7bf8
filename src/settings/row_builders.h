// Short forms for the rows of the settings forms' tables.
#pragma once

#include <string>

#include "settings/setting_bindings.h"
#include "settings/settings_form.h"

namespace settings::rows {

// A row bound to a global option of Main or Editor.
TControlRow Check(const std::string& page, const std::string& group, const std::string& name, const std::string& caption,
                  const std::string& section, const std::string& value, std::optional<TValue> restore);
TControlRow Spin(const std::string& page, const std::string& group, const std::string& name, const std::string& caption,
                 const std::string& section, const std::string& value, int min, int max, std::optional<TValue> restore);
TControlRow Edit(const std::string& page, const std::string& group, const std::string& name, const std::string& caption,
                 const std::string& section, const std::string& value, std::optional<TValue> restore);
TControlRow Combo(const std::string& page, const std::string& group, const std::string& name, const std::string& caption,
                  const std::string& section, const std::string& value, std::vector<std::string> items,
                  std::optional<TValue> restore);
// Two radio buttons: the first checked means the setting is true.
TControlRow Radio(const std::string& page, const std::string& group, const std::string& name, const std::string& caption,
                  const std::string& name2, const std::string& caption2, const std::string& section,
                  const std::string& value, std::optional<TValue> restore);

// A value read from and written to the store directly (settings no one keeps in memory).
TBinding StoreBoolBinding(const std::string& section, const std::string& value, bool def, bool inverted = false);
TBinding StoreIntBinding(const std::string& section, const std::string& value, int def);

// Text of the program's own (UTF-8) literal as program text.
AnsiString Ansi(const std::string& utf8);

} // namespace settings::rows
