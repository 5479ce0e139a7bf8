// The spelling checks that report into the search page (the quick checks of documents,
// the checks of folders and of the active project) and the project scope of the code
// formatting and of the typography corrector.
#pragma once

namespace app {
class TMainFormx;
}

namespace app::program {

void InstallSpellingSearchPlugin(TMainFormx& window);

} // namespace app::program
