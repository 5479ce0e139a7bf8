// The shipped language settings in the program's private user data folder, so a benchmark
// reads the data the program ships and never the user's own.
#pragma once

#include <filesystem>
#include <string>

#include "bench_temp_folder.h"
#include "foundation/user_data_folder.h"
#include "language/tag_data_factory.h"
#include "platform/locations.h"

namespace bench {

// Copies the shipped folder Settings/`name` (such as "TagDefs") once and makes the private
// folder the user data folder.
inline void UseShippedSettings(const std::string& name) {
    namespace fs = std::filesystem;
    const fs::path root = ProgramTempFolder() / "userdata";
    const fs::path target = root / "Settings" / name;
    if (fs::exists(target)) return;
    fs::create_directories(target.parent_path());
    fs::copy(platform::ShippedDataFolder() / "Settings" / name, target, fs::copy_options::recursive);
    foundation::UserDataFolder = root.string() + "/";
    language::ResetTagDataFactory();
}

} // namespace bench
