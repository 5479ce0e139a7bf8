#include "panels/ui/image_browser_dialog.h"

#include <QDialogButtonBox>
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


#include "documents/message_hooks.h"
#include "foundation/files.h"
#include "foundation/settings_store.h"
#include "foundation/ui/file_dialogs.h"
#include "language/lang_text.h"
#include "panels/image_browser.h"
#include "platform/ansi_text.h"
#include "platform/media.h"
#include "platform/ui/modal_runner.h"

namespace panels::ui {

namespace {

using documents::Txt;
constexpr const char* kImageBrowserDialogSection = "Windows\\GFXBrowserDlg";

QString ToQ(const AnsiString& path) { return QString::fromStdString(platform::AnsiToNativePath(path)); }
AnsiString FromQ(const QString& path) { return platform::NativeToAnsiPath(path.toStdString()); }
QString U(const AnsiString& text) { return platform::AnsiToQString(text); }

} // namespace

TGFXBrowserDlg::TGFXBrowserDlg(const AnsiString& masks, QWidget* parent) : QDialog(parent) {
    setObjectName("GFXBrowserDlg");
    setWindowTitle(QString::fromUtf8("Przeglądarka grafik"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    auto* layout = new QVBoxLayout(this);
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
    files_ = new QFileSystemModel(this);
    files_->setFilter(QDir::AllDirs | QDir::Files | QDir::NoDotAndDotDot);
    QStringList filters;
    for (const AnsiString& mask : language::Split(masks, ';', true)) filters << U(language::Trim(mask));
    files_->setNameFilters(filters);
    files_->setNameFilterDisables(false);
    GFXShellFileList = new QListView(left);
    GFXShellFileList->setObjectName("GFXShellFileList");
    GFXShellFileList->setToolTip(QString::fromUtf8("Lista plików"));
    GFXShellFileList->setModel(files_);
    scroll_ = new QScrollArea(split);
    scroll_->setObjectName("ScrollBox");
    scroll_->setToolTip(QString::fromUtf8("Podgląd grafiki"));
    scroll_->setAlignment(Qt::AlignCenter);
    img_preview = new QLabel;
    img_preview->setObjectName("img_preview");
    scroll_->setWidget(img_preview);
    scroll_->setWidgetResizable(false);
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
    layout->addWidget(buttons);

    connect(GFXShellDirFilesTree, &QTreeView::clicked, this,
            [this](const QModelIndex& index) { SetFolder(FromQ(dirs_->filePath(index))); });
    connect(GFXShellFileList->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { Test_Selected(); });
    connect(GFXShellFileList, &QListView::doubleClicked, this, [this](const QModelIndex& index) {
        if (files_->isDir(index)) SetFolder(FromQ(files_->filePath(index)));
        else if (Przycisk_OK->isEnabled()) Przycisk_OK->click();
    });
    connect(Przycisk_OK, &QPushButton::clicked, this, [this] {
        const AnsiString path = CurrentPath();
        SelectedFile = !path.empty() && !foundation::DirExistsSafe(path) ? path : AnsiString();
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    const int w = foundation::ReadSettingInteger(kImageBrowserDialogSection, "Width", 760);
    const int h = foundation::ReadSettingInteger(kImageBrowserDialogSection, "Height", 520);
    resize(w, h);
    split->setSizes({foundation::ReadSettingInteger(kImageBrowserDialogSection, "SplittterPos", 260), w});
}

TGFXBrowserDlg::~TGFXBrowserDlg() {
    StopFilm();
    try {
        foundation::WriteSettingInteger(kImageBrowserDialogSection, "Width", width());
        foundation::WriteSettingInteger(kImageBrowserDialogSection, "Height", height());
        if (auto* split = findChild<QSplitter*>("Splitter")) foundation::WriteSettingInteger(kImageBrowserDialogSection, "SplittterPos", split->sizes().value(0));
    } catch (...) {
    }
}

AnsiString TGFXBrowserDlg::CurrentPath() const {
    const QModelIndex index = GFXShellFileList->currentIndex();
    return index.isValid() ? FromQ(files_->filePath(index)) : AnsiString();
}

void TGFXBrowserDlg::SetFolder(const AnsiString& folder) {
    AnsiString path = folder;
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    if (!foundation::DirExistsSafe(path)) return;
    GFXShellFileList->setRootIndex(files_->setRootPath(ToQ(path)));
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
    }
}

void TGFXBrowserDlg::Test_Selected() {
    StopFilm();
    const AnsiString path = CurrentPath();
    const bool file = !path.empty() && !foundation::DirExistsSafe(path);
    const TPreviewKind kind = file ? PreviewKindOf(path) : TPreviewKind::None;
    img_preview->clear();
    Przycisk_OK->setEnabled(kind != TPreviewKind::None);
    if (kind == TPreviewKind::None) {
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
            scroll_->setWidgetResizable(false);
            img_preview->setPixmap(QPixmap::fromImage(image));
            img_preview->adjustSize();
            texts = PreviewTexts(path, bytes, image.width(), image.height(), true);
        }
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
