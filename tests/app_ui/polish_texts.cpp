#include "polish_texts.h"

#include <algorithm>
#include <set>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QAction>
#include <QComboBox>
#include <QDockWidget>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QRegularExpression>
#include <QTabBar>
#include <QToolBox>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include "app/ui/form_translation.h"
#include "english_words.h"

namespace vorlan::test {

namespace {

const QRegularExpression& PolishLetter() {
    static const QRegularExpression expr(QStringLiteral("[ąćęłńóśźżĄĆĘŁŃÓŚŹŻ]"));
    return expr;
}

// Texts shown as they are whatever the language: names of things, not sentences.
bool ProperName(const QString& text) {
    static const std::set<QString> names = {
        // The letters of the Polish alphabet, offered as characters to insert.
        QStringLiteral("ą"), QStringLiteral("ć"), QStringLiteral("ę"), QStringLiteral("ł"), QStringLiteral("ń"),
        QStringLiteral("ó"), QStringLiteral("ś"), QStringLiteral("ź"), QStringLiteral("ż"), QStringLiteral("Ą"),
        QStringLiteral("Ć"), QStringLiteral("Ę"), QStringLiteral("Ł"), QStringLiteral("Ń"), QStringLiteral("Ó"),
        QStringLiteral("Ś"), QStringLiteral("Ź"), QStringLiteral("Ż")};
    return names.count(text) > 0;
}

std::set<std::string>* gTexts = nullptr;

// A Polish text, or one holding a word that is not English (checked against the English
// dictionaries: a Polish text written without Polish letters reads as such).
void Note(std::vector<std::string>& found, const QString& where, const QString& text,
          TWordRule rule = TWordRule::Control) {
    if (text.isEmpty()) return;
    QString shown = text;
    if (!ReadsPolish(text)) {
        const QStringList foreign = ForeignWords(text, rule);
        if (foreign.isEmpty()) return;
        shown += QStringLiteral("   [not English: ") + foreign.join(QStringLiteral(", ")) + u']';
    }
    found.push_back(where.toStdString() + ": " + shown.toStdString());
    if (gTexts) gTexts->insert(text.toStdString());
}

bool InsideCombo(const QWidget* w) {
    for (const QObject* o = w->parent(); o; o = o->parent())
        if (qobject_cast<const QComboBox*>(o)) return true;
    return false;
}

// The items a view shows, every row of every level.
void NoteItems(std::vector<std::string>& found, const QString& where, const QAbstractItemView* view,
               const QModelIndex& parent = {}) {
    const QAbstractItemModel* model = view->model();
    if (!model) return;
    for (int row = 0; row < model->rowCount(parent); ++row)
        for (int column = 0; column < model->columnCount(parent); ++column) {
            const QModelIndex index = model->index(row, column, parent);
            Note(found, where + " item", app::ShownItemText(view, index), TWordRule::Item);
            Note(found, where + " item tip", index.data(Qt::ToolTipRole).toString(), TWordRule::Item);
            if (column == 0 && model->hasChildren(index)) NoteItems(found, where, view, index);
        }
}

// What a screen reader hears of the widget, and of every item of a view (those of a combo
// box's list too): its name and description.
void NoteAccessible(std::vector<std::string>& found, const QString& where, QWidget* w) {
    QAccessibleInterface* widget = QAccessible::queryAccessibleInterface(w);
    if (!widget) return;
    Note(found, where + " accessible name", widget->text(QAccessible::Name));
    Note(found, where + " accessible description", widget->text(QAccessible::Description));
    if (!qobject_cast<QAbstractItemView*>(w)) return;
    const int count = std::min(widget->childCount(), 3000);
    for (int i = 0; i < count; ++i)
        if (QAccessibleInterface* item = widget->child(i)) {
            Note(found, where + " accessible item", item->text(QAccessible::Name), TWordRule::Item);
            Note(found, where + " accessible item description", item->text(QAccessible::Description), TWordRule::Item);
        }
}

} // namespace

// The English texts of the translation: a word may be English and Polish at once ("Data").
const std::set<QString>& EnglishTexts() {
    static const std::set<QString> texts = [] {
        std::set<QString> out;
        QFile file(QStringLiteral("../../translations/forms_en.tsv"));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << "the translation table is read from the test folder";
        for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n')) {
            const qsizetype tab = line.indexOf(u'\t');
            if (tab < 0) continue;
            QString english = line.mid(tab + 1);
            english.replace(QStringLiteral("\\n"), QStringLiteral("\n")).replace(QStringLiteral("\\r"), QStringLiteral("\r"));
            out.insert(english.trimmed());
        }
        return out;
    }();
    return texts;
}

// Common words only Polish has, as they are written without Polish letters: a text holding
// one reads Polish where no letter tells it (a source the table lacks, a message joined from
// an English piece and a Polish rest).
bool HasPolishWord(const QString& text) {
    static const std::set<QString> words = {
        "nie", "jest", "lub", "oraz", "dla", "przez", "jako", "czy", "sie", "pliku", "plikow", "katalog", "katalogu",
        "serwera", "serwerze", "wybierz", "podaj", "dodaj", "zapisz", "zamknij", "anuluj", "usun", "edytuj",
        "istnieje", "nowy", "nowa", "nowe", "zostanie", "zostal", "zostala", "bedzie", "moze", "tylko", "wszystkie",
        "brak", "pobieranie", "usuwanie", "wysylanie", "zablokowany", "ustawienia", "polaczono", "pomoc",
        "zaimportowania", "palete", "obrazu", "kolejka", "kolejki", "blad", "uwaga", "pytanie", "wiersz", "kolumna",
        "tabela", "tabeli", "znacznik", "znacznika", "dokumentu", "projektu", "wstaw", "pobierz", "otworz", "zmien",
        "nazwa", "nazwe", "rozmiar", "kolor", "czcionka", "tekst", "wartosc", "przegladarka", "szablon", "szablonu",
        "plik", "pliki", "aplet", "prezentacja", "komentarze", "zmienne", "wklej", "polecenia", "polecenie", "zamiast",
        "arkusz", "bez", "znaku", "wstawiaj", "linii", "sekcji", "otwarty", "wybrany", "wybrane", "domyslny",
        "obiekt", "danych", "katalogi", "kopiuj", "zaznacz", "wszystko", "strony", "okno", "okna", "jezyk", "ustaw",
        "wyslij", "polacz", "rozlacz", "odswiez", "zmiana", "zmiany", "nowego", "nowej", "folderu", "folderze",
        "dokument", "wykonaj", "uruchom", "zatrzymaj", "domyslne", "inne", "opcje", "szukaj", "zamien",
        "dalej", "wstecz", "serwer", "bloku", "tabele", "wiersze", "kolumny", "rozszerzenie", "rozszerzenia",
        // Short captions of menus and lists ("Data" and "Dokument" read English too, "Lista" not).
        "typ", "szablony", "szablonow", "lista", "listy", "godzina", "dokumenty", "projekty", "moje", "standardowe",
        "standardowy", "formatuj", "automatycznie", "konfiguruj", "kolorowania", "kolorowanie", "liczba", "zadania",
        "konwersji", "zakladki", "zakladka", "synonimow", "wyrownanie", "lewo", "prawo", "srodek", "gora", "dol",
        "numeracja", "cyfry", "litery", "rzymskie", "male", "duze", "paleta", "palety", "dopasowanie", "rozproszenie",
        "wysoki", "niski", "sredni", "normalny", "priorytet", "pilne", "zsynchronizowany", "lokalny", "zdalny",
        "nowszy", "starszy", "rowny", "zmieniony", "ukryty", "ukryte", "pokaz", "ukryj", "widok", "brakuje",
        "wyczysc", "ostatnie", "ostatnio", "otwierane", "kodowanie", "kodowania", "kodowa",
        "angielski", "niemiecki", "francuski", "jezyki", "wszystkich", "wybor", "wybierz", "opis", "autor",
        "tytul", "rodzaj", "ustawien", "szukany", "znaleziony", "dzisiaj", "teraz", "czas", "daty", "czasu"};
    static const QRegularExpression word(QStringLiteral("[A-Za-z]+"));
    for (auto it = word.globalMatch(text); it.hasNext();)
        if (words.count(it.next().captured().toLower())) return true;
    return false;
}

// A character reference shown as it is written in the program's text ("Tytu&#322;"), or what
// is left of it where a menu took its "&" for a mnemonic ("Wy#347;lij").
bool ShowsReference(const QString& text) {
    static const QRegularExpression reference(QStringLiteral("&#(?:[0-9]+|[xX][0-9A-Fa-f]+);|[A-Za-z]#[0-9]{2,};"));
    return text.contains(reference);
}

bool ReadsPolish(const QString& text) {
    if (text.isEmpty() || ProperName(text)) return false;
    if (ShowsReference(text)) return true;
    if (text.contains(PolishLetter()) || HasPolishWord(text)) return true;
    // Polish text read in the wrong code page shows replacement characters.
    if (text.contains(QChar::ReplacementCharacter)) return true;
    // A designed text shown as its Polish source, also one without Polish letters.
    return app::TranslateFormText(text) != text && !EnglishTexts().count(text.trimmed());
}

std::vector<std::string> PolishTexts(QWidget* root, std::set<std::string>* texts, bool hiddenOnly) {
    gTexts = texts;
    std::vector<std::string> found;
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets.prepend(root);
    for (QWidget* w : widgets) {
        if (hiddenOnly && (w->isVisible() || !qobject_cast<QLabel*>(w))) continue;
        const QString name = w->objectName().isEmpty() ? QString::fromUtf8(w->metaObject()->className()) : w->objectName();
        Note(found, name + " tip", w->toolTip());
        NoteAccessible(found, name, w);
        if (w->isWindow() || qobject_cast<QDockWidget*>(w)) Note(found, name + " title", w->windowTitle());
        if (auto* label = qobject_cast<QLabel*>(w)) Note(found, name, label->text());
        if (auto* button = qobject_cast<QAbstractButton*>(w)) Note(found, name, button->text());
        if (auto* group = qobject_cast<QGroupBox*>(w)) Note(found, name, group->title());
        if (auto* menu = qobject_cast<QMenu*>(w)) Note(found, name, menu->title());
        if (auto* edit = qobject_cast<QLineEdit*>(w)) Note(found, name + " placeholder", edit->placeholderText());
        // Read-only text boxes show the program's own texts (tips, descriptions, reports).
        if (auto* text = qobject_cast<QTextEdit*>(w); text && text->isReadOnly())
            for (const QString& line : text->toPlainText().split(u'\n')) Note(found, name + " text", line, TWordRule::Item);
        if (auto* text = qobject_cast<QPlainTextEdit*>(w); text && text->isReadOnly())
            for (const QString& line : text->toPlainText().split(u'\n'))
                Note(found, name + " text", line, TWordRule::Item);
        if (auto* box = qobject_cast<QToolBox*>(w))
            for (int i = 0; i < box->count(); ++i) Note(found, name + " page", box->itemText(i));
        if (auto* tabs = qobject_cast<QTabBar*>(w))
            for (int i = 0; i < tabs->count(); ++i) {
                Note(found, name + " tab", tabs->tabText(i));
                Note(found, name + " tab tip", tabs->tabToolTip(i));
            }
        if (auto* tree = qobject_cast<QTreeWidget*>(w))
            if (QTreeWidgetItem* header = tree->headerItem())
                for (int i = 0; i < header->columnCount(); ++i) Note(found, name + " header", header->text(i));
        if (auto* combo = qobject_cast<QComboBox*>(w)) {
            Note(found, name + " current", app::ShownComboText(combo), TWordRule::Item);
            NoteItems(found, name, combo->view());
        } else if (auto* header = qobject_cast<QHeaderView*>(w)) {
            if (QAbstractItemModel* model = header->model())
                for (int i = 0; i < header->count(); ++i)
                    Note(found, name + " header", model->headerData(i, header->orientation()).toString());
        } else if (auto* view = qobject_cast<QAbstractItemView*>(w); view && !InsideCombo(view)) {
            NoteItems(found, name, view);
        }
        for (QAction* action : w->actions()) {
            Note(found, name + " action", action->text());
            Note(found, name + " action tip", action->toolTip());
        }
    }
    gTexts = nullptr;
    return found;
}

std::string FormName(QWidget* form) {
    return std::string(form->metaObject()->className()) + " " + form->objectName().toStdString() + " \"" +
           form->windowTitle().toStdString() + "\"";
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines) out += "\n  " + line;
    return out;
}

} // namespace vorlan::test
