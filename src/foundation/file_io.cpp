// Whole-file reading and writing, byte-range locks, shell file operations, full paths.
#include "foundation/file_io.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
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
#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <QStandardPaths>

#include "platform/ansi_text.h"
#include "platform/locations.h"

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
constexpr auto kStaleTempAge = std::chrono::minutes(10);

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

std::string RandomHex(int digits) {
    static thread_local std::mt19937_64 rng{std::random_device{}() ^
                                            (static_cast<std::uint64_t>(getpid()) << 32)};
    static const char hex[] = "0123456789abcdef";
    std::string s;
    std::uint64_t v = rng();
    for (int i = 0; i < digits; ++i, v >>= 4) s += hex[v & 15];
    return s;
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
    RemoveStaleTempFiles(dir, kStaleTempAge);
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

// A file written beside its target and renamed over it once complete, so the target is
// always either the old content or the new one. Invariant: fd_ >= 0 until Commit or the
// destructor; the temporary file is removed unless Commit renamed it.
class AtomicFile {
public:
    // newFileMode: permissions for a target that does not exist yet (default 0666 & ~umask).
    AtomicFile(const std::string& nativeTarget, std::optional<mode_t> newFileMode) {
        target_ = ResolveWriteTarget(nativeTarget);
        struct stat st;
        const bool exists = stat(target_.c_str(), &st) == 0;
        existed_ = exists;
        if (exists) {
            if (S_ISDIR(st.st_mode)) ThrowErrno(EISDIR);
            // A read-only file stays read-only: renaming over it would bypass the flag.
            if (!(st.st_mode & S_IWUSR) || access(target_.c_str(), W_OK) != 0) ThrowErrno(EACCES);
        } else if (errno != ENOENT) {
            ThrowErrno(errno);
        }
        fs::path t(target_);
        std::string name = t.filename().string();
        if (name.empty()) ThrowErrno(EISDIR);
        // Keep the temporary name within NAME_MAX however long the target's name is.
        if (name.size() > 200) name.resize(200);
        dir_ = t.parent_path();
        name_ = std::move(name);
        RemoveStaleTempFilesOnce(dir_.empty() ? fs::path(".") : dir_);
#ifdef O_TMPFILE
        // Unnamed until complete: a write killed half-way leaves nothing in the folder.
        // Naming it later needs /proc (linkat through /proc/self/fd).
        static const bool procFds = ::access("/proc/self/fd", X_OK) == 0;
        if (procFds)
            fd_ = ::open(dir_.empty() ? "." : dir_.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
        unnamed_ = fd_ >= 0;
#endif
        if (fd_ < 0) {
            // Named for the whole write: recorded, so that only the program's own is ever
            // cleared; private until it has its rights below.
            fs::path made;
            fd_ = CreateOwnTempFile(fs::path(target_), 0600, made, recordKey_);
            if (fd_ < 0) ThrowErrno(errno);
            temp_ = made.string();
        }
        int err = 0;
        if (!unnamed_ && !exists && !newFileMode) {
            if (fchmod(fd_, NewFileRights()) != 0) err = errno;
        }
        if (exists) {
            if (fchmod(fd_, st.st_mode & 07777) != 0) err = errno;
            if (st.st_uid != geteuid() || st.st_gid != getegid()) {
                // Only possible with privileges; without them the new file is ours.
                [[maybe_unused]] int r = fchown(fd_, st.st_uid, st.st_gid);
            }
        } else if (newFileMode) {
            if (fchmod(fd_, *newFileMode & ~CurrentUmask() & 07777) != 0) err = errno;
        }
        if (err != 0) {
            // No destructor runs for a constructor that throws.
            Discard();
            ThrowErrno(err);
        }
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
            ssize_t n = ::write(fd_, data, std::min<std::size_t>(size, kWriteChunk));
            if (n < 0) {
                if (errno == EINTR) continue;
                Fail(errno);
            }
            data += n;
            size -= static_cast<std::size_t>(n);
            written_ += static_cast<std::size_t>(n);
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

    // syncData false: the caller already flushed the bytes (SyncData); syncFolder false: the
    // caller flushes the folder.
    void Commit(bool syncData = true, bool syncFolder = true) {
        if (syncData && fsync(fd_) != 0) Fail(errno);
        if (unnamed_) {
            // Give the complete file a name: straight as the target when there is none yet,
            // else a temporary name renamed over the target at once.
            const std::string self = "/proc/self/fd/" + std::to_string(fd_);
            if (!existed_ && ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, target_.c_str(), AT_SYMLINK_FOLLOW) == 0) {
                committed_ = true;
            } else if (!existed_ && errno != EEXIST) {
                Fail(errno);
            } else {
                for (int attempt = 0; attempt < 100 && temp_.empty(); ++attempt) {
                    std::string tempPath = NewTempPath();
                    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, tempPath.c_str(), AT_SYMLINK_FOLLOW) == 0)
                        temp_ = std::move(tempPath);
                    else if (errno != EEXIST) Fail(errno);
                }
                if (temp_.empty()) Fail(EEXIST);
            }
        }
        int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0) Fail(errno);
        if (!committed_) {
            if (::rename(temp_.c_str(), target_.c_str()) != 0) Fail(errno);
            committed_ = true;
            ForgetOwnTempFile(recordKey_);
            recordKey_.clear();
        }
        // Make the rename itself durable; a failure here loses nothing already written.
        if (syncFolder) SyncFolder(fs::path(target_).parent_path().string());
    }

    static void SyncFolder(const std::string& dir) {
        int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dfd >= 0) {
            fsync(dfd);
            ::close(dfd);
        }
    }

private:
    [[noreturn]] void Fail(int err) { ThrowErrno(err); }

    void Discard() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
        if (!committed_ && !temp_.empty()) ::unlink(temp_.c_str());
        if (!temp_.empty()) ForgetOwnTempFile(recordKey_);
        recordKey_.clear();
        temp_.clear();
    }

    std::string NewTempPath() const {
        std::string candidate = ".~" + name_ + "." + RandomHex(8) + ".tmp";
        return dir_.empty() ? candidate : (dir_ / candidate).string();
    }

    std::string target_;
    std::string temp_;
    std::string recordKey_;  // the record of a named temporary file (empty: none)
    fs::path dir_;
    std::string name_;
    bool unnamed_ = false;
    bool existed_ = false;
    int fd_ = -1;
    std::size_t written_ = 0;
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
        AtomicFile out(target, st.st_mode & 07777);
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

void AdviseReadBufferHugePages(void* data, std::size_t bytes) {
    constexpr std::uintptr_t kHuge = 2u << 20;
    const std::uintptr_t from = (reinterpret_cast<std::uintptr_t>(data) + kHuge - 1) & ~(kHuge - 1);
    const std::uintptr_t to = (reinterpret_cast<std::uintptr_t>(data) + bytes) & ~(kHuge - 1);
    if (to > from) ::madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
}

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

} // namespace

AnsiString ReadWholeFile(const AnsiString& path) {
    const std::string native = Native(path);
    const std::string message = "Error reading from " + path;
    // Non-blocking open: a FIFO under a document's name must not hang the program.
    int fd = ::open(native.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) throw FileReadError(message);
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        throw FileReadError(message);
    }
    const auto size = static_cast<std::int64_t>(st.st_size);
    if (!LockFileWait(fd, 0, size)) {
        ::close(fd);
        throw FileLockedError(message);
    }
    AnsiString result;
    bool ok = true;
    try {
        // A large file's buffer is backed by huge pages where the system allows: touching
        // fresh memory page by page costs more than reading the file into it.
        result.reserve(static_cast<std::size_t>(size));
        AdviseReadBufferHugePages(result.data(), result.capacity());
        result.resize(static_cast<std::size_t>(size));
        result.resize(ReadUpTo(fd, result.data(), result.size(), ok));
    } catch (...) {
        UnlockFileRange(fd, 0, size);
        ::close(fd);
        throw;
    }
    UnlockFileRange(fd, 0, size);
    ::close(fd);
    if (!ok) throw FileReadError(message);
    return result;
}

std::string_view TFileBytesReader::Read(const AnsiString& path) {
    const std::string native = Native(path);
    auto failed = [&path]() { return FileReadError("Error reading from " + path); };
    // Non-blocking open, as ReadWholeFile: a FIFO must not hang the run.
    const int fd = ::open(native.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) throw failed();
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        throw failed();
    }
    const auto size = static_cast<std::size_t>(st.st_size);
    if (honourLocks_ && !LockFileWait(fd, 0, static_cast<std::int64_t>(size))) {
        ::close(fd);
        throw FileLockedError("Error reading from " + path);
    }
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
    bool ok = true;
    const std::size_t done = ReadUpTo(fd, data_.get(), size, ok);
    if (honourLocks_) UnlockFileRange(fd, 0, static_cast<std::int64_t>(size));
    ::close(fd);
    if (!ok) throw failed();
    return {data_.get(), done};
}

void WriteWholeFile(std::string_view text, const AnsiString& path) {
    try {
        AtomicFile file(Native(path), std::nullopt);
        file.Write(text.data(), text.size());
        file.Commit();
    } catch (const std::system_error&) {
        throw FileWriteError("Error writing to " + path);
    }
}

struct StreamedFileWriter::Impl {
    AtomicFile file;
    explicit Impl(const std::string& target) : file(target, std::nullopt) {}
};

StreamedFileWriter::StreamedFileWriter(const AnsiString& path) : path_(path) {
    try {
        impl_ = std::make_unique<Impl>(Native(path));
    } catch (const std::system_error&) {
        throw FileWriteError("Error writing to " + path);
    }
}

StreamedFileWriter::~StreamedFileWriter() = default;

void StreamedFileWriter::Write(std::string_view bytes) {
    try {
        if (!impl_) throw std::system_error(EBADF, std::generic_category());
        impl_->file.Write(bytes.data(), bytes.size());
    } catch (const std::system_error&) {
        throw FileWriteError("Error writing to " + path_);
    }
}

void StreamedFileWriter::Commit() {
    try {
        if (!impl_) throw std::system_error(EBADF, std::generic_category());
        impl_->file.Commit();
        impl_.reset();
    } catch (const std::system_error&) {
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
        auto file = std::make_unique<AtomicFile>(Native(path), mode);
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

// ---- the program's own temporary files and their record ----
namespace {

std::string RecordKey(const struct stat& st) {
    return std::to_string(static_cast<std::uint64_t>(st.st_dev)) + "-" +
           std::to_string(static_cast<std::uint64_t>(st.st_ino));
}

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

} // namespace

mode_t NewFileRights() { return static_cast<mode_t>(0666 & ~CurrentUmask()); }

fs::path OwnTempRecordFolder() { return platform::SettingsFolder() / "OwnTemporaryFiles"; }

std::string RecordOwnTempFile(int fd, const fs::path& path) {
    const int saved = errno;  // a missing record is no failure of the caller's
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        errno = saved;
        return {};
    }
    const fs::path folder = OwnTempRecordFolder();
    std::error_code ec;
    fs::create_directories(folder, ec);
    ::chmod(folder.c_str(), 0700);
    const std::string key = RecordKey(st);
    const fs::path entry = folder / key;
    const int out = ::open(entry.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    bool ok = out >= 0;
    if (ok) {
        ok = WriteAllTo(out, fs::absolute(path, ec).lexically_normal().string() + "\n");
        if (::close(out) != 0) ok = false;
        if (!ok) ::unlink(entry.c_str());
    }
    errno = saved;
    return ok ? key : std::string();
}

void ForgetOwnTempFile(const std::string& key) {
    if (key.empty() || key.find('/') != std::string::npos) return;
    ::unlink((OwnTempRecordFolder() / key).c_str());
}

int CreateOwnTempFile(const fs::path& target, mode_t mode, fs::path& made, std::string& key) {
    std::string name = target.filename().string();
    if (name.empty()) {
        errno = EISDIR;
        return -1;
    }
    if (name.size() > 200) name.resize(200);  // within NAME_MAX however long the target's name is
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path candidate = target.parent_path() / (".~" + name + "." + RandomHex(8) + ".tmp");
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode & 07777);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return -1;
        }
        // The umask may have taken rights away; never adds any beyond `mode`.
        if (::fchmod(fd, mode & 07777) != 0) {
            const int error = errno;
            ::close(fd);
            ::unlink(candidate.c_str());
            errno = error;
            return -1;
        }
        made = candidate;
        key = RecordOwnTempFile(fd, candidate);
        return fd;
    }
    errno = EEXIST;
    return -1;
}

bool IsOwnTempFile(const fs::path& path, std::string* key) {
    const std::string name = path.filename().string();
    if (!IsOwnTempFileName(name)) return false;
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) return false;
    const int in = ::open((OwnTempRecordFolder() / RecordKey(st)).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (in < 0) return false;
    std::string recorded;
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(in, buffer, sizeof buffer)) > 0) recorded.append(buffer, static_cast<size_t>(n));
    ::close(in);
    while (!recorded.empty() && recorded.back() == '\n') recorded.pop_back();
    // The same inode under the same random name: the folder may have moved since.
    if (fs::path(recorded).filename().string() != name) return false;
    if (key) *key = RecordKey(st);
    return true;
}

} // namespace foundation
