// The settings tree ("registry"): keys and typed values in one SQLite file.
//
// Invariants: key paths and value names are compared without letter case but kept
// as first written; subkeys and values list in the order they were first written;
// every write is one transaction, and Transact() makes many writes one.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Value types, numbered as the Windows registry numbers them (the .reg format uses them).
enum class RegType : uint32_t { String = 1, Binary = 3, Dword = 4, MultiString = 7 };

struct RegValue {
    RegType type = RegType::String;
    std::string text;               // String: the text; Binary: the bytes
    uint32_t number = 0;            // Dword
    std::vector<std::string> list;  // MultiString

    static RegValue FromString(std::string s) { RegValue v; v.text = std::move(s); return v; }
    static RegValue FromDword(uint32_t n) { RegValue v; v.type = RegType::Dword; v.number = n; return v; }
    static RegValue FromBinary(std::string bytes) { RegValue v; v.type = RegType::Binary; v.text = std::move(bytes); return v; }
    static RegValue FromList(std::vector<std::string> l) { RegValue v; v.type = RegType::MultiString; v.list = std::move(l); return v; }
    bool operator==(const RegValue&) const = default;
};

// Key paths are full paths with "\" between keys, such as
// "\Software\ORBEL.SOFTWARE\VorlanEditor\V6\Windows\MainFormx"; a leading or trailing
// "\" and doubled separators are ignored. Names are the program's ANSI bytes.
class Registry {
public:
    // Opens (creating when missing) the file, waiting while other processes keep it
    // busy. A damaged file is moved aside with a notice (see SetRegistryNoticeHook) and a
    // fresh one is started. The file of a newer program is refused with an Error and
    // left untouched.
    explicit Registry(std::filesystem::path file);
    ~Registry();
    Registry(const Registry&) = delete;
    Registry& operator=(const Registry&) = delete;

    // The registry of RegistryFilePath(): one object per path that lives as long as the
    // program, so references stay valid. When the file at the path is replaced (moved
    // aside by another process, restored from a backup) the object opens the new file,
    // but only between transactions.
    static Registry& Current();

    const std::filesystem::path& File() const;

    // Moves after every write (or attempted write) through any object of this process,
    // and whenever Current() turns to another file or reopens a replaced one: a reader
    // that keeps what it read notes this first and reads again once it moved. Writes of
    // other processes do not move it.
    static uint64_t ChangeCount();

    bool KeyExists(std::string_view key);
    void CreateKey(std::string_view key);  // with every missing key on the way
    std::optional<RegValue> Read(std::string_view key, std::string_view name);
    bool ValueExists(std::string_view key, std::string_view name);
    // Writing creates the key and any missing keys on the way; an existing value
    // keeps its place in the order and the spelling it was first written with.
    void Write(std::string_view key, std::string_view name, const RegValue& value);
    void WriteString(std::string_view key, std::string_view name, std::string_view value);
    void WriteDword(std::string_view key, std::string_view name, uint32_t value);
    bool DeleteValue(std::string_view key, std::string_view name);
    // Erases the key with all its values and subkeys; false when it did not exist.
    bool DeleteKey(std::string_view key);
    // Moves the key (with everything below it) to a new full path; false when the
    // source is missing or the target exists.
    bool RenameKey(std::string_view key, std::string_view newKey);
    std::vector<std::string> SubKeyNames(std::string_view key);
    std::vector<std::string> ValueNames(std::string_view key);

    // Runs body as one transaction: every write inside lands, or none does.
    // Nested calls join the outer transaction. An exception rolls back and propagates.
    // A file replaced or removed while the body runs fails the whole batch with an Error;
    // so does a single write outside a batch, except for Current(), whose write goes to
    // the new file.
    void Transact(const std::function<void()>& body);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// A notice of the registry: a damaged settings file moved aside and a fresh one started.
// The parts are kept apart so that the interface can word them in its own language.
struct RegistryNotice {
    std::string file;     // the damaged file
    std::string reason;   // what the check found, in English
    std::string movedTo;  // where it went
    // The notice in English, for the log.
    std::string Text() const;
};

// Receives the notices of the registry; the default writes their text to stderr. The main
// window installs its message box here.
using RegistryNoticeHook = std::function<void(const RegistryNotice& notice)>;
void SetRegistryNoticeHook(RegistryNoticeHook hook);

} // namespace platform
