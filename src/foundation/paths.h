// Paths and document links: file-name pieces of paths and URLs, resolution of links found
// in documents to local paths, and the links that the markup dialogs insert for a file.
// Local paths are "/"-separated program text; a path is absolute when it begins with "/".
#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "foundation/ansi_string.h"

namespace foundation {

// While it holds "ABS", links are made absolute. The new-page wizard sets it around its
// body dialog; nothing else does.
extern AnsiString LinkBase;

// The file name of an untitled document, as the document list gives it (UTF-8 here).
inline constexpr std::string_view kUntitledDocumentName = "[bez_nazwy]";

// One publishing entry of a project.
struct PublishingEntry {
    AnsiString LocalFolder;   // relative to the project's root folder
    AnsiString ServerName;    // a server definition's friendly name
    AnsiString RemoteFolder;
};

// What the path and link routines ask of the document list, the projects, the main
// window and the message boxes. The application installs its own at start-up; the
// defaults answer "no document, no project, no folder" and read files undecoded.
class LinkEnvironment {
public:
    virtual ~LinkEnvironment() = default;
    // The active document's file name (local path, remote URL or "[bez_nazwy]");
    // nullopt when no document is open.
    virtual std::optional<AnsiString> ActiveDocumentName() const { return std::nullopt; }
    // The folder selected in the main window's folder tree.
    virtual AnsiString ShellTreeFolder() const { return {}; }

    // Projects are named by their index in the project list.
    virtual int ProjectCount() const { return 0; }
    virtual int ActiveProjectIndex() const { return -1; }
    // The project holding a local file, -1 when none (always -1 for remote paths).
    virtual int FindProjectOfFile(const AnsiString& path) const { return -1; }
    // The project's root folder with a trailing "/".
    virtual AnsiString ProjectRootDir(int project) const { return {}; }
    // A path of the project made absolute against its root folder; empty for no project.
    virtual AnsiString ExpandProjectPath(int project, const AnsiString& path) const { return {}; }
    virtual std::vector<PublishingEntry> PublishingEntries(int project) const { return {}; }

    // The information box (caption, text; ANSI).
    virtual void ShowInformation(const AnsiString& caption, const AnsiString& text) const;
    // The whole file decoded from its encoding into internal text; raises on a read error.
    virtual AnsiString LoadTextDecoded(const AnsiString& path) const;
};

// Installs the environment (nullptr: the defaults). Set at start-up, read on the main thread.
void SetLinkEnvironment(std::shared_ptr<const LinkEnvironment> environment);
std::shared_ptr<const LinkEnvironment> GetLinkEnvironment();

// Path pieces.
// The folder part with its trailing "/"; empty when there is no "/".
AnsiString FolderOf(std::string_view path);
AnsiString ExtractUrlFileName(std::string_view path);   // after the last "/"
AnsiString ExtractFileNameNoExt(std::string_view path);  // ExtractUrlFileName without its extension
AnsiString GetLastPathElement(std::string_view path);    // a folder's own name; the whole text without "/"
AnsiString GetLastFolderName(std::string_view path);     // as above, but empty without "/"
AnsiString StripPrefixIgnoreCase(std::string_view text, std::string_view prefix);
AnsiString GetShellTreeFolder();   // with a trailing "/" (empty when unknown)
AnsiString GetActiveDocFolder();   // the active local document's folder, else GetShellTreeFolder

// Resolution.
AnsiString ResolveRelativePath(std::string_view baseFile, std::string_view link);
// The file name made absolute against the folder (without changing the current folder);
// unchanged when the folder is empty or does not exist.
AnsiString ExpandPathFrom(std::string_view fileName, std::string_view folder);
// The local file a link names, empty when it names none (web addresses, empty links,
// relative links of untitled or remote documents).
AnsiString ResolveLinkToLocalPath(std::string_view link, std::string_view documentFile);
AnsiString ResolveDocLinkToPath(std::string_view link);
// Site-root links ("/x") resolve against the document's project root folder, or its own
// folder outside projects; other links as ResolveRelativePath.
AnsiString ResolveProjectLink(std::string_view link, std::string_view documentFile);

// Link making.
// The target relative to the base file's folder, "/"-separated; the target unchanged when
// the two have no leading part in common.
AnsiString MakeRelativePath(std::string_view base, std::string_view target, bool ignoreCase);
// The absolute, normalised form of an existing file; anything else unchanged.
AnsiString GetLongFilePath(const AnsiString& path);
AnsiString MakeRelativeFilePath(const AnsiString& baseFile, const AnsiString& target);
// The same with the letter case kept whatever the link settings say: for paths that are
// stored and must read back as the same file.
AnsiString MakeExactRelativeFilePath(const AnsiString& baseFile, const AnsiString& target);
// The link a dialog inserts for a file chosen by the user; with warn it tells the user
// when an absolute local path goes in for want of a saved document.
AnsiString MakeLinkFromPath(const AnsiString& target, bool warn);

// The parts of a remote document's URL, as ParseRemoteUrl gives them.
struct RemoteUrlParts {
    AnsiString Scheme, Host, User, Password, Path;
    int Port = 0;
};
// The link from a remote document to a local file through the project's publishing
// entries; empty when no entry maps it.
AnsiString MapLocalPathToRemoteLink(int project, const AnsiString& target, const RemoteUrlParts& document);

} // namespace foundation
