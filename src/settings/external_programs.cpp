/*
 * Turns the stored tool and browser texts into rows and back, checks tool rows before they are
 * stored, builds argument lists, starts programs, and searches the PATH for known ones. Reading
 * goes through Split, which drops empty pieces, so the storing side writes a blank shortcut or
 * parameter field as one space to keep later fields in place. Tool lines and browser lines order
 * their fields differently, and each Fill and Store pair has to agree on its order. Detection
 * builds the same rows and returns them through the Store functions. No state is kept between
 * calls.
 */
#include "settings/external_programs.h"

#include <cctype>
#include <cstdlib>

#include <unistd.h>

#include <QProcess>
#include <QStringList>

#include "platform/ansi_text.h"

namespace settings {

namespace {

// Text without the separator comes back as one piece, and the CR after the last stored line adds
// no piece of its own.
std::vector<AnsiString> Split(const AnsiString& text, char separator) {
    std::vector<AnsiString> parts;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find(separator, start);
        AnsiString part = text.substr(start, end == AnsiString::npos ? AnsiString::npos : end - start);
        // Empty pieces are dropped, as the stored lines are read.
        if (!part.empty()) parts.push_back(std::move(part));
        if (end == AnsiString::npos) break;
        start = end + 1;
    }
    return parts;
}

// An empty field between two separators would vanish in Split and move the following fields down
// by one index.
AnsiString OrBlank(const AnsiString& s) { return s.empty() ? AnsiString(" ") : s; }

AnsiString ExternalProgramsLower(AnsiString s) {
    // The cast keeps bytes above 127 from reaching tolower as negative numbers, which it does not
    // accept.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// "/home/a/x.html" gives "/home/a", "/x.html" gives "/", and a name without a slash gives an empty
// folder.
AnsiString ExternalProgramsFolderOf(const AnsiString& path) {
    const size_t slash = path.find_last_of('/');
    return slash == AnsiString::npos ? AnsiString() : path.substr(0, slash == 0 ? 1 : slash);
}

} // namespace

std::vector<TToolRow> FillToolList(const AnsiString& tools) {
    std::vector<TToolRow> rows;
    for (const AnsiString& line : Split(tools, '\r')) {
        // The stored order is path, name, shortcut, parameters, while a row begins with the name:
        // "/usr/bin/meld%Meld% %-n" becomes name Meld, parameters -n, a blank shortcut.
        const std::vector<AnsiString> f = Split(line, '%');
        if (f.size() < 2) continue;
        const auto field = [&](size_t i) { return i < f.size() ? f[i] : AnsiString(" "); };
        rows.push_back({f[1], field(3), f[0], field(2)});
    }
    return rows;
}

AnsiString StoreToolList(const std::vector<TToolRow>& rows) {
    AnsiString text;
    for (const TToolRow& r : rows) text += r.path + '%' + r.name + '%' + OrBlank(r.shortcut) + '%' + OrBlank(r.params) + '\r';
    return text;
}

std::vector<TBrowserRow> FillBrowserList(const AnsiString& browsers) {
    std::vector<TBrowserRow> rows;
    for (const AnsiString& line : Split(browsers, '\r')) {
        const std::vector<AnsiString> f = Split(line, '%');
        // A line edited by hand to fewer fields: the missing ones take their blanks.
        if (f.size() < 2) continue;
        // The third field is the kind here, not the shortcut as in a tool line.
        rows.push_back({f[1], f[0], f.size() > 2 ? f[2] : AnsiString("P"), f.size() > 3 ? f[3] : AnsiString(" ")});
    }
    return rows;
}

AnsiString StoreBrowserList(const std::vector<TBrowserRow>& rows) {
    AnsiString text;
    for (const TBrowserRow& r : rows) text += r.path + '%' + r.name + '%' + r.kind + '%' + OrBlank(r.shortcut) + '\r';
    return text;
}

void SetDefaultBrowser(std::vector<TBrowserRow>& rows, size_t index) {
    // An index past the end leaves the present default in place, so this check comes before the
    // loop that demotes it.
    if (index >= rows.size()) return;
    for (TBrowserRow& r : rows)
        if (r.kind == "PD") r.kind = "P";
    rows[index].kind = "PD";
}

bool ProgramPathListed(const std::vector<AnsiString>& paths, const AnsiString& path) {
    const AnsiString wanted = ExternalProgramsLower(path);
    for (const AnsiString& p : paths)
        if (ExternalProgramsLower(p) == wanted) return true;
    return false;
}

// Stops at the first problem, row by row. The list of names holds just the rows already passed, so
// a row is not compared with itself.
std::optional<std::string> ToolRowsProblem(const std::vector<TToolRow>& rows) {
    std::vector<AnsiString> names;
    for (const TToolRow& r : rows) {
        if (r.name.empty() || r.name == " ") return std::string("Narzędzie bez nazwy nie może zostać zapamiętane.");
        for (const AnsiString* field : {&r.name, &r.path, &r.params})
            if (field->find_first_of("%\r\n") != AnsiString::npos)
                return "Znaki % i końca wiersza nie są dozwolone: " + platform::AnsiToQString(*field).toStdString();
        for (const AnsiString* field : {&r.path, &r.params})
            if (field->find('^') != AnsiString::npos)
                return "Znak ^ nie jest dozwolony: " + platform::AnsiToQString(*field).toStdString();
        // The path search serves for names too, so "Meld" and "meld" count as the same name.
        if (ProgramPathListed(names, r.name))
            return "Dwa narzędzia nie mogą mieć tej samej nazwy: " + platform::AnsiToQString(r.name).toStdString();
        names.push_back(r.name);
    }
    return std::nullopt;
}

// Walks the parameters once, gathers a word and closes it at an unquoted blank. With the document
// "/d/a b.html", the text -n "x y" $aktualdok gives three arguments: -n, x y and /d/a b.html. An
// inserted path is not scanned again, so its blanks do not split it.
std::vector<AnsiString> ToolArguments(const AnsiString& params, const AnsiString& documentPath) {
    std::vector<AnsiString> args;
    AnsiString current;
    bool inWord = false, quoted = false;
    const auto finish = [&] {
        if (!inWord) return;
        // The finished word is compared, without its quotes, so a placeholder that stands alone in
        // quotes is replaced here as well.
        if (current == "$aktualdok") current = documentPath;
        else if (current == "$aktualfld") current = ExternalProgramsFolderOf(documentPath);
        args.push_back(current);
        current.clear();
        inWord = false;
    };
    for (size_t i = 0; i < params.size(); ++i) {
        const char c = params[i];
        if (c == '"') {
            quoted = !quoted;
            // A quote opens a word even when nothing stands inside it, so a bare pair of quotes
            // yields an empty argument.
            inWord = true;
        } else if ((c == ' ' || c == '\t') && !quoted) {
            finish();
        } else if (!quoted && params.compare(i, 10, "$aktualdok") == 0 && inWord) {
            // A word with the path inside it ("--file=$aktualdok"): the path joins the word.
            current += documentPath;
            // The placeholder has ten characters: nine are skipped here, and the loop's own step
            // takes the tenth.
            i += 9;
        } else if (!quoted && params.compare(i, 10, "$aktualfld") == 0 && inWord) {
            current += ExternalProgramsFolderOf(documentPath);
            i += 9;
        } else {
            current += c;
            inWord = true;
        }
    }
    // The last word has no blank after it; a quote left open also ends here.
    finish();
    return args;
}

bool StartExternalTool(const AnsiString& programPath, const AnsiString& params, const AnsiString& documentPath) {
    QStringList list;
    for (const AnsiString& a : ToolArguments(params, documentPath))
        list << QString::fromStdString(platform::AnsiToNativePath(a));
    return QProcess::startDetached(QString::fromStdString(platform::AnsiToNativePath(programPath)), list);
}

AnsiString FileNamePart(const AnsiString& path) {
    const size_t slash = path.find_last_of('/');
    return slash == AnsiString::npos ? path : path.substr(slash + 1);
}

} // namespace settings

namespace settings {

namespace {

// Folders are tried in PATH order and the first executable match wins; empty entries are passed
// over.
std::optional<AnsiString> FindOnPath(const char* program) {
    const char* path = std::getenv("PATH");
    if (!path) return std::nullopt;
    const std::string list = path;
    size_t start = 0;
    for (;;) {
        const size_t end = list.find(':', start);
        const std::string folder = list.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!folder.empty()) {
            const std::string candidate = folder + "/" + program;
            if (::access(candidate.c_str(), X_OK) == 0) return platform::NativeToAnsiPath(candidate);
        }
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return std::nullopt;
}

} // namespace

AnsiString DetectInstalledBrowsers() {
    static const std::pair<const char*, const char*> known[] = {
        {"firefox", "Firefox"}, {"firefox-esr", "Firefox ESR"}, {"chromium", "Chromium"}, {"google-chrome", "Google Chrome"},
        {"microsoft-edge", "Microsoft Edge"}, {"opera", "Opera"}, {"vivaldi", "Vivaldi"}, {"epiphany", "Epiphany"},
        {"konqueror", "Konqueror"}, {"falkon", "Falkon"}};
    std::vector<TBrowserRow> rows;
    for (const auto& [program, name] : known)
        if (const auto path = FindOnPath(program)) rows.push_back({name, *path, "P", " "});
    // The order of the known list decides the default, not the order of the PATH. Firefox alone in
    // /usr/bin is stored as "/usr/bin/firefox%Firefox%PD% " and a CR.
    if (!rows.empty()) rows.front().kind = "PD";
    return StoreBrowserList(rows);
}

AnsiString DetectInstalledTools() {
    static const std::pair<const char*, const char*> known[] = {
        {"gimp", "GIMP"}, {"inkscape", "Inkscape"}, {"meld", "Meld"}, {"kdiff3", "KDiff3"}, {"tidy", "HTML Tidy"}};
    std::vector<TToolRow> rows;
    for (const auto& [program, name] : known)
        if (const auto path = FindOnPath(program)) rows.push_back({name, " ", *path, " "});
    return StoreToolList(rows);
}

} // namespace settings
