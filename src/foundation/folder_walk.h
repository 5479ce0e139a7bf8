// Folder walks and file searches: mask searches with exclusions and a stop callback,
// recursive lists, subfolder lists, folder copies and entry counts.
// Paths are program text (ANSI with "&#" references), "/"-separated; a folder may be
// given with or without its trailing "/". No walk follows a symbolic link to a folder,
// and none descends into a hidden (dot) folder.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/ansi_string.h"

namespace foundation {

// Answers true when the search must stop (callers read the progress window's Stop flag).
using StopCallback = std::function<bool()>;

// Windows file masks: "*" any run, "?" one character, letter case ignored (Unicode), "*.*"
// every name, a mask ending in ".*" also a name without extension, a mask ending in "."
// only names without one. Several masks are separated by ";"; empty pieces are skipped
// and blanks around a piece ignored.
bool MatchesFileMask(const AnsiString& name, const AnsiString& mask);

// Adds to `result` (never clears it) the full paths of the plain files of `folder` that
// match the masks, mask by mask in name order, then of its subfolders when asked. A path
// already in the list is not added again. Hidden files are found.
// Answers false when the callback stopped the search, true when it ran to its end.
// `exclusions`: folders (full paths, compared exactly) neither searched nor descended.
bool FindFilesEx(const AnsiString& folder, const AnsiString& masks, bool withSubfolders,
                 std::vector<AnsiString>& result, const StopCallback& stop,
                 const std::vector<AnsiString>* exclusions);
bool FindFiles(const AnsiString& folder, const AnsiString& masks, bool withSubfolders,
               std::vector<AnsiString>& result);
bool FindFilesAbortable(const AnsiString& folder, const AnsiString& masks, bool withSubfolders,
                        std::vector<AnsiString>& result, const StopCallback& stop);

// Clears `result`, then lists at every depth either the files matching `mask` (one mask)
// or, with `folders`, every subfolder with a trailing "/" (the start folder not included).
// Hidden files and folders are not found. Paths are absolute. Raises FileReadError when the
// start folder cannot be read.
void ListFilesRecursive(const AnsiString& folder, const AnsiString& mask,
                        std::vector<AnsiString>& result, bool folders);

// Adds the full path of each direct (not hidden) subfolder, no trailing "/".
void ListSubfolders(const AnsiString& folder, std::vector<AnsiString>& result);
// Adds "<subfolder name>=<full path>" for each direct (not hidden) subfolder.
void ListSubfolderPairs(const AnsiString& folder, std::vector<AnsiString>& result);

// Asked before a copy replaces a file that is there already with other contents (the
// target's path); false keeps the file that is there.
using ReplaceExistingFile = std::function<bool(const AnsiString& target)>;

// Copies `source` with its subfolders into `target` (created when missing, one level).
// A file there already is replaced when `replaceExisting` is empty or answers true for it;
// one with the same contents is left as it is without asking. Skips "~vrltmp.htm" at
// every depth and, in the top folder only, files whose full source path contains `skip`
// (unless it is empty). A file that cannot be copied is left out. Links to folders are
// copied as links. Raises Error when the target lies inside the source, FileWriteError
// when the target cannot be created and FileReadError when the source cannot be read.
void CopyFolderTree(const AnsiString& source, const AnsiString& target, const AnsiString& skip,
                    const ReplaceExistingFile& replaceExisting = {});

// True when both files can be read and hold the same bytes.
bool SameFileContents(const AnsiString& first, const AnsiString& second);

// Entries of the folder as a "*.*" search gives them, "." and ".." included; 0 when the
// folder cannot be read.
int CountFolderEntries(const AnsiString& folder);

// Lets the user interface handle its pending events during long searches; the
// application installs it. Called at most every few milliseconds. Empty: none.
void SetFolderWalkEventPump(std::function<void()> pump);

} // namespace foundation
