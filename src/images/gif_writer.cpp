#include "images/gif_writer.h"

#include <algorithm>
#include <array>
#include <map>
#include <string>

#include "foundation/file_io.h"

namespace images {

namespace {

std::vector<TRgb> WindowsSystemColours()
{
    return {{0, 0, 0},       {128, 0, 0},     {0, 128, 0},     {128, 128, 0},   {0, 0, 128},
            {128, 0, 128},   {0, 128, 128},   {192, 192, 192}, {192, 220, 192}, {166, 202, 240},
            {255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},     {0, 255, 0},
            {255, 255, 0},   {0, 0, 255},     {255, 0, 255},   {0, 255, 255},   {255, 255, 255}};
}

struct Box {
    std::vector<std::array<std::uint8_t, 3>>::iterator begin, end;
};

// Median cut over the distinct colours of the picture.
std::vector<TRgb> MedianCut(const TBitmap& pic, size_t maxColours)
{
    std::map<std::uint32_t, int> seen;
    for (int y = 0; y < pic.Height(); ++y) {
        const std::uint8_t* row = pic.ScanLine(y);
        for (int x = 0; x < pic.Width(); ++x)
            ++seen[std::uint32_t(row[x * 3 + 2]) << 16 | std::uint32_t(row[x * 3 + 1]) << 8 | row[x * 3]];
    }
    std::vector<std::array<std::uint8_t, 3>> colours;
    colours.reserve(seen.size());
    for (const auto& [c, n] : seen)
        colours.push_back({std::uint8_t(c >> 16), std::uint8_t(c >> 8), std::uint8_t(c)});
    if (colours.size() <= maxColours) {
        std::vector<TRgb> out;
        for (const auto& c : colours)
            out.push_back({c[0], c[1], c[2]});
        return out;
    }
    std::vector<Box> boxes{{colours.begin(), colours.end()}};
    while (boxes.size() < maxColours) {
        // Split the box with the widest channel range.
        int best = -1, bestChannel = 0, bestRange = -1;
        for (size_t i = 0; i < boxes.size(); ++i) {
            if (boxes[i].end - boxes[i].begin < 2)
                continue;
            for (int ch = 0; ch < 3; ++ch) {
                const auto [lo, hi] = std::minmax_element(boxes[i].begin, boxes[i].end,
                                                          [ch](const auto& a, const auto& b) { return a[ch] < b[ch]; });
                const int range = (*hi)[ch] - (*lo)[ch];
                if (range > bestRange) {
                    bestRange = range;
                    best = static_cast<int>(i);
                    bestChannel = ch;
                }
            }
        }
        if (best < 0 || bestRange == 0)
            break;
        Box box = boxes[best];
        auto middle = box.begin + (box.end - box.begin) / 2;
        std::nth_element(box.begin, middle, box.end,
                         [bestChannel](const auto& a, const auto& b) { return a[bestChannel] < b[bestChannel]; });
        boxes[best] = {box.begin, middle};
        boxes.push_back({middle, box.end});
    }
    std::vector<TRgb> out;
    for (const Box& b : boxes) {
        std::uint64_t sum[3] = {0, 0, 0};
        for (auto it = b.begin; it != b.end; ++it)
            for (int ch = 0; ch < 3; ++ch)
                sum[ch] += (*it)[ch];
        const auto n = static_cast<std::uint64_t>(b.end - b.begin);
        out.push_back({std::uint8_t((sum[0] + n / 2) / n), std::uint8_t((sum[1] + n / 2) / n),
                       std::uint8_t((sum[2] + n / 2) / n)});
    }
    return out;
}

int Nearest(const std::vector<TRgb>& palette, int r, int g, int b)
{
    int best = 0, bestDistance = 1 << 30;
    for (size_t i = 0; i < palette.size(); ++i) {
        const int dr = palette[i].Red - r, dg = palette[i].Green - g, db = palette[i].Blue - b;
        const int d = dr * dr + dg * dg + db * db;
        if (d < bestDistance) {
            bestDistance = d;
            best = static_cast<int>(i);
            if (d == 0)
                break;
        }
    }
    return best;
}

struct DiffusionTap {
    int dx, dy, weight;
};
struct Kernel {
    std::vector<DiffusionTap> taps;
    int divisor;
};

const Kernel& KernelOf(TGifDither dither)
{
    static const Kernel kernels[] = {
        {{}, 1},
        {{{1, 0, 7}, {-1, 1, 3}, {0, 1, 5}, {1, 1, 1}}, 16},
        {{{1, 0, 8}, {2, 0, 4}, {-2, 1, 2}, {-1, 1, 4}, {0, 1, 8}, {1, 1, 4}, {2, 1, 2}, {-2, 2, 1}, {-1, 2, 2},
          {0, 2, 4}, {1, 2, 2}, {2, 2, 1}},
         42},
        {{{1, 0, 5}, {2, 0, 3}, {-2, 1, 2}, {-1, 1, 4}, {0, 1, 5}, {1, 1, 4}, {2, 1, 2}, {-1, 2, 2}, {0, 2, 3},
          {1, 2, 2}},
         32},
        {{{1, 0, 7}, {2, 0, 5}, {-2, 1, 3}, {-1, 1, 5}, {0, 1, 7}, {1, 1, 5}, {2, 1, 3}, {-2, 2, 1}, {-1, 2, 3},
          {0, 2, 5}, {1, 2, 3}, {2, 2, 1}},
         48},
        {{{2, 0, 32}, {-3, 1, 12}, {-1, 1, 26}, {1, 1, 30}, {3, 1, 16}, {-2, 2, 12}, {0, 2, 26}, {2, 2, 12},
          {-3, 3, 5}, {-1, 3, 12}, {1, 3, 12}, {3, 3, 5}},
         200},
        {{{1, 0, 8}, {2, 0, 4}, {-2, 1, 2}, {-1, 1, 4}, {0, 1, 8}, {1, 1, 4}, {2, 1, 2}}, 32},
    };
    return kernels[dither >= 0 && dither <= 6 ? dither : 0];
}

class BitWriter {
public:
    explicit BitWriter(std::string& out) : out_(out) {}
    void Write(int code, int bits)
    {
        accumulator_ |= static_cast<std::uint32_t>(code) << count_;
        count_ += bits;
        while (count_ >= 8) {
            Byte(static_cast<std::uint8_t>(accumulator_ & 0xFF));
            accumulator_ >>= 8;
            count_ -= 8;
        }
    }
    void Finish()
    {
        if (count_ > 0)
            Byte(static_cast<std::uint8_t>(accumulator_ & 0xFF));
        if (!block_.empty())
            Flush();
        out_.push_back('\0');
    }

private:
    void Byte(std::uint8_t b)
    {
        block_.push_back(static_cast<char>(b));
        if (block_.size() == 255)
            Flush();
    }
    void Flush()
    {
        out_.push_back(static_cast<char>(block_.size()));
        out_ += block_;
        block_.clear();
    }
    std::string& out_;
    std::string block_;
    std::uint32_t accumulator_ = 0;
    int count_ = 0;
};

void Lzw(std::string& out, const std::vector<std::uint8_t>& indexes, int minCodeSize)
{
    out.push_back(static_cast<char>(minCodeSize));
    BitWriter writer(out);
    const int clear = 1 << minCodeSize;
    const int end = clear + 1;
    std::map<std::pair<int, int>, int> table;
    int next = end + 1;
    int codeSize = minCodeSize + 1;
    writer.Write(clear, codeSize);
    int prefix = -1;
    for (std::uint8_t k : indexes) {
        if (prefix < 0) {
            prefix = k;
            continue;
        }
        const auto it = table.find({prefix, k});
        if (it != table.end()) {
            prefix = it->second;
            continue;
        }
        writer.Write(prefix, codeSize);
        if (next < 4096) {
            table[{prefix, k}] = next++;
            if (next > (1 << codeSize) && codeSize < 12)
                ++codeSize;
        } else {
            writer.Write(clear, codeSize);
            table.clear();
            next = end + 1;
            codeSize = minCodeSize + 1;
        }
        prefix = k;
    }
    if (prefix >= 0)
        writer.Write(prefix, codeSize);
    writer.Write(end, codeSize);
    writer.Finish();
}

void U16(std::string& out, int v)
{
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>((v >> 8) & 0xFF));
}

} // namespace

std::vector<TRgb> BuildGifPalette(const TBitmap& pic, TGifPalette palette)
{
    switch (palette) {
    case TGifPalette::Windows20: return WindowsSystemColours();
    case TGifPalette::WindowsGrey4: return {{0, 0, 0}, {128, 128, 128}, {192, 192, 192}, {255, 255, 255}};
    case TGifPalette::BlackWhite: return {{0, 0, 0}, {255, 255, 255}};
    case TGifPalette::Grey256: {
        std::vector<TRgb> greys;
        for (int i = 0; i < 256; ++i)
            greys.push_back({std::uint8_t(i), std::uint8_t(i), std::uint8_t(i)});
        return greys;
    }
    case TGifPalette::Web216: {
        std::vector<TRgb> web;
        for (int r = 0; r < 6; ++r)
            for (int g = 0; g < 6; ++g)
                for (int b = 0; b < 6; ++b)
                    web.push_back({std::uint8_t(r * 51), std::uint8_t(g * 51), std::uint8_t(b * 51)});
        return web;
    }
    case TGifPalette::WindowsOptimised256: {
        // The optimised colours, with the system colours kept among them.
        std::vector<TRgb> colours = WindowsSystemColours();
        for (const TRgb& c : MedianCut(pic, 236))
            colours.push_back(c);
        return colours;
    }
    default: {
        const int bits = static_cast<int>(palette) - 3;
        return MedianCut(pic, size_t(1) << std::clamp(bits, 1, 8));
    }
    }
}

namespace {

// The nearest entry other than `excluded` (that entry itself when it is the only one).
int NearestOther(const std::vector<TRgb>& palette, int excluded, int r, int g, int b)
{
    int best = excluded, bestDistance = 1 << 30;
    for (size_t i = 0; i < palette.size(); ++i) {
        if (static_cast<int>(i) == excluded)
            continue;
        const int dr = palette[i].Red - r, dg = palette[i].Green - g, db = palette[i].Blue - b;
        const int d = dr * dr + dg * dg + db * db;
        if (d < bestDistance) {
            bestDistance = d;
            best = static_cast<int>(i);
        }
    }
    return best;
}

} // namespace

std::vector<std::uint8_t> MapToPalette(const TBitmap& pic, const std::vector<TRgb>& palette, TGifDither dither)
{
    const int w = pic.Width(), h = pic.Height();
    std::vector<std::uint8_t> indexes(size_t(w) * h);
    const Kernel& kernel = KernelOf(dither);
    // Error rows: current and the three below, three channels each.
    std::vector<std::vector<int>> error(4, std::vector<int>(size_t(w + 6) * 3, 0));
    std::map<std::uint32_t, std::uint8_t> cache;
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* row = pic.ScanLine(y);
        for (int x = 0; x < w; ++x) {
            int rgb[3] = {row[x * 3 + 2], row[x * 3 + 1], row[x * 3]};
            for (int ch = 0; ch < 3; ++ch)
                rgb[ch] = std::clamp(rgb[ch] + error[0][size_t(x + 3) * 3 + ch] / kernel.divisor, 0, 255);
            const std::uint32_t key = std::uint32_t(rgb[0]) << 16 | std::uint32_t(rgb[1]) << 8 | std::uint32_t(rgb[2]);
            auto it = cache.find(key);
            const std::uint8_t index =
                it != cache.end() ? it->second
                                  : (cache[key] = static_cast<std::uint8_t>(Nearest(palette, rgb[0], rgb[1], rgb[2])));
            indexes[size_t(y) * w + x] = index;
            if (kernel.taps.empty())
                continue;
            const int err[3] = {rgb[0] - palette[index].Red, rgb[1] - palette[index].Green, rgb[2] - palette[index].Blue};
            for (const DiffusionTap& t : kernel.taps) {
                const int tx = x + t.dx;
                if (tx < 0 || tx >= w)
                    continue;
                for (int ch = 0; ch < 3; ++ch)
                    error[size_t(t.dy)][size_t(tx + 3) * 3 + ch] += err[ch] * t.weight;
            }
        }
        std::rotate(error.begin(), error.begin() + 1, error.end());
        std::fill(error.back().begin(), error.back().end(), 0);
    }
    return indexes;
}

std::string EncodeGif(const TBitmap& picture, const TGifOptions& options)
{
    const TBitmap pic = picture.To24();
    std::vector<TRgb> palette = BuildGifPalette(pic, options.Palette);
    if (palette.empty())
        palette.push_back({0, 0, 0});
    int transparentIndex = -1;
    if (options.TransparentColour) {
        const auto it = std::find(palette.begin(), palette.end(), *options.TransparentColour);
        if (it != palette.end())
            transparentIndex = static_cast<int>(it - palette.begin());
        else if (palette.size() < 256) {
            palette.push_back(*options.TransparentColour);
            transparentIndex = static_cast<int>(palette.size()) - 1;
        }
    }
    std::vector<std::uint8_t> indexes = MapToPalette(pic, palette, options.Dither);
    if (transparentIndex >= 0) {
        // Exactly the key colour is transparent; dithering never makes other pixels so.
        const TRgb key = *options.TransparentColour;
        for (int y = 0; y < pic.Height(); ++y) {
            const std::uint8_t* row = pic.ScanLine(y);
            for (int x = 0; x < pic.Width(); ++x) {
                std::uint8_t& index = indexes[size_t(y) * pic.Width() + x];
                const bool isKey = row[x * 3 + 2] == key.Red && row[x * 3 + 1] == key.Green && row[x * 3] == key.Blue;
                if (isKey)
                    index = static_cast<std::uint8_t>(transparentIndex);
                else if (index == transparentIndex)
                    index = static_cast<std::uint8_t>(NearestOther(palette, transparentIndex, row[x * 3 + 2],
                                                                   row[x * 3 + 1], row[x * 3]));
            }
        }
    }
    int bits = 1;
    while ((1u << bits) < palette.size())
        ++bits;
    std::string out = "GIF89a";
    U16(out, pic.Width());
    U16(out, pic.Height());
    out.push_back(static_cast<char>(0x80 | (7 << 4) | (bits - 1)));
    out.push_back('\0');  // background index
    out.push_back('\0');  // aspect
    for (int i = 0; i < (1 << bits); ++i) {
        const TRgb c = i < static_cast<int>(palette.size()) ? palette[size_t(i)] : TRgb{0, 0, 0};
        out.push_back(static_cast<char>(c.Red));
        out.push_back(static_cast<char>(c.Green));
        out.push_back(static_cast<char>(c.Blue));
    }
    if (transparentIndex >= 0) {
        out += "\x21\xF9\x04";
        out.push_back('\x01');
        U16(out, 0);
        out.push_back(static_cast<char>(transparentIndex));
        out.push_back('\0');
    }
    out.push_back('\x2C');
    U16(out, 0);
    U16(out, 0);
    U16(out, pic.Width());
    U16(out, pic.Height());
    out.push_back('\0');
    Lzw(out, indexes, std::max(2, bits));
    out.push_back('\x3B');
    return out;
}

void SaveAsGifFile(const TBitmap& picture, const AnsiString& path, const TGifOptions& options)
{
    foundation::WriteWholeFile(EncodeGif(picture, options), path);
}

} // namespace images
