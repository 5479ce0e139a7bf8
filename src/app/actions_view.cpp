// The View menu: screen, document switching, panels, toolbars and settings.
#include "app/action_areas.h"

namespace app {

// Supplies the actions as plain data: no handler is attached here, so the identifier and the tag
// are what a row offers for telling actions apart. ViewMenuDef lists these identifiers, so
// renaming one here means renaming it there too. The rows go beyond what that menu shows directly:
// the definition-file editors, panel items such as MMNU_Show_MyDocuments2, the toolbar items and
// the window-state actions have rows but no entry of their own in it. Row order is also separate
// from menu order: BTN_Last follows BTN_First here, while the menu puts the previous and next
// commands between them.
const std::vector<TActionDef>& ViewActionDefs() {
    // Rows are filled by position: identifier, category, caption, hint, shortcut, a string left
    // blank throughout, icon name, tag and a flag. Caption and hint are both text, so swapping
    // them still compiles. A tag is unique only within its group: 1 belongs to MMNU_V_B_Main,
    // ACT_MaximizeWindow and ACT_OpenDocs_Filenames alike, and most rows carry 0, so a tag says
    // nothing without its group. The flag is true for things that stay on or off, such as full
    // screen, a toolbar or the way documents are named, and false for one-shot commands such as
    // BTN_First.
    static const std::vector<TActionDef> list = {
        {"MMNU_View_FullScreen", "View", QT_TRANSLATE_NOOP("TMainFormx", "Pełny ekran"), QT_TRANSLATE_NOOP("TMainFormx", "Pełny ekran: ukryj panele i paski narzędzi"), "Shift+F9", "", "view-fullscreen", 0, true},
        {"BTN_First", "View", QT_TRANSLATE_NOOP("TMainFormx", "Pierwszy dokument"), QT_TRANSLATE_NOOP("TMainFormx", "Przejdź do pierwszego dokumentu"), "", "", "go-first", 0, false},
        {"BTN_Last", "View", QT_TRANSLATE_NOOP("TMainFormx", "Ostatni dokument"), QT_TRANSLATE_NOOP("TMainFormx", "Przejdź do ostatniego dokumentu"), "", "", "go-last", 0, false},
        {"MainMenu_Wyswietl_Nastepny", "View", QT_TRANSLATE_NOOP("TMainFormx", "Następny dokument"), QT_TRANSLATE_NOOP("TMainFormx", "Przejdź do następnego dokumentu"), "Ctrl+Tab", "", "go-next", 0, false},
        {"MainMenu_Wyswietl_Poprzedni", "View", QT_TRANSLATE_NOOP("TMainFormx", "Poprzedni dokument"), QT_TRANSLATE_NOOP("TMainFormx", "Przejdź do poprzedniego dokumentu"), "Shift+Ctrl+Tab", "", "go-previous", 0, false},
        {"BTN_Next", "View", QT_TRANSLATE_NOOP("TMainFormx", "Następny dokument"), QT_TRANSLATE_NOOP("TMainFormx", "Następny dokument w kolejności zakładek"), "", "", "go-next", 0, false},
        {"MainMenu_Opcje_Ustawienia", "View", QT_TRANSLATE_NOOP("TMainFormx", "Ustawienia programu"), QT_TRANSLATE_NOOP("TMainFormx", "Ustawienia programu"), "F8", "", "preferences-system", 0, false},
        {"ACT_SettingsToolB", "View", QT_TRANSLATE_NOOP("TMainFormx", "Dostosuj paski, menu i skróty"), QT_TRANSLATE_NOOP("TMainFormx", "Dostosuj paski, menu i skróty"), "", "", "", 0, false},
        {"ACT_SettingsEditor", "View", QT_TRANSLATE_NOOP("TMainFormx", "Dostosuj edytor, schematy i pisownię"), QT_TRANSLATE_NOOP("TMainFormx", "Dostosuj edytor, schematy i pisownię"), "", "", "", 0, false},
        {"ACT_SettingsUlatw", "View", QT_TRANSLATE_NOOP("TMainFormx", "Dostosuj ułatwienia i uzupełnianie"), QT_TRANSLATE_NOOP("TMainFormx", "Dostosuj ułatwienia i uzupełnianie"), "", "", "", 0, false},
        {"ACT_SettingsNetFTP", "View", QT_TRANSLATE_NOOP("TMainFormx", "Dostosuj sieć i serwery FTP"), QT_TRANSLATE_NOOP("TMainFormx", "Dostosuj sieć i serwery FTP"), "", "", "", 0, false},
        {"ACT_SettingsAddTools", "View", QT_TRANSLATE_NOOP("TMainFormx", "Dostosuj Tidy i dodatkowe narzędzia"), QT_TRANSLATE_NOOP("TMainFormx", "Dostosuj Tidy i dodatkowe narzędzia"), "", "", "", 0, false},
        {"MMNU_Opcje_TdfEditor", "View", QT_TRANSLATE_NOOP("TMainFormx", "Edytor plików definicyjnych TDF"), QT_TRANSLATE_NOOP("TMainFormx", "Edytor plików definicyjnych TDF"), "Shift+F8", "", "", 0, false},
        {"MMNU_Opcje_PhpEd", "View", QT_TRANSLATE_NOOP("TMainFormx", "Edytor pliku definicyjnego PHP"), QT_TRANSLATE_NOOP("TMainFormx", "Edytor pliku definicyjnego PHP"), "", "", "", 0, false},
        {"MMNU_Opcje_ScriptEd", "View", QT_TRANSLATE_NOOP("TMainFormx", "Edytor skryptowych plików definicyjnych"), QT_TRANSLATE_NOOP("TMainFormx", "Edytor skryptowych plików definicyjnych"), "", "", "", 0, false},
        {"MMNU_Opcje_CssEd", "View", QT_TRANSLATE_NOOP("TMainFormx", "Edytor pliku definicyjnego CSS"), QT_TRANSLATE_NOOP("TMainFormx", "Edytor pliku definicyjnego CSS"), "", "", "", 0, false},
        {"MainMenu_Opcje_SchemeEditor", "View", QT_TRANSLATE_NOOP("TMainFormx", "Edytor schematów kolorowania"), QT_TRANSLATE_NOOP("TMainFormx", "Edytor schematów kolorowania"), "Shift+Ctrl+F8", "", "", 0, false},
        {"MMNU_CodeInsight", "View", QT_TRANSLATE_NOOP("TMainFormx", "Aktywacja dynamicznych atrybutów"), QT_TRANSLATE_NOOP("TMainFormx", "Aktywacja dynamicznych atrybutów"), "Ctrl+Space", "", "", 0, false},
        {"MMNU_View_HTMLHint", "View", QT_TRANSLATE_NOOP("TMainFormx", "Aktywacja dynamicznych podpowiedzi"), QT_TRANSLATE_NOOP("TMainFormx", "Aktywacja dynamicznych podpowiedzi"), "Shift+Space", "", "", 0, false},
        {"MMNU_Activate_MakroCodes", "View", QT_TRANSLATE_NOOP("TMainFormx", "Aktywuj skrót szablonów"), QT_TRANSLATE_NOOP("TMainFormx", "Aktywuj skrót szablonów"), "Ctrl+J", "", "", 0, false},
        {"MMNU_DocInfo_Show", "View", QT_TRANSLATE_NOOP("TMainFormx", "Informacje o dokumencie"), QT_TRANSLATE_NOOP("TMainFormx", "Informacje o dokumencie"), "", "", "", 0, false},
        {"MMNU_Show_DocInfo_Bookmarks2", "View", QT_TRANSLATE_NOOP("TMainFormx", "Nawigator zakładek"), QT_TRANSLATE_NOOP("TMainFormx", "Nawigator zakładek"), "", "", "", 0, false},
        {"MMNU_Show_DocInfo_Todo2", "View", QT_TRANSLATE_NOOP("TMainFormx", "Zadania do wykonania"), QT_TRANSLATE_NOOP("TMainFormx", "Zadania do wykonania"), "", "", "", 0, false},
        // Holder of the scheme submenu (the schemes are listed when it opens).
        {"PMNU_SyntaxScript", "View", QT_TRANSLATE_NOOP("TMainFormx", "Schemat kolorowania"), QT_TRANSLATE_NOOP("TMainFormx", "Schemat kolorowania składni bieżącego dokumentu"), "", "", "", 0, false},
        {"ACT_ModeSelector", "View", QT_TRANSLATE_NOOP("TMainFormx", "Tryb pracy głównego okna"), QT_TRANSLATE_NOOP("TMainFormx", "Tryb pracy głównego okna"), "", "", "", 0, false},
        // Panels and tool windows.
        {"MainMenu_PlikiPanel", "View", QT_TRANSLATE_NOOP("TMainFormx", "Panel zasobów z lewej"), QT_TRANSLATE_NOOP("TMainFormx", "Panel zasobów z lewej"), "F9", "", "", 0, true},
        {"MainMenu_PlikiPanelRight", "View", QT_TRANSLATE_NOOP("TMainFormx", "Panel zasobów z prawej"), QT_TRANSLATE_NOOP("TMainFormx", "Panel zasobów z prawej"), "Ctrl+F9", "", "", 0, true},
        {"MMNU_Show_MyDocuments2", "View", QT_TRANSLATE_NOOP("TMainFormx", "Pokaż moje dokumenty"), QT_TRANSLATE_NOOP("TMainFormx", "Pokaż moje dokumenty"), "", "", "", 0, false},
        {"MMNU_Show_DocInspector", "View", QT_TRANSLATE_NOOP("TMainFormx", "Pokaż inspektora dokumentu"), QT_TRANSLATE_NOOP("TMainFormx", "Pokaż inspektora dokumentu"), "", "", "", 0, false},
        {"MMNU_Show_CSSInspector2", "View", QT_TRANSLATE_NOOP("TMainFormx", "Pokaż inspektora CSS"), QT_TRANSLATE_NOOP("TMainFormx", "Pokaż inspektora CSS"), "", "", "", 0, false},
        {"MMNU_Show_MakroCodes2", "View", QT_TRANSLATE_NOOP("TMainFormx", "Pokaż szablony"), QT_TRANSLATE_NOOP("TMainFormx", "Pokaż szablony"), "", "", "", 0, false},
        {"MMNU_Show_2FTP", "View", QT_TRANSLATE_NOOP("TMainFormx", "Pokaż moje serwery"), QT_TRANSLATE_NOOP("TMainFormx", "Pokaż moje serwery"), "", "", "", 0, false},
        {"MMNU_Show_SQL_2Tool", "View", QT_TRANSLATE_NOOP("TMainFormx", "Pokaż inspektora SQL"), QT_TRANSLATE_NOOP("TMainFormx", "Pokaż inspektora SQL"), "", "", "", 0, false},
        {"MMNU_Show_Navigator2", "View", QT_TRANSLATE_NOOP("TMainFormx", "Pokaż nawigatora dokumentu"), QT_TRANSLATE_NOOP("TMainFormx", "Pokaż nawigatora dokumentu"), "", "", "", 0, false},
        {"MMNU_Show_2Lang", "View", QT_TRANSLATE_NOOP("TMainFormx", "Pokaż języki programowania"), QT_TRANSLATE_NOOP("TMainFormx", "Pokaż języki programowania"), "", "", "", 0, false},
        {"MMNU_View_Bottom", "View", QT_TRANSLATE_NOOP("TMainFormx", "Panel wyników"), QT_TRANSLATE_NOOP("TMainFormx", "Panel wyników"), "Alt+F9", "", "", 0, true},
        {"MMNU_View_Bottom_Ftp_Log", "View", QT_TRANSLATE_NOOP("TMainFormx", "Log serwera FTP"), QT_TRANSLATE_NOOP("TMainFormx", "Log serwera FTP"), "", "", "", 0, true},
        {"MMNU_View_Bottom_Ftp_Queue", "View", QT_TRANSLATE_NOOP("TMainFormx", "Kolejka plików FTP"), QT_TRANSLATE_NOOP("TMainFormx", "Kolejka plików FTP"), "", "", "", 0, true},
        {"MMNU_View_Bottom_Ftp_Publishing", "View", QT_TRANSLATE_NOOP("TMainFormx", "Synchronizacja"), QT_TRANSLATE_NOOP("TMainFormx", "Synchronizacja"), "", "", "", 0, true},
        {"MMNU_View_UnicodeEditorek", "View", QT_TRANSLATE_NOOP("TMainFormx", "Edytorek Unicode"), QT_TRANSLATE_NOOP("TMainFormx", "Edytorek Unicode"), "", "", "", 0, true},
        {"ACT_MultiClipB", "View", QT_TRANSLATE_NOOP("TMainFormx", "Wieloschowek"), QT_TRANSLATE_NOOP("TMainFormx", "Wieloschowek"), "", "", "", 0, true},
        {"ACT_Palette", "View", QT_TRANSLATE_NOOP("TMainFormx", "Paleta kolorów"), QT_TRANSLATE_NOOP("TMainFormx", "Paleta kolorów"), "Shift+Ctrl+C", "", "", 0, true},
        {"BTN_Podglad", "View", QT_TRANSLATE_NOOP("TMainFormx", "Podgląd"), QT_TRANSLATE_NOOP("TMainFormx", "Podgląd dokumentu w przeglądarce"), "", "", "web-browser", 0, false},
        {"ACT_CloseToolbar", "View", QT_TRANSLATE_NOOP("TMainFormx", "Zamknięcie okienka z zasobami"), QT_TRANSLATE_NOOP("TMainFormx", "Zamknięcie okienka z zasobami"), "", "", "", 0, false},
        {"ACT_TBVisibleChangeTB", "View", QT_TRANSLATE_NOOP("TMainFormx", "Zmiana widoczności pasków narzędzi"), QT_TRANSLATE_NOOP("TMainFormx", "Zmiana widoczności pasków narzędzi"), "", "", "", 0, false},
        {"ACT_SetMenuTBVisible", "View", QT_TRANSLATE_NOOP("TMainFormx", "Pokaż pasek narzędzi"), QT_TRANSLATE_NOOP("TMainFormx", "Pokaż pasek narzędzi"), "", "", "", 0, false},
        {"ACT_PreviewPosition", "View", QT_TRANSLATE_NOOP("TMainFormx", "Przełącz podgląd dół/bok"), QT_TRANSLATE_NOOP("TMainFormx", "Przełącz podgląd dół/bok"), "", "", "", 0, false},
        // The toolbar list (tags 1 to 10); a toolbar's item takes the toolbar's caption.
        {"MMNU_V_B_Main", "View", QT_TRANSLATE_NOOP("TMainFormx", "Główny pasek"), QT_TRANSLATE_NOOP("TMainFormx", "Pokaż lub ukryj pasek"), "", "", "", 1, true},
        {"MMNU_V_B_Freq", "View", QT_TRANSLATE_NOOP("TMainFormx", "Często używane"), QT_TRANSLATE_NOOP("TMainFormx", "Pokaż lub ukryj pasek"), "", "", "", 2, true},
        {"MMNU_V_B_Text", "View", QT_TRANSLATE_NOOP("TMainFormx", "Odsyłacze, tekst i formatowanie"), QT_TRANSLATE_NOOP("TMainFormx", "Pokaż lub ukryj pasek"), "", "", "", 3, true},
        {"MMNU_V_B_Tables", "View", QT_TRANSLATE_NOOP("TMainFormx", "Tabele i formularze"), QT_TRANSLATE_NOOP("TMainFormx", "Pokaż lub ukryj pasek"), "", "", "", 4, true},
        {"MMNU_V_B_Gfx", "View", QT_TRANSLATE_NOOP("TMainFormx", "Grafika i multimedia"), QT_TRANSLATE_NOOP("TMainFormx", "Pokaż lub ukryj pasek"), "", "", "", 5, true},
        {"MMNU_V_B_Java", "View", QT_TRANSLATE_NOOP("TMainFormx", "Java, ActiveX, SSI i inne"), QT_TRANSLATE_NOOP("TMainFormx", "Pokaż lub ukryj pasek"), "", "", "", 6, true},
        {"MMNU_V_B_Mini", "View", QT_TRANSLATE_NOOP("TMainFormx", "Mini pasek"), QT_TRANSLATE_NOOP("TMainFormx", "Pokaż lub ukryj pasek"), "", "", "", 7, true},
        {"MMNU_V_B_User1", "View", QT_TRANSLATE_NOOP("TMainFormx", "Użytkownika 1"), QT_TRANSLATE_NOOP("TMainFormx", "Pokaż lub ukryj pasek"), "", "", "", 8, true},
        {"MMNU_V_B_User2", "View", QT_TRANSLATE_NOOP("TMainFormx", "Użytkownika 2"), QT_TRANSLATE_NOOP("TMainFormx", "Pokaż lub ukryj pasek"), "", "", "", 9, true},
        {"MMNU_V_B_User3", "View", QT_TRANSLATE_NOOP("TMainFormx", "Użytkownika 3"), QT_TRANSLATE_NOOP("TMainFormx", "Pokaż lub ukryj pasek"), "", "", "", 10, true},
        // Window state and how open documents are named.
        {"ACT_MaximizeWindow", "Other_Actions", QT_TRANSLATE_NOOP("TMainFormx", "Maksymalizuj"), QT_TRANSLATE_NOOP("TMainFormx", "Maksymalizuj"), "", "", "", 1, false},
        {"ACT_MinimizeWindow", "Other_Actions", QT_TRANSLATE_NOOP("TMainFormx", "Minimalizuj"), QT_TRANSLATE_NOOP("TMainFormx", "Minimalizuj"), "", "", "", 2, false},
        {"ACT_RestoreWindow", "Other_Actions", QT_TRANSLATE_NOOP("TMainFormx", "Przywróć"), QT_TRANSLATE_NOOP("TMainFormx", "Przywróć"), "", "", "", 3, false},
        {"ACT_OpenDocs_Filenames", "Other_Actions", QT_TRANSLATE_NOOP("TMainFormx", "Wyświetlaj tylko nazwy plików"), QT_TRANSLATE_NOOP("TMainFormx", "Wyświetlaj tylko nazwy plików"), "", "", "", 1, true},
        {"ACT_OpenDocs_ProjectNames", "Other_Actions", QT_TRANSLATE_NOOP("TMainFormx", "Wyświetlaj ścieżkę względem projektu"), QT_TRANSLATE_NOOP("TMainFormx", "Wyświetlaj ścieżkę względem projektu"), "", "", "", 2, true},
        {"ACT_OpenDocs_Titles", "Other_Actions", QT_TRANSLATE_NOOP("TMainFormx", "Wyświetlaj tytuł (jeżeli dostępny)"), QT_TRANSLATE_NOOP("TMainFormx", "Wyświetlaj tytuł (jeżeli dostępny)"), "", "", "", 3, true},
        {"OLDBTN_NowyClick", "Other_Actions", QT_TRANSLATE_NOOP("TMainFormx", "NowyClick"), QT_TRANSLATE_NOOP("TMainFormx", "NowyClick"), "", "", "", 0, false},
    };
    // QT_TRANSLATE_NOOP only marks a text for the translation tools and yields it unchanged, so
    // the list handed out here holds the Polish source texts whatever the interface language is. A
    // translation is found by looking a text up under the context TMainFormx, and that lookup goes
    // by the exact source text: changing one letter of a caption parts it from its existing
    // translations. The list is built once, on the first call, and later calls return the same
    // object, so references to rows stay valid until static objects are destroyed at exit. A
    // caller that wants different rows has to copy it.
    return list;
}

// Lays out the menu by name only. Each plain entry matches a row of ViewActionDefs by exact
// spelling, and since both sides are strings, a misspelt name still compiles. Of the five submenu
// entries only PMNU_SyntaxScript has a row in that table; Toolbars, ResourceBar_Options,
// PMNU_View_Mappings and PMNU_DefinitionEditors cannot be resolved through it. For the next
// document the menu uses MainMenu_Wyswietl_Nastepny, the row that holds Ctrl+Tab, and not
// BTN_Next, which has the same caption but no shortcut. Keep a key sequence on one row: Qt treats
// one shared by two enabled actions as ambiguous and triggers neither.
const TMenuDef& ViewMenuDef() {
    // Three kinds of string share this list: a bare name stands for an action, "-" for a
    // separator, and a leading ">" for a submenu whose name follows the mark. So
    // ">PMNU_SyntaxScript" refers to the row PMNU_SyntaxScript, and the mark has to come off
    // before the name can be compared with the action table. It follows that no action identifier
    // may begin with ">" or be just "-". The two strings before the list are the menu's own
    // identifier and its title, where the ampersand in "&Wyświetl" makes W the mnemonic letter.
    static const TMenuDef menu = {"MainMenu_Wyswietl", "&Wyświetl",
        {"MMNU_View_FullScreen", "MainMenu_PlikiPanel", "MainMenu_PlikiPanelRight", "MMNU_View_Bottom", ">Toolbars",
          ">ResourceBar_Options", "-", "BTN_Podglad", "ACT_PreviewPosition", ">PMNU_View_Mappings", "-", "MMNU_View_UnicodeEditorek", "ACT_MultiClipB", "ACT_Palette", "-",
          "BTN_First", "MainMenu_Wyswietl_Poprzedni", "MainMenu_Wyswietl_Nastepny", "BTN_Last", "-",
          "ACT_OpenDocs_Filenames", "ACT_OpenDocs_ProjectNames", "ACT_OpenDocs_Titles", "-", ">PMNU_SyntaxScript", "MMNU_DocInfo_Show", "MMNU_Show_DocInfo_Bookmarks2", "MMNU_Show_DocInfo_Todo2", "-",
          "MMNU_CodeInsight", "MMNU_View_HTMLHint", "MMNU_Activate_MakroCodes", "-", "ACT_ModeSelector", "-",
          "MainMenu_Opcje_Ustawienia", "ACT_SettingsToolB", "ACT_SettingsEditor", "ACT_SettingsUlatw",
          "ACT_SettingsNetFTP", "ACT_SettingsAddTools", ">PMNU_DefinitionEditors"}};
    // The same object comes back on each call, and building it does not touch ViewActionDefs, so
    // the two functions may be called in either order. Eight separators part the entries into nine
    // groups; none opens or closes the list and no two stand side by side. Keep that when entries
    // are removed: ACT_ModeSelector is the one group with a single entry, so taking it out leaves
    // two separators next to each other unless one goes with it.
    return menu;
}

} // namespace app
