#include "settings/ui/syntax_scheme_editor.h"

#include <algorithm>
#include <functional>
#include <set>

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDropEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/ui/input_boxes.h"
#include "documents/file_object.h"
#include "documents/file_objects.h"
#include "editor/model/memo_source.h"
#include "editor/syntax/scheme_file.h"
#include "editor/ui/editor_widget.h"
#include "editor/view/editor_store_options.h"
#include "foundation/files.h"
#include "foundation/question_sets.h"
#include "foundation/theme_colors.h"
#include "foundation/ui/file_dialogs.h"
#include "foundation/ui/form_look.h"
#include "foundation/ui/help_topics.h"
#include "foundation/ui/task_dialog.h"
#include "foundation/user_data_folder.h"
#include "language/parsers.h"
#include "platform/ansi_text.h"
#include "platform/ui/modal_runner.h"
#include "settings/definition_names.h"
#include "settings/scheme_editing.h"
#include "settings/ui/definition_editor_widgets.h"
#include "settings/ui/settings_pages.h"
#include "app/project_and_folder.h"

namespace settings::ui {

using editor::TSyntaxBlock;

namespace {

QString AnsiQ(const AnsiString& text) { return platform::AnsiToQString(text); }
AnsiString QAnsi(const QString& text) { return platform::QStringToAnsi(text); }

constexpr const char* kSep = " ... ";
constexpr int kDarkPreview = 2565927;

QToolButton* Tool(QWidget* parent, const char* name, const char* text, const char* hint) {
    QToolButton* b = EditorTool(parent, name, text, hint);
    b->setAutoRaise(true);
    return b;
}

AnsiString SchemesFolder() { return language::TParsers::SchemeFolder(); }

// The block tree with its drag and drop: a drop without Ctrl puts the block before the
// target, with Ctrl as its last child.
class TBlockTree : public QTreeWidget {
public:
    TBlockTree(QWidget* parent, std::function<bool(int, int, bool, bool)> drop) : QTreeWidget(parent), drop_(std::move(drop)) {
        setDragEnabled(true);
        setAcceptDrops(true);
        setDropIndicatorShown(true);
        setDragDropMode(QAbstractItemView::InternalMove);
    }

protected:
    void dragMoveEvent(QDragMoveEvent* event) override {
        QTreeWidgetItem* target = itemAt(event->position().toPoint());
        QTreeWidgetItem* dragged = currentItem();
        const bool ctrl = event->modifiers() & Qt::ControlModifier;
        if (target && dragged &&
            drop_(dragged->data(0, Qt::UserRole).toInt(), target->data(0, Qt::UserRole).toInt(), ctrl, true))
            event->acceptProposedAction();
        else
            event->ignore();
    }
    void dropEvent(QDropEvent* event) override {
        QTreeWidgetItem* target = itemAt(event->position().toPoint());
        QTreeWidgetItem* dragged = currentItem();
        event->setDropAction(Qt::IgnoreAction);
        event->accept();
        if (!target || !dragged) return;
        drop_(dragged->data(0, Qt::UserRole).toInt(), target->data(0, Qt::UserRole).toInt(),
              event->modifiers() & Qt::ControlModifier, false);
    }

private:
    std::function<bool(int, int, bool, bool)> drop_;
};

} // namespace

// One token list of the block pages with its three buttons.
struct TFRM_SyntaxSchemeEditor::TokenList {
    int tag = 0;
    QListWidget* list = nullptr;
    QToolButton *add = nullptr, *del = nullptr, *edit = nullptr;
};

// One style box with its buttons and the property it edits.
struct TFRM_SyntaxSchemeEditor::StyleBox {
    QComboBox* box = nullptr;
    QToolButton* create = nullptr;
    QToolButton* clear = nullptr;
    int TSyntaxBlock::*property = nullptr;
};

TFRM_SyntaxSchemeEditor::TFRM_SyntaxSchemeEditor(QWidget* parent) : QDialog(parent) {
    setObjectName("FRM_SyntaxSchemeEditor");
    setWindowTitle(Q("Edytor schematów kolorowania"));
    scheme_ = std::make_unique<editor::TSyntaxScheme>();
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    LST_Schemes = new QComboBox(this);
    LST_Schemes->setObjectName("LST_Schemes");
    LST_Schemes->setToolTip(Q("Dostępne schematy kolorowania"));
    LST_Schemes->setMinimumWidth(260);
    top->addWidget(LST_Schemes);
    const auto button = [&](const char* name, const char* caption, const char* hint) {
        auto* b = new QPushButton(Q(caption), this);
        b->setObjectName(name);
        if (*hint) b->setToolTip(Q(hint));
        b->setAutoDefault(false);
        top->addWidget(b);
        return b;
    };
    BTN_Scheme_New = button("BTN_Scheme_New", "Nowy", "Nowy schemat kolorowania");
    BTN_Scheme_Open = button("BTN_Scheme_Open", "Otwórz", "Otwórz z dysku");
    BTN_Scheme_Save = button("BTN_Scheme_Save", "Zapisz", "");
    BTN_Scheme_SaveAs = button("BTN_Scheme_SaveAs", "Zapisz jako...", "Zapisz jako");
    top->addStretch();
    BTN_Help = button("BTN_Help", "Pomoc", "");
    layout->addLayout(top);

    auto* split = new QSplitter(Qt::Vertical, this);
    auto* upper = new QSplitter(Qt::Horizontal, split);
    pgcSchemeElems = new QTabWidget(upper);
    pgcSchemeElems->setObjectName("pgcSchemeElems");
    auto* blocksPage = new QWidget(pgcSchemeElems);
    blocksPage->setObjectName("TAB_SchemeBlocks");
    auto* bl = new QVBoxLayout(blocksPage);
    auto* blockBar = new QHBoxLayout;
    BTN_Block_Add = Tool(blocksPage, "BTN_Block_Add", "+", "Dodaj");
    BTN_Block_Del = Tool(blocksPage, "BTN_Block_Del", "−", "Usuń");
    BTN_Block_CopyFromFile = Tool(blocksPage, "BTN_Block_CopyFromFile", "⇩", "Kopiuj blok z innego schematu");
    BTN_Block_Edit = Tool(blocksPage, "BTN_Block_Edit", "✎", "Edytuj");
    for (QToolButton* b : {BTN_Block_Add, BTN_Block_Del, BTN_Block_CopyFromFile, BTN_Block_Edit}) blockBar->addWidget(b);
    blockBar->addStretch();
    bl->addLayout(blockBar);
    trvBlocks = new TBlockTree(blocksPage, [this](int dragged, int target, bool asChild, bool onlyAsk) {
        if (onlyAsk) return CanDropBlock(*scheme_, dragged, target, asChild);
        return DropBlockOn(dragged, target, asChild);
    });
    trvBlocks->setObjectName("trvBlocks");
    trvBlocks->setToolTip(Q("Lista bloków składniowych"));
    trvBlocks->setHeaderHidden(true);
    bl->addWidget(trvBlocks);
    pgcSchemeElems->addTab(blocksPage, Q("Bloki"));
    auto* stylesPage = new QWidget(pgcSchemeElems);
    stylesPage->setObjectName("TAB_Styles");
    auto* sl = new QVBoxLayout(stylesPage);
    auto* styleBar = new QHBoxLayout;
    BTN_Style_Add = Tool(stylesPage, "BTN_Style_Add", "+", "Dodaj");
    BTN_Style_Del = Tool(stylesPage, "BTN_Style_Del", "−", "Usuń");
    BTN_Style_Edit = Tool(stylesPage, "BTN_Style_Edit", "✎", "Edytuj");
    BTN_Style_Del->setEnabled(false);
    BTN_Style_Edit->setEnabled(false);
    for (QToolButton* b : {BTN_Style_Add, BTN_Style_Del, BTN_Style_Edit}) styleBar->addWidget(b);
    styleBar->addStretch();
    sl->addLayout(styleBar);
    LST_Styles = new QTreeWidget(stylesPage);
    LST_Styles->setObjectName("LST_Styles");
    LST_Styles->setToolTip(Q("Lista dostępnych stylów"));
    LST_Styles->setHeaderHidden(true);
    LST_Styles->setRootIsDecorated(false);
    LST_Styles->setSortingEnabled(true);
    LST_Styles->sortByColumn(0, Qt::AscendingOrder);
    sl->addWidget(LST_Styles);
    pgcSchemeElems->addTab(stylesPage, Q("Style"));
    pgcBlockElems = new QTabWidget(upper);
    pgcBlockElems->setObjectName("pgcBlockElems");
    BuildPages();
    upper->setStretchFactor(1, 3);

    auto* previewBox = new QWidget(split);
    auto* pl = new QVBoxLayout(previewBox);
    pl->setContentsMargins(0, 0, 0, 0);
    auto* previewBar = new QHBoxLayout;
    previewBar->addWidget(new QLabel(Q("Podgląd schematu kolorowania:"), previewBox));
    BTN_NoReadOnly = Tool(previewBox, "BTN_NoReadOnly", "✎", "Umożliwiaj modyfikację tekstu podglądu");
    BTN_NoReadOnly->setCheckable(true);
    BTN_Preview_Default = Tool(previewBox, "BTN_Preview_Default", "☰", "Użyj domyślnego tekstu podglądu");
    BTN_Preview_CurrentDoc = Tool(previewBox, "BTN_Preview_CurrentDoc", "▤", "Uzyj bieżącego dokumentu jako podglądu");
    BTN_Preview_File = Tool(previewBox, "BTN_Preview_File", "…", "Użyj wybranego pliku jako dokumentu podglądu");
    for (QToolButton* b : {BTN_NoReadOnly, BTN_Preview_Default, BTN_Preview_CurrentDoc, BTN_Preview_File})
        previewBar->addWidget(b);
    previewBar->addStretch();
    pl->addLayout(previewBar);
    DC_Preview = new editor::TDCMemo(previewBox);
    DC_Preview->setObjectName("DC_Preview");
    DC_Preview->setToolTip(Q("Podgląd schematu kolorowania"));
    DC_Preview->Properties().UseGlobalOptions = false;
    DC_Preview->Properties().UseMonoFont = !editor::stored::UseTTFFontInDCM;
    DC_Preview->PropertiesChanged();
    DC_Preview->Source().SetReadOnly(true);
    DC_Preview->SetSyntaxParser(&SyntaxParser1);
    pl->addWidget(DC_Preview);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    layout->addWidget(split, 1);

    connect(BTN_Scheme_New, &QPushButton::clicked, this, [this] {
        if (ConfirmDiscardChanges()) NewScheme();
    });
    connect(BTN_Scheme_Open, &QPushButton::clicked, this, [this] {
        if (!ConfirmDiscardChanges()) return;
        const AnsiString path =
            foundation::ExecuteOpenDialog(SchemesFolder(), "Schematy kolorowania|*.sch", "Otwórz schemat kolorowania...", this);
        if (!path.empty()) LoadSchemeFile(path);
    });
    connect(BTN_Scheme_Save, &QPushButton::clicked, this, [this] { BTN_Scheme_SaveClick(); });
    connect(BTN_Scheme_SaveAs, &QPushButton::clicked, this, [this] { BTN_Scheme_SaveAsClick(); });
    connect(BTN_Help, &QPushButton::clicked, this, [] { foundation::OpenHelpTopic(900); });
    connect(LST_Schemes, &QComboBox::activated, this, [this] { LST_SchemesChange(); });
    connect(trvBlocks, &QTreeWidget::currentItemChanged, this, [this] { trvBlocksChange(); });
    connect(trvBlocks, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (BTN_Block_Edit->isEnabled()) BTN_Block_EditClick();
    });
    connect(trvBlocks, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* item) {
        if (item == trvBlocks->topLevelItem(0)) item->setExpanded(true);
    });
    connect(BTN_Block_Add, &QToolButton::clicked, this, [this] { BTN_Block_AddClick(); });
    connect(BTN_Block_Edit, &QToolButton::clicked, this, [this] { BTN_Block_EditClick(); });
    connect(BTN_Block_Del, &QToolButton::clicked, this, [this] { BTN_Block_DelClick(); });
    connect(BTN_Block_CopyFromFile, &QToolButton::clicked, this, [this] { BTN_Block_CopyFromFileClick(); });
    connect(LST_Styles, &QTreeWidget::currentItemChanged, this, [this] {
        const bool any = LST_Styles->currentItem() != nullptr;
        BTN_Style_Del->setEnabled(any);
        BTN_Style_Edit->setEnabled(any);
    });
    connect(LST_Styles, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (BTN_Style_Edit->isEnabled()) BTN_Style_EditClick();
    });
    connect(BTN_Style_Add, &QToolButton::clicked, this, [this] { BTN_Style_AddClick(); });
    connect(BTN_Style_Edit, &QToolButton::clicked, this, [this] { BTN_Style_EditClick(); });
    connect(BTN_Style_Del, &QToolButton::clicked, this, [this] { BTN_Style_DelClick(); });
    connect(BTN_NoReadOnly, &QToolButton::toggled, this, [this](bool on) {
        DC_Preview->Source().SetReadOnly(!on);
        DC_Preview->viewport()->setCursor(on ? Qt::IBeamCursor : Qt::ArrowCursor);
    });
    connect(BTN_Preview_Default, &QToolButton::clicked, this,
            [this] { SetPreviewText(SyntaxParser1.SyntaxScheme().SampleText); });
    connect(BTN_Preview_CurrentDoc, &QToolButton::clicked, this, [this] {
        if (documents::TFileObject* doc = documents::ActiveTextDocument(); doc && doc->MemoSource)
            SetPreviewText(doc->MemoSource->Lines().GetTextStr());
    });
    connect(BTN_Preview_File, &QToolButton::clicked, this, [this] { PreviewFromFile(); });
    DC_Preview->Events.OnStateChange = [this](editor::TCustomDCMemo&, editor::TMemoStates states) {
        if (states.Has(editor::msEdited) && !previewFlag_) MarkSchemeChanged();
    };

    BTN_Preview_CurrentDoc->setEnabled(documents::FileObjects().GetActiveIndex() != -1);
    pgcBlockElems->setCurrentIndex(0);
    pgcSchemeElems->setCurrentIndex(0);
    foundation::PrepareFormLook(this, foundation::FormCursor());
    resize(1200, 820);
    setWindowState(windowState() | Qt::WindowMaximized);
    NewScheme();
}

TFRM_SyntaxSchemeEditor::~TFRM_SyntaxSchemeEditor() { DC_Preview->SetSyntaxParser(nullptr); }

// ---- pages

QCheckBox* TFRM_SyntaxSchemeEditor::Check(const char* name) const {
    for (QCheckBox* c : checks_)
        if (c->objectName() == QLatin1String(name)) return c;
    return nullptr;
}

TFRM_SyntaxSchemeEditor::TokenList& TFRM_SyntaxSchemeEditor::List(int tag) {
    // Tags 5..7 share the number list, 11..13 the identifier list.
    const int base = tag >= 5 && tag <= 7 ? 5 : tag >= 11 && tag <= 13 ? 11 : tag;
    for (auto& l : lists_)
        if (l->tag == base) return *l;
    return *lists_.front();
}

void TFRM_SyntaxSchemeEditor::BuildPages() {
    pgcBlockElems->addTab(BuildBlockPage(), Q("Blok"));
    pgcBlockElems->addTab(BuildCommentPage(), Q("Komentarz"));
    pgcBlockElems->addTab(BuildStringPage(), Q("Ciągi"));
    pgcBlockElems->addTab(BuildNumberPage(), Q("Liczby"));
    pgcBlockElems->addTab(BuildIdentPage(), Q("Identyfikatory"));
    pgcBlockElems->addTab(BuildKeywordPage(), Q("Słowa kluczowe"));
}

namespace {

QCheckBox* NewCheck(QWidget* parent, std::vector<QCheckBox*>& all, const char* name, const char* caption) {
    auto* c = new QCheckBox(Q(caption), parent);
    c->setObjectName(name);
    all.push_back(c);
    return c;
}

} // namespace

// A token list with its buttons placed in `layout`.
static TFRM_SyntaxSchemeEditor::TokenList* MakeList(QWidget* parent, QLayout* layout, int tag, const char* name,
                                                    const char* hint) {
    auto* t = new TFRM_SyntaxSchemeEditor::TokenList;
    t->tag = tag;
    auto* bar = new QHBoxLayout;
    t->add = Tool(parent, (std::string(name) + "_Add").c_str(), "+", "Dodaj");
    t->del = Tool(parent, (std::string(name) + "_Del").c_str(), "−", "Usuń");
    t->edit = Tool(parent, (std::string(name) + "_Edit").c_str(), "✎", "Edytuj");
    bar->addWidget(t->add);
    bar->addWidget(t->del);
    bar->addWidget(t->edit);
    bar->addStretch();
    layout->addItem(bar);
    t->list = new QListWidget(parent);
    t->list->setObjectName(name);
    t->list->setToolTip(Q(hint));
    t->list->setDragDropMode(QAbstractItemView::InternalMove);
    layout->addWidget(t->list);
    return t;
}

QWidget* TFRM_SyntaxSchemeEditor::BuildBlockPage() {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    auto* dl = new QVBoxLayout;
    dl->addWidget(new QLabel(Q("Separatory bloku"), page));
    lists_.emplace_back(MakeList(page, dl, 9, "lbxBlkDlmtrs", "Lista separatorów bloku"));
    grid->addLayout(dl, 0, 0, 3, 1);
    grid->addWidget(NewCheck(page, checks_, "chxCaseSens", "Rozróżniaj wielkość liter"), 0, 1);
    auto* meta = new QHBoxLayout;
    meta->addWidget(NewCheck(page, checks_, "chxUseMeta", "Używaj metasymbolu"));
    edtMetaSymbol = new QLineEdit(page);
    edtMetaSymbol->setObjectName("edtMetaSymbol");
    edtMetaSymbol->setToolTip(Q("Znak metasymbolu"));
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
        if (*label) g->addWidget(new QLabel(Q(label), owner), row, 0);
        auto* s = new StyleBox;
        s->box = new QComboBox(owner);
        s->box->setObjectName(name);
        s->box->setToolTip(Q(hint));
        s->box->setMinimumWidth(180);
        s->property = prop;
        g->addWidget(s->box, row, 1);
        const std::string base = std::string(name).substr(4);
        s->create = Tool(owner, ("BTN_NewStyle_" + base).c_str(), "+", "Utworzenie nowego stylu");
        g->addWidget(s->create, row, 2);
        if (clearable) {
            s->clear = Tool(owner, ("BTN_NewStyle_" + base + "Clear").c_str(), "×", "Wyczyść wybór");
            g->addWidget(s->clear, row, 3);
        }
        styleBoxes_.emplace_back(s);
        return s;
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
    auto* s = new StyleBox;
    s->box = new QComboBox(hidden);
    s->box->setObjectName("LST_StyleDrctv");
    s->property = &TSyntaxBlock::FIDirective;
    s->create = Tool(hidden, "BTN_NewStyle_StyleDrctv", "+", "Utworzenie nowego stylu");
    hg->addWidget(s->box, 0, 0);
    hg->addWidget(s->create, 0, 1);
    styleBoxes_.emplace_back(s);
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
        lab->setObjectName(QString::fromLatin1(name) + "Label");
        g->addWidget(lab, row, 0);
        auto* s = new StyleBox;
        s->box = new QComboBox(page);
        s->box->setObjectName(name);
        s->box->setToolTip(Q(hint));
        s->property = prop;
        g->addWidget(s->box, row, 1);
        const std::string base = std::string(name).substr(4);
        s->create = Tool(page, ("BTN_NewStyle_" + base).c_str(), "+", "Utworzenie nowego stylu");
        g->addWidget(s->create, row, 2);
        if (clearable) {
            s->clear = Tool(page, ("BTN_NewStyle_" + base + "Clear").c_str(), "×", "Wyczyść wybór");
            g->addWidget(s->clear, row, 3);
        }
        styleBoxes_.emplace_back(s);
        return s;
    };
    box(0, "Dziesiętne", "LST_StyleIntNum", "Lista stylów dla liczb dziesiętnych", &TSyntaxBlock::FIIntNum, true);
    box(1, "Szesnastkowe", "LST_StyleHexNum", "Lista stylów dla liczb szesnastkowych", &TSyntaxBlock::FIHexNum, true);
    StyleBox* fl = box(2, "Zmiennoprzecinkowe:", "LST_StyleFloatNum", "", &TSyntaxBlock::FIFloatNum, false);
    fl->box->hide();
    fl->create->hide();
    page->findChild<QLabel*>("LST_StyleFloatNumLabel")->hide();
    l->addLayout(g);
    l->addWidget(new QLabel(Q("Specjalne"), page));
    auto* radios = new QHBoxLayout;
    const char* captions[] = {"z prefiksami", "z sufiksami", "obydwa"};
    for (int i = 0; i < 3; ++i) {
        rgpPSNumbers[i] = new QRadioButton(Q(captions[i]), page);
        rgpPSNumbers[i]->setObjectName(QString("rgpPSNumbers_%1").arg(i + 1));
        radios->addWidget(rgpPSNumbers[i]);
        connect(rgpPSNumbers[i], &QRadioButton::clicked, this, [this, i] { ShowNumberMode(i); });
    }
    l->addLayout(radios);
    l->addWidget(NewCheck(page, checks_, "chxPSNumbers", "z prefiksami"));
    l->addWidget(NewCheck(page, checks_, "chxPSNumOption", ""));
    lists_.emplace_back(MakeList(page, l, 5, "lbxDlmtrsPSNum", "Lista prefiksów i/lub sufiksów"));
    return page;
}

QWidget* TFRM_SyntaxSchemeEditor::BuildIdentPage() {
    auto* page = new QWidget;
    auto* l = new QVBoxLayout(page);
    l->addWidget(NewCheck(page, checks_, "chxUseIdentifiers", "Włącz kolorowanie identyfikatorów"));
    auto* g = new QGridLayout;
    auto* s = new StyleBox;
    s->box = new QComboBox(page);
    s->box->setObjectName("LST_StyleIdent");
    s->box->setToolTip(Q("Lista stylów dla identyfikatorów"));
    s->property = &TSyntaxBlock::FIIdentifier;
    s->create = Tool(page, "BTN_NewStyle_StyleIdent", "+", "Utworzenie nowego stylu");
    s->clear = Tool(page, "BTN_NewStyle_StyleIdentClear", "×", "Wyczyść wybór");
    g->addWidget(s->box, 0, 0);
    g->addWidget(s->create, 0, 1);
    g->addWidget(s->clear, 0, 2);
    styleBoxes_.emplace_back(s);
    btnFirstChar = new QPushButton(Q("Pierwszy symbol"), page);
    btnFirstChar->setObjectName("btnFirstChar");
    btnFirstChar->setToolTip(Q("Określenie zestawu znaków"));
    btnOtherChar = new QPushButton(Q("Inne symbole"), page);
    btnOtherChar->setObjectName("btnOtherChar");
    btnOtherChar->setToolTip(Q("Określenie zestawu znaków"));
    g->addWidget(btnFirstChar, 1, 0);
    g->addWidget(btnOtherChar, 1, 1);
    l->addLayout(g);
    connect(btnFirstChar, &QPushButton::clicked, this, [this] { EditCharSet(true); });
    connect(btnOtherChar, &QPushButton::clicked, this, [this] { EditCharSet(false); });
    auto* radios = new QHBoxLayout;
    const char* captions[] = {"z prefiksami", "z sufiksami", "obydwa"};
    for (int i = 0; i < 3; ++i) {
        rgpPSIdents[i] = new QRadioButton(Q(captions[i]), page);
        rgpPSIdents[i]->setObjectName(QString("rgpPSIdents_%1").arg(i + 1));
        radios->addWidget(rgpPSIdents[i]);
        connect(rgpPSIdents[i], &QRadioButton::clicked, this, [this, i] { ShowIdentMode(i); });
    }
    l->addLayout(radios);
    l->addWidget(NewCheck(page, checks_, "chxPSIdents", "z prefiksami"));
    lists_.emplace_back(MakeList(page, l, 11, "lbxDlmtrsPSIdent", "Lista prefiksów i/lub sufiksów"));
    return page;
}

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
    BTN_KW_Add = Tool(page, "BTN_KW_Add", "+", "Dodaj");
    BTN_KW_Del = Tool(page, "BTN_KW_Del", "−", "Usuń");
    BTN_KW_Edit = Tool(page, "BTN_KW_Edit", "✎", "Edytuj");
    BTN_KW_Load = Tool(page, "BTN_KW_Load", "⇩", "Wczytaj słowa kluczowe");
    BTN_KW_Save = Tool(page, "BTN_KW_Save", "⇧", "Zapisz słowa kluczowe");
    for (QToolButton* b : {BTN_KW_Add, BTN_KW_Del, BTN_KW_Edit, BTN_KW_Load, BTN_KW_Save}) bar->addWidget(b);
    bar->addStretch();
    words->addLayout(bar);
    lbxKeywords = new QListWidget(page);
    lbxKeywords->setObjectName("lbxKeywords");
    lbxKeywords->setToolTip(Q("Lista słów kluczowych"));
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
        if (BTN_KW_Edit->isEnabled()) KeywordEdit();
    });

    // Wiring shared by every page, now that all controls exist.
    const auto flag = [](const char* name) -> bool TSyntaxBlock::* {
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
        if (bool TSyntaxBlock::*prop = flag(name.c_str())) {
            connect(c, &QCheckBox::clicked, this, [this, c, prop] {
                if (filling_) return;
                if (TSyntaxBlock* b = CurrentBlock()) b->*prop = c->isChecked();
                UpdateEnabling();
                MarkSchemeChanged();
            });
        }
    }
    connect(Check("chxMetaEscape"), &QCheckBox::clicked, this, [this] {
        Check("chxMetaEscape")->setChecked(Check("chxUseMeta")->isChecked());
        MarkSchemeChanged();
    });
    connect(Check("chxPSNumbers"), &QCheckBox::clicked, this, [this](bool on) {
        TSyntaxBlock* b = CurrentBlock();
        if (!b || filling_) return;
        const int mode = CurrentMode(true);
        (mode == 0 ? b->UsePrefixedNumbers : mode == 1 ? b->UseSuffixedNumbers : b->UsePrefixedSuffixedNumbers) = on;
        UpdateEnabling();
        MarkSchemeChanged();
    });
    connect(Check("chxPSNumOption"), &QCheckBox::clicked, this, [this](bool on) {
        TSyntaxBlock* b = CurrentBlock();
        if (!b || filling_) return;
        const int mode = CurrentMode(true);
        if (mode == 1) b->UseMultipleNumSuffixes = on;
        if (mode == 2) b->UsePSNumComposition = on;
        UpdateEnabling();
        MarkSchemeChanged();
    });
    connect(Check("chxPSIdents"), &QCheckBox::clicked, this, [this](bool on) {
        TSyntaxBlock* b = CurrentBlock();
        if (!b || filling_) return;
        const int mode = CurrentMode(false);
        (mode == 0 ? b->UsePrefixedIdentifiers : mode == 1 ? b->UseSuffixedIdentifiers : b->UsePrefixedSuffixedIdentifiers) =
            on;
        UpdateEnabling();
        MarkSchemeChanged();
    });
    connect(edtMetaSymbol, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (TSyntaxBlock* b = CurrentBlock()) {
            const AnsiString t = QAnsi(text);
            b->MetaSymbol = t.empty() ? '\0' : t[0];
        }
        MarkSchemeChanged();
    });
    connect(edtDrctvPrefix, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (TSyntaxBlock* b = CurrentBlock()) b->LineDirectivePrefix = QAnsi(text);
        MarkSchemeChanged();
    });
    for (auto& s : styleBoxes_) {
        StyleBox* sb = s.get();
        connect(sb->box, &QComboBox::activated, this, [this, sb] {
            if (TSyntaxBlock* b = CurrentBlock()) b->*(sb->property) = StyleIdFromCombo(sb->box);
            MarkSchemeChanged();
        });
        connect(sb->create, &QToolButton::clicked, this, [this, sb] {
            int id = -1;
            if (!CreateStyleFromCombo(sb->box, id)) return;
            if (TSyntaxBlock* b = CurrentBlock()) b->*(sb->property) = id;
            MarkSchemeChanged();
        });
        if (sb->clear)
            connect(sb->clear, &QToolButton::clicked, this, [this, sb] {
                sb->box->setCurrentIndex(-1);
                if (TSyntaxBlock* b = CurrentBlock()) b->*(sb->property) = -1;
                MarkSchemeChanged();
            });
    }
    for (auto& t : lists_) {
        TokenList* tl = t.get();
        connect(tl->add, &QToolButton::clicked, this, [this, tl] { TokenAdd(tl->tag); });
        connect(tl->edit, &QToolButton::clicked, this, [this, tl] { TokenEdit(tl->tag); });
        connect(tl->del, &QToolButton::clicked, this, [this, tl] { TokenRemove(tl->tag); });
        connect(tl->list, &QListWidget::currentRowChanged, this, [this, tl] {
            UpdateEnabling();
            if (tl->tag == 8 && !filling_) KeywordSetSelected();
        });
        connect(tl->list, &QListWidget::itemDoubleClicked, this, [this, tl] {
            if (tl->edit->isEnabled()) TokenEdit(tl->tag);
        });
        connect(tl->list, &QListWidget::itemChanged, this, [this, tl](QListWidgetItem* item) {
            if (filling_) return;
            const int row = tl->list->row(item);
            const bool on = item->checkState() == Qt::Checked;
            TSyntaxBlock* b = CurrentBlock();
            if (!b || row < 0) return;
            const int tag = tl->tag == 5 ? 5 + CurrentMode(true) : tl->tag == 11 ? 11 + CurrentMode(false) : tl->tag;
            const auto setUse = [&](auto& collection) {
                if (row < static_cast<int>(collection.size())) collection[static_cast<size_t>(row)].UseToken = on;
            };
            switch (tag) {
            case 1: setUse(b->SingleLineCommentDelimiters); break;
            case 2: setUse(b->MultiLineCommentDelimiters); break;
            case 3: setUse(b->SingleLineStringDelimiters); break;
            case 4: setUse(b->MultiLineStringDelimiters); break;
            case 5: setUse(b->NumPrefixes); break;
            case 6: setUse(b->NumSuffixes); break;
            case 7: setUse(b->NumPrefixesSuffixes); break;
            case 8: setUse(b->KeywordSets); break;
            case 9: setUse(b->BlockDelimiters); break;
            case 10: setUse(b->FullLineCommentDelimiters); break;
            case 11: setUse(b->IdentPrefixes); break;
            case 12: setUse(b->IdentSuffixes); break;
            case 13: setUse(b->IdentPrefixesSuffixes); break;
            default: break;
            }
            MarkSchemeChanged();
        });
        connect(tl->list->model(), &QAbstractItemModel::rowsMoved, this,
                [this, tl](const QModelIndex&, int from, int, const QModelIndex&, int to) {
                    if (filling_) return;
                    const int tag = tl->tag == 5 ? 5 + CurrentMode(true) : tl->tag == 11 ? 11 + CurrentMode(false) : tl->tag;
                    // Qt counts the destination before the move; the collection after it.
                    MoveToken(tag, from, to > from ? to - 1 : to);
                });
        tl->list->installEventFilter(this);
    }
    return page;
}

int TFRM_SyntaxSchemeEditor::CurrentMode(bool numbers) const {
    QRadioButton* const* radios = numbers ? rgpPSNumbers : rgpPSIdents;
    for (int i = 0; i < 3; ++i)
        if (radios[i]->isChecked()) return i;
    return 0;
}

editor::TSyntaxBlock* TFRM_SyntaxSchemeEditor::CurrentBlock() { return BlockByID(*scheme_, currentBlockId_); }

// ---- scheme files

void TFRM_SyntaxSchemeEditor::NewScheme() {
    scheme_ = std::make_unique<editor::TSyntaxScheme>();
    ResetToNewScheme(*scheme_);
    SyntaxParser1.SetSyntaxScheme(*scheme_);
    previewFlag_ = true;
    DC_Preview->Source().SetReadOnly(false);
    DC_Preview->Source().Lines().SetTextStr("");
    DC_Preview->Source().SetReadOnly(!BTN_NoReadOnly->isChecked());
    previewFlag_ = false;
    fileName_.clear();
    RefreshEditor();
    RefreshSchemeList();
    changed_ = false;
}

void TFRM_SyntaxSchemeEditor::RefreshEditor() {
    BuildBlockTree();
    RefreshStylesList();
    SyncBlockOrderToTree(*scheme_);
    SelectBlockNode(0);
}

void TFRM_SyntaxSchemeEditor::BuildBlockTree() { FillBlockTree(trvBlocks, *scheme_); }

void TFRM_SyntaxSchemeEditor::SelectBlockNode(int id) {
    for (QTreeWidgetItemIterator it(trvBlocks); *it; ++it)
        if ((*it)->data(0, Qt::UserRole).toInt() == id) {
            trvBlocks->setCurrentItem(*it);
            break;
        }
    trvBlocksChange();
}

void TFRM_SyntaxSchemeEditor::trvBlocksChange() {
    QTreeWidgetItem* node = trvBlocks->currentItem();
    const bool editable = node && node != trvBlocks->topLevelItem(0);
    BTN_Block_Del->setEnabled(editable);
    BTN_Block_Edit->setEnabled(editable);
    if (!node)
        currentBlockId_ = 0;
    else if (node->data(0, Qt::UserRole).toInt() < 0)
        currentBlockId_ = scheme_->SyntaxBlocks.empty() ? 0 : scheme_->SyntaxBlocks.front().ID;
    else
        currentBlockId_ = node->data(0, Qt::UserRole).toInt();
    // A scheme without block 0 shows its first block.
    if (!CurrentBlock() && !scheme_->SyntaxBlocks.empty()) currentBlockId_ = scheme_->SyntaxBlocks.front().ID;
    ShowBlock();
}

bool TFRM_SyntaxSchemeEditor::LoadSchemeFile(const AnsiString& path) {
    if (!foundation::FileExistsSafe(path)) {
        foundation::ShowMessageDlg(foundation::kMsgError, "Błąd!", "Plik nie istnieje!", this);
        return false;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        scheme_->LoadFromFile(path);
    } catch (const std::exception&) {
        QApplication::restoreOverrideCursor();
        foundation::ShowMessageDlg(foundation::kMsgError, "Błąd!", "Próba załadowania schematu kolorowania nie powiodła się!",
                                   this);
        return false;
    }
    fileName_ = path;
    RefreshEditor();
    if (!selecting_) RefreshSchemeList();
    changed_ = false;
    SetPreviewText(scheme_->SampleText);
    ApplySchemeToPreview();
    QApplication::restoreOverrideCursor();
    return true;
}

bool TFRM_SyntaxSchemeEditor::SaveSchemeFile(const AnsiString& path) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool wasChanged = changed_;
    try {
        PrepareSchemeForSave(*scheme_);
        RefreshStylesList();
        BuildBlockTree();
        SelectBlockNode(currentBlockId_);
        scheme_->SampleText = DC_Preview->Source().Lines().GetTextStr();
        const size_t slash = path.rfind('/');
        AnsiString base = slash == AnsiString::npos ? path : path.substr(slash + 1);
        if (const size_t dot = base.rfind('.'); dot != AnsiString::npos) base.erase(dot);
        scheme_->Name = base;
        scheme_->SaveToFile(path);
        changed_ = false;
        const AnsiString registryName = SchemeNameOfPath(path);
        if (!registryName.empty() && language::Parsers().IsParserLoaded(registryName))
            language::Parsers().ReloadParser(registryName);
    } catch (const std::exception&) {
        changed_ = wasChanged;
        QApplication::restoreOverrideCursor();
        foundation::ShowMessageDlg(foundation::kMsgError, "Błąd!", "Próba zapisania schematu nie powiodła się!", this);
        return false;
    }
    QApplication::restoreOverrideCursor();
    return true;
}

void TFRM_SyntaxSchemeEditor::BTN_Scheme_SaveClick() {
    if (!fileName_.empty())
        SaveSchemeFile(fileName_);
    else
        BTN_Scheme_SaveAsClick();
}

void TFRM_SyntaxSchemeEditor::BTN_Scheme_SaveAsClick() {
    AnsiString path = fileName_.empty() ? SchemesFolder() : fileName_;
    if (!foundation::ExecuteSaveAsDialog("Zapisz schemat jako...", "Schematy kolorowania|*.sch", ".sch", path, this)) return;
    fileName_ = path;
    RefreshSchemeList();
    SaveSchemeFile(fileName_);
}

bool TFRM_SyntaxSchemeEditor::ConfirmDiscardChanges() {
    if (asking_) return false;
    if (!changed_) return true;
    asking_ = true;
    const int answer = foundation::AskQuestionDlg(
        "", "Edytowany schemat został zmieniony.\r\n\r\nCzy chcesz zapisać zmiany?", foundation::kAskYesNoCancel, this);
    bool result = false;
    if (answer == 0) {
        result = true;
    } else if (answer == 1) {
        BTN_Scheme_SaveClick();
        result = !changed_;
    }
    asking_ = false;
    return result;
}

void TFRM_SyntaxSchemeEditor::closeEvent(QCloseEvent* event) {
    if (ConfirmDiscardChanges())
        event->accept();
    else
        event->ignore();
}

void TFRM_SyntaxSchemeEditor::reject() {
    if (ConfirmDiscardChanges()) QDialog::reject();
}

void TFRM_SyntaxSchemeEditor::RefreshSchemeList() {
    const std::vector<AnsiString> names = language::Parsers().GetSchemeNames();
    LST_Schemes->clear();
    AnsiString folder = SchemesFolder();
    int selected = -1;
    if (fileName_.empty()) {
        LST_Schemes->addItem(Q("<bez nazwy>"));
        selected = 0;
    } else {
        const size_t slash = fileName_.rfind('/');
        const AnsiString dir = fileName_.substr(0, slash + 1);
        const AnsiString file = fileName_.substr(slash + 1);
        if (!SameTextNoCase(dir, folder)) {
            LST_Schemes->addItem(AnsiQ("(...) " + file));
            selected = 0;
        } else {
            const AnsiString name = SchemeNameOfPath(fileName_);
            const auto it = std::find_if(names.begin(), names.end(), [&](const AnsiString& n) { return SameTextNoCase(n, name); });
            if (it == names.end()) {
                LST_Schemes->addItem(AnsiQ("<" + name + ">"));
                selected = 0;
            } else {
                selected = static_cast<int>(it - names.begin());
            }
        }
    }
    const int offset = LST_Schemes->count();
    for (const AnsiString& n : names) LST_Schemes->addItem(AnsiQ(n));
    if (selected >= 0) LST_Schemes->setCurrentIndex(offset == 1 && selected == 0 ? 0 : selected + offset);
}

void TFRM_SyntaxSchemeEditor::LST_SchemesChange() {
    const QString entry = LST_Schemes->currentText();
    if (entry.isEmpty() || entry.startsWith('<') || entry.startsWith(QStringLiteral("(...) "))) return;
    const AnsiString path = SchemesFolder() + QAnsi(entry) + ".sch";
    if (SameTextNoCase(path, fileName_)) return;
    if (!ConfirmDiscardChanges()) {
        RefreshSchemeList();
        return;
    }
    selecting_ = true;
    LoadSchemeFile(path);
    selecting_ = false;
    const editor::TColor back = entry.contains(QStringLiteral(" - dark")) ? kDarkPreview : editor::clWindow;
    DC_Preview->Properties().Color = back;
    DC_Preview->Properties().GutterBackColor = back;
    DC_Preview->Properties().GutterBrush.Color = back;
    DC_Preview->Properties().GutterLineColor = back;
    DC_Preview->PropertiesChanged();
}

void TFRM_SyntaxSchemeEditor::OpenSchemeByName(const AnsiString& name) {
    RefreshSchemeList();
    AnsiString wanted = name;
    if (foundation::isDarkMode) wanted += " - dark";
    int index = -1;
    for (int i = 0; i < LST_Schemes->count(); ++i)
        if (SameTextNoCase(QAnsi(LST_Schemes->itemText(i)), wanted)) index = i;
    // Without a dark variant on disk the scheme itself is edited.
    if (index < 0)
        for (int i = 0; i < LST_Schemes->count(); ++i)
            if (SameTextNoCase(QAnsi(LST_Schemes->itemText(i)), name)) index = i;
    LST_Schemes->setCurrentIndex(index);
    LST_SchemesChange();
    LST_Schemes->setEnabled(false);
    BTN_Scheme_New->setEnabled(false);
    BTN_Scheme_Open->setEnabled(false);
    lockedScheme_ = true;
}

void TFRM_SyntaxSchemeEditor::MarkSchemeChanged() {
    if (filling_) return;
    ApplySchemeToPreview();
    changed_ = true;
}

void TFRM_SyntaxSchemeEditor::ApplySchemeToPreview() {
    SyntaxParser1.SetSyntaxScheme(*scheme_);
    DC_Preview->viewport()->update();
}

void TFRM_SyntaxSchemeEditor::SetPreviewText(const AnsiString& text) {
    previewFlag_ = true;
    const bool readOnly = DC_Preview->Source().ReadOnly();
    DC_Preview->Source().SetReadOnly(false);
    DC_Preview->Source().Lines().SetTextStr(text + "\r\n");
    DC_Preview->Source().SetReadOnly(readOnly);
    previewFlag_ = false;
}

void TFRM_SyntaxSchemeEditor::PreviewFromFile() {
    const AnsiString path = foundation::ExecuteOpenDialog(app::BrowserFolder(), "Wszystkie pliki|*", "", this);
    if (path.empty() || !foundation::FileExistsSafe(path)) {
        SetPreviewText(SyntaxParser1.SyntaxScheme().SampleText);
        if (!path.empty()) foundation::ShowMessageDlg(foundation::kMsgError, "Błąd!", "Plik nie istnieje!", this);
        return;
    }
    try {
        SetPreviewText(foundation::LoadFileToString(path));
    } catch (const std::exception&) {
        foundation::ShowMessageDlg(foundation::kMsgError, "Błąd!", "Próba załadowania pliku nie powiodła się!", this);
    }
}

// ---- blocks

void TFRM_SyntaxSchemeEditor::BTN_Block_AddClick() {
    const int id = scheme_->GetFreeBlockID();
    TFRM_SchemeEdBlock dialog(*scheme_, "", id, 0, this);
    dialog.setWindowTitle(Q("Nowy blok składniowy..."));
    if (platform::RunModal(dialog) != QDialog::Accepted) return;
    const int added = AddBlock(*scheme_, dialog.BlockName(), dialog.ParentID());
    if (added < 0) return;  // all 256 block numbers are taken
    BuildBlockTree();
    SelectBlockNode(added);
    MarkSchemeChanged();
}

void TFRM_SyntaxSchemeEditor::BTN_Block_EditClick() {
    TSyntaxBlock* b = CurrentBlock();
    if (!b || !BTN_Block_Edit->isEnabled()) return;
    TFRM_SchemeEdBlock dialog(*scheme_, b->Name, b->ID, b->ParentID, this);
    dialog.setWindowTitle(Q("Edycja bloku składniowego..."));
    if (platform::RunModal(dialog) != QDialog::Accepted) return;
    b = CurrentBlock();
    b->Name = dialog.BlockName();
    if (IsAllowedParent(*scheme_, b->ID, dialog.ParentID())) b->ParentID = dialog.ParentID();
    const int id = b->ID;
    SyncBlockOrderToTree(*scheme_);
    BuildBlockTree();
    SelectBlockNode(id);
    MarkSchemeChanged();
}

void TFRM_SyntaxSchemeEditor::BTN_Block_DelClick() {
    QTreeWidgetItem* node = trvBlocks->currentItem();
    if (!node || node == trvBlocks->topLevelItem(0)) return;
    const std::string text = "Czy na pewno chcesz usunąć blok składniowy \"" + node->text(0).toStdString() + "\"?";
    if (foundation::AskQuestionDlg("", text, foundation::kAskYesNo, this) != 1) return;
    const int parent = DeleteBlockWithDescendants(*scheme_, node->data(0, Qt::UserRole).toInt());
    BuildBlockTree();
    SelectBlockNode(parent);
    MarkSchemeChanged();
}

bool TFRM_SyntaxSchemeEditor::DropBlockOn(int draggedId, int targetId, bool asChild) {
    if (!DropBlock(*scheme_, draggedId, targetId, asChild)) return false;
    BuildBlockTree();
    SelectBlockNode(draggedId);
    // The new order and nesting are a change of the scheme like any other.
    MarkSchemeChanged();
    return true;
}

void TFRM_SyntaxSchemeEditor::BTN_Block_CopyFromFileClick() {
    const AnsiString path =
        foundation::ExecuteOpenDialog(SchemesFolder(), "Schematy kolorowania|*.sch", "Kopiuj blok z innego schematu", this);
    if (path.empty()) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        editor::TSyntaxScheme source;
        source.LoadFromFile(path);
        TFRM_SchemeEdBlockImport dialog(source, *scheme_, this);
        QApplication::restoreOverrideCursor();
        if (platform::RunModal(dialog) == QDialog::Accepted && dialog.lbxCopyBlocks->currentRow() >= 0 &&
            dialog.trvBlocks6->currentItem()) {
            const int id = ImportBlock(*scheme_, source, dialog.lbxCopyBlocks->currentRow(),
                                       dialog.trvBlocks6->currentItem()->data(0, Qt::UserRole).toInt());
            if (id >= 0) {
                RefreshStylesList();
                BuildBlockTree();
                SelectBlockNode(id);
                MarkSchemeChanged();
            }
        }
    } catch (const std::exception&) {
        // A scheme that cannot be read imports nothing.
        QApplication::restoreOverrideCursor();
        return;
    }
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
}

// ---- styles

void TFRM_SyntaxSchemeEditor::RefreshStylesList() {
    LST_Styles->setUpdatesEnabled(false);
    LST_Styles->clear();
    for (const editor::TAttrItem& a : scheme_->FontTable) {
        const AnsiString name = TrimText(a.GlobalAttrID);
        auto* item = new QTreeWidgetItem(LST_Styles, {name.empty() ? Q("<bez nazwy>") : AnsiQ(name)});
        item->setData(0, Qt::UserRole, a.FontID);
    }
    LST_Styles->sortItems(0, Qt::AscendingOrder);
    LST_Styles->setUpdatesEnabled(true);
}

namespace {

std::vector<AnsiString> RowNames(QTreeWidget* list) {
    std::vector<AnsiString> names;
    for (int i = 0; i < list->topLevelItemCount(); ++i) names.push_back(QAnsi(list->topLevelItem(i)->text(0)));
    return names;
}

} // namespace

void TFRM_SyntaxSchemeEditor::BTN_Style_AddClick() {
    editor::TAttrItem& added = scheme_->FontTable.Add();
    const int id = added.FontID;
    editor::TAttrItem copy = added;
    TFRM_SchemeEdStyle dialog(copy, true, RowNames(LST_Styles), this);
    if (platform::RunModal(dialog) != QDialog::Accepted) {
        for (int i = scheme_->FontTable.Count() - 1; i >= 0; --i)
            if (scheme_->FontTable[i].FontID == id) scheme_->FontTable.Delete(i);
        return;
    }
    if (editor::TAttrItem* style = scheme_->FontTable.FindByFontID(id)) *style = copy;
    RefreshStylesList();
    ShowStyleChoices();
    MarkSchemeChanged();
}

void TFRM_SyntaxSchemeEditor::BTN_Style_EditClick() {
    QTreeWidgetItem* row = LST_Styles->currentItem();
    if (!row) return;
    editor::TAttrItem* style = scheme_->FontTable.FindByFontID(row->data(0, Qt::UserRole).toInt());
    if (!style) return;
    TFRM_SchemeEdStyle dialog(*style, false, RowNames(LST_Styles), this);
    if (platform::RunModal(dialog) != QDialog::Accepted) return;
    row->setText(0, AnsiQ(style->GlobalAttrID));
    ShowStyleChoices();
    MarkSchemeChanged();
}

void TFRM_SyntaxSchemeEditor::BTN_Style_DelClick() {
    QTreeWidgetItem* row = LST_Styles->currentItem();
    if (!row) return;
    const int id = row->data(0, Qt::UserRole).toInt();
    const std::string name = row->text(0).toStdString();
    const bool yes =
        IsStyleUsed(*scheme_, id)
            ? foundation::AskQuestionDlg("Uwaga!",
                                         "Styl \"" + name +
                                             "\" jest wykorzystywany w bieżącym schemacie kolorowania. Jeżeli go usuniesz, "
                                             "pewne elementy mogą przestać być kolorowane.\r\n\r\nCzy na pewno chcesz usunąć ten styl?",
                                         foundation::kAskWarnYesNo, this) == 1
            : foundation::AskQuestionDlg("", "Czy na pewno chcesz usunąć styl \"" + name + "\"?", foundation::kAskYesNo, this) == 1;
    if (!yes) return;
    for (int i = scheme_->FontTable.Count() - 1; i >= 0; --i)
        if (scheme_->FontTable[i].FontID == id) scheme_->FontTable.Delete(i);
    RefreshStylesList();
    ShowStyleChoices();
    MarkSchemeChanged();
}

void TFRM_SyntaxSchemeEditor::FillStyleCombo(QComboBox* box, int styleId) {
    box->blockSignals(true);
    box->clear();
    int selected = -1;
    for (int i = 0; i < LST_Styles->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = LST_Styles->topLevelItem(i);
        box->addItem(row->text(0));
        bool ok = false;
        const int id = row->data(0, Qt::UserRole).toInt(&ok);
        if ((ok ? id : -666) == styleId) selected = i;
    }
    box->setCurrentIndex(selected);
    box->blockSignals(false);
}

int TFRM_SyntaxSchemeEditor::StyleIdFromCombo(QComboBox* box) {
    const int index = box->currentIndex();
    if (index < 0 || index >= LST_Styles->topLevelItemCount()) return -1;
    return LST_Styles->topLevelItem(index)->data(0, Qt::UserRole).toInt();
}

bool TFRM_SyntaxSchemeEditor::CreateStyleFromCombo(QComboBox* box, int& styleId) {
    editor::TAttrItem& added = scheme_->FontTable.Add();
    const int id = added.FontID;
    editor::TAttrItem copy = added;
    const auto remove = [&] {
        for (int i = scheme_->FontTable.Count() - 1; i >= 0; --i)
            if (scheme_->FontTable[i].FontID == id) scheme_->FontTable.Delete(i);
    };
    TFRM_SchemeEdStyle dialog(copy, true, {}, this);
    if (platform::RunModal(dialog) != QDialog::Accepted) {
        remove();
        return false;
    }
    for (const AnsiString& name : RowNames(LST_Styles))
        if (SameTextNoCase(name, copy.GlobalAttrID)) {
            foundation::ShowMessageDlg(foundation::kMsgInformation, "Informacja",
                                       "Styl o nazwie \"" + platform::AnsiToQString(copy.GlobalAttrID).toStdString() +
                                           "\" znajduje się już na liście stylów. Utwórz styl wybierając inną nazwę!",
                                       this);
            remove();
            return false;
        }
    if (editor::TAttrItem* style = scheme_->FontTable.FindByFontID(id)) *style = copy;
    styleId = id;
    RefreshStylesList();
    FillStyleCombo(box, id);
    return true;
}

void TFRM_SyntaxSchemeEditor::ShowStyleChoices() {
    TSyntaxBlock* b = CurrentBlock();
    for (auto& s : styleBoxes_) FillStyleCombo(s->box, b ? b->*(s->property) : -1);
}

// ---- the block pages

void TFRM_SyntaxSchemeEditor::ShowBlock() {
    TSyntaxBlock* b = CurrentBlock();
    if (!b) return;
    filling_ = true;
    FillTokenList(9);
    const bool notFirst = trvBlocks->currentItem() && trvBlocks->currentItem() != trvBlocks->topLevelItem(0);
    List(9).list->setEnabled(notFirst);
    Check("chxCaseSens")->setChecked(b->CaseSensitive);
    Check("chxUseMeta")->setChecked(b->UseMetaSymbol);
    edtMetaSymbol->setText(b->MetaSymbol ? AnsiQ(AnsiString(1, b->MetaSymbol)) : QString());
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
    const int numberMode = std::any_of(std::begin(rgpPSNumbers), std::end(rgpPSNumbers), [](QRadioButton* r) { return r->isChecked(); })
                               ? CurrentMode(true)
                               : 0;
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
    UpdateEnabling();
    if (List(8).list->isEnabled() && List(8).list->count() > 0) {
        filling_ = true;
        List(8).list->setCurrentRow(0);
        filling_ = false;
    }
    UpdateEnabling();
    KeywordSetSelected();
}

bool TFRM_SyntaxSchemeEditor::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress)
        for (auto& t : lists_) {
            if (watched != t->list) continue;
            const int key = static_cast<QKeyEvent*>(event)->key();
            if ((key == Qt::Key_Return || key == Qt::Key_Enter) && t->edit->isEnabled()) {
                TokenEdit(t->tag);
                return true;
            }
            if (key == Qt::Key_Insert && t->add->isEnabled()) {
                TokenAdd(t->tag);
                return true;
            }
            if (key == Qt::Key_Delete && t->del->isEnabled()) {
                TokenRemove(t->tag);
                return true;
            }
        }
    return QDialog::eventFilter(watched, event);
}

void TFRM_SyntaxSchemeEditor::ShowNumberMode(int mode) {
    TSyntaxBlock* b = CurrentBlock();
    if (!b) return;
    const bool wasFilling = filling_;
    filling_ = true;
    FillTokenList(5 + mode);
    const char* captions[] = {"z prefiksami", "z sufiksami", "z prefiksami i sufiksami"};
    Check("chxPSNumbers")->setText(Q(captions[mode]));
    Check("chxPSNumbers")->setChecked(mode == 0 ? b->UsePrefixedNumbers : mode == 1 ? b->UseSuffixedNumbers : b->UsePrefixedSuffixedNumbers);
    QCheckBox* option = Check("chxPSNumOption");
    option->setVisible(mode != 0);
    option->setText(mode == 1 ? Q("wielokrotne sufiksy") : Q("wspólnie prefiksu i sufiksu"));
    option->setChecked(mode == 1 ? b->UseMultipleNumSuffixes : mode == 2 && b->UsePSNumComposition);
    filling_ = wasFilling;
    UpdateEnabling();
}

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

void TFRM_SyntaxSchemeEditor::UpdateEnabling() {
    const auto on = [this](const char* name) { return Check(name)->isEnabled() && Check(name)->isChecked(); };
    const auto styleBox = [this](const char* name) -> StyleBox* {
        for (auto& s : styleBoxes_)
            if (s->box->objectName() == QLatin1String(name)) return s.get();
        return nullptr;
    };
    const auto enableBox = [&](const char* name, bool enabled) {
        if (StyleBox* s = styleBox(name)) {
            s->box->setEnabled(enabled);
            s->create->setEnabled(enabled);
        }
    };
    edtMetaSymbol->setEnabled(Check("chxUseMeta")->isChecked());
    Check("chxMetaEscape")->setEnabled(edtMetaSymbol->isEnabled());
    Check("chxMetaWrapLines")->setEnabled(edtMetaSymbol->isEnabled());
    Check("chxMetaEscape")->setChecked(Check("chxUseMeta")->isChecked());
    enableBox("LST_StyleSymbols", Check("chxUseSymbols")->isChecked());
    if (StyleBox* s = styleBox("LST_StyleSymbols")) s->clear->setEnabled(Check("chxUseSymbols")->isChecked());
    edtDrctvPrefix->setEnabled(Check("chxUseDirectives")->isChecked());
    enableBox("LST_StyleDrctv", Check("chxUseDirectives")->isChecked());
    for (const char* c : {"chxUseCommentsSL", "chxUseCommentsML", "chxUseCommentsFL"})
        Check(c)->setEnabled(Check("chxUseComments")->isChecked());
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
    for (auto& t : lists_) {
        const bool enabled = t->list->isEnabled();
        t->add->setEnabled(enabled);
        t->del->setEnabled(enabled && t->list->currentRow() >= 0);
        t->edit->setEnabled(enabled && t->list->currentRow() >= 0);
    }
}

void TFRM_SyntaxSchemeEditor::FillTokenList(int tag) {
    TSyntaxBlock* b = CurrentBlock();
    QListWidget* list = List(tag).list;
    const bool wasFilling = filling_;
    filling_ = true;
    list->clear();
    const auto item = [&](const QString& text, bool use) {
        auto* it = new QListWidgetItem(text, list);
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsDragEnabled);
        it->setCheckState(use ? Qt::Checked : Qt::Unchecked);
    };
    if (b) {
        const auto one = [&](const editor::TLineTokenList& l) {
            for (const auto& t : l) item(AnsiQ(t.LeftDelimiter), t.UseToken);
        };
        const auto two = [&](const editor::TBlockTokenList& l) {
            for (const auto& t : l) item(AnsiQ(t.LeftDelimiter + kSep + t.RightDelimiter), t.UseToken);
        };
        switch (tag) {
        case 1: one(b->SingleLineCommentDelimiters); break;
        case 2: two(b->MultiLineCommentDelimiters); break;
        case 3: two(b->SingleLineStringDelimiters); break;
        case 4: two(b->MultiLineStringDelimiters); break;
        case 5: one(b->NumPrefixes); break;
        case 6: one(b->NumSuffixes); break;
        case 7: two(b->NumPrefixesSuffixes); break;
        case 8:
            for (const auto& k : b->KeywordSets) item(AnsiQ(k.Name), k.UseToken);
            break;
        case 9:
            for (const auto& d : b->BlockDelimiters) item(AnsiQ(d.LeftDelimiter + kSep + d.RightDelimiter), d.UseToken);
            break;
        case 10: one(b->FullLineCommentDelimiters); break;
        case 11: one(b->IdentPrefixes); break;
        case 12: one(b->IdentSuffixes); break;
        case 13: two(b->IdentPrefixesSuffixes); break;
        default: break;
        }
    }
    if (tag != 8 && list->count() > 0) list->setCurrentRow(0);
    filling_ = wasFilling;
}

void TFRM_SyntaxSchemeEditor::MoveToken(int tag, int from, int to) {
    TSyntaxBlock* b = CurrentBlock();
    if (!b) return;
    bool moved = false;
    switch (tag) {
    case 1: moved = MoveListItem(b->SingleLineCommentDelimiters, from, to); break;
    case 2: moved = MoveListItem(b->MultiLineCommentDelimiters, from, to); break;
    case 3: moved = MoveListItem(b->SingleLineStringDelimiters, from, to); break;
    case 4: moved = MoveListItem(b->MultiLineStringDelimiters, from, to); break;
    case 5: moved = MoveListItem(b->NumPrefixes, from, to); break;
    case 6: moved = MoveListItem(b->NumSuffixes, from, to); break;
    case 7: moved = MoveListItem(b->NumPrefixesSuffixes, from, to); break;
    case 8: moved = MoveListItem(b->KeywordSets, from, to); break;
    case 9: moved = MoveListItem(b->BlockDelimiters, from, to); break;
    case 10: moved = MoveListItem(b->FullLineCommentDelimiters, from, to); break;
    case 11: moved = MoveListItem(b->IdentPrefixes, from, to); break;
    case 12: moved = MoveListItem(b->IdentSuffixes, from, to); break;
    case 13: moved = MoveListItem(b->IdentPrefixesSuffixes, from, to); break;
    default: break;
    }
    // Refilled after the view has finished its own move.
    QMetaObject::invokeMethod(
        this,
        [this, tag, to] {
            FillTokenList(tag);
            List(tag).list->setCurrentRow(to);
            UpdateEnabling();
        },
        Qt::QueuedConnection);
    // The order is stored with the scheme: a new order is a change.
    if (moved) MarkSchemeChanged();
}

namespace {

struct TTokenTexts {
    const char* addCaption;
    const char* editCaption;
    const char* label1;
    const char* label2;
};

} // namespace

void TFRM_SyntaxSchemeEditor::TokenAdd(int tag) {
    TSyntaxBlock* b = CurrentBlock();
    if (!b || !List(tag).add->isEnabled()) return;
    const int mode = tag == 5 ? CurrentMode(true) : tag == 11 ? CurrentMode(false) : 0;
    const int full = tag == 5 || tag == 11 ? tag + mode : tag;
    int newRow = -1;
    const auto U = [](const char* s) { return platform::Utf8ToAnsi(s); };
    switch (full) {
    case 9: {
        editor::TDelimiters d;
        if (!EditBlockDelimiters(U("Nowy separator..."), d)) return;
        b->BlockDelimiters.push_back(d);
        newRow = static_cast<int>(b->BlockDelimiters.size()) - 1;
        break;
    }
    case 1:
    case 10: {
        editor::TLineToken t;
        if (!EditLineToken(U("Dodaj komentarz..."), t, U("Znak komentarza:"))) return;
        auto& l = full == 1 ? b->SingleLineCommentDelimiters : b->FullLineCommentDelimiters;
        l.push_back(t);
        newRow = static_cast<int>(l.size()) - 1;
        break;
    }
    case 2:
    case 3:
    case 4: {
        editor::TBlockToken t;
        const bool comment = full == 2;
        if (!EditBlockToken(U(comment ? "Dodaj komentarz..." : "Dodaj łańcuch znaków..."), t,
                            U(comment ? "Początek komentarza:" : "Początek łańcucha znaków:"),
                            U(comment ? "Koniec komentarza:" : "Koniec łańcucha znaków:")))
            return;
        auto& l = full == 2 ? b->MultiLineCommentDelimiters : full == 3 ? b->SingleLineStringDelimiters : b->MultiLineStringDelimiters;
        l.push_back(t);
        newRow = static_cast<int>(l.size()) - 1;
        break;
    }
    case 5:
    case 6:
    case 11:
    case 12: {
        const bool prefix = full == 5 || full == 11;
        const char* caption = full <= 6 ? (prefix ? "Dodaj prefiks" : "Dodaj sufiks:") : (prefix ? "Dodaj prefiks..." : "Dodaj sufiks...");
        AnsiString text;
        if (!AskTokenText(U(caption), text, U(prefix ? "Prefiks:" : "Sufiks:"))) return;
        editor::TLineToken t;
        t.LeftDelimiter = text;
        auto& l = full == 5 ? b->NumPrefixes : full == 6 ? b->NumSuffixes : full == 11 ? b->IdentPrefixes : b->IdentSuffixes;
        l.push_back(t);
        newRow = static_cast<int>(l.size()) - 1;
        break;
    }
    case 7:
    case 13: {
        AnsiString first, second;
        if (!EditTokenPair(U("Dodaj prefiks i sufiks..."), first, U("Prefiks:"), U("Sufiks:"), second)) return;
        editor::TBlockToken t;
        t.LeftDelimiter = first;
        t.RightDelimiter = second;
        auto& l = full == 7 ? b->NumPrefixesSuffixes : b->IdentPrefixesSuffixes;
        l.push_back(t);
        newRow = static_cast<int>(l.size()) - 1;
        break;
    }
    case 8: {
        editor::TLineToken t;
        if (!EditLineToken(U("Dodaj grupę słów kluczowych..."), t, U("Nazwa grupy:"))) return;
        editor::TKeywordSet set;
        set.Name = t.LeftDelimiter;
        set.FontID = t.FontID;
        b->KeywordSets.push_back(set);
        newRow = static_cast<int>(b->KeywordSets.size()) - 1;
        break;
    }
    default: return;
    }
    FillTokenList(full);
    List(tag).list->setCurrentRow(newRow);
    UpdateEnabling();
    MarkSchemeChanged();
}

void TFRM_SyntaxSchemeEditor::TokenEdit(int tag) {
    TSyntaxBlock* b = CurrentBlock();
    QListWidget* list = List(tag).list;
    const int row = list->currentRow();
    if (!b || row < 0) return;
    const int mode = tag == 5 ? CurrentMode(true) : tag == 11 ? CurrentMode(false) : 0;
    const int full = tag == 5 || tag == 11 ? tag + mode : tag;
    const auto U = [](const char* s) { return platform::Utf8ToAnsi(s); };
    const auto at = [row](auto& l) -> decltype(&l[0]) { return row < static_cast<int>(l.size()) ? &l[static_cast<size_t>(row)] : nullptr; };
    bool ok = false;
    switch (full) {
    case 9:
        if (auto* d = at(b->BlockDelimiters)) ok = EditBlockDelimiters(U("Edycja separatora..."), *d);
        break;
    case 1:
    case 10:
        if (auto* t = at(full == 1 ? b->SingleLineCommentDelimiters : b->FullLineCommentDelimiters))
            ok = EditLineToken(U("Edytuj komentarz..."), *t, U("Znak komentarza:"));
        break;
    case 2:
    case 3:
    case 4: {
        const bool comment = full == 2;
        auto& l = full == 2 ? b->MultiLineCommentDelimiters : full == 3 ? b->SingleLineStringDelimiters : b->MultiLineStringDelimiters;
        if (auto* t = at(l))
            ok = EditBlockToken(U(comment ? "Edytuj komentarz..." : "Edytuj łańcuch znaków..."), *t,
                                U(comment ? "Początek komentarza:" : "Początek łańcucha znaków:"),
                                U(comment ? "Koniec komentarza:" : "Koniec łańcucha znaków:"));
        break;
    }
    case 5:
    case 6:
    case 11:
    case 12: {
        const bool prefix = full == 5 || full == 11;
        const char* caption = full <= 6 ? (prefix ? "Edytuj prefiks" : "Edytuj sufiks") : (prefix ? "Edytuj prefiks..." : "Edytuj sufiks...");
        auto& l = full == 5 ? b->NumPrefixes : full == 6 ? b->NumSuffixes : full == 11 ? b->IdentPrefixes : b->IdentSuffixes;
        if (auto* t = at(l)) ok = AskTokenText(U(caption), t->LeftDelimiter, U(prefix ? "Prefiks:" : "Sufiks:"));
        break;
    }
    case 7:
    case 13:
        if (auto* t = at(full == 7 ? b->NumPrefixesSuffixes : b->IdentPrefixesSuffixes))
            ok = EditTokenPair(U("Edytuj prefiks i sufiks..."), t->LeftDelimiter, U("Prefiks:"), U("Sufiks:"), t->RightDelimiter);
        break;
    case 8:
        if (auto* k = at(b->KeywordSets)) {
            editor::TLineToken t;
            t.LeftDelimiter = k->Name;
            t.FontID = k->FontID;
            ok = EditLineToken(U("Grupa słów kluczowych..."), t, U("Nazwa grupy:"));
            if (ok) {
                k->Name = t.LeftDelimiter;
                k->FontID = t.FontID;
            }
        }
        break;
    default: break;
    }
    if (!ok) return;
    FillTokenList(full);
    list->setCurrentRow(row);
    UpdateEnabling();
    MarkSchemeChanged();
}

void TFRM_SyntaxSchemeEditor::TokenRemove(int tag) {
    TSyntaxBlock* b = CurrentBlock();
    QListWidget* list = List(tag).list;
    const int row = list->currentRow();
    if (!b || row < 0) return;
    const int mode = tag == 5 ? CurrentMode(true) : tag == 11 ? CurrentMode(false) : 0;
    const int full = tag == 5 || tag == 11 ? tag + mode : tag;
    const auto erase = [row](auto& l) {
        if (row < static_cast<int>(l.size())) l.erase(l.begin() + row);
    };
    switch (full) {
    case 1: erase(b->SingleLineCommentDelimiters); break;
    case 2: erase(b->MultiLineCommentDelimiters); break;
    case 3: erase(b->SingleLineStringDelimiters); break;
    case 4: erase(b->MultiLineStringDelimiters); break;
    case 5: erase(b->NumPrefixes); break;
    case 6: erase(b->NumSuffixes); break;
    case 7: erase(b->NumPrefixesSuffixes); break;
    case 8: {
        if (row >= static_cast<int>(b->KeywordSets.size())) return;
        const std::string text = "Czy na pewno chcesz usunąć grupę słów kluczowych \"" +
                                 platform::AnsiToQString(b->KeywordSets[static_cast<size_t>(row)].Name).toStdString() + "\"?";
        if (foundation::AskQuestionDlg("", text, foundation::kAskYesNo, this) != 1) return;
        erase(b->KeywordSets);
        break;
    }
    case 9: erase(b->BlockDelimiters); break;
    case 10: erase(b->FullLineCommentDelimiters); break;
    case 11: erase(b->IdentPrefixes); break;
    case 12: erase(b->IdentSuffixes); break;
    case 13: erase(b->IdentPrefixesSuffixes); break;
    default: return;
    }
    FillTokenList(full);
    list->setCurrentRow(std::min(row, list->count() - 1));
    UpdateEnabling();
    if (full == 8) KeywordSetSelected();
    MarkSchemeChanged();
}

// ---- keywords

void TFRM_SyntaxSchemeEditor::KeywordSetSelected() {
    TSyntaxBlock* b = CurrentBlock();
    QListWidget* sets = List(8).list;
    const bool any = sets->isEnabled() && sets->currentRow() >= 0;
    lbxKeywords->setEnabled(any);
    currentKeywordSet_ = any && b && sets->currentRow() < static_cast<int>(b->KeywordSets.size()) ? sets->currentRow() : -1;
    FillKeywords();
    UpdateKeywordButtons();
}

void TFRM_SyntaxSchemeEditor::FillKeywords() {
    lbxKeywords->clear();
    TSyntaxBlock* b = CurrentBlock();
    if (!b || currentKeywordSet_ < 0) return;
    for (const AnsiString& w : KeywordList(b->KeywordSets[static_cast<size_t>(currentKeywordSet_)].Keywords))
        lbxKeywords->addItem(AnsiQ(w));
}

void TFRM_SyntaxSchemeEditor::UpdateKeywordButtons() {
    const bool on = lbxKeywords->isEnabled();
    const int selected = static_cast<int>(lbxKeywords->selectedItems().size());
    BTN_KW_Add->setEnabled(on);
    BTN_KW_Load->setEnabled(on);
    BTN_KW_Save->setEnabled(on);
    BTN_KW_Del->setEnabled(on && selected > 0);
    BTN_KW_Edit->setEnabled(on && selected == 1);
}

void TFRM_SyntaxSchemeEditor::StoreKeywords(const std::vector<AnsiString>& list) {
    TSyntaxBlock* b = CurrentBlock();
    if (!b || currentKeywordSet_ < 0) return;
    b->KeywordSets[static_cast<size_t>(currentKeywordSet_)].Keywords = KeywordsToCommaText(list);
}

namespace {

std::vector<AnsiString> Words(QListWidget* list) {
    std::vector<AnsiString> words;
    for (int i = 0; i < list->count(); ++i) words.push_back(QAnsi(list->item(i)->text()));
    return words;
}

} // namespace

void TFRM_SyntaxSchemeEditor::KeywordAdd() {
    if (currentKeywordSet_ < 0) return;
    AnsiString text;
    if (!app::AskText(platform::Utf8ToAnsi("Dodaj słowo kluczowe..."), platform::Utf8ToAnsi("Słowo kluczowe:"), text)) return;
    const int previous = lbxKeywords->currentRow();
    lbxKeywords->clearSelection();
    std::vector<AnsiString> words = Words(lbxKeywords);
    const int index = InsertKeyword(words, text);
    if (index >= 0) {
        StoreKeywords(words);
        FillKeywords();
        lbxKeywords->setCurrentRow(index);
    } else if (previous >= 0 && previous < lbxKeywords->count()) {
        lbxKeywords->setCurrentRow(previous);
    }
    MarkSchemeChanged();
}

void TFRM_SyntaxSchemeEditor::KeywordEdit() {
    if (currentKeywordSet_ < 0 || lbxKeywords->selectedItems().size() != 1) return;
    QListWidgetItem* item = lbxKeywords->selectedItems().front();
    AnsiString text = QAnsi(item->text());
    if (!app::AskText(platform::Utf8ToAnsi("Edytuj słowo kluczowe..."), platform::Utf8ToAnsi("Słowo kluczowe:"), text)) return;
    std::vector<AnsiString> words = Words(lbxKeywords);
    std::vector<AnsiString> others = words;
    others.erase(others.begin() + lbxKeywords->row(item));
    const int index = InsertKeyword(others, text);
    // Equal to another word (or to itself) ignoring case: nothing changes.
    if (index >= 0 && !std::any_of(words.begin(), words.end(), [&](const AnsiString& w) { return SameTextNoCase(w, TrimText(text)); })) {
        StoreKeywords(others);
        FillKeywords();
        lbxKeywords->setCurrentRow(index);
    }
    MarkSchemeChanged();
}

void TFRM_SyntaxSchemeEditor::KeywordRemove() {
    if (currentKeywordSet_ < 0) return;
    std::vector<AnsiString> kept;
    int lowest = -1;
    for (int i = 0; i < lbxKeywords->count(); ++i) {
        if (lbxKeywords->item(i)->isSelected()) {
            if (lowest < 0) lowest = i;
        } else {
            kept.push_back(QAnsi(lbxKeywords->item(i)->text()));
        }
    }
    if (lowest < 0) return;
    StoreKeywords(kept);
    FillKeywords();
    if (lbxKeywords->count() > 0) lbxKeywords->setCurrentRow(std::min(lowest, lbxKeywords->count() - 1));
    UpdateKeywordButtons();
    MarkSchemeChanged();
}

void TFRM_SyntaxSchemeEditor::KeywordLoad() {
    if (currentKeywordSet_ < 0) return;
    const AnsiString path = foundation::ExecuteOpenDialog(app::BrowserFolder(), "Plik tekstowy (*.txt)|*.txt|Wszystkie pliki|*", "", this);
    if (path.empty()) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        StoreKeywords(KeywordsFromFileText(foundation::LoadFileToString(path)));
    } catch (const std::exception&) {
        QApplication::restoreOverrideCursor();
        foundation::ShowMessageDlg(foundation::kMsgError, "Błąd!", "Próba załadowania pliku nie powiodła się!", this);
        return;
    }
    QApplication::restoreOverrideCursor();
    KeywordSetSelected();
    MarkSchemeChanged();
}

void TFRM_SyntaxSchemeEditor::KeywordSave() {
    if (currentKeywordSet_ < 0) return;
    AnsiString path = app::BrowserFolder();
    if (!foundation::ExecuteSaveAsDialog("Zapisz słowa kluczowe do pliku...", "Plik tekstowy (*.txt)|*.txt|Wszystkie pliki|*",
                                         ".txt", path, this))
        return;
    AnsiString text;
    for (const AnsiString& w : Words(lbxKeywords)) text += w + "\r\n";
    if (!foundation::SaveStringToFile(path, text, true))
        foundation::ShowMessageDlg(foundation::kMsgError, "Błąd!", "Próba zapisania pliku nie powiodła się!", this);
}

void TFRM_SyntaxSchemeEditor::EditCharSet(bool first) {
    TSyntaxBlock* b = CurrentBlock();
    if (!b) return;
    editor::TCharSet& set = first ? b->FirstIdentChars : b->OtherIdentChars;
    AnsiString text = CharSetToEditText(set);
    if (!app::AskText(platform::Utf8ToAnsi("Określ zestaw znaków..."), platform::Utf8ToAnsi("Zestaw znaków:"), text)) return;
    set = EditTextToCharSet(text);
    MarkSchemeChanged();
}

} // namespace settings::ui
