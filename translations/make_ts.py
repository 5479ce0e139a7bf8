#!/usr/bin/env python3
"""Writes vorlan_en.ts: the English forms of the interface texts, Polish as the source.

Run it after changing the table below; lrelease (run by the build) compiles the .ts.
"""
import os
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
    ],
    "TMyAboutDlg": [("O programie", "About the program"), ("&Zamknij", "&Close")],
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
}


def main():
    out = ['<?xml version="1.0" encoding="utf-8"?>', "<!DOCTYPE TS>", '<TS version="2.1" language="en_GB" sourcelanguage="pl_PL">']
    for context, pairs in ENGLISH.items():
        out.append("<context>")
        out.append("    <name>%s</name>" % context)
        for source, english in pairs:
            out.append("    <message>")
            out.append("        <source>%s</source>" % escape(source))
            out.append("        <translation>%s</translation>" % escape(english))
            out.append("    </message>")
        out.append("</context>")
    out.append("</TS>")
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "vorlan_en.ts")
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
