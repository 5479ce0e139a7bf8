// The Search menu: find, replace, go to, bookmarks and to-do marks, and moving by the
// structure of the text (tags, CSS rules, brackets) and folding.
#include "app/action_areas.h"

namespace app {

// Supplies the commands of the Search menu as one constant table, together with the bookmark,
// to-do, navigation and folding commands. No command runs from here: a row only describes an
// action, and its first string is the id by which a menu refers to it. SearchMenuDef names the
// seven rows grouped as "Search" one by one; the thirty "Bookmarks" rows and nineteen "Navigate"
// rows are not named there, since that menu only points to two submenus. To add a command, give it
// a row with an id not used by another row, then repeat that id, letter for letter, in the menu
// that should show it.
const std::vector<TActionDef>& SearchActionDefs() {
    // Values are matched to the fields of TActionDef by position, so a value left out shifts the
    // ones after it; keep the empty strings. The number near the end tells related commands apart,
    // and its meaning depends on the row: ACT_SetBookMarka1 and ACT_GotoBookMarka1 both hold 1,
    // and so do ACT_Bookmark_GoToNext and ACT_Navigate_MarkWholeTag. It cannot serve as a key; the
    // id can. The tenth bookmark is the odd one: its id and shortcut end in 0, as in
    // ACT_SetBookMarka0 with Ctrl+Shift+0, while its caption reads "10" and its number is 10, so
    // never take the number from the id.
    static const std::vector<TActionDef> list = {
        {"MainMenu_Szukaj_Znajdz", "Search", QT_TRANSLATE_NOOP("TMainFormx", "Znajdź..."), QT_TRANSLATE_NOOP("TMainFormx", "Znajdź tekst w dokumencie"), "Ctrl+F", "", "edit-find", 0, false},
        {"MainMenu_Szukaj_ZnajdzNext", "Search", QT_TRANSLATE_NOOP("TMainFormx", "Znajdź następny"), QT_TRANSLATE_NOOP("TMainFormx", "Znajdź następne wystąpienie"), "F3", "", "go-down", 0, false},
        {"MainMenu_Szukaj_Zamien", "Search", QT_TRANSLATE_NOOP("TMainFormx", "Znajdź i zamień..."), QT_TRANSLATE_NOOP("TMainFormx", "Znajdź i zamień tekst"), "Ctrl+R", "", "edit-find-replace", 0, false},
        {"MMN_S_IdzEtyk", "Search", QT_TRANSLATE_NOOP("TMainFormx", "Idź do..."), QT_TRANSLATE_NOOP("TMainFormx", "Przejdź do wiersza, zakładki lub zadania"), "Ctrl+G", "", "go-jump", 0, false},
        {"MainMenu_Szukaj_Ukosniki", "Search", QT_TRANSLATE_NOOP("TMainFormx", "Znajdź i zamień '\\' na '/'"), QT_TRANSLATE_NOOP("TMainFormx", "Zamień wszystkie '\\' na '/'"), "", "", "", 0, false},
        {"MMNU_Szukaj_ExtSzukZam", "Search", QT_TRANSLATE_NOOP("TMainFormx", "Rozszerzone wyszukiwanie + konwerter znaków..."), QT_TRANSLATE_NOOP("TMainFormx", "Rozszerzone wyszukiwanie i zamiana"), "Ctrl+Shift+R", "", "", 0, false},
        {"MMNU_Szukaj_ExtSzukZam_Refresh", "Search", QT_TRANSLATE_NOOP("TMainFormx", "Wyszukaj ponownie to samo"), QT_TRANSLATE_NOOP("TMainFormx", "Wyszukaj ponownie to samo"), "", "", "", 0, false},
        {"ACT_SetBookMarka1", "Bookmarks", QT_TRANSLATE_NOOP("TMainFormx", "1"), QT_TRANSLATE_NOOP("TMainFormx", "Ustaw zakładkę 1"), "Ctrl+Shift+1", "", "", 1, false},
        {"ACT_SetBookMarka2", "Bookmarks", QT_TRANSLATE_NOOP("TMainFormx", "2"), QT_TRANSLATE_NOOP("TMainFormx", "Ustaw zakładkę 2"), "Ctrl+Shift+2", "", "", 2, false},
        {"ACT_SetBookMarka3", "Bookmarks", QT_TRANSLATE_NOOP("TMainFormx", "3"), QT_TRANSLATE_NOOP("TMainFormx", "Ustaw zakładkę 3"), "Ctrl+Shift+3", "", "", 3, false},
        {"ACT_SetBookMarka4", "Bookmarks", QT_TRANSLATE_NOOP("TMainFormx", "4"), QT_TRANSLATE_NOOP("TMainFormx", "Ustaw zakładkę 4"), "Ctrl+Shift+4", "", "", 4, false},
        {"ACT_SetBookMarka5", "Bookmarks", QT_TRANSLATE_NOOP("TMainFormx", "5"), QT_TRANSLATE_NOOP("TMainFormx", "Ustaw zakładkę 5"), "Ctrl+Shift+5", "", "", 5, false},
        {"ACT_SetBookMarka6", "Bookmarks", QT_TRANSLATE_NOOP("TMainFormx", "6"), QT_TRANSLATE_NOOP("TMainFormx", "Ustaw zakładkę 6"), "Ctrl+Shift+6", "", "", 6, false},
        {"ACT_SetBookMarka7", "Bookmarks", QT_TRANSLATE_NOOP("TMainFormx", "7"), QT_TRANSLATE_NOOP("TMainFormx", "Ustaw zakładkę 7"), "Ctrl+Shift+7", "", "", 7, false},
        {"ACT_SetBookMarka8", "Bookmarks", QT_TRANSLATE_NOOP("TMainFormx", "8"), QT_TRANSLATE_NOOP("TMainFormx", "Ustaw zakładkę 8"), "Ctrl+Shift+8", "", "", 8, false},
        {"ACT_SetBookMarka9", "Bookmarks", QT_TRANSLATE_NOOP("TMainFormx", "9"), QT_TRANSLATE_NOOP("TMainFormx", "Ustaw zakładkę 9"), "Ctrl+Shift+9", "", "", 9, false},
        {"ACT_SetBookMarka0", "Bookmarks", QT_TRANSLATE_NOOP("TMainFormx", "10"), QT_TRANSLATE_NOOP("TMainFormx", "Ustaw zakładkę 10"), "Ctrl+Shift+0", "", "", 10, false},
        {"ACT_GotoBookMarka1", "Bookmarks", QT_TRANSLATE_NOOP("TMainFormx", "1"), QT_TRANSLATE_NOOP("TMainFormx", "Przejdź do zakładki 1"), "Ctrl+1", "", "", 1, false},
        {"ACT_GotoBookMarka2", "Bookmarks", QT_TRANSLATE_NOOP("TMainFormx", "2"), QT_TRANSLATE_NOOP("TMainFormx", "Przejdź do zakładki 2"), "Ctrl+2", "", "", 2, false},
        {"ACT_GotoBookMarka3", "Bookmarks", QT_TRANSLATE_NOOP("TMainFormx", "3"), QT_TRANSLATE_NOOP("TMainFormx", "Przejdź do zakładki 3"), "Ctrl+3", "", "", 3, false},
        {"ACT_GotoBookMarka4", "Bookmarks", QT_TRANSLATE_NOOP("TMainFormx", "4"), QT_TRANSLATE_NOOP("TMainFormx", "Przejdź do zakładki 4"), "Ctrl+4", "", "", 4, false},
        {"ACT_GotoBookMarka5", "Bookmarks", QT_TRANSLATE_NOOP("TMainFormx", "5"), QT_TRANSLATE_NOOP("TMainFormx", "Przejdź do zakładki 5"), "Ctrl+5", "", "", 5, false},
        {"ACT_GotoBookMarka6", "Bookmarks", QT_TRANSLATE_NOOP("TMainFormx", "6"), QT_TRANSLATE_NOOP("TMainFormx", "Przejdź do zakładki 6"), "Ctrl+6", "", "", 6, false},
        {"ACT_GotoBookMarka7", "Bookmarks", QT_TRANSLATE_NOOP("TMainFormx", "7"), QT_TRANSLATE_NOOP("TMainFormx", "Przejdź do zakładki 7"), "Ctrl+7", "", "", 7, false},
        {"ACT_GotoBookMarka8", "Bookmarks", QT_TRANSLATE_NOOP("TMainFormx", "8"), QT_TRANSLATE_NOOP("TMainFormx", "Przejdź do zakładki 8"), "Ctrl+8", "", "", 8, false},
        {"ACT_GotoBookMarka9", "Bookmarks", QT_TRANSLATE_NOOP("TMainFormx", "9"), QT_TRANSLATE_NOOP("TMainFormx", "Przejdź do zakładki 9"), "Ctrl+9", "", "", 9, false},
        {"ACT_GotoBookMarka0", "Bookmarks", QT_TRANSLATE_NOOP("TMainFormx", "10"), QT_TRANSLATE_NOOP("TMainFormx", "Przejdź do zakładki 10"), "Ctrl+0", "", "", 10, false},
        {"PMNU_Bookmark_SetFirst", "Bookmarks", QT_TRANSLATE_NOOP("TMainFormx", "Ustaw pierwszą wolną zakładkę"), QT_TRANSLATE_NOOP("TMainFormx", "Ustaw pierwszą wolną zakładkę"), "Ctrl+K", "", "bookmark-new", 0, false},
        {"Usuwszystkiezakadki1", "Bookmarks", QT_TRANSLATE_NOOP("TMainFormx", "Usuń wszystkie zakładki"), QT_TRANSLATE_NOOP("TMainFormx", "Usuń wszystkie zakładki"), "", "", "", 0, false},
        {"ACT_Bookmark_GoToNext", "Bookmarks", QT_TRANSLATE_NOOP("TMainFormx", "Przejdź do kolejnej zakładki"), QT_TRANSLATE_NOOP("TMainFormx", "Przejdź do kolejnej zakładki"), "F2", "", "", 1, false},
        {"ACT_Bookmark_GoToPrev", "Bookmarks", QT_TRANSLATE_NOOP("TMainFormx", "Przejdź do poprzedniej zakładki"), QT_TRANSLATE_NOOP("TMainFormx", "Przejdź do poprzedniej zakładki"), "Shift+F2", "", "", 2, false},
        {"ACT_Bookmark_DeleteLinesWith", "Bookmarks", QT_TRANSLATE_NOOP("TMainFormx", "Usuń linie z zakładkami"), QT_TRANSLATE_NOOP("TMainFormx", "Usuń linie z zakładkami"), "", "", "", 3, false},
        {"PMNU_Bookmark_Custom_Set", "Bookmarks", QT_TRANSLATE_NOOP("TMainFormx", "Ustaw zakładkę nazwaną..."), QT_TRANSLATE_NOOP("TMainFormx", "Ustaw zakładkę nazwaną"), "", "", "", 0, false},
        {"PMNU_Bookmark_Todo_Add", "Bookmarks", QT_TRANSLATE_NOOP("TMainFormx", "Dodaj zadanie do wykonania..."), QT_TRANSLATE_NOOP("TMainFormx", "Dodaj zadanie do wykonania"), "", "", "", 0, false},
        {"PMNU_Bookmark_Todo_Edit", "Bookmarks", QT_TRANSLATE_NOOP("TMainFormx", "Edytuj zadanie do wykonania..."), QT_TRANSLATE_NOOP("TMainFormx", "Edytuj zadanie do wykonania"), "", "", "", 0, false},
        {"PMNU_Bookmark_Todo_Del", "Bookmarks", QT_TRANSLATE_NOOP("TMainFormx", "Usuń zadanie do wykonania"), QT_TRANSLATE_NOOP("TMainFormx", "Usuń zadanie do wykonania"), "", "", "", 0, false},
        {"PMNU_Bookmark_Todo_Move", "Bookmarks", QT_TRANSLATE_NOOP("TMainFormx", "Przenieś zadanie do wykonania..."), QT_TRANSLATE_NOOP("TMainFormx", "Przenieś zadanie do wykonania"), "", "", "", 0, false},
        {"ACT_Navigate_Tag_MarkTagAtCursor", "Navigate", QT_TRANSLATE_NOOP("TMainFormx", "Zaznacz znacznik pod kursorem"), QT_TRANSLATE_NOOP("TMainFormx", "Zaznacz znacznik pod kursorem"), "Ctrl+Alt+T", "", "", 0, false},
        {"ACT_Navigate_Tag_MarkTextBetweenTags", "Navigate", QT_TRANSLATE_NOOP("TMainFormx", "Zaznacz tekst pomiędzy znacznikami"), QT_TRANSLATE_NOOP("TMainFormx", "Zaznacz tekst pomiędzy znacznikami"), "Ctrl+Alt+D", "", "", 0, false},
        {"ACT_Navigate_Tag_GoToNextTag", "Navigate", QT_TRANSLATE_NOOP("TMainFormx", "Przejdź do następnego znacznika"), QT_TRANSLATE_NOOP("TMainFormx", "Przejdź do następnego znacznika"), "Ctrl+Alt+Right", "", "", 0, false},
        {"ACT_Navigate_Tag_GoToPrevTag", "Navigate", QT_TRANSLATE_NOOP("TMainFormx", "Przejdź do poprzedniego znacznika"), QT_TRANSLATE_NOOP("TMainFormx", "Przejdź do poprzedniego znacznika"), "Ctrl+Alt+Left", "", "", 0, false},
        {"ACT_Navigate_Tag_MarkNextTag", "Navigate", QT_TRANSLATE_NOOP("TMainFormx", "Zaznacz następny znacznik"), QT_TRANSLATE_NOOP("TMainFormx", "Zaznacz następny znacznik"), "Ctrl+Shift+Alt+Right", "", "", 0, false},
        {"ACT_Navigate_Tag_MarkPrevTag", "Navigate", QT_TRANSLATE_NOOP("TMainFormx", "Zaznacz poprzedni znacznik"), QT_TRANSLATE_NOOP("TMainFormx", "Zaznacz poprzedni znacznik"), "Ctrl+Shift+Alt+Left", "", "", 0, false},
        {"ACT_Navigate_Tag_GoToOpeningClosingTag", "Navigate", QT_TRANSLATE_NOOP("TMainFormx", "Przejdź do znacznika zamykającego/otwierającego"), QT_TRANSLATE_NOOP("TMainFormx", "Przejdź do znacznika zamykającego/otwierającego"), "Ctrl+Alt+G", "", "", 0, false},
        {"ACT_Navigate_MarkWholeTag", "Navigate", QT_TRANSLATE_NOOP("TMainFormx", "Zaznacz całość znacznika aż po zamykający"), QT_TRANSLATE_NOOP("TMainFormx", "Zaznacz całość znacznika aż po zamykający"), "", "", "", 1, false},
        {"ACT_Navigate_MarkWholeTagInside", "Navigate", QT_TRANSLATE_NOOP("TMainFormx", "Zaznacz wnętrze znacznika aż po zamykający"), QT_TRANSLATE_NOOP("TMainFormx", "Zaznacz wnętrze znacznika aż po zamykający"), "", "", "", 2, false},
        {"ACT_Navigate_Css_GoToNextSelector", "Navigate", QT_TRANSLATE_NOOP("TMainFormx", "Przejdź do następnego selektora"), QT_TRANSLATE_NOOP("TMainFormx", "Przejdź do następnego selektora"), "Ctrl+]", "", "", 0, false},
        {"ACT_Navigate_Css_GoToPrevSelector", "Navigate", QT_TRANSLATE_NOOP("TMainFormx", "Przejdź do poprzedniego selektora"), QT_TRANSLATE_NOOP("TMainFormx", "Przejdź do poprzedniego selektora"), "Ctrl+[", "", "", 0, false},
        {"ACT_Navigate_Css_MarkSelectorAtCursor", "Navigate", QT_TRANSLATE_NOOP("TMainFormx", "Zaznacz selektor pod kursorem"), QT_TRANSLATE_NOOP("TMainFormx", "Zaznacz selektor pod kursorem"), "Ctrl+'", "", "", 0, false},
        {"ACT_Navigate_GoToCorresponding2Bracket", "Navigate", QT_TRANSLATE_NOOP("TMainFormx", "Przejdź do odpowiadającego nawiasu"), QT_TRANSLATE_NOOP("TMainFormx", "Przejdź do odpowiadającego nawiasu"), "", "", "", 0, false},
        {"ACT_Navigate_MarkCurrentBracketBlock", "Navigate", QT_TRANSLATE_NOOP("TMainFormx", "Zaznacz tekst pomiędzy nawiasami"), QT_TRANSLATE_NOOP("TMainFormx", "Zaznacz tekst pomiędzy nawiasami"), "Ctrl+Shift+Alt+9", "", "", 0, false},
        {"ACT_Navigate_MarkCurrentBracketBlockWithoutBrackets", "Navigate", QT_TRANSLATE_NOOP("TMainFormx", "Zaznacz tekst pomiędzy nawiasami (bez nawiasów)"), QT_TRANSLATE_NOOP("TMainFormx", "Zaznacz tekst pomiędzy nawiasami (bez nawiasów)"), "Ctrl+Alt+9", "", "", 0, false},
        {"ACT_Fold_ToggleAtCursor", "Navigate", QT_TRANSLATE_NOOP("TMainFormx", "Zwiń/rozwiń blok pod kursorem"), QT_TRANSLATE_NOOP("TMainFormx", "Zwiń/rozwiń blok pod kursorem"), "Ctrl+Shift+[", "", "", 0, false},
        {"ACT_Fold_CollapseAll", "Navigate", QT_TRANSLATE_NOOP("TMainFormx", "Zwiń wszystkie bloki"), QT_TRANSLATE_NOOP("TMainFormx", "Zwiń wszystkie bloki"), "Ctrl+Shift+]", "", "", 0, false},
        {"ACT_Fold_ExpandAll", "Navigate", QT_TRANSLATE_NOOP("TMainFormx", "Rozwiń wszystkie bloki"), QT_TRANSLATE_NOOP("TMainFormx", "Rozwiń wszystkie bloki"), "Ctrl+Alt+0", "", "", 0, false},
        {"ACT_Goto_ClassNameDef", "Navigate", QT_TRANSLATE_NOOP("TMainFormx", "Przejdź do definicji klasy pod kursorem"), QT_TRANSLATE_NOOP("TMainFormx", "Przejdź do definicji klasy pod kursorem"), "Ctrl+Shift+E", "", "", 0, false},
    };
    // Callers get a reference to the single table, not a copy of their own. Being const, the
    // vector cannot grow or reallocate, so references to its rows stay valid until static objects
    // are destroyed at program exit. No two rows here share a key sequence, and a new row should
    // keep it so: Qt treats a shortcut claimed by two active actions as ambiguous and triggers
    // neither. Close neighbours are easy to mix up: Ctrl+1 goes to a bookmark and Ctrl+Shift+1
    // sets it, while Ctrl+[ moves to the previous selector and Ctrl+Shift+[ folds the block at the
    // cursor.
    return list;
}

// Describes the layout of the top-level Search menu, using ids only. Texts, shortcuts and icons
// stay in the rows of SearchActionDefs, so a caption is changed there and the order or grouping is
// changed here. The order of the rows in that table has no bearing on the order of this menu.
const TMenuDef& SearchMenuDef() {
    // The item strings form a small notation: a plain string is an action id, "-" is a separator
    // between groups, and a leading ">" marks the rest of the string as the id of a submenu. So
    // ">Bookmarks_SubMenu" stands for the submenu "Bookmarks_SubMenu", not for an action. The
    // compiler sees only strings here, so a misspelled id still builds; compare it with the table
    // by hand. The "&" in the title makes the next letter the menu's mnemonic in Qt, here S, and
    // is not shown as a character.
    static const TMenuDef menu = {"MainMenu_Szukaj", "&Szukaj",
        {"MainMenu_Szukaj_Znajdz", "MainMenu_Szukaj_ZnajdzNext", "MainMenu_Szukaj_Zamien", "MMN_S_IdzEtyk", "-",
          "MainMenu_Szukaj_Ukosniki", "-", "MMNU_Szukaj_ExtSzukZam", "MMNU_Szukaj_ExtSzukZam_Refresh", "-",
          ">Bookmarks_SubMenu", ">Navigate_SubMenu"}};
    // The menu object is built once, on the first call, and the same object is returned from then
    // on. Building it inside the function rather than at namespace scope means that another static
    // initialiser may call this function and still get a complete menu.
    return menu;
}

} // namespace app
