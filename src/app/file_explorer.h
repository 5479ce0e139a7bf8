// The explorer panel's logic without its screen: which entries the file list shows (the
// list's filter, backups, ignored extensions, the program's own companion and temporary
// files, the date filter), the column widths and sort order kept per project, the file
// commands on the file system (new file and folder, rename with the companion files,
// delete to the trash, restore from the backup copy) and the insert item's wording.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "foundation/ansi_string.h"

namespace app {

using foundation::AnsiString;

// The list's filters by their menu tag (1 HTML documents, 2 web files, 3 images, 4 text
// files, 5 all files, 6 files with syntax schemes, 7 the user's quick filter).
AnsiString FileListFilterMasks(int tag);

struct TFileListOptions {
    AnsiString ListFilter = "*";       // the list's current masks
    bool HideBakFiles = false;         // Main/HideBakFilesOnFilesList
    bool UseIgnoredExt = true;         // Main/UseIgnoredExtOnFileList
    AnsiString IgnoredExt;             // Main/IgnoredExtOnFileList
    std::optional<std::time_t> NewerThan;  // the date filter
    bool FoldersVisible = true;
    std::vector<AnsiString> ExcludedFolders;  // the active project's, with a trailing "/"
    // From the program's settings with that list filter.
    static TFileListOptions FromSettings(const AnsiString& listFilter);
};

// Whether the list shows an entry (`path` without a trailing "/").
bool FilterFileListItem(const AnsiString& path, bool isFolder, const TFileListOptions& options);

// Column widths and sort order of the file list, in the active project's section or in
// Main.
struct TListColumns {
    int SortColumn = 0;
    int SortDirection = 0;  // 0 ascending, 1 descending
    std::vector<int> Widths;
};
// `current` gives the widths of columns without a stored one.
TListColumns LoadShellListColumns(const AnsiString& projectName, const std::vector<int>& current);
void SaveShellListColumns(const AnsiString& projectName, const TListColumns& columns);

// The characters of a name that a file name may not hold ("" when none).
AnsiString ForbiddenNameCharacters(std::string_view name);
inline constexpr const char* kForbiddenNameCharacters = "\"*/\\:?<>|";

// Renames a file or folder without ever replacing an existing one (false, errno EEXIST,
// when the target exists).
bool RenameNoReplaceAtomic(const AnsiString& from, const AnsiString& to);

// A file renamed with its companions: the state file (".add") and the backup ("bak.")
// of the new name are deleted and the old ones take the new name. False when the file
// itself could not be renamed (the companions stay).
bool RenameFileWithCompanions(const AnsiString& from, const AnsiString& to);

// A new empty file; false when a file of that name exists or it cannot be written.
bool CreateEmptyFile(const AnsiString& path);

// Moves the entries to the freedesktop trash; false when any could not be moved.
bool MoveToTrash(const std::vector<AnsiString>& paths);

// Moves the entries into a folder, never replacing an entry there of the same name; the
// entries left where they were (names taken, a folder into itself, errors).
std::vector<AnsiString> MoveIntoFolder(const std::vector<AnsiString>& paths, const AnsiString& folder);

// The file and its backup copy ("bak.name") swap names through a temporary name. A step
// that fails puts back what the earlier steps changed; `error` is the message to show.
// `rename` replaces the renaming routine (tests make a step fail).
using TRenameRoutine = std::function<bool(const AnsiString& from, const AnsiString& to)>;
bool RestoreFromBackup(const AnsiString& path, AnsiString& error, const TRenameRoutine& rename = {});

// The distinct extensions of the files, sorted, without the dot, letter case kept as
// first met.
std::vector<AnsiString> ListFileExtensions(const std::vector<AnsiString>& paths);

// The insert item's caption and hint for a selected file (UTF-8 texts).
void InsertItemText(const AnsiString& path, bool isFolder, const char*& caption, const char*& hint);

// Whether a file opens as a document (HTML masks or a syntax scheme's masks).
bool IsDocumentFile(const AnsiString& path);

// The active project's often-used files as the project list keeps them; the program
// installs the routines (without them the explorer's items stay disabled).
struct TOftenUsedFilesHooks {
    // False when the project's settings cannot be read.
    std::function<bool(std::vector<AnsiString>& files)> get;
    // False when they cannot be written.
    std::function<bool(const std::vector<AnsiString>& files)> set;
    // Opens the often-used files (the window's command).
    std::function<void()> open;
};
void SetOftenUsedFilesHooks(TOftenUsedFilesHooks hooks);
const TOftenUsedFilesHooks& OftenUsedFilesHooks();
// A folder renamed in the explorer (its old full path and its new name): the program makes
// a project whose root it was follow the new name.
using TFolderRenamedHook = std::function<void(const AnsiString& oldPath, const AnsiString& newName)>;
void SetFolderRenamedHook(TFolderRenamedHook hook);
void NotifyFolderRenamed(const AnsiString& oldPath, const AnsiString& newName);
// The active project's forced includes from the explorer. The item is offered for a file
// whose extension names PHP, a style sheet or a script; the list it joins: 1 PHP, 2 CSS,
// 3 JS, 0 none (style sheets other than ".css" join none).
bool OffersForcedInclude(const AnsiString& path);
int ForcedIncludeKindOf(const AnsiString& path);
// The program adds the file to the active project's list of that kind (in memory).
using TForcedIncludeHook = std::function<void(const AnsiString& path, int kind)>;
void SetForcedIncludeHook(TForcedIncludeHook hook);
const TForcedIncludeHook& ForcedIncludeHook();

// Told each time the explorer's list shows another folder (the terminal follows it).
using TFileListFolderHook = std::function<void(const AnsiString& folder)>;
void SetFileListFolderHook(TFileListFolderHook hook);
const TFileListFolderHook& FileListFolderHook();

// What the properties of the explorer's selection show: for one entry its name, folder,
// kind, time and permissions; for a folder or several entries what they hold, walked
// through (unreadable folders are counted as unreadable, never as empty).
struct TFileProperties {
    int count = 0;  // entries selected
    AnsiString name, folder;  // of a single entry
    bool isFolder = false;
    std::time_t modified = 0;
    AnsiString permissions;  // "rwxr-xr-x"
    std::uint64_t bytes = 0;
    int files = 0, folders = 0;  // below the selected folders, plus the selected entries
    bool unreadable = false;
};
TFileProperties GatherFileProperties(const std::vector<AnsiString>& paths);

// The selected files that join the often-used list: document files not in it yet, each
// once, in the order selected.
std::vector<AnsiString> OftenUsedAdditions(const std::vector<AnsiString>& listed, const std::vector<AnsiString>& selected);

} // namespace app
