// The private per-user temporary folder: created 0700, refused when it is not ours.
#include "platform/temp_folder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/ansi_text.h"
#include "platform/error.h"

namespace platform {

namespace {

[[noreturn]] void Refuse(const std::filesystem::path& folder, const std::string& why)
{
    throw Error("Cannot use the temporary folder " + NativeToAnsiPath(folder.native()) + ": " + why);
}

// Closes a descriptor on every way out.
struct Fd {
    int fd;
    ~Fd()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

} // namespace

std::filesystem::path PrivateTempFolder()
{
    const char* tmpdir = std::getenv("TMPDIR");
    const std::filesystem::path base = tmpdir && *tmpdir ? tmpdir : "/tmp";
    const std::filesystem::path folder = base / ("vorlan-" + std::to_string(::geteuid()));

    std::error_code ec;
    std::filesystem::create_directories(base, ec);  // a missing TMPDIR is made, as mkdir -p
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        Refuse(folder, std::strerror(errno));

    // Check what is there through a descriptor, so the name cannot be swapped between
    // the test and the mode change. O_NOFOLLOW refuses a symlink in the last component.
    Fd dir{::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)};
    if (dir.fd < 0) {
        const int err = errno;
        struct stat st {};
        if (::lstat(folder.c_str(), &st) == 0 && S_ISLNK(st.st_mode))
            Refuse(folder, "it is a symbolic link");
        if (err == ENOTDIR)
            Refuse(folder, "it is not a folder");
        Refuse(folder, std::strerror(err));
    }
    struct stat st {};
    if (::fstat(dir.fd, &st) != 0)
        Refuse(folder, std::strerror(errno));
    if (!S_ISDIR(st.st_mode))
        Refuse(folder, "it is not a folder");
    if (st.st_uid != ::geteuid())
        Refuse(folder, "it belongs to another user");
    if ((st.st_mode & 07777) != 0700 && ::fchmod(dir.fd, 0700) != 0)
        Refuse(folder, std::strerror(errno));
    return folder;
}

} // namespace platform
