// The quick preview (TQuick_PrevDlg): a tool window that stays on top and shows the file selected
// in the explorer without opening it (markup as source or rendered, pictures, text, a style sheet
// as a sample page, sound and film, PDF), with a toolbar to open the file, insert a reference to
// it, show its information and step to the previous or next previewable file.
#pragma once

#include <QPixmap>
#include <QPointer>
#include <QWidget>
#include <functional>

#include "app/quick_preview.h"

class QAction;
class QLabel;
class QScrollArea;
class QStackedWidget;
class QToolBar;
class QToolButton;

namespace editor {
class TDcVorMemo;
}
namespace documents::ui {
class TDocInfo_DLG;
}

namespace app {

class TQuick_PrevDlg : public QWidget {
public:
    explicit TQuick_PrevDlg(QWidget* owner = nullptr);
    ~TQuick_PrevDlg() override;

    // Shows the file (empty: none) unless it is shown already (letter case ignored).
    void ShowFile(const AnsiString& fileName);
    void RefreshPreview();
    const AnsiString& ShownFile() const { return shownFile_; }
    const TQuickPreviewChoice& Choice() const { return choice_; }
    // The text preview (nullptr until a text was first shown).
    editor::TDcVorMemo* PreviewEditor() const { return memo_; }

    QToolBar* Toolbar = nullptr;
    QAction *BTN_HideQuickPreview, *BTN_HTML_View, *BTN_HTML_Source, *BTN_Tile, *BTN_Stretch, *BTN_WordWrap;
    QAction *BTN_Wstaw, *BTN_Refresh, *BTN_Help, *BTN_Next, *BTN_Prev, *BTN_Info, *BTN_Otworz;
    QWidget* PNL_Play = nullptr;
    QToolButton* Play = nullptr;
    QLabel* LBL_FileName = nullptr;
    QStackedWidget* Panels = nullptr;
    QWidget *PNL_TXT, *PNL_GFX, *PNL_HTML, *PNL_PDF;
    QScrollArea* ScrollBox = nullptr;
    QLabel* IMG_Preview = nullptr;
    // The film view (platform/media.h), made for each film shown.
    QWidget* VideoDisplay = nullptr;
    QLabel* PNL_Info = nullptr;
    // The page view (app/preview/web_engine.h), made when the first page is shown.
    QWidget* Browser = nullptr;
    // The PDF view (app/preview/pdf_view.h), made when the first PDF file is shown.
    QWidget* PdfView = nullptr;

    // Runs when the window closes (the explorer's menu item goes off).
    std::function<void()> Closed;
    // Steps the explorer's list to the previous or next previewable file.
    std::function<void(bool forward)> Step;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void SetPreviewToolbar(int kind);
    void ShowInfo(TQuickPreviewInfo info, int width = 0, int height = 0);
    void ShowText(bool decode);
    void ShowPicture(bool png);
    void ShowMedia(bool video);
    void ShowPdf();
    void ApplyPictureMode();
    void StopPlayer();
    void ShowFileNameLabel();
    void BrowseBlank();
    QWidget* PageBrowser();
    int PictureMode() const;

    AnsiString shownFile_ = "averylong non existing file name";
    TQuickPreviewChoice choice_;
    editor::TDcVorMemo* memo_ = nullptr;
    QPixmap picture_;
    // The player of the sound or film shown (platform/media.h).
    QObject* player_ = nullptr;
    QAction* playItem_ = nullptr;
    QPointer<documents::ui::TDocInfo_DLG> info_;
};

} // namespace app
