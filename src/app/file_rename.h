// Renaming the current document's file in its folder, with its state file and backup.
#pragma once

#include <functional>
#include <optional>

#include "foundation/ansi_string.h"

namespace documents {
class TFileObjects;
}

namespace app {

using foundation::AnsiString;

// Asks for the new name: (current name, offered extensions one a line) -> the name, or
// nullopt when cancelled.
using AskNewFileName = std::function<std::optional<AnsiString>(const AnsiString& current, const AnsiString& extensions)>;

// The extensions the rename box offers: Main/HTML_Files_Filter without "*." and one a line.
AnsiString RenameOfferedExtensions();

// Renames the active document's file; the open document follows the new name. Untitled and
// remote documents, names with forbidden characters and existing targets are refused with
// a message. True when the file was renamed.
bool RenameActiveDocumentFile(documents::TFileObjects& list, const AskNewFileName& ask);

} // namespace app
