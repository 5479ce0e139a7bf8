// File stamps for the outside-change check.
#include "documents/disk_stamp.h"

#include <sys/stat.h>

#include "foundation/files.h"
#include "platform/ansi_text.h"

namespace documents {

namespace {

bool StatOf(const foundation::AnsiString& path, struct stat& st)
{
    return ::stat(platform::AnsiToNativePath(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

int64_t Ns(const struct timespec& t) { return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec; }

// 64-bit FNV-1a: cheap, and only asked when the times cannot decide.
uint64_t HashOf(const foundation::AnsiString& bytes)
{
    uint64_t h = 1469598103934665603ULL;
    for (const unsigned char c : bytes) {
        h ^= c;
        h *= 1099511628211ULL;
    }
    return h;
}

} // namespace

TDiskStamp ReadDiskStamp(const foundation::AnsiString& path)
{
    TDiskStamp stamp;
    struct stat st {};
    if (!StatOf(path, st))
        return stamp;
    try {
        stamp.Hash = HashOf(foundation::LoadFileToString(path));
    } catch (const std::exception&) {
        return stamp;
    }
    stamp.Known = true;
    stamp.ModifiedNs = Ns(st.st_mtim);
    stamp.ChangedNs = Ns(st.st_ctim);
    stamp.Device = st.st_dev;
    stamp.Inode = st.st_ino;
    return stamp;
}

bool DiskChangedSince(TDiskStamp& known, const foundation::AnsiString& path)
{
    if (!known.Known)
        return false;
    struct stat st {};
    if (!StatOf(path, st))
        return false;
    if (Ns(st.st_mtim) != known.ModifiedNs)
        return true;
    if (Ns(st.st_ctim) == known.ChangedNs && st.st_ino == known.Inode && st.st_dev == known.Device)
        return false;
    // Same modification time but the file was touched: only the content can tell.
    try {
        if (HashOf(foundation::LoadFileToString(path)) != known.Hash)
            return true;
    } catch (const std::exception&) {
        return false;
    }
    known.ChangedNs = Ns(st.st_ctim);
    known.Device = st.st_dev;
    known.Inode = st.st_ino;
    return false;
}

} // namespace documents
