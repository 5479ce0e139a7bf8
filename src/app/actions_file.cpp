// The File menu: documents, files, sessions, printing.
#include "app/action_areas.h"

namespace app {

const std::vector<TActionDef>& FileActionDefs() {
    static const std::vector<TActionDef> list = {
        {"MMNU_Plik_New", "File", "&Nowy", "Nowy dokument", "Ctrl+N", "", "document-new", 0, false},
        {"MMNU_Plik_NewTemplate", "File", "Nowy wg domyślnego szablonu", "Nowy dokument według domyślnego szablonu", "Shift+Ctrl+N", "", "", 0, false},
        {"ACT_NewPageWizard", "File", "Kreator nowej strony z szablonu", "Nowa strona na podstawie szablonu strony", "", "", "", 0, false},
        {"MMNU_NewApplication", "File", "Nowa aplikacja mobilna/desktop", "Nowa aplikacja mobilna lub desktopowa", "", "", "", 0, false},
        {"MainMenu_Wczytaj", "File", "&Otwórz...", "Otwórz dokument", "Ctrl+O", "", "document-open", 0, false},
        {"MainMenu_OpenWeb", "File", "Otwórz z sieci...", "Otwórz dokument z sieci", "", "", "", 0, false},
        {"MMNU_Plik_ReopenCurrent", "File", "Otwórz ponownie bieżący", "Wczytaj bieżący dokument ponownie z dysku", "", "", "view-refresh", 0, false},
        {"MMNU_Plik_ReopenAll", "File", "Otwórz ponownie wszystkie", "Wczytaj wszystkie dokumenty ponownie z dysku", "", "", "", 0, false},
        {"MMNU_Plik_Import", "File", "Importuj...", "Importuj dokumenty", "", "", "", 0, false},
        {"MMNU_Plik_Zapisz_W_HTML", "File", "do HTML...", "Eksportuj do HTML", "", "", "", 1, false},
        {"MMNU_Plik_Zapisz_W_RTF", "File", "do RTF...", "Eksportuj do RTF", "", "", "", 2, false},
        {"MMNU_Zachowaj", "File", "&Zapisz", "Zapisz bieżący dokument", "Ctrl+S", "", "document-save", 0, false},
        {"MainMenu_Zachowaj_Jako", "File", "Zapisz &jako...", "Zapisz bieżący dokument pod inną nazwą", "Shift+Ctrl+S", "", "document-save-as", 0, false},
        {"MainMenu_Zachowaj_Wszystkie", "File", "Zapisz wszystkie", "Zapisz wszystkie zmienione dokumenty", "", "", "emblem-documents", 0, false},
        {"MainMenu_Plik_Zamknij", "File", "Zamknij dokument", "Zamknij bieżący dokument", "Ctrl+W", "Ctrl+F4", "window-close", 0, false},
        {"MainMenu_Plik_Zamknij_Wszystkie", "File", "Zamknij wszystkie dokumenty", "Zamknij wszystkie dokumenty", "Shift+Ctrl+F4", "", "", 0, false},
        {"MainMenu_Plik_Zamknij_WszystkieProczTego", "File", "Zamknij wszystkie oprócz tego", "Zamknij wszystkie dokumenty oprócz bieżącego", "", "", "", 0, false},
        {"ACT_CloseAllDocsAtRight", "File", "Zamknij wszystkie na prawo od bieżącego", "Zamknij dokumenty na prawo od bieżącego", "", "", "", 0, false},
        {"ACT_CloseAllDocsAtLeft", "File", "Zamknij wszystkie na lewo od bieżącego", "Zamknij dokumenty na lewo od bieżącego", "", "", "", 0, false},
        {"MainMenu_Plik_Ustawienia_Drukarki", "File", "Ustawienia drukarki...", "Ustawienia drukarki", "", "", "", 0, false},
        {"MMNU_File_PageSetup", "File", "Ustawienia strony...", "Marginesy wydruku", "", "", "document-page-setup", 0, false},
        {"MainMenu_Plik_Drukuj", "File", "Drukuj...", "Drukuj bieżący dokument", "Ctrl+P", "", "document-print", 0, false},
        {"MMNU_File_PrintPreview", "File", "Podgląd wydruku", "Podgląd wydruku", "", "", "document-print-preview", 0, false},
        {"ACT_LoadAllFromMRU", "File", "Otwórz wszystkie z listy MRU", "Otwórz wszystkie ostatnio otwierane dokumenty", "", "", "", 0, false},
        {"MMNU_File_Rename", "File", "Zmień nazwę bieżącego", "Zmień nazwę pliku bieżącego dokumentu", "Ctrl+F2", "", "", 0, false},
        {"MMNU_File_RenameChamel", "File", "Zmiana nazw wielu plików", "Zmiana nazw wielu plików", "", "", "", 0, false},
        {"MMNU_File_Delete", "File", "Usuń bieżący dokument", "Usuń plik bieżącego dokumentu", "", "", "", 0, false},
        {"ACT_OpenDocsList", "File", "Otwórz sesję edytora", "Otwórz zapisaną sesję edytora", "", "", "", 0, false},
        {"ACT_SaveDocsList", "File", "Zapisz sesję edytora", "Zapisz listę otwartych dokumentów jako sesję", "", "", "", 0, false},
        {"MainMenu_Zamknij", "File", "&Koniec", "Zakończ pracę z programem", "Alt+F4", "", "application-exit", 0, false},
    };
    return list;
}

const TMenuDef& FileMenuDef() {
    static const TMenuDef menu = {"MainMenu_PLIK", "&Plik",
        {"MMNU_Plik_New", "MMNU_Plik_NewTemplate", "ACT_NewPageWizard", "MMNU_NewApplication", "-", "MainMenu_Wczytaj", "MainMenu_OpenWeb", ">MRU_Open_SubMenu", "-",
          "MMNU_Plik_ReopenCurrent", "MMNU_Plik_ReopenAll", "ACT_LoadAllFromMRU", "-", "MMNU_Plik_Import", ">MMNU_Plik_Eksport", "-",
          "MMNU_Zachowaj", "MainMenu_Zachowaj_Jako", "MainMenu_Zachowaj_Wszystkie", "-", "MainMenu_Plik_Zamknij",
          "MainMenu_Plik_Zamknij_Wszystkie", "MainMenu_Plik_Zamknij_WszystkieProczTego", "ACT_CloseAllDocsAtRight",
          "ACT_CloseAllDocsAtLeft", ">Pop_All_Open", "-", "MMNU_File_Rename", "MMNU_File_RenameChamel", "MMNU_File_Delete", "-", "ACT_OpenDocsList",
          "ACT_SaveDocsList", "-", "MainMenu_Plik_Ustawienia_Drukarki", "MMNU_File_PageSetup", "MMNU_File_PrintPreview",
          "MainMenu_Plik_Drukuj", "-", "MainMenu_Zamknij"}};
    return menu;
}

} // namespace app
