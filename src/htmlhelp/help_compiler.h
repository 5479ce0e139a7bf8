// The help compiler front end: finding the compiler, running it on a project with its
// log, deciding success, and opening the compiled file or the compiler's log.
#pragma once

#include <functional>
#include <string_view>

#include "foundation/ansi_string.h"

namespace htmlhelp {

using foundation::AnsiString;

// The compiler found on the program search path, or empty.
AnsiString FindHelpCompiler();

struct TCompileResult {
    bool Success = false;
    AnsiString Log;  // the compiler's output as received, then our own reason for a failure
};

// Runs the compiler on a project with the project's folder as its working folder,
// collecting its output. `pump` is called between polls (every 20 ms) so the window
// can repaint; a run is cut off after `timeoutMs`. Success needs exit code 0 and the
// compiled file written by this run.
TCompileResult RunHelpCompiler(const AnsiString& compilerPath, const AnsiString& projectPath,
                               const std::function<void()>& pump = {}, int timeoutMs = 120000);

// What the compile commands need of the user interface, filled by the window that runs
// them (and by tests).
struct THelpCompileUi {
    enum class MessageKind { Information, Warning, Error };
    std::function<void(MessageKind, const AnsiString& caption, const AnsiString& text)> ShowMessage;
    std::function<bool(const AnsiString& text)> AskYesNo;
    // Shows the compile log window running the compiler; answers its success flag.
    std::function<bool(const AnsiString& compilerPath, const AnsiString& projectPath)> RunLogWindow;
    // Opens the additional-tools settings on the page of the help compiler.
    std::function<void()> OpenToolSettings;
    // Opens a file with the desktop's default program; false when that fails.
    std::function<bool(const AnsiString& path)> OpenWithDesktop;
};

// The compiler path setting; FindHelpCompiler fills it at start-up when empty.
AnsiString HelpCompilerPath();

// Refuses with a message when the compiler path is empty or its file is missing;
// otherwise runs the log window and answers its success flag.
bool CompileHtmlHelpProject(const AnsiString& projectPath, const THelpCompileUi& ui);

// Step 1 of every compile command: false when the compiler is missing and the user does
// not want to open the settings.
bool CheckHelpCompilerBeforeCompile(const THelpCompileUi& ui);
// The question after a successful compile and the preview; `cannotShowText` is the
// caller's own warning when the compiled file cannot be shown.
void OfferCompiledHelpPreview(const AnsiString& projectPath, const AnsiString& cannotShowText,
                              const THelpCompileUi& ui);

// The compiled file of a project ("Compiled file", else the project's name with ".chm"),
// or empty when it does not exist.
AnsiString CompiledHelpPath(const AnsiString& projectPath);
// The compiler's error log of a project, or empty when it does not exist.
AnsiString HelpCompileLogPath(const AnsiString& projectPath);
bool ViewCompiledHelp(const AnsiString& projectPath, const THelpCompileUi& ui);
bool ViewHelpCompileLog(const AnsiString& projectPath, const THelpCompileUi& ui);

} // namespace htmlhelp
