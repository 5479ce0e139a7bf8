// The style sheets a page uses and the CSS class names they define: linked sheets, STYLE
// blocks and the sheets these import (local files; sheets on a server only when asked).
#pragma once

#include <string_view>
#include <vector>

#include "foundation/ansi_string.h"

namespace editor {
class TCustomMemoSource;
}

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
// adds nothing. With `fetchRemote`, sheets on servers (absolute addresses, and relative links
// of a remote page) are downloaded through the remote documents' engine, which shows its
// progress and errors; their imports are not followed, and after a failed download no
// further server is tried in this call.
void CollectDocumentClasses(std::string_view text, const AnsiString& documentFile, std::string_view tagName,
                            std::vector<AnsiString>& list, bool withSource = false, bool fetchRemote = false);

// The same (neither with sources nor from servers) for the text of a model as TextOf gives
// it (other texts are read whole): the page's STYLE blocks and links are kept for the model
// until a line they read changes, and only what follows the first changed line is read again.
void CollectDocumentClassesOf(editor::TCustomMemoSource* model, std::string_view text, const AnsiString& documentFile,
                              std::string_view tagName, std::vector<AnsiString>& list);

// Where a style-sheet link of a page points: a server address for absolute addresses and
// for relative links of a remote page, else the local file (empty when there is none).
AnsiString ResolveStylesheetLink(std::string_view link, const AnsiString& documentFile);

} // namespace documents
