// The Edit menu: undo, the clipboard, line commands, conversions of the selection and the
// paste conversions.
#include "app/action_areas.h"

namespace app {

// Builds the Edit table once, on the first call, and gives every caller the same vector. The rows
// are plain data with no code attached, so a command is tied to its place in a menu only by the
// text of its name, which EditMenuDef or EditSubmenuDefs repeats. Each row stands exactly once in
// those two: MMNU_Wklej is an item of the Edit menu itself, while MMNU_E_W_OL sits in the submenu
// MMNU_E_WstawJako. To rename a command, change the row and its menu item together, or the item no
// longer matches the row.
const std::vector<TActionDef>& EditActionDefs() {
    // Fields are filled by position, so a lost comma can still compile: two neighbouring literals
    // join into one and the rest move left. In a row with tag 0, that 0 then becomes a null icon
    // pointer and false becomes the tag. QT_TRANSLATE_NOOP only marks a text for translation in
    // the context TMainFormx and leaves the Polish literal in the row, so the translation has to
    // be looked up with that same context when the text is shown. Rewording a text changes its
    // lookup key, and existing translations no longer match it.
    static const std::vector<TActionDef> list = {
        {"MMNU_Undo", "Edit", QT_TRANSLATE_NOOP("TMainFormx", "&Cofnij"), QT_TRANSLATE_NOOP("TMainFormx", "Cofnij ostatnią zmianę"), "Ctrl+Z", "", "edit-undo", 0, false},
        {"MMNU_REDO", "Edit", QT_TRANSLATE_NOOP("TMainFormx", "&Ponów"), QT_TRANSLATE_NOOP("TMainFormx", "Ponów cofniętą zmianę"), "Shift+Ctrl+Z", "", "edit-redo", 0, false},
        {"MMNU_Wytnij", "Edit", QT_TRANSLATE_NOOP("TMainFormx", "&Wytnij"), QT_TRANSLATE_NOOP("TMainFormx", "Wytnij zaznaczenie do schowka"), "Ctrl+X", "", "edit-cut", 0, false},
        {"MMNU_Kopiuj", "Edit", QT_TRANSLATE_NOOP("TMainFormx", "&Kopiuj"), QT_TRANSLATE_NOOP("TMainFormx", "Kopiuj zaznaczenie do schowka"), "Ctrl+C", "", "edit-copy", 0, false},
        {"MMNU_Wklej", "Edit", QT_TRANSLATE_NOOP("TMainFormx", "W&klej"), QT_TRANSLATE_NOOP("TMainFormx", "Wklej ze schowka"), "Ctrl+V", "", "edit-paste", 0, false},
        {"MMNU_SelectAll", "Edit", QT_TRANSLATE_NOOP("TMainFormx", "Zaznacz wszystko"), QT_TRANSLATE_NOOP("TMainFormx", "Zaznacz cały tekst"), "Ctrl+A", "", "edit-select-all", 0, false},
        {"MMNU_Indent", "Edit", QT_TRANSLATE_NOOP("TMainFormx", "Wcięcie"), QT_TRANSLATE_NOOP("TMainFormx", "Wcięcie zaznaczonych wierszy"), "", "", "format-indent-more", 0, false},
        {"MMNU_UnIndent", "Edit", QT_TRANSLATE_NOOP("TMainFormx", "Cofnij wcięcie"), QT_TRANSLATE_NOOP("TMainFormx", "Cofnij wcięcie zaznaczonych wierszy"), "", "", "format-indent-less", 0, false},
        // Lines.
        {"MMN_Edit_SelectLine", "Edit", QT_TRANSLATE_NOOP("TMainFormx", "Zaznacz wiersz"), QT_TRANSLATE_NOOP("TMainFormx", "Zaznacz bieżący wiersz"), "", "", "", 0, false},
        {"MMN_Edit_CopyLine", "Edit", QT_TRANSLATE_NOOP("TMainFormx", "Kopiuj wiersz"), QT_TRANSLATE_NOOP("TMainFormx", "Kopiuj bieżący wiersz do schowka"), "", "", "", 0, false},
        {"ACT_DuplicateBlock", "Edit", QT_TRANSLATE_NOOP("TMainFormx", "Duplikuj zaznaczenie"), QT_TRANSLATE_NOOP("TMainFormx", "Duplikuj zaznaczenie"), "", "", "", 0, false},
        {"ACT_DuplicateLine", "Edit", QT_TRANSLATE_NOOP("TMainFormx", "Duplikuj wiersz"), QT_TRANSLATE_NOOP("TMainFormx", "Duplikuj bieżący wiersz"), "", "", "", 0, false},
        {"ACT_DeleteLine", "Edit", QT_TRANSLATE_NOOP("TMainFormx", "Usuń wiersz"), QT_TRANSLATE_NOOP("TMainFormx", "Usuń bieżący wiersz"), "", "", "", 0, false},
        {"ACT_DeleteLineToBegin", "Edit", QT_TRANSLATE_NOOP("TMainFormx", "Usuń do początku wiersza"), QT_TRANSLATE_NOOP("TMainFormx", "Usuń tekst przed kursorem"), "", "", "", 0, false},
        {"ACT_DeleteLineToEnd", "Edit", QT_TRANSLATE_NOOP("TMainFormx", "Usuń do końca wiersza"), QT_TRANSLATE_NOOP("TMainFormx", "Usuń tekst za kursorem"), "", "", "", 0, false},
        {"ACT_InsertLine", "Edit", QT_TRANSLATE_NOOP("TMainFormx", "Wstaw pusty wiersz"), QT_TRANSLATE_NOOP("TMainFormx", "Wstaw pusty wiersz za bieżącym"), "", "", "", 0, false},
        {"ACT_MoveLineUp", "Edit", QT_TRANSLATE_NOOP("TMainFormx", "Przenieś linię w górę"), QT_TRANSLATE_NOOP("TMainFormx", "Przenieś bieżącą linię lub zaznaczone linie w górę"), "", "", "go-up", 0, false},
        {"ACT_MoveLineDown", "Edit", QT_TRANSLATE_NOOP("TMainFormx", "Przenieś linię w dół"), QT_TRANSLATE_NOOP("TMainFormx", "Przenieś bieżącą linię lub zaznaczone linie w dół"), "", "", "go-down", 0, false},
        {"ACT_RemoveEmptyLines", "Edit", QT_TRANSLATE_NOOP("TMainFormx", "Usuń puste wiersze w zaznaczonym"), QT_TRANSLATE_NOOP("TMainFormx", "Usuń puste wiersze w zaznaczonym"), "", "", "", 0, false},
        // The selected text.
        {"PopUpEdytor_Zaznaczony_Male", "Edit", QT_TRANSLATE_NOOP("TMainFormx", "Zaznaczony na małe litery"), QT_TRANSLATE_NOOP("TMainFormx", "Zaznaczony na małe litery"), "", "", "", 0, false},
        {"PopUpEdytor_Zaznaczony_Duze", "Edit", QT_TRANSLATE_NOOP("TMainFormx", "Zaznaczony na WIELKIE LITERY"), QT_TRANSLATE_NOOP("TMainFormx", "Zaznaczony na WIELKIE LITERY"), "", "", "", 0, false},
        {"PopUpEdytor_Zaznaczony_MaleDuze", "Edit", QT_TRANSLATE_NOOP("TMainFormx", "Zaznaczony na odwrotną wielkość liter"), QT_TRANSLATE_NOOP("TMainFormx", "Zaznaczony na odwrotną wielkość liter"), "", "", "", 0, false},
        {"PPMNU_Ed_Z_Zdanie", "Edit", QT_TRANSLATE_NOOP("TMainFormx", "Zaznaczony na Jak w zdaniu"), QT_TRANSLATE_NOOP("TMainFormx", "Zaznaczony na Jak w zdaniu"), "", "", "", 1, false},
        {"PPMNU_Edytor_Z_Tytul", "Edit", QT_TRANSLATE_NOOP("TMainFormx", "Zaznaczony na Jak W Tytule"), QT_TRANSLATE_NOOP("TMainFormx", "Zaznaczony na Jak W Tytule"), "", "", "", 2, false},
        {"ACT_SelTextCaseChangeRotate", "Edit", QT_TRANSLATE_NOOP("TMainFormx", "Zaznaczony na kolejną propozycję wielkości liter"), QT_TRANSLATE_NOOP("TMainFormx", "Zaznaczony na kolejną propozycję wielkości liter"), "Shift+F3", "", "", 0, false},
        {"PPMNU_Edytor_SortAZ", "Edit", QT_TRANSLATE_NOOP("TMainFormx", "Zaznaczony na posortowany (A..Z)"), QT_TRANSLATE_NOOP("TMainFormx", "Zaznaczony na posortowany (A..Z)"), "", "", "view-sort-ascending", 1, false},
        {"PPMNU_Edytor_SortZA", "Edit", QT_TRANSLATE_NOOP("TMainFormx", "Zaznaczony na posortowany (Z..A)"), QT_TRANSLATE_NOOP("TMainFormx", "Zaznaczony na posortowany (Z..A)"), "", "", "view-sort-descending", 2, false},
        {"ACT_Edit_Selected_Sort_Length_Up", "Edit", QT_TRANSLATE_NOOP("TMainFormx", "Zaznaczony na posortowany wg długości rosnąco"), QT_TRANSLATE_NOOP("TMainFormx", "Zaznaczony na posortowany wg długości rosnąco"), "", "", "", 1, false},
        {"ACT_Edit_Selected_Sort_Length_Down", "Edit", QT_TRANSLATE_NOOP("TMainFormx", "Zaznaczony na posortowany wg długości malejąco"), QT_TRANSLATE_NOOP("TMainFormx", "Zaznaczony na posortowany wg długości malejąco"), "", "", "", 2, false},
        {"PopUpEdytor_Zaznaczony_StartEnd", "Edit", QT_TRANSLATE_NOOP("TMainFormx", "Zamień < i > na &&lt; i &&gt; w zaznaczonym"), QT_TRANSLATE_NOOP("TMainFormx", "Zamień < i > na &lt; i &gt; w zaznaczonym"), "", "", "", 0, false},
        {"PopUpEdytor_Zaznaczony_StartEnd_Re", "Edit", QT_TRANSLATE_NOOP("TMainFormx", "Zamień &&lt; i &&gt; na < i > w zaznaczonym"), QT_TRANSLATE_NOOP("TMainFormx", "Zamień &lt; i &gt; na < i > w zaznaczonym"), "", "", "", 0, false},
        {"ACT_SelText_QuoteToEscaped", "Edit", QT_TRANSLATE_NOOP("TMainFormx", "Zamień \" na \\\" w zaznaczonym"), QT_TRANSLATE_NOOP("TMainFormx", "Zamień \" na \\\" w zaznaczonym"), "", "", "", 0, false},
        {"ACT_SelText_EscapedToQuote", "Edit", QT_TRANSLATE_NOOP("TMainFormx", "Zamień \\\" na \" w zaznaczonym"), QT_TRANSLATE_NOOP("TMainFormx", "Zamień \\\" na \" w zaznaczonym"), "", "", "", 0, false},
        {"PopUpEdytor_Zaznaczony_Quot", "Edit", QT_TRANSLATE_NOOP("TMainFormx", "Zaznaczony na objęty &&quot;"), QT_TRANSLATE_NOOP("TMainFormx", "Zaznaczony na objęty &quot;"), "", "", "", 0, false},
        {"PopUpEdytor_Zaznaczony_Numerowana", "Edit", QT_TRANSLATE_NOOP("TMainFormx", "Zaznaczony na listę numerowaną"), QT_TRANSLATE_NOOP("TMainFormx", "Zaznaczony na listę numerowaną"), "", "", "", 1, false},
        {"PopUpEdytor_Zaznaczony_NieNumerowana", "Edit", QT_TRANSLATE_NOOP("TMainFormx", "Zaznaczony na listę nienumerowaną"), QT_TRANSLATE_NOOP("TMainFormx", "Zaznaczony na listę nienumerowaną"), "", "", "", 2, false},
        {"PopUpEdytor_Zaznaczony_BR", "Edit", QT_TRANSLATE_NOOP("TMainFormx", "Zaznaczony na linie z końcem <BR>"), QT_TRANSLATE_NOOP("TMainFormx", "Zaznaczony na linie z końcem <BR>"), "", "", "", 0, false},
        {"PopUpEdytor_Zaznaczony_Usun_Znaczniki", "Edit", QT_TRANSLATE_NOOP("TMainFormx", "Zaznaczony na bez znaczników HTML"), QT_TRANSLATE_NOOP("TMainFormx", "Zaznaczony na bez znaczników HTML"), "", "", "", 0, false},
        {"MainMenu_Szukaj_Usun_Znaczniki", "Edit", QT_TRANSLATE_NOOP("TMainFormx", "Usuń znaczniki HTML"), QT_TRANSLATE_NOOP("TMainFormx", "Usuń znaczniki HTML z zaznaczonego fragmentu lub z dokumentu"), "", "", "", 0, false},
        {"MMNU_Edit_Tag_Case_Low", "Edit", QT_TRANSLATE_NOOP("TMainFormx", "Znaczniki na małe litery"), QT_TRANSLATE_NOOP("TMainFormx", "Znaczniki na małe litery"), "", "", "", 1, false},
        {"MMNU_Edit_Tag_Case_Up", "Edit", QT_TRANSLATE_NOOP("TMainFormx", "Znaczniki na WIELKIE LITERY"), QT_TRANSLATE_NOOP("TMainFormx", "Znaczniki na WIELKIE LITERY"), "", "", "", 2, false},
        {"PMNU_Zaznaczony_DecorateURLs", "Edit", QT_TRANSLATE_NOOP("TMainFormx", "Zamień adresy URL na klikalne odsyłacze"), QT_TRANSLATE_NOOP("TMainFormx", "Zamień adresy URL na klikalne odsyłacze"), "", "", "", 0, false},
        {"PMNU_Zaznaczony_DecorateEmails", "Edit", QT_TRANSLATE_NOOP("TMainFormx", "Zamień adresy e-mail na klikalne odsyłacze"), QT_TRANSLATE_NOOP("TMainFormx", "Zamień adresy e-mail na klikalne odsyłacze"), "", "", "", 0, false},
        {"PPMNU_E_Sel_Ramka", "Edit", QT_TRANSLATE_NOOP("TMainFormx", "Zaznaczony na obramowany tekst"), QT_TRANSLATE_NOOP("TMainFormx", "Zaznaczony na obramowany tekst"), "", "", "", 0, false},
        {"PPMNU_E_Sel_Table", "Edit", QT_TRANSLATE_NOOP("TMainFormx", "Zaznaczony na tabelę"), QT_TRANSLATE_NOOP("TMainFormx", "Zaznaczony na tabelę"), "", "", "", 0, false},
        {"PMNU_Edytor_Sel_Styl", "Edit", QT_TRANSLATE_NOOP("TMainFormx", "Zaznaczony na objęty stylem"), QT_TRANSLATE_NOOP("TMainFormx", "Zaznaczony na objęty stylem"), "", "", "", 0, false},
        {"PMNU_Edytor_Sel_Class", "Edit", QT_TRANSLATE_NOOP("TMainFormx", "Zaznaczony na objęty klasą"), QT_TRANSLATE_NOOP("TMainFormx", "Zaznaczony na objęty klasą"), "", "", "", 0, false},
        {"MMNU_EmbraceSelected", "Edit", QT_TRANSLATE_NOOP("TMainFormx", "Obejmij tekstem lub zdejmij objęcie"), QT_TRANSLATE_NOOP("TMainFormx", "Obejmij tekstem lub zdejmij objęcie"), "", "", "", 0, false},
        {"PMNU_Zaznaczony_Komentarz", "Edit", QT_TRANSLATE_NOOP("TMainFormx", "Zaznaczony na komentarz"), QT_TRANSLATE_NOOP("TMainFormx", "Zaznaczony tekst jako komentarz"), "", "", "", 0, false},
        {"PopUpEdytor_Makro", "Edit", QT_TRANSLATE_NOOP("TMainFormx", "Zaznaczony na własny szablon"), QT_TRANSLATE_NOOP("TMainFormx", "Zaznaczony na własny szablon"), "", "", "", 0, false},
        // Paste in a converted form.
        {"MMNU_E_W_LTGT", "Edit", QT_TRANSLATE_NOOP("TMainFormx", "Wstaw i zamień znaki <> na &&lt;&&gt;"), QT_TRANSLATE_NOOP("TMainFormx", "Wstaw i zamień znaki <> na &lt;&gt;"), "", "", "", 1, false},
        {"MMNU_E_W_OL", "Edit", QT_TRANSLATE_NOOP("TMainFormx", "Wstaw i zamień na listę numerowaną"), QT_TRANSLATE_NOOP("TMainFormx", "Wstaw i zamień na listę numerowaną"), "", "", "", 2, false},
        {"MMNU_E_W_Lista", "Edit", QT_TRANSLATE_NOOP("TMainFormx", "Wstaw i zamień na listę wyliczeniową"), QT_TRANSLATE_NOOP("TMainFormx", "Wstaw i zamień na listę wyliczeniową"), "", "", "", 3, false},
        {"MMNU_E_W_Kom", "Edit", QT_TRANSLATE_NOOP("TMainFormx", "Wstaw i zamień na komentarz"), QT_TRANSLATE_NOOP("TMainFormx", "Wstaw i zamień na komentarz"), "", "", "", 4, false},
        {"MMNU_E_W_Format", "Edit", QT_TRANSLATE_NOOP("TMainFormx", "Wstaw z zachowaniem układu"), QT_TRANSLATE_NOOP("TMainFormx", "Wstaw z zachowaniem układu"), "", "", "", 5, false},
        {"MMNU_E_W_LTGT_Re", "Edit", QT_TRANSLATE_NOOP("TMainFormx", "Wstaw i zamień znaki &&lt;&&gt; na <>"), QT_TRANSLATE_NOOP("TMainFormx", "Wstaw i zamień znaki &lt;&gt; na <>"), "", "", "", 6, false},
        {"MMNU_Wstaw_Clip_Indent", "Edit", QT_TRANSLATE_NOOP("TMainFormx", "Wstaw z zachowaniem wcięcia"), QT_TRANSLATE_NOOP("TMainFormx", "Wstaw z zachowaniem wcięcia"), "", "", "", 7, false},
        // Tags, links, help and the rest.
        {"MMNU_Edycja_Znacznik", "Edit", QT_TRANSLATE_NOOP("TMainFormx", "Popraw znacznik w narzędziu..."), QT_TRANSLATE_NOOP("TMainFormx", "Popraw znacznik w narzędziu"), "F5", "", "", 0, false},
        {"MMNU_Edit_Popraw_Nieznany", "Edit", QT_TRANSLATE_NOOP("TMainFormx", "Popraw znacznik ze wszystkimi atrybutami..."), QT_TRANSLATE_NOOP("TMainFormx", "Popraw znacznik ze wszystkimi atrybutami"), "F6", "", "", 0, false},
        {"MMNU_Edit_OpenLink", "Edit", QT_TRANSLATE_NOOP("TMainFormx", "Otwórz odnośnik"), QT_TRANSLATE_NOOP("TMainFormx", "Otwórz odnośnik"), "Shift+Ctrl+O", "", "", 0, false},
        {"MMNU_Edit_GoToLink", "Edit", QT_TRANSLATE_NOOP("TMainFormx", "Przeglądaj odnośnik"), QT_TRANSLATE_NOOP("TMainFormx", "Przeglądaj odnośnik"), "", "", "", 1, false},
        {"MMNU_Edit_CheckCurrentTag", "Edit", QT_TRANSLATE_NOOP("TMainFormx", "Sprawdź poprawność znacznika"), QT_TRANSLATE_NOOP("TMainFormx", "Sprawdź poprawność znacznika"), "", "", "", 0, false},
        {"MMNU_Edit_CheckWordUnderCursor", "Edit", QT_TRANSLATE_NOOP("TMainFormx", "Sprawdź poprawność bieżącego słowa"), QT_TRANSLATE_NOOP("TMainFormx", "Sprawdź poprawność bieżącego słowa"), "", "", "", 0, false},
        {"MMNU_Edit_ShowHelpForElem", "Edit", QT_TRANSLATE_NOOP("TMainFormx", "Wyświetl pomoc do bieżącego elementu"), QT_TRANSLATE_NOOP("TMainFormx", "Wyświetl pomoc do bieżącego elementu"), "Ctrl+F1", "", "help-faq", 0, false},
        {"ACT_CorrectLocalLinksLowercase", "Edit", QT_TRANSLATE_NOOP("TMainFormx", "Odsyłacze lokalne na małe litery"), QT_TRANSLATE_NOOP("TMainFormx", "Odsyłacze lokalne na małe litery"), "", "", "", 1, false},
        {"ACT_CorrectLocalLinksUppercase", "Edit", QT_TRANSLATE_NOOP("TMainFormx", "Odsyłacze lokalne na wielkie litery"), QT_TRANSLATE_NOOP("TMainFormx", "Odsyłacze lokalne na wielkie litery"), "", "", "", 2, false},
        {"ACT_CorrectLocalLinksFileNames", "Edit", QT_TRANSLATE_NOOP("TMainFormx", "Spróbuj poprawić wielkość liter na jak w ścieżce"), QT_TRANSLATE_NOOP("TMainFormx", "Spróbuj poprawić wielkość liter na jak w ścieżce"), "", "", "", 3, false},
        {"ACT_CorrectLocalLinksRelative", "Edit", QT_TRANSLATE_NOOP("TMainFormx", "Spróbuj poprawić bezwzględne na względne"), QT_TRANSLATE_NOOP("TMainFormx", "Spróbuj poprawić bezwzględne na względne"), "", "", "", 4, false},
        {"MainMenu_Data", "Edit", QT_TRANSLATE_NOOP("TMainFormx", "Godzina/Data"), QT_TRANSLATE_NOOP("TMainFormx", "Wstaw godzinę lub datę"), "", "", "", 0, false},
        {"ACT_DocsOrderchanger", "Edit", QT_TRANSLATE_NOOP("TMainFormx", "Zmień kolejność dokumentów"), QT_TRANSLATE_NOOP("TMainFormx", "Zmień kolejność dokumentów"), "", "", "", 0, false},
    };
    // Tags are not unique in this table. They number the variants inside one group and start again
    // in the next: PPMNU_Edytor_SortZA, MMNU_E_W_OL and MMNU_Edit_Tag_Case_Up all carry 2, so code
    // that reads a tag must already know which group the command belongs to. Nor is a tag a
    // position: the paste submenu shows its items with the tags 1, 6, 2, 3, 4, 5, 7. Keep the
    // numbers as they are when rows or menu items are moved. Captions write "&&lt;" where hints
    // write "&lt;", because Qt takes a single "&" in an action's text as the access key mark.
    return list;
}

// Describes the top level of the Edit menu as a list of names. An item holds no caption, icon or
// shortcut of its own; those stand in the row of the same name in EditActionDefs, so changing a
// caption there needs no change here. The order on screen comes from this list and not from the
// table: MMNU_Edycja_Znacznik is near the end of the table but comes before the HTML tag case
// commands here. Adding a row to the table alone does not put the command into this menu.
const TMenuDef& EditMenuDef() {
    // The first character of an item decides how it is read. ">MMNU_E_WstawJako" loses its ">" and
    // names the first entry of EditSubmenuDefs, whose caption is then the text to show;
    // ">PMNU_Additional_Edit" and ">MainMenu_Zaznaczony" lead to the other two in the same way.
    // Without the ">" the text would be taken for an action name, and EditActionDefs has no such
    // row. Commas matter here as well: two literals with no comma between them become one long
    // name that matches nothing, and the compiler accepts it.
    static const TMenuDef menu = {"MainMenu_Edycja", "&Edycja",
        {"MMNU_Undo", "MMNU_REDO", "-", "MMNU_Wytnij", "MMNU_Kopiuj", "MMNU_Wklej", ">MMNU_E_WstawJako", "-",
         "MMNU_SelectAll", "MMN_Edit_SelectLine", "MMN_Edit_CopyLine", "-", "MMNU_Indent", "MMNU_UnIndent", "-",
         ">PMNU_Additional_Edit", ">MainMenu_Zaznaczony", "-", "MMNU_Edycja_Znacznik", "MMNU_Edit_Popraw_Nieznany",
         "MMNU_Edit_Tag_Case_Low", "MMNU_Edit_Tag_Case_Up", "MainMenu_Szukaj_Usun_Znaczniki", "-",
         "MMNU_Edit_OpenLink", "MMNU_Edit_GoToLink", "MMNU_Edit_CheckCurrentTag", "MMNU_Edit_CheckWordUnderCursor",
         "MMNU_Edit_ShowHelpForElem", "-", "ACT_CorrectLocalLinksLowercase", "ACT_CorrectLocalLinksUppercase",
         "ACT_CorrectLocalLinksFileNames", "ACT_CorrectLocalLinksRelative", "-", "MainMenu_Data", "ACT_DocsOrderchanger"}};
    // The separators split the menu into groups, and the list neither starts nor ends with "-" nor
    // has two in a row, so no group is empty; keep that when items are removed.
    // MainMenu_Szukaj_Usun_Znaczniki stands here rather than in the submenu for selected text
    // because, by its hint, it works on the selection or on the whole document.
    // PopUpEdytor_Zaznaczony_Usun_Znaczniki, whose caption speaks of the selection only, is the
    // one in that submenu. They are two commands with separate names, so one cannot stand in for
    // the other.
    return menu;
}

// Holds the submenus that EditMenuDef refers to, built on the first call like the other tables.
// The name of an entry must equal the text after ">" in the parent item, letter for letter, since
// that text is the only link between them. The order of the three entries has no effect on the
// screen: where a submenu appears is set by its ">" item in the parent. None of these lists
// contains a ">" item, so the Edit menu is at most two levels deep.
const std::vector<TMenuDef>& EditSubmenuDefs() {
    // A submenu caption is marked for translation in the same TMainFormx context as the action
    // texts, so both are looked up in one way. In the first list MMNU_E_W_LTGT_Re follows
    // MMNU_E_W_LTGT, which puts the two opposite conversions side by side although their rows are
    // apart in the table. The long list for selected text runs in five groups: letter case,
    // sorting, replacing or removing characters and tags, wrapping in lists, frames, styles or
    // comments, and last the link conversions with the user's own template.
    static const std::vector<TMenuDef> menus = {
        {"MMNU_E_WstawJako", QT_TRANSLATE_NOOP("TMainFormx", "Wstaw jako"),
         {"MMNU_E_W_LTGT", "MMNU_E_W_LTGT_Re", "MMNU_E_W_OL", "MMNU_E_W_Lista", "MMNU_E_W_Kom", "MMNU_E_W_Format",
          "MMNU_Wstaw_Clip_Indent"}},
        {"PMNU_Additional_Edit", QT_TRANSLATE_NOOP("TMainFormx", "Wiersze"),
         {"ACT_DuplicateBlock", "ACT_DuplicateLine", "ACT_InsertLine", "-", "ACT_DeleteLine", "ACT_DeleteLineToBegin",
          "ACT_DeleteLineToEnd", "-", "ACT_MoveLineUp", "ACT_MoveLineDown", "-", "ACT_RemoveEmptyLines"}},
        {"MainMenu_Zaznaczony", QT_TRANSLATE_NOOP("TMainFormx", "Zaznaczony"),
         {"PopUpEdytor_Zaznaczony_Male", "PopUpEdytor_Zaznaczony_Duze", "PopUpEdytor_Zaznaczony_MaleDuze",
          "PPMNU_Ed_Z_Zdanie", "PPMNU_Edytor_Z_Tytul", "ACT_SelTextCaseChangeRotate", "-", "PPMNU_Edytor_SortAZ",
          "PPMNU_Edytor_SortZA", "ACT_Edit_Selected_Sort_Length_Up", "ACT_Edit_Selected_Sort_Length_Down", "-",
          "PopUpEdytor_Zaznaczony_StartEnd", "PopUpEdytor_Zaznaczony_StartEnd_Re", "ACT_SelText_QuoteToEscaped",
          "ACT_SelText_EscapedToQuote", "PopUpEdytor_Zaznaczony_Quot", "PopUpEdytor_Zaznaczony_BR",
          "PopUpEdytor_Zaznaczony_Usun_Znaczniki", "-", "PopUpEdytor_Zaznaczony_Numerowana",
          "PopUpEdytor_Zaznaczony_NieNumerowana", "PPMNU_E_Sel_Ramka", "PPMNU_E_Sel_Table", "PMNU_Edytor_Sel_Styl",
          "PMNU_Edytor_Sel_Class", "MMNU_EmbraceSelected", "PMNU_Zaznaczony_Komentarz", "-", "PMNU_Zaznaczony_DecorateURLs",
          "PMNU_Zaznaczony_DecorateEmails", "PopUpEdytor_Makro"}},
    };
    // The reference stays good until the program ends, and since the vector is const and never
    // grows, a pointer to one of its entries does too; a lookup by name can therefore return the
    // address of an entry without copying it. The names and captions are string literals, which
    // nobody has to free. The same holds for the references returned by EditActionDefs and
    // EditMenuDef. Building a static on its first use is also guarded by the language, so two
    // threads calling at once still get one finished table.
    return menus;
}

} // namespace app
