#include "images/resample.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace images {

float Lanczos3Filter(float x)
{
    auto sinc = [](float v) {
        if (v == 0.0f)
            return 1.0f;
        const float pv = static_cast<float>(M_PI) * v;
        return std::sin(pv) / pv;
    };
    if (x < 0)
        x = -x;
    if (x >= 3.0f)
        return 0.0f;
    return sinc(x) * sinc(x / 3.0f);
}

namespace {

// Weights in fixed point: sums stay exact integers and the loops vectorise.
constexpr int kWeightBits = 14;
constexpr int kOne = 1 << kWeightBits;

// The contributors of every output pixel of one pass: output i reads `count[i]` source
// indices from `index` and weights from `weight`, both starting at `first[i]`.
struct Contributors {
    std::vector<int> first, count, index;
    std::vector<std::int16_t> weight;
};

// Stays inside [0, size): reflects at the edges as often as needed.
int Mirror(int j, int size)
{
    if (size == 1)
        return 0;
    const int period = 2 * size;
    j %= period;
    if (j < 0)
        j += period;
    return j < size ? j : period - j - 1;
}

Contributors MakeContributors(int sourceSize, int newSize, TFilterFunction filter, float support)
{
    // The scale comes from the sizes themselves, so a new size of 1 never divides by zero.
    const double scale = double(newSize) / sourceSize;
    const double width = scale < 1 ? support / scale : support;
    const double filterScale = scale < 1 ? 1 / scale : 1;
    Contributors c;
    c.first.resize(static_cast<size_t>(newSize));
    c.count.resize(static_cast<size_t>(newSize));
    std::vector<double> weights;
    std::vector<int> indexes;
    for (int i = 0; i < newSize; ++i) {
        const double centre = (i + 0.5) / scale - 0.5;
        const int left = FloorInt(centre - width);
        const int right = CeilInt(centre + width);
        weights.clear();
        indexes.clear();
        double total = 0;
        for (int j = left; j <= right; ++j) {
            const float weight = filter(static_cast<float>((centre - j) / filterScale)) / static_cast<float>(filterScale);
            if (weight == 0.0f)
                continue;
            weights.push_back(weight);
            indexes.push_back(Mirror(j, sourceSize));
            total += weight;
        }
        c.first[static_cast<size_t>(i)] = static_cast<int>(c.index.size());
        c.count[static_cast<size_t>(i)] = static_cast<int>(weights.size());
        // Normalised and rounded so that they add up to exactly one: a uniform area keeps its value.
        int sum = 0;
        size_t largest = 0;
        for (size_t k = 0; k < weights.size(); ++k) {
            const int w = static_cast<int>(std::lround(total != 0 ? weights[k] / total * kOne : 0));
            c.weight.push_back(static_cast<std::int16_t>(w));
            c.index.push_back(indexes[k]);
            sum += w;
            if (std::abs(weights[k]) > std::abs(weights[largest]))
                largest = k;
        }
        if (!weights.empty())
            c.weight[c.first[static_cast<size_t>(i)] + largest] =
                static_cast<std::int16_t>(c.weight[c.first[static_cast<size_t>(i)] + largest] + (kOne - sum));
    }
    return c;
}

inline std::uint8_t ToByte(int sum)
{
    // Rounded: truncating darkens by up to one level wherever a sum lands just below a whole value.
    const int v = (sum + kOne / 2) >> kWeightBits;
    return static_cast<std::uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v);
}

// Columns: every row of `in` (in.Width() wide) into the same row of `out` (newWidth wide).
void HorizontalPass(const TBitmap& in, TBitmap& out, const Contributors& c)
{
    const int w = out.Width();
    for (int y = 0; y < in.Height(); ++y) {
        const std::uint8_t* src = in.ScanLine(y);
        std::uint8_t* dst = out.ScanLine(y);
        for (int x = 0; x < w; ++x) {
            const int first = c.first[static_cast<size_t>(x)], n = c.count[static_cast<size_t>(x)];
            const int* index = c.index.data() + first;
            const std::int16_t* weight = c.weight.data() + first;
            int b = 0, g = 0, r = 0;
            for (int t = 0; t < n; ++t) {
                const std::uint8_t* p = src + index[t] * 3;
                b += weight[t] * p[0];
                g += weight[t] * p[1];
                r += weight[t] * p[2];
            }
            dst[x * 3] = ToByte(b);
            dst[x * 3 + 1] = ToByte(g);
            dst[x * 3 + 2] = ToByte(r);
        }
    }
}

// Rows: whole rows of `in` weighted into each row of `out` (as wide as `in`), so that the
// inner loop runs along memory.
void VerticalPass(const TBitmap& in, TBitmap& out, const Contributors& c)
{
    const size_t bytes = static_cast<size_t>(in.Width()) * 3;
    std::vector<int> sums(bytes);
    for (int y = 0; y < out.Height(); ++y) {
        std::fill(sums.begin(), sums.end(), 0);
        const int first = c.first[static_cast<size_t>(y)], n = c.count[static_cast<size_t>(y)];
        for (int t = 0; t < n; ++t) {
            const std::uint8_t* src = in.ScanLine(c.index[static_cast<size_t>(first + t)]);
            const int weight = c.weight[static_cast<size_t>(first + t)];
            int* sum = sums.data();
            for (size_t k = 0; k < bytes; ++k)
                sum[k] += weight * src[k];
        }
        std::uint8_t* dst = out.ScanLine(y);
        for (size_t k = 0; k < bytes; ++k)
            dst[k] = ToByte(sums[k]);
    }
}

// Work of a pass in multiply-adds; a column tap costs more than a row tap, which runs
// along memory.
double PassCost(int rows, int columns, int taps, bool horizontal)
{
    return double(rows) * columns * taps * (horizontal ? 4.0 : 1.0);
}

int Taps(int sourceSize, int newSize, float support)
{
    const double scale = double(newSize) / sourceSize;
    return static_cast<int>(2 * (scale < 1 ? support / scale : support)) + 1;
}

} // namespace

void ResampleBitmap(const TBitmap& sourceAny, TBitmap& target, int newWidth, int newHeight, TFilterFunction filter,
                    float support, const TResampleProgress& progress)
{
    target.SetSize(newWidth, newHeight, TPixelFormat::Bits24);
    if (sourceAny.Width() < 1 || sourceAny.Height() < 1 || newWidth < 1 || newHeight < 1)
        return;
    const TBitmap converted = sourceAny.Format() == TPixelFormat::Bits24 ? TBitmap() : sourceAny.To24();
    const TBitmap& source = sourceAny.Format() == TPixelFormat::Bits24 ? sourceAny : converted;
    const int sw = source.Width(), sh = source.Height();
    auto report = [&](int position) {
        if (progress)
            progress(0, 100, position);
    };

    const Contributors columns = MakeContributors(sw, newWidth, filter, support);
    const Contributors rows = MakeContributors(sh, newHeight, filter, support);
    report(25);
    // The pass that shrinks the most goes first, so the other one has less to read.
    const int hTaps = Taps(sw, newWidth, support), vTaps = Taps(sh, newHeight, support);
    const double columnsFirst = PassCost(sh, newWidth, hTaps, true) + PassCost(newHeight, newWidth, vTaps, false);
    const double rowsFirst = PassCost(newHeight, sw, vTaps, false) + PassCost(newHeight, newWidth, hTaps, true);
    if (columnsFirst <= rowsFirst) {
        TBitmap work(newWidth, sh, TPixelFormat::Bits24);
        HorizontalPass(source, work, columns);
        report(50);
        VerticalPass(work, target, rows);
    } else {
        TBitmap work(sw, newHeight, TPixelFormat::Bits24);
        VerticalPass(source, work, rows);
        report(50);
        HorizontalPass(work, target, columns);
    }
    report(100);
}

void GrayScale(TBitmap& bitmap)
{
    if (bitmap.Format() != TPixelFormat::Bits24)
        bitmap = bitmap.To24();
    for (int y = 0; y < bitmap.Height(); ++y) {
        std::uint8_t* row = bitmap.ScanLine(y);
        for (int x = 0; x < bitmap.Width(); ++x) {
            std::uint8_t* p = row + x * 3;
            const auto grey = static_cast<std::uint8_t>((p[2] * 299 + p[1] * 587 + p[0] * 114 + 500) / 1000);
            p[0] = p[1] = p[2] = grey;
        }
    }
}

} // namespace images
