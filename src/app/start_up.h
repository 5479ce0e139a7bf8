// The start of the program before any window: the hand-over to a running copy, and what
// the running copy does with a handed-over command line or an execute request.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "foundation/ansi_string.h"

namespace app {

using foundation::AnsiString;

// Connects the command line to the document list (the opening of its files).
void InstallStartUpHooks();

// How long a second copy waits for the running one before it starts by itself.
inline constexpr int kHandOverTimeoutMs = 5000;

// With Main/RunOnlyOnce on (absent: off, so the first run ever starts normally), hands the
// process's arguments (native, item 0 the program) to a running copy. True when the running
// copy took them: this process then ends without a window.
bool HandOverToRunningCopy(const std::vector<std::string>& nativeArguments, int timeoutMs = kHandOverTimeoutMs);

// The running copy: appends the handed-over command line to the argument list and opens
// the files it names ("path|line" with the caret on that line).
void ReceiveCommandLine(const AnsiString& commandLine);

// The running copy: opens (or makes current) each document an execute request names.
void ReceiveDdeExecute(const AnsiString& request);

// The open documents remembered for the next start (Main/LastOpenedFiles, one path a line,
// and Main/LastOpenedFilesActive); untitled documents are not remembered, remote addresses
// keep their user and lose their password; with Main/RememberOpened 0 both are written
// empty. One transaction. Nothing is written while the reopening runs.
void SaveOpenDocumentsList();
// A document name as the session remembers it: remote addresses keep their user and lose
// their password; local paths stay as they are.
AnsiString RememberedDocumentName(const AnsiString& name);
// With Main/RememberOpened 1 (the default), or 2 while no project is active, reopens the
// remembered documents in one go (2 with an active project: the project's list), records
// the list once and makes the remembered active one current (document 0 first).
void ReopenLastDocuments();

// A project's remembered documents, for Main/RememberOpened 2.
struct TRememberedDocuments {
    std::vector<AnsiString> names;
    AnsiString active;
};
// Installed by the project list: the active project's documents; nothing without an
// active project.
using ActiveProjectDocumentsHook = std::function<std::optional<TRememberedDocuments>()>;
void SetActiveProjectDocumentsHook(ActiveProjectDocumentsHook hook);
// Installed by the project list: with Main/RememberOpened 2 the recorded list is also
// kept by the active project (nothing without one).
using ProjectDocumentsRecorder = std::function<void(const TRememberedDocuments& documents)>;
void SetProjectDocumentsRecorder(ProjectDocumentsRecorder hook);

// Whether start-up offers the new-page wizard: (Main/ShowNewPageWizard on, or the welcome
// screen asked for a new page) and page templates exist.
bool ShouldOfferNewPageWizard(bool welcomeAskedForNewPage);

} // namespace app
