// Tests of stored-secret protection: round trips, the private key file, old plain values
// and forms, secrets bound to their value name, damaged values, lost and damaged keys with
// their notices, and other processes sharing the key.
#include "foundation/scramble.h"

#include <functional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "common/isolated_env.h"

namespace foundation {
namespace {

namespace fs = std::filesystem;
using vorlan::test::ReadFileBytes;
using vorlan::test::WriteFileBytes;

class Scramble : public vorlan::test::IsolatedTest {
protected:
    Scramble() {
        SetSecretNoticeHook([this](const std::string& m) { notices.push_back(m); });
    }
    ~Scramble() override { SetSecretNoticeHook(nullptr); }

    static std::string Scrambled(std::string s, std::string_view name = "Pass") {
        ScrambleStoredText(s, name);
        return s;
    }
    // The text and whether it could be read, as the value name would read it.
    static std::pair<std::string, bool> Read(std::string s, std::string_view name = "Pass") {
        const bool ok = TryUnscrambleStoredText(s, name);
        return {s, ok};
    }
    static void InstallKey(const std::string& bytes) {
        WriteFileBytes(SecretKeyFilePath(), bytes);
        fs::permissions(SecretKeyFilePath(), fs::perms::owner_read | fs::perms::owner_write);
    }
    static std::vector<fs::path> KeptKeys() {
        std::vector<fs::path> found;
        for (const auto& e : fs::directory_iterator(SecretKeyFilePath().parent_path()))
            if (e.path().filename().string().starts_with("secret.key.damaged-")) found.push_back(e.path());
        return found;
    }

    std::vector<std::string> notices;
    static unsigned Mode(const fs::path& p) {
        struct stat st {};
        EXPECT_EQ(::stat(p.c_str(), &st), 0) << p;
        return st.st_mode & 07777;
    }
};

// A forked child that runs fn and sends back what it returns; exceptions come back as text.
// With a gate (a pipe), the child waits until the parent closes the gate's write end.
struct Child {
    pid_t pid = -1;
    int fd = -1;
};

Child StartChild(const std::function<std::string()>& fn, const int* gate = nullptr) {
    int fds[2];
    if (::pipe(fds) != 0) return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        if (gate) {
            ::close(gate[1]);
            char c;
            while (::read(gate[0], &c, 1) > 0) {
            }
        }
        std::string out;
        try {
            out = fn();
        } catch (const std::exception& e) {
            out = std::string("exception: ") + e.what();
        }
        const char* p = out.data();
        std::size_t left = out.size();
        while (left > 0) {
            const ssize_t n = ::write(fds[1], p, left);
            if (n <= 0) break;
            p += n;
            left -= static_cast<std::size_t>(n);
        }
        ::_exit(0);  // no test-framework clean-up in the child
    }
    ::close(fds[1]);
    return {pid, fds[0]};
}

std::string FinishChild(const Child& child) {
    std::string out;
    char buf[4096];
    ssize_t n;
    while ((n = ::read(child.fd, buf, sizeof buf)) > 0) out.append(buf, static_cast<std::size_t>(n));
    ::close(child.fd);
    int status = 0;
    ::waitpid(child.pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child ended badly";
    return out;
}

TEST_F(Scramble, RoundTripOfAnyBytes) {
    std::mt19937 rng(7);
    std::vector<std::string> values = {"", "x", "hasło", std::string("\0\0\r\n", 4), "vsec1:looks scrambled",
                                       std::string(10000, 'p')};
    std::string allBytes;
    for (int c = 0; c < 256; ++c) allBytes.push_back(static_cast<char>(c));
    values.push_back(allBytes);
    for (int i = 0; i < 60; ++i) {
        std::string v(static_cast<std::size_t>(rng() % 70), '\0');
        for (char& c : v) c = static_cast<char>(rng() & 0xFF);
        values.push_back(v);
    }

    for (const auto& plain : values) {
        const std::string stored = Scrambled(plain);
        if (plain.empty()) {
            EXPECT_EQ(stored, "");
            continue;
        }
        ASSERT_EQ(stored.rfind(kScrambledPrefix, 0), 0u);
        // Storable as a registry string or a line of a text file.
        EXPECT_EQ(stored.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=",
                                           kScrambledPrefix.size()),
                  std::string::npos);
        if (plain.size() >= 4) {
            EXPECT_EQ(stored.find(plain), std::string::npos);
        }

        std::string back = stored;
        EXPECT_TRUE(TryUnscrambleStoredText(back, "Pass"));
        EXPECT_EQ(back, plain);
        back = stored;
        UnscrambleStoredText(back, "Pass");
        EXPECT_EQ(back, plain);
    }
}

TEST_F(Scramble, EqualTextsGiveDifferentStoredForms) {
    // A repeated nonce would show equal passwords and break the cipher.
    EXPECT_NE(Scrambled("password"), Scrambled("password"));
}

TEST_F(Scramble, KeyFileIsCreatedPrivateBesideTheSettings) {
    const fs::path key = SecretKeyFilePath();
    EXPECT_EQ(key, env.RegistryFile().parent_path() / "secret.key");
    ASSERT_FALSE(fs::exists(key));
    Scrambled("a");
    ASSERT_TRUE(fs::exists(key));
    EXPECT_EQ(Mode(key), 0600u);
    EXPECT_EQ(fs::file_size(key), 32u);
    // The key file is the only thing left behind (no temporary files).
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(key.parent_path())) names.push_back(e.path().filename().string());
    for (const auto& n : names) EXPECT_TRUE(n == "secret.key" || !n.starts_with(".secret")) << n;
}

TEST_F(Scramble, KeyFileInANewFolderIsCreatedWithIt) {
    const fs::path registry = env.Root() / "deeper/settings/registry.db";
    setenv("VORLAN_REGISTRY", registry.c_str(), 1);
    EXPECT_EQ(Read(Scrambled("a")), std::make_pair(std::string("a"), true));
    EXPECT_TRUE(fs::exists(registry.parent_path() / "secret.key"));
}

TEST_F(Scramble, KeyReadableByOthersIsMadePrivateAgain) {
    const std::string v = Scrambled("secret");
    fs::permissions(SecretKeyFilePath(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                             fs::perms::others_read);
    EXPECT_EQ(Read(v), std::make_pair(std::string("secret"), true));
    EXPECT_EQ(Mode(SecretKeyFilePath()), 0600u);
}

TEST_F(Scramble, KeyOfAnotherUserIsRefused) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to give the key file away";
    const std::string v = Scrambled("secret");
    ASSERT_EQ(::chown(SecretKeyFilePath().c_str(), 65534, 65534), 0);
    std::string s = "new";
    EXPECT_THROW(ScrambleStoredText(s, "Pass"), Error);
    EXPECT_EQ(s, "new");
    EXPECT_EQ(Read(v), std::make_pair(v, false));
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices[0].find("another user"), std::string::npos) << notices[0];
    EXPECT_TRUE(KeptKeys().empty());
}

TEST_F(Scramble, DamagedKeyIsKeptAsideAndANewOneMadeWithANotice) {
    const std::string v = Scrambled("secret");
    InstallKey("short");
    EXPECT_EQ(Read(v), std::make_pair(v, false));
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices[0].find("damaged"), std::string::npos) << notices[0];
    EXPECT_EQ(KeptKeys().size(), 0u) << "reading never moves the key";

    // Storing a secret needs a key: the damaged one is kept aside, never overwritten.
    const std::string fresh = Scrambled("new");
    EXPECT_EQ(Read(fresh), std::make_pair(std::string("new"), true));
    const auto kept = KeptKeys();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(ReadFileBytes(kept[0]), "short");
    EXPECT_EQ(fs::file_size(SecretKeyFilePath()), 32u);
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_NE(notices[1].find(kept[0].string()), std::string::npos) << notices[1];
    // The old secret stays unreadable, and is not told about again.
    EXPECT_EQ(Read(v), std::make_pair(v, false));
    Scrambled("more");
    EXPECT_EQ(notices.size(), 2u);
}

TEST_F(Scramble, OnlyTextWithoutAPrefixOfOursIsAnOldPlainValue) {
    Scrambled("make the key");
    for (std::string v : {"", "old password", "vsec1", "vsec:abc", "vsecx:abc", "VSEC2:abc", " vsec1:abc"}) {
        EXPECT_FALSE(IsScrambledText(v)) << v;
        EXPECT_EQ(Read(v), std::make_pair(v, true));
    }
    EXPECT_TRUE(notices.empty());
    // Forms of a newer version, and ours damaged, are never handed out as passwords.
    for (const std::string& v : std::vector<std::string>{"vsec3:abc", "vsec9:" + Scrambled("x").substr(6), "vsec10:AAAA", "vsec2:", "vsec2:not base64"}) {
        EXPECT_TRUE(IsScrambledText(v)) << v;
        EXPECT_EQ(Read(v), std::make_pair(v, false));
    }
    ASSERT_EQ(notices.size(), 2u) << "one notice per cause";
    EXPECT_NE(notices[0].find("newer version"), std::string::npos) << notices[0];
}

TEST_F(Scramble, ReadingMakesNoKey) {
    const std::string old = "vsec1:ZGVmZ2hpamtsbW5vCD4A//6izw2ZJco60STivKdnvZeaGwZPxYz/";
    EXPECT_EQ(Read(old), std::make_pair(old, false));
    EXPECT_EQ(Read("plain"), std::make_pair(std::string("plain"), true));
    EXPECT_FALSE(fs::exists(SecretKeyFilePath()));
}

TEST_F(Scramble, SecretsAreBoundToTheirValueName) {
    const std::string v = Scrambled("hasło", "FTP_Proxy_Server_Password");
    struct Case {
        const char* name;
        bool reads;
    };
    for (const Case c : {Case{"FTP_Proxy_Server_Password", true}, Case{"ftp_proxy_server_PASSWORD", true},
                         Case{"Pass", false}, Case{"FTP_Proxy_Server_Password2", false}, Case{"", false}}) {
        EXPECT_EQ(Read(v, c.name).second, c.reads) << c.name;
    }
    // The earlier form, bound to nothing, still reads under any name.
    InstallKey(std::string("\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0a\x0b\x0c\x0d\x0e\x0f\x10"
                           "\x11\x12\x13\x14\x15\x16\x17\x18\x19\x1a\x1b\x1c\x1d\x1e\x1f\x20"));
    const std::string old = "vsec1:ZGVmZ2hpamtsbW5vCD4A//6izw2ZJco60STivKdnvZeaGwZPxYz/";
    EXPECT_EQ(Read(old, "Pass"), std::make_pair(std::string("has\xb3o stare"), true));
    EXPECT_EQ(Read(old, "Other"), std::make_pair(std::string("has\xb3o stare"), true));
    EXPECT_TRUE(Read(Scrambled("new")).second);
}

TEST_F(Scramble, LostKeyIsToldOnceAndANewKeyOverOldSecretsIsSaid) {
    const std::string first = Scrambled("first", "Pass");
    const std::string second = Scrambled("second", "Pass2");
    const std::string keyBytes = ReadFileBytes(SecretKeyFilePath());
    fs::remove(SecretKeyFilePath());

    EXPECT_EQ(Read(first, "Pass"), std::make_pair(first, false));
    EXPECT_EQ(Read(second, "Pass2"), std::make_pair(second, false));
    ASSERT_EQ(notices.size(), 1u) << "told once, not once per password";
    EXPECT_NE(notices[0].find(SecretKeyFilePath().string()), std::string::npos) << notices[0];
    EXPECT_NE(notices[0].find("missing"), std::string::npos) << notices[0];
    EXPECT_FALSE(fs::exists(SecretKeyFilePath()));

    // A new key over secrets that could not be read is made only with a notice.
    const std::string later = Scrambled("later");
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_NE(notices[1].find("new key"), std::string::npos) << notices[1];
    EXPECT_EQ(Read(first, "Pass").second, false);
    EXPECT_EQ(notices.size(), 2u) << "said already: " << notices.back();

    // The old key restored reads the old secrets again.
    const std::string newKey = ReadFileBytes(SecretKeyFilePath());
    InstallKey(keyBytes);
    EXPECT_EQ(Read(first, "Pass"), std::make_pair(std::string("first"), true));
    EXPECT_EQ(Read(later).second, false);
    InstallKey(newKey);
    EXPECT_EQ(Read(later), std::make_pair(std::string("later"), true));
}

TEST_F(Scramble, FirstKeyIsMadeWithoutANotice) {
    EXPECT_EQ(Read(Scrambled("a")), std::make_pair(std::string("a"), true));
    EXPECT_TRUE(notices.empty());
}

TEST_F(Scramble, TamperedValuesAreLeftAsTheyStand) {
    const std::string good = Scrambled("the secret");
    const std::string body = good.substr(kScrambledPrefix.size());
    std::vector<std::string> bad = {
        std::string(kScrambledPrefix),
        std::string(kScrambledPrefix) + "====",
        std::string(kScrambledPrefix) + "AAAA",
        std::string(kScrambledPrefix) + body.substr(0, body.size() - 4),
        good + "AAAA",
        good.substr(0, good.size() - 1),
        std::string(kScrambledPrefix) + "!" + body.substr(1),
        std::string(kScrambledPrefix) + "=" + body.substr(1),
        std::string(kScrambledPrefix) + std::string(body.size(), 'A'),
    };
    // Every single character of the body changed.
    for (std::size_t i = 0; i < body.size(); ++i) {
        if (body[i] == '=') continue;
        std::string t = good;
        t[kScrambledPrefix.size() + i] = body[i] == 'B' ? 'C' : 'B';
        bad.push_back(t);
    }
    for (const auto& t : bad) {
        EXPECT_EQ(Read(t), std::make_pair(t, false));
        std::string v = t;
        UnscrambleStoredText(v, "Pass");
        EXPECT_EQ(v, t);
    }
}

TEST_F(Scramble, RandomStoredFormsNeverBreakTheReader) {
    Scrambled("make the key");
    std::mt19937 rng(99);
    const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=";
    for (int i = 0; i < 3000; ++i) {
        std::string v(kScrambledPrefix);
        const std::size_t n = rng() % 120;
        for (std::size_t k = 0; k < n; ++k) {
            v.push_back(i % 3 == 0 ? static_cast<char>(rng() & 0xFF) : alphabet[rng() % alphabet.size()]);
        }
        ASSERT_EQ(Read(v), std::make_pair(v, false));
    }
}

TEST_F(Scramble, AnotherProcessReadsWithTheSameKey) {
    const std::string stored = Scrambled("shared secret");
    const Child child = StartChild([&stored] {
        std::string v = stored;
        return TryUnscrambleStoredText(v, "Pass") ? v : std::string("failed");
    });
    EXPECT_EQ(FinishChild(child), "shared secret");
}

TEST_F(Scramble, ProcessesStartingTogetherAgreeOnOneKey) {
    // Every child finds no usable key and makes one; only the first may land, and a
    // damaged key is kept aside once, never a new key that another child just made.
    for (const bool damaged : {false, true}) {
        SCOPED_TRACE(damaged ? "damaged key" : "no key");
        fs::remove(SecretKeyFilePath());
        if (damaged) InstallKey(std::string(31, 'k'));
        int gate[2];
        ASSERT_EQ(::pipe(gate), 0);
        std::vector<Child> children;
        for (int i = 0; i < 6; ++i) {
            children.push_back(StartChild([i] { return Scrambled("value " + std::to_string(i)); }, gate));
        }
        ::close(gate[1]);
        ::close(gate[0]);
        for (int i = 0; i < 6; ++i) {
            const std::string v = FinishChild(children[static_cast<std::size_t>(i)]);
            ASSERT_EQ(v.rfind(kScrambledPrefix, 0), 0u) << v;
            EXPECT_EQ(Read(v), std::make_pair("value " + std::to_string(i), true));
        }
        const auto kept = KeptKeys();
        ASSERT_EQ(kept.size(), damaged ? 1u : 0u);
        if (damaged) {
            EXPECT_EQ(ReadFileBytes(kept[0]), std::string(31, 'k'));
        }
    }
}

} // namespace
} // namespace foundation
