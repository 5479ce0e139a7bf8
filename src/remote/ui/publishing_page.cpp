/*
 * Shows the remote work of the program in one page with three views: the server log, the queue of
 * remote tasks and the synchronisation list of the project, beside a toolbar whose buttons follow
 * the view. The data stay in the queue, the synchronisation object and the log; the page hooks
 * into their callbacks on construction, repaints when they report, and unhooks on destruction.
 * User actions go the other way, from toolbar, keys and ticks into those objects. Queue rows are
 * matched to tasks by an id stored in the row, synchronisation rows to their entries by position
 * alone, so a row and its entry must be moved or removed together.
 */
#include "remote/ui/publishing_page.h"

#include <algorithm>
#include <filesystem>

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QColor>
#include <QDesktopServices>
#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include "app/insert_file.h"
#include "app/text_utilities.h"
#include "app/ui/form_translation.h"
#include "app/ui/main_window.h"
#include "app/ui/select_extensions.h"
#include "documents/document_ui.h"
#include "documents/file_objects.h"
#include "documents/file_utilities.h"
#include "foundation/files.h"
#include "foundation/global_options.h"
#include "foundation/paths.h"
#include "foundation/question_sets.h"
#include "foundation/remote_url.h"
#include "foundation/ui/file_dialogs.h"
#include "foundation/ui/help_topics.h"
#include "foundation/ui/task_dialog.h"
#include "panels/ui/bottom_panel.h"
#include "platform/ansi_text.h"
#include "platform/ui/modal_runner.h"
#include "projects/active_project.h"
#include "projects/project_paths.h"
#include "remote/server_log.h"
#include "remote/ui/remote_panel.h"
#include "remote/ui/remote_services.h"

namespace remote::ui {

namespace {

QString PublishingPageQ(const AnsiString& text) { return platform::AnsiToQStringDecodingRefs(text); }
AnsiString PublishingPageA(const QString& text) { return platform::QStringToAnsi(text); }
// Literals here are UTF-8 while AnsiString holds the program's 8-bit text, so a literal with
// Polish letters has to be converted before it goes into a row.
AnsiString Txt(const char* utf8) { return platform::Utf8ToAnsi(utf8); }

// A log line as shown: the program's own notes in it (a server list's name, "disconnected")
// in the interface language, the server's replies as they came.
QString ShownLogLine(const AnsiString& line) { return app::TranslateFormText(PublishingPageQ(line)); }

// The QPointer becomes null by itself when the page is deleted with its parent, so callers see
// null rather than a dangling pointer.
QPointer<TPublishingPage>& Page() {
    static QPointer<TPublishingPage> page;
    return page;
}

constexpr int kIdRole = Qt::UserRole;          // queue rows: the task's id
constexpr int kUntickedRole = Qt::UserRole + 1;  // sync rows: unticked when the list was built

// Works byte by byte. The unsigned char parameter matters: std::tolower is undefined for the
// negative values that plain char gives to non-ASCII letters.
AnsiString LowerCopy(AnsiString s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// The extension of the name after the last "/", with its dot; empty without one.
AnsiString ExtensionOf(const AnsiString& path) {
    // The folder part is cut off first so that a dot in a folder name does not count.
    // "/a.b/readme" gives an empty string, "x.tar.gz" gives ".gz" and ".htaccess" gives the whole
    // name.
    const AnsiString name = foundation::ExtractUrlFileName(path);
    const size_t dot = name.rfind('.');
    return dot == AnsiString::npos ? AnsiString() : name.substr(dot);
}

// Keeps the final slash, so a file name can be appended directly: "/w/css/a.css" gives "/w/css/".
// A path without a slash gives an empty string.
AnsiString LocalFolderOf(const AnsiString& path) {
    const size_t slash = path.rfind('/');
    return slash == AnsiString::npos ? AnsiString() : path.substr(0, slash + 1);
}

// The task kind is the index into the names, so their order must follow the kind numbers; a kind
// outside 0 to 5 gets an empty icon.
QIcon KindIcon(int kind) {
    static const char* const names[] = {"go-up", "go-down", "edit-delete", "edit-rename", "folder-new", "document-properties"};
    return kind >= 0 && kind < 6 ? QIcon::fromTheme(names[kind]) : QIcon();
}

// Shortens a path inside the active project to the part after its root. With the root "/w/site/"
// the final slash is dropped first, so "/w/site/css/a.css" becomes "/css/a.css" and keeps its
// leading slash. OpenRow expands this caption back into a path.
AnsiString SyncCaption(const TProjectSyncItem& item) {
    AnsiString path = item.LocalPath;
    if (const projects::TProject* p = projects::ActiveProject()) {
        AnsiString root = p->RootDir;
        if (!root.empty() && root.back() == '/') root.pop_back();
        // The size test leaves the root folder itself with its full path, as it would otherwise
        // get an empty caption.
        if (!root.empty() && path.compare(0, root.size(), root) == 0 && path.size() > root.size()) path = path.substr(root.size());
    }
    return path;
}

// Opens the file as a document (Shift, or an editable kind) or inserts a reference to it.
void OpenOrReference(const AnsiString& path, bool shift) {
    documents::TFileObjects& docs = documents::FileObjects();
    documents::RefreshDocumentUi(docs);
    if (shift || foundation::IsRemotePath(path) || app::IsEditableFileType(path)) {
        // A document that is already open is brought to the front instead of being opened a second
        // time.
        const int open = docs.IndexOfFile(path);
        if (open >= 0)
            docs.SelectDocument(open);
        else
            docs.OpenDocument(path, true);
        return;
    }
    // Reached only by local files of a kind the program does not edit, and only without Shift.
    app::InsertFileIntoDoc(path, false);
}

} // namespace

// The scheme depends on two fields: DAV or FTP, and whether the security mode is non-zero. A DAV
// task with mode 0 gets the http scheme, with another mode https. The path is appended as it
// stands, so it has to bring its own leading slash.
AnsiString QueueTaskAddress(const TFtpQueueItem& item, const AnsiString& path) {
    const char* scheme = item.IsDav ? (item.ServerSecurityMode != 0 ? "https://" : "http://")
                                    : (item.ServerSecurityMode != 0 ? "ftps://" : "ftp://");
    return AnsiString(scheme) + item.ServerName + path;
}

// Turns a task into the texts of one row, without touching widgets. OpenRow later joins the name
// and folder cells to a path again, so the two must stay parts of the same path.
TQueueRow QueueRowOf(const TFtpQueueItem& item) {
    TQueueRow row;
    row.id = item.Id;
    row.kind = item.TaskKind;
    row.status = item.Status;
    // For kind 0 the local file is the source and the server address the target. For the other
    // kinds the row is named after the remote path.
    if (item.TaskKind == 0) {
        row.name = foundation::ExtractUrlFileName(item.LocalPath);
        row.folder = LocalFolderOf(item.LocalPath);
        row.target = QueueTaskAddress(item, item.RemotePath);
    } else {
        row.name = foundation::ExtractUrlFileName(item.RemotePath);
        const size_t slash = item.RemotePath.rfind('/');
        // The folder keeps its final slash because OpenRow joins a remote folder and the name
        // without adding one.
        row.folder = QueueTaskAddress(item, slash == AnsiString::npos ? AnsiString() : item.RemotePath.substr(0, slash + 1));
        // Kind 2 is a deletion and has no local target, so a note stands in its place.
        row.target = item.TaskKind == 2 ? Txt("(usunięcie)") : item.LocalPath;
    }
    // A size of -1 means that it is not known; it is shown as "n/d", as for a folder, instead of
    // being formatted as a number.
    row.size = item.IsDirectory || item.FileSize == -1 ? AnsiString("n/d") : documents::FormatFileSize(item.FileSize, false);
    return row;
}

// Gives SelectByExtension the extensions to offer. The comparison is exact, so ".JPG" and ".jpg"
// are both listed, though the later matching ignores case and either one picks both kinds of row.
std::vector<AnsiString> CollectSyncExtensions(const std::vector<TProjectSyncItem>& items) {
    std::vector<AnsiString> out;
    for (const TProjectSyncItem& item : items) {
        // Folder entries are left out, since a folder called "v1.2" would otherwise offer ".2" as
        // an extension.
        if (item.Action == kSyncCreateLocalFolder || item.Action == kSyncCreateRemoteFolder ||
            item.Action == kSyncDeleteRemoteFolder)
            continue;
        // An entry without a local path is judged by its remote name.
        const AnsiString ext = ExtensionOf(item.LocalPath.empty() ? item.RemotePath : item.LocalPath);
        if (!ext.empty()) out.push_back(ext);
    }
    // std::unique drops only equal neighbours, so the sort has to come first.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

// Works on plain captions and ticks, so the rules do not depend on the widget. The flag all
// overrides the chosen extensions, and invert overrides tick. Take a.css and b.js, both ticked,
// with ".css" chosen: ticking leaves only a.css ticked, while unticking or inverting leaves only
// b.js ticked.
void SelectSyncItemsByExtension(const std::vector<AnsiString>& captions, std::vector<bool>& ticks,
                                const std::vector<AnsiString>& chosen, bool tick, bool invert, bool all) {
    // Gives ticks one place per caption, so the indexing below stays in range; places that were
    // missing start unticked.
    ticks.resize(captions.size(), false);
    std::vector<AnsiString> wanted;
    for (const AnsiString& e : chosen) wanted.push_back(LowerCopy(e));
    for (size_t i = 0; i < captions.size(); ++i) {
        if (all) {
            ticks[i] = invert ? !ticks[i] : tick;
            continue;
        }
        const bool match = std::find(wanted.begin(), wanted.end(), LowerCopy(ExtensionOf(captions[i]))) != wanted.end();
        if (invert) {
            if (match) ticks[i] = !ticks[i];
        } else if (tick) {
            // Ticking sets the row to the result of the match, so rows of other extensions lose
            // their ticks. Unticking below touches matching rows only.
            ticks[i] = match;
        } else if (match) {
            ticks[i] = false;
        }
    }
}

// Keeps references to the services and the synchronisation, which must therefore outlive the page.
// The order matters: the widgets and the visibility groups have to exist before the callbacks are
// set and before ShowView runs at the end.
TPublishingPage::TPublishingPage(QWidget* parent, TRemoteServices& services, TProjectSync& sync)
    : QWidget(parent), services_(services), sync_(sync) {
    setObjectName("OBAR_FileTransfer");
    // Makes this page the one that PublishingPage and ShowPublishingView find; a page built later
    // would take its place.
    Page() = this;
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    views_ = new QStackedWidget(this);
    row->addWidget(views_, 1);

    const auto list = [this](QWidget* owner, const char* name, const QString& hint, const QStringList& headers) {
        auto* l = new QTreeWidget(owner);
        l->setObjectName(name);
        l->setRootIsDecorated(false);
        l->setSelectionMode(QAbstractItemView::ExtendedSelection);
        l->setSelectionBehavior(QAbstractItemView::SelectRows);
        l->setEditTriggers(QAbstractItemView::NoEditTriggers);
        l->setToolTip(hint);
        l->setHeaderLabels(headers);
        // The header does not react to clicks. The order of rows carries meaning here, because a
        // synchronisation row is tied to its entry by its index.
        l->header()->setSectionsClickable(false);
        // Sends the keys of both lists through eventFilter, which handles Delete, Ctrl+A and Space
        // before the tree sees them.
        l->installEventFilter(this);
        return l;
    };
    // The label and the bar are references to pointers, so the call fills the page's own members
    // while it returns only the strip that holds them.
    const auto strip = [](QWidget* owner, QLabel*& label, QProgressBar*& bar, const char* labelName, const char* barName) {
        auto* s = new QWidget(owner);
        s->setFixedHeight(22);
        auto* h = new QHBoxLayout(s);
        h->setContentsMargins(2, 0, 2, 0);
        label = new QLabel(s);
        label->setObjectName(labelName);
        bar = new QProgressBar(s);
        bar->setObjectName(barName);
        bar->setFixedWidth(120);
        bar->setRange(0, 100);
        bar->setValue(0);
        h->addWidget(label, 1);
        h->addWidget(bar);
        return s;
    };

    PNL_FtpQueue = new QWidget(views_);
    PNL_FtpQueue->setObjectName("PNL_FtpQueue");
    auto* queueBox = new QVBoxLayout(PNL_FtpQueue);
    queueBox->setContentsMargins(0, 0, 0, 0);
    LST_FtpQueue = list(PNL_FtpQueue, "LST_FtpQueue", tr("Kolejka zadań do wykonania na serwerze"),
                        {tr("Nazwa pliku"), tr("Ścieżka"), tr("Docelowo"), tr("Rozmiar"), tr("Status")});
    LST_FtpQueue->header()->resizeSection(0, 150);
    LST_FtpQueue->header()->resizeSection(2, 155);
    LST_FtpQueue->header()->resizeSection(3, 70);
    queueBox->addWidget(LST_FtpQueue, 1);
    queueBox->addWidget(strip(PNL_FtpQueue, LBL_Status, ProgressBar_1, "LBL_Status", "ProgressBar_1"));
    views_->addWidget(PNL_FtpQueue);

    MEM_FtpLog = new QPlainTextEdit(views_);
    MEM_FtpLog->setObjectName("MEM_FtpLog");
    MEM_FtpLog->setReadOnly(true);
    MEM_FtpLog->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The log can take focus by a click, for copying text, but is skipped when the user moves
    // through the window with Tab.
    MEM_FtpLog->setFocusPolicy(Qt::ClickFocus);
    MEM_FtpLog->viewport()->setCursor(Qt::ArrowCursor);
    MEM_FtpLog->setToolTip(tr("Podgląd komunikacji z serwerami FTP"));
    // Beyond 1000 lines the oldest are dropped from the top, which bounds the memory the view
    // needs in a long session.
    MEM_FtpLog->setMaximumBlockCount(1000);
    views_->addWidget(MEM_FtpLog);

    PNL_FtpPublishing = new QWidget(views_);
    PNL_FtpPublishing->setObjectName("PNL_FtpPublishing");
    auto* syncBox = new QVBoxLayout(PNL_FtpPublishing);
    syncBox->setContentsMargins(0, 0, 0, 0);
    LST_SyncItems = list(PNL_FtpPublishing, "LST_SyncItems", tr("Lista elementów do aktualizacji"),
                         {tr("Nazwa pliku"), tr("Lokalna kopia"), tr("Zdalna kopia"), tr("Czynność"), tr("Status"), tr("Serwer")});
    LST_SyncItems->header()->resizeSection(0, 150);
    LST_SyncItems->header()->resizeSection(3, 100);
    LST_SyncItems->header()->resizeSection(4, 90);
    syncBox->addWidget(LST_SyncItems, 1);
    syncBox->addWidget(strip(PNL_FtpPublishing, LBL_FtpPublishing_Status, ProgressBar_FtpPublishing,
                             "LBL_FtpPublishing_Status", "ProgressBar_FtpPublishing"));
    views_->addWidget(PNL_FtpPublishing);

    // The toolbar at the right edge.
    TBT_FileTransfer_TB = new QToolBar(this);
    TBT_FileTransfer_TB->setObjectName("TBT_FileTransfer_TB");
    TBT_FileTransfer_TB->setOrientation(Qt::Vertical);
    TBT_FileTransfer_TB->setToolButtonStyle(Qt::ToolButtonTextOnly);
    const auto item = [this](const char* name, const QString& caption, const QString& hint) {
        auto* a = new QAction(caption, this);
        a->setObjectName(name);
        a->setToolTip(hint);
        return a;
    };
    auto* views = new QMenu(this);
    auto* group = new QActionGroup(this);
    BTN_FtpQueue_View_ServerLog = item("BTN_FtpQueue_View_ServerLog", tr("Log serwera"), tr("Wyświetl podgląd zapisu komunikacji z serwerem"));
    BTN_FtpQueue_View_FtpQueue = item("BTN_FtpQueue_View_FtpQueue", tr("Kolejka plików"), tr("Wyświetl kolejkę zdalnych operacji"));
    BTN_FtpQueue_View_SyncItems = item("BTN_FtpQueue_View_SyncItems", tr("Synchronizacja projektu"),
                                       tr("Wyświetl listę elementów przeznaczonych do synchronizacji"));
    int index = 0;
    // The position in this list is the view number that ShowView expects, and the arrays in
    // ShowView and MirrorPanelItems use the same order. The four places have to change together.
    for (QAction* a : {BTN_FtpQueue_View_ServerLog, BTN_FtpQueue_View_FtpQueue, BTN_FtpQueue_View_SyncItems}) {
        a->setCheckable(true);
        group->addAction(a);
        views->addAction(a);
        // The index is captured by value because the loop changes it. The signal triggered comes
        // from a user's choice and not from setChecked, so ShowView can check the item without
        // calling itself again.
        connect(a, &QAction::triggered, this, [this, index] { ShowView(index); });
        ++index;
    }
    BTN_FtpQueue_View_FtpQueue->setChecked(true);
    BTN_FtpQueue_View = new QToolButton(TBT_FileTransfer_TB);
    BTN_FtpQueue_View->setObjectName("BTN_FtpQueue_View");
    BTN_FtpQueue_View->setText(tr("Widok"));
    BTN_FtpQueue_View->setToolTip(tr("Przełączenie widoku zakładki \"Operacje publikowania\""));
    BTN_FtpQueue_View->setMenu(views);
    BTN_FtpQueue_View->setPopupMode(QToolButton::InstantPopup);
    TBT_FileTransfer_TB->addWidget(BTN_FtpQueue_View);
    // The separators are kept in variables so that ShowView can hide them with the buttons they
    // divide.
    QAction* sep14 = TBT_FileTransfer_TB->addSeparator();

    app::TMainFormx* window = panels::ui::DownPanelsWindow();
    // The main window's own command is used when there is one, so both places share its state.
    // Otherwise the page makes an action of its own, and only that one is connected here.
    BTN_FtpQueue_Start = window ? window->Action("ACT_FTP_StartQueue") : nullptr;
    if (!BTN_FtpQueue_Start) {
        BTN_FtpQueue_Start = item("BTN_FtpQueue_Start", tr("Uruchom kolejkę plików"), tr("Uruchom kolejkę plików do przesłania"));
        connect(BTN_FtpQueue_Start, &QAction::triggered, this, [this] { services_.queue.StartQueue(); });
    }
    BTN_FtpQueue_Stop = item("BTN_FtpQueue_Stop", tr("Stop"), tr("Zatrzymaj wykonywanie kolejki"));
    BTN_FtpPublishing_Start = item("BTN_FtpPublishing_Start", tr("Rozpocznij synchronizację"), tr("Rozpocznij synchronizację"));
    BTN_FtpPublishing_Stop = item("BTN_FtpPublishing_Stop", tr("Zatrzymaj synchronizację"), tr("Zatrzymaj synchronizację"));
    BTN_FtpPublishing_Select = item("BTN_FtpPublishing_Select", tr("Zaznacz/odznacz wg rozszerzeń"), tr("Zaznacz/odznacz wg rozszerzeń"));
    BTN_FtpQueue_MoveUp = item("BTN_FtpQueue_MoveUp", tr("Przesuń w górę"), tr("Przesunięcie zaznaczonego elementu w górę"));
    BTN_FtpQueue_MoveDown = item("BTN_FtpQueue_MoveDown", tr("Przesuń w dół"), tr("Przesunięcie zaznaczonego elementu w dół"));
    BTN_FtpQueue_Remove = item("BTN_FtpQueue_Remove", tr("Usunięcie pozycji"), tr("Usuń bieżącą pozycję z kolejki"));
    BTN_FtpQueue_Clear = item("BTN_FtpQueue_Clear", tr("Usunięcie całej kolejki"), tr("Usunięcie wszystkich pozycji z kolejki"));
    BTN_FtpPublishing_Remove = item("BTN_FtpPublishing_Remove", tr("Usunięcie pozycji"),
                                    tr("Usuń bieżącą pozycję z listy plików przeznaczonych do synchronizacji"));
    BTN_FtpPublishing_Clear = item("BTN_FtpPublishing_Clear", tr("Usunięcie całej listy"),
                                   tr("Usunięcie całej listy plików przeznaczonych do synchronizacji"));
    BTN_FtpPublishing_ExportHtml = item("BTN_FtpPublishing_ExportHtml", tr("Eksport do HTML"), tr("Eksportuj raport synchronizacji do pliku HTML"));
    BTN_FtpPublishing_ExportTxt = item("BTN_FtpPublishing_ExportTxt", tr("Eksport do TXT"), tr("Eksportuj raport synchronizacji do pliku TXT"));
    QAction* help = item("TBItem14", tr("Pomoc"), tr("Pomoc do zakładki"));
    BTN_FtpQueue_Stop->setEnabled(false);
    BTN_FtpPublishing_Stop->setEnabled(false);

    TBT_FileTransfer_TB->addAction(BTN_FtpQueue_Start);
    TBT_FileTransfer_TB->addAction(BTN_FtpQueue_Stop);
    TBT_FileTransfer_TB->addAction(BTN_FtpPublishing_Start);
    TBT_FileTransfer_TB->addAction(BTN_FtpPublishing_Stop);
    // This separator is in no visibility group and stays in all three views.
    TBT_FileTransfer_TB->addSeparator();
    TBT_FileTransfer_TB->addAction(BTN_FtpPublishing_Select);
    QAction* sep12 = TBT_FileTransfer_TB->addSeparator();
    TBT_FileTransfer_TB->addAction(BTN_FtpQueue_MoveUp);
    TBT_FileTransfer_TB->addAction(BTN_FtpQueue_MoveDown);
    QAction* sep13 = TBT_FileTransfer_TB->addSeparator();
    TBT_FileTransfer_TB->addAction(BTN_FtpQueue_Remove);
    TBT_FileTransfer_TB->addAction(BTN_FtpQueue_Clear);
    QAction* sep15 = TBT_FileTransfer_TB->addSeparator();
    TBT_FileTransfer_TB->addAction(BTN_FtpPublishing_Remove);
    TBT_FileTransfer_TB->addAction(BTN_FtpPublishing_Clear);
    QAction* sep17 = TBT_FileTransfer_TB->addSeparator();
    TBT_FileTransfer_TB->addAction(BTN_FtpPublishing_ExportHtml);
    TBT_FileTransfer_TB->addAction(BTN_FtpPublishing_ExportTxt);
    TBT_FileTransfer_TB->addAction(help);
    row->addWidget(TBT_FileTransfer_TB);

    // These groups decide what ShowView hides: the first is gone only in the log view, the second
    // shows only with the queue, the third only with the synchronisation list. The view button and
    // the help item are in none and stay visible, as would a new action that is not added to a
    // group.
    queueAndSyncItems_ = {sep14, sep12, BTN_FtpQueue_MoveUp, BTN_FtpQueue_MoveDown, sep13};
    queueItems_ = {BTN_FtpQueue_Start, BTN_FtpQueue_Stop, BTN_FtpQueue_Remove, BTN_FtpQueue_Clear};
    syncItems_ = {BTN_FtpPublishing_Start, BTN_FtpPublishing_Stop,   BTN_FtpPublishing_Select,    sep15,
                  BTN_FtpPublishing_Remove, BTN_FtpPublishing_Clear, sep17, BTN_FtpPublishing_ExportHtml,
                  BTN_FtpPublishing_ExportTxt};

    connect(BTN_FtpQueue_Stop, &QAction::triggered, this, [this] { services_.queue.StopQueue(); });
    connect(BTN_FtpPublishing_Start, &QAction::triggered, this, [this] { StartSync(); });
    connect(BTN_FtpPublishing_Stop, &QAction::triggered, this, [this] { StopSync(); });
    connect(BTN_FtpPublishing_Select, &QAction::triggered, this, [this] { SelectByExtension(); });
    connect(BTN_FtpQueue_MoveUp, &QAction::triggered, this, [this] { MoveRow(true); });
    connect(BTN_FtpQueue_MoveDown, &QAction::triggered, this, [this] { MoveRow(false); });
    connect(BTN_FtpQueue_Remove, &QAction::triggered, this, [this] { RemoveQueueRows(); });
    connect(BTN_FtpQueue_Clear, &QAction::triggered, this, [this] { ClearQueue(); });
    connect(BTN_FtpPublishing_Remove, &QAction::triggered, this, [this] { RemoveSyncRows(); });
    connect(BTN_FtpPublishing_Clear, &QAction::triggered, this, [this] { ClearSync(); });
    connect(BTN_FtpPublishing_ExportHtml, &QAction::triggered, this, [this] { ExportReport(1); });
    connect(BTN_FtpPublishing_ExportTxt, &QAction::triggered, this, [this] { ExportReport(2); });
    connect(help, &QAction::triggered, this, [] { foundation::OpenHelpTopic(200); });
    // The Shift key is read at the moment of the double click and makes the file open as a
    // document whatever its type.
    connect(LST_FtpQueue, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* row) { OpenRow(row, QApplication::keyboardModifiers() & Qt::ShiftModifier); });
    connect(LST_SyncItems, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* row) { OpenRow(row, QApplication::keyboardModifiers() & Qt::ShiftModifier); });
    // A tick given by the user goes into the entry the runner reads.
    connect(LST_SyncItems, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* row, int column) {
        // Ticks are in column 0. Writing a status into column 4 raises the same signal and must
        // not be taken for a tick.
        if (column != 0) return;
        // The row's index is also the index of its entry; the range test below covers a moment
        // when the two lists differ in length.
        const int i = LST_SyncItems->indexOfTopLevelItem(row);
        if (i >= 0 && i < static_cast<int>(sync_.Items.size()))
            sync_.Items[static_cast<size_t>(i)].Checked = row->checkState(0) == Qt::Checked;
    });

    // The queue and the synchronisation report here while the page lives.
    services_.queue.OnChange = [this] { RefreshQueueList(); };
    services_.queue.OnRunStateChange = [this] { QueueRunStateChanged(); };
    services_.queue.OnItemRemoved = [this](int id) { QueueItemRemoved(id); };
    services_.queue.OnItemStatus = [this](int id, const AnsiString& text) { QueueItemStatusChanged(id, text); };
    sync_.OnStateChange = [this] { SyncRunStateChanged(); };
    sync_.OnItemStatus = [this](int i, const AnsiString& text) { SyncItemStatusChanged(i, text); };
    // While the page lives, the tick is read from the row itself, through the reference the
    // callback receives.
    sync_.OnIsItemChecked = [this](int i, bool& checked) { checked = SyncItemChecked(i); };
    ServerLog().OnLine = [this](const AnsiString& line) { AppendLogLine(line); };

    // The queue and the synchronisation exist before the page and may already hold tasks or be
    // running, so their present state is drawn once without waiting for a callback.
    RefreshQueueList();
    QueueRunStateChanged();
    SyncRunStateChanged();
    ShowView(viewQueue);
}

// The callbacks above capture this, so they have to be removed before the page is gone; the next
// report would otherwise call into a deleted object.
TPublishingPage::~TPublishingPage() {
    services_.queue.OnChange = nullptr;
    services_.queue.OnRunStateChange = nullptr;
    services_.queue.OnItemRemoved = nullptr;
    services_.queue.OnItemStatus = nullptr;
    sync_.OnStateChange = nullptr;
    sync_.OnItemStatus = nullptr;
    // The runner then reads the entries' own ticks.
    sync_.OnIsItemChecked = [&sync = sync_](int i, bool& checked) {
        checked = i >= 0 && i < static_cast<int>(sync.Items.size()) && sync.Items[static_cast<size_t>(i)].Checked;
    };
    ServerLog().OnLine = nullptr;
}

// Switches the stacked widget, the check marks and the toolbar together, so a change of view
// should go through here and not through views_ directly.
void TPublishingPage::ShowView(int view) {
    // A number out of range goes to the nearest view, for example 7 to 2, which keeps the index
    // into the array below valid.
    view_ = std::clamp(view, 0, 2);
    QAction* items[] = {BTN_FtpQueue_View_ServerLog, BTN_FtpQueue_View_FtpQueue, BTN_FtpQueue_View_SyncItems};
    items[view_]->setChecked(true);
    if (view_ == viewServerLog) {
        // The log is filled anew each time it is shown, because AppendLogLine drops lines that
        // arrive while another view is open.
        MEM_FtpLog->clear();
        QStringList lines;
        for (const AnsiString& line : ServerLog().Lines()) lines << ShownLogLine(line);
        MEM_FtpLog->setPlainText(lines.join('\n'));
        QFont font("Consolas");
        // Where Consolas is not installed, the hint makes Qt choose another fixed-width font.
        font.setStyleHint(QFont::Monospace);
        MEM_FtpLog->setFont(font);
        // Scrolls to the end, where the newest lines are.
        MEM_FtpLog->verticalScrollBar()->setValue(MEM_FtpLog->verticalScrollBar()->maximum());
        views_->setCurrentWidget(MEM_FtpLog);
    } else {
        views_->setCurrentWidget(view_ == viewQueue ? PNL_FtpQueue : PNL_FtpPublishing);
    }
    MirrorPanelItems();
    // Repainting is held back while the items change, so the toolbar does not flicker through the
    // steps between two views.
    TBT_FileTransfer_TB->setUpdatesEnabled(false);
    for (QAction* a : queueAndSyncItems_) a->setVisible(view_ != viewServerLog);
    for (QAction* a : queueItems_) a->setVisible(view_ == viewQueue);
    for (QAction* a : syncItems_) a->setVisible(view_ == viewSync);
    TBT_FileTransfer_TB->setUpdatesEnabled(true);
}

// Repeats the current view in the menu of the remote panel. The panel may not exist, and an action
// it does not have is passed over.
void TPublishingPage::MirrorPanelItems() {
    TFTP_Frame* panel = RemotePanel();
    if (!panel) return;
    const char* names[] = {"PMNU_FTP_Downpanel_ServerLog", "PMNU_FTP_Downpanel_FtpQueue", "PMNU_FTP_Downpanel_FtpSync"};
    for (int i = 0; i < 3; ++i)
        if (QAction* a = panel->findChild<QAction*>(names[i])) {
            // Checking an action has no effect unless it is checkable, so this has to come first.
            a->setCheckable(true);
            a->setChecked(i == view_);
        }
}

// Nothing is lost when another view is open: the log keeps its own lines, and ShowView reads them
// from there.
void TPublishingPage::AppendLogLine(const AnsiString& line) {
    if (view_ == viewServerLog) MEM_FtpLog->appendPlainText(ShownLogLine(line));
}

// Rebuilds the rows from the queue and then restores the selection and the scroll position.
// Pointers to old rows are invalid afterwards, so a caller that needs something from a row has to
// read it before.
void TPublishingPage::RefreshQueueList() {
    QTreeWidget* l = LST_FtpQueue;
    // The row at the top edge is noted before the list is cleared, since clearing deletes the
    // items; in an empty list there is none and the position counts as 0.
    QTreeWidgetItem* topItem = l->itemAt(0, 0);
    const int top = topItem ? l->indexOfTopLevelItem(topItem) : 0;
    // The selection is remembered by task id and not by index, so it follows a task that has moved
    // and lapses for one that has gone.
    std::vector<int> selected;
    for (QTreeWidgetItem* row : l->selectedItems()) selected.push_back(row->data(0, kIdRole).toInt());
    l->setUpdatesEnabled(false);
    l->clear();
    TFtpQueue& queue = services_.queue;
    for (int i = 0; i < queue.GetCount(); ++i) {
        const TQueueRow r = QueueRowOf(*queue.GetItem(i));
        auto* row = new QTreeWidgetItem(l, {PublishingPageQ(r.name), PublishingPageQ(r.folder), PublishingPageQ(r.target), PublishingPageQ(r.size), PublishingPageQ(r.status)});
        row->setIcon(0, KindIcon(r.kind));
        row->setData(0, kIdRole, r.id);
        row->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
        if (std::find(selected.begin(), selected.end(), r.id) != selected.end()) row->setSelected(true);
    }
    l->setUpdatesEnabled(true);
    // After clearing, the list stands at its top, and scrolling to a row moves only as far as
    // needed. The target is therefore the last row of the old page: with row 10 on top and room
    // for 10 rows, scrolling to row 19 brings row 10 to the top again. In a shorter list the
    // target is its last row.
    if (top > 0 && l->topLevelItemCount() > 0) {
        // The row height can come back as -1 when there is nothing to measure; the lower limit of
        // 1 keeps the division below valid.
        const int rowHeight = std::max(1, l->sizeHintForRow(0));
        const int visible = std::max(1, l->viewport()->height() / rowHeight);
        const int last = std::min(top + visible - 1, l->topLevelItemCount() - 1);
        l->scrollToItem(l->topLevelItem(last));
    }
}

// Called for progress as well as for start and stop, so it sets the label, bar and buttons from
// the queue's present state and keeps nothing between calls.
void TPublishingPage::QueueRunStateChanged() {
    TFtpQueue& queue = services_.queue;
    const bool running = queue.Running();
    LBL_Status->setText(running ? "  " + PublishingPageQ(queue.ProgressText()) : QString());
    ProgressBar_1->setValue(running ? std::clamp(queue.ProgressValue(), 0, 100) : 0);
    // Only the page's own action is switched here, recognised by its name. An action borrowed from
    // the main window is left as it is.
    if (BTN_FtpQueue_Start->objectName() == "BTN_FtpQueue_Start") BTN_FtpQueue_Start->setEnabled(!running);
    BTN_FtpQueue_Stop->setEnabled(running);
    if (TFTP_Frame* panel = RemotePanel()) {
        // Unlike the toolbar button, the panel's menu item also needs at least one task in the
        // queue.
        if (QAction* a = panel->findChild<QAction*>("PMNU_FTP_Downpanel_StartQueue"))
            a->setEnabled(!running && queue.GetCount() > 0);
        if (QAction* a = panel->findChild<QAction*>("PMNU_FTP_Downpanel_StopQueue")) a->setEnabled(running);
    }
}

// Changes one cell and scrolls to it instead of rebuilding the list, so the selection stays. An id
// without a row is ignored.
void TPublishingPage::QueueItemStatusChanged(int id, const AnsiString& text) {
    for (int i = 0; i < LST_FtpQueue->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = LST_FtpQueue->topLevelItem(i);
        if (row->data(0, kIdRole).toInt() != id) continue;
        row->setText(4, PublishingPageQ(text));
        LST_FtpQueue->scrollToItem(row);
        return;
    }
}

// Does nothing when the row is already gone, as after RemoveQueueRows, which takes its rows out
// itself.
void TPublishingPage::QueueItemRemoved(int id) {
    for (int i = 0; i < LST_FtpQueue->topLevelItemCount(); ++i)
        if (LST_FtpQueue->topLevelItem(i)->data(0, kIdRole).toInt() == id) {
            // takeTopLevelItem hands the item over to the caller, so it has to be deleted here.
            delete LST_FtpQueue->takeTopLevelItem(i);
            return;
        }
}

// Rows are removed first and tasks afterwards, from a list of ids. A callback raised by the queue
// therefore cannot change the tree while the loop walks through it.
void TPublishingPage::RemoveQueueRows() {
    QTreeWidget* l = LST_FtpQueue;
    if (l->selectedItems().isEmpty()) return;
    TFtpQueue& queue = services_.queue;
    const bool running = queue.Running();
    std::vector<int> ids;
    l->setUpdatesEnabled(false);
    // Goes from the bottom up, so a removal does not shift the rows still to be checked.
    for (int i = l->topLevelItemCount() - 1; i >= 0; --i) {
        QTreeWidgetItem* row = l->topLevelItem(i);
        if (!row->isSelected()) continue;
        ids.push_back(row->data(0, kIdRole).toInt());
        // While the queue runs, row 0 is the task being carried out and stays in view. Its id is
        // still passed on, so that the queue gives the answer.
        if (!(running && i == 0)) delete l->takeTopLevelItem(i);
    }
    l->setUpdatesEnabled(true);
    // The queue itself refuses the task being run and says so.
    for (int id : ids) queue.RemoveItem(id, true);
    // Saved once after the loop and not for each task.
    queue.SaveQueue();
}

void TPublishingPage::ClearQueue() {
    QTreeWidget* l = LST_FtpQueue;
    if (l->topLevelItemCount() == 0) return;
    // Only the answer 1, yes, goes on; closing the question in another way keeps the queue.
    if (foundation::AskQuestionDlg("", "Czy na pewno chcesz usunąć całą kolejkę plików?", foundation::kAskYesNo, this) != 1)
        return;
    // During a run the first row, the task in progress, is kept: five rows shrink to one, while an
    // idle queue shrinks to none.
    const bool running = services_.queue.Running();
    l->setUpdatesEnabled(false);
    while (l->topLevelItemCount() > (running ? 1 : 0)) delete l->takeTopLevelItem(l->topLevelItemCount() - 1);
    l->setUpdatesEnabled(true);
    services_.queue.ClearQueue();
}

// Rebuilds the list from sync_.Items in the same order, which is what makes a row index valid as
// an entry index. Has to be called after the entries are replaced from outside.
void TPublishingPage::ShowSyncItems() {
    QTreeWidget* l = LST_SyncItems;
    // Without this, filling the rows would raise itemChanged and the handler from the constructor
    // would write half-built ticks back into the entries.
    const QSignalBlocker block(l);
    l->setUpdatesEnabled(false);
    l->clear();
    for (const TProjectSyncItem& item : sync_.Items) {
        auto* row = new QTreeWidgetItem(l, {PublishingPageQ(SyncCaption(item)), PublishingPageQ(TProjectSync::LocalDescription(item)),
                                            PublishingPageQ(TProjectSync::RemoteDescription(item)), PublishingPageQ(TProjectSync::ActionText(item.Action)),
                                            PublishingPageQ(item.StatusText), PublishingPageQ(sync_.ServerName)});
        row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
        row->setCheckState(0, item.Checked ? Qt::Checked : Qt::Unchecked);
        row->setData(0, kUntickedRole, !item.Checked);
        // Red marks the rows that were unticked when the list was filled; ticking one later does
        // not change its colour.
        if (!item.Checked)
            for (int c = 0; c < 6; ++c) row->setForeground(c, QColor(Qt::red));
    }
    l->setUpdatesEnabled(true);
    // Brings the synchronisation view to the front, so a caller need not switch to it.
    ShowView(viewSync);
}

// Locks starting and selecting by extension during a run. The remove button stays enabled, and
// RemoveSyncRows does its own check.
void TPublishingPage::SyncRunStateChanged() {
    const bool running = sync_.Running();
    LBL_FtpPublishing_Status->setText(running ? PublishingPageQ(sync_.ProgressText()) : QString());
    ProgressBar_FtpPublishing->setValue(running ? std::clamp(sync_.ProgressValue(), 0, 100) : 0);
    BTN_FtpPublishing_Select->setEnabled(!running);
    BTN_FtpPublishing_Start->setEnabled(!running);
    BTN_FtpPublishing_Stop->setEnabled(running);
}

void TPublishingPage::SyncItemStatusChanged(int index, const AnsiString& text) {
    // An index without a row gives null, and the status is then dropped.
    QTreeWidgetItem* row = LST_SyncItems->topLevelItem(index);
    if (!row) return;
    row->setText(4, PublishingPageQ(text));
    LST_SyncItems->scrollToItem(row);
}

// A missing row counts as unticked, so an entry that is not on show is not reported as chosen.
bool TPublishingPage::SyncItemChecked(int index) const {
    const QTreeWidgetItem* row = LST_SyncItems->topLevelItem(index);
    return row && row->checkState(0) == Qt::Checked;
}

void TPublishingPage::StartSync() {
    // An empty list and a list with nothing left to do get different messages; the run starts only
    // when both tests are passed.
    if (sync_.Items.empty()) {
        foundation::ShowMessageDlg(foundation::kMsgInformation, "Informacja",
                                   "Lista pozycji przeznaczonych do synchronizacji jest pusta!", this);
        return;
    }
    if (!sync_.HasPendingCheckedItems()) {
        foundation::ShowMessageDlg(foundation::kMsgInformation, "Informacja",
                                   "Nie zaznaczono żadnych pozycji wymagających synchronizacji!", this);
        return;
    }
    sync_.RunItems();
}

void TPublishingPage::StopSync() {
    if (sync_.Running()) sync_.StopRun();
}

void TPublishingPage::RemoveSyncRows() {
    QTreeWidget* l = LST_SyncItems;
    // Removal is refused during a run, since the run refers to entries by index and a deletion
    // would shift them.
    if (l->selectedItems().isEmpty() || sync_.Running()) return;
    l->setUpdatesEnabled(false);
    // Goes from the bottom up: with rows 1 and 3 selected, 3 goes first and 1 still means the same
    // entry. The row is deleted only after DeleteItem has agreed, which keeps the tree and the
    // entries in step.
    for (int i = l->topLevelItemCount() - 1; i >= 0; --i)
        if (l->topLevelItem(i)->isSelected() && sync_.DeleteItem(i)) delete l->takeTopLevelItem(i);
    l->setUpdatesEnabled(true);
}

void TPublishingPage::ClearSync() {
    // When the synchronisation refuses to clear its entries, the rows stay as they are.
    if (!sync_.ClearItems()) return;
    ShowSyncItems();
}

// Gives the selected rows one common state, the opposite of what the majority has. A single row is
// left to the tree's own handling of Space.
void TPublishingPage::ToggleSelectedChecks() {
    const QList<QTreeWidgetItem*> rows = LST_SyncItems->selectedItems();
    if (rows.size() < 2) return;
    int count = 0;
    // Ticked rows count +1 and unticked ones -1. Two ticked and one unticked give 1, so the
    // selection is unticked; one of each gives 0, and a tie is ticked.
    for (QTreeWidgetItem* row : rows) count += row->checkState(0) == Qt::Checked ? 1 : -1;
    const Qt::CheckState state = count <= 0 ? Qt::Checked : Qt::Unchecked;
    // The signals are left on here, so the new ticks reach the entries through itemChanged.
    for (QTreeWidgetItem* row : rows) row->setCheckState(0, state);
}

// Collects the extensions, asks for a choice, lets SelectSyncItemsByExtension work out the ticks
// and writes them back to the rows. Cancelling the dialog changes nothing.
void TPublishingPage::SelectByExtension() {
    if (LST_SyncItems->topLevelItemCount() == 0) return;
    AnsiString offered;
    // The dialog takes one extension per line, with CR LF ends, and its answer is split in the
    // same way below. Empty parts are skipped there because the last line end leaves one.
    for (const AnsiString& ext : CollectSyncExtensions(sync_.Items)) offered += ext + "\r\n";
    app::TFRM_SelectExtensions dialog(this);
    dialog.OfferedExtensions = offered;
    dialog.RAD_ReverseSelection->setVisible(true);
    dialog.RAD_Select->setChecked(true);
    if (platform::RunModal(dialog) != QDialog::Accepted) return;
    std::vector<AnsiString> chosen;
    for (const QString& line : PublishingPageQ(dialog.CheckedExtensions).split("\r\n", Qt::SkipEmptyParts)) chosen.push_back(PublishingPageA(line));
    std::vector<AnsiString> captions;
    std::vector<bool> ticks;
    // Captions and ticks are gathered in row order, so place i of the result belongs to row i when
    // it is written back.
    for (int i = 0; i < LST_SyncItems->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = LST_SyncItems->topLevelItem(i);
        captions.push_back(PublishingPageA(row->text(0)));
        ticks.push_back(row->checkState(0) == Qt::Checked);
    }
    // With neither ticking nor inverting chosen, the call unticks.
    SelectSyncItemsByExtension(captions, ticks, chosen, dialog.RAD_Select->isChecked(),
                               dialog.RAD_ReverseSelection->isChecked(), dialog.CHK_SelAll->isChecked());
    for (int i = 0; i < LST_SyncItems->topLevelItemCount(); ++i)
        LST_SyncItems->topLevelItem(i)->setCheckState(0, ticks[static_cast<size_t>(i)] ? Qt::Checked : Qt::Unchecked);
}

// Kind 1 writes HTML and another value plain text. The file is chosen first, then written, and the
// offer to open it comes only after a successful write.
void TPublishingPage::ExportReport(int kind) {
    if (sync_.Items.empty()) {
        foundation::ShowMessageDlg(foundation::kMsgWarning, "Informacja", "Raport z synchronizacji jest pusty!", this);
        return;
    }
    const bool html = kind == 1;
    AnsiString path;
    const std::string filter =
        html ? "Dokument HTML|" + platform::AnsiToQStringDecodingRefs(foundation::HTML_Files_Filter).toStdString()
             : std::string("Plik tekstowy (*.txt)|*.txt");
    if (!foundation::ExecuteSaveAsDialog(html ? "Zapisz raport jako HTML" : "Zapisz raport jako TXT", filter,
                                         html ? ".html" : ".txt", path, this))
        return;
    // The root is passed without its final slash, in the form that SyncCaption uses; without an
    // active project it stays empty.
    AnsiString root;
    if (const projects::TProject* p = projects::ActiveProject()) {
        root = p->RootDir;
        if (!root.empty() && root.back() == '/') root.pop_back();
    }
    const AnsiString author = foundation::ReportAuthorName();
    try {
        if (html)
            sync_.WriteSyncReportHtml(path, author, root);
        else
            sync_.WriteSyncReportText(path, author, root);
    } catch (const std::exception&) {
        // A failed write ends here, so the user is not asked to view a report that may be missing
        // or incomplete.
        foundation::ShowMessageDlg(foundation::kMsgError, "Błąd!", "Wystąpił błąd podczas próby zapisania raportu!", this);
        return;
    }
    if (foundation::AskQuestionDlg("Wyświetlić raport?", "Czy chcesz obejrzeć wygenerowany raport?", foundation::kAskYesNo, this) == 1)
        QDesktopServices::openUrl(QUrl::fromLocalFile(PublishingPageQ(path)));
}

// Takes out the lower row and puts it in front of the upper one. That is a swap only for
// neighbours: in A, B, C the rows 1 and 2 become A, C, B. For rows further apart it would move one
// row and shift those between.
void TPublishingPage::SwapRows(QTreeWidget* l, int a, int b) {
    QTreeWidgetItem* first = l->topLevelItem(std::min(a, b));
    QTreeWidgetItem* second = l->takeTopLevelItem(std::max(a, b));
    l->insertTopLevelItem(l->indexOfTopLevelItem(first), second);
}

// Serves both lists, chosen by the view on show. The synchronisation list is changed by index
// before the rows, the queue by task id after them.
void TPublishingPage::MoveRow(bool up) {
    const bool syncView = view_ == viewSync;
    QTreeWidget* l = syncView ? LST_SyncItems : LST_FtpQueue;
    const QList<QTreeWidgetItem*> rows = l->selectedItems();
    if (rows.isEmpty()) return;
    if (rows.size() > 1) {
        foundation::ShowMessageDlg(foundation::kMsgInformation, "Uwaga!", "Przesuwać można jedynie pojedyncze pozycje!", this);
        return;
    }
    QTreeWidgetItem* row = rows.front();
    const int index = l->indexOfTopLevelItem(row);
    const bool running = syncView ? sync_.Running() : services_.queue.Running();
    // Rows at either end cannot go further. During a run row 0 is being worked on, so it may not
    // move down and row 1 may not move up past it; row 2 can still go up to place 1.
    if (up ? (index == 0 || (running && index == 1)) : (index == l->topLevelItemCount() - 1 || (running && index == 0)))
        return;
    // The entries are moved first, and when that is refused the rows are left alone, so both keep
    // the same order.
    if (syncView && !(up ? sync_.MoveItemUp(index) : sync_.MoveItemDown(index))) return;
    const QSignalBlocker block(l);
    SwapRows(l, index, up ? index - 1 : index + 1);
    // Taking a row out of the tree loses its selection. It is selected again so that repeated
    // clicks go on moving the same item.
    l->clearSelection();
    row->setSelected(true);
    l->setCurrentItem(row);
    if (!syncView) {
        // The id is read before the queue is called. If the move is reported through OnChange,
        // RefreshQueueList deletes the rows, and row may not be used after that.
        const int id = row->data(0, kIdRole).toInt();
        if (up)
            services_.queue.MoveItemUp(id);
        else
            services_.queue.MoveItemDown(id);
    }
}

// Rebuilds the path from the texts in the row, so the columns have to keep the form that
// QueueRowOf and SyncCaption give them.
void TPublishingPage::OpenRow(QTreeWidgetItem* row, bool shift) {
    if (!row) return;
    AnsiString path;
    if (row->treeWidget() == LST_FtpQueue) {
        const AnsiString folder = PublishingPageA(row->text(1));
        const AnsiString name = PublishingPageA(row->text(0));
        // A remote folder already ends with a slash and is joined directly. A local one gets a
        // slash when it lacks it, and an empty one leaves the bare name.
        if (foundation::IsRemotePath(folder))
            path = folder + name;
        else
            path = (folder.empty() || folder.back() == '/' ? folder : folder + "/") + name;
        // With an error code the test returns false instead of throwing, also for a remote
        // address, which is no local folder and goes on to be opened.
        std::error_code ec;
        if (std::filesystem::is_directory(platform::AnsiToQStringDecodingRefs(path).toStdString(), ec)) return;
    } else {
        // The cell holds the caption relative to the project, so it has to be expanded to a full
        // path before the disk is asked.
        path = PublishingPageA(row->text(0));
        if (const projects::TProject* p = projects::ActiveProject())
            path = projects::ExpandProjectPath(projects::ProjectList(), p->Name, path);
        const std::string native = platform::AnsiToQStringDecodingRefs(path).toStdString();
        std::error_code ec;
        // Entries whose local file does not exist, such as one present only on the server, are not
        // opened; folders are passed over as in the queue.
        if (std::filesystem::is_directory(native, ec) || !std::filesystem::exists(native, ec)) return;
    }
    OpenOrReference(path, shift);
}

// Handles both halves of a key stroke for the two lists. Returning true also for the half that
// does nothing keeps the tree from acting on it as well.
bool TPublishingPage::eventFilter(QObject* watched, QEvent* event) {
    const bool queueList = watched == LST_FtpQueue;
    if ((queueList || watched == LST_SyncItems) && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool press = event->type() == QEvent::KeyPress;
        if (key->key() == Qt::Key_Delete) {
            // The queue acts on the press, the synchronisation list on the release.
            if (press == queueList) {
                // The condition above holds in two cases: a press in the queue list, and a release
                // in the synchronisation list.
                if (queueList)
                    RemoveQueueRows();
                else
                    RemoveSyncRows();
            }
            return true;
        }
        if (key->key() == Qt::Key_A && (key->modifiers() & Qt::ControlModifier)) {
            if (press) static_cast<QTreeWidget*>(watched)->selectAll();
            return true;
        }
        // With two or more rows selected the press is swallowed too, since the tree would
        // otherwise toggle its current row before the release toggles the whole selection.
        if (!queueList && key->key() == Qt::Key_Space && LST_SyncItems->selectedItems().size() >= 2) {
            if (!press) ToggleSelectedChecks();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Registers a function that builds the page, not the page itself. When there are no remote
// services it returns null and no page is made.
void RegisterPublishingPage() {
    panels::ui::RegisterDownPanelPage(panels::ui::tabFTP, [](panels::ui::TDownPanels_Frame& frame) -> QWidget* {
        TRemoteServices* services = RemoteServices();
        return services ? new TPublishingPage(&frame, *services, ProjectSync()) : nullptr;
    });
}

// Null before the page has been built and again after it has been deleted, so callers have to test
// it.
TPublishingPage* PublishingPage() { return Page(); }

TPublishingPage* ShowPublishingView(int view) {
    // The panel page is brought up before the pointer is read, because showing it may be what
    // builds the page. Without a page the result is null and the view number is dropped.
    panels::ui::ShowBottomPanelPage(panels::ui::tabFTP);
    TPublishingPage* page = Page();
    if (page) page->ShowView(view);
    return page;
}

} // namespace remote::ui
