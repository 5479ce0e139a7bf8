// The list of undo records.
#include "editor/model/undo_list.h"

#include <algorithm>

namespace editor {

TUndoRecord& TUndoList::Append() {
    records_.emplace_back();
    return records_.back();
}

void TUndoList::RemoveLast() {
    if (records_.empty()) return;
    records_.pop_back();
    Shrink();
}

void TUndoList::RemoveFirst(int last) {
    if (last < 0) return;
    const size_t n = std::min(records_.size(), static_cast<size_t>(last) + 1);
    records_.erase(records_.begin(), records_.begin() + static_cast<std::ptrdiff_t>(n));
    Shrink();
}

void TUndoList::Clear() {
    // The redo list is cleared after nearly every change: an empty list costs nothing.
    if (records_.empty()) return;
    records_.clear();
    records_.shrink_to_fit();
}

void TUndoList::Shrink() {
    // Emptied blocks are freed as records go; only the table of blocks stays behind.
    if (records_.empty()) records_.shrink_to_fit();
}

} // namespace editor
