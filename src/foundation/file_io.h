// Whole-file reading and writing, byte-range locks, the shell's file operations and the
// full form of a path. Paths are program text (ANSI with "&#" references), "/"-separated.
#pragma once

#include <filesystem>
#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <system_error>
#include <vector>

#include "foundation/ansi_string.h"
#include "foundation/large_blocks.h"

namespace foundation {

// "Error reading from <path>": the file could not be opened or read.
class FileReadError : public Error {
public:
    using Error::Error;
};

// A read that waited the whole lock time-out for another program's lock. Same message
// as any failed read; the type tells the two apart.
class FileLockedError : public FileReadError {
public:
    using FileReadError::FileReadError;
};

// "Error writing to <path>": the file was not replaced; whatever it held before is whole.
class FileWriteError : public Error {
public:
    using Error::Error;
};

// The whole content of the file. Waits up to the lock time-out (15 s) while another
// program holds a conflicting lock on the file. Raises FileReadError for a missing or
// unreadable file or one that is not a plain file, FileLockedError when the wait ran out.
AnsiString ReadWholeFile(const AnsiString& path);

// The whole content of a file for one reading, read as ReadWholeFile reads it (a lock of
// another program waited for), a large file into a block on huge pages that is not zeroed
// before the read. Raises as ReadWholeFile.
class TFileContent {
public:
    explicit TFileContent(const AnsiString& path);
    ~TFileContent();
    TFileContent(const TFileContent&) = delete;
    TFileContent& operator=(const TFileContent&) = delete;
    std::string_view View() const { return view_; }

private:
    AnsiString read_;
    char* block_ = nullptr;
    std::size_t blockBytes_ = 0;
    std::string_view view_;
};

// The size of the blocks ReadFileInBlocks hands over.
inline constexpr std::size_t kFileReadBlockBytes = std::size_t{256} << 10;

// The content of the file handed to `take` in order, a block of at most kFileReadBlockBytes
// at a time, every block read into the same buffer (valid only during the call): a large
// file read this way touches no fresh memory beyond that buffer. Waits for locks and raises
// as ReadWholeFile; an exception from `take` passes through.
void ReadFileInBlocks(const AnsiString& path, const std::function<void(std::string_view block)>& take);

// Files read one after another into one buffer that is kept and only grows, so that a
// run over many files allocates once: one open, fstat and read for each. With
// `honourLocks` a read waits for other programs' locks as ReadWholeFile does (bytes that
// will be written back must not be half of another program's write); without, a file is
// read as it stands, and a large one is mapped instead of copied (fresh memory for its
// copy costs far more than the reading): should another program shorten it meanwhile,
// the part gone reads as zero bytes. Raises as ReadWholeFile.
class TFileBytesReader {
public:
    explicit TFileBytesReader(bool honourLocks) : honourLocks_(honourLocks) {}
    ~TFileBytesReader();
    TFileBytesReader(const TFileBytesReader&) = delete;
    TFileBytesReader& operator=(const TFileBytesReader&) = delete;
    // The whole content, valid until the next Read.
    std::string_view Read(const AnsiString& path);
    // Files of at least this size are mapped when locks are not honoured.
    static constexpr std::size_t kMappedFileBytes = std::size_t{1} << 20;
    // A look at a piece of the file: `offset` is the place of its first byte in the file,
    // `last` marks the piece that ends it. Answers true when the whole content is needed.
    using ScanPiece = std::function<bool(std::string_view piece, std::size_t offset, bool last)>;
    // The file handed to `scan` a piece at a time, read into a small buffer kept for the next
    // file, each piece starting with the last `overlap` bytes of the one before (a file of
    // one block comes whole): a scan that learns what it needs from the pieces touches no
    // memory for the whole file. When `scan` answers true the reading stops and the whole
    // content is answered as Read answers it; nullopt when it never did. Raises as Read.
    std::optional<std::string_view> ScanThenRead(const AnsiString& path, std::size_t overlap, const ScanPiece& scan);
    // The size of the file ScanThenRead looks at (known while it scans).
    std::size_t ScannedFileSize() const { return scannedSize_; }
    // The whole content as Read answers it, but a large file's pages are made only where
    // they are read: for a file scanned already, of which only a few places are looked at.
    std::string_view Map(const AnsiString& path);
    // Lets go of the file mapped last (its view ends): a reader kept between runs holds no file.
    void Unmap() noexcept;

private:
    struct BlockDeleter {
        std::size_t bytes = 0;
        void operator()(char* block) const noexcept { FreeLargeBlock(block, bytes); }
    };
    // The whole content of the open file `fd` of `size` bytes, closing it; `usedFrom`: the
    // place from which on the content will be read.
    std::string_view Take(const AnsiString& path, int fd, std::size_t size, std::size_t usedFrom);
    // The open file `fd` mapped whole (its pages made at once with `populate`) and closed;
    // empty, and `fd` still open, when it cannot be.
    std::string_view MapWhole(int fd, std::size_t size, bool populate);
    bool honourLocks_;
    std::unique_ptr<char[]> scanBuffer_;
    std::unique_ptr<char[], BlockDeleter> data_{nullptr, BlockDeleter{}};
    std::size_t capacity_ = 0;
    void* mapped_ = nullptr;
    std::size_t mappedBytes_ = 0;
    std::size_t scannedSize_ = 0;
};

// The file a write left at its name, as the descriptor written through saw it at once: what
// the program wrote, never a change another program made right after.
struct TWrittenFile {
    bool known = false;
    std::uint64_t device = 0, inode = 0;
    std::int64_t modifiedNs = 0, changedNs = 0;
    std::uint64_t size = 0;  // the bytes written
};

// Makes `text` the whole content of the file at `path`, creating or replacing it. The
// bytes go to a temporary file in the same folder (unnamed with O_TMPFILE where the file
// system allows, so an interrupted write leaves nothing behind), are flushed to the disk,
// linked and renamed over the target; the target's folder is opened once and every step is
// taken relative to it, and a folder moved or swapped for a link meanwhile is refused. The
// new file keeps the old one's owner, group, permissions, ACL and extended attributes. Where
// it cannot (a file with a second name, an owner or attribute the process may not set, a
// folder it may not write), the old file is written over in place instead, its old bytes
// kept in a copy beside the settings until the new ones are on the disk (kept_old_bytes.h:
// a write killed half-way is offered by the next start); the name must still lead to that
// file before and after, else the write fails (errno ESTALE) and the file gets its old bytes
// and times back. A symbolic link is written through to its target. A file the user may not
// write (read-only) is refused. Raises FileWriteError with errno telling why; the old file
// is then untouched. `written` gets the file as written.
void WriteWholeFile(std::string_view text, const AnsiString& path, TWrittenFile* written = nullptr);

// A file written in pieces the way WriteWholeFile writes it: the pieces go to the
// temporary file as they come, Commit makes it the file at `path`. Destroyed without
// Commit, the file at `path` stays as it was. Each call raises FileWriteError.
class StreamedFileWriter {
public:
    explicit StreamedFileWriter(const AnsiString& path);
    ~StreamedFileWriter();
    StreamedFileWriter(const StreamedFileWriter&) = delete;
    StreamedFileWriter& operator=(const StreamedFileWriter&) = delete;
    void Write(std::string_view bytes);
    void Commit();
    // After Commit: the file as written.
    const TWrittenFile& Written() const { return written_; }

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    AnsiString path_;
    TWrittenFile written_;
};

// Many whole files written the way WriteWholeFile writes each, with the flushes to the
// disk gathered. Write puts the bytes into an unnamed temporary file beside the target and
// starts its write-back; Commit waits until each of them is on the disk, then renames them
// over their targets in the order written and flushes each folder once. A target is always
// its old content or the whole new one. A new target gets newFileMode (less the umask)
// when given, else 0666 less the umask; an existing one keeps its permissions. Write raises
// FileWriteError for its own file; Commit answers the paths it could not replace (those keep
// what they held). Destroyed without Commit, no target changes. Each pending file holds two
// descriptors (the file and its folder): commit every few dozen files.
class BatchedFileWriter {
public:
    BatchedFileWriter();
    ~BatchedFileWriter();
    BatchedFileWriter(const BatchedFileWriter&) = delete;
    BatchedFileWriter& operator=(const BatchedFileWriter&) = delete;
    void Write(const AnsiString& path, std::string_view bytes, std::optional<unsigned> newFileMode = std::nullopt);
    std::size_t Pending() const;
    std::vector<AnsiString> Commit();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Copies the content of `source` over `target` the way WriteWholeFile writes (temporary
// file, flush, rename). A new target gets the source's permissions, an existing one keeps
// its own. Raises FileReadError or FileWriteError.
void CopyFileAtomically(const AnsiString& source, const AnsiString& target);

// True when inner is outer itself or lies below it (links resolved): a copy must not
// write into its own source.
bool IsPathInsideFolder(const std::filesystem::path& inner, const std::filesystem::path& outer);

// Advisory byte-range locks of an open file descriptor, held per open file (so a second
// descriptor of this process conflicts too). A read lock on a descriptor opened for
// reading, a write lock otherwise. Length 0 covers the file from `offset` to its end,
// however far it grows.
// LockFileWait retries every 110 ms until the lock time-out has passed.
bool LockFileWait(int fd, std::int64_t offset, std::int64_t length);
bool UnlockFileRange(int fd, std::int64_t offset, std::int64_t length);

// Shell file operations. Operation: 1 move, 2 copy, 3 delete, 4 rename; any other value
// and an empty source do nothing and answer false. Source and Target are lists of paths
// separated by `separator` (callers pass '\0' with one path each). Answers true when
// every item succeeded and nothing was declined.
//   move/copy: a target that is an existing folder receives the sources under their own
//     names; with kFofMultiDestFiles the n-th source goes to the n-th target; several
//     sources and one missing target make that target a new folder; otherwise the target
//     is the new name. Folders are copied whole; links to folders are copied as links.
//     A target inside its source is refused.
//   delete: with kFofAllowUndo into the trash (freedesktop), else for good.
//   rename: the source gets the target's name; an existing target is refused.
// Without kFofNoConfirmation the confirmation hook is asked before a delete and before
// an existing file or folder is replaced; a "no" ends the operation with false.
enum ShellFileOp : int { kShellMove = 1, kShellCopy = 2, kShellDelete = 3, kShellRename = 4 };
inline constexpr unsigned kFofMultiDestFiles = 0x1;
inline constexpr unsigned kFofSilent = 0x4;
inline constexpr unsigned kFofRenameOnCollision = 0x8;
inline constexpr unsigned kFofNoConfirmation = 0x10;
inline constexpr unsigned kFofWantMappingHandle = 0x20;
inline constexpr unsigned kFofAllowUndo = 0x40;
inline constexpr unsigned kFofFilesOnly = 0x80;
inline constexpr unsigned kFofSimpleProgress = 0x100;
inline constexpr unsigned kFofNoConfirmMkdir = 0x200;
inline constexpr unsigned kFofNoErrorUi = 0x400;

bool ShellFileOperation(const AnsiString& source, const AnsiString& target, int operation,
                        unsigned flags, char separator);

// Asked by ShellFileOperation (operation, the path about to be deleted or replaced):
// true goes on. The user-interface layer installs a question box here; without a hook
// the operation goes on. An empty function removes the hook.
using ShellConfirmHook = std::function<bool(int operation, const AnsiString& path)>;
void SetShellConfirmHook(ShellConfirmHook hook);

// The absolute, normalised form of an existing path ("." and ".." resolved as text, doubled
// separators removed; symbolic links kept); a path that does not exist comes back as given.
AnsiString ResolveShellPath(const AnsiString& path);

// True for a name in the pattern of the temporary files the writes above make beside their
// target (".~<name>.<8 hex digits>.tmp"). A user may have a file of that shape: only the
// record (WhoseTempFile below) tells the program's own.
bool IsOwnTempFileName(std::string_view name);

// The record could not be written (its folder is read-only, the disk is full): a file made
// now could not be told from a user's once left behind. Carries the errno of the failure.
class OwnTempRecordError : public std::system_error {
public:
    using std::system_error::system_error;
};

// The target's folder is no longer the one opened when the write began (moved away, or
// swapped for a link): nothing was put in place, and nothing of ours was left in either.
class TargetFolderChangedError : public std::system_error {
public:
    using std::system_error::system_error;
};

// New content for a file, written by the caller through Fd() alone and put in place as
// WriteWholeFile puts its bytes: the temporary file beside the target is made exclusively
// (unnamed where the file system allows, else under a fresh name of our pattern, recorded),
// gets its rights, is flushed and linked through that one descriptor; its name is used only
// for the final rename, and a rename that moved anything but this file is done again. A
// symbolic link at the target is written through to the file it names. While written the
// file has the target's rights, or the owner's alone for a new one (which gets the usual
// rights of a new file when put in place). Destroyed without Commit, the target stays as it
// was. The record must be writable (else OwnTempRecordError). The folder and the old file are
// kept as WriteWholeFile keeps them (in place where they must be; the bytes are then gathered
// in a private file until Commit). Commit raises TargetFolderChangedError for a folder moved
// or swapped meanwhile. Raises std::system_error.
class ReplacementFile {
public:
    // replaceReadOnly: a target without write permission is replaced too and keeps its
    // rights (a download the user asked for); otherwise it is refused with EACCES.
    ReplacementFile(const std::filesystem::path& target, bool replaceReadOnly);
    ~ReplacementFile();
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;
    int Fd() const;
    // The file that will be replaced (links followed).
    const std::string& Target() const;
    void Commit();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// A new file written whole the same way and linked in under its name only when complete,
// never over anything that stands there (not even a link): Commit then raises EEXIST, and so
// does the constructor when the name is taken already. It gets `mode` less the umask. Raises
// std::system_error.
class NewFileWriter {
public:
    NewFileWriter(const std::filesystem::path& target, mode_t mode);
    ~NewFileWriter();
    NewFileWriter(const NewFileWriter&) = delete;
    NewFileWriter& operator=(const NewFileWriter&) = delete;
    void Write(std::string_view bytes);
    void Commit();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Creates a new temporary file beside `target`, named in the pattern IsOwnTempFileName
// knows, with O_EXCL and the permissions `mode` (the umask does not narrow them), and
// records it. Returns the open descriptor (write only) and the file's path in `made` and
// its record's key in `key` (empty when the record could not be written, errno then says
// why); -1 with errno set when no file could be made.
int CreateOwnTempFile(const std::filesystem::path& target, mode_t mode, std::filesystem::path& made,
                      std::string& key);

// The rights a new file gets: 0666 less the process umask.
mode_t NewFileRights();

// Records the temporary file open as `fd` at `path` as it stands now (its size and time of
// last change); returns the record's key (empty when nothing could be recorded, with errno
// set: the file is then never taken for the program's own). Called again after the file
// was written, it brings the record up to date.
std::string RecordOwnTempFile(int fd, const std::filesystem::path& path);

// Tells the record of a temporary file this process has open that `bytes` more are about
// to go into it through `fd` (appended, or at the descriptor's place), before they do: a
// write killed half-way leaves a file still known as the program's. The record then promises
// a size the writes may reach (at least double the file's) and a time until which they may
// change the file (a second ahead), and is written again only when a write would go beyond
// either, or half that time has passed: a few entries per file and second, however many
// writes. Does nothing for any other file.
void NoteOwnTempFileWriting(int fd, std::size_t bytes);

// Brings the record of a temporary file this process has open up to date after bytes went
// into it through `fd` (any descriptor of it), unless its promise covers the file as it is;
// does nothing for any other file.
void NoteOwnTempFileWritten(int fd);

// Drops the record (after the file was renamed over its target or removed).
void ForgetOwnTempFile(const std::string& key);

// Whose a file named in our temporary pattern is. The record (device, inode, name, and the
// size and time of last change the program left it with) decides: Program when all of it
// still matches, or the file is within what a write's promise allowed (grown from the size
// recorded, no larger than promised, last changed before the promise ran out); User when the
// record knew this file but it changed since (a user's file on a reused inode, or one the user
// wrote into it, after a killed write too); Unknown when nothing is recorded for it
// (a left-over from before the record, or one whose record could not be written). NotTemp
// for any other name and for folders.
enum class TempFileOwner { NotTemp, Program, User, Unknown };
TempFileOwner WhoseTempFile(const std::filesystem::path& path, std::string* key = nullptr);

// True when `path` is a regular file of this user named in our pattern that the record says
// this program made and left as it is: a user's file of the same shape never is. `key` gets
// the record's key.
bool IsOwnTempFile(const std::filesystem::path& path, std::string* key = nullptr);

// True for a file that must not be published: one of our temporary pattern unless the record
// says it is the user's (a partial download or save may be any other).
bool IsHeldBackTempFile(const std::filesystem::path& path);

// The folder that holds the record: one entry per file, named by its device and inode and
// holding its path, size and time of last change, beside the settings file. Each entry is
// written whole (a new file renamed over the old). A link in the folder's place is refused,
// never followed.
std::filesystem::path OwnTempRecordFolder();

// Removes from one folder (not its subfolders) the temporary files this program recorded
// as its own that were last written at least minAge ago (an interrupted save left them).
// Writes do this once per folder and process with StaleTempAge().
// Returns how many were removed.
int RemoveStaleTempFiles(const std::filesystem::path& folder, std::chrono::seconds minAge);

// How long a recorded temporary file must have stood unchanged to count as left over (ten
// minutes unless a test changed it).
std::chrono::seconds StaleTempAge();

// Test hooks.
// Called from the writing thread after each piece (at most 1 MB) of a whole-file write
// went to the temporary file, with the bytes written so far; empty removes the hook.
void SetWriteProgressHook(std::function<void(std::size_t written)> hook);
// Makes the data writes of WriteWholeFile and the copy routines fail as a full disk does
// (ENOSPC) once `bytes` bytes went into one file; nullopt switches it off.
void SetWriteFaultAfterBytes(std::optional<std::size_t> bytes);
// The time LockFileWait keeps trying (15 s unless changed).
void SetLockWaitTimeout(std::chrono::milliseconds timeout);
// Called at each step of a write through a temporary file ("created", "synced": the data
// is on the disk, "linked": the file has its temporary name, just before the rename,
// "placed": the file is in place) with that file's name (empty while it has none); a write in
// place has "created", "synced", "kept" (the old bytes' copy and record are on the disk),
// "overwriting" (the first new bytes are over the old ones), "written" (all are, on the disk)
// and "placed". Empty removes the hook.
void SetTempFileStepHook(std::function<void(std::string_view step, const std::filesystem::path& temp)> hook);
// false: temporary files are always named (as where the file system has no unnamed ones).
void SetUnnamedTempFilesAllowed(bool allowed);
// Changes StaleTempAge.
void SetStaleTempAge(std::chrono::seconds age);

} // namespace foundation
