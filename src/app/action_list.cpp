#include "app/action_list.h"

#include "app/action_areas.h"

namespace app {

namespace {

// Each menu keeps its actions and its layout in a file of its own; the bar shows the menus
// in this order.
struct TArea {
    const std::vector<TActionDef>& (*actions)();
    const TMenuDef& (*menu)();
    const std::vector<TMenuDef>& (*submenus)();
};

const std::vector<TArea>& Areas() {
    static const std::vector<TArea> areas = {
        {FileActionDefs, FileMenuDef, nullptr},
        {ProjectActionDefs, ProjectMenuDef, ProjectSubmenuDefs},
        {EditActionDefs, EditMenuDef, EditSubmenuDefs},
        {SearchActionDefs, SearchMenuDef, nullptr},
        {HtmlActionDefs, HtmlMenuDef, HtmlSubmenuDefs},
        {SpellingActionDefs, SpellingMenuDef, nullptr},
        {ToolActionDefs, ToolMenuDef, ToolSubmenuDefs},
        {ViewActionDefs, ViewMenuDef, nullptr},
        {HelpActionDefs, HelpMenuDef, nullptr},
        {OptionsActionDefs, nullptr, nullptr},
        {ZenCodingActionDefs, nullptr, nullptr},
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
    for (const TArea& area : Areas()) {
        if (!area.submenus) continue;
        for (const TMenuDef& def : area.submenus())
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
        {"TTB_Text", "Odsyłacze, tekst i formatowanie",
         {"MainMenu_Narzedzia_Odnosnik", "MainMenu_Narzedzia_Czcionka", "-", "MainMenu_HTML_Formatowanie_Bold",
          "MainMenu_HTML_Formatowanie_Italic", "MainMenu_HTML_Formatowanie_Underline", "MainMenu_HTML_Formatowanie_Strike", "-",
          "MainMenu_HTML_Wyrownanie_Paragraph", "MainMenu_HTML_Wyrownanie_DoLewej", "MainMenu_HTML_Wyrownanie_Center",
          "MainMenu_HTML_Wyrownanie_DoPrawej", "MainMenu_HTML_Wyrownanie_DoObu", "-", "MainMenu_Narzedzia_Lista",
          "MainMenu_HTML_Linia", "MainMenu_Narzedzia_Komentarz", "-", "MainMenu_HTML_Znacznik"}},
        {"TTB_Tables", "Tabele i formularze",
         {"MainMenu_Narzedzia_Tabele_Szybka", "MainMenu_Narzedzia_Tabele_BSzybka", "MMNU_Narzedzia_Tabele_TabEd", "-",
          "MainMenu_Narzedzia_Formularze_Form", "MainMenu_Narzedzia_Formularze_FSelect", "MainMenu_Narzedzia_Formularze_Ftext",
          "-", "MMNU_HTML_Formularze_Tekst", "MMNU_HTML_Formularze_Password", "MMNU_HTML_Formularze_Checkbox",
          "MMNU_HTML_Form_Submit", "MMNU_HTML_Form_Reset"}},
        {"TTB_Gfx", "Grafika i multimedia",
         {"MainMenu_Narzedzia_Grafika", "MainMenu_Wyswietl_Mapa", "-", "MMNU_Tools_Multimedia", "MainMenu_Wyswietl_Embed",
          "MainMenu_Wyswietl_BgSound", "-", "MMNU_Narzedzia_Inne_Galeria", "MMNU_GFX_Converter"}},
        {"TTB_Java", "Java, ActiveX, SSI i inne",
         {"MainMenu_Narzedzia_JS_skrypt", "MMNU_Tools_JS_NoScript", "MMNU_Narz_Java_Okno", "MainMenu_Narzedzia_JS_alert", "-",
          "MainMenu_Narzedzia_Inne_Java", "MainMenu_Narzedzia_Inne_Activex", "MMNU_Narzedzia_Inne_Object",
          "MMNU_Narz_Java_Parametr"}},
        // Empty until the user puts commands on them.
        {"TTB_User1", "Użytkownika 1", {}},
        {"TTB_User2", "Użytkownika 2", {}},
        {"TTB_User3", "Użytkownika 3", {}},
        {"TTB_MiniBar_Dark", "Mini pasek edytora",
         {"MMNU_NoWordWrap", "BTN_Mini_Special", "BTN_Mini_BracketHighlighting", "BTN_Mini_LineHighlighting",
          "BTN_Mini_CodeFolding", "-", "BTN_Mini_Autocomplete", "BTN_Mini_HTMLToolTips", "BTN_Mini_CodeInsight",
          "ACT_Autocorrect_onoff", "BTN_Mini_LiveSpell"}},
    };
    return bars;
}

} // namespace app
