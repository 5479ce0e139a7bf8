// The find, replace and go-to dialog (TIdzDoEDlg): its tabs and controls, and the wiring that keeps
// the Find and Replace tabs' twin options in step.
#include "documents/ui/find_dialog.h"

#include <functional>
#include <limits>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "documents/ui/find_dialog_shared.h"
#include "foundation/ui/help_topics.h"
#include "platform/ui/window_mnemonics.h"

namespace documents {

namespace {

// Builds the find, replace and go-to dialog in code and connects its controls to their handlers.
// The constructor creates the controls in BuildForm, links them in ConnectMirrors and then runs
// FormCreate. Find and Replace each own a full set of options, built by one shared routine, and
// the mirrors copy a change in either set to the other. The choice of what happens after a match
// and the templates sit below the tabs and serve the whole dialog.
constexpr int kHelpTopic = 510;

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

// A push button in a dialog is auto-default unless told otherwise, and Enter in a text field could
// then press it. Switching this off leaves Enter to the dialog's own handling.
QPushButton* FindDialogButton(const char* name, const char* caption, QWidget* parent) {
    auto* b = new QPushButton(Q(caption), parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

QComboBox* HistoryBox(const char* name, QWidget* parent) {
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    // Must come before lineEdit() is used below, since a combo box has a line edit only while it
    // is editable. NoInsert keeps Qt from adding typed text to the list on Enter, so the history
    // holds only what the program puts there.
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->setMinimumWidth(300);
    // A line edit cuts its text at 32,767 characters by default, without a word: a long
    // expression (an alternation of many words) must reach the search whole.
    c->lineEdit()->setMaxLength(std::numeric_limits<int>::max());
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
    // The spin box keeps its value within 1 to 32767; line numbers start at 1.
    s->setRange(1, 32767);
    return s;
}

// Ends the echo between twin controls: when A has set B, B's signal comes back to A, finds it
// already in that state and stops.
void SetChecked(QAbstractButton* b, bool on) {
    if (b->isChecked() != on) b->setChecked(on);
}

} // namespace

// The order of the calls matters. ConnectMirrors needs the controls BuildForm made, and connecting
// only afterwards keeps the initial settings from firing handlers on a half-built form. FormCreate
// runs last, so whatever it changes in the controls already passes through the mirrors.
TIdzDoEDlg::TIdzDoEDlg(TIdzDoEDlgHooks hooks, QWidget* owner)
    : QDialog(owner, Qt::Tool | Qt::WindowStaysOnTopHint), hooks_(std::move(hooks)) {
    setObjectName("IdzDoEDlg");
    // Closing destroys the dialog, so it must be created with new, and a pointer kept elsewhere is
    // invalid after close().
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(Q("Wyszukiwanie, zamiana, przenoszenie..."));
    BuildForm();
    ConnectMirrors();
    FormCreate();
    // A tool window also passes Alt and a letter to its owner's menu bar: its own letters first.
    platform::KeepMnemonicsInWindow(this);
}

// ---- the form

void TIdzDoEDlg::BuildForm() {
    Notebook = new QTabWidget(this);
    Notebook->setObjectName("Notebook");
    // Takes the pointer by reference so that it can fill the group members of the dialog directly.
    // The group belongs to the given parent and is deleted with it.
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
    // Builds one set of options into the given grid row, in columns 0 to 2. The repl flag only
    // chooses the object names; captions and layout are the same on both tabs. The groups go
    // straight into the caller's members, and the controls come back in the structure for the
    // caller to store.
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
        // The scope starts with the whole document, so its group always has a choice. The
        // direction buttons get no initial choice here.
        c.scopeAll->setChecked(true);
        c.from = LineField(repl ? "SPN_Repl_Lines_From" : "SPN_Find_Lines_From", range);
        c.to = LineField(repl ? "SPN_Repl_Lines_To" : "SPN_Find_Lines_To", range);
        c.toLabel = new QLabel(Q("do:"), range);
        // The scope buttons span all four columns, because the row below them needs four cells: a
        // label and a field for each end of the range.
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
        BTN_Find = FindDialogButton("BTN_Find", "&Znajdź", Tab_Find);
        grid->addWidget(BTN_Find, 0, 3);
        // Row 1, right under the search text; the two references make findDirection_ and
        // findScope_ the groups of this tab.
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
        BTN_ReplFind = FindDialogButton("BTN_ReplFind", "&Następny", TAB_FindRepl);
        grid->addWidget(BTN_ReplFind, 0, 3);
        grid->addWidget(new QLabel(Q("Zamień na:"), TAB_FindRepl), 1, 0);
        LST_ReplT = HistoryBox("LST_ReplT", TAB_FindRepl);
        grid->addWidget(LST_ReplT, 1, 1, 1, 2);
        // Created without a parent; addLayout below hands it to the grid, while the buttons belong
        // to the tab. It spans rows 1 and 2, beside the replacement text and the options.
        auto* buttons = new QVBoxLayout;
        // The letters marked with & differ across the whole dialog, tab titles included: Z, N, E,
        // W, S, M, D, R, H, P and A. A new caption needs another letter, since Qt does not press a
        // button whose shortcut is ambiguous.
        BTN_Replace = FindDialogButton("BTN_Replace", "Zami&eń", TAB_FindRepl);
        BTN_ReplAll = FindDialogButton("BTN_ReplAll", "&Wszystkie", TAB_FindRepl);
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
        // These ids are what RAD_EtykChange receives, so they must stay in step with it. Without
        // explicit ids the group would hand out negative ones.
        goToKind_->addButton(RAD_Linia, 1);
        goToKind_->addButton(RAD_Zakladka, 2);
        goToKind_->addButton(RAD_Zakladka_Custom, 3);
        goToKind_->addButton(RAD_TodoItem, 4);
        // Checking a button from code does not emit idClicked, so RAD_EtykChange is not run by
        // this line or by any later setChecked.
        RAD_Linia->setChecked(true);
        SPN_Linia = new QSpinBox(TAB_GoTo);
        SPN_Linia->setObjectName("SPN_Linia");
        // With this range the field can hold only 1 until a wider one is set for the document.
        SPN_Linia->setRange(1, 1);
        // The arrows move by ten lines, from 1 to 11 and then 21; any line in the range can still
        // be typed.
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
        Przycisk_OK = FindDialogButton("Przycisk_OK", "P&rzejdź", TAB_GoTo);
        grid->addWidget(Przycisk_OK, 1, 2);
        // The empty row 6 takes up the spare height, so that rows 0 to 5 stay together at the top
        // of the tab.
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
            // Added without ids, unlike the go-to buttons, so the choice has to be read from the
            // buttons themselves.
            afterMatch_->addButton(b);
            l->addWidget(b);
        }
        RAD_FindFocusEditor->setChecked(true);
    }
    // This layout and the bottom one have no parent until addLayout gives them to the main layout.
    // Their widgets are children of the dialog from the start.
    auto* templates = new QHBoxLayout;
    LBL_SzukajPresets = new QLabel(Q("Szablony:"), this);
    LST_SzukajPresets = ChoiceList("LST_SzukajPresets", this);
    LST_SzukajPresets->setMinimumWidth(220);
    BTN_SzukajPreset_Add = FindDialogButton("BTN_SzukajPreset_Add", "+", this);
    BTN_SzukajPreset_Add->setToolTip(Q("Dodaj szablon"));
    BTN_SzukajPreset_Del = FindDialogButton("BTN_SzukajPreset_Del", "-", this);
    BTN_SzukajPreset_Del->setToolTip(Q("Usuń szablon"));
    BTN_SzukajPresets_AllReplace = FindDialogButton("BTN_SzukajPresets_AllReplace", "Wykonaj wszystkie", this);
    templates->addWidget(LBL_SzukajPresets);
    templates->addWidget(LST_SzukajPresets, 1);
    templates->addWidget(BTN_SzukajPreset_Add);
    templates->addWidget(BTN_SzukajPreset_Del);
    templates->addWidget(BTN_SzukajPresets_AllReplace);

    auto* bottom = new QHBoxLayout;
    BTN_Historia_Usun_FindRepl = FindDialogButton("BTN_Historia_Usun_FindRepl", "Usuń &historię", this);
    Przycisk_Pomoc = FindDialogButton("Przycisk_Pomoc", "&Pomoc", this);
    Przycisk_Anuluj = FindDialogButton("Przycisk_Anuluj", "Z&amknij", this);
    bottom->addWidget(BTN_Historia_Usun_FindRepl);
    bottom->addStretch(1);
    bottom->addWidget(Przycisk_Pomoc);
    bottom->addWidget(Przycisk_Anuluj);

    auto* main = new QVBoxLayout(this);
    main->addWidget(Notebook);
    main->addWidget(after);
    main->addLayout(templates);
    main->addLayout(bottom);

    // The filter watches the line edits inside the combo boxes, so the event filter has to compare
    // the object it gets with lineEdit() and not with the box.
    for (QComboBox* box : {LST_Find, LST_ReplF, LST_ReplT}) box->lineEdit()->installEventFilter(this);
    SPN_Linia->installEventFilter(this);
    for (QSpinBox* s : {SPN_Find_Lines_From, SPN_Find_Lines_To, SPN_Repl_Lines_From, SPN_Repl_Lines_To})
        s->installEventFilter(this);
    // The casts give the list a single element type. SPN_Linia is already watched from above; Qt
    // keeps a filter object only once per watched object, so its events still arrive once.
    for (QWidget* w : {static_cast<QWidget*>(SPN_Linia), static_cast<QWidget*>(LST_Zakladka),
                       static_cast<QWidget*>(LST_Zakladka_Custom), static_cast<QWidget*>(LST_TodoItem)})
        w->installEventFilter(this);
}

// Connects each Find option with its Replace twin in both directions, then the remaining controls
// with their handlers. A new option that exists on both tabs needs a mirror here, or the tabs
// drift apart.
void TIdzDoEDlg::ConnectMirrors() {
    // Checking CHK_Find_Case sets CHK_Repl_Case, whose signal finds the first box already checked
    // and stops. The callback runs for both signals, and for radio buttons also for the one that
    // goes off, so it must bear being repeated. An exclusive group refuses to uncheck its chosen
    // button, so the twin group changes only when the newly chosen button is mirrored. The
    // handlers keep their own copy of the callback, which outlives this method.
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
    // One change of direction affects both tabs, so both are updated whichever one was clicked.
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
    // The null callback becomes an empty function, which the mirror tests before calling; these
    // options need nothing beyond the copying.
    mirror(CHK_Find_Case, CHK_Repl_Case, nullptr);
    mirror(CHK_Find_WholeWordsOnly, CHK_Repl_WholeWordsOnly, nullptr);
    mirror(CHK_Find_RegExp, CHK_Repl_RegExp, [this] { ApplyRegExpRule(); });
    mirror(RAD_Find_All, RAD_Repl_All, scope);
    mirror(RAD_Find_Selected, RAD_Repl_Selected, scope);
    mirror(RAD_Find_Lines, RAD_Repl_Lines, scope);

    // The edited field is passed first and its twin second, in all four connections.
    // editingFinished comes on Enter or when the field loses focus, so a half-typed number such as
    // the 1 of 120 is not handled.
    connect(SPN_Find_Lines_From, &QSpinBox::editingFinished, this,
            [this] { LineFieldDone(SPN_Find_Lines_From, SPN_Repl_Lines_From); });
    connect(SPN_Find_Lines_To, &QSpinBox::editingFinished, this,
            [this] { LineFieldDone(SPN_Find_Lines_To, SPN_Repl_Lines_To); });
    connect(SPN_Repl_Lines_From, &QSpinBox::editingFinished, this,
            [this] { LineFieldDone(SPN_Repl_Lines_From, SPN_Find_Lines_From); });
    connect(SPN_Repl_Lines_To, &QSpinBox::editingFinished, this,
            [this] { LineFieldDone(SPN_Repl_Lines_To, SPN_Find_Lines_To); });

    // Emitted when code changes the text as well as when the user types. The flag is false for
    // both search boxes and true for the replacement box.
    connect(LST_Find, &QComboBox::editTextChanged, this, [this] { TextChanged(false); });
    connect(LST_ReplF, &QComboBox::editTextChanged, this, [this] { TextChanged(false); });
    connect(LST_ReplT, &QComboBox::editTextChanged, this, [this] { TextChanged(true); });

    // Connected after the tabs were added, because adding the first tab already emits
    // currentChanged and would call NotebookChange too early.
    connect(Notebook, &QTabWidget::currentChanged, this, [this] { NotebookChange(); });
    // The flag tells which tab asked: false for Find, true for Replace. Both buttons share one
    // handler.
    connect(BTN_Find, &QPushButton::clicked, this, [this] { BTN_FindClick(false); });
    connect(BTN_ReplFind, &QPushButton::clicked, this, [this] { BTN_FindClick(true); });
    connect(BTN_Replace, &QPushButton::clicked, this, [this] { BTN_ReplaceClick(); });
    connect(BTN_ReplAll, &QPushButton::clicked, this, [this] { BTN_ReplAllClick(); });
    connect(Przycisk_OK, &QPushButton::clicked, this, [this] { Przycisk_OKClick(); });
    connect(Przycisk_Anuluj, &QPushButton::clicked, this, [this] { close(); });
    connect(Przycisk_Pomoc, &QPushButton::clicked, this, [] { foundation::OpenHelpTopic(kHelpTopic); });
    connect(BTN_Historia_Usun_FindRepl, &QPushButton::clicked, this, [this] { BTN_Historia_Usun_FindReplClick(); });
    // activated comes only from a choice by the user, and also when the same entry is picked
    // again, so a template can be applied twice in a row. Filling the list from code does not
    // trigger it.
    connect(LST_SzukajPresets, &QComboBox::activated, this, [this] { LST_SzukajPresetsChange(); });
    connect(BTN_SzukajPreset_Add, &QPushButton::clicked, this, [this] { BTN_SzukajPreset_AddClick(); });
    connect(BTN_SzukajPreset_Del, &QPushButton::clicked, this, [this] { BTN_SzukajPreset_DelClick(); });
    connect(BTN_SzukajPresets_AllReplace, &QPushButton::clicked, this,
            [this] { BTN_SzukajPresets_AllReplaceClick(); });
    connect(goToKind_, &QButtonGroup::idClicked, this, [this](int id) { RAD_EtykChange(id); });
}

} // namespace documents
