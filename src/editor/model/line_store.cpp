// The line records and the line store of the text model.
#include "editor/model/line_store.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cstdlib>

#include "foundation/large_blocks.h"

namespace editor {

namespace {
// Holds the lines as records in a gap buffer and, beside them, a table of line starts that the
// first question about offsets builds and later edits patch. An edit takes a new stamp (Touch),
// settles the length of a line handed out earlier by MutableText, narrows the journal and the
// change record, and then moves records and starts. Settling has to come before records shift, as
// the pending line is remembered by its index. Bulk loads and Clear drop the table and leave it to
// be rebuilt.
const std::string kEmpty;
}

const std::string& TStringItem::Annotation() const { return Extra ? Extra->Annotation : kEmpty; }
const std::string& TStringItem::FoldCaption() const { return Extra ? Extra->FoldCaption : kEmpty; }

// The setters pair this with DropEmptyExtra, so that a line whose last rare value is cleared goes
// back to a null Extra.
TStringItemExtra& TStringItem::EnsureExtra() {
    if (!Extra) Extra = std::make_unique<TStringItemExtra>();
    return *Extra;
}

void TStringItem::DropEmptyExtra() {
    if (Extra && Extra->IsEmpty()) Extra.reset();
}

void TStringItem::SetData(void* data) {
    EnsureExtra().Data = data;
    DropEmptyExtra();
}

void TStringItem::SetAnnotation(std::string value) {
    EnsureExtra().Annotation = std::move(value);
    DropEmptyExtra();
}

void TStringItem::SetFoldCaption(std::string value) {
    EnsureExtra().FoldCaption = std::move(value);
    DropEmptyExtra();
}

void TStringItem::TakeAnnotation(TStringItem& from) {
    // A copy, not a reference: clearing the annotation of `from` may free the Extra the reference
    // would point into. It also keeps the value when `from` is this very line.
    std::string value = from.Annotation();
    if (from.Extra) from.SetAnnotation({});
    SetAnnotation(std::move(value));
}

std::string TDCStringListEx::Get(int index) const {
    if (index < 0 || index >= Count()) return {};
    std::string text = items_[index].Text;
    // The hook rewrites the copy, so the stored text and the line starts stay as they are.
    if (!rawRead_ && textHook_) textHook_(text);
    return text;
}

std::string TDCStringListEx::RawGet(int index) const { return RawRef(index); }

const std::string& TDCStringListEx::RawRef(int index) const {
    if (index < 0 || index >= Count()) return kEmpty;
    return items_[index].Text;
}

void TDCStringListEx::Put(int index, std::string text) {
    if (index < 0 || index >= Count()) return;
    MutableText(index) = std::move(text);
    // No reference is left with a caller here, so the new length can go into the line starts at
    // once.
    Settle();
}

void TDCStringListEx::Touch() {
    // One counter for the lists together, so that two lists cannot share a stamp. The first stamp
    // given is 1; 0 is left to a list that was never changed.
    static std::atomic<uint64_t> next{0};
    trailBeforeTouch_ = trail_;
    stampBeforeTouch_ = textStamp_;
    // The trail is forgotten unless KeepsTextOutside follows; the copy just made lets it join this
    // change to the earlier ones.
    trail_ = {};
    touchedLine_ = -1;
    textStamp_ = ++next;
}

void TDCStringListEx::KeepsTextOutside(int index, int from, int keptAfter) {
    // touchedLine_ is set by MutableText only, so after an insertion or deletion the claim is
    // ignored.
    if (index != touchedLine_ || from < 0 || keptAfter < 0) return;
    const TEditTrail& before = trailBeforeTouch_;
    if (before.line == index && before.until == stampBeforeTouch_)
        trail_ = {index, before.since, textStamp_, std::min(before.from, from), std::min(before.keptAfter, keptAfter)};
    else
        trail_ = {index, stampBeforeTouch_, textStamp_, from, keptAfter};
}

int TDCStringListEx::UnchangedBefore(int index, uint64_t since) const {
    int from = 0, keptAfter = 0;
    return UnchangedOutside(index, since, from, keptAfter) ? from : 0;
}

bool TDCStringListEx::UnchangedOutside(int index, uint64_t since, int& from, int& keptAfter) const {
    // A stamp in the middle of the trail gets the answer of the whole trail, which may promise
    // less than was kept but not more.
    if (trail_.line != index || trail_.until != textStamp_ || since < trail_.since || since > trail_.until) return false;
    from = trail_.from;
    keptAfter = trail_.keptAfter;
    return true;
}

std::string& TDCStringListEx::MutableText(int index) {
    assert(index >= 0 && index < Count());
    // With 10 lines and index 3 the journal's prefix is cut to at most 3 and its suffix to at most
    // 6.
    Journal(index, 0);
    Touch();
    touchedLine_ = index;
    // A line handed out before must be settled now, as its index and old length are overwritten
    // below.
    Settle();
    TStringItem& item = items_[index];
    dirtyLine_ = index;
    // The new length is unknown until the caller has written, so the old one is kept and Settle
    // adds the difference later.
    dirtyLength_ = static_cast<int64_t>(item.Text.size());
    item.SetFlag(lfParsed, false);
    return item.Text;
}

void TDCStringListEx::Insert(int index, std::string text) {
    Touch();
    Settle();
    index = std::clamp(index, 0, Count());
    Journal(index, 1);
    const int64_t length = static_cast<int64_t>(text.size());
    TStringItem item;
    item.Text = std::move(text);
    items_.Insert(index, std::move(item));
    // Without a table there is nothing to patch; Build will read the lengths as they are then.
    if (!built_) return;
    // The new start after the line; every later start grows by its length.
    MoveStep(index);
    starts_.Insert(index + 1, starts_[index] - stepDelta_);
    stepDelta_ += length;
}

bool TDCStringListEx::KeepRoomAt(int index, int most) {
    index = std::clamp(index, 0, Count());
    const int gap = items_.GapPosition();
    // Nearby the move costs an edit little anyway.
    if (std::abs(gap - index) < 2048) return true;
    // At least one record moves per call, so that repeated calls get there.
    most = std::max(most, 1);
    // With the gap at 0, index 10000 and most 4000, two calls move it to 4000 and 8000 and answer
    // false; the third finds it within 2048 and answers true.
    const int to = std::abs(index - gap) <= most ? index : index > gap ? gap + most : gap - most;
    items_.MoveGapTo(to);
    return to == index;
}

void TDCStringListEx::Delete(int index) {
    Touch();
    Settle();
    if (index < 0 || index >= Count()) return;
    Journal(index, -1);
    // Read before the record goes, as the starts after it must shrink by this much.
    const int64_t length = static_cast<int64_t>(items_[index].Text.size());
    items_.Delete(index, 1);
    if (!built_) return;
    MoveStep(index);
    starts_.Delete(index + 1, 1);
    stepDelta_ -= length;
}

// The returned records are dropped here, which frees them.
void TDCStringListEx::DeleteRange(int index, int count) { TakeRange(index, count); }

TTakenLines TDCStringListEx::TakeRange(int index, int count) {
    Touch();
    Settle();
    // A range that does not lie wholly inside the list removes nothing, rather than the part that
    // fits.
    if (index < 0 || count <= 0 || index + count > Count()) return {};
    // The journal's view of count deletions at index, taken before they are made.
    const int after = Count() - index - count;
    journalPrefix_ = std::min(journalPrefix_, index);
    journalSuffix_ = std::min(journalSuffix_, after);
    changePrefix_ = std::min(changePrefix_, index);
    changeSuffix_ = std::min(changeSuffix_, after);
    int64_t length = 0;
    if (built_) {
        MoveStep(index);
        // Two table entries give the length of the whole range without a look at its texts.
        length = StartValue(index + count) - StartValue(index);
    }
    TTakenLines taken = items_.Take(index, count);
    if (!built_) return taken;
    starts_.Delete(index + 1, count);
    stepDelta_ -= length;
    return taken;
}

void TDCStringListEx::InsertItems(int index, std::vector<TStringItem> items, bool coloured) {
    InsertItems(index, static_cast<int>(items.size()), [&](TStringItem* room) {
        std::move(items.begin(), items.end(), room);
        return coloured;
    });
}

void TDCStringListEx::InsertItems(int index, int count, const std::function<bool(TStringItem*)>& make) {
    InsertItems(index, count, make, nullptr);
}

void TDCStringListEx::InsertItems(int index, TTakenLines&& taken, const std::function<bool(TStringItem*)>& make) {
    InsertItems(index, taken.Count, make, &taken);
}

void TDCStringListEx::InsertItems(int index, int count, const std::function<bool(TStringItem*)>& make,
                                  TTakenLines* taken) {
    if (count <= 0) return;
    Touch();
    Settle();
    index = std::clamp(index, 0, Count());
    // Once is enough for `count` lines: the lines kept before and after the place do not depend on
    // how many go in.
    Journal(index, 1);
    TStringItem* room = taken ? items_.PutBack(index, std::move(*taken)) : items_.InsertDefault(index, count);
    // Must run before the lengths are summed, as it may fill in the texts.
    const bool coloured = make(room);
    int64_t length = 0;
    for (int i = 0; i < count; ++i) {
        if (!coloured) room[i].SetFlag(lfParsed, false);
        length += static_cast<int64_t>(room[i].Text.size());
    }
    if (!built_) return;
    // The starts after each new line; later starts grow by the whole inserted length.
    MoveStep(index);
    const int64_t base = starts_[index];
    const int64_t delta = stepDelta_ + length;
    starts_.Reserve(starts_.Size() + count);
    int64_t sum = 0;
    for (int i = 0; i < count; ++i) {
        sum += static_cast<int64_t>(room[i].Text.size());
        // Stored against the final delta, which is set only after the loop. With base 2, no delta
        // before and new lengths 4 and 1, delta is 5: the entries are 1 and 2, read as 6 and 7.
        starts_.Insert(index + 1 + i, base + sum - delta);
    }
    stepDelta_ = delta;
}

void TDCStringListEx::Clear() {
    journalPrefix_ = journalSuffix_ = 0;
    changePrefix_ = changeSuffix_ = 0;
    Touch();
    items_.Clear();
    // This also forgets a line handed out by MutableText, so no Settle is needed first.
    Invalidate();
}

void TDCStringListEx::StartJournal() const {
    journalStamp_ = textStamp_;
    // Until the first change prefix and suffix both cover the whole text and so overlap. A new
    // journal replaces the one before, whose stamp then gets no answer.
    journalCount_ = journalPrefix_ = journalSuffix_ = Count();
}

bool TDCStringListEx::ChangedSince(uint64_t stamp, int& prefix, int& suffix, int& countThen) const {
    // A journal begun on a list that was never changed has stamp 0 and counts as not running.
    if (journalStamp_ == 0 || stamp != journalStamp_) return false;
    prefix = journalPrefix_;
    suffix = journalSuffix_;
    countThen = journalCount_;
    return true;
}

void TDCStringListEx::Invalidate() const {
    built_ = false;
    starts_.Clear();
    stepLine_ = 0;
    stepDelta_ = 0;
    dirtyLine_ = -1;
}

// Once this has run, further writing through the reference MutableText gave is no longer noticed,
// so the caller must finish with it first.
void TDCStringListEx::Settle() const {
    if (dirtyLine_ < 0) return;
    const int line = dirtyLine_;
    dirtyLine_ = -1;
    if (!built_ || line >= Count()) return;
    const int64_t delta = static_cast<int64_t>(items_[line].Text.size()) - dirtyLength_;
    if (delta == 0) return;
    // The starts up to and including this line do not depend on its length; only those after it
    // take the delta.
    MoveStep(line);
    stepDelta_ += delta;
}

void TDCStringListEx::MoveStep(int line) const {
    if (stepDelta_ == 0) {
        stepLine_ = line;
        return;
    }
    if (line > stepLine_) {
        // These entries leave the part read with the delta, so it is added into them for good.
        for (int i = stepLine_ + 1; i <= line; ++i) starts_[i] += stepDelta_;
    } else {
        // These entries enter that part, so the delta is taken off in advance: with delta 3, a
        // step from 5 to 2 lowers entries 3 to 5 by 3.
        for (int i = line + 1; i <= stepLine_; ++i) starts_[i] -= stepDelta_;
    }
    stepLine_ = line;
}

void TDCStringListEx::Build() const {
    const int n = Count();
    // With the room for the gap at once: growing it would copy the starts into fresh memory.
    const int gap = n / 8 + 16;
    std::vector<int64_t> starts;
    starts.reserve(static_cast<size_t>(n) + 1 + static_cast<size_t>(gap));
    // One entry more than lines: the first stays 0 and the last is the total length.
    starts.resize(static_cast<size_t>(n) + 1);
    for (int i = 0; i < n; ++i) starts[static_cast<size_t>(i) + 1] = starts[static_cast<size_t>(i)] + static_cast<int64_t>(items_[i].Text.size());
    starts_.Assign(std::move(starts), gap);
    stepLine_ = n;
    stepDelta_ = 0;
    built_ = true;
}

void TDCStringListEx::Assign(std::vector<std::string> texts) {
    std::vector<TStringItem> items;
    items.reserve(LoadRoom(texts.size()));
    items.resize(texts.size());
    for (size_t i = 0; i < texts.size(); ++i) items[i].Text = std::move(texts[i]);
    AssignItems(std::move(items));
}

void TDCStringListEx::AssignItems(std::vector<TStringItem> items) {
    // Room for edits from the start: the first inserted line must not move every line
    // of a long text into a new buffer.
    const size_t gap = LoadGap(items.size());
    // No old line counts as kept, even where a new text is equal to it.
    journalPrefix_ = journalSuffix_ = 0;
    changePrefix_ = changeSuffix_ = 0;
    Touch();
    items_.Assign(std::move(items), static_cast<int>(gap));
    Invalidate();
}

// A Text changed through this pointer reaches neither the stamp, the journal nor the line starts;
// texts are to be changed through Put or MutableText.
TStringItem* TDCStringListEx::GetItem(int index) {
    if (index < 0 || index >= Count()) return nullptr;
    return &items_[index];
}

const TStringItem* TDCStringListEx::GetItem(int index) const {
    if (index < 0 || index >= Count()) return nullptr;
    return &items_[index];
}

std::string TDCStringListEx::GetTextStr() const {
    std::string out;
    const int n = Count();
    if (n == 0) return out;
    // The exact size: lines of 4, 0 and 2 characters need 6 plus two breaks of 2, so 10.
    out.reserve(static_cast<size_t>(LengthBefore(n) + 2 * int64_t(n - 1)));
    foundation::AdviseHugePagesWithin(out.data(), out.capacity());
    for (int i = 0; i < n; ++i) {
        if (i > 0) out += "\r\n";
        out += items_[i].Text;
    }
    return out;
}

bool TDCStringListEx::HasOwnLineBreaks() const {
    for (int i = 0, n = Count() - 1; i < n; ++i)
        if (items_[i].BreakKind != lbUsual) return true;
    return false;
}

std::string_view LineBreakToWrite(const TDCStringListEx& lines, int line, int usual, bool nextEmpty) {
    static constexpr std::string_view kBreaks[] = {"\r\n", "\r\n", "\r", "\n"};
    if (usual < lbCrLf || usual > lbLf) usual = lbCrLf;
    const int n = lines.Count();
    const auto kindOf = [&](int at) {
        // The last line has no break and counts as usual. The index must not be negative, as
        // GetItem would give nullptr.
        const int kind = at < n - 1 ? int{lines.GetItem(at)->BreakKind} : int{lbUsual};
        return kind == lbUsual || kind > lbLf ? usual : kind;
    };
    int kind = kindOf(line);
    // The next line empty and ended by an LF.
    if (kind == lbCr && nextEmpty && line + 1 < n - 1 && kindOf(line + 1) == lbLf) kind = lbCrLf;
    return kBreaks[kind];
}

std::string WithLineBreakKinds(std::string_view text, const TDCStringListEx& lines, int usual) {
    static constexpr std::string_view kBreaks[] = {"\r\n", "\r\n", "\r", "\n"};
    static constexpr std::string_view kCrLf = "\r\n";
    if (usual < lbCrLf || usual > lbLf) usual = lbCrLf;
    const int n = lines.Count();
    std::string out;
    // False when the text has more or fewer breaks than the lines (then nothing ties
    // a break to a line).
    const auto write = [&](bool own) {
        out.clear();
        out.reserve(text.size());
        size_t from = 0;
        int line = 0;
        for (size_t at = text.find(kCrLf); at != std::string_view::npos; at = text.find(kCrLf, from)) {
            if (line >= n - 1) return false;
            out.append(text, from, at - from);
            from = at + 2;
            // A CR LF right after this one means that the next line is empty in the text being
            // written, whatever the stored line holds.
            out += own ? LineBreakToWrite(lines, line, usual, text.substr(from, 2) == kCrLf) : kBreaks[usual];
            ++line;
        }
        out.append(text.substr(from));
        return line == std::max(n - 1, 0);
    };
    if (!write(true)) write(false);
    return out;
}

int TDCStringListEx::GetFoldState(int index) const {
    const TStringItem* item = GetItem(index);
    if (!item) return 2;
    // Expanded wins if both flags are set; 2 stands for a line with neither, or no such line.
    if (item->HasFlag(lfExpanded)) return 1;
    if (item->HasFlag(lfCollapsed)) return 0;
    return 2;
}

// Any state other than 0 and 1 clears both flags.
void TDCStringListEx::SetFoldState(int index, int state) {
    TStringItem* item = GetItem(index);
    if (!item) return;
    item->SetFlag(lfExpanded, state == 1);
    item->SetFlag(lfCollapsed, state == 0);
}

int64_t TDCStringListEx::LengthBefore(int line) const {
    // Though const, this may rewrite the table, so two threads must not ask at once without a
    // lock.
    Settle();
    if (!built_) Build();
    return StartValue(std::clamp(line, 0, Count()));
}

int TDCStringListEx::LineOfPosition(int64_t chars, int perBreak) const {
    const int n = Count();
    if (n == 0) return 0;
    Settle();
    if (!built_) Build();
    // Greatest L in [0, n) with start(L) + L * perBreak <= chars.
    int lo = 0, hi = n - 1;
    while (lo < hi) {
        const int mid = lo + (hi - lo + 1) / 2;
        if (StartValue(mid) + int64_t(mid) * perBreak <= chars) lo = mid;
        else hi = mid - 1;
    }
    return lo;
}

} // namespace editor
