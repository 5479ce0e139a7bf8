// The window's commands that write references to files: a style sheet or an icon linked
// from the head section.
#pragma once

namespace app {

class TMainFormx;

void InstallInsertFileCommands(TMainFormx& window);

} // namespace app
