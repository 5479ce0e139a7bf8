// The list of undo records.
#include "editor/undo_list.h"

namespace editor {

// Keeps undo records in a vector, newest at the back, and gives spare memory back once removals
// leave it mostly empty.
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
    // `last` is an inclusive index: 2 drops three records, and an index past the end empties the
    // list.
    const size_t n = std::min(records_.size(), static_cast<size_t>(last) + 1);
    records_.erase(records_.begin(), records_.begin() + static_cast<std::ptrdiff_t>(n));
    Shrink();
}

void TUndoList::Clear() {
    records_.clear();
    records_.shrink_to_fit();
}

void TUndoList::Shrink() {
    if (records_.capacity() > 64 && records_.size() < records_.capacity() / 4)
        records_.shrink_to_fit();
}

} // namespace editor
