// TColumnIndex: the stored and display columns of one line for many questions about it.
#pragma once

#include <string_view>
#include <vector>

namespace editor {

class TCustomMemoSource;

// The line's tabs found once; each mapping after that is a search among the tabs, never a
// scan of the line from its start. A line without tabs maps each column to itself. Code that
// maps column after column of one line (each reference of it, each word of it) builds one;
// a mapping per call scanned the line up to the column and made a long line quadratic.
// Answers exactly what TCustomMemoSource::StoredToDisplayColumn and DisplayToStoredColumn
// answer for the text. The text must outlive no change: build a new one after an edit.
class TColumnIndex {
public:
    TColumnIndex(const TCustomMemoSource& model, std::string_view text);
    // The display column of stored column `count` (beyond the line: one column per position).
    int Display(int count) const;
    // The stored column at display column `column` (inside a tab's blanks: the tab).
    int Stored(int column) const;
    bool HasTabs() const { return !tabs_.empty(); }
    // The display length of the whole line.
    int Length() const { return Display(size_); }

private:
    int size_ = 0;
    // Ascending stored offsets of the tabs, and the display column just after each of them.
    std::vector<int> tabs_;
    std::vector<int> after_;
};

} // namespace editor
