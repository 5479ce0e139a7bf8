// Listings: the three raw FTP formats, lock companions, links to siblings, WebDAV responses.
#include <gtest/gtest.h>

#include "foundation/dates.h"
#include "remote/dav_xml.h"
#include "remote/remote_text.h"
#include "remote/dav_listing_parser.h"
#include "remote/remote_listing.h"

using namespace remote;

namespace {

// A fixed "now" of 10 March 2024, noon, so that dates without a year come out the same on whatever
// day the tests run: "Feb 5" is then in 2024, "Dec 24" in 2023.
const foundation::DateTime kListingNow = foundation::EncodeDateTime({2024, 3, 10, 12, 0, 0, 0});

// Text to the minute, so that a mismatch is readable in the failure message. Seconds are dropped
// and would not be noticed here.
std::string Date(foundation::DateTime d) {
    const auto p = foundation::DecodeDateTime(d);
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d", p.year, p.month, p.day, p.hour, p.minute);
    return buf;
}

// One listing line and what it must give. Kind is 0 for a folder, 1 for a file and 2 for a link;
// size is -1 where the line states none, as with "<DIR>"; rights are "?" where the line carries
// none, and link is empty for what is not a link.
struct LineCase {
    const char* line;
    const char* name;
    int kind;
    long long size;
    const char* date;  // local; nullptr: not checked
    const char* owner;
    const char* group;
    const char* other;
    const char* link;
};

} // namespace

TEST(FtpListing, EachFormatGivesNameKindSizeDateRightsAndLink) {
    const LineCase cases[] = {
        {"-rw-r--r--   1 www  users   1234 Feb  5 09:07 index.html", "index.html", 1, 1234, "2024-02-05 09:07", "rw-",
         "r--", "r--", ""},
        // A date ahead of now belongs to last year; the year form has no time.
        {"drwxr-x--x   2 www  users   4096 Dec 24 18:00 old", "old", 0, 4096, "2023-12-24 18:00", "rwx", "r-x", "--x", ""},
        {"-rw-r--r--   1 www  users     10 Jun 30  2019 my page.html", "my page.html", 1, 10, "2019-06-30 00:00",
         "rw-", "r--", "r--", ""},
        {"lrwxrwxrwx   1 www  users     11 Jan  1  2020 www -> /var/www", "www", 2, 11, nullptr, "rwx", "rwx", "rwx",
         "/var/www"},
        // No group column; set-uid still counts as execute.
        {"-rwsr-xr-t 1 owner 5000000000 Mar  1 10:00 big.bin", "big.bin", 1, 5000000000LL, "2024-03-01 10:00", "rwx",
         "r-x", "r-x", ""},
        {"02-05-24  09:07PM       <DIR>          Folder Name", "Folder Name", 0, -1, "2024-02-05 21:07", "?", "?", "?",
         ""},
        {"12-31-2023  12:15AM             2048 iis.htm", "iis.htm", 1, 2048, "2023-12-31 00:15", "?", "?", "?", ""},
        {"type=file;size=77;UNIX.mode=0640; notes.txt", "notes.txt", 1, 77, nullptr, "rw-", "r--", "---", ""},
        {"type=dir;modify=20240101000000; sub dir", "sub dir", 0, -1, nullptr, "?", "?", "?", ""},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.line);
        // Each line is parsed as a listing of its own, so its format has to be recognised without
        // help from its neighbours.
        const auto entries = ParseFtpListing({c.line}, kListingNow);
        ASSERT_EQ(entries.size(), 1u);
        const FtpListEntry& e = entries[0];
        EXPECT_EQ(e.FileName, c.name);
        EXPECT_EQ(e.ItemType, c.kind);
        EXPECT_EQ(e.Size, c.size);
        // The MLSD line with a time has no date in the table, because that time is universal and
        // its local value depends on the machine's time zone; the next test covers the conversion.
        if (c.date) {
            EXPECT_EQ(Date(e.Modified), c.date);
        }
        EXPECT_EQ(e.OwnerRights, c.owner);
        EXPECT_EQ(e.GroupRights, c.group);
        EXPECT_EQ(e.OtherRights, c.other);
        EXPECT_EQ(e.LinkTarget, c.link);
    }
}

// The folder's own entry (cdir) and its parent's (pdir) are dropped by their type, so of three
// lines only a.html is left.
TEST(FtpListing, MlsdTimesAreUniversalAndParentEntriesAreSkipped) {
    const auto entries = ParseFtpListing({"type=cdir;modify=20240101000000; .", "type=pdir; ..",
                                          "type=file;size=1;modify=20240615120000; a.html"},
                                         kListingNow);
    ASSERT_EQ(entries.size(), 1u);
    // The expected value goes through the same conversion to local time, so the test holds in
    // whatever time zone it runs.
    EXPECT_DOUBLE_EQ(entries[0].Modified,
                     foundation::UniversalToLocal(foundation::EncodeDateTime({2024, 6, 15, 12, 0, 0, 0})));
}

// The third listing gives one locked row: INDEX.HTML.lck marks index.html although the case
// differs, and notes.LCK is dropped even with no "notes" to mark. In the fourth, "www" becomes a
// folder (0) because its target public_html is in the same listing, while "abs" points outside it
// and stays a link (2).
TEST(FtpListing, LockCompanionsMarkTheirEntryAndLinksTakeTheirSiblingsKind) {
    struct Case {
        const char* listing;
        // The three vectors run in parallel: index i in each describes row i of the loaded list.
        std::vector<std::string> names;
        std::vector<bool> locked;
        std::vector<int> kinds;
    } cases[] = {
        {"", {}, {}, {}},
        {"drwxr-xr-x 2 u g 4096 Jan 1 2020 .\r\ndrwxr-xr-x 2 u g 4096 Jan 1 2020 ..\r\n", {}, {}, {}},
        {"total 8\r\n-rw-r--r-- 1 u g 5 Jan 1 2020 index.html\r\n-rw-r--r-- 1 u g 9 Jan 1 2020 INDEX.HTML.lck\r\n"
         "-rw-r--r-- 1 u g 9 Jan 1 2020 notes.LCK\r\n",
         {"index.html"}, {true}, {1}},
        {"lrwxrwxrwx 1 u g 11 Jan 1 2020 www -> public_html\n"
         "drwxr-xr-x 2 u g 4096 Jan 1 2020 public_html\n"
         "lrwxrwxrwx 1 u g 8 Jan 1 2020 abs -> /var/www\n",
         {"www", "public_html", "abs"}, {false, false, false}, {0, 0, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.listing);
        TVorListItems items;
        items.LoadFromFtpListing(c.listing, kListingNow);
        // Has to stop the test on a mismatch, since the loop below indexes the expected vectors by
        // the list's own count.
        ASSERT_EQ(items.Count(), static_cast<int>(c.names.size()));
        for (int i = 0; i < items.Count(); ++i) {
            EXPECT_EQ(items.GetItem(i)->Name, c.names[static_cast<size_t>(i)]);
            EXPECT_EQ(items.GetItem(i)->Locked, c.locked[static_cast<size_t>(i)]);
            EXPECT_EQ(items.GetItem(i)->Kind, c.kinds[static_cast<size_t>(i)]);
        }
    }
    TVorListItems items;
    items.LoadFromFtpListing("lrwxrwxrwx 1 u g 11 Jan 1 2020 www -> public_html\n"
                             "drwxr-xr-x 2 u g 4096 Jan 1 2020 public_html\n",
                             kListingNow);
    // The link takes its sibling's size as well as its kind: 4096 from public_html, not the 11 of
    // its own line.
    EXPECT_EQ(items.GetItem(0)->Size, 4096);
    // Lookup by name is case-sensitive, unlike the pairing of lock companions, and gives -1 when
    // nothing matches.
    EXPECT_EQ(items.IndexOfName("Public_html"), -1);
    EXPECT_EQ(items.IndexOfName("public_html"), 1);
    // The list holds two rows; an index beyond them gives null.
    EXPECT_EQ(items.GetItem(5), nullptr);
}

// The result is false when no block succeeded, yet the name is still filled in from the href, with
// size 0 and kind 1, as the 404 case shows. Elements are found with or without the "D:" prefix.
TEST(DavResponse, NameFromHrefOnlyWithASuccessfulBlock) {
    struct Case {
        const char* xml;
        bool ok;
        // The whole decoded path without a closing slash: "/dav/sub/" gives "/dav/sub". Null
        // stands for the name in Polish letters, which is built with Txt at the comparison.
        const char* name;
        // A length that is not wholly a number counts as 0: "12kB" does not become 12.
        long long size;
        int kind;
        bool locked;
    } cases[] = {
        {"<D:response><D:href>/dav/x.html</D:href><D:propstat><D:status>HTTP/1.1 404 Not Found</D:status>"
         "</D:propstat></D:response>",
         false, "/dav/x.html", 0, 1, false},
        {"<D:response><D:href>/dav/My%20Page.html</D:href><D:propstat><D:prop><D:getcontentlength>42"
         "</D:getcontentlength><D:resourcetype/></D:prop><D:status>HTTP/1.1 200 OK</D:status></D:propstat>"
         "</D:response>",
         true, "/dav/My Page.html", 42, 1, false},
        {"<response><href>/dav/sub/</href><propstat><prop><resourcetype><collection/></resourcetype>"
         "<lockdiscovery><activelock><locktype/></activelock></lockdiscovery>"
         "<getcontentlength>3000000000</getcontentlength></prop><status>HTTP/1.1 200 OK</status></propstat>"
         "</response>",
         true, "/dav/sub", 3000000000LL, 0, true},
        // Sizes are read whole: 2 GiB and more are common.
        {"<response><href>/dav/big.iso</href><propstat><prop><getcontentlength>5368709120</getcontentlength>"
         "</prop><status>HTTP/1.1 200 OK</status></propstat></response>",
         true, "/dav/big.iso", 5368709120LL, 1, false},
        {"<response><href>/dav/odd.bin</href><propstat><prop><getcontentlength>12kB</getcontentlength>"
         "</prop><status>HTTP/1.1 200 OK</status></propstat></response>",
         true, "/dav/odd.bin", 0, 1, false},
        {"<response><href>/dav/%C5%BC%C3%B3%C5%82w.html</href><propstat><prop/><status>HTTP/1.1 200 OK</status>"
         "</propstat></response>",
         true, nullptr, 0, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        TIEDXMLReader reader;
        reader.LoadFromText(c.xml);
        TVorListItem item;
        // The response is the top element of its document, hence child 0 of the reader's root.
        EXPECT_EQ(item.LoadFromDavResponse(*reader.Root().GetChildren().GetNode(0)), c.ok);
        EXPECT_EQ(item.Name, c.name ? AnsiString(c.name) : Txt("/dav/żółw.html"));
        EXPECT_EQ(item.Size, c.size);
        EXPECT_EQ(item.Kind, c.kind);
        EXPECT_EQ(item.Locked, c.locked);
    }
}

// The listing reader that streams the answer gives the rows the response reader gives, however
// the answer is cut into pieces on its way.
TEST(DavListing, StreamedRowsAgreeWithTheResponseReaderInAnyPieces) {
    // Eight responses, of which four must become rows. The others are the folder itself, a 404, a
    // name that decodes to "../up.txt" and a path outside the folder. "My%20Page.html" also has a
    // second, failed block, which must not spoil its successful one.
    const std::string body =
        "<D:response><D:href>/dav/</D:href><D:propstat><D:prop><D:resourcetype><D:collection/></D:resourcetype>"
        "</D:prop><D:status>HTTP/1.1 200 OK</D:status></D:propstat></D:response>"
        "<D:response><D:href>/dav/x.html</D:href><D:propstat><D:status>HTTP/1.1 404 Not Found</D:status>"
        "</D:propstat></D:response>"
        "<D:response><D:href>/dav/My%20Page.html</D:href><D:propstat><D:prop><D:getcontentlength>42"
        "</D:getcontentlength><D:resourcetype/><D:getlastmodified>Sun, 06 Nov 1994 08:49:37 GMT</D:getlastmodified>"
        "</D:prop><D:status>HTTP/1.1 200 OK</D:status></D:propstat><D:propstat><D:prop><D:creationdate/></D:prop>"
        "<D:status>HTTP/1.1 404 Not Found</D:status></D:propstat></D:response>"
        "<D:response><D:href>/dav/sub/</D:href><D:propstat><D:prop><D:resourcetype><D:collection/></D:resourcetype>"
        "<D:lockdiscovery><D:activelock><D:locktype/></D:activelock></D:lockdiscovery>"
        "<D:getcontentlength>3000000000</D:getcontentlength></D:prop><D:status>HTTP/1.1 200 OK</D:status>"
        "</D:propstat></D:response>"
        "<D:response><D:href>/dav/a&amp;b%20c.txt</D:href><D:propstat><D:prop><D:getcontentlength> 7 "
        "</D:getcontentlength></D:prop><D:status>HTTP/1.1 200 OK</D:status></D:propstat></D:response>"
        "<D:response><D:href>/dav/%C5%BC%C3%B3%C5%82w.html</D:href><D:propstat><D:prop/>"
        "<D:status>HTTP/1.1 200 OK</D:status></D:propstat></D:response>"
        "<D:response><D:href>/dav/..%2Fup.txt</D:href><D:propstat><D:prop/>"
        "<D:status>HTTP/1.1 200 OK</D:status></D:propstat></D:response>"
        "<D:response><D:href>/elsewhere/z.txt</D:href><D:propstat><D:prop/>"
        "<D:status>HTTP/1.1 200 OK</D:status></D:propstat></D:response>";
    const std::string answer =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<D:multistatus xmlns:D=\"DAV:\">" + body + "</D:multistatus>";
    // What the response reader makes of the same responses, cut to names below the folder.
    std::vector<TVorListItem> expected;
    {
        TIEDXMLReader reader;
        // XML allows one top element, so the responses are wrapped in one; they are then the
        // children of child 0.
        reader.LoadFromText("<m>" + body + "</m>");
        TIEDXMLNodes& nodes = reader.Root().GetChildren().GetNode(0)->GetChildren();
        for (int i = 0; i < nodes.Count(); ++i) {
            TVorListItem item;
            // The folder's own "/dav/" loses its closing slash when read, so it fails the prefix
            // test here just as "/elsewhere/z.txt" does.
            if (!item.LoadFromDavResponse(*nodes.GetNode(i)) || item.Name.rfind("/dav/", 0) != 0 ||
                item.Name == "/dav")
                continue;
            // Five is the length of "/dav/", so "/dav/sub" becomes "sub". The cut comes before the
            // name check, which is about names, not paths.
            item.Name = item.Name.substr(5);
            if (IsSafeRemoteName(item.Name)) expected.push_back(item);
        }
    }
    // Pins the reference list itself; without this, two readers that both found nothing would
    // agree and pass.
    ASSERT_EQ(expected.size(), 4u);
    EXPECT_EQ(expected[2].Name, "a&b c.txt");
    // The blanks around the length in " 7 " are ignored.
    EXPECT_EQ(expected[2].Size, 7);
    // The whole answer at once, then pieces of 1, 7 and 64 bytes. Single bytes cut inside each
    // tag, "&amp;" and "%20", so the parser has to carry unfinished text from one Feed to the
    // next.
    for (const size_t piece : {answer.size(), size_t{1}, size_t{7}, size_t{64}}) {
        SCOPED_TRACE(piece);
        TDavListingParser parser("/dav");
        for (size_t at = 0; at < answer.size(); at += piece)
            ASSERT_TRUE(parser.Feed(std::string_view(answer).substr(at, piece))) << parser.ErrorText();
        // Finish follows the last piece and comes before TakeList, which hands the rows over to
        // the caller.
        ASSERT_TRUE(parser.Finish()) << parser.ErrorText();
        const std::unique_ptr<TVorListItems> list = parser.TakeList();
        // Only "../up.txt" is counted; the 404, the outside path and the folder itself are left
        // out without being counted.
        EXPECT_EQ(list->UnsafeNamesLeftOut, 1);
        ASSERT_EQ(list->Count(), static_cast<int>(expected.size()));
        for (int i = 0; i < list->Count(); ++i) {
            const TVorListItem& got = *list->GetItem(i);
            // Rows are compared by position, so the parser must also keep the order of the answer.
            const TVorListItem& want = expected[static_cast<size_t>(i)];
            EXPECT_EQ(got.Name, want.Name);
            EXPECT_EQ(got.Size, want.Size) << want.Name;
            EXPECT_EQ(got.Kind, want.Kind) << want.Name;
            EXPECT_EQ(got.Locked, want.Locked) << want.Name;
            EXPECT_EQ(got.Modified, want.Modified) << want.Name;
        }
    }
    // A DTD's entities are never expanded.
    TDavListingParser hostile("/dav");
    // Expanded, "&b;" would be six times ten letters. Feed's result is ignored because refusing
    // such a document is as good an outcome as reading it.
    hostile.Feed("<?xml version=\"1.0\"?><!DOCTYPE m [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;\">]>"
                 "<D:multistatus xmlns:D=\"DAV:\"><D:response><D:href>/dav/&b;</D:href><D:propstat><D:prop/>"
                 "<D:status>HTTP/1.1 200 OK</D:status></D:propstat></D:response></D:multistatus>");
    // If the parser does accept the document, no row's name may hold the expanded text.
    if (hostile.Finish()) {
        const std::unique_ptr<TVorListItems> list = hostile.TakeList();
        for (int i = 0; i < list->Count(); ++i) EXPECT_EQ(list->GetItem(i)->Name.find("aaaa"), std::string::npos);
    }
}

// The same moment in the three HTTP forms and once with a numeric offset: 09:49:37 at +0100 is
// 08:49:37 GMT. The two-digit year 94 must be read as 1994, and the form that names no zone as
// GMT.
TEST(DavResponse, HttpDatesOfTheThreeFormsAgree) {
    const foundation::DateTime expected =
        foundation::UniversalToLocal(foundation::EncodeDateTime({1994, 11, 6, 8, 49, 37, 0}));
    for (const char* text : {"Sun, 06 Nov 1994 08:49:37 GMT", "Sunday, 06-Nov-94 08:49:37 GMT",
                             "Sun Nov  6 08:49:37 1994", "Sun, 06 Nov 1994 09:49:37 +0100"}) {
        SCOPED_TRACE(text);
        // The small tolerance leaves room for rounding in the floating-point date.
        EXPECT_NEAR(HttpDateToLocal(text), expected, 1e-9);
    }
    // Text that is no date gives 0, which stands for "no date".
    EXPECT_EQ(HttpDateToLocal("not a date"), 0);
}
