// Tests of the remote URL routines: prefix tests, parsing, building and normalising,
// folder parts, percent escapes, query parameters and the mapping onto web addresses.
#include "foundation/remote_url.h"

#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace foundation {
namespace {

TEST(RemoteUrl, PrefixTestsIgnoreCaseAndTellSchemesApart) {
    struct Case {
        const char* text;
        bool remote, ftp, ftps, sftp, http, https;
    };
    const Case cases[] = {
        {"ftp://h/x", true, true, false, false, false, false},
        {"FTPS://h/x", true, false, true, false, false, false},
        {"sFtP://h", true, false, false, true, false, false},
        {"HTTP://h", true, false, false, false, true, false},
        {"https://h", true, false, false, false, false, true},
        {"file:///srv/x.htm", false, false, false, false, false, false},
        {"//server/share/x.htm", false, false, false, false, false, false},
        {"mailto:a@b.pl", false, false, false, false, false, false},
        {"/home/u/ftp://x", false, false, false, false, false, false},
        {"ftp:/h", false, false, false, false, false, false},
        {"", false, false, false, false, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsRemotePath(c.text), c.remote) << c.text;
        EXPECT_EQ(IsFtpUrl(c.text), c.ftp) << c.text;
        EXPECT_EQ(IsFtpsUrl(c.text), c.ftps) << c.text;
        EXPECT_EQ(IsSftpUrl(c.text), c.sftp) << c.text;
        EXPECT_EQ(IsHttpUrl(c.text), c.http) << c.text;
        EXPECT_EQ(IsHttpsUrl(c.text), c.https) << c.text;
    }
}

TEST(RemoteUrl, ParseSplitsTheAuthority) {
    struct Case {
        const char* url;
        const char *scheme, *host;
        int port;
        const char *user, *password, *path;
    };
    const Case cases[] = {
        {"ftp://jan@host", "ftp", "host", 21, "jan", "", "/"},
        {"https://www.example.com", "https", "www.example.com", 443, "", "", ""},
        // A bare web host is taken whole, user information and port included.
        {"http://jan:pw@host:8080", "http", "jan:pw@host:8080", 80, "", "", ""},
        {"ftp://jan:p@ss:w@host/dir/x.htm", "ftp", "host", 21, "jan", "p@ss:w", "/dir/x.htm"},
        {"SFTP://jan@host:2222/a%20b/", "sftp", "host", 2222, "jan", "", "/a%20b/"},
        {"ftps://host:abc/x", "ftps", "host", 21, "", "", "/x"},
        {"ftp://host:/x", "ftp", "host", 21, "", "", "/x"},
        {"ftp://host:99999/x", "ftp", "host", 21, "", "", "/x"},
        {"http://host:81/a?b=c", "http", "host", 81, "", "", "/a?b=c"},
        {"ftp://:pw@host/", "ftp", "host", 21, "", "pw", "/"},
    };
    for (const auto& c : cases) {
        AnsiString scheme, host, user, password, path;
        int port = -7;
        ASSERT_TRUE(ParseRemoteUrl(c.url, scheme, host, port, user, password, path)) << c.url;
        EXPECT_EQ(scheme, c.scheme) << c.url;
        EXPECT_EQ(host, c.host) << c.url;
        EXPECT_EQ(port, c.port) << c.url;
        EXPECT_EQ(user, c.user) << c.url;
        EXPECT_EQ(password, c.password) << c.url;
        EXPECT_EQ(path, c.path) << c.url;
    }
}

TEST(RemoteUrl, ParseRefusesTextsOutsideTheForm) {
    for (const char* url : {"", "ftp:/host/x", "file:///srv/x", "ftp:///x", "http://", "sftp://", "ftp://"}) {
        AnsiString scheme, host, user, password, path;
        int port = 0;
        EXPECT_FALSE(ParseRemoteUrl(url, scheme, host, port, user, password, path)) << url;
    }
}

TEST(RemoteUrl, DefaultPorts) {
    const std::pair<const char*, int> cases[] = {{"FTP", 21},  {"ftps", 21},   {"Sftp", 22}, {"http", 80},
                                                 {"HTTPS", 443}, {"webdav", -1}, {"", -1}};
    for (const auto& [scheme, port] : cases) EXPECT_EQ(GetDefaultPortForScheme(scheme), port) << scheme;
}

TEST(RemoteUrl, NormaliseDropsPasswordAndDefaultPort) {
    struct Case {
        const char* text;
        bool withUser;
        const char* expected;
    };
    const Case cases[] = {
        {"ftp://jan:secret@host:21/dir/x.htm", false, "ftp://host/dir/x.htm"},
        {"ftp://jan:secret@host:2121/dir/x.htm", false, "ftp://host:2121/dir/x.htm"},
        {"ftp://jan:secret@host:21/dir/x.htm", true, "ftp://jan:@host/dir/x.htm"},
        {"FTPS://host:21/x", false, "ftps://host/x"},
        {"sftp://jan@host", true, "sftp://jan:@host/"},
        {"ftp://host/x", true, "ftp://host/x"},
        {"https://host:443/", false, "https://host/"},
        // The bare web host keeps its user information in the host; it must not leak.
        {"http://jan:secret@host", false, "http://host"},
        {"http://jan:secret@host", true, "http://jan:@host"},
        {"/home/u/x.htm", true, "/home/u/x.htm"},
        {"ftp:///x", false, "ftp:///x"},
    };
    for (const auto& c : cases) EXPECT_EQ(NormalizeRemoteUrl(c.text, c.withUser), c.expected) << c.text;
}

TEST(RemoteUrl, NormaliseIsStableAndKeepsUserAndHostApart) {
    struct Case {
        const char* text;
        bool withUser;
        const char* expected;
    };
    const Case cases[] = {
        {"http://user@host", true, "http://user:@host"},
        {"http://user@host", false, "http://host"},
        {"http://user:@host", true, "http://user:@host"},
        {"http://user@host:8080", true, "http://user:@host:8080"},
        {"https://a@b@host/x", true, "https://a@b:@host/x"},
        {"ftp://user@host/dir/", true, "ftp://user:@host/dir/"},
        {"sftp://user:pw@host:22/", true, "sftp://user:@host/"},
    };
    for (const auto& c : cases) {
        const AnsiString once = NormalizeRemoteUrl(c.text, c.withUser);
        EXPECT_EQ(once, c.expected) << c.text;
        EXPECT_EQ(NormalizeRemoteUrl(once, c.withUser), once) << c.text;
    }
}

TEST(RemoteUrl, BuildWritesEverythingGiven) {
    EXPECT_EQ(BuildRemoteUrl("ftp", "host", 21, "jan", "pw", "/x"), "ftp://jan:pw@host:21/x");
    EXPECT_EQ(BuildRemoteUrl("sftp", "host", 22, "jan", "", "/"), "sftp://jan@host:22/");
    EXPECT_EQ(BuildRemoteUrl("http", "host", 80, "", "pw", ""), "http://host:80");
}

TEST(RemoteUrl, FolderParts) {
    const std::pair<const char*, const char*> dirs[] = {
        {"ftp://jan:pw@host/dir/x.htm", "/dir/"},
        {"ftp://host/dir/x.htm", "/dir/"},
        {"sftp://host/a/b/", "/a/b/"},
        {"ftps://host", "/"},
        {"ftp://host/dir/a@b/x.htm", "/dir/a@b/"},
        // Upper-case schemes are local paths here.
        {"FTP://host/dir/x.htm", "FTP://host/dir/"},
        {"http://host/dir/x.htm", "http://host/dir/"},
        {"/home/u/x.htm", "/home/u/"},
        {"x.htm", ""},
    };
    for (const auto& [text, dir] : dirs) EXPECT_EQ(ExtractUrlDir(text), dir) << text;

    EXPECT_EQ(GetUrlFolderPart("ftp://h/a/b.htm"), "ftp://h/a/");
    EXPECT_EQ(GetUrlFolderPart("b.htm"), "");

    const std::pair<const char*, const char*> folders[] = {{"dir", "/dir/"}, {"/dir", "/dir/"}, {"dir/", "/dir/"},
                                                           {"/", "/"},       {"", ""}};
    for (const auto& [in, out] : folders) {
        AnsiString folder = in;
        NormalizeRemoteFolder(folder);
        EXPECT_EQ(folder, out) << in;
    }
}

TEST(RemoteUrl, PercentEscapesAreDecodedOnce) {
    const std::pair<std::string, std::string> cases[] = {
        {"a%20b%20c", "a b c"},
        {"%2541", "%41"},  // a decoded "%" is not read again
        {"%zz%00%4", "%zz%00%4"},
        {"%4G%G4", "%4G%G4"},
        {"%C5%82%c5%82", "\xC5\x82\xC5\x82"},
        {"100%", "100%"},
        {"%%41", "%A"},
        {"", ""},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(DecodePercentEscapes(in), out) << in;
}

TEST(RemoteUrl, RemoveQueryParameter) {
    struct Case {
        const char *url, *name, *expected;
    };
    const Case cases[] = {
        {"page.htm?p=1&q=2", "p", "page.htm?q=2"},
        {"page.htm?q=2&p=1", "p", "page.htm?q=2"},
        {"page.htm?q=2&p=1&r=3", "p", "page.htm?q=2&r=3"},
        {"page.htm?p=1", "p", "page.htm"},
        {"page.htm?pp=1&xp=2", "p", "page.htm?pp=1&xp=2"},
        {"page.htm", "p", "page.htm"},
        {"page.htm?", "p", "page.htm"},
        {"page.htm?a%20b=1&c=2", "a b", "page.htm?c=2"},
    };
    for (const auto& c : cases) {
        AnsiString url = c.url;
        RemoveUrlQueryParameter(url, c.name);
        EXPECT_EQ(url, c.expected) << c.url << " without " << c.name;
    }
}

TEST(RemoteUrl, UrlEncodeText) {
    EXPECT_EQ(UrlEncodeText("a b/c.d,e-f_g", true), "a%20b/c.d,e-f_g");
    EXPECT_EQ(UrlEncodeText("a b/c", false), "a%20b%2Fc");
    EXPECT_EQ(UrlEncodeText("\xB3%", false), "%B3%25");  // one byte of a national letter
}

// A server list with the lookup rules of remote publishing, enough for the mapping.
class RemoteUrlFakeServers : public ServerDirectory {
public:
    std::vector<ServerDefinition> servers;

    std::optional<ServerDefinition> FindServer(const AnsiString& name) const override {
        for (const auto& s : servers)
            if (s.Name == name) return s;
        return std::nullopt;
    }
    std::optional<ServerDefinition> FindServerForAccount(const AnsiString& host, int port, const AnsiString& user,
                                                         const AnsiString& password) const override {
        for (const auto& s : servers)
            if (s.Hostname == host && s.Port == port && s.Username == user && s.Password == password) return s;
        return std::nullopt;
    }
    std::optional<ServerDefinition> FindServerForConnection(const AnsiString& host, int port, const AnsiString& user,
                                                            bool dav, bool sftp) const override {
        for (const auto& s : servers)
            if (s.Hostname == host && s.Port == port && s.Username == user && s.IsDav == dav && s.IsSftp == sftp)
                return s;
        for (const auto& s : servers)
            if (s.Hostname == host && s.Username == user) return s;
        return std::nullopt;
    }
};

class RemoteUrlMapping : public ::testing::Test {
protected:
    void SetUp() override {
        auto fake = std::make_shared<RemoteUrlFakeServers>();
        ServerDefinition ftp{"Main", "host", 21, "jan", "pw", false, false,
                             {"/www=http://www.example.com", "/www/blog/=http://blog.example.com\\b",
                              "/www/blog=http://second.example.com", "/empty=", "/=http://root.example.com"}};
        ServerDefinition sftp{"Ssh", "ssh.host", 22, "jan", "", true, false, {"/home/jan/=https://jan.example.com/"}};
        ServerDefinition dav{"Dav", "dav.host", 22, "jan", "", true, true, {"/=https://dav.example.com/"}};
        ServerDefinition ftpNamedLikeSsh{"NotSftp", "plain.host", 22, "jan", "", false, false, {"/=https://x/"}};
        fake->servers = {ftp, sftp, dav, ftpNamedLikeSsh};
        servers = fake;
        SetServerDirectory(servers);
    }
    void TearDown() override { SetServerDirectory(nullptr); }

    std::shared_ptr<RemoteUrlFakeServers> servers;
};

TEST_F(RemoteUrlMapping, LongestMatchingFolderGivesTheWebAddress) {
    const std::pair<const char*, const char*> cases[] = {
        {"ftp://jan:pw@host/www/index.htm", "http://www.example.com/index.htm"},
        // "/www/blog/" and "/www/blog" are equally long: the first one wins; "\" becomes "/".
        {"ftp://jan:pw@host/www/blog/a/b.htm", "http://blog.example.com/b/a/b.htm"},
        {"ftp://jan:pw@host/www2/x.htm", "http://root.example.com/www2/x.htm"},
        {"ftp://jan:pw@host/empty/x.htm", ""},
        {"ftp://jan:other@host/www/index.htm", ""},  // another account
        {"ftp://jan@host/www/index.htm", "http://www.example.com/index.htm"},  // a document's name: no password
        {"ftp://jan@ssh.host/home/jan/x.htm", ""},  // only an SFTP definition there
        {"sftp://jan@ssh.host/home/jan/site/x.htm", "https://jan.example.com/site/x.htm"},
        {"sftp://jan@dav.host/x.htm", ""},    // a WebDAV definition
        {"sftp://jan@plain.host/x.htm", ""},  // not an SFTP definition
        {"http://host/www/index.htm", ""},
        {"/www/index.htm", ""},
    };
    for (const auto& [url, web] : cases) EXPECT_EQ(MapRemoteUrlToWeb(url), web) << url;
}

TEST_F(RemoteUrlMapping, ExtendedFormReturnsTheDefinition) {
    std::optional<ServerDefinition> server;
    EXPECT_EQ(MapRemoteUrlToWebEx("ftp://jan:pw@host/empty/x.htm", server), "");
    ASSERT_TRUE(server);
    EXPECT_EQ(server->Name, "Main");
    MapRemoteUrlToWebEx("sftp://jan@dav.host/x.htm", server);
    EXPECT_FALSE(server);
}

TEST(RemoteUrl, MappingWithoutServerListFindsNothing) {
    SetServerDirectory(nullptr);
    std::optional<ServerDefinition> server;
    EXPECT_EQ(MapRemoteUrlToWebEx("ftp://jan:pw@host/www/x.htm", server), "");
    EXPECT_FALSE(server);
}

// Random pieces joined by the connection form come back apart, and the naming form
// never holds the password.
TEST(RemoteUrl, BuiltUrlsParseBackAndNormaliseWithoutPassword) {
    std::mt19937 rng(20240611);
    auto piece = [&](const std::string& alphabet, size_t minLength, size_t maxLength) {
        std::string s(std::uniform_int_distribution<size_t>(minLength, maxLength)(rng), ' ');
        for (char& c : s) c = alphabet[std::uniform_int_distribution<size_t>(0, alphabet.size() - 1)(rng)];
        return s;
    };
    const std::string hostChars = "abcXYZ019.-_\xB3";
    const std::string passwordChars = "aZ9:@%?#&= \xB9";
    const char* schemes[] = {"ftp", "ftps", "sftp", "http", "https"};
    for (int round = 0; round < 3000; ++round) {
        const std::string scheme = schemes[round % 5];
        const std::string host = piece(hostChars, 1, 12);
        const std::string user = piece(hostChars, 1, 6);
        std::string password(1, 'P');
        password += piece(passwordChars, 0, 10);
        const int port = std::uniform_int_distribution<int>(0, 65535)(rng);
        std::string path(1, '/');
        path += piece(hostChars + "/", 0, 15);
        const std::string url = BuildRemoteUrl(scheme, host, port, user, password, path);

        AnsiString s, h, u, pw, p;
        int po = -1;
        ASSERT_TRUE(ParseRemoteUrl(url, s, h, po, u, pw, p)) << url;
        EXPECT_EQ(s, scheme);
        EXPECT_EQ(h, host);
        EXPECT_EQ(po, port);
        EXPECT_EQ(u, user);
        EXPECT_EQ(pw, password);
        EXPECT_EQ(p, path);

        std::string expected = scheme;
        expected.append("://").append(user).append(":@").append(host);
        if (port != GetDefaultPortForScheme(scheme)) expected.append(1, ':').append(std::to_string(port));
        EXPECT_EQ(NormalizeRemoteUrl(url, true), expected + path) << url;
    }
}

// Random bytes, half of them behind a scheme, never crash the URL routines.
TEST(RemoteUrl, RandomBytesNeverCrash) {
    std::mt19937 rng(7);
    const char* prefixes[] = {"", "ftp://", "FTPS://", "sftp://", "http://", "https://", "file://"};
    const std::string special = ":/@%?&#=\\";
    for (int round = 0; round < 5000; ++round) {
        std::string text = prefixes[round % 7];
        const size_t length = std::uniform_int_distribution<size_t>(0, 40)(rng);
        for (size_t i = 0; i < length; ++i) {
            text += (rng() % 3 == 0) ? special[rng() % special.size()] : static_cast<char>(rng() % 256);
        }
        AnsiString s, h, u, pw, p;
        int port = 0;
        if (ParseRemoteUrl(text, s, h, port, u, pw, p)) {
            EXPECT_GE(port, 0);
            EXPECT_LE(port, 65535);
        }
        const AnsiString normal = NormalizeRemoteUrl(text, round % 2 == 0);
        if (!IsRemotePath(text)) {
            EXPECT_EQ(normal, text);
        }
        EXPECT_EQ(NormalizeRemoteUrl(normal, round % 2 == 0), normal) << text;
        ExtractUrlDir(text);
        DecodePercentEscapes(text);
        AnsiString url = text;
        RemoveUrlQueryParameter(url, "p");
        EXPECT_LE(url.size(), text.size());
        MapRemoteUrlToWeb(text);
        UrlEncodeText(text, round % 2 == 1);
    }
}

} // namespace
} // namespace foundation
