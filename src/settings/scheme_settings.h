// The colouring schemes in the editor settings: the rows of the scheme list, the letters a
// scheme may take as its menu shortcut, a working copy of a scheme's styles and its way
// back into the live scheme, and the reset of every scheme setting. The scheme registry
// (language::Parsers()) keeps everything; these write to it at once.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "editor/syntax/syntax_scheme.h"
#include "foundation/ansi_string.h"

namespace settings {

using foundation::AnsiString;

struct TSchemeRow {
    AnsiString name;
    AnsiString masks;
    AnsiString group;
    AnsiString shortcut;  // "ALT+" and the letter; empty for none
    bool isDefault = false;
};
// One row per scheme, dark variants left out; the default one marked (letter case and
// " - dark" ignored).
std::vector<TSchemeRow> SchemeRows();

// The letters offered to a scheme: the empty entry, the scheme's own letter, and the
// letters 1-9, A-Z no other scheme uses.
std::vector<AnsiString> ShortcutLetters(const AnsiString& scheme);

// The name a scheme is edited under: with " - dark" in the dark look.
AnsiString SchemeNameAsLoaded(const AnsiString& scheme);

// A copy of the scheme's style table; nullopt when the scheme cannot be loaded.
std::optional<std::vector<editor::TAttrItem>> LoadSchemeStyles(const AnsiString& scheme);
// Colours and styles of the copy into the live scheme (entries paired by position and
// FontID), which recolours its documents; false when the tables differ in size.
bool StoreSchemeStyles(const AnsiString& scheme, const std::vector<editor::TAttrItem>& styles);

// Erases the key SyntaxScripts with everything below it; the built-in masks, groups and
// shortcuts come back at the next start.
void ResetSchemeSettings();

} // namespace settings
