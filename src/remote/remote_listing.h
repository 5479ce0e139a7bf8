// One entry of a remote folder listing (TVorListItem) and the owning list, filled from a raw FTP
// listing or from one WebDAV "response" element (TVorListItem, TVorListItems).
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "foundation/ansi_string.h"
#include "foundation/dates.h"
#include "remote/ftp_listing_parser.h"

namespace remote {

class TIEDXMLNode;

enum : std::uint8_t { kKindFolder = 0, kKindFile = 1, kKindLink = 2 };

struct TVorListItem {
    AnsiString Name;
    foundation::DateTime Created = 0;
    foundation::DateTime Modified = 0;
    bool DateOnly = false;  // Modified holds a day without its time
    std::int64_t Size = 0;
    AnsiString OwnerRights, GroupRights, OtherRights;
    AnsiString LinkTarget;
    std::uint8_t Kind = kKindFile;
    bool Locked = false;
    bool Incomplete = false;

    void Assign(const TVorListItem& source) { *this = source; }
    bool IsFile() const { return Kind == kKindFile; }
    bool IsFolder() const { return Kind == kKindFolder; }
    bool IsLink() const { return !LinkTarget.empty(); }
    void AssignFromFtpItem(const FtpListEntry& item);
    // True when it found a name and at least one successful property block.
    bool LoadFromDavResponse(TIEDXMLNode& node);
};

// Entries in the order the server listed them.
class TVorListItems {
public:
    int Count() const { return static_cast<int>(items_.size()); }
    TVorListItem* GetItem(int index) const;
    TVorListItem& Add(TVorListItem item = {});
    void Delete(int index);
    void Clear() { items_.clear(); }
    int IndexOfName(std::string_view name) const;
    // Replaces the contents by the entries of a raw listing text; anything unreadable
    // leaves the list empty.
    void LoadFromFtpListing(std::string_view text);
    void LoadFromFtpListing(std::string_view text, foundation::DateTime now);
    std::unique_ptr<TVorListItems> Clone() const;
    // Entries the server listed under names that are not safe as local names (besides "."
    // and ".."), left out of the list.
    int UnsafeNamesLeftOut = 0;

private:
    std::vector<std::unique_ptr<TVorListItem>> items_;
};

// An HTTP date (RFC 1123, RFC 850, asctime; zone names and offsets) in local time; 0 when
// it cannot be read.
foundation::DateTime HttpDateToLocal(std::string_view text);
// A WebDAV date property: the HTTP form (getlastmodified) or ISO 8601 (creationdate); 0 when
// it is neither.
foundation::DateTime DavDateToLocal(const std::string& text);

// A name a server gave for one entry of a folder is used as one local path component: it
// must not be empty, "." or "..", nor hold a separator ("/", or "\\" which paths turn into
// "/"), a NUL or a line break (CR, LF). Entries with other names are left out of listings.
bool IsSafeRemoteName(std::string_view name);

} // namespace remote
