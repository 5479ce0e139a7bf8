// Undo and redo of the text model: recording, grouping of records into steps, the
// undo limit and the tracking of the saved state in the history.
#include <algorithm>
#include <unordered_map>
#include <vector>

#include "editor/model/kept_positions.h"
#include "editor/model/memo_source.h"
#include "editor/model/sticky_positions.h"

namespace editor {

namespace {

// The marked positions by their sticky id. An undo step may name tens of thousands of
// them (a page of references held as text deleted): each found by a walk over all
// positions made its undo take the square of their number.
class TPositionsById {
public:
    template <class Copies>
    TPositionsById(const Copies& copies, size_t wanted) {
        if (wanted == 0) return;
        all_.reserve(copies.size());
        for (const auto& q : copies) all_.push_back(q.get());
        if (wanted < 2) return;
        byId_.reserve(all_.size());
        for (TPosition* q : all_)
            if (const uint32_t id = StickyPositionId(q)) byId_.emplace(id, q);
        indexed_ = true;
    }
    TPosition* Find(uint32_t id) const {
        if (indexed_ && id != 0) {
            const auto it = byId_.find(id);
            return it == byId_.end() ? nullptr : it->second;
        }
        for (TPosition* q : all_)
            if (StickyPositionId(q) == id) return q;
        return nullptr;
    }

private:
    bool indexed_ = false;
    std::vector<TPosition*> all_;
    std::unordered_map<uint32_t, TPosition*> byId_;
};

// 0 empty, 1 word characters only, 2 blanks and control characters only, 3 other
// characters only, 4 mixed.
int CharClassOfText(const std::string& text) {
    if (text.empty()) return 0;
    int cls = 0;
    for (char c : text) {
        const int k = TCustomMemoSource::IsWordChar(c) ? 1 : static_cast<unsigned char>(c) <= 32 ? 2 : 3;
        if (cls == 0) cls = k;
        else if (cls != k) return 4;
    }
    return cls;
}

bool ClassesJoinable(int newer, int older) {
    if (newer == 0 || newer == 4 || older == 0 || older == 4) return false;
    switch (newer) {
    case 1: return older == 1;
    case 2: return true;
    case 3: return older == 1 || older == 3;
    default: return false;
    }
}

bool IsChangeRecord(const TUndoRecord& r) { return !r.IsCaretRecord(); }

} // namespace

TUndoRecord* TCustomMemoSource::AddUndoRecord(TUndoType type) {
    if (!allowUndo_) return nullptr;
    TrimUndoList();
    TUndoRecord& r = target_->Append();
    r.Type = type;
    r.GroupStart = groupStart_;
    r.Kind = static_cast<uint8_t>(changeKind_ & 0xFF);
    r.Nested = undoNesting_ > 0;
    r.StepStart = stepStart_;
    r.X = caret_.Column;
    r.Y = caret_.Line;
    groupStart_ = false;
    stepStart_ = false;
    return &r;
}

void TCustomMemoSource::BeginUndoGroup() { ++undoNesting_; }

void TCustomMemoSource::EndUndoGroup() {
    if (undoNesting_ <= 0) return;
    if (--undoNesting_ == 0 && allowUndo_) AddUndoRecord(utCaret);  // closes the nested group
}

static bool HasReplayable(const TUndoList& list, bool onlyChanges) {
    if (list.Empty()) return false;
    if (!onlyChanges) return true;
    for (int i = list.Count() - 1; i >= 0; --i)
        if (!list[i].IsCaretRecord()) return true;
    return false;
}

bool TCustomMemoSource::CanUndo() const { return HasReplayable(*target_, HasOption(soUndoOnlyChanges)); }
bool TCustomMemoSource::CanRedo() const { return HasReplayable(*source_, HasOption(soUndoOnlyChanges)); }

void TCustomMemoSource::ClearUndo() {
    listA_.Clear();
    listB_.Clear();
    // Whatever the history held, the saved state can now only be the present text, and
    // only if the text is unmodified.
    savedUndoIndex_ = -1;
    savedRedoIndex_ = -1;
    forcedModified_ = modified_;
}

void TCustomMemoSource::ClearRedo() {
    source_->Clear();
    savedRedoIndex_ = -1;
}

void TCustomMemoSource::ExchangeUndoLists() {
    std::swap(target_, source_);
    undoing_ = !undoing_;
}

int TCustomMemoSource::LastChangeRecordIndex(int limit) const {
    for (int i = std::min(limit, target_->Count()) - 1; i >= 0; --i) {
        const TUndoType t = (*target_)[i].Type;
        if (t != utCaret && t != utAttributes && t != utPositionMark) return i;
    }
    return -1;
}

bool TCustomMemoSource::HasChangesSinceSave() const {
    if (forcedModified_) return true;
    for (int i = target_->Count() - 1; i > savedUndoIndex_; --i)
        if ((*target_)[i].IsTextChange()) return true;
    return false;
}

void TCustomMemoSource::TrimUndoList() {
    if (undoing_ || !allowUndo_ || undoLimit_ == 0) return;
    TUndoList& list = *target_;
    // Trimmed before the list would pass limit + 100 records, and only where a
    // transaction starts: cutting inside one (or inside a nested group) would leave a
    // history whose undo ends on a text that never existed.
    if (list.Count() < undoLimit_ + 100) return;
    int n = list.Count() - undoLimit_ - 1;
    auto startsHere = [&list](int i) {
        return list[i].GroupStart && !(list[i].Nested && list[i - 1].Nested);
    };
    while (n > 0 && !startsHere(n + 1)) --n;
    if (n <= 0) return;
    const bool changeRemoved = LastChangeRecordIndex(n + 1) >= 0;
    list.RemoveFirst(n);
    savedUndoIndex_ -= n + 1;
    if (savedUndoIndex_ < 0) {
        savedUndoIndex_ = -1;
        if (changeRemoved) forcedModified_ = true;
    }
}

void TCustomMemoSource::SetAllowUndo(bool value) {
    if (!value) ClearUndo();
    allowUndo_ = value;
}

void TCustomMemoSource::SetUndoLimit(int value) {
    value = std::max(value, 0);
    if (value == undoLimit_) return;
    undoLimit_ = value;
    TrimUndoList();
}

bool TCustomMemoSource::FindPreviousChange(const TUndoList& list, int index, int kind, TUndoRecord& found) const {
    for (int i = index; i >= 0; --i) {
        const TUndoRecord& r = list[i];
        if (r.Nested || r.Kind != kind) return false;
        if (IsChangeRecord(r)) {
            found = r.CopyWithoutLines();
            return true;
        }
        if (r.GroupStart) return false;
    }
    return false;
}

std::string TCustomMemoSource::GetRecordText(const TUndoRecord& r) const {
    if (r.Type == utDelete) return r.S1;
    if (r.Type != utInsert) return {};
    const std::string& line = store_.RawRef(r.Y);
    const size_t from = static_cast<size_t>(DisplayToStoredColumn(line, r.X));
    if (from >= line.size() || r.A <= 0) return {};
    return line.substr(from, static_cast<size_t>(r.A));
}

bool TCustomMemoSource::CanMergeRecords(const TUndoRecord& c, const TUndoRecord& r, int kind) const {
    if (c.Type != r.Type) return false;
    bool adjacent = false;
    if (kind == ckInsertAtCaret || kind == ckBackSpace) {
        if (c.Type == utInsert) adjacent = c.Y == r.Y && r.X + r.A == c.X;
        else if (c.Type == utDelete) adjacent = c.Y == r.Y && c.X + static_cast<int>(c.S1.size()) == r.X;
    } else if (kind == ckDeleteAtCaret) {
        adjacent = (c.Type == utInsert || c.Type == utDelete) && c.Y == r.Y && c.X == r.X;
    }
    return adjacent && ClassesJoinable(CharClassOfText(GetRecordText(c)), CharClassOfText(GetRecordText(r)));
}

bool TCustomMemoSource::ContinueUndoGroup(const TUndoRecord& p, int sourceIndex, bool changeSeen,
                                          const TUndoRecord& lastChange, int kind) const {
    if (source_->Count() < 2 || sourceIndex < 1) return false;
    if (p.StepStart) return false;
    if (p.GroupStart && (*source_)[sourceIndex - 1].StepEnd) return false;
    // Inside a nested group the step goes on; at its first record the usual rules
    // decide, so that a group in the middle of a command does not cut the command.
    if (p.Nested && (*source_)[sourceIndex - 1].Nested) return true;
    if (!p.GroupStart) return true;
    if (!HasOption(soGroupUndo) || !changeSeen) return false;
    if (kind != ckInsertAtCaret && kind != ckDeleteAtCaret && kind != ckBackSpace) return false;
    TUndoRecord previous;
    if (!FindPreviousChange(*source_, sourceIndex - 1, kind, previous)) return false;
    return CanMergeRecords(lastChange, previous, kind);
}

void TCustomMemoSource::ReplayRecord(const TUndoRecord& p) {
    // The marked positions standing where a deletion's text goes back in (or a join is
    // undone): they are the deletion's own, pushed to its start, and those that stood there
    // before it. Taken before the text goes back, for putting it back may push some on.
    const auto markedAt = [this](int line, int column) {
        std::vector<TPosition*> found;
        for (const auto& copy : copies_)
            if (copy->Line == line && copy->Column == column && StickyPositionText(copy.get())) found.push_back(copy.get());
        return found;
    };
    // Each goes back where the record says it stood (stored column `column` of `line` the
    // start of the text put back), awake or asleep as it was; the others to (`line`,
    // `atColumn`).
    const auto putBack = [this, &p](const std::vector<TPosition*>& here, int line, size_t column, int atColumn) {
        for (TPosition* q : here) {
            q->Line = line;
            q->Column = atColumn;
        }
        if (p.B <= 0) return;
        const std::vector<TKeptPosition> kept = KeptPositions(p);
        const TPositionsById byId(copies_, kept.size());
        for (const TKeptPosition& k : kept) {
            TPosition* q = byId.Find(k.id);
            if (!q) continue;  // freed meanwhile
            SetPositionDormant(q, k.dormantBefore);
            const int l = line + static_cast<int>(k.line);
            if (l < GetLineCount()) {
                const size_t c = (k.line == 0 ? column : 0) + k.offset;
                q->Line = l;
                q->Column = StoredToDisplayColumn(store_.RawRef(l), static_cast<int>(c));
            }
        }
    };
    switch (p.Type) {
    case utCaret: MoveCaret(-p.A, -p.B); break;
    case utInsert:
    case utInsertOnlyChanges: DeleteAtCaret(p.A); break;
    case utBreak: JoinLines(); break;
    case utJoin: {
        // The marked positions of the lower line's start go back down with it.
        const TPoint at = caret_.Point();
        const std::vector<TPosition*> here = markedAt(at.Y, at.X);
        nextBreakKind_ = static_cast<uint8_t>(p.A);
        BreakLine();
        nextBreakKind_ = lbUsual;
        putBack(here, at.Y, 0, at.X);
        break;
    }
    case utDelete: {
        const int line = caret_.Line;
        const int position = line < GetLineCount() ? DisplayToStoredColumn(store_.RawRef(line), caret_.Column) : 0;
        const int column = caret_.Column;
        const std::vector<TPosition*> here = markedAt(line, column);
        InsertAtCaret(p.S1);
        putBack(here, line, static_cast<size_t>(std::max(position, 0)), column);
        // Formatted characters come back with their attributes.
        const size_t attributes = RecordedDataSize(p);
        if (attributes > 0 && line < GetLineCount() && ParserKeepsAttributes()) {
            std::string& a = Item(line).Attributes;
            if (a.size() >= static_cast<size_t>(position) + attributes)
                a.replace(static_cast<size_t>(position), attributes, p.S2, 0, attributes);
        }
        break;
    }
    case utAttributes: ReplaceAttributes(p.A, p.B, p.S2); break;
    case utProperty: ChangeRecordedProperty(p.B, p.A); break;
    case utPositionMark: break;
    case utLinesInserted: DeleteWholeLines(p.Y, p.A); break;
    case utLinesDeleted: {
        const std::vector<TPosition*> here = markedAt(p.Y, 0);
        // Written straight into the line store, coloured when the colouring still holds.
        const uint64_t colouring = colouring_.CanKeepColours() ? colouring_.ResetStamp() : 0;
        // The record is used up (taken from the list); its line records move back.
        if (TTakenLineRecords* lines = p.Lines.get()) {
            const int count = lines->Lines.Count;  // the records leave `lines` before they are made
            InsertWholeLines(p.Y, std::move(lines->Lines),
                             [&](TStringItem* items) { return PutDeletedLines(*lines, colouring, items, count); });
        }
        putBack(here, p.Y, 0, 0);
        break;
    }
    case utInPlace: ReplaceInPlace(InPlaceRuns(p)); break;
    case utLineRuns: ReplaceRunsInLine(p.Y, LineRunsUndoing(p), true); break;
    case utReferenceLiteral: WakeMarkedPositions(p, p.A == 0); break;
    case utBreakKind: SetLineBreakKind(p.Y, static_cast<uint8_t>(p.A)); break;
    }
}

void TCustomMemoSource::Undo() {
    if (!CanUndo() || GetReadOnly()) return;
    ExchangeUndoLists();
    absoluteMove_ = true;
    const bool onlyChanges = HasOption(soUndoOnlyChanges);
    bool marksRemoved = false;
    if (onlyChanges) {
        while (!source_->Empty() && source_->Last().Type == utPositionMark && source_->Last().A == 0 &&
               source_->Last().B == 0) {
            source_->RemoveLast();
            marksRemoved = true;
        }
    }
    if (source_->Empty()) {
        ExchangeUndoLists();
        absoluteMove_ = false;
        return;
    }
    const int kind = source_->Last().Kind;
    {
        struct Finish {
            TCustomMemoSource& m;
            ~Finish() {
                m.stepStart_ = false;
                m.groupStart_ = false;
                m.absoluteMove_ = false;
                m.noCaretRecords_ = false;
                try {
                    m.EndUpdate();
                } catch (...) {
                }
                --m.SelectionKeeping;
                m.ExchangeUndoLists();
            }
        };
        BeginUpdate(kind);
        ++SelectionKeeping;
        Finish finish{*this};
        State.Include(msUndo);
        // A step of many records (a whole page put back by a command) colours the lines
        // it edits once, when they are next read, rather than at each record.
        constexpr int kManyRecords = 64;
        int records = 0;
        for (int i = source_->Count() - 1; i >= 0 && records <= kManyRecords; --i, ++records)
            if ((*source_)[i].Kind != kind && !(*source_)[i].Nested) break;
        if (records > kManyRecords) DeferColouring();
        bool changeSeen = false;
        bool first = true;
        TUndoRecord lastChange;
        // The reverse records of this step form one step of their own in the other
        // list: one group, sealed off from the records before it.
        groupStart_ = true;
        stepStart_ = true;
        while (!source_->Empty()) {
            const int index = source_->Count() - 1;
            if (source_->Last().Kind != kind && !source_->Last().Nested) break;
            // Taken, not copied: a record of whole lines may hold a page of text.
            const TUndoRecord p = std::move(source_->Last());
            if (IsChangeRecord(p)) {
                if (p.Type == utLinesDeleted) {
                    lastChange = TUndoRecord();
                    lastChange.Type = p.Type;
                    lastChange.X = p.X;
                    lastChange.Y = p.Y;
                } else {
                    lastChange = p.CopyWithoutLines();
                }
                changeSeen = true;
            }
            const bool goOn = ContinueUndoGroup(p, index, changeSeen, lastChange, kind);
            if (onlyChanges && marksRemoved && first) {
                if (TUndoRecord* mark = AddUndoRecord(utPositionMark)) mark->Kind = ckCaretMove;
                noCaretRecords_ = true;
            }
            first = false;
            if (onlyChanges && p.Type >= utInsert && p.Type <= utDelete) SetCaretPos(p.X, p.Y);
            noCaretRecords_ = false;
            // A change is replayed exactly where it was made: a caret move replayed in
            // between may have been clamped differently (line ends, tabs).
            if ((p.Type >= utInsert && p.Type <= utDelete) || p.Type == utInsertOnlyChanges) {
                caret_.Column = p.X;
                caret_.Line = p.Y;
            }
            ReplayRecord(p);
            // Keep the saved state's place in the history. Only an undo can pass it going
            // back, only a redo can reach it going forward.
            if (undoing_ && index == savedUndoIndex_) {
                savedRedoIndex_ = !forcedModified_ ? target_->Count() - 1 : -1;
                savedUndoIndex_ = -1;
                forcedModified_ = true;
            } else if (!undoing_ && index == savedRedoIndex_) {
                savedRedoIndex_ = -1;
                forcedModified_ = false;
                savedUndoIndex_ = LastChangeRecordIndex(MaxInt);
            }
            source_->RemoveLast();
            if (p.GroupStart) changeSeen = false;
            if (!goOn) break;
        }
    }
    if (modified_ && !undoing_) ChangeModified(HasChangesSinceSave());
    // Not for the undo that a redo runs (the lists are exchanged then): what is left to
    // undo is not what the hook would see.
    if (UndoneHook && !undoing_) UndoneHook(*this);
}

void TCustomMemoSource::Redo() {
    const int waiting = source_->Count();
    ExchangeUndoLists();
    {
        struct Back {
            TCustomMemoSource& m;
            ~Back() { m.ExchangeUndoLists(); }
        } back{*this};
        Undo();
    }
    // The redone step is sealed: typing right after a redo (or after anything undone
    // since) is never joined to the redone typing.
    if (source_->Count() < waiting && !target_->Empty()) target_->Last().StepEnd = true;
    if (modified_) ChangeModified(HasChangesSinceSave());
}

} // namespace editor

namespace editor {

void TCustomMemoSource::ChangeRecordedProperty(int from, int to) {
    if (from == to) return;
    TMemoTransaction t(*this, ckRecordedProperty);
    if (allowUndo_) {
        if (TUndoRecord* r = AddUndoRecord(utProperty)) {
            r->A = from;
            r->B = to;
        }
    }
    if (RecordedPropertyHook) RecordedPropertyHook(*this, to);
    SetModifiedState(true, false);
}

void TCustomMemoSource::SetLineBreakKind(int line, uint8_t kind) {
    if (line < 0 || line >= GetLineCount() || Item(line).BreakKind == kind) return;
    TMemoTransaction t(*this, ckBreakKind);
    const uint8_t from = Item(line).BreakKind;
    Item(line).BreakKind = kind;
    if (allowUndo_) {
        if (TUndoRecord* r = AddUndoRecord(utBreakKind)) {
            r->A = from;
            r->Y = line;
        }
    }
    SetModifiedState(true, false);
}

void TCustomMemoSource::SetReferenceLiteral(int line, int column, bool literal) {
    if (line < 0 || line >= GetLineCount() || IsLiteralReferenceAt(line, column) == literal) return;
    if (literal && !ReferenceTypedHook) return;
    TMemoTransaction t(*this, ckReferenceLiteral);
    // Made text: the document marks it. Made a stand-in: its marks sleep (not freed, so
    // that Undo wakes the very same ones, which other records of the history name).
    if (literal) ReferenceTypedHook(*this, line, column);
    std::vector<TPosition*> marks;
    for (const auto& copy : copies_)
        if (copy->Line == line && copy->Column == column && StickyPositionText(copy.get()) && !IsPositionDormant(copy.get()))
            marks.push_back(copy.get());
    if (!literal)
        for (TPosition* q : marks) SetPositionDormant(q, true);
    if (IsLiteralReferenceAt(line, column) != literal || marks.empty()) return;  // no reference stands there
    if (allowUndo_) {
        if (TUndoRecord* r = AddUndoRecord(utReferenceLiteral)) {
            r->A = literal ? 1 : 0;
            r->X = column;
            r->Y = line;
            for (TPosition* q : marks) kept::Put(r->S2, StickyPositionId(q));
        }
    }
    SetModifiedState(true, false);
}

void TCustomMemoSource::WakeMarkedPositions(const TUndoRecord& p, bool wake) {
    TMemoTransaction t(*this, ckReferenceLiteral);
    TUndoRecord* r = allowUndo_ ? AddUndoRecord(utReferenceLiteral) : nullptr;
    if (r) {
        r->A = wake ? 1 : 0;
        r->X = p.X;
        r->Y = p.Y;
        r->S2 = p.S2;
    }
    const TPositionsById byId(copies_, p.S2.size() / 4);
    for (size_t at = 0; at + 4 <= p.S2.size(); at += 4)
        if (TPosition* q = byId.Find(kept::Take(p.S2, at))) SetPositionDormant(q, !wake);
    SetModifiedState(true, false);
}

void TCustomMemoSource::ReplaceAttributes(int line, int position, const std::string& bytes) {
    if (line < 0 || line >= GetLineCount() || position < 0 || bytes.empty()) return;
    TMemoTransaction t(*this, ckApplyAttributes);
    std::string& a = Item(line).Attributes;
    const size_t at = static_cast<size_t>(position);
    if (a.size() < at + bytes.size()) a.resize(at + bytes.size(), '\0');
    if (allowUndo_) {
        if (TUndoRecord* r = AddUndoRecord(utAttributes)) {
            r->A = line;
            r->B = position;
            r->S2 = a.substr(at, bytes.size());
        }
    }
    a.replace(at, bytes.size(), bytes);
    // A change of the look, not of the text: repainted, and modified for saving formats.
    State.Include(msNeedInvalidate);
    ExtendChangedRange(line, line);
}

} // namespace editor
