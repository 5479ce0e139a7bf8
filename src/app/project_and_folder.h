// Where the last session left the user: the active project and the file browser's folder,
// restored once the main window is on screen and stored with the settings at exit. The
// project list is a higher subsystem: it installs the hooks. Until the file browser panel
// exists, the browser's folder is the folder the open and save dialogs start in.
#pragma once

#include <functional>

#include "foundation/ansi_string.h"

namespace app {

using foundation::AnsiString;

// Main/CurrentProject6 when no project was active at exit (the browser was at the
// personal documents).
inline constexpr const char* kNoProjectMarker = "HVUVGAYF_LGYC_M7VXTV63";

struct TProjectHooks {
    // Makes the named project active; the marker (or a name no project has) leaves none
    // active.
    std::function<void(const AnsiString& name)> switchToProject;
    // The active project's name and root folder (with a trailing "/"); empty when none.
    std::function<AnsiString()> activeProjectName;
    std::function<AnsiString()> activeProjectRoot;
};
void SetProjectHooks(TProjectHooks hooks);

// The file browser's folder (with a trailing "/"; empty before it was set).
AnsiString BrowserFolder();
// The active project's name and root folder (empty when none).
AnsiString ActiveProjectName();
AnsiString ActiveProjectRoot();

// Activates the project of the last session (Main/CurrentProject, read once and deleted,
// else Main/CurrentProject6) and moves the browser by Main/Startup_Folder: 0 to
// Main/Last_path, 1 to Main/Startup_Folder_Path when that folder exists, else Last_path.
void RestoreProjectAndFolder();

// Moves the browser to the folder of the path (the path itself when it is a folder),
// when that folder exists; with an active project only to a folder inside its root.
// Nothing while documents are opened in a batch; remote paths are left to the remote
// panel.
void SyncFileBrowserToPath(const AnsiString& path);

// Told when the browser's folder moves (the file browser panel shows the folder); none
// to stop.
void SetBrowserFolderListener(std::function<void(const AnsiString& folder)> listener);

// From now on the browser follows documents as the document list asks: the one made
// current, a saved one, the last of a batch opened (each by its own setting).
void FollowCurrentDocumentFolder();

// Main/CurrentProject6 and Main/Last_path as they stand (part of the settings save).
void StoreProjectAndFolder();

// The path and link routines learn the active document and the browser's folder (the
// open dialog starts there).
void InstallProgramLinkEnvironment();

} // namespace app
