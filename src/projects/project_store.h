// The project store: a project's data and its form in the settings tree (subkeys of
// Projects), and the one list of projects with its look-ups and edits.
#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "foundation/ansi_string.h"
#include "projects/project_todo.h"

namespace projects {

using foundation::AnsiString;

struct TMappingInfo {
    AnsiString Name;
    AnsiString Folder;  // "/" for the root, else "/" + the path below it
    AnsiString URL;
};

struct TPublishingInfo {
    AnsiString LocalFolder;
    AnsiString ServerName;
    AnsiString RemoteFolder;
    bool IsDefault = false;
};

struct TProject {
    AnsiString Name;
    AnsiString RootDir;  // with a trailing "/" when not empty
    AnsiString StartDir;
    AnsiString RootFile;
    AnsiString GroupName;
    AnsiString PreviewDoc;
    std::vector<TMappingInfo> Mappings;
    int LastUsedMapping = 0;
    // The to-do list of project.tdo in the root folder (read with the project).
    std::shared_ptr<TProjectTodoItems> TodoItems;
    bool AutoServer = false;
    AnsiString AutoServerName;
    AnsiString Description;
    AnsiString MetaInfo;
    AnsiString DefaultDocTitle;
    int DefaultEncoding = 0;  // the shared encoding code; 0 as the program settings say
    int DefaultEndOfLineEncoding = 0;
    AnsiString DefaultHTML_File_Ext;
    AnsiString DefaultNewFileName = "index";
    int UsedFileFilterIndex = -1;
    AnsiString DefaultProjectLanguage;
    int SmallTags = -1;
    std::vector<AnsiString> ExcludedFolders;
    std::vector<AnsiString> OpenedFiles;
    AnsiString OpenedFiles_ActiveFile;
    std::vector<AnsiString> OftenUsedFiles;
    std::vector<AnsiString> VirtualIncludesJs, VirtualIncludesPhp, VirtualIncludesCss;
    bool IsHTMLHelp = false;
    AnsiString HHPFileName;
    bool isCordovaApp = false, isElectronApp = false, isReactNativeApp = false;
    std::vector<TPublishingInfo> Publishings;
    int LastUsedPublishing = 0;
    AnsiString ProjectArchivePath;
    bool Sync_ForceOverwrite0 = false, Sync_ForceOverwrite1 = true, Sync_ForceOverwrite2 = false;
    bool Sync_AllowFileRemoval = false;
    bool Sync_ChangeLocalDateOnFileCopy = true;
    AnsiString Sync_IgnoredExtList = "*.add;*.tmp;thumbs.db;project.tdo";
    bool Sync_IgnoreBAKFiles = true;
    bool Sync_OnlySelected = false;
    AnsiString Sync_SelectedList;
    AnsiString Sync_ForbiddenList;
    int CharsInPage = 1800;
    // Values that were stored but could not be read: saving leaves them as they are.
    std::set<std::string> UnreadableValues;

    int GetMappingCount() const { return static_cast<int>(Mappings.size()); }
    int GetPublishingCount() const { return static_cast<int>(Publishings.size()); }
    bool IsNodeApp() const { return isCordovaApp || isElectronApp || isReactNativeApp; }
};

// Raises Error when a write fails (the rest of the project is then not written).
void SaveProjectValues(const TProject& project, const std::string& parentSection);
// Reads the project from parentSection + "\" + section (missing values take their defaults).
void LoadProjectValues(TProject& project, const std::string& parentSection, const AnsiString& section);

inline constexpr const char* kProjectsSection = "Projects";

class TProjects {
public:
    TProjects() = default;
    int GetCount() const { return static_cast<int>(items_.size()); }
    TProject* GetProject(int index) const;
    TProject* FindProject(const AnsiString& name) const;
    int IndexOfProject(const AnsiString& name) const;
    bool ProjectExists(const AnsiString& name) const { return IndexOfProject(name) >= 0; }
    AnsiString GetProjectName(int index) const;
    int GetActiveIndex() const { return IndexOfProject(ActiveName); }
    AnsiString ActiveName;

    void LoadProjectList();
    bool SaveProject(const TProject& project);
    // Writes every project and deletes the keys of projects no longer in the list, but
    // never the key of a project that could not be read.
    void SaveAll(bool settingsImported = false);
    bool AddProject(TProject project);
    bool DeleteProject(const AnsiString& name);
    bool RenameProject(const AnsiString& oldName, const AnsiString& newName);
    void SortProjects();
    bool AddOftenUsedFile(const AnsiString& name, const AnsiString& path);
    // Replace the list and save the project; false when there is no such project.
    bool SetExcludedFolders(const AnsiString& name, const std::vector<AnsiString>& folders);
    bool SetOftenUsedFiles(const AnsiString& name, const std::vector<AnsiString>& files);
    // The list without entries that no longer exist (network paths kept unchecked).
    bool GetExcludedFolders(const AnsiString& name, std::vector<AnsiString>& folders) const;
    bool GetOftenUsedFiles(const AnsiString& name, std::vector<AnsiString>& files) const;
    // The project's root folder got a new name (its last part): every path below the old
    // root follows it. Not saved here. -1 does nothing.
    void ApplyRootFolderRename(int index, const AnsiString& newFolderName);
    // Re-roots the file panel's tree when it showed the old root (the panel installs it).
    std::function<void(const AnsiString& oldRoot, const AnsiString& newRoot)> RootFolderRenamed;
    void RenameServerReferences(const AnsiString& oldName, const AnsiString& newName);
    // Switching to another project (the active-project logic installs it).
    std::function<void(const AnsiString& name)> SwitchToProject;

private:
    std::vector<std::unique_ptr<TProject>> items_;
    std::set<std::string> unreadableKeys_;
};

// Encoding codes in memory <-> stored numbers.
int StoredEncodingNumber(int code);
int EncodingFromStoredNumber(int stored);

} // namespace projects
