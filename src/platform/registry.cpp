// The settings tree ("registry") kept in one SQLite file (see registry.h).
#include "platform/registry.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <iostream>
#include <map>
#include <mutex>
#include <random>
#include <thread>
#include <type_traits>
#include <unordered_map>

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/error.h"
#include "platform/locations.h"

namespace platform {

namespace {

// Schema. Key 0 is the root and has no row. `fold` holds the name with letter case
// folded; `seq` keeps the order of first writing among siblings. meta.gen grows on
// every erase or rename of a key, so that other connections drop their key-id caches.
constexpr const char* kFormat = "vorlan-registry";
constexpr int kSchemaVersion = 1;
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS meta(name TEXT PRIMARY KEY, value NOT NULL);"
    "CREATE TABLE IF NOT EXISTS keys(id INTEGER PRIMARY KEY, parent INTEGER NOT NULL,"
    " name BLOB NOT NULL, fold BLOB NOT NULL, seq INTEGER NOT NULL);"
    "CREATE UNIQUE INDEX IF NOT EXISTS keys_by_name ON keys(parent, fold);"
    "CREATE INDEX IF NOT EXISTS keys_by_order ON keys(parent, seq);"
    "CREATE TABLE IF NOT EXISTS vals(key INTEGER NOT NULL, name BLOB NOT NULL,"
    " fold BLOB NOT NULL, seq INTEGER NOT NULL, type INTEGER NOT NULL, data);"
    "CREATE UNIQUE INDEX IF NOT EXISTS vals_by_name ON vals(key, fold);"
    "CREATE INDEX IF NOT EXISTS vals_by_order ON vals(key, seq);"
    "INSERT OR IGNORE INTO meta VALUES('format','vorlan-registry'),('version',1),('gen',0);";

constexpr int kBusyTimeoutMs = 10000;
constexpr int kBusyAttempts = 3;
constexpr size_t kMaxCachedKeys = 4096;

// Letter case folding: ASCII and the Polish letters of Windows-1250.
const std::array<unsigned char, 256>& FoldTable() {
    static const std::array<unsigned char, 256> table = [] {
        std::array<unsigned char, 256> t{};
        for (int i = 0; i < 256; ++i) t[i] = static_cast<unsigned char>(i);
        for (int c = 'A'; c <= 'Z'; ++c) t[c] = static_cast<unsigned char>(c - 'A' + 'a');
        const unsigned char pairs[][2] = {{0xA5, 0xB9}, {0xC6, 0xE6}, {0xCA, 0xEA},
                                          {0xA3, 0xB3}, {0xD1, 0xF1}, {0xD3, 0xF3},
                                          {0x8C, 0x9C}, {0x8F, 0x9F}, {0xAF, 0xBF}};
        for (const auto& p : pairs) t[p[0]] = p[1];
        return t;
    }();
    return table;
}

std::string Fold(std::string_view s) {
    const auto& t = FoldTable();
    std::string out(s.size(), '\0');
    for (size_t i = 0; i < s.size(); ++i) out[i] = static_cast<char>(t[static_cast<unsigned char>(s[i])]);
    return out;
}

// "\A\\B\" -> {"A", "B"}: empty parts are ignored.
std::vector<std::string_view> SplitKeyPath(std::string_view path) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('\\', start);
        if (end == std::string_view::npos) end = path.size();
        if (end > start) parts.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

std::string FoldedPath(const std::vector<std::string_view>& parts, size_t count) {
    std::string out;
    for (size_t i = 0; i < count; ++i) {
        if (i) out += '\\';
        out += Fold(parts[i]);
    }
    return out;
}

class SqlError : public Error {
public:
    SqlError(const std::string& doing, const std::string& detail, int code)
        : Error("Registry: " + doing + ": " + detail), detail_(detail), code_(code) {}
    int Code() const { return code_; }
    const std::string& Detail() const { return detail_; }
    bool Busy() const { return (code_ & 0xFF) == SQLITE_BUSY || (code_ & 0xFF) == SQLITE_LOCKED; }
    bool Damage() const { return (code_ & 0xFF) == SQLITE_NOTADB || (code_ & 0xFF) == SQLITE_CORRUPT; }

private:
    std::string detail_;
    int code_;
};

[[noreturn]] void ThrowSql(sqlite3* db, int rc, const std::string& doing) {
    const int ext = db ? sqlite3_extended_errcode(db) : rc;
    const char* msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    throw SqlError(doing, msg ? msg : "unknown error", ext ? ext : rc);
}

// A damaged file found while opening (not a database, failed check, foreign schema).
struct DamagedFile {
    std::string reason;
};

// The file of a newer program: refused and left exactly as it is.
class NewerFile : public Error {
public:
    using Error::Error;
};

// One prepared statement, reset after every use.
class Stmt {
public:
    Stmt() = default;
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;
    ~Stmt() { Finalize(); }

    void Finalize() {
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
    }

    void Prepare(sqlite3* db, const char* sql) {
        db_ = db;
        const int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr);
        if (rc != SQLITE_OK) ThrowSql(db, rc, "prepare");
    }
    Stmt& Bind(int i, int64_t v) {
        Check(sqlite3_bind_int64(stmt_, i, v));
        return *this;
    }
    // Bytes exactly; an empty text is a zero-length blob, never NULL.
    Stmt& Bind(int i, std::string_view v) {
        Check(v.empty() ? sqlite3_bind_zeroblob(stmt_, i, 0)
                        : sqlite3_bind_blob64(stmt_, i, v.data(), v.size(), SQLITE_TRANSIENT));
        return *this;
    }
    // True while a row is available.
    bool Step() {
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        sqlite3_reset(stmt_);
        ThrowSql(db_, rc, "step");
    }
    void Run() {
        Step();
        Reset();
    }
    void Reset() {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
    // For clean-up steps whose failure changes nothing (a rollback).
    void RunQuiet() {
        if (!stmt_) return;
        sqlite3_step(stmt_);
        sqlite3_reset(stmt_);
    }
    int64_t Int(int col) const { return sqlite3_column_int64(stmt_, col); }
    std::string Bytes(int col) const {
        const void* p = sqlite3_column_blob(stmt_, col);
        const int n = sqlite3_column_bytes(stmt_, col);
        return p && n > 0 ? std::string(static_cast<const char*>(p), static_cast<size_t>(n)) : std::string();
    }

private:
    void Check(int rc) {
        if (rc != SQLITE_OK) ThrowSql(db_, rc, "bind");
    }
    sqlite3* db_ = nullptr;
    sqlite3_stmt* stmt_ = nullptr;
};

// Resets a statement when a scope that stepped it ends, also by an exception.
struct ResetOnExit {
    Stmt& s;
    ~ResetOnExit() { s.Reset(); }
};

// Lists are stored as (4-byte little-endian length, bytes) per item, so that any item,
// empty or holding NUL, comes back as written.
std::string EncodeList(const std::vector<std::string>& list) {
    std::string out;
    for (const auto& item : list) {
        if (item.size() > 0xFFFFFFFFu) throw Error("Registry: list item too long");
        const uint32_t n = static_cast<uint32_t>(item.size());
        for (int b = 0; b < 4; ++b) out += static_cast<char>((n >> (8 * b)) & 0xFF);
        out += item;
    }
    return out;
}

std::optional<std::vector<std::string>> DecodeList(std::string_view data) {
    std::vector<std::string> list;
    size_t pos = 0;
    while (pos < data.size()) {
        if (data.size() - pos < 4) return std::nullopt;
        uint32_t n = 0;
        for (int b = 0; b < 4; ++b) n |= uint32_t(static_cast<unsigned char>(data[pos + b])) << (8 * b);
        pos += 4;
        if (data.size() - pos < n) return std::nullopt;
        list.emplace_back(data.substr(pos, n));
        pos += n;
    }
    return list;
}

std::mutex& NoticeMutex() {
    static std::mutex m;
    return m;
}

RegistryNoticeHook& NoticeHook() {
    static RegistryNoticeHook hook;
    return hook;
}

void Notice(const RegistryNotice& notice) {
    RegistryNoticeHook hook;
    {
        std::lock_guard lock(NoticeMutex());
        hook = NoticeHook();
    }
    if (hook)
        hook(notice);
    else
        std::cerr << notice.Text() << std::endl;
}

// Creates the missing folders of path with 0700, leaving existing ones alone.
void MakePrivateFolders(const std::filesystem::path& folder) {
    if (folder.empty()) return;
    std::error_code ec;
    if (std::filesystem::is_directory(folder, ec)) return;
    MakePrivateFolders(folder.parent_path());
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        throw Error("Registry: cannot create folder " + folder.string() + ": " + std::strerror(errno));
}

// The file is made here with 0600 so that SQLite (which copies the database's mode
// to its -wal and -shm files) never creates it world-readable. An existing file is not
// opened: closing any descriptor of it would drop the POSIX locks that other
// connections of this process hold on it.
void EnsurePrivateFile(const std::filesystem::path& file) {
    MakePrivateFolders(file.parent_path());
    struct stat st;
    if (::stat(file.c_str(), &st) == 0) return;
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (errno == EEXIST) return;
        throw Error("Registry: cannot open " + file.string() + ": " + std::strerror(errno));
    }
    ::close(fd);
}

// Which file a path names (device and inode); nullopt when there is none.
struct FileId {
    dev_t dev = 0;
    ino_t ino = 0;
    bool operator==(const FileId&) const = default;
};

std::optional<FileId> IdOf(const std::filesystem::path& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    return FileId{st.st_dev, st.st_ino};
}

// An exclusive lock on a small file beside the settings file, held while a damaged file
// is moved aside, so that processes starting together move it once. The lock file is
// never removed (removing it would let two processes lock two different files).
class AsideLock {
public:
    explicit AsideLock(const std::filesystem::path& file) {
        const std::string path = file.string() + ".lock";
        fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd_ < 0) throw Error("Registry: cannot create the lock file " + path + ": " + std::strerror(errno));
        while (::flock(fd_, LOCK_EX) != 0) {
            if (errno == EINTR) continue;
            const int err = errno;
            ::close(fd_);
            throw Error("Registry: cannot lock " + path + ": " + std::strerror(err));
        }
    }
    ~AsideLock() { ::close(fd_); }
    AsideLock(const AsideLock&) = delete;
    AsideLock& operator=(const AsideLock&) = delete;

private:
    int fd_ = -1;
};

std::string TimeStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

bool Exists(const std::string& p) {
    struct stat st;
    return ::lstat(p.c_str(), &st) == 0;
}

// Moves a damaged file (and its write-ahead log) aside; never overwrites anything.
std::filesystem::path MoveAside(const std::filesystem::path& file) {
    const std::string base = file.string() + ".damaged-" + TimeStamp();
    std::string aside = base;
    for (int n = 2; Exists(aside) || Exists(aside + "-wal"); ++n) aside = base + "-" + std::to_string(n);
    // The log and its index go first: once the file itself has left the path, another
    // process may start a fresh file there, and the log and index it makes are its own.
    const std::string wal = file.string() + "-wal";
    const bool walMoved = Exists(wal) && ::rename(wal.c_str(), (aside + "-wal").c_str()) == 0;
    ::unlink((file.string() + "-shm").c_str());  // only an index of the log, rebuilt on open
    if (::rename(file.c_str(), aside.c_str()) != 0) {
        const int err = errno;
        if (walMoved) ::rename((aside + "-wal").c_str(), wal.c_str());
        throw Error("Registry: the damaged file " + file.string() + " cannot be moved aside: " + std::strerror(err));
    }
    return aside;
}

} // namespace

namespace {
std::atomic<uint64_t> gChangeCount{0};

// Moves the change count when a write scope ends, however it ends.
struct ChangeOnExit {
    bool active;
    ~ChangeOnExit() {
        if (active) gChangeCount.fetch_add(1, std::memory_order_acq_rel);
    }
};
} // namespace

struct Registry::Impl {
    std::filesystem::path file;
    std::optional<FileId> id;  // the file the connection has open, as found at the path
    bool follow = false;       // reopen when the file at the path is replaced (Current())
    sqlite3* db = nullptr;
    std::recursive_mutex mutex;
    int depth = 0;          // Transact nesting
    int64_t knownGen = -1;  // meta.gen that the key cache belongs to
    std::unordered_map<std::string, int64_t> keyCache;  // folded path -> key id

    Stmt beginRead, beginWrite, commit, rollback;
    Stmt selGen, bumpGen;
    Stmt findKey, insKey, listKeys, renameKey, moveKey, delTreeVals, delTreeKeys;
    Stmt readVal, upsertVal, delVal, listVals;

    ~Impl() { Close(); }

    // Every cached statement with its text, prepared once when the file opens.
    std::vector<std::pair<Stmt*, std::string>> Statements() {
        const std::string tree = "WITH RECURSIVE sub(id) AS (SELECT ?1 UNION ALL"
                                 " SELECT k.id FROM keys k JOIN sub ON k.parent=sub.id) ";
        const std::string nextSeq = "(SELECT coalesce(max(seq),0)+1 FROM ";
        return {
            {&beginRead, "BEGIN"},
            {&beginWrite, "BEGIN IMMEDIATE"},
            {&commit, "COMMIT"},
            {&rollback, "ROLLBACK"},
            {&selGen, "SELECT value FROM meta WHERE name='gen'"},
            {&bumpGen, "UPDATE meta SET value=value+1 WHERE name='gen'"},
            {&findKey, "SELECT id FROM keys WHERE parent=?1 AND fold=?2"},
            {&insKey, "INSERT INTO keys(parent,name,fold,seq) VALUES(?1,?2,?3," + nextSeq + "keys WHERE parent=?1))"},
            {&listKeys, "SELECT name FROM keys WHERE parent=?1 ORDER BY seq"},
            {&renameKey, "UPDATE keys SET name=?2, fold=?3 WHERE id=?1"},
            {&moveKey, "UPDATE keys SET parent=?2, name=?3, fold=?4, seq=" + nextSeq + "keys WHERE parent=?2) WHERE id=?1"},
            {&delTreeVals, tree + "DELETE FROM vals WHERE key IN (SELECT id FROM sub)"},
            {&delTreeKeys, tree + "DELETE FROM keys WHERE id IN (SELECT id FROM sub)"},
            {&readVal, "SELECT type, data FROM vals WHERE key=?1 AND fold=?2"},
            {&upsertVal, "INSERT INTO vals(key,name,fold,seq,type,data) VALUES(?1,?2,?3," + nextSeq +
                             "vals WHERE key=?1),?4,?5) ON CONFLICT(key,fold) DO UPDATE SET type=excluded.type, data=excluded.data"},
            {&delVal, "DELETE FROM vals WHERE key=?1 AND fold=?2"},
            {&listVals, "SELECT name FROM vals WHERE key=?1 ORDER BY seq"},
        };
    }

    void Close() {
        for (auto& [stmt, sql] : Statements()) stmt->Finalize();
        if (db) sqlite3_close_v2(db);
        db = nullptr;
        id.reset();
    }

    void Exec(const char* sql, const char* doing) {
        const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) ThrowSql(db, rc, doing);
    }

    // Opens the file. Waits while other processes keep it busy (a new file being set up
    // by several at once, a long write); a damaged file is moved aside once, by whichever
    // process gets there first, and every process then opens the fresh file.
    void Open() {
        using Clock = std::chrono::steady_clock;
        const auto deadline = Clock::now() + std::chrono::milliseconds(kBusyTimeoutMs);
        std::minstd_rand rng(static_cast<unsigned>(::getpid()) ^
                             static_cast<unsigned>(Clock::now().time_since_epoch().count()));
        int damaged = 0;
        for (;;) {
            EnsurePrivateFile(file);
            const auto before = IdOf(file);
            std::string why = "the file vanished while it was being opened";
            if (before) {
                try {
                    OpenChecked();
                    // The file checked must be the one at the path, or the check proves nothing.
                    if (IdOf(file) == before) {
                        id = before;
                        return;
                    }
                    Close();
                    why = "the file was replaced while it was being opened";
                } catch (const DamagedFile& damage) {
                    Close();
                    if (++damaged > 3)
                        throw Error("Registry: cannot start a fresh settings file " + file.string() + ": " +
                                    damage.reason);
                    MoveAsideOnce(*before, damage.reason);
                    continue;
                } catch (const SqlError& e) {
                    Close();
                    // Busy: another process is setting the file up or writing. Any failure
                    // while the path changed under us (the file moved aside, a fresh one
                    // started, which SQLite may even have opened read-only) says nothing of
                    // the file now there. A new file's empty log deleted by another opener at
                    // the same moment is no fault either.
                    const bool raced = IdOf(file) != before || e.Code() == SQLITE_IOERR_DELETE_NOENT;
                    if (!e.Busy() && !raced) throw;
                    why = e.what();
                }
            }
            if (Clock::now() >= deadline) throw Error("Registry: cannot open " + file.string() + ": " + why);
            std::this_thread::sleep_for(std::chrono::milliseconds(2 + rng() % 20));
        }
    }

    // Moves the damaged file aside unless another process already did: only the very
    // file that was checked goes, never a fresh one that another process has started.
    void MoveAsideOnce(const FileId& checked, const std::string& reason) {
        AsideLock lock(file);
        if (IdOf(file) != checked) return;
        const auto aside = MoveAside(file);
        Notice({file.string(), reason, aside.string()});
    }

    // True when the path no longer names the file this connection has open.
    bool Replaced() const { return !id || IdOf(file) != id; }

    // For the registry of Current(): a file replaced under the program (moved aside by
    // another process, restored from a backup) is opened anew, never between the writes
    // of one transaction.
    void Follow() {
        if (!follow || (db && !Replaced())) return;
        Close();
        keyCache.clear();
        knownGen = -1;
        const ChangeOnExit changed{true};
        Open();
    }

    // Closes the connection unless it is in use; the next call opens it again.
    void CloseIfIdle() {
        std::unique_lock lock(mutex, std::try_to_lock);
        if (!lock.owns_lock() || depth > 0) return;
        Close();
        keyCache.clear();
        knownGen = -1;
    }

    void OpenChecked() {
        const int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
        if (rc != SQLITE_OK) {
            const std::string msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
            const int code = db ? sqlite3_extended_errcode(db) : rc;
            Close();
            throw SqlError("cannot open " + file.string(), msg, code);
        }
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, kBusyTimeoutMs);
        try {
            CheckAndPrepare();
        } catch (const SqlError& e) {
            Close();
            if (e.Damage()) throw DamagedFile{e.Detail()};
            throw;
        } catch (const NewerFile&) {
            // Not even a checkpoint of its log on closing: the file stays as it was found.
            sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
            Close();
            throw;
        } catch (...) {
            Close();
            throw;
        }
    }

    std::string QueryText(const char* sql) {
        Stmt s;
        s.Prepare(db, sql);
        std::string out;
        while (s.Step()) {
            if (!out.empty()) out += "; ";
            out += s.Bytes(0);
        }
        return out;
    }

    void CheckAndPrepare() {
        // Everything is checked before the first write, so that a file that is not
        // ours is moved aside exactly as it was found.
        const std::string check = QueryText("PRAGMA quick_check");
        if (check != "ok") {
            std::string detail = check.substr(0, 300);
            std::replace(detail.begin(), detail.end(), '\n', ' ');
            throw DamagedFile{"integrity check: " + detail};
        }
        const bool empty = QueryText("SELECT count(*) FROM sqlite_master") == "0";
        if (!empty) CheckFormat();
        Exec("PRAGMA journal_mode=WAL", "journal mode");
        Exec("PRAGMA synchronous=NORMAL", "synchronous");
        if (empty) {
            Exec("BEGIN IMMEDIATE", "begin");
            try {
                Exec(kSchema, "create schema");
                Exec("COMMIT", "commit");
            } catch (...) {
                sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
                throw;
            }
        }
        CheckFormat();
        try {
            PrepareAll();
        } catch (const SqlError& e) {
            if ((e.Code() & 0xFF) != SQLITE_ERROR) throw;
            throw DamagedFile{"unexpected layout: " + e.Detail()};
        }
    }

    void CheckFormat() {
        std::string format, version;
        try {
            format = QueryText("SELECT value FROM meta WHERE name='format'");
            version = QueryText("SELECT value FROM meta WHERE name='version'");
        } catch (const SqlError& e) {
            // "no such table" and the like; a busy or failing disk is no damage.
            if ((e.Code() & 0xFF) != SQLITE_ERROR) throw;
            throw DamagedFile{"not a settings file: " + e.Detail()};
        }
        if (format != kFormat) throw DamagedFile{"not a settings file of this program"};
        if (version == std::to_string(kSchemaVersion)) return;
        // A larger format number is the file of a newer program: starting afresh would
        // lose every setting it holds, so it is refused and left alone.
        const bool number = !version.empty() && version.size() < 10 &&
                            std::all_of(version.begin(), version.end(), [](char c) { return c >= '0' && c <= '9'; });
        if (number && std::stol(version) > kSchemaVersion)
            throw NewerFile("Registry: the settings file " + file.string() +
                            " was written by a newer version of the program (format " + version +
                            ", this version reads format " + std::to_string(kSchemaVersion) +
                            "); it was left as it is. Use the newer version, or move the file away to start afresh.");
        throw DamagedFile{"not a settings file of this program"};
    }

    void PrepareAll() {
        for (auto& [stmt, sql] : Statements()) stmt->Prepare(db, sql.c_str());
    }

    // --- transactions -------------------------------------------------------

    // Drops cached key ids when another connection erased or renamed keys.
    void CheckGeneration() {
        ResetOnExit r{selGen};
        const int64_t gen = selGen.Step() ? selGen.Int(0) : 0;
        if (gen != knownGen) {
            keyCache.clear();
            knownGen = gen;
        }
    }

    void Rollback() {
        if (!sqlite3_get_autocommit(db)) {
            rollback.RunQuiet();
        }
        keyCache.clear();
        knownGen = -1;
    }

    // Thrown before a commit when the path no longer names the file being written.
    struct ReplacedFile {};

    // A write about to commit must land in the file at the path, not in one that was
    // moved aside or removed meanwhile.
    void CheckStillAtPath(bool write) {
        if (write && Replaced()) throw ReplacedFile{};
    }

    std::string ReplacedMessage(const char* what) const {
        return "Registry: the settings file " + file.string() + " was replaced or removed " + what +
               "; nothing of it was written";
    }

    // Runs f inside a read (write) transaction, or inside the open Transact. The whole
    // transaction is retried when the file stayed busy beyond the timeout, and (for the
    // registry of Current()) when the file was replaced before the commit.
    template <class F>
    auto Run(bool write, F&& f) -> decltype(f()) {
        std::lock_guard lock(mutex);
        const ChangeOnExit changed{write};
        if (depth > 0) return f();
        for (int attempt = 1;; ++attempt) {
            Follow();
            if (!db) throw Error("Registry: the settings file is not open");
            try {
                (write ? beginWrite : beginRead).Run();
                CheckGeneration();
                if constexpr (std::is_void_v<decltype(f())>) {
                    f();
                    CheckStillAtPath(write);
                    commit.Run();
                    return;
                } else {
                    auto result = f();
                    CheckStillAtPath(write);
                    commit.Run();
                    return result;
                }
            } catch (const SqlError& e) {
                Rollback();
                if (!e.Busy() || attempt >= kBusyAttempts) throw;
            } catch (const ReplacedFile&) {
                Rollback();
                if (!follow || attempt >= kBusyAttempts) throw Error(ReplacedMessage("during a write"));
            } catch (...) {
                Rollback();
                throw;
            }
        }
    }

    void Transact(const std::function<void()>& body) {
        std::lock_guard lock(mutex);
        const ChangeOnExit changed{true};
        if (depth > 0) {
            // A nested call joins the outer transaction; a savepoint lets its failure
            // undo only its own writes when the outer body goes on.
            const std::string name = "nest" + std::to_string(depth);
            Exec(("SAVEPOINT " + name).c_str(), "savepoint");
            ++depth;
            try {
                body();
            } catch (...) {
                --depth;
                sqlite3_exec(db, ("ROLLBACK TO " + name + "; RELEASE " + name).c_str(), nullptr, nullptr, nullptr);
                keyCache.clear();
                knownGen = -1;
                throw;
            }
            --depth;
            Exec(("RELEASE " + name).c_str(), "release");
            return;
        }
        for (int attempt = 1;; ++attempt) {
            Follow();
            if (!db) throw Error("Registry: the settings file is not open");
            try {
                beginWrite.Run();
                CheckGeneration();
                break;
            } catch (const SqlError& e) {
                Rollback();
                if (!e.Busy() || attempt >= kBusyAttempts) throw;
            }
        }
        // The connection stays the same until the batch ends, whatever happens to the
        // file; a file replaced meanwhile fails the batch as a whole.
        depth = 1;
        try {
            body();
            depth = 0;
            if (Replaced()) throw Error(ReplacedMessage("during a batch of changes"));
            commit.Run();
        } catch (...) {
            depth = 0;
            Rollback();
            throw;
        }
    }

    // --- keys ---------------------------------------------------------------

    std::optional<int64_t> FindChild(int64_t parent, std::string_view folded) {
        ResetOnExit r{findKey};
        findKey.Bind(1, parent).Bind(2, folded);
        if (findKey.Step()) return findKey.Int(0);
        return std::nullopt;
    }

    int64_t InsertChild(int64_t parent, std::string_view name, std::string_view folded) {
        insKey.Bind(1, parent).Bind(2, name).Bind(3, folded);
        insKey.Run();
        return sqlite3_last_insert_rowid(db);
    }

    void Remember(std::string folded, int64_t id) {
        if (keyCache.size() >= kMaxCachedKeys) keyCache.clear();
        keyCache.emplace(std::move(folded), id);
    }

    // The id of the key at parts[0..count) (0 = root); created when create is set.
    std::optional<int64_t> Resolve(const std::vector<std::string_view>& parts, size_t count, bool create) {
        if (count == 0) return 0;
        std::string path = FoldedPath(parts, count);
        if (auto it = keyCache.find(path); it != keyCache.end()) return it->second;
        int64_t id = 0;
        std::string prefix;
        for (size_t i = 0; i < count; ++i) {
            const std::string folded = Fold(parts[i]);
            if (i) prefix += '\\';
            prefix += folded;
            if (auto it = keyCache.find(prefix); it != keyCache.end()) {
                id = it->second;
                continue;
            }
            if (auto child = FindChild(id, folded)) {
                id = *child;
            } else {
                if (!create) return std::nullopt;
                id = InsertChild(id, parts[i], folded);
            }
            Remember(prefix, id);
        }
        return id;
    }

    std::optional<int64_t> Resolve(std::string_view key, bool create) {
        const auto parts = SplitKeyPath(key);
        return Resolve(parts, parts.size(), create);
    }

    void KeysChanged() {
        bumpGen.Run();
        keyCache.clear();
        if (knownGen >= 0) ++knownGen;
    }

    std::vector<std::string> Names(Stmt& list, int64_t id) {
        ResetOnExit r{list};
        list.Bind(1, id);
        std::vector<std::string> names;
        while (list.Step()) names.push_back(list.Bytes(0));
        return names;
    }

    bool RenameKey(std::string_view key, std::string_view newKey) {
        const auto from = SplitKeyPath(key);
        const auto to = SplitKeyPath(newKey);
        if (from.empty() || to.empty()) return false;
        const auto source = Resolve(from, from.size(), false);
        if (!source) return false;
        const std::string fromPath = FoldedPath(from, from.size());
        const std::string toPath = FoldedPath(to, to.size());
        const std::string toName = Fold(to.back());
        if (toPath == fromPath) {
            // Same key: only the spelling of its own name changes.
            renameKey.Bind(1, *source).Bind(2, to.back()).Bind(3, toName);
            renameKey.Run();
            KeysChanged();
            return true;
        }
        // A key cannot move below itself: the subtree would be cut off from the root.
        if (toPath.size() > fromPath.size() && toPath.compare(0, fromPath.size(), fromPath) == 0 &&
            toPath[fromPath.size()] == '\\')
            return false;
        if (Resolve(to, to.size(), false)) return false;
        const int64_t parent = *Resolve(to, to.size() - 1, true);
        if (parent == *Resolve(from, from.size() - 1, false)) {
            renameKey.Bind(1, *source).Bind(2, to.back()).Bind(3, toName);
            renameKey.Run();
        } else {
            moveKey.Bind(1, *source).Bind(2, parent).Bind(3, to.back()).Bind(4, toName);
            moveKey.Run();
        }
        KeysChanged();
        return true;
    }

    // --- values -------------------------------------------------------------

    std::optional<RegValue> ReadValue(int64_t key, std::string_view name) {
        ResetOnExit r{readVal};
        readVal.Bind(1, key).Bind(2, Fold(name));
        if (!readVal.Step()) return std::nullopt;
        const int64_t type = readVal.Int(0);
        switch (type) {
            case int64_t(RegType::Dword):
                return RegValue::FromDword(static_cast<uint32_t>(readVal.Int(1)));
            case int64_t(RegType::String):
                return RegValue::FromString(readVal.Bytes(1));
            case int64_t(RegType::MultiString):
                if (auto list = DecodeList(readVal.Bytes(1))) return RegValue::FromList(std::move(*list));
                return std::nullopt;
            default:
                // Binary, and any type this program does not write, as raw bytes.
                return RegValue::FromBinary(readVal.Bytes(1));
        }
    }

    void WriteValue(int64_t key, std::string_view name, const RegValue& value) {
        upsertVal.Bind(1, key).Bind(2, name).Bind(3, Fold(name)).Bind(4, int64_t(value.type));
        switch (value.type) {
            case RegType::Dword: upsertVal.Bind(5, int64_t(value.number)); break;
            case RegType::String:
            case RegType::Binary: upsertVal.Bind(5, value.text); break;
            case RegType::MultiString: upsertVal.Bind(5, EncodeList(value.list)); break;
        }
        upsertVal.Run();
    }
};

namespace {

void CheckType(const RegValue& value) {
    switch (value.type) {
        case RegType::String:
        case RegType::Binary:
        case RegType::Dword:
        case RegType::MultiString: return;
    }
    throw Error("Registry: unknown value type " + std::to_string(static_cast<uint32_t>(value.type)));
}

} // namespace

Registry::Registry(std::filesystem::path file) : impl_(std::make_unique<Impl>()) {
    impl_->file = std::move(file);
    impl_->Open();
}

Registry::~Registry() = default;

const std::filesystem::path& Registry::File() const { return impl_->file; }

uint64_t Registry::ChangeCount() { return gChangeCount.load(std::memory_order_acquire); }

bool Registry::KeyExists(std::string_view key) {
    return impl_->Run(false, [&] { return impl_->Resolve(key, false).has_value(); });
}

void Registry::CreateKey(std::string_view key) {
    impl_->Run(true, [&] { impl_->Resolve(key, true); });
}

std::optional<RegValue> Registry::Read(std::string_view key, std::string_view name) {
    return impl_->Run(false, [&]() -> std::optional<RegValue> {
        const auto id = impl_->Resolve(key, false);
        if (!id) return std::nullopt;
        return impl_->ReadValue(*id, name);
    });
}

bool Registry::ValueExists(std::string_view key, std::string_view name) {
    return impl_->Run(false, [&] {
        const auto id = impl_->Resolve(key, false);
        if (!id) return false;
        ResetOnExit r{impl_->readVal};
        impl_->readVal.Bind(1, *id).Bind(2, Fold(name));
        return impl_->readVal.Step();
    });
}

void Registry::Write(std::string_view key, std::string_view name, const RegValue& value) {
    CheckType(value);
    impl_->Run(true, [&] { impl_->WriteValue(*impl_->Resolve(key, true), name, value); });
}

void Registry::WriteString(std::string_view key, std::string_view name, std::string_view value) {
    Write(key, name, RegValue::FromString(std::string(value)));
}

void Registry::WriteDword(std::string_view key, std::string_view name, uint32_t value) {
    Write(key, name, RegValue::FromDword(value));
}

bool Registry::DeleteValue(std::string_view key, std::string_view name) {
    return impl_->Run(true, [&] {
        const auto id = impl_->Resolve(key, false);
        if (!id) return false;
        impl_->delVal.Bind(1, *id).Bind(2, Fold(name));
        impl_->delVal.Run();
        return sqlite3_changes(impl_->db) > 0;
    });
}

bool Registry::DeleteKey(std::string_view key) {
    return impl_->Run(true, [&] {
        const auto id = impl_->Resolve(key, false);
        if (!id || *id == 0) return false;  // the root itself stays
        impl_->delTreeVals.Bind(1, *id);
        impl_->delTreeVals.Run();
        impl_->delTreeKeys.Bind(1, *id);
        impl_->delTreeKeys.Run();
        impl_->KeysChanged();
        return true;
    });
}

bool Registry::RenameKey(std::string_view key, std::string_view newKey) {
    return impl_->Run(true, [&] { return impl_->RenameKey(key, newKey); });
}

std::vector<std::string> Registry::SubKeyNames(std::string_view key) {
    return impl_->Run(false, [&] {
        const auto id = impl_->Resolve(key, false);
        return id ? impl_->Names(impl_->listKeys, *id) : std::vector<std::string>{};
    });
}

std::vector<std::string> Registry::ValueNames(std::string_view key) {
    return impl_->Run(false, [&] {
        const auto id = impl_->Resolve(key, false);
        return id ? impl_->Names(impl_->listVals, *id) : std::vector<std::string>{};
    });
}

void Registry::Transact(const std::function<void()>& body) { impl_->Transact(body); }

Registry& Registry::Current() {
    // One object per path, never destroyed: callers keep references, and a transaction
    // may be running on it. Only the object of the path in use keeps its file open.
    static std::mutex mutex;
    static std::map<std::filesystem::path, std::unique_ptr<Registry>> registries;
    static Registry* last = nullptr;
    std::lock_guard lock(mutex);
    const std::filesystem::path path = RegistryFilePath();
    auto& slot = registries[path];
    if (!slot) {
        auto fresh = std::make_unique<Registry>(path);
        fresh->impl_->follow = true;
        slot = std::move(fresh);
    }
    if (last && last != slot.get()) last->impl_->CloseIfIdle();
    if (last != slot.get()) gChangeCount.fetch_add(1, std::memory_order_acq_rel);
    last = slot.get();
    return *slot;
}

std::string RegistryNotice::Text() const {
    return "The settings file " + file + " was damaged (" + reason + "); it was moved to " + movedTo +
           " and a fresh settings file was started.";
}

void SetRegistryNoticeHook(RegistryNoticeHook hook) {
    std::lock_guard lock(NoticeMutex());
    NoticeHook() = std::move(hook);
}

} // namespace platform
