// The style sheets a page uses and the CSS class names they define: linked sheets, STYLE
// blocks and the sheets these import (local files; a sheet on a server is read only when
// its text is given).
#pragma once

#include <string_view>
#include <vector>

#include "foundation/ansi_string.h"

namespace documents {

using foundation::AnsiString;

// The HREF of every LINK of a page that names a STYLESHEET, in document order (empty ones
// left out).
void CollectStylesheetLinks(std::string_view text, std::vector<AnsiString>& list);

// The class names CSS text defines for a tag (empty tag: for every tag), appended to `list`;
// with `withSource`, each as "name=source". The sheet's imports are appended to `imports`
// when given.
void CollectCssClasses(std::string_view cssText, std::string_view tagName, std::vector<AnsiString>& list,
                       std::vector<AnsiString>* imports, const AnsiString& source, bool withSource);

// All class names of a page for a tag: its STYLE blocks, its local linked sheets and what
// they import, each file read once. Sorted, without duplicates. A sheet that cannot be read
// adds nothing.
void CollectDocumentClasses(std::string_view text, const AnsiString& documentFile, std::string_view tagName,
                            std::vector<AnsiString>& list, bool withSource = false);

} // namespace documents
