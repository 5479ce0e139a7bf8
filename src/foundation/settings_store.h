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
// Reads of a missing section or value give the default; writes create what is missing.
AnsiString ReadSettingString(std::string_view section, std::string_view name, std::string_view def);
int ReadSettingInteger(std::string_view section, std::string_view name, int def);
bool ReadSettingBool(std::string_view section, std::string_view name, bool def);
void WriteSettingString(std::string_view section, std::string_view name, std::string_view value);
void WriteSettingInteger(std::string_view section, std::string_view name, int value);
void WriteSettingBool(std::string_view section, std::string_view name, bool value);
bool SettingValueExists(std::string_view section, std::string_view name);
void DeleteSettingValue(std::string_view section, std::string_view name);
void EraseSettingSection(std::string_view section);

// Protected values: scrambled before writing, unscrambled after reading.
AnsiString ReadSettingProtected(std::string_view section, std::string_view name, std::string_view def);
void WriteSettingProtected(std::string_view section, std::string_view name, std::string_view value);

std::vector<AnsiString> SettingValueNames(std::string_view section);
// name=value lines; values whose text is empty are dropped.
std::vector<AnsiString> SettingSectionValues(std::string_view section);
std::vector<AnsiString> SettingSubKeyNames(std::string_view section);

// Many writes as one: all land or none does (a crash in the middle loses nothing).
void WriteSettingsAtomically(const std::function<void()>& body);

} // namespace foundation
