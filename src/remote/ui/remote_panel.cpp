// The "Moje serwery" remote panel (TFTP_Frame): its construction and layout, the folder tree
// and file list as drag and drop views, and its observer of remote changes.
#include "remote/ui/remote_panel.h"

#include <algorithm>

#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include "foundation/question_sets.h"
#include "foundation/settings_store.h"
#include "foundation/ui/task_dialog.h"
#include "remote/server_log.h"
#include "remote/ui/remote_helper_dialogs.h"
#include "remote/ui/remote_panel_shared.h"

namespace remote::ui {

namespace {

// The panel behind RemotePanel(). The constructor sets it near its end and the destructor clears
// it, so it is null before a panel is built and after it is gone.
TFTP_Frame* gPanel = nullptr;

// Marks a drag of file rows. Its data is a fixed word, not a list: whoever takes the drop works on
// the panel's current selection.
constexpr const char* kRowsMime = "application/x-vorlan-remote-rows";

// Splits at the last slash, after dropping one trailing slash: "/www/img/" gives "/www" and "img",
// "/img" gives "/" and "img". Text without a slash returns false and leaves both outputs
// untouched. The root "/" returns true with an empty name.
bool SplitPath(const AnsiString& path, AnsiString& folder, AnsiString& name) {
    AnsiString p = path;
    if (p.size() > 1 && p.back() == '/') p.pop_back();
    const size_t slash = p.rfind('/');
    if (slash == AnsiString::npos) return false;
    folder = slash == 0 ? AnsiString("/") : p.substr(0, slash);
    name = p.substr(slash + 1);
    return true;
}

// Brings a path to one form for comparing: slashes forward, one at each end, none doubled.
// "www\img" and "/www//img/" both become "/www/img/"; an empty text and "/" both become "/". Each
// pass erases one character, so the loop ends. Letter case is kept, so paths that differ in case
// stay different.
AnsiString Folded(AnsiString p) {
    std::replace(p.begin(), p.end(), '\\', '/');
    p = "/" + p + "/";
    for (size_t at; (at = p.find("//")) != AnsiString::npos;) p.erase(at, 1);
    return p;
}

bool SameRemotePath(const AnsiString& a, const AnsiString& b) { return Folded(a) == Folded(b); }

// Turns one octal digit into three letters: '5' is 4 + 1, so it gives "r-x". The caller must pass
// '0' to '7'. The empty string in front makes each + append a character; without it the characters
// would be added as numbers.
AnsiString PermissionText(char digit) {
    const int d = digit - '0';
    return AnsiString() + ((d & 4) ? 'r' : '-') + ((d & 2) ? 'w' : '-') + ((d & 1) ? 'x' : '-');
}

// The rows of a drag: the remote paths travel inside the program, and local copies are
// made only when a target outside asks for files.
class RemoteRowsMime : public QMimeData {
public:
    explicit RemoteRowsMime(TFTP_Frame* frame) : frame_(frame) {}
    // Nothing is stored in the base class, so the formats are announced here. A target can then
    // see that files are on offer before one is downloaded.
    QStringList formats() const override { return {kRowsMime, "text/uri-list"}; }
    bool hasFormat(const QString& type) const override { return formats().contains(type); }

protected:
    // Runs when a target reads the data, not when the drag starts. Asking for the URL list is what
    // triggers the download, so code inside the program must test for the rows format first and
    // leave the URLs alone.
    QVariant retrieveData(const QString& type, QMetaType meta) const override {
        if (type == kRowsMime) return QByteArray("rows");
        if (type == "text/uri-list" && frame_) {
            // A target may read the URLs several times in one drag. The flag makes the download
            // happen once, and it also covers a download that returned no paths, which is not
            // tried again.
            if (!downloaded_) {
                paths_ = frame_->DownloadSelectionForDrag();
                downloaded_ = true;
            }
            QList<QVariant> urls;
            for (const QString& p : paths_) urls << QUrl::fromLocalFile(p);
            return urls;
        }
        return QMimeData::retrieveData(type, meta);
    }

private:
    // Becomes null if the panel is destroyed while the drag data still exists; a request for URLs
    // then falls through to the base class instead of reaching a dead panel.
    QPointer<TFTP_Frame> frame_;
    mutable bool downloaded_ = false;
    mutable QStringList paths_;
};

// The local files of a drag from outside; empty for null data, for remote rows, and when no URL is
// a local file. The rows format is tested before urls() is called, because reading the URLs of a
// row drag would download the selection just to answer a hover.
QStringList LocalPathsOf(const QMimeData* mime) {
    QStringList out;
    if (!mime || mime->hasFormat(kRowsMime) || !mime->hasUrls()) return out;
    for (const QUrl& url : mime->urls())
        if (url.isLocalFile()) out << url.toLocalFile();
    return out;
}

// The drags and drops of the file rows, alike in the details view and in the icon or list
// view over the same model: rows dragged out (downloaded to where they are dropped), rows
// dropped on a folder row moved into it, local files dropped uploaded (into a folder row
// they land on, else into the current folder).
template <class View>
class RemoteRowDrops : public View {
public:
    RemoteRowDrops(QWidget* parent, TFTP_Frame* frame) : View(parent), frame_(frame) {
        this->setAcceptDrops(true);
        // In a scrolling view the drag events arrive at the viewport, so it has to accept drops as
        // well as the view itself.
        this->viewport()->setAcceptDrops(true);
        this->setDragEnabled(true);
    }

protected:
    // Replaces the base class's drag, which would carry the model's own item data. QDrag takes
    // ownership of the mime object. Copy is the default action, and move is offered too for drops
    // on folders.
    void startDrag(Qt::DropActions) override {
        if (!this->selectionModel() || !this->selectionModel()->hasSelection()) return;
        auto* drag = new QDrag(this);
        drag->setMimeData(new RemoteRowsMime(frame_));
        drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
    }
    void dragEnterEvent(QDragEnterEvent* e) override {
        if (Accepts(e->mimeData(), e->position().toPoint())) e->acceptProposedAction();
        else e->ignore();
    }
    void dragMoveEvent(QDragMoveEvent* e) override {
        if (Accepts(e->mimeData(), e->position().toPoint())) e->acceptProposedAction();
        else e->ignore();
    }
    void dropEvent(QDropEvent* e) override {
        const QModelIndex row = RowAt(e->position().toPoint());
        const bool folderRow = row.isValid() && row.data(kFolderRole).toBool();
        // The target is the folder row under the pointer, or the current folder when the drop
        // lands on a file or on empty space. In "/www", a drop on the row "img" goes to "img"
        // inside "/www", a drop on "a.txt" to "/www".
        const AnsiString folder = folderRow ? Join(frame_->CurrentFolder(), A(row.data().toString())) : frame_->CurrentFolder();
        // Only rows dragged from this same view are moved. Rows that come from elsewhere go to the
        // other branch, where LocalPathsOf() returns nothing for them and the drop is ignored.
        if (e->mimeData()->hasFormat(kRowsMime) && e->source() == this) {
            // A folder that is part of the dragged selection is no target, as it would be moved
            // into itself.
            if (folderRow && !this->selectionModel()->isSelected(row)) frame_->MoveSelectedRows(folder);
        } else {
            const QStringList paths = LocalPathsOf(e->mimeData());
            if (paths.isEmpty()) return e->ignore();
            frame_->FilesDropped(paths, folder);
        }
        e->acceptProposedAction();
    }

private:
    // The row's first column: the name and the folder mark stand there.
    QModelIndex RowAt(const QPoint& at) const {
        const QModelIndex index = this->indexAt(at);
        return index.isValid() ? index.siblingAtColumn(0) : index;
    }
    // Gives the answer shown while hovering. Remote rows need a folder row that is not itself
    // being dragged; local files may land anywhere in the view, since the current folder serves as
    // the fallback target.
    bool Accepts(const QMimeData* mime, const QPoint& at) const {
        if (mime->hasFormat(kRowsMime)) {
            const QModelIndex row = RowAt(at);
            return row.isValid() && row.data(kFolderRole).toBool() && !this->selectionModel()->isSelected(row);
        }
        return !LocalPathsOf(mime).isEmpty();
    }
    TFTP_Frame* frame_;
};

class FileList : public RemoteRowDrops<QTreeWidget> {
public:
    FileList(QWidget* parent, TFTP_Frame* frame) : RemoteRowDrops(parent, frame) { setDropIndicatorShown(true); }
};

// The rows as icons or as a list: the same model and selection as the details view.
class FileIcons : public RemoteRowDrops<QListView> {
public:
    FileIcons(QWidget* parent, TFTP_Frame* frame, QTreeWidget* rows) : RemoteRowDrops(parent, frame) {
        // The model has to be set first: setModel() gives the view a fresh selection model, which
        // the next line replaces with the details view's. With one shared selection, the commands
        // and moves act on the same rows whichever view is showing.
        setModel(rows->model());
        setSelectionModel(rows->selectionModel());
        setSelectionMode(QAbstractItemView::ExtendedSelection);
        setMovement(QListView::Static);
        setResizeMode(QListView::Adjust);
        setWrapping(true);
    }
};

// Marks a drag of one tree folder. Unlike the rows format, its data is the folder's full remote
// path, so the drop does not depend on what is selected by then.
constexpr const char* kFolderMime = "application/x-vorlan-remote-folder";

class FolderTree : public QTreeWidget {
public:
    // The tree's items hold only names here; the full path of a node comes from the pathOf
    // function, which the panel supplies.
    FolderTree(QWidget* parent, TFTP_Frame* frame, std::function<AnsiString(const QTreeWidgetItem*)> pathOf)
        : QTreeWidget(parent), frame_(frame), pathOf_(std::move(pathOf)) {
        setAcceptDrops(true);
        viewport()->setAcceptDrops(true);
        setDragEnabled(true);
        // A node held under a drag opens, so that a drop can reach the folders inside it.
        unfold_.setSingleShot(true);
        unfold_.setInterval(1500);
        unfold_.setObjectName("TIM_TreUnfold");
        connect(&unfold_, &QTimer::timeout, this, [this] {
            // Checked again when the timer fires: the node may have been removed, or the tree may
            // have scrolled so that another node now lies under the last pointer position. In both
            // cases nothing opens.
            if (hovered_.isValid() && indexAt(hoverAt_) == QModelIndex(hovered_)) {
                expand(hovered_);
                viewport()->update();
            }
        });
    }

protected:
    // The path is taken when the drag starts, from the current node.
    void startDrag(Qt::DropActions) override {
        QTreeWidgetItem* node = currentItem();
        if (!node || !node->parent()) return;  // the root stays where it is
        auto* drag = new QDrag(this);
        auto* mime = new QMimeData;
        mime->setData(kFolderMime, QByteArray::fromStdString(pathOf_(node)));
        drag->setMimeData(mime);
        // Moved inside the tree; copied (downloaded) onto the file panel.
        drag->exec(Qt::MoveAction | Qt::CopyAction, Qt::MoveAction);
    }
    void dragEnterEvent(QDragEnterEvent* e) override {
        Hover(e->position().toPoint());
        e->setAccepted(Accepts(e->mimeData(), e->position().toPoint()));
    }
    void dragMoveEvent(QDragMoveEvent* e) override {
        Hover(e->position().toPoint());
        e->setAccepted(Accepts(e->mimeData(), e->position().toPoint()));
    }
    // A negative x stands for "no node": it forgets the hovered node and stops the unfold timer.
    // The drop does the same, so that a node does not spring open afterwards.
    void dragLeaveEvent(QDragLeaveEvent*) override { Hover({-1, -1}); }
    // The format decides the action: a tree folder is moved by its path, file rows by the panel's
    // selection, and anything else is uploaded as local files. Rows are tested before the local
    // files. A drop below the last node is ignored.
    void dropEvent(QDropEvent* e) override {
        Hover({-1, -1});
        QTreeWidgetItem* node = itemAt(e->position().toPoint());
        if (!node) return e->ignore();
        const AnsiString target = pathOf_(node);
        if (e->mimeData()->hasFormat(kFolderMime)) {
            frame_->MoveFolder(e->mimeData()->data(kFolderMime).toStdString(), target);
        } else if (e->mimeData()->hasFormat(kRowsMime)) {
            frame_->MoveSelectedRows(target);
        } else {
            frame_->FilesDropped(LocalPathsOf(e->mimeData()), target);
        }
        e->acceptProposedAction();
    }

private:
    // Decides for the node under the pointer. With "/www/img" dragged, "/www" is refused because
    // the folder is already there, and "/www/img/a" because it lies inside; "/tmp" is accepted.
    // For a top folder such as "/www" the text before the last slash is empty, so its parent is
    // set to "/".
    bool Accepts(const QMimeData* mime, const QPoint& at) const {
        const QTreeWidgetItem* node = itemAt(at);
        if (!node) return false;
        if (mime->hasFormat(kFolderMime)) {
            // Not onto itself, its parent or anything inside it.
            const AnsiString moved = mime->data(kFolderMime).toStdString(), target = pathOf_(node);
            AnsiString parent = moved.substr(0, moved.rfind('/'));
            if (parent.empty()) parent = "/";
            return !IsRemotePathWithin(moved, target) && !SameRemotePath(parent, target);
        }
        // Rows dropped on the folder they are already listed in would not go anywhere, so that
        // node is refused.
        if (mime->hasFormat(kRowsMime)) return !SameRemotePath(pathOf_(node), frame_->CurrentFolder());
        return !LocalPathsOf(mime).isEmpty();
    }
    // The node under the drag; the unfold timer runs while there is one (restarted when
    // the pointer reaches another node).
    void Hover(const QPoint& at) {
        // The position is stored before the early return because the timer's check needs the
        // latest one. The return itself matters too: restarting the timer on each small movement
        // over the same node would keep its 1.5 seconds from ever running out.
        const QModelIndex node = at.x() < 0 ? QModelIndex() : indexAt(at);
        hoverAt_ = at;
        if (node == QModelIndex(hovered_)) return;
        hovered_ = node;
        if (node.isValid() && !isExpanded(node)) unfold_.start();
        else unfold_.stop();
    }
    TFTP_Frame* frame_;
    std::function<AnsiString(const QTreeWidgetItem*)> pathOf_;
    QTimer unfold_;
    QPersistentModelIndex hovered_;  // a node removed meanwhile is never opened
    QPoint hoverAt_;
};

} // namespace

TFTP_Frame* RemotePanel() { return gPanel; }

// The panel's observer of remote changes made by any part of the program.
class TFTP_Frame::FrameNotifier : public TVorCacheChange {
public:
    // Held by the panel's notifier_, so the reference stays valid for as long as this object
    // lives. Each handler first drops changes that belong to another server than the one the panel
    // shows.
    explicit FrameNotifier(TFTP_Frame& frame) : f(frame) {}

    void ListingReceived(int kind, const AnsiString& host, const TVorListItems& items, const AnsiString& folder,
                         const AnsiString& user, int port) override {
        if (!f.IsCurrentServer(kind, host, user, port)) return;
        // Only the tree is brought up to date here, and only when the folder already has a node;
        // the file list is not touched.
        if (QTreeWidgetItem* node = f.FindFolderNode(folder)) f.SyncFolderNodes(node, items);
    }
    void ItemWritten(int kind, const AnsiString& host, bool complete, std::int64_t size, bool isFolder,
                     const AnsiString& path, const AnsiString& user, int port) override {
        if (!f.IsCurrentServer(kind, host, user, port) || path.find("sec.") != AnsiString::npos) return;
        AnsiString folder, name;
        if (!SplitPath(path, folder, name)) return;
        if (SameRemotePath(folder, f.currentFolder_)) {
            bool locked = false;
            // The old row is replaced rather than edited. The notice says nothing about locks, so
            // the mark is read from the old row before it is deleted and passed on to the new one;
            // without this, an upload would make a locked file look unlocked.
            if (QTreeWidgetItem* old = f.RowByName(name, true)) {
                locked = old->data(0, kLockedRole).toBool();
                delete old;
            }
            TVorListItem e;
            e.Name = name;
            e.Size = isFolder ? 0 : size;
            e.Kind = isFolder ? kKindFolder : kKindFile;
            e.Locked = locked;
            // A folder has no partial state and no size of its own, so only a file can be marked
            // incomplete.
            e.Incomplete = !complete && !isFolder;
            f.AddListRow(e);
            // The new row is sorted in by the column and direction the user has chosen in the
            // header.
            f.LST_Files->sortItems(f.LST_Files->sortColumn(), f.LST_Files->header()->sortIndicatorOrder());
        }
        if (isFolder) {
            QTreeWidgetItem* parent = f.FindFolderNode(folder);
            // A closed node without children is left as it is: a single child added to it would
            // look like the folder's whole content. In a node that is filled or open, the name is
            // looked up first so that rewriting a folder does not add it twice.
            if (parent && (parent->childCount() > 0 || parent->isExpanded())) {
                bool there = false;
                for (int i = 0; i < parent->childCount(); ++i) there |= A(parent->child(i)->text(0)) == name;
                if (!there) {
                    auto* node = new QTreeWidgetItem(parent, {Q(name)});
                    // The new node has no children yet; the forced arrow lets the user open it all
                    // the same, which leads to TreeExpanding().
                    node->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
                    node->setIcon(0, f.style()->standardIcon(QStyle::SP_DirIcon));
                    parent->sortChildren(0, Qt::AscendingOrder);
                }
            }
        }
    }
    void ItemDeleted(int kind, const AnsiString& host, bool, const AnsiString& path, const AnsiString& user,
                     int port) override {
        if (!f.IsCurrentServer(kind, host, user, port) || path.find("sec.") != AnsiString::npos || f.bulkDelete_)
            return;
        AnsiString folder, name;
        if (!SplitPath(path, folder, name)) return;
        if (SameRemotePath(folder, f.currentFolder_))
            if (QTreeWidgetItem* row = f.RowByName(name, true)) delete row;
        // Deleting the item removes its whole subtree from the view. The root has no parent and is
        // kept.
        if (QTreeWidgetItem* node = f.FindFolderNode(path); node && node->parent()) delete node;
        // The folder on show can vanish together with one above it: with "/www/img" open, deleting
        // "/www" leaves nothing to list. The panel then has no current folder, an empty list and
        // no selected node.
        if (!f.currentFolder_.empty() && IsRemotePathWithin(path, f.currentFolder_)) {
            f.currentFolder_.clear();
            f.LST_Files->clear();
            f.Tree_Folders->clearSelection();
        }
    }
    void ItemRenamed(int kind, const AnsiString& host, const AnsiString& newPath, const AnsiString& oldPath,
                     const AnsiString& user, int port) override {
        if (!f.IsCurrentServer(kind, host, user, port)) return;
        // The current folder is corrected first, because the comparisons below use it. When "/a"
        // becomes "/b" and "/a/x" is open, the part after the first two characters, "/x", is kept
        // and the result is "/b/x".
        if (f.currentFolder_ == oldPath) f.currentFolder_ = newPath;
        else if (StartsWithNoCase(f.currentFolder_, oldPath + "/"))
            f.currentFolder_ = newPath + f.currentFolder_.substr(oldPath.size());
        AnsiString oldFolder, oldName, newFolder, newName;
        if (!SplitPath(oldPath, oldFolder, oldName) || !SplitPath(newPath, newFolder, newName)) return;
        // A rename inside one folder passes through both this test and the next: the old row goes,
        // then a new one is added. A move between folders meets at most one of them.
        if (SameRemotePath(oldFolder, f.currentFolder_))
            if (QTreeWidgetItem* row = f.RowByName(oldName, false)) delete row;
        if (SameRemotePath(newFolder, f.currentFolder_)) {
            // The notice carries only paths, so size, date and the rest of the new row come from a
            // listing: the offline one first, then the connection's cache if there is a
            // connection. If neither knows the new name, no row is made up and the folder is
            // reported to the cache as failed.
            const TVorListItems* listing = f.OfflineListing(newFolder);
            if (!listing && f.connected_) listing = f.connectionCache_.GetListing(newFolder);
            const int index = listing ? listing->IndexOfName(newName) : -1;
            if (index >= 0) {
                f.AddListRow(*listing->GetItem(index));
                f.LST_Files->sortItems(f.LST_Files->sortColumn(), f.LST_Files->header()->sortIndicatorOrder());
            } else {
                f.connectionCache_.ListingFailed(kind, host, newFolder, user, port);
            }
        }
        QTreeWidgetItem* node = f.FindFolderNode(oldPath);
        QTreeWidgetItem* parent = f.FindFolderNode(newFolder);
        if (node && parent && node != parent) {
            // If the target already has a node of the new name, or is a closed node without
            // children, the old node is deleted instead of moved. Otherwise the name would stand
            // there twice, or would look like the target's only content.
            bool clash = false;
            for (int i = 0; i < parent->childCount(); ++i) clash |= A(parent->child(i)->text(0)) == newName;
            if (clash || (parent->childCount() == 0 && !parent->isExpanded())) {
                delete node;
            } else {
                if (node->parent() != parent) {
                    // removeChild() detaches the node without deleting it, so its loaded subtree
                    // and its item survive the move to the new parent.
                    node->parent()->removeChild(node);
                    parent->addChild(node);
                }
                node->setText(0, Q(newName));
                parent->sortChildren(0, Qt::AscendingOrder);
            }
        } else if (node && node->parent()) {
            delete node;
        }
    }
    void ModeChanged(int kind, const AnsiString& host, const AnsiString& mode, const AnsiString& path,
                     const AnsiString& user, int port) override {
        if (!f.IsCurrentServer(kind, host, user, port) || path.find("sec.") != AnsiString::npos) return;
        AnsiString folder, name;
        if (!SplitPath(path, folder, name) || !SameRemotePath(folder, f.currentFolder_)) return;
        QTreeWidgetItem* row = f.RowByName(name, false);
        if (!row) return;
        // Only three octal digits can be shown as letters: "755" becomes "rwxr-xr-x". Any other
        // form, such as "0755", empties the column rather than leave the former rights standing.
        // The check also keeps PermissionText() within its range.
        const bool digits = mode.size() == 3 && std::all_of(mode.begin(), mode.end(), [](char c) {
                                return c >= '0' && c <= '7';
                            });
        row->setText(3, digits ? Q(PermissionText(mode[0]) + PermissionText(mode[1]) + PermissionText(mode[2]))
                               : QString());
    }
    void ItemLocked(int kind, const AnsiString& host, bool, const AnsiString& path, const AnsiString& user,
                    int port) override {
        Mark(kind, host, path, user, port, true);
    }
    void ItemUnlocked(int kind, const AnsiString& host, const AnsiString& path, const AnsiString& user,
                      int port) override {
        Mark(kind, host, path, user, port, false);
    }

private:
    // Sets both the stored mark, which ItemWritten() reads back when it replaces a row, and the
    // visible red name. An empty brush returns the name to the default colour.
    void Mark(int kind, const AnsiString& host, const AnsiString& path, const AnsiString& user, int port, bool on) {
        if (!f.IsCurrentServer(kind, host, user, port)) return;
        AnsiString folder, name;
        if (!SplitPath(path, folder, name) || !SameRemotePath(folder, f.currentFolder_)) return;
        if (QTreeWidgetItem* row = f.RowByName(name, false)) {
            row->setData(0, kLockedRole, on);
            row->setForeground(0, on ? QBrush(Qt::red) : QBrush());
        }
    }
    TFTP_Frame& f;
};

// The panel keeps ownership; the pointer is valid only while the panel exists.
TVorCacheChange* TFTP_Frame::Notifier() { return notifier_.get(); }

// The order matters. The list is built before the icon view that borrows its model, the command
// toolbar before the actions put on it, and the thread before a server is applied to it. The panel
// becomes reachable through RemotePanel() only after all these exist, and the saved settings are
// loaded last.
TFTP_Frame::TFTP_Frame(QWidget* parent, TRemoteServices& services) : QWidget(parent), services_(services) {
    setObjectName("FTP_Frame");
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    auto* top = new QToolBar(this);
    top->setObjectName("TBT_FTPServers");
    top->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    const auto button = [this, top](const char* name, const char* caption, QStyle::StandardPixmap icon) {
        auto* b = new QToolButton(this);
        b->setObjectName(name);
        b->setText(T(caption));
        b->setIcon(style()->standardIcon(icon));
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        // A widget on a toolbar is shown or hidden through the action that addWidget() returns,
        // not through the widget itself, so that action is kept as a property of the button.
        b->setProperty("toolbarAction", QVariant::fromValue(static_cast<QObject*>(top->addWidget(b))));
        return b;
    };
    BTN_FTP_Connect = button("BTN_FTP_Connect", "Połącz", QStyle::SP_DialogApplyButton);
    BTN_FTP_Disconnect = button("BTN_FTP_Disconnect", "Rozłącz", QStyle::SP_DialogCancelButton);
    BTN_FTP_Abort = button("BTN_FTP_Abort", "Przerwij", QStyle::SP_BrowserStop);
    BTN_FTP_ServerSearch = button("BTN_FTP_ServerSearch", "Wyszukaj", QStyle::SP_FileDialogContentsView);
    PMNU_FTPServerList = button("PMNU_FTPServerList", "Wybierz", QStyle::SP_DriveNetIcon);
    PMNU_FTPServerList->setPopupMode(QToolButton::InstantPopup);
    PMNU_FTPServerList->setMenu(new QMenu(PMNU_FTPServerList));
    // Rebuilt each time it opens, so that it follows changes in the server list.
    connect(PMNU_FTPServerList->menu(), &QMenu::aboutToShow, this, [this] { BuildServerMenu(); });
    BTN_FTP_Abort->setEnabled(false);
    connect(BTN_FTP_Connect, &QToolButton::clicked, this, [this] { BTN_FTP_ConnectClick(); });
    connect(BTN_FTP_Disconnect, &QToolButton::clicked, this, [this] { BTN_FTP_DisconnectClick(); });
    connect(BTN_FTP_Abort, &QToolButton::clicked, this, [this] { BTN_FTP_AbortClick(); });
    connect(BTN_FTP_ServerSearch, &QToolButton::clicked, this, [this] { BTN_FTP_ServerSearchClick(); });
    root->addWidget(top);

    auto* splitter = new QSplitter(Qt::Vertical, this);
    splitter->setObjectName("SPL_Prev");
    auto* treePanel = new QWidget(splitter);
    treePanel->setObjectName("PNL_FTP_Tree");
    auto* treeLayout = new QVBoxLayout(treePanel);
    treeLayout->setContentsMargins(0, 0, 0, 0);
    Tree_Folders = new FolderTree(treePanel, this, [this](const QTreeWidgetItem* n) { return GetNodePath(n); });
    Tree_Folders->setObjectName("Tree_Folders");
    Tree_Folders->setHeaderHidden(true);
    Tree_Folders->setToolTip(T("Drzewo folderów zdalnego serwera"));
    treeLayout->addWidget(Tree_Folders);
    TBT_FTPCommands = new QToolBar(treePanel);
    TBT_FTPCommands->setObjectName("TBT_FTPCommands");
    treeLayout->addWidget(TBT_FTPCommands);

    auto* listStack = new QStackedWidget(splitter);
    LST_Files = new FileList(listStack, this);
    LST_Files->setObjectName("LST_Files");
    LST_Files->setHeaderLabels({T("Nazwa"), T("Rozmiar"), T("Zmodyfikowano"), T("Prawa dostępu"), T("Typ")});
    LST_Files->setRootIsDecorated(false);
    LST_Files->setSelectionMode(QAbstractItemView::ExtendedSelection);
    LST_Files->setSortingEnabled(true);
    LST_Files->sortByColumn(0, Qt::AscendingOrder);
    LST_Files->setToolTip(T("Lista plików na wybranym serwerze"));
    for (const int width : {140, 65, 100, 85, 100}) {
        // The vector's size before the push is the column's number: 0 gets 140, 1 gets 65, and so
        // on. The widths stay in the vector as the defaults.
        LST_Files->setColumnWidth(static_cast<int>(defaultColumnWidths_.size()), width);
        defaultColumnWidths_.push_back(width);
    }
    LST_FilesIcons = new FileIcons(listStack, this, LST_Files);
    LST_FilesIcons->setObjectName("LST_FilesIcons");
    LST_FilesIcons->setToolTip(LST_Files->toolTip());
    PNL_LoadingDirectory = new QLabel(T("Proszę czekać..."), listStack);
    PNL_LoadingDirectory->setObjectName("PNL_LoadingDirectory");
    PNL_LoadingDirectory->setAlignment(Qt::AlignCenter);
    PNL_DirectoryUnavailableOffline = new QWidget(listStack);
    PNL_DirectoryUnavailableOffline->setObjectName("PNL_DirectoryUnavailableOffline");
    auto* offlineLayout = new QVBoxLayout(PNL_DirectoryUnavailableOffline);
    auto* offlineLabel = new QLabel(T("Katalog niedostępny w trybie offline"), PNL_DirectoryUnavailableOffline);
    offlineLabel->setObjectName("LBL_OfflineMode");
    offlineLabel->setAlignment(Qt::AlignCenter);
    // The address is only a token that makes the text clickable; linkActivated starts the
    // connection and no page is opened.
    auto* connectLabel = new QLabel(T("<a href=\"connect\">Kliknij, aby połączyć</a>"), PNL_DirectoryUnavailableOffline);
    connectLabel->setAlignment(Qt::AlignCenter);
    connect(connectLabel, &QLabel::linkActivated, this, [this] { BTN_FTP_ConnectClick(); });
    offlineLayout->addWidget(offlineLabel);
    offlineLayout->addWidget(connectLabel);
    // The order of these calls gives the page numbers: 0 details, 1 icons, 2 waiting, 3 not
    // available offline.
    listStack->addWidget(LST_Files);
    listStack->addWidget(LST_FilesIcons);
    listStack->addWidget(PNL_LoadingDirectory);
    listStack->addWidget(PNL_DirectoryUnavailableOffline);
    splitter->addWidget(treePanel);
    splitter->addWidget(listStack);
    splitter->setStretchFactor(1, 2);
    root->addWidget(splitter);
    LBL_Status = new QLabel(this);
    LBL_Status->setObjectName("LBL_Status");
    LBL_Status->setMinimumHeight(38);
    root->addWidget(LBL_Status);

    // Menus: the list's popup and the command toolbar share the actions.
    PMNU_FTP_FilesList = new QMenu(this);
    PMNU_FTP_FilesList->setObjectName("PMNU_FTP_FilesList");
    const auto item = [this](const char* name, const char* caption, std::function<void()> run, QKeySequence key = {}) {
        auto* a = new QAction(T(caption), this);
        a->setObjectName(name);
        a->setShortcut(key);
        // A shortcut of this kind works only while a widget that holds the action has the focus,
        // which is why the action is added to both file views below.
        a->setShortcutContext(Qt::WidgetShortcut);  // the tree has its own Delete and F2
        connect(a, &QAction::triggered, this, std::move(run));
        LST_Files->addAction(a);
        LST_FilesIcons->addAction(a);
        PMNU_FTP_FilesList->addAction(a);
        return a;
    };
    item("PMNU_FTP_FilesList_Open", "Edytuj (Enter)", [this] { PMNU_FTP_FilesList_OpenClick(); });
    item("PMNU_FTP_FilesList_NewFolder", "Nowy folder", [this] { PMNU_FTP_FilesList_NewFolderClick(); });
    item("PMNU_FTP_FilesList_Rename", "Zmień nazwę", [this] { PMNU_FTP_FilesList_RenameClick(); }, Qt::Key_F2);
    item("PMNU_FTP_FilesList_Delete", "Usuń", [this] { PMNU_FTP_FilesList_DeleteClick(); }, Qt::Key_Delete);
    item("PMNU_FTP_FilesList_ChangeMode", "Zmień prawa dostępu...", [this] { PMNU_FTP_FilesList_ChangeModeClick(); });
    PMNU_FTP_FilesList->addSeparator();
    item("TBT_CopyURL", "Kopiuj URL do schowka", [this] { TBT_CopyURLClick(); });
    item("TBT_CopyPath", "Kopiuj ścieżkę dostępu do schowka", [this] { TBT_CopyPathClick(); });
    item("TBT_PasteURL", "Wklej URL do edytora", [this] { InsertIntoActiveDocument(SelectedAddresses(true)); });
    item("TBT_PastePath", "Wklej ścieżkę dostępu do edytora", [this] { InsertIntoActiveDocument(SelectedAddresses(false)); });
    PMNU_FTP_FilesList->addSeparator();
    item("PMNU_FTP_FilesList_GoHome", "Katalog domowy", [this] { PMNU_FTP_FilesList_GoHomeClick(); });
    item("PMNU_FTP_FilesList_Refresh", "Odśwież", [this] { PMNU_FTP_FilesList_RefreshClick(); }, Qt::Key_F5);
    // The actions are found by object name, so this must come after the item() calls above and the
    // names must match theirs exactly.
    for (const char* name : {"PMNU_FTP_FilesList_NewFolder", "PMNU_FTP_FilesList_Refresh", "PMNU_FTP_FilesList_GoHome"})
        TBT_FTPCommands->addAction(findChild<QAction*>(name));
    // The bottom panel's publishing views; the page keeps their checks and the queue
    // items' enabled state in step.
    const auto view = [this](const char* name, const char* caption, int index) {
        auto* a = new QAction(T(caption), this);
        a->setObjectName(name);
        a->setCheckable(true);
        connect(a, &QAction::triggered, this, [this, index] {
            // The index names the view: 0 the log, 1 the queue, 2 synchronization. Without the
            // callback for views only the log can be opened, through its own callback; the other
            // two then do nothing.
            if (services_.showPublishingView)
                services_.showPublishingView(index);
            else if (index == 0 && services_.showServerLog)
                services_.showServerLog();
        });
        TBT_FTPCommands->addAction(a);
        return a;
    };
    // setChecked() does not emit triggered, so the queue is marked here without asking for its
    // view while the panel is still being built.
    view("PMNU_FTP_Downpanel_FtpQueue", "Kolejka plików", 1)->setChecked(true);
    view("PMNU_FTP_Downpanel_FtpSync", "Synchronizacja", 2);
    view("PMNU_FTP_Downpanel_ServerLog", "Log serwera", 0);
    auto* startQueue = new QAction(T("Uruchom kolejkę plików"), this);
    startQueue->setObjectName("PMNU_FTP_Downpanel_StartQueue");
    startQueue->setVisible(false);
    TBT_FTPCommands->addAction(startQueue);
    auto* stopQueue = new QAction(T("Zatrzymaj kolejkę"), this);
    stopQueue->setObjectName("PMNU_FTP_Downpanel_StopQueue");
    stopQueue->setEnabled(false);
    stopQueue->setVisible(false);
    connect(stopQueue, &QAction::triggered, this, [this] { services_.queue.StopQueue(); });
    TBT_FTPCommands->addAction(stopQueue);
    LST_Files->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(LST_Files, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        UpdateFileMenu();
        // The position of the request is in viewport coordinates, so it is mapped from the
        // viewport; mapping it from the view would shift the menu by the header's height.
        PMNU_FTP_FilesList->popup(LST_Files->viewport()->mapToGlobal(at));
    });
    connect(LST_Files, &QTreeWidget::itemDoubleClicked, this, [this] { LST_FilesDblClick(); });
    LST_FilesIcons->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(LST_FilesIcons, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        UpdateFileMenu();
        PMNU_FTP_FilesList->popup(LST_FilesIcons->viewport()->mapToGlobal(at));
    });
    connect(LST_FilesIcons, &QListView::doubleClicked, this, [this] { LST_FilesDblClick(); });
    // One connection covers both file views, since they share the selection model.
    connect(LST_Files, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateFileMenu(); });
    PMNU_FTP_Tree = new QMenu(this);
    PMNU_FTP_Tree->setObjectName("PMNU_FTP_Tree");
    BuildCommandMenus();
    // Backspace goes up from the list and from the tree.
    for (QWidget* w : std::initializer_list<QWidget*>{LST_Files, LST_FilesIcons, Tree_Folders}) {
        auto* up = new QAction(w);
        up->setShortcut(Qt::Key_Backspace);
        up->setShortcutContext(Qt::WidgetShortcut);
        connect(up, &QAction::triggered, this, [this] {
            if (!inOperation_) GoUp();
        });
        w->addAction(up);
    }

    connect(Tree_Folders, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* node) {
        // selectingNode_ and inOperation_ keep a click from starting a second folder change. A
        // click on the folder already shown does not load it again.
        if (selectingNode_ || inOperation_ || !node) return;
        const AnsiString path = GetNodePath(node);
        if (path != currentFolder_) ShowFolder(path, false);
    });
    connect(Tree_Folders, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* node) { TreeExpanding(node); });
    connect(Tree_Folders, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* node) {
        if (!node->parent()) node->setExpanded(true);  // the root never collapses
    });

    Timer_FtpKeepAlive = new QTimer(this);
    // The setting is in seconds and the timer counts milliseconds: the default 120 becomes 120000.
    // The timer is only prepared here, not started.
    Timer_FtpKeepAlive->setInterval(foundation::ReadSettingInteger("Main", "FTP_ConnectionKeepAlive_Frequency", 120) *
                                    1000);
    connect(Timer_FtpKeepAlive, &QTimer::timeout, this, [this] { KeepAlive(); });

    thread_ = std::make_unique<TVorClientFtpThread>(Txt("(moje serwery)"), [this](TVorClientFtpThread&, bool& abort) {
        // The request is cleared as it is passed on, so one press of the abort button stops one
        // operation and not the next one too.
        if (abortRequested_) {
            abortRequested_ = false;
            abort = true;
        }
    });
    thread_->ServerList = &services_.servers;
    thread_->OnLogLine = [](const AnsiString& line, const AnsiString& source) { ServerLog().Add(line, source); };
    thread_->OnDisconnect = [this](TVorClientFtpThread&) { ThreadDisconnected(); };
    thread_->OnStatusText = [this](TVorClientFtpThread&, const AnsiString& text) { ShowStatus(text); };
    // Transfer progress joins the status line: "status; progress".
    thread_->OnProgress = [this](TVorClientFtpThread&, const AnsiString& text, int) {
        // Only the part before the first comma is shown, or the whole text if there is none. The
        // old progress is cut off at the semicolon first, so it is replaced and does not pile up:
        // "Status; 30%" with "45%, 2 MB" becomes "Status; 45%". An empty text leaves the status
        // alone.
        const AnsiString cut = text.substr(0, text.find(','));
        QString status = LBL_Status->text();
        status = status.left(status.indexOf(';') < 0 ? status.size() : status.indexOf(';'));
        LBL_Status->setText(cut.empty() ? status : status + "; " + Q(cut));
    };
    thread_->OnBusyChange = [this](TVorClientFtpThread& t) {
        if (t.Busy()) SetConnectButtons(false, false, true);
        else if (connected_) SetConnectButtons(false, true, false);
    };
    thread_->OnHostKeyQuestion = [this](const AnsiString& caption, const AnsiString& text) {
        // Only the answer 1 counts as agreement; any other way of closing the question refuses the
        // key. The certificate question below works alike and also shows the error and the
        // fingerprint to compare.
        return foundation::AskQuestionDlg(U(caption), U(text), foundation::kAskYesNo, this) == 1;
    };
    thread_->OnCertificateQuestion = [this](const CertificateQuestion& q) {
        const AnsiString text = FormatOne(Txt("Certyfikat serwera %s nie został zweryfikowany."), q.Host) + "\r\n\r\n" +
                                q.ErrorText + "\r\nSHA-256: " + q.Fingerprint;
        return foundation::AskQuestionDlg("Uwaga!", U(text), foundation::kAskYesNo, this) == 1;
    };
    thread_->AskPassword = [this](const AnsiString& caption, const AnsiString& label, bool secret, AnsiString& answer) {
        return AskConnectionAnswer(this, caption, label, secret, answer);
    };
    notifier_ = std::make_unique<FrameNotifier>(*this);
    ApplyServerToThread();
    gPanel = this;
    SetRemotePanelRecipients(this);
    BuildServerMenu();
    LoadPanelSettings();
    SetPanelState(0);
    PrepareServerView();
    LoadFtpListColumns();
}

TFTP_Frame::~TFTP_Frame() {
    // Saving comes first, while the columns and widgets still exist. An exception leaving a
    // destructor would end the program, so a failed save is dropped and the shutdown goes on.
    try {
        SaveFtpListColumns();
        SavePanelSettings();
    } catch (...) {
    }
    SetRemotePanelRecipients(nullptr);
    // Cleared only if it still points here, so that a panel created later is not unregistered by
    // the end of an older one.
    if (gPanel == this) gPanel = nullptr;
    Timer_FtpKeepAlive->stop();
    try {
        // The disconnect runs while the callbacks are still set, so ThreadDisconnected() can still
        // be reached from it.
        if (connected_) thread_->Disconnect();
    } catch (...) {
    }
    // These callbacks hold this panel's pointer. The thread object is destroyed only after this
    // body ends, so they are emptied to keep a late event from calling into a panel that is
    // already being taken down.
    thread_->OnDisconnect = nullptr;
    thread_->OnBusyChange = nullptr;
    thread_->OnStatusText = nullptr;
    thread_->OnProgress = nullptr;
}

// The two constants are local to this file; through these functions other code can recognize the
// panel's drags.
const char* RemoteRowsMimeType() { return kRowsMime; }

const char* RemoteFolderMimeType() { return kFolderMime; }

} // namespace remote::ui
