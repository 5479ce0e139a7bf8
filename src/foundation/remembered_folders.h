// Where file dialogs start: a folder remembered per kind of file, the start place taken
// from a path, the program's "description|masks" filters, default extensions.
#pragma once

#include <string_view>

#include "foundation/ansi_string.h"

namespace foundation {

// Kinds of remembered folders ("InitialDirectory_" + kind in section Main).
inline constexpr const char* kFolderKindImages = "GFX";
inline constexpr const char* kFolderKindOther = "OTHER";

// The remembered folder of a kind when it still exists and, while a project is active,
// lies inside it; otherwise the folder selected in the main window's folder tree.
AnsiString GetRememberedFolder(std::string_view kind);
void SetRememberedFolder(std::string_view kind, const AnsiString& folder);

// The folder and file name an open dialog starts with, from a path that may name a
// folder, a file or nothing (a name without an absolute folder counts as nothing).
struct TDialogStartPlace {
    AnsiString folder;
    AnsiString fileName;
};
TDialogStartPlace GetDialogStartPlace(const AnsiString& path, std::string_view kind);

// A name the dialogs may preset: not empty, no "/" or NUL, not "." or "..".
bool IsPresettableFileName(std::string_view name);

// "Opis|*.a;*.b|Opis 2|*" as the dialogs' "Opis (*.a *.b);;Opis 2 (*)" (UTF-8 in, UTF-8 out).
std::string DialogFilterToQt(std::string_view filter);

// The chosen name, with the default extension (".txt") added when it has none.
AnsiString WithDefaultExtension(const AnsiString& path, std::string_view defaultExtension);

} // namespace foundation
