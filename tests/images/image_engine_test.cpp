/*
 * Checks the image engine's colour arithmetic against fixed values, then its loading of pictures
 * and video frames from files made on the spot by ImageMagick, ffmpeg or Qt. Results are compared
 * by size or by pixels. Some bitmaps are carried from one load to the next, so the size left
 * behind shows whether a call touched them.
 */
#include <gtest/gtest.h>

#include "common/isolated_env.h"
#include "image_test_support.h"
#include <QImage>

#include "images/image_engine.h"

using namespace images;
using namespace images::test;
namespace fs = std::filesystem;

TEST(ImageEngine, ColourConversions)
{
    EXPECT_EQ(CmykToRgb(0, 0, 0, 0), (TRgb{255, 255, 255}));
    EXPECT_EQ(CmykToRgb(255, 0, 0, 0), (TRgb{0, 255, 255}));
    EXPECT_EQ(CmykToRgb(0, 0, 0, 255), (TRgb{0, 0, 0}));
    // Black scales what each ink leaves: (255 - 100) * (255 - 128) / 255 is 77.2, giving 77; in
    // the same way 50 gives 102 and 0 gives 127.
    EXPECT_EQ(CmykToRgb(100, 50, 0, 128), (TRgb{77, 102, 127}));
    const TRgb grey = YccToRgb(100, 156, 137);
    EXPECT_EQ(grey, (TRgb{141, 141, 141}));
    EXPECT_EQ(YccToRgb(255, 255, 255).Red, 255);
    EXPECT_EQ(LabToRgb(0, 0, 0), (TRgb{0, 0, 0}));
    const TRgb white = LabToRgb(255, 0, 0);
    EXPECT_GE(white.Red, 250);
    EXPECT_GE(white.Green, 250);
    EXPECT_EQ(ClampTrunc(0, 255, 255.0), 255);
    EXPECT_EQ(ClampTrunc(0, 255, -0.5), 0);
    EXPECT_EQ(ClampTrunc(0, 255, 12.99), 12);
    EXPECT_EQ(CeilInt(-1.5), -1);
    EXPECT_EQ(FloorInt(-1.5), -2);
}

TEST(ImageEngine, LoadDispatchAndJpegPreviewScale)
{
    vorlan::test::ScopedIsolation env;
    const fs::path dir = env.Root();
    // The width of 3 serves as a marker: neither the missing file nor the GIF raises or changes
    // the bitmap.
    TBitmap bitmap(3, 2, TPixelFormat::Bits24);
    LoadImageFile(bitmap, (dir / "missing.png").string());
    EXPECT_EQ(bitmap.Width(), 3);
    vorlan::test::WriteFileBytes(dir / "x.gif", "GIF89a");
    LoadImageFile(bitmap, (dir / "x.gif").string());
    EXPECT_EQ(bitmap.Width(), 3);

    const std::string convert = Magick("convert");
    // Previews come out at an eighth, a quarter, a half and full size: 1200 / 8 = 150, 500 / 4 =
    // 125, 200 / 2 = 100, and 140 stays.
    struct Case {
        int width, previewWidth;
    } cases[] = {{1200, 150}, {500, 125}, {200, 100}, {140, 140}};
    for (const Case& c : cases) {
        const fs::path file = dir / ("p" + std::to_string(c.width) + ".jpg");
        RunCommand(convert + " -size " + std::to_string(c.width) + "x40 xc:orange " + file.string());
        LoadImageFile(bitmap, file.string(), true);
        EXPECT_EQ(bitmap.Width(), c.previewWidth) << c.width;
        LoadImageFile(bitmap, file.string(), false);
        EXPECT_EQ(bitmap.Width(), c.width);
    }
    // A damaged JPEG raises, and the bitmap is left 1 wide instead of keeping the 140 of the last
    // load.
    vorlan::test::WriteFileBytes(dir / "bad.jpg", "\xFF\xD8 not really");
    EXPECT_THROW(LoadImageFile(bitmap, (dir / "bad.jpg").string()), EGraphicFormat);
    EXPECT_EQ(bitmap.Width(), 1);
}

TEST(ImageEngine, VideoFrames)
{
    vorlan::test::ScopedIsolation env;
    const fs::path clip = env.Root() / "clip.avi";
    ASSERT_TRUE(RunCommand("ffmpeg -loglevel error -f lavfi -i testsrc=duration=1:size=64x48:rate=10 -c:v mjpeg -y " +
                    clip.string()))
        << "ffmpeg (Debian package ffmpeg) is needed";
    TBitmap frame(2, 2, TPixelFormat::Bits24);
    // Index -1 asks for the frame count: one second at 10 frames a second gives 10, so the frames
    // run from 0 to 9.
    EXPECT_EQ(GrabAviFrame(clip.string(), -1, frame), 10);
    EXPECT_EQ(frame.Width(), 2);  // the count alone leaves the bitmap
    GrabAviFrame(clip.string(), 0, frame);
    EXPECT_EQ(frame.Width(), 64);
    // Other indexes outside the clip are clamped, 50 to frame 9 and -5 to frame 0. The final check
    // that those two frames differ keeps the equalities from passing on a still picture.
    TBitmap last, beyond, negative, first;
    GrabAviFrame(clip.string(), 9, last);
    GrabAviFrame(clip.string(), 50, beyond);
    GrabAviFrame(clip.string(), -5, negative);
    GrabAviFrame(clip.string(), 0, first);
    EXPECT_EQ(beyond.ToQImage(), last.ToQImage());
    EXPECT_EQ(negative.ToQImage(), first.ToQImage());
    EXPECT_NE(first.ToQImage(), last.ToQImage());
    EXPECT_THROW(GrabAviFrame((env.Root() / "none.avi").string(), -1, frame), foundation::Error);
}

// Pictures within the engine's pixel limit load whole, however large for Qt's default
// allocation limit: an 8000 x 8000 PNG and a camera-sized JPEG.
TEST(ImageEngine, LargePicturesWithinTheLimitLoad)
{
    vorlan::test::ScopedIsolation env;
    const std::string convert = Magick("convert");
    struct Case {
        const char* name;
        int width, height;
    } cases[] = {{"big.png", 8000, 8000}, {"camera.jpg", 7360, 4912}};
    for (const Case& c : cases) {
        const fs::path file = env.Root() / c.name;
        if (file.extension() == ".png") {  // ImageMagick's policy here refuses a picture this large
            // One byte per pixel keeps this picture at 64 million bytes, and fill(0) spreads the
            // orange entry at index 0.
            QImage image(c.width, c.height, QImage::Format_Indexed8);
            image.setColorTable({qRgb(255, 165, 0)});
            image.fill(0);
            ASSERT_TRUE(image.save(QString::fromStdString(file.string()), "png"));
        } else {
            RunCommand(convert + " -size " + std::to_string(c.width) + "x" + std::to_string(c.height) + " xc:orange " +
                       file.string());
        }
        TBitmap bitmap;
        EXPECT_NO_THROW(LoadImageFile(bitmap, file.string())) << c.name;
        EXPECT_EQ(bitmap.Width(), c.width) << c.name;
        EXPECT_EQ(bitmap.Height(), c.height) << c.name;
    }
}
