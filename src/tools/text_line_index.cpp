/*
 * Scans the text once for carriage returns, then answers each offset by a binary search over their
 * ascending positions. A line feed without a carriage return starts no line. Only a view of the
 * text is kept, so the text must outlive the index.
 */
#include "tools/text_line_index.h"

#include <algorithm>
#include <cstring>

namespace tools {

TTextLineIndex::TTextLineIndex(std::string_view text) : text_(text) {
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    for (const char* p = begin; p < end;) {
        const void* cr = std::memchr(p, '\r', static_cast<size_t>(end - p));
        if (!cr) break;
        const char* at = static_cast<const char*>(cr);
        crs_.push_back(static_cast<size_t>(at - begin));
        p = at + 1;
    }
}

void TTextLineIndex::LineColumn(int offset, int& line, int& column) const {
    if (offset <= 1) {
        line = 1;
        column = offset + 1;
        return;
    }
    // Only the breaks before offset - 1 count, as in the routine this stands for.
    const size_t head = std::min<size_t>(static_cast<size_t>(offset - 1), text_.size());
    const size_t before = static_cast<size_t>(std::lower_bound(crs_.begin(), crs_.end(), head) - crs_.begin());
    line = 1 + static_cast<int>(before);
    if (before == 0) {
        column = offset + 1;
        return;
    }
    const size_t lastCr = crs_[before - 1];
    const int f = static_cast<int>(lastCr) + 1;
    const bool lf = lastCr + 1 < text_.size() && text_[lastCr + 1] == '\n';
    // In "a\r\nb" offset 3 has one CR before it, at 1, so f is 2 and the column is 3 - 2 = 1;
    // after a lone CR there is no line feed to skip, hence the extra 1.
    column = lf ? offset - f : offset - f + 1;
}

} // namespace tools
