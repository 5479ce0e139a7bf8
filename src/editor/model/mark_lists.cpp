// Bookmarks and hidden lines: sorted lists that follow line breaks and joins.
#include "editor/model/mark_lists.h"

#include <algorithm>
#include <tuple>

namespace editor {

namespace {
// Line comes first, so the entries of one line stand together and can be found by line alone; Key
// settles the order of marks at one position.
bool Less(const TMemoBookMark& a, const TMemoBookMark& b) {
    return std::tie(a.Line, a.Column, a.Key) < std::tie(b.Line, b.Column, b.Key);
}
bool Same(const TMemoBookMark& a, const TMemoBookMark& b) { return !Less(a, b) && !Less(b, a); }
}

// The place lower_bound finds is both where an equal entry would be and where the new one keeps
// the order. Only a full match of line, column and key is refused: the same key at another
// position is added as a second entry.
void TMemoBookMarkList::Add(int column, int line, int key) {
    TMemoBookMark entry{column, line, key};
    auto it = std::lower_bound(entries_.begin(), entries_.end(), entry,
                               [](const auto& p, const TMemoBookMark& e) { return Less(*p, e); });
    if (it != entries_.end() && Same(**it, entry)) return;
    entries_.insert(it, std::make_unique<TMemoBookMark>(entry));
}

// Takes away one entry at most, the last in list order with that key. `removed` gets its copy
// before the entry is destroyed and is left untouched when the key is not found.
bool TMemoBookMarkList::RemoveKey(int key, TMemoBookMark* removed) {
    for (size_t i = entries_.size(); i-- > 0;) {
        if (entries_[i]->Key != key) continue;
        if (removed) *removed = *entries_[i];
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
        return true;
    }
    return false;
}

// Searches from the end like RemoveKey, so it gives the entry that RemoveKey would take.
const TMemoBookMark* TMemoBookMarkList::FindKey(int key) const {
    for (size_t i = entries_.size(); i-- > 0;)
        if (entries_[i]->Key == key) return entries_[i].get();
    return nullptr;
}

int TMemoBookMarkList::FirstOnOrAfterLine(int line) const {
    auto it = std::lower_bound(entries_.begin(), entries_.end(), line,
                               [](const auto& p, int l) { return p->Line < l; });
    return static_cast<int>(it - entries_.begin());
}

// With column 4, a delta of 1 moves a mark at 4 to 5, while a delta of -1 leaves it at 4 and
// brings the mark at 5 onto it. The list is sorted again because moved marks can then stand out of
// key order.
void TMemoBookMarkList::ShiftColumns(int line, int column, int delta) {
    if (delta == 0) return;
    for (int i = FirstOnOrAfterLine(line); i < Count(); ++i) {
        TMemoBookMark& e = *entries_[static_cast<size_t>(i)];
        if (e.Line != line) break;
        if ((delta > 0 && e.Column >= column) || (delta < 0 && e.Column > column)) e.Column += delta;
    }
    Sort();
}

// `map` is called once for each entry on the line and need not keep their order, so any change of
// column leads to a sort.
void TMemoBookMarkList::MapColumns(int line, const std::function<int(int)>& map) {
    bool moved = false;
    for (int i = FirstOnOrAfterLine(line); i < Count(); ++i) {
        TMemoBookMark& e = *entries_[static_cast<size_t>(i)];
        if (e.Line != line) break;
        const int column = map(e.Column);
        moved = moved || column != e.Column;
        e.Column = column;
    }
    if (moved) Sort();
}

void TMemoBookMarkList::ShiftLines(int line, int column, int delta) {
    if (delta == 0) return;
    for (int i = FirstOnOrAfterLine(line); i < Count(); ++i) {
        TMemoBookMark& e = *entries_[static_cast<size_t>(i)];
        if (e.Line > line || e.Column >= column) e.Line += delta;
    }
    Sort();
}

void TMemoBookMarkList::RemoveLines(int first, int count) {
    if (count <= 0) return;
    for (int i = FirstOnOrAfterLine(first); i < Count(); ++i) {
        TMemoBookMark& e = *entries_[static_cast<size_t>(i)];
        if (e.Line < first + count) e.Line = first;
        else e.Line -= count;
    }
    Sort();
}

// Sorting moves the owning pointers, not the marks, so a mark's address does not change.
void TMemoBookMarkList::Sort() {
    std::stable_sort(entries_.begin(), entries_.end(), [](const auto& a, const auto& b) { return Less(*a, *b); });
    // Entries may come to share a position but keys differ, so none are equal.
}

bool TVisibleLinesList::Contains(int line) const {
    return std::binary_search(lines_.begin(), lines_.end(), line);
}

// `show` true takes the line out of the list and false puts it in; a line already in the wanted
// state changes nothing, which keeps the list free of repeats.
void TVisibleLinesList::SetHidden(int line, bool show) {
    auto it = std::lower_bound(lines_.begin(), lines_.end(), line);
    const bool present = it != lines_.end() && *it == line;
    if (!show && !present) lines_.insert(it, line);
    else if (show && present) lines_.erase(it);
}

// The entry for afterLine itself stays. With {4, 5}, afterLine 4 and delta -1 the list becomes {4,
// 4} and then {4}; with {5} alone it becomes {4}, so the joined line is hidden if either was.
void TVisibleLinesList::ShiftLines(int afterLine, int delta) {
    if (delta == 0 || lines_.empty()) return;
    auto first = std::upper_bound(lines_.begin(), lines_.end(), afterLine);
    for (auto it = first; it != lines_.end(); ++it) *it += delta;
    // A join pulls the line after afterLine onto it: one entry is enough.
    if (delta < 0 && first != lines_.begin() && first != lines_.end() && *first == *(first - 1))
        lines_.erase(first);
}

// {2, 5, 6, 9} with first 5 and count 2 becomes {2, 7}. The later entries are lowered before the
// erase, which would make `to` invalid.
void TVisibleLinesList::RemoveLines(int first, int count) {
    if (count <= 0 || lines_.empty()) return;
    const auto from = std::lower_bound(lines_.begin(), lines_.end(), first);
    const auto to = std::lower_bound(from, lines_.end(), first + count);
    for (auto it = to; it != lines_.end(); ++it) *it -= count;
    lines_.erase(from, to);
}

// {2, 5} with first 5, count 2 and `hidden` becomes {2, 7} and then {2, 5, 6, 7}: moving the old
// entries first frees the numbers the new lines take.
void TVisibleLinesList::InsertLines(int first, int count, bool hidden) {
    if (count <= 0) return;
    const auto from = std::lower_bound(lines_.begin(), lines_.end(), first);
    for (auto it = from; it != lines_.end(); ++it) *it += count;
    if (!hidden) return;
    std::vector<int> added(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) added[static_cast<size_t>(i)] = first + i;
    lines_.insert(from, added.begin(), added.end());
}

// upper_bound passes an entry equal to `line`, so a hidden line counts itself.
int TVisibleLinesList::CountUpTo(int line) const {
    return static_cast<int>(std::upper_bound(lines_.begin(), lines_.end(), line) - lines_.begin());
}

int TVisibleLinesList::VisibleToText(int visibleLine) const {
    // h(i) - i is the visible number of the line that follows the first i hidden lines;
    // it never decreases, so the count of entries with h(i) - i <= V is a partition point.
    int lo = 0, hi = Count();
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (lines_[static_cast<size_t>(mid)] - mid <= visibleLine) lo = mid + 1;
        else hi = mid;
    }
    return visibleLine + lo;
}

} // namespace editor
