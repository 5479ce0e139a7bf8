// The Search menu: find, replace, go to, bookmarks and to-do marks, and moving by the
// structure of the text (tags, CSS rules, brackets) and folding.
#include "app/action_areas.h"

namespace app {

const std::vector<TActionDef>& SearchActionDefs() {
    static const std::vector<TActionDef> list = {
        {"MainMenu_Szukaj_Znajdz", "Search", "Znajdź...", "Znajdź tekst w dokumencie", "Ctrl+F", "", "edit-find", 0, false},
        {"MainMenu_Szukaj_ZnajdzNext", "Search", "Znajdź następny", "Znajdź następne wystąpienie", "F3", "", "go-down", 0, false},
        {"MainMenu_Szukaj_Zamien", "Search", "Znajdź i zamień...", "Znajdź i zamień tekst", "Ctrl+R", "", "edit-find-replace", 0, false},
        {"MMN_S_IdzEtyk", "Search", "Idź do...", "Przejdź do wiersza, zakładki lub zadania", "Ctrl+G", "", "go-jump", 0, false},
        {"MainMenu_Szukaj_Ukosniki", "Search", "Znajdź i zamień '\\' na '/'", "Zamień wszystkie '\\' na '/'", "", "", "", 0, false},
        {"MMNU_Szukaj_ExtSzukZam", "Search", "Rozszerzone wyszukiwanie + konwerter znaków...", "Rozszerzone wyszukiwanie i zamiana", "Ctrl+Shift+R", "", "", 0, false},
        {"MMNU_Szukaj_ExtSzukZam_Refresh", "Search", "Wyszukaj ponownie to samo", "Wyszukaj ponownie to samo", "", "", "", 0, false},
        {"ACT_SetBookMarka1", "Bookmarks", "1", "Ustaw zakładkę 1", "Ctrl+Shift+1", "", "", 1, false},
        {"ACT_SetBookMarka2", "Bookmarks", "2", "Ustaw zakładkę 2", "Ctrl+Shift+2", "", "", 2, false},
        {"ACT_SetBookMarka3", "Bookmarks", "3", "Ustaw zakładkę 3", "Ctrl+Shift+3", "", "", 3, false},
        {"ACT_SetBookMarka4", "Bookmarks", "4", "Ustaw zakładkę 4", "Ctrl+Shift+4", "", "", 4, false},
        {"ACT_SetBookMarka5", "Bookmarks", "5", "Ustaw zakładkę 5", "Ctrl+Shift+5", "", "", 5, false},
        {"ACT_SetBookMarka6", "Bookmarks", "6", "Ustaw zakładkę 6", "Ctrl+Shift+6", "", "", 6, false},
        {"ACT_SetBookMarka7", "Bookmarks", "7", "Ustaw zakładkę 7", "Ctrl+Shift+7", "", "", 7, false},
        {"ACT_SetBookMarka8", "Bookmarks", "8", "Ustaw zakładkę 8", "Ctrl+Shift+8", "", "", 8, false},
        {"ACT_SetBookMarka9", "Bookmarks", "9", "Ustaw zakładkę 9", "Ctrl+Shift+9", "", "", 9, false},
        {"ACT_SetBookMarka0", "Bookmarks", "10", "Ustaw zakładkę 10", "Ctrl+Shift+0", "", "", 10, false},
        {"ACT_GotoBookMarka1", "Bookmarks", "1", "Przejdź do zakładki 1", "Ctrl+1", "", "", 1, false},
        {"ACT_GotoBookMarka2", "Bookmarks", "2", "Przejdź do zakładki 2", "Ctrl+2", "", "", 2, false},
        {"ACT_GotoBookMarka3", "Bookmarks", "3", "Przejdź do zakładki 3", "Ctrl+3", "", "", 3, false},
        {"ACT_GotoBookMarka4", "Bookmarks", "4", "Przejdź do zakładki 4", "Ctrl+4", "", "", 4, false},
        {"ACT_GotoBookMarka5", "Bookmarks", "5", "Przejdź do zakładki 5", "Ctrl+5", "", "", 5, false},
        {"ACT_GotoBookMarka6", "Bookmarks", "6", "Przejdź do zakładki 6", "Ctrl+6", "", "", 6, false},
        {"ACT_GotoBookMarka7", "Bookmarks", "7", "Przejdź do zakładki 7", "Ctrl+7", "", "", 7, false},
        {"ACT_GotoBookMarka8", "Bookmarks", "8", "Przejdź do zakładki 8", "Ctrl+8", "", "", 8, false},
        {"ACT_GotoBookMarka9", "Bookmarks", "9", "Przejdź do zakładki 9", "Ctrl+9", "", "", 9, false},
        {"ACT_GotoBookMarka0", "Bookmarks", "10", "Przejdź do zakładki 10", "Ctrl+0", "", "", 10, false},
        {"PMNU_Bookmark_SetFirst", "Bookmarks", "Ustaw pierwszą wolną zakładkę", "Ustaw pierwszą wolną zakładkę", "Ctrl+K", "", "bookmark-new", 0, false},
        {"Usuwszystkiezakadki1", "Bookmarks", "Usuń wszystkie zakładki", "Usuń wszystkie zakładki", "", "", "", 0, false},
        {"ACT_Bookmark_GoToNext", "Bookmarks", "Przejdź do kolejnej zakładki", "Przejdź do kolejnej zakładki", "F2", "", "", 1, false},
        {"ACT_Bookmark_GoToPrev", "Bookmarks", "Przejdź do poprzedniej zakładki", "Przejdź do poprzedniej zakładki", "Shift+F2", "", "", 2, false},
        {"ACT_Bookmark_DeleteLinesWith", "Bookmarks", "Usuń linie z zakładkami", "Usuń linie z zakładkami", "", "", "", 3, false},
        {"PMNU_Bookmark_Custom_Set", "Bookmarks", "Ustaw zakładkę nazwaną...", "Ustaw zakładkę nazwaną", "", "", "", 0, false},
        {"PMNU_Bookmark_Todo_Add", "Bookmarks", "Dodaj zadanie do wykonania...", "Dodaj zadanie do wykonania", "", "", "", 0, false},
        {"PMNU_Bookmark_Todo_Edit", "Bookmarks", "Edytuj zadanie do wykonania...", "Edytuj zadanie do wykonania", "", "", "", 0, false},
        {"PMNU_Bookmark_Todo_Del", "Bookmarks", "Usuń zadanie do wykonania", "Usuń zadanie do wykonania", "", "", "", 0, false},
        {"PMNU_Bookmark_Todo_Move", "Bookmarks", "Przenieś zadanie do wykonania...", "Przenieś zadanie do wykonania", "", "", "", 0, false},
        {"ACT_Navigate_Tag_MarkTagAtCursor", "Navigate", "Zaznacz znacznik pod kursorem", "Zaznacz znacznik pod kursorem", "Ctrl+Alt+T", "", "", 0, false},
        {"ACT_Navigate_Tag_MarkTextBetweenTags", "Navigate", "Zaznacz tekst pomiędzy znacznikami", "Zaznacz tekst pomiędzy znacznikami", "Ctrl+Alt+D", "", "", 0, false},
        {"ACT_Navigate_Tag_GoToNextTag", "Navigate", "Przejdź do następnego znacznika", "Przejdź do następnego znacznika", "Ctrl+Alt+Right", "", "", 0, false},
        {"ACT_Navigate_Tag_GoToPrevTag", "Navigate", "Przejdź do poprzedniego znacznika", "Przejdź do poprzedniego znacznika", "Ctrl+Alt+Left", "", "", 0, false},
        {"ACT_Navigate_Tag_MarkNextTag", "Navigate", "Zaznacz następny znacznik", "Zaznacz następny znacznik", "Ctrl+Shift+Alt+Right", "", "", 0, false},
        {"ACT_Navigate_Tag_MarkPrevTag", "Navigate", "Zaznacz poprzedni znacznik", "Zaznacz poprzedni znacznik", "Ctrl+Shift+Alt+Left", "", "", 0, false},
        {"ACT_Navigate_Tag_GoToOpeningClosingTag", "Navigate", "Przejdź do znacznika zamykającego/otwierającego", "Przejdź do znacznika zamykającego/otwierającego", "Ctrl+Alt+G", "", "", 0, false},
        {"ACT_Navigate_MarkWholeTag", "Navigate", "Zaznacz całość znacznika aż po zamykający", "Zaznacz całość znacznika aż po zamykający", "", "", "", 1, false},
        {"ACT_Navigate_MarkWholeTagInside", "Navigate", "Zaznacz wnętrze znacznika aż po zamykający", "Zaznacz wnętrze znacznika aż po zamykający", "", "", "", 2, false},
        {"ACT_Navigate_Css_GoToNextSelector", "Navigate", "Przejdź do następnego selektora", "Przejdź do następnego selektora", "Ctrl+]", "", "", 0, false},
        {"ACT_Navigate_Css_GoToPrevSelector", "Navigate", "Przejdź do poprzedniego selektora", "Przejdź do poprzedniego selektora", "Ctrl+[", "", "", 0, false},
        {"ACT_Navigate_Css_MarkSelectorAtCursor", "Navigate", "Zaznacz selektor pod kursorem", "Zaznacz selektor pod kursorem", "Ctrl+'", "", "", 0, false},
        {"ACT_Navigate_GoToCorresponding2Bracket", "Navigate", "Przejdź do odpowiadającego nawiasu", "Przejdź do odpowiadającego nawiasu", "", "", "", 0, false},
        {"ACT_Navigate_MarkCurrentBracketBlock", "Navigate", "Zaznacz tekst pomiędzy nawiasami", "Zaznacz tekst pomiędzy nawiasami", "Ctrl+Shift+Alt+9", "", "", 0, false},
        {"ACT_Navigate_MarkCurrentBracketBlockWithoutBrackets", "Navigate", "Zaznacz tekst pomiędzy nawiasami (bez nawiasów)", "Zaznacz tekst pomiędzy nawiasami (bez nawiasów)", "Ctrl+Alt+9", "", "", 0, false},
        {"ACT_Fold_ToggleAtCursor", "Navigate", "Zwiń/rozwiń blok pod kursorem", "Zwiń/rozwiń blok pod kursorem", "Ctrl+Shift+[", "", "", 0, false},
        {"ACT_Fold_CollapseAll", "Navigate", "Zwiń wszystkie bloki", "Zwiń wszystkie bloki", "Ctrl+Shift+]", "", "", 0, false},
        {"ACT_Fold_ExpandAll", "Navigate", "Rozwiń wszystkie bloki", "Rozwiń wszystkie bloki", "Ctrl+Alt+0", "", "", 0, false},
        {"ACT_Goto_ClassNameDef", "Navigate", "Przejdź do definicji klasy pod kursorem", "Przejdź do definicji klasy pod kursorem", "Ctrl+Shift+E", "", "", 0, false},
    };
    return list;
}

const TMenuDef& SearchMenuDef() {
    static const TMenuDef menu = {"MainMenu_Szukaj", "&Szukaj",
        {"MainMenu_Szukaj_Znajdz", "MainMenu_Szukaj_ZnajdzNext", "MainMenu_Szukaj_Zamien", "MMN_S_IdzEtyk", "-",
          "MainMenu_Szukaj_Ukosniki", "-", "MMNU_Szukaj_ExtSzukZam", "MMNU_Szukaj_ExtSzukZam_Refresh", "-",
          ">Bookmarks_SubMenu", ">Navigate_SubMenu"}};
    return menu;
}

} // namespace app
