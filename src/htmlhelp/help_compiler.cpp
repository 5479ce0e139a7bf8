/*
 * Locates the help compiler, runs it on a project and opens what it produced. RunHelpCompiler does
 * the actual run: it tests that the old output can be written, starts the process, gathers its
 * output in a polling loop and then judges the result by exit code and file time. The commands
 * below it reach the user through the callbacks of THelpCompileUi, and CompileHtmlHelpProject
 * leaves the run to RunLogWindow. The compiler path is shared state in
 * foundation::HHCFullPathName, while output and log paths are worked out from the project's
 * options on each call.
 */
#include "htmlhelp/help_compiler.h"

#include <QByteArray>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <chrono>
#include <filesystem>
#include <fcntl.h>
#include <unistd.h>

#include "foundation/files.h"
#include "foundation/global_options.h"
#include "htmlhelp/help_text.h"
#include "htmlhelp/hhp_project.h"
#include "platform/ansi_text.h"

namespace htmlhelp {

namespace {

constexpr const char* kCannotStart =
    "Nie udało się uruchomić kompilatora HTML Help. Sprawdź czy poprawnie skonfigurowałeś "
    "ścieżkę do programu hhc.exe w ustawieniach!";

QString NativeQ(std::string_view path) { return QString::fromStdString(platform::AnsiToNativePath(path)); }

// A project path joined with a name from inside the project ("/" or "\" between folders).
AnsiString InProjectFolder(const AnsiString& projectPath, AnsiString name)
{
    // Separators are unified before the absolute test, so a name such as "\out\a.chm" becomes
    // "/out/a.chm" and is returned without the project folder. A relative "out\a.chm" becomes
    // "out/a.chm" and is joined to that folder.
    for (char& c : name)
        if (c == '\\')
            c = '/';
    if (!name.empty() && name[0] == '/')
        return name;
    const AnsiString folder = FolderOf(projectPath);
    return folder.empty() ? name : folder + "/" + name;
}

} // namespace

AnsiString FindHelpCompiler()
{
    const QString found = QStandardPaths::findExecutable(QStringLiteral("chmcmd"));
    if (found.isEmpty())
        return {};
    return platform::NativeToAnsiPath(found.toStdString());
}

AnsiString HelpCompilerPath()
{
    // Bound by reference, so a path found by the search is written into the setting and later
    // calls skip the search. When nothing is found the setting stays empty and the next call
    // searches again.
    AnsiString& path = foundation::HHCFullPathName;
    if (path.empty())
        path = FindHelpCompiler();
    return path;
}

TCompileResult RunHelpCompiler(const AnsiString& compilerPath, const AnsiString& projectPath,
                               const std::function<void()>& pump, int timeoutMs)
{
    TCompileResult result;
    const AnsiString compiledName = ReadProjectOption(projectPath, "Options", "Compiled file");
    const AnsiString compiledPath = compiledName.empty() ? AnsiString() : InProjectFolder(projectPath, compiledName);
    // The open uses neither O_CREAT nor O_TRUNC, so the test leaves the existing file's contents
    // alone. It is skipped when the project names no output or the output does not exist yet.
    if (!compiledPath.empty() && foundation::FileExistsSafe(compiledPath)) {
        // A compiled file we cannot write would fail the compiler half-way.
        const int fd = ::open(platform::AnsiToNativePath(compiledPath).c_str(), O_WRONLY | O_CLOEXEC);
        if (fd < 0) {
            result.Log = Ansi("Nie można skompilować pliku. Prawdopodobnie plik jest aktualnie otwarty. "
                              "Zamknij plik pomocy i uruchom kompilację!");
            return result;
        }
        ::close(fd);
    }

    // Taken before the start and from the file clock, so that it can be compared with the output's
    // last write time after the run.
    const auto started = std::filesystem::file_time_type::clock::now();
    QProcess process;
    // Error output joins standard output in one stream, so the readAll calls below collect both.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setWorkingDirectory(NativeQ(FolderOf(projectPath).empty() ? "." : FolderOf(projectPath)));
    process.setProgram(NativeQ(compilerPath));
    process.setArguments({NativeQ(projectPath)});
    process.start();
    if (!process.waitForStarted(10000)) {
        result.Log = Ansi(kCannotStart);
        return result;
    }
    // Closing the input gives a compiler that tries to read from it an end of file instead of an
    // endless wait.
    process.closeWriteChannel();

    // The steady clock keeps the limit unaffected by changes to the system time.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        const bool finished = process.waitForFinished(20);
        const QByteArray out = process.readAll();
        result.Log.append(out.constData(), static_cast<size_t>(out.size()));
        // waitForFinished also answers false for a process that has already ended, so the state is
        // tested too; without it the loop could go on until the deadline.
        if (finished || process.state() == QProcess::NotRunning)
            break;
        if (pump)
            pump();
        // Tested after the pump, so time spent repainting counts towards the limit. Success keeps
        // its initial false on this path, and the output gathered so far stays in the log.
        if (std::chrono::steady_clock::now() > deadline) {
            process.kill();
            process.waitForFinished(5000);
            result.Log += "\r\n" + Ansi(kCannotStart);
            return result;
        }
    }
    // Picks up output still buffered when the loop ended.
    const QByteArray rest = process.readAll();
    result.Log.append(rest.constData(), static_cast<size_t>(rest.size()));

    // The compiler's word counts, not words in its output: exit code 0 and a compiled
    // file written now (the compiler answers 0 also for a project it cannot find).
    const AnsiString expected = compiledPath.empty()
                                    ? InProjectFolder(projectPath, FileNameNoExt(projectPath) + ".chm")
                                    : compiledPath;
    // With an error code, a missing output file makes the run unsuccessful instead of raising an
    // exception.
    std::error_code ec;
    const auto time = std::filesystem::last_write_time(NativePath(expected), ec);
    // Two seconds of slack allow for file times coarser than the clock: an output stamped one
    // second before the start still counts as written, one stamped three seconds before does not.
    const bool written = !ec && time >= started - std::chrono::seconds(2);
    // The exit code means something only after a normal exit, so a crash is ruled out first.
    result.Success = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0 && written;
    return result;
}

bool CompileHtmlHelpProject(const AnsiString& projectPath, const THelpCompileUi& ui)
{
    const AnsiString compiler = HelpCompilerPath();
    if (compiler.empty()) {
        ui.ShowMessage(THelpCompileUi::MessageKind::Warning, Ansi("Uwaga!"),
                       Ansi("Aby móc kompilować projekty HTML Help musisz wskazać lokalizację kompilatora "
                            "plików HHP!\r\nWejdź do ustawień dodatkowych narzędzi i wskaż jego lokalizację."));
        return false;
    }
    if (!foundation::FileExistsSafe(compiler)) {
        ui.ShowMessage(THelpCompileUi::MessageKind::Error, Ansi("Błąd!"),
                       Ansi("Plik kompilatora HTML Help nie został znaleziony!\r\nWejdź do ustawień "
                            "dodatkowych narzędzi i wskaż jego lokalizację."));
        return false;
    }
    return ui.RunLogWindow(compiler, projectPath);
}

bool CheckHelpCompilerBeforeCompile(const THelpCompileUi& ui)
{
    const AnsiString compiler = HelpCompilerPath();
    if (!compiler.empty() && foundation::FileExistsSafe(compiler))
        return true;
    if (!ui.AskYesNo(Ansi("Nie podano ścieżki do kompilatora HTML Help lub plik kompilatora został usunięty. "
                          "Sprawdź czy poprawnie skonfigurowałeś ścieżkę do programu hhc.exe w ustawieniach. "
                          "Czy chcesz wejść do ustawień teraz?")))
        return false;
    if (ui.OpenToolSettings)
        ui.OpenToolSettings();
    // True here means that the user agreed to open the settings, not that a compiler is now
    // present; CompileHtmlHelpProject tests the path again.
    return true;
}

void OfferCompiledHelpPreview(const AnsiString& projectPath, const AnsiString& cannotShowText,
                              const THelpCompileUi& ui)
{
    if (!ui.AskYesNo(Ansi("Kompilacja przebiegła pomyślnie!\r\n\r\nCzy chcesz teraz wywołać podgląd "
                          "utworzonego pliku HTML Help?")))
        return;
    // A missing file, an unset OpenWithDesktop and a failed opening all answer false, so they
    // share the caller's one warning.
    if (!ViewCompiledHelp(projectPath, ui))
        ui.ShowMessage(THelpCompileUi::MessageKind::Warning, Ansi("Uwaga!"), cannotShowText);
}

AnsiString CompiledHelpPath(const AnsiString& projectPath)
{
    if (!foundation::FileExistsSafe(projectPath))
        return {};
    AnsiString name = ReadProjectOption(projectPath, "Options", "Compiled file");
    // The project's own name is tried only when the option is empty. A file that the option names
    // but that does not exist gives an empty result, without falling back to that name.
    if (name.empty()) {
        const AnsiString sameName = InProjectFolder(projectPath, FileNameNoExt(projectPath) + ".chm");
        if (foundation::FileExistsSafe(sameName))
            return sameName;
        return {};
    }
    const AnsiString path = InProjectFolder(projectPath, name);
    return foundation::FileExistsSafe(path) ? path : AnsiString();
}

AnsiString HelpCompileLogPath(const AnsiString& projectPath)
{
    if (!foundation::FileExistsSafe(projectPath))
        return {};
    AnsiString name = ReadProjectOption(projectPath, "Options", "Error log file");
    // The default name is looked for in the project's folder, like a relative name from the
    // option.
    if (name.empty())
        name = "_errorlog.txt";
    const AnsiString path = InProjectFolder(projectPath, name);
    return foundation::FileExistsSafe(path) ? path : AnsiString();
}

bool ViewCompiledHelp(const AnsiString& projectPath, const THelpCompileUi& ui)
{
    const AnsiString path = CompiledHelpPath(projectPath);
    // The order matters: an empty path or an unset callback ends the test before the call, and
    // calling an empty std::function would throw.
    return !path.empty() && ui.OpenWithDesktop && ui.OpenWithDesktop(path);
}

bool ViewHelpCompileLog(const AnsiString& projectPath, const THelpCompileUi& ui)
{
    const AnsiString path = HelpCompileLogPath(projectPath);
    return !path.empty() && ui.OpenWithDesktop && ui.OpenWithDesktop(path);
}

} // namespace htmlhelp
