#include "images/resample.h"

#include <cmath>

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

struct Contributor {
    int index;
    float weight;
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

std::vector<std::vector<Contributor>> Contributors(int sourceSize, int newSize, TFilterFunction filter, float support)
{
    // The scale comes from the sizes themselves, so a new size of 1 never divides by zero.
    const double scale = double(newSize) / sourceSize;
    const double width = scale < 1 ? support / scale : support;
    const double filterScale = scale < 1 ? 1 / scale : 1;
    std::vector<std::vector<Contributor>> lists(static_cast<size_t>(newSize));
    for (int i = 0; i < newSize; ++i) {
        const double centre = (i + 0.5) / scale - 0.5;
        const int left = FloorInt(centre - width);
        const int right = CeilInt(centre + width);
        auto& list = lists[static_cast<size_t>(i)];
        double total = 0;
        for (int j = left; j <= right; ++j) {
            const float weight = filter(static_cast<float>((centre - j) / filterScale)) / static_cast<float>(filterScale);
            if (weight == 0.0f)
                continue;
            list.push_back({Mirror(j, sourceSize), weight});
            total += weight;
        }
        if (total != 0)
            for (Contributor& c : list)
                c.weight = static_cast<float>(c.weight / total);
    }
    return lists;
}

std::uint8_t ToByte(float sum)
{
    // Rounded: truncating darkens by up to one level wherever a sum lands just below a whole value.
    return static_cast<std::uint8_t>(ClampTrunc(0, 255, sum + 0.5f));
}

} // namespace

void ResampleBitmap(const TBitmap& sourceAny, TBitmap& target, int newWidth, int newHeight, TFilterFunction filter,
                    float support, const TResampleProgress& progress)
{
    target.SetSize(newWidth, newHeight, TPixelFormat::Bits24);
    if (sourceAny.Width() < 1 || sourceAny.Height() < 1 || newWidth < 1 || newHeight < 1)
        return;
    const TBitmap source = sourceAny.To24();
    const int sw = source.Width(), sh = source.Height();
    auto report = [&](int position) {
        if (progress)
            progress(0, 100, position);
    };

    // Horizontal pass into a work bitmap as high as the source.
    const auto columns = Contributors(sw, newWidth, filter, support);
    report(25);
    TBitmap work(newWidth, sh, TPixelFormat::Bits24);
    for (int y = 0; y < sh; ++y) {
        const std::uint8_t* in = source.ScanLine(y);
        std::uint8_t* out = work.ScanLine(y);
        for (int x = 0; x < newWidth; ++x) {
            float b = 0, g = 0, r = 0;
            for (const Contributor& c : columns[static_cast<size_t>(x)]) {
                const std::uint8_t* p = in + c.index * 3;
                b += c.weight * p[0];
                g += c.weight * p[1];
                r += c.weight * p[2];
            }
            out[x * 3] = ToByte(b);
            out[x * 3 + 1] = ToByte(g);
            out[x * 3 + 2] = ToByte(r);
        }
    }
    report(50);

    // Vertical pass, a row of sums at a time so that rows are read whole.
    const auto rows = Contributors(sh, newHeight, filter, support);
    report(75);
    std::vector<float> sums(static_cast<size_t>(newWidth) * 3);
    for (int y = 0; y < newHeight; ++y) {
        std::fill(sums.begin(), sums.end(), 0.0f);
        for (const Contributor& c : rows[static_cast<size_t>(y)]) {
            const std::uint8_t* in = work.ScanLine(c.index);
            for (size_t k = 0; k < sums.size(); ++k)
                sums[k] += c.weight * in[k];
        }
        std::uint8_t* out = target.ScanLine(y);
        for (size_t k = 0; k < sums.size(); ++k)
            out[k] = ToByte(sums[k]);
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
