// Tests of stored-secret protection: round trips, the private key file, old plain values,
// damaged values and keys, and other processes sharing the key.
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
    static std::string Scrambled(std::string s) {
        ScrambleStoredText(s);
        return s;
    }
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
        EXPECT_TRUE(TryUnscrambleStoredText(back));
        EXPECT_EQ(back, plain);
        back = stored;
        UnscrambleStoredText(back);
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
    std::string v = Scrambled("a");
    EXPECT_TRUE(fs::exists(registry.parent_path() / "secret.key"));
    EXPECT_TRUE(TryUnscrambleStoredText(v));
    EXPECT_EQ(v, "a");
}

TEST_F(Scramble, KeyReadableByOthersIsMadePrivateAgain) {
    std::string v = Scrambled("secret");
    fs::permissions(SecretKeyFilePath(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                             fs::perms::others_read);
    EXPECT_TRUE(TryUnscrambleStoredText(v));
    EXPECT_EQ(v, "secret");
    EXPECT_EQ(Mode(SecretKeyFilePath()), 0600u);
}

TEST_F(Scramble, KeyOfAnotherUserIsRefused) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to give the key file away";
    std::string v = Scrambled("secret");
    ASSERT_EQ(::chown(SecretKeyFilePath().c_str(), 65534, 65534), 0);
    std::string s = "new";
    EXPECT_THROW(ScrambleStoredText(s), Error);
    EXPECT_EQ(s, "new");
    const std::string stored = v;
    EXPECT_FALSE(TryUnscrambleStoredText(v));
    EXPECT_EQ(v, stored);
}

TEST_F(Scramble, DamagedKeyIsNeverReplaced) {
    std::string v = Scrambled("secret");
    const std::string stored = v;
    WriteFileBytes(SecretKeyFilePath(), "short");
    fs::permissions(SecretKeyFilePath(), fs::perms::owner_read | fs::perms::owner_write);
    std::string s = "new";
    EXPECT_THROW(ScrambleStoredText(s), Error);
    EXPECT_EQ(s, "new");  // not stored unprotected either
    EXPECT_FALSE(TryUnscrambleStoredText(v));
    EXPECT_EQ(v, stored);
    EXPECT_EQ(ReadFileBytes(SecretKeyFilePath()), "short");
}

TEST_F(Scramble, PlainOldValuesReadAsTheyStand) {
    for (std::string v : {"", "old password", "vsec1", "VSEC1:abc"}) {
        const std::string before = v;
        EXPECT_TRUE(TryUnscrambleStoredText(v));
        EXPECT_EQ(v, before);
    }
    // Reading makes no key.
    EXPECT_FALSE(fs::exists(SecretKeyFilePath()));
}

TEST_F(Scramble, TheKeyComesFromTheKeyFile) {
    std::string v = Scrambled("secret");
    const std::string stored = v;
    const std::string keyBytes = ReadFileBytes(SecretKeyFilePath());
    fs::remove(SecretKeyFilePath());

    EXPECT_FALSE(TryUnscrambleStoredText(v));
    EXPECT_EQ(v, stored);
    EXPECT_FALSE(fs::exists(SecretKeyFilePath()));

    // A new key cannot read the old value...
    Scrambled("other");
    EXPECT_FALSE(TryUnscrambleStoredText(v));
    // ...the restored one can.
    WriteFileBytes(SecretKeyFilePath(), keyBytes);
    fs::permissions(SecretKeyFilePath(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_TRUE(TryUnscrambleStoredText(v));
    EXPECT_EQ(v, "secret");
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
        std::string v = t;
        EXPECT_FALSE(TryUnscrambleStoredText(v)) << t;
        EXPECT_EQ(v, t);
        UnscrambleStoredText(v);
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
        const std::string before = v;
        ASSERT_FALSE(TryUnscrambleStoredText(v));
        ASSERT_EQ(v, before);
    }
}

TEST_F(Scramble, AnotherProcessReadsWithTheSameKey) {
    const std::string stored = Scrambled("shared secret");
    const Child child = StartChild([&stored] {
        std::string v = stored;
        return TryUnscrambleStoredText(v) ? v : std::string("failed");
    });
    EXPECT_EQ(FinishChild(child), "shared secret");
}

TEST_F(Scramble, ProcessesStartingTogetherAgreeOnOneKey) {
    // Every child finds no key and makes one; only the first may land.
    int gate[2];
    ASSERT_EQ(::pipe(gate), 0);
    std::vector<Child> children;
    for (int i = 0; i < 6; ++i) {
        children.push_back(StartChild([i] { return Scrambled("value " + std::to_string(i)); }, gate));
    }
    ::close(gate[1]);
    ::close(gate[0]);
    for (int i = 0; i < 6; ++i) {
        std::string v = FinishChild(children[static_cast<std::size_t>(i)]);
        ASSERT_EQ(v.rfind(kScrambledPrefix, 0), 0u) << v;
        EXPECT_TRUE(TryUnscrambleStoredText(v));
        EXPECT_EQ(v, "value " + std::to_string(i));
    }
}

} // namespace
} // namespace foundation
