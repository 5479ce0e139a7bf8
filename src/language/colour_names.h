// Colour names of Settings/Palette/colorcodes.coc and hexadecimal colour digits.
#pragma once

#include <cstdint>
#include <string_view>

namespace language {

inline constexpr uint32_t kNoColour = 0x1FFFFFFF;

// The colour of a name (red in the low byte), or kNoColour.
uint32_t LookupNamedColor(std::string_view name);
// Three or six hexadecimal digits without "#"; 0 for anything else.
uint32_t HexDigitsToColor(std::string_view hex);

} // namespace language
