// What lies under the mouse pointer: the URL run around a column, the mail-address rule
// of URL activation and the gutter image under an x position.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "foundation/ansi_string.h"

namespace editor {

// The run of URL-attribute characters around `column` of a line (display text and its
// attribute bytes); empty when the character at column is not part of a URL.
foundation::AnsiString UrlRunAt(std::string_view text, std::string_view attributes, int column);

// A run that is a mail address gets "mailto:" in front unless it already names it.
foundation::AnsiString UrlToActivate(const foundation::AnsiString& run);

// The gutter images shown on a line are laid out from x = 1 rightwards (alignLeft) or
// from gutterWidth - 4 leftwards, each taking its width plus one pixel. `shown` lists the
// indexes shown on the line in order with `widths` of their glyphs. -1 when x hits none.
int GutterImageAt(int x, bool alignLeft, int gutterWidth, const std::vector<int>& shown, const std::vector<int>& widths);

} // namespace editor
