#include "projects/node_tools.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "app/program_info.h"
#include "documents/file_objects.h"
#include "documents/file_utilities.h"
#include "documents/message_hooks.h"
#include "foundation/encodings.h"
#include "foundation/file_io.h"
#include "foundation/files.h"
#include "foundation/folder_walk.h"
#include "foundation/global_options.h"
#include "foundation/paths.h"
#include "foundation/remote_url.h"
#include "foundation/small_conversions.h"
#include "foundation/str_edit.h"
#include "foundation/text_replace.h"
#include "platform/ansi_text.h"

namespace projects {

namespace {

TNodeToolsHooks& Hooks() {
    static TNodeToolsHooks hooks;
    return hooks;
}

struct TInstalled {
    bool node = false, npm = false, beautify = false, electron = false, cordova = false;
};
TInstalled& Installed() {
    static TInstalled installed;
    return installed;
}

using documents::Txt;

AnsiString RemoveChars(AnsiString text, std::string_view chars) {
    text.erase(std::remove_if(text.begin(), text.end(),
                              [&](char ch) { return chars.find(ch) != std::string_view::npos; }),
               text.end());
    return text;
}

AnsiString NodeToolsTrim(const AnsiString& text) {
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == AnsiString::npos) return {};
    const size_t last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// Runs a check's command quietly into a list; the flag is set when the answer counts.
bool RunCheck(bool& flag, const std::vector<AnsiString>& args, const std::function<bool(const panels::TConsoleLines&)>& ok) {
    if (flag) return true;
    panels::TConsoleLines lines;
    if (!panels::RunConsoleCommand(AnsiString(), panels::TConsoleCommand::Program(args), &lines, false)) return false;
    // The runner always adds its final empty entry: a check without output has nothing.
    if (!lines.Lines.empty() && lines.Lines.back().empty()) lines.Lines.pop_back();
    if (lines.Lines.empty()) return false;
    flag = ok(lines);
    return flag;
}

bool VersionCheck(bool& flag, const char* program, bool removeV) {
    return RunCheck(flag, {program, "-v"},
                    [&](const panels::TConsoleLines& l) { return IsVersionAnswer(l.Text(), 8, removeV); });
}

bool IsNameChar(char ch) {
    return (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') || ch == '-' || ch == '.' || ch == '_' || ch == '~';
}

bool IsVersionChar(char ch) {
    return std::isalnum(static_cast<unsigned char>(ch)) || std::string_view(".-_~^<>=*|+").find(ch) != std::string_view::npos;
}

bool IsNpmOption(const AnsiString& word) {
    if (word.size() < 3 || word.compare(0, 2, "--") != 0) return false;
    return std::all_of(word.begin() + 2, word.end(),
                       [](char ch) { return (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') || ch == '-'; });
}

// "name", "@scope/name", either with "@version" behind.
bool IsPackageSpec(const AnsiString& word) {
    const size_t at = word.find('@', 1);
    const AnsiString name = at == AnsiString::npos ? word : word.substr(0, at);
    if (!IsValidNpmPackageName(name)) return false;
    if (at == AnsiString::npos) return true;
    const AnsiString version = word.substr(at + 1);
    return !version.empty() && std::all_of(version.begin(), version.end(), IsVersionChar);
}

std::filesystem::path Native(const AnsiString& path) { return platform::AnsiToNativePath(path); }

AnsiString WithSlash(AnsiString folder) {
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

// Program text to UTF-8 bytes (the file writer's encoding code 3).
std::string AsUtf8File(const AnsiString& text) { return foundation::EncodeToEncoding(text, foundation::kEncUtf8); }

AnsiString ReadUtf8File(const AnsiString& path) {
    std::string bytes = foundation::LoadFileToString(path);
    if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) bytes.erase(0, 3);
    return platform::Utf8ToAnsi(bytes);
}

bool FileExists(const AnsiString& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(Native(path), ec);
}

} // namespace

AnsiString GetNodeToolName(int code) {
    switch (code) {
    case ntNodeJS: return "NodeJS";
    case ntNpm: return "NPM";
    case ntJsBeautify: return "js-beautify";
    case ntCordova: return "Apache Cordova";
    case ntReactNative: return "React Native";
    case ntElectron: return "Electron";
    default: return {};
    }
}

void SetNodeToolsHooks(TNodeToolsHooks hooks) { Hooks() = std::move(hooks); }
const TNodeToolsHooks& NodeToolsHooks() { return Hooks(); }

bool RunInTerminal(const AnsiString& folder, const panels::TConsoleCommand& command) {
    if (Hooks().runInTerminal) return Hooks().runInTerminal(folder, command);
    panels::TConsoleLines ignored;
    return panels::RunConsoleCommand(folder, command, &ignored, false);
}

bool IsNodeTestAnswer(const std::vector<AnsiString>& entries) {
    if (entries.empty()) return false;
    return RemoveChars(entries.front(), "\r\nvV") == "OK";
}

bool IsVersionAnswer(const AnsiString& text, size_t limit, bool removeV) {
    auto counts = [&](const AnsiString& part) {
        AnsiString answer = NodeToolsTrim(RemoveChars(NodeToolsTrim(part), removeV ? "\r\nvV" : "\r\n"));
        if (limit && answer.size() > limit) answer.resize(limit);
        const auto dots = std::count(answer.begin(), answer.end(), '.');
        return dots == 2 || dots == 3;
    };
    if (!limit) return counts(text);
    // A tool may print a notice before its version (Cordova's telemetry line on its first
    // run): the version may stand on any line.
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = std::min(text.find('\n', start), text.size());
        const AnsiString line = NodeToolsTrim(text.substr(start, end - start));
        if (!line.empty() && counts(line)) return true;
        start = end + 1;
    }
    return false;
}

bool CheckNodeInstalled() {
    TInstalled& i = Installed();
    if (i.node) return true;
    const AnsiString script = foundation::GetTempDir() + "testnode.js";
    if (!foundation::SaveStringToFile(script, "console.log('OK');", false)) return false;
    return RunCheck(i.node, {"node", script}, [](const panels::TConsoleLines& l) { return IsNodeTestAnswer(l.Lines); });
}

bool CheckNpmInstalled() {
    return RunCheck(Installed().npm, {"npm", "-v"},
                    [](const panels::TConsoleLines& l) { return IsVersionAnswer(l.Text(), 0, true); });
}
bool CheckJsBeautifyInstalled() { return VersionCheck(Installed().beautify, "js-beautify", true); }
bool CheckElectronInstalled() { return VersionCheck(Installed().electron, "electron", true); }
bool CheckCordovaInstalled() { return VersionCheck(Installed().cordova, "cordova", false); }
void ResetNodeToolChecks() { Installed() = {}; }

bool EnsureNodeTool(int code, bool quiet) {
    auto missing = [](const char* text) {
        const AnsiString url = kNodeDownloadPage;
        documents::ShowMessage(documents::TMessageKind::Information, Txt("Informacja"), Txt(text) + "\r\n" + url);
        if (Hooks().openUrl) Hooks().openUrl(url);
        return false;
    };
    if (!CheckNodeInstalled())
        return missing("Pakiet node.js nie jest zainstalowany. Zainstaluj, aby korzystać z tych funkcji.");
    if (!CheckNpmInstalled()) return missing("Pakiet NPM nie jest zainstalowany. Zainstaluj");
    const char* question = nullptr;
    const char* package = nullptr;
    bool found = true;
    switch (code) {
    case ntJsBeautify:
        found = CheckJsBeautifyInstalled();
        question = "Pakiet js-beautify nie jest zainstalowany. Jest on konieczny do deminimizacji plików. Czy chcesz "
                   "zainstalować teraz?";
        package = "js-beautify";
        break;
    case ntCordova:
        found = CheckCordovaInstalled();
        question = "Pakiet Apache Cordova nie jest zainstalowany. Jest on konieczny do tworzenia aplikacji Cordova. "
                   "Czy chcesz zainstalować teraz?";
        package = "cordova";
        break;
    case ntElectron:
        found = CheckElectronInstalled();
        question = "Pakiet Electron nie jest zainstalowany. Jest on konieczny do tworzenia aplikacji Electron. Czy "
                   "chcesz zainstalować teraz?";
        package = "electron";
        break;
    default:
        return true;
    }
    if (found) return true;
    if (quiet) return false;
    if (documents::AskQuestion(Txt("Uwaga!"), Txt(question), 4) != documents::mrYes) return false;
    return RunInTerminal(AnsiString(), panels::TConsoleCommand::Program({"npm", "install", "-g", package}));
}

bool IsValidNpmPackageName(const AnsiString& name) {
    if (name.empty() || name.size() > 214) return false;
    AnsiString bare = name;
    if (name.front() == '@') {
        const size_t slash = name.find('/');
        if (slash == AnsiString::npos || slash < 2) return false;
        const AnsiString scope = name.substr(1, slash - 1);
        if (!std::all_of(scope.begin(), scope.end(), IsNameChar) || scope.front() == '.' || scope.front() == '_')
            return false;
        bare = name.substr(slash + 1);
    }
    if (bare.empty() || bare.front() == '.' || bare.front() == '_') return false;
    return std::all_of(bare.begin(), bare.end(), IsNameChar);
}

std::vector<AnsiString> NpmInstallWords(const AnsiString& packageText) {
    std::vector<AnsiString> words;
    size_t pos = 0;
    while (pos < packageText.size()) {
        const size_t start = packageText.find_first_not_of(" \t", pos);
        if (start == AnsiString::npos) break;
        const size_t end = std::min(packageText.find_first_of(" \t", start), packageText.size());
        words.push_back(packageText.substr(start, end - start));
        pos = end;
    }
    bool anyPackage = false;
    for (const AnsiString& word : words) {
        if (IsNpmOption(word)) continue;
        if (!IsPackageSpec(word)) return {};
        anyPackage = true;
    }
    if (!anyPackage) return {};
    return words;
}

AnsiString MakeNpmPackageName(const AnsiString& name, const AnsiString& def) {
    const AnsiString ascii = foundation::MakeAsciiName(name, def);
    AnsiString result;
    for (char ch : ascii) {
        const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        const char kept = IsNameChar(lower) ? lower : '-';
        if (kept == '-' && !result.empty() && result.back() == '-') continue;
        result += kept;
    }
    while (!result.empty() && (result.front() == '.' || result.front() == '_' || result.front() == '-')) result.erase(0, 1);
    while (!result.empty() && result.back() == '-') result.pop_back();
    return result.empty() ? MakeNpmPackageName(def, "app") : result;
}

bool RunNpmInstall(const AnsiString& packageText, const AnsiString& folder) {
    const std::vector<AnsiString> words = NpmInstallWords(packageText);
    if (words.empty()) {
        documents::ShowMessage(documents::TMessageKind::Warning, Txt("Błąd!"),
                               Txt("Nieprawidłowa nazwa pakietu npm: ") + packageText);
        return false;
    }
    if (!EnsureNodeTool(ntNone, false)) return false;
    std::vector<AnsiString> args = {"npm", "install"};
    args.insert(args.end(), words.begin(), words.end());
    return RunInTerminal(folder, panels::TConsoleCommand::Program(std::move(args)));
}

void CopyNodePackageAssets(const AnsiString& distSubpath, const AnsiString& folder) {
    if (distSubpath.empty()) return;
    AnsiString subpath = foundation::ReplaceCharCopy(distSubpath, '\\', '/');
    // A stored path stays below node_modules.
    if (subpath.front() == '/') return;
    for (size_t start = 0; start <= subpath.size();) {
        const size_t end = std::min(subpath.find('/', start), subpath.size());
        if (subpath.compare(start, end - start, "..") == 0) return;
        start = end + 1;
    }
    const AnsiString target = WithSlash(folder);
    const AnsiString source = WithSlash(target + "node_modules/" + subpath);
    std::vector<AnsiString> files;
    std::error_code ec;
    if (!std::filesystem::is_directory(Native(source), ec)) return;
    foundation::FindFiles(source, "*.js;*.css", true, files);
    for (const AnsiString& file : files) {
        const AnsiString ext = documents::ExtractFileExtOf(file);
        AnsiString kind;
        if (ext == ".js")
            kind = "js";
        else if (ext == ".css")
            kind = "css";
        else
            continue;
        const AnsiString destination = target + kind + "/";
        std::filesystem::create_directories(Native(destination), ec);
        if (ec || !std::filesystem::is_directory(Native(destination), ec))
            throw foundation::FileWriteError("Nie można utworzyć folderu " + destination);
        try {
            foundation::CopyFileAtomically(file, destination + foundation::ExtractUrlFileName(file));
        } catch (const std::exception&) {
            // One file that cannot be copied does not stop the others.
        }
    }
}

bool IsBeautifiableFile(const AnsiString& fileName) {
    return documents::MatchesExtensionList(documents::ExtractFileExtOf(fileName), foundation::JSBeutify_File_Filter);
}

bool BeautifyFile(const AnsiString& source, const AnsiString& target, bool inTerminal) {
    const panels::TConsoleCommand command = panels::TConsoleCommand::Program({"js-beautify", "-f", source, "-o", target});
    if (inTerminal) return RunInTerminal(AnsiString(), command);
    panels::TConsoleLines lines;
    return panels::RunConsoleCommand(AnsiString(), command, &lines, false);
}

AnsiString UnminifiedName(const AnsiString& localFile, const AnsiString& documentPath) {
    const AnsiString name = foundation::IsRemotePath(documentPath) ? foundation::ExtractUrlFileName(documentPath)
                                                                   : foundation::ExtractUrlFileName(localFile);
    const AnsiString ext = documents::ExtractFileExtOf(name);
    AnsiString target = foundation::FolderOf(localFile) + name.substr(0, name.size() - ext.size()) + ".unmin" + ext;
    foundation::ReplaceAllText(target, ".min.unmin", ".unmin");
    return target;
}

AnsiString UnminifyFile(const AnsiString& localFile, const AnsiString& documentPath) {
    if (!EnsureNodeTool(ntJsBeautify, false)) return {};
    const AnsiString target = UnminifiedName(localFile, documentPath);
    return BeautifyFile(localFile, target, true) ? target : AnsiString();
}

AnsiString AppCreditLine(const std::string& languageCode) {
    const AnsiString url = app::AboutRedirectUrl(languageCode);
    return "Aplikacja stworzona w <a href=\"" + url + "\" target=\"_blank\">Vorlan V6</a>";
}

void CustomizeCordovaApp(const AnsiString& appFolder, const AnsiString& name, const AnsiString& creditLine) {
    std::error_code ec;
    if (!std::filesystem::is_directory(Native(appFolder), ec)) return;
    const AnsiString folder = WithSlash(appFolder);
    const AnsiString index = folder + "www/index.html";
    if (FileExists(index)) {
        AnsiString text = ReadUtf8File(index);
        foundation::ReplaceAllText(text, "<div class=\"app\">",
                                   "<div class=\"vorlan\">" + creditLine + "</div><div class=\"app\">");
        foundation::ReplaceAllText(text, "<title>Hello World</title>", "<title>" + name + "</title>");
        foundation::WriteWholeFile(AsUtf8File(text), index);
    }
    const AnsiString css = folder + "www/css/index.css";
    if (FileExists(css)) {
        const std::string bytes = foundation::LoadFileToString(css);
        foundation::WriteWholeFile(
            bytes + "\r\n.vorlan {position: absolute; bottom: 0; padding: 5pt; text-align: center; width: 100%}", css);
    }
    const AnsiString config = folder + "config.xml";
    if (FileExists(config)) {
        AnsiString text = ReadUtf8File(config);
        foundation::ReplaceAllText(text, "<name>HelloCordova</name>", "<name>" + name + "</name>");
        foundation::WriteWholeFile(AsUtf8File(text), config);
    }
}

namespace {

// The Electron application's files, lines joined with CR LF.
AnsiString Lines(std::initializer_list<const char*> lines) {
    AnsiString text;
    for (const char* line : lines) {
        if (!text.empty()) text += "\r\n";
        text += Txt(line);
    }
    return text;
}

AnsiString ElectronIndex() {
    return Lines({
        "<!DOCTYPE html>",
        "<html>",
        "<head>",
        "  <meta charset=\"UTF-8\">",
        "  <!-- https://developer.mozilla.org/en-US/docs/Web/HTTP/CSP -->",
        "  <meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'self'; script-src 'self'\">",
        "  <meta http-equiv=\"X-Content-Security-Policy\" content=\"default-src 'self'; script-src 'self'\">",
        "  <link rel=\"stylesheet\" href=\"style.css\">",
        "  <title>%apptitle%</title>",
        "</head>",
        "<body>",
        "  <!-- %startinfo% -->",
        "  <div class=\"content\">",
        "    <h1>%apptitle%</h1>",
        "    <p>%welcometext%</p>",
        "    <div class=\"vorlan\">%vorlaninfo%</div>",
        "  </div>",
        "  <!-- You can also require other files to run in this process -->",
        "  <script src=\"./renderer.js\"></script>",
        "</body>",
        "</html>",
    });
}

AnsiString ElectronMain() {
    return Lines({
        "// Modules to control application life and create native browser window",
        "const { app, BrowserWindow, shell } = require('electron')",
        "const path = require('path')",
        "",
        "function createWindow () {",
        "  // Create the browser window.",
        "  const mainWindow = new BrowserWindow({",
        "    width: 800,",
        "    height: 600,",
        "    webPreferences: {",
        "      preload: path.join(__dirname, 'preload.js')",
        "    }",
        "  })",
        "",
        "  // and load the index.html of the app.",
        "  mainWindow.loadFile('index.html')",
        "",
        "  // Open the DevTools.",
        "  // mainWindow.webContents.openDevTools()",
        "",
        "  // Links that ask for a new window open in the default browser.",
        "  mainWindow.webContents.on('new-window', function (event, url) {",
        "    event.preventDefault()",
        "    shell.openExternal(url)",
        "  })",
        "",
        "  require('./mainmenu')",
        "}",
        "",
        "// This method will be called when Electron has finished initialization",
        "app.whenReady().then(createWindow)",
        "",
        "// Quit when all windows are closed, except on macOS.",
        "app.on('window-all-closed', function () {",
        "  if (process.platform !== 'darwin') app.quit()",
        "})",
        "",
        "app.on('activate', function () {",
        "  // Re-create a window when the dock icon is clicked and there are no other windows open.",
        "  if (BrowserWindow.getAllWindows().length === 0) createWindow()",
        "})",
    });
}

AnsiString ElectronPreload() {
    return Lines({
        "// All of the Node.js APIs are available in the preload process.",
        "window.addEventListener('DOMContentLoaded', () => {",
        "  const replaceText = (selector, text) => {",
        "    const element = document.getElementById(selector)",
        "    if (element) element.innerText = text",
        "  }",
        "",
        "  for (const type of ['chrome', 'node', 'electron']) {",
        "    replaceText(`${type}-version`, process.versions[type])",
        "  }",
        "})",
    });
}

AnsiString ElectronRenderer() {
    return Lines({
        "// This file is required by the index.html file and will",
        "// be executed in the renderer process for that window.",
        "// No Node.js APIs are available in this process because",
        "// `nodeIntegration` is turned off. Use `preload.js` to",
        "// selectively enable features needed in the rendering",
        "// process.",
    });
}

AnsiString ElectronStyle() {
    return Lines({
        "body { font: 10pt Tahoma; }",
        "h1 { font-size: 20pt; }",
        ".vorlan {position: absolute; bottom: 0; padding: 5pt; }",
        ".content { height: 100% }",
    });
}

AnsiString ElectronPackage() {
    return Lines({
        "{",
        "  \"name\": \"%apptitle%\",",
        "  \"version\": \"1.0.0\",",
        "  \"description\": \"%appdescription%\",",
        "  \"main\": \"main.js\",",
        "  \"scripts\": {",
        "    \"start\": \"electron .\"",
        "  },",
        "  \"repository\": \"\",",
        "  \"keywords\": [",
        "    \"Electron\",",
        "    \"quick\",",
        "    \"start\",",
        "    \"tutorial\",",
        "    \"demo\"",
        "  ],",
        "  \"author\": \"GitHub\",",
        "  \"license\": \"CC0-1.0\",",
        "  \"devDependencies\": {",
        "    \"electron\": \"^8.2.1\"",
        "  }",
        "}",
    });
}

AnsiString ElectronMenu() {
    return Lines({
        "const { app, Menu, shell, BrowserWindow } = require('electron')",
        "",
        "const template = [",
        "  {",
        "    label: '%file%',",
        "    submenu: [",
        "      { label: 'Wyjdź', role: 'quit', accelerator: 'Alt+F4' }",
        "    ]",
        "  },",
        "  {",
        "    label: 'Edycja',",
        "    submenu: [",
        "      { label: 'Cofnij', role: 'undo' },",
        "      { label: 'Ponów', role: 'redo' },",
        "      { type: 'separator' },",
        "      { label: 'Wytnij', role: 'cut' },",
        "      { label: 'Kopiuj', role: 'copy' },",
        "      { label: 'Wklej', role: 'paste' },",
        "      { label: 'Wklej ze stylem', role: 'pasteandmatchstyle' },",
        "      { label: 'Usuń', role: 'delete' },",
        "      { label: 'Zaznacz wszystko', role: 'selectall' }",
        "    ]",
        "  },",
        "  {",
        "    label: 'Widok',",
        "    submenu: [",
        "      {",
        "        label: 'Przeładuj',",
        "        accelerator: 'CmdOrCtrl+R',",
        "        click (item, focusedWindow) { if (focusedWindow) focusedWindow.reload() }",
        "      },",
        "      {",
        "        label: 'Włącz/Wyłącz narzędzia developera',",
        "        accelerator: process.platform === 'darwin' ? 'Alt+Command+I' : 'Ctrl+Shift+I',",
        "        click (item, focusedWindow) { if (focusedWindow) focusedWindow.webContents.toggleDevTools() }",
        "      },",
        "      { type: 'separator' },",
        "      { label: 'Standardowy rozmiar', role: 'resetzoom' },",
        "      { label: 'Powiększ', role: 'zoomin' },",
        "      { label: 'Pomniejsz', role: 'zoomout' },",
        "      { type: 'separator' },",
        "      { label: 'Pełny ekran', role: 'togglefullscreen' }",
        "    ]",
        "  },",
        "  {",
        "    label: 'Okno',",
        "    role: 'window',",
        "    submenu: [",
        "      { label: 'Minimalizuj', role: 'minimize' },",
        "      { label: 'Zamknij', role: 'close' }",
        "    ]",
        "  },",
        "  {",
        "    label: 'Pomoc',",
        "    role: 'help',",
        "    submenu: [",
        "      { label: 'Więcej o Electron', click () { shell.openExternal('https://www.electronjs.org') } },",
        "      { label: 'Vorlan online', click () { shell.openExternal('https://www.orbel.software/') } }",
        "    ]",
        "  }",
        "]",
        "",
        "const menu = Menu.buildFromTemplate(template)",
        "Menu.setApplicationMenu(menu)",
    });
}

} // namespace

bool WriteElectronApp(const AnsiString& appFolder, const AnsiString& name, const AnsiString& creditLine) {
    std::error_code ec;
    const std::filesystem::path native = Native(appFolder);
    if (std::filesystem::exists(native, ec)) return false;
    if (!std::filesystem::create_directories(native, ec) || ec) return false;
    const AnsiString folder = WithSlash(appFolder);
    auto replaced = [](AnsiString text, std::initializer_list<std::pair<const char*, AnsiString>> values) {
        for (const auto& [key, value] : values) foundation::ReplaceAllText(text, key, value);
        return text;
    };
    const std::pair<const char*, AnsiString> files[] = {
        {"index.html", replaced(ElectronIndex(), {{"%apptitle%", name},
                                                  {"%welcometext%", Txt("Witaj w aplikacji Electron!")},
                                                  {"%vorlaninfo%", creditLine},
                                                  {"%startinfo%", Txt("Aby uruchomić aplikację wpisz komendę 'npm start' "
                                                                      "w terminalu w katalogu aplikacji")}})},
        {"main.js", ElectronMain()},
        {"preload.js", ElectronPreload()},
        {"renderer.js", ElectronRenderer()},
        {"style.css", ElectronStyle()},
        // npm refuses capitals and blanks in a package's name.
        {"package.json", replaced(ElectronPackage(), {{"%apptitle%", MakeNpmPackageName(name, "Electron App")},
                                                      {"%appdescription%", Txt("Podstawowa aplikacja Electron")}})},
        {"mainmenu.js", replaced(ElectronMenu(), {{"%file%", Txt("Plik")}})},
    };
    for (const auto& [file, text] : files) foundation::WriteWholeFile(AsUtf8File(text), folder + file);
    return true;
}

} // namespace projects
