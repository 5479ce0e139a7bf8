// The File menu: documents, files, sessions, printing.
#include "app/action_areas.h"

namespace app {

// Builds the File table on the first call and returns that same vector afterwards. All its rows
// are items of FileMenuDef except the two exports, MMNU_Plik_Zapisz_W_HTML and
// MMNU_Plik_Zapisz_W_RTF. Their captions, "do HTML..." and "do RTF...", start with a small letter
// and read as the end of a phrase, so they make sense only under a parent that says what is done.
const std::vector<TActionDef>& FileActionDefs() {
    // Take care with names that look alike: MainMenu_Plik_Zamknij closes the current document
    // (Ctrl+W), while MainMenu_Zamknij ends the program (Alt+F4). The first is also the only row
    // here with a second shortcut, Ctrl+F4. An unused shortcut or icon is an empty string and not
    // a null pointer, so readers of the table can use each text without a null check.
    static const std::vector<TActionDef> list = {
        {"MMNU_Plik_New", "File", QT_TRANSLATE_NOOP("TMainFormx", "&Nowy"), QT_TRANSLATE_NOOP("TMainFormx", "Nowy dokument"), "Ctrl+N", "", "document-new", 0, false},
        {"MMNU_Plik_NewTemplate", "File", QT_TRANSLATE_NOOP("TMainFormx", "Nowy wg domyślnego szablonu"), QT_TRANSLATE_NOOP("TMainFormx", "Nowy dokument według domyślnego szablonu"), "Shift+Ctrl+N", "", "", 0, false},
        {"ACT_NewPageWizard", "File", QT_TRANSLATE_NOOP("TMainFormx", "Kreator nowej strony z szablonu"), QT_TRANSLATE_NOOP("TMainFormx", "Nowa strona na podstawie szablonu strony"), "", "", "", 0, false},
        {"MMNU_NewApplication", "File", QT_TRANSLATE_NOOP("TMainFormx", "Nowa aplikacja mobilna/desktop"), QT_TRANSLATE_NOOP("TMainFormx", "Nowa aplikacja mobilna lub desktopowa"), "", "", "", 0, false},
        {"MainMenu_Wczytaj", "File", QT_TRANSLATE_NOOP("TMainFormx", "&Otwórz..."), QT_TRANSLATE_NOOP("TMainFormx", "Otwórz dokument"), "Ctrl+O", "", "document-open", 0, false},
        {"MainMenu_OpenWeb", "File", QT_TRANSLATE_NOOP("TMainFormx", "Otwórz z sieci..."), QT_TRANSLATE_NOOP("TMainFormx", "Otwórz dokument z sieci"), "", "", "", 0, false},
        {"MMNU_Plik_ReopenCurrent", "File", QT_TRANSLATE_NOOP("TMainFormx", "Otwórz ponownie bieżący"), QT_TRANSLATE_NOOP("TMainFormx", "Wczytaj bieżący dokument ponownie z dysku"), "", "", "view-refresh", 0, false},
        {"MMNU_Plik_ReopenAll", "File", QT_TRANSLATE_NOOP("TMainFormx", "Otwórz ponownie wszystkie"), QT_TRANSLATE_NOOP("TMainFormx", "Wczytaj wszystkie dokumenty ponownie z dysku"), "", "", "", 0, false},
        {"MMNU_Plik_Import", "File", QT_TRANSLATE_NOOP("TMainFormx", "Importuj..."), QT_TRANSLATE_NOOP("TMainFormx", "Importuj dokumenty"), "", "", "", 0, false},
        {"MMNU_Plik_Zapisz_W_HTML", "File", QT_TRANSLATE_NOOP("TMainFormx", "do HTML..."), QT_TRANSLATE_NOOP("TMainFormx", "Eksportuj do HTML"), "", "", "", 1, false},
        {"MMNU_Plik_Zapisz_W_RTF", "File", QT_TRANSLATE_NOOP("TMainFormx", "do RTF..."), QT_TRANSLATE_NOOP("TMainFormx", "Eksportuj do RTF"), "", "", "", 2, false},
        {"MMNU_Zachowaj", "File", QT_TRANSLATE_NOOP("TMainFormx", "&Zapisz"), QT_TRANSLATE_NOOP("TMainFormx", "Zapisz bieżący dokument"), "Ctrl+S", "", "document-save", 0, false},
        {"MainMenu_Zachowaj_Jako", "File", QT_TRANSLATE_NOOP("TMainFormx", "Zapisz &jako..."), QT_TRANSLATE_NOOP("TMainFormx", "Zapisz bieżący dokument pod inną nazwą"), "Shift+Ctrl+S", "", "document-save-as", 0, false},
        {"MainMenu_Zachowaj_Wszystkie", "File", QT_TRANSLATE_NOOP("TMainFormx", "Zapisz wszystkie"), QT_TRANSLATE_NOOP("TMainFormx", "Zapisz wszystkie zmienione dokumenty"), "", "", "emblem-documents", 0, false},
        {"MainMenu_Plik_Zamknij", "File", QT_TRANSLATE_NOOP("TMainFormx", "Zamknij dokument"), QT_TRANSLATE_NOOP("TMainFormx", "Zamknij bieżący dokument"), "Ctrl+W", "Ctrl+F4", "window-close", 0, false},
        {"MainMenu_Plik_Zamknij_Wszystkie", "File", QT_TRANSLATE_NOOP("TMainFormx", "Zamknij wszystkie dokumenty"), QT_TRANSLATE_NOOP("TMainFormx", "Zamknij wszystkie dokumenty"), "Shift+Ctrl+F4", "", "", 0, false},
        {"MainMenu_Plik_Zamknij_WszystkieProczTego", "File", QT_TRANSLATE_NOOP("TMainFormx", "Zamknij wszystkie oprócz tego"), QT_TRANSLATE_NOOP("TMainFormx", "Zamknij wszystkie dokumenty oprócz bieżącego"), "", "", "", 0, false},
        {"ACT_CloseAllDocsAtRight", "File", QT_TRANSLATE_NOOP("TMainFormx", "Zamknij wszystkie na prawo od bieżącego"), QT_TRANSLATE_NOOP("TMainFormx", "Zamknij dokumenty na prawo od bieżącego"), "", "", "", 0, false},
        {"ACT_CloseAllDocsAtLeft", "File", QT_TRANSLATE_NOOP("TMainFormx", "Zamknij wszystkie na lewo od bieżącego"), QT_TRANSLATE_NOOP("TMainFormx", "Zamknij dokumenty na lewo od bieżącego"), "", "", "", 0, false},
        {"MainMenu_Plik_Ustawienia_Drukarki", "File", QT_TRANSLATE_NOOP("TMainFormx", "Ustawienia drukarki..."), QT_TRANSLATE_NOOP("TMainFormx", "Ustawienia drukarki"), "", "", "", 0, false},
        {"MMNU_File_PageSetup", "File", QT_TRANSLATE_NOOP("TMainFormx", "Ustawienia strony..."), QT_TRANSLATE_NOOP("TMainFormx", "Marginesy wydruku"), "", "", "document-page-setup", 0, false},
        {"MainMenu_Plik_Drukuj", "File", QT_TRANSLATE_NOOP("TMainFormx", "Drukuj..."), QT_TRANSLATE_NOOP("TMainFormx", "Drukuj bieżący dokument"), "Ctrl+P", "", "document-print", 0, false},
        {"MMNU_File_PrintPreview", "File", QT_TRANSLATE_NOOP("TMainFormx", "Podgląd wydruku"), QT_TRANSLATE_NOOP("TMainFormx", "Podgląd wydruku"), "", "", "document-print-preview", 0, false},
        {"ACT_LoadAllFromMRU", "File", QT_TRANSLATE_NOOP("TMainFormx", "Otwórz wszystkie z listy MRU"), QT_TRANSLATE_NOOP("TMainFormx", "Otwórz wszystkie ostatnio otwierane dokumenty"), "", "", "", 0, false},
        {"MMNU_File_Rename", "File", QT_TRANSLATE_NOOP("TMainFormx", "Zmień nazwę bieżącego"), QT_TRANSLATE_NOOP("TMainFormx", "Zmień nazwę pliku bieżącego dokumentu"), "Ctrl+F2", "", "", 0, false},
        {"MMNU_File_RenameChamel", "File", QT_TRANSLATE_NOOP("TMainFormx", "Zmiana nazw wielu plików"), QT_TRANSLATE_NOOP("TMainFormx", "Zmiana nazw wielu plików"), "", "", "", 0, false},
        {"MMNU_File_Delete", "File", QT_TRANSLATE_NOOP("TMainFormx", "Usuń bieżący dokument"), QT_TRANSLATE_NOOP("TMainFormx", "Usuń plik bieżącego dokumentu"), "", "", "", 0, false},
        {"ACT_OpenDocsList", "File", QT_TRANSLATE_NOOP("TMainFormx", "Otwórz sesję edytora"), QT_TRANSLATE_NOOP("TMainFormx", "Otwórz zapisaną sesję edytora"), "", "", "", 0, false},
        {"ACT_SaveDocsList", "File", QT_TRANSLATE_NOOP("TMainFormx", "Zapisz sesję edytora"), QT_TRANSLATE_NOOP("TMainFormx", "Zapisz listę otwartych dokumentów jako sesję"), "", "", "", 0, false},
        {"MainMenu_Zamknij", "File", QT_TRANSLATE_NOOP("TMainFormx", "&Koniec"), QT_TRANSLATE_NOOP("TMainFormx", "Zakończ pracę z programem"), "Alt+F4", "", "application-exit", 0, false},
    };
    // No key text occurs twice among the File, Edit and Help tables, even where keys are close:
    // Ctrl+O opens a document and Shift+Ctrl+O, in the Edit table, opens a link. Check all the
    // tables before adding one, because Qt treats a key shared by two active actions of a window
    // as ambiguous and triggers neither.
    return list;
}

// Lists the File menu by action name, in the order shown. That order is its own:
// ACT_LoadAllFromMRU comes late in the table but stands here beside the reopen commands, and the
// print preview comes before printing although its row follows it.
const TMenuDef& FileMenuDef() {
    // Three items carry ">" and so stand for submenus, not commands: MRU_Open_SubMenu after the
    // open commands, MMNU_Plik_Eksport after the import and Pop_All_Open after the close commands.
    // Looking them up among the rows of FileActionDefs finds nothing, so the mark has to be tested
    // first.
    static const TMenuDef menu = {"MainMenu_PLIK", "&Plik",
        {"MMNU_Plik_New", "MMNU_Plik_NewTemplate", "ACT_NewPageWizard", "MMNU_NewApplication", "-", "MainMenu_Wczytaj", "MainMenu_OpenWeb", ">MRU_Open_SubMenu", "-",
          "MMNU_Plik_ReopenCurrent", "MMNU_Plik_ReopenAll", "ACT_LoadAllFromMRU", "-", "MMNU_Plik_Import", ">MMNU_Plik_Eksport", "-",
          "MMNU_Zachowaj", "MainMenu_Zachowaj_Jako", "MainMenu_Zachowaj_Wszystkie", "-", "MainMenu_Plik_Zamknij",
          "MainMenu_Plik_Zamknij_Wszystkie", "MainMenu_Plik_Zamknij_WszystkieProczTego", "ACT_CloseAllDocsAtRight",
          "ACT_CloseAllDocsAtLeft", ">Pop_All_Open", "-", "MMNU_File_Rename", "MMNU_File_RenameChamel", "MMNU_File_Delete", "-", "ACT_OpenDocsList",
          "ACT_SaveDocsList", "-", "MainMenu_Plik_Ustawienia_Drukarki", "MMNU_File_PageSetup", "MMNU_File_PrintPreview",
          "MainMenu_Plik_Drukuj", "-", "MainMenu_Zamknij"}};
    // Callers get a const reference to the one static menu, so a list that changes while the
    // program runs, such as recent files, cannot be written into these items; only the place of
    // its submenu is fixed here.
    return menu;
}

} // namespace app
