#!/usr/bin/env python3
"""Writes vorlan_en.ts: the English forms of the interface texts, Polish as the source.

The build runs it (into the build folder) and compiles the result with lrelease; the
forms' texts come from forms_en.tsv, the named contexts from the table below.
"""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
PLACEHOLDER = re.compile(r"%(?:[1-9]|L[1-9]|s|d|u)")
from xml.sax.saxutils import escape

ENGLISH = {
    "TMainFormx": [
        ("&Plik", "&File"), ("P&rojekty", "P&rojects"), ("&Edycja", "&Edit"), ("&Szukaj", "&Search"),
        ("Kod &HTML", "HTML &code"), ("Pisowni&a", "Spellin&g"), ("&Narzędzia", "&Tools"), ("&Wyświetl", "&View"),
        ("Pomo&c", "&Help"),
        ("Główny pasek", "Main toolbar"), ("Często używane", "Frequently used"), ("Paski narzędzi", "Toolbars"),
        ("Odsyłacze, tekst i formatowanie", "Links, text and formatting"), ("Tabele i formularze", "Tables and forms"),
        ("Grafika i multimedia", "Graphics and multimedia"), ("Java, ActiveX, SSI i inne", "Java, ActiveX, SSI and others"),
        ("Użytkownika 1", "User 1"), ("Użytkownika 2", "User 2"), ("Użytkownika 3", "User 3"),
        ("Mini pasek edytora", "Editor mini toolbar"),
        # Submenus of the menu tables.
        ("Wstaw jako", "Paste as"), ("Wiersze", "Lines"), ("Zaznaczony", "Selection"),
        ("Formatowanie tekstu", "Text formatting"), ("Znaczniki logiczne", "Logical markup"), ("Nagłówki", "Headings"),
        ("Akapity, bloki i wyrównanie", "Paragraphs, blocks and alignment"), ("Zmiany w dokumencie", "Document changes"),
        ("Listy", "Lists"), ("Tabele", "Tables"), ("Formularze", "Forms"), ("Struktura dokumentu", "Document structure"),
        ("Łamanie linii", "Line breaks"), ("Skrypty i obiekty", "Scripts and objects"),
        ("Generatory i kreatory", "Generators and wizards"), ("Sprawdzanie składni", "Syntax check"),
        ("Zgodność bieżącego ze standardem CSS", "CSS standard of the current document"),
        ("Zgodność projektu ze standardem CSS", "CSS standard of the project"), ("HTML Help", "HTML Help"),
        ("Publikowanie i FTP", "Publishing and FTP"),
        ("&Cofnij", "&Undo"), ("Cofnij ostatnią zmianę", "Undo the last change"),
        ("&Ponów", "&Redo"), ("Ponów cofniętą zmianę", "Redo the undone change"),
        ("&Wytnij", "Cu&t"), ("Wytnij zaznaczenie do schowka", "Cut the selection to the clipboard"),
        ("&Kopiuj", "&Copy"), ("Kopiuj zaznaczenie do schowka", "Copy the selection to the clipboard"),
        ("W&klej", "&Paste"), ("Wklej ze schowka", "Paste from the clipboard"),
        ("Zaznacz wszystko", "Select all"), ("Zaznacz cały tekst", "Select the whole text"),
        ("Wcięcie", "Indent"), ("Wcięcie zaznaczonych wierszy", "Indent the selected lines"),
        ("Cofnij wcięcie", "Unindent"), ("Cofnij wcięcie zaznaczonych wierszy", "Unindent the selected lines"),
        ("&Nowy", "&New"), ("Nowy dokument", "New document"),
        ("Nowy wg domyślnego szablonu", "New from the default template"),
        ("Nowy dokument według domyślnego szablonu", "New document from the default template"),
        ("&Otwórz...", "&Open..."), ("Otwórz dokument", "Open a document"),
        ("Otwórz z sieci...", "Open from the web..."), ("Otwórz dokument z sieci", "Open a document from the web"),
        ("Otwórz ponownie bieżący", "Reopen current"),
        ("Wczytaj bieżący dokument ponownie z dysku", "Read the current document again from disk"),
        ("Otwórz ponownie wszystkie", "Reopen all"),
        ("Wczytaj wszystkie dokumenty ponownie z dysku", "Read all documents again from disk"),
        ("Importuj...", "Import..."), ("Importuj dokumenty", "Import documents"),
        ("do HTML...", "to HTML..."), ("Eksportuj do HTML", "Export to HTML"),
        ("do RTF...", "to RTF..."), ("Eksportuj do RTF", "Export to RTF"),
        ("&Zapisz", "&Save"), ("Zapisz bieżący dokument", "Save the current document"),
        ("Zapisz &jako...", "Save &as..."),
        ("Zapisz bieżący dokument pod inną nazwą", "Save the current document under another name"),
        ("Zapisz wszystkie", "Save all"), ("Zapisz wszystkie zmienione dokumenty", "Save all modified documents"),
        ("Zamknij dokument", "Close document"), ("Zamknij bieżący dokument", "Close the current document"),
        ("Zamknij wszystkie dokumenty", "Close all documents"),
        ("Zamknij wszystkie oprócz tego", "Close all but this"),
        ("Zamknij wszystkie dokumenty oprócz bieżącego", "Close all documents but the current one"),
        ("Zamknij wszystkie na prawo od bieżącego", "Close all to the right"),
        ("Zamknij dokumenty na prawo od bieżącego", "Close the documents to the right of the current one"),
        ("Zamknij wszystkie na lewo od bieżącego", "Close all to the left"),
        ("Zamknij dokumenty na lewo od bieżącego", "Close the documents to the left of the current one"),
        ("Ustawienia drukarki...", "Printer settings..."), ("Ustawienia drukarki", "Printer settings"),
        ("Ustawienia strony...", "Page setup..."), ("Marginesy wydruku", "Print margins"),
        ("Drukuj...", "Print..."), ("Drukuj bieżący dokument", "Print the current document"),
        ("Podgląd wydruku", "Print preview"),
        ("Otwórz wszystkie z listy MRU", "Open all recent files"),
        ("Otwórz wszystkie ostatnio otwierane dokumenty", "Open all recently opened documents"),
        ("Zmień nazwę bieżącego", "Rename current"),
        ("Zmień nazwę pliku bieżącego dokumentu", "Rename the current document's file"),
        ("Zmiana nazw wielu plików", "Rename many files"),
        ("Usuń bieżący dokument", "Delete current document"),
        ("Usuń plik bieżącego dokumentu", "Delete the current document's file"),
        ("Otwórz sesję edytora", "Open editor session"), ("Otwórz zapisaną sesję edytora", "Open a saved editor session"),
        ("Zapisz sesję edytora", "Save editor session"),
        ("Zapisz listę otwartych dokumentów jako sesję", "Save the list of open documents as a session"),
        ("&Koniec", "E&xit"), ("Zakończ pracę z programem", "Quit the program"),
        ("Pomoc", "Help"), ("Pomoc programu", "Program help"), ("Pomoc kontekstowa", "Context help"),
        ("Pomoc dla edytora", "Editor help"), ("Podpowiedzi i sztuczki", "Tips and tricks"),
        ("Sprawdź, czy jest nowa wersja!", "Check for a new version!"),
        ("Sprawdź, czy jest nowa wersja", "Check for a new version"),
        ("O programie...", "About..."), ("O programie", "About the program"),
        ("Pełny ekran", "Full screen"),
        ("Pełny ekran: ukryj panele i paski narzędzi", "Full screen: hide the panels and toolbars"),
        ("Pierwszy dokument", "First document"), ("Przejdź do pierwszego dokumentu", "Go to the first document"),
        ("Ostatni dokument", "Last document"), ("Przejdź do ostatniego dokumentu", "Go to the last document"),
        ("Następny dokument", "Next document"), ("Przejdź do następnego dokumentu", "Go to the next document"),
        ("Poprzedni dokument", "Previous document"), ("Przejdź do poprzedniego dokumentu", "Go to the previous document"),
        ("Ustawienia programu", "Program settings"),
        ("Dostosuj paski, menu i skróty", "Customise toolbars, menus and shortcuts"),
        ("Dostosuj edytor, schematy i pisownię", "Customise the editor, schemes and spelling"),
        ("Tryb pracy głównego okna", "Main window working mode"),
        # Leaving the program and the online help.
        ("Czy na pewno chcesz zakończyć pracę?", "Are you sure you want to quit?"),
        ("Czy na pewno chcesz zamknąć wszystkie dokumenty?", "Are you sure you want to close all documents?"),
        ("Aktualnie działa proces w terminalu na dolnym panelu.\r\n\r\n"
         "Czy na pewno chcesz zamknąć program i zakończyć ten proces?",
         "A process is running in the terminal of the bottom panel.\r\n\r\n"
         "Are you sure you want to close the program and end this process?"),
        ("Aktualnie jesteś w trakcie wykonywania kolejki plików.\r\n\r\nCzy na pewno chcesz zamknąć program?",
         "The file queue is running.\r\n\r\nAre you sure you want to close the program?"),
        ("Pomoc on-line jest niedostępna", "Online help is unavailable"),
        ("Podgląd raportu kompilatora", "Compiler report preview"),
        ("Zwiń/rozwiń blok pod kursorem", "Fold or unfold the block at the caret"),
        ("Zwiń wszystkie bloki", "Fold all blocks"), ("Rozwiń wszystkie bloki", "Unfold all blocks"),
        ("Znacznik listy nienumerowanej <UL>", "Unordered list tag <UL>"),
        ("Spróbuj poprawić bezwzględne na względne", "Try to turn absolute links into relative ones"),
        # The tool windows.
        ("Moje projekty", "My projects"), ("Inspektor znaczników", "Tag inspector"), ("Inspektor CSS", "CSS inspector"),
        ("Szablony", "Templates"), ("Moje serwery", "My servers"), ("Narzędzia MySQL", "MySQL tools"),
        ("Nawigator", "Navigator"), ("Języki programowania", "Programming languages"),
        ("Raporty działania programu", "Program reports"),
        ("Zadania do wykonania w projekcie", "Project to-do list"), ("Edytorek Unicode", "Unicode editor"),
        ("Wieloschowek", "Multi-clipboard"), ("Paleta kolorów", "Colour palette"), ("Podgląd", "Preview"),
    ],
    # The explorer panel ("Moje projekty") and its messages.
    "TExplorer_Frame": [
        ("Pomoc", "Help"),
        ("Dokumenty HTML", "HTML documents"), ("Pliki WWW", "Web files"), ("Grafika", "Images"),
        ("Pliki tekstowe", "Text files"), ("Wszystkie pliki", "All files"),
        ("Pliki ze schematami kolorowania", "Files with colouring schemes"),
        ("Szybki filtr użytkownika", "User's quick filter"), ("Menu listy plików", "File list menu"),
        ("Edytuj (Enter)", "Edit (Enter)"), ("Otwórz często używane projektu", "Open the project's frequently used files"),
        ("Dodaj wybrany plik(i) do często używanych projektu", "Add the selected file(s) to the project's frequently used files"),
        ("Duplikat", "Duplicate"), ("Szybki podgląd", "Quick preview"), ("Zmień nazwę", "Rename"), ("Usuń", "Delete"),
        ("Przywróć z kopii zapasowej", "Restore from the backup"), ("Nowy plik", "New file"), ("Nowy folder", "New folder"),
        ("Odśwież", "Refresh"), ("Wstaw odnośnik", "Insert a link"), ("Informacje o dokumencie", "Document information"),
        ("Wyszukaj lub wyszukaj i zamień", "Search or search and replace"),
        ("Konwertuj znaki narodowe na...", "Convert national characters to..."),
        ("Zaznaczanie elementów", "Selecting items"), ("Zaznacz wszystko", "Select all"),
        ("Zaznacz wg rozszerzeń", "Select by extension"), ("Zaznacz wg nazw plików", "Select by file name"),
        ("Filtr plików", "File filter"), ("Ustaw szybki filtr użytkownika", "Set the user's quick filter"),
        ("Wyświetl tylko nowsze od daty ...", "Show only files newer than a date ..."),
        ("Otwórz folder w nowym oknie", "Open the folder in a new window"), ("Ulubione foldery", "Favourite folders"),
        ("Dodaj folder do ulubionych", "Add the folder to the favourites"), ("Usuń z ulubionych", "Remove from the favourites"),
        ("Widok", "View"), ("Duże ikony", "Large icons"), ("Małe ikony", "Small icons"), ("Lista", "List"),
        ("Szczegóły", "Details"), ("Miniatury", "Thumbnails"),
        ("Nazwa", "Name"), ("Rozmiar", "Size"), ("Typ", "Type"), ("Zmodyfikowany", "Modified"),
        (" Zaznaczonych: %1/%2", " Selected: %1/%2"), (" Obiektów: %1", " Items: %1"),
        ("Wstawia odnośnik do wybranego pliku", "Inserts a link to the selected file"),
        ("Dołącz do dokumentu", "Attach to the document"),
        ("Dołącza wybrany arkusz stylów do dokumentu", "Attaches the selected style sheet to the document"),
        ("Dołącza wybrany skrypt do dokumentu", "Attaches the selected script to the document"),
        ("Wstaw do dokumentu", "Insert into the document"),
        ("Wstawia wybraną grafikę do dokumentu", "Inserts the selected image into the document"),
        ("Wstawia wybrany plik dźwiękowy do dokumentu", "Inserts the selected sound file into the document"),
        ("Wstawia wybrany aplet Javy do dokumentu", "Inserts the selected Java applet into the document"),
        ("Uwaga!", "Warning!"), ("Błąd!", "Error!"), ("Informacja", "Information"), ("Pytanie", "Question"),
        ("Potwierdzenie", "Confirmation"),
        ("Wystąpił błąd odczytu ustawień projektu \"%1\"", "The settings of the project \"%1\" could not be read"),
        ("Wystąpił błąd zapisu ustawień projektu \"%1\"", "The settings of the project \"%1\" could not be written"),
        ("Nazwa folderu nie może zawierać znaków \"%1\"\r\n\r\nPodaj inną nazwę dla tego folderu!",
         "A folder name cannot contain the characters \"%1\"\r\n\r\nPlease give the folder another name!"),
        ("Nazwa pliku nie może zawierać znaków \"%1\"\r\n\r\nPodaj inną nazwę dla tego pliku!",
         "A file name cannot contain the characters \"%1\"\r\n\r\nPlease give the file another name!"),
        ("Folder o takiej nazwie już istnieje!\r\n\r\nPodaj inną nazwę dla tego folderu!",
         "A folder of that name already exists!\r\n\r\nPlease give the folder another name!"),
        ("Plik o takiej nazwie już istnieje!\r\n\r\nPodaj inną nazwę dla tego pliku!",
         "A file of that name already exists!\r\n\r\nPlease give the file another name!"),
        ("Błąd podczas próby zmiany nazwy folderu\r\n%1", "The folder could not be renamed\r\n%1"),
        ("Dokument \"%1\" jest otwarty w Vorlanu.\r\n\r\nCzy chcesz zmienić jego nazwę również w edytorze?",
         "The document \"%1\" is open in Vorlan.\r\n\r\nDo you want to rename it in the editor as well?"),
        ("Błąd podczas próby zmiany nazwy pliku\r\n%1", "The file could not be renamed\r\n%1"),
        ("Zmiana nazwy", "Rename"), ("Podaj nową nazwę folderu", "Enter the folder's new name"),
        ("Podaj nową nazwę pliku", "Enter the file's new name"),
        ("Potwierdzenie usunięcia pliku", "Confirm deleting the file"),
        ("Dokument \"%1\" jest otwarty w Vorlanu. Czy chcesz go mimo to usunąć?\r\n\r\nUsunięcie pliku nie "
         "spowoduje zamknięcia go w edytorze.",
         "The document \"%1\" is open in Vorlan. Do you want to delete it anyway?\r\n\r\nDeleting the file does not "
         "close it in the editor."),
        ("Czy na pewno chcesz usunąć folder \"%1\"?", "Do you really want to delete the folder \"%1\"?"),
        ("Czy na pewno chcesz usunąć plik \"%1\"?", "Do you really want to delete the file \"%1\"?"),
        ("Potwierdzenie usunięcia folderu", "Confirm deleting the folder"),
        ("Potwierdzenie usunięcia plików", "Confirm deleting the files"),
        ("Czy na pewno chcesz usunąć zaznaczone elementy?", "Do you really want to delete the selected items?"),
        ("Nie udało się przenieść wszystkich elementów do kosza.", "Not every item could be moved to the trash."),
        ("Czy na pewno chcesz przywrócić plik z kopii zapasowej tracąc zmiany w bieżącym pliku?",
         "Do you really want to restore the file from its backup, losing the changes of the current file?"),
        ("W programie jest otwarty plik, który przywróciłeś z kopii zapasowej. Czy chcesz załadować jego nową zawartość?",
         "The file you restored from its backup is open in the program. Do you want to load its new content?"),
        ("Nowy dokument", "New document"), ("Podaj nazwę nowego dokumentu:", "Enter the new document's name:"),
        ("Plik o nazwie \"%1\" już istnieje!\r\n\r\nPodaj inną nazwę pliku!",
         "A file named \"%1\" already exists!\r\n\r\nPlease give another file name!"),
        ("Błąd przy próbie zapisania pliku na dysk", "The file could not be written to the disk"),
        ("Podaj nazwę nowego folderu:", "Enter the new folder's name:"),
        ("Folder o nazwie \"%1\" już istnieje.\r\n\r\nProszę utworzyć folder używając innej nazwy!",
         "A folder named \"%1\" already exists.\r\n\r\nPlease create the folder with another name!"),
        ("Nazwa folderu nie może zawierać znaków \"%1\"\r\n\r\nProszę utworzyć folder używając innej nazwy!",
         "A folder name cannot contain the characters \"%1\"\r\n\r\nPlease create the folder with another name!"),
        ("Nie można utworzyć folderu\r\n%1", "The folder could not be created\r\n%1"),
        ("Maska dla plików", "File mask"), ("Podaj maskę dla nazwy pliku:", "Enter a mask for the file names:"),
        ("Otwórz jako...", "Open as..."),
        ("Plik o nazwie %1 istnieje w folderze %2! Czy chcesz go nadpisać?",
         "A file named %1 exists in the folder %2! Do you want to overwrite it?"),
        ("Wyświetl pliki nowsze niż...", "Show files newer than..."),
        ("Nie można było przenieść:\r\n%1", "These could not be moved:\r\n%1"),
    ],
    "TMyAboutDlg": [("O programie", "About the program"), ("&Zamknij", "&Close")],
    # The browser-compatibility picker's column heads: yes, partly, no.
    "TDLG_BrowserCompatibility": [("T", "Y"), ("Cz", "P"), ("N", "N")],
    "TParamDlg": [
        ("Błąd!", "Error!"),
        ("Dla tego elementu nie można określać parametrów!", "Parameters cannot be set for this element!"),
    ],
    "TTipsDlg": [
        ("Podpowiedzi i sztuczki", "Tips and tricks"), ("Czy wiesz, że...", "Did you know..."),
        ("&Następna", "&Next"), ("Następna podpowiedź", "Next tip"), ("&Zamknij", "&Close"), ("Pomoc", "Help"),
    ],
    "TFRM_FirstTime": [
        ("Pierwsze uruchomienie %1 %2", "First start of %1 %2"),
        ("To jest pierwsze uruchomienie programu. Przy pierwszym uruchomieniu konieczne jest wskazanie, gdzie "
         "program ma przechowywać pliki ustawień. Sugerujemy pozostawienie domyślnej propozycji.",
         "This is the first start of the program. Please choose where the program keeps its settings files. "
         "We suggest leaving the default."),
        ("Domyślny katalog systemowy", "Default system folder"),
        ("Katalog wybrany przez użytkownika", "Folder of your choice"),
        ("&Kopiuj pliki", "&Copy files"), ("Wyjdź z aplikacji", "Quit the application"),
        ("Wybierz folder", "Choose a folder"),
        ("Wskaż folder, gdzie będą przechowywane pliki ustawień programu",
         "Choose the folder where the program's settings files will be kept"),
        ("Wybierz", "Choose"),
    ],
    "TFRM_WelcomeToV5": [
        ("Witamy w programie %1", "Welcome to %1"),
        ("Wybierz układ okna głównego:", "Choose the layout of the main window:"),
        ("Wszystkie panele", "All panels"), ("Edytor i panele plików", "Editor and file panels"),
        ("Edytor i pliki lokalne", "Editor and local files"), ("Edytor i pliki zdalne", "Editor and remote files"),
        ("Tylko edytor", "Editor only"), ("Tryb pełnoekranowy", "Full screen mode"),
        ("Paski narzędzi", "Toolbars"), ("Tryb ciemny", "Dark mode"), ("Nowy dokument", "New document"),
        ("Nowy dokument na podstawie domyślnego szablonu", "New document from the default template"),
        ("Pokazuj to okno przy uruchamianiu programu", "Show this window when the program starts"),
        ("Pomoc", "Help"), ("&Zamknij", "&Close"),
    ],
    "TSyntaxChecker": [
        ("Uwaga!", "Warning!"),
        ("Bieżący dokument nie jest dokumentem znacznikowym! Proszę skorzystać z innej funkcji weryfikacji składni.",
         "The current document is not a markup document! Please use another syntax check."),
        ("Bieżący dokument nie jest dokumentem znacznikowym ani arkuszem CSS! Proszę skorzystać z innej funkcji "
         "weryfikacji składni.",
         "The current document is neither a markup document nor a CSS style sheet! Please use another syntax check."),
        ("Bieżący dokument nie jest dokumentem HTML ani arkuszem stylów CSS!",
         "The current document is neither an HTML document nor a CSS style sheet!"),
        ("Przed skorzystaniem z funkcji weryfikacji składni online, proszę zapisać dokument na dysku!",
         "Please save the document to disk before using the online syntax check!"),
        ("Przed skorzystaniem z funkcji weryfikacji składni, proszę zapisać dokument na dysku!",
         "Please save the document to disk before using the syntax check!"),
        ("Dokument podglądu dla bieżącego dokumentu nie jest dokumentem znacznikowym! Proszę skorzystać z innej "
         "funkcji weryfikacji składni.",
         "The preview document of the current document is not a markup document! Please use another syntax check."),
        ("Dokument podglądu dla bieżącego dokumentu nie jest dokumentem znacznikowym ani arkuszem CSS! Proszę "
         "skorzystać z innej funkcji weryfikacji składni.",
         "The preview document of the current document is neither a markup document nor a CSS style sheet! "
         "Please use another syntax check."),
        ("Dokument podglądu dla bieżącego dokumentu nie jest dokumentem HTML ani arkuszem stylów CSS!",
         "The preview document of the current document is neither an HTML document nor a CSS style sheet!"),
    ],
    "TExtSzukDlg": [
        ("Zmienne", "Variables"), ("Wstaw zmienną do pola \"Zamień na\"", "Insert a variable into the \"Replace with\" field"),
        ("Wartość zmiennej: nazwa pliku bez ścieżki dostępu", "Variable value: file name without its path"),
        ("Wartość zmiennej: nazwa pliku wraz ze ścieżką dostępu", "Variable value: file name with its path"),
        ("Wartość zmiennej: ścieżka dostępu bez nazwy pliku", "Variable value: path without the file name"),
        ("Wartość zmiennej: Nazwa pliku ze ścieżką względną (tylko projekt WWW)",
         "Variable value: file name with its relative path (web projects only)"),
        ("Wartość zmiennej: Ścieżka względna pliku w projekcie WWW", "Variable value: the file's relative path in the web project"),
        ("Wartość zmiennej: Data i czas modyfikacji pliku", "Variable value: the file's modification date and time"),
        ("Wartość zmiennej: Status dokumentu", "Variable value: document status"),
        ("Wartość zmiennej: Komentarz pliku", "Variable value: file comment"),
        ("Wartość zmiennej: Ostatni autor pliku", "Variable value: the file's last author"),
        ("Wartość zmiennej: Bieżąca data", "Variable value: current date"),
        ("Wartość zmiennej: Bieżący czas", "Variable value: current time"),
        ("Wartość zmiennej: Bieżąca data i czas", "Variable value: current date and time"),
        ("Znaki specjalne", "Special characters"), ("Pokaż znaki specjalne", "Show special characters"),
        ("Zawijanie wierszy", "Word wrap"), ("Zawijaj wiersze", "Wrap lines"),
        ("Wyczyść", "Clear"), ("Wyczyść pola", "Clear the fields"),
        ("Wyczyść pole \"Znajdź\"", "Clear the \"Find\" field"),
        ("Wyczyść pole \"Zamień na\"", "Clear the \"Replace with\" field"), ("Wyczyść oba pola", "Clear both fields"),
        ("Wklej do \"Znajdź\"", "Paste into \"Find\""), ("Wklej do \"Zamień na\"", "Paste into \"Replace with\""),
        ("Wstaw tekst zaznaczony w dokumencie do pola \"Znajdź\"",
         "Insert the text selected in the document into the \"Find\" field"),
        ("Wstaw tekst zaznaczony w dokumencie do pola \"Zamień na\"",
         "Insert the text selected in the document into the \"Replace with\" field"),
        ("&Pomoc", "&Help"), ("Zwiń okno", "Roll up"), ("Rozwiń okno", "Roll down"),
        ("Dodaj szablon", "Add preset"), ("Podaj nazwę nowego szablonu", "Enter the name of the new preset"),
    ],
    "TFRM_MapEdt": [
        ("Jednostki:", "Units:"), ("piksele", "pixels"), ("centymetry", "centimetres"), ("milimetry", "millimetres"),
        ("cale", "inches"),
    ],
    "TFRM_XsltWizard": [
        ("dokumenty z wybranego projektu", "documents of a chosen project"),
        ("Projekt z dokumentami XML", "Project with XML documents"), ("Rozszerzenia:", "Extensions:"),
        ("Musisz wskazać projekt, którego zawartość zostanie przekształcona!",
         "You must choose the project whose contents will be transformed!"),
    ],
    "Settings": [
        ("Formatowanie kodu", "Code formatting"),
        ("Ustawienia formatowania tagów", "Tag formatting settings"),
        ("Ustawienia formatowania CSS", "CSS formatting settings"),
        ("Ustawienia formatowania Tidy(r)", "Tidy(r) formatting settings"),
        ("Ustawienia formatowania skryptowych", "Script formatting settings"),
        ("Edytuj", "Edit"), ("Usuń", "Delete"), ("Dodaj", "Add"), ("Zmień nazwę", "Rename"),
        ("Ustawienia JavaScript", "JavaScript settings"), ("Ustawienia PHP", "PHP settings"),
        ("Typy dokumentów do deminimizacji:", "Document types to unminify:"),
        ("Ustawienia formatowania znaczników: %1", "Tag formatting settings: %1"),
        ("Ustawienia formatowania: %1", "Formatting settings: %1"),
        ("Podaj nazwę", "Enter a name"), ("Podaj nazwę nowych ustawień:", "Enter the name of the new settings:"),
        ("Czy na pewno chcesz usunąć zaznaczoną pozycję?", "Do you really want to delete the selected item?"),
        ("Błąd!", "Error!"), ("Nazwa zawiera niedozwolone znaki!", "The name contains characters that are not allowed!"),
        ("Ustawienia o tej nazwie już istnieją!", "Settings with this name already exist!"),
        ("Przypisana ikonka:", "Assigned icon:"), ("Zmień ikonę na:", "Change the icon to:"), ("Ikona %1", "Icon %1"),
        ("Przypisz wybraną ikonę", "Assign the chosen icon"),
    ],
    "TFRM_PreviewDocSett": [
        ("Ustawienia pośredniego podglądu", "Indirect preview settings"),
        ("Nie używaj dokumentu podglądu", "Do not use a preview document"),
        ("Przeglądaj za pomocą dokumentu podglądu:", "Preview through the preview document:"),
        ("Używaj dokumentu podglądu z projektu:", "Use the project's preview document:"),
        ("przekazuj następujące parametry przy podglądzie:", "pass these parameters to the preview:"),
        ("Nazwa", "Name"), ("Wartość", "Value"), ("Dodaj", "Add"), ("Edytuj", "Edit"), ("Usuń", "Delete"),
        ("Wyczyść", "Clear"), ("&OK", "&OK"), ("&Anuluj", "&Cancel"), ("&Pomoc", "&Help"),
        ("(plik nie należy do żadnego projektu)", "(the file belongs to no project)"),
        ("(brak przypisanego dokumentu podglądu)", "(no preview document assigned)"),
        ("Ustaw dokument podglądu", "Set the preview document"),
        ("Nowy parametr", "New parameter"), ("Edycja parametru", "Edit parameter"),
        ("Czy na pewno chcesz usunąć wszystkie parametry z listy?", "Do you really want to remove all parameters from the list?"),
        ("Błąd!", "Error!"), ("Wskazany dokument podglądu nie istnieje!", "The chosen preview document does not exist!"),
        ("Uwaga!", "Warning!"),
        ("Aby funkcja przekazywania dodatkowych parametrów przy podglądzie działała poprawnie, musi być uaktywniona "
         "opcja mapowania przy podglądzie.",
         "For the preview parameters to be passed, a preview mapping must be active."),
    ],
    "TFRM_PreviewDocSettParam": [
        ("Parametr", "Parameter"), ("Nazwa parametru:", "Parameter name:"), ("Wartość parametru:", "Parameter value:"),
        ("&OK", "&OK"), ("&Anuluj", "&Cancel"), ("Uwaga!", "Warning!"),
        ("Musisz wpisać nazwę parametru i jego wartość!", "You must enter the parameter's name and value!"),
    ],
    "TDocInfo_DLG": [
        ("Wymuszone dołączanie", "Forced includes"),
    ],
    "TProjects": [
        ("Informacja", "Information"),
        ("Nie można przełączyć projektu, gdy kolejka publikacji plików jest w trakcie wykonywania, a opcja "
         "pamiętania kolejki plików dla projektów jest włączona!",
         "The project cannot be switched while the publishing queue is running and each project keeps its own queue!"),
        ("Aktualnie posiadasz nawiązane połączenie z serwerem \"%1\".\r\n\r\nCzy chcesz je zerwać i przełączyć się "
         "na serwer \"%2\"?",
         "You are connected to the server \"%1\".\r\n\r\nDo you want to disconnect and switch to the server \"%2\"?"),
    ],
}


# Contexts whose texts are only theirs.
OWN_CONTEXTS = {"TDLG_BrowserCompatibility"}


def Xml(text):
    # A carriage return as a reference: XML readers turn a raw CR LF into LF, and the sources
    # keep the Windows line ends of the designed messages.
    return escape(text).replace("\r", "&#13;")


def FormPairs():
    """The forms' texts, with a text for each Polish text that ends in a blank and has its
    argument appended in the code (its English then ends the same way)."""
    import collect_texts
    pairs = list(collect_texts.ReadTable().items())
    # The texts of the named contexts serve the forms too, where a form shows the same text
    # (but for the contexts of single letters, which mean something else elsewhere).
    known = set(pl for pl, _ in pairs)
    for context, more in ENGLISH.items():
        if context in OWN_CONTEXTS:
            continue
        for pl, en in more:
            if pl not in known:
                known.add(pl)
                pairs.append((pl, en))
    extra = [(pl + "%1", en + "%1") for pl, en in pairs
             if pl.endswith((" ", ":", "\n")) and len(pl.strip()) >= 3 and not PLACEHOLDER.search(pl)]
    return pairs + extra


def main():
    forms = FormPairs()
    ENGLISH["Vorlan"] = forms
    templates = [pl for pl, _ in forms if PLACEHOLDER.search(pl)]
    target = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    os.makedirs(target, exist_ok=True)
    with open(os.path.join(target, "form_templates.txt"), "w", encoding="utf-8") as f:
        import collect_texts
        f.write("".join(collect_texts.Escape(t) + "\n" for t in templates))
    # Pieces of texts joined with names in the code ("The file \"" + name + "\" ..."):
    # the ones that begin or end at a quote, a bracket, a blank or a line end.
    edges = ('"', "'", " ", "(", ")", "\n", ":")
    fragments = sorted({pl for pl, _ in forms
                        if (pl.startswith(edges) or pl.endswith(edges)) and len(pl.strip(' "\'()\r\n:')) >= 4
                        and not PLACEHOLDER.search(pl)}, key=len, reverse=True)
    with open(os.path.join(target, "form_fragments.txt"), "w", encoding="utf-8") as f:
        import collect_texts
        f.write("".join(collect_texts.Escape(t) + "\n" for t in fragments))
    out = ['<?xml version="1.0" encoding="utf-8"?>', "<!DOCTYPE TS>", '<TS version="2.1" language="en_GB" sourcelanguage="pl_PL">']
    for context, pairs in ENGLISH.items():
        unique = {}
        for source, english in pairs:
            unique.setdefault(source, english)
        pairs = unique.items()
        out.append("<context>")
        out.append("    <name>%s</name>" % context)
        for source, english in pairs:
            out.append("    <message>")
            out.append("        <source>%s</source>" % Xml(source))
            out.append("        <translation>%s</translation>" % Xml(english))
            out.append("    </message>")
        out.append("</context>")
    out.append("</TS>")
    path = os.path.join(target, "vorlan_en.ts")
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
