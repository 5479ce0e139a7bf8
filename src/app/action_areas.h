// The action tables of the main window's menus, one per menu (see action_list.cpp for
// the order of the menu bar).
#pragma once

#include <vector>

#include "app/action_list.h"

namespace app {

const std::vector<TActionDef>& FileActionDefs();
const TMenuDef& FileMenuDef();
const std::vector<TActionDef>& EditActionDefs();
const TMenuDef& EditMenuDef();
const std::vector<TActionDef>& SearchActionDefs();
const TMenuDef& SearchMenuDef();
const std::vector<TMenuDef>& EditSubmenuDefs();
const std::vector<TActionDef>& ViewActionDefs();
const TMenuDef& ViewMenuDef();
const std::vector<TActionDef>& DocumentActionDefs();
const TMenuDef& DocumentMenuDef();
const std::vector<TActionDef>& HelpActionDefs();
const TMenuDef& HelpMenuDef();
// Editor option toggles: shown by the View menu and the mini toolbar, not a menu of their own.
const std::vector<TActionDef>& OptionsActionDefs();

} // namespace app
