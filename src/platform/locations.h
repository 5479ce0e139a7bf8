// Where the program's files live on this system (XDG folders, the program folder).
#pragma once

#include <filesystem>
#include <string>

namespace platform {

// $XDG_CONFIG_HOME (default ~/.config).
std::filesystem::path ConfigHome();
// $XDG_DATA_HOME (default ~/.local/share): the "application data folder".
std::filesystem::path DataHome();
// The user's home folder ($HOME, else the password database).
std::filesystem::path HomeFolder();

// The settings tree file: $VORLAN_REGISTRY, else
// $XDG_CONFIG_HOME/ORBEL.SOFTWARE/VorlanEditor/registry.db.
std::filesystem::path RegistryFilePath();
// The folder that holds the settings tree file (other per-user secrets live beside it).
std::filesystem::path SettingsFolder();

// Default user data folder: ORBEL.SOFTWARE/VorlanEditor/ under the data home.
std::filesystem::path DefaultUserDataFolder();

// Folder of the running executable, and the shipped data tree found through it
// ($VORLAN_DATA_DIR, else <program folder>/data, else <program folder>/../share/vorlan as
// installed, else the source tree's data/).
std::filesystem::path ProgramFolder();
std::filesystem::path ShippedDataFolder();

} // namespace platform
