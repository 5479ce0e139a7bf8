// Walking a folder of help pages: pages and subfolders in a stable order.
#pragma once

#include <vector>

#include "foundation/ansi_string.h"

namespace htmlhelp {

using foundation::AnsiString;

struct THelpFolderListing {
    std::vector<AnsiString> Pages;       // full paths of the pages directly in the folder
    std::vector<AnsiString> Subfolders;  // full paths, without "." and ".."
};

// Hidden entries are left out; names are sorted so a generated file is the same on
// every machine.
THelpFolderListing ListHelpFolder(const AnsiString& folder);
// True when the folder or a folder below it holds a page.
bool HasPagesBelow(const AnsiString& folder);
// The first page below a folder by extension (".html", then ".htm", ".xhtml", ".xhtm"),
// a folder's own pages before those of its subfolders; empty when there is none.
AnsiString FirstPageBelow(const AnsiString& folder);
// The path with `root` and the "/" after it removed.
AnsiString RelativeToRoot(const AnsiString& path, const AnsiString& root);

} // namespace htmlhelp
