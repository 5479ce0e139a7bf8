// A panel library of its own, as the real panel subsystems are: it registers its frame
// for a tool window through the program's plug-ins.
#pragma once

namespace fake_panel {

void RegisterNavigatorPanel();

} // namespace fake_panel
