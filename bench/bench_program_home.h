// A private home for benchmarks that start the real program as a process: HOME, the XDG
// folders, the registry and the ANSI code page point below `dir`, and the user data folder
// is complete, so that no first-run form appears. Callers add the settings of their own.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/user_data_setup.h"
#include "foundation/settings_store.h"
#include "platform/locations.h"

namespace bench {

inline void PrepareProgramHome(const std::filesystem::path& dir) {
    namespace fs = std::filesystem;
    setenv("HOME", (dir / "home").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (dir / "home/.config").c_str(), 1);
    setenv("XDG_DATA_HOME", (dir / "home/.local/share").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (dir / "runtime").c_str(), 1);
    setenv("VORLAN_REGISTRY", (dir / "registry.db").c_str(), 1);
    setenv("VORLAN_ANSI_CODEPAGE", "1250", 1);
    fs::create_directories(dir / "home");
    fs::create_directories(dir / "runtime");
    fs::permissions(dir / "runtime", fs::perms::owner_all);
    const fs::path data = dir / "userdata";
    for (const char* part : {"Settings", "Templates"})
        app::CopyMissingUserData(platform::ShippedDataFolder() / part, data / part);
    foundation::WriteSettingBool("Main", "FirstTimeRun600", false);
    foundation::WriteSettingString("Main", "MultiUserPathV6", data.string() + "/");
}

// The home of a benchmark that drives the program's window with keys: a fresh temporary
// folder, without the mode selector, the new page wizard or the pages of the last run.
inline std::filesystem::path NewQuietProgramHome() {
    char pattern[] = "/tmp/vorlan-bench-XXXXXX";
    const std::filesystem::path dir = ::mkdtemp(pattern);
    PrepareProgramHome(dir);
    foundation::WriteSettingBool("Main", "Show_modeselector", false);
    foundation::WriteSettingBool("Main", "ShowNewPageWizard", false);
    foundation::WriteSettingInteger("Main", "RememberOpened", 0);
    return dir;
}

} // namespace bench
