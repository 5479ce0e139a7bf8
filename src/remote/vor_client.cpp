// The shared parts of the remote clients: safe transfers, temporary names, progress.
#include "remote/vor_client.h"

#include <cstdio>
#include <filesystem>
#include <ctime>
#include <fstream>
#include <sys/time.h>

#include <openssl/evp.h>

#include "foundation/files.h"
#include "foundation/net_status.h"
#include "remote/remote_text.h"

namespace remote {

// The download goes to a local temporary file first, so a transfer that fails halfway leaves
// localPath as it was. Only a complete download is moved into place.
bool TVorClient::DownloadFileSafe(const AnsiString& remotePath, const AnsiString& localPath) {
    const AnsiString temp = foundation::MakeTempFileName();
    bool ok = DownloadFile(remotePath, temp, false);
    if (ok) {
        std::error_code ec;
        std::filesystem::rename(NativePath(temp), NativePath(localPath), ec);
        if (ec) {
            // A rename across file systems cannot work: copy the bytes instead.
            std::filesystem::copy_file(NativePath(temp), NativePath(localPath),
                                       std::filesystem::copy_options::overwrite_existing, ec);
        }
        // Here ec holds the result of the last attempt, because a successful copy clears the
        // rename's error. The false marks the failure as not retryable.
        if (ec) {
            SetError(Txt("Próba zapisania pliku na dysku nie powiodła się"), false);
            ok = false;
        }
    }
    // After a rename the temporary name is already gone. This line matters after a copy or a
    // failed download, which can leave the file behind.
    foundation::DeleteFileIfExists(temp);
    return ok;
}

// Builds a name in the target's own folder, so the later rename stays within one directory. The
// owner handle and the time to the millisecond keep names apart: 14:05:09.123 gives "140509123".
AnsiString TVorClient::SafeUploadName(const AnsiString& remotePath) const {
    timeval tv{};
    gettimeofday(&tv, nullptr);
    std::tm local{};
    const time_t secs = tv.tv_sec;
    localtime_r(&secs, &local);
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%02d%02d%02d%03d", local.tm_hour, local.tm_min, local.tm_sec,
                  static_cast<int>(tv.tv_usec / 1000));
    const size_t slash = remotePath.rfind('/');
    // The slash is kept: "/www/a.html" gives "/www/". A path without a slash gives an empty folder
    // and so a bare file name.
    const AnsiString folder = slash == AnsiString::npos ? AnsiString() : remotePath.substr(0, slash + 1);
    return folder + "vxsafupl" + std::to_string(owner_.OwnerHandle()) + "_" + stamp + ".tmp";
}

// Uploads under a temporary name and then renames, so a failed upload never touches remotePath.
bool TVorClient::UploadFileSafe(const AnsiString& remotePath, const AnsiString& localPath,
                                const AnsiString& lockToken) {
    const AnsiString temp = SafeUploadName(remotePath);
    if (!UploadFile(temp, localPath, lockToken, false)) return false;
    if (Rename(temp, remotePath, lockToken, true)) return true;
    // Some servers refuse to rename over an existing file: delete it, then rename again.
    const AnsiString firstError = LastErrorText();
    // The result is ignored on purpose of the flow: the second rename decides whether the upload
    // succeeded.
    DeleteFile(remotePath, lockToken);
    if (Rename(temp, remotePath, lockToken, true)) return true;
    // The temporary file stays on the server, so the message gives its name, followed by the first
    // rename's error if it had a text.
    SetError(LastErrorText() + "\r\n" + Txt("Plik tymczasowy: ") + temp + (firstError.empty() ? "" : "\r\n" + firstError),
             IsRetryableError());
    return false;
}

void TransferProgress::Reset(std::int64_t expected, std::int64_t offset) {
    expected_ = expected;
    offset_ = offset;
    moved_ = 0;
    // Zero means not started: the clock begins with the first counted Add, not with Reset.
    start_ = 0;
    lastShown_ = 0;
}

// Reports at most once per 150 ms, though skipped calls still add their bytes. Calls at 0, 100 and
// 160 ms report at 0 and 160. An expected size of -1 turns reporting off.
void TransferProgress::Add(std::int64_t bytes, const std::function<void(const AnsiString&, int)>& report) {
    if (bytes <= 0 || expected_ == -1) return;
    const std::int64_t now = TickMs();
    if (start_ == 0) {
        start_ = now;
        // Dating the last report 300 ms back lets the first call pass the 150 ms test.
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

// Gives lowercase hex pairs joined by colons: 32 digest bytes make 95 characters.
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

// Returns plain lowercase hex without colons, or an empty string if the file cannot be opened. An
// empty file still gives a full 64-character digest.
std::string FileSha256(const AnsiString& localPath) {
    std::ifstream in(NativePath(localPath), std::ios::binary);
    if (!in) return {};
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    EVP_DigestInit_ex(ctx, EVP_sha256(), nullptr);
    std::vector<char> buffer(1 << 16);
    while (in) {
        in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        // The last, short read ends the loop but still delivers bytes, so gcount is checked rather
        // than the stream state.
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
