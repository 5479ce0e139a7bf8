// Where a local file belongs in the projects and how its path reads from a project's point
// of view: paths below the root or a publishing folder, project file lists without
// companions, backups and excluded folders, and the preview mapping of a document.
#pragma once

#include <vector>

#include "foundation/folder_walk.h"
#include "projects/project_store.h"

namespace projects {

// Project folder texts ("/" for the root, "/sub/dir" below it) are relative to RootDir;
// every other path is an absolute local path. File identity is exact (letter case counts).
bool IsFileInProject(const TProjects& list, const AnsiString& name, const AnsiString& path);
int FindProjectOfFile(const TProjects& list, const AnsiString& path);
AnsiString GetPathBelowRoot(const TProjects& list, const AnsiString& name, const AnsiString& path);
AnsiString GetUrlPathBelowRoot(const TProjects& list, const AnsiString& name, const AnsiString& path);
// A path that already begins with the project's root comes back unchanged; any other is
// taken as relative to the root.
AnsiString ExpandProjectPath(const TProjects& list, const AnsiString& name, const AnsiString& path);
AnsiString GetPublishingFolderPath(const TPublishingInfo& entry, const AnsiString& rootFolder);
AnsiString GetPathBelowPublishing(const TProjects& list, const AnsiString& name, const AnsiString& path, int index);
bool ListProjectFiles(const TProjects& list, const AnsiString& name, const AnsiString& mask,
                      const foundation::StopCallback& stop, std::vector<AnsiString>& files);
bool IsExcludedFolder(const TProject& project, const AnsiString& folder);
bool IsInExcludedFolder(const TProject& project, const AnsiString& path);
// The mapping of the document's own folder, else of the nearest folder above it.
int FindMappingForFile(const TProjects& list, const AnsiString& name, const AnsiString& path);
void SelectMappingForFile(TProjects& list, const AnsiString& name, const AnsiString& path);
// The preview mapping chosen from the mappings menu: both names stored (empty names turn
// mapping off); the project, when it exists, remembers the mapping as its last used one
// (in memory).
void ChoosePreviewMapping(TProjects& list, const AnsiString& projectName, const AnsiString& mappingName);
// The address of a local file under the local folder of the active preview mapping
// (Main/ActiveMapping_ProjectName and _MappingName): the mapping's address followed by the
// rest of the path; any other path, or a missing piece, gives the path unchanged.
AnsiString ApplyActiveMapping(const TProjects& list, const AnsiString& localPath);

} // namespace projects
