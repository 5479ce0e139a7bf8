// Closing documents from the main window: the save question of a modified document, and
// closing all of them at exit. The document list removes a document without asking; the
// asking lives here until the list closes documents itself.
#pragma once

#include <vector>

#include "documents/file_objects.h"

namespace app {

using foundation::AnsiString;

// Asks about a modified document (Yes saves, No discards, Cancel keeps it open) unless
// forced, then removes it and makes a neighbour current. False when it stays open: the
// question was cancelled or the save failed.
bool CloseDocument(documents::TFileObjects& list, int index, bool force);

// From the last document to the first; stops at a cancelled question (false). A document
// whose save failed stays open and the others are still closed; the result is then false.
bool CloseAllDocuments(documents::TFileObjects& list);

// Saves the modified documents among the named files after one question. True when none
// is modified, or on Yes when every save succeeded; false on No and when any save failed.
bool SaveModifiedDocumentsFirst(documents::TFileObjects& list, const std::vector<foundation::AnsiString>& fileNames);

} // namespace app
