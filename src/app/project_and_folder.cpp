#include "app/project_and_folder.h"

#include <memory>
#include <utility>

#include "documents/file_objects.h"
#include "foundation/files.h"
#include "foundation/global_options.h"
#include "foundation/paths.h"
#include "foundation/remote_url.h"
#include "foundation/settings_store.h"

namespace app {

namespace {

TProjectHooks& Hooks() {
    static TProjectHooks hooks;
    return hooks;
}

AnsiString& Folder() {
    static AnsiString folder;
    return folder;
}

AnsiString WithSlash(AnsiString folder) {
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

AnsiString Call(const std::function<AnsiString()>& f) { return f ? f() : AnsiString(); }

std::function<void(const AnsiString&)>& Listener() {
    static std::function<void(const AnsiString&)> listener;
    return listener;
}

} // namespace

void SetProjectHooks(TProjectHooks hooks) { Hooks() = std::move(hooks); }

AnsiString BrowserFolder() { return Folder(); }

AnsiString ActiveProjectName() { return Call(Hooks().activeProjectName); }

AnsiString ActiveProjectRoot() { return Call(Hooks().activeProjectName).empty() ? AnsiString() : Call(Hooks().activeProjectRoot); }

void SyncFileBrowserToPath(const AnsiString& path) {
    if (documents::FileObjects().BatchOpening) return;
    if (path.empty() || foundation::IsRemotePath(path)) return;
    const AnsiString folder =
        WithSlash(foundation::FileExistsSafe(path) ? foundation::FolderOf(path) : path);
    if (folder == Folder() || !foundation::DirExistsSafe(folder)) return;
    // With a project active the browser stays inside its tree.
    const AnsiString root = WithSlash(Call(Hooks().activeProjectRoot));
    if (!Call(Hooks().activeProjectName).empty() && !root.empty() && folder.compare(0, root.size(), root) != 0) return;
    Folder() = folder;
    if (Listener()) Listener()(folder);
}

void SetBrowserFolderListener(std::function<void(const AnsiString& folder)> listener) {
    Listener() = std::move(listener);
}

void RestoreProjectAndFolder() {
    // The older name of the value is read once and goes.
    AnsiString project = foundation::ReadSettingString("Main", "CurrentProject", "");
    if (project.empty()) project = foundation::ReadSettingString("Main", "CurrentProject6", kNoProjectMarker);
    try {
        if (Hooks().switchToProject) Hooks().switchToProject(project == kNoProjectMarker ? AnsiString() : project);
    } catch (const std::exception&) {
        // The start goes on without the project.
    }
    foundation::DeleteSettingValue("Main", "CurrentProject");

    const AnsiString documents = foundation::GetMyDocumentsDir();
    const AnsiString last = foundation::ReadSettingString("Main", "Last_path", documents);
    switch (foundation::ReadSettingInteger("Main", "Startup_Folder", 0)) {
    case 0:
        SyncFileBrowserToPath(last);
        break;
    case 1: {
        const AnsiString fixed = foundation::ReadSettingString("Main", "Startup_Folder_Path", documents);
        SyncFileBrowserToPath(foundation::DirExistsSafe(fixed) ? fixed : last);
        break;
    }
    default:
        break;
    }
}

void FollowCurrentDocumentFolder() {
    // The document list says when (Main/ChangeDirChangingDocNew, Change_directory_on_file_save,
    // Change_directory_on_file_open); the browser moves.
    documents::FileObjectsHooks hooks = documents::ListHooks();
    hooks.followPath = [](const AnsiString& path) { SyncFileBrowserToPath(path); };
    documents::SetFileObjectsHooks(std::move(hooks));
}

void StoreProjectAndFolder() {
    if (Hooks().activeProjectName) {
        const AnsiString name = Hooks().activeProjectName();
        foundation::WriteSettingString("Main", "CurrentProject6", name.empty() ? AnsiString(kNoProjectMarker) : name);
    }
    if (!Folder().empty()) foundation::WriteSettingString("Main", "Last_path", Folder());
}

namespace {

// What the path and link routines ask of the program: the active document and the
// browser's folder.
class TProgramLinkEnvironment : public foundation::LinkEnvironment {
public:
    std::optional<AnsiString> ActiveDocumentName() const override {
        const auto& list = documents::FileObjects();
        const int index = list.GetActiveIndex();
        if (index < 0) return std::nullopt;
        return list.GetFileName(index);
    }
    AnsiString ShellTreeFolder() const override { return Folder(); }
};

} // namespace

void InstallProgramLinkEnvironment() {
    foundation::SetLinkEnvironment(std::make_shared<TProgramLinkEnvironment>());
}

} // namespace app
