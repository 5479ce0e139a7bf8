#include "app/user_data_setup.h"

#include <system_error>

#include "foundation/settings_store.h"
#include "foundation/user_data_folder.h"
#include "platform/ansi_text.h"
#include "platform/locations.h"

namespace app {

namespace fs = std::filesystem;

int CopyMissingUserData(const fs::path& from, const fs::path& to) {
    int copied = 0;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(from, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code fileError;
        if (it->is_directory(fileError)) {
            // Empty shipped folders are part of the skeleton too.
            const fs::path folder = to / fs::relative(it->path(), from, fileError);
            if (!fileError) fs::create_directories(folder, fileError);
            continue;
        }
        if (!it->is_regular_file(fileError)) continue;
        const fs::path target = to / fs::relative(it->path(), from, fileError);
        if (fileError || fs::symlink_status(target, fileError).type() != fs::file_type::not_found) continue;
        fs::create_directories(target.parent_path(), fileError);
        if (fs::copy_file(it->path(), target, fs::copy_options::none, fileError)) ++copied;
    }
    return copied;
}

void PrepareUserDataFolder() {
    foundation::AnsiString folder = foundation::ReadSettingString("Main", "MultiUserPathV6", "");
    if (folder.empty()) folder = foundation::DefaultUserDataFolderPath();
    if (folder.back() != '/') folder += '/';
    const fs::path target = platform::AnsiToNativePath(folder);
    for (const char* part : {"Settings", "Templates"}) CopyMissingUserData(platform::ShippedDataFolder() / part, target / part);
    foundation::UserDataFolder = folder;
    foundation::WriteSettingString("Main", "MultiUserPathV6", folder);
}

} // namespace app
