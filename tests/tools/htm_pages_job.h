// The files part of an extended search job as its dialog fills it: the .htm pages of a
// folder (not its subfolders) or the given files, no backups, charset declarations read.
#pragma once

#include <filesystem>
#include <string_view>

#include "tools/extended_searcher.h"

inline void AskHtmPagesOf(tools::TExtSearcher& run, tools::TSearchOperation operation, std::string_view source,
                          const std::filesystem::path& root) {
    run.Properties.Operation = operation;
    run.Properties.Add("Source", source);
    run.Properties.Add("Folder", root.string());
    run.Properties.Add("FolderFilter", "*.htm");
    run.Properties.Add("FolderSubs", "No");
    run.Properties.Add("MakeBackup", "No");
    run.Properties.Add("IgnoreCharsetDeclarations", "No");
    run.Properties.Add("IgnoreGivenFiles", "No");
}
