// The "Narzędzia" menu: the tag dialogs, the table, form, graphics and script tools, the
// generators and wizards, the syntax checks, HTML Help, the transfer queue and
// publishing, the terminal and the packages of a project.
#include "app/action_areas.h"

namespace app {

// Supplies the descriptions of the Tools commands, from the tag dialogs to HTML Help and file
// transfer. The table is flat and carries no menu structure: ToolMenuDef and ToolSubmenuDefs
// decide by id where a command appears. A row alone therefore does not put a command into a menu,
// and removing a row leaves any menu entry with that id pointing at nothing in this table. Row
// order does not carry over either: the HTML Help contents editor comes before the project editor
// here, but after it in the submenu.
const std::vector<TActionDef>& ToolActionDefs() {
    // The number is 0 in every row, so related commands differ only by id. The CSS standard checks
    // show this: ACT_SyntaxCheck_CurrentDocument_Standard_CSS21 and its CurrentProject twin share
    // the ending CSS21 and differ in the middle part, and the same six endings exist for both, so
    // a new standard needs two rows. The checks against the W3C service have a document form only.
    // BTN_VerifyLinks stands apart twice: its group is empty and it is the one row whose last
    // value is true. Adding a value to TActionDef before that flag would shift it in each row.
    static const std::vector<TActionDef> list = {
        {"MainMenu_Narzedzia_DocType", "Tools", QT_TRANSLATE_NOOP("TMainFormx", "Szybki start"), QT_TRANSLATE_NOOP("TMainFormx", "Deklaracja typu dokumentu i szkielet nowej strony"), "Ctrl+Shift+Q", "", "document-new", 0, false},
        // Tag dialogs.
        {"MainMenu_Narzedzia_Odnosnik", "Tools", QT_TRANSLATE_NOOP("TMainFormx", "Edytor odsyłaczy"), QT_TRANSLATE_NOOP("TMainFormx", "Wstawianie odsyłaczy URL i email"), "Ctrl+Shift+A", "", "insert-link", 0, false},
        {"MainMenu_Narzedzia_Grafika", "Tools", QT_TRANSLATE_NOOP("TMainFormx", "Wstawienie grafiki"), QT_TRANSLATE_NOOP("TMainFormx", "Wstawianie obrazów do dokumentu"), "Ctrl+Shift+I", "", "insert-image", 0, false},
        {"MainMenu_Narzedzia_Czcionka", "Tools", QT_TRANSLATE_NOOP("TMainFormx", "Formatowanie tekstu"), QT_TRANSLATE_NOOP("TMainFormx", "Właściwości tekstu - krój, wyrównanie, itp."), "", "", "preferences-desktop-font", 0, false},
        {"MainMenu_Narzedzia_Linia", "Tools", QT_TRANSLATE_NOOP("TMainFormx", "Wstawienie poziomej linii"), QT_TRANSLATE_NOOP("TMainFormx", "Pozioma linia rozdzielająca <hr>"), "", "", "", 0, false},
        {"MainMenu_Narzedzia_Lista", "Tools", QT_TRANSLATE_NOOP("TMainFormx", "Edytor list wyliczeniowych"), QT_TRANSLATE_NOOP("TMainFormx", "Lista wyliczeniowa <ul><ol><dl>"), "Ctrl+Shift+L", "", "format-indent-more", 0, false},
        {"MainMenu_Narzedzia_Komentarz", "Tools", QT_TRANSLATE_NOOP("TMainFormx", "Wstawienie komentarza"), QT_TRANSLATE_NOOP("TMainFormx", "Wstawianie komentarza do dokumentu"), "Ctrl+Shift+K", "", "accessories-text-editor", 0, false},
        {"MMNU_Narz_Meta", "Tools", QT_TRANSLATE_NOOP("TMainFormx", "Edytor sekcji <META>"), QT_TRANSLATE_NOOP("TMainFormx", "Edycja metadanych dokumentu"), "Ctrl+Shift+M", "", "document-properties", 0, false},
        {"MMNU_Narz_Body", "Tools", QT_TRANSLATE_NOOP("TMainFormx", "Edytor sekcji <BODY>"), QT_TRANSLATE_NOOP("TMainFormx", "Edycja właściwości treści dokumentu"), "Ctrl+Shift+B", "", "", 0, false},
        // Tables.
        {"MainMenu_Narzedzia_Tabele_Szybka", "Tools", QT_TRANSLATE_NOOP("TMainFormx", "Szkielet tabeli"), QT_TRANSLATE_NOOP("TMainFormx", "Szkielet tabeli"), "", "", "input-dialpad", 0, false},
        {"MainMenu_Narzedzia_Tabele_BSzybka", "Tools", QT_TRANSLATE_NOOP("TMainFormx", "Bardzo szybka tabela"), QT_TRANSLATE_NOOP("TMainFormx", "Tabela o wskazanej liczbie wierszy i kolumn"), "", "", "accessories-calculator", 0, false},
        {"MMNU_Narzedzia_Tabele_TabEd", "Tools", QT_TRANSLATE_NOOP("TMainFormx", "Edytor tabel"), QT_TRANSLATE_NOOP("TMainFormx", "Wizualny edytor tabel"), "", "", "applications-office", 0, false},
        {"MainMenu_Narzedzia_Tabele_Tabela", "Tools", QT_TRANSLATE_NOOP("TMainFormx", "Edytor znacznika <TABLE>"), QT_TRANSLATE_NOOP("TMainFormx", "Edytor znacznika <table> tabeli"), "", "", "", 0, false},
        {"MainMenu_Narzedzia_Tabele_Caption", "Tools", QT_TRANSLATE_NOOP("TMainFormx", "Opis tabeli"), QT_TRANSLATE_NOOP("TMainFormx", "Opis tabeli <caption>"), "", "", "", 0, false},
        {"MainMenu_Narzedzia_Tabele_Komorka", "Tools", QT_TRANSLATE_NOOP("TMainFormx", "Komórka tabeli"), QT_TRANSLATE_NOOP("TMainFormx", "Edytor znacznika komórki tabeli <td>"), "", "", "", 0, false},
        // Forms.
        {"MainMenu_Narzedzia_Formularze_Form", "Tools", QT_TRANSLATE_NOOP("TMainFormx", "Edytor formularzy"), QT_TRANSLATE_NOOP("TMainFormx", "Generator formularzy"), "", "", "document-properties", 0, false},
        {"MainMenu_Narzedzia_Formularze_FSelect", "Tools", QT_TRANSLATE_NOOP("TMainFormx", "Lista wyboru w formularzu"), QT_TRANSLATE_NOOP("TMainFormx", "Lista wyboru"), "", "", "go-bottom", 0, false},
        {"MainMenu_Narzedzia_Formularze_Ftext", "Tools", QT_TRANSLATE_NOOP("TMainFormx", "Okienko tekstowe w formularzu"), QT_TRANSLATE_NOOP("TMainFormx", "Okienko tekstowe"), "", "", "insert-text", 0, false},
        {"MMNU_Form_QSInvite", "Tools", QT_TRANSLATE_NOOP("TMainFormx", "Formularze"), QT_TRANSLATE_NOOP("TMainFormx", "Formularze"), "", "", "", 0, false},
        // Graphics and multimedia.
        {"MainMenu_Wyswietl_Mapa", "Tools", QT_TRANSLATE_NOOP("TMainFormx", "Edytor map odsyłaczy"), QT_TRANSLATE_NOOP("TMainFormx", "Edytor map odsyłaczy odnośników <map> i <area>"), "", "", "mark-location", 0, false},
        {"MMNU_Tools_Multimedia", "Tools", QT_TRANSLATE_NOOP("TMainFormx", "Osadzenie filmów, muzyki, multimediów"), QT_TRANSLATE_NOOP("TMainFormx", "Osadzenie filmów, muzyki, multimediów"), "", "", "multimedia-player", 0, false},
        {"MainMenu_Wyswietl_Embed", "Tools", QT_TRANSLATE_NOOP("TMainFormx", "Obiekt <EMBED>"), QT_TRANSLATE_NOOP("TMainFormx", "Znacznik <embed>"), "", "", "insert-object", 0, false},
        {"MainMenu_Wyswietl_BgSound", "Tools", QT_TRANSLATE_NOOP("TMainFormx", "Wstawienie dźwięku"), QT_TRANSLATE_NOOP("TMainFormx", "Osadzenie dźwięku lub muzyki"), "", "", "audio-speakers", 0, false},
        {"MMNU_Narzedzia_Inne_Galeria", "Tools", QT_TRANSLATE_NOOP("TMainFormx", "Kreator galerii grafik"), QT_TRANSLATE_NOOP("TMainFormx", "Kreator galerii grafik"), "", "", "applications-graphics", 0, false},
        {"MMNU_GFX_Converter", "Tools", QT_TRANSLATE_NOOP("TMainFormx", "Konwerter grafik"), QT_TRANSLATE_NOOP("TMainFormx", "Konwersja wielu plików graficznych"), "", "", "emblem-photos", 0, false},
        // Scripts and embedded objects.
        {"MainMenu_Narzedzia_JS_skrypt", "Tools", QT_TRANSLATE_NOOP("TMainFormx", "Wstawienie skryptu"), QT_TRANSLATE_NOOP("TMainFormx", "Nagłówek skryptu"), "", "", "applications-development", 0, false},
        {"MMNU_Tools_JS_NoScript", "Tools", QT_TRANSLATE_NOOP("TMainFormx", "Znacznik <NOSCRIPT>"), QT_TRANSLATE_NOOP("TMainFormx", "Treść dla przeglądarek bez obsługi skryptów"), "", "", "process-stop", 0, false},
        {"MMNU_Narz_Java_Okno", "Tools", QT_TRANSLATE_NOOP("TMainFormx", "Otwarcie nowego okna"), QT_TRANSLATE_NOOP("TMainFormx", "Nowe okno z JavaScript"), "", "", "window-new", 0, false},
        {"MainMenu_Narzedzia_JS_alert", "Tools", QT_TRANSLATE_NOOP("TMainFormx", "Okienko komunikatu JavaScript"), QT_TRANSLATE_NOOP("TMainFormx", "Okienko dialogowe JavaScript"), "", "", "dialog-information", 0, false},
        {"MainMenu_Narzedzia_Inne_Java", "Tools", QT_TRANSLATE_NOOP("TMainFormx", "Wstawienie apletu Java"), QT_TRANSLATE_NOOP("TMainFormx", "Wstawianie obiektu"), "", "", "applications-engineering", 0, false},
        {"MainMenu_Narzedzia_Inne_Activex", "Tools", QT_TRANSLATE_NOOP("TMainFormx", "Wstawienie ActiveX"), QT_TRANSLATE_NOOP("TMainFormx", "Wstawianie obiektu ActiveX"), "", "", "applications-system", 0, false},
        {"MMNU_Narzedzia_Inne_Object", "Tools", QT_TRANSLATE_NOOP("TMainFormx", "Obiekt osadzony"), QT_TRANSLATE_NOOP("TMainFormx", "Obiekt osadzony <object>"), "", "", "insert-object", 0, false},
        {"MMNU_Narz_Java_Parametr", "Tools", QT_TRANSLATE_NOOP("TMainFormx", "Parametr obiektu"), QT_TRANSLATE_NOOP("TMainFormx", "Parametr obiektu <param>"), "", "", "preferences-other", 0, false},
        // Generators and wizards.
        {"MMNU_generatory_Form", "Tools", QT_TRANSLATE_NOOP("TMainFormx", "Generatory"), QT_TRANSLATE_NOOP("TMainFormx", "Generatory"), "", "", "", 0, false},
        {"MMNU_Narzedzia_Inne_SpisTresci", "Tools", QT_TRANSLATE_NOOP("TMainFormx", "Kreator spisu treści"), QT_TRANSLATE_NOOP("TMainFormx", "Kreator spisu treści"), "", "", "", 0, false},
        {"ACT_KeywordBuilder", "Tools", QT_TRANSLATE_NOOP("TMainFormx", "Generator słów kluczowych"), QT_TRANSLATE_NOOP("TMainFormx", "Generator słów kluczowych"), "", "", "", 0, false},
        {"ACT_LoremIpsum", "Tools", QT_TRANSLATE_NOOP("TMainFormx", "Generator \"Lorem ipsum...\""), QT_TRANSLATE_NOOP("TMainFormx", "Generator tekstu \"Lorem ipsum...\""), "", "", "", 0, false},
        {"MMNU_Tools_Geniek", "Tools", QT_TRANSLATE_NOOP("TMainFormx", "Kreator ramek"), QT_TRANSLATE_NOOP("TMainFormx", "Kreator ramek"), "", "", "", 0, false},
        {"MMNU_Tools_XsltWizard", "Tools", QT_TRANSLATE_NOOP("TMainFormx", "Kreator transformacji XSLT"), QT_TRANSLATE_NOOP("TMainFormx", "Kreator transformacji XSLT"), "", "", "", 0, false},
        // Syntax checks.
        {"BTN_SyntaxCheck", "Tools", QT_TRANSLATE_NOOP("TMainFormx", "Sprawdzanie składni"), QT_TRANSLATE_NOOP("TMainFormx", "Sprawdzanie składni dokumentu"), "", "", "", 0, false},
        {"ACT_SyntaxCheck_CurrentDocument_Tags", "Tools", QT_TRANSLATE_NOOP("TMainFormx", "Sprawdź składnię znaczników"), QT_TRANSLATE_NOOP("TMainFormx", "Sprawdź składnię znaczników bieżącego dokumentu"), "", "", "", 0, false},
        {"ACT_SyntaxCheck_CurrentDocument_Css", "Tools", QT_TRANSLATE_NOOP("TMainFormx", "Sprawdź składnię CSS"), QT_TRANSLATE_NOOP("TMainFormx", "Sprawdź składnię arkuszy stylów bieżącego dokumentu"), "", "", "", 0, false},
        {"ACT_SyntaxCheck_CurrentDocument_TagsAndCss", "Tools", QT_TRANSLATE_NOOP("TMainFormx", "Sprawdź składnię znaczników i CSS"), QT_TRANSLATE_NOOP("TMainFormx", "Sprawdź składnię znaczników i arkuszy stylów bieżącego dokumentu"), "", "", "", 0, false},
        {"ACT_SyntaxCheck_CurrentDocument_TagsW3C", "Tools", QT_TRANSLATE_NOOP("TMainFormx", "Sprawdź składnię znaczników w serwisie W3C"), QT_TRANSLATE_NOOP("TMainFormx", "Sprawdź składnię znaczników bieżącego dokumentu w serwisie W3C"), "", "", "", 0, false},
        {"ACT_SyntaxCheck_CurrentDocument_CSSW3C", "Tools", QT_TRANSLATE_NOOP("TMainFormx", "Sprawdź CSS w serwisie W3C"), QT_TRANSLATE_NOOP("TMainFormx", "Sprawdź arkusze stylów bieżącego dokumentu w serwisie W3C"), "", "", "", 0, false},
        {"ACT_SyntaxCheck_CurrentDocument_BrowserCompatibility", "Tools", QT_TRANSLATE_NOOP("TMainFormx", "Sprawdź zgodność z przeglądarkami..."), QT_TRANSLATE_NOOP("TMainFormx", "Sprawdź zgodność bieżącego dokumentu z przeglądarkami"), "", "", "", 0, false},
        {"ACT_SyntaxCheck_CurrentDocument_Standard_CSS1", "Tools", QT_TRANSLATE_NOOP("TMainFormx", "CSS Level 1.0"), QT_TRANSLATE_NOOP("TMainFormx", "Sprawdź zgodność bieżącego dokumentu z CSS Level 1.0"), "", "", "", 0, false},
        {"ACT_SyntaxCheck_CurrentDocument_Standard_CSS2", "Tools", QT_TRANSLATE_NOOP("TMainFormx", "CSS Level 2.0"), QT_TRANSLATE_NOOP("TMainFormx", "Sprawdź zgodność bieżącego dokumentu z CSS Level 2.0"), "", "", "", 0, false},
        {"ACT_SyntaxCheck_CurrentDocument_Standard_CSS21", "Tools", QT_TRANSLATE_NOOP("TMainFormx", "CSS Level 2.1"), QT_TRANSLATE_NOOP("TMainFormx", "Sprawdź zgodność bieżącego dokumentu z CSS Level 2.1"), "", "", "", 0, false},
        {"ACT_SyntaxCheck_CurrentDocument_Standard_CSS3", "Tools", QT_TRANSLATE_NOOP("TMainFormx", "CSS Level 3.0"), QT_TRANSLATE_NOOP("TMainFormx", "Sprawdź zgodność bieżącego dokumentu z CSS Level 3.0"), "", "", "", 0, false},
        {"ACT_SyntaxCheck_CurrentDocument_Standard_CSSm1", "Tools", QT_TRANSLATE_NOOP("TMainFormx", "CSS Mobile Profile 1.0"), QT_TRANSLATE_NOOP("TMainFormx", "Sprawdź zgodność bieżącego dokumentu z CSS Mobile Profile 1.0"), "", "", "", 0, false},
        {"ACT_SyntaxCheck_CurrentDocument_Standard_CSStv1", "Tools", QT_TRANSLATE_NOOP("TMainFormx", "CSS TV Profile 1.0"), QT_TRANSLATE_NOOP("TMainFormx", "Sprawdź zgodność bieżącego dokumentu z CSS TV Profile 1.0"), "", "", "", 0, false},
        {"ACT_SyntaxCheck_CurrentProject_Tags", "Tools", QT_TRANSLATE_NOOP("TMainFormx", "Sprawdź składnię znaczników w projekcie"), QT_TRANSLATE_NOOP("TMainFormx", "Sprawdź składnię znaczników dokumentów bieżącego projektu"), "", "", "", 0, false},
        {"ACT_SyntaxCheck_CurrentProject_Css", "Tools", QT_TRANSLATE_NOOP("TMainFormx", "Sprawdź składnię CSS w projekcie"), QT_TRANSLATE_NOOP("TMainFormx", "Sprawdź składnię arkuszy stylów bieżącego projektu"), "", "", "", 0, false},
        {"ACT_SyntaxCheck_CurrentProject_TagsAndCss", "Tools", QT_TRANSLATE_NOOP("TMainFormx", "Sprawdź składnię znaczników i CSS w projekcie"), QT_TRANSLATE_NOOP("TMainFormx", "Sprawdź składnię znaczników i arkuszy stylów bieżącego projektu"), "", "", "", 0, false},
        {"ACT_SyntaxCheck_CurrentProject_BrowserCompatibility", "Tools", QT_TRANSLATE_NOOP("TMainFormx", "Sprawdź zgodność projektu z przeglądarkami..."), QT_TRANSLATE_NOOP("TMainFormx", "Sprawdź zgodność bieżącego projektu z przeglądarkami"), "", "", "", 0, false},
        {"ACT_SyntaxCheck_CurrentProject_Standard_CSS1", "Tools", QT_TRANSLATE_NOOP("TMainFormx", "CSS Level 1.0 w projekcie"), QT_TRANSLATE_NOOP("TMainFormx", "Sprawdź zgodność bieżącego projektu z CSS Level 1.0"), "", "", "", 0, false},
        {"ACT_SyntaxCheck_CurrentProject_Standard_CSS2", "Tools", QT_TRANSLATE_NOOP("TMainFormx", "CSS Level 2.0 w projekcie"), QT_TRANSLATE_NOOP("TMainFormx", "Sprawdź zgodność bieżącego projektu z CSS Level 2.0"), "", "", "", 0, false},
        {"ACT_SyntaxCheck_CurrentProject_Standard_CSS21", "Tools", QT_TRANSLATE_NOOP("TMainFormx", "CSS Level 2.1 w projekcie"), QT_TRANSLATE_NOOP("TMainFormx", "Sprawdź zgodność bieżącego projektu z CSS Level 2.1"), "", "", "", 0, false},
        {"ACT_SyntaxCheck_CurrentProject_Standard_CSS3", "Tools", QT_TRANSLATE_NOOP("TMainFormx", "CSS Level 3.0 w projekcie"), QT_TRANSLATE_NOOP("TMainFormx", "Sprawdź zgodność bieżącego projektu z CSS Level 3.0"), "", "", "", 0, false},
        {"ACT_SyntaxCheck_CurrentProject_Standard_CSSm1", "Tools", QT_TRANSLATE_NOOP("TMainFormx", "CSS Mobile Profile 1.0 w projekcie"), QT_TRANSLATE_NOOP("TMainFormx", "Sprawdź zgodność bieżącego projektu z CSS Mobile Profile 1.0"), "", "", "", 0, false},
        {"ACT_SyntaxCheck_CurrentProject_Standard_CSStv1", "Tools", QT_TRANSLATE_NOOP("TMainFormx", "CSS TV Profile 1.0 w projekcie"), QT_TRANSLATE_NOOP("TMainFormx", "Sprawdź zgodność bieżącego projektu z CSS TV Profile 1.0"), "", "", "", 0, false},
        {"BTN_VerifyLinks", "", QT_TRANSLATE_NOOP("TMainFormx", "Sprawdź odsyłacze"), QT_TRANSLATE_NOOP("TMainFormx", "Sprawdź odsyłacze bieżącego dokumentu"), "", "", "", 0, true},
        // Publishing, packages, the terminal and the browsers.
        {"ACT_PublishOpenDocument", "Tools", QT_TRANSLATE_NOOP("TMainFormx", "Publikuj bieżący w sieci"), QT_TRANSLATE_NOOP("TMainFormx", "Publikuj bieżący dokument w sieci"), "", "", "document-send", 0, false},
        {"ACT_PublishOpenDocuments", "Tools", QT_TRANSLATE_NOOP("TMainFormx", "Publikuj otwarte w sieci"), QT_TRANSLATE_NOOP("TMainFormx", "Publikuj wszystkie otwarte dokumenty w sieci"), "", "", "", 0, false},
        {"ACT_AddFrameworks", "Tools", QT_TRANSLATE_NOOP("TMainFormx", "Dodaj lub zaktualizuj pakiety NPM"), QT_TRANSLATE_NOOP("TMainFormx", "Dodaj lub zaktualizuj pakiety NPM"), "", "", "system-software-install", 0, false},
        {"ACT_Terminal", "Tools", QT_TRANSLATE_NOOP("TMainFormx", "Terminal"), QT_TRANSLATE_NOOP("TMainFormx", "Terminal w panelu wyników"), "", "", "utilities-terminal", 0, false},
        {"ACT_SearchPageBrowsers", "Tools", QT_TRANSLATE_NOOP("TMainFormx", "Poszukaj przeglądarek"), QT_TRANSLATE_NOOP("TMainFormx", "Poszukaj przeglądarek zainstalowanych w systemie"), "", "", "system-search", 0, false},
        // HTML Help.
        {"ACT_HTMLHelpCompile", "HTMLHelp", QT_TRANSLATE_NOOP("TMainFormx", "Kompiluj dokument HTML Help"), QT_TRANSLATE_NOOP("TMainFormx", "Kompiluj dokument HTML Help"), "", "", "", 0, false},
        {"ACT_HTMLHelpCompileFolder", "HTMLHelp", QT_TRANSLATE_NOOP("TMainFormx", "Kompilacja folderu do HTML Help"), QT_TRANSLATE_NOOP("TMainFormx", "Kompilacja folderu do HTML Help"), "", "", "", 0, false},
        {"ACT_HTMLHelpPreview", "HTMLHelp", QT_TRANSLATE_NOOP("TMainFormx", "Podgląd skompilowanego pliku HTML Help"), QT_TRANSLATE_NOOP("TMainFormx", "Podgląd skompilowanego pliku HTML Help"), "", "", "", 0, false},
        {"ACT_HTMLHelpRunWorkshop", "HTMLHelp", QT_TRANSLATE_NOOP("TMainFormx", "Uruchomienie programu MS HTML Help Workshop"), QT_TRANSLATE_NOOP("TMainFormx", "Uruchomienie programu MS HTML Help Workshop"), "", "", "", 0, false},
        {"ACT_HTMLHelpTOCEditor", "HTMLHelp", QT_TRANSLATE_NOOP("TMainFormx", "Edytor spisu treści HTML Help"), QT_TRANSLATE_NOOP("TMainFormx", "Edytor spisu treści HTML Help"), "", "", "", 0, false},
        {"ACT_HTMLHelpIDXEditor", "HTMLHelp", QT_TRANSLATE_NOOP("TMainFormx", "Edytor indeksu HTML Help"), QT_TRANSLATE_NOOP("TMainFormx", "Edytor indeksu HTML Help"), "", "", "", 0, false},
        {"ACT_HTMLHelpHHPEditor", "HTMLHelp", QT_TRANSLATE_NOOP("TMainFormx", "Edytor projektu HHP HTML Help"), QT_TRANSLATE_NOOP("TMainFormx", "Edytor projektu HHP HTML Help"), "", "", "", 0, false},
        {"ACT_HTMLHelpCompilerInfo", "HTMLHelp", QT_TRANSLATE_NOOP("TMainFormx", "Informacja dla kompilatora"), QT_TRANSLATE_NOOP("TMainFormx", "Informacja dla kompilatora HTML Help"), "", "", "", 0, false},
        // The transfer queue and the remote panel.
        {"ACT_FTP_StartQueue", "FTP", QT_TRANSLATE_NOOP("TMainFormx", "Uruchom kolejkę plików"), QT_TRANSLATE_NOOP("TMainFormx", "Uruchom kolejkę plików do przesłania"), "Shift+Alt+F", "", "network-transmit", 0, false},
        {"ACT_FTP_Connect_Selected_Server", "FTP", QT_TRANSLATE_NOOP("TMainFormx", "Połącz z wybranym serwerem"), QT_TRANSLATE_NOOP("TMainFormx", "Połącz z serwerem wybranym w panelu serwerów"), "", "", "network-idle", 0, false},
        {"ACT_FTP_Server_Search", "FTP", QT_TRANSLATE_NOOP("TMainFormx", "Wyszukaj serwer na liście"), QT_TRANSLATE_NOOP("TMainFormx", "Wyszukaj serwer na liście serwerów"), "", "", "", 0, false},
    };
    // The table returned is complete after the first call and does not change afterwards, so a
    // caller may keep pointers to its rows but must not try to edit or free them. The visible
    // texts in it are still the Polish source strings. They also act as lookup keys for Qt
    // translations: rewording a caption, even by one character or an escaped quote as in the
    // "Lorem ipsum..." row, stops the existing translation from matching until the translation
    // files are updated too.
    return list;
}

// Lays out the top level of the Tools menu. Commands used on their own are listed directly, and
// larger families are reached through eight submenus whose contents come from ToolSubmenuDefs. The
// two functions have to be read together: this one fixes where a submenu sits, the other fixes its
// title and items. A submenu added there stays out of reach until an entry here, or in another
// submenu, refers to it.
const TMenuDef& ToolMenuDef() {
    // An entry with ">" must match the first string of a definition in ToolSubmenuDefs once that
    // sign is removed: ">MMNU_Narz_Tabele" leads to "MMNU_Narz_Tabele", which holds the six table
    // commands. Without the sign the same text would be read as an action id, and no action in
    // ToolActionDefs has that id. BTN_VerifyLinks sits directly in this menu beside the syntax
    // check submenu rather than inside it. Each "-" stands between two groups, never first or
    // last, so moving a whole group means moving its separator along with it.
    static const TMenuDef menu = {"MainMenu_Narzedzia", "&Narzędzia",
        {"MainMenu_Narzedzia_DocType", "-", "MainMenu_Narzedzia_Odnosnik", "MainMenu_Narzedzia_Grafika",
         "MainMenu_Narzedzia_Czcionka", "MainMenu_Narzedzia_Linia", "MainMenu_Narzedzia_Lista",
         "MainMenu_Narzedzia_Komentarz", "-", "MMNU_Narz_Meta", "MMNU_Narz_Body", "-", ">MMNU_Narz_Tabele",
         ">MMNU_Narz_Formularze", ">MMNU_Narz_Multimedia", ">MMNU_Narz_Skrypty", ">MMNU_Narz_Generatory", "-",
         ">MMNU_Narz_SyntaxCheck", "BTN_VerifyLinks", "-", ">PMNU_Tools_HTMLHelp", ">MMNU_Narz_FTP", "-",
         "ACT_AddFrameworks", "ACT_Terminal", "ACT_SearchPageBrowsers"}};
    // Returns the shared constant menu, which still holds unresolved ids. Turning them into
    // actions and submenus is left to whoever reads it, and that reader needs both ToolActionDefs
    // and ToolSubmenuDefs to resolve all of the entries.
    return menu;
}

// Supplies the titles and contents of the submenus that open from the Tools menu. The list is flat
// although the menus are nested: eight of its ten definitions are referred to by ToolMenuDef, and
// the two for CSS standards are referred to by the syntax check submenu. The path to one check is
// thus ToolMenuDef, then "MMNU_Narz_SyntaxCheck", then "MMNU_Narz_CssStandard_Doc", and finally
// the action id for the chosen standard.
const std::vector<TMenuDef>& ToolSubmenuDefs() {
    // A definition may refer to one that comes later: "MMNU_Narz_SyntaxCheck" names both CSS
    // standard menus, and these follow it in the list. A reader must therefore find submenus by
    // id, and cannot count on a child having been met before its parent. Nothing here prevents a
    // cycle, so do not let a submenu refer to itself or to a menu above it. The grouping of
    // actions does not decide the submenu: "MMNU_Narz_FTP" joins the two publishing commands from
    // the "Tools" group with three from the "FTP" group. Titles are marked for translation in the
    // same context as the action texts.
    static const std::vector<TMenuDef> menus = {
        {"MMNU_Narz_Tabele", QT_TRANSLATE_NOOP("TMainFormx", "Tabele"),
         {"MainMenu_Narzedzia_Tabele_Szybka", "MainMenu_Narzedzia_Tabele_BSzybka", "MMNU_Narzedzia_Tabele_TabEd", "-",
          "MainMenu_Narzedzia_Tabele_Tabela", "MainMenu_Narzedzia_Tabele_Caption", "MainMenu_Narzedzia_Tabele_Komorka"}},
        {"MMNU_Narz_Formularze", QT_TRANSLATE_NOOP("TMainFormx", "Formularze"),
         {"MainMenu_Narzedzia_Formularze_Form", "MainMenu_Narzedzia_Formularze_FSelect",
          "MainMenu_Narzedzia_Formularze_Ftext"}},
        {"MMNU_Narz_Multimedia", QT_TRANSLATE_NOOP("TMainFormx", "Grafika i multimedia"),
         {"MainMenu_Wyswietl_Mapa", "MMNU_Tools_Multimedia", "MainMenu_Wyswietl_Embed", "MainMenu_Wyswietl_BgSound", "-",
          "MMNU_Narzedzia_Inne_Galeria", "MMNU_GFX_Converter"}},
        {"MMNU_Narz_Skrypty", QT_TRANSLATE_NOOP("TMainFormx", "Skrypty i obiekty"),
         {"MainMenu_Narzedzia_JS_skrypt", "MMNU_Tools_JS_NoScript", "MMNU_Narz_Java_Okno", "MainMenu_Narzedzia_JS_alert",
          "-", "MainMenu_Narzedzia_Inne_Java", "MainMenu_Narzedzia_Inne_Activex", "MMNU_Narzedzia_Inne_Object",
          "MMNU_Narz_Java_Parametr"}},
        {"MMNU_Narz_Generatory", QT_TRANSLATE_NOOP("TMainFormx", "Generatory i kreatory"),
         {"MMNU_Narzedzia_Inne_SpisTresci", "ACT_KeywordBuilder", "ACT_LoremIpsum", "-", "MMNU_Tools_Geniek",
          "MMNU_Tools_XsltWizard"}},
        {"MMNU_Narz_SyntaxCheck", QT_TRANSLATE_NOOP("TMainFormx", "Sprawdzanie składni"),
         {"ACT_SyntaxCheck_CurrentDocument_Tags", "ACT_SyntaxCheck_CurrentDocument_Css",
          "ACT_SyntaxCheck_CurrentDocument_TagsAndCss", "ACT_SyntaxCheck_CurrentDocument_TagsW3C",
          "ACT_SyntaxCheck_CurrentDocument_CSSW3C", "ACT_SyntaxCheck_CurrentDocument_BrowserCompatibility",
          ">MMNU_Narz_CssStandard_Doc", "-", "ACT_SyntaxCheck_CurrentProject_Tags", "ACT_SyntaxCheck_CurrentProject_Css",
          "ACT_SyntaxCheck_CurrentProject_TagsAndCss", "ACT_SyntaxCheck_CurrentProject_BrowserCompatibility",
          ">MMNU_Narz_CssStandard_Project"}},
        {"MMNU_Narz_CssStandard_Doc", QT_TRANSLATE_NOOP("TMainFormx", "Zgodność bieżącego ze standardem CSS"),
         {"ACT_SyntaxCheck_CurrentDocument_Standard_CSS1", "ACT_SyntaxCheck_CurrentDocument_Standard_CSS2",
          "ACT_SyntaxCheck_CurrentDocument_Standard_CSS21", "ACT_SyntaxCheck_CurrentDocument_Standard_CSS3",
          "ACT_SyntaxCheck_CurrentDocument_Standard_CSSm1", "ACT_SyntaxCheck_CurrentDocument_Standard_CSStv1"}},
        {"MMNU_Narz_CssStandard_Project", QT_TRANSLATE_NOOP("TMainFormx", "Zgodność projektu ze standardem CSS"),
         {"ACT_SyntaxCheck_CurrentProject_Standard_CSS1", "ACT_SyntaxCheck_CurrentProject_Standard_CSS2",
          "ACT_SyntaxCheck_CurrentProject_Standard_CSS21", "ACT_SyntaxCheck_CurrentProject_Standard_CSS3",
          "ACT_SyntaxCheck_CurrentProject_Standard_CSSm1", "ACT_SyntaxCheck_CurrentProject_Standard_CSStv1"}},
        {"PMNU_Tools_HTMLHelp", QT_TRANSLATE_NOOP("TMainFormx", "HTML Help"),
         {"ACT_HTMLHelpCompile", "ACT_HTMLHelpCompileFolder", "ACT_HTMLHelpPreview", "ACT_HTMLHelpRunWorkshop", "-",
          "ACT_HTMLHelpHHPEditor", "ACT_HTMLHelpTOCEditor", "ACT_HTMLHelpIDXEditor", "-", "ACT_HTMLHelpCompilerInfo"}},
        {"MMNU_Narz_FTP", QT_TRANSLATE_NOOP("TMainFormx", "Publikowanie i FTP"),
         {"ACT_PublishOpenDocument", "ACT_PublishOpenDocuments", "-", "ACT_FTP_StartQueue",
          "ACT_FTP_Connect_Selected_Server", "ACT_FTP_Server_Search"}},
    };
    // The position of a definition in the returned list has no effect on where its submenu
    // appears, because the parent menus place it by id. Definitions can be reordered freely, but
    // an id must stay unique in the list, or a lookup by id could no longer tell the two menus
    // apart.
    return menus;
}

} // namespace app
