// The document information window (TDocInfo_DLG).
#include "documents/ui/document_info_window.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTime>
#include <QToolBox>
#include <QToolButton>
#include <QMenu>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "documents/page_facts.h"
#include "documents/file_info.h"
#include "documents/file_object.h"
#include "documents/file_objects.h"
#include "documents/file_utilities.h"
#include "documents/get_cursor_language.h"
#include "editor/model/memo_source.h"
#include "editor/ui/qt_text_metrics.h"
#include "editor/view/editor_store_options.h"
#include "editor/view/env_options.h"
#include "documents/ui/todo_item_dialog.h"
#include "foundation/escaping.h"
#include "foundation/files.h"
#include "foundation/global_options.h"
#include "foundation/paths.h"
#include "foundation/question_sets.h"
#include "foundation/remote_url.h"
#include "foundation/settings_store.h"
#include "platform/ansi_text.h"
#include "platform/ui/modal_runner.h"
#include "foundation/ui/help_topics.h"
#include "foundation/ui/task_dialog.h"
#include "language/lang_text.h"
#include "language/parsers.h"
#include "language/tag_data_factory.h"
#include "platform/ansi_text.h"

namespace documents::ui {

namespace {

// Settings section for the window's place: SavePosition writes "Left" and "Top" here and the
// constructor reads them back.
constexpr const char* kSection = "Windows\\DocInfo_DLG";
QString U(const char* utf8) { return QString::fromUtf8(utf8); }
// Texts written into edit boxes, and into labels that may stand on a page not shown yet,
// are put into the interface language here: the forms' translation reads only shown labels.
QString Tr(const char* utf8) { return QCoreApplication::translate("Vorlan", utf8); }
// Document texts are AnsiString and widget texts are QString, so a text changes type here on its
// way in or out. Captions read back from rows pass through As and then serve as lookup keys for
// bookmarks and to-do items, so a row's caption must stay the item's plain name.
QString Qs(const AnsiString& s) { return platform::AnsiToQStringDecodingRefs(s); }
AnsiString As(const QString& s) { return platform::QStringToAnsi(s); }
TFileObjects& Docs() { return FileObjects(); }

// A whole day count (days since 30 December 1899) in the system's short date format.
QString ShortDate(double days) {
    // The fraction of a day count is the time of day, and floor drops it: 45292.75 becomes 45292
    // days, which is 1 January 2024.
    const QDate date = QDate(1899, 12, 30).addDays(static_cast<qint64>(std::floor(days)));
    return QLocale::system().toString(date, QLocale::ShortFormat);
}

// Builds a flat table. The edit triggers turn off text editing but leave check boxes working,
// which the to-do list relies on. Callers may add columns and hide them to carry sort keys and
// numbers alongside the visible text.
QTreeWidget* List(QWidget* parent, const QStringList& columns) {
    auto* list = new QTreeWidget(parent);
    list->setHeaderLabels(columns);
    list->setRootIsDecorated(false);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setColumnWidth(0, 220);
    return list;
}

// A to-do row in the colours of its priority (5 for one outside 1-10).
void PaintByPriority(QTreeWidgetItem* row, int priority) {
    if (priority < 1 || priority > 10) priority = 5;
    const editor::TTextStyles& styles = editor::GetMemoEnvOptions().TextStyles();
    const int index = editor::FindTextStyle(styles, "TodoPriority" + std::to_string(priority));
    // Without such a style the row keeps the list's normal colours.
    if (index < 0) return;
    const editor::TTextStyle& style = styles.GetItem(index);
    // Four columns of the to-do list are visible; the two behind them are hidden and need no
    // colour. Painting a row that is already in the list raises itemChanged, so the callers hold
    // filling_ while they paint.
    for (int c = 0; c < 4; ++c) {
        row->setBackground(c, editor::ToQColor(style.Color()));
        row->setForeground(c, editor::ToQColor(style.Font().Color));
    }
}

// The row belongs to the list as soon as it is constructed with it, so nobody has to delete it.
// Clearing the list frees it.
void AddRow(QTreeWidget* list, const QString& caption, const QString& value) {
    auto* item = new QTreeWidgetItem(list);
    item->setText(0, caption);
    item->setText(1, value);
}

} // namespace

// Turns a position in LST_ForcedCharset into the stored encoding code. Positions 1 to 9 are
// shifted by 3, so ISO 8859-2 at position 2 gives code 5; the last three entries are mapped one by
// one. Position 0 and the -1 of an empty selection both give 0, no forced encoding. Any change in
// the order of the combo's entries must be made here and in ListIndexOfEncodingCode too.
int EncodingCodeOfListIndex(int index) {
    if (index >= 1 && index <= 9) return index + 3;
    switch (index) {
    case 10: return 13;
    case 11: return 3;
    case 12: return 2;
    default: return 0;
    }
}

// The inverse of EncodingCodeOfListIndex: code 5 gives position 2, code 3 gives 11. A code with no
// entry in the list selects position 0.
int ListIndexOfEncodingCode(int code) {
    if (code >= 4 && code <= 12) return code - 3;
    switch (code) {
    case 13: return 10;
    case 3: return 11;
    case 2: return 12;
    default: return 0;
    }
}

// Converts a byte count to bits and divides by the speed of each line, giving seconds: 64000 bytes
// are 512000 bits, so 1.0 s, 0.5 s and 0.1 s. The conversion to double comes before the
// multiplication, so a large total cannot overflow.
void LoadTimes(long long total, double& t512, double& t1m, double& t5m) {
    t512 = static_cast<double>(total) * 8 / 512000;
    t1m = static_cast<double>(total) * 8 / 1024000;
    t5m = static_cast<double>(total) * 8 / 5120000;
}

// Follows the current document while the window is shown.
class TDocInfo_DLG::TFollowFilter : public QObject {
public:
    // Being a child of the dialog, the filter is deleted with it.
    explicit TFollowFilter(TDocInfo_DLG* dialog) : QObject(dialog), dialog_(dialog) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Installed on the application, the filter sees the events of every object, so the cheap
        // tests come first. A release inside the dialog is skipped, since working in it does not
        // switch documents. In file mode the window describes one fixed file and follows nothing.
        // A watched object that is not a widget casts to null, for which isAncestorOf answers
        // false, so the document is compared then too.
        if ((event->type() == QEvent::KeyRelease || event->type() == QEvent::MouseButtonRelease) && !dialog_->FileMode &&
            dialog_->isVisible() && !dialog_->isAncestorOf(qobject_cast<QWidget*>(watched))) {
            TFileObject* doc = Docs().GetDocument(Docs().GetActiveIndex());
            // RefreshGeneralInfo records the new document in shown_, so one switch causes one
            // refresh and the next key or click finds nothing to do.
            if (doc != dialog_->shown_) dialog_->RefreshGeneralInfo();
        }
        // The base class answers false, so the event goes on to its receiver; this filter only
        // listens.
        return QObject::eventFilter(watched, event);
    }

private:
    TDocInfo_DLG* dialog_;
};

// Builds the pages, connects the reactions and restores the position, but loads no document data:
// RefreshGeneralInfo has to run before the window shows anything useful. The pages are recognised
// by index (pgStatistics, pgTransfer), so the order of the addItem calls must agree with those
// constants.
TDocInfo_DLG::TDocInfo_DLG(QWidget* parent) : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint) {
    setObjectName("DocInfo_DLG");
    setWindowTitle(U("Informacje o dokumencie"));
    setMaximumSize(1024, 768);
    auto* layout = new QVBoxLayout(this);
    Tabs = new QToolBox(this);
    Tabs->setObjectName("Tabs");
    layout->addWidget(Tabs, 1);

    // ---- basic information
    auto* general = new QWidget;
    auto* form = new QFormLayout(general);
    LBL_Filename = new QLineEdit(general);
    LBL_Filename->setReadOnly(true);
    form->addRow(U(" Plik:"), LBL_Filename);
    auto* preview = new QHBoxLayout;
    LBL_PreviewDoc = new QLineEdit(general);
    LBL_PreviewDoc->setReadOnly(true);
    BTN_PreviewDoc_Select = new QPushButton(U("..."), general);
    BTN_PreviewDoc_Select->setObjectName("BTN_PreviewDoc_Select");
    preview->addWidget(LBL_PreviewDoc, 1);
    preview->addWidget(BTN_PreviewDoc_Select);
    form->addRow(U("Podgląd:"), preview);
    LBL_Author = new QLabel(general);
    form->addRow(U("Autor:"), LBL_Author);
    auto* note = new QHBoxLayout;
    MEM_Comment = new QPlainTextEdit(general);
    MEM_Comment->setMaximumHeight(80);
    auto* noteButtons = new QVBoxLayout;
    MEM_Comment_Date = new QPushButton(U("Data"), general);
    MEM_Comment_Author = new QPushButton(U("Autor"), general);
    noteButtons->addWidget(MEM_Comment_Date);
    noteButtons->addWidget(MEM_Comment_Author);
    noteButtons->addStretch();
    note->addWidget(MEM_Comment, 1);
    note->addLayout(noteButtons);
    form->addRow(U("Notatki:"), note);
    LST_Status = new QComboBox(general);
    // The index of the entry is stored as the document's Status number, so reordering or inserting
    // entries would change the meaning of values already saved.
    LST_Status->addItems({U("nieokreślony"), U("projekt"), U("pierwsze zmiany"), U("drugie zmiany"),
                          U("trzecie zmiany"), U("wersja alfa"), U("wersja beta"), U("wersja finalna"),
                          U("wymaga poprawek")});
    form->addRow(U("Status:"), LST_Status);
    LST_Syntax = new QComboBox(general);
    form->addRow(U("Kolorowanie:"), LST_Syntax);
    LST_ForcedCharset = new QComboBox(general);
    // These entries stand in the order that EncodingCodeOfListIndex and ListIndexOfEncodingCode
    // expect: none, nine ISO sets, then the three last.
    LST_ForcedCharset->addItem(U("(brak)"));
    for (int i = 1; i <= 9; ++i) LST_ForcedCharset->addItem(QString("ISO 8859-%1").arg(i));
    LST_ForcedCharset->addItems({"Windows CP", "UTF-8", "UTF-16"});
    form->addRow(U("Wymuszone kodowanie:"), LST_ForcedCharset);
    LST_EndOfLine = new QComboBox(general);
    // The index itself is stored as the EndOfLine byte, so the order of the entries is part of the
    // saved data.
    LST_EndOfLine->addItems({U("(domyślne)"), U("CRLF (DOS/Windows)"), U("CR (Mac)"), U("LF (Unix)")});
    form->addRow(U("Końce linii:"), LST_EndOfLine);
    LST_ForcedDocumentLanguage = new QComboBox(general);
    form->addRow(U("Język dokumentu:"), LST_ForcedDocumentLanguage);
    CHK_Option_WordWrap = new QCheckBox(U("zawijanie wierszy"), general);
    CHK_Option_LineNumbers = new QCheckBox(U("numerowanie linii"), general);
    CHK_Option_ShowAllChars = new QCheckBox(U("znaki specjalne"), general);
    auto* options = new QHBoxLayout;
    for (QCheckBox* c : {CHK_Option_WordWrap, CHK_Option_LineNumbers, CHK_Option_ShowAllChars}) options->addWidget(c);
    form->addRow(QString(), options);
    BTN_EditVirtualIncludes = new QPushButton(QCoreApplication::translate("TDocInfo_DLG", "Wymuszone dołączanie"), general);
    BTN_EditVirtualIncludes->setObjectName("BTN_EditVirtualIncludes");
    auto* includes = new QHBoxLayout;
    includes->addWidget(BTN_EditVirtualIncludes);
    includes->addStretch();
    form->addRow(QString(), includes);
    Tabs->addItem(general, U("Podstawowe informacje"));

    // ---- bookmarks
    auto* bookmarks = new QWidget;
    auto* bl = new QVBoxLayout(bookmarks);
    // Two hidden columns carry data for the code. Column 2 is a sort key built from line and
    // column; column 3 holds the number of a numbered bookmark and stays empty for a named one.
    // The handlers tell the two kinds apart by testing whether column 3 is empty.
    LST_Bookmarks = List(bookmarks, {U("Nazwa"), U("Wiersz"), "key", "number"});
    LST_Bookmarks->hideColumn(2);
    LST_Bookmarks->hideColumn(3);
    bl->addWidget(LST_Bookmarks);
    auto* bb = new QHBoxLayout;
    BTN_Book_Sort_Alpha = new QPushButton(U("Sortuj A-Z"), bookmarks);
    BTN_Book_Sort_Alpha->setToolTip(U("Posortowanie alfabetyczne"));
    BTN_Book_Sort_Flow = new QPushButton(U("Sortuj wg kolejności"), bookmarks);
    BTN_Book_Sort_Flow->setToolTip(U("Posortowanie wg kolejności w dokumencie"));
    BTN_Add = new QPushButton(U("Numerowana"), bookmarks);
    BTN_Add->setToolTip(U("Ustawienie zakładki numerowanej"));
    BTN_Add_Custom = new QPushButton(U("Nazwana"), bookmarks);
    BTN_Add_Custom->setToolTip(U("Ustawienie zakładki nazwanej"));
    BTN_Remove = new QPushButton(U("Usuń"), bookmarks);
    BTN_Remove->setToolTip(U("Usunięcie wybranej zakładki"));
    BTN_Edit = new QPushButton(U("Zmień nazwę"), bookmarks);
    BTN_Edit->setToolTip(U("Zmiana nazwy zakładki nazwanej"));
    BTN_Goto = new QPushButton(U("Przejdź"), bookmarks);
    BTN_Goto->setToolTip(U("Przejście do wybranej zakładki"));
    // The numbered bookmarks by number, each toggled at the caret line.
    auto* numbers = new QToolButton(bookmarks);
    numbers->setArrowType(Qt::DownArrow);
    numbers->setPopupMode(QToolButton::InstantPopup);
    PMNU_Bookmarks_Sub = new QMenu(numbers);
    PMNU_Bookmarks_Sub->setObjectName("PMNU_Bookmarks_Sub");
    // The number travels in the action's data, so the handlers need not parse the translated
    // caption.
    for (int n = 1; n <= 10; ++n) {
        QAction* a = PMNU_Bookmarks_Sub->addAction(U("zakładka %1").arg(n));
        a->setCheckable(true);
        a->setData(n);
    }
    numbers->setMenu(PMNU_Bookmarks_Sub);
    for (QPushButton* b : {BTN_Book_Sort_Alpha, BTN_Book_Sort_Flow, BTN_Add}) bb->addWidget(b);
    bb->addWidget(numbers);
    for (QPushButton* b : {BTN_Add_Custom, BTN_Edit, BTN_Remove, BTN_Goto}) bb->addWidget(b);
    bl->addLayout(bb);
    Tabs->addItem(bookmarks, U("Zakładki w dokumencie"));

    // ---- to-do items
    auto* todo = new QWidget;
    auto* tl = new QVBoxLayout(todo);
    // Column 4 (hidden) holds the date as a whole day count for sorting, because the visible date
    // is formatted by the system locale and its text does not sort by time. Column 5 (hidden)
    // holds the description.
    LST_Todo = List(todo, {U("Nazwa"), U("Priorytet"), U("Dopisał"), U("Data"), "day", "description"});
    LST_Todo->hideColumn(4);
    LST_Todo->hideColumn(5);
    tl->addWidget(LST_Todo);
    LBL_ToDoInfo = new QLabel(todo);
    LBL_ToDoInfo->setTextFormat(Qt::RichText);
    LBL_ToDoInfo->setWordWrap(true);
    tl->addWidget(LBL_ToDoInfo);
    auto* tb = new QHBoxLayout;
    BTN_Todo_Edit = new QPushButton(U("Edytuj zadanie"), todo);
    BTN_Todo_Add = new QPushButton(U("Dodanie nowego zadania"), todo);
    BTN_Todo_Del = new QPushButton(U("Usunięcie wybranego zadania"), todo);
    BTN_Todo_Goto = new QPushButton(U("Przejdź"), todo);
    BTN_Todo_Goto->setToolTip(U("Przejście do miejsca, w którym ustawione jest zadanie"));
    for (QPushButton* b : {BTN_Todo_Edit, BTN_Todo_Add, BTN_Todo_Del, BTN_Todo_Goto}) tb->addWidget(b);
    tl->addLayout(tb);
    Tabs->addItem(todo, U("Zadania do wykonania"));

    // ---- statistics
    StatTabs = new QTabWidget;
    LST_General = List(StatTabs, {U("Własność"), U("Wartość")});
    LST_Odnosnik = List(StatTabs, {U("Element"), U("Ilość")});
    LST_Inne_Pliki = List(StatTabs, {U("Element"), U("Ilość")});
    StatTabs->addTab(LST_General, U("Ogólne"));
    StatTabs->addTab(LST_Odnosnik, U("Odsyłacze"));
    StatTabs->addTab(LST_Inne_Pliki, U("Osadzone"));
    Tabs->addItem(StatTabs, U("Statystyki dokumentu"));

    // ---- load time
    auto* transfer = new QWidget;
    auto* xl = new QVBoxLayout(transfer);
    LST_Sizes = List(transfer, {U("Składnik"), U("Rozmiar")});
    // A header emits sectionClicked only while its sections are clickable, and SortSizes is driven
    // by that signal.
    LST_Sizes->header()->setSectionsClickable(true);
    xl->addWidget(LST_Sizes, 1);
    auto* sizes = new QFormLayout;
    // Adds one line of the summary: a value label, returned through the member passed by
    // reference, with its unit beside it. The unit label is attached to the value label as a
    // property, so RefreshSecondTab can change the word to suit the number without a member for
    // each unit.
    auto value = [&](QLabel*& label, const char* caption, const char* unit) {
        label = new QLabel(transfer);
        auto* row = new QHBoxLayout;
        row->addWidget(label);
        auto* unitLabel = new QLabel(U(unit), transfer);
        // A size's unit follows its number ("1 bajt", "2 bajty", "5 bajtów").
        label->setProperty("unitLabel", QVariant::fromValue(static_cast<QObject*>(unitLabel)));
        row->addWidget(unitLabel);
        row->addStretch();
        sizes->addRow(U(caption), row);
    };
    value(LBL_Doc_Size, "Dokument:", "bajtów");
    value(LBL_Files_Size, "Osadzone:", "bajtów");
    value(LBL_All_Size, "Całość:", "bajtów");
    value(LBL_28, "łącze 512 Kb", "sek.");
    value(LBL_33, "łącze 1 Mb", "sek.");
    value(LBL_56, "łącze 5 Mb", "sek.");
    xl->addLayout(sizes);
    auto* remark = new QLabel(U("Uwaga! W tym zestawieniu uwzględniane są tylko pliki, które są ładowane przy wczytaniu "
                                "strony do przeglądarki. Wyliczony czas załadowania jest wartością minimalną, orientacyjną "
                                "i w zależności od jakości połączenia może być dłuższy!"),
                              transfer);
    remark->setWordWrap(true);
    xl->addWidget(remark);
    Tabs->addItem(transfer, U("Informacje o czasie ładowania"));

    auto* buttons = new QHBoxLayout;
    BTN_Refresh = new QPushButton(U("&Odśwież"), this);
    Przycisk_Anuluj = new QPushButton(U("Z&amknij"), this);
    Przycisk_Pomoc = new QPushButton(U("Pomoc"), this);
    buttons->addStretch();
    for (QPushButton* b : {BTN_Refresh, Przycisk_Anuluj, Przycisk_Pomoc}) buttons->addWidget(b);
    layout->addLayout(buttons);

    const std::pair<const char*, QWidget*> names[] = {
        {"LBL_Filename", LBL_Filename}, {"LBL_PreviewDoc", LBL_PreviewDoc}, {"LBL_Author", LBL_Author},
        {"MEM_Comment", MEM_Comment}, {"LST_Status", LST_Status}, {"LST_Syntax", LST_Syntax},
        {"LST_ForcedCharset", LST_ForcedCharset}, {"LST_EndOfLine", LST_EndOfLine},
        {"LST_ForcedDocumentLanguage", LST_ForcedDocumentLanguage}, {"LST_Bookmarks", LST_Bookmarks},
        {"LST_Todo", LST_Todo}, {"LST_General", LST_General}, {"LST_Odnosnik", LST_Odnosnik},
        {"LST_Inne_Pliki", LST_Inne_Pliki}, {"LST_Sizes", LST_Sizes}, {"BTN_Refresh", BTN_Refresh}};
    for (const auto& [name, w] : names) w->setObjectName(name);

    // ---- reactions
    connect(Przycisk_Anuluj, &QPushButton::clicked, this, &QDialog::close);
    connect(Przycisk_Pomoc, &QPushButton::clicked, this, [] { foundation::OpenHelpTopic(1330); });
    connect(BTN_Refresh, &QPushButton::clicked, this, [this] { RefreshGeneralInfo(); });
    // Connected after all pages were added, so the page changes raised while the toolbox was being
    // filled do not get here.
    connect(Tabs, &QToolBox::currentChanged, this, [this](int page) {
        // Statistics need a scan of the whole text and a look at the files it refers to, so they
        // are put off until one of the two pages that show them is opened. RefreshSecondTab clears
        // StatsPending, and moving between these pages does not repeat the work.
        if ((page == pgStatistics || page == pgTransfer) && StatsPending) RefreshSecondTab();
        if (page == pgTransfer && !FileMode) {
            // The notices explain why embedded files may be missing from the list: an unsaved or
            // remote document gives no local folder to resolve relative names against. They come
            // after the statistics, so the list is already filled behind the message.
            TFileObject* doc = TargetDocument();
            if (doc && doc->FileName == "[bez_nazwy]")
                foundation::ShowMessageDlg(foundation::kMsgInformation, "Informacja",
                                           "Bieżący dokument nie jest zapisany, więc odnalezienie wszystkich plików, do "
                                           "których odwołania się w nim znajdują, może być niemożliwe!\r\n\r\nJeżeli chcesz "
                                           "uniknąć podobnych problemów, zapisz dokument na dysku!");
            else if (doc && foundation::IsRemotePath(doc->FileName))
                foundation::ShowMessageDlg(foundation::kMsgInformation, "Informacja",
                                           "Bieżący dokument jest otwarty z serwera, więc odnalezienie wszystkich plików, "
                                           "do których odwołania się w nim znajdują, może być niemożliwe!");
        }
    });
    // The change signals of these controls fire for changes made by code as well as by the user.
    // EditTarget tells them apart by filling_, so each handler can pass its value on without a
    // test of its own.
    connect(LST_Status, &QComboBox::currentIndexChanged, this, [this](int i) {
        EditTarget([i](TFileObject& d) { d.Status = i; }, [i](TFileInfo& f) { f.Status = i; });
    });
    // Fires for each change of the text. For a file that is not open, every such change rewrites
    // its saved information through EditTarget.
    connect(MEM_Comment, &QPlainTextEdit::textChanged, this, [this] {
        const AnsiString text = As(MEM_Comment->toPlainText());
        EditTarget([&](TFileObject& d) { d.Comment = text; }, [&](TFileInfo& f) { f.Comment = text; });
    });
    connect(CHK_Option_WordWrap, &QCheckBox::toggled, this, [this](bool on) {
        EditTarget([on](TFileObject& d) { d.SetWordWrap(on); }, [on](TFileInfo& f) { f.WordWrap = on; });
    });
    connect(CHK_Option_LineNumbers, &QCheckBox::toggled, this, [this](bool on) {
        EditTarget([on](TFileObject& d) { d.SetLineNumbers(on); }, [on](TFileInfo& f) { f.LineNumbers = on; });
    });
    connect(CHK_Option_ShowAllChars, &QCheckBox::toggled, this, [this](bool on) {
        EditTarget([on](TFileObject& d) { d.SetShowAllChars(on); }, [on](TFileInfo& f) { f.ShowAllChars = on; });
    });
    connect(LST_Syntax, &QComboBox::currentIndexChanged, this, [this](int i) {
        // Entry 0 means no colouring and is stored as an empty name, not as its translated
        // caption. The same test covers -1, the index of a combo that has just been cleared.
        const AnsiString name = i <= 0 ? AnsiString() : As(LST_Syntax->itemText(i));
        // The name may be captured by reference because EditTarget calls the function before it
        // returns and keeps neither.
        EditTarget([&](TFileObject& d) { d.SetSchemeName(name); }, [&](TFileInfo& f) { f.ParserName = name; });
    });
    connect(LST_ForcedCharset, &QComboBox::currentIndexChanged, this, [this](int i) {
        const int code = EncodingCodeOfListIndex(i);
        EditTarget([code](TFileObject& d) { d.ForcedEncoding = static_cast<foundation::TEncodingCode>(code); },
                   [code](TFileInfo& f) { f.ForcedEncoding = static_cast<foundation::TEncodingCode>(code); });
    });
    connect(LST_EndOfLine, &QComboBox::currentIndexChanged, this, [this](int i) {
        EditTarget([i](TFileObject& d) { d.EndOfLine = static_cast<uint8_t>(i); },
                   [i](TFileInfo& f) { f.EndOfLine = static_cast<uint8_t>(i); });
    });
    connect(LST_ForcedDocumentLanguage, &QComboBox::currentIndexChanged, this, [this](int i) {
        // As with the colouring, entry 0 (autodetection) is stored as an empty name.
        const AnsiString name = i <= 0 ? AnsiString() : As(LST_ForcedDocumentLanguage->itemText(i));
        EditTarget([&](TFileObject& d) { d.ForcedDocumentLanguage = name; },
                   [&](TFileInfo& f) { f.ForcedDocumentLanguage = name; });
    });
    connect(MEM_Comment_Date, &QPushButton::clicked, this, [this] {
        const QLocale l = QLocale::system();
        // insertPlainText replaces the selection, so the selected text is written back first and
        // the date lands after it. The insertion raises textChanged, which stores the note.
        MEM_Comment->insertPlainText(MEM_Comment->textCursor().selectedText() + l.toString(QDate::currentDate(), QLocale::ShortFormat) +
                                     " " + l.toString(QTime::currentTime(), QLocale::ShortFormat) + " ");
    });
    connect(MEM_Comment_Author, &QPushButton::clicked, this, [this] {
        MEM_Comment->insertPlainText(MEM_Comment->textCursor().selectedText() + Qs(foundation::AuthorName) + " ");
    });
    connect(BTN_PreviewDoc_Select, &QPushButton::clicked, this, [this] {
        // EnsureDocumentOpen answers true when the action must be given up, so every caller
        // returns on true.
        if (EnsureDocumentOpen()) return;
        // The command works on the active document, and the label is then read again from the
        // document, whatever the user chose.
        if (RunCommand) RunCommand("MainMenu_Wyswietl_Set");
        TFileObject* doc = TargetDocument();
        const AnsiString p = doc ? doc->GetPreviewDocument() : AnsiString();
        LBL_PreviewDoc->setText(p.empty() ? Tr("(brak)") : Qs(p));
    });
    connect(BTN_EditVirtualIncludes, &QPushButton::clicked, this, [this] { BTN_EditVirtualIncludesClick(); });
    connect(BTN_Book_Sort_Alpha, &QPushButton::clicked, this, [this] {
        // Numbered bookmarks (with a number) before named ones; captions by character codes.
        QList<QTreeWidgetItem*> rows = LST_Bookmarks->invisibleRootItem()->takeChildren();
        std::stable_sort(rows.begin(), rows.end(), [](QTreeWidgetItem* a, QTreeWidgetItem* b) {
            const bool na = !a->text(3).isEmpty(), nb = !b->text(3).isEmpty();
            if (na != nb) return na;
            return As(a->text(0)) < As(b->text(0));
        });
        LST_Bookmarks->addTopLevelItems(rows);
    });
    connect(BTN_Book_Sort_Flow, &QPushButton::clicked, this, [this] {
        QList<QTreeWidgetItem*> rows = LST_Bookmarks->invisibleRootItem()->takeChildren();
        // Compares the position keys of column 2 as numbers. A named bookmark with no place has
        // "[brak]" there, which converts to 0 and so sorts to the top.
        std::stable_sort(rows.begin(), rows.end(), [](QTreeWidgetItem* a, QTreeWidgetItem* b) {
            return a->text(2).toLongLong() < b->text(2).toLongLong();
        });
        LST_Bookmarks->addTopLevelItems(rows);
    });
    connect(BTN_Add, &QPushButton::clicked, this, [this] {
        if (EnsureDocumentOpen() || !RunCommand) return;
        RunCommand("PMNU_Bookmark_SetFirst");
        RefreshBookmarksListAndTodoList();
    });
    connect(PMNU_Bookmarks_Sub, &QMenu::aboutToShow, this, [this] {
        // The marks are cleared before the possible return, so that a menu opened without a
        // document shows none left from the last time.
        for (QAction* a : PMNU_Bookmarks_Sub->actions()) a->setChecked(false);
        if (EnsureDocumentOpen()) return;
        TFileObject* doc = Docs().GetDocument(Docs().GetActiveIndex());
        editor::TPoint at{};
        for (QAction* a : PMNU_Bookmarks_Sub->actions())
            a->setChecked(doc && doc->MemoSource && doc->MemoSource->GetBookmark(a->data().toInt(), at));
    });
    connect(PMNU_Bookmarks_Sub, &QMenu::triggered, this, [this](QAction* a) {
        if (EnsureDocumentOpen() || !RunCommand) return;
        // The command names end in a single digit, so bookmark 10 uses 0: number 3 runs
        // "ACT_SetBookMarka3" and number 10 "ACT_SetBookMarka0".
        const std::string action = "ACT_SetBookMarka" + std::to_string(a->data().toInt() % 10);
        RunCommand(action.c_str());
        RefreshBookmarksListAndTodoList();
    });
    connect(LST_Todo->header(), &QHeaderView::sectionClicked, this, [this](int column) { SortTodo(column); });
    connect(BTN_Add_Custom, &QPushButton::clicked, this, [this] {
        if (EnsureDocumentOpen() || !RunCommand) return;
        RunCommand("PMNU_Bookmark_Custom_Set");
        RefreshBookmarksListAndTodoList();
    });
    connect(BTN_Goto, &QPushButton::clicked, this, [this] { GoToBookmark(); });
    connect(LST_Bookmarks, &QTreeWidget::itemDoubleClicked, this, [this] { GoToBookmark(); });
    connect(BTN_Remove, &QPushButton::clicked, this, [this] { RemoveBookmark(); });
    connect(BTN_Edit, &QPushButton::clicked, this, [this] {
        QTreeWidgetItem* row = LST_Bookmarks->currentItem();
        // A filled column 3 marks a numbered bookmark, which has no name of its own to change.
        // This is tested before EnsureDocumentOpen so that the user is not asked to open a file
        // for nothing.
        if (!row || !row->text(3).isEmpty() || EnsureDocumentOpen()) return;
        bool ok = false;
        const QString name = QInputDialog::getText(this, U("Zmiana nazwy zakładki nazwanej"), U("Nazwa:"),
                                                   QLineEdit::Normal, row->text(0), &ok);
        if (ok) RenameSelectedBookmark(As(name));
    });
    // The dialog itself filters the keys of both lists; its eventFilter turns Enter, Insert,
    // Delete and F2 into button clicks.
    LST_Bookmarks->installEventFilter(this);
    LST_Todo->installEventFilter(this);
    connect(LST_Todo, &QTreeWidget::itemSelectionChanged, this, [this] { TodoSelectionChanged(); });
    connect(LST_Todo, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item) { TodoItemChanged(item); });
    connect(BTN_Todo_Add, &QPushButton::clicked, this, [this] {
        if (EnsureDocumentOpen()) return;
        if (AddTodoAtCursor(Docs(), this)) RefreshBookmarksListAndTodoList();
    });
    connect(BTN_Todo_Edit, &QPushButton::clicked, this, [this] {
        const AnsiString name = SelectedTodoName();
        if (name.empty() || EnsureDocumentOpen()) return;
        EditTodoItem(Docs(), name, this);
        RefreshBookmarksListAndTodoList();
    });
    connect(BTN_Todo_Del, &QPushButton::clicked, this, [this] {
        const AnsiString name = SelectedTodoName();
        if (name.empty() || EnsureDocumentOpen()) return;
        TFileObject* doc = Docs().GetDocument(Docs().GetActiveIndex());
        if (!doc) return;
        // Only the answer 1 goes on to delete; any other way of leaving the question keeps the
        // item.
        if (foundation::AskQuestionDlg("Informacja", "Czy na pewno chcesz usunąć zaznaczony wpis?", foundation::kAskYesNo) != 1)
            return;
        doc->DeleteTodoItem(name);
        RefreshGeneralInfo();
    });
    // Shared by the button and the double click; Enter in the list reaches it through a click on
    // the button.
    auto todoGoto = [this] {
        const AnsiString name = SelectedTodoName();
        if (name.empty() ||
            EnsureDocumentOpen("Aby przejść do wskazanego zadania, należy najpierw otworzyć dokument.\r\n\r\n"
                               "Czy otworzyć ten dokument teraz?"))
            return;
        if (TFileObject* doc = Docs().GetDocument(Docs().GetActiveIndex())) doc->GoToTodoItem(name);
    };
    connect(BTN_Todo_Goto, &QPushButton::clicked, this, todoGoto);
    connect(LST_Todo, &QTreeWidget::itemDoubleClicked, this, todoGoto);
    connect(LST_Sizes->header(), &QHeaderView::sectionClicked, this, [this](int column) { SortSizes(column); });

    resize(640, 640);
    // Only "Left" is looked up to decide whether a position was ever saved, since SavePosition
    // writes both values together. The resize comes first so that centring works with the final
    // size.
    if (foundation::SettingValueExists(kSection, "Left"))
        move(foundation::ReadSettingInteger(kSection, "Left", 0), foundation::ReadSettingInteger(kSection, "Top", 0));
    else
        platform::CentreOverOwner(*this);
    follow_ = new TFollowFilter(this);
    qApp->installEventFilter(follow_);
}

// The filter object outlives this destructor body, because child objects are deleted later by the
// QObject base. Taking it off the application here keeps it from being called with a dialog that
// is already partly destroyed.
TDocInfo_DLG::~TDocInfo_DLG() { qApp->removeEventFilter(follow_); }

// For a window, x() and y() include the frame, and move() in the constructor expects the same, so
// the window does not creep from one session to the next.
void TDocInfo_DLG::SavePosition() {
    foundation::WriteSettingInteger(kSection, "Left", x());
    foundation::WriteSettingInteger(kSection, "Top", y());
}

void TDocInfo_DLG::closeEvent(QCloseEvent* event) {
    SavePosition();
    QDialog::closeEvent(event);
}

// Renames the selected named bookmark in the active document. It answers false, changing nothing,
// without a row, on a numbered bookmark, without a document, for a blank name or when another
// bookmark has the name. An unchanged name counts as success.
bool TDocInfo_DLG::RenameSelectedBookmark(const AnsiString& newName) {
    QTreeWidgetItem* row = LST_Bookmarks->currentItem();
    TFileObject* doc = Docs().GetDocument(Docs().GetActiveIndex());
    if (!row || !row->text(3).isEmpty() || !doc || language::Trim(newName).empty()) return false;
    const AnsiString oldName = As(row->text(0));
    if (newName == oldName) return true;
    // A change of letter case only, such as "Menu" to "menu", would find the bookmark itself as
    // the duplicate, so names that differ just in case are let through.
    if (doc->HasCustomBookmark(newName) && !language::SameText(newName, oldName)) {
        foundation::ShowMessageDlg(foundation::kMsgWarning, "Błąd!", "Zakładka o takiej nazwie już istnieje!");
        return false;
    }
    doc->RenameCustomBookmark(oldName, newName);
    // The caption is changed in place instead of refilling the list, which keeps the selection and
    // the current sort order.
    row->setText(0, Qs(newName));
    return true;
}

// Each key is turned into a click on the matching button, so keys and buttons share the same
// checks. A disabled button ignores click(), yet the key is still consumed. Keys without a button
// go on to the list as usual.
bool TDocInfo_DLG::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Enter goes to, Insert adds, Delete removes, F2 edits.
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (watched == LST_Bookmarks) {
        QPushButton* target = enter ? BTN_Goto : key == Qt::Key_Insert ? BTN_Add_Custom : key == Qt::Key_Delete ? BTN_Remove
                              : key == Qt::Key_F2 ? BTN_Edit : nullptr;
        if (target) {
            target->click();
            return true;
        }
    } else if (watched == LST_Todo) {
        QPushButton* target = enter ? BTN_Todo_Goto : key == Qt::Key_Insert ? BTN_Todo_Add : key == Qt::Key_Delete ? BTN_Todo_Del
                              : key == Qt::Key_F2 ? BTN_Todo_Edit : nullptr;
        if (target) {
            target->click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Reached when the dialog ends through accept or reject, as with Escape, which need not pass
// through closeEvent; the position is therefore saved on both ways out.
void TDocInfo_DLG::done(int result) {
    SavePosition();
    QDialog::done(result);
}

void TDocInfo_DLG::ShowPage(int page) {
    Tabs->setCurrentIndex(page);
    // Needed when the page is already the current one: setCurrentIndex then emits no signal. If
    // the page did change, the signal's handler has already done the work and StatsPending is
    // false here.
    if ((page == pgStatistics || page == pgTransfer) && StatsPending) RefreshSecondTab();
}

namespace {
// One editor function is shared by all windows of this type. The local static is created on first
// use, so it can be set from anywhere without depending on the order of static initialisation.
TDocInfo_DLG::TIncludesEditor& IncludesEditor() {
    static TDocInfo_DLG::TIncludesEditor editor;
    return editor;
}
} // namespace

void TDocInfo_DLG::SetIncludesEditor(TIncludesEditor editor) { IncludesEditor() = std::move(editor); }

// An open document gets its list edited directly in memory. For a file that is not open, the
// information is loaded afresh, edited and saved only when the editor function answers true.
// Without an installed editor the button does nothing.
void TDocInfo_DLG::BTN_EditVirtualIncludesClick() {
    if (!IncludesEditor()) return;
    if (TFileObject* doc = TargetDocument()) {
        IncludesEditor()(this, doc->VirtualIncludes);
        return;
    }
    if (!FileMode || InfoFileName.empty()) return;
    TFileInfo info;
    info.LoadFromFile(InfoFileName);
    if (!IncludesEditor()(this, info.VirtualIncludes)) return;
    info.SaveToFile(InfoFileName);
    // closedFile_ is a second copy of the same information, and EditTarget later saves it whole.
    // Without this line the next change of, say, the status would write the old list back.
    if (closedFile_) closedFile_->VirtualIncludes = info.VirtualIncludes;
}

// Finds the open document the window describes: the active one, or in file mode the one whose name
// is InfoFileName. It is looked up anew on each call, so a file opened or closed in the meantime
// is noticed. Null means that nothing is active or that the file is not open, and callers must
// test for it.
TFileObject* TDocInfo_DLG::TargetDocument() const {
    if (!FileMode) return Docs().GetDocument(Docs().GetActiveIndex());
    if (InfoFileName.empty()) return nullptr;
    return Docs().GetDocument(Docs().IndexOfFile(InfoFileName));
}

// Sends one change to where the data lives now. An open document takes precedence and is changed
// in memory; otherwise the loaded information of the closed file is changed and saved at once.
// Callers supply both forms of the change because the two types are unrelated.
void TDocInfo_DLG::EditTarget(const std::function<void(TFileObject&)>& open,
                              const std::function<void(TFileInfo&)>& closed) {
    // While the controls are being filled their signals would write half-loaded values back into
    // the document, so nothing passes here then.
    if (filling_) return;
    if (TFileObject* doc = TargetDocument()) {
        open(*doc);
        return;
    }
    if (FileMode && closedFile_) {
        closed(*closedFile_);
        closedFile_->SaveToFile(InfoFileName);
    }
}

// Answers true when the caller must stop, false when it may go on. After false in file mode the
// described file has been selected or opened, so callers can then work with the active document.
// True means no document at all, no file name, a refusal by the user or a failed opening.
bool TDocInfo_DLG::EnsureDocumentOpen(const char* question) {
    if (!FileMode) return Docs().GetActiveIndex() < 0;
    if (InfoFileName.empty()) return true;
    const int index = Docs().IndexOfFile(InfoFileName);
    if (index >= 0) {
        Docs().SelectDocument(index);
        return false;
    }
    if (foundation::AskQuestionDlg("Informacja",
                                   question ? question
                                            : "Aby wykonać tę czynność, nalezy wpierw otworzyć dokument, o którym "
                                              "wyświetlane są informacje.\r\n\r\nCzy chcesz to zrobić teraz?",
                                   foundation::kAskYesNo) != 1)
        return true;
    return !Docs().OpenDocument(InfoFileName, true);
}

// Empties and disables the controls when there is nothing to describe. The caller must hold
// filling_, since clearing the note and the status raises their change signals. RefreshGeneralInfo
// enables everything again once there is a document to show.
void TDocInfo_DLG::BlankState() {
    LBL_Filename->setText(U("(brak dokumentu)"));
    for (QLineEdit* e : {LBL_PreviewDoc}) e->clear();
    MEM_Comment->clear();
    LBL_Author->clear();
    LST_Bookmarks->clear();
    LST_Todo->clear();
    LST_Status->setCurrentIndex(-1);
    for (QWidget* w : {static_cast<QWidget*>(BTN_PreviewDoc_Select), static_cast<QWidget*>(BTN_EditVirtualIncludes),
                       static_cast<QWidget*>(MEM_Comment),
                       static_cast<QWidget*>(MEM_Comment_Date), static_cast<QWidget*>(MEM_Comment_Author),
                       static_cast<QWidget*>(LST_Status), static_cast<QWidget*>(CHK_Option_WordWrap),
                       static_cast<QWidget*>(CHK_Option_LineNumbers), static_cast<QWidget*>(CHK_Option_ShowAllChars),
                       static_cast<QWidget*>(LST_Syntax), static_cast<QWidget*>(LST_ForcedCharset),
                       static_cast<QWidget*>(LST_ForcedDocumentLanguage), static_cast<QWidget*>(LST_EndOfLine),
                       static_cast<QWidget*>(Tabs)})
        w->setEnabled(false);
}

// Reloads the whole window from its target. filling_ is held from the first change to the last,
// and each way out must release it, or later edits by the user would be dropped. shown_ is set
// before the early return, so an empty state is also remembered and not rebuilt on each key.
void TDocInfo_DLG::RefreshGeneralInfo() {
    filling_ = true;
    shown_ = FileMode ? nullptr : Docs().GetDocument(Docs().GetActiveIndex());
    closedFile_.reset();
    // The scheme and language lists.
    LST_Syntax->clear();
    LST_Syntax->addItem(U("Brak kolorowania"));
    for (const AnsiString& n : language::Parsers().GetSchemeNames()) LST_Syntax->addItem(Qs(n));
    LST_ForcedDocumentLanguage->clear();
    LST_ForcedDocumentLanguage->addItem(U("(autodetekcja)"));
    std::vector<AnsiString> sets;
    language::TagDataFactory().GetTagSetNames(sets);
    for (const AnsiString& n : sets) LST_ForcedDocumentLanguage->addItem(Qs(n));
    // Picks an entry by name, ignoring letter case. The search starts at 1 because entry 0 is the
    // "none" choice, which is also used for an empty name and for a name no longer in the list.
    auto select = [](QComboBox* list, const AnsiString& name) {
        int found = 0;
        for (int i = 1; i < list->count(); ++i)
            if (language::SameText(As(list->itemText(i)), name)) found = i;
        list->setCurrentIndex(name.empty() ? 0 : found);
    };

    TFileObject* doc = TargetDocument();
    // The extension test applies only to a named file in file mode; the active document is
    // described whatever its type.
    const bool inFilter = !FileMode || InfoFileName.empty() ||
                          MatchesExtensionList(ExtractFileExtOf(InfoFileName), foundation::HTML_Files_Filter);
    // Blank when there is neither an open document nor a named file to load, or when the file's
    // extension is not in the HTML filter.
    if ((!doc && !(FileMode && !InfoFileName.empty())) || !inFilter) {
        BlankState();
        filling_ = false;
        return;
    }
    // Undoes BlankState. This must precede the filling, which disables some controls again: the
    // language list for other kinds of document, and the to-do buttons when nothing is selected.
    for (QWidget* w : findChildren<QWidget*>()) w->setEnabled(true);
    if (doc) {
        const AnsiString name = FileMode ? InfoFileName : foundation::NormalizeRemoteUrl(doc->FileName, false);
        LBL_Filename->setText(Qs(name));
        const AnsiString preview = doc->GetPreviewDocument();
        LBL_PreviewDoc->setText(preview.empty() ? Tr("(brak)") : Qs(preview));
        MEM_Comment->setPlainText(Qs(doc->Comment));
        LST_Status->setCurrentIndex(doc->Status);
        CHK_Option_WordWrap->setChecked(doc->WordWrap);
        CHK_Option_LineNumbers->setChecked(doc->LineNumbers);
        CHK_Option_ShowAllChars->setChecked(doc->ShowAllChars);
        LST_ForcedCharset->setCurrentIndex(ListIndexOfEncodingCode(doc->ForcedEncoding));
        LST_EndOfLine->setCurrentIndex(doc->EndOfLine);
        select(LST_Syntax, doc->GetSchemeName());
        select(LST_ForcedDocumentLanguage, doc->ForcedDocumentLanguage);
        const int index = Docs().IndexOfFile(doc->FileName);
        // The language choice stays enabled only for documents of kind 0. A document not found by
        // its file name is judged by the active index.
        const bool markup = GetDocumentKind(index < 0 ? Docs().GetActiveIndex() : index) == 0;
        LST_ForcedDocumentLanguage->setEnabled(markup);
        LBL_Author->setText(FileMode ? Qs(foundation::AuthorName) : Tr("(w trakcie edycji)"));
        FillBookmarksFromDocument(*doc);
    } else {
        // Kept after the filling, because EditTarget changes this object and saves it for each
        // later edit.
        closedFile_ = std::make_unique<TFileInfo>();
        closedFile_->LoadFromFile(InfoFileName);
        LBL_Filename->setText(Qs(foundation::ExtractUrlFileName(InfoFileName)));
        const AnsiString preview =
            EffectivePreviewDocument(closedFile_->UsePreview, closedFile_->PreviewDocument, InfoFileName);
        LBL_PreviewDoc->setText(preview.empty() ? Tr("(brak)") : Qs(preview));
        MEM_Comment->setPlainText(Qs(closedFile_->Comment));
        LST_Status->setCurrentIndex(closedFile_->Status);
        LBL_Author->setText(Qs(closedFile_->LastEditedBy));
        CHK_Option_WordWrap->setChecked(closedFile_->WordWrap);
        CHK_Option_LineNumbers->setChecked(closedFile_->LineNumbers);
        CHK_Option_ShowAllChars->setChecked(closedFile_->ShowAllChars);
        LST_ForcedCharset->setCurrentIndex(ListIndexOfEncodingCode(closedFile_->ForcedEncoding));
        LST_EndOfLine->setCurrentIndex(closedFile_->EndOfLine);
        select(LST_Syntax, closedFile_->ParserName);
        select(LST_ForcedDocumentLanguage, closedFile_->ForcedDocumentLanguage);
        FillBookmarksFromFileInfo(*closedFile_);
    }
    // Released before the statistics, which fill only lists and labels that write nothing back.
    filling_ = false;
    const int page = Tabs->currentIndex();
    // A statistics page that is on view has to be recalculated now, because no page change will
    // come to trigger it; otherwise the work is marked as due.
    if (page == pgStatistics || page == pgTransfer) {
        RefreshSecondTab();
    } else {
        StatsPending = true;
    }
}

// Run after commands that may have changed bookmarks or to-do items. It leaves the other pages
// alone, so it costs less than RefreshGeneralInfo.
void TDocInfo_DLG::RefreshBookmarksListAndTodoList() {
    if (TFileObject* doc = TargetDocument()) {
        FillBookmarksFromDocument(*doc);
    } else {
        LST_Bookmarks->clear();
        LST_Todo->clear();
    }
}

void TDocInfo_DLG::FillBookmarksFromDocument(TFileObject& doc) {
    // The old value is restored at the end instead of false, because RefreshGeneralInfo calls this
    // in the middle of its own filling and must keep the signals muted.
    const bool was = filling_;
    filling_ = true;
    LST_Bookmarks->clear();
    LST_Todo->clear();
    // Bookmark positions come from the editor's text; without it the bookmarks are left out, but
    // the to-do items are still listed.
    if (doc.MemoSource) {
        editor::TPoint at{};
        for (int n = 1; n <= 10; ++n) {
            if (!doc.MemoSource->GetBookmark(n, at)) continue;
            auto* row = new QTreeWidgetItem(LST_Bookmarks);
            row->setText(0, U("zakładka %1").arg(n));
            row->setText(1, QString::number(at.Y + 1));
            // One number that orders by line and then by column: line index 2, column 10 gives
            // 10010. The column is capped at 4998 so that a long line stays below the next one:
            // column 9000 of line index 2 gives 14998, while line index 3 starts at 15000. The
            // widening to long long comes before the multiplication and prevents overflow in very
            // long texts.
            row->setText(2, QString::number(static_cast<long long>(at.Y) * 5000 + std::min(at.X, 4998)));
            row->setText(3, QString::number(n));
        }
        for (const auto& b : doc.CustomBookmarks) {
            // Column 3 is left empty on purpose; that is how the handlers recognise a named
            // bookmark.
            auto* row = new QTreeWidgetItem(LST_Bookmarks);
            row->setText(0, Qs(b->Name));
            // A named bookmark refers to a numbered mark in the editor. If that mark is gone, the
            // row is still listed, so the user can see and remove it.
            if (doc.MemoSource->GetBookmark(b->Number, at)) {
                row->setText(1, QString::number(at.Y + 1));
                row->setText(2, QString::number(static_cast<long long>(at.Y) * 5000 + std::min(at.X, 4998)));
            } else {
                row->setText(1, U("[brak]"));
                row->setText(2, U("[brak]"));
            }
        }
    }
    for (const auto& t : doc.TodoItems) {
        // Items are found again by name, so one without a name could not be edited, deleted or
        // reached from its row.
        if (t->Name.empty()) continue;
        auto* row = new QTreeWidgetItem(LST_Todo);
        row->setText(0, Qs(t->Name));
        row->setText(1, QString::number(t->Priority));
        row->setText(2, Qs(t->Author));
        row->setText(3, ShortDate(t->Date));
        row->setText(4, QString::number(static_cast<long long>(std::floor(t->Date))));
        row->setText(5, Qs(t->Description));
        row->setToolTip(0, Qs(t->Description));
        row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
        row->setCheckState(0, t->Checked ? Qt::Checked : Qt::Unchecked);
        row->setData(0, Qt::UserRole, t->Checked);
        if (t->Checked) {
            QFont f = row->font(0);
            f.setStrikeOut(true);
            row->setFont(0, f);
        }
        PaintByPriority(row, t->Priority);
    }
    // Clearing and refilling drops the selection, so the buttons and the description must be
    // brought into line.
    TodoSelectionChanged();
    filling_ = was;
}

// The same lists for a file that is not open, taken from its saved information. Lines and columns
// are stored there directly, so each bookmark has a position. The columns and keys must match
// those of FillBookmarksFromDocument, because the sorting and the handlers do not know which
// method filled the rows.
void TDocInfo_DLG::FillBookmarksFromFileInfo(const TFileInfo& info) {
    const bool was = filling_;
    filling_ = true;
    LST_Bookmarks->clear();
    LST_Todo->clear();
    for (const auto& b : info.Bookmarks) {
        auto* row = new QTreeWidgetItem(LST_Bookmarks);
        row->setText(0, U("zakładka %1").arg(b.Number));
        row->setText(1, QString::number(b.Line + 1));
        row->setText(2, QString::number(static_cast<long long>(b.Line) * 5000 + std::min(b.Col, 4998)));
        row->setText(3, QString::number(b.Number));
    }
    for (const auto& b : info.CustomBookmarks) {
        auto* row = new QTreeWidgetItem(LST_Bookmarks);
        row->setText(0, Qs(b.Name));
        row->setText(1, QString::number(b.Line + 1));
        // A named bookmark gets no number in column 3 here either, and its key follows the same
        // formula as the numbered ones.
        row->setText(2, QString::number(static_cast<long long>(b.Line) * 5000 + std::min(b.Col, 4998)));
    }
    for (const auto& t : info.TodoItems) {
        if (t.Name.empty()) continue;
        auto* row = new QTreeWidgetItem(LST_Todo);
        row->setText(0, Qs(t.Name));
        row->setText(1, QString::number(t.Priority));
        row->setText(2, Qs(t.Author));
        row->setText(3, ShortDate(t.Date));
        row->setText(4, QString::number(static_cast<long long>(std::floor(t.Date))));
        row->setText(5, Qs(t.Description));
        row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
        row->setCheckState(0, t.Checked ? Qt::Checked : Qt::Unchecked);
        row->setData(0, Qt::UserRole, t.Checked);
        PaintByPriority(row, t.Priority);
    }
    TodoSelectionChanged();
    filling_ = was;
}

// The row is checked before the user is asked to open the file. After that the active document is
// the right one, and the jump goes by name for a named bookmark or by number for a numbered one.
void TDocInfo_DLG::GoToBookmark() {
    QTreeWidgetItem* row = LST_Bookmarks->currentItem();
    if (!row ||
        EnsureDocumentOpen("Aby przejść do wskazanej zakładki, należy najpierw otworzyć dokument.\r\n\r\n"
                           "Czy otworzyć ten dokument teraz?"))
        return;
    TFileObject* doc = Docs().GetDocument(Docs().GetActiveIndex());
    if (!doc || !doc->MemoSource) return;
    if (row->text(3).isEmpty())
        doc->GoToCustomBookmark(As(row->text(0)));
    else
        doc->MemoSource->GotoBookmark(row->text(3).toInt());
}

void TDocInfo_DLG::RemoveBookmark() {
    QTreeWidgetItem* row = LST_Bookmarks->currentItem();
    if (!row || EnsureDocumentOpen()) return;
    TFileObject* doc = Docs().GetDocument(Docs().GetActiveIndex());
    if (!doc || !doc->MemoSource) return;
    // An empty column 3 means a named bookmark, deleted through the document by its name; a
    // numbered one is cleared in the editor by its number.
    if (row->text(3).isEmpty())
        doc->DeleteCustomBookmark(As(row->text(0)));
    else
        doc->MemoSource->ClearBookmark(row->text(3).toInt());
    RefreshBookmarksListAndTodoList();
}

AnsiString TDocInfo_DLG::SelectedTodoName() const {
    QTreeWidgetItem* row = LST_Todo->currentItem();
    // A current row can remain after its selection is gone, so both are required. The callers take
    // an empty answer as "nothing chosen".
    return row && row->isSelected() ? As(row->text(0)) : AnsiString();
}

void TDocInfo_DLG::TodoSelectionChanged() {
    const bool selected = !LST_Todo->selectedItems().isEmpty();
    for (QPushButton* b : {BTN_Todo_Del, BTN_Todo_Goto, BTN_Todo_Edit}) b->setEnabled(selected);
    // This text stays when nothing is selected and also when the selected name is not found in the
    // document.
    QString text = Tr("nie wybrano zadania");
    if (selected) {
        TFileObject* doc = Docs().GetDocument(Docs().GetActiveIndex());
        if (TFileObjectTodoItem* item = doc ? doc->FindTodoItem(As(LST_Todo->selectedItems().first()->text(0))) : nullptr)
            text = Qs(item->Description).toHtmlEscaped();
    }
    LBL_ToDoInfo->setText(Tr("<b>Treść zadania: </b>%1").arg(text));
}

// Carries a tick made by the user over to the item in the document. Changes made while filling are
// ignored.
void TDocInfo_DLG::TodoItemChanged(QTreeWidgetItem* item) {
    if (filling_ || !item) return;
    const bool checked = item->checkState(0) == Qt::Checked;
    // The signal also comes for changes of colour, font or text; the tick then equals the
    // remembered one and there is nothing to do.
    if (checked == item->data(0, Qt::UserRole).toBool()) return;
    // Stored before anything else because setData raises itemChanged again: the nested call then
    // finds both values equal and returns at once.
    item->setData(0, Qt::UserRole, checked);
    if (EnsureDocumentOpen()) return;
    TFileObject* doc = Docs().GetDocument(Docs().GetActiveIndex());
    // The item is looked up by name after the document has been made active, and may be missing
    // there.
    if (TFileObjectTodoItem* t = doc ? doc->FindTodoItem(As(item->text(0))) : nullptr) t->Checked = checked;
}

// Recalculates both statistics pages from one analysis. An open document is measured by its
// current text, including unsaved changes, and a closed file by its contents on disk. base is the
// local file that relative names start from.
void TDocInfo_DLG::RefreshSecondTab() {
    // Override cursors are stacked, so this call must be matched by the restore at the end; a
    // return added in between would leave the wait cursor on.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    AnsiString text, base;
    if (FileMode) {
        if (!InfoFileName.empty()) {
            base = InfoFileName;
            const int index = Docs().IndexOfFile(InfoFileName);
            if (index >= 0) {
                text = Docs().GetText(index);
            } else {
                try {
                    // A file that cannot be read is analysed as an empty text, so the pages show
                    // zeros rather than an error.
                    text = foundation::LoadFileToString(InfoFileName);
                } catch (...) {
                    text.clear();
                }
            }
        }
    } else if (TFileObject* doc = Docs().GetDocument(Docs().GetActiveIndex())) {
        text = Docs().GetText(Docs().GetActiveIndex());
        // An unsaved or remote document has no local path, so base stays empty and the size below
        // is taken from the text.
        if (doc->FileName != "[bez_nazwy]" && !foundation::IsRemotePath(doc->FileName)) base = doc->FileName;
    }
    TDocInfoObj info;
    info.Analyze(base, text, true);
    // The file's own size on disk (its encoding and line breaks); a page with no file of its
    // own counts its text.
    std::int64_t fileSize = info.TextSize;
    if (!base.empty()) {
        // With an error code file_size does not throw; if the file cannot be measured, the size of
        // the text remains.
        std::error_code error;
        const auto onDisk = std::filesystem::file_size(platform::AnsiToNativePath(base), error);
        if (!error) fileSize = static_cast<std::int64_t>(onDisk);
    }
    LST_General->clear();
    const AnsiString shownName = FileMode ? foundation::ExtractUrlFileName(InfoFileName)
                                          : foundation::ExtractUrlFileName(Docs().GetFileName(Docs().GetActiveIndex()));
    const std::pair<const char*, AnsiString> general[] = {
        {"Tytuł dokumentu", info.Title},        {"Autor", info.Author},
        {"Opis dokumentu", info.Description},   {"Data utworzenia", info.CreationDate},
        {"Nazwa pliku", shownName},             {"Rozmiar pliku", FormatFileSize(fileSize, true)},
        {"Strona kodowa", info.Charset},        {"Słowa kluczowe", info.Keywords},
        {"Dokument bazowy", info.BaseHref},     {"Arkusz stylów", info.StyleSheet},
        {"Liczba linii", std::to_string(info.LineCount)},
        {"Liczba słów", std::to_string(info.WordCount)},
        {"Liczba znaków w słowach", std::to_string(info.WordCharCount)}};
    for (const auto& [caption, value] : general) AddRow(LST_General, U(caption), Qs(value));
    LST_Odnosnik->clear();
    AddRow(LST_Odnosnik, U("Etykiety w dokumencie"), QString::number(info.AnchorCount));
    AddRow(LST_Odnosnik, U("Odnośniki do etykiet"), QString::number(info.AnchorLinks));
    AddRow(LST_Odnosnik, U("Odnośniki do lokalnych"), QString::number(info.LocalPageLinks));
    AddRow(LST_Odnosnik, U("Odnośniki do zdalnych"), QString::number(info.RemotePageLinks));
    LST_Inne_Pliki->clear();
    const QString counts = U("lokalnych: %1, zdalnych: %2");
    AddRow(LST_Inne_Pliki, U("Osadzone grafiki"), counts.arg(info.LocalImages).arg(info.RemoteImages));
    AddRow(LST_Inne_Pliki, U("Osadzone dźwięki"), counts.arg(info.LocalSounds).arg(info.RemoteSounds));
    AddRow(LST_Inne_Pliki, U("Osadzone inne pliki"), counts.arg(info.LocalOtherFiles).arg(info.RemoteOtherFiles));
    LST_Sizes->clear();
    // The new rows are in the order of the analysis, so the remembered sorting is dropped and the
    // next click on a header starts with ascending order.
    LST_Sizes->setProperty("sortTag", 0);
    for (const auto& f : info.EmbeddedFiles) {
        auto* row = new QTreeWidgetItem(LST_Sizes);
        row->setText(0, Qs(f->Name));
        row->setText(1, f->Exists ? Qs(FormatFileSize(f->Size, true)) : U("(brak pliku)"));
        if (!f->Exists)
            for (int c = 0; c < 2; ++c) row->setForeground(c, Qt::red);
    }
    for (auto [label, size] : {std::pair{LBL_Doc_Size, info.TextSize}, std::pair{LBL_Files_Size, info.EmbeddedSize},
                               std::pair{LBL_All_Size, info.TotalSize}}) {
        label->setText(QString::number(size));
        // The unit label was attached by the constructor. The word is chosen again for each size,
        // as the Polish form depends on the number.
        if (auto* unit = qobject_cast<QLabel*>(label->property("unitLabel").value<QObject*>()))
            unit->setText(QCoreApplication::translate(
                "Vorlan", foundation::SelectPluralForm(static_cast<long long>(size), "bajt", "bajty", "bajtów").c_str()));
    }
    double a = 0, b = 0, c = 0;
    // A total of 128000 bytes is shown as 2, 1 and 0.2 seconds, each with two decimals in the
    // system's number format.
    LoadTimes(info.TotalSize, a, b, c);
    const QLocale l = QLocale::system();
    LBL_28->setText(l.toString(a, 'f', 2));
    LBL_33->setText(l.toString(b, 'f', 2));
    LBL_56->setText(l.toString(c, 'f', 2));
    // Cleared once everything is filled; from here on opening a statistics page shows these
    // results until RefreshGeneralInfo marks them as due again.
    StatsPending = false;
    QApplication::restoreOverrideCursor();
}

// Orders the to-do rows by one column, always ascending. Priorities are compared as numbers, since
// as texts "10" would come before "2", and the date column falls to the default case, which uses
// the hidden day count. The sort is stable, so sorting by date and then by priority leaves equal
// priorities in date order.
void TDocInfo_DLG::SortTodo(int column) {
    QList<QTreeWidgetItem*> rows = LST_Todo->invisibleRootItem()->takeChildren();
    std::stable_sort(rows.begin(), rows.end(), [column](QTreeWidgetItem* a, QTreeWidgetItem* b) {
        switch (column) {
        case 0: return QString::localeAwareCompare(a->text(0), b->text(0)) < 0;
        case 1: return a->text(1).toInt() < b->text(1).toInt();
        case 2: return As(a->text(2)) < As(b->text(2));
        default: return a->text(4).toLongLong() < b->text(4).toLongLong();
        }
    });
    LST_Todo->addTopLevelItems(rows);
}

void TDocInfo_DLG::SortSizes(int column) {
    // The tag remembers column and direction in one number: column plus 1, negative for
    // descending. The 1 is added because column 0 could not carry a sign. From 0, a click on
    // column 0 gives 1, a second click gives -1, and a click on column 1 then gives 2.
    int tag = LST_Sizes->property("sortTag").toInt();
    tag = (std::abs(tag) == column + 1) ? -tag : column + 1;
    LST_Sizes->setProperty("sortTag", tag);
    QList<QTreeWidgetItem*> rows = LST_Sizes->invisibleRootItem()->takeChildren();
    const int c = std::abs(tag) - 1;
    std::stable_sort(rows.begin(), rows.end(), [c, tag](QTreeWidgetItem* x, QTreeWidgetItem* y) {
        const int order = QString::compare(x->text(c), y->text(c), Qt::CaseInsensitive);
        // Descending order uses the opposite strict comparison, not the negated one: rows with
        // equal texts then count as equal both ways, as stable_sort requires, and keep their
        // order.
        return tag > 0 ? order < 0 : order > 0;
    });
    LST_Sizes->addTopLevelItems(rows);
}

} // namespace documents::ui
