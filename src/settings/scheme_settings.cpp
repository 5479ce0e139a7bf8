/*
 * Turns the scheme registry into rows, letters and style copies for an editing form, and carries
 * edited styles back. A form takes a copy with LoadSchemeStyles, changes it and hands it to
 * StoreSchemeStyles. Both go through SchemeNameAsLoaded, so the look in force decides which
 * variant is read or written, and it must not change between the two calls. Names are compared in
 * upper case, with the dark suffix removed where the default scheme is looked up.
 */
#include "settings/scheme_settings.h"

#include <algorithm>
#include <cctype>

#include "foundation/settings_store.h"
#include "foundation/theme_colors.h"
#include "language/parsers.h"

namespace settings {

namespace {

constexpr std::string_view kDark = " - dark";

AnsiString Upper(AnsiString s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Cuts the suffix wherever it stands and repeats until none is left: "C++ - DARK" loses 7
// characters and gives "C++". Upper keeps the length, so a position found in the upper-case copy
// also fits s, whose own letter case survives.
AnsiString WithoutDark(AnsiString s) {
    for (;;) {
        const AnsiString upper = Upper(s);
        const size_t at = upper.find(Upper(AnsiString(kDark)));
        if (at == AnsiString::npos) return s;
        s.erase(at, kDark.size());
    }
}

bool IsDark(const AnsiString& name) { return Upper(name).find(Upper(AnsiString(kDark))) != AnsiString::npos; }

} // namespace

std::vector<TSchemeRow> SchemeRows() {
    language::TParsers& parsers = language::Parsers();
    // The default may be stored as a dark variant. Dark names get no row, so the suffix has to go
    // or no row would be marked.
    const AnsiString defaultName = Upper(WithoutDark(parsers.GetDefaultSchemeName()));
    std::vector<TSchemeRow> rows;
    for (const AnsiString& name : parsers.GetSchemeNames()) {
        if (IsDark(name)) continue;
        TSchemeRow row;
        row.name = name;
        row.masks = parsers.GetSchemeMasks(name);
        row.group = parsers.GetSchemeGroup(name);
        const AnsiString letter = parsers.GetSchemeShortCut(name);
        if (!letter.empty()) row.shortcut = "ALT+" + letter;
        row.isDefault = Upper(name) == defaultName;
        rows.push_back(row);
    }
    return rows;
}

std::vector<AnsiString> ShortcutLetters(const AnsiString& scheme) {
    language::TParsers& parsers = language::Parsers();
    // Starts from 36 entries: the empty one, nine digits and 26 letters.
    std::vector<AnsiString> letters = {""};
    for (char c = '1'; c <= '9'; ++c) letters.push_back(AnsiString(1, c));
    for (char c = 'A'; c <= 'Z'; ++c) letters.push_back(AnsiString(1, c));
    for (const AnsiString& name : parsers.GetSchemeNames()) {
        const AnsiString used = parsers.GetSchemeShortCut(name);
        if (used.empty()) continue;
        // This also removes the letter of the scheme being edited, which is put back below. The
        // match is exact, letter case included.
        letters.erase(std::remove(letters.begin(), letters.end(), used), letters.end());
    }
    const AnsiString own = parsers.GetSchemeShortCut(scheme);
    // The scheme's own letter goes to the front, ahead of the empty entry. The search prevents a
    // duplicate when the loop did not remove it.
    if (!own.empty() && std::find(letters.begin(), letters.end(), own) == letters.end()) letters.insert(letters.begin(), own);
    return letters;
}

AnsiString SchemeNameAsLoaded(const AnsiString& scheme) {
    return foundation::isDarkMode ? scheme + AnsiString(kDark) : scheme;
}

std::optional<std::vector<editor::TAttrItem>> LoadSchemeStyles(const AnsiString& scheme) {
    editor::TSyntaxParser* parser = language::Parsers().GetParser(SchemeNameAsLoaded(scheme));
    if (!parser) return std::nullopt;
    const editor::TFontList& table = parser->SyntaxScheme().FontTable;
    return std::vector<editor::TAttrItem>(table.begin(), table.end());
}

bool StoreSchemeStyles(const AnsiString& scheme, const std::vector<editor::TAttrItem>& styles) {
    editor::TSyntaxParser* parser = language::Parsers().GetParser(SchemeNameAsLoaded(scheme));
    if (!parser) return false;
    editor::TFontList& table = parser->SyntaxScheme().FontTable;
    // Checked before BeginUpdate, so a refused copy leaves the scheme untouched and no update
    // open.
    if (table.Count() != static_cast<int>(styles.size())) return false;
    parser->BeginUpdate();
    for (int i = 0; i < table.Count(); ++i) {
        const editor::TAttrItem& from = styles[static_cast<size_t>(i)];
        editor::TAttrItem& to = table[i];
        // Position alone does not prove that two entries belong together. A pair with different
        // FontIDs is passed over and the result is still true.
        if (to.FontID != from.FontID) continue;
        to.Font.Color = from.Font.Color;
        to.Font.Style = from.Font.Style;
        to.BackColor = from.BackColor;
        to.UseDefBack = from.UseDefBack;
    }
    parser->EndUpdate();
    return true;
}

void ResetSchemeSettings() { foundation::EraseSettingSection("SyntaxScripts"); }

} // namespace settings
