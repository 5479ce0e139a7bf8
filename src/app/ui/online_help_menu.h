// The online help pages of the Help menu, read from the maker's help index at the address of
// the setting Main/OnlineHelpIndexAddress while the program starts.
#pragma once

#include <functional>

class QMenu;

namespace app {

class TMainFormx;

// Downloads the index in the background and builds the submenus when it arrives; an index
// that cannot be had leaves one disabled item saying so. `done` (tests) runs afterwards.
void StartOnlineHelpMenu(TMainFormx& window, std::function<void()> done = {});

// Called each time the submenus were built, so that other help menus (the bottom panel's
// help page) take them too.
void SetOnlineHelpBuiltHook(std::function<void()> hook);

} // namespace app
