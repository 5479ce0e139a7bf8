// The project store in the settings tree.
#include "projects/project_store.h"

#include <algorithm>

#include "foundation/escaping.h"
#include "foundation/files.h"
#include "foundation/paths.h"
#include "foundation/settings_store.h"
#include "platform/ansi_text.h"
#include "platform/custom_ini_file.h"

namespace projects {

namespace {

// Keeps the project list in memory and copies each project to and from its own section below
// Projects in the settings. Saving and loading share WalkValues: Saver writes each value it names
// and Loader reads it, while root-dependent paths, encodings, mappings and publishings are handled
// around that walk. What could not be read is remembered, in UnreadableValues for single values
// and unreadableKeys_ for whole projects, so that SaveAll leaves it alone. Project names are
// compared without regard to letter case, through ProjectStoreUpper.
std::string ProjectStoreUpper(const AnsiString& text) { return platform::QStringToAnsi(platform::AnsiToQString(text).toUpper()); }

AnsiString JoinList(const std::vector<AnsiString>& lines) {
    AnsiString out;
    for (const AnsiString& l : lines) out += l + "\r\n";
    return out;
}

// Undoes JoinList: a final line break adds no empty entry, but empty lines in between stay, so
// "a\r\n\r\nb" gives a, an empty entry and b.
std::vector<AnsiString> SplitText(const AnsiString& text) {
    std::vector<AnsiString> out;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find("\r\n", start);
        if (end == AnsiString::npos) end = text.size();
        out.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return out;
}

// One walk over the values serves saving and loading: every value is named once.
struct Saver {
    const std::string& section;
    const TProject& p;
    // A stored value that Loader could not parse is skipped on saving, so the original text
    // survives instead of being replaced by the default.
    bool Keep(const char* name) const { return p.UnreadableValues.count(name) > 0; }
    // The default is unused here and present so that WalkValues can call both types alike; a value
    // equal to its default is written as well.
    void Text(const char* name, const AnsiString& v, const char*) {
        if (!Keep(name)) foundation::WriteSettingString(section, name, v);
    }
    void Lines(const char* name, const AnsiString& v, const char* def) { Text(name, foundation::EncodeCrLf(v), def); }
    void List(const char* name, const std::vector<AnsiString>& v) { Lines(name, JoinList(v), ""); }
    void Int(const char* name, int v, int) { Text(name, std::to_string(v), ""); }
    void Flag(const char* name, bool v, bool) { Text(name, v ? "1" : "0", ""); }
};

struct Loader {
    const std::string& section;
    TProject& p;
    void Text(const char* name, AnsiString& v, const char* def) { v = foundation::ReadSettingString(section, name, def); }
    void Lines(const char* name, AnsiString& v, const char* def) {
        v = foundation::DecodeCrLf(foundation::ReadSettingString(section, name, def));
    }
    void List(const char* name, std::vector<AnsiString>& v) {
        AnsiString text;
        Lines(name, text, "");
        v = SplitText(text);
    }
    // A missing value quietly takes the default. One that is there but is no integer also gives
    // the default, and its name goes into UnreadableValues for Saver::Keep.
    void Int(const char* name, int& v, int def) {
        v = def;
        if (!foundation::SettingValueExists(section, name)) return;
        int32_t read = 0;
        if (platform::ParseIniInteger(foundation::ReadSettingString(section, name, ""), read)) v = read;
        else p.UnreadableValues.insert(name);
    }
    void Flag(const char* name, bool& v, bool def) {
        // Goes through Int so that an unreadable flag is remembered too. Any non-zero number
        // counts as true.
        int n = def ? 1 : 0;
        Int(name, n, n);
        v = n != 0;
    }
};

// W is Saver with a const project or Loader with a changeable one, so a new setting needs one line
// here to be both saved and loaded. The names are the stored keys: changing one orphans existing
// values. The defaults given here, not the member initialisers of TProject, decide what a missing
// value loads as.
template <class W, class P>
void WalkValues(W& w, P& p) {
    w.Text("PreviewDoc", p.PreviewDoc, "");
    w.Lines("Description", p.Description, "");
    w.Lines("MetaInfo", p.MetaInfo, "");
    w.Lines("DefaultDocTitle", p.DefaultDocTitle, "");
    w.Text("GroupName", p.GroupName, "");
    w.Int("CharsInPage", p.CharsInPage, 1800);
    w.Flag("IsHTMLHelp", p.IsHTMLHelp, false);
    w.Text("HHPFileName", p.HHPFileName, "");
    w.Flag("isCordovaApp", p.isCordovaApp, false);
    w.Flag("isElectronApp", p.isElectronApp, false);
    w.Flag("isReactNativeApp", p.isReactNativeApp, false);
    w.Flag("AutoServer", p.AutoServer, false);
    w.Text("AutoServerName", p.AutoServerName, "");
    w.Text("DefaultProjectLanguage", p.DefaultProjectLanguage, "");
    w.Text("DefaultHTML_File_Ext", p.DefaultHTML_File_Ext, "");
    w.Text("DefaultNewFileName", p.DefaultNewFileName, "index");
    w.Int("UsedFileFilterIndex", p.UsedFileFilterIndex, -1);
    w.Int("SmallTags", p.SmallTags, -1);
    w.List("VirtualIncludes_JS", p.VirtualIncludesJs);
    w.List("VirtualIncludes_PHP", p.VirtualIncludesPhp);
    w.List("VirtualIncludes_CSS", p.VirtualIncludesCss);
    w.List("OftenUsedFiles", p.OftenUsedFiles);
    w.List("ExcludedFolders", p.ExcludedFolders);
    w.List("OpenedFiles", p.OpenedFiles);
    w.Text("OpenedFiles_ActiveFile", p.OpenedFiles_ActiveFile, "");
    w.Int("LastUsedMapping", p.LastUsedMapping, -1);
    w.Int("LastUsedPublishing", p.LastUsedPublishing, -1);
    w.Flag("Sync_ForceOverwrite0", p.Sync_ForceOverwrite0, false);
    w.Flag("Sync_ForceOverwrite1", p.Sync_ForceOverwrite1, true);
    w.Flag("Sync_ForceOverwrite2", p.Sync_ForceOverwrite2, false);
    w.Flag("Sync_AllowFileRemoval", p.Sync_AllowFileRemoval, false);
    w.Flag("Sync_ChangeLocalDateOnFileCopy", p.Sync_ChangeLocalDateOnFileCopy, true);
    w.Text("Sync_IgnoredExtList", p.Sync_IgnoredExtList, "*.add;*.tmp;project.tdo");
    w.Flag("Sync_IgnoreBAKFiles", p.Sync_IgnoreBAKFiles, true);
    w.Text("ProjectArchivePath", p.ProjectArchivePath, "");
    w.Flag("Sync_OnlySelected", p.Sync_OnlySelected, false);
    w.Lines("Sync_SelectedList", p.Sync_SelectedList, "");
    w.Lines("Sync_ForbiddenList", p.Sync_ForbiddenList, "");
}

std::vector<std::vector<AnsiString>> ReadRecords(const std::string& section) {
    std::vector<std::vector<AnsiString>> out;
    // Numbered values in the order of their numbers (Mapping2 before Mapping10).
    std::vector<AnsiString> names = foundation::SettingValueNames(section);
    // Takes the digits at the end of a name: Mapping10 gives 10. A name without them gives -1 and
    // sorts first; for one made only of digits npos + 1 wraps to 0 and the whole name is the
    // number.
    auto number = [](const AnsiString& n) {
        const size_t digits = n.find_last_not_of("0123456789");
        return digits + 1 < n.size() ? std::stoll(n.substr(digits + 1)) : -1LL;
    };
    std::stable_sort(names.begin(), names.end(), [&](const AnsiString& a, const AnsiString& b) { return number(a) < number(b); });
    for (const AnsiString& name : names) {
        const AnsiString value = foundation::ReadSettingString(section, name, "");
        // The first empty value ends the list, whatever follows. A gap in the numbers does not,
        // since the names come from the section rather than from counting up.
        if (value.empty()) break;
        out.push_back(SplitText(foundation::DecodeCrLf(value)));
    }
    return out;
}

} // namespace

// Must stay in step with EncodingFromStoredNumber: code 7 is stored as 4 and read back as 7. Codes
// with no number of their own, 0 among them, are stored as 13, which reads back as 0.
int StoredEncodingNumber(int code) {
    if (code >= 4 && code <= 12) return code - 3;
    if (code == 3) return 10;
    if (code == 2) return 11;
    if (code == 13) return 12;
    return 13;
}

int EncodingFromStoredNumber(int stored) {
    if (stored >= 1 && stored <= 9) return stored + 3;
    if (stored == 10) return 3;
    if (stored == 11) return 2;
    if (stored == 12) return 13;
    return 0;
}

void SaveProjectValues(const TProject& p, const std::string& parent) {
    const std::string section = parent + "\\" + p.Name;
    foundation::WriteSettingsAtomically([&] {
        Saver s{section, p};
        s.Text("RootDir", p.RootDir, "");
        const AnsiString root = p.RootDir.empty() || p.RootDir.back() == '/' ? p.RootDir : p.RootDir + "/";
        // Stored relative to the root. MakeRelativeFilePath takes a file as its base, so xxx.txt
        // merely stands for some file in the root folder.
        s.Text("StartDir", p.StartDir.empty() ? AnsiString() : foundation::MakeRelativeFilePath(root + "xxx.txt", p.StartDir),
               "");
        s.Text("RootFile", p.RootFile.empty() ? AnsiString() : foundation::MakeRelativeFilePath(root + "xxx.txt", p.RootFile),
               "");
        s.Int("DefaultEncoding", StoredEncodingNumber(p.DefaultEncoding), 13);
        s.Int("DefaultEndOfLineEncoding", p.DefaultEndOfLineEncoding, 0);
        WalkValues(s, p);
        // Erased first, since the numbering restarts at 0: going from three mappings to two would
        // otherwise leave Mapping2 behind, to be loaded again.
        foundation::EraseSettingSection(section + "\\MappingInfo");
        for (size_t i = 0; i < p.Mappings.size(); ++i)
            foundation::WriteSettingString(section + "\\MappingInfo", "Mapping" + std::to_string(i),
                                           foundation::EncodeCrLf(p.Mappings[i].Name + "\r\n" + p.Mappings[i].Folder +
                                                                  "\r\n" + p.Mappings[i].URL));
        // LoadProjectValues uses the same spelling of this key; changing it in one place loses the
        // stored entries.
        foundation::EraseSettingSection(section + "\\PublishinInfo");
        for (size_t i = 0; i < p.Publishings.size(); ++i) {
            const TPublishingInfo& e = p.Publishings[i];
            foundation::WriteSettingString(section + "\\PublishinInfo", "Publishing" + std::to_string(i),
                                           foundation::EncodeCrLf(e.LocalFolder + "\r\n" + e.ServerName + "\r\n" +
                                                                  e.RemoteFolder + "\r\n" + (e.IsDefault ? "1" : "0")));
        }
    });
}

// Does not set p.Name; LoadProjectList does that before the call. An exception leaves p partly
// filled, and LoadProjectList then drops the object.
void LoadProjectValues(TProject& p, const std::string& parent, const AnsiString& name) {
    const std::string section = parent + "\\" + name;
    Loader l{section, p};
    l.Text("RootDir", p.RootDir, "");
    // Comes before the two relative paths are resolved: without the slash, x.txt would join the
    // folder's name and the paths would resolve against its parent.
    if (!p.RootDir.empty() && p.RootDir.back() != '/') p.RootDir += '/';
    AnsiString start, rootFile;
    l.Text("StartDir", start, "");
    l.Text("RootFile", rootFile, "");
    p.StartDir = start.empty() ? AnsiString() : foundation::ResolveRelativePath(p.RootDir + "x.txt", start);
    p.RootFile = rootFile.empty() ? AnsiString() : foundation::ResolveRelativePath(p.RootDir + "x.txt", rootFile);
    int stored = 13;
    l.Int("DefaultEncoding", stored, 13);
    p.DefaultEncoding = EncodingFromStoredNumber(stored);
    l.Int("DefaultEndOfLineEncoding", p.DefaultEndOfLineEncoding, 0);
    if (p.DefaultEndOfLineEncoding < 0 || p.DefaultEndOfLineEncoding > 3) p.DefaultEndOfLineEncoding = 0;
    WalkValues(l, p);
    p.Mappings.clear();
    for (const auto& lines : ReadRecords(section + "\\MappingInfo"))
        if (lines.size() >= 3) p.Mappings.push_back({lines[0], lines[1], lines[2]});
    p.Publishings.clear();
    // The fourth line may be absent, in which case IsDefault is false; a record with fewer than
    // three lines is skipped.
    for (const auto& lines : ReadRecords(section + "\\PublishinInfo"))
        if (lines.size() >= 3) p.Publishings.push_back({lines[0], lines[1], lines[2], lines.size() > 3 && lines[3] == "1"});
    // The callback gets its own copy of the root. A reference to p would dangle once AddProject
    // moves the project or the list is reloaded while the to-do object is still shared.
    const AnsiString root = p.RootDir;
    p.TodoItems = std::make_shared<TProjectTodoItems>([root] { return root; });
    p.TodoItems->LoadProjectTodoFile();
}

// The list keeps ownership. Each project has its own allocation, so the pointer survives sorting
// and added projects, but not deletion of that project or LoadProjectList.
TProject* TProjects::GetProject(int index) const {
    return index >= 0 && index < GetCount() ? items_[static_cast<size_t>(index)].get() : nullptr;
}

TProject* TProjects::FindProject(const AnsiString& name) const { return GetProject(IndexOfProject(name)); }

int TProjects::IndexOfProject(const AnsiString& name) const {
    // With no active project ActiveName is empty, and this makes GetActiveIndex return -1.
    if (name.empty()) return -1;
    for (int i = 0; i < GetCount(); ++i)
        if (ProjectStoreUpper(items_[static_cast<size_t>(i)]->Name) == ProjectStoreUpper(name)) return i;
    return -1;
}

AnsiString TProjects::GetProjectName(int index) const {
    const TProject* p = GetProject(index);
    return p ? p->Name : AnsiString();
}

void TProjects::LoadProjectList() {
    items_.clear();
    unreadableKeys_.clear();
    for (const AnsiString& name : foundation::SettingSubKeyNames(kProjectsSection)) {
        try {
            auto p = std::make_unique<TProject>();
            p->Name = name;
            LoadProjectValues(*p, kProjectsSection, name);
            items_.push_back(std::move(p));
        } catch (const std::exception&) {
            unreadableKeys_.insert(ProjectStoreUpper(name));  // left out, and its key left alone
        }
    }
    SortProjects();
}

bool TProjects::SaveProject(const TProject& project) {
    try {
        SaveProjectValues(project, kProjectsSection);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void TProjects::SaveAll(bool settingsImported) {
    // Leaves freshly imported settings as they are: neither overwritten from the list in memory
    // nor pruned.
    if (settingsImported) return;
    std::vector<AnsiString> keys = foundation::SettingSubKeyNames(kProjectsSection);
    if (keys.empty() && items_.empty()) return;
    for (const auto& p : items_) {
        SaveProject(*p);
        // Taken off the list even when SaveProject returned false, so a failed save does not lead
        // to the project's key being erased below.
        std::erase_if(keys, [&](const AnsiString& k) { return ProjectStoreUpper(k) == ProjectStoreUpper(p->Name); });
    }
    for (const AnsiString& k : keys)
        if (!unreadableKeys_.count(ProjectStoreUpper(k))) foundation::EraseSettingSection(std::string(kProjectsSection) + "\\" + k);
}

// The project stays in the list even if saving fails; the result tells only about the write.
bool TProjects::AddProject(TProject project) {
    items_.push_back(std::make_unique<TProject>(std::move(project)));
    // Saved before sorting, as afterwards back() may be another project.
    const bool ok = SaveProject(*items_.back());
    SortProjects();
    return ok;
}

bool TProjects::DeleteProject(const AnsiString& name) {
    const int index = IndexOfProject(name);
    if (index < 0) return false;
    // Copied before the erase destroys the project, and used for the section name because the
    // caller's spelling may differ in letter case.
    const AnsiString stored = items_[static_cast<size_t>(index)]->Name;
    items_.erase(items_.begin() + index);
    try {
        foundation::EraseSettingSection(std::string(kProjectsSection) + "\\" + stored);
    } catch (const std::exception&) {
    }
    if (ProjectStoreUpper(name) == ProjectStoreUpper(ActiveName)) {
        // Cleared before the callback, so that it finds no active project.
        ActiveName.clear();
        if (SwitchToProject) SwitchToProject({});
    }
    return true;
}

bool TProjects::RenameProject(const AnsiString& oldName, const AnsiString& newName) {
    TProject* p = FindProject(oldName);
    if (!p) return false;
    try {
        // The section is named after the project, so the old one goes while p->Name still holds
        // the old name; SaveProject then writes the project under the new one.
        foundation::EraseSettingSection(std::string(kProjectsSection) + "\\" + p->Name);
    } catch (const std::exception&) {
    }
    p->Name = newName;
    SaveProject(*p);
    if (ProjectStoreUpper(oldName) == ProjectStoreUpper(ActiveName)) {
        ActiveName = newName;
        if (SwitchToProject) SwitchToProject(newName);
    }
    SortProjects();
    return true;
}

// Changes indices: one obtained before an add, a rename or a sort may afterwards belong to another
// project. Projects that compare equal keep their order.
void TProjects::SortProjects() {
    std::stable_sort(items_.begin(), items_.end(), [](const auto& a, const auto& b) {
        return platform::AnsiToQString(a->Name).localeAwareCompare(platform::AnsiToQString(b->Name)) < 0;
    });
}

bool TProjects::AddOftenUsedFile(const AnsiString& name, const AnsiString& path) {
    TProject* p = FindProject(name);
    if (!p) return false;
    for (const AnsiString& f : p->OftenUsedFiles)
        if (ProjectStoreUpper(f) == ProjectStoreUpper(path)) return true;
    p->OftenUsedFiles.push_back(path);
    SaveProject(*p);
    return true;
}

bool TProjects::SetExcludedFolders(const AnsiString& name, const std::vector<AnsiString>& folders) {
    TProject* p = FindProject(name);
    if (!p) return false;
    p->ExcludedFolders = folders;
    SaveProject(*p);
    return true;
}

bool TProjects::SetOftenUsedFiles(const AnsiString& name, const std::vector<AnsiString>& files) {
    TProject* p = FindProject(name);
    if (!p) return false;
    p->OftenUsedFiles = files;
    SaveProject(*p);
    return true;
}

namespace {

bool IsNetworkPath(const AnsiString& path) {
    return path.rfind("\\\\", 0) == 0 || path.rfind("//", 0) == 0;
}

std::vector<AnsiString> Existing(const std::vector<AnsiString>& paths, bool folders) {
    std::vector<AnsiString> kept;
    for (const AnsiString& path : paths) {
        const bool exists = folders ? foundation::DirExistsSafe(path) : foundation::FileExistsSafe(path);
        // A network path stays even when it is not found, so a share that is offline for the
        // moment does not lose its entries.
        if (IsNetworkPath(path) || exists) kept.push_back(path);
    }
    return kept;
}

// The path with the old root at its start replaced; only whole folder names count, so a
// sibling whose name merely begins like the root keeps its place.
AnsiString Rerooted(const AnsiString& path, const AnsiString& oldRoot, const AnsiString& newRoot) {
    if (path == oldRoot) return newRoot;
    // The length test comes first because the character after the root is looked at. With /w/site
    // renamed to /w/shop, /w/site/a.htm becomes /w/shop/a.htm, while /w/site2/a.htm stays.
    if (path.size() > oldRoot.size() && path.compare(0, oldRoot.size(), oldRoot) == 0 &&
        (path[oldRoot.size()] == '/' || path[oldRoot.size()] == '\\'))
        return newRoot + path.substr(oldRoot.size());
    return path;
}

AnsiString WithoutTrailingSlash(AnsiString path) {
    while (path.size() > 1 && (path.back() == '/' || path.back() == '\\')) path.pop_back();
    return path;
}

} // namespace

// Filters only the copy handed out: the project's own list keeps entries that are missing now. For
// an unknown project the output is left untouched.
bool TProjects::GetExcludedFolders(const AnsiString& name, std::vector<AnsiString>& folders) const {
    const TProject* p = FindProject(name);
    if (!p) return false;
    folders = Existing(p->ExcludedFolders, true);
    return true;
}

bool TProjects::GetOftenUsedFiles(const AnsiString& name, std::vector<AnsiString>& files) const {
    const TProject* p = FindProject(name);
    if (!p) return false;
    files = Existing(p->OftenUsedFiles, false);
    return true;
}

void TProjects::ApplyRootFolderRename(int index, const AnsiString& newFolderName) {
    TProject* p = GetProject(index);
    if (!p || p->RootDir.empty()) return;
    // Without its final slash the last separator is the one before the folder's own name: /w/site/
    // renamed to shop is cut after /w/ and gives /w/shop.
    const AnsiString oldRoot = WithoutTrailingSlash(p->RootDir);
    const size_t cut = oldRoot.find_last_of("/\\");
    const AnsiString newRoot = (cut == AnsiString::npos ? AnsiString() : oldRoot.substr(0, cut + 1)) + newFolderName;
    // Empty values stay empty. Mapping and publishing folders are relative to the root and so need
    // no change.
    for (AnsiString* value : {&p->RootFile, &p->StartDir, &p->PreviewDoc, &p->HHPFileName})
        if (!value->empty()) *value = Rerooted(*value, oldRoot, newRoot);
    for (std::vector<AnsiString>* list : {&p->ExcludedFolders, &p->OftenUsedFiles, &p->OpenedFiles})
        for (AnsiString& entry : *list) entry = Rerooted(entry, oldRoot, newRoot);
    p->RootDir = newRoot + "/";
    if (RootFolderRenamed) RootFolderRenamed(oldRoot, newRoot);
}

// Server names are matched exactly, unlike project names, and the change stays in memory until a
// save.
void TProjects::RenameServerReferences(const AnsiString& oldName, const AnsiString& newName) {
    for (const auto& p : items_) {
        if (p->AutoServerName == oldName) p->AutoServerName = newName;
        for (TPublishingInfo& e : p->Publishings)
            if (e.ServerName == oldName) e.ServerName = newName;
    }
}

} // namespace projects
