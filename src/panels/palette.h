// Colour palettes: the palette files of Settings/Palette (three header lines, then one
// colour a line as three decimal numbers), the same reader for the palettes of other
// programs of that shape, hexadecimal .cpl lists, the colours of a style sheet, the two
// sort orders, and the text a palette colour inserts into a document.
#pragma once

#include <string_view>
#include <vector>

#include "foundation/ansi_string.h"

namespace panels {

using foundation::AnsiString;

inline constexpr int kPaletteColumns = 16;

// The colours of a palette file's text as six upper-case hexadecimal digits each. A .cpl
// list holds one colour a line as three or six hexadecimal digits.
std::vector<AnsiString> ReadPaletteText(std::string_view text, bool cpl);
// The text of a palette file with those colours (entries of three or six digits).
AnsiString PaletteFileText(const std::vector<AnsiString>& colours);
// Reads a palette file; empty when it cannot be read.
std::vector<AnsiString> LoadPaletteFile(const AnsiString& path);
// Writes a palette file whole (a temporary file renamed over it); false when it could not
// be written.
bool SavePaletteFile(const AnsiString& path, const std::vector<AnsiString>& colours);

// The colours of a style sheet's declarations, six digits each, sorted, without doubles.
std::vector<AnsiString> CssTextColours(std::string_view css);

// Sorted by hue (brightness, then saturation within 3 degrees) or by brightness.
void SortPaletteColours(std::vector<AnsiString>& colours, bool byBrightness);

// What inserting a palette colour writes: the selection replaced when it is a colour, the
// colour alone in CSS, else the selection wrapped in a coloured SPAN or DIV, or the colour.
struct TPaletteInsertion {
    AnsiString Before;
    AnsiString After;
    bool ReplaceSelection = false;
};
TPaletteInsertion PaletteInsertion(const AnsiString& hex, std::string_view selection, bool inCss, bool shortCss,
                                   bool spanMode, bool upperCaseTags);

} // namespace panels
