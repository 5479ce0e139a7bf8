// The folding job: computes every line's nesting level, "inside" flag and block start
// state from the syntax parser's fold words, applies them to the text model and derives
// the hidden lines of collapsed blocks. Also the block under the mouse and the geometry
// of the folding strip's buttons.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "editor/model/memo_source.h"

namespace editor {

// Start states as the model reports them.
inline constexpr int kFoldCollapsed = 0;
inline constexpr int kFoldExpanded = 1;
inline constexpr int kFoldNone = 2;

struct TCollapsedInfo {
    int Line = 0;
    int State = kFoldNone;
};

// Start states of the lines that started a block before a recomputation, by line.
class TCollapsedList {
public:
    void Add(int line, int state);
    // The remembered state of `line`, or kFoldNone.
    int Find(int line) const;
    int Count() const { return static_cast<int>(items_.size()); }

private:
    std::vector<TCollapsedInfo> items_;  // sorted by Line
};

// The fold fields of one line in the job's private copy.
struct TFoldLine {
    uint16_t Level = 0;
    bool Inside = false;
    int State = kFoldNone;
    foundation::AnsiString Hint;
};

// Never a thread here: created, executed and applied on the main thread within one
// rebuild. It reads a private copy of the fold fields, so the model is touched only by
// Apply.
class TCollapseThread {
public:
    TCollapseThread(TCustomMemoSource& model, int firstLine, int lastLine);

    std::vector<foundation::AnsiString> Names;  // given by the caller; empty here
    std::vector<int> Kinds;
    std::vector<int> Depths;  // allowed nesting depths; empty = all
    bool ParserOption = false;
    bool CaretIntoView = false;
    bool KeepStates = true;
    int DefaultState = kFoldExpanded;  // 0 collapsed, 1 expanded, 2 outer collapsed

    void Execute();
    // Writes the results into the model in one change and recomputes its hidden lines.
    void Apply();
    const std::vector<TFoldLine>& Lines() const { return lines_; }

private:
    struct TOpen {
        int Line;
        int Kind;
    };
    bool DepthAllowed(int depth) const;
    void Open(int line, const std::vector<int>& kinds, const foundation::AnsiString& hint);
    void Close(int line, const std::vector<int>& kinds);
    void DropStart(int line);
    void FillInside(int start, int end);

    TCustomMemoSource& model_;
    int first_;
    int last_;
    std::vector<TFoldLine> lines_;  // index = line - first_
    TCollapsedList remembered_;
    std::vector<TOpen> stack_;
    std::vector<bool> closedStart_;  // a block starting on the line was closed
    int depth_ = 0;
};

// The hidden lines that follow from levels, "inside" flags and start states of lines in
// order (the line numbers are indexes into the vectors).
std::vector<int> ComputeHiddenLines(const std::vector<TFoldLine>& lines);

// Runs the job over every line and applies it (only with a syntax parser).
void RebuildFoldMarks(TCustomMemoSource& model);
// Clears every line's fold fields and the hidden lines in one change.
void ClearFoldMarks(TCustomMemoSource& model);

// The block a line belongs to for the hover highlight: a start or inside line gives its
// block's first and last line; any other line is a block of its own.
void FoldBlockRange(const TCustomMemoSource& model, int line, int& first, int& last);
// Whether a line starts or lies inside a block.
bool LineInFoldBlock(const TCustomMemoSource& model, int line);

// Geometry of the folding strip (it spans [textLeft - lineHeight, textLeft)).
int FoldButtonSize(int lineHeight);
int FoldButtonGap(int lineHeight);
// True when x lies on the button of a line that starts a block.
bool InFoldButton(int x, int textLeft, int lineHeight);

} // namespace editor
