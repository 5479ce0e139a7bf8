// The scheme registry (TParsers): which colouring schemes exist, which scheme a file gets
// by its extension, the default scheme, groups and Alt shortcuts, the user's colours,
// dark variants, one loaded colouring engine per scheme, and the scheme menu's items.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "editor/syntax/syntax_parser.h"
#include "editor/syntax/syntax_scheme.h"
#include "foundation/ansi_string.h"

namespace language {

using foundation::AnsiString;

// Settings sections of the registry (below the program's root key).
inline constexpr const char* kSchemeExtensionsSection = "SyntaxScripts\\Extensions";
inline constexpr const char* kSchemeTypesSection = "SyntaxScripts\\SchemesTypes";
inline constexpr const char* kSchemeGroupsSection = "SyntaxScripts\\Types";
inline constexpr const char* kSchemeColorsSection = "SyntaxScripts\\Settings";
inline constexpr const char* kSchemeShortCutsSection = "SyntaxScripts\\ShortCuts";
inline constexpr const char* kDefaultParserValue = "___default_parser";

// One item of the scheme menu as the main window builds it (the data; the window makes
// the widgets). Separators have only a name.
struct TSchemeMenuItem {
    AnsiString Name;        // "PMNU_SyntaxScripts_ID..."
    AnsiString Caption;     // "&" doubled at the top level
    AnsiString Hint;
    AnsiString SchemeName;  // empty for the "none", separator and group items
    int Tag = 0;            // -1 for "Brak kolorowania"
    int RadioGroup = 0;
    bool Checked = false;
    bool Separator = false;
    char ShortCutKey = 0;   // Alt + this key; 0 none
    std::vector<TSchemeMenuItem> Items;  // a group's schemes
};

class TParsers {
public:
    // Seeds the extension and shortcut tables when missing.
    TParsers();
    ~TParsers();
    TParsers(const TParsers&) = delete;
    TParsers& operator=(const TParsers&) = delete;

    AnsiString GetDefaultSchemeName() const;
    void SetDefaultSchemeName(const AnsiString& name);
    // Extension with its dot (".html"); masks are compared whole, letter case ignored.
    AnsiString GetSchemeNameForFile(std::string_view extension) const;
    // Sorted, without duplicates: the scheme files of the folder, then the loaded keys.
    std::vector<AnsiString> GetSchemeNames() const;
    AnsiString GetSchemeMasks(const AnsiString& name) const;
    void SetSchemeMasks(const AnsiString& name, const AnsiString& masks);

    // The engine of a scheme (adjusted for the skin), loaded on first demand; nullptr
    // when the scheme file is missing or fails to load. A missing dark file is made by
    // copying the light one.
    editor::TSyntaxParser* GetParser(const AnsiString& name);
    bool IsParserLoaded(const AnsiString& key) const;
    // Reloads a loaded engine from its file; false (after the error hook) on failure.
    bool ReloadParser(const AnsiString& key);
    void ResetSchemeColors(const AnsiString& name);
    AnsiString ReadSchemeColors(const AnsiString& key) const;
    void SaveSchemeColors(const AnsiString& name);

    static AnsiString FontTableToText(const editor::TFontList& table);
    static void ApplyFontTableText(const AnsiString& text, editor::TFontList& table);
    static AnsiString FontStyleToText(editor::TFontStyles style);
    static editor::TFontStyles TextToFontStyle(std::string_view text);
    static AnsiString BoolToText(bool value) { return value ? "1" : "0"; }
    static bool TextToBool(std::string_view text) { return text == "1"; }

    AnsiString GetSchemeGroup(const AnsiString& name) const;
    void SetSchemeGroup(const AnsiString& name, const AnsiString& group);
    std::vector<AnsiString> GetSchemeGroups() const;  // sorted
    bool AddSchemeGroup(const AnsiString& group);
    void DeleteSchemeGroup(const AnsiString& group);
    std::vector<AnsiString> GetSchemesOfGroup(const AnsiString& group) const;
    bool GroupHasSchemes(const AnsiString& group) const;
    AnsiString GetSchemeShortCut(const AnsiString& name) const;
    void SetSchemeShortCut(const AnsiString& name, const AnsiString& key);

    static void InitDefaultExtensions();
    static void InitDefaultSchemeTypes();
    static void InitDefaultShortCuts();

    // The items of the scheme menu for a document showing `currentScheme` (empty: none).
    std::vector<TSchemeMenuItem> BuildSchemeMenu(const AnsiString& currentScheme) const;

    // The folder of the scheme files (user data folder + "Settings/SyntaxScripts/").
    static AnsiString SchemeFolder();

private:
    bool LoadInto(editor::TSyntaxParser& parser, const AnsiString& key);
    std::map<AnsiString, std::unique_ptr<editor::TSyntaxParser>> parsers_;  // keys upper-cased
    std::map<AnsiString, AnsiString> keyNames_;  // upper-cased key -> key as first used
};

// " - dark" added in the dark skin (option Editor/isDarkMode), removed in the light one.
AnsiString AdjustSchemeNameForSkin(const AnsiString& name);

// The file masks of every syntax scheme joined by ";" (the default-scheme entry and empty
// lists left out), in the store's order.
AnsiString GetSchemeFileMasks();

// The one registry of the program; created on first use.
TParsers& Parsers();

// Shown when reloading a scheme fails (caption, text); installed by the user interface.
using SchemeErrorHook = std::function<void(const AnsiString& caption, const AnsiString& text)>;
void SetSchemeErrorHook(SchemeErrorHook hook);

} // namespace language
