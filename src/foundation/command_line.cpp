// The command line and the opening of the files it names (see command_line.h).
#include "foundation/command_line.h"

#include <filesystem>
#include <system_error>

#include "foundation/files.h"
#include "foundation/str_edit.h"
#include "foundation/str_search.h"
#include "platform/ansi_text.h"

namespace foundation {

namespace {

OpenDocumentsHook& OpenHook() {
    static OpenDocumentsHook hook;
    return hook;
}

// A path ending in "/" gives an empty name.
std::string_view FileNameOf(std::string_view path) {
    size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

bool SameTextIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!SameCharIgnoreCase(a[i], b[i])) return false;
    return true;
}

// The name of the running executable as program text.
AnsiString ExeFileName() {
    // When the link cannot be read the name stays empty, and then no item with a real file name is
    // taken for the program.
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    return platform::NativeToAnsiPath(exe.filename().string());
}

// A relative path (before any "|") that names an existing entry here becomes absolute.
std::string AbsoluteIfExisting(const std::string& arg) {
    // With no bar, substr(0, npos) is the whole argument. Run in /home/u, an existing "./a.txt|12"
    // becomes "/home/u/a.txt|12"; the part from the bar on is put back unchanged.
    size_t bar = arg.find('|');
    std::string path = arg.substr(0, bar);
    if (path.empty() || path[0] == '/') return arg;
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return arg;
    auto absolute = std::filesystem::absolute(path, ec);
    if (ec) return arg;
    return absolute.lexically_normal().string() + (bar == std::string::npos ? "" : arg.substr(bar));
}

} // namespace

std::vector<AnsiString>& CommandLineArguments() {
    static std::vector<AnsiString> arguments;
    return arguments;
}

void SplitCommandLine(std::string_view commandLine) {
    auto& arguments = CommandLineArguments();
    // Positions count from 1, and an empty token means that the text is used up. A quoted empty
    // argument still has its quotes here, so it does not end the loop.
    int pos = 1;
    try {
        while (true) {
            AnsiString token = NextTokenSkipEmpty(commandLine, " ", pos);
            if (token.empty()) break;
            // A lone quote is both front and back; the size test keeps size() - 2 from wrapping
            // around.
            if (token.front() == '"' && token.back() == '"')
                token = token.size() >= 2 ? token.substr(1, token.size() - 2) : AnsiString();
            arguments.push_back(std::move(token));
        }
    } catch (...) {
        // A failed read ends the split; what was appended stays.
    }
}

AnsiString CommandLineFromArguments(const std::vector<std::string>& nativeArguments) {
    AnsiString text;
    for (const auto& native : nativeArguments) {
        AnsiString arg = platform::NativeToAnsiPath(AbsoluteIfExisting(native));
        if (!text.empty()) text += ' ';
        // An empty argument is quoted too, or it would vanish when SplitCommandLine reads the text
        // back.
        if (arg.empty() || arg.find(' ') != AnsiString::npos)
            text += '"' + arg + '"';
        else
            text += arg;
    }
    return text;
}

void SetOpenDocumentsHook(OpenDocumentsHook hook) {
    OpenHook() = std::move(hook);
}

void OpenCommandLineFiles() {
    auto& arguments = CommandLineArguments();
    // Returns before the guard below exists, so a list with only item 0 keeps it.
    if (arguments.size() == 1) return;
    // Clears the list on every way out from here, including an exception from the hook.
    struct EmptyAtEnd {
        std::vector<AnsiString>& list;
        ~EmptyAtEnd() { list.clear(); }
    } emptyAtEnd{arguments};

    const AnsiString exeName = ExeFileName();
    std::vector<AnsiString> entries;
    for (size_t i = 1; i < arguments.size(); ++i) {
        const AnsiString& item = arguments[i];
        if (SameTextIgnoringCase(FileNameOf(item), exeName)) continue;
        size_t bar = item.find('|');
        // Only the part before the bar is tested, but the whole item is passed on, so the line
        // number reaches the hook.
        if (FileExistsSafe(bar == AnsiString::npos ? item : item.substr(0, bar))) entries.push_back(item);
    }
    // The hook gets all entries in one call, as copies independent of the global list.
    if (!entries.empty() && OpenHook()) OpenHook()(entries);
}

} // namespace foundation
