// The image tools in the program: the batch converter and the gallery wizard on the Tools
// menu, and the import of documents on the File menu.
#pragma once

namespace app {
class TMainFormx;
}

namespace app::program {

void InstallImagesPlugin(TMainFormx& window);

} // namespace app::program
