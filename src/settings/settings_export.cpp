/*
 * Writes a registry subtree as text and reads such text back into the store. On the way out,
 * TExporter walks the keys recursively and appends to one string, which reaches the file only when
 * complete. On the way in, TReader moves a cursor over the text, ParseRegistryText collects
 * checked keys and values, and ImportSettingsFromFile applies them in one transaction. The two
 * sides share the escapes, the secret prefix and the type notations, so a change to one needs the
 * matching change in the other.
 */
#include "settings/settings_export.h"

#include <cctype>
#include <cstdio>

#include "foundation/file_io.h"
#include "foundation/scramble.h"
#include "foundation/settings_store.h"
#include "platform/registry.h"

namespace settings {

namespace {

constexpr const char* kChoiceSection = "Windows\\FRM_SettingsExportOptions";
constexpr std::string_view kRootName = "HKEY_CURRENT_USER";
constexpr std::string_view kSecretPrefix = "secret:";

// The backslash must be escaped along with the rest. Otherwise the text C:\new would come back
// with a line feed in place of "\n".
std::string Escaped(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    for (char c : text) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '"': out += "\\\""; break;
        case '\r': out += "\\r"; break;
        case '\n': out += "\\n"; break;
        default: out += c;
        }
    }
    return out;
}

std::string Quoted(std::string_view text) { return '"' + Escaped(text) + '"'; }

std::string HexBytes(std::string_view bytes) {
    std::string out;
    char buffer[4];
    for (size_t i = 0; i < bytes.size(); ++i) {
        // The cast keeps bytes from 80 up from being sign-extended, which would print more than
        // two digits.
        std::snprintf(buffer, sizeof buffer, "%02X", static_cast<unsigned char>(bytes[i]));
        out += buffer;
        if (i + 1 < bytes.size()) {
            out += ',';
            // Breaks the line after the bytes at index 25, 50 and so on, so the first line holds
            // 26 bytes and later ones 25: 60 bytes become 26, 25 and 9. The test above ensures
            // that data follows, so the text never ends in a continuation.
            if (i > 0 && i % 25 == 0) out += "\\\r\n";
        }
    }
    return out;
}

bool SameText(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

// Holds the registry and the exclusion list by reference, so both must outlive the export. The
// text grows in out across the recursive calls.
struct TExporter {
    platform::Registry& registry;
    const std::vector<std::string>& excluded;
    bool withPasswords;
    std::string out;

    // Writes the key line and the values, then descends into the subkeys. Returning on an excluded
    // path comes before the descent, which is what drops the whole subtree. A key without values
    // still gets its line, so it is created again on import.
    void Key(const std::string& path) {
        for (const std::string& e : excluded)
            if (e == path) return;
        out += "\r\n[";
        if (path.find_first_of("\r\n") == std::string::npos) {
            out += kRootName;
            out += path;
        } else {
            // A name with a line break (a server name restored from an archive) cannot
            // stand in a bare key line: the whole path is written quoted, with escapes.
            out += Quoted(std::string(kRootName) + path);
        }
        out += "]\r\n";
        for (const std::string& name : registry.ValueNames(path)) {
            if (path == foundation::SettingsKeyPath("Editor") &&
                (SameText(name, "ToDoLinecolor_8a") || SameText(name, "ToDoLinecolor_8b")))
                continue;
            const std::optional<platform::RegValue> value = registry.Read(path, name);
            if (!value) continue;
            std::string data;
            switch (value->type) {
            case platform::RegType::String:
                if (foundation::IsScrambledText(value->text)) {
                    // A password: only when asked, and then readable on the other machine.
                    if (!withPasswords) continue;
                    std::string plain = value->text;
                    // The value name takes part in the unscrambling, and the import passes the
                    // same name when it scrambles again. A secret that cannot be unscrambled is
                    // left out.
                    if (!foundation::TryUnscrambleStoredText(plain, name)) continue;
                    data = std::string(kSecretPrefix) + Quoted(plain);
                } else {
                    data = Quoted(value->text);
                }
                break;
            case platform::RegType::Dword: {
                char buffer[16];
                // Eight digits with leading zeros, as the importer demands exactly eight: 255
                // becomes dword:000000FF.
                std::snprintf(buffer, sizeof buffer, "dword:%08X", value->number);
                data = buffer;
                break;
            }
            case platform::RegType::Binary: data = "hex:" + HexBytes(value->text); break;
            case platform::RegType::MultiString: {
                std::string joined;
                // A NUL ends each item and one more ends the list: "ab" and "c" become
                // 61,62,00,63,00,00.
                for (const std::string& item : value->list) joined += item + '\0';
                joined += '\0';
                data = "hex(7):" + HexBytes(joined);
                break;
            }
            }
            out += name.empty() ? std::string("@") : Quoted(name);
            out += '=';
            out += data;
            out += "\r\n";
        }
        for (const std::string& sub : registry.SubKeyNames(path)) Key(path + "\\" + sub);
    }
};

// ---- the importer

struct TReader {
    std::string_view text;
    size_t pos = 0;
    int line = 1;

    // Marked noreturn, so functions with a result may end in a call to it, as the digit lambda in
    // HexData does.
    [[noreturn]] void Fail(const std::string& what) const {
        throw TImportError("Wiersz " + std::to_string(line) + ": " + what);
    }
    bool AtEnd() const { return pos >= text.size(); }
    // Answers NUL at the end of the text, so callers can compare the next character without a
    // bounds check.
    char Peek() const { return AtEnd() ? '\0' : text[pos]; }
    bool AtLineEnd() const { return AtEnd() || text[pos] == '\r' || text[pos] == '\n'; }
    // Takes CR LF, a lone LF or a lone CR as one line end. Call it only at a line end: elsewhere
    // it would count a line without moving.
    void SkipLineEnd() {
        if (AtEnd()) return;
        if (text[pos] == '\r') ++pos;
        if (!AtEnd() && text[pos] == '\n') ++pos;
        ++line;
    }
    void SkipBlanks() {
        while (!AtEnd() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
    }
    std::string RestOfLine() {
        const size_t start = pos;
        while (!AtLineEnd()) ++pos;
        return std::string(text.substr(start, pos - start));
    }
    // A quoted text with our escapes; a raw line break inside it (an older export's
    // CR CR LF) is kept as CR LF.
    std::string Quoted() {
        if (Peek() != '"') Fail("oczekiwano \"");
        ++pos;
        std::string out;
        for (;;) {
            if (AtEnd()) Fail("niezamknięty tekst");
            const char c = text[pos++];
            if (c == '"') return out;
            if (c == '\\') {
                if (AtEnd()) Fail("niezamknięty tekst");
                const char e = text[pos++];
                switch (e) {
                case '\\': out += '\\'; break;
                case '"': out += '"'; break;
                case 'r': out += '\r'; break;
                case 'n': out += '\n'; break;
                default: Fail(std::string("nieznany znak po \\: ") + e);
                }
            } else if (c == '\r' && text.substr(pos, 2) == "\r\n") {
                pos += 2;
                ++line;
                out += "\r\n";
            } else {
                if (c == '\n') ++line;
                out += c;
            }
        }
    }
    // Reads byte pairs up to the line end and follows a backslash onto the next line. Empty data
    // gives an empty string, and a comma after the last byte is accepted.
    std::string HexData() {
        std::string bytes;
        for (;;) {
            SkipBlanks();
            if (Peek() == '\\') {
                ++pos;
                SkipBlanks();
                if (!AtLineEnd()) Fail("znaki po \\ w danych hex");
                SkipLineEnd();
                continue;
            }
            if (AtLineEnd()) break;
            auto digit = [&](char h) -> int {
                if (h >= '0' && h <= '9') return h - '0';
                h = static_cast<char>(std::toupper(static_cast<unsigned char>(h)));
                if (h >= 'A' && h <= 'F') return h - 'A' + 10;
                Fail("błędna cyfra szesnastkowa");
            };
            // Two characters must remain before both are read. A line end in place of the second
            // digit is refused by the lambda.
            if (pos + 1 >= text.size()) Fail("niepełny bajt");
            // The first digit is the high half: "1F" gives 1 * 16 + 15 = 31.
            bytes += static_cast<char>(digit(text[pos]) * 16 + digit(text[pos + 1]));
            pos += 2;
            SkipBlanks();
            if (Peek() == ',') ++pos;
            else if (!AtLineEnd() && Peek() != '\\') Fail("oczekiwano przecinka");
        }
        return bytes;
    }
};

// Compares without regard to letter case, after dropping the root's trailing backslashes.
bool UnderRoot(std::string_view path) {
    const std::string root = foundation::SettingsKeyPath("");
    std::string_view base = root;
    while (!base.empty() && base.back() == '\\') base.remove_suffix(1);
    if (path.size() < base.size() || !SameText(path.substr(0, base.size()), base)) return false;
    // The prefix must end at a path boundary. With the root \Software\Abc, the path
    // \Software\Abc\Editor passes but \Software\Abcd does not.
    return path.size() == base.size() || path[base.size()] == '\\';
}

} // namespace

// withPasswords is neither read here nor saved below, so it starts as false after each load.
TExportChoice LoadExportChoice() {
    TExportChoice c;
    c.exportAll = foundation::ReadSettingBool(kChoiceSection, "ExportAll", true);
    c.excludeProjects = foundation::ReadSettingBool(kChoiceSection, "ExcludeProjects", false);
    c.excludeFTP = foundation::ReadSettingBool(kChoiceSection, "ExcludeFTP", false);
    c.excludeSQL = foundation::ReadSettingBool(kChoiceSection, "ExcludeSQL", false);
    return c;
}

void SaveExportChoice(const TExportChoice& c) {
    foundation::WriteSettingsAtomically([&] {
        foundation::WriteSettingBool(kChoiceSection, "ExportAll", c.exportAll);
        foundation::WriteSettingBool(kChoiceSection, "ExcludeProjects", c.excludeProjects);
        foundation::WriteSettingBool(kChoiceSection, "ExcludeFTP", c.excludeFTP);
        foundation::WriteSettingBool(kChoiceSection, "ExcludeSQL", c.excludeSQL);
    });
}

std::vector<std::string> ExclusionList(const TExportChoice& c) {
    std::vector<std::string> list;
    // exportAll wins over the three exclusions, whatever they hold.
    if (c.exportAll) return list;
    if (c.excludeProjects) list.push_back(foundation::SettingsKeyPath("Projects"));
    if (c.excludeFTP) list.push_back(foundation::SettingsKeyPath("FTPServers"));
    if (c.excludeSQL) list.push_back(foundation::SettingsKeyPath("DbServers"));
    return list;
}

std::string ExportRegistryText(platform::Registry& registry, std::string_view keyPath,
                               const std::vector<std::string>& excluded, bool withPasswords) {
    std::string path(keyPath);
    // Key joins subkeys with a backslash of its own, so one left at the end would be doubled in
    // their paths.
    if (!path.empty() && path.back() == '\\') path.pop_back();
    TExporter exporter{registry, excluded, withPasswords, "REGEDIT4\r\n"};
    exporter.Key(path);
    return exporter.out;
}

void ExportSettingsToFile(const AnsiString& fileName, const TExportChoice& choice) {
    std::string root = foundation::SettingsKeyPath("");
    while (!root.empty() && root.back() == '\\') root.pop_back();
    // The text is complete before the file is touched, so an error while reading the registry
    // leaves an existing file alone.
    const std::string text =
        ExportRegistryText(platform::Registry::Current(), root, ExclusionList(choice), choice.withPasswords);
    foundation::WriteWholeFile(text, fileName);
}

// Works line by line in one of three states: no key line met yet, inside an accepted key, or
// inside a refused one. Errors within the loop are collected in skipped; those raised before or
// after it reach the caller and refuse the whole file.
TParsedImport ParseRegistryText(std::string_view text) {
    TReader r{text};
    TParsedImport parsed;
    if (r.RestOfLine() != "REGEDIT4") r.Fail("to nie jest plik REGEDIT4");
    r.SkipLineEnd();
    std::string key;
    // The values of a refused key line are read past, never stored.
    bool keyRefused = false;
    while (!r.AtEnd()) {
      // Remembered so that the handler can tell whether the failed entry had already moved on to a
      // later line.
      const int lineNumber = r.line;
      try {
        r.SkipBlanks();
        if (r.AtLineEnd()) {
            r.SkipLineEnd();
            continue;
        }
        if (r.Peek() == '[') {
            // Refused until proven good. If a check below throws, the values that follow must not
            // land in the previous key.
            keyRefused = true;
            key.clear();
            ++r.pos;
            std::string line;
            if (r.Peek() == '"') {
                line = r.Quoted();
                // Adds what follows the closing quote, normally "]", so that quoted and bare key
                // lines pass through the same checks.
                line += r.RestOfLine();
            } else {
                line = r.RestOfLine();
            }
            while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.pop_back();
            if (line.empty() || line.back() != ']') r.Fail("niezamknięta nazwa klucza");
            line.pop_back();
            // A minus after the bracket is the REGEDIT4 notation for deleting a key.
            if (!line.empty() && line.front() == '-') r.Fail("usuwanie kluczy nie jest dozwolone");
            if (line.size() < kRootName.size() || !SameText(line.substr(0, kRootName.size()), kRootName))
                r.Fail("klucz spoza ustawień programu: " + line);
            std::string path = line.substr(kRootName.size());
            while (!path.empty() && path.back() == '\\') path.pop_back();
            // The second test refuses a path with an empty part, that is, two backslashes in a
            // row.
            if (!UnderRoot(path) || path.find("\\\\") != std::string::npos)
                r.Fail("klucz spoza ustawień programu: " + line);
            key = path;
            keyRefused = false;
            parsed.keys.push_back(key);
            r.SkipLineEnd();
            continue;
        }
        // An empty key alone is not enough to tell: it is also empty after a refused key, whose
        // values pass here and are dropped at the end.
        if (key.empty() && !keyRefused) r.Fail("wartość przed pierwszym kluczem");
        TImportedValue value;
        value.key = key;
        if (r.Peek() == '@') ++r.pos;
        else value.name = r.Quoted();
        r.SkipBlanks();
        if (r.Peek() != '=') r.Fail("oczekiwano =");
        ++r.pos;
        r.SkipBlanks();
        const std::string_view rest = text.substr(r.pos);
        if (r.Peek() == '"') {
            value.type = 1;
            value.text = r.Quoted();
        } else if (rest.substr(0, kSecretPrefix.size()) == kSecretPrefix) {
            r.pos += kSecretPrefix.size();
            // Type 0 marks a secret, and its text stays readable in the parsed result until the
            // import scrambles it.
            value.type = 0;
            value.text = r.Quoted();
        } else if (rest.substr(0, 6) == "dword:") {
            r.pos += 6;
            const std::string digits = r.RestOfLine();
            // Checking length and digits first means std::stoul cannot fail and the result fits 32
            // bits. The whole rest of the line is tested, so even a trailing blank is refused.
            if (digits.size() != 8 || digits.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
                r.Fail("błędna liczba dword");
            value.type = 4;
            value.number = static_cast<uint32_t>(std::stoul(digits, nullptr, 16));
        } else if (rest.substr(0, 4) == "hex:") {
            r.pos += 4;
            value.type = 3;
            value.text = r.HexData();
        } else if (rest.substr(0, 7) == "hex(7):") {
            r.pos += 7;
            value.type = 7;
            const std::string bytes = r.HexData();
            // Items each ended by a NUL, the list by one more.
            size_t start = 0;
            // For 61,62,00,63,00,00 the items are "ab" from 0 and "c" from 3; at 5 the NUL stands
            // at the start itself, which ends the list. Data that stops right after an item's NUL
            // is accepted too, and empty data gives an empty list.
            while (start < bytes.size()) {
                const size_t end = bytes.find('\0', start);
                if (end == std::string::npos) r.Fail("niezakończona lista");
                if (end == start) break;
                value.list.push_back(bytes.substr(start, end - start));
                start = end + 1;
            }
        } else {
            r.Fail("nieznany rodzaj wartości");
        }
        r.SkipBlanks();
        if (!r.AtLineEnd()) r.Fail("znaki po wartości");
        r.SkipLineEnd();
        // Values under a refused key are still parsed in full, so their own errors are reported as
        // well.
        if (!keyRefused) parsed.values.push_back(std::move(value));
      } catch (const TImportError& e) {
        // One bad line costs that line (or that key with its values), not the file.
        parsed.skipped.push_back(e.what());
        // If the line count has not moved, the rest of the line is skipped; otherwise reading goes
        // on from where the entry stopped. Either way the loop moves forward.
        if (r.line == lineNumber) {
            r.RestOfLine();
            r.SkipLineEnd();
        }
      }
    }
    // Also reached when the file had key lines but all of them were refused.
    if (parsed.keys.empty()) r.Fail("plik nie zawiera ustawień");
    return parsed;
}

std::vector<std::string> ImportSettingsFromFile(const AnsiString& fileName) {
    // Parsing comes before the transaction, so a refused file never touches the store. The file's
    // text is a temporary that lives until this statement ends, which is enough because the result
    // holds its own strings.
    const TParsedImport parsed = ParseRegistryText(foundation::ReadWholeFile(fileName));
    platform::Registry& registry = platform::Registry::Current();
    registry.Transact([&] {
        // The file brings its own shortcuts.
        registry.DeleteKey(foundation::SettingsKeyPath("Shortcuts"));
        // Creates the keys separately, so those without values exist as well.
        for (const std::string& key : parsed.keys) registry.CreateKey(key);
        for (const TImportedValue& v : parsed.values) {
            switch (v.type) {
            case 0: {
                // Scrambling changes the string in place, so it works on a copy of the parsed
                // value.
                std::string scrambled = v.text;
                foundation::ScrambleStoredText(scrambled, v.name);
                registry.Write(v.key, v.name, platform::RegValue::FromString(scrambled));
                break;
            }
            case 1: registry.Write(v.key, v.name, platform::RegValue::FromString(v.text)); break;
            case 3: registry.Write(v.key, v.name, platform::RegValue::FromBinary(v.text)); break;
            case 4: registry.Write(v.key, v.name, platform::RegValue::FromDword(v.number)); break;
            case 7: registry.Write(v.key, v.name, platform::RegValue::FromList(v.list)); break;
            }
        }
        // Comes after the writes, so these two values are gone even if the file contained them.
        registry.DeleteValue(foundation::SettingsKeyPath("Editor"), "ToDoLinecolor_8a");
        registry.DeleteValue(foundation::SettingsKeyPath("Editor"), "ToDoLinecolor_8b");
    });
    return parsed.skipped;
}

// A dot counts only after the last slash: "a/b.txt" gives "a/b.reg", while "my.dir/file" gives
// "my.dir/file.reg". The missing slash needs its own test, because npos is the largest size_t and
// no dot position exceeds it.
AnsiString WithRegExtension(const AnsiString& fileName) {
    const size_t slash = fileName.find_last_of('/');
    const size_t dot = fileName.find_last_of('.');
    if (dot != AnsiString::npos && (slash == AnsiString::npos || dot > slash)) return fileName.substr(0, dot) + ".reg";
    return fileName + ".reg";
}

} // namespace settings
