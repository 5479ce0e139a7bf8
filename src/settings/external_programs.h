// The external tools and browsers as rows of the settings dialogs, and back into the two
// texts the settings keep (app::ExternalToolsList, app::BrowsersList): one line per
// program ended by CR, four fields joined by "%", a blank field written as " ".
// Starting a tool: the program with an argument list; "$aktualdok" stands for the current
// document's path and "$aktualfld" for its folder, each always one argument.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "foundation/ansi_string.h"

namespace settings {

using foundation::AnsiString;

struct TToolRow {
    AnsiString name;
    AnsiString params;  // " " for none
    AnsiString path;
    AnsiString shortcut;  // " " for none
    bool operator==(const TToolRow&) const = default;
};
std::vector<TToolRow> FillToolList(const AnsiString& tools);
AnsiString StoreToolList(const std::vector<TToolRow>& rows);

struct TBrowserRow {
    AnsiString name;
    AnsiString path;
    AnsiString kind;      // "PD" the default browser, "P" the others
    AnsiString shortcut;  // " " for none
    bool operator==(const TBrowserRow&) const = default;
};
std::vector<TBrowserRow> FillBrowserList(const AnsiString& browsers);
AnsiString StoreBrowserList(const std::vector<TBrowserRow>& rows);
// The selected row becomes the only default one.
void SetDefaultBrowser(std::vector<TBrowserRow>& rows, size_t index);

// Whether a path is listed already (letter case ignored).
bool ProgramPathListed(const std::vector<AnsiString>& paths, const AnsiString& path);

// Why the rows cannot be stored (names are value names: unique, not empty; "%", "^" and
// line breaks would break the stored formats); nullopt when they can. UTF-8 text.
std::optional<std::string> ToolRowsProblem(const std::vector<TToolRow>& rows);

// The arguments of a tool's start: its parameters split at blanks (double quotes group),
// with "$aktualdok" and "$aktualfld" each replaced by the path as one argument, also when
// it holds blanks or quotes; nothing goes through a shell.
std::vector<AnsiString> ToolArguments(const AnsiString& params, const AnsiString& documentPath);

// Starts the tool detached: the program path and the arguments; false when it cannot
// be started.
bool StartExternalTool(const AnsiString& programPath, const AnsiString& params, const AnsiString& documentPath);

// The file-name part of a path ("/usr/bin/firefox" -> "firefox").
AnsiString FileNamePart(const AnsiString& path);

} // namespace settings

namespace settings {

// The browsers and tools found on this system (programs of a known list on the PATH),
// as the settings keep them; the first browser found is the default one.
AnsiString DetectInstalledBrowsers();
AnsiString DetectInstalledTools();

} // namespace settings
