// The editor option toggles: switches of the editing surface shown on the mini toolbar
// under the editor and in the View menu.
#include "app/action_areas.h"

namespace app {

const std::vector<TActionDef>& OptionsActionDefs() {
    static const std::vector<TActionDef> list = {
        {"MMNU_NoWordWrap", "Editor_Options", "Zawijanie wierszy w edytorze", "Zawijanie wierszy w edytorze", "", "", "go-jump", 0, true},
        {"BTN_Mini_Special", "Editor_Options", "Znaki specjalne w edytorze", "Znaki specjalne w edytorze", "", "", "format-text-direction-ltr", 0, true},
        {"BTN_Mini_WysiwygMode", "Editor_Options", "Edytor wizualny", "Edytor wizualny", "", "", "", 0, true},
        {"BTN_Mini_DividedEditor_None", "Editor_Options", "Pojedynczy edytor", "Pojedynczy edytor", "", "", "", 0, true},
        {"BTN_Mini_DividedEditor_Horizontal", "Editor_Options", "Edytor dzielony na dwie części w poziomie", "Edytor dzielony na dwie części w poziomie", "", "", "", 0, true},
        {"BTN_Mini_DividedEditor_Vertical", "Editor_Options", "Edytor dzielony na dwie części w pionie", "Edytor dzielony na dwie części w pionie", "", "", "", 0, true},
        {"BTN_Mini_Autocomplete", "Editor_Options", "Funkcja uzupełniania znaczników", "Funkcja uzupełniania znaczników", "", "", "accessories-character-map", 0, true},
        {"BTN_Mini_HTMLToolTips", "Editor_Options", "Funkcja podpowiedzi do znaczników", "Funkcja podpowiedzi do znaczników", "", "", "help-browser", 0, true},
        {"BTN_Mini_CodeInsight", "Editor_Options", "Dynamiczny kod", "Dynamiczny kod", "", "", "system-run", 0, true},
        {"BTN_Mini_BracketHighlighting", "Editor_Options", "Podświetlanie nawiasów", "Podświetlanie nawiasów", "", "", "zoom-fit-best", 0, true},
        {"BTN_Mini_LineHighlighting", "Editor_Options", "Podświetlanie bieżącego wiersza", "Podświetlanie bieżącego wiersza", "", "", "format-justify-fill", 0, true},
        {"BTN_Mini_CodeFolding", "Editor_Options", "Zwijanie kodu", "Zwijanie kodu", "", "", "format-indent-less", 0, true},
        {"BTN_Mini_LiveSpell", "Editor_Options", "Podkreślaj błędy pisowni", "Podkreślaj błędy pisowni w czasie pisania", "", "", "tools-check-spelling", 0, true},
        {"ACT_Autocorrect_onoff", "Editor_Options", "Autokorekta", "Autokorekta", "", "", "edit-find-replace", 0, true},
        {"ACT_Autocorrect_Settings", "Editor_Options", "Ustawienie Autokorekty", "Ustawienie Autokorekty", "", "", "", 0, false},
        {"MMNU_View_MiniPreview", "Editor_Options", "Podgląd", "Dynamiczny podgląd dokumentu", "F11", "", "", 0, true},
        {"MainMenu_Wyswietl_Set", "Editor_Options", "Ustaw dokument podglądu", "Ustaw dokument podglądu", "", "", "", 0, true},
        {"MMNU_View_MiniPreview_Refresh", "Editor_Options", "Odśwież dynamiczny podgląd", "Odśwież dynamiczny podgląd", "Ctrl+Y", "", "view-refresh", 0, false},
    };
    return list;
}

} // namespace app
