// What the program last knew of a document's file on disk: its modification and change
// times, its identity and a hash of its content. An outside change is decided by the
// modification time and, when that is equal, by the content hash; never by the size.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "foundation/ansi_string.h"

namespace foundation {
struct TWrittenFile;
}

namespace documents {

struct TDiskStamp {
    bool Known = false;
    int64_t ModifiedNs = 0;
    int64_t ChangedNs = 0;  // the inode change time: any write or rename moves it
    uint64_t Device = 0, Inode = 0;
    int64_t Size = -1;  // of the bytes hashed
    uint64_t Hash = 0;
};

// The content hash of a stamp, fed in pieces: the pieces of a content, one after the other,
// give the hash of the whole (a file written in pieces is hashed as it is written).
class TContentHash {
public:
    void Add(std::string_view bytes);
    uint64_t Value() const;

private:
    static constexpr uint64_t kMul = 0x9E3779B97F4A7C15ULL;
    static void Mix(uint64_t& h, uint64_t w)
    {
        h = (h ^ w) * kMul;
        h ^= h >> 29;
    }
    void MixBlock(const char* p);
    uint64_t lane_[4] = {0x6A09E667F3BCC909ULL, 0xBB67AE8584CAA73BULL, 0x3C6EF372FE94F82BULL, 0xA54FF53A5F1D36F1ULL};
    uint64_t size_ = 0;
    char block_[32] = {};
    size_t pending_ = 0;
};
uint64_t HashOf(std::string_view bytes);

// The stamp of a local file as it is now; Known false when it cannot be read.
TDiskStamp ReadDiskStamp(const foundation::AnsiString& path);
// The stamp of a local file whose content is `bytes`, just read or written here: the
// times and identity from the file, the hash from the bytes (the file is not read again).
TDiskStamp DiskStampOf(const foundation::AnsiString& path, std::string_view bytes);
// Reads a local file through `read` (which reads it by its name and answers the bytes read)
// and answers the stamp of exactly those bytes: the times, size and identity are taken from
// one open descriptor of the file before and after the read, and the name must still name
// that file after it. A file that changed meanwhile is read again; one that never holds
// still keeps the stamp taken before its last read, so that the next check finds it changed.
// An exception of `read` passes on; a file that cannot be opened gives an unknown stamp.
TDiskStamp ReadStamped(const foundation::AnsiString& path, const std::function<std::string_view()>& read);
// The same with the hash of the content already taken (TContentHash).
TDiskStamp DiskStampOfHashed(const foundation::AnsiString& path, uint64_t hash);
// The stamp of bytes the program has just written (`hash`: theirs): the times and identity
// the descriptor they went through saw, the size of what was written. A change another
// program makes right after the write is found by the next check.
TDiskStamp StampOfWritten(const foundation::TWrittenFile& written, uint64_t hash);
// True when the file differs from the stamp: another modification time, or the same
// time with another content (only hashed when the change time, identity or size moved). A
// file that cannot be read or an unknown stamp is no change. When the content proved
// equal, the stamp takes the new change time and identity, so the file is not hashed again.
bool DiskChangedSince(TDiskStamp& known, const foundation::AnsiString& path);

} // namespace documents
