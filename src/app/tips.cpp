// The shipped tips and the tip cursor.
#include "app/tips.h"

namespace app {

// A tip is known by its position here, and that position is what the cursor counts and stores.
// Adjacent literals join into one string: the comma ends a tip, and leaving it out would merge two
// of them.
const std::vector<std::string>& ShippedTips() {
    static const std::vector<std::string> tips = {
        "Program można uruchomić z nazwą pliku i numerem wiersza oddzielonym pionową kreską, np. strona.html|120 - "
        "dokument otworzy się z kursorem w tym wierszu.",
        "Gdy program już działa, kolejne uruchomienie z nazwą pliku przekaże ten plik do otwartego okna zamiast "
        "otwierać drugie.",
        "Ctrl+N tworzy nowy dokument, Ctrl+O otwiera istniejący, a Ctrl+S zapisuje bieżący.",
        "Polecenie \"Zapisz wszystkie\" zapisuje naraz każdy zmieniony dokument.",
        "Po ponownym uruchomieniu program otwiera dokumenty, które były otwarte przy wyjściu, i wraca do "
        "ostatnio aktywnego.",
        "Tryb pełnoekranowy ukrywa paski narzędzi i panele; po jego wyłączeniu wraca dokładnie to, co było "
        "widoczne.",
        "Układ pasków narzędzi i okien narzędziowych jest zapamiętywany i odtwarzany przy następnym "
        "uruchomieniu.",
        "Skróty klawiszowe można zmienić, a usunięty skrót pozostaje usunięty także po ponownym uruchomieniu.",
        "Pliki ustawień, schematy kolorowania i szablony są przechowywane w katalogu danych użytkownika - "
        "możesz je dowolnie zmieniać, program ich nie nadpisze.",
        "Przyciski \"Pierwszy\", \"Poprzedni\", \"Następny\" i \"Ostatni\" przełączają między otwartymi "
        "dokumentami.",
        "Ekran powitalny pozwala wybrać układ okna głównego i włączyć tryb ciemny.#13#10Można go wyłączyć "
        "polem \"Pokaż przy uruchamianiu\".",
        "Zawijanie wierszy, zakładki i zwijanie kodu działają w każdym dokumencie niezależnie.",
        "Polskie litery w nazwach plików i w tekście są zachowywane przy zapisie w każdym kodowaniu.",
        "Dokumenty zmienione poza programem są wykrywane - program zapyta, czy wczytać je ponownie.",
        "Automatyczny zapis chroni zmienione dokumenty przed utratą w razie awarii.",
        "Cofnij (Ctrl+Z) i Ponów (Shift+Ctrl+Z) działają osobno dla każdego dokumentu.",
        "Podczas zamykania programu możesz anulować pytanie o zapis - okno pozostanie otwarte i nic nie "
        "zostanie utracone.",
        "Okno \"O programie\" pokazuje numer wersji programu - podaj go, zgłaszając błąd.",
        "Podpowiedzi możesz przeglądać w dowolnym momencie z menu Pomoc.",
        "Ustawienia poprzedniej wersji programu można zaimportować przy pierwszym uruchomieniu.",
    };
    return tips;
}

std::string TipText(const std::string& stored) {
    std::string text = stored;
    // Each six-character marker shrinks to one line break, and the search resumes just behind it:
    // "a#13#10b" becomes "a\nb".
    for (size_t at = text.find("#13#10"); at != std::string::npos; at = text.find("#13#10", at + 1))
        text.replace(at, 6, "\n");
    return text;
}

// Returns the index to show, or -1 when there are no tips, and moves next_ on with wrapping. With
// 20 tips, a stored 19 shows tip 19 and leaves next_ at 0.
int TTipsCursor::Open(int stored) {
    if (count_ <= 0) return -1;
    // A number below zero or above the count starts again at the first tip. The count itself
    // passes this check and is wrapped by the line below.
    next_ = stored < 0 || stored > count_ ? 0 : stored;
    if (next_ == count_) next_ = 0;
    const int shown = next_;
    if (++next_ > count_ - 1) next_ = 0;
    return shown;
}

// Wraps on entry, not on exit: after the last of 20 tips next_ stays at 20 until the following
// call sets it to 0. Closing in between stores 21, which Open takes as out of range and starts
// from tip 0.
int TTipsCursor::Next() {
    if (count_ <= 0) return -1;
    if (next_ > count_ - 1) next_ = 0;
    return next_++;
}

} // namespace app
