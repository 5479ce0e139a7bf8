// File stamps for the outside-change check.
#include "documents/disk_stamp.h"

#include <sys/stat.h>

#include <cstring>

#include "foundation/files.h"
#include "platform/ansi_text.h"

namespace documents {

namespace {

bool StatOf(const foundation::AnsiString& path, struct stat& st)
{
    return ::stat(platform::AnsiToNativePath(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

int64_t Ns(const struct timespec& t) { return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec; }

// A 64-bit hash taken eight bytes at a time (the length and the tail mixed in): only
// asked when the times cannot decide, never stored.
uint64_t HashOf(std::string_view bytes)
{
    constexpr uint64_t kMul = 0x9E3779B97F4A7C15ULL;
    // Four independent lanes of 8 bytes: the multiplications overlap.
    uint64_t lane[4] = {0x6A09E667F3BCC909ULL, 0xBB67AE8584CAA73BULL, 0x3C6EF372FE94F82BULL, 0xA54FF53A5F1D36F1ULL};
    const auto mix = [&](uint64_t& h, uint64_t w) {
        h = (h ^ w) * kMul;
        h ^= h >> 29;
    };
    const char* p = bytes.data();
    size_t n = bytes.size();
    for (; n >= 32; p += 32, n -= 32)
        for (int k = 0; k < 4; ++k) {
            uint64_t w;
            std::memcpy(&w, p + 8 * k, 8);
            mix(lane[k], w);
        }
    uint64_t h = bytes.size() * kMul;
    for (const uint64_t l : lane)
        mix(h, l);
    for (; n >= 8; p += 8, n -= 8) {
        uint64_t w;
        std::memcpy(&w, p, 8);
        mix(h, w);
    }
    uint64_t tail = 0;
    std::memcpy(&tail, p, n);
    mix(h, tail ^ (static_cast<uint64_t>(n) << 56));
    return h ^ (h >> 32);
}

void FillFromStat(TDiskStamp& stamp, const struct stat& st)
{
    stamp.Known = true;
    stamp.ModifiedNs = Ns(st.st_mtim);
    stamp.ChangedNs = Ns(st.st_ctim);
    stamp.Device = st.st_dev;
    stamp.Inode = st.st_ino;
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
    FillFromStat(stamp, st);
    return stamp;
}

TDiskStamp DiskStampOf(const foundation::AnsiString& path, std::string_view bytes)
{
    TDiskStamp stamp;
    struct stat st {};
    if (!StatOf(path, st))
        return stamp;
    stamp.Hash = HashOf(bytes);
    FillFromStat(stamp, st);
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
