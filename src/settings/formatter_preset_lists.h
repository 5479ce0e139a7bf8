// The formatter presets as the assistance settings list them: one list per kind (HTML, CSS,
// Tidy) with deleting and renaming; the files belong to the formatters' preset manager.
#pragma once

#include <string>
#include <vector>

#include "foundation/ansi_string.h"

namespace settings {

using foundation::AnsiString;

enum class TPresetKind { Html, Css, Tidy };

// The preset names of a kind, sorted.
std::vector<AnsiString> ListFormatterPresets(TPresetKind kind);
// True when the preset's file went.
bool DeleteFormatterPreset(TPresetKind kind, const AnsiString& name);

// Gives a preset a new name; the UTF-8 message of the refusal, or empty when renamed (or
// when the name did not change). A name that a file cannot hold is refused, and so is one
// that another preset of the kind has: renaming over it would lose that preset.
std::string RenameFormatterPreset(TPresetKind kind, const AnsiString& oldName, const AnsiString& newName);

} // namespace settings
