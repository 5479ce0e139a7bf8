#include <gtest/gtest.h>

#include <QImage>
#include <cmath>

#include "image_test_support.h"
#include "images/resample.h"

using namespace images;
using namespace images::test;
namespace fs = std::filesystem;

namespace {

TBitmap Pattern(int w, int h)
{
    TBitmap b(w, h, TPixelFormat::Bits24);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = b.ScanLine(y) + x * 3;
            p[0] = std::uint8_t((x * 37 + y * 11) % 256);
            p[1] = std::uint8_t((x * x + y) % 256);
            p[2] = std::uint8_t((y * 29) % 256);
        }
    return b;
}

} // namespace

TEST(Resample, EdgeCasesOfSize)
{
    struct Case {
        int sw, sh, nw, nh;
    } cases[] = {{40, 30, 40, 30}, {40, 30, 1, 1}, {40, 30, 1, 30}, {1, 1, 5, 3}, {3, 2, 100, 1}, {500, 2, 7, 9}};
    for (const Case& c : cases) {
        TBitmap out;
        ResampleBitmap(Pattern(c.sw, c.sh), out, c.nw, c.nh, Lanczos3Filter, 10.0f);
        EXPECT_EQ(out.Width(), c.nw);
        EXPECT_EQ(out.Height(), c.nh);
    }
    // The same size reproduces the source.
    const TBitmap src = Pattern(40, 30);
    TBitmap same;
    ResampleBitmap(src, same, 40, 30, Lanczos3Filter, 10.0f);
    int worst = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 120; ++x)
            worst = std::max(worst, std::abs(src.ScanLine(y)[x] - same.ScanLine(y)[x]));
    EXPECT_LE(worst, 1);
    // A support of 10 gives what a support of 3 gives.
    TBitmap a, b;
    ResampleBitmap(src, a, 17, 11, Lanczos3Filter, 10.0f);
    ResampleBitmap(src, b, 17, 11, Lanczos3Filter, 3.0f);
    EXPECT_EQ(a.ToQImage(), b.ToQImage());
    // An empty source leaves a sized, blank target.
    TBitmap empty, target;
    ResampleBitmap(empty, target, 4, 4, Lanczos3Filter, 3.0f);
    EXPECT_EQ(target.Width(), 4);
}

TEST(Resample, UniformAreasKeepTheirValue)
{
    TBitmap flat(50, 40, TPixelFormat::Bits24);
    flat.Fill24(200, 100, 7);
    for (auto [w, h] : {std::pair{13, 9}, {120, 77}, {1, 1}}) {
        TBitmap out;
        ResampleBitmap(flat, out, w, h, Lanczos3Filter, 10.0f);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                EXPECT_EQ(out.Pixel(x, y), (TPaletteEntry{200, 100, 7, 0})) << w << "x" << h;
    }
}

TEST(Resample, GreyConversion)
{
    TBitmap b = Pattern(9, 7);
    GrayScale(b);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 9; ++x) {
            const TPaletteEntry p = b.Pixel(x, y);
            EXPECT_EQ(p.Red, p.Green);
            EXPECT_EQ(p.Green, p.Blue);
        }
}

TEST(Resample, MatchesImageMagicksLanczosOnAPhotographicPicture)
{
    const fs::path dir = FixtureDir() / "resample";
    fs::create_directories(dir);
    const std::string convert = Magick("convert");
    const std::string photo = (dir / "photo.png").string();
    ASSERT_TRUE(RunCommand(convert + " -size 640x480 -seed 7 plasma:fractal -blur 0x0.7 " + photo));
    struct Case {
        int w, h;
    } cases[] = {{200, 150}, {333, 250}, {1000, 750}};
    for (const Case& c : cases) {
        const std::string ref = (dir / ("ref" + std::to_string(c.w) + ".png")).string();
        const std::string ours = (dir / ("ours" + std::to_string(c.w) + ".png")).string();
        ASSERT_TRUE(RunCommand(convert + " " + photo + " -filter Lanczos -resize " + std::to_string(c.w) + "x" +
                        std::to_string(c.h) + "! " + ref));
        TBitmap out;
        ResampleBitmap(TBitmap::FromQImage(QImage(QString::fromStdString(photo))), out, c.w, c.h, Lanczos3Filter,
                       10.0f);
        ASSERT_TRUE(out.ToQImage().save(QString::fromStdString(ours)));
        const std::string metric = Capture(Magick("compare") + " -metric PSNR " + ours + " " + ref + " null:");
        const double psnr = std::atof(metric.c_str());
        EXPECT_GE(psnr, 40.0) << c.w << "x" << c.h << ": " << metric;
    }
}
