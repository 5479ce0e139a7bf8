// The editor option toggles: switches of the editing surface shown on the mini toolbar
// under the editor and in the View menu.
#include "app/action_areas.h"

namespace app {

// Supplies the table of editor option commands: switches for wrapping, special characters, split
// view, highlighting, completion and spelling, together with a few settings and preview commands.
// Its single function builds the list on the first call and hands out the same constant list
// afterwards. A row says only whether a command can be switched, not whether it is on, so the
// current state has to be kept by the code that uses the table.
const std::vector<TActionDef>& OptionsActionDefs() {
    // The last field marks a switch. It is true in 16 of the 18 rows and false for
    // ACT_Autocorrect_Settings and MMNU_View_MiniPreview_Refresh, which start something and have
    // no state to show. The three BTN_Mini_DividedEditor rows describe alternatives (single, split
    // horizontally, split vertically), yet each is a switch of its own and nothing in the rows
    // links them, so turning one on does not by itself turn the other two off. The number field is
    // 0 everywhere, which leaves the id as the way to tell commands apart.
    static const std::vector<TActionDef> list = {
        {"MMNU_NoWordWrap", "Editor_Options", QT_TRANSLATE_NOOP("TMainFormx", "Zawijanie wierszy w edytorze"), QT_TRANSLATE_NOOP("TMainFormx", "Zawijanie wierszy w edytorze"), "", "", "go-jump", 0, true},
        {"BTN_Mini_Special", "Editor_Options", QT_TRANSLATE_NOOP("TMainFormx", "Znaki specjalne w edytorze"), QT_TRANSLATE_NOOP("TMainFormx", "Znaki specjalne w edytorze"), "", "", "format-text-direction-ltr", 0, true},
        {"BTN_Mini_WysiwygMode", "Editor_Options", QT_TRANSLATE_NOOP("TMainFormx", "Edytor wizualny"), QT_TRANSLATE_NOOP("TMainFormx", "Edytor wizualny"), "", "", "", 0, true},
        {"BTN_Mini_DividedEditor_None", "Editor_Options", QT_TRANSLATE_NOOP("TMainFormx", "Pojedynczy edytor"), QT_TRANSLATE_NOOP("TMainFormx", "Pojedynczy edytor"), "", "", "", 0, true},
        {"BTN_Mini_DividedEditor_Horizontal", "Editor_Options", QT_TRANSLATE_NOOP("TMainFormx", "Edytor dzielony na dwie części w poziomie"), QT_TRANSLATE_NOOP("TMainFormx", "Edytor dzielony na dwie części w poziomie"), "", "", "", 0, true},
        {"BTN_Mini_DividedEditor_Vertical", "Editor_Options", QT_TRANSLATE_NOOP("TMainFormx", "Edytor dzielony na dwie części w pionie"), QT_TRANSLATE_NOOP("TMainFormx", "Edytor dzielony na dwie części w pionie"), "", "", "", 0, true},
        {"BTN_Mini_Autocomplete", "Editor_Options", QT_TRANSLATE_NOOP("TMainFormx", "Funkcja uzupełniania znaczników"), QT_TRANSLATE_NOOP("TMainFormx", "Funkcja uzupełniania znaczników"), "", "", "accessories-character-map", 0, true},
        {"BTN_Mini_HTMLToolTips", "Editor_Options", QT_TRANSLATE_NOOP("TMainFormx", "Funkcja podpowiedzi do znaczników"), QT_TRANSLATE_NOOP("TMainFormx", "Funkcja podpowiedzi do znaczników"), "", "", "help-browser", 0, true},
        {"BTN_Mini_CodeInsight", "Editor_Options", QT_TRANSLATE_NOOP("TMainFormx", "Dynamiczny kod"), QT_TRANSLATE_NOOP("TMainFormx", "Dynamiczny kod"), "", "", "system-run", 0, true},
        {"BTN_Mini_BracketHighlighting", "Editor_Options", QT_TRANSLATE_NOOP("TMainFormx", "Podświetlanie nawiasów"), QT_TRANSLATE_NOOP("TMainFormx", "Podświetlanie nawiasów"), "", "", "zoom-fit-best", 0, true},
        {"BTN_Mini_LineHighlighting", "Editor_Options", QT_TRANSLATE_NOOP("TMainFormx", "Podświetlanie bieżącego wiersza"), QT_TRANSLATE_NOOP("TMainFormx", "Podświetlanie bieżącego wiersza"), "", "", "format-justify-fill", 0, true},
        {"BTN_Mini_CodeFolding", "Editor_Options", QT_TRANSLATE_NOOP("TMainFormx", "Zwijanie kodu"), QT_TRANSLATE_NOOP("TMainFormx", "Zwijanie kodu"), "", "", "format-indent-less", 0, true},
        {"BTN_Mini_LiveSpell", "Editor_Options", QT_TRANSLATE_NOOP("TMainFormx", "Podkreślaj błędy pisowni"), QT_TRANSLATE_NOOP("TMainFormx", "Podkreślaj błędy pisowni w czasie pisania"), "", "", "tools-check-spelling", 0, true},
        {"ACT_Autocorrect_onoff", "Editor_Options", QT_TRANSLATE_NOOP("TMainFormx", "Autokorekta"), QT_TRANSLATE_NOOP("TMainFormx", "Autokorekta"), "", "", "edit-find-replace", 0, true},
        {"ACT_Autocorrect_Settings", "Editor_Options", QT_TRANSLATE_NOOP("TMainFormx", "Ustawienie Autokorekty"), QT_TRANSLATE_NOOP("TMainFormx", "Ustawienie Autokorekty"), "", "", "", 0, false},
        {"MMNU_View_MiniPreview", "Editor_Options", QT_TRANSLATE_NOOP("TMainFormx", "Podgląd"), QT_TRANSLATE_NOOP("TMainFormx", "Dynamiczny podgląd dokumentu"), "F11", "", "", 0, true},
        {"MainMenu_Wyswietl_Set", "Editor_Options", QT_TRANSLATE_NOOP("TMainFormx", "Ustaw dokument podglądu"), QT_TRANSLATE_NOOP("TMainFormx", "Ustaw dokument podglądu"), "", "", "", 0, true},
        {"MMNU_View_MiniPreview_Refresh", "Editor_Options", QT_TRANSLATE_NOOP("TMainFormx", "Odśwież dynamiczny podgląd"), QT_TRANSLATE_NOOP("TMainFormx", "Odśwież dynamiczny podgląd"), "Ctrl+Y", "", "view-refresh", 0, false},
    };
    // Caption and description are the same text in all rows but BTN_Mini_LiveSpell and
    // MMNU_View_MiniPreview. The repeat costs translators nothing, because Qt merges equal texts
    // of one context into a single entry; changing only one of the two turns them into two entries
    // to translate.
    return list;
}

} // namespace app
