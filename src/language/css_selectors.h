// CSS selector routines: splitting selector groups, pseudo-classes, sample markup a
// selector would match (from the "HTML 5" set's CSS previews), the list of a sheet's
// selectors, the place of a rule in a text, and stripping tags from text.
#pragma once

#include <string_view>
#include <vector>

#include "foundation/ansi_string.h"

namespace language {

using foundation::AnsiString;

void SplitSelectorGroup(std::string_view selector, std::vector<AnsiString>& list);
AnsiString StripCssPseudoClasses(std::string_view selector);
AnsiString SelectorToSampleHtml(std::string_view selector);
AnsiString SimpleSelectorToSample(std::string_view compound);
void ListCssSelectors(std::string_view cssText, std::vector<AnsiString>& list);

// Where the caret goes for the rule of a selector (the occurrence-th, 0 for the first):
// behind its "{", or before the "@" of an at-rule. `caretOffset` and the result are
// 0-based offsets in `text` with every CR LF counted as one character; `caretInStyle`
// says the caret is inside a STYLE element (then only that element is searched).
// -1 when there is no such rule.
int FindCssSelectorOffset(std::string_view text, int caretOffset, bool caretInStyle, std::string_view selector,
                          int occurrence);
// The same preparation, then the offset behind the first occurrence of `find` ("?"
// matches any character, letter case ignored); -1 when missing.
int FindCssTextOffset(std::string_view text, int caretOffset, bool caretInStyle, std::string_view find);

void StripTagsAndEntities(AnsiString& text);
void ListTagTexts(std::string_view text, std::vector<AnsiString>& list);

} // namespace language
