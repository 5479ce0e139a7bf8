// Split-view sizes and the spelling wave.
#include "editor/view/split_layout.h"

#include <cmath>

namespace editor {

namespace {
struct TLimits {
    int low;     // a size at or below this is too small (resize check)
    int min;     // the smallest size either editor keeps
    int narrow;  // a frame at most this large splits in halves
};
TLimits LimitsOf(bool sideBySide) { return sideBySide ? TLimits{79, 80, 160} : TLimits{35, 36, 72}; }
int RoundDiv(long long a, long long b) { return b == 0 ? 0 : static_cast<int>(std::llround(static_cast<double>(a) / b)); }
} // namespace

int SplitCanResize(const TSplitGeometry& g, int n, int& ratio) {
    const TLimits l = LimitsOf(g.SideBySide);
    if (n <= l.low) n = l.min;
    else if (g.Frame - n - g.Splitter < l.min) n = g.Frame - g.Splitter - l.min;
    ratio = RoundDiv(static_cast<long long>(n) * 10000, g.Frame - g.Splitter);
    return n;
}

int SplitFrameResize(const TSplitGeometry& g, int ratio) {
    const TLimits l = LimitsOf(g.SideBySide);
    const int room = g.Frame - g.Splitter;
    int n = RoundDiv(static_cast<long long>(room) * ratio, 10000);
    // The splitter's leading edge, and what lies after it.
    auto edge = [&] { return g.Frame - n - g.Splitter; };
    if (edge() >= l.min && g.Frame - edge() < l.min) n = l.min;
    // Checked again after the previous step: in a small frame the second editor's
    // minimum would squeeze the main editor.
    if (edge() < l.min) {
        if (g.Frame > l.narrow || g.Splitter >= g.Frame) n = g.Splitter >= g.Frame ? 0 : room - l.min;
        else n = room / 2;
    }
    return n;
}

std::vector<TPixelPoint> SpellWavePoints(int left, int bottom, int right) {
    const int phase = ((left % 6) + 6) % 6;
    const int roundedRight = (right + 5) / 6 * 6;
    const int g = (roundedRight + phase - left) / 2;
    const int count = g <= 3 ? 4 : 3 * ((g - 4 + 2) / 3) + 4;
    static constexpr int kRise[3] = {-2, 0, 2};
    std::vector<TPixelPoint> points;
    points.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) points.push_back({left + 2 * i - phase, bottom - 1 + kRise[i % 3]});
    return points;
}

} // namespace editor
