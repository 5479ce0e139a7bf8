// Geometry of the editor frame's split view (the second editor's share, limited so that
// neither editor gets too small) and of the wavy underline of misspelt words.
#pragma once

#include <vector>

#include "editor/view/display_rows.h"

namespace editor {

// Ratios are the second editor's share in ten-thousandths of the frame's extent less
// the splitter. Side by side the extents are widths, stacked they are heights.
struct TSplitGeometry {
    bool SideBySide = false;
    int Frame = 0;     // the frame's width or height
    int Splitter = 9;  // the splitter's thickness
};

// The splitter's resize check: the second editor's new size n, limited, and the ratio
// it gives (always accepted).
int SplitCanResize(const TSplitGeometry& g, int n, int& ratio);
// The second editor's size when the frame is laid out at `ratio` (the ratio itself is
// not changed).
int SplitFrameResize(const TSplitGeometry& g, int ratio);

// The points of the wave under a run from `left` to `right` with its bottom at `bottom`
// (exclusive): one start point and three per Bezier segment.
std::vector<TPixelPoint> SpellWavePoints(int left, int bottom, int right);

} // namespace editor
