// The "Projekty" menu: creating and configuring projects, their components, to-do list,
// often-used files and archives, and the services that work over a whole project.
#include "app/action_areas.h"

namespace app {

// Supplies the commands and the layout of the "Projekty" menu as constant data, from creating a
// project through checks, help compilation and cleanup to archives. Ids join its three functions:
// the menu lists ids of the action table and opens submenus by ">" and their id. Some submenus are
// deliberately defined with no entries, so an empty list found there does not mean that the lookup
// failed. Each table is built on the first call and shared by reference from then on.
const std::vector<TActionDef>& ProjectActionDefs() {
    // Two groups use the number field to tell their rows apart, PMNU_Project_HTMLHelp with 1 to 4
    // and PMNU_Project_Cleanup with 1 to 4; it is 0 in the other rows. The ranges overlap, so a
    // number has a meaning only together with its group: 1 is compiling in the first and the *.add
    // files in the second. The cleanup numbers are plain choices, not bit flags: 1 | 2 would give
    // 3, which is the row for temporary files, while 4 stands for everything.
    static const std::vector<TActionDef> list = {
        {"MainMenu_Plik_Projects_Add", "Services", QT_TRANSLATE_NOOP("TMainFormx", "Nowy projekt"), QT_TRANSLATE_NOOP("TMainFormx", "Utwórz nowy projekt"), "", "", "folder-new", 0, false},
        {"MainMenu_Plik_Projects_Properties", "Services", QT_TRANSLATE_NOOP("TMainFormx", "Własności projektu"), QT_TRANSLATE_NOOP("TMainFormx", "Własności bieżącego projektu"), "", "", "document-properties", 0, false},
        {"MainMenu_Plik_Projects_Rename", "Services", QT_TRANSLATE_NOOP("TMainFormx", "Zmień nazwę projektu"), QT_TRANSLATE_NOOP("TMainFormx", "Zmień nazwę bieżącego projektu"), "", "", "", 0, false},
        {"MainMenu_Plik_Projects_Del", "Services", QT_TRANSLATE_NOOP("TMainFormx", "Usuń projekt"), QT_TRANSLATE_NOOP("TMainFormx", "Usuń definicję bieżącego projektu"), "", "", "edit-delete", 0, false},
        {"MainMenu_Plik_Projects_Ins", "Services", QT_TRANSLATE_NOOP("TMainFormx", "Dodaj składnik do projektu"), QT_TRANSLATE_NOOP("TMainFormx", "Skopiuj pliki lub folder do projektu"), "", "", "list-add", 0, false},
        {"MainMenu_Plik_Projects_Rem", "Services", QT_TRANSLATE_NOOP("TMainFormx", "Usuń składnik z projektu"), QT_TRANSLATE_NOOP("TMainFormx", "Usuń zaznaczone pliki lub foldery projektu"), "", "", "list-remove", 0, false},
        {"MainMenu_Plik_Projects_ToDo", "Services", QT_TRANSLATE_NOOP("TMainFormx", "Lista zadań do wykonania"), QT_TRANSLATE_NOOP("TMainFormx", "Pokaż lub ukryj zadania do wykonania w projekcie"), "", "", "task-due", 0, true},
        {"ACT_OpenOftenUsed", "Services", QT_TRANSLATE_NOOP("TMainFormx", "Otwórz często używane projektu"), QT_TRANSLATE_NOOP("TMainFormx", "Otwórz często używane pliki projektu"), "", "", "document-open-recent", 0, false},
        {"ACT_AddToOftenUsed", "Services", QT_TRANSLATE_NOOP("TMainFormx", "Dodaj otwarty do często używanych projektu"), QT_TRANSLATE_NOOP("TMainFormx", "Dodaj bieżący dokument do często używanych plików projektu"), "", "", "", 0, false},
        {"ACT_ServiceNotes", "Services", QT_TRANSLATE_NOOP("TMainFormx", "Notatki przypisane do projektu"), QT_TRANSLATE_NOOP("TMainFormx", "Notatki przypisane do projektu"), "", "", "", 0, false},
        {"PMNU_Project_Publish", "Services", QT_TRANSLATE_NOOP("TMainFormx", "Synchronizacja projektu"), QT_TRANSLATE_NOOP("TMainFormx", "Synchronizacja projektu z serwerem"), "", "", "network-transmit-receive", 0, false},
        {"PMNU_Project_Structure", "Services", QT_TRANSLATE_NOOP("TMainFormx", "Mapa projektu WWW"), QT_TRANSLATE_NOOP("TMainFormx", "Mapa odsyłaczy projektu WWW"), "", "", "", 0, false},
        {"PMNU_Project_LinkVerify", "Services", QT_TRANSLATE_NOOP("TMainFormx", "Weryfikacja odnośników"), QT_TRANSLATE_NOOP("TMainFormx", "Weryfikacja odnośników w projekcie"), "", "", "", 0, false},
        {"PMNU_Project_CheckConsistence", "Services", QT_TRANSLATE_NOOP("TMainFormx", "Sprawdź spójność projektu"), QT_TRANSLATE_NOOP("TMainFormx", "Sprawdź spójność projektu"), "", "", "", 0, false},
        {"PMNU_Project_FindOrphanStyles", "Services", QT_TRANSLATE_NOOP("TMainFormx", "Wyszukaj osierocone style"), QT_TRANSLATE_NOOP("TMainFormx", "Wyszukaj style, których nie używa żaden dokument projektu"), "", "", "", 0, false},
        {"PMNU_Project_FindOrphanAdds", "Services", QT_TRANSLATE_NOOP("TMainFormx", "Wyszukaj osierocone pliki informacji o dokumencie"), QT_TRANSLATE_NOOP("TMainFormx", "Wyszukaj pliki informacji o nieistniejących dokumentach"), "", "", "", 0, false},
        {"PMNU_Project_SearchReplace", "Services", QT_TRANSLATE_NOOP("TMainFormx", "Wyszukiwanie i zamiana w projekcie"), QT_TRANSLATE_NOOP("TMainFormx", "Wyszukiwanie i zamiana w dokumentach projektu"), "", "", "edit-find-replace", 0, false},
        {"PMNU_Project_ConvertCharset", "Services", QT_TRANSLATE_NOOP("TMainFormx", "Konwersja kodowania znaków w projekcie"), QT_TRANSLATE_NOOP("TMainFormx", "Konwersja kodowania znaków w dokumentach projektu"), "", "", "", 0, false},
        {"PMNU_Project_SpellCheck", "Services", QT_TRANSLATE_NOOP("TMainFormx", "Sprawdzenie poprawności pisowni w projekcie"), QT_TRANSLATE_NOOP("TMainFormx", "Sprawdzenie poprawności pisowni w dokumentach projektu"), "", "", "tools-check-spelling", 0, false},
        {"PMNU_Project_FormatCode", "Services", QT_TRANSLATE_NOOP("TMainFormx", "Formatowanie kodu źródłowego projektu"), QT_TRANSLATE_NOOP("TMainFormx", "Formatowanie kodu źródłowego dokumentów projektu"), "", "", "", 0, false},
        {"PMNU_Project_HTMLHelpCompile", "Services", QT_TRANSLATE_NOOP("TMainFormx", "Skompiluj projekt"), QT_TRANSLATE_NOOP("TMainFormx", "Skompiluj projekt HTML Help"), "", "", "", 1, false},
        {"PMNU_Project_HTMLHelpEdit", "Services", QT_TRANSLATE_NOOP("TMainFormx", "Edytuj projekt"), QT_TRANSLATE_NOOP("TMainFormx", "Edytuj projekt HTML Help"), "", "", "", 2, false},
        {"PMNU_Project_HTMLHelpPreview", "Services", QT_TRANSLATE_NOOP("TMainFormx", "Przeglądaj skompilowaną pomoc"), QT_TRANSLATE_NOOP("TMainFormx", "Przeglądaj skompilowaną pomoc"), "", "", "", 3, false},
        {"PMNU_Project_HTMLHelpReport", "Services", QT_TRANSLATE_NOOP("TMainFormx", "Przeglądaj raport z kompilacji"), QT_TRANSLATE_NOOP("TMainFormx", "Przeglądaj raport z kompilacji"), "", "", "", 4, false},
        {"PMNU_ProjectQuickCompile", "Services", QT_TRANSLATE_NOOP("TMainFormx", "Skompiluj szybko projekt do HTML Help"), QT_TRANSLATE_NOOP("TMainFormx", "Skompiluj szybko projekt do HTML Help"), "", "", "", 0, false},
        {"MainMenu_Plik_Projects_Archive", "Services", QT_TRANSLATE_NOOP("TMainFormx", "Archiwizacja projektu"), QT_TRANSLATE_NOOP("TMainFormx", "Zapisz projekt w archiwum ZIP"), "", "", "", 0, false},
        {"MainMenu_Plik_Projects_Dearchive", "Services", QT_TRANSLATE_NOOP("TMainFormx", "Przywrócenie projektu"), QT_TRANSLATE_NOOP("TMainFormx", "Przywróć projekt z archiwum ZIP"), "", "", "", 0, false},
        {"PMNU_Project_Cleanup_Add", "Services", QT_TRANSLATE_NOOP("TMainFormx", "Usuń pliki informacji o dokumencie (*.add)"), QT_TRANSLATE_NOOP("TMainFormx", "Usuń pliki informacji o dokumencie (*.add)"), "", "", "", 1, false},
        {"PMNU_Project_Cleanup_Bak", "Services", QT_TRANSLATE_NOOP("TMainFormx", "Usuń kopie zapasowe dokumentów (bak.*)"), QT_TRANSLATE_NOOP("TMainFormx", "Usuń kopie zapasowe dokumentów (bak.*)"), "", "", "", 2, false},
        {"PMNU_Project_Cleanup_Tmp", "Services", QT_TRANSLATE_NOOP("TMainFormx", "Usuń pliki tymczasowe (*.tmp;~vortemp.*)"), QT_TRANSLATE_NOOP("TMainFormx", "Usuń pliki tymczasowe (*.tmp;~vortemp.*)"), "", "", "", 3, false},
        {"PMNU_Project_Cleanup_All", "Services", QT_TRANSLATE_NOOP("TMainFormx", "Usuń wszystkie (*.add; bak.*; *.tmp; ~vortemp.*)"), QT_TRANSLATE_NOOP("TMainFormx", "Usuń wszystkie (*.add; bak.*; *.tmp; ~vortemp.*)"), "", "", "", 4, false},
        {"PMNU_Project_App_RunApp", "Services", QT_TRANSLATE_NOOP("TMainFormx", "Uruchom aplikację"), QT_TRANSLATE_NOOP("TMainFormx", "Uruchom aplikację projektu w terminalu"), "", "", "media-playback-start", 0, false},
        {"PMNU_Project_App_BuildApp", "Services", QT_TRANSLATE_NOOP("TMainFormx", "Zbuduj aplikację"), QT_TRANSLATE_NOOP("TMainFormx", "Zbuduj aplikację projektu w terminalu"), "", "", "", 0, false},
        {"PMNU_Project_App_ShowPlatforms", "Services", QT_TRANSLATE_NOOP("TMainFormx", "Pokaż platformy"), QT_TRANSLATE_NOOP("TMainFormx", "Pokaż platformy aplikacji w terminalu"), "", "", "", 0, false},
        {"PMNU_Project_App_ShowPlugins", "Services", QT_TRANSLATE_NOOP("TMainFormx", "Pokaż wtyczki"), QT_TRANSLATE_NOOP("TMainFormx", "Pokaż wtyczki aplikacji w terminalu"), "", "", "", 0, false},
        {"BTN_Service_Help", "Services", QT_TRANSLATE_NOOP("TMainFormx", "Pomoc do projektu"), QT_TRANSLATE_NOOP("TMainFormx", "Pomoc do projektów"), "", "", "help-contents", 0, false},
    };
    // MainMenu_Plik_Projects_ToDo is the only row with the flag set, because it shows or hides the
    // task list and so has a state to display. The file patterns in the cleanup captions are part
    // of translatable text, and a translation may reword them, so code should recognise these rows
    // by id or number and not by what the caption says.
    return list;
}

// Uses the same notation as HtmlMenuDef: an action id, "-" for a separator, or ">" and a submenu
// id. Of the 36 actions in ProjectActionDefs, 28 stand here directly and 8 in two submenus, 4 for
// cleanup and 4 for the application, each in one place only. A new row in the action table does
// not show up in this menu until its id is added to one of these lists.
const TMenuDef& ProjectMenuDef() {
    // The & makes R the keyboard mnemonic. The menu's own id, MainMenu_Plik_Projects, is also the
    // beginning of many action ids, such as MainMenu_Plik_Projects_Add, so ids have to be compared
    // whole and not by prefix. Take care not to swap MainMenu_Plik_Projects_Del and
    // MainMenu_Plik_Projects_Rem: by their descriptions the first removes the project's
    // definition, the second the selected files or folders.
    static const TMenuDef menu = {"MainMenu_Plik_Projects", "P&rojekty",
        {"MainMenu_Plik_Projects_Add", "MainMenu_Plik_Projects_Properties", "MainMenu_Plik_Projects_Rename",
         "MainMenu_Plik_Projects_Del", "-", "MainMenu_Plik_Projects_Ins", "MainMenu_Plik_Projects_Rem", "-",
         "ACT_OpenOftenUsed", "ACT_AddToOftenUsed", "MainMenu_Plik_Projects_ToDo", "ACT_ServiceNotes", "-",
         "PMNU_Project_Publish", "PMNU_Project_Structure", "PMNU_Project_LinkVerify", "PMNU_Project_CheckConsistence",
         "PMNU_Project_FindOrphanStyles", "PMNU_Project_FindOrphanAdds", ">ProjectCleanupMenu", ">Mapping_Submenu", "-",
         "PMNU_Project_SearchReplace",
         "PMNU_Project_ConvertCharset", "PMNU_Project_SpellCheck", "PMNU_Project_FormatCode", "-",
         "PMNU_Project_HTMLHelpCompile", "PMNU_Project_HTMLHelpEdit", "PMNU_Project_HTMLHelpPreview",
         "PMNU_Project_HTMLHelpReport", "PMNU_ProjectQuickCompile", "-", ">PMNU_Project_Apps", "-", "MainMenu_Plik_Projects_Archive", "MainMenu_Plik_Projects_Dearchive", "-",
         "BTN_Service_Help"}};
    // The order shown to the user comes from this list and not from the action table. For example,
    // MainMenu_Plik_Projects_ToDo comes before ACT_OpenOftenUsed in the table but after
    // ACT_AddToOftenUsed here, so rows there can be regrouped without moving anything in the menu.
    return menu;
}

// The mappings menu is filled when it opens (one submenu per project with mappings); the
// View menu shows it too.
const std::vector<TMenuDef>& ProjectSubmenuDefs() {
    // The two mapping entries share the title "Mapowania" and differ only in id, so they must be
    // told apart by id. ProjectMenuDef opens Mapping_Submenu and does not name PMNU_View_Mappings.
    // Keep both despite their empty lists: without its definition, ">Mapping_Submenu" would refer
    // to an id that no longer exists in this table.
    static const std::vector<TMenuDef> menus = {
        {"ProjectCleanupMenu", QT_TRANSLATE_NOOP("TMainFormx", "Oczyszczanie projektu"),
         {"PMNU_Project_Cleanup_Add", "PMNU_Project_Cleanup_Bak", "PMNU_Project_Cleanup_Tmp", "-", "PMNU_Project_Cleanup_All"}},
        {"PMNU_Project_Apps", QT_TRANSLATE_NOOP("TMainFormx", "Aplikacja"),
         {"PMNU_Project_App_RunApp", "PMNU_Project_App_BuildApp", "-", "PMNU_Project_App_ShowPlatforms",
          "PMNU_Project_App_ShowPlugins"}},
        {"Mapping_Submenu", QT_TRANSLATE_NOOP("TMainFormx", "Mapowania"), {}},
        {"PMNU_View_Mappings", QT_TRANSLATE_NOOP("TMainFormx", "Mapowania"), {}},
    };
    // The list is const and shared, so the mapping entries stay empty here for the whole run.
    // Items found at run time belong in the menu built from the definition, and reading this list
    // again never returns them.
    return menus;
}

} // namespace app
