// The FTP listing parser on lines servers really send and on lines it cannot read: a line
// that does not fit is skipped on its own, never the listing around it.
#include <gtest/gtest.h>

#include "foundation/dates.h"
#include "remote/ftp_listing_parser.h"
#include "remote/remote_listing.h"

using namespace remote;

namespace {

const foundation::DateTime kNow = foundation::EncodeDateTime({2024, 3, 10, 12, 0, 0, 0});
const char* const kGood = "-rw-r--r--   1 www  users      5 Feb  5 09:07 good.html";

} // namespace

TEST(FtpListingParser, UnreadableLinesAreSkippedAndTheirNeighboursStay) {
    struct Case {
        const char* line;
        const char* why;
    } cases[] = {
        {"-rw-r--r--   1 www  users 99999999999999999999 Feb  5 09:07 huge.bin", "a size beyond 64 bits"},
        {"02-05-24  09:07PM  99999999999999999999 huge.bin", "a size beyond 64 bits"},
        {"type=file;size=99999999999999999999; huge.bin", "a size beyond 64 bits"},
        {"lrwxrwxrwx 1 u g 11 Jan  1  2020  -> x", "a link without a name"},
        {"lrwxrwxrwx 1 u g 11 Jan  1 10:00  -> x", "a link without a name"},
        {"01-01-99999999999  10:00AM  5 year.txt", "a year of eleven digits"},
        {"01-01-123  10:00AM  5 year.txt", "a year of three digits"},
        {"01-01-2020  99999999999:00AM  5 hour.txt", "an hour of eleven digits"},
        {"type=file;UNIX.mode=77777777777777777777; mode.txt", nullptr},  // an unreadable mode: no rights
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // The odd line first (it decides the format) and last, with good lines of its own
        // format around it.
        const bool msdos = c.line[0] == '0';
        const bool mlsd = c.line[0] == 't';
        const char* good = msdos ? "02-05-24  09:07PM  5 good.html" : mlsd ? "type=file;size=5; good.html" : kGood;
        std::vector<FtpListEntry> entries;
        ASSERT_NO_THROW(entries = ParseFtpListing({c.line, good, c.line, good}, kNow));
        if (!c.why) {
            ASSERT_EQ(entries.size(), 4u);
            EXPECT_EQ(entries[0].OwnerRights, "?");
            continue;
        }
        SCOPED_TRACE(c.why);
        ASSERT_EQ(entries.size(), 2u);
        for (const FtpListEntry& e : entries) {
            EXPECT_EQ(e.FileName, "good.html");
            EXPECT_EQ(e.Size, 5);
        }
        // The listing of the client keeps the good entries too.
        TVorListItems items;
        items.LoadFromFtpListing(std::string(c.line) + "\r\n" + good + "\r\n", kNow);
        ASSERT_EQ(items.Count(), 1);
        EXPECT_EQ(items.GetItem(0)->Name, "good.html");
    }
}

TEST(FtpListingParser, SizesAreSixtyFourBits) {
    const auto entries = ParseFtpListing({"-rw-r--r-- 1 u g 9223372036854775807 Feb  5 09:07 max.bin",
                                          "01-12-2023  12:15AM  9223372036854775807 max.bin",
                                          "type=file;size=9223372036854775807; max.bin"},
                                         kNow);
    // One format per listing: only the first (Unix) line is read.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].Size, 9223372036854775807LL);
    for (const char* line : {"01-12-2023  12:15AM  9223372036854775807 max.bin",
                             "type=file;size=9223372036854775807; max.bin"}) {
        SCOPED_TRACE(line);
        const auto one = ParseFtpListing({line}, kNow);
        ASSERT_EQ(one.size(), 1u);
        EXPECT_EQ(one[0].Size, 9223372036854775807LL);
    }
}

TEST(FtpListingParser, MlsdPermissionsComeFromTheModeOrElseFromPerm) {
    struct Case {
        const char* line;
        const char* owner;
        const char* group;
    } cases[] = {
        {"perm=adfr;type=file;UNIX.mode=0640; a.txt", "rw-", "r--"},
        {"type=file;perm=r; b.txt", "r--", "?"},
        {"type=file;perm=adfrw; c.txt", "rw-", "?"},
        {"type=dir;perm=flcdmpe; d", "rwx", "?"},
        {"type=dir;perm=le; e", "r-x", "?"},
        {"type=file; f.txt", "?", "?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const auto entries = ParseFtpListing({c.line}, kNow);
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].OwnerRights, c.owner);
        EXPECT_EQ(entries[0].GroupRights, c.group);
    }
}
