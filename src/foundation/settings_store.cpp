// The settings store over the settings tree: typed values as text, lists, window
// positions and protected values.
#include "foundation/settings_store.h"

#include <algorithm>
#include <cstdio>

#include "foundation/global_options.h"
#include "foundation/scramble.h"
#include "platform/custom_ini_file.h"
#include "platform/registry.h"

namespace foundation {

// Keeps the program's settings as text values under one root key, with typed, list, window and
// protected access built on top. Reads pass through ReadText, which turns a missing or failing
// value into nullopt so that callers fall back to their default; single-value writes end in
// WriteSettingString, which also reports the change to GlobalOptionWritten. The section-based
// readers swallow platform errors, while the writers let them reach the caller. Lists are either
// counted or end at the first missing number, so their writers must clear leftover entries.
const char* const kSettingsRoot = "\\Software\\ORBEL.SOFTWARE\\VorlanEditor\\V6";

namespace {

platform::Registry& SettingsStoreTree() { return platform::Registry::Current(); }

// The text of a stored value. Values of other types than string (written by hand or by
// an import) read as their natural text: numbers in decimal, lists joined by CR LF.
AnsiString ValueText(const platform::RegValue& v) {
    // A Dword is read as signed, so 0xFFFFFFFF becomes "-1", which fits the int32_t that
    // ReadSettingInteger parses into.
    switch (v.type) {
    case platform::RegType::String:
    case platform::RegType::Binary:
        return v.text;
    case platform::RegType::Dword:
        return std::to_string(static_cast<int32_t>(v.number));
    case platform::RegType::MultiString:
        return JoinSettingLines(v.list, kLinesJoinerCrLf);
    }
    return v.text;
}

std::optional<AnsiString> ReadText(std::string_view section, std::string_view name) {
    try {
        auto v = SettingsStoreTree().Read(SettingsKeyPath(section), name);
        if (!v) return std::nullopt;
        return ValueText(*v);
    } catch (const platform::Error&) {
        return std::nullopt;  // a value that cannot be opened reads as missing
    }
}

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

// Folds only A to Z; other bytes must match exactly, so the result does not depend on the locale.
bool SameTextAscii(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
}

// Compares as unsigned bytes, so characters from 0x80 up sort after ASCII. With a signed char they
// would be negative and come first.
bool LessTextAscii(const AnsiString& a, const AnsiString& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return static_cast<unsigned char>(AsciiLower(x)) < static_cast<unsigned char>(AsciiLower(y));
    });
}

AnsiString Numbered(std::string_view prefix, int number) {
    AnsiString s(prefix);
    s += std::to_string(number);
    return s;
}

} // namespace

// The empty section gives the root itself, without a trailing backslash; callers that append a
// subkey add their own separator.
AnsiString SettingsKeyPath(std::string_view section) {
    AnsiString path(kSettingsRoot);
    if (!section.empty()) path.append("\\").append(section);
    return path;
}

AnsiString ReadSettingString(std::string_view section, std::string_view name, std::string_view def) {
    auto text = ReadText(section, name);
    return text ? *text : AnsiString(def);
}

int ReadSettingInteger(std::string_view section, std::string_view name, int def) {
    auto text = ReadText(section, name);
    int32_t v = 0;
    // The parser runs only when a text was found; a missing value and a text that is not a number
    // both give def.
    return text && platform::ParseIniInteger(*text, v) ? v : def;
}

// Any number other than zero is true, so "2" and "-1" count as set. Text that does not parse gives
// def, handed through as 1 or 0.
bool ReadSettingBool(std::string_view section, std::string_view name, bool def) {
    return ReadSettingInteger(section, name, def ? 1 : 0) != 0;
}

// GlobalOptionWritten is called after the write, so a write that raises reports no change. Code
// that writes to the tree directly skips this call.
void WriteSettingString(std::string_view section, std::string_view name, std::string_view value) {
    SettingsStoreTree().WriteString(SettingsKeyPath(section), name, value);
    GlobalOptionWritten(section, name);
}

void WriteSettingInteger(std::string_view section, std::string_view name, int value) {
    WriteSettingString(section, name, std::to_string(value));
}

void WriteSettingBool(std::string_view section, std::string_view name, bool value) {
    WriteSettingString(section, name, value ? "1" : "0");
}

bool SettingValueExists(std::string_view section, std::string_view name) {
    try {
        return SettingsStoreTree().ValueExists(SettingsKeyPath(section), name);
    } catch (const platform::Error&) {
        return false;
    }
}

void DeleteSettingValue(std::string_view section, std::string_view name) {
    SettingsStoreTree().DeleteValue(SettingsKeyPath(section), name);
    GlobalOptionWritten(section, name);
}

void EraseSettingSection(std::string_view section) {
    SettingsStoreTree().DeleteKey(SettingsKeyPath(section));
}

// name is the value name the secret was encrypted under, so a protected value cannot simply be
// renamed or copied to another name. Old plain values pass through unchanged.
AnsiString ReadSettingProtected(std::string_view section, std::string_view name, std::string_view def) {
    auto text = ReadText(section, name);
    if (!text) return AnsiString(def);
    // A stored secret that cannot be decrypted (another user's key, a damaged value) is
    // not handed out as a password: it reads as missing.
    if (!TryUnscrambleStoredText(*text, name)) return AnsiString(def);
    return *text;
}

// Encrypts a copy before touching the tree, so when encryption raises, the value stored earlier is
// still there.
void WriteSettingProtected(std::string_view section, std::string_view name, std::string_view value) {
    AnsiString stored(value);
    ScrambleStoredText(stored, name);  // raises rather than let the plain text through
    WriteSettingString(section, name, stored);
}

// Tells an undecryptable secret from a missing one, which ReadSettingProtected both answers with
// def. The decryption works on a local copy, and the stored text stays as it is.
bool SettingSecretUnreadable(std::string_view section, std::string_view name) {
    auto text = ReadText(section, name);
    return text && IsScrambledText(*text) && !TryUnscrambleStoredText(*text, name);
}

std::vector<AnsiString> SettingValueNames(std::string_view section) {
    try {
        return SettingsStoreTree().ValueNames(SettingsKeyPath(section));
    } catch (const platform::Error&) {
        return {};
    }
}

// Gives "name=text" lines and leaves out values with empty text. When a read raises partway, the
// lines gathered so far are still returned.
std::vector<AnsiString> SettingSectionValues(std::string_view section) {
    std::vector<AnsiString> lines;
    const AnsiString key = SettingsKeyPath(section);
    try {
        for (const auto& name : SettingsStoreTree().ValueNames(key)) {
            auto v = SettingsStoreTree().Read(key, name);
            if (!v) continue;
            AnsiString text = ValueText(*v);
            if (text.empty()) continue;
            lines.push_back(name + "=" + text);
        }
    } catch (const platform::Error&) {
    }
    return lines;
}

std::vector<AnsiString> SettingSubKeyNames(std::string_view section) {
    try {
        return SettingsStoreTree().SubKeyNames(SettingsKeyPath(section));
    } catch (const platform::Error&) {
        return {};
    }
}

// The body can use the ordinary write functions, since they work on the same current tree that
// holds the transaction.
void WriteSettingsAtomically(const std::function<void()>& body) { SettingsStoreTree().Transact(body); }

// The result is the position in names, so the order of that table must match the caller's
// numbering. Unknown text gives def; with duplicate names the first one wins.
int ReadSettingEnum(std::string_view section, std::string_view name,
                    const std::vector<std::string_view>& names, int def) {
    auto text = ReadText(section, name);
    if (!text) return def;
    for (size_t i = 0; i < names.size(); ++i)
        if (SameTextAscii(*text, names[i])) return static_cast<int>(i);
    return def;
}

void WriteSettingEnum(std::string_view section, std::string_view name,
                      const std::vector<std::string_view>& names, int value) {
    // A value outside the table writes nothing, and the text stored before stays.
    if (value < 0 || static_cast<size_t>(value) >= names.size()) return;
    WriteSettingString(section, name, names[static_cast<size_t>(value)]);
}

std::vector<AnsiString> ReadSettingCountedList(std::string_view section, std::string_view list,
                                               int firstNumber) {
    int count = ReadSettingInteger(section, AnsiString(list) + "Count", 0);
    // A damaged count must not make us read millions of missing values.
    count = std::clamp(count, 0, static_cast<int>(SettingValueNames(section).size()));
    std::vector<AnsiString> items;
    items.reserve(static_cast<size_t>(count));
    const AnsiString prefix = AnsiString(list) + "_";
    for (int i = 0; i < count; ++i) items.push_back(ReadSettingString(section, Numbered(prefix, firstNumber + i), ""));
    return items;
}

void WriteSettingCountedList(std::string_view section, std::string_view list,
                             const std::vector<AnsiString>& items, int firstNumber) {
    const AnsiString countName = AnsiString(list) + "Count";
    const AnsiString prefix = AnsiString(list) + "_";
    // Must be read before the new count is written, as it tells how far the old items reached.
    const int oldCount = std::max(0, ReadSettingInteger(section, countName, 0));
    const int newCount = static_cast<int>(items.size());
    for (int i = 0; i < newCount; ++i)
        WriteSettingString(section, Numbered(prefix, firstNumber + i), items[static_cast<size_t>(i)]);
    // Removes the tail of a longer earlier list: going from 5 items to 3 with firstNumber 1
    // deletes _4 and _5. Stopping at the first gap also keeps a huge damaged count from looping
    // through missing names.
    for (int i = newCount; i < oldCount; ++i) {
        const AnsiString name = Numbered(prefix, firstNumber + i);
        if (!SettingValueExists(section, name)) break;
        DeleteSettingValue(section, name);
    }
    // Written last, so while a list grows the stored count does not cover items that are not there
    // yet.
    WriteSettingInteger(section, countName, newCount);
}

// There is no count here: the first number without a readable value ends the list. An empty text
// is still an item, so it does not end it.
std::vector<AnsiString> ReadSettingNumberedList(std::string_view section, std::string_view prefix,
                                                int firstNumber) {
    std::vector<AnsiString> items;
    for (int n = firstNumber;; ++n) {
        auto text = ReadText(section, Numbered(prefix, n));
        if (!text) break;
        items.push_back(std::move(*text));
    }
    return items;
}

void WriteSettingNumberedList(std::string_view section, std::string_view prefix,
                              const std::vector<AnsiString>& items, int firstNumber) {
    int n = firstNumber;
    for (const auto& item : items) WriteSettingString(section, Numbered(prefix, n++), item);
    // Without this, old entries right after the new end would read as part of the list. With 0 to
    // 4 stored and two new items from 0, it deletes 2, 3 and 4 and stops at 5. An empty list
    // clears from firstNumber on.
    for (;; ++n) {
        const AnsiString name = Numbered(prefix, n);
        if (!SettingValueExists(section, name)) break;
        DeleteSettingValue(section, name);
    }
}

// Empty or missing slots are skipped rather than ending the list, so with only MRU1 and MRU3
// filled the result has two items, in slot order.
std::vector<AnsiString> ReadSettingRecentList(std::string_view section, int capacity) {
    std::vector<AnsiString> items;
    for (int i = 1; i <= capacity; ++i) {
        AnsiString item = ReadSettingString(section, Numbered("MRU", i), "");
        if (!item.empty()) items.push_back(std::move(item));
    }
    return items;
}

void WriteSettingRecentList(std::string_view section, const std::vector<AnsiString>& items) {
    int n = 1;
    for (const auto& item : items) WriteSettingString(section, Numbered("MRU", n++), item);
    // Every slot above the length goes, also those beyond a capacity that shrank since.
    for (const auto& name : SettingValueNames(section)) {
        // The length test also guarantees that digits is not empty, which front() below relies on.
        if (name.size() <= 3 || !SameTextAscii(std::string_view(name).substr(0, 3), "MRU")) continue;
        // Only slot names: digits without a leading zero.
        const std::string_view digits = std::string_view(name).substr(3);
        if (digits.front() == '0' ||
            !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        // n is now one past the last slot written: after three items it is 4, so MRU3 stays while
        // MRU4 and MRU10 go. More than nine digits counts as above without conversion, since
        // std::stol could overflow where long has 32 bits.
        const bool aboveLength = digits.size() > 9 || std::stol(AnsiString(digits)) >= n;
        if (!aboveLength) continue;
        DeleteSettingValue(section, name);
    }
}

// Pads with spaces to three places, so 7 gives "Item_  7" and 12 gives "Item_ 12". A space sorts
// before the digits, so text order equals number order from 0 to 999. The spaces are part of the
// key name.
AnsiString ItemKeyName(int index) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "Item_%3d", index);
    return buf;
}

// Sorts by bytes without regard to ASCII case; names that differ only in case keep the order the
// tree gave them.
std::vector<AnsiString> SortedSettingSubKeyNames(std::string_view section) {
    std::vector<AnsiString> names = SettingSubKeyNames(section);
    std::stable_sort(names.begin(), names.end(), LessTextAscii);
    return names;
}

AnsiString JoinSettingLines(const std::vector<AnsiString>& lines, std::string_view joiner) {
    AnsiString out;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i) out.append(joiner);
        out.append(lines[i]);
    }
    return out;
}

// Undoes JoinSettingLines as long as no line contains the joiner. A joiner at the end yields a
// last empty line: "a,b," split at "," gives "a", "b" and "". The empty text gives no lines, so a
// list of one empty line does not survive the round trip. An empty joiner returns the text as one
// line.
std::vector<AnsiString> SplitSettingLines(std::string_view text, std::string_view joiner) {
    std::vector<AnsiString> lines;
    if (text.empty() || joiner.empty()) {
        if (!text.empty()) lines.emplace_back(text);
        return lines;
    }
    size_t pos = 0;
    for (;;) {
        const size_t at = text.find(joiner, pos);
        if (at == std::string_view::npos) {
            lines.emplace_back(text.substr(pos));
            return lines;
        }
        lines.emplace_back(text.substr(pos, at - pos));
        pos = at + joiner.size();
    }
}

AnsiString WindowSettingsSection(std::string_view formName) {
    AnsiString s("Windows\\");
    s.append(formName);
    return s;
}

// Each field falls back to def by itself, so a partly stored position is completed from it.
// Without withSize the width and height stay those of def, even when sizes are stored.
WindowPosition ReadWindowPosition(std::string_view formName, const WindowPosition& def, bool withSize) {
    const AnsiString section = WindowSettingsSection(formName);
    WindowPosition pos = def;
    pos.left = ReadSettingInteger(section, "Left", def.left);
    pos.top = ReadSettingInteger(section, "Top", def.top);
    if (withSize) {
        pos.width = ReadSettingInteger(section, "Width", def.width);
        pos.height = ReadSettingInteger(section, "Height", def.height);
    }
    return pos;
}

void WriteWindowPosition(std::string_view formName, const WindowPosition& pos, bool withSize) {
    const AnsiString section = WindowSettingsSection(formName);
    WriteSettingInteger(section, "Left", pos.left);
    WriteSettingInteger(section, "Top", pos.top);
    if (withSize) {
        WriteSettingInteger(section, "Width", pos.width);
        WriteSettingInteger(section, "Height", pos.height);
    }
}

// Takes a full key path, not a section below the settings root. The key is created if missing, so
// asking for names can change the tree, and platform errors reach the caller with the list already
// emptied.
void ReadRegistryValueNames(std::string_view keyPath, std::vector<AnsiString>& list) {
    list.clear();
    SettingsStoreTree().CreateKey(keyPath);
    list = SettingsStoreTree().ValueNames(keyPath);
}

void ReadRegistryKeyNames(std::string_view keyPath, std::vector<AnsiString>& list) {
    list.clear();
    SettingsStoreTree().CreateKey(keyPath);
    list = SettingsStoreTree().SubKeyNames(keyPath);
}

} // namespace foundation
