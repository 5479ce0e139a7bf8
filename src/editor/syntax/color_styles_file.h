// ".RGB" colour-style files: a text-style collection in the object notation of the scheme
// files, one root "object TPersHolder" whose property P holds the collection.
#pragma once

#include <string_view>

#include "editor/syntax/text_styles.h"
#include "foundation/ansi_string.h"

namespace editor {

// A fault of the notation; the message names the line ("Line 3: '=' expected").
class ETextStylesFormatError : public foundation::Error {
public:
    using foundation::Error::Error;
};

inline constexpr const char* kColorStylesLoadTitle = "Load color styles";
inline constexpr const char* kColorStylesSaveTitle = "Save color styles";
inline constexpr const char* kColorStylesFilter = "Color scheme (*.rgb)|*.RGB";
inline constexpr const char* kColorStylesExtension = ".RGB";

foundation::AnsiString TextStylesToText(const TTextStyles& styles);
// Reads the whole text before anything changes: on a fault `styles` stays as it was. An
// empty collection ("<>") leaves the present styles in place.
void TextStylesFromText(std::string_view text, TTextStyles& styles);
// Writes under `fileName` with its extension replaced by ".RGB"; answers the path used.
// Raises foundation::FileWriteError.
foundation::AnsiString SaveTextStylesToFile(const TTextStyles& styles, const foundation::AnsiString& fileName);
// Raises foundation::FileReadError or ETextStylesFormatError.
void LoadTextStylesFromFile(TTextStyles& styles, const foundation::AnsiString& fileName);

} // namespace editor
