#include "app/action_list.h"

namespace app {

const std::vector<TActionDef>& MainActionList() {
    static const std::vector<TActionDef> list = {
        // File
        {"MMNU_Plik_New", "File", "&Nowy", "Nowy dokument", "Ctrl+N", "", "document-new", 0, false},
        {"MMNU_Plik_NewTemplate", "File", "Nowy wg domyślnego szablonu", "Nowy dokument według domyślnego szablonu", "Shift+Ctrl+N", "", "", 0, false},
        {"MainMenu_Wczytaj", "File", "&Otwórz...", "Otwórz dokument", "Ctrl+O", "", "document-open", 0, false},
        {"MainMenu_OpenWeb", "File", "Otwórz z sieci...", "Otwórz dokument z sieci", "", "", "", 0, false},
        {"MMNU_Plik_ReopenCurrent", "File", "Otwórz ponownie bieżący", "Wczytaj bieżący dokument ponownie z dysku", "", "", "view-refresh", 0, false},
        {"MMNU_Plik_ReopenAll", "File", "Otwórz ponownie wszystkie", "Wczytaj wszystkie dokumenty ponownie z dysku", "", "", "", 0, false},
        {"MMNU_Plik_Import", "File", "Importuj...", "Importuj dokumenty", "", "", "", 0, false},
        {"MMNU_Plik_Zapisz_W_HTML", "File", "do HTML...", "Eksportuj do HTML", "", "", "", 1, false},
        {"MMNU_Plik_Zapisz_W_RTF", "File", "do RTF...", "Eksportuj do RTF", "", "", "", 2, false},
        {"MMNU_Zachowaj", "File", "&Zapisz", "Zapisz bieżący dokument", "Ctrl+S", "", "document-save", 0, false},
        {"MainMenu_Zachowaj_Jako", "File", "Zapisz &jako...", "Zapisz bieżący dokument pod inną nazwą", "Shift+Ctrl+S", "", "document-save-as", 0, false},
        {"MainMenu_Zachowaj_Wszystkie", "File", "Zapisz wszystkie", "Zapisz wszystkie zmienione dokumenty", "", "", "", 0, false},
        {"MainMenu_Plik_Zamknij", "File", "Zamknij dokument", "Zamknij bieżący dokument", "Ctrl+W", "Ctrl+F4", "document-close", 0, false},
        {"MainMenu_Plik_Zamknij_Wszystkie", "File", "Zamknij wszystkie dokumenty", "Zamknij wszystkie dokumenty", "Shift+Ctrl+F4", "", "", 0, false},
        {"MainMenu_Plik_Zamknij_WszystkieProczTego", "File", "Zamknij wszystkie oprócz tego", "Zamknij wszystkie dokumenty oprócz bieżącego", "", "", "", 0, false},
        {"ACT_CloseAllDocsAtRight", "File", "Zamknij wszystkie na prawo od bieżącego", "Zamknij dokumenty na prawo od bieżącego", "", "", "", 0, false},
        {"ACT_CloseAllDocsAtLeft", "File", "Zamknij wszystkie na lewo od bieżącego", "Zamknij dokumenty na lewo od bieżącego", "", "", "", 0, false},
        {"MainMenu_Plik_Ustawienia_Drukarki", "File", "Ustawienia drukarki...", "Ustawienia drukarki", "", "", "", 0, false},
        {"MMNU_File_PageSetup", "File", "Ustawienia strony...", "Marginesy wydruku", "", "", "", 0, false},
        {"MainMenu_Plik_Drukuj", "File", "Drukuj...", "Drukuj bieżący dokument", "Ctrl+P", "", "document-print", 0, false},
        {"MMNU_File_PrintPreview", "File", "Podgląd wydruku", "Podgląd wydruku", "", "", "", 0, false},
        {"ACT_LoadAllFromMRU", "File", "Otwórz wszystkie z listy MRU", "Otwórz wszystkie ostatnio otwierane dokumenty", "", "", "", 0, false},
        {"MMNU_File_Rename", "File", "Zmień nazwę bieżącego", "Zmień nazwę pliku bieżącego dokumentu", "Ctrl+F2", "", "", 0, false},
        {"MMNU_File_RenameChamel", "File", "Zmiana nazw wielu plików", "Zmiana nazw wielu plików", "", "", "", 0, false},
        {"MMNU_File_Delete", "File", "Usuń bieżący dokument", "Usuń plik bieżącego dokumentu", "", "", "", 0, false},
        {"ACT_OpenDocsList", "File", "Otwórz sesję edytora", "Otwórz zapisaną sesję edytora", "", "", "", 0, false},
        {"ACT_SaveDocsList", "File", "Zapisz sesję edytora", "Zapisz listę otwartych dokumentów jako sesję", "", "", "", 0, false},
        {"MainMenu_Zamknij", "File", "&Koniec", "Zakończ pracę z programem", "Alt+F4", "", "application-exit", 0, false},
        // Edit
        {"MMNU_Undo", "Edit", "&Cofnij", "Cofnij ostatnią zmianę", "Ctrl+Z", "", "edit-undo", 0, false},
        {"MMNU_REDO", "Edit", "&Ponów", "Ponów cofniętą zmianę", "Shift+Ctrl+Z", "", "edit-redo", 0, false},
        {"MMNU_Wytnij", "Edit", "&Wytnij", "Wytnij zaznaczenie do schowka", "Ctrl+X", "", "edit-cut", 0, false},
        {"MMNU_Kopiuj", "Edit", "&Kopiuj", "Kopiuj zaznaczenie do schowka", "Ctrl+C", "", "edit-copy", 0, false},
        {"MMNU_Wklej", "Edit", "W&klej", "Wklej ze schowka", "Ctrl+V", "", "edit-paste", 0, false},
        {"MMNU_SelectAll", "Edit", "Zaznacz wszystko", "Zaznacz cały tekst", "Ctrl+A", "", "edit-select-all", 0, false},
        {"MMNU_Indent", "Edit", "Wcięcie", "Wcięcie zaznaczonych wierszy", "", "", "format-indent-more", 0, false},
        {"MMNU_UnIndent", "Edit", "Cofnij wcięcie", "Cofnij wcięcie zaznaczonych wierszy", "", "", "format-indent-less", 0, false},
        // View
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
        // Help
        {"MainMenu_Pomoc_Pomoc", "Help", "Pomoc", "Pomoc programu", "F1", "", "help-contents", 0, false},
        {"MMNU_Pomoc_HlpCtx", "Help", "Pomoc kontekstowa", "Pomoc kontekstowa", "Shift+F1", "", "", 0, false},
        {"ACT_Help_Editor", "Help", "Pomoc dla edytora", "Pomoc dla edytora", "", "", "", 0, false},
        {"MainMenu_Pomoc_Tips", "Help", "Podpowiedzi i sztuczki", "Podpowiedzi i sztuczki", "", "", "", 0, false},
        {"MMNU_Help_Update", "Help", "Sprawdź, czy jest nowa wersja!", "Sprawdź, czy jest nowa wersja", "", "", "", 0, false},
        {"MainMenu_Pomoc_O", "Help", "O programie...", "O programie", "", "", "help-about", 0, false},
    };
    return list;
}

const TActionDef* FindActionDef(std::string_view name) {
    for (const auto& def : MainActionList()) {
        if (name == def.name) return &def;
    }
    return nullptr;
}

const std::vector<TMenuDef>& MainMenuBarDefs() {
    static const std::vector<TMenuDef> menus = {
        {"MainMenu_PLIK", "&Plik",
         {"MMNU_Plik_New", "MMNU_Plik_NewTemplate", "MainMenu_Wczytaj", "MainMenu_OpenWeb", "-", "MMNU_Plik_ReopenCurrent",
          "MMNU_Plik_ReopenAll", "ACT_LoadAllFromMRU", "-", "MMNU_Plik_Import", "MMNU_Plik_Zapisz_W_HTML", "MMNU_Plik_Zapisz_W_RTF", "-",
          "MMNU_Zachowaj", "MainMenu_Zachowaj_Jako", "MainMenu_Zachowaj_Wszystkie", "-", "MainMenu_Plik_Zamknij",
          "MainMenu_Plik_Zamknij_Wszystkie", "MainMenu_Plik_Zamknij_WszystkieProczTego", "ACT_CloseAllDocsAtRight",
          "ACT_CloseAllDocsAtLeft", "-", "MMNU_File_Rename", "MMNU_File_RenameChamel", "MMNU_File_Delete", "-", "ACT_OpenDocsList",
          "ACT_SaveDocsList", "-", "MainMenu_Plik_Ustawienia_Drukarki", "MMNU_File_PageSetup", "MMNU_File_PrintPreview",
          "MainMenu_Plik_Drukuj", "-", "MainMenu_Zamknij"}},
        {"MainMenu_Edycja", "&Edycja",
         {"MMNU_Undo", "MMNU_REDO", "-", "MMNU_Wytnij", "MMNU_Kopiuj", "MMNU_Wklej", "-", "MMNU_SelectAll", "-", "MMNU_Indent",
          "MMNU_UnIndent"}},
        {"MainMenu_Wyswietl", "&Wyświetl",
         {"MMNU_View_FullScreen", ">Toolbars", "-", "BTN_First", "MainMenu_Wyswietl_Poprzedni", "MainMenu_Wyswietl_Nastepny",
          "BTN_Last", "-", "MMNU_CodeInsight", "MMNU_View_HTMLHint", "MMNU_Activate_MakroCodes", "-", "ACT_ModeSelector", "-",
          "MainMenu_Opcje_Ustawienia", "ACT_SettingsToolB", "ACT_SettingsEditor"}},
        {"MainMenu_Pomoc", "Pomo&c",
         {"MainMenu_Pomoc_Pomoc", "MMNU_Pomoc_HlpCtx", "ACT_Help_Editor", "-", "MainMenu_Pomoc_Tips", "MMNU_Help_Update", "-",
          "MainMenu_Pomoc_O"}},
    };
    return menus;
}

const std::vector<TMenuDef>& MainToolbarDefs() {
    static const std::vector<TMenuDef> bars = {
        {"TTB_MainBar", "Główny pasek",
         {"MMNU_Plik_New", "MainMenu_Wczytaj", "MMNU_Zachowaj", "MainMenu_Zachowaj_Wszystkie", "MainMenu_Plik_Zamknij", "-",
          "MMNU_Undo", "MMNU_REDO", "-", "MMNU_Wytnij", "MMNU_Kopiuj", "MMNU_Wklej", "-", "MMNU_View_FullScreen"}},
        {"TTB_Frequently", "Często używane",
         {"BTN_First", "MainMenu_Wyswietl_Poprzedni", "MainMenu_Wyswietl_Nastepny", "BTN_Last"}},
    };
    return bars;
}

} // namespace app
