// Whole-file reading and writing, byte-range locks, shell file operations, full paths.
#include "foundation/file_io.h"
#include "foundation/temp_file_record.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <random>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <QStandardPaths>

#include "foundation/kept_old_bytes.h"
#include "platform/ansi_text.h"
#include "platform/locations.h"
#include "platform/temp_folder.h"

namespace fs = std::filesystem;

namespace foundation {

namespace {

std::atomic<long long> gWriteFaultAfter{-1};
std::atomic<long long> gLockWaitMs{15000};
constexpr int kLockRetryMs = 110;

constexpr std::size_t kWriteChunk = 1 << 20;
std::atomic<bool> gProgressHookSet{false};
std::mutex gProgressMutex;
std::function<void(std::size_t)> gProgressHook;

std::mutex gConfirmMutex;
ShellConfirmHook gConfirmHook;

std::string Native(const AnsiString& path) { return platform::AnsiToNativePath(path); }

[[noreturn]] void ThrowErrno(int err) { throw std::system_error(err, std::generic_category()); }

// The process umask without changing it (umask() itself is not thread-safe to probe).
mode_t CurrentUmask() {
    static const mode_t mask = [] {
        mode_t m = 022;
        if (FILE* f = std::fopen("/proc/self/status", "r")) {
            char line[256];
            while (std::fgets(line, sizeof line, f)) {
                unsigned v = 0;
                if (std::sscanf(line, "Umask: %o", &v) == 1) {
                    m = static_cast<mode_t>(v);
                    break;
                }
            }
            std::fclose(f);
        }
        return m;
    }();
    return mask;
}

// Removes the stale temporary files of our own pattern from a folder, once per folder
// and process: enough to clear what an interrupted save left without a scan per save.
void RemoveStaleTempFilesOnce(const fs::path& dir) {
    static std::mutex mutex;
    static std::vector<std::string> done;
    std::error_code ec;
    const std::string key = fs::absolute(dir, ec).lexically_normal().string();
    {
        std::lock_guard lock(mutex);
        if (std::find(done.begin(), done.end(), key) != done.end()) return;
        done.push_back(key);
    }
    RemoveStaleTempFiles(dir, StaleTempAge());
}

// Where a write to `target` must land: a symbolic link is followed to the file it names,
// so that replacing the file keeps the link.
std::string ResolveWriteTarget(std::string target) {
    for (int depth = 0; depth < 40; ++depth) {
        struct stat st;
        if (lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return target;
        std::error_code ec;
        fs::path link = fs::read_symlink(target, ec);
        if (ec) return target;
        target = link.is_absolute() ? link.string() : (fs::path(target).parent_path() / link).string();
    }
    ThrowErrno(ELOOP);
}

std::mutex gStepMutex;
std::function<void(std::string_view, const fs::path&)> gStepHook;
std::atomic<bool> gStepHookSet{false};
std::atomic<bool> gUnnamedAllowed{true};
std::atomic<long long> gStaleAgeSeconds{600};

void Step(std::string_view step, const std::string& temp) {
    if (!gStepHookSet.load()) return;
    std::lock_guard lock(gStepMutex);
    if (gStepHook) gStepHook(step, fs::path(temp));
}

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// A descriptor closed with its owner.
struct OwnedFd {
    int fd = -1;
    OwnedFd() = default;
    OwnedFd(const OwnedFd&) = delete;
    OwnedFd& operator=(const OwnedFd&) = delete;
    ~OwnedFd() { Reset(); }
    void Reset() {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
};

// Copies the bytes of `from` between `start` and `size` to the same place in `to`; 0 or the
// errno.
int CopyBytesAt(int from, int to, off_t size, off_t start = 0) {
    std::vector<char> buffer(std::min<off_t>(std::max<off_t>(size - start, 1), kWriteChunk));
    for (off_t at = start; at < size;) {
        const ssize_t got = ::pread(from, buffer.data(), std::min<off_t>(size - at, buffer.size()), at);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return errno;
        if (got == 0) return EIO;  // shorter than it was a moment ago
        for (ssize_t put = 0; put < got;) {
            const ssize_t n = ::pwrite(to, buffer.data() + put, got - put, at + put);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return n < 0 ? errno : ENOSPC;
            put += n;
        }
        at += got;
    }
    return 0;
}

// A file of the private temporary folder for bytes on their way: unnamed where the file
// system allows, else removed from the folder at once. -1 with errno set.
int OpenPrivateScratchFile(const std::string& hint) {
    fs::path folder;
    try {
        folder = platform::PrivateTempFolder();
    } catch (const std::exception&) {
        errno = EACCES;
        return -1;
    }
#ifdef O_TMPFILE
    if (const int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600); fd >= 0) return fd;
#endif
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path path = folder / (hint + "." + RandomHex(8) + ".new");
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) return -1;
        ::unlink(path.c_str());
        return fd;
    }
    errno = EEXIST;
    return -1;
}

// Gives `to` the extended attributes of the file at `from` (ACLs included) and takes away
// those the old file lacks (a default ACL of the folder). False when one cannot be kept.
bool CopyExtendedAttributes(const std::string& from, int to) {
    const auto names = [](ssize_t (*list)(const char*, char*, size_t), const char* path, int fd) {
        std::vector<std::string> found;
        for (int attempt = 0; attempt < 4; ++attempt) {
            const ssize_t size = path ? list(path, nullptr, 0) : ::flistxattr(fd, nullptr, 0);
            if (size < 0 && errno != ENOTSUP) return std::optional<std::vector<std::string>>();
            if (size <= 0) return std::optional(found);
            std::vector<char> buffer(static_cast<std::size_t>(size));
            const ssize_t got = path ? list(path, buffer.data(), buffer.size()) : ::flistxattr(fd, buffer.data(), buffer.size());
            if (got < 0 && errno == ERANGE) continue;
            if (got < 0) return std::optional<std::vector<std::string>>();
            for (std::size_t at = 0; at < static_cast<std::size_t>(got);) {
                found.emplace_back(buffer.data() + at);
                at += found.back().size() + 1;
            }
            return std::optional(found);
        }
        return std::optional<std::vector<std::string>>();
    };
    const auto old = names(::llistxattr, from.c_str(), -1);
    const auto now = names(nullptr, nullptr, to);
    if (!old || !now) return false;
    for (const std::string& name : *now)
        if (std::find(old->begin(), old->end(), name) == old->end() && ::fremovexattr(to, name.c_str()) != 0)
            return false;
    for (const std::string& name : *old) {
        std::vector<char> value;
        ssize_t got = -1;
        for (int attempt = 0; attempt < 4; ++attempt) {
            const ssize_t size = ::lgetxattr(from.c_str(), name.c_str(), nullptr, 0);
            if (size < 0) return false;
            value.resize(static_cast<std::size_t>(size));
            got = ::lgetxattr(from.c_str(), name.c_str(), value.data(), value.size());
            if (got >= 0 || errno != ERANGE) break;
        }
        if (got < 0 || ::fsetxattr(to, name.c_str(), value.data(), static_cast<std::size_t>(got), 0) != 0) return false;
    }
    return true;
}

// A file written beside its target and renamed over it once complete, so the target is
// always either the old content or the new one. The target's folder is opened once and every
// step (make, link, rename, remove) is taken relative to it: a folder moved away or swapped
// for a link meanwhile gets nothing of ours elsewhere, and is refused before anything is put
// in place. The temporary file is reached through its one descriptor; its name is used only by
// the rename, and the target is checked to be this very file afterwards (someone who can write
// to the folder may have put a link at the temporary name).
// Where a new file cannot be what the old one was (more than one name, an owner or an
// attribute we may not set, a folder we may not write), the bytes are gathered in a private
// file and written over the old one in place at Commit, its old bytes kept in a copy beside
// the settings (TKeptOldBytes) until the new ones are on the disk. The name must lead to the
// old file before and after: bytes written into a file another program has put aside since
// would go nowhere.
// Invariant: fd_ >= 0 until Commit or the destructor; the temporary file is removed unless
// Commit renamed it.
class AtomicFile {
public:
    struct Options {
        std::optional<mode_t> newFileMode;  // rights of a new target (default 0666 & ~umask)
        bool replaceReadOnly = false;       // a read-only target is replaced too
        bool requireRecord = false;         // fail when the record cannot be written
        bool neverReplace = false;          // a new file only: EEXIST when anything stands there
    };

    AtomicFile(const std::string& nativeTarget, const Options& options) : neverReplace_(options.neverReplace) {
        // A new file goes where it is asked: a link standing there is something standing there.
        target_ = neverReplace_ ? nativeTarget : ResolveWriteTarget(nativeTarget);
        const fs::path t(target_);
        name_ = t.filename().string();
        if (name_.empty() || name_ == "." || name_ == "..") ThrowErrno(EISDIR);
        dir_ = t.parent_path();
        dirFd_.fd = ::open(FolderForOpen().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dirFd_.fd < 0 || ::fstat(dirFd_.fd, &dirStat_) != 0) ThrowErrno(errno);
        struct stat st {};
        const bool exists = ::fstatat(dirFd_.fd, name_.c_str(), &st, neverReplace_ ? AT_SYMLINK_NOFOLLOW : 0) == 0;
        if (exists && neverReplace_) ThrowErrno(EEXIST);
        existed_ = exists;
        if (exists) {
            if (S_ISDIR(st.st_mode)) ThrowErrno(EISDIR);
            // A read-only file stays read-only: renaming over it would bypass the flag. A
            // replacement the user asked for may bypass it on his own files only.
            const bool writable = ::faccessat(dirFd_.fd, name_.c_str(), W_OK, AT_EACCESS) == 0;
            if (options.replaceReadOnly ? !writable && st.st_uid != geteuid()
                                        : !(st.st_mode & S_IWUSR) || !writable)
                ThrowErrno(EACCES);
        } else if (errno != ENOENT) {
            ThrowErrno(errno);
        }
        RemoveStaleTempFilesOnce(dir_.empty() ? fs::path(".") : dir_);
        // As private as the file it replaces from the first byte; a new file gets its own
        // rights once complete.
        const mode_t during = exists ? (st.st_mode & 07777) : 0600;
        finalMode_ = exists ? during
                            : options.newFileMode ? (*options.newFileMode & ~CurrentUmask() & 07777) : NewFileRights();
        changeMode_ = finalMode_ != during;
        // A second name would keep the old bytes; a folder we may not write takes no new file.
        if (exists && S_ISREG(st.st_mode) &&
            (st.st_nlink > 1 || ::faccessat(dirFd_.fd, ".", W_OK | X_OK, AT_EACCESS) != 0)) {
            OpenInPlace(st);
            return;
        }
#ifdef O_TMPFILE
        // Unnamed until complete: a write killed half-way leaves nothing in the folder.
        // Naming it later needs /proc (linkat through /proc/self/fd).
        if (ProcFds() && gUnnamedAllowed.load()) fd_ = ::openat(dirFd_.fd, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
        unnamed_ = fd_ >= 0;
#endif
        int err = 0, recordErr = 0;
        if (unnamed_) {
            // Recorded under the name it will carry between its link and the rename when it
            // gets that name; when the record is a condition, now already.
            planned_ = NewTempName();
            if (options.requireRecord) {
                recordKey_ = RecordOwnTempFile(fd_, dir_ / planned_);
                if (recordKey_.empty()) recordErr = errno != 0 ? errno : EIO;
                // Nothing to bring up to date while it has no name: it cannot be left behind.
                else StopTracking(recordKey_);
            }
        } else {
            // Named for the whole write: recorded, so that only the program's own is ever
            // cleared.
            fd_ = CreateTempAt(dirFd_.fd, dir_, name_, during, temp_, recordKey_);
            if (fd_ < 0) ThrowErrno(errno);
            if (recordKey_.empty()) recordErr = errno != 0 ? errno : EIO;
        }
        // Without the record only the name of a left-over is lost, unless the caller needs it.
        if (!options.requireRecord) recordErr = 0;
        bool kept = true;
        if (recordErr == 0) {
            // The new file is what the old one was: owner, group, rights, ACL and other
            // attributes. Where one of them cannot be set, the old file is written in place.
            struct stat mine {};
            if (::fstat(fd_, &mine) != 0) {
                err = errno;
            } else if (exists && (mine.st_uid != st.st_uid || mine.st_gid != st.st_gid) &&
                       ::fchown(fd_, st.st_uid, st.st_gid) != 0) {
                kept = false;
            }
            if (err == 0 && kept && ::fchmod(fd_, during) != 0) err = errno;
            if (err == 0 && kept && exists && !CopyExtendedAttributes(OldFilePath(), fd_)) kept = false;
        }
        if (err != 0 || recordErr != 0 || !kept) {
            // No destructor runs for a constructor that throws.
            Discard();
            if (recordErr != 0) throw OwnTempRecordError(recordErr, std::generic_category());
            if (err != 0) ThrowErrno(err);
            if (!S_ISREG(st.st_mode)) ThrowErrno(EPERM);
            unnamed_ = false;
            planned_.clear();
            OpenInPlace(st);
            return;
        }
        Step("created", TempPath());
    }

    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    ~AtomicFile() { Discard(); }

    void Write(const char* data, std::size_t size) {
        long long limit = gWriteFaultAfter.load();
        bool fault = false;
        if (limit >= 0 && written_ + size > static_cast<std::size_t>(limit)) {
            size = limit > static_cast<long long>(written_) ? limit - written_ : 0;
            fault = true;
        }
        while (size > 0) {
            const std::size_t piece = std::min<std::size_t>(size, kWriteChunk);
            // A named file killed during the write must still be known as ours.
            if (!temp_.empty()) NoteOwnTempFileWriting(fd_, piece);
            ssize_t n = ::write(fd_, data, piece);
            if (n < 0) {
                if (errno == EINTR) continue;
                Fail(errno);
            }
            if (inPlace_) newHash_.Add({data, static_cast<std::size_t>(n)});
            data += n;
            size -= static_cast<std::size_t>(n);
            written_ += static_cast<std::size_t>(n);
            if (!temp_.empty()) NoteOwnTempFileWritten(fd_);
            if (gProgressHookSet.load()) {
                std::lock_guard lock(gProgressMutex);
                if (gProgressHook) gProgressHook(written_);
            }
        }
        if (fault) Fail(ENOSPC);
    }

    // Starts writing the bytes to the disk without waiting (see BatchedFileWriter).
    void StartWriteBack() {
        [[maybe_unused]] int r = sync_file_range(fd_, 0, 0, SYNC_FILE_RANGE_WRITE);
    }
    void SyncData() {
        if (fdatasync(fd_) != 0) Fail(errno);
    }
    const std::string& Target() const { return target_; }
    int Fd() const { return fd_; }
    // After Commit: the file at the target's name as the write left it.
    const TWrittenFile& Written() const { return writtenState_; }

    // syncData false: the caller already flushed the bytes (SyncData); syncFolder false: the
    // caller flushes the folder.
    void Commit(bool syncData = true, bool syncFolder = true) {
        if (inPlace_) return CommitInPlace();
        if (syncData && fsync(fd_) != 0) Fail(errno);
        if (changeMode_ && ::fchmod(fd_, finalMode_) != 0) Fail(errno);
        // The record knows the file as it is left now (rights do not count).
        if (!temp_.empty()) NoteOwnTempFileWritten(fd_);
        Step("synced", TempPath());
        CheckFolder();
        if (unnamed_) {
            // Give the complete file a name: straight as the target when there is none yet,
            // else a temporary name renamed over the target at once.
            if (!existed_ &&
                ::linkat(AT_FDCWD, SelfPath().c_str(), dirFd_.fd, name_.c_str(), AT_SYMLINK_FOLLOW) == 0) {
                committed_ = true;
            } else if (!existed_ && errno != EEXIST) {
                Fail(errno);
            } else if (neverReplace_) {
                Fail(EEXIST);
            } else {
                LinkUnderTempName();
            }
        }
        if (!committed_) {
            Step("linked", TempPath());
            CheckFolder();
            PutInPlace();
        }
        // What was written, from the descriptor written through: a change another program
        // makes after this moment is a change, never taken for the program's own.
        TakeWrittenState(fd_);
        Step("placed", {});
        int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0) Fail(errno);
        // Make the rename itself durable; a failure here loses nothing already written.
        if (syncFolder) fsync(dirFd_.fd);
    }

    static void SyncFolder(const std::string& dir) {
        int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dfd >= 0) {
            fsync(dfd);
            ::close(dfd);
        }
    }

private:
    [[noreturn]] void Fail(int err) {
        errno = err;  // the reason the callers tell
        ThrowErrno(err);
    }

    void TakeWrittenState(int fd) {
        struct stat st {};
        if (::fstat(fd, &st) != 0) return;
        writtenState_.known = true;
        writtenState_.device = st.st_dev;
        writtenState_.inode = st.st_ino;
        writtenState_.modifiedNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
        writtenState_.changedNs = static_cast<std::int64_t>(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
        // A caller that wrote through Fd() wrote what the file holds.
        writtenState_.size = written_ > 0 ? written_ : static_cast<std::uint64_t>(st.st_size);
    }

    // The hash of the new bytes: taken as they came through Write, else (a caller that wrote
    // through Fd()) read back from the private file.
    std::uint64_t NewBytesHash(off_t size) const {
        if (written_ == static_cast<std::size_t>(size)) return newHash_.Value();
        TBytesHash hash;
        std::vector<char> buffer(kWriteChunk);
        for (off_t at = 0; at < size;) {
            const ssize_t n = ::pread(fd_, buffer.data(), buffer.size(), at);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            hash.Add({buffer.data(), static_cast<std::size_t>(n)});
            at += n;
        }
        return hash.Value();
    }

    // The target's name still leads to the old file held open (written in place).
    bool NameLeadsToOldFile() const {
        struct stat there {}, held {};
        return ::fstatat(dirFd_.fd, name_.c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0 &&
               ::fstat(targetFd_.fd, &held) == 0 && SameFile(there, held);
    }

    static bool ProcFds() {
        static const bool procFds = ::access("/proc/self/fd", X_OK) == 0;
        return procFds;
    }
    std::string SelfPath() const { return "/proc/self/fd/" + std::to_string(fd_); }
    std::string FolderForOpen() const { return dir_.empty() ? std::string(".") : dir_.string(); }
    std::string TempPath() const { return temp_.empty() ? std::string() : (dir_ / temp_).string(); }
    // The old file as reached through the opened folder.
    std::string OldFilePath() const {
        return (ProcFds() ? "/proc/self/fd/" + std::to_string(dirFd_.fd) : FolderForOpen()) + "/" + name_;
    }

    // The folder at the target's path is still the one opened: one moved away or swapped for
    // a link meanwhile gets nothing, and nothing is put in place.
    void CheckFolder() const {
        struct stat now {};
        OwnedFd folder;
        folder.fd = ::open(FolderForOpen().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folder.fd < 0 || ::fstat(folder.fd, &now) != 0 || !SameFile(now, dirStat_))
            throw TargetFolderChangedError(ESTALE, std::generic_category());
    }

    // Writing in place: the old file held open (the very one checked), the new bytes gathered
    // in a private file.
    void OpenInPlace(const struct stat& st) {
        targetFd_.fd = ::openat(dirFd_.fd, name_.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
        if (targetFd_.fd < 0) ThrowErrno(errno);
        struct stat now {};
        if (::fstat(targetFd_.fd, &now) != 0) ThrowErrno(errno);
        if (!SameFile(now, st) || !S_ISREG(now.st_mode)) ThrowErrno(EEXIST);
        fd_ = OpenPrivateScratchFile(name_.substr(0, 200));
        if (fd_ < 0) ThrowErrno(errno);
        inPlace_ = true;
        changeMode_ = false;
        Step("created", {});
    }

    // The old bytes into a kept copy on the disk, the new ones over them, the copy removed
    // once those are on the disk too; a failure half-way puts the old bytes back, with their
    // times (the program's own undoing is no change by another program). A kill half-way
    // leaves the copy and its record for the next start.
    void CommitInPlace() {
        struct stat mine {}, old {};
        if (::fstat(fd_, &mine) != 0 || ::fstat(targetFd_.fd, &old) != 0) Fail(errno);
        Step("synced", {});
        CheckFolder();
        // Another program put its file at the name since it was opened: nothing is written.
        if (!NameLeadsToOldFile()) Fail(ESTALE);
        std::optional<TKeptOldBytes> kept;
        try {
            kept.emplace(targetFd_.fd, old, target_, static_cast<std::uint64_t>(mine.st_size), NewBytesHash(mine.st_size));
        } catch (const std::system_error& e) {
            Fail(e.code().value());
        }
        Step("kept", {});
        if (!NameLeadsToOldFile()) {
            kept->Remove();
            Fail(ESTALE);
        }
        const off_t first = std::min<off_t>(mine.st_size, kWriteChunk);
        int error = CopyBytesAt(fd_, targetFd_.fd, first);
        if (error == 0) {
            Step("overwriting", {});
            error = CopyBytesAt(fd_, targetFd_.fd, mine.st_size, first);
        }
        if (error == 0 && ::ftruncate(targetFd_.fd, mine.st_size) != 0) error = errno;
        if (error == 0 && ::fsync(targetFd_.fd) != 0) error = errno;
        if (error == 0) {
            TakeWrittenState(targetFd_.fd);
            Step("written", {});
            // The bytes went into a file put aside meanwhile: it gets its old ones back.
            if (!NameLeadsToOldFile()) error = ESTALE;
        }
        if (error != 0) {
            const struct timespec times[2] = {old.st_atim, old.st_mtim};
            // The copy stays where the old bytes could not be put back.
            if (CopyBytesAt(kept->Fd(), targetFd_.fd, old.st_size) == 0 && ::ftruncate(targetFd_.fd, old.st_size) == 0 &&
                ::futimens(targetFd_.fd, times) == 0 && ::fsync(targetFd_.fd) == 0)
                kept->Remove();
            writtenState_ = {};
            Fail(error);
        }
        kept->Remove();
        committed_ = true;
        Step("placed", {});
        targetFd_.Reset();
        int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0) Fail(errno);
    }

    // Links the open file under a fresh temporary name (the planned one when free), recorded
    // under that name before the name exists.
    void LinkUnderTempName() {
        for (int attempt = 0; attempt < 100; ++attempt) {
            std::string name = attempt == 0 && !planned_.empty() ? planned_ : NewTempName();
            // The same inode keeps the same entry: it now names this path, as the file is now.
            recordKey_ = RecordOwnTempFile(fd_, dir_ / name);
            if (::linkat(AT_FDCWD, SelfPath().c_str(), dirFd_.fd, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
                temp_ = std::move(name);
                planned_.clear();
                return;
            }
            if (errno != EEXIST) Fail(errno);
            planned_.clear();
        }
        Fail(EEXIST);
    }

    // Puts the file at its temporary name in the target's place and makes sure the target is
    // now this very file: what stands at the temporary name may have been swapped for another
    // file or a link. An old target is exchanged with it, so that it comes back whole when the
    // wrong file took its place; then an unnamed file is linked again and tried once more.
    void PutInPlace() {
        const int dir = dirFd_.fd;
        struct stat mine {};
        if (::fstat(fd_, &mine) != 0) Fail(errno);
        for (int attempt = 0;; ++attempt) {
            struct stat old {};
            const bool replacing = ::fstatat(dir, name_.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0;
            if (replacing && S_ISDIR(old.st_mode)) Fail(EISDIR);  // a folder came there meanwhile
            if (replacing && neverReplace_) Fail(EEXIST);
            bool exchanged = false;
            if (replacing) {
                exchanged = ::renameat2(dir, temp_.c_str(), dir, name_.c_str(), RENAME_EXCHANGE) == 0;
                if (!exchanged && errno != EINVAL && errno != ENOSYS) Fail(errno);
            }
            if (!exchanged) {
                const int moved = ::renameat2(dir, temp_.c_str(), dir, name_.c_str(), neverReplace_ ? RENAME_NOREPLACE : 0);
                if (moved != 0) Fail(errno);
            }
            struct stat now {};
            if (::fstatat(dir, name_.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(now, mine)) {
                if (exchanged) {
                    // The old file now has the temporary name; only it goes.
                    struct stat there {};
                    if (::fstatat(dir, temp_.c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(there, old))
                        ::unlinkat(dir, temp_.c_str(), 0);
                }
                break;
            }
            // Something else took the target's place: the old file comes back (an exchange
            // undone) or the stranger goes (nothing stood there before).
            if (exchanged) {
                ::renameat2(dir, temp_.c_str(), dir, name_.c_str(), RENAME_EXCHANGE);
            } else if (!replacing && ::fstatat(dir, name_.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 &&
                       !SameFile(now, mine)) {
                ::unlinkat(dir, name_.c_str(), 0);
            }
            temp_.clear();  // that name is someone else's now
            // A file still linkable (unnamed, or moved away rather than deleted) is tried again.
            if (attempt >= 3 || !ProcFds()) Fail(EEXIST);
            try {
                LinkUnderTempName();
            } catch (const std::system_error&) {
                Fail(EEXIST);
            }
        }
        temp_.clear();
        committed_ = true;
        ForgetOwnTempFile(recordKey_);
        recordKey_.clear();
    }

    void Discard() {
        if (!committed_ && !temp_.empty() && dirFd_.fd >= 0) {
            // Only the file this writer made: the name may have been taken over meanwhile.
            struct stat mine {}, there {};
            if (fd_ >= 0 && ::fstat(fd_, &mine) == 0 &&
                ::fstatat(dirFd_.fd, temp_.c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(mine, there))
                ::unlinkat(dirFd_.fd, temp_.c_str(), 0);
            else if (fd_ < 0)
                ::unlinkat(dirFd_.fd, temp_.c_str(), 0);
        }
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
        ForgetOwnTempFile(recordKey_);
        recordKey_.clear();
        temp_.clear();
    }

    std::string NewTempName() const {
        return ".~" + (name_.size() > 200 ? name_.substr(0, 200) : name_) + "." + RandomHex(8) + ".tmp";
    }

    std::string target_;
    std::string temp_;       // the file's name in the folder while it has one
    std::string planned_;    // the name an unnamed file will be linked under
    std::string recordKey_;  // the file's record (empty: none)
    fs::path dir_;
    std::string name_;
    OwnedFd dirFd_;          // the target's folder, opened once
    struct stat dirStat_ {};
    OwnedFd targetFd_;       // the old file, when written in place
    mode_t finalMode_ = 0;
    bool changeMode_ = false;
    bool neverReplace_ = false;
    bool unnamed_ = false;
    bool existed_ = false;
    bool inPlace_ = false;
    int fd_ = -1;
    std::size_t written_ = 0;
    TBytesHash newHash_;        // of the bytes written, when in place
    TWrittenFile writtenState_;
    bool committed_ = false;
};
// Copies one file's bytes over `target` through an AtomicFile.
// Read failures throw FileReadError, write failures std::system_error.
void CopyNativeFile(const std::string& source, const std::string& target, const AnsiString& sourceText) {
    int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (in < 0) throw FileReadError("Error reading from " + sourceText);
    struct stat st;
    if (fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(in);
        throw FileReadError("Error reading from " + sourceText);
    }
    try {
        AtomicFile out(target, AtomicFile::Options{st.st_mode & 07777});
        std::vector<char> buffer(1 << 16);
        for (;;) {
            ssize_t n = ::read(in, buffer.data(), buffer.size());
            if (n < 0) {
                if (errno == EINTR) continue;
                throw FileReadError("Error reading from " + sourceText);
            }
            if (n == 0) break;
            out.Write(buffer.data(), static_cast<std::size_t>(n));
        }
        out.Commit();
    } catch (...) {
        ::close(in);
        throw;
    }
    ::close(in);
}

bool Confirm(int operation, const std::string& nativePath) {
    ShellConfirmHook hook;
    {
        std::lock_guard lock(gConfirmMutex);
        hook = gConfirmHook;
    }
    return !hook || hook(operation, platform::NativeToAnsiPath(nativePath));
}

// The list as the shell reads it: pieces up to the first empty one (a doubled separator
// ends a shell list).
std::vector<std::string> SplitShellList(const AnsiString& list, char separator) {
    std::vector<std::string> items;
    std::size_t start = 0;
    while (start < list.size()) {
        std::size_t end = list.find(separator, start);
        if (end == std::string::npos) end = list.size();
        if (end == start) break;
        items.push_back(Native(list.substr(start, end - start)));
        start = end + 1;
    }
    return items;
}

struct ShellContext {
    int operation;
    unsigned flags;
    bool Confirmed(const fs::path& p) const {
        return (flags & kFofNoConfirmation) || Confirm(operation, p.string());
    }
};

bool CopyItem(const ShellContext& ctx, const fs::path& src, const fs::path& dest) {
    std::error_code ec;
    fs::file_status ls = fs::symlink_status(src, ec);
    if (ec || !fs::exists(ls)) return false;
    fs::file_status ss = fs::status(src, ec);
    bool srcIsDir = !ec && fs::is_directory(ss);
    fs::file_status ds = fs::symlink_status(dest, ec);
    bool destExists = fs::exists(ds);
    if (destExists && fs::equivalent(src, dest, ec)) return false;

    if (fs::is_symlink(ls) && srcIsDir) {
        // Links to folders are copied as links: a walk never follows them.
        if (destExists) {
            if (!ctx.Confirmed(dest)) return false;
            if (fs::is_directory(ds) || !fs::remove(dest, ec) || ec) return false;
        }
        fs::copy_symlink(src, dest, ec);
        return !ec;
    }
    if (srcIsDir) {
        if (IsPathInsideFolder(dest, src)) return false;
        if (destExists && !fs::is_directory(fs::status(dest, ec))) return false;
        if (!destExists) {
            if (!fs::create_directory(dest, src, ec) || ec) return false;
        }
        std::vector<fs::path> children;
        for (fs::directory_iterator it(src, ec), end; !ec && it != end; it.increment(ec))
            children.push_back(it->path());
        if (ec) return false;
        for (const auto& child : children)
            if (!CopyItem(ctx, child, dest / child.filename())) return false;
        return true;
    }
    if (!fs::is_regular_file(ss)) return false;
    if (destExists) {
        if (fs::is_directory(fs::status(dest, ec))) return false;
        if (!ctx.Confirmed(dest)) return false;
    }
    try {
        CopyNativeFile(src.string(), dest.string(), platform::NativeToAnsiPath(src.string()));
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

bool MoveItem(const ShellContext& ctx, const fs::path& src, const fs::path& dest) {
    std::error_code ec;
    fs::file_status ls = fs::symlink_status(src, ec);
    if (ec || !fs::exists(ls)) return false;
    bool srcIsDir = fs::is_directory(ls);
    if (srcIsDir && IsPathInsideFolder(dest, src)) return false;
    fs::file_status ds = fs::symlink_status(dest, ec);
    if (fs::exists(ds)) {
        if (fs::equivalent(src, dest, ec)) return false;
        if (srcIsDir != fs::is_directory(ds)) return false;
        if (srcIsDir) {
            // Moving a folder onto an existing one merges them, as the shell does.
            std::vector<fs::path> children;
            for (fs::directory_iterator it(src, ec), end; !ec && it != end; it.increment(ec))
                children.push_back(it->path());
            if (ec) return false;
            for (const auto& child : children)
                if (!MoveItem(ctx, child, dest / child.filename())) return false;
            fs::remove(src, ec);
            return !ec;
        }
        if (!ctx.Confirmed(dest)) return false;
    }
    if (::rename(src.c_str(), dest.c_str()) == 0) return true;
    if (errno != EXDEV) return false;
    // Another file system: copy, then remove the source only once the copy is whole.
    if (!CopyItem(ShellContext{kShellCopy, ctx.flags | kFofNoConfirmation}, src, dest)) return false;
    fs::remove_all(src, ec);
    return !ec;
}

// Qt 6.4 "trashes" an item into a folder "files" below the working folder when it cannot
// make the home trash (no data folder yet, or a file in the trash's place): make sure it
// can, or refuse.
bool HomeTrashPossible() {
    const std::string data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation).toStdString();
    if (data.empty()) return false;
    std::error_code ec;
    if (!fs::exists(data, ec) && fs::create_directories(data, ec))
        fs::permissions(data, fs::perms::owner_all, ec);  // as XDG base folders are made
    if (!fs::is_directory(data, ec)) return false;
    const fs::path trash = fs::path(data) / "Trash";
    return !fs::exists(fs::symlink_status(trash, ec)) || fs::is_directory(fs::symlink_status(trash, ec));
}

bool DeleteItem(const ShellContext& ctx, const fs::path& src) {
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(src, ec))) return false;
    if (!ctx.Confirmed(src)) return false;
    if (ctx.flags & kFofAllowUndo)
        return HomeTrashPossible() && QFile::moveToTrash(QFile::decodeName(QByteArray::fromStdString(src.string())));
    fs::remove_all(src, ec);
    return !ec;
}

} // namespace

bool IsPathInsideFolder(const std::filesystem::path& inner, const std::filesystem::path& outer) {
    std::error_code ec;
    fs::path a = fs::weakly_canonical(inner, ec);
    if (ec) return false;
    fs::path b = fs::weakly_canonical(outer, ec);
    if (ec) return false;
    auto [endB, endA] = std::mismatch(b.begin(), b.end(), a.begin(), a.end());
    return endB == b.end() || (std::next(endB) == b.end() && endB->empty());
}

namespace {

// Reads up to `size` bytes into `into` (a file shorter than its stat stops early); `ok`
// false on a read error. Returns the bytes read.
std::size_t ReadUpTo(int fd, char* into, std::size_t size, bool& ok) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::read(fd, into + done, size - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    return done;
}

// A regular file opened for reading without blocking (a FIFO under a document's name must
// not hang the program) and, with `lock`, its whole length locked for reading; its size.
int OpenRegularForReading(const AnsiString& path, bool lock, std::int64_t& size) {
    const std::string message = "Error reading from " + path;
    const int fd = ::open(Native(path).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) throw FileReadError(message);
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        throw FileReadError(message);
    }
    size = static_cast<std::int64_t>(st.st_size);
    if (lock && !LockFileWait(fd, 0, size)) {
        ::close(fd);
        throw FileLockedError(message);
    }
    return fd;
}

} // namespace

namespace {

// Opens `path` as a whole read does (waiting for another program's lock), hands its
// descriptor and size to `read`, and lets go of the lock and the descriptor however it
// ends. `read` clears `ok` when a read failed: FileReadError then.
template <class Read>
void ReadLockedFile(const AnsiString& path, const Read& read) {
    std::int64_t size = 0;
    const int fd = OpenRegularForReading(path, true, size);
    struct Release {
        int fd;
        std::int64_t size;
        ~Release() {
            UnlockFileRange(fd, 0, size);
            ::close(fd);
        }
    } release{fd, size};
    bool ok = true;
    read(fd, static_cast<std::size_t>(size), ok);
    if (!ok) throw FileReadError("Error reading from " + path);
}

} // namespace

AnsiString ReadWholeFile(const AnsiString& path) {
    AnsiString result;
    ReadLockedFile(path, [&](int fd, std::size_t size, bool& ok) {
        // A large file's buffer is backed by huge pages where the system allows: touching
        // fresh memory page by page costs more than reading the file into it.
        result.reserve(size);
        AdviseHugePagesWithin(result.data(), result.capacity(), size);
        result.resize(size);
        result.resize(ReadUpTo(fd, result.data(), result.size(), ok));
    });
    return result;
}

void ReadFileInBlocks(const AnsiString& path, const std::function<void(std::string_view block)>& take) {
    ReadLockedFile(path, [&](int fd, std::size_t, bool& ok) {
        const auto buffer = std::make_unique_for_overwrite<char[]>(kFileReadBlockBytes);
        while (true) {
            const std::size_t got = ReadUpTo(fd, buffer.get(), kFileReadBlockBytes, ok);
            if (!ok || got == 0) break;
            take({buffer.get(), got});
            if (got < kFileReadBlockBytes) break;
        }
    });
}

namespace {

// The files mapped by readers now. A file shortened by another program while mapped would
// end the process with SIGBUS at the first byte past its new end: the handler puts zero
// pages over the rest of the mapping instead, and the reading goes on.
constexpr int kMappedSlots = 64;
struct MappedRange {
    std::atomic<std::uintptr_t> begin{0}, end{0};
};
MappedRange gMapped[kMappedSlots];
struct sigaction gPreviousBusAction;
std::uintptr_t gPageBytes = 4096;  // read before the handler is installed: sysconf is no signal-safe call

void OnBusError(int signal, siginfo_t* info, void* context) {
    const auto at = reinterpret_cast<std::uintptr_t>(info->si_addr);
    for (MappedRange& range : gMapped) {
        const std::uintptr_t begin = range.begin.load(std::memory_order_acquire);
        const std::uintptr_t end = range.end.load(std::memory_order_acquire);
        if (begin == 0 || at < begin || at >= end) continue;
        const std::uintptr_t from = at & ~(gPageBytes - 1);
        if (::mmap(reinterpret_cast<void*>(from), end - from, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1,
                   0) != MAP_FAILED)
            return;
        break;
    }
    // Not ours: as it would have been without this handler.
    if (gPreviousBusAction.sa_flags & SA_SIGINFO) {
        if (gPreviousBusAction.sa_sigaction) return gPreviousBusAction.sa_sigaction(signal, info, context);
    } else if (gPreviousBusAction.sa_handler != SIG_DFL && gPreviousBusAction.sa_handler != SIG_IGN) {
        return gPreviousBusAction.sa_handler(signal);
    }
    ::signal(SIGBUS, SIG_DFL);
}

void InstallBusErrorHandler() {
    static const bool installed = [] {
        gPageBytes = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
        struct sigaction action {};
        action.sa_sigaction = OnBusError;
        action.sa_flags = SA_SIGINFO | SA_NODEFER;
        sigemptyset(&action.sa_mask);
        return sigaction(SIGBUS, &action, &gPreviousBusAction) == 0;
    }();
    (void)installed;
}

// A slot for the mapping, or -1 when all are taken (the file is then read).
int KeepMappedRange(const void* block, std::size_t bytes) {
    for (int i = 0; i < kMappedSlots; ++i) {
        std::uintptr_t expected = 0;
        if (gMapped[i].begin.compare_exchange_strong(expected, 1)) {
            gMapped[i].end.store(reinterpret_cast<std::uintptr_t>(block) + bytes, std::memory_order_release);
            gMapped[i].begin.store(reinterpret_cast<std::uintptr_t>(block), std::memory_order_release);
            return i;
        }
    }
    return -1;
}

void ForgetMappedRange(const void* block) {
    for (MappedRange& range : gMapped)
        if (range.begin.load(std::memory_order_acquire) == reinterpret_cast<std::uintptr_t>(block)) {
            range.end.store(0, std::memory_order_release);
            range.begin.store(0, std::memory_order_release);
            return;
        }
}

} // namespace

TFileBytesReader::~TFileBytesReader() { Unmap(); }

void TFileBytesReader::Unmap() noexcept {
    if (!mapped_) return;
    ForgetMappedRange(mapped_);
    ::munmap(mapped_, mappedBytes_);
    mapped_ = nullptr;
    mappedBytes_ = 0;
}

std::string_view TFileBytesReader::Read(const AnsiString& path) {
    Unmap();
    std::int64_t length = 0;
    const int fd = OpenRegularForReading(path, honourLocks_, length);
    return Take(path, fd, static_cast<std::size_t>(length), 0);
}

std::string_view TFileBytesReader::Map(const AnsiString& path) {
    Unmap();
    std::int64_t length = 0;
    const int fd = OpenRegularForReading(path, honourLocks_, length);
    const auto size = static_cast<std::size_t>(length);
    return Take(path, fd, size, size);
}

std::string_view TFileBytesReader::Take(const AnsiString& path, int fd, std::size_t size, std::size_t usedFrom) {
    if (!honourLocks_ && size >= kMappedFileBytes) {
        // Only the pages from `usedFrom` on are made at once: the part before it has been
        // looked at already, and a page made costs more here than reading it did.
        const std::string_view mapped = MapWhole(fd, size, usedFrom == 0);
        if (!mapped.empty()) {
#ifdef MADV_POPULATE_READ
            if (usedFrom > 0 && usedFrom < size) {
                const std::size_t page = usedFrom & ~std::size_t{4095};
                ::madvise(static_cast<char*>(mapped_) + page, size - page, MADV_POPULATE_READ);
            }
#endif
            return mapped;
        }
    }
    auto failed = [&path]() { return FileReadError("Error reading from " + path); };
    if (size > capacity_) {
        const std::size_t grown = std::max(size, capacity_ + capacity_ / 2);
        data_.reset();
        capacity_ = 0;
        try {
            // A large page's buffer is fresh memory: huge pages spare most of its faults.
            data_ = std::unique_ptr<char[], BlockDeleter>(static_cast<char*>(AllocateLargeBlock(grown)), BlockDeleter{grown});
        } catch (...) {
            if (honourLocks_) UnlockFileRange(fd, 0, static_cast<std::int64_t>(size));
            ::close(fd);
            throw;
        }
        capacity_ = grown;
    }
    bool ok = ::lseek(fd, 0, SEEK_SET) == 0;
    const std::size_t done = ok ? ReadUpTo(fd, data_.get(), size, ok) : 0;
    if (honourLocks_) UnlockFileRange(fd, 0, static_cast<std::int64_t>(size));
    ::close(fd);
    if (!ok) throw failed();
    return {data_.get(), done};
}

std::string_view TFileBytesReader::MapWhole(int fd, std::size_t size, bool populate) {
    InstallBusErrorHandler();
    void* block = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | (populate ? MAP_POPULATE : 0), fd, 0);
    if (block == MAP_FAILED) return {};
    if (KeepMappedRange(block, size) < 0) {
        ::munmap(block, size);
        return {};
    }
    ::close(fd);
    mapped_ = block;
    mappedBytes_ = size;
    return {static_cast<const char*>(block), size};
}

std::optional<std::string_view> TFileBytesReader::ScanThenRead(const AnsiString& path, std::size_t overlap,
                                                               const ScanPiece& scan) {
    if (honourLocks_) {
        const std::string_view bytes = Read(path);
        if (scan(bytes, 0, true)) return bytes;
        return std::nullopt;
    }
    Unmap();
    std::int64_t length = 0;
    const int fd = OpenRegularForReading(path, false, length);
    const auto size = static_cast<std::size_t>(length);
    scannedSize_ = size;
    if (size <= kFileReadBlockBytes) {
        const std::string_view bytes = Take(path, fd, size, 0);
        if (scan(bytes, 0, true)) return bytes;
        return std::nullopt;
    }
    overlap = std::min(overlap, kFileReadBlockBytes / 2);
    if (size >= kMappedFileBytes) {
        // A large file is looked at where it lies in the system's cache: copying it piece by
        // piece costs more than the look itself.
        // Made whole at once: the look reads every page, and a fault per few pages costs more.
        const std::string_view mapped = MapWhole(fd, size, true);
        if (!mapped.empty()) {
            for (std::size_t at = 0; at < size;) {
                const std::size_t from = at == 0 ? 0 : at - overlap;
                const std::size_t end = std::min(size, at + kFileReadBlockBytes);
                if (scan(mapped.substr(from, end - from), from, end == size)) return mapped;
                at = end;
            }
            Unmap();
            return std::nullopt;
        }
    }
    if (!scanBuffer_) scanBuffer_ = std::make_unique_for_overwrite<char[]>(kFileReadBlockBytes * 2);
    char* const buffer = scanBuffer_.get();
    std::size_t carried = 0;  // the bytes before `at` kept at the buffer's start
    std::size_t at = 0;       // the place in the file of the next byte read
    bool ok = true;
    while (true) {
        const std::size_t got = ReadUpTo(fd, buffer + carried, std::min(kFileReadBlockBytes, size - at), ok);
        if (!ok) {
            ::close(fd);
            throw FileReadError("Error reading from " + path);
        }
        const std::size_t piece = carried + got;
        const bool last = got == 0 || at + got >= size;
        bool whole = false;
        try {
            whole = scan({buffer, piece}, at - carried, last);
        } catch (...) {
            ::close(fd);
            throw;
        }
        if (whole) return Take(path, fd, size, at - carried);
        at += got;
        if (last) break;
        carried = std::min(overlap, piece);
        std::memmove(buffer, buffer + piece - carried, carried);
    }
    ::close(fd);
    return std::nullopt;
}

TFileContent::TFileContent(const AnsiString& path) {
    try {
        ReadLockedFile(path, [&](int fd, std::size_t size, bool& ok) {
            if (size >= kLargeBlockBytes) {
                // On huge pages from its first byte, and read into without being zeroed first.
                block_ = static_cast<char*>(AllocateLargeBlock(size));
                blockBytes_ = size;
                view_ = {block_, ReadUpTo(fd, block_, size, ok)};
            } else {
                read_.resize(size);
                read_.resize(ReadUpTo(fd, read_.data(), size, ok));
                view_ = read_;
            }
        });
    } catch (...) {
        // A constructor that raises runs no destructor.
        FreeLargeBlock(block_, blockBytes_);
        throw;
    }
}

TFileContent::~TFileContent() { FreeLargeBlock(block_, blockBytes_); }

void WriteWholeFile(std::string_view text, const AnsiString& path, TWrittenFile* written) {
    try {
        AtomicFile file(Native(path), {});
        file.Write(text.data(), text.size());
        file.Commit();
        if (written) *written = file.Written();
    } catch (const std::system_error& e) {
        errno = e.code().value();
        throw FileWriteError("Error writing to " + path);
    }
}

struct StreamedFileWriter::Impl {
    AtomicFile file;
    explicit Impl(const std::string& target) : file(target, {}) {}
};

StreamedFileWriter::StreamedFileWriter(const AnsiString& path) : path_(path) {
    try {
        impl_ = std::make_unique<Impl>(Native(path));
    } catch (const std::system_error& e) {
        errno = e.code().value();
        throw FileWriteError("Error writing to " + path);
    }
}

StreamedFileWriter::~StreamedFileWriter() = default;

void StreamedFileWriter::Write(std::string_view bytes) {
    try {
        if (!impl_) throw std::system_error(EBADF, std::generic_category());
        impl_->file.Write(bytes.data(), bytes.size());
    } catch (const std::system_error& e) {
        errno = e.code().value();
        throw FileWriteError("Error writing to " + path_);
    }
}

void StreamedFileWriter::Commit() {
    try {
        if (!impl_) throw std::system_error(EBADF, std::generic_category());
        impl_->file.Commit();
        written_ = impl_->file.Written();
        impl_.reset();
    } catch (const std::system_error& e) {
        errno = e.code().value();
        throw FileWriteError("Error writing to " + path_);
    }
}

struct BatchedFileWriter::Impl {
    struct Pending {
        AnsiString path;
        std::unique_ptr<AtomicFile> file;
    };
    std::vector<Pending> pending;
};

BatchedFileWriter::BatchedFileWriter() : impl_(std::make_unique<Impl>()) {}
BatchedFileWriter::~BatchedFileWriter() = default;

void BatchedFileWriter::Write(const AnsiString& path, std::string_view bytes, std::optional<unsigned> newFileMode) {
    try {
        std::optional<mode_t> mode;
        if (newFileMode) mode = static_cast<mode_t>(*newFileMode);
        auto file = std::make_unique<AtomicFile>(Native(path), AtomicFile::Options{mode});
        file->Write(bytes.data(), bytes.size());
        file->StartWriteBack();
        impl_->pending.push_back({path, std::move(file)});
    } catch (const std::system_error&) {
        throw FileWriteError("Error writing to " + path);
    }
}

std::size_t BatchedFileWriter::Pending() const { return impl_->pending.size(); }

std::vector<AnsiString> BatchedFileWriter::Commit() {
    std::vector<AnsiString> failed;
    std::vector<Impl::Pending> batch = std::move(impl_->pending);
    impl_->pending.clear();
    // One flush of each file system written to puts every file of the batch on the disk
    // with one journal commit; where that fails, each file is flushed on its own so that
    // the failure is known per file.
    std::vector<bool> ok(batch.size(), true);
    std::vector<dev_t> synced;
    bool eachFile = false;
    for (std::size_t i = 0; i < batch.size() && !eachFile; ++i) {
        struct stat st;
        if (fstat(batch[i].file->Fd(), &st) != 0) {
            eachFile = true;
            break;
        }
        if (std::find(synced.begin(), synced.end(), st.st_dev) != synced.end()) continue;
        if (syncfs(batch[i].file->Fd()) != 0) eachFile = true;
        synced.push_back(st.st_dev);
    }
    if (eachFile) {
        for (std::size_t i = 0; i < batch.size(); ++i) {
            try {
                batch[i].file->SyncData();
            } catch (const std::system_error&) {
                ok[i] = false;
            }
        }
    }
    std::vector<std::string> folders;
    for (std::size_t i = 0; i < batch.size(); ++i) {
        if (ok[i]) {
            try {
                const std::string folder = fs::path(batch[i].file->Target()).parent_path().string();
                batch[i].file->Commit(false, false);
                if (std::find(folders.begin(), folders.end(), folder) == folders.end()) folders.push_back(folder);
            } catch (const std::system_error&) {
                ok[i] = false;
            }
        }
        if (!ok[i]) failed.push_back(batch[i].path);
        batch[i].file.reset();
    }
    for (const std::string& folder : folders) AtomicFile::SyncFolder(folder);
    return failed;
}

void CopyFileAtomically(const AnsiString& source, const AnsiString& target) {
    try {
        CopyNativeFile(Native(source), Native(target), source);
    } catch (const std::system_error&) {
        throw FileWriteError("Error writing to " + target);
    }
}

bool LockFileWait(int fd, std::int64_t offset, std::int64_t length) {
    int mode = fcntl(fd, F_GETFL);
    if (mode < 0) return false;
    struct flock lock {};
    lock.l_type = (mode & O_ACCMODE) == O_RDONLY ? F_RDLCK : F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = offset;
    lock.l_len = length;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(gLockWaitMs.load());
    for (;;) {
        if (fcntl(fd, F_OFD_SETLK, &lock) == 0) return true;
        if (errno != EAGAIN && errno != EACCES && errno != EINTR) return false;
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(kLockRetryMs));
    }
}

bool UnlockFileRange(int fd, std::int64_t offset, std::int64_t length) {
    struct flock lock {};
    lock.l_type = F_UNLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = offset;
    lock.l_len = length;
    return fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

bool ShellFileOperation(const AnsiString& source, const AnsiString& target, int operation,
                        unsigned flags, char separator) {
    if (operation < kShellMove || operation > kShellRename || source.empty()) return false;
    std::vector<std::string> sources = SplitShellList(source, separator);
    // "dir/" names the folder itself.
    for (auto& s : sources)
        while (s.size() > 1 && s.back() == '/') s.pop_back();
    const std::vector<std::string> targets = SplitShellList(target, separator);
    if (sources.empty()) return false;
    const ShellContext ctx{operation, flags & ~kFofWantMappingHandle};

    if (operation == kShellDelete) {
        for (const auto& s : sources)
            if (!DeleteItem(ctx, s)) return false;
        return true;
    }
    if (targets.empty()) return false;
    std::error_code ec;
    if (operation == kShellRename) {
        fs::path src(sources[0]);
        fs::path dest(targets[0]);
        // A bare name renames within the source's folder.
        if (!dest.has_parent_path()) dest = src.parent_path() / dest;
        if (!fs::exists(fs::symlink_status(src, ec))) return false;
        if (fs::exists(fs::symlink_status(dest, ec))) return false;
        return ::rename(src.c_str(), dest.c_str()) == 0;
    }

    std::vector<fs::path> destinations;
    if (flags & kFofMultiDestFiles) {
        if (targets.size() < sources.size()) return false;
        destinations.assign(targets.begin(), targets.begin() + static_cast<long>(sources.size()));
    } else {
        fs::path t(targets[0]);
        bool isDir = fs::is_directory(t, ec);
        if (!isDir && sources.size() > 1) {
            fs::create_directories(t, ec);
            if (ec) return false;
            isDir = true;
        }
        for (const auto& s : sources)
            destinations.push_back(isDir ? t / fs::path(s).filename() : t);
    }
    for (std::size_t i = 0; i < sources.size(); ++i) {
        fs::path src(sources[i]);
        // The shell makes missing target folders on the way.
        if (destinations[i].has_parent_path()) fs::create_directories(destinations[i].parent_path(), ec);
        bool ok = operation == kShellCopy ? CopyItem(ctx, src, destinations[i])
                                          : MoveItem(ctx, src, destinations[i]);
        if (!ok) return false;
    }
    return true;
}

void SetShellConfirmHook(ShellConfirmHook hook) {
    std::lock_guard lock(gConfirmMutex);
    gConfirmHook = std::move(hook);
}

AnsiString ResolveShellPath(const AnsiString& path) {
    if (path.empty()) return path;
    // ".." is taken lexically, as the Windows shell parses it.
    std::error_code ec;
    fs::path full = fs::absolute(Native(path), ec);
    if (ec) return path;
    std::string normal = full.lexically_normal().string();
    if (normal.size() > 1 && normal.back() == '/') normal.pop_back();
    struct stat st;
    if (lstat(normal.c_str(), &st) != 0) return path;
    return platform::NativeToAnsiPath(normal);
}

void SetWriteFaultAfterBytes(std::optional<std::size_t> bytes) {
    gWriteFaultAfter = bytes ? static_cast<long long>(*bytes) : -1;
}

void SetLockWaitTimeout(std::chrono::milliseconds timeout) { gLockWaitMs = timeout.count(); }

bool IsOwnTempFileName(std::string_view name) {
    // ".~" <target name> "." <8 hex digits> ".tmp"
    constexpr std::size_t kTail = 1 + 8 + 4;
    if (name.size() < 2 + 1 + kTail || name.substr(0, 2) != ".~" || name.substr(name.size() - 4) != ".tmp")
        return false;
    const std::string_view hex = name.substr(name.size() - 12, 8);
    return name[name.size() - kTail] == '.' &&
           hex.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

int RemoveStaleTempFiles(const std::filesystem::path& folder, std::chrono::seconds minAge) {
    int removed = 0;
    std::error_code ec;
    fs::directory_iterator it(folder, ec), end;
    const auto now = fs::file_time_type::clock::now();
    for (; !ec && it != end; it.increment(ec)) {
        // A user's file of the same shape is no left-over: only a recorded one goes.
        std::string key;
        if (!IsOwnTempFile(it->path(), &key)) continue;
        std::error_code timeError;
        const auto written = fs::last_write_time(it->path(), timeError);
        if (timeError || now - written < minAge) continue;
        if (::unlink(it->path().c_str()) == 0) {
            ForgetOwnTempFile(key);
            ++removed;
        }
    }
    return removed;
}

void SetWriteProgressHook(std::function<void(std::size_t written)> hook) {
    std::lock_guard lock(gProgressMutex);
    gProgressHook = std::move(hook);
    gProgressHookSet = static_cast<bool>(gProgressHook);
}

mode_t NewFileRights() { return static_cast<mode_t>(0666 & ~CurrentUmask()); }

std::chrono::seconds StaleTempAge() { return std::chrono::seconds(gStaleAgeSeconds.load()); }

void SetStaleTempAge(std::chrono::seconds age) { gStaleAgeSeconds = age.count(); }

void SetTempFileStepHook(std::function<void(std::string_view step, const fs::path& temp)> hook) {
    std::lock_guard lock(gStepMutex);
    gStepHook = std::move(hook);
    gStepHookSet = static_cast<bool>(gStepHook);
}

void SetUnnamedTempFilesAllowed(bool allowed) { gUnnamedAllowed = allowed; }

struct NewFileWriter::Impl {
    AtomicFile file;
    Impl(const std::string& target, mode_t mode)
        : file(target, AtomicFile::Options{mode, false, false, true}) {}
};

NewFileWriter::NewFileWriter(const fs::path& target, mode_t mode)
    : impl_(std::make_unique<Impl>(target.string(), mode)) {}

NewFileWriter::~NewFileWriter() = default;

void NewFileWriter::Write(std::string_view bytes) { impl_->file.Write(bytes.data(), bytes.size()); }

void NewFileWriter::Commit() { impl_->file.Commit(); }

struct ReplacementFile::Impl {
    AtomicFile file;
    Impl(const std::string& target, bool replaceReadOnly)
        : file(target, AtomicFile::Options{std::nullopt, replaceReadOnly, true}) {}
};

ReplacementFile::ReplacementFile(const fs::path& target, bool replaceReadOnly)
    : impl_(std::make_unique<Impl>(target.string(), replaceReadOnly)) {}

ReplacementFile::~ReplacementFile() = default;

int ReplacementFile::Fd() const { return impl_->file.Fd(); }

const std::string& ReplacementFile::Target() const { return impl_->file.Target(); }

void ReplacementFile::Commit() { impl_->file.Commit(); }

} // namespace foundation
