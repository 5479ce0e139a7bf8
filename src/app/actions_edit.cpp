// The Edit menu: undo, the clipboard, line commands, conversions of the selection and the
// paste conversions.
#include "app/action_areas.h"

namespace app {

const std::vector<TActionDef>& EditActionDefs() {
    static const std::vector<TActionDef> list = {
        {"MMNU_Undo", "Edit", "&Cofnij", "Cofnij ostatnią zmianę", "Ctrl+Z", "", "edit-undo", 0, false},
        {"MMNU_REDO", "Edit", "&Ponów", "Ponów cofniętą zmianę", "Shift+Ctrl+Z", "", "edit-redo", 0, false},
        {"MMNU_Wytnij", "Edit", "&Wytnij", "Wytnij zaznaczenie do schowka", "Ctrl+X", "", "edit-cut", 0, false},
        {"MMNU_Kopiuj", "Edit", "&Kopiuj", "Kopiuj zaznaczenie do schowka", "Ctrl+C", "", "edit-copy", 0, false},
        {"MMNU_Wklej", "Edit", "W&klej", "Wklej ze schowka", "Ctrl+V", "", "edit-paste", 0, false},
        {"MMNU_SelectAll", "Edit", "Zaznacz wszystko", "Zaznacz cały tekst", "Ctrl+A", "", "edit-select-all", 0, false},
        {"MMNU_Indent", "Edit", "Wcięcie", "Wcięcie zaznaczonych wierszy", "", "", "format-indent-more", 0, false},
        {"MMNU_UnIndent", "Edit", "Cofnij wcięcie", "Cofnij wcięcie zaznaczonych wierszy", "", "", "format-indent-less", 0, false},
        // Lines.
        {"MMN_Edit_SelectLine", "Edit", "Zaznacz wiersz", "Zaznacz bieżący wiersz", "", "", "", 0, false},
        {"MMN_Edit_CopyLine", "Edit", "Kopiuj wiersz", "Kopiuj bieżący wiersz do schowka", "", "", "", 0, false},
        {"ACT_DuplicateBlock", "Edit", "Duplikuj zaznaczenie", "Duplikuj zaznaczenie", "", "", "", 0, false},
        {"ACT_DuplicateLine", "Edit", "Duplikuj wiersz", "Duplikuj bieżący wiersz", "", "", "", 0, false},
        {"ACT_DeleteLine", "Edit", "Usuń wiersz", "Usuń bieżący wiersz", "", "", "", 0, false},
        {"ACT_DeleteLineToBegin", "Edit", "Usuń do początku wiersza", "Usuń tekst przed kursorem", "", "", "", 0, false},
        {"ACT_DeleteLineToEnd", "Edit", "Usuń do końca wiersza", "Usuń tekst za kursorem", "", "", "", 0, false},
        {"ACT_InsertLine", "Edit", "Wstaw pusty wiersz", "Wstaw pusty wiersz za bieżącym", "", "", "", 0, false},
        {"ACT_MoveLineUp", "Edit", "Przenieś linię w górę", "Przenieś bieżącą linię lub zaznaczone linie w górę", "", "", "go-up", 0, false},
        {"ACT_MoveLineDown", "Edit", "Przenieś linię w dół", "Przenieś bieżącą linię lub zaznaczone linie w dół", "", "", "go-down", 0, false},
        {"ACT_RemoveEmptyLines", "Edit", "Usuń puste wiersze w zaznaczonym", "Usuń puste wiersze w zaznaczonym", "", "", "", 0, false},
        // The selected text.
        {"PopUpEdytor_Zaznaczony_Male", "Edit", "Zaznaczony na małe litery", "Zaznaczony na małe litery", "", "", "", 0, false},
        {"PopUpEdytor_Zaznaczony_Duze", "Edit", "Zaznaczony na WIELKIE LITERY", "Zaznaczony na WIELKIE LITERY", "", "", "", 0, false},
        {"PopUpEdytor_Zaznaczony_MaleDuze", "Edit", "Zaznaczony na odwrotną wielkość liter", "Zaznaczony na odwrotną wielkość liter", "", "", "", 0, false},
        {"PPMNU_Ed_Z_Zdanie", "Edit", "Zaznaczony na Jak w zdaniu", "Zaznaczony na Jak w zdaniu", "", "", "", 1, false},
        {"PPMNU_Edytor_Z_Tytul", "Edit", "Zaznaczony na Jak W Tytule", "Zaznaczony na Jak W Tytule", "", "", "", 2, false},
        {"ACT_SelTextCaseChangeRotate", "Edit", "Zaznaczony na kolejną propozycję wielkości liter", "Zaznaczony na kolejną propozycję wielkości liter", "Shift+F3", "", "", 0, false},
        {"PPMNU_Edytor_SortAZ", "Edit", "Zaznaczony na posortowany (A..Z)", "Zaznaczony na posortowany (A..Z)", "", "", "view-sort-ascending", 1, false},
        {"PPMNU_Edytor_SortZA", "Edit", "Zaznaczony na posortowany (Z..A)", "Zaznaczony na posortowany (Z..A)", "", "", "view-sort-descending", 2, false},
        {"ACT_Edit_Selected_Sort_Length_Up", "Edit", "Zaznaczony na posortowany wg długości rosnąco", "Zaznaczony na posortowany wg długości rosnąco", "", "", "", 1, false},
        {"ACT_Edit_Selected_Sort_Length_Down", "Edit", "Zaznaczony na posortowany wg długości malejąco", "Zaznaczony na posortowany wg długości malejąco", "", "", "", 2, false},
        {"PopUpEdytor_Zaznaczony_StartEnd", "Edit", "Zamień < i > na &&lt; i &&gt; w zaznaczonym", "Zamień < i > na &lt; i &gt; w zaznaczonym", "", "", "", 0, false},
        {"PopUpEdytor_Zaznaczony_StartEnd_Re", "Edit", "Zamień &&lt; i &&gt; na < i > w zaznaczonym", "Zamień &lt; i &gt; na < i > w zaznaczonym", "", "", "", 0, false},
        {"ACT_SelText_QuoteToEscaped", "Edit", "Zamień \" na \\\" w zaznaczonym", "Zamień \" na \\\" w zaznaczonym", "", "", "", 0, false},
        {"ACT_SelText_EscapedToQuote", "Edit", "Zamień \\\" na \" w zaznaczonym", "Zamień \\\" na \" w zaznaczonym", "", "", "", 0, false},
        {"PopUpEdytor_Zaznaczony_Quot", "Edit", "Zaznaczony na objęty &&quot;", "Zaznaczony na objęty &quot;", "", "", "", 0, false},
        {"PopUpEdytor_Zaznaczony_Numerowana", "Edit", "Zaznaczony na listę numerowaną", "Zaznaczony na listę numerowaną", "", "", "", 1, false},
        {"PopUpEdytor_Zaznaczony_NieNumerowana", "Edit", "Zaznaczony na listę nienumerowaną", "Zaznaczony na listę nienumerowaną", "", "", "", 2, false},
        {"PopUpEdytor_Zaznaczony_BR", "Edit", "Zaznaczony na linie z końcem <BR>", "Zaznaczony na linie z końcem <BR>", "", "", "", 0, false},
        {"PopUpEdytor_Zaznaczony_Usun_Znaczniki", "Edit", "Zaznaczony na bez znaczników HTML", "Zaznaczony na bez znaczników HTML", "", "", "", 0, false},
        {"MainMenu_Szukaj_Usun_Znaczniki", "Edit", "Usuń znaczniki HTML", "Usuń znaczniki HTML z zaznaczonego fragmentu lub z dokumentu", "", "", "", 0, false},
        {"MMNU_Edit_Tag_Case_Low", "Edit", "Znaczniki na małe litery", "Znaczniki na małe litery", "", "", "", 1, false},
        {"MMNU_Edit_Tag_Case_Up", "Edit", "Znaczniki na WIELKIE LITERY", "Znaczniki na WIELKIE LITERY", "", "", "", 2, false},
        {"PMNU_Zaznaczony_DecorateURLs", "Edit", "Zamień adresy URL na klikalne odsyłacze", "Zamień adresy URL na klikalne odsyłacze", "", "", "", 0, false},
        {"PMNU_Zaznaczony_DecorateEmails", "Edit", "Zamień adresy e-mail na klikalne odsyłacze", "Zamień adresy e-mail na klikalne odsyłacze", "", "", "", 0, false},
        {"PPMNU_E_Sel_Ramka", "Edit", "Zaznaczony na obramowany tekst", "Zaznaczony na obramowany tekst", "", "", "", 0, false},
        {"PPMNU_E_Sel_Table", "Edit", "Zaznaczony na tabelę", "Zaznaczony na tabelę", "", "", "", 0, false},
        {"PMNU_Edytor_Sel_Styl", "Edit", "Zaznaczony na objęty stylem", "Zaznaczony na objęty stylem", "", "", "", 0, false},
        {"PMNU_Edytor_Sel_Class", "Edit", "Zaznaczony na objęty klasą", "Zaznaczony na objęty klasą", "", "", "", 0, false},
        {"MMNU_EmbraceSelected", "Edit", "Obejmij tekstem lub zdejmij objęcie", "Obejmij tekstem lub zdejmij objęcie", "", "", "", 0, false},
        {"PMNU_Zaznaczony_Komentarz", "Edit", "Zaznaczony na komentarz", "Zaznaczony tekst jako komentarz", "", "", "", 0, false},
        {"PopUpEdytor_Makro", "Edit", "Zaznaczony na własny szablon", "Zaznaczony na własny szablon", "", "", "", 0, false},
        // Paste in a converted form.
        {"MMNU_E_W_LTGT", "Edit", "Wstaw i zamień znaki <> na &&lt;&&gt;", "Wstaw i zamień znaki <> na &lt;&gt;", "", "", "", 1, false},
        {"MMNU_E_W_OL", "Edit", "Wstaw i zamień na listę numerowaną", "Wstaw i zamień na listę numerowaną", "", "", "", 2, false},
        {"MMNU_E_W_Lista", "Edit", "Wstaw i zamień na listę wyliczeniową", "Wstaw i zamień na listę wyliczeniową", "", "", "", 3, false},
        {"MMNU_E_W_Kom", "Edit", "Wstaw i zamień na komentarz", "Wstaw i zamień na komentarz", "", "", "", 4, false},
        {"MMNU_E_W_Format", "Edit", "Wstaw z zachowaniem układu", "Wstaw z zachowaniem układu", "", "", "", 5, false},
        {"MMNU_E_W_LTGT_Re", "Edit", "Wstaw i zamień znaki &&lt;&&gt; na <>", "Wstaw i zamień znaki &lt;&gt; na <>", "", "", "", 6, false},
        {"MMNU_Wstaw_Clip_Indent", "Edit", "Wstaw z zachowaniem wcięcia", "Wstaw z zachowaniem wcięcia", "", "", "", 7, false},
        // Tags, links, help and the rest.
        {"MMNU_Edycja_Znacznik", "Edit", "Popraw znacznik w narzędziu...", "Popraw znacznik w narzędziu", "F5", "", "", 0, false},
        {"MMNU_Edit_Popraw_Nieznany", "Edit", "Popraw znacznik ze wszystkimi atrybutami...", "Popraw znacznik ze wszystkimi atrybutami", "F6", "", "", 0, false},
        {"MMNU_Edit_OpenLink", "Edit", "Otwórz odnośnik", "Otwórz odnośnik", "Shift+Ctrl+O", "", "", 0, false},
        {"MMNU_Edit_GoToLink", "Edit", "Przeglądaj odnośnik", "Przeglądaj odnośnik", "", "", "", 1, false},
        {"MMNU_Edit_CheckCurrentTag", "Edit", "Sprawdź poprawność znacznika", "Sprawdź poprawność znacznika", "", "", "", 0, false},
        {"MMNU_Edit_CheckWordUnderCursor", "Edit", "Sprawdź poprawność bieżącego słowa", "Sprawdź poprawność bieżącego słowa", "", "", "", 0, false},
        {"MMNU_Edit_ShowHelpForElem", "Edit", "Wyświetl pomoc do bieżącego elementu", "Wyświetl pomoc do bieżącego elementu", "Ctrl+F1", "", "help-faq", 0, false},
        {"ACT_CorrectLocalLinksLowercase", "Edit", "Odsyłacze lokalne na małe litery", "Odsyłacze lokalne na małe litery", "", "", "", 1, false},
        {"ACT_CorrectLocalLinksUppercase", "Edit", "Odsyłacze lokalne na wielkie litery", "Odsyłacze lokalne na wielkie litery", "", "", "", 2, false},
        {"ACT_CorrectLocalLinksFileNames", "Edit", "Spróbuj poprawić wielkość liter na jak w ścieżce", "Spróbuj poprawić wielkość liter na jak w ścieżce", "", "", "", 3, false},
        {"ACT_CorrectLocalLinksRelative", "Edit", "Spróbuj poprawić bezwzględne na względne", "Spróbuj poprawić bezwzględne na względne", "", "", "", 4, false},
        {"MainMenu_Data", "Edit", "Godzina/Data", "Wstaw godzinę lub datę", "", "", "", 0, false},
        {"ACT_DocsOrderchanger", "Edit", "Zmień kolejność dokumentów", "Zmień kolejność dokumentów", "", "", "", 0, false},
    };
    return list;
}

const TMenuDef& EditMenuDef() {
    static const TMenuDef menu = {"MainMenu_Edycja", "&Edycja",
        {"MMNU_Undo", "MMNU_REDO", "-", "MMNU_Wytnij", "MMNU_Kopiuj", "MMNU_Wklej", ">MMNU_E_WstawJako", "-",
         "MMNU_SelectAll", "MMN_Edit_SelectLine", "MMN_Edit_CopyLine", "-", "MMNU_Indent", "MMNU_UnIndent", "-",
         ">PMNU_Additional_Edit", ">MainMenu_Zaznaczony", "-", "MMNU_Edycja_Znacznik", "MMNU_Edit_Popraw_Nieznany",
         "MMNU_Edit_Tag_Case_Low", "MMNU_Edit_Tag_Case_Up", "MainMenu_Szukaj_Usun_Znaczniki", "-",
         "MMNU_Edit_OpenLink", "MMNU_Edit_GoToLink", "MMNU_Edit_CheckCurrentTag", "MMNU_Edit_CheckWordUnderCursor",
         "MMNU_Edit_ShowHelpForElem", "-", "ACT_CorrectLocalLinksLowercase", "ACT_CorrectLocalLinksUppercase",
         "ACT_CorrectLocalLinksFileNames", "ACT_CorrectLocalLinksRelative", "-", "MainMenu_Data", "ACT_DocsOrderchanger"}};
    return menu;
}

const std::vector<TMenuDef>& EditSubmenuDefs() {
    static const std::vector<TMenuDef> menus = {
        {"MMNU_E_WstawJako", "Wstaw jako",
         {"MMNU_E_W_LTGT", "MMNU_E_W_LTGT_Re", "MMNU_E_W_OL", "MMNU_E_W_Lista", "MMNU_E_W_Kom", "MMNU_E_W_Format",
          "MMNU_Wstaw_Clip_Indent"}},
        {"PMNU_Additional_Edit", "Wiersze",
         {"ACT_DuplicateBlock", "ACT_DuplicateLine", "ACT_InsertLine", "-", "ACT_DeleteLine", "ACT_DeleteLineToBegin",
          "ACT_DeleteLineToEnd", "-", "ACT_MoveLineUp", "ACT_MoveLineDown", "-", "ACT_RemoveEmptyLines"}},
        {"MainMenu_Zaznaczony", "Zaznaczony",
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
    return menus;
}

} // namespace app
