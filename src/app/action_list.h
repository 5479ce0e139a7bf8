// The main window's one action list as data: every command with its name, category,
// caption, hint, shortcuts, icon and tag, and the menus and toolbars that show them.
// The window builds its QActions, menus and toolbars from these tables.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace app {

struct TActionDef {
    const char* name;       // the command's identity (also the key of its stored shortcuts)
    const char* category;
    const char* caption;    // Polish, with "&" before the access letter where there is one
    const char* hint;
    const char* shortcut;   // portable key text ("Ctrl+N"); empty for none
    const char* shortcut2;  // one additional shortcut; empty for none
    const char* icon;       // freedesktop icon name; empty for none
    int tag;
    bool checkable;
};

const std::vector<TActionDef>& MainActionList();
// The action of that name; nullptr when there is none.
const TActionDef* FindActionDef(std::string_view name);

// A menu or toolbar: items are action names, "-" for a separator, ">" + menu name for a
// submenu.
struct TMenuDef {
    const char* name;
    const char* caption;
    std::vector<const char*> items;
};
const std::vector<TMenuDef>& MainMenuBarDefs();
const std::vector<TMenuDef>& MainToolbarDefs();
// A submenu named by a menu item (">" + name); nullptr when none.
const TMenuDef* FindSubmenuDef(std::string_view name);

} // namespace app
