// The templates panel (TMacroCodeFrame): its controls built and wired, and its preview browser.
#include "tools/ui/templates_panel.h"
#include "app/ui/memo_editor_settings.h"

#include <algorithm>
#include <filesystem>

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QDesktopServices>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyle>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include "app/insert_file.h"
#include "documents/document_classes.h"
#include "documents/file_object.h"
#include "documents/file_objects.h"
#include "editor/model/memo_source.h"
#include "foundation/files.h"
#include "foundation/global_options.h"
#include "foundation/paths.h"
#include "foundation/question_sets.h"
#include "foundation/text_replace.h"
#include "foundation/ui/file_dialogs.h"
#include "foundation/ui/help_topics.h"
#include "foundation/ui/task_dialog.h"
#include "platform/ansi_text.h"
#include "tools/ui/template_variable_rows.h"
#include "tools/ui/templates_panel_shared.h"

namespace tools::ui {

namespace fs = std::filesystem;

namespace {

// Builds the templates panel: a toolbar, three tabbed pages with the template tree, the variable
// rows and the block list, and below them a preview and an info line. BuildUi creates and wires
// the controls, the constructor then restores the stored options and fills the tree, and
// Utworz_MSIE adds the browser page. A new tree selection goes to SelectionChanged, edited
// variables refresh the preview after a delay, and a changed block refreshes it at once. The
// browser comes from a factory shared by all panels, which has to be set before a panel is built
// for its constructor to use it.
TPreviewBrowserFactory& BrowserFactory() {
    static TPreviewBrowserFactory factory;
    return factory;
}

// The tree: only a template (not a folder) dragged inside it is accepted.
class TTemplateTree : public QTreeWidget {
public:
    // Called on a drop with the dragged item, the item under the pointer and whether Ctrl asks for
    // a copy.
    std::function<void(QTreeWidgetItem* dragged, QTreeWidgetItem* target, bool copy)> onDrop;
    // Sees each key before the tree does; true means the key is used up.
    std::function<bool(QKeyEvent*)> onKey;

protected:
    // The tree does not move any items itself, it only reports the drop to onDrop. A drop on empty
    // space has no target and does nothing.
    void dropEvent(QDropEvent* event) override {
        QTreeWidgetItem* dragged = currentItem();
        QTreeWidgetItem* target = itemAt(event->position().toPoint());
        // Ignoring the action while accepting the event keeps the base view from deleting the
        // dragged row, as it would after a finished move.
        event->setDropAction(Qt::IgnoreAction);
        event->accept();
        if (dragged && target && onDrop)
            onDrop(dragged, target, (event->modifiers() & Qt::ControlModifier) != 0);
    }
    void keyPressEvent(QKeyEvent* event) override {
        if (onKey && onKey(event)) return;
        QTreeWidget::keyPressEvent(event);
    }
};

// A command of the panel: a file that cannot be written is reported, never thrown
// through the event loop.
template <class Fn>
auto Guarded(QWidget* owner, Fn fn) {
    // The owner and the function are copied into the returned handler, since the signal fires long
    // after this call returned. Only exceptions derived from std::exception are caught.
    return [owner, fn] {
        try {
            fn();
        } catch (const std::exception& e) {
            foundation::ShowMessageDlg(foundation::kMsgError, "Błąd!", platform::AnsiToQString(e.what()).toStdString(), owner);
        }
    };
}

} // namespace

// A panel that has no browser yet asks the new factory the next time Utworz_MSIE runs.
void SetTemplatePreviewBrowserFactory(TPreviewBrowserFactory factory) { BrowserFactory() = std::move(factory); }

TMacroCodeFrame::TMacroCodeFrame(QWidget* parent) : QWidget(parent) {
    setObjectName("TMacroCodeFrame");
    // Comes first, because everything below uses the actions, the tree and the preview pages it
    // creates.
    BuildUi();
    // The stored number is forced into the four modes, so 7 becomes 3 and -1 becomes 0.
    checked_ = static_cast<TInsertChecked>(std::clamp(foundation::MacroCodeInsertStyle, 0, 3));
    // When the last mode is not to be remembered, the panel starts with a plain insert and no menu
    // entry is checked.
    if (!foundation::RememberLastUsedInsert) checked_ = ichInsert;
    // setChecked does not emit triggered, so marking the remembered mode inserts nothing.
    for (QAction* a : modes_->actions())
        if (a->data().toInt() == checked_ && foundation::RememberLastUsedInsert) a->setChecked(true);
    std::error_code ec;
    // The error_code form does not throw, so a folder that cannot be created does not stop the
    // panel from opening.
    fs::create_directories(fs::path(platform::AnsiToNativePath(foundation::TemplatesRoot())), ec);
    RefreshTree();
    Utworz_MSIE();
    // Fires toggled only if the option is on, as the button starts unchecked; the handler then
    // shows or hides the preview area for the current selection.
    BTN_ShowMacroPreview->setChecked(foundation::MacroCode_ShowPreview);
    RefreshPreview();
}

// The preview file lives no longer than the panel.
TMacroCodeFrame::~TMacroCodeFrame() { DeletePreviewFile(); }

void TMacroCodeFrame::BuildUi() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);

    TBT_MacroCodeTB = new QToolBar(this);
    TBT_MacroCodeTB->setObjectName("TBT_MacroCodeTB");
    TBT_MacroCodeTB->setIconSize(QSize(16, 16));
    QStyle* st = style();
    // Creates a toolbar action with a standard icon. Actions appear in the order of the calls, so
    // moving a call moves the button.
    auto add = [this](const char* name, QStyle::StandardPixmap icon, const char* caption, const char* hint) {
        QAction* a = TBT_MacroCodeTB->addAction(style()->standardIcon(icon), U(caption));
        a->setObjectName(name);
        a->setToolTip(U(hint));
        return a;
    };
    BTN_AddCategory = add("BTN_AddCategory", QStyle::SP_FileDialogNewFolder, "Dodaj kategorię", "Dodanie kategorii szablonów");
    TBT_MacroCodeTB->addSeparator();
    BTN_AddMacro = add("BTN_AddMacro", QStyle::SP_FileIcon, "Dodaj szablon", "Dodanie nowego szablonu");
    BTN_DelMacro = add("BTN_DelMacro", QStyle::SP_TrashIcon, "Usuń", "Usunięcie wybranego szablonu lub kategorii");
    BTN_EditMacro = add("BTN_EditMacro", QStyle::SP_FileDialogDetailedView, "Edytuj", "Modyfikacja wybranego szablonu lub nazwy kategorii");
    TBT_MacroCodeTB->addSeparator();

    MacroCode_SubMenuItems = new QMenu(this);
    MacroCode_SubMenuItems->setObjectName("MacroCode_SubMenuItems");
    modes_ = new QActionGroup(this);
    modes_->setExclusive(true);
    // The insert mode is stored in the action's data; the constructor compares it with checked_ to
    // find the entry to mark.
    auto mode = [this](const char* name, const char* caption, TInsertChecked value) {
        QAction* a = new QAction(U(caption), this);
        a->setObjectName(name);
        a->setCheckable(true);
        a->setData(static_cast<int>(value));
        modes_->addAction(a);
        return a;
    };
    ACT_InsertToDoc = mode("ACT_InsertToDoc", "Wstaw szablon w pozycji kursora", ichInsert);
    ACT_InsertToDoc_NoCenter = mode("ACT_InsertToDoc_NoCenter", "Wstaw szablon bez środka", ichInsertNoCenter);
    ACT_CreateNewDoc = mode("ACT_CreateNewDoc", "Utwórz nowy dokument z szablonu", ichCreateNewDoc);
    ACT_InsertLeftHead = mode("ACT_InsertLeftHead", "Wstaw szablon z lewą częścią do HEAD", ichInsertLeftHead);
    MacroCode_SubMenuItems->addAction(ACT_InsertToDoc);
    MacroCode_SubMenuItems->addAction(ACT_InsertToDoc_NoCenter);
    MacroCode_SubMenuItems->addAction(ACT_InsertLeftHead);
    MacroCode_SubMenuItems->addSeparator();
    MacroCode_SubMenuItems->addAction(ACT_CreateNewDoc);
    connect(ACT_InsertToDoc, &QAction::triggered, this, Guarded(this, [this] { ACT_InsertToDocExecute(); }));
    connect(ACT_InsertToDoc_NoCenter, &QAction::triggered, this, Guarded(this, [this] { ACT_InsertToDoc_NoCenterExecute(); }));
    connect(ACT_InsertLeftHead, &QAction::triggered, this, Guarded(this, [this] { ACT_InsertLeftHeadExecute(); }));
    connect(ACT_CreateNewDoc, &QAction::triggered, this, Guarded(this, [this] { ACT_CreateNewDocExecute(); }));
    // Runs each time the menu is about to open, from the button, the keyboard or a right click, so
    // the entries match the state at that moment.
    connect(MacroCode_SubMenuItems, &QMenu::aboutToShow, this, [this] { UpdateInsertActions(); });

    BTN_InsertMacro = new QToolButton(this);
    BTN_InsertMacro->setObjectName("BTN_InsertMacro");
    BTN_InsertMacro->setText(U("Wstaw szablon"));
    BTN_InsertMacro->setToolTip(U("Wstawienie szablonu"));
    BTN_InsertMacro->setIcon(st->standardIcon(QStyle::SP_ArrowRight));
    // The button's main part inserts at once, while its arrow opens the menu of modes.
    BTN_InsertMacro->setPopupMode(QToolButton::MenuButtonPopup);
    BTN_InsertMacro->setMenu(MacroCode_SubMenuItems);
    // Starts disabled; the Enter key in the tree also checks this state before it inserts.
    BTN_InsertMacro->setEnabled(false);
    TBT_MacroCodeTB->addWidget(BTN_InsertMacro);
    connect(BTN_InsertMacro, &QToolButton::clicked, this, Guarded(this, [this] { BTN_InsertMacroClick(); }));
    BTN_SetDefTemplate = add("BTN_SetDefTemplate", QStyle::SP_DialogApplyButton, "Ustaw jako domyślny szablon",
                             "Ustawienie wybranego szablonu domyślnym szablonem\r\nlub jeśli ustawiony, wyłączenie domyślnego szablonu.");
    BTN_SetDefTemplate->setEnabled(false);
    BTN_Macrocode_Fold = add("BTN_Macrocode_Fold", QStyle::SP_ArrowUp, "Zwiń wybraną gałąź", "Zwija wybraną kategorię lub gałąź");
    BTN_Makrocode_Unfold = add("BTN_Makrocode_Unfold", QStyle::SP_ArrowDown, "Rozwiń gałąź", "Rozwija wybraną kategorię lub gałąź");
    TBT_MacroCodeTB->addSeparator();
    BTN_ShowMacroPreview = add("BTN_ShowMacroPreview", QStyle::SP_FileDialogContentsView, "Wyświetlaj podgląd",
                               "Włączenie lub wyłączenie automatycznego podglądu szablonów");
    BTN_ShowMacroPreview->setCheckable(true);
    BTN_MacroOpenFolder = add("BTN_MacroOpenFolder", QStyle::SP_DirOpenIcon, "Otwórz folder",
                              "Otwiera folder bieżącego szablonu w Eksploratorze Windows");
    BTN_MacroCodes_Help = add("BTN_MacroCodes_Help", QStyle::SP_DialogHelpButton, "Pomoc", "Pomoc do szablonów");
    layout->addWidget(TBT_MacroCodeTB);

    connect(BTN_AddCategory, &QAction::triggered, this, Guarded(this, [this] { BTN_AddCategoryClick(); }));
    connect(BTN_AddMacro, &QAction::triggered, this, Guarded(this, [this] { BTN_AddMacroClick(); }));
    connect(BTN_DelMacro, &QAction::triggered, this, Guarded(this, [this] { BTN_DelMacroClick(); }));
    connect(BTN_EditMacro, &QAction::triggered, this, Guarded(this, [this] { BTN_EditMacroClick(); }));
    connect(BTN_SetDefTemplate, &QAction::triggered, this, Guarded(this, [this] { BTN_SetDefTemplateClick(); }));
    // Expands or folds the selected item and its whole subtree. Does nothing without a selection.
    auto foldAll = [this](bool expand) {
        QTreeWidgetItem* item = SelectedItem();
        if (!item) return;
        // A std::function is used because a lambda cannot call itself by name. Capturing by
        // reference is enough, since the walk ends before the handler returns.
        std::function<void(QTreeWidgetItem*)> walk = [&](QTreeWidgetItem* i) {
            i->setExpanded(expand);
            for (int c = 0; c < i->childCount(); ++c) walk(i->child(c));
        };
        walk(item);
        // Folding or unfolding shifts the rows, so the item is brought back into view.
        TRE_MacroCode->scrollToItem(item);
    };
    connect(BTN_Macrocode_Fold, &QAction::triggered, this, [foldAll] { foldAll(false); });
    connect(BTN_Makrocode_Unfold, &QAction::triggered, this, [foldAll] { foldAll(true); });
    // Stores the option first, then updates the area: it is asked for only when a template is
    // selected, not for a folder or an empty selection.
    connect(BTN_ShowMacroPreview, &QAction::toggled, this, [this](bool on) {
        foundation::MacroCode_ShowPreview = on;
        if (IsFolderItem(SelectedItem()))
            ShowPreviewArea(false);
        else
            ShowPreviewArea(SelectedItem() != nullptr);
    });
    connect(BTN_MacroOpenFolder, &QAction::triggered, this, [this] {
        QDesktopServices::openUrl(QUrl::fromLocalFile(platform::AnsiToQStringDecodingRefs(SelectedFolder())));
    });
    connect(BTN_MacroCodes_Help, &QAction::triggered, this, [] { foundation::OpenHelpTopic(660); });

    TAB_Templates = new QTabBar(this);
    TAB_Templates->setObjectName("TAB_Templates");
    TAB_Templates->addTab(U("Szablony"));
    TAB_Templates->addTab(U("Zmienne"));
    TAB_Templates->addTab(U("Bloki"));
    // Connected after the tabs are added, because adding the first tab already emits
    // currentChanged, and the pages SetPage would switch do not exist yet.
    connect(TAB_Templates, &QTabBar::currentChanged, this, [this](int page) { SetPage(page); });

    SPL_Prev = new QSplitter(Qt::Vertical, this);
    SPL_Prev->setObjectName("SPL_Prev");
    // A widget created with the splitter as parent joins it at once, so creation order sets the
    // layout: the tabs first, then the preview, then the info line.
    auto* top = new QWidget(SPL_Prev);
    auto* topLayout = new QVBoxLayout(top);
    topLayout->setContentsMargins(0, 0, 0, 0);
    topLayout->setSpacing(0);
    topLayout->addWidget(TAB_Templates);
    Tab_Makro = new QStackedWidget(top);
    Tab_Makro->setObjectName("Tab_Makro");
    auto* tree = new TTemplateTree;
    TRE_MacroCode = tree;
    TRE_MacroCode->setObjectName("TRE_MacroCode");
    TRE_MacroCode->setHeaderHidden(true);
    TRE_MacroCode->setDragEnabled(true);
    TRE_MacroCode->setAcceptDrops(true);
    TRE_MacroCode->setDragDropMode(QAbstractItemView::InternalMove);
    TRE_MacroCode->setContextMenuPolicy(Qt::CustomContextMenu);
    // InternalMove only starts and receives the drag; what happens to the template is decided in
    // DropTemplate.
    tree->onDrop = [this](QTreeWidgetItem* dragged, QTreeWidgetItem* target, bool copy) { DropTemplate(dragged, target, copy); };
    // Keyboard commands of the tree. Keys answered with false keep the tree's own behaviour, such
    // as Enter on a folder or the arrow keys.
    tree->onKey = [this](QKeyEvent* event) {
        QTreeWidgetItem* item = SelectedItem();
        const bool onTemplate = item && !IsFolderItem(item);
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (!onTemplate) return false;
            if (foundation::MacroCodeEnterDefInsert) {
                // With inserting disabled Enter does nothing, but it is still used up.
                if (BTN_InsertMacro->isEnabled()) BTN_InsertMacroClick();
            } else {
                MacroCode_SubMenuItems->popup(TRE_MacroCode->mapToGlobal(QPoint(0, 0)));
            }
            return true;
        case Qt::Key_Menu:
            if (onTemplate) MacroCode_SubMenuItems->popup(TRE_MacroCode->mapToGlobal(QPoint(0, 0)));
            return onTemplate;
        case Qt::Key_Insert: BTN_AddMacroClick(); return true;
        case Qt::Key_Delete: BTN_DelMacroClick(); return true;
        case Qt::Key_F2: BTN_EditMacroClick(); return true;
        case Qt::Key_F5: RefreshTree(); return true;
        // Hands the focus back through focusEditor if the owner has set it. The key is swallowed
        // either way.
        case Qt::Key_Escape:
            if (focusEditor) focusEditor();
            return true;
        default: return false;
        }
    };
    connect(TRE_MacroCode, &QTreeWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        QTreeWidgetItem* item = TRE_MacroCode->itemAt(pos);
        if (!item) return;
        // The clicked item becomes current before the menu opens, because the insert commands work
        // on the selection.
        TRE_MacroCode->setCurrentItem(item);
        if (!IsFolderItem(item)) MacroCode_SubMenuItems->popup(TRE_MacroCode->viewport()->mapToGlobal(pos));
    });
    connect(TRE_MacroCode, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        // A double click on a folder is left to the tree, which expands or folds it.
        if (item && !IsFolderItem(item)) BTN_InsertMacroClick();
    });
    connect(TRE_MacroCode, &QTreeWidget::currentItemChanged, this, [this] { SelectionChanged(); });
    Tab_Makro->addWidget(TRE_MacroCode);

    INS_Variables = new TVariableInspector(Tab_Makro, false);
    // Each edit restarts the one-second timer, so typing at 0, 0.4 and 0.9 s gives a single
    // refresh at 1.9 s. The timer is created further down, which is fine as the member is read
    // only when an edit happens.
    INS_Variables->onEdited = [this] { TIM_RefreshPrev->start(); };
    INS_Variables->classNames = [] {
        // The class names the active document's style sheets and STYLE blocks define.
        QStringList names;
        // Asked anew at each drop-down, so the list follows the active document. Without a text
        // document the answer is empty and the combo box keeps the items it has.
        if (documents::TFileObject* doc = documents::ActiveTextDocument(); doc && doc->MemoSource) {
            std::vector<AnsiString> classes;
            // Takes the text from the editor's memory rather than the file on disk, so unsaved
            // changes count too.
            documents::CollectDocumentClasses(doc->MemoSource->Lines().GetTextStr(), doc->FileName, "", classes);
            for (const AnsiString& c : classes) names << platform::AnsiToQString(c);
        }
        return names;
    };
    INS_Variables->pickDocument = [this](int, const AnsiString& text) {
        AnsiString start = foundation::ReplaceCharCopy(text, '\\', '/');
        // A relative link is looked up from the selected template's folder, so "img\a.html"
        // becomes that folder followed by "img/a.html". No separator is added between them. An
        // empty text stays empty.
        if (!start.empty() && start.front() != '/') start = foundation::FolderOf(SelectedPath()) + start;
        return foundation::ExecuteOpenDialog(start, TemplateDocumentFilter(), "Wybierz plik", this);
    };
    // Resolves the start path the same way as pickDocument, but opens the image dialog.
    INS_Variables->pickImage = [this](int, const AnsiString& text) {
        AnsiString start = foundation::ReplaceCharCopy(text, '\\', '/');
        if (!start.empty() && start.front() != '/') start = foundation::FolderOf(SelectedPath()) + start;
        return foundation::OpenImageFileDialog(start, this);
    };
    // An empty answer means "leave the row as it is": it is given when no style editor is
    // installed and when the editor returns no result.
    INS_Variables->editStyle = [](int, const AnsiString& text) {
        const auto& edit = app::InsertFileDialogs().editInlineStyle;
        if (!edit) return AnsiString();
        const auto result = edit(text);
        return result ? *result : AnsiString();
    };
    Tab_Makro->addWidget(INS_Variables);
    LST_Blocks = new QListWidget(Tab_Makro);
    LST_Blocks->setObjectName("LST_Blocks");
    LST_Blocks->setToolTip(U("Lista dostępnych bloków"));
    // Stops a refresh still waiting from a variable edit, since the preview is rebuilt right here
    // and would otherwise be built twice.
    connect(LST_Blocks, &QListWidget::itemChanged, this, [this] {
        TIM_RefreshPrev->stop();
        RefreshPreview();
        ApplySourceViewOption();
    });
    Tab_Makro->addWidget(LST_Blocks);
    topLayout->addWidget(Tab_Makro, 1);

    PNL_PreviewW = new QWidget(SPL_Prev);
    PNL_PreviewW->setObjectName("PNL_PreviewW");
    auto* previewLayout = new QVBoxLayout(PNL_PreviewW);
    previewLayout->setContentsMargins(0, 0, 0, 0);
    previewLayout->setSpacing(0);
    // Created without a parent; addLayout below takes it over.
    auto* previewBar = new QHBoxLayout;
    BTN_ShowBigPreview = new QToolButton(PNL_PreviewW);
    BTN_ShowBigPreview->setObjectName("BTN_ShowBigPreview");
    BTN_ShowBigPreview->setIcon(st->standardIcon(QStyle::SP_TitleBarMaxButton));
    BTN_ShowBigPreview->setToolTip(U("Powiększ podgląd"));
    CHK_ShowSRC = new QCheckBox(U("Pokaż źródło szablonu"), PNL_PreviewW);
    CHK_ShowSRC->setObjectName("CHK_ShowSRC");
    CHK_ShowSRC->setToolTip(U("Wyświetlaj źródło szablonu"));
    previewBar->addWidget(BTN_ShowBigPreview);
    previewBar->addWidget(CHK_ShowSRC);
    previewBar->addStretch(1);
    previewLayout->addLayout(previewBar);
    // Page 0 is the source view. The browser becomes a second page only if Utworz_MSIE gets one
    // from the factory.
    previewPages = new QStackedWidget(PNL_PreviewW);
    TSM = new QPlainTextEdit(previewPages);
    TSM->setObjectName("TSM");
    TSM->setReadOnly(true);
    TSM->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    TSM->setToolTip(U("Podgląd kodu źródłowego"));
    app::ApplyEditorSettingsToMemo(TSM, "currentdoc");
    previewPages->addWidget(TSM);
    previewLayout->addWidget(previewPages, 1);
    // Only the way the preview is shown changes here; the preview itself is not rebuilt.
    connect(CHK_ShowSRC, &QCheckBox::toggled, this, [this] { ApplySourceViewOption(); });
    // Opens the large preview in the system's default program. A page template is opened from its
    // own file, any other item from the generated preview file. If that file does not exist yet,
    // the click only builds the preview.
    connect(BTN_ShowBigPreview, &QToolButton::clicked, this, [this] {
        QTreeWidgetItem* item = SelectedItem();
        if (!item) return;
        if (IsPageTemplateItem(item)) {
            QDesktopServices::openUrl(QUrl::fromLocalFile(platform::AnsiToQStringDecodingRefs(PathOf(item))));
        } else if (foundation::FileExistsSafe(PreviewFilePath())) {
            QDesktopServices::openUrl(QUrl::fromLocalFile(platform::AnsiToQStringDecodingRefs(PreviewFilePath())));
        } else {
            RefreshPreview();
        }
    });

    PNL_Info = new QWidget(SPL_Prev);
    auto* infoLayout = new QVBoxLayout(PNL_Info);
    infoLayout->setContentsMargins(4, 2, 4, 2);
    LBL_TagInfo = new QLabel(PNL_Info);
    LBL_TagInfo->setObjectName("LBL_TagInfo");
    // The label reads its text as HTML, so plain text put into it needs its markup characters
    // escaped.
    LBL_TagInfo->setTextFormat(Qt::RichText);
    LBL_TagInfo->setWordWrap(true);
    infoLayout->addWidget(LBL_TagInfo);
    layout->addWidget(SPL_Prev, 1);
    // Spare height goes to the tabs and the preview, weighted 3 to 2. The info line at index 2 has
    // no factor.
    SPL_Prev->setStretchFactor(0, 3);
    SPL_Prev->setStretchFactor(1, 2);

    TIM_RefreshPrev = new QTimer(this);
    TIM_RefreshPrev->setObjectName("TIM_RefreshPrev");
    TIM_RefreshPrev->setInterval(1000);
    // Single shot, so one series of edits causes one refresh and the timer then rests until the
    // next edit.
    TIM_RefreshPrev->setSingleShot(true);
    connect(TIM_RefreshPrev, &QTimer::timeout, this, [this] {
        RefreshPreview();
        ApplySourceViewOption();
    });
}

// Creates the browser once and answers whether there is one. Further calls return at once when it
// exists; without one, each call tries the factory again, so a factory set late still works.
bool TMacroCodeFrame::Utworz_MSIE() {
    if (browser_.widget) return browserAvailable_;
    // With no factory set, browser_ keeps its null widget and the panel goes on with the source
    // view alone.
    if (BrowserFactory()) browser_ = BrowserFactory()(previewPages);
    browserAvailable_ = browser_.widget != nullptr;
    // The stack takes ownership of the widget, so it is destroyed together with the panel.
    if (browserAvailable_) previewPages->addWidget(browser_.widget);
    return browserAvailable_;
}

} // namespace tools::ui
