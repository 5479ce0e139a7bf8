// Protection of stored secrets (passwords in settings, profiles and queues):
// AES-256-GCM with a random per-user key kept in a 0600 file beside the settings file.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "foundation/ansi_string.h"

namespace foundation {

// Stored form: prefix + base64(nonce | ciphertext | tag). Base64 keeps it storable in
// registry strings and text files. The prefix and the name of the value the secret is
// stored under are authenticated with it, so a secret copied into another value does
// not decrypt there.
inline constexpr std::string_view kScrambledPrefix = "vsec2:";
// The earlier form, still read: only the prefix is authenticated.
inline constexpr std::string_view kScrambledPrefixUnbound = "vsec1:";

// The key file: SettingsFolder()/secret.key.
std::filesystem::path SecretKeyFilePath();

// True when s carries a prefix of ours of any version ("vsec", digits, ":"), even one
// that this version cannot read. Text without one is an old plain value.
bool IsScrambledText(std::string_view s);

// Encrypts s in place, bound to name (the value or field name it is stored under; ASCII
// letter case is ignored, as in value names). The empty text stays empty. The key is
// made on first use; a damaged key file is kept aside and a new key made, with a notice.
// Raises Error when no usable key can be had (a key file of another owner, no access),
// never storing the plain text then.
void ScrambleStoredText(std::string& s, std::string_view name);

// Decrypts s in place. A text without a prefix of ours is left as it stands (an old
// plain value). A prefixed text that cannot be decrypted (another key, a missing key
// file, a form of a newer version, tampered, stored under another name) is also left as
// it stands; use TryUnscrambleStoredText to learn about that.
void UnscrambleStoredText(std::string& s, std::string_view name);

// As UnscrambleStoredText, but tells the caller whether s now holds a trustworthy value:
// true for plain values and for decrypted ones, false (s unchanged) when a prefixed text
// could not be decrypted. Never raises. The first failure of each cause is told through
// the notice hook.
bool TryUnscrambleStoredText(std::string& s, std::string_view name);

// Receives the notices about stored secrets: passwords that cannot be read and why, a
// new key made while earlier secrets could not be read, a damaged key kept aside. Each
// is given once per key file and cause. The default writes to stderr; the main window
// installs its message box here.
using SecretNoticeHook = std::function<void(const std::string& message)>;
void SetSecretNoticeHook(SecretNoticeHook hook);

} // namespace foundation
