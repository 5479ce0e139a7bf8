// The STYLE blocks and style-sheet links of a page's text as the class collection reads
// them, each with the last line it read, so that they can be kept for an open document
// until a line they read changes.
#pragma once

#include <climits>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "foundation/ansi_string.h"

namespace editor {
class TCustomMemoSource;
}

namespace documents {

struct TPageSheetItem {
    int lastLine = INT_MAX;  // INT_MAX: it read to the end of the text
    size_t at = 0;           // its "<STYLE" or "<LINK"
    foundation::AnsiString text;  // a block's content, a link's HREF (empty: no sheet)
    bool stops = false;           // the scan stopped there (no ">" after it)
};

struct TPageSheetScan {
    std::vector<TPageSheetItem> styles, links;
};

// Scans `text` for STYLE blocks from `styleFrom` and for links from `linkFrom`, appending
// to `scan`; `lineOf` gives the line of an offset.
void ScanPageSheets(std::string_view text, size_t styleFrom, size_t linkFrom, const std::function<int(size_t)>& lineOf,
                    TPageSheetScan& scan);

// The scan the background walk of a page's opening made, and how far it still holds; null
// while the walk runs (`running`) or when there is none (it is handed out once).
struct TOpenedPageSheets {
    std::shared_ptr<const TPageSheetScan> scan;
    int lines = 0;         // the items read in lines before this one hold for the text now
    bool running = false;  // ask again later
};
TOpenedPageSheets TakeOpenedPageSheets(editor::TCustomMemoSource& model);

} // namespace documents
