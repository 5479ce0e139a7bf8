// The extended search dialog (TExtSzukDlg).
#include "tools/ui/extended_search_dialog.h"
#include "app/ui/memo_editor_settings.h"

#include "foundation/text_replace.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDateEdit>
#include <QDir>
#include <QSpinBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFontDatabase>
#include <QTextCursor>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTextOption>
#include <QToolButton>

#include "app/interface_language.h"
#include "app/ui/input_boxes.h"
#include "documents/file_object.h"
#include "documents/file_objects.h"
#include "editor/model/linear_offsets.h"
#include "foundation/ui/help_topics.h"
#include "documents/message_hooks.h"
#include "documents/search_engine.h"
#include "foundation/files.h"
#include "foundation/global_options.h"
#include "foundation/input_histories.h"
#include "foundation/paths.h"
#include "tools/file_name_search.h"
#include "tools/ui/extended_search_page.h"
#include "foundation/settings_store.h"
#include "platform/ui/modal_runner.h"
#include "platform/ansi_text.h"
#include "tools/extended_searcher.h"
#include "tools/ui/file_lists.h"

namespace tools::ui {

using documents::Txt;

namespace {

// Settings section for the dialog's saved state: LoadConfig reads it when the dialog is built,
// SaveConfig writes it on closing, and ShowExtSzukDlg and LastIgnoredFiles read single values from
// it without going through a dialog object. The key names tie these places together, so a renamed
// key must change in each of them.
constexpr const char* kSection = "Windows\\ExtSzukDlg";
// Presets have their own section so that the value names in it can serve as the preset list. A
// preset called Logo takes two values, Logo for the searched text and Logo_down for the
// replacement.
constexpr const char* kPresets = "Windows\\ExtSzukDlg\\Presets";

// Holds the one current dialog. The QPointer turns null by itself when the QObject it points to is
// destroyed, so ShowExtSzukDlg can tell from it whether a new dialog has to be built.
QPointer<TExtSzukDlg>& Instance() {
    static QPointer<TExtSzukDlg> dialog;
    return dialog;
}

// Turns a UTF-8 literal into a QString with no look-up in the interface language; captions that
// should follow the language go through ExtendedSearchDialogT instead.
QString ExtendedSearchDialogQ(const char* utf8) {
    return QString::fromUtf8(utf8);
}
// A text of this dialog in the interface language.
QString ExtendedSearchDialogT(const char* utf8) {
    return app::TrText("TExtSzukDlg", utf8);
}

// The variables the replace editor offers, by menu item; nullptr a separator.
struct VariableItem {
    const char* name;
    const char* caption;
    const char* variable;
};
// The order here is the order in the menu, which is why the numbers in the item names jump about.
// The name becomes the object name of the action, and the variable is inserted into the replace
// editor exactly as written here.
const VariableItem kVariableItems[] = {
    {"TBItem1", "Wartość zmiennej: nazwa pliku bez ścieżki dostępu", "%vor_filename%"},
    {"TBItem2", "Wartość zmiennej: nazwa pliku wraz ze ścieżką dostępu", "%vor_filefullpath%"},
    {"TBItem3", "Wartość zmiennej: ścieżka dostępu bez nazwy pliku", "%vor_filepath%"},
    {"TBItem4", "Wartość zmiennej: Nazwa pliku ze ścieżką względną (tylko projekt WWW)", "%vor_filerelfullpath%"},
    {"TBItem12", "Wartość zmiennej: Ścieżka względna pliku w projekcie WWW", "%vor_filerelpath%"},
    {"TBItem5", "Wartość zmiennej: Data i czas modyfikacji pliku", "%vor_filedatetime%"},
    {nullptr, nullptr, nullptr},
    {"TBItem9", "Wartość zmiennej: Status dokumentu", "%vor_filestatus%"},
    {"TBItem10", "Wartość zmiennej: Komentarz pliku", "%vor_filecomment%"},
    {"TBItem11", "Wartość zmiennej: Ostatni autor pliku", "%vor_filelastmodifiedby%"},
    {nullptr, nullptr, nullptr},
    {"TBItem6", "Wartość zmiennej: Bieżąca data", "%vor_date%"},
    {"TBItem7", "Wartość zmiennej: Bieżący czas", "%vor_time%"},
    {"TBItem8", "Wartość zmiennej: Bieżąca data i czas", "%vor_datetime%"},
};

// Text written at the editor's cursor in front of its selection (the selection stays and
// the cursor ends between them), as one undo step.
void InsertAtCursor(QPlainTextEdit* edit, const QString& text) {
    // Returning early on an empty text matters: going on would still drop the user's selection
    // through setTextCursor.
    if (text.isEmpty()) return;
    QTextCursor cursor = edit->textCursor();
    // selectionStart is the lower end whichever way the user dragged. With "cd" selected in
    // "abcdef" it is 2, so inserting X gives "abXcdef" with the cursor after the X and nothing
    // selected.
    const int start = cursor.selectionStart();
    cursor.setPosition(start);
    cursor.insertText(text);
    edit->setTextCursor(cursor);
}
QString FromAnsi(const AnsiString& text) {
    return platform::AnsiToQStringDecodingRefs(text);
}
AnsiString ToAnsi(const QString& text) {
    return platform::QStringToAnsi(text);
}
// Editor text with CR LF breaks, and back.
AnsiString EditorText(const QPlainTextEdit* edit) {
    // Qt hands out the text with a bare line feed per break, while the settings and the search job
    // work with CR LF. "a\nb" of three characters therefore leaves here as "a\r\nb" of four, so
    // offsets into the two forms differ after the first break.
    AnsiString text = ToAnsi(edit->toPlainText());
    AnsiString out;
    for (char c : text) {
        if (c == '\n') out += "\r\n";
        else out += c;
    }
    return out;
}
void SetEditorText(QPlainTextEdit* edit, const AnsiString& text) {
    AnsiString plain;
    // Drops a carriage return only when a line feed follows at once, so "a\r\nb" becomes "a\nb"
    // while a lone carriage return stays in. The bound on i + 1 keeps a carriage return in last
    // place from reading past the end.
    for (size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) plain += text[i];
    edit->setPlainText(FromAnsi(plain));
}

// Ready masks offered by both extension fields. The last entry is no mask but a marker:
// Przycisk_OKClick compares the field with this exact wording and swaps it for the joined masks,
// so the text must be the same in both places.
const char* const kMaskItems[] = {"*.htm;*.html;*.shtml;*.shtm", "*.php;*.php3;*.php4;*.phtml;*.phtm3;*.inc",
                                  "*.js;*.vb;*.vbs", "*.cfm;*.cfml;*.asa;*.asp;", "*.xhtml;*.xhtm", "*.xml;*.rss",
                                  "*.css", "*.sql;*.query", "*.pl;*.pm;*.cgi", "*.txt", "*.ini", "Wszystkie typy z listy"};
// The position in this table is the stored value of the Encoding setting and the argument of
// CharsetAt. Adding or moving an entry means changing CharsetAt, the loop in SetTargetCharset, the
// clamp in LoadConfig and the limit of the Windows CP warning as well.
const char* const kEncodings[] = {"Unicode UTF-8", "Unicode UTF-16", "ISO-8859-1 (Zachodnia Europa)",
                                  "ISO-8859-2 (Centralna Europa)", "ISO-8859-3 (Esperanto)", "ISO-8859-4 (Bałtycki)",
                                  "ISO-8859-5 (Cyrylica)", "ISO-8859-6 (Arabski)", "ISO-8859-7 (Greka)",
                                  "ISO-8859-8 (Hebrajski)", "ISO-8859-9 (Turecki)", "Windows CP-1250 (Centralna Europa)",
                                  "Windows CP-1251 (Cyrylica)", "Windows CP-1252 (Zachodnia Europa)",
                                  "Windows CP-1253 (Greka)", "Windows CP-1254 (Turecki)", "Windows CP-1255 (Hebrajski)",
                                  "Windows CP-1256 (Arabski)", "Windows CP-1257 (Bałtycki)", "Windows CP-1258 (Wietnamski)"};

// Computes the charset name from the position in kEncodings. Index 2 gives iso-8859-1 and 10 gives
// iso-8859-9; 11 gives windows-1250 and 19 gives windows-1258. Index 0 and whatever lies outside
// the table, such as -1 for no selection, fall through to utf-8.
AnsiString CharsetAt(int index) {
    if (index == 1) return "utf-16";
    if (index >= 2 && index <= 10) return "iso-8859-" + std::to_string(index - 1);
    if (index >= 11 && index <= 19) return "windows-125" + std::to_string(index - 11);
    return "utf-8";
}

// Joins the rows with '|' and nothing around them, so two rows /a and /b become "/a|/b".
// AppendList is the reverse, and both the settings and the search job carry the lists in this
// form.
QString JoinList(const QListWidget* list) {
    QStringList parts;
    for (int i = 0; i < list->count(); ++i) parts << list->item(i)->text();
    return parts.join('|');
}

// Adds the pieces behind the rows already in the list and doesn't look for duplicates. Skipping
// empty parts means that an empty setting adds no row at all instead of a blank one.
void AppendList(QListWidget* list, const AnsiString& joined) {
    for (const QString& piece : FromAnsi(joined).split('|', Qt::SkipEmptyParts)) list->addItem(piece);
}

// The flag picks both the kind of message and its title, so a caller can't mix an error icon with
// a warning title.
void Warn(const char* text, bool error = false) {
    documents::ShowMessage(error ? documents::TMessageKind::Error : documents::TMessageKind::Warning,
                           Txt(error ? "Błąd!" : "Uwaga!"), Txt(text));
}

} // namespace

// Builds the pages, wires the signals and loads the saved state, in that order. Loading has to
// come last because setting a radio or check box fires the handlers, and RAD_OtwartyClick and
// RAD_SzukClick touch widgets from all over the dialog; a widget not yet created would be an
// uninitialised pointer there.
TExtSzukDlg::TExtSzukDlg(QWidget* parent) : QDialog(parent) {
    setObjectName("ExtSzukDlg");
    setWindowTitle(ExtendedSearchDialogQ("Rozszerzone wyszukiwanie i zamiana"));
    // Closing destroys the dialog, so nothing in its widgets outlives it. What should return the
    // next time has to pass through SaveConfig in closeEvent.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* top = new QVBoxLayout(this);
    GRP_ExtSzuk = new QTabWidget(this);
    top->addWidget(GRP_ExtSzuk, 1);

    // ---- settings page
    DCBAR_Settings = new QWidget;
    DCBAR_Settings->setObjectName("DCBAR_Settings");
    GRP_ExtSzuk->addTab(DCBAR_Settings, ExtendedSearchDialogQ("Miejsce wyszukiwania i ustawienia"));
    auto* settings = new QGridLayout(DCBAR_Settings);
    auto* sourceBox = new QGroupBox(ExtendedSearchDialogQ("Wybierz źródło:"));
    auto* sourceLayout = new QVBoxLayout(sourceBox);
    // Makes a radio button with an object name and puts it into the given layout. The parent comes
    // from the widget that owns the layout.
    auto radio = [](const char* name, const char* caption, QLayout* layout) {
        auto* r = new QRadioButton(ExtendedSearchDialogQ(caption));
        r->setObjectName(name);
        layout->addWidget(r);
        return r;
    };
    RAD_Otwarty = radio("RAD_Otwarty", "aktywny dokument", sourceLayout);
    RAD_Projekt = radio("RAD_Projekt", "wybrany projekt", sourceLayout);
    RAD_wszystkie = radio("RAD_wszystkie", "wszystkie otwarte dokumenty", sourceLayout);
    RAD_Folder = radio("RAD_Folder", "wybrane foldery", sourceLayout);
    RAD_Files = radio("RAD_Files", "wybrane pliki", sourceLayout);
    settings->addWidget(sourceBox, 0, 0);
    // Changing the source toggles two buttons, the one switched off and the one switched on.
    // Reacting only to the latter runs RAD_OtwartyClick once per choice.
    for (QRadioButton* r : {RAD_Otwarty, RAD_Projekt, RAD_wszystkie, RAD_Folder, RAD_Files})
        connect(r, &QRadioButton::toggled, this, [this](bool on) {
            if (on) RAD_OtwartyClick();
        });

    Notebook = new QStackedWidget;
    settings->addWidget(Notebook, 0, 1);
    TAB_Service = new QWidget;
    auto* service = new QVBoxLayout(TAB_Service);
    LST_Projects = new QComboBox;
    LST_Projects->setObjectName("LST_Projects");
    RAD_Projekt_Html = new QRadioButton(ExtendedSearchDialogQ("dokumenty HTML"));
    RAD_Projekt_Files = new QRadioButton(ExtendedSearchDialogQ("pliki o wskazanym typie:"));
    EDT_Projekt_Ext = new QComboBox;
    EDT_Projekt_Ext->setEditable(true);
    for (const char* m : kMaskItems) EDT_Projekt_Ext->addItem(ExtendedSearchDialogQ(m));
    for (QWidget* w : std::initializer_list<QWidget*>{LST_Projects, RAD_Projekt_Html, RAD_Projekt_Files, EDT_Projekt_Ext})
        service->addWidget(w);
    // Here the signal counts in both directions: switching to HTML documents unchecks this button,
    // and the mask field has to be disabled again.
    connect(RAD_Projekt_Files, &QRadioButton::toggled, this, [this] { RAD_OtwartyClick(); });
    Tab_Folders = new QWidget;
    auto* folders = new QGridLayout(Tab_Folders);
    LST_Folders = new QListWidget;
    LST_Folders->setObjectName("LST_Folders");
    LST_Folders->setSelectionMode(QAbstractItemView::ExtendedSelection);
    BTN_Folder_Add = new QPushButton(ExtendedSearchDialogQ("Dodaj"));
    BTN_Folder_Del = new QPushButton(ExtendedSearchDialogQ("Usuń"));
    TBItem13BTN_Folder_DelAll = new QPushButton(ExtendedSearchDialogQ("Usuń wszystkie"));
    EDT_Ext = new QComboBox;
    EDT_Ext->setEditable(true);
    for (const char* m : kMaskItems) EDT_Ext->addItem(ExtendedSearchDialogQ(m));
    CHK_PodFold = new QCheckBox(ExtendedSearchDialogQ("podfoldery"));
    folders->addWidget(LST_Folders, 0, 0, 3, 1);
    folders->addWidget(BTN_Folder_Add, 0, 1);
    folders->addWidget(BTN_Folder_Del, 1, 1);
    folders->addWidget(TBItem13BTN_Folder_DelAll, 2, 1);
    auto* onlyRow = new QHBoxLayout;
    onlyRow->addWidget(new QLabel(ExtendedSearchDialogQ("Tylko:")));
    onlyRow->addWidget(EDT_Ext, 1);
    onlyRow->addWidget(CHK_PodFold);
    folders->addLayout(onlyRow, 3, 0, 1, 2);
    TAB_Files = new QWidget;
    auto* files = new QGridLayout(TAB_Files);
    LST_Files = new QListWidget;
    LST_Files->setSelectionMode(QAbstractItemView::ExtendedSelection);
    BTN_Files_Add = new QPushButton(ExtendedSearchDialogQ("Dodaj"));
    BTN_Files_Delete = new QPushButton(ExtendedSearchDialogQ("Usuń"));
    BTN_Files_DeleteAll = new QPushButton(ExtendedSearchDialogQ("Usuń wszystkie"));
    files->addWidget(LST_Files, 0, 0, 3, 1);
    files->addWidget(BTN_Files_Add, 0, 1);
    files->addWidget(BTN_Files_Delete, 1, 1);
    files->addWidget(BTN_Files_DeleteAll, 2, 1);
    TAB_Empty = new QWidget;
    // TAB_Empty is the page for sources that need no further input, the active document and the
    // open documents.
    for (QWidget* w : {TAB_Service, Tab_Folders, TAB_Files, TAB_Empty}) Notebook->addWidget(w);

    PNL_Ignored = new QWidget;
    auto* ignored = new QGridLayout(PNL_Ignored);
    CHK_IgnoredFiles = new QCheckBox(ExtendedSearchDialogQ("Wyszukując, pomijaj pliki/foldery"));
    LST_IgnoredFiles = new QListWidget;
    BTN_AddIgnoredFiles = new QPushButton(ExtendedSearchDialogQ("Dodaj plik"));
    BTN_DelIgnored = new QPushButton(ExtendedSearchDialogQ("Usuń"));
    BTN_AddIgnoredDirs = new QPushButton(ExtendedSearchDialogQ("Dodaj folder"));
    ignored->addWidget(CHK_IgnoredFiles, 0, 0, 1, 2);
    ignored->addWidget(LST_IgnoredFiles, 1, 0, 3, 1);
    ignored->addWidget(BTN_AddIgnoredFiles, 1, 1);
    ignored->addWidget(BTN_AddIgnoredDirs, 2, 1);
    ignored->addWidget(BTN_DelIgnored, 3, 1);
    settings->addWidget(PNL_Ignored, 1, 1);
    // The tick decides whether the list of skipped files and its buttons are enabled, which
    // RAD_OtwartyClick works out together with the rest of the source state.
    connect(CHK_IgnoredFiles, &QCheckBox::toggled, this, [this] { RAD_OtwartyClick(); });

    auto* modeBox = new QGroupBox(ExtendedSearchDialogQ("Sposób działania"));
    auto* mode = new QVBoxLayout(modeBox);
    RAD_Szuk = radio("RAD_Szuk", "Wyszukiwanie i zamiana tekstu", mode);
    auto* methods = new QWidget;
    auto* methodLayout = new QVBoxLayout(methods);
    methodLayout->setContentsMargins(20, 0, 0, 0);
    CHK_Normal = radio("CHK_Normal", "Wyszukiwanie zwykłe", methodLayout);
    CHK_Wildcards = radio("CHK_Wildcards", "Używaj wildcards", methodLayout);
    CHK_RegExp = radio("CHK_RegExp", "Używaj wyrażeń regularnych", methodLayout);
    mode->addWidget(methods);
    RAD_Spelling = radio("RAD_Spelling", "Sprawdzanie pisowni", mode);
    RAD_Polskie = radio("RAD_Polskie", "Konwersja znaków narodowych", mode);
    LST_Kodowanie = new QComboBox;
    LST_Kodowanie->setObjectName("LST_Kodowanie");
    for (const char* e : kEncodings) LST_Kodowanie->addItem(ExtendedSearchDialogQ(e));
    mode->addWidget(LST_Kodowanie);
    RAD_FileSearch = radio("RAD_FileSearch", "Wyszukiwanie w nazwach plików", mode);
    settings->addWidget(modeBox, 1, 0);
    // The method radios sit inside the mode box: two groups keep the two choices apart.
    auto* modes = new QButtonGroup(this);
    for (QRadioButton* r : {RAD_Szuk, RAD_Spelling, RAD_Polskie, RAD_FileSearch}) modes->addButton(r);
    auto* methodGroup = new QButtonGroup(this);
    for (QRadioButton* r : {CHK_Normal, CHK_Wildcards, CHK_RegExp}) methodGroup->addButton(r);
    // Method buttons share the handler with the mode buttons because the regular expression method
    // switches off the whole words option.
    for (QRadioButton* r : {RAD_Szuk, RAD_Spelling, RAD_Polskie, RAD_FileSearch, CHK_Normal, CHK_Wildcards, CHK_RegExp})
        connect(r, &QRadioButton::toggled, this, [this](bool on) {
            if (on) RAD_SzukClick();
        });
    // The entries above 10 are the Windows code pages. The loading_ flag keeps the warning quiet
    // while LoadConfig restores a saved choice; otherwise it would pop up each time the dialog is
    // built with such an encoding stored.
    connect(LST_Kodowanie, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!loading_ && index > 10)
            Warn("Kodowanie polskich znaków w standardzie Windows CP nie jest zalecane!\r\n\r\nUżyj kodowania "
                 "ISO-8859-2 lub Unicode.");
    });

    PNL_SearchOptions = new QGroupBox(ExtendedSearchDialogQ("Ustawienia"));
    auto* options = new QVBoxLayout(PNL_SearchOptions);
    CHK_Backup = new QCheckBox(ExtendedSearchDialogQ("Twórz kopie bezpieczeństwa"));
    // Its hint is its caption too: a box without words says nothing to the user.
    CHK_IgnoreCharsetDeclarations = new QCheckBox(ExtendedSearchDialogQ("Nie konwertuj przy wyszukiwaniu"));
    CHK_IgnoreCharsetDeclarations->setToolTip(ExtendedSearchDialogQ("Nie konwertuj przy wyszukiwaniu"));
    CHK_DoNotShowReplacementResults = new QCheckBox(ExtendedSearchDialogQ("Nie pokazuj wyników zamiany"));
    CHK_WholeWordsOnly = new QCheckBox(ExtendedSearchDialogQ("Uwzględniaj całe wyrazy"));
    CHK_MatchCase = new QCheckBox(ExtendedSearchDialogQ("Uwzględniaj wielkość liter"));
    for (QWidget* w : std::initializer_list<QWidget*>{CHK_Backup, CHK_IgnoreCharsetDeclarations, CHK_DoNotShowReplacementResults,
                                                      CHK_WholeWordsOnly, CHK_MatchCase})
        options->addWidget(w);
    settings->addWidget(PNL_SearchOptions, 0, 2, 2, 1);

    // ---- the search by file name
    PNL_FileSearch = new QGroupBox(ExtendedSearchDialogQ("Ustawienia"));
    PNL_FileSearch->setObjectName("PNL_FileSearch");
    auto* fileSearch = new QGridLayout(PNL_FileSearch);
    fileSearch->addWidget(new QLabel(ExtendedSearchDialogQ("Nazwa wyszukiwanego pliku lub folderu")), 0, 0, 1, 4);
    SearchField = new QComboBox;
    SearchField->setObjectName("SearchField");
    SearchField->setEditable(true);
    fileSearch->addWidget(SearchField, 1, 0, 1, 4);
    FileSizeCombo = new QComboBox;
    FileSizeCombo->setObjectName("FileSizeCombo");
    FileSizeCombo->addItems({ExtendedSearchDialogQ("większy"), ExtendedSearchDialogQ("mniejszy")});
    FileSize = new QSpinBox;
    FileSize->setObjectName("FileSize");
    // The value is in the KB of the label beside it; 0 means no limit on size, as
    // FileNameSearchFromDialog sets neither bound for it.
    FileSize->setRange(0, 100000000);
    fileSearch->addWidget(FileSizeCombo, 2, 0);
    fileSearch->addWidget(FileSize, 2, 1);
    fileSearch->addWidget(new QLabel(ExtendedSearchDialogQ("KB")), 2, 2);
    SearchFilesOnly = new QCheckBox(ExtendedSearchDialogQ("Tylko pliki"));
    SearchHiddenAsWell = new QCheckBox(ExtendedSearchDialogQ("Wyszukuj wśród ukrytych"));
    CHK_SearchOnlyFolders = new QCheckBox(ExtendedSearchDialogQ("Tylko foldery"));
    fileSearch->addWidget(SearchFilesOnly, 3, 0, 1, 2);
    fileSearch->addWidget(CHK_SearchOnlyFolders, 3, 2, 1, 2);
    fileSearch->addWidget(SearchHiddenAsWell, 4, 0, 1, 4);
    SearchAllRB = new QRadioButton(ExtendedSearchDialogQ("Wszystkie pliki"));
    SearchDateRB = new QRadioButton(ExtendedSearchDialogQ("Gdzie data"));
    SearchOptionsCombo = new QComboBox;
    SearchOptionsCombo->addItems({ExtendedSearchDialogQ("modyfikacji"), ExtendedSearchDialogQ("utworzenia"), ExtendedSearchDialogQ("dostępu")});
    fileSearch->addWidget(SearchAllRB, 5, 0, 1, 4);
    fileSearch->addWidget(SearchDateRB, 6, 0);
    fileSearch->addWidget(SearchOptionsCombo, 6, 1, 1, 3);
    SearchMinDate = new QDateEdit(QDate::currentDate());
    SearchMaxDate = new QDateEdit(QDate::currentDate());
    for (QDateEdit* d : {SearchMinDate, SearchMaxDate}) d->setCalendarPopup(true);
    fileSearch->addWidget(new QLabel(ExtendedSearchDialogQ("od:")), 7, 0);
    fileSearch->addWidget(SearchMinDate, 7, 1, 1, 3);
    fileSearch->addWidget(new QLabel(ExtendedSearchDialogQ("do:")), 8, 0);
    fileSearch->addWidget(SearchMaxDate, 8, 1, 1, 3);
    fileSearch->setRowStretch(9, 1);
    settings->addWidget(PNL_FileSearch, 0, 3, 2, 1);
    // One handler serves both buttons, since it reads the state of SearchDateRB and not the
    // signal's argument. LoadConfig checks one of the two, and that first toggle also gives the
    // date fields their starting state.
    auto dateChoice = [this] {
        const bool dates = SearchDateRB->isChecked();
        for (QWidget* w : std::initializer_list<QWidget*>{SearchOptionsCombo, SearchMinDate, SearchMaxDate}) w->setEnabled(dates);
    };
    connect(SearchAllRB, &QRadioButton::toggled, this, dateChoice);
    connect(SearchDateRB, &QRadioButton::toggled, this, dateChoice);
    auto* folderRow = new QHBoxLayout;
    LBL_FileSearchSource = new QLabel(ExtendedSearchDialogQ("Folder wyszukiwania plików"));
    SearchPath = new QComboBox;
    SearchPath->setObjectName("SearchPath");
    SearchPath->setEditable(true);
    Przycisk_Src_Open = new QPushButton(ExtendedSearchDialogQ("..."));
    SearchSubfoldes = new QCheckBox(ExtendedSearchDialogQ("łącznie z podfolderami"));
    folderRow->addWidget(LBL_FileSearchSource);
    folderRow->addWidget(SearchPath, 1);
    folderRow->addWidget(Przycisk_Src_Open);
    folderRow->addWidget(SearchSubfoldes);
    settings->addLayout(folderRow, 2, 0, 1, 4);
    // A cancelled folder dialog returns an empty string, and the path typed before then stays. A
    // chosen folder gets its closing slash unless it has one, so /data/www is shown as /data/www/
    // but the root stays "/".
    connect(Przycisk_Src_Open, &QPushButton::clicked, this, [this] {
        const QString folder = QFileDialog::getExistingDirectory(this, ExtendedSearchDialogQ("Folder wyszukiwania plików"), SearchPath->currentText());
        if (!folder.isEmpty()) SearchPath->setEditText(folder.endsWith('/') ? folder : folder + '/');
    });

    // ---- search page
    DCBAR_Search = new QWidget;
    DCBAR_Search->setObjectName("DCBAR_Search");
    GRP_ExtSzuk->addTab(DCBAR_Search, ExtendedSearchDialogQ("Wyszukiwanie i zamiana"));
    auto* search = new QVBoxLayout(DCBAR_Search);
    auto* presetRow = new QHBoxLayout;
    presetRow->addWidget(new QLabel(ExtendedSearchDialogQ("Szablony wyszukiwania:")));
    LST_SzukajPresets = new QComboBox;
    LST_SzukajPresets->setObjectName("LST_SzukajPresets");
    presetRow->addWidget(LST_SzukajPresets, 1);
    BTN_SzukajPreset_Add = new QPushButton(ExtendedSearchDialogQ("Dodaj szablon"));
    BTN_SzukajPreset_Del = new QPushButton(ExtendedSearchDialogQ("Usuń szablon"));
    presetRow->addWidget(BTN_SzukajPreset_Add);
    presetRow->addWidget(BTN_SzukajPreset_Del);
    search->addLayout(presetRow);
    search->addWidget(new QLabel(ExtendedSearchDialogQ("Znajdź:")));
    MemoSearch = new QPlainTextEdit;
    // The object names of the two editors differ from their member names, so a look-up by name has
    // to ask for MemoSource1 and MemoSource2.
    MemoSearch->setObjectName("MemoSource1");
    search->addWidget(MemoSearch, 1);
    auto* toolRow = new QHBoxLayout;
    toolRow->addWidget(new QLabel(ExtendedSearchDialogQ("Zamień na:")));
    toolRow->addStretch(1);
    BTN_CopySearch = new QPushButton(ExtendedSearchDialogQ("Kopiuj"));
    BTN_CopySearch->setToolTip(ExtendedSearchDialogQ("Kopiuj tekst szukany do pola zamiany"));
    BTN_ReplaceSearchPaste = new QPushButton(ExtendedSearchDialogQ("Zamień miejscami"));
    toolRow->addWidget(BTN_CopySearch);
    toolRow->addWidget(BTN_ReplaceSearchPaste);
    search->addLayout(toolRow);
    MemoReplace = new QPlainTextEdit;
    MemoReplace->setObjectName("MemoSource2");
    search->addWidget(MemoReplace, 1);
    for (QPlainTextEdit* e : {MemoSearch, MemoReplace}) {
        // The editor's font and colours and the document's colouring.
        app::ApplyEditorSettingsToMemo(e, "currentdoc");
        // Only the starting state: LoadConfig sets the wrapping again from the saved WordWrap
        // value.
        e->setLineWrapMode(QPlainTextEdit::NoWrap);
    }

    // The editors' tools.
    auto* editorTools = new QHBoxLayout;
    // Makes one text-only tool button and adds it to the row. Both caption and hint go through the
    // interface language, and the caller gets the button back to attach a menu or a signal.
    auto tool = [this, editorTools](const char* name, const char* caption, const char* hint) {
        auto* b = new QToolButton(this);
        b->setObjectName(name);
        b->setText(ExtendedSearchDialogT(caption));
        b->setToolTip(ExtendedSearchDialogT(hint));
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        editorTools->addWidget(b);
        return b;
    };
    BTN_Variables = tool("BTN_Variables", "Zmienne", "Wstaw zmienną do pola \"Zamień na\"");
    PMNU_Variables = new QMenu(BTN_Variables);
    PMNU_Variables->setObjectName("PMNU_Variables");
    for (const VariableItem& v : kVariableItems) {
        if (!v.name) {
            PMNU_Variables->addSeparator();
            continue;
        }
        QAction* item = PMNU_Variables->addAction(ExtendedSearchDialogT(v.caption));
        item->setObjectName(v.name);
        // Copied into a QString that the lambda captures by value, because the slot runs long
        // after this loop has moved on.
        const QString variable = ExtendedSearchDialogQ(v.variable);
        connect(item, &QAction::triggered, this, [this, variable] {
            InsertAtCursor(MemoReplace, variable);
            MemoReplace->setFocus();
        });
    }
    BTN_Variables->setMenu(PMNU_Variables);
    BTN_Variables->setPopupMode(QToolButton::InstantPopup);
    BTN_Editor_ShowSpecialChars = tool("BTN_Editor_ShowSpecialChars", "Znaki specjalne", "Pokaż znaki specjalne");
    BTN_Editor_WordWrap = tool("BTN_Editor_WordWrap", "Zawijanie wierszy", "Zawijaj wiersze");
    for (QToolButton* b : {BTN_Editor_ShowSpecialChars, BTN_Editor_WordWrap}) b->setCheckable(true);
    // The signal is toggled, not clicked, so a change made from code counts as well. It stays
    // silent when the state doesn't change, which is why LoadConfig calls both handlers itself
    // once more.
    connect(BTN_Editor_ShowSpecialChars, &QToolButton::toggled, this, [this] { BTN_Editor_ShowSpecialCharsClick(); });
    connect(BTN_Editor_WordWrap, &QToolButton::toggled, this, [this] { BTN_Editor_WordWrapClick(); });
    BTN_Clear_Find = tool("BTN_Clear_Find", "Wyczyść", "Wyczyść pola");
    PMNU_Clear = new QMenu(BTN_Clear_Find);
    PMNU_Clear->setObjectName("PMNU_Clear");
    const struct {
        const char* name;
        const char* caption;
        int tag;
    } clearItems[] = {{"TBI_Clear_Find", "Wyczyść pole \"Znajdź\"", 0},
                      {"TBI_Clear_Replace", "Wyczyść pole \"Zamień na\"", 1},
                      {"TBI_Clear_Both", "Wyczyść oba pola", 2}};
    for (const auto& c : clearItems) {
        QAction* item = PMNU_Clear->addAction(ExtendedSearchDialogT(c.caption));
        item->setObjectName(c.name);
        const int tag = c.tag;
        // The tag names what to clear through two exclusions: 0 passes the first test only and
        // clears the search field, 1 passes the second only and clears the replace field, and 2
        // passes both.
        connect(item, &QAction::triggered, this, [this, tag] {
            if (tag != 1) MemoSearch->clear();
            if (tag != 0) MemoReplace->clear();
        });
    }
    BTN_Clear_Find->setMenu(PMNU_Clear);
    BTN_Clear_Find->setPopupMode(QToolButton::InstantPopup);
    BTN_PasteMainToSearch = tool("BTN_PasteMainToSearch", "Wklej do \"Znajdź\"",
                                 "Wstaw tekst zaznaczony w dokumencie do pola \"Znajdź\"");
    BTN_PasteMainToReplace = tool("BTN_PasteMainToReplace", "Wklej do \"Zamień na\"",
                                  "Wstaw tekst zaznaczony w dokumencie do pola \"Zamień na\"");
    connect(BTN_PasteMainToSearch, &QToolButton::clicked, this, [this] { PasteMainInto(MemoSearch); });
    connect(BTN_PasteMainToReplace, &QToolButton::clicked, this, [this] { PasteMainInto(MemoReplace); });
    editorTools->addStretch(1);
    // Position 1 places the tools right below the preset row, although they were created after
    // both editors.
    search->insertLayout(1, editorTools);

    // ---- bottom row
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    Przycisk_OK = new QPushButton(ExtendedSearchDialogQ("&Znajdź"));
    Przycisk_OK->setObjectName("Przycisk_OK");
    // The default button of a QDialog answers to Enter in fields that don't use the key
    // themselves; the two multi-line editors keep it for line breaks.
    Przycisk_OK->setDefault(true);
    BTN_Zamien = new QPushButton(ExtendedSearchDialogQ("Za&mień"));
    BTN_Zamien->setObjectName("BTN_Zamien");
    Przycisk_Anuluj = new QPushButton(ExtendedSearchDialogQ("Z&amknij"));
    Przycisk_Pomoc = new QPushButton(ExtendedSearchDialogT("&Pomoc"));
    Przycisk_Pomoc->setObjectName("Przycisk_Pomoc");
    BTN_RollUp = new QPushButton(ExtendedSearchDialogT("Zwiń okno"));
    BTN_RollUp->setObjectName("BTN_RollUp");
    BTN_RollUp->setCheckable(true);
    // Inserted in front of the stretch added above, so this button stands at the left edge while
    // the others, added behind the stretch, stay at the right.
    buttons->insertWidget(0, BTN_RollUp);
    for (QPushButton* b : {Przycisk_OK, BTN_Zamien, Przycisk_Anuluj, Przycisk_Pomoc}) buttons->addWidget(b);
    top->addLayout(buttons);
    connect(Przycisk_Pomoc, &QPushButton::clicked, this, [] { foundation::OpenHelpTopic(240); });
    connect(BTN_RollUp, &QPushButton::clicked, this, [this] { BTN_RollUpClick(); });
    // An action without a menu or button: adding it to the dialog is what makes its shortcut work,
    // and the window context lets it fire whichever child has the focus.
    auto shortcut = [this](const char* name, const QKeySequence& keys) {
        auto* a = new QAction(this);
        a->setObjectName(name);
        a->setShortcut(keys);
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a);
        return a;
    };
    ACT_NextTab = shortcut("ACT_NextTab", QKeySequence(Qt::CTRL | Qt::Key_Tab));
    ACT_PrevTab = shortcut("ACT_PrevTab", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab));
    ACT_SelectAll = shortcut("ACT_SelectAll", QKeySequence(Qt::CTRL | Qt::Key_A));
    connect(ACT_NextTab, &QAction::triggered, this, [this] { MoveToPage(1); });
    connect(ACT_PrevTab, &QAction::triggered, this, [this] { MoveToPage(-1); });
    // Acts on the editor that has the focus, and only on the search page. With the focus elsewhere
    // on that page neither editor changes.
    connect(ACT_SelectAll, &QAction::triggered, this, [this] {
        if (GRP_ExtSzuk->currentWidget() != DCBAR_Search) return;
        if (MemoReplace->hasFocus()) MemoReplace->selectAll();
        else if (MemoSearch->hasFocus()) MemoSearch->selectAll();
    });

    connect(Przycisk_OK, &QPushButton::clicked, this, [this] { Przycisk_OKClick(false); });
    connect(BTN_Zamien, &QPushButton::clicked, this, [this] { Przycisk_OKClick(true); });
    connect(Przycisk_Anuluj, &QPushButton::clicked, this, &QDialog::close);
    // Paths are compared without regard to case, so /Data/www is refused when /data/www is already
    // listed. Cancelling the folder dialog returns an empty path and adds nothing.
    connect(BTN_Folder_Add, &QPushButton::clicked, this, [this] {
        const QString folder = QFileDialog::getExistingDirectory(
            this, ExtendedSearchDialogQ("Wybierz folder, na którym wykonywane będą operacje rozszerzonego wyszukiwania i zamiany:"));
        if (folder.isEmpty()) return;
        for (int i = 0; i < LST_Folders->count(); ++i)
            if (LST_Folders->item(i)->text().compare(folder, Qt::CaseInsensitive) == 0) {
                Warn("Ten folder znajduje się już na liście!");
                return;
            }
        LST_Folders->addItem(folder);
    });
    // Deleting a QListWidgetItem also takes it out of its list. The loop can do so because
    // selectedItems returns a list of pointers of its own, which doesn't shrink along with the
    // widget.
    auto deleteSelected = [](QListWidget* list) {
        for (QListWidgetItem* item : list->selectedItems()) delete item;
    };
    connect(BTN_Folder_Del, &QPushButton::clicked, this, [this, deleteSelected] { deleteSelected(LST_Folders); });
    connect(TBItem13BTN_Folder_DelAll, &QPushButton::clicked, LST_Folders, &QListWidget::clear);
    connect(BTN_Files_Add, &QPushButton::clicked, this, [this] { AskFilesIntoList(this, LST_Files); });
    connect(BTN_Files_Delete, &QPushButton::clicked, this, [this, deleteSelected] { deleteSelected(LST_Files); });
    // Clearing the file list asks first, unlike clearing the folder list, and any answer but yes
    // leaves it as it was.
    connect(BTN_Files_DeleteAll, &QPushButton::clicked, this, [this] {
        if (documents::AskQuestion(Txt("Uwaga!"), Txt("Czy na pewno chcesz usunąć wszystkie pliki z listy?"),
                                   documents::kAskYesNo) == documents::mrYes)
            LST_Files->clear();
    });
    connect(BTN_AddIgnoredFiles, &QPushButton::clicked, this, [this] { AskFilesIntoList(this, LST_IgnoredFiles); });
    connect(BTN_AddIgnoredDirs, &QPushButton::clicked, this, [this] {
        QString folder = QFileDialog::getExistingDirectory(
            this, ExtendedSearchDialogQ("Wybierz folder, na którego zawartość ma zostać wykluczona z operacji rozszerzonego wyszukiwania i zamiany:"));
        if (folder.isEmpty()) return;
        // The slash is added before the duplicate check, since folders are stored with it:
        // /data/old is looked up and saved as /data/old/. This also sets a folder apart from a
        // file in a list that holds both.
        if (!folder.endsWith('/')) folder += '/';
        if (!LST_IgnoredFiles->findItems(folder, Qt::MatchExactly).isEmpty()) {
            Warn("Ten folder znajduje się już na liście!");
            return;
        }
        LST_IgnoredFiles->addItem(folder);
    });
    connect(BTN_DelIgnored, &QPushButton::clicked, this, [this, deleteSelected] { deleteSelected(LST_IgnoredFiles); });
    connect(BTN_CopySearch, &QPushButton::clicked, this, [this] {
        MemoReplace->setPlainText(MemoSearch->toPlainText());
        MemoReplace->setFocus();
    });
    connect(BTN_ReplaceSearchPaste, &QPushButton::clicked, this, [this] {
        // The search text has to be kept aside, as the next line overwrites it. Setting the text
        // as a whole also resets the undo history of each editor.
        const QString s = MemoSearch->toPlainText();
        MemoSearch->setPlainText(MemoReplace->toPlainText());
        MemoReplace->setPlainText(s);
    });
    // Uses activated, which fires for a choice by the user and not for setCurrentIndex.
    // FillPresets, AddPreset and DeletePreset can therefore move the selection without
    // PresetChosen overwriting the editors.
    connect(LST_SzukajPresets, &QComboBox::activated, this, [this] { PresetChosen(); });
    connect(BTN_SzukajPreset_Add, &QPushButton::clicked, this, [this] { AddPreset(); });
    connect(BTN_SzukajPreset_Del, &QPushButton::clicked, this, [this] { DeletePreset(); });

    // Every project, the active one chosen.
    FillProjectList(LST_Projects);
    if (LST_Projects->count() == 0) {
        RAD_Projekt->setEnabled(false);
        LST_Projects->setEnabled(false);
    }
    // Long masks, encodings, paths and project names are read in the open list: the closed
    // lists keep a modest width so that the dialog fits a small screen.
    for (QComboBox* combo : findChildren<QComboBox*>()) {
        combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        combo->setMinimumContentsLength(16);
    }
    LoadConfig();
    // Registered last, so ExtSzukDlg doesn't hand out a dialog that is still being built.
    Instance() = this;
}

// The comparison matters when a second dialog has been registered in the meantime: the older one
// then goes away without wiping out the newer one's entry.
TExtSzukDlg::~TExtSzukDlg() {
    if (Instance() == this) Instance() = nullptr;
}

AnsiString TExtSzukDlg::FoldersList() const {
    return ToAnsi(JoinList(LST_Folders));
}
AnsiString TExtSzukDlg::FilesList() const {
    return ToAnsi(JoinList(LST_Files));
}
AnsiString TExtSzukDlg::IgnoredFilesList() const {
    return ToAnsi(JoinList(LST_IgnoredFiles));
}
void TExtSzukDlg::SetFolders(const AnsiString& list) {
    AppendList(LST_Folders, list);
}
void TExtSzukDlg::SetFiles(const AnsiString& list) {
    AppendList(LST_Files, list);
}
void TExtSzukDlg::SetIgnoredFiles(const AnsiString& list) {
    AppendList(LST_IgnoredFiles, list);
}
AnsiString TExtSzukDlg::GetTargetCharset() const {
    return CharsetAt(LST_Kodowanie->currentIndex());
}
// Searches the positions of kEncodings for one whose charset name equals the given one. An unknown
// or empty name leaves the index at 0, so the choice falls back to UTF-8.
void TExtSzukDlg::SetTargetCharset(const AnsiString& charset) {
    int index = 0;
    for (int i = 0; i < 20; ++i)
        if (CharsetAt(i) == charset) index = i;
    LST_Kodowanie->setCurrentIndex(index);
}

// Brings the widgets that depend on the source in line with the checked source button. It derives
// everything from the current state and keeps nothing itself, so it may be called at any time and
// as often as needed; RAD_SzukClick ends with it for each mode except the search by file name.
void TExtSzukDlg::RAD_OtwartyClick() {
    const bool project = RAD_Projekt->isChecked(), folder = RAD_Folder->isChecked(), filesSource = RAD_Files->isChecked();
    // Exactly one page of the stack shows at a time; the two sources working on open documents
    // share the empty one.
    Notebook->setCurrentWidget(project ? TAB_Service : folder ? Tab_Folders : filesSource ? TAB_Files : TAB_Empty);
    LST_Projects->setEnabled(project && LST_Projects->count() > 0);
    RAD_Projekt_Html->setEnabled(project);
    RAD_Projekt_Files->setEnabled(project);
    EDT_Projekt_Ext->setEnabled(project && RAD_Projekt_Files->isChecked());
    for (QWidget* w : std::initializer_list<QWidget*>{LST_Folders, BTN_Folder_Add, BTN_Folder_Del, EDT_Ext, CHK_PodFold})
        w->setEnabled(folder);
    for (QWidget* w : std::initializer_list<QWidget*>{LST_Files, BTN_Files_Add, BTN_Files_Delete, BTN_Files_DeleteAll})
        w->setEnabled(filesSource);
    // Skipping files makes sense where the set of files is found by a mask. A hand-picked list or
    // open documents are taken as they are, and FromDialog follows the same rule when it writes
    // IgnoreGivenFiles.
    PNL_Ignored->setVisible(project || folder);
    const bool onFiles = project || folder || filesSource;
    // These two options depend on source and mode together. With folders chosen, the backup option
    // is enabled for search and conversion but not for spelling, and the charset option for search
    // and spelling but not for conversion.
    CHK_Backup->setEnabled(onFiles && !RAD_Spelling->isChecked());
    CHK_IgnoreCharsetDeclarations->setEnabled(onFiles && !RAD_Polskie->isChecked());
    const bool ignore = CHK_IgnoredFiles->isChecked();
    LST_IgnoredFiles->setEnabled(ignore);
    BTN_AddIgnoredFiles->setEnabled(ignore);
    BTN_AddIgnoredDirs->setEnabled(ignore);
    BTN_DelIgnored->setEnabled(ignore);
}

// Brings the dialog in line with the chosen mode: which panels show, which options apply and which
// of the two action buttons can be pressed. Source-dependent widgets are left to RAD_OtwartyClick,
// called at the end, because some of them depend on the mode too.
void TExtSzukDlg::RAD_SzukClick() {
    const bool text = RAD_Szuk->isChecked(), convert = RAD_Polskie->isChecked(), spell = RAD_Spelling->isChecked();
    const bool byName = RAD_FileSearch->isChecked();
    // In the search by file name only its own panel and folder count.
    PNL_SearchOptions->setVisible(!byName);
    Notebook->setVisible(!byName);
    PNL_FileSearch->setVisible(byName);
    GRP_ExtSzuk->setTabVisible(1, !byName);
    for (QWidget* w : std::initializer_list<QWidget*>{LBL_FileSearchSource, SearchPath, Przycisk_Src_Open, SearchSubfoldes})
        w->setEnabled(byName);
    // The project button has a second condition: leaving the search by file name must not enable
    // it again when the project list is empty.
    for (QRadioButton* r : {RAD_Otwarty, RAD_Projekt, RAD_wszystkie, RAD_Folder, RAD_Files})
        r->setEnabled(!byName && (r != RAD_Projekt || LST_Projects->count() > 0));
    // The search page is reachable in the text mode only. For spelling and conversion its tab
    // stays visible but disabled, while the search by file name hides it altogether.
    if (!byName) GRP_ExtSzuk->setTabEnabled(1, text);
    // Leaves the search page before the user is stuck on a page whose tab no longer applies.
    if (!text) GRP_ExtSzuk->setCurrentWidget(DCBAR_Settings);
    for (QWidget* w : std::initializer_list<QWidget*>{CHK_MatchCase, CHK_DoNotShowReplacementResults, CHK_Normal,
                                                      CHK_Wildcards, CHK_RegExp})
        w->setEnabled(text);
    // Whole words don't combine with regular expressions; the tick itself is kept, so it is back
    // when the user returns to another method.
    CHK_WholeWordsOnly->setEnabled(text && !CHK_RegExp->isChecked());
    LST_Kodowanie->setEnabled(convert);
    // Conversion can be started with the replace button alone, and spelling and the search by file
    // name with the find button alone; the text mode has both.
    BTN_Zamien->setEnabled(text || convert);
    Przycisk_OK->setEnabled(text || spell || byName);
    Przycisk_OK->setText(spell ? ExtendedSearchDialogQ("Sprawdź") : ExtendedSearchDialogQ("&Znajdź"));
    // The ignored list has to be hidden here explicitly, since RAD_OtwartyClick would show it
    // again for a project or folder source that is still checked.
    if (byName) PNL_Ignored->setVisible(false);
    else RAD_OtwartyClick();
}

// Translates the file name panel into the structure the searcher takes. Fields that are not asked
// for keep the defaults of TFileNameSearch, so an unset date or size places no condition.
TFileNameSearch TExtSzukDlg::FileNameSearchFromDialog() const {
    TFileNameSearch search;
    search.Folder = ToAnsi(SearchPath->currentText());
    search.Name = ToAnsi(SearchField->currentText());
    search.Subfolders = SearchSubfoldes->isChecked();
    search.FilesOnly = SearchFilesOnly->isChecked();
    search.FoldersOnly = CHK_SearchOnlyFolders->isChecked();
    search.Hidden = SearchHiddenAsWell->isChecked();
    if (SearchDateRB->isChecked()) {
        search.UseDates = true;
        const int kind = SearchOptionsCombo->currentIndex();
        search.DateKind = kind == 0 ? TFileDateKind::Modified : kind == 1 ? TFileDateKind::Created : TFileDateKind::Accessed;
        // Both days count in full: the range runs from the first moment of the lower date to the
        // last one of the upper date. The same day in both fields thus covers that whole day
        // instead of nothing.
        search.MinTime = SearchMinDate->date().startOfDay().toSecsSinceEpoch();
        search.MaxTime = SearchMaxDate->date().endOfDay().toSecsSinceEpoch();
    }
    // A "KB" is 1000 bytes.
    const int64_t size = static_cast<int64_t>(FileSize->value()) * 1000;
    // Index 0 is "larger than" and sets the lower bound, index 1 "smaller than" and sets the upper
    // one. The combo may also have no selection (-1), and then neither bound is set, whatever the
    // number says.
    if (size > 0 && FileSizeCombo->currentIndex() == 0) search.MinSize = size;
    if (size > 0 && FileSizeCombo->currentIndex() == 1) search.MaxSize = size;
    return search;
}

// Checks that a name is given and the folder exists, remembers the name in the history and starts
// the search in the panel. False means that the user has been told what is lacking and nothing was
// started.
bool TExtSzukDlg::StartFileNameSearch() {
    const QString name = SearchField->currentText();
    if (name.isEmpty() || !foundation::DirExistsSafe(ToAnsi(SearchPath->currentText()))) {
        documents::ShowMessage(documents::TMessageKind::Information, Txt("Uwaga!"), Txt("Proszę podać kryteria wyszukiwania plików."));
        return false;
    }
    // The comparison respects case, so Readme.txt and README.TXT are two history entries. New
    // names go to the top, which SaveConfig keeps as the order of the stored history. The typed
    // text is then set again, so that the insertion can't leave another one in the field.
    if (SearchField->findText(name, Qt::MatchFixedString | Qt::MatchCaseSensitive) < 0) SearchField->insertItem(0, name);
    SearchField->setCurrentText(name);
    StartFileSearchInPanel(FileNameSearchFromDialog());
    return true;
}

// Writes the state of the dialog into a search job as named text values, the form ToDialog reads
// back. It checks nothing, so ValidateInput has to come first, and values that don't belong to the
// source or operation are left out.
void TExtSzukDlg::FromDialog(TSearchProperties& job, int operation) const {
    // The job object is used again from run to run. Without clearing, a folder search after a
    // project search would still carry the project's values.
    job.Lines.clear();
    job.Operation = static_cast<TSearchOperation>(operation);
    const bool onFiles = RAD_Projekt->isChecked() || RAD_Folder->isChecked() || RAD_Files->isChecked();
    if (RAD_Otwarty->isChecked()) job.Add("Source", "CurrentDocument");
    if (RAD_wszystkie->isChecked()) job.Add("Source", "AllDocuments");
    if (RAD_Projekt->isChecked()) {
        job.Add("Source", "Project");
        job.Add("ProjectName", ToAnsi(LST_Projects->currentText()));
        // HtmlDocs is a keyword in place of a mask; ToDialog tells the two cases apart by
        // comparing with exactly this word.
        job.Add("ProjectFilter", RAD_Projekt_Html->isChecked() ? AnsiString("HtmlDocs") : ToAnsi(EDT_Projekt_Ext->currentText()));
    }
    if (RAD_Folder->isChecked()) {
        job.Add("Source", "Folder");
        job.Add("Folder", FoldersList());
        job.Add("FolderFilter", ToAnsi(EDT_Ext->currentText()));
        job.Add("FolderSubs", CHK_PodFold->isChecked() ? "Yes" : "No");
    }
    if (RAD_Files->isChecked()) {
        job.Add("Source", "Files");
        job.Add("Files", FilesList());
    }
    // Backup, charset and skip settings are written just for sources that work on files on disk,
    // matching the condition under which RAD_OtwartyClick enables the first two.
    if (onFiles) {
        job.Add("MakeBackup", CHK_Backup->isChecked() ? "Yes" : "No");
        job.Add("IgnoreCharsetDeclarations", CHK_IgnoreCharsetDeclarations->isChecked() ? "Yes" : "No");
        job.Add("IgnoreGivenFiles", !RAD_Files->isChecked() && CHK_IgnoredFiles->isChecked() ? "Yes" : "No");
    }
    // Line breaks are encoded in the stored value, so the text has to be read with DecodedValue,
    // as ToDialog does, and not with Value.
    if (operation == opFind || operation == opReplace) job.Add("Search", EncodeStoredBreaks(EditorText(MemoSearch)));
    if (operation == opReplace) job.Add("Replace", EncodeStoredBreaks(EditorText(MemoReplace)));
    if (operation == opConvert) job.Add("TargetEncoding", GetTargetCharset());
    job.Add("SearchMode", CHK_Normal->isChecked() ? "Normal" : CHK_Wildcards->isChecked() ? "Wildcards" : "Regexp");
    job.Add("SearchMatchCase", CHK_MatchCase->isChecked() ? "Yes" : "No");
    job.Add("WholeWordsOnly", CHK_WholeWordsOnly->isChecked() ? "Yes" : "No");
    job.DoNotShowResults = CHK_DoNotShowReplacementResults->isChecked();
}

// Sets the dialog from a search job, the counterpart of FromDialog. Checking the buttons fires the
// same handlers as a click, so pages and enabled states follow by themselves. A job without lines
// changes nothing, and the state from LoadConfig stays.
void TExtSzukDlg::ToDialog(const TSearchProperties& job) {
    if (job.Lines.empty()) return;
    if (job.Operation == opFind || job.Operation == opReplace) {
        RAD_Szuk->setChecked(true);
        SetEditorText(MemoSearch, job.DecodedValue("Search"));
        SetEditorText(MemoReplace, job.DecodedValue("Replace"));
        // A missing or unknown mode ends up as a regular expression, as that is the last branch.
        const AnsiString mode = job.Value("SearchMode");
        (mode == "Normal" ? CHK_Normal : mode == "Wildcards" ? CHK_Wildcards : CHK_RegExp)->setChecked(true);
        CHK_MatchCase->setChecked(job.Flag("SearchMatchCase"));
        CHK_WholeWordsOnly->setChecked(job.Flag("WholeWordsOnly"));
    } else if (job.Operation == opSpell) {
        RAD_Spelling->setChecked(true);
    } else if (job.Operation == opConvert) {
        RAD_Polskie->setChecked(true);
        SetTargetCharset(job.Value("TargetEncoding"));
    }
    const AnsiString source = job.Value("Source");
    // The two document sources are taken over only while a document is open; otherwise the source
    // chosen before stays checked.
    const bool open = documents::FileObjects().GetCount() > 0;
    if (source == "CurrentDocument" && open) RAD_Otwarty->setChecked(true);
    if (source == "AllDocuments" && open) RAD_wszystkie->setChecked(true);
    if (source == "Project") {
        RAD_Projekt->setChecked(true);
        // The project may have been removed or renamed since the job was made. The name is then
        // not found, and the project selected so far stays.
        const int index = LST_Projects->findText(FromAnsi(job.Value("ProjectName")), Qt::MatchFixedString);
        if (index >= 0) LST_Projects->setCurrentIndex(index);
        if (job.Value("ProjectFilter") == "HtmlDocs") {
            RAD_Projekt_Html->setChecked(true);
        } else {
            RAD_Projekt_Files->setChecked(true);
            EDT_Projekt_Ext->setEditText(FromAnsi(job.Value("ProjectFilter")));
        }
    }
    if (source == "Folder") {
        RAD_Folder->setChecked(true);
        SetFolders(job.Value("Folder"));
        EDT_Ext->setEditText(FromAnsi(job.Value("FolderFilter")));
        CHK_PodFold->setChecked(job.Flag("FolderSubs"));
    }
    if (source == "Files") {
        RAD_Files->setChecked(true);
        SetFiles(job.Value("Files"));
    }
    if (source == "Project" || source == "Folder" || source == "Files") {
        CHK_Backup->setChecked(job.Flag("MakeBackup"));
        CHK_IgnoreCharsetDeclarations->setChecked(job.Flag("IgnoreCharsetDeclarations"));
    }
    CHK_DoNotShowReplacementResults->setChecked(job.DoNotShowResults);
}

// Checks the input for the chosen mode and source and returns whether the run may go on. In the
// search by file name it does more than check: StartFileNameSearch already starts the search, so
// calling this twice would start it twice.
bool TExtSzukDlg::ValidateInput() {
    if (RAD_FileSearch->isChecked()) return StartFileNameSearch();
    const bool open = documents::FileObjects().GetCount() > 0;
    if ((RAD_Otwarty->isChecked() || RAD_wszystkie->isChecked()) && !open) {
        Warn("Aby użyć tej funkcji, musisz najpierw otworzyć dokument!", true);
        return false;
    }
    if (RAD_Projekt->isChecked()) {
        // The project button can still be checked from the saved settings even though it is
        // disabled for lack of projects. There is nothing to choose in that case, so the run stops
        // without a message.
        if (LST_Projects->count() == 0) return false;
        if (LST_Projects->currentIndex() < 0) {
            Warn("Musisz określić projekt, w którym wykonywane będzie wyszukiwanie!", true);
            GRP_ExtSzuk->setCurrentWidget(DCBAR_Settings);
            LST_Projects->setFocus();
            return false;
        }
    }
    if (RAD_Folder->isChecked()) {
        if (LST_Folders->count() == 0) {
            Warn("Aby rozpocząć wyszukiwanie/zamianę, należy określić folder(y)!");
            GRP_ExtSzuk->setCurrentWidget(DCBAR_Settings);
            LST_Folders->setFocus();
            return false;
        }
        // The list comes back from the settings, so a folder in it may have been deleted since.
        // The first missing one stops the whole run before any file is touched, and the message
        // names it.
        for (int i = 0; i < LST_Folders->count(); ++i) {
            const AnsiString folder = ToAnsi(LST_Folders->item(i)->text());
            if (!foundation::DirExistsSafe(folder)) {
                documents::ShowMessage(documents::TMessageKind::Error, Txt("Błąd!"), Txt("Folder ") + folder + Txt(" nie istnieje!"));
                return false;
            }
        }
        if (EDT_Ext->currentText().isEmpty()) {
            Warn("Aby rozpocząć wyszukiwanie/zamianę, należy określić rozszerzenie plików!");
            GRP_ExtSzuk->setCurrentWidget(DCBAR_Settings);
            EDT_Ext->setFocus();
            return false;
        }
    }
    if (RAD_Files->isChecked() && LST_Files->count() == 0) {
        Warn("Aby rozpocząć wyszukiwanie/zamianę, należy określić listę plików!");
        return false;
    }
    // Text is required for search and replace only; spelling and conversion run without one. An
    // empty replacement passes, which deletes the matches.
    if (RAD_Szuk->isChecked()) {
        const AnsiString text = EditorText(MemoSearch);
        if (text.empty()) {
            Warn("Aby rozpocząć wyszukiwanie/zamianę, należy określić wyszukiwany tekst!");
            return false;
        }
        if (CHK_RegExp->isChecked()) {
            // A trial compilation of the same CR LF text that FromDialog puts into the job. A
            // faulty expression is thus reported here, with the cursor at the spot, before the
            // search begins.
            documents::TRegExprEngine engine;
            // Checked as the search reads it: a character outside the code page is one character.
            if (!engine.CompileProgramText(text, !CHK_MatchCase->isChecked(), true)) {
                GRP_ExtSzuk->setCurrentWidget(DCBAR_Search);
                MemoSearch->setFocus();
                QTextCursor cursor = MemoSearch->textCursor();
                // The compiled text has two characters per line break where the editor has one, so
                // the reported offset can lie past the editor's end. The smaller of the two values
                // keeps the cursor inside the text.
                cursor.setPosition(std::min<int>(engine.ErrorOffset, MemoSearch->toPlainText().size()));
                MemoSearch->setTextCursor(cursor);
                documents::ShowMessage(documents::TMessageKind::Error, Txt("Błąd!"),
                                       Txt("Wpisane wyrażenie regularne jest niepoprawne!") + "\r\n\r\n" + engine.Error);
                return false;
            }
        }
    }
    return true;
}

// Runs the chosen operation from validation to the closing message. The flag tells which button
// was pressed, not the operation: the replace button also starts a conversion, and the find button
// a spelling check. Each refusal or "no" returns before the searcher's properties are touched.
void TExtSzukDlg::Przycisk_OKClick(bool replace) {
    if (!ValidateInput()) return;
    // ValidateInput has already started this search in the panel, so all that is left is to tell
    // the user where to look.
    if (RAD_FileSearch->isChecked()) {
        documents::ShowMessage(documents::TMessageKind::Information, Txt("Informacja"),
                               Txt("Wyszukiwanie plików odbywa się na dolnym panelu. Możesz zamknąć to okno."));
        return;
    }
    const AnsiString replaceText = EditorText(MemoReplace);
    // Relative paths have a meaning within a project alone, so with another source the user is
    // asked first. The order of the conditions matters: the question is asked only when the tests
    // before it hold.
    if (replace && !RAD_Projekt->isChecked() &&
        (replaceText.find("%vor_filerelfullpath%") != AnsiString::npos || replaceText.find("%vor_filerelpath%") != AnsiString::npos) &&
        documents::AskQuestion(Txt("Uwaga!"),
                               Txt("Wartości zmiennych \"Nazwa pliku ze ścieżką względną\" oraz \"Ścieżka względna pliku w "
                                   "projekcie WWW\" będą poprawnie zamieniane tylko, gdy wyszukiwanie odbywa się w projekcie "
                                   "WWW!\r\n\r\nCzy na pewno chcesz kontynuować?"),
                               documents::kAskYesNo) != documents::mrYes)
        return;
    // Without the replace flag the run is a spelling check or a plain search. With it, the value
    // is overwritten once the user has agreed to the change of contents: replace in the text mode,
    // conversion otherwise.
    int operation = RAD_Spelling->isChecked() ? opSpell : opFind;
    if (replace) {
        const char* question = RAD_Otwarty->isChecked() ? "Użycie tej opcji ma wpływ na zawartość dokumentu, kontynuować?"
                                                        : "Użycie tej opcji ma wpływ na zawartość dokumentów, kontynuować?";
        if (documents::AskQuestion(Txt("Uwaga!"), Txt(question), documents::kAskYesNo) != documents::mrYes) return;
        operation = RAD_Szuk->isChecked() ? opReplace : opConvert;
    }
    const QString all = ExtendedSearchDialogQ("Wszystkie typy z listy");
    // Expands the marker entry into real masks before FromDialog reads the fields. The masks are
    // joined with semicolons, giving "*.htm;*.html;*.shtml;*.shtm;*.php;..." and so on. The marker
    // itself is left out, and other texts in the field are not touched.
    for (QComboBox* combo : {EDT_Ext, EDT_Projekt_Ext}) {
        if (combo->currentText() != all) continue;
        QStringList masks;
        for (int i = 0; i < combo->count(); ++i)
            if (combo->itemText(i) != all) masks << combo->itemText(i);
        combo->setEditText(masks.join(';'));
    }
    // The searcher is shared, and the job goes straight into its Properties, the same place from
    // which showEvent fills a dialog.
    TExtSearcher& searcher = ExtSearcher();
    FromDialog(searcher.Properties, operation);
    searcher.Execute(true);
    // An interrupted run still leaves its partial results, so the message warns that the report
    // may be incomplete instead of giving the usual closing information.
    if (searcher.Stopped)
        documents::ShowMessage(documents::TMessageKind::Information, Txt("Uwaga!"),
                               Txt("Operacja została przerwana! Raport z wyszukiwania lub zamiany może być niekompletny!"));
    else
        searcher.ShowInfoMessage();
}

// Restores the dialog from the settings, with a default for each value that is missing. Setting
// the widgets fires their handlers in half-restored states; that does no harm, because the closing
// call of RAD_SzukClick works everything out again from the final state.
void TExtSzukDlg::LoadConfig() {
    using namespace foundation;
    loading_ = true;
    // The mark has to be read before the next line clears it. It is used far below, where the
    // sample presets are written.
    const bool firstTime = ReadSettingBool(kSection, "First_time", true);
    WriteSettingBool(kSection, "First_time", false);
    // Left stands for the pair: when it exists, Top is read too. ShowExtSzukDlg tests the same key
    // to decide whether to centre the window again.
    if (SettingValueExists(kSection, "Left"))
        move(ReadSettingInteger(kSection, "Left", x()), ReadSettingInteger(kSection, "Top", y()));
    else
        platform::CentreOverOwner(*this);
    SetEditorText(MemoSearch, ReadSettingString(kSection, "Last_searched", ""));
    SetEditorText(MemoReplace, ReadSettingString(kSection, "Last_replaced", ""));
    // The order of this array is the meaning of the saved Active_option number and must match the
    // array in SaveConfig. A number outside 0 to 4 falls back to the active document.
    QRadioButton* sources[] = {RAD_Otwarty, RAD_Projekt, RAD_wszystkie, RAD_Folder, RAD_Files};
    const int source = ReadSettingInteger(kSection, "Active_option", 0);
    sources[source >= 0 && source < 5 ? source : 0]->setChecked(true);
    CHK_IgnoredFiles->setChecked(ReadSettingBool(kSection, "IgnoreFiles", false));
    SetFolders(ReadSettingString(kSection, "Last_folder", ""));
    SetFiles(ReadSettingString(kSection, "Last_files", ""));
    SetIgnoredFiles(ReadSettingString(kSection, "Last_ignored_files", ""));
    EDT_Ext->setEditText(FromAnsi(ReadSettingString(kSection, "Last_extension", "*.htm;*.html")));
    // Added behind the fixed masks, so this filter also takes part when Przycisk_OKClick joins the
    // masks of the project field.
    EDT_Projekt_Ext->addItem(FromAnsi(HTML_Files_Filter));
    EDT_Projekt_Ext->setEditText(FromAnsi(ReadSettingString(kSection, "ProjectFileMask", "*.htm;*.html")));
    (ReadSettingBool(kSection, "ProjectHtmlOnly", true) ? RAD_Projekt_Html : RAD_Projekt_Files)->setChecked(true);
    CHK_PodFold->setChecked(ReadSettingBool(kSection, "Subdirectories", false));
    CHK_MatchCase->setChecked(ReadSettingBool(kSection, "MatchCase", false));
    CHK_DoNotShowReplacementResults->setChecked(ReadSettingBool(kSection, "DoNotShowReplacementResults", false));
    CHK_Backup->setChecked(ReadSettingBool(kSection, "Backup", false));
    BTN_Editor_WordWrap->setChecked(ReadSettingBool(kSection, "WordWrap", false));
    BTN_Editor_ShowSpecialChars->setChecked(ReadSettingBool(kSection, "ShowSpecialChars", false));
    // Needed in addition to setChecked: a saved "off" equals the starting state of the button, no
    // signal comes, and the editors would not be set.
    BTN_Editor_WordWrapClick();
    BTN_Editor_ShowSpecialCharsClick();
    const int method = ReadSettingInteger(kSection, "Method", 0);
    // The search by file name.
    for (const QString& line : FromAnsi(LoadHistoryList("FILE_SEARCH")).split(ExtendedSearchDialogQ("\r\n"), Qt::SkipEmptyParts))
        SearchField->addItem(line);
    SearchField->setEditText(FromAnsi(ReadSettingString(kSection, "FileSearchFileName", "")));
    // The hook may be unset, so it is tested before the call. Without a project the default folder
    // is the one from GetShellTreeFolder.
    const AnsiString projectRoot = ToolProjects().activeRoot ? ToolProjects().activeRoot() : AnsiString();
    AnsiString folder = ReadSettingString(kSection, "FileSearchFolder", projectRoot.empty() ? GetShellTreeFolder() : projectRoot);
    // The home folder is the last resort. It also guards the next line, as back() must not be
    // called on an empty string.
    if (folder.empty()) folder = platform::QStringToAnsi(QDir::homePath());
    if (folder.back() != '/') folder += '/';
    SearchPath->setEditText(FromAnsi(folder));
    SearchSubfoldes->setChecked(ReadSettingBool(kSection, "FileSearchSubfolders", true));
    (ReadSettingBool(kSection, "FileSearchAllFiles", true) ? SearchAllRB : SearchDateRB)->setChecked(true);
    SearchOptionsCombo->setCurrentIndex(std::clamp(ReadSettingInteger(kSection, "FileSearchDateSearchType", 0), 0, 2));
    // Unlike the date kind, this range starts at -1, the state with nothing selected, which is
    // also the default and means no condition on size.
    FileSizeCombo->setCurrentIndex(std::clamp(ReadSettingInteger(kSection, "FileSearchFileSizeType", -1), -1, 1));
    FileSize->setValue(std::max(ReadSettingInteger(kSection, "FileSearchFileSizeValue", 0), 0));
    SearchFilesOnly->setChecked(ReadSettingBool(kSection, "FileSearchOnlyFiles", true));
    SearchHiddenAsWell->setChecked(ReadSettingBool(kSection, "FileSearchHiddenFiles", false));
    CHK_SearchOnlyFolders->setChecked(ReadSettingBool(kSection, "SearchOnlyFolders", false));
    (method == 1 ? RAD_Polskie : method == 2 ? RAD_Spelling : method == 3 ? RAD_FileSearch : RAD_Szuk)->setChecked(true);
    const int find = ReadSettingInteger(kSection, "Find_method", 0);
    (find == 1 ? CHK_Wildcards : find == 2 ? CHK_RegExp : CHK_Normal)->setChecked(true);
    LST_Kodowanie->setCurrentIndex(std::clamp(ReadSettingInteger(kSection, "Encoding", 0), 0, 19));
    // The page is set before the final RAD_SzukClick on purpose: a saved search page is then left
    // again if the restored mode doesn't allow it.
    GRP_ExtSzuk->setCurrentIndex(std::clamp(ReadSettingInteger(kSection, "ActivePageIndex", 0), 0, 1));
    RAD_SzukClick();
    // The samples are written on the very first start and only into an empty section, so presets
    // already there are kept and samples deleted later don't come back. They have no _down value,
    // so choosing one leaves the replace field alone. PresetChosen decodes them like other
    // presets, so they have to be in the stored form already.
    if (firstTime && SettingValueNames(kPresets).empty()) {
        WriteSettingString(kPresets, Txt("Adresy e-mail"), "[_a-zA-Z\\d\\-\\.]+@[_a-zA-Z\\d\\-]+(\\.[_a-zA-Z\\d\\-]+)+");
        WriteSettingString(kPresets, Txt("Numery telefonów (format międzynarodowy)"), "(\\+\\d *)?(\\(\\d+\\) *)?\\d+(-\\d*)*");
        WriteSettingString(kPresets, Txt("Adresy URL (HTTP/FTP)"),
                           "(?i)%1310%(FTP|HTTP)://%1310%([_a-z\\d\\-]+(\\.[_a-z\\d\\-]+)+)%1310%((/[ _a-z\\d\\-\\\\\\.]+)+)*");
        WriteSettingString(kPresets, Txt("Znaczniki skryptowe"), "<script([^>]*?)>(.*?)</script>");
        WriteSettingString(kPresets, Txt("Arkusze stylów"), "<style([^>]*?)>(.*?)</style>");
    }
    FillPresets();
    loading_ = false;
}

// Writes the state back under the keys LoadConfig reads. The numbers for source, mode and method
// must keep the same meaning in both methods, or a saved choice comes back as a different one.
void TExtSzukDlg::SaveConfig() {
    using namespace foundation;
    WriteSettingInteger(kSection, "Left", x());
    WriteSettingInteger(kSection, "Top", y());
    WriteSettingString(kSection, "Last_searched", EditorText(MemoSearch));
    WriteSettingString(kSection, "Last_replaced", EditorText(MemoReplace));
    int source = 0;
    QRadioButton* sources[] = {RAD_Otwarty, RAD_Projekt, RAD_wszystkie, RAD_Folder, RAD_Files};
    for (int i = 0; i < 5; ++i)
        if (sources[i]->isChecked()) source = i;
    WriteSettingInteger(kSection, "Active_option", source);
    // Spelling is what remains when none of the other three is checked, hence the 2 at the end
    // after the 3.
    WriteSettingInteger(kSection, "Method",
                        RAD_Szuk->isChecked() ? 0 : RAD_Polskie->isChecked() ? 1 : RAD_FileSearch->isChecked() ? 3 : 2);
    WriteSettingString(kSection, "FileSearchFileName", ToAnsi(SearchField->currentText()));
    WriteSettingString(kSection, "FileSearchFolder", ToAnsi(SearchPath->currentText()));
    WriteSettingBool(kSection, "FileSearchSubfolders", SearchSubfoldes->isChecked());
    WriteSettingBool(kSection, "FileSearchAllFiles", SearchAllRB->isChecked());
    WriteSettingInteger(kSection, "FileSearchDateSearchType", SearchOptionsCombo->currentIndex());
    WriteSettingInteger(kSection, "FileSearchFileSizeType", FileSizeCombo->currentIndex());
    WriteSettingInteger(kSection, "FileSearchFileSizeValue", FileSize->value());
    WriteSettingBool(kSection, "FileSearchOnlyFiles", SearchFilesOnly->isChecked());
    WriteSettingBool(kSection, "FileSearchHiddenFiles", SearchHiddenAsWell->isChecked());
    WriteSettingBool(kSection, "SearchOnlyFolders", CHK_SearchOnlyFolders->isChecked());
    // The history is stored as one text with a CR LF between names. LoadConfig splits it at the
    // same mark and skips empty parts, so an empty history comes back without a blank row.
    QStringList history;
    for (int i = 0; i < SearchField->count(); ++i) history << SearchField->itemText(i);
    SaveHistoryList("FILE_SEARCH", ToAnsi(history.join(ExtendedSearchDialogQ("\r\n"))));
    WriteSettingInteger(kSection, "Find_method", CHK_Normal->isChecked() ? 0 : CHK_Wildcards->isChecked() ? 1 : 2);
    WriteSettingInteger(kSection, "Encoding", LST_Kodowanie->currentIndex());
    WriteSettingInteger(kSection, "ActivePageIndex", GRP_ExtSzuk->currentIndex());
    WriteSettingString(kSection, "Last_folder", FoldersList());
    WriteSettingString(kSection, "Last_files", FilesList());
    WriteSettingString(kSection, "Last_ignored_files", IgnoredFilesList());
    WriteSettingString(kSection, "Last_extension", ToAnsi(EDT_Ext->currentText()));
    WriteSettingString(kSection, "ProjectFileMask", ToAnsi(EDT_Projekt_Ext->currentText()));
    WriteSettingBool(kSection, "ProjectHtmlOnly", RAD_Projekt_Html->isChecked());
    WriteSettingBool(kSection, "Subdirectories", CHK_PodFold->isChecked());
    WriteSettingBool(kSection, "IgnoreFiles", CHK_IgnoredFiles->isChecked());
    WriteSettingBool(kSection, "MatchCase", CHK_MatchCase->isChecked());
    WriteSettingBool(kSection, "DoNotShowReplacementResults", CHK_DoNotShowReplacementResults->isChecked());
    WriteSettingBool(kSection, "Backup", CHK_Backup->isChecked());
    WriteSettingBool(kSection, "WordWrap", BTN_Editor_WordWrap->isChecked());
    WriteSettingBool(kSection, "ShowSpecialChars", BTN_Editor_ShowSpecialChars->isChecked());
}

// Starts from the document's current option and flips two flags, so other settings in the option
// survive. Changing the copy alone has no effect; it has to be set on the document again.
void TExtSzukDlg::BTN_Editor_ShowSpecialCharsClick() {
    for (QPlainTextEdit* e : {MemoSearch, MemoReplace}) {
        QTextOption option = e->document()->defaultTextOption();
        QTextOption::Flags flags = option.flags();
        flags.setFlag(QTextOption::ShowTabsAndSpaces, BTN_Editor_ShowSpecialChars->isChecked());
        flags.setFlag(QTextOption::ShowLineAndParagraphSeparators, BTN_Editor_ShowSpecialChars->isChecked());
        option.setFlags(flags);
        e->document()->setDefaultTextOption(option);
    }
}

void TExtSzukDlg::BTN_Editor_WordWrapClick() {
    for (QPlainTextEdit* e : {MemoSearch, MemoReplace})
        e->setLineWrapMode(BTN_Editor_WordWrap->isChecked() ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}

// Inserts the text selected in the active document at the cursor of the given editor. The guard
// covers both no document and a document without a source editor. Since InsertAtCursor takes line
// feeds alone, the CR of each CR LF pair is dropped first, by the same rule as in SetEditorText.
void TExtSzukDlg::PasteMainInto(QPlainTextEdit* edit) {
    documents::TFileObjects& docs = documents::FileObjects();
    documents::TFileObject* doc = docs.GetDocument(docs.GetActiveIndex());
    if (!doc || !doc->MemoSource) return;
    AnsiString selected = editor::GetSelText(*doc->MemoSource);
    AnsiString plain;
    for (size_t i = 0; i < selected.size(); ++i)
        if (!(selected[i] == '\r' && i + 1 < selected.size() && selected[i + 1] == '\n')) plain += selected[i];
    InsertAtCursor(edit, FromAnsi(plain));
    edit->setFocus();
}

// Takes the selection of the active document as the searched text. In contrast to PasteMainInto it
// replaces the whole field, so each doubtful case (no document, visual mode, nothing selected)
// returns early and keeps the last searched text.
void TExtSzukDlg::TakeDocumentSelection() {
    documents::TFileObjects& docs = documents::FileObjects();
    documents::TFileObject* doc = docs.GetDocument(docs.GetActiveIndex());
    if (!doc || !doc->MemoSource || doc->IsVisualMode() || !doc->MemoSource->HasSelection()) return;
    const AnsiString selected = editor::GetSelText(*doc->MemoSource);
    if (selected.empty()) return;
    SetEditorText(MemoSearch, selected);
}

void TExtSzukDlg::MoveToPage(int step) {
    const int count = GRP_ExtSzuk->count();
    int index = GRP_ExtSzuk->currentIndex();
    for (int tries = 0; tries < count; ++tries) {
        // Adding count before the remainder keeps the index from turning negative: with two pages,
        // a step of -1 from page 0 gives (0 - 1 + 2) % 2 = 1. Disabled or hidden pages are passed
        // over, and after count tries the walk is back at the page it began with.
        index = (index + step + count) % count;
        if (GRP_ExtSzuk->isTabEnabled(index) && GRP_ExtSzuk->isTabVisible(index)) break;
    }
    GRP_ExtSzuk->setCurrentIndex(index);
    if (GRP_ExtSzuk->currentWidget() == DCBAR_Search) MemoSearch->setFocus();
}

void TExtSzukDlg::BTN_RollUpClick() {
    // processEvents below lets further clicks through while the window is still moving. With the
    // button disabled, a second roll can't start inside the first.
    BTN_RollUp->setEnabled(false);
    // Rolled up, only the row of buttons stays; the window shrinks and grows in steps of 45
    // pixels so the user sees where it went.
    if (BTN_RollUp->isChecked()) {
        BTN_RollUp->setText(ExtendedSearchDialogT("Rozwiń okno"));
        // Has to be taken before the pages are hidden and the window shrinks; it is the height the
        // other branch returns to.
        unrolledHeight_ = height();
        GRP_ExtSzuk->hide();
        // Makes the layout count without the hidden pages right away; otherwise the size hint read
        // next could still include them.
        layout()->activate();
        const int target = minimumSizeHint().height();
        // From a height of 300 to a target of 50 the steps are 255, 210, 165, 120 and 75; the
        // resize after the loop then sets 50 exactly, whatever remainder the steps leave.
        for (int h = height() - 45; h > target; h -= 45) {
            resize(width(), h);
            QApplication::processEvents();
        }
        resize(width(), target);
    } else {
        BTN_RollUp->setText(ExtendedSearchDialogT("Zwiń okno"));
        GRP_ExtSzuk->show();
        layout()->activate();
        for (int h = height() + 45; h < unrolledHeight_; h += 45) {
            resize(width(), h);
            QApplication::processEvents();
        }
        // The least height may have grown in the meantime, so the remembered height is used only
        // as long as the contents fit in it.
        resize(width(), std::max(unrolledHeight_, minimumSizeHint().height()));
    }
    BTN_RollUp->setEnabled(true);
}

namespace {
// Default value that marks an absent preset when reading. An empty string can't do that, because a
// preset saved with an empty search field is a valid one.
constexpr const char* kMissing = "\x01missing\x01";
} // namespace

void TExtSzukDlg::FillPresets() {
    LST_SzukajPresets->clear();
    QStringList names;
    for (const AnsiString& name : foundation::SettingValueNames(kPresets)) {
        // The _down values are the second halves of presets and must not show up as presets of
        // their own. The length test comes first, so that the subtraction can't wrap around for
        // short names.
        if (name.size() > 5 && name.compare(name.size() - 5, 5, "_down") == 0) continue;
        names << FromAnsi(name);
    }
    names.sort(Qt::CaseInsensitive);
    // Entry 0 stands for text typed by the user and has no stored value. It is added after sorting
    // so that it stays on top, and PresetChosen and DeletePreset rely on it by ignoring index 0.
    LST_SzukajPresets->addItem(ExtendedSearchDialogQ("(własny)"));
    LST_SzukajPresets->addItems(names);
    LST_SzukajPresets->setCurrentIndex(0);
    BTN_SzukajPreset_Del->setEnabled(false);
}

// Loads the selected preset into the editors. The searched text is always replaced when the preset
// exists, but an empty or missing replacement leaves the replace field as it is, so the user's own
// replacement survives.
void TExtSzukDlg::PresetChosen() {
    const int index = LST_SzukajPresets->currentIndex();
    BTN_SzukajPreset_Del->setEnabled(index > 0);
    if (index <= 0) return;
    const AnsiString name = ToAnsi(LST_SzukajPresets->currentText());
    const AnsiString search = foundation::ReadSettingString(kPresets, name, kMissing);
    if (search == kMissing) {
        Warn("Wskazany szablon wyszukiwania nie istnieje!", true);
        return;
    }
    const AnsiString replace = foundation::ReadSettingString(kPresets, name + "_down", "");
    SetEditorText(MemoSearch, foundation::DecodeStoredLineBreaks(search));
    if (!replace.empty()) SetEditorText(MemoReplace, foundation::DecodeStoredLineBreaks(replace));
    MemoSearch->setFocus();
}

void TExtSzukDlg::AddPreset() {
    AnsiString asked;
    if (!app::AskText(ToAnsi(ExtendedSearchDialogT("Dodaj szablon")), ToAnsi(ExtendedSearchDialogT("Podaj nazwę nowego szablonu")), asked, this)) return;
    const QString name = FromAnsi(asked);
    if (name.isEmpty()) return;
    // Refuses names beginning with a character up to code 40, the opening bracket; that covers the
    // space and the control characters too. It also keeps user presets from looking like the
    // bracketed first entry.
    if (name[0].unicode() <= 40) {
        Warn("Podano nieprawidłową nazwę szablonu!", true);
        return;
    }
    // MatchFixedString ignores case by default, so "logo" is refused when "Logo" exists.
    if (LST_SzukajPresets->findText(name, Qt::MatchFixedString) >= 0) {
        Warn("Szablon o takiej nazwie już istnieje!", true);
        return;
    }
    const AnsiString key = ToAnsi(name);
    // Both halves are written even if the replacement is empty. The line breaks are encoded here
    // and decoded in PresetChosen.
    foundation::WriteSettingString(kPresets, key, foundation::EncodeStoredLineBreaks(EditorText(MemoSearch)));
    foundation::WriteSettingString(kPresets, key + "_down", foundation::EncodeStoredLineBreaks(EditorText(MemoReplace)));
    // The new name goes to the end and is selected there; it moves to its sorted place when
    // FillPresets next builds the list.
    LST_SzukajPresets->addItem(name);
    LST_SzukajPresets->setCurrentIndex(LST_SzukajPresets->count() - 1);
    BTN_SzukajPreset_Del->setEnabled(true);
}

void TExtSzukDlg::DeletePreset() {
    const int index = LST_SzukajPresets->currentIndex();
    if (index <= 0) return;
    const AnsiString key = ToAnsi(LST_SzukajPresets->currentText());
    // Both values have to go, or the replacement would stay behind unseen, as FillPresets filters
    // _down names out.
    foundation::DeleteSettingValue(kPresets, key);
    foundation::DeleteSettingValue(kPresets, key + "_down");
    LST_SzukajPresets->removeItem(index);
    LST_SzukajPresets->setCurrentIndex(0);
    BTN_SzukajPreset_Del->setEnabled(false);
}

// Picks up a job that was left for the dialog in the shared searcher. The flag is cleared at once,
// so showing the window again later doesn't overwrite what the user has changed since.
void TExtSzukDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    TExtSearcher& searcher = ExtSearcher();
    if (searcher.ReportJobPending) {
        ToDialog(searcher.Properties);
        searcher.ReportJobPending = false;
    }
    if (GRP_ExtSzuk->currentWidget() == DCBAR_Search) MemoSearch->setFocus();
}

void TExtSzukDlg::closeEvent(QCloseEvent* event) {
    // Saved before the base class handles the event, while the widgets still hold their state; the
    // dialog is deleted once it has closed.
    SaveConfig();
    QDialog::closeEvent(event);
}

TExtSzukDlg* ExtSzukDlg() {
    return Instance();
}

// Shows the dialog, building it only if none exists, so a second call brings the open window to
// the front with its contents untouched. The size and place are adjusted only when it wasn't
// visible before.
void ShowExtSzukDlg(QWidget* owner) {
    TExtSzukDlg* dialog = Instance();
    if (!dialog) dialog = new TExtSzukDlg(owner);
    const bool opening = !dialog->isVisible();
    dialog->show();
    if (opening) {
        // Its least size is known once it is shown: never wider or taller than the screen it
        // opens on, then centred at that size unless it stands where it was left.
        dialog->layout()->activate();
        if (QScreen* screen = dialog->screen()) {
            // The width and height the frame adds around the contents. expandedTo keeps them from
            // being negative should the frame size be reported as smaller than the window itself.
            const QSize margins = (dialog->frameGeometry().size() - dialog->size()).expandedTo(QSize(0, 0));
            // With 1366 x 728 available and a frame taking 16 x 39, the contents may have at most
            // 1350 x 689. A smaller window keeps its size, and the size hint in the next line has
            // the last word, so the contents are not squeezed.
            const QSize size = dialog->size().boundedTo(screen->availableGeometry().size() - margins);
            dialog->resize(size.expandedTo(dialog->minimumSizeHint()));
        }
        // Centred once more because the size may have changed since LoadConfig centred it. A saved
        // position is left alone.
        if (!foundation::SettingValueExists(kSection, "Left")) platform::CentreOverOwner(*dialog);
    }
    dialog->raise();
    dialog->activateWindow();
}

// Gives the ignored files and folders as SaveConfig last stored them, joined with '|', without
// needing a dialog. The search job itself carries only the IgnoreGivenFiles flag, not the names.
AnsiString LastIgnoredFiles() {
    return foundation::ReadSettingString(kSection, "Last_ignored_files", "");
}

} // namespace tools::ui
