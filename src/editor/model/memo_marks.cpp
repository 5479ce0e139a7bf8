// Bookmarks, hidden lines and the flag bits of line records (read-only lines, folding
// membership, fold start states, gutter images).
#include <algorithm>

#include "editor/model/memo_source.h"

namespace editor {

// ---- bookmarks

void TCustomMemoSource::SetBookmark(int key, TPoint position) {
    // Keys run from 1 to 255; 0 is what the lookups below return for no bookmark.
    if (key <= 0 || key > 255) return;
    TMemoTransaction t(*this, ckSetBookmark);
    // A key marks one place at a time, so its old mark goes first; this also repaints the line it
    // leaves.
    ClearBookmark(key);
    bookmarks_.Add(position.X, position.Y, key);
    InvalidateLine(position.Y);
}

void TCustomMemoSource::ClearBookmark(int key) {
    if (key <= 0) return;
    TMemoTransaction t(*this, ckClearBookmark);
    TMemoBookMark removed;
    if (bookmarks_.RemoveKey(key, &removed)) InvalidateLine(removed.Line);
}

// A missing key gives false and the position (-1, -1), so test the result before using the point.
bool TCustomMemoSource::GetBookmark(int key, TPoint& position) const {
    const TMemoBookMark* b = key > 0 ? bookmarks_.FindKey(key) : nullptr;
    position = b ? TPoint{b->Column, b->Line} : TPoint{-1, -1};
    return b != nullptr;
}

void TCustomMemoSource::GotoBookmark(int key) {
    TPoint p;
    if (!GetBookmark(key, p)) return;
    // The destructor lowers positionJump_ on every way out, even if SetCaretPos throws, so the
    // flag covers just this caret move.
    struct Jump {
        bool& flag;
        ~Jump() { flag = false; }
    } jump{positionJump_};
    positionJump_ = true;
    SetCaretPos(p.X, p.Y);
}

void TCustomMemoSource::ToggleBookmark(int key) {
    if (key <= 0) return;
    TPoint p;
    // Only the line is compared: a mark anywhere on the caret's line is removed, while one on
    // another line is set anew at the caret.
    if (GetBookmark(key, p) && p.Y == caret_.Line) ClearBookmark(key);
    else SetBookmarkAtCaret(key);
}

int TCustomMemoSource::GetBookmarkAtLine(int line) const {
    if (line < 0 || line >= GetLineCount()) return 0;
    const int i = bookmarks_.FirstOnOrAfterLine(line);
    return i < bookmarks_.Count() && bookmarks_[i].Line == line ? bookmarks_[i].Key : 0;
}

// The column range is half open: from 3 to 5 matches columns 3 and 4. The first match in list
// order wins.
int TCustomMemoSource::FindBookmarkInRange(int line, int fromColumn, int toColumn) const {
    for (int i = bookmarks_.FirstOnOrAfterLine(line); i < bookmarks_.Count() && bookmarks_[i].Line == line; ++i)
        if (bookmarks_[i].Column >= fromColumn && bookmarks_[i].Column < toColumn) return bookmarks_[i].Key;
    return 0;
}

// The list receives pointers rather than copies, so use them before bookmarks_ changes again.
void TCustomMemoSource::ListBookmarksInRange(int line, int fromColumn, int toColumn,
                                             std::vector<const TMemoBookMark*>& list) const {
    list.clear();
    for (int i = bookmarks_.FirstOnOrAfterLine(line); i < bookmarks_.Count() && bookmarks_[i].Line == line; ++i)
        if (bookmarks_[i].Column >= fromColumn && bookmarks_[i].Column < toColumn) list.push_back(&bookmarks_[i]);
}

// ---- line flags

bool TCustomMemoSource::IsLineReadOnly(int line) const {
    const TStringItem* item = GetLineItem(line);
    return item && item->HasFlag(lfReadOnly);
}

// A line that does not exist counts as outside.
bool TCustomMemoSource::IsLineOutsideRegion(int line) const {
    const TStringItem* item = GetLineItem(line);
    return !item || !item->HasFlag(lfFoldable);
}

bool TCustomMemoSource::HasGutterImage(int line, int image) const {
    const TStringItem* item = GetLineItem(line);
    // The range check comes before the shift, which is undefined for a negative count; image 3
    // tests the bit of value 8.
    return item && image >= 0 && image <= 15 && ((item->GutterImages >> image) & 1);
}

// Only the record at line gets the flag; lastLine just ends the range reported as changed. The
// result is true only if the flag really changed.
bool TCustomMemoSource::SetLineFlag(int line, int lastLine, bool value, int bit) {
    TStringItem* item = GetLineItem(line);
    if (!item || bit < 0 || bit > 7) return false;
    const TLineFlag flag = static_cast<TLineFlag>(bit);
    if (item->HasFlag(flag) == value) return false;
    item->SetFlag(flag, value);
    TMemoTransaction t(*this, ckLineFlags);
    ExtendChangedRange(line, lastLine);
    State.Include(msBlockChanged);
    return true;
}

void TCustomMemoSource::SetLineInsideRegion(int line, bool inside) {
    TMemoTransaction t(*this, ckLineFlags);
    if (!SetLineFlag(line, MaxInt, inside, lfFoldable)) return;
    bool touched = false;
    if (!inside) {
        // Asked before the next call changes the answer: the line count is reported as changed
        // only if the line was hidden. SetHidden receives true to reveal a line and false to cover
        // it, as in ApplyFoldState.
        touched = hidden_.Contains(line);
        hidden_.SetHidden(line, true);
    } else if (line == 0 || hidden_.Contains(line - 1) || GetFoldState(line - 1) == 0) {
        hidden_.SetHidden(line, false);
        touched = true;
    }
    if (touched) {
        State.Include(msBlockChanged);
        State.Include(msCountChanged);
    }
}

void TCustomMemoSource::SetFoldState(int line, int state) {
    if (!GetLineItem(line)) return;
    // The state is stored first because ApplyFoldState reads it back to choose between showing and
    // hiding.
    store_.SetFoldState(line, state);
    ApplyFoldState(line);
    TMemoTransaction t(*this, ckLineFlags);
    ExtendChangedRange(line, MaxInt);
    State.Include(msBlockChanged);
    State.Include(msCountChanged);
}

// Closing covers the whole region below the line and leaves nested fold flags alone, so reopening
// restores the nested picture. Opening reveals only lines not covered by a nested closed fold.
void TCustomMemoSource::ApplyFoldState(int line) {
    const bool expanded = GetFoldState(line) == 1;
    const TStringItem* next = GetLineItem(line + 1);
    if (!next) return;
    // The first line below sets the region's level; the walk ends at a shallower or non-foldable
    // line.
    const int base = next->FoldLevel;
    bool open = expanded;
    int closedLevel = 0;
    std::vector<int> collected;
    for (int i = line + 1, n = GetLineCount(); i < n; ++i) {
        TStringItem& item = Item(i);
        if (!item.HasFlag(lfFoldable) || item.FoldLevel < base) break;
        if (item.HasFlag(lfExpanded) || item.HasFlag(lfCollapsed)) {
            const bool wasOpen = open;
            if (open) open = item.HasFlag(lfExpanded);
            else open = item.HasFlag(lfExpanded) && item.FoldLevel <= closedLevel;
            if (wasOpen && !open) closedLevel = item.FoldLevel;
        }
        if (!expanded || open || item.FoldLevel == base || item.FoldLevel == closedLevel) collected.push_back(i);
        if (expanded && open && item.HasFlag(lfCollapsed)) {
            item.SetFlag(lfCollapsed, false);
            item.SetFlag(lfExpanded, true);
        }
    }
    if (expanded) {
        for (auto it = collected.rbegin(); it != collected.rend(); ++it) hidden_.SetHidden(*it, true);
    } else {
        for (int i : collected) hidden_.SetHidden(i, false);
    }
}

// Opens only the nearest line above whose state is 0: with such lines at 3 and 8, a call for 12
// opens 8 and leaves 3 closed.
void TCustomMemoSource::ExpandCollapsedAbove(int line) {
    for (int i = line - 1; i >= 0; --i) {
        if (GetFoldState(i) == 0) {
            SetFoldState(i, 1);
            return;
        }
    }
}

} // namespace editor
