// TDavListingParser: reads a WebDAV PROPFIND (Depth 1) answer as it arrives and keeps only the
// rows of the listing, never the answer or a tree of it; an answer that is not a whole,
// well-formed multistatus document is refused rather than taken for a short folder.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "remote/remote_listing.h"

namespace remote {

class TDavListingParser {
public:
    // folder: the listed folder's path as requested (a "/" is added when missing).
    explicit TDavListingParser(const AnsiString& folder);
    ~TDavListingParser();
    TDavListingParser(const TDavListingParser&) = delete;
    TDavListingParser& operator=(const TDavListingParser&) = delete;

    // The next piece of the answer; false once the answer is known to be unreadable.
    bool Feed(std::string_view piece);
    // The answer has ended: false (with ErrorText) when it was empty, cut short, not
    // well-formed XML or not a "multistatus" document.
    bool Finish();
    const std::string& ErrorText() const { return error_; }
    // The entries below the folder (the folder itself and unsafe names left out), valid
    // after a successful Finish.
    std::unique_ptr<TVorListItems> TakeList() { return std::move(list_); }

    // The whole answer at once.
    static bool Parse(std::string_view answer, const AnsiString& folder, TVorListItems& list, std::string& error);

    struct State;

private:
    std::unique_ptr<State> state_;
    std::unique_ptr<TVorListItems> list_;
    std::string error_;
    bool fed_ = false;
    bool finished_ = false;
};

} // namespace remote
