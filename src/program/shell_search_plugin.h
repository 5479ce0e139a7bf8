// The explorer's selection handed to the extended search: "Wyszukaj lub wyszukaj i zamień"
// and "Konwertuj znaki narodowe na..." of the file list's menu.
#pragma once

#include <vector>

#include "foundation/ansi_string.h"

namespace app {
class TMainFormx;
}

namespace app::program {

// Opens the extended search (not while it is shown) on existing files and folders: the
// files as its file list, the folders as its folder list, the folder choice winning when
// both are given; nothing when no path exists.
void OpenExtSearchForShellSelection(TMainFormx& window, bool conversion, const std::vector<foundation::AnsiString>& paths);

void InstallShellSearchPlugin(TMainFormx& window);
void UninstallShellSearchPlugin();

} // namespace app::program
