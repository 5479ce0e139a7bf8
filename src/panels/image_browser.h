// The image browser's decisions without its screen: which files it previews and how (a
// picture, an icon, a film), and the status texts of a preview.
#pragma once

#include <cstdint>
#include <string_view>

#include "foundation/ansi_string.h"

namespace panels {

using foundation::AnsiString;

enum class TPreviewKind { None, Png, Picture, Icon, Film };

// By the extension (letter case ignored): PNG, GIF/JPEG/BMP pictures, icons, AVI films;
// anything else is not previewed and cannot be chosen.
TPreviewKind PreviewKindOf(std::string_view path);

struct TPreviewTexts {
    AnsiString Size = "Rozmiar:";
    AnsiString Dimensions = "Wymiary: ? x ?";
    AnsiString Type = "Typ pliku:";
};
// The status texts of a preview: `loaded` false for a file that could not be shown.
TPreviewTexts PreviewTexts(std::string_view path, std::int64_t bytes, int width, int height, bool loaded);

} // namespace panels
