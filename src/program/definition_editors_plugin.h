// The definition editors in the program: the scheme, tag, CSS, PHP and script editors
// behind the window's Options commands.
#pragma once

namespace app {
class TMainFormx;
}

namespace app::program {

void InstallDefinitionEditors(TMainFormx& window);

} // namespace app::program
