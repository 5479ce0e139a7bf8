// Moving the settings between machines: the program's key with its subtree written as a
// registration text (REGEDIT4) and read back by our own importer.
//
// Text rules: names and string data in double quotes, a backslash before "\" and '"',
// carriage returns and line feeds written as "\r" and "\n" (so every text comes back as it
// was); numbers "dword:" with 8 hex digits; binary data "hex:" bytes; lists "hex(7):".
// Stored secrets are left out, unless asked for: then they are written as
// secret:"text" and scrambled again on import.
//
// A key whose name holds a line break is written as a quoted path with the same escapes
// ("[\"HKEY_CURRENT_USER\\Software\\...\"]"), which only our importer reads.
//
// The import reads and checks the whole file first; only keys under the program's own
// root are accepted. A line it cannot read (or a refused key with its values) is left out
// and reported; a file without the header or without any key is refused whole. It then
// erases the keyboard shortcuts and writes every value in one transaction: a failure
// there leaves the store as it was.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/ansi_string.h"

namespace platform {
class Registry;
}

namespace settings {

using foundation::AnsiString;

// The choice of the export options dialog, kept in Windows\FRM_SettingsExportOptions.
struct TExportChoice {
    bool exportAll = true;
    bool excludeProjects = false;
    bool excludeFTP = false;
    bool excludeSQL = false;
    bool withPasswords = false;
    bool operator==(const TExportChoice&) const = default;
};
TExportChoice LoadExportChoice();
void SaveExportChoice(const TExportChoice& choice);
// Full key paths (from "\Software...") not exported; empty when everything is.
std::vector<std::string> ExclusionList(const TExportChoice& choice);

// The registration text of the key at `keyPath` (a full path from "\Software...") and its
// subtree under HKEY_CURRENT_USER. Keys equal (byte for byte) to an excluded path are left
// out with their subtrees.
std::string ExportRegistryText(platform::Registry& registry, std::string_view keyPath,
                               const std::vector<std::string>& excluded, bool withPasswords);

// The settings export: the program's key to the file (written whole or not at all).
// Two per-run values (Editor\ToDoLinecolor_8a, _8b) are never exported.
void ExportSettingsToFile(const AnsiString& fileName, const TExportChoice& choice);

// A file the importer refuses: the message says what and where (line number).
class TImportError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct TImportedValue {
    std::string key;   // full key path from "\Software..."
    std::string name;  // empty for the default value
    int type = 1;      // platform::RegType number; 0 for a secret
    std::string text;
    uint32_t number = 0;
    std::vector<std::string> list;
};
struct TParsedImport {
    std::vector<std::string> keys;  // full paths, in the file's order
    std::vector<TImportedValue> values;
    std::vector<std::string> skipped;  // "Wiersz N: why" for each line left out
};

// Parses and checks a registration text; raises TImportError for a file refused whole.
TParsedImport ParseRegistryText(std::string_view text);

// Imports the file into the store: parse and check, then erase the shortcuts and write
// everything in one transaction. Raises TImportError for a refused file, other errors
// for a file that cannot be read or a store that cannot be written; the store is then
// unchanged. Answers the lines left out.
std::vector<std::string> ImportSettingsFromFile(const AnsiString& fileName);

// The file name with the extension ".reg" (replacing any other).
AnsiString WithRegExtension(const AnsiString& fileName);

} // namespace settings
