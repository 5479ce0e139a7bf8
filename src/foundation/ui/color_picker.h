// Reading colour texts with the user's warning, and the colour picker window.
#pragma once

#include <string_view>

#include "foundation/color_texts.h"

namespace foundation {

// Strict reading; on failure kNoColor when silent, else the warning box and -1.
TColor HtmlColorToColorEx(std::string_view text, bool silent);
TColor HtmlColorToColor(std::string_view text);

// Shows the picker near (left, top), kept on the screen; true with the chosen colour in
// color, false (color untouched) when cancelled.
bool PickColor(int left, int top, int rightMargin, TColor& color);

// Lets ColorToHtmlText write system colours (negative values) as the palette has them.
void InstallSystemColorResolver();

} // namespace foundation
