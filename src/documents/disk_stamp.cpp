// File stamps for the outside-change check.
#include "documents/disk_stamp.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>

#include "foundation/file_io.h"
#include "foundation/files.h"
#include "platform/ansi_text.h"

namespace documents {

namespace {

bool StatOf(const foundation::AnsiString& path, struct stat& st)
{
    return ::stat(platform::AnsiToNativePath(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

int64_t Ns(const struct timespec& t) { return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec; }

} // namespace

// A 64-bit hash taken eight bytes at a time (the length and the tail mixed in): only
// asked when the times cannot decide, never stored.
void TContentHash::Add(std::string_view bytes)
{
    const char* p = bytes.data();
    size_t n = bytes.size();
    size_ += n;
    if (pending_ > 0) {
        const size_t take = std::min(n, sizeof block_ - pending_);
        std::memcpy(block_ + pending_, p, take);
        pending_ += take;
        p += take;
        n -= take;
        if (pending_ < sizeof block_)
            return;
        MixBlock(block_);
        pending_ = 0;
    }
    for (; n >= sizeof block_; p += sizeof block_, n -= sizeof block_)
        MixBlock(p);
    std::memcpy(block_, p, n);
    pending_ = n;
}

void TContentHash::MixBlock(const char* p)
{
    // Four independent lanes of 8 bytes: the multiplications overlap.
    for (int k = 0; k < 4; ++k) {
        uint64_t w;
        std::memcpy(&w, p + 8 * k, 8);
        Mix(lane_[k], w);
    }
}

uint64_t TContentHash::Value() const
{
    uint64_t h = size_ * kMul;
    for (const uint64_t l : lane_)
        Mix(h, l);
    const char* p = block_;
    size_t n = pending_;
    for (; n >= 8; p += 8, n -= 8) {
        uint64_t w;
        std::memcpy(&w, p, 8);
        Mix(h, w);
    }
    uint64_t tail = 0;
    std::memcpy(&tail, p, n);
    Mix(h, tail ^ (static_cast<uint64_t>(n) << 56));
    return h ^ (h >> 32);
}

uint64_t HashOf(std::string_view bytes)
{
    TContentHash hash;
    hash.Add(bytes);
    return hash.Value();
}

namespace {

// The hash of a file's content, read a block at a time: no copy of a large file is made.
// Raises as a whole read does.
uint64_t HashOfFile(const foundation::AnsiString& path)
{
    TContentHash hash;
    foundation::ReadFileInBlocks(path, [&](std::string_view block) { hash.Add(block); });
    return hash.Value();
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
        stamp.Hash = HashOfFile(path);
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

TDiskStamp DiskStampOfHashed(const foundation::AnsiString& path, uint64_t hash)
{
    TDiskStamp stamp;
    struct stat st {};
    if (!StatOf(path, st))
        return stamp;
    stamp.Hash = hash;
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
        if (HashOfFile(path) != known.Hash)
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
