<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="pl_PL">
<context>
    <name>TMainFormx</name>
    <message>
        <source>&amp;Plik</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>P&amp;rojekty</source>
        <translation>P&amp;rojects</translation>
    </message>
    <message>
        <source>&amp;Edycja</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>&amp;Szukaj</source>
        <translation>&amp;Search</translation>
    </message>
    <message>
        <source>Kod &amp;HTML</source>
        <translation>HTML &amp;code</translation>
    </message>
    <message>
        <source>Pisowni&amp;a</source>
        <translation>Spellin&amp;g</translation>
    </message>
    <message>
        <source>&amp;Narzędzia</source>
        <translation>&amp;Tools</translation>
    </message>
    <message>
        <source>&amp;Wyświetl</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>Pomo&amp;c</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>Główny pasek</source>
        <translation>Main toolbar</translation>
    </message>
    <message>
        <source>Często używane</source>
        <translation>Frequently used</translation>
    </message>
    <message>
        <source>Paski narzędzi</source>
        <translation>Toolbars</translation>
    </message>
    <message>
        <source>Odsyłacze, tekst i formatowanie</source>
        <translation>Links, text and formatting</translation>
    </message>
    <message>
        <source>Tabele i formularze</source>
        <translation>Tables and forms</translation>
    </message>
    <message>
        <source>Grafika i multimedia</source>
        <translation>Graphics and multimedia</translation>
    </message>
    <message>
        <source>Java, ActiveX, SSI i inne</source>
        <translation>Java, ActiveX, SSI and others</translation>
    </message>
    <message>
        <source>Użytkownika 1</source>
        <translation>User 1</translation>
    </message>
    <message>
        <source>Użytkownika 2</source>
        <translation>User 2</translation>
    </message>
    <message>
        <source>Użytkownika 3</source>
        <translation>User 3</translation>
    </message>
    <message>
        <source>Mini pasek edytora</source>
        <translation>Editor mini toolbar</translation>
    </message>
    <message>
        <source>Wstaw jako</source>
        <translation>Paste as</translation>
    </message>
    <message>
        <source>Wiersze</source>
        <translation>Lines</translation>
    </message>
    <message>
        <source>Zaznaczony</source>
        <translation>Selection</translation>
    </message>
    <message>
        <source>Formatowanie tekstu</source>
        <translation>Text formatting</translation>
    </message>
    <message>
        <source>Znaczniki logiczne</source>
        <translation>Logical markup</translation>
    </message>
    <message>
        <source>Nagłówki</source>
        <translation>Headings</translation>
    </message>
    <message>
        <source>Akapity, bloki i wyrównanie</source>
        <translation>Paragraphs, blocks and alignment</translation>
    </message>
    <message>
        <source>Zmiany w dokumencie</source>
        <translation>Document changes</translation>
    </message>
    <message>
        <source>Listy</source>
        <translation>Lists</translation>
    </message>
    <message>
        <source>Tabele</source>
        <translation>Tables</translation>
    </message>
    <message>
        <source>Formularze</source>
        <translation>Forms</translation>
    </message>
    <message>
        <source>Struktura dokumentu</source>
        <translation>Document structure</translation>
    </message>
    <message>
        <source>Łamanie linii</source>
        <translation>Line breaks</translation>
    </message>
    <message>
        <source>Skrypty i obiekty</source>
        <translation>Scripts and objects</translation>
    </message>
    <message>
        <source>Generatory i kreatory</source>
        <translation>Generators and wizards</translation>
    </message>
    <message>
        <source>Sprawdzanie składni</source>
        <translation>Syntax check</translation>
    </message>
    <message>
        <source>Zgodność bieżącego ze standardem CSS</source>
        <translation>CSS standard of the current document</translation>
    </message>
    <message>
        <source>Zgodność projektu ze standardem CSS</source>
        <translation>CSS standard of the project</translation>
    </message>
    <message>
        <source>HTML Help</source>
        <translation>HTML Help</translation>
    </message>
    <message>
        <source>Publikowanie i FTP</source>
        <translation>Publishing and FTP</translation>
    </message>
    <message>
        <source>&amp;Cofnij</source>
        <translation>&amp;Undo</translation>
    </message>
    <message>
        <source>Cofnij ostatnią zmianę</source>
        <translation>Undo the last change</translation>
    </message>
    <message>
        <source>&amp;Ponów</source>
        <translation>&amp;Redo</translation>
    </message>
    <message>
        <source>Ponów cofniętą zmianę</source>
        <translation>Redo the undone change</translation>
    </message>
    <message>
        <source>&amp;Wytnij</source>
        <translation>Cu&amp;t</translation>
    </message>
    <message>
        <source>Wytnij zaznaczenie do schowka</source>
        <translation>Cut the selection to the clipboard</translation>
    </message>
    <message>
        <source>&amp;Kopiuj</source>
        <translation>&amp;Copy</translation>
    </message>
    <message>
        <source>Kopiuj zaznaczenie do schowka</source>
        <translation>Copy the selection to the clipboard</translation>
    </message>
    <message>
        <source>W&amp;klej</source>
        <translation>&amp;Paste</translation>
    </message>
    <message>
        <source>Wklej ze schowka</source>
        <translation>Paste from the clipboard</translation>
    </message>
    <message>
        <source>Zaznacz wszystko</source>
        <translation>Select all</translation>
    </message>
    <message>
        <source>Zaznacz cały tekst</source>
        <translation>Select the whole text</translation>
    </message>
    <message>
        <source>Wcięcie</source>
        <translation>Indent</translation>
    </message>
    <message>
        <source>Wcięcie zaznaczonych wierszy</source>
        <translation>Indent the selected lines</translation>
    </message>
    <message>
        <source>Cofnij wcięcie</source>
        <translation>Unindent</translation>
    </message>
    <message>
        <source>Cofnij wcięcie zaznaczonych wierszy</source>
        <translation>Unindent the selected lines</translation>
    </message>
    <message>
        <source>&amp;Nowy</source>
        <translation>&amp;New</translation>
    </message>
    <message>
        <source>Nowy dokument</source>
        <translation>New document</translation>
    </message>
    <message>
        <source>Nowy wg domyślnego szablonu</source>
        <translation>New from the default template</translation>
    </message>
    <message>
        <source>Nowy dokument według domyślnego szablonu</source>
        <translation>New document from the default template</translation>
    </message>
    <message>
        <source>&amp;Otwórz...</source>
        <translation>&amp;Open...</translation>
    </message>
    <message>
        <source>Otwórz dokument</source>
        <translation>Open a document</translation>
    </message>
    <message>
        <source>Otwórz z sieci...</source>
        <translation>Open from the web...</translation>
    </message>
    <message>
        <source>Otwórz dokument z sieci</source>
        <translation>Open a document from the web</translation>
    </message>
    <message>
        <source>Otwórz ponownie bieżący</source>
        <translation>Reopen current</translation>
    </message>
    <message>
        <source>Wczytaj bieżący dokument ponownie z dysku</source>
        <translation>Read the current document again from disk</translation>
    </message>
    <message>
        <source>Otwórz ponownie wszystkie</source>
        <translation>Reopen all</translation>
    </message>
    <message>
        <source>Wczytaj wszystkie dokumenty ponownie z dysku</source>
        <translation>Read all documents again from disk</translation>
    </message>
    <message>
        <source>Importuj...</source>
        <translation>Import...</translation>
    </message>
    <message>
        <source>Importuj dokumenty</source>
        <translation>Import documents</translation>
    </message>
    <message>
        <source>do HTML...</source>
        <translation>to HTML...</translation>
    </message>
    <message>
        <source>Eksportuj do HTML</source>
        <translation>Export to HTML</translation>
    </message>
    <message>
        <source>do RTF...</source>
        <translation>to RTF...</translation>
    </message>
    <message>
        <source>Eksportuj do RTF</source>
        <translation>Export to RTF</translation>
    </message>
    <message>
        <source>&amp;Zapisz</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>Zapisz bieżący dokument</source>
        <translation>Save the current document</translation>
    </message>
    <message>
        <source>Zapisz &amp;jako...</source>
        <translation>Save &amp;as...</translation>
    </message>
    <message>
        <source>Zapisz bieżący dokument pod inną nazwą</source>
        <translation>Save the current document under another name</translation>
    </message>
    <message>
        <source>Zapisz wszystkie</source>
        <translation>Save all</translation>
    </message>
    <message>
        <source>Zapisz wszystkie zmienione dokumenty</source>
        <translation>Save all modified documents</translation>
    </message>
    <message>
        <source>Zamknij dokument</source>
        <translation>Close document</translation>
    </message>
    <message>
        <source>Zamknij bieżący dokument</source>
        <translation>Close the current document</translation>
    </message>
    <message>
        <source>Zamknij wszystkie dokumenty</source>
        <translation>Close all documents</translation>
    </message>
    <message>
        <source>Zamknij wszystkie oprócz tego</source>
        <translation>Close all but this</translation>
    </message>
    <message>
        <source>Zamknij wszystkie dokumenty oprócz bieżącego</source>
        <translation>Close all documents but the current one</translation>
    </message>
    <message>
        <source>Zamknij wszystkie na prawo od bieżącego</source>
        <translation>Close all to the right</translation>
    </message>
    <message>
        <source>Zamknij dokumenty na prawo od bieżącego</source>
        <translation>Close the documents to the right of the current one</translation>
    </message>
    <message>
        <source>Zamknij wszystkie na lewo od bieżącego</source>
        <translation>Close all to the left</translation>
    </message>
    <message>
        <source>Zamknij dokumenty na lewo od bieżącego</source>
        <translation>Close the documents to the left of the current one</translation>
    </message>
    <message>
        <source>Ustawienia drukarki...</source>
        <translation>Printer settings...</translation>
    </message>
    <message>
        <source>Ustawienia drukarki</source>
        <translation>Printer settings</translation>
    </message>
    <message>
        <source>Ustawienia strony...</source>
        <translation>Page setup...</translation>
    </message>
    <message>
        <source>Marginesy wydruku</source>
        <translation>Print margins</translation>
    </message>
    <message>
        <source>Drukuj...</source>
        <translation>Print...</translation>
    </message>
    <message>
        <source>Drukuj bieżący dokument</source>
        <translation>Print the current document</translation>
    </message>
    <message>
        <source>Podgląd wydruku</source>
        <translation>Print preview</translation>
    </message>
    <message>
        <source>Otwórz wszystkie z listy MRU</source>
        <translation>Open all recent files</translation>
    </message>
    <message>
        <source>Otwórz wszystkie ostatnio otwierane dokumenty</source>
        <translation>Open all recently opened documents</translation>
    </message>
    <message>
        <source>Zmień nazwę bieżącego</source>
        <translation>Rename current</translation>
    </message>
    <message>
        <source>Zmień nazwę pliku bieżącego dokumentu</source>
        <translation>Rename the current document's file</translation>
    </message>
    <message>
        <source>Zmiana nazw wielu plików</source>
        <translation>Rename many files</translation>
    </message>
    <message>
        <source>Usuń bieżący dokument</source>
        <translation>Delete current document</translation>
    </message>
    <message>
        <source>Usuń plik bieżącego dokumentu</source>
        <translation>Delete the current document's file</translation>
    </message>
    <message>
        <source>Otwórz sesję edytora</source>
        <translation>Open editor session</translation>
    </message>
    <message>
        <source>Otwórz zapisaną sesję edytora</source>
        <translation>Open a saved editor session</translation>
    </message>
    <message>
        <source>Zapisz sesję edytora</source>
        <translation>Save editor session</translation>
    </message>
    <message>
        <source>Zapisz listę otwartych dokumentów jako sesję</source>
        <translation>Save the list of open documents as a session</translation>
    </message>
    <message>
        <source>&amp;Koniec</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>Zakończ pracę z programem</source>
        <translation>Quit the program</translation>
    </message>
    <message>
        <source>Pomoc</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Pomoc programu</source>
        <translation>Program help</translation>
    </message>
    <message>
        <source>Pomoc kontekstowa</source>
        <translation>Context help</translation>
    </message>
    <message>
        <source>Pomoc dla edytora</source>
        <translation>Editor help</translation>
    </message>
    <message>
        <source>Podpowiedzi i sztuczki</source>
        <translation>Tips and tricks</translation>
    </message>
    <message>
        <source>Sprawdź, czy jest nowa wersja!</source>
        <translation>Check for a new version!</translation>
    </message>
    <message>
        <source>Sprawdź, czy jest nowa wersja</source>
        <translation>Check for a new version</translation>
    </message>
    <message>
        <source>O programie...</source>
        <translation>About...</translation>
    </message>
    <message>
        <source>O programie</source>
        <translation>About the program</translation>
    </message>
    <message>
        <source>Pełny ekran</source>
        <translation>Full screen</translation>
    </message>
    <message>
        <source>Pełny ekran: ukryj panele i paski narzędzi</source>
        <translation>Full screen: hide the panels and toolbars</translation>
    </message>
    <message>
        <source>Pierwszy dokument</source>
        <translation>First document</translation>
    </message>
    <message>
        <source>Przejdź do pierwszego dokumentu</source>
        <translation>Go to the first document</translation>
    </message>
    <message>
        <source>Ostatni dokument</source>
        <translation>Last document</translation>
    </message>
    <message>
        <source>Przejdź do ostatniego dokumentu</source>
        <translation>Go to the last document</translation>
    </message>
    <message>
        <source>Następny dokument</source>
        <translation>Next document</translation>
    </message>
    <message>
        <source>Przejdź do następnego dokumentu</source>
        <translation>Go to the next document</translation>
    </message>
    <message>
        <source>Poprzedni dokument</source>
        <translation>Previous document</translation>
    </message>
    <message>
        <source>Przejdź do poprzedniego dokumentu</source>
        <translation>Go to the previous document</translation>
    </message>
    <message>
        <source>Ustawienia programu</source>
        <translation>Program settings</translation>
    </message>
    <message>
        <source>Dostosuj paski, menu i skróty</source>
        <translation>Customise toolbars, menus and shortcuts</translation>
    </message>
    <message>
        <source>Dostosuj edytor, schematy i pisownię</source>
        <translation>Customise the editor, schemes and spelling</translation>
    </message>
    <message>
        <source>Tryb pracy głównego okna</source>
        <translation>Main window working mode</translation>
    </message>
</context>
<context>
    <name>TExplorer_Frame</name>
    <message>
        <source>Dokumenty HTML</source>
        <translation>HTML documents</translation>
    </message>
    <message>
        <source>Pliki WWW</source>
        <translation>Web files</translation>
    </message>
    <message>
        <source>Grafika</source>
        <translation>Images</translation>
    </message>
    <message>
        <source>Pliki tekstowe</source>
        <translation>Text files</translation>
    </message>
    <message>
        <source>Wszystkie pliki</source>
        <translation>All files</translation>
    </message>
    <message>
        <source>Pliki ze schematami kolorowania</source>
        <translation>Files with colouring schemes</translation>
    </message>
    <message>
        <source>Szybki filtr użytkownika</source>
        <translation>User's quick filter</translation>
    </message>
    <message>
        <source>Menu listy plików</source>
        <translation>File list menu</translation>
    </message>
    <message>
        <source>Edytuj (Enter)</source>
        <translation>Edit (Enter)</translation>
    </message>
    <message>
        <source>Otwórz często używane projektu</source>
        <translation>Open the project's frequently used files</translation>
    </message>
    <message>
        <source>Dodaj wybrany plik(i) do często używanych projektu</source>
        <translation>Add the selected file(s) to the project's frequently used files</translation>
    </message>
    <message>
        <source>Duplikat</source>
        <translation>Duplicate</translation>
    </message>
    <message>
        <source>Szybki podgląd</source>
        <translation>Quick preview</translation>
    </message>
    <message>
        <source>Zmień nazwę</source>
        <translation>Rename</translation>
    </message>
    <message>
        <source>Usuń</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Przywróć z kopii zapasowej</source>
        <translation>Restore from the backup</translation>
    </message>
    <message>
        <source>Nowy plik</source>
        <translation>New file</translation>
    </message>
    <message>
        <source>Nowy folder</source>
        <translation>New folder</translation>
    </message>
    <message>
        <source>Odśwież</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <source>Wstaw odnośnik</source>
        <translation>Insert a link</translation>
    </message>
    <message>
        <source>Informacje o dokumencie</source>
        <translation>Document information</translation>
    </message>
    <message>
        <source>Wyszukaj lub wyszukaj i zamień</source>
        <translation>Search or search and replace</translation>
    </message>
    <message>
        <source>Konwertuj znaki narodowe na...</source>
        <translation>Convert national characters to...</translation>
    </message>
    <message>
        <source>Zaznaczanie elementów</source>
        <translation>Selecting items</translation>
    </message>
    <message>
        <source>Zaznacz wszystko</source>
        <translation>Select all</translation>
    </message>
    <message>
        <source>Zaznacz wg rozszerzeń</source>
        <translation>Select by extension</translation>
    </message>
    <message>
        <source>Zaznacz wg nazw plików</source>
        <translation>Select by file name</translation>
    </message>
    <message>
        <source>Filtr plików</source>
        <translation>File filter</translation>
    </message>
    <message>
        <source>Ustaw szybki filtr użytkownika</source>
        <translation>Set the user's quick filter</translation>
    </message>
    <message>
        <source>Wyświetl tylko nowsze od daty ...</source>
        <translation>Show only files newer than a date ...</translation>
    </message>
    <message>
        <source>Otwórz folder w nowym oknie</source>
        <translation>Open the folder in a new window</translation>
    </message>
    <message>
        <source>Ulubione foldery</source>
        <translation>Favourite folders</translation>
    </message>
    <message>
        <source>Dodaj folder do ulubionych</source>
        <translation>Add the folder to the favourites</translation>
    </message>
    <message>
        <source>Usuń z ulubionych</source>
        <translation>Remove from the favourites</translation>
    </message>
    <message>
        <source>Widok</source>
        <translation>View</translation>
    </message>
    <message>
        <source>Duże ikony</source>
        <translation>Large icons</translation>
    </message>
    <message>
        <source>Małe ikony</source>
        <translation>Small icons</translation>
    </message>
    <message>
        <source>Lista</source>
        <translation>List</translation>
    </message>
    <message>
        <source>Szczegóły</source>
        <translation>Details</translation>
    </message>
    <message>
        <source>Miniatury</source>
        <translation>Thumbnails</translation>
    </message>
    <message>
        <source>Nazwa</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Rozmiar</source>
        <translation>Size</translation>
    </message>
    <message>
        <source>Typ</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Zmodyfikowany</source>
        <translation>Modified</translation>
    </message>
    <message>
        <source> Zaznaczonych: %1/%2</source>
        <translation> Selected: %1/%2</translation>
    </message>
    <message>
        <source> Obiektów: %1</source>
        <translation> Items: %1</translation>
    </message>
    <message>
        <source>Wstawia odnośnik do wybranego pliku</source>
        <translation>Inserts a link to the selected file</translation>
    </message>
    <message>
        <source>Dołącz do dokumentu</source>
        <translation>Attach to the document</translation>
    </message>
    <message>
        <source>Dołącza wybrany arkusz stylów do dokumentu</source>
        <translation>Attaches the selected style sheet to the document</translation>
    </message>
    <message>
        <source>Dołącza wybrany skrypt do dokumentu</source>
        <translation>Attaches the selected script to the document</translation>
    </message>
    <message>
        <source>Wstaw do dokumentu</source>
        <translation>Insert into the document</translation>
    </message>
    <message>
        <source>Wstawia wybraną grafikę do dokumentu</source>
        <translation>Inserts the selected image into the document</translation>
    </message>
    <message>
        <source>Wstawia wybrany plik dźwiękowy do dokumentu</source>
        <translation>Inserts the selected sound file into the document</translation>
    </message>
    <message>
        <source>Wstawia wybrany aplet Javy do dokumentu</source>
        <translation>Inserts the selected Java applet into the document</translation>
    </message>
    <message>
        <source>Uwaga!</source>
        <translation>Warning!</translation>
    </message>
    <message>
        <source>Błąd!</source>
        <translation>Error!</translation>
    </message>
    <message>
        <source>Informacja</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Pytanie</source>
        <translation>Question</translation>
    </message>
    <message>
        <source>Potwierdzenie</source>
        <translation>Confirmation</translation>
    </message>
    <message>
        <source>Wystąpił błąd odczytu ustawień projektu "%1"</source>
        <translation>The settings of the project "%1" could not be read</translation>
    </message>
    <message>
        <source>Wystąpił błąd zapisu ustawień projektu "%1"</source>
        <translation>The settings of the project "%1" could not be written</translation>
    </message>
    <message>
        <source>Dodano %1 nowych plików do listy często używanych plików projektu "%2"</source>
        <translation>%1 new files were added to the frequently used files of the project "%2"</translation>
    </message>
    <message>
        <source>Nazwa folderu nie może zawierać znaków "%1"&#13;
&#13;
Podaj inną nazwę dla tego folderu!</source>
        <translation>A folder name cannot contain the characters "%1"&#13;
&#13;
Please give the folder another name!</translation>
    </message>
    <message>
        <source>Nazwa pliku nie może zawierać znaków "%1"&#13;
&#13;
Podaj inną nazwę dla tego pliku!</source>
        <translation>A file name cannot contain the characters "%1"&#13;
&#13;
Please give the file another name!</translation>
    </message>
    <message>
        <source>Folder o takiej nazwie już istnieje!&#13;
&#13;
Podaj inną nazwę dla tego folderu!</source>
        <translation>A folder of that name already exists!&#13;
&#13;
Please give the folder another name!</translation>
    </message>
    <message>
        <source>Plik o takiej nazwie już istnieje!&#13;
&#13;
Podaj inną nazwę dla tego pliku!</source>
        <translation>A file of that name already exists!&#13;
&#13;
Please give the file another name!</translation>
    </message>
    <message>
        <source>Błąd podczas próby zmiany nazwy folderu&#13;
%1</source>
        <translation>The folder could not be renamed&#13;
%1</translation>
    </message>
    <message>
        <source>Dokument "%1" jest otwarty w Vorlanu.&#13;
&#13;
Czy chcesz zmienić jego nazwę również w edytorze?</source>
        <translation>The document "%1" is open in Vorlan.&#13;
&#13;
Do you want to rename it in the editor as well?</translation>
    </message>
    <message>
        <source>Błąd podczas próby zmiany nazwy pliku&#13;
%1</source>
        <translation>The file could not be renamed&#13;
%1</translation>
    </message>
    <message>
        <source>Zmiana nazwy</source>
        <translation>Rename</translation>
    </message>
    <message>
        <source>Podaj nową nazwę folderu</source>
        <translation>Enter the folder's new name</translation>
    </message>
    <message>
        <source>Podaj nową nazwę pliku</source>
        <translation>Enter the file's new name</translation>
    </message>
    <message>
        <source>Potwierdzenie usunięcia pliku</source>
        <translation>Confirm deleting the file</translation>
    </message>
    <message>
        <source>Dokument "%1" jest otwarty w Vorlanu. Czy chcesz go mimo to usunąć?&#13;
&#13;
Usunięcie pliku nie spowoduje zamknięcia go w edytorze.</source>
        <translation>The document "%1" is open in Vorlan. Do you want to delete it anyway?&#13;
&#13;
Deleting the file does not close it in the editor.</translation>
    </message>
    <message>
        <source>Czy na pewno chcesz usunąć folder "%1"?</source>
        <translation>Do you really want to delete the folder "%1"?</translation>
    </message>
    <message>
        <source>Czy na pewno chcesz usunąć plik "%1"?</source>
        <translation>Do you really want to delete the file "%1"?</translation>
    </message>
    <message>
        <source>Potwierdzenie usunięcia folderu</source>
        <translation>Confirm deleting the folder</translation>
    </message>
    <message>
        <source>Potwierdzenie usunięcia plików</source>
        <translation>Confirm deleting the files</translation>
    </message>
    <message>
        <source>Czy na pewno chcesz usunąć zaznaczone elementy?</source>
        <translation>Do you really want to delete the selected items?</translation>
    </message>
    <message>
        <source>Nie udało się przenieść wszystkich elementów do kosza.</source>
        <translation>Not every item could be moved to the trash.</translation>
    </message>
    <message>
        <source>Czy na pewno chcesz przywrócić plik z kopii zapasowej tracąc zmiany w bieżącym pliku?</source>
        <translation>Do you really want to restore the file from its backup, losing the changes of the current file?</translation>
    </message>
    <message>
        <source>W programie jest otwarty plik, który przywróciłeś z kopii zapasowej. Czy chcesz załadować jego nową zawartość?</source>
        <translation>The file you restored from its backup is open in the program. Do you want to load its new content?</translation>
    </message>
    <message>
        <source>Nowy dokument</source>
        <translation>New document</translation>
    </message>
    <message>
        <source>Podaj nazwę nowego dokumentu:</source>
        <translation>Enter the new document's name:</translation>
    </message>
    <message>
        <source>Plik o nazwie "%1" już istnieje!&#13;
&#13;
Podaj inną nazwę pliku!</source>
        <translation>A file named "%1" already exists!&#13;
&#13;
Please give another file name!</translation>
    </message>
    <message>
        <source>Błąd przy próbie zapisania pliku na dysk</source>
        <translation>The file could not be written to the disk</translation>
    </message>
    <message>
        <source>Podaj nazwę nowego folderu:</source>
        <translation>Enter the new folder's name:</translation>
    </message>
    <message>
        <source>Folder o nazwie "%1" już istnieje.&#13;
&#13;
Proszę utworzyć folder używając innej nazwy!</source>
        <translation>A folder named "%1" already exists.&#13;
&#13;
Please create the folder with another name!</translation>
    </message>
    <message>
        <source>Nazwa folderu nie może zawierać znaków "%1"&#13;
&#13;
Proszę utworzyć folder używając innej nazwy!</source>
        <translation>A folder name cannot contain the characters "%1"&#13;
&#13;
Please create the folder with another name!</translation>
    </message>
    <message>
        <source>Nie można utworzyć folderu&#13;
%1</source>
        <translation>The folder could not be created&#13;
%1</translation>
    </message>
    <message>
        <source>Maska dla plików</source>
        <translation>File mask</translation>
    </message>
    <message>
        <source>Podaj maskę dla nazwy pliku:</source>
        <translation>Enter a mask for the file names:</translation>
    </message>
    <message>
        <source>Otwórz jako...</source>
        <translation>Open as...</translation>
    </message>
    <message>
        <source>Plik o nazwie %1 istnieje w folderze %2! Czy chcesz go nadpisać?</source>
        <translation>A file named %1 exists in the folder %2! Do you want to overwrite it?</translation>
    </message>
    <message>
        <source>Wyświetl pliki nowsze niż...</source>
        <translation>Show files newer than...</translation>
    </message>
    <message>
        <source>Nie można było przenieść:&#13;
%1</source>
        <translation>These could not be moved:&#13;
%1</translation>
    </message>
</context>
<context>
    <name>TMyAboutDlg</name>
    <message>
        <source>O programie</source>
        <translation>About the program</translation>
    </message>
    <message>
        <source>&amp;Zamknij</source>
        <translation>&amp;Close</translation>
    </message>
</context>
<context>
    <name>TTipsDlg</name>
    <message>
        <source>Podpowiedzi i sztuczki</source>
        <translation>Tips and tricks</translation>
    </message>
    <message>
        <source>Czy wiesz, że...</source>
        <translation>Did you know...</translation>
    </message>
    <message>
        <source>&amp;Następna</source>
        <translation>&amp;Next</translation>
    </message>
    <message>
        <source>Następna podpowiedź</source>
        <translation>Next tip</translation>
    </message>
    <message>
        <source>&amp;Zamknij</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <source>Pomoc</source>
        <translation>Help</translation>
    </message>
</context>
<context>
    <name>TFRM_FirstTime</name>
    <message>
        <source>Pierwsze uruchomienie %1 %2</source>
        <translation>First start of %1 %2</translation>
    </message>
    <message>
        <source>To jest pierwsze uruchomienie programu. Przy pierwszym uruchomieniu konieczne jest wskazanie, gdzie program ma przechowywać pliki ustawień. Sugerujemy pozostawienie domyślnej propozycji.</source>
        <translation>This is the first start of the program. Please choose where the program keeps its settings files. We suggest leaving the default.</translation>
    </message>
    <message>
        <source>Domyślny katalog systemowy</source>
        <translation>Default system folder</translation>
    </message>
    <message>
        <source>Katalog wybrany przez użytkownika</source>
        <translation>Folder of your choice</translation>
    </message>
    <message>
        <source>&amp;Kopiuj pliki</source>
        <translation>&amp;Copy files</translation>
    </message>
    <message>
        <source>Wyjdź z aplikacji</source>
        <translation>Quit the application</translation>
    </message>
    <message>
        <source>Wybierz folder</source>
        <translation>Choose a folder</translation>
    </message>
    <message>
        <source>Wskaż folder, gdzie będą przechowywane pliki ustawień programu</source>
        <translation>Choose the folder where the program's settings files will be kept</translation>
    </message>
    <message>
        <source>Wybierz</source>
        <translation>Choose</translation>
    </message>
</context>
<context>
    <name>TFRM_WelcomeToV5</name>
    <message>
        <source>Witamy w programie %1</source>
        <translation>Welcome to %1</translation>
    </message>
    <message>
        <source>Wybierz układ okna głównego:</source>
        <translation>Choose the layout of the main window:</translation>
    </message>
    <message>
        <source>Wszystkie panele</source>
        <translation>All panels</translation>
    </message>
    <message>
        <source>Edytor i panele plików</source>
        <translation>Editor and file panels</translation>
    </message>
    <message>
        <source>Edytor i pliki lokalne</source>
        <translation>Editor and local files</translation>
    </message>
    <message>
        <source>Edytor i pliki zdalne</source>
        <translation>Editor and remote files</translation>
    </message>
    <message>
        <source>Tylko edytor</source>
        <translation>Editor only</translation>
    </message>
    <message>
        <source>Tryb pełnoekranowy</source>
        <translation>Full screen mode</translation>
    </message>
    <message>
        <source>Paski narzędzi</source>
        <translation>Toolbars</translation>
    </message>
    <message>
        <source>Tryb ciemny</source>
        <translation>Dark mode</translation>
    </message>
    <message>
        <source>Nowy dokument</source>
        <translation>New document</translation>
    </message>
    <message>
        <source>Nowy dokument na podstawie domyślnego szablonu</source>
        <translation>New document from the default template</translation>
    </message>
    <message>
        <source>Pokazuj to okno przy uruchamianiu programu</source>
        <translation>Show this window when the program starts</translation>
    </message>
    <message>
        <source>Pomoc</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>&amp;Zamknij</source>
        <translation>&amp;Close</translation>
    </message>
</context>
<context>
    <name>TFRM_PreviewDocSett</name>
    <message>
        <source>Ustawienia pośredniego podglądu</source>
        <translation>Indirect preview settings</translation>
    </message>
    <message>
        <source>Nie używaj dokumentu podglądu</source>
        <translation>Do not use a preview document</translation>
    </message>
    <message>
        <source>Przeglądaj za pomocą dokumentu podglądu:</source>
        <translation>Preview through the preview document:</translation>
    </message>
    <message>
        <source>Używaj dokumentu podglądu z projektu:</source>
        <translation>Use the project's preview document:</translation>
    </message>
    <message>
        <source>przekazuj następujące parametry przy podglądzie:</source>
        <translation>pass these parameters to the preview:</translation>
    </message>
    <message>
        <source>Nazwa</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Wartość</source>
        <translation>Value</translation>
    </message>
    <message>
        <source>Dodaj</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>Edytuj</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>Usuń</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Wyczyść</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Anuluj</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>&amp;Pomoc</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>(plik nie należy do żadnego projektu)</source>
        <translation>(the file belongs to no project)</translation>
    </message>
    <message>
        <source>(brak przypisanego dokumentu podglądu)</source>
        <translation>(no preview document assigned)</translation>
    </message>
    <message>
        <source>Ustaw dokument podglądu</source>
        <translation>Set the preview document</translation>
    </message>
    <message>
        <source>Nowy parametr</source>
        <translation>New parameter</translation>
    </message>
    <message>
        <source>Edycja parametru</source>
        <translation>Edit parameter</translation>
    </message>
    <message>
        <source>Czy na pewno chcesz usunąć wszystkie parametry z listy?</source>
        <translation>Do you really want to remove all parameters from the list?</translation>
    </message>
    <message>
        <source>Błąd!</source>
        <translation>Error!</translation>
    </message>
    <message>
        <source>Wskazany dokument podglądu nie istnieje!</source>
        <translation>The chosen preview document does not exist!</translation>
    </message>
    <message>
        <source>Uwaga!</source>
        <translation>Warning!</translation>
    </message>
    <message>
        <source>Aby funkcja przekazywania dodatkowych parametrów przy podglądzie działała poprawnie, musi być uaktywniona opcja mapowania przy podglądzie.</source>
        <translation>For the preview parameters to be passed, a preview mapping must be active.</translation>
    </message>
</context>
<context>
    <name>TFRM_PreviewDocSettParam</name>
    <message>
        <source>Parametr</source>
        <translation>Parameter</translation>
    </message>
    <message>
        <source>Nazwa parametru:</source>
        <translation>Parameter name:</translation>
    </message>
    <message>
        <source>Wartość parametru:</source>
        <translation>Parameter value:</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Anuluj</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>Uwaga!</source>
        <translation>Warning!</translation>
    </message>
    <message>
        <source>Musisz wpisać nazwę parametru i jego wartość!</source>
        <translation>You must enter the parameter's name and value!</translation>
    </message>
</context>
<context>
    <name>TDocInfo_DLG</name>
    <message>
        <source>Wymuszone dołączanie</source>
        <translation>Forced includes</translation>
    </message>
</context>
<context>
    <name>TProjects</name>
    <message>
        <source>Informacja</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Nie można przełączyć projektu, gdy kolejka publikacji plików jest w trakcie wykonywania, a opcja pamiętania kolejki plików dla projektów jest włączona!</source>
        <translation>The project cannot be switched while the publishing queue is running and each project keeps its own queue!</translation>
    </message>
    <message>
        <source>Aktualnie posiadasz nawiązane połączenie z serwerem "%1".&#13;
&#13;
Czy chcesz je zerwać i przełączyć się na serwer "%2"?</source>
        <translation>You are connected to the server "%1".&#13;
&#13;
Do you want to disconnect and switch to the server "%2"?</translation>
    </message>
</context>
</TS>
