// Listing entries (TVorListItem, TVorListItems): filling from FTP listings and WebDAV responses.
#include "remote/remote_listing.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <ctime>
#include <cstdlib>
#include <set>

#include "foundation/remote_url.h"
#include "remote/dav_xml.h"
#include "remote/remote_text.h"

namespace remote {

// An FTP entry brings one time, which fills both Created and Modified. Locked starts false here
// because the entry itself cannot tell; LoadFromFtpListing sets it afterwards from the lock files
// it found.
void TVorListItem::AssignFromFtpItem(const FtpListEntry& item) {
    Name = item.FileName;
    Kind = static_cast<std::uint8_t>(item.ItemType);
    Created = item.Modified;
    Modified = item.Modified;
    DateOnly = item.DateOnly;
    Size = item.Size;
    OwnerRights = item.OwnerRights;
    GroupRights = item.GroupRights;
    OtherRights = item.OtherRights;
    LinkTarget = item.LinkTarget;
    Locked = false;
}

// A space tells the two date forms apart: "Sun, 06 Nov 1994 08:49:37 GMT" has one,
// "1994-11-06T08:49:37Z" has none. Text that cannot be read gives 0, which callers such as
// RemoveStaleSafeUploads take as no known time.
foundation::DateTime DavDateToLocal(const std::string& text) {
    if (text.find(' ') != std::string::npos) return HttpDateToLocal(text);
    try {
        return foundation::Iso8601ToDateTime(text);
    } catch (const foundation::Error&) {
        return 0;
    }
}

// Succeeds only when a name and at least one propstat block with status 200 were found. Apart from
// Name, a field whose property is absent keeps the value it had before the call.
bool TVorListItem::LoadFromDavResponse(TIEDXMLNode& node) {
    if (node.Name != "response") return false;
    Name.clear();
    int blocks = 0;
    TIEDXMLNodes& children = node.GetChildren();
    for (int i = 0; i < children.Count(); ++i) {
        TIEDXMLNode* child = children.GetNode(i);
        if (child->Name == "href") {
            std::string href = child->GetValue();
            // The slash that ends a folder's href goes before decoding, so an escaped slash (%2F)
            // at the end is not mistaken for it.
            if (!href.empty() && href.back() == '/') href.pop_back();
            Name = WireToName(foundation::DecodePercentEscapes(href));
        } else if (child->Name == "propstat") {
            // A server lists the properties it lacks in a block of their own with another status,
            // such as 404; reading their empty elements would overwrite good values.
            if (child->GetChild("status")->GetValue().find("200") == std::string::npos) continue;
            ++blocks;
            TIEDXMLNodes& props = child->GetChild("prop")->GetChildren();
            for (int p = 0; p < props.Count(); ++p) {
                TIEDXMLNode* prop = props.GetNode(p);
                if (prop->Name == "creationdate") Created = DavDateToLocal(prop->GetValue());
                else if (prop->Name == "getlastmodified") Modified = DavDateToLocal(prop->GetValue());
                else if (prop->Name == "getcontentlength") {
                    // Files of 2 GiB and more are common: the size is read whole, as 64 bits.
                    char* end = nullptr;
                    const std::string& v = prop->GetValue();
                    // strtoll sets errno on overflow but never clears it, so an old ERANGE would
                    // turn a valid size into 0.
                    errno = 0;
                    const long long n = std::strtoll(v.c_str(), &end, 10);
                    Size = (!v.empty() && end && *end == '\0' && errno == 0) ? n : 0;
                } else if (prop->Name == "lockdiscovery") {
                    Locked = prop->FindNode("activelock", 2, 2) != nullptr;
                } else if (prop->Name == "resourcetype") {
                    Kind = prop->FindNode("collection", 2, 0) ? kKindFolder : kKindFile;
                }
            }
        }
    }
    return blocks > 0 && !Name.empty();
}

// The list keeps ownership. The pointer survives later additions, since each item is allocated on
// its own, but not the removal of that item.
TVorListItem* TVorListItems::GetItem(int index) const {
    if (index < 0 || index >= Count()) return nullptr;
    return items_[static_cast<size_t>(index)].get();
}

TVorListItem& TVorListItems::Add(TVorListItem item) {
    items_.push_back(std::make_unique<TVorListItem>(std::move(item)));
    return *items_.back();
}

// Later items move down by one, so a loop that deletes while going forward would skip an entry.
void TVorListItems::Delete(int index) {
    if (index >= 0 && index < Count()) items_.erase(items_.begin() + index);
}

int TVorListItems::IndexOfName(std::string_view name) const {
    for (int i = 0; i < Count(); ++i)
        if (items_[static_cast<size_t>(i)]->Name == name) return i;
    return -1;
}

std::unique_ptr<TVorListItems> TVorListItems::Clone() const {
    auto copy = std::make_unique<TVorListItems>();
    for (const auto& item : items_) copy->Add(*item);
    return copy;
}

void TVorListItems::LoadFromFtpListing(std::string_view text) {
    // DateTime counts days, so the seconds since 1970 are divided by 86400: 43200 seconds add 0.5,
    // half a day.
    LoadFromFtpListing(text, foundation::UniversalToLocal(foundation::EncodeDateTime({1970, 1, 1}) +
                                                          static_cast<double>(std::time(nullptr)) / 86400.0));
}

// The order of the passes matters: unsafe names go first, then lock files are taken out, then
// links are resolved among what remains, and only then are items made.
void TVorListItems::LoadFromFtpListing(std::string_view text, foundation::DateTime now) {
    Clear();
    UnsafeNamesLeftOut = 0;
    try {
        std::vector<AnsiString> lines;
        size_t start = 0;
        while (start < text.size()) {
            size_t nl = text.find('\n', start);
            if (nl == std::string_view::npos) nl = text.size();
            lines.emplace_back(text.substr(start, nl - start));
            start = nl + 1;
        }
        std::vector<FtpListEntry> entries = ParseFtpListing(lines, now);
        // "." and ".." are ordinary in a listing, so they are dropped without being counted as
        // left out.
        std::erase_if(entries, [this](const FtpListEntry& e) {
            if (IsSafeRemoteName(e.FileName)) return false;
            if (e.FileName != "." && e.FileName != "..") ++UnsafeNamesLeftOut;
            return true;
        });
        std::set<std::string> locked;  // lower-cased names
        // Runs backwards so that erasing an entry does not shift those still to be visited.
        // "Report.txt.LCK" leaves the listing and puts "report.txt" in the set.
        for (size_t i = entries.size(); i-- > 0;) {
            const AnsiString& name = entries[i].FileName;
            if (EndsWithNoCase(name, ".LCK")) {
                locked.insert(LowerAscii(name.substr(0, name.size() - 4)));
                entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(i));
            }
        }
        for (FtpListEntry& e : entries) {
            // A link to a name in this same folder takes over that entry's type and size, but
            // keeps its own name and LinkTarget. A target with a slash, or one not listed, leaves
            // the entry a link.
            if (e.ItemType != 2 || e.LinkTarget.find('/') != AnsiString::npos) continue;
            for (const FtpListEntry& other : entries)
                if (&other != &e && other.FileName == e.LinkTarget) {
                    e.ItemType = other.ItemType;
                    e.Size = other.Size;
                    break;
                }
        }
        for (const FtpListEntry& e : entries) {
            TVorListItem& item = Add();
            item.AssignFromFtpItem(e);
            // Has to follow AssignFromFtpItem, which resets Locked.
            item.Locked = locked.count(LowerAscii(e.FileName)) > 0;
        }
    } catch (...) {
        Clear();
    }
}

bool IsSafeRemoteName(std::string_view name) {
    // The explicit length 5 is needed because of the NUL inside the literal; without it the set
    // would end after the slash and the backslash.
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string_view("/\\\0\r\n", 5)) == std::string_view::npos;
}

// Tokens are recognised by their shape, not their position, so "06 Nov 1994", "06-Nov-94" and "Nov
// 6 08:49:37 1994" all work. Returns 0 when the day, month, year or time is missing.
foundation::DateTime HttpDateToLocal(std::string_view text) {
    // Tokens of any of the three forms; the zone (a name or an offset) may follow the time.
    static constexpr std::array<std::string_view, 12> kMonths = {"jan", "feb", "mar", "apr", "may", "jun",
                                                                 "jul", "aug", "sep", "oct", "nov", "dec"};
    std::vector<std::string> tokens;
    std::string cur;
    for (char c : text) {
        if (c == ' ' || c == ',' || c == '-' || c == '\t') {
            if (!cur.empty()) tokens.push_back(cur);
            cur.clear();
            // A hyphen normally only separates, as in "06-Nov-94", but right after the time it is
            // the sign of an offset: "08:49:37 -0500" must yield "-0500".
            if (c == '-' && !tokens.empty() && tokens.back().find(':') != std::string::npos) cur.push_back('-');
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) tokens.push_back(cur);
    int day = 0, month = 0, year = 0, h = -1, mi = 0, s = 0, offsetMinutes = 0;
    for (const std::string& t : tokens) {
        const std::string lower = LowerAscii(t);
        if (t.find(':') != std::string::npos && h < 0) {
            if (std::sscanf(t.c_str(), "%d:%d:%d", &h, &mi, &s) < 2) return 0;
            continue;
        }
        bool isMonth = false;
        for (size_t m = 0; m < kMonths.size(); ++m)
            if (lower.substr(0, 3) == kMonths[m] && lower.size() >= 3 && std::isalpha(static_cast<unsigned char>(t[0]))) {
                month = static_cast<int>(m) + 1;
                isMonth = true;
            }
        if (isMonth) continue;
        if ((t[0] == '+' || t[0] == '-') && t.size() == 5 && h >= 0) {
            const int v = std::atoi(t.c_str() + 1);
            // The digits are hours and minutes, not a plain number: "+0130" gives 130, then 1 * 60
            // + 30 = 90 minutes.
            offsetMinutes = (t[0] == '-' ? -1 : 1) * ((v / 100) * 60 + v % 100);
            continue;
        }
        if (std::isdigit(static_cast<unsigned char>(t[0]))) {
            const int v = std::atoi(t.c_str());
            // The first number of one or two digits is the day and a later one the year. Two-digit
            // years split at 70: "94" becomes 1994, "24" becomes 2024.
            if (day == 0 && t.size() <= 2) day = v;
            else year = t.size() <= 2 ? (v < 70 ? 2000 + v : 1900 + v) : v;
            continue;
        }
        static const std::pair<const char*, int> kZones[] = {{"gmt", 0},    {"ut", 0},     {"utc", 0},   {"z", 0},
                                                             {"est", -300}, {"edt", -240}, {"cst", -360}, {"cdt", -300},
                                                             {"mst", -420}, {"mdt", -360}, {"pst", -480}, {"pdt", -420}};
        // Weekday names also get this far and match nothing. An unknown zone leaves the offset at
        // 0, so the time counts as UTC.
        for (const auto& [name, minutes] : kZones)
            if (lower == name) offsetMinutes = minutes;
    }
    if (!day || !month || !year || h < 0) return 0;
    try {
        // The offset is minutes east of UTC, hence subtracted: 10:00 EST (-300) becomes 15:00 UTC.
        const foundation::DateTime utc = foundation::EncodeDateTime({year, month, day, h, mi, s, 0}) -
                                         offsetMinutes / 1440.0;
        return foundation::UniversalToLocal(utc);
    } catch (const foundation::Error&) {
        return 0;
    }
}

} // namespace remote
