// Server definitions and their list.
#include "remote/server_definitions.h"

#include <algorithm>

#include "foundation/remote_url.h"
#include "foundation/scramble.h"
#include "foundation/settings_store.h"
#include "platform/ansi_text.h"
#include "platform/custom_ini_file.h"
#include "remote/remote_text.h"

namespace remote {

namespace {

// Letter case ignored the way the program compares names: through upper-cased ANSI text.
std::string Upper(const AnsiString& text) {
    // Going through QString folds national letters too, which UpperAscii leaves alone.
    return platform::QStringToAnsi(platform::AnsiToQString(text).toUpper());
}
bool SameNoCase(const AnsiString& a, const AnsiString& b) { return Upper(a) == Upper(b); }

// Accepts LF and CR LF. Empty lines inside the text are kept, but a final line break adds none:
// "a\r\n\r\nb\r\n" gives "a", "" and "b".
std::vector<AnsiString> SplitLines(const AnsiString& text) {
    std::vector<AnsiString> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == AnsiString::npos) end = text.size();
        AnsiString line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

AnsiString JoinLines(const std::vector<AnsiString>& lines) {
    AnsiString out;
    for (size_t i = 0; i < lines.size(); ++i) out += (i ? "\r\n" : "") + lines[i];
    return out;
}

// Reads of one subkey that remember which stored values could not be read.
struct Reader {
    std::string section;
    TFtpServerSetting& s;
    // A missing value gives the default silently. A stored value that is not a number also gives
    // the default, but its name is remembered so that SaveToRegistry leaves the stored text alone
    // instead of replacing it with that default.
    int Int(const char* name, int def) {
        if (!foundation::SettingValueExists(section, name)) return def;
        const AnsiString text = foundation::ReadSettingString(section, name, "");
        int32_t v = 0;
        if (platform::ParseIniInteger(text, v)) return v;
        s.UnreadableValues.insert(name);
        return def;
    }
    bool Bool(const char* name, bool def) { return Int(name, def ? 1 : 0) != 0; }
    AnsiString Text(const char* name, const char* def = "") { return foundation::ReadSettingString(section, name, def); }
    // The value's name takes part in the unscrambling, so it must be the one used when saving. On
    // failure the secret reads as empty and is marked, which keeps the stored form from being
    // overwritten by an empty one.
    AnsiString Secret(const char* name) {
        AnsiString value = foundation::ReadSettingString(section, name, "");
        if (!foundation::TryUnscrambleStoredText(value, name)) {
            s.UnreadableValues.insert(name);
            return {};
        }
        return value;
    }
};

} // namespace

// Keeps the folders sorted and unique without regard to case; the first spelling stays, so adding
// "/www" after "/Www" changes nothing.
void FolderList::Add(const AnsiString& folder) {
    for (const AnsiString& f : items_)
        if (SameNoCase(f, folder)) return;
    // lower_bound needs the list to be in this same order already, which inserting at its result
    // preserves.
    const auto at = std::lower_bound(items_.begin(), items_.end(), folder,
                                     [](const AnsiString& a, const AnsiString& b) { return Upper(a) < Upper(b); });
    items_.insert(at, folder);
}

// Each line goes through Add, so stored text in any order, with repeats, ends up sorted and
// unique.
void FolderList::SetText(const AnsiString& text) {
    items_.clear();
    for (const AnsiString& line : SplitLines(text)) Add(line);
}

AnsiString FolderList::Text() const { return JoinLines(items_); }

// Cuts the path into its non-empty pieces, resolves ".." and joins them again, which also drops
// doubled and trailing slashes. "www\a/../b/" becomes the pieces www, a, .., b and ends as
// "/www/b"; an empty path gives "/".
AnsiString NormalizeServerFolder(const AnsiString& path) {
    AnsiString text = path;
    if (text.empty() || text.front() != '/') text.insert(text.begin(), '/');
    std::replace(text.begin(), text.end(), '\\', '/');
    std::vector<AnsiString> pieces;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('/', start);
        if (end == AnsiString::npos) end = text.size();
        if (end > start) pieces.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    // Starts at 1 because a ".." removes the piece before it, and index 0 has none.
    for (size_t i = 1; i < pieces.size();) {
        if (pieces[i] == "..") {
            pieces.erase(pieces.begin() + static_cast<std::ptrdiff_t>(i) - 1,
                         pieces.begin() + static_cast<std::ptrdiff_t>(i) + 1);
            // Two pieces are gone, so the next unread one now sits at i - 1. With a, b, .., .. the
            // first removal at i = 2 leaves a, .. and the scan goes on at 1, where the second ".."
            // removes a.
            i = i > 1 ? i - 1 : 1;
        } else {
            ++i;
        }
    }
    AnsiString out;
    for (const AnsiString& p : pieces) out += "/" + p;
    return out.empty() ? AnsiString("/") : out;
}

// An empty startup folder stays empty, meaning none was chosen, whereas SetRootFolder turns an
// empty path into "/".
void TFtpServerSetting::SetStartupFolder(const AnsiString& path) {
    StartupFolder = path.empty() ? AnsiString() : NormalizeServerFolder(path);
}

void TFtpServerSetting::SetRootFolder(const AnsiString& path) { RootFolder = NormalizeServerFolder(path); }

// Appends to the list without clearing it. Each subkey is read in its own try block, so one that
// raises an error does not stop the others.
void TFtpServersList::LoadFromRegistry() {
    for (const AnsiString& name : foundation::SettingSubKeyNames(kServersSection)) {
        try {
            auto s = std::make_unique<TFtpServerSetting>();
            s->Name = name;
            Reader r{std::string(kServersSection) + "\\" + name, *s};
            s->IsDav = r.Bool("IsDav", false);
            s->IsSftp = r.Bool("IsSftp", false);
            s->Hostname = r.Text("Hostname");
            // The default port depends on IsSftp, which therefore has to be read before this line.
            s->Port = r.Int("Port", s->IsSftp ? 22 : 21);
            s->Username = r.Text("Username");
            s->GroupName = r.Text("GroupName");
            s->ConnectionStatus = r.Text("ConnectionStatus");
            s->Password = r.Secret("Password");
            s->SecurityMode = r.Int("SecurityMode", 0);
            s->LowercaseFiles = r.Bool("LowercaseFiles", true);
            s->AdditionalTimeSyncDifference = r.Int("AdditionalTimeSyncDifference", 2);
            s->ListCommand = r.Text("ListCommand", "LIST");
            s->UseBinModeForList = r.Bool("UseBinModeForList", false);
            s->CaseSensitive = r.Bool("CaseSensitive", true);
            s->OpenFileCharsetEncoding = r.Int("OpenFileCharsetEncoding", 0);
            s->CanResumeTransfers = r.Bool("CanResumeTransfers", false);
            // A definition without its own value follows the general FTP_PassiveMode setting.
            s->PassiveMode = r.Bool("PassiveMode", foundation::ReadSettingBool("Main", "FTP_PassiveMode", true));
            s->SetStartupFolder(r.Text("StartupFolder"));
            s->SetRootFolder(r.Text("RootFolder"));
            s->DetectedHomeDirectory = r.Text("DetectedHomeDirectory");
            s->FavouriteFolders.SetText(r.Text("FavouriteFolders"));
            s->PreviewMappings = SplitLines(r.Text("PreviewMappings"));
            s->SftpAuthMode = r.Int("SftpAuthMode", 0);
            s->SftpPrivateKeyPath = r.Text("SftpPrivateKeyPath");
            s->SftpPrivateKeyPassphrase = r.Secret("SftpPrivateKeyPassphrase");
            s->SftpHostKeyFingerprint = r.Text("SftpHostKeyFingerprint");
            s->TlsPinnedCertificate = r.Text("TlsPinnedCertificate");
            // Added only after every read has succeeded, so the list never holds a half-read
            // definition.
            items_.push_back(std::move(s));
        } catch (const std::exception&) {
            // Remembered so that SaveToRegistry does not take this key, which has no item in the
            // list, for a deleted server.
            unreadableKeys_.insert(Upper(name));
        }
    }
}

// Makes the stored subkeys match the list: first erases those without an item, then writes each
// named item. With settingsImported set it does nothing, since the list would otherwise overwrite
// or erase what the store now holds.
void TFtpServersList::SaveToRegistry(bool settingsImported) {
    if (settingsImported) return;
    // Names are compared without case, so a change of case alone does not erase a key.
    for (const AnsiString& name : foundation::SettingSubKeyNames(kServersSection))
        if (!FindServer(name) && !unreadableKeys_.count(Upper(name)))
            foundation::EraseSettingSection(std::string(kServersSection) + "\\" + name);
    for (const auto& item : items_) {
        const TFtpServerSetting& s = *item;
        // Without a name the section path would end at the backslash and belong to no server.
        if (s.Name.empty()) continue;
        const std::string section = std::string(kServersSection) + "\\" + s.Name;
        try {
            foundation::WriteSettingsAtomically([&] {
                // True for values the load could not read: their fields hold only defaults.
                // Numbers and flags are written through text, so this test covers them as well.
                auto keep = [&](const char* name) { return s.UnreadableValues.count(name) > 0; };
                auto text = [&](const char* name, const AnsiString& v) {
                    if (!keep(name)) foundation::WriteSettingString(section, name, v);
                };
                auto number = [&](const char* name, int v) { text(name, std::to_string(v)); };
                auto flag = [&](const char* name, bool v) { text(name, v ? "1" : "0"); };
                auto secret = [&](const char* name, const AnsiString& v) {
                    // PasswordNotSaved holds back both secrets, the password and the key
                    // passphrase; what is stored under their names is not touched.
                    if (s.PasswordNotSaved || keep(name)) return;
                    // Scrambling changes its argument, so it works on a copy and the item keeps
                    // the usable secret.
                    AnsiString stored = v;
                    foundation::ScrambleStoredText(stored, name);
                    foundation::WriteSettingString(section, name, stored);
                };
                flag("IsDav", s.IsDav);
                flag("IsSftp", s.IsSftp);
                text("Hostname", s.Hostname);
                number("Port", s.Port);
                text("Username", s.Username);
                text("GroupName", s.GroupName);
                text("ConnectionStatus", s.ConnectionStatus);
                secret("Password", s.Password);
                number("OpenFileCharsetEncoding", s.OpenFileCharsetEncoding);
                number("SecurityMode", s.SecurityMode);
                flag("LowercaseFiles", s.LowercaseFiles);
                number("AdditionalTimeSyncDifference", s.AdditionalTimeSyncDifference);
                text("ListCommand", s.ListCommand);
                flag("UseBinModeForList", s.UseBinModeForList);
                flag("CaseSensitive", s.CaseSensitive);
                flag("PassiveMode", s.PassiveMode);
                flag("CanResumeTransfers", s.CanResumeTransfers);
                text("StartupFolder", s.StartupFolder);
                text("RootFolder", s.RootFolder);
                text("DetectedHomeDirectory", s.DetectedHomeDirectory);
                text("FavouriteFolders", s.FavouriteFolders.Text());
                text("PreviewMappings", JoinLines(s.PreviewMappings));
                number("SftpAuthMode", s.SftpAuthMode);
                text("SftpPrivateKeyPath", s.SftpPrivateKeyPath);
                text("SftpHostKeyFingerprint", s.SftpHostKeyFingerprint);
                text("TlsPinnedCertificate", s.TlsPinnedCertificate);
                secret("SftpPrivateKeyPassphrase", s.SftpPrivateKeyPassphrase);
            });
        } catch (const std::exception&) {
            // This definition stays as it was stored; the next one is still written.
        }
    }
}

// Null for an index out of range. The list keeps ownership, so the pointer is good only until that
// item is deleted.
TFtpServerSetting* TFtpServersList::GetServer(int index) const {
    return index >= 0 && index < Count() ? items_[static_cast<size_t>(index)].get() : nullptr;
}

// Items are held by pointer, so the returned reference stays valid when the list grows. Names are
// not checked for repeats; FindServer returns the first match.
TFtpServerSetting& TFtpServersList::Add(TFtpServerSetting setting) {
    items_.push_back(std::make_unique<TFtpServerSetting>(std::move(setting)));
    return *items_.back();
}

TFtpServerSetting* TFtpServersList::FindServer(const AnsiString& name) const {
    for (const auto& s : items_)
        if (SameNoCase(s->Name, name)) return s.get();
    return nullptr;
}

// Removes the first match only and must return at once, as the erase invalidates the iterator. The
// stored subkey stays until the next SaveToRegistry.
void TFtpServersList::DeleteServer(const AnsiString& name) {
    for (auto it = items_.begin(); it != items_.end(); ++it)
        if (SameNoCase((*it)->Name, name)) {
            items_.erase(it);
            return;
        }
}

// Only the owning pointers move, so pointers to servers stay valid while indexes change. Equal
// names keep their order.
void TFtpServersList::SortByName() {
    std::stable_sort(items_.begin(), items_.end(),
                     [](const auto& a, const auto& b) { return Upper(a->Name) < Upper(b->Name); });
}

// User and password must match exactly here, while the host ignores case; the searches below
// ignore case in the user name too.
TFtpServerSetting* TFtpServersList::FindServerByAccount(const AnsiString& host, int port, const AnsiString& user,
                                                        const AnsiString& password) const {
    for (const auto& s : items_)
        if (SameNoCase(s->Hostname, host) && s->Port == port && s->Username == user && s->Password == password)
            return s.get();
    return nullptr;
}

// Prefers an entry of the wanted protocol but settles for the first one with the same host and
// user, so the result may be of another protocol and callers that care must check it.
TFtpServerSetting* TFtpServersList::FindServerByHostUser(const AnsiString& host, const AnsiString& user, bool isDav,
                                                         bool isSftp) const {
    TFtpServerSetting* first = nullptr;
    for (const auto& s : items_) {
        if (!SameNoCase(s->Hostname, host) || !SameNoCase(s->Username, user)) continue;
        if (s->IsDav == isDav && s->IsSftp == isSftp) return s.get();
        if (!first) first = s.get();
    }
    return first;
}

// Tries port and protocol together, then the port alone, then FindServerByHostUser without the
// port. The port outranks the protocol: with FTP on 21 and SFTP on 2222 for one account, asking
// for SFTP on 21 returns the FTP entry.
TFtpServerSetting* TFtpServersList::FindServerForConnection(const AnsiString& host, int port, const AnsiString& user,
                                                            bool isDav, bool isSftp) const {
    TFtpServerSetting* first = nullptr;
    for (const auto& s : items_) {
        if (!SameNoCase(s->Hostname, host) || !SameNoCase(s->Username, user) || s->Port != port) continue;
        if (s->IsDav == isDav && s->IsSftp == isSftp) return s.get();
        if (!first) first = s.get();
    }
    return first ? first : FindServerByHostUser(host, user, isDav, isSftp);
}

// The URL's port and path play no part. An entry with the same host and user ends the search;
// failing that, the last entry with the host wins, not the first. An unreadable URL or unknown
// host gives an empty name.
AnsiString TFtpServersList::FindServerNameForUrl(const AnsiString& url) const {
    AnsiString scheme, host, user, password, path;
    int port = 0;
    if (!foundation::ParseRemoteUrl(url, scheme, host, port, user, password, path)) return {};
    AnsiString result;
    for (const auto& s : items_) {
        if (!SameNoCase(s->Hostname, host)) continue;
        result = s->Name;
        if (SameNoCase(s->Username, user)) break;
    }
    return result;
}

// Asks for plain FTP first but may answer from a WebDAV or SFTP entry. An empty result means
// either no such server or one without a password.
AnsiString TFtpServersList::GetServerPassword(const AnsiString& host, const AnsiString& user) const {
    const TFtpServerSetting* s = FindServerByHostUser(host, user, false, false);
    return s ? s->Password : AnsiString();
}

// -1 means no entry was found, which keeps it apart from a stored mode of 0.
int TFtpServersList::GetServerSecurityMode(const AnsiString& host, const AnsiString& user) const {
    const TFtpServerSetting* s = FindServerByHostUser(host, user, false, false);
    return s ? s->SecurityMode : -1;
}

// A given server name decides alone, with no fallback to the account when it is not found. Without
// a name the account is searched, SFTP entries preferred.
void SaveHostKeyFingerprint(TFtpServersList& list, const AnsiString& serverName, const AnsiString& host, int port,
                            const AnsiString& user, const AnsiString& fingerprint) {
    TFtpServerSetting* s = !Trim(serverName).empty() ? list.FindServer(serverName)
                                                     : list.FindServerForConnection(host, port, user, false, true);
    if (!s || Trim(s->Name).empty()) return;
    // Both the item and the store are updated; with the store alone, a later SaveToRegistry would
    // write the old fingerprint back.
    s->SftpHostKeyFingerprint = fingerprint;
    foundation::WriteSettingString(std::string(kServersSection) + "\\" + s->Name, "SftpHostKeyFingerprint", fingerprint);
}

void SaveTlsPinnedCertificate(TFtpServersList& list, const AnsiString& serverName, const AnsiString& host, int port,
                              const AnsiString& user, const AnsiString& fingerprint) {
    TFtpServerSetting* s = !Trim(serverName).empty() ? list.FindServer(serverName)
                                                     : list.FindServerForConnection(host, port, user, false, false);
    // The account search can fall back to an entry of another protocol, so WebDAV and SFTP
    // definitions are turned away here, also when found by name.
    if (!s || Trim(s->Name).empty() || s->IsDav || s->IsSftp) return;
    s->TlsPinnedCertificate = fingerprint;
    foundation::WriteSettingString(std::string(kServersSection) + "\\" + s->Name, "TlsPinnedCertificate", fingerprint);
}

} // namespace remote
