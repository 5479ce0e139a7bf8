// Import of RTF and word-processor documents as web pages: LibreOffice (headless, with a
// private profile) turns the document into HTML; the page then gets the chosen style
// sheet form, its pictures in their folder, the footer, and the import encoding.
#pragma once

#include <vector>

#include "images/text_import.h"

namespace images {

// The document kinds LibreOffice reads, for the open dialog.
const char* OfficeDocumentFilter();

// The profile LibreOffice runs with: a folder of the program's own (made on first use), so
// the user's own LibreOffice settings are never read or changed.
AnsiString OfficeProfileFolder();

// Converts the document into an HTML file in `outFolder` (pictures beside it) and answers
// the HTML file's path. Waits at most `timeoutMs`; a conversion that fails, or does not end
// in time (it is then ended), raises foundation::Error.
AnsiString ConvertWithOffice(const AnsiString& source, const AnsiString& outFolder, int timeoutMs = 120000);

// One document; `target` gets the page written. False after telling the user (when there
// is something to tell).
bool ImportRichFile(const AnsiString& source, int row, const TImportSettings& s, const TImportUi& ui,
                    AnsiString& target);
// Every document in order, asking whether to go on after a failure; `written` gets the
// pages really written. True when every row was handled.
bool ImportRichFiles(const std::vector<AnsiString>& files, const TImportSettings& s, const TImportUi& ui,
                     std::vector<AnsiString>& written);

} // namespace images
