// The "Narzędzia" menu: the tag dialogs, the table, form, graphics and script tools, the
// generators and wizards, the syntax checks, HTML Help, the transfer queue and
// publishing, the terminal and the packages of a project.
#include "app/action_areas.h"

namespace app {

const std::vector<TActionDef>& ToolActionDefs() {
    static const std::vector<TActionDef> list = {
        {"MainMenu_Narzedzia_DocType", "Tools", "Szybki start", "Deklaracja typu dokumentu i szkielet nowej strony", "Ctrl+Shift+Q", "", "document-new", 0, false},
        // Tag dialogs.
        {"MainMenu_Narzedzia_Odnosnik", "Tools", "Edytor odsyłaczy", "Wstawianie odsyłaczy URL i email", "Ctrl+Shift+A", "", "insert-link", 0, false},
        {"MainMenu_Narzedzia_Grafika", "Tools", "Wstawienie grafiki", "Wstawianie obrazów do dokumentu", "Ctrl+Shift+I", "", "insert-image", 0, false},
        {"MainMenu_Narzedzia_Czcionka", "Tools", "Formatowanie tekstu", "Właściwości tekstu - krój, wyrównanie, itp.", "", "", "preferences-desktop-font", 0, false},
        {"MainMenu_Narzedzia_Linia", "Tools", "Wstawienie poziomej linii", "Pozioma linia rozdzielająca <hr>", "", "", "", 0, false},
        {"MainMenu_Narzedzia_Lista", "Tools", "Edytor list wyliczeniowych", "Lista wyliczeniowa <ul><ol><dl>", "Ctrl+Shift+L", "", "format-indent-more", 0, false},
        {"MainMenu_Narzedzia_Komentarz", "Tools", "Wstawienie komentarza", "Wstawianie komentarza do dokumentu", "Ctrl+Shift+K", "", "accessories-text-editor", 0, false},
        {"MMNU_Narz_Meta", "Tools", "Edytor sekcji <META>", "Edycja metadanych dokumentu", "Ctrl+Shift+M", "", "document-properties", 0, false},
        {"MMNU_Narz_Body", "Tools", "Edytor sekcji <BODY>", "Edycja właściwości treści dokumentu", "Ctrl+Shift+B", "", "", 0, false},
        // Tables.
        {"MainMenu_Narzedzia_Tabele_Szybka", "Tools", "Szkielet tabeli", "Szkielet tabeli", "", "", "input-dialpad", 0, false},
        {"MainMenu_Narzedzia_Tabele_BSzybka", "Tools", "Bardzo szybka tabela", "Tabela o wskazanej liczbie wierszy i kolumn", "", "", "accessories-calculator", 0, false},
        {"MMNU_Narzedzia_Tabele_TabEd", "Tools", "Edytor tabel", "Wizualny edytor tabel", "", "", "applications-office", 0, false},
        {"MainMenu_Narzedzia_Tabele_Tabela", "Tools", "Edytor znacznika <TABLE>", "Edytor znacznika <table> tabeli", "", "", "", 0, false},
        {"MainMenu_Narzedzia_Tabele_Caption", "Tools", "Opis tabeli", "Opis tabeli <caption>", "", "", "", 0, false},
        {"MainMenu_Narzedzia_Tabele_Komorka", "Tools", "Komórka tabeli", "Edytor znacznika komórki tabeli <td>", "", "", "", 0, false},
        // Forms.
        {"MainMenu_Narzedzia_Formularze_Form", "Tools", "Edytor formularzy", "Generator formularzy", "", "", "document-properties", 0, false},
        {"MainMenu_Narzedzia_Formularze_FSelect", "Tools", "Lista wyboru w formularzu", "Lista wyboru", "", "", "go-bottom", 0, false},
        {"MainMenu_Narzedzia_Formularze_Ftext", "Tools", "Okienko tekstowe w formularzu", "Okienko tekstowe", "", "", "insert-text", 0, false},
        {"MMNU_Form_QSInvite", "Tools", "Formularze", "Formularze", "", "", "", 0, false},
        // Graphics and multimedia.
        {"MainMenu_Wyswietl_Mapa", "Tools", "Edytor map odsyłaczy", "Edytor map odsyłaczy odnośników <map> i <area>", "", "", "mark-location", 0, false},
        {"MMNU_Tools_Multimedia", "Tools", "Osadzenie filmów, muzyki, multimediów", "Osadzenie filmów, muzyki, multimediów", "", "", "multimedia-player", 0, false},
        {"MainMenu_Wyswietl_Embed", "Tools", "Obiekt <EMBED>", "Znacznik <embed>", "", "", "insert-object", 0, false},
        {"MainMenu_Wyswietl_BgSound", "Tools", "Wstawienie dźwięku", "Osadzenie dźwięku lub muzyki", "", "", "audio-speakers", 0, false},
        {"MMNU_Narzedzia_Inne_Galeria", "Tools", "Kreator galerii grafik", "Kreator galerii grafik", "", "", "applications-graphics", 0, false},
        {"MMNU_GFX_Converter", "Tools", "Konwerter grafik", "Konwersja wielu plików graficznych", "", "", "emblem-photos", 0, false},
        // Scripts and embedded objects.
        {"MainMenu_Narzedzia_JS_skrypt", "Tools", "Wstawienie skryptu", "Nagłówek skryptu", "", "", "applications-development", 0, false},
        {"MMNU_Tools_JS_NoScript", "Tools", "Znacznik <NOSCRIPT>", "Treść dla przeglądarek bez obsługi skryptów", "", "", "process-stop", 0, false},
        {"MMNU_Narz_Java_Okno", "Tools", "Otwarcie nowego okna", "Nowe okno z JavaScript", "", "", "window-new", 0, false},
        {"MainMenu_Narzedzia_JS_alert", "Tools", "Okienko komunikatu JavaScript", "Okienko dialogowe JavaScript", "", "", "dialog-information", 0, false},
        {"MainMenu_Narzedzia_Inne_Java", "Tools", "Wstawienie apletu Java", "Wstawianie obiektu", "", "", "applications-engineering", 0, false},
        {"MainMenu_Narzedzia_Inne_Activex", "Tools", "Wstawienie ActiveX", "Wstawianie obiektu ActiveX", "", "", "applications-system", 0, false},
        {"MMNU_Narzedzia_Inne_Object", "Tools", "Obiekt osadzony", "Obiekt osadzony <object>", "", "", "insert-object", 0, false},
        {"MMNU_Narz_Java_Parametr", "Tools", "Parametr obiektu", "Parametr obiektu <param>", "", "", "preferences-other", 0, false},
        // Generators and wizards.
        {"MMNU_generatory_Form", "Tools", "Generatory", "Generatory", "", "", "", 0, false},
        {"MMNU_Narzedzia_Inne_SpisTresci", "Tools", "Kreator spisu treści", "Kreator spisu treści", "", "", "", 0, false},
        {"ACT_KeywordBuilder", "Tools", "Generator słów kluczowych", "Generator słów kluczowych", "", "", "", 0, false},
        {"ACT_LoremIpsum", "Tools", "Generator \"Lorem ipsum...\"", "Generator tekstu \"Lorem ipsum...\"", "", "", "", 0, false},
        {"MMNU_Tools_Geniek", "Tools", "Kreator ramek", "Kreator ramek", "", "", "", 0, false},
        {"MMNU_Tools_XsltWizard", "Tools", "Kreator transformacji XSLT", "Kreator transformacji XSLT", "", "", "", 0, false},
        // Syntax checks.
        {"BTN_SyntaxCheck", "Tools", "Sprawdzanie składni", "Sprawdzanie składni dokumentu", "", "", "", 0, false},
        {"ACT_SyntaxCheck_CurrentDocument_Tags", "Tools", "Sprawdź składnię znaczników", "Sprawdź składnię znaczników bieżącego dokumentu", "", "", "", 0, false},
        {"ACT_SyntaxCheck_CurrentDocument_Css", "Tools", "Sprawdź składnię CSS", "Sprawdź składnię arkuszy stylów bieżącego dokumentu", "", "", "", 0, false},
        {"ACT_SyntaxCheck_CurrentDocument_TagsAndCss", "Tools", "Sprawdź składnię znaczników i CSS", "Sprawdź składnię znaczników i arkuszy stylów bieżącego dokumentu", "", "", "", 0, false},
        {"ACT_SyntaxCheck_CurrentDocument_TagsW3C", "Tools", "Sprawdź składnię znaczników w serwisie W3C", "Sprawdź składnię znaczników bieżącego dokumentu w serwisie W3C", "", "", "", 0, false},
        {"ACT_SyntaxCheck_CurrentDocument_CSSW3C", "Tools", "Sprawdź CSS w serwisie W3C", "Sprawdź arkusze stylów bieżącego dokumentu w serwisie W3C", "", "", "", 0, false},
        {"ACT_SyntaxCheck_CurrentDocument_BrowserCompatibility", "Tools", "Sprawdź zgodność z przeglądarkami...", "Sprawdź zgodność bieżącego dokumentu z przeglądarkami", "", "", "", 0, false},
        {"ACT_SyntaxCheck_CurrentDocument_Standard_CSS1", "Tools", "CSS Level 1.0", "Sprawdź zgodność bieżącego dokumentu z CSS Level 1.0", "", "", "", 0, false},
        {"ACT_SyntaxCheck_CurrentDocument_Standard_CSS2", "Tools", "CSS Level 2.0", "Sprawdź zgodność bieżącego dokumentu z CSS Level 2.0", "", "", "", 0, false},
        {"ACT_SyntaxCheck_CurrentDocument_Standard_CSS21", "Tools", "CSS Level 2.1", "Sprawdź zgodność bieżącego dokumentu z CSS Level 2.1", "", "", "", 0, false},
        {"ACT_SyntaxCheck_CurrentDocument_Standard_CSS3", "Tools", "CSS Level 3.0", "Sprawdź zgodność bieżącego dokumentu z CSS Level 3.0", "", "", "", 0, false},
        {"ACT_SyntaxCheck_CurrentDocument_Standard_CSSm1", "Tools", "CSS Mobile Profile 1.0", "Sprawdź zgodność bieżącego dokumentu z CSS Mobile Profile 1.0", "", "", "", 0, false},
        {"ACT_SyntaxCheck_CurrentDocument_Standard_CSStv1", "Tools", "CSS TV Profile 1.0", "Sprawdź zgodność bieżącego dokumentu z CSS TV Profile 1.0", "", "", "", 0, false},
        {"ACT_SyntaxCheck_CurrentProject_Tags", "Tools", "Sprawdź składnię znaczników w projekcie", "Sprawdź składnię znaczników dokumentów bieżącego projektu", "", "", "", 0, false},
        {"ACT_SyntaxCheck_CurrentProject_Css", "Tools", "Sprawdź składnię CSS w projekcie", "Sprawdź składnię arkuszy stylów bieżącego projektu", "", "", "", 0, false},
        {"ACT_SyntaxCheck_CurrentProject_TagsAndCss", "Tools", "Sprawdź składnię znaczników i CSS w projekcie", "Sprawdź składnię znaczników i arkuszy stylów bieżącego projektu", "", "", "", 0, false},
        {"ACT_SyntaxCheck_CurrentProject_BrowserCompatibility", "Tools", "Sprawdź zgodność projektu z przeglądarkami...", "Sprawdź zgodność bieżącego projektu z przeglądarkami", "", "", "", 0, false},
        {"ACT_SyntaxCheck_CurrentProject_Standard_CSS1", "Tools", "CSS Level 1.0 w projekcie", "Sprawdź zgodność bieżącego projektu z CSS Level 1.0", "", "", "", 0, false},
        {"ACT_SyntaxCheck_CurrentProject_Standard_CSS2", "Tools", "CSS Level 2.0 w projekcie", "Sprawdź zgodność bieżącego projektu z CSS Level 2.0", "", "", "", 0, false},
        {"ACT_SyntaxCheck_CurrentProject_Standard_CSS21", "Tools", "CSS Level 2.1 w projekcie", "Sprawdź zgodność bieżącego projektu z CSS Level 2.1", "", "", "", 0, false},
        {"ACT_SyntaxCheck_CurrentProject_Standard_CSS3", "Tools", "CSS Level 3.0 w projekcie", "Sprawdź zgodność bieżącego projektu z CSS Level 3.0", "", "", "", 0, false},
        {"ACT_SyntaxCheck_CurrentProject_Standard_CSSm1", "Tools", "CSS Mobile Profile 1.0 w projekcie", "Sprawdź zgodność bieżącego projektu z CSS Mobile Profile 1.0", "", "", "", 0, false},
        {"ACT_SyntaxCheck_CurrentProject_Standard_CSStv1", "Tools", "CSS TV Profile 1.0 w projekcie", "Sprawdź zgodność bieżącego projektu z CSS TV Profile 1.0", "", "", "", 0, false},
        {"BTN_VerifyLinks", "", "Sprawdź odsyłacze", "Sprawdź odsyłacze bieżącego dokumentu", "", "", "", 0, true},
        // Publishing, packages, the terminal and the browsers.
        {"ACT_PublishOpenDocument", "Tools", "Publikuj bieżący w sieci", "Publikuj bieżący dokument w sieci", "", "", "document-send", 0, false},
        {"ACT_PublishOpenDocuments", "Tools", "Publikuj otwarte w sieci", "Publikuj wszystkie otwarte dokumenty w sieci", "", "", "", 0, false},
        {"ACT_AddFrameworks", "Tools", "Dodaj lub zaktualizuj pakiety NPM", "Dodaj lub zaktualizuj pakiety NPM", "", "", "system-software-install", 0, false},
        {"ACT_Terminal", "Tools", "Terminal", "Terminal w panelu wyników", "", "", "utilities-terminal", 0, false},
        {"ACT_SearchPageBrowsers", "Tools", "Poszukaj przeglądarek", "Poszukaj przeglądarek zainstalowanych w systemie", "", "", "system-search", 0, false},
        // HTML Help.
        {"ACT_HTMLHelpCompile", "HTMLHelp", "Kompiluj dokument HTML Help", "Kompiluj dokument HTML Help", "", "", "", 0, false},
        {"ACT_HTMLHelpCompileFolder", "HTMLHelp", "Kompilacja folderu do HTML Help", "Kompilacja folderu do HTML Help", "", "", "", 0, false},
        {"ACT_HTMLHelpPreview", "HTMLHelp", "Podgląd skompilowanego pliku HTML Help", "Podgląd skompilowanego pliku HTML Help", "", "", "", 0, false},
        {"ACT_HTMLHelpRunWorkshop", "HTMLHelp", "Uruchomienie programu MS HTML Help Workshop", "Uruchomienie programu MS HTML Help Workshop", "", "", "", 0, false},
        {"ACT_HTMLHelpTOCEditor", "HTMLHelp", "Edytor spisu treści HTML Help", "Edytor spisu treści HTML Help", "", "", "", 0, false},
        {"ACT_HTMLHelpIDXEditor", "HTMLHelp", "Edytor indeksu HTML Help", "Edytor indeksu HTML Help", "", "", "", 0, false},
        {"ACT_HTMLHelpHHPEditor", "HTMLHelp", "Edytor projektu HHP HTML Help", "Edytor projektu HHP HTML Help", "", "", "", 0, false},
        {"ACT_HTMLHelpCompilerInfo", "HTMLHelp", "Informacja dla kompilatora", "Informacja dla kompilatora HTML Help", "", "", "", 0, false},
        // The transfer queue and the remote panel.
        {"ACT_FTP_StartQueue", "FTP", "Uruchom kolejkę plików", "Uruchom kolejkę plików do przesłania", "Shift+Alt+F", "", "network-transmit", 0, false},
        {"ACT_FTP_Connect_Selected_Server", "FTP", "Połącz z wybranym serwerem", "Połącz z serwerem wybranym w panelu serwerów", "", "", "network-idle", 0, false},
        {"ACT_FTP_Server_Search", "FTP", "Wyszukaj serwer na liście", "Wyszukaj serwer na liście serwerów", "", "", "", 0, false},
    };
    return list;
}

const TMenuDef& ToolMenuDef() {
    static const TMenuDef menu = {"MainMenu_Narzedzia", "&Narzędzia",
        {"MainMenu_Narzedzia_DocType", "-", "MainMenu_Narzedzia_Odnosnik", "MainMenu_Narzedzia_Grafika",
         "MainMenu_Narzedzia_Czcionka", "MainMenu_Narzedzia_Linia", "MainMenu_Narzedzia_Lista",
         "MainMenu_Narzedzia_Komentarz", "-", "MMNU_Narz_Meta", "MMNU_Narz_Body", "-", ">MMNU_Narz_Tabele",
         ">MMNU_Narz_Formularze", ">MMNU_Narz_Multimedia", ">MMNU_Narz_Skrypty", ">MMNU_Narz_Generatory", "-",
         ">MMNU_Narz_SyntaxCheck", "BTN_VerifyLinks", "-", ">PMNU_Tools_HTMLHelp", ">MMNU_Narz_FTP", "-",
         "ACT_AddFrameworks", "ACT_Terminal", "ACT_SearchPageBrowsers"}};
    return menu;
}

const std::vector<TMenuDef>& ToolSubmenuDefs() {
    static const std::vector<TMenuDef> menus = {
        {"MMNU_Narz_Tabele", "Tabele",
         {"MainMenu_Narzedzia_Tabele_Szybka", "MainMenu_Narzedzia_Tabele_BSzybka", "MMNU_Narzedzia_Tabele_TabEd", "-",
          "MainMenu_Narzedzia_Tabele_Tabela", "MainMenu_Narzedzia_Tabele_Caption", "MainMenu_Narzedzia_Tabele_Komorka"}},
        {"MMNU_Narz_Formularze", "Formularze",
         {"MainMenu_Narzedzia_Formularze_Form", "MainMenu_Narzedzia_Formularze_FSelect",
          "MainMenu_Narzedzia_Formularze_Ftext"}},
        {"MMNU_Narz_Multimedia", "Grafika i multimedia",
         {"MainMenu_Wyswietl_Mapa", "MMNU_Tools_Multimedia", "MainMenu_Wyswietl_Embed", "MainMenu_Wyswietl_BgSound", "-",
          "MMNU_Narzedzia_Inne_Galeria", "MMNU_GFX_Converter"}},
        {"MMNU_Narz_Skrypty", "Skrypty i obiekty",
         {"MainMenu_Narzedzia_JS_skrypt", "MMNU_Tools_JS_NoScript", "MMNU_Narz_Java_Okno", "MainMenu_Narzedzia_JS_alert",
          "-", "MainMenu_Narzedzia_Inne_Java", "MainMenu_Narzedzia_Inne_Activex", "MMNU_Narzedzia_Inne_Object",
          "MMNU_Narz_Java_Parametr"}},
        {"MMNU_Narz_Generatory", "Generatory i kreatory",
         {"MMNU_Narzedzia_Inne_SpisTresci", "ACT_KeywordBuilder", "ACT_LoremIpsum", "-", "MMNU_Tools_Geniek",
          "MMNU_Tools_XsltWizard"}},
        {"MMNU_Narz_SyntaxCheck", "Sprawdzanie składni",
         {"ACT_SyntaxCheck_CurrentDocument_Tags", "ACT_SyntaxCheck_CurrentDocument_Css",
          "ACT_SyntaxCheck_CurrentDocument_TagsAndCss", "ACT_SyntaxCheck_CurrentDocument_TagsW3C",
          "ACT_SyntaxCheck_CurrentDocument_CSSW3C", "ACT_SyntaxCheck_CurrentDocument_BrowserCompatibility",
          ">MMNU_Narz_CssStandard_Doc", "-", "ACT_SyntaxCheck_CurrentProject_Tags", "ACT_SyntaxCheck_CurrentProject_Css",
          "ACT_SyntaxCheck_CurrentProject_TagsAndCss", "ACT_SyntaxCheck_CurrentProject_BrowserCompatibility",
          ">MMNU_Narz_CssStandard_Project"}},
        {"MMNU_Narz_CssStandard_Doc", "Zgodność bieżącego ze standardem CSS",
         {"ACT_SyntaxCheck_CurrentDocument_Standard_CSS1", "ACT_SyntaxCheck_CurrentDocument_Standard_CSS2",
          "ACT_SyntaxCheck_CurrentDocument_Standard_CSS21", "ACT_SyntaxCheck_CurrentDocument_Standard_CSS3",
          "ACT_SyntaxCheck_CurrentDocument_Standard_CSSm1", "ACT_SyntaxCheck_CurrentDocument_Standard_CSStv1"}},
        {"MMNU_Narz_CssStandard_Project", "Zgodność projektu ze standardem CSS",
         {"ACT_SyntaxCheck_CurrentProject_Standard_CSS1", "ACT_SyntaxCheck_CurrentProject_Standard_CSS2",
          "ACT_SyntaxCheck_CurrentProject_Standard_CSS21", "ACT_SyntaxCheck_CurrentProject_Standard_CSS3",
          "ACT_SyntaxCheck_CurrentProject_Standard_CSSm1", "ACT_SyntaxCheck_CurrentProject_Standard_CSStv1"}},
        {"PMNU_Tools_HTMLHelp", "HTML Help",
         {"ACT_HTMLHelpCompile", "ACT_HTMLHelpCompileFolder", "ACT_HTMLHelpPreview", "ACT_HTMLHelpRunWorkshop", "-",
          "ACT_HTMLHelpHHPEditor", "ACT_HTMLHelpTOCEditor", "ACT_HTMLHelpIDXEditor", "-", "ACT_HTMLHelpCompilerInfo"}},
        {"MMNU_Narz_FTP", "Publikowanie i FTP",
         {"ACT_PublishOpenDocument", "ACT_PublishOpenDocuments", "-", "ACT_FTP_StartQueue",
          "ACT_FTP_Connect_Selected_Server", "ACT_FTP_Server_Search"}},
    };
    return menus;
}

} // namespace app
