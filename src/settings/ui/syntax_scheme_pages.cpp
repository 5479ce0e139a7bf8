// The six block pages of the syntax scheme editor (TFRM_SyntaxSchemeEditor): their controls, showing a block and what is enabled.
#include "settings/ui/syntax_scheme_editor.h"

#include <algorithm>
#include <functional>
#include <string_view>

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/ui/input_boxes.h"
#include "platform/ansi_text.h"
#include "settings/scheme_editing.h"
#include "settings/ui/definition_editor_widgets.h"
#include "settings/ui/settings_pages.h"
#include "settings/ui/syntax_scheme_internals.h"

namespace settings::ui {

using editor::TSyntaxBlock;

// ---- pages

QCheckBox* TFRM_SyntaxSchemeEditor::Check(const char* name) const {
    // The object name is the key, so a name passed here has to match one given to NewCheck letter
    // for letter. An unknown name ends in nullptr, and callers in these pages use the result
    // without testing it.
    for (QCheckBox* c : checks_)
        if (c->objectName() == QLatin1String(name)) return c;
    return nullptr;
}

// Finds the list widget that serves a tag. A widget is registered once under its base tag, so 6
// and 7 lead to the list of tag 5, and 12 and 13 to that of tag 11. Use FullTag for the opposite
// direction, from the widget to the collection it shows now.
TFRM_SyntaxSchemeEditor::TokenList& TFRM_SyntaxSchemeEditor::List(int tag) {
    // Tags 5..7 share the number list, 11..13 the identifier list.
    const int base = tag >= 5 && tag <= 7 ? 5 : tag >= 11 && tag <= 13 ? 11 : tag;
    for (auto& l : lists_)
        if (l->tag == base) return *l;
    // An unregistered tag yields the first list built, the one with tag 9, and not an error. This
    // needs lists_ to be non-empty, so the pages must be built before any call.
    return *lists_.front();
}

// The keyword page has to be built last: BuildKeywordPage also connects the controls of all the
// other pages, through checks_, styleBoxes_ and lists_, which the earlier calls fill. A new page
// belongs before it, or its controls stay unconnected.
void TFRM_SyntaxSchemeEditor::BuildPages() {
    pgcBlockElems->addTab(BuildBlockPage(), Q("Blok"));
    pgcBlockElems->addTab(BuildCommentPage(), Q("Komentarz"));
    pgcBlockElems->addTab(BuildStringPage(), Q("Ciągi"));
    pgcBlockElems->addTab(BuildNumberPage(), Q("Liczby"));
    pgcBlockElems->addTab(BuildIdentPage(), Q("Identyfikatory"));
    pgcBlockElems->addTab(BuildKeywordPage(), Q("Słowa kluczowe"));
}

namespace {

// Creates a check box and registers it in `all`, which makes it reachable by Check and by the
// wiring loop in BuildKeywordPage. Placing it in a layout is left to the caller.
QCheckBox* NewCheck(QWidget* parent, std::vector<QCheckBox*>& all, const char* name, const char* caption) {
    auto* c = new QCheckBox(Q(caption), parent);
    c->setObjectName(name);
    all.push_back(c);
    return c;
}

// A style box with its "new style" button and, when clearable, its clear button, placed from
// `column` on; the buttons are named after the box.
TFRM_SyntaxSchemeEditor::StyleBox* NewStyleBox(QWidget* parent, std::vector<std::unique_ptr<TFRM_SyntaxSchemeEditor::StyleBox>>& all,
                                               QGridLayout* grid, int row, int column, const char* name, const char* hint,
                                               int TSyntaxBlock::*prop, bool clearable) {
    // The record is a plain pointer until it is put into `all` at the end, which then owns it. The
    // returned pointer is only for further setup by the caller. The widgets themselves belong to
    // `parent`.
    auto* s = new TFRM_SyntaxSchemeEditor::StyleBox;
    s->box = new QComboBox(parent);
    s->box->setObjectName(name);
    s->box->setToolTip(Q(hint));
    s->property = prop;
    grid->addWidget(s->box, row, column);
    // Drops the four characters of the "LST_" prefix: "LST_StyleText" gives "StyleText", so the
    // buttons become "BTN_NewStyle_StyleText" and "BTN_NewStyle_StyleTextClear". A box name must
    // therefore be at least four characters long, as substr throws beyond the end.
    const std::string base = std::string(name).substr(4);
    s->create = SchemeTool(parent, ("BTN_NewStyle_" + base).c_str(), "+", "Utworzenie nowego stylu");
    grid->addWidget(s->create, row, column + 1);
    // Without this `clear` stays null, so code that walks the style boxes has to test it first.
    if (clearable) {
        s->clear = SchemeTool(parent, ("BTN_NewStyle_" + base + "Clear").c_str(), "×", "Wyczyść wybór");
        grid->addWidget(s->clear, row, column + 2);
    }
    all.emplace_back(s);
    return s;
}

// The three modes of an affix list ("rgpPSNumbers_1" and on, after `name`); a click shows the mode.
QHBoxLayout* ModeRadios(QWidget* page, QObject* context, QRadioButton* (&radios)[3], const char* name,
                        const std::function<void(int)>& show) {
    // The layout is created without a parent; the caller's addLayout takes it over. The radio
    // buttons exclude each other because they share `page` as parent, so a second group on the
    // same page would need its own container or button group.
    auto* row = new QHBoxLayout;
    const char* captions[] = {"z prefiksami", "z sufiksami", "obydwa"};
    for (int i = 0; i < 3; ++i) {
        radios[i] = new QRadioButton(Q(captions[i]), page);
        // Names count from 1 while modes count from 0: "rgpPSNumbers_1" is mode 0, prefixes.
        radios[i]->setObjectName(QString::fromLatin1(name) + QString("_%1").arg(i + 1));
        row->addWidget(radios[i]);
        // `show` is captured by value, since the caller's std::function is a temporary that is
        // gone by the time of a click. Only a user's click gets here; setChecked in code does not
        // emit clicked, so ShowBlock calls the mode methods itself.
        QObject::connect(radios[i], &QRadioButton::clicked, context, [show, i] { show(i); });
    }
    return row;
}

} // namespace

// A token list with its buttons placed in `layout`.
static TFRM_SyntaxSchemeEditor::TokenList* MakeList(QWidget* parent, QLayout* layout, int tag, const char* name,
                                                    const char* hint) {
    // The caller must put the result into lists_, which takes ownership. No signals are connected
    // here; that happens for all lists together in BuildKeywordPage.
    auto* t = new TFRM_SyntaxSchemeEditor::TokenList;
    t->tag = tag;
    auto* bar = new QHBoxLayout;
    t->add = SchemeTool(parent, (std::string(name) + "_Add").c_str(), "+", "Dodaj");
    t->del = SchemeTool(parent, (std::string(name) + "_Del").c_str(), "−", "Usuń");
    t->edit = SchemeTool(parent, (std::string(name) + "_Edit").c_str(), "✎", "Edytuj");
    bar->addWidget(t->add);
    bar->addWidget(t->del);
    bar->addWidget(t->edit);
    bar->addStretch();
    layout->addItem(bar);
    t->list = new QListWidget(parent);
    t->list->setObjectName(name);
    t->list->setToolTip(Q(hint));
    // Dragging reorders only the rows of the widget. The rowsMoved handler connected in
    // BuildKeywordPage repeats the move in the block's collection, and the two must stay in the
    // same order because rows are used as indexes.
    t->list->setDragDropMode(QAbstractItemView::InternalMove);
    layout->addWidget(t->list);
    return t;
}

QWidget* TFRM_SyntaxSchemeEditor::BuildBlockPage() {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    auto* dl = new QVBoxLayout;
    dl->addWidget(new QLabel(Q("Separatory bloku"), page));
    // This is the first entry of lists_, which makes it the list that List returns for an
    // unregistered tag.
    lists_.emplace_back(MakeList(page, dl, 9, "lbxBlkDlmtrs", "Lista separatorów bloku"));
    grid->addLayout(dl, 0, 0, 3, 1);
    grid->addWidget(NewCheck(page, checks_, "chxCaseSens", "Rozróżniaj wielkość liter"), 0, 1);
    auto* meta = new QHBoxLayout;
    meta->addWidget(NewCheck(page, checks_, "chxUseMeta", "Używaj metasymbolu"));
    edtMetaSymbol = new QLineEdit(page);
    edtMetaSymbol->setObjectName("edtMetaSymbol");
    edtMetaSymbol->setToolTip(Q("Znak metasymbolu"));
    // The block keeps the meta symbol as a single char, so the field admits one character only.
    edtMetaSymbol->setMaxLength(1);
    edtMetaSymbol->setMaximumWidth(40);
    meta->addWidget(edtMetaSymbol);
    meta->addStretch();
    grid->addLayout(meta, 1, 1);
    auto* metaOpts = new QVBoxLayout;
    metaOpts->addWidget(NewCheck(page, checks_, "chxMetaEscape", "...jako znak ucieczki (escape char)"));
    metaOpts->addWidget(NewCheck(page, checks_, "chxMetaWrapLines", "...do zawijania długich linii"));
    grid->addLayout(metaOpts, 2, 1);
    auto* stylePanel = new QGroupBox(Q("Styl i kolorystyka"), page);
    auto* sg = new QGridLayout(stylePanel);
    const auto styleBox = [&](QGridLayout* g, int row, const char* label, const char* name, const char* hint,
                              int TSyntaxBlock::*prop, bool clearable, QWidget* owner) {
        // An empty label leaves column 0 free. The symbols row depends on that, because its check
        // box "chxUseSymbols" stands there in place of a label.
        if (*label) g->addWidget(new QLabel(Q(label), owner), row, 0);
        NewStyleBox(owner, styleBoxes_, g, row, 1, name, hint, prop, clearable)->box->setMinimumWidth(180);
    };
    styleBox(sg, 0, "Styl tekstu:", "LST_StyleText", "Lista stylów dla zwykłego tekstu", &TSyntaxBlock::FIText, true,
             stylePanel);
    sg->addWidget(NewCheck(stylePanel, checks_, "chxUseSymbols", "koloruj symbole"), 1, 0);
    styleBox(sg, 1, "", "LST_StyleSymbols", "Lista stylów dla symboli", &TSyntaxBlock::FISymbol, true, stylePanel);
    grid->addWidget(stylePanel, 3, 0, 1, 2);
    grid->setRowStretch(4, 1);

    // Numbers and identifiers have their boxes on their own pages; built here so that the
    // style boxes stay in one table.
    return page;
}

// Builds the two visible comment lists, tags 1 and 2, and a hidden panel that holds the list of
// tag 10 and the directive controls.
QWidget* TFRM_SyntaxSchemeEditor::BuildCommentPage() {
    auto* page = new QWidget;
    auto* l = new QVBoxLayout(page);
    l->addWidget(NewCheck(page, checks_, "chxUseComments", "Włącz kolorowanie komentarzy"));
    auto* row = new QHBoxLayout;
    auto* sl = new QVBoxLayout;
    sl->addWidget(NewCheck(page, checks_, "chxUseCommentsSL", "Komentarze jednoliniowe"));
    lists_.emplace_back(MakeList(page, sl, 1, "lbxDlmtrsSC", "Lista ograniczników komentarza jednoliniowego"));
    auto* ml = new QVBoxLayout;
    ml->addWidget(NewCheck(page, checks_, "chxUseCommentsML", "Komentarze wieloliniowe"));
    lists_.emplace_back(MakeList(page, ml, 2, "lbxDlmtrsMC", "Lista ograniczników komentarza wieloliniowego"));
    row->addLayout(sl);
    row->addLayout(ml);
    l->addLayout(row);
    // The panel of full-line comments and directives is kept hidden, as the form has it:
    // its values go through the pages untouched.
    auto* hidden = new QWidget(page);
    // The hidden controls must exist all the same: ShowBlock and UpdateEnabling reach them by name
    // and tag without testing. Without the list of tag 10, List(10) would return the block
    // delimiter list and UpdateEnabling would switch that one instead.
    hidden->setObjectName("PNL_Hidden");
    auto* hl = new QVBoxLayout(hidden);
    hl->addWidget(NewCheck(hidden, checks_, "chxUseCommentsFL", "Komentarz całoliniowy"));
    lists_.emplace_back(MakeList(hidden, hl, 10, "lbxDlmtrsFC", "Lista ograniczników komentarza całoliniowego"));
    hl->addWidget(NewCheck(hidden, checks_, "chxUseDirectives", "Podświetlaj dyrektywy"));
    hl->addWidget(new QLabel(Q("Prefiks dyrektywy:"), hidden));
    edtDrctvPrefix = new QLineEdit(hidden);
    edtDrctvPrefix->setObjectName("edtDrctvPrefix");
    edtDrctvPrefix->setMaxLength(64);
    hl->addWidget(edtDrctvPrefix);
    auto* hg = new QGridLayout;
    hl->addLayout(hg);
    // Not clearable, so this box has no clear button and its `clear` is null.
    NewStyleBox(hidden, styleBoxes_, hg, 0, 0, "LST_StyleDrctv", "", &TSyntaxBlock::FIDirective, false);
    hidden->hide();
    l->addWidget(hidden);
    return page;
}

QWidget* TFRM_SyntaxSchemeEditor::BuildStringPage() {
    auto* page = new QWidget;
    auto* l = new QVBoxLayout(page);
    QCheckBox* use = NewCheck(page, checks_, "chxUseStrings", "Włącz kolorowanie ciągów znaków");
    use->setToolTip(Q("Włącz kolorowanie ciągów"));
    l->addWidget(use);
    auto* row = new QHBoxLayout;
    auto* sl = new QVBoxLayout;
    sl->addWidget(NewCheck(page, checks_, "chxUseStringsSL", "Jednoliniowe ciągi znaków"));
    lists_.emplace_back(MakeList(page, sl, 3, "lbxDlmtrsSS", "Lista ograniczników ciągu jednoliniowego"));
    auto* ml = new QVBoxLayout;
    ml->addWidget(NewCheck(page, checks_, "chxUseStringsML", "Wieloliniowe ciągi znaków"));
    lists_.emplace_back(MakeList(page, ml, 4, "lbxDlmtrsMS", "Lista ograniczników ciągu wieloliniowego"));
    row->addLayout(sl);
    row->addLayout(ml);
    l->addLayout(row);
    return page;
}

QWidget* TFRM_SyntaxSchemeEditor::BuildNumberPage() {
    auto* page = new QWidget;
    auto* l = new QVBoxLayout(page);
    l->addWidget(NewCheck(page, checks_, "chxUseNumbers", "Włącz kolorowanie liczb"));
    auto* g = new QGridLayout;
    const auto box = [&](int row, const char* label, const char* name, const char* hint, int TSyntaxBlock::*prop,
                         bool clearable) {
        auto* lab = new QLabel(Q(label), page);
        // The label gets a name derived from its box, such as "LST_StyleFloatNumLabel", so that it
        // can be found again and hidden together with the box.
        lab->setObjectName(QString::fromLatin1(name) + "Label");
        g->addWidget(lab, row, 0);
        return NewStyleBox(page, styleBoxes_, g, row, 1, name, hint, prop, clearable);
    };
    box(0, "Dziesiętne", "LST_StyleIntNum", "Lista stylów dla liczb dziesiętnych", &TSyntaxBlock::FIIntNum, true);
    box(1, "Szesnastkowe", "LST_StyleHexNum", "Lista stylów dla liczb szesnastkowych", &TSyntaxBlock::FIHexNum, true);
    // The floating-point box is built and registered like the others but hidden, so it still takes
    // part in the common wiring and enabling. It is not clearable, which leaves just the box, the
    // create button and the label to hide.
    StyleBox* fl = box(2, "Zmiennoprzecinkowe:", "LST_StyleFloatNum", "", &TSyntaxBlock::FIFloatNum, false);
    fl->box->hide();
    fl->create->hide();
    page->findChild<QLabel*>("LST_StyleFloatNumLabel")->hide();
    l->addLayout(g);
    l->addWidget(new QLabel(Q("Specjalne"), page));
    l->addLayout(ModeRadios(page, this, rgpPSNumbers, "rgpPSNumbers", [this](int mode) { ShowNumberMode(mode); }));
    l->addWidget(NewCheck(page, checks_, "chxPSNumbers", "z prefiksami"));
    // The caption is empty because the meaning depends on the mode; ShowNumberMode sets the text
    // and hides the box in mode 0.
    l->addWidget(NewCheck(page, checks_, "chxPSNumOption", ""));
    // One widget serves three collections. It is registered as tag 5, and FullTag adds the
    // selected mode: 5 for prefixes, 6 for suffixes, 7 for pairs of both.
    lists_.emplace_back(MakeList(page, l, 5, "lbxDlmtrsPSNum", "Lista prefiksów i/lub sufiksów"));
    return page;
}

QWidget* TFRM_SyntaxSchemeEditor::BuildIdentPage() {
    auto* page = new QWidget;
    auto* l = new QVBoxLayout(page);
    l->addWidget(NewCheck(page, checks_, "chxUseIdentifiers", "Włącz kolorowanie identyfikatorów"));
    auto* g = new QGridLayout;
    NewStyleBox(page, styleBoxes_, g, 0, 0, "LST_StyleIdent", "Lista stylów dla identyfikatorów", &TSyntaxBlock::FIIdentifier, true);
    btnFirstChar = new QPushButton(Q("Pierwszy symbol"), page);
    btnFirstChar->setObjectName("btnFirstChar");
    btnFirstChar->setToolTip(Q("Określenie zestawu znaków"));
    btnOtherChar = new QPushButton(Q("Inne symbole"), page);
    btnOtherChar->setObjectName("btnOtherChar");
    btnOtherChar->setToolTip(Q("Określenie zestawu znaków"));
    g->addWidget(btnFirstChar, 1, 0);
    g->addWidget(btnOtherChar, 1, 1);
    l->addLayout(g);
    // The argument picks the set that EditCharSet changes: true for the first character of an
    // identifier, false for the following ones.
    connect(btnFirstChar, &QPushButton::clicked, this, [this] { EditCharSet(true); });
    connect(btnOtherChar, &QPushButton::clicked, this, [this] { EditCharSet(false); });
    l->addLayout(ModeRadios(page, this, rgpPSIdents, "rgpPSIdents", [this](int mode) { ShowIdentMode(mode); }));
    l->addWidget(NewCheck(page, checks_, "chxPSIdents", "z prefiksami"));
    // Shared by three collections like the number list: tag 11 plus the mode gives 11, 12 or 13.
    lists_.emplace_back(MakeList(page, l, 11, "lbxDlmtrsPSIdent", "Lista prefiksów i/lub sufiksów"));
    return page;
}

// Builds the keyword page and then connects the controls of every page. It relies on the earlier
// Build methods having run, since it uses edtMetaSymbol, edtDrctvPrefix and several check boxes by
// name without a null test.
QWidget* TFRM_SyntaxSchemeEditor::BuildKeywordPage() {
    auto* page = new QWidget;
    auto* l = new QVBoxLayout(page);
    l->addWidget(NewCheck(page, checks_, "chxUseKeywords", "Włącz kolorowanie słów kluczowych"));
    auto* row = new QHBoxLayout;
    auto* sets = new QVBoxLayout;
    sets->addWidget(new QLabel(Q("Zbiory"), page));
    lists_.emplace_back(MakeList(page, sets, 8, "lbxKWSets", "Zbiorty słów kluczowych"));
    auto* words = new QVBoxLayout;
    words->addWidget(new QLabel(Q("Bieżący zbiór słów kluczowych"), page));
    auto* bar = new QHBoxLayout;
    BTN_KW_Add = SchemeTool(page, "BTN_KW_Add", "+", "Dodaj");
    BTN_KW_Del = SchemeTool(page, "BTN_KW_Del", "−", "Usuń");
    BTN_KW_Edit = SchemeTool(page, "BTN_KW_Edit", "✎", "Edytuj");
    BTN_KW_Load = SchemeTool(page, "BTN_KW_Load", "⇩", "Wczytaj słowa kluczowe");
    BTN_KW_Save = SchemeTool(page, "BTN_KW_Save", "⇧", "Zapisz słowa kluczowe");
    for (QToolButton* b : {BTN_KW_Add, BTN_KW_Del, BTN_KW_Edit, BTN_KW_Load, BTN_KW_Save}) bar->addWidget(b);
    bar->addStretch();
    words->addLayout(bar);
    lbxKeywords = new QListWidget(page);
    lbxKeywords->setObjectName("lbxKeywords");
    lbxKeywords->setToolTip(Q("Lista słów kluczowych"));
    // Several keywords can be selected at once here, unlike in the token lists, which keep Qt's
    // single selection.
    lbxKeywords->setSelectionMode(QAbstractItemView::ExtendedSelection);
    words->addWidget(lbxKeywords);
    row->addLayout(sets, 1);
    row->addLayout(words, 2);
    l->addLayout(row);
    connect(BTN_KW_Add, &QToolButton::clicked, this, [this] { KeywordAdd(); });
    connect(BTN_KW_Edit, &QToolButton::clicked, this, [this] { KeywordEdit(); });
    connect(BTN_KW_Del, &QToolButton::clicked, this, [this] { KeywordRemove(); });
    connect(BTN_KW_Load, &QToolButton::clicked, this, [this] { KeywordLoad(); });
    connect(BTN_KW_Save, &QToolButton::clicked, this, [this] { KeywordSave(); });
    connect(lbxKeywords, &QListWidget::itemSelectionChanged, this, [this] { UpdateKeywordButtons(); });
    connect(lbxKeywords, &QListWidget::itemDoubleClicked, this, [this] {
        // A double click follows the state of the edit button, so it cannot start an edit that the
        // button itself would refuse.
        if (BTN_KW_Edit->isEnabled()) KeywordEdit();
    });

    // Wiring shared by every page, now that all controls exist.
    const auto flag = [](const char* name) -> bool TSyntaxBlock::* {
        // Maps a check box to the block field it switches directly. Four boxes are left out on
        // purpose of the loop below and get their own handlers: "chxMetaEscape" has no field of
        // its own, while "chxPSNumbers", "chxPSNumOption" and "chxPSIdents" write to a field that
        // depends on the mode. Strings are compared by content, not by pointer.
        static const std::pair<const char*, bool TSyntaxBlock::*> table[] = {
            {"chxCaseSens", &TSyntaxBlock::CaseSensitive},
            {"chxUseMeta", &TSyntaxBlock::UseMetaSymbol},
            {"chxMetaWrapLines", &TSyntaxBlock::UseMetaToWrapLines},
            {"chxUseSymbols", &TSyntaxBlock::UseSymbols},
            {"chxUseComments", &TSyntaxBlock::UseComments},
            {"chxUseCommentsSL", &TSyntaxBlock::UseSingleLineComments},
            {"chxUseCommentsML", &TSyntaxBlock::UseMultiLineComments},
            {"chxUseCommentsFL", &TSyntaxBlock::UseFullLineComments},
            {"chxUseDirectives", &TSyntaxBlock::UseLineDirectives},
            {"chxUseStrings", &TSyntaxBlock::UseStrings},
            {"chxUseStringsSL", &TSyntaxBlock::UseSingleLineStrings},
            {"chxUseStringsML", &TSyntaxBlock::UseMultiLineStrings},
            {"chxUseNumbers", &TSyntaxBlock::UseNumbers},
            {"chxUseIdentifiers", &TSyntaxBlock::UseIdentifiers},
            {"chxUseKeywords", &TSyntaxBlock::UseKeywords}};
        for (const auto& [n, p] : table)
            if (std::string_view(n) == name) return p;
        return nullptr;
    };
    for (QCheckBox* c : checks_) {
        const std::string name = c->objectName().toStdString();
        // The lookup happens once, when connecting; the handler keeps the member pointer. A null
        // member pointer counts as false, so boxes outside the table are skipped.
        if (bool TSyntaxBlock::*prop = flag(name.c_str())) {
            connect(c, &QCheckBox::clicked, this, [this, c, prop] {
                if (filling_) return;
                // The block is fetched at the time of the click, not captured, because the current
                // block changes while the connection stays.
                if (TSyntaxBlock* b = CurrentBlock()) b->*prop = c->isChecked();
                // Needed after each switch, since a box such as "chxUseComments" decides whether
                // its dependent boxes and lists are enabled.
                UpdateEnabling();
                MarkSchemeChanged();
            });
        }
    }
    // This box only mirrors "chxUseMeta". A click toggles it first, and the handler then puts it
    // back to the state of the main box.
    connect(Check("chxMetaEscape"), &QCheckBox::clicked, this, [this] {
        Check("chxMetaEscape")->setChecked(Check("chxUseMeta")->isChecked());
        MarkSchemeChanged();
    });
    connect(Check("chxPSNumbers"), &QCheckBox::clicked, this, [this](bool on) {
        TSyntaxBlock* b = CurrentBlock();
        if (!b || filling_) return;
        // The same box stands for three fields. With the suffix button selected the mode is 1, so
        // the click goes to UseSuffixedNumbers and leaves the other two as they were.
        const int mode = CurrentMode(true);
        (mode == 0 ? b->UsePrefixedNumbers : mode == 1 ? b->UseSuffixedNumbers : b->UsePrefixedSuffixedNumbers) = on;
        UpdateEnabling();
        MarkSchemeChanged();
    });
    connect(Check("chxPSNumOption"), &QCheckBox::clicked, this, [this](bool on) {
        TSyntaxBlock* b = CurrentBlock();
        if (!b || filling_) return;
        const int mode = CurrentMode(true);
        // The option means repeated suffixes in mode 1 and a joint prefix and suffix in mode 2. In
        // mode 0 the box is hidden and no field is written.
        if (mode == 1) b->UseMultipleNumSuffixes = on;
        if (mode == 2) b->UsePSNumComposition = on;
        UpdateEnabling();
        MarkSchemeChanged();
    });
    connect(Check("chxPSIdents"), &QCheckBox::clicked, this, [this](bool on) {
        TSyntaxBlock* b = CurrentBlock();
        if (!b || filling_) return;
        // Works as for numbers, but the mode comes from the identifier radio buttons: 0, 1 and 2
        // pick the prefixed, suffixed and combined field.
        const int mode = CurrentMode(false);
        (mode == 0 ? b->UsePrefixedIdentifiers : mode == 1 ? b->UseSuffixedIdentifiers : b->UsePrefixedSuffixedIdentifiers) =
            on;
        UpdateEnabling();
        MarkSchemeChanged();
    });
    // textEdited reports typing only, not setText, so filling the field in ShowBlock does not come
    // back here and no test of filling_ is needed.
    connect(edtMetaSymbol, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (TSyntaxBlock* b = CurrentBlock()) {
            const AnsiString t = QAnsi(text);
            // An emptied field is stored as '\0', which ShowBlock turns back into an empty field.
            // The test also keeps t[0] from being read on an empty string.
            b->MetaSymbol = t.empty() ? '\0' : t[0];
        }
        MarkSchemeChanged();
    });
    connect(edtDrctvPrefix, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (TSyntaxBlock* b = CurrentBlock()) b->LineDirectivePrefix = QAnsi(text);
        MarkSchemeChanged();
    });
    for (auto& s : styleBoxes_) {
        // The handlers keep the raw pointer to the record. It stays valid while styleBoxes_ owns
        // the record, even if the vector moves its unique_ptrs.
        StyleBox* sb = s.get();
        // activated is emitted for a user's choice only, so selecting an entry from code does not
        // write to the block.
        connect(sb->box, &QComboBox::activated, this, [this, sb] {
            if (TSyntaxBlock* b = CurrentBlock()) b->*(sb->property) = StyleIdFromCombo(sb->box);
            MarkSchemeChanged();
        });
        connect(sb->create, &QToolButton::clicked, this, [this, sb] {
            int id = -1;
            // When no style was created, the block keeps its style and the scheme is not marked as
            // changed.
            if (!CreateStyleFromCombo(sb->box, id)) return;
            if (TSyntaxBlock* b = CurrentBlock()) b->*(sb->property) = id;
            MarkSchemeChanged();
        });
        if (sb->clear)
            connect(sb->clear, &QToolButton::clicked, this, [this, sb] {
                // Index -1 deselects the entry in the combo box, and -1 is also the value stored
                // for no style. The property has to be written here because setCurrentIndex does
                // not emit activated.
                sb->box->setCurrentIndex(-1);
                if (TSyntaxBlock* b = CurrentBlock()) b->*(sb->property) = -1;
                MarkSchemeChanged();
            });
    }
    for (auto& t : lists_) {
        TokenList* tl = t.get();
        // The buttons pass on the base tag, for example 5 for any of the number lists. The mode is
        // not resolved at this point, in contrast to the check mark and drag handlers below, which
        // call FullTag.
        connect(tl->add, &QToolButton::clicked, this, [this, tl] { TokenAdd(tl->tag); });
        connect(tl->edit, &QToolButton::clicked, this, [this, tl] { TokenEdit(tl->tag); });
        connect(tl->del, &QToolButton::clicked, this, [this, tl] { TokenRemove(tl->tag); });
        // This signal also comes from changes made in code. Enabling is refreshed in either case,
        // as the delete and edit buttons depend on the current row, but the keyword set is only
        // reloaded when no filling is under way.
        connect(tl->list, &QListWidget::currentRowChanged, this, [this, tl] {
            UpdateEnabling();
            if (tl->tag == 8 && !filling_) KeywordSetSelected();
        });
        connect(tl->list, &QListWidget::itemDoubleClicked, this, [this, tl] {
            if (tl->edit->isEnabled()) TokenEdit(tl->tag);
        });
        connect(tl->list, &QListWidget::itemChanged, this, [this, tl](QListWidgetItem* item) {
            // itemChanged is also emitted when code sets up items, so without this test filling a
            // list would write back to the block and mark the scheme as changed.
            if (filling_) return;
            const int row = tl->list->row(item);
            const bool on = item->checkState() == Qt::Checked;
            TSyntaxBlock* b = CurrentBlock();
            if (!b || row < 0) return;
            // The row is used as an index into the collection shown now. With the number list in
            // mode 1, tag 5 becomes 6 and the check mark goes to NumSuffixes. A row beyond the end
            // of the collection is ignored.
            WithTokenList(*b, FullTag(tl->tag), [&](auto& collection) {
                if (row < static_cast<int>(collection.size())) collection[static_cast<size_t>(row)].UseToken = on;
            });
            MarkSchemeChanged();
        });
        // For rows A, B, C, dragging A to the end reports from 0, to 3, and the token goes to
        // index 2. Dragging C to the front reports from 2, to 0, and 0 is used unchanged.
        connect(tl->list->model(), &QAbstractItemModel::rowsMoved, this,
                [this, tl](const QModelIndex&, int from, int, const QModelIndex&, int to) {
                    if (filling_) return;
                    // Qt counts the destination before the move; the collection after it.
                    MoveToken(FullTag(tl->tag), from, to > from ? to - 1 : to);
                });
        // Passes the events of each list through this object's eventFilter before the list handles
        // them.
        tl->list->installEventFilter(this);
    }
    return page;
}

// Returns 0 both for the first button and when none is checked yet, so the result is always a
// valid offset for the tags and caption arrays.
int TFRM_SyntaxSchemeEditor::CurrentMode(bool numbers) const {
    QRadioButton* const* radios = numbers ? rgpPSNumbers : rgpPSIdents;
    for (int i = 0; i < 3; ++i)
        if (radios[i]->isChecked()) return i;
    return 0;
}

// Turns the tag of a widget into the tag of the collection it shows: 5 with the third number
// button selected gives 7, and 11 with the second identifier button gives 12. Other tags pass
// through unchanged, so it is meant for base tags only.
int TFRM_SyntaxSchemeEditor::FullTag(int tag) const {
    return tag == 5 ? 5 + CurrentMode(true) : tag == 11 ? 11 + CurrentMode(false) : tag;
}

// ---- the block pages

void TFRM_SyntaxSchemeEditor::ShowBlock() {
    // Copies the current block into the controls of all pages. With no current block it leaves the
    // controls as they are.
    TSyntaxBlock* b = CurrentBlock();
    if (!b) return;
    // From here on, signals caused by filling the controls must not be taken for edits. The
    // handlers that can be triggered from code test this flag.
    filling_ = true;
    FillTokenList(9);
    // The delimiter list is disabled for the first top-level block of the tree and also when no
    // item is current. UpdateEnabling does not set this list, it only derives its buttons from it,
    // so the state has to be set here.
    const bool notFirst = trvBlocks->currentItem() && trvBlocks->currentItem() != trvBlocks->topLevelItem(0);
    List(9).list->setEnabled(notFirst);
    Check("chxCaseSens")->setChecked(b->CaseSensitive);
    Check("chxUseMeta")->setChecked(b->UseMetaSymbol);
    edtMetaSymbol->setText(b->MetaSymbol ? AnsiQ(AnsiString(1, b->MetaSymbol)) : QString());
    // The block has no separate field for this box; it repeats UseMetaSymbol, as UpdateEnabling
    // does.
    Check("chxMetaEscape")->setChecked(b->UseMetaSymbol);
    Check("chxMetaWrapLines")->setChecked(b->UseMetaToWrapLines);
    Check("chxUseSymbols")->setChecked(b->UseSymbols);
    edtDrctvPrefix->setText(AnsiQ(b->LineDirectivePrefix));
    Check("chxUseDirectives")->setChecked(b->UseLineDirectives);
    for (int tag : {1, 2, 10, 3, 4}) FillTokenList(tag);
    Check("chxUseCommentsSL")->setChecked(b->UseSingleLineComments);
    Check("chxUseCommentsML")->setChecked(b->UseMultiLineComments);
    Check("chxUseCommentsFL")->setChecked(b->UseFullLineComments);
    Check("chxUseComments")->setChecked(b->UseComments);
    Check("chxUseStringsSL")->setChecked(b->UseSingleLineStrings);
    Check("chxUseStringsML")->setChecked(b->UseMultiLineStrings);
    Check("chxUseStrings")->setChecked(b->UseStrings);
    // The mode chosen earlier is kept when another block is shown. On the first call no button is
    // checked and mode 0 is taken.
    const int numberMode = std::any_of(std::begin(rgpPSNumbers), std::end(rgpPSNumbers), [](QRadioButton* r) { return r->isChecked(); })
                               ? CurrentMode(true)
                               : 0;
    // Checking the button in code does not emit clicked, so the mode has to be shown by a separate
    // call.
    rgpPSNumbers[numberMode]->setChecked(true);
    ShowNumberMode(numberMode);
    Check("chxUseNumbers")->setChecked(b->UseNumbers);
    Check("chxUseIdentifiers")->setChecked(b->UseIdentifiers);
    const int identMode = std::any_of(std::begin(rgpPSIdents), std::end(rgpPSIdents), [](QRadioButton* r) { return r->isChecked(); })
                              ? CurrentMode(false)
                              : 0;
    rgpPSIdents[identMode]->setChecked(true);
    ShowIdentMode(identMode);
    FillTokenList(8);
    Check("chxUseKeywords")->setChecked(b->UseKeywords);
    ShowStyleChoices();
    filling_ = false;
    // Has to run before the keyword set is selected: it sets the enabled state of list 8 from
    // "chxUseKeywords", and the condition below reads that state.
    UpdateEnabling();
    if (List(8).list->isEnabled() && List(8).list->count() > 0) {
        // The flag keeps the row change from calling KeywordSetSelected. It is called once at the
        // end instead, which also covers a list that is empty or disabled and gets no row.
        filling_ = true;
        List(8).list->setCurrentRow(0);
        filling_ = false;
    }
    UpdateEnabling();
    KeywordSetSelected();
}

// Shows one of the three affix collections for numbers in the shared list. `mode` must be 0 to 2,
// as it indexes the captions and is added to tag 5.
void TFRM_SyntaxSchemeEditor::ShowNumberMode(int mode) {
    TSyntaxBlock* b = CurrentBlock();
    if (!b) return;
    // ShowBlock calls this in the middle of its own filling. Restoring the former value rather
    // than setting false keeps the flag up for the controls that ShowBlock has yet to fill.
    const bool wasFilling = filling_;
    filling_ = true;
    // The full tag is passed here, so mode 2 fills from tag 7, NumPrefixesSuffixes.
    FillTokenList(5 + mode);
    const char* captions[] = {"z prefiksami", "z sufiksami", "z prefiksami i sufiksami"};
    Check("chxPSNumbers")->setText(Q(captions[mode]));
    Check("chxPSNumbers")->setChecked(mode == 0 ? b->UsePrefixedNumbers : mode == 1 ? b->UseSuffixedNumbers : b->UsePrefixedSuffixedNumbers);
    QCheckBox* option = Check("chxPSNumOption");
    option->setVisible(mode != 0);
    option->setText(mode == 1 ? Q("wielokrotne sufiksy") : Q("wspólnie prefiksu i sufiksu"));
    // Mode 1 reads UseMultipleNumSuffixes and mode 2 UsePSNumComposition. In mode 0 the expression
    // is false, so the hidden box is left unchecked.
    option->setChecked(mode == 1 ? b->UseMultipleNumSuffixes : mode == 2 && b->UsePSNumComposition);
    filling_ = wasFilling;
    UpdateEnabling();
}

// The counterpart of ShowNumberMode for identifiers, with tags 11 to 13 and no extra option.
// `mode` is again limited to 0 to 2, and filling_ is restored for the same reason.
void TFRM_SyntaxSchemeEditor::ShowIdentMode(int mode) {
    TSyntaxBlock* b = CurrentBlock();
    if (!b) return;
    const bool wasFilling = filling_;
    filling_ = true;
    FillTokenList(11 + mode);
    const char* captions[] = {"z prefiksami", "z sufiksami", "z prefiksami i sufiksami"};
    Check("chxPSIdents")->setText(Q(captions[mode]));
    Check("chxPSIdents")->setChecked(mode == 0 ? b->UsePrefixedIdentifiers
                                     : mode == 1 ? b->UseSuffixedIdentifiers
                                                 : b->UsePrefixedSuffixedIdentifiers);
    filling_ = wasFilling;
    UpdateEnabling();
}

// Derives the enabled state from the check boxes, not from the block, so the boxes must show the
// block's values before the call. Main switches come before what depends on them, because `on`
// reads the enabled state set a few lines earlier.
void TFRM_SyntaxSchemeEditor::UpdateEnabling() {
    const auto on = [this](const char* name) { return Check(name)->isEnabled() && Check(name)->isChecked(); };
    const auto styleBox = [this](const char* name) -> StyleBox* {
        for (auto& s : styleBoxes_)
            if (s->box->objectName() == QLatin1String(name)) return s.get();
        return nullptr;
    };
    // Covers the box and its create button, not the clear button; for the symbols box that one is
    // set separately. An unknown name does nothing.
    const auto enableBox = [&](const char* name, bool enabled) {
        if (StyleBox* s = styleBox(name)) {
            s->box->setEnabled(enabled);
            s->create->setEnabled(enabled);
        }
    };
    edtMetaSymbol->setEnabled(Check("chxUseMeta")->isChecked());
    Check("chxMetaEscape")->setEnabled(edtMetaSymbol->isEnabled());
    Check("chxMetaWrapLines")->setEnabled(edtMetaSymbol->isEnabled());
    // setChecked does not emit clicked, so keeping the box in step neither calls its handler nor
    // marks the scheme as changed.
    Check("chxMetaEscape")->setChecked(Check("chxUseMeta")->isChecked());
    enableBox("LST_StyleSymbols", Check("chxUseSymbols")->isChecked());
    if (StyleBox* s = styleBox("LST_StyleSymbols")) s->clear->setEnabled(Check("chxUseSymbols")->isChecked());
    edtDrctvPrefix->setEnabled(Check("chxUseDirectives")->isChecked());
    enableBox("LST_StyleDrctv", Check("chxUseDirectives")->isChecked());
    for (const char* c : {"chxUseCommentsSL", "chxUseCommentsML", "chxUseCommentsFL"})
        Check(c)->setEnabled(Check("chxUseComments")->isChecked());
    // With comments switched off, "chxUseCommentsSL" may still be checked but is disabled, so `on`
    // gives false and the list is disabled too. The check mark survives and takes effect again
    // when comments are switched back on.
    List(1).list->setEnabled(on("chxUseCommentsSL"));
    List(2).list->setEnabled(on("chxUseCommentsML"));
    List(10).list->setEnabled(on("chxUseCommentsFL"));
    for (const char* c : {"chxUseStringsSL", "chxUseStringsML"}) Check(c)->setEnabled(Check("chxUseStrings")->isChecked());
    List(3).list->setEnabled(on("chxUseStringsSL"));
    List(4).list->setEnabled(on("chxUseStringsML"));
    const bool numbers = Check("chxUseNumbers")->isChecked();
    Check("chxPSNumbers")->setEnabled(numbers);
    for (const char* n : {"LST_StyleIntNum", "LST_StyleHexNum", "LST_StyleFloatNum"}) enableBox(n, numbers);
    for (QRadioButton* r : rgpPSNumbers) r->setEnabled(numbers);
    // Must follow the line that enables "chxPSNumbers". If numbers are off, that box is disabled,
    // and the option is then disabled whatever its check mark.
    Check("chxPSNumOption")->setEnabled(on("chxPSNumbers"));
    const int numberMode = CurrentMode(true);
    List(5).list->setEnabled(numberMode == 0 ? on("chxPSNumbers")
                             : numberMode == 2 && Check("chxPSNumOption")->isChecked()
                                 ? false
                                 : on("chxPSNumOption"));
    const bool idents = Check("chxUseIdentifiers")->isChecked();
    Check("chxPSIdents")->setEnabled(idents);
    btnFirstChar->setEnabled(idents);
    btnOtherChar->setEnabled(idents);
    for (QRadioButton* r : rgpPSIdents) r->setEnabled(idents);
    enableBox("LST_StyleIdent", idents);
    List(11).list->setEnabled(on("chxPSIdents"));
    List(8).list->setEnabled(Check("chxUseKeywords")->isChecked());
    // Comes last because the buttons follow the final state of their list. Deleting and editing
    // also need a current row; currentRow is -1 when there is none.
    for (auto& t : lists_) {
        const bool enabled = t->list->isEnabled();
        t->add->setEnabled(enabled);
        t->del->setEnabled(enabled && t->list->currentRow() >= 0);
        t->edit->setEnabled(enabled && t->list->currentRow() >= 0);
    }
}

void TFRM_SyntaxSchemeEditor::EditCharSet(bool first) {
    TSyntaxBlock* b = CurrentBlock();
    if (!b) return;
    // A reference into the block, so the assignment at the end changes the block directly.
    editor::TCharSet& set = first ? b->FirstIdentChars : b->OtherIdentChars;
    AnsiString text = CharSetToEditText(set);
    // The set is edited as text, and the block is written only after the dialog is confirmed. On
    // cancelling, neither the set nor the changed mark is touched. The UTF-8 literals are
    // converted because the dialog takes ANSI text.
    if (!app::AskText(platform::Utf8ToAnsi("Określ zestaw znaków..."), platform::Utf8ToAnsi("Zestaw znaków:"), text)) return;
    set = EditTextToCharSet(text);
    MarkSchemeChanged();
}

} // namespace settings::ui
