// The navigator panel (TNavigator_Frame): toolbar, following the documents, view choice, saved tree state.
#include "panels/ui/navigator_frame.h"

#include <QAction>
#include <QActionGroup>
#include <QKeyEvent>
#include <QShowEvent>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/ui/main_window.h"
#include "editor/ui/code_editor.h"
#include "editor/ui/editor_frame.h"
#include "foundation/backward_search.h"
#include "foundation/global_options.h"
#include "foundation/wildcard.h"
#include "language/block_scanners.h"
#include "language/tag_text_hook.h"
#include "panels/php_scanner.h"
#include "panels/tree_restore.h"
#include "panels/ui/navigator_frame_shared.h"
#include "foundation/ui/help_topics.h"

namespace panels::ui {

using namespace navigator;

namespace {

// The tree as the state record sees it.
class TreeAccess : public TTreeAccess {
public:
    explicit TreeAccess(QTreeWidget* tree) : tree_(tree) {}
    // Nodes pass through this adapter as untyped pointers that are really the tree's own items, so
    // a Node is valid as long as its item lives. Clearing the tree in between would leave the
    // state record with dangling pointers.
    std::vector<Node> TopNodes() const override {
        std::vector<Node> out;
        for (int i = 0; i < tree_->topLevelItemCount(); ++i) out.push_back(tree_->topLevelItem(i));
        return out;
    }
    std::vector<Node> Children(Node n) const override {
        auto* item = static_cast<QTreeWidgetItem*>(const_cast<void*>(n));
        std::vector<Node> out;
        for (int i = 0; i < item->childCount(); ++i) out.push_back(item->child(i));
        return out;
    }
    AnsiString Caption(Node n) const override { return CaptionOf(Item(n)); }
    bool IsExpanded(Node n) const override { return Item(n)->isExpanded(); }
    void SetExpanded(Node n, bool e) override { Item(n)->setExpanded(e); }
    // The point lies two pixels inside the viewport, so it falls on the first visible row. With no
    // row there, as in an empty tree, Qt returns null and the record gets a null node.
    Node TopVisible() const override { return tree_->itemAt(2, 2); }
    void SetTopVisible(Node n) override { tree_->scrollToItem(Item(n), QAbstractItemView::PositionAtTop); }
    // Qt keeps a flag here and not a counter, so the matching EndUpdate turns painting on even if
    // an outer block had turned it off.
    void BeginUpdate() override { tree_->setUpdatesEnabled(false); }
    void EndUpdate() override { tree_->setUpdatesEnabled(true); }

private:
    static QTreeWidgetItem* Item(Node n) { return static_cast<QTreeWidgetItem*>(const_cast<void*>(n)); }
    QTreeWidget* tree_;
};

// Gives the text field of the document that holds the saved tree state of one view. The tag view
// has two fields, one grouped and one plain, because the two trees differ in shape. A view without
// a field, such as kNone, gives nullptr, which callers have to test. The pointer leads into the
// document and must not outlive it.
AnsiString* StateSlot(documents::TFileObject& doc, int view, bool grouped) {
    switch (view) {
    case TNavigator_Frame::kStyle: return &doc.TreeStateCss;
    case TNavigator_Frame::kTags: return grouped ? &doc.TreeStateHtmlGroup : &doc.TreeStateHtmlTags;
    case TNavigator_Frame::kPhp: return &doc.TreeStatePhp;
    case TNavigator_Frame::kJavaScript: return &doc.TreeStateJs;
    case TNavigator_Frame::kVbScript: return &doc.TreeStateVbs;
    case TNavigator_Frame::kAsp: return &doc.TreeStateAsp;
    default: return nullptr;
    }
}

} // namespace

// Key and mouse releases anywhere in the program.
class TNavigator_Frame::TAppFilter : public QObject {
public:
    // The frame is the filter's parent, so Qt deletes the filter together with it.
    explicit TAppFilter(TNavigator_Frame* frame) : QObject(frame), frame_(frame) {}

protected:
    // The browser engine's objects carry no type information, so the sanitizer's type check
    // cannot judge calls on them.
    __attribute__((no_sanitize("vptr"))) bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type t = event->type();
        // An editor taking the focus also follows a document shown without a key or a
        // click (the documents opened at start, a switch by a command).
        // Only widgets are cast: the browser engine's items carry no type information and a
        // dynamic_cast on them crashes.
        if (t == QEvent::FocusIn && frame_->isVisible() && watched->isWidgetType() && dynamic_cast<editor::TDcVorMemo*>(watched))
            frame_->FollowDocumentList(false);
        // Releases are used rather than presses because by then the editor has handled the press
        // and the caret stands at its new place.
        if (t == QEvent::KeyRelease || t == QEvent::MouseButtonRelease) {
            if (t == QEvent::KeyRelease && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Menu)
                return QObject::eventFilter(watched, event);
            // The event often arrives at a child of the editor, such as its viewport, so the
            // parents are walked until an editor turns up. The result decides whether
            // FollowDocumentList also looks at the caret or just at the document list.
            bool inEditor = false;
            for (QObject* o = watched; o; o = o->parent())
                if (o->isWidgetType() && dynamic_cast<editor::TDcVorMemo*>(o)) {
                    inEditor = true;
                    break;
                }
            // A hidden panel does no work here; showEvent catches up with the document list once
            // it is shown.
            if (frame_->isVisible()) frame_->FollowDocumentList(inEditor);
        }
        // The base class returns false, so the event goes on to its receiver. Returning true would
        // swallow keys and clicks for the whole program.
        return QObject::eventFilter(watched, event);
    }

private:
    TNavigator_Frame* frame_;
};

// Builds the toolbar and the tree, wires them, and fills the tree last, when the buttons and the
// filter that the builds rely on exist. The handlers hang on triggered, which setChecked does not
// emit, so code can set a button's check mark without starting a build.
TNavigator_Frame::TNavigator_Frame(QWidget* parent, app::TMainFormx* mainForm) : QWidget(parent), mainForm_(mainForm) {
    setObjectName("Navigator_Frame");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    TBToolbar1 = new QToolBar(this);
    TBToolbar1->setObjectName("TBToolbar1");
    TBToolbar1->setIconSize(QSize(16, 16));
    layout->addWidget(TBToolbar1);
    Tree_Navigator = new QTreeWidget(this);
    Tree_Navigator->setObjectName("Tree_Navigator");
    Tree_Navigator->setHeaderHidden(true);
    Tree_Navigator->setFrameShape(QFrame::NoFrame);
    Tree_Navigator->setIndentation(18);
    Tree_Navigator->setRootIsDecorated(true);
    Tree_Navigator->setToolTip(QString::fromUtf8("Nawigator po dokumencie"));
    layout->addWidget(Tree_Navigator);

    QStyle* st = style();
    auto button = [this](const char* name, const char* caption, const char* hint, QIcon icon) {
        auto* a = TBToolbar1->addAction(icon, QString::fromUtf8(caption));
        a->setObjectName(name);
        a->setToolTip(QString::fromUtf8(hint));
        return a;
    };
    BTN_TreeHtml_Refresh = button("BTN_TreeHtml_Refresh", "Odśwież", "Odświeżenie drzewa nawigatora",
                                  st->standardIcon(QStyle::SP_BrowserReload));
    TBS_Lock = button("TBS_Lock", "Blokada", "Zablokowanie aktualnego nawigatora", st->standardIcon(QStyle::SP_DialogNoButton));
    TBS_Lock->setCheckable(true);
    TBS_NavigLock = new QMenu(this);
    TBS_NavigLock->setObjectName("TBS_NavigLock");
    BTN_Lock = TBS_NavigLock->addAction(QString::fromUtf8("Blokada"));
    BTN_Lock->setObjectName("BTN_Lock");
    BTN_Lock->setCheckable(true);
    BTN_LockSimilarDocs = TBS_NavigLock->addAction(QString::fromUtf8("Blokuj podobne"));
    BTN_LockSimilarDocs->setObjectName("BTN_LockSimilarDocs");
    BTN_UnockSimilarDocs = TBS_NavigLock->addAction(QString::fromUtf8("Odblokuj podobne"));
    BTN_UnockSimilarDocs->setObjectName("BTN_UnockSimilarDocs");
    TBS_Lock->setMenu(TBS_NavigLock);
    // The main part of the button toggles the lock and its arrow opens the menu.
    if (auto* tb = qobject_cast<QToolButton*>(TBToolbar1->widgetForAction(TBS_Lock)))
        tb->setPopupMode(QToolButton::MenuButtonPopup);
    TBToolbar1->addSeparator();
    // The group is exclusive, so one view button is checked at a time. StoreViewLock and
    // RestoreTreeState read the current view from these check marks.
    auto* group = new QActionGroup(this);
    auto view = [&](QAction*& a, const char* name, const char* caption, const char* hint, QStyle::StandardPixmap px) {
        a = button(name, caption, hint, st->standardIcon(px));
        a->setCheckable(true);
        group->addAction(a);
    };
    view(BTN_HtmlTree_Normal, "BTN_HtmlTree_Normal", "Znaczniki", "Wyświetlenie nawigatora znaczników", QStyle::SP_FileIcon);
    view(BTN_HtmlTree_Group, "BTN_HtmlTree_Group", "Znaczniki w grupach", "Wyświetlenie skategoryzowanego nawigatora HTML",
         QStyle::SP_DirIcon);
    view(BTN_Tree_CSS, "BTN_Tree_CSS", "Style", "Wyświetlenie nawigatora arkusza CSS", QStyle::SP_FileDialogListView);
    view(BTN_Tree_JS, "BTN_Tree_JS", "JavaScript", "Wyświetlenie nawigatora JavaScript", QStyle::SP_FileDialogDetailedView);
    view(BTN_Tree_PHP, "BTN_Tree_PHP", "PHP", "Wyświetlenie nawigatora PHP", QStyle::SP_FileDialogContentsView);
    view(BTN_Tree_VBS, "BTN_Tree_VBS", "VBScript", "Wyświetlenie nawigatora VBScript", QStyle::SP_FileDialogInfoView);
    view(BTN_Tree_ASP, "BTN_Tree_ASP", "ASP", "Wyświetlenie nawigatora ASP", QStyle::SP_FileDialogStart);
    BTN_HtmlTree_Group->setChecked(true);
    TBToolbar1->addSeparator();
    BTN_Navi_Help = button("BTN_Navi_Help", "Pomoc", "Pomoc do nawigatora", st->standardIcon(QStyle::SP_DialogHelpButton));
    TBToolbar1->setToolButtonStyle(Qt::ToolButtonIconOnly);

    // The state is saved first because the rebuild clears the tree; the build then reads the saved
    // text back and the same branches open again.
    connect(BTN_TreeHtml_Refresh, &QAction::triggered, this, [this] {
        SaveActiveTreeState();
        RebuildTree();
    });
    const std::pair<QAction*, void (TNavigator_Frame::*)()> views[] = {
        {BTN_HtmlTree_Normal, &TNavigator_Frame::BuildTagTree}, {BTN_HtmlTree_Group, &TNavigator_Frame::BuildGroupedView},
        {BTN_Tree_CSS, &TNavigator_Frame::BuildStyleView},      {BTN_Tree_JS, &TNavigator_Frame::BuildJavaScriptView},
        {BTN_Tree_PHP, &TNavigator_Frame::BuildPhpView},        {BTN_Tree_VBS, &TNavigator_Frame::BuildVbScriptView},
        {BTN_Tree_ASP, &TNavigator_Frame::BuildAspView}};
    // By the time the handler runs, the group has already checked the new button. Saving still
    // hits the old view's field, since SaveTreeState goes by CurrentView, which the build changes
    // afterwards. StoreViewLock comes last, so a locked document remembers the newly chosen view.
    // The init capture is needed because C++17 does not let a lambda capture a structured binding
    // by name.
    for (const auto& [action, build] : views)
        connect(action, &QAction::triggered, this, [this, build = build] {
            SaveActiveTreeState();
            (this->*build)();
            StoreViewLock();
        });
    // Locking keeps the tree as it is and just records the view. Unlocking writes 0 to the
    // document, and RebuildTree then picks the view from the caret's context.
    auto lockClick = [this] {
        StoreViewLock();
        TBS_Lock->setChecked(BTN_Lock->isChecked());
        if (!BTN_Lock->isChecked()) RebuildTree();
    };
    connect(BTN_Lock, &QAction::triggered, this, lockClick);
    connect(TBS_Lock, &QAction::triggered, this, [this, lockClick] {
        // BTN_Lock is the one the rest of the class reads, so it must take over the toolbar
        // button's mark before lockClick runs.
        BTN_Lock->setChecked(TBS_Lock->isChecked());
        lockClick();
    });
    // Locks or unlocks the view for the open documents with the current one's extension. The lock
    // is switched on for a moment so that StoreViewLock writes the code of the checked view into
    // the document, where it is read back. With the PHP view checked the code is 4: locking gives
    // 4 to the matching documents, unlocking gives them 0. The closing lockClick brings both lock
    // buttons in step and, after unlocking, rebuilds the tree.
    auto similar = [this, lockClick](bool lock) {
        documents::TFileObject* doc = CurrentDoc();
        if (!doc) return;
        const AnsiString ext = documents::ExtractFileExtOf(doc->FileName);
        BTN_Lock->setChecked(true);
        StoreViewLock();
        const uint8_t code = doc->NavigatorType;
        for (int i = 0; i < Docs().GetCount(); ++i)
            if (documents::TFileObject* d = Docs().GetDocument(i); d && documents::ExtractFileExtOf(d->FileName) == ext)
                d->NavigatorType = lock ? code : 0;
        BTN_Lock->setChecked(lock);
        lockClick();
    };
    connect(BTN_LockSimilarDocs, &QAction::triggered, this, [similar] { similar(true); });
    connect(BTN_UnockSimilarDocs, &QAction::triggered, this, [similar] { similar(false); });
    connect(BTN_Navi_Help, &QAction::triggered, this, [this] {
        foundation::OpenHelpTopic(720);
    });
    connect(Tree_Navigator, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { ActivateNode(item); });
    // Expansions made by a build or a state restore are skipped through building_. For one made by
    // the user, ExpandNode may refuse by returning false, and the item is folded again.
    connect(Tree_Navigator, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) {
        if (building_) return;
        if (!ExpandNode(item)) {
            building_ = true;
            item->setExpanded(false);
            building_ = false;
        }
    });
    Tree_Navigator->installEventFilter(this);

    filter_ = new TAppFilter(this);
    qApp->installEventFilter(filter_);
    if (CurrentDoc())
        BuildGroupedView();
    else
        RebuildTree();
    // Recorded here because BuildGroupedView was called directly and not through RebuildTree,
    // which notes the shown document itself. Without it the next FollowDocumentList would take the
    // document for a new one and rebuild.
    shownDocument_ = CurrentDoc();
    shownCount_ = Docs().GetCount();
}

// The application filter goes first, so no event reaches the frame while its members are being
// destroyed. The filter object itself is deleted later, with the frame's children.
TNavigator_Frame::~TNavigator_Frame() {
    qApp->removeEventFilter(filter_);
    ClearScanState();
}

// Compares the active document with the one the tree was built for and acts on the first
// difference found: another document or another count rebuilds, a save may rebuild, and otherwise
// the caret is followed if the event came from an editor.
void TNavigator_Frame::FollowDocumentList(bool inEditor) {
    documents::TFileObject* doc = CurrentDoc();
    // The count is compared as well as the pointer, so opening or closing a document is noticed
    // even when the active pointer stays the same.
    if (doc != shownDocument_ || Docs().GetCount() != shownCount_) {
        // The tree still shows the document that was left: keep its state there.
        for (int i = 0; i < Docs().GetCount(); ++i)
            if (Docs().GetDocument(i) == shownDocument_ && doc != shownDocument_) SaveTreeState(i);
        // shownDocument_ may point to a document that has been closed. The loop above compares it
        // just as a pointer with the open documents and saves by index, so a closed one is not
        // touched.
        shownDocument_ = doc;
        shownCount_ = Docs().GetCount();
        shownModified_ = Docs().GetActiveIndex() >= 0 && Docs().IsModified(Docs().GetActiveIndex());
        RebuildTree();
        return;
    }
    // A save (the document turning unmodified) rebuilds when the setting asks for it.
    const int index = Docs().GetActiveIndex();
    const bool modified = index >= 0 && Docs().IsModified(index);
    // A save shows as a change from modified to unmodified between two calls: true before and
    // false now gives saved, while false and false does not. The old value must be read before
    // shownModified_ is overwritten.
    const bool saved = shownModified_ && !modified;
    shownModified_ = modified;
    if (saved && foundation::RefreshNavigatorOnFileSave) {
        SaveActiveTreeState();
        RebuildTree();
        return;
    }
    if (inEditor) UpdateForCaret();
}

void TNavigator_Frame::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Hidden, the tree missed the document list's changes.
    FollowDocumentList(false);
}

bool TNavigator_Frame::eventFilter(QObject* watched, QEvent* event) {
    // Releasing Escape in the tree hands the focus back to the editor. The event is consumed
    // whenever a document is open, even if no editor could take the focus.
    if (watched == Tree_Navigator && event->type() == QEvent::KeyRelease &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && CurrentDoc()) {
        if (mainForm_ && mainForm_->EditorFrame())
            if (editor::TDcVorMemo* memo = mainForm_->EditorFrame()->ActiveMemo()) memo->setFocus();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TNavigator_Frame::EnableViewButtons(bool on) {
    for (QAction* a : {BTN_TreeHtml_Refresh, BTN_HtmlTree_Normal, BTN_HtmlTree_Group, BTN_Tree_CSS, BTN_Tree_JS,
                       BTN_Tree_PHP, BTN_Tree_VBS, BTN_Tree_ASP, BTN_Lock, TBS_Lock})
        a->setEnabled(on);
}

void TNavigator_Frame::ClearScanState() {
    ClassParents.clear();
    DocumentPhpScanner.reset();
    FileScanners.clear();
}

// Builds the tree afresh, with the view taken from the document's lock code or, when that is 0,
// from the caret's context. It does not save the expansion state of the old tree for a new view,
// so callers that want to keep it call SaveActiveTreeState or SaveTreeState first.
void TNavigator_Frame::RebuildTree() {
    documents::TFileObject* doc = CurrentDoc();
    shownDocument_ = doc;
    shownCount_ = Docs().GetCount();
    if (!doc) {
        Tree_Navigator->clear();
        EnableViewButtons(false);
        CurrentView = kNone;
        ClearScanState();
        return;
    }
    EnableViewButtons(true);
    ClearScanState();
    if (doc->NavigatorType != 0) {
        BTN_Lock->setChecked(true);
        TBS_Lock->setChecked(true);
        BuildLocked(doc->NavigatorType);
    } else {
        BTN_Lock->setChecked(false);
        TBS_Lock->setChecked(false);
        BuildByContext(Context());
    }
    Tree_Navigator->viewport()->update();
}

// The codes are those StoreViewLock writes and must stay in step with its table; an unknown code
// falls back to the grouped tag view.
void TNavigator_Frame::BuildLocked(int code) {
    switch (code) {
    case 1: BuildGroupedView(); break;
    case 2: BuildTagTree(); break;
    case 3: BuildStyleView(); break;
    case 4: BuildPhpView(); break;
    case 5: BuildJavaScriptView(); break;
    case 6: BuildVbScriptView(); break;
    case 7: BuildAspView(); break;
    default: BuildGroupedView(); break;
    }
}

void TNavigator_Frame::BuildByContext(int context) {
    switch (context) {
    case documents::kCursorMarkup: TagModeGrouped ? BuildGroupedView() : BuildTagTree(); break;
    case documents::kCursorCssFile:
    case documents::kCursorStyle: BuildStyleView(); break;
    case documents::kCursorJavaScript: BuildJavaScriptView(); break;
    case documents::kCursorVbScript: BuildVbScriptView(); break;
    case documents::kCursorPhp: BuildPhpView(); break;
    case documents::kCursorServerJScript:
    case documents::kCursorServerVbScript: BuildAspView(); break;
    // A context without a view leaves the tree empty. The state is saved before the clearing, and
    // CurrentView becomes kNone so that the next known context builds again.
    default:
        SaveActiveTreeState();
        Tree_Navigator->clear();
        CurrentView = kNone;
        break;
    }
}

// Runs after keys and clicks in an editor, so it builds just when the view or the block under the
// caret has changed. Edits inside the same tag, PHP or ASP view do not refresh the tree.
void TNavigator_Frame::UpdateForCaret() {
    // The lock fixes the kind of view but not the block: the style and script views still move to
    // the block the caret is in. Outside a matching block the id is -1, which BlockIdAtCaret does
    // not return, so it cannot be mistaken for a real position.
    if (BTN_Lock->isChecked()) {
        const int context = Context();
        if (CurrentView == kStyle) {
            const int id = context == documents::kCursorStyle ? StyleBlockIdAtCaret() : -1;
            if (id != StyleBlockId) BuildStyleView();
        } else if (CurrentView == kJavaScript || CurrentView == kVbScript) {
            const int wanted = CurrentView == kJavaScript ? documents::kCursorJavaScript : documents::kCursorVbScript;
            const int id = context == wanted ? ScriptBlockIdAtCaret() : -1;
            if (id != ScriptBlockId) CurrentView == kJavaScript ? BuildJavaScriptView() : BuildVbScriptView();
        }
        return;
    }
    if (!CurrentDoc()) {
        Tree_Navigator->clear();
        CurrentView = kNone;
        EnableViewButtons(false);
        return;
    }
    EnableViewButtons(true);
    const int context = Context();
    switch (context) {
    case documents::kCursorMarkup:
        if (CurrentView != kTags) TagModeGrouped ? BuildGroupedView() : BuildTagTree();
        break;
    case documents::kCursorCssFile:
    case documents::kCursorStyle:
        // Two style blocks in one document share the view, so the block id is compared too. Moving
        // from one block to the other rebuilds, moving within one does not.
        if (CurrentView != kStyle || StyleBlockIdAtCaret() != StyleBlockId) BuildStyleView();
        break;
    case documents::kCursorJavaScript:
        if (CurrentView != kJavaScript || ScriptBlockIdAtCaret() != ScriptBlockId) BuildJavaScriptView();
        break;
    case documents::kCursorVbScript:
        if (CurrentView != kVbScript || ScriptBlockIdAtCaret() != ScriptBlockId) BuildVbScriptView();
        break;
    case documents::kCursorPhp:
        if (CurrentView != kPhp) BuildPhpView();
        break;
    case documents::kCursorServerJScript:
    case documents::kCursorServerVbScript:
        if (CurrentView != kAsp) BuildAspView();
        break;
    default:
        SaveActiveTreeState();
        Tree_Navigator->clear();
        CurrentView = kNone;
        break;
    }
}

namespace {
// Identifies a block by the 1-based position of the opening tag before the caret, or 0 without
// one. In "ab<script>x" the tag starts at offset 2 and is 8 long, so a caret at 10 or later gives
// 3. Closing tags are not looked at, so callers check the context first. Being a position, the id
// changes when text is inserted above the block, and the view is then rebuilt.
int BlockIdAtCaret(const char* pattern) {
    if (!CurrentDoc()) return 0;
    const AnsiString text = CurrentText();
    const int caret = CaretOffset();
    const AnsiString compiled = foundation::CompileSearchPattern(pattern);
    int pos = -(caret + 1);
    const int length = foundation::FindPatternBackward(text, compiled, pos);
    if (length <= 0) return 0;
    const int start0 = pos - 1;
    if (caret >= start0 + length) return pos;
    // Inside the opening tag: the tag before it, letter case kept.
    int before = start0;
    // A tag at the very start of the text has nothing before it to search.
    if (before <= 0) return 0;
    return foundation::FindPatternBackward(text, compiled, before) > 0 ? before : 0;
}
} // namespace

int TNavigator_Frame::ScriptBlockIdAtCaret() const { return BlockIdAtCaret("<script[^>]*>"); }
int TNavigator_Frame::StyleBlockIdAtCaret() const { return BlockIdAtCaret("<style[^>]*>"); }

// Writes the expansion state of the tree now on screen into the document at the index. The caller
// must make sure that the tree belongs to that document, and must do this before the tree is
// cleared or CurrentView changes.
void TNavigator_Frame::SaveTreeState(int documentIndex) {
    documents::TFileObject* doc = Docs().GetDocument(documentIndex);
    if (!doc) return;
    // The children of this PHP node are left out of the record. takeChildren passes their
    // ownership to the caller, hence the deletion. The visible tree loses them too, which does not
    // show because the callers here rebuild or clear it next.
    if (CurrentView == kPhp)
        for (int i = 0; i < Tree_Navigator->topLevelItemCount(); ++i)
            if (Tree_Navigator->topLevelItem(i)->text(0) == QString::fromUtf8("Wymuszone dołączanie"))
                qDeleteAll(Tree_Navigator->topLevelItem(i)->takeChildren());
    AnsiString* slot = StateSlot(*doc, CurrentView, TagModeGrouped);
    if (!slot) return;
    TTreeRestore record;
    record.Store(TreeAccess(Tree_Navigator));
    *slot = record.SaveToText();
}

void TNavigator_Frame::SaveActiveTreeState() { SaveTreeState(Docs().GetActiveIndex()); }

// Applies the saved state to a freshly filled tree. The view is read from the checked button,
// which BeginBuild has set to match CurrentView.
void TNavigator_Frame::RestoreTreeState() {
    documents::TFileObject* doc = CurrentDoc();
    if (!doc) return;
    int view = kNone;
    bool grouped = true;
    if (BTN_HtmlTree_Normal->isChecked()) view = kTags, grouped = false;
    else if (BTN_HtmlTree_Group->isChecked()) view = kTags;
    else if (BTN_Tree_CSS->isChecked()) view = kStyle;
    else if (BTN_Tree_PHP->isChecked()) view = kPhp;
    else if (BTN_Tree_JS->isChecked()) view = kJavaScript;
    else if (BTN_Tree_VBS->isChecked()) view = kVbScript;
    else if (BTN_Tree_ASP->isChecked()) view = kAsp;
    AnsiString* slot = StateSlot(*doc, view, grouped);
    TTreeRestore record;
    record.LoadFromText(slot ? *slot : AnsiString());
    TreeAccess access(Tree_Navigator);
    // Expanding items from the record emits itemExpanded; the flag keeps that handler from
    // treating it as a click by the user.
    building_ = true;
    record.Apply(access);
    building_ = false;
}

void TNavigator_Frame::StoreViewLock() {
    documents::TFileObject* doc = CurrentDoc();
    if (!doc) return;
    if (!BTN_Lock->isChecked()) {
        doc->NavigatorType = 0;
        return;
    }
    // These numbers are kept in NavigatorType and read back by BuildLocked, so a change must be
    // made in both; 0 is taken for unlocked. With the CSS button checked the document gets 3, and
    // BuildLocked(3) opens the style view.
    const std::pair<QAction*, uint8_t> order[] = {{BTN_Tree_ASP, 7}, {BTN_Tree_PHP, 4},       {BTN_Tree_VBS, 6},
                                                  {BTN_Tree_JS, 5},  {BTN_Tree_CSS, 3},       {BTN_HtmlTree_Group, 1},
                                                  {BTN_HtmlTree_Normal, 2}};
    for (const auto& [action, code] : order)
        if (action->isChecked()) {
            doc->NavigatorType = code;
            return;
        }
}

// Opens a build that EndBuild has to close, since painting stays off and building_ stays set until
// then. New nodes are gathered in the two pending lists, reached through global pointers, so one
// build must end before another begins.
void TNavigator_Frame::BeginBuild(int view, QAction* button) {
    ++BuildCount;
    pendingTop_.clear();
    pendingExpand_.clear();
    gPendingTop = &pendingTop_;
    gPendingExpand = &pendingExpand_;
    expandAll_ = false;
    CurrentView = view;
    button->setChecked(true);
    building_ = true;
    Tree_Navigator->setUpdatesEnabled(false);
    Tree_Navigator->setRootIsDecorated(true);
    Tree_Navigator->clear();
    ClearScanState();
}

// The order matters: anchors and bookmarks join the pending nodes before these are inserted, and
// the saved state is applied after that, because it needs items that are already in the tree.
void TNavigator_Frame::EndBuild(bool anchors) {
    if (anchors) AddAnchorNodes();
    AddBookmarkNodes();
    InsertPendingNodes();
    RestoreTreeState();
    building_ = false;
    Tree_Navigator->setUpdatesEnabled(true);
}

void TNavigator_Frame::InsertPendingNodes() {
    gPendingTop = nullptr;
    gPendingExpand = nullptr;
    // The tree takes ownership of the items, so the lists are later cleared without deleting
    // anything. Expanding has to wait for this step, as Qt ignores setExpanded on an item that is
    // in no tree.
    Tree_Navigator->addTopLevelItems(QList<QTreeWidgetItem*>(pendingTop_.begin(), pendingTop_.end()));
    for (QTreeWidgetItem* item : pendingExpand_) item->setExpanded(true);
    if (expandAll_) Tree_Navigator->expandAll();
    pendingTop_.clear();
    pendingExpand_.clear();
}

// Collects link targets by walking the start tags: NAME from anchor tags, ID from tags of any
// kind. An <a name="top" id="t1"> adds "top" to the names and "t1" to the ids. Duplicates are
// kept, so a tag with the same value in both is listed twice.
void TNavigator_Frame::AddAnchorNodes() {
    const AnsiString text = CurrentText();
    std::vector<AnsiString> names, ids;
    // Tags outside scripts; values inside quoted strings are no attributes.
    for (size_t p = 0; p < text.size();) {
        const size_t lt = text.find('<', p);
        if (lt == npos) break;
        const size_t gt = language::FindStartTagEnd(text, lt + 1);
        if (gt == npos) break;
        const std::string_view tag = std::string_view(text).substr(lt, gt - lt + 1);
        // Moved on before the tests below, so that a skipped tag cannot stall the loop.
        p = gt + 1;
        if (tag.size() > 1 && (tag[1] == '/' || tag[1] == '!' || tag[1] == '?' || tag[1] == '%')) continue;
        // Jumps to the closing tag so that "<" in script code is not read as markup. An unclosed
        // script takes the rest of the text and ends the loop. The script tag's own ID is still
        // collected below.
        if (language::StartsWithText(tag, "<script")) {
            const size_t end = FindText(text, "</script", p);
            p = end == npos ? text.size() : end;
        }
        if (language::StartsWithText(tag, "<a ") || language::StartsWithText(tag, "<a\r")) {
            const AnsiString n = language::GetTagArgumentValue(tag, "NAME");
            if (!n.empty()) names.push_back(n);
        }
        const AnsiString id = language::GetTagArgumentValue(tag, "ID");
        if (!id.empty()) ids.push_back(id);
    }
    // Names come first and ids after them, each group in document order.
    names.insert(names.end(), ids.begin(), ids.end());
    if (names.empty()) return;
    QTreeWidgetItem* top = Node(Tree_Navigator, nullptr, std::string_view("Etykiety "), 3, 0);
    for (const AnsiString& n : names) Node(Tree_Navigator, top, n, 123, 0);
}

void TNavigator_Frame::AddBookmarkNodes() {
    documents::TFileObject* doc = CurrentDoc();
    if (!doc || !doc->MemoSource) return;
    editor::TPoint at{};
    QTreeWidgetItem* numbered = nullptr;
    for (int key = 1; key <= 10; ++key) {
        if (!doc->MemoSource->GetBookmark(key, at)) continue;
        // The heading is created with the first bookmark found, so a document without numbered
        // bookmarks gets no empty group.
        if (!numbered) numbered = Node(Tree_Navigator, nullptr, QString::fromUtf8("Zakładki numerowane"), 120, 0);
        Node(Tree_Navigator, numbered, QString::fromUtf8("zakładka %1").arg(key), 120, 0);
    }
    std::vector<AnsiString> named;
    for (const auto& b : doc->CustomBookmarks) named.push_back(b->Name);
    // Sorted by name, so the order in the tree does not show where the bookmarks lie in the text.
    std::sort(named.begin(), named.end());
    if (!named.empty()) {
        QTreeWidgetItem* g = Node(Tree_Navigator, nullptr, QString::fromUtf8("Zakładki nazwane"), 120, 0);
        for (const AnsiString& n : named) Node(Tree_Navigator, g, n, 120, 0);
    }
    std::vector<AnsiString> todo;
    for (const auto& t : doc->TodoItems)
        if (!t->Name.empty()) todo.push_back(t->Name);
    std::sort(todo.begin(), todo.end());
    // The full list is tested and not the named entries, so tasks that all lack a name still give
    // the heading, with nothing under it.
    if (!doc->TodoItems.empty()) {
        QTreeWidgetItem* g = Node(Tree_Navigator, nullptr, QString::fromUtf8("Zadania do wykonania"), 126, 0);
        for (const AnsiString& n : todo) Node(Tree_Navigator, g, n, 57, 0);
    }
}

} // namespace panels::ui
