// The "Kod HTML" menu: commands that put a fixed piece of markup into the document (a tag
// pair around the selection, an empty element, an entity or a small skeleton), the
// repeat of the last insertion, the style sheet and icon links, and the code formatter
// and compressor.
#include "app/action_areas.h"

namespace app {

const std::vector<TActionDef>& HtmlActionDefs() {
    static const std::vector<TActionDef> list = {
        {"MainMenu_HTML_Znacznik", "HTML", "Powtórzenie wstawienia znacznika", "Wstaw ponownie ostatnio wstawiony znacznik", "Ctrl+Q", "", "media-playlist-repeat", 0, false},
        // Text formatting.
        {"MainMenu_HTML_Formatowanie_Bold", "HTML", "Znacznik pogrubienia <B>", "Pogrubienie zaznaczonego tekstu", "Ctrl+B", "", "format-text-bold", 0, false},
        {"MainMenu_HTML_Formatowanie_Italic", "HTML", "Znacznik pochylenia <I>", "Pochylenie zaznaczonego tekstu", "Ctrl+I", "", "format-text-italic", 0, false},
        {"MainMenu_HTML_Formatowanie_Underline", "HTML", "Znacznik podkreślenia <U>", "Podkreślenie zaznaczonego tekstu", "Ctrl+U", "", "format-text-underline", 0, false},
        {"MainMenu_HTML_Formatowanie_Strike", "HTML", "Przekreślenie tekstu \"text-decoration: line-through\"", "Przekreślenie zaznaczonego tekstu", "", "", "format-text-strikethrough", 0, false},
        {"MMNU_HTML_Big", "HTML", "Większa czcionka \"font-size: larger\"", "Większa czcionka zaznaczonego tekstu", "", "", "", 0, false},
        {"MMNU_HTML_Czcionka_Small", "HTML", "Znacznik mniejszej czcionki <SMALL>", "Mniejsza czcionka zaznaczonego tekstu", "", "", "", 0, false},
        {"MMNU_HTML_Indeks_Gorny", "HTML", "Znacznik indeksu górnego <SUP>", "Indeks górny", "", "", "go-up", 0, false},
        {"MMNU_HTML_Indeks_Dolny", "HTML", "Znacznik indeksu dolnego <SUB>", "Indeks dolny", "", "", "go-down", 0, false},
        {"MainMenu_HTML_Czcionka_Pre", "HTML", "Znacznik preformatowania <PRE>", "Tekst preformatowany", "", "", "", 0, false},
        // Logical markup.
        {"MMNU_HTML_Tekst_Em", "HTML", "Znacznik wyróżnienia tekstu <EM>", "Wyróżnienie tekstu", "", "", "", 0, false},
        {"MMNU_HTML_Strong", "HTML", "Znacznik mocnego wyróżnienia <STRONG>", "Mocne wyróżnienie tekstu", "", "", "", 0, false},
        {"MMNU_HTML_Tekst_Cite", "HTML", "Znacznik cytatu <CITE>", "Cytat lub odwołanie do źródła", "", "", "", 0, false},
        {"MMNU_HTML_Tekst_Dfn", "HTML", "Znacznik definicji <DFN>", "Definiowane pojęcie", "", "", "", 0, false},
        {"MMNU_HTML_Tekst_Code", "HTML", "Znacznik kodu <CODE>", "Fragment kodu programu", "", "", "", 0, false},
        {"MMNU_HTML_Tekst_Samp", "HTML", "Znacznik <SAMP>", "Przykładowy wynik programu", "", "", "", 0, false},
        {"MMNU_HTML_Tekst_Kbd", "HTML", "Znacznik <KBD>", "Tekst wprowadzany z klawiatury", "", "", "", 0, false},
        {"MMNU_HTMLTekst_Var", "HTML", "Znacznik <VAR>", "Zmienna", "", "", "", 0, false},
        {"MMNU_HTML_Tekst_Abbr", "HTML", "Znacznik skrótu <ABBR>", "Skrót", "", "", "", 0, false},
        {"MMNU_HTML_Tekst_Cytat", "HTML", "Znacznik cytatu <Q>", "Krótki cytat", "", "", "", 0, false},
        {"MMNU_HTML_Tekst_CytatBlokowy", "HTML", "Znacznik cytatu <BLOCKQUOTE>", "Cytat blokowy", "", "", "", 0, false},
        {"ACT_MainMenu_HTML_Justify_ADDRESS", "HTML", "Znacznik <ADDRESS>", "Dane kontaktowe", "", "", "", 0, false},
        {"MMNU_HTML_Zmiany_Ins", "HTML", "Znacznik dodania <INS>", "Tekst dodany do dokumentu", "", "", "", 0, false},
        {"MMNU_HTML_Zmiany_Del", "HTML", "Znacznik usunięcia <DEL>", "Tekst usunięty z dokumentu", "", "", "", 0, false},
        // Headings (one handler; the level by the action).
        {"MainMenu_HTML_Czcionka_Naglowek_1", "HTML", "Znacznik nagłówka poziomu 1", "Nagłówek <H1>", "Ctrl+H", "", "", 1, false},
        {"MainMenu_HTML_Czcionka_Naglowek_2", "HTML", "Znacznik nagłówka poziomu 2", "Nagłówek <H2>", "Ctrl+Shift+H", "", "", 2, false},
        {"MainMenu_HTML_Czcionka_Naglowek_3", "HTML", "Znacznik nagłówka poziomu 3", "Nagłówek <H3>", "Ctrl+Shift+Alt+H", "", "", 3, false},
        {"MainMenu_HTML_Czcionka_Naglowek_4", "HTML", "Znacznik nagłówka poziomu 4", "Nagłówek <H4>", "", "", "", 4, false},
        {"MainMenu_HTML_Czcionka_Naglowek_5", "HTML", "Znacznik nagłówka poziomu 5", "Nagłówek <H5>", "", "", "", 5, false},
        {"MainMenu_HTML_Czcionka_Naglowek_6", "HTML", "Znacznik nagłówka poziomu 6", "Nagłówek <H6>", "", "", "", 6, false},
        // Paragraphs, blocks and alignment.
        {"MainMenu_HTML_Wyrownanie_Paragraph", "HTML", "Znacznik akapitu <P>", "Akapit", "Ctrl+Shift+P", "", "insert-text", 0, false},
        {"MainMenu_HTML_Wyrownanie_DoLewej", "HTML", "Znacznik <P> z wyrównaniem do lewej", "Akapit wyrównany do lewej", "", "", "format-justify-left", 0, false},
        {"MainMenu_HTML_Wyrownanie_Center", "HTML", "Znacznik <P> z wyśrodkowaniem", "Akapit wyśrodkowany", "", "", "format-justify-center", 0, false},
        {"MainMenu_HTML_Wyrownanie_DoPrawej", "HTML", "Znacznik <P> z wyrównaniem do prawej", "Akapit wyrównany do prawej", "", "", "format-justify-right", 0, false},
        {"MainMenu_HTML_Wyrownanie_DoObu", "HTML", "Znacznik <P> z wyjustowaniem do obu stron", "Akapit wyjustowany do obu stron", "", "", "format-justify-fill", 0, false},
        {"MainMenu_HTML_DIV", "HTML", "Znacznik bloku <DIV>", "Blok", "Ctrl+Shift+D", "", "", 0, false},
        {"MainMenu_HTML_Wyrownanie_DoLewej_DIV", "HTML", "Znacznik <DIV> z wyrównaniem do lewej", "Blok wyrównany do lewej", "", "", "format-justify-left", 0, false},
        {"MainMenu_HTML_Center_DIV", "HTML", "Znacznik <DIV> z wyśrodkowaniem", "Blok wyśrodkowany", "Ctrl+E", "", "format-justify-center", 0, false},
        {"MainMenu_HTML_DoPrawej_DIV", "HTML", "Znacznik <DIV> z wyrównaniem do prawej", "Blok wyrównany do prawej", "", "", "format-justify-right", 0, false},
        {"MainMenu_HTML_Justify_DIV", "HTML", "Znacznik <DIV> z wyjustowaniem do obu stron", "Blok wyjustowany do obu stron", "", "", "format-justify-fill", 0, false},
        {"MMNU_HTML_Span", "HTML", "Znacznik <SPAN>", "Fragment tekstu", "", "", "", 0, false},
        {"MainMenu_HTML_DoLewej_SPAN", "HTML", "Znacznik <SPAN> z wyrównaniem do lewej", "Fragment wyrównany do lewej", "", "", "format-justify-left", 0, false},
        {"MainMenu_HTML_Center_SPAN", "HTML", "Znacznik <SPAN> z wyśrodkowaniem", "Fragment wyśrodkowany", "", "", "format-justify-center", 0, false},
        {"MainMenu_HTML_DoPrawej_SPAN", "HTML", "Znacznik <SPAN> z wyrównaniem do prawej", "Fragment wyrównany do prawej", "", "", "format-justify-right", 0, false},
        {"MainMenu_HTML_Justify_SPAN", "HTML", "Znacznik <SPAN> z wyjustowaniem do obu stron", "Fragment wyjustowany do obu stron", "", "", "format-justify-fill", 0, false},
        // Lists.
        {"MMNU_HTML_Listy_OL", "HTML", "Znacznik listy numerowanej <OL>", "Lista numerowana", "", "", "", 0, false},
        {"MMNU_HTML_Listy_UL", "HTML", "Znacznik listy nienumerowanej <UL>", "Lista nienumerowana", "", "", "", 0, false},
        {"MainMenu_HTML_Listy_LI", "HTML", "Znacznik elementu listy <LI>", "Element listy", "", "", "", 0, false},
        {"MMNU_HTML_Listy_DL", "HTML", "Znacznik listy definicyjnej <DL>", "Lista definicyjna", "", "", "", 0, false},
        {"ACT_MainMenu_HTML_Listy_DT", "HTML", "Znacznik pojęcia <DT>", "Pojęcie listy definicyjnej", "", "", "", 0, false},
        {"ACT_MainMenu_HTML_Listy_DD", "HTML", "Znacznik wyjaśnienia pojęcia <DD>", "Wyjaśnienie pojęcia listy definicyjnej", "", "", "", 0, false},
        // Tables.
        {"MainMenu_HTML_Tablica_Table", "HTML", "Znacznik tabeli <TABLE>", "Tabela", "", "", "", 0, false},
        {"MainMenu_HTML_Tablica_TR", "HTML", "Znacznik wiersza tabeli <TR>", "Wiersz tabeli", "", "", "", 0, false},
        {"MainMenu_HTML_Tablica_TH", "HTML", "Znacznik nagłówka tabeli <TH>", "Komórka nagłówka tabeli", "", "", "", 0, false},
        {"MainMenu_HTML_Tablica_TD", "HTML", "Znacznik komórki tabeli <TD>", "Komórka tabeli", "", "", "", 0, false},
        {"MainMenu_HTML_Tablica_THead", "HTML", "Znacznik sekcji nagłówka <THEAD>", "Sekcja nagłówka tabeli", "", "", "", 0, false},
        {"MainMenu_HTML_Tablica_TBody", "HTML", "Znacznik BODY tabeli <TBODY>", "Treść tabeli", "", "", "", 0, false},
        {"MainMenu_HTML_Tablica_TFOOT", "HTML", "Znacznik stopki tabeli <TFOOT>", "Stopka tabeli", "", "", "", 0, false},
        {"MainMenu_HTML_Tablica_Colgrup", "HTML", "Znacznik grupy kolumn <COLGROUP>", "Grupa kolumn tabeli", "", "", "", 0, false},
        {"MainMenu_HTML_Tablica__Col", "HTML", "Znacznik definicji kolumn <COL>", "Definicja kolumn tabeli", "", "", "", 0, false},
        // Forms.
        {"MMNU_HTML_Formularze_Forma", "HTML", "Znacznik szkieletu formularza", "Szkielet formularza <FORM>", "", "", "", 0, false},
        {"MMNU_HTML_Formularze_Tekst", "HTML", "Znacznik pola tekstowego", "Pole tekstowe formularza", "", "", "insert-text", 0, false},
        {"MMNU_HTML_Formularze_Password", "HTML", "Znacznik pola hasła", "Pole hasła formularza", "", "", "dialog-password", 0, false},
        {"MMNU_HTML_Formularze_Textarea", "HTML", "Znacznik pola textarea", "Wielowierszowe pole tekstowe formularza", "", "", "", 0, false},
        {"MMNU_HTML_Formularze_Hidden", "HTML", "Znacznik pola ukrytego", "Ukryte pole formularza", "", "", "", 0, false},
        {"MMNU_HTML_Formularze_Checkbox", "HTML", "Znacznik opcji \"checkbox\"", "Pole wyboru formularza", "", "", "emblem-default", 0, false},
        {"MMNU_HTML_Formularze_Radio", "HTML", "Znacznik opcji \"radio\"", "Przycisk opcji formularza", "", "", "", 0, false},
        {"MMNU_HTML_Form_Submit", "HTML", "Znacznik przycisku \"Wyślij\"", "Przycisk wysyłający formularz", "", "", "mail-send", 0, false},
        {"MMNU_HTML_Form_Reset", "HTML", "Znacznik przycisku \"Wyczyść\"", "Przycisk czyszczący formularz", "", "", "edit-clear", 0, false},
        {"MMNU_HTML_Form_ImageBtn", "HTML", "Znacznik graficznego przycisku formularza", "Graficzny przycisk wysyłający formularz", "", "", "", 0, false},
        // Document structure.
        {"MainMenu_HTML_Struct_HTML", "HTML", "Znacznik <html>", "Element główny dokumentu", "", "", "", 0, false},
        {"MainMenu_HTML_Struct_HEAD", "HTML", "Znacznik <head>", "Nagłówek dokumentu", "", "", "", 0, false},
        {"MainMenu_HTML_Struct_TITLE", "HTML", "Znacznik <title>", "Tytuł dokumentu", "", "", "", 0, false},
        {"MainMenu_HTML_Struct_META", "HTML", "Znacznik <meta name=...>", "Metadane dokumentu", "", "", "", 0, false},
        {"MainMenu_HTML_Struct_META_HTTP", "HTML", "Znacznik <meta http-equiv=...>", "Metadane HTTP dokumentu", "", "", "", 0, false},
        {"MainMenu_HTML_Struct_LINK", "HTML", "Znacznik <link>", "Powiązanie z innym dokumentem", "", "", "", 0, false},
        {"MainMenu_HTML_Struct_BASE", "HTML", "Znacznik <base>", "Adres bazowy dokumentu", "", "", "", 0, false},
        {"MainMenu_HTML_Struct_SCRIPT", "HTML", "Znacznik <script>", "Blok skryptu", "", "", "", 0, false},
        {"MainMenu_HTML_Struct_STYLE", "HTML", "Znacznik <style>", "Blok arkusza stylów", "", "", "", 0, false},
        // Line breaks, the horizontal line and the non-breaking space.
        {"MMNU_HTML_BR_BR", "HTML", "Znacznik łamania linii <BR>", "Łamanie linii", "Ctrl+Return", "", "", 0, false},
        {"MMNU_HTML_BR_LEFT", "HTML", "Znacznik łamania linii i do lewej", "Łamanie linii z przejściem poniżej obiektów z lewej", "", "", "", 0, false},
        {"MMNU_HTML_BR_RIGHT", "HTML", "Znacznik łamania linii i do prawej", "Łamanie linii z przejściem poniżej obiektów z prawej", "", "", "", 0, false},
        {"MMNU_HTML_BR_ALL", "HTML", "Znacznik łamania linii i do obu stron", "Łamanie linii z przejściem poniżej wszystkich obiektów", "Ctrl+Shift+Return", "", "", 0, false},
        {"MainMenu_HTML_Linia", "HTML", "Znacznik poziomej linii", "Pozioma linia <HR>", "Ctrl+L", "", "list-remove", 0, false},
        {"MainMenu_HTML_NBSP", "HTML", "Znacznik niełamliwej spacji", "Niełamliwa spacja &nbsp;", "Alt+Space", "", "", 0, false},
        // Style sheets, icon, formatting and compression.
        {"MMNU_HTML_CSSIns", "HTML", "Dołącz zewnętrzny arkusz CSS...", "Dołącz do dokumentu zewnętrzny arkusz stylów", "", "", "", 0, false},
        {"MMNU_HTML_IconIns", "HTML", "Dołącz ikonkę do strony...", "Dołącz do dokumentu ikonkę strony", "", "", "", 0, false},
        {"MMNU_HTML_CodeFormat", "HTML", "Formatuj kod źródłowy...", "Formatowanie kodu źródłowego", "", "", "format-indent-more", 0, false},
        {"MMNU_HTML_CodeFormat_AllOpen", "HTML", "Formatuj wygląd kodu otwartych...", "Formatowanie kodu źródłowego wszystkich otwartych dokumentów", "", "", "", 0, false},
        {"MMNU_HTML_Compress", "HTML", "Kompresor HTML...", "Kompresja kodu HTML", "", "", "", 0, false},
    };
    return list;
}

const TMenuDef& HtmlMenuDef() {
    static const TMenuDef menu = {"MainMenu_HTML", "Kod &HTML",
        {"MainMenu_HTML_Znacznik", "-", ">MMNU_HTML_Formatowanie", ">MMNU_HTML_Tekst", ">MMNU_HTML_Naglowki",
         ">MMNU_HTML_Akapity", ">MMNU_HTML_Zmiany", "-", ">MMNU_HTML_Listy", ">MMNU_HTML_Tablica",
         ">MMNU_HTML_Formularze", ">MMNU_HTML_Struktura", "-", ">MMNU_HTML_BR", "MainMenu_HTML_Linia",
         "MainMenu_HTML_NBSP", "-", "MMNU_HTML_CSSIns", "MMNU_HTML_IconIns", "-", "MMNU_HTML_CodeFormat",
         "MMNU_HTML_CodeFormat_AllOpen", "MMNU_HTML_Compress"}};
    return menu;
}

const std::vector<TMenuDef>& HtmlSubmenuDefs() {
    static const std::vector<TMenuDef> menus = {
        {"MMNU_HTML_Formatowanie", "Formatowanie tekstu",
         {"MainMenu_HTML_Formatowanie_Bold", "MainMenu_HTML_Formatowanie_Italic", "MainMenu_HTML_Formatowanie_Underline",
          "MainMenu_HTML_Formatowanie_Strike", "-", "MMNU_HTML_Big", "MMNU_HTML_Czcionka_Small", "MMNU_HTML_Indeks_Gorny",
          "MMNU_HTML_Indeks_Dolny", "MainMenu_HTML_Czcionka_Pre"}},
        {"MMNU_HTML_Tekst", "Znaczniki logiczne",
         {"MMNU_HTML_Tekst_Em", "MMNU_HTML_Strong", "MMNU_HTML_Tekst_Cite", "MMNU_HTML_Tekst_Dfn", "MMNU_HTML_Tekst_Code",
          "MMNU_HTML_Tekst_Samp", "MMNU_HTML_Tekst_Kbd", "MMNU_HTMLTekst_Var", "MMNU_HTML_Tekst_Abbr", "-",
          "MMNU_HTML_Tekst_Cytat", "MMNU_HTML_Tekst_CytatBlokowy", "ACT_MainMenu_HTML_Justify_ADDRESS"}},
        {"MMNU_HTML_Naglowki", "Nagłówki",
         {"MainMenu_HTML_Czcionka_Naglowek_1", "MainMenu_HTML_Czcionka_Naglowek_2", "MainMenu_HTML_Czcionka_Naglowek_3",
          "MainMenu_HTML_Czcionka_Naglowek_4", "MainMenu_HTML_Czcionka_Naglowek_5", "MainMenu_HTML_Czcionka_Naglowek_6"}},
        {"MMNU_HTML_Akapity", "Akapity, bloki i wyrównanie",
         {"MainMenu_HTML_Wyrownanie_Paragraph", "MainMenu_HTML_Wyrownanie_DoLewej", "MainMenu_HTML_Wyrownanie_Center",
          "MainMenu_HTML_Wyrownanie_DoPrawej", "MainMenu_HTML_Wyrownanie_DoObu", "-", "MainMenu_HTML_DIV",
          "MainMenu_HTML_Wyrownanie_DoLewej_DIV", "MainMenu_HTML_Center_DIV", "MainMenu_HTML_DoPrawej_DIV",
          "MainMenu_HTML_Justify_DIV", "-", "MMNU_HTML_Span", "MainMenu_HTML_DoLewej_SPAN", "MainMenu_HTML_Center_SPAN",
          "MainMenu_HTML_DoPrawej_SPAN", "MainMenu_HTML_Justify_SPAN"}},
        {"MMNU_HTML_Zmiany", "Zmiany w dokumencie", {"MMNU_HTML_Zmiany_Ins", "MMNU_HTML_Zmiany_Del"}},
        {"MMNU_HTML_Listy", "Listy",
         {"MMNU_HTML_Listy_OL", "MMNU_HTML_Listy_UL", "MainMenu_HTML_Listy_LI", "-", "MMNU_HTML_Listy_DL",
          "ACT_MainMenu_HTML_Listy_DT", "ACT_MainMenu_HTML_Listy_DD"}},
        {"MMNU_HTML_Tablica", "Tabele",
         {"MainMenu_HTML_Tablica_Table", "MainMenu_HTML_Tablica_TR", "MainMenu_HTML_Tablica_TH", "MainMenu_HTML_Tablica_TD",
          "-", "MainMenu_HTML_Tablica_THead", "MainMenu_HTML_Tablica_TBody", "MainMenu_HTML_Tablica_TFOOT", "-",
          "MainMenu_HTML_Tablica_Colgrup", "MainMenu_HTML_Tablica__Col"}},
        {"MMNU_HTML_Formularze", "Formularze",
         {"MMNU_HTML_Formularze_Forma", "-", "MMNU_HTML_Formularze_Tekst", "MMNU_HTML_Formularze_Password",
          "MMNU_HTML_Formularze_Textarea", "MMNU_HTML_Formularze_Hidden", "MMNU_HTML_Formularze_Checkbox",
          "MMNU_HTML_Formularze_Radio", "-", "MMNU_HTML_Form_Submit", "MMNU_HTML_Form_Reset", "MMNU_HTML_Form_ImageBtn"}},
        {"MMNU_HTML_Struktura", "Struktura dokumentu",
         {"MainMenu_HTML_Struct_HTML", "MainMenu_HTML_Struct_HEAD", "MainMenu_HTML_Struct_TITLE", "-",
          "MainMenu_HTML_Struct_META", "MainMenu_HTML_Struct_META_HTTP", "MainMenu_HTML_Struct_LINK",
          "MainMenu_HTML_Struct_BASE", "-", "MainMenu_HTML_Struct_SCRIPT", "MainMenu_HTML_Struct_STYLE"}},
        {"MMNU_HTML_BR", "Łamanie linii",
         {"MMNU_HTML_BR_BR", "MMNU_HTML_BR_LEFT", "MMNU_HTML_BR_RIGHT", "MMNU_HTML_BR_ALL"}},
    };
    return menus;
}

} // namespace app
