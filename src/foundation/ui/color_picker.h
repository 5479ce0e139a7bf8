// Reading colour texts with the user's warning, and the colour picker window.
#pragma once

#include <functional>
#include <string_view>

#include <QDialog>

#include "foundation/color_texts.h"

namespace foundation {

// Strict reading; on failure kNoColor when silent, else the warning box and -1.
TColor HtmlColorToColorEx(std::string_view text, bool silent);
TColor HtmlColorToColor(std::string_view text);

// The palette window the picker shows ("FRM_Palette", installed by the panels): made with
// the start colour shown (-1 or kNoColor: none); on OK its ChosenColor is the answer.
class TPaletteForm : public QDialog {
public:
    using QDialog::QDialog;
    TColor ChosenColor = -1;
};
using TPaletteFormFactory = std::function<TPaletteForm*(QWidget* owner, TColor start)>;
void SetPaletteFormFactory(TPaletteFormFactory factory);

// Shows the palette window (a colour dialog while none is installed) near (left, top), kept
// on the screen, or where the user last left it; true with the chosen colour in color,
// false (color untouched) when cancelled.
bool PickColor(int left, int top, int rightMargin, TColor& color);

// Lets ColorToHtmlText write system colours (negative values) as the palette has them.
void InstallSystemColorResolver();

} // namespace foundation
