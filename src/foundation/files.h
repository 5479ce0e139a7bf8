// Files, folders and special locations: queries that never raise, whole-file load and
// save, backups, temporary and safe names, and the user's special folders.
// Paths are program text (ANSI with "&#" references), "/"-separated.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "foundation/ansi_string.h"

namespace foundation {

struct TWrittenFile;

// Existence and attributes. None of these raise.
bool FileExistsSafe(const AnsiString& path);   // exists and is not a folder
bool DirExistsSafe(const AnsiString& path);    // a folder; a trailing "/" is accepted
// "Read-only": the owner's write permission is off, or this user may not write the file.
bool IsFileReadOnly(const AnsiString& path);
bool ClearReadOnlyAttr(const AnsiString& path);  // gives the owner write permission back
// True when the file lies on a file system mounted read-only (no attribute to take away).
bool IsOnReadOnlyFileSystem(const AnsiString& path);
// True for "//server/share" forms and for paths on a network file system (NFS, SMB/CIFS,
// AFS, Coda, NCP); a path that does not exist yet is judged by its nearest existing folder.
bool IsNetworkPath(const AnsiString& path);

// Size (0 for a folder; files of 2 GiB and more give INT32_MAX) and last-write time as a
// local DOS date-time (date in the upper 16 bits); -1 when the entry cannot be read.
std::int32_t GetFileSizeSafe(const AnsiString& path);
std::int32_t GetFileAge(const AnsiString& path);
// True when the file's DOS time lies less than 2 ms from now.
bool IsFileJustWritten(const AnsiString& path);
// True when another open file (of any process) holds an advisory lock on the file.
bool IsFileInUse(const AnsiString& path);

// Whole-file load and save.
// The file's content; raises FileReadError (file_io.h) for a missing or unreadable file
// and FileLockedError after the lock time-out: a failed read is never an empty text.
AnsiString LoadFileToString(const AnsiString& path);
// Writes the text as the whole file (temporary file renamed over it). With
// clearReadOnly a read-only file is made writable first. A failure is reported through
// the file error reporter with the one designed message and gives false; a folder moved
// away or swapped for a link during the save is told as that, naming the file. `written`
// gets the file as written (file_io.h).
bool SaveStringToFile(const AnsiString& path, std::string_view text, bool clearReadOnly,
                      TWrittenFile* written = nullptr);

// SaveStringToFile for a text made in pieces: produce calls its argument with each piece,
// which goes to the file at once (the whole text is never held). Failures of the file are
// reported as SaveStringToFile reports them; an exception of produce passes on, and the
// file then stays as it was.
using TextPieceSink = std::function<void(std::string_view piece)>;
bool SaveStreamToFile(const AnsiString& path, const std::function<void(const TextPieceSink& write)>& produce,
                      TWrittenFile* written = nullptr);

// What SaveStringToFile reports when the file at `path` could not be written: the one
// message, naming the file and its folder, with the system's reason (from `systemError`, the errno of
// the failed write, else told from the file and its folder as they are now). The one-
// argument form takes errno as it stands.
void ReportSaveFailure(const AnsiString& path);
void ReportSaveFailure(const AnsiString& path, int systemError);

// How SaveStringToFile reports a failure (caption, text; ANSI): the message-box layer
// installs its error box here. Without one the message goes to the standard error.
using FileErrorReporter = std::function<void(const AnsiString& caption, const AnsiString& text)>;
void SetFileErrorReporter(FileErrorReporter reporter);

// Changes on disk.
void DeleteFileIfExists(const AnsiString& path);  // errors ignored
// Copies the source's bytes over the target unless the source is missing or the target
// was just written or is in use. Raises FileReadError/FileWriteError.
void CopyFileContent(const AnsiString& source, const AnsiString& target);
// Copies the file to its "bak." name, replacing an older backup; errors ignored.
void MakeBackupCopy(const AnsiString& path);

// Names.
AnsiString GetBackupFileName(const AnsiString& path);        // /site/bak.index.htm
AnsiString GetRemoteBackupFileName(const AnsiString& url);   // ftp://h/d/bak.x.htm
AnsiString GetRemoteSafeSaveName(const AnsiString& url);     // ftp://h/d/sec.x.htm
AnsiString MakeSafeFileName(const AnsiString& name);         // " * / \ : ? < > | -> "_"

// Special locations.
// The private per-user temporary folder, always with a trailing "/" ("/" when it cannot
// be had).
AnsiString GetTempDir();
// Creates a new empty file "vor<hex>.tmp" in GetTempDir and returns its full path; when
// none can be created, the name "vor<tick count>.tmp" there (no file made).
AnsiString MakeTempFileName();

// Windows shell folder numbers (CSIDL) that have a place on this system.
inline constexpr int kCsidlDesktop = 0x00;
inline constexpr int kCsidlPersonal = 0x05;
inline constexpr int kCsidlMyMusic = 0x0d;
inline constexpr int kCsidlMyVideo = 0x0e;
inline constexpr int kCsidlDesktopDirectory = 0x10;
inline constexpr int kCsidlTemplates = 0x15;
inline constexpr int kCsidlAppData = 0x1a;
inline constexpr int kCsidlLocalAppData = 0x1c;
inline constexpr int kCsidlMyPictures = 0x27;
inline constexpr int kCsidlProfile = 0x28;
// The folder of a shell folder number, no trailing "/"; empty for a number with no
// equivalent here (Windows, system, program files, ...).
AnsiString GetSpecialFolderPath(int csidl);
AnsiString GetMyDocumentsDir();
// No drive letters here: the Windows drive is empty (so drive + "/path" is the path), and
// the drive queries give the designed "none" answers.
AnsiString GetWindowsDrive();
char GetFirstFixedDrive();
char GetDriveLetter(int number);
AnsiString GetWindowsUserName();
// The author named in reports: the AuthorName option, else the logged user's name.
AnsiString ReportAuthorName();

} // namespace foundation
