// The image engine's shared conventions: the bitmap the readers fill, the format error,
// the numeric and colour routines of the readers, loading any supported file by its
// extension, and the frames of a video.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "foundation/ansi_string.h"

class QImage;

namespace images {

using foundation::AnsiString;

// What a file reader raises for a file it cannot read.
class EGraphicFormat : public foundation::Error {
public:
    using foundation::Error::Error;
};

enum class TPixelFormat : std::uint8_t { Device, Bits1, Bits4, Bits8, Bits24, Bits32 };

struct TPaletteEntry {
    std::uint8_t Red = 0, Green = 0, Blue = 0, Flags = 0;
    bool operator==(const TPaletteEntry&) const = default;
};

struct TRgb {
    std::uint8_t Red, Green, Blue;
    bool operator==(const TRgb&) const = default;
};

// A device-independent bitmap: rows top to bottom; 24-bit pixels are blue, green, red;
// 32-bit pixels blue, green, red and opacity; 1-, 4- and 8-bit pixels index the
// palette, packed from the high bits of a byte.
class TBitmap {
public:
    TBitmap() = default;
    TBitmap(int width, int height, TPixelFormat format) { SetSize(width, height, format); }

    // Resizes and clears to zero; a 1/4/8-bit bitmap gets a grey palette of its size.
    void SetSize(int width, int height, TPixelFormat format);
    int Width() const { return width_; }
    int Height() const { return height_; }
    TPixelFormat Format() const { return format_; }
    int BytesPerRow() const { return stride_; }
    std::uint8_t* ScanLine(int row) { return data_.data() + static_cast<size_t>(row) * stride_; }
    const std::uint8_t* ScanLine(int row) const { return data_.data() + static_cast<size_t>(row) * stride_; }
    std::vector<TPaletteEntry>& Palette() { return palette_; }
    const std::vector<TPaletteEntry>& Palette() const { return palette_; }
    bool Empty() const { return width_ <= 0 || height_ <= 0; }

    // The colour of a pixel whatever the format (0 for a device bitmap); a 32-bit pixel's
    // Flags hold its opacity (0 clear, 255 opaque).
    TPaletteEntry Pixel(int x, int y) const;
    // A 32-bit bitmap carries an alpha channel: blue, green, red, opacity per pixel.
    bool HasAlpha() const { return format_ == TPixelFormat::Bits32; }
    // This picture as a 24-bit bitmap; pixels that are not opaque are laid over `background`.
    TBitmap To24(TRgb background = {255, 255, 255}) const;
    // Colours weighted by opacity, and the opacity as grey, both 24-bit: the form in which a
    // picture with alpha is resized.
    TBitmap Premultiplied24() const;
    TBitmap Alpha24() const;
    // A 32-bit picture back from those two.
    static TBitmap FromPremultiplied(const TBitmap& colour24, const TBitmap& alpha24);
    void Fill24(std::uint8_t red, std::uint8_t green, std::uint8_t blue);

    QImage ToQImage() const;
    static TBitmap FromQImage(const QImage& image);

private:
    int width_ = 0;
    int height_ = 0;
    int stride_ = 0;
    TPixelFormat format_ = TPixelFormat::Device;
    std::vector<std::uint8_t> data_;
    std::vector<TPaletteEntry> palette_;
};

int ClampTrunc(int low, int high, double value);
int ClampInt(int low, int high, int value);
int CeilInt(double value);
int FloorInt(double value);

TRgb CmykToRgb(std::uint8_t c, std::uint8_t m, std::uint8_t y, std::uint8_t k);
TRgb YccToRgb(int luma, int chroma1, int chroma2);
TRgb LabToRgb(std::uint8_t l, std::int8_t a, std::int8_t b);

// Fills the bitmap from the file, the reader chosen by the lower-case extension. A file
// that does not exist, or an extension no reader takes, leaves the bitmap as it is.
// With `jpegPreview`, a JPEG is decoded at a smaller scale for a preview. Without it, a
// `jpegReduction` of 2, 4 or 8 decodes a JPEG at that fraction of its size (the decoder's
// own scaling, much cheaper than decoding it whole and resizing it).
// Lets Qt's readers decode every picture within the engine's own pixel limit (2^26 pixels,
// up to 8 bytes each): Qt's default allocation limit of 128 MB refuses camera pictures.
void AllowEngineSizedImages();

void LoadImageFile(TBitmap& bitmap, const AnsiString& fileName, bool jpegPreview = false, int photoCdResolution = 0,
                   int jpegReduction = 1);

// The number of frames of the first video stream; with a frame index other than -1 that
// frame (clamped to the stream) is also decoded into the bitmap. Raises
// foundation::Error with the failing step's text.
int GrabAviFrame(const AnsiString& fileName, int frameIndex, TBitmap& bitmap);
// Decodes the frames in order, once each, until `visit` answers false; answers the count.
int ForEachAviFrame(const AnsiString& fileName, const std::function<bool(int index, const TBitmap& frame)>& visit);

} // namespace images
