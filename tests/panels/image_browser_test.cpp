// The image browser's preview kinds and status texts.
#include <gtest/gtest.h>

#include "panels/image_browser.h"

namespace {

using namespace panels;

TEST(ImageBrowser, KindsAndStatusTexts) {
    EXPECT_EQ(PreviewKindOf("/a/B.PNG"), TPreviewKind::Png);
    EXPECT_EQ(PreviewKindOf("/a/b.jpeg"), TPreviewKind::Picture);
    EXPECT_EQ(PreviewKindOf("/a/b.ico"), TPreviewKind::Icon);
    EXPECT_EQ(PreviewKindOf("/a/b.avi"), TPreviewKind::Film);
    EXPECT_EQ(PreviewKindOf("/a/b.txt"), TPreviewKind::None);
    EXPECT_EQ(PreviewKindOf("/a.d/readme"), TPreviewKind::None);

    TPreviewTexts t = PreviewTexts("/a/b.gif", 1234, 16, 8, true);
    EXPECT_EQ(t.Size, "Rozmiar: 1234");
    EXPECT_EQ(t.Dimensions, "Wymiary: 16 x 8");
    EXPECT_EQ(t.Type, "Typ pliku: GIF");
    EXPECT_EQ(PreviewTexts("/a/b.jpg", 1, 1, 1, true).Type, "Typ pliku: JPEG");
    t = PreviewTexts("/a/b.jpg", 1, 0, 0, false);
    EXPECT_EQ(t.Size, "Rozmiar: ");
    EXPECT_EQ(t.Dimensions, "Wymiary: ? x ?");
    EXPECT_EQ(t.Type, "Typ pliku:");
    EXPECT_EQ(PreviewTexts("/a/b.png", 1, 0, 0, false).Type, "Typ pliku: PNG");
    EXPECT_EQ(PreviewTexts("/a/b.txt", 10, 0, 0, true).Size, "Rozmiar:");
}

} // namespace
