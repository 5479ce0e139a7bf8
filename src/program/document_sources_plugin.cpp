#include "program/document_sources_plugin.h"

#include <optional>

#include "app/file_explorer.h"
#include "app/insert_file.h"
#include "app/project_and_folder.h"
#include "app/ui/main_window.h"
#include "documents/file_info.h"
#include "documents/file_object.h"
#include "documents/file_objects.h"
#include "foundation/encoding_detection.h"
#include "foundation/global_options.h"
#include "foundation/remote_url.h"
#include "foundation/ui/encoding_guess_dialog.h"
#include "projects/active_project.h"
#include "projects/project_paths.h"
#include "remote/server_definitions.h"
#include "remote/ui/remote_services.h"

namespace app::program {

namespace {

using foundation::AnsiString;
using foundation::TEncodingCode;

const projects::TProject* ProjectOfFile(const AnsiString& fileName) {
    const int index = projects::FindProjectOfFile(projects::ProjectList(), fileName);
    return index >= 0 ? projects::ProjectList().GetProject(index) : nullptr;
}

// The server definitions as the remote panel keeps them; read from the settings while the
// remote services are not up.
template <typename F>
auto WithServers(F&& f) {
    if (remote::ui::TRemoteServices* services = remote::ui::RemoteServices()) return f(services->servers);
    remote::TFtpServersList servers;
    servers.LoadFromRegistry();
    return f(servers);
}

AnsiString ServerNameForUrl(const AnsiString& url) {
    if (!foundation::IsRemotePath(url)) return {};
    return WithServers([&](const remote::TFtpServersList& servers) { return servers.FindServerNameForUrl(url); });
}

void InstallEncodingSources() {
    foundation::EncodingSources sources;
    // The encoding the document's companion state file forces (only while those files are used).
    sources.companionEncoding = [](const AnsiString& path) -> TEncodingCode {
        if (foundation::Editor_DoNotUseADDFiles || foundation::IsRemotePath(path) || path == documents::kUntitledName)
            return foundation::kEncUndetermined;
        documents::TFileInfo info;
        info.LoadFromFile(path);
        return info.ForcedEncoding;
    };
    sources.projectEncoding = [](const AnsiString& path) -> std::optional<TEncodingCode> {
        const projects::TProject* project = ProjectOfFile(path);
        if (!project) return std::nullopt;
        return static_cast<TEncodingCode>(project->DefaultEncoding);
    };
    sources.serverNameForUrl = ServerNameForUrl;
    sources.serverEncoding = [](const AnsiString& name) -> std::optional<TEncodingCode> {
        return WithServers([&](const remote::TFtpServersList& servers) -> std::optional<TEncodingCode> {
            const remote::TFtpServerSetting* server = servers.FindServer(name);
            if (!server) return std::nullopt;
            return static_cast<TEncodingCode>(server->OpenFileCharsetEncoding);
        });
    };
    sources.guessEncoding = [](std::string_view bytes, const AnsiString& path) {
        return foundation::GuessTextEncoding(bytes, path);
    };
    foundation::SetEncodingSources(std::move(sources));
}

void InstallDocumentListHooks() {
    documents::FileObjectsHooks hooks = documents::ListHooks();
    // An untitled document takes the active project's language.
    hooks.projectLanguage = [](const AnsiString& fileName) -> AnsiString {
        const projects::TProject* project =
            fileName == documents::kUntitledName ? projects::ActiveProject() : ProjectOfFile(fileName);
        return project ? project->DefaultProjectLanguage : AnsiString();
    };
    hooks.projectPathBelowRoot = [](const AnsiString& fileName) -> AnsiString {
        const projects::TProject* project = ProjectOfFile(fileName);
        return project ? projects::GetPathBelowRoot(projects::ProjectList(), project->Name, fileName) : AnsiString();
    };
    hooks.projectEndOfLine = [](const AnsiString& fileName) {
        const projects::TProject* project = ProjectOfFile(fileName);
        return project ? project->DefaultEndOfLineEncoding : 0;
    };
    hooks.projectEncoding = [](const AnsiString& fileName) -> TEncodingCode {
        const projects::TProject* project = ProjectOfFile(fileName);
        return project ? static_cast<TEncodingCode>(project->DefaultEncoding) : foundation::kEncUndetermined;
    };
    hooks.projectDefaultFileExt = [] {
        const projects::TProject* project = projects::ActiveProject();
        return project ? project->DefaultHTML_File_Ext : AnsiString();
    };
    hooks.projectDefaultNewFileName = [] {
        const projects::TProject* project = projects::ActiveProject();
        return project ? project->DefaultNewFileName : AnsiString();
    };
    hooks.serverNameForUrl = ServerNameForUrl;
    // "No" to a file of an unknown kind: a reference to it at the cursor instead.
    hooks.insertFileReference = [](const AnsiString& fileName) { InsertFileIntoDoc(fileName, true); };
    documents::SetFileObjectsHooks(std::move(hooks));
}

void InstallRootFolderRename() {
    // Every project whose root the renamed folder was follows it (written at exit).
    SetFolderRenamedHook([](const AnsiString& oldPath, const AnsiString& newName) {
        projects::TProjects& list = projects::ProjectList();
        AnsiString folder = oldPath;
        while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
        for (int i = 0; i < list.GetCount(); ++i) {
            AnsiString root = list.GetProject(i)->RootDir;
            while (root.size() > 1 && root.back() == '/') root.pop_back();
            if (!root.empty() && root == folder) list.ApplyRootFolderRename(i, newName);
        }
    });
    // The file browser inside the old root moves to the same place under the new one.
    projects::ProjectList().RootFolderRenamed = [](const AnsiString& oldRoot, const AnsiString& newRoot) {
        const AnsiString browser = BrowserFolder();
        const AnsiString old = oldRoot + "/";
        if (browser.compare(0, old.size(), old) == 0) SyncFileBrowserToPath(newRoot + "/" + browser.substr(old.size()));
    };
}

} // namespace

void InstallDocumentSources(TMainFormx&) {
    InstallEncodingSources();
    InstallDocumentListHooks();
    InstallRootFolderRename();
}

void UninstallDocumentSources(bool settingsImported) {
    projects::ProjectList().RootFolderRenamed = nullptr;
    SetFolderRenamedHook({});
    documents::FileObjectsHooks hooks = documents::ListHooks();
    hooks.projectLanguage = nullptr;
    hooks.projectPathBelowRoot = nullptr;
    hooks.projectEndOfLine = nullptr;
    hooks.projectEncoding = nullptr;
    hooks.projectDefaultFileExt = nullptr;
    hooks.projectDefaultNewFileName = nullptr;
    hooks.serverNameForUrl = nullptr;
    hooks.insertFileReference = nullptr;
    documents::SetFileObjectsHooks(std::move(hooks));
    foundation::SetEncodingSources({});
    // What changed in the projects without being written meanwhile (a renamed server, the
    // publishing and synchronisation choices, a renamed root) is kept for the next start.
    try {
        projects::ProjectList().SaveAll(settingsImported);
    } catch (const std::exception&) {
        // The program is ending: a settings tree that cannot be written loses only this.
    }
}

} // namespace app::program
