// The status-bar summary of a document and a few small main-window tests.
#pragma once

#include <string_view>

#include "foundation/ansi_string.h"

namespace app {

using foundation::AnsiString;

// "Kodowanie: %s; Liczba zadań: %d; Kolorowanie: %s": the charset the document would be
// saved in (capitals; empty when it is saved unconverted), its to-do items and its scheme
// without " - dark". Empty for index -1 or no such document.
AnsiString GetDocumentStatusText(int index);

// The extension is "zip" in any letter case.
bool IsZipFile(std::string_view fileName);

} // namespace app
