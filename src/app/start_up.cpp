#include "app/start_up.h"

#include "app/dde_execute.h"
#include "app/single_instance.h"
#include "documents/file_objects.h"
#include "foundation/command_line.h"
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

} // namespace app
