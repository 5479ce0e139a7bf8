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
    return 0;
}

namespace {

// Where the bytes must land: a link is followed to the file it names, so the link stays.
std::filesystem::path ResolveLinks(std::filesystem::path target) {
    std::error_code ec;
    for (int depth = 0; depth < 40 && std::filesystem::is_symlink(std::filesystem::symlink_status(target, ec)); ++depth) {
        const std::filesystem::path link = std::filesystem::read_symlink(target, ec);
        if (ec) break;
        target = link.is_absolute() ? link : target.parent_path() / link;
    }
    return target;
}

} // namespace

bool TVorClient::DownloadFileSafe(const AnsiString& remotePath, const AnsiString& localPath) {
    namespace fs = std::filesystem;
    const fs::path target = ResolveLinks(NativePath(localPath));
    std::error_code ec;
    // What a killed download left behind in this folder goes first.
    foundation::RemoveStaleTempFiles(target.parent_path().empty() ? fs::path(".") : target.parent_path(),
                                     std::chrono::minutes(10));
    const AnsiString shownPath = platform::NativeToAnsiPath(target.string());
    fs::path temp;
    std::string recordKey;
    const auto dropTemp = [&] {
        if (!temp.empty()) fs::remove(temp, ec);
        foundation::ForgetOwnTempFile(recordKey);
    };
    const auto failLocal = [&](int error) {
        SetLocalError(Txt("Próba zapisania pliku na dysku nie powiodła się"), error, shownPath);
        dropTemp();
        return false;
    };
    if (target.filename().string().size() > NAME_MAX) return failLocal(ENAMETOOLONG);  // before any byte moves
    // The new content is as private as the file it replaces from its first byte: the
    // target's rights, or the owner's alone for a new file (which gets the usual rights of
    // a new file at the rename). Made here, not by the download, so that nobody else's file
    // of that name can be taken over.
    struct stat st {};
    const bool replaces = ::stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    const int fd = foundation::CreateOwnTempFile(target, replaces ? (st.st_mode & 07777) : 0600, temp, recordKey);
    if (fd < 0) return failLocal(errno);
    ::close(fd);
    const AnsiString tempName = platform::NativeToAnsiPath(temp.string());
    if (!DownloadFile(remotePath, tempName, false)) {
        dropTemp();
        if (local_) {
            // The user knows the file by the target's name, not by the temporary one.
            AnsiString text = errorText_;
            for (size_t at = 0; (at = text.find(tempName, at)) != AnsiString::npos; at += shownPath.size())
                text.replace(at, tempName.size(), shownPath);
            errorText_ = text;
        }
        return false;
    }
    // On the disk before it takes the target's name.
    const int again = ::open(temp.c_str(), O_RDONLY | O_CLOEXEC);
    if (again < 0 || ::fsync(again) != 0) {
        const int error = errno;
        if (again >= 0) ::close(again);
        return failLocal(error);
    }
    if (!replaces) ::fchmod(again, foundation::NewFileRights());
    ::close(again);
    if (::rename(temp.c_str(), target.c_str()) != 0) return failLocal(errno);
    foundation::ForgetOwnTempFile(recordKey);
    // The new name is on the disk too.
    const int folder = ::open(target.parent_path().empty() ? "." : target.parent_path().c_str(),
                              O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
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
