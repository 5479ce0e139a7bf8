// Protection of stored secrets: AES-256-GCM with a per-user key file, base64 stored form.
#include "foundation/scramble.h"

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <climits>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include <fcntl.h>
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

bool WriteAll(int fd, const unsigned char* data, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Reads the key file; false when it does not exist. A file that another user owns is
// refused; one that others may read is narrowed to 0600 before use.
bool ReadKeyFile(const std::filesystem::path& path, Key& key) {
    Fd fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (fd.get() < 0) {
        if (errno == ENOENT) return false;
        Fail("Cannot open the secret key file ", path);
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) Fail("The secret key file is not a regular file: ", path);
    if (st.st_uid != ::geteuid()) Fail("The secret key file belongs to another user: ", path);
    if ((st.st_mode & 07777) != (S_IRUSR | S_IWUSR) && ::fchmod(fd.get(), S_IRUSR | S_IWUSR) != 0) {
        Fail("Cannot restrict the access rights of the secret key file ", path);
    }
    if (st.st_size != static_cast<off_t>(kKeySize)) Fail("The secret key file is damaged: ", path);
    if (!ReadAll(fd.get(), key.bytes.data(), key.bytes.size())) Fail("Cannot read the secret key file ", path);
    return true;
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
    std::string tmpl = (folder / ".secret.key.XXXXXX").string();
    Fd fd(::mkostemp(tmpl.data(), O_CLOEXEC));  // mkostemp creates with 0600
    if (fd.get() < 0) Fail("Cannot create the secret key file ", path);
    const bool written = ::fchmod(fd.get(), S_IRUSR | S_IWUSR) == 0 &&
                         WriteAll(fd.get(), key.bytes.data(), key.bytes.size()) && ::fsync(fd.get()) == 0;
    bool linked = false;
    if (written) {
        linked = ::link(tmpl.c_str(), path.c_str()) == 0;
        if (!linked && errno != EEXIST) {
            // File systems without hard links: rename, still never over an existing key.
            linked = ::renameat2(AT_FDCWD, tmpl.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0;
        }
    }
    const int linkErrno = errno;
    ::unlink(tmpl.c_str());
    if (!written) Fail("Error writing to ", path);
    if (!linked && linkErrno != EEXIST) Fail("Error writing to ", path);
    Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0) ::fsync(dir.get());
}

// The user's key; with create, made on first use. False only without create.
bool LoadKey(Key& key, bool create) {
    std::lock_guard<std::mutex> lock(keyMutex);
    const auto path = SecretKeyFilePath();
    if (ReadKeyFile(path, key)) return true;
    if (!create) return false;
    CreateKeyFile(path);
    if (!ReadKeyFile(path, key)) Fail("Cannot read the secret key file ", path);
    return true;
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

// Associated data: the prefix, so that a later format cannot be fed to this one.
const unsigned char* PrefixBytes() { return reinterpret_cast<const unsigned char*>(kScrambledPrefix.data()); }

// The bytes of s without the prefix, decrypted; nullopt when anything is wrong.
std::optional<std::string> Decrypt(std::string_view stored) {
    const auto raw = Base64Decode(stored.substr(kScrambledPrefix.size()));
    if (!raw || raw->size() < kNonceSize + kTagSize) return std::nullopt;
    Key k;
    if (!LoadKey(k, false)) return std::nullopt;
    const unsigned char* nonce = raw->data();
    const unsigned char* cipher = nonce + kNonceSize;
    const int cipherLen = static_cast<int>(raw->size() - kNonceSize - kTagSize);
    unsigned char* tag = const_cast<unsigned char*>(cipher + cipherLen);

    CipherCtx ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    std::string plain(static_cast<std::size_t>(cipherLen) + kTagSize, '\0');
    auto* out = reinterpret_cast<unsigned char*>(plain.data());
    int n = 0, total = 0;
    const bool ok =
        ctx && EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceSize, nullptr) == 1 &&
        EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, k.bytes.data(), nonce) == 1 &&
        EVP_DecryptUpdate(ctx.get(), nullptr, &n, PrefixBytes(), static_cast<int>(kScrambledPrefix.size())) == 1 &&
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

} // namespace

std::filesystem::path SecretKeyFilePath() { return platform::SettingsFolder() / kKeyFileName; }

void ScrambleStoredText(std::string& s) {
    if (s.empty()) return;
    if (s.size() > static_cast<std::size_t>(INT_MAX) - kNonceSize - kTagSize) throw Error("A secret too long to encrypt");
    Key k;
    LoadKey(k, true);
    std::vector<unsigned char> raw(kNonceSize + s.size() + kTagSize);
    unsigned char* nonce = raw.data();
    unsigned char* cipher = nonce + kNonceSize;
    if (RAND_bytes(nonce, static_cast<int>(kNonceSize)) != 1) throw Error("No random numbers for a secret");

    CipherCtx ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    int n = 0, total = 0;
    const bool ok =
        ctx && EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceSize, nullptr) == 1 &&
        EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, k.bytes.data(), nonce) == 1 &&
        EVP_EncryptUpdate(ctx.get(), nullptr, &n, PrefixBytes(), static_cast<int>(kScrambledPrefix.size())) == 1 &&
        EVP_EncryptUpdate(ctx.get(), cipher, &n, reinterpret_cast<const unsigned char*>(s.data()),
                          static_cast<int>(s.size())) == 1 &&
        ((total = n), true) && EVP_EncryptFinal_ex(ctx.get(), cipher + total, &n) == 1 &&
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagSize, cipher + s.size()) == 1;
    if (!ok) throw Error("Cannot encrypt a secret");

    std::string stored(kScrambledPrefix);
    stored += Base64Encode(raw.data(), raw.size());
    OPENSSL_cleanse(s.data(), s.size());
    s = std::move(stored);
}

bool TryUnscrambleStoredText(std::string& s) {
    if (s.compare(0, kScrambledPrefix.size(), kScrambledPrefix) != 0) return true;
    try {
        auto plain = Decrypt(s);
        if (!plain) return false;
        s = std::move(*plain);
        return true;
    } catch (const std::exception&) {
        // A key file we may not use: the value stays as it is, unreadable.
        return false;
    }
}

void UnscrambleStoredText(std::string& s) { TryUnscrambleStoredText(s); }

} // namespace foundation
