/*
 * Converts between colour texts and integers whose lowest byte is red. The lenient reader tries
 * the hash forms, then rgb(...), then the palette file, and answers kNoColor on failure; the
 * strict reader takes hash forms and names and answers nullopt. A palette entry may itself hold a
 * "#" text, which goes back through the lenient reader. Writing a negative colour depends on one
 * shared resolver, which has to be installed beforehand for the current system colour to come out.
 */
#include "foundation/color_texts.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/global_options.h"
#include "foundation/mem_ini_file.h"
#include "foundation/user_data_folder.h"

namespace foundation {

namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// The whole text must be hex digits: comparing end with the end of the text refuses "1g", and a
// sign or "0x" fails as well.
std::optional<uint32_t> Hex(std::string_view s) {
    if (s.empty()) return std::nullopt;
    uint32_t v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, 16);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

// "#RRGGBB" (the text after "#" in rgb) to $00BBGGRR.
std::optional<TColor> FromHash7(std::string_view t) {
    // substr throws when its start lies past the end, so short texts are turned away first.
    if (t.size() < 7) return std::nullopt;
    const auto r = Hex(t.substr(1, 2)), g = Hex(t.substr(3, 2)), b = Hex(t.substr(5, 2));
    if (!r || !g || !b) return std::nullopt;
    // "#102030" gives 0x10 | 0x2000 | 0x300000 = 0x302010.
    return static_cast<TColor>(*r | (*g << 8) | (*b << 16));
}

// Reads t[1] to t[3] unchecked, so callers test for a length of 4 first.
std::string Doubled(std::string_view t) {  // "#abc" -> "#aabbcc"
    return std::string{'#', t[1], t[1], t[2], t[2], t[3], t[3]};
}

// Built on first use, so it can be installed at any point of start-up; it is empty until then, and
// callers test it before calling.
SystemColorResolver& Resolver() {
    static SystemColorResolver resolver;
    return resolver;
}

} // namespace

std::optional<TColor> LookupNamedColor(std::string_view name) {
    std::string lower(Trim(name));
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // With an empty folder the path below would become relative to the working directory.
    if (lower.empty() || UserDataFolder.empty()) return std::nullopt;
    const std::filesystem::path file =
        std::filesystem::path(UserDataFolder) / "Settings" / "Palette" / "colorcodes.coc";
    // With an error code, a failed file check counts as "no such file" instead of throwing.
    std::error_code fileError;
    if (!std::filesystem::exists(file, fileError)) return std::nullopt;
    TMyMemIniFile ini(file.string());
    // The default equals the "no colour" entry, so a missing name and an explicit "-1" take the
    // same exit.
    const AnsiString value = ini.ReadString(lower, "Value", "-1");
    if (Trim(value) == "-1") return std::nullopt;
    const std::string_view v = Trim(value);
    if (!v.empty() && v.front() == '#') {
        const TColor c = ColorTextToColor(v);
        if (c != kNoColor) return c;
        return std::nullopt;
    }
    // Anything else must be one whole decimal number in the program's own byte order: "255" is
    // pure red. A minus sign is accepted.
    int number = 0;
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), number);
    if (ec == std::errc() && end == v.data() + v.size()) return number;
    return std::nullopt;
}

TColor ColorTextToColor(std::string_view text) {
    std::string_view t = Trim(text);
    if (t.empty()) return kNoColor;
    if (t.front() == '#' && t.size() == 7) return FromHash7(t).value_or(kNoColor);
    if (t.front() == '#' && t.size() == 4) return FromHash7(Doubled(t)).value_or(kNoColor);
    std::string head(t.substr(0, 4));
    std::transform(head.begin(), head.end(), head.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    if (head == "RGB(") {
        std::string_view rest = t.substr(4);
        if (rest.empty() || rest.back() != ')') return kNoColor;
        rest.remove_suffix(1);
        std::vector<std::string_view> pieces;
        size_t start = 0;
        // Empty pieces are dropped, so "rgb(1,,2,3)" still has three components; a piece of blanks
        // is kept and fails below.
        while (start <= rest.size()) {
            const size_t comma = std::min(rest.find(',', start), rest.size());
            if (comma > start) pieces.push_back(rest.substr(start, comma - start));
            start = comma + 1;
        }
        if (pieces.size() != 3) return kNoColor;
        TColor result = 0;
        for (int i = 0; i < 3; ++i) {
            std::string_view p = Trim(pieces[i]);
            bool percent = false;
            if (!p.empty() && p.back() == '%') {
                percent = true;
                p.remove_suffix(1);
            }
            // Decimals are cut off, not rounded, after the percent sign has gone: "12.7%" counts
            // as 12 percent.
            p = Trim(p.substr(0, p.find('.')));
            int n = 0;
            auto [end, ec] = std::from_chars(p.data(), p.data() + p.size(), n);
            if (p.empty() || ec != std::errc() || end != p.data() + p.size() || n == -666) return kNoColor;
            // Clamping keeps each component within 8 bits, so the OR below cannot spill into its
            // neighbour. 300 becomes 255, and 50% becomes 50 * 255 / 100 = 127.
            n = std::max(n, 0);
            if (percent) n = std::min(n, 100) * 255 / 100;
            else n = std::min(n, 255);
            result |= n << (8 * i);
        }
        return result;
    }
    return LookupNamedColor(t).value_or(kNoColor);
}

std::optional<TColor> ReadHtmlColor(std::string_view text) {
    if (text.empty()) return std::nullopt;
    // Without a leading "#" only the palette is asked; "rgb(...)" is not parsed here.
    if (text.front() != '#') return LookupNamedColor(text);
    std::string t(text);
    if (t.size() == 4) t = Doubled(t);
    return FromHash7(t);
}

AnsiString ColorToHtmlText(TColor color) {
    // With no resolver installed, a negative value is written from its low 24 bits.
    if (color < 0 && Resolver()) color = Resolver()(color);
    uint8_t r, g, b;
    SplitColorBytes(color, r, g, b);
    char buf[8];
    std::snprintf(buf, sizeof buf, Colors_UpperCase ? "#%02X%02X%02X" : "#%02x%02x%02x", r, g, b);
    return buf;
}

void SplitColorBytes(TColor color, uint8_t& red, uint8_t& green, uint8_t& blue) {
    const uint32_t v = static_cast<uint32_t>(color) & 0xFFFFFF;
    blue = static_cast<uint8_t>(v / 65536);
    green = static_cast<uint8_t>((v % 65536) / 256);
    red = static_cast<uint8_t>(v % 256);
}

THsbColor ColorToHsb(TColor color) {
    uint8_t r8, g8, b8;
    SplitColorBytes(color, r8, g8, b8);
    // Widened to int because the differences below can be negative.
    const int r = r8, g = g8, b = b8;
    const int mx = std::max({r, g, b}), mn = std::min({r, g, b});
    int hue = 0;
    // Greys have no hue and would divide by zero. When two components share the maximum, both
    // formulas give the same hue, so the later assignment does no harm. Red 255, green 0, blue 128
    // gives -30, wrapped to 330.
    if (mx != mn) {
        if (mx == r) hue = (g - b) * 60 / (mx - mn);
        if (mx == g) hue = (b - r) * 60 / (mx - mn) + 120;
        if (mx == b) hue = (r - g) * 60 / (mx - mn) + 240;
        if (hue < 0) hue += 360;
    }
    THsbColor hsb;
    hsb.hue = static_cast<int16_t>(hue);
    // Black has a maximum of 0 and must not reach the division.
    hsb.saturation = static_cast<int16_t>(mx == 0 ? 0 : (mx - mn) * 100 / mx);
    hsb.brightness = static_cast<int16_t>(mx * 100 / 255);
    return hsb;
}

void SetSystemColorResolver(SystemColorResolver resolver) { Resolver() = std::move(resolver); }

} // namespace foundation
