// The explorer's list and tree (TExplorer_Frame, TFileListProxy): shown folder, views, filters, selection and status.
#include "app/ui/explorer_panel.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QImageReader>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListView>
#include <QPixmap>
#include <QStackedWidget>
#include <QTimer>
#include <QTreeView>

#include <algorithm>

#include <sys/stat.h>

#include "app/project_and_folder.h"
#include "app/ui/explorer_panel_shared.h"
#include "app/ui/input_boxes.h"
#include "app/ui/remote_commands.h"
#include "documents/file_objects.h"
#include "documents/file_utilities.h"
#include "foundation/files.h"
#include "foundation/folder_walk.h"
#include "foundation/global_options.h"
#include "language/lang_text.h"

namespace app {

namespace {

// Text colour of the list by filter tag, read at tag - 1: tag 1 is navy, tag 7 olive. The empty
// entry for tag 5 means the frame's normal text colour.
const char* const kFilterColours[7] = {"navy", "purple", "maroon", "teal", "", "blue", "olive"};

} // namespace

// ---- the list's rules --------------------------------------------------------------

bool TFileListProxy::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const {
    // The cast is unchecked here and in the other methods of the proxy, so the source model must
    // be a QFileSystemModel. If a folder above the shown one were rejected, the shown folder would
    // have no place in the proxy and ShowFolder could not map its index.
    auto* model = static_cast<QFileSystemModel*>(sourceModel());
    // Only the shown folder's entries are filtered; the folders above it stay.
    if (sourceParent != model->index(model->rootPath())) return true;
    const QModelIndex index = model->index(sourceRow, 0, sourceParent);
    return FilterFileListItem(FromQ(model->filePath(index)), model->isDir(index), Options);
}

QVariant TFileListProxy::headerData(int section, Qt::Orientation orientation, int role) const {
    // The order is that of QFileSystemModel's columns; data and lessThan rely on the same numbers,
    // 1 for size, 2 for type and 3 for the date.
    static const char* const captions[4] = {"Nazwa", "Rozmiar", "Typ", "Zmodyfikowany"};
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < 4)
        return TrQ(captions[section]);
    return QSortFilterProxyModel::headerData(section, orientation, role);
}

namespace {

// What an entry that is neither a file nor a folder is (a socket, a pipe, a device, a
// link to nothing); empty for files and folders. The file system model has no words for
// them and shows a size of -1 and the type "Unknown".
QString SpecialEntryKind(const QString& path) {
    struct stat st;
    // Gives the name in the bytes the file system uses, which the calls below need.
    const QByteArray native = QFile::encodeName(path);
    // An entry that has vanished meanwhile counts as ordinary, and the model's own text is shown.
    if (::lstat(native.constData(), &st) != 0) return {};
    if (S_ISLNK(st.st_mode)) {
        struct stat target;
        // lstat looked at the link itself, stat follows it: if only the second fails, the link
        // leads nowhere. A working link returns empty and is shown like what it points to.
        return ::stat(native.constData(), &target) != 0 ? TrQ("Dowiązanie (uszkodzone)") : QString();
    }
    if (S_ISSOCK(st.st_mode)) return TrQ("Gniazdo");
    if (S_ISFIFO(st.st_mode)) return TrQ("Potok nazwany");
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return TrQ("Urządzenie");
    return {};
}

} // namespace

QVariant TFileListProxy::data(const QModelIndex& index, int role) const {
    if (role == Qt::ToolTipRole && FileInfoHints && index.column() == 0)
        return FileInfoHint(*static_cast<QFileSystemModel*>(sourceModel()), mapToSource(index));
    // Only size and type are replaced; the name and the date come from the model as they are.
    if (role == Qt::DisplayRole && (index.column() == 1 || index.column() == 2)) {
        auto* model = static_cast<QFileSystemModel*>(sourceModel());
        const QModelIndex source = mapToSource(index);
        const QFileInfo info = model->fileInfo(source);
        // QFileInfo follows links, so a link to a file passes as a file; isSymLink sends it to the
        // closer look as well. Ordinary files and folders skip the extra system call, which
        // matters because views ask for this text often.
        if (!(info.isFile() || info.isDir()) || info.isSymLink()) {
            const QString kind = SpecialEntryKind(info.absoluteFilePath());
            // The size is left blank and the type names the kind of entry.
            if (!kind.isEmpty()) return index.column() == 1 ? QVariant(QString()) : QVariant(kind);
        }
    }
    if (role == Qt::DecorationRole && Thumbnails && index.column() == 0) {
        auto* model = static_cast<QFileSystemModel*>(sourceModel());
        const QModelIndex source = mapToSource(index);
        const QString path = model->filePath(source);
        // Folders and files outside the graphics masks fall through to the model's usual icon.
        if (!model->isDir(source) && foundation::MatchesFileMask(FromQ(model->fileName(source)), foundation::GFX_Files_Filter)) {
            // Views ask for the icon at each repaint, so a picture is decoded once and then taken
            // from here by its path.
            const auto cached = ThumbnailCache.constFind(path);
            if (cached != ThumbnailCache.cend()) return *cached;
            QImageReader reader(path);
            // The size is read before decoding so that the reader can scale while it loads. The
            // box is four times as wide as high: with a height of 100, a 1600x800 picture becomes
            // 200x100, and a 1000x100 strip is held by the width and becomes 400x40. A picture
            // whose size can't be told beforehand is read at full size.
            const QSize size = reader.size();
            if (size.isValid() && size.height() > 0)
                reader.setScaledSize(size.scaled(ThumbnailHeight * 4, ThumbnailHeight, Qt::KeepAspectRatio));
            const QImage image = reader.read();
            const QIcon icon = image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image));
            ThumbnailCache.insert(path, icon);
            if (!icon.isNull()) return icon;
        }
    }
    return QSortFilterProxyModel::data(index, role);
}

Qt::ItemFlags TFileListProxy::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QSortFilterProxyModel::flags(index);
    // In-place editing is offered on the name only, and only while a Rename callback is set;
    // setData checks the same two things.
    if (index.column() == 0 && Rename) f |= Qt::ItemIsEditable;
    return f;
}

bool TFileListProxy::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || index.column() != 0 || !Rename) return QSortFilterProxyModel::setData(index, value, role);
    auto* model = static_cast<QFileSystemModel*>(sourceModel());
    // The file system tells the list of the new name; the entry is not changed here.
    Rename(FromQ(model->filePath(mapToSource(index))), FromQ(value.toString()));
    // False tells the view that the model holds no new value, so the old name stays until the file
    // system model notices the change.
    return false;
}

bool TFileListProxy::lessThan(const QModelIndex& left, const QModelIndex& right) const {
    auto* model = static_cast<QFileSystemModel*>(sourceModel());
    // In descending order the proxy turns the result round, so the folder test is turned round
    // too: a folder then counts as the greater of the two and still comes first.
    const bool leftDir = model->isDir(left), rightDir = model->isDir(right);
    // Folders first in either order.
    if (leftDir != rightDir) return sortOrder() == Qt::AscendingOrder ? leftDir : rightDir;
    // Size and date compare as values, not as text, else "10 KB" would come before "9 KB". Name
    // and type compare as the source model's text, without regard to case.
    switch (left.column()) {
    case 1: return model->size(left) < model->size(right);
    case 3: return model->lastModified(left) < model->lastModified(right);
    default:
        return QString::compare(model->data(left).toString(), model->data(right).toString(), Qt::CaseInsensitive) < 0;
    }
}

AnsiString TExplorer_Frame::CurrentPreviewPath() const {
    const QModelIndex current = ShellFileList->currentIndex();
    // The current row can stay current after it has been deselected, so it counts only while it is
    // selected too. A folder gives an empty path.
    if (!current.isValid() || !ShellFileList->selectionModel()->isRowSelected(current.row(), current.parent())) return {};
    const QModelIndex index = ListProxy->mapToSource(current);
    return ListModel->isDir(index) ? AnsiString() : FromQ(ListModel->filePath(index));
}

// Goes through the proxy's rows, so the entries come filtered and in the order on screen, and
// their positions match CurrentRow and SelectOnlyRow. The bool is true for a folder.
std::vector<std::pair<AnsiString, bool>> TExplorer_Frame::ListEntries() const {
    std::vector<std::pair<AnsiString, bool>> out;
    const QModelIndex root = ShellFileList->rootIndex();
    for (int row = 0; row < ListProxy->rowCount(root); ++row) {
        const QModelIndex index = ListProxy->mapToSource(ListProxy->index(row, 0, root));
        out.emplace_back(FromQ(ListModel->filePath(index)), ListModel->isDir(index));
    }
    return out;
}

// Unlike CurrentPreviewPath this does not ask whether the row is selected.
int TExplorer_Frame::CurrentRow() const {
    const QModelIndex current = ShellFileList->currentIndex();
    return current.isValid() ? current.row() : -1;
}

void TExplorer_Frame::SelectOnlyRow(int row) {
    const QModelIndex index = ListProxy->index(row, 0, ShellFileList->rootIndex());
    // A row out of range, such as the -1 that CurrentRow gives for no row, changes nothing.
    if (!index.isValid()) return;
    ShellFileList->selectionModel()->setCurrentIndex(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    ShellFileList->scrollTo(index);
}

void TExplorer_Frame::RevealInTree(const QString& path) {
    // A folder's entries come when it is opened: each step down opens the next folder, and
    // the rest follows as the folders arrive (directoryLoaded).
    const QStringList parts = path.split('/', Qt::SkipEmptyParts);
    QString at = QStringLiteral("/");
    QModelIndex node = TreeModel->index(at);
    // Each failed walk books one more, up to 20 in a row at 100 ms, so about two seconds in all.
    // Success and showEvent set the count back to zero.
    auto retry = [this, path] {
        // The model reports a folder loaded a little before its entries can be reached.
        if (++revealTries_ > 20) return;
        // The check drops the retry when the list has gone to a folder whose path does not begin
        // with this one. With the frame as its context, the timer does not fire after the frame is
        // destroyed.
        QTimer::singleShot(100, this, [this, path] {
            if (ToQ(CurrentFolder()).startsWith(path)) RevealInTree(path);
        });
    };
    for (const QString& part : parts) {
        if (!node.isValid()) return retry();
        // A hidden view does not ask for a folder's entries itself.
        if (TreeModel->canFetchMore(node)) TreeModel->fetchMore(node);
        // Expanding each ancestor on the way is what makes the last folder visible. The folder
        // itself is not expanded, as node moves on after this.
        ShellDirFilesTree->expand(node);
        at += (at.endsWith('/') ? QString() : QStringLiteral("/")) + part;
        node = TreeModel->index(at);
    }
    // The last part is checked here because the loop tests a node only before stepping below it.
    if (!node.isValid()) return retry();
    revealTries_ = 0;
    ShellDirFilesTree->setCurrentIndex(node);
    // The view lays the new rows out after this signal.
    QTimer::singleShot(0, ShellDirFilesTree, [this, path] {
        // The index is looked up again, since a plain QModelIndex may be stale once the event loop
        // has run and rows have been added.
        const QModelIndex shown = TreeModel->index(path);
        if (shown.isValid()) ShellDirFilesTree->scrollTo(shown, QAbstractItemView::PositionAtCenter);
    });
}

// The list model's root path is the only record of the shown folder read here. The closing slash
// matters to callers, which cut off its last character or compare it as a prefix.
AnsiString TExplorer_Frame::CurrentFolder() const { return WithSlash(FromQ(ListModel->rootPath())); }

// The folder must come with its closing slash: against the root /srv/www/ the folder /srv/www/
// itself then matches, while /srv/www2/ does not.
void TExplorer_Frame::ShowTreeRootFor(const AnsiString& folder) {
    // The tree starts at the active project's folder, else at the home folder; a folder
    // outside both shows the tree from the top.
    AnsiString root = WithSlash(ActiveProjectRoot());
    const AnsiString home = WithSlash(FromQ(QDir::homePath()));
    if (root.empty() || folder.compare(0, root.size(), root) != 0) root = folder.compare(0, home.size(), home) == 0 ? home : "/";
    AnsiString rootPath = root;
    while (rootPath.size() > 1 && rootPath.back() == '/') rootPath.pop_back();
    const QModelIndex index = TreeModel->index(ToQ(rootPath));
    if (!index.isValid()) return;
    // An invalid root index makes a Qt view start at the top of its model, so / is shown that way
    // rather than as a node.
    const QModelIndex shown = rootPath == "/" ? QModelIndex() : index;
    if (ShellDirFilesTree->rootIndex() != shown) ShellDirFilesTree->setRootIndex(shown);
}

void TExplorer_Frame::ShowFolder(const AnsiString& folder) {
    // Closing slashes are cut so that the path has one form; a lone / is kept.
    AnsiString path = folder;
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    // A folder that is gone leaves the list, the tree and the saved columns as they were.
    if (!foundation::DirExistsSafe(path)) return;
    // Stores the widths under the project they were loaded for, before the load further down may
    // switch to another project. On the first call nothing has been loaded, so the header's
    // defaults don't overwrite stored widths.
    if (columnsLoaded_) SaveShellListColumns();
    // Must be worked out before setRootPath, because CurrentFolder reads the path which that call
    // changes.
    const bool moved = CurrentFolder() != WithSlash(path);
    const QModelIndex root = ListModel->setRootPath(ToQ(path));
    // The filter compares each parent with the model's root path, so it has to run again after the
    // root changes and before the root is mapped into the proxy for both views.
    ListProxy->Refilter();
    ShellFileList->setRootIndex(ListProxy->mapFromSource(root));
    IconList->setRootIndex(ListProxy->mapFromSource(root));
    ShellFileList->setEnabled(true);
    ShowTreeRootFor(WithSlash(path));
    RevealInTree(ToQ(path));
    SyncFileBrowserToPath(WithSlash(path));
    LoadShellListColumns();
    ShowStatus();
    // Showing the same folder again does not call the hook; only a real change of folder does.
    if (moved && FileListFolderHook()) FileListFolderHook()(WithSlash(path));
}

// Style 4 is the list with columns; 1, 2, 3 and 5 are ways of setting up IconList, with 5 showing
// thumbnails.
void TExplorer_Frame::SetViewStyle(int style) {
    if (style == 5 && ViewStyle != 5) {
        // Thumbnails show the images only; the filter before them comes back after.
        filterBeforeThumbnails_ = FilterTag;
        // With filter 1 in use, entering thumbnails stores 1 and applies 3, and leaving them
        // applies 1 again, even if another filter was picked in between. A stored 0 means there is
        // nothing to bring back.
        ApplyFileListFilter(3);
    } else if (style != 5 && ViewStyle == 5 && filterBeforeThumbnails_) {
        ApplyFileListFilter(filterBeforeThumbnails_);
        filterBeforeThumbnails_ = 0;
    }
    ViewStyle = style;
    // Never below 16, so a setting of 5 still gives usable icons.
    const int thumb = std::max(16, static_cast<int>(foundation::ThumbnailSize));
    ListProxy->Thumbnails = style == 5;
    ListProxy->ThumbnailHeight = thumb;
    // The stored pictures were scaled to the height in force when they were read, so they go
    // whenever the style is set.
    ListProxy->ThumbnailCache.clear();
    switch (style) {
    case 1:
    case 5:
        IconList->setViewMode(QListView::IconMode);
        IconList->setFlow(QListView::LeftToRight);
        IconList->setWrapping(true);
        IconList->setIconSize(style == 5 ? QSize(thumb, thumb) : QSize(32, 32));
        break;
    case 2:
        IconList->setViewMode(QListView::IconMode);
        IconList->setIconSize(QSize(16, 16));
        break;
    case 3:
        IconList->setViewMode(QListView::ListMode);
        IconList->setFlow(QListView::TopToBottom);
        IconList->setWrapping(true);
        IconList->setIconSize(QSize(16, 16));
        break;
    default: break;
    }
    views_->setCurrentWidget(style == 4 ? static_cast<QWidget*>(ShellFileList) : IconList);
    // The menu items are found by object name: style 4 checks PMNU_F_W_4.
    for (QAction* item : findChildren<QAction*>())
        if (item->objectName() == QString("PMNU_F_W_%1").arg(style)) item->setChecked(true);
}

QAbstractItemView* TExplorer_Frame::CurrentView() const {
    return views_->currentWidget() == IconList ? static_cast<QAbstractItemView*>(IconList) : ShellFileList;
}

bool TExplorer_Frame::IsListView(QObject* watched) const { return watched == ShellFileList || watched == IconList; }

void TExplorer_Frame::LoadShellListColumns() {
    QHeaderView* header = ShellFileList->header();
    std::vector<int> current;
    for (int i = 0; i < header->count(); ++i) current.push_back(header->sectionSize(i));
    // Kept for SaveShellListColumns, which must write to this project even when another has become
    // active since.
    columnsProject_ = ActiveProjectName();
    const TListColumns c = app::LoadShellListColumns(columnsProject_, current);
    // A width of 0 or less means none is known, and the column keeps the one it has.
    for (size_t i = 0; i < c.Widths.size(); ++i)
        if (c.Widths[i] > 0) header->resizeSection(static_cast<int>(i), c.Widths[i]);
    // A stored column beyond the last is pulled back: 9 with four columns becomes 3. The inner max
    // keeps the upper bound from being -1 with no columns, as std::clamp needs bounds in order.
    ShellFileList->sortByColumn(std::clamp(c.SortColumn, 0, std::max(0, header->count() - 1)),
                                c.SortDirection == 1 ? Qt::DescendingOrder : Qt::AscendingOrder);
    columnsLoaded_ = true;
}

void TExplorer_Frame::SaveShellListColumns() {
    QHeaderView* header = ShellFileList->header();
    TListColumns c;
    c.SortColumn = header->sortIndicatorSection();
    // The same coding as in loading: 1 is descending, 0 ascending.
    c.SortDirection = header->sortIndicatorOrder() == Qt::DescendingOrder ? 1 : 0;
    for (int i = 0; i < header->count(); ++i) c.Widths.push_back(header->sectionSize(i));
    app::SaveShellListColumns(columnsProject_, c);
}

void TExplorer_Frame::ApplyFileListFilter(int tag) {
    // Tag 7 is the custom filter, which asks for its masks when none are set. Cancelling or an
    // empty answer returns before anything has changed, so the old filter stays.
    if (tag == 7 && foundation::QuickCustomFilter.empty()) {
        AnsiString filter;
        if (!AskCustomFileFilter(filter) || filter.empty()) return;
    }
    FilterTag = tag;
    // The options are built anew from the settings below; the age limit is carried over by hand,
    // or a change of filter would lose it.
    const std::optional<std::time_t> newerThan = ListProxy->Options.NewerThan;
    ListProxy->Options = TFileListOptions::FromSettings(FileListFilterMasks(tag));
    ListProxy->Options.NewerThan = newerThan;
    ListProxy->Refilter();
    for (QAction* item : findChildren<QAction*>())
        if (item->objectName() == QString("PMNU_Files_Filter_%1").arg(tag)) item->setChecked(true);
    QPalette palette = ShellFileList->palette();
    // The tag must lie between 1 and 7, as nothing checks it before it is used as an index.
    const char* colour = kFilterColours[tag - 1];
    // The frame's own colour is set explicitly for the empty entry; otherwise the colour of the
    // filter before would stay.
    palette.setColor(QPalette::Text, *colour ? QColor(colour) : this->palette().color(QPalette::Text));
    ShellFileList->setPalette(palette);
    // The number of rows may have changed with the filter, so the count is written again.
    ShowStatus();
}

namespace {
TShellSearchHook& ShellSearch() {
    static TShellSearchHook hook;
    return hook;
}
} // namespace

// Replaces the one hook shared by all frames; while it is empty, the search command does nothing.
void SetShellSearchHook(TShellSearchHook hook) { ShellSearch() = std::move(hook); }

void TExplorer_Frame::PMNU_Fil_ExtSearchClick(bool conversion) {
    if (!ShellSearch()) return;
    std::vector<AnsiString> paths;
    const QModelIndex current = ShellFileList->currentIndex();
    if (current.isValid()) {
        paths = SelectedPaths();
        // Two or more selected rows are searched together. With fewer, the current row is taken,
        // whether it is selected or not.
        if (paths.size() < 2) paths = {FromQ(ListModel->filePath(ListProxy->mapToSource(current)))};
    } else {
        // With no current row in the list the tree's current folder is searched. If there is none
        // either, the hook is still called, with an empty list.
        const QModelIndex folder = ShellDirFilesTree->currentIndex();
        if (folder.isValid()) paths = {FromQ(TreeModel->filePath(folder))};
    }
    ShellSearch()(conversion, paths);
}

std::vector<AnsiString> TExplorer_Frame::SelectedPaths() const {
    std::vector<AnsiString> out;
    // Asking for column 0 gives one index per row, so a row spanning several columns yields its
    // path once.
    for (const QModelIndex& proxyIndex : ShellFileList->selectionModel()->selectedRows(0))
        out.push_back(FromQ(ListModel->filePath(ListProxy->mapToSource(proxyIndex))));
    return out;
}

void TExplorer_Frame::SelectWhere(const std::function<bool(const AnsiString&, bool)>& pick, bool select) {
    const QModelIndex root = ShellFileList->rootIndex();
    // Matches are gathered first and applied in one call, so the selection changes once rather
    // than row by row. Without a Clear flag, rows that do not match keep their state. Entries
    // hidden by the filter have no row here and are not touched.
    QItemSelection chosen;
    for (int row = 0; row < ListProxy->rowCount(root); ++row) {
        const QModelIndex proxyIndex = ListProxy->index(row, 0, root);
        const QModelIndex index = ListProxy->mapToSource(proxyIndex);
        if (pick(FromQ(ListModel->filePath(index)), ListModel->isDir(index))) chosen.select(proxyIndex, proxyIndex);
    }
    ShellFileList->selectionModel()->select(
        chosen, (select ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) | QItemSelectionModel::Rows);
}

void TExplorer_Frame::ShowStatus() {
    const QModelIndex root = ShellFileList->rootIndex();
    // Counts the rows left by the filter, not the files on disk: 3 selected of 12 shown reads
    // 3/12.
    const int total = ListProxy->rowCount(root);
    const int selected = static_cast<int>(ShellFileList->selectionModel()->selectedRows(0).size());
    STAT_ShellList->setText(selected > 0 ? TrQ(" Zaznaczonych: %1/%2").arg(selected).arg(total)
                                         : TrQ(" Obiektów: %1").arg(total));
}

void TExplorer_Frame::UpdateFileListMenu() {
    const std::vector<AnsiString> selected = SelectedPaths();
    const bool one = selected.size() == 1;
    const bool any = !selected.empty();
    // one is tested first so that selected[0] is not read from an empty list; the later tests on a
    // single entry lean on this too.
    const bool oneFile = one && !IsFolder(selected[0]);
    Item("PMNU_Fil_Rename")->setEnabled(any);
    Item("PMNU_Fil_Delete")->setEnabled(any);
    // A mixed selection counts: a single file among folders is enough for editing.
    const bool anyFile = std::any_of(selected.begin(), selected.end(), [](const AnsiString& p) { return !IsFolder(p); });
    Item("PMNU_Fil_Edit")->setEnabled(anyFile);
    Item("PMNU_Fil_OpenAs")->setEnabled(anyFile && ViewStyle != 5);
    // This item is hidden rather than greyed, and the disk is asked for a backup only when exactly
    // one file is selected.
    Item("PMNU_Fil_GetFromBackup")->setVisible(oneFile && foundation::FileExistsSafe(foundation::GetBackupFileName(selected[0])));
    // The insert item names what the file becomes in the page.
    QAction* insert = Item("PMNU_Fil_WstawPlikDoEdytora");
    const documents::TFileObjects& list = documents::FileObjects();
    insert->setEnabled(one && (!oneFile || list.GetDocument(list.GetActiveIndex())));
    // The link wording holds for folders, pages and file types not named below, such as .zip.
    const char* caption = "Wstaw odnośnik";
    const char* hint = "Wstawia odnośnik do wybranego pliku";
    if (oneFile) {
        const AnsiString ext = language::LowerText(documents::ExtractFileExtOf(selected[0]));
        // Pages take the empty branch below, which keeps the link wording and stops the tests
        // after it. The extension is lowered first, so .CSS and .css fare alike.
        const bool page = documents::MatchesExtensionList(ext, foundation::HTML_Files_Filter);
        if (ext == ".css") caption = "Dołącz do dokumentu", hint = "Dołącza wybrany arkusz stylów do dokumentu";
        else if (ext == ".js") caption = "Dołącz do dokumentu", hint = "Dołącza wybrany skrypt do dokumentu";
        else if (page) {
        } else if (!ext.empty() && language::LowerText(foundation::GFX_Files_Filter).find(ext) != AnsiString::npos)
            caption = "Wstaw do dokumentu", hint = "Wstawia wybraną grafikę do dokumentu";
        else if (ext == ".mid" || ext == ".wav" || ext == ".au")
            caption = "Wstaw do dokumentu", hint = "Wstawia wybrany plik dźwiękowy do dokumentu";
        else if (ext == ".class") caption = "Wstaw do dokumentu", hint = "Wstawia wybrany aplet Javy do dokumentu";
    }
    insert->setText(TrQ(caption));
    insert->setStatusTip(TrQ(hint));
    // The project's often-used files: pages and files with a syntax scheme join them.
    const TOftenUsedFilesHooks& often = OftenUsedFilesHooks();
    // The list of often-used files belongs to a project and is both read and written, so it needs
    // an active project and both hooks.
    const bool project = !ActiveProjectName().empty() && often.get && often.set;
    Item("PMNU_Fil_OpenOftenUsed")->setEnabled(project && often.open);
    // One fitting file in the selection is enough to enable the item.
    Item("PMNU_Fil_AddToOftenService")
        ->setEnabled(project && ViewStyle != 5 && std::any_of(selected.begin(), selected.end(), [](const AnsiString& p) {
                         return !IsFolder(p) && IsDocumentFile(p);
                     }));
    Item("PMNU_FTPList_Publish")->setEnabled(any && RemoteCommands().publishDocuments);
    Item("PMNU_Fil_Propert")->setEnabled(any && ViewStyle != 5);
    // Needs exactly one entry, an active project and the hook; whether that entry qualifies is
    // asked last.
    Item("PMNI_File_VirtualIncludes")
        ->setEnabled(one && ViewStyle != 5 && !ActiveProjectName().empty() && ForcedIncludeHook() &&
                     OffersForcedInclude(selected[0]));
    Item("PMNU_Fil_DocInfo")->setEnabled(
        oneFile && ViewStyle != 5 && documents::MatchesExtensionList(documents::ExtractFileExtOf(selected[0]), foundation::HTML_Files_Filter));
}

void TExplorer_Frame::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A tree that was hidden while its folders arrived opens them now.
    revealTries_ = 0;
    // The root path is passed without the closing slash that CurrentFolder would add. The tries
    // start from zero, since they may have run out while the tree was hidden.
    RevealInTree(ListModel->rootPath());
}

} // namespace app
