// What the writes of file_io.cpp share with the record of the program's own temporary files
// (the record's public side is in file_io.h).
#pragma once

#include <filesystem>
#include <string>

#include <sys/types.h>

namespace foundation {

// `digits` random lowercase hex digits, for fresh file names.
std::string RandomHex(int digits);

// Makes a temporary file of our pattern for `targetName` in the open folder `dirFd` (whose
// path is `folder`) and records it; see CreateOwnTempFile.
int CreateTempAt(int dirFd, const std::filesystem::path& folder, const std::string& targetName, mode_t mode,
                 std::string& madeName, std::string& key);

// Keeps the record's entry of a file but no longer brings it up to date after writes.
void StopTracking(const std::string& key);

} // namespace foundation
