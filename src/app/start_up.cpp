#include "app/start_up.h"

#include "app/dde_execute.h"
#include "app/single_instance.h"
#include "documents/file_objects.h"
#include "foundation/command_line.h"
#include "foundation/remote_url.h"
#include "foundation/settings_store.h"

namespace app {

void InstallStartUpHooks() {
    foundation::SetOpenDocumentsHook(
        [](const std::vector<AnsiString>& entries) { documents::FileObjects().OpenDocuments(entries); });
}

bool HandOverToRunningCopy(const std::vector<std::string>& nativeArguments, int timeoutMs) {
    if (!foundation::ReadSettingBool("Main", "RunOnlyOnce", false)) return false;
    return HandOverCommandLine(InstanceSocketPath(), foundation::CommandLineFromArguments(nativeArguments), timeoutMs);
}

void ReceiveCommandLine(const AnsiString& commandLine) {
    foundation::SplitCommandLine(commandLine);
    foundation::OpenCommandLineFiles();
}

void ReceiveDdeExecute(const AnsiString& request) {
    for (const AnsiString& path : ParseDdeExecute(request)) documents::FileObjects().OpenDocument(path, true);
}

void SaveOpenDocumentsList() {
    auto& list = documents::FileObjects();
    std::vector<AnsiString> names;
    AnsiString active;
    // Remote addresses are remembered without their passwords; RememberOpened 0 forgets.
    const bool remember = foundation::ReadSettingInteger("Main", "RememberOpened", 1) != 0;
    for (int i = 0; remember && i < list.GetCount(); ++i) {
        AnsiString name = list.GetFileName(i);
        if (name.empty() || name == documents::kUntitledName) continue;
        if (foundation::IsRemotePath(name)) name = foundation::NormalizeRemoteUrl(name, true);
        names.push_back(name);
        if (i == list.GetActiveIndex()) active = name;
    }
    foundation::WriteSettingsAtomically([&] {
        foundation::WriteSettingString("Main", "LastOpenedFiles", foundation::JoinSettingLines(names, foundation::kLinesJoinerCrLf));
        foundation::WriteSettingString("Main", "LastOpenedFilesActive", active);
    });
}

void ReopenLastDocuments() {
    const int mode = foundation::ReadSettingInteger("Main", "RememberOpened", 1);
    if (mode != 1 && mode != 2) return;
    const std::vector<AnsiString> names = foundation::SplitSettingLines(
        foundation::ReadSettingString("Main", "LastOpenedFiles", ""), foundation::kLinesJoinerCrLf);
    if (names.empty()) return;
    auto& list = documents::FileObjects();
    list.OpenDocuments(names);
    const int active = list.IndexOfFile(foundation::ReadSettingString("Main", "LastOpenedFilesActive", ""));
    if (active > 0) list.SelectDocument(0);
    if (active >= 0) list.SelectDocument(active);
}

} // namespace app
