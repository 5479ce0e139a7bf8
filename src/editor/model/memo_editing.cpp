// The five editing primitives of the text model (move the caret, insert at the caret,
// delete at the caret, break and join lines) and the caret commands built on them.
#include <algorithm>
#include <cstring>

#include "editor/model/column_index.h"
#include "editor/model/kept_positions.h"
#include "editor/model/memo_source.h"
#include "editor/model/sticky_positions.h"

namespace editor {

namespace {

bool IsFour(char c) { return c == '"' || c == '(' || c == ')' || c == '<'; }

// The tab whose display expansion covers column: [start, end). False when the column
// does not lie on a tab.
bool TabSpanAt(const TCustomMemoSource& m, std::string_view text, int column, int& start, int& end) {
    if (column < 0 || text.find('\t') == std::string_view::npos) return false;
    int d = 0;
    for (char c : text) {
        const int next = c == '\t' ? m.NextTabStop(d) : d + 1;
        if (column < next) {
            if (c != '\t') return false;
            start = d;
            end = next;
            return true;
        }
        d = next;
    }
    return false;
}

struct FlagScope {
    bool& flag;
    bool old;
    FlagScope(bool& f, bool value) : flag(f), old(f) { flag = value; }
    ~FlagScope() { flag = old; }
};

} // namespace

bool TCustomMemoSource::IsLineWritable(int line) const { return !GetReadOnly() && !IsLineReadOnly(line); }

void TCustomMemoSource::LeaveLine(bool) {
    // Trailing blanks are never trimmed when the caret leaves a line; from now on they
    // are kept everywhere.
    KeepTrailingBlanks = true;
}

// ---- MoveCaret

void TCustomMemoSource::MoveCaret(int lineDelta, int columnDelta) {
    if (VerticalMoveHook) VerticalMoveHook(*this, lineDelta, columnDelta);
    int line = std::max(caret_.Line + lineDelta, 0);
    int column = std::max(caret_.Column + columnDelta, 0);
    if (!HasOption(soBeyondFileEnd)) line = std::min(line, std::max(GetLineCount() - 1, 0));
    const std::string& text = store_.RawRef(line);
    if (HasOption(soLimitEOL)) column = std::min(column, DisplayLength(text));
    int ts = 0, te = 0;
    if (HasOption(soCursorAlwaysOnTabs) && TabSpanAt(*this, text, column, ts, te) && column > ts)
        column = (column - ts < te - column) ? ts : te;
    if (FoldCaptionsOn && line < GetLineCount()) {
        const std::string& caption = Item(line).FoldCaption();
        const int captionLength = caption.empty() ? 3 : static_cast<int>(caption.size());
        const int end = DisplayLength(text);
        const int into = column - end;
        if (into > 0 && into < captionLength) column = into <= captionLength / 2 ? end : end + captionLength;
    }
    lineDelta = line - caret_.Line;
    columnDelta = column - caret_.Column;
    if (lineDelta == 0 && columnDelta == 0 && !positionJump_) return;

    TMemoTransaction t(*this, ckCaretMove);
    if (lineDelta != 0) LeaveLine(true);
    if (allowUndo_ && !noCaretRecords_) {
        if (changeKind_ == ckInsertAtCaret || !HasOption(soUndoOnlyChanges)) {
            if (TUndoRecord* r = AddUndoRecord(utCaret)) {
                r->A = lineDelta;
                r->B = columnDelta;
            }
        } else if (changeKind_ == ckCaretMove) {
            AddUndoRecord(utPositionMark);
        }
    }
    caret_.Line = line;
    caret_.Column = column;
}

void TCustomMemoSource::SetCaretPos(int column, int line) {
    FlagScope absolute(absoluteMove_, true);
    MoveCaret(line - caret_.Line, column - caret_.Column);
}

// ---- InsertAtCaret
// A tab left in a line while tabs are not kept stays a tab: every column conversion
// handles it, and turning the line into blanks here could not be undone.

bool TCustomMemoSource::InsertAtCaret(const std::string& text) {
    lastInsertLength_ = 0;
    if (text.empty() || GetReadOnly()) return false;
    if (caret_.Line < GetLineCount() && !IsLineWritable(caret_.Line)) return false;
    TMemoTransaction t(*this, ckInsertAtCaret);
    const int C = caret_.Column;
    const int L = caret_.Line;
    const uint64_t stampBefore = store_.TextStamp();
    if (L >= GetLineCount()) {
        // Lines up to the caret are added as recorded line breaks, so that undo takes
        // them away again. (A single line in an empty text goes with its last character.)
        if (GetLineCount() == 0) store_.Add({});
        while (L >= GetLineCount()) {
            const int last = GetLineCount() - 1;
            SetCaretPos(DisplayLength(store_.RawRef(last)), last);
            BreakLine();
        }
        SetCaretPos(C, L);
    }

    std::string& s = store_.MutableText(L);
    const int before = DisplayLength(s);
    const int pad = std::max(C - before, 0);
    if (pad > 0) s.append(static_cast<size_t>(pad), ' ');
    const int oldDisplay = before + pad;

    // A column inside a tab's expansion: the text goes in front of the tab, led by the
    // blanks up to the column, and the tab re-expands after it.
    int position = DisplayToStoredColumn(s, C);
    int prefix = 0;
    int ts = 0, te = 0;
    if (TabSpanAt(*this, s, C, ts, te) && C > ts) prefix = C - ts;
    std::string inserted = prefix > 0 ? std::string(static_cast<size_t>(prefix), ' ') + text : text;
    // A tab after the insertion may absorb the typed width: the text before that tab
    // still moves, so tracked positions are moved by stored offsets, not by one amount.
    const bool tabAfter = s.find('\t', static_cast<size_t>(position)) != std::string::npos;
    const std::string oldText = tabAfter ? s : std::string();
    NoteLineEdit(L, std::min(position, static_cast<int>(s.size()) - pad));
    store_.KeepsTextOutside(L, std::min(position, static_cast<int>(s.size()) - pad),
                            pad > 0 ? 0 : static_cast<int>(s.size()) - position);
    s.insert(static_cast<size_t>(position), inserted);
    const int newDisplay = DisplayLength(s);
    const int added = newDisplay - oldDisplay;
    const int textLength = static_cast<int>(text.size());
    lastInsertLength_ = text.find('\t') != std::string::npos ? added : textLength;
    if (ParserKeepsAttributes()) {
        // Attribute data: the inserted characters take the preset for typed text.
        std::string& a = Item(L).Attributes;
        const size_t oldSize = s.size() - inserted.size();
        if (a.size() != oldSize) a.resize(oldSize, '\0');
        const int preset = colouring_.ContinueAttribute;
        a.insert(static_cast<size_t>(position), inserted.size(), static_cast<char>(preset >= 0 ? preset : 0));
    } else if (!Item(L).Attributes.empty()) {
        // The colours of the text after it move along (a long line is coloured again only
        // around the change).
        std::string& a = Item(L).Attributes;
        const size_t oldSize = s.size() - inserted.size();
        if (a.size() != oldSize || pad > 0) a.resize(oldSize, '\0');
        a.insert(static_cast<size_t>(position), inserted.size(), '\0');
    }

    if (allowUndo_) {
        // Blanks that filled up to the caret count as inserted, so that undo takes them
        // away as well and gives the line back byte for byte.
        const int extra = prefix + pad;
        const int insertedLength = textLength + extra;
        if (extra == 0) {
            if (TUndoRecord* r = AddUndoRecord(utInsert)) r->A = insertedLength;
        } else {
            BeginUndoGroup();
            if (TUndoRecord* r = AddUndoRecord(utCaret)) r->B = -extra;
            if (TUndoRecord* r = AddUndoRecord(HasOption(soUndoOnlyChanges) ? utInsertOnlyChanges : utInsert)) {
                r->A = insertedLength;
                r->X = C - extra;
            }
            if (TUndoRecord* r = AddUndoRecord(utCaret)) r->B = extra;
            if (HasOption(soUndoOnlyChanges)) AddUndoRecord(utInsert);
            EndUndoGroup();
        }
    }
    if (!LineMarkTrackingOff) bookmarks_.ShiftColumns(L, C, added);
    if (tabAfter) {
        const std::string& now = store_.RawRef(L);
        const int grown = static_cast<int>(inserted.size());
        AdjustPositions(1, added, [&](int column) {
            const int q = DisplayToStoredColumn(oldText, column);
            return StoredToDisplayColumn(now, q >= position ? q + grown : q);
        });
    } else {
        AdjustPositions(1, added);
    }
    UpdateLongestAfterInsert(L, ReparseLine(L), before, stampBefore);
    return true;
}

int TCustomMemoSource::InsertColoured(const std::string& text, const std::string&) {
    // Attribute strings become document data only with an attribute parser; until then
    // the inserted text is coloured by re-parsing.
    InsertAtCaret(text);
    return lastInsertLength_;
}

// ---- DeleteAtCaret

void TCustomMemoSource::DeleteAtCaret(int count) {
    if (count <= 0 || caret_.Line >= GetLineCount() || !IsLineWritable(caret_.Line)) return;
    const std::string& text = store_.RawRef(caret_.Line);
    const int C = caret_.Column;
    const int L = caret_.Line;
    const int oldLength = DisplayLength(text);
    if (C >= oldLength) return;
    const uint64_t stampBefore = store_.TextStamp();
    TMemoTransaction t(*this, ckDeleteAtCaret);
    int ts = 0, te = 0;
    if (TabSpanAt(*this, text, C, ts, te) && C > ts) {
        // Turn the part of the tab left of the caret into blanks first.
        const int k = C - ts;
        BeginUndoGroup();
        struct EndGroup {
            TCustomMemoSource& m;
            ~EndGroup() { m.EndUndoGroup(); }
        } endGroup{*this};
        MoveCaret(0, -k);
        InsertAtCaret(std::string(static_cast<size_t>(k), ' '));
        MoveCaret(0, k);
        DoDeleteAtCaret(count);
    } else {
        DoDeleteAtCaret(count);
    }
    if (!UpdateLongestForLine(L, oldLength, stampBefore)) RecalcLongestLine();
}

void TCustomMemoSource::DoDeleteAtCaret(int count) {
    const int L = caret_.Line;
    const int C = caret_.Column;
    if (L >= GetLineCount()) return;
    std::string& s = store_.MutableText(L);
    const int P = DisplayToStoredColumn(s, C);
    if (P >= static_cast<int>(s.size())) return;
    const size_t n = std::min(static_cast<size_t>(count), s.size() - static_cast<size_t>(P));
    store_.KeepsTextOutside(L, P, static_cast<int>(s.size() - static_cast<size_t>(P) - n));
    const int width = StoredToDisplayColumn(s, P + static_cast<int>(n)) - StoredToDisplayColumn(s, P);
    std::string deleted = s.substr(static_cast<size_t>(P), n);
    // A tab after the deleted text releases width: see InsertAtCaret.
    const bool tabAfter = s.find('\t', static_cast<size_t>(P) + n) != std::string::npos;
    const std::string oldText = tabAfter ? s : std::string();
    // Marked positions inside the deleted text, and those right after it, end at its start:
    // the record keeps where they stood, for putting the text back in front of them does
    // not move them unless they mark the very text that follows. Those whose text goes
    // sleep with it: else one would mark whatever slides under it (an identical stand-in),
    // and only the undo that brings their text back wakes them.
    std::vector<TKeptPosition> swallowed;
    std::vector<const TPosition*> asleep;
    for (const auto& copy : copies_) {
        const std::string* marked = copy->Line == L ? StickyPositionText(copy.get()) : nullptr;
        if (!marked) continue;
        const int at = DisplayToStoredColumn(s, copy->Column) - P;
        if (at < 0 || static_cast<size_t>(at) > n) continue;
        const bool dormant = IsPositionDormant(copy.get());
        if (static_cast<size_t>(at) < n && !dormant) asleep.push_back(copy.get());
        if (allowUndo_) swallowed.push_back({static_cast<size_t>(at), 0, StickyPositionId(copy.get()), dormant});
    }
    for (const TPosition* q : asleep) SetPositionDormant(q, true);
    NoteLineEdit(L, P);
    s.erase(static_cast<size_t>(P), n);
    TStringItem& item = Item(L);
    std::string deletedAttributes;
    if (ParserKeepsAttributes() && item.Attributes.size() > static_cast<size_t>(P)) {
        // Attribute data goes with its characters (and comes back with them on undo).
        const size_t m = std::min(n, item.Attributes.size() - static_cast<size_t>(P));
        deletedAttributes = item.Attributes.substr(static_cast<size_t>(P), m);
        item.Attributes.erase(static_cast<size_t>(P), m);
    } else if (item.Attributes.size() == s.size() + n) {
        // The colours of the text after it move along (see InsertAtCaret).
        item.Attributes.erase(static_cast<size_t>(P), n);
    }
    if (item.Attributes.size() > s.size()) item.Attributes.resize(s.size());
    if (allowUndo_) {
        if (TUndoRecord* r = AddUndoRecord(utDelete)) {
            r->S1 = std::move(deleted);
            r->S2 = std::move(deletedAttributes);
            KeepPositions(*r, swallowed);
        }
    }
    if (GetLineCount() == 1 && store_.RawRef(0).empty()) {
        // An empty text has no lines.
        store_.Delete(0);
        LinesChanged(0, 0);
    }
    if (tabAfter) {
        const std::string& now = store_.RawRef(L);
        const int removed = static_cast<int>(n);
        AdjustPositions(4, width, [&](int column) {
            const int q = DisplayToStoredColumn(oldText, column);
            return StoredToDisplayColumn(now, q >= P + removed ? q - removed : std::min(q, P));
        });
    } else {
        AdjustPositions(4, width);
    }
    if (!LineMarkTrackingOff) bookmarks_.ShiftColumns(L, C + width - 1, -width);
    ReparseLine(L);
}

// ---- BreakLine and JoinLines

void TCustomMemoSource::ExpandIfCollapsed(int line) {
    if (GetFoldState(line) == 0) SetFoldState(line, 1);
}

void TCustomMemoSource::BreakLine() {
    if (GetReadOnly()) return;
    const int L = caret_.Line;
    if (L >= std::max(GetLineCount(), 1)) return;
    if (L < GetLineCount() && !IsLineWritable(L)) return;
    TMemoTransaction t(*this, ckBreakLine);
    if (GetLineCount() == 0) store_.Add({});
    const int C = caret_.Column;
    ExpandIfCollapsed(L);

    std::string& s = store_.MutableText(L);
    const bool wasEmpty = s.empty();
    const size_t P = static_cast<size_t>(DisplayToStoredColumn(s, C));
    std::string tail;
    if (s.size() > P) {
        tail = s.substr(P);
        s.resize(P);
    }
    std::string tailAttributes;
    if (Item(L).Attributes.size() > P) {
        tailAttributes = Item(L).Attributes.substr(P);
        Item(L).Attributes.resize(P);
    }
    store_.Insert(L + 1, std::move(tail));
    Item(L + 1).Attributes = std::move(tailAttributes);
    // The break that ended the line now ends its tail; the new one is the usual kind,
    // or the kind an undone join took away.
    Item(L + 1).BreakKind = Item(L).BreakKind;
    Item(L).BreakKind = nextBreakKind_;
    nextBreakKind_ = lbUsual;
    if (!LineMarkTrackingOff) {
        // Shift first: the region marking below may add the new line to the hidden list.
        hidden_.ShiftLines(L, 1);
        bookmarks_.ShiftLines(L, C, 1);
        bookmarks_.ShiftColumns(L + 1, C - 1, -C);
    }
    TStringItem& above = Item(L);
    if (GetFoldState(L) != 2 || above.HasFlag(lfFoldable)) {
        const uint16_t level = above.FoldLevel;
        SetLineInsideRegion(L + 1, true);
        Item(L + 1).FoldLevel = level;
    }
    if (C == 0) Item(L + 1).TakeAnnotation(Item(L));
    ReparseLine(L);
    if (C == 0 || wasEmpty) MoveLineMarks(L, L + 1);
    if (trackLongest_) {
        if (longestIndex_ == L) RecalcLongestLine();
        else if (longestIndex_ > L) ++longestIndex_;
    }
    if (allowUndo_) AddUndoRecord(utBreak);
    if (!undoing_) LeaveLine(true);
    AdjustPositions(2, 0);
    LinesChanged(L, MaxInt);
}

void TCustomMemoSource::InsertLineBreak() { BreakLine(); }

void TCustomMemoSource::JoinLines() {
    const int L = caret_.Line;
    const int C = caret_.Column;
    if (L < 0 || L >= GetLineCount() - 1) return;
    if (!IsLineWritable(L) || !IsLineWritable(L + 1)) return;
    const std::string& current = store_.RawRef(L);
    const std::string display = current;
    const size_t P = static_cast<size_t>(DisplayToStoredColumn(display, C));
    const bool cut = undoing_ && P < display.size() &&
                     display.find_first_not_of(' ', P) == std::string::npos;
    if (!cut && P < display.size()) return;

    TMemoTransaction t(*this, ckJoinLines);
    ExpandIfCollapsed(L);
    ExpandIfCollapsed(L + 1);
    std::string& s = store_.MutableText(L);
    s = display;
    if (cut) s.resize(P);
    // Blanks up to the caret column. A join that undoes a break never pads: the break
    // left the line as it was. Otherwise the padding is recorded as an insertion, so
    // that undoing the join takes it away again.
    const int pad = undoing_ ? 0 : static_cast<int>(P) - static_cast<int>(s.size());
    if (pad > 0) {
        s.append(static_cast<size_t>(pad), ' ');
        if (allowUndo_) {
            BeginUndoGroup();
            if (TUndoRecord* r = AddUndoRecord(utCaret)) r->B = -pad;
            if (TUndoRecord* r = AddUndoRecord(HasOption(soUndoOnlyChanges) ? utInsertOnlyChanges : utInsert)) {
                r->A = pad;
                r->X = C - pad;
            }
            if (TUndoRecord* r = AddUndoRecord(utCaret)) r->B = pad;
            if (HasOption(soUndoOnlyChanges)) AddUndoRecord(utInsert);
            EndUndoGroup();
        }
    }
    const size_t joinAt = s.size();
    s += store_.RawRef(L + 1);
    TStringItem& item = Item(L);
    if (!item.Attributes.empty() || !Item(L + 1).Attributes.empty()) {
        const char fill = item.Attributes.empty() ? '\0' : item.Attributes.back();
        item.Attributes.resize(joinAt, fill);
        item.Attributes += Item(L + 1).Attributes;
    }
    if (C == 0) item.TakeAnnotation(Item(L + 1));
    // The joined line ends with the break of the line it took in.
    const uint8_t removedBreak = item.BreakKind;
    item.BreakKind = Item(L + 1).BreakKind;
    TransferLineMarks(L + 1, L);
    store_.Delete(L + 1);
    if (GetLineCount() == 1 && store_.RawRef(0).empty()) store_.Delete(0);
    if (!LineMarkTrackingOff) {
        bookmarks_.ShiftColumns(L + 1, 0, C);
        bookmarks_.ShiftLines(L, MaxInt, -1);
        hidden_.ShiftLines(L, -1);
    }
    if (allowUndo_) {
        if (TUndoRecord* r = AddUndoRecord(utJoin)) {
            r->A = removedBreak;
            // Marked positions at the start of the line taken in end at the join, beside
            // any at the end of this line: the record tells them apart.
            std::vector<TKeptPosition> lower;
            for (const auto& copy : copies_)
                if (copy->Line == L + 1 && copy->Column == 0)
                    if (StickyPositionText(copy.get()))
                        lower.push_back({0, 1, StickyPositionId(copy.get()), IsPositionDormant(copy.get())});
            KeepPositions(*r, lower);
        }
    }
    AdjustPositions(3, 0);
    LinesChanged(L, MaxInt);
    if (trackLongest_) {
        const int len = GetLineDisplayLength(L);
        if (len <= longestLength_) {
            if (longestIndex_ > L) --longestIndex_;
        } else {
            longestLength_ = len;
            longestIndex_ = L;
        }
    }
}

// ---- whole lines

bool TCustomMemoSource::ReplaceInPlace(const std::vector<TInPlaceRun>& runs) {
    if (runs.empty() || GetReadOnly()) return false;
    for (const TInPlaceRun& run : runs) {
        if (run.Line < 0 || run.Line >= GetLineCount() || !IsLineWritable(run.Line) || run.Column < 0) return false;
        const std::string& text = store_.RawRef(run.Line);
        const size_t at = static_cast<size_t>(run.Column);
        if (at + run.Text.size() > text.size() || run.Text.find_first_of("\t\r\n") != std::string::npos ||
            std::memchr(text.data() + at, '\t', run.Text.size()))
            return false;
    }
    TMemoTransaction t(*this, ckReplaceInPlace);
    TUndoRecord* record = allowUndo_ ? AddUndoRecord(utInPlace) : nullptr;
    if (record) {
        record->A = static_cast<int32_t>(runs.size());
        record->S2.reserve(runs.size() * 3 * sizeof(int32_t));
    }
    int first = MaxInt, last = -1;
    for (const TInPlaceRun& run : runs) {
        std::string& text = store_.MutableText(run.Line);
        const size_t at = static_cast<size_t>(run.Column);
        if (record) {
            record->S1.append(text, at, run.Text.size());
            const int32_t fields[3] = {run.Line, run.Column, static_cast<int32_t>(run.Text.size())};
            record->S2.append(reinterpret_cast<const char*>(fields), sizeof fields);
        }
        text.replace(at, run.Text.size(), run.Text);
        first = std::min(first, run.Line);
        last = std::max(last, run.Line);
    }
    colouring_.LinesRecoloured();
    LinesChanged(first, last);
    const TInPlaceRun& head = runs.front();
    SetCaretPos(StoredToDisplayColumn(store_.RawRef(head.Line), head.Column + static_cast<int>(head.Text.size())), head.Line);
    return true;
}

// The runs an undo record packs: `r.A` runs, each three int32 fields in `r.S2` (two of the
// run's own, then its text's length) and its text in `r.S1`, one after another.
template <typename Run, typename Fill>
std::vector<Run> UnpackRuns(const TUndoRecord& r, Fill fill) {
    std::vector<Run> runs(static_cast<size_t>(std::max(r.A, 0)));
    size_t from = 0;
    for (size_t k = 0; k < runs.size() && (k + 1) * 3 * sizeof(int32_t) <= r.S2.size(); ++k) {
        int32_t fields[3];
        std::memcpy(fields, r.S2.data() + k * sizeof fields, sizeof fields);
        fill(runs[k], fields[0], fields[1]);
        runs[k].Text = r.S1.substr(from, static_cast<size_t>(fields[2]));
        from += static_cast<size_t>(fields[2]);
    }
    return runs;
}

std::vector<TCustomMemoSource::TInPlaceRun> InPlaceRuns(const TUndoRecord& r) {
    return UnpackRuns<TCustomMemoSource::TInPlaceRun>(r, [](TCustomMemoSource::TInPlaceRun& run, int32_t line, int32_t column) {
        run.Line = line;
        run.Column = column;
    });
}

bool TCustomMemoSource::ReplaceRunsInLine(int line, const std::vector<TLineRun>& runs, bool replay) {
    if (runs.empty() || GetReadOnly() || ParserKeepsAttributes()) return false;
    if (line < 0 || line >= GetLineCount() || !IsLineWritable(line)) return false;
    const std::string& old = store_.RawRef(line);
    int end = 0;  // of the run before
    for (const TLineRun& run : runs) {
        // A tab put back by undo is the line's own stored tab; a new one is left to the
        // primitives, which store it as the options say.
        if (run.Column < end || run.Length < 0 || static_cast<size_t>(run.Column) + static_cast<size_t>(run.Length) > old.size() ||
            run.Text.find_first_of(replay ? "\r\n" : "\t\r\n") != std::string::npos)
            return false;
        end = run.Column + run.Length;
    }
    // Which run's old text a column lies in or after: the runs ascend.
    const auto runAt = [&](int column) {
        return static_cast<size_t>(std::upper_bound(runs.begin(), runs.end(), column,
                                                    [](int c, const TLineRun& run) { return c < run.Column; }) -
                                   runs.begin());
    };
    if (!replay) {
        // References near the runs are left to the primitives: a marked position in text that
        // goes sleeps and its undo wakes it where it stood, a reference made across a run is
        // marked, and a reference put in may be marked afterwards (its mark must not fall
        // inside a run that its undo takes out).
        for (const TLineRun& run : runs) {
            const size_t from = run.Column >= 10 ? static_cast<size_t>(run.Column) - 10 : 0;
            const std::string_view near(old.data() + from, static_cast<size_t>(run.Column + run.Length) - from);
            if (run.Text.find('&') != std::string::npos || near.find('&') != std::string_view::npos) return false;
        }
        const TColumnIndex columns(*this, old);
        for (const auto& copy : copies_) {
            if (copy->Line != line || !StickyPositionText(copy.get())) continue;
            const int stored = columns.Stored(copy->Column);
            const size_t k = runAt(stored);
            if (k > 0 && stored <= runs[k - 1].Column + runs[k - 1].Length) return false;
        }
    }

    TMemoTransaction t(*this, ckReplaceRunsInLine);
    const uint64_t stampBefore = store_.TextStamp();
    // Positions and marks are in display columns, the runs in stored ones: the tabs of the
    // line before and after the change map between them.
    const TColumnIndex oldColumns(*this, old);
    const int oldLength = DisplayLength(old);
    // Each run's start in the new line, and the change of length up to it.
    std::vector<int> shifts(runs.size() + 1, 0);
    for (size_t k = 0; k < runs.size(); ++k)
        shifts[k + 1] = shifts[k] + static_cast<int>(runs[k].Text.size()) - runs[k].Length;
    TUndoRecord* record = allowUndo_ ? AddUndoRecord(utLineRuns) : nullptr;
    std::string made;
    made.reserve(old.size() + static_cast<size_t>(std::max(shifts.back(), 0)));
    size_t copied = 0;
    for (size_t k = 0; k < runs.size(); ++k) {
        const TLineRun& run = runs[k];
        made.append(old, copied, static_cast<size_t>(run.Column) - copied);
        made += run.Text;
        copied = static_cast<size_t>(run.Column + run.Length);
        if (record) {
            record->S1.append(old, static_cast<size_t>(run.Column), static_cast<size_t>(run.Length));
            const int32_t fields[3] = {run.Column + shifts[k], static_cast<int32_t>(run.Text.size()), run.Length};
            record->S2.append(reinterpret_cast<const char*>(fields), sizeof fields);
        }
    }
    made.append(old, copied, std::string::npos);
    if (record) {
        record->A = static_cast<int32_t>(runs.size());
        record->Y = line;
    }
    NoteLineEdit(line, runs.front().Column);
    store_.MutableText(line) = std::move(made);
    if (!Item(line).Attributes.empty()) Item(line).Attributes.resize(store_.RawRef(line).size(), '\0');

    // Positions as the deletions and insertions one by one would leave them.
    const TColumnIndex newColumns(*this, store_.RawRef(line));
    const auto moved = [&](int column, bool keepsItsCharacter) {
        const int stored = oldColumns.Stored(column);
        const size_t k = runAt(stored);
        if (k == 0) return newColumns.Display(stored);
        const TLineRun& run = runs[k - 1];
        const int runEnd = run.Column + run.Length;
        if (stored > runEnd || (stored == runEnd && keepsItsCharacter)) return newColumns.Display(stored + shifts[k]);
        return newColumns.Display(run.Column + shifts[k - 1]);
    };
    const auto adjust = [&](TPosition& p, bool keepsItsCharacter) {
        if (p.Tracked && p.Line == line) p.Column = moved(p.Column, keepsItsCharacter);
    };
    adjust(selStart_, true);
    adjust(selEnd_, false);
    for (auto& copy : copies_)
        if (copy->Line == line) adjust(*copy, StickyPositionText(copy.get()) != nullptr);
    // A mark after a run moves with the text; one inside its old text ends after its new
    // text, where the deletion and the insertion at its start put it.
    if (!LineMarkTrackingOff)
        bookmarks_.MapColumns(line, [&](int column) {
            const int stored = oldColumns.Stored(column);
            const size_t k = runAt(stored);
            if (k == 0) return newColumns.Display(stored);
            const TLineRun& run = runs[k - 1];
            if (stored >= run.Column + run.Length) return newColumns.Display(stored + shifts[k]);
            return newColumns.Display(stored + shifts[k - 1] + static_cast<int>(run.Text.size()));
        });
    const bool endStateChanged = ReparseLine(line);
    LinesChanged(line, line);
    if (shifts.back() >= 0) UpdateLongestAfterInsert(line, endStateChanged, oldLength, stampBefore);
    else if (!UpdateLongestForLine(line, oldLength, stampBefore)) RecalcLongestLine();
    SetCaretPos(newColumns.Display(runs.front().Column + static_cast<int>(runs.front().Text.size())), line);
    return true;
}

std::vector<TCustomMemoSource::TLineRun> LineRunsUndoing(const TUndoRecord& r) {
    return UnpackRuns<TCustomMemoSource::TLineRun>(r, [](TCustomMemoSource::TLineRun& run, int32_t column, int32_t length) {
        run.Column = column;
        run.Length = length;
    });
}

bool TCustomMemoSource::DeleteWholeLines(int line, int count) {
    if (count <= 0 || line < 0 || line + count >= GetLineCount() || GetReadOnly()) return false;
    // One pass over the lines that go and the one that takes their place: a read-only line
    // that stops the delete, the folds to open and the marks to move (a call for each line of
    // a page cost more than the rest of the delete).
    bool readOnly = false;
    std::vector<int> collapsed;
    TStringItem marks;  // the marks of the lines that go, gathered in order
    int at = line;
    store_.ForEachItem(line, count + 1, [&](const TStringItem& item) {
        if (at < line + count) {
            readOnly = readOnly || item.HasFlag(lfReadOnly);
            marks.TakeMarksOf(item);
        }
        if (item.HasFlag(lfCollapsed) && !item.HasFlag(lfExpanded)) collapsed.push_back(at);
        ++at;
    });
    if (readOnly) return false;
    TMemoTransaction t(*this, ckDeleteLine);
    // Folds that close over lines going away open first, as joining them would (opening one
    // may open others below it: each is asked again).
    for (const int i : collapsed) ExpandIfCollapsed(i);
    caret_.Line = line;
    caret_.Column = 0;
    NoteLineEdit(line, 0);
    // Marks of the lines that go stay with the line that takes their place.
    if (!LineMarkTrackingOff) Item(line + count).TakeMarksOf(marks);
    TUndoRecord* record = allowUndo_ ? AddUndoRecord(utLinesDeleted) : nullptr;
    if (record) {
        record->A = count;
        // Marked positions on the lines go to the start of the line taking their place,
        // where those at its start already stand; those of the lines taken out sleep.
        std::vector<TKeptPosition> swallowed;
        for (const auto& copy : copies_) {
            const bool inside = copy->Line >= line && (copy->Line < line + count ||
                                                       (copy->Line == line + count && copy->Column == 0));
            if (!inside || !StickyPositionText(copy.get())) continue;
            const size_t at = copy->Line < line + count
                                  ? static_cast<size_t>(std::max(DisplayToStoredColumn(Item(copy->Line).Text, copy->Column), 0))
                                  : 0;
            swallowed.push_back({at, static_cast<size_t>(copy->Line - line), StickyPositionId(copy.get()),
                                 IsPositionDormant(copy.get())});
        }
        KeepPositions(*record, swallowed);
    }
    for (const auto& copy : copies_)
        if (copy->Line >= line && copy->Line < line + count && StickyPositionText(copy.get()))
            SetPositionDormant(copy.get(), true);
    if (record) {
        // The records themselves go into the undo record (moved, not copied, and not freed
        // line by line); which of their colours an undo may keep is decided when it comes.
        auto taken = std::make_unique<TTakenLineRecords>();
        taken->Data = ParserKeepsAttributes();
        taken->Colours = !taken->Data && colouring_.CanKeepColours();
        if (taken->Colours) taken->Stamp = colouring_.ResetStamp();
        taken->Lines = store_.TakeRange(line, count);
        record->Lines = std::move(taken);
    } else {
        store_.DeleteRange(line, count);
    }
    if (!LineMarkTrackingOff) {
        bookmarks_.RemoveLines(line, count);
        hidden_.RemoveLines(line, count);
    }
    AdjustPositions(5, count);
    LinesChanged(line, MaxInt);
    if (trackLongest_) {
        if (longestIndex_ >= line + count) longestIndex_ -= count;
        else if (longestIndex_ >= line) RecalcLongestLine();
    }
    return true;
}

void TCustomMemoSource::InsertWholeLines(int line, std::vector<TStringItem> items, bool coloured) {
    InsertWholeLines(line, static_cast<int>(items.size()), [&](TStringItem* room) {
        std::move(items.begin(), items.end(), room);
        return coloured;
    });
}

void TCustomMemoSource::InsertWholeLines(int line, int count, const std::function<bool(TStringItem*)>& make) {
    InsertWholeLines(line, count, make, nullptr);
}

void TCustomMemoSource::InsertWholeLines(int line, TTakenLines&& taken, const std::function<bool(TStringItem*)>& make) {
    InsertWholeLines(line, taken.Count, make, &taken);
}

void TCustomMemoSource::InsertWholeLines(int line, int count, const std::function<bool(TStringItem*)>& make,
                                         TTakenLines* taken) {
    if (count <= 0 || line < 0 || line >= GetLineCount() || GetReadOnly()) return;
    TMemoTransaction t(*this, ckBreakLine);
    ExpandIfCollapsed(line);
    // The new lines belong to the region of the line above them, as broken-off lines do.
    bool inside = false, hide = false;
    uint16_t level = 0;
    if (line > 0) {
        ExpandIfCollapsed(line - 1);
        const TStringItem& above = Item(line - 1);
        inside = GetFoldState(line - 1) != 2 || above.HasFlag(lfFoldable);
        level = above.FoldLevel;
        hide = inside && hidden_.Contains(line - 1);
    }
    caret_.Line = line;
    caret_.Column = 0;
    NoteLineEdit(line, 0);
    const auto fill = [&](TStringItem* room) {
        const bool coloured = make(room);
        if (inside) {
            for (int i = 0; i < count; ++i) {
                room[i].SetFlag(lfFoldable, true);
                room[i].FoldLevel = level;
            }
        }
        return coloured;
    };
    if (taken) store_.InsertItems(line, std::move(*taken), fill);
    else store_.InsertItems(line, count, fill);
    // The bracket lists are built anew when the change ends: lines coming back coloured
    // bring brackets of their own, and a line re-coloured earlier in the change (an undo
    // breaks a line first) stands numbered before these lines, where the change's one
    // shift at its end would move it again.
    colouring_.LinesRecoloured();
    if (!LineMarkTrackingOff) {
        hidden_.InsertLines(line, count, hide);
        bookmarks_.ShiftLines(line, 0, count);
    }
    if (allowUndo_) {
        if (TUndoRecord* r = AddUndoRecord(utLinesInserted)) r->A = count;
    }
    if (!undoing_) LeaveLine(true);
    AdjustPositions(6, count);
    LinesChanged(line, MaxInt);
    if (trackLongest_) {
        if (longestIndex_ >= line) longestIndex_ += count;
        for (int i = line; i < line + count; ++i) {
            const int len = GetLineDisplayLength(i);
            if (len > longestLength_) {
                longestLength_ = len;
                longestIndex_ = i;
            }
        }
    }
}

bool PutDeletedLines(const TTakenLineRecords& lines, uint64_t colouring, TStringItem* items, int count) {
    // The colouring kept with the lines holds while no reset came between; else the lines
    // come back as text alone (their colours must not pass for a formatter's data).
    const bool coloured = lines.Colours && colouring != 0 && lines.Stamp == colouring;
    for (int i = 0; i < count; ++i) {
        TStringItem& item = items[i];
        const bool parsed = item.HasFlag(lfParsed);
        const bool marksDue = item.HasFlag(lfMarksDue);
        const int32_t start = item.StartState;
        const int32_t end = item.EndState;
        if (!lines.Data && !(coloured && parsed)) item.Attributes = std::string();
        // Only the text, its break and what the colouring may keep come back: the rest as
        // a line new made.
        item.UserValue = 0;
        item.Height = item.Width = item.Ascent = 0;
        item.GutterImages = 0;
        item.FoldLevel = 0;
        item.Mark = 0;
        item.Extra.reset();
        item.Flags = 0;
        item.StartState = coloured ? start : 0;
        item.EndState = coloured ? end : 0;
        if (coloured) {
            item.SetFlag(lfParsed, parsed);
            item.SetFlag(lfMarksDue, marksDue);
        }
    }
    return coloured;
}

// ---- caret commands

void TCustomMemoSource::CaretUp() { MoveCaret(-1, 0); }
void TCustomMemoSource::CaretDown() { MoveCaret(1, 0); }

void TCustomMemoSource::CaretLeft() {
    if (FoldCaptionsOn && caret_.Line < GetLineCount()) {
        const std::string& caption = Item(caret_.Line).FoldCaption();
        const int captionLength = caption.empty() ? 3 : static_cast<int>(caption.size());
        const int end = DisplayLength(store_.RawRef(caret_.Line));
        const int left = caret_.Column - 1;
        if (left > end && left < end + captionLength) {
            SetCaretPos(end, caret_.Line);
            return;
        }
    }
    if (HasOption(soCursorOnTabs) || HasOption(soCursorAlwaysOnTabs)) SkipTabLeft();
    else MoveCaret(0, -1);
}

void TCustomMemoSource::SkipTabLeft() {
    if (caret_.Column == 0) {
        MoveCaret(0, -1);
        return;
    }
    int ts = 0, te = 0;
    if (TabSpanAt(*this, store_.RawRef(caret_.Line), caret_.Column - 1, ts, te)) SetCaretPos(ts, caret_.Line);
    else MoveCaret(0, -1);
}

void TCustomMemoSource::CaretRight() {
    const std::string& text = store_.RawRef(caret_.Line);
    int ts = 0, te = 0;
    if ((HasOption(soCursorOnTabs) || HasOption(soCursorAlwaysOnTabs)) &&
        TabSpanAt(*this, text, caret_.Column, ts, te) && te - caret_.Column > 1) {
        SetCaretPos(te, caret_.Line);
        return;
    }
    const int end = DisplayLength(text);
    if (FoldCaptionsOn && caret_.Line < GetLineCount()) {
        const std::string& caption = Item(caret_.Line).FoldCaption();
        const int captionLength = caption.empty() ? 3 : static_cast<int>(caption.size());
        const int right = caret_.Column + 1;
        if (right > end && right < end + captionLength) {
            SetCaretPos(end + captionLength, caret_.Line);
            return;
        }
    }
    if (HasOption(soLimitEOL) && caret_.Column >= end) {
        if (selKind_ != stBlockSel && caret_.Line + 1 < GetLineCount()) SetCaretPos(0, caret_.Line + 1);
        return;
    }
    MoveCaret(0, 1);
}

void TCustomMemoSource::SkipTabRight() {
    int ts = 0, te = 0;
    if (TabSpanAt(*this, store_.RawRef(caret_.Line), caret_.Column, ts, te)) SetCaretPos(te, caret_.Line);
}

void TCustomMemoSource::JumpToLineStart() { SetCaretPos(0, caret_.Line); }

void TCustomMemoSource::JumpToLineEnd() {
    if (store_.RawRead()) {
        const std::string& text = DisplayRef(caret_.Line);
        size_t end = text.size();
        if (!KeepTrailingBlanks) {
            const size_t last = text.find_last_not_of(' ');
            end = last == std::string::npos ? 0 : last + 1;
        }
        SetCaretPos(static_cast<int>(end), caret_.Line);
        return;
    }
    // Tabs show as blanks: the end is the display column after the last stored character that
    // is neither, found without expanding a long line's tabs.
    const std::string& stored = store_.RawRef(caret_.Line);
    size_t end = stored.size();
    if (!KeepTrailingBlanks) {
        const size_t last = stored.find_last_not_of(" \t");
        end = last == std::string::npos ? 0 : last + 1;
    }
    SetCaretPos(StoredToDisplayColumn(stored, static_cast<int>(end)), caret_.Line);
}

void TCustomMemoSource::JumpToTextStart() {
    TMemoTransaction t(*this, ckCaretMove);
    ClearSelection();
    SetCaretPos(0, 0);
}

void TCustomMemoSource::JumpToTextEnd() {
    TMemoTransaction t(*this, ckCaretMove);
    ClearSelection();
    SetCaretPos(caret_.Column, std::max(GetLineCount() - 1, 0));
    JumpToLineEnd();
}

void TCustomMemoSource::WordRight() {
    TMemoTransaction t(*this, ckCaretMove);
    const std::string& text = DisplayRef(caret_.Line);
    const int len = static_cast<int>(text.size());
    int i = caret_.Column;
    if (i >= len) {
        if (caret_.Line + 1 < GetLineCount()) SetCaretPos(0, caret_.Line + 1);
        return;
    }
    auto delim = [&](int k) { return delimiterSet_.test(static_cast<unsigned char>(text[static_cast<size_t>(k)])); };
    auto four = [&](int k) { return IsFour(text[static_cast<size_t>(k)]); };
    if (four(i)) {
        while (i < len && four(i)) ++i;
    } else if (!delim(i)) {
        while (i < len && !delim(i) && !four(i)) ++i;
    }
    while (i < len && delim(i) && !four(i)) ++i;
    SetCaretPos(i, caret_.Line);
}

void TCustomMemoSource::WordLeft() {
    TMemoTransaction t(*this, ckCaretMove);
    const std::string& text = DisplayRef(caret_.Line);
    int i = std::min(caret_.Column, static_cast<int>(text.size()));
    auto delim = [&](int k) { return delimiterSet_.test(static_cast<unsigned char>(text[static_cast<size_t>(k)])); };
    auto four = [&](int k) { return IsFour(text[static_cast<size_t>(k)]); };
    while (i > 0 && delim(i - 1) && !four(i - 1)) --i;
    if (i == 0) {
        if (caret_.Line > 0) SetCaretPos(DisplayLength(store_.RawRef(caret_.Line - 1)), caret_.Line - 1);
        else SetCaretPos(0, 0);
        return;
    }
    if (four(i - 1)) {
        while (i > 0 && four(i - 1)) --i;
    } else {
        while (i > 0 && !delim(i - 1) && !four(i - 1)) --i;
    }
    SetCaretPos(i, caret_.Line);
}

} // namespace editor
