/*
 * Pins down how picture files are chosen and named: the kind number taken from an extension, the
 * output name built from a rule, and the folder scan that filters by kind. The kind numbers in the
 * first test are the bit positions of the scan's mask in the last.
 */
#include <gtest/gtest.h>

#include "common/isolated_env.h"
#include "images/image_files.h"

using namespace images;

TEST(ImageFiles, KindsByExtension)
{
    // Only the last extension counts, in upper or lower case, and a dot in a folder name is not
    // one. Kind 0 means no known picture.
    struct Case {
        const char* name;
        int kind;
    } cases[] = {{"photo.JPEG", 3}, {"PHOTO.jpeg", 3}, {"a.jpg", 3},   {"archive.tar.gz", 0}, {"x.bmp", 1},
                 {"x.Gif", 2},      {"x.png", 4},      {"x.tiff", 5},  {"x.TIF", 5},          {"x.pcd", 6},
                 {"x.pcx", 7},      {"x.tga", 8},      {"clip.AVI", 9}, {"x.psd", 10},        {"noext", 0},
                 {"dir.jpg/file", 0}};
    for (const Case& c : cases)
        EXPECT_EQ(GetImageFileKind(c.name), c.kind) << c.name;
}

TEST(ImageFiles, NameRules)
{
    const TNameRuleClock clock{"12-03-2009", "10-20-30"};
    // Digits are a minimum width: 7 at 3 digits becomes 007, while 1234 stays whole.
    struct Case {
        const char* rule;
        int number, digits;
        const char* expected;
    } cases[] = {
        {"img_%o", 7, 3, "img_007"}, {"img_%o", 1234, 3, "img_1234"}, {"img_%o", 7, 1, "img_7"},
        {"img_%o", 7, 0, "img_7"},   {"%N-%O", 5, 2, "pic-05"},       {"%n_%d_%t", 1, 1, "pic_12-03-2009_10-20-30"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExpandNameRule(c.rule, "/in/pic.bmp", c.number, c.digits, clock), c.expected) << c.rule;
    // A variable inside the inserted file name is replaced too.
    EXPECT_EQ(ExpandNameRule("%n", "/in/x%o.bmp", 3, 1, clock), "x3");

    // Names clash without regard to case: a.png is taken, so a.gif gives a0.png, and A.tif finds
    // both taken and gives A1.png. The caller must add each result to the list itself.
    std::vector<AnsiString> used;
    used.push_back(MakeOutputFileName("%n", "/out/a.bmp", ".png", 1, 1, used, clock));
    used.push_back(MakeOutputFileName("%n", "/out/a.gif", ".png", 1, 2, used, clock));
    used.push_back(MakeOutputFileName("%n", "/out/A.tif", ".png", 1, 3, used, clock));
    EXPECT_EQ(used, (std::vector<AnsiString>{"/out/a.png", "/out/a0.png", "/out/A1.png"}));
    const TNameRuleClock now = CurrentNameRuleClock();
    EXPECT_EQ(now.Date.find_first_of("/\\:"), AnsiString::npos);
    EXPECT_EQ(now.Time.find_first_of("/\\:"), AnsiString::npos);
}

TEST(ImageFiles, FolderScan)
{
    vorlan::test::ScopedIsolation env;
    const auto root = env.Root() / "pics";
    for (const char* f : {"b.png", "a.JPG", "notes.txt", "sub/c.gif", "sub/deeper/d.bmp", "z.psd"})
        vorlan::test::WriteFileBytes(root / f, "x");
    std::vector<AnsiString> flat, deep;
    // 0x7FE sets bits 1 to 10, one for each kind. The second mask below lacks bits 3 and 10, so
    // a.JPG and z.psd drop out there.
    const TImageKinds all = 0x7FE;
    ScanFolderForImages(root.string(), false, all, flat);
    EXPECT_EQ(flat, (std::vector<AnsiString>{root.string() + "/a.JPG", root.string() + "/b.png",
                                             root.string() + "/z.psd"}));
    ScanFolderForImages(root.string(), true, (1u << 1) | (1u << 2) | (1u << 4), deep);
    EXPECT_EQ(deep, (std::vector<AnsiString>{root.string() + "/b.png", root.string() + "/sub/c.gif",
                                             root.string() + "/sub/deeper/d.bmp"}));
    std::vector<AnsiString> none;
    ScanFolderForImages((root / "missing").string(), true, all, none);
    EXPECT_TRUE(none.empty());
}
