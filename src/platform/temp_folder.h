// The private per-user temporary folder, where the program's temporary files live.
#pragma once

#include <filesystem>

namespace platform {

// ${TMPDIR:-/tmp}/vorlan-<uid>, created with mode 0700 when missing; a mode that lets
// others in is narrowed to 0700. Throws platform::Error when the name is taken by a
// symlink, by something that is not a folder or by a folder another user owns.
// Checked again on every call (cheap), so a changed TMPDIR takes effect at once.
std::filesystem::path PrivateTempFolder();

} // namespace platform
