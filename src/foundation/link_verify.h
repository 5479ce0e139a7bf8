// Local link verification: whether the file, folder or named anchor that a document's
// link names exists on the local disk, with the one-line status the link lists show.
#pragma once

#include "foundation/ansi_string.h"

namespace foundation {

// Checks one link of the document `documentFile` (a local path). Answers true when the
// target was found; `status` receives the status text (ANSI). Never raises.
bool VerifyLocalLink(const AnsiString& link, const AnsiString& documentFile, AnsiString& status);

// False when the folder of the path holds an entry whose name equals the path's file
// name only when letter case is ignored, and none that equals it exactly (as a search on
// a case-insensitive disk would find it); true otherwise, also when nothing is found.
// Folder names in the path are not compared.
bool HasExactFileNameCase(const AnsiString& path);

} // namespace foundation
