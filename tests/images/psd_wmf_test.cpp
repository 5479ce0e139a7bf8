#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "common/isolated_env.h"
#include "image_test_support.h"
#include "images/image_engine.h"
#include "images/image_readers.h"
#include "images/metafile.h"

using namespace images;
using namespace images::test;
namespace fs = std::filesystem;

namespace {

fs::path PsdFixtures()
{
    return SharedFixtures("readers-psd-2", [](const fs::path& d) {
        const std::string convert = Magick("convert");
        MakeVariedPicture(d / "src.png");
        const std::string src = (d / "src.png").string();
        auto make = [&](const std::string& options, const std::string& name) {
            RunCommand(convert + " " + src + " -depth 8 " + options + " " + (d / name).string());
        };
        // Without TrueColor a picture of few colours is written indexed.
        make("-type TrueColor -compress none", "rgb_raw.psd");
        make("-type TrueColor -compress RLE", "rgb_rle.psd");
        make("-colorspace Gray -compress RLE", "grey_rle.psd");
        make("-colorspace Gray -compress none", "grey_raw.psd");
        make("-colorspace CMYK -compress RLE", "cmyk_rle.psd");
        make("-colorspace CMYK -compress none", "cmyk_raw.psd");
        make("-colors 16 -type Palette -compress none", "indexed.psd");
        // ImageMagick cannot read its own indexed PSD back; the same quantised picture as a
        // PNG is the reference.
        make("-colors 16 -type Palette", "indexed.png");
        RunCommand(convert + " " + src + " -type TrueColor -depth 16 -compress RLE " + (d / "rgb16.psd").string());
    });
}

TBitmap ReadPsd(const fs::path& file)
{
    TPSDFile reader;
    reader.LoadFromFile(file.string());
    return std::move(reader.Bitmap);
}

} // namespace

TEST(PhotoshopReader, CompositeImageDecodesAsImageMagickDecodesIt)
{
    const fs::path d = PsdFixtures();
    struct Case {
        const char* file;
        const char* reference;  // ImageMagick's decode of this file (the composite, frame 0)
        int tolerance;
    } cases[] = {
        {"rgb_raw.psd", "rgb_raw.psd[0]", 0},   {"rgb_rle.psd", "rgb_rle.psd[0]", 0},
        {"grey_raw.psd", "grey_raw.psd[0]", 0}, {"grey_rle.psd", "grey_rle.psd[0]", 0},
        // Both sides turn ink into light by (255-c)(255-k)/255, rounded their own way.
        {"cmyk_raw.psd", "cmyk_raw.psd[0]", 1}, {"cmyk_rle.psd", "cmyk_rle.psd[0]", 1},
        {"indexed.psd", "indexed.png", 1},      {"rgb16.psd", "rgb16.psd[0]", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const TBitmap bitmap = ReadPsd(d / c.file);
        ASSERT_EQ(bitmap.Width(), 37);
        ASSERT_EQ(bitmap.Height(), 23);
        EXPECT_LE(MaxDifference(bitmap, d / c.reference), c.tolerance);
        EXPECT_GE(MaxDifference(bitmap, d / c.reference), 0) << "sizes differ";
    }
}

TEST(PhotoshopReader, LoadImageFileReadsPsdAndDamagedFilesRaise)
{
    const fs::path d = PsdFixtures();
    TBitmap bitmap;
    LoadImageFile(bitmap, (d / "rgb_rle.psd").string());
    EXPECT_EQ(bitmap.Width(), 37);

    std::ifstream in(d / "rgb_rle.psd", std::ios::binary);
    const std::string whole((std::istreambuf_iterator<char>(in)), {});
    const std::string cuts[] = {whole.substr(0, 20), whole.substr(0, whole.size() / 2), "8BPS"};
    for (const std::string& bytes : cuts) {
        TPSDFile reader;
        EXPECT_THROW(reader.LoadFromBytes(bytes), EGraphicFormat) << bytes.size();
    }
    // A header that claims a huge picture is refused before anything is allocated.
    std::string huge = whole;
    const unsigned char big[4] = {0x00, 0x80, 0x00, 0x00};
    std::memcpy(huge.data() + 14, big, 4);
    std::memcpy(huge.data() + 18, big, 4);
    TPSDFile reader;
    EXPECT_THROW(reader.LoadFromBytes(huge), EGraphicFormat);
}

namespace {

void Put16(std::string& s, unsigned v)
{
    s += char(v & 0xFF);
    s += char((v >> 8) & 0xFF);
}
void Put32(std::string& s, unsigned v)
{
    Put16(s, v & 0xFFFF);
    Put16(s, v >> 16);
}

// A placeable metafile of 200 x 100 units at 96 units per inch (or the frame given): a red
// rectangle on nothing.
std::string RedRectangleMetafile(unsigned right = 200, unsigned bottom = 100, unsigned inch = 96, unsigned left = 0,
                                 unsigned top = 0)
{
    std::string records;
    auto record = [&](unsigned function, std::initializer_list<unsigned> words) {
        Put32(records, unsigned(3 + words.size()));
        Put16(records, function);
        for (unsigned w : words) Put16(records, w);
    };
    record(0x020B, {0, 0});          // SetWindowOrg
    record(0x020C, {100, 200});      // SetWindowExt (y, x)
    record(0x02FC, {0, 0x00FF, 0x0000, 0});  // CreateBrushIndirect: solid, RGB(255,0,0)
    record(0x012D, {0});             // SelectObject
    record(0x041B, {80, 180, 20, 20});  // Rectangle (bottom, right, top, left)
    record(0x0000, {});              // end of file

    std::string header;
    Put16(header, 1);
    Put16(header, 9);
    Put16(header, 0x0300);
    Put32(header, unsigned((18 + records.size()) / 2));
    Put16(header, 1);
    Put32(header, 7);
    Put16(header, 0);

    std::string placeable;
    Put32(placeable, 0x9AC6CDD7);
    for (unsigned w : {0u, left, top, right, bottom, inch}) Put16(placeable, w);
    Put32(placeable, 0);
    unsigned checksum = 0;
    for (size_t i = 0; i < 20; i += 2)
        checksum ^= unsigned((unsigned char)placeable[i]) | unsigned((unsigned char)placeable[i + 1]) << 8;
    Put16(placeable, checksum);
    return placeable + header + records;
}

} // namespace

TEST(Metafile, RendersAtItsSizeWithItsShapes)
{
    vorlan::test::ScopedIsolation env;
    const fs::path file = env.Root() / "shape.wmf";
    {
        std::ofstream out(file, std::ios::binary);
        out << RedRectangleMetafile();
    }
    TBitmap bitmap;
    LoadImageFile(bitmap, file.string());
    ASSERT_EQ(bitmap.Width(), 200);
    ASSERT_EQ(bitmap.Height(), 100);
    const TPaletteEntry inside = bitmap.Pixel(100, 50);
    EXPECT_GE(inside.Red, 200);
    EXPECT_LE(inside.Green, 60);
    EXPECT_LE(inside.Blue, 60);
    const TPaletteEntry outside = bitmap.Pixel(5, 5);
    EXPECT_EQ(outside, (TPaletteEntry{255, 255, 255, 0}));

    EXPECT_THROW(RenderMetafile("not a metafile at all, just text"), EGraphicFormat);
}

// Frames too large for a picture, whether their corners wrap past 32,767 or not, are
// refused with one message; none gives a 1 x 1 picture.
TEST(Metafile, FramesBeyondAPictureAreRefused)
{
    struct Case {
        unsigned right, bottom, inch, left = 0, top = 0;
    };
    // The widest frame, -32,768 to 32,767 both ways, signed corners that do not wrap.
    for (const Case& c : {Case{65535, 65535, 96}, Case{30000, 30000, 1}, Case{65535, 100, 96}, Case{0, 0, 96},
                          Case{200, 100, 0}, Case{0x7FFF, 0x7FFF, 96, 0x8000, 0x8000}}) {
        try {
            const TBitmap b = RenderMetafile(RedRectangleMetafile(c.right, c.bottom, c.inch, c.left, c.top));
            ADD_FAILURE() << c.right << " x " << c.bottom << " at " << c.inch << " gave " << b.Width() << " x "
                          << b.Height();
        } catch (const EGraphicFormat& e) {
            EXPECT_STREQ(e.what(), "WMF: Illegal image dimensions") << c.right << " x " << c.bottom << " at " << c.inch;
        }
    }
}

// A frame wider or taller than 32,767 units is drawn at its whole size when that size is a
// picture: its corners are signed 16-bit numbers, its width is not.
TEST(Metafile, FramesWiderThanSixteenBitsAreDrawnWhole)
{
    const struct {
        const char* name;
        int left, top, right, bottom;
        unsigned inch;
        int width, height;
    } cases[] = {
        {"-20,000 to 20,000", -20000, 0, 20000, 100, 96, 40000, 100},
        {"the widest", -32768, 0, 32767, 100, 96, 65535, 100},
        {"the tallest", 0, -32768, 100, 32767, 96, 100, 65535},
        {"a banner at 1,440 units per inch", -19995, 0, 19995, 990, 1440, 2666, 66},
        {"not a whole pixel", 0, 0, 251, 100, 96 * 2, 126, 50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TBitmap b = RenderMetafile(RedRectangleMetafile(unsigned(c.right) & 0xFFFF, unsigned(c.bottom) & 0xFFFF, c.inch,
                                                              unsigned(c.left) & 0xFFFF, unsigned(c.top) & 0xFFFF));
        EXPECT_EQ(b.Width(), c.width);
        EXPECT_EQ(b.Height(), c.height);
    }
    // The frame still decides what is too large: the widest frame both ways is refused.
    EXPECT_THROW(RenderMetafile(RedRectangleMetafile(0x7FFF, 0x7FFF, 96, 0x8000, 0x8000)), EGraphicFormat);
}

// The metafile player and the video decoder (some seventy libraries with what they need) are
// opened by the first picture that needs them, not with the program.
TEST(Metafile, PlayerAndVideoDecoderOpenWhenFirstNeeded)
{
    const auto mapped = [](const char* library) {
        std::ifstream maps("/proc/self/maps");
        for (std::string line; std::getline(maps, line);)
            if (line.find(library) != std::string::npos)
                return true;
        return false;
    };
    EXPECT_FALSE(mapped("libwmf"));
    EXPECT_FALSE(mapped("libavformat"));
    EXPECT_FALSE(mapped("libavcodec"));

    const TBitmap picture = RenderMetafile(RedRectangleMetafile());
    EXPECT_EQ(picture.Width(), 200);
    EXPECT_TRUE(mapped("libwmf"));
    EXPECT_FALSE(mapped("libavformat"));

    vorlan::test::ScopedIsolation env;
    const std::filesystem::path clip = env.Root() / "clip.avi";
    ASSERT_TRUE(RunCommand("ffmpeg -loglevel error -f lavfi -i testsrc=duration=1:size=64x48:rate=10 -c:v mjpeg -y " +
                           clip.string()))
        << "ffmpeg (Debian package ffmpeg) is needed";
    TBitmap frame;
    EXPECT_EQ(GrabAviFrame(clip.string(), 3, frame), 10);
    EXPECT_EQ(frame.Width(), 64);
    EXPECT_TRUE(mapped("libavformat"));
    EXPECT_TRUE(mapped("libavcodec"));
}
