// The offline listing cache: notices applied to cached listings, the cache file written and
// read back to the same listings, and its file names and limits.
#include <filesystem>

#include <gtest/gtest.h>

#include "common/isolated_env.h"
#include "foundation/user_data_folder.h"
#include "remote/offline_cache.h"
#include "remote/remote_text.h"

using namespace remote;
namespace fs = std::filesystem;

namespace {

// Points the program's user data folder at the test's own one and prepares the cache folder in it.
// Listing builds input for the cache and Dump flattens a store to text, so the tests can compare a
// store with a literal or with another store.
class OfflineCache : public vorlan::test::IsolatedTest {
protected:
    void SetUp() override {
        // The closing slash is added by hand because path::string() does not give one here.
        foundation::UserDataFolder = env.UserDataDir().string() + "/";
        // Saving does not create this folder. Without it SaveModified writes nothing, as the test
        // of the file names shows.
        fs::create_directories(env.UserDataDir() / "Settings/NetCache");
    }
    // UserDataFolder is a global that outlives the test, so it must not keep pointing at this
    // test's folder.
    void TearDown() override { foundation::UserDataFolder.clear(); }

    static TVorListItems Listing(std::initializer_list<std::pair<const char*, int>> entries) {
        TVorListItems items;
        for (const auto& [name, kind] : entries) {
            TVorListItem& e = items.Add();
            e.Name = name;
            e.Kind = static_cast<std::uint8_t>(kind);
            // The size of a file does not fit in 32 bits, so a value cut short anywhere on the way
            // to the disk and back would show up in the dump.
            e.Size = kind == kKindFolder ? 0 : 5000000000LL;
            // Date and rights are the same for all entries, so what a test sees change in the
            // rights comes from a notice and not from the input.
            e.Modified = 45000.5;
            e.OwnerRights = "rw-";
            e.GroupRights = "r--";
            e.OtherRights = "r--";
        }
        return items;
    }

    // Folder -> "name:kind:size:locked:incomplete" lines, for comparing whole stores.
    static std::map<std::string, std::vector<std::string>> Dump(const TVorOfflineServer& s) {
        // The map sorts the folders, but the lines in a folder keep the order of the listing, so
        // comparing two dumps also checks the order of entries.
        std::map<std::string, std::vector<std::string>> out;
        for (const AnsiString& f : s.FolderNames()) {
            auto& lines = out[f];
            const TVorListItems* l = s.GetListing(f);
            for (int i = 0; i < l->Count(); ++i) {
                const TVorListItem& e = *l->GetItem(i);
                lines.push_back(e.Name + ":" + std::to_string(e.Kind) + ":" + std::to_string(e.Size) + ":" +
                                (e.Locked ? "L" : "") + (e.Incomplete ? "I" : "") + ":" + e.OwnerRights + e.GroupRights +
                                e.OtherRights);
            }
        }
        return out;
    }
};

} // namespace

TEST_F(OfflineCache, NoticesFollowTheTreeAndTheFileReloadsToTheSameListings) {
    TVorOffline cache;
    const AnsiString host = "Example.org", user = "Jan";
    // "a" and "ab" share a beginning on purpose: renaming "a" later must not touch the listing of
    // "/ab/". The name with quotes and a comma has to survive the comma separated cache file.
    cache.ListingReceived(kServerFtp, host, Listing({{"a", 0}, {"ab", 0}, {"index.html", 1}, {"my \"page\", 2.html", 1}}),
                          "/", user, 21);
    // The folder is given here without a closing slash and below with one. Both forms must lead to
    // the same kind of key, as "/a" ends up among folders written like "/b/".
    cache.ListingReceived(kServerFtp, host, Listing({{"b", 0}, {"x.html", 1}}), "/a", user, 21);
    cache.ListingReceived(kServerFtp, host, Listing({{"c.html", 1}}), "/a/b/", user, 21);
    cache.ListingReceived(kServerFtp, host, Listing({{"y.html", 1}}), "/ab/", user, 21);
    // An upload that broke, then the completed one.
    cache.ItemWritten(kServerFtp, host, false, 100, false, "/new.html", user, 21);
    TVorListItems* root = cache.GetCachedListing(kServerFtp, host, 21, user, "/");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetItem(root->IndexOfName("new.html"))->Size, -1);
    EXPECT_TRUE(root->GetItem(root->IndexOfName("new.html"))->Incomplete);
    // The lock comes before the completed upload to show that the upload clears the incomplete
    // mark and sets the size, yet leaves the lock: the entry ends as "1234:L".
    cache.ItemLocked(kServerFtp, host, false, "/new.html", user, 21);
    cache.ItemWritten(kServerFtp, host, true, 1234, false, "/new.html", user, 21);
    cache.ModeChanged(kServerFtp, host, "0755", "/index.html", user, 21);  // not three digits: no change
    // Each digit gives one group of rights: 7, 5 and 1 become "rwx", "r-x" and "--x".
    cache.ModeChanged(kServerFtp, host, "751", "/new.html", user, 21);
    // The new path comes first, the old one second. The entry in "/" is renamed and the listings
    // below it move along, so "/a/" becomes "/b/" and "/a/b/" becomes "/b/b/", which the next
    // notice relies on.
    cache.ItemRenamed(kServerFtp, host, "/b", "/a", user, 21);
    cache.ItemDeleted(kServerFtp, host, false, "/b/b", user, 21);  // a folder: its listings go too
    // The true marks a folder. Its size stays -1 and its rights are unknown, one "?" for each
    // group, but it does not get the incomplete mark of a broken file.
    cache.ItemWritten(kServerFtp, host, false, -1, true, "/b/made", user, 21);

    const AnsiString file = TVorOffline::CacheFileName(TVorOffline::ServerKey(kServerFtp, host, 21, user));
    {
        // Loading a file that does not exist gives an empty store, so this also shows that the
        // notices alone wrote nothing.
        TVorOfflineServer before;  // nothing is written before the save
        before.LoadServerCache(file, host);
        EXPECT_TRUE(before.FolderNames().empty());
    }
    cache.SaveModified();
    ASSERT_TRUE(fs::exists(file));
    TVorOfflineServer reloaded;
    reloaded.LoadServerCache(file, host);
    const auto dump = Dump(reloaded);
    // "/b/b/" is missing because its folder was deleted, and no "/a/" is left after the rename.
    // "/ab/" stands as it was received.
    const std::map<std::string, std::vector<std::string>> expected = {
        {"/", {"b:0:0::rw-r--r--", "ab:0:0::rw-r--r--", "index.html:1:5000000000::rw-r--r--",
               "my \"page\", 2.html:1:5000000000::rw-r--r--", "new.html:1:1234:L:rwxr-x--x"}},
        {"/b/", {"x.html:1:5000000000::rw-r--r--", "made:0:-1::???"}},
        {"/ab/", {"y.html:1:5000000000::rw-r--r--"}},
    };
    EXPECT_EQ(dump, expected);
}

TEST_F(OfflineCache, BrokenLinesEmptySectionsAndOversizedFiles) {
    const AnsiString file = (env.UserDataDir() / "Settings/NetCache/test.ftp").string();
    // An entry needs eleven fields and a numeric kind in the ninth: "ten" has ten fields and
    // "badflag" has "x" there, so both are dropped while "good" between them is kept. Entries
    // under the empty section name are lost. "[/A/]" differs from "[/a/]" in letter case alone, so
    // its entry joins the first section.
    vorlan::test::WriteFileBytes(file,
                                 "; comment\r\n[]\r\nlost,0,0,1,,,,,1,0,0\r\n[/a/]\r\nten,0,0,1,rw-,r--,r--,,1,0\r\n"
                                 "good,0,0,1,rw-,r--,r--,,1,0,1\r\nbadflag,0,0,1,,,,,x,0,0\r\n[/A/]\r\nmerged,0,0,-1,,,,,0,0,0\r\n");
    TVorOfflineServer s;
    s.LoadServerCache(file, "h");
    EXPECT_EQ(Dump(s), (std::map<std::string, std::vector<std::string>>{{"/a/", {"good:1:1:L:rw-r--r--", "merged:0:-1::"}}}));

    std::vector<AnsiString> messages;
    // The hook is static and the lambda refers to a local vector, so it is cleared again at the
    // end of the test.
    TVorOfflineServer::OnInformation = [&](const AnsiString& text) { messages.push_back(text); };
    // The limit is inclusive: a file of exactly kMaxFileSize is read, while one byte more gets the
    // file deleted and reported instead.
    for (const std::int64_t size : {TVorOfflineServer::kMaxFileSize, TVorOfflineServer::kMaxFileSize + 1}) {
        // The two lines take 7 and 19 bytes, hence the 26 taken off the padding to hit the wanted
        // size exactly.
        vorlan::test::WriteFileBytes(file, "[/z/]\r\nz,0,0,1,,,,,1,0,0\r\n" + std::string(static_cast<size_t>(size) - 26, ' '));
        ASSERT_EQ(static_cast<std::int64_t>(fs::file_size(file)), size);
        TVorOfflineServer big;
        big.LoadServerCache(file, "host.example");
        EXPECT_EQ(big.HasListing("/z/"), size == TVorOfflineServer::kMaxFileSize);
        EXPECT_EQ(fs::exists(file), size == TVorOfflineServer::kMaxFileSize);
    }
    // Two files were loaded but one message is expected, for the file over the limit, and it names
    // the host passed to the load.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("host.example"), std::string::npos);
    TVorOfflineServer::OnInformation = nullptr;
}

TEST_F(OfflineCache, FileNamesAreEncodedKeysInsideTheCacheFolder) {
    const struct {
        int kind;
        const char* host;
        const char* user;
        const char* name;
    } cases[] = {
        {kServerFtp, "MyHost", "WebUser", "ftp_myhost_21_webuser.ftp"},
        {kServerDav, "h", "../../etc/x", "http_h_21_..%2F..%2Fetc%2Fx.ftp"},
        {kServerSftp, "h", "DOMAIN\\user", "sftp_h_21_domain%5Cuser.ftp"},
    };
    for (const auto& c : cases) {
        const AnsiString file = TVorOffline::CacheFileName(TVorOffline::ServerKey(c.kind, c.host, 21, c.user));
        EXPECT_EQ(fs::path(file).filename().string(), c.name);
        EXPECT_EQ(fs::path(file).parent_path(), env.UserDataDir() / "Settings/NetCache");
    }
    // Without the cache folder nothing is written, and nothing complains.
    fs::remove_all(env.UserDataDir() / "Settings/NetCache");
    TVorOffline cache;
    cache.ListingReceived(kServerFtp, "h", Listing({{"a", 1}}), "/", "u", 21);
    cache.SaveModified();
    EXPECT_FALSE(fs::exists(env.UserDataDir() / "Settings/NetCache"));
    // Another server drops the first one's unsaved store.
    cache.ListingReceived(kServerFtp, "other", Listing({{"b", 1}}), "/", "u", 21);
    EXPECT_FALSE(cache.IsFolderCached(kServerFtp, "h", 21, "u", "/"));
}

TEST_F(OfflineCache, NamesBeginningWithASemicolonRoundTripExactly) {
    const AnsiString file = (env.UserDataDir() / "Settings/NetCache/semi.ftp").string();
    TVorOfflineServer s;
    // A line that begins with a semicolon could be taken for a comment, so such names need quoting
    // in the file. The list also has a lone semicolon, one inside a name, and a name that already
    // has quotes of its own.
    s.ListingReceived(kServerFtp, "h", Listing({{";notes.txt", 1}, {";", 1}, {";;x", 0}, {"a;b", 1}, {"\"q\"", 1}}), "/",
                      "u", 21);
    s.SaveServerCache(file);
    TVorOfflineServer reloaded;
    reloaded.LoadServerCache(file, "h");
    EXPECT_EQ(Dump(reloaded), Dump(s));
    // The count is checked apart from the comparison, to show that all five names are really
    // there.
    ASSERT_EQ(Dump(reloaded)["/"].size(), 5u);

    // A file of an older version held such a name without quotes: it still reads, and a
    // comment line stays a comment.
    vorlan::test::WriteFileBytes(file, "; comment\r\n[/]\r\n;old.html,0,0,7,rw-,r--,r--,,1,0,0\r\n; another comment\r\n");
    TVorOfflineServer old;
    old.LoadServerCache(file, "h");
    EXPECT_EQ(Dump(old), (std::map<std::string, std::vector<std::string>>{{"/", {";old.html:1:7::rw-r--r--"}}}));
}
