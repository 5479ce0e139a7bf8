// Caret copies, tracked positions, the selection with its kinds and view, the
// selection commands and word bounds of the text model.
#include <algorithm>
#include <unordered_set>

#include "editor/model/memo_source.h"
#include "editor/model/sticky_positions.h"

namespace editor {

// ---- tracked positions

TPosition* TCustomMemoSource::CopyPosition(const TPosition& position) {
    // The model owns the copy. Holding it through unique_ptr keeps the returned address valid
    // while the vector grows, and Tracked makes AdjustPositions move it with later edits.
    copies_.push_back(std::make_unique<TPosition>(TPosition{position.Line, position.Column, true}));
    return copies_.back().get();
}

void TCustomMemoSource::FreePosition(TPosition* position) {
    // Done while the position still exists, since its address is what the sticky record is found
    // by.
    ForgetStickyPosition(position);
    auto it = std::find_if(copies_.begin(), copies_.end(), [&](const auto& p) { return p.get() == position; });
    if (it != copies_.end()) copies_.erase(it);
}

void TCustomMemoSource::FreePositions(const std::vector<TPosition*>& positions) {
    if (positions.empty()) return;
    // One pass over the copies: freeing a page's many references one by one moved the
    // list's tail once per reference.
    std::unordered_set<const TPosition*> freed(positions.begin(), positions.end());
    // All marks are dropped before the erase below destroys the positions they refer to.
    for (const TPosition* p : positions) ForgetStickyPosition(p);
    copies_.erase(std::remove_if(copies_.begin(), copies_.end(), [&](const auto& p) { return freed.count(p.get()) > 0; }),
                  copies_.end());
}

// The copy has followed the edits made since it was taken, so the caret returns to the same text
// and not to the old coordinates. The point is read out first because FreePosition destroys the
// copy; the caller's pointer is dead afterwards.
void TCustomMemoSource::RestoreCaret(TPosition* copy) {
    if (!copy) return;
    const TPoint p = copy->Point();
    FreePosition(copy);
    SetCaretPos(p.X, p.Y);
}

// The selection ends are recognised by address, so a CopyPosition of one of them is treated as an
// ordinary position and follows the text even during a block selection.
void TCustomMemoSource::SelectionAdjust(const TPosition& position, bool& allowColumn, bool& allowLine) const {
    if (&position == &selStart_ || &position == &selEnd_) {
        // Column blocks keep their coordinates; stream selections follow the text.
        allowColumn = allowLine = selKind_ != stBlockSel;
    }
}

// Moves the tracked positions after an edit at the caret, which must therefore stand at the edit
// point when this is called. Kinds 1 and 4 insert and delete columns, 2 splits the line, 3 joins
// the next line to it, 5 and 6 remove and insert whole lines. The caret itself is not moved here.
void TCustomMemoSource::AdjustPositions(int editKind, int amount, const std::function<int(int)>& columnMap) {
    const int L = caret_.Line;
    const int C = caret_.Column;
    auto adjust = [&](TPosition& p) {
        if (!p.Tracked || p.Line < L) return;
        bool allowColumn = true, allowLine = true;
        SelectionAdjust(p, allowColumn, allowLine);
        // Text inserted exactly at a stream selection's start or end stays outside it.
        const bool isStart = &p == &selStart_;
        // A sticky position moves when it stands exactly at C, others only when they lie beyond
        // it. With a stream selection over columns 4 to 8, three characters put in at 4 make it 7
        // to 11, while three put in at 8 leave it alone.
        bool sticky = isStart;
        // A marked position stands on the first character of its text (a deletion that takes
        // that character puts it to sleep): text put in right before it pushes it on. Asked
        // only of a position on the edited line: the marks of a page can be many.
        const auto marking = [&p] { return StickyPositionText(&p) && !IsPositionDormant(&p); };
        if (!sticky && p.Line == L && p.Column == C && (editKind == 1 || editKind == 2)) sticky = marking();
        if (editKind == 5 || editKind == 6) {
            // Whole lines at line L: amount lines went (5) or came in before it (6).
            if (!allowLine) return;
            if (editKind == 5) {
                if (p.Line < L + amount) {
                    p.Line = L;
                    p.Column = 0;
                } else {
                    p.Line -= amount;
                }
                return;
            }
            // At the very start of the line: a marked position follows its character down.
            if (p.Line > L || p.Column > 0 || isStart || marking()) p.Line += amount;
            return;
        }
        auto after = [&](int column) { return sticky ? column >= C : column > C; };
        // A columnMap, when given, replaces the plain shift by amount. A deletion never pulls a
        // position left of C: with C = 5 and amount = 4, column 12 becomes 8, but column 7 gives 3
        // and is held at 5.
        if (allowColumn && p.Line == L && after(p.Column)) {
            if (editKind == 1) p.Column = columnMap ? columnMap(p.Column) : p.Column + amount;
            else if (editKind == 4) p.Column = std::max(columnMap ? columnMap(p.Column) : p.Column - amount, C);
        }
        if (allowLine) {
            // Split: with C = 5, a position at column 8 lands at column 3 of the new line. Lines
            // further down move by one with their columns unchanged.
            if (editKind == 2) {
                const bool wasAfter = p.Line == L && after(p.Column);
                if (wasAfter) p.Column -= C;
                if (wasAfter || p.Line > L) p.Line += 1;
            } else if (editKind == 3) {
                // Join: the next line's text now starts at column C, so with C = 12 its column 3
                // becomes 15. Positions on line L at or past C are pinned to the join point, and
                // lines below the joined one move up.
                if (p.Line == L + 1) {
                    p.Column += C;
                    p.Line -= 1;
                } else if (p.Line == L && p.Column >= C) {
                    p.Column = C;
                } else if (p.Line > L + 1) {
                    p.Line -= 1;
                }
            }
        }
        p.Column = std::max(p.Column, 0);
        p.Line = std::max(p.Line, 0);
    };
    adjust(selStart_);
    adjust(selEnd_);
    for (auto& copy : copies_) adjust(*copy);
}

// The copies are moved to the origin, not freed, so pointers handed out by CopyPosition remain
// valid.
void TCustomMemoSource::ResetPositions() {
    TMemoTransaction t(*this, ckResetPositions);
    caret_.Line = caret_.Column = 0;
    selStart_.Line = selStart_.Column = selEnd_.Line = selEnd_.Column = 0;
    for (auto& copy : copies_) copy->Line = copy->Column = 0;
    selKind_ = stNotSelected;
}

// ---- selection state

TRect TCustomMemoSource::GetSelectionRect() const {
    // Left and Top are the start, Right and Bottom the end. How Right is read depends on the kind:
    // a stream selection stops before that column, a block includes it.
    return {selStart_.Column, selStart_.Line, selEnd_.Column, selEnd_.Line};
}

// Stores the corners as given, without ordering them or touching the kind. A reversed rectangle
// counts as empty in IsSelectionEmpty, so callers order it first.
void TCustomMemoSource::SetSelectionRect(const TRect& rect) {
    TMemoTransaction t(*this, ckSelectionRect);
    selStart_.Column = rect.Left;
    selStart_.Line = rect.Top;
    selEnd_.Column = rect.Right;
    selEnd_.Line = rect.Bottom;
}

// Takes the kind as it is: neither the block option nor OnGetSelectionType is consulted, unlike in
// SetSelectionType.
void TCustomMemoSource::SetSelection(TSelectionType kind, int startColumn, int startLine, int endColumn, int endLine) {
    TMemoTransaction t(*this, ckSetSelection);
    selKind_ = kind;
    selStart_.Column = startColumn;
    selStart_.Line = startLine;
    selEnd_.Column = endColumn;
    selEnd_.Line = endLine;
}

void TCustomMemoSource::SetSelectionType(TSelectionType kind) {
    if (kind == selKind_) return;
    TMemoTransaction t(*this, ckSelectionType);
    selKind_ = kind;
    // The kind that remains may differ from the one asked for: under bkBlockSel a request for
    // stStreamSel ends as stBlockSel, unless the handler changes it again.
    AdjustSelectionType(selKind_);
}

// Changes kind in place. "Not selected" is never turned into a selection, and the handler runs
// last, so it can override the block option.
void TCustomMemoSource::AdjustSelectionType(TSelectionType& kind) {
    if (kind == stNotSelected) return;
    switch (blockOption_) {
    case bkNone: kind = stNotSelected; break;
    case bkStreamSel: kind = stStreamSel; break;
    case bkBlockSel: kind = stBlockSel; break;
    case bkBoth: break;
    }
    if (OnGetSelectionType) OnGetSelectionType(*this, kind);
}

void TCustomMemoSource::SetBlockOption(TBlockOption value) {
    if (value == blockOption_) return;
    blockOption_ = value;
    // Works on a local copy: adjusting selKind_ itself would make SetSelectionType see no
    // difference and return without opening its transaction.
    TSelectionType kind = selKind_;
    AdjustSelectionType(kind);
    SetSelectionType(kind);
}

bool TCustomMemoSource::IsSelectionEmpty(TSelectionType kind) const {
    const TRect r = GetSelectionRect();
    switch (kind) {
    case stStreamSel: return r.Bottom < r.Top || (r.Bottom == r.Top && r.Right <= r.Left);
    // Right is inclusive in a block, so Left == Right is one column wide and not empty, whereas
    // the same coordinates in a stream selection hold nothing.
    case stBlockSel: return r.Bottom < r.Top || r.Right < r.Left;
    default: return true;
    }
}

// A stream selection has two edge points, a block four corners. ExtendSelection uses this to
// decide whether the caret continues the selection or starts a new one.
bool TCustomMemoSource::IsAtSelectionEdge(int column, int line) const {
    const TRect r = GetSelectionRect();
    switch (selKind_) {
    case stStreamSel:
        return (column == r.Left && line == r.Top) || (column == r.Right && line == r.Bottom);
    case stBlockSel: return (line == r.Top || line == r.Bottom) && (column == r.Left || column == r.Right);
    default: return true;
    }
}

void TCustomMemoSource::GetSelectionColumns(int line, int& first, int& last) const {
    first = last = 0;
    const TRect r = GetSelectionRect();
    if (selKind_ == stStreamSel) {
        if (line == r.Top && line == r.Bottom) { first = r.Left; last = r.Right; }
        else if (line == r.Top) { first = r.Left; last = MaxInt; }
        else if (line == r.Bottom) { first = 0; last = r.Right; }
        else if (line > r.Top && line < r.Bottom) { first = 0; last = MaxInt; }
    } else if (selKind_ == stBlockSel && line >= r.Top && line <= r.Bottom) {
        first = r.Left;
        // Turns the block's inclusive right column into the exclusive end used here.
        last = r.Right + 1;
    }
}

bool TCustomMemoSource::IsInSelection(int column, int line) const {
    int first = 0, last = 0;
    GetSelectionColumns(line, first, last);
    return first <= column && column < last;
}

TPoint TCustomMemoSource::PosToSelectionPos(TPoint p) const {
    const TRect r = GetSelectionRect();
    if (selKind_ == stStreamSel) return {p.Y == r.Top ? p.X - r.Left : p.X, p.Y - r.Top};
    if (selKind_ == stBlockSel) return {p.X - r.Left, p.Y - r.Top};
    return p;
}

// The inverse of PosToSelectionPos; here the first line is recognised by Y == 0.
TPoint TCustomMemoSource::SelectionPosToPos(TPoint p) const {
    const TRect r = GetSelectionRect();
    if (selKind_ == stStreamSel) return {p.Y == 0 ? p.X + r.Left : p.X, p.Y + r.Top};
    if (selKind_ == stBlockSel) return {p.X + r.Left, p.Y + r.Top};
    return p;
}

// ---- selection view

int TSelectionStrings::Count() const {
    if (!model_.HasSelection()) return 0;
    const TRect r = model_.GetSelectionRect();
    // The bottom line counts even when a stream selection ends at its column 0, and then its entry
    // is an empty string. Reversed rows give 0 instead of a negative count.
    return std::max(r.Bottom - r.Top + 1, 0);
}

foundation::AnsiString TSelectionStrings::Get(int index) const {
    if (index < 0 || index >= Count()) return {};
    const TRect r = model_.GetSelectionRect();
    const int line = r.Top + index;
    const std::string& text = Raw ? model_.store_.RawRef(line) : model_.DisplayRef(line);
    // Raw text keeps tab characters: display columns become stored positions.
    auto pos = [&](int column) {
        return static_cast<size_t>(Raw ? model_.DisplayToStoredColumn(text, column) : column);
    };
    // Cuts the half-open range [from, to) and tolerates columns past the end of the line, where a
    // bare substr would throw.
    auto cut = [&](size_t from, size_t to) {
        if (from >= text.size() || to <= from) return std::string();
        return text.substr(from, std::min(to, text.size()) - from);
    };
    if (model_.SelectionType() == stBlockSel) {
        // Every line of a block comes back at full width. With Left = 4 and Right = 6 the width is
        // 3, so a line of five characters supplies one and gets two blanks.
        const size_t width = static_cast<size_t>(r.Right - r.Left + 1);
        std::string s = cut(pos(r.Left), pos(r.Right + 1));
        if (!Raw && s.size() < width) s.append(width - s.size(), ' ');
        // Raw text is measured in display columns, because one stored tab can fill several and
        // counting characters would pad too much.
        if (Raw && model_.StoredToDisplayColumn(s, static_cast<int>(s.size())) < static_cast<int>(width))
            s.append(width - static_cast<size_t>(model_.DisplayLength(s)), ' ');
        return s;
    }
    // Only the first and last lines are trimmed; the ones between are whole. When both are the
    // same line, "abcdef" with Left 2 and Right 4 gives "cd".
    const bool firstLine = line == r.Top;
    const bool lastLine = line == r.Bottom;
    const size_t from = firstLine ? pos(r.Left) : 0;
    const size_t to = lastLine ? pos(r.Right) : text.size();
    return cut(from, to);
}

TStrings TSelectionStrings::All() const {
    TStrings out;
    const int n = Count();
    out.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) out.push_back(Get(i));
    return out;
}

void TSelectionStrings::Clear() { model_.DeleteSelection(); }

// ---- selection commands

void TCustomMemoSource::ExtendSelection(TSelectionType kind, void (TCustomMemoSource::*move)()) {
    // Resolved once up front, as the branches below differ by kind. If it comes out as
    // stNotSelected, the caret still moves but no selection results.
    AdjustSelectionType(kind);
    TMemoTransaction t(*this, ckExtendSelection);
    // Caret and rectangle are saved before the move: the old caret tells which edge it stood on,
    // and r is written back at the end whatever the move did to the selection.
    const int oldColumn = caret_.Column;
    const int oldLine = caret_.Line;
    TRect r = GetSelectionRect();
    // A block's columns and rows are ordered independently. A stream's ends are whole points and
    // must be swapped as pairs, which is done separately below.
    auto order = [&] {
        if (kind != stBlockSel) return;
        if (r.Left > r.Right) std::swap(r.Left, r.Right);
        if (r.Top > r.Bottom) std::swap(r.Top, r.Bottom);
    };
    if (selKind_ != stNotSelected && IsAtSelectionEdge(oldColumn, oldLine)) {
        if (move) (this->*move)();
        const int c = caret_.Column;
        const int l = caret_.Line;
        if (kind == stBlockSel) {
            // The side the caret stood on moves and the other stays as the anchor. A caret taken
            // from the left edge of 3 to 6 across to 8 gives Left = 8, which order() turns into 6
            // to 8. With equal sides, the direction of the move decides which one gives way.
            if (r.Left == r.Right) (r.Left < c ? r.Right : r.Left) = c;
            else (r.Left < oldColumn ? r.Right : r.Left) = c;
            if (r.Top == r.Bottom) (r.Top < l ? r.Bottom : r.Top) = l;
            else (r.Top < oldLine ? r.Bottom : r.Top) = l;
            order();
        } else {
            // The same anchor rule for whole points. If the caret jumps from the start at column 2
            // past the end at column 5 to column 9, the ends cross and are swapped to 5 to 9.
            if (oldColumn == r.Left && oldLine == r.Top) {
                r.Left = c;
                r.Top = l;
            } else {
                r.Right = c;
                r.Bottom = l;
            }
            if (r.Bottom < r.Top || (r.Bottom == r.Top && r.Right < r.Left)) {
                std::swap(r.Left, r.Right);
                std::swap(r.Top, r.Bottom);
            }
        }
    } else {
        // The caret was not on an edge, so any earlier selection is dropped and the old caret
        // position becomes the anchor.
        r = {oldColumn, oldLine, oldColumn, oldLine};
        if (move) (this->*move)();
        const int c = caret_.Column;
        const int l = caret_.Line;
        if (l == oldLine) (c >= oldColumn ? r.Right : r.Left) = c;
        else if (l < oldLine) { r.Left = c; r.Top = l; }
        else { r.Right = c; r.Bottom = l; }
        order();
    }
    SetSelectionRect(r);
    // Assigned directly because kind was already adjusted on entry; SetSelectionType would ask the
    // handler a second time.
    selKind_ = kind;
}

void TCustomMemoSource::SelectCharLeft() { ExtendSelection(stStreamSel, &TCustomMemoSource::CaretLeft); }
void TCustomMemoSource::SelectCharRight() { ExtendSelection(stStreamSel, &TCustomMemoSource::CaretRight); }
void TCustomMemoSource::SelectLineUp() { ExtendSelection(stStreamSel, &TCustomMemoSource::CaretUp); }
void TCustomMemoSource::SelectLineDown() { ExtendSelection(stStreamSel, &TCustomMemoSource::CaretDown); }
void TCustomMemoSource::SelectWordLeft() { ExtendSelection(stStreamSel, &TCustomMemoSource::WordLeft); }
void TCustomMemoSource::SelectWordRight() { ExtendSelection(stStreamSel, &TCustomMemoSource::WordRight); }
void TCustomMemoSource::SelectToLineStart() { ExtendSelection(stStreamSel, &TCustomMemoSource::JumpToLineStart); }
void TCustomMemoSource::SelectToLineEnd() { ExtendSelection(stStreamSel, &TCustomMemoSource::JumpToLineEnd); }
void TCustomMemoSource::SelectToTextStart() { ExtendSelection(stStreamSel, &TCustomMemoSource::JumpToTextStart); }
void TCustomMemoSource::SelectToTextEnd() { ExtendSelection(stStreamSel, &TCustomMemoSource::JumpToTextEnd); }
void TCustomMemoSource::BlockSelectCharLeft() { ExtendSelection(stBlockSel, &TCustomMemoSource::CaretLeft); }
void TCustomMemoSource::BlockSelectCharRight() { ExtendSelection(stBlockSel, &TCustomMemoSource::CaretRight); }
void TCustomMemoSource::BlockSelectLineUp() { ExtendSelection(stBlockSel, &TCustomMemoSource::CaretUp); }
void TCustomMemoSource::BlockSelectLineDown() { ExtendSelection(stBlockSel, &TCustomMemoSource::CaretDown); }
void TCustomMemoSource::BlockSelectWordLeft() { ExtendSelection(stBlockSel, &TCustomMemoSource::WordLeft); }
void TCustomMemoSource::BlockSelectWordRight() { ExtendSelection(stBlockSel, &TCustomMemoSource::WordRight); }
void TCustomMemoSource::BlockSelectToLineStart() { ExtendSelection(stBlockSel, &TCustomMemoSource::JumpToLineStart); }
void TCustomMemoSource::BlockSelectToLineEnd() { ExtendSelection(stBlockSel, &TCustomMemoSource::JumpToLineEnd); }
void TCustomMemoSource::BlockSelectToTextStart() { ExtendSelection(stBlockSel, &TCustomMemoSource::JumpToTextStart); }
void TCustomMemoSource::BlockSelectToTextEnd() { ExtendSelection(stBlockSel, &TCustomMemoSource::JumpToTextEnd); }
// Without a move, a selection begun away from an edge starts and ends at the caret: empty as a
// stream, one column wide as a block.
void TCustomMemoSource::StartStreamSelection() { ExtendSelection(stStreamSel, nullptr); }
void TCustomMemoSource::StartBlockSelection() { ExtendSelection(stBlockSel, nullptr); }

// Moves only the start; the old end stays until MarkSelectionEnd, so the two may be out of order
// in between. An existing kind is kept, and stream is proposed only when nothing was selected.
void TCustomMemoSource::MarkSelectionStart() {
    TMemoTransaction t(*this, ckMarkSelStart);
    selStart_.Assign(caret_);
    if (selKind_ == stNotSelected) {
        TSelectionType kind = stStreamSel;
        AdjustSelectionType(kind);
        selKind_ = kind;
    }
}

void TCustomMemoSource::MarkSelectionEnd() {
    TMemoTransaction t(*this, ckMarkSelEnd);
    selEnd_.Assign(caret_);
    if (selKind_ == stNotSelected) {
        TSelectionType kind = stStreamSel;
        AdjustSelectionType(kind);
        selKind_ = kind;
    }
}

void TCustomMemoSource::SelectAll() {
    if (blockOption_ == bkNone) return;
    TMemoTransaction t(*this, ckSelectAll);
    ++SelectionKeeping;
    // Lowers the counter on every way out, exceptions included. Being declared after the
    // transaction, it runs before the transaction closes.
    struct Lower {
        int& n;
        ~Lower() { --n; }
    } lower{SelectionKeeping};
    ClearSelection();
    // Each mark copies the caret, so each jump must come before its mark. The caret is left at the
    // end of the text.
    JumpToTextStart();
    MarkSelectionStart();
    JumpToTextEnd();
    MarkSelectionEnd();
}

void TCustomMemoSource::SelectLine() {
    TMemoTransaction t(*this, ckSelectLine);
    // Ending at column 0 of the next line takes in the line break as well; the caret does not
    // move.
    SetSelection(stStreamSel, 0, caret_.Line, 0, caret_.Line + 1);
}

void TCustomMemoSource::JumpToSelectionStart() {
    if (HasSelection()) SetCaretPos(selStart_.Column, selStart_.Line);
}

void TCustomMemoSource::JumpToSelectionEnd() {
    if (HasSelection()) SetCaretPos(selEnd_.Column, selEnd_.Line);
}

void TCustomMemoSource::SelectWordEx(TWordSelectionType type) {
    TMemoTransaction t(*this, ckSelectWord);
    ClearSelection();
    int ws = 0, we = 0;
    // The old selection is already cleared here, so a line without a word leaves nothing selected.
    if (!FindWordBounds(caret_.Column, caret_.Line, ws, we, type)) return;
    const int line = caret_.Line;
    SetCaretPos(we, line);
    // The bounds are 1-based and inclusive: ws - 1 is the 0-based start, and we serves unchanged
    // as the exclusive end. In "foo bar" the word "bar" has bounds 5 and 7 and is selected as 4 to
    // 7.
    SetSelectionRect({ws - 1, line, we, line});
    SetSelectionType(stStreamSel);
}

void TCustomMemoSource::SelectWordAtCaret() {
    TMemoTransaction t(*this, ckSelectWord);
    ClearSelection();
    const int line = caret_.Line;
    const int c = caret_.Column;
    const std::string& text = DisplayRef(line);
    const int len = static_cast<int>(text.size());
    const bool ctrl = CtrlKeyDown();
    // On a break character, the run of breaks from the caret onwards is selected and the caret
    // stays where it is.
    if (c < len && IsWordBreak(text[static_cast<size_t>(c)], ctrl)) {
        int s = c;
        while (s < len && IsWordBreak(text[static_cast<size_t>(s)], ctrl)) ++s;
        SetSelectionRect({c, line, s, line});
        SetSelectionType(stStreamSel);
        return;
    }
    int ws = 0, we = 0;
    if (!FindWordBounds(c, line, ws, we, wsWordWithSpace) && !FindWordBounds(c, line, ws, we, wsUntilNextWord)) return;
    // Starts at the caret, not at the word's start: column 2 of "hello world" selects 2 to 6,
    // "llo" with its blank.
    SetSelectionRect({c, line, we, line});
    SetSelectionType(stStreamSel);
    SetCaretPos(we, line);
}

// ---- words

bool TCustomMemoSource::IsDelimiter(std::string_view text, int position) const {
    // The position is 1-based, and places before or after the text are not delimiters.
    if (position < 1 || position > static_cast<int>(text.size())) return false;
    return delimiterSet_.test(static_cast<unsigned char>(text[static_cast<size_t>(position - 1)]));
}

bool TCustomMemoSource::IsWordBreak(char c) const { return IsWordBreak(c, CtrlKeyDown()); }

// '#' never breaks a word, even if it is in the delimiter set. With Ctrl down, '!' and '?' always
// break and '$' never does, so "$FF" stays whole although the default delimiter list contains '$'.
bool TCustomMemoSource::IsWordBreak(char c, bool ctrl) const {
    if (c == '#') return false;
    if (ctrl) {
        if (c == '!' || c == '?') return true;
        if (c == '$') return false;
    }
    // The cast matters where char is signed: a byte above 127 would otherwise become a huge index.
    return delimiterSet_.test(static_cast<unsigned char>(c));
}

// Finds the word at or before the column, or failing that the first one after it. The bounds are
// 1-based and inclusive; both are 0 when the result is false.
bool TCustomMemoSource::FindWordBounds(int column, int line, int& wordStart, int& wordEnd,
                                       TWordSelectionType type) const {
    wordStart = wordEnd = 0;
    const std::string& text = DisplayRef(line);
    const int len = static_cast<int>(text.size());
    if (len == 0) return false;
    auto at = [&](int i) { return text[static_cast<size_t>(i - 1)]; };  // 1-based
    // The keyboard is asked once for the whole scan, not once per character.
    const bool ctrl = CtrlKeyDown();
    auto isBreak = [&](int i) { return IsWordBreak(at(i), ctrl); };
    // Converts the 0-based column to a 1-based index; a column past the end looks at the last
    // character.
    int i = std::min(column + 1, len);
    const int remembered = i;
    while (i > 0 && isBreak(i)) --i;
    if (i > 0) {
        while (i > 1 && !isBreak(i - 1)) --i;
    } else {
        // Only breaks were found to the left, so the search restarts to the right: for "  foo" at
        // column 0 it goes from 1 to 3. If the rest is breaks too, i passes len and the bounds
        // stay 0.
        i = remembered;
        while (i <= len && isBreak(i)) ++i;
    }
    if (i <= len) {
        wordStart = i;
        while (i < len && !isBreak(i + 1)) ++i;
        // The kind affects only the end. In "foo,  bar" the word ends at 3; wsWordWithSpace adds
        // nothing since a comma follows, while wsUntilNextWord runs on to 6.
        if (type == wsWordWithSpace) {
            if (i < len && at(i + 1) == ' ') ++i;
        } else if (type == wsUntilNextWord) {
            while (i < len && isBreak(i + 1)) ++i;
        }
        wordEnd = i;
    }
    // Equal bounds above 0 are a word of one character; 0 and 0 mean none was found.
    return wordStart < wordEnd || (wordStart == wordEnd && wordStart > 0);
}

foundation::AnsiString TCustomMemoSource::GetWordAt(int column, int line) const {
    int ws = 0, we = 0;
    if (!FindWordBounds(column, line, ws, we, wsWordOnly)) return {};
    return DisplayRef(line).substr(static_cast<size_t>(ws - 1), static_cast<size_t>(we - ws + 1));
}

// A fixed set that ignores the configured delimiters. Bytes from 128 up count as word characters,
// so non-ASCII letters don't split a word.
bool TCustomMemoSource::IsWordChar(char c) {
    const unsigned char u = static_cast<unsigned char>(c);
    return (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u == '_' || u >= 128;
}

} // namespace editor
