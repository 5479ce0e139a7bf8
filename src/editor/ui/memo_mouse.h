// Mouse handling of the editor control: caret placement, selection by dragging (with a
// 30 ms step that keeps selecting beyond the window edge), double and triple click,
// column selection with Alt, drag and drop of text inside the control and between
// controls, URL clicks, folding-strip clicks and hover, and gutter clicks.
#pragma once

#include <QElapsedTimer>
#include <QPoint>
#include <QTimer>

#include "editor/model/memo_types.h"

class QMouseEvent;
class QMimeData;

namespace editor {

class TCustomDCMemo;

class TMemoMouse {
public:
    enum TMode { mmNone = 0, mmSelecting = 1, mmDragPending = 2, mmWordOrLine = 3 };

    explicit TMemoMouse(TCustomDCMemo& memo);

    void Press(QMouseEvent& e, bool doubleClick);
    void Move(QMouseEvent& e);
    void Release(QMouseEvent& e);
    void Leave();
    // Ends a selection or drag in progress (modes 1 and 2).
    void Stop();
    TMode Mode() const { return mode_; }
    // One step of the selection (timer 1; also run once for a Shift press).
    void SelectionStep();

private:
    QPoint Pointer() const;
    TPoint PositionAt(QPoint p) const;
    // The character cell under a point (not the nearest boundary).
    TPoint CharAt(QPoint p) const;
    bool OnUrl(QPoint p) const;
    bool OnFoldButton(QPoint p, int& line) const;
    void UpdateFoldHover(QPoint p);
    void UpdateCursor(QPoint p, Qt::KeyboardModifiers mods);
    void ActivateUrl(QPoint p);
    void ClickGutter(QPoint p, Qt::MouseButton button, Qt::KeyboardModifiers mods);
    void ToggleFold(int line, QPoint p);
    void StartExternalDrag();
    // moExtendedSel: where the caret goes for a stream selection reaching `pos` word-wise,
    // widening the anchor to its word the first time.
    TPoint WordWiseTarget(TPoint pos, TPoint& anchor);

    TCustomDCMemo& memo_;
    TMode mode_ = mmNone;
    TPoint anchor_;
    TPoint last_;
    bool direction_ = true;
    // Word-wise extension: the anchor widened to its word [start, end).
    bool anchorWidened_ = false;
    int anchorWordStart_ = 0;
    int anchorWordEnd_ = 0;
    QElapsedTimer lastDoubleClick_;
    QPoint lastDoubleClickPos_;
    bool pressedOnUrl_ = false;
    bool pressedOnFoldButton_ = false;
    bool pressedInGutter_ = false;
    bool urlCursor_ = false;
    QTimer timer_;
    QPoint pressPos_;
    // The pointer and modifiers of the last mouse event (the selection step repeats with
    // them while the mouse rests outside the window).
    QPoint lastPos_;
    Qt::KeyboardModifiers lastMods_;
};

} // namespace editor
