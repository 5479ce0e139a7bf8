#include "projects/mapping_check.h"

#include <algorithm>
#include <cctype>

#include "foundation/files.h"
#include "platform/ansi_text.h"
#include "projects/project_paths.h"

namespace projects {

namespace {
// The program's own texts are written as UTF-8 here.
AnsiString T(const char* text) { return platform::Utf8ToAnsi(text); }
} // namespace

namespace {

AnsiString Lower(AnsiString text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

bool StartsWithNoCase(const AnsiString& text, const AnsiString& prefix) {
    return text.size() >= prefix.size() && Lower(text.substr(0, prefix.size())) == Lower(prefix);
}

} // namespace

TMappingProblem CheckMappingInput(const TProjects& list, const TMappingInput& in) {
    const bool publishing = in.mode == TMappingMode::Publishing;
    const bool serverMapping = in.mode == TMappingMode::ServerMapping;
    if (in.name.empty() && !serverMapping && !publishing) return {T("Podaj nazwę mapowania!"), false, TMappingFocus::Name};
    if (publishing && in.serverName.empty())
        return {T("Wybierz serwer, na którym będzie publikowany ten projekt!"), false, TMappingFocus::None};
    if (in.from.empty())
        return {publishing ? T("Wskaż folder, który będzie publikowany!") : T("Wskaż folder, który będzie mapowany!"), false,
                TMappingFocus::From};
    if (!in.projectName.empty() && !foundation::DirExistsSafe(ExpandProjectPath(list, in.projectName, in.from)))
        return {T("Wybrany folder nie istnieje w bieżącym projekcie!\r\n\r\nWskaż poprawny folder!"), true, TMappingFocus::From};
    if (in.to.empty())
        return {publishing ? T("Wskaż folder na serwerze, w którym będzie opublikowany projekt!")
                           : T("Wpisz adres, który będzie używany do mapowania folderu!"),
                false, TMappingFocus::To};
    if (!publishing && !StartsWithNoCase(in.to, "HTTP://") && !StartsWithNoCase(in.to, "HTTPS://"))
        return {T("Wpisany adres URL musi być adresem typu HTTP lub HTTPS!"), false, TMappingFocus::To};
    if (!publishing && in.to.size() <= 7)
        return {T("Wpisz adres, który będzie używany do mapowania folderu!"), false, TMappingFocus::To};
    if (in.checkMappingNames && !serverMapping && Lower(in.name) != Lower(in.initialName) &&
        std::any_of(in.existingNames.begin(), in.existingNames.end(),
                    [&](const AnsiString& n) { return Lower(n) == Lower(in.name); }))
        return {"Mapowanie \"" + in.name + T("\" już istnieje.\r\n\r\nWybierz inną nazwę!"), false, TMappingFocus::Name};
    if (serverMapping && in.serverFolderTaken && in.serverFolderTaken(in.from))
        return {T("Mapowanie przypisane do tego folderu już istnieje!"), false, TMappingFocus::From};
    if (publishing && in.publishingFolderTaken && in.publishingFolderTaken(in.to, in.serverName))
        return {T("Reguła publikacji przypisana do tego folderu na serwerze \"") + in.serverName + T("\" już istnieje!"), false,
                TMappingFocus::From};
    return {};
}

void FillMappingDefaults(const TProjects& list, TMappingInput& in) {
    in.initialName = in.name;
    switch (in.mode) {
    case TMappingMode::ServerMapping:
        if (in.from.empty()) in.from = "/";
        if (in.to.empty()) in.to = "https://";
        break;
    case TMappingMode::Publishing:
        if (in.from.empty()) in.from = "/";
        if (in.to.empty()) in.to = "/";
        break;
    case TMappingMode::Mapping: {
        if (in.from.empty()) in.from = "/";
        AnsiString root = ExpandProjectPath(list, in.projectName, "");
        while (!root.empty() && root.back() == '/') root.pop_back();
        const size_t slash = root.rfind('/');
        if (slash != AnsiString::npos && slash + 1 < root.size() && in.to.empty())
            in.to = "http://127.0.0.1/" + root.substr(slash + 1) + "/";
        break;
    }
    }
}

AnsiString MappingFolderText(const TProjects& list, const AnsiString& projectName, const AnsiString& folder) {
    AnsiString path = folder;
    if (path.empty() || path.back() != '/') path += '/';
    if (!IsFileInProject(list, projectName, path)) return "";
    AnsiString below = GetPathBelowRoot(list, projectName, path);
    if (below.size() > 1 && below.back() == '/') below.pop_back();
    if (below.empty() || below.front() != '/') below.insert(below.begin(), '/');
    return below;
}

AnsiString CleanRemoteFolder(const AnsiString& folder) {
    AnsiString text = folder;
    std::replace(text.begin(), text.end(), '\\', '/');
    if (text.find('/') == AnsiString::npos && !text.empty()) text.insert(text.begin(), '/');
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    return text;
}

} // namespace projects
