// Project paths, file lists and mappings.
#include "projects/project_paths.h"

#include <cctype>

#include "foundation/global_options.h"
#include "foundation/remote_url.h"
#include "foundation/settings_store.h"
#include "language/lang_text.h"

namespace projects {

namespace {

// Places absolute local paths within projects and turns them into root-relative,
// publishing-relative or preview address text. Nearly all of it is prefix comparison on the path
// text; ListProjectFiles is the one that walks a folder. FindMappingForFile feeds
// SelectMappingForFile, which, like ChoosePreviewMapping, stores the active project and mapping
// names that ApplyActiveMapping works from.
AnsiString WithSlash(const AnsiString& folder) {
    return folder.empty() || folder.back() == '/' ? folder : folder + "/";
}

// An empty prefix matches nothing, so a project without a root never claims a path.
bool StartsWith(const AnsiString& text, const AnsiString& prefix) {
    return !prefix.empty() && text.compare(0, prefix.size(), prefix) == 0;
}

AnsiString LowerAscii(AnsiString t) {
    for (char& c : t)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return t;
}

AnsiString NameOf(const AnsiString& path) {
    const size_t slash = path.rfind('/');
    return slash == AnsiString::npos ? path : path.substr(slash + 1);
}

} // namespace

// The slash added to the root keeps siblings out: with root /w/site, /w/site2/a.htm does not
// match. The root folder written without its final slash is not inside either.
bool IsFileInProject(const TProjects& list, const AnsiString& name, const AnsiString& path) {
    const TProject* p = list.FindProject(name);
    return p && !p->RootDir.empty() && StartsWith(path, WithSlash(p->RootDir));
}

// The active project wins whenever it contains the file, even if a nested project fits more
// closely. Otherwise the longest root wins: with /w/ and /w/shop/, the file /w/shop/a.htm belongs
// to the second. Remote paths and files outside every root give -1.
int FindProjectOfFile(const TProjects& list, const AnsiString& path) {
    if (foundation::IsRemotePath(path)) return -1;
    const int active = list.GetActiveIndex();
    if (active >= 0 && IsFileInProject(list, list.GetProjectName(active), path)) return active;
    int best = -1;
    size_t bestLength = 0;
    for (int i = 0; i < list.GetCount(); ++i) {
        const TProject* p = list.GetProject(i);
        if (!IsFileInProject(list, p->Name, path)) continue;
        if (best < 0 || p->RootDir.size() > bestLength) {
            best = i;
            bestLength = p->RootDir.size();
        }
    }
    return best;
}

AnsiString GetPathBelowRoot(const TProjects& list, const AnsiString& name, const AnsiString& path) {
    const TProject* p = list.FindProject(name);
    if (!p) return {};
    if (!StartsWith(path, p->RootDir)) return path;
    const AnsiString rest = path.substr(p->RootDir.size());
    return rest.empty() ? AnsiString("/") : rest;
}

AnsiString GetUrlPathBelowRoot(const TProjects& list, const AnsiString& name, const AnsiString& path) {
    AnsiString rest = GetPathBelowRoot(list, name, path);
    for (char& c : rest)
        if (c == '\\') c = '/';
    const size_t first = rest.find_first_not_of('/');
    return first == AnsiString::npos ? AnsiString() : rest.substr(first);
}

AnsiString ExpandProjectPath(const TProjects& list, const AnsiString& name, const AnsiString& path) {
    const TProject* p = list.FindProject(name);
    if (!p) return {};
    const AnsiString root = WithSlash(p->RootDir);
    if (StartsWith(path, root)) return path;
    AnsiString rest = path;
    for (char& c : rest)
        if (c == '\\') c = '/';
    const size_t first = rest.find_first_not_of('/');
    return root + (first == AnsiString::npos ? AnsiString() : rest.substr(first));
}

AnsiString GetPublishingFolderPath(const TPublishingInfo& entry, const AnsiString& rootFolder) {
    // The first character of LocalFolder is taken to be its slash and dropped, as WithSlash
    // already supplies one. The empty test is needed because substr(1) on an empty text throws.
    AnsiString out = WithSlash(rootFolder) + (entry.LocalFolder.empty() ? AnsiString() : entry.LocalFolder.substr(1));
    while (out.size() > 1 && out.back() == '/') out.pop_back();
    return out;
}

AnsiString GetPathBelowPublishing(const TProjects& list, const AnsiString& name, const AnsiString& path, int index) {
    const TProject* p = list.FindProject(name);
    if (!p || index < 0 || index >= p->GetPublishingCount()) return {};
    const AnsiString folder = GetPublishingFolderPath(p->Publishings[static_cast<size_t>(index)], p->RootDir);
    if (!StartsWith(path, folder)) return path;
    const AnsiString rest = path.substr(folder.size());
    return rest.empty() ? AnsiString("/") : rest;
}

bool IsExcludedFolder(const TProject& project, const AnsiString& folder) {
    // Both sides get a slash, so /w/tmp and /w/tmp/ count as the same folder. Folders below an
    // excluded one do not match here; IsInExcludedFolder covers those.
    const AnsiString f = WithSlash(folder);
    for (const AnsiString& e : project.ExcludedFolders)
        if (WithSlash(e) == f) return true;
    return false;
}

bool IsInExcludedFolder(const TProject& project, const AnsiString& path) {
    for (const AnsiString& e : project.ExcludedFolders)
        if (!e.empty() && StartsWith(path, WithSlash(e))) return true;
    return false;
}

bool ListProjectFiles(const TProjects& list, const AnsiString& name, const AnsiString& mask,
                      const foundation::StopCallback& stop, std::vector<AnsiString>& files) {
    files.clear();
    const TProject* p = list.FindProject(name);
    if (!p) return false;
    if (!foundation::FindFilesAbortable(WithSlash(p->RootDir), mask, true, files, stop)) return false;
    // Runs backwards so that an erase shifts only entries already checked.
    for (size_t i = files.size(); i-- > 0;) {
        const AnsiString& f = files[i];
        const AnsiString file = LowerAscii(NameOf(f));
        // The size test comes first because size() - 4 would wrap round for a shorter name and
        // make compare throw. Names are lowered beforehand, so Page.ADD is dropped as well, and
        // rfind at position 0 tests the beginning.
        const bool drop = (file.size() >= 4 && file.compare(file.size() - 4, 4, ".add") == 0) ||
                          file.rfind("bak.", 0) == 0 || file.rfind("~vrltmp.", 0) == 0 ||
                          file.rfind("~temp.htm", 0) == 0 || IsInExcludedFolder(*p, f);
        if (drop) files.erase(files.begin() + static_cast<std::ptrdiff_t>(i));
    }
    return true;
}

int FindMappingForFile(const TProjects& list, const AnsiString& name, const AnsiString& path) {
    const TProject* p = list.FindProject(name);
    if (!p) return -1;
    const AnsiString below = GetPathBelowRoot(list, name, path);
    // An unchanged path normally means the file lies outside the root. The second test is for root
    // "/" and path "/", where the text is also unchanged though the path is inside.
    if (below == path && !StartsWith(path, p->RootDir)) return -1;
    // The document's folder as a project folder text, then each folder above it.
    AnsiString folder = "/" + below;
    folder = folder.substr(0, folder.rfind('/'));
    // For css/img/a.png the texts tried are /css/img, /css and last "/". An empty folder stands
    // for the root and ends the search; until then the text begins with a slash, so rfind finds
    // one and every round shortens it.
    while (true) {
        const AnsiString text = folder.empty() ? AnsiString("/") : folder;
        for (int i = 0; i < p->GetMappingCount(); ++i)
            if (p->Mappings[static_cast<size_t>(i)].Folder == text) return i;
        if (folder.empty()) return -1;
        folder = folder.substr(0, folder.rfind('/'));
    }
}

void SelectMappingForFile(TProjects& list, const AnsiString& name, const AnsiString& path) {
    const int index = FindMappingForFile(list, name, path);
    // Without a match the previously active mapping stays in force.
    if (index < 0) return;
    TProject* p = list.FindProject(name);
    foundation::WriteSettingString("Main", "ActiveMapping_ProjectName", name);
    foundation::WriteSettingString("Main", "ActiveMapping_MappingName", p->Mappings[static_cast<size_t>(index)].Name);
    p->LastUsedMapping = index;
}

void ChoosePreviewMapping(TProjects& list, const AnsiString& projectName, const AnsiString& mappingName) {
    foundation::WriteSettingString("Main", "ActiveMapping_ProjectName", projectName);
    foundation::WriteSettingString("Main", "ActiveMapping_MappingName", mappingName);
    TProject* p = projectName.empty() ? nullptr : list.FindProject(projectName);
    if (!p) return;
    for (int i = 0; i < p->GetMappingCount(); ++i)
        if (language::SameText(p->Mappings[static_cast<size_t>(i)].Name, mappingName)) {
            p->LastUsedMapping = i;
            return;
        }
}

AnsiString ApplyActiveMapping(const TProjects& list, const AnsiString& localPath) {
    const AnsiString projectName = foundation::ActiveMapping_ProjectName;
    const AnsiString mappingName = foundation::ActiveMapping_MappingName;
    if (projectName.empty() || mappingName.empty()) return localPath;
    const TProject* p = list.FindProject(projectName);
    if (!p) return localPath;
    const auto lower = [](AnsiString t) {
        for (char& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return t;
    };
    for (const TMappingInfo& mapping : p->Mappings) {
        if (lower(mapping.Name) != lower(mappingName)) continue;
        AnsiString folder = ExpandProjectPath(list, projectName, mapping.Folder == "/" ? AnsiString() : mapping.Folder);
        AnsiString url = mapping.URL;
        const auto trim = [](AnsiString& t) {
            while (!t.empty() && std::isspace(static_cast<unsigned char>(t.back()))) t.pop_back();
            while (!t.empty() && std::isspace(static_cast<unsigned char>(t.front()))) t.erase(0, 1);
        };
        trim(folder);
        trim(url);
        if (folder.empty() || url.empty()) return localPath;
        // With a slash on both, the match ends at a folder border and the rest joins the address
        // directly: folder /w/shop/ and file /w/shop/a/b.htm leave a/b.htm to append.
        if (folder.back() != '/') folder += '/';
        if (url.back() != '/') url += '/';
        // Paths on this system are case-sensitive: the folder must match exactly.
        if (localPath.compare(0, folder.size(), folder) != 0) return localPath;
        return url + localPath.substr(folder.size());
    }
    return localPath;
}

} // namespace projects
