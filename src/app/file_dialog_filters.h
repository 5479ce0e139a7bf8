// The filter list of the program's open and save dialogs, built from the user's mask
// options and the file masks registered for the syntax schemes.
#pragma once

#include <string>
#include <vector>

#include "foundation/ansi_string.h"

namespace app {

using foundation::AnsiString;

// "Dokumenty HTML (<HTML_Files_Filter>)|<HTML_Files_Filter>".
AnsiString GetHtmlFileFilter();
// Description and mask pairs, every part separated by "|"; index 1 is the first pair.
AnsiString BuildFileDialogFilter();

// One "|"-separated filter as the name filters of a Qt file dialog: "description (m1 m2)".
// A description that already ends in a parenthesised mask list has it replaced by the
// real masks, so that every pair shows its masks once and filters by them.
std::vector<AnsiString> DialogNameFilters(const AnsiString& filter);

} // namespace app
