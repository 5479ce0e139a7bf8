// The "Projekty" menu: creating and configuring projects, their components, to-do list,
// often-used files and archives, and the services that work over a whole project.
#include "app/action_areas.h"

namespace app {

const std::vector<TActionDef>& ProjectActionDefs() {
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
        {"BTN_Service_Help", "Services", QT_TRANSLATE_NOOP("TMainFormx", "Pomoc do projektu"), QT_TRANSLATE_NOOP("TMainFormx", "Pomoc do projektów"), "", "", "help-contents", 0, false},
    };
    return list;
}

const TMenuDef& ProjectMenuDef() {
    static const TMenuDef menu = {"MainMenu_Plik_Projects", "P&rojekty",
        {"MainMenu_Plik_Projects_Add", "MainMenu_Plik_Projects_Properties", "MainMenu_Plik_Projects_Rename",
         "MainMenu_Plik_Projects_Del", "-", "MainMenu_Plik_Projects_Ins", "MainMenu_Plik_Projects_Rem", "-",
         "ACT_OpenOftenUsed", "ACT_AddToOftenUsed", "MainMenu_Plik_Projects_ToDo", "ACT_ServiceNotes", "-",
         "PMNU_Project_Publish", "PMNU_Project_Structure", "PMNU_Project_LinkVerify", "PMNU_Project_CheckConsistence",
         "PMNU_Project_FindOrphanStyles", "PMNU_Project_FindOrphanAdds", "-", "PMNU_Project_SearchReplace",
         "PMNU_Project_ConvertCharset", "PMNU_Project_SpellCheck", "PMNU_Project_FormatCode", "-",
         "PMNU_Project_HTMLHelpCompile", "PMNU_Project_HTMLHelpEdit", "PMNU_Project_HTMLHelpPreview",
         "PMNU_Project_HTMLHelpReport", "PMNU_ProjectQuickCompile", "-", "MainMenu_Plik_Projects_Archive", "MainMenu_Plik_Projects_Dearchive", "-",
         "BTN_Service_Help"}};
    return menu;
}

} // namespace app
