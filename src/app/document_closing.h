// Saving the modified documents among named files before an operation that needs them on
// disk. Closing itself belongs to the document list (TFileObjects::CloseDocument and
// friends).
#pragma once

#include <vector>

#include "documents/file_objects.h"

namespace app {

using foundation::AnsiString;

// Saves the modified documents among the named files after one question. True when none
// is modified, or on Yes when every save succeeded; false on No and when any save failed.
bool SaveModifiedDocumentsFirst(documents::TFileObjects& list, const std::vector<foundation::AnsiString>& fileNames);

} // namespace app
