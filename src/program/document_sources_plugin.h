// What the document list learns from the subsystems above it in the program: where the
// encoding of a file being opened comes from (its companion state, its server, its project,
// the user's guess), the project's line ends, encoding, language, names and defaults for
// saving, the server a remote document belongs to, and the reference inserted in place of
// a file the user chose not to open. Also the project list's writing at exit and its paths
// following a root folder renamed in the explorer.
#pragma once

namespace app {
class TMainFormx;
}

namespace app::program {

void InstallDocumentSources(TMainFormx& window);
// The project list is written back here (the program's end), unless `settingsImported`.
void UninstallDocumentSources(bool settingsImported);

} // namespace app::program
