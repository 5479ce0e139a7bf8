// The open-document menus as data: the documents edited as pages, and the documents of
// other types (whose extension is not among Main/HTML_Files_Filter).
#pragma once

#include <vector>

#include "foundation/ansi_string.h"

namespace documents {
class TFileObjects;
}

namespace app {

using foundation::AnsiString;

struct TOpenDocumentItem {
    int index = -1;       // in tab order; the item's tag
    AnsiString caption;   // the display name
    AnsiString hint;      // the file name, never with a password
    bool modified = false;
    bool remote = false;
    bool current = false;
};

// Untitled documents and names ending in "/" always count as pages.
bool IsOtherTypeDocument(const AnsiString& fileName);
// The items of one menu in tab order: the pages, or (otherTypes) the other documents.
std::vector<TOpenDocumentItem> OpenDocumentItems(const documents::TFileObjects& list, bool otherTypes);

} // namespace app
