// The table-of-contents generator (TSpisTDlg).
#include "dialogs/ui/table_of_contents_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/file_dialog_filters.h"
#include "app/text_utilities.h"
#include "documents/file_objects.h"
#include "documents/file_utilities.h"
#include "documents/message_hooks.h"
#include "foundation/files.h"
#include "foundation/folder_walk.h"
#include "foundation/global_options.h"
#include "foundation/paths.h"
#include "foundation/remote_url.h"
#include "foundation/ui/browse_folder.h"
#include "foundation/ui/combo_history.h"
#include "language/lang_text.h"
#include "platform/ui/modal_runner.h"

namespace dialogs::ui {

namespace {

// A free function, because the result goes to the base class constructor, before the members of
// TSpisTDlg exist.
TTagDialogPolicy TocPolicy() {
    TTagDialogPolicy p{"UL", "", "SpisTDlg", "Generator spisu treści z odsyłaczy lub plików"};
    p.NoScriptForms = p.NoScriptLanguages = true;
    p.AskInMenu = false;
    p.Grid = p.DuplicateIdCheck = p.StylePanel = false;
    p.HelpTopic = 1070;
    return p;
}

// Rows are edited with the edit key and only if they carry the editable flag, which AddEntry sets.
// The selection mode has to match the initial state of CHK_Multiselect: that box is ticked before
// its signal is connected, so its handler does not run at the start.
QTreeWidget* NewList(const char* name, QWidget* parent) {
    auto* list = new QTreeWidget(parent);
    list->setObjectName(name);
    list->setHeaderLabels({Q("Element listy"), Q("Odnośnik")});
    list->setRootIsDecorated(false);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setEditTriggers(QAbstractItemView::EditKeyPressed);
    list->header()->setSectionsClickable(true);
    return list;
}

QPushButton* Button(const char* name, const char* caption, QWidget* parent) {
    auto* b = new QPushButton(Q(caption), parent);
    b->setObjectName(name);
    // Push buttons in a dialog are auto-default, and Enter in a text field could then press one of
    // them, for example the button that clears a list.
    b->setAutoDefault(false);
    return b;
}

bool Ask(const char* question) {
    return documents::AskQuestion(documents::Txt("Uwaga!"), documents::Txt(question), documents::kAskYesNo) == documents::mrYes;
}

void Message(documents::TMessageKind kind, const char* caption, const AnsiString& text) {
    documents::ShowMessage(kind, documents::Txt(caption), text);
}

const char* kAbsoluteInfo =
    "Uwaga! Do dokumentu wstawione będą ścieżki bezwzględne, ponieważ dokument nie został jeszcze zapisany na dysku!\r\n\r\n"
    "Ścieżki bezwzględne nie będą poprawnie odczytywane na serwerze!";

} // namespace

TSpisTDlg::TSpisTDlg(QWidget* parent) : TTagDialog(TocPolicy(), parent) {
    Notebook = new QTabWidget(this);
    Notebook->setObjectName("Notebook");
    // A tab: its list and the four editing buttons.
    const auto tab = [this](const char* name, const char* caption, const char* list, const char* right, const char* left,
                            const char* remove, const char* clear) {
        auto* page = new QWidget(Notebook);
        page->setObjectName(name);
        auto* box = new QVBoxLayout(page);
        auto* row = new QHBoxLayout;
        QTreeWidget* tree = NewList(list, page);
        for (const auto& [buttonName, buttonCaption] : {std::pair{right, "Wcięcie"}, std::pair{left, "Cofnij wcięcie"},
                                                         std::pair{remove, "Usuń"}, std::pair{clear, "Usuń wszystkie"}}) {
            QPushButton* b = Button(buttonName, buttonCaption, page);
            row->addWidget(b);
            // The button's action is chosen by its source caption, so a caption changed in the
            // list above has to be changed in the comparisons too. Otherwise the click falls
            // through to the last branch and asks about clearing the list.
            const std::string which = buttonCaption;
            connect(b, &QPushButton::clicked, this, [tree, which] {
                const QList<QTreeWidgetItem*> selected = tree->selectedItems();
                if (which == "Wcięcie") {
                    // The level of an entry is kept in its caption text and not in the tree's
                    // structure. The rows stay flat, which is what Entries relies on when it reads
                    // them back.
                    for (QTreeWidgetItem* item : selected) item->setText(0, QA(IndentCaption(A(item->text(0)))));
                } else if (which == "Cofnij wcięcie") {
                    for (QTreeWidgetItem* item : selected) item->setText(0, QA(OutdentCaption(A(item->text(0)))));
                } else if (which == "Usuń") {
                    // Deleting a tree item takes it out of the tree. The selection was copied into
                    // a list beforehand, so its shrinking does not disturb the loop.
                    qDeleteAll(selected);
                } else if (Ask("Czy na pewno usunąć wszystko?")) {
                    tree->clear();
                }
            });
        }
        row->addStretch();
        box->addLayout(row);
        box->addWidget(tree, 1);
        Notebook->addTab(page, Q(caption));
        return std::pair{page, tree};
    };
    // The order in which the three tabs are created fixes their indexes, and ActiveList depends on
    // it: local anchors 0, links 1, files 2.
    auto [localPage, local] = tab("TAB_Lokalne", "Lokalne odsyłacze", "LST_Lokalne", "BTN_Right_Lokalne", "BTN_LEft_Lokalne",
                                  "Przycisk_Usun_Lokalny", "BTN_Lok_Clear");
    LST_Lokalne = local;
    auto [linksPage, links] = tab("TAB_Zewn", "Odsyłacze do innych dokumentów", "LST_URLe", "BTN_Prawo_URL", "BTN_Lewo_URL",
                                  "Przycisk_Usun_URL", "BTN_Zewn_Clear");
    LST_URLe = links;
    // Adds an editable target window field below a tab's list. Both fields load the same history;
    // the text is emptied afterwards so that a remembered name is offered but not applied unasked.
    // The layout cast holds because the tab function above gives its pages a QVBoxLayout.
    const auto target = [](const char* name, QWidget* page) {
        auto* combo = new QComboBox(page);
        combo->setObjectName(name);
        combo->setEditable(true);
        combo->setInsertPolicy(QComboBox::NoInsert);
        foundation::LoadComboHistory(combo, "OKNA");
        combo->setEditText(QString());
        auto* row = new QHBoxLayout;
        row->addWidget(new QLabel(Q("Okno docelowe:"), page));
        row->addWidget(combo, 1);
        static_cast<QVBoxLayout*>(page->layout())->addLayout(row);
        return combo;
    };
    Edit_Target_URLe = target("Edit_Target_URLe", linksPage);
    auto [filesPage, files] = tab("TAB_Pliki", "Spis plików", "LST_Pliki", "BTN_Prawo_Pliki", "BTN_Lewo_Pliki", "BTN_Usun_Pliki",
                                  "BTN_Plik_Clear");
    LST_Pliki = files;
    Edit_Target_Pliki = target("Edit_Target_Pliki", filesPage);
    auto* filesGrid = new QGridLayout;
    EDT_Folder = new QLineEdit(filesPage);
    EDT_Folder->setObjectName("EDT_Folder");
    BTN_Folder = Button("BTN_Folder", "...", filesPage);
    EDT_Ext = new QComboBox(filesPage);
    EDT_Ext->setObjectName("EDT_Ext");
    EDT_Ext->setEditable(true);
    EDT_Ext->addItems({"*.htm;*.html;*.shtml;*.cdf", "*.gif;*.jpg;*.jpeg;*.png", "*.zip;*.exe;*.arj;*.tar;*.gz;*.rar;*.dat",
                       "*.txt;*.doc"});
    CHK_PodFold = new QCheckBox(Q("łącznie z podfolderami"), filesPage);
    CHK_PodFold->setObjectName("CHK_PodFold");
    CHK_Dodaj = new QCheckBox(Q("Nie usuwaj istniejących elementów z listy"), filesPage);
    CHK_Dodaj->setObjectName("CHK_Dodaj");
    CHK_Dodaj->setChecked(true);
    CHK_Title = new QCheckBox(Q("Tytuł zamiast ścieżki"), filesPage);
    CHK_Title->setObjectName("CHK_Title");
    CHK_Title->setChecked(true);
    CHK_Level2 = new QCheckBox(Q("Podpunkty z etykiet"), filesPage);
    CHK_Level2->setObjectName("CHK_Level2");
    CHK_Level2->setChecked(true);
    BTN_Plik_Utworz = Button("BTN_Plik_Utworz", "Wyszukaj pliki w folderze", filesPage);
    BTN_Dodaj = Button("BTN_Dodaj", "Dodaj", filesPage);
    filesGrid->addWidget(new QLabel(Q("Folder:"), filesPage), 0, 0);
    filesGrid->addWidget(EDT_Folder, 0, 1);
    filesGrid->addWidget(BTN_Folder, 0, 2);
    filesGrid->addWidget(new QLabel(Q("Dodaj tylko:"), filesPage), 1, 0);
    filesGrid->addWidget(EDT_Ext, 1, 1, 1, 2);
    filesGrid->addWidget(CHK_PodFold, 2, 0, 1, 2);
    filesGrid->addWidget(CHK_Dodaj, 3, 0, 1, 2);
    filesGrid->addWidget(CHK_Title, 4, 0, 1, 2);
    filesGrid->addWidget(CHK_Level2, 5, 0, 1, 2);
    auto* fileButtons = new QHBoxLayout;
    fileButtons->addWidget(BTN_Plik_Utworz);
    fileButtons->addWidget(BTN_Dodaj);
    fileButtons->addStretch();
    filesGrid->addLayout(fileButtons, 6, 0, 1, 3);
    static_cast<QVBoxLayout*>(filesPage->layout())->addLayout(filesGrid);
    // Files stay in the order in which AddFile puts them in, with a file's anchors right below it.
    // Sorting would part the two, which is also why the header click connected further down leaves
    // this list out.
    LST_Pliki->setSortingEnabled(false);
    Content->addWidget(Notebook, 1);

    auto* below = new QHBoxLayout;
    below->addWidget(new QLabel(Q("Wstaw jako ... "), this));
    RAD_UL = new QRadioButton(Q("listę nienumerowaną <UL>"), this);
    RAD_UL->setObjectName("RAD_UL");
    RAD_UL->setChecked(true);
    RAD_OL = new QRadioButton(Q("listę numerowaną <OL>"), this);
    RAD_OL->setObjectName("RAD_OL");
    below->addWidget(RAD_UL);
    below->addWidget(RAD_OL);
    below->addStretch();
    Content->addLayout(below);
    CHK_Multiselect = new QCheckBox(Q("Pozwól na wybieranie wielu elementów naraz"), this);
    CHK_Multiselect->setObjectName("CHK_Multiselect");
    CHK_Multiselect->setChecked(true);
    Content->addWidget(CHK_Multiselect);
    FinishLayout();

    connect(CHK_Multiselect, &QCheckBox::toggled, this, [this](bool multi) {
        for (QTreeWidget* list : {LST_Lokalne, LST_URLe, LST_Pliki}) {
            list->setSelectionMode(multi ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
            // Entries are moved by dragging only one at a time.
            list->setDragDropMode(multi ? QAbstractItemView::NoDragDrop : QAbstractItemView::InternalMove);
        }
    });
    // A click sorts once, in ascending order. Automatic sorting stays off, so the rows can be
    // rearranged by hand afterwards.
    for (QTreeWidget* list : {LST_Lokalne, LST_URLe})
        connect(list->header(), &QHeaderView::sectionClicked, this, [list](int column) { list->sortItems(column, Qt::AscendingOrder); });
    connect(BTN_Plik_Utworz, &QPushButton::clicked, this, [this] { BTN_Plik_UtworzClick(); });
    connect(BTN_Dodaj, &QPushButton::clicked, this, [this] { BTN_DodajClick(); });
    connect(BTN_Folder, &QPushButton::clicked, this, [this] {
        foundation::TBrowseFolder browse(this);
        browse.Title = Q("Wybierz folder, którego zawartość posłuży do utworzenia spisu treści plików.");
        browse.Directory = foundation::GetShellTreeFolder();
        if (browse.Execute()) EDT_Folder->setText(QA(browse.Directory));
    });
    resize(620, 520);
}

TSpisTDlg::~TSpisTDlg() = default;

// Reads the rows in the order shown, so sorting and dragging decide the order of the generated
// contents.
std::vector<TTocEntry> TSpisTDlg::Entries(QTreeWidget* list) {
    std::vector<TTocEntry> entries;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        entries.push_back({A(list->topLevelItem(i)->text(0)), A(list->topLevelItem(i)->text(1))});
    return entries;
}

// The list owns the new item through its constructor. Items are not editable unless the flag is
// set, and the edit key would then do nothing.
void TSpisTDlg::AddEntry(QTreeWidget* list, const TTocEntry& entry) {
    auto* item = new QTreeWidgetItem(list, {QA(entry.Caption), QA(entry.Link)});
    item->setFlags(item->flags() | Qt::ItemIsEditable);
}

void TSpisTDlg::showEvent(QShowEvent* event) {
    TTagDialog::showEvent(event);
    // A show event can come more than once for the same window, and a second pass would add the
    // document's anchors and links to the lists again.
    if (shown_) return;
    shown_ = true;
    documents::TFileObjects& list = documents::FileObjects();
    documents::TFileObject* doc = documents::ActiveTextDocument();
    LinkBaseFile = doc ? list.GetFileName(list.GetActiveIndex()) : AnsiString();
    // Relative links need a saved local file with a full path to start from. An unnamed or remote
    // document, or a bare name such as "index.html", leaves the base empty, and LinkOf then
    // returns absolute paths.
    if (LinkBaseFile == documents::Txt("[bez_nazwy]") || foundation::IsRemotePath(LinkBaseFile) || LinkBaseFile.find('/') == AnsiString::npos)
        LinkBaseFile.clear();
    if (doc) {
        const AnsiString text = list.GetText(list.GetActiveIndex());
        for (const TTocEntry& e : LocalAnchorEntries(text)) AddEntry(LST_Lokalne, e);
        for (const TTocEntry& e : LinkEntries(text)) AddEntry(LST_URLe, e);
    }
    AnsiString folder = foundation::GetActiveDocFolder();
    // Drops the closing slash but leaves short roots whole: "C:/" has three characters and stays,
    // while "/a/b/" with five becomes "/a/b".
    if (folder.size() >= 4 && folder.back() == '/') folder.pop_back();
    EDT_Folder->setText(QA(folder));
}

// The index follows the order in which the constructor adds the tabs; a new tab placed before the
// last one has to be added to the cases.
QTreeWidget* TSpisTDlg::ActiveList() const {
    switch (Notebook->currentIndex()) {
    case 0: return LST_Lokalne;
    case 1: return LST_URLe;
    default: return LST_Pliki;
    }
}

AnsiString TSpisTDlg::LinkOf(const AnsiString& path) const {
    return LinkBaseFile.empty() ? path : foundation::MakeRelativeFilePath(LinkBaseFile, path);
}

// Adds a file's row and, if asked, a row for each of its anchors. checkExtension is true for a
// folder search, where only names matching the web filter are opened, and false for files picked
// by hand, which are read whatever their extension.
void TSpisTDlg::AddFile(const AnsiString& path, bool checkExtension) {
    const AnsiString link = LinkOf(path);
    const bool web = !checkExtension || documents::MatchesExtensionList(documents::ExtractFileExtOf(path), foundation::WEB_Files_Filter);
    AnsiString text;
    // The file is loaded only if its title or anchors are wanted; otherwise the text stays empty
    // and a long list is built without opening the files.
    if (web && (CHK_Title->isChecked() || CHK_Level2->isChecked())) {
        try {
            text = app::LoadTextDecoded(path);
        } catch (const std::exception&) {
            // A file that cannot be read has no title and no anchors.
        }
    }
    // The link is the fallback caption. With titles off, "/www/a/page.html" picked by hand is
    // listed as "page.html", while a folder search lists it by its link. With titles on, the page
    // title replaces the link, which remains if the title is empty.
    AnsiString caption = link;
    if (!checkExtension && !CHK_Title->isChecked()) {
        const size_t slash = path.find_last_of('/');
        caption = slash == AnsiString::npos ? path : path.substr(slash + 1);
    }
    if (CHK_Title->isChecked() && web) {
        const AnsiString title = FileTitle(text);
        if (!title.empty()) caption = title;
    }
    AddEntry(LST_Pliki, {caption, link});
    if (CHK_Level2->isChecked() && web)
        for (const TTocEntry& e : FileAnchorEntries(text, link)) AddEntry(LST_Pliki, e);
}

// The folder and the masks are checked before the list is touched, so a wrong entry costs nothing
// already collected. The notice about absolute paths only informs; the search goes on after it.
void TSpisTDlg::BTN_Plik_UtworzClick() {
    const AnsiString folder = A(EDT_Folder->text());
    if (folder.empty()) {
        Message(documents::TMessageKind::Error, "Uwaga!", documents::Txt("Aby rozpocząć, należy określić folder!"));
        return;
    }
    if (!foundation::DirExistsSafe(folder)) {
        Message(documents::TMessageKind::Error, "Błąd!",
                language::FormatText(documents::Txt("Folder %s nie istnieje!"), {folder}));
        return;
    }
    const AnsiString masks = A(EDT_Ext->currentText());
    if (masks.empty()) {
        Message(documents::TMessageKind::Error, "Uwaga!", documents::Txt("Aby rozpocząć, należy określić rozszerzenie plików!"));
        return;
    }
    if (LinkBaseFile.empty()) Message(documents::TMessageKind::Information, "Informacja", documents::Txt(kAbsoluteInfo));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Must be set before the search starts, because reject reads it to decide between stopping and
    // closing. stop_ is reset so that an earlier cancelled search does not end this one at once.
    busy_ = true;
    stop_ = false;
    std::vector<AnsiString> found;
    // Events are handled between steps of the search, which lets a click on Cancel reach reject
    // and set stop_. Returning true then ends the search.
    foundation::FindFilesAbortable(folder, masks, CHK_PodFold->isChecked(), found, [this] {
        QApplication::processEvents();
        return stop_;
    });
    // A search stopped before it finished leaves the list as it was, even when the old entries
    // were to be removed. Stopping later, while files are being added, keeps the rows added so
    // far.
    if (!stop_) {
        if (!CHK_Dodaj->isChecked()) LST_Pliki->clear();
        for (const AnsiString& path : found) {
            AddFile(path, true);
            QApplication::processEvents();
            if (stop_) break;
        }
    }
    busy_ = false;
    QApplication::restoreOverrideCursor();
}

void TSpisTDlg::BTN_DodajClick() {
    QStringList filters;
    for (const AnsiString& f : app::DialogNameFilters(app::GetHtmlFileFilter() + "|Plik tekstowy (*.txt)|*.txt|Wszystkie pliki|*"))
        filters << QA(f);
    QFileDialog dialog(this, Q("Wybierz pliki do spisu"), QA(foundation::GetActiveDocFolder()));
    dialog.setNameFilters(filters);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setOption(QFileDialog::ReadOnly, true);
    // Cancelling adds nothing. The chosen files are appended whatever CHK_Dodaj says, since that
    // box is read only by the folder search.
    if (platform::RunModal(dialog) != QDialog::Accepted) return;
    if (LinkBaseFile.empty()) Message(documents::TMessageKind::Information, "Informacja", documents::Txt(kAbsoluteInfo));
    for (const QString& file : dialog.selectedFiles()) AddFile(A(file), false);
}

// Builds the contents from the open tab alone; the other lists are ignored. An empty list gives no
// result, though the target names are remembered even then.
bool TSpisTDlg::BuildTag() {
    // Both names go into the history of one field, because that is the field done saves. The
    // constructor loads the saved list into both fields, so a target used for files is offered for
    // links next time.
    foundation::AddComboHistoryItem(Edit_Target_URLe, Edit_Target_Pliki->currentText());
    foundation::AddComboHistoryItem(Edit_Target_URLe, Edit_Target_URLe->currentText());
    QTreeWidget* list = ActiveList();
    if (list->topLevelItemCount() == 0) return false;
    Core.Tag.Name = RAD_UL->isChecked() ? "UL" : "OL";
    Core.Tag.EscapeMode = 0;
    // Stays empty for local anchors, whose tab has no target field.
    AnsiString target;
    if (list == LST_URLe) target = A(Edit_Target_URLe->currentText());
    else if (list == LST_Pliki) target = A(Edit_Target_Pliki->currentText());
    ResultLines = GenerateToc(Entries(list), Core.Tag, target);
    return true;
}

// QDialog ends both accepting and rejecting in done, so the history is saved at this one place for
// either outcome.
void TSpisTDlg::done(int result) {
    foundation::SaveComboHistory(Edit_Target_URLe, "OKNA");
    TTagDialog::done(result);
}

// While busy_ is set, BTN_Plik_UtworzClick is still running further up the call stack and this
// call comes from its processEvents. The dialog therefore stays open until that loop sees stop_
// and returns; a second Cancel then closes it.
void TSpisTDlg::reject() {
    // Cancel during a folder search only stops it.
    if (busy_) {
        stop_ = true;
        return;
    }
    TTagDialog::reject();
}

} // namespace dialogs::ui
