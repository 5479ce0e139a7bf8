// The explorer's views' events (TExplorer_Frame): dragging onto folders, the list's menu and its keys.
#include "app/ui/explorer_panel.h"

#include <QContextMenuEvent>
#include <QDropEvent>
#include <QFileSystemModel>
#include <QFocusEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QMimeData>
#include <QToolTip>
#include <QTreeView>
#include <QUrl>

#include "app/ui/doc_info_window.h"
#include "app/ui/explorer_panel_shared.h"
#include "language/lang_text.h"

namespace app {

namespace {

// The local file paths a drag carries.
std::vector<AnsiString> DraggedPaths(const QMimeData* mime) {
    // A null mime gives an empty list, and so does a drag of web links alone, since links that are
    // not local files are skipped; DropOnto then refuses the drop.
    std::vector<AnsiString> out;
    if (!mime) return out;
    for (const QUrl& url : mime->urls())
        if (url.isLocalFile()) out.push_back(FromQ(url.toLocalFile()));
    return out;
}

// One set of hooks serves all frames. It is made at the first call, so it does not matter whether
// the setter or a drag comes first.
TPanelRowsDropHooks& PanelRowsDrop() {
    static TPanelRowsDropHooks hooks;
    return hooks;
}

} // namespace

void SetPanelRowsDropHooks(TPanelRowsDropHooks hooks) { PanelRowsDrop() = std::move(hooks); }

// Handles drag enter, drag move and drop alike: Qt derives the first two events from QDropEvent,
// so the cast fits all three. Each path returns true, which keeps the views' own drag handling out
// of it.
bool TExplorer_Frame::DropOnto(QObject* viewport, QEvent* event) {
    auto* drop = static_cast<QDropEvent*>(event);
    const bool onTree = viewport == ShellDirFilesTree->viewport();
    QAbstractItemView* view = onTree ? static_cast<QAbstractItemView*>(ShellDirFilesTree) : CurrentView();
    const QModelIndex at = view->indexAt(drop->position().toPoint());
    // Another panel's rows land in the folder under the pointer, else in the tree's folder;
    // their files are fetched by that panel, never through the drag's own copies.
    if (const TPanelRowsDropHooks& rows = PanelRowsDrop(); rows.accepts && drop->mimeData() && rows.accepts(*drop->mimeData())) {
        AnsiString folder;
        if (onTree) {
            if (at.isValid()) folder = FromQ(TreeModel->filePath(at));
        } else if (at.isValid() && ListModel->isDir(ListProxy->mapToSource(at))) {
            folder = FromQ(ListModel->filePath(ListProxy->mapToSource(at)));
        }
        // Reached over empty space and over a file in the list too, so such a drop goes to the
        // folder being shown.
        if (folder.empty()) folder = CurrentFolder();
        // Before the drop itself the answer only tells the drag source whether this spot is
        // welcome; nothing is transferred yet.
        if (event->type() != QEvent::Drop) {
            if (!folder.empty()) drop->acceptProposedAction();
            else drop->ignore();
            return true;
        }
        if (folder.empty()) return true;
        // The source learns this action when the drag ends. A move could make it remove its own
        // rows, so the drop is reported as a copy.
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
        if (rows.drop) rows.drop(*drop->mimeData(), folder);
        return true;
    }
    AnsiString target;
    if (onTree) {
        if (at.isValid()) target = FromQ(TreeModel->filePath(at));
    } else if (at.isValid()) {
        // A selected folder is no target, as it may be one of the dragged entries. Over a file or
        // empty space target stays empty, and the drop is refused.
        const QModelIndex index = ListProxy->mapToSource(at);
        if (ListModel->isDir(index) && !view->selectionModel()->isSelected(at)) target = FromQ(ListModel->filePath(index));
    }
    const std::vector<AnsiString> paths = DraggedPaths(drop->mimeData());
    bool acceptable = !target.empty() && !paths.empty();
    // One unfit path refuses the whole drag. With /a/b dragged, /a is its own folder, /a/b is
    // itself, and /a/b/c/ begins with /a/b/, so all three are refused. The closing slash lets
    // /a/bc through, because /a/bc/ does not begin with /a/b/.
    for (const AnsiString& path : paths) {
        // Not onto itself, its own folder or a folder inside it.
        const AnsiString from = path.substr(0, path.rfind('/'));
        if (language::SameText(WithSlash(from), WithSlash(target)) || language::SameText(path, target) ||
            WithSlash(target).rfind(WithSlash(path), 0) == 0)
            acceptable = false;
    }
    if (event->type() != QEvent::Drop) {
        if (acceptable) drop->acceptProposedAction();
        else drop->ignore();
        return true;
    }
    if (!acceptable) return true;
    drop->setDropAction(Qt::MoveAction);
    drop->accept();
    // The returned paths are reported as not moved; their names fill %1, one to a line.
    const std::vector<AnsiString> left = MoveIntoFolder(paths, target);
    if (!left.empty())
        Warn("Nie można było przenieść:\r\n%1", {[&] {
                 AnsiString names;
                 for (const AnsiString& p : left) names += NameOf(p) + "\r\n";
                 return names;
             }()});
    // Runs after a partial failure as well, so the entries that did move are shown in their new
    // place.
    PMNU_Fil_RefreshClick();
    return true;
}

bool TExplorer_Frame::eventFilter(QObject* watched, QEvent* event) {
    // Events of the views while the frame is still being made.
    if (!IconList || !STAT_ShellList) return QWidget::eventFilter(watched, event);
    const bool viewport = watched == ShellFileList->viewport() || watched == IconList->viewport() ||
                          watched == ShellDirFilesTree->viewport();
    if (watched == ShellDirFilesTree->viewport() && event->type() == QEvent::ToolTip && ListProxy->FileInfoHints) {
        // The tree's hints tell of the folder under the pointer.
        auto* help = static_cast<QHelpEvent*>(event);
        const QString hint = FileInfoHint(*TreeModel, ShellDirFilesTree->indexAt(help->pos()));
        // An empty hint must take down the one still showing for the folder the pointer has just
        // left.
        if (hint.isEmpty()) QToolTip::hideText();
        else QToolTip::showText(help->globalPos(), hint, ShellDirFilesTree->viewport());
        return true;
    }
    if (viewport && (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove || event->type() == QEvent::Drop))
        return DropOnto(watched, event);
    // The items are set up on each opening, because their state depends on the selection at that
    // moment.
    if (IsListView(watched) && event->type() == QEvent::ContextMenu) {
        UpdateFileListMenu();
        PMNU_Files->popup(static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
    }
    if ((IsListView(watched) || watched == ShellDirFilesTree) && event->type() == QEvent::FocusOut) {
        // Leaving the list or the tree for another part of the window gives the document
        // information window back to the current document (not a switch to that window).
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && !docInfoFromList_)
            SetDocInfoTarget(false, {});
    }
    if (IsListView(watched) && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // False hands the key on to the view, so Shift+Delete never reaches the delete below. The
        // keypad flag is not in the mask, so the keypad's Enter still works.
        if (key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) return false;
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter: {
            const std::vector<AnsiString> selected = SelectedPaths();
            if (selected.size() == 1 && IsFolder(selected[0])) ShowFolder(selected[0]);
            else PMNU_Fil_EditClick();
            return true;
        }
        case Qt::Key_F2: PMNU_Fil_RenameClick(); return true;
        case Qt::Key_Delete: PMNU_Fil_DeleteClick(); return true;
        case Qt::Key_Backspace: {
            // CurrentFolder ends with a slash: /a/b/ becomes /a/b, then /a/. At the top the string
            // becomes empty, rfind finds nothing and npos + 1 wraps to 0, so ShowFolder gets an
            // empty path and its existence check decides.
            AnsiString up = CurrentFolder();
            up.pop_back();
            ShowFolder(up.substr(0, up.rfind('/') + 1));
            return true;
        }
        default: return false;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace app
