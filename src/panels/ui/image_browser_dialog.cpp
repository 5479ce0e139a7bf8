#include "panels/ui/image_browser_dialog.h"

#include <mutex>

#include <QActionGroup>
#include <QDialogButtonBox>
#include <QEvent>
#include <QHash>
#include <QHeaderView>
#include <QMenu>
#include <QPainter>
#include <QStackedWidget>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QToolBar>
#include <QToolButton>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QListView>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QTreeView>
#include <QUrl>
#include <QVBoxLayout>


#include "app/ui/form_translation.h"
#include "documents/ui/file_list_model.h"
#include "documents/message_hooks.h"
#include "foundation/files.h"
#include "foundation/paths.h"
#include "foundation/settings_store.h"
#include "foundation/ui/file_dialogs.h"
#include "foundation/ui/help_topics.h"
#include "language/lang_text.h"
#include "panels/image_browser.h"
#include "platform/ansi_text.h"
#include "platform/media.h"
#include "platform/ui/modal_runner.h"

namespace panels::ui {

namespace {

using documents::Txt;
constexpr const char* kImageBrowserDialogSection = "Windows\\GFXBrowserDlg";
constexpr int kImageBrowserHelpTopic = 410;

QString ToQ(const AnsiString& path) { return QString::fromStdString(platform::AnsiToNativePath(path)); }
AnsiString FromQ(const QString& path) { return platform::NativeToAnsiPath(path.toStdString()); }
QString U(const AnsiString& text) { return platform::AnsiToQString(text); }

std::mutex gProjectsMutex;
TImageBrowserProjects gProjects;

TImageBrowserProjects Projects() {
    std::lock_guard lock(gProjectsMutex);
    return gProjects;
}

// The wallpaper ("Symulacja tła"): the picture tiled over the preview area.
class TWallp : public QWidget {
public:
    using QWidget::QWidget;
    void SetPicture(const QPixmap& picture) {
        picture_ = picture;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), palette().window());
        if (!picture_.isNull()) painter.drawTiledPixmap(rect(), picture_);
    }

private:
    QPixmap picture_;
};

} // namespace

// Thumbnails in place of the file icons: each picture read once, scaled to the icon size,
// as the list paints it.
class TThumbnailDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    bool On = false;
    int Height = 94;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        if (!On) return;
        const QString path = index.data(QFileSystemModel::FilePathRole).toString();
        const TPreviewKind kind = PreviewKindOf(FromQ(path));
        if (kind != TPreviewKind::Png && kind != TPreviewKind::Picture && kind != TPreviewKind::Icon) return;
        auto cached = cache_.find(path);
        if (cached == cache_.end()) {
            QImageReader reader(path);
            const QSize full = reader.size();
            if (full.isValid() && (full.width() > Height || full.height() > Height))
                reader.setScaledSize(full.scaled(Height, Height, Qt::KeepAspectRatio));
            const QImage image = reader.read();
            cached = cache_.insert(path, image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image)));
        }
        if (!cached->isNull()) option->icon = *cached;
    }

private:
    mutable QHash<QString, QIcon> cache_;
};

void SetImageBrowserProjects(TImageBrowserProjects projects) {
    std::lock_guard lock(gProjectsMutex);
    gProjects = std::move(projects);
}

TGFXBrowserDlg::TGFXBrowserDlg(const AnsiString& masks, QWidget* parent) : QDialog(parent) {
    setObjectName("GFXBrowserDlg");
    setWindowTitle(QString::fromUtf8("Przeglądarka grafik"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    auto* layout = new QVBoxLayout(this);

    // ---- toolbar
    ToolBar = new QToolBar(this);
    ToolBar->setObjectName("ToolBar");
    ToolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    layout->addWidget(ToolBar);
    BTN_FormItems = new QToolButton(ToolBar);
    BTN_FormItems->setObjectName("BTN_FormItems");
    BTN_FormItems->setText(QString::fromUtf8("Lista plików"));
    BTN_FormItems->setToolTip(QString::fromUtf8("Wybierz projekt do przeglądania"));
    BTN_FormItems->setIcon(QIcon::fromTheme("folder"));
    BTN_FormItems->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    BTN_FormItems->setPopupMode(QToolButton::InstantPopup);
    PMNU_Projects = new QMenu(BTN_FormItems);
    PMNU_Projects->setObjectName("PMNU_Projects");
    QAction* fileList = PMNU_Projects->addAction(app::TranslateFormText(QString::fromUtf8("Lista plików")));
    fileList->setObjectName("PMNU_Projects_FileList");
    connect(fileList, &QAction::triggered, this, [this] { ProjectClick(1, {}); });
    const TImageBrowserProjects projects = Projects();
    if (projects.names) {
        int number = 0;
        for (const AnsiString& name : projects.names()) {
            QAction* item = PMNU_Projects->addAction(platform::PlainCaption(U(name)));
            item->setObjectName(QStringLiteral("PMNU_Projects_%1").arg(number++));
            connect(item, &QAction::triggered, this, [this, name] { ProjectClick(0, name); });
        }
    }
    // Project names are the user's own: never looked up as designed texts.
    app::MarkTranslated(PMNU_Projects);
    BTN_FormItems->setMenu(PMNU_Projects);
    ToolBar->addWidget(BTN_FormItems);
    ToolBar->addSeparator();
    auto toggle = [this](const char* name, const char* caption, const char* icon, QActionGroup* group) {
        QAction* a = ToolBar->addAction(QIcon::fromTheme(icon), QString::fromUtf8(caption));
        a->setObjectName(name);
        a->setToolTip(QString::fromUtf8(caption));
        a->setCheckable(true);
        group->addAction(a);
        return a;
    };
    auto* styles = new QActionGroup(this);
    BTN_Duzei = toggle("BTN_Duzei", "Duże ikony", "view-list-icons", styles);
    BTN_ListaI = toggle("BTN_ListaI", "Lista", "view-list-text", styles);
    BTN_Raport = toggle("BTN_Raport", "Szczegóły", "view-list-details", styles);
    BTN_Thumbnails = toggle("BTN_Thumbnails", "Miniatury", "view-preview", styles);
    int tag = 1;
    for (QAction* a : {BTN_Duzei, BTN_ListaI, BTN_Raport, BTN_Thumbnails}) {
        a->setData(tag++);
        connect(a, &QAction::triggered, this, [this, a] { BTN_DuzeiClick(a->data().toInt()); });
    }
    BTN_Thumbnails->setChecked(true);
    ToolBar->addSeparator();
    auto* modes = new QActionGroup(this);
    modes->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    BTN_Stretch = toggle("BTN_Stretch", "Rozciągnięcie obrazka do wymiarów obszaru", "zoom-fit-best", modes);
    BTN_Tile = toggle("BTN_Tile", "Symulacja tła", "view-grid", modes);
    // Without the theme's pictures the two show the style's own.
    if (BTN_Stretch->icon().isNull()) BTN_Stretch->setIcon(style()->standardIcon(QStyle::SP_TitleBarMaxButton));
    if (BTN_Tile->icon().isNull()) BTN_Tile->setIcon(style()->standardIcon(QStyle::SP_FileDialogListView));
    for (QAction* a : {BTN_Stretch, BTN_Tile})
        if (auto* button = qobject_cast<QToolButton*>(ToolBar->widgetForAction(a)))
            button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    connect(BTN_Stretch, &QAction::triggered, this, [this] { BTN_StretchClick(); });
    connect(BTN_Tile, &QAction::triggered, this, [this] { BTN_TileClick(); });

    auto* split = new QSplitter(Qt::Horizontal, this);
    split->setObjectName("Splitter");
    layout->addWidget(split, 1);
    auto* left = new QSplitter(Qt::Vertical, split);
    dirs_ = new QFileSystemModel(this);
    dirs_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    dirs_->setRootPath(QStringLiteral("/"));
    GFXShellDirFilesTree = new QTreeView(left);
    GFXShellDirFilesTree->setObjectName("GFXShellDirFilesTree");
    GFXShellDirFilesTree->setToolTip(QString::fromUtf8("Drzewko systemowe"));
    GFXShellDirFilesTree->setModel(dirs_);
    GFXShellDirFilesTree->setHeaderHidden(true);
    for (int c = 1; c < dirs_->columnCount(); ++c) GFXShellDirFilesTree->hideColumn(c);
    files_ = new documents::ui::TFileListModel(this);
    files_->setFilter(QDir::AllDirs | QDir::Files | QDir::NoDotAndDotDot);
    QStringList filters;
    for (const AnsiString& mask : language::Split(masks, ';', true)) filters << U(language::Trim(mask));
    files_->setNameFilters(filters);
    files_->setNameFilterDisables(false);
    views_ = new QStackedWidget(left);
    GFXShellFileList = new QListView(views_);
    GFXShellFileList->setObjectName("GFXShellFileList");
    GFXShellFileList->setToolTip(QString::fromUtf8("Lista plików"));
    GFXShellFileList->setModel(files_);
    GFXShellFileList->setResizeMode(QListView::Adjust);
    thumbnails_ = new TThumbnailDelegate(GFXShellFileList);
    thumbnails_->Height = foundation::ReadSettingInteger("Main", "ThumbnailSize", 94);
    GFXShellFileList->setItemDelegate(thumbnails_);
    GFXShellFileDetails = new QTreeView(views_);
    GFXShellFileDetails->setObjectName("GFXShellFileDetails");
    GFXShellFileDetails->setToolTip(QString::fromUtf8("Lista plików"));
    GFXShellFileDetails->setModel(files_);
    GFXShellFileDetails->setSelectionModel(GFXShellFileList->selectionModel());
    GFXShellFileDetails->setRootIsDecorated(false);
    GFXShellFileDetails->setItemsExpandable(false);
    GFXShellFileDetails->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    views_->addWidget(GFXShellFileList);
    views_->addWidget(GFXShellFileDetails);
    scroll_ = new QScrollArea(split);
    scroll_->setObjectName("ScrollBox");
    scroll_->setToolTip(QString::fromUtf8("Podgląd grafiki"));
    scroll_->setAlignment(Qt::AlignCenter);
    img_preview = new QLabel;
    img_preview->setObjectName("img_preview");
    scroll_->setWidget(img_preview);
    scroll_->setWidgetResizable(false);
    Wall = new TWallp(scroll_->viewport());
    Wall->setObjectName("Wall");
    Wall->hide();
    scroll_->viewport()->installEventFilter(this);
    split->setStretchFactor(1, 1);

    auto* status = new QHBoxLayout;
    StatSize = new QLabel(QString::fromUtf8("Rozmiar:"), this);
    StatDimensions = new QLabel(QString::fromUtf8("Wymiary: ? x ?"), this);
    StatType = new QLabel(QString::fromUtf8("Typ pliku:"), this);
    StatSize->setMinimumWidth(150);
    StatDimensions->setMinimumWidth(150);
    status->addWidget(StatSize);
    status->addWidget(StatDimensions);
    status->addWidget(StatType, 1);
    layout->addLayout(status);
    auto* buttons = new QDialogButtonBox(this);
    Przycisk_OK = buttons->addButton(QString::fromUtf8("OK"), QDialogButtonBox::AcceptRole);
    Przycisk_OK->setObjectName("Przycisk_OK");
    Przycisk_OK->setEnabled(false);
    QPushButton* cancel = buttons->addButton(QString::fromUtf8("Anuluj"), QDialogButtonBox::RejectRole);
    cancel->setObjectName("Przycisk_Anuluj");
    Przycisk_Pomoc = buttons->addButton(QString::fromUtf8("Pomoc"), QDialogButtonBox::HelpRole);
    Przycisk_Pomoc->setObjectName("Przycisk_Pomoc");
    layout->addWidget(buttons);

    connect(GFXShellDirFilesTree, &QTreeView::clicked, this,
            [this](const QModelIndex& index) { SetFolder(FromQ(dirs_->filePath(index))); });
    connect(GFXShellFileList->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { Test_Selected(); });
    auto doubleClick = [this](const QModelIndex& index) {
        if (files_->isDir(index)) SetFolder(FromQ(files_->filePath(index)));
        else if (Przycisk_OK->isEnabled()) Przycisk_OK->click();
    };
    connect(GFXShellFileList, &QListView::doubleClicked, this, doubleClick);
    connect(GFXShellFileDetails, &QTreeView::doubleClicked, this, doubleClick);
    connect(Przycisk_OK, &QPushButton::clicked, this, [this] {
        const AnsiString path = CurrentPath();
        SelectedFile = !path.empty() && !foundation::DirExistsSafe(path) ? path : AnsiString();
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(Przycisk_Pomoc, &QPushButton::clicked, this, [] { foundation::OpenHelpTopic(kImageBrowserHelpTopic); });

    LoadConfig();
}

TGFXBrowserDlg::~TGFXBrowserDlg() {
    StopFilm();
}

void TGFXBrowserDlg::LoadConfig() {
    const char* section = kImageBrowserDialogSection;
    const int w = foundation::ReadSettingInteger(section, "Width", 760);
    const int h = foundation::ReadSettingInteger(section, "Height", 520);
    resize(w, h);
    if (foundation::SettingValueExists(section, "Left") && foundation::SettingValueExists(section, "Top"))
        move(foundation::ReadSettingInteger(section, "Left", 0), foundation::ReadSettingInteger(section, "Top", 0));
    if (auto* split = findChild<QSplitter*>("Splitter"))
        split->setSizes({foundation::ReadSettingInteger(section, "SplittterPos", 260), w});
    const int style = foundation::ReadSettingInteger(section, "File_View_Style", 5);
    // 5 (or anything else) keeps the buttons' design state: thumbnails.
    BTN_DuzeiClick(style >= 1 && style <= 4 ? style : FileViewStyle());
    const int mode = foundation::ReadSettingInteger("Main", "Stretch_or_tile", 0);
    BTN_Stretch->setChecked(mode == 1);
    BTN_Tile->setChecked(mode == 2);
    if (mode == 2) BTN_TileClick();
    else BTN_StretchClick();
}

void TGFXBrowserDlg::SaveConfig() {
    try {
        const char* section = kImageBrowserDialogSection;
        foundation::WriteSettingInteger(section, "Left", x());
        foundation::WriteSettingInteger(section, "Top", y());
        foundation::WriteSettingInteger(section, "Width", width());
        foundation::WriteSettingInteger(section, "Height", height());
        if (auto* split = findChild<QSplitter*>("Splitter"))
            foundation::WriteSettingInteger(section, "SplittterPos", split->sizes().value(0));
        foundation::WriteSettingInteger(section, "File_View_Style", FileViewStyle());
        foundation::WriteSettingInteger("Main", "Stretch_or_tile", BTN_Stretch->isChecked() ? 1 : BTN_Tile->isChecked() ? 2 : 0);
    } catch (...) {
        // A settings tree that cannot be written loses only the window's place.
    }
}

void TGFXBrowserDlg::done(int result) {
    StopFilm();
    SaveConfig();
    QDialog::done(result);
}

bool TGFXBrowserDlg::eventFilter(QObject* watched, QEvent* event) {
    if (watched == scroll_->viewport() && event->type() == QEvent::Resize)
        Wall->setGeometry(scroll_->viewport()->rect());
    return QDialog::eventFilter(watched, event);
}

int TGFXBrowserDlg::FileViewStyle() const {
    if (BTN_Duzei->isChecked()) return 1;
    if (BTN_ListaI->isChecked()) return 2;
    if (BTN_Raport->isChecked()) return 3;
    return 4;
}

void TGFXBrowserDlg::BTN_DuzeiClick(int tag) {
    QAction* buttons[] = {BTN_Duzei, BTN_ListaI, BTN_Raport, BTN_Thumbnails};
    if (tag < 1 || tag > 4) return;
    buttons[tag - 1]->setChecked(true);
    thumbnails_->On = tag == 4;
    if (tag == 3) {
        views_->setCurrentWidget(GFXShellFileDetails);
        return;
    }
    views_->setCurrentWidget(GFXShellFileList);
    if (tag == 2) {
        GFXShellFileList->setViewMode(QListView::ListMode);
        GFXShellFileList->setFlow(QListView::TopToBottom);
        GFXShellFileList->setWrapping(true);
        GFXShellFileList->setIconSize(QSize(16, 16));
        GFXShellFileList->setGridSize(QSize());
    } else {
        const int side = tag == 4 ? thumbnails_->Height : 32;
        GFXShellFileList->setViewMode(QListView::IconMode);
        GFXShellFileList->setIconSize(QSize(side, side));
        GFXShellFileList->setGridSize(QSize(side + 40, side + 36));
        GFXShellFileList->setWordWrap(true);
    }
    GFXShellFileList->doItemsLayout();
    GFXShellFileList->scrollTo(GFXShellFileList->currentIndex());
}

void TGFXBrowserDlg::ApplyPreviewMode() {
    if (!img_preview) return;
    const bool stretch = BTN_Stretch->isChecked();
    const bool tile = BTN_Tile->isChecked();
    img_preview->setScaledContents(stretch);
    img_preview->setAlignment(stretch ? Qt::Alignment() : Qt::AlignCenter);
    scroll_->setWidgetResizable(stretch || tile);
    if (!stretch && !tile) img_preview->adjustSize();
    static_cast<TWallp*>(Wall)->SetPicture(tile ? picture_ : QPixmap());
    Wall->setGeometry(scroll_->viewport()->rect());
    Wall->setVisible(tile && !film_);
    if (Wall->isVisible()) Wall->raise();
}

void TGFXBrowserDlg::BTN_StretchClick() {
    if (BTN_Stretch->isChecked()) BTN_Tile->setChecked(false);
    ApplyPreviewMode();
}

void TGFXBrowserDlg::BTN_TileClick() {
    // A picture of one pixel (or none) is not tiled.
    if (BTN_Tile->isChecked() && !picture_.isNull() && picture_.width() * picture_.height() <= 1) {
        BTN_Tile->setChecked(false);
        return;
    }
    if (BTN_Tile->isChecked()) BTN_Stretch->setChecked(false);
    ApplyPreviewMode();
}

void TGFXBrowserDlg::ProjectClick(int tag, const AnsiString& projectName) {
    if (tag == 1) {
        SetFolder(foundation::GetShellTreeFolder());
        return;
    }
    const TImageBrowserProjects projects = Projects();
    const std::optional<AnsiString> root = projects.rootFolder ? projects.rootFolder(projectName) : std::nullopt;
    if (!root) {
        AnsiString text = Txt("Projekt \"%s\" nie istnieje!");
        text.replace(text.find("%s"), 2, projectName);
        documents::ShowMessage(documents::TMessageKind::Error, Txt("Błąd!"), text);
        return;
    }
    SetFolder(*root);
}

AnsiString TGFXBrowserDlg::CurrentPath() const {
    const QModelIndex index = GFXShellFileList->selectionModel()->currentIndex();
    return index.isValid() ? FromQ(files_->filePath(index)) : AnsiString();
}

void TGFXBrowserDlg::SetFolder(const AnsiString& folder) {
    AnsiString path = folder;
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    if (!foundation::DirExistsSafe(path)) return;
    const QModelIndex root = files_->setRootPath(ToQ(path));
    GFXShellFileList->setRootIndex(root);
    GFXShellFileDetails->setRootIndex(root);
    const QModelIndex node = dirs_->index(ToQ(path));
    GFXShellDirFilesTree->setCurrentIndex(node);
    GFXShellDirFilesTree->scrollTo(node);
}

void TGFXBrowserDlg::SelectFile(const AnsiString& fileName) {
    if (fileName.empty()) return;
    const QString wanted = U(fileName).toUpper();
    auto pick = [this, wanted] {
        const QModelIndex root = GFXShellFileList->rootIndex();
        for (int row = 0; row < files_->rowCount(root); ++row) {
            const QModelIndex index = files_->index(row, 0, root);
            if (files_->fileName(index).toUpper() == wanted) {
                GFXShellFileList->setCurrentIndex(index);
                GFXShellFileList->scrollTo(index);
                GFXShellFileDetails->scrollTo(index);
                return true;
            }
        }
        return false;
    };
    // The folder's entries may still be on their way.
    if (!pick())
        connect(files_, &QFileSystemModel::directoryLoaded, this, [pick] { pick(); }, Qt::SingleShotConnection);
}

void TGFXBrowserDlg::StopFilm() {
    if (player_) platform::Media()->Stop(player_);
    delete player_;
    player_ = nullptr;
    if (film_) {
        scroll_->takeWidget();
        delete film_;
        film_ = nullptr;
        scroll_->setWidget(img_preview = new QLabel);
        img_preview->setObjectName("img_preview");
        ApplyPreviewMode();
    }
}

void TGFXBrowserDlg::Test_Selected() {
    BTN_Stretch->setEnabled(true);
    BTN_Tile->setEnabled(true);
    StopFilm();
    const AnsiString path = CurrentPath();
    const bool file = !path.empty() && !foundation::DirExistsSafe(path);
    const TPreviewKind kind = file ? PreviewKindOf(path) : TPreviewKind::None;
    img_preview->clear();
    picture_ = QPixmap();
    Przycisk_OK->setEnabled(kind != TPreviewKind::None);
    if (kind == TPreviewKind::None) {
        ApplyPreviewMode();
        const TPreviewTexts empty;
        StatSize->setText(U(empty.Size));
        StatDimensions->setText(U(empty.Dimensions));
        StatType->setText(U(empty.Type));
        return;
    }
    const qint64 bytes = QFileInfo(ToQ(path)).size();
    TPreviewTexts texts;
    if (kind == TPreviewKind::Film) {
        // Films play through the media library, opened by the first film shown.
        BTN_Stretch->setEnabled(false);
        BTN_Tile->setEnabled(false);
        if (platform::TMediaApi* media = platform::Media()) {
            QWidget* video = media->CreateVideoView(nullptr);
            QObject* player = media->CreatePlayer(this, video);
            media->SetSource(player, QUrl::fromLocalFile(ToQ(path)));
            scroll_->takeWidget();
            scroll_->setWidget(video);
            scroll_->setWidgetResizable(true);
            film_ = video;
            player_ = player;
            img_preview = nullptr;
            Wall->hide();
            media->Play(player);
            texts = PreviewTexts(path, bytes, 0, 0, true);
            texts.Dimensions = "Wymiary: ? x ?";
        } else {
            texts = PreviewTexts(path, bytes, 0, 0, false);
        }
    } else {
        QImageReader reader(ToQ(path));
        const QImage image = reader.read();
        if (image.isNull()) {
            texts = PreviewTexts(path, bytes, 0, 0, false);
            documents::ShowMessage(documents::TMessageKind::Error, Txt("Błąd!"), Txt("Nie potrafię wyświetlić tego pliku!"));
        } else {
            picture_ = QPixmap::fromImage(image);
            img_preview->setPixmap(picture_);
            texts = PreviewTexts(path, bytes, image.width(), image.height(), true);
        }
        ApplyPreviewMode();
    }
    StatSize->setText(U(texts.Size));
    StatDimensions->setText(U(texts.Dimensions));
    StatType->setText(U(texts.Type));
}

void InstallImageBrowser() {
    foundation::SetImageBrowserForm(
        [](const AnsiString& masks, const AnsiString& folder, const AnsiString& fileName) -> std::optional<AnsiString> {
            TGFXBrowserDlg dialog(masks);
            dialog.SetFolder(folder);
            dialog.SelectFile(fileName);
            if (platform::RunModal(dialog) != QDialog::Accepted || dialog.SelectedFile.empty()) return std::nullopt;
            return dialog.SelectedFile;
        });
}

} // namespace panels::ui
