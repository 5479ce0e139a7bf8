// Where the program's files live on this system.
#include "platform/locations.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

#ifndef VORLAN_SOURCE_DATA_DIR
// Used when the build defines no path; ShippedDataFolder returns it as its last choice.
#define VORLAN_SOURCE_DATA_DIR ""
#endif

namespace platform {

namespace {

// An unset variable and an empty one look the same to the callers.
std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

// Must stay relative: appending an absolute path with "/" would discard the folder before it.
const char kVendorFolder[] = "ORBEL.SOFTWARE/VorlanEditor";

} // namespace

std::filesystem::path HomeFolder() {
    std::string home = Env("HOME");
    if (!home.empty()) return home;
    // The password entry lies in storage that later calls may overwrite, so its folder is copied
    // into the path at once.
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return "/";
}

std::filesystem::path ConfigHome() {
    std::string v = Env("XDG_CONFIG_HOME");
    // The XDG rules ignore relative values.
    if (!v.empty() && v.front() == '/') return v;
    return HomeFolder() / ".config";
}

std::filesystem::path DataHome() {
    std::string v = Env("XDG_DATA_HOME");
    if (!v.empty() && v.front() == '/') return v;
    return HomeFolder() / ".local/share";
}

std::filesystem::path RegistryFilePath() {
    std::string v = Env("VORLAN_REGISTRY");
    // Taken as given, relative values included, and it names the file itself, not a folder.
    if (!v.empty()) return v;
    return ConfigHome() / kVendorFolder / "registry.db";
}

std::filesystem::path SettingsFolder() {
    return RegistryFilePath().parent_path();
}

std::filesystem::path DefaultUserDataFolder() {
    return DataHome() / kVendorFolder;
}

std::filesystem::path ProgramFolder() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    // The error-code forms avoid throwing; if the link cannot be read, the current folder stands
    // in.
    if (ec) return std::filesystem::current_path(ec);
    return exe.parent_path();
}

std::filesystem::path ShippedDataFolder() {
    std::string v = Env("VORLAN_DATA_DIR");
    if (!v.empty()) return v;
    std::error_code ec;
    auto beside = ProgramFolder() / "data";
    if (std::filesystem::is_directory(beside, ec)) return beside;
    // Where `cmake --install` puts it: <prefix>/share/vorlan beside <prefix>/bin.
    auto installed = ProgramFolder() / ".." / "share" / "vorlan";
    // Tests for the Settings subfolder, not just the folder. Normalizing turns
    // /usr/bin/../share/vorlan into /usr/share/vorlan.
    if (std::filesystem::is_directory(installed / "Settings", ec)) return installed.lexically_normal();
    return VORLAN_SOURCE_DATA_DIR;
}

} // namespace platform
