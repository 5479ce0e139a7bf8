// The bookmark list and the hidden-lines list of the text model.
#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace editor {

struct TMemoBookMark {
    int Column = 0;  // display column
    int Line = 0;
    int Key = 0;     // 1..255; 0 is "no bookmark"
};

// Invariant: entries_ is sorted by (Line, Column, Key) after every public call, and no
// two entries are equal under that ordering. Entries are heap objects so that pointers
// handed out stay valid until the next change of the list.
class TMemoBookMarkList {
public:
    int Count() const { return static_cast<int>(entries_.size()); }
    const TMemoBookMark& operator[](int i) const { return *entries_[static_cast<size_t>(i)]; }
    // Adds the entry unless an equal one is present.
    void Add(int column, int line, int key);
    // Removes the entry with that key, searching from the end; false when none.
    bool RemoveKey(int key, TMemoBookMark* removed = nullptr);
    const TMemoBookMark* FindKey(int key) const;
    // Index of the first entry on line or after it (Count() when none).
    int FirstOnOrAfterLine(int line) const;
    void Clear() { entries_.clear(); }

    // Entries on line whose column is >= column (delta > 0) or > column (delta < 0)
    // move by delta columns.
    void ShiftColumns(int line, int column, int delta);
    // Entries on line take the column `map` gives for theirs.
    void MapColumns(int line, const std::function<int(int)>& map);
    // Entries after line, and entries on line whose column is >= column, move by delta lines.
    void ShiftLines(int line, int column, int delta);
    // Lines first..first+count-1 went whole: their entries move to line first (where the
    // line after them now stands) keeping their columns, as a deleted run keeps its marks;
    // later entries move up by count.
    void RemoveLines(int first, int count);

private:
    void Sort();
    std::vector<std::unique_ptr<TMemoBookMark>> entries_;
};

// Invariant: lines_ is strictly ascending (no repeats).
class TVisibleLinesList {
public:
    int Count() const { return static_cast<int>(lines_.size()); }
    int operator[](int i) const { return lines_[static_cast<size_t>(i)]; }
    bool Contains(int line) const;
    void SetHidden(int line, bool show);
    void Clear() { lines_.clear(); }
    // Every entry after afterLine moves by delta; with delta -1 two entries that come to
    // coincide are merged.
    void ShiftLines(int afterLine, int delta);
    // Lines first..first+count-1 went whole: their entries go, later ones move up.
    void RemoveLines(int first, int count);
    // count lines were put in before line first: entries from first on move down, and
    // the new lines are hidden when `hidden`.
    void InsertLines(int first, int count, bool hidden);
    // Number of hidden lines <= line.
    int CountUpTo(int line) const;
    // The text line whose visible number is visibleLine.
    int VisibleToText(int visibleLine) const;

private:
    std::vector<int> lines_;
};

} // namespace editor
