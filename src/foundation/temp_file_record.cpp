// The record of the program's own temporary files: which left-overs of our name pattern the
// program made and left as they are, and which a user has taken over.
#include "foundation/temp_file_record.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "foundation/file_io.h"
#include "platform/locations.h"

namespace fs = std::filesystem;

namespace foundation {

std::string RandomHex(int digits) {
    static thread_local std::mt19937_64 rng{std::random_device{}() ^
                                            (static_cast<std::uint64_t>(getpid()) << 32)};
    static const char hex[] = "0123456789abcdef";
    std::string s;
    std::uint64_t v = rng();
    for (int i = 0; i < digits; ++i, v >>= 4) s += hex[v & 15];
    return s;
}

namespace {

std::string RecordKey(const struct stat& st) {
    return std::to_string(static_cast<std::uint64_t>(st.st_dev)) + "-" +
           std::to_string(static_cast<std::uint64_t>(st.st_ino));
}

// What the record says of a file: its path, then its size and time of last change (seconds
// and nanoseconds) as the program left it. While bytes go into it, a third line promises how
// large the writes may make it and until when they may change it ("writing <bytes> <seconds>
// <nanoseconds>"): written before those bytes, so a write killed half-way leaves a file the
// record still knows as the program's, while one changed after that time is the user's.
std::string RecordText(const struct stat& st, const std::string& absolutePath) {
    return absolutePath + "\n" + std::to_string(static_cast<long long>(st.st_size)) + " " +
           std::to_string(static_cast<long long>(st.st_mtim.tv_sec)) + " " +
           std::to_string(static_cast<long long>(st.st_mtim.tv_nsec)) + "\n";
}

constexpr std::string_view kWritingMark = "writing ";

bool WriteAllTo(int fd, const std::string& text) {
    const char* data = text.data();
    size_t size = text.size();
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// The record folder, opened as itself: a link in its place is refused (ELOOP), never followed
// (entries written through it would land, and its rights be changed, wherever it points).
// With `make` it is made when missing and narrowed to its owner. -1 with errno set.
int OpenRecordFolder(bool make) {
    const fs::path folder = OwnTempRecordFolder();
    if (make) {
        std::error_code ec;
        fs::create_directories(folder.parent_path(), ec);
        if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return -1;
    }
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOTDIR) {
            struct stat st {};
            if (::lstat(folder.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) errno = ELOOP;
        }
        return -1;
    }
    struct stat st {};
    if (make && ::fstat(fd, &st) == 0 && st.st_uid == ::geteuid() && (st.st_mode & 077) != 0) ::fchmod(fd, 0700);
    return fd;
}

// The record entries of the temporary files this process has open, brought up to date as
// they are written.
struct LiveEntry {
    std::string key;
    std::string path;  // absolute
    // What the entry promises now: from the size it says (`from`), the size the writes may
    // reach, and the time of last change they may give the file (none when upTo < 0).
    long long from = 0;
    long long upTo = -1;
    timespec until{};
};
std::mutex gLiveMutex;
std::vector<LiveEntry> gLive;
std::atomic<int> gLiveCount{0};

std::vector<LiveEntry>::iterator FindLive(const std::string& key) {
    return std::find_if(gLive.begin(), gLive.end(), [&](const LiveEntry& e) { return e.key == key; });
}

// Writes one record entry as a whole: a new file renamed over the old one, so that a reader
// (or a process killed meanwhile) finds either the old entry or the new one. 0 or the errno
// of the failure (the entry is then gone).
int WriteRecordEntry(const std::string& key, const std::string& text) {
    const int folder = OpenRecordFolder(false);
    if (folder < 0) return errno;
    int error = EEXIST;
    for (int attempt = 0; attempt < 10 && error == EEXIST; ++attempt) {
        const std::string fresh = key + "." + RandomHex(8) + ".new";
        const int out = ::openat(folder, fresh.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (out < 0) {
            error = errno;
            continue;
        }
        error = WriteAllTo(out, text) ? 0 : (errno != 0 ? errno : ENOSPC);
        if (::close(out) != 0 && error == 0) error = errno;
        if (error == 0 && ::renameat(folder, fresh.c_str(), folder, key.c_str()) != 0) error = errno;
        if (error != 0) {
            ::unlinkat(folder, fresh.c_str(), 0);
            if (error == EEXIST) error = EIO;
        }
    }
    if (error != 0) ::unlinkat(folder, key.c_str(), 0);
    ::close(folder);
    return error;
}

} // namespace

// Makes a temporary file of our pattern for `targetName` in the open folder `dirFd` (whose
// path is `folder`) and records it; see CreateOwnTempFile.
int CreateTempAt(int dirFd, const fs::path& folder, const std::string& targetName, mode_t mode,
                 std::string& madeName, std::string& key) {
    if (targetName.empty()) {
        errno = EISDIR;
        return -1;
    }
    // Within NAME_MAX however long the target's name is.
    const std::string name = targetName.size() > 200 ? targetName.substr(0, 200) : targetName;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string candidate = ".~" + name + "." + RandomHex(8) + ".tmp";
        // O_EXCL: never a name that is there already, a link at it included.
        const int fd =
            ::openat(dirFd, candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode & 07777);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return -1;
        }
        // The umask may have taken rights away; never adds any beyond `mode`.
        if (::fchmod(fd, mode & 07777) != 0) {
            const int error = errno;
            ::close(fd);
            ::unlinkat(dirFd, candidate.c_str(), 0);
            errno = error;
            return -1;
        }
        madeName = candidate;
        key = RecordOwnTempFile(fd, folder / candidate);
        return fd;
    }
    errno = EEXIST;
    return -1;
}

// Keeps the entry but no longer brings it up to date after writes.
void StopTracking(const std::string& key) {
    std::lock_guard lock(gLiveMutex);
    gLive.erase(std::remove_if(gLive.begin(), gLive.end(), [&](const LiveEntry& e) { return e.key == key; }), gLive.end());
    gLiveCount = static_cast<int>(gLive.size());
}

fs::path OwnTempRecordFolder() { return platform::SettingsFolder() / "OwnTemporaryFiles"; }

std::string RecordOwnTempFile(int fd, const fs::path& path) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return {};
    const int folder = OpenRecordFolder(true);
    if (folder < 0) return {};
    ::close(folder);
    const std::string key = RecordKey(st);
    std::error_code ec;
    const std::string absolute = fs::absolute(path, ec).lexically_normal().string();
    if (const int error = WriteRecordEntry(key, RecordText(st, absolute)); error != 0) {
        errno = error;
        return {};
    }
    std::lock_guard lock(gLiveMutex);
    auto it = FindLive(key);
    if (it == gLive.end()) {
        gLive.push_back(LiveEntry{key, absolute});
        gLiveCount = static_cast<int>(gLive.size());
    } else {
        it->path = absolute;
        it->upTo = -1;
    }
    return key;
}

namespace {

long long Nanoseconds(const timespec& t) { return static_cast<long long>(t.tv_sec) * 1'000'000'000LL + t.tv_nsec; }

// The first promise covers this much; each next one at least doubles the size, so that a
// file of any size costs a few entries, not one per write.
constexpr long long kFirstPromise = 1 << 20;
// A promise of the time of last change runs this long, and is renewed once half of it has
// passed: a file killed during a write cannot have changed after it ran out.
constexpr long long kPromiseLifeNs = 1'000'000'000LL;

// Writes the entry of the temporary file open as `fd` (when this process keeps one) after
// `entry` said what: false leaves it as it is.
template <class MakeEntry>
void RewriteLiveRecord(int fd, MakeEntry entry) {
    if (gLiveCount.load() == 0) return;
    const int saved = errno;
    struct stat st {};
    if (::fstat(fd, &st) == 0) {
        const std::string key = RecordKey(st);
        std::lock_guard lock(gLiveMutex);
        auto it = FindLive(key);
        std::string text;
        if (it != gLive.end() && entry(st, *it, text) && WriteRecordEntry(key, text) != 0) it->upTo = -1;
    }
    errno = saved;
}

} // namespace

void NoteOwnTempFileWriting(int fd, std::size_t bytes) {
    RewriteLiveRecord(fd, [&](const struct stat& st, LiveEntry& e, std::string& text) {
        // Appended or written at the descriptor's place: the file grows at most to this.
        const off_t at = ::lseek(fd, 0, SEEK_CUR);
        const long long need = std::max<long long>(st.st_size, at < 0 ? 0 : at) + static_cast<long long>(bytes);
        timespec now{};
        ::clock_gettime(CLOCK_REALTIME, &now);
        if (e.upTo >= need && st.st_size >= e.from && Nanoseconds(now) + kPromiseLifeNs / 2 < Nanoseconds(e.until))
            return false;
        const long long upTo = std::max(need, 2 * std::max<long long>(st.st_size, kFirstPromise));
        const long long until = Nanoseconds(now) + kPromiseLifeNs;
        e.from = st.st_size;
        e.upTo = upTo;
        e.until = timespec{static_cast<time_t>(until / 1'000'000'000LL), static_cast<long>(until % 1'000'000'000LL)};
        text = RecordText(st, e.path) + std::string(kWritingMark) + std::to_string(upTo) + " " +
               std::to_string(static_cast<long long>(e.until.tv_sec)) + " " + std::to_string(e.until.tv_nsec) + "\n";
        return true;
    });
}

void NoteOwnTempFileWritten(int fd) {
    RewriteLiveRecord(fd, [](const struct stat& st, LiveEntry& e, std::string& text) {
        // Still what the promise covers: the entry says enough.
        if (e.upTo >= st.st_size && st.st_size >= e.from && Nanoseconds(st.st_mtim) <= Nanoseconds(e.until))
            return false;
        e.upTo = -1;
        text = RecordText(st, e.path);
        return true;
    });
}

void ForgetOwnTempFile(const std::string& key) {
    if (key.empty() || key.find('/') != std::string::npos) return;
    if (const int folder = OpenRecordFolder(false); folder >= 0) {
        ::unlinkat(folder, key.c_str(), 0);
        ::close(folder);
    }
    StopTracking(key);
}

int CreateOwnTempFile(const fs::path& target, mode_t mode, fs::path& made, std::string& key) {
    const fs::path folder = target.parent_path();
    const int dirFd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) return -1;
    std::string name;
    const int fd = CreateTempAt(dirFd, folder, target.filename().string(), mode, name, key);
    const int error = errno;
    ::close(dirFd);
    if (fd >= 0) made = folder / name;
    errno = error;
    return fd;
}

TempFileOwner WhoseTempFile(const fs::path& path, std::string* key) {
    const std::string name = path.filename().string();
    if (!IsOwnTempFileName(name)) return TempFileOwner::NotTemp;
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return TempFileOwner::NotTemp;
    if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) return TempFileOwner::Unknown;
    const int folder = OpenRecordFolder(false);
    if (folder < 0) return TempFileOwner::Unknown;
    const int in = ::openat(folder, RecordKey(st).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    ::close(folder);
    if (in < 0) return TempFileOwner::Unknown;
    std::string recorded;
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(in, buffer, sizeof buffer)) > 0) recorded.append(buffer, static_cast<size_t>(n));
    ::close(in);
    const size_t lineEnd = recorded.find('\n');
    if (lineEnd == std::string::npos) return TempFileOwner::Unknown;
    // The same inode under the same random name: the folder may have moved since. Under
    // another name the record is another file's, not this one's.
    if (fs::path(recorded.substr(0, lineEnd)).filename().string() != name) return TempFileOwner::Unknown;
    long long size = -1, seconds = 0, nanoseconds = 0;
    if (std::sscanf(recorded.c_str() + lineEnd + 1, "%lld %lld %lld", &size, &seconds, &nanoseconds) != 3)
        return TempFileOwner::Unknown;  // a record of an older form says too little
    if (key) *key = RecordKey(st);
    const auto actualSize = static_cast<long long>(st.st_size);
    const auto actualSeconds = static_cast<long long>(st.st_mtim.tv_sec);
    const auto actualNanoseconds = static_cast<long long>(st.st_mtim.tv_nsec);
    if (size == actualSize && seconds == actualSeconds && nanoseconds == actualNanoseconds) return TempFileOwner::Program;
    // A write of the program's under way, or killed half-way: grown from what was recorded,
    // up to what that write may have made of it, and written since.
    const size_t secondEnd = recorded.find('\n', lineEnd + 1);
    long long upTo = -1;
    // Until when the writes may have changed it: an entry without that time (of an older
    // form) sets no bound.
    long long untilSeconds = LLONG_MAX, untilNanoseconds = 0;
    if (secondEnd != std::string::npos &&
        std::string_view(recorded).substr(secondEnd + 1, kWritingMark.size()) == kWritingMark) {
        long long a = -1, b = 0, c = 0;
        const int n = std::sscanf(recorded.c_str() + secondEnd + 1 + kWritingMark.size(), "%lld %lld %lld", &a, &b, &c);
        if (n >= 1) upTo = a;
        if (n == 3) untilSeconds = b, untilNanoseconds = c;
    }
    const auto actualTime = std::make_pair(actualSeconds, actualNanoseconds);
    if (actualSize >= size && actualSize <= upTo && actualTime >= std::make_pair(seconds, nanoseconds) &&
        actualTime <= std::make_pair(untilSeconds, untilNanoseconds))
        return TempFileOwner::Program;
    // Written since the program last did (or a new file on a reused inode): the user's.
    return TempFileOwner::User;
}
bool IsOwnTempFile(const fs::path& path, std::string* key) {
    std::string found;
    const bool own = WhoseTempFile(path, &found) == TempFileOwner::Program;
    if (own && key) *key = found;
    return own;
}

bool IsHeldBackTempFile(const fs::path& path) {
    const TempFileOwner owner = WhoseTempFile(path);
    return owner == TempFileOwner::Program || owner == TempFileOwner::Unknown;
}

} // namespace foundation
