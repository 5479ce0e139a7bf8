// Tests of the private per-user temporary folder.
#include "platform/temp_folder.h"

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/isolated_env.h"
#include "platform/error.h"

namespace {

namespace fs = std::filesystem;

// Checks which folder PrivateTempFolder returns, the mode it ends up with and what makes the call
// fail. Expected works out the path independently from the temporary directory and the effective
// user id. Each test first puts something at that path, or nothing, then calls the function and
// looks at the file system or, through Refusal, at the error text.
class TempFolder : public vorlan::test::IsolatedTest {
protected:
    fs::path Expected() const { return env.TempDir() / ("vorlan-" + std::to_string(::geteuid())); }

    // Uses lstat, so a symbolic link would be reported as itself and not as its target. The mask
    // keeps the sticky and set-id bits, without which 01777 would look like 0777.
    static mode_t ModeOf(const fs::path& path)
    {
        struct stat st {};
        EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
        return st.st_mode & 07777;
    }

    // The error's message, or empty text when nothing was thrown.
    static std::string Refusal()
    {
        try {
            platform::PrivateTempFolder();
        } catch (const platform::Error& e) {
            return e.what();
        }
        return {};
    }
};

TEST_F(TempFolder, IsCreatedPrivateUnderTmpdirAndReused)
{
    const fs::path folder = platform::PrivateTempFolder();
    EXPECT_EQ(folder, Expected());
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_EQ(ModeOf(folder), 0700u);

    vorlan::test::WriteFileBytes(folder / "vor1.tmp", "x");
    // A second call must accept the existing folder and leave the files in it alone.
    EXPECT_EQ(platform::PrivateTempFolder(), folder);
    EXPECT_TRUE(fs::exists(folder / "vor1.tmp"));
}

TEST_F(TempFolder, FollowsTmpdirAsItChanges)
{
    const fs::path other = env.Root() / "other" / "deeper";  // not there yet
    setenv("TMPDIR", other.c_str(), 1);
    EXPECT_EQ(platform::PrivateTempFolder(), other / Expected().filename());
    EXPECT_EQ(ModeOf(other / Expected().filename()), 0700u);
}

TEST_F(TempFolder, TooOpenModeIsNarrowed)
{
    // The list also holds 0500, which is too narrow: the owner's write bit has to be added, so the
    // mode is set to exactly 0700 and not just masked.
    for (mode_t mode : {0777, 0755, 0711, 01777, 0500}) {
        fs::create_directories(Expected());
        ASSERT_EQ(::chmod(Expected().c_str(), mode), 0);
        EXPECT_EQ(platform::PrivateTempFolder(), Expected());
        EXPECT_EQ(ModeOf(Expected()), 0700u) << std::oct << mode;
    }
}

TEST_F(TempFolder, RefusesANameThatIsNotOurFolder)
{
    // A symlink to a folder we own is refused too: its target could be swapped.
    const fs::path target = env.Root() / "target";
    fs::create_directories(target);
    ::chmod(target.c_str(), 0755);
    fs::create_directory_symlink(target, Expected());
    EXPECT_NE(Refusal().find("symbolic link"), std::string::npos) << Refusal();
    EXPECT_EQ(ModeOf(target), 0755u);  // nothing changed through the link
    fs::remove(Expected());

    // A check that follows links would see nothing here and take the name for free.
    fs::create_symlink(env.Root() / "missing", Expected());  // dangling
    EXPECT_NE(Refusal().find("symbolic link"), std::string::npos) << Refusal();
    fs::remove(Expected());

    vorlan::test::WriteFileBytes(Expected(), "plain file");
    EXPECT_NE(Refusal().find("not a folder"), std::string::npos) << Refusal();
    fs::remove(Expected());
}

TEST_F(TempFolder, RefusesAFolderOfAnotherUser)
{
    fs::create_directories(Expected());
    ::chmod(Expected().c_str(), 0700);
    // Only the owner changes; a group id of -1 leaves the group as it was.
    if (::chown(Expected().c_str(), ::geteuid() + 4242, static_cast<gid_t>(-1)) != 0)
        GTEST_SKIP() << "changing a folder's owner needs root";
    const std::string message = Refusal();
    EXPECT_NE(message.find("another user"), std::string::npos) << message;
    EXPECT_NE(message.find(Expected().string()), std::string::npos) << message;
}

} // namespace
