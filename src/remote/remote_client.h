// The one abstract remote client (TVorClient) behind FTP/FTPS, SFTP and WebDAV, the change events
// that successful operations raise, and the owner through which a client raises them and asks the
// user questions.
#pragma once

#include <cstdint>
#include <optional>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "foundation/ansi_string.h"
#include "remote/remote_listing.h"
#include "remote/remote_locks.h"

namespace remote {

using foundation::AnsiString;

// Server kind code passed with every change event.
enum : int { kServerFtp = 0, kServerDav = 1, kServerSftp = 2 };

// Observers of remote changes (the offline cache, the panel's cache and notifier).
class TVorCacheChange {
public:
    virtual ~TVorCacheChange() = default;
    virtual void ListingReceived(int, const AnsiString& /*host*/, const TVorListItems&, const AnsiString& /*folder*/,
                                 const AnsiString& /*user*/, int /*port*/) {}
    virtual void ListingFailed(int, const AnsiString&, const AnsiString& /*folder*/, const AnsiString&, int) {}
    virtual void ItemWritten(int, const AnsiString&, bool /*complete*/, std::int64_t /*size*/, bool /*isFolder*/,
                             const AnsiString& /*path*/, const AnsiString&, int) {}
    virtual void ItemDeleted(int, const AnsiString&, bool /*quiet*/, const AnsiString& /*path*/, const AnsiString&,
                             int) {}
    virtual void ItemRenamed(int, const AnsiString&, const AnsiString& /*newPath*/, const AnsiString& /*oldPath*/,
                             const AnsiString&, int) {}
    virtual void ModeChanged(int, const AnsiString&, const AnsiString& /*digits*/, const AnsiString& /*path*/,
                             const AnsiString&, int) {}
    virtual void ItemLocked(int, const AnsiString&, bool /*depth*/, const AnsiString& /*path*/, const AnsiString&,
                            int) {}
    virtual void ItemUnlocked(int, const AnsiString&, const AnsiString& /*path*/, const AnsiString&, int) {}
};

// What a client needs of the thread that owns it.
class ClientOwner {
public:
    virtual ~ClientOwner() = default;
    // Hands a change event to the observers, on the main thread while the worker waits.
    virtual void RaiseChange(const std::function<void(TVorCacheChange&)>& event) = 0;
    // Runs a question on the main thread while the worker waits (directly when already there).
    virtual void Synchronize(const std::function<void()>& call) = 0;
    // A number that tells this owner from others (temporary upload names carry it).
    virtual std::uint64_t OwnerHandle() const = 0;
};

// An owner with no observers that runs questions directly: for short-lived clients and tests.
class DirectOwner : public ClientOwner {
public:
    void RaiseChange(const std::function<void(TVorCacheChange&)>& event) override {
        for (TVorCacheChange* o : observers) event(*o);
    }
    void Synchronize(const std::function<void()>& call) override { call(); }
    std::uint64_t OwnerHandle() const override { return handle; }
    std::vector<TVorCacheChange*> observers;
    std::uint64_t handle = 1;
};

// A peer whose certificate did not verify: what the user is shown.
struct CertificateQuestion {
    AnsiString Host;
    int Port = 0;
    AnsiString Fingerprint;  // SHA-256, lower-case hex pairs joined by ":"
    AnsiString Subject;
    AnsiString Issuer;
    AnsiString ErrorText;
    AnsiString PinnedFingerprint;  // the one the user accepted before; empty: none yet
};

// The text of a local failure: what failed, then the reason the errno gives (none for 0)
// and the path.
AnsiString LocalErrorText(const AnsiString& what, int error, const AnsiString& localPath);
// Writes the whole buffer to a local file descriptor: 0, or the errno of the failure (a
// write the disk cannot take whole ends with ENOSPC).
int WriteAllLocal(int fd, const char* data, size_t size);

// The text a client fails with when the line's time limit ran out.
bool IsTimeOutText(const AnsiString& text);

class TVorClient {
public:
    explicit TVorClient(ClientOwner& owner) : owner_(owner) {}
    virtual ~TVorClient() = default;
    TVorClient(const TVorClient&) = delete;
    TVorClient& operator=(const TVorClient&) = delete;

    AnsiString Host;
    int Port = 0;
    AnsiString Username;
    AnsiString Password;
    std::function<void(const AnsiString&)> OnStatusText;
    std::function<void(const AnsiString&, int)> OnProgress;
    std::function<void(const AnsiString&)> OnLog;

    bool IsRetryableError() const { return retryable_; }
    // The last failure happened on this computer (a local file that could not be read or
    // written), not on the server or the line: never retried, reported as local.
    bool IsLocalError() const { return local_; }
    // The last failure was the line's time limit: it moved nothing, or too little, for a
    // whole inactivity window.
    bool IsTimeOutError() const { return timedOut_; }
    bool GetLastErrorText(AnsiString& text) const {
        text = errorText_;
        return true;
    }
    AnsiString LastErrorText() const { return errorText_; }
    // Breaks off the running operation from another thread: shuts the connections down
    // so that the blocked operation fails. The worker alone frees what it holds.
    virtual void Abort() = 0;
    virtual std::unique_ptr<TVorListItems> ListFolder(const AnsiString& folder) = 0;
    virtual bool SendCommand(const AnsiString& command) = 0;
    virtual bool MakeFolder(const AnsiString& path, const AnsiString& lockToken) = 0;
    virtual bool DeleteFile(const AnsiString& path, const AnsiString& lockToken) = 0;
    virtual bool RemoveFolder(const AnsiString& path, bool emptyOnly, const AnsiString& lockToken) = 0;
    virtual bool Rename(const AnsiString& oldPath, const AnsiString& newPath, const AnsiString& lockToken,
                        bool skipLockFile) = 0;
    virtual bool ChangeMode(const AnsiString& path, const AnsiString& digits) = 0;
    virtual bool FileExists(const AnsiString& path, bool& exists) = 0;
    virtual bool FolderExists(const AnsiString& path, bool& exists) = 0;
    virtual bool ReadLock(const AnsiString& path, std::unique_ptr<TVorLock>& lock) = 0;
    virtual bool Lock(const AnsiString& path, const TVorLock& lock) = 0;
    virtual bool Unlock(const AnsiString& path, const AnsiString& lockToken) = 0;
    virtual bool DownloadFile(const AnsiString& remotePath, const AnsiString& localPath, bool resume) = 0;
    virtual bool UploadFile(const AnsiString& remotePath, const AnsiString& localPath, const AnsiString& lockToken,
                            bool resume) = 0;
    // Through a temporary file beside the target (same folder, so the same file system),
    // flushed and renamed over it: the old file stays whole on any failure. Refused before
    // it starts when the record of the program's temporary files cannot be written. With
    // `modified` (seconds since 1970, UTC) the new file gets that time of last change,
    // through its descriptor.
    virtual bool DownloadFileSafe(const AnsiString& remotePath, const AnsiString& localPath,
                                  std::optional<std::int64_t> modified = std::nullopt);
    // Opens the local file a download writes with these open flags: the safe download's own
    // temporary file when localPath is its target (O_TRUNC empties it, O_APPEND goes to its
    // end), else the file at localPath, created with 0644. A read-only file of the user's is
    // opened all the same (a download replaces the file asked for, which keeps its rights).
    // -1 with errno set on failure.
    int OpenDownloadTarget(const AnsiString& localPath, int flags);
    // Through a temporary remote name renamed over the target; the live file is never
    // deleted before the new content is in place under its name. Stale temporary files of
    // killed safe uploads in the folder are removed afterwards.
    virtual bool UploadFileSafe(const AnsiString& remotePath, const AnsiString& localPath,
                                const AnsiString& lockToken);
    // Puts an uploaded temporary file in place of the target. A server that will not rename
    // over an existing file gets the live file moved aside first and back when the new one
    // cannot take its place. On failure the live file stays and the error names the
    // temporary file.
    bool PutInPlace(const AnsiString& temporary, const AnsiString& target, const AnsiString& lockToken);

protected:
    void SetError(const AnsiString& text, bool retryable) {
        errorText_ = text;
        retryable_ = retryable;
        local_ = false;
        timedOut_ = IsTimeOutText(text);
    }
    // A local failure: what failed, why (from the errno) and which local file.
    void SetLocalError(const AnsiString& what, int error, const AnsiString& localPath) {
        SetError(LocalErrorText(what, error, localPath), false);
        local_ = true;
    }
    void ClearError() { SetError({}, false); }
    // The last failure, whatever its text, was the line's time limit.
    void MarkTimeOut() { timedOut_ = true; }
    void Status(const AnsiString& text) const {
        if (OnStatusText) OnStatusText(text);
    }
    void Log(const AnsiString& line) const {
        if (OnLog) OnLog(line);
    }
    void Progress(const AnsiString& text, int percent) const {
        if (OnProgress) OnProgress(text, percent);
    }
    // Says in the log how many entries a listing left out for their unsafe names, and why.
    void LogLeftOutNames(const TVorListItems& list) const;
    // Raises a change event through the owner.
    void Raise(const std::function<void(TVorCacheChange&)>& event) { owner_.RaiseChange(event); }
    // The name of the temporary file of a safe upload, in the target's folder.
    AnsiString SafeUploadName(const AnsiString& remotePath) const;
    // Deletes temporary files of our own safe-upload pattern in the target's folder whose
    // last change is well before the target's (killed uploads; live ones keep changing).
    void RemoveStaleSafeUploads(const AnsiString& target);

    ClientOwner& owner_;

private:
    AnsiString errorText_;
    bool retryable_ = false;
    bool local_ = false;
    bool timedOut_ = false;
    int downloadFd_ = -1;     // the safe download's temporary file while it runs
    AnsiString downloadFor_;  // that download's target
};

// The low-speed limit of every protocol, as curl's: a transfer that moves fewer bytes of
// payload (file data, listings) a second than this over the whole inactivity limit ends.
inline constexpr int kLowSpeedLimit = 1;

// Progress of one transfer, reported at most every 150 ms.
class TransferProgress {
public:
    void Reset(std::int64_t expected, std::int64_t offset);
    // Adds a block and reports when due.
    void Add(std::int64_t bytes, const std::function<void(const AnsiString&, int)>& report);
    std::int64_t Moved() const { return moved_; }
    std::int64_t Expected() const { return expected_; }
    std::int64_t Offset() const { return offset_; }

private:
    std::int64_t expected_ = -1, offset_ = 0, moved_ = 0, start_ = 0, lastShown_ = 0;
};

// A name of our safe uploads' temporary files: "vxsafupl", digits, "_", nine digits, ".tmp".
bool IsSafeUploadTempName(std::string_view name);
// How long a temporary file of a safe upload must have stood unchanged to count as left over.
inline constexpr double kStaleSafeUploadDays = 1.0 / 24;

// The SHA-256 fingerprint of DER bytes as lower-case hex pairs joined by ":".
AnsiString Sha256Fingerprint(const unsigned char* data, size_t size);
// The hex SHA-256 of a local file (tests and checks of transfers); empty when unreadable.
std::string FileSha256(const AnsiString& localPath);

} // namespace remote
