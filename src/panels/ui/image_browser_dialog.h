// "Przeglądarka grafik": the modal image picker with a folder tree, the folder's image
// files, a preview (pictures and icons through QImageReader, AVI films through Qt
// Multimedia when it is there) and the file's size, dimensions and type below. Its
// toolbar jumps to the projects' folders, sets the list's view style and stretches or
// tiles the preview.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include <QDialog>
#include <QPixmap>

#include "foundation/ansi_string.h"

class QAction;
class QFileSystemModel;
class QLabel;
class QListView;
class QMenu;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QToolBar;
class QToolButton;
class QTreeView;

namespace panels::ui {

using foundation::AnsiString;

class TGFXBrowserDlg : public QDialog {
public:
    explicit TGFXBrowserDlg(const AnsiString& masks, QWidget* parent = nullptr);
    ~TGFXBrowserDlg() override;

    void SetFolder(const AnsiString& folder);
    void SelectFile(const AnsiString& fileName);
    void Test_Selected();
    void LoadConfig();
    void SaveConfig();
    // Tag 1: the explorer's folder; otherwise the named project's root folder.
    void ProjectClick(int tag, const AnsiString& projectName);
    // By the button's tag: 1 large icons, 2 list, 3 details, 4 thumbnails.
    void BTN_DuzeiClick(int tag);
    void BTN_StretchClick();
    void BTN_TileClick();
    // The list's view style as the buttons show it (1 to 4).
    int FileViewStyle() const;

    AnsiString SelectedFile;
    QToolBar* ToolBar = nullptr;
    QToolButton* BTN_FormItems = nullptr;
    QMenu* PMNU_Projects = nullptr;
    QAction* BTN_Duzei = nullptr;
    QAction* BTN_ListaI = nullptr;
    QAction* BTN_Raport = nullptr;
    QAction* BTN_Thumbnails = nullptr;
    QAction* BTN_Stretch = nullptr;
    QAction* BTN_Tile = nullptr;
    QTreeView* GFXShellDirFilesTree = nullptr;
    QListView* GFXShellFileList = nullptr;
    // The details style shows the same entries, with the same selection, in columns.
    QTreeView* GFXShellFileDetails = nullptr;
    QLabel* img_preview = nullptr;
    QWidget* Wall = nullptr;
    QLabel* StatSize = nullptr;
    QLabel* StatDimensions = nullptr;
    QLabel* StatType = nullptr;
    QPushButton* Przycisk_OK = nullptr;
    QPushButton* Przycisk_Pomoc = nullptr;

protected:
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void StopFilm();
    void ApplyPreviewMode();
    AnsiString CurrentPath() const;
    QFileSystemModel* dirs_ = nullptr;
    QFileSystemModel* files_ = nullptr;
    QStackedWidget* views_ = nullptr;
    class TThumbnailDelegate* thumbnails_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QWidget* film_ = nullptr;
    QObject* player_ = nullptr;
    QPixmap picture_;  // the picture shown, for the wallpaper
};

// The defined projects, for the browser's jump to a project's folder: their names, and a
// project's root folder (nullopt when no project has that name).
struct TImageBrowserProjects {
    std::function<std::vector<AnsiString>()> names;
    std::function<std::optional<AnsiString>(const AnsiString& name)> rootFolder;
};
void SetImageBrowserProjects(TImageBrowserProjects projects);

// Makes the program's image picker use the browser (Main/GIF_Preview).
void InstallImageBrowser();

} // namespace panels::ui
