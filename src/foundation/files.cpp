// Files, folders and special locations.
#include "foundation/paths.h"
#include "foundation/files.h"

#include <cerrno>
#include <chrono>
#include <climits>
#include <initializer_list>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <optional>
#include <random>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <time.h>
#include <unistd.h>

#include <QString>

#include "foundation/file_io.h"
#include "foundation/global_options.h"
#include "foundation/str_edit.h"
#include "platform/ansi_text.h"
#include "platform/locations.h"
#include "platform/temp_folder.h"

namespace foundation {

namespace {

// Answers questions about files and folders, loads and saves whole files, makes backup, safe and
// temporary names, and maps Windows folder numbers to the user's folders. Paths arrive as ANSI
// program text and are turned into native paths before a system call; the attribute, size and time
// queries share one stat helper. A save notes the identity of its folder first, then writes
// through the file_io layer, and on failure picks its message from that identity and the captured
// errno. Messages go to one process-wide reporter, guarded by a mutex, or to the standard error
// when none is installed. Because errno carries the reason, it is cleared before each write and
// read before other calls can change it.
std::string FilesNative(const AnsiString& path) { return platform::AnsiToNativePath(path); }

// Follows links, so a dangling link counts as missing. On false, st is not filled and must not be
// read; callers test the result first.
bool StatPath(const AnsiString& path, struct stat& st) {
    if (path.empty()) return false;
    return ::stat(FilesNative(path).c_str(), &st) == 0;
}

// Guards gReporter, which one thread may replace while another is reporting.
std::mutex gReporterMutex;
FileErrorReporter gReporter;

void ReportFileError(const AnsiString& caption, const AnsiString& text) {
    FileErrorReporter reporter;
    {
        std::lock_guard lock(gReporterMutex);
        // Copied under the lock but called after it is released: a reporter may keep a message box
        // open for long, or call SetFileErrorReporter itself, which would deadlock on this mutex.
        reporter = gReporter;
    }
    if (reporter) {
        reporter(caption, text);
        return;
    }
    std::cerr << platform::AnsiToQString(caption).toStdString() << ' '
              << platform::AnsiToQString(text).toStdString() << std::endl;
}

AnsiString FromUtf8(const char* utf8) { return platform::Utf8ToAnsi(utf8); }

// Puts the prefix after the last slash: "d/x.htm" with "bak." splits after position 1 and gives
// "d/bak.x.htm". Without a slash the prefix goes in front of the whole text.
AnsiString PrefixFileName(const AnsiString& path, const char* prefix) {
    std::size_t slash = path.rfind('/');
    if (slash == AnsiString::npos) return prefix + path;
    return path.substr(0, slash + 1) + prefix + path.substr(slash + 1);
}

// One entry of $XDG_CONFIG_HOME/user-dirs.dirs (XDG_<key>_DIR="$HOME/..." or an absolute
// path), as xdg-user-dir reads it; `fallback` under the home folder when it is not set.
std::string UserDir(const char* key, const char* fallback) {
    const std::string home = platform::HomeFolder().string();
    const std::string wanted = std::string("XDG_") + key + "_DIR=";
    std::ifstream in(platform::ConfigHome() / "user-dirs.dirs");
    std::string line;
    while (std::getline(in, line)) {
        std::size_t start = line.find_first_not_of(" \t");
        // The wanted text ends in "=", so a longer key that begins the same way does not match. A
        // line commented out with "#" fails too, as the comparison starts at the first non-blank
        // character.
        if (start == std::string::npos || line.compare(start, wanted.size(), wanted) != 0) continue;
        std::string value = line.substr(start + wanted.size());
        if (value.size() < 2 || value.front() != '"') continue;
        std::size_t close = value.find('"', 1);
        if (close == std::string::npos) continue;
        // For "$HOME/Pulpit" in quotes the closing quote is at 13, so 12 characters are taken from
        // position 1. The next step drops the five characters of $HOME and puts the home folder
        // before "/Pulpit". A value that is then neither $HOME-based nor absolute is skipped.
        value = value.substr(1, close - 1);
        if (value.rfind("$HOME", 0) == 0) value = home + value.substr(5);
        else if (value.empty() || value.front() != '/') continue;
        while (value.size() > 1 && value.back() == '/') value.pop_back();
        return value;
    }
    return home + "/" + fallback;
}

bool IsNetworkFileSystem(long type) {
    // Where long has 32 bits, a number such as 0xFF534D42 arrives negative; the cast gives back
    // the unsigned value that the case labels hold.
    switch (static_cast<unsigned long>(type)) {
    case 0x6969:      // NFS
    case 0x517B:      // SMB
    case 0xFF534D42:  // CIFS
    case 0xFE534D42:  // SMB2
    case 0x5346414F:  // AFS
    case 0x73757245:  // Coda
    case 0x564C:      // NCP
        return true;
    default:
        return false;
    }
}

} // namespace

bool FileExistsSafe(const AnsiString& path) {
    struct stat st;
    // Anything but a folder passes, so devices, pipes and sockets count as files here.
    return StatPath(path, st) && !S_ISDIR(st.st_mode);
}

bool DirExistsSafe(const AnsiString& path) {
    struct stat st;
    return StatPath(path, st) && S_ISDIR(st.st_mode);
}

bool IsFileReadOnly(const AnsiString& path) {
    struct stat st;
    if (!StatPath(path, st)) return false;
    // Both tests are needed: root passes access even when the owner's write bit is off, and a file
    // of another user may have that bit on yet refuse this user. A missing file is not read-only.
    return !(st.st_mode & S_IWUSR) || ::access(FilesNative(path).c_str(), W_OK) != 0;
}

bool ClearReadOnlyAttr(const AnsiString& path) {
    struct stat st;
    if (!StatPath(path, st)) return false;
    // The mask drops the file type bits that stat reports and keeps the permissions and special
    // bits: 0100444 becomes 0444, and with the owner's write bit 0644.
    return ::chmod(FilesNative(path).c_str(), (st.st_mode & 07777) | S_IWUSR) == 0;
}

bool IsOnReadOnlyFileSystem(const AnsiString& path) {
    struct statvfs fsInfo;
    return ::statvfs(FilesNative(path).c_str(), &fsInfo) == 0 && (fsInfo.f_flag & ST_RDONLY);
}

bool IsNetworkPath(const AnsiString& path) {
    // Judged by the text alone, before any disk access, so a "//server" form counts as a network
    // path even when nothing answers there.
    if (path.size() >= 2 && (path[0] == '/' || path[0] == '\\') && path[1] == path[0]) return true;
    if (path.empty()) return false;
    std::filesystem::path native(FilesNative(path));
    std::error_code ec;
    // Made absolute so that the walk upward passes through the current folder's parents and ends
    // at the root.
    if (native.is_relative()) native = std::filesystem::current_path(ec) / native;
    struct statfs fsInfo;
    for (;;) {
        if (::statfs(native.c_str(), &fsInfo) == 0) return IsNetworkFileSystem(fsInfo.f_type);
        if (!native.has_relative_path()) return false;
        native = native.parent_path();
    }
}

std::int32_t GetFileSizeSafe(const AnsiString& path) {
    struct stat st;
    if (!StatPath(path, st)) return -1;
    if (S_ISDIR(st.st_mode)) return 0;
    // Capped before the cast: a size of 3 GiB would otherwise turn negative and look like a
    // failure.
    return st.st_size > INT32_MAX ? INT32_MAX : static_cast<std::int32_t>(st.st_size);
}

std::int32_t GetFileAge(const AnsiString& path) {
    struct stat st;
    if (!StatPath(path, st)) return -1;
    struct tm lt;
    if (!localtime_r(&st.st_mtime, &lt)) return -1;
    int year = lt.tm_year + 1900;
    // The DOS form holds 1980 to 2107 only.
    if (year < 1980 || year > 2107) return -1;
    // Year from 1980 in 7 bits, month in 4, day in 5. 15 March 2024 gives 44 << 9 | 3 << 5 | 15 =
    // 0x586F.
    std::uint32_t date = (static_cast<std::uint32_t>(year - 1980) << 9) |
                         (static_cast<std::uint32_t>(lt.tm_mon + 1) << 5) | static_cast<std::uint32_t>(lt.tm_mday);
    // Hour in 5 bits, minute in 6, and seconds halved to fit the last 5, so an odd second is lost.
    // 13:45:30 gives 13 << 11 | 45 << 5 | 15 = 0x6DAF.
    std::uint32_t time = (static_cast<std::uint32_t>(lt.tm_hour) << 11) |
                         (static_cast<std::uint32_t>(lt.tm_min) << 5) | static_cast<std::uint32_t>(lt.tm_sec / 2);
    // From 2044 on the year sets the top bit and the result is negative though valid. Test for
    // failure with == -1, not with < 0; no real date packs to all ones, since the month never
    // reaches 15.
    return static_cast<std::int32_t>((date << 16) | time);
}

bool IsFileJustWritten(const AnsiString& path) {
    std::int32_t age = GetFileAge(path);
    // A missing file is not just written, so CopyFileContent may create a target that does not
    // exist yet.
    if (age == -1) return false;
    auto packed = static_cast<std::uint32_t>(age);
    struct tm t {};
    // The date sits 16 bits up and the year 9 bits above that, hence the shift by 25. The packed
    // year counts from 1980 and tm_year from 1900, so 80 is added: 44 becomes 124, which is 2024.
    t.tm_year = static_cast<int>((packed >> 25) & 0x7F) + 80;
    t.tm_mon = static_cast<int>((packed >> 21) & 0x0F) - 1;
    t.tm_mday = static_cast<int>((packed >> 16) & 0x1F);
    t.tm_hour = static_cast<int>((packed >> 11) & 0x1F);
    t.tm_min = static_cast<int>((packed >> 5) & 0x3F);
    t.tm_sec = static_cast<int>(packed & 0x1F) * 2;
    // Lets mktime work out whether summer time applied; the packed form does not hold it, and a
    // fixed 0 could shift the result by an hour.
    t.tm_isdst = -1;
    std::time_t written = std::mktime(&t);
    if (written == static_cast<std::time_t>(-1)) return false;
    auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::system_clock::now().time_since_epoch()).count();
    long long diff = now - static_cast<long long>(written) * 1000;
    return diff > -2 && diff < 2;
}

bool IsFileInUse(const AnsiString& path) {
    if (path.empty()) return false;
    // O_NONBLOCK keeps the open from waiting for a writer when the path is a named pipe. A file
    // that cannot be opened is reported as not in use.
    int fd = ::open(FilesNative(path).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    // The zeroed start and length make the probe cover the whole file, and open-file-description
    // lock commands require l_pid to be 0.
    struct flock probe {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    // The call only asks and takes no lock. A write lock conflicts with shared and exclusive locks
    // alike, so either kind is found; l_type comes back as F_UNLCK when nothing stands in the way.
    bool inUse = ::fcntl(fd, F_OFD_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
    ::close(fd);
    return inUse;
}

AnsiString LoadFileToString(const AnsiString& path) { return ReadWholeFile(path); }

namespace {

// The system's reason of a failed write, as far as it can be told. The write path reports
// storage errors through errno; refusals it decides itself (a read-only target) leave errno
// as it was, so those are told from the file and its folder as they are now.
int SaveFailureReason(const AnsiString& path, int captured) {
    switch (captured) {
    case ENOSPC:
    case EDQUOT:
    case EROFS:
    case EFBIG:
    case EACCES:
    case EPERM:
    case EIO:
    case ENAMETOOLONG:
    case ESTALE:
        return captured;
    default:
        break;
    }
    const std::string native = FilesNative(path);
    const std::string folder = std::filesystem::path(native).parent_path().string();
    // A bare file name has no folder part and is written into the current folder.
    const std::string probe = folder.empty() ? std::string(".") : folder;
    struct stat st;
    if (::stat(probe.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return ENOENT;
    struct statvfs fsInfo;
    // Must come before the permission test: access also fails on a read-only file system, and the
    // user would be told of missing rights instead.
    if (::statvfs(probe.c_str(), &fsInfo) == 0 && (fsInfo.f_flag & ST_RDONLY)) return EROFS;
    if (IsFileReadOnly(path) || ::access(probe.c_str(), W_OK) != 0) return EACCES;
    // Any other errno may be left over from a call that was allowed to fail.
    return 0;
}

// The reason in the program's words (Polish; the interface puts it into its language);
// empty when none is known.
AnsiString SaveFailureReasonText(int reason) {
    // Each nonzero code SaveFailureReason can return has a case here. One added there without a
    // text here would come out empty, and the message would then lack its reason.
    switch (reason) {
    case ENOSPC: return FromUtf8("Brak miejsca na dysku.");
    case EDQUOT: return FromUtf8("Przekroczono przydział miejsca na dysku.");
    case EROFS: return FromUtf8("System plików jest tylko do odczytu.");
    case EACCES:
    case EPERM: return FromUtf8("Brak uprawnień do zapisu.");
    case EFBIG: return FromUtf8("Plik jest zbyt duży.");
    case EIO: return FromUtf8("Błąd wejścia/wyjścia urządzenia.");
    case ENAMETOOLONG: return FromUtf8("Nazwa pliku jest zbyt długa.");
    case ENOENT:
    case ENOTDIR: return FromUtf8("Folder nie istnieje.");
    case ESTALE: return FromUtf8("Plik lub jego folder został w tym czasie przeniesiony albo zastąpiony przez inny program.");
    default: return {};
    }
}

// The format's "%s" filled in order (a value that holds "%s" itself is never filled again).
AnsiString FillInOrder(AnsiString format, std::initializer_list<AnsiString> values) {
    std::size_t from = 0;
    for (const AnsiString& value : values) {
        const std::size_t at = format.find("%s", from);
        // Values beyond the last "%s" are dropped. ReportSaveFailure relies on this: it passes
        // three values even when the reason is empty and the format has two places.
        if (at == AnsiString::npos) break;
        format.replace(at, 2, value);
        // Continues behind the inserted value. With "a %s b %s" and the value "x%sy", the first
        // place is at 2 and the search goes on from 6, past the "%s" inside the value.
        from = at + value.size();
    }
    return format;
}

// The folder a save writes into (links followed), as it is when the save begins.
struct SaveFolder {
    // False when the folder could not be read; device and inode then mean nothing.
    bool known = false;
    // Device and inode together identify the folder itself, whatever its name, so a new folder put
    // under the same path is told apart from the old one.
    dev_t device = 0;
    ino_t inode = 0;
};

SaveFolder SaveFolderOf(const AnsiString& path) {
    const std::filesystem::path folder = std::filesystem::path(FilesNative(path)).parent_path();
    struct stat st {};
    if (::stat(folder.empty() ? "." : folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return {};
    return {true, st.st_dev, st.st_ino};
}

// A failed save is told as the folder moved away or swapped for a link while it ran (the
// write then refuses to put anything in place), else as SaveStringToFile tells a failure.
void ReportFailedSave(const AnsiString& path, int systemError, const SaveFolder& before) {
    const SaveFolder now = SaveFolderOf(path);
    // A folder that is gone by now counts as moved. If it was already unreadable at the start
    // there is nothing to compare, and the ordinary message is used.
    if (before.known && (!now.known || now.device != before.device || now.inode != before.inode)) {
        ReportFileError(FromUtf8("Błąd!"),
                        FillInOrder(FromUtf8("Plik \"%s\" nie został zapisany: jego folder został w trakcie zapisu "
                                             "przeniesiony lub zastąpiony dowiązaniem."),
                                    {path}));
        return;
    }
    ReportSaveFailure(path, systemError);
}

} // namespace

// Call this straight after the failed write, since library calls in between may change errno.
void ReportSaveFailure(const AnsiString& path) { ReportSaveFailure(path, errno); }

void ReportSaveFailure(const AnsiString& path, int systemError) {
    // An empty reason selects the shorter format below. For a path without a slash, rfind gives
    // npos and npos + 1 wraps to 0, so the whole path is taken as the file name.
    const AnsiString reason = SaveFailureReasonText(SaveFailureReason(path, systemError));
    // The file named too: of several saved at once, the user sees which one failed.
    const AnsiString message = FillInOrder(
        FromUtf8(reason.empty()
                     ? "Błąd przy zapisie pliku \"%s\". Proszę sprawdzić, czy nazwa pliku jest poprawna lub czy "
                       "aktualny użytkownik posiada prawa do zapisu plików w katalogu \"%s\""
                     : "Błąd przy zapisie pliku \"%s\". Proszę sprawdzić, czy nazwa pliku jest poprawna lub czy "
                       "aktualny użytkownik posiada prawa do zapisu plików w katalogu \"%s\"\r\n\r\nPrzyczyna: %s"),
        {path.substr(path.rfind('/') + 1), FolderOf(path), reason});
    ReportFileError(FromUtf8("Błąd!"), message);
}

bool SaveStringToFile(const AnsiString& path, std::string_view text, bool clearReadOnly, TWrittenFile* written) {
    // Taken before the write starts; taken later, it could already describe the folder that
    // replaced the first one.
    const SaveFolder folder = SaveFolderOf(path);
    // errno tells the reason of a failed write; what stood in it before is no reason.
    errno = 0;
    try {
        // The result is not checked: if the attribute cannot be cleared, the write is still tried
        // and decides the outcome.
        if (clearReadOnly && IsFileReadOnly(path)) ClearReadOnlyAttr(path);
        WriteWholeFile(text, path, written);
        return true;
    } catch (const std::exception&) {
        // errno is read here as an argument, before the stat call inside ReportFailedSave can
        // overwrite it.
        ReportFailedSave(path, errno, folder);
        return false;
    }
}

bool SaveStreamToFile(const AnsiString& path, const std::function<void(const TextPieceSink& write)>& produce,
                      TWrittenFile* written) {
    const SaveFolder folder = SaveFolderOf(path);
    errno = 0;
    // Held as optional so that a failure to open can be told apart from one while writing, and so
    // that the writer can be destroyed before the report.
    std::optional<StreamedFileWriter> file;
    try {
        file.emplace(path);
    } catch (const std::exception&) {
        ReportSaveFailure(path, errno);
        return false;
    }
    bool failed = false;
    int reason = 0;
    produce([&](std::string_view piece) {
        // The sink has no way to tell produce to stop, so after the first failure produce runs to
        // its end and its remaining pieces are dropped.
        if (failed) return;
        try {
            // Cleared for each piece, because produce runs its own code between pieces and may
            // leave an unrelated errno behind.
            errno = 0;
            file->Write(piece);
        } catch (const FileWriteError&) {
            // Kept at once: the rest of produce and the writer's destruction may change errno
            // before the report is made.
            reason = errno;
            failed = true;
        }
    });
    try {
        errno = 0;
        // Reached only when produce returned normally, and run only when each piece was written,
        // so a partial text is never committed.
        if (!failed) file->Commit();
    } catch (const FileWriteError&) {
        reason = errno;
        failed = true;
    }
    if (failed) {
        // The writer goes first, as the reporter may hold the thread until the user closes a
        // message.
        file.reset();
        ReportFailedSave(path, reason, folder);
    } else if (written) {
        *written = file->Written();
    }
    return !failed;
}

void SetFileErrorReporter(FileErrorReporter reporter) {
    std::lock_guard lock(gReporterMutex);
    // Installing an empty function brings back the output to the standard error. A report already
    // under way finishes with the copy it took.
    gReporter = std::move(reporter);
}

void DeleteFileIfExists(const AnsiString& path) {
    // For a link to a file, unlink removes the link and leaves the file it points to. Folders are
    // left alone.
    if (FileExistsSafe(path)) ::unlink(FilesNative(path).c_str());
}

void CopyFileContent(const AnsiString& source, const AnsiString& target) {
    if (!FileExistsSafe(source)) return;
    // Returns without a message or result, so the caller cannot tell a skipped copy from a
    // finished one.
    if (IsFileJustWritten(target) || IsFileInUse(target)) return;
    CopyFileAtomically(source, target);
}

void MakeBackupCopy(const AnsiString& path) {
    if (!FileExistsSafe(path)) return;
    const AnsiString backup = GetBackupFileName(path);
    try {
        DeleteFileIfExists(backup);
        CopyFileAtomically(path, backup);
    } catch (const std::exception&) {
        // A failed backup never stops the operation that asked for it.
    }
}

AnsiString GetBackupFileName(const AnsiString& path) { return PrefixFileName(path, "bak."); }

// The name is what follows the last "/" only: remote names may hold ":", and cutting
// there would give two files one backup.
AnsiString GetRemoteBackupFileName(const AnsiString& url) { return PrefixFileName(url, "bak."); }
AnsiString GetRemoteSafeSaveName(const AnsiString& url) { return PrefixFileName(url, "sec."); }

// For a bare name, not a path, since slashes are replaced too. The length stays the same, but
// different names can become equal: "a:b" and "a?b" both give "a_b".
AnsiString MakeSafeFileName(const AnsiString& name) {
    AnsiString result = name;
    for (char& c : result)
        if (c == '"' || c == '*' || c == '/' || c == '\\' || c == ':' || c == '?' || c == '<' || c == '>' || c == '|')
            c = '_';
    return result;
}

AnsiString GetTempDir() {
    try {
        return platform::NativeToAnsiPath(platform::PrivateTempFolder().string()) + "/";
    } catch (const std::exception&) {
        // A refused private folder is never replaced by a shared one.
        return "/";
    }
}

AnsiString MakeTempFileName() {
    const AnsiString dir = GetTempDir();
    const std::string nativeDir = FilesNative(dir);
    // One generator per thread needs no lock; mixing in the process id helps to keep the sequences
    // of two processes apart.
    static thread_local std::mt19937 rng{std::random_device{}() ^ static_cast<unsigned>(getpid())};
    char hex[16];
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::snprintf(hex, sizeof hex, "%X", static_cast<unsigned>(rng()));
        std::string name = std::string("vor") + hex + ".tmp";
        // O_EXCL makes the check and the creation one step: an existing name gives EEXIST, so an
        // opened file is certainly new. Mode 0600 keeps it to this user.
        int fd = ::open((nativeDir + name).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::close(fd);
            return dir + name;
        }
        // Only a name clash is worth another try; a full disk or a missing folder would fail the
        // same way with each name.
        if (errno != EEXIST) break;
    }
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // Milliseconds of the monotonic clock cut to 32 bits, which wrap after about 49.7 days. 12 s
    // and 345000000 ns give 12345, so the name is "vor12345.tmp".
    auto tick = static_cast<std::uint32_t>(ts.tv_sec * 1000 + ts.tv_nsec / 1000000);
    return dir + "vor" + std::to_string(tick) + ".tmp";
}

// The Windows shell folders on this system:
//   desktop (0x00, 0x10)   xdg-user-dir DESKTOP    (default ~/Desktop)
//   documents (0x05)       xdg-user-dir DOCUMENTS  (default ~/Documents)
//   music, video, pictures, templates: MUSIC, VIDEOS, PICTURES, TEMPLATES
//   application data (0x1a), local application data (0x1c): $XDG_DATA_HOME
//   profile (0x28)         the home folder
// Windows, system, program-files and the other numbers have no equivalent: empty.
AnsiString GetSpecialFolderPath(int csidl) {
    std::string native;
    switch (csidl) {
    case kCsidlDesktop:
    case kCsidlDesktopDirectory: native = UserDir("DESKTOP", "Desktop"); break;
    case kCsidlPersonal: native = UserDir("DOCUMENTS", "Documents"); break;
    case kCsidlMyMusic: native = UserDir("MUSIC", "Music"); break;
    case kCsidlMyVideo: native = UserDir("VIDEOS", "Videos"); break;
    case kCsidlMyPictures: native = UserDir("PICTURES", "Pictures"); break;
    case kCsidlTemplates: native = UserDir("TEMPLATES", "Templates"); break;
    case kCsidlAppData:
    case kCsidlLocalAppData: native = platform::DataHome().string(); break;
    case kCsidlProfile: native = platform::HomeFolder().string(); break;
    default: return {};
    }
    while (native.size() > 1 && native.back() == '/') native.pop_back();
    // The trim before this stops at one character, so a folder that is the root stays "/" and does
    // not become empty.
    return platform::NativeToAnsiPath(native);
}

AnsiString GetMyDocumentsDir() {
    AnsiString dir = GetSpecialFolderPath(kCsidlPersonal);
    return dir.empty() ? platform::NativeToAnsiPath(platform::HomeFolder().string()) : dir;
}

AnsiString GetWindowsDrive() { return {}; }

char GetFirstFixedDrive() { return 'C'; }

char GetDriveLetter(int number) {
    // Numbers count from 1: 3 gives 'A' + 3 - 1 = 'C' and 26 gives 'Z'. Anything outside 1 to 26
    // falls back to 'C', the same answer as GetFirstFixedDrive.
    return number >= 1 && number <= 26 ? static_cast<char>('A' + number - 1) : 'C';
}

AnsiString GetWindowsUserName() { return GetLoggedUserName(); }

AnsiString ReportAuthorName() { return AuthorName.empty() ? GetWindowsUserName() : AuthorName; }

} // namespace foundation
