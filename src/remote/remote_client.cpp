// The shared parts of the remote clients (TVorClient): safe transfers, temporary names, progress.
#include "remote/remote_client.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <climits>
#include <filesystem>
#include <fstream>
#include <random>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <openssl/evp.h>

#include "foundation/file_io.h"
#include "foundation/files.h"
#include "foundation/net_status.h"
#include "platform/ansi_text.h"
#include "remote/remote_text.h"

namespace remote {

AnsiString LocalErrorText(const AnsiString& what, int error, const AnsiString& localPath) {
    if (error == 0) return what + ": " + localPath;
    AnsiString reason;
    switch (error) {
    case ENOSPC:
    case EDQUOT: reason = Txt("Brak miejsca na dysku lokalnym"); break;
    case ENAMETOOLONG: reason = Txt("Nazwa pliku lokalnego jest za długa"); break;
    case EACCES:
    case EPERM: reason = Txt("Brak uprawnień do zapisu na dysku lokalnym"); break;
    case EROFS: reason = Txt("Dysk lokalny jest tylko do odczytu"); break;
    case ENOENT:
    case ENOTDIR: reason = Txt("Lokalny folder nie istnieje"); break;
    case EISDIR: reason = Txt("Na dysku lokalnym istnieje folder o tej nazwie"); break;
    case EIO: reason = Txt("Błąd wejścia/wyjścia dysku lokalnego"); break;
    default: reason = FormatOne(Txt("Błąd dysku lokalnego (%s)"), std::strerror(error)); break;
    }
    return what + "\r\n" + reason + ": " + localPath;
}

int WriteAllLocal(int fd, const char* data, size_t size) {
    // A temporary file killed during the write must still be known as the program's own.
    foundation::NoteOwnTempFileWriting(fd, size);
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (n == 0) return ENOSPC;
        data += n;
        size -= static_cast<size_t>(n);
    }
    foundation::NoteOwnTempFileWritten(fd);
    return 0;
}

int TVorClient::OpenDownloadTarget(const AnsiString& localPath, int flags) {
    if (downloadFd_ >= 0 && localPath == downloadFor_) {
        // The safe download's own file, open since it was made: never opened again by name.
        const int fd = ::fcntl(downloadFd_, F_DUPFD_CLOEXEC, 0);
        if (fd < 0) return -1;
        const bool placed = (flags & O_TRUNC) ? ::ftruncate(fd, 0) == 0 && ::lseek(fd, 0, SEEK_SET) == 0
                            : (flags & O_APPEND) ? ::lseek(fd, 0, SEEK_END) >= 0
                                                 : true;
        if (!placed) {
            const int error = errno;
            ::close(fd);
            errno = error;
            return -1;
        }
        return fd;
    }
    const std::string path = NativePath(localPath);
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC, 0644);
    if (fd >= 0 || errno != EACCES) return fd;
    // A read-only file of the user's is replaced as a safe download replaces it, keeping its
    // rights: write permission only for as long as it takes to open it.
    const int readable = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    struct stat st {};
    if (readable < 0 || ::fstat(readable, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid() ||
        (st.st_mode & S_IWUSR)) {
        if (readable >= 0) ::close(readable);
        errno = EACCES;
        return -1;
    }
    int fd2 = -1, error = EACCES;
    if (::fchmod(readable, (st.st_mode & 07777) | S_IWUSR) == 0) {
        fd2 = ::open(("/proc/self/fd/" + std::to_string(readable)).c_str(), (flags & ~O_CREAT) | O_CLOEXEC);
        error = errno;
        ::fchmod(readable, st.st_mode & 07777);
    }
    ::close(readable);
    if (fd2 < 0) errno = error;
    return fd2;
}

bool TVorClient::DownloadFileSafe(const AnsiString& remotePath, const AnsiString& localPath,
                                  std::optional<std::int64_t> modified) {
    namespace fs = std::filesystem;
    const fs::path asked = NativePath(localPath);
    AnsiString shownPath = localPath;
    const auto failLocal = [&](const AnsiString& what, int error, const AnsiString& path) {
        SetLocalError(what, error, path);
        return false;
    };
    if (asked.filename().string().size() > NAME_MAX)  // before any byte moves
        return failLocal(Txt("Próba zapisania pliku na dysku nie powiodła się"), ENAMETOOLONG, shownPath);
    // What a killed download left behind in this folder goes first.
    foundation::RemoveStaleTempFiles(asked.parent_path().empty() ? fs::path(".") : asked.parent_path(),
                                     foundation::StaleTempAge());
    // The new content is as private as the file it replaces from its first byte; it is made,
    // written, flushed and put in place through one descriptor, so that nobody who can write
    // to the folder gets the bytes or the target by putting a link at its name. A read-only
    // target is replaced too: the user asked for this file.
    std::unique_ptr<foundation::ReplacementFile> file;
    try {
        file = std::make_unique<foundation::ReplacementFile>(asked, true);
    } catch (const foundation::OwnTempRecordError& e) {
        // Without its record a killed download's part could not be told from a user's file.
        return failLocal(Txt("Nie można zapisać spisu plików tymczasowych programu, więc pobieranie nie zostało "
                             "rozpoczęte"),
                         e.code().value(),
                         platform::NativeToAnsiPath(foundation::OwnTempRecordFolder().string()));
    } catch (const std::system_error& e) {
        return failLocal(Txt("Próba zapisania pliku na dysku nie powiodła się"), e.code().value(), shownPath);
    }
    shownPath = platform::NativeToAnsiPath(file->Target());
    downloadFd_ = file->Fd();
    downloadFor_ = shownPath;
    const bool downloaded = DownloadFile(remotePath, shownPath, false);
    downloadFd_ = -1;
    downloadFor_.clear();
    if (!downloaded) return false;  // the old file stays; the error names the target
    try {
        file->Commit();
    } catch (const foundation::TargetFolderChangedError&) {
        // Moved away or swapped for a link by someone who may write where it was.
        return failLocal(Txt("Folder pliku docelowego został w trakcie pobierania przeniesiony lub zastąpiony "
                             "dowiązaniem; pobrany plik nie został zapisany"),
                         0, shownPath);
    } catch (const std::system_error& e) {
        return failLocal(Txt("Próba zapisania pliku na dysku nie powiodła się"), e.code().value(), shownPath);
    }
    if (modified) {
        // The file just put in place, whatever stands at its path by now; a failure is of no
        // consequence.
        const timespec times[2] = {{0, UTIME_OMIT}, {static_cast<time_t>(*modified), 0}};
        ::futimens(file->Fd(), times);
    }
    return true;
}

namespace {

AnsiString TemporaryName(const AnsiString& remotePath, const char* prefix, std::uint64_t handle) {
    timeval tv{};
    gettimeofday(&tv, nullptr);
    std::tm local{};
    const time_t secs = tv.tv_sec;
    localtime_r(&secs, &local);
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%02d%02d%02d%03d", local.tm_hour, local.tm_min, local.tm_sec,
                  static_cast<int>(tv.tv_usec / 1000));
    const size_t slash = remotePath.rfind('/');
    const AnsiString folder = slash == AnsiString::npos ? AnsiString() : remotePath.substr(0, slash + 1);
    return folder + prefix + std::to_string(handle) + "_" + stamp + ".tmp";
}

bool Digits(std::string_view t) {
    if (t.empty()) return false;
    for (char c : t)
        if (c < '0' || c > '9') return false;
    return true;
}

} // namespace

bool IsSafeUploadTempName(std::string_view name) {
    constexpr std::string_view kPrefix = "vxsafupl", kSuffix = ".tmp";
    if (name.size() <= kPrefix.size() + kSuffix.size() || name.substr(0, kPrefix.size()) != kPrefix ||
        name.substr(name.size() - kSuffix.size()) != kSuffix)
        return false;
    const std::string_view middle = name.substr(kPrefix.size(), name.size() - kPrefix.size() - kSuffix.size());
    const size_t underscore = middle.find('_');
    return underscore != std::string_view::npos && Digits(middle.substr(0, underscore)) &&
           middle.size() - underscore - 1 == 9 && Digits(middle.substr(underscore + 1));
}

void TVorClient::LogLeftOutNames(const TVorListItems& list) const {
    if (list.UnsafeNamesLeftOut <= 0) return;
    Log(FormatOne(Txt("Pominięto pozycje o nazwach, których nie można bezpiecznie użyć jako nazw plików lokalnych "
                      "(nazwa pusta, \".\", \"..\" lub ze znakiem \"/\", \"\\\", NUL albo końcem wiersza): %d"),
                  std::to_string(list.UnsafeNamesLeftOut)));
}

AnsiString TVorClient::SafeUploadName(const AnsiString& remotePath) const {
    return TemporaryName(remotePath, "vxsafupl", owner_.OwnerHandle());
}

bool TVorClient::PutInPlace(const AnsiString& temporary, const AnsiString& target, const AnsiString& lockToken) {
    if (Rename(temporary, target, lockToken, true)) return true;
    const AnsiString firstError = LastErrorText();
    const bool firstRetryable = IsRetryableError();
    // Some servers will not rename over an existing file. The live file steps aside under a
    // name of its own (never our temporary-file pattern, so no clean-up takes it) and comes
    // back when the new file cannot take its place; it is deleted only once the new content
    // is there. A server that renames nothing at all fails the first step and keeps it.
    bool exists = false;
    if (!firstRetryable && FileExists(target, exists) && exists) {
        const AnsiString aside = TemporaryName(target, "vxsafold", owner_.OwnerHandle());
        if (Rename(target, aside, lockToken, true)) {
            // The FTP and SFTP clients move a ".add" companion along with a rename.
            const auto companionBack = [&] {
                bool moved = false;
                if (FileExists(aside + ".add", moved) && moved) Rename(aside + ".add", target + ".add", {}, true);
            };
            if (Rename(temporary, target, {}, true)) {
                companionBack();
                DeleteFile(aside, {});
                return true;
            }
            const AnsiString secondError = LastErrorText();
            const bool secondRetryable = IsRetryableError();
            if (Rename(aside, target, {}, true)) {
                companionBack();
                SetError(secondError + "\r\n" + Txt("Plik tymczasowy: ") + temporary, secondRetryable);
            } else {
                SetError(secondError + "\r\n" + Txt("Plik tymczasowy: ") + temporary + "\r\n" +
                             Txt("Poprzednia wersja pliku: ") + aside,
                         secondRetryable);
            }
            return false;
        }
    }
    SetError(firstError + "\r\n" + Txt("Plik tymczasowy: ") + temporary, firstRetryable);
    return false;
}

void TVorClient::RemoveStaleSafeUploads(const AnsiString& target) {
    const size_t slash = target.rfind('/');
    if (slash == AnsiString::npos) return;
    const AnsiString folder = target.substr(0, slash + 1);
    const AnsiString name = target.substr(slash + 1);
    const std::unique_ptr<TVorListItems> list = ListFolder(folder);
    if (!list) return;
    // The target was written a moment ago: its time is the server's "now", in the same
    // clock and zone as the other entries, whatever this computer's clock says.
    const int self = list->IndexOfName(name);
    if (self < 0 || list->GetItem(self)->Modified == 0) return;
    const foundation::DateTime now = list->GetItem(self)->Modified;
    for (int i = 0; i < list->Count(); ++i) {
        const TVorListItem* e = list->GetItem(i);
        if (!e->IsFile() || e->IsLink() || !IsSafeUploadTempName(e->Name) || e->Modified == 0) continue;
        if (now - e->Modified > kStaleSafeUploadDays) DeleteFile(folder + e->Name, {});
    }
}

bool TVorClient::UploadFileSafe(const AnsiString& remotePath, const AnsiString& localPath,
                                const AnsiString& lockToken) {
    const AnsiString temp = SafeUploadName(remotePath);
    if (!UploadFile(temp, localPath, lockToken, false)) return false;
    if (!PutInPlace(temp, remotePath, lockToken)) return false;
    RemoveStaleSafeUploads(remotePath);
    return true;
}

void TransferProgress::Reset(std::int64_t expected, std::int64_t offset) {
    expected_ = expected;
    offset_ = offset;
    moved_ = 0;
    start_ = 0;
    lastShown_ = 0;
}

bool IsTimeOutText(const AnsiString& text) { return text == foundation::SocketErrorText(10060); }

void TransferProgress::Add(std::int64_t bytes, const std::function<void(const AnsiString&, int)>& report) {
    if (bytes <= 0 || expected_ == -1) return;
    const std::int64_t now = TickMs();
    if (start_ == 0) {
        start_ = now;
        lastShown_ = now - 300;
    }
    moved_ += bytes;
    if (now - lastShown_ > 150) {
        lastShown_ = now;
        AnsiString text;
        int percent = 0;
        foundation::FormatTransferProgress(expected_, offset_, moved_, start_, now, text, percent);
        if (report) report(text, percent);
    }
}

AnsiString Sha256Fingerprint(const unsigned char* data, size_t size) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(data, size, digest, &length, EVP_sha256(), nullptr);
    static constexpr char kHex[] = "0123456789abcdef";
    AnsiString out;
    for (unsigned int i = 0; i < length; ++i) {
        if (i) out += ':';
        out += kHex[digest[i] >> 4];
        out += kHex[digest[i] & 15];
    }
    return out;
}

std::string FileSha256(const AnsiString& localPath) {
    std::ifstream in(NativePath(localPath), std::ios::binary);
    if (!in) return {};
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    EVP_DigestInit_ex(ctx, EVP_sha256(), nullptr);
    std::vector<char> buffer(1 << 16);
    while (in) {
        in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        if (in.gcount() > 0) EVP_DigestUpdate(ctx, buffer.data(), static_cast<size_t>(in.gcount()));
    }
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_DigestFinal_ex(ctx, digest, &length);
    EVP_MD_CTX_free(ctx);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < length; ++i) {
        out += kHex[digest[i] >> 4];
        out += kHex[digest[i] & 15];
    }
    return out;
}

} // namespace remote
