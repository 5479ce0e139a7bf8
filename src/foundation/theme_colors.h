// The colours of the light and dark looks, asked by every panel and dialog, and the
// names of the dark colour schemes.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/color_texts.h"

namespace foundation {

// The dark look (default on) and the light editing area inside it; read from the
// "Editor" section by LoadThemeOptions, written by SaveThemeOptions.
extern bool isDarkMode;
extern bool EditorReverseColorMode;
void LoadThemeOptions();
void SaveThemeOptions();

// Selection colours of the two looks ($00BBGGRR), kept in the "Editor" section.
extern TColor SelTextColorDarkBG, SelTextColorDark, SelTextColorLightBG, SelTextColorLight;
void LoadSelectionColors();
void SaveSelectionColors();

TColor DarkenColor(TColor color, int amount);   // each channel - amount, not below 0
TColor LightenColor(TColor color, int percent); // each channel percent of the way to 255

// The system colours the light look uses (negative values resolve through the palette).
inline constexpr TColor kSysWindow = -(9 + 1);       // palette role Base
inline constexpr TColor kSysWindowText = -(6 + 1);   // palette role Text
inline constexpr TColor kSysButtonFace = -(1 + 1);   // palette role Button

TColor ThemeWindowColor();
TColor ThemeTextColor();
TColor ThemeFaceColor();
TColor ThemeBarColor();
TColor ThemeHighlightColor();
TColor ThemeSelectionBackColor();
TColor ThemeSelectionTextColor();

// Scheme names of the two looks: "HTML" <-> "HTML - dark". A name keeps its own look
// when no scheme of the other look exists (exists says which names do).
inline constexpr std::string_view kDarkSchemeSuffix = " - dark";
bool IsDarkSchemeName(std::string_view name);
std::string SchemeNameForLook(std::string_view name, bool dark,
                              const std::vector<std::string>& existingSchemes);

// An icon set's icons.txt: height (line 1), width (line 2), each 24 when not a number,
// then one image file per line.
struct TIconSetList {
    int height = 24;
    int width = 24;
    std::vector<std::string> files;
};
TIconSetList ParseIconSetList(std::string_view text);

} // namespace foundation
