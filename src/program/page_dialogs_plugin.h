// The page dialogs in the program: META and title, DOCTYPE and skeleton, table of
// contents, keywords, date and time, comments, script snippets, table skeleton and text
// to table, with the re-editing of META, DOCTYPE and comments at the caret.
#pragma once

namespace app {
class TMainFormx;
}

namespace app::program {

// After the tag dialogs are installed (it adds editors to theirs).
void InstallPageDialogs(TMainFormx& window);
void UninstallPageDialogs();

} // namespace app::program
