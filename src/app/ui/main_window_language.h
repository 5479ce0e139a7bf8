// The main window follows a change of the interface language (TMainFormx): the captions and hints
// of its actions, menus and toolbars are read again from the table in the new language.
#pragma once

namespace app {

class TMainFormx;

// Re-applies every text of the window's action table in the active language.
void RetranslateMainWindow(TMainFormx& window);
// From now on the window re-applies its texts whenever the language changes.
void FollowLanguageChanges(TMainFormx& window);

} // namespace app
