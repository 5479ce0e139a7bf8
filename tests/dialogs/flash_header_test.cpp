// The Flash header reader over movies built here: uncompressed and compressed, wide
// rectangles, a hostile stated length, truncated and damaged files.
#include <gtest/gtest.h>

#include <zlib.h>

#include "common/isolated_env.h"
#include "dialogs/flash_header.h"

namespace {

using dialogs::TFlashHeader;

// The frame rectangle as the format writes it: a 5-bit width, then four signed fields.
std::string Rect(int bitsPerField, int64_t xMin, int64_t xMax, int64_t yMin, int64_t yMax) {
    std::vector<int> bits;
    const auto put = [&](uint64_t v, int n) {
        for (int i = n - 1; i >= 0; --i) bits.push_back(static_cast<int>((v >> i) & 1u));
    };
    put(static_cast<uint64_t>(bitsPerField), 5);
    for (int64_t v : {xMin, xMax, yMin, yMax}) put(static_cast<uint64_t>(v), bitsPerField);
    std::string out((bits.size() + 7) / 8, '\0');
    for (size_t i = 0; i < bits.size(); ++i)
        if (bits[i]) out[i / 8] = static_cast<char>(out[i / 8] | (0x80 >> (i % 8)));
    return out;
}

std::string Movie(bool compressed, const std::string& rect, uint32_t statedLength, size_t bodyBytes = 40) {
    std::string body = rect + std::string(2, '\x18') + std::string(bodyBytes, '\x01');
    std::string head = compressed ? "CWS" : "FWS";
    head += static_cast<char>(10);
    for (int i = 0; i < 4; ++i) head += static_cast<char>((statedLength >> (8 * i)) & 0xFF);
    if (!compressed) return head + body;
    uLongf size = compressBound(static_cast<uLong>(body.size()));
    std::string packed(size, '\0');
    compress(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(body.data()),
             static_cast<uLong>(body.size()));
    packed.resize(size);
    return head + packed;
}

TEST(FlashHeader, FrameSizesOfUncompressedAndCompressedMovies) {
    struct Case {
        const char* name;
        bool compressed;
        int bits;
        int64_t xMax, yMax;
        int width, height;
    };
    const Case cases[] = {
        {"plain 550x400", false, 15, 11000, 8000, 550, 400},
        {"compressed 550x400", true, 15, 11000, 8000, 550, 400},
        // Frames wider than 1638 pixels need 17 bits or more per field.
        {"wide", true, 18, 2000 * 20, 1000 * 20, 2000, 1000},
        {"widest", false, 31, 50000000, 20, 2500000, 1},
    };
    for (const Case& c : cases) {
        TFlashHeader h;
        ASSERT_TRUE(h.ReadHeaderBytes(Movie(c.compressed, Rect(c.bits, 0, c.xMax, 0, c.yMax), 100))) << c.name;
        EXPECT_EQ(h.Width, c.width) << c.name;
        EXPECT_EQ(h.Height, c.height) << c.name;
        EXPECT_EQ(h.Compressed, c.compressed);
        EXPECT_EQ(h.Version, 10);
    }
    TFlashHeader negative;
    ASSERT_TRUE(negative.ReadHeaderBytes(Movie(false, Rect(16, -200, 200, -100, 300), 0)));
    EXPECT_EQ(negative.Width, 20);
    EXPECT_EQ(negative.Height, 20);
}

TEST(FlashHeader, AHostileStatedLengthIsNeverTrusted) {
    TFlashHeader h;
    // Four gigabytes stated; only the rectangle's bytes are inflated.
    ASSERT_TRUE(h.ReadHeaderBytes(Movie(true, Rect(15, 0, 11000, 0, 8000), 0xFFFFFFFFu, 100000)));
    EXPECT_EQ(h.FileLength, 0xFFFFFFFFu);
    EXPECT_EQ(h.Width, 550);
}

TEST(FlashHeader, TruncatedDamagedAndForeignFilesAreNoMovies) {
    const std::string good = Movie(true, Rect(15, 0, 11000, 0, 8000), 100);
    const std::string plain = Movie(false, Rect(31, 0, 1, 0, 1), 100, 0);
    TFlashHeader h;
    EXPECT_FALSE(h.ReadHeaderBytes(good.substr(0, 20)));
    // Cut inside the compressed rectangle.
    EXPECT_FALSE(h.ReadHeaderBytes(good.substr(0, 12) + std::string(9, '\0')));
    // An uncompressed rectangle of 31-bit fields cut short.
    EXPECT_FALSE(h.ReadHeaderBytes(plain.substr(0, 21)));
    std::string damaged = good;
    for (size_t i = 8; i < damaged.size(); ++i) damaged[i] = static_cast<char>(0xFF);
    EXPECT_FALSE(h.ReadHeaderBytes(damaged));
    std::string foreign = good;
    foreign[1] = 'X';
    EXPECT_FALSE(h.ReadHeaderBytes(foreign));
    EXPECT_FALSE(h.ReadHeaderBytes(Movie(false, Rect(0, 0, 0, 0, 0), 100)));
}

class FlashHeaderFile : public vorlan::test::IsolatedTest {};

TEST_F(FlashHeaderFile, ReadsTheFileOnDisk) {
    const auto file = env.Root() / "m.swf";
    // Uncompressed and larger than what is read of it: the size still comes from the disk.
    vorlan::test::WriteFileBytes(file, Movie(false, Rect(15, 0, 6400, 0, 4800), 100, 200000));
    TFlashHeader h;
    ASSERT_TRUE(h.ReadHeader(file.string()));
    EXPECT_EQ(h.Width, 320);
    EXPECT_EQ(h.Height, 240);
    EXPECT_EQ(h.FileSize, std::filesystem::file_size(file));
    EXPECT_FALSE(h.ReadHeader((env.Root() / "missing.swf").string()));
}

} // namespace
