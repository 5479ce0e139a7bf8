// The line records and the line store of the text model.
#include "editor/line_store.h"

#include <algorithm>
#include <cassert>

namespace editor {

namespace {
// Keeps the lines of a text with their flags and optional extra data, and maps between line
// numbers and character positions. The calls that change text pass Invalidate the first line
// affected, and the running length sums are rebuilt only as far as a later position question
// needs. Readers accept a bad index and answer with empty text, null or a neutral state.
const std::string kEmpty;
}

const std::string& TStringItem::Annotation() const { return Extra ? Extra->Annotation : kEmpty; }
const std::string& TStringItem::FoldCaption() const { return Extra ? Extra->FoldCaption : kEmpty; }

TStringItemExtra& TStringItem::EnsureExtra() {
    if (!Extra) Extra = std::make_unique<TStringItemExtra>();
    return *Extra;
}

// Frees the record once IsEmpty reports nothing left in it. The setters call this last because
// EnsureExtra allocates a record even when the value being stored is empty.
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
    // Copied first: Annotation() returns a reference into the record that clearing `from` may
    // free.
    std::string value = from.Annotation();
    if (from.Extra) from.SetAnnotation({});
    SetAnnotation(std::move(value));
}

std::string TDCStringListEx::Get(int index) const {
    if (index < 0 || index >= Count()) return {};
    std::string text = items_[index].Text;
    // The hook gets the local copy, so whatever it does to its argument leaves the stored line
    // unchanged.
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
}

// Drops the parsed flag and the length sums before the caller writes. Finish writing through the
// reference before asking for positions, or sums computed in between keep the old length.
std::string& TDCStringListEx::MutableText(int index) {
    assert(index >= 0 && index < Count());
    Invalidate(index);
    TStringItem& item = items_[index];
    item.SetFlag(lfParsed, false);
    return item.Text;
}

void TDCStringListEx::Insert(int index, std::string text) {
    // Out-of-range indexes are pulled in, not refused: a negative one inserts at the front, a
    // large one appends.
    index = std::clamp(index, 0, Count());
    TStringItem item;
    item.Text = std::move(text);
    items_.Insert(index, std::move(item));
    Invalidate(index);
}

void TDCStringListEx::Delete(int index) {
    if (index < 0 || index >= Count()) return;
    items_.Delete(index, 1);
    Invalidate(index);
}

void TDCStringListEx::Clear() {
    items_.Clear();
    Invalidate(0);
}

void TDCStringListEx::Assign(std::vector<std::string> texts) {
    // Room for edits from the start: the first inserted line must not move every line
    // of a long text into a new buffer.
    const size_t gap = texts.size() / 8 + 16;
    std::vector<TStringItem> items;
    items.reserve(texts.size() + gap);
    items.resize(texts.size());
    for (size_t i = 0; i < texts.size(); ++i) items[i].Text = std::move(texts[i]);
    items_.Assign(std::move(items), static_cast<int>(gap));
    Invalidate(0);
}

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
    // Breaks stand only between lines: "ab" and "c" take 3 + 2 = 5 characters.
    out.reserve(static_cast<size_t>(LengthBefore(n) + 2 * int64_t(n - 1)));
    for (int i = 0; i < n; ++i) {
        if (i > 0) out += "\r\n";
        out += items_[i].Text;
    }
    return out;
}

int TDCStringListEx::GetFoldState(int index) const {
    const TStringItem* item = GetItem(index);
    if (!item) return 2;
    if (item->HasFlag(lfExpanded)) return 1;
    if (item->HasFlag(lfCollapsed)) return 0;
    return 2;
}

void TDCStringListEx::SetFoldState(int index, int state) {
    TStringItem* item = GetItem(index);
    if (!item) return;
    // Any state other than 0 or 1 clears both flags, which GetFoldState reports as 2.
    item->SetFlag(lfExpanded, state == 1);
    item->SetFlag(lfCollapsed, state == 0);
}

// prefix_[i] counts the characters before line i, without breaks. Entries up to prefixValid_ are
// current, so the loop resumes there.
void TDCStringListEx::EnsurePrefix(int line) const {
    if (line <= prefixValid_) return;
    if (prefix_.size() < static_cast<size_t>(Count()) + 1) prefix_.resize(static_cast<size_t>(Count()) + 1);
    for (int i = prefixValid_; i < line; ++i)
        prefix_[i + 1] = prefix_[i] + static_cast<int64_t>(items_[i].Text.size());
    prefixValid_ = line;
}

int64_t TDCStringListEx::LengthBefore(int line) const {
    line = std::clamp(line, 0, Count());
    EnsurePrefix(line);
    return prefix_[line];
}

int TDCStringListEx::LineOfPosition(int64_t chars, int perBreak) const {
    const int n = Count();
    if (n == 0) return 0;
    EnsurePrefix(n);
    // Greatest L in [0, n) with prefix_[L] + L * perBreak <= chars.
    int lo = 0, hi = n - 1;
    while (lo < hi) {
        const int mid = lo + (hi - lo + 1) / 2;
        if (prefix_[mid] + int64_t(mid) * perBreak <= chars) lo = mid;
        else hi = mid - 1;
    }
    return lo;
}

} // namespace editor
