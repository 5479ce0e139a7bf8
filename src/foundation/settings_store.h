// The settings store: sections and typed values below the program's root key.
// Every call opens the root, acts on one section and closes it again; there is no
// long-lived store object. Values are registry strings whatever their logical type.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/ansi_string.h"

namespace foundation {

// "\Software\ORBEL.SOFTWARE\VorlanEditor\V6"
extern const char* const kSettingsRoot;

// A section is a path below the root ("Main", "Windows\MainFormx", "CodeEdit\MemoSource").
// Reads of a missing section or value give the default, and so do reads of a store that
// cannot be opened; writes create what is missing. A write or erase that cannot land
// (the settings file cannot be opened or written) raises platform::Error, never failing
// silently.
AnsiString ReadSettingString(std::string_view section, std::string_view name, std::string_view def);
int ReadSettingInteger(std::string_view section, std::string_view name, int def);
bool ReadSettingBool(std::string_view section, std::string_view name, bool def);
void WriteSettingString(std::string_view section, std::string_view name, std::string_view value);
void WriteSettingInteger(std::string_view section, std::string_view name, int value);
void WriteSettingBool(std::string_view section, std::string_view name, bool value);
bool SettingValueExists(std::string_view section, std::string_view name);
void DeleteSettingValue(std::string_view section, std::string_view name);
void EraseSettingSection(std::string_view section);

// Protected values: scrambled before writing, unscrambled after reading, bound to their
// value name. A stored secret that cannot be decrypted reads as the default (the user is
// told once why, see SetSecretNoticeHook).
AnsiString ReadSettingProtected(std::string_view section, std::string_view name, std::string_view def);
void WriteSettingProtected(std::string_view section, std::string_view name, std::string_view value);
// True when the value holds a stored secret that cannot be decrypted now. Writing the
// default read in its place back over it would lose it for good (its key may turn up).
bool SettingSecretUnreadable(std::string_view section, std::string_view name);

std::vector<AnsiString> SettingValueNames(std::string_view section);
// name=value lines; values whose text is empty are dropped.
std::vector<AnsiString> SettingSectionValues(std::string_view section);
std::vector<AnsiString> SettingSubKeyNames(std::string_view section);

// Many writes as one: all land or none does (a crash in the middle loses nothing).
// A failed write ends the body, nothing of it lands and the error propagates; so does a
// settings file replaced (moved aside by another process) while the body runs.
void WriteSettingsAtomically(const std::function<void()>& body);

// The full key path of a section: kSettingsRoot + "\" + section.
AnsiString SettingsKeyPath(std::string_view section);

// Colours follow the integer rule: $00BBGGRR, negative numbers are system colours.
inline int32_t ReadSettingColor(std::string_view section, std::string_view name, int32_t def) {
    return ReadSettingInteger(section, name, def);
}
inline void WriteSettingColor(std::string_view section, std::string_view name, int32_t value) {
    WriteSettingInteger(section, name, value);
}

// Enumerations are stored by member name; names[i] is the name of member i. A stored
// name that is not a member (compared without letter case) reads as the default.
int ReadSettingEnum(std::string_view section, std::string_view name,
                    const std::vector<std::string_view>& names, int def);
void WriteSettingEnum(std::string_view section, std::string_view name,
                      const std::vector<std::string_view>& names, int value);

// Numbered values with a count: list + "_" + number for each item and list + "Count".
// Writing deletes the items numbered beyond the new count.
std::vector<AnsiString> ReadSettingCountedList(std::string_view section, std::string_view list,
                                               int firstNumber);
void WriteSettingCountedList(std::string_view section, std::string_view list,
                             const std::vector<AnsiString>& items, int firstNumber);
// Numbered values without a count: prefix + number from firstNumber up to the first
// missing number. Writing deletes the numbers that follow the last item.
std::vector<AnsiString> ReadSettingNumberedList(std::string_view section, std::string_view prefix,
                                                int firstNumber);
void WriteSettingNumberedList(std::string_view section, std::string_view prefix,
                              const std::vector<AnsiString>& items, int firstNumber);

// Recent-item lists: MRU1 to MRUn in their own section. Reading skips empty slots and
// stops at the capacity; writing deletes every MRU slot above the list's length.
std::vector<AnsiString> ReadSettingRecentList(std::string_view section, int capacity);
void WriteSettingRecentList(std::string_view section, const std::vector<AnsiString>& items);

// Item subkeys: "Item_" and the index right-aligned in three characters ("Item_  7").
AnsiString ItemKeyName(int index);
// Subkey names of a section in the sorted order of their names (letter case ignored).
std::vector<AnsiString> SortedSettingSubKeyNames(std::string_view section);

// Several lines in one value.
inline constexpr std::string_view kLinesJoinerCrLf = "\r\n";
inline constexpr std::string_view kLinesJoinerTab = "\t";
inline constexpr std::string_view kHistoryLinesJoiner = "%\r\n%";
AnsiString JoinSettingLines(const std::vector<AnsiString>& lines, std::string_view joiner);
// The inverse of JoinSettingLines; an empty text is an empty list.
std::vector<AnsiString> SplitSettingLines(std::string_view text, std::string_view joiner);

// Window positions in the section "Windows\" + form name.
struct WindowPosition {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const WindowPosition&) const = default;
};
AnsiString WindowSettingsSection(std::string_view formName);
// Reads Left and Top, and Width and Height when withSize; def gives the design-time values.
WindowPosition ReadWindowPosition(std::string_view formName, const WindowPosition& def, bool withSize);
void WriteWindowPosition(std::string_view formName, const WindowPosition& pos, bool withSize);

// Names of the values, or of the subkeys, of a key given by its full path (such as
// SettingsKeyPath("Add_Tools\\Other")); the key is created when missing. The list is
// cleared first. Errors of the tree pass to the caller.
void ReadRegistryValueNames(std::string_view keyPath, std::vector<AnsiString>& list);
void ReadRegistryKeyNames(std::string_view keyPath, std::vector<AnsiString>& list);

} // namespace foundation
