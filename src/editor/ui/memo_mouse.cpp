// Mouse handling of the editor control.
#include "editor/ui/memo_mouse.h"

#include <algorithm>

#include <QApplication>
#include <QCursor>
#include <QDesktopServices>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QStyleHints>
#include <QUrl>

#include "editor/ui/editor_widget.h"
#include "editor/view/folding_job.h"
#include "editor/view/pointer_targets.h"
#include "platform/ansi_text.h"

namespace editor {

namespace {

// Turns mouse events on the editor control into caret moves, selections, text drags, fold toggles,
// link activation and gutter events. Press places the caret, notes what was hit and picks a mode;
// while a selection or drag is on, a timer calls SelectionStep, and Release finishes according to
// the mode and the noted hits. Move stores the pointer and modifiers that the timer steps work
// from, so a selection goes on while the mouse rests. Stop is the common way out of a selection or
// drag, and it leaves the selected text alone.
bool MemoMouseBefore(TPoint a, TPoint b) { return a.Y < b.Y || (a.Y == b.Y && a.X < b.X); }

// Keeps the selection over a caret move.
struct KeepSelection {
    // A counter instead of a flag, so that scopes can nest.
    explicit KeepSelection(TCustomMemoSource& m) : model(m) { ++model.SelectionKeeping; }
    ~KeepSelection() { --model.SelectionKeeping; }
    TCustomMemoSource& model;
};

// The word touching column `c` of `line` (inside it or at one of its ends) as [start, end).
// `ctrl` is the Ctrl key as the mouse event found it: asking the keyboard per character
// made a click into a long word wait for one round trip to the display per character.
bool WordAround(const TCustomMemoSource& model, int line, int c, bool ctrl, int& start, int& end) {
    if (line < 0 || line >= model.GetLineCount()) return false;
    const std::string& text = model.DisplayRef(line);
    const int len = static_cast<int>(text.size());
    // Positions outside the line count as breaks, which also stops both loops below at the line's
    // ends.
    auto word = [&](int i) { return i >= 0 && i < len && !model.IsWordBreak(text[static_cast<size_t>(i)], ctrl); };
    if (!word(c) && !word(c - 1)) return false;
    // At the end of a word the character before `c` decides. In "foo bar" with the space as a
    // break, column 3 gives [0, 3) and column 4 gives [4, 7).
    start = word(c) ? c : c - 1;
    while (word(start - 1)) --start;
    end = start;
    while (word(end)) ++end;
    return true;
}

} // namespace

TMemoMouse::TMemoMouse(TCustomDCMemo& memo) : memo_(memo) {
    timer_.setInterval(kSelectionTimerInterval);
    QObject::connect(&timer_, &QTimer::timeout, &memo_, [this] { SelectionStep(); });
}

QPoint TMemoMouse::Pointer() const { return lastPos_; }

TPoint TMemoMouse::PositionAt(QPoint p) const {
    TMemoView& view = memo_.view_;
    int x = p.x();
    // With word wrap, a point left of the text counts as the text's left edge.
    if (view.Settings().WordWrap) x = std::max(x, view.TextLeft());
    return view.PixelToTextPos(x, p.y(), true);
}

TPoint TMemoMouse::CharAt(QPoint p) const {
    TMemoView& view = memo_.view_;
    TPoint pos = view.PixelToTextPos(std::max(p.x(), view.TextLeft()), p.y(), true);
    // The position found may be the boundary to the right of the pointer. If column 2 begins at
    // pixel 50 and the pointer is at 48, the character under it is column 1.
    if (pos.X > 0 && view.TextPosToPixel(pos).X > p.x()) --pos.X;
    return pos;
}

bool TMemoMouse::OnUrl(QPoint p) const {
    TCustomMemoSource& model = memo_.Source();
    if (!model.HighlightUrls() || p.x() < memo_.view_.TextLeft()) return false;
    const TPoint pos = CharAt(p);
    if (pos.Y < 0 || pos.Y >= model.GetLineCount()) return false;
    return !UrlRunAt(model.DisplayRef(pos.Y), model.GetExpandedLineAttributes(pos.Y), pos.X).empty();
}

// `line` may be written even when the result is false, so use it only after true. The zero height
// test covers a view that has no line height yet.
bool TMemoMouse::OnFoldButton(QPoint p, int& line) const {
    TMemoView& view = memo_.view_;
    if (!view.Settings().Folding || view.LineHeight() == 0) return false;
    line = view.PixelToTextPos(view.TextLeft(), p.y(), true).Y;
    if (line < 0 || line >= memo_.Source().GetLineCount() || memo_.Source().GetFoldState(line) == kFoldNone) return false;
    return InFoldButton(p.x(), view.TextLeft(), view.LineHeight());
}

void TMemoMouse::Press(QMouseEvent& e, bool doubleClick) {
    TMemoView& view = memo_.view_;
    TCustomMemoSource& model = memo_.Source();
    const QPoint p = e.position().toPoint();
    const bool left = e.button() == Qt::LeftButton;
    const bool shift = e.modifiers().testFlag(Qt::ShiftModifier);
    pressPos_ = lastPos_ = p;
    lastMods_ = e.modifiers();
    memo_.HideHint();
    if (!memo_.hasFocus()) {
        // Dropping the selection here means that a click which brings the focus cannot start a
        // drag of text selected earlier.
        if (left) model.ClearSelection();
        // Taking the focus never scrolls the view by itself.
        const int top = view.TopLine(), leftCol = view.LeftCol();
        memo_.setFocus(Qt::MouseFocusReason);
        if (view.TopLine() != top) view.SetTopLine(top);
        if (view.LeftCol() != leftCol) view.SetLeftCol(leftCol);
    }
    // Kept for a Shift press, which selects from the old caret and not from where the press puts
    // it.
    const TPoint before = model.GetCaretPoint();
    int foldLine = -1;
    // A press on a fold button leaves the caret alone; ToggleFold places it after the release.
    pressedOnFoldButton_ = left && OnFoldButton(p, foldLine);
    if (!pressedOnFoldButton_ && (left || (e.button() == Qt::RightButton &&
                                           !memo_.props_.Options.Has(moDisableRightClickMove)))) {
        // The selection has to survive this move, because the code below checks whether the press
        // landed inside it.
        KeepSelection keep(model);
        model.SetCaretPoint(PositionAt(p));
    }
    const TMemoOptions o = memo_.props_.Options;
    if (left && !pressedOnFoldButton_) {
        const int dragDistance = QApplication::styleHints()->startDragDistance();
        if (doubleClick) {
            lastDoubleClick_.start();
            lastDoubleClickPos_ = p;
            if (p.x() >= view.TextLeft()) {
                const TPoint caret = model.GetCaretPoint();
                // A double click past the end of a collapsed line, where its placeholder is,
                // expands the line instead of selecting a word.
                const bool onPlaceholder = view.Settings().Folding && o.Has(moHideInvisibleLines) &&
                                           memo_.props_.CollapseOptions.Has(coPaintCollapsedButtons) &&
                                           model.GetFoldState(caret.Y) == kFoldCollapsed &&
                                           caret.X >= model.GetLineDisplayLength(caret.Y);
                if (onPlaceholder) {
                    model.SetFoldState(caret.Y, kFoldExpanded);
                } else {
                    mode_ = mmWordOrLine;
                    anchorWidened_ = false;
                    if (o.Has(moDblClickLine)) {
                        model.SelectLine();
                    } else {
                        model.SelectWordEx(memo_.props_.WordSelectionType);
                        // With moExtendedSel a drag from here extends by whole words.
                        const TRect r = model.GetSelectionRect();
                        // Only a non-empty selection within one line can serve as the anchor word.
                        // A word over columns 4 to 9 gives an anchor at 4 and the range [4, 9).
                        if (o.Has(moExtendedSel) && model.HasSelection() && r.Top == r.Bottom && r.Left < r.Right) {
                            anchor_ = last_ = {r.Left, r.Top};
                            anchorWordStart_ = r.Left;
                            anchorWordEnd_ = r.Right;
                            anchorWidened_ = true;
                        }
                    }
                }
            }
        } else if (!o.Has(moDblClickLine) && o.Has(moTripleClick) && lastDoubleClick_.isValid() &&
                   lastDoubleClick_.elapsed() <= QApplication::doubleClickInterval() && p.x() >= view.TextLeft() &&
                   (p - lastDoubleClickPos_).manhattanLength() <= dragDistance) {
            // A third press soon after the double click, and close to it, takes the whole line.
            mode_ = mmWordOrLine;
            model.SelectLine();
            // Otherwise a fourth quick press would count as another triple click.
            lastDoubleClick_.invalidate();
        } else if (mode_ == mmNone) {
            const TPoint caret = model.GetCaretPoint();
            const TPoint pressed = view.PixelToTextPos(p.x(), p.y(), false);
            bool inside = model.HasSelection() && model.IsInSelection(caret.X, caret.Y);
            // With moSelectOnlyText, the space after the end of a line does not count as selected
            // text to drag.
            if (inside && o.Has(moSelectOnlyText) && model.SelectionType() == stStreamSel)
                inside = caret.X < model.GetLineDisplayLength(caret.Y);
            // A press on selected text waits as a possible drag only when the text may be changed
            // and Shift is up. Otherwise a new selection starts.
            if (caret.Y == pressed.Y && !model.HasOption(soBeyondFileEnd) && inside && !o.Has(moDisableDrag) &&
                !model.GetReadOnly() && !shift) {
                mode_ = mmDragPending;
            } else {
                mode_ = mmSelecting;
                // Shift selects from the old caret to the pointer: with the caret at column 2, a
                // Shift click at column 8 selects 2 to 8. The caret goes back to its old place
                // first, and the step then moves it to the pointer.
                if (shift) {
                    TMemoTransaction t(model, ckMouseSelecting);
                    model.ClearSelection();
                    model.SetCaretPoint(before);
                    anchor_ = last_ = before;
                    anchorWidened_ = false;
                    SelectionStep();
                } else {
                    model.ClearSelection();
                    const TPoint c = model.GetCaretPoint();
                    model.SetSelectionRect({c.X, c.Y, c.X, c.Y});
                }
            }
            // After a Shift press the anchor must stay at the old caret, so it is not overwritten
            // here.
            if (!shift || mode_ == mmDragPending) anchor_ = last_ = model.GetCaretPoint();
            anchorWidened_ = false;
            view.MouseSelectionActive = true;
            timer_.start();
        }
    }
    // Pressing the right button during a left-button selection or drag breaks it off.
    if (e.button() == Qt::RightButton && (mode_ == mmSelecting || mode_ == mmDragPending)) Stop();
    // These hits are stored now because Release acts on a link or the gutter only when the press
    // began there as well.
    pressedOnUrl_ = OnUrl(p);
    pressedInGutter_ = p.x() >= 0 && p.x() < view.EffectiveGutterWidth();
}

// Runs from the timer as well as from Press, Move and Release, so it reads the stored pointer and
// modifiers instead of an event. In the other two modes it does nothing.
void TMemoMouse::SelectionStep() {
    TMemoView& view = memo_.view_;
    TCustomMemoSource& model = memo_.Source();
    const QPoint p = Pointer();
    const Qt::KeyboardModifiers mods = lastMods_;
    if (mode_ == mmSelecting) {
        const TPoint pos = PositionAt(p);
        // A resting pointer would otherwise open a transaction on every tick. The selection test
        // lets the first step through even if the pointer has not moved.
        if (pos.X == last_.X && pos.Y == model.GetCaretLine() && model.HasSelection()) return;
        TMemoTransaction t(model, ckMouseSelecting);
        direction_ = pos.X >= last_.X;
        last_ = pos;
        const TSelectionType kind = mods.testFlag(Qt::AltModifier) ? stBlockSel : stStreamSel;
        // A copy, so WordWiseTarget can widen the anchor for this step while anchor_ keeps the
        // point of the press.
        TPoint a = anchor_;
        const TPoint target =
            kind == stStreamSel && memo_.props_.Options.Has(moExtendedSel) ? WordWiseTarget(pos, a) : pos;
        {
            KeepSelection keep(model);
            model.SetCaretPoint(target);
        }
        // Read back from the model, so that the selection ends where the caret really is.
        const TPoint caret = model.GetCaretPoint();
        TPoint b = caret;
        if (kind == stBlockSel) {
            // A block needs its corners sorted on each axis separately: anchor {8, 2} and caret
            // {3, 5} give {3, 2, 8, 5}.
            model.SetSelection(kind, std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X), std::max(a.Y, b.Y));
        } else {
            // A stream runs in text order, so the ends are swapped only when the caret comes
            // first. With the anchor at {8, 2}, a caret at {3, 5} stays the end, while one at {3,
            // 1} becomes the start.
            if (MemoMouseBefore(b, a)) std::swap(a, b);
            model.SetSelection(kind, a.X, a.Y, b.X, b.Y);
        }
        view.MakeCaretVisible();
    } else if (mode_ == mmDragPending) {
        const TPoint pos = PositionAt(p);
        // Leaving the viewport turns the pending drag into a system drag. That ends this mode, so
        // nothing further may run in this step.
        if (!memo_.viewport()->rect().contains(p) && (p - pressPos_).manhattanLength() >= QApplication::startDragDistance()) {
            StartExternalDrag();
            return;
        }
        {
            // The caret follows the pointer to show the drop point while the text to be dragged
            // stays selected.
            KeepSelection keep(model);
            model.SetCaretPoint(pos);
        }
        view.MakeCaretVisible();
        UpdateCursor(p, mods);
    }
}

TPoint TMemoMouse::WordWiseTarget(TPoint pos, TPoint& anchor) {
    const TCustomMemoSource& model = memo_.Source();
    // A position equal to the anchor counts as forward.
    const bool forward = !MemoMouseBefore(pos, anchor_);
    int ws = 0, we = 0;
    const bool ctrl = lastMods_.testFlag(Qt::ControlModifier);
    const bool inWord = WordAround(model, pos.Y, pos.X, ctrl, ws, we);
    // Both ends count as inside the anchor's word, so for [4, 7) column 7 still belongs to it.
    const bool anchorWord = anchorWidened_ && pos.Y == anchor_.Y && pos.X >= anchorWordStart_ && pos.X <= anchorWordEnd_;
    if (inWord && !anchorWord && !(pos.Y == anchor_.Y && ws <= anchor_.X && anchor_.X <= we)) {
        // The anchor widens once, when the pointer first reaches another word. If the anchor
        // touches no word, it stays a plain point.
        if (!anchorWidened_ && WordAround(model, anchor_.Y, anchor_.X, ctrl, anchorWordStart_, anchorWordEnd_))
            anchorWidened_ = true;
        // In "one two three" with the anchor at 5, a pointer at 10 moves on to 13 and the anchor
        // back to 4, selecting "two three". A pointer at 1 moves to 0 and the anchor to 7,
        // selecting "one two".
        pos = {forward ? we : ws, pos.Y};
    }
    if (anchorWidened_) {
        // The anchor's word stays wholly selected, whichever way the selection runs.
        anchor = {forward ? anchorWordStart_ : anchorWordEnd_, anchor_.Y};
        if (anchorWord) pos = {anchorWordEnd_, anchor_.Y};
    }
    return pos;
}

void TMemoMouse::UpdateCursor(QPoint p, Qt::KeyboardModifiers mods) {
    QWidget* vp = memo_.viewport();
    if (mode_ == mmDragPending) {
        // Judged by the caret, which SelectionStep moves to the pointer, and not by `p`.
        const TPoint caret = memo_.Source().GetCaretPoint();
        if (memo_.Source().IsInSelection(caret.X, caret.Y)) vp->setCursor(Qt::ForbiddenCursor);
        else if (mods.testFlag(Qt::ControlModifier)) vp->setCursor(Qt::DragCopyCursor);
        else vp->setCursor(Qt::DragMoveCursor);
        return;
    }
    const bool url = mode_ == mmNone && OnUrl(p);
    // The flag remembers that the hand is showing, so the cursor changes only on entering or
    // leaving a link.
    if (url && !urlCursor_) {
        vp->setCursor(Qt::PointingHandCursor);
        urlCursor_ = true;
    } else if (!url && urlCursor_) {
        urlCursor_ = false;
        vp->setCursor(Qt::IBeamCursor);
    } else if (!url && mode_ == mmNone) {
        // The arrow over the gutter and over selected text.
        const TPoint pos = CharAt(p);
        const bool arrow = p.x() < memo_.view_.TextLeft() ||
                           (pos.Y < memo_.Source().GetLineCount() && memo_.Source().IsInSelection(pos.X, pos.Y));
        vp->setCursor(arrow ? Qt::ArrowCursor : Qt::IBeamCursor);
    }
}

void TMemoMouse::UpdateFoldHover(QPoint p) {
    TMemoView& view = memo_.view_;
    TMemoViewState& st = memo_.state_;
    // -1 for both stands for no block under the pointer.
    int first = -1, last = -1;
    const int lh = view.LineHeight();
    if (view.Settings().Folding && memo_.props_.CollapseOptions.Has(coPaintCollapseLines) && lh > 0 &&
        p.x() >= view.TextLeft() - lh && p.x() < view.TextLeft() && p.y() >= 0) {
        // The sensitive strip is one line height wide, just left of the text. With the top row at
        // 100 and rows 16 pixels high, y = 50 falls in row 103.
        const int row = view.TopLine() + p.y() / lh;
        if (row <= view.LastTextRow()) {
            const int line = view.RowSegment(row).Line;
            if (line < memo_.Source().GetLineCount() && LineInFoldBlock(memo_.Source(), line))
                FoldBlockRange(memo_.Source(), line, first, last);
        }
    }
    // Mouse moves within the same block repaint nothing.
    if (first == st.FoldBlockFirst && last == st.FoldBlockLast) return;
    // The old block is repainted from the stored range, so this has to come before the range is
    // overwritten.
    if (st.FoldBlockFirst >= 0) view.InvalidateLines(st.FoldBlockFirst, st.FoldBlockLast);
    st.FoldBlockFirst = first;
    st.FoldBlockLast = last;
    if (first >= 0) view.InvalidateLines(first, last);
}

void TMemoMouse::Move(QMouseEvent& e) {
    const QPoint p = e.position().toPoint();
    lastPos_ = p;
    lastMods_ = e.modifiers();
    UpdateFoldHover(p);
    if (mode_ == mmNone) memo_.RestartMouseHint();
    else memo_.HideHint();
    // Needs a word widened by the double click and a move of at least the drag distance, so a
    // slightly shaky double click keeps its plain word selection.
    if (mode_ == mmWordOrLine && anchorWidened_ && e.buttons().testFlag(Qt::LeftButton) &&
        (p - pressPos_).manhattanLength() >= QApplication::startDragDistance()) {
        // Dragging on from a double-clicked word selects word by word.
        mode_ = mmSelecting;
        memo_.view_.MouseSelectionActive = true;
        timer_.start();
        SelectionStep();
    }
    // The same test as in SelectionStep, made here so that the drag starts without waiting for the
    // next tick.
    if (mode_ == mmDragPending && !memo_.viewport()->rect().contains(p) &&
        (p - pressPos_).manhattanLength() >= QApplication::startDragDistance()) {
        StartExternalDrag();
        return;
    }
    UpdateCursor(p, e.modifiers());
}

void TMemoMouse::Leave() {
    // A point at -1 fails the strip test, so a highlighted block is cleared.
    UpdateFoldHover(QPoint(-1, -1));
}

void TMemoMouse::Stop() {
    memo_.viewport()->setCursor(Qt::IBeamCursor);
    // Cleared together with the cursor, so that the next move over a link sets the hand again.
    urlCursor_ = false;
    timer_.stop();
    memo_.HideHint();
    mode_ = mmNone;
    memo_.view_.MouseSelectionActive = false;
}

void TMemoMouse::Release(QMouseEvent& e) {
    TCustomMemoSource& model = memo_.Source();
    const QPoint p = e.position().toPoint();
    lastPos_ = p;
    lastMods_ = e.modifiers();
    if (e.button() == Qt::RightButton) {
        Stop();
        return;
    }
    if (e.button() == Qt::LeftButton) {
        switch (mode_) {
        case mmNone:
            if (!pressedOnFoldButton_) model.ClearSelection();
            break;
        case mmSelecting: {
            // The release may fall between two ticks, so one last step takes in its position
            // before the mode ends.
            SelectionStep();
            Stop();
            const TRect r = model.GetSelectionRect();
            const TPoint c = model.GetCaretPoint();
            const bool empty = r.Left == r.Right && r.Top == r.Bottom;
            // The caret must sit on a corner of the selection for it to be kept. A block dragged
            // from bottom left to top right ends on a corner that is neither its start nor its
            // end, so blocks accept all four.
            const bool onCorner = (c.X == r.Left && c.Y == r.Top) || (c.X == r.Right && c.Y == r.Bottom) ||
                                  (model.SelectionType() == stBlockSel &&
                                   (c.X == r.Left || c.X == r.Right) && (c.Y == r.Top || c.Y == r.Bottom));
            if (empty || !onCorner) model.ClearSelection();
            break;
        }
        case mmDragPending: {
            // Brings the caret to the release point, where the drop is to go.
            SelectionStep();
            Stop();
            // Ctrl at the moment of release decides between copying and moving, whatever it was at
            // the press.
            const bool copy = e.modifiers().testFlag(Qt::ControlModifier);
            if (!memo_.DropText(!copy)) {
                // Nothing was dropped, so the press counts as a plain click: the selection goes
                // and the caret stays at the pointer.
                const TPoint c = model.GetCaretPoint();
                model.ClearSelection();
                model.SetCaretPoint(c);
            }
            break;
        }
        case mmWordOrLine: mode_ = mmNone; break;
        }
        // Each case above ends in mmNone, so a click that began as a selection gets here too.
        // ActivateUrl looks again at the release point and opens nothing if no link is there.
        if (pressedOnUrl_ && mode_ == mmNone && model.HighlightUrls()) ActivateUrl(p);
        int line = -1;
        // The release must hit a fold button too; sliding off the button before letting go cancels
        // the toggle.
        if (pressedOnFoldButton_ && OnFoldButton(p, line) && !model.HasSelection()) ToggleFold(line, p);
    }
    if (pressedInGutter_ && p.x() >= 0 && p.x() < memo_.view_.EffectiveGutterWidth())
        ClickGutter(p, e.button(), e.modifiers());
    pressedOnUrl_ = pressedOnFoldButton_ = pressedInGutter_ = false;
}

void TMemoMouse::ActivateUrl(QPoint p) {
    TCustomMemoSource& model = memo_.Source();
    const TPoint pos = CharAt(p);
    if (pos.Y < 0 || pos.Y >= model.GetLineCount()) return;
    const foundation::AnsiString run = UrlRunAt(model.DisplayRef(pos.Y), model.GetExpandedLineAttributes(pos.Y), pos.X);
    if (run.empty()) return;
    const foundation::AnsiString url = UrlToActivate(run);
    bool handled = false;
    if (memo_.Events.OnJumpToUrl) memo_.Events.OnJumpToUrl(memo_, url, handled);
    // Without a handler, or when the handler leaves `handled` false, the desktop opens the
    // address.
    if (!handled) QDesktopServices::openUrl(QUrl::fromUserInput(platform::AnsiToQString(url)));
}

void TMemoMouse::ToggleFold(int line, QPoint p) {
    TCustomMemoSource& model = memo_.Source();
    const bool collapsed = model.GetFoldState(line) == kFoldCollapsed;
    bool handled = true;
    if (memo_.Events.OnCollapseStateChanging) {
        // Once a handler is attached it has to set `handled` to true for the fold to change.
        // Without one the toggle goes ahead.
        handled = false;
        memo_.Events.OnCollapseStateChanging(memo_, line, collapsed, handled);
    }
    if (!handled) return;
    model.SetFoldState(line, collapsed ? kFoldExpanded : kFoldCollapsed);
    // The earlier event passes the state before the change, this one the state after it:
    // collapsing an open line sends false, then true.
    if (memo_.Events.OnCollapseStateChanged) memo_.Events.OnCollapseStateChanged(memo_, line, !collapsed);
    // Comes after the toggle, because folding can change which text lies under the pointer.
    model.SetCaretPoint(PositionAt(p));
}

void TMemoMouse::ClickGutter(QPoint p, Qt::MouseButton button, Qt::KeyboardModifiers mods) {
    if (!memo_.Events.OnClickGutter) return;
    TCustomMemoSource& model = memo_.Source();
    // Looks up the line at the text's left edge, since only the height of the click matters here.
    const int line = memo_.view_.PixelToTextPos(memo_.view_.TextLeft(), p.y(), true).Y;
    TShiftState shift;
    if (mods.testFlag(Qt::ShiftModifier)) shift.Include(ssShift);
    if (mods.testFlag(Qt::ControlModifier)) shift.Include(ssCtrl);
    if (mods.testFlag(Qt::AltModifier)) shift.Include(ssAlt);
    if (button == Qt::LeftButton) shift.Include(ssLeft);
    else if (button == Qt::RightButton) shift.Include(ssRight);
    else if (button == Qt::MiddleButton) shift.Include(ssMiddle);
    std::vector<int> shown, widths;
    const TDCGutterImages& images = memo_.gutterImages_;
    // Looks at no more than the first 16 images. `shown` and `widths` grow together, so equal
    // indexes in them mean the same image.
    for (int i = 0; i < std::min(images.Count(), 16); ++i) {
        if (!model.HasGutterImage(line, i)) continue;
        shown.push_back(i);
        widths.push_back(images.GetItem(i).Glyph().width());
    }
    const int image = GutterImageAt(p.x(), memo_.props_.GutterImgsAlign == iaLeft, memo_.view_.EffectiveGutterWidth(),
                                    shown, widths);
    memo_.Events.OnClickGutter(memo_, line, image, shift);
}

void TMemoMouse::StartExternalDrag() {
    TCustomMemoSource& model = memo_.Source();
    // Must come before exec, which does not return until the drag is over; the timer could
    // otherwise go on stepping during it.
    Stop();
    if (!model.HasSelection()) return;
    auto* drag = new QDrag(&memo_);
    drag->setMimeData(memo_.CreateDragData());
    // Asks for the keys as they are now, since the stored modifiers date from the last mouse
    // event.
    const bool ctrl = QApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier);
    memo_.dragSource_ = true;
    // With Ctrl only a copy is offered. Otherwise a move is preferred and the target may still
    // choose to copy.
    const Qt::DropAction action = drag->exec(ctrl ? Qt::CopyAction : (Qt::MoveAction | Qt::CopyAction),
                                             ctrl ? Qt::CopyAction : Qt::MoveAction);
    memo_.dragSource_ = false;
    // Dropped into another control as a move: the text leaves this one.
    if (action == Qt::MoveAction && !memo_.droppedOnSelf_) memo_.view_.DeleteSelection();
    // Reset after the check above, so that the next drag starts with the flag down.
    memo_.droppedOnSelf_ = false;
}

} // namespace editor
