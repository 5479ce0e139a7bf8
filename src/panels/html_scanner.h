// The HTML document scanner behind the navigator's grouped view: images, links, objects
// and applets, forms with their fields, style sheets, client and server scripts with the
// functions they declare, each with the place of its tag. Everything is found by pattern
// search; the text is neither changed nor kept.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "foundation/ansi_string.h"

namespace panels {

using foundation::AnsiString;

// A place in the scanner's working text (CR line breaks): 0-based line and column.
struct TTextPlace {
    int Line = 0;
    int Column = 0;
    bool operator==(const TTextPlace&) const = default;
};
// Line in the upper 16 bits, column in the lower ones.
inline uint32_t PackLineColumn(int line, int column) {
    return (static_cast<uint32_t>(line) << 16) | (static_cast<uint32_t>(column) & 0xFFFF);
}
inline TTextPlace UnpackLineColumn(uint32_t packed) {
    return {static_cast<int>(packed >> 16), static_cast<int>(packed & 0xFFFF)};
}

struct TPlacedEntry {
    AnsiString Caption;
    TTextPlace Place;
    bool operator==(const TPlacedEntry&) const = default;
};

struct THtmlScanner_Form {
    AnsiString Name;
    std::vector<TPlacedEntry> Fields;  // "caption=kind"
    TTextPlace Place;
};

struct THtmlScanner_Script {
    TTextPlace Place;
    bool Linked = false;
    uint8_t Language = 0;  // 0 JavaScript, 1 VBScript, 2 PHP
    AnsiString Source;
    std::vector<AnsiString> Functions;
};

struct THtmlScanner_Stylesheet {
    TTextPlace Place;
    bool Linked = false;
    AnsiString Href;
    std::vector<AnsiString> Selectors;
    AnsiString Content;
    int ContentStart = 0;  // 1-based index of the first character after the opening tag
};

class THtmlScanner {
public:
    std::vector<TPlacedEntry> Links, Images, Objects, Applets;
    std::vector<THtmlScanner_Stylesheet> StyleSheets;
    std::vector<THtmlScanner_Script> ClientScripts, ServerScripts;
    std::vector<THtmlScanner_Form> Forms;

    void Scan(std::string_view text);
};

// 0-based line and column of every 0-based offset of a text with CR line breaks.
class TLineIndex {
public:
    explicit TLineIndex(std::string_view text);
    TTextPlace PlaceOf(int offset) const;

private:
    std::vector<int> starts_;
};

} // namespace panels
