// Word wrap of a view: the sorted list of row breaks, breaking one line into rows, lazy
// wrapping near the view, and the mapping between text positions and display rows.
#pragma once

#include <string_view>
#include <vector>

#include "editor/view/display_rows.h"

namespace editor {

// One break: the continuation row of visible line Line that starts at text column Col;
// Indent blanks are shown before it (moWrapWithIndent).
struct TWordWrapEntry {
    int Col = 0;
    int Line = 0;
    int Indent = 0;
    bool operator==(const TWordWrapEntry&) const = default;
};

// Invariant: entries ascend strictly by (Line, Col) and every Col is > 0, so the entries of
// one line are its breaks in order; the entry at index i begins display row
// Line + i + 1 (each earlier break adds one row). Both searches rely on this order.
class TWordWrapList {
public:
    int Count() const { return static_cast<int>(entries_.size()); }
    const TWordWrapEntry& operator[](int i) const { return entries_[static_cast<size_t>(i)]; }
    // Index of the last entry not after (line, col), -1 when none.
    int LastNotAfter(int line, int col) const;
    // Index of the last entry whose row is not after row, -1 when none.
    int LastStartingAtOrBefore(int row) const;
    // Index of the first entry of line or of a later line.
    int FirstOfLine(int line) const;
    int CountOfLines(int first, int last) const;
    // Replaces the entries of lines first..last by entries (all inside that range, sorted).
    void ReplaceLines(int first, int last, const std::vector<TWordWrapEntry>& entries);
    void DropFrom(int line);
    void Clear() { entries_.clear(); }

private:
    std::vector<TWordWrapEntry> entries_;
};

// Where the next row of a line starts. text is the line's display text, start the 0-based
// column of the row, width the wrap width in characters; the answer is the 0-based column
// of the next row (text.size() when this row is the last). indent receives the blanks shown
// before this row. Only characters of the model's delimiter set other than '$', '/' and
// '<' end a row early; without one the row is cut inside the word.
int WrapSegment(const TCustomMemoSource& model, std::string_view text, int start, int width, bool withIndent,
                int& indent);

// One display row of the text.
struct TRowSegment {
    int Line = 0;       // text line (beyond the last line for rows past the text)
    int Start = 0;      // text column of the row's first character
    int Length = 0;     // characters of the row
    int Indent = 0;     // blanks before them
    bool FirstOfLine = true;
    bool LastOfLine = true;
    bool operator==(const TRowSegment&) const = default;
};

class TWordWrapView : public TDisplayLayout {
public:
    // Wrap width in characters (UseMonoFont) and in pixels (proportional fonts).
    int WrapWidthChars() const;
    int WrapWidthPixels() const;

    // Re-wraps text lines first..last (last may be MaxInt: to the end, lazily). Lines at
    // or beyond the wrapped-up-to line are left for EnsureWrapped. True when force is set
    // or the number of rows of the range changed; with repaint the rows are invalidated.
    bool WordWrapLines(int first, int last, bool force, bool repaint);
    // Wraps on demand so that visible line `visibleLine` and 100 lines after it are known.
    void EnsureWrapped(int visibleLine);
    // Visible lines below this one are wrapped; none at or after it has breaks.
    int WrappedUpTo() const { return wrappedUpTo_; }
    // Lines broken into rows since the view was made (how much wrapping was done).
    long long WrapWork() const { return wrapWork_; }
    const TWordWrapList& WrapList() const { return wrapList_; }
    // Forgets breaks of lines from the text line on (their line numbers have changed).
    void DropWrapFrom(int textLine);

    TDisplayPos TextToDisplay(TPoint position);
    // clampIndent: a column inside a continuation row's indent maps to the row start.
    TPoint DisplayToText(TDisplayPos position, bool clampIndent = false);
    TRowSegment RowSegment(int row);
    int RowsOfLine(int line);
    int FirstRowOfLine(int line);
    // The last row of text, and the last display row (with the end-of-text row).
    int LastTextRow() const;
    int LastDisplayRow() const;

    // Repaint requests for text lines first..last (last = MaxInt: to the bottom).
    void InvalidateLines(int first, int last);
    void InvalidateAll();
    void InvalidateRowsOfLine(int line, bool toBottom);

protected:
    int RowToTextLine(int row) override;
    // Runs after every wrap: scroll ranges, and unless inWrap (wrapping on demand inside a
    // conversion) the caret-dependent view.
    virtual void AfterWrap(bool) {}
    // Makes the rows up to `row` exact.
    void EnsureRowWrapped(int row);
    bool inWrap_ = false;

private:
    void WrapRange(int firstVisible, int lastVisible);
    void BreakLine(int visibleLine, std::vector<TWordWrapEntry>& out);
    int VisibleLineOfRow(int row) const;

    TWordWrapList wrapList_;
    // Invariant: with WordWrap on, every visible line < wrappedUpTo_ has exactly the breaks
    // of its present text at wrapWidth_, and no line at or after it has any; 0 when off.
    int wrappedUpTo_ = 0;
    int wrapWidth_ = 1;
    int wrapRoom_ = 1;
    long long wrapWork_ = 0;
};

} // namespace editor
