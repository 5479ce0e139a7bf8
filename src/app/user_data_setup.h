// The user data folder at start: the shipped Settings and Templates are copied into it
// file by file, only where a file is missing, so a file the user changed is never
// overwritten and a file added by a newer version still arrives.
#pragma once

#include <filesystem>

namespace app {

// Copies every regular file below `from` to the same place below `to` when it does not
// exist there; folders are created. Returns the number of files copied. Errors of single
// files are skipped (the folder check reports what is still missing).
int CopyMissingUserData(const std::filesystem::path& from, const std::filesystem::path& to);

// Main/MultiUserPathV6 (the default folder when unset) becomes the user data folder; the
// shipped data is completed into it and the choice is stored.
void PrepareUserDataFolder();

} // namespace app
