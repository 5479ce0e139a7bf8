// The keywords builder (TFRM_KeywordsBuilder).
#include "dialogs/ui/keywords_builder_dialog.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/file_dialog_filters.h"
#include "app/main_settings.h"
#include "app/text_utilities.h"
#include "dialogs/ui/tag_dialog.h"
#include "documents/file_objects.h"
#include "documents/message_hooks.h"
#include "foundation/global_options.h"
#include "foundation/files.h"
#include "foundation/paths.h"
#include "foundation/settings_store.h"
#include "foundation/ui/file_dialogs.h"
#include "foundation/ui/form_look.h"
#include "foundation/ui/help_topics.h"

namespace dialogs::ui {

namespace {

// Counts the words of a chosen source, lists them with check boxes and returns the ticked ones
// joined by a separator. The constructor builds the widgets and restores the settings that done()
// stores. A search runs CollectKeywords, which takes text from GetSourceText, counts it into
// Keywords and calls ShowList to rebuild the visible rows. Keywords is the master data, while
// ticks live in the rows, so ShowList has to carry them across a rebuild. InsertMode must be set,
// by the caller or by the OK menu, before GetCheckedKeywords is read.
constexpr const char* kSection = "Windows\\FRM_KeywordsBuilder";
// Shared by the dialogs of the program. The members may be unset, so the code tests a callback
// before it calls it.
TKeywordProjects gProjects;

// The parent matters beyond ownership: Qt makes radio buttons with the same parent exclusive among
// themselves, so it decides which group the button belongs to.
QRadioButton* Radio(const char* name, const char* caption, QWidget* parent) {
    auto* r = new QRadioButton(Q(caption), parent);
    r->setObjectName(name);
    return r;
}

} // namespace

// Has to run before a dialog is constructed: the constructor reads names and active once, and with
// no names RAD_Service stays disabled. The files callback is looked up later, at each project
// search.
void SetKeywordProjects(TKeywordProjects projects) { gProjects = std::move(projects); }

// Works in a fixed order: widgets first, then the connections, then the remembered values.
// Restoring a value can fire toggled and so SourceChanged, which touches widgets from the whole
// source group and needs them to exist.
TFRM_KeywordsBuilder::TFRM_KeywordsBuilder(QWidget* parent) : QDialog(parent) {
    setObjectName("FRM_KeywordsBuilder");
    setWindowTitle(Q("Generator słów kluczowych"));
    auto* root = new QVBoxLayout(this);
    auto* source = new QGroupBox(Q("Szukaj słów kluczowych w lokalizacji:"), this);
    auto* grid = new QGridLayout(source);
    RAD_CurrentDocument = Radio("RAD_CurrentDocument", "bieżący dokument", source);
    RAD_AllDocuments = Radio("RAD_AllDocuments", "wszystkie otwarte", source);
    RAD_SelectedDoc = Radio("RAD_SelectedDoc", "wybrany dokument", source);
    RAD_Service = Radio("RAD_Service", "wybrany projekt", source);
    auto* sources = new QButtonGroup(this);
    int tag = 0;
    // The ids run 0 to 3 in the same order as the SelectedSource setting that done() writes.
    for (QRadioButton* r : {RAD_CurrentDocument, RAD_AllDocuments, RAD_SelectedDoc, RAD_Service}) sources->addButton(r, tag++);
    EDT_DocName = new QLineEdit(source);
    EDT_DocName->setObjectName("EDT_DocName");
    BTN_Selectdoc = new QPushButton(Q("..."), source);
    BTN_Selectdoc->setObjectName("BTN_Selectdoc");
    LST_Projects = new QComboBox(source);
    LST_Projects->setObjectName("LST_Projects");
    // A widget of its own keeps the two file type buttons apart from the four source buttons. With
    // source as their parent, choosing a file type would be exclusive with choosing a source.
    auto* fileTypes = new QWidget(source);
    auto* types = new QHBoxLayout(fileTypes);
    types->setContentsMargins(0, 0, 0, 0);
    types->addWidget(new QLabel(Q("Pliki typu:"), fileTypes));
    RAD_Projekt_Html = Radio("RAD_Projekt_Html", "dokumenty HTML", fileTypes);
    RAD_Projekt_Files = Radio("RAD_Projekt_Files", "pliki:", fileTypes);
    EDT_Projekt_Ext = new QLineEdit(fileTypes);
    EDT_Projekt_Ext->setObjectName("EDT_Projekt_Ext");
    types->addWidget(RAD_Projekt_Html);
    types->addWidget(RAD_Projekt_Files);
    types->addWidget(EDT_Projekt_Ext);
    grid->addWidget(RAD_CurrentDocument, 0, 0);
    grid->addWidget(RAD_AllDocuments, 1, 0);
    grid->addWidget(RAD_SelectedDoc, 2, 0);
    grid->addWidget(EDT_DocName, 2, 1);
    grid->addWidget(BTN_Selectdoc, 2, 2);
    grid->addWidget(RAD_Service, 3, 0);
    grid->addWidget(LST_Projects, 3, 1, 1, 2);
    grid->addWidget(fileTypes, 4, 1, 1, 2);
    root->addWidget(source);

    auto* pages = new QTabWidget(this);
    auto* searchPage = new QWidget(pages);
    auto* search = new QHBoxLayout(searchPage);
    LST_Keywords = new QTreeWidget(searchPage);
    LST_Keywords->setObjectName("LST_Keywords");
    LST_Keywords->setHeaderLabels({Q("Słowo kluczowe"), Q("Wystąpienia")});
    LST_Keywords->setRootIsDecorated(false);
    // Header sections are not clickable by default in Qt, and sectionClicked, which sets the sort
    // column, would not be emitted without this.
    LST_Keywords->header()->setSectionsClickable(true);
    search->addWidget(LST_Keywords, 1);
    auto* side = new QVBoxLayout;
    BTN_SearchWords = new QPushButton(Q("Szukaj"), searchPage);
    BTN_SearchWords->setObjectName("BTN_SearchWords");
    BTN_SearchWords->setToolTip(Q("Szukaj słów kluczowych w wybranym źródle"));
    BTN_SearchWordsAdd = new QPushButton(Q("Dodaj"), searchPage);
    BTN_SearchWordsAdd->setObjectName("BTN_SearchWordsAdd");
    BTN_SearchWordsAdd->setToolTip(Q("Dodaj słowa kluczowe z szukanego źródła"));
    BTN_SelectAll = new QPushButton(Q("Zaznacz wszystkie"), searchPage);
    BTN_SelectAll->setObjectName("BTN_SelectAll");
    BTN_DeSelectAll = new QPushButton(Q("Odznacz wszystkie"), searchPage);
    BTN_DeSelectAll->setObjectName("BTN_DeSelectAll");
    for (QPushButton* b : {BTN_SearchWords, BTN_SearchWordsAdd, BTN_SelectAll, BTN_DeSelectAll}) side->addWidget(b);
    side->addStretch();
    search->addLayout(side);
    pages->addTab(searchPage, Q("Wyszukiwanie"));
    auto* paramsPage = new QWidget(pages);
    auto* params = new QFormLayout(paramsPage);
    SPN_MinWordLength = new QSpinBox(paramsPage);
    SPN_MinWordLength->setObjectName("SPN_MinWordLength");
    // The range also guards the stored setting, since setValue clamps: a remembered 0 comes back
    // as 2 here, and as 1 in SPN_MinWordCount.
    SPN_MinWordLength->setRange(2, 32300);
    SPN_MinWordCount = new QSpinBox(paramsPage);
    SPN_MinWordCount->setObjectName("SPN_MinWordCount");
    SPN_MinWordCount->setRange(1, 32300);
    params->addRow(Q("Minimalna liczba znaków w słowie:"), SPN_MinWordLength);
    params->addRow(Q("Minimalna liczba powtórzeń:"), SPN_MinWordCount);
    pages->addTab(paramsPage, Q("Parametry"));
    root->addWidget(pages, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    Przycisk_OK = new QToolButton(this);
    Przycisk_OK->setObjectName("Przycisk_OK");
    Przycisk_OK->setText(Q("&OK"));
    Przycisk_Anuluj = new QPushButton(Q("&Anuluj"), this);
    Przycisk_Anuluj->setObjectName("Przycisk_Anuluj");
    Przycisk_Pomoc = new QPushButton(Q("&Pomoc"), this);
    Przycisk_Pomoc->setObjectName("Przycisk_Pomoc");
    buttons->addWidget(Przycisk_OK);
    buttons->addWidget(Przycisk_Anuluj);
    buttons->addWidget(Przycisk_Pomoc);
    root->addLayout(buttons);
    auto* menu = new QMenu(Przycisk_OK);
    menu->setObjectName("PMNU_InsertMode");
    // The items' tags are the insert modes' numbers.
    const std::pair<const char*, int> items[] = {{"Oddzielone spacją", 6},
                                                 {"Oddzielone przecinkiem", 2},
                                                 {"Oddzielone przecinkiem i spacją", 3},
                                                 {"Oddzielone średnikiem", 4},
                                                 {"Oddzielone średnikiem i spacją", 5},
                                                 {"Każde w nowej linii", 1}};
    for (const auto& [caption, mode] : items) {
        const int m = mode;
        // The lambda holds its own copy of the mode because it runs long after the loop has ended.
        // InsertMode is set before accept(), so it is ready for GetCheckedKeywords once the dialog
        // has closed.
        connect(menu->addAction(Q(caption)), &QAction::triggered, this, [this, m] {
            InsertMode = m;
            accept();
        });
    }
    Przycisk_OK->setMenu(menu);
    // Pressing OK opens the menu instead of closing the dialog, so a separator must be picked
    // before the dialog can be accepted this way.
    Przycisk_OK->setPopupMode(QToolButton::InstantPopup);
    Przycisk_OK->setMinimumWidth(Przycisk_Anuluj->sizeHint().width());
    // Takes effect once showEvent has removed the menu. While the menu is there a click must not
    // accept, as InsertMode would still be 0.
    connect(Przycisk_OK, &QToolButton::clicked, this, [this] {
        if (!Przycisk_OK->menu()) accept();
    });
    connect(Przycisk_Anuluj, &QPushButton::clicked, this, &QDialog::reject);
    connect(Przycisk_Pomoc, &QPushButton::clicked, this, [] { foundation::OpenHelpTopic(1520); });
    connect(BTN_SearchWords, &QPushButton::clicked, this, [this] { CollectKeywords(true); });
    connect(BTN_SearchWordsAdd, &QPushButton::clicked, this, [this] { CollectKeywords(false); });
    connect(BTN_SelectAll, &QPushButton::clicked, this, [this] {
        for (int i = 0; i < LST_Keywords->topLevelItemCount(); ++i) LST_Keywords->topLevelItem(i)->setCheckState(0, Qt::Checked);
    });
    connect(BTN_DeSelectAll, &QPushButton::clicked, this, [this] {
        for (int i = 0; i < LST_Keywords->topLevelItemCount(); ++i) LST_Keywords->topLevelItem(i)->setCheckState(0, Qt::Unchecked);
    });
    // Column 1 sorts by occurrences and column 0 is the other order. The rows are rebuilt from
    // Keywords, so the source is not read again.
    connect(LST_Keywords->header(), &QHeaderView::sectionClicked, this, [this](int column) {
        sortColumn_ = column;
        ShowList();
    });
    connect(BTN_Selectdoc, &QPushButton::clicked, this, [this] {
        const AnsiString chosen =
            foundation::ExecuteOpenDialog(foundation::GetShellTreeFolder(), (QA(app::GetHtmlFileFilter()) + "|Wszystkie pliki|*").toStdString(),
                                          "Wybierz dokument", this);
        // An empty result means that nothing was chosen, and the path typed earlier stays.
        if (!chosen.empty()) EDT_DocName->setText(QA(chosen));
    });
    // A change of choice fires toggled twice, for the button going off and for the one going on.
    // SourceChanged derives its result from the current states alone, so the repeat does no harm.
    for (QRadioButton* r : {RAD_CurrentDocument, RAD_AllDocuments, RAD_SelectedDoc, RAD_Service, RAD_Projekt_Html, RAD_Projekt_Files})
        connect(r, &QRadioButton::toggled, this, [this] { SourceChanged(); });

    // Remembered settings, the projects.
    const int selected = foundation::ReadSettingInteger(kSection, "SelectedSource", 0);
    (foundation::ReadSettingBool(kSection, "ProjectSearchInFiles", false) ? RAD_Projekt_Files : RAD_Projekt_Html)->setChecked(true);
    EDT_Projekt_Ext->setText(QA(foundation::ReadSettingString(kSection, "ProjectFilesExt", "*.htm;*.html")));
    SPN_MinWordLength->setValue(foundation::ReadSettingInteger(kSection, "MinWordLength", 3));
    SPN_MinWordCount->setValue(foundation::ReadSettingInteger(kSection, "MinWordCount", 1));
    // With no callback installed the list is empty, which leaves the combo empty and turns
    // RAD_Service off below.
    const std::vector<AnsiString> names = gProjects.names ? gProjects.names() : std::vector<AnsiString>{};
    for (const AnsiString& name : names) LST_Projects->addItem(QA(name));
    // The result is -1 when no callback is set or the active project is not in the list. The first
    // project is then selected.
    const int active = gProjects.active ? LST_Projects->findText(QA(gProjects.active())) : -1;
    LST_Projects->setCurrentIndex(active >= 0 ? active : 0);
    RAD_Service->setEnabled(!names.empty());
    QRadioButton* const chosen[] = {RAD_CurrentDocument, RAD_AllDocuments, RAD_SelectedDoc, RAD_Service};
    // The stored number is checked before it indexes the array: 2 gives RAD_SelectedDoc, while -1
    // or 4 falls back to the current document.
    QRadioButton* start = selected >= 0 && selected < 4 ? chosen[selected] : RAD_CurrentDocument;
    // A remembered 3 cannot be honoured when there are no projects. This relies on RAD_Service
    // having been enabled or disabled just above.
    if (!start->isEnabled()) start = RAD_CurrentDocument;
    start->setChecked(true);
    SourceChanged();
    foundation::PrepareFormLook(this, foundation::FormCursor());
    resize(560, 480);
}

TFRM_KeywordsBuilder::~TFRM_KeywordsBuilder() = default;

// Derives the enabled state of the dependent fields from the radio buttons and changes nothing
// else. The mask field needs two conditions: the project source and the "pliki:" choice.
void TFRM_KeywordsBuilder::SourceChanged() {
    const bool chosenDoc = RAD_SelectedDoc->isChecked();
    const bool project = RAD_Service->isChecked();
    EDT_DocName->setEnabled(chosenDoc);
    BTN_Selectdoc->setEnabled(chosenDoc);
    LST_Projects->setEnabled(project);
    RAD_Projekt_Html->setEnabled(project);
    RAD_Projekt_Files->setEnabled(project);
    EDT_Projekt_Ext->setEnabled(project && RAD_Projekt_Files->isChecked());
}

// Decides how OK works at the moment of showing, so a caller has to set InsertMode before that.
// With 3 set beforehand the menu goes and OK accepts directly; with 0 the menu stays. InsertMode
// also keeps a pick from an earlier run, so the same object shown again without a reset to 0 opens
// without the menu.
void TFRM_KeywordsBuilder::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A caller that chose the separator itself closes with the button at once.
    if (InsertMode != 0 && Przycisk_OK->menu()) {
        Przycisk_OK->setMenu(nullptr);
        Przycisk_OK->setPopupMode(QToolButton::DelayedPopup);
    }
}

// Qt routes both accept() and reject() through here, so the settings are stored after a cancel
// too. They are read from the widgets before the base class closes the dialog.
void TFRM_KeywordsBuilder::done(int result) {
    // The numbers must match the order of the chosen array in the constructor; 0 stands for the
    // current document and covers the case where no other button is checked.
    int source = 0;
    if (RAD_AllDocuments->isChecked()) source = 1;
    else if (RAD_SelectedDoc->isChecked()) source = 2;
    else if (RAD_Service->isChecked()) source = 3;
    foundation::WriteSettingInteger(kSection, "SelectedSource", source);
    foundation::WriteSettingBool(kSection, "ProjectSearchInFiles", RAD_Projekt_Files->isChecked());
    foundation::WriteSettingString(kSection, "ProjectFilesExt", A(EDT_Projekt_Ext->text()));
    foundation::WriteSettingInteger(kSection, "MinWordLength", SPN_MinWordLength->value());
    foundation::WriteSettingInteger(kSection, "MinWordCount", SPN_MinWordCount->value());
    try {
        app::SaveMainSettings();
    } catch (const std::exception&) {
        // The dialog's own values are written; the rest is written again at exit.
    }
    QDialog::done(result);
}

// Returns the text to count. An empty string covers every failure: no active document, a missing
// or unreadable file, no project. CollectKeywords turns it into one message, so nothing is
// reported here.
AnsiString TFRM_KeywordsBuilder::GetSourceText() {
    documents::TFileObjects& list = documents::FileObjects();
    if (RAD_CurrentDocument->isChecked()) {
        // The pointer serves as a test that a text document is active; the text itself comes from
        // the list by the active index.
        documents::TFileObject* doc = documents::ActiveTextDocument();
        return doc ? list.GetText(list.GetActiveIndex()) : AnsiString();
    }
    if (RAD_AllDocuments->isChecked()) {
        AnsiString text;
        // The line break keeps neighbouring words apart: a document ending in "kot" followed by
        // one starting with "pies" would otherwise yield "kotpies".
        for (int i = 0; i < list.GetCount(); ++i) text += "\r\n" + list.GetText(i);
        return text;
    }
    if (RAD_SelectedDoc->isChecked()) {
        const AnsiString path = A(EDT_DocName->text());
        if (path.empty() || !foundation::FileExistsSafe(path)) return {};
        try {
            return app::LoadTextDecoded(path);
        } catch (const std::exception&) {
            return {};
        }
    }
    // Reached when none of the three document sources is checked, which leaves the project.
    if (!gProjects.files || LST_Projects->currentIndex() < 0) return {};
    const AnsiString masks = RAD_Projekt_Html->isChecked() ? AnsiString(foundation::HTML_Files_Filter) : A(EDT_Projekt_Ext->text());
    std::vector<AnsiString> files;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The returned flag is not examined: if files stays empty, so does the text, and the caller
    // shows its message.
    gProjects.files(A(LST_Projects->currentText()), masks, files);
    AnsiString text;
    for (const AnsiString& file : files) {
        try {
            if (foundation::FileExistsSafe(file)) text += app::LoadTextDecoded(file);
        } catch (const std::exception&) {
            // A file that cannot be read adds no words.
        }
        // Lets the windows repaint between files, since a large project is read in this one loop.
        QApplication::processEvents();
    }
    QApplication::restoreOverrideCursor();
    return text;
}

// Counts the source into Keywords and refreshes the list. The minimum length is applied here,
// during counting, so a new length needs a new search, whereas the minimum count is applied in
// ShowList to words already gathered.
void TFRM_KeywordsBuilder::CollectKeywords(bool clear) {
    // Read before Keywords is touched, so a source that gives no text leaves the earlier result
    // and its rows as they were.
    const AnsiString text = GetSourceText();
    QApplication::processEvents();
    if (text.empty()) {
        documents::ShowMessage(documents::TMessageKind::Information, documents::Txt("Informacja"),
                               documents::Txt("Nie udało się odczytać słów kluczowych z wybranego źródła!"));
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Without the clear, the words of earlier runs are still in Keywords when the new text is
    // counted into it, which is how several sources build up one list.
    if (clear) Keywords.Clear();
    // The qualification is required: inside the class the plain name finds the member with the
    // same name, not the free function.
    dialogs::CollectKeywords(text, SPN_MinWordLength->value(), Keywords);
    QApplication::restoreOverrideCursor();
    ShowList();
}

// Rebuilds the rows from Keywords with the current minimum count and sort column. Ticks are
// matched by word, not by row number, because the order and the set of rows can change.
void TFRM_KeywordsBuilder::ShowList() {
    // Gathered before clear() destroys the rows, which are the sole place where ticks are kept. A
    // ticked word that drops out of one rebuild therefore comes back unticked in a later one.
    std::vector<AnsiString> ticked;
    for (int i = 0; i < LST_Keywords->topLevelItemCount(); ++i)
        if (LST_Keywords->topLevelItem(i)->checkState(0) == Qt::Checked) ticked.push_back(A(LST_Keywords->topLevelItem(i)->text(0)));
    LST_Keywords->clear();
    for (const TOBKeyword& k : ShownKeywords(Keywords, SPN_MinWordCount->value(), sortColumn_ == 1)) {
        // Constructing the item with the tree as parent appends it and hands over ownership.
        auto* item = new QTreeWidgetItem(LST_Keywords, {QA(k.Word), QString::number(k.Occurrences)});
        // Setting a state, even Unchecked, is what gives the row its check box.
        item->setCheckState(0, std::find(ticked.begin(), ticked.end(), k.Word) != ticked.end() ? Qt::Checked : Qt::Unchecked);
    }
}

// Takes the ticked words in the order of the rows, so the sort column affects the result. Words in
// Keywords that are not listed are left out.
AnsiString TFRM_KeywordsBuilder::GetCheckedKeywords() const {
    std::vector<AnsiString> ticked;
    for (int i = 0; i < LST_Keywords->topLevelItemCount(); ++i)
        if (LST_Keywords->topLevelItem(i)->checkState(0) == Qt::Checked) ticked.push_back(A(LST_Keywords->topLevelItem(i)->text(0)));
    return CheckedKeywordsText(ticked, InsertMode);
}

} // namespace dialogs::ui
