// TTextLineIndex: the line and column of any offset in one text, from the places of its line
// breaks found once, so that a check placing every tag of a long page stays linear.
#pragma once

#include <string_view>
#include <vector>

namespace tools {

class TTextLineIndex {
public:
    explicit TTextLineIndex(std::string_view text);
    // The same answer as documents::OffsetToLineColumn for the same text and offset.
    void LineColumn(int offset, int& line, int& column) const;

private:
    std::string_view text_;
    std::vector<size_t> crs_;  // offsets of every CR, ascending
};

} // namespace tools
