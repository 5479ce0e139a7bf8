// The explorer panel "Moje projekty" (TExplorer_Frame): its tree, list, toolbar and menu put together.
#include "app/ui/explorer_panel.h"
#include "documents/ui/file_list_model.h"
#include "foundation/ui/help_topics.h"

#include <algorithm>

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QDir>
#include <QFileIconProvider>
#include <QIconEngine>
#include <QPainter>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListView>
#include <QLocale>
#include <QMenu>
#include <QPointer>
#include <QSplitter>
#include <QStackedWidget>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>

#include "app/insert_file.h"
#include "app/project_and_folder.h"
#include "app/recent_files.h"
#include "app/ui/doc_info_window.h"
#include "app/ui/explorer_panel_shared.h"
#include "app/ui/input_boxes.h"
#include "app/ui/tool_windows.h"
#include "foundation/global_options.h"
#include "foundation/settings_store.h"
#include "platform/ansi_text.h"

namespace app {

namespace {

QString PathToQ(const AnsiString& path) { return platform::AnsiToQStringDecodingRefs(path); }

const char* const kFilterCaptions[7] = {"Dokumenty HTML",  "Pliki WWW",          "Grafika",
                                        "Pliki tekstowe",  "Wszystkie pliki",    "Pliki ze schematami kolorowania",
                                        "Szybki filtr użytkownika"};

} // namespace

// ---- icons and hints ---------------------------------------------------------------

namespace {

// A link's icon: its own icon with a small arrow drawn over the lower left corner. Drawn
// when the view paints (on the GUI thread), never where the icon is made: the models'
// gatherer threads ask the provider for icons.
class TLinkOverlayEngine : public QIconEngine {
public:
    explicit TLinkOverlayEngine(QIcon base) : base_(std::move(base)) {}
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        base_.paint(painter, rect, Qt::AlignCenter, mode, state);
        const int side = std::max(7, rect.width() / 2);
        const QRectF box(rect.left(), rect.bottom() + 1 - side, side, side);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QPen(Qt::black, 1));
        painter->setBrush(Qt::white);
        painter->drawRect(box.adjusted(0.5, 0.5, -0.5, -0.5));
        // The arrow: from the lower left up to the upper right, with its head there.
        const qreal m = side * 0.25;
        const QPointF from(box.left() + m, box.bottom() - m), to(box.right() - m, box.top() + m);
        painter->setPen(QPen(QColor(0, 0, 160), std::max(1.0, side / 8.0)));
        painter->drawLine(from, to);
        painter->drawLine(to, QPointF(to.x() - side * 0.35, to.y()));
        painter->drawLine(to, QPointF(to.x(), to.y() + side * 0.35));
        painter->restore();
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        QPixmap pixmap(size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        return pixmap;
    }
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }
    QIconEngine* clone() const override { return new TLinkOverlayEngine(base_); }

private:
    QIcon base_;
};

} // namespace

// Icons of the tree and the list. Called from the models' gatherer threads too: it only
// copies icons made beforehand on the GUI thread (no style, no pixmaps here).
class TOverlayIconProvider : public QFileIconProvider {
public:
    explicit TOverlayIconProvider(bool overlays)
        : overlays_(overlays), file_(QFileIconProvider::icon(File)), folder_(QFileIconProvider::icon(Folder)) {}
    using QFileIconProvider::icon;
    QIcon icon(const QFileInfo& info) const override {
        if (!info.isSymLink()) return QFileIconProvider::icon(info);
        // A link looks like what it points to; the arrow only with the overlays on.
        const QIcon base = info.isDir() ? folder_ : file_;
        return overlays_ ? QIcon(new TLinkOverlayEngine(base)) : base;
    }

private:
    const bool overlays_;
    const QIcon file_, folder_;
};

QString FileInfoHint(const QFileSystemModel& model, const QModelIndex& index) {
    if (!index.isValid()) return {};
    const QLocale locale;
    QString hint = TrQ("Nazwa: %1").arg(model.fileName(index)) + "\n" + TrQ("Typ: %1").arg(model.type(index));
    if (!model.isDir(index)) hint += "\n" + TrQ("Rozmiar: %1").arg(documents::ui::FileListSize(model.size(index)));
    hint += "\n" + TrQ("Zmodyfikowany: %1").arg(locale.toString(model.lastModified(index), QLocale::ShortFormat));
    return hint;
}

// ---- the frame ---------------------------------------------------------------------

namespace {
TQuickPreviewHooks& QuickPreview() {
    static TQuickPreviewHooks hooks;
    return hooks;
}
} // namespace

TExplorer_Frame::TExplorer_Frame(QWidget* parent) : QWidget(parent) {
    setObjectName("TExplorer_Frame");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    SPL_Shell = new QSplitter(Qt::Vertical, this);
    SPL_Shell->setObjectName("SPL_Shell");
    layout->addWidget(SPL_Shell, 1);

    TreeModel = new QFileSystemModel(this);
    iconProvider_ = std::make_unique<TOverlayIconProvider>(foundation::ShowOverlayedIcons);
    TreeModel->setIconProvider(iconProvider_.get());
    TreeModel->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    TreeModel->setRootPath(QStringLiteral("/"));
    TreeModel->setReadOnly(true);
    ShellDirFilesTree = new QTreeView(SPL_Shell);
    ShellDirFilesTree->setObjectName("ShellDirFilesTree");
    ShellDirFilesTree->setModel(TreeModel);
    ShellDirFilesTree->setHeaderHidden(true);
    for (int c = 1; c < TreeModel->columnCount(); ++c) ShellDirFilesTree->hideColumn(c);
    ShellDirFilesTree->setDragEnabled(true);
    ShellDirFilesTree->setAcceptDrops(true);
    ShellDirFilesTree->viewport()->setAcceptDrops(true);
    ShellDirFilesTree->setDragDropMode(QAbstractItemView::DragDrop);
    ShellDirFilesTree->viewport()->installEventFilter(this);
    ShellDirFilesTree->installEventFilter(this);

    auto* listPanel = new QWidget(SPL_Shell);
    listPanel->setObjectName("PNL_ShellList");
    auto* listLayout = new QVBoxLayout(listPanel);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->setSpacing(0);
    DOCK_FilesBtns = new QToolBar(listPanel);
    DOCK_FilesBtns->setObjectName("DOCK_FilesBtns");
    DOCK_FilesBtns->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The buttons stand above the list, or down its right-hand side.
    const bool buttonsOnRight = foundation::FilesToolbarOnRight;
    if (buttonsOnRight) DOCK_FilesBtns->setOrientation(Qt::Vertical);
    else listLayout->addWidget(DOCK_FilesBtns);
    ListModel = new documents::ui::TFileListModel(this);
    ListModel->setIconProvider(iconProvider_.get());
    ListModel->setFilter(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    ListModel->setReadOnly(true);
    ListProxy = new TFileListProxy(this);
    ListProxy->setSourceModel(ListModel);
    ListProxy->FileInfoHints = foundation::ShowFileInfoHints;
    // After the in-place editor is gone: the rename may ask, and the list may be read again.
    ListProxy->Rename = [this](const AnsiString& path, const AnsiString& name) {
        QTimer::singleShot(0, this, [this, path, name] {
            RenameEntry(path, name);
            ShowStatus();
        });
    };
    ListProxy->setDynamicSortFilter(true);
    ShellFileList = new QTreeView(listPanel);
    ShellFileList->setObjectName("ShellFileList");
    ShellFileList->setModel(ListProxy);
    ShellFileList->setRootIsDecorated(false);
    ShellFileList->setItemsExpandable(false);
    ShellFileList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ShellFileList->setSelectionBehavior(QAbstractItemView::SelectRows);
    ShellFileList->setSortingEnabled(true);
    ShellFileList->setDragEnabled(true);
    ShellFileList->setAcceptDrops(true);
    ShellFileList->viewport()->setAcceptDrops(true);
    ShellFileList->setDragDropMode(QAbstractItemView::DragDrop);
    // A click on the selected entry's name renames it in place (F2 asks in a box).
    ShellFileList->setEditTriggers(QAbstractItemView::SelectedClicked);
    ShellFileList->setContextMenuPolicy(Qt::DefaultContextMenu);
    ShellFileList->setEnabled(false);  // until a folder is shown
    ShellFileList->viewport()->installEventFilter(this);
    ShellFileList->installEventFilter(this);
    views_ = new QStackedWidget(listPanel);
    views_->addWidget(ShellFileList);
    IconList = new QListView(views_);
    IconList->setObjectName("ShellFileListIcons");
    IconList->setModel(ListProxy);
    IconList->setSelectionModel(ShellFileList->selectionModel());
    IconList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    IconList->setDragEnabled(true);
    IconList->setAcceptDrops(true);
    IconList->viewport()->setAcceptDrops(true);
    IconList->setDragDropMode(QAbstractItemView::DragDrop);
    IconList->setEditTriggers(QAbstractItemView::SelectedClicked);
    IconList->setResizeMode(QListView::Adjust);
    IconList->setUniformItemSizes(false);
    IconList->viewport()->installEventFilter(this);
    IconList->installEventFilter(this);
    views_->addWidget(IconList);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(views_, 1);
    if (buttonsOnRight) row->addWidget(DOCK_FilesBtns);
    listLayout->addLayout(row, 1);
    STAT_ShellList = new QLabel(listPanel);
    STAT_ShellList->setObjectName("STAT_ShellList");
    listLayout->addWidget(STAT_ShellList);
    SPL_Shell->setStretchFactor(0, 1);
    SPL_Shell->setStretchFactor(1, 2);

    // The list's menu; its first items are also the list's buttons.
    PMNU_Files = new QMenu(TrQ("Menu listy plików"), this);
    PMNU_Files->setObjectName("PMNU_Files");
    AddItem(PMNU_Files, "PMNU_Fil_Edit", "Edytuj (Enter)", [this] { PMNU_Fil_EditClick(); });
    AddItem(PMNU_Files, "PMNU_Fil_OpenOftenUsed", "Otwórz często używane projektu", [] {
        if (OftenUsedFilesHooks().open) OftenUsedFilesHooks().open();
    });
    AddItem(PMNU_Files, "PMNU_Fil_AddToOftenService", "Dodaj wybrany plik(i) do często używanych projektu",
            [this] { PMNU_Fil_AddToOftenServiceClick(); });
    AddItem(PMNU_Files, "PMNU_Fil_OpenAs", "Duplikat", [this] { PMNU_Fil_OpenAsClick(); });
    AddItem(PMNU_Files, "PMNU_QuickPrev", "Szybki podgląd", [this] {
        const bool on = QuickPreviewItem()->isChecked();
        foundation::WriteSettingBool("View_Main", "Quick_preview", on);
        if (QuickPreview().toggled) QuickPreview().toggled(on);
    });
    QuickPreviewItem()->setCheckable(true);
    QuickPreviewItem()->setChecked(foundation::ReadSettingBool("View_Main", "Quick_preview", false));
    AddItem(PMNU_Files, "PMNU_Fil_Rename", "Zmień nazwę", [this] { PMNU_Fil_RenameClick(); });
    AddItem(PMNU_Files, "PMNU_FTPList_Publish", "Publikuj w sieci", [this] { PMNU_FTPList_PublishClick(); });
    AddItem(PMNU_Files, "PMNU_Fil_Delete", "Usuń", [this] { PMNU_Fil_DeleteClick(); });
    AddItem(PMNU_Files, "PMNU_Fil_GetFromBackup", "Przywróć z kopii zapasowej", [this] { PMNU_Fil_GetFromBackupClick(); });
    AddItem(PMNU_Files, "PMNU_Fil_NFile", "Nowy plik", [this] { PMNU_Fil_NFileClick(); });
    AddItem(PMNU_Files, "PMNU_Fil_NFolder", "Nowy folder", [this] { PMNU_Fil_NFolderClick(); });
    AddItem(PMNU_Files, "PMNU_Fil_Refresh", "Odśwież", [this] { PMNU_Fil_RefreshClick(); });
    AddItem(PMNU_Files, "PMNU_Fil_WstawPlikDoEdytora", "Wstaw odnośnik", [this] {
        const std::vector<AnsiString> selected = SelectedPaths();
        if (selected.size() == 1) InsertFileIntoDoc(selected[0], false);
    });
    AddItem(PMNU_Files, "PMNU_Fil_DocInfo", "Informacje o dokumencie", [this] { PMNU_Fil_DocInfoClick(); });
    AddItem(PMNU_Files, "PMNU_Fil_ExtSearch", "Wyszukaj lub wyszukaj i zamień", [this] { PMNU_Fil_ExtSearchClick(false); });
    AddItem(PMNU_Files, "PMNU_Fil_ExtConvert", "Konwertuj znaki narodowe na...", [this] { PMNU_Fil_ExtSearchClick(true); });
    QMenu* select = PMNU_Files->addMenu(TrQ("Zaznaczanie elementów"));
    select->setObjectName("PMNU_Fil_SelectAll");
    AddItem(select, "PMNU_Fil_SelectAllItems", "Zaznacz wszystko", [this] { ShellFileList->selectAll(); });
    AddItem(select, "PMNU_Fil_SelectExt", "Zaznacz wg rozszerzeń", [this] { PMNU_Fil_SelectExtClick(); });
    AddItem(select, "PMNU_Fil_SelectName", "Zaznacz wg nazw plików", [this] { PMNU_Fil_SelectNameClick(); });
    AddItem(PMNU_Files, "PMNU_Fil_Propert", "Właściwości", [this] { PMNU_Fil_PropertClick(); });
    QMenu* filters = PMNU_Files->addMenu(TrQ("Filtr plików"));
    filters->setObjectName("PMNU_Files_Filter");
    auto* filterGroup = new QActionGroup(filters);
    for (int tag = 1; tag <= 7; ++tag) {
        QAction* item = filters->addAction(TrQ(kFilterCaptions[tag - 1]));
        item->setObjectName(QString("PMNU_Files_Filter_%1").arg(tag));
        item->setCheckable(true);
        item->setData(tag);
        filterGroup->addAction(item);
        connect(item, &QAction::triggered, this, [this, tag] { ApplyFileListFilter(tag); });
    }
    filters->addSeparator();
    AddItem(filters, "PMNU_F_F_CustomSelect", "Ustaw szybki filtr użytkownika", [this] {
        AnsiString filter;
        if (AskCustomFileFilter(filter) && !filter.empty()) ApplyFileListFilter(7);
    });
    AddItem(filters, "PMNU_Files_FilterDate", "Wyświetl tylko nowsze od daty ...", [this] { PMNU_Files_FilterDateClick(); });
    Item("PMNU_Files_FilterDate")->setCheckable(true);
    AddItem(PMNU_Files, "PMNI_File_VirtualIncludes", "Dodaj do wymuszonego dołączania",
            [this] { PMNI_File_VirtualIncludesClick(); });
    AddItem(PMNU_Files, "PMNU_Fil_OpenFolderInNewWindow", "Otwórz folder w nowym oknie",
            [this] { PMNU_Fil_OpenFolderInNewWindowClick(); });
    // Favourite folders: added, removed, and shown by a click.
    QMenu* favourites = PMNU_Files->addMenu(TrQ("Ulubione foldery"));
    favourites->setObjectName("PMNU_Files_FavFolders");
    connect(favourites, &QMenu::aboutToShow, this, [this, favourites] {
        favourites->clear();
        // Favourites whose folders are gone drop out first.
        std::vector<AnsiString> kept;
        for (const AnsiString& folder : FavoriteFolders().Items())
            if (foundation::DirExistsSafe(folder)) kept.push_back(folder);
        if (kept.size() != FavoriteFolders().Items().size()) FavoriteFolders().SetItems(kept);
        QAction* add = favourites->addAction(TrQ("Dodaj folder do ulubionych"));
        add->setObjectName("MMNU_F_Add_Fav");
        connect(add, &QAction::triggered, this, [this] { FavoriteFolders().Add(CurrentFolder()); });
        if (kept.empty()) return;
        QMenu* remove = favourites->addMenu(TrQ("Usuń z ulubionych"));
        remove->setObjectName("PMNU_File_FavFolderRemove");
        favourites->addSeparator();
        for (const AnsiString& folder : kept) {
            connect(remove->addAction(platform::PlainCaption(PathToQ(folder))), &QAction::triggered, this, [folder] { FavoriteFolderClick(folder, true); });
            connect(favourites->addAction(platform::PlainCaption(PathToQ(folder))), &QAction::triggered, this, [folder] { FavoriteFolderClick(folder, false); });
        }
    });
    QMenu* views = PMNU_Files->addMenu(TrQ("Widok"));
    views->setObjectName("PopUpMenu_Widok");
    auto* viewGroup = new QActionGroup(views);
    static const char* const kViews[5] = {"Duże ikony", "Małe ikony", "Lista", "Szczegóły", "Miniatury"};
    for (int style = 1; style <= 5; ++style) {
        QAction* item = views->addAction(TrQ(kViews[style - 1]));
        item->setObjectName(QString("PMNU_F_W_%1").arg(style));
        item->setCheckable(true);
        viewGroup->addAction(item);
        connect(item, &QAction::triggered, this, [this, style] { SetViewStyle(style); });
    }
    AddItem(PMNU_Files, "PMNU_File_Help", "Pomoc", [] { foundation::OpenHelpTopic(1310); });
    for (const char* name : {"PMNU_Fil_Edit", "PMNU_Fil_NFile", "PMNU_Fil_NFolder", "PMNU_Fil_Rename", "PMNU_Fil_Delete"})
        DOCK_FilesBtns->addAction(Item(name));
    DOCK_FilesBtns->setVisible(!foundation::ReadSettingBool("Main", "HideFileTreeListToolbar", false));

    connect(ShellDirFilesTree, &QTreeView::clicked, this,
            [this](const QModelIndex& index) { ShowFolder(FromQ(TreeModel->filePath(index))); });
    connect(IconList, &QListView::doubleClicked, ShellFileList, &QTreeView::doubleClicked);
    connect(ShellFileList, &QTreeView::doubleClicked, this, [this](const QModelIndex& proxyIndex) {
        const QModelIndex index = ListProxy->mapToSource(proxyIndex);
        const AnsiString path = FromQ(ListModel->filePath(index));
        if (ListModel->isDir(index)) {
            ShowFolder(path);
            return;
        }
        if ((QApplication::keyboardModifiers() & Qt::ShiftModifier) || IsDocumentFile(path)) OpenDocuments({path});
        else InsertFileIntoDoc(path, false);
    });
    connect(ShellFileList->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        ShowStatus();
        UpdateFileListMenu();
        // A shown document information window follows the selection made in the list.
        if (FileListHasFocus()) SetDocInfoTarget(true, SelectedInfoFile());
        if (QuickPreviewItem()->isChecked() && QuickPreview().show) QuickPreview().show();
    });
    connect(ListModel, &QFileSystemModel::directoryLoaded, this, [this] { ShowStatus(); });
    // The tree fills folder by folder: the shown folder comes into sight once it is there.
    connect(TreeModel, &QFileSystemModel::directoryLoaded, this, [this](const QString& loaded) {
        const QString shown = ListModel->rootPath();
        if (!shown.startsWith(loaded)) return;
        if (TreeModel->filePath(ShellDirFilesTree->currentIndex()) != shown) {
            RevealInTree(shown);
            return;
        }
        // The folder's entries are sorted after they arrive: the shown folder is brought
        // into sight once they are in place.
        QTimer::singleShot(100, ShellDirFilesTree, [this] {
            ShellDirFilesTree->scrollTo(ShellDirFilesTree->currentIndex(), QAbstractItemView::PositionAtCenter);
        });
    });
    connect(ShellFileList->header(), &QHeaderView::sortIndicatorChanged, this, [this] {
        if (columnsLoaded_) SaveShellListColumns();
    });

    FavoriteFolderHooks favouriteHooks;
    favouriteHooks.showFolder = [this](const AnsiString& folder) { ShowFolder(folder); };
    SetFavoriteFolderHooks(std::move(favouriteHooks));
    const int tag = foundation::File_filter;
    ApplyFileListFilter(tag >= 1 && tag <= 7 ? tag : 5);
    const int style = foundation::File_View_Style;
    SetViewStyle(style >= 1 && style <= 5 ? style : 4);
    AnsiString start = BrowserFolder();
    if (start.empty()) start = WithSlash(FromQ(QDir::homePath()));
    ShowFolder(start);
    // A project made active (or anything else moving the browser) shows its folder here.
    SetBrowserFolderListener([this](const AnsiString& folder) {
        if (CurrentFolder() != WithSlash(folder)) ShowFolder(folder);
    });
    UpdateFileListMenu();
}

TExplorer_Frame::~TExplorer_Frame() {
    SetFavoriteFolderHooks({});
    SetBrowserFolderListener({});
    try {
        if (columnsLoaded_) SaveShellListColumns();
        foundation::WriteSettingInteger("Main", "File_filter", ViewStyle == 5 && filterBeforeThumbnails_ ? filterBeforeThumbnails_ : FilterTag);
        foundation::File_View_Style = ViewStyle;
        foundation::WriteSettingInteger("Main", "File_view_Style", ViewStyle);
        foundation::File_filter = ViewStyle == 5 && filterBeforeThumbnails_ ? filterBeforeThumbnails_ : FilterTag;
    } catch (...) {
        // The window is going: a settings store that cannot be written loses only this.
    }
    // The models (and their gatherer threads, which wait here to end) ask the icon
    // provider until they go, so they go before it.
    delete ListModel;
    ListModel = nullptr;
    delete TreeModel;
    TreeModel = nullptr;
}

QAction* TExplorer_Frame::QuickPreviewItem() const { return Item("PMNU_QuickPrev"); }

QAction* TExplorer_Frame::Item(const char* name) const { return findChild<QAction*>(QString::fromLatin1(name)); }

void TExplorer_Frame::AddItem(QMenu* menu, const char* name, const char* caption, std::function<void()> handler) {
    QAction* item = menu->addAction(TrQ(caption));
    item->setObjectName(QString::fromLatin1(name));
    connect(item, &QAction::triggered, this, [handler = std::move(handler)] { handler(); });
}

namespace {
QPointer<TExplorer_Frame>& ExplorerInstance() {
    static QPointer<TExplorer_Frame> frame;
    return frame;
}
} // namespace

TExplorer_Frame* ExplorerFrame() { return ExplorerInstance(); }

void SetQuickPreviewHooks(TQuickPreviewHooks hooks) { QuickPreview() = std::move(hooks); }

void RegisterExplorerPanel() {
    TPanelFactory factory;
    factory.create = [](QWidget* parent) -> QWidget* {
        auto* frame = new TExplorer_Frame(parent);
        ExplorerInstance() = frame;
        return frame;
    };
    factory.focusTarget = [](QWidget* frame) -> QWidget* { return static_cast<TExplorer_Frame*>(frame)->ShellFileList; };
    RegisterPanel("TBT_MyDocuments", std::move(factory));
}

} // namespace app
