#include "panels/ui/navigator_frame.h"

#include <algorithm>
#include <map>

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QKeyEvent>
#include <QShowEvent>
#include <QMenu>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/ui/main_window.h"
#include "documents/file_object.h"
#include "documents/file_objects.h"
#include "documents/get_cursor_language.h"
#include "editor/model/linear_offsets.h"
#include "editor/ui/code_editor.h"
#include "editor/ui/editor_frame.h"
#include "foundation/backward_search.h"
#include "foundation/files.h"
#include "foundation/folder_walk.h"
#include "foundation/global_options.h"
#include "foundation/paths.h"
#include "foundation/wildcard.h"
#include "language/block_scanners.h"
#include "language/css_parser.h"
#include "language/css_selectors.h"
#include "language/js_scanner.h"
#include "language/lang_text.h"
#include "language/tag_text_hook.h"
#include "panels/html_scanner.h"
#include "panels/navigate_php.h"
#include "panels/pattern_passes.h"
#include "panels/php_scanner.h"
#include "panels/tree_restore.h"
#include "panels/vbs_scanner.h"
#include "platform/ansi_text.h"
#include "foundation/question_sets.h"
#include "foundation/ui/help_topics.h"
#include "foundation/ui/task_dialog.h"

namespace panels::ui {

namespace {

using language::Ansi;
using language::FindText;
using language::Trim;
using language::UpperText;

constexpr int kDataRole = Qt::UserRole;         // the node's data value
constexpr int kStateRole = Qt::UserRole + 1;    // state marker (-1 unset)
constexpr int kIconRole = Qt::UserRole + 2;     // icon number
constexpr int kLineRole = Qt::UserRole + 3;     // grouped view: line and column
constexpr int kColumnRole = Qt::UserRole + 4;
constexpr size_t npos = AnsiString::npos;

documents::TFileObjects& Docs() { return documents::FileObjects(); }
documents::TFileObject* CurrentDoc() { return Docs().GetDocument(Docs().GetActiveIndex()); }

QString Qs(std::string_view ansi) { return platform::AnsiToQString(ansi); }
AnsiString As(const QString& text) { return platform::QStringToAnsi(text); }

// Text of the current document with each line break one CR (offsets are the editor's).
AnsiString CurrentText() {
    const int index = Docs().GetActiveIndex();
    return index < 0 ? AnsiString() : CrLfToCr(Docs().GetText(index));
}

int CaretOffset() {
    documents::TFileObject* doc = CurrentDoc();
    if (!doc || !doc->MemoSource) return 0;
    return static_cast<int>(editor::GetLinearOffset(*doc->MemoSource, doc->MemoSource->GetCaretPoint()));
}

void MoveCaret(int offset, int selectLength = 0) {
    documents::TFileObject* doc = CurrentDoc();
    if (!doc || !doc->MemoSource) return;
    editor::TCustomMemoSource& model = *doc->MemoSource;
    model.ClearSelection();
    model.SetCaretPoint(editor::OffsetToPoint(model, std::max(0, offset)));
    if (selectLength > 0) {
        editor::SetSelStart(model, offset);
        editor::SetSelLength(model, selectLength);
    }
}

int Context() { return CurrentDoc() ? (documents::GetCursorLanguage() & 0x7F) : -1; }

QIcon MakeIcon(int number) {
    QStyle* s = QApplication::style();
    switch (number) {
    case 3: case 9: case 108: case 38: case 102: case 126: case 120:
        return s->standardIcon(QStyle::SP_DirIcon);
    case 81: case 125:
        return s->standardIcon(QStyle::SP_FileIcon);
    case 98: case 117: case 123:
        return s->standardIcon(QStyle::SP_FileLinkIcon);
    case 91: case 21:
        return s->standardIcon(QStyle::SP_CommandLink);
    case 116: case 111: case 109: case 110:
        return s->standardIcon(QStyle::SP_FileDialogDetailedView);
    default:
        return s->standardIcon(QStyle::SP_FileDialogListView);
    }
}

const QIcon& IconOf(int number) {
    static std::map<int, QIcon> icons;
    auto it = icons.find(number);
    if (it == icons.end()) it = icons.emplace(number, MakeIcon(number)).first;
    return it->second;
}

// While a view is built its nodes stay out of the tree (each insertion into a shown tree
// costs a model update): top nodes and expansions wait here until the build ends.
std::vector<QTreeWidgetItem*>* gPendingTop = nullptr;
std::vector<QTreeWidgetItem*>* gPendingExpand = nullptr;

void Open(QTreeWidgetItem* item) {
    if (gPendingExpand && !item->treeWidget())
        gPendingExpand->push_back(item);
    else
        item->setExpanded(true);
}

void DropTop(QTreeWidgetItem* item) {
    if (gPendingTop) std::erase(*gPendingTop, item);
    if (gPendingExpand) std::erase(*gPendingExpand, item);
    delete item;
}

QTreeWidgetItem* Node(QTreeWidget* tree, QTreeWidgetItem* parent, const QString& caption, int icon, qint64 data,
                      int state = -1) {
    QTreeWidgetItem* item = nullptr;
    if (parent) {
        item = new QTreeWidgetItem(parent);
    } else if (gPendingTop) {
        item = new QTreeWidgetItem;
        gPendingTop->push_back(item);
    } else {
        item = new QTreeWidgetItem(tree);
    }
    item->setText(0, caption);
    item->setIcon(0, IconOf(icon));
    item->setData(0, kDataRole, data);
    item->setData(0, kStateRole, state);
    item->setData(0, kIconRole, icon);
    if (state == 1) item->setForeground(0, QColor(128, 0, 0));
    if (state == 2) item->setForeground(0, QColor(128, 128, 128));
    return item;
}
QTreeWidgetItem* Node(QTreeWidget* tree, QTreeWidgetItem* parent, std::string_view caption, int icon, qint64 data,
                      int state = -1) {
    return Node(tree, parent, Qs(caption), icon, data, state);
}

qint64 DataOf(QTreeWidgetItem* item) { return item->data(0, kDataRole).toLongLong(); }
int StateOf(QTreeWidgetItem* item) { return item->data(0, kStateRole).toInt(); }
int IconNumberOf(QTreeWidgetItem* item) { return item->data(0, kIconRole).toInt(); }
AnsiString CaptionOf(QTreeWidgetItem* item) { return As(item->text(0)); }
QTreeWidgetItem* TopOf(QTreeWidgetItem* item) {
    while (item->parent()) item = item->parent();
    return item;
}
// The ancestor just below the top node (or nullptr for a top node).
QTreeWidgetItem* SecondLevelOf(QTreeWidgetItem* item) {
    if (!item->parent()) return nullptr;
    while (item->parent()->parent()) item = item->parent();
    return item;
}
int EarlierSiblingsStartingWith(QTreeWidgetItem* item, const QString& prefix, bool exact) {
    QTreeWidgetItem* parent = item->parent();
    if (!parent) return 0;
    int n = 0;
    for (int i = 0; i < parent->indexOfChild(item); ++i) {
        const QString c = parent->child(i)->text(0);
        if (exact ? c == prefix : c.startsWith(prefix)) ++n;
    }
    return n;
}
void RemoveEmptyGroups(QTreeWidgetItem* top) {
    for (int i = top->childCount() - 1; i >= 0; --i) {
        QTreeWidgetItem* group = top->child(i);
        if (group->childCount() == 0)
            delete group;
        else
            Open(group);
    }
}
AnsiString WithoutTrailingDots(AnsiString c) {
    for (const char* tail : {" {...}", " ..."}) {
        const std::string t = tail;
        if (c.size() >= t.size() && c.compare(c.size() - t.size(), t.size(), t) == 0) c.resize(c.size() - t.size());
    }
    return c;
}

// The tree as the state record sees it.
class TreeAccess : public TTreeAccess {
public:
    explicit TreeAccess(QTreeWidget* tree) : tree_(tree) {}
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
    Node TopVisible() const override { return tree_->itemAt(2, 2); }
    void SetTopVisible(Node n) override { tree_->scrollToItem(Item(n), QAbstractItemView::PositionAtTop); }
    void BeginUpdate() override { tree_->setUpdatesEnabled(false); }
    void EndUpdate() override { tree_->setUpdatesEnabled(true); }

private:
    static QTreeWidgetItem* Item(Node n) { return static_cast<QTreeWidgetItem*>(const_cast<void*>(n)); }
    QTreeWidget* tree_;
};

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

void ErrorBox(const char* text) { foundation::ShowMessageDlg(foundation::kMsgError, "Błąd!", text); }
void WarningBox(const QString& text) { foundation::ShowMessageDlg(foundation::kMsgWarning, "Błąd!", text.toStdString()); }

// A linked file of the document, loaded; false (with the message) when it cannot be.
bool LoadLinkedFile(const AnsiString& link, AnsiString& text, AnsiString* path = nullptr) {
    const AnsiString resolved = foundation::ResolveDocLinkToPath(link);
    if (resolved.empty()) return false;
    if (!foundation::FileExistsSafe(resolved)) {
        ErrorBox("Wskazany plik nie istnieje!");
        return false;
    }
    try {
        text = foundation::LoadFileToString(resolved);
    } catch (...) {
        ErrorBox("Wystąpił błąd przy próbie otwarcia pliku!");
        return false;
    }
    if (path) *path = resolved;
    return true;
}

// Makes the file current, opening it when needed.
bool MakeCurrent(const AnsiString& path) {
    const int index = Docs().IndexOfFile(path);
    if (index >= 0) {
        if (index != Docs().GetActiveIndex()) Docs().SelectDocument(index);
        return true;
    }
    return Docs().OpenDocument(path, true);
}

// Opens the script a linked-script node names; false when it cannot (a remote one is
// refused with a message).
bool OpenLinkedScript(QTreeWidgetItem* linked) {
    const AnsiString src = CaptionOf(linked);
    if (src.find("://") != npos) {
        foundation::ShowMessageDlg(foundation::kMsgInformation, "Informacja", "Skryptów zdalnych nie można otwierać w Vorlanu!");
        return false;
    }
    const AnsiString path = foundation::ResolveDocLinkToPath(src);
    return !path.empty() && MakeCurrent(path);
}

} // namespace

// Key and mouse releases anywhere in the program.
class TNavigator_Frame::TAppFilter : public QObject {
public:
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
        if (t == QEvent::KeyRelease || t == QEvent::MouseButtonRelease) {
            if (t == QEvent::KeyRelease && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Menu)
                return QObject::eventFilter(watched, event);
            bool inEditor = false;
            for (QObject* o = watched; o; o = o->parent())
                if (o->isWidgetType() && dynamic_cast<editor::TDcVorMemo*>(o)) {
                    inEditor = true;
                    break;
                }
            if (frame_->isVisible()) frame_->FollowDocumentList(inEditor);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    TNavigator_Frame* frame_;
};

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
    if (auto* tb = qobject_cast<QToolButton*>(TBToolbar1->widgetForAction(TBS_Lock)))
        tb->setPopupMode(QToolButton::MenuButtonPopup);
    TBToolbar1->addSeparator();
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

    connect(BTN_TreeHtml_Refresh, &QAction::triggered, this, [this] {
        SaveActiveTreeState();
        RebuildTree();
    });
    const std::pair<QAction*, void (TNavigator_Frame::*)()> views[] = {
        {BTN_HtmlTree_Normal, &TNavigator_Frame::BuildTagTree}, {BTN_HtmlTree_Group, &TNavigator_Frame::BuildGroupedView},
        {BTN_Tree_CSS, &TNavigator_Frame::BuildStyleView},      {BTN_Tree_JS, &TNavigator_Frame::BuildJavaScriptView},
        {BTN_Tree_PHP, &TNavigator_Frame::BuildPhpView},        {BTN_Tree_VBS, &TNavigator_Frame::BuildVbScriptView},
        {BTN_Tree_ASP, &TNavigator_Frame::BuildAspView}};
    for (const auto& [action, build] : views)
        connect(action, &QAction::triggered, this, [this, build = build] {
            SaveActiveTreeState();
            (this->*build)();
            StoreViewLock();
        });
    auto lockClick = [this] {
        StoreViewLock();
        TBS_Lock->setChecked(BTN_Lock->isChecked());
        if (!BTN_Lock->isChecked()) RebuildTree();
    };
    connect(BTN_Lock, &QAction::triggered, this, lockClick);
    connect(TBS_Lock, &QAction::triggered, this, [this, lockClick] {
        BTN_Lock->setChecked(TBS_Lock->isChecked());
        lockClick();
    });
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
    shownDocument_ = CurrentDoc();
    shownCount_ = Docs().GetCount();
}

TNavigator_Frame::~TNavigator_Frame() {
    qApp->removeEventFilter(filter_);
    ClearScanState();
}

void TNavigator_Frame::FollowDocumentList(bool inEditor) {
    documents::TFileObject* doc = CurrentDoc();
    if (doc != shownDocument_ || Docs().GetCount() != shownCount_) {
        // The tree still shows the document that was left: keep its state there.
        for (int i = 0; i < Docs().GetCount(); ++i)
            if (Docs().GetDocument(i) == shownDocument_ && doc != shownDocument_) SaveTreeState(i);
        shownDocument_ = doc;
        shownCount_ = Docs().GetCount();
        shownModified_ = Docs().GetActiveIndex() >= 0 && Docs().IsModified(Docs().GetActiveIndex());
        RebuildTree();
        return;
    }
    // A save (the document turning unmodified) rebuilds when the setting asks for it.
    const int index = Docs().GetActiveIndex();
    const bool modified = index >= 0 && Docs().IsModified(index);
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
    default:
        SaveActiveTreeState();
        Tree_Navigator->clear();
        CurrentView = kNone;
        break;
    }
}

void TNavigator_Frame::UpdateForCaret() {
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
    if (before <= 0) return 0;
    return foundation::FindPatternBackward(text, compiled, before) > 0 ? before : 0;
}
} // namespace

int TNavigator_Frame::ScriptBlockIdAtCaret() const { return BlockIdAtCaret("<script[^>]*>"); }
int TNavigator_Frame::StyleBlockIdAtCaret() const { return BlockIdAtCaret("<style[^>]*>"); }

void TNavigator_Frame::SaveTreeState(int documentIndex) {
    documents::TFileObject* doc = Docs().GetDocument(documentIndex);
    if (!doc) return;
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
    const std::pair<QAction*, uint8_t> order[] = {{BTN_Tree_ASP, 7}, {BTN_Tree_PHP, 4},       {BTN_Tree_VBS, 6},
                                                  {BTN_Tree_JS, 5},  {BTN_Tree_CSS, 3},       {BTN_HtmlTree_Group, 1},
                                                  {BTN_HtmlTree_Normal, 2}};
    for (const auto& [action, code] : order)
        if (action->isChecked()) {
            doc->NavigatorType = code;
            return;
        }
}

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
    Tree_Navigator->addTopLevelItems(QList<QTreeWidgetItem*>(pendingTop_.begin(), pendingTop_.end()));
    for (QTreeWidgetItem* item : pendingExpand_) item->setExpanded(true);
    if (expandAll_) Tree_Navigator->expandAll();
    pendingTop_.clear();
    pendingExpand_.clear();
}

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
        p = gt + 1;
        if (tag.size() > 1 && (tag[1] == '/' || tag[1] == '!' || tag[1] == '?' || tag[1] == '%')) continue;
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
        if (!numbered) numbered = Node(Tree_Navigator, nullptr, QString::fromUtf8("Zakładki numerowane"), 120, 0);
        Node(Tree_Navigator, numbered, QString::fromUtf8("zakładka %1").arg(key), 120, 0);
    }
    std::vector<AnsiString> named;
    for (const auto& b : doc->CustomBookmarks) named.push_back(b->Name);
    std::sort(named.begin(), named.end());
    if (!named.empty()) {
        QTreeWidgetItem* g = Node(Tree_Navigator, nullptr, QString::fromUtf8("Zakładki nazwane"), 120, 0);
        for (const AnsiString& n : named) Node(Tree_Navigator, g, n, 120, 0);
    }
    std::vector<AnsiString> todo;
    for (const auto& t : doc->TodoItems)
        if (!t->Name.empty()) todo.push_back(t->Name);
    std::sort(todo.begin(), todo.end());
    if (!doc->TodoItems.empty()) {
        QTreeWidgetItem* g = Node(Tree_Navigator, nullptr, QString::fromUtf8("Zadania do wykonania"), 126, 0);
        for (const AnsiString& n : todo) Node(Tree_Navigator, g, n, 57, 0);
    }
}

// ---- tag tree

void TNavigator_Frame::BuildTagTree() {
    TagModeGrouped = false;
    BeginBuild(kTags, BTN_HtmlTree_Normal);
    if (!CurrentDoc()) return EndBuild(false);
    AnsiString t = Docs().GetText(Docs().GetActiveIndex());
    t = Replaced(t, "\r\n", " ");
    struct Item {
        AnsiString caption;
        int offset;
        bool opens = false, closes = false;
    };
    std::vector<Item> items;
    std::vector<std::pair<AnsiString, size_t>> stack;
    const size_t len = t.size();
    bool scriptSkip = false, styleSkip = false;
    size_t p = 0;
    while (p <= len) {
        AnsiString tagText;
        size_t tagStart = 0;
        if (scriptSkip || styleSkip) {
            const size_t at = FindText(t, scriptSkip ? "</SCRIPT>" : "</STYLE>", p);
            if (at == npos) break;
            tagStart = at;
            tagText = t.substr(at + 1, scriptSkip ? 7 : 6);
            p = at + (scriptSkip ? 9 : 8);
            scriptSkip = styleSkip = false;
        } else {
            const size_t lt = t.find('<', p);
            if (lt == npos) break;
            const size_t gt = t.find('>', lt + 1);
            if (gt == npos) break;
            tagStart = lt;
            tagText = t.substr(lt + 1, gt - lt - 1);
            p = gt + 1;
        }
        const AnsiString lower = language::LowerText(tagText.substr(0, 8));
        if (lower.rfind("script", 0) == 0) scriptSkip = true;
        if (lower.rfind("style", 0) == 0) styleSkip = true;
        auto passOver = [&](const char* end) {
            const size_t e = t.find(end, tagStart + 1);
            p = e == npos ? len + 1 : e + std::strlen(end);
        };
        if (tagText.rfind("!--", 0) == 0) {
            passOver("-->");
            continue;
        }
        if (tagText.rfind("![CDATA[", 0) == 0) {
            items.push_back({"![CDATA[...]]", static_cast<int>(tagStart)});
            passOver("]]>");
            continue;
        }
        if (tagText.rfind("?", 0) == 0) {
            const size_t e = t.find("?>", tagStart + 2);
            const AnsiString pi = t.substr(tagStart + 2, (e == npos ? len : e) - tagStart - 2);
            if (pi.compare(0, 3, "xml") == 0) items.push_back({"?" + pi + "?", static_cast<int>(tagStart)});
            p = e == npos ? len + 1 : e + 2;
            continue;
        }
        if (tagText.rfind("#", 0) == 0) {
            passOver("#>");
            continue;
        }
        if (tagText.rfind("%", 0) == 0) {
            passOver("%>");
            continue;
        }
        if (tagText.rfind("!", 0) == 0) continue;
        if (p > len) break;
        if (tagText.empty()) continue;
        AnsiString caption = tagText;
        for (size_t k; (k = caption.find("  ")) != npos;) caption.erase(k, 1);
        if (caption.size() >= 2 && caption.compare(caption.size() - 2, 2, " /") == 0) caption.replace(caption.size() - 2, 2, "/");
        const size_t blank = tagText.find(' ');
        AnsiString name = Trim(tagText.substr(0, blank));
        const bool endTag = !name.empty() && name[0] == '/';
        if (endTag) name.erase(0, 1);
        name = UpperText(name);
        items.push_back({caption, static_cast<int>(tagStart)});
        if (!endTag) {
            if (tagText.back() != '/') stack.push_back({name, items.size() - 1});
        } else {
            for (size_t k = stack.size(); k-- > 0;)
                if (stack[k].first == name) {
                    items[stack[k].second].opens = true;
                    items.back().closes = true;
                    stack.resize(k);
                    break;
                }
        }
    }
    std::vector<QTreeWidgetItem*> parents;
    for (const Item& item : items) {
        QTreeWidgetItem* parent = parents.empty() ? nullptr : parents.back();
        QTreeWidgetItem* node = Node(Tree_Navigator, parent, "<" + item.caption + ">", parent ? 125 : 81, item.offset);
        if (item.opens) parents.push_back(node);
        if (item.closes && !parents.empty()) parents.pop_back();
    }
    if (items.size() < 5000)
        for (QTreeWidgetItem* top : *gPendingTop) Open(top);
    EndBuild(true);
}

namespace {
// The selection from the caret through the end of the construct that starts there.
void SelectToConstructEnd(int offset) {
    const AnsiString text = CurrentText();
    const std::string_view at = std::string_view(text).substr(std::min<size_t>(offset, text.size()));
    const char* marker = ">";
    if (at.rfind("<![CDATA[", 0) == 0)
        marker = "]]>";
    else if (at.rfind("<? ", 0) == 0 || language::StartsWithText(at, "<?php"))
        marker = "?>";
    const size_t end = text.find(marker, offset);
    if (end == npos) return MoveCaret(offset);
    MoveCaret(offset, static_cast<int>(end + std::strlen(marker)) - offset);
}
int OffsetOfPlace(int line, int column) {
    documents::TFileObject* doc = CurrentDoc();
    if (!doc || !doc->MemoSource) return 0;
    return static_cast<int>(editor::GetLinearOffset(*doc->MemoSource, {column, line}));
}
} // namespace

void TNavigator_Frame::ClickTagTree(QTreeWidgetItem* item) { SelectToConstructEnd(static_cast<int>(DataOf(item))); }

// ---- grouped view

void TNavigator_Frame::BuildGroupedView() {
    TagModeGrouped = true;
    BeginBuild(kTags, BTN_HtmlTree_Group);
    if (!CurrentDoc()) return EndBuild(false);
    const AnsiString text = Docs().GetText(Docs().GetActiveIndex());
    THtmlScanner scan;
    scan.Scan(text);
    QTreeWidget* tree = Tree_Navigator;
    QTreeWidgetItem* top = Node(tree, nullptr, QString::fromUtf8("Bieżący dokument"), 108, 0xF0E2);
    auto placed = [tree](QTreeWidgetItem* parent, std::string_view caption, int icon, TTextPlace place) {
        QTreeWidgetItem* n = Node(tree, parent, caption, icon, PackLineColumn(place.Line, place.Column));
        n->setData(0, kLineRole, place.Line);
        n->setData(0, kColumnRole, place.Column);
        return n;
    };
    auto group = [&](const char* caption, int icon) { return Node(tree, top, QString::fromUtf8(caption), icon, 0xF0E2); };
    if (!scan.Images.empty()) {
        QTreeWidgetItem* g = group("Grafiki", 3);
        for (const auto& e : scan.Images) placed(g, e.Caption, 3, e.Place);
    }
    if (!scan.Links.empty()) {
        QTreeWidgetItem* g = group("Odnośniki", 98);
        for (const auto& e : scan.Links) {
            const int icon = UpperText(e.Caption.substr(0, 7)) == "MAILTO:" ? 123 : e.Caption.find("://") != npos ? 117 : 98;
            placed(g, e.Caption, icon, e.Place);
        }
    }
    if (!scan.Forms.empty()) {
        QTreeWidgetItem* g = group("Formularze", 115);
        for (const auto& f : scan.Forms) {
            QTreeWidgetItem* n = placed(g, f.Name, 115, f.Place);
            for (const auto& field : f.Fields) placed(n, field.Caption.substr(0, field.Caption.find('=')), 115, field.Place);
        }
    }
    if (!scan.Objects.empty() || !scan.Applets.empty()) {
        QTreeWidgetItem* g = group("Osadzone obiekty", 124);
        for (const auto& e : scan.Objects) placed(g, e.Caption, 124, e.Place);
        for (const auto& e : scan.Applets) placed(g, e.Caption, 124, e.Place);
    }
    if (!scan.StyleSheets.empty()) {
        QTreeWidgetItem* g = group("Arkusze stylów", 107);
        for (const auto& s : scan.StyleSheets)
            if (s.Linked) placed(g, s.Href, 156, s.Place)->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
        for (const auto& s : scan.StyleSheets) {
            if (s.Linked) continue;
            language::TOBCSSParser parser;
            parser.OnlySelectors = true;
            parser.RemoveTags = false;
            parser.Parse(s.Content);
            for (const auto& [address, start] : parser.Imports) {
                // The at-rule's 0-based offset in the document.
                QTreeWidgetItem* n = Node(tree, g, address, 156, s.ContentStart + start - 2, 123);
                n->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
            }
        }
        for (const auto& s : scan.StyleSheets) {
            if (s.Linked) continue;
            QTreeWidgetItem* n = placed(g, Ansi("(osadzony arkusz stylów)"), 77, s.Place);
            for (const AnsiString& sel : s.Selectors) Node(tree, n, sel, 2, 0xF0E3);
        }
    }
    if (!scan.ClientScripts.empty()) {
        QTreeWidgetItem* g = group("Skrypty", 38);
        for (const auto& s : scan.ClientScripts) {
            if (s.Linked) {
                placed(g, s.Source, s.Language == 1 ? 110 : 109, s.Place);
                continue;
            }
            QTreeWidgetItem* n = placed(g, s.Language == 1 ? "Skrypt VBScript" : "Skrypt JavaScript", s.Language == 1 ? 110 : 109, s.Place);
            for (const AnsiString& f : s.Functions) Node(tree, n, f + "()", 91, s.Language == 1 ? 0xF0E8 : 0xF0E7);
        }
    }
    if (!scan.ServerScripts.empty()) {
        QTreeWidgetItem* g = group("Skrypty server-side", 38);
        for (const auto& s : scan.ServerScripts) {
            const char* caption = s.Language == 2 ? "Blok skryptu PHP" : s.Language == 1 ? "Skrypt ASP (VBScript)" : "Skrypt ASP (JavaScript)";
            QTreeWidgetItem* n = placed(g, caption, s.Language == 2 ? 111 : s.Language == 1 ? 110 : 109, s.Place);
            for (const AnsiString& f : s.Functions)
                Node(tree, n, f + "()", 91, s.Language == 2 ? 0xF0E9 : s.Language == 1 ? 0xF0E8 : 0xF0E7);
        }
    }
    Open(top);
    EndBuild(true);
}

void TNavigator_Frame::ClickGrouped(QTreeWidgetItem* item) {
    const qint64 data = DataOf(item);
    if (StateOf(item) == 123) return MoveCaret(static_cast<int>(data));
    if (data == 0xF0E2) return;
    QTreeWidgetItem* parent = item->parent();
    if (data == 0xF0E3 && parent) {
        const int tagOffset = OffsetOfPlace(parent->data(0, kLineRole).toInt(), parent->data(0, kColumnRole).toInt());
        const AnsiString text = CurrentText();
        const size_t gt = text.find('>', tagOffset);
        const int inside = gt == npos ? tagOffset : static_cast<int>(gt) + 1;
        const int n = EarlierSiblingsStartingWith(item, item->text(0), true);
        const int at = language::FindCssSelectorOffset(text, inside, true, CaptionOf(item), n);
        MoveCaret(at >= 0 ? at : inside);
        return UpdateForCaret();
    }
    if (data == 0xF0E5 && parent) {
        const int n = EarlierSiblingsStartingWith(item, item->text(0), true);
        const AnsiString path = foundation::ResolveDocLinkToPath(CaptionOf(parent));
        if (path.empty() || !MakeCurrent(path)) return;
        const int at = language::FindCssSelectorOffset(CurrentText(), 0, false, CaptionOf(item), n);
        if (at >= 0) MoveCaret(at);
        return;
    }
    if ((data == 0xF0E7 || data == 0xF0E8 || data == 0xF0E9) && parent) {
        const int start = OffsetOfPlace(parent->data(0, kLineRole).toInt(), parent->data(0, kColumnRole).toInt());
        MoveCaret(start);
        AnsiString w = CurrentText();
        std::replace(w.begin(), w.end(), '\r', ' ');
        const std::string_view at = std::string_view(w).substr(std::min<size_t>(start, w.size()));
        int blankTo = start;
        size_t end = FindText(w, "</SCRIPT>", start);
        if (data == 0xF0E9 && (at.rfind("<? ", 0) == 0 || language::StartsWithText(at, "<?php"))) {
            blankTo = start + 2;
            end = w.find("?>", start);
        }
        std::fill(w.begin(), w.begin() + std::min<size_t>(blankTo + 1, w.size()), ' ');
        if (end != npos) std::fill(w.begin() + end, w.end(), ' ');
        AnsiString name = CaptionOf(item);
        if (name.size() >= 2) name.resize(name.size() - 2);
        if (data == 0xF0E8) {
            for (const char* p : {" FUNCTION  *%s[ (]", " SUB  *%s[ (]"}) {
                const TPatternMatch m = FindFrom(w, Compiled(PatternWith(p, name)), 0, true);
                if (m.found()) {
                    MoveCaret(m.start + 1);
                    break;
                }
            }
        } else {
            const TPatternMatch m = FindFrom(w, Compiled(PatternWith("function  *%s *([^){}]*) *{", name)), 0, true);
            if (m.found()) MoveCaret(m.start);
        }
        return UpdateForCaret();
    }
    const int line = item->data(0, kLineRole).toInt(), column = item->data(0, kColumnRole).toInt();
    SelectToConstructEnd(OffsetOfPlace(line, column));
}

// ---- style view

void TNavigator_Frame::BuildStyleView() {
    StyleBlockId = StyleBlockIdAtCaret();
    BeginBuild(kStyle, BTN_Tree_CSS);
    if (!CurrentDoc()) return EndBuild(false);
    AnsiString text = CurrentText();
    const int context = Context();
    AnsiString style;
    if (context == documents::kCursorCssFile) {
        style = text;
    } else {
        std::replace(text.begin(), text.end(), '\r', ' ');
        size_t open = npos;
        if (context == documents::kCursorStyle) {
            const AnsiString upper = UpperText(text);
            open = upper.rfind("<STYLE", CaretOffset());
        } else {
            open = FindText(text, "<STYLE");
        }
        const size_t gt = open == npos ? npos : text.find('>', open);
        if (gt == npos) {
            InsertPendingNodes();
            building_ = false;
            Tree_Navigator->setUpdatesEnabled(true);
            return;
        }
        const size_t close = FindText(text, "</STYLE>", context == documents::kCursorStyle ? CaretOffset() : gt);
        style = text.substr(gt + 1, (close == npos ? text.size() : close) - gt - 1);
    }
    style = Replaced(Replaced(style, "<!--", ""), "-->", "");
    language::TOBCSSParser parser;
    parser.OnlySelectors = true;
    parser.RemoveTags = true;
    parser.IncludeComments = false;
    parser.Parse(style);
    QTreeWidget* tree = Tree_Navigator;
    QTreeWidgetItem* elements = Node(tree, nullptr, QString::fromUtf8("Selektory elementów"), 2, 0);
    QTreeWidgetItem* classes = Node(tree, nullptr, QString::fromUtf8("Klasy"), 70, 0);
    QTreeWidgetItem* ids = Node(tree, nullptr, QString::fromUtf8("Identyfikatory"), 24, 0);
    std::vector<AnsiString> seen;
    auto seenCount = [&](const AnsiString& s) {
        return static_cast<int>(std::count_if(seen.begin(), seen.end(), [&](const AnsiString& x) { return language::SameText(x, s); }));
    };
    QTreeWidgetItem* atRules = nullptr;
    for (const auto& at : parser.AtRules) {
        if (!atRules) {
            atRules = new QTreeWidgetItem;
            atRules->setText(0, QString::fromUtf8("At-instrukcje"));
            atRules->setIcon(0, IconOf(123));
            atRules->setData(0, kIconRole, 123);
            gPendingTop->insert(gPendingTop->begin(), atRules);
        }
        const AnsiString name = language::LowerText(at.Name);
        AnsiString caption = name;
        if (name == "@media") {
            AnsiString rest = at.Text.substr(std::min<size_t>(6, at.Text.size()));
            rest = Trim(rest.substr(0, rest.find('{')));
            for (size_t k; (k = rest.find("  ")) != npos;) rest.erase(k, 1);
            rest = Replaced(Replaced(rest, " ,", ","), ";", "");
            caption = "@media " + rest;
        } else if (name == "@charset") {
            AnsiString rest = at.Text.substr(std::min<size_t>(8, at.Text.size()));
            std::erase_if(rest, [](char c) { return c == '"' || c == ';' || c == '\''; });
            caption = "@charset " + language::LowerText(Trim(rest.substr(0, rest.find('\r'))));
        } else if (name == "@import") {
            AnsiString rest = at.Text.substr(std::min<size_t>(7, at.Text.size()));
            for (size_t k; (k = FindText(rest, "URL(")) != npos;) rest.erase(k, 4);
            std::erase(rest, ')');
            rest = Trim(rest);
            if (!rest.empty() && (rest[0] == '"' || rest[0] == '\'')) {
                const char q = rest[0];
                rest = rest.substr(1, rest.find(q, 1) == npos ? npos : rest.find(q, 1) - 1);
                caption = rest.empty() ? AnsiString("@import") : "@import " + rest;
            } else {
                caption = "@import";
            }
        }
        Node(tree, atRules, caption, 123, seenCount(name));
        seen.push_back(name);
    }
    for (const auto& rule : parser.Selectors) {
        const AnsiString& sel = rule.Selector;
        if (sel.empty()) continue;
        const int n = seenCount(sel);
        if (sel.find('#') != npos) Node(tree, ids, sel, 24, n);
        if (sel.find('.') != npos) Node(tree, classes, sel, 70, n);
        if (sel.find('#') == npos && sel.find('.') == npos) Node(tree, elements, sel, 2, n);
        seen.push_back(sel);
    }
    expandAll_ = true;
    EndBuild(false);
}

void TNavigator_Frame::ClickStyle(QTreeWidgetItem* item) {
    if (!item->parent()) return;
    const int context = Context();
    int caret = CaretOffset();
    const AnsiString text = CurrentText();
    const bool inStyle = context == documents::kCursorCssFile || context == documents::kCursorStyle;
    if (!inStyle) {
        const size_t open = FindText(text, "<STYLE");
        const size_t gt = open == npos ? npos : text.find('>', open);
        if (gt == npos) return;
        caret = static_cast<int>(gt) + 1;
        MoveCaret(caret);
    }
    AnsiString caption = CaptionOf(item);
    if (IconNumberOf(item) == 123 && !caption.empty() && caption[0] == '@') caption = caption.substr(0, caption.find(' '));
    const int at = language::FindCssSelectorOffset(text, caret, context != documents::kCursorCssFile, caption,
                                                   static_cast<int>(DataOf(item)));
    if (at >= 0) MoveCaret(at);
}

// ---- script views

namespace {

// The JavaScript groups of one block under the top node.
void AddJsScanNodes(QTreeWidget* tree, QTreeWidgetItem* top, std::string_view text, bool caretBlock) {
    QTreeWidgetItem* vars = nullptr;
    QTreeWidgetItem* funcs = nullptr;
    QTreeWidgetItem* stmts = nullptr;
    for (int i = 0; i < top->childCount(); ++i) {
        const QString c = top->child(i)->text(0);
        if (c == QString::fromUtf8("Zmienne globalne")) vars = top->child(i);
        if (c == QString::fromUtf8("Funkcje JavaScript")) funcs = top->child(i);
        if (c == QString::fromUtf8("Konstrukcje skryptowe")) stmts = top->child(i);
    }
    const int state = caretBlock ? -1 : 1;
    language::TJsScanner js;
    js.ScanStatements = true;
    js.ScanVariables = true;
    js.Sorted = foundation::Navigator_Alpha_Sorted;
    js.Scan(text);
    const bool hide = foundation::Navigator_DoNotShowScriptConstructs;
    for (const AnsiString& v : js.Variables) Node(tree, vars, v, 78, 1, state);
    for (const auto& f : js.Functions) {
        QTreeWidgetItem* fn = Node(tree, funcs, f.Name + "()", 91, 2, state);
        if (!f.Variables.empty()) {
            QTreeWidgetItem* g = Node(tree, fn, QString::fromUtf8("Zmienne lokalne"), 78, 0, state);
            for (const AnsiString& v : f.Variables) Node(tree, g, v, 78, 3, state);
        }
        if (!hide && !f.Statements.empty()) {
            QTreeWidgetItem* g = Node(tree, fn, QString::fromUtf8("Konstrukcje skryptowe"), 102, 0, state);
            for (const AnsiString& st : f.Statements) Node(tree, g, st, 102, 4, state);
        }
    }
    if (!hide)
        for (const AnsiString& st : js.Statements) Node(tree, stmts, st, 102, 5, state);
}

void AddJsGroups(QTreeWidget* tree, QTreeWidgetItem* top) {
    Node(tree, top, QString::fromUtf8("Zmienne globalne"), 78, 0);
    Node(tree, top, QString::fromUtf8("Funkcje JavaScript"), 91, 0);
    Node(tree, top, QString::fromUtf8("Konstrukcje skryptowe"), 102, 0);
}

void AddVbsGroups(QTreeWidget* tree, QTreeWidgetItem* top) {
    for (const auto& [caption, icon] : {std::pair{"Stałe globalne", 122}, std::pair{"Zmienne globalne", 78},
                                        std::pair{"Klasy", 116}, std::pair{"Funkcje", 91},
                                        std::pair{"Konstrukcje skryptowe", 91}})
        Node(tree, top, QString::fromUtf8(caption), icon, 0);
}

void AddVbsRoutine(QTreeWidget* tree, QTreeWidgetItem* parent, const TVbsFunction& f, const QString& caption,
                   int data, int constData, int varData, int stmtData, int state) {
    QTreeWidgetItem* fn = Node(tree, parent, caption, data == 9 ? 21 : 91, data, state);
    if (!f.Constants.empty()) {
        QTreeWidgetItem* g = Node(tree, fn, QString::fromUtf8("Lokalne stałe"), 122, 0, state);
        for (const AnsiString& c : f.Constants) Node(tree, g, c, 122, constData, state);
    }
    if (!f.Variables.empty()) {
        QTreeWidgetItem* g = Node(tree, fn, QString::fromUtf8("Lokalne zmienne"), 78, 0, state);
        for (const AnsiString& v : f.Variables) Node(tree, g, v, 78, varData, state);
    }
    if (!foundation::Navigator_DoNotShowScriptConstructs && !f.Outline.empty()) {
        QTreeWidgetItem* g = Node(tree, fn, QString::fromUtf8("Konstrukcje skryptowe"), 102, 0, state);
        for (const AnsiString& o : f.Outline) Node(tree, g, o, 102, stmtData, state);
    }
}

void AddVbsScanNodes(QTreeWidget* tree, QTreeWidgetItem* top, std::string_view text, bool caretBlock) {
    QTreeWidgetItem* groups[5] = {};
    for (int i = 0; i < top->childCount() && i < 5; ++i) groups[i] = top->child(i);
    const int state = caretBlock ? -1 : 1;
    TVbsScanner vbs;
    vbs.Sorted = foundation::Navigator_Alpha_Sorted;
    vbs.Scan(text);
    for (const AnsiString& c : vbs.Constants) Node(tree, groups[0], c, 122, 1, state);
    for (const AnsiString& v : vbs.PublicVariables) Node(tree, groups[1], v, 78, 2, state);
    for (const AnsiString& v : vbs.Variables) Node(tree, groups[1], v, 78, 2, state);
    for (const auto& c : vbs.Classes) {
        QTreeWidgetItem* cls = Node(tree, groups[2], c->Name, 116, 7, state);
        if (!c->PublicMembers.empty()) {
            QTreeWidgetItem* g = Node(tree, cls, QString::fromUtf8("Właściwości"), 88, 0, state);
            for (const AnsiString& m : c->PublicMembers) Node(tree, g, m, 88, 8, state);
        }
        QTreeWidgetItem* methods = Node(tree, cls, QString::fromUtf8("Metody"), 21, 0, state);
        QTreeWidgetItem* priv = Node(tree, cls, QString::fromUtf8("Funkcje prywatne"), 91, 0, state);
        for (const auto& m : c->Methods)
            AddVbsRoutine(tree, m->Public ? methods : priv, *m, Qs(m->Name + "()"), 9, 11, 10, 12, state);
        if (!methods->childCount()) delete methods;
        if (!priv->childCount()) delete priv;
        if (!c->PrivateMembers.empty()) {
            QTreeWidgetItem* g = Node(tree, cls, QString::fromUtf8("Zmienne prywatne"), 88, 0, state);
            for (const AnsiString& m : c->PrivateMembers) Node(tree, g, m, 88, 8, state);
        }
    }
    for (const auto& f : vbs.Functions)
        AddVbsRoutine(tree, groups[3], *f, Qs(f->Name + "(" + f->Arguments + ")"), 3, 4, 5, 6, state);
    if (!foundation::Navigator_DoNotShowScriptConstructs)
        for (const AnsiString& o : vbs.Outline) Node(tree, groups[4], o, 102, 13, state);
}

std::vector<AnsiString> ListLinkedScripts(int language) {
    std::vector<AnsiString> out;
    const AnsiString text = CurrentText();
    for (const TPatternMatch& m : AllMatches(text, "<SCRIPT[ \r][^>]*SRC[^>]*>", true)) {
        const std::string_view tag = std::string_view(text).substr(m.start, m.length);
        if (language::GetScriptTagLanguage(tag) != language) continue;
        if (UpperText(language::GetTagArgumentValue(tag, "RUNAT")) == "SERVER") continue;
        const AnsiString src = language::GetTagArgumentValue(tag, "SRC");
        if (!src.empty()) out.push_back(src);
    }
    return out;
}

// Each block of one language (client or server side) fills the groups under `top`.
template <class Fill>
void FillFromBlocks(const AnsiString& text, int caret, uint8_t language, bool server, Fill fill) {
    language::TScriptBlockScanner blocks;
    blocks.Language = language;
    blocks.ServerSide = server;
    blocks.ScanAtCaret(text, caret + 1);
    for (size_t i = 0; i < blocks.Blocks.size(); ++i) fill(blocks.Blocks[i], blocks.IsCaretInBlock(static_cast<int>(i)));
}

} // namespace

struct TNavigator_Frame::TScriptView {
    int caretContext;  // the cursor context in which the caret's block is marked
    int view;
    int documentKind;  // a document of this kind is one whole script
    const char* documentCaption;
    const char* blocksCaption;
    int topIcon;
    int topData;
    int language;  // of the page's blocks and linked scripts
    void (*addGroups)(QTreeWidget*, QTreeWidgetItem*);
    void (*addScanNodes)(QTreeWidget*, QTreeWidgetItem*, std::string_view, bool caretBlock);
    const char* linkedCaption;
    int linkedData;
};

void TNavigator_Frame::BuildScriptView(const TScriptView& v, QAction* button) {
    ScriptBlockId = Context() == v.caretContext ? ScriptBlockIdAtCaret() : -1;
    BeginBuild(v.view, button);
    if (!CurrentDoc()) return EndBuild(false);
    QTreeWidget* tree = Tree_Navigator;
    const AnsiString text = CurrentText();
    const bool scriptDocument = documents::GetActiveDocumentKind() == v.documentKind;
    QTreeWidgetItem* top =
        Node(tree, nullptr, QString::fromUtf8(scriptDocument ? v.documentCaption : v.blocksCaption), v.topIcon, v.topData);
    v.addGroups(tree, top);
    if (scriptDocument)
        v.addScanNodes(tree, top, text, true);
    else
        FillFromBlocks(text, CaretOffset(), v.language, false,
                       [&](const AnsiString& block, bool caret) { v.addScanNodes(tree, top, block, caret); });
    RemoveEmptyGroups(top);
    Open(top);
    const std::vector<AnsiString> linked = ListLinkedScripts(v.language);
    if (!linked.empty()) {
        QTreeWidgetItem* g = Node(tree, nullptr, QString::fromUtf8(v.linkedCaption), 9, 0);
        for (const AnsiString& src : linked) {
            QTreeWidgetItem* n = Node(tree, g, src, 9, v.linkedData);
            if (src.find("://") == npos) n->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
        }
        Open(g);
    }
    EndBuild(false);
}

void TNavigator_Frame::BuildJavaScriptView() {
    static const TScriptView view{.caretContext = documents::kCursorJavaScript,
                                  .view = kJavaScript,
                                  .documentKind = 3,
                                  .documentCaption = "Dokument JavaScript",
                                  .blocksCaption = "Skrypty JavaScript w bieżącym dokumencie",
                                  .topIcon = 109,
                                  .topData = 6,
                                  .language = 0,
                                  .addGroups = AddJsGroups,
                                  .addScanNodes = AddJsScanNodes,
                                  .linkedCaption = "Dołączone skrypty JavaScript",
                                  .linkedData = 7};
    BuildScriptView(view, BTN_Tree_JS);
}

void TNavigator_Frame::BuildVbScriptView() {
    static const TScriptView view{.caretContext = documents::kCursorVbScript,
                                  .view = kVbScript,
                                  .documentKind = 4,
                                  .documentCaption = "Dokument VBScript",
                                  .blocksCaption = "Skrypty VBScript w bieżącym dokumencie",
                                  .topIcon = 110,
                                  .topData = 14,
                                  .language = 1,
                                  .addGroups = AddVbsGroups,
                                  .addScanNodes = AddVbsScanNodes,
                                  .linkedCaption = "Dołączone skrypty VBScript",
                                  .linkedData = 15};
    BuildScriptView(view, BTN_Tree_VBS);
}

void TNavigator_Frame::BuildAspView() {
    BeginBuild(kAsp, BTN_Tree_ASP);
    if (!CurrentDoc()) return EndBuild(false);
    QTreeWidget* tree = Tree_Navigator;
    const AnsiString text = CurrentText();
    QTreeWidgetItem* js = Node(tree, nullptr, QString::fromUtf8("Bloki ASP w dokumencie (JavaScript)"), 109, 1);
    AddJsGroups(tree, js);
    {
        language::TScriptBlockScanner blocks;
        blocks.Language = 0;
        blocks.ServerSide = true;
        blocks.Scan(text);
        AnsiString code = text;
        blocks.BlankOutsideBlocks(code);
        AddJsScanNodes(tree, js, code, true);
    }
    RemoveEmptyGroups(js);
    if (js->childCount()) Open(js); else DropTop(js);
    QTreeWidgetItem* vbs = Node(tree, nullptr, QString::fromUtf8("Bloki ASP w dokumencie (VBScript)"), 110, 2);
    AddVbsGroups(tree, vbs);
    {
        language::TScriptBlockScanner blocks;
        blocks.Language = 1;
        blocks.ServerSide = true;
        blocks.Scan(text);
        AnsiString code = text;
        blocks.BlankOutsideBlocks(code);
        AddVbsScanNodes(tree, vbs, code, true);
    }
    RemoveEmptyGroups(vbs);
    if (vbs->childCount()) Open(vbs); else DropTop(vbs);
    EndBuild(false);
}

// ---- PHP view

void TNavigator_Frame::AddPhpScanNodes(QTreeWidgetItem* node, TPhpScanner& scan) {
    QTreeWidget* tree = Tree_Navigator;
    auto group = [&](const char* caption, int icon) {
        QTreeWidgetItem* g = Node(tree, node, QString::fromUtf8(caption), icon, 0);
        return g;
    };
    if (!scan.Defines.empty()) {
        QTreeWidgetItem* g = group("Stałe", 122);
        for (const AnsiString& d : scan.Defines) Node(tree, g, d, 122, 13);
        Open(g);
    }
    if (!scan.Variables.empty()) {
        QTreeWidgetItem* g = group("Zmienne globalne", 78);
        for (const auto& v : scan.Variables) Node(tree, g, v.Name, 78, 4);
        Open(g);
    }
    if (!scan.Classes.empty()) {
        QTreeWidgetItem* g = group("Klasy", 116);
        for (const auto& c : scan.Classes) {
            Node(tree, g, c->Name, 116, 5)->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
            if (!c->Extends.empty()) ClassParents.push_back({c->Name, c->Extends});
        }
        Open(g);
    }
    if (!scan.Functions.empty()) {
        QTreeWidgetItem* g = group("Funkcje", 91);
        for (const auto& f : scan.Functions)
            Node(tree, g, f->Name + "()", 91, 3)->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
        Open(g);
    }
    if (!foundation::Navigator_DoNotShowScriptConstructs && !scan.Outline.empty()) {
        QTreeWidgetItem* g = group("Konstrukcje skryptowe", 102);
        for (const AnsiString& o : scan.Outline) Node(tree, g, o, 102, 9);
        Open(g);
    }
}

void TNavigator_Frame::BuildPhpView() {
    BeginBuild(kPhp, BTN_Tree_PHP);
    documents::TFileObject* doc = CurrentDoc();
    if (!doc) return EndBuild(false);
    QTreeWidget* tree = Tree_Navigator;
    DocumentPhpScanner = std::make_unique<TPhpScanner>();
    DocumentPhpScanner->Sorted = foundation::Navigator_Alpha_Sorted;
    DocumentPhpScanner->ScanText(Docs().GetText(Docs().GetActiveIndex()));
    QTreeWidgetItem* top = Node(tree, nullptr, QString::fromUtf8("Skrypty PHP w bieżącym dokumencie"), 111, 26);
    AddPhpScanNodes(top, *DocumentPhpScanner);
    Open(top);
    if (!DocumentPhpScanner->Includes.empty()) {
        QTreeWidgetItem* g = Node(tree, nullptr, QString::fromUtf8("Zaimportowane skrypty"), 9, 0);
        for (const AnsiString& inc : DocumentPhpScanner->Includes)
            Node(tree, g, inc, 9, 1)->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
        Open(g);
    }
    std::vector<AnsiString> forced;
    doc->GetPhpIncludePaths(forced);
    if (!forced.empty()) {
        QTreeWidgetItem* g = Node(tree, nullptr, QString::fromUtf8("Wymuszone dołączanie"), 9, 0);
        for (const AnsiString& path : forced) {
            const bool folder = !foundation::FileExistsSafe(path) && foundation::DirExistsSafe(path);
            QTreeWidgetItem* n = folder ? Node(tree, g, path, 3, 99) : Node(tree, g, foundation::ExtractUrlFileName(path), 9, 2);
            n->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
        }
        ForcedIncludePaths = forced;
        Open(g);
    }
    EndBuild(false);
}

TPhpScanner* TNavigator_Frame::ResolvePhpScanForNode(QTreeWidgetItem* item) {
    QTreeWidgetItem* n = item;
    while (n && DataOf(n) != 1 && DataOf(n) != 2 && DataOf(n) != 26 && DataOf(n) != 98) n = n->parent();
    if (!n) return nullptr;
    const qint64 data = DataOf(n);
    if (data == 26) return DocumentPhpScanner.get();
    AnsiString path;
    if (data == 1) {
        path = foundation::ResolveDocLinkToPath(CaptionOf(n));
    } else if (data == 2) {
        const int index = n->parent() ? n->parent()->indexOfChild(n) : -1;
        if (index >= 0 && index < static_cast<int>(ForcedIncludePaths.size())) path = ForcedIncludePaths[index];
    } else {
        path = As(n->data(0, Qt::UserRole + 5).toString());
    }
    if (path.empty()) return nullptr;
    for (auto& [p, scan] : FileScanners)
        if (p == path) return scan.get();
    if (!foundation::FileExistsSafe(path)) {
        ErrorBox("Wskazany plik nie istnieje!");
        return nullptr;
    }
    auto scan = std::make_unique<TPhpScanner>();
    scan->Sorted = foundation::Navigator_Alpha_Sorted;
    try {
        scan->ScanText(foundation::LoadFileToString(path));
    } catch (...) {
        ErrorBox("Wystąpił błąd przy próbie otwarcia pliku!");
        return nullptr;
    }
    FileScanners.push_back({path, std::move(scan)});
    return FileScanners.back().second.get();
}

namespace {
void AddPhpFunctionNode(QTreeWidget* tree, QTreeWidgetItem* parent, const TPhpFunction& f, bool inherited) {
    Node(tree, parent, f.Name + "()", 91, inherited ? 7 : 3)->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
}
} // namespace

bool TNavigator_Frame::ExpandPhp(QTreeWidgetItem* item) {
    QTreeWidget* tree = Tree_Navigator;
    const qint64 data = DataOf(item);
    if (data == 98) {
        tree->setCurrentItem(item);
        return false;
    }
    if (data == 1 || data == 2) {
        TPhpScanner* scan = ResolvePhpScanForNode(item);
        if (!scan) return false;
        qDeleteAll(item->takeChildren());
        AddPhpScanNodes(item, *scan);
        return true;
    }
    if (data == 99) {
        qDeleteAll(item->takeChildren());
        const AnsiString folder = CaptionOf(item);
        if (!foundation::DirExistsSafe(folder)) return true;
        std::vector<AnsiString> files;
        foundation::FindFiles(folder, foundation::HTML_Files_Filter, true, files);
        for (const AnsiString& f : files) {
            QTreeWidgetItem* n = Node(tree, item, foundation::ExtractUrlFileName(f), 9, 98);
            n->setData(0, Qt::UserRole + 5, Qs(f));
            n->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
            FolderFilePaths.push_back(f);
        }
        return true;
    }
    if (item->childCount() > 0) return true;
    if (data == 5) {
        TPhpScanner* scan = ResolvePhpScanForNode(item);
        TPhpClass* cls = scan ? scan->FindClass(CaptionOf(item)) : nullptr;
        if (!cls) {
            WarningBox(QString::fromUtf8("Klasa \"%1\" nie istnieje!").arg(item->text(0)));
            return false;
        }
        // Fields: own, then inherited (grey); methods by name whatever the sorting setting.
        std::vector<std::pair<AnsiString, bool>> fields;
        for (const auto& f : cls->GetFields()) fields.push_back({f.Name, true});
        for (const auto& f : cls->GetInheritedFields()) fields.push_back({f.Name, false});
        if (foundation::Navigator_Alpha_Sorted)
            std::stable_sort(fields.begin(), fields.end(),
                             [](const auto& a, const auto& b) { return language::CompareText(a.first, b.first) < 0; });
        std::vector<std::pair<AnsiString, bool>> unique;
        for (const auto& f : fields)
            if (std::none_of(unique.begin(), unique.end(), [&](const auto& u) { return u.first == f.first; })) unique.push_back(f);
        if (!unique.empty()) {
            QTreeWidgetItem* g = Node(tree, item, QString::fromUtf8("Właściwości"), 88, 0);
            for (const auto& [name, own] : unique) Node(tree, g, name, 88, 4, own ? -1 : 2);
            Open(g);
        }
        const bool separate = foundation::SeparateInheritedPhpMethodsInNavigatorTree;
        std::vector<std::pair<TPhpFunction*, bool>> methods;
        for (const auto& m : cls->GetMethods()) methods.push_back({m.get(), false});
        std::vector<std::pair<TPhpFunction*, bool>> inherited;
        for (TPhpFunction* m : cls->GetInheritedMethods()) inherited.push_back({m, true});
        auto byName = [](const auto& a, const auto& b) { return language::CompareText(a.first->Name, b.first->Name) < 0; };
        if (!separate) methods.insert(methods.end(), inherited.begin(), inherited.end());
        std::stable_sort(methods.begin(), methods.end(), byName);
        if (!methods.empty()) {
            QTreeWidgetItem* g = Node(tree, item, QString::fromUtf8("Metody"), 21, 0);
            for (const auto& [m, inh] : methods) AddPhpFunctionNode(tree, g, *m, inh);
            Open(g);
        }
        if (separate && !inherited.empty()) {
            std::stable_sort(inherited.begin(), inherited.end(), byName);
            QTreeWidgetItem* g = Node(tree, item, QString::fromUtf8("Metody odziedziczone"), 21, 0);
            for (const auto& [m, inh] : inherited) AddPhpFunctionNode(tree, g, *m, true);
            Open(g);
        }
        return true;
    }
    if (data == 3 || data == 7) {
        std::vector<AnsiString> path;
        AnsiString className;
        for (QTreeWidgetItem* n = item; n; n = n->parent()) {
            const qint64 d = DataOf(n);
            if (d == 3 || d == 7) {
                const AnsiString c = CaptionOf(n);
                path.insert(path.begin(), c.size() >= 2 ? c.substr(0, c.size() - 2) : c);
            }
            if (d == 5 && className.empty()) className = CaptionOf(n);
        }
        TPhpScanner* scan = ResolvePhpScanForNode(item);
        if (!scan) return false;
        TPhpFunction* found = nullptr;
        if (!className.empty()) {
            std::vector<AnsiString> visited;
            for (AnsiString cls = className; !cls.empty() && !found;) {
                if (std::find(visited.begin(), visited.end(), cls) != visited.end()) break;
                visited.push_back(cls);
                TPhpClass* c = scan->FindClass(cls);
                if (!c) {
                    if (cls == className) {
                        WarningBox(QString::fromUtf8("Klasa \"%1\" nie istnieje!").arg(Qs(cls)));
                        return false;
                    }
                    break;
                }
                found = c->FindMethodByPath(path);
                if (found || data != 7) break;
                AnsiString parent;
                for (const auto& [k, v] : ClassParents)
                    if (k == cls) parent = v;
                if (parent.empty()) parent = c->Extends;
                cls = parent;
            }
        } else {
            found = scan->FindFunctionByPath(path);
        }
        if (!found) {
            WarningBox(QString::fromUtf8("Funkcja \"%1\" nie istnieje!").arg(item->text(0)));
            return false;
        }
        const bool inherited = data == 7;
        if (!found->GetInnerFunctions().empty()) {
            QTreeWidgetItem* g = Node(tree, item, QString::fromUtf8("Funkcje"), 91, 0);
            for (const auto& f : found->GetInnerFunctions()) AddPhpFunctionNode(tree, g, *f, inherited);
            Open(g);
        }
        if (!found->GetVariables().empty()) {
            QTreeWidgetItem* g = Node(tree, item, QString::fromUtf8("Zmienne lokalne"), 78, 0);
            for (const auto& v : found->GetVariables()) Node(tree, g, v.Name, 78, 4);
            Open(g);
        }
        if (!foundation::Navigator_DoNotShowScriptConstructs && !found->GetOutline().empty()) {
            QTreeWidgetItem* g = Node(tree, item, QString::fromUtf8("Konstrukcje skryptowe"), 102, 0);
            for (const AnsiString& o : found->GetOutline()) Node(tree, g, o, 102, 9);
            Open(g);
        }
        return true;
    }
    return true;
}

void TNavigator_Frame::ClickPhp(QTreeWidgetItem* item) {
    const qint64 data = DataOf(item);
    if (data == 0 || data == 26) return;
    TNavigatePhp finder;
    if (data == 13) finder.DefineName = CaptionOf(item);
    if (data == 4) finder.VariableName = CaptionOf(item);
    if (data == 9) {
        finder.ConstructCaption = WithoutTrailingDots(CaptionOf(item));
        finder.ConstructIndex = EarlierSiblingsStartingWith(item, Qs(finder.ConstructCaption), false);
    }
    for (QTreeWidgetItem* n = item; n && n->parent(); n = n->parent()) {
        const qint64 d = DataOf(n);
        if (d == 5 && finder.ClassName.empty()) finder.ClassName = CaptionOf(n);
        if (d == 3 || d == 7) finder.FunctionPath.insert(finder.FunctionPath.begin(), CaptionOf(n));
    }
    if (data == 98) {
        MakeCurrent(As(item->data(0, Qt::UserRole + 5).toString()));
        return;
    }
    QTreeWidgetItem* second = SecondLevelOf(item);
    QTreeWidgetItem* top = TopOf(item);
    if (second && top->text(0) != QString::fromUtf8("Skrypty PHP w bieżącym dokumencie")) {
        const qint64 d = DataOf(second);
        if (d == 99) return;
        AnsiString path;
        if (d == 1) path = foundation::ResolveDocLinkToPath(CaptionOf(second));
        if (d == 2) {
            const int index = second->parent()->indexOfChild(second);
            if (index >= 0 && index < static_cast<int>(ForcedIncludePaths.size())) path = ForcedIncludePaths[index];
        }
        if (path.empty() || !MakeCurrent(path)) return;
        if (item == second) return;
    }
    finder.DocumentText = Docs().GetText(Docs().GetActiveIndex());
    bool found = false;
    if (data == 13) {
        found = finder.FindDefine();
        if (!found) WarningBox(QString::fromUtf8("Stała %1 nie istnieje!").arg(item->text(0)));
    } else {
        found = finder.FindDeclaration();
        std::vector<AnsiString> visited{finder.ClassName};
        while (!found && !finder.ClassName.empty()) {
            AnsiString parent;
            for (const auto& [k, v] : ClassParents)
                if (k == finder.ClassName) parent = v;
            if (parent.empty() || std::find(visited.begin(), visited.end(), parent) != visited.end()) break;
            visited.push_back(parent);
            finder.ClassName = parent;
            found = finder.FindDeclaration();
        }
        if (!found) WarningBox(QString::fromUtf8("Wskazana konstrukcja nie istnieje!"));
    }
    if (!found) return;
    MoveCaret(finder.Position - 1);
    UpdateForCaret();
    CentreAndFocus();
}

// ---- JavaScript and VBScript clicks

void TNavigator_Frame::ClickJavaScript(QTreeWidgetItem* item, bool asp) {
    const qint64 data = DataOf(item);
    if (data == 0) return;
    QTreeWidgetItem* second = SecondLevelOf(item);
    if (!second) return;
    // A linked script's node opens it; one below goes on in that document.
    if (DataOf(second) == 7 && (!OpenLinkedScript(second) || item == second)) return;
    AnsiString c = CaptionOf(item);
    AnsiString f;
    if ((data == 3 || data == 4) && item->parent() && item->parent()->parent()) f = CaptionOf(item->parent()->parent());
    int n = 0;
    if (data == 4 || data == 5) {
        c = WithoutTrailingDots(c);
        n = EarlierSiblingsStartingWith(item, Qs(c), false);
    }
    AnsiString w = CurrentText();
    for (char& ch : w)
        if (ch == '\r' || ch == '\t') ch = ' ';
    if (!(documents::GetActiveDocumentKind() == 3 && !asp)) {
        language::TScriptBlockScanner blocks;
        blocks.Language = 0;
        blocks.ServerSide = asp;
        blocks.Scan(w);
        blocks.BlankOutsideBlocks(w);
        std::replace(w.begin(), w.end(), '\r', ' ');
    }
    int rangeStart = 0, rangeEnd = static_cast<int>(w.size());
    auto functionRange = [&](AnsiString name) {
        if (name.size() >= 2 && name.compare(name.size() - 2, 2, "()") == 0) name.resize(name.size() - 2);
        const TPatternMatch m = FindFrom(w, Compiled(PatternWith("function  *%s *([^){}]*) *{", name)), 0, true);
        if (!m.found()) return false;
        const size_t end = ClosingBrace(w, m.end());
        rangeStart = m.start;
        rangeEnd = end == npos ? static_cast<int>(w.size()) : static_cast<int>(end);
        return true;
    };
    if (data == 2) {
        if (!functionRange(c)) return;
    } else if (data == 3 || data == 4) {
        if (!functionRange(f)) return;
    } else {
        const AnsiString compiled = Compiled(Expand("function  *{id} *([^){}]*) *{"));
        for (int from = 0;;) {
            const TPatternMatch m = FindFrom(w, compiled, from, true);
            if (!m.found()) break;
            const size_t end = ClosingBrace(w, m.end());
            std::fill(w.begin() + m.end(), end == npos ? w.end() : w.begin() + end, ' ');
            if (end == npos) break;
            from = static_cast<int>(end);
        }
    }
    int target = -1;
    if (data == 1 || data == 3) {
        const TPatternMatch m = FindFrom(w, Compiled(PatternWith("var  *%s", c) + "[^a-zA-Z0-9_" + PolishLetters() + "]"), rangeStart, true);
        if (m.found() && m.start < rangeEnd) target = m.start;
    } else if (data == 4 || data == 5) {
        // The statement's caption is searched as written.
        const AnsiString compiled = Compiled(" " + EscapePattern(c));
        int from = rangeStart;
        TPatternMatch m;
        for (int k = 0; k <= n; ++k) {
            m = FindFrom(w, compiled, from, false);
            if (!m.found()) break;
            from = m.end();
        }
        if (m.found() && m.start < rangeEnd) target = m.start + 1;
    } else if (data == 2) {
        target = rangeStart;
    }
    if (target < 0) return;
    MoveCaret(target);
    UpdateForCaret();
}

void TNavigator_Frame::ClickVbScript(QTreeWidgetItem* item, bool asp) {
    const qint64 data = DataOf(item);
    if (data == 0) return;
    QTreeWidgetItem* second = SecondLevelOf(item);
    if (!second) return;
    // A linked script's node opens it; one below goes on in that document.
    if (DataOf(second) == 15 && (!OpenLinkedScript(second) || item == second)) return;
    auto ancestor = [](QTreeWidgetItem* n, int up) {
        for (int i = 0; i < up && n; ++i) n = n->parent();
        return n;
    };
    const AnsiString c = CaptionOf(item);
    AnsiString f, k;
    if ((data >= 4 && data <= 6) || (data >= 8 && data <= 12))
        if (QTreeWidgetItem* g = ancestor(item, 2)) f = CaptionOf(g);
    if (data >= 10 && data <= 12)
        if (QTreeWidgetItem* g = ancestor(item, 4)) k = CaptionOf(g);
    int n = 0;
    if (data == 6 || data == 12 || data == 13) n = EarlierSiblingsStartingWith(item, item->text(0), true);
    AnsiString w = CurrentText();
    for (char& ch : w)
        if (ch == '\r' || ch == '\t') ch = ' ';
    if (!(documents::GetActiveDocumentKind() == 4 && !asp)) {
        language::TScriptBlockScanner blocks;
        blocks.Language = 1;
        blocks.ServerSide = asp;
        blocks.Scan(w);
        blocks.BlankOutsideBlocks(w);
        std::replace(w.begin(), w.end(), '\r', ' ');
    }
    int rangeStart = 0, rangeEnd = static_cast<int>(w.size());
    auto blankAll = [&](const char* open, const char* close) {
        const AnsiString o = Compiled(open), e = Compiled(close);
        for (int from = 0;;) {
            const TPatternMatch m = FindFrom(w, o, from, true);
            if (!m.found()) break;
            const TPatternMatch end = FindFrom(w, e, m.end(), false);
            const int stop = end.found() ? end.end() : static_cast<int>(w.size());
            std::fill(w.begin() + m.start, w.begin() + stop, ' ');
            from = stop;
        }
    };
    AnsiString cls = data == 7 ? c : (data == 8 || data == 9) ? f : (data >= 10 && data <= 12) ? k : AnsiString();
    if (!cls.empty()) {
        const TPatternMatch m = FindFrom(w, Compiled(PatternWith(" CLASS  *%s ", cls)), 0, true);
        if (!m.found()) return;
        rangeStart = m.start + 1;
        const TPatternMatch e = FindFrom(w, Compiled("END  *CLASS"), m.end(), false);
        rangeEnd = e.found() ? e.start : static_cast<int>(w.size());
    } else {
        blankAll(" CLASS ", "END  *CLASS");
    }
    AnsiString routine = (data == 3 || data == 9) ? c : ((data >= 4 && data <= 6) || (data >= 10 && data <= 12)) ? f : AnsiString();
    if (!routine.empty()) {
        routine = routine.substr(0, routine.find('('));
        bool ok = false;
        for (const auto& [p, endP] : {std::pair{" FUNCTION  *%s[ (]", "END  *FUNCTION"}, std::pair{" SUB  *%s[ (]", "END  *SUB"}}) {
            const TPatternMatch m = FindFrom(w, Compiled(PatternWith(p, routine)), rangeStart, true);
            if (!m.found()) continue;
            rangeStart = m.start + 1;
            const TPatternMatch e = FindFrom(w, Compiled(endP), m.end(), false);
            if (e.found() && e.start < rangeEnd) rangeEnd = e.start;
            ok = true;
            break;
        }
        if (!ok) return;
    } else {
        blankAll(" FUNCTION ", "END  *FUNCTION");
        blankAll(" SUB ", "END  *SUB");
    }
    int target = -1;
    if (data == 1 || data == 4 || data == 11 || data == 2 || data == 5 || data == 8 || data == 10) {
        const bool constant = data == 1 || data == 4 || data == 11;
        const TPatternMatch m = FindFrom(w, Compiled("[, ]" + EscapePattern(c) + (constant ? "[ =]" : "[ =,(;]")), rangeStart, true);
        if (m.found() && m.start < rangeEnd) target = m.start + 1;
    } else if (data == 6 || data == 12 || data == 13) {
        const AnsiString compiled = Compiled(" " + EscapePattern(c) + " ");
        int from = rangeStart;
        TPatternMatch m;
        for (int i = 0; i <= n; ++i) {
            m = FindFrom(w, compiled, from, true);
            if (!m.found()) break;
            from = m.end() - 1;
        }
        if (m.found() && m.start < rangeEnd) target = m.start + 1;
    } else if (data == 3 || data == 7 || data == 9) {
        target = rangeStart;
    }
    if (target < 0) return;
    MoveCaret(target);
    UpdateForCaret();
}

// ---- dispatch

bool TNavigator_Frame::ActivateCommonNode(QTreeWidgetItem* item) {
    const QString caption = item->text(0);
    for (const char* g : {"Zakładki numerowane", "Zakładki nazwane", "Zadania do wykonania"})
        if (caption.contains(QString::fromUtf8(g))) return true;
    QTreeWidgetItem* parent = item->parent();
    if (!parent) return false;
    documents::TFileObject* doc = CurrentDoc();
    const QString group = parent->text(0);
    if (group == QString::fromUtf8("Zakładki numerowane")) {
        bool ok = false;
        const int number = caption.section(' ', 1, 1).left(2).toInt(&ok);
        if (ok) doc->MemoSource->GotoBookmark(number);
        return true;
    }
    if (group == QString::fromUtf8("Zakładki nazwane")) {
        doc->GoToCustomBookmark(CaptionOf(item));
        return true;
    }
    if (group == QString::fromUtf8("Zadania do wykonania")) {
        doc->GoToTodoItem(CaptionOf(item));
        return true;
    }
    if (group == QString::fromUtf8("Etykiety ") && !parent->parent()) {
        documents::GoToAnchor(Docs(), CaptionOf(item));
        return true;
    }
    return false;
}

void TNavigator_Frame::ActivateNode(QTreeWidgetItem* item) {
    documents::TFileObject* doc = CurrentDoc();
    if (!item || !doc || !doc->MemoSource) return;
    if (!ActivateCommonNode(item)) {
        switch (CurrentView) {
        case kStyle: ClickStyle(item); break;
        case kTags: BTN_HtmlTree_Normal->isChecked() ? ClickTagTree(item) : ClickGrouped(item); break;
        case kPhp: return ClickPhp(item);
        case kJavaScript: ClickJavaScript(item, false); break;
        case kVbScript: ClickVbScript(item, false); break;
        case kAsp:
            if (DataOf(item) == 0 && !item->parent()) break;
            DataOf(TopOf(item)) == 1 ? ClickJavaScript(item, true) : ClickVbScript(item, true);
            break;
        default: break;
        }
    }
    CentreAndFocus();
}

bool TNavigator_Frame::ExpandNode(QTreeWidgetItem* item) {
    const qint64 data = DataOf(item);
    if (CurrentView == kPhp) return ExpandPhp(item);
    if (CurrentView == kTags && BTN_HtmlTree_Group->isChecked() && IconNumberOf(item) == 156) {
        const AnsiString caption = CaptionOf(item);
        if (caption.find("://") != npos) {
            foundation::ShowMessageDlg(foundation::kMsgInformation, "Informacja",
                                       "Nie można przeglądać zdalnych arkuszy stylów w nawigatorze!");
            return false;
        }
        AnsiString css;
        if (!LoadLinkedFile(caption, css)) return false;
        qDeleteAll(item->takeChildren());
        std::vector<AnsiString> selectors;
        language::ListCssSelectors(css, selectors);
        for (const AnsiString& s : selectors) Node(Tree_Navigator, item, s, 2, 0xF0E5);
        return true;
    }
    if ((CurrentView == kJavaScript && data == 7) || (CurrentView == kVbScript && data == 15)) {
        AnsiString code;
        if (!LoadLinkedFile(CaptionOf(item), code)) return false;
        qDeleteAll(item->takeChildren());
        building_ = true;
        if (data == 7) {
            AddJsGroups(Tree_Navigator, item);
            AddJsScanNodes(Tree_Navigator, item, CrLfToCr(code), true);
        } else {
            AddVbsGroups(Tree_Navigator, item);
            AddVbsScanNodes(Tree_Navigator, item, code, true);
        }
        RemoveEmptyGroups(item);
        building_ = false;
        return true;
    }
    return true;
}

void TNavigator_Frame::CentreAndFocus() {
    if (!mainForm_) return;
    editor::TDcVorMemo* memo = mainForm_->EditorFrame() ? mainForm_->EditorFrame()->ActiveMemo() : nullptr;
    documents::TFileObject* doc = CurrentDoc();
    if (!memo || !doc || !doc->MemoSource) return;
    const int rows = std::max(1, memo->height() / std::max(1, memo->LineHeight()));
    memo->SetTopLine(std::max(0, doc->MemoSource->GetCaretLine() - rows / 2));
    memo->setFocus();
    memo->update();
}

} // namespace panels::ui
