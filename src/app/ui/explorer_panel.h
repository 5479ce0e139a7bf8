// The explorer in the tool window "Moje projekty": the folder tree above the file list of
// the chosen folder, both on the real file system. Files open by double click or Enter;
// the list's menu creates, renames, deletes (to the trash) and restores files, selects them
// by extension or name and sets the list's filter; files and folders are dragged onto
// folders of the list or the tree. Column widths and the sort order are kept per project.
#pragma once

#include <memory>

#include <QHash>
#include <QIcon>
#include <QSortFilterProxyModel>
#include <QWidget>

#include "app/file_explorer.h"

class QAbstractItemView;
class QAction;
class QFileSystemModel;
class QLabel;
class QListView;
class QMenu;
class QStackedWidget;
class QSplitter;
class QToolBar;
class QTreeView;

class QMimeData;

namespace app {

// The list's entries through the explorer's rules, folders first.
class TFileListProxy : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
    TFileListOptions Options;
    void Refilter() { invalidateFilter(); }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    // Names are edited in place; `Rename` (path, new name) does the renaming.
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    std::function<void(const AnsiString& path, const AnsiString& name)> Rename;
    // Images show as small pictures of themselves (made once per file).
    bool Thumbnails = false;
    int ThumbnailHeight = 94;
    // Each entry's hint tells of its file (Main/ShowFileInfoHints).
    bool FileInfoHints = false;
    mutable QHash<QString, QIcon> ThumbnailCache;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;
};

// The hint of a file or folder of a file-system model: name, type, size and date.
QString FileInfoHint(const QFileSystemModel& model, const QModelIndex& index);

// Icons of the tree and the list: links show the link overlay only with
// Main/ShowOverlayedIcons, else the icon of what they point to.
class TOverlayIconProvider;

class TExplorer_Frame : public QWidget {
public:
    explicit TExplorer_Frame(QWidget* parent = nullptr);
    ~TExplorer_Frame() override;

    // Shows a folder in the tree and the list.
    void ShowFolder(const AnsiString& folder);
    AnsiString CurrentFolder() const;
    // The selected entries of the list (full paths).
    std::vector<AnsiString> SelectedPaths() const;
    // Selects the entries of the list for which `pick` answers true (others keep their state
    // unless `exclusive`).
    void SelectWhere(const std::function<bool(const AnsiString& path, bool isFolder)>& pick, bool select);

    void ApplyFileListFilter(int tag);
    // 1 large icons, 2 small icons, 3 list, 4 details, 5 thumbnails (the image masks in
    // force while on; the filter before them comes back after).
    void SetViewStyle(int style);
    int ViewStyle = 4;
    void LoadShellListColumns();
    void SaveShellListColumns();

    // The commands of the list's menu.
    void PMNU_Fil_EditClick();
    void PMNU_Fil_RenameClick();
    // A file or folder takes a new name in its folder by the rename command's rules (no
    // forbidden characters, never over an existing entry, an open document asked about and
    // renamed with its companions); AskAgain when the name was refused.
    enum class TRenameResult { Done, AskAgain };
    TRenameResult RenameEntry(const AnsiString& path, const AnsiString& name);
    void PMNU_Fil_DeleteClick();
    // Moves the given files and folders to the trash after asking (open documents asked apart).
    void DeletePaths(std::vector<AnsiString> paths);
    // The folder selected in the tree when the tree has the focus, else the list's selection.
    void DeleteSelection();
    void PMNU_Fil_GetFromBackupClick();
    void PMNU_Fil_NFileClick();
    void PMNU_Fil_NFolderClick();
    void PMNU_Fil_RefreshClick();
    void PMNU_Fil_SelectExtClick();
    void PMNU_Fil_SelectNameClick();
    void PMNU_Fil_OpenAsClick();
    void PMNU_Fil_OpenFolderInNewWindowClick();
    void PMNU_Files_FilterDateClick();
    void UpdateFileListMenu();
    // The selected pages and files with a syntax scheme join the active project's often-used
    // files (those listed already are left out).
    void PMNU_Fil_AddToOftenServiceClick();
    // The document information of the selected file: the window's command, run from the list.
    void PMNU_Fil_DocInfoClick();
    // The selected files and folders published to the targets of their projects (the
    // remote panel's publishing).
    void PMNU_FTPList_PublishClick();
    // The properties of the selection.
    void PMNU_Fil_PropertClick();
    // The selected file joins the active project's forced includes.
    void PMNI_File_VirtualIncludesClick();
    // The extended search (or the conversion of national characters) on the selection.
    void PMNU_Fil_ExtSearchClick(bool conversion);
    // Whether the file list has the input focus (the window's document information then
    // tells of the selected file).
    bool FileListHasFocus() const;
    // The selected file when exactly one file is selected; else empty.
    AnsiString SelectedInfoFile() const;

    // The quick preview's menu item (checkable, kept in View_Main/Quick_preview).
    QAction* QuickPreviewItem() const;
    // The list's current file when it is selected; empty for a folder or none.
    AnsiString CurrentPreviewPath() const;
    // The list's entries in their shown order as (path, is folder), and the current row.
    std::vector<std::pair<AnsiString, bool>> ListEntries() const;
    int CurrentRow() const;
    // Makes the row the only selected and the current one.
    void SelectOnlyRow(int row);

    QTreeView* ShellDirFilesTree = nullptr;
    QTreeView* ShellFileList = nullptr;
    QListView* IconList = nullptr;  // the icon, list and thumbnail views of the same entries
    QLabel* STAT_ShellList = nullptr;
    QToolBar* DOCK_FilesBtns = nullptr;
    QSplitter* SPL_Shell = nullptr;
    QMenu* PMNU_Files = nullptr;
    QFileSystemModel* TreeModel = nullptr;
    QFileSystemModel* ListModel = nullptr;
    TFileListProxy* ListProxy = nullptr;
    int FilterTag = 5;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QAction* Item(const char* name) const;
    void AddItem(QMenu* menu, const char* name, const char* caption, std::function<void()> handler);
    void ShowStatus();
    void RevealInTree(const QString& path);
    void ShowTreeRootFor(const AnsiString& folder);
    bool DropOnto(QObject* viewport, QEvent* event);
    void OpenDocuments(const std::vector<AnsiString>& paths);
    bool columnsLoaded_ = false;
    std::unique_ptr<TOverlayIconProvider> iconProvider_;
    QStackedWidget* views_ = nullptr;
    int filterBeforeThumbnails_ = 0;
    bool IsListView(QObject* watched) const;
    QAbstractItemView* CurrentView() const;
    int revealTries_ = 0;
    bool docInfoFromList_ = false;
    AnsiString columnsProject_;
};

// The quick preview the program puts in place: `toggled` when its menu item changes,
// `show` when the list's selection changes while the item is on.
struct TQuickPreviewHooks {
    std::function<void(bool on)> toggled;
    std::function<void()> show;
};
void SetQuickPreviewHooks(TQuickPreviewHooks hooks);

// Rows of another panel dragged onto a folder of the explorer (the remote panel's files,
// downloaded into it): whether a drag carries such rows, and the drop into a folder.
struct TPanelRowsDropHooks {
    std::function<bool(const QMimeData& data)> accepts;
    std::function<void(const QMimeData& data, const AnsiString& folder)> drop;
};
void SetPanelRowsDropHooks(TPanelRowsDropHooks hooks);

// Opens the extended search on the explorer's choice (the program installs it): the
// selected items, the current one alone, or the tree's folder when the list has none.
using TShellSearchHook = std::function<void(bool conversion, const std::vector<AnsiString>& paths)>;
void SetShellSearchHook(TShellSearchHook hook);

// Registers the explorer as the frame of its tool window (before the main window is made).
void RegisterExplorerPanel();
// The explorer, nullptr while its tool window has not been made.
TExplorer_Frame* ExplorerFrame();

} // namespace app
