// The program's settings at start: the scheme registry's defaults where its keys are
// missing, then every option of Main and Editor from the store (defaults where nothing is
// stored). Run once before the main window is shown; a first start writes the options
// back, so that the store holds this version's defaults.
#pragma once

#include <functional>

namespace app {

// `migrateOldSettings` runs on the first start of this major version (no Editor key yet),
// before the defaults are written; it may be empty. Answers whether this was such a start.
bool LoadMainSettings(const std::function<void()>& migrateOldSettings = {});

} // namespace app
