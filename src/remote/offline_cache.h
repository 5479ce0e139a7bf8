// The offline listing cache: remote folder listings kept per server, following the remote
// tree through the change notices, stored in one text file per server so that the remote
// panel can show a server while it is not connected.
#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "remote/remote_client.h"

class QTimer;

namespace remote {

// The listings of one server.
class TVorOfflineServer : public TVorCacheChange {
public:
    TVorListItems* GetListing(const AnsiString& folder) const;
    bool HasListing(const AnsiString& folder) const { return GetListing(folder) != nullptr; }
    void Clear();
    // Files above the size limit are deleted after the message (through the hook).
    void LoadServerCache(const AnsiString& fileName, const AnsiString& host);
    void SaveServerCache(const AnsiString& fileName) const;
    bool Modified = false;
    std::vector<AnsiString> FolderNames() const;

    void ListingReceived(int, const AnsiString&, const TVorListItems& items, const AnsiString& folder,
                         const AnsiString&, int) override;
    void ListingFailed(int, const AnsiString&, const AnsiString& folder, const AnsiString&, int) override;
    void ItemWritten(int, const AnsiString&, bool complete, std::int64_t size, bool isFolder, const AnsiString& path,
                     const AnsiString&, int) override;
    void ItemDeleted(int, const AnsiString&, bool, const AnsiString& path, const AnsiString&, int) override;
    void ItemRenamed(int, const AnsiString&, const AnsiString& newPath, const AnsiString& oldPath, const AnsiString&,
                     int) override;
    void ModeChanged(int, const AnsiString&, const AnsiString& mode, const AnsiString& path, const AnsiString&,
                     int) override;
    void ItemLocked(int, const AnsiString&, bool recursive, const AnsiString& path, const AnsiString&, int) override;
    void ItemUnlocked(int, const AnsiString&, const AnsiString& path, const AnsiString&, int) override;

    static constexpr std::int64_t kMaxFileSize = 2097152;
    // An information message about a discarded cache file (main thread); may be empty.
    static inline std::function<void(const AnsiString&)> OnInformation;

private:
    int IndexOf(const AnsiString& folder) const;
    void RemoveFolder(const AnsiString& folder);
    void ReplaceFolderBeginnings(const AnsiString& oldFolder, const AnsiString& newFolder);

    std::vector<std::pair<AnsiString, std::unique_ptr<TVorListItems>>> folders_;
};

// The one cache of the program: the store of one server at a time, saved every 10 s.
class TVorOffline : public TVorCacheChange {
public:
    TVorOffline();
    ~TVorOffline() override;

    static AnsiString ServerKey(int kind, const AnsiString& host, int port, const AnsiString& user);
    // Settings/NetCache/ + the key with every character outside letters, digits, "-", "_"
    // and "." written as "%XX", + ".ftp": a user name cannot lead the file elsewhere.
    static AnsiString CacheFileName(const AnsiString& key);

    TVorListItems* GetCachedListing(int kind, const AnsiString& host, int port, const AnsiString& user,
                                    const AnsiString& folder);
    bool IsFolderCached(int kind, const AnsiString& host, int port, const AnsiString& user, const AnsiString& folder) {
        return GetCachedListing(kind, host, port, user, folder) != nullptr;
    }
    void ClearServerCache(int kind, const AnsiString& host, int port, const AnsiString& user);
    void ClearAllCaches();
    bool RenameServerCache(int kind, const AnsiString& oldHost, int oldPort, const AnsiString& oldUser,
                           const AnsiString& newHost, int newPort, const AnsiString& newUser);
    void SaveModified();
    // Drops the loaded store without saving (as a notice for another server does).
    void DropLoaded();

    void ListingReceived(int k, const AnsiString& h, const TVorListItems& items, const AnsiString& f,
                         const AnsiString& u, int p) override {
        GetServerCache(k, h, p, u).ListingReceived(k, h, items, f, u, p);
    }
    void ListingFailed(int k, const AnsiString& h, const AnsiString& f, const AnsiString& u, int p) override {
        GetServerCache(k, h, p, u).ListingFailed(k, h, f, u, p);
    }
    void ItemWritten(int k, const AnsiString& h, bool c, std::int64_t s, bool d, const AnsiString& path,
                     const AnsiString& u, int p) override {
        GetServerCache(k, h, p, u).ItemWritten(k, h, c, s, d, path, u, p);
    }
    void ItemDeleted(int k, const AnsiString& h, bool q, const AnsiString& path, const AnsiString& u, int p) override {
        GetServerCache(k, h, p, u).ItemDeleted(k, h, q, path, u, p);
    }
    void ItemRenamed(int k, const AnsiString& h, const AnsiString& n, const AnsiString& o, const AnsiString& u,
                     int p) override {
        GetServerCache(k, h, p, u).ItemRenamed(k, h, n, o, u, p);
    }
    void ModeChanged(int k, const AnsiString& h, const AnsiString& m, const AnsiString& path, const AnsiString& u,
                     int p) override {
        GetServerCache(k, h, p, u).ModeChanged(k, h, m, path, u, p);
    }
    void ItemLocked(int k, const AnsiString& h, bool r, const AnsiString& path, const AnsiString& u, int p) override {
        GetServerCache(k, h, p, u).ItemLocked(k, h, r, path, u, p);
    }
    void ItemUnlocked(int k, const AnsiString& h, const AnsiString& path, const AnsiString& u, int p) override {
        GetServerCache(k, h, p, u).ItemUnlocked(k, h, path, u, p);
    }

private:
    TVorOfflineServer& GetServerCache(int kind, const AnsiString& host, int port, const AnsiString& user);
    TVorOfflineServer* GetStoredServerCache(int kind, const AnsiString& host, int port, const AnsiString& user);

    AnsiString key_;
    std::unique_ptr<TVorOfflineServer> store_;
    std::unique_ptr<QTimer> timer_;
};

} // namespace remote
