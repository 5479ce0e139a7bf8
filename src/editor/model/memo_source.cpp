// The text model's core: construction, change transactions and their one notice per
// outermost transaction, the Modified state, line marks, the longest line and the
// life-cycle operations.
#include "editor/model/memo_source.h"
#include "editor/model/sticky_positions.h"

#include <algorithm>
#include <limits>
#include <map>
#include <exception>

namespace editor {

namespace {
// Never destroyed: models owned by other objects with static lifetime (the document
// list) leave it at program exit, after function statics made later are gone.
std::vector<TCustomMemoSource*>& LiveModels() {
    static auto* list = new std::vector<TCustomMemoSource*>;
    return *list;
}
} // namespace

const std::vector<TCustomMemoSource*>& TCustomMemoSource::MemoSourceList() { return LiveModels(); }

TCustomMemoSource::TCustomMemoSource() {
    LiveModels().push_back(this);
    // Codes 0 to 32, the control characters and the blank, count as delimiters from the start.
    for (int c = 0; c <= 32; ++c) delimiterSet_.set(static_cast<size_t>(c));
    // Text that holds a tab is replaced by its display form, and text without one is left
    // untouched, so the common line costs one search and no copy.
    store_.SetTextHook([this](std::string& text) {
        if (text.find('\t') != std::string::npos) text = DisplayForm(text);
    });
}

TCustomMemoSource::~TCustomMemoSource() {
    // From here on ResetLineStates and LineMarksChanged return at once, so a late call opens no
    // transaction on a model being torn down.
    destroying_ = true;
    // Must run in the body, while the copies still exist: copies_ frees them only after it.
    for (const auto& copy : copies_) ForgetStickyPosition(copy.get());
    auto& list = LiveModels();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    // Views learn that the model is going away; they must not call back into it.
    std::vector<TMemoNotifier*> notifiers;
    // With the member list emptied first, an UnRegisterNotifier called from SourceFreed finds
    // nothing to erase and cannot disturb the loop below, which walks the local list.
    notifiers.swap(notifiers_);
    for (auto it = notifiers.rbegin(); it != notifiers.rend(); ++it) {
        // An exception that left a destructor would end the program, and catching it for each
        // notifier lets the remaining ones still hear of the end.
        try {
            (*it)->SourceFreed(*this);
        } catch (...) {
        }
    }
}

TMemoTransaction::TMemoTransaction(TCustomMemoSource& model, int kind, bool external)
    : model_(model), uncaught_(std::uncaught_exceptions()) {
    if (external) model_.BeginExternalUpdate(kind);
    else model_.BeginUpdate(kind);
}

// The count taken at construction tells an exception leaving this scope from one already in
// flight. A transaction opened while one exception unwinds starts at 1 and, ending normally, still
// sees 1, so an error from EndUpdate passes on. At 2 the scope itself is being unwound, and a
// second exception escaping here would end the program, so it is swallowed.
TMemoTransaction::~TMemoTransaction() noexcept(false) {
    if (std::uncaught_exceptions() > uncaught_) {
        try {
            model_.EndUpdate();
        } catch (...) {
        }
    } else {
        model_.EndUpdate();
    }
}

void TCustomMemoSource::BeginUpdate(int kind) {
    // A nested begin only counts: the start values and the kind stay those of the outermost
    // transaction.
    if (depth_ > 0) {
        ++depth_;
        return;
    }
    startLineCount_ = GetLineCount();
    changeStartStamp_ = store_.TextStamp();
    store_.StartChangeRecord();
    State.Clear();
    // A found rectangle lasts until the next outermost transaction begins. Unless SetFoundRect
    // sets it again during the change, EndUpdate sees it gone and reports its lines.
    prevFoundRect_ = foundRect_;
    foundRect_ = {};
    // An empty range is written the wrong way round, so the min and max in ExtendChangedRange need
    // no special case: the first call with 5 and 7 gives 5..7.
    firstChanged_ = MaxInt;
    lastChanged_ = -MaxInt;
    editLine_ = -1;
    editFrom_ = MaxInt;
    editPartial_ = true;
    groupStart_ = true;
    deferColouring_ = false;
    deferredFrom_ = MaxInt;
    colouring_.ForgetParseResult();
    changeKind_ = kind;
    startModified_ = modified_;
    startSelStart_.Assign(selStart_);
    startSelEnd_.Assign(selEnd_);
    startSelKind_ = selKind_;
    startCaret_.Assign(caret_);
    depth_ = 1;
    colouring_.BeginChange();
    // Comes after depth_ is 1, so the transaction SetLineMark opens nests in this one and does not
    // begin another outermost change.
    RestoreTemporaryLineMark();
}

// Keeps the user's caret and selection through a change made from outside. They are saved as
// tracked copies, which follow the edits, so EndUpdate puts them back on the same text and not at
// the old numbers. Only the outermost call saves; inside a running change this is a plain
// BeginUpdate.
void TCustomMemoSource::BeginExternalUpdate(int kind) {
    if (depth_ == 0 && !selectionSaved_) {
        savedSelKind_ = selKind_;
        savedSelStart_ = CopyPosition(selStart_);
        savedSelEnd_ = CopyPosition(selEnd_);
        savedCaret_ = CopyPosition(caret_);
        selectionSaved_ = true;
    }
    BeginUpdate(kind);
}

// For a caller that moves the caret or selection on purpose inside an external update: without
// this call EndUpdate would put the earlier ones back. Does nothing when none are saved.
void TCustomMemoSource::RefreshSavedSelection() {
    if (!selectionSaved_) return;
    savedSelKind_ = selKind_;
    savedSelStart_->Assign(selStart_);
    savedSelEnd_->Assign(selEnd_);
    savedCaret_->Assign(caret_);
}

void TCustomMemoSource::MarkBlockChanged(bool kindUnchanged) {
    State.Include(msBlockChanged);
    // The left and right edges of a block run through each of its rows, so a moved column changes
    // all of them. In a stream selection only the lines between the old and the new end look
    // different.
    const bool columnsKept = selKind_ != stBlockSel ||
                             (selStart_.Column == startSelStart_.Column && selEnd_.Column == startSelEnd_.Column);
    auto differs = [](const TPosition& a, const TPosition& b) { return a.Line != b.Line || a.Column != b.Column; };
    if (kindUnchanged && columnsKept) {
        if (differs(selStart_, startSelStart_))
            ExtendChangedRange(std::min(selStart_.Line, startSelStart_.Line), std::max(selStart_.Line, startSelStart_.Line));
        if (differs(selEnd_, startSelEnd_))
            ExtendChangedRange(std::min(selEnd_.Line, startSelEnd_.Line), std::max(selEnd_.Line, startSelEnd_.Line));
    } else {
        ExtendChangedRange(std::min(selStart_.Line, startSelStart_.Line), std::max(selEnd_.Line, startSelEnd_.Line));
    }
}

void TCustomMemoSource::EndUpdate() {
    // Done while depth_ is still 1, so the transaction inside SetCaretPos nests and ends with this
    // one. The flag is cleared first, the caret is read before its copy is freed, and a failing
    // SetCaretPos is swallowed because the depth must still come down.
    if (selectionSaved_ && depth_ == 1) {
        selectionSaved_ = false;
        selKind_ = savedSelKind_;
        selStart_.Assign(*savedSelStart_);
        selEnd_.Assign(*savedSelEnd_);
        const TPoint caret = savedCaret_->Point();
        FreePosition(savedSelStart_);
        FreePosition(savedSelEnd_);
        FreePosition(savedCaret_);
        savedSelStart_ = savedSelEnd_ = savedCaret_ = nullptr;
        try {
            SetCaretPos(caret.X, caret.Y);
        } catch (...) {
        }
    }
    if (depth_ <= 0) return;
    if (depth_ == 1 && trackLongest_) {
        // The line counts follow the change by the lines it replaced, so that the next
        // change finds them describing the text.
        recounting_ = true;
        // RecalcLongestLine puts off its work inside a change, and recounting_ lifts that for a
        // recount started from here. The start stamp and line count of the change are still in
        // place to compare with.
        CatchUpLineLengths();
        recounting_ = false;
    }
    if (--depth_ > 0) return;

    if (caret_.Column != startCaret_.Column || caret_.Line != startCaret_.Line || positionJump_)
        State.Include(msPositionChanged);
    // Comes before the kinds are compared, so a selection that shrank to nothing is reported as a
    // change to no selection.
    if (selKind_ != stNotSelected && IsSelectionEmpty(selKind_)) selKind_ = stNotSelected;
    // Redo survives a mere caret move only under soUndoOnlyChanges. With msUndo set nothing is
    // dropped, as undo and redo change the text themselves and still need the list.
    if ((State.Has(msEdited) || (State.Has(msPositionChanged) && !HasOption(soUndoOnlyChanges))) && !State.Has(msUndo))
        ClearRedo();

    if (selKind_ != startSelKind_) {
        MarkBlockChanged(false);
    } else if (selKind_ != stNotSelected) {
        const bool moved = selStart_.Line != startSelStart_.Line || selStart_.Column != startSelStart_.Column ||
                           selEnd_.Line != startSelEnd_.Line || selEnd_.Column != startSelEnd_.Column;
        if (moved) {
            MarkBlockChanged(true);
        } else if (!HasOption(soPersistentBlocks) && State.Has(msPositionChanged) && SelectionKeeping == 0) {
            // The caret moved but the selection did not, so a non-persistent selection is dropped.
            // Code that must move the caret and keep it raises SelectionKeeping until the
            // outermost transaction has ended.
            selKind_ = stNotSelected;
            MarkBlockChanged(false);
        }
    }

    if (foundRect_ != prevFoundRect_) {
        State.Include(msFoundRectChanged);
        if (foundRect_.IsEmpty()) {
            ExtendChangedRange(prevFoundRect_.Top, prevFoundRect_.Bottom);
        } else if (prevFoundRect_.IsEmpty()) {
            ExtendChangedRange(foundRect_.Top, foundRect_.Bottom);
        } else {
            ExtendChangedRange(std::min(foundRect_.Top, prevFoundRect_.Top), std::max(foundRect_.Bottom, prevFoundRect_.Bottom));
        }
    }
    if (deferredFrom_ != MaxInt) {
        // Lines left uncoloured may colour those below them differently once coloured.
        ExtendChangedRange(deferredFrom_, MaxInt);
        deferredFrom_ = MaxInt;
    }
    deferColouring_ = false;
    if (GetLineCount() != startLineCount_) State.Include(msCountChanged);
    if (State.Has(msEdited)) {
        // An edit wins over a SetModified(false) made earlier in the same change, since the flag
        // is set only here, at the end.
        modified_ = true;
        // The second argument is negative when lines went away: 100 lines at the start and 97 now
        // give -3.
        colouring_.LinesMoved(firstChanged_, GetLineCount() - startLineCount_);
        colouring_.Invalidate(firstChanged_);
    }
    colouring_.EndChange();
    if (State.Has(msParserChanged)) {
        colouring_.Invalidate(0);
        firstChanged_ = 0;
        lastChanged_ = MaxInt;
    }
    if (modified_ != startModified_) State.Include(msModifiedChanged);
    // Only State decides whether a notice goes out. A range extended without a flag is lost, which
    // is why InvalidateLine and SetLineMark include msBlockChanged beside their range.
    if (!State.Empty()) NotifyChange(firstChanged_, lastChanged_);
}

void TCustomMemoSource::LinesChanged(int first, int last) {
    State.Include(msEdited);
    ExtendChangedRange(first, last);
}

void TCustomMemoSource::ExtendChangedRange(int first, int last) {
    firstChanged_ = std::min(firstChanged_, first);
    lastChanged_ = std::max(lastChanged_, last);
    // An edit must call NoteLineEdit before it reports its line. While editLine_ is still -1, or
    // names another line, the range counts as a wider change and ChangedFromColumn answers -1.
    if (first != last || first != editLine_) editPartial_ = false;
}

void TCustomMemoSource::NoteLineEdit(int line, int storedFrom) {
    if (editLine_ >= 0 && editLine_ != line) editPartial_ = false;
    editLine_ = line;
    // Several edits of one line keep the leftmost offset: edits at 12 and then at 5 leave 5.
    editFrom_ = std::min(editFrom_, storedFrom);
}

int TCustomMemoSource::ChangedFromColumn() const {
    if (!editPartial_ || editLine_ < 0 || editLine_ >= GetLineCount() || firstChanged_ != editLine_ ||
        lastChanged_ != editLine_)
        return -1;
    return StoredToDisplayColumn(store_.RawRef(editLine_), editFrom_);
}

void TCustomMemoSource::DeferColouring() {
    if (depth_ > 0 && !ParserKeepsAttributes()) deferColouring_ = true;
}

bool TCustomMemoSource::ReparseLine(int line) {
    if (deferColouring_) {
        // Coloured when next read: the parse from the change's first line on finds it
        // unparsed, and the bracket lists leave it out until then.
        if (line < GetLineCount()) Item(line).SetFlag(lfParsed, false);
        deferredFrom_ = std::min(deferredFrom_, line);
        colouring_.LinesRecoloured();
        return false;
    }
    if (!editPartial_ || line != editLine_ || line >= GetLineCount()) return colouring_.ReparseLine(line);
    // Colours left of the edit may change too (a token that reaches into it).
    return colouring_.ReparseLine(line, &editFrom_);
}

void TCustomMemoSource::RegisterNotifier(TMemoNotifier* notifier, bool notify) {
    if (!notifier) return;
    // Keeps a notifier in the list once. Registering it again moves it to the end, so it is then
    // called first.
    UnRegisterNotifier(notifier);
    notifiers_.push_back(notifier);
    if (!notify) return;
    // The full notice reports a caret move, but nothing moved: a non-persistent selection
    // must survive it. The guard outlives the transaction, whose end does the dropping.
    ++SelectionKeeping;
    struct Keep {
        int& n;
        ~Keep() { --n; }
    } keep{SelectionKeeping};
    TMemoTransaction t(*this, ckNotifierRegistered);
    ExtendChangedRange(0, MaxInt);
    // Replaces whatever State held. msUndo keeps EndUpdate from clearing the redo list although
    // msPositionChanged is set, and without msEdited the text is not marked modified. The notice
    // goes to every registered notifier, not just the new one.
    State = {msPositionChanged, msUndo,           msBlockChanged,   msInsState,
             msCountChanged,    msModifiedChanged, msObjNameChanged, msParserChanged};
}

void TCustomMemoSource::UnRegisterNotifier(TMemoNotifier* notifier) {
    auto it = std::find(notifiers_.begin(), notifiers_.end(), notifier);
    if (it != notifiers_.end()) notifiers_.erase(it);
}

void TCustomMemoSource::NotifyChange(int first, int last) {
    // Last registered first; a notifier may unregister itself or others meanwhile.
    int i = static_cast<int>(notifiers_.size()) - 1;
    while (i >= 0) {
        // The size is asked again at each step because a call may shrink the list. With three
        // notifiers, if the last one unregisters the other two, index 1 is past the end and
        // skipped, and index 0 is still called.
        if (i < static_cast<int>(notifiers_.size())) {
            try {
                notifiers_[static_cast<size_t>(i)]->SourceChanged(*this, first, last);
            } catch (...) {
            }
        }
        --i;
    }
}

void TCustomMemoSource::Notification(TMemoNotifier* component) {
    if (component == ActiveMemo) {
        ActiveMemo = nullptr;
        return;
    }
    notifiers_.erase(std::remove(notifiers_.begin(), notifiers_.end(), component), notifiers_.end());
}

void TCustomMemoSource::SetModified(bool value) {
    forcedModified_ = value;
    ChangeModified(value);
    savedRedoIndex_ = -1;
}

// With `inTransaction` the change is reported by a transaction of its own; without it a change
// already running reports it, as EndUpdate compares the flag with its start value. Turning the
// flag off also notes the last change record, the point at which the text counted as unmodified.
// An equal value changes nothing, that note included.
void TCustomMemoSource::SetModifiedState(bool value, bool inTransaction) {
    if (value == modified_) return;
    if (inTransaction) BeginUpdate(ckModified);
    modified_ = value;
    if (!value) savedUndoIndex_ = LastChangeRecordIndex(MaxInt);
    if (inTransaction) EndUpdate();
}

int TCustomMemoSource::GetLineMark(int index) const {
    const TStringItem* item = GetLineItem(index);
    return item ? item->Mark : 0;
}

void TCustomMemoSource::SetLineMark(int index, int value) {
    TStringItem* item = GetLineItem(index);
    // Marks are one byte, so the comparison is made on the cut value: 257 is kept as 1, and
    // setting it on a line marked 1 opens no transaction.
    if (!item || item->Mark == static_cast<uint8_t>(value)) return;
    TMemoTransaction t(*this, ckLineMark);
    item->Mark = static_cast<uint8_t>(value);
    ExtendChangedRange(index, index);
    State.Include(msBlockChanged);
}

void TCustomMemoSource::SetTemporaryLineMark(int index, int value) {
    RestoreTemporaryLineMark();
    const TStringItem* item = GetLineItem(index);
    if (!item) return;
    rememberedMark_ = item->Mark;
    SetLineMark(index, value);
    pendingTempMark_ = index + 1;
}

void TCustomMemoSource::RestoreTemporaryLineMark() {
    if (pendingTempMark_ == 0) return;
    const int line = pendingTempMark_ - 1;
    // Cleared first, because SetLineMark may open an outermost transaction that calls this method
    // again, and that call must find nothing left to do.
    pendingTempMark_ = 0;
    SetLineMark(line, rememberedMark_);
}

void TCustomMemoSource::InvalidateLine(int index) {
    TMemoTransaction t(*this, ckRepaintLine);
    ExtendChangedRange(index, index);
    State.Include(msBlockChanged);
}

void TCustomMemoSource::TransferLineMarks(int from, int to) {
    if (LineMarkTrackingOff) return;
    TStringItem* f = GetLineItem(from);
    TStringItem* t = GetLineItem(to);
    if (!f || !t) return;
    t->TakeMarksOf(*f);
}

// A transfer that also empties the source line. Like TransferLineMarks it opens no transaction and
// reports no line, so it sends no notice of its own.
void TCustomMemoSource::MoveLineMarks(int from, int to) {
    if (LineMarkTrackingOff) return;
    TransferLineMarks(from, to);
    if (TStringItem* f = GetLineItem(from)) {
        f->GutterImages = 0;
        f->Mark = 0;
        f->UserValue = 0;
    }
}

// Counts how many lines have each length, together with the length of each line and the conditions
// under which the counts were taken. Lines of 3, 80, 80 and 5000 give dense[3] = 1, dense[80] = 2
// and sparse {5000: 1}. The counts and `lengths` must change together, or Remove will fail later.
struct TCustomMemoSource::TLineLengthCounts {
    static constexpr int kDense = 4096;
    std::vector<int> dense = std::vector<int>(kDense, 0);  // lengths below kDense
    std::map<int, int> sparse;                             // longer lines, rare
    std::vector<int> lengths;                              // of each line, in order
    uint64_t stamp = 0;
    int lineCount = 0;
    std::vector<int> tabStops;
    int tabInterval = 0;
    bool valid = false;

    void Clear() {
        std::fill(dense.begin(), dense.end(), 0);
        sparse.clear();
        lengths.clear();
        valid = false;
    }
    void Add(int length) {
        if (length < kDense) ++dense[static_cast<size_t>(length)];
        else ++sparse[length];
    }
    // False when no line was counted with that length (the counts are off).
    bool Remove(int length) {
        if (length < kDense) {
            int& n = dense[static_cast<size_t>(length)];
            if (n == 0) return false;
            --n;
            return true;
        }
        const auto it = sparse.find(length);
        if (it == sparse.end()) return false;
        // No entry may stay at zero, because Greatest takes each key of the map for a length in
        // use.
        if (--it->second == 0) sparse.erase(it);
        return true;
    }
    int Count(int length) const {
        if (length < kDense) return dense[static_cast<size_t>(length)];
        const auto it = sparse.find(length);
        return it == sparse.end() ? 0 : it->second;
    }
    // The greatest length of a counted line at or below `below` (-1 when none).
    int Greatest(int below) const {
        // With lengths 80 and 5000 counted, Greatest(4999) finds no long line at or below 4999,
        // goes on from 4095 and walks down to 80.
        if (below >= kDense) {
            auto it = sparse.upper_bound(below);
            if (it != sparse.begin()) return std::prev(it)->first;
            below = kDense - 1;
        }
        for (int l = below; l >= 0; --l)
            if (dense[static_cast<size_t>(l)] > 0) return l;
        return -1;
    }
};

// Returns true when the caller has nothing left to do: either the line was counted anew here, or
// the counts fit the start of the running change and EndUpdate will bring them up to date.
bool TCustomMemoSource::UpdateLongestForLine(int line, int oldLength, uint64_t stampBefore) {
    // Counts that described the text when the change began follow all its edits at its end.
    if (depth_ > 0 && CountsDescribe(changeStartStamp_, startLineCount_)) return true;
    if (!CountsDescribe(stampBefore, GetLineCount()) || longestDeferred_ || line < 0 || line >= GetLineCount())
        return false;
    // The caller's old length disagrees with the one counted, so the counts cannot be relied on
    // and are given up before they spread the difference.
    if (lengthCounts_->lengths[static_cast<size_t>(line)] != oldLength) {
        lengthCounts_->valid = false;
        return false;
    }
    SpliceLineLengths(line, 1, 1, true);
    return true;
}

// Tab stops are compared as well, because changing them alters display lengths without touching
// the text stamp. With a measuring hook the widths are not display lengths, so the counts never
// apply.
bool TCustomMemoSource::CountsDescribe(uint64_t stamp, int lineCount) const {
    const TLineLengthCounts* counts = lengthCounts_.get();
    return trackLongest_ && !LineMeasureHook && counts && counts->valid && counts->stamp == stamp &&
           counts->lineCount == lineCount && static_cast<int>(counts->lengths.size()) == lineCount &&
           counts->tabStops == tabStopList_ && counts->tabInterval == GetLastTabInterval();
}

// The caller must have checked with CountsDescribe that counts exist and fit the text before the
// edit. With `first` 4, two old and three new lines, entries 4 and 5 give way to three fresh ones
// and the later entries shift by one.
void TCustomMemoSource::SpliceLineLengths(int first, int oldCount, int newCount, bool longestKept) {
    TLineLengthCounts& counts = *lengthCounts_;
    const auto at = counts.lengths.begin() + first;
    for (auto it = at; it != at + oldCount; ++it)
        if (!counts.Remove(*it)) {
            counts.valid = false;
            RecalcLongestLine();  // the counts were off
            return;
        }
    std::vector<int> fresh(static_cast<size_t>(newCount));
    int newLongest = -1, newLongestLine = first;
    for (int i = 0; i < newCount; ++i) {
        const int length = DisplayLength(store_.RawRef(first + i));
        fresh[static_cast<size_t>(i)] = length;
        counts.Add(length);
        if (length > newLongest) {
            newLongest = length;
            newLongestLine = first + i;
        }
    }
    if (oldCount == newCount) {
        std::copy(fresh.begin(), fresh.end(), at);
    } else {
        counts.lengths.erase(at, at + oldCount);
        // The position is worked out again because the erase made `at` invalid.
        counts.lengths.insert(counts.lengths.begin() + first, fresh.begin(), fresh.end());
    }
    counts.stamp = store_.TextStamp();
    counts.lineCount = GetLineCount();
    // Searches from the back and turns the reverse position into an index: for length 9 in {5, 9,
    // 9, 2} the distance to rend is 3, so the answer is 2.
    const auto lastOfLength = [&counts](int length) {
        const auto last = std::find(counts.lengths.rbegin(), counts.lengths.rend(), length);
        return last == counts.lengths.rend() ? -1 : static_cast<int>(counts.lengths.rend() - last) - 1;
    };
    if (!longestKept) {
        // The longest line as a whole count finds it: the last line of the greatest length.
        longestLength_ = std::max(counts.Greatest(std::numeric_limits<int>::max()), 0);
        longestIndex_ = lastOfLength(longestLength_);
        return;
    }
    // On a tie the edited line becomes the longest. When lines were only removed, newLongest is -1
    // and this branch is not taken.
    if (newLongest >= longestLength_) {
        longestLength_ = newLongest;
        longestIndex_ = newLongestLine;
    } else if (longestIndex_ >= first && longestIndex_ < first + oldCount) {
        // The longest line got shorter: the longest is now the greatest length counted,
        // one of the edited lines or, as a whole count would find it, the last line of that length.
        longestLength_ = counts.Greatest(longestLength_);
        // If the longest line shrank from 120 to 60 and another has 90, the search downwards from
        // 120 stops at 90, which is not the edited line's length, so the last line of 90 is looked
        // up.
        if (longestLength_ == newLongest) {
            longestIndex_ = newLongestLine;
        } else {
            longestIndex_ = lastOfLength(longestLength_);
            if (longestIndex_ < 0) {
                counts.valid = false;
                RecalcLongestLine();  // the counts were off
            }
        }
    } else if (longestIndex_ >= first + oldCount) {
        // The longest line lies below the edit and only moves: at 50, with two lines above it
        // replaced by five, it is now 53.
        longestIndex_ += newCount - oldCount;
    }
}

bool TCustomMemoSource::CatchUpLineLengths() {
    if (store_.TextStamp() == changeStartStamp_ || !CountsDescribe(changeStartStamp_, startLineCount_)) return false;
    int prefix = 0, suffix = 0, countThen = 0;
    store_.ChangeRecord(prefix, suffix, countThen);
    const int count = GetLineCount();
    // The record must fit the line count at the start, and the two unchanged ends may not overlap,
    // or the counts passed on below would be negative.
    if (countThen != startLineCount_ || prefix < 0 || suffix < 0 || prefix + suffix > std::min(countThen, count)) {
        // No record to go by: the edits of the change left the counts to this, so count anew.
        lengthCounts_->valid = false;
        RecalcLongestLine();
        return true;
    }
    // The longest line is found from the counts: edits of the change may have moved it
    // by guesses of their own.
    SpliceLineLengths(prefix, countThen - suffix - prefix, count - suffix - prefix, false);
    return true;
}

// Tracking cannot be turned off again: false is ignored.
void TCustomMemoSource::TrackLongestLine(bool on) {
    if (!on) return;
    trackLongest_ = true;
    RecalcLongestLine();
}

void TCustomMemoSource::RecalcLongestLine() {
    // While recounts are held back, only the fact that one was asked for is noted.
    if (longestDeferred_) {
        longestPending_ = true;
        return;
    }
    // Inside a change, counts that described the text at its start follow the lines it
    // replaced at its end: a page of some hundred thousand lines is not measured again at
    // every key.
    if (depth_ > 0 && !recounting_ &&
        (CountsDescribe(changeStartStamp_, startLineCount_) || CountsDescribe(store_.TextStamp(), GetLineCount())))
        return;
    longestLength_ = 0;
    longestIndex_ = -1;
    if (lengthCounts_) lengthCounts_->valid = false;
    if (!trackLongest_) return;
    // Without a measuring hook a line's width is its display length: counted on the way.
    TLineLengthCounts* counts = nullptr;
    if (!LineMeasureHook) {
        if (!lengthCounts_) lengthCounts_ = std::make_unique<TLineLengthCounts>();
        counts = lengthCounts_.get();
        counts->Clear();
    }
    if (counts) counts->lengths.reserve(static_cast<size_t>(GetLineCount()));
    for (int i = 0, n = GetLineCount(); i < n; ++i) {
        const int len = GetLineDisplayLength(i);
        if (counts) {
            counts->Add(len);
            counts->lengths.push_back(len);
        }
        // A tie goes to the later line, so lengths 4, 9, 9 give index 2, the same choice
        // SpliceLineLengths makes from the counts. An empty text leaves length 0 and index -1.
        if (len >= longestLength_) {
            longestLength_ = len;
            longestIndex_ = i;
        }
    }
    if (counts) {
        counts->stamp = store_.TextStamp();
        counts->lineCount = GetLineCount();
        counts->tabStops = tabStopList_;
        counts->tabInterval = GetLastTabInterval();
        counts->valid = true;
    }
}

// With a measuring hook the line is parsed first if need be and its Width is used; a Width of 0
// counts as not measured and falls back to the display length. A line outside the text has length
// 0.
int TCustomMemoSource::GetLineDisplayLength(int line) {
    TStringItem* item = GetLineItem(line);
    if (!item) return 0;
    if (LineMeasureHook) {
        if (!item->HasFlag(lfParsed)) colouring_.ParseLineOnly(line);
        if (item->Width > 0) return item->Width;
    }
    return LineDisplayLength(line);
}

void TCustomMemoSource::UpdateLongestAfterInsert(int line, bool endStateChanged, int oldLength,
                                                 uint64_t stampBefore) {
    if (!trackLongest_) return;
    if (UpdateLongestForLine(line, oldLength, stampBefore)) return;
    // Reached only when the counts could not be used. If lines below were coloured anew their
    // widths may differ too, so all are looked at; otherwise this line alone is compared.
    if (endStateChanged) {
        RecalcLongestLine();
        return;
    }
    const int len = GetLineDisplayLength(line);
    if (len > longestLength_) {
        longestLength_ = len;
        longestIndex_ = line;
    }
}

bool TCustomMemoSource::SetFileName(const foundation::AnsiString& name) {
    if (name == fileName_) return false;
    previousFileName_ = fileName_;
    TMemoTransaction t(*this, ckFileName);
    fileName_ = name;
    State.Include(msObjNameChanged);
    return true;
}

void TCustomMemoSource::Clear() {
    {
        TMemoTransaction t(*this, ckClear);
        const int n = GetLineCount();
        if (n > 0) {
            // Selected directly: the block option must not stop a clear.
            const int last = n - 1;
            // Selection columns are display columns, so the end is the last line's display length
            // and not its stored size, which differs when it holds tabs.
            SetSelection(stStreamSel, 0, 0, DisplayLength(store_.RawRef(last)), last);
            DeleteSelection();
        }
        SetCaretPos(0, 0);
    }
    // Comes after the transaction has ended, so whatever the deletion recorded goes too and the
    // clear cannot be undone.
    ClearUndo();
}

void TCustomMemoSource::ResetLineStates() {
    if (destroying_) return;
    TMemoTransaction t(*this, ckResetLineStates);
    State.Include(msParserChanged);
    const bool keepAttributes = ParserKeepsAttributes();
    for (int i = 0, n = GetLineCount(); i < n; ++i) {
        TStringItem& item = Item(i);
        item.SetFlag(lfParsed, false);
        // Attributes that are the text's own data could not be made again by parsing, so they
        // stay.
        if (!keepAttributes) item.Attributes.clear();
        item.Height = item.Width = item.Ascent = 0;
    }
    colouring_.LinesReset();
    // Valid counts are left alone here, as no text changed. After a change of tab stops, or with a
    // measuring hook, they do not apply and the lines are measured again.
    RecalcLongestLine();
}

void TCustomMemoSource::LineMarksChanged() {
    // Colours that are the text's own data are not coloured again: their bits are no marks.
    if (ParserKeepsAttributes()) return ResetLineStates();
    if (destroying_) return;
    TMemoTransaction t(*this, ckResetLineStates);
    const bool marks = static_cast<bool>(LineMarksHook);
    for (int i = 0, n = GetLineCount(); i < n; ++i) {
        TStringItem& item = Item(i);
        // A line not yet parsed has no marks to lose and is skipped. The others keep lfParsed, and
        // so their colours, and wait for new marks only if a hook is set.
        if (!item.HasFlag(lfParsed)) continue;
        ClearAttributeMarks(item.Attributes.data(), item.Attributes.size());
        item.SetFlag(lfMarksDue, marks);
    }
    colouring_.MarksReset();
    State.Include(msNeedInvalidate);
    ExtendChangedRange(0, MaxInt);
}

void TCustomMemoSource::Loaded() {
    {
        TMemoTransaction t(*this, ckLoaded);
        SetModified(false);
        SetCaretPos(0, 0);
    }
    // Undo is emptied after the transaction, so the caret move to the start of the text leaves no
    // record behind.
    ClearUndo();
}

} // namespace editor
