// Colours as markup and style sheets write them ("#RRGGBB", "#RGB", "rgb(...)", names)
// and as the program holds them: $00BBGGRR, red in the lowest byte.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "foundation/ansi_string.h"

namespace foundation {

using TColor = int32_t;
inline constexpr TColor kNoColor = 0x1FFFFFFF;

struct THsbColor {
    int16_t hue = 0;         // degrees 0..359
    int16_t saturation = 0;  // 0..100
    int16_t brightness = 0;  // 0..100
};

// Lenient reading of any colour text; kNoColor when it cannot be read.
TColor ColorTextToColor(std::string_view text);
// Strict reading: "#" with six or three hex digits, or a colour name; nullopt on failure
// (the message-box layer turns that into its warning).
std::optional<TColor> ReadHtmlColor(std::string_view text);

// "#RRGGBB", upper case when "Colors_UpperCase" is on. System colours (negative values)
// are written as the colour they have now.
AnsiString ColorToHtmlText(TColor color);

void SplitColorBytes(TColor color, uint8_t& red, uint8_t& green, uint8_t& blue);
THsbColor ColorToHsb(TColor color);

// The value of a colour name (lower-cased) from Settings/Palette/colorcodes.coc in the
// user data folder; nullopt when the file does not name it or names "-1".
std::optional<TColor> LookupNamedColor(std::string_view name);

// The current RGB value of a system colour; installed by the widget layer.
using SystemColorResolver = std::function<TColor(TColor systemColor)>;
void SetSystemColorResolver(SystemColorResolver resolver);

} // namespace foundation
