// The View menu: screen, document switching, panels and settings.
#include "app/action_areas.h"

namespace app {

const std::vector<TActionDef>& ViewActionDefs() {
    static const std::vector<TActionDef> list = {
        {"MMNU_View_FullScreen", "View", "Pełny ekran", "Pełny ekran: ukryj panele i paski narzędzi", "Shift+F9", "", "view-fullscreen", 0, true},
        {"BTN_First", "View", "Pierwszy dokument", "Przejdź do pierwszego dokumentu", "", "", "go-first", 0, false},
        {"BTN_Last", "View", "Ostatni dokument", "Przejdź do ostatniego dokumentu", "", "", "go-last", 0, false},
        {"MainMenu_Wyswietl_Nastepny", "View", "Następny dokument", "Przejdź do następnego dokumentu", "Ctrl+Tab", "", "go-next", 0, false},
        {"MainMenu_Wyswietl_Poprzedni", "View", "Poprzedni dokument", "Przejdź do poprzedniego dokumentu", "Shift+Ctrl+Tab", "", "go-previous", 0, false},
        {"MainMenu_Opcje_Ustawienia", "View", "Ustawienia programu", "Ustawienia programu", "F8", "", "preferences-system", 0, false},
        {"ACT_SettingsToolB", "View", "Dostosuj paski, menu i skróty", "Dostosuj paski, menu i skróty", "", "", "", 0, false},
        {"ACT_SettingsEditor", "View", "Dostosuj edytor, schematy i pisownię", "Dostosuj edytor, schematy i pisownię", "", "", "", 0, false},
        {"MMNU_CodeInsight", "View", "Aktywacja dynamicznych atrybutów", "Aktywacja dynamicznych atrybutów", "Ctrl+Space", "", "", 0, false},
        {"MMNU_View_HTMLHint", "View", "Aktywacja dynamicznych podpowiedzi", "Aktywacja dynamicznych podpowiedzi", "Shift+Space", "", "", 0, false},
        {"MMNU_Activate_MakroCodes", "View", "Aktywuj skrót szablonów", "Aktywuj skrót szablonów", "Ctrl+J", "", "", 0, false},
        {"ACT_ModeSelector", "View", "Tryb pracy głównego okna", "Tryb pracy głównego okna", "", "", "", 0, false},
    };
    return list;
}

const TMenuDef& ViewMenuDef() {
    static const TMenuDef menu = {"MainMenu_Wyswietl", "&Wyświetl",
        {"MMNU_View_FullScreen", ">Toolbars", "-", "BTN_First", "MainMenu_Wyswietl_Poprzedni", "MainMenu_Wyswietl_Nastepny",
          "BTN_Last", "-", "MMNU_CodeInsight", "MMNU_View_HTMLHint", "MMNU_Activate_MakroCodes", "-", "ACT_ModeSelector", "-",
          "MainMenu_Opcje_Ustawienia", "ACT_SettingsToolB", "ACT_SettingsEditor"}};
    return menu;
}

} // namespace app
