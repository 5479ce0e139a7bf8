// Names typed into the definition editors (tags, attributes, events, categories, CSS
// properties) and the small text helpers the editors share.
#pragma once

#include <string_view>
#include <vector>

#include "foundation/ansi_string.h"
#include "language/lang_text.h"

namespace settings {

using foundation::AnsiString;

// The language units' text helpers under the names the editors use.
inline AnsiString TrimText(std::string_view text) { return language::Trim(text); }
using language::LowerText;
using language::UpperText;
inline bool SameTextNoCase(std::string_view a, std::string_view b) { return language::SameText(a, b); }
// Pieces between separators, empty pieces kept.
inline std::vector<AnsiString> SplitText(std::string_view text, char separator) {
    return language::Split(text, separator, false);
}
inline AnsiString JoinText(const std::vector<AnsiString>& list, std::string_view separator) {
    return language::JoinLines(list, separator);
}

// The characters a file name may not hold, written one after another.
inline constexpr const char* kForbiddenNameChars = "\"*/\\:?<>|";
// A tag, attribute or event name: no blank, none of the forbidden characters.
bool IsValidItemName(std::string_view name);
// A category (tag-definition set) name: none of the forbidden characters.
bool IsValidCategoryName(std::string_view name);
// A CSS property name: not empty, not starting with a digit or "-", none of the 32
// characters that a property name cannot hold.
bool IsValidCssPropertyName(std::string_view name);

// A name not yet taken: `base`, then with "a" appended until `exists` says no.
template <class Exists>
AnsiString FreeCategoryName(AnsiString base, Exists exists) {
    // Bounded: a folder cannot hold that many files of one name.
    for (int i = 0; i < 10000 && exists(base); ++i) base += 'a';
    return base;
}

} // namespace settings
