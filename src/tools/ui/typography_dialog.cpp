// The typography corrector dialog (TFRM_TypoCorr).
#include "tools/ui/typography_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cmath>
#include <optional>

#include "app/ui/input_boxes.h"
#include "documents/file_object.h"
#include "documents/file_objects.h"
#include "documents/get_cursor_language.h"
#include "documents/message_hooks.h"
#include "editor/model/linear_offsets.h"
#include "editor/model/memo_source.h"
#include "editor/model/whole_text.h"
#include "foundation/files.h"
#include "foundation/folder_walk.h"
#include "foundation/settings_store.h"
#include "foundation/ui/progress_window.h"
#include "foundation/ui/help_topics.h"
#include "foundation/ui/task_dialog.h"
#include "platform/ansi_text.h"
#include "tools/code_format.h"
#include "tools/ui/file_lists.h"

namespace tools::ui {

namespace {

using documents::Txt;

// For the literals in this file, which are UTF-8; stored settings and file names are AnsiString
// and go through QA.
QString Q(const char* utf8) { return QString::fromUtf8(utf8); }
QString QA(const AnsiString& ansi) { return platform::AnsiToQStringDecodingRefs(ansi); }

// A style sheet or a script holds code and no prose: the correction leaves STYLE, SCRIPT and
// PHP blocks of a page alone, and such a file is one whole. A run over many documents or
// files passes it by.
bool HoldsOnlyCode(const AnsiString& name) { return documents::GetFileKind(name) != documents::kCursorMarkup; }
// The way back from QA for text taken from the widgets: the QString becomes UTF-8 first, and that
// is converted to the ANSI form the settings and file functions take.
AnsiString A(const QString& text) { return platform::NativeToAnsiPath(text.toStdString()); }

// Worked out at the first call and kept. ReadSettings and WriteSettings both take it from here, so
// they can't end up in different sections.
const std::string& Section() {
    static const std::string section = foundation::WindowSettingsSection("FRM_TypoCorr");
    return section;
}

void Message(documents::TMessageKind kind, const char* caption, const char* text) {
    documents::ShowMessage(kind, Txt(caption), Txt(text));
}

} // namespace

// Builds the two tabs, the place and the rules, then fills the project list, reads the settings
// and finally brings the enabled states in line with them. The settings come last because setting
// a radio button runs RAD_OtwartyClick, which uses widgets from all over the first tab.
TFRM_TypoCorr::TFRM_TypoCorr(QWidget* parent) : QDialog(parent) {
    setObjectName("FRM_TypoCorr");
    setWindowTitle(Q("Automatyczna korekta typograficzna"));
    setMinimumWidth(600);
    auto* main = new QVBoxLayout(this);
    GRP_CodeFormat = new QTabWidget(this);
    GRP_CodeFormat->setObjectName("GRP_CodeFormat");

    auto* place = new QWidget;
    auto* pl = new QVBoxLayout(place);
    pl->addWidget(new QLabel(Q("Wybierz źródło:"), place));
    RAD_Otwarty = new QRadioButton(Q("aktywny dokument"), place);
    RAD_SelectedText = new QRadioButton(Q("zaznaczony tekst"), place);
    RAD_Wszystkie = new QRadioButton(Q("wszystkie otwarte dokumenty"), place);
    RAD_Projekt = new QRadioButton(Q("wybrany projekt"), place);
    RAD_Folder = new QRadioButton(Q("wybrane foldery"), place);
    RAD_Files = new QRadioButton(Q("wybrane pliki"), place);
    auto* radios = new QGridLayout;
    radios->addWidget(RAD_Otwarty, 0, 0);
    radios->addWidget(RAD_SelectedText, 1, 0);
    radios->addWidget(RAD_Wszystkie, 2, 0);
    radios->addWidget(RAD_Projekt, 0, 1);
    radios->addWidget(RAD_Folder, 1, 1);
    radios->addWidget(RAD_Files, 2, 1);
    pl->addLayout(radios);
    // A change of choice fires this twice, for the button going off and the one going on. That
    // does no harm, since the handler works out everything from the current states.
    for (QRadioButton* r : {RAD_Otwarty, RAD_SelectedText, RAD_Wszystkie, RAD_Projekt, RAD_Folder, RAD_Files})
        connect(r, &QRadioButton::toggled, this, [this] { RAD_OtwartyClick(); });
    Notebook = new QStackedWidget(place);
    // The order in which the pages are added is the index RAD_OtwartyClick uses: 0 empty, 1
    // project, 2 folders, 3 files.
    Notebook->addWidget(new QWidget);  // TAB_Empty
    const TProjectPage service = MakeProjectPage(Q("pliki:"), [this] { RAD_OtwartyClick(); });  // TAB_Service
    LST_Projects = service.LST_Projects;
    RAD_Projekt_Html = service.RAD_Projekt_Html;
    RAD_Projekt_Files = service.RAD_Projekt_Files;
    EDT_Projekt_Ext = service.EDT_Projekt_Ext;
    Notebook->addWidget(service.page);
    auto* folders = new QWidget;
    {
        auto* l = new QGridLayout(folders);
        LST_Folders = new QListWidget(folders);
        l->addWidget(LST_Folders, 0, 0, 2, 1);
        auto* add = new QPushButton(Q("Dodaj..."), folders);
        auto* del = new QPushButton(Q("Usuń"), folders);
        l->addWidget(add, 0, 1);
        l->addWidget(del, 1, 1);
        connect(add, &QPushButton::clicked, this, [this] { AskFolderIntoList(this, LST_Folders, Q("Wybierz folder")); });
        // Deleting a list item also takes it out of its list, and with no current item this
        // deletes null, which does nothing.
        connect(del, &QPushButton::clicked, this, [this] { delete LST_Folders->currentItem(); });
        auto* row = new QHBoxLayout;
        row->addWidget(new QLabel(Q("Tylko:"), folders));
        EDT_Ext = new QLineEdit(folders);
        row->addWidget(EDT_Ext);
        CHK_PodFold = new QCheckBox(Q("łącznie z podfolderami"), folders);
        row->addWidget(CHK_PodFold);
        l->addLayout(row, 2, 0, 1, 2);
    }
    Notebook->addWidget(folders);
    auto* files = new QWidget;
    {
        auto* l = new QGridLayout(files);
        LST_Files = new QListWidget(files);
        l->addWidget(LST_Files, 0, 0, 3, 1);
        auto* add = new QPushButton(Q("Dodaj..."), files);
        auto* del = new QPushButton(Q("Usuń"), files);
        auto* all = new QPushButton(Q("Usuń wszystkie"), files);
        l->addWidget(add, 0, 1);
        l->addWidget(del, 1, 1);
        l->addWidget(all, 2, 1);
        connect(add, &QPushButton::clicked, this, [this] { AskFilesIntoList(this, LST_Files); });
        connect(del, &QPushButton::clicked, this, [this] { delete LST_Files->currentItem(); });
        connect(all, &QPushButton::clicked, this, [this] { LST_Files->clear(); });
    }
    Notebook->addWidget(files);
    pl->addWidget(Notebook);
    CHK_Backup = new QCheckBox(Q("Twórz kopie bezpieczeństwa "), place);
    pl->addWidget(CHK_Backup);
    GRP_CodeFormat->addTab(place, Q("Miejsce dokonywania korekty"));

    auto* rules = new QWidget;
    auto* rl = new QVBoxLayout(rules);
    // Adds one rule as a row; the order of the calls is the order on the tab, so the word list
    // below CHK_Other has to be added right after that box.
    auto check = [&](const char* name, const char* caption) {
        auto* box = new QCheckBox(Q(caption), rules);
        box->setObjectName(name);
        rl->addWidget(box);
        return box;
    };
    CHK_Spojn = check("CHK_Spojn", "nie zostawiaj spójników na końcach linii");
    CHK_Skrot = check("CHK_Skrot", "nie zostawiaj skrótów na końcach linii");
    CHK_Liczby = check("CHK_Liczby", "nie zostawiaj liczb i cyfr porządkowych na końcach linii");
    CHK_Litery = check("CHK_Litery", "nie zostawiaj pojedynczych liter na końcach linii");
    CHK_Tytuly = check("CHK_Tytuly", "nie zostawiaj nazw tytułów naukowych, itp. na końcach linii");
    CHK_Zwroty = check("CHK_Zwroty", "nie zostawiaj skrótów przed nazwiskami, zwrotów grzeczn. itp. na końcu");
    CHK_Other = check("CHK_Other", "nie zostawiaj na końcach linii wyrazów:");
    auto* otherRow = new QHBoxLayout;
    LST_Other = new QListWidget(rules);
    LST_Other->setObjectName("LST_Other");
    LST_Other->setSortingEnabled(true);
    // Lets several words be marked, which BTN_Other_DelClick then removes together.
    LST_Other->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Sends the list's key presses through eventFilter, where Insert, Delete and Ctrl+A are
    // handled.
    LST_Other->installEventFilter(this);
    LST_Other->setMaximumHeight(90);
    otherRow->addWidget(LST_Other);
    auto* otherButtons = new QVBoxLayout;
    auto* addWord = new QPushButton(Q("Dodaj..."), rules);
    addWord->setObjectName("BTN_Other_Add");
    auto* delWord = new QPushButton(Q("Usuń"), rules);
    delWord->setObjectName("BTN_Other_Del");
    auto* clearWords = new QPushButton(Q("Wyczyść"), rules);
    clearWords->setObjectName("BTN_Other_Clear");
    for (QPushButton* b : {addWord, delWord, clearWords}) otherButtons->addWidget(b);
    otherRow->addLayout(otherButtons);
    rl->addLayout(otherRow);
    connect(addWord, &QPushButton::clicked, this, [this] { BTN_Other_AddClick(); });
    connect(delWord, &QPushButton::clicked, this, [this] { BTN_Other_DelClick(); });
    connect(clearWords, &QPushButton::clicked, this, [this] { BTN_Other_ClearClick(); });
    connect(LST_Other, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) { LST_OtherDblClick(item); });
    // The list and its buttons follow the CHK_Other box. The word handlers in turn test whether
    // the list is enabled, so this state also decides if words may be changed.
    auto updateOther = [this, addWord, delWord, clearWords] {
        for (QWidget* w : {static_cast<QWidget*>(LST_Other), static_cast<QWidget*>(addWord), static_cast<QWidget*>(delWord),
                           static_cast<QWidget*>(clearWords)})
            w->setEnabled(CHK_Other->isChecked());
    };
    connect(CHK_Other, &QCheckBox::toggled, this, updateOther);
    CHK_TypoChar = check("CHK_TypoChar", "zamieniaj znaki typograficzne na encje (pauza, cudzysłowy, itp.)");
    CHK_SpacesBeforeCommas = check("CHK_SpacesBeforeCommas", "usuwaj spacje pomiędzy wyrazami a znakami interpunkcyjnymi");
    CHK_OmmitTables = check("CHK_OmmitTables", "Pomijaj tekst w tabelach");
    GRP_CodeFormat->addTab(rules, Q("Ustawienia korekty"));
    main->addWidget(GRP_CodeFormat);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(Q("&Korekta"), QDialogButtonBox::AcceptRole);
    ok->setObjectName("Przycisk_OK");
    ok->setDefault(true);
    buttons->addButton(Q("Z&amknij"), QDialogButtonBox::RejectRole)->setObjectName("Przycisk_Anuluj");
    QPushButton* help = buttons->addButton(Q("&Pomoc"), QDialogButtonBox::HelpRole);
    // Bound to the click and not to the box's accepted signal, so a failed check leaves the dialog
    // open; Przycisk_OKClick calls accept itself at the end.
    connect(ok, &QPushButton::clicked, this, [this] { Przycisk_OKClick(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [] { foundation::OpenHelpTopic(1210); });
    main->addWidget(buttons);

    FillProjectList(LST_Projects);
    ReadSettings();
    // Called by hand because toggled fires only on a change: when the stored value of CHK_Other is
    // false, the box never changes and the list would stay enabled.
    updateOther();
    // Settles the page and the enabled states once more, after all the settings have been read.
    RAD_OtwartyClick();
}

// Overrides the source read from the settings and opens the rules tab. The project itself still
// has to be picked; if it isn't, Przycisk_OKClick brings the user back to the first tab.
void TFRM_TypoCorr::ChooseProject() {
    RAD_Projekt->setChecked(true);
    RAD_Projekt_Html->setChecked(true);
    GRP_CodeFormat->setCurrentIndex(1);
}

// The settings are saved however the dialog was closed, by cancelling too. The child widgets are
// still alive here, as QWidget's own destructor deletes them later.
TFRM_TypoCorr::~TFRM_TypoCorr() { WriteSettings(); }

// Finds a word regardless of case, so "Do" matches a listed "do". The item given as except is
// passed over, which keeps a word being edited from clashing with itself; null passes over
// nothing.
QListWidgetItem* TFRM_TypoCorr::ListedWord(const QString& word, const QListWidgetItem* except) const {
    for (int i = 0; i < LST_Other->count(); ++i) {
        QListWidgetItem* item = LST_Other->item(i);
        if (item != except && item->text().compare(word, Qt::CaseInsensitive) == 0) return item;
    }
    return nullptr;
}

namespace {

// The word the user typed, trimmed; nullopt when the box was cancelled.
std::optional<QString> AskWord(const char* caption, const QString& initial, QWidget* owner) {
    // The input box edits an AnsiString in place, so the word is converted on the way in and back
    // again on the way out.
    AnsiString text = A(initial);
    if (!app::AskText(platform::Utf8ToAnsi(caption), platform::Utf8ToAnsi("Podaj wyraz:"), text, owner)) return std::nullopt;
    return QA(text).trimmed();
}

void WordListedAlready(QWidget* owner) {
    foundation::TBoxOwnerScope scope(owner);
    foundation::ShowMessageDlg(foundation::kMsgWarning, "Uwaga!", "Ten wyraz jest już na liście!");
}

} // namespace

void TFRM_TypoCorr::BTN_Other_AddClick() {
    // The list is disabled while CHK_Other is off, and then no word is added, edited or removed.
    if (!LST_Other->isEnabled()) return;
    const std::optional<QString> word = AskWord("Dodawanie nowego wyrazu", {}, this);
    // Cancelling and entering only blanks both end here, since the word comes back trimmed.
    if (!word || word->isEmpty()) return;
    if (ListedWord(*word, nullptr)) {
        WordListedAlready(this);
        return;
    }
    // The list has sorting turned on, so the word takes its place in order and not at the end.
    LST_Other->addItem(*word);
}

void TFRM_TypoCorr::LST_OtherDblClick(QListWidgetItem* item) {
    if (!item || !LST_Other->isEnabled()) return;
    const QString old = item->text();
    const std::optional<QString> word = AskWord("Edycja wyrazu", old, this);
    // A word that differs only in case counts as unchanged: editing "do" to "Do" leaves "do" in
    // the list.
    if (!word || word->isEmpty() || word->compare(old, Qt::CaseInsensitive) == 0) return;
    if (ListedWord(*word, item)) {
        WordListedAlready(this);
        return;
    }
    item->setText(*word);
    // The new text may belong at another position than the old one.
    LST_Other->sortItems();
}

void TFRM_TypoCorr::BTN_Other_DelClick() {
    if (!LST_Other->isEnabled()) return;
    // selectedItems returns a list of its own, so deleting the items, which removes them from the
    // widget, doesn't disturb the loop.
    qDeleteAll(LST_Other->selectedItems());
}

void TFRM_TypoCorr::BTN_Other_ClearClick() {
    if (!LST_Other->isEnabled()) return;
    foundation::TBoxOwnerScope scope(this);
    // Unlike removing marked words, emptying the whole list is confirmed first; only the answer 1,
    // yes, clears it.
    if (foundation::AskQuestionDlg("", "Czy na pewno chcesz usunąć listę wyrazów?", foundation::kAskYesNo) == 1)
        LST_Other->clear();
}

// Gives the word list its keys. Returning true ends the handling of a key press; everything else
// goes on to QDialog.
bool TFRM_TypoCorr::eventFilter(QObject* watched, QEvent* event) {
    if (watched == LST_Other && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Only Shift, Ctrl and Alt are looked at. The keypad flag is dropped, so Insert and Delete
        // on the numeric keypad work like the main ones.
        const Qt::KeyboardModifiers mods = key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        if (mods == Qt::NoModifier && key->key() == Qt::Key_Insert) {
            BTN_Other_AddClick();
            return true;
        }
        if (mods == Qt::NoModifier && key->key() == Qt::Key_Delete) {
            BTN_Other_DelClick();
            return true;
        }
        if (mods == Qt::ControlModifier && key->key() == Qt::Key_A) {
            LST_Other->selectAll();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Brings the first tab in line with the chosen source. It reads all the states anew and keeps
// none, so it can be called at any time once the widgets exist.
void TFRM_TypoCorr::RAD_OtwartyClick() {
    const bool project = RAD_Projekt->isChecked(), folders = RAD_Folder->isChecked(), files = RAD_Files->isChecked();
    // The active document, the selection and all open documents need no further input and share
    // the empty page 0.
    Notebook->setCurrentIndex(project ? 1 : folders ? 2 : files ? 3 : 0);
    for (QWidget* w : std::initializer_list<QWidget*>{LST_Projects, RAD_Projekt_Html, RAD_Projekt_Files}) w->setEnabled(project);
    // The mask matters only for a project whose files are chosen by mask, so both radio buttons
    // have to agree.
    EDT_Projekt_Ext->setEnabled(project && RAD_Projekt_Files->isChecked());
    // Backup copies apply to files taken from the disk; Przycisk_OKClick hands this box only to
    // ChangeFiles, which the other sources don't use.
    CHK_Backup->setEnabled(project || folders || files);
}

// Fills the widgets from the stored settings, each with a default for the first run. Keys,
// separators and option numbers have to match WriteSettings.
void TFRM_TypoCorr::ReadSettings() {
    using foundation::ReadSettingBool;
    using foundation::ReadSettingString;
    const std::string& s = Section();
    CHK_Spojn->setChecked(ReadSettingBool(s, "Spojn", true));
    CHK_Skrot->setChecked(ReadSettingBool(s, "Shortcuts", true));
    CHK_Liczby->setChecked(ReadSettingBool(s, "Digits", true));
    CHK_Litery->setChecked(ReadSettingBool(s, "Letters", true));
    CHK_Tytuly->setChecked(ReadSettingBool(s, "Tyt", true));
    CHK_Zwroty->setChecked(ReadSettingBool(s, "Zwr", true));
    CHK_Other->setChecked(ReadSettingBool(s, "Other", false));
    // Words are stored in one string, parted by line breaks: the default "za\r\ndo" gives the two
    // items "za" and "do".
    AddSplitItems(LST_Other, ReadSettingString(s, "OtherList", "za\r\ndo"), "\r\n");
    CHK_TypoChar->setChecked(ReadSettingBool(s, "TypographicChars", false));
    CHK_SpacesBeforeCommas->setChecked(ReadSettingBool(s, "SpacesBeforeCommas", false));
    CHK_OmmitTables->setChecked(ReadSettingBool(s, "OmmitTables", false));
    CHK_Backup->setChecked(ReadSettingBool(s, "Backup", false));
    // There are only the tabs 0 and 1, so a stored value outside that range is brought to the
    // nearer one, 5 to 1 for example.
    GRP_CodeFormat->setCurrentIndex(std::clamp(foundation::ReadSettingInteger(s, "ActivePageIndex", 0), 0, 1));
    // The numbers are those WriteSettings stores. Zero and any unknown value mean the active
    // document.
    switch (foundation::ReadSettingInteger(s, "Active_option", 0)) {
    case 1: RAD_Projekt->setChecked(true); break;
    case 2: RAD_Wszystkie->setChecked(true); break;
    case 3: RAD_Folder->setChecked(true); break;
    case 4: RAD_Files->setChecked(true); break;
    default: RAD_Otwarty->setChecked(true); break;
    }
    // Folders and files are each kept in one string with "|" between the paths.
    AddSplitItems(LST_Folders, ReadSettingString(s, "Last_folder", ""), "|");
    AddSplitItems(LST_Files, ReadSettingString(s, "Last_files", ""), "|");
    EDT_Ext->setText(QA(ReadSettingString(s, "Last_extension", "*.htm;*.html")));
    EDT_Projekt_Ext->setText(QA(ReadSettingString(s, "ProjectFileMask", "*.htm;*.html")));
    (ReadSettingBool(s, "ProjectHtmlOnly", true) ? RAD_Projekt_Html : RAD_Projekt_Files)->setChecked(true);
    CHK_PodFold->setChecked(ReadSettingBool(s, "Subdirectories", false));
    documents::TFileObjects& docs = documents::FileObjects();
    const documents::TFileObject* doc = docs.GetDocument(docs.GetActiveIndex());
    // Selected text is offered only in place of the default source: a stored project, all
    // documents, folders or files stay chosen even when the editor has a selection. This has to
    // follow the switch above, which sets RAD_Otwarty.
    if (doc && doc->MemoSource && doc->MemoSource->HasSelection() && RAD_Otwarty->isChecked()) RAD_SelectedText->setChecked(true);
}

void TFRM_TypoCorr::WriteSettings() const {
    using foundation::WriteSettingBool;
    using foundation::WriteSettingString;
    const std::string& s = Section();
    WriteSettingBool(s, "Spojn", CHK_Spojn->isChecked());
    WriteSettingBool(s, "Shortcuts", CHK_Skrot->isChecked());
    WriteSettingBool(s, "Digits", CHK_Liczby->isChecked());
    WriteSettingBool(s, "Letters", CHK_Litery->isChecked());
    WriteSettingBool(s, "Tyt", CHK_Tytuly->isChecked());
    WriteSettingBool(s, "Zwr", CHK_Zwroty->isChecked());
    WriteSettingBool(s, "Other", CHK_Other->isChecked());
    WriteSettingString(s, "OtherList", JoinedItems(LST_Other, "\r\n"));
    WriteSettingBool(s, "TypographicChars", CHK_TypoChar->isChecked());
    WriteSettingBool(s, "SpacesBeforeCommas", CHK_SpacesBeforeCommas->isChecked());
    WriteSettingBool(s, "OmmitTables", CHK_OmmitTables->isChecked());
    WriteSettingBool(s, "Backup", CHK_Backup->isChecked());
    foundation::WriteSettingInteger(s, "ActivePageIndex", GRP_CodeFormat->currentIndex());
    // The selected-text source has no number of its own and is stored as 0, the active document.
    // ReadSettings goes back to it when there is a selection at the next opening.
    const int option = RAD_Projekt->isChecked()     ? 1
                       : RAD_Wszystkie->isChecked() ? 2
                       : RAD_Folder->isChecked()    ? 3
                       : RAD_Files->isChecked()     ? 4
                                                    : 0;
    foundation::WriteSettingInteger(s, "Active_option", option);
    WriteSettingString(s, "Last_folder", JoinedItems(LST_Folders, "|"));
    WriteSettingString(s, "Last_files", JoinedItems(LST_Files, "|"));
    WriteSettingString(s, "Last_extension", A(EDT_Ext->text()));
    WriteSettingBool(s, "Subdirectories", CHK_PodFold->isChecked());
    WriteSettingString(s, "ProjectFileMask", A(EDT_Projekt_Ext->text()));
    WriteSettingBool(s, "ProjectHtmlOnly", RAD_Projekt_Html->isChecked());
}

// Checks the chosen source, builds the word list, runs the correction under a progress window and
// reports. A failed check, an empty file list or a stop returns with the dialog still open, so the
// user can change something and try again; only a run that reaches its end closes it.
void TFRM_TypoCorr::Przycisk_OKClick() {
    using K = documents::TMessageKind;
    documents::TFileObjects& docs = documents::FileObjects();
    documents::TFileObject* active = docs.GetDocument(docs.GetActiveIndex());
    if ((RAD_Otwarty->isChecked() || RAD_Wszystkie->isChecked()) && docs.GetCount() == 0) {
        Message(K::Warning, "Błąd!", "Aby użyć tej funkcji, musisz najpierw otworzyć dokument!");
        return;
    }
    // This test also covers the run below, which uses active and its MemoSource without asking
    // again.
    if (RAD_SelectedText->isChecked() && !(active && active->MemoSource && active->MemoSource->HasSelection())) {
        Message(K::Warning, "Błąd!", "Brak zaznaczonego tekstu w edytorze!");
        return;
    }
    if (RAD_Projekt->isChecked() && LST_Projects->currentIndex() < 0) {
        // The fields to be filled in are on the first tab, so it is shown before the message; the
        // user may have pressed the button from the rules tab.
        GRP_CodeFormat->setCurrentIndex(0);
        LST_Projects->setFocus();
        Message(K::Warning, "Błąd!", "Musisz określić projekt, w którym wykonywana będzie korekta!");
        return;
    }
    if (RAD_Folder->isChecked() && LST_Folders->count() == 0) {
        GRP_CodeFormat->setCurrentIndex(0);
        Message(K::Error, "Uwaga!", "Aby rozpocząć korektę typograficzną, należy określić folder(y)!");
        return;
    }
    // A mask of blanks alone counts as missing.
    if (RAD_Folder->isChecked() && EDT_Ext->text().trimmed().isEmpty()) {
        GRP_CodeFormat->setCurrentIndex(0);
        Message(K::Error, "Uwaga!", "Aby rozpocząć korektę typograficzną, należy określić rozszerzenia plików!");
        return;
    }
    if (RAD_Files->isChecked() && LST_Files->count() == 0) {
        GRP_CodeFormat->setCurrentIndex(0);
        Message(K::Error, "Uwaga!", "Aby rozpocząć korektę typograficzną, należy określić listę plików!");
        return;
    }
    // Filled by position, so the order of the boxes has to follow the order of the fields in
    // TTypographyCategories.
    TTypographyCategories categories{CHK_Spojn->isChecked(), CHK_Skrot->isChecked(), CHK_Liczby->isChecked(),
                                     CHK_Litery->isChecked(), CHK_Tytuly->isChecked(), CHK_Zwroty->isChecked(),
                                     CHK_Other->isChecked(), ListItems(LST_Other)};
    const std::vector<AnsiString> words = BuildTypographyWordList(categories);
    // A run needs at least one word. With no category giving any, it ends here, even if some of
    // the options read below are ticked.
    if (words.empty()) {
        Message(K::Information, "Informacja", "Nie wskazano żadnych wyrazów do korekty!");
        return;
    }
    const TTypographyOptions options{CHK_TypoChar->isChecked(), CHK_SpacesBeforeCommas->isChecked(), CHK_OmmitTables->isChecked()};

    // Override cursors are stacked, so each way out from here on needs its own
    // restoreOverrideCursor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    foundation::TBusyDlg busy(this);
    busy.SetLine1(Q("Korekta typograficzna dokumentu..."));
    busy.SetAutoProgress(true);
    busy.show();
    // Asked again and again during the long work. Handling the pending events is what lets the
    // window repaint and a press of its stop button arrive at all.
    const auto stopped = [&busy] {
        QApplication::processEvents();
        return busy.Stopped || busy.StopRequested();
    };
    // An open document corrected; a reference it holds as text stays text where the
    // correction puts it. False when stopped.
    auto correct = [&](int index, bool keepCaret) {
        documents::TFileObject* doc = docs.GetDocument(index);
        // A missing document counts as done, not as stopped, so a run over several goes on to the
        // next.
        if (!doc || !doc->MemoSource) return true;
        bool done = true;
        // The correction works on a copy. When it is stopped halfway the text from before is
        // returned, so the document never gets a partly corrected text.
        const editor::TChangedText changed = editor::ChangeWholeTextOf(*doc->MemoSource, [&](const std::string& before) {
            AnsiString text = before;
            done = CorrectTypography(text, words, options, stopped);
            return done ? text : before;
        });
        if (!done) return false;
        // The literals go along with the text when they are known. An unchanged text is not set
        // again while the caret is to be kept; without keepCaret it is set in any case.
        if (changed.LiteralsKnown && changed.Changed) docs.SetText(index, changed.Text, keepCaret, changed.Literals);
        else if (changed.Changed || !keepCaret) docs.SetText(index, changed.Text, keepCaret);
        return true;
    };
    // Used for runs over many documents: one that holds only code is reported as done without
    // being touched, and the caret stays where it was.
    auto correctDocument = [&](int index) { return HoldsOnlyCode(docs.GetFileName(index)) || correct(index, true); };
    bool stop = false;
    std::vector<AnsiString> failures;
    if (RAD_Otwarty->isChecked()) {
        busy.SetLine2(Q("(bieżący dokument)"));
        // Calls correct directly, without the HoldsOnlyCode test: a document the user picked as
        // the only one is corrected whatever its kind.
        stop = !correct(docs.GetActiveIndex(), false);
    } else if (RAD_SelectedText->isChecked()) {
        busy.SetLine2(Q("(zaznaczony tekst)"));
        AnsiString text = editor::GetSelText(*active->MemoSource);
        stop = !CorrectTypography(text, words, options, stopped);
        // The selection is replaced only after a complete pass; a stop leaves it as it was.
        if (!stop) editor::ReplaceSelText(*active->MemoSource, text);
    } else if (RAD_Wszystkie->isChecked()) {
        const int count = docs.GetCount();
        for (int i = 0; i < count && !stop; ++i) {
            const AnsiString name = docs.GetFileName(i);
            if (HoldsOnlyCode(name)) continue;
            // Shows the name without its folder: in "a/b/x.htm" the last slash is at 3, so the
            // text from 4 on is "x.htm". A name without a slash is shown whole.
            busy.SetLine1(QA(name.substr(name.rfind('/') == AnsiString::npos ? 0 : name.rfind('/') + 1)));
            // Rounded percentage of the position in the list: with 3 documents it goes 33, 67,
            // 100. Those passed over count as well, so the bar may jump.
            busy.SetProgress(static_cast<int>(std::lround((i + 1) * 100.0 / count)));
            // A stop is asked for before each document too. Documents corrected before the stop
            // keep their correction.
            stop = stopped() || !correctDocument(i);
        }
    } else {
        busy.SetLine2(Q("(wyszukiwanie listy plików)"));
        // Only three sources are left here, so what is neither files nor a project is the folder
        // list. The searches in projects and folders get stopped as well, since they can take
        // long.
        const std::vector<AnsiString> list =
            RAD_Files->isChecked()     ? ExistingListedFiles(LST_Files)
            : RAD_Projekt->isChecked() ? ProjectFiles(platform::QStringToAnsi(LST_Projects->currentText()),
                                                      RAD_Projekt_Html->isChecked(), A(EDT_Projekt_Ext->text()), stopped)
                                       : FilesInListedFolders(LST_Folders, A(EDT_Ext->text()), CHK_PodFold->isChecked(), stopped);
        // A stopped search may have returned only part of the files, and such a list must not be
        // worked on.
        stop = busy.Stopped;
        if (!stop && list.empty()) {
            // The window and the wait cursor go away before the message, which waits for the user;
            // this return skips the common clean-up below.
            busy.hide();
            QApplication::restoreOverrideCursor();
            Message(K::Warning, "Informacja", "Nie znaleziono żadnego pliku, na którym można by wykonać operację korekty typograficznej!");
            return;
        }
        if (!stop) {
            // ChangeFiles gets a way to change a file's text, a way to look up a file among the
            // open documents and correctDocument for those, so a file open in the editor can be
            // corrected through its document.
            const TFileRunResult result = ChangeFiles(
                list, CHK_Backup->isChecked(),
                [&](AnsiString& text, const AnsiString& path) {
                    // True means go on: a file with only code is passed over with its text
                    // unchanged, while a stopped correction gives false.
                    return HoldsOnlyCode(path) || CorrectTypography(text, words, options, stopped);
                },
                [&docs](const AnsiString& path) { return docs.IndexOfFile(path); }, correctDocument,
                [&](int i, const AnsiString& path) {
                    busy.SetLine2(QA(path));
                    busy.SetProgress(static_cast<int>(std::lround((i + 1) * 100.0 / list.size())));
                    return stopped();
                });
            stop = result.Stopped;
            // Taken over after a stop as well, so the files that couldn't be changed until then
            // are still shown.
            failures = result.Failures;
        }
    }
    busy.hide();
    QApplication::restoreOverrideCursor();
    ShowUnchangedFiles(failures);
    // After a stop there is no closing message and the dialog stays open.
    if (stop) return;
    Message(K::Information, "Informacja", "Korekta typograficzna została wykonana.");
    accept();
}

} // namespace tools::ui
