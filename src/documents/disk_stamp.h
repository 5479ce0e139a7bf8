// What the program last knew of a document's file on disk: its modification and change
// times, its identity and a hash of its content. An outside change is decided by the
// modification time and, when that is equal, by the content hash; never by the size.
#pragma once

#include <cstdint>
#include <string_view>

#include "foundation/ansi_string.h"

namespace documents {

struct TDiskStamp {
    bool Known = false;
    int64_t ModifiedNs = 0;
    int64_t ChangedNs = 0;  // the inode change time: any write or rename moves it
    uint64_t Device = 0, Inode = 0;
    uint64_t Hash = 0;
};

// The stamp of a local file as it is now; Known false when it cannot be read.
TDiskStamp ReadDiskStamp(const foundation::AnsiString& path);
// The stamp of a local file whose content is `bytes`, just read or written here: the
// times and identity from the file, the hash from the bytes (the file is not read again).
TDiskStamp DiskStampOf(const foundation::AnsiString& path, std::string_view bytes);
// True when the file differs from the stamp: another modification time, or the same
// time with another content (only hashed when the change time or identity moved). A
// file that cannot be read or an unknown stamp is no change. When the content proved
// equal, the stamp takes the new change time and identity, so the file is not hashed again.
bool DiskChangedSince(TDiskStamp& known, const foundation::AnsiString& path);

} // namespace documents
