// The view object: binding to a text model, reactions to its changes, focus, settings
// and size, text access, and the position store.
#include "editor/view/memo_view.h"

#include <algorithm>

namespace editor {

namespace {

// The active memo is known to the model only as a notifier; the cast yields null for no notifier
// or one that is not a view, and both count as not focused.
bool IsFocusedView(TMemoNotifier* notifier) {
    const auto* view = dynamic_cast<const TMemoView*>(notifier);
    return view && view->Focused();
}

// Everything a re-wrap depends on besides the text.
struct TWrapKey {
    // SetSettings builds one key before and one after the change and lays the rows out again only
    // if they differ.
    bool wrap, mono, indent, folding;
    int chars, pixels;
    bool operator==(const TWrapKey&) const = default;
};

} // namespace

// ---- position store

void TMemoPostionStore::SavePosition(TMemoView& view) {
    // Entries are sorted by the model's address, which the binary search here and in Find relies
    // on. A known model has its entry overwritten; only a new one gets an entry and a watch.
    const TCustomMemoSource* source = &view.Source();
    auto it = std::lower_bound(entries_.begin(), entries_.end(), source,
                               [](const TStoredPosition& e, const TCustomMemoSource* s) { return e.Source < s; });
    if (it == entries_.end() || it->Source != source) {
        // Watches that no longer have a model are deleted here, outside any call from a dying
        // model.
        watches_.erase(std::remove_if(watches_.begin(), watches_.end(), [](const auto& w) { return !w->Model(); }),
                       watches_.end());
        // Inserting where the search ended keeps the order. The returned iterator replaces `it`,
        // which the insertion made invalid.
        it = entries_.insert(it, TStoredPosition{source, 0, 0, {}});
        // The model keeps a plain pointer to the watch. Held by unique_ptr, the watch stays at its
        // address when the vector grows.
        watches_.push_back(std::make_unique<TFreeWatch>(*this, view.Source()));
        view.Source().RegisterNotifier(watches_.back().get(), false);
    }
    it->TopLine = view.TopLine();
    it->LeftCol = view.LeftCol();
    it->Caret = view.Source().GetCaretPoint();
}

// Returns false, with nothing moved, for a model that has no entry. Scrolling and caret go into
// one transaction. During SetSource the raised `sourceLock_` makes SourceChanged ignore the caret
// move, so it does not scroll the restored place away.
bool TMemoPostionStore::RestorePosition(TMemoView& view) {
    TCustomMemoSource& model = view.Source();
    TMemoTransaction t(model, ckCaretMove);
    const TStoredPosition* entry = Find(&model);
    if (!entry) return false;
    // Find returns a pointer into `entries_`; the copy stays good whatever the calls below do to
    // that vector.
    const TStoredPosition saved = *entry;
    view.SetTopLine(saved.TopLine);
    view.SetLeftCol(saved.LeftCol);
    model.SetCaretPos(saved.Caret.X, saved.Caret.Y);
    return true;
}

const TStoredPosition* TMemoPostionStore::Find(const TCustomMemoSource* source) const {
    auto it = std::lower_bound(entries_.begin(), entries_.end(), source,
                               [](const TStoredPosition& e, const TCustomMemoSource* s) { return e.Source < s; });
    return it != entries_.end() && it->Source == source ? &*it : nullptr;
}

// The entry has to go because entries are found by address: a later model created at the same
// place would otherwise take over the old one's position.
void TMemoPostionStore::Forget(const TCustomMemoSource* source) {
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [source](const TStoredPosition& e) { return e.Source == source; }),
                   entries_.end());
    // A model being destroyed still calls the watches it held: they are only detached
    // here and deleted on a later save.
    for (auto& watch : watches_) {
        if (watch->Model() != source) continue;
        // Unregistering goes through Model(), so it comes before Detach.
        watch->Model()->UnRegisterNotifier(watch.get());
        watch->Detach();
    }
}

void TMemoPostionStore::TFreeWatch::SourceFreed(TCustomMemoSource& source) {
    // The model already dropped this watch.
    Detach();
    store_.entries_.erase(std::remove_if(store_.entries_.begin(), store_.entries_.end(),
                                         [&source](const TStoredPosition& e) { return e.Source == &source; }),
                          store_.entries_.end());
}

// Models can outlive the store, and those still watched would otherwise keep pointers to deleted
// watches.
TMemoPostionStore::~TMemoPostionStore() {
    for (auto& watch : watches_)
        if (watch->Model()) watch->Model()->UnRegisterNotifier(watch.get());
}

// ---- life cycle and binding

TMemoView::TMemoView() { Enter(InternalSource(), false); }

TMemoView::~TMemoView() {
    TCustomMemoSource& model = Source();
    model.UnRegisterNotifier(this);
    // Without an active view the hook in the model can only be this one's.
    if (model.ActiveMemo == this || model.ActiveMemo == nullptr) {
        model.ActiveMemo = nullptr;
        model.VerticalMoveHook = nullptr;
    }
    // The remembered position came from this model's CopyCaret and goes back to the same model.
    if (remembered_) model.FreePosition(remembered_);
    // For a bound view Source() is another model, so the internal one is left separately.
    InternalSource().UnRegisterNotifier(this);
    if (InternalSource().ActiveMemo == this) InternalSource().ActiveMemo = nullptr;
    if (currentSource_ == &model || currentSource_ == &InternalSource()) currentSource_ = nullptr;
}

// Takes the active role and the vertical move hook unless a focused view already holds them:
// binding a second view to a model must not take the keyboard behaviour from the one in use. The
// remembered position made here is released by Leave or the destructor.
void TMemoView::Enter(TCustomMemoSource& model, bool notify) {
    if (!model.ActiveMemo || !IsFocusedView(model.ActiveMemo)) {
        model.ActiveMemo = this;
        model.VerticalMoveHook = MakeVerticalMoveHook();
    }
    model.RegisterNotifier(this, notify);
    remembered_ = model.CopyCaret();
}

// Undoes Enter. It must run while Source() still gives the model being left, because SavePosition
// reads the view's model, scroll position and caret through it. SetSource therefore calls it
// before changing `boundSource_`.
void TMemoView::Leave(TCustomMemoSource& model) {
    // The block option restricted for this view goes back to the model it came from.
    if (blockRestricted_) model.SetBlockOption(savedBlockOption_);
    blockRestricted_ = false;
    model.UnRegisterNotifier(this);
    if (model.ActiveMemo == this) {
        model.ActiveMemo = nullptr;
        model.VerticalMoveHook = nullptr;
    }
    positionStore_.SavePosition(*this);
    if (remembered_) model.FreePosition(remembered_);
    remembered_ = nullptr;
}

// Null means the internal model. The switch goes in a fixed order: leave the old model, drop its
// rows, enter the new one, restore its position, then lay out and repaint.
void TMemoView::SetSource(TCustomMemoSource* source) {
    if (source == boundSource_) return;
    EndVerticalSeries();
    {
        // While the lock is up SourceChanged returns at once, so a half-switched view does not
        // react. The guard lowers it on an exception too, and before the repaint calls below.
        ++sourceLock_;
        struct Unlock {
            int& lock;
            ~Unlock() { --lock; }
        } unlock{sourceLock_};
        Leave(Source());
        boundSource_ = source;
        // The cached rows describe the old model's lines and must be gone before anything is asked
        // about the new one.
        DropWrapFrom(0);
        // An unbound view follows its internal model again.
        Enter(Source(), source != nullptr);
        if (!positionStore_.RestorePosition(*this)) {
            // A model not shown before starts at its top.
            topLine_ = 0;
            leftCol_ = 0;
        }
        // When all rows fit and the bars are hidden, a restored top row would only leave empty
        // space below.
        if (settings_.HideScrollBars && VisibleLineCount() >= LastDisplayRow()) topLine_ = 0;
        // The width of the line numbers moves the left edge of the text and with it the wrap
        // width, so it is settled before the layout.
        UpdateLineNumberWidth();
        LayOutAllRows();
        // Leave cleared the restriction flag, so this saves the new model's own block option and
        // not the old one's.
        ApplyBlockRestriction();
        RememberCaret();
    }
    InvalidateAll();
    UpdateScrollBars();
    UpdateCaret();
}

// A vertical bar takes width from the text. If the lower bound already shows that one is needed,
// it is brought up first, and the rows are computed once at the final width.
void TMemoView::LayOutAllRows() {
    if (settings_.WordWrap) ShowVertBarAhead(RowsAtLeast());
    WordWrapLines(0, MaxInt, true, false);
}

long long TMemoView::RowsAtLeast() const {
    // A row holds at most a character a cell (or a pixel), and a character is at most four
    // bytes: a bound that a page of many lines or one long line passes at once.
    const TCustomMemoSource& model = Source();
    // With 80 characters to a row this is 320 bytes, so a line of 1000 bytes counts as 1 + 1000 /
    // 320 = 4 rows. The lower limit of 1 pixel keeps the division below valid in a very narrow
    // window.
    const long long perRow =
        4LL * (MonoMode() ? WrapWidthChars() : std::max(WrapWidthPixels() - TextLeft(), 1));
    // One more than the visible rows. The loop stops as soon as the count passes it, so a long
    // text is not read to its end.
    const long long page = VisibleLineCount() + 1LL;
    const TDCStringListEx& store = model.LineStore();
    long long rows = 0;
    for (int i = 0, n = model.GetLineCount(); i < n && rows <= page; ++i)
        rows += 1 + (store.LengthBefore(i + 1) - store.LengthBefore(i)) / perRow;
    return rows;
}

// Called while the model is being destroyed, so Leave is not used: nothing is unregistered, saved
// or set on it. A model the view is not bound to only loses its stored position; otherwise the
// view falls back to its internal model, at the top.
void TMemoView::SourceFreed(TCustomMemoSource& source) {
    if (currentSource_ == &source) currentSource_ = nullptr;
    positionStore_.Forget(&source);
    if (&source != boundSource_) return;
    // The model already dropped this view and owns the remembered position.
    remembered_ = nullptr;
    boundSource_ = nullptr;
    // Cleared without giving the option back, as its model is going away. ApplyBlockRestriction
    // below then saves the internal model's option.
    blockRestricted_ = false;
    topLine_ = leftCol_ = 0;
    DropWrapFrom(0);
    Enter(InternalSource(), false);
    WordWrapLines(0, MaxInt, true, false);
    ApplyBlockRestriction();
    InvalidateAll();
    UpdateScrollBars();
    UpdateCaret();
}

void TMemoView::RememberCaret() {
    // TPosition takes the line first, while caret points hold the column in X.
    if (remembered_) remembered_->Assign(TPosition{Source().GetCaretLine(), Source().GetCaretColumn()});
}

TPoint TMemoView::RememberedCaret() const {
    return remembered_ ? remembered_->Point() : Source().GetCaretPoint();
}

// ---- focus, settings, size

void TMemoView::SetFocused(bool focused) {
    if (focused == focused_) return;
    TCustomMemoSource& model = Source();
    // Ended first, in both directions, while the old focus state still holds.
    EndVerticalSeries();
    // With HideSelection the selection looks different with and without focus, so both changes
    // repaint it.
    if (settings_.HideSelection && model.HasSelection()) InvalidateAll();
    if (!focused) {
        MouseSelectionActive = false;
        focused_ = false;
        UpdateCaret();
        if (settings_.LineHighlight) InvalidateLines(model.GetCaretLine(), model.GetCaretLine());
        if (OnHideHint) OnHideHint();
        // Only the hook is dropped. The view stays the model's active memo until another one takes
        // over, so it keeps following changes of the caret.
        if (model.ActiveMemo == this) model.VerticalMoveHook = nullptr;
        return;
    }
    focused_ = true;
    // Set before the caret is moved below, so that the change notice finds this view active and
    // scrolls it.
    model.ActiveMemo = this;
    model.VerticalMoveHook = MakeVerticalMoveHook();
    currentSource_ = &model;
    // Each view of a split keeps its own caret.
    const TPoint mine = RememberedCaret();
    // Another view may have moved the model's caret in the meantime; this view's own place is put
    // back only if it differs, which saves a needless change.
    if (mine != model.GetCaretPoint()) model.SetCaretPos(mine.X, mine.Y);
    RememberCaret();
    CaretMoved();
    UpdateCaret();
    if (settings_.LineHighlight) InvalidateLines(model.GetCaretLine(), model.GetCaretLine());
    if (!OnStateChange) return;
    // A handler that throws is reported through OnError and does not upset the focus change, which
    // is complete by now.
    try {
        OnStateChange({msPositionChanged, msInsState, msCountChanged, msModifiedChanged, msObjNameChanged});
    } catch (...) {
        if (OnError) OnError("Error, please restart the app");
    }
}

// Block selection is allowed only with unwrapped lines and a fixed-width font. bkBoth becomes
// stream only and bkBlockSel becomes none; other options stay, but are saved all the same. The
// flag keeps a repeated call from saving the already restricted value as the original.
void TMemoView::ApplyBlockRestriction() {
    const bool want = settings_.WordWrap || !settings_.UseMonoFont;
    TCustomMemoSource& model = Source();
    if (want && !blockRestricted_) {
        savedBlockOption_ = model.BlockOption();
        if (savedBlockOption_ == bkBoth) model.SetBlockOption(bkStreamSel);
        else if (savedBlockOption_ == bkBlockSel) model.SetBlockOption(bkNone);
        blockRestricted_ = true;
    } else if (!want && blockRestricted_) {
        model.SetBlockOption(savedBlockOption_);
        blockRestricted_ = false;
    }
}

// Values are first brought into range and only then compared with the current ones, so a request
// that comes to the same settings does nothing and raises no events.
void TMemoView::SetSettings(const TViewSettings& settings) {
    TViewSettings next = settings;
    next.LeftIndent = std::max(next.LeftIndent, 0);
    next.ClientWidth = std::max(next.ClientWidth, 0);
    next.ClientHeight = std::max(next.ClientHeight, 0);
    // 40 and 9999 are accepted; 39 or 10000 keeps the present value.
    if (next.HorzMaxPos < 40 || next.HorzMaxPos > 9999) next.HorzMaxPos = settings_.HorzMaxPos;
    if (next == settings_) return;
    // Reads the settings in force, so it gives the old key here and the new one after the
    // assignment. The second call comes after UpdateLineNumberWidth, which can change the text's
    // left edge.
    auto key = [this] {
        return TWrapKey{settings_.WordWrap, settings_.UseMonoFont, settings_.WrapWithIndent, settings_.Folding,
                        WrapWidthChars(), WrapWidthPixels() - TextLeft()};
    };
    const TWrapKey before = key();
    const bool wrapSwitched = next.WordWrap != settings_.WordWrap;
    // Raised while the old settings still apply; OnAfterWrap follows at the very end, when rows,
    // bars and caret are up to date.
    if (wrapSwitched && OnBeforeWrap) OnBeforeWrap();
    settings_ = next;
    UpdateLineNumberWidth();
    ApplyBlockRestriction();
    if (wrapSwitched && next.WordWrap) SetLeftCol(0);
    if (key() != before) LayOutAllRows();
    InvalidateAll();
    UpdateScrollBars();
    UpdateCaret();
    if (wrapSwitched && OnAfterWrap) OnAfterWrap();
}

void TMemoView::SetClientSize(int width, int height) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == settings_.ClientWidth && height == settings_.ClientHeight) return;
    // In mono mode the width counts in whole cells, so small changes do not wrap again. With the
    // text at 40 and cells of 8, widths 640 and 643 both give 75 columns, and 648 gives 76.
    auto textWidth = [this] {
        return MonoMode() ? (settings_.ClientWidth - TextLeft()) / CharWidth() : settings_.ClientWidth;
    };
    const int before = textWidth();
    const bool heightChanged = height != settings_.ClientHeight;
    settings_.ClientWidth = width;
    settings_.ClientHeight = height;
    const bool numbersChanged = UpdateLineNumberWidth();
    // A bar shown ahead of the layout: the rows, the bars and the caret follow at this size.
    if (barAhead_) return;
    // With BreakWordAtMargin a new window width alone does not wrap again; a change of the line
    // number width does in either case.
    if (settings_.WordWrap && ((!settings_.BreakWordAtMargin && textWidth() != before) || numbersChanged)) {
        if (OnBeforeWrap) OnBeforeWrap();
        TCustomMemoSource& model = Source();
        const int length = DisplayLength(model.GetCaretLine());
        // A caret past the end of its line is brought back to the end before the rows are
        // computed.
        if (model.GetCaretColumn() > length) model.SetCaretPos(length, model.GetCaretLine());
        WordWrapLines(0, MaxInt, true, true);
        if (OnAfterWrap) OnAfterWrap();
    }
    if (heightChanged && settings_.LineHighlight) InvalidateAll();
    UpdateScrollBars();
    UpdateCaret();
}

// ---- change notification

void TMemoView::SourceChanged(TCustomMemoSource& source, int firstLine, int lastLine) {
    // Notices are dropped during a switch of models and when they come from a model other than the
    // one shown.
    if (sourceLock_ > 0 || &source != &Source()) return;
    const TMemoStates s = source.State;
    const bool active = source.ActiveMemo == this;
    // Taken before wrapping and caret handling, either of which can scroll; ReactToChange compares
    // them with the result.
    const int oldTop = topLine_;
    const int oldLeft = leftCol_;
    if (s.Has(msEdited)) EndVerticalSeries();
    bool single = false;
    bool rowsChanged = false;
    bool repainted = false;
    if (settings_.WordWrap) {
        // Rows of lines that no longer exist go first, so the wrapping below does not meet them.
        if (s.Has(msCountChanged)) DropWrapFrom(source.GetLineCount());
        // True only for a plain edit within one line in the active view. Then WordWrapLines leaves
        // the painting to ReactToChange and reports in `rowsChanged` whether the line's rows
        // changed, so little has to be repainted.
        single = active && s.Has(msEdited) && !s.Has(msCountChanged) && !settings_.Folding &&
                 !s.Has(msParserChanged) && firstLine == lastLine && !s.Has(msBlockChanged) &&
                 !s.Has(msFoundRectChanged) && !s.Has(msNeedInvalidate);
        if (s.Has(msEdited) || (s.Has(msCountChanged) && settings_.Folding)) {
            // Lines after a change of the line count have moved: their rows are re-derived.
            const int last = s.Has(msCountChanged) ? MaxInt : lastLine;
            if (single) {
                rowsChanged = WordWrapLines(firstLine, last, false, false);
            } else {
                WordWrapLines(firstLine, last, false, true);
                repainted = true;
            }
        }
    }
    if (s.Has(msCountChanged) && settings_.HideScrollBars) ScrollVert(0);
    if (s.Has(msParserChanged) && !source.Loading()) {
        WordWrapLines(firstLine, lastLine, false, true);
        repainted = repainted || settings_.WordWrap;
    }
    // Exceptions from the reaction and the handlers it calls end here and do not reach the code
    // that changed the model.
    try {
        ReactToChange(source, s, firstLine, lastLine, active, single, rowsChanged, repainted, oldTop, oldLeft);
    } catch (...) {
        if (OnError) OnError("Error, please restart the app");
    }
}

// The order matters: the caret is brought into view first, then remembered, then the handlers hear
// of the change. Only after that is the scroll position compared, so that scrolling caused by
// either is counted.
void TMemoView::ReactToChange(TCustomMemoSource& model, TMemoStates s, int first, int last, bool active,
                              bool singleLine, bool rowsChanged, bool repainted, int oldTop, int oldLeft) {
    // With wrapping or a proportional font an edit can move the caret on screen although its
    // column stays the same, so an edit counts as a move there.
    if (active && (s.Has(msPositionChanged) || (s.Has(msEdited) && (settings_.WordWrap || !MonoMode())))) {
        const TRect found = model.FoundRect();
        if (s.Has(msFoundRectChanged) && !found.IsEmpty()) {
            MakeFoundVisible(found);
        } else if (model.PositionJump() && settings_.CenterOnBookmark) {
            // A jump centres the caret only when its row is out of view. The sum is 64-bit because
            // the top row can be close to MaxInt.
            const int row = CaretRow();
            if (row >= topLine_ && static_cast<long long>(row) <= static_cast<long long>(topLine_) + VisibleLineCount())
                CaretMoved();
            else
                CenterCaretLine();
        } else {
            CaretMoved();
        }
    } else if (active && s.Has(msInsState)) {
        UpdateCaret();
    }
    // Inactive views keep the place they had; SetFocused returns to it.
    if (active) RememberCaret();
    if (OnStateChange && !s.Empty()) OnStateChange(s);
    if ((s.Has(msPositionChanged) || s.Has(msBlockChanged)) && OnSelectionChange) OnSelectionChange();

    const bool scrolled = topLine_ != oldTop || leftCol_ != oldLeft;
    // An edit inside one line repaints that line from the edited column only.
    const auto editedPart = [&] {
        return s.Has(msEdited) && first == last && !s.Has(msCountChanged) &&
               InvalidateLineFrom(first, model.ChangedFromColumn());
    };
    // New line number digits shift the text of every row, so the finer repaint choices below do
    // not apply.
    if (UpdateLineNumberWidth()) {
        if (settings_.WordWrap) WordWrapLines(0, MaxInt, true, false);
        InvalidateAll();
        UpdateCaret();
    } else {
        const bool wide = s.Has(msBlockChanged) || s.Has(msFoundRectChanged) || s.Has(msNeedInvalidate) ||
                          s.Has(msParserChanged);
        const bool oneLine = singleLine && s.Has(msEdited);
        // Edited lines are repainted here unless wrapping already did it.
        const bool edited = s.Has(msEdited) && !oneLine && !repainted;
        if (scrolled) {
            if (wide) {
                InvalidateAll();
            } else {
                if (oneLine) InvalidateRowsOfLine(first, rowsChanged);
                else if (edited && !editedPart()) InvalidateLines(first, last);
                UpdateCaret();
            }
        } else if (wide || oneLine || edited) {
            if (!oneLine || wide) {
                if (wide || !editedPart()) InvalidateLines(first, last);
            } else {
                InvalidateRowsOfLine(first, rowsChanged);
            }
        }
        if (s.Has(msEdited) && s.Has(msCountChanged) && model.LineCountAtStart() < first && settings_.EndOfTextRow)
            InvalidateLines(std::max(model.LineCountAtStart() - 1, 0), first);
    }
    if (s.Has(msCountChanged) || s.Has(msPositionChanged) || s.Has(msEdited) || s.Has(msParserChanged) || scrolled)
        UpdateScrollBars();
    // Last of all, so the handler finds the view already brought up to date.
    if (s.Has(msEdited) && OnChange) OnChange();
}

// False means that the caller has to repaint whole lines: no column is known, lines are wrapped,
// or the line does not exist. True means done, which includes an edit outside the window that
// needs no painting.
bool TMemoView::InvalidateLineFrom(int line, int column) {
    if (column < 0 || settings_.WordWrap || line < 0 || line >= Source().GetLineCount()) return false;
    const TPixelPoint at = TextPosToPixel({column, line});
    const int lh = LineHeight();
    if (at.Y + lh <= 0 || at.Y >= settings_.ClientHeight) return true;  // out of sight
    // One character more to the left: the caret and a glyph's overhang stand there.
    const int left = std::max(TextLeft(), at.X - CharWidth());
    if (left >= settings_.ClientWidth) return true;
    Host().Invalidate({left, std::max(at.Y, 0), settings_.ClientWidth, std::min(at.Y + lh, settings_.ClientHeight)});
    return true;
}

// The end is shown first and the start second, so when both do not fit the start stays in view.
void TMemoView::MakeFoundVisible(const TRect& found) {
    MakePosVisible({found.Right, found.Bottom});
    MakePosVisible({found.Left, found.Top});
}

// ---- text access

std::string TMemoView::GetText() const { return Source().Lines().GetTextStr(); }

void TMemoView::SetText(std::string_view text) {
    try {
        Source().Lines().SetTextStr(text);
    } catch (...) {
    }
}

std::string TMemoView::GetSelText() const {
    const TStrings lines = Source().SelectionView().All();
    std::string out;
    for (size_t i = 0; i < lines.size(); ++i) {
        // Breaks stand only between lines: "ab" and "c" give "ab", CR LF, "c", with none at the
        // end.
        if (i > 0) out += "\r\n";
        out += lines[i];
    }
    return out;
}

void TMemoView::SetSelText(const std::string& text) {
    TCustomMemoSource& model = Source();
    const bool skip = settings_.SkipSelTextUpdate;
    struct Tracking {
        TCustomMemoSource& m;
        bool before;
        // Declared before the transaction and so destroyed after it: the transaction closes while
        // the flag is still as set below, and only then does the earlier value return, also on an
        // exception.
        ~Tracking() { m.LineMarkTrackingOff = before; }
    } tracking{model, model.LineMarkTrackingOff};
    TMemoTransaction t(model, ckReplaceKeepMarks);
    model.LineMarkTrackingOff = skip;
    std::vector<int> marks;
    int top = 0;
    // The marks are read before the deletion, which can remove their lines. The selection's
    // corners may come in either order, hence the minimum and maximum.
    if (skip && model.HasSelection()) {
        const TRect r = model.GetSelectionRect();
        top = std::min(r.Top, r.Bottom);
        for (int line = top; line <= std::max(r.Top, r.Bottom); ++line) marks.push_back(model.GetLineMark(line));
    }
    DeleteSelection();
    model.InsertText(text);
    for (size_t i = 0; i < marks.size(); ++i)
        if (marks[i] != 0) model.SetLineMark(top + static_cast<int>(i), marks[i]);
}

// ---- renderer queries

int TMemoView::RowAtY(int y) const {
    const int lh = LineHeight();
    // Rounds down for points above the window too. With rows of 16 pixels, -1 and -16 give -1 and
    // -17 gives -2; plain division would put -1 in row 0. The sum is 64-bit and clamped, so
    // dragging far outside cannot overflow.
    const int rows = y >= 0 ? y / lh : -((-y + lh - 1) / lh);
    return static_cast<int>(std::clamp<long long>(static_cast<long long>(topLine_) + rows, 0, MaxInt));
}

// Cuts the line's selected columns down to this wrapped row and turns them into cells of the row.
// With Start 80, Length 40 and Indent 4, columns 70 to 100 give cells 4 to 24. A row that the
// selection does not touch gets the default result.
TRowSelection TMemoView::RowSelection(const TRowSegment& segment) const {
    TRowSelection out;
    const TCustomMemoSource& model = Source();
    if (!model.HasSelection()) return out;
    int first = 0, last = 0;
    model.GetSelectionColumns(segment.Line, first, last);
    const long long rowStart = segment.Start;
    // The last row of a line has no right limit, because a selection can run past the text; an
    // earlier row ends where the next begins.
    const long long rowEnd = segment.LastOfLine ? MaxInt : rowStart + segment.Length;
    const long long from = std::max<long long>(first, rowStart);
    const long long to = std::min<long long>(last, rowEnd);
    if (from >= to) return out;
    const long long lineEnd = rowStart + segment.Length;
    auto cell = [&](long long column) {
        return static_cast<int>(std::min<long long>(column - rowStart + segment.Indent, MaxInt));
    };
    out.From = cell(from);
    // An open end stays MaxInt and is not shifted by the row's start and indent.
    out.To = to >= MaxInt ? MaxInt : cell(to);
    out.PastEnd = segment.LastOfLine && to > lineEnd;
    return out;
}

} // namespace editor
