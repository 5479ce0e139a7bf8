// The one-line input boxes over the shared rename dialog: text, password, whole number,
// a combo of choices, the explorer's custom filter, a file name with its extension and a
// number with its unit. Each returns whether the user pressed OK and hands its answer
// back through the in/out argument, untouched on Cancel unless said otherwise.
#pragma once

#include <vector>

#include "foundation/ansi_string.h"

class QWidget;

namespace app {

using foundation::AnsiString;

bool AskPassword(const AnsiString& caption, const AnsiString& label, AnsiString& text, int helpContext = 0);
bool AskText(const AnsiString& caption, const AnsiString& label, AnsiString& text, QWidget* owner = nullptr,
             int helpContext = 0);
// The number becomes kNoNumber (-666) when the text is no whole number; then false.
bool AskNumber(const AnsiString& caption, const AnsiString& label, int& number, QWidget* owner = nullptr,
               int helpContext = 0);
// `choices` one per line; `ignored` is not used.
bool AskComboText(const AnsiString& caption, const AnsiString& label, const AnsiString& choices, int ignored,
                  AnsiString& text);
// Main/QuickCustomFilter is the starting text and takes the choice; Cancel empties result.
bool AskCustomFileFilter(AnsiString& result);
// `extensions` one per line; the check box is shown when openForEdit comes in true.
bool AskFileNameWithExt(const AnsiString& caption, const AnsiString& label, const AnsiString& extensions,
                        bool& openForEdit, int helpContext, AnsiString& fileName);
// `units` one per line; value becomes the number text followed by the unit ("12px").
bool AskNumberWithUnit(const AnsiString& caption, const AnsiString& label, const AnsiString& units,
                       int helpContext, AnsiString& value, bool decimal, const AnsiString& startUnit = {});
// No answer: Cancel gives the initial text.
void AskTextOrKeep(const AnsiString& caption, const AnsiString& label, const AnsiString& initial,
                   AnsiString& result, int helpContext = 0);

} // namespace app
