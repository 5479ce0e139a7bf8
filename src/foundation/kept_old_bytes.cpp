// TKeptOldBytes: the kept copies of files written in place, and the look of a later start.
#include "foundation/kept_old_bytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <random>
#include <system_error>
#include <vector>

#include "foundation/file_io.h"
#include "platform/ansi_text.h"
#include "platform/locations.h"

namespace fs = std::filesystem;

namespace foundation {

namespace {

constexpr std::uint64_t kHashPrime = 0x100000001B3ULL;
constexpr std::size_t kKeptChunkBytes = std::size_t{1} << 20;
constexpr const char* kCopyTail = ".old";
constexpr const char* kRecordTail = ".record";
constexpr const char* kNewRecordTail = ".record.new";

[[noreturn]] void KeptRaise(int err) { throw std::system_error(err, std::generic_category()); }

// Owns one descriptor and closes it at the end of its scope, so the early returns and throws below
// do not leak it. Not copyable, since two owners would close the same number twice.
struct KeptFd {
    int fd = -1;
    explicit KeptFd(int f = -1) : fd(f) {}
    KeptFd(const KeptFd&) = delete;
    KeptFd& operator=(const KeptFd&) = delete;
    ~KeptFd()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

std::int64_t KeptNs(const struct timespec& t) { return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec; }

// The folder opened (made first when `make`), never through a link; -1 with errno set.
int OpenKeptFolder(bool make)
{
    const fs::path folder = KeptOldBytesFolder();
    if (make) {
        std::error_code ec;
        fs::create_directories(folder.parent_path(), ec);
        // Mode 0700 keeps the copies of the user's files from other users. EEXIST is the usual
        // case once the folder has been made; if its parent could not be created, this call fails
        // in turn and reports the error.
        if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
            return -1;
    }
    return ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// Gives sixteen hex digits from one 64-bit random number, lowest four bits first. The generator is
// one per thread, so it needs no lock. A key is not checked against the folder here: the
// constructor of TKeptOldBytes finds a clash when it creates the copy.
std::string NewKeptKey()
{
    static thread_local std::mt19937_64 rng{std::random_device{}() ^ (static_cast<std::uint64_t>(::getpid()) << 20)};
    static const char hex[] = "0123456789abcdef";
    std::string key;
    std::uint64_t v = rng();
    for (int i = 0; i < 16; ++i, v >>= 4)
        key += hex[v & 15];
    return key;
}

// Copies `size` bytes of `from` to `to` from the start; 0 or the errno.
int CopyAllKept(int from, int to, off_t size)
{
    // Holds between one byte and 1 MB: a 300-byte file gets 300 bytes, an empty one gets a single
    // byte and the loop below does not run.
    std::vector<char> buffer(static_cast<std::size_t>(std::min<off_t>(std::max<off_t>(size, 1), kKeptChunkBytes)));
    for (off_t at = 0; at < size;) {
        // Reading and writing at explicit offsets leaves the file position of the caller's
        // descriptor where it was.
        const ssize_t got = ::pread(from, buffer.data(), std::min<off_t>(size - at, buffer.size()), at);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return errno;
        // The file ended before size bytes, so it shrank since its state was taken and a full copy
        // cannot be made.
        if (got == 0)
            return EIO;
        for (ssize_t put = 0; put < got;) {
            const ssize_t n = ::pwrite(to, buffer.data() + put, got - put, at + put);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return n < 0 ? errno : ENOSPC;
            put += n;
        }
        at += got;
    }
    return 0;
}

// Tries for a write lock on the whole file without waiting. An open-file-description lock belongs
// to the opened file and not to the process, so a second open of the same copy is refused even
// within this program; FindInterruptedSaves relies on that. The zeroed l_len reaches to the end of
// the file however far it grows, and l_pid has to be zero for this kind of lock.
bool LockWholeKept(int fd)
{
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    return ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

// A record: the page written, the size and hash of the bytes the write was putting there,
// and, once the user chose to keep the page as it was, that page's size and time then.
struct KeptRecord {
    std::string page;
    std::uint64_t newSize = 0;
    std::uint64_t newHash = 0;
    bool kept = false;
    // Stays -1 when the page could not be found at the time of the choice.
    std::int64_t keptSize = -1;
    std::int64_t keptModifiedNs = 0;
};

// A kept record reads, for example, "new 120 987", "kept 100 5000" and "page /a/b", each on its
// own line and the last without a line break.
std::string FormatKeptRecord(const KeptRecord& r)
{
    std::string text = "new " + std::to_string(r.newSize) + " " + std::to_string(r.newHash) + "\n";
    if (r.kept)
        text += "kept " + std::to_string(r.keptSize) + " " + std::to_string(r.keptModifiedNs) + "\n";
    // Last: a name may hold any byte but the zero.
    return text + "page " + r.page;
}

// Reads line by line up to the page line, which takes the whole rest of the text, line breaks
// included. Lines of an unknown form are skipped. Without a page line, or with an empty name after
// it, the result is nullopt, which FindInterruptedSaves treats like a missing record.
std::optional<KeptRecord> ParseKeptRecord(const std::string& text)
{
    KeptRecord r;
    std::size_t at = 0;
    while (at < text.size()) {
        if (text.compare(at, 5, "page ") == 0) {
            r.page = text.substr(at + 5);
            return r.page.empty() ? std::nullopt : std::optional(r);
        }
        const std::size_t end = text.find('\n', at);
        if (end == std::string::npos)
            return std::nullopt;
        const std::string line = text.substr(at, end - at);
        unsigned long long a = 0, h = 0;
        long long b = 0, c = 0;
        if (std::sscanf(line.c_str(), "new %llu %llu", &a, &h) == 2) {
            r.newSize = a;
            r.newHash = h;
        } else if (std::sscanf(line.c_str(), "kept %lld %lld", &b, &c) == 2) {
            r.kept = true;
            r.keptSize = b;
            r.keptModifiedNs = c;
        }
        at = end + 1;
    }
    return std::nullopt;
}

// Writes the record whole (a new file renamed over the old) and flushes it and the folder.
int WriteKeptRecord(int dir, const std::string& key, const KeptRecord& record)
{
    const std::string text = FormatKeptRecord(record);
    const std::string fresh = key + kNewRecordTail;
    // O_TRUNC clears what an earlier attempt, killed before its rename, may have left under this
    // name.
    KeptFd out(::openat(dir, fresh.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (out.fd < 0)
        return errno;
    for (std::size_t put = 0; put < text.size();) {
        const ssize_t n = ::write(out.fd, text.data() + put, text.size() - put);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            const int err = n < 0 ? errno : ENOSPC;
            ::unlinkat(dir, fresh.c_str(), 0);
            return err;
        }
        put += static_cast<std::size_t>(n);
    }
    // The bytes must reach the disk before the rename; otherwise a crash could leave the record's
    // final name on an empty or partial file, with the previous record already gone.
    if (::fsync(out.fd) != 0 || ::renameat(dir, fresh.c_str(), dir, (key + kRecordTail).c_str()) != 0) {
        const int err = errno;
        ::unlinkat(dir, fresh.c_str(), 0);
        return err;
    }
    ::fsync(dir);
    return 0;
}

// Reads from the current position to the end. An empty file gives an empty string; only a read
// error gives nullopt.
std::optional<std::string> ReadAllKept(int fd)
{
    std::string bytes;
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            return bytes;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
}

// True when the two open files hold the same bytes.
bool SameKeptBytes(int a, int b)
{
    struct stat sa {}, sb {};
    if (::fstat(a, &sa) != 0 || ::fstat(b, &sb) != 0 || sa.st_size != sb.st_size)
        return false;
    std::vector<char> x(kKeptChunkBytes), y(kKeptChunkBytes);
    for (off_t at = 0; at < sa.st_size;) {
        const std::size_t want = static_cast<std::size_t>(std::min<off_t>(sa.st_size - at, kKeptChunkBytes));
        // A failed or short read counts as a difference, so in doubt the copy is kept.
        if (::pread(a, x.data(), want, at) != static_cast<ssize_t>(want) ||
            ::pread(b, y.data(), want, at) != static_cast<ssize_t>(want) || std::memcmp(x.data(), y.data(), want) != 0)
            return false;
        at += static_cast<off_t>(want);
    }
    return true;
}

std::uint64_t KeptHashOfOpenFile(int fd)
{
    TBytesHash hash;
    std::vector<char> buffer(kKeptChunkBytes);
    for (off_t at = 0;;) {
        const ssize_t n = ::pread(fd, buffer.data(), buffer.size(), at);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        hash.Add({buffer.data(), static_cast<std::size_t>(n)});
        at += n;
    }
    return hash.Value();
}

// Killed between the two calls, it leaves a copy without a record, which FindInterruptedSaves
// deletes. A file that is already missing is no error.
void RemoveKeptPair(int dir, const std::string& key)
{
    ::unlinkat(dir, (key + kRecordTail).c_str(), 0);
    ::unlinkat(dir, (key + kCopyTail).c_str(), 0);
}

// The name must be longer than the tail, so a name that is nothing but the tail, with no key
// before it, does not match.
bool KeptNameEndsWith(const std::string& s, std::string_view tail)
{
    return s.size() > tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

std::optional<KeptRecord> ReadKeptRecord(int dir, const std::string& key)
{
    KeptFd in(::openat(dir, (key + kRecordTail).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (in.fd < 0)
        return std::nullopt;
    const std::optional<std::string> text = ReadAllKept(in.fd);
    return text ? ParseKeptRecord(*text) : std::nullopt;
}

} // namespace

void TBytesHash::Mix(std::uint64_t word)
{
    // Multiplying carries a difference only towards the higher bits; the shift below folds the
    // high bits back into the low ones, so that they affect the next product.
    h_ = (h_ ^ word) * kHashPrime;
    h_ ^= h_ >> 31;
}

void TBytesHash::Add(std::string_view bytes)
{
    const char* p = bytes.data();
    std::size_t n = bytes.size();
    size_ += n;
    while (pendingBytes_ > 0 && n > 0) {
        pending_[pendingBytes_++] = static_cast<unsigned char>(*p++);
        --n;
        if (pendingBytes_ == 8) {
            std::uint64_t w;
            std::memcpy(&w, pending_, 8);
            Mix(w);
            pendingBytes_ = 0;
        }
    }
    for (; n >= 8; p += 8, n -= 8) {
        std::uint64_t w;
        // Copied rather than read through a cast pointer, as p may have any alignment. The word
        // takes the machine's byte order, so hashes compare only between machines of the same
        // order.
        std::memcpy(&w, p, 8);
        Mix(w);
    }
    std::memcpy(pending_, p, n);
    pendingBytes_ = n;
}

// Finishes on a copy of the object, which itself stays unchanged. The waiting bytes are padded
// with zeros, so their count and the total size are mixed in as well: "a" and "a" followed by a
// zero byte give the same padded tail, but counts of 1 and 2.
std::uint64_t TBytesHash::Value() const
{
    TBytesHash last = *this;
    std::uint64_t tail = 0;
    std::memcpy(&tail, pending_, pendingBytes_);
    last.Mix(tail ^ (static_cast<std::uint64_t>(pendingBytes_) << 56));
    last.Mix(size_);
    return last.h_;
}

fs::path KeptOldBytesFolder() { return platform::SettingsFolder() / "KeptOldBytes"; }

// The order of steps matters. The copy is locked before it is filled, because a
// FindInterruptedSaves running meanwhile deletes an unlocked copy that has no record. The record
// is written only after the copy is flushed, so a record on disk stands for a complete copy. The
// caller may start overwriting the page only once the constructor has returned.
TKeptOldBytes::TKeptOldBytes(int fd, const struct stat& old, const std::string& page, std::uint64_t newSize,
                             std::uint64_t newHash)
{
    KeptFd dir(OpenKeptFolder(true));
    if (dir.fd < 0)
        KeptRaise(errno);
    // O_EXCL refuses a name already in use. Only that clash is worth another key; any other error
    // is raised at once.
    for (int attempt = 0; attempt < 100 && copy_ < 0; ++attempt) {
        key_ = NewKeptKey();
        copy_ = ::openat(dir.fd, (key_ + kCopyTail).c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (copy_ < 0 && errno != EEXIST)
            KeptRaise(errno);
    }
    if (copy_ < 0)
        KeptRaise(EEXIST);
    int err = LockWholeKept(copy_) ? 0 : errno;
    if (err == 0)
        err = CopyAllKept(fd, copy_, old.st_size);
    if (err == 0 && ::fsync(copy_) != 0)
        err = errno;
    if (err == 0) {
        KeptRecord record;
        record.page = page;
        record.newSize = newSize;
        record.newHash = newHash;
        err = WriteKeptRecord(dir.fd, key_, record);
    }
    if (err != 0) {
        // A destructor does not run for an object whose constructor throws, so the files and the
        // descriptor are dealt with here. The cause is already in err, since these calls may
        // change errno.
        RemoveKeptPair(dir.fd, key_);
        ::close(copy_);
        copy_ = -1;
        KeptRaise(err);
    }
}

// Releases the lock but leaves the files: without a call to Remove, the next start examines the
// copy and its record.
TKeptOldBytes::~TKeptOldBytes()
{
    if (copy_ >= 0)
        ::close(copy_);
}

// Call it only when the page is whole, as the old bytes cannot be recovered afterwards. Fd() gives
// -1 from then on.
void TKeptOldBytes::Remove()
{
    KeptFd dir(OpenKeptFolder(false));
    if (dir.fd >= 0)
        RemoveKeptPair(dir.fd, key_);
    // Let go of the lock only once both are gone.
    if (copy_ >= 0)
        ::close(copy_);
    copy_ = -1;
}

// Works in two passes over one list of names, taken before anything is deleted so that deletions
// do not disturb the directory walk. The first pass goes by the copies and settles each one; the
// second clears away records left without a copy. A folder that cannot be opened, as before the
// first write in place, gives an empty result.
std::vector<TInterruptedSave> FindInterruptedSaves()
{
    std::vector<TInterruptedSave> found;
    KeptFd dir(OpenKeptFolder(false));
    if (dir.fd < 0)
        return found;
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(KeptOldBytesFolder(), ec), end; !ec && it != end; it.increment(ec))
        names.push_back(it->path().filename().string());
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        if (!KeptNameEndsWith(name, kCopyTail))
            continue;
        const std::string key = name.substr(0, name.size() - std::strlen(kCopyTail));
        KeptFd copy(::openat(dir.fd, name.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC));
        // Locked: a write goes on now, in this program or another copy of it.
        if (copy.fd < 0 || !LockWholeKept(copy.fd))
            continue;
        const bool recorded = std::find(names.begin(), names.end(), key + kRecordTail) != names.end();
        const std::optional<KeptRecord> record = recorded ? ReadKeptRecord(dir.fd, key) : std::nullopt;
        if (!record) {
            // Killed before the record was complete: the page was not touched yet.
            ::unlinkat(dir.fd, (key + kNewRecordTail).c_str(), 0);
            RemoveKeptPair(dir.fd, key);
            continue;
        }
        struct stat st {};
        // O_NONBLOCK keeps the open from hanging if a named pipe now stands at that path; the
        // S_ISREG test then rejects it.
        KeptFd page(::open(record->page.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
        const bool there = page.fd >= 0 && ::fstat(page.fd, &st) == 0 && S_ISREG(st.st_mode);
        // Size and modification time stand in for comparing bytes. A page that was missing at the
        // choice (keptSize -1) and is still missing counts as unchanged.
        if (record->kept) {
            // The user kept the page as it was: the copy goes once the page changed.
            const bool unchanged = there ? st.st_size == record->keptSize && KeptNs(st.st_mtim) == record->keptModifiedNs
                                         : record->keptSize < 0;
            if (!unchanged)
                RemoveKeptPair(dir.fd, key);
            continue;
        }
        // The size is tested first, so a page of another length is not read through just for its
        // hash.
        if (there && ((static_cast<std::uint64_t>(st.st_size) == record->newSize &&
                       KeptHashOfOpenFile(page.fd) == record->newHash) ||
                      SameKeptBytes(page.fd, copy.fd))) {
            // The page holds its new bytes whole, or still its old ones.
            RemoveKeptPair(dir.fd, key);
            continue;
        }
        // The pair stays on disk, while the lock ends with this turn of the loop.
        // RestoreInterruptedSave later removes the pair, or KeepInterruptedSaveCopy marks its
        // record.
        found.push_back({key, record->page, KeptOldBytesFolder() / name});
    }
    // A record whose copy went (killed while both were removed) is no longer needed.
    for (const std::string& name : names) {
        // A name ending in ".record.new" does not end in ".record", so at most one of the two is
        // true and picks the tail to cut off.
        const bool record = KeptNameEndsWith(name, kRecordTail), fresh = KeptNameEndsWith(name, kNewRecordTail);
        if (!record && !fresh)
            continue;
        const std::string key = name.substr(0, name.size() - std::strlen(record ? kRecordTail : kNewRecordTail));
        struct stat st {};
        // Asks the disk and not the list, since the first pass may have removed the copy. A write
        // creates its copy before its record files, so a record without a copy belongs to no write
        // in progress.
        if (::fstatat(dir.fd, (key + kCopyTail).c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            ::unlinkat(dir.fd, name.c_str(), 0);
    }
    return found;
}

// The copy is read whole before the page is written, so an unreadable copy leaves the page
// untouched. The pair is removed last: if WriteWholeFile throws, the old bytes can still be
// restored later.
void RestoreInterruptedSave(const TInterruptedSave& save)
{
    KeptFd copy(::open(save.copy.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    const std::optional<std::string> bytes = copy.fd >= 0 ? ReadAllKept(copy.fd) : std::nullopt;
    // Tests for a failed read, not for emptiness: a page that was empty before is restored as
    // empty.
    if (!bytes)
        throw FileReadError("Error reading from " + platform::NativeToAnsiPath(save.copy.string()));
    WriteWholeFile(*bytes, platform::NativeToAnsiPath(save.page.string()));
    KeptFd dir(OpenKeptFolder(false));
    if (dir.fd >= 0)
        RemoveKeptPair(dir.fd, save.key);
}

// Reads the record again so that its page, size and hash are carried over, then adds the page's
// present state for FindInterruptedSaves to compare. Failures are not reported; if the new record
// cannot be put in place, the old one stands and the page may be offered again.
void KeepInterruptedSaveCopy(const TInterruptedSave& save)
{
    KeptFd dir(OpenKeptFolder(false));
    if (dir.fd < 0)
        return;
    std::optional<KeptRecord> record = ReadKeptRecord(dir.fd, save.key);
    if (!record)
        return;
    struct stat st {};
    record->kept = true;
    if (::stat(save.page.c_str(), &st) == 0) {
        record->keptSize = static_cast<std::int64_t>(st.st_size);
        record->keptModifiedNs = KeptNs(st.st_mtim);
    } else {
        record->keptSize = -1;
    }
    WriteKeptRecord(dir.fd, save.key, *record);
}

} // namespace foundation
