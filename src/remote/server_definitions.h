// Remote server definitions: the record, its form in the settings tree (subkeys of
// FTPServers), and the one list with its look-ups by name, account, connection and URL.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "foundation/ansi_string.h"

namespace remote {

using foundation::AnsiString;

// Sorted ignoring case, a folder already present (ignoring case) is not added again.
class FolderList {
public:
    void Add(const AnsiString& folder);
    void SetText(const AnsiString& text);  // lines separated by CR LF
    AnsiString Text() const;
    const std::vector<AnsiString>& Items() const { return items_; }

private:
    std::vector<AnsiString> items_;
};

struct TFtpServerSetting {
    AnsiString StartupFolder;
    AnsiString RootFolder = "/";
    bool IsDav = false;
    bool IsSftp = false;
    AnsiString Name;
    AnsiString GroupName;
    AnsiString Hostname;
    int Port = 0;
    AnsiString Username;
    AnsiString Password;
    int SecurityMode = 0;
    AnsiString ConnectionStatus;
    int OpenFileCharsetEncoding = 0;
    int AdditionalTimeSyncDifference = 0;
    bool LowercaseFiles = false;
    bool CaseSensitive = false;
    bool CanResumeTransfers = false;
    bool PassiveMode = false;
    AnsiString DetectedHomeDirectory;
    FolderList FavouriteFolders;
    std::vector<AnsiString> PreviewMappings;
    bool PasswordNotSaved = false;
    AnsiString ListCommand;
    bool UseBinModeForList = false;
    int SftpAuthMode = 0;
    AnsiString SftpPrivateKeyPath;
    AnsiString SftpPrivateKeyPassphrase;
    AnsiString SftpHostKeyFingerprint;
    // A TLS certificate the user trusted for this server (SHA-256 fingerprint).
    AnsiString TlsPinnedCertificate;
    // Values that were stored but could not be read: saving leaves them as they are.
    std::set<std::string> UnreadableValues;

    void SetStartupFolder(const AnsiString& path);
    void SetRootFolder(const AnsiString& path);
};

// "a\b/../c/" -> "/a/c"; an empty text gives "/".
AnsiString NormalizeServerFolder(const AnsiString& path);

class TFtpServersList {
public:
    // Appends one definition per subkey (the list is not cleared).
    void LoadFromRegistry();
    // Writes the list back; subkeys of definitions no longer in the list are erased, but
    // never one that could not be read.
    void SaveToRegistry(bool settingsImported = false);

    int Count() const { return static_cast<int>(items_.size()); }
    TFtpServerSetting* GetServer(int index) const;
    TFtpServerSetting& Add(TFtpServerSetting setting = {});
    TFtpServerSetting* FindServer(const AnsiString& name) const;
    void DeleteServer(const AnsiString& name);
    void SortByName();
    TFtpServerSetting* FindServerByAccount(const AnsiString& host, int port, const AnsiString& user,
                                           const AnsiString& password) const;
    TFtpServerSetting* FindServerByHostUser(const AnsiString& host, const AnsiString& user, bool isDav,
                                            bool isSftp) const;
    TFtpServerSetting* FindServerForConnection(const AnsiString& host, int port, const AnsiString& user, bool isDav,
                                               bool isSftp) const;
    AnsiString FindServerNameForUrl(const AnsiString& url) const;
    AnsiString GetServerPassword(const AnsiString& host, const AnsiString& user) const;
    int GetServerSecurityMode(const AnsiString& host, const AnsiString& user) const;

private:
    std::vector<std::unique_ptr<TFtpServerSetting>> items_;
    std::set<std::string> unreadableKeys_;  // upper-cased subkey names that failed to load
};

inline constexpr const char* kServersSection = "FTPServers";

// Stores an accepted SFTP host-key fingerprint in the definition found by its name (or, with
// an empty name, by its connection) and at once in the settings tree.
void SaveHostKeyFingerprint(TFtpServersList& list, const AnsiString& serverName, const AnsiString& host, int port,
                            const AnsiString& user, const AnsiString& fingerprint);

// Stores a TLS certificate fingerprint the user accepted for an FTPS server in the definition
// found by its name (or, with an empty name, by its connection) and at once in the settings tree.
void SaveTlsPinnedCertificate(TFtpServersList& list, const AnsiString& serverName, const AnsiString& host, int port,
                              const AnsiString& user, const AnsiString& fingerprint);

} // namespace remote
