/*
 * Builds four modal dialogs, for an inline CSS style, a list of font faces, a choice of classes
 * and a list of separated values, and the routines that run them. An editing routine loads the
 * caller's text into a dialog on the stack, runs it, and writes the result back only when the
 * dialog was accepted, so a cancel leaves the text as it was. The inline style and class dialogs
 * also read the active document, for the preview and for the classes it offers. The class dialog
 * can open the inline style dialog itself to fill the rule of a new class. Setters must run before
 * the dialog is shown, since both of these dialogs finish their setup in showEvent.
 */
#include "dialogs/ui/style_dialogs.h"

#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/ui/memo_editor_settings.h"
#include "dialogs/inline_tag_style.h"
#include "dialogs/ui/editor_parts.h"
#include "dialogs/ui/preview_browser.h"
#include "dialogs/ui/tag_dialog.h"
#include "documents/document_classes.h"
#include "documents/file_objects.h"
#include "documents/get_cursor_language.h"
#include "documents/insertion.h"
#include "documents/message_hooks.h"
#include "editor/model/memo_source.h"
#include "foundation/global_options.h"
#include "foundation/remote_url.h"
#include "foundation/settings_store.h"
#include "foundation/ui/form_look.h"
#include "foundation/ui/help_topics.h"
#include "language/lang_text.h"
#include "language/tag_data_factory.h"
#include "panels/ui/css_inspector_frame.h"
#include "platform/ui/modal_runner.h"
#include "foundation/ui/list_editing.h"

namespace dialogs::ui {

namespace {

// Read in the constructor and in showEvent and written in the destructor, so a changed path would
// drop the saved layout of the dialog.
constexpr const char* kInlineSection = "Windows\\FRM_InlineTagStyle";
// Indexed directly by group number 1 to 12, so entry 0 is just padding. With nothing saved, group
// 2 starts expanded (true) and group 4 collapsed (false).
constexpr bool kGroupDefaults[13] = {false, false, true, true, false, true, false, false, false, false, true, true, true};

// The result can be null, so callers test it before use, and those that need the text test
// MemoSource as well.
documents::TFileObject* ActiveDoc() {
    documents::TFileObjects& docs = documents::FileObjects();
    return docs.GetDocument(docs.GetActiveIndex());
}

// addWidget wraps the button in an action appended to the bar. Hiding the button later has to go
// through that action, as TDLG_SelectClass does with the last one.
QToolButton* ToolButton(QToolBar* bar, const char* name, const char* text, const char* hint = nullptr) {
    auto* button = new QToolButton(bar);
    button->setObjectName(name);
    button->setText(Q(text));
    if (hint) button->setToolTip(Q(hint));
    bar->addWidget(button);
    return button;
}

// OK, Cancel and (with a topic) Help under a dialog.
QToolButton* DialogButtons(QDialog* dialog, QVBoxLayout* root, int helpTopic) {
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    // A tool button rather than a push button, because ShowInsertMenu of two dialogs later gives
    // it a drop-down part with setPopupMode. It is returned for that purpose.
    auto* ok = new QToolButton(dialog);
    ok->setObjectName("Przycisk_OK");
    ok->setText(Q("OK"));
    auto* cancel = new QPushButton(Q("Anuluj"), dialog);
    cancel->setObjectName("Przycisk_Anuluj");
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    // Topic 0 means the dialog has no help page, as with TDLG_SelectMultiple, and no Help button
    // is made.
    if (helpTopic) {
        auto* help = new QPushButton(Q("Pomoc"), dialog);
        help->setObjectName("Przycisk_Pomoc");
        buttons->addWidget(help);
        // The topic is captured by value, since the click comes long after this function has
        // returned.
        QObject::connect(help, &QPushButton::clicked, dialog, [helpTopic] { foundation::OpenHelpTopic(helpTopic); });
    }
    root->addLayout(buttons);
    // A tool button shrinks to its text, so without this OK would be narrower than Cancel.
    ok->setMinimumWidth(cancel->sizeHint().width());
    // Enter that ends an edit in a list or grid does not press a button of the dialog.
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) button->setAutoDefault(false);
    QObject::connect(ok, &QToolButton::clicked, dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    return ok;
}

// Builds the menu that ends the dialog with a choice of wrapping element: insertMode becomes 2 for
// DIV and 1 for SPAN. The handlers keep a reference to insertMode, so it must live as long as the
// menu; both callers pass a field of the dialog that owns the menu.
QMenu* InsertStyleMenu(QDialog* dialog, int& insertMode) {
    auto* menu = new QMenu(dialog);
    menu->setObjectName("PMNU_InsertStyle");
    QAction* div = menu->addAction(Q("Wstaw jako <DIV>..</DIV>"));
    div->setObjectName("PMNU_InsertStyle_Div");
    QAction* span = menu->addAction(Q("Wstaw jako <SPAN>..</SPAN>"));
    span->setObjectName("PMNU_InsertStyle_Span");
    QObject::connect(div, &QAction::triggered, dialog, [dialog, &insertMode] {
        // Set before accept(), because accept() ends the modal run and the mode has to be in place
        // when the caller looks at it.
        insertMode = 2;
        dialog->accept();
    });
    QObject::connect(span, &QAction::triggered, dialog, [dialog, &insertMode] {
        insertMode = 1;
        dialog->accept();
    });
    // A plain click on OK picks no menu entry, so the mode gets its preset here. With
    // StyleInsertMode_Span on, it is 1 and the SPAN entry is the bold one, showing what OK alone
    // will do.
    insertMode = foundation::StyleInsertMode_Span ? 1 : 2;
    QAction* preset = foundation::StyleInsertMode_Span ? span : div;
    QFont bold = preset->font();
    bold.setBold(true);
    preset->setFont(bold);
    return menu;
}

} // namespace

// ---- inline style ---------------------------------------------------------------------

TFRM_InlineTagStyle::TFRM_InlineTagStyle(QWidget* parent) : QDialog(parent) {
    setObjectName("TFRM_InlineTagStyle");
    setWindowTitle(Q("Definicja stylu dla wybranego elementu"));
    // The saved view, filter and group states go into Grid before BuildRows, so the first rows
    // already follow them and the Rebuild at the end of the constructor can expand the right
    // groups.
    Grid.GroupedView = foundation::ReadSettingBool(kInlineSection, "GroupedList", true);
    // The filter is stored in another form than the menu level used here; the destructor converts
    // it back with CssFilterToStored, so the two conversions must stay a pair.
    Grid.LevelFilter = panels::CssFilterFromStored(foundation::ReadSettingInteger(kInlineSection, "Filter", 0));
    for (int g = 1; g <= 12; ++g)
        Grid.GroupStates[g] = foundation::ReadSettingBool(kInlineSection, "Group" + std::to_string(g), kGroupDefaults[g]);
    Grid.ShortColours = foundation::CSSShortColorInsert;
    Grid.BuildRows(language::TagDataFactory().GetCSSData());
    // The name and value are ignored because the preview is made anew from the whole grid.
    // UpdatePreview writes to CssCodeView, so no property may change between here and the creation
    // of that view further down.
    Grid.OnPropertyChange = [this](const AnsiString&, const AnsiString&) { UpdatePreview(); };
    Grid.OnPropertyRemove = [this](const AnsiString&) { UpdatePreview(); };

    auto* root = new QVBoxLayout(this);
    auto* body = new QHBoxLayout;
    auto* gridBox = new QGroupBox(Q("Wybierz styl dla elementu"), this);
    auto* gridLayout = new QVBoxLayout(gridBox);
    INSP_Css = new QTreeView(gridBox);
    INSP_Css->setObjectName("INSP_Css");
    INSP_Css->setToolTip(Q("Inspektor stylu"));
    Model = new panels::ui::TCssGridModel(Grid, this);
    INSP_Css->setModel(Model);
    INSP_Css->setItemDelegate(panels::ui::NewCssGridDelegate(*Model, this, '\''));
    INSP_Css->setEditTriggers(QAbstractItemView::AllEditTriggers);
    INSP_Css->setUniformRowHeights(true);
    INSP_Css->header()->resizeSection(0, 160);
    INSP_Css->setMinimumWidth(340);
    gridLayout->addWidget(INSP_Css);
    body->addWidget(gridBox, 1);
    BTN_PreviewImage = new QToolButton(this);
    BTN_PreviewImage->setObjectName("BTN_PreviewImage");
    BTN_PreviewImage->setText(Q("Podgląd"));
    BTN_PreviewImage->setCheckable(true);
    // Checked before the toggled signal is connected, so this first state triggers nothing.
    // showEvent later replaces it with the saved one.
    BTN_PreviewImage->setChecked(true);
    body->addWidget(BTN_PreviewImage, 0, Qt::AlignTop);
    NxFlipPanel1 = new QWidget(this);
    NxFlipPanel1->setObjectName("NxFlipPanel1");
    auto* flip = new QVBoxLayout(NxFlipPanel1);
    flip->setContentsMargins(0, 0, 0, 0);
    PGC_CSS_Preview = new QTabWidget(NxFlipPanel1);
    PGC_CSS_Preview->setObjectName("PGC_CSS_Preview");
    PGC_CSS_Preview->setTabPosition(QTabWidget::South);
    auto* browserTab = new QWidget(PGC_CSS_Preview);
    browserTab->setObjectName("TAB_Browser");
    auto* browserBox = new QVBoxLayout(browserTab);
    auto* previewHost = new QWidget(browserTab);
    // showEvent looks this widget up by its object name to put the browser into it, so the name
    // has to stay the same in both places.
    previewHost->setObjectName("PNL_PreviewW");
    // Its browser is made as the dialog shows.
    browserBox->addWidget(previewHost);
    PGC_CSS_Preview->addTab(browserTab, Q("Podgląd wizualny"));
    auto* codeTab = new QWidget(PGC_CSS_Preview);
    codeTab->setObjectName("TAB_CSS_Code");
    auto* codeBox = new QVBoxLayout(codeTab);
    CssCodeView = new QPlainTextEdit(codeTab);
    CssCodeView->setObjectName("CssCodeView");
    CssCodeView->setReadOnly(true);
    app::ApplyEditorSettingsToMemo(CssCodeView, "CSS");
    codeBox->addWidget(CssCodeView);
    PGC_CSS_Preview->addTab(codeTab, Q("Podgląd CSS"));
    flip->addWidget(PGC_CSS_Preview);
    NxFlipPanel1->setMinimumWidth(320);
    body->addWidget(NxFlipPanel1, 1);
    root->addLayout(body, 1);

    auto* buttons = new QHBoxLayout;
    auto* view = new QToolButton(this);
    view->setObjectName("AdvGlowButton4");
    view->setText(Q("Widok"));
    view->setPopupMode(QToolButton::InstantPopup);
    PMNU_View = new QMenu(view);
    PMNU_View->setObjectName("PMNU_View");
    auto* views = new QActionGroup(PMNU_View);
    QAction* list = PMNU_View->addAction(Q("Wyświetla własności w formie listy"));
    list->setObjectName("PMNU_View_List");
    QAction* grouped = PMNU_View->addAction(Q("Wyświetla własności w sposób pogrupowany"));
    grouped->setObjectName("PMNU_View_Grouped");
    // An action group is exclusive by default, so checking one of the two views unchecks the
    // other.
    for (QAction* a : {list, grouped}) {
        a->setCheckable(true);
        views->addAction(a);
    }
    PMNU_View->addSeparator();
    // The position of a row is the level handed to Grid.SetFilter and compared with
    // Grid.LevelFilter: the entry at index 3, CSS Level 2.1, sets level 3. Reordering or inserting
    // rows changes what an entry selects.
    static const char* const kFilters[7][2] = {{"PMNU_View_Filter_All", "Wszystkie własności"},
                                               {"PMNU_View_Filter_CSS1", "Zgodne z CSS Level 1"},
                                               {"PMNU_View_Filter_CSS2", "Zgodne z CSS Level 2"},
                                               {"PMNU_View_Filter_CSS21", "Zgodne z CSS Level 2.1"},
                                               {"PMNU_View_Filter_CSS3", "Zgodne z CSS Level 3"},
                                               {"PMNU_View_Filter_CSSm1", "Zgodne z CSS Mobile Profile 1.0"},
                                               {"PMNU_View_Filter_CSStv1", "Zgodne z CSS TV Profile 1.0"}};
    auto* filters = new QActionGroup(PMNU_View);
    std::vector<QAction*> filterItems;
    for (int level = 0; level < 7; ++level) {
        QAction* item = PMNU_View->addAction(Q(kFilters[level][1]));
        item->setObjectName(kFilters[level][0]);
        item->setCheckable(true);
        filters->addAction(item);
        filterItems.push_back(item);
        // Level is captured by value, so each entry keeps its own number after the loop has moved
        // on.
        connect(item, &QAction::triggered, this, [this, level] {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            // The expanded state is read while the old rows are still in the tree. SetFilter may
            // replace them, and Rebuild then applies the remembered states to the new ones.
            SaveGroupStates();
            Grid.SetFilter(language::TagDataFactory().GetCSSData(), level);
            Rebuild();
            QApplication::restoreOverrideCursor();
        });
    }
    // The check marks are set from Grid each time the menu opens, so they also show a filter or
    // view that came from the settings. setChecked does not emit triggered, so this does not run
    // the filter again.
    connect(PMNU_View, &QMenu::aboutToShow, this, [this, list, grouped, filterItems] {
        list->setChecked(!Grid.GroupedView);
        grouped->setChecked(Grid.GroupedView);
        // The clamp keeps the index within the seven entries: a level of 9 would mark entry 6, and
        // a negative one entry 0.
        filterItems[static_cast<size_t>(std::clamp(Grid.LevelFilter, 0, 6))]->setChecked(true);
    });
    auto setView = [this](bool groupedView) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // Has to come before SetGroupedView: SaveGroupStates does nothing once GroupedView is
        // false, so a switch from groups to the list would otherwise lose which groups were open.
        SaveGroupStates();
        Grid.SetGroupedView(language::TagDataFactory().GetCSSData(), groupedView);
        Rebuild();
        QApplication::restoreOverrideCursor();
    };
    connect(list, &QAction::triggered, this, [setView] { setView(false); });
    connect(grouped, &QAction::triggered, this, [setView] { setView(true); });
    view->setMenu(PMNU_View);
    buttons->addWidget(view);
    root->addLayout(buttons);
    // The cast holds because the layout of this dialog is the QVBoxLayout made as root above. The
    // OK button is kept so that ShowInsertMenu can attach its menu.
    Przycisk_OK = DialogButtons(this, static_cast<QVBoxLayout*>(layout()), 530);
    // The view button shares the row of the dialog's buttons.
    buttons->addStretch();
    // Connected after the button got its initial check, so from here on a change of its state
    // shows or hides the preview panel.
    connect(BTN_PreviewImage, &QToolButton::toggled, this, [this] { BTN_PreviewImageClick(); });
    Rebuild();
    resize(900, 560);
    foundation::PrepareFormLook(this, foundation::FormCursor());
}

// Saves the layout however the dialog ended, with OK or cancelled, because it runs in both cases.
// GroupStates must be taken from the tree first, while the view and the model still exist. The
// catch is needed since an exception leaving a destructor ends the program.
TFRM_InlineTagStyle::~TFRM_InlineTagStyle() {
    try {
        SaveGroupStates();
        foundation::WriteSettingsAtomically([&] {
            foundation::WriteSettingBool(kInlineSection, "GroupedList", Grid.GroupedView);
            // This flag and the preview page are read back in showEvent, not in the constructor;
            // the other values are read in the constructor.
            foundation::WriteSettingBool(kInlineSection, "IsPreview", BTN_PreviewImage->isChecked());
            foundation::WriteSettingInteger(kInlineSection, "PreviewPage", PGC_CSS_Preview->currentIndex());
            foundation::WriteSettingInteger(kInlineSection, "Filter", panels::CssFilterToStored(Grid.LevelFilter));
            for (int g = 1; g <= 12; ++g)
                foundation::WriteSettingBool(kInlineSection, "Group" + std::to_string(g), Grid.GroupStates[g]);
        });
    } catch (...) {
        // The dialog closes without its settings.
    }
    // The view and its model go before the grid they show.
    delete INSP_Css;
    delete Model;
}

// Copies the expanded state of the group rows from the tree into Grid.GroupStates, keyed by group
// number. In list view there are no groups to read, so the early return keeps the states of the
// last grouped view. A group that has no row at the moment also keeps its earlier state.
void TFRM_InlineTagStyle::SaveGroupStates() {
    if (!Grid.GroupedView) return;
    for (int i = 0; i < Model->rowCount(); ++i) {
        const QModelIndex index = Model->index(i, 0);
        const int r = Model->RowOf(index);
        // A negative r means the index has no row in Grid, so it is tested before it is used as a
        // subscript.
        if (r >= 0 && Grid.Rows[static_cast<size_t>(r)].Kind == panels::TCssRowKind::Group)
            Grid.GroupStates[Grid.Rows[static_cast<size_t>(r)].Group] = INSP_Css->isExpanded(index);
    }
}

// Reloads the model and opens the groups marked in Grid.GroupStates. The loop expands but never
// collapses, so it counts on the rows being collapsed after Reload. Call SaveGroupStates before
// changing Grid, or the tree returns to older states.
void TFRM_InlineTagStyle::Rebuild() {
    Model->Reload();
    for (int i = 0; i < Model->rowCount(); ++i) {
        const QModelIndex index = Model->index(i, 0);
        const int r = Model->RowOf(index);
        if (r >= 0 && Grid.Rows[static_cast<size_t>(r)].Kind == panels::TCssRowKind::Group &&
            Grid.GroupStates[Grid.Rows[static_cast<size_t>(r)].Group])
            INSP_Css->expand(index);
    }
}

// New text changes values but not the set of rows, so the model is told about values alone and the
// expanded groups are left as they are. EditInlineStyle calls this before the dialog is shown, and
// the first preview follows in showEvent.
void TFRM_InlineTagStyle::SetStyleText(const AnsiString& text) {
    Grid.SetDeclarationsText(text);
    Model->ValuesChanged();
}

AnsiString TFRM_InlineTagStyle::GetStyleText() const { return Grid.GetDeclarationsText(); }

// Used where the declarations become the body of a rule, in the code view and for a new class,
// while GetStyleText supplies the value handed back to the caller of EditInlineStyle.
AnsiString TFRM_InlineTagStyle::GetStyleLines() const { return Grid.GetDeclarationLines(); }

// With MenuButtonPopup the main part of OK still accepts the dialog, using the mode preset by
// InsertStyleMenu, and the arrow beside it opens the DIV and SPAN choice.
void TFRM_InlineTagStyle::ShowInsertMenu() {
    PMNU_InsertStyle = InsertStyleMenu(this, InsertMode);
    Przycisk_OK->setMenu(PMNU_InsertStyle);
    Przycisk_OK->setPopupMode(QToolButton::MenuButtonPopup);
}

// The first show restores the saved page and panel state, makes the browser and draws the preview.
// A later show must not make a second browser, so shown_ sends it straight to the preview.
void TFRM_InlineTagStyle::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (shown_) return UpdatePreview();
    shown_ = true;
    INSP_Css->setFocus();
    // There are two tabs, so the stored number is held to 0 or 1; a stored 5 opens tab 1.
    PGC_CSS_Preview->setCurrentIndex(std::clamp(foundation::ReadSettingInteger(kInlineSection, "PreviewPage", 0), 0, 1));
    BTN_PreviewImage->setChecked(foundation::ReadSettingBool(kInlineSection, "IsPreview", true));
    QWidget* host = findChild<QWidget*>("PNL_PreviewW");
    PreviewBrowser = CreatePreviewBrowser(host);
    // Comes after the saved page is restored, so that tab 1 wins even when the settings ask for
    // the browser page.
    if (!PreviewBrowser) {
        // No browser: the code view stays the one preview.
        PGC_CSS_Preview->setTabEnabled(0, false);
        PGC_CSS_Preview->setCurrentIndex(1);
    }
    // Called directly because toggled is emitted just when the state changes. The button starts
    // checked, so a saved true would send no signal.
    BTN_PreviewImageClick();
    UpdatePreview();
}

void TFRM_InlineTagStyle::BTN_PreviewImageClick() { NxFlipPanel1->setVisible(BTN_PreviewImage->isChecked()); }

// Refreshes the code view on each call, then the browser page when the panel is switched on and a
// browser exists. It runs after a change in the grid and when the dialog shows.
void TFRM_InlineTagStyle::UpdatePreview() {
    CssCodeView->setPlainText(QA("{\r\n" + GetStyleLines() + "\r\n}"));
    if (!BTN_PreviewImage->isChecked() || !PreviewBrowser) return;
    documents::TFileObject* doc = ActiveDoc();
    AnsiString head;
    AnsiString file;
    // Without an open document, or with one that has no MemoSource, head and file stay empty and
    // the page is made from the declarations alone.
    if (doc && doc->MemoSource) {
        // The text comes from the line store of the editor, not from the file on disk, so the
        // preview head follows what is being edited.
        const AnsiString text = doc->MemoSource->LineStore().GetTextStr();
        head = InlineStylePreviewHead(true, documents::GetFileKind(doc->FileName) == documents::kCursorCssFile, text);
        file = doc->FileName;
    }
    PreviewFile = WritePreviewPage(doc ? "~temp.htm" : "prev.htm", InlineStylePreviewPage(GetStyleText(), head), file);
    // An empty path means there is no page to open, and the browser keeps what it was showing.
    if (!PreviewFile.empty()) ShowInPreviewBrowser(PreviewBrowser, QA(PreviewFile));
}

// ---- fonts ----------------------------------------------------------------------------

TDLG_SelectFonts::TDLG_SelectFonts(QWidget* parent) : QDialog(parent) {
    setObjectName("TDLG_SelectFonts");
    setWindowTitle(Q("Wybierz czcionki"));
    auto* root = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(Q("Krój:"), this));
    LST_Czcionka = new QComboBox(this);
    LST_Czcionka->setObjectName("LST_Czcionka");
    LST_Czcionka->setEditable(true);
    // By default an editable combo adds typed text to its own list on Enter. NoInsert keeps the
    // list to the offered fonts.
    LST_Czcionka->setInsertPolicy(QComboBox::NoInsert);
    LST_Czcionka->setMaxVisibleItems(12);
    LST_Czcionka->setToolTip(Q("Lista czcionek systemowych"));
    std::vector<AnsiString> installed;
    for (const QString& family : QFontDatabase::families()) installed.push_back(A(family));
    for (const AnsiString& family : FontChooserItems(installed)) LST_Czcionka->addItem(QA(family));
    // A combo selects its first item as it is filled, so the field is emptied to let the user
    // start without a face that nobody chose.
    LST_Czcionka->setEditText({});
    // Lets eventFilter add a face on Insert or Ctrl+Enter while this field has the focus.
    LST_Czcionka->installEventFilter(this);
    row->addWidget(LST_Czcionka, 1);
    root->addLayout(row);
    auto* bar = new QToolBar(this);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    QToolButton* remove = ToolButton(bar, "Przycisk_Usun", "Usuń");
    QToolButton* add = ToolButton(bar, "BTN_Dodaj", "Dodaj");
    QToolButton* down = ToolButton(bar, "MoveDownButton", "W dół");
    QToolButton* up = ToolButton(bar, "MoveUpButton", "W górę");
    QToolButton* clear = ToolButton(bar, "BTN_Wyczysc", "Usuń wszystkie");
    root->addWidget(bar);
    LST_Faces = new QListWidget(this);
    LST_Faces->setObjectName("LST_Faces");
    LST_Faces->setToolTip(Q("Lista przypisanych czcionek"));
    LST_Faces->setSelectionMode(QAbstractItemView::ExtendedSelection);
    LST_Faces->installEventFilter(this);
    root->addWidget(LST_Faces, 1);
    DialogButtons(this, root, 260);
    connect(add, &QToolButton::clicked, this, [this] { BTN_DodajClick(); });
    connect(remove, &QToolButton::clicked, this, [this] { foundation::RemoveSelectedRows(LST_Faces); });
    connect(clear, &QToolButton::clicked, this, [this] { LST_Faces->clear(); });
    // After a move the field shows the face that is now current, or becomes empty when no row is
    // current. The lambda holds just the dialog pointer, so both buttons can carry their own copy.
    auto moved = [this](int by) {
        foundation::MoveCurrentRow(LST_Faces, by, true);
        LST_Czcionka->setEditText(LST_Faces->currentItem() ? LST_Faces->currentItem()->text() : QString());
    };
    connect(up, &QToolButton::clicked, this, [moved] { moved(-1); });
    connect(down, &QToolButton::clicked, this, [moved] { moved(1); });
    resize(380, 380);
    foundation::PrepareFormLook(this, foundation::FormCursor());
}

// Adds to the rows already there and does not clear them, so it is meant for a fresh dialog; a
// second call would append. The list passed to the constructor takes ownership of the item, which
// is drawn in its own face.
void TDLG_SelectFonts::SetFaces(const AnsiString& lines) {
    for (const AnsiString& face : language::SplitLines(lines)) {
        auto* item = new QListWidgetItem(QA(face), LST_Faces);
        item->setFont(QFont(QA(face)));
    }
}

// Each face ends with a line break, the last one included: Arial and serif give
// "Arial\r\nserif\r\n". An empty list gives an empty string.
AnsiString TDLG_SelectFonts::GetFaces() const {
    AnsiString out;
    for (int i = 0; i < LST_Faces->count(); ++i) out += A(LST_Faces->item(i)->text()) + "\r\n";
    return out;
}

void TDLG_SelectFonts::AddGenericFamilies() {
    // Inserting at position 0 reverses the order, so the loop runs backwards: entry 4 goes in
    // first and entry 0 last, which leaves them on top of the installed fonts as 0, 1, 2, 3, 4.
    for (int i = 4; i >= 0; --i) LST_Czcionka->insertItem(0, QString::fromLatin1(kGenericFamilies[i]));
    LST_Czcionka->setEditText({});
}

void TDLG_SelectFonts::BTN_DodajClick() { AddFaceRow(LST_Czcionka, LST_Faces); }

bool TDLG_SelectFonts::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    // ListKey gets the removal as a callback, and its result decides whether the list still
    // receives the key.
    if (watched == LST_Faces) return ListKey(LST_Faces, key, [this] { foundation::RemoveSelectedRows(LST_Faces); });
    // Insert works with any modifier, while Enter needs Ctrl and nothing else. Plain Enter is
    // passed on to the normal handling.
    if (watched == LST_Czcionka &&
        (key->key() == Qt::Key_Insert ||
         ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && key->modifiers() == Qt::ControlModifier))) {
        BTN_DodajClick();
        // Cleared after the click handler, which takes the face from this field. Returning true
        // then keeps the key from the combo.
        LST_Czcionka->setEditText({});
        LST_Czcionka->hidePopup();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// ---- classes --------------------------------------------------------------------------

TDLG_SelectClass::TDLG_SelectClass(QWidget* parent) : QDialog(parent) {
    setObjectName("TDLG_SelectClass");
    setWindowTitle(Q("Wybierz lub utwórz klasę"));
    auto* root = new QVBoxLayout(this);
    auto* bar = new QToolBar(this);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    BTN_NewClass = ToolButton(bar, "BTN_NewClass", "Nowa klasa", "Utworzenie nowej pustej klasy");
    BTN_NewClass_Styled = ToolButton(bar, "BTN_NewClass_Styled", "Nowa klasa ze stylem", "Utworzenie nowej klasy z użyciem inspektora");
    QAction* remoteSeparator = bar->addSeparator();
    BTN_GetRemoteStyles = ToolButton(bar, "BTN_GetRemoteStyles", "Zdalne arkusze", "Pobranie klas ze zdalnych arkuszy stylów");
    const documents::TFileObject* doc = ActiveDoc();
    // Decided once, as the dialog is built. With a local document, or none, both the separator and
    // the button for remote sheets stay hidden.
    const bool remote = doc && foundation::IsRemotePath(doc->FileName);
    remoteSeparator->setVisible(remote);
    bar->actions().back()->setVisible(remote);  // the action holding the button just added
    root->addWidget(bar);
    LST_Classes = new QTreeWidget(this);
    LST_Classes->setObjectName("LST_Classes");
    LST_Classes->setToolTip(Q("Lista klas"));
    LST_Classes->setHeaderLabels({Q("Nazwa klasy"), Q("Zdefiniowana w")});
    LST_Classes->setRootIsDecorated(false);
    LST_Classes->header()->resizeSection(0, 180);
    root->addWidget(LST_Classes, 1);
    Przycisk_OK = DialogButtons(this, root, 100);
    // The argument picks the kind of new class: 1 adds an empty rule, 2 asks for its style first.
    connect(BTN_NewClass, &QToolButton::clicked, this, [this] { BTN_NewClass_StyledClick(1); });
    connect(BTN_NewClass_Styled, &QToolButton::clicked, this, [this] { BTN_NewClass_StyledClick(2); });
    connect(BTN_GetRemoteStyles, &QToolButton::clicked, this, [this] { BTN_GetRemoteStylesClick(); });
    resize(440, 360);
    foundation::PrepareFormLook(this, foundation::FormCursor());
}

void TDLG_SelectClass::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    static_cast<void>(event);
    // The list is filled here rather than in the constructor because TagName, Classes and
    // PresetClasses are set by the caller in between. A later show keeps the rows and their
    // checks, unless the list had come out empty.
    if (LST_Classes->topLevelItemCount() == 0 && rows_.empty()) {
        FillClassList();
        CheckClasses(Classes);
    }
    BTN_NewClass->setEnabled(!NoNewClass);
    BTN_NewClass_Styled->setEnabled(!NoNewClass);
}

// Preset classes take precedence over those of the active document; with neither, the list is
// empty. The rows are replaced together with their checks, so a caller that wants to keep these
// reads GetCheckedClasses first and passes the result to CheckClasses afterwards.
void TDLG_SelectClass::FillClassList(bool fetchRemote) {
    std::vector<AnsiString> entries;
    if (PresetClasses) {
        entries = *PresetClasses;
    } else if (documents::TFileObject* doc = ActiveDoc(); doc && doc->MemoSource) {
        documents::CollectDocumentClasses(doc->MemoSource->LineStore().GetTextStr(), doc->FileName, TagName, entries, true,
                                          fetchRemote);
    }
    rows_ = ClassRowsOf(entries);
    ShowRows();
}

void TDLG_SelectClass::BTN_GetRemoteStylesClick() {
    // Taken before the refill, which builds new rows and drops the checks made by the user.
    const AnsiString checked = GetCheckedClasses();
    FillClassList(true);
    CheckClasses(checked);
}

// Makes the checks match the given text. The earlier ones are cleared, not merged, so a class
// missing from text ends up unchecked.
void TDLG_SelectClass::CheckClasses(const AnsiString& text) {
    ReadChecks();
    for (TClassRow& row : rows_) row.Checked = false;
    // showEvent passes Classes itself as text, so after this line text may already be the trimmed
    // string.
    Classes = language::Trim(text);
    // The namespace is needed: inside this method the plain name finds the member function and
    // hides the free one that works on the rows.
    dialogs::CheckClasses(rows_, text);
    ShowRows();
}

// Makes one item per row in the same order. ReadChecks and GetCheckedClasses match item i with row
// i, so sorting the tree or inserting items elsewhere would assign checks to the wrong classes.
void TDLG_SelectClass::ShowRows() {
    LST_Classes->clear();
    for (const TClassRow& row : rows_) {
        auto* item = new QTreeWidgetItem(LST_Classes, {QA(row.Name), QA(row.Sheets)});
        item->setCheckState(0, row.Checked ? Qt::Checked : Qt::Unchecked);
    }
}

void TDLG_SelectClass::ReadChecks() {
    // Stops at the shorter of the tree and rows_, so neither is read past its end when their sizes
    // differ.
    for (int i = 0; i < LST_Classes->topLevelItemCount() && i < static_cast<int>(rows_.size()); ++i)
        rows_[static_cast<size_t>(i)].Checked = LST_Classes->topLevelItem(i)->checkState(0) == Qt::Checked;
}

AnsiString TDLG_SelectClass::GetCheckedClasses() const {
    // Works on a copy, since the method is const: the state of the check boxes is taken from the
    // tree without changing rows_.
    std::vector<TClassRow> rows = rows_;
    for (int i = 0; i < LST_Classes->topLevelItemCount() && i < static_cast<int>(rows.size()); ++i)
        rows[static_cast<size_t>(i)].Checked = LST_Classes->topLevelItem(i)->checkState(0) == Qt::Checked;
    return CheckedClasses(rows);
}

void TDLG_SelectClass::ShowInsertMenu() {
    Przycisk_OK->setMenu(InsertStyleMenu(this, InsertMode));
    Przycisk_OK->setPopupMode(QToolButton::MenuButtonPopup);
}

// Asks for a name, with tag 2 also for a style, adds the rule to the active document and refills
// the list. A cancel in either question returns before the document is touched. With tag 1 lines
// stays empty, so the rule has no declarations.
void TDLG_SelectClass::BTN_NewClass_StyledClick(int tag) {
    AnsiString name;
    if (!panels::ui::AskNewClassName(name, this)) return;
    AnsiString lines;
    if (tag == 2) {
        // The nested dialog starts without declarations. Its destructor stores its layout when
        // this block is left, even if it was cancelled.
        TFRM_InlineTagStyle style(this);
        style.setWindowTitle(Q("Styl dla nowej klasy"));
        if (platform::RunModal(style) != QDialog::Accepted) return;
        lines = style.GetStyleLines();
    }
    // The name gets its dot here, so an entered note becomes the selector .note. When the rule
    // could not be added, the list stays as it is.
    if (!panels::ui::AddCssRuleToActiveDocument("." + name, lines)) return;
    // Read before FillClassList discards the rows, then applied again, so adding a class does not
    // lose the checks already made.
    const AnsiString checked = GetCheckedClasses();
    FillClassList();
    CheckClasses(checked);
}

// ---- multiple values ------------------------------------------------------------------

TDLG_SelectMultiple::TDLG_SelectMultiple(QWidget* parent) : QDialog(parent) {
    setObjectName("TDLG_SelectMultiple");
    setWindowTitle(Q("Wartości wielokrotne atrybutu"));
    auto* root = new QVBoxLayout(this);
    auto* bar = new QToolBar(this);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    QToolButton* up = ToolButton(bar, "MoveUpButton", "W górę");
    QToolButton* down = ToolButton(bar, "MoveDownButton", "W dół");
    QToolButton* add = ToolButton(bar, "BTN_Dodaj", "Dodaj");
    QToolButton* remove = ToolButton(bar, "Przycisk_Usun", "Usuń");
    QToolButton* clear = ToolButton(bar, "BTN_Wyczysc", "Usuń wszystkie");
    root->addWidget(bar);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(Q("Dodaj:"), this));
    LST_Add = new QComboBox(this);
    LST_Add->setObjectName("LST_Add");
    LST_Add->setEditable(true);
    LST_Add->setInsertPolicy(QComboBox::NoInsert);
    LST_Add->setToolTip(Q("Dodawana pozycja"));
    LST_Add->setProperty(kEnterAddsItem, true);
    row->addWidget(LST_Add, 1);
    root->addLayout(row);
    LST_Values = new QListWidget(this);
    LST_Values->setObjectName("LST_Values");
    LST_Values->setToolTip(Q("Lista wartości"));
    LST_Values->setSelectionMode(QAbstractItemView::ExtendedSelection);
    LST_Values->installEventFilter(this);
    root->addWidget(LST_Values, 1);
    DialogButtons(this, root, 0);
    connect(add, &QToolButton::clicked, this, [this] { BTN_DodajClick(); });
    connect(remove, &QToolButton::clicked, this, [this] { foundation::RemoveSelectedRows(LST_Values); });
    connect(clear, &QToolButton::clicked, this, [this] { LST_Values->clear(); });
    connect(up, &QToolButton::clicked, this, [this] { foundation::MoveCurrentRow(LST_Values, -1, true); });
    connect(down, &QToolButton::clicked, this, [this] { foundation::MoveCurrentRow(LST_Values, 1, true); });
    resize(340, 340);
    foundation::PrepareFormLook(this, foundation::FormCursor());
}

// Must come before SetChoices, SetValues and GetValues, which split and join with the separator
// stored here. A change between reading and writing would turn one list into another.
void TDLG_SelectMultiple::SetSeparator(char c) { separator_ = SeparatorOf(c); }

void TDLG_SelectMultiple::SetChoices(const AnsiString& text) {
    LST_Add->clear();
    for (const AnsiString& choice : ChoicesOf(text, separator_)) LST_Add->addItem(QA(choice));
    // Filling the combo selects its first entry; the field is emptied so that Add does not take a
    // value the user did not pick.
    LST_Add->setEditText({});
}

// Replaces the current rows, unlike SetFaces of the font dialog, which appends.
void TDLG_SelectMultiple::SetValues(const AnsiString& text) {
    LST_Values->clear();
    for (const AnsiString& value : ValuesOf(text, separator_)) LST_Values->addItem(QA(value));
}

AnsiString TDLG_SelectMultiple::GetValues() const {
    std::vector<AnsiString> values;
    for (int i = 0; i < LST_Values->count(); ++i) values.push_back(A(LST_Values->item(i)->text()));
    return JoinValues(values, separator_);
}

void TDLG_SelectMultiple::BTN_DodajClick() {
    // Spaces around the entry are dropped, so "  a " is added as "a" and an entry of spaces alone
    // counts as empty and brings up the warning. A value already in the list is added again, since
    // no check for duplicates is made.
    const QString value = LST_Add->currentText().trimmed();
    if (value.isEmpty()) {
        documents::ShowMessage(documents::TMessageKind::Warning, documents::Txt("Błąd!"),
                               documents::Txt("Wpisz wartość w polu \"Dodaj\"!"));
        return;
    }
    LST_Values->addItem(value);
}

// Handles keys of the value list alone; events of other widgets go to the base class.
bool TDLG_SelectMultiple::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && watched == LST_Values)
        return ListKey(LST_Values, static_cast<QKeyEvent*>(event), [this] { foundation::RemoveSelectedRows(LST_Values); });
    return QDialog::eventFilter(watched, event);
}

// ---- routines -------------------------------------------------------------------------

bool EditInlineStyle(AnsiString& style, QWidget* owner) {
    TFRM_InlineTagStyle dialog(owner);
    dialog.SetStyleText(style);
    // Returning before the assignment is what leaves the caller's style unchanged on a cancel.
    if (platform::RunModal(dialog) != QDialog::Accepted) return false;
    style = dialog.GetStyleText();
    return true;
}

// Works on a copy of the field's text, so the edit is written to, and its change signal sent, just
// after an accepted dialog.
bool EditInlineStyleOfEdit(QLineEdit* edit, QWidget* owner) {
    AnsiString style = A(edit->text());
    if (!EditInlineStyle(style, owner)) return false;
    edit->setText(QA(style));
    return true;
}

bool PickClasses(AnsiString& classes, const AnsiString& tagName, QWidget* owner) {
    TDLG_SelectClass dialog(owner);
    // Both fields are set before the run because showEvent uses them to collect the classes and
    // check the current ones.
    dialog.TagName = tagName;
    dialog.Classes = classes;
    if (platform::RunModal(dialog) != QDialog::Accepted) return false;
    classes = dialog.GetCheckedClasses();
    return true;
}

bool PickClassForCombo(QComboBox* combo, const char* tagName, QWidget* owner) {
    AnsiString classes = A(combo->currentText());
    if (!PickClasses(classes, tagName, owner)) return false;
    combo->setEditText(QA(classes));
    return true;
}

void FillCssClassCombo(QComboBox* combo, const char* tagName) {
    documents::TFileObject* doc = ActiveDoc();
    if (!doc || !doc->MemoSource) return;
    std::vector<AnsiString> classes;
    documents::CollectDocumentClasses(doc->MemoSource->LineStore().GetTextStr(), doc->FileName, tagName, classes);
    // Adding items to an empty editable combo can put the first of them into the field, so the
    // user's text is saved and restored. The classes are added after the existing items, and a
    // second call would add them again.
    const QString current = combo->currentText();
    for (const AnsiString& c : classes) combo->addItem(QA(c));
    combo->setEditText(current);
}

bool EditFontFamilyValue(AnsiString& value, bool genericFamilies, QWidget* owner) {
    TDLG_SelectFonts dialog(owner);
    if (genericFamilies) dialog.AddGenericFamilies();
    // The value is split into faces and joined into lines because SetFaces takes one face per
    // line; on accept the way back is GetFaces, SplitLines and JoinFaces.
    dialog.SetFaces(language::JoinLines(FacesOfFontFamily(value)));
    if (platform::RunModal(dialog) != QDialog::Accepted) return false;
    value = JoinFaces(language::SplitLines(dialog.GetFaces()));
    return true;
}

bool EditMultipleValues(AnsiString& value, char separator, const std::vector<AnsiString>& choices, QWidget* owner) {
    TDLG_SelectMultiple dialog(owner);
    // Comes first, as the next two calls use the stored separator to split their text.
    dialog.SetSeparator(separator);
    // The choices are joined with SeparatorOf(separator), the same character SetSeparator has just
    // stored, so that SetChoices splits the text where it was joined. Using the raw argument here
    // could differ from it.
    dialog.SetChoices(language::JoinLines(choices, std::string(1, SeparatorOf(separator))));
    dialog.SetValues(value);
    if (platform::RunModal(dialog) != QDialog::Accepted) return false;
    value = dialog.GetValues();
    return true;
}

} // namespace dialogs::ui
