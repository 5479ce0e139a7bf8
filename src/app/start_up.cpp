/*
 * Ties the command line, requests from other processes and the remembered session to the one
 * document list. Hooks are installed first, since opening the files of a command line goes through
 * the open-documents hook. Saving and reopening share the same settings and a flag: while the
 * remembered documents are being opened, saves are ignored, and one save afterwards records the
 * result. In mode 2 two further hooks let the active project supply and keep its own list.
 */
#include "app/start_up.h"

#include "app/dde_execute.h"
#include "app/project_and_folder.h"
#include "app/single_instance.h"
#include "documents/file_objects.h"
#include "documents/insertion.h"
#include "documents/message_hooks.h"
#include "foundation/command_line.h"
#include "foundation/remote_url.h"
#include "foundation/settings_store.h"
#include "foundation/user_data_folder.h"
#include "language/parsers.h"
#include "platform/ansi_text.h"

#include <filesystem>

namespace app {

namespace {

// Keeps the list from being recorded document by document while it is reopened.
bool g_recordingStopped = false;

// A function-local static is built on first use, so the setter works however early it is called.
// Until then the hook is empty, and callers test it before calling.
ActiveProjectDocumentsHook& ProjectDocuments() {
    static ActiveProjectDocumentsHook hook;
    return hook;
}

ProjectDocumentsRecorder& ProjectRecorder() {
    static ProjectDocumentsRecorder hook;
    return hook;
}

} // namespace

void SetActiveProjectDocumentsHook(ActiveProjectDocumentsHook hook) { ProjectDocuments() = std::move(hook); }
void SetProjectDocumentsRecorder(ProjectDocumentsRecorder hook) { ProjectRecorder() = std::move(hook); }

AnsiString RememberedDocumentName(const AnsiString& name) {
    return foundation::IsRemotePath(name) ? foundation::NormalizeRemoteUrl(name, true) : name;
}

void InstallStartUpHooks() {
    InstallProgramLinkEnvironment();
    // Tags built by the program take the letter case and markup form of their document.
    documents::InstallTagFormatHooks();
    foundation::SetOpenDocumentsHook(
        [](const std::vector<AnsiString>& entries) { documents::FileObjects().OpenDocuments(entries); });
    // A colouring scheme that cannot be read again (after the scheme editor saved it).
    language::SetSchemeErrorHook([](const AnsiString& caption, const AnsiString& text) {
        documents::ShowMessage(documents::TMessageKind::Error, caption, text);
    });
}

// With the setting off, the socket is never contacted.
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
    if (g_recordingStopped) return;
    auto& list = documents::FileObjects();
    std::vector<AnsiString> names;
    AnsiString active;
    // Mode 0 skips the loop, so empty values overwrite the earlier list. Any other mode records,
    // though reopening accepts only 1 and 2.
    const int mode = foundation::ReadSettingInteger("Main", "RememberOpened", 1);
    if (mode != 0) {
        for (int i = 0; i < list.GetCount(); ++i) {
            const AnsiString name = list.GetFileName(i);
            if (name.empty() || name == documents::kUntitledName) continue;
            names.push_back(RememberedDocumentName(name));
            // The active name gets the same conversion as its list entry, so the two texts match.
            // It stays empty when the active document is untitled.
            if (i == list.GetActiveIndex()) active = RememberedDocumentName(name);
        }
    }
    // Both values go in one transaction, so the list and its active name cannot come from
    // different saves.
    foundation::WriteSettingsAtomically([&] {
        foundation::WriteSettingString("Main", "LastOpenedFiles", foundation::JoinSettingLines(names, foundation::kLinesJoinerCrLf));
        foundation::WriteSettingString("Main", "LastOpenedFilesActive", active);
    });
    // The active project keeps its own list for its next activation.
    if (mode == 2 && ProjectRecorder()) ProjectRecorder()(TRememberedDocuments{names, active});
}

void ReopenLastDocuments() {
    const int mode = foundation::ReadSettingInteger("Main", "RememberOpened", 1);
    if (mode != 1 && mode != 2) return;
    std::optional<TRememberedDocuments> remembered;
    // An engaged result counts even when its list is empty: the project then reopens nothing, and
    // the general list is used only when the hook gives no value.
    if (mode == 2 && ProjectDocuments()) remembered = ProjectDocuments()();
    if (!remembered) {
        remembered = TRememberedDocuments{
            foundation::SplitSettingLines(foundation::ReadSettingString("Main", "LastOpenedFiles", ""),
                                          foundation::kLinesJoinerCrLf),
            foundation::ReadSettingString("Main", "LastOpenedFilesActive", "")};
    }
    auto& list = documents::FileObjects();
    if (!remembered->names.empty()) {
        // Without this flag, a save triggered during opening could overwrite the stored list with
        // a half-opened one.
        g_recordingStopped = true;
        try {
            list.OpenDocuments(remembered->names);
        } catch (...) {
            // The flag must be cleared on failure too, or every later save in this run would
            // return early. The rethrow skips the final save, leaving the stored list as it was.
            g_recordingStopped = false;
            throw;
        }
        g_recordingStopped = false;
    }
    // The index is looked up after opening, because files that failed to open shift positions.
    // Index 3 selects 0 and then 3, index 0 selects once, and a negative index leaves the
    // selection alone.
    const int active = list.IndexOfFile(remembered->active);
    if (active > 0) list.SelectDocument(0);
    if (active >= 0) list.SelectDocument(active);
    // Recorded once, as the session now stands (files that could not be opened drop out).
    SaveOpenDocumentsList();
}

bool ShouldOfferNewPageWizard(bool welcomeAskedForNewPage) {
    return (foundation::ReadSettingBool("Main", "ShowNewPageWizard", true) || welcomeAskedForNewPage) &&
           foundation::PageTemplatesExist();
}

} // namespace app
