/*
 * Supplies the image tests with outside tools and sample pictures. Commands run through the shell
 * and report trouble as test failures rather than exceptions, so the caller goes on unless it
 * checks the result. MaxDifference sets a decoded bitmap against ImageMagick's raw pixels for the
 * same file, and SharedFixtures lets several test processes use one set of pictures.
 */
#include "image_test_support.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <fstream>

namespace images::test {

bool RunCommand(const std::string& command)
{
    // ImageMagick's threads only fight each other on a busy machine.
    ::setenv("MAGICK_THREAD_LIMIT", "1", 1);
    const int rc = std::system((command + " >/dev/null 2>&1").c_str());
    EXPECT_EQ(rc, 0) << "command failed: " << command;
    return rc == 0;
}

// A missing tool is recorded as a failure, yet the path is still returned, so the command built
// from it fails as well.
std::string Magick(const std::string& tool)
{
    const std::string path = "/usr/bin/" + tool;
    if (::access(path.c_str(), X_OK) != 0)
        ADD_FAILURE() << "ImageMagick's " << tool << " is missing (Debian package imagemagick)";
    return path;
}

// Error output is mixed into the result. For raw pixels a warning therefore changes the length,
// which MaxDifference answers with -1.
std::string Capture(const std::string& command)
{
    std::string out;
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe)
        return out;
    std::array<char, 4096> buffer{};
    size_t n;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        out.append(buffer.data(), n);
    ::pclose(pipe);
    return out;
}

std::string MagickRgb(const std::filesystem::path& file)
{
    return Capture(Magick("convert") + " '" + file.string() + "' -auto-orient -depth 8 rgb:-");
}

int MaxDifference(const TBitmap& ours, const std::filesystem::path& file)
{
    const std::string rgb = MagickRgb(file);
    if (rgb.size() != size_t(ours.Width()) * ours.Height() * 3)
        return -1;
    int worst = 0;
    for (int y = 0; y < ours.Height(); ++y)
        for (int x = 0; x < ours.Width(); ++x) {
            const TPaletteEntry p = ours.Pixel(x, y);
            // Three bytes per pixel, row by row: in a picture 37 wide, pixel (5, 2) starts at (2 *
            // 37 + 5) * 3 = 237.
            const size_t at = (size_t(y) * ours.Width() + x) * 3;
            worst = std::max({worst, std::abs(p.Red - (unsigned char)rgb[at]),
                              std::abs(p.Green - (unsigned char)rgb[at + 1]),
                              std::abs(p.Blue - (unsigned char)rgb[at + 2])});
        }
    return worst;
}

void MakeVariedPicture(const std::filesystem::path& file)
{
    RunCommand(Magick("convert") + " -size 37x23 gradient:'#ff2000-#0030ff' -fill '#20e040' -draw 'circle 12,11 18,15' "
                                   "-fill white -draw 'rectangle 25,3 33,9' -depth 8 " + file.string());
}

const std::filesystem::path& FixtureDir()
{
    static const std::filesystem::path dir = [] {
        // mkdtemp writes the chosen name over the X's in this string, so it needs a writable
        // buffer.
        std::string pattern = (std::filesystem::temp_directory_path() / "vorlan-images-XXXXXX").string();
        const char* made = ::mkdtemp(pattern.data());
        return std::filesystem::path(made ? made : pattern);
    }();
    return dir;
}

std::filesystem::path SharedFixtures(const std::string& name,
                                     const std::function<void(const std::filesystem::path&)>& make)
{
    namespace fs = std::filesystem;
    // Beside the test program, so every test process of a run (ctest starts one per test)
    // makes the pictures once; a relinked program makes them again, since the code that
    // makes them may have changed.
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    const fs::path base = ec ? FixtureDir() / "shared" : self.parent_path() / "fixtures";
    const fs::path dir = base / name;
    fs::create_directories(base);
    // The lock file lies beside the folder, not in it, because remove_all below would delete it.
    // O_CLOEXEC keeps the commands that make starts from holding the lock after close.
    const int lock = ::open((base / (name + ".lock")).c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0600);
    if (lock >= 0)
        ::flock(lock, LOCK_EX);
    const fs::path done = dir / ".done";
    const bool current = fs::exists(done, ec) && (ec || fs::last_write_time(done, ec) >= fs::last_write_time(self, ec));
    if (!current) {
        fs::remove_all(dir, ec);
        fs::create_directories(dir);
        make(dir);
        // The marker is written last and only without failures, so a broken or interrupted set is
        // cleared and made again by the next caller.
        if (!::testing::Test::HasFailure())
            std::ofstream(done) << "ok";
    }
    if (lock >= 0)
        ::close(lock);
    return dir;
}

} // namespace images::test
