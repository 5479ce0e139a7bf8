// The web browsers and external tools installed on the machine, the two lists that hold
// them (BrowsersList and ExternalToolsList of main_settings.h) read as menu items, and the
// start of a browser or a tool. Programs are always started with an argument list, never
// through a shell.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "foundation/ansi_string.h"

namespace app {

using foundation::AnsiString;

// What detection asks of the machine; each member may be replaced in tests.
struct TDetectionEnvironment {
    // The folders searched for programs (PATH split at ":").
    std::vector<std::string> pathFolders;
    // The output of a program run without a shell (empty when it cannot run).
    std::function<std::string(const std::string& program, const std::vector<std::string>& args)> runProgram;
    // The folders that hold "applications/*.desktop" (XDG_DATA_HOME, XDG_DATA_DIRS).
    std::vector<std::string> dataFolders;
};
// The environment of this process.
TDetectionEnvironment SystemDetectionEnvironment();

// The full path of an executable program of that name found on the path; empty when none.
AnsiString FindProgramOnPath(const TDetectionEnvironment& env, const std::string& name);

// The default browser (xdg-settings, then xdg-mime for http) as a line
// path%"Domyślna przeglądarka systemowa"%PD%Ctrl+F11, then one line path%name%P%" " for
// each browser found on the path. Lines end with CR.
AnsiString DetectInstalledBrowsers(const TDetectionEnvironment& env);
// The tools found on the path, lines path%name%" "%parameters ended by CR; "Wyślij e-mail"
// (mailto:) is always there.
AnsiString DetectInstalledTools(const TDetectionEnvironment& env);

// One item of the browser or the tool menu.
struct TLaunchItem {
    int tag = 0;             // the line's index in its list
    AnsiString path;         // program, document or URL scheme
    AnsiString caption;
    AnsiString hint;         // "Przeglądarka: %s" / "Narzędzie zewnętrzne: %s"
    AnsiString shortcut;     // empty for none
    AnsiString parameters;   // tools only; empty for none
    bool isDefault = false;  // the browser of kind "PD"
};
// The browser lines in menu order: the last "PD" line first, then the others in list order.
std::vector<TLaunchItem> BrowserMenuItems(const AnsiString& browserList);
std::vector<TLaunchItem> ToolMenuItems(const AnsiString& toolList);

// The program and its arguments for a tool: the parameters are split into arguments as a
// command line without a shell would (quotes group), "$aktualdok" stands for the current
// document. A path that is not an executable file (a document, "mailto:") goes to xdg-open.
struct TLaunch {
    std::string program;
    std::vector<std::string> arguments;
};
TLaunch ToolLaunch(const TDetectionEnvironment& env, const TLaunchItem& tool, const AnsiString& currentDocument);
// The browser started with the location as its one argument.
TLaunch BrowserLaunch(const TLaunchItem& browser, const AnsiString& location);
// Starts it detached; false when it could not start.
bool StartDetached(const TLaunch& launch);

} // namespace app
