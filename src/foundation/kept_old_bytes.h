// TKeptOldBytes: the copy of a file's old bytes kept while new ones are written over them in
// place, and what a later start finds of the copies a write that never ended left behind.
// The copies live beside the settings file, on the disk that survives a restart, each with a
// record of the file it belongs to and of the bytes the write was putting there.
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace foundation {

// A hash of bytes fed a block at a time (the blocks one after the other give the hash of the whole).
class TBytesHash {
public:
    void Add(std::string_view bytes);
    std::uint64_t Value() const;

private:
    void Mix(std::uint64_t word);
    std::uint64_t h_ = 0xCBF29CE484222325ULL;
    std::uint64_t size_ = 0;
    unsigned char pending_[8] = {};
    std::size_t pendingBytes_ = 0;
};

// The folder of the kept copies and their records.
std::filesystem::path KeptOldBytesFolder();

// The old bytes of the open file `fd` (`old`: its state, `page`: its path) copied into a new
// file of the folder, flushed, then the record naming the page and the new bytes about to be
// written (`newSize`, `newHash`), flushed too: from then on a write killed half-way is found
// by the next start. The copy stays locked while this object lives, so that a start meanwhile
// leaves it alone. Raises std::system_error (nothing is left behind then).
class TKeptOldBytes {
public:
    TKeptOldBytes(int fd, const struct stat& old, const std::string& page, std::uint64_t newSize,
                  std::uint64_t newHash);
    ~TKeptOldBytes();
    TKeptOldBytes(const TKeptOldBytes&) = delete;
    TKeptOldBytes& operator=(const TKeptOldBytes&) = delete;
    // The copy (open for reading and writing).
    int Fd() const { return copy_; }
    // The file holds its old or its new bytes whole again: the record and the copy go.
    void Remove();

private:
    int copy_ = -1;
    std::string key_;
};

// A write in place that never ended: the page may hold neither its old bytes nor its new.
struct TInterruptedSave {
    std::string key;
    std::filesystem::path page;  // the file written (native path)
    std::filesystem::path copy;  // its old bytes
};

// The kept copies a later start must offer. Copies no longer needed go on the way: the page
// holds its old bytes or the whole new ones, a copy without its record (killed before it was
// complete), one the user kept after the page changed since. A copy locked by a write going
// on now is left alone.
std::vector<TInterruptedSave> FindInterruptedSaves();
// Puts the old bytes back (written as WriteWholeFile writes) and removes the copy. Raises
// FileWriteError or FileReadError; the copy then stays.
void RestoreInterruptedSave(const TInterruptedSave& save);
// The user keeps the page as it is: the copy stays, never offered again, and goes once the
// page changed.
void KeepInterruptedSaveCopy(const TInterruptedSave& save);

} // namespace foundation
