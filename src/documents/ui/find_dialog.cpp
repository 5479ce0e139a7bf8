// The find, replace and go-to dialog (TIdzDoEDlg).
#include "documents/ui/find_dialog.h"

#include <algorithm>

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "documents/file_objects.h"
#include "documents/message_hooks.h"
#include "editor/model/linear_offsets.h"
#include "editor/ui/editor_widget.h"
#include "foundation/escaping.h"
#include "foundation/global_options.h"
#include "foundation/input_histories.h"
#include "foundation/settings_store.h"
#include "foundation/ui/combo_history.h"
#include "foundation/ui/help_topics.h"
#include "foundation/ui/task_dialog.h"
#include "foundation/ui/theme.h"
#include "platform/ansi_text.h"

namespace documents {

namespace {

constexpr const char* kOwnTemplate = "(własny)";
// Read back as a template's text, this means the template does not exist.
constexpr const char* kMissingTemplate = "#%*%*#*#F*#&**R###TGJI)#*)T#)#)*F";
constexpr int kHelpTopic = 510;

QString Q(const char* utf8) { return QString::fromUtf8(utf8); }
std::string Ansi(const QString& text) { return platform::QStringToAnsi(text); }
QString FromAnsi(const std::string& text) { return platform::AnsiToQString(text); }

void Warn(const char* utf8) { ShowMessage(TMessageKind::Warning, Txt("Uwaga!"), Txt(utf8)); }
void Inform(const char* utf8) { ShowMessage(TMessageKind::Information, Txt("Informacja"), Txt(utf8)); }
void Fail(const char* utf8) { ShowMessage(TMessageKind::Error, Txt("Błąd!"), Txt(utf8)); }

const char* const kDefaultTemplateTexts[4] = {
    "[_a-zA-Z\\d\\-\\.]+@[_a-zA-Z\\d\\-]+(\\.[_a-zA-Z\\d\\-]+)+",
    "(\\+\\d *)?(\\(\\d+\\) *)?\\d+(-\\d*)*",
    "<script([^>]*?)>(.*?)</script>",
    "<style([^>]*?)>(.*?)</style>",
};

QRadioButton* Radio(const char* name, const char* caption, QWidget* parent) {
    auto* b = new QRadioButton(Q(caption), parent);
    b->setObjectName(name);
    return b;
}

QCheckBox* Check(const char* name, const char* caption, QWidget* parent) {
    auto* b = new QCheckBox(Q(caption), parent);
    b->setObjectName(name);
    return b;
}

QPushButton* Button(const char* name, const char* caption, QWidget* parent) {
    auto* b = new QPushButton(Q(caption), parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

QComboBox* HistoryBox(const char* name, QWidget* parent) {
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->setMinimumWidth(300);
    return c;
}

QComboBox* ChoiceList(const char* name, QWidget* parent) {
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->setMaxVisibleItems(10);
    return c;
}

QSpinBox* LineField(const char* name, QWidget* parent) {
    auto* s = new QSpinBox(parent);
    s->setObjectName(name);
    s->setRange(1, 32767);
    return s;
}

void SetChecked(QAbstractButton* b, bool on) {
    if (b->isChecked() != on) b->setChecked(on);
}

} // namespace

const char* const kDefaultTemplateNames[4] = {"Adresy e-mail", "Numery telefonów (format międzynarodowy)",
                                              "Znaczniki skryptowe", "Arkusze stylów"};

TLastSearchState& LastSearchState() {
    static TLastSearchState state;
    return state;
}

TIdzDoEDlg::TIdzDoEDlg(TIdzDoEDlgHooks hooks, QWidget* owner)
    : QDialog(owner, Qt::Tool | Qt::WindowStaysOnTopHint), hooks_(std::move(hooks)) {
    setObjectName("IdzDoEDlg");
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(Q("Wyszukiwanie, zamiana, przenoszenie..."));
    BuildForm();
    ConnectMirrors();
    FormCreate();
}

TIdzDoEDlg::~TIdzDoEDlg() {
    // Freed with its owner without being closed: the settings and histories are kept too.
    try {
        SaveState();
    } catch (...) {
    }
    // What this dialog leaves behind for the next one and for find-next.
    TLastSearchState& last = LastSearchState();
    last.LastFindText = Ansi(LST_Find->currentText());
    last.LastReplaceFromText = Ansi(LST_ReplF->currentText());
    last.LastReplaceWithText = Ansi(LST_ReplT->currentText());
    last.LastFindRegExp = CHK_Find_RegExp->isChecked();
    last.LastFindForward = CHK_Find_Forward->isChecked() || CHK_Find_All->isChecked();
    last.LastFindCaseSensitive = CHK_Find_Case->isChecked();
    last.LastFindWholeWords = CHK_Find_WholeWordsOnly->isChecked();
}

// ---- the form

void TIdzDoEDlg::BuildForm() {
    Notebook = new QTabWidget(this);
    Notebook->setObjectName("Notebook");
    auto makeGroup = [](QButtonGroup*& group, QWidget* parent) {
        group = new QButtonGroup(parent);
        group->setExclusive(true);
    };

    // Options, direction and scope, once per search tab.
    struct TSearchControls {
        QCheckBox *caseBox, *words, *regexp;
        QRadioButton *all, *forward, *back, *scopeAll, *scopeSel, *scopeLines;
        QSpinBox *from, *to;
        QLabel* toLabel;
    };
    auto buildOptions = [&](QWidget* tab, QGridLayout* grid, int row, bool repl, QButtonGroup*& dir,
                            QButtonGroup*& scope) {
        TSearchControls c{};
        auto* options = new QGroupBox(Q("Opcje"), tab);
        auto* ol = new QVBoxLayout(options);
        c.caseBox = Check(repl ? "CHK_Repl_Case" : "CHK_Find_Case", "Uwzględniaj wielkość liter", options);
        c.words = Check(repl ? "CHK_Repl_WholeWordsOnly" : "CHK_Find_WholeWordsOnly", "Uwzględniaj całe wyrazy", options);
        c.regexp = Check(repl ? "CHK_Repl_RegExp" : "CHK_Find_RegExp", "Wyrażenia regularne", options);
        ol->addWidget(c.caseBox);
        ol->addWidget(c.words);
        ol->addWidget(c.regexp);
        auto* direction = new QGroupBox(Q("Kierunek"), tab);
        auto* dl = new QVBoxLayout(direction);
        makeGroup(dir, direction);
        c.all = Radio(repl ? "CHK_Repl_All" : "CHK_Find_All", "Wszędzie", direction);
        c.forward = Radio(repl ? "CHK_Repl_Forward" : "CHK_Find_Forward", "W przód", direction);
        c.back = Radio(repl ? "CHK_Repl_Back" : "CHK_Find_Back", "W tył", direction);
        for (QRadioButton* b : {c.all, c.forward, c.back}) {
            dir->addButton(b);
            dl->addWidget(b);
        }
        auto* range = new QGroupBox(Q("Zakres"), tab);
        auto* rl = new QGridLayout(range);
        makeGroup(scope, range);
        c.scopeAll = Radio(repl ? "RAD_Repl_All" : "RAD_Find_All", "cały dokument", range);
        c.scopeSel = Radio(repl ? "RAD_Repl_Selected" : "RAD_Find_Selected", "zaznaczony tekst", range);
        c.scopeLines = Radio(repl ? "RAD_Repl_Lines" : "RAD_Find_Lines", "zakres wierszy", range);
        for (QRadioButton* b : {c.scopeAll, c.scopeSel, c.scopeLines}) scope->addButton(b);
        c.scopeAll->setChecked(true);
        c.from = LineField(repl ? "SPN_Repl_Lines_From" : "SPN_Find_Lines_From", range);
        c.to = LineField(repl ? "SPN_Repl_Lines_To" : "SPN_Find_Lines_To", range);
        c.toLabel = new QLabel(Q("do:"), range);
        rl->addWidget(c.scopeAll, 0, 0, 1, 4);
        rl->addWidget(c.scopeSel, 1, 0, 1, 4);
        rl->addWidget(c.scopeLines, 2, 0, 1, 4);
        rl->addWidget(new QLabel(Q("od:"), range), 3, 0);
        rl->addWidget(c.from, 3, 1);
        rl->addWidget(c.toLabel, 3, 2);
        rl->addWidget(c.to, 3, 3);
        grid->addWidget(options, row, 0);
        grid->addWidget(direction, row, 1);
        grid->addWidget(range, row, 2);
        return c;
    };

    // Find tab.
    Tab_Find = new QWidget(Notebook);
    Tab_Find->setObjectName("Tab_Find");
    {
        auto* grid = new QGridLayout(Tab_Find);
        grid->addWidget(new QLabel(Q("Szukany tekst:"), Tab_Find), 0, 0);
        LST_Find = HistoryBox("LST_Find", Tab_Find);
        grid->addWidget(LST_Find, 0, 1, 1, 2);
        BTN_Find = Button("BTN_Find", "&Znajdź", Tab_Find);
        grid->addWidget(BTN_Find, 0, 3);
        const TSearchControls c = buildOptions(Tab_Find, grid, 1, false, findDirection_, findScope_);
        CHK_Find_Case = c.caseBox;
        CHK_Find_WholeWordsOnly = c.words;
        CHK_Find_RegExp = c.regexp;
        CHK_Find_All = c.all;
        CHK_Find_Forward = c.forward;
        CHK_Find_Back = c.back;
        RAD_Find_All = c.scopeAll;
        RAD_Find_Selected = c.scopeSel;
        RAD_Find_Lines = c.scopeLines;
        SPN_Find_Lines_From = c.from;
        SPN_Find_Lines_To = c.to;
        LBL_Find_Lines_To = c.toLabel;
    }
    Notebook->addTab(Tab_Find, Q("Wy&szukiwanie"));

    // Replace tab.
    TAB_FindRepl = new QWidget(Notebook);
    TAB_FindRepl->setObjectName("TAB_FindRepl");
    {
        auto* grid = new QGridLayout(TAB_FindRepl);
        grid->addWidget(new QLabel(Q("Szukany tekst:"), TAB_FindRepl), 0, 0);
        LST_ReplF = HistoryBox("LST_ReplF", TAB_FindRepl);
        grid->addWidget(LST_ReplF, 0, 1, 1, 2);
        BTN_ReplFind = Button("BTN_ReplFind", "&Następny", TAB_FindRepl);
        grid->addWidget(BTN_ReplFind, 0, 3);
        grid->addWidget(new QLabel(Q("Zamień na:"), TAB_FindRepl), 1, 0);
        LST_ReplT = HistoryBox("LST_ReplT", TAB_FindRepl);
        grid->addWidget(LST_ReplT, 1, 1, 1, 2);
        auto* buttons = new QVBoxLayout;
        BTN_Replace = Button("BTN_Replace", "Zami&eń", TAB_FindRepl);
        BTN_ReplAll = Button("BTN_ReplAll", "&Wszystkie", TAB_FindRepl);
        buttons->addWidget(BTN_Replace);
        buttons->addWidget(BTN_ReplAll);
        grid->addLayout(buttons, 1, 3, 2, 1);
        const TSearchControls c = buildOptions(TAB_FindRepl, grid, 2, true, replDirection_, replScope_);
        CHK_Repl_Case = c.caseBox;
        CHK_Repl_WholeWordsOnly = c.words;
        CHK_Repl_RegExp = c.regexp;
        CHK_Repl_All = c.all;
        CHK_Repl_Forward = c.forward;
        CHK_Repl_Back = c.back;
        RAD_Repl_All = c.scopeAll;
        RAD_Repl_Selected = c.scopeSel;
        RAD_Repl_Lines = c.scopeLines;
        SPN_Repl_Lines_From = c.from;
        SPN_Repl_Lines_To = c.to;
        CHK_Repl_Ask = Check("CHK_Repl_Ask", "Pytaj przy zamianie", TAB_FindRepl);
        grid->addWidget(CHK_Repl_Ask, 3, 0, 1, 3);
    }
    Notebook->addTab(TAB_FindRepl, Q("Za&miana"));

    // Go-to tab.
    TAB_GoTo = new QWidget(Notebook);
    TAB_GoTo->setObjectName("TAB_GoTo");
    {
        auto* grid = new QGridLayout(TAB_GoTo);
        grid->addWidget(new QLabel(Q("Przejdź do:"), TAB_GoTo), 0, 0, 1, 2);
        makeGroup(goToKind_, TAB_GoTo);
        RAD_Linia = Radio("RAD_Linia", "wiersza o numerze", TAB_GoTo);
        RAD_Zakladka = Radio("RAD_Zakladka", "zakładki", TAB_GoTo);
        RAD_Zakladka_Custom = Radio("RAD_Zakladka_Custom", "zakładki nazwanej", TAB_GoTo);
        RAD_TodoItem = Radio("RAD_TodoItem", "zadania do wykon.", TAB_GoTo);
        goToKind_->addButton(RAD_Linia, 1);
        goToKind_->addButton(RAD_Zakladka, 2);
        goToKind_->addButton(RAD_Zakladka_Custom, 3);
        goToKind_->addButton(RAD_TodoItem, 4);
        RAD_Linia->setChecked(true);
        SPN_Linia = new QSpinBox(TAB_GoTo);
        SPN_Linia->setObjectName("SPN_Linia");
        SPN_Linia->setRange(1, 1);
        SPN_Linia->setSingleStep(10);
        LST_Zakladka = ChoiceList("LST_Zakladka", TAB_GoTo);
        LST_Zakladka_Custom = ChoiceList("LST_Zakladka_Custom", TAB_GoTo);
        LST_TodoItem = ChoiceList("LST_TodoItem", TAB_GoTo);
        grid->addWidget(RAD_Linia, 1, 0);
        grid->addWidget(SPN_Linia, 1, 1);
        grid->addWidget(RAD_Zakladka, 2, 0);
        grid->addWidget(LST_Zakladka, 2, 1);
        grid->addWidget(RAD_Zakladka_Custom, 3, 0);
        grid->addWidget(LST_Zakladka_Custom, 3, 1);
        grid->addWidget(RAD_TodoItem, 4, 0);
        grid->addWidget(LST_TodoItem, 4, 1);
        LBL_Max = new QLabel(TAB_GoTo);
        LBL_Max->setObjectName("LBL_Max");
        grid->addWidget(LBL_Max, 5, 0, 1, 2);
        Przycisk_OK = Button("Przycisk_OK", "P&rzejdź", TAB_GoTo);
        grid->addWidget(Przycisk_OK, 1, 2);
        grid->setRowStretch(6, 1);
    }
    Notebook->addTab(TAB_GoTo, Q("Przejście &do ..."));

    // After a match, and the templates.
    auto* after = new QGroupBox(Q("Po znalezieniu"), this);
    {
        auto* l = new QHBoxLayout(after);
        makeGroup(afterMatch_, after);
        RAD_FindFocusEditor = Radio("RAD_FindFocusEditor", "kursor do edytora", after);
        RAD_FindFocusThisWindow = Radio("RAD_FindFocusThisWindow", "zostań w oknie", after);
        RAD_FindCloseWindow = Radio("RAD_FindCloseWindow", "zamknij okno", after);
        for (QRadioButton* b : {RAD_FindFocusEditor, RAD_FindFocusThisWindow, RAD_FindCloseWindow}) {
            afterMatch_->addButton(b);
            l->addWidget(b);
        }
        RAD_FindFocusEditor->setChecked(true);
    }
    auto* templates = new QHBoxLayout;
    LBL_SzukajPresets = new QLabel(Q("Szablony:"), this);
    LST_SzukajPresets = ChoiceList("LST_SzukajPresets", this);
    LST_SzukajPresets->setMinimumWidth(220);
    BTN_SzukajPreset_Add = Button("BTN_SzukajPreset_Add", "+", this);
    BTN_SzukajPreset_Add->setToolTip(Q("Dodaj szablon"));
    BTN_SzukajPreset_Del = Button("BTN_SzukajPreset_Del", "-", this);
    BTN_SzukajPreset_Del->setToolTip(Q("Usuń szablon"));
    BTN_SzukajPresets_AllReplace = Button("BTN_SzukajPresets_AllReplace", "Wykonaj wszystkie", this);
    templates->addWidget(LBL_SzukajPresets);
    templates->addWidget(LST_SzukajPresets, 1);
    templates->addWidget(BTN_SzukajPreset_Add);
    templates->addWidget(BTN_SzukajPreset_Del);
    templates->addWidget(BTN_SzukajPresets_AllReplace);

    auto* bottom = new QHBoxLayout;
    BTN_Historia_Usun_FindRepl = Button("BTN_Historia_Usun_FindRepl", "Usuń &historię", this);
    Przycisk_Pomoc = Button("Przycisk_Pomoc", "&Pomoc", this);
    Przycisk_Anuluj = Button("Przycisk_Anuluj", "Z&amknij", this);
    bottom->addWidget(BTN_Historia_Usun_FindRepl);
    bottom->addStretch(1);
    bottom->addWidget(Przycisk_Pomoc);
    bottom->addWidget(Przycisk_Anuluj);

    auto* main = new QVBoxLayout(this);
    main->addWidget(Notebook);
    main->addWidget(after);
    main->addLayout(templates);
    main->addLayout(bottom);

    for (QComboBox* box : {LST_Find, LST_ReplF, LST_ReplT}) box->lineEdit()->installEventFilter(this);
    SPN_Linia->installEventFilter(this);
    for (QSpinBox* s : {SPN_Find_Lines_From, SPN_Find_Lines_To, SPN_Repl_Lines_From, SPN_Repl_Lines_To})
        s->installEventFilter(this);
    for (QWidget* w : {static_cast<QWidget*>(SPN_Linia), static_cast<QWidget*>(LST_Zakladka),
                       static_cast<QWidget*>(LST_Zakladka_Custom), static_cast<QWidget*>(LST_TodoItem)})
        w->installEventFilter(this);
}

void TIdzDoEDlg::ConnectMirrors() {
    auto mirror = [this](QAbstractButton* a, QAbstractButton* b, std::function<void()> then) {
        connect(a, &QAbstractButton::toggled, this, [b, then](bool on) {
            SetChecked(b, on);
            if (then) then();
        });
        connect(b, &QAbstractButton::toggled, this, [a, then](bool on) {
            SetChecked(a, on);
            if (then) then();
        });
    };
    auto direction = [this] {
        UpdateFindScopeControls();
        UpdateReplaceScopeControls();
    };
    auto scope = [this] {
        UpdateLineRangeControls();
        ResetScope();
    };
    mirror(CHK_Find_All, CHK_Repl_All, direction);
    mirror(CHK_Find_Forward, CHK_Repl_Forward, direction);
    mirror(CHK_Find_Back, CHK_Repl_Back, direction);
    mirror(CHK_Find_Case, CHK_Repl_Case, nullptr);
    mirror(CHK_Find_WholeWordsOnly, CHK_Repl_WholeWordsOnly, nullptr);
    mirror(CHK_Find_RegExp, CHK_Repl_RegExp, [this] { ApplyRegExpRule(); });
    mirror(RAD_Find_All, RAD_Repl_All, scope);
    mirror(RAD_Find_Selected, RAD_Repl_Selected, scope);
    mirror(RAD_Find_Lines, RAD_Repl_Lines, scope);

    connect(SPN_Find_Lines_From, &QSpinBox::editingFinished, this,
            [this] { LineFieldDone(SPN_Find_Lines_From, SPN_Repl_Lines_From); });
    connect(SPN_Find_Lines_To, &QSpinBox::editingFinished, this,
            [this] { LineFieldDone(SPN_Find_Lines_To, SPN_Repl_Lines_To); });
    connect(SPN_Repl_Lines_From, &QSpinBox::editingFinished, this,
            [this] { LineFieldDone(SPN_Repl_Lines_From, SPN_Find_Lines_From); });
    connect(SPN_Repl_Lines_To, &QSpinBox::editingFinished, this,
            [this] { LineFieldDone(SPN_Repl_Lines_To, SPN_Find_Lines_To); });

    connect(LST_Find, &QComboBox::editTextChanged, this, [this] { TextChanged(false); });
    connect(LST_ReplF, &QComboBox::editTextChanged, this, [this] { TextChanged(false); });
    connect(LST_ReplT, &QComboBox::editTextChanged, this, [this] { TextChanged(true); });

    connect(Notebook, &QTabWidget::currentChanged, this, [this] { NotebookChange(); });
    connect(BTN_Find, &QPushButton::clicked, this, [this] { BTN_FindClick(false); });
    connect(BTN_ReplFind, &QPushButton::clicked, this, [this] { BTN_FindClick(true); });
    connect(BTN_Replace, &QPushButton::clicked, this, [this] { BTN_ReplaceClick(); });
    connect(BTN_ReplAll, &QPushButton::clicked, this, [this] { BTN_ReplAllClick(); });
    connect(Przycisk_OK, &QPushButton::clicked, this, [this] { Przycisk_OKClick(); });
    connect(Przycisk_Anuluj, &QPushButton::clicked, this, [this] { close(); });
    connect(Przycisk_Pomoc, &QPushButton::clicked, this, [] { foundation::OpenHelpTopic(kHelpTopic); });
    connect(BTN_Historia_Usun_FindRepl, &QPushButton::clicked, this, [this] { BTN_Historia_Usun_FindReplClick(); });
    connect(LST_SzukajPresets, &QComboBox::activated, this, [this] { LST_SzukajPresetsChange(); });
    connect(BTN_SzukajPreset_Add, &QPushButton::clicked, this, [this] { BTN_SzukajPreset_AddClick(); });
    connect(BTN_SzukajPreset_Del, &QPushButton::clicked, this, [this] { BTN_SzukajPreset_DelClick(); });
    connect(BTN_SzukajPresets_AllReplace, &QPushButton::clicked, this,
            [this] { BTN_SzukajPresets_AllReplaceClick(); });
    connect(goToKind_, &QButtonGroup::idClicked, this, [this](int id) { RAD_EtykChange(id); });
}

void TIdzDoEDlg::FormCreate() {
    ResetScope();
    const std::string section = kIdzDoEDlgSection;
    const int left = foundation::ReadSettingInteger(section, "Left", -1);
    const int top = foundation::ReadSettingInteger(section, "Top", -1);
    if (left >= 0 && top >= 0) move(left, top);
    GoToKind = foundation::ReadSettingInteger(section, "Where_to_go", 0);
    CHK_Find_Case->setChecked(foundation::ReadSettingBool(section, "Find_Case_Sensitive", false));
    CHK_Find_RegExp->setChecked(foundation::ReadSettingBool(section, "Find_Regular_expressions", false));
    CHK_Find_WholeWordsOnly->setChecked(foundation::ReadSettingBool(section, "WholeWordsOnly", false));
    // Each direction choice is set to its stored value; the last one set wins.
    if (foundation::ReadSettingBool(section, "Find_Forward", true)) CHK_Find_Forward->setChecked(true);
    if (foundation::ReadSettingBool(section, "Find_Backward", false)) CHK_Find_Back->setChecked(true);
    if (foundation::ReadSettingBool(section, "Find_All", false)) CHK_Find_All->setChecked(true);
    if (!findDirection_->checkedButton()) CHK_Find_Forward->setChecked(true);
    ApplyRegExpRule();
    switch (foundation::ReadSettingInteger(section, "FindFocusLocation", 2)) {
    case 1: RAD_FindFocusEditor->setChecked(true); break;
    case 2: RAD_FindFocusThisWindow->setChecked(true); break;
    case 3: RAD_FindCloseWindow->setChecked(true); break;
    default: break;
    }
    CHK_Repl_Ask->setChecked(foundation::ReadSettingBool(section, "Replace_Prompt", false));
    const int linePosition = foundation::ReadSettingInteger(section, "LinePosition", 1);
    SPN_Linia->setMaximum(std::max(linePosition, 1));
    SPN_Linia->setValue(linePosition);

    const bool firstTime = foundation::ReadSettingBool(section, "First_time", true);
    foundation::WriteSettingBool(section, "First_time", false);

    std::vector<AnsiString> names = foundation::SettingValueNames(kIdzDoEDlgPresets);
    if (firstTime && names.empty()) {
        for (int i = 0; i < 4; ++i)
            foundation::WriteSettingString(kIdzDoEDlgPresets, Txt(kDefaultTemplateNames[i]),
                                           foundation::EncodePresetText(kDefaultTemplateTexts[i]));
        names = foundation::SettingValueNames(kIdzDoEDlgPresets);
    }
    QStringList shown;
    for (const AnsiString& name : names) {
        if (name.find("_down") == std::string::npos) shown << FromAnsi(name);
    }
    shown.sort(Qt::CaseInsensitive);
    LST_SzukajPresets->addItem(Q(kOwnTemplate));
    LST_SzukajPresets->addItems(shown);
    LST_SzukajPresets->setCurrentIndex(0);
    BTN_SzukajPreset_Del->setEnabled(false);

    foundation::LoadComboHistory(LST_Find, "FIND");
    foundation::LoadComboHistory(LST_ReplF, "REPLACE_A");
    foundation::LoadComboHistory(LST_ReplT, "REPLACE_B");
    // The shared look of forms: the UI font, and the hand over clickable controls.
    foundation::ApplyThemeToComponent(this, false);
    if (foundation::HandPoint) {
        for (QAbstractButton* b : findChildren<QAbstractButton*>()) b->setCursor(Qt::PointingHandCursor);
    }
    UpdateLineRangeControls();
    NotebookChange();
}

// ---- pages, showing and activation

void TIdzDoEDlg::SelectPage(TPage page) { Notebook->setCurrentIndex(static_cast<int>(page)); }

TIdzDoEDlg::TPage TIdzDoEDlg::ActivePage() const { return static_cast<TPage>(Notebook->currentIndex()); }

void TIdzDoEDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous()) FormShow();
}

void TIdzDoEDlg::FormShow() {
    switch (GoToKind) {
    case 1: RAD_Zakladka->setChecked(true); break;
    case 2: RAD_Zakladka_Custom->setChecked(true); break;
    case 3: RAD_TodoItem->setChecked(true); break;
    default: RAD_Linia->setChecked(true); break;
    }
    if (ActivePage() == pgGoTo) {
        FormActivate();
        return;
    }
    TFileObject* doc = Document();
    editor::TCustomMemoSource* model = doc ? doc->MemoSource.get() : nullptr;
    const bool streamSelection = model && model->HasSelection() && model->SelectionType() != editor::stBlockSel &&
                                 editor::GetSelLength(*model) > 0;
    if (streamSelection) {
        const int64_t start = editor::GetSelStart(*model);
        const int first = editor::OffsetToPoint(*model, start).Y + 1;
        const int last = editor::OffsetToPoint(*model, start + editor::GetSelLength(*model)).Y + 1;
        UpdateLineLimits();
        for (QSpinBox* s : {SPN_Find_Lines_From, SPN_Repl_Lines_From}) s->setValue(first);
        for (QSpinBox* s : {SPN_Find_Lines_To, SPN_Repl_Lines_To}) s->setValue(last);
        const std::string selected = editor::GetSelText(*model);
        if (selected.find_first_of("\r\n") != std::string::npos) {
            if (CHK_Repl_All->isChecked()) CHK_Repl_Forward->setChecked(true);
            UpdateReplaceScopeControls();
            RAD_Repl_Selected->setEnabled(true);
            RAD_Repl_Selected->setChecked(true);
        } else {
            LST_Find->setEditText(FromAnsi(selected));
            LST_ReplF->setEditText(FromAnsi(selected));
            LST_ReplT->setEditText(FromAnsi(LastSearchState().LastReplaceWithText));
        }
    } else {
        const TLastSearchState& last = LastSearchState();
        LST_Find->setEditText(FromAnsi(last.LastFindText));
        LST_ReplF->setEditText(FromAnsi(last.LastReplaceFromText));
        LST_ReplT->setEditText(FromAnsi(last.LastReplaceWithText));
        UpdateLineLimits();
        const int caretLine = model ? model->GetCaretLine() + 1 : 1;
        const int lines = model ? model->GetLineCount() : 1;
        for (QSpinBox* s : {SPN_Find_Lines_From, SPN_Repl_Lines_From}) s->setValue(caretLine);
        for (QSpinBox* s : {SPN_Find_Lines_To, SPN_Repl_Lines_To}) s->setValue(lines);
    }
    QComboBox* box = ActivePage() == pgReplace ? LST_ReplF : LST_Find;
    box->lineEdit()->selectAll();
    FormActivate();
}

void TIdzDoEDlg::FormActivate() {
    switch (ActivePage()) {
    case pgGoTo:
        if (RAD_Linia->isChecked()) SPN_Linia->setFocus();
        else if (RAD_Zakladka->isChecked()) LST_Zakladka->setFocus();
        else if (RAD_Zakladka_Custom->isChecked()) LST_Zakladka_Custom->setFocus();
        RefreshMemo();
        break;
    case pgFind: LST_Find->setFocus(); break;
    case pgReplace: LST_ReplF->setFocus(); break;
    }
    UpdateFindScopeControls();
    UpdateReplaceScopeControls();
}

void TIdzDoEDlg::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() != QEvent::ActivationChange) return;
    if (isActiveWindow()) FormActivate();
    else ResetScope();
}

// ---- keeping the tabs consistent

void TIdzDoEDlg::ApplyRegExpRule() {
    const bool regexp = CHK_Find_RegExp->isChecked();
    for (QWidget* w : {static_cast<QWidget*>(CHK_Find_WholeWordsOnly), static_cast<QWidget*>(CHK_Repl_WholeWordsOnly),
                       static_cast<QWidget*>(CHK_Find_Back), static_cast<QWidget*>(CHK_Repl_Back)})
        w->setEnabled(!regexp);
    if (regexp && CHK_Find_Back->isChecked()) CHK_Find_Forward->setChecked(true);
}

void TIdzDoEDlg::UpdateFindScopeControls() { UpdateScopeControls(false); }
void TIdzDoEDlg::UpdateReplaceScopeControls() { UpdateScopeControls(true); }

void TIdzDoEDlg::UpdateScopeControls(bool replaceTab) {
    QRadioButton* all = replaceTab ? CHK_Repl_All : CHK_Find_All;
    QRadioButton* scopeAll = replaceTab ? RAD_Repl_All : RAD_Find_All;
    QRadioButton* scopeSel = replaceTab ? RAD_Repl_Selected : RAD_Find_Selected;
    QRadioButton* scopeLines = replaceTab ? RAD_Repl_Lines : RAD_Find_Lines;
    const bool everywhere = all->isChecked();
    bool streamSelection = false;
    if (TFileObject* doc = Document(); doc && doc->MemoSource) {
        editor::TCustomMemoSource& m = *doc->MemoSource;
        streamSelection = m.HasSelection() && m.SelectionType() != editor::stBlockSel && editor::GetSelLength(m) > 0;
    }
    scopeSel->setEnabled(!everywhere && streamSelection);
    scopeLines->setEnabled(!everywhere);
    if (!replaceTab) LBL_Find_Lines_To->setEnabled(!everywhere);
    if (everywhere && (scopeSel->isChecked() || scopeLines->isChecked())) scopeAll->setChecked(true);
    if (scopeSel->isChecked() && !scopeSel->isEnabled()) scopeAll->setChecked(true);
}

void TIdzDoEDlg::UpdateLineRangeControls() {
    const bool find = RAD_Find_Lines->isChecked();
    const bool repl = RAD_Repl_Lines->isChecked();
    SPN_Find_Lines_From->setEnabled(find);
    SPN_Find_Lines_To->setEnabled(find);
    SPN_Repl_Lines_From->setEnabled(repl);
    SPN_Repl_Lines_To->setEnabled(repl);
}

void TIdzDoEDlg::LineFieldDone(QSpinBox* field, QSpinBox* twin) {
    UpdateLineLimits();
    if (field->value() != 0) twin->setValue(field->value());
    ResetScope();
}

void TIdzDoEDlg::TextChanged(bool replacementBox) {
    if (applyingTemplate_[replacementBox ? 1 : 0]) return;
    LST_SzukajPresets->setCurrentIndex(0);
    BTN_SzukajPreset_Del->setEnabled(false);
    ResetScope();
}

void TIdzDoEDlg::NotebookChange() {
    ResetScope();
    const TPage page = ActivePage();
    const bool templates = page != pgGoTo;
    LBL_SzukajPresets->setEnabled(templates);
    LST_SzukajPresets->setEnabled(templates);
    BTN_SzukajPreset_Add->setEnabled(templates);
    BTN_SzukajPreset_Del->setEnabled(templates && LST_SzukajPresets->currentIndex() > 0);
    BTN_SzukajPresets_AllReplace->setEnabled(page == pgReplace);
    for (QPushButton* b : {Przycisk_OK, BTN_Find, BTN_Replace}) b->setDefault(false);
    (page == pgGoTo ? Przycisk_OK : page == pgFind ? BTN_Find : BTN_Replace)->setDefault(true);
}

void TIdzDoEDlg::ResetScope() {
    if (engine_) engine_->ResetScope();
}

bool TIdzDoEDlg::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        const bool plain = !(key->modifiers() & (Qt::ShiftModifier | Qt::AltModifier | Qt::ControlModifier));
        if (enter && plain && watched == LST_Find->lineEdit()) {
            BTN_Find->click();
            return true;
        }
        if (enter && plain && (watched == LST_ReplF->lineEdit() || watched == LST_ReplT->lineEdit())) {
            BTN_Replace->click();
            return true;
        }
        if (enter && watched == SPN_Linia) return true;  // acted on when released
    } else if (event->type() == QEvent::KeyRelease && watched == SPN_Linia) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            Przycisk_OK->click();
            return true;
        }
    } else if (event->type() == QEvent::FocusIn) {
        if (watched == SPN_Linia) {
            RAD_Linia->setChecked(true);
            UpdateLineLimits();
        } else if (watched == LST_Zakladka) {
            RAD_Zakladka->setChecked(true);
        } else if (watched == LST_Zakladka_Custom) {
            RAD_Zakladka_Custom->setChecked(true);
        } else if (watched == LST_TodoItem) {
            RAD_TodoItem->setChecked(true);
        } else if (qobject_cast<QSpinBox*>(watched)) {
            UpdateLineLimits();
            ResetScope();
        }
    } else if (event->type() == QEvent::FocusOut) {
        // Leaving one search box carries its text over to the other tab's.
        if (watched == LST_Find->lineEdit()) LST_ReplF->setEditText(LST_Find->currentText());
        else if (watched == LST_ReplF->lineEdit()) LST_Find->setEditText(LST_ReplF->currentText());
    }
    return QDialog::eventFilter(watched, event);
}

void TIdzDoEDlg::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    // Enter is handled by the boxes themselves; the default button takes the rest.
    QDialog::keyPressEvent(event);
}

void TIdzDoEDlg::reject() { close(); }

// ---- the document and its engine

TFileObject* TIdzDoEDlg::Document() const {
    TFileObjects& list = FileObjects();
    return list.GetDocument(list.GetActiveIndex());
}

editor::TCustomDCMemo* TIdzDoEDlg::Editor() const { return hooks_.ActiveEditor ? hooks_.ActiveEditor() : nullptr; }

TSearchEngine* TIdzDoEDlg::Engine() {
    TFileObject* doc = Document();
    if (!doc || !doc->MemoSource) return nullptr;
    if (!engine_ || engineModel_ != doc->MemoSource.get()) {
        engine_ = std::make_unique<TSearchEngine>(*doc->MemoSource);
        engineModel_ = doc->MemoSource.get();
        // Every match the engine selects is kept in view, before a question too.
        engine_->OnMakeVisible = [this](int, int) { KeepFoundTextVisible(); };
        engine_->OnAskReplace = [](const std::string& found, const std::string& replacement) {
            const std::string text = Txt("Czy zamienić to wystąpienie ciągu \"") + found + Txt("\" na \"") +
                                     replacement + "\"?";
            const int answer = AskQuestion(Txt("Pytanie"), text, kAskYesNoCancel);
            return answer == mrYes ? TAnswer::Yes : answer == mrNo ? TAnswer::No : TAnswer::Cancel;
        };
    }
    return engine_.get();
}

TFindOptions TIdzDoEDlg::FindOptions(bool replaceTab) const {
    TFindOptions o;
    o.Text = Ansi(replaceTab ? LST_ReplF->currentText() : LST_Find->currentText());
    o.Replacement = Ansi(LST_ReplT->currentText());
    o.CaseSensitive = CHK_Find_Case->isChecked();
    o.RegExp = CHK_Find_RegExp->isChecked();
    o.WholeWords = CHK_Find_WholeWordsOnly->isChecked() && !o.RegExp;
    o.Direction = CHK_Find_All->isChecked()    ? TSearchDirection::Everywhere
                  : CHK_Find_Back->isChecked() ? TSearchDirection::Backward
                                               : TSearchDirection::Forward;
    o.Scope = RAD_Find_Selected->isChecked() ? TSearchScope::Selection
              : RAD_Find_Lines->isChecked()  ? TSearchScope::Lines
                                             : TSearchScope::Document;
    QSpinBox* from = replaceTab ? SPN_Repl_Lines_From : SPN_Find_Lines_From;
    QSpinBox* to = replaceTab ? SPN_Repl_Lines_To : SPN_Find_Lines_To;
    o.LinesFrom = from->value();
    o.LinesTo = to->value();
    o.Extended = true;
    return o;
}

void TIdzDoEDlg::RememberView() {
    if (editor::TCustomDCMemo* e = Editor()) {
        keptTop_ = e->TopLine();
        keptLeft_ = e->LeftCol();
    }
}

void TIdzDoEDlg::RestoreView() {
    if (editor::TCustomDCMemo* e = Editor()) {
        e->View().SetTopLine(keptTop_);
        e->View().SetLeftCol(keptLeft_);
    }
}

bool TIdzDoEDlg::ReportInputError(TSearchResult result, bool replaceTab) {
    switch (result) {
    case TSearchResult::EmptySearchText: Warn(kMsgEmptySearchText); return true;
    case TSearchResult::NoSelection: Warn(kMsgNoSelection); return true;
    case TSearchResult::BadLineRange: Warn(kMsgBadLineRange); return true;
    case TSearchResult::BadExpression: {
        // The caret goes where the engine stopped reading the expression.
        QComboBox* box = replaceTab ? LST_ReplF : LST_Find;
        box->setFocus();
        box->lineEdit()->deselect();
        box->lineEdit()->setCursorPosition(engine_ ? engine_->LastErrorOffset() : 0);
        ShowMessage(TMessageKind::Error, Txt("Błąd!"),
                    Txt(kMsgBadExpression) + "\r\n\r\n" + (engine_ ? engine_->LastError() : std::string()));
        return true;
    }
    case TSearchResult::TooComplex:
        ShowMessage(TMessageKind::Error, Txt("Błąd!"), Txt(kMsgExpressionTooComplex));
        return true;
    default: return false;
    }
}

void TIdzDoEDlg::ReportNotFound(TSearchScope scope, const char* wholeDocumentMessage) {
    Inform(scope == TSearchScope::Document ? wholeDocumentMessage : NotFoundMessage(scope));
}

void TIdzDoEDlg::AfterAction(QComboBox* searchBox) {
    if (RAD_FindFocusEditor->isChecked()) {
        if (hooks_.FocusEditor) hooks_.FocusEditor();
    } else if (RAD_FindFocusThisWindow->isChecked()) {
        activateWindow();
        searchBox->setFocus();
    } else if (RAD_FindCloseWindow->isChecked()) {
        close();
    }
}

// ---- keeping the match in view

void TIdzDoEDlg::KeepFoundTextVisible() {
    editor::TCustomDCMemo* e = Editor();
    TFileObject* doc = Document();
    if (!e || !doc || !doc->MemoSource) return;
    if (!foundation::ReadSettingBool("Main", "TryToMoveSearchWindow", true)) return;
    editor::TCustomMemoSource& m = *doc->MemoSource;
    editor::TMemoView& view = e->View();
    const int row = m.HasSelection() ? view.TextToDisplay(editor::OffsetToPoint(m, editor::GetSelStart(m))).Row : 0;
    const int top = std::max(row - 4, 0);
    if (top == 0 || top + view.VisibleLineCount() < view.LastDisplayRow() + 1) view.SetTopLine(top);
    else view.SetTopLine(std::max(view.LastDisplayRow() + 1 - view.VisibleLineCount(), 0));
    MoveAwayFromFoundText();
}

void TIdzDoEDlg::MoveAwayFromFoundText() {
    editor::TCustomDCMemo* e = Editor();
    TFileObject* doc = Document();
    if (!e || !doc || !doc->MemoSource || !isVisible()) return;
    editor::TCustomMemoSource& m = *doc->MemoSource;
    editor::TMemoView& view = e->View();
    editor::TPoint a = m.GetCaretPoint();
    editor::TPoint b = a;
    if (m.HasSelection()) {
        const int64_t start = editor::GetSelStart(m);
        a = editor::OffsetToPoint(m, start);
        b = editor::OffsetToPoint(m, start + editor::GetSelLength(m));
    }
    const editor::TPixelPoint pa = view.TextPosToPixel(a);
    const editor::TPixelPoint pb = view.TextPosToPixel(b);
    QWidget* client = e->viewport();
    const QPoint ga = client->mapToGlobal(QPoint(pa.X, pa.Y));
    const QPoint gb = client->mapToGlobal(QPoint(pb.X, pb.Y));
    const int left = std::min(ga.x(), gb.x());
    const int right = std::max(ga.x(), gb.x());
    const int top = std::min(ga.y(), gb.y());
    const int bottom = std::max(ga.y(), gb.y()) + view.LineHeight();
    const QRect frame = frameGeometry();
    const int w = frame.width();
    const int h = frame.height();
    auto covers = [&](int x, int y) { return y < bottom && top < y + h && x < right && left < x + w; };
    if (!covers(frame.x(), frame.y())) return;
    QScreen* screen = this->screen() ? this->screen() : QApplication::primaryScreen();
    if (!screen) return;
    const QRect mon = screen->availableGeometry();
    const QPoint editorLeft = e->mapToGlobal(QPoint(0, 0));
    int x = editorLeft.x() + (e->width() - w) / 2;
    int y = mon.y() + mon.height() < bottom + h ? top - h
                                                : bottom + std::min(mon.y() + mon.height() - bottom - h, 2 * view.LineHeight());
    x = std::max(x, mon.x());
    y = std::max(y, mon.y());
    if (x + w > mon.x() + mon.width()) x = mon.x() + mon.width() - w;
    if (y + h > mon.y() + mon.height()) y = mon.y() + mon.height() - h;
    if (!covers(x, y)) move(x, y);
}

// ---- the actions

void TIdzDoEDlg::BTN_FindClick(bool fromReplaceTab) {
    const foundation::TBoxOwnerScope boxOwner(this);
    TSearchEngine* engine = Engine();
    if (!engine) return;
    QComboBox* box = fromReplaceTab ? LST_ReplF : LST_Find;
    box->setFocus();
    // "Tak" searches the rest of the document once; nothing there ends the search.
    bool restSearched = false;
    for (;;) {
        const TFindOptions o = FindOptions(fromReplaceTab);
        const bool everywhere = o.Direction == TSearchDirection::Everywhere;
        if (everywhere) RememberView();
        const TSearchResult r = engine->Find(o);
        if (ReportInputError(r, fromReplaceTab)) return;
        foundation::AddComboHistoryItem(box, box->currentText());
        if (r == TSearchResult::Found) {
            if (RAD_FindFocusEditor->isChecked() && hooks_.FocusEditor) hooks_.FocusEditor();
            if (everywhere) {
                CHK_Find_Forward->setChecked(true);
                (ActivePage() == pgReplace ? CHK_Repl_Forward : CHK_Find_Forward)->setFocus();
            }
            if (RAD_FindCloseWindow->isChecked()) close();
            return;
        }
        if (everywhere) RestoreView();
        if (o.Scope != TSearchScope::Document || everywhere || restSearched) {
            ReportNotFound(o.Scope, kMsgNotFoundInDocument);
            break;
        }
        if (AskQuestion(Txt("Pytanie"), Txt(kMsgSearchRestQuestion), kAskYesNo) != mrYes) {
            activateWindow();
            break;
        }
        restSearched = true;
        editor::TCustomMemoSource& m = *Document()->MemoSource;
        m.ClearSelection();
        if (o.Direction == TSearchDirection::Backward) m.JumpToTextEnd();
        else m.JumpToTextStart();
    }
    if (RAD_FindFocusEditor->isChecked()) {
        if (hooks_.FocusEditor) hooks_.FocusEditor();
    } else if (RAD_FindFocusThisWindow->isChecked()) {
        LST_Find->setFocus();
    } else {
        close();
    }
}

void TIdzDoEDlg::BTN_ReplaceClick() {
    const foundation::TBoxOwnerScope boxOwner(this);
    TSearchEngine* engine = Engine();
    if (!engine) return;
    const TFindOptions o = FindOptions(true);
    const bool everywhere = o.Direction == TSearchDirection::Everywhere;
    // Whether the selection is an occurrence decides between "replaced, none further" and
    // "none at all" when nothing more is found.
    bool willReplace = false;
    if (!everywhere && !o.Text.empty()) {
        std::string searchText = o.Text;
        for (size_t p; (p = searchText.find("\r\n")) != std::string::npos;) searchText.erase(p + 1, 1);
        int s = 0, l = 0;
        if (!o.RegExp || engine->Engine().Compile(searchText, !o.CaseSensitive, o.Extended))
            willReplace = engine->SelectionMatches(o, searchText, s, l);
    }
    if (everywhere) RememberView();
    const TSearchResult r = engine->Replace(o);
    if (ReportInputError(r, true)) return;
    foundation::AddComboHistoryItem(LST_Find, LST_ReplF->currentText());
    LST_Find->setEditText(LST_ReplF->currentText());
    if (everywhere) CHK_Find_Forward->setChecked(true);
    if (r == TSearchResult::Found) {
        if (RAD_FindFocusEditor->isChecked() && hooks_.FocusEditor) hooks_.FocusEditor();
        if (everywhere) (ActivePage() == pgReplace ? CHK_Repl_Forward : CHK_Find_Forward)->setFocus();
        if (RAD_FindCloseWindow->isChecked()) close();
        return;
    }
    if (everywhere) RestoreView();
    if (willReplace) Inform(kMsgSearchFinished);
    else ReportNotFound(o.Scope, kMsgNotFoundInDocument);
    AfterAction(LST_ReplF);
}

void TIdzDoEDlg::BTN_ReplAllClick() {
    const foundation::TBoxOwnerScope boxOwner(this);
    TSearchEngine* engine = Engine();
    if (!engine) return;
    const TFindOptions o = FindOptions(true);
    const bool everywhere = o.Direction == TSearchDirection::Everywhere;
    if (everywhere) RememberView();
    int count = 0;
    const TSearchResult r = engine->ReplaceAll(o, CHK_Repl_Ask->isChecked(), count);
    if (ReportInputError(r, true)) return;
    foundation::AddComboHistoryItem(LST_Find, LST_Find->currentText());
    if (everywhere) RestoreView();
    if (count > 0 && !CHK_Repl_Ask->isChecked()) {
        const std::string message = ReplacedMessage(count, LST_ReplF->currentText().toStdString(),
                                                    LST_ReplT->currentText().toStdString());
        ShowMessage(TMessageKind::Information, Txt("Informacja"), Txt(message.c_str()));
    } else if (count == 0 && r == TSearchResult::NotFound) {
        ReportNotFound(o.Scope, kMsgNotFoundInDocument);
    }
    if (RAD_FindFocusThisWindow->isChecked()) LST_ReplF->setFocus();
    else if (RAD_FindCloseWindow->isChecked()) close();
}

// ---- templates

bool TIdzDoEDlg::ReadPreset(const std::string& name, std::string& search, std::string& replacement,
                            bool& hasReplacement) const {
    const std::string raw = foundation::ReadSettingString(kIdzDoEDlgPresets, name, kMissingTemplate);
    if (raw == kMissingTemplate) return false;
    search = foundation::DecodePresetText(raw);
    const std::string down = foundation::ReadSettingString(kIdzDoEDlgPresets, name + "_down", kMissingTemplate);
    hasReplacement = down != kMissingTemplate;
    replacement = hasReplacement ? foundation::DecodePresetText(down) : std::string();
    return true;
}

void TIdzDoEDlg::LST_SzukajPresetsChange() {
    if (ActivePage() == pgGoTo) return;
    const int index = LST_SzukajPresets->currentIndex();
    BTN_SzukajPreset_Del->setEnabled(index > 0);
    if (index <= 0) return;
    std::string search, replacement;
    bool hasReplacement = false;
    if (!ReadPreset(Ansi(LST_SzukajPresets->currentText()), search, replacement, hasReplacement)) {
        Fail("Wskazany szablon wyszukiwania nie istnieje!");
        return;
    }
    applyingTemplate_[0] = applyingTemplate_[1] = true;
    if (ActivePage() == pgFind) {
        LST_Find->setEditText(FromAnsi(search));
    } else {
        LST_ReplF->setEditText(FromAnsi(search));
        if (!replacement.empty()) LST_ReplT->setEditText(FromAnsi(replacement));
    }
    applyingTemplate_[0] = applyingTemplate_[1] = false;
}

void TIdzDoEDlg::BTN_SzukajPreset_AddClick() {
    const foundation::TBoxOwnerScope boxOwner(this);
    if (ActivePage() == pgGoTo) return;
    std::string name;
    if (!hooks_.AskTemplateName || !hooks_.AskTemplateName(name) || name.empty()) return;
    if (static_cast<unsigned char>(name[0]) <= 40) {
        Fail("Podano nieprawidłową nazwę szablonu!");
        return;
    }
    const QString shown = FromAnsi(name);
    for (int i = 0; i < LST_SzukajPresets->count(); ++i) {
        if (LST_SzukajPresets->itemText(i).compare(shown, Qt::CaseInsensitive) == 0) {
            Fail("Szablon o takiej nazwie już istnieje!");
            return;
        }
    }
    const bool replace = ActivePage() == pgReplace;
    foundation::WriteSettingString(kIdzDoEDlgPresets, name,
                                   foundation::EncodePresetText(Ansi((replace ? LST_ReplF : LST_Find)->currentText())));
    if (replace)
        foundation::WriteSettingString(kIdzDoEDlgPresets, name + "_down",
                                       foundation::EncodePresetText(Ansi(LST_ReplT->currentText())));
    // Sorted after "(własny)", which stays first.
    int at = 1;
    while (at < LST_SzukajPresets->count() && LST_SzukajPresets->itemText(at).compare(shown, Qt::CaseInsensitive) < 0)
        ++at;
    LST_SzukajPresets->insertItem(at, shown);
    LST_SzukajPresets->setCurrentIndex(at);
    BTN_SzukajPreset_Del->setEnabled(true);
}

void TIdzDoEDlg::BTN_SzukajPreset_DelClick() {
    const foundation::TBoxOwnerScope boxOwner(this);
    const int index = LST_SzukajPresets->currentIndex();
    if (index <= 0) return;
    const std::string name = Ansi(LST_SzukajPresets->currentText());
    foundation::DeleteSettingValue(kIdzDoEDlgPresets, name);
    foundation::DeleteSettingValue(kIdzDoEDlgPresets, name + "_down");
    LST_SzukajPresets->removeItem(index);
    LST_SzukajPresets->setCurrentIndex(0);
    BTN_SzukajPreset_Del->setEnabled(false);
}

void TIdzDoEDlg::BTN_SzukajPresets_AllReplaceClick() {
    const foundation::TBoxOwnerScope boxOwner(this);
    if (ActivePage() != pgReplace) return;
    for (int i = 0; i < LST_SzukajPresets->count(); ++i) {
        std::string search, replacement;
        bool hasReplacement = false;
        if (!ReadPreset(Ansi(LST_SzukajPresets->itemText(i)), search, replacement, hasReplacement)) continue;
        LST_ReplF->setEditText(FromAnsi(search));
        LST_ReplT->setEditText(FromAnsi(replacement));
        BTN_ReplAll->click();
    }
}

void TIdzDoEDlg::BTN_Historia_Usun_FindReplClick() {
    const foundation::TBoxOwnerScope boxOwner(this);
    if (AskQuestion(Txt("Pytanie"), Txt("Czy na pewno chcesz usunąć historię wyszukiwanych elementów?"), kAskYesNo) !=
        mrYes)
        return;
    const QString find = LST_Find->currentText(), from = LST_ReplF->currentText(), with = LST_ReplT->currentText();
    for (QComboBox* box : {LST_Find, LST_ReplF, LST_ReplT}) box->clear();
    LST_Find->setEditText(find);
    LST_ReplF->setEditText(from);
    LST_ReplT->setEditText(with);
    foundation::SaveHistoryList("FIND", "");
    foundation::SaveHistoryList("REPLACE_A", "");
    foundation::SaveHistoryList("REPLACE_B", "");
}

// ---- go to

void TIdzDoEDlg::RAD_EtykChange(int tag) {
    if (ActivePage() != pgGoTo) return;
    switch (tag) {
    case 1: SPN_Linia->setFocus(); break;
    case 2: LST_Zakladka->setFocus(); break;
    case 3: LST_Zakladka_Custom->setFocus(); break;
    case 4: LST_TodoItem->setFocus(); break;
    default: break;
    }
}

void TIdzDoEDlg::RefreshMemo() {
    LST_Zakladka->clear();
    LST_Zakladka_Custom->clear();
    LST_TodoItem->clear();
    if (TFileObject* doc = Document(); doc && doc->MemoSource) {
        for (int n = 1; n <= 10; ++n) {
            editor::TPoint p;
            if (doc->MemoSource->GetBookmark(n, p)) LST_Zakladka->addItem(Q("zakładka %1").arg(n));
        }
        for (const auto& b : doc->CustomBookmarks) LST_Zakladka_Custom->addItem(FromAnsi(b->Name));
        QStringList todo;
        for (const auto& t : doc->TodoItems) todo << FromAnsi(t->Name);
        todo.sort();
        LST_TodoItem->addItems(todo);
    }
    UpdateLineLimits();
}

void TIdzDoEDlg::UpdateLineLimits() {
    TFileObject* doc = Document();
    const int lines = doc && doc->MemoSource ? doc->MemoSource->GetLineCount() : 0;
    // The range fields hold signed 16-bit numbers; the go-to line reaches every line.
    SPN_Linia->setMaximum(std::max(lines, 1));
    for (QSpinBox* s : {SPN_Find_Lines_From, SPN_Find_Lines_To, SPN_Repl_Lines_From, SPN_Repl_Lines_To})
        s->setMaximum(std::clamp(lines, 1, 32767));
    LBL_Max->setText(Q("Liczba wszystkich wierszy: %1").arg(lines > 0 ? QString::number(lines) : Q("(brak)")));
}

void TIdzDoEDlg::Przycisk_OKClick() {
    const foundation::TBoxOwnerScope boxOwner(this);
    TFileObject* doc = Document();
    if (!doc || !doc->MemoSource) return;
    editor::TCustomMemoSource& m = *doc->MemoSource;
    if (RAD_Linia->isChecked()) {
        UpdateLineLimits();
        m.ClearSelection();
        m.SetCaretPoint({0, SPN_Linia->value() - 1});
        if (editor::TCustomDCMemo* e = Editor()) e->View().CenterCaretLine();
        if (hooks_.CaretMoved) hooks_.CaretMoved();
    } else if (RAD_Zakladka->isChecked()) {
        const QString entry = LST_Zakladka->currentText();
        if (entry.isEmpty() || !entry.back().isDigit()) return;
        const int digit = entry.back().digitValue();
        m.GotoBookmark(digit == 0 ? 10 : digit);
    } else if (RAD_Zakladka_Custom->isChecked()) {
        if (LST_Zakladka_Custom->currentIndex() < 0) return;
        doc->GoToCustomBookmark(Ansi(LST_Zakladka_Custom->currentText()));
    } else if (RAD_TodoItem->isChecked()) {
        if (LST_TodoItem->currentIndex() < 0) return;
        doc->GoToTodoItem(Ansi(LST_TodoItem->currentText()));
    }
    if (RAD_FindFocusEditor->isChecked()) {
        if (hooks_.FocusEditor) hooks_.FocusEditor();
    } else if (RAD_FindCloseWindow->isChecked()) {
        close();
    }
}

// ---- closing

void TIdzDoEDlg::closeEvent(QCloseEvent* event) {
    SaveState();
    QWidget::closeEvent(event);
}

void TIdzDoEDlg::SaveState() {
    if (!closed_) {
        closed_ = true;
        ResetScope();
        const std::string section = kIdzDoEDlgSection;
        const int kind = RAD_Zakladka->isChecked() ? 1 : RAD_Zakladka_Custom->isChecked() ? 2 : RAD_TodoItem->isChecked() ? 3 : 0;
        foundation::WriteSettingsAtomically([&] {
            foundation::WriteSettingInteger(section, "Left", x());
            foundation::WriteSettingInteger(section, "Top", y());
            foundation::WriteSettingInteger(section, "LinePosition", SPN_Linia->value());
            foundation::WriteSettingInteger(section, "Where_to_go", kind);
            foundation::WriteSettingBool(section, "Find_Case_Sensitive", CHK_Find_Case->isChecked());
            foundation::WriteSettingBool(section, "Find_Regular_expressions", CHK_Find_RegExp->isChecked());
            foundation::WriteSettingBool(section, "WholeWordsOnly", CHK_Find_WholeWordsOnly->isChecked());
            foundation::WriteSettingBool(section, "Find_Forward", CHK_Find_Forward->isChecked());
            foundation::WriteSettingBool(section, "Find_Backward", CHK_Find_Back->isChecked());
            foundation::WriteSettingBool(section, "Find_All", CHK_Find_All->isChecked());
            foundation::WriteSettingInteger(section, "FindFocusLocation",
                                            RAD_FindFocusEditor->isChecked() ? 1 : RAD_FindCloseWindow->isChecked() ? 3 : 2);
            foundation::WriteSettingBool(section, "Replace_Prompt", CHK_Repl_Ask->isChecked());
        });
        GoToKind = kind;
        for (QComboBox* box : {LST_Find, LST_ReplF, LST_ReplT}) {
            const QString text = box->currentText();
            foundation::AddComboHistoryItem(box, text);
            box->setEditText(text);
        }
        foundation::SaveComboHistory(LST_Find, "FIND");
        foundation::SaveComboHistory(LST_ReplF, "REPLACE_A");
        foundation::SaveComboHistory(LST_ReplT, "REPLACE_B");
    }
}

} // namespace documents
