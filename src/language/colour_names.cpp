// Colour names: the palette file's sections, followed through names of other colours.
#include "language/colour_names.h"

#include <cctype>
#include <memory>
#include <vector>

#include "foundation/files.h"
#include "foundation/mem_ini_file.h"
#include "language/lang_text.h"

namespace language {

namespace {
// A name leading to another name is followed this many times at most.
constexpr int kMaxNameChain = 16;

// Follows a name through the palette by calling itself until a "#" value turns up. The file is
// opened anew at each step, so nothing is kept between lookups.
uint32_t Lookup(std::string_view name, int depth) {
    if (depth > kMaxNameChain) return kNoColour;
    const AnsiString file = DefinitionFolder("Palette") + "colorcodes.coc";
    if (!foundation::FileExistsSafe(file)) return kNoColour;
    std::unique_ptr<foundation::TMyMemIniFile> ini;
    try {
        ini = std::make_unique<foundation::TMyMemIniFile>(file);
    } catch (const foundation::Error&) {
        return kNoColour;
    }
    const AnsiString section = LowerText(name);
    const AnsiString value = Trim(ini->ReadString(section, "Value", "-1"));
    // "-1" is the default for a missing entry, so a stored "-1" counts as missing too.
    if (value == "-1" || value.empty()) return kNoColour;
    if (value[0] == '#') {
        const std::string_view digits = std::string_view(value).substr(1);
        // Checked here because HexDigitsToColor answers bad digits with 0, which is also black.
        if (digits.size() != 3 && digits.size() != 6) return kNoColour;
        for (char c : digits)
            if (!std::isxdigit(static_cast<unsigned char>(c))) return kNoColour;
        return HexDigitsToColor(digits);
    }
    // The value names another colour; the depth ends circles such as two names pointing at each
    // other.
    return Lookup(value, depth + 1);
}
} // namespace

uint32_t LookupNamedColor(std::string_view name) { return Lookup(name, 0); }

uint32_t HexDigitsToColor(std::string_view hex) {
    AnsiString h = UpperText(hex);
    if (h.size() == 3) h = AnsiString{h[0], h[0], h[1], h[1], h[2], h[2]};
    if (h.size() != 6) return 0;
    uint32_t value = 0;
    // Takes the pairs from last to first, which puts red in the low byte: "F80" becomes "FF8800"
    // and gives 0x0088FF.
    for (int index : {5, 6, 3, 4, 1, 2}) {
        const char c = h[static_cast<size_t>(index - 1)];
        int digit;
        if (c >= '0' && c <= '9') digit = c - '0';
        else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        else return 0;
        value = value * 16 + static_cast<uint32_t>(digit);
    }
    return value;
}

} // namespace language
