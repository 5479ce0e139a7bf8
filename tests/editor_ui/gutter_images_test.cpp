// Gutter images: the pictures drawn for the bitmap resources and the bookmark image table.
#include "editor/ui/gutter_images.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace editor {
namespace {

int OpaquePixels(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0) ++count;
    return count;
}

bool IsWhite(const QImage& image, int x, int y) { return image.pixel(x, y) == qRgba(255, 255, 255, 255); }

TEST(GutterImages, EveryResourceRendersAtTheDesignedSize) {
    std::vector<std::string> names = {"MEMO_BREAKPOINT", "BOOKMARKA", "WORDWRAPIMG"};
    for (int d = 0; d <= 9; ++d) names.push_back("BIGBOOKMARK" + std::to_string(d));
    std::set<QByteArray> distinct;
    for (const std::string& name : names) {
        const QImage image = LoadGutterBitmap(name);
        EXPECT_EQ(image.size(), QSize(kGutterGlyphWidth, kGutterGlyphHeight)) << name;
        EXPECT_GT(OpaquePixels(image), 40) << name;
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << name << ": the background stays transparent";
        distinct.insert(QByteArray(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes()));
    }
    EXPECT_EQ(distinct.size(), names.size());  // each picture is its own (each digit differs)
}

TEST(GutterImages, BookmarkShowsItsDigit) {
    // Cells of 2x2 pixels from (5, 1): the top row of "1" lights only its middle cell, that
    // of "7" all three; the middle row of "0" has a hole in the middle, that of "8" none.
    const QImage one = LoadGutterBitmap("BIGBOOKMARK1");
    EXPECT_FALSE(IsWhite(one, 5, 1));
    EXPECT_TRUE(IsWhite(one, 7, 1));
    EXPECT_FALSE(IsWhite(one, 9, 1));
    const QImage seven = LoadGutterBitmap("BIGBOOKMARK7");
    EXPECT_TRUE(IsWhite(seven, 5, 1) && IsWhite(seven, 7, 1) && IsWhite(seven, 9, 1));
    EXPECT_FALSE(IsWhite(LoadGutterBitmap("BIGBOOKMARK0"), 7, 5));
    EXPECT_TRUE(IsWhite(LoadGutterBitmap("BIGBOOKMARK8"), 7, 5));
    // Around the digit the ribbon is opaque and not white.
    EXPECT_EQ(qAlpha(one.pixel(3, 8)), 255);
    EXPECT_FALSE(IsWhite(one, 3, 8));
}

TEST(GutterImages, UnknownResourceIsAnError) {
    for (const char* name : {"BIGBOOKMARK", "BIGBOOKMARK10", "BIGBOOKMARKX", "bigbookmark1", ""}) {
        try {
            LoadGutterBitmap(name);
            ADD_FAILURE() << name;
        } catch (const foundation::Error& e) {
            EXPECT_EQ(std::string(e.what()), std::string("Resource ") + name + " not found");
        }
    }
    TDCGutterImages images;
    EXPECT_THROW(images.AddImage("NOPE", "Nope", 1), foundation::Error);
    EXPECT_EQ(images.Count(), 0);
}

TEST(GutterImages, NewControlMapsBookmarksToTheirDigitImages) {
    TDCGutterImages images;
    AddDefaultGutterImages(images);
    ASSERT_EQ(images.Count(), 11);
    EXPECT_EQ(images.GetItem(0).Name(), "BreakPoint");
    EXPECT_EQ(images.GetItem(0).BookmarkIndex(), -1);
    EXPECT_EQ(images.GetItem(2).Name(), "Bookmark1");
    EXPECT_FALSE(images.Modified());
    const std::array<uint8_t, 10> expected = {1 + 1, 2 + 1, 3 + 1, 4 + 1, 5 + 1, 6 + 1, 7 + 1, 8 + 1, 9 + 1, 10 + 1};
    EXPECT_EQ(images.BookmarkTable(), expected);

    const struct {
        int bookmark;
        int image;
    } cases[] = {{1, 2}, {3, 4}, {9, 10}, {10, 1}, {0, -1}, {11, -1}, {20, -1}, {119, -1}, {150, -1}};
    for (const auto& c : cases) EXPECT_EQ(images.ImageForBookmark(c.bookmark), c.image) << c.bookmark;

    // The editor frame's two images: named bookmarks (120 to 240) then show image 11.
    images.AddImage("BOOKMARKA", "BookmarkA", 11);
    images.AddImage("WORDWRAPIMG", "WordWrap", 12);
    EXPECT_EQ(images.BookmarkTable(), expected);
    EXPECT_EQ(images.ImageForBookmark(150), 11);
    EXPECT_EQ(images.ImageForBookmark(240), 11);
    EXPECT_EQ(images.ImageForBookmark(241), -1);
}

TEST(GutterImages, TableFollowsEveryChange) {
    TDCGutterImages images;
    AddDefaultGutterImages(images);
    int repaints = 0;
    images.OnChange = [&] { ++repaints; };

    TGutterImage& second = images.AddImage("BOOKMARKA", "Second3", 3);
    EXPECT_EQ(images.BookmarkTable()[3], 12);  // the later image wins
    EXPECT_TRUE(images.Modified());
    EXPECT_GT(repaints, 0);

    for (int outside : {10, -5}) {
        second.SetBookmarkIndex(outside);
        EXPECT_EQ(images.BookmarkTable()[3], 4 + 1) << outside;  // back to "Bookmark3"
    }
    images.GetItem(4).SetBookmarkIndex(-1);
    EXPECT_EQ(images.BookmarkTable()[3], 0);
    EXPECT_EQ(images.ImageForBookmark(3), -1);

    images.Delete(0);  // indexes move up: bookmark 1 is now image 1
    EXPECT_EQ(images.ImageForBookmark(1), 1);
    images.Clear();
    EXPECT_EQ(images.BookmarkTable(), (std::array<uint8_t, 10>{}));
}

TEST(GutterImages, GlyphIsACopy) {
    TDCGutterImages images;
    TGutterImage& image = images.Add();
    QImage picture(4, 4, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    image.SetGlyph(picture);
    picture.fill(Qt::blue);
    EXPECT_EQ(image.Glyph().pixel(1, 1), qRgb(255, 0, 0));
    EXPECT_EQ(image.BookmarkIndex(), -1);
}

} // namespace
} // namespace editor
