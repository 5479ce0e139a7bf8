// What the help generators read of a page: its title and its anchors.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "foundation/ansi_string.h"

namespace htmlhelp {

using foundation::AnsiString;

// Collects the values of an attribute in every start tag of a name (empty: any tag),
// skipping script blocks and quoted strings: the document routines' own unless another
// is installed (an empty one restores it).
using TCollectAttributeValues = std::function<void(std::string_view text, std::string_view tagName,
                                                   std::string_view attrName, std::vector<AnsiString>& list)>;
void SetCollectAttributeValues(TCollectAttributeValues collect);

struct THelpPage {
    AnsiString Title;
    std::vector<AnsiString> Anchors;  // NAME values of A tags, then ID values of any tag
};

// Reads a page in its own encoding. A page that cannot be read has no title and no
// anchors.
THelpPage ReadHelpPage(const AnsiString& path);

} // namespace htmlhelp
