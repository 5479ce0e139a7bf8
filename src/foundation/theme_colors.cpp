#include "foundation/theme_colors.h"

#include <algorithm>
#include <charconv>
#include <sstream>

#include "foundation/settings_store.h"

namespace foundation {

bool isDarkMode = true;
bool EditorReverseColorMode = false;
TColor SelTextColorDarkBG = 0x00804000;
TColor SelTextColorDark = 0x00FFFFFF;
TColor SelTextColorLightBG = 0x00FFCC99;
TColor SelTextColorLight = 0x00000000;

namespace {
TColor Resolve(TColor c) {
    if (c >= 0) return c;
    // ColorToHtmlText knows how system colours are resolved; read the value back.
    return ColorTextToColor(ColorToHtmlText(c));
}
TColor Channels(TColor c, int (*f)(int, int), int n) {
    uint8_t r, g, b;
    SplitColorBytes(Resolve(c), r, g, b);
    return f(r, n) | (f(g, n) << 8) | (f(b, n) << 16);
}
} // namespace

void LoadThemeOptions() {
    isDarkMode = ReadSettingBool("Editor", "isDarkMode", true);
    EditorReverseColorMode = ReadSettingBool("Editor", "EditorReverseColorMode", false);
    LoadSelectionColors();
}

void SaveThemeOptions() {
    WriteSettingBool("Editor", "isDarkMode", isDarkMode);
    WriteSettingBool("Editor", "EditorReverseColorMode", EditorReverseColorMode);
    SaveSelectionColors();
}

void LoadSelectionColors() {
    // A missing value keeps the variable's own default.
    SelTextColorLight = ReadSettingColor("Editor", "SelTextColorLight", SelTextColorLight);
    SelTextColorDark = ReadSettingColor("Editor", "SelTextColorDark", SelTextColorDark);
    SelTextColorLightBG = ReadSettingColor("Editor", "SelTextColorLightBG", SelTextColorLightBG);
    SelTextColorDarkBG = ReadSettingColor("Editor", "SelTextColorDarkBG", SelTextColorDarkBG);
}

void SaveSelectionColors() {
    WriteSettingsAtomically([] {
        WriteSettingColor("Editor", "SelTextColorLight", SelTextColorLight);
        WriteSettingColor("Editor", "SelTextColorDark", SelTextColorDark);
        WriteSettingColor("Editor", "SelTextColorLightBG", SelTextColorLightBG);
        WriteSettingColor("Editor", "SelTextColorDarkBG", SelTextColorDarkBG);
    });
}

TColor DarkenColor(TColor color, int amount) {
    return Channels(color, [](int v, int n) { return std::max(v - n, 0); }, amount);
}

TColor LightenColor(TColor color, int percent) {
    return Channels(color, [](int v, int n) { return v + n * (255 - v) / 100; }, percent);
}

TColor ThemeWindowColor() { return isDarkMode ? 0x00272727 : Resolve(kSysWindow); }
TColor ThemeTextColor() { return isDarkMode ? 0x00C0C0C0 : Resolve(kSysWindowText); }
TColor ThemeFaceColor() { return isDarkMode ? 0x00434343 : Resolve(kSysButtonFace); }
TColor ThemeBarColor() { return isDarkMode ? 0x00383838 : DarkenColor(kSysWindow, 5); }
TColor ThemeHighlightColor() { return isDarkMode ? 0x00F3C94D : 0x007CDAF7; }
TColor ThemeSelectionBackColor() { return isDarkMode ? SelTextColorDarkBG : SelTextColorLightBG; }
TColor ThemeSelectionTextColor() { return isDarkMode ? SelTextColorDark : SelTextColorLight; }

bool IsDarkSchemeName(std::string_view name) {
    return name.size() >= kDarkSchemeSuffix.size() &&
           name.substr(name.size() - kDarkSchemeSuffix.size()) == kDarkSchemeSuffix;
}

std::string SchemeNameForLook(std::string_view name, bool dark, const std::vector<std::string>& existing) {
    std::string other;
    if (dark && !IsDarkSchemeName(name)) other = std::string(name) + std::string(kDarkSchemeSuffix);
    else if (!dark && IsDarkSchemeName(name)) other = std::string(name.substr(0, name.size() - kDarkSchemeSuffix.size()));
    else return std::string(name);
    return std::find(existing.begin(), existing.end(), other) != existing.end() ? other : std::string(name);
}

TIconSetList ParseIconSetList(std::string_view text) {
    TIconSetList list;
    std::istringstream in{std::string(text)};
    std::string line;
    auto number = [](std::string s) {
        while (!s.empty() && (s.back() == '\r' || s.back() == ' ')) s.pop_back();
        int v = 0;
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
        return ec == std::errc() && end == s.data() + s.size() && v > 0 ? v : 24;
    };
    for (int n = 0; std::getline(in, line); ++n) {
        if (n == 0) list.height = number(line);
        else if (n == 1) list.width = number(line);
        else {
            while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
            if (!line.empty()) list.files.push_back(line);
        }
    }
    return list;
}

} // namespace foundation
