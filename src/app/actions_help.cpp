// The Help menu.
#include "app/action_areas.h"

namespace app {

const std::vector<TActionDef>& HelpActionDefs() {
    static const std::vector<TActionDef> list = {
        {"MainMenu_Pomoc_Pomoc", "Help", "Pomoc", "Pomoc programu", "F1", "", "help-contents", 0, false},
        {"MMNU_Pomoc_HlpCtx", "Help", "Pomoc kontekstowa", "Pomoc kontekstowa", "Shift+F1", "", "", 0, false},
        {"MMNU_Pomoc_Wyszukiwanie", "Help", "Wyszukaj w pomocy", "Wyszukaj w pomocy", "", "", "", 0, false},
        {"ACT_Help_ToolbarsMenu", "Help", "Pomoc do pasków i menu", "Pomoc do pasków i menu", "", "", "", 0, false},
        {"ACT_Help_Editor", "Help", "Pomoc dla edytora", "Pomoc dla edytora", "", "", "", 0, false},
        {"MainMenu_Pomoc_Tips", "Help", "Podpowiedzi i sztuczki", "Podpowiedzi i sztuczki", "", "", "", 0, false},
        {"ACT_VorlanOnline", "Help", "Vorlan on-line", "Vorlan on-line", "", "", "web-browser", 0, false},
        {"TBItem4", "Help", "O pomocy technicznej", "O pomocy technicznej", "", "", "", 0, false},
        {"TBItem5", "Help", "Ciekawe artykuły", "Ciekawe artykuły", "", "", "", 0, false},
        {"MMNU_Help_Update", "Help", "Sprawdź, czy jest nowa wersja!", "Sprawdź, czy jest nowa wersja", "", "", "", 0, false},
        {"MainMenu_Pomoc_O", "Help", "O programie...", "O programie", "", "", "help-about", 0, false},
    };
    return list;
}

const TMenuDef& HelpMenuDef() {
    static const TMenuDef menu = {"MainMenu_Pomoc", "Pomo&c",
        {"MainMenu_Pomoc_Pomoc", "MMNU_Pomoc_HlpCtx", "MMNU_Pomoc_Wyszukiwanie", "ACT_Help_Editor", "ACT_Help_ToolbarsMenu",
          "-", "MainMenu_Pomoc_Tips", "-", "ACT_VorlanOnline", "TBItem4", "TBItem5", "MMNU_Help_Update", "-",
          "MainMenu_Pomoc_O"}};
    return menu;
}

} // namespace app
