// The tag inspector panel in its tool window "TBT_Inspector": the attribute grid of the tag
// at the caret, written back into the document at every change; away from any tag, the
// set and tag chosen from the toolbar's menus fill the grid and the insert button writes
// the tag. A one-shot timer (500 ms, restarted by every caret move and edit) refreshes it.
#pragma once

#include <QWidget>

#include "panels/tag_inspector.h"

class QAction;
class QMenu;
class QSplitter;
class QTimer;
class QToolBar;
class QToolButton;

namespace panels::ui {

class TTagInsp_Frame;
class TInspectorPreview;

class TInspectors_Frame : public QWidget {
public:
    explicit TInspectors_Frame(QWidget* parent = nullptr);
    ~TInspectors_Frame() override;

    void InitPanel();
    void UpdateFromCaret();
    void SaveSettings();
    // The current document as the inspector reads it.
    static TInspectedDocument ReadCurrentDocument();

    TTagInspector Inspector;
    QToolBar* TBToolbar2 = nullptr;
    QAction* BTN_LockGroup = nullptr;
    QToolButton* PMNU_TagsGroup = nullptr;
    QToolButton* PMNU_Tag_Name = nullptr;
    QAction* BTN_InsertTag = nullptr;
    TTagInsp_Frame* TagInspFrame = nullptr;
    QTimer* Timer_Inspector_Html = nullptr;
    // The preview of the tag under the grid, with or without the document's style sheets.
    QSplitter* SPL_Prev = nullptr;
    TInspectorPreview* PNL_Preview = nullptr;
    QToolButton* BTN_LikeStylesheets = nullptr;
    void UpdatePreview();
    // The page file last shown (empty when none).
    AnsiString PreviewPath;

private:
    void ShowState();
    void FillTagSetMenu();
    void FillTagMenu();
    void BTN_InsertTagClick();
    int listener_ = 0;
};

// The grid's suggestions drawn from the current document: lists by value type, its ID
// values and its script functions; with `readOnce` the document is read at the first
// question only (for one filling of a grid).
TAttrGridSources CurrentDocumentGridSources(bool readOnce);
// A link for a link row, picked in an open dialog against the document's folder; empty
// when cancelled.
AnsiString PickLinkForRow(const AnsiString& current, bool image, QWidget* owner);

// Gives the input focus back to the document's editor in the window of `panel`.
void FocusDocumentEditor(QWidget* panel);

// Registers the panel as the frame of its tool window (before the main window is made).
void RegisterTagInspector();

} // namespace panels::ui
