// GIF output: the palettes the converter offers, error-diffusion dithering and an LZW
// encoder, with an optional transparent colour.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "images/image_engine.h"

namespace images {

// The palettes of the converter's list, by their index there.
enum class TGifPalette : int {
    Windows20 = 0,
    WindowsGrey4 = 1,
    BlackWhite = 2,
    Grey256 = 3,
    Web216 = 4,
    WindowsOptimised256 = 5,
    Optimised8 = 6,
    Optimised16 = 7,
    Optimised32 = 8,
    Optimised64 = 9,
    Optimised128 = 10,
    Optimised256 = 11,
};

// 0 nearest colour, 1 Floyd-Steinberg, 2 Stucki, 3 Sierra, 4 Jarvis-Judice-Ninke,
// 5 Stevenson-Arce, 6 Burkes.
using TGifDither = int;

struct TGifOptions {
    TGifPalette Palette = TGifPalette::Optimised256;
    TGifDither Dither = 0;
    // A colour that becomes the transparent index (when it is in the palette and the
    // palette has room for it).
    std::optional<TRgb> TransparentColour;
};

// The colours of a palette for a picture: fixed palettes as they are, optimised ones by
// median cut of the picture's colours (never more than the palette's size).
std::vector<TRgb> BuildGifPalette(const TBitmap& picture24, TGifPalette palette);

// Indexes of the picture into the palette, dithered as asked.
std::vector<std::uint8_t> MapToPalette(const TBitmap& picture24, const std::vector<TRgb>& palette, TGifDither dither);

// The bytes of a GIF89a file of one frame.
std::string EncodeGif(const TBitmap& picture, const TGifOptions& options);
void SaveAsGifFile(const TBitmap& picture, const AnsiString& path, const TGifOptions& options);

} // namespace images
