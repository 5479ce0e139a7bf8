// The gallery wizard: the pictures, the table, the files and the thumbnails of a small web
// gallery, its preview in an embedded browser and the final save.
#pragma once

#include <QDialog>
#include <atomic>
#include <functional>

#include "images/gallery_files.h"
#include "images/gallery_generation.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSlider;
class QSpinBox;
class QStackedWidget;
class QTreeWidget;
class QVBoxLayout;

namespace images::ui {

// The embedded browser of the preview, given by the program (the wizard works without one).
struct TPreviewBrowserHooks {
    std::function<QWidget*(QWidget* parent)> Create;
    std::function<void(QWidget* browser, const QString& file)> Open;
    // 0 back, 1 forward, 2 reload
    std::function<void(QWidget* browser, int action)> Act;
};
void SetGalleryPreviewBrowser(TPreviewBrowserHooks hooks);

class TfrmGallery : public QDialog {
public:
    explicit TfrmGallery(QWidget* owner = nullptr, AnsiString workFolder = {});
    ~TfrmGallery() override;

    QStackedWidget* pcSteps = nullptr;
    QWidget *tsStart, *tsFiles, *tsTable, *tsExport, *tsThumbnail, *tsJPG, *tsGIF, *tsPNG, *tsPreview;
    // Files
    QLineEdit* edFromFolder = nullptr;
    QPushButton *btnSelectFromFolder, *btnAddToList, *btnBreakScan, *btnAddFile, *btnRemoveFile, *btnUp, *btnDown;
    QCheckBox *cbRecurse, *cbBMP, *cbGIF, *cbPNG, *cbJPG;
    QTreeWidget* lvFileList = nullptr;
    QLabel* gbFileList = nullptr;
    // Table
    QSpinBox *seRows, *seCols, *seBorder;
    QLineEdit *edTableStyle, *edTableId, *edBkgrFile;
    QComboBox* comTableClass = nullptr;
    QCheckBox *cbBkgrFile, *cbBkgrColor, *cbTDBkgr, *cbCreateSubDocs, *cbLinkCSS, *cbExportCSS;
    QPushButton *btnSelectBkgrFile, *btnBkgrColor, *BTN_Meta, *btnSelectCSS;
    QWidget* panSubDocs = nullptr;
    QComboBox* comButtonsMode = nullptr;
    QLineEdit *edFirstBtn, *edPrevBtn, *edGalleryBtn, *edNextBtn, *edLastBtn, *edCSS;
    // Export
    QRadioButton *rbExportPaste, *rbExportToFile, *rbDontModifyFiles, *rbSaveFiles;
    QLineEdit *edGalleryFilePath, *edSaveFilesToFolder, *edBigFileName, *edSaveTNToFolder, *edTNFileName;
    QPushButton *btnSelectGalleryFile, *btnSelectDir1, *btnSelectDir2;
    QComboBox *comFileFormat, *comTNFormat;
    QCheckBox* cbSaveBig = nullptr;
    // Thumbnails
    QSpinBox *seHeight, *seWidth;
    QComboBox *comScaleMode, *comTarget;
    QCheckBox *cbAddColor, *cbTransparent, *cbGrayScale, *cbDontRegenerate;
    QPushButton* btnTNColor = nullptr;
    QCheckBox *cbIncludeDesc, *cbIncludeName, *cbIncludeSize, *cbIncludeDim, *cbIncludeNumber;
    QCheckBox *cbIncludeAlt, *cbAltIncludeName, *cbAltIncludeSize, *cbAltIncludeDim, *cbAltIncludeNumber;
    QLineEdit *EDT_Rys_Desc, *edTDStyle, *edTDId;
    QComboBox* edTDClass = nullptr;
    QPushButton *BTN_Style, *BTN_Class, *BTN_SelTDStyle, *BTN_SelTDClass;
    // Formats
    QSlider* tbarCompression = nullptr;
    QCheckBox* cbProgressive = nullptr;
    QComboBox *comPalette, *comDithering;
    QCheckBox* cbPNGColor = nullptr;
    QPushButton* btnPNGColor = nullptr;
    // Preview
    QLabel *LBL_PreviewDesc, *lbStatus;
    QProgressBar* ggProgress = nullptr;
    QWidget* PNL_MSIE = nullptr;
    QPushButton *BTN_PrevIE, *BTN_NextIE, *BTN_Refresh, *btnStop, *btnShowPreviewInBrowser;
    // Buttons
    QPushButton *BTN_Prev, *BTN_Next, *BTN_End, *BTN_Cancel, *Przycisk_Pomoc;

    // Set by the main window: the current document, whose folder completes a bare gallery name.
    AnsiString DocumentFileName;
    // The page lines of the last final save.
    const std::vector<AnsiString>& GalleryText() const { return generator_.GalleryText(); }
    AnsiString MetaText;
    AnsiString Title;
    TGalleryFileList Files;
    TGalleryGenerator& Generator() { return generator_; }

    void BTN_NextClick();
    void BTN_PrevClick();
    void BTN_EndClick();
    void btnAddToListClick();
    void LoadSettings();
    void SaveSettings();
    void ResetWizard();
    TGallerySettings Settings() const;
    void RefreshFileList();
    void ApplyEnablingRules();
    // The class names the chosen style sheet gives for TABLE and for TD join the class lists.
    void edCSSChange();

protected:
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Each page's controls and their wiring, into the page's layout.
    void BuildFilesPage(QVBoxLayout* l);
    void BuildTablePage(QVBoxLayout* l);
    void BuildExportPage(QVBoxLayout* l);
    void BuildThumbnailPage(QVBoxLayout* l);
    void BuildPngPage(QVBoxLayout* l);
    void BuildPreviewPage(QVBoxLayout* l);
    void ShowPage(QWidget* page);
    bool IsOutput(const char* format) const;
    void GeneratePreview();
    bool CanClose();
    void ShowProgress(int kind, const AnsiString& first, const AnsiString& second);
    void PickColour(QPushButton* button, std::uint32_t& colour);
    void ExportChecksFailed(const char* text);

    TGalleryGenerator generator_;
    QWidget* browser_ = nullptr;
    int started_ = 0;
    bool tableSized_ = false;
    bool closingByCancel_ = true;
    bool running_ = false;
    std::atomic<bool> stop_{false};
    std::atomic<bool> scanStop_{false};
    std::uint32_t tableColour_ = kGalleryNoColour, emptyColour_ = kGalleryNoColour, pngColour_ = kGalleryNoColour;
};

} // namespace images::ui
