// Remote URLs: tests, parsing, building, normalising, folder parts, escapes and the
// mapping onto web addresses.
#include "foundation/remote_url.h"

#include <array>
#include <mutex>

namespace foundation {

namespace {

// Tests, splits, rebuilds and maps remote URLs as plain text, without any network access.
// ParseRemoteUrl is the centre: NormalizeRemoteUrl and MapRemoteUrlToWebEx both run a URL through
// it, the first to rebuild it without a password, the second to look up a server definition and
// swap the remote folder for a web address. The prefix constants feed both the scheme tests and
// the parser's table, so a new scheme needs an entry in each as well as a default port. The server
// list is shared under a mutex, while the mapping editor has no lock.
constexpr std::string_view kFtp = "ftp://";
constexpr std::string_view kFtps = "ftps://";
constexpr std::string_view kSftp = "sftp://";
constexpr std::string_view kHttp = "http://";
constexpr std::string_view kHttps = "https://";

// ASCII letter case only: the prefixes are ASCII, and a national letter never equals one.
inline char UrlAsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (UrlAsciiLower(text[i]) != UrlAsciiLower(prefix[i])) return false;
    return true;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && StartsWithIgnoreCase(a, b);
}

bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }
// Call it only after IsHexDigit: any other character gives a meaningless number. For "F" it
// computes 'f' - 'a' + 10 = 15.
int UrlHexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    return UrlAsciiLower(c) - 'a' + 10;
}

// A decimal port of at most five digits within the TCP range; -1 otherwise.
int ParsePort(std::string_view text) {
    // Five digits keep the sum at most 99999, so it cannot overflow before the range test; an
    // empty text is no port.
    if (text.empty() || text.size() > 5) return -1;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return -1;
        value = value * 10 + (c - '0');
    }
    return value <= 65535 ? value : -1;
}

std::mutex gServerMutex;
std::shared_ptr<const ServerDirectory> gServers;

} // namespace

bool IsFtpUrl(std::string_view text) { return StartsWithIgnoreCase(text, kFtp); }
bool IsFtpsUrl(std::string_view text) { return StartsWithIgnoreCase(text, kFtps); }
bool IsSftpUrl(std::string_view text) { return StartsWithIgnoreCase(text, kSftp); }
bool IsHttpUrl(std::string_view text) { return StartsWithIgnoreCase(text, kHttp); }
bool IsHttpsUrl(std::string_view text) { return StartsWithIgnoreCase(text, kHttps); }

bool IsRemotePath(std::string_view text) {
    return IsFtpUrl(text) || IsFtpsUrl(text) || IsSftpUrl(text) || IsHttpUrl(text) || IsHttpsUrl(text);
}

int GetDefaultPortForScheme(std::string_view scheme) {
    if (EqualsIgnoreCase(scheme, "ftp") || EqualsIgnoreCase(scheme, "ftps")) return 21;
    if (EqualsIgnoreCase(scheme, "sftp")) return 22;
    if (EqualsIgnoreCase(scheme, "http")) return 80;
    if (EqualsIgnoreCase(scheme, "https")) return 443;
    return -1;
}

bool ParseRemoteUrl(std::string_view url, AnsiString& scheme, AnsiString& host, int& port, AnsiString& user,
                    AnsiString& password, AnsiString& path) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 5> kSchemes = {{
        {kFtp, "ftp"}, {kFtps, "ftps"}, {kSftp, "sftp"}, {kHttp, "http"}, {kHttps, "https"}}};
    scheme.clear();
    size_t prefixLength = 0;
    // Each prefix ends in "://", so at most one can match and the order of the table does not
    // matter.
    for (const auto& [prefix, name] : kSchemes) {
        if (StartsWithIgnoreCase(url, prefix)) {
            scheme = name;
            prefixLength = prefix.size();
            break;
        }
    }
    if (scheme.empty()) return false;
    const int defaultPort = GetDefaultPortForScheme(scheme);
    const std::string_view rest = url.substr(prefixLength);
    const size_t slash = rest.find('/');
    user.clear();
    password.clear();
    if (slash == std::string_view::npos && (scheme == "http" || scheme == "https")) {
        // A bare web host is taken whole: nothing is split off it.
        host = AnsiString(rest);
        port = defaultPort;
        path.clear();
        return !rest.empty();
    }
    const std::string_view authority = slash == std::string_view::npos ? rest : rest.substr(0, slash);
    // A server URL without a path gets "/", while a bare web host above gets an empty path.
    path = slash == std::string_view::npos ? AnsiString("/") : AnsiString(rest.substr(slash));
    if (authority.empty()) return false;

    // The last "@" ends the user information, so a password may hold "@" and ":".
    std::string_view hostPort = authority;
    const size_t at = authority.rfind('@');
    if (at != std::string_view::npos) {
        const std::string_view userInfo = authority.substr(0, at);
        hostPort = authority.substr(at + 1);
        const size_t colon = userInfo.find(':');
        user = AnsiString(userInfo.substr(0, colon));
        if (colon != std::string_view::npos) password = AnsiString(userInfo.substr(colon + 1));
    }
    const size_t colon = hostPort.find(':');
    host = AnsiString(hostPort.substr(0, colon));
    port = defaultPort;
    if (colon != std::string_view::npos) {
        // A port that ParsePort refuses does not fail the URL: "h:99999" gives host "h" with the
        // scheme's default port.
        const int given = ParsePort(hostPort.substr(colon + 1));
        if (given >= 0) port = given;
    }
    return true;
}

AnsiString NormalizeRemoteUrl(std::string_view text, bool withUser) {
    if (!IsRemotePath(text)) return AnsiString(text);
    AnsiString scheme, host, user, password, path;
    int port = 0;
    if (!ParseRemoteUrl(text, scheme, host, port, user, password, path)) return AnsiString(text);
    // A bare web host keeps any user information inside the host: cut it off here too,
    // so that no password reaches a name or a link.
    const size_t at = host.rfind('@');
    // After the split in ParseRemoteUrl a host can hold "@" only in the bare web form: "u:p@h"
    // gives user "u" and host "h".
    if (at != AnsiString::npos) {
        const AnsiString userInfo = host.substr(0, at);
        user = userInfo.substr(0, userInfo.find(':'));
        host.erase(0, at + 1);
    }
    AnsiString out = scheme + "://";
    if (withUser && !user.empty()) out += user + ":@";
    out += host;
    // A bare web host written with a port, such as "h:8080", carries it inside the host while port
    // holds the default, so it is not written twice.
    if (port != GetDefaultPortForScheme(scheme)) {
        out += ':';
        out += std::to_string(port);
    }
    out += path;
    return out;
}

// Joins the parts without escaping, so they must already be in URL form, and a path must start
// with "/" to stay apart from the port. A password without a user is dropped. With host "h", port
// 21, user "u", no password and path "/a" the part after the scheme is "u@h:21/a".
AnsiString BuildRemoteUrl(std::string_view scheme, std::string_view host, int port, std::string_view user,
                          std::string_view password, std::string_view path) {
    AnsiString out(scheme);
    out += "://";
    if (!user.empty()) {
        out += user;
        if (!password.empty()) {
            out += ':';
            out += password;
        }
        out += '@';
    }
    out += host;
    out += ':';
    out += std::to_string(port);
    out += path;
    return out;
}

AnsiString ExtractUrlDir(std::string_view text) {
    // Only the lower-case schemes count here; anything else is a local path.
    for (std::string_view prefix : {kFtp, kFtps, kSftp}) {
        if (text.substr(0, prefix.size()) != prefix) continue;
        // The authority (with any user information) ends at the first "/"; an "@" in
        // the path is left alone.
        const std::string_view rest = text.substr(prefix.size());
        const size_t slash = rest.find('/');
        if (slash == std::string_view::npos) return "/";
        const std::string_view path = rest.substr(slash);
        // The path starts with "/", so rfind always finds one: "/dir/sub/file" gives "/dir/sub/".
        return AnsiString(path.substr(0, path.rfind('/') + 1));
    }
    return GetUrlFolderPart(text);
}

AnsiString GetUrlFolderPart(std::string_view text) {
    const size_t slash = text.rfind('/');
    return slash == std::string_view::npos ? AnsiString() : AnsiString(text.substr(0, slash + 1));
}

void NormalizeRemoteFolder(AnsiString& folder) {
    if (folder.empty()) return;
    if (folder.front() != '/') folder.insert(folder.begin(), '/');
    if (folder.back() != '/') folder += '/';
}

AnsiString DecodePercentEscapes(std::string_view text) {
    AnsiString out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && IsHexDigit(text[i + 1]) && IsHexDigit(text[i + 2])) {
            const int value = UrlHexValue(text[i + 1]) * 16 + UrlHexValue(text[i + 2]);
            if (value != 0) {
                out += static_cast<char>(value);
                // Skips the two digits, with the loop stepping over the "%". "%2541" becomes
                // "%41", since the decoded "%" is already behind the read position.
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

void RemoveUrlQueryParameter(AnsiString& url, std::string_view name) {
    const size_t question = url.find('?');
    if (question == AnsiString::npos) return;
    AnsiString query = url.substr(question);
    // The name is sought in encoded form, with its leading "?" or "&" and the "=", so "id" does
    // not match inside "uid" or "idx".
    const AnsiString encoded = UrlEncodeText(name, false);
    size_t found = query.find("?" + encoded + "=");
    if (found == AnsiString::npos) found = query.find("&" + encoded + "=");
    if (found != AnsiString::npos) {
        // The next pair starts at the first "&" behind "name=".
        const size_t amp = query.find('&', found + encoded.size() + 2);
        if (amp != AnsiString::npos) {
            query.erase(found, amp - found);
            // When the first pair goes, the remainder begins with "&": "?a=1&b=2" without "a" is
            // "&b=2", which must become "?b=2". Removing "b" instead leaves "?a=1".
            if (query.front() == '&') query.front() = '?';
        } else {
            query.erase(found);
        }
    }
    if (query == "?") query.clear();
    url = url.substr(0, question) + query;
}

AnsiString UrlEncodeText(std::string_view text, bool keepSlash) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    AnsiString out;
    out.reserve(text.size());
    for (char ch : text) {
        // Taken as unsigned because a plain char may be negative, which would make the index c >>
        // 4 negative. Byte 0xC4 gives "%C4".
        const auto c = static_cast<unsigned char>(ch);
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
                           c == ',' || c == '-' || c == '_' || (keepSlash && c == '/');
        if (plain) {
            out += ch;
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

void SetServerDirectory(std::shared_ptr<const ServerDirectory> directory) {
    std::lock_guard<std::mutex> lock(gServerMutex);
    gServers = std::move(directory);
}

// Returns a shared copy made under the lock, so a caller's list stays alive while
// SetServerDirectory installs another.
std::shared_ptr<const ServerDirectory> GetServerDirectory() {
    std::lock_guard<std::mutex> lock(gServerMutex);
    return gServers;
}

AnsiString MapRemoteUrlToWebEx(std::string_view url, std::optional<ServerDefinition>& server) {
    server.reset();
    if (!IsFtpUrl(url) && !IsFtpsUrl(url) && !IsSftpUrl(url)) return {};
    AnsiString scheme, host, user, password, path;
    int port = 0;
    if (!ParseRemoteUrl(url, scheme, host, port, user, password, path)) return {};
    const auto servers = GetServerDirectory();
    if (!servers) return {};
    if (scheme == "sftp") {
        server = servers->FindServerForConnection(host, port, user, false, true);
        // The lookup only prefers matching flags, so a server of another kind can come back and is
        // dropped here.
        if (server && (!server->IsSftp || server->IsDav)) server.reset();
    } else {
        server = servers->FindServerForAccount(host, port, user, password);
        // The exact account comes first; the lookup without a password is tried only for a URL
        // that carries none, so a password that fits no account is not ignored.
        if (!server && password.empty()) {
            server = servers->FindServerForConnection(host, port, user, false, false);
            if (server && (server->IsSftp || server->IsDav)) server.reset();
        }
    }
    // From here on the definition stays in server even when no mapping fits, so EditServerMapping
    // can be given it.
    if (!server) return {};

    // The longest remote folder that begins the path wins; the first among equals.
    bool found = false;
    size_t matched = 0;
    AnsiString webAddress;
    for (const AnsiString& line : server->PreviewMappings) {
        const size_t eq = line.find('=');
        if (eq == AnsiString::npos) continue;
        AnsiString folder = line.substr(0, eq);
        // The closing "/" makes folders match whole names: "/www" covers "/www/a" but not
        // "/www2/a".
        if (folder.empty() || folder.back() != '/') folder += '/';
        if (path.compare(0, folder.size(), folder) != 0) continue;
        if (!found || folder.size() > matched) {
            webAddress = line.substr(eq + 1);
            found = true;
            matched = folder.size();
        }
    }
    // An empty address on the longest match ends the search; a shorter mapping is not used
    // instead.
    if (!found || webAddress.empty()) return {};
    for (char& c : webAddress)
        if (c == '\\') c = '/';
    if (webAddress.back() != '/') webAddress += '/';
    // For the line "/www=W" and path "/www/a.html", matched is 5 and the result is "W/" followed
    // by "a.html".
    return webAddress + path.substr(matched);
}

namespace {
// A local static is built on first use, so installing an editor also works while other translation
// units are still initialising.
ServerMappingEditor& MappingEditor() {
    static ServerMappingEditor editor;
    return editor;
}
} // namespace

void SetServerMappingEditor(ServerMappingEditor editor) { MappingEditor() = std::move(editor); }

bool EditServerMapping(const std::optional<ServerDefinition>& server) {
    // Calling an empty std::function throws, so the test turns a missing editor into false.
    return MappingEditor() ? MappingEditor()(server) : false;
}

AnsiString MapRemoteUrlToWeb(std::string_view url) {
    std::optional<ServerDefinition> server;
    return MapRemoteUrlToWebEx(url, server);
}

} // namespace foundation
