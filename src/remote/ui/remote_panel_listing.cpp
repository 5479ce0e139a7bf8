// The "Moje serwery" remote panel's listing (TFTP_Frame): the offline cache view, filling and
// sorting the file list, the folder tree and the list's rows.
#include "remote/ui/remote_panel.h"

#include <algorithm>

#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QStackedWidget>
#include <QStyle>
#include <QTreeWidget>

#include "documents/file_utilities.h"
#include "foundation/global_options.h"
#include "foundation/settings_store.h"
#include "language/parsers.h"
#include "platform/ui/modal_runner.h"
#include "remote/ui/remote_helper_dialogs.h"
#include "remote/ui/remote_panel_shared.h"

namespace remote::ui {

namespace {

// Splits a path into its non-empty names, taking backslashes as slashes, so "/a//b/" and "a\b"
// both give a, b. The root path gives an empty list. FindFolderNode and SyncFolderTree compare
// paths name by name through it, so doubled or trailing slashes make no difference there.
std::vector<AnsiString> Segments(AnsiString path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    std::vector<AnsiString> out;
    size_t start = 0;
    while (start <= path.size()) {
        const size_t slash = path.find('/', start);
        const AnsiString part = path.substr(start, slash == AnsiString::npos ? AnsiString::npos : slash - start);
        if (!part.empty()) out.push_back(part);
        if (slash == AnsiString::npos) break;
        start = slash + 1;
    }
    return out;
}

// Folder rows stay on top whichever way the list is sorted.
class RemoteRow : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    // Qt sorts descending by asking the same question with the two rows swapped. The folder test
    // therefore has to know the direction of the sort, or folders would sink to the bottom in
    // descending order. Rows of the same kind compare by the sorted column.
    bool operator<(const QTreeWidgetItem& other) const override {
        const bool a = data(0, kFolderRole).toBool(), b = other.data(0, kFolderRole).toBool();
        const Qt::SortOrder order = treeWidget() ? treeWidget()->header()->sortIndicatorOrder() : Qt::AscendingOrder;
        if (a != b) return order == Qt::AscendingOrder ? a : b;
        const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
        // Sizes compare as numbers from the row data, because as text "10" would come before "9".
        // The other columns compare as text, which also suits the date column since AddListRow
        // writes it year first with padded parts.
        if (column == 1)
            return data(0, kSizeRole).toLongLong() < other.data(0, kSizeRole).toLongLong();
        return text(column).compare(other.text(column), Qt::CaseInsensitive) < 0;
    }
};

} // namespace

// ---- the offline cache view ----

TVorListItems* TFTP_Frame::OfflineListing(const AnsiString& folder) {
    // The cache is looked up by the kind of server, host, port, user and folder together. Null
    // means either that no server is selected or that the cache has nothing for this folder, and
    // callers treat both alike.
    const TFtpServerSetting* s = SelectedServer();
    if (!s) return nullptr;
    const int kind = s->IsDav ? kServerDav : s->IsSftp ? kServerSftp : kServerFtp;
    return services_.offline.GetCachedListing(kind, s->Hostname, s->Port, s->Username, folder);
}

// Greys or restores the text of the list and the whole tree. An empty brush gives an item back the
// widget's normal colour. It works on the items present at the time, so it has to run again after
// rows are added, as FillFileList does.
void TFTP_Frame::ShowOfflineLook(bool offline) {
    offlineLook_ = offline;
    const QColor ghost = palette().color(QPalette::Disabled, QPalette::Text);
    for (int i = 0; i < LST_Files->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = LST_Files->topLevelItem(i);
        // Rows of locked files are skipped to keep the red that AddListRow gave them.
        if (!row->data(0, kLockedRole).toBool())
            for (int c = 0; c < LST_Files->columnCount(); ++c) row->setForeground(c, offline ? QBrush(ghost) : QBrush());
    }
    // The lambda calls itself for the children, which is why it is held in a std::function that it
    // can capture by reference.
    std::function<void(QTreeWidgetItem*)> paint = [&](QTreeWidgetItem* n) {
        n->setForeground(0, offline ? QBrush(ghost) : QBrush());
        for (int i = 0; i < n->childCount(); ++i) paint(n->child(i));
    };
    for (int i = 0; i < Tree_Folders->topLevelItemCount(); ++i) paint(Tree_Folders->topLevelItem(i));
}

void TFTP_Frame::ClearTreeAndList() {
    Tree_Folders->clear();
    LST_Files->clear();
}

// Sets up the view for a selected server before any connection: it tries the start folder in the
// offline cache, then, except on WebDAV, the home directory detected earlier. When neither is
// cached, or offline mode is off, it leaves after BeginOperation with the list empty.
void TFTP_Frame::PrepareServerView() {
    if (connected_) return;
    auto* stack = static_cast<QStackedWidget*>(LST_Files->parentWidget());
    ClearTreeAndList();
    // ShowFolder refuses a path equal to currentFolder_, so the old value must go first, or a
    // start folder with the same path would not be shown for the new server.
    currentFolder_.clear();
    stack->setCurrentWidget(FilesView());
    if (!foundation::ReadSettingBool("Main", "FTP_OfflineMode", true)) {
        ShowOfflineLook(false);
        BeginOperation(false);
        return;
    }
    const TFtpServerSetting* s = SelectedServer();
    if (!s) return;
    // This must be set before ShowFolder runs, because SyncFolderTree makes the root node of the
    // emptied tree from it.
    treeRoot_ = s->RootFolder.empty() ? AnsiString("/") : s->RootFolder;
    // The start folder is brought to an absolute path with forward slashes: "www\img" becomes
    // "/www/img", and an empty setting becomes "/".
    AnsiString start = Trim(s->StartupFolder);
    std::replace(start.begin(), start.end(), '\\', '/');
    if (start.empty() || start[0] != '/') start = "/" + start;
    if (!OfflineListing(start)) {
        if (s->IsDav) return BeginOperation(false);
        start = s->DetectedHomeDirectory;
        if (start.empty() || !OfflineListing(start)) return BeginOperation(false);
    }
    if (ShowFolder(start, false)) {
        ShowOfflineLook(true);
        EndOperation(false);
    } else {
        BeginOperation(false);
    }
}

// ---- folders ----

bool TFTP_Frame::ShowFolder(const AnsiString& path, bool force) {
    // Nothing happens while the confirm dialog is open, or when the folder is already shown and
    // force is off. The result is true only when a listing was put into the list, so false also
    // covers this case and not just an error.
    if (TFTPConfirmDlg::Open() || (path == currentFolder_ && !force)) return false;
    auto* stack = static_cast<QStackedWidget*>(LST_Files->parentWidget());
    const bool offlineMode = foundation::ReadSettingBool("Main", "FTP_OfflineMode", true);
    if (!connected_ && offlineMode) {
        if (!SelectedServer()) {
            stack->setCurrentWidget(PNL_DirectoryUnavailableOffline);
            return false;
        }
        BeginOperation(false);
        TVorListItems* listing = OfflineListing(path);
        // The folder becomes current even when the cache has no listing for it. The tree then
        // still moves to it, and GoUp and RefreshCurrentFolder work from there.
        currentFolder_ = path;
        if (listing) {
            FillFileList(*listing);
            stack->setCurrentWidget(FilesView());
            SyncFolderTree();
            ShowOfflineLook(true);
        } else {
            stack->setCurrentWidget(PNL_DirectoryUnavailableOffline);
            SyncFolderTree();
        }
        EndOperation(false);
        // Connecting comes last, after EndOperation, and only for a folder the offline cache could
        // not show.
        if (!listing && foundation::ReadSettingBool("Main", "FTP_OfflineMode_AutoConnect", false)) BTN_FTP_ConnectClick();
        return listing != nullptr;
    }
    if (!connected_ || thread_->Busy()) return false;
    // A folder already listed during this connection is shown from connectionCache_ without going
    // to the server. Passing force skips this step and asks the server again.
    if (!force) {
        if (const TVorListItems* cached = connectionCache_.GetListing(path)) {
            currentFolder_ = path;
            SyncFolderTree();
            FillFileList(*cached);
            stack->setCurrentWidget(FilesView());
            return true;
        }
    }
    BeginOperation(false);
    stack->setCurrentWidget(PNL_LoadingDirectory);
    std::unique_ptr<TVorListItems> listing = thread_->ListFolder(path);
    const bool aborted = thread_->Aborted();
    if (listing) {
        currentFolder_ = path;
        SyncFolderTree();
        // An aborted listing is not put into the list, as it may be incomplete. The panel still
        // moves to the folder, goes to state 4, and the caller gets false.
        if (!aborted) FillFileList(*listing);
        EndOperation(false);
        stack->setCurrentWidget(FilesView());
        if (aborted) SetPanelState(4);
        return !aborted;
    }
    // After a failure currentFolder_ still names the earlier folder, so this puts the tree's
    // selection back on it.
    if (!currentFolder_.empty()) SyncFolderTree();
    Error(Txt("Wystąpił błąd podczas próby pobrania zawartości katalogu!"), true);
    EndOperation(false);
    stack->setCurrentWidget(FilesView());
    return false;
}

// Refills the list from whichever cache applies. Only a connected panel goes to the server when
// the cache has no entry, and it must pass force, since ShowFolder would otherwise refuse the
// folder already shown. Offline, a missing entry leaves the list as it is.
void TFTP_Frame::RefreshCurrentFolder() {
    if (currentFolder_.empty() || thread_->Busy()) return;
    const TVorListItems* listing = connected_ ? connectionCache_.GetListing(currentFolder_)
                                              : OfflineListing(currentFolder_);
    if (listing) FillFileList(*listing);
    else if (connected_) ShowFolder(currentFolder_, true);
}

void TFTP_Frame::RefreshView() {
    // Without a connection there is something to refresh only if offline mode is on and the tree
    // has its root node; ClearTreeAndList leaves it without one.
    if (connected_ || (foundation::ReadSettingBool("Main", "FTP_OfflineMode", true) && Tree_Folders->topLevelItemCount()))
        RefreshCurrentFolder();
}

void TFTP_Frame::GoUp() {
    if (currentFolder_.empty() || currentFolder_ == "/") return;
    // Cutting at the last slash turns "/a/b" into "/a", while "/a" leaves an empty string, which
    // stands for the root "/".
    AnsiString up = currentFolder_.substr(0, currentFolder_.rfind('/'));
    if (up.empty()) up = "/";
    ShowFolder(up, false);
}

// Replaces all rows, so any row pointer taken earlier, for example from SelectedRows, is dead
// after this call.
void TFTP_Frame::FillFileList(const TVorListItems& listing) {
    LST_Files->setUpdatesEnabled(false);
    // AddListRow puts a row into the list first and fills its texts and data afterwards. With
    // sorting on, rows would be placed and moved while they are still half filled.
    LST_Files->setSortingEnabled(false);
    LST_Files->clear();
    for (int i = listing.Count() - 1; i >= 0; --i) AddListRow(*listing.GetItem(i));
    LST_Files->setSortingEnabled(true);
    LST_Files->sortItems(LST_Files->sortColumn(), LST_Files->header()->sortIndicatorOrder());
    LST_Files->setUpdatesEnabled(true);
    ShowOfflineLook(!connected_);
    ShowStatus({});
}

void TFTP_Frame::AddListRow(const TVorListItem& e) {
    // The extension keeps its dot and is lower case: "Index.HTML" gives ".html", a name such as
    // ".htaccess" is all extension, and "README" gives an empty string.
    const AnsiString ext = [&] {
        const size_t dot = e.Name.rfind('.');
        return dot == AnsiString::npos ? AnsiString() : AnsiString(LowerAscii(e.Name.substr(dot)));
    }();
    // A link does not say here what it points to, so the name decides: "www" counts as a folder
    // and "a.txt" as a file. SyncFolderNodes applies the same test, which keeps list and tree in
    // agreement.
    const bool folder = e.IsFolder() || (e.IsLink() && ext.empty());
    if (folder && !foundation::ReadSettingBool("Main", "DisplayRemoteDirectories", true)) return;
    if (!folder) {
        if (EndsWithNoCase(e.Name, ".LCK")) return;
        // Filter 6 lets every extension through. Values 1 to 4 choose a set of masks, and any
        // other value falls back to text files.
        if (fileFilter_ != 6) {
            AnsiString masks;
            switch (fileFilter_) {
            case 1: masks = foundation::HTML_Files_Filter; break;
            case 2: masks = language::GetSchemeFileMasks(); break;
            case 3: masks = foundation::GFX_Files_Filter; break;
            case 4: masks = foundation::WEB_Files_Filter; break;
            default: masks = "*.txt"; break;
            }
            if (!documents::MatchesExtensionList(ext, masks)) return;
        }
        if (ext == ".add" && foundation::ReadSettingBool("Main", "HideAddFilesOnFtpFilesList", true)) return;
        // The test looks for "bak." anywhere in the name, so "index.bak.html" is hidden while
        // "index.bak" stays visible.
        if (LowerAscii(e.Name).find("bak.") != std::string::npos &&
            foundation::ReadSettingBool("Main", "HideBakFilesOnFtpFilesList", true))
            return;
    }
    // Giving the list as parent adds the row at once and makes the list its owner, so nothing here
    // has to delete it.
    auto* row = new RemoteRow(LST_Files);
    row->setText(0, Q(e.Name));
    row->setData(0, kFolderRole, folder);
    row->setData(0, kLockedRole, e.Locked);
    row->setData(0, kLinkRole, Q(e.LinkTarget));
    // Folders carry size 0 and files the raw number, which the size column sorts by. A negative
    // size means unknown and leaves the visible column empty.
    row->setData(0, kSizeRole, static_cast<qlonglong>(folder ? 0 : e.Size));
    row->setIcon(0, style()->standardIcon(folder ? QStyle::SP_DirIcon : QStyle::SP_FileIcon));
    if (!folder) {
        if (e.IsLink()) row->setText(1, "???");
        else if (e.Size >= 0)
            row->setText(1, foundation::ReadSettingBool("Main", "FTP_ShowSizeInBytes", false)
                                ? QString::number(e.Size)
                                : Q(documents::FormatFileSize(e.Size, false)));
    }
    // A zero time stands for no date and leaves the column empty. Otherwise parts are padded to
    // two digits, as in "2024-03-07 09:05", so that sorting the text also sorts by time.
    if (e.Modified != 0) {
        const foundation::DateTimeParts p = foundation::DecodeDateTime(e.Modified);
        row->setText(2, QString("%1-%2-%3 %4:%5")
                            .arg(p.year)
                            .arg(p.month, 2, 10, QChar('0'))
                            .arg(p.day, 2, 10, QChar('0'))
                            .arg(p.hour, 2, 10, QChar('0'))
                            .arg(p.minute, 2, 10, QChar('0')));
    }
    if (!e.OwnerRights.empty() && e.OwnerRights != "?") row->setText(3, Q(e.OwnerRights + e.GroupRights + e.OtherRights));
    row->setText(4, folder ? (e.IsLink() ? T("Łącze do folderu") : T("Folder plików"))
                           : (e.IsLink() ? T("Łącze do pliku") : Q(ext.empty() ? AnsiString() : ext.substr(1))));
    if (e.Locked) row->setForeground(0, QBrush(Qt::red));
    else if (e.Incomplete) row->setForeground(0, QBrush(Qt::darkYellow));
}

// ---- the tree ----

AnsiString TFTP_Frame::GetNodePath(const QTreeWidgetItem* node) const {
    // The path is put together from the captions up to the root, so a node's caption must stay the
    // bare folder name. No node means the root.
    if (!node) return "/";
    std::vector<AnsiString> parts;
    for (const QTreeWidgetItem* n = node; n; n = n->parent()) parts.push_back(A(n->text(0)));
    AnsiString path;
    for (auto it = parts.rbegin(); it != parts.rend(); ++it) path += "/" + *it;
    // The root's caption starts with a slash of its own, so root "/" with child "a" first gives
    // "///a". Slashes are removed one at a time until "/a" is left.
    for (size_t at; (at = path.find("//")) != AnsiString::npos;) path.erase(at, 1);
    return path;
}

// Finds the node of a folder among those already in the tree, without loading anything. Null means
// the path lies outside the root or its branch has not been built yet. Names must match in case.
QTreeWidgetItem* TFTP_Frame::FindFolderNode(const AnsiString& path) const {
    if (Tree_Folders->topLevelItemCount() == 0) return nullptr;
    QTreeWidgetItem* node = Tree_Folders->topLevelItem(0);
    std::vector<AnsiString> parts = Segments(path);
    const std::vector<AnsiString> root = Segments(A(node->text(0)));
    if (parts.size() < root.size() || !std::equal(root.begin(), root.end(), parts.begin())) return nullptr;
    // The root node can stand for several names. With root "/home/web" and path "/home/web/img"
    // only "img" is left to search for, and the root's own path leaves nothing, which returns the
    // root node.
    parts.erase(parts.begin(), parts.begin() + static_cast<long>(root.size()));
    for (const AnsiString& part : parts) {
        QTreeWidgetItem* next = nullptr;
        for (int i = 0; i < node->childCount() && !next; ++i)
            if (A(node->child(i)->text(0)) == part) next = node->child(i);
        if (!next) return nullptr;
        node = next;
    }
    return node;
}

// Makes the tree follow currentFolder_: it creates the root if needed, builds and opens each level
// on the way down, then selects the last node. A current folder outside the root leaves the tree
// as it was.
void TFTP_Frame::SyncFolderTree() {
    QTreeWidgetItem* node = Tree_Folders->topLevelItemCount() ? Tree_Folders->topLevelItem(0) : nullptr;
    if (!node) {
        AnsiString rootText = treeRoot_;
        if (rootText.empty() || rootText[0] != '/') rootText = "/" + rootText;
        while (rootText.size() > 1 && rootText.back() == '/') rootText.pop_back();
        node = new QTreeWidgetItem(Tree_Folders, {Q(rootText)});
        node->setIcon(0, style()->standardIcon(QStyle::SP_DriveNetIcon));
    }
    if (currentFolder_.empty()) return;
    std::vector<AnsiString> parts = Segments(currentFolder_);
    const std::vector<AnsiString> root = Segments(A(node->text(0)));
    if (parts.size() < root.size() || !std::equal(root.begin(), root.end(), parts.begin())) return;
    parts.erase(parts.begin(), parts.begin() + static_cast<long>(root.size()));
    for (const AnsiString& part : parts) {
        // Filling the level from the cache may delete child nodes, so the search for the next one
        // has to come after it.
        PopulateNodeFromCache(node, GetNodePath(node));
        QTreeWidgetItem* child = nullptr;
        for (int i = 0; i < node->childCount() && !child; ++i)
            if (A(node->child(i)->text(0)) == part) child = node->child(i);
        // A folder that no cached listing mentions still gets a node, so the way to the current
        // folder is complete. The forced indicator lets the user expand it before its children are
        // known.
        if (!child) {
            child = new QTreeWidgetItem(node, {Q(part)});
            child->setIcon(0, style()->standardIcon(QStyle::SP_DirIcon));
            child->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
        }
        node->sortChildren(0, Qt::AscendingOrder);
        // TreeExpanding returns at once while this flag is up, so opening a node from here does
        // not make it load the folder as a user's click would.
        expandingNode_ = true;
        node->setExpanded(true);
        expandingNode_ = false;
        node = child;
    }
    PopulateNodeFromCache(node, currentFolder_);
    node->sortChildren(0, Qt::AscendingOrder);
    if (!node->parent()) node->setExpanded(true);
    selectingNode_ = true;
    Tree_Folders->clearSelection();
    Tree_Folders->setCurrentItem(node);
    Tree_Folders->scrollToItem(node);
    selectingNode_ = false;
}

// Uses only listings already held, from the connection's cache or the offline one, and never asks
// the server. Without a listing the node keeps the children it has.
void TFTP_Frame::PopulateNodeFromCache(QTreeWidgetItem* node, const AnsiString& path) {
    const TVorListItems* listing = nullptr;
    if (connected_) listing = connectionCache_.GetListing(path);
    else if (foundation::ReadSettingBool("Main", "FTP_OfflineMode", true)) listing = OfflineListing(path);
    if (listing) SyncFolderNodes(node, *listing);
}

// Brings a node's children in line with a listing while keeping the nodes that still apply, so
// their own subtrees survive. With children a, b and a listing of b, c, node a is deleted, b stays
// and c is added.
void TFTP_Frame::SyncFolderNodes(QTreeWidgetItem* node, const TVorListItems& listing) {
    std::vector<std::pair<AnsiString, bool>> folders;  // name, link
    for (int i = listing.Count() - 1; i >= 0; --i) {
        const TVorListItem& e = *listing.GetItem(i);
        if (e.IsFolder() || (e.IsLink() && e.Name.find('.') == AnsiString::npos))
            folders.emplace_back(e.Name, e.IsLink());
    }
    // Going backwards keeps the remaining indexes valid when a child is deleted. Deleting the item
    // also takes it out of its parent, together with everything below it.
    for (int i = node->childCount() - 1; i >= 0; --i) {
        const AnsiString caption = A(node->child(i)->text(0));
        auto found = std::find_if(folders.begin(), folders.end(),
                                  [&](const auto& f) { return EqualsNoCase(f.first, caption); });
        if (found == folders.end()) {
            delete node->child(i);
        } else {
            node->child(i)->setData(0, kLinkNodeRole, found->second);
            // Matched names leave the list, so what remains after the loop is exactly the folders
            // that need a new node.
            folders.erase(found);
        }
    }
    for (const auto& [name, link] : folders) {
        auto* child = new QTreeWidgetItem(node, {Q(name)});
        child->setIcon(0, style()->standardIcon(QStyle::SP_DirIcon));
        child->setData(0, kLinkNodeRole, link);
        if (link) {
            QFont font = child->font(0);
            font.setItalic(true);
            child->setFont(0, font);
        }
        child->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    }
    // A folder without subfolders loses its expand arrow, which new nodes show until their content
    // is known.
    if (node->childCount()) node->sortChildren(0, Qt::AscendingOrder);
    else node->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
}

// Loads the children of a node when it is opened. The root is left out, as SyncFolderTree fills
// it. Connected, the cache is tried before the server; offline, only the offline cache counts.
void TFTP_Frame::TreeExpanding(QTreeWidgetItem* node) {
    if (!node->parent() || expandingNode_) return;
    const AnsiString path = GetNodePath(node);
    if (!connected_) {
        if (const TVorListItems* listing = OfflineListing(path)) SyncFolderNodes(node, *listing);
        else node->setExpanded(false);
        return;
    }
    if (thread_->Busy()) return;
    if (const TVorListItems* cached = connectionCache_.GetListing(path)) return SyncFolderNodes(node, *cached);
    BeginOperation(false);
    std::unique_ptr<TVorListItems> listing = thread_->ListFolder(path);
    EndOperation(false);
    if (listing) return SyncFolderNodes(node, *listing);
    Error(Txt("Wystąpił błąd podczas próby pobrania zawartości katalogu!"), true);
    // Closing the node again lets the user retry by opening it once more.
    node->setExpanded(false);
}

// ---- rows ----

std::vector<QTreeWidgetItem*> TFTP_Frame::SelectedRows() const {
    // Rows come in the order shown, top to bottom, not in the order they were selected. The list
    // owns them, so they must not be kept past a refill.
    std::vector<QTreeWidgetItem*> rows;
    for (int i = 0; i < LST_Files->topLevelItemCount(); ++i)
        if (LST_Files->topLevelItem(i)->isSelected()) rows.push_back(LST_Files->topLevelItem(i));
    return rows;
}

// Returns the first match from the top, or null. The exact comparison matters for servers where
// names may differ only in case.
QTreeWidgetItem* TFTP_Frame::RowByName(const AnsiString& name, bool ignoreCase) const {
    for (int i = 0; i < LST_Files->topLevelItemCount(); ++i) {
        const AnsiString caption = A(LST_Files->topLevelItem(i)->text(0));
        if (ignoreCase ? EqualsNoCase(caption, name) : caption == name) return LST_Files->topLevelItem(i);
    }
    return nullptr;
}

// A null row counts as no folder. Links without an extension count as folders, as AddListRow
// decided.
bool TFTP_Frame::IsFolderRow(const QTreeWidgetItem* row) const { return row && row->data(0, kFolderRole).toBool(); }

// The value goes in as the initial text and is changed only when the dialog is accepted. If Prompt
// is set, it answers in place of the dialog.
bool TFTP_Frame::AskText(const QString& caption, const QString& label, QString& value) {
    if (Prompt) return Prompt(caption, label, value);
    QInputDialog dialog(this);
    dialog.setWindowTitle(caption);
    dialog.setLabelText(label);
    dialog.setTextValue(value);
    if (platform::RunModal(dialog) != QDialog::Accepted) return false;
    value = dialog.textValue();
    return true;
}

} // namespace remote::ui
