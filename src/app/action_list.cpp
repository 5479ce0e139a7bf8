#include "app/action_list.h"

#include "app/action_areas.h"

namespace app {

namespace {

// Each menu keeps its actions and its layout in a file of its own; the bar shows the menus
// in this order.
struct TArea {
    const std::vector<TActionDef>& (*actions)();
    const TMenuDef& (*menu)();
};

const std::vector<TArea>& Areas() {
    static const std::vector<TArea> areas = {
        {FileActionDefs, FileMenuDef},
        {EditActionDefs, EditMenuDef},
        {SearchActionDefs, SearchMenuDef},
        {ViewActionDefs, ViewMenuDef},
        {DocumentActionDefs, DocumentMenuDef},
        {HelpActionDefs, HelpMenuDef},
        {OptionsActionDefs, nullptr},
    };
    return areas;
}

} // namespace

const std::vector<TActionDef>& MainActionList() {
    static const std::vector<TActionDef> list = [] {
        std::vector<TActionDef> all;
        for (const TArea& area : Areas()) {
            const auto& defs = area.actions();
            all.insert(all.end(), defs.begin(), defs.end());
        }
        return all;
    }();
    return list;
}

const TActionDef* FindActionDef(std::string_view name) {
    for (const auto& def : MainActionList()) {
        if (name == def.name) return &def;
    }
    return nullptr;
}

const std::vector<TMenuDef>& MainMenuBarDefs() {
    static const std::vector<TMenuDef> menus = [] {
        std::vector<TMenuDef> all;
        for (const TArea& area : Areas())
            if (area.menu) all.push_back(area.menu());
        return all;
    }();
    return menus;
}

const TMenuDef* FindSubmenuDef(std::string_view name) {
    for (const auto* list : {&EditSubmenuDefs()}) {
        for (const TMenuDef& def : *list)
            if (name == def.name) return &def;
    }
    return nullptr;
}

const std::vector<TMenuDef>& MainToolbarDefs() {
    static const std::vector<TMenuDef> bars = {
        {"TTB_MainBar", "Główny pasek",
         {"MMNU_Plik_New", "MainMenu_Wczytaj", "MMNU_Zachowaj", "MainMenu_Zachowaj_Wszystkie", "MainMenu_Plik_Zamknij", "-",
          "MMNU_Undo", "MMNU_REDO", "-", "MMNU_Wytnij", "MMNU_Kopiuj", "MMNU_Wklej", "-", "MMNU_View_FullScreen"}},
        {"TTB_Frequently", "Często używane",
         {"BTN_First", "MainMenu_Wyswietl_Poprzedni", "MainMenu_Wyswietl_Nastepny", "BTN_Last"}},
        // Empty until the user puts commands on them.
        {"TTB_User1", "Użytkownika 1", {}},
        {"TTB_User2", "Użytkownika 2", {}},
        {"TTB_User3", "Użytkownika 3", {}},
        {"TTB_MiniBar_Dark", "Mini pasek edytora",
         {"MMNU_NoWordWrap", "BTN_Mini_Special", "BTN_Mini_BracketHighlighting", "BTN_Mini_LineHighlighting",
          "BTN_Mini_CodeFolding", "-", "BTN_Mini_Autocomplete", "BTN_Mini_HTMLToolTips", "BTN_Mini_CodeInsight",
          "ACT_Autocorrect_onoff"}},
    };
    return bars;
}

} // namespace app
