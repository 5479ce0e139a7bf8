// Caret, pixel <-> text mapping, the vertical-move hook and the control's commands.
#include "editor/view/caret_mapping.h"

#include <algorithm>

namespace editor {

namespace {

// Rounds towards minus infinity, where plain C++ division cuts towards zero. With a width of 8,
// pixel -1 gives cell -1 and not 0, so a point just left of the text is not taken for the first
// column. A divisor below 1 counts as 1, which rules out division by zero.
long long FloorDiv(long long a, long long b) {
    b = std::max<long long>(b, 1);
    long long q = a / b;
    if (a % b != 0 && a < 0) --q;
    return q;
}

// Puts a view's vertical-move hook into the model for one command and gives the model
// its previous hook back afterwards.
class THookScope {
public:
    // The old hook is moved out in the initializer list, before the body puts the new one in.
    // Scopes may nest: each gives back what it found, in reverse order, also when an exception
    // leaves the command.
    THookScope(TCustomMemoSource& model, std::function<void(TCustomMemoSource&, int&, int&)> hook)
        : model_(model), saved_(std::move(model.VerticalMoveHook)) {
        model_.VerticalMoveHook = std::move(hook);
    }
    ~THookScope() { model_.VerticalMoveHook = std::move(saved_); }
    THookScope(const THookScope&) = delete;
    THookScope& operator=(const THookScope&) = delete;

private:
    TCustomMemoSource& model_;
    std::function<void(TCustomMemoSource&, int&, int&)> saved_;
};

// Keeps BeginUndoGroup and EndUndoGroup paired on every way out of a command, early returns and
// exceptions included.
class TUndoGroup {
public:
    explicit TUndoGroup(TCustomMemoSource& model) : model_(model) { model_.BeginUndoGroup(); }
    ~TUndoGroup() { model_.EndUndoGroup(); }
    TUndoGroup(const TUndoGroup&) = delete;
    TUndoGroup& operator=(const TUndoGroup&) = delete;

private:
    TCustomMemoSource& model_;
};

int DisplayLengthOf(const TCustomMemoSource& model, int line) {
    return model.LineDisplayLength(line);
}

} // namespace

// ---- mapping

TPixelPoint TCaretView::TextPosToPixel(TPoint position) {
    const TDisplayPos d = TextToDisplay(position);
    const long long lh = LineHeight();
    const long long cw = CharWidth();
    TPixelPoint out;
    // Rows above the top of the view give a negative Y, which ComputeCaret uses to hide the caret.
    out.Y = ClampToInt((static_cast<long long>(d.Row) - topLine_) * lh);
    if (MonoMode()) {
        out.X = ClampToInt(TextLeft() + (static_cast<long long>(d.Column) - leftCol_) * cw);
        return out;
    }
    long long width = 0;
    // A negative column lies left of the text and is measured in blanks, the reverse of what
    // ColumnAtPixel does with a negative distance.
    if (d.Column < 0) {
        width = static_cast<long long>(d.Column) * BlankWidth();
    } else {
        // The width is the sum of three parts: the blanks of the row's indent, the text up to the
        // column, and blanks for columns past the row's end. With Indent 2, Length 5 and column 9,
        // n is 7 and blanks is 2, so 2 indent blanks, 5 characters and 2 end blanks are added up.
        const TRowSegment seg = RowSegment(d.Row);
        const int inRow = seg.Indent + seg.Length;
        const int n = std::min(d.Column, inRow);
        const int blanks = std::clamp(seg.Indent, 0, std::max(n, 0));
        width = static_cast<long long>(blanks) * Metrics().CharAdvance(' ', 0) +
                ColumnsWidth(seg.Line, seg.Start, seg.Start + n - blanks) +
                static_cast<long long>(d.Column - n) * BlankWidth();
    }
    // Horizontal scrolling counts in units of CharWidth in proportional mode too, so ColumnAtPixel
    // has to add the same leftCol * CharWidth back.
    out.X = ClampToInt(TextLeft() - leftCol_ * cw + width);
    return out;
}

// For a row of 10 characters without indent this gives 9 when a break ends it and 10 when it is
// the last of its line.
int TCaretView::RowEndColumn(const TRowSegment& seg) const {
    // Before the last character of a row that a break ends: the column after it is
    // shown at the start of the next row.
    return seg.Indent + seg.Length - (seg.LastOfLine || seg.Length == 0 ? 0 : 1);
}

int TCaretView::ColumnAtPixel(const TRowSegment& seg, int x, int leftCol, bool wholeOnly) {
    // Undoes the scroll offset first, so that the distance counts from the unscrolled start of the
    // row, as FitColumns measures it. The left column is a parameter because MoveByRows passes the
    // one its series began with.
    const long long distance = static_cast<long long>(x) - TextLeft() + static_cast<long long>(leftCol) * CharWidth();
    if (distance < 0) return ClampToInt(FloorDiv(distance, BlankWidth()));
    return FitColumns(seg.Line, seg.Start, seg.Indent, ClampToInt(distance), wholeOnly).Count;
}

TPoint TCaretView::PixelToTextPos(int x, int y, bool limit) {
    // With word wrap a point right of the wrap edge counts as lying on it, so the atWrap test
    // below holds for the edge and for everything beyond it.
    if (settings_.WordWrap) x = std::min(x, WrapWidthPixels());
    long long row = topLine_ + FloorDiv(y, LineHeight());
    // The inner max keeps the limit at row 0 when LastTextRow is negative.
    if (limit && !Source().HasOption(soBeyondFileEnd)) row = std::min<long long>(row, std::max(LastTextRow(), 0));
    row = std::clamp<long long>(row, 0, MaxInt);
    const TRowSegment seg = RowSegment(static_cast<int>(row));
    const bool atWrap = settings_.WordWrap && x >= WrapWidthPixels();
    int column = 0;
    if (MonoMode()) {
        const long long dx = static_cast<long long>(x) - TextLeft();
        const long long cells = FloorDiv(dx, CharWidth());
        long long col = leftCol_ + cells;
        // A point past the middle of a cell goes to the next column. With a width of 8, dx 20 is
        // exactly half into cell 2 and stays at 2, while dx 21 gives 3. At the wrap edge nothing
        // is rounded up, as the next column belongs to the next row.
        if ((dx - cells * CharWidth()) * 2 > CharWidth() && !atWrap) ++col;
        column = ClampToInt(col);
    } else {
        column = ColumnAtPixel(seg, x, leftCol_, atWrap);
    }
    // Keeps the position on the row that was pointed at; one column more would be shown at the
    // start of the row below.
    if (settings_.WordWrap) column = std::min(column, RowEndColumn(seg));
    return DisplayToText({column, static_cast<int>(row)}, true);
}

void TCaretView::MakePosVisible(TPoint position) {
    const int row = TextToDisplay(position).Row;
    const int visible = VisibleLineCount();
    if (row < topLine_) SetTopLine(row);
    else if (static_cast<long long>(row) > static_cast<long long>(topLine_) + visible) SetTopLine(row - visible);
    const int x = TextPosToPixel(position).X;
    const int left = TextLeft();
    const int cw = CharWidth();
    // Past an edge the view jumps by a quarter of its width at least, so typing along the
    // right edge scrolls now and then instead of at every key.
    const int quarter = std::max((settings_.ClientWidth - left) / cw / 4, 1);
    if (x < left) {
        // Rounds up, so that a partly hidden column is brought in whole: 19 pixels at a width of 8
        // need 3 columns. The larger of this and the quarter is scrolled.
        const int needed = ClampToInt((static_cast<long long>(left) - x + cw - 1) / cw);
        ScrollHorz(-std::max(needed, quarter));
    } else if (settings_.ClientWidth > left && x >= settings_.ClientWidth) {
        ScrollHorz(std::max((x - settings_.ClientWidth) / cw + 1, quarter));
    }
    // Runs even when nothing scrolled, because the caret itself may have moved within the view.
    UpdateCaret();
}

void TCaretView::MakeCaretVisible() { MakePosVisible(Source().GetCaretPoint()); }

void TCaretView::CenterCaretLine() {
    // Brings the column into view; the rest only sets the row. With 20 visible lines and the caret
    // on row 50 the top becomes 40.
    MakeCaretVisible();
    const int row = CaretRow();
    const int half = VisibleLineCount() / 2;
    if (row - half <= 0) SetTopLine(0);
    else ScrollVert(ClampToInt(static_cast<long long>(row) - half - topLine_));
}

void TCaretView::ShowCaretLine() {
    const int row = CaretRow();
    if (row < topLine_ || static_cast<long long>(row) > static_cast<long long>(topLine_) + VisibleLineCount())
        CenterCaretLine();
    else
        MakeCaretVisible();
}

// ---- the caret itself

TCaretShape TCaretView::ComputeCaret() {
    TCaretShape shape;
    shape.Visible = focused_;
    // A hidden caret gets one fixed place and keeps the default size, so later moves produce an
    // equal shape and UpdateCaret stays silent.
    if (settings_.HideCaret) {
        shape.X = shape.Y = -5;
        return shape;
    }
    const TPoint caret = Source().GetCaretPoint();
    shape.Height = LineHeight();
    shape.Width = std::max(settings_.CaretWidth, 1);
    if (settings_.OverwriteCaret && TCustomMemoSource::GetOverwriteMode()) {
        if (MonoMode()) {
            shape.Width = CharWidth();
        } else {
            const TDisplayPos d = TextToDisplay(caret);
            const TRowSegment seg = RowSegment(d.Row);
            // Index of the character whose width the overwrite caret takes. A caret within the
            // indent uses the row's first character, and one past the end uses the last. An empty
            // row leaves cell empty and falls back to BlankWidth.
            const int at = seg.Start + std::clamp(d.Column - seg.Indent, 0, std::max(seg.Length - 1, 0));
            std::string cell, style, mark;
            if (seg.Length > 0) DisplayCells(seg.Line, at, at + 1, '\0', '\0', cell, style, mark);
            shape.Width = cell.empty() ? BlankWidth()
                                       : std::max(Metrics().CharAdvance(static_cast<unsigned char>(cell[0]), StyleOf(style, 0)), 1);
        }
    }
    const TPixelPoint p = TextPosToPixel(caret);
    // Positions scrolled out to the left or the top share one point outside the client area, so
    // the host does not get a new position for each move out there.
    if (p.X < TextLeft() || p.Y < 0) {
        shape.X = -CharWidth() - 10;
        shape.Y = -10;
    } else {
        shape.X = p.X;
        shape.Y = p.Y;
    }
    return shape;
}

bool TCaretView::UpdateCaret() {
    const TCaretShape shape = ComputeCaret();
    if (shape == caret_) return false;
    // Stored before the host is told, so that a call back into UpdateCaret from CaretChanged finds
    // the shape unchanged and ends there.
    caret_ = shape;
    Host().CaretChanged(shape);
    return true;
}

void TCaretView::PlaceCaret() { UpdateCaret(); }

void TCaretView::AfterWrap(bool inWrap) {
    if (!inWrap) UpdateCaret();
    TScrollView::AfterWrap(inWrap);
}

void TCaretView::CaretMoved() {
    const int row = CaretRow();
    // The old and the new row are both invalidated, the old one to lose its highlight. This uses
    // the present topLine_ and therefore comes before MakeCaretVisible, which may scroll.
    if (settings_.LineHighlight && row != highlightRow_) {
        const int lh = LineHeight();
        for (int r : {highlightRow_, row}) {
            // highlightRow_ is -1 until the caret has moved for the first time, so there is no old
            // row to repaint then.
            if (r < 0) continue;
            const long long top = (static_cast<long long>(r) - topLine_) * lh;
            if (top + lh <= 0 || top >= settings_.ClientHeight) continue;
            Host().Invalidate({0, ClampToInt(top), settings_.ClientWidth, ClampToInt(top + lh)});
        }
    }
    // Kept up to date with highlighting off as well, so that switching it on later starts from the
    // right old row.
    highlightRow_ = row;
    MakeCaretVisible();
}

// ---- vertical moves

std::function<void(TCustomMemoSource&, int&, int&)> TCaretView::MakeVerticalMoveHook() {
    // The hook captures this view and is in the model only as long as a THookScope lives, so the
    // view must outlive each such scope.
    return [this](TCustomMemoSource& model, int& lineDelta, int& columnDelta) {
        VerticalMove(model, lineDelta, columnDelta);
    };
}

void TCaretView::VerticalMove(TCustomMemoSource& model, int& lineDelta, int& columnDelta) {
    // Replaces the deltas the model is about to apply. The order of the cases matters: a pending
    // request of this view wins over AbsoluteMove and over a column part, and it is used up by the
    // first call so that a second one is treated as an ordinary move.
    if (&model != &Source()) return;
    if (pending_ == TPending::Absolute) {
        pending_ = TPending::None;
        lineDelta = pendingDelta_.Y;
        columnDelta = pendingDelta_.X;
        seriesActive_ = false;
        return;
    }
    int rows = lineDelta;
    if (pending_ == TPending::Rows) {
        pending_ = TPending::None;
        rows = pendingRows_;
        columnDelta = 0;
    } else if (model.AbsoluteMove() || columnDelta != 0) {
        // Undo replays, absolute jumps and moves with a column part end a series.
        seriesActive_ = false;
        return;
    }
    if (rows == 0) {
        lineDelta = 0;
        return;
    }
    // Rows and text lines differ under word wrap, and in the other two cases the column has to be
    // found again from a pixel x. Only a fixed-width view without soRetainColumn can simply move
    // by lines.
    const bool byRows = settings_.WordWrap || !MonoMode() || model.HasOption(soRetainColumn);
    if (byRows) {
        MoveByRows(model, rows, lineDelta, columnDelta);
        return;
    }
    seriesActive_ = false;
    lineDelta = rows;
    if (!settings_.Folding) return;
    // Hidden lines are skipped: the delta counts visible lines.
    const TPoint caret = model.GetCaretPoint();
    const int count = model.GetLineCount();
    const long long target = std::max<long long>(static_cast<long long>(TextToVisibleLine(caret.Y)) + rows, 0);
    int line = VisibleToTextLine(ClampToInt(target));
    if (!model.HasOption(soBeyondFileEnd) && line > count - 1) {
        // When the last line is itself hidden in a fold there is no shown line to land on, so the
        // caret stays where it is. Otherwise it stops on the last line.
        if (count > 0 && !IsLineShown(count - 1)) {
            lineDelta = columnDelta = 0;
            return;
        }
        line = std::max(count - 1, 0);
    }
    lineDelta = line - caret.Y;
    columnDelta = 0;
}

void TCaretView::MoveByRows(TCustomMemoSource& model, int rows, int& lineDelta, int& columnDelta) {
    const TPoint caret = model.GetCaretPoint();
    const TDisplayPos here = TextToDisplay(caret);
    // All moves of a series aim at the x where it began, so a short line on the way does not lose
    // the column and rounding in proportional text does not add up. A caret found on another line
    // than the last move reached starts a new series.
    if (!seriesActive_ || seriesLine_ != caret.Y) {
        seriesActive_ = true;
        seriesX_ = TextPosToPixel(caret).X;
        // The x is only meaningful together with the left column it was measured at; keeping both
        // makes the series independent of horizontal scrolling during the moves.
        seriesLeftCol_ = leftCol_;
    }
    long long target = static_cast<long long>(here.Row) + rows;
    if (target < 0) {
        // On the first row a move up does nothing. From a lower row, a move too far up stops at
        // row 0 instead of being refused.
        if (here.Row <= 0) {
            lineDelta = columnDelta = 0;
            seriesLine_ = caret.Y;
            return;
        }
        target = 0;
    }
    // Must come before LastTextRow and RowSegment below, which are asked about this very row.
    EnsureRowWrapped(ClampToInt(target));
    if (!model.HasOption(soBeyondFileEnd) && target > LastTextRow()) {
        // Past the last line: the last line, the column kept.
        const int last = std::max(model.GetLineCount() - 1, 0);
        lineDelta = last - caret.Y;
        columnDelta = 0;
        seriesLine_ = last;
        return;
    }
    const TRowSegment seg = RowSegment(ClampToInt(target));
    int column = 0;
    if (MonoMode()) {
        const long long dx = static_cast<long long>(seriesX_) - TextLeft();
        const long long cells = FloorDiv(dx, CharWidth());
        // Turns the x of the series back into its column. A series begun at column 12 with left
        // column 4 has 8 cells between TextLeft and its x, and 8 + 4 gives 12 again.
        column = ClampToInt(seriesLeftCol_ + cells + ((dx - cells * CharWidth()) * 2 >= CharWidth() ? 1 : 0));
    } else {
        column = ColumnAtPixel(seg, seriesX_, seriesLeftCol_, false);
    }
    // Stops the caret from slipping to the row after the target one. The last row of a line is not
    // cut, so a column past its end reaches DisplayToText.
    if (settings_.WordWrap && !seg.LastOfLine) column = std::min(column, RowEndColumn(seg));
    const TPoint to = DisplayToText({column, ClampToInt(target)}, true);
    lineDelta = to.Y - caret.Y;
    columnDelta = std::max(to.X, 0) - caret.X;
    // Remembers the line reached, which the next move compares with the caret to see whether the
    // series goes on.
    seriesLine_ = to.Y;
}

void TCaretView::MoveCaretTo(TPoint target, TSelectionType selectKind) {
    TCustomMemoSource& model = Source();
    // The model does the moving, so its own selection handling applies; the view only supplies the
    // deltas through the hook. ExtendSelection takes a caret method without arguments, so
    // CaretDown is passed just as a carrier and its one-line step is replaced by pendingDelta_.
    THookScope scope(model, MakeVerticalMoveHook());
    const TPoint caret = model.GetCaretPoint();
    pending_ = TPending::Absolute;
    pendingDelta_ = {target.X - caret.X, target.Y - caret.Y};
    // Clears the request even if the model did not call the hook or threw. A request left behind
    // would be taken by the next vertical move and make it jump.
    struct Reset {
        TPending& p;
        ~Reset() { p = TPending::None; }
    } reset{pending_};
    if (selectKind == stNotSelected) model.MoveCaret(pendingDelta_.Y, pendingDelta_.X);
    else model.ExtendSelection(selectKind, &TCustomMemoSource::CaretDown);
}

void TCaretView::MoveCaretRows(int rows, TSelectionType selectKind) {
    // With a selection kind, zero rows still go to ExtendSelection; only a plain move by zero rows
    // is dropped.
    if (rows == 0 && selectKind == stNotSelected) return;
    TCustomMemoSource& model = Source();
    THookScope scope(model, MakeVerticalMoveHook());
    pending_ = TPending::Rows;
    pendingRows_ = rows;
    struct Reset {
        TPending& p;
        ~Reset() { p = TPending::None; }
    } reset{pending_};
    // CaretDown serves both directions, as the hook replaces its step with pendingRows_, which is
    // negative for a move up.
    if (selectKind == stNotSelected) model.CaretDown();
    else model.ExtendSelection(selectKind, &TCustomMemoSource::CaretDown);
}

// ---- caret commands

void TCaretView::CaretUp() {
    if (settings_.HideCaret) return ScrollUp();
    TCustomMemoSource& model = Source();
    // The transaction spans both the clearing of the selection and the move. Being declared before
    // the hook scope, it ends after the model has its previous hook back.
    TMemoTransaction t(model, ckCaretMove);
    if (!model.HasOption(soPersistentBlocks)) model.ClearSelection();
    THookScope scope(model, MakeVerticalMoveHook());
    model.CaretUp();
}

void TCaretView::CaretDown() {
    if (settings_.HideCaret) return ScrollDown();
    TCustomMemoSource& model = Source();
    TMemoTransaction t(model, ckCaretMove);
    if (!model.HasOption(soPersistentBlocks)) model.ClearSelection();
    THookScope scope(model, MakeVerticalMoveHook());
    model.CaretDown();
}

TPoint TCaretView::LeftTarget(bool& own) {
    const TCustomMemoSource& model = Source();
    const TPoint caret = model.GetCaretPoint();
    // The view handles the move itself only at column 0 with a line of the text before it; own
    // then tells the caller to use the returned target. In the other cases the model's own command
    // runs.
    own = caret.X == 0 && settings_.NotePadCursorStyle && caret.Y > 0 && caret.Y - 1 < model.GetLineCount();
    if (!own) return caret;
    std::string text = model.LineStore().Get(caret.Y - 1);
    if (!model.KeepTrailingBlanks) {
        // The end of the previous line is taken without its trailing blanks unless the model keeps
        // them: "ab" followed by two blanks gives column 2, and a line of blanks gives 0.
        const size_t end = text.find_last_not_of(' ');
        text.resize(end == std::string::npos ? 0 : end + 1);
    }
    return {static_cast<int>(text.size()), caret.Y - 1};
}

TPoint TCaretView::RightTarget(bool& own) {
    const TCustomMemoSource& model = Source();
    const TPoint caret = model.GetCaretPoint();
    // A caret at or past the end of its line goes to the start of the next one. On the last line
    // own is false and the model decides.
    own = settings_.NotePadCursorStyle && caret.Y + 1 < model.GetLineCount() &&
          caret.X >= DisplayLengthOf(model, caret.Y);
    return own ? TPoint{0, caret.Y + 1} : caret;
}

void TCaretView::CaretLeft() {
    if (settings_.HideCaret) return ScrollHorz(-1);
    bool own = false;
    const TPoint target = LeftTarget(own);
    if (own) return MoveCaretTo(target, stNotSelected);
    THookScope scope(Source(), MakeVerticalMoveHook());
    Source().CaretLeft();
}

void TCaretView::CaretRight() {
    if (settings_.HideCaret) return ScrollHorz(1);
    bool own = false;
    const TPoint target = RightTarget(own);
    if (own) return MoveCaretTo(target, stNotSelected);
    THookScope scope(Source(), MakeVerticalMoveHook());
    Source().CaretRight();
}

TPoint TCaretView::LineStartTarget() {
    const TPoint caret = Source().GetCaretPoint();
    if (!settings_.WordWrap) return {0, caret.Y};
    const TRowSegment seg = RowSegment(CaretRow());
    // Start of the wrapped row the caret is on, not of the whole line. If the row turns out to
    // belong to another line, column 0 is used.
    return {seg.Line == caret.Y ? seg.Start : 0, caret.Y};
}

TPoint TCaretView::LineEndTarget() {
    const TPoint caret = Source().GetCaretPoint();
    const int length = DisplayLengthOf(Source(), caret.Y);
    const TRowSegment seg = RowSegment(CaretRow());
    if (seg.Line != caret.Y) return {length, caret.Y};
    // The same rule as RowEndColumn, but in columns of the line and so without the indent: a
    // broken row with Start 40 and Length 20 ends at 59, since column 60 is shown on the next row.
    const int end = seg.Start + seg.Length - (seg.LastOfLine || seg.Length == 0 ? 0 : 1);
    return {std::min(end, length), caret.Y};
}

void TCaretView::CaretLineStart() {
    TCustomMemoSource& model = Source();
    TMemoTransaction t(model, ckCaretMove);
    MoveCaretTo(LineStartTarget(), stNotSelected);
    if (!model.HasOption(soPersistentBlocks)) model.ClearSelection();
    // With the caret hidden, the move to column 0 has nothing to show, so the view itself is
    // scrolled to the left edge.
    if (settings_.HideCaret) {
        SetLeftCol(0);
        InvalidateAll();
    }
}

void TCaretView::CaretLineEnd() {
    TCustomMemoSource& model = Source();
    TMemoTransaction t(model, ckCaretMove);
    if (settings_.WordWrap) {
        MoveCaretTo(LineEndTarget(), stNotSelected);
    } else {
        THookScope scope(model, MakeVerticalMoveHook());
        model.JumpToLineEnd();
    }
    if (!model.HasOption(soPersistentBlocks)) model.ClearSelection();
}

void TCaretView::CaretPageTop() { MoveCaretRows(topLine_ - CaretRow(), stNotSelected); }

void TCaretView::CaretPageBottom() {
    // Aims at the lowest row that MakePosVisible accepts, so reaching it does not scroll the view.
    MoveCaretRows(ClampToInt(static_cast<long long>(topLine_) + VisibleLineCount() - CaretRow()), stNotSelected);
}

void TCaretView::PageMove(bool down, TSelectionType selectKind) {
    const int visible = VisibleLineCount();
    if (MonoMode()) {
        MoveCaretRows(down ? visible : -visible, selectKind);
        return;
    }
    // The row at the bottom (top) edge of the page becomes the new top; the caret
    // follows by the rows the view moved.
    const int rowsInClient = static_cast<int>(FloorDiv(settings_.ClientHeight, LineHeight()));
    const int old = topLine_;
    // One row of the old page stays in view: a client height of 400 with rows of 20 holds 20 rows,
    // and the top moves by 19.
    if (down) SetTopLine(ClampToInt(static_cast<long long>(topLine_) + rowsInClient - 1));
    else SetTopLine(std::max(ClampToInt(static_cast<long long>(topLine_) - rowsInClient + 1), 0));
    // Uses the distance the top really moved, which is less near an end of the text: paging up
    // from top row 5 ends at 0 and takes the caret 5 rows along.
    MoveCaretRows(topLine_ - old, selectKind);
}

void TCaretView::PageUp() { PageMove(false, stNotSelected); }
void TCaretView::PageDown() { PageMove(true, stNotSelected); }

void TCaretView::KeepCaretInView() {
    // Moves the caret only when scrolling has pushed its row off the page, and then just to the
    // nearest edge row.
    const int row = CaretRow();
    if (row < topLine_) CaretPageTop();
    else if (static_cast<long long>(row) > static_cast<long long>(topLine_) + VisibleLineCount()) CaretPageBottom();
}

void TCaretView::ScrollUpKeepCaret() {
    ScrollVert(-1);
    KeepCaretInView();
}

void TCaretView::ScrollDownKeepCaret() {
    ScrollVert(1);
    KeepCaretInView();
}

// ---- selection commands

void TCaretView::SelectLeft() {
    bool own = false;
    const TPoint target = LeftTarget(own);
    if (own) return MoveCaretTo(target, stStreamSel);
    THookScope scope(Source(), MakeVerticalMoveHook());
    Source().ExtendSelection(stStreamSel, &TCustomMemoSource::CaretLeft);
}

void TCaretView::SelectUp() {
    // ExtendSelection runs the model's caret method with this hook in place, so selecting steps
    // over display rows and folds just as the plain caret commands do.
    THookScope scope(Source(), MakeVerticalMoveHook());
    Source().ExtendSelection(stStreamSel, &TCustomMemoSource::CaretUp);
}

void TCaretView::SelectDown() {
    THookScope scope(Source(), MakeVerticalMoveHook());
    Source().ExtendSelection(stStreamSel, &TCustomMemoSource::CaretDown);
}

void TCaretView::SelectLineStart() { MoveCaretTo(LineStartTarget(), stStreamSel); }

void TCaretView::SelectLineEnd() {
    if (settings_.WordWrap) return MoveCaretTo(LineEndTarget(), stStreamSel);
    THookScope scope(Source(), MakeVerticalMoveHook());
    Source().ExtendSelection(stStreamSel, &TCustomMemoSource::JumpToLineEnd);
}

void TCaretView::SelectPageUp() { PageMove(false, stStreamSel); }
void TCaretView::SelectPageDown() { PageMove(true, stStreamSel); }
void TCaretView::SelectPageTop() { MoveCaretRows(topLine_ - CaretRow(), stStreamSel); }
void TCaretView::SelectPageBottom() {
    MoveCaretRows(ClampToInt(static_cast<long long>(topLine_) + VisibleLineCount() - CaretRow()), stStreamSel);
}
void TCaretView::BlockSelectPageUp() { PageMove(false, stBlockSel); }
void TCaretView::BlockSelectPageDown() { PageMove(true, stBlockSel); }
void TCaretView::BlockSelectPageTop() { MoveCaretRows(topLine_ - CaretRow(), stBlockSel); }
void TCaretView::BlockSelectPageBottom() {
    MoveCaretRows(ClampToInt(static_cast<long long>(topLine_) + VisibleLineCount() - CaretRow()), stBlockSel);
}

// ---- editing commands

void TCaretView::MoveLineUp() {
    TCustomMemoSource& model = Source();
    const TPoint caret = model.GetCaretPoint();
    const int count = model.GetLineCount();
    // The first line cannot go up, and a caret below the text has no line to move.
    if (caret.Y <= 0 || caret.Y >= count || model.GetReadOnly()) return;
    TMemoTransaction t(model, ckMoveBlock);
    TUndoGroup group(model);
    // A copy and not a reference, because the line is deleted before its text is inserted again.
    const std::string text = model.LineStore().RawRef(caret.Y);
    model.SetCaretPos(0, caret.Y);
    model.DeleteLine();
    if (caret.Y == count - 1) {
        // The emptied last line goes too, with the break before it.
        model.SetCaretPos(DisplayLengthOf(model, caret.Y - 1), caret.Y - 1);
        model.JoinLines();
    }
    model.SetCaretPos(0, caret.Y - 1);
    model.InsertLineBreak();
    model.InsertAtCaret(text);
    // The caret keeps its column and follows the line, so repeating the command carries the same
    // line further.
    model.SetCaretPos(caret.X, caret.Y - 1);
}

void TCaretView::MoveLineDown() {
    TCustomMemoSource& model = Source();
    const TPoint caret = model.GetCaretPoint();
    const int count = model.GetLineCount();
    if (caret.Y < 0 || caret.Y >= count - 1 || model.GetReadOnly()) return;
    TMemoTransaction t(model, ckMoveBlock);
    TUndoGroup group(model);
    const std::string text = model.LineStore().RawRef(caret.Y);
    model.SetCaretPos(0, caret.Y);
    model.DeleteLine();
    // After the deletion the line to be passed stands at caret.Y. If it is now the last, a break
    // at its end makes the new line; otherwise a break before the following line does. With A, B,
    // C, D and the caret on B, A, C, D remains, the break goes in before D, and B is inserted at
    // index 2.
    if (caret.Y == model.GetLineCount() - 1) {
        model.SetCaretPos(DisplayLengthOf(model, caret.Y), caret.Y);
        model.InsertLineBreak();
    } else {
        model.SetCaretPos(0, caret.Y + 1);
        model.InsertLineBreak();
    }
    model.SetCaretPos(0, caret.Y + 1);
    model.InsertAtCaret(text);
    model.SetCaretPos(caret.X, caret.Y + 1);
}

void TCaretView::DeleteSelection() { Source().DeleteSelection(); }

void TCaretView::CancelMouseSelection() {
    if (!MouseSelectionActive) return;
    // Reset before the selection is cleared, so that a call back into this method during the
    // change returns at once.
    MouseSelectionActive = false;
    TMemoTransaction t(Source(), ckMouseSelected);
    Source().ClearSelection();
}

void TCaretView::GoToLineDialog() {
    if (!OnNumberInput) return;
    TCustomMemoSource& model = Source();
    // Lines are counted from 0 inside and from 1 in the dialog; an input of 0 or less goes to the
    // first line.
    int value = model.GetCaretLine() + 1;
    if (!OnNumberInput("Go to line Number", "&Enter new line number:", value)) return;
    {
        // The inner block ends the transaction before the view is centred on the new caret line.
        TMemoTransaction t(model, ckCaretMove);
        model.SetCaretPos(0, std::max(value, 1) - 1);
    }
    CenterCaretLine();
}

bool TCaretView::SelectWordBeforeCaret() {
    TCustomMemoSource& model = Source();
    model.ClearSelection();
    const TPoint caret = model.GetCaretPoint();
    if (!model.HasOption(soPersistentBlocks)) {
        std::string buffer;
        const std::string_view text = DisplayText(caret.Y, buffer);
        const int len = static_cast<int>(text.size());
        // Takes an index from 0 while IsDelimiter is given one from 1. Indexes outside the text
        // count as no word, so the callers below need no bounds check.
        auto word = [&](int i) { return i >= 0 && i < len && !model.IsDelimiter(text, i + 1); };
        const int before = caret.X > len ? len - 1 : caret.X - 1;
        // Goes on only at the end of a word or where nothing but delimiters precede the caret. In
        // "for x" column 3 passes, column 2 is inside the word and fails, and column 4 fails
        // because the blank before it follows a word.
        if (word(before) && word(caret.X)) return false;
        bool delimitersOnly = true;
        for (int i = 0; i < std::min(caret.X, len); ++i) delimitersOnly = delimitersOnly && !word(i);
        if (!word(before) && !delimitersOnly) return false;
    }
    TMemoTransaction t(model, ckCaretMove);
    model.SelectWord();
    // The caret is put back where it was, wherever SelectWord has left it.
    model.SetCaretPos(caret.X, caret.Y);
    return true;
}

void TCaretView::InsertCodeTemplate() {
    TCustomMemoSource& model = Source();
    if (model.TemplatesType() == "None") return;
    if (OnHideHint) OnHideHint();
    SelectWordBeforeCaret();
    std::string typed;
    // Only a selection within one line serves as the filter; without one, or with several lines,
    // typed stays empty.
    if (model.HasSelection() && model.GetSelectionRect().Top == model.GetSelectionRect().Bottom) {
        typed = model.SelectionView().Get(0);
        const size_t a = typed.find_first_not_of(' ');
        const size_t b = typed.find_last_not_of(' ');
        typed = a == std::string::npos ? std::string() : typed.substr(a, b - a + 1);
    }
    std::vector<TemplateEntry> entries;
    model.ListTemplates(model.CodeTemplates(), entries, typed);
    // Kept because the list answers with a position in the entries offered, which
    // InsertTemplateFromList turns into the template's own index.
    templateList_ = entries;
    if (entries.size() == 1) return InsertTemplate(entries.front().Index);
    // Nothing is inserted without a match or a list to choose from, and the word selected above
    // stays selected.
    if (entries.empty() || !OnShowTemplateList) return;
    const TPixelPoint caret = CaretPixelPos();
    OnShowTemplateList(templateList_, {caret.X, caret.Y + LineHeight()});
}

void TCaretView::InsertTemplateFromList(int index) {
    if (index < 0 || index >= static_cast<int>(templateList_.size())) {
        // An index outside the list inserts nothing and drops the selection that
        // InsertCodeTemplate made.
        Source().ClearSelection();
        return;
    }
    InsertTemplate(templateList_[static_cast<size_t>(index)].Index);
}

void TCaretView::InsertTemplate(int templateIndex) {
    TCustomMemoSource& model = Source();
    const TMemoCodeTemplates& templates = model.CodeTemplates();
    if (templateIndex < 0 || templateIndex >= static_cast<int>(templates.size())) {
        model.ClearSelection();
        return;
    }
    TMemoTransaction t(model, ckCodeTemplate);
    // Removes the typed word that the template replaces. The caret is read only afterwards, as the
    // deletion can move it.
    model.DeleteSelection();
    const TPoint caret = model.GetCaretPoint();
    // A copy, so that the handler, the indent and the removal of the caret mark leave the stored
    // template as it is. The handler runs first, so its changes are indented and searched as well.
    TStrings lines = templates[static_cast<size_t>(templateIndex)].Code;
    if (OnTemplateInsert) OnTemplateInsert(lines);
    for (size_t i = 1; i < lines.size(); ++i) lines[i].insert(0, static_cast<size_t>(std::max(caret.X, 0)), ' ');
    bool found = false;
    TPoint target = caret;
    for (size_t i = 0; i < lines.size() && !found; ++i) {
        // The first bar marks where the caret goes and is taken out; later ones stay as text. With
        // the caret at column 4, a bar at index 2 of the second template line stands at 6 after
        // the indent, which is already the final column. On the first line, which gets no indent,
        // caret.X is added instead.
        const size_t bar = lines[i].find('|');
        if (bar == std::string::npos) continue;
        lines[i].erase(bar, 1);
        found = true;
        target = i == 0 ? TPoint{caret.X + static_cast<int>(bar), caret.Y}
                        : TPoint{static_cast<int>(bar), caret.Y + static_cast<int>(i)};
    }
    if (!lines.empty()) model.InsertStrings(lines, false);
    model.ClearSelection();
    // Set last, because the insertion moves the caret. Without a mark it stays where the insertion
    // left it.
    if (found) model.SetCaretPos(target.X, target.Y);
}

} // namespace editor
