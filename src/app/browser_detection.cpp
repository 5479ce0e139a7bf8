/*
 * Looks for known browsers and tools in the PATH folders, records the finds as one text list, and
 * later turns such a list into menu items and a chosen item into a command to start. In the text
 * each entry ends with a carriage return and its fields are parted by percent signs; the detecting
 * functions write that form and the menu functions read it back, so both sides must agree on the
 * field order, which differs between browsers and tools. The folders and the means of running a
 * program come in as an environment argument, so detection can also be run against a made-up
 * system.
 */
#include "app/browser_detection.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include <QProcess>
#include <QString>
#include <QStringList>

#include "app/interface_language.h"
#include "platform/ansi_text.h"

namespace app {

namespace {

// A name the detection stores for the user to read: in the interface's language.
AnsiString ShownName(const char* utf8) { return platform::QStringToAnsi(TrText("Vorlan", utf8)); }

// Empty parts are dropped, which moves later fields forward: "a%%b" gives two parts, "a% %b"
// three. That is why the detecting functions write a single blank for a field without a value.
std::vector<AnsiString> Split(const AnsiString& text, char separator) {
    std::vector<AnsiString> parts;
    size_t start = 0;
    // The bound includes the size because start may land there after a trailing separator; the
    // last part is then empty and is dropped.
    while (start <= text.size()) {
        const size_t end = text.find(separator, start);
        AnsiString part = text.substr(start, end == AnsiString::npos ? AnsiString::npos : end - start);
        if (!part.empty()) parts.push_back(std::move(part));
        if (end == AnsiString::npos) break;
        start = end + 1;
    }
    return parts;
}

std::string Trimmed(std::string text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    return text.substr(i);
}

bool IsExecutableFile(const std::string& path) {
    std::error_code ec;
    // The regular-file test is needed because folders can pass the X_OK check too. With the error
    // code passed in, a path that cannot be read counts as no file and throws nothing.
    return !path.empty() && std::filesystem::is_regular_file(path, ec) && ::access(path.c_str(), X_OK) == 0;
}

std::vector<std::string> SplitFolders(const char* value) {
    std::vector<std::string> folders;
    // A variable that is not set arrives as null, which must not reach the string constructor; it
    // yields no folders.
    std::stringstream in(value ? value : "");
    for (std::string item; std::getline(in, item, ':');)
        if (!item.empty()) folders.push_back(item);
    return folders;
}

// The program of a desktop entry's Exec line (its first word, field codes dropped).
std::string DesktopEntryProgram(const TDetectionEnvironment& env, const std::string& desktopId) {
    // Folders are tried in order, so an entry in the user's own data folder wins over a system
    // one. The first Exec line found settles the result, even when its program turns out to be
    // unusable.
    for (const std::string& folder : env.dataFolders) {
        std::ifstream in(folder + "/applications/" + desktopId);
        if (!in) continue;
        bool inEntry = false;
        for (std::string line; std::getline(in, line);) {
            line = Trimmed(line);
            // Other groups of the file, such as "[Desktop Action new-window]", have Exec lines of
            // their own that must not be taken.
            if (!line.empty() && line[0] == '[') inEntry = line == "[Desktop Entry]";
            if (!inEntry || line.rfind("Exec=", 0) != 0) continue;
            const QStringList words = QProcess::splitCommand(QString::fromStdString(line.substr(5)));
            if (words.isEmpty()) return {};
            std::string program = words.first().toStdString();
            if (program == "env") return {};  // an entry that sets variables first is not followed
            if (program.find('/') == std::string::npos) program = FindProgramOnPath(env, program);
            return IsExecutableFile(program) ? program : std::string();
        }
    }
    return {};
}

// The programs are alternative names for one product, in order of preference: the first one found
// on the PATH is used.
struct TKnownProgram {
    const char* name;  // UTF-8
    std::vector<const char*> programs;
    const char* parameters;
};

} // namespace

TDetectionEnvironment SystemDetectionEnvironment() {
    TDetectionEnvironment env;
    env.pathFolders = SplitFolders(std::getenv("PATH"));
    env.runProgram = [](const std::string& program, const std::vector<std::string>& args) -> std::string {
        QProcess process;
        QStringList list;
        for (const std::string& a : args) list << QString::fromStdString(a);
        process.start(QString::fromStdString(program), list);
        // This also returns false when the program could not start. Otherwise a hanging tool holds
        // the caller for five seconds, then up to one more while the killed process is reaped.
        if (!process.waitForFinished(5000)) {
            process.kill();
            process.waitForFinished(1000);
            return {};
        }
        if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) return {};
        return process.readAllStandardOutput().toStdString();
    };
    const char* home = std::getenv("XDG_DATA_HOME");
    // A variable that is set but empty counts as not set, here and for XDG_DATA_DIRS below.
    if (home && *home)
        env.dataFolders.push_back(home);
    else if (const char* h = std::getenv("HOME"))
        env.dataFolders.push_back(std::string(h) + "/.local/share");
    const char* dirs = std::getenv("XDG_DATA_DIRS");
    for (const std::string& d : SplitFolders(dirs && *dirs ? dirs : "/usr/local/share:/usr/share")) env.dataFolders.push_back(d);
    return env;
}

AnsiString FindProgramOnPath(const TDetectionEnvironment& env, const std::string& name) {
    // A name with a slash is a path already and is refused, as joining it to a folder would search
    // outside the PATH folders.
    if (name.empty() || name.find('/') != std::string::npos) return {};
    for (const std::string& folder : env.pathFolders) {
        const std::string path = folder + "/" + name;
        if (IsExecutableFile(path)) return path;
    }
    return {};
}

AnsiString DetectInstalledBrowsers(const TDetectionEnvironment& env) {
    std::string defaultBrowser;
    // Calling an empty std::function would throw, so an environment without a runner just gets no
    // default browser.
    if (env.runProgram) {
        for (const auto& [program, args] :
             std::vector<std::pair<std::string, std::vector<std::string>>>{
                 {"xdg-settings", {"get", "default-web-browser"}}, {"xdg-mime", {"query", "default", "x-scheme-handler/http"}}}) {
            const AnsiString tool = FindProgramOnPath(env, program);
            if (tool.empty()) continue;
            const std::string id = Trimmed(env.runProgram(tool, args));
            // The suffix has 8 characters, so "firefox.desktop" (15) is compared from position 7.
            // A slash is refused because the id becomes part of a file name.
            if (id.size() > 8 && id.compare(id.size() - 8, 8, ".desktop") == 0 && id.find('/') == std::string::npos)
                defaultBrowser = DesktopEntryProgram(env, id);
            // The second tool is asked only if the first led to no usable program.
            if (!defaultBrowser.empty()) break;
        }
    }
    static const std::vector<TKnownProgram> browsers = {
        {"Google Chrome", {"google-chrome", "google-chrome-stable"}, ""},
        {"Chromium", {"chromium", "chromium-browser"}, ""},
        {"Firefox", {"firefox", "firefox-esr"}, ""},
        {"Opera", {"opera"}, ""},
        {"Edge", {"microsoft-edge", "microsoft-edge-stable"}, ""},
        {"Epiphany", {"epiphany-browser", "epiphany"}, ""},
        {"Konqueror", {"konqueror"}, ""},
    };
    AnsiString list;
    if (!defaultBrowser.empty())
        list += defaultBrowser + "%" + ShownName("Domyślna przeglądarka systemowa") + "%PD%Ctrl+F11\r";
    for (const TKnownProgram& browser : browsers)
        for (const char* program : browser.programs) {
            const AnsiString path = FindProgramOnPath(env, program);
            if (path.empty()) continue;
            // The blank keeps the shortcut's place. The default browser can appear again here
            // under its own name, this time marked P instead of PD.
            list += path + "%" + platform::Utf8ToAnsi(browser.name) + "%P% \r";
            break;
        }
    return list;
}

AnsiString DetectInstalledTools(const TDetectionEnvironment& env) {
    static const std::vector<TKnownProgram> tools = {
        {"Apache: Start", {"apache2ctl", "apachectl"}, "start"},
        {"Apache: Stop", {"apache2ctl", "apachectl"}, "stop"},
        {"Apache: Restart", {"apache2ctl", "apachectl"}, "restart"},
        {"InkScape", {"inkscape"}, ""},
        {"FileZilla", {"filezilla"}, ""},
        {"Command Line", {"x-terminal-emulator", "gnome-terminal", "konsole", "xfce4-terminal", "xterm"}, ""},
        {"Kalkulator", {"gnome-calculator", "kcalc", "galculator", "xcalc"}, ""},
        {"Telnet", {"telnet"}, ""},
    };
    AnsiString list;
    for (const TKnownProgram& tool : tools)
        for (const char* program : tool.programs) {
            const AnsiString path = FindProgramOnPath(env, program);
            if (path.empty()) continue;
            // For Apache this gives "<path>%Apache: Start% %start": a blank shortcut, then the
            // parameters.
            list += path + "%" + ShownName(tool.name) + "% %" + (*tool.parameters ? tool.parameters : " ") + "\r";
            break;
        }
    // This entry is added without a search; since it names no executable file, ToolLaunch passes
    // it to xdg-open.
    list += "mailto:%" + ShownName("Wyślij e-mail") + "% % \r";
    return list;
}

std::vector<TLaunchItem> BrowserMenuItems(const AnsiString& browserList) {
    std::vector<TLaunchItem> items;
    const std::vector<AnsiString> lines = Split(browserList, '\r');
    for (size_t n = 0; n < lines.size(); ++n) {
        const std::vector<AnsiString> fields = Split(lines[n], '%');
        if (fields.size() < 2) continue;
        TLaunchItem item;
        // The tag is the line's index in the list, not the item's place in the menu, which changes
        // when a default moves to the top. Lines skipped for lack of a caption still use up a
        // number.
        item.tag = static_cast<int>(n);
        item.path = fields[0];
        item.caption = fields[1];
        item.hint = platform::Utf8ToAnsi("Przeglądarka: ") + fields[1];
        if (fields.size() > 3 && fields[3] != " ") item.shortcut = fields[3];
        item.isDefault = fields.size() > 2 && fields[2] == "PD";
        // The last default line ends on top.
        if (item.isDefault)
            items.insert(items.begin(), item);
        else
            items.push_back(item);
    }
    // Only the topmost default keeps its mark. With lines A (PD), B (P), C (PD) the items end as
    // C, A, B with tags 2, 0, 1, and A loses the mark.
    bool seenDefault = false;
    for (TLaunchItem& item : items) {
        if (item.isDefault && seenDefault) item.isDefault = false;
        seenDefault = seenDefault || item.isDefault;
    }
    return items;
}

std::vector<TLaunchItem> ToolMenuItems(const AnsiString& toolList) {
    std::vector<TLaunchItem> items;
    const std::vector<AnsiString> lines = Split(toolList, '\r');
    for (size_t n = 0; n < lines.size(); ++n) {
        const std::vector<AnsiString> fields = Split(lines[n], '%');
        if (fields.size() < 2) continue;
        TLaunchItem item;
        item.tag = static_cast<int>(n);
        item.path = fields[0];
        item.caption = fields[1];
        item.hint = platform::Utf8ToAnsi("Narzędzie zewnętrzne: ") + fields[1];
        // Unlike in a browser line, the shortcut comes third and the parameters fourth. The items
        // keep the order of the list.
        if (fields.size() > 2 && fields[2] != " ") item.shortcut = fields[2];
        if (fields.size() > 3 && fields[3] != " ") item.parameters = fields[3];
        items.push_back(item);
    }
    return items;
}

TLaunch ToolLaunch(const TDetectionEnvironment& env, const TLaunchItem& tool, const AnsiString& currentDocument) {
    TLaunch launch;
    // Each argument is split first, so a document name with blanks stays one argument.
    for (const QString& word : QProcess::splitCommand(platform::AnsiToQString(tool.parameters))) {
        std::string argument = platform::QStringToAnsi(word);
        for (size_t at; (at = argument.find("$aktualdok")) != std::string::npos;)
            argument.replace(at, 10, currentDocument);
        launch.arguments.push_back(argument);
    }
    if (IsExecutableFile(tool.path)) {
        launch.program = tool.path;
    } else {
        launch.program = FindProgramOnPath(env, "xdg-open");
        if (launch.program.empty()) launch.program = "xdg-open";
        // A document or address is opened by the desktop's handler, so the parameters built above
        // are replaced by the path alone.
        launch.arguments = {tool.path};
    }
    return launch;
}

TLaunch BrowserLaunch(const TLaunchItem& browser, const AnsiString& location) {
    return {browser.path, {location}};
}

bool StartDetached(const TLaunch& launch) {
    if (launch.program.empty()) return false;
    // Program and arguments leave as native names: a path's letters outside the code page
    // are its own, not references.
    const auto native = [](const std::string& a) { return QString::fromStdString(platform::AnsiToNativePath(a)); };
    QStringList args;
    for (const std::string& a : launch.arguments) args << native(a);
    // The result tells whether the program was started, not how it ended; it runs on independently
    // of this process.
    return QProcess::startDetached(native(launch.program), args);
}

} // namespace app
