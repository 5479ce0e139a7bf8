// The "Kod HTML" menu: commands that put a fixed piece of markup into the document (a tag
// pair around the selection, an empty element, an entity or a small skeleton), the
// repeat of the last insertion, the style sheet and icon links, and the code formatter
// and compressor.
#include "app/action_areas.h"

namespace app {

// Supplies the command table and the menu layout of the "Kod HTML" menu as constant data; the
// markup itself is inserted elsewhere. Its three functions are tied together by string ids: one
// lists the actions, one lays out the top menu, and one lays out the submenus which the top menu
// names with a leading ">". An id written in a menu has to match an action or submenu id letter
// for letter, since only the text links them. Each table is a function-local static, built on the
// first call and then shared by reference, so the functions can be called in any order.
const std::vector<TActionDef>& HtmlActionDefs() {
    // Rows are filled by position: id, group, caption, longer description, shortcut, a string that
    // is empty in every row here, icon name, a number and a flag. Keep the empty string where a
    // command has no shortcut or icon, because dropping it would shift the values after it. The
    // number is 0 except in the headings, where it carries the level:
    // MainMenu_HTML_Czcionka_Naglowek_3 holds 3 for H3, so the number and the digit in the id must
    // stay in step. The flag is false throughout, because these commands do something once and
    // have no on/off state to show.
    static const std::vector<TActionDef> list = {
        {"MainMenu_HTML_Znacznik", "HTML", QT_TRANSLATE_NOOP("TMainFormx", "Powtórzenie wstawienia znacznika"), QT_TRANSLATE_NOOP("TMainFormx", "Wstaw ponownie ostatnio wstawiony znacznik"), "Ctrl+Q", "", "media-playlist-repeat", 0, false},
        // Text formatting.
        {"MainMenu_HTML_Formatowanie_Bold", "HTML", QT_TRANSLATE_NOOP("TMainFormx", "Znacznik pogrubienia <B>"), QT_TRANSLATE_NOOP("TMainFormx", "Pogrubienie zaznaczonego tekstu"), "Ctrl+B", "", "format-text-bold", 0, false},
        {"MainMenu_HTML_Formatowanie_Italic", "HTML", QT_TRANSLATE_NOOP("TMainFormx", "Znacznik pochylenia <I>"), QT_TRANSLATE_NOOP("TMainFormx", "Pochylenie zaznaczonego tekstu"), "Ctrl+I", "", "format-text-italic", 0, false},
        {"MainMenu_HTML_Formatowanie_Underline", "HTML", QT_TRANSLATE_NOOP("TMainFormx", "Znacznik podkreślenia <U>"), QT_TRANSLATE_NOOP("TMainFormx", "Podkreślenie zaznaczonego tekstu"), "Ctrl+U", "", "format-text-underline", 0, false},
        {"MainMenu_HTML_Formatowanie_Strike", "HTML", QT_TRANSLATE_NOOP("TMainFormx", "Przekreślenie tekstu \"text-decoration: line-through\""), QT_TRANSLATE_NOOP("TMainFormx", "Przekreślenie zaznaczonego tekstu"), "", "", "format-text-strikethrough", 0, false},
        {"MMNU_HTML_Big", "HTML", QT_TRANSLATE_NOOP("TMainFormx", "Większa czcionka \"font-size: larger\""), QT_TRANSLATE_NOOP("TMainFormx", "Większa czcionka zaznaczonego tekstu"), "", "", "", 0, false},
        {"MMNU_HTML_Czcionka_Small", "HTML", QT_TRANSLATE_NOOP("TMainFormx", "Znacznik mniejszej czcionki <SMALL>"), QT_TRANSLATE_NOOP("TMainFormx", "Mniejsza czcionka zaznaczonego tekstu"), "", "", "", 0, false},
        {"MMNU_HTML_Indeks_Gorny", "HTML", QT_TRANSLATE_NOOP("TMainFormx", "Znacznik indeksu górnego <SUP>"), QT_TRANSLATE_NOOP("TMainFormx", "Indeks górny"), "", "", "go-up", 0, false},
        {"MMNU_HTML_Indeks_Dolny", "HTML", QT_TRANSLATE_NOOP("TMainFormx", "Znacznik indeksu dolnego <SUB>"), QT_TRANSLATE_NOOP("TMainFormx", "Indeks dolny"), "", "", "go-down", 0, false},
        {"MainMenu_HTML_Czcionka_Pre", "HTML", QT_TRANSLATE_NOOP("TMainFormx", "Znacznik preformatowania <PRE>"), QT_TRANSLATE_NOOP("TMainFormx", "Tekst preformatowany"), "", "", "", 0, false},
        // Logical markup.
        {"MMNU_HTML_Tekst_Em", "HTML", QT_TRANSLATE_NOOP("TMainFormx", "Znacznik wyróżnienia tekstu <EM>"), QT_TRANSLATE_NOOP("TMainFormx", "Wyróżnienie tekstu"), "", "", "", 0, false},
        {"MMNU_HTML_Strong", "HTML", QT_TRANSLATE_NOOP("TMainFormx", "Znacznik mocnego wyróżnienia <STRONG>"), QT_TRANSLATE_NOOP("TMainFormx", "Mocne wyróżnienie tekstu"), "", "", "", 0, false},
        {"MMNU_HTML_Tekst_Cite", "HTML", QT_TRANSLATE_NOOP("TMainFormx", "Znacznik cytatu <CITE>"), QT_TRANSLATE_NOOP("TMainFormx", "Cytat lub odwołanie do źródła"), "", "", "", 0, false},
        {"MMNU_HTML_Tekst_Dfn", "HTML", QT_TRANSLATE_NOOP("TMainFormx", "Znacznik definicji <DFN>"), QT_TRANSLATE_NOOP("TMainFormx", "Definiowane pojęcie"), "", "", "", 0, false},
        {"MMNU_HTML_Tekst_Code", "HTML", QT_TRANSLATE_NOOP("TMainFormx", "Znacznik kodu <CODE>"), QT_TRANSLATE_NOOP("TMainFormx", "Fragment kodu programu"), "", "", "", 0, false},
        {"MMNU_HTML_Tekst_Samp", "HTML", QT_TRANSLATE_NOOP("TMainFormx", "Znacznik <SAMP>"), QT_TRANSLATE_NOOP("TMainFormx", "Przykładowy wynik programu"), "", "", "", 0, false},
        {"MMNU_HTML_Tekst_Kbd", "HTML", QT_TRANSLATE_NOOP("TMainFormx", "Znacznik <KBD>"), QT_TRANSLATE_NOOP("TMainFormx", "Tekst wprowadzany z klawiatury"), "", "", "", 0, false},
        {"MMNU_HTMLTekst_Var", "HTML", QT_TRANSLATE_NOOP("TMainFormx", "Znacznik <VAR>"), QT_TRANSLATE_NOOP("TMainFormx", "Zmienna"), "", "", "", 0, false},
        {"MMNU_HTML_Tekst_Abbr", "HTML", QT_TRANSLATE_NOOP("TMainFormx", "Znacznik skrótu <ABBR>"), QT_TRANSLATE_NOOP("TMainFormx", "Skrót"), "", "", "", 0, false},
        {"MMNU_HTML_Tekst_Cytat", "HTML", QT_TRANSLATE_NOOP("TMainFormx", "Znacznik cytatu <Q>"), QT_TRANSLATE_NOOP("TMainFormx", "Krótki cytat"), "", "", "", 0, false},
        {"MMNU_HTML_Tekst_CytatBlokowy", "HTML", QT_TRANSLATE_NOOP("TMainFormx", "Znacznik cytatu <BLOCKQUOTE>"), QT_TRANSLATE_NOOP("TMainFormx", "Cytat blokowy"), "", "", "", 0, false},
        {"ACT_MainMenu_HTML_Justify_ADDRESS", "HTML", QT_TRANSLATE_NOOP("TMainFormx", "Znacznik <ADDRESS>"), QT_TRANSLATE_NOOP("TMainFormx", "Dane kontaktowe"), "", "", "", 0, false},
        {"MMNU_HTML_Zmiany_Ins", "HTML", QT_TRANSLATE_NOOP("TMainFormx", "Znacznik dodania <INS>"), QT_TRANSLATE_NOOP("TMainFormx", "Tekst dodany do dokumentu"), "", "", "", 0, false},
        {"MMNU_HTML_Zmiany_Del", "HTML", QT_TRANSLATE_NOOP("TMainFormx", "Znacznik usunięcia <DEL>"), QT_TRANSLATE_NOOP("TMainFormx", "Tekst usunięty z dokumentu"), "", "", "", 0, false},
        // Headings (one handler; the level by the action).
        {"MainMenu_HTML_Czcionka_Naglowek_1", "HTML", QT_TRANSLATE_NOOP("TMainFormx", "Znacznik nagłówka poziomu 1"), QT_TRANSLATE_NOOP("TMainFormx", "Nagłówek <H1>"), "Ctrl+H", "", "", 1, false},
        {"MainMenu_HTML_Czcionka_Naglowek_2", "HTML", QT_TRANSLATE_NOOP("TMainFormx", "Znacznik nagłówka poziomu 2"), QT_TRANSLATE_NOOP("TMainFormx", "Nagłówek <H2>"), "Ctrl+Shift+H", "", "", 2, false},
        {"MainMenu_HTML_Czcionka_Naglowek_3", "HTML", QT_TRANSLATE_NOOP("TMainFormx", "Znacznik nagłówka poziomu 3"), QT_TRANSLATE_NOOP("TMainFormx", "Nagłówek <H3>"), "Ctrl+Shift+Alt+H", "", "", 3, false},
        {"MainMenu_HTML_Czcionka_Naglowek_4", "HTML", QT_TRANSLATE_NOOP("TMainFormx", "Znacznik nagłówka poziomu 4"), QT_TRANSLATE_NOOP("TMainFormx", "Nagłówek <H4>"), "", "", "", 4, false},
        {"MainMenu_HTML_Czcionka_Naglowek_5", "HTML", QT_TRANSLATE_NOOP("TMainFormx", "Znacznik nagłówka poziomu 5"), QT_TRANSLATE_NOOP("TMainFormx", "Nagłówek <H5>"), "", "", "", 5, false},
        {"MainMenu_HTML_Czcionka_Naglowek_6", "HTML", QT_TRANSLATE_NOOP("TMainFormx", "Znacznik nagłówka poziomu 6"), QT_TRANSLATE_NOOP("TMainFormx", "Nagłówek <H6>"), "", "", "", 6, false},
        // Paragraphs, blocks and alignment.
        {"MainMenu_HTML_Wyrownanie_Paragraph", "HTML", QT_TRANSLATE_NOOP("TMainFormx", "Znacznik akapitu <P>"), QT_TRANSLATE_NOOP("TMainFormx", "Akapit"), "Ctrl+Shift+P", "", "insert-text", 0, false},
        {"MainMenu_HTML_Wyrownanie_DoLewej", "HTML", QT_TRANSLATE_NOOP("TMainFormx", "Znacznik <P> z wyrównaniem do lewej"), QT_TRANSLATE_NOOP("TMainFormx", "Akapit wyrównany do lewej"), "", "", "format-justify-left", 0, false},
        {"MainMenu_HTML_Wyrownanie_Center", "HTML", QT_TRANSLATE_NOOP("TMainFormx", "Znacznik <P> z wyśrodkowaniem"), QT_TRANSLATE_NOOP("TMainFormx", "Akapit wyśrodkowany"), "", "", "format-justify-center", 0, false},
        {"MainMenu_HTML_Wyrownanie_DoPrawej", "HTML", QT_TRANSLATE_NOOP("TMainFormx", "Znacznik <P> z wyrównaniem do prawej"), QT_TRANSLATE_NOOP("TMainFormx", "Akapit wyrównany do prawej"), "", "", "format-justify-right", 0, false},
        {"MainMenu_HTML_Wyrownanie_DoObu", "HTML", QT_TRANSLATE_NOOP("TMainFormx", "Znacznik <P> z wyjustowaniem do obu stron"), QT_TRANSLATE_NOOP("TMainFormx", "Akapit wyjustowany do obu stron"), "", "", "format-justify-fill", 0, false},
        {"MainMenu_HTML_DIV", "HTML", QT_TRANSLATE_NOOP("TMainFormx", "Znacznik bloku <DIV>"), QT_TRANSLATE_NOOP("TMainFormx", "Blok"), "Ctrl+Shift+D", "", "", 0, false},
        {"MainMenu_HTML_Wyrownanie_DoLewej_DIV", "HTML", QT_TRANSLATE_NOOP("TMainFormx", "Znacznik <DIV> z wyrównaniem do lewej"), QT_TRANSLATE_NOOP("TMainFormx", "Blok wyrównany do lewej"), "", "", "format-justify-left", 0, false},
        {"MainMenu_HTML_Center_DIV", "HTML", QT_TRANSLATE_NOOP("TMainFormx", "Znacznik <DIV> z wyśrodkowaniem"), QT_TRANSLATE_NOOP("TMainFormx", "Blok wyśrodkowany"), "Ctrl+E", "", "format-justify-center", 0, false},
        {"MainMenu_HTML_DoPrawej_DIV", "HTML", QT_TRANSLATE_NOOP("TMainFormx", "Znacznik <DIV> z wyrównaniem do prawej"), QT_TRANSLATE_NOOP("TMainFormx", "Blok wyrównany do prawej"), "", "", "format-justify-right", 0, false},
        {"MainMenu_HTML_Justify_DIV", "HTML", QT_TRANSLATE_NOOP("TMainFormx", "Znacznik <DIV> z wyjustowaniem do obu stron"), QT_TRANSLATE_NOOP("TMainFormx", "Blok wyjustowany do obu stron"), "", "", "format-justify-fill", 0, false},
        {"MMNU_HTML_Span", "HTML", QT_TRANSLATE_NOOP("TMainFormx", "Znacznik <SPAN>"), QT_TRANSLATE_NOOP("TMainFormx", "Fragment tekstu"), "", "", "", 0, false},
        {"MainMenu_HTML_DoLewej_SPAN", "HTML", QT_TRANSLATE_NOOP("TMainFormx", "Znacznik <SPAN> z wyrównaniem do lewej"), QT_TRANSLATE_NOOP("TMainFormx", "Fragment wyrównany do lewej"), "", "", "format-justify-left", 0, false},
        {"MainMenu_HTML_Center_SPAN", "HTML", QT_TRANSLATE_NOOP("TMainFormx", "Znacznik <SPAN> z wyśrodkowaniem"), QT_TRANSLATE_NOOP("TMainFormx", "Fragment wyśrodkowany"), "", "", "format-justify-center", 0, false},
        {"MainMenu_HTML_DoPrawej_SPAN", "HTML", QT_TRANSLATE_NOOP("TMainFormx", "Znacznik <SPAN> z wyrównaniem do prawej"), QT_TRANSLATE_NOOP("TMainFormx", "Fragment wyrównany do prawej"), "", "", "format-justify-right", 0, false},
        {"MainMenu_HTML_Justify_SPAN", "HTML", QT_TRANSLATE_NOOP("TMainFormx", "Znacznik <SPAN> z wyjustowaniem do obu stron"), QT_TRANSLATE_NOOP("TMainFormx", "Fragment wyjustowany do obu stron"), "", "", "format-justify-fill", 0, false},
        // Lists.
        {"MMNU_HTML_Listy_OL", "HTML", QT_TRANSLATE_NOOP("TMainFormx", "Znacznik listy numerowanej <OL>"), QT_TRANSLATE_NOOP("TMainFormx", "Lista numerowana"), "", "", "", 0, false},
        {"MMNU_HTML_Listy_UL", "HTML", QT_TRANSLATE_NOOP("TMainFormx", "Znacznik listy nienumerowanej <UL>"), QT_TRANSLATE_NOOP("TMainFormx", "Lista nienumerowana"), "", "", "", 0, false},
        {"MainMenu_HTML_Listy_LI", "HTML", QT_TRANSLATE_NOOP("TMainFormx", "Znacznik elementu listy <LI>"), QT_TRANSLATE_NOOP("TMainFormx", "Element listy"), "", "", "", 0, false},
        {"MMNU_HTML_Listy_DL", "HTML", QT_TRANSLATE_NOOP("TMainFormx", "Znacznik listy definicyjnej <DL>"), QT_TRANSLATE_NOOP("TMainFormx", "Lista definicyjna"), "", "", "", 0, false},
        {"ACT_MainMenu_HTML_Listy_DT", "HTML", QT_TRANSLATE_NOOP("TMainFormx", "Znacznik pojęcia <DT>"), QT_TRANSLATE_NOOP("TMainFormx", "Pojęcie listy definicyjnej"), "", "", "", 0, false},
        {"ACT_MainMenu_HTML_Listy_DD", "HTML", QT_TRANSLATE_NOOP("TMainFormx", "Znacznik wyjaśnienia pojęcia <DD>"), QT_TRANSLATE_NOOP("TMainFormx", "Wyjaśnienie pojęcia listy definicyjnej"), "", "", "", 0, false},
        // Tables.
        {"MainMenu_HTML_Tablica_Table", "HTML", QT_TRANSLATE_NOOP("TMainFormx", "Znacznik tabeli <TABLE>"), QT_TRANSLATE_NOOP("TMainFormx", "Tabela"), "", "", "", 0, false},
        {"MainMenu_HTML_Tablica_TR", "HTML", QT_TRANSLATE_NOOP("TMainFormx", "Znacznik wiersza tabeli <TR>"), QT_TRANSLATE_NOOP("TMainFormx", "Wiersz tabeli"), "", "", "", 0, false},
        {"MainMenu_HTML_Tablica_TH", "HTML", QT_TRANSLATE_NOOP("TMainFormx", "Znacznik nagłówka tabeli <TH>"), QT_TRANSLATE_NOOP("TMainFormx", "Komórka nagłówka tabeli"), "", "", "", 0, false},
        {"MainMenu_HTML_Tablica_TD", "HTML", QT_TRANSLATE_NOOP("TMainFormx", "Znacznik komórki tabeli <TD>"), QT_TRANSLATE_NOOP("TMainFormx", "Komórka tabeli"), "", "", "", 0, false},
        {"MainMenu_HTML_Tablica_THead", "HTML", QT_TRANSLATE_NOOP("TMainFormx", "Znacznik sekcji nagłówka <THEAD>"), QT_TRANSLATE_NOOP("TMainFormx", "Sekcja nagłówka tabeli"), "", "", "", 0, false},
        {"MainMenu_HTML_Tablica_TBody", "HTML", QT_TRANSLATE_NOOP("TMainFormx", "Znacznik BODY tabeli <TBODY>"), QT_TRANSLATE_NOOP("TMainFormx", "Treść tabeli"), "", "", "", 0, false},
        {"MainMenu_HTML_Tablica_TFOOT", "HTML", QT_TRANSLATE_NOOP("TMainFormx", "Znacznik stopki tabeli <TFOOT>"), QT_TRANSLATE_NOOP("TMainFormx", "Stopka tabeli"), "", "", "", 0, false},
        {"MainMenu_HTML_Tablica_Colgrup", "HTML", QT_TRANSLATE_NOOP("TMainFormx", "Znacznik grupy kolumn <COLGROUP>"), QT_TRANSLATE_NOOP("TMainFormx", "Grupa kolumn tabeli"), "", "", "", 0, false},
        {"MainMenu_HTML_Tablica__Col", "HTML", QT_TRANSLATE_NOOP("TMainFormx", "Znacznik definicji kolumn <COL>"), QT_TRANSLATE_NOOP("TMainFormx", "Definicja kolumn tabeli"), "", "", "", 0, false},
        // Forms.
        {"MMNU_HTML_Formularze_Forma", "HTML", QT_TRANSLATE_NOOP("TMainFormx", "Znacznik szkieletu formularza"), QT_TRANSLATE_NOOP("TMainFormx", "Szkielet formularza <FORM>"), "", "", "", 0, false},
        {"MMNU_HTML_Formularze_Tekst", "HTML", QT_TRANSLATE_NOOP("TMainFormx", "Znacznik pola tekstowego"), QT_TRANSLATE_NOOP("TMainFormx", "Pole tekstowe formularza"), "", "", "insert-text", 0, false},
        {"MMNU_HTML_Formularze_Password", "HTML", QT_TRANSLATE_NOOP("TMainFormx", "Znacznik pola hasła"), QT_TRANSLATE_NOOP("TMainFormx", "Pole hasła formularza"), "", "", "dialog-password", 0, false},
        {"MMNU_HTML_Formularze_Textarea", "HTML", QT_TRANSLATE_NOOP("TMainFormx", "Znacznik pola textarea"), QT_TRANSLATE_NOOP("TMainFormx", "Wielowierszowe pole tekstowe formularza"), "", "", "", 0, false},
        {"MMNU_HTML_Formularze_Hidden", "HTML", QT_TRANSLATE_NOOP("TMainFormx", "Znacznik pola ukrytego"), QT_TRANSLATE_NOOP("TMainFormx", "Ukryte pole formularza"), "", "", "", 0, false},
        {"MMNU_HTML_Formularze_Checkbox", "HTML", QT_TRANSLATE_NOOP("TMainFormx", "Znacznik opcji \"checkbox\""), QT_TRANSLATE_NOOP("TMainFormx", "Pole wyboru formularza"), "", "", "emblem-default", 0, false},
        {"MMNU_HTML_Formularze_Radio", "HTML", QT_TRANSLATE_NOOP("TMainFormx", "Znacznik opcji \"radio\""), QT_TRANSLATE_NOOP("TMainFormx", "Przycisk opcji formularza"), "", "", "", 0, false},
        {"MMNU_HTML_Form_Submit", "HTML", QT_TRANSLATE_NOOP("TMainFormx", "Znacznik przycisku \"Wyślij\""), QT_TRANSLATE_NOOP("TMainFormx", "Przycisk wysyłający formularz"), "", "", "mail-send", 0, false},
        {"MMNU_HTML_Form_Reset", "HTML", QT_TRANSLATE_NOOP("TMainFormx", "Znacznik przycisku \"Wyczyść\""), QT_TRANSLATE_NOOP("TMainFormx", "Przycisk czyszczący formularz"), "", "", "edit-clear", 0, false},
        {"MMNU_HTML_Form_ImageBtn", "HTML", QT_TRANSLATE_NOOP("TMainFormx", "Znacznik graficznego przycisku formularza"), QT_TRANSLATE_NOOP("TMainFormx", "Graficzny przycisk wysyłający formularz"), "", "", "", 0, false},
        // Document structure.
        {"MainMenu_HTML_Struct_HTML", "HTML", QT_TRANSLATE_NOOP("TMainFormx", "Znacznik <html>"), QT_TRANSLATE_NOOP("TMainFormx", "Element główny dokumentu"), "", "", "", 0, false},
        {"MainMenu_HTML_Struct_HEAD", "HTML", QT_TRANSLATE_NOOP("TMainFormx", "Znacznik <head>"), QT_TRANSLATE_NOOP("TMainFormx", "Nagłówek dokumentu"), "", "", "", 0, false},
        {"MainMenu_HTML_Struct_TITLE", "HTML", QT_TRANSLATE_NOOP("TMainFormx", "Znacznik <title>"), QT_TRANSLATE_NOOP("TMainFormx", "Tytuł dokumentu"), "", "", "", 0, false},
        {"MainMenu_HTML_Struct_META", "HTML", QT_TRANSLATE_NOOP("TMainFormx", "Znacznik <meta name=...>"), QT_TRANSLATE_NOOP("TMainFormx", "Metadane dokumentu"), "", "", "", 0, false},
        {"MainMenu_HTML_Struct_META_HTTP", "HTML", QT_TRANSLATE_NOOP("TMainFormx", "Znacznik <meta http-equiv=...>"), QT_TRANSLATE_NOOP("TMainFormx", "Metadane HTTP dokumentu"), "", "", "", 0, false},
        {"MainMenu_HTML_Struct_LINK", "HTML", QT_TRANSLATE_NOOP("TMainFormx", "Znacznik <link>"), QT_TRANSLATE_NOOP("TMainFormx", "Powiązanie z innym dokumentem"), "", "", "", 0, false},
        {"MainMenu_HTML_Struct_BASE", "HTML", QT_TRANSLATE_NOOP("TMainFormx", "Znacznik <base>"), QT_TRANSLATE_NOOP("TMainFormx", "Adres bazowy dokumentu"), "", "", "", 0, false},
        {"MainMenu_HTML_Struct_SCRIPT", "HTML", QT_TRANSLATE_NOOP("TMainFormx", "Znacznik <script>"), QT_TRANSLATE_NOOP("TMainFormx", "Blok skryptu"), "", "", "", 0, false},
        {"MainMenu_HTML_Struct_STYLE", "HTML", QT_TRANSLATE_NOOP("TMainFormx", "Znacznik <style>"), QT_TRANSLATE_NOOP("TMainFormx", "Blok arkusza stylów"), "", "", "", 0, false},
        // Line breaks, the horizontal line and the non-breaking space.
        {"MMNU_HTML_BR_BR", "HTML", QT_TRANSLATE_NOOP("TMainFormx", "Znacznik łamania linii <BR>"), QT_TRANSLATE_NOOP("TMainFormx", "Łamanie linii"), "Ctrl+Return", "", "", 0, false},
        {"MMNU_HTML_BR_LEFT", "HTML", QT_TRANSLATE_NOOP("TMainFormx", "Znacznik łamania linii i do lewej"), QT_TRANSLATE_NOOP("TMainFormx", "Łamanie linii z przejściem poniżej obiektów z lewej"), "", "", "", 0, false},
        {"MMNU_HTML_BR_RIGHT", "HTML", QT_TRANSLATE_NOOP("TMainFormx", "Znacznik łamania linii i do prawej"), QT_TRANSLATE_NOOP("TMainFormx", "Łamanie linii z przejściem poniżej obiektów z prawej"), "", "", "", 0, false},
        {"MMNU_HTML_BR_ALL", "HTML", QT_TRANSLATE_NOOP("TMainFormx", "Znacznik łamania linii i do obu stron"), QT_TRANSLATE_NOOP("TMainFormx", "Łamanie linii z przejściem poniżej wszystkich obiektów"), "Ctrl+Shift+Return", "", "", 0, false},
        {"MainMenu_HTML_Linia", "HTML", QT_TRANSLATE_NOOP("TMainFormx", "Znacznik poziomej linii"), QT_TRANSLATE_NOOP("TMainFormx", "Pozioma linia <HR>"), "Ctrl+L", "", "list-remove", 0, false},
        {"MainMenu_HTML_NBSP", "HTML", QT_TRANSLATE_NOOP("TMainFormx", "Znacznik niełamliwej spacji"), QT_TRANSLATE_NOOP("TMainFormx", "Niełamliwa spacja &nbsp;"), "Alt+Space", "", "", 0, false},
        // Style sheets, icon, formatting and compression.
        {"MMNU_HTML_CSSIns", "HTML", QT_TRANSLATE_NOOP("TMainFormx", "Dołącz zewnętrzny arkusz CSS..."), QT_TRANSLATE_NOOP("TMainFormx", "Dołącz do dokumentu zewnętrzny arkusz stylów"), "", "", "", 0, false},
        {"MMNU_HTML_IconIns", "HTML", QT_TRANSLATE_NOOP("TMainFormx", "Dołącz ikonkę do strony..."), QT_TRANSLATE_NOOP("TMainFormx", "Dołącz do dokumentu ikonkę strony"), "", "", "", 0, false},
        {"MMNU_HTML_CodeFormat", "HTML", QT_TRANSLATE_NOOP("TMainFormx", "Formatuj kod źródłowy..."), QT_TRANSLATE_NOOP("TMainFormx", "Formatowanie kodu źródłowego"), "", "", "format-indent-more", 0, false},
        {"MMNU_HTML_CodeFormat_AllOpen", "HTML", QT_TRANSLATE_NOOP("TMainFormx", "Formatuj wygląd kodu otwartych..."), QT_TRANSLATE_NOOP("TMainFormx", "Formatowanie kodu źródłowego wszystkich otwartych dokumentów"), "", "", "", 0, false},
        {"MMNU_HTML_Compress", "HTML", QT_TRANSLATE_NOOP("TMainFormx", "Kompresor HTML..."), QT_TRANSLATE_NOOP("TMainFormx", "Kompresja kodu HTML"), "", "", "", 0, false},
    };
    // The caller gets the Polish source texts, not translated ones: QT_TRANSLATE_NOOP only marks a
    // literal for Qt's string extraction and leaves it unchanged. The translation has to be looked
    // up when the text is used, with the same context "TMainFormx", and the source text is part of
    // the lookup key. Rewording a caption, even by one letter, therefore detaches it from its
    // existing translations until they are updated. Qt reads such literals as UTF-8, so this file
    // has to keep that encoding or the Polish letters will no longer match.
    return list;
}

// Describes the top level of the menu as a list of strings in display order. A plain string is an
// action id from HtmlActionDefs, "-" is a separator, and ">" followed by an id opens a submenu
// from HtmlSubmenuDefs. For example, ">MMNU_HTML_Listy" without its first character gives
// MMNU_HTML_Listy, the submenu with the OL, UL, LI, DL, DT and DD commands. Each submenu defined
// there is named once here, so a new one needs both its definition there and a ">" entry here;
// with only the definition, this menu would not lead to it.
const TMenuDef& HtmlMenuDef() {
    // The & in the title makes H the keyboard mnemonic, by Qt's convention for menu texts. The
    // entries carry no caption or shortcut of their own, as these belong to the action row:
    // MainMenu_HTML_Linia brings its Ctrl+L from there. The fourteen shortcuts in HtmlActionDefs
    // all differ, and a new one must differ too, because Qt treats a key sequence shared by two
    // enabled actions in the same window as ambiguous and triggers neither. The five separators
    // cut the list into six sections, so an entry moved past a "-" also changes its section.
    static const TMenuDef menu = {"MainMenu_HTML", "Kod &HTML",
        {"MainMenu_HTML_Znacznik", "-", ">MMNU_HTML_Formatowanie", ">MMNU_HTML_Tekst", ">MMNU_HTML_Naglowki",
         ">MMNU_HTML_Akapity", ">MMNU_HTML_Zmiany", "-", ">MMNU_HTML_Listy", ">MMNU_HTML_Tablica",
         ">MMNU_HTML_Formularze", ">MMNU_HTML_Struktura", "-", ">MMNU_HTML_BR", "MainMenu_HTML_Linia",
         "MainMenu_HTML_NBSP", "-", "MMNU_HTML_CSSIns", "MMNU_HTML_IconIns", "-", "MMNU_HTML_CodeFormat",
         "MMNU_HTML_CodeFormat_AllOpen", "MMNU_HTML_Compress"}};
    // The reference stays valid after the return because the static object lives until the program
    // ends. C++ guarantees that its initialisation runs once, even when two threads make the first
    // call together, so no lock is needed here. The object is const and shared by all callers: a
    // change wanted at run time, such as an extra entry, has to be made on the menu built from it
    // or on a copy.
    return menu;
}

// Gives the contents of the submenus that HtmlMenuDef opens with ">". The result is a plain list,
// not a map, so an entry is found by comparing its first field, the id, and that id is written
// here without the ">". The order of the submenus in this list does not set their order on screen,
// which follows from HtmlMenuDef; the order of the strings inside one submenu does. None of the
// entries contains a ">" string, so the nesting stops at one level: menu, submenu, command.
const std::vector<TMenuDef>& HtmlSubmenuDefs() {
    // Copy ids from HtmlActionDefs instead of deriving them from their neighbours, because they
    // follow no single pattern. MMNU_HTMLTekst_Var has no underscore after HTML,
    // MainMenu_HTML_Tablica__Col has two before Col, and the prefixes MMNU_, MainMenu_ and
    // ACT_MainMenu_ are mixed within one submenu. An id can also suggest another place than the
    // one it has: ACT_MainMenu_HTML_Justify_ADDRESS stands among the logical tags, not with the
    // alignment commands. The compiler sees only strings, so a misspelt id still builds and the
    // mismatch shows up at run time at the earliest.
    static const std::vector<TMenuDef> menus = {
        {"MMNU_HTML_Formatowanie", QT_TRANSLATE_NOOP("TMainFormx", "Formatowanie tekstu"),
         {"MainMenu_HTML_Formatowanie_Bold", "MainMenu_HTML_Formatowanie_Italic", "MainMenu_HTML_Formatowanie_Underline",
          "MainMenu_HTML_Formatowanie_Strike", "-", "MMNU_HTML_Big", "MMNU_HTML_Czcionka_Small", "MMNU_HTML_Indeks_Gorny",
          "MMNU_HTML_Indeks_Dolny", "MainMenu_HTML_Czcionka_Pre"}},
        {"MMNU_HTML_Tekst", QT_TRANSLATE_NOOP("TMainFormx", "Znaczniki logiczne"),
         {"MMNU_HTML_Tekst_Em", "MMNU_HTML_Strong", "MMNU_HTML_Tekst_Cite", "MMNU_HTML_Tekst_Dfn", "MMNU_HTML_Tekst_Code",
          "MMNU_HTML_Tekst_Samp", "MMNU_HTML_Tekst_Kbd", "MMNU_HTMLTekst_Var", "MMNU_HTML_Tekst_Abbr", "-",
          "MMNU_HTML_Tekst_Cytat", "MMNU_HTML_Tekst_CytatBlokowy", "ACT_MainMenu_HTML_Justify_ADDRESS"}},
        {"MMNU_HTML_Naglowki", QT_TRANSLATE_NOOP("TMainFormx", "Nagłówki"),
         {"MainMenu_HTML_Czcionka_Naglowek_1", "MainMenu_HTML_Czcionka_Naglowek_2", "MainMenu_HTML_Czcionka_Naglowek_3",
          "MainMenu_HTML_Czcionka_Naglowek_4", "MainMenu_HTML_Czcionka_Naglowek_5", "MainMenu_HTML_Czcionka_Naglowek_6"}},
        {"MMNU_HTML_Akapity", QT_TRANSLATE_NOOP("TMainFormx", "Akapity, bloki i wyrównanie"),
         {"MainMenu_HTML_Wyrownanie_Paragraph", "MainMenu_HTML_Wyrownanie_DoLewej", "MainMenu_HTML_Wyrownanie_Center",
          "MainMenu_HTML_Wyrownanie_DoPrawej", "MainMenu_HTML_Wyrownanie_DoObu", "-", "MainMenu_HTML_DIV",
          "MainMenu_HTML_Wyrownanie_DoLewej_DIV", "MainMenu_HTML_Center_DIV", "MainMenu_HTML_DoPrawej_DIV",
          "MainMenu_HTML_Justify_DIV", "-", "MMNU_HTML_Span", "MainMenu_HTML_DoLewej_SPAN", "MainMenu_HTML_Center_SPAN",
          "MainMenu_HTML_DoPrawej_SPAN", "MainMenu_HTML_Justify_SPAN"}},
        {"MMNU_HTML_Zmiany", QT_TRANSLATE_NOOP("TMainFormx", "Zmiany w dokumencie"), {"MMNU_HTML_Zmiany_Ins", "MMNU_HTML_Zmiany_Del"}},
        {"MMNU_HTML_Listy", QT_TRANSLATE_NOOP("TMainFormx", "Listy"),
         {"MMNU_HTML_Listy_OL", "MMNU_HTML_Listy_UL", "MainMenu_HTML_Listy_LI", "-", "MMNU_HTML_Listy_DL",
          "ACT_MainMenu_HTML_Listy_DT", "ACT_MainMenu_HTML_Listy_DD"}},
        {"MMNU_HTML_Tablica", QT_TRANSLATE_NOOP("TMainFormx", "Tabele"),
         {"MainMenu_HTML_Tablica_Table", "MainMenu_HTML_Tablica_TR", "MainMenu_HTML_Tablica_TH", "MainMenu_HTML_Tablica_TD",
          "-", "MainMenu_HTML_Tablica_THead", "MainMenu_HTML_Tablica_TBody", "MainMenu_HTML_Tablica_TFOOT", "-",
          "MainMenu_HTML_Tablica_Colgrup", "MainMenu_HTML_Tablica__Col"}},
        {"MMNU_HTML_Formularze", QT_TRANSLATE_NOOP("TMainFormx", "Formularze"),
         {"MMNU_HTML_Formularze_Forma", "-", "MMNU_HTML_Formularze_Tekst", "MMNU_HTML_Formularze_Password",
          "MMNU_HTML_Formularze_Textarea", "MMNU_HTML_Formularze_Hidden", "MMNU_HTML_Formularze_Checkbox",
          "MMNU_HTML_Formularze_Radio", "-", "MMNU_HTML_Form_Submit", "MMNU_HTML_Form_Reset", "MMNU_HTML_Form_ImageBtn"}},
        {"MMNU_HTML_Struktura", QT_TRANSLATE_NOOP("TMainFormx", "Struktura dokumentu"),
         {"MainMenu_HTML_Struct_HTML", "MainMenu_HTML_Struct_HEAD", "MainMenu_HTML_Struct_TITLE", "-",
          "MainMenu_HTML_Struct_META", "MainMenu_HTML_Struct_META_HTTP", "MainMenu_HTML_Struct_LINK",
          "MainMenu_HTML_Struct_BASE", "-", "MainMenu_HTML_Struct_SCRIPT", "MainMenu_HTML_Struct_STYLE"}},
        {"MMNU_HTML_BR", QT_TRANSLATE_NOOP("TMainFormx", "Łamanie linii"),
         {"MMNU_HTML_BR_BR", "MMNU_HTML_BR_LEFT", "MMNU_HTML_BR_RIGHT", "MMNU_HTML_BR_ALL"}},
    };
    // A quick check after an edit is to count. The ten submenus hold 9 + 12 + 6 + 15 + 2 + 6 + 9 +
    // 10 + 9 + 4 = 82 commands and HtmlMenuDef lists 8 directly, which gives the 90 rows of
    // HtmlActionDefs, each placed exactly once. If the sum falls short, some action has no entry
    // in this menu; if it is too high, some id is listed twice or has no row. Callers should bind
    // the result to a const reference, since assigning it to a plain variable copies all the
    // nested lists.
    return menus;
}

} // namespace app
