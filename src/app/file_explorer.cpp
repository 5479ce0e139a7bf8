/*
 * Holds the logic behind the file list: which entries it shows, its column settings for each
 * project, the file operations started from it, and the totals for a properties view. Paths travel
 * as AnsiString and are converted to native form where the file system is called directly. Moving,
 * restoring and renaming with companions build on RenameNoReplaceAtomic, which refuses a name
 * already taken, and they report failure through their results. Hooks kept in function-local
 * statics let other subsystems plug in, and they may be empty.
 */
#include "app/file_explorer.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QStandardPaths>

#include "documents/file_info.h"
#include "documents/file_objects.h"
#include "documents/file_utilities.h"
#include "foundation/files.h"
#include "foundation/folder_walk.h"
#include "foundation/global_options.h"
#include "foundation/settings_store.h"
#include "language/lang_text.h"
#include "language/parsers.h"
#include "platform/ansi_text.h"

namespace app {

namespace fs = std::filesystem;

namespace {

// A path ending in "/" gives an empty name, so a caller with folder paths strips the slash first,
// as MoveIntoFolder does.
AnsiString NameOf(const AnsiString& path) {
    const size_t slash = path.rfind('/');
    return slash == AnsiString::npos ? path : path.substr(slash + 1);
}

// Keeps the slash, so FolderPart followed by NameOf gives the path back: "/a/b.txt" splits into
// "/a/" and "b.txt".
AnsiString FolderPart(const AnsiString& path) {
    const size_t slash = path.rfind('/');
    return slash == AnsiString::npos ? AnsiString() : path.substr(0, slash + 1);
}

AnsiString LowerExt(const AnsiString& path) { return language::LowerText(documents::ExtractFileExtOf(path)); }

fs::path Native(const AnsiString& path) { return fs::path(platform::AnsiToNativePath(path)); }

// Looks at the entry itself and not at what it points to, so a dangling symbolic link still counts
// as present and can go to the trash.
bool Exists(const AnsiString& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(Native(path), ec));
}

AnsiString Section(const AnsiString& projectName) {
    return projectName.empty() ? AnsiString("Main") : "Projects\\" + projectName;
}

} // namespace

// Tag 5 has no case and, like other unlisted tags, gives "*", which FilterFileListItem takes as no
// filter.
AnsiString FileListFilterMasks(int tag) {
    switch (tag) {
    case 1: return foundation::HTML_Files_Filter;
    case 2: return foundation::WEB_Files_Filter;
    case 3: return foundation::GFX_Files_Filter;
    case 4: return "*.txt";
    case 6: return language::GetSchemeFileMasks();
    case 7: return foundation::QuickCustomFilter;
    default: return "*";
    }
}

// NewerThan and ExcludedFolders do not come from the settings; a caller that wants them sets them
// on the result.
TFileListOptions TFileListOptions::FromSettings(const AnsiString& listFilter) {
    TFileListOptions o;
    o.ListFilter = listFilter;
    o.HideBakFiles = foundation::HideBakFilesOnFilesList;
    o.UseIgnoredExt = foundation::UseIgnoredExtOnFileList;
    o.IgnoredExt = foundation::IgnoredExtOnFileList;
    o.FoldersVisible = foundation::Folders_visible;
    return o;
}

// The first rule that rejects an item decides. The tests work on the name and path alone, except
// the age test, which asks the disk and runs only when NewerThan is set.
bool FilterFileListItem(const AnsiString& path, bool isFolder, const TFileListOptions& o) {
    const AnsiString name = NameOf(path);
    const AnsiString lowerName = language::LowerText(name);
    const AnsiString ext = LowerExt(path);
    // A backup is known by either form, the prefix in "bak.index.html" or the extension in
    // "index.bak". Folders with such names stay visible.
    if (o.HideBakFiles && !isFolder && (lowerName.rfind("bak.", 0) == 0 || ext == ".bak")) return false;
    if (o.UseIgnoredExt && !o.IgnoredExt.empty() && !isFolder && foundation::MatchesFileMask(name, o.IgnoredExt))
        return false;
    // From here to the "~temp.htm" test the rules depend on no option and apply to folders as well
    // as files.
    if (ext == ".add") return false;
    if (lowerName == "project.tdo") return false;
    if (lowerName.find("~vrltmp") != AnsiString::npos || lowerName.find("~temp.htm") != AnsiString::npos) return false;
    const bool filtered = !o.ListFilter.empty() && o.ListFilter != "*";
    if (o.NewerThan && lowerName.find("temp") == AnsiString::npos) {
        if (ext == ".zip" && !foundation::MatchesFileMask(name, o.ListFilter.empty() ? AnsiString("*") : o.ListFilter))
            return false;
        // stat follows links, so a link is judged by the age of its target. A file whose time
        // can't be read stays in the list, as does one changed exactly at the limit.
        if (!isFolder) {
            struct stat st {};
            if (::stat(platform::AnsiToNativePath(path).c_str(), &st) == 0 && st.st_mtime < *o.NewerThan) return false;
        }
    }
    // Folders are settled here and never reach the mask test, otherwise a filter such as "*.txt"
    // would leave no folder to open.
    if (isFolder) {
        if (!o.FoldersVisible) return false;
        // An excluded folder may be stored with or without its final slash, so both spellings are
        // compared, ignoring case.
        for (const AnsiString& excluded : o.ExcludedFolders)
            if (language::SameText(path + "/", excluded) || language::SameText(path, excluded)) return false;
        return true;
    }
    // Plain files answer to the list's masks; an archive is never let through as a folder.
    if (filtered && !foundation::MatchesFileMask(name, o.ListFilter)) return false;
    return true;
}

// `current` sets how many widths are read and supplies the fallback for each one not stored. A
// direction other than 1 becomes 0.
TListColumns LoadShellListColumns(const AnsiString& projectName, const std::vector<int>& current) {
    const AnsiString section = Section(projectName);
    TListColumns c;
    c.SortColumn = foundation::ReadSettingInteger(section, "ShellListColumnSortIndex", 0);
    const int direction = foundation::ReadSettingInteger(section, "ShellListColumnSortDirection", 0);
    c.SortDirection = direction == 1 ? 1 : 0;
    for (size_t i = 0; i < current.size(); ++i)
        c.Widths.push_back(
            foundation::ReadSettingInteger(section, "ShellListColumnWidth_" + std::to_string(i), current[i]));
    return c;
}

// The section and key names must match those LoadShellListColumns reads. Sort and widths are
// written as one batch, so that they change together; stored widths past the end of c.Widths are
// left as they are.
void SaveShellListColumns(const AnsiString& projectName, const TListColumns& c) {
    const AnsiString section = Section(projectName);
    foundation::WriteSettingsAtomically([&] {
        foundation::WriteSettingInteger(section, "ShellListColumnSortIndex", c.SortColumn);
        foundation::WriteSettingInteger(section, "ShellListColumnSortDirection", c.SortDirection);
        for (size_t i = 0; i < c.Widths.size(); ++i)
            foundation::WriteSettingInteger(section, "ShellListColumnWidth_" + std::to_string(i), c.Widths[i]);
    });
}

// Walks the forbidden set and not the name, so a character repeated in the name is reported once.
// An empty result means the name holds none of them.
AnsiString ForbiddenNameCharacters(std::string_view name) {
    AnsiString found;
    for (const char c : std::string_view(kForbiddenNameCharacters))
        if (name.find(c) != std::string_view::npos) found += c;
    return found;
}

// The kernel checks the target and renames in one step, so a file that appears at `to` at the last
// moment is not overwritten.
bool RenameNoReplaceAtomic(const AnsiString& from, const AnsiString& to) {
    const std::string a = platform::AnsiToNativePath(from), b = platform::AnsiToNativePath(to);
    if (::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_NOREPLACE) == 0) return true;
    // These two errors mean that the flag or the call is unsupported. Others, such as EEXIST, are
    // the real answer, and errno is left for the caller.
    if (errno != EINVAL && errno != ENOSYS) return false;
    // File systems without the flag: a file is linked and unlinked, which never replaces.
    std::error_code ec;
    // Folders can't be hard-linked, so the target is checked first. errno is set by hand so that a
    // taken name looks the same to the caller as in the first attempt; a dangling link counts as
    // taken too.
    if (fs::is_directory(a, ec)) {
        if (fs::exists(fs::symlink_status(b, ec))) {
            errno = EEXIST;
            return false;
        }
        return std::rename(a.c_str(), b.c_str()) == 0;
    }
    // link fails when the new name exists, which gives the same refusal as the flag. The old name
    // is removed only after the new one is in place.
    if (::link(a.c_str(), b.c_str()) != 0) return false;
    return ::unlink(a.c_str()) == 0;
}

// Only the main rename decides the result. The state file and the backup follow it afterwards, and
// a companion that can't be moved neither undoes the rename nor turns the result to false.
bool RenameFileWithCompanions(const AnsiString& from, const AnsiString& to) {
    if (!RenameNoReplaceAtomic(from, to)) return false;
    auto companion = [](const AnsiString& oldOne, const AnsiString& newOne) {
        // Must come before the delete: with equal names the next line would remove the very
        // companion that is to be kept.
        if (oldOne == newOne) return;
        // A companion left over at the new name would make the rename refuse, and without one to
        // replace it, it would attach itself to a file it does not belong to.
        foundation::DeleteFileIfExists(newOne);
        if (foundation::FileExistsSafe(oldOne)) RenameNoReplaceAtomic(oldOne, newOne);
    };
    companion(documents::StateFileName(from), documents::StateFileName(to));
    companion(foundation::GetBackupFileName(from), foundation::GetBackupFileName(to));
    return true;
}

// O_EXCL makes the call fail if the name exists, so an existing file is never emptied. The
// process's umask narrows the 0666 mode.
bool CreateEmptyFile(const AnsiString& path) {
    const int fd = ::open(platform::AnsiToNativePath(path).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    return ::close(fd) == 0;
}

bool MoveToTrash(const std::vector<AnsiString>& paths) {
    // Qt puts an item into a "files" folder below the working folder when it cannot make
    // the home trash: make sure it can.
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    std::error_code ec;
    if (data.isEmpty()) return false;
    const fs::path trash = fs::path(data.toStdString()) / "Trash";
    // Only the parent folder is made here; an error is ignored, because moving the items below
    // then reports the failure.
    fs::create_directories(fs::path(data.toStdString()), ec);
    // A "Trash" that is no real folder, a symbolic link included, ends the call before anything is
    // moved.
    if (fs::exists(fs::symlink_status(trash, ec)) && !fs::is_directory(fs::symlink_status(trash, ec))) return false;
    bool all = true;
    // A path that no longer exists is skipped without counting as a failure, and one failed item
    // does not stop the rest.
    for (const AnsiString& path : paths) {
        if (!Exists(path)) continue;
        if (!QFile::moveToTrash(QFile::decodeName(QByteArray::fromStdString(platform::AnsiToNativePath(path)))))
            all = false;
    }
    return all;
}

// Returns the paths that stayed where they were, spelled as they were passed in; an empty result
// means that all were moved.
std::vector<AnsiString> MoveIntoFolder(const std::vector<AnsiString>& paths, const AnsiString& folder) {
    std::vector<AnsiString> left;
    AnsiString target = folder;
    // The final slash lets the target be compared with FolderPart and makes the prefix test stop
    // at whole names: moving "/a/b" into "/a/bc/" is allowed, into "/a/b/" or "/a/b/c/" it is not.
    if (!target.empty() && target.back() != '/') target += '/';
    for (const AnsiString& path : paths) {
        AnsiString source = path;
        while (source.size() > 1 && source.back() == '/') source.pop_back();
        const AnsiString to = target + NameOf(source);
        // Never into itself or below itself.
        if (language::SameText(FolderPart(source), target) || (target.rfind(source + "/", 0) == 0) ||
            !RenameNoReplaceAtomic(source, to))
            left.push_back(path);
    }
    return left;
}

// Swaps the file and its backup in three moves: the file to a temporary name, the backup to the
// file's name, the temporary one to the backup's name. The replaced content thus becomes the new
// backup, and a second restore swaps them back. An empty `rename` means RenameNoReplaceAtomic.
bool RestoreFromBackup(const AnsiString& path, AnsiString& error, const TRenameRoutine& rename) {
    const TRenameRoutine move = rename ? rename : TRenameRoutine(RenameNoReplaceAtomic);
    const AnsiString backup = foundation::GetBackupFileName(path);
    const AnsiString temporary = backup + "bak.";
    error.clear();
    if (!foundation::FileExistsSafe(backup) || !move(path, temporary)) {
        error = "Nie można przywrócić pliku z kopii bezpieczeństwa BAK!";
        return false;
    }
    bool undone = true;
    // If this second move fails, only the first has to be undone. If the third fails, the backup
    // must go back first, because the file's own name is free only after that.
    if (!move(backup, path)) {
        undone = move(temporary, path);
    } else if (!move(temporary, backup)) {
        // Back as it was: the backup under its name, the file under its own.
        undone = move(path, backup) && move(temporary, path);
    } else {
        return true;
    }
    // When undoing fails as well, the file's content is still under the temporary name, so the
    // message gives that name.
    error = undone ? "Nie udało się przywrócić pliku z kopii bezpieczeństwa BAK!\r\n\r\nPliki pozostały bez zmian."
                   : "Nie udało się przywrócić pliku z kopii bezpieczeństwa BAK!\r\n\r\nPlik pozostał pod nazwą " +
                         temporary;
    return false;
}

// Extensions that differ only in case count as one, and the first spelling met is kept: "a.HTML"
// and "b.html" give "HTML". Files without an extension add nothing.
std::vector<AnsiString> ListFileExtensions(const std::vector<AnsiString>& paths) {
    std::vector<AnsiString> out;
    for (const AnsiString& path : paths) {
        AnsiString ext = documents::ExtractFileExtOf(path);
        if (!ext.empty() && ext[0] == '.') ext.erase(0, 1);
        if (ext.empty()) continue;
        if (std::none_of(out.begin(), out.end(), [&](const AnsiString& e) { return language::SameText(e, ext); }))
            out.push_back(ext);
    }
    language::SortIgnoreCase(out);
    return out;
}

// The test uses the extension alone and does not touch the disk. The user's HTML masks and the
// scheme masks are joined by ";" into one list.
bool IsDocumentFile(const AnsiString& path) {
    const AnsiString ext = documents::ExtractFileExtOf(path);
    if (ext.empty()) return false;
    return documents::MatchesExtensionList(ext, foundation::HTML_Files_Filter + ";" + language::GetSchemeFileMasks());
}

// The link texts are set first and remain for folders, HTML files and unknown types. Both pointers
// refer to string literals, so the caller must not free them.
void InsertItemText(const AnsiString& path, bool isFolder, const char*& caption, const char*& hint) {
    caption = "Wstaw odnośnik";
    hint = "Wstawia odnośnik do wybranego pliku";
    if (isFolder) return;
    const AnsiString ext = LowerExt(path);
    const AnsiString name = NameOf(path);
    const bool html = documents::MatchesExtensionList(documents::ExtractFileExtOf(path), foundation::HTML_Files_Filter);
    // ".css" and ".js" are tested before the user's masks, so an HTML or graphics mask that also
    // covers them does not change their text.
    if (ext == ".css") {
        caption = "Dołącz do dokumentu";
        hint = "Dołącza wybrany arkusz stylów do dokumentu";
    } else if (ext == ".js") {
        caption = "Dołącz do dokumentu";
        hint = "Dołącza wybrany skrypt do dokumentu";
    } else if (html) {
        return;
    } else if (foundation::MatchesFileMask(name, foundation::GFX_Files_Filter)) {
        caption = "Wstaw do dokumentu";
        hint = "Wstawia wybraną grafikę do dokumentu";
    } else if (ext == ".mid" || ext == ".wav" || ext == ".au") {
        caption = "Wstaw do dokumentu";
        hint = "Wstawia wybrany plik dźwiękowy do dokumentu";
    } else if (ext == ".class") {
        caption = "Wstaw do dokumentu";
        hint = "Wstawia wybrany aplet Javy do dokumentu";
    }
}

namespace {
// The static is created on the first call, so hooks can be set at any point of startup, whatever
// the order in which files are initialised.
TOftenUsedFilesHooks& OftenUsed() {
    static TOftenUsedFilesHooks hooks;
    return hooks;
}
} // namespace

void SetOftenUsedFilesHooks(TOftenUsedFilesHooks hooks) { OftenUsed() = std::move(hooks); }

const TOftenUsedFilesHooks& OftenUsedFilesHooks() { return OftenUsed(); }

namespace {
TFolderRenamedHook& FolderRenamed() {
    static TFolderRenamedHook hook;
    return hook;
}
} // namespace

void SetFolderRenamedHook(TFolderRenamedHook hook) { FolderRenamed() = std::move(hook); }

// Does nothing while no hook is set, so callers need no test of their own.
void NotifyFolderRenamed(const AnsiString& oldPath, const AnsiString& newName) {
    if (FolderRenamed()) FolderRenamed()(oldPath, newName);
}

// Keeps the order of the selection and drops what is already listed or selected twice. Paths are
// compared exactly, so spellings that differ in case are separate files.
std::vector<AnsiString> OftenUsedAdditions(const std::vector<AnsiString>& listed, const std::vector<AnsiString>& selected) {
    std::vector<AnsiString> out;
    for (const AnsiString& path : selected) {
        if (!IsDocumentFile(path) || !foundation::FileExistsSafe(path)) continue;
        if (std::find(listed.begin(), listed.end(), path) != listed.end()) continue;
        if (std::find(out.begin(), out.end(), path) != out.end()) continue;
        out.push_back(path);
    }
    return out;
}

namespace {

TForcedIncludeHook& ForcedInclude() {
    static TForcedIncludeHook hook;
    return hook;
}

} // namespace

// The disk is asked as well as the name, so that a folder called "lib.js" is not offered.
bool OffersForcedInclude(const AnsiString& path) {
    const AnsiString ext = documents::ExtractFileExtOf(path);
    return !ext.empty() && !foundation::DirExistsSafe(path) &&
           documents::MatchesExtensionList(ext, "*.php;*.php3;*.phtml;*.phtml3;*.phtm;*.php4;*.php5;*.phtml5;*.css;"
                                                "*.less;*.scss;*.js");
}

// 1 stands for the PHP group, 2 for ".css", 3 for ".js". Other types give 0, ".less" and ".scss"
// among them, so a caller must handle 0 even after OffersForcedInclude answered true.
int ForcedIncludeKindOf(const AnsiString& path) {
    const AnsiString ext = documents::ExtractFileExtOf(path);
    if (ext.empty() || foundation::DirExistsSafe(path)) return 0;
    if (documents::MatchesExtensionList(ext, "*.php;*.php3;*.phtml;*.phtml3;*.phtm;*.php4;*.php5;*.phtm;*.phtm3;"
                                             "*.phtm4;*.phtm5;*.inc"))
        return 1;
    if (documents::MatchesExtensionList(ext, "*.css")) return 2;
    if (documents::MatchesExtensionList(ext, "*.js")) return 3;
    return 0;
}

void SetForcedIncludeHook(TForcedIncludeHook hook) { ForcedInclude() = std::move(hook); }

const TForcedIncludeHook& ForcedIncludeHook() { return ForcedInclude(); }

namespace {

TFileListFolderHook& FileListFolder() {
    static TFileListFolderHook hook;
    return hook;
}

} // namespace

void SetFileListFolderHook(TFileListFolderHook hook) { FileListFolder() = std::move(hook); }

// The hook may be empty, and calling an empty std::function throws, so test it first.
const TFileListFolderHook& FileListFolderHook() { return FileListFolder(); }

namespace {

AnsiString PermissionText(std::filesystem::perms p) {
    using std::filesystem::perms;
    const perms bits[9] = {perms::owner_read, perms::owner_write, perms::owner_exec,
                           perms::group_read, perms::group_write, perms::group_exec,
                           perms::others_read, perms::others_write, perms::others_exec};
    AnsiString text;
    // i % 3 picks the letter and the position gives the group: mode 0644 becomes "rw-r--r--".
    for (int i = 0; i < 9; ++i) text += (p & bits[i]) != perms::none ? "rwx"[i % 3] : '-';
    return text;
}

} // namespace

// Name, folder, permissions and time are filled only for a single path. With several paths the
// result carries the totals alone.
TFileProperties GatherFileProperties(const std::vector<AnsiString>& paths) {
    namespace fs = std::filesystem;
    TFileProperties out;
    out.count = static_cast<int>(paths.size());
    for (const AnsiString& path : paths) {
        const fs::path native(platform::AnsiToNativePath(path));
        std::error_code ec;
        // Links are not followed: a link to a folder counts as one file and, not being a regular
        // file, adds no bytes.
        const fs::file_status status = fs::symlink_status(native, ec);
        if (ec || !fs::exists(status)) {
            out.unreadable = true;
            continue;
        }
        const bool folder = fs::is_directory(status);
        if (paths.size() == 1) {
            const size_t slash = path.rfind('/');
            out.name = slash == AnsiString::npos ? path : path.substr(slash + 1);
            out.folder = slash == AnsiString::npos ? AnsiString() : path.substr(0, slash + 1);
            out.isFolder = folder;
            out.permissions = PermissionText(status.permissions());
            struct stat st {};
            if (::lstat(native.c_str(), &st) == 0) out.modified = st.st_mtime;
        }
        if (!folder) {
            ++out.files;
            if (fs::is_regular_file(status)) {
                const std::uintmax_t size = fs::file_size(native, ec);
                if (!ec) out.bytes += size;
            }
            continue;
        }
        // A folder selected alone is not counted among its own contents: with two subfolders it
        // shows 2, but selected together with another item it brings 3.
        if (paths.size() > 1) ++out.folders;
        // Subfolders closed to the user are passed over without setting `unreadable`; the flag is
        // set when the selected folder itself can't be opened for another reason.
        fs::recursive_directory_iterator it(native, fs::directory_options::skip_permission_denied, ec);
        if (ec) {
            out.unreadable = true;
            continue;
        }
        for (; it != fs::recursive_directory_iterator(); it.increment(ec)) {
            if (ec) {
                out.unreadable = true;
                break;
            }
            const fs::file_status entry = it->symlink_status(ec);
            if (ec) continue;
            if (fs::is_directory(entry)) {
                ++out.folders;
            } else {
                ++out.files;
                if (fs::is_regular_file(entry)) {
                    const std::uintmax_t size = it->file_size(ec);
                    if (!ec) out.bytes += size;
                }
            }
        }
    }
    return out;
}

} // namespace app
