// "Przeglądarka grafik": the modal image picker with a folder tree, the folder's image
// files, a preview (pictures and icons through QImageReader, AVI films through Qt
// Multimedia when it is there) and the file's size, dimensions and type below.
#pragma once

#include <QDialog>

#include "foundation/ansi_string.h"

class QFileSystemModel;
class QLabel;
class QListView;
class QPushButton;
class QScrollArea;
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

    AnsiString SelectedFile;
    QTreeView* GFXShellDirFilesTree = nullptr;
    QListView* GFXShellFileList = nullptr;
    QLabel* img_preview = nullptr;
    QLabel* StatSize = nullptr;
    QLabel* StatDimensions = nullptr;
    QLabel* StatType = nullptr;
    QPushButton* Przycisk_OK = nullptr;

private:
    void StopFilm();
    AnsiString CurrentPath() const;
    QFileSystemModel* dirs_ = nullptr;
    QFileSystemModel* files_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QWidget* film_ = nullptr;
    QObject* player_ = nullptr;
};

// Makes the program's image picker use the browser (Main/GIF_Preview).
void InstallImageBrowser();

} // namespace panels::ui
