#include "images/image_readers.h"

#include <algorithm>
#include <cstring>

#include "foundation/file_io.h"

namespace images {

namespace {

// Reads from a byte buffer; running past its end is a format error, never a crash.
class ByteSource {
public:
    explicit ByteSource(std::string_view bytes) : bytes_(bytes) {}

    size_t Size() const { return bytes_.size(); }
    const std::uint8_t* At(size_t offset, size_t length) const
    {
        if (offset > bytes_.size() || length > bytes_.size() - offset)
            throw EGraphicFormat("Stream read error");
        return reinterpret_cast<const std::uint8_t*>(bytes_.data() + offset);
    }
    std::uint8_t U8(size_t offset) const { return *At(offset, 1); }
    std::uint16_t U16(size_t offset, bool bigEndian) const
    {
        const std::uint8_t* p = At(offset, 2);
        return bigEndian ? static_cast<std::uint16_t>(p[0] << 8 | p[1]) : static_cast<std::uint16_t>(p[1] << 8 | p[0]);
    }
    std::uint32_t U32(size_t offset, bool bigEndian) const
    {
        const std::uint8_t* p = At(offset, 4);
        return bigEndian ? std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3]
                         : std::uint32_t(p[3]) << 24 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[1]) << 8 | p[0];
    }

private:
    std::string_view bytes_;
};

// Pictures larger than this are refused rather than allocated.
constexpr std::int64_t kMaxPixels = std::int64_t(1) << 26;

// No run-length scheme of these formats packs more than 128 bytes into two, so a picture
// that needs more than this many times its file's size is damaged.
bool LargerThanItsFileCanHold(std::int64_t decodedBytes, size_t fileSize)
{
    return decodedBytes > std::int64_t(fileSize) * 130 + 4096;
}

void SetPixel24(std::uint8_t* row, int x, std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    row[x * 3] = b;
    row[x * 3 + 1] = g;
    row[x * 3 + 2] = r;
}

} // namespace

size_t PackBitsDecode(const std::uint8_t* input, size_t inputLength, std::uint8_t* output, size_t outputLength)
{
    size_t in = 0, out = 0;
    while (in < inputLength && out < outputLength) {
        const auto n = static_cast<std::int8_t>(input[in++]);
        if (n >= 0) {
            for (int i = 0; i <= n && in < inputLength && out < outputLength; ++i)
                output[out++] = input[in++];
        } else if (n != -128) {
            if (in >= inputLength)
                break;
            const std::uint8_t value = input[in++];
            for (int i = 0; i < 1 - n && out < outputLength; ++i)
                output[out++] = value;
        }
    }
    return out;
}

void TImageFileReader::LoadFromFile(const AnsiString& fileName)
{
    const AnsiString bytes = foundation::ReadWholeFile(fileName);
    LoadFromBytes(bytes);
}

// ---------------------------------------------------------------------------- TIFF

namespace {

enum TiffType : std::uint16_t { tBYTE = 1, tASCII = 2, tSHORT = 3, tLONG = 4, tSBYTE = 6, tSSHORT = 8, tSLONG = 9 };

struct TiffEntry {
    std::uint16_t tag = 0, type = 0;
    std::uint32_t count = 0;
    size_t fieldOffset = 0;  // where the 4-byte value field is in the file
};

class TiffDirectory {
public:
    TiffDirectory(const ByteSource& src, bool bigEndian, size_t offset) : src_(src), be_(bigEndian)
    {
        const std::uint16_t count = src.U16(offset, be_);
        for (std::uint16_t i = 0; i < count; ++i) {
            const size_t at = offset + 2 + size_t(i) * 12;
            if (at + 12 > src.Size())
                break;
            entries_.push_back({src.U16(at, be_), src.U16(at + 2, be_), src.U32(at + 4, be_), at + 8});
        }
    }

    const TiffEntry* Find(std::uint16_t tag) const
    {
        for (const TiffEntry& e : entries_)
            if (e.tag == tag)
                return &e;
        return nullptr;
    }

    std::uint32_t Value(std::uint16_t tag) const
    {
        const TiffEntry* e = Find(tag);
        if (!e)
            return 0;
        if (e->count == 1) {
            if (e->type == tBYTE || e->type == tSBYTE)
                return src_.U8(e->fieldOffset);
            if (e->type == tSHORT || e->type == tSSHORT)
                return src_.U16(e->fieldOffset, be_);
        }
        return src_.U32(e->fieldOffset, be_);
    }

    std::uint32_t Count(std::uint16_t tag) const
    {
        const TiffEntry* e = Find(tag);
        return e ? e->count : 1;
    }

    // The values of a list: inline when they fit the value field, else at its offset.
    TCardinalArray List(std::uint16_t tag) const
    {
        const TiffEntry* e = Find(tag);
        if (!e)
            return {};
        const size_t size = e->type == tSHORT || e->type == tSSHORT ? 2 : e->type == tBYTE || e->type == tSBYTE ? 1 : 4;
        if (e->count > src_.Size())
            throw EGraphicFormat("Stream read error");
        const size_t base = size * e->count <= 4 ? e->fieldOffset : src_.U32(e->fieldOffset, be_);
        TCardinalArray values;
        values.reserve(e->count);
        for (std::uint32_t i = 0; i < e->count; ++i) {
            const size_t at = base + i * size;
            values.push_back(size == 1 ? src_.U8(at) : size == 2 ? src_.U16(at, be_) : src_.U32(at, be_));
        }
        return values;
    }

private:
    const ByteSource& src_;
    bool be_;
    std::vector<TiffEntry> entries_;
};

} // namespace

void TTIFFFile::LoadFromBytes(std::string_view bytes)
{
    const ByteSource src(bytes);
    const bool be = src.U8(0) == 'M' && src.U8(1) == 'M';
    if (src.U16(2, be) != 42)
        throw EGraphicFormat("TIFF: Unsupported version");
    const TiffDirectory dir(src, be, src.U32(4, be));

    const std::uint32_t width = dir.Value(256);
    const std::uint32_t height = dir.Value(257);
    TCardinalArray bitsPerSample = dir.List(258);
    if (bitsPerSample.empty())
        bitsPerSample = {1};
    const std::uint32_t compression = dir.Value(259);
    const std::uint32_t photometric = dir.Value(262);
    std::uint32_t samples = dir.Value(277);
    if (samples == 0)
        samples = 1;
    const std::uint32_t predictor = dir.Value(317);
    const std::uint32_t extraSamples = dir.Value(338);

    // Each side on its own first: the product of two 32-bit sides can overflow 64 bits.
    if (width == 0 || height == 0 || width > kMaxPixels || height > kMaxPixels ||
        std::int64_t(width) * height > kMaxPixels || samples > 16)
        throw EGraphicFormat("TIFF: Illegal image dimensions");
    // Checked before the size product below, which a huge value would overflow.
    const std::uint32_t bits = bitsPerSample[0];
    if (bits == 0 || bits > 32)
        throw EGraphicFormat("TIFF: Unsupported Bits Per Sample");
    if (LargerThanItsFileCanHold((std::int64_t(bits) * samples * width + 7) / 8 * height, src.Size()))
        throw EGraphicFormat("TIFF: Illegal image dimensions");
    // Samples stored plane after plane rather than pixel by pixel.
    const bool planar = dir.Value(284) == 2 && samples > 1;
    if (planar && bits % 8 != 0)
        throw EGraphicFormat("TIFF: Unsupported planar configuration");
    const std::int64_t bitsPerPixel = std::int64_t(bits) * samples;
    const std::int64_t bytesPerRow = (bitsPerPixel * width + 7) / 8;

    enum class Decode { None, Copy1, Copy4, Copy8, Grey16, Rgb, Rgb16, Rgb32, Lab, Rgbx, Rgbx16, Rgba, Rgba16, Cmyk } decode =
        Decode::None;
    TPixelFormat target = TPixelFormat::Device;
    if (samples == 1) {
        if (bits == 1) { target = TPixelFormat::Bits1; decode = Decode::Copy1; }
        else if (bits == 4) { target = TPixelFormat::Bits4; decode = Decode::Copy4; }
        else if (bits == 8) { target = TPixelFormat::Bits8; decode = Decode::Copy8; }
        else if (bits == 16) { target = TPixelFormat::Bits8; decode = Decode::Grey16; }
        else throw EGraphicFormat("TIFF: Unsupported Bits Per Sample");
    } else if (samples == 3) {
        if (photometric == 2) {
            target = extraSamples ? TPixelFormat::Bits32 : TPixelFormat::Bits24;
            if (bits == 8) decode = extraSamples ? Decode::Rgb32 : Decode::Rgb;
            else if (bits == 16 && !extraSamples) decode = Decode::Rgb16;
        } else if (photometric == 8) {
            target = TPixelFormat::Bits24;
            decode = bits == 8 ? Decode::Lab : Decode::None;
        } else if (photometric == 6) {
            target = TPixelFormat::Bits24;
        } else {
            throw EGraphicFormat("TIFF: Unsupported photometric interpretation");
        }
    } else if (samples == 4) {
        if (photometric == 2 && extraSamples != 0) {
            // The fourth sample is opacity: kept, so that what it hides is never shown.
            target = TPixelFormat::Bits32;
            decode = bits == 8 ? Decode::Rgba : bits == 16 ? Decode::Rgba16 : Decode::None;
        } else if (photometric == 2) {
            target = TPixelFormat::Bits24;
            decode = bits == 8 ? Decode::Rgbx : bits == 16 ? Decode::Rgbx16 : Decode::None;
        }
        else if (photometric == 5) { target = TPixelFormat::Bits24; decode = bits == 8 ? Decode::Cmyk : Decode::None; }
        else throw EGraphicFormat("TIFF: Unsupported photometric interpretation");
    }
    Bitmap.SetSize(static_cast<int>(width), static_cast<int>(height), target);

    // Palette of indexed pictures.
    const int entries = target == TPixelFormat::Bits1 ? 2 : target == TPixelFormat::Bits4 ? 16
                        : target == TPixelFormat::Bits8 ? 256 : 0;
    if (entries > 0) {
        auto& pal = Bitmap.Palette();
        pal.assign(entries, {});
        const TiffEntry* map = dir.Find(320);
        if (photometric == 3 && map) {
            const size_t base = src.U32(map->fieldOffset, be);
            const int mapEntries = 1 << std::min<std::uint32_t>(bits, 16);
            for (int i = 0; i < entries && i < mapEntries; ++i) {
                pal[i].Red = static_cast<std::uint8_t>(src.U16(base + size_t(i) * 2, be) >> 8);
                pal[i].Green = static_cast<std::uint8_t>(src.U16(base + size_t(mapEntries + i) * 2, be) >> 8);
                pal[i].Blue = static_cast<std::uint8_t>(src.U16(base + size_t(2 * mapEntries + i) * 2, be) >> 8);
            }
        } else {
            for (int i = 0; i < entries; ++i) {
                int v;
                if (entries == 2)
                    v = photometric == 0 ? 255 - 255 * i : photometric == 1 ? 255 * i : i;
                else
                    v = (photometric == 0 ? entries - 1 - i : i) * 255 / (entries - 1);
                pal[i] = {std::uint8_t(v), std::uint8_t(v), std::uint8_t(v), 0};
            }
        }
    }

    if (compression != 1 && compression != 32773)
        throw EGraphicFormat("TIFF: Unsupported compression scheme");
    if (decode == Decode::None)
        return;

    TCardinalArray offsets, byteCounts, rowsPerStrip;
    if (dir.Count(273) <= 1) {
        offsets = {dir.Value(273)};
        byteCounts = {dir.Value(279)};
        rowsPerStrip = {height};
    } else {
        offsets = dir.List(273);
        byteCounts = dir.List(279);
        rowsPerStrip = dir.List(278);
        if (rowsPerStrip.empty())
            rowsPerStrip = {height};
    }

    // The decoded rows of `stripCount` strips from `firstStrip` on, at most `rows` rows of
    // `rowBytes` each; shorter when the file ends early.
    auto readStrips = [&](size_t firstStrip, size_t stripCount, std::int64_t rowBytes) {
        std::vector<std::uint8_t> data;
        std::uint32_t done = 0;
        for (size_t s = firstStrip; s < firstStrip + stripCount && s < offsets.size() && done < height; ++s) {
            const size_t index = s - firstStrip;
            const std::uint32_t rows = index < rowsPerStrip.size() ? rowsPerStrip[index] : rowsPerStrip.back();
            const std::int64_t size = std::min<std::int64_t>(std::int64_t(std::max<std::uint32_t>(rows, 1)) * rowBytes,
                                                             rowBytes * (height - done));
            if (offsets[s] >= src.Size())
                break;
            const size_t available = src.Size() - offsets[s];
            const size_t before = data.size();
            if (compression == 1) {
                const size_t take = std::min<size_t>(size_t(size), available);
                const std::uint8_t* p = src.At(offsets[s], take);
                data.insert(data.end(), p, p + take);
            } else {
                const size_t count = std::min<size_t>(s < byteCounts.size() ? byteCounts[s] : available, available);
                data.resize(before + size_t(size), 0);
                data.resize(before + PackBitsDecode(src.At(offsets[s], count), count, data.data() + before, size_t(size)));
            }
            // Only whole rows of a strip are taken.
            const size_t whole = (data.size() - before) / size_t(rowBytes) * size_t(rowBytes);
            data.resize(before + whole);
            done += std::uint32_t(whole / size_t(rowBytes));
        }
        return data;
    };
    auto undoPredictor = [&](std::uint8_t* in, std::int64_t rowBytes, int distance) {
        if (predictor == 2)
            for (std::int64_t i = distance; i < rowBytes; ++i)
                in[i] = static_cast<std::uint8_t>(in[i] + in[i - distance]);
    };

    const int bytesPerPixelForPredictor = samples == 3 ? 3 : samples == 4 ? 4 : 1;
    std::vector<std::uint8_t> buffer;
    if (planar) {
        // Each plane's strips in turn; the planes are woven into pixels as a chunky file has them.
        const size_t bytesPerSample = bits / 8;
        const std::int64_t planeRowBytes = std::int64_t(width) * std::int64_t(bytesPerSample);
        const size_t stripsPerPlane = offsets.size() / samples;
        if (stripsPerPlane == 0)
            throw EGraphicFormat("TIFF: Unsupported planar configuration");
        size_t rowsRead = height;
        std::vector<std::vector<std::uint8_t>> planes(samples);
        for (std::uint32_t p = 0; p < samples; ++p) {
            planes[p] = readStrips(p * stripsPerPlane, stripsPerPlane, planeRowBytes);
            rowsRead = std::min(rowsRead, planes[p].size() / size_t(planeRowBytes));
            for (size_t r = 0; r < planes[p].size() / size_t(planeRowBytes); ++r)
                undoPredictor(planes[p].data() + r * size_t(planeRowBytes), planeRowBytes, int(bytesPerSample));
        }
        buffer.assign(rowsRead * size_t(bytesPerRow), 0);
        for (size_t r = 0; r < rowsRead; ++r)
            for (std::uint32_t x = 0; x < width; ++x)
                for (std::uint32_t p = 0; p < samples; ++p)
                    std::memcpy(buffer.data() + r * size_t(bytesPerRow) + (size_t(x) * samples + p) * bytesPerSample,
                                planes[p].data() + r * size_t(planeRowBytes) + size_t(x) * bytesPerSample, bytesPerSample);
    } else {
        buffer = readStrips(0, offsets.size(), bytesPerRow);
        for (size_t at = 0; at + size_t(bytesPerRow) <= buffer.size(); at += size_t(bytesPerRow))
            undoPredictor(buffer.data() + at, bytesPerRow, bytesPerPixelForPredictor);
    }
    // The high byte of a 16-bit sample.
    const int high = be ? 0 : 1;
    {
        std::uint32_t row = 0;
        for (size_t at = 0; row < height && at + size_t(bytesPerRow) <= buffer.size(); at += size_t(bytesPerRow), ++row) {
            std::uint8_t* in = buffer.data() + at;
            std::uint8_t* out = Bitmap.ScanLine(static_cast<int>(row));
            switch (decode) {
            case Decode::Copy1:
            case Decode::Copy4:
            case Decode::Copy8:
                std::memcpy(out, in, std::min<size_t>(size_t(bytesPerRow), size_t(Bitmap.BytesPerRow())));
                break;
            case Decode::Grey16:
                for (std::uint32_t x = 0; x < width; ++x)
                    out[x] = in[x * 2 + high];
                break;
            case Decode::Rgb16:
                for (std::uint32_t x = 0; x < width; ++x)
                    SetPixel24(out, int(x), in[x * 6 + high], in[x * 6 + 2 + high], in[x * 6 + 4 + high]);
                break;
            case Decode::Rgbx16:
                for (std::uint32_t x = 0; x < width; ++x)
                    SetPixel24(out, int(x), in[x * 8 + high], in[x * 8 + 2 + high], in[x * 8 + 4 + high]);
                break;
            case Decode::Rgb:
                for (std::uint32_t x = 0; x < width; ++x)
                    SetPixel24(out, int(x), in[x * 3], in[x * 3 + 1], in[x * 3 + 2]);
                break;
            case Decode::Rgb32:
                for (std::uint32_t x = 0; x < width; ++x) {
                    out[x * 4] = in[x * 3 + 2];
                    out[x * 4 + 1] = in[x * 3 + 1];
                    out[x * 4 + 2] = in[x * 3];
                    out[x * 4 + 3] = 255;
                }
                break;
            case Decode::Rgba:
            case Decode::Rgba16: {
                const int step = decode == Decode::Rgba ? 1 : 2, at = decode == Decode::Rgba ? 0 : high;
                for (std::uint32_t x = 0; x < width; ++x) {
                    const std::uint8_t* px = in + size_t(x) * 4 * step + at;
                    const int a = px[3 * step];
                    int r = px[0], g = px[step], b = px[2 * step];
                    if (extraSamples == 1) {  // associated alpha: the colours were multiplied by it
                        r = a ? std::min(255, (r * 255 + a / 2) / a) : 0;
                        g = a ? std::min(255, (g * 255 + a / 2) / a) : 0;
                        b = a ? std::min(255, (b * 255 + a / 2) / a) : 0;
                    }
                    out[x * 4] = std::uint8_t(b);
                    out[x * 4 + 1] = std::uint8_t(g);
                    out[x * 4 + 2] = std::uint8_t(r);
                    out[x * 4 + 3] = std::uint8_t(a);
                }
                break;
            }
            case Decode::Lab:
                for (std::uint32_t x = 0; x < width; ++x) {
                    const TRgb c = LabToRgb(in[x * 3], std::int8_t(in[x * 3 + 1]), std::int8_t(in[x * 3 + 2]));
                    SetPixel24(out, int(x), c.Red, c.Green, c.Blue);
                }
                break;
            case Decode::Rgbx:
                for (std::uint32_t x = 0; x < width; ++x)
                    SetPixel24(out, int(x), in[x * 4], in[x * 4 + 1], in[x * 4 + 2]);
                break;
            case Decode::Cmyk:
                for (std::uint32_t x = 0; x < width; ++x) {
                    const TRgb c = CmykToRgb(in[x * 4], in[x * 4 + 1], in[x * 4 + 2], in[x * 4 + 3]);
                    SetPixel24(out, int(x), c.Red, c.Green, c.Blue);
                }
                break;
            case Decode::None:
                break;
            }
        }
    }
}

// ---------------------------------------------------------------------------- PCX

void TPCXFile::LoadFromBytes(std::string_view bytes)
{
    const ByteSource src(bytes);
    const std::uint8_t version = src.U8(1);
    const std::uint8_t bitsPerPixel = src.U8(3);
    const int xMin = src.U16(4, false), yMin = src.U16(6, false);
    const int xMax = src.U16(8, false), yMax = src.U16(10, false);
    const std::uint8_t planes = src.U8(65);
    const int bytesPerLine = src.U16(66, false);
    if (version != 5)
        throw EGraphicFormat("Invalid PCX Version (Ver.5 needed)");
    const int width = xMax - xMin + 1;
    const int height = yMax - yMin + 1;
    if (width <= 0 || height <= 0 || std::int64_t(width) * height > kMaxPixels ||
        LargerThanItsFileCanHold(std::int64_t(bytesPerLine) * planes * height, src.Size()))
        throw EGraphicFormat("PCX Error");
    if (std::int64_t(bytesPerLine) * planes > 65536)
        throw EGraphicFormat("PCX Error");
    // A line shorter than the picture is wide cannot be decoded into it.
    if (bytesPerLine == 0 || planes == 0 || std::int64_t(bytesPerLine) * 8 < std::int64_t(width) * std::max<int>(bitsPerPixel, 1))
        throw EGraphicFormat("PCX Error");

    enum class Kind { Rgb, Indexed8, Planar4, Other } kind = Kind::Other;
    if (bitsPerPixel == 8 && planes == 3) kind = Kind::Rgb;
    else if (bitsPerPixel == 8 && planes == 1) kind = Kind::Indexed8;
    else if (bitsPerPixel == 1 && planes == 4) kind = Kind::Planar4;
    Bitmap.SetSize(width, height,
                   kind == Kind::Rgb ? TPixelFormat::Bits24 : kind == Kind::Indexed8 ? TPixelFormat::Bits8
                   : kind == Kind::Planar4 ? TPixelFormat::Bits4 : TPixelFormat::Device);
    if (kind == Kind::Other)
        return;
    try {
        if (kind == Kind::Indexed8 && src.Size() >= 769 && src.U8(src.Size() - 769) == 12) {
            auto& pal = Bitmap.Palette();
            const std::uint8_t* p = src.At(src.Size() - 768, 768);
            for (int i = 0; i < 256; ++i)
                pal[i] = {p[i * 3], p[i * 3 + 1], p[i * 3 + 2], 0};
        }
        if (kind == Kind::Planar4) {
            auto& pal = Bitmap.Palette();
            const std::uint8_t* p = src.At(16, 48);
            for (int i = 0; i < 16; ++i)
                pal[i] = {p[i * 3], p[i * 3 + 1], p[i * 3 + 2], 0};
        }
        std::vector<std::uint8_t> line(size_t(bytesPerLine) * planes);
        size_t pos = 128;
        for (int y = 0; y < height; ++y) {
            for (int plane = 0; plane < planes; ++plane) {
                size_t produced = 0;
                std::uint8_t* dst = line.data() + size_t(plane) * bytesPerLine;
                while (produced < size_t(bytesPerLine)) {
                    std::uint8_t b = src.U8(pos++);
                    int count = 1;
                    if (b >= 192) {
                        count = b & 0x3F;
                        b = src.U8(pos++);
                    }
                    for (int i = 0; i < count && produced < size_t(bytesPerLine); ++i)
                        dst[produced++] = b;
                }
            }
            std::uint8_t* out = Bitmap.ScanLine(y);
            if (kind == Kind::Indexed8) {
                std::memcpy(out, line.data(), size_t(std::min(width, bytesPerLine)));
            } else if (kind == Kind::Rgb) {
                for (int x = 0; x < width && x < bytesPerLine; ++x)
                    SetPixel24(out, x, line[x], line[bytesPerLine + x], line[2 * bytesPerLine + x]);
            } else {
                for (int x = 0; x < width && x / 8 < bytesPerLine; ++x) {
                    int index = 0;
                    for (int plane = 0; plane < 4; ++plane)
                        index |= ((line[size_t(plane) * bytesPerLine + x / 8] >> (7 - x % 8)) & 1) << plane;
                    out[x / 2] |= static_cast<std::uint8_t>(x % 2 ? index : index << 4);
                }
            }
        }
    } catch (const std::exception&) {
        throw EGraphicFormat("PCX Error");
    }
}

// ---------------------------------------------------------------------------- TGA

void TTGAFile::LoadFromBytes(std::string_view bytes)
{
    const ByteSource src(bytes);
    const std::uint8_t idLength = src.U8(0);
    const std::uint8_t mapType = src.U8(1);
    const std::uint8_t imageType = src.U8(2);
    const int mapFirst = src.U16(3, false);
    const int mapLength = src.U16(5, false);
    const int mapEntrySize = src.U8(7);
    const int width = src.U16(12, false);
    const int height = src.U16(14, false);
    const int bits = src.U8(16);
    const std::uint8_t descriptor = src.U8(17);
    const bool typeOk = imageType == 1 || imageType == 2 || imageType == 3 || imageType == 9 || imageType == 10 ||
                        imageType == 11;
    const bool bitsOk = bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
    if (!typeOk || !bitsOk)
        throw EGraphicFormat("Not supported or invalid TGA-File");
    if (std::int64_t(width) * 3 > 65536 || std::int64_t(width) * height > kMaxPixels ||
        LargerThanItsFileCanHold(std::int64_t(width) * height * std::max(1, bits / 8), src.Size()))
        throw EGraphicFormat("Not supported or invalid TGA-File");
    size_t pos = 18 + size_t(idLength);

    // A 32-bit picture whose descriptor gives its fourth byte as attribute (alpha) bits keeps it.
    const bool alpha = bits == 32 && (descriptor & 0x0F) != 0;
    const TPixelFormat target = bits == 1 ? TPixelFormat::Bits1 : bits == 8 ? TPixelFormat::Bits8
                                : bits == 4 ? TPixelFormat::Bits4 : alpha ? TPixelFormat::Bits32 : TPixelFormat::Bits24;
    Bitmap.SetSize(width, height, target);
    auto expand5 = [](std::uint16_t v) -> TRgb {
        return {std::uint8_t(((v >> 10) & 31) * 8), std::uint8_t(((v >> 5) & 31) * 8), std::uint8_t((v & 31) * 8)};
    };
    if (mapType != 0) {
        const int entryBytes = (mapEntrySize + 7) / 8;
        auto& pal = Bitmap.Palette();
        for (int i = 0; i < mapLength; ++i) {
            const size_t at = pos + size_t(i) * entryBytes;
            const int index = mapFirst + i;
            TPaletteEntry e;
            if (entryBytes == 2) {
                const TRgb c = expand5(src.U16(at, false));
                e = {c.Red, c.Green, c.Blue, 0};
            } else if (entryBytes >= 3) {
                const std::uint8_t* p = src.At(at, 3);
                e = {p[2], p[1], p[0], 0};
            }
            if (index < static_cast<int>(pal.size()))
                pal[index] = e;
        }
        pos += size_t(mapLength) * entryBytes;
    }
    if (bits == 1) {
        Bitmap.Palette() = {{0, 0, 0, 0}, {63, 63, 63, 0}};
        return;
    }
    if (bits == 4)
        return;  // no decoding defined for these

    const int pixelBytes = bits / 8;
    const bool rle = imageType >= 9;
    const bool topDown = descriptor & 0x20;
    const bool mirrored = descriptor & 0x10;
    std::vector<std::uint8_t> row(size_t(width) * pixelBytes);
    int runLeft = 0, rawLeft = 0;
    std::vector<std::uint8_t> runValue(pixelBytes);
    for (int r = 0; r < height; ++r) {
        if (!rle) {
            const std::uint8_t* p = src.At(pos, row.size());
            std::copy(p, p + row.size(), row.begin());
            pos += row.size();
        } else {
            // Packets may run across rows.
            for (int x = 0; x < width; ++x) {
                if (runLeft == 0 && rawLeft == 0) {
                    const std::uint8_t header = src.U8(pos++);
                    if (header & 0x80) {
                        runLeft = (header & 0x7F) + 1;
                        const std::uint8_t* p = src.At(pos, size_t(pixelBytes));
                        std::copy(p, p + pixelBytes, runValue.begin());
                        pos += size_t(pixelBytes);
                    } else {
                        rawLeft = (header & 0x7F) + 1;
                    }
                }
                std::uint8_t* dst = row.data() + size_t(x) * pixelBytes;
                if (runLeft > 0) {
                    std::copy(runValue.begin(), runValue.end(), dst);
                    --runLeft;
                } else {
                    const std::uint8_t* p = src.At(pos, size_t(pixelBytes));
                    std::copy(p, p + pixelBytes, dst);
                    pos += size_t(pixelBytes);
                    --rawLeft;
                }
            }
        }
        const int y = topDown ? r : height - 1 - r;
        std::uint8_t* out = Bitmap.ScanLine(y);
        for (int x = 0; x < width; ++x) {
            const int ox = mirrored ? width - 1 - x : x;
            const std::uint8_t* p = row.data() + size_t(x) * pixelBytes;
            if (bits == 8) {
                out[ox] = p[0];
            } else if (bits == 16) {
                const TRgb c = expand5(static_cast<std::uint16_t>(p[0] | p[1] << 8));
                SetPixel24(out, ox, c.Red, c.Green, c.Blue);
            } else if (alpha) {
                std::copy(p, p + 4, out + size_t(ox) * 4);
            } else {
                SetPixel24(out, ox, p[2], p[1], p[0]);
            }
        }
    }
}

// ---------------------------------------------------------------------------- PhotoCD

void TPCDFile::LoadFromBytes(std::string_view bytes)
{
    const ByteSource src(bytes);
    const bool landscape = (src.U8(72) & 0x3F) == 8;
    constexpr int kColumns = 768, kRows = 512;
    Bitmap.SetSize(landscape ? kColumns : kRows, landscape ? kRows : kColumns, TPixelFormat::Bits24);
    size_t pos = 0x30000;
    for (int r = 0; r < kRows; r += 2) {
        const std::uint8_t* luma1 = src.At(pos, kColumns);
        const std::uint8_t* luma2 = src.At(pos + kColumns, kColumns);
        const std::uint8_t* c1 = src.At(pos + 2 * kColumns, kColumns / 2);
        const std::uint8_t* c2 = src.At(pos + 2 * kColumns + kColumns / 2, kColumns / 2);
        pos += 3 * kColumns;
        for (int pair = 0; pair < 2; ++pair) {
            const std::uint8_t* luma = pair == 0 ? luma1 : luma2;
            const int row = r + pair;
            for (int c = 0; c < kColumns; ++c) {
                const TRgb rgb = YccToRgb(luma[c], c1[c / 2], c2[c / 2]);
                if (landscape)
                    SetPixel24(Bitmap.ScanLine(row), c, rgb.Red, rgb.Green, rgb.Blue);
                else
                    SetPixel24(Bitmap.ScanLine(767 - c), row, rgb.Red, rgb.Green, rgb.Blue);
            }
        }
    }
}

// ---------------------------------------------------------------------------- PSD

void TPSDFile::LoadFromBytes(std::string_view bytes)
{
    const ByteSource src(bytes);
    if (src.Size() < 26 || std::memcmp(src.At(0, 4), "8BPS", 4) != 0)
        throw EGraphicFormat("Not a PSD file");
    if (src.U16(4, true) != 1)
        throw EGraphicFormat("PSD: Unsupported version");
    const int channels = src.U16(12, true);
    const std::int64_t height = src.U32(14, true);
    const std::int64_t width = src.U32(18, true);
    const int depth = src.U16(22, true);
    const int mode = src.U16(24, true);
    if (channels < 1 || channels > 56 || width <= 0 || height <= 0 || width * height > kMaxPixels)
        throw EGraphicFormat("PSD: Illegal image dimensions");
    if (depth != 1 && depth != 8 && depth != 16)
        throw EGraphicFormat("PSD: Unsupported bit depth");
    // Colour channels of the modes read: bitmap 0, grey 1, indexed 2, RGB 3, CMYK 4,
    // duotone 8 (read as grey), Lab 9.
    int colourChannels = 0;
    switch (mode) {
    case 0: case 1: case 2: case 8: colourChannels = 1; break;
    case 3: case 9: colourChannels = 3; break;
    case 4: colourChannels = 4; break;
    default: throw EGraphicFormat("PSD: Unsupported colour mode");
    }
    if (channels < colourChannels || (depth == 1 && mode != 0) || (mode == 0 && depth != 1))
        throw EGraphicFormat("PSD: Unsupported colour mode");

    size_t at = 26;
    const std::uint32_t colourDataLength = src.U32(at, true);
    const size_t colourData = at + 4;
    at = colourData + colourDataLength;
    std::vector<TRgb> palette;
    if (mode == 2) {
        if (colourDataLength < 768)
            throw EGraphicFormat("PSD: Missing colour table");
        const std::uint8_t* table = src.At(colourData, 768);
        for (int i = 0; i < 256; ++i)
            palette.push_back({table[i], table[256 + i], table[512 + i]});
    }
    at += 4 + size_t(src.U32(at, true));  // image resources
    at += 4 + size_t(src.U32(at, true));  // layers and masks
    const int compression = src.U16(at, true);
    at += 2;

    const size_t rowBytes = depth == 1 ? size_t((width + 7) / 8) : size_t(width) * (depth / 8);
    const size_t planeBytes = rowBytes * size_t(height);
    if (LargerThanItsFileCanHold(std::int64_t(planeBytes) * colourChannels, src.Size()))
        throw EGraphicFormat("PSD: Illegal image dimensions");
    // The colour planes, decoded.
    std::vector<std::vector<std::uint8_t>> planes;
    planes.assign(size_t(colourChannels), std::vector<std::uint8_t>(planeBytes, 0));
    if (compression == 0) {
        for (int c = 0; c < colourChannels; ++c)
            std::memcpy(planes[size_t(c)].data(), src.At(at + planeBytes * size_t(c), planeBytes), planeBytes);
    } else if (compression == 1) {
        // A table of every row's packed length (all channels), then the packed rows in order.
        const size_t rows = size_t(height) * size_t(channels);
        const size_t countsAt = at;
        size_t data = at + rows * 2;
        for (int c = 0; c < colourChannels; ++c)
            for (std::int64_t y = 0; y < height; ++y) {
                const size_t length = src.U16(countsAt + (size_t(c) * size_t(height) + size_t(y)) * 2, true);
                const size_t written = PackBitsDecode(src.At(data, length), length,
                                                      planes[size_t(c)].data() + size_t(y) * rowBytes, rowBytes);
                if (written < rowBytes)
                    throw EGraphicFormat("PSD: Damaged image data");
                data += length;
            }
    } else {
        throw EGraphicFormat("PSD: Unsupported compression");
    }

    // One sample of a plane as 8 bits (16-bit samples are big-endian: the high byte).
    const int step = depth == 16 ? 2 : 1;
    auto sample = [&](int c, std::int64_t y, std::int64_t x) {
        return planes[size_t(c)][size_t(y) * rowBytes + size_t(x) * step];
    };
    Bitmap.SetSize(int(width), int(height), TPixelFormat::Bits24);
    for (std::int64_t y = 0; y < height; ++y) {
        std::uint8_t* row = Bitmap.ScanLine(int(y));
        for (std::int64_t x = 0; x < width; ++x) {
            TRgb rgb{0, 0, 0};
            switch (mode) {
            case 0: {
                const bool black = (planes[0][size_t(y) * rowBytes + size_t(x / 8)] >> (7 - x % 8)) & 1;
                const std::uint8_t v = black ? 0 : 255;
                rgb = {v, v, v};
                break;
            }
            case 1: case 8: {
                const std::uint8_t v = sample(0, y, x);
                rgb = {v, v, v};
                break;
            }
            case 2: rgb = palette[sample(0, y, x)]; break;
            case 3: rgb = {sample(0, y, x), sample(1, y, x), sample(2, y, x)}; break;
            case 4:
                // Photoshop stores ink amounts inverted (255 is no ink).
                rgb = CmykToRgb(std::uint8_t(255 - sample(0, y, x)), std::uint8_t(255 - sample(1, y, x)),
                                std::uint8_t(255 - sample(2, y, x)), std::uint8_t(255 - sample(3, y, x)));
                break;
            case 9:
                rgb = LabToRgb(sample(0, y, x), std::int8_t(sample(1, y, x) - 128), std::int8_t(sample(2, y, x) - 128));
                break;
            }
            SetPixel24(row, int(x), rgb.Red, rgb.Green, rgb.Blue);
        }
    }
}

} // namespace images
