// Remote URLs: the form of remote file names (ftp, ftps, sftp, http, https), their tests,
// parsing, building and normalising, folder parts, percent escapes, query parameters and
// the mapping of a server URL onto its web address through a server definition.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "foundation/ansi_string.h"

namespace foundation {

// Prefix tests, letter case ignored; they never fail. An ftps URL does not begin with
// "ftp://", an https URL does not begin with "http://".
bool IsRemotePath(std::string_view text);
bool IsFtpUrl(std::string_view text);
bool IsFtpsUrl(std::string_view text);
bool IsSftpUrl(std::string_view text);
bool IsHttpUrl(std::string_view text);
bool IsHttpsUrl(std::string_view text);

// scheme "://" [ user [ ":" password ] "@" ] host [ ":" port ] [ path ]
// The scheme comes back in lower case. False for a text without one of the five
// prefixes or with an empty authority (the outputs are then not all set).
bool ParseRemoteUrl(std::string_view url, AnsiString& scheme, AnsiString& host, int& port, AnsiString& user,
                    AnsiString& password, AnsiString& path);
// 21 ftp/ftps, 22 sftp, 80 http, 443 https (letter case ignored), -1 otherwise.
int GetDefaultPortForScheme(std::string_view scheme);
// The display and naming form: no password ever; the user (followed by ":@") only when
// asked; the port only when it is not the scheme's default. A text that is not remote
// comes back unchanged.
AnsiString NormalizeRemoteUrl(std::string_view text, bool withUser);
// The connection form: user, password and port written as given (the port always).
AnsiString BuildRemoteUrl(std::string_view scheme, std::string_view host, int port, std::string_view user,
                          std::string_view password, std::string_view path);

// The remote folder ("/dir/") of an ftp, ftps or sftp URL written with a lower-case
// scheme; for any other text its local folder part (up to and including the last "/").
AnsiString ExtractUrlDir(std::string_view text);
// Up to and including the last "/"; empty when there is none.
AnsiString GetUrlFolderPart(std::string_view text);
// Puts "/" in front and at the end when missing; an empty text stays empty.
void NormalizeRemoteFolder(AnsiString& folder);
// Decodes each "%" followed by two hexadecimal digits once (a decoded "%" is not read
// again); "%00" and anything else stay as they are.
AnsiString DecodePercentEscapes(std::string_view text);
// Removes the first "name=value" pair of that name from the query of the URL.
void RemoveUrlQueryParameter(AnsiString& url, std::string_view name);
// Every byte outside A-Z, a-z, 0-9, ".", ",", "-", "_" (and "/" with keepSlash) as "%XX".
AnsiString UrlEncodeText(std::string_view text, bool keepSlash);

// A remote server definition as far as the URL and link routines read it.
struct ServerDefinition {
    AnsiString Name;  // the friendly name
    AnsiString Hostname;
    int Port = 21;
    AnsiString Username;
    AnsiString Password;
    bool IsSftp = false;
    bool IsDav = false;
    // Lines "remote folder=web address".
    std::vector<AnsiString> PreviewMappings;
};

// The server list of remote publishing, as the URL and link routines ask it. Remote
// publishing installs its list at start-up; until then nothing is found.
class ServerDirectory {
public:
    virtual ~ServerDirectory() = default;
    // By friendly name, letter case ignored.
    virtual std::optional<ServerDefinition> FindServer(const AnsiString& name) const = 0;
    // Host ignoring letter case; port, user and password exactly.
    virtual std::optional<ServerDefinition> FindServerForAccount(const AnsiString& host, int port,
                                                                 const AnsiString& user,
                                                                 const AnsiString& password) const = 0;
    // Host, port and user (host and user ignoring case), preferring matching kind flags.
    virtual std::optional<ServerDefinition> FindServerForConnection(const AnsiString& host, int port,
                                                                    const AnsiString& user, bool dav,
                                                                    bool sftp) const = 0;
};

// Installs the server list (nullptr: none). Set at start-up, read on the main thread.
void SetServerDirectory(std::shared_ptr<const ServerDirectory> directory);
std::shared_ptr<const ServerDirectory> GetServerDirectory();

// The web address that serves an ftp, ftps or sftp URL by the preview mappings of its
// server definition (longest matching remote folder); empty when there is none. The
// definition found is returned in `server` (nullopt when none).
// A URL without a password (the form documents are named by) finds its definition by host,
// port and user.
AnsiString MapRemoteUrlToWebEx(std::string_view url, std::optional<ServerDefinition>& server);
AnsiString MapRemoteUrlToWeb(std::string_view url);

// Lets the user set up the web mapping of a server: its definition's properties, or the
// server list when no definition was found. True when the user confirmed a change (the
// mapping is then worth trying again). Remote publishing installs it; without it, false.
using ServerMappingEditor = std::function<bool(const std::optional<ServerDefinition>& server)>;
void SetServerMappingEditor(ServerMappingEditor editor);
bool EditServerMapping(const std::optional<ServerDefinition>& server);

} // namespace foundation
