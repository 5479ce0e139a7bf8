// File stamps for the outside-change check.
#include "documents/disk_stamp.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
    stamp.Size = static_cast<int64_t>(st.st_size);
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

namespace {

bool SameLook(const struct stat& a, const struct stat& b)
{
    return Ns(a.st_mtim) == Ns(b.st_mtim) && Ns(a.st_ctim) == Ns(b.st_ctim) && a.st_size == b.st_size &&
           a.st_ino == b.st_ino && a.st_dev == b.st_dev;
}

// A few reads are enough for a file another program is writing now; one that is written
// all the time is taken as changed.
constexpr int kStampedReadAttempts = 4;

} // namespace

TDiskStamp ReadStamped(const foundation::AnsiString& path, const std::function<std::string_view()>& read)
{
    const std::string native = platform::AnsiToNativePath(path);
    for (int attempt = 1;; ++attempt) {
        const int fd = ::open(native.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        struct stat before {};
        const bool opened = fd >= 0 && ::fstat(fd, &before) == 0 && S_ISREG(before.st_mode);
        struct Close {
            int fd;
            ~Close()
            {
                if (fd >= 0)
                    ::close(fd);
            }
        } close{fd};
        const std::string_view bytes = read();
        if (!opened)
            return {};
        struct stat after {}, named {};
        const bool still = ::fstat(fd, &after) == 0 && SameLook(before, after) &&
                           static_cast<uint64_t>(before.st_size) == bytes.size() && StatOf(path, named) &&
                           named.st_ino == before.st_ino && named.st_dev == before.st_dev;
        if (still || attempt == kStampedReadAttempts) {
            TDiskStamp stamp;
            stamp.Hash = HashOf(bytes);
            FillFromStat(stamp, before);
            // Unsettled: the times may not have moved within their tick, the content decides.
            if (!still)
                stamp.ChangedNs = 0;
            return stamp;
        }
    }
}

TDiskStamp StampOfWritten(const foundation::TWrittenFile& written, uint64_t hash)
{
    TDiskStamp stamp;
    if (!written.known)
        return stamp;
    stamp.Known = true;
    stamp.ModifiedNs = written.modifiedNs;
    stamp.ChangedNs = written.changedNs;
    stamp.Device = written.device;
    stamp.Inode = written.inode;
    stamp.Size = static_cast<int64_t>(written.size);
    stamp.Hash = hash;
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
    // Times move in ticks: a write within the tick of the stamp shows in the size alone.
    if (Ns(st.st_ctim) == known.ChangedNs && st.st_ino == known.Inode && st.st_dev == known.Device &&
        static_cast<int64_t>(st.st_size) == known.Size)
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
    known.Size = static_cast<int64_t>(st.st_size);
    return false;
}

} // namespace documents
