// TColumnIndex: the stored and display columns of one line for many questions about it.
#include "editor/model/column_index.h"

#include <algorithm>
#include <cstring>

#include "editor/model/memo_source.h"

namespace editor {

// Converts between stored offsets and display columns of a line in which tabs widen to the next
// tab stop. One pass records each tab's offset and the column after it; later questions are binary
// searches over those two parallel lists. The model's per-line functions scan short lines directly
// and send long ones through a single cached index.
TColumnIndex::TColumnIndex(const TCustomMemoSource& model, std::string_view text)
    : size_(static_cast<int>(text.size())) {
    const char* const data = text.data();
    const char* const end = data + text.size();
    int column = 0, previous = -1;
    for (const char* at = data; at < end;) {
        const void* tab = std::memchr(at, '\t', static_cast<size_t>(end - at));
        if (!tab) break;
        const int offset = static_cast<int>(static_cast<const char*>(tab) - data);
        // Starting previous at -1 makes the first run count from offset 0. For "a\tb" with the
        // next stop after column 1 at 4, this stores offset 1 and column 4.
        column = model.NextTabStop(column + (offset - previous - 1));
        tabs_.push_back(offset);
        after_.push_back(column);
        previous = offset;
        at = static_cast<const char*>(tab) + 1;
    }
}

int TColumnIndex::Display(int count) const {
    if (count <= 0) return 0;
    const int upto = std::min(count, size_);
    const size_t k = static_cast<size_t>(std::lower_bound(tabs_.begin(), tabs_.end(), upto) - tabs_.begin());
    if (k == 0) return count;
    // k counts the tabs before the position. In "a\tb" above, count 5 gives 4 + 1 + 2 = 7, the
    // last 2 being positions beyond the end.
    return after_[k - 1] + (upto - tabs_[k - 1] - 1) + (count - upto);
}

int TColumnIndex::Stored(int column) const {
    if (column <= 0) return 0;
    // The last tab that ends at or before the column; the run of plain characters after it
    // maps one to one up to the next tab, whose blanks all map to that tab.
    const size_t k = static_cast<size_t>(std::upper_bound(after_.begin(), after_.end(), column) - after_.begin());
    const int start = k == 0 ? 0 : tabs_[k - 1] + 1;
    const int display = k == 0 ? 0 : after_[k - 1];
    // Column 2 of that line lies in the tab's blanks and gives offset 1; column 4 gives offset 2.
    // Columns past the text continue one to one, so the result can exceed the line's length.
    if (k < tabs_.size() && column >= display + (tabs_[k] - start)) return tabs_[k];
    return start + (column - display);
}

const TColumnIndex& TCustomMemoSource::LineColumns(int line) const {
    TLineColumnsCache& cache = lineColumns_;
    const uint64_t stamp = store_.TextStamp();
    // The tab stops are part of the key because changing them moves columns without touching the
    // text. There is one slot, so the returned reference must not be kept across a request for
    // another line.
    if (!cache.index || cache.line != line || cache.stamp != stamp || cache.stops != tabStopList_) {
        cache.index.emplace(*this, store_.RawRef(line));
        cache.line = line;
        cache.stamp = stamp;
        cache.stops = tabStopList_;
    }
    return *cache.index;
}

int TCustomMemoSource::LineDisplayLength(int line) const {
    const std::string& stored = store_.RawRef(line);
    if (stored.size() < kIndexedLineLength) return DisplayLength(stored);
    return LineColumns(line).Length();
}

int TCustomMemoSource::LineDisplayToStored(int line, int column) const {
    const std::string& stored = store_.RawRef(line);
    if (column <= 0 || stored.size() < kIndexedLineLength) return DisplayToStoredColumn(stored, column);
    return LineColumns(line).Stored(column);
}

int TCustomMemoSource::LineStoredToDisplay(int line, int count) const {
    const std::string& stored = store_.RawRef(line);
    if (count <= 0 || stored.size() < kIndexedLineLength) return StoredToDisplayColumn(stored, count);
    return LineColumns(line).Display(count);
}

} // namespace editor
