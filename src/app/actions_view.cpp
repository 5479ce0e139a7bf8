// The View menu: screen, document switching, panels, toolbars and settings.
#include "app/action_areas.h"

namespace app {

const std::vector<TActionDef>& ViewActionDefs() {
    static const std::vector<TActionDef> list = {
        {"MMNU_View_FullScreen", "View", "Pełny ekran", "Pełny ekran: ukryj panele i paski narzędzi", "Shift+F9", "", "view-fullscreen", 0, true},
        {"BTN_First", "View", "Pierwszy dokument", "Przejdź do pierwszego dokumentu", "", "", "go-first", 0, false},
        {"BTN_Last", "View", "Ostatni dokument", "Przejdź do ostatniego dokumentu", "", "", "go-last", 0, false},
        {"MainMenu_Wyswietl_Nastepny", "View", "Następny dokument", "Przejdź do następnego dokumentu", "Ctrl+Tab", "", "go-next", 0, false},
        {"MainMenu_Wyswietl_Poprzedni", "View", "Poprzedni dokument", "Przejdź do poprzedniego dokumentu", "Shift+Ctrl+Tab", "", "go-previous", 0, false},
        {"BTN_Next", "View", "Następny dokument", "Następny dokument w kolejności zakładek", "", "", "go-next", 0, false},
        {"MainMenu_Opcje_Ustawienia", "View", "Ustawienia programu", "Ustawienia programu", "F8", "", "preferences-system", 0, false},
        {"ACT_SettingsToolB", "View", "Dostosuj paski, menu i skróty", "Dostosuj paski, menu i skróty", "", "", "", 0, false},
        {"ACT_SettingsEditor", "View", "Dostosuj edytor, schematy i pisownię", "Dostosuj edytor, schematy i pisownię", "", "", "", 0, false},
        {"ACT_SettingsUlatw", "View", "Dostosuj ułatwienia i uzupełnianie", "Dostosuj ułatwienia i uzupełnianie", "", "", "", 0, false},
        {"ACT_SettingsNetFTP", "View", "Dostosuj sieć i serwery FTP", "Dostosuj sieć i serwery FTP", "", "", "", 0, false},
        {"ACT_SettingsAddTools", "View", "Dostosuj Tidy i dodatkowe narzędzia", "Dostosuj Tidy i dodatkowe narzędzia", "", "", "", 0, false},
        {"MMNU_Opcje_TdfEditor", "View", "Edytor plików definicyjnych TDF", "Edytor plików definicyjnych TDF", "Shift+F8", "", "", 0, false},
        {"MMNU_Opcje_PhpEd", "View", "Edytor pliku definicyjnego PHP", "Edytor pliku definicyjnego PHP", "", "", "", 0, false},
        {"MMNU_Opcje_ScriptEd", "View", "Edytor skryptowych plików definicyjnych", "Edytor skryptowych plików definicyjnych", "", "", "", 0, false},
        {"MMNU_Opcje_CssEd", "View", "Edytor pliku definicyjnego CSS", "Edytor pliku definicyjnego CSS", "", "", "", 0, false},
        {"MainMenu_Opcje_SchemeEditor", "View", "Edytor schematów kolorowania", "Edytor schematów kolorowania", "Shift+Ctrl+F8", "", "", 0, false},
        {"MMNU_CodeInsight", "View", "Aktywacja dynamicznych atrybutów", "Aktywacja dynamicznych atrybutów", "Ctrl+Space", "", "", 0, false},
        {"MMNU_View_HTMLHint", "View", "Aktywacja dynamicznych podpowiedzi", "Aktywacja dynamicznych podpowiedzi", "Shift+Space", "", "", 0, false},
        {"MMNU_Activate_MakroCodes", "View", "Aktywuj skrót szablonów", "Aktywuj skrót szablonów", "Ctrl+J", "", "", 0, false},
        {"MMNU_DocInfo_Show", "View", "Informacje o dokumencie", "Informacje o dokumencie", "", "", "", 0, false},
        {"MMNU_Show_DocInfo_Bookmarks2", "View", "Nawigator zakładek", "Nawigator zakładek", "", "", "", 0, false},
        {"MMNU_Show_DocInfo_Todo2", "View", "Zadania do wykonania", "Zadania do wykonania", "", "", "", 0, false},
        // Holder of the scheme submenu (the schemes are listed when it opens).
        {"PMNU_SyntaxScript", "View", "Schemat kolorowania", "Schemat kolorowania składni bieżącego dokumentu", "", "", "", 0, false},
        {"ACT_ModeSelector", "View", "Tryb pracy głównego okna", "Tryb pracy głównego okna", "", "", "", 0, false},
        // Panels and tool windows.
        {"MainMenu_PlikiPanel", "View", "Panel zasobów z lewej", "Panel zasobów z lewej", "F9", "", "", 0, true},
        {"MainMenu_PlikiPanelRight", "View", "Panel zasobów z prawej", "Panel zasobów z prawej", "Ctrl+F9", "", "", 0, true},
        {"MMNU_Show_MyDocuments2", "View", "Pokaż moje dokumenty", "Pokaż moje dokumenty", "", "", "", 0, false},
        {"MMNU_Show_DocInspector", "View", "Pokaż inspektora dokumentu", "Pokaż inspektora dokumentu", "", "", "", 0, false},
        {"MMNU_Show_CSSInspector2", "View", "Pokaż inspektora CSS", "Pokaż inspektora CSS", "", "", "", 0, false},
        {"MMNU_Show_MakroCodes2", "View", "Pokaż szablony", "Pokaż szablony", "", "", "", 0, false},
        {"MMNU_Show_2FTP", "View", "Pokaż moje serwery", "Pokaż moje serwery", "", "", "", 0, false},
        {"MMNU_Show_SQL_2Tool", "View", "Pokaż inspektora SQL", "Pokaż inspektora SQL", "", "", "", 0, false},
        {"MMNU_Show_Navigator2", "View", "Pokaż nawigatora dokumentu", "Pokaż nawigatora dokumentu", "", "", "", 0, false},
        {"MMNU_Show_2Lang", "View", "Pokaż języki programowania", "Pokaż języki programowania", "", "", "", 0, false},
        {"MMNU_View_Bottom", "View", "Panel wyników", "Panel wyników", "Alt+F9", "", "", 0, true},
        {"MMNU_View_Bottom_Ftp_Log", "View", "Log serwera FTP", "Log serwera FTP", "", "", "", 0, true},
        {"MMNU_View_Bottom_Ftp_Queue", "View", "Kolejka plików FTP", "Kolejka plików FTP", "", "", "", 0, true},
        {"MMNU_View_Bottom_Ftp_Publishing", "View", "Synchronizacja", "Synchronizacja", "", "", "", 0, true},
        {"MMNU_View_UnicodeEditorek", "View", "Edytorek Unicode", "Edytorek Unicode", "", "", "", 0, true},
        {"ACT_MultiClipB", "View", "Wieloschowek", "Wieloschowek", "", "", "", 0, true},
        {"ACT_Palette", "View", "Paleta kolorów", "Paleta kolorów", "Shift+Ctrl+C", "", "", 0, true},
        {"BTN_Podglad", "View", "Podgląd", "Podgląd dokumentu w przeglądarce", "", "", "web-browser", 0, false},
        {"ACT_CloseToolbar", "View", "Zamknięcie okienka z zasobami", "Zamknięcie okienka z zasobami", "", "", "", 0, false},
        {"ACT_TBVisibleChangeTB", "View", "Zmiana widoczności pasków narzędzi", "Zmiana widoczności pasków narzędzi", "", "", "", 0, false},
        {"ACT_SetMenuTBVisible", "View", "Pokaż pasek narzędzi", "Pokaż pasek narzędzi", "", "", "", 0, false},
        {"ACT_PreviewPosition", "View", "Przełącz podgląd dół/bok", "Przełącz podgląd dół/bok", "", "", "", 0, false},
        // The toolbar list (tags 1 to 10); a toolbar's item takes the toolbar's caption.
        {"MMNU_V_B_Main", "View", "Główny pasek", "Pokaż lub ukryj pasek", "", "", "", 1, true},
        {"MMNU_V_B_Freq", "View", "Często używane", "Pokaż lub ukryj pasek", "", "", "", 2, true},
        {"MMNU_V_B_Text", "View", "Odsyłacze, tekst i formatowanie", "Pokaż lub ukryj pasek", "", "", "", 3, true},
        {"MMNU_V_B_Tables", "View", "Tabele i formularze", "Pokaż lub ukryj pasek", "", "", "", 4, true},
        {"MMNU_V_B_Gfx", "View", "Grafika i multimedia", "Pokaż lub ukryj pasek", "", "", "", 5, true},
        {"MMNU_V_B_Java", "View", "Java, ActiveX, SSI i inne", "Pokaż lub ukryj pasek", "", "", "", 6, true},
        {"MMNU_V_B_Mini", "View", "Mini pasek", "Pokaż lub ukryj pasek", "", "", "", 7, true},
        {"MMNU_V_B_User1", "View", "Użytkownika 1", "Pokaż lub ukryj pasek", "", "", "", 8, true},
        {"MMNU_V_B_User2", "View", "Użytkownika 2", "Pokaż lub ukryj pasek", "", "", "", 9, true},
        {"MMNU_V_B_User3", "View", "Użytkownika 3", "Pokaż lub ukryj pasek", "", "", "", 10, true},
        // Window state and how open documents are named.
        {"ACT_MaximizeWindow", "Other_Actions", "Maksymalizuj", "Maksymalizuj", "", "", "", 1, false},
        {"ACT_MinimizeWindow", "Other_Actions", "Minimalizuj", "Minimalizuj", "", "", "", 2, false},
        {"ACT_RestoreWindow", "Other_Actions", "Przywróć", "Przywróć", "", "", "", 3, false},
        {"ACT_OpenDocs_Filenames", "Other_Actions", "Wyświetlaj tylko nazwy plików", "Wyświetlaj tylko nazwy plików", "", "", "", 1, true},
        {"ACT_OpenDocs_ProjectNames", "Other_Actions", "Wyświetlaj ścieżkę względem projektu", "Wyświetlaj ścieżkę względem projektu", "", "", "", 2, true},
        {"ACT_OpenDocs_Titles", "Other_Actions", "Wyświetlaj tytuł (jeżeli dostępny)", "Wyświetlaj tytuł (jeżeli dostępny)", "", "", "", 3, true},
        {"OLDBTN_NowyClick", "Other_Actions", "NowyClick", "NowyClick", "", "", "", 0, false},
    };
    return list;
}

const TMenuDef& ViewMenuDef() {
    static const TMenuDef menu = {"MainMenu_Wyswietl", "&Wyświetl",
        {"MMNU_View_FullScreen", "MainMenu_PlikiPanel", "MainMenu_PlikiPanelRight", "MMNU_View_Bottom", ">Toolbars",
          ">ResourceBar_Options", "-", "BTN_Podglad", "ACT_PreviewPosition", "-", "MMNU_View_UnicodeEditorek", "ACT_MultiClipB", "ACT_Palette", "-",
          "BTN_First", "MainMenu_Wyswietl_Poprzedni", "MainMenu_Wyswietl_Nastepny", "BTN_Last", "-",
          "ACT_OpenDocs_Filenames", "ACT_OpenDocs_ProjectNames", "ACT_OpenDocs_Titles", "-", ">PMNU_SyntaxScript", "MMNU_DocInfo_Show", "MMNU_Show_DocInfo_Bookmarks2", "MMNU_Show_DocInfo_Todo2", "-",
          "MMNU_CodeInsight", "MMNU_View_HTMLHint", "MMNU_Activate_MakroCodes", "-", "ACT_ModeSelector", "-",
          "MainMenu_Opcje_Ustawienia", "ACT_SettingsToolB", "ACT_SettingsEditor", "ACT_SettingsUlatw",
          "ACT_SettingsNetFTP", "ACT_SettingsAddTools", ">PMNU_DefinitionEditors"}};
    return menu;
}

} // namespace app
