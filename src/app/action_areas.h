// The action tables of the main window's menus, one per menu (see action_list.cpp for
// the order of the menu bar). Each menu file gives its actions, its menu and the
// submenus its menu names with ">".
#pragma once

#include <vector>

#include <QtGlobal>  // QT_TRANSLATE_NOOP: the tables' texts are translated where the window shows them

#include "app/action_list.h"

namespace app {

const std::vector<TActionDef>& FileActionDefs();
const TMenuDef& FileMenuDef();
const std::vector<TActionDef>& ProjectActionDefs();
const TMenuDef& ProjectMenuDef();
const std::vector<TMenuDef>& ProjectSubmenuDefs();
const std::vector<TActionDef>& EditActionDefs();
const TMenuDef& EditMenuDef();
const std::vector<TMenuDef>& EditSubmenuDefs();
const std::vector<TActionDef>& SearchActionDefs();
const TMenuDef& SearchMenuDef();
const std::vector<TActionDef>& HtmlActionDefs();
const TMenuDef& HtmlMenuDef();
const std::vector<TMenuDef>& HtmlSubmenuDefs();
const std::vector<TActionDef>& SpellingActionDefs();
const TMenuDef& SpellingMenuDef();
const std::vector<TActionDef>& ToolActionDefs();
const TMenuDef& ToolMenuDef();
const std::vector<TMenuDef>& ToolSubmenuDefs();
const std::vector<TActionDef>& ViewActionDefs();
const TMenuDef& ViewMenuDef();
const std::vector<TActionDef>& HelpActionDefs();
const TMenuDef& HelpMenuDef();
// Editor option toggles: shown by the View menu and the mini toolbar, not a menu of their own.
const std::vector<TActionDef>& OptionsActionDefs();
// The zen-coding commands: keys only, no menu of their own.
const std::vector<TActionDef>& ZenCodingActionDefs();

} // namespace app
