// TMyMemIniFile: an INI file held wholly in memory, written back only by UpdateFile.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "foundation/ansi_string.h"
#include "platform/custom_ini_file.h"

namespace foundation {

// Folds a name for comparisons that ignore letter case under the ANSI rules
// (the letters of the ANSI code page, upper-cased through Unicode).
AnsiString FoldIniName(std::string_view name);

// Raised by WriteString for a section, key or value that the file cannot hold as written
// (a line break anywhere, a key starting with ";" or "[" or holding "=", an empty name,
// blanks around a name or a value): such a write would come back different or break the file.
class IniValueError : public Error {
public:
    using Error::Error;
};

// Raises IniValueError unless the three texts survive a write and a read unchanged.
void CheckIniWritable(std::string_view section, std::string_view name, std::string_view value);

class TMyMemIniFile : public platform::TCustomIniFile {
public:
    // Loads the file; a missing file or an empty name gives an empty object.
    // A file that exists but cannot be read raises Error.
    explicit TMyMemIniFile(const AnsiString& fileName);
    ~TMyMemIniFile() override;

    AnsiString ReadString(std::string_view section, std::string_view name,
                          std::string_view def) override;
    // Raises IniValueError (nothing stored) for texts the file cannot hold.
    void WriteString(std::string_view section, std::string_view name,
                     std::string_view value) override;
    void ReadSection(std::string_view section, std::vector<AnsiString>& strings) override;
    void ReadSections(std::vector<AnsiString>& strings) override;
    void ReadSectionValues(std::string_view section, std::vector<AnsiString>& strings) override;
    void EraseSection(std::string_view section) override;
    void DeleteKey(std::string_view section, std::string_view name) override;
    // Makes a read-only file writable and replaces it with the rendered content, through
    // a temporary file in the same folder; raises Error("Error writing to " + name) and
    // leaves the old file whole when that fails.
    void UpdateFile() override;

    bool ValueExists(std::string_view section, std::string_view name) override;

    // The content as UpdateFile writes it (CR LF breaks, a blank line after each section).
    AnsiString RenderText() const;

private:
    // Items in file order with a hash of folded keys to the first item of each key.
    // Invariant: when !dirty, index maps every indexed folded key to the lowest
    // position holding it; appends keep it valid, removals mark it dirty and the
    // next lookup rebuilds it.
    template <class Item>
    struct HashedList {
        std::vector<Item> items;
        std::vector<AnsiString> keys;  // folded, beside items
        std::unordered_map<AnsiString, size_t> index;
        bool dirty = false;
        bool indexEmptyKeys = true;
        void Append(AnsiString key, Item item);
        long Find(std::string_view name);  // -1 when missing
        void Remove(size_t pos);
        void Clear();
    };

    // One stored line: "name=value", or a bare line without "=" (its name is empty).
    struct Line {
        AnsiString text;
        size_t nameLength = 0;  // length of the name before the first "="; 0 for a bare line
    };

    struct Section {
        AnsiString name;
        HashedList<Line> lines;
    };

    void Load();
    static void CheckWritable(std::string_view section, std::string_view name, std::string_view value);
    Section* FindSection(std::string_view name);

    AnsiString ownFileName_;
    HashedList<std::unique_ptr<Section>> sections_;
};

} // namespace foundation
