// The HTML Help authoring commands of the main window: the editors of projects,
// contents and indexes, compiling, previews, quick help and the keyword object.
#pragma once

namespace app {
class TMainFormx;
}

namespace app::program {

void InstallHtmlHelpCommands(TMainFormx& window);
void UninstallHtmlHelpCommands();

} // namespace app::program
