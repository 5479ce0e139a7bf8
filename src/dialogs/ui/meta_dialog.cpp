// The META section and title dialog (TMetaDlg).
#include "dialogs/ui/meta_dialog.h"

#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolBox>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/ui/input_boxes.h"
#include "dialogs/ui/keywords_builder_dialog.h"
#include "documents/file_objects.h"
#include "documents/message_hooks.h"
#include "documents/page_titles.h"
#include "editor/model/linear_offsets.h"
#include "editor/model/memo_source.h"
#include "foundation/global_options.h"
#include "foundation/ui/combo_history.h"
#include "language/lang_text.h"
#include "foundation/ui/list_editing.h"
#include "platform/ui/modal_runner.h"

namespace dialogs::ui {

namespace {

// Edits the page title and META entries through one form struct, TMetaFields. Fields reads the
// widgets into it and Show writes it back, so loading means taking Fields, letting ReadMetaText
// change it, and showing the result. The source text is the selection of the active document or,
// in external mode, ExternalMeta, which a caller or a chosen project supplies. BuildTag checks the
// lengths and appends the finished lines to ResultLines. The mode members have to be set before
// the first show, because showEvent reads them once.
std::function<std::vector<TMetaProject>()> gMetaDialogProjects;

// Status texts for the rating sliders: the row is the slider's "tag" property minus 1, the column
// its value from 0 to 4. Tag 3 with value 1 gives "Przemoc: rany lub śmierć żywych stworzeń". The
// rows must keep the order in which the constructor creates the sliders.
const char* const kRatingTexts[4][5] = {
    {"Nagość: brak nagości", "Nagość: skąpe ubranie", "Nagość: częściowa nagość", "Nagość: pełna nagość",
     "Nagość: prowokacyjna nagość"},
    {"Seks: brak seksu", "Seks: namiętne pocałunki", "Seks: pieszczoty bez nagości", "Seks: pieszczoty + nagość",
     "Seks: pornografia"},
    {"Przemoc: brak przemocy", "Przemoc: rany lub śmierć żywych stworzeń", "Przemoc: obrażenia lub śmierć ludzi",
     "Przemoc: krwawe zabójstwa ludzi", "Przemoc: bezlitosna i bezduszna przemoc"},
    {"Słownictwo: nieobraźliwy żargon", "Słownictwo: łagodne inwektywy", "Słownictwo: umiarkowany wulgaryzm",
     "Słownictwo: mocny wulgaryzm i gesty", "Słownictwo: wypowiedzi pełne nienawiści"},
};

// The exclusion list is empty and the grid, duplicate id check and style panel are switched off,
// since this dialog makes a group of tags from its own fields rather than one tag with free
// attributes.
TTagDialogPolicy MetaPolicy() {
    TTagDialogPolicy p{"META", "", "MetaDlg", "Ustawienia sekcji META i tytułu dokumentu"};
    p.NoScriptForms = p.NoScriptLanguages = true;
    p.AskInMenu = false;
    p.Grid = p.DuplicateIdCheck = p.StylePanel = false;
    p.HelpTopic = 700;
    return p;
}

QCheckBox* Check(const char* name, const char* caption, QWidget* parent) {
    auto* box = new QCheckBox(Q(caption), parent);
    box->setObjectName(name);
    return box;
}

QToolButton* Tool(const char* name, const char* caption, const char* hint, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(Q(caption));
    button->setToolTip(Q(hint));
    return button;
}

// Translates the caption but not the question, so callers pass a question that is already
// translated. Any answer other than yes counts as no.
bool Ask(const AnsiString& question, const char* caption = "") {
    return documents::AskQuestion(documents::Txt(caption), question, documents::kAskYesNo) == documents::mrYes;
}

// Takes the language of the active document or, when no text document is open, the default
// language from the options. The comparison is exact, so any other spelling counts as not HTML 5.
bool IsHtml5Document() {
    documents::TFileObjects& list = documents::FileObjects();
    const AnsiString type = documents::ActiveTextDocument() ? list.GetDocumentLanguage(list.GetActiveIndex())
                                                            : AnsiString(foundation::DefaultDocsLanguage);
    return type == "HTML 5";
}

} // namespace

// The constructor fills the project menu from this hook, so it has to be set before the dialog is
// created. Without a hook the menu has no projects.
void SetMetaProjectsHook(std::function<std::vector<TMetaProject>()> hook) { gMetaDialogProjects = std::move(hook); }

// Builds the three panels, then the button row, then the project button, and finally sets the
// starting values. The order matters: the project button looks for the finished button row, and
// the starting values need all widgets in place.
TMetaDlg::TMetaDlg(QWidget* parent) : TTagDialog(MetaPolicy(), parent) {
    // Read once here and kept for the life of the dialog, so reading and building follow the same
    // rules even if another document becomes active meanwhile.
    html5_ = IsHtml5Document();
    // Three collapsible panels, one open at a time.
    PNL_Panels = new QToolBox(this);
    PNL_Panels->setObjectName("PNL_Panels");
    // ---- general settings
    PGC_General = new QTabWidget(PNL_Panels);
    auto* titlePage = new QWidget(PGC_General);
    auto* titleForm = new QFormLayout(titlePage);
    EDT_Title = new QLineEdit(titlePage);
    EDT_Title->setObjectName("EDT_Title");
    Memo_Opis = new QLineEdit(titlePage);
    Memo_Opis->setObjectName("Memo_Opis");
    Memo_Opis->setMaxLength(240);
    Edit_Autor = new QLineEdit(titlePage);
    Edit_Autor->setObjectName("Edit_Autor");
    Edit_Reply = new QComboBox(titlePage);
    Edit_Reply->setObjectName("Edit_Reply");
    Edit_Reply->setEditable(true);
    Edit_Reply->setInsertPolicy(QComboBox::NoInsert);
    LST_Language = new QComboBox(titlePage);
    LST_Language->setObjectName("LST_Language");
    for (const char* item : MetaLanguages()) LST_Language->addItem(Q(item));
    Przycisk_Kodowanie = new QToolButton(titlePage);
    Przycisk_Kodowanie->setObjectName("Przycisk_Kodowanie");
    Przycisk_Kodowanie->setPopupMode(QToolButton::InstantPopup);
    PopUp_Kodowanie = new QMenu(Przycisk_Kodowanie);
    PopUp_Kodowanie->setObjectName("PopUp_Kodowanie");
    auto* charsetGroup = new QActionGroup(PopUp_Kodowanie);
    // ExclusiveOptional keeps at most one charset checked and allows none, a state CheckedCharset
    // reports as -1.
    charsetGroup->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    // The position in the menu doubles as the index into MetaCharsets. Adding a separator or
    // another entry to this menu would shift it and make CheckedCharset, Show and the click
    // handler pick the wrong charset.
    for (size_t i = 0; i < MetaCharsets().size(); ++i) {
        QAction* item = PopUp_Kodowanie->addAction(Q(MetaCharsets()[i].Caption));
        item->setCheckable(true);
        charsetGroup->addAction(item);
        const int index = static_cast<int>(i);
        connect(item, &QAction::triggered, this, [this, index] { PopUp_Kodowanie_ISO1Click(index); });
    }
    Przycisk_Kodowanie->setMenu(PopUp_Kodowanie);
    CHK_MetaViewport = Check("CHK_MetaViewport", "Viewport:", titlePage);
    EDT_ViewPortContent = new QLineEdit(titlePage);
    EDT_ViewPortContent->setObjectName("EDT_ViewPortContent");
    EDT_ViewPortContent->setMaxLength(240);
    titleForm->addRow(Q("Tytuł:"), EDT_Title);
    titleForm->addRow(Q("Opis:"), Memo_Opis);
    titleForm->addRow(Q("Autor:"), Edit_Autor);
    titleForm->addRow(Q("Adres zwrotny:"), Edit_Reply);
    LBL_Language = new QLabel(Q("Język:"), titlePage);
    titleForm->addRow(LBL_Language, LST_Language);
    titleForm->addRow(Q("Kodowanie:"), Przycisk_Kodowanie);
    titleForm->addRow(CHK_MetaViewport, EDT_ViewPortContent);
    PGC_General->addTab(titlePage, Q("Tytuł i język"));
    auto* morePage = new QWidget(PGC_General);
    auto* more = new QGridLayout(morePage);
    Check_Refresh = Check("Check_Refresh", "Odśwież po", morePage);
    Spin_Refresh = new QSpinBox(morePage);
    Spin_Refresh->setObjectName("Spin_Refresh");
    Spin_Refresh->setRange(0, 31000);
    Spin_Refresh->setValue(5);
    auto* seconds = new QLabel(Q("sekund"), morePage);
    // This label has no member of its own; UpdateEnabled finds it by this object name.
    seconds->setObjectName("LBL_Seconds");
    Check_NowyAdres = Check("Check_NowyAdres", "i przejdź pod adres:", morePage);
    Edit_Refresh = new QLineEdit(Q("https://"), morePage);
    Edit_Refresh->setObjectName("Edit_Refresh");
    Check_Data = Check("Check_Data", "Data utworzenia dokumentu", morePage);
    Check_Generator = Check("Check_Generator", "Informacja o programie (Generator)", morePage);
    CHK_NoCache = Check("CHK_NoCache", "Nie przechowuj w pamięci podręcznej (no-cache)", morePage);
    more->addWidget(Check_Refresh, 0, 0);
    more->addWidget(Spin_Refresh, 0, 1);
    more->addWidget(seconds, 0, 2);
    more->addWidget(Check_NowyAdres, 1, 0);
    more->addWidget(Edit_Refresh, 1, 1, 1, 2);
    more->addWidget(Check_Data, 2, 0, 1, 3);
    more->addWidget(Check_Generator, 3, 0, 1, 3);
    more->addWidget(CHK_NoCache, 4, 0, 1, 3);
    more->setRowStretch(5, 1);
    PGC_General->addTab(morePage, Q("Dodatkowe"));
    PNL_Panels->addItem(PGC_General, Q("Ustawienia ogólne"));

    // ---- indexing and keywords
    PGC_Index = new QTabWidget(PNL_Panels);
    auto* keywordsPage = new QWidget(PGC_Index);
    auto* keywords = new QVBoxLayout(keywordsPage);
    Check_Klucze = Check("Check_Klucze", "Słowa kluczowe", keywordsPage);
    auto* toolbar = new QHBoxLayout;
    Przycisk_Klucze_Dodaj = Tool("Przycisk_Klucze_Dodaj", "Dodaj", "Dodaj słowo kluczowe", keywordsPage);
    BTN_Keyword_Generator = Tool("BTN_Keyword_Generator", "Generator...", "Generator słów kluczowych", keywordsPage);
    MoveUpButton = Tool("MoveUpButton", "W górę", "Przesuń w górę", keywordsPage);
    MoveDownButton = Tool("MoveDownButton", "W dół", "Przesuń w dół", keywordsPage);
    Przycisk_Klucze_Usun = Tool("Przycisk_Klucze_Usun", "Usuń", "Usuń zaznaczone", keywordsPage);
    Przycisk_Klucze_Skasuj = Tool("Przycisk_Klucze_Skasuj", "Wyczyść", "Wyczyść listę", keywordsPage);
    for (QToolButton* b : {Przycisk_Klucze_Dodaj, BTN_Keyword_Generator, MoveUpButton, MoveDownButton, Przycisk_Klucze_Usun,
                           Przycisk_Klucze_Skasuj})
        toolbar->addWidget(b);
    toolbar->addStretch();
    Lista_Klucze = new QListWidget(keywordsPage);
    Lista_Klucze->setObjectName("Lista_Klucze");
    Lista_Klucze->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Brings key presses in the list to eventFilter, which handles Insert, Delete and Ctrl+A.
    Lista_Klucze->installEventFilter(this);
    keywords->addWidget(Check_Klucze);
    keywords->addLayout(toolbar);
    keywords->addWidget(Lista_Klucze);
    PGC_Index->addTab(keywordsPage, Q("Słowa kluczowe"));
    auto* robotsPage = new QWidget(PGC_Index);
    auto* robots = new QVBoxLayout(robotsPage);
    CHK_Robots_All = Check("CHK_Robots_All", "ALL", robotsPage);
    CHK_Robots_Index = Check("CHK_Robots_Index", "INDEX", robotsPage);
    CHK_Robots_Noindex = Check("CHK_Robots_Noindex", "NOINDEX", robotsPage);
    CHK_Robots_Follow = Check("CHK_Robots_Follow", "FOLLOW", robotsPage);
    CHK_Robots_Nofollow = Check("CHK_Robots_Nofollow", "NOFOLLOW", robotsPage);
    CHK_Robots_Noarchive = Check("CHK_Robots_Noarchive", "NOARCHIVE", robotsPage);
    CHK_Robots_Nosnippet = Check("CHK_Robots_Nosnippet", "NOSNIPPET", robotsPage);
    for (QCheckBox* box : {CHK_Robots_All, CHK_Robots_Index, CHK_Robots_Noindex, CHK_Robots_Follow, CHK_Robots_Nofollow,
                           CHK_Robots_Noarchive, CHK_Robots_Nosnippet}) {
        robots->addWidget(box);
        // clicked fires for the user's clicks but not for setChecked, so RobotsChanged can change
        // the other boxes without calling itself again.
        connect(box, &QCheckBox::clicked, this, [this, box] { RobotsChanged(box); });
    }
    robots->addStretch();
    PGC_Index->addTab(robotsPage, Q("Reguły indeksowania"));
    PNL_Panels->addItem(PGC_Index, Q("Indeksowanie i słowa kluczowe"));

    // ---- content rating
    PGC_Rating = new QTabWidget(PNL_Panels);
    auto* levelsPage = new QWidget(PGC_Rating);
    auto* levels = new QGridLayout(levelsPage);
    CHK_Klasyfikacja = Check("CHK_Klasyfikacja", "Dołącz klasyfikację zawartości", levelsPage);
    levels->addWidget(CHK_Klasyfikacja, 0, 0, 1, 2);
    const char* names[] = {"TRK_Nagosc", "TRK_Seks", "TRK_Przemoc", "TRK_Jezyk"};
    const char* labels[] = {"Nagość:", "Seks:", "Przemoc:", "Słownictwo:"};
    // Pointers to the slider members, so that the loop can store each new slider in its own field.
    // The three arrays run in parallel and must keep the same order as kRatingTexts.
    QSlider** bars[] = {&TRK_Nagosc, &TRK_Seks, &TRK_Przemoc, &TRK_Jezyk};
    for (int i = 0; i < 4; ++i) {
        auto* bar = new QSlider(Qt::Horizontal, levelsPage);
        bar->setObjectName(names[i]);
        bar->setRange(0, 4);
        bar->setPageStep(1);
        bar->setTickPosition(QSlider::TicksBelow);
        // Tags run from 1, so that 0, the value toInt gives for a missing property, can be told
        // apart in RatingChanged.
        bar->setProperty("tag", i + 1);
        *bars[i] = bar;
        auto* label = new QLabel(Q(labels[i]), levelsPage);
        // Gives LBL_Rating1 to LBL_Rating4, the names UpdateEnabled uses to grey the labels out
        // with their sliders.
        label->setObjectName(QString("LBL_Rating%1").arg(i + 1));
        levels->addWidget(label, i + 1, 0);
        levels->addWidget(bar, i + 1, 1);
        connect(bar, &QSlider::valueChanged, this, [this, bar] { RatingChanged(bar); });
    }
    pnlStatus = new QLabel(Q(" Status"), levelsPage);
    pnlStatus->setObjectName("pnlStatus");
    pnlStatus->setFrameShape(QFrame::StyledPanel);
    levels->addWidget(pnlStatus, 5, 0, 1, 2);
    PGC_Rating->addTab(levelsPage, Q("Określenie klasyfikacji"));
    auto* paramsPage = new QWidget(PGC_Rating);
    auto* params = new QFormLayout(paramsPage);
    EDT_Klasyfikator = new QLineEdit(paramsPage);
    EDT_Klasyfikator->setObjectName("EDT_Klasyfikator");
    EDT_StronaK = new QLineEdit(Q("https://"), paramsPage);
    EDT_StronaK->setObjectName("EDT_StronaK");
    EDT_Wazna = new QLineEdit(Q("2010.12.31T23:59+0100"), paramsPage);
    EDT_Wazna->setObjectName("EDT_Wazna");
    CHK_LGEN = Check("CHK_LGEN", "Klasyfikacja ważna tylko w obrębie tej strony", paramsPage);
    params->addRow(Q("E-mail klasyfikującego:"), EDT_Klasyfikator);
    params->addRow(Q("Adres strony:"), EDT_StronaK);
    params->addRow(Q("Ważna do:"), EDT_Wazna);
    params->addRow(CHK_LGEN);
    PGC_Rating->addTab(paramsPage, Q("Dodatkowe parametry"));
    PNL_Panels->addItem(PGC_Rating, Q("Klasyfikacja zawartości RSACi (PICS)"));
    Content->addWidget(PNL_Panels);

    FinishLayout();
    // "Z projektu" beside the buttons.
    BTN_Project = new QToolButton(this);
    BTN_Project->setObjectName("BTN_Project");
    BTN_Project->setText(Q("Z projektu"));
    POP_Projects = new QMenu(BTN_Project);
    POP_Projects->setObjectName("POP_Projects");
    QAction* restore = POP_Projects->addAction(Q("Przywróć domyślne"));
    restore->setObjectName("PMNU_Proj_Def");
    connect(restore, &QAction::triggered, this, [this] { PMNU_Proj_DefClick(); });
    POP_Projects->addSeparator();
    int activeItem = -1;
    const std::vector<TMetaProject> projects = gMetaDialogProjects ? gMetaDialogProjects() : std::vector<TMetaProject>{};
    for (const TMetaProject& project : projects) {
        QAction* item = POP_Projects->addAction(QA(project.Name));
        // A copy for the lambda, since the projects vector is gone by the time the menu is used.
        // ProjectClick looks the project up again by this name.
        const AnsiString name = project.Name;
        connect(item, &QAction::triggered, this, [this, name] { ProjectClick(name); });
        if (project.Active) {
            // Index of the entry just added. The restore entry is 0 and the separator 1, so the
            // first project gets 2 and the second 3. If several projects are marked active, the
            // last one wins.
            activeItem = POP_Projects->actions().size() - 1;
            QFont font = item->font();
            font.setBold(true);
            item->setFont(font);
        }
    }
    BTN_Project->setMenu(POP_Projects);
    if (activeItem >= 0) {
        // With an active project the button is split: a click on its face triggers that project's
        // entry through the stored index, and the arrow opens the menu. Without one, the whole
        // button opens the menu.
        BTN_Project->setPopupMode(QToolButton::MenuButtonPopup);
        BTN_Project->setProperty("tag", activeItem);
        connect(BTN_Project, &QToolButton::clicked, this, [this] {
            const QList<QAction*> items = POP_Projects->actions();
            const int at = BTN_Project->property("tag").toInt();
            if (at >= 0 && at < items.size()) items[at]->trigger();
        });
    } else {
        BTN_Project->setPopupMode(QToolButton::InstantPopup);
        BTN_Project->setMinimumWidth(Przycisk_Anuluj->sizeHint().width());
    }
    BTN_Project->setEnabled(!projects.empty());
    // Relies on the button row being the last item of the layout. If it is some other kind of item
    // the cast gives null and the button is not put into the row.
    if (auto* buttons = qobject_cast<QHBoxLayout*>(layout()->itemAt(layout()->count() - 1)->layout()))
        buttons->insertWidget(0, BTN_Project);

    // Starting values.
    foundation::LoadComboHistory(Edit_Reply, "EMAIL");
    // Author and reply address come from the options. Show leaves these two alone when its fields
    // are empty, so the default fields below do not wipe them.
    Edit_Autor->setText(QA(foundation::AuthorName));
    Edit_Reply->setEditText(QA(foundation::AuthorEmail));
    Show(TMetaFields{});
    // Connected after Show, which calls UpdateEnabled itself once all boxes are set, so there is
    // no need to run it for each box during the first fill.
    for (QCheckBox* box : {Check_Refresh, Check_NowyAdres, Check_Klucze, CHK_Klasyfikacja, CHK_MetaViewport})
        connect(box, &QCheckBox::toggled, this, [this] { UpdateEnabled(); });
    connect(Przycisk_Klucze_Dodaj, &QToolButton::clicked, this, [this] { Przycisk_Klucze_DodajClick(); });
    connect(BTN_Keyword_Generator, &QToolButton::clicked, this, [this] { BTN_Keyword_GeneratorClick(); });
    // Deleting a QListWidgetItem also takes it out of its list. selectedItems returns a separate
    // list, so the deletion does not disturb the loop.
    connect(Przycisk_Klucze_Usun, &QToolButton::clicked, this, [this] { qDeleteAll(Lista_Klucze->selectedItems()); });
    connect(Przycisk_Klucze_Skasuj, &QToolButton::clicked, this, [this] {
        if (Ask(documents::Txt("Czy na pewno chcesz wyczyścić listę zdefiniowanych słów kluczowych?"))) Lista_Klucze->clear();
    });
    connect(MoveUpButton, &QToolButton::clicked, this, [this] { foundation::MoveCurrentRow(Lista_Klucze, -1); });
    connect(MoveDownButton, &QToolButton::clicked, this, [this] { foundation::MoveCurrentRow(Lista_Klucze, 1); });
    resize(580, 520);
}

TMetaDlg::~TMetaDlg() = default;

// Turns OK into a plain button as wide as Anuluj. Call it before the first show: showEvent sees
// that the menu is gone and sets the tag's EscapeMode to 0.
void TMetaDlg::HideOkDropDown() {
    Przycisk_OK->setMenu(nullptr);
    Przycisk_OK->setPopupMode(QToolButton::DelayedPopup);
    Przycisk_OK->setMinimumWidth(Przycisk_Anuluj->sizeHint().width());
}

void TMetaDlg::HideProjectButton() { BTN_Project->hide(); }

int TMetaDlg::CheckedCharset() const {
    const QList<QAction*> items = PopUp_Kodowanie->actions();
    for (int i = 0; i < items.size(); ++i)
        if (items[i]->isChecked()) return i;
    return -1;
}

// Gives the charset value for the markup rather than the caption from the menu, or an empty string
// when none is checked.
AnsiString TMetaDlg::ChosenCharset() const {
    const int index = CheckedCharset();
    return index < 0 ? AnsiString() : AnsiString(MetaCharsets()[static_cast<size_t>(index)].Value);
}

// Makes the given charset the current one and puts its short name on the button. The warning about
// Windows code pages belongs to the user's choice, so it is here and not in Show, which loads such
// a charset silently.
void TMetaDlg::PopUp_Kodowanie_ISO1Click(int index) {
    const QList<QAction*> items = PopUp_Kodowanie->actions();
    if (index < 0 || index >= items.size()) return;
    // The action group lets a click on the checked entry uncheck it; setting it again keeps the
    // choice, so the menu cannot be cleared by clicking.
    items[index]->setChecked(true);
    const QString caption = Q(MetaCharsets()[static_cast<size_t>(index)].Caption);
    // Keeps the part of the caption before the first bracket, without the blanks around it: a
    // caption "A (B)" becomes "&A". A caption without a bracket is used whole. The "&" makes the
    // first letter the shortcut key.
    Przycisk_Kodowanie->setText("&" + caption.left(caption.indexOf('(') < 0 ? caption.size() : caption.indexOf('(')).trimmed());
    // The Windows code pages are captioned "Win CP-...".
    if (caption.toUpper().contains("WINDOWS") || caption.toUpper().contains("WIN CP"))
        documents::ShowMessage(documents::TMessageKind::Warning, documents::Txt("Uwaga!"),
                               documents::Txt("Kodowanie polskich znaków w standardzie Windows CP nie jest zalecane!\r\n\r\n"
                                              "Użyj kodowania ISO-8859-2 lub Unicode."));
}

// Reads each widget whether or not it is enabled. A switched-off group therefore still delivers
// its values, and flags such as Refresh, KeywordsOn and Rating say whether they count. Adding,
// loading and building all start from this snapshot, so a new widget has to be handled both here
// and in Show.
TMetaFields TMetaDlg::Fields() const {
    TMetaFields f;
    f.Title = A(EDT_Title->text());
    f.Description = A(Memo_Opis->text());
    f.Author = A(Edit_Autor->text());
    f.Reply = A(Edit_Reply->currentText());
    f.Language = LST_Language->currentIndex();
    f.Charset = CheckedCharset();
    f.Viewport = CHK_MetaViewport->isChecked();
    f.ViewportContent = A(EDT_ViewPortContent->text());
    f.Refresh = Check_Refresh->isChecked();
    f.RefreshSeconds = Spin_Refresh->value();
    f.NewAddress = Check_NowyAdres->isChecked();
    f.RefreshUrl = A(Edit_Refresh->text());
    f.CreationDate = Check_Data->isChecked();
    f.Generator = Check_Generator->isChecked();
    f.NoCache = CHK_NoCache->isChecked();
    f.KeywordsOn = Check_Klucze->isChecked();
    for (int i = 0; i < Lista_Klucze->count(); ++i) f.Keywords.push_back(A(Lista_Klucze->item(i)->text()));
    f.RobotsAll = CHK_Robots_All->isChecked();
    f.RobotsIndex = CHK_Robots_Index->isChecked();
    f.RobotsNoindex = CHK_Robots_Noindex->isChecked();
    f.RobotsFollow = CHK_Robots_Follow->isChecked();
    f.RobotsNofollow = CHK_Robots_Nofollow->isChecked();
    f.RobotsNoarchive = CHK_Robots_Noarchive->isChecked();
    f.RobotsNosnippet = CHK_Robots_Nosnippet->isChecked();
    f.Rating = CHK_Klasyfikacja->isChecked();
    f.Nudity = TRK_Nagosc->value();
    f.Sex = TRK_Seks->value();
    f.Violence = TRK_Przemoc->value();
    f.Language4 = TRK_Jezyk->value();
    f.Rater = A(EDT_Klasyfikator->text());
    f.RatedPage = A(EDT_StronaK->text());
    f.Expiry = A(EDT_Wazna->text());
    f.PageOnly = CHK_LGEN->isChecked();
    return f;
}

// The counterpart of Fields: shows the whole struct, replacing the keyword list instead of adding
// to it. An empty Author or Reply keeps what the widget holds, which preserves the defaults from
// the options. The dependent states are brought up to date at the end.
void TMetaDlg::Show(const TMetaFields& f) {
    EDT_Title->setText(QA(f.Title));
    Memo_Opis->setText(QA(f.Description));
    if (!f.Author.empty()) Edit_Autor->setText(QA(f.Author));
    if (!f.Reply.empty()) Edit_Reply->setEditText(QA(f.Reply));
    LST_Language->setCurrentIndex(f.Language);
    const QList<QAction*> items = PopUp_Kodowanie->actions();
    for (QAction* item : items) item->setChecked(false);
    if (f.Charset >= 0 && f.Charset < items.size()) {
        // setChecked does not emit triggered, so the click handler does not run and the button
        // text has to be set here as well.
        items[f.Charset]->setChecked(true);
        const QString caption = Q(MetaCharsets()[static_cast<size_t>(f.Charset)].Caption);
        Przycisk_Kodowanie->setText("&" + caption.left(caption.indexOf('(') < 0 ? caption.size() : caption.indexOf('(')).trimmed());
    }
    CHK_MetaViewport->setChecked(f.Viewport);
    EDT_ViewPortContent->setText(QA(f.ViewportContent));
    Check_Refresh->setChecked(f.Refresh);
    Spin_Refresh->setValue(f.RefreshSeconds);
    Check_NowyAdres->setChecked(f.NewAddress);
    Edit_Refresh->setText(QA(f.RefreshUrl));
    Check_Data->setChecked(f.CreationDate);
    Check_Generator->setChecked(f.Generator);
    CHK_NoCache->setChecked(f.NoCache);
    Check_Klucze->setChecked(f.KeywordsOn);
    Lista_Klucze->clear();
    for (const AnsiString& k : f.Keywords) Lista_Klucze->addItem(QA(k));
    CHK_Robots_All->setChecked(f.RobotsAll);
    CHK_Robots_Index->setChecked(f.RobotsIndex);
    CHK_Robots_Noindex->setChecked(f.RobotsNoindex);
    CHK_Robots_Follow->setChecked(f.RobotsFollow);
    CHK_Robots_Nofollow->setChecked(f.RobotsNofollow);
    CHK_Robots_Noarchive->setChecked(f.RobotsNoarchive);
    CHK_Robots_Nosnippet->setChecked(f.RobotsNosnippet);
    CHK_Klasyfikacja->setChecked(f.Rating);
    TRK_Nagosc->setValue(f.Nudity);
    TRK_Seks->setValue(f.Sex);
    TRK_Przemoc->setValue(f.Violence);
    TRK_Jezyk->setValue(f.Language4);
    EDT_Klasyfikator->setText(QA(f.Rater));
    EDT_StronaK->setText(QA(f.RatedPage));
    EDT_Wazna->setText(QA(f.Expiry));
    CHK_LGEN->setChecked(f.PageOnly);
    // Null means that no box was clicked: the boxes that exclude each other keep their loaded
    // marks and just the enabled states and the NOARCHIVE rule are applied.
    RobotsChanged(nullptr);
    UpdateEnabled();
}

// Derives the enabled state of the dependent widgets from their check boxes. It changes no values,
// so switching a group off and on again brings its contents back. It can be called at any time and
// as often as needed.
void TMetaDlg::UpdateEnabled() {
    const bool keys = Check_Klucze->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{Lista_Klucze, BTN_Keyword_Generator, Przycisk_Klucze_Dodaj,
                                                      Przycisk_Klucze_Usun, Przycisk_Klucze_Skasuj, MoveUpButton, MoveDownButton})
        w->setEnabled(keys);
    const bool refresh = Check_Refresh->isChecked();
    Spin_Refresh->setEnabled(refresh);
    Check_NowyAdres->setEnabled(refresh);
    if (QWidget* seconds = findChild<QWidget*>("LBL_Seconds")) seconds->setEnabled(refresh);
    // The address needs both boxes. With the refresh box cleared it is disabled even if
    // Check_NowyAdres is still checked.
    Edit_Refresh->setEnabled(refresh && Check_NowyAdres->isChecked());
    const bool rating = CHK_Klasyfikacja->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{TRK_Nagosc, TRK_Seks, TRK_Przemoc, TRK_Jezyk, EDT_Klasyfikator, EDT_StronaK,
                                                      EDT_Wazna, CHK_LGEN})
        w->setEnabled(rating);
    for (int i = 1; i <= 4; ++i)
        if (QWidget* label = findChild<QWidget*>(QString("LBL_Rating%1").arg(i))) label->setEnabled(rating);
    EDT_ViewPortContent->setEnabled(CHK_MetaViewport->isChecked());
}

// Keeps the robots boxes consistent after a click on one of them. ALL clears and locks the INDEX
// and FOLLOW pairs. Within a pair the checked box locks its opposite: checking INDEX disables
// NOINDEX, and clearing INDEX enables it again.
void TMetaDlg::RobotsChanged(QCheckBox* changed) {
    if (changed == CHK_Robots_All && CHK_Robots_All->isChecked())
        for (QCheckBox* box : {CHK_Robots_Index, CHK_Robots_Follow, CHK_Robots_Noindex, CHK_Robots_Nofollow}) box->setChecked(false);
    // Read after the clearing above, so the pairs below work with the final state of the boxes.
    const bool all = CHK_Robots_All->isChecked();
    // INDEX and NOINDEX, FOLLOW and NOFOLLOW exclude each other.
    const auto pair = [&](QCheckBox* a, QCheckBox* b) {
        if (changed == a && a->isChecked()) b->setChecked(false);
        if (changed == b && b->isChecked()) a->setChecked(false);
        a->setEnabled(!all && !b->isChecked());
        b->setEnabled(!all && !a->isChecked());
    };
    pair(CHK_Robots_Index, CHK_Robots_Noindex);
    pair(CHK_Robots_Follow, CHK_Robots_Nofollow);
    // NOSNIPPET brings NOARCHIVE with it and locks it, even while ALL is checked. When NOSNIPPET
    // is cleared, NOARCHIVE can be changed again but keeps its mark, unless ALL is checked, which
    // clears and locks it.
    if (CHK_Robots_Nosnippet->isChecked()) {
        CHK_Robots_Noarchive->setChecked(true);
        CHK_Robots_Noarchive->setEnabled(false);
    } else {
        CHK_Robots_Noarchive->setEnabled(!all);
        if (all) CHK_Robots_Noarchive->setChecked(false);
    }
}

// Shows the text for the slider that moved last. Tags outside 1 to 4 are dropped and the value is
// clamped, so the table is never read past its ends.
void TMetaDlg::RatingChanged(QSlider* bar) {
    const int tag = bar->property("tag").toInt();
    if (tag < 1 || tag > 4) return;
    pnlStatus->setText(" " + Q(kRatingTexts[tag - 1][std::clamp(bar->value(), 0, 4)]));
}

// Loads META text into the form. In external mode the source is ExternalMeta; otherwise it is the
// selection of the active document, or nothing when there is none. Tags the form has no place for
// travel in ExtraTags, which BuildMetaTags receives again.
void TMetaDlg::Okresl_meta() {
    if (html5_) {
        LBL_Language->hide();
        LST_Language->hide();
    }
    AnsiString source;
    if (ExternalMode) {
        source = ExternalMeta;
    } else if (documents::TFileObject* doc = documents::ActiveTextDocument()) {
        if (doc->MemoSource->HasSelection()) source = editor::GetSelText(*doc->MemoSource);
        // The title is taken from the whole document, not just from the selection. It has to be in
        // the widget before Fields is called below, otherwise the final Show would put the old
        // title back.
        EDT_Title->setText(QA(documents::GetPageTitle(doc->MemoSource->LineStore().GetTextStr())));
    }
    // Starting from the current form means that a setting the source does not mention can keep its
    // present value.
    TMetaFields f = Fields();
    // The callback gives a tag the format of FormatText when that is set and the format of the
    // active document otherwise, the same choice showEvent makes for Core.Tag.
    const std::vector<AnsiString> messages = ReadMetaText(source, f, ExtraTags, html5_, [this](TTag& tag) {
        if (!FormatText.empty()) tag.SetFormatForText(FormatText);
        else tag.SetFormatForActiveDocument();
    });
    for (const AnsiString& message : messages)
        documents::ShowMessage(documents::TMessageKind::Error, documents::Txt("Błąd!"), message);
    Show(f);
}

// Keyboard shortcuts of the keyword list, which work while the list is enabled, that is, while
// keywords are switched on. A handled key returns true and goes no further; all other events go to
// the base class.
bool TMetaDlg::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Lista_Klucze && event->type() == QEvent::KeyPress && Lista_Klucze->isEnabled()) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Insert) {
            Przycisk_Klucze_DodajClick();
            return true;
        }
        if (key->key() == Qt::Key_Delete) {
            qDeleteAll(Lista_Klucze->selectedItems());
            return true;
        }
        // The modifiers must be exactly Ctrl, so Ctrl+Shift+A is passed on.
        if (key->key() == Qt::Key_A && key->modifiers() == Qt::ControlModifier) {
            Lista_Klucze->selectAll();
            return true;
        }
    }
    return TTagDialog::eventFilter(watched, event);
}

// Appends to ResultLines without clearing it, so lines already there stay in front. The dialogs::
// prefix is needed because this method hides the free function of the same name.
void TMetaDlg::BuildMetaTags() {
    const std::vector<AnsiString> lines = dialogs::BuildMetaTags(Fields(), Core.Tag, html5_, ExtraTags, CurrentMetaStamp());
    ResultLines.insert(ResultLines.end(), lines.begin(), lines.end());
}

// Long titles and descriptions are questioned, not forbidden. Answering yes means going back to
// shorten the text: the first panel and its first tab are brought forward, the field gets the
// focus, and false keeps the dialog from finishing. A title of 70 characters passes silently, one
// of 71 is asked about.
bool TMetaDlg::BuildTag() {
    if (EDT_Title->text().size() > 70 && Ask(MetaTitleQuestion(static_cast<int>(EDT_Title->text().size())))) {
        PNL_Panels->setCurrentIndex(0);
        PGC_General->setCurrentIndex(0);
        EDT_Title->setFocus();
        return false;
    }
    // The field itself takes up to 240 characters, so the question concerns lengths from 161 to
    // 240.
    if (Memo_Opis->text().size() > 160 && Ask(MetaDescriptionQuestion(static_cast<int>(Memo_Opis->text().size())))) {
        PNL_Panels->setCurrentIndex(0);
        PGC_General->setCurrentIndex(0);
        Memo_Opis->setFocus();
        return false;
    }
    // The address enters the history after both questions are settled, so going back to correct a
    // text does not record it.
    foundation::AddComboHistoryItem(Edit_Reply, Edit_Reply->currentText());
    BuildMetaTags();
    return true;
}

// Prepares the tag and loads the source at the first show only. A later show must not do it again,
// as reading the source once more would overwrite what the user has typed. ExternalMode,
// ExternalMeta, FormatText and ReadSelection therefore have to be set before that.
void TMetaDlg::showEvent(QShowEvent* event) {
    TTagDialog::showEvent(event);
    if (shown_) return;
    shown_ = true;
    Core.Tag.Name = "META";
    if (!FormatText.empty()) Core.Tag.SetFormatForText(FormatText);
    else Core.Tag.SetFormatForActiveDocument();
    if (!Przycisk_OK->menu()) Core.Tag.EscapeMode = 0;
    if (ReadSelection || ExternalMode) Okresl_meta();
}

// Accepting and cancelling both end here, so the history is saved either way. A cancelled dialog
// adds no new address, because that happens in BuildTag.
void TMetaDlg::done(int result) {
    foundation::SaveComboHistory(Edit_Reply, "EMAIL");
    TTagDialog::done(result);
}

// Cancelling or giving an empty word changes nothing. AddMetaKeyword decides on a copy of the
// keywords whether the word is taken, and the list widget gets it only if the answer is true.
void TMetaDlg::Przycisk_Klucze_DodajClick() {
    AnsiString word;
    if (!app::AskText(documents::Txt("Dodawanie słowa kluczowego"), documents::Txt("Podaj słowo:"), word, this) || word.empty())
        return;
    std::vector<AnsiString> keywords = Fields().Keywords;
    if (AddMetaKeyword(keywords, word)) Lista_Klucze->addItem(QA(word));
}

void TMetaDlg::BTN_Keyword_GeneratorClick() {
    TFRM_KeywordsBuilder builder(this);
    builder.InsertMode = 1;
    if (platform::RunModal(builder) != QDialog::Accepted) return;
    // The wait cursor is set after the builder has been accepted. Each override has to be matched
    // by a restore, so do not add a return between here and the end.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // One copy serves the whole loop, so words taken earlier in the batch are in view when later
    // ones are checked. Reading Fields again for each word would rescan the whole form.
    std::vector<AnsiString> keywords = Fields().Keywords;
    int added = 0;
    for (const AnsiString& word : language::SplitLines(builder.GetCheckedKeywords())) {
        if (word.empty() || !AddMetaKeyword(keywords, word)) continue;
        Lista_Klucze->addItem(QA(word));
        // Keeps the window responsive during a long import. Skipped words are not counted, so
        // events are processed after the 100th, 200th and further added words.
        if (++added % 100 == 0) QApplication::processEvents();
    }
    QApplication::restoreOverrideCursor();
}

// Resets the switches, the sliders, the title and part of the rating data. The description,
// author, reply address, keyword entries, language, charset and robots boxes stay as they are.
void TMetaDlg::PMNU_Proj_DefClick() {
    for (QCheckBox* box : {Check_Refresh, Check_NowyAdres, Check_Klucze, CHK_Klasyfikacja, CHK_NoCache}) box->setChecked(false);
    for (QCheckBox* box : {Check_Data, CHK_MetaViewport, Check_Generator}) box->setChecked(true);
    for (QSlider* bar : {TRK_Nagosc, TRK_Seks, TRK_Przemoc, TRK_Jezyk}) bar->setValue(0);
    EDT_Klasyfikator->clear();
    EDT_Title->clear();
    EDT_StronaK->setText(Q("https://"));
    EDT_Wazna->setText(Q("2015.12.31T23:59+0100"));
    UpdateEnabled();
}

// Asks the hook again instead of keeping the data from the constructor, so changes made to the
// project meanwhile are taken in. The first project with this name is used; if none has it any
// more, nothing happens.
void TMetaDlg::ProjectClick(const AnsiString& name) {
    const std::vector<TMetaProject> projects = gMetaDialogProjects ? gMetaDialogProjects() : std::vector<TMetaProject>{};
    for (const TMetaProject& project : projects) {
        if (project.Name != name) continue;
        // External mode stays on after this call, so the selection of the document is no longer
        // used as the source.
        ExternalMode = true;
        ExternalMeta = project.MetaInfo;
        Okresl_meta();
        // Has to follow Okresl_meta, whose Show call writes the title field too. The project's
        // default title thus replaces whatever was there.
        EDT_Title->setText(QA(project.DefaultDocTitle));
        return;
    }
}

} // namespace dialogs::ui
