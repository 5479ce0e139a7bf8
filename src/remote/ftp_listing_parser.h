// Reads raw FTP folder listings: Unix "ls -l" (links, both date forms), MS-DOS/IIS and
// MLSD. The format is detected from the first line that is not a "total" line.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "foundation/ansi_string.h"
#include "foundation/dates.h"

namespace remote {

using foundation::AnsiString;

enum class FtpListingFormat { Unknown, Unix, MsDos, Mlsd };

struct FtpListEntry {
    AnsiString FileName;
    int ItemType = 1;  // 0 folder, 1 file, 2 symbolic link
    std::int64_t Size = -1;
    foundation::DateTime Modified = 0;  // local time; 0 when unknown
    bool DateOnly = false;  // the line gave a year instead of a time of day
    AnsiString OwnerRights = "?", GroupRights = "?", OtherRights = "?";
    AnsiString LinkTarget;
};

FtpListingFormat DetectFtpListingFormat(std::string_view firstLine);
// Lines that fit no format are skipped. `now` (local) decides the year of Unix dates
// written with a time: a date more than a day ahead of now belongs to the year before.
std::vector<FtpListEntry> ParseFtpListing(const std::vector<AnsiString>& lines, foundation::DateTime now);

} // namespace remote
