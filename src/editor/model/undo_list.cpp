// The list of undo records.
#include "editor/model/undo_list.h"

#include <algorithm>
#include <system_error>
#include <thread>
#include <vector>

namespace editor {

namespace {

// The records of a page's lines are hundreds of thousands of small blocks: freeing them
// takes tens of milliseconds, which a key that only clears the redo list should not wait
// for. Large sets of them are freed on a thread of their own.
constexpr int kLinesFreedAside = 4096;

template <class Records>
void FreeLinesAside(Records& records, size_t from, size_t to) {
    std::vector<std::unique_ptr<TTakenLineRecords>> aside;
    int lines = 0;
    for (size_t i = from; i < to; ++i)
        if (records[i].Lines) {
            lines += records[i].Lines->Lines.Count;
            aside.push_back(std::move(records[i].Lines));
        }
    if (lines < kLinesFreedAside) return;  // freed with their records, at once
    try {
        std::thread([aside = std::move(aside)]() mutable { aside.clear(); }).detach();
    } catch (const std::system_error&) {
        // No thread to be had: they are freed here after all.
    }
}

} // namespace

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
    FreeLinesAside(records_, 0, n);
    records_.erase(records_.begin(), records_.begin() + static_cast<std::ptrdiff_t>(n));
    Shrink();
}

void TUndoList::Clear() {
    // The redo list is cleared after nearly every change: an empty list costs nothing.
    if (records_.empty()) return;
    FreeLinesAside(records_, 0, records_.size());
    records_.clear();
    records_.shrink_to_fit();
}

void TUndoList::Shrink() {
    // Emptied blocks are freed as records go; only the table of blocks stays behind.
    if (records_.empty()) records_.shrink_to_fit();
}

} // namespace editor
