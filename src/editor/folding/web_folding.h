// Fold regions of web documents: tag pairs, comments, server-script blocks, script and
// style elements, braces and brackets in code, found in the text and written into the
// model as per-line fold marks.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace editor {

class TCustomMemoSource;

struct TFoldRegion {
    int first = 0;  // 0-based lines; a region spans at least two lines
    int last = 0;
    int level = 0;  // 1 = outermost, set by NormaliseFoldRegions
    bool collapsed = false;
    bool operator==(const TFoldRegion&) const = default;
};

enum class TWebDocKind { Markup, Script, Php, Css, Other };

// From the scheme name when there is one, else from the file's extension.
TWebDocKind WebDocumentKind(std::string_view schemeName, std::string_view fileName);

// Lines joined with CR, none after the last.
std::string FoldWorkText(const std::vector<std::string>& lines);

// Every region of the text, nested and levelled. lineCount is the document's count.
std::vector<TFoldRegion> FindWebFoldRegions(std::string_view workText, int lineCount, TWebDocKind kind);

// Sorted by first line (then longest first), duplicates and regions that overlap
// without nesting dropped, levels set.
void NormaliseFoldRegions(std::vector<TFoldRegion>& regions);

// The fold level of each line: the deepest region containing it below its first line.
std::vector<int> FoldLevelsOf(const std::vector<TFoldRegion>& regions, int lineCount);

// The region a toggle at the caret line works on: the shortest one starting on that
// line, else the shortest one containing it (ties: the deeper one); -1 for none.
int RegionToToggle(const std::vector<TFoldRegion>& regions, int caretLine);

// ---- on a text model
enum class TFoldMode { Rebuild = 0, Toggle = 1, CollapseAll = 2, ExpandAll = 3 };

// The regions of a model's text; documents of no web kind also fold the multi-line
// comments of their scheme (the lines are coloured for that).
// `workText`, when given, receives the text the regions were found in (FoldWorkText's form).
std::vector<TFoldRegion> FindModelFoldRegions(TCustomMemoSource& model, std::string_view schemeName,
                                              std::string* workText = nullptr);
void ApplyFoldRegions(TCustomMemoSource& model, const std::vector<TFoldRegion>& regions);
// Leaves the model as ApplyFoldRegions does, writing only the lines whose fold fields
// change (and walking only the collapsed regions and those around them); `levels` are
// FoldLevelsOf the regions. True when anything changed.
bool ApplyChangedFoldRegions(TCustomMemoSource& model, const std::vector<TFoldRegion>& regions,
                             const std::vector<int>& levels);
// Regions found for the model's text now, their collapsed states read from the model's
// lines, written as ApplyChangedFoldRegions does; `changedLines`, when given, are the only
// lines whose fields may differ from the model's (sorted), all others being as the last
// regions written left them.
bool ApplyFoundFoldRegions(TCustomMemoSource& model, std::vector<TFoldRegion>& regions, const std::vector<int>& levels,
                           const std::vector<int>* changedLines);
void ClearCodeFolding(TCustomMemoSource& model);
// Recomputes the regions (keeping collapsed states through the first lines' fold states)
// and runs the command; Toggle may move the caret (line, column) onto the region's
// first line when it collapses the region around it. `written`, when given, receives the
// regions every line's fold fields were written from (none written: false).
bool RunWebFolding(TCustomMemoSource& model, std::string_view schemeName, TFoldMode mode,
                   int& caretLine, int& caretColumn, std::string* workText = nullptr,
                   std::vector<TFoldRegion>* written = nullptr);

} // namespace editor
