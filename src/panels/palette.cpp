/*
 * Moves colours between palette files, style sheets and the editor's text, holding them as six
 * upper-case hex digits without "#". ReadPaletteText and PaletteFileText are the two directions of
 * the file format, and LoadPaletteFile and SavePaletteFile put file access around them, turning
 * exceptions into an empty list or false. SortPaletteColours orders such a list, and
 * PaletteInsertion works out what a chosen colour puts into the document.
 */
#include "panels/palette.h"

#include <algorithm>
#include <cstdio>
#include <set>

#include "foundation/color_texts.h"
#include "foundation/escaping.h"
#include "foundation/file_io.h"
#include "language/css_parser.h"
#include "language/lang_text.h"
#include "panels/css_inspector.h"

namespace panels {

namespace {

bool DigitsAndBlanks(std::string_view line) {
    if (line.empty()) return false;
    return std::all_of(line.begin(), line.end(), [](char c) { return (c >= '0' && c <= '9') || c == ' '; });
}

bool HexDigits(std::string_view s) {
    return (s.size() == 3 || s.size() == 6) && std::all_of(s.begin(), s.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}

// Doubles each digit of a short colour: "f80" becomes "FF8800". Text of another length is only put
// in upper case, not checked.
AnsiString SixDigits(const AnsiString& hex) {
    if (hex.size() != 3) return language::UpperText(hex);
    AnsiString out;
    for (const char c : hex) out += AnsiString(2, c);
    return language::UpperText(out);
}

// TColor holds red in the lowest byte, so the outer bytes change places: "FF8000" becomes
// 0x0080FF.
foundation::TColor ToColor(const AnsiString& hex) {
    const AnsiString six = SixDigits(hex);
    const unsigned long rgb = std::strtoul(six.c_str(), nullptr, 16);
    return static_cast<foundation::TColor>(((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16));
}

} // namespace

// Reads one colour per line and skips lines that do not fit. With cpl a line is 3 or 6 hex digits;
// otherwise it is three decimal numbers, so "255 128 0" gives "FF8000".
std::vector<AnsiString> ReadPaletteText(std::string_view text, bool cpl) {
    std::vector<AnsiString> out;
    const std::vector<AnsiString> lines = language::SplitLines(text);
    for (size_t i = 0; i < lines.size(); ++i) {
        const AnsiString line = lines[i];
        if (cpl) {
            const AnsiString t = language::Trim(line);
            if (HexDigits(t)) out.push_back(SixDigits(t));
            continue;
        }
        // The first three lines are the heading that PaletteFileText writes. Allowing only digits
        // and blanks also rules out negative numbers.
        if (i < 3 || !DigitsAndBlanks(line)) continue;
        AnsiString hex;
        int count = 0;
        bool sound = true;
        for (const AnsiString& number : language::Split(line, ' ', true)) {
            const long value = std::strtol(number.c_str(), nullptr, 10);
            // Numbers above 255 or a fourth number give no sound colour: the line is skipped.
            if (value > 255 || ++count > 3) sound = false;
            char buf[4];
            // The mask holds the output to two digits even for a number that has already spoiled
            // the line, so the small buffer is enough.
            std::snprintf(buf, sizeof buf, "%02X", static_cast<unsigned>(value & 0xFF));
            hex += buf;
        }
        if (sound && count == 3) out.push_back(hex);
    }
    return out;
}

AnsiString PaletteFileText(const std::vector<AnsiString>& colours) {
    // The heading must stay at three lines, the number ReadPaletteText skips.
    AnsiString text = "Orbel Software Palette Definition\r\nVersion 1.0\r\n---------------------------------\r\n";
    for (const AnsiString& hex : colours) {
        const AnsiString six = SixDigits(hex);
        const unsigned long rgb = std::strtoul(six.c_str(), nullptr, 16);
        text += std::to_string((rgb >> 16) & 0xFF) + " " + std::to_string((rgb >> 8) & 0xFF) + " " +
                std::to_string(rgb & 0xFF) + "\r\n";
    }
    return text;
}

std::vector<AnsiString> LoadPaletteFile(const AnsiString& path) {
    try {
        // A path shorter than four characters has no extension to compare and is read as the
        // decimal form.
        const AnsiString ext = language::LowerText(path.size() >= 4 ? path.substr(path.size() - 4) : AnsiString());
        return ReadPaletteText(foundation::ReadWholeFile(path), ext == ".cpl");
    } catch (const std::exception&) {
        // The caller gets the same empty list for a file that cannot be read as for one without
        // colours.
        return {};
    }
}

bool SavePaletteFile(const AnsiString& path, const std::vector<AnsiString>& colours) {
    try {
        foundation::WriteWholeFile(PaletteFileText(colours), path);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

std::vector<AnsiString> CssTextColours(std::string_view css) {
    language::TOBCSSParser parser;
    parser.Parse(css);
    // The set drops repeated colours and returns the rest in the order of their hex text.
    std::set<AnsiString> found;
    for (const language::TCSSSelector& rule : parser.Selectors)
        for (const language::TCSSProperty& p : rule.Properties) {
            // No colour can be written in one or two characters; the shortest forms, such as
            // "red", take three.
            if (p.Value.size() <= 2) continue;
            // A value is tried word by word, so the colour in "1px solid red" is found as well.
            for (const AnsiString& word : SplitCssValue(p.Value)) {
                const foundation::TColor colour = foundation::ColorTextToColor(word);
                if (colour == foundation::kNoColor || colour < 0) continue;
                uint8_t r = 0, g = 0, b = 0;
                foundation::SplitColorBytes(colour, r, g, b);
                char buf[8];
                std::snprintf(buf, sizeof buf, "%02X%02X%02X", r, g, b);
                found.insert(buf);
            }
        }
    return {found.begin(), found.end()};
}

void SortPaletteColours(std::vector<AnsiString>& colours, bool byBrightness) {
    auto key = [](const AnsiString& hex) {
        const foundation::TColor c = ToColor(hex);
        const foundation::THsbColor hsb = foundation::ColorToHsb(c);
        // The bindings in the comparison below unpack this by position: hue, brightness,
        // saturation.
        return std::tuple<int, int, int>(hsb.hue, foundation::GetColorBrightness(c), hsb.saturation);
    };
    std::stable_sort(colours.begin(), colours.end(), [&](const AnsiString& a, const AnsiString& b) {
        const auto [hueA, lightA, satA] = key(a);
        const auto [hueB, lightB, satB] = key(b);
        const int hue = hueA - hueB;
        const bool sameHue = hue >= -3 && hue <= 3;
        // When sorting by brightness, hue is compared only between equally bright colours;
        // otherwise hue comes first, and brightness is compared when two hues differ by at most 3.
        if (byBrightness) {
            if (lightA != lightB) return lightA < lightB;
            if (!sameHue) return hue < 0;
            return satA < satB;
        }
        if (!sameHue) return hue < 0;
        if (lightA != lightB) return lightA < lightB;
        return satA < satB;
    });
}

// The order of the cases matters. A selection that is itself a colour is replaced, in CSS or not;
// then CSS gets the bare colour; then selected HTML text is wrapped in an element that colours it;
// with nothing selected the colour is inserted alone.
TPaletteInsertion PaletteInsertion(const AnsiString& hex, std::string_view selection, bool inCss, bool shortCss,
                                   bool spanMode, bool upperCaseTags) {
    TPaletteInsertion out;
    const AnsiString six = SixDigits(hex);
    // The short form is used only in CSS; an HTML document gets all six digits.
    const AnsiString colour = "#" + (inCss && shortCss ? AnsiString(foundation::ShortenHexColor("#" + six).substr(1)) : six);
    if (!selection.empty() && foundation::ColorTextToColor(language::Trim(selection)) != foundation::kNoColor) {
        out.Before = colour;
        out.ReplaceSelection = true;
        return out;
    }
    if (inCss) {
        out.Before = colour;
        return out;
    }
    if (!selection.empty()) {
        const char* element = spanMode ? "SPAN" : "DIV";
        AnsiString start = AnsiString("<") + element + " STYLE=\"color: ";
        AnsiString end = AnsiString("</") + element + ">";
        if (!upperCaseTags) {
            // Lowered before the colour is joined on, so the hex digits keep their upper case:
            // style="color: #FF8000".
            start = language::LowerText(start);
            end = language::LowerText(end);
        }
        out.Before = start + colour + "\">";
        out.After = end;
        return out;
    }
    out.Before = "#" + six;
    return out;
}

} // namespace panels
