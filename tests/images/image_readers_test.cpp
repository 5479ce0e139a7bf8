/*
 * Tests the TIFF, PCX and Targa readers against ImageMagick, which both writes the sample files
 * and decodes them again as the reference; the Photo CD reader gets bytes built by hand. The suite
 * makes the samples before its first test, and the tests share them. Tests that need damage or
 * another row order change a copy of the bytes in memory, never the file. Refusals show as
 * EGraphicFormat, in several tests with an exact message, so rewording a message in a reader
 * breaks those tests.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <cstring>
#include <fstream>
#include <random>

#include "common/isolated_env.h"
#include "image_test_support.h"
#include "images/image_readers.h"

using namespace images;
using namespace images::test;
namespace fs = std::filesystem;

namespace {

class ImageReadersTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        dir = SharedFixtures("readers-16bit-planar", [](const fs::path& d) {
            const std::string convert = Magick("convert");
            MakeVariedPicture(d / "src.png");
            const std::string src = (d / "src.png").string();
            // The -depth 8 stands before the options, so that an option such as the -depth 4 of
            // pal4.tif comes later and takes its place.
            auto make = [&](const std::string& options, const std::string& name) {
                RunCommand(convert + " " + src + " -depth 8 " + options + " " + (d / name).string());
            };
            make("-compress none", "rgb_ii.tif");
            make("-compress none -define tiff:endian=msb", "rgb_mm.tif");
            make("-compress RLE -define tiff:rows-per-strip=4", "rgb_packbits_strips.tif");
            make("-compress none -type Grayscale", "grey_ii.tif");
            make("-compress none -type Grayscale -define tiff:endian=msb", "grey_mm.tif");
            make("-compress none -type Palette -colors 200", "pal8.tif");
            make("-compress none -colors 16 -type Palette -depth 4", "pal4.tif");
            make("-compress none -type Bilevel", "bilevel.tif");
            make("-compress none -colorspace CMYK", "cmyk.tif");
            make("-compress lzw", "lzw.tif");
            // These commands go round make, so that 16 is the only depth they name.
            const std::string rgb16 = convert + " " + src + " -type TrueColor -depth 16 -compress none ";
            RunCommand(rgb16 + (d / "rgb16.tif").string());
            RunCommand(rgb16 + "-define tiff:endian=msb " + (d / "rgb16_mm.tif").string());
            RunCommand(rgb16 + "-interlace plane " + (d / "planar16.tif").string());
            make("-type TrueColor -compress none -interlace plane", "planar.tif");
            make("-type TrueColor -compress RLE -interlace plane -define tiff:rows-per-strip=5", "planar_packbits.tif");
            make("-type Palette -colors 60", "pal8.pcx");
            make("-type TrueColor", "rgb24.pcx");
            make("-compress none -type TrueColor", "t2.tga");
            make("-compress RLE -type TrueColor", "t10.tga");
        });
    }

    // Takes the reader as a temporary because the bitmap is moved out of it, which leaves the
    // reader spent.
    static TBitmap Read(TImageFileReader&& reader, const std::string& name)
    {
        reader.LoadFromFile((dir / name).string());
        return std::move(reader.Bitmap);
    }

    // Static because GoogleTest builds a new fixture object for each test, while SetUpTestSuite
    // fills this in before the first one.
    static fs::path dir;
};

fs::path ImageReadersTest::dir;

} // namespace

TEST_F(ImageReadersTest, TiffVariantsDecodeAsImageMagickDecodesThem)
{
    struct Case {
        const char* file;
        // Largest gap allowed per channel. 16-bit samples need 1, because dropping the low byte
        // and rounding can differ: 0x00FF has the high byte 0, but scaled to 8 bits it is 255 /
        // 257, which rounds to 1.
        int tolerance;
    } cases[] = {
        {"rgb_ii.tif", 0},  {"rgb_mm.tif", 0},   {"rgb_packbits_strips.tif", 0}, {"grey_ii.tif", 0},
        {"grey_mm.tif", 0}, {"pal8.tif", 0},     {"pal4.tif", 0},                 {"bilevel.tif", 0},
        {"cmyk.tif", 1},
        // 16-bit samples keep their high byte; planar files are woven back into pixels.
        {"rgb16.tif", 1},   {"rgb16_mm.tif", 1}, {"planar.tif", 0},             {"planar_packbits.tif", 0},
        {"planar16.tif", 1},
    };
    for (const Case& c : cases) {
        TTIFFFile reader;
        ASSERT_NO_THROW(reader.LoadFromFile((dir / c.file).string())) << c.file;
        EXPECT_EQ(reader.Bitmap.Width(), 37) << c.file;
        EXPECT_EQ(reader.Bitmap.Height(), 23) << c.file;
        const int difference = MaxDifference(reader.Bitmap, dir / c.file);
        // MaxDifference returns -1 when the sizes disagree, which would pass the upper bound
        // alone.
        EXPECT_GE(difference, 0) << c.file;
        EXPECT_LE(difference, c.tolerance) << c.file;
    }
}

TEST_F(ImageReadersTest, UnsupportedFilesGiveTheirMessages)
{
    TTIFFFile tiff;
    // FAIL returns from the test function, so if a file is read that should be refused, the later
    // checks don't run.
    try {
        tiff.LoadFromFile((dir / "lzw.tif").string());
        FAIL() << "LZW read";
    } catch (const EGraphicFormat& e) {
        EXPECT_STREQ(e.what(), "TIFF: Unsupported compression scheme");
    }
    std::string pcx = vorlan::test::ReadFileBytes(dir / "pal8.pcx");
    // Byte 1 of a PCX header is the version. The other bytes stay as they were, so the refusal can
    // only come from this one.
    pcx[1] = 3;
    TPCXFile reader;
    try {
        reader.LoadFromBytes(pcx);
        FAIL() << "PCX version 3 read";
    } catch (const EGraphicFormat& e) {
        EXPECT_STREQ(e.what(), "Invalid PCX Version (Ver.5 needed)");
    }
    std::string tga = vorlan::test::ReadFileBytes(dir / "t2.tga");
    // Byte 2 of a Targa header is the image type, which is 2 in this uncompressed true-colour
    // file.
    tga[2] = 32;
    TTGAFile targa;
    EXPECT_THROW(targa.LoadFromBytes(tga), EGraphicFormat);
    std::string tiffBytes = vorlan::test::ReadFileBytes(dir / "rgb_ii.tif");
    // A little-endian TIFF starts with II and the number 42, low byte first, so changing byte 2
    // spoils that number.
    tiffBytes[2] = 43;
    EXPECT_THROW(tiff.LoadFromBytes(tiffBytes), EGraphicFormat);

    // A line length of 0, or one shorter than the picture's width, is damage.
    for (int bytesPerLine : {0, 10}) {
        std::string damaged = vorlan::test::ReadFileBytes(dir / "pal8.pcx");
        // Bytes 66 and 67 hold the bytes per line, low byte first. The picture is 37 pixels wide
        // at one byte each, so 10 can't cover a line.
        damaged[66] = static_cast<char>(bytesPerLine);
        damaged[67] = 0;
        try {
            TPCXFile().LoadFromBytes(damaged);
            FAIL() << "bytes per line " << bytesPerLine;
        } catch (const EGraphicFormat& e) {
            EXPECT_STREQ(e.what(), "PCX Error");
        }
    }
}

// Bits per sample far beyond 32 are refused before any size is worked out from them.
TEST_F(ImageReadersTest, HugeBitsPerSampleAreRefused)
{
    const std::string original = vorlan::test::ReadFileBytes(dir / "grey_ii.tif");
    // Bytes 4 to 7 give the directory's offset, low byte first. The uint8_t casts keep bytes of
    // 0x80 and above from turning negative, and the top byte is made 32-bit unsigned before its
    // shift by 24, which could otherwise reach the sign bit.
    const std::uint32_t ifd = std::uint8_t(original[4]) | std::uint8_t(original[5]) << 8 |
                              std::uint8_t(original[6]) << 16 | std::uint32_t(std::uint8_t(original[7])) << 24;
    const int count = std::uint8_t(original[ifd]) | std::uint8_t(original[ifd + 1]) << 8;
    // 40 lies just past 32, while the other two are negative when taken as signed 32-bit numbers.
    for (std::uint32_t bits : {40u, 0x80000000u, 0xFFFFFFFFu}) {
        std::string bytes = original;
        bool found = false;
        for (int i = 0; i < count; ++i) {
            // A two-byte entry count comes first, then 12 bytes per entry: tag at 0, type at 2,
            // count at 4 and value at 8. Tag 258 is the bits per sample.
            const size_t at = ifd + 2 + size_t(i) * 12;
            if ((std::uint8_t(bytes[at]) | std::uint8_t(bytes[at + 1]) << 8) != 258)
                continue;
            // LONG makes the value four bytes wide. With the type SHORT only the first two would
            // count, and 0x80000000 would read as 0.
            bytes[at + 2] = 4;  // LONG
            bytes[at + 3] = 0;
            for (int k = 0; k < 4; ++k)
                bytes[at + 8 + k] = static_cast<char>(bits >> (8 * k));
            found = true;
        }
        // Without a patched entry the file would still be valid and the case would test nothing.
        ASSERT_TRUE(found);
        try {
            TTIFFFile().LoadFromBytes(bytes);
            FAIL() << bits;
        } catch (const EGraphicFormat& e) {
            EXPECT_STREQ(e.what(), "TIFF: Unsupported Bits Per Sample") << bits;
        }
    }
}

// Sides whose product overflows 64 bits are refused, never read as an empty picture.
TEST_F(ImageReadersTest, SidesWhoseProductOverflowsAreRefused)
{
    const std::string original = vorlan::test::ReadFileBytes(dir / "grey_ii.tif");
    const std::uint32_t ifd = std::uint8_t(original[4]) | std::uint8_t(original[5]) << 8 |
                              std::uint8_t(original[6]) << 16 | std::uint32_t(std::uint8_t(original[7])) << 24;
    const int count = std::uint8_t(original[ifd]) | std::uint8_t(original[ifd + 1]) << 8;
    // Each pair strains a different width of arithmetic. 0x10000 squared is 2^32, which is 0 in 32
    // bits; 0x80000000 squared is 2^62, which at 8 bits per pixel wraps to 0 in 64 bits; 1 by
    // 0xFFFFFFFF passes only the signed 32-bit range.
    for (const auto& [width, height] : {std::pair{0xFFFFFFFFu, 0xFFFFFFFFu}, std::pair{0x80000000u, 0x80000000u},
                                        std::pair{1u, 0xFFFFFFFFu}, std::pair{0x10000u, 0x10000u}}) {
        std::string bytes = original;
        int patched = 0;
        for (int i = 0; i < count; ++i) {
            const size_t at = ifd + 2 + size_t(i) * 12;
            const int tag = std::uint8_t(bytes[at]) | std::uint8_t(bytes[at + 1]) << 8;
            // Tags 256 and 257 are the width and the height. Both must be patched, or the size
            // tested would not be the one listed.
            if (tag != 256 && tag != 257)
                continue;
            const std::uint32_t value = tag == 256 ? width : height;
            bytes[at + 2] = 4;  // LONG
            bytes[at + 3] = 0;
            for (int k = 0; k < 4; ++k)
                bytes[at + 8 + k] = static_cast<char>(value >> (8 * k));
            ++patched;
        }
        ASSERT_EQ(patched, 2);
        try {
            TTIFFFile().LoadFromBytes(bytes);
            FAIL() << width << " x " << height;
        } catch (const EGraphicFormat& e) {
            EXPECT_STREQ(e.what(), "TIFF: Illegal image dimensions") << width << " x " << height;
        }
    }
}

// The reference is ImageMagick's decoding of the same file, not the source picture, so colours
// lost in cutting pal8.pcx to 60 entries don't count as differences.
TEST_F(ImageReadersTest, PcxAndTargaDecodeAsImageMagickDecodesThem)
{
    for (const char* file : {"pal8.pcx", "rgb24.pcx"}) {
        const TBitmap b = Read(TPCXFile(), file);
        EXPECT_EQ(b.Width(), 37) << file;  // odd width, padded lines
        EXPECT_EQ(MaxDifference(b, dir / file), 0) << file;
    }
    for (const char* file : {"t2.tga", "t10.tga"}) {
        const TBitmap b = Read(TTGAFile(), file);
        EXPECT_EQ(MaxDifference(b, dir / file), 0) << file;
    }
}

TEST_F(ImageReadersTest, TargaRowOrderAndMirroring)
{
    // The same picture stored top-down: flip the stored rows and set the descriptor bit.
    const std::string bottomUp = vorlan::test::ReadFileBytes(dir / "t2.tga");
    // The pixels follow the 18-byte header and an identification field whose length is in byte 0.
    // The file is uncompressed 24-bit, so a row takes 37 * 3 = 111 bytes.
    const size_t header = 18 + static_cast<unsigned char>(bottomUp[0]);
    const int width = 37, height = 23, rowBytes = width * 3;
    std::string topDown = bottomUp;
    topDown[17] = static_cast<char>(topDown[17] | 0x20);
    // Row r receives stored row 22 - r. Rows and flag change together, so the decoded picture must
    // stay the same.
    for (int r = 0; r < height; ++r)
        topDown.replace(header + size_t(r) * rowBytes, rowBytes, bottomUp, header + size_t(height - 1 - r) * rowBytes,
                        rowBytes);
    TTGAFile a, b;
    a.LoadFromBytes(bottomUp);
    b.LoadFromBytes(topDown);
    EXPECT_EQ(a.Bitmap.To24().ToQImage(), b.Bitmap.To24().ToQImage());

    // Here only the flag changes and the stored bytes stay, so the picture itself turns round:
    // column 0 shows what was column 36.
    std::string mirrored = topDown;
    mirrored[17] = static_cast<char>(mirrored[17] | 0x10);
    TTGAFile m;
    m.LoadFromBytes(mirrored);
    EXPECT_EQ(m.Bitmap.Pixel(0, 0), b.Bitmap.Pixel(width - 1, 0));
}

TEST_F(ImageReadersTest, PackBits)
{
    // 0xFE is -2 and repeats 0xAA three times; 0x02 copies the next three bytes, where 0x80 is
    // plain data; the following 0x80 stands as a control byte and does nothing; 0xFD is -3 and
    // repeats 0x55 four times. That makes 3 + 3 + 4 = 10 bytes.
    const std::uint8_t input[] = {0xFE, 0xAA, 0x02, 0x80, 0x00, 0x2A, 0x80, 0xFD, 0x55};
    std::uint8_t out[16] = {};
    EXPECT_EQ(PackBitsDecode(input, sizeof input, out, sizeof out), 10u);
    const std::uint8_t expected[] = {0xAA, 0xAA, 0xAA, 0x80, 0x00, 0x2A, 0x55, 0x55, 0x55, 0x55};
    EXPECT_EQ(std::memcmp(out, expected, sizeof expected), 0);
    // With room for two bytes, the first run of three is cut short and the count tells what was
    // written.
    std::uint8_t small[2] = {};
    EXPECT_EQ(PackBitsDecode(input, sizeof input, small, sizeof small), 2u);  // never past the end
}

TEST_F(ImageReadersTest, PhotoCdBaseImage)
{
    // A landscape pack: luma ramps by column, neutral chroma.
    std::string pcd(0x30000 + 256 * 3 * 768, '\0');
    // Byte 72 decides the orientation: 8 gives the landscape picture, and 9 further down gives the
    // portrait one from the same pixels.
    pcd[72] = 8;
    for (int pair = 0; pair < 256; ++pair) {
        // Each block of 3 * 768 bytes holds two luma rows of 768, then two chroma rows of 384 that
        // both lines share. 256 blocks make the 512 lines.
        const size_t base = 0x30000 + size_t(pair) * 3 * 768;
        for (int c = 0; c < 768; ++c) {
            pcd[base + c] = static_cast<char>(c / 4);
            pcd[base + 768 + c] = static_cast<char>(c / 4);
        }
        for (int c = 0; c < 384; ++c) {
            pcd[base + 1536 + c] = static_cast<char>(156);
            pcd[base + 1536 + 384 + c] = static_cast<char>(137);
        }
    }
    TPCDFile landscape;
    landscape.LoadFromBytes(pcd);
    EXPECT_EQ(landscape.Bitmap.Width(), 768);
    EXPECT_EQ(landscape.Bitmap.Height(), 512);
    // Column 400 has luma 400 / 4 = 100, so the pixel must equal the grey that YccToRgb gives for
    // 100 with neutral chroma.
    const TPaletteEntry p = landscape.Bitmap.Pixel(400, 10);
    EXPECT_EQ(p.Red, p.Blue);
    EXPECT_EQ(p.Red, YccToRgb(100, 156, 137).Red);

    pcd[72] = 9;
    TPCDFile portrait;
    portrait.LoadFromBytes(pcd);
    EXPECT_EQ(portrait.Bitmap.Width(), 512);
    EXPECT_EQ(portrait.Bitmap.Height(), 768);
    // Portrait is a quarter turn anticlockwise: the pixel at (x, y) moves to (y, 767 - x), so
    // (400, 10) is found at (10, 367).
    EXPECT_EQ(portrait.Bitmap.Pixel(10, 767 - 400), p);
}

TEST_F(ImageReadersTest, TruncatedAndMutatedFilesRaiseAndNeverCrash)
{
    // The fixed seed gives the same damage on each run over the same fixtures, so a failing round
    // can be repeated.
    std::mt19937 rng(5);
    const char* files[] = {"rgb_ii.tif", "rgb_mm.tif", "rgb_packbits_strips.tif", "pal4.tif", "cmyk.tif",
                           "rgb16.tif",  "planar_packbits.tif",
                           "pal8.pcx",   "rgb24.pcx",  "t2.tga",                  "t10.tga"};
    for (const char* file : files) {
        const std::string original = vorlan::test::ReadFileBytes(dir / file);
        const std::string ext = fs::path(file).extension().string();
        for (int round = 0; round < 300; ++round) {
            std::string bytes = original;
            // Of the 300 rounds per file, 100 cut it to a random shorter length, possibly 0, and
            // 200 overwrite 1 to 12 bytes.
            if (round % 3 == 0) {
                bytes.resize(rng() % bytes.size());
            } else {
                for (int e = 0, n = 1 + int(rng() % 12); e < n; ++e)
                    bytes[rng() % bytes.size()] = static_cast<char>(rng() % 256);
            }
            // Damage may hit only pixel data, so a normal return passes too. An exception of
            // another type is not caught here and fails the test.
            try {
                if (ext == ".tif") TTIFFFile().LoadFromBytes(bytes);
                else if (ext == ".pcx") TPCXFile().LoadFromBytes(bytes);
                else TTGAFile().LoadFromBytes(bytes);
            } catch (const EGraphicFormat&) {
            }
        }
    }
}
