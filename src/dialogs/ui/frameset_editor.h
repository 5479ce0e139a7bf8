// The frameset editor (TFRM_FramesEDT): frames laid out by splitting panels with the mouse and the
// toolbar, each frame's and split's settings, the page's title, META lines and no-frames text, the
// page in a browser and as source. It writes no file itself: the caller writes the page after OK.
#pragma once

#include <functional>

#include <QDialog>

#include "dialogs/frameset_layout.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QRadioButton;
class QScrollArea;
class QSlider;
class QSpinBox;
class QSplitter;
class QTabWidget;
class QToolButton;
class QWidget;

namespace dialogs::ui {

class TLayoutPanel;

// The META dialog of the page's head (META lines and title in, changed on OK); without it
// the editor has no META button.
using TFramesMetaHook = std::function<bool(AnsiString& metaText, AnsiString& title, QWidget* owner)>;
TFramesMetaHook& FramesMetaHook();

class TFRM_FramesEDT : public QDialog {
public:
    explicit TFRM_FramesEDT(QWidget* parent = nullptr);
    ~TFRM_FramesEDT() override;

    TFramesLayout Layout;
    AnsiString DocumentPath;
    std::vector<AnsiString> PageLines;
    bool ResizeAllowed = true;

    QTabWidget* GRP_Frames = nullptr;
    QWidget *BAR_Frames = nullptr, *BAR_FrameSettings = nullptr, *BAR_Additional = nullptr, *BAR_Preview = nullptr,
            *BAR_SourcePreview = nullptr;
    QToolButton *BTN_DivVert = nullptr, *BTN_DivHorz = nullptr, *BTN_DelPanel = nullptr, *BTN_Resize = nullptr;
    QScrollArea* SCRL_Frame = nullptr;
    TLayoutPanel* PNL_Frames = nullptr;
    QMenu* PMNU_FramesPanel = nullptr;
    QLineEdit* EDT_FR_Name = nullptr;
    QComboBox* LST_FR_Source = nullptr;
    QToolButton* BTN_FR_Source = nullptr;
    QSpinBox* SPN_FR_Size = nullptr;
    QCheckBox* CHK_FR_SizePercent = nullptr;
    QSlider* TRK_Percent = nullptr;
    QLabel* LBL_Percent = nullptr;
    QComboBox* LST_FR_Scrollers = nullptr;
    QCheckBox* CHK_FR_NoReSize = nullptr;
    QSpinBox *SPN_FR_MarginWidth = nullptr, *SPN_FR_MarginHeight = nullptr;
    QLineEdit *EDT_FR_Style = nullptr, *EDT_FR_ID = nullptr, *EDT_FS_Style = nullptr, *EDT_FS_ID = nullptr;
    QComboBox *EDT_FR_Class = nullptr, *EDT_FS_Class = nullptr;
    QRadioButton *RAD_FS_Vertical = nullptr, *RAD_FS_Horizontal = nullptr;
    QPlainTextEdit* MEM_NoFrames = nullptr;
    QLineEdit* EDT_Frames_TITLE = nullptr;
    QToolButton* BTN_META = nullptr;
    QWidget* Browser = nullptr;
    QPlainTextEdit* TSM = nullptr;
    QRadioButton *RAD_SourceHTMLBig = nullptr, *RAD_HTMLSmall = nullptr, *RAD_XHTML = nullptr;
    QCheckBox* CHK_WordWrap = nullptr;
    QToolButton* Przycisk_OK = nullptr;

    TLayoutPanel* SelectedPanel = nullptr;
    TLayoutPanel* PreviousPanel = nullptr;

    void DivideVert() { Divide(true); }
    void DivideHorz() { Divide(false); }
    void BTN_DelPanelClick();
    void OnClickPanel(TLayoutPanel* panel);
    void OnDblClickPanel(TLayoutPanel* panel);
    void OnResizePanel(TLayoutPanel* panel);
    void LoadFrameFields();
    void StoreFrameFields();
    void ApplyFrameLayout();
    // Builds PageLines in a mode and closes with OK.
    void FinishWithMode(int mode);
    // The selected leaf's frame.
    TFrame* SelectedFrame() const;
    // Where the preview was written last (the private temporary folder).
    AnsiString PreviewFile;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Divide(bool vertical);
    void PageChanged(int index);
    void ShowPreview();
    void ShowSource();
    void SetOn(TLayoutPanel* panel);
    void SetOff(TLayoutPanel* panel);
    TFrameset* ParentSplitOfSelected(bool* first = nullptr);
    int ParentSize() const;
    int lastPage_ = 0;
    bool shown_ = false;
    bool loading_ = false;
};

// The new-frameset command: where the page will be, the editor, and after OK the page
// written there and opened. Nothing is written before OK.
void NewFramesetDocument(QWidget* owner);

// A panel of the layout: a leaf shows its frame's size; a split panel holds a splitter with
// two child panels.
class TLayoutPanel : public QWidget {
public:
    TLayoutPanel(TFRM_FramesEDT& editor, TFrame* frame, QWidget* parent);
    TFrame* Frame;  // null for the root
    TFrameset* SplitModel = nullptr;
    QSplitter* Splitter = nullptr;
    QLabel* Caption = nullptr;
    QFrame* Face = nullptr;
    TLayoutPanel* ParentPanel() const;
    bool IsLeaf() const { return Splitter == nullptr; }
    // The panel split in two (the children made); the model's split is already set.
    void MakeSplit(TFrameset& split);
    void RemoveSplit();
    void SetSelected(bool on);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    TFRM_FramesEDT& editor_;
};

} // namespace dialogs::ui
