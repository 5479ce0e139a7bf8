// The document's links to its project in the program: the preview-document command, the
// forced includes of the document-information window, and the preview mapping following
// the current document.
#pragma once

namespace app {
class TMainFormx;
}

namespace app::program {

void InstallProjectPreviewPlugin(TMainFormx& window);
void UninstallProjectPreviewPlugin();

} // namespace app::program
