/*
 * Shows the CSS declarations at the caret as an editable two-column tree, with a selector list
 * above it and a preview below. Editor activity starts a timer whose timeout runs UpdateFromCaret:
 * it reads the current document, lets Inspector fill the grid, tells the model and redraws the
 * preview. Edits go the other way, from the delegate through setData to the grid's CommitText.
 * Model, delegate and frame share one grid, so a change to its set of rows has to be followed by
 * Rebuild before the tree is used again. Commands that add or jump to a rule move the caret in the
 * document and then run the same refresh.
 */
#include "panels/ui/css_inspector_frame.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include "app/preview_pages.h"
#include "app/ui/form_translation.h"
#include "app/ui/editor_activity.h"
#include "app/ui/tool_windows.h"
#include "documents/file_object.h"
#include "documents/file_objects.h"
#include "documents/get_cursor_language.h"
#include "documents/insertion.h"
#include "app/ui/input_boxes.h"
#include "language/lang_text.h"
#include "language/tag.h"
#include "documents/message_hooks.h"
#include "editor/model/linear_offsets.h"
#include "editor/model/memo_source.h"
#include "foundation/file_io.h"
#include "foundation/files.h"
#include "foundation/paths.h"
#include "foundation/global_options.h"
#include "foundation/settings_store.h"
#include "foundation/ui/help_topics.h"
#include "language/tag_data_factory.h"
#include "panels/ui/inspector_preview.h"
#include "panels/ui/tag_inspector_frame.h"
#include "platform/ansi_text.h"

namespace panels::ui {

namespace {

constexpr const char* kSection = "InspectorCSS";

// A combo box that asks for its items when it drops down.
class TSelectorCombo : public QComboBox {
public:
    using QComboBox::QComboBox;
    // Runs before the base class opens the list, so items added here are already in the popup.
    std::function<void()> OnDropDown;
    void showPopup() override {
        if (OnDropDown) OnDropDown();
        QComboBox::showPopup();
    }
};

// Makes offsets count a line break once: in "a\r\nb" the b moves from offset 3 to offset 2.
AnsiString Flat(AnsiString text) {
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    return text;
}
// Indexed by group number, 1 to 12; entry 0 is not read. True means the group starts expanded when
// no setting is stored, which holds for groups 2, 3, 5, 10, 11 and 12.
constexpr bool kGroupDefaults[13] = {false, false, true, true, false, true, false, false, false, false, true, true, true};

QString CssInspectorFrameQ(const AnsiString& text) { return platform::AnsiToQStringDecodingRefs(text); }

// Text rows edit in a line, rows with keywords in an editable list whose choice is
// committed at once.
std::function<bool(AnsiString&, QWidget*)>& FontFamilyPicker() {
    // An empty function means no font chooser is set; createEditor then gives font rows an
    // ordinary editor without the button.
    static std::function<bool(AnsiString&, QWidget*)> picker;
    return picker;
}

// A font-family row's line with the button of the font chooser.
class TFontFamilyEditor : public QWidget {
public:
    explicit TFontFamilyEditor(QWidget* parent) : QWidget(parent) {
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        line = new QLineEdit(this);
        button = new QToolButton(this);
        button->setText(QStringLiteral("\u2026"));
        // A click on the button leaves the keyboard focus in the line, so pressing it does not
        // count as leaving the edit.
        button->setFocusPolicy(Qt::NoFocus);
        layout->addWidget(line, 1);
        layout->addWidget(button);
        // The view hands focus to the editor widget as a whole; the proxy passes it on to the line
        // so that typing works at once.
        setFocusProxy(line);
    }
    QLineEdit* line;
    QToolButton* button;
};

// Picks an editor by the kind of row: a line with a font button, an editable keyword list, or Qt's
// default editor. The three overrides must agree on the editor types, because setEditorData and
// setModelData recognise the editor by its class alone.
class TCssGridDelegate : public QStyledItemDelegate {
public:
    TCssGridDelegate(TCssGridModel& model, char fontQuote, QObject* parent)
        : QStyledItemDelegate(parent), model_(model), fontQuote_(fontQuote) {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const int r = model_.RowOf(index);
        // The name column and group rows have no editor, in step with the flags the model reports.
        if (r < 0 || index.column() != 1) return nullptr;
        const TCssRow& row = Grid().Rows[static_cast<size_t>(r)];
        if (row.Kind == TCssRowKind::Group) return nullptr;
        if (row.Kind == TCssRowKind::Button && row.Values.find("<FONT-FAMILY>") != AnsiString::npos && FontFamilyPicker()) {
            auto* editor = new TFontFamilyEditor(parent);
            // createEditor is const, but the commitData and closeEditor signals are non-const
            // members, so the lambda needs a mutable pointer.
            auto* self = const_cast<TCssGridDelegate*>(this);
            const char quote = fontQuote_;
            connect(editor->button, &QToolButton::clicked, editor, [self, editor, quote] {
                AnsiString value = platform::QStringToAnsi(editor->line->text());
                // The value goes in as the present text and comes back as the choice. On false the
                // line keeps its text and the editor stays open.
                if (!FontFamilyPicker()(value, editor)) return;
                editor->line->setText(CssInspectorFrameQ(CssFontFamilyValue(value, quote)));
                // The commit must come first: it makes the view read the editor through
                // setModelData, and after closeEditor that editor is on its way out.
                emit self->commitData(editor);
                emit self->closeEditor(editor);
            });
            return editor;
        }
        if (row.List.empty()) return QStyledItemDelegate::createEditor(parent, option, index);
        auto* combo = new QComboBox(parent);
        combo->setEditable(true);
        // A typed value is passed to the model but does not become a new entry in the keyword
        // list.
        combo->setInsertPolicy(QComboBox::NoInsert);
        for (const AnsiString& item : row.List) combo->addItem(CssInspectorFrameQ(item));
        auto* self = const_cast<TCssGridDelegate*>(this);
        // The activated signal comes from a user's choice and not from setCurrentIndex, so filling
        // the editor in setEditorData commits nothing.
        connect(combo, qOverload<int>(&QComboBox::activated), combo, [self, combo] {
            emit self->commitData(combo);
            emit self->closeEditor(combo);
        });
        return combo;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        // TFontFamilyEditor has no Q_OBJECT macro, so qobject_cast cannot be used for it and
        // dynamic_cast does the test.
        if (auto* family = dynamic_cast<TFontFamilyEditor*>(editor)) {
            family->line->setText(index.data(Qt::EditRole).toString());
            return;
        }
        if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            // The order matters: changing the current index rewrites the edit text, so the row's
            // real value is put in afterwards. That value need not be among the keywords.
            combo->setCurrentIndex(-1);
            combo->setEditText(index.data(Qt::EditRole).toString());
            return;
        }
        QStyledItemDelegate::setEditorData(editor, index);
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        if (auto* family = dynamic_cast<TFontFamilyEditor*>(editor)) {
            model->setData(index, family->line->text(), Qt::EditRole);
            return;
        }
        if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            model->setData(index, combo->currentText(), Qt::EditRole);
            return;
        }
        QStyledItemDelegate::setModelData(editor, model, index);
    }

private:
    TCssPropertyGrid& Grid() const { return const_cast<TCssGridModel&>(model_).Grid(); }
    TCssGridModel& model_;
    char fontQuote_;
};

} // namespace

// An empty function means there is no wizard; the menu then hides its wizard items and the click
// handler returns early.
std::function<bool(AnsiString&, QWidget*)>& SelectorWizard() {
    static std::function<bool(AnsiString&, QWidget*)> wizard;
    return wizard;
}

// The delegate belongs to parent and keeps a reference to model, so the model must live at least
// as long as the delegate is in use.
QStyledItemDelegate* NewCssGridDelegate(TCssGridModel& model, QObject* parent, char fontQuote) {
    return new TCssGridDelegate(model, fontQuote, parent);
}

void SetCssFontFamilyPicker(std::function<bool(AnsiString& value, QWidget* owner)> picker) {
    FontFamilyPicker() = std::move(picker);
}

// ---- model -------------------------------------------------------------------------

TCssGridModel::TCssGridModel(TCssPropertyGrid& grid, QObject* parent) : QAbstractItemModel(parent), grid_(grid) {
    Reload();
}

// Turns the flat grid rows into a tree. For rows group, A, B with Parent 1, and C in grouped view,
// top_ is {0}, children_[0] is {1, 3} and children_[1] is {2}. An explicit Parent wins over the
// running group. Any change to the number or order of rows needs this call, since the other
// methods index by these tables.
void TCssGridModel::Reload() {
    beginResetModel();
    const size_t n = grid_.Rows.size();
    top_.clear();
    parentOf_.assign(n, -1);
    children_.assign(n, {});
    int group = -1;
    for (size_t i = 0; i < n; ++i) {
        const TCssRow& row = grid_.Rows[i];
        int parent = -1;
        if (row.Kind == TCssRowKind::Group) group = static_cast<int>(i);
        else if (row.Parent >= 0) parent = row.Parent;
        else if (grid_.GroupedView) parent = group;
        parentOf_[i] = parent;
        if (parent < 0) top_.push_back(static_cast<int>(i));
        else children_[static_cast<size_t>(parent)].push_back(static_cast<int>(i));
    }
    endResetModel();
}

void TCssGridModel::ValuesChanged() {
    // Fits only when the set of rows is unchanged, as existing indexes stay in use. Unlike the
    // reset in Reload, the layout signals let the tree keep its expanded branches and current row.
    if (grid_.Rows.empty()) return;
    // Every level repaints; the rows themselves stay.
    emit layoutAboutToBeChanged();
    emit layoutChanged();
}

// Translates a position in grid_.Rows to a Qt index, whose row counts among siblings only. If
// group 0 has children {1, 3}, grid row 3 becomes Qt row 1 in that group.
QModelIndex TCssGridModel::IndexOfRow(int row, int column) const {
    if (row < 0 || row >= static_cast<int>(parentOf_.size())) return {};
    const int parent = parentOf_[static_cast<size_t>(row)];
    const std::vector<int>& siblings = parent < 0 ? top_ : children_[static_cast<size_t>(parent)];
    const auto at = std::find(siblings.begin(), siblings.end(), row);
    // The internal id is the grid row plus one, so row 3 carries 4 and an id of 0 never stands for
    // a real row. The index() method must build its ids the same way.
    return createIndex(static_cast<int>(at - siblings.begin()), column, quintptr(row + 1));
}

QModelIndex TCssGridModel::index(int row, int column, const QModelIndex& parent) const {
    // Requests outside the two columns or past the end of the sibling list get an invalid index.
    if (row < 0 || column < 0 || column > 1) return {};
    const std::vector<int>& list = parent.isValid() ? children_[static_cast<size_t>(RowOf(parent))] : top_;
    if (row >= static_cast<int>(list.size())) return {};
    return createIndex(row, column, quintptr(list[static_cast<size_t>(row)] + 1));
}

QModelIndex TCssGridModel::parent(const QModelIndex& child) const {
    const int r = RowOf(child);
    if (r < 0) return {};
    const int parent = parentOf_[static_cast<size_t>(r)];
    // Parents are given in column 0, matching rowCount, which reports children under that column
    // only.
    return parent < 0 ? QModelIndex() : IndexOfRow(parent, 0);
}

int TCssGridModel::rowCount(const QModelIndex& parent) const {
    if (!parent.isValid()) return static_cast<int>(top_.size());
    // By Qt convention only the first column carries children; without this test the value column
    // would offer the same subtree again.
    if (parent.column() != 0) return 0;
    return static_cast<int>(children_[static_cast<size_t>(RowOf(parent))].size());
}

int TCssGridModel::columnCount(const QModelIndex&) const { return 2; }

QVariant TCssGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    return app::TranslateFormText(section == 0 ? QString::fromUtf8("Własność") : QString::fromUtf8("Wartość"));
}

// The tests run from special to general: group rows answer first and return, then tooltips serve
// both columns, then the name column ends with its caption. What remains below is the value
// column.
QVariant TCssGridModel::data(const QModelIndex& index, int role) const {
    const int r = RowOf(index);
    if (r < 0) return {};
    const TCssRow& row = grid_.Rows[static_cast<size_t>(r)];
    if (row.Kind == TCssRowKind::Group) {
        if (index.column() == 0 && role == Qt::DisplayRole) return QString::fromUtf8(CssGroupCaption(row.Group));
        // Painted in the interface language; a screen reader hears the same.
        if (index.column() == 0 && role == Qt::AccessibleTextRole)
            return app::TranslateFormText(QString::fromUtf8(CssGroupCaption(row.Group)));
        if (role == Qt::FontRole) {
            QFont font;
            font.setBold(true);
            return font;
        }
        return {};
    }
    if (role == Qt::ToolTipRole && !row.Hint.empty()) return CssInspectorFrameQ(row.Hint);
    if (index.column() == 0) return role == Qt::DisplayRole ? QVariant(CssInspectorFrameQ(row.Caption)) : QVariant();
    // The editor starts from the same text that the cell displays.
    if (role == Qt::DisplayRole || role == Qt::EditRole) return CssInspectorFrameQ(grid_.RowValue(r));
    // A row without a colour gets no swatch, so kNoColor is never split into red, green and blue.
    if (role == Qt::DecorationRole && row.Kind == TCssRowKind::Colour && row.Colour != foundation::kNoColor) {
        uint8_t red = 0, green = 0, blue = 0;
        foundation::SplitColorBytes(row.Colour, red, green, blue);
        QPixmap swatch(12, 12);
        swatch.fill(QColor(red, green, blue));
        return swatch;
    }
    return {};
}

// The whole model is announced as changed and not just this cell, so rows whose value depends on
// the edited one repaint too. The result is true whatever CommitText makes of the text, since its
// outcome is not looked at.
bool TCssGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    const int r = RowOf(index);
    if (r < 0 || index.column() != 1 || role != Qt::EditRole) return false;
    grid_.CommitText(r, platform::QStringToAnsi(value.toString()));
    ValuesChanged();
    return true;
}

Qt::ItemFlags TCssGridModel::flags(const QModelIndex& index) const {
    const int r = RowOf(index);
    if (r < 0) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Editing is offered on the value column of property rows only, the same cells for which the
    // delegate makes an editor.
    if (index.column() == 1 && grid_.Rows[static_cast<size_t>(r)].Kind != TCssRowKind::Group) f |= Qt::ItemIsEditable;
    return f;
}

// ---- panel -------------------------------------------------------------------------

TInspectorCSS_Frame::TInspectorCSS_Frame(QWidget* parent) : QWidget(parent) {
    setObjectName("TInspectorCSS_Frame");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    TBToolbar1 = new QToolBar(this);
    TBToolbar1->setObjectName("TBToolbar1");
    TBToolbar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    layout->addWidget(TBToolbar1);
    auto* selectors = new TSelectorCombo(this);
    // The full list is collected when the user opens it, because that means scanning the document
    // and its linked sheets; a caret refresh shows just the one selector.
    selectors->OnDropDown = [this] { FillSelectorList(); };
    LST_SelectorsNEW = selectors;
    LST_SelectorsNEW->setObjectName("LST_SelectorsNEW");
    LST_SelectorsNEW->setToolTip(QString::fromUtf8("Lista selektorów"));
    LST_SelectorsNEW->setMaxVisibleItems(24);
    // Activated fires on a user's choice only, so ShowSelector and FillSelectorList can change the
    // list without moving the caret.
    connect(LST_SelectorsNEW, &QComboBox::activated, this, [this](int index) { LST_SelectorsNEWClick(index); });
    layout->addWidget(LST_SelectorsNEW);
    SPL_Prev = new QSplitter(Qt::Vertical, this);
    SPL_Prev->setObjectName("SPL_Prev");
    SPL_Prev->setChildrenCollapsible(false);
    INSP_Css = new QTreeView(SPL_Prev);
    INSP_Css->setObjectName("INSP_Css");
    INSP_Css->setToolTip(QString::fromUtf8("Inspektor stylu"));
    // The model keeps a reference to the grid inside Inspector. InitPanel builds the rows later
    // and brings the model in line through Rebuild.
    Model = new TCssGridModel(Inspector.Grid, this);
    INSP_Css->setModel(Model);
    INSP_Css->setItemDelegate(NewCssGridDelegate(*Model, this));
    INSP_Css->setEditTriggers(QAbstractItemView::AllEditTriggers);
    INSP_Css->setUniformRowHeights(true);
    INSP_Css->header()->resizeSection(0, 141);
    SPL_Prev->addWidget(INSP_Css);
    PNL_Preview = new TInspectorPreview(SPL_Prev);
    SPL_Prev->addWidget(PNL_Preview);
    // Extra height goes to the grid, while the preview keeps its size until the user drags the
    // splitter.
    SPL_Prev->setStretchFactor(0, 1);
    SPL_Prev->setStretchFactor(1, 0);
    SPL_Prev->setSizes({300, 82});
    layout->addWidget(SPL_Prev, 1);
    // Both widgets are watched so that focus entering either one completes a pending refresh;
    // Escape is handled for the tree alone.
    INSP_Css->installEventFilter(this);
    LST_SelectorsNEW->installEventFilter(this);

    // New selectors and the span commands.
    auto* newSelector = new QToolButton(this);
    newSelector->setObjectName("BTN_NewSelector");
    newSelector->setText(QString::fromUtf8("Nowy selektor z inspektora"));
    newSelector->setToolTip(QString::fromUtf8("Wstawienie nowego selektora z inspektora CSS"));
    newSelector->setPopupMode(QToolButton::InstantPopup);
    auto* newMenu = new QMenu(newSelector);
    newMenu->setObjectName("PMNU_NewSelector");
    // In these handlers 0 asks for an empty rule and 1 for a rule that copies the declarations now
    // in the grid.
    connect(newMenu->addAction(QString::fromUtf8("Nowy selektor")), &QAction::triggered, this, [this] { PMNU_NewSelector_EmptyClick(0); });
    connect(newMenu->addAction(QString::fromUtf8("Nowy selektor na podstawie bieżącego")), &QAction::triggered, this,
            [this] { PMNU_NewSelector_EmptyClick(1); });
    connect(newMenu->addAction(QString::fromUtf8("Nowa klasa...")), &QAction::triggered, this, [this] { PMNU_NewSelector_ClassClick(0); });
    connect(newMenu->addAction(QString::fromUtf8("Nowa klasa na podstawie bieżącego...")), &QAction::triggered, this,
            [this] { PMNU_NewSelector_ClassClick(1); });
    // The wizard's items show while a wizard is there.
    newMenu->addSeparator()->setObjectName("PMNU_NewSelector_WizardSep");
    QAction* wizard = newMenu->addAction(QString::fromUtf8("Nowy selektor z kreatora..."));
    wizard->setObjectName("PMNU_NewSelector_Wizard");
    QAction* wizardWithValues = newMenu->addAction(QString::fromUtf8("Nowy selektor z kreatora na podstawie bieżącego..."));
    wizardWithValues->setObjectName("PMNU_NewSelector_Wizard_C");
    connect(wizard, &QAction::triggered, this, [this] { PMNU_NewSelector_WizardClick(0); });
    connect(wizardWithValues, &QAction::triggered, this, [this] { PMNU_NewSelector_WizardClick(1); });
    // Checked at each opening, so a wizard set after the panel was made still appears. The name
    // prefix covers the separator and both wizard items.
    connect(newMenu, &QMenu::aboutToShow, this, [newMenu] {
        for (QAction* a : newMenu->actions())
            if (a->objectName().startsWith("PMNU_NewSelector_Wizard")) a->setVisible(static_cast<bool>(SelectorWizard()));
    });
    newSelector->setMenu(newMenu);
    BTN_NewSelector = TBToolbar1->addWidget(newSelector);
    auto* span = new QToolButton(this);
    span->setObjectName("BTN_Span");
    span->setText(QString::fromUtf8("Obejmij stylem"));
    span->setToolTip(QString::fromUtf8("Objęcie stylem wybranym w inspektorze CSS"));
    span->setPopupMode(QToolButton::InstantPopup);
    auto* spanMenu = new QMenu(span);
    spanMenu->setObjectName("PMNU_Span");
    static const char* const kSpanItems[4] = {"Obejmij <SPAN> (inline)", "Obejmij <SPAN> (klasą)", "Obejmij <DIV> (inline)",
                                              "Obejmij <DIV> (klasą)"};
    // The tag runs from 1 to 4 in menu order. PMNU_Span_InlineClick takes 1 and 2 as span, 3 and 4
    // as div, with odd tags inline and even tags by class.
    for (int tag = 1; tag <= 4; ++tag)
        connect(spanMenu->addAction(QString::fromUtf8(kSpanItems[tag - 1])), &QAction::triggered, this,
                [this, tag] { PMNU_Span_InlineClick(tag); });
    span->setMenu(spanMenu);
    BTN_Span = TBToolbar1->addWidget(span);

    // The view menu: list or groups, the level filters.
    auto* view = new QToolButton(this);
    view->setObjectName("BTN_View");
    view->setText(QString::fromUtf8("Widok inspektora"));
    view->setToolTip(QString::fromUtf8("Zmiana widoku inspektora"));
    view->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(view);
    menu->setObjectName("PMNU_View");
    auto* views = new QActionGroup(menu);
    QAction* list = menu->addAction(QString::fromUtf8("Wyświetla własności w formie listy"));
    list->setObjectName("PMNU_View_List");
    QAction* grouped = menu->addAction(QString::fromUtf8("Wyświetla własności w sposób pogrupowany"));
    grouped->setObjectName("PMNU_View_Grouped");
    for (QAction* a : {list, grouped}) {
        a->setCheckable(true);
        views->addAction(a);
    }
    QAction* expand = menu->addAction(QString::fromUtf8("Rozwiń wszystkie grupy"));
    expand->setObjectName("PMNU_View_ExpandAllGroups");
    QAction* collapse = menu->addAction(QString::fromUtf8("Zwiń wszystkie grupy"));
    collapse->setObjectName("PMNU_View_CollapseAllGroups");
    menu->addSeparator();
    static const char* const kFilters[7] = {"Wszystkie własności",         "Zgodne z CSS Level 1",
                                            "Zgodne z CSS Level 2",        "Zgodne z CSS Level 2.1",
                                            "Zgodne z CSS Level 3",        "Zgodne z CSS Mobile Profile 1.0",
                                            "Zgodne z CSS TV Profile 1.0"};
    auto* filters = new QActionGroup(menu);
    std::vector<QAction*> filterItems;
    // The loop index is the grid's LevelFilter value and also the position in filterItems, so the
    // captions must keep this order.
    for (int level = 0; level < 7; ++level) {
        QAction* item = menu->addAction(QString::fromUtf8(kFilters[level]));
        item->setCheckable(true);
        filters->addAction(item);
        filterItems.push_back(item);
        connect(item, &QAction::triggered, this, [this, level] {
            // The expansion is read from the tree first, while its indexes still match the grid
            // rows. SetFilter may then change the rows, and Rebuild reloads the model and reopens
            // the saved groups.
            SaveGroupStates();
            Inspector.Grid.SetFilter(language::TagDataFactory().GetCSSData(), level);
            Rebuild();
            WriteSettings();
        });
    }
    // The check marks are brought up to date on opening instead of at each change. LevelFilter is
    // used as an index here, so it has to stay within 0 to 6.
    connect(menu, &QMenu::aboutToShow, this, [this, list, grouped, expand, collapse, filterItems] {
        list->setChecked(!Inspector.Grid.GroupedView);
        grouped->setChecked(Inspector.Grid.GroupedView);
        expand->setEnabled(Inspector.Grid.GroupedView);
        collapse->setEnabled(Inspector.Grid.GroupedView);
        filterItems[static_cast<size_t>(Inspector.Grid.LevelFilter)]->setChecked(true);
    });
    // Follows the same order as the filter items: save the expansion, change the rows, rebuild,
    // store.
    auto setView = [this](bool groupedView) {
        SaveGroupStates();
        Inspector.Grid.SetGroupedView(language::TagDataFactory().GetCSSData(), groupedView);
        Rebuild();
        WriteSettings();
    };
    connect(list, &QAction::triggered, this, [setView] { setView(false); });
    connect(grouped, &QAction::triggered, this, [setView] { setView(true); });
    // Depth 0 opens the top-level rows only, so a property with sub-rows is not opened along with
    // its group.
    connect(expand, &QAction::triggered, this, [this] { INSP_Css->expandToDepth(0); });
    connect(collapse, &QAction::triggered, this, [this] { INSP_Css->collapseAll(); });
    view->setMenu(menu);
    TBToolbar1->addWidget(view);
    QAction* help = TBToolbar1->addAction(QString::fromUtf8("Pomoc"));
    help->setObjectName("BTN_InsCSS_Help");
    help->setToolTip(QString::fromUtf8("Pomoc do inspektora CSS"));
    connect(help, &QAction::triggered, this, [] { foundation::OpenHelpTopic(540); });

    Timer = new QTimer(this);
    Timer->setObjectName("Timer");
    Timer->setInterval(1000);
    connect(Timer, &QTimer::timeout, this, [this] {
        // While the panel is hidden the timer is left running, so the check repeats each second
        // and the refresh happens soon after the panel appears.
        if (!isVisible()) return;
        Timer->stop();
        UpdateFromCaret();
    });
    // Must come last, because it uses the model, tree, preview and timer created above.
    InitPanel();
}

TInspectorCSS_Frame::~TInspectorCSS_Frame() {
    // The listener holds this frame's pointer and is removed before anything else. The child
    // widgets still exist in this body, so WriteSettings can read the tree's expansion; an
    // exception from it must not leave the destructor.
    app::RemoveEditorActivityListener(listener_);
    try {
        WriteSettings();
    } catch (...) {
    }
}

// Settings are read before the rows are built and shown, as Rebuild opens groups according to
// GroupStates. The callbacks are connected after that, and the first refresh is only scheduled.
void TInspectorCSS_Frame::InitPanel() {
    TCssPropertyGrid& grid = Inspector.Grid;
    grid.GroupedView = foundation::ReadSettingBool(kSection, "GroupedList", true);
    grid.LevelFilter = CssFilterFromStored(foundation::ReadSettingInteger(kSection, "Filter", 0));
    for (int g = 1; g <= 12; ++g)
        grid.GroupStates[g] = foundation::ReadSettingBool(kSection, "Group" + std::to_string(g), kGroupDefaults[g]);
    grid.ShortColours = foundation::CSSShortColorInsert;
    // Without CSS definitions the panel is disabled, which also makes UpdateFromCaret return at
    // once; the selector box explains why through its placeholder.
    if (!grid.BuildRows(language::TagDataFactory().GetCSSData())) {
        setEnabled(false);
        LST_SelectorsNEW->setPlaceholderText(QString::fromUtf8("Nie można otworzyć pliku definicyjnego dla CSS!"));
    }
    Rebuild();
    // The active document is looked up on each call, so no pointer to a closed document is kept.
    // No document or visual mode gives nullptr.
    Inspector.Model = [] {
        documents::TFileObjects& docs = documents::FileObjects();
        documents::TFileObject* doc = docs.GetDocument(docs.GetActiveIndex());
        return doc && !doc->IsVisualMode() ? doc->MemoSource.get() : nullptr;
    };
    Inspector.OnEditing = [](bool editing) { app::InspectorEditing = editing; };
    Inspector.OnChanged = [this] { UpdatePreview(); };
    // Starting a running timer restarts it, so steady typing keeps pushing the refresh back until
    // a second passes without activity.
    listener_ = app::AddEditorActivityListener([this] { Timer->start(); });
    if (isEnabled()) PNL_Preview->EnsurePreviewBrowser();
    else PNL_Preview->hide();
    Timer->start();
}

// Builds a page from the document text, the chosen selector and the grid's declarations. It relies
// on the selector box and the grid being up to date, so callers change those first.
void TInspectorCSS_Frame::UpdatePreview() {
    if (!PNL_Preview->CanShow()) return;
    documents::TFileObjects& docs = documents::FileObjects();
    documents::TFileObject* doc = docs.GetDocument(docs.GetActiveIndex());
    const bool hasDocument = doc && doc->MemoSource;
    const AnsiString text = hasDocument ? doc->MemoSource->LineStore().GetTextStr() : AnsiString();
    const bool cssDocument = hasDocument && documents::GetFileKind(doc->FileName) == documents::kCursorCssFile;
    const int current = LST_SelectorsNEW->currentIndex();
    AnsiString selector;
    // After ShowSelector the list has one entry but selectorItems_ is empty, so index 0 is past
    // its end and the text counts as a selector. Once the list has been filled, the two kinds of
    // header are left out and give an empty selector.
    if (current >= 0 && (current >= static_cast<int>(selectorItems_.size()) ||
                         (selectorItems_[static_cast<size_t>(current)].Object != kHeaderOfStyleBlock &&
                          selectorItems_[static_cast<size_t>(current)].Object != kHeaderOfLinkedSheet)))
        selector = platform::QStringToAnsi(LST_SelectorsNEW->currentText().trimmed());
    const AnsiString page =
        CssInspectorPreviewPage(hasDocument, cssDocument, text, selector, Inspector.Grid.GetDeclarationsText());
    // An empty page means there is nothing to preview, and a message page is shown in its place.
    PreviewPath = page.empty() ? PNL_Preview->ShowPage("css_prev.htm", app::MessagePreviewPage("Ten znacznik nie posiada podglądu"))
                               : PNL_Preview->ShowPage("css_prev.htm", page, hasDocument ? doc->FileName : AnsiString());
}

void TInspectorCSS_Frame::SaveGroupStates() {
    TCssPropertyGrid& grid = Inspector.Grid;
    // In list view there are no groups to read, and returning here keeps the states remembered
    // from the grouped view.
    if (!grid.GroupedView) return;
    // Group rows have no parent in the model, so looking at the top level is enough.
    for (int i = 0; i < Model->rowCount(); ++i) {
        const QModelIndex index = Model->index(i, 0);
        const int r = Model->RowOf(index);
        if (r >= 0 && grid.Rows[static_cast<size_t>(r)].Kind == TCssRowKind::Group)
            grid.GroupStates[grid.Rows[static_cast<size_t>(r)].Group] = INSP_Css->isExpanded(index);
    }
}

// The model reset closes the tree's branches, so the groups marked in GroupStates are opened
// again. Call it after the grid's set of rows changes, and call SaveGroupStates before that
// change.
void TInspectorCSS_Frame::Rebuild() {
    Model->Reload();
    TCssPropertyGrid& grid = Inspector.Grid;
    for (int i = 0; i < Model->rowCount(); ++i) {
        const QModelIndex index = Model->index(i, 0);
        const int r = Model->RowOf(index);
        if (r >= 0 && grid.Rows[static_cast<size_t>(r)].Kind == TCssRowKind::Group &&
            grid.GroupStates[grid.Rows[static_cast<size_t>(r)].Group])
            INSP_Css->expand(index);
    }
}

void TInspectorCSS_Frame::WriteSettings() {
    // Picks up groups the user opened or closed by hand, which are otherwise known to the tree
    // alone.
    SaveGroupStates();
    const TCssPropertyGrid& grid = Inspector.Grid;
    // The values are written in one WriteSettingsAtomically call, so that view, filter and group
    // states are stored as a unit.
    foundation::WriteSettingsAtomically([&] {
        foundation::WriteSettingBool(kSection, "GroupedList", grid.GroupedView);
        foundation::WriteSettingInteger(kSection, "Filter", CssFilterToStored(grid.LevelFilter));
        for (int g = 1; g <= 12; ++g) foundation::WriteSettingBool(kSection, "Group" + std::to_string(g), grid.GroupStates[g]);
    });
}

// Brings the panel in line with the caret: it reads the document, updates the grid, shows the
// rule's selector, moves the current row and finally redraws the preview. A hidden or disabled
// panel is left as it is.
void TInspectorCSS_Frame::UpdateFromCaret() {
    if (!isVisible() || !isEnabled()) return;
    const TInspectedDocument doc = TInspectors_Frame::ReadCurrentDocument();
    const bool usable = doc.Open && !doc.Visual;
    INSP_Css->setEnabled(usable);
    BTN_NewSelector->setEnabled(usable);
    // Offsets count a line break once.
    AnsiString text = doc.Text;
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    // The set of rows does not change here, so announcing new values is enough and expanded groups
    // stay open.
    if (Inspector.UpdateFromCaret(usable, text, doc.Caret, doc.Context)) Model->ValuesChanged();
    ShowSelector(Inspector.RuleAtCaret ? CssInspectorFrameQ(Inspector.Selector) : QString());
    // Wrapping text in a tag makes sense only in markup, so the button is off inside a CSS rule
    // and in CSS files.
    BTN_Span->setEnabled(usable && !Inspector.RuleAtCaret && documents::GetFileKind(doc.FileName) != documents::kCursorCssFile);
    // The property at the caret gets the focus; else the first one with a value.
    int focus = -1;
    // Stops at the first property with a value; group rows and sub-rows are passed over.
    for (size_t i = 0; i < Inspector.Grid.Rows.size() && focus < 0; ++i)
        if (Inspector.Grid.Rows[i].Kind != TCssRowKind::Group && Inspector.Grid.Rows[i].Parent < 0 &&
            !Inspector.Grid.RowValue(static_cast<int>(i)).empty())
            focus = static_cast<int>(i);
    // This choice applies only when the caret is in no rule. Inside a rule the property under the
    // caret is sought below, and if none is found the current row stays put.
    if (focus >= 0 && !Inspector.RuleAtCaret) {
        INSP_Css->setCurrentIndex(Model->IndexOfRow(focus, 0));
        INSP_Css->scrollTo(Model->IndexOfRow(focus, 0));
    }
    if (Inspector.RuleAtCaret) {
        AnsiString selector, body;
        int offset = 0;
        if (FindRuleAtCaret(text, doc.Caret, doc.Context, selector, body, offset)) {
            // The caret is made relative to the rule body: with the caret at 120 and the body
            // starting at 100, the lookup uses position 20.
            const int row = Inspector.Grid.FindProperty(GetPropertyNameAtCaret(body, doc.Caret - offset));
            if (row >= 0) {
                const QModelIndex index = Model->IndexOfRow(row, 0);
                INSP_Css->setCurrentIndex(index);
                INSP_Css->scrollTo(index);
            }
        }
    }
    // Comes last because the preview reads the selector box and the grid, both updated above.
    UpdatePreview();
}

bool TInspectorCSS_Frame::eventFilter(QObject* watched, QEvent* event) {
    // Escape returns the focus to the document; returning true keeps the key from reaching the
    // tree.
    if (event->type() == QEvent::KeyPress && watched == INSP_Css && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        FocusDocumentEditor(this);
        return true;
    }
    // A refresh still pending comes now, before the user edits what it would replace.
    if (event->type() == QEvent::FocusIn && Timer->isActive()) {
        // The timer is stopped first, so the same pending refresh does not run a second time.
        Timer->stop();
        UpdateFromCaret();
    }
    return QWidget::eventFilter(watched, event);
}

// Lets NewCssRule work out the place and the text from the caret and the kind of file, then
// inserts the result. False means there is no document to write to or it is in visual mode;
// nothing is changed then.
bool AddCssRuleToActiveDocument(const AnsiString& selector, const AnsiString& lines) {
    documents::TFileObjects& docs = documents::FileObjects();
    documents::TFileObject* doc = docs.GetDocument(docs.GetActiveIndex());
    if (!doc || !doc->MemoSource || doc->IsVisualMode()) return false;
    const documents::TCursorDocument cursor = documents::CursorDocumentOf(*doc);
    const bool css = documents::GetFileKind(doc->FileName) == documents::kCursorCssFile;
    // The last argument finds out by trial whether tags are written in capitals: it formats "a" as
    // a tag and checks for "A". Positions refer to the text without carriage returns.
    const TNewRule rule = NewCssRule(Flat(documents::TextOf(cursor)), cursor.Caret, css, selector, lines,
                                     documents::FormatTagText("a", true) == "A");
    // The caret has to be moved first, since the insertion goes around the current selection.
    editor::SetSelStart(*doc->MemoSource, rule.Position);
    documents::InsertAroundSelection(doc->MemoSource.get(), rule.Before, rule.After, false);
    return true;
}

// Callers put the dot in front themselves, so leading dots are removed: " .menu " gives "menu". A
// lone "." leaves nothing and counts as a refusal, so true guarantees a name that is not empty.
bool AskNewClassName(AnsiString& name, QWidget* owner) {
    name.clear();
    if (!app::AskText(documents::Txt("Nowa klasa"), documents::Txt("Podaj nazwę nowej klasy:"), name, owner)) return false;
    name = language::Trim(name);
    while (!name.empty() && name.front() == '.') name.erase(0, 1);
    return !name.empty();
}

void TInspectorCSS_Frame::AddRule(const AnsiString& selector, const AnsiString& lines) {
    if (!AddCssRuleToActiveDocument(selector, lines)) return;
    // Emptying the key keeps the rule shown before from passing for the current one, so the
    // refresh reads the rule at the new caret position.
    Inspector.RuleKey.clear();
    UpdateFromCaret();
}

void TInspectorCSS_Frame::PMNU_NewSelector_EmptyClick(int tag) {
    // The selector is left empty for the user to type in the document.
    AddRule("", tag == 1 ? Inspector.Grid.GetDeclarationLines() : AnsiString());
}

void TInspectorCSS_Frame::PMNU_NewSelector_ClassClick(int tag) {
    AnsiString name;
    if (!AskNewClassName(name, this)) return;
    AddRule("." + name, tag == 1 ? Inspector.Grid.GetDeclarationLines() : AnsiString());
}

void SetNewSelectorWizard(std::function<bool(AnsiString& selector, QWidget* owner)> wizard) {
    SelectorWizard() = std::move(wizard);
}

void TInspectorCSS_Frame::PMNU_NewSelector_WizardClick(int tag) {
    AnsiString selector;
    // The wizard is checked again here because calling an empty std::function throws.
    if (!SelectorWizard() || !SelectorWizard()(selector, this)) return;
    AddRule(selector, tag == 1 ? Inspector.Grid.GetDeclarationLines() : AnsiString());
}

// Wraps the selection in a span or div. The inline form writes the declarations into a style
// attribute; the class form asks for a name, sets it on the element and then adds a rule of that
// name. Cancelling the question leaves the document untouched, as nothing has been inserted by
// then.
void TInspectorCSS_Frame::PMNU_Span_InlineClick(int tag) {
    documents::TFileObjects& docs = documents::FileObjects();
    documents::TFileObject* doc = docs.GetDocument(docs.GetActiveIndex());
    if (!doc || documents::GetFileKind(doc->FileName) == documents::kCursorCssFile) return;
    language::TTag element;
    element.Name = tag <= 2 ? "span" : "div";
    element.SetFormatForActiveDocument();
    AnsiString name;
    if (tag == 1 || tag == 3) {
        element.AddArgument("style", Inspector.Grid.GetDeclarationsText());
    } else {
        if (!AskNewClassName(name, this)) return;
        element.AddArgument("class", name);
    }
    documents::InsertIntoActiveDoc(element.GetOpenTag(), element.GetCloseTag());
    // The name is filled on the class route only, and AskNewClassName never accepts an empty one,
    // so it tells the two routes apart.
    if (name.empty()) {
        // The declarations now sit in the inserted tag, so the grid is emptied.
        Inspector.Grid.SetDeclarationsText("");
        Model->ValuesChanged();
    } else {
        // Runs after the tags are in, because AddRule reads the document text afresh and its
        // position has to account for them.
        AddRule("." + name, Inspector.Grid.GetDeclarationLines());
    }
}

void TInspectorCSS_Frame::ShowSelector(const QString& text) {
    // Outside the drop-down the list holds only the rule's selector.
    selectorItems_.clear();
    LST_SelectorsNEW->clear();
    if (!text.isEmpty()) LST_SelectorsNEW->addItem(text);
}

// Lists the selectors of the document and of the sheets it links to, then selects the one shown
// before. The old text has to be read before the box is cleared.
void TInspectorCSS_Frame::FillSelectorList() {
    const QString remembered = LST_SelectorsNEW->currentText();
    LST_SelectorsNEW->clear();
    selectorItems_.clear();
    const TInspectedDocument doc = TInspectors_Frame::ReadCurrentDocument();
    if (!doc.Open) return;
    const bool css = documents::GetFileKind(doc.FileName) == documents::kCursorCssFile;
    // Supplies the text of a linked sheet. A sheet open in the editor is taken from there, so its
    // unsaved changes count; otherwise the file is read, and false reports that it could not be.
    selectorItems_ = CollectSelectorItems(Flat(doc.Text), css, [](const AnsiString& href, AnsiString& sheet) {
        const AnsiString path = foundation::ResolveDocLinkToPath(href);
        documents::TFileObjects& docs = documents::FileObjects();
        const int open = docs.IndexOfFile(path);
        if (open >= 0 && docs.GetDocument(open)) {
            sheet = documents::TextOf(documents::CursorDocumentOf(*docs.GetDocument(open)));
            return true;
        }
        try {
            sheet = foundation::ReadWholeFile(path);
            return true;
        } catch (const std::exception&) {
            return false;
        }
    });
    int select = -1;
    for (size_t i = 0; i < selectorItems_.size(); ++i) {
        const TSelectorItem& item = selectorItems_[i];
        const bool header = item.Object == kHeaderOfStyleBlock || item.Object == kHeaderOfLinkedSheet;
        // Indentation is made with spaces, two per level, so the text of an entry has to be
        // trimmed before it is compared or used as a selector.
        LST_SelectorsNEW->addItem(QString(item.Indent * 2, QLatin1Char(' ')) + CssInspectorFrameQ(item.Text));
        if (header) {
            QFont bold = LST_SelectorsNEW->font();
            bold.setBold(true);
            LST_SelectorsNEW->setItemData(static_cast<int>(i), bold, Qt::FontRole);
        }
        // Headers and selectors from linked sheets are not preselected, as the remembered selector
        // comes from the document itself. With duplicates the last match wins: equal entries at 2
        // and 5 select 5.
        if (!header && item.Object != kSelectorOfLinkedSheet && CssInspectorFrameQ(item.Text) == remembered.trimmed())
            select = static_cast<int>(i);
    }
    // An index of -1 leaves the box without a selection when nothing matched.
    LST_SelectorsNEW->setCurrentIndex(select);
}

// Moves the caret into the chosen rule, switching to the linked sheet first if the rule is there.
// Choosing a header, or failing to open the sheet, only refreshes the panel, which puts the
// current selector back in the box.
void TInspectorCSS_Frame::LST_SelectorsNEWClick(int index) {
    if (index < 0 || index >= static_cast<int>(selectorItems_.size())) return;
    // Copied, and the occurrence counted, before any document is switched: a refresh empties
    // selectorItems_, and a reference into it would then dangle.
    const TSelectorItem item = selectorItems_[static_cast<size_t>(index)];
    const int occurrence = SelectorOccurrence(selectorItems_, index);
    documents::TFileObjects& docs = documents::FileObjects();
    if (item.Object == kSelectorOfLinkedSheet) {
        AnsiString href;
        // Walks back to the nearest sheet header, whose text is the link. For a selector at 7
        // under a header at 4, entry 4 supplies it.
        for (int i = index - 1; i >= 0 && href.empty(); --i)
            if (selectorItems_[static_cast<size_t>(i)].Object == kHeaderOfLinkedSheet) href = selectorItems_[static_cast<size_t>(i)].Text;
        if (href.empty()) return UpdateFromCaret();
        const AnsiString path = foundation::ResolveDocLinkToPath(href);
        if (!foundation::FileExistsSafe(path)) {
            documents::ShowMessage(documents::TMessageKind::Error, documents::Txt("Błąd!"),
                                   documents::Txt("Plik arkusza stylów nie istnieje!"));
            return;
        }
        const int open = docs.IndexOfFile(path);
        // A sheet that is already open is brought forward instead of being opened again.
        if (open >= 0) docs.SelectDocument(open);
        else if (!docs.OpenDocument(path, true)) return UpdateFromCaret();
    } else if (item.Object == kHeaderOfStyleBlock || item.Object == kHeaderOfLinkedSheet) {
        return UpdateFromCaret();
    }
    // Fetched after the switch above, so for a linked sheet this is the sheet and not the page
    // that links to it.
    documents::TFileObject* doc = docs.GetDocument(docs.GetActiveIndex());
    if (!doc || !doc->MemoSource) return;
    const AnsiString text = Flat(documents::TextOf(documents::CursorDocumentOf(*doc)));
    int base = 0;
    AnsiString sheet = text;
    // In this range Object is the number of a style block, and the search is limited to that
    // block's content, with base as its offset in the document. Other selectors are searched in
    // the whole text with base 0.
    if (item.Object >= 0 && item.Object < kSelectorOfCssDocument) {
        int end = 0;
        base = StyleBlockContent(text, item.Object, end);
        if (base < 0) return;
        sheet = text.substr(static_cast<size_t>(base), static_cast<size_t>(end - base));
    }
    // The occurrence tells apart rules that have the same selector, so choosing the second of two
    // goes to the second.
    const int at = SelectorPosition(sheet, item.Text, occurrence);
    if (at < 0) return;
    // Just inside the rule's braces, where the grid shows its declarations.
    const size_t brace = sheet.find('{', static_cast<size_t>(at));
    // Adds the block's offset back: with base 200 and the brace at 20, the caret goes to 221. If
    // there is no brace, it goes to the selector itself.
    editor::SetSelStart(*doc->MemoSource, base + (brace == AnsiString::npos ? at : static_cast<int>(brace) + 1));
    Inspector.RuleKey.clear();
    UpdateFromCaret();
}

void RegisterCssInspector() {
    app::TPanelFactory factory;
    factory.create = [](QWidget* parent) -> QWidget* { return new TInspectorCSS_Frame(parent); };
    // The cast relies on the frame coming from the create function above. Focus goes straight to
    // the tree and not to the frame around it.
    factory.focusTarget = [](QWidget* frame) -> QWidget* { return static_cast<TInspectorCSS_Frame*>(frame)->INSP_Css; };
    app::RegisterPanel("TBT_InspectorCSS", std::move(factory));
}

} // namespace panels::ui
