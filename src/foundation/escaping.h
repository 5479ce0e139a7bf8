// Escaping and small text conversions: line-break placeholders of stored values, the
// escape of document-information values, HTML escaping for reports, the short form of
// hexadecimal colours, colour brightness and the choice of a Polish plural form.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/ansi_string.h"

namespace foundation {

// CR LF <-> "%1310%"; a lone CR or LF is not touched.
AnsiString EncodeCrLf(std::string_view text);
AnsiString DecodeCrLf(std::string_view text);
// The same escape for the search and replace presets.
AnsiString EncodePresetText(std::string_view text);
AnsiString DecodePresetText(std::string_view text);

// "/" -> "//", CR LF -> "/n", apostrophe -> "/p", double quote -> "/q", and back.
AnsiString EscapeInfoValue(std::string_view text);
AnsiString UnescapeInfoValue(std::string_view text);

// "&", "<", ">" and the double quote as entities: text and attribute values of pages.
std::string EscapeHtmlText(std::string_view text);

// "&", "<", ">" escaped, then every CR LF, lone LF and lone CR as "<BR>".
AnsiString EscapeHtmlWithBreaks(std::string_view text);
// The same with "<br/>".
AnsiString EscapeHtmlWithXhtmlBreaks(std::string_view text);
// As EscapeHtmlWithBreaks, but an "&" that begins a decimal reference ("&#", digits,
// ";") is kept.
AnsiString EscapeHtmlKeepNumericEntities(std::string_view text);

// "#FFCC00" -> "#FC0" when each of the three pairs holds two equal characters (exactly);
// any other text comes back unchanged.
AnsiString ShortenHexColor(std::string_view colour);
// Of a plain RGB colour ($00BBGGRR): (3 red + 6 green + blue) / 10, 0..255.
int GetColorBrightness(std::int32_t colour);
// (red + green + blue) / 3.
int GetColorGrayLevel(std::int32_t colour);

// The Polish plural form for a number: `one` for 1 only, `few` for numbers ending in 2..4
// (except 12..14), `many` for the rest (also 21, 31, ...).
AnsiString SelectPluralForm(long long number, std::string_view one, std::string_view few, std::string_view many);
// The form SelectPluralForm chooses with every "%1" in it replaced by the number.
AnsiString CountText(long long number, std::string_view one, std::string_view few, std::string_view many);

} // namespace foundation
