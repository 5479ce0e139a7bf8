/*
 * Encodes a four-pixel picture to GIF in memory and reads it back through Qt's own GIF reader, so
 * an independent decoder judges the transparency. Each case names a key colour, the pixel that
 * holds it and a near neighbour that must stay opaque.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>

#include "images/gif_writer.h"
#include "images/image_engine.h"

using namespace images;

namespace {

QImage Decode(const std::string& gif)
{
    QByteArray bytes(gif.data(), static_cast<qsizetype>(gif.size()));
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer, "gif");
    return reader.read();
}

} // namespace

// Only pixels of exactly the key colour become transparent, wherever the key stands in the
// palette (first entry, last entry, or added to it).
TEST(GifWriter, OnlyTheExactKeyColourIsTransparent)
{
    TBitmap picture(4, 1, TPixelFormat::Bits24);
    // 2 and 250 lie so close to 0 and 255 that a small palette can give such a pair one shared
    // entry. Transparency must therefore follow the source colour, not the palette index alone.
    const TRgb colours[4] = {{0, 0, 0}, {2, 2, 2}, {255, 255, 255}, {250, 250, 250}};
    for (int x = 0; x < 4; ++x) {
        std::uint8_t* p = picture.ScanLine(0) + x * 3;
        p[0] = colours[x].Blue;
        p[1] = colours[x].Green;
        p[2] = colours[x].Red;
    }
    struct Case {
        TGifPalette palette;
        TRgb key;
        int keyPixel, nearPixel;
    } cases[] = {
        {TGifPalette::BlackWhite, {0, 0, 0}, 0, 1},
        {TGifPalette::BlackWhite, {255, 255, 255}, 2, 3},
        {TGifPalette::Web216, {0, 0, 0}, 0, 1},
        {TGifPalette::Web216, {255, 255, 255}, 2, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.palette) * 1000 + c.key.Red);
        TGifOptions options;
        options.Palette = c.palette;
        options.TransparentColour = c.key;
        const QImage image = Decode(EncodeGif(picture, options));
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(qAlpha(image.pixel(c.keyPixel, 0)), 0);
        EXPECT_EQ(qAlpha(image.pixel(c.nearPixel, 0)), 255);
    }
}
