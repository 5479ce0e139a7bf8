// Paths and document links.
#include "foundation/paths.h"

#include <cstdio>
#include <filesystem>
#include <mutex>
#include <system_error>

#include <QString>

#include "foundation/encodings.h"
#include "foundation/file_io.h"
#include "foundation/files.h"
#include "foundation/global_options.h"
#include "foundation/remote_url.h"
#include "foundation/str_search.h"
#include "platform/ansi_text.h"

namespace foundation {

// Starts empty, which leaves the form of a link to the active document. MakeLinkFromPath compares
// the text exactly, so "abs" would have no effect.
AnsiString LinkBase;

namespace {

// Guards the pointer gEnvironment only; calls into the environment itself run outside the lock.
std::mutex gEnvironmentMutex;
// Stays null until SetLinkEnvironment installs one or GetLinkEnvironment first needs the defaults.
std::shared_ptr<const LinkEnvironment> gEnvironment;

AnsiString PathsUtf8ToAnsi(const char* utf8) { return platform::Utf8ToAnsi(utf8); }

// Document names are ANSI text, so the UTF-8 constant is converted once and comparisons use this
// copy. Passing data() alone works because the constant views a whole string literal, which ends
// in a zero; a view of part of a text would not do here.
const AnsiString& UntitledName() {
    static const AnsiString name = PathsUtf8ToAnsi(kUntitledDocumentName.data());
    return name;
}

constexpr const char* kInfoCaption = "Informacja";
// Shown when there is no document folder to make a relative link from, or when LinkBase forces
// absolute links.
constexpr const char* kAbsolutePathNotice =
    "Uwaga! Do dokumentu wstawiona zostanie ścieżka bezwzględna, ponieważ dokument nie został jeszcze "
    "zapisany na dysku!\r\n\r\nŚcieżki bezwzględne nie będą poprawnie odczytywane po opublikowaniu strony "
    "na serwerze!";
// Shown for a remote document and a local target while no project is active.
constexpr const char* kNoProjectNotice =
    "Uwaga! Do dokumentu wstawiona zostanie ścieżka lokalna!\r\n\r\nAby móc prawidłowo wstawiać ścieżki do "
    "plików lokalnych do dokumentów otwartych z serwera, uaktywnij projekt, a następnie przypisz do niego "
    "odpowiednie ustawienia publikowania.";
// Shown when a project is active but no publishing entry of any project maps the local target to
// the document's server.
constexpr const char* kNoMappingNotice =
    "Uwaga! Do dokumentu wstawiona zostanie ścieżka lokalna!\r\n\r\nAby móc prawidłowo wstawiać ścieżki do "
    "plików lokalnych do dokumentów otwartych z serwera, musisz przypisać do projektu odpowiednie ustawienia "
    "publikowania.";

// The caption goes in unconverted because it is plain ASCII; the notices hold Polish letters and
// must be converted from UTF-8.
void Inform(const LinkEnvironment& env, const char* text) { env.ShowInformation(kInfoCaption, PathsUtf8ToAnsi(text)); }

// Exact in letter case, as local folders are; HasPrefixIgnoreCase is the looser test.
bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

// Splits at "/", drops empty and "." pieces, lets ".." take the piece before it (never
// going above the root) and joins the rest under the root.
AnsiString NormalizeAbsolutePath(std::string_view path) {
    // The pieces are views into path, so nothing is copied until the result is joined. For
    // "/a/./b//../c" the list grows to a, b, loses b at "..", then takes c, giving "/a/c".
    std::vector<std::string_view> pieces;
    size_t start = 0;
    // With "<=" a text that ends in "/" gets one last, empty piece, which is dropped. A trailing
    // "/" is therefore lost, and callers that need it must add it again.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        const std::string_view piece = path.substr(start, end - start);
        if (piece == "..") {
            // At the root there is nothing to take away, so "/../x" becomes "/x".
            if (!pieces.empty()) pieces.pop_back();
        } else if (!piece.empty() && piece != ".") {
            pieces.push_back(piece);
        }
        start = end + 1;
    }
    if (pieces.empty()) return "/";
    AnsiString out;
    for (std::string_view piece : pieces) {
        out += '/';
        out += piece;
    }
    return out;
}

void LowerCaseInPlace(AnsiString& text) {
    for (char& c : text) c = LowCaseChar(c);
}

bool IsLocalAbsolute(std::string_view path) { return !path.empty() && path.front() == '/'; }

bool HasPrefixIgnoreCase(std::string_view text, std::string_view prefix) {
    // This test comes first because the loop indexes text up to the length of prefix.
    if (prefix.size() > text.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (!SameCharIgnoreCase(text[i], prefix[i])) return false;
    return true;
}

// Host names compare ignoring letter case.
bool SameHost(std::string_view a, std::string_view b) { return a.size() == b.size() && HasPrefixIgnoreCase(a, b); }

} // namespace

// The folder part of a path with its trailing "/"; empty when it has none.
AnsiString FolderOf(std::string_view path) {
    // Cuts after the last "/": "/a/b.htm" gives "/a/", and "/a/b/" comes back whole.
    const size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? AnsiString() : AnsiString(path.substr(0, slash + 1));
}

void LinkEnvironment::ShowInformation(const AnsiString& caption, const AnsiString& text) const {
    // No message boxes yet: the standard error keeps the notice visible.
    const QString line = platform::AnsiToQString(caption) + QStringLiteral(": ") + platform::AnsiToQString(text);
    std::fprintf(stderr, "%s\n", line.toUtf8().constData());
}

AnsiString LinkEnvironment::LoadTextDecoded(const AnsiString& path) const {
    // Text, not bytes: a UTF-8 page's title and link names read as the editor shows them.
    const std::string bytes = LoadFileToString(path);
    return DecodeFromEncoding(bytes, GetFileEncodingOfBytes(path, bytes), false);
}

// A caller still holding the earlier environment keeps it alive through its own shared pointer, so
// replacing it does not cut off a call in progress.
void SetLinkEnvironment(std::shared_ptr<const LinkEnvironment> environment) {
    std::lock_guard<std::mutex> lock(gEnvironmentMutex);
    gEnvironment = std::move(environment);
}

// Creates the defaults on first use, also after a nullptr was installed, so the result is never
// null. The pointer is copied under the lock and can be used after it is released.
std::shared_ptr<const LinkEnvironment> GetLinkEnvironment() {
    std::lock_guard<std::mutex> lock(gEnvironmentMutex);
    if (!gEnvironment) gEnvironment = std::make_shared<const LinkEnvironment>();
    return gEnvironment;
}

// ---- Path pieces ----

AnsiString ExtractUrlFileName(std::string_view path) {
    const size_t slash = path.rfind('/');
    return AnsiString(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

AnsiString ExtractFileNameNoExt(std::string_view path) {
    AnsiString name = ExtractUrlFileName(path);
    // The extension is cut from the end: "a.b.c.b" loses its last ".b", not the first.
    const size_t dot = name.rfind('.');
    // A name whose only dot comes first, such as ".htaccess", gives an empty text.
    if (dot != AnsiString::npos) name.erase(dot);
    return name;
}

AnsiString GetLastPathElement(std::string_view path) {
    // Just one trailing "/" is removed, so "/a/b/" gives "b" and "/" gives an empty text.
    if (!path.empty() && path.back() == '/') path.remove_suffix(1);
    return ExtractUrlFileName(path);
}

AnsiString GetLastFolderName(std::string_view path) {
    if (!path.empty() && path.back() == '/') path.remove_suffix(1);
    const size_t slash = path.rfind('/');
    // Differs from GetLastPathElement for a text without "/": "b" gives an empty text here and "b"
    // there.
    return slash == std::string_view::npos ? AnsiString() : AnsiString(path.substr(slash + 1));
}

AnsiString StripPrefixIgnoreCase(std::string_view text, std::string_view prefix) {
    return HasPrefixIgnoreCase(text, prefix) ? AnsiString(text.substr(prefix.size())) : AnsiString(text);
}

AnsiString GetShellTreeFolder() {
    AnsiString folder = GetLinkEnvironment()->ShellTreeFolder();
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

AnsiString GetActiveDocFolder() {
    const auto name = GetLinkEnvironment()->ActiveDocumentName();
    // The missing document must be tested before the name is read. Untitled and remote documents
    // have no local folder, so the folder tree stands in for them.
    if (!name || *name == UntitledName() || IsRemotePath(*name)) return GetShellTreeFolder();
    return FolderOf(*name);
}

// ---- Resolution ----

AnsiString ResolveRelativePath(std::string_view baseFile, std::string_view link) {
    // An absolute link starts at the root; the root is never left by "..".
    if (IsLocalAbsolute(link)) return NormalizeAbsolutePath(link);
    // The link is hung on the base file's folder and then normalised: "/www/a/x.htm" with
    // "../img/p.png" is joined to "/www/a/../img/p.png" and gives "/www/img/p.png".
    AnsiString joined = FolderOf(baseFile);
    // A base with no "/" at all is taken to lie in the root, so "x.htm" with "y.htm" gives
    // "/y.htm".
    if (joined.empty()) joined.push_back('/');
    joined += link;
    // A relative base gives a relative result, which is returned as joined.
    return IsLocalAbsolute(joined) ? NormalizeAbsolutePath(joined) : joined;
}

AnsiString ExpandPathFrom(std::string_view fileName, std::string_view folder) {
    // The current folder of the process is never changed: other threads use it.
    if (folder.empty() || fileName.empty()) return AnsiString(fileName);
    if (!DirExistsSafe(AnsiString(folder))) return AnsiString(fileName);
    AnsiString full;
    if (IsLocalAbsolute(fileName)) {
        full = AnsiString(fileName);
    } else {
        AnsiString base(folder);
        // NormalizeAbsolutePath roots whatever it is given, so a relative folder must first be
        // completed with the process's current folder. Without this "www" would turn into "/www".
        if (!IsLocalAbsolute(base)) {
            std::error_code ec;
            const auto cwd = std::filesystem::current_path(ec);
            // If the current folder cannot be read, the name is returned unchanged, as for a
            // missing folder.
            if (ec) return AnsiString(fileName);
            base = platform::NativeToAnsiPath(cwd.string()) + "/" + base;
        }
        // The folder may already end in "/"; the doubled "/" disappears in normalisation.
        full = base + "/" + AnsiString(fileName);
    }
    AnsiString result = NormalizeAbsolutePath(full);
    // Restores the trailing "/" that normalisation drops, so folder "/w" with "img/" gives
    // "/w/img/". The root already ends in "/" and must not get a second one.
    if (fileName.back() == '/' && result != "/") result += '/';
    return result;
}

AnsiString ResolveLinkToLocalPath(std::string_view link, std::string_view documentFile) {
    // A "file://" link names its path whatever the document: file:///srv/x.htm -> /srv/x.htm.
    if (HasPrefixIgnoreCase(link, "file://")) {
        const std::string_view rest = link.substr(7);
        AnsiString path;
        if (!IsLocalAbsolute(rest)) path.push_back('/');
        path.append(rest);
        return path;
    }
    if (link.find("://") != std::string_view::npos) return {};
    const size_t first = link.find_first_not_of(' ');
    // A link that is empty or only blanks names no file; joined to the base it would give the
    // document's folder.
    if (first == std::string_view::npos) return {};
    // A link from the root is a local absolute path, except in a remote document, where
    // it names a place on the server.
    if (IsRemotePath(documentFile)) return {};
    // Comes before the untitled test because a link from the root needs no document folder and so
    // works in an untitled document too.
    if (IsLocalAbsolute(link)) return ResolveRelativePath(documentFile, link);
    if (documentFile == UntitledName()) return {};
    return ResolveRelativePath(documentFile, link);
}

AnsiString ResolveDocLinkToPath(std::string_view link) {
    const auto name = GetLinkEnvironment()->ActiveDocumentName();
    if (!name) return {};
    return ResolveLinkToLocalPath(link, *name);
}

AnsiString ResolveProjectLink(std::string_view link, std::string_view documentFile) {
    if (!IsLocalAbsolute(link)) return ResolveRelativePath(documentFile, link);
    // The leading "/" characters are cut so that the rest can be hung under the site root. Left in
    // place, they would make ResolveRelativePath start at the root of the file system. A link of
    // "/" alone leaves an empty rest, which names the site root itself.
    const size_t first = link.find_first_not_of('/');
    const std::string_view below = first == std::string_view::npos ? std::string_view() : link.substr(first);
    const auto env = GetLinkEnvironment();
    const int project = env->FindProjectOfFile(AnsiString(documentFile));
    if (project >= 0) {
        AnsiString root = env->ProjectRootDir(project);
        if (!root.empty()) {
            if (root.back() != '/') root += '/';
            // With the root "/home/p/", "/img/a.png" becomes "/home/p/img/a.png". This result is
            // only joined, so "." and ".." pieces stay in it.
            return root + AnsiString(below);
        }
    }
    // Outside projects the site root is the document's own folder.
    return ResolveRelativePath(documentFile, below);
}

// ---- Link making ----

AnsiString MakeRelativePath(std::string_view base, std::string_view target, bool ignoreCase) {
    const size_t common = std::min(base.size(), target.size());
    size_t d = 0;  // 0-based index of the first difference
    while (d < common && (base[d] == target[d] || (ignoreCase && SameCharIgnoreCase(base[d], target[d])))) ++d;
    // Nothing in common, or one text begins the other.
    if (d == 0 || d == common) return AnsiString(target);
    AnsiString out;
    for (size_t i = d; i < base.size(); ++i)
        if (base[i] == '/') out += "../";
    // Steps back to a folder border, since the difference may fall inside a name: without it the
    // example above would yield "../d/y.htm".
    const size_t slash = target.substr(0, d).rfind('/');
    out += target.substr(slash == std::string_view::npos ? 0 : slash + 1);
    return out;
}

AnsiString GetLongFilePath(const AnsiString& path) {
    // No short names here; the long form is the absolute, normalised one.
    return FileExistsSafe(path) ? ResolveShellPath(path) : path;
}

// Both paths get the same form before they are compared, so that two spellings of one existing
// file give its bare name. With no base file the target comes back as it is.
AnsiString MakeExactRelativeFilePath(const AnsiString& baseFile, const AnsiString& target) {
    if (baseFile.empty()) return target;
    const AnsiString longBase = GetLongFilePath(baseFile);
    const AnsiString longTarget = GetLongFilePath(target);
    // File identity is exact: folders that differ only in letter case are different.
    return longBase == longTarget ? ExtractUrlFileName(longBase) : MakeRelativePath(longBase, longTarget, false);
}

AnsiString MakeRelativeFilePath(const AnsiString& baseFile, const AnsiString& target) {
    if (baseFile.empty()) return target;
    AnsiString link = MakeExactRelativeFilePath(baseFile, target);
    // Lowers the whole link, including an absolute path returned because nothing was in common. A
    // target returned for an empty base file keeps its case.
    if (Links_small_caps) LowerCaseInPlace(link);
    return link;
}

// Takes the publishing entries in order and uses the first one whose server is the document's own
// and whose local folder holds the target. The empty result tells MakeLinkFromPath to try another
// project.
AnsiString MapLocalPathToRemoteLink(int project, const AnsiString& target, const RemoteUrlParts& document) {
    const auto env = GetLinkEnvironment();
    const auto servers = GetServerDirectory();
    if (!servers) return {};
    for (const PublishingEntry& entry : env->PublishingEntries(project)) {
        const auto server = servers->FindServer(entry.ServerName);
        if (!server) continue;
        // The login counts as well as the host and port, because the same path can lead to a
        // different place for another user.
        if (!SameHost(server->Hostname, document.Host) || server->Port != document.Port ||
            server->Username != document.User || server->Password != document.Password)
            continue;
        AnsiString folder = env->ExpandProjectPath(project, entry.LocalFolder);
        if (folder.empty()) continue;
        // The closing "/" keeps the folder "/p/www" from matching a file in "/p/www2".
        if (folder.back() != '/') folder += '/';
        if (!StartsWith(target, folder)) continue;
        // A local folder "/p/www/" published to "/pub" turns "/p/www/img/a.png" into
        // "/pub/img/a.png".
        AnsiString remote = entry.RemoteFolder + "/" + target.substr(folder.size());
        for (size_t at = remote.find("//"); at != AnsiString::npos; at = remote.find("//", at + 1)) remote.erase(at, 1);
        if (remote == document.Path) return ExtractUrlFileName(document.Path);
        // Letter case is ignored only in finding the common part; what remains is copied from the
        // remote path as spelled there.
        return MakeRelativePath(document.Path, remote, true);
    }
    return {};
}

// Picks the link's form from the active document and the target: absolute without a saved
// document, relative on the same disk or server, and a full URL across servers. A local file
// linked from a remote document must first be mapped through the publishing entries.
AnsiString MakeLinkFromPath(const AnsiString& target, bool warn) {
    const auto env = GetLinkEnvironment();
    const auto document = env->ActiveDocumentName();
    const bool remoteTarget = IsRemotePath(target);
    AnsiString link;
    bool localLink = false;  // the link is a local path (it may become a "file://" link)

    // Tests for a missing document first, since the later branches read its name.
    if (!document || LinkBase == "ABS") {
        if (warn) Inform(*env, kAbsolutePathNotice);
        link = remoteTarget ? NormalizeRemoteUrl(target, false) : target;
        localLink = !remoteTarget;
    } else if (*document == UntitledName()) {
        if (remoteTarget) {
            link = NormalizeRemoteUrl(target, false);
        } else {
            if (warn) Inform(*env, kAbsolutePathNotice);
            link = target;
            localLink = true;
        }
    } else if (!IsRemotePath(*document)) {
        link = remoteTarget ? NormalizeRemoteUrl(target, false) : MakeRelativeFilePath(*document, target);
        localLink = !remoteTarget;
    } else {
        RemoteUrlParts doc;
        const bool docParsed =
            ParseRemoteUrl(*document, doc.Scheme, doc.Host, doc.Port, doc.User, doc.Password, doc.Path);
        if (remoteTarget) {
            RemoteUrlParts t;
            const bool parsed = ParseRemoteUrl(target, t.Scheme, t.Host, t.Port, t.User, t.Password, t.Path);
            // A URL that failed to parse counts as another server, so its half-filled parts are
            // never used for a relative link.
            const bool sameServer = docParsed && parsed && t.Scheme == doc.Scheme && SameHost(t.Host, doc.Host) &&
                                    t.Port == doc.Port && t.User == doc.User && t.Password == doc.Password;
            if (!sameServer) {
                link = NormalizeRemoteUrl(target, false);
            } else if (t.Path == doc.Path) {
                link = ExtractUrlFileName(t.Path);
            } else {
                // From "/www/a.htm" to "/www/img/b.png" this gives "img/b.png".
                link = MakeRelativePath(doc.Path, t.Path, true);
            }
        } else if (env->ActiveProjectIndex() < 0) {
            // This notice and the one for a missing mapping appear whatever warn says.
            Inform(*env, kNoProjectNotice);
            link = target;
            localLink = true;
        } else {
            link = MapLocalPathToRemoteLink(env->ActiveProjectIndex(), target, doc);
            // The active project has the first say; the others are asked in list order until one
            // maps the file. The active one is asked again in passing, with no effect on the
            // result.
            for (int p = 0; link.empty() && p < env->ProjectCount(); ++p)
                link = MapLocalPathToRemoteLink(p, target, doc);
            if (link.empty()) {
                Inform(*env, kNoMappingNotice);
                link = target;
                localLink = true;
            }
        }
    }
    if (localLink && LocalLinksAsFileUrls && IsLocalAbsolute(link)) link = "file://" + link;
    return link;
}

} // namespace foundation
