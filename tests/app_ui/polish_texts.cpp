#include "polish_texts.h"

#include <algorithm>
#include <map>
#include <set>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QAction>
#include <QComboBox>
#include <QAbstractProxyModel>
#include <QDockWidget>
#include <QFile>
#include <QFileSystemModel>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPrinterInfo>
#include <QTextEdit>
#include <QRegularExpression>
#include <QTabBar>
#include <QToolBox>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include "app/ui/form_translation.h"
#include "editor/spelling/spell_config.h"
#include "english_words.h"
#include "foundation/str_edit.h"
#include "tools/thesaurus.h"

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

// Names that come from the machine, not from the program, whatever language they read as:
// the font families, the spelling dictionaries and thesauri found, the printers and the
// login name. Longest first, so that a family is taken whole before one it starts with.
std::vector<QString> MachineNames() {
    static const std::set<QString> fixed = [] {
        std::set<QString> names;
        for (const std::string& name : editor::AvailableDictionaries()) names.insert(QString::fromStdString(name));
        for (const std::string& name : tools::TThesaurus::AvailableLanguages()) names.insert(QString::fromStdString(name));
        for (const QString& name : QPrinterInfo::availablePrinterNames()) names.insert(name);
        names.insert(QString::fromStdString(foundation::GetLoggedUserName()));
        return names;
    }();
    std::set<QString> all = fixed;
    // Read each time: a test may add fonts of its own. A family that two makers have is
    // listed as "family [maker]" and shown elsewhere without the maker.
    static const QRegularExpression maker(QStringLiteral(" \\[[^\\]]*\\]$"));
    for (QString family : QFontDatabase::families()) {
        all.insert(family);
        all.insert(family.remove(maker));
    }
    all.erase(QString());
    std::vector<QString> names(all.begin(), all.end());
    std::stable_sort(names.begin(), names.end(), [](const QString& a, const QString& b) { return a.size() > b.size(); });
    return names;
}

std::vector<QString> gMachineNames;

// The text with every whole-word occurrence of the names blanked out.
QString WithoutNames(QString text, const std::vector<QString>& names) {
    auto partOfWord = [&text](qsizetype at) { return at >= 0 && at < text.size() && text[at].isLetterOrNumber(); };
    for (const QString& name : names)
        for (qsizetype at = text.indexOf(name); at >= 0; at = text.indexOf(name, at + 1))
            if (!partOfWord(at - 1) && !partOfWord(at + name.size())) text.replace(at, name.size(), QString(name.size(), u' '));
    return text;
}

// A Polish text, or one holding a word that is not English (checked against the English
// dictionaries: a Polish text written without Polish letters reads as such). The names in
// `data` (those the item shows of a file system) and the machine's names are data, not the
// program's text: what is left of the text is judged.
void Note(std::vector<std::string>& found, const QString& where, const QString& text,
          TWordRule rule = TWordRule::Control, const std::vector<QString>& data = {}) {
    if (text.isEmpty()) return;
    QString judged = WithoutNames(WithoutNames(text, data), gMachineNames);
    if (judged.trimmed().isEmpty()) return;
    if (judged != text) judged = judged.simplified();
    QString shown = text;
    if (!ReadsPolish(judged)) {
        const QStringList foreign = ForeignWords(judged, rule);
        if (foreign.isEmpty()) return;
        shown += QStringLiteral("   [not English: ") + foreign.join(QStringLiteral(", ")) + u']';
    }
    found.push_back(where.toStdString() + ": " + shown.toStdString());
    if (gTexts) gTexts->insert(text.toStdString());
}

// The name and path of the file or folder an item shows, when its model (through any
// proxies) is a file-system model: the user's or the machine's names, not the program's.
std::vector<QString> FileSystemNames(const QModelIndex& index) {
    QModelIndex at = index;
    while (const auto* proxy = qobject_cast<const QAbstractProxyModel*>(at.model())) at = proxy->mapToSource(at);
    const auto* files = qobject_cast<const QFileSystemModel*>(at.model());
    if (!files || !at.isValid()) return {};
    return {files->filePath(at), files->fileName(at)};
}

// The file and folder names each view shows (see FileSystemNames), read once per pass.
std::map<const QAbstractItemView*, std::set<QString>> gShownFiles;

void CollectFileNames(const QAbstractItemModel& model, const QModelIndex& parent, std::set<QString>& names) {
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex index = model.index(row, 0, parent);
        for (const QString& name : FileSystemNames(index)) names.insert(name);
        if (model.hasChildren(index)) CollectFileNames(model, index, names);
    }
}

const std::set<QString>& ShownFileNames(const QAbstractItemView* view) {
    auto [it, added] = gShownFiles.try_emplace(view);
    if (added && view->model()) CollectFileNames(*view->model(), view->rootIndex(), it->second);
    return it->second;
}

// A text a view's item shows, judged with the view's file names as data: a whole name
// is left alone, a longer text (a tip naming the file) is judged without them.
void NoteShownItem(std::vector<std::string>& found, const QString& where, const QString& text,
                   const QAbstractItemView* view, TWordRule rule = TWordRule::Item) {
    const std::set<QString>& files = ShownFileNames(view);
    if (files.empty()) return Note(found, where, text, rule);
    if (files.count(text)) return;
    std::vector<QString> named;
    for (const QString& name : files)
        if (text.contains(name)) named.push_back(name);
    std::stable_sort(named.begin(), named.end(), [](const QString& a, const QString& b) { return a.size() > b.size(); });
    Note(found, where, text, rule, named);
}

bool InsideCombo(const QWidget* w) {
    for (const QObject* o = w->parent(); o; o = o->parent())
        if (qobject_cast<const QComboBox*>(o)) return true;
    return false;
}

// The items a view shows, every row of every level under the view's root (a tree of the
// file system has the folders above its root loaded too, but does not show them).
void NoteItems(std::vector<std::string>& found, const QString& where, const QAbstractItemView* view,
               const QModelIndex& parent) {
    const QAbstractItemModel* model = view->model();
    if (!model) return;
    for (int row = 0; row < model->rowCount(parent); ++row)
        for (int column = 0; column < model->columnCount(parent); ++column) {
            const QModelIndex index = model->index(row, column, parent);
            const std::vector<QString> files = FileSystemNames(index);
            Note(found, where + " item", app::ShownItemText(view, index), TWordRule::Item, files);
            Note(found, where + " item tip", index.data(Qt::ToolTipRole).toString(), TWordRule::Item, files);
            if (column == 0 && model->hasChildren(index)) NoteItems(found, where, view, index);
        }
}

void NoteItems(std::vector<std::string>& found, const QString& where, const QAbstractItemView* view) {
    NoteItems(found, where, view, view->rootIndex());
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
    const auto* view = static_cast<const QAbstractItemView*>(w);
    for (int i = 0; i < count; ++i)
        if (QAccessibleInterface* item = widget->child(i)) {
            NoteShownItem(found, where + " accessible item", item->text(QAccessible::Name), view);
            NoteShownItem(found, where + " accessible item description", item->text(QAccessible::Description), view);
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
    gMachineNames = MachineNames();
    gShownFiles.clear();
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
            NoteShownItem(found, name + " current", app::ShownComboText(combo), combo->view());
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
    gShownFiles.clear();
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
