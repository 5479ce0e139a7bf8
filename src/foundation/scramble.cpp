// Protection of stored secrets: AES-256-GCM with a per-user key file, base64 stored form,
// and the notices given when stored secrets cannot be read.
#include "foundation/scramble.h"

#include "foundation/file_io.h"

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <climits>
#include <cstring>
#include <ctime>
#include <iostream>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string_view>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include "platform/locations.h"

namespace foundation {

namespace {

constexpr std::size_t kKeySize = 32;
constexpr std::size_t kNonceSize = 12;
constexpr std::size_t kTagSize = 16;
constexpr char kKeyFileName[] = "secret.key";

// The key in memory; wiped when it goes out of scope.
struct Key {
    std::array<unsigned char, kKeySize> bytes{};
    Key() = default;
    Key(const Key&) = delete;
    Key& operator=(const Key&) = delete;
    ~Key() { OPENSSL_cleanse(bytes.data(), bytes.size()); }
};

// Serialises creation of the key file within the process; other processes are kept
// apart by the no-replace link in CreateKeyFile.
std::mutex keyMutex;

class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

[[noreturn]] void Fail(const std::string& what, const std::filesystem::path& path) {
    throw Error(what + path.string());
}

bool ReadAll(int fd, unsigned char* data, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::read(fd, data + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

enum class KeyStatus { Read, Missing, Damaged };

// Reads the key file. A damaged one (not a regular file, a wrong size) is reported with
// why; one that another user owns or that cannot be opened raises; one that others may
// read is narrowed to 0600 before use.
KeyStatus ReadKeyFile(const std::filesystem::path& path, Key& key, std::string& why) {
    Fd fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0) {
        if (errno == ENOENT) return KeyStatus::Missing;
        Fail("Cannot open the secret key file ", path);
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) Fail("Cannot read the secret key file ", path);
    if (!S_ISREG(st.st_mode)) {
        why = "it is not a regular file";
        return KeyStatus::Damaged;
    }
    if (st.st_uid != ::geteuid()) Fail("The secret key file belongs to another user: ", path);
    if ((st.st_mode & 07777) != (S_IRUSR | S_IWUSR) && ::fchmod(fd.get(), S_IRUSR | S_IWUSR) != 0) {
        Fail("Cannot restrict the access rights of the secret key file ", path);
    }
    if (st.st_size != static_cast<off_t>(kKeySize)) {
        why = "it holds " + std::to_string(st.st_size) + " bytes instead of " + std::to_string(kKeySize);
        return KeyStatus::Damaged;
    }
    if (!ReadAll(fd.get(), key.bytes.data(), key.bytes.size())) Fail("Cannot read the secret key file ", path);
    return KeyStatus::Read;
}

std::string TimeStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

// Renames a damaged key file aside, never over anything; nullopt when another process
// already did (the path no longer names the file that was found damaged). The lock on
// the damaged file keeps processes that found it together from moving a new key.
std::optional<std::filesystem::path> MoveDamagedKeyAside(const std::filesystem::path& path) {
    Fd fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0) {
        if (errno == ENOENT) return std::nullopt;
        Fail("Cannot open the secret key file ", path);
    }
    while (::flock(fd.get(), LOCK_EX) != 0) {
        if (errno != EINTR) Fail("Cannot lock the secret key file ", path);
    }
    struct stat held {}, now {};
    if (::fstat(fd.get(), &held) != 0 || ::lstat(path.c_str(), &now) != 0 || held.st_dev != now.st_dev ||
        held.st_ino != now.st_ino)
        return std::nullopt;
    if (S_ISREG(held.st_mode) && held.st_size == static_cast<off_t>(kKeySize)) return std::nullopt;
    const std::string base = path.string() + ".damaged-" + TimeStamp();
    std::string aside = base;
    for (int n = 2;; ++n) {
        if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0) return aside;
        if (errno != EEXIST || n > 1000) Fail("Cannot move the damaged secret key file aside: ", path);
        aside = base + "-" + std::to_string(n);
    }
}

// Writes a fresh key to a private temporary file and links it in under the final name,
// which fails when another process was first: then its key wins.
void CreateKeyFile(const std::filesystem::path& path) {
    const auto folder = path.parent_path();
    std::error_code ec;
    if (!std::filesystem::exists(folder, ec)) {
        std::filesystem::create_directories(folder, ec);
        if (ec) Fail("Cannot create the folder of the secret key file ", path);
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all, ec);
    }
    Key key;
    if (RAND_bytes(key.bytes.data(), static_cast<int>(key.bytes.size())) != 1) {
        throw Error("No random numbers for a new secret key");
    }
    // Through the shared writer of new files: made, written, flushed and linked in through one
    // descriptor, never over a key already there (another process was first: its key wins).
    std::unique_ptr<NewFileWriter> out;
    try {
        out = std::make_unique<NewFileWriter>(path, S_IRUSR | S_IWUSR);
    } catch (const std::system_error& e) {
        if (e.code().value() == EEXIST) return;
        Fail("Cannot create the secret key file ", path);
    }
    try {
        out->Write(std::string_view(reinterpret_cast<const char*>(key.bytes.data()), key.bytes.size()));
        out->Commit();
    } catch (const std::system_error& e) {
        if (e.code().value() != EEXIST) Fail("Error writing to ", path);
    }
}

// --- notices -----------------------------------------------------------------

std::mutex noticeMutex;
SecretNoticeHook noticeHook;
std::set<std::string> told;            // key file + "\n" + cause: each told once
std::set<std::string> unreadableSeen;  // key files whose secrets could not be read

void Tell(const std::filesystem::path& keyPath, std::string_view cause, const std::string& message) {
    SecretNoticeHook hook;
    {
        std::lock_guard<std::mutex> lock(noticeMutex);
        if (!told.insert(keyPath.string() + "\n" + std::string(cause)).second) return;
        hook = noticeHook;
    }
    if (!hook) {
        std::cerr << message << std::endl;
        return;
    }
    try {
        hook(message);
    } catch (...) {
        // Reading a secret never raises; a notice that failed to show changes nothing.
    }
}

// forWantOfKey: the key is missing, unusable or not the one the secret was made with.
void TellUnreadable(std::string_view cause, const std::string& why, bool forWantOfKey) {
    const auto keyPath = SecretKeyFilePath();
    if (forWantOfKey) {
        std::lock_guard<std::mutex> lock(noticeMutex);
        unreadableSeen.insert(keyPath.string());
    }
    Tell(keyPath, cause, "Stored passwords cannot be read: " + why + ". Until they are entered again they are not used.");
}

bool UnreadableSeen(const std::filesystem::path& keyPath) {
    std::lock_guard<std::mutex> lock(noticeMutex);
    return unreadableSeen.count(keyPath.string()) > 0;
}

// A notice to give once the key lock is released (a message box may wait for the user).
struct Pending {
    std::string cause;
    std::string message;
};

// The user's key. With create it is made when missing, and a damaged one is kept aside
// and replaced, the notices for that landing in pending. Without create: false when
// there is no usable key, with why.
bool LoadKey(Key& key, bool create, std::string& why, std::vector<Pending>& pending) {
    std::lock_guard<std::mutex> lock(keyMutex);
    const auto path = SecretKeyFilePath();
    for (int attempt = 0; attempt < 5; ++attempt) {
        std::string damage;
        switch (ReadKeyFile(path, key, damage)) {
        case KeyStatus::Read:
            return true;
        case KeyStatus::Missing:
            if (!create) {
                why = "the key file " + path.string() + " is missing";
                return false;
            }
            CreateKeyFile(path);
            // Secrets stored before could not be read for want of their key: a new key
            // over them is said, never made silently (a damaged key kept aside is said
            // already).
            if (UnreadableSeen(path) && pending.empty())
                pending.push_back({"new key", "A new key for stored passwords was made in " + path.string() +
                                                  ". Passwords stored before it cannot be read with it: enter them "
                                                  "again. If the old key file turns up, keep it."});
            break;  // read back what landed (another process's key when it was first)
        case KeyStatus::Damaged:
            if (!create) {
                why = "the key file " + path.string() + " is damaged (" + damage + ")";
                return false;
            }
            if (auto aside = MoveDamagedKeyAside(path))
                pending.push_back({"damaged key", "The key file of stored passwords " + path.string() +
                                                      " was damaged (" + damage + "); it was kept as " +
                                                      aside->string() +
                                                      " and a new key was made. Passwords stored before it "
                                                      "cannot be read: enter them again."});
            break;
        }
    }
    Fail("Cannot read the secret key file ", path);
}

constexpr char kBase64Chars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string Base64Encode(const unsigned char* data, std::size_t size) {
    std::string out;
    out.reserve((size + 2) / 3 * 4);
    for (std::size_t i = 0; i < size; i += 3) {
        const std::uint32_t b0 = data[i];
        const std::uint32_t b1 = i + 1 < size ? data[i + 1] : 0;
        const std::uint32_t b2 = i + 2 < size ? data[i + 2] : 0;
        const std::uint32_t v = (b0 << 16) | (b1 << 8) | b2;
        out.push_back(kBase64Chars[(v >> 18) & 63]);
        out.push_back(kBase64Chars[(v >> 12) & 63]);
        out.push_back(i + 1 < size ? kBase64Chars[(v >> 6) & 63] : '=');
        out.push_back(i + 2 < size ? kBase64Chars[v & 63] : '=');
    }
    return out;
}

// Strict: padded groups of four, nothing but the alphabet; nullopt otherwise.
std::optional<std::vector<unsigned char>> Base64Decode(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    auto value = [](char c) -> int {
        if (c >= 'A' && c <= 'Z') return c - 'A';
        if (c >= 'a' && c <= 'z') return c - 'a' + 26;
        if (c >= '0' && c <= '9') return c - '0' + 52;
        if (c == '+') return 62;
        if (c == '/') return 63;
        return -1;
    };
    std::vector<unsigned char> out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        const int pad = (last && text[i + 3] == '=') ? (text[i + 2] == '=' ? 2 : 1) : 0;
        std::uint32_t v = 0;
        for (int k = 0; k < 4; ++k) {
            const int d = k >= 4 - pad ? 0 : value(text[i + k]);
            if (d < 0) return std::nullopt;
            v = (v << 6) | static_cast<std::uint32_t>(d);
        }
        // Unused bits of a padded group must be zero: one stored form per byte string.
        if ((pad == 2 && (v & 0xFFFF) != 0) || (pad == 1 && (v & 0xFF) != 0)) return std::nullopt;
        out.push_back(static_cast<unsigned char>(v >> 16));
        if (pad < 2) out.push_back(static_cast<unsigned char>(v >> 8));
        if (pad < 1) out.push_back(static_cast<unsigned char>(v));
    }
    return out;
}

using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// Authenticated data: the prefix, so that one form cannot be fed to another, and for the
// bound form the value name with ASCII letters in lower case (value names ignore case).
std::string AssociatedData(std::string_view prefix, std::string_view name) {
    std::string aad(prefix);
    if (prefix == kScrambledPrefix)
        for (char c : name) aad.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
    return aad;
}

const unsigned char* Bytes(const std::string& s) { return reinterpret_cast<const unsigned char*>(s.data()); }

// The body (after the prefix) decrypted with key and aad; nullopt when anything is wrong.
std::optional<std::string> Decrypt(const std::vector<unsigned char>& raw, const Key& k, const std::string& aad) {
    const unsigned char* nonce = raw.data();
    const unsigned char* cipher = nonce + kNonceSize;
    const int cipherLen = static_cast<int>(raw.size() - kNonceSize - kTagSize);
    unsigned char* tag = const_cast<unsigned char*>(cipher + cipherLen);

    CipherCtx ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    std::string plain(static_cast<std::size_t>(cipherLen) + kTagSize, '\0');
    auto* out = reinterpret_cast<unsigned char*>(plain.data());
    int n = 0, total = 0;
    const bool ok =
        ctx && EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceSize, nullptr) == 1 &&
        EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, k.bytes.data(), nonce) == 1 &&
        EVP_DecryptUpdate(ctx.get(), nullptr, &n, Bytes(aad), static_cast<int>(aad.size())) == 1 &&
        EVP_DecryptUpdate(ctx.get(), out, &n, cipher, cipherLen) == 1 && ((total = n), true) &&
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTagSize, tag) == 1 &&
        EVP_DecryptFinal_ex(ctx.get(), out + total, &n) == 1;
    if (!ok) {
        OPENSSL_cleanse(plain.data(), plain.size());
        return std::nullopt;
    }
    plain.resize(static_cast<std::size_t>(total + n));
    return plain;
}

void TellAll(const std::vector<Pending>& pending) {
    const auto keyPath = SecretKeyFilePath();
    for (const auto& p : pending) {
        Tell(keyPath, p.cause, p.message);
        // The user now knows that the old secrets do not read with the new key.
        std::lock_guard<std::mutex> lock(noticeMutex);
        told.insert(keyPath.string() + "\n" + "other key");
    }
}

// The length of the prefix of ours that s starts with ("vsec", digits, ":"), or 0.
std::size_t PrefixLength(std::string_view s) {
    if (s.substr(0, 4) != "vsec") return 0;
    std::size_t i = 4;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
    return i > 4 && i < s.size() && s[i] == ':' ? i + 1 : 0;
}

} // namespace

std::filesystem::path SecretKeyFilePath() { return platform::SettingsFolder() / kKeyFileName; }

bool IsScrambledText(std::string_view s) { return PrefixLength(s) > 0; }

void ScrambleStoredText(std::string& s, std::string_view name) {
    if (s.empty()) return;
    if (s.size() > static_cast<std::size_t>(INT_MAX) - kNonceSize - kTagSize) throw Error("A secret too long to encrypt");
    Key k;
    std::string why;
    std::vector<Pending> pending;
    try {
        LoadKey(k, true, why, pending);
    } catch (...) {
        TellAll(pending);
        throw;
    }
    TellAll(pending);
    std::vector<unsigned char> raw(kNonceSize + s.size() + kTagSize);
    unsigned char* nonce = raw.data();
    unsigned char* cipher = nonce + kNonceSize;
    if (RAND_bytes(nonce, static_cast<int>(kNonceSize)) != 1) throw Error("No random numbers for a secret");

    const std::string aad = AssociatedData(kScrambledPrefix, name);
    CipherCtx ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    int n = 0, total = 0;
    const bool ok =
        ctx && EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceSize, nullptr) == 1 &&
        EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, k.bytes.data(), nonce) == 1 &&
        EVP_EncryptUpdate(ctx.get(), nullptr, &n, Bytes(aad), static_cast<int>(aad.size())) == 1 &&
        EVP_EncryptUpdate(ctx.get(), cipher, &n, Bytes(s), static_cast<int>(s.size())) == 1 &&
        ((total = n), true) && EVP_EncryptFinal_ex(ctx.get(), cipher + total, &n) == 1 &&
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagSize, cipher + s.size()) == 1;
    if (!ok) throw Error("Cannot encrypt a secret");

    std::string stored(kScrambledPrefix);
    stored += Base64Encode(raw.data(), raw.size());
    OPENSSL_cleanse(s.data(), s.size());
    s = std::move(stored);
}

bool TryUnscrambleStoredText(std::string& s, std::string_view name) {
    const std::size_t prefixLength = PrefixLength(s);
    if (prefixLength == 0) return true;  // an old plain value
    const std::string_view prefix = std::string_view(s).substr(0, prefixLength);
    if (prefix != kScrambledPrefix && prefix != kScrambledPrefixUnbound) {
        TellUnreadable("newer form", "they were stored by a newer version of the program", false);
        return false;
    }
    const auto raw = Base64Decode(std::string_view(s).substr(prefixLength));
    if (!raw || raw->size() < kNonceSize + kTagSize) {
        TellUnreadable("damaged value", "a stored password is damaged", false);
        return false;
    }
    Key k;
    std::string why;
    std::vector<Pending> pending;
    try {
        if (!LoadKey(k, false, why, pending)) {
            TellUnreadable("no key", why, true);
            return false;
        }
    } catch (const std::exception& e) {
        // A key file we may not use: the value stays as it is, unreadable.
        TellUnreadable("unusable key", e.what(), true);
        return false;
    }
    auto plain = Decrypt(*raw, k, AssociatedData(prefix, name));
    if (!plain) {
        TellUnreadable("other key",
                       "they were stored with another key than the one in " + SecretKeyFilePath().string() +
                           " (was the key file replaced?), or were changed or copied from another setting",
                       true);
        return false;
    }
    s = std::move(*plain);
    return true;
}

void UnscrambleStoredText(std::string& s, std::string_view name) { TryUnscrambleStoredText(s, name); }

void SetSecretNoticeHook(SecretNoticeHook hook) {
    std::lock_guard<std::mutex> lock(noticeMutex);
    noticeHook = std::move(hook);
}

} // namespace foundation
