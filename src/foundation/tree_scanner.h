// A folder walk that reports folders and files through events and in two lists.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "foundation/ansi_string.h"

namespace foundation {

class TTreeScanner {
public:
    std::function<void()> OnDirectoryFound, OnDirectoryDone, OnFileFound;
    // Called at every folder so that the user interface stays alive.
    std::function<void()> ProcessMessages;

    AnsiString InitialDirectory;  // the current folder when empty
    AnsiString FileMask = "*.*";
    bool Recursive = true;

    const AnsiString& FileFound() const { return fileFound_; }  // folder or file reported
    int64_t FileSize() const { return fileSize_; }              // 0 while folders are reported
    bool SearchInProgress() const { return inProgress_; }
    const std::vector<AnsiString>& FoundFiles() const { return files_; }
    const std::vector<AnsiString>& FoundDirs() const { return dirs_; }

    // Folders end with "/"; each folder's files come before its subfolders, both sorted
    // without regard to letter case.
    void Scan();

private:
    void Walk(const AnsiString& folder);
    AnsiString fileFound_;
    int64_t fileSize_ = 0;
    bool inProgress_ = false;
    std::vector<AnsiString> files_, dirs_;
};

} // namespace foundation
