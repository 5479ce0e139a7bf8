#include <gtest/gtest.h>

#include <sys/time.h>

#include "common/isolated_env.h"
#include "images/gallery_files.h"

using namespace images;
namespace fs = std::filesystem;

namespace {

class GalleryFilesTest : public vorlan::test::IsolatedTest {
protected:
    TGalleryListUi Ui()
    {
        TGalleryListUi ui;
        ui.ShowError = [this](const AnsiString&, const AnsiString& t) { errors.push_back(t); };
        ui.ShowWarning = [this](const AnsiString&, const AnsiString& t) { warnings.push_back(t); };
        ui.AskYesNo = [this](const AnsiString& t) {
            questions.push_back(t);
            return rename;
        };
        ui.AskText = [this](const AnsiString&, const AnsiString&, const AnsiString&) { return newName; };
        return ui;
    }

    void Touch(const fs::path& file, long secondsAgo)
    {
        vorlan::test::WriteFileBytes(file, "img");
        struct timeval times[2];
        gettimeofday(&times[0], nullptr);
        times[0].tv_sec -= secondsAgo;
        times[1] = times[0];
        utimes(file.c_str(), times);
    }

    std::vector<AnsiString> Names(const TGalleryFileList& list)
    {
        std::vector<AnsiString> names;
        for (int i = 0; i < list.Count(); ++i)
            names.push_back(list.Row(i).Name);
        return names;
    }

    std::vector<AnsiString> errors, warnings, questions;
    bool rename = true;
    std::optional<AnsiString> newName;
};

} // namespace

TEST_F(GalleryFilesTest, FolderSearchByKindAndTwice)
{
    const fs::path dir = env.Root() / "pics";
    for (const char* f : {"a.jpg", "b.JPEG", "c.bmp", "d.txt"})
        Touch(dir / f, 100);
    TGalleryFileList list;
    list.AddFolder(dir.string(), false, kGalleryGif | kGalleryPng | kGalleryJpeg, Ui());
    EXPECT_EQ(Names(list), (std::vector<AnsiString>{"a.jpg", "b.JPEG"}));
    EXPECT_EQ(list.Row(1).Kind, 3);
    EXPECT_EQ(list.Row(0).Size, 3);
    EXPECT_EQ(list.CountLabel(), "Znalezione pliki graficzne (2 plik\xF3w):");
    EXPECT_EQ(list.Caption(1), "b.jpeg");
    EXPECT_TRUE(warnings.empty());

    list.AddFolder(dir.string(), false, kGalleryJpeg, Ui());
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(warnings.size(), 1u);

    list.AddFolder((dir / "none").string(), false, kGalleryJpeg, Ui());
    list.AddFolder(dir.string(), false, 0, Ui());
    EXPECT_EQ(errors.size(), 2u);
}

TEST_F(GalleryFilesTest, SameNameInAnotherFolderIsRenamedOnDisk)
{
    Touch(env.Root() / "one/x.jpg", 10);
    Touch(env.Root() / "two/x.jpg", 10);
    TGalleryFileList list;
    list.AddFolder((env.Root() / "one").string(), false, kGalleryJpeg, Ui());
    newName = "y";
    list.AddFolder((env.Root() / "two").string(), false, kGalleryJpeg, Ui());
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(questions.size(), 1u);
    EXPECT_TRUE(fs::exists(env.Root() / "two/y.jpg"));
    EXPECT_FALSE(fs::exists(env.Root() / "two/x.jpg"));
    EXPECT_EQ(list.Row(1).Path, (env.Root() / "two/y.jpg").string());

    // A name that clashes with a file on disk is refused; the row never names a missing file.
    Touch(env.Root() / "three/x.jpg", 10);
    Touch(env.Root() / "three/taken.jpg", 10);
    newName = "taken";
    TGalleryFileList other;
    other.AddFolder((env.Root() / "one").string(), false, kGalleryJpeg, Ui());
    other.AddFolder((env.Root() / "three").string(), false, kGalleryJpeg, Ui());
    EXPECT_FALSE(warnings.empty());
    for (int i = 0; i < other.Count(); ++i)
        EXPECT_TRUE(fs::exists(other.Row(i).Path));
}

TEST_F(GalleryFilesTest, MovingRemovingAndSortingByDate)
{
    const fs::path dir = env.Root() / "pics";
    Touch(dir / "old.png", 3600 * 24);
    Touch(dir / "mid.png", 3600);
    Touch(dir / "new.png", 60);
    TGalleryFileList list;
    list.AddFolder(dir.string(), false, kGalleryPng, Ui());
    EXPECT_EQ(Names(list), (std::vector<AnsiString>{"mid.png", "new.png", "old.png"}));
    list.ColumnClick(2);
    EXPECT_EQ(Names(list), (std::vector<AnsiString>{"new.png", "mid.png", "old.png"}));  // newest first
    list.ColumnClick(2);
    EXPECT_EQ(Names(list), (std::vector<AnsiString>{"old.png", "mid.png", "new.png"}));

    EXPECT_EQ(list.MoveUp({0}), -1);
    EXPECT_EQ(list.MoveDown({2}), -1);
    EXPECT_EQ(list.MoveUp({1, 2}), -1);
    EXPECT_EQ(list.MoveDown({0}), 1);
    EXPECT_EQ(Names(list), (std::vector<AnsiString>{"mid.png", "old.png", "new.png"}));
    list.Remove({0, 2});
    EXPECT_EQ(Names(list), (std::vector<AnsiString>{"old.png"}));
    list.AddFile((dir / "new.png").string());
    EXPECT_EQ(list.Count(), 2);
}
