// Start places of the file dialogs and the folders remembered per kind of file.
#include "foundation/remembered_folders.h"

#include <vector>

#include "foundation/files.h"
#include "foundation/paths.h"
#include "foundation/settings_store.h"

namespace foundation {

namespace {

// Decides where a file dialog opens and turns the program's filters and chosen names into the form
// the dialogs need. GetDialogStartPlace tries the given path first and falls back to
// GetRememberedFolder, which accepts the stored folder only after the existence and project tests.
// The setting name built here is shared by reading and writing, so both must keep using it. The
// filter and extension helpers are pure text work.
AnsiString ValueName(std::string_view kind) {
    return AnsiString("InitialDirectory_") + AnsiString(kind);
}

AnsiString Trimmed(AnsiString text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == AnsiString::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

AnsiString WithSlash(AnsiString folder) {
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

bool InsideActiveProject(const AnsiString& folder) {
    const auto env = GetLinkEnvironment();
    // Without an environment or an active project there is nothing to confine the folder to, so
    // every folder passes.
    if (!env) return true;
    const int project = env->ActiveProjectIndex();
    if (project < 0) return true;
    const AnsiString root = WithSlash(env->ProjectRootDir(project));
    const AnsiString path = WithSlash(folder);
    // Both sides end in "/", so root "/a/proj/" takes "/a/proj/x/" but not "/a/project2/". An
    // empty root is refused first because a zero-length compare would match every path.
    return !root.empty() && path.compare(0, root.size(), root) == 0;
}

} // namespace

AnsiString GetRememberedFolder(std::string_view kind) {
    const AnsiString folder = Trimmed(ReadSettingString("Main", ValueName(kind), ""));
    if (folder.empty() || !DirExistsSafe(folder)) return GetShellTreeFolder();
    if (!InsideActiveProject(folder)) return GetShellTreeFolder();
    return folder;
}

// Stores the folder unchecked; the tests run on each read, so a folder refused under one project
// can serve again under another.
void SetRememberedFolder(std::string_view kind, const AnsiString& folder) {
    WriteSettingString("Main", ValueName(kind), folder);
}

bool IsPresettableFileName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    return name.find('/') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

TDialogStartPlace GetDialogStartPlace(const AnsiString& path, std::string_view kind) {
    if (path.empty() || path.front() != '/') return {GetRememberedFolder(kind), {}};
    if (DirExistsSafe(path)) return {path, {}};
    const AnsiString folder = FolderOf(path);
    // A file that does not exist yet still gives its name as long as its folder exists.
    if (FileExistsSafe(path) || (!folder.empty() && DirExistsSafe(folder)))
        return {folder, path.substr(folder.size())};
    return {GetRememberedFolder(kind), {}};
}

std::string DialogFilterToQt(std::string_view filter) {
    std::vector<std::string> parts;
    size_t start = 0;
    // The "<=" lets a closing bar yield a last empty part: "A|" gives "A" and "".
    while (start <= filter.size()) {
        const size_t bar = filter.find('|', start);
        const size_t end = bar == std::string_view::npos ? filter.size() : bar;
        parts.emplace_back(filter.substr(start, end - start));
        if (bar == std::string_view::npos) break;
        start = bar + 1;
    }
    std::string out;
    for (size_t i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].empty() && parts[i + 1].empty()) continue;
        std::string masks = parts[i + 1];
        for (char& c : masks)
            if (c == ';') c = ' ';
        if (!out.empty()) out += ";;";
        std::string description = parts[i];
        // A description that already shows its masks keeps them, without a second copy.
        if (description.find('(') != std::string::npos)
            description = description.substr(0, description.find('('));
        while (!description.empty() && description.back() == ' ') description.pop_back();
        out += description + " (" + masks + ")";
    }
    return out;
}

AnsiString WithDefaultExtension(const AnsiString& path, std::string_view defaultExtension) {
    const auto slash = path.rfind('/');
    const AnsiString name = slash == AnsiString::npos ? path : path.substr(slash + 1);
    const auto dot = name.rfind('.');
    // A dot counts only inside the name: "a.b" stays, while ".rc" and "a." count as having no
    // extension and become ".rc.txt" and "a.txt" with ".txt".
    if (dot != AnsiString::npos && dot > 0 && dot + 1 < name.size()) return path;
    AnsiString base = path;
    if (!base.empty() && base.back() == '.') base.pop_back();
    return base + AnsiString(defaultExtension);
}

} // namespace foundation
