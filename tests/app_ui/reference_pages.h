// Pages of the reference walks: "R" stands for a reference written as text, "C" for the
// character 中, spelled as a page in a given encoding holds them.
#pragma once

#include <string>

namespace reference_pages {

struct Encoding {
    const char* iconv;
    bool unicode;  // saves 中 as the character
};

// `text` with R as "&#20013;" and C as 中 (as a reference where the page cannot hold it).
inline std::string Spelled(const std::string& text, const Encoding& e) {
    std::string out;
    for (const char c : text)
        if (c == 'R') out += "&#20013;";
        else if (c == 'C') out += e.unicode ? "\xE4\xB8\xAD" : "&#20013;";
        else out += c;
    return out;
}

} // namespace reference_pages
