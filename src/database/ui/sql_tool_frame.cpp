// The SQL panel: its frame, the server choice, the operation protocol and the tree.
#include "database/ui/sql_tool_frame.h"

#include <QAction>
#include <QActionGroup>
#include <QLineEdit>
#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QDrag>
#include <QMimeData>
#include <QStyledItemDelegate>
#include <QMenu>
#include <QPointer>
#include <QScreen>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "database/sql_text.h"
#include "database/ui/db_grid_model.h"
#include "database/ui/db_server_dialog.h"
#include "database/ui/sql_panel_hooks.h"
#include "foundation/question_sets.h"
#include "foundation/settings_store.h"
#include "foundation/ui/help_topics.h"
#include "foundation/ui/task_dialog.h"
#include "platform/ui/modal_runner.h"

namespace database::ui {

namespace {

// LoadPanelState and SavePanelState both work under this key, so the server name, the tree
// position and the two sizes are read back from where they were written.
constexpr const char* kPanelKey = "Windows\\SQL_Tool_Frame";
constexpr const char* kSqlToolFrameCaption = "Narzędzia MySQL";
// Set by the constructor. A QPointer turns null by itself when the widget is destroyed, so
// SqlToolFrame() then gives null instead of a dangling pointer.
QPointer<TSQL_Tool_Frame> g_frame;

// Starts each button as text only; BuildToolbar then changes the style for the buttons that get
// icons.
QToolButton* Button(QWidget* parent, const char* name, const char* text, bool checkable = false) {
    QToolButton* b = MakeToolButton(parent, name, text, checkable);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return b;
}

QAction* Action(QObject* parent, const char* name, const char* text) {
    auto* a = new QAction(T(text), parent);
    a->setObjectName(name);
    return a;
}

// Handles waiting events for up to 20 ms, so the window repaints and the stop button can be
// clicked while RunOperation waits. User input gets in as well, which is why running operations
// are guarded by FBusy and disabled controls.
void Pump() { QCoreApplication::processEvents(QEventLoop::AllEvents, 20); }

// The tree drags its nodes as their text, which the editor takes like any dropped text (a
// table to be exported is taken by the window instead).
class TDbTree : public QTreeWidget {
public:
    using QTreeWidget::QTreeWidget;

protected:
    // Always a copy: a drop taken as a move would take the node out of the tree.
    void startDrag(Qt::DropActions) override {
        const QList<QTreeWidgetItem*> items = selectedItems();
        if (items.isEmpty()) return;
        auto* drag = new QDrag(this);
        // mimeData() is virtual, so this picks up the override below. The drag object takes
        // ownership of the returned data.
        drag->setMimeData(mimeData(items));
        drag->exec(Qt::CopyAction, Qt::CopyAction);
    }
    // Adds to the data of the base class rather than replacing it. Just the first item's name is
    // carried, even if several are selected, and an empty list counts as kind 0, which adds
    // nothing. The data pointer is tested because the base class can return null.
    QMimeData* mimeData(const QList<QTreeWidgetItem*>& items) const override {
        QMimeData* data = QTreeWidget::mimeData(items);
        const int kind = items.isEmpty() ? 0 : items.first()->data(0, Qt::UserRole).toInt();
        if (data && (kind == kNodeTable || kind == kNodeField)) data->setText(items.first()->text(0));
        // The extra format is present only while this setting is on, so a drop target can tell a
        // table export from plain text by the format. The name goes as UTF-8 bytes.
        if (data && kind == kNodeTable && foundation::ReadSettingBool("Main", "SqlTool_ExportOnTableDrag", false))
            data->setData(kTableExportDragFormat, items.first()->text(0).toUtf8());
        return data;
    }
};

// The table shown in the views is drawn bold among the database's tables.
class TDbTreeDelegate : public QStyledItemDelegate {
public:
    // Takes a callback rather than a name, so each paint asks for the table shown at that moment
    // and no one has to tell the delegate when it changes.
    TDbTreeDelegate(QObject* parent, std::function<QString()> shown) : QStyledItemDelegate(parent), shown_(std::move(shown)) {}

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        const QString table = shown_();
        // A valid parent without a grandparent means the second level, the children of the
        // database node. With "orders" shown, the node "Orders" there turns bold, while a field
        // called "orders" one level deeper does not.
        if (!table.isEmpty() && index.parent().isValid() && !index.parent().parent().isValid() &&
            index.data().toString().compare(table, Qt::CaseInsensitive) == 0)
            option->font.setBold(true);
    }

private:
    std::function<QString()> shown_;
};

} // namespace

// One shared set of callbacks, built on first use. Callers in this panel test a hook before
// calling it, since the surrounding program may leave it unset.
TSqlPanelHooks& SqlPanelHooks() {
    static TSqlPanelHooks hooks;
    return hooks;
}

TSQL_Tool_Frame* SqlToolFrame() { return g_frame.data(); }

// The order of the steps matters. The root layout must exist before BuildToolbar, which adds its
// bar through layout(), and the splitter before BuildTree, which makes the tree panel its child.
// The status timer starts last, because its handler uses menu actions that must exist by then.
TSQL_Tool_Frame::TSQL_Tool_Frame(QWidget* parent) : QWidget(parent) {
    setObjectName("SQL_Tool_Frame");
    g_frame = this;
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    BuildToolbar();
    SPL_Prev = new QSplitter(Qt::Vertical, this);
    SPL_Prev->setObjectName("SPL_Prev");
    SPL_Prev->setChildrenCollapsible(false);
    BuildTree();
    BuildViews();
    BuildMenus();
    root->addWidget(SPL_Prev, 1);
    auto* status = new QWidget(this);
    status->setObjectName("PN_DB_Status");
    auto* sl = new QHBoxLayout(status);
    sl->setContentsMargins(4, 2, 4, 2);
    LBL_Status = new QLabel(status);
    LBL_Status->setObjectName("LBL_Status");
    LBL_Status_2 = new QLabel(status);
    LBL_Status_2->setObjectName("LBL_Status_2");
    LBL_Status_2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    sl->addWidget(LBL_Status, 1);
    sl->addWidget(LBL_Status_2);
    root->addWidget(status);
    Timer_UpdateStatus = new QTimer(this);
    // Polling every 50 ms keeps the commit, rollback and undo actions in step with the pending
    // changes, so code that edits the grid need not update them itself.
    Timer_UpdateStatus->setInterval(50);
    connect(Timer_UpdateStatus, &QTimer::timeout, this, [this] {
        // Once the program reports that it is closing, the handler touches neither the data nor
        // the actions.
        if (SqlPanelHooks().closing && SqlPanelHooks().closing()) return;
        const bool pending = HasPendingChanges();
        PMNU_Grid_Commit->setEnabled(pending);
        PMNU_Grid_Rollback->setEnabled(pending);
        PMNU_Grid_UndoLastChange->setEnabled(pending);
    });
    Timer_UpdateStatus->start();
}

// Stops a worker that is still there, then saves the state while the splitter, a child widget,
// still exists and can give its sizes. Exceptions are held back because one leaving a destructor
// would end the program.
TSQL_Tool_Frame::~TSQL_Tool_Frame() {
    if (FWorker) {
        try {
            FWorker->Stop();
        } catch (...) {
        }
    }
    try {
        SavePanelState();
    } catch (const std::exception&) {
        // The program is ending: a settings store that cannot be written loses only this.
    }
    // Members are destroyed after this body but before the base class deletes the child objects,
    // so the model lets go of the data set first and is not left pointing at one already freed.
    GridModel->SetDataSet(nullptr);
}

void TSQL_Tool_Frame::BuildToolbar() {
    auto* bar = new QToolBar(this);
    bar->setObjectName("TBT_sQLCOmmands");
    PMNU_ServerList = Button(bar, "PMNU_ServerList", "Wybierz serwer");
    PMNU_ServerList->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    PMNU_ServerListMenu = new QMenu(PMNU_ServerList);
    PMNU_ServerList->setMenu(PMNU_ServerListMenu);
    PMNU_ServerList->setPopupMode(QToolButton::InstantPopup);
    // The menu is filled anew each time it opens, so servers added, renamed or removed since the
    // last time show up without further notice.
    connect(PMNU_ServerListMenu, &QMenu::aboutToShow, this, [this] { PMNU_ServerListPopup(); });
    BTN_Stop = Button(bar, "BTN_Stop", "Przerwij");
    // BeginOperation enables it and EndOperation disables it again, so it can be clicked only
    // while an operation runs.
    BTN_Stop->setEnabled(false);
    connect(BTN_Stop, &QToolButton::clicked, this, [this] { BTN_StopClick(); });
    // The two view buttons are checkable but not grouped; SetLayout sets both check marks, so
    // exactly one is on after any click.
    BTN_ViewVertical = Button(bar, "BTN_ViewVertical", "Podział pionowy", true);
    BTN_ViewHorizontal = Button(bar, "BTN_ViewHorizontal", "Podział poziomy", true);
    connect(BTN_ViewVertical, &QToolButton::clicked, this, [this] { BTN_ViewVerticalClick(); });
    connect(BTN_ViewHorizontal, &QToolButton::clicked, this, [this] { BTN_ViewHorizontalClick(); });
    BTN_SQL_Help = Button(bar, "BTN_SQL_Help", "Pomoc");
    connect(BTN_SQL_Help, &QToolButton::clicked, this, [] { foundation::OpenHelpTopic(1490); });
    const std::pair<QToolButton*, QStyle::StandardPixmap> icons[] = {
        {BTN_Stop, QStyle::SP_BrowserStop}, {BTN_ViewVertical, QStyle::SP_ToolBarHorizontalExtensionButton},
        {BTN_ViewHorizontal, QStyle::SP_ToolBarVerticalExtensionButton}, {BTN_SQL_Help, QStyle::SP_DialogHelpButton}};
    for (const auto& [b, icon] : icons) {
        b->setIcon(style()->standardIcon(icon));
        b->setToolButtonStyle(Qt::ToolButtonIconOnly);
    }
    PMNU_ServerList->setIcon(style()->standardIcon(QStyle::SP_DriveNetIcon));
    for (QToolButton* b : {PMNU_ServerList, BTN_Stop, BTN_ViewVertical, BTN_ViewHorizontal, BTN_SQL_Help}) bar->addWidget(b);
    // Goes through the layout made by the constructor, and being added first puts the bar above
    // the splitter.
    layout()->addWidget(bar);
}

void TSQL_Tool_Frame::BuildTree() {
    PNL_Tree = new QWidget(SPL_Prev);
    PNL_Tree->setObjectName("PNL_Tree");
    PNL_Tree->setMinimumSize(100, 75);
    auto* lay = new QHBoxLayout(PNL_Tree);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    Tree_Db = new TDbTree(PNL_Tree);
    // The delegate reads FTableName at paint time, which makes the bold node follow the table
    // shown in the views.
    Tree_Db->setItemDelegate(new TDbTreeDelegate(Tree_Db, [this] { return Q(FTableName); }));
    Tree_Db->setObjectName("Tree_Db");
    Tree_Db->setHeaderHidden(true);
    Tree_Db->setIndentation(18);
    Tree_Db->setDragEnabled(true);
    Tree_Db->setContextMenuPolicy(Qt::CustomContextMenu);
    // Sends the tree's key events to eventFilter, where Enter, F2 and Escape get their meaning.
    Tree_Db->installEventFilter(this);
    // Children are fetched on first expansion, not when the node is made, so choosing a server
    // costs no query.
    connect(Tree_Db, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) { Tree_DbExpanding(item); });
    connect(Tree_Db, &QTreeWidget::currentItemChanged, this, [this] { UpdateTreeButtons(); });
    // A plain click opens nothing; Tree_DbActivate acts on a single click only when Ctrl or Alt is
    // held.
    connect(Tree_Db, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { Tree_DbActivate(item, false); });
    connect(Tree_Db, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) { Tree_DbActivate(item, true); });
    connect(Tree_Db, &QTreeWidget::customContextMenuRequested, this, [this](const QPoint& p) { Tree_DbMouseDown(p); });
    lay->addWidget(Tree_Db, 1);
    TBToolbar4 = new QWidget(PNL_Tree);
    TBToolbar4->setObjectName("TBToolbar4");
    auto* buttons = new QGridLayout(TBToolbar4);
    buttons->setContentsMargins(2, 2, 2, 2);
    buttons->setSpacing(1);
    // Counts the buttons placed so far, filling two columns row by row: slot 0 goes to row 0,
    // column 0, and slot 3 to row 1, column 1.
    int slot = 0;
    const auto place = [&](QToolButton* b) {
        b->setAutoRaise(true);
        buttons->addWidget(b, slot / 2, slot % 2);
        ++slot;
    };
    // The button mirrors its action's icon, text and enabled state, so UpdateTreeButtons needs to
    // change the actions alone.
    const auto add = [&](QAction* a) {
        auto* b = new QToolButton(TBToolbar4);
        b->setDefaultAction(a);
        place(b);
    };
    BTN_FTP_Connect = Action(this, "BTN_FTP_Connect", "Ustawienia");
    BTN_DbTree_CreateTable = Action(this, "BTN_DbTree_CreateTable", "Utwórz nową tabelę...");
    BTN_DbTree_RenameTable = Action(this, "BTN_DbTree_RenameTable", "Zmień nazwę tabeli");
    BTN_DbTree_DeleteTable = Action(this, "BTN_DbTree_DeleteTable", "Usuń tabelę");
    BTN_DbTree_RefreshTableList = Action(this, "BTN_DbTree_RefreshTableList", "Odśwież listę tabel");
    BTN_DbTree_ShowTableContent = Action(this, "BTN_DbTree_ShowTableContent", "Pokaż zawartość tabeli");
    BTN_DbTree_ShowTableStructure = Action(this, "BTN_DbTree_ShowTableStructure", "Pokaż strukturę tabeli");
    BTN_DbTree_SqlQueryWizard = Action(this, "BTN_DbTree_SqlQueryWizard", "Kreator zapytania SQL");
    BTN_DbTree_Export = Action(this, "BTN_DbTree_Export", "Eksportuj zawartość...");
    connect(BTN_FTP_Connect, &QAction::triggered, this, [this] { BTN_FTP_ConnectClick(); });
    connect(BTN_DbTree_CreateTable, &QAction::triggered, this, [this] { PMNU_Database_CreateTableClick(); });
    connect(BTN_DbTree_RenameTable, &QAction::triggered, this, [this] { PMNU_Table_RenameClick(); });
    connect(BTN_DbTree_DeleteTable, &QAction::triggered, this, [this] { PMNU_Table_DropClick(); });
    connect(BTN_DbTree_RefreshTableList, &QAction::triggered, this, [this] { BTN_DbTree_RefreshTableListClick(); });
    // In ShowView calls 1 stands for the table's content and 0 for its structure, matching the
    // values that PMNU_TablePopup compares with FViewMode.
    connect(BTN_DbTree_ShowTableContent, &QAction::triggered, this, [this] {
        if (QTreeWidgetItem* n = SelectedTableNode()) ShowView(A(n->text(0)), 1, false, {}, nullptr);
    });
    connect(BTN_DbTree_ShowTableStructure, &QAction::triggered, this, [this] {
        if (QTreeWidgetItem* n = SelectedTableNode()) ShowView(A(n->text(0)), 0, false, {}, nullptr);
    });
    connect(BTN_DbTree_SqlQueryWizard, &QAction::triggered, this, [this] { PMNU_Table_QueryClick(); });
    connect(BTN_DbTree_Export, &QAction::triggered, this, [this] { PMNU_Table_ExportClick(); });
    const std::pair<QAction*, QStyle::StandardPixmap> icons[] = {
        {BTN_FTP_Connect, QStyle::SP_ComputerIcon},          {BTN_DbTree_CreateTable, QStyle::SP_FileDialogNewFolder},
        {BTN_DbTree_RenameTable, QStyle::SP_FileLinkIcon},   {BTN_DbTree_DeleteTable, QStyle::SP_TrashIcon},
        {BTN_DbTree_RefreshTableList, QStyle::SP_BrowserReload}, {BTN_DbTree_ShowTableContent, QStyle::SP_FileDialogDetailedView},
        {BTN_DbTree_ShowTableStructure, QStyle::SP_FileDialogListView}, {BTN_DbTree_SqlQueryWizard, QStyle::SP_FileDialogInfoView},
        {BTN_DbTree_Export, QStyle::SP_DialogSaveButton}};
    for (const auto& [a, icon] : icons) a->setIcon(style()->standardIcon(icon));
    // The export action is left out here and added after the SQL menu button. The eight actions
    // take slots 0 to 7, the menu button slot 8 and the export slot 9, so the last two share row
    // 4.
    for (QAction* a : {BTN_FTP_Connect, BTN_DbTree_CreateTable, BTN_DbTree_RenameTable, BTN_DbTree_DeleteTable,
                       BTN_DbTree_RefreshTableList, BTN_DbTree_ShowTableContent, BTN_DbTree_ShowTableStructure,
                       BTN_DbTree_SqlQueryWizard})
        add(a);
    auto* sqlMenu = new QMenu(T("Wykonaj polecenie SQL"), this);
    connect(sqlMenu->addAction(T("Wykonaj polecenie SQL")), &QAction::triggered, this, [this] { PMNU_Database_ExecuteSqlClick(); });
    connect(sqlMenu->addAction(T("Wykonaj polecenia z bieżącego dokumentu")), &QAction::triggered, this,
            [this] { PMNU_Database_ExecuteSqlDocumentClick(); });
    connect(sqlMenu->addAction(T("Wykonaj polecenia z pliku...")), &QAction::triggered, this,
            [this] { PMNU_Database_ExecuteSqlFileClick(); });
    // This one is built by hand because it opens a menu instead of triggering an action;
    // InstantPopup shows the menu on a single press.
    auto* sqlButton = new QToolButton(TBToolbar4);
    sqlButton->setObjectName("BTN_DbTree_ExecuteSqlMenu");
    sqlButton->setText(T("Wykonaj polecenie SQL"));
    sqlButton->setToolTip(T("Wykonaj polecenie SQL"));
    sqlButton->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
    sqlButton->setMenu(sqlMenu);
    sqlButton->setPopupMode(QToolButton::InstantPopup);
    place(sqlButton);
    add(BTN_DbTree_Export);
    // rowCount() is the index of the first unused row, here 5. Giving it all the stretch lets it
    // take the spare height, so the buttons stay together at the top.
    buttons->setRowStretch(buttons->rowCount(), 1);
    lay->addWidget(TBToolbar4);
    SPL_Prev->addWidget(PNL_Tree);
    // Nothing is selected yet, so this starts the table actions disabled.
    UpdateTreeButtons();
}

// Brings the panel to its starting state: no worker, both views marked as loaded as ResetViews
// does when no table is chosen, and then the saved server and layout. The flags and layouts are
// set before LoadPanelState, because that may select a server and reset the views.
void TSQL_Tool_Frame::InitFrame() {
    FWorker.reset();
    FViewMode = GetViewMode(0);
    FStructureLoaded = FContentLoaded = true;
    FColumnLayouts.clear();
    LoadPanelState();
    UpdateFavouritesRemoveItem();
}

// --- saved state and layout ---

void TSQL_Tool_Frame::LoadPanelState() {
    const AnsiString name = foundation::ReadSettingString(kPanelKey, "DbServerName", "");
    // FServerName is empty on a fresh frame, so an empty saved name matches it and SelectServer
    // returns at once.
    SelectServer(name, false);
    if (!name.empty()) {
        const QString n = Q(name);
        PMNU_ServerList->setToolTip(n);
        PMNU_ServerList->setText(n.size() > 23 ? n.left(23) + QStringLiteral("...") : n);
    } else {
        PMNU_ServerList->setToolTip(T("Wybierz serwer z listy lub utwórz nowy"));
        PMNU_ServerList->setText(T("Wybierz serwer"));
    }
    // With nothing saved the tree goes on top.
    const bool top = foundation::ReadSettingString(kPanelKey, "TreePosition", "Top") == "Top";
    if (!top) {
        // SetLayout gives the tree area the size held in otherSize_, so the saved size of the
        // wanted layout is put there first. Afterwards otherSize_ is overwritten with the saved
        // size of the other layout. With 100 and 200 saved, the tree opens 100 wide, and 200 waits
        // as its height for a switch to the top layout.
        otherSize_ = foundation::ReadSettingInteger(kPanelKey, "ScrollPositionLeft", 100);
        BTN_ViewVerticalClick();
        otherSize_ = foundation::ReadSettingInteger(kPanelKey, "ScrollPosition", 200);
    } else {
        const QScreen* screen = QGuiApplication::primaryScreen();
        // The default height is a fifth of the screen, for example 216 on a screen 1080 high, or
        // 150 when no screen is known.
        const int def = screen ? static_cast<int>(screen->geometry().height() * 0.2) : 150;
        otherSize_ = foundation::ReadSettingInteger(kPanelKey, "ScrollPosition", def);
        BTN_ViewHorizontalClick();
        otherSize_ = foundation::ReadSettingInteger(kPanelKey, "ScrollPositionLeft", 100);
    }
}

// The counterpart of LoadPanelState. The splitter gives the size of the active layout and
// otherSize_ that of the inactive one, so which key gets which value depends on layoutLeft_.
void TSQL_Tool_Frame::SavePanelState() {
    const int treeSize = SPL_Prev->sizes().value(0);
    // All values go in one batch, because the position and the two sizes make sense only together.
    foundation::WriteSettingsAtomically([&] {
        foundation::WriteSettingString(kPanelKey, "DbServerName", FServerName);
        if (layoutLeft_) {
            foundation::WriteSettingString(kPanelKey, "TreePosition", "Left");
            foundation::WriteSettingInteger(kPanelKey, "ScrollPositionLeft", treeSize);
            foundation::WriteSettingInteger(kPanelKey, "ScrollPosition", otherSize_);
        } else {
            foundation::WriteSettingString(kPanelKey, "TreePosition", "Top");
            foundation::WriteSettingInteger(kPanelKey, "ScrollPositionLeft", otherSize_);
            foundation::WriteSettingInteger(kPanelKey, "ScrollPosition", treeSize);
        }
    });
}

void TSQL_Tool_Frame::BTN_ViewVerticalClick() { SetLayout(true); }

void TSQL_Tool_Frame::BTN_ViewHorizontalClick() { SetLayout(false); }

// Turns the splitter and swaps the tree's size with the one kept for the other layout. In an area
// 800 wide with the tree 120 high and otherSize_ at 200, going left gives sizes of 200 and 600,
// and 120 is kept for the way back.
void TSQL_Tool_Frame::SetLayout(bool left) {
    // The tree area keeps one size per layout: the size it had goes to the other one.
    const int remembered = SPL_Prev->sizes().value(0);
    // The splitter may still be tiny before the window has been laid out. The lower bound leaves
    // the views at least 150: with a width of 0 and otherSize_ at 200 the total is 350, and the
    // splitter keeps the proportion 200 to 150 when it grows.
    const int total = std::max(left ? SPL_Prev->width() : SPL_Prev->height(), otherSize_ + 150);
    SPL_Prev->setOrientation(left ? Qt::Horizontal : Qt::Vertical);
    // A click toggles a checkable button by itself, so both marks are set here; otherwise clicking
    // the active layout's button would leave it unchecked.
    BTN_ViewVertical->setChecked(left);
    BTN_ViewHorizontal->setChecked(!left);
    SPL_Prev->setSizes({otherSize_, std::max(50, total - otherSize_)});
    // Only a real change of layout hands the old size over. Without the test, a repeated click
    // would put this layout's size in place of the other's.
    if (layoutLeft_ != left) otherSize_ = remembered;
    layoutLeft_ = left;
}

// --- servers ---

TDbServerSetting* TSQL_Tool_Frame::ActiveProfile() const {
    // The profile is looked up by name on every call and not kept, so null also tells that the
    // chosen server has since been removed from the list.
    return DbServersList && !FServerName.empty() ? DbServersList->FindServer(FServerName) : nullptr;
}

// Shows FServerName as it stands, so it also puts the button right after SelectServer has refused
// a change.
void TSQL_Tool_Frame::UpdateServerButton() {
    if (FServerName.empty()) {
        PMNU_ServerList->setToolTip(T("Wybierz serwer z listy lub utwórz nowy"));
        PMNU_ServerList->setText(T("Wybierz serwer"));
        return;
    }
    const QString n = Q(FServerName);
    PMNU_ServerList->setToolTip(n);
    // Up to 23 characters are shown whole; a name of 24 becomes its first 23 and three dots. The
    // tooltip keeps the full name.
    PMNU_ServerList->setText(n.size() > 23 ? n.left(23) + QStringLiteral("...") : n);
}

// Rebuilds the whole menu: submenus for the groups first, then a separator, then the servers
// without a group. With no servers it holds one disabled entry.
void TSQL_Tool_Frame::PMNU_ServerListPopup() {
    QMenu* m = PMNU_ServerListMenu;
    ClearMenu(m);
    if (!DbServersList || DbServersList->Count() == 0) {
        QAction* none = m->addAction(T("(brak)"));
        none->setObjectName("PMNU_ServerList_None");
        none->setToolTip(T("(brak zdefiniowanych serwerów)"));
        none->setEnabled(false);
        return;
    }
    // Sorting comes before the loops, since both walk the list by index and the entries appear in
    // that order.
    DbServersList->SortByName();
    QStringList groups;
    for (int i = 0; i < DbServersList->Count(); ++i) {
        const QString g = Q(DbServersList->GetServer(i)->GroupName);
        if (g.isEmpty()) continue;
        bool seen = false;
        // Group names are compared without regard to case and the first spelling met is kept, so
        // "Test" and "test" share one submenu named "Test".
        for (const QString& x : groups) seen = seen || x.compare(g, Qt::CaseInsensitive) == 0;
        if (!seen) groups << g;
    }
    std::sort(groups.begin(), groups.end(), [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    // Runs parallel to groups: the submenu at an index belongs to the group name at the same
    // index, so groups must not be reordered from here on.
    std::vector<QMenu*> submenus;
    for (int i = 0; i < groups.size(); ++i) {
        QMenu* sub = m->addMenu(T("Grupa: %1").arg(groups[i]));
        sub->setObjectName(QStringLiteral("PMNU_SQLServerList_Group_%1").arg(i));
        sub->setToolTip(T("Wyświetl serwery z grupy: %1").arg(groups[i]));
        submenus.push_back(sub);
    }
    if (!groups.isEmpty()) m->addSeparator()->setObjectName("PMNU_SQLServerList_GroupSeparator");
    // One action group spans the main menu and all submenus, so checking a server in one of them
    // unchecks the server in another.
    auto* radio = new QActionGroup(m);
    for (int i = 0; i < DbServersList->Count(); ++i) {
        TDbServerSetting* p = DbServersList->GetServer(i);
        // A server goes into the main menu unless its group name finds a submenu below.
        QMenu* into = m;
        const QString g = Q(p->GroupName);
        for (int k = 0; k < groups.size(); ++k)
            if (!g.isEmpty() && groups[k].compare(g, Qt::CaseInsensitive) == 0) into = submenus[static_cast<size_t>(k)];
        QAction* a = into->addAction(Q(p->Name));
        a->setObjectName(QStringLiteral("PMNU_ServerList_Item_%1").arg(i));
        a->setToolTip(Q(p->Name));
        a->setCheckable(true);
        radio->addAction(a);
        if (p->Name == FServerName) {
            a->setChecked(true);
            QFont f = a->font();
            f.setBold(true);
            a->setFont(f);
            // The submenu's own entry is checked too, so the active server's group can be seen
            // without opening it.
            if (into != m) {
                into->menuAction()->setCheckable(true);
                into->menuAction()->setChecked(true);
            }
            UpdateServerButton();
        }
        // The handler captures a copy of the name, not the profile pointer, which might no longer
        // be valid when the entry is chosen.
        const AnsiString name = p->Name;
        connect(a, &QAction::triggered, this, [this, name] {
            SelectServer(name, false);
            // SelectServer may refuse the change, so the button is refreshed from FServerName, not
            // from the name that was clicked.
            UpdateServerButton();
        });
    }
    if (FServerName.empty()) UpdateServerButton();
}

// The model lets go of the data set and the delegate is cleared before the data set is released,
// so neither works with freed rows. Pending changes go with it, so callers ask about them
// beforehand.
void TSQL_Tool_Frame::FreeDataSet() {
    GridModel->SetDataSet(nullptr);
    GridDelegate->Clear();
    FDataSet.reset();
    FFetchStopped = false;
    Db_Grid->setEnabled(false);
}

// Switches the panel to another server, or to none if the name is not in the list. First come the
// checks that may refuse the change and leave everything as it was; only after them are the tree
// and the data set dropped. No connection is made here: the table list is fetched when the node is
// expanded.
void TSQL_Tool_Frame::SelectServer(const AnsiString& name, bool force) {
    // The same name, compared without regard to ASCII case, changes nothing. With force the server
    // is loaded again, as is needed when its profile now points elsewhere.
    if (SameTextAscii(name, FServerName) && !force) return;
    // The questions are asked only while the old server still has a profile; once it is gone from
    // the list there is nothing to write the changes to.
    if (!FServerName.empty() && ActiveProfile()) {
        if (FBusy) {
            UpdateServerButton();
            foundation::ShowMessageDlg(foundation::kMsgInformation, kSqlToolFrameCaption,
                                       "Nie można zmienić aktywnego serwera baz danych w trakcie wykonywania operacji na "
                                       "innym serwerze!",
                                       this);
            return;
        }
        // Cancel keeps the current server, No goes on and loses the changes when FreeDataSet runs,
        // and Yes writes them first.
        if (HasPendingChanges()) {
            const int answer = foundation::AskQuestionDlg(
                kSqlToolFrameCaption,
                Fmt("Tabela \"%s\" została zmodyfikowana, ale zmiany te nie zostały zatwierdzone.\r\n\r\nCzy chcesz "
                    "wprowadzić zmiany do bazy danych?",
                    {U8(FTableName)}),
                foundation::kAskYesNoCancel, this);
            if (answer == IDCANCEL) {
                UpdateServerButton();
                return;
            }
            if (answer == IDYES) {
                int notTaken = 0;
                // Any result other than 1 means the changes were not written, so the server stays
                // and the changes with it.
                if (WriteChanges(&notTaken) != 1) {
                    UpdateServerButton();
                    return;
                }
                // The write went through, but some records were not updated. The user decides
                // whether to leave them behind.
                if (notTaken > 0 &&
                    foundation::AskQuestionDlg(
                        kSqlToolFrameCaption,
                        FmtRecords("Próba aktualizacji %d rekordów(u) w tabeli nie powiodła się! Możliwe, że inny użytkownik "
                            "bądź proces dokonał zmian w bazie danych w tym samym czasie.\r\n\r\nCzy mimo to chcesz "
                            "zmienić aktywny serwer?", notTaken),
                        foundation::kAskWarnYesNo, this) != IDYES) {
                    UpdateServerButton();
                    return;
                }
            }
        }
    }
    // The name may be a reference to FServerName itself, as in the call from
    // PMNU_Server_ShowPropertiesClick. The lookup therefore has to come before FServerName is
    // cleared, and the name must not be read after that.
    TDbServerSetting* p = DbServersList ? DbServersList->FindServer(name) : nullptr;
    Tree_Db->clear();
    FreeDataSet();
    if (!p) {
        FServerName.clear();
        FDatabaseName.clear();
        FHostName.clear();
        UpdateServerButton();
        UpdateTreeButtons();
        return;
    }
    FServerName = name;
    FDatabaseName = p->Database;
    FHostName = p->Hostname;
    UpdateServerButton();
    // A profile without a database gets no node, so the tree stays empty and DatabaseNode()
    // returns null.
    if (!FDatabaseName.empty()) {
        auto* node = new QTreeWidgetItem(Tree_Db, {Q(FHostName) + QStringLiteral(" (") + Q(FDatabaseName) + QStringLiteral(")")});
        node->setData(0, Qt::UserRole, kNodeDatabase);
        node->setIcon(0, style()->standardIcon(QStyle::SP_DriveNetIcon));
        // The node has no children yet; the forced indicator still offers the expand arrow, and
        // using it starts the loading.
        node->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    }
    ResetViews();
    UpdateTreeButtons();
}

// Puts the views in the state of having no table or query. FreeDataSet comes first, so the grid is
// detached before the names and texts that describe its data are cleared.
void TSQL_Tool_Frame::ResetViews() {
    FreeDataSet();
    FTableName.clear();
    FOrderField.clear();
    FSqlText.clear();
    FQuery.reset();
    SetGridMenuEnabled(false, false);
    LST_Structure->clear();
    SetStructureCaption(T("Struktura tabeli: (brak)"));
    SetViewCaption(T("Widok: (brak)"));
    UpdateChangeStatus();
    // With no table chosen there is nothing left to load, so both views count as loaded.
    FStructureLoaded = FContentLoaded = true;
}

// --- the operation protocol ---

TDbConnector* TSQL_Tool_Frame::CreateWorker(bool keepConnection) {
    // Looked up afresh, because the profile may have been removed since the server was chosen. In
    // that case the user is told and the caller gets null.
    TDbServerSetting* p = DbServersList ? DbServersList->FindServer(FServerName) : nullptr;
    if (!p) {
        foundation::ShowMessageDlg(foundation::kMsgError, "Błąd!", Fmt("Serwer o nazwie \"%s\" nie istnieje!", {U8(FServerName)}),
                                   this);
        return nullptr;
    }
    // Replaces and destroys the previous worker, so callers test FBusy first. FWorker owns the
    // object; the returned pointer is good only until ReleaseWorker or the next CreateWorker.
    FWorker = std::make_unique<TDbConnector>(p, keepConnection);
    return FWorker.get();
}

// Results such as Tables, Fields and Indexes live in the worker, so they must be used or copied
// before this call.
void TSQL_Tool_Frame::ReleaseWorker() { FWorker.reset(); }

// Disables what would interfere with a running operation, because events are still handled while
// it runs. It must be paired with EndOperation: override cursors stack, and a missed call would
// leave the busy cursor on.
void TSQL_Tool_Frame::BeginOperation(const QString& status) {
    LBL_Status->hide();
    LBL_Status_2->setText(status);
    Db_Grid->setEnabled(false);
    BTN_Structure->setEnabled(false);
    BTN_Content->setEnabled(false);
    PMNU_ServerList->setEnabled(false);
    BTN_FTP_Connect->setEnabled(false);
    BTN_Stop->setEnabled(true);
    FBusy = true;
    QApplication::setOverrideCursor(Qt::BusyCursor);
}

void TSQL_Tool_Frame::EndOperation() {
    LBL_Status->show();
    LBL_Status_2->clear();
    // The grid comes back only if there is a data set to show; the other controls return in any
    // case.
    Db_Grid->setEnabled(GridModel->DataSet() != nullptr);
    BTN_Structure->setEnabled(true);
    BTN_Content->setEnabled(true);
    PMNU_ServerList->setEnabled(true);
    BTN_FTP_Connect->setEnabled(true);
    BTN_Stop->setEnabled(false);
    FBusy = false;
    QApplication::restoreOverrideCursor();
}

// Runs one command to its end while keeping the window alive. The command starts the work on the
// worker, the wait loop handles events until it is over, and only Succeeded gives true. The worker
// is not released, so the caller can read its results and must then call ReleaseWorker if it is
// done with it.
bool TSQL_Tool_Frame::RunOperation(const std::function<void(TDbConnector&)>& command, const char* status,
                                   const std::string& failure) {
    TDbConnector* w = FWorker.get();
    if (!w) return false;
    // A command that throws ends here, before BeginOperation, so there is no busy state to undo
    // and no message is shown.
    try {
        command(*w);
    } catch (const std::exception&) {
        return false;
    }
    const QString text = T(status);
    BeginOperation(text);
    // A long read (a whole table) shows how many rows have come so far.
    int64_t shown = 0;
    w->WaitWhileBusy([&] {
        const int64_t rows = w->FetchedRows();
        // The label is touched only when the count has changed, for example from "(500)" to
        // "(1000)", not on every turn of the loop.
        if (rows != shown) {
            shown = rows;
            LBL_Status_2->setText(text + QStringLiteral(" (%1)").arg(rows));
        }
        Pump();
    });
    EndOperation();
    if (w->Succeeded) return true;
    // A stop is not reported as an error, and a caller can pass an empty failure text to handle
    // the failure itself.
    if (!w->Stopped && !failure.empty())
        foundation::ShowMessageDlg(foundation::kMsgError, kSqlToolFrameCaption, FailureText(failure, w->ErrorText), this);
    return false;
}

// Usually arrives from inside RunOperation's wait loop, which is still using the worker. It
// therefore only asks for a stop and leaves releasing the worker to the code that started the
// operation.
void TSQL_Tool_Frame::BTN_StopClick() {
    if (!FWorker) return;
    try {
        FWorker->Stop();
    } catch (...) {
    }
}

// Does nothing unless an operation is under way and the worker itself is busy, so it may be called
// at any time.
void TSQL_Tool_Frame::AbortRunningOperation() {
    if (FBusy && FWorker && FWorker->Busy()) BTN_StopClick();
}

// Tells whether the window may close. A running operation refuses at once; pending changes lead to
// a question, where No allows closing, Cancel refuses, and Yes allows it only after the changes
// have been written.
bool TSQL_Tool_Frame::CanClose() {
    if (FBusy) {
        foundation::ShowMessageDlg(foundation::kMsgWarning, kSqlToolFrameCaption,
                                   "Narzędzia MySQL są w trakcie wykonywania operacji na bazie danych!", this);
        return false;
    }
    if (!HasPendingChanges()) return true;
    const int answer = foundation::AskQuestionDlg(
        kSqlToolFrameCaption,
        Fmt("Tabela \"%s\" została zmodyfikowana, ale zmiany te nie zostały zatwierdzone.\r\n\r\nCzy chcesz wprowadzić "
            "zmiany do bazy danych?",
            {U8(FTableName)}),
        foundation::kAskYesNoCancel, this);
    if (answer == IDNO) return true;
    if (answer != IDYES) return false;
    int notTaken = 0;
    // Changes that could not be written are never dropped silently: the window stays
    // open with them (the user may still answer Nie to leave them).
    if (WriteChanges(&notTaken) != 1) return false;
    // Some records were not updated although the write went through, so closing needs a second
    // consent.
    if (notTaken > 0)
        return foundation::AskQuestionDlg(
                   kSqlToolFrameCaption,
                   FmtRecords("Próba aktualizacji %d rekordów(u) w tabeli nie powiodła się! Możliwe, że inny użytkownik bądź "
                       "proces dokonał zmian w bazie danych w tym samym czasie.\r\n\r\nCzy mimo to chcesz zakończyć "
                       "pracę programu?", notTaken),
                   foundation::kAskWarnYesNo, this) == IDYES;
    return true;
}

void TSQL_Tool_Frame::BTN_FTP_ConnectClick() {
    if (SqlPanelHooks().showDatabaseSettings) SqlPanelHooks().showDatabaseSettings(this);
    // The settings window may have removed the active server. The name is then still set but finds
    // no profile, and the tree and the data set are dropped because they belong to a server that
    // no longer exists.
    if (!FServerName.empty() && !ActiveProfile()) {
        PMNU_ServerList->setText(T("Wybierz serwer"));
        PMNU_ServerList->setToolTip(T("Wybierz serwer z listy lub utwórz nowy"));
        Tree_Db->clear();
        FreeDataSet();
        FServerName.clear();
    }
}

void TSQL_Tool_Frame::PMNU_Server_ShowPropertiesClick() {
    if (FServerName.empty()) return;
    TDbServerSetting* p = ActiveProfile();
    if (!p) {
        foundation::ShowMessageDlg(foundation::kMsgError, "Błąd!", "Serwer baz danych o takiej nazwie nie istnieje!", this);
        return;
    }
    TFRM_DbServer dlg(this, DbServersList);
    dlg.LoadFromDbServerSetting(*p);
    // The panel finds the active profile by its name, so the name is locked while the properties
    // are edited from here.
    dlg.EDT_FriendlyName->setEnabled(false);
    if (platform::RunModal(dlg) != QDialog::Accepted) return;
    // Copies are taken now, because SaveToDbServerSetting overwrites the same profile and the old
    // values are needed for the comparison.
    const AnsiString host = p->Hostname, db = p->Database;
    const int port = p->Port;
    dlg.SaveToDbServerSetting(*p);
    DbServersList->SaveToRegistry();
    // Only a new host, port or database makes the loaded tree and data out of date; other edits
    // leave them alone. The name has not changed, so force is needed to get past the early return
    // in SelectServer.
    if (!SameTextAscii(host, p->Hostname) || port != p->Port || !SameTextAscii(db, p->Database)) SelectServer(FServerName, true);
}

// --- the tree ---

QTreeWidgetItem* TSQL_Tool_Frame::DatabaseNode() const { return Tree_Db->topLevelItemCount() ? Tree_Db->topLevelItem(0) : nullptr; }

// Gives null unless the current node is a table, so commands that need a table can simply test the
// result.
QTreeWidgetItem* TSQL_Tool_Frame::SelectedTableNode() const {
    QTreeWidgetItem* n = Tree_Db->currentItem();
    return n && n->data(0, Qt::UserRole).toInt() == kNodeTable && n->parent() ? n : nullptr;
}

// Reads the names from the tree, not from the server, so the list is empty until the table list
// has been loaded; EnsureTableListLoaded takes care of that.
std::vector<AnsiString> TSQL_Tool_Frame::TableNames() const {
    std::vector<AnsiString> names;
    if (QTreeWidgetItem* db = DatabaseNode())
        for (int i = 0; i < db->childCount(); ++i)
            if (db->child(i)->data(0, Qt::UserRole).toInt() == kNodeTable) names.push_back(A(db->child(i)->text(0)));
    return names;
}

void TSQL_Tool_Frame::UpdateTreeButtons() {
    const bool table = SelectedTableNode() != nullptr;
    for (QAction* a : {BTN_DbTree_RenameTable, BTN_DbTree_DeleteTable, BTN_DbTree_ShowTableContent, BTN_DbTree_ShowTableStructure})
        a->setEnabled(table);
}

// Fetches the tables and rebuilds the children of the database node. On failure the old children
// stay. It returns false without a message when there is no node or another operation is running.
bool TSQL_Tool_Frame::LoadTableList(QTreeWidgetItem* node) {
    // FBusy is tested before CreateWorker, which would otherwise destroy the worker of the running
    // operation.
    if (!node || FBusy || !CreateWorker(false)) return false;
    const AnsiString text = A(node->text(0));
    const bool ok = RunOperation([&](TDbConnector& w) { w.ListTables(text); }, "Pobieranie listy tabel...",
                                 Fmt("Próba pobrania listy dostępnych tabel z bazy danych \"%s\" nie powiodła się!", {U8(text)}));
    if (ok) {
        std::vector<AnsiString> tables = FWorker->Tables;
        // Sorted without regard to case, so "Orders" stands between "items" and "products" instead
        // of before both.
        std::sort(tables.begin(), tables.end(), [](const AnsiString& a, const AnsiString& b) { return Q(a).compare(Q(b), Qt::CaseInsensitive) < 0; });
        Tree_Db->setUpdatesEnabled(false);
        // takeChildren only detaches the nodes and hands over their ownership, so they have to be
        // deleted here.
        qDeleteAll(node->takeChildren());
        node->setText(0, Q(FHostName) + QStringLiteral(" (") + Q(FDatabaseName) + QStringLiteral(")"));
        for (const AnsiString& t : tables) {
            auto* item = new QTreeWidgetItem(node, {Q(t)});
            item->setData(0, Qt::UserRole, kNodeTable);
            item->setIcon(0, style()->standardIcon(QStyle::SP_FileDialogDetailedView));
            // Fields are loaded later, when the table node is expanded; until then the arrow has
            // to be forced.
            item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
        }
        node->setExpanded(true);
        Tree_Db->setUpdatesEnabled(true);
    }
    // Released after success and failure alike, and only here, because the table names were taken
    // from it above.
    ReleaseWorker();
    return ok;
}

// Reads one table's structure and turns its fields into child nodes. A failed read leaves the node
// as it was.
void TSQL_Tool_Frame::LoadFieldNodes(QTreeWidgetItem* node, bool expand) {
    if (!node || FBusy || !CreateWorker(false)) return;
    const AnsiString table = A(node->text(0));
    if (RunOperation([&](TDbConnector& w) { w.ReadTableStructure({}, table); }, "Pobieranie informacji o polach...",
                     Fmt("Próba pobrania listy pól tabeli \"%s\" nie powiodła się!", {U8(table)}))) {
        FillFieldNodes(node, FWorker->Fields, FWorker->Indexes);
        if (expand) {
            // With signals blocked, expanding the node from code does not call Tree_DbExpanding
            // again.
            const QSignalBlocker block(Tree_Db);
            node->setExpanded(true);
        }
    }
    ReleaseWorker();
}

void TSQL_Tool_Frame::FillFieldNodes(QTreeWidgetItem* node, const TDbFields& fields, const TDbIndexes& indexes) {
    // Noted before the children are removed, so a node that was open with children can be opened
    // again at the end.
    const bool wasExpanded = node->isExpanded() && node->childCount() > 0;
    Tree_Db->setUpdatesEnabled(false);
    qDeleteAll(node->takeChildren());
    for (const TDbField& f : fields.Items) {
        auto* item = new QTreeWidgetItem(node, {Q(f.Name)});
        item->setData(0, Qt::UserRole, kNodeField);
        const bool key = indexes.IsPrimaryKeyField(f.Name);
        // Besides the icon, each field node keeps in the next data role whether it belongs to the
        // primary key.
        item->setData(0, Qt::UserRole + 1, key);
        item->setIcon(0, style()->standardIcon(key ? QStyle::SP_DialogApplyButton : QStyle::SP_FileIcon));
    }
    // The fields are known now, so the arrow depends on real children and no longer on the forced
    // indicator.
    node->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
    if (wasExpanded) {
        const QSignalBlocker block(Tree_Db);
        node->setExpanded(true);
    }
    Tree_Db->setUpdatesEnabled(true);
}

// Loads a node's children at its first expansion. The node is closed again at once, and the
// loading functions open it when they succeed, so a failed load leaves it closed and the next
// expansion tries again.
void TSQL_Tool_Frame::Tree_DbExpanding(QTreeWidgetItem* item) {
    if (item->childCount() > 0) return;
    const int kind = item->data(0, Qt::UserRole).toInt();
    {
        // Shown expanded only once its children are there.
        const QSignalBlocker block(Tree_Db);
        item->setExpanded(false);
    }
    if (kind == kNodeDatabase) LoadTableList(item);
    else if (kind == kNodeTable) LoadFieldNodes(item, true);
}

// Returns true when nothing has to be loaded, which includes a tree with no database node, and
// otherwise the result of loading. A node without children counts as not loaded.
bool TSQL_Tool_Frame::EnsureTableListLoaded() {
    for (int i = 0; i < Tree_Db->topLevelItemCount(); ++i) {
        QTreeWidgetItem* n = Tree_Db->topLevelItem(i);
        if (n->data(0, Qt::UserRole).toInt() == kNodeDatabase && n->childCount() == 0) return LoadTableList(n);
    }
    return true;
}

void TSQL_Tool_Frame::BTN_DbTree_RefreshTableListClick() {
    if (QTreeWidgetItem* n = DatabaseNode()) LoadTableList(n);
}

void TSQL_Tool_Frame::Tree_DbActivate(QTreeWidgetItem* item, bool doubleClick) {
    if (!item || item->data(0, Qt::UserRole).toInt() != kNodeTable || !item->parent()) return;
    const Qt::KeyboardModifiers mods = QGuiApplication::keyboardModifiers();
    // -2 means do nothing, 0 structure, 1 content, and -1 a double click that names neither view.
    // Ctrl is tested before Alt, and both before the double click, so Ctrl with a double click
    // still asks for the structure.
    int view = -2;
    if (mods & Qt::ControlModifier) view = 0;
    else if (mods & Qt::AltModifier) view = 1;
    else if (doubleClick) view = -1;
    if (view == -2) return;
    ShowView(A(item->text(0)), view, false, {}, nullptr);
}

void TSQL_Tool_Frame::Tree_DbMouseDown(const QPoint& pos) {
    QTreeWidgetItem* item = Tree_Db->itemAt(pos);
    if (!item) return;
    // The menu commands work on the current node, so the node under the pointer is made current
    // before its menu opens.
    Tree_Db->setCurrentItem(item);
    const int kind = item->data(0, Qt::UserRole).toInt();
    QMenu* menu = kind == kNodeDatabase ? PMNU_Server : kind == kNodeTable ? PMNU_Table : kind == kNodeField ? PMNU_Field : nullptr;
    if (!menu) return;
    if (menu == PMNU_Table) PMNU_TablePopup();
    // The entry that depends on an open document is addressed by position, so it has to stay first
    // in this menu.
    if (menu == PMNU_Field) menu->actions().value(0)->setEnabled(SqlPanelHooks().hasDocument && SqlPanelHooks().hasDocument());
    // The position given by the signal is relative to the viewport, not to the tree widget, and
    // has to be mapped from there.
    menu->popup(Tree_Db->viewport()->mapToGlobal(pos));
}

void TSQL_Tool_Frame::PMNU_TablePopup() {
    QTreeWidgetItem* n = SelectedTableNode();
    // The entries are found by object name, so renaming one would silently leave it out of the
    // updates below; an entry not found is skipped.
    QAction* show = PMNU_Table->findChild<QAction*>("PMNU_Table_Show");
    QAction* structure = PMNU_Table->findChild<QAction*>("PMNU_Table_ShowStructure");
    QAction* paste = PMNU_Table->findChild<QAction*>("PMNU_Table_CopyNameIntoEditor");
    if (!n) {
        if (show) show->setEnabled(false);
        return;
    }
    const bool shown = SameTextAscii(A(n->text(0)), FTableName);
    // The command for what is already on screen is disabled. With this table shown in mode 1 the
    // content entry is off and the structure entry on; for any other table both are on.
    if (show) show->setEnabled(!(shown && FViewMode == 1));
    if (structure) structure->setEnabled(!(shown && FViewMode == 0));
    if (paste) paste->setEnabled(SqlPanelHooks().hasDocument && SqlPanelHooks().hasDocument());
}

void TSQL_Tool_Frame::SortTreeChildren(QTreeWidgetItem* node) {
    if (node) node->sortChildren(0, Qt::AscendingOrder);
}

// Does nothing unless a document is open and the insert hook is set. The focus moves to the editor
// afterwards, so typing can go on there.
void TSQL_Tool_Frame::InsertText(const AnsiString& text) {
    auto& h = SqlPanelHooks();
    if (!h.hasDocument || !h.hasDocument() || !h.insertIntoActiveDoc) return;
    h.insertIntoActiveDoc(text);
    if (h.focusEditor) h.focusEditor();
}

// A key handled by keyFilter ends here and does not reach the widget's own handling.
bool TSQL_Tool_Frame::eventFilter(QObject* watched, QEvent* event) {
    if (keyFilter(watched, event)) return true;
    return QWidget::eventFilter(watched, event);
}

// Returns true for keys it has dealt with. Only key events pass the first test, which is what
// makes the cast to QKeyEvent valid.
bool TSQL_Tool_Frame::keyFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const bool press = event->type() == QEvent::KeyPress;
    auto& h = SqlPanelHooks();
    const bool doc = h.hasDocument && h.hasDocument();
    if (watched == Tree_Db) {
        QTreeWidgetItem* n = Tree_Db->currentItem();
        const int kind = n ? n->data(0, Qt::UserRole).toInt() : 0;
        if (press && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && key->modifiers() == Qt::NoModifier &&
            (kind == kNodeTable || kind == kNodeField)) {
            // Enter is taken even without an open document, so it does not fall through to the
            // tree's own activation.
            if (doc) InsertText(A(n->text(0)));
            return true;
        }
        if (press && key->key() == Qt::Key_F2 && key->modifiers() == Qt::NoModifier) {
            PMNU_Table_RenameClick();
            return true;
        }
        // Escape acts on release, not on press, and only when there is a document to return to;
        // otherwise the tree gets the key.
        if (!press && key->key() == Qt::Key_Escape && doc) {
            if (h.focusEditor) h.focusEditor();
            return true;
        }
    }
    if (watched == LST_Structure) {
        if (press && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && key->modifiers() == Qt::NoModifier) {
            PMNU_List_Field_CopyNameIntoEditorClick();
            return true;
        }
        if (!press && key->key() == Qt::Key_Escape && doc) {
            if (h.focusEditor) h.focusEditor();
            return true;
        }
    }
    // Delete removes a record only when the grid shows a named table, since a result without a
    // table name has nothing to delete from. While a cell is being edited the key is left to the
    // editor.
    if (watched == Db_Grid && press && key->key() == Qt::Key_Delete && FDataSet && !FTableName.empty() &&
        !Db_Grid->Editing()) {
        if (foundation::AskQuestionDlg(kSqlToolFrameCaption, "Czy na pewno chcesz usunąć wybrany rekord tabeli?", foundation::kAskWarnYesNo,
                                       this) == IDYES)
            PMNU_Grid_DeleteCurrentRecordClick();
        // The key counts as handled after No as well, so the grid does not act on it.
        return true;
    }
    return false;
}

} // namespace database::ui
