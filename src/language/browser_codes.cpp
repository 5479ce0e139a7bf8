// Browser support codes: ranges of consecutive versions per browser family.
#include "language/browser_codes.h"

#include <array>
#include <vector>

#include "language/lang_text.h"

namespace language {

namespace {
// Turns a "|"-separated list of browser codes into readable version ranges. BrowserCodesToText
// first sets a flag for each table row named in the list, then walks the rows of one family after
// another and joins neighbouring flagged rows into a range. The flags share their index with
// kCodes, so the table's order decides what counts as consecutive.
struct Code {
    const char* code;
    const char* text;
    int group;  // 0 IE, 1 Netscape, 2 Opera, 3 Safari
};
// Keep the rows of a family in ascending version order, because ranges are built from neighbours.
// The Safari row has to stay last, as BrowserCodesToText reads its flag by that place.
constexpr std::array<Code, 14> kCodes = {{{"IE30", "IE 3.0", 0},
                                          {"IE40", "IE 4.0", 0},
                                          {"IE50", "IE 5.0", 0},
                                          {"IE55", "IE 5.5", 0},
                                          {"IE60", "IE 6.0", 0},
                                          {"NN40", "Netscape 4.0", 1},
                                          {"NN60", "Netscape 6.0", 1},
                                          {"NN70", "Netscape 7.0", 1},
                                          {"OP35", "Opera 3.5", 2},
                                          {"OP40", "Opera 4.0", 2},
                                          {"OP50", "Opera 5.0", 2},
                                          {"OP60", "Opera 6.0", 2},
                                          {"OP70", "Opera 7.0", 2},
                                          {"SF12", "Safari 1.2", 3}}};

AnsiString VersionNumber(const char* text) {
    const std::string_view t(text);
    // "IE 5.5" gives "5.5".
    return AnsiString(t.substr(t.find(' ') + 1));
}
} // namespace

AnsiString BrowserCodesToText(std::string_view codes) {
    std::array<bool, kCodes.size()> set{};
    for (const AnsiString& item : Split(codes, '|', true)) {
        // Only the first four characters count, so "IE60x" is read as IE60.
        const AnsiString code = UpperText(item.substr(0, 4));
        for (size_t i = 0; i < kCodes.size(); ++i)
            if (code == kCodes[i].code) set[i] = true;
    }
    std::vector<AnsiString> groups;
    // Stops before group 3: Safari has a single row and is added after the loop.
    for (int g = 0; g < 3; ++g) {
        std::vector<size_t> members;
        for (size_t i = 0; i < kCodes.size(); ++i)
            if (kCodes[i].group == g) members.push_back(i);
        AnsiString text;
        for (size_t k = 0; k < members.size();) {
            if (!set[members[k]]) {
                ++k;
                continue;
            }
            size_t end = k;
            while (end + 1 < members.size() && set[members[end + 1]]) ++end;
            AnsiString part = kCodes[members[k]].text;
            const bool reachesLast = end + 1 == members.size();
            // "+" means up to the newest version in the table and needs at least two versions in a
            // row. IE30, IE50, IE55 and IE60 read "IE 3.0, IE 5.0+", while IE60 alone stays "IE
            // 6.0".
            if (end > k && reachesLast) {
                part.push_back('+');
            } else if (end > k) {
                part.push_back('-');
                part.append(VersionNumber(kCodes[members[end]].text));
            }
            if (!text.empty()) text += ", ";
            text += part;
            k = end + 1;
        }
        if (!text.empty()) groups.push_back(text);
    }
    if (set[kCodes.size() - 1]) groups.emplace_back("Safari 1.2");
    return JoinLines(groups, ", ");
}

} // namespace language
