// Protection of stored secrets (passwords in settings, profiles and queues):
// AES-256-GCM with a random per-user key kept in a 0600 file beside the settings file.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "foundation/ansi_string.h"

namespace foundation {

// Stored form: prefix + base64(nonce | ciphertext | tag). Base64 keeps it storable in
// registry strings and text files. Values without the prefix are old plain values.
inline constexpr std::string_view kScrambledPrefix = "vsec1:";

// The key file: SettingsFolder()/secret.key.
std::filesystem::path SecretKeyFilePath();

// Encrypts s in place. The empty text stays empty. Raises Error when the key cannot be
// created or read (a wrong owner, a damaged key file), never storing the plain text then.
void ScrambleStoredText(std::string& s);

// Decrypts s in place. A text without the prefix is left as it stands (an old plain value).
// A prefixed text that cannot be decrypted (tampered, another user's key, key missing)
// is also left as it stands; use TryUnscrambleStoredText to learn about that.
void UnscrambleStoredText(std::string& s);

// As UnscrambleStoredText, but tells the caller whether s now holds a trustworthy value:
// true for plain values and for decrypted ones, false (s unchanged) when a prefixed text
// could not be decrypted. Never raises.
bool TryUnscrambleStoredText(std::string& s);

} // namespace foundation
