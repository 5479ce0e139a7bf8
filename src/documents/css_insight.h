// CSS at the caret: the declaration the caret is in (its property name and value, the
// value of an at-rule) and the edits that write a chosen property, value or at-rule value
// in its place; code insight for CSS (selectors, at-rules, properties, values by the
// property's kind) filling the code-insight list; the texts the CSS entries write.
//
// Two modes. Block mode works on a document text (line breaks in any form) and a caret
// that counts a line break as one character, as the editor's offsets do: the style text is
// the STYLE element around the caret or, with no "<STYLE" before it, the whole text (a CSS
// file). Attribute mode works on a markup neighbourhood (line breaks as blanks): the style
// text is the value of the attribute whose value holds the caret. Edits are positions of
// the text given, counted the same way as its caret.
#pragma once

#include <string_view>
#include <vector>

#include "documents/attribute_at_cursor.h"
#include "documents/code_insight.h"
#include "foundation/ansi_string.h"

namespace documents {

using foundation::AnsiString;

// The part of the style text the caret's declaration lies in.
struct TStyleText {
    AnsiString Text;    // the characters as written, every line break one CR
    AnsiString Search;  // the same for searching: comments and tabs blanked, string insides "#"
    int Caret = -1;     // characters of Text before the caret; -1: the caret is in no style text
    int Start = 0;      // the offset of Text's first character in the text given
    bool AtBlockStart = false;  // the caret stands at the style text's first character
    bool InComment = false;     // the caret stands inside a comment (block mode)
};

// The style text around the caret. Block mode reads only from the last brace before the
// caret to the first brace after it (or the block's ends), so that a large sheet costs one
// scan. False when the caret lies in no style text (outside the STYLE element, in its
// start tag, or not in an attribute value).
bool GetStyleTextAtCaret(std::string_view text, int caret, bool attributeMode, TStyleText& style);

// The body of the rule the caret is in (block mode): the text after its "{" to the first
// "}" or "{" after the caret (or the end), and the caret's offset in it. False outside a
// rule.
bool GetCssDeclarationsAtCaret(std::string_view text, int caret, AnsiString& declarations, int& offset);

// The property name of the declaration the caret is in (block mode); empty outside a rule.
AnsiString GetCssPropertyAtCaret(std::string_view text, int caret);
// The property name of the declaration at an offset of a declarations text (a rule body or a
// STYLE attribute value); empty in the leading blanks of a declaration.
AnsiString GetCssPropertyNameAt(std::string_view declarations, int offset);
// The value the caret is in (with `multipleValues`, the one word of it), as written; empty
// when the caret stands in its leading blanks or the value is blank.
AnsiString GetCssValueAtCaret(std::string_view text, int caret, bool inStyleAttribute, bool multipleValues);
// The value of the at-rule the caret is in (with `mediaList`, the medium the caret is in),
// as written (block mode).
AnsiString GetAtRuleValueAtCaret(std::string_view text, int caret, bool mediaList);

// The typed property name replaced by `name`, with ": " when no colon follows; with another
// word before the colon, ";" after the caret.
TTextEdit ReplaceCssPropertyName(std::string_view text, int caret, std::string_view name, bool inStyleAttribute);
// The value (or with `multipleValues` the word) at the caret replaced by `value`, an
// "!important" kept, ";" added where the declaration has none.
TTextEdit ReplaceCssValue(std::string_view text, int caret, std::string_view value, bool inStyleAttribute,
                          bool multipleValues);
// The at-rule value (or medium) at the caret replaced by `value` (block mode).
TTextEdit ReplaceAtRuleValue(std::string_view text, int caret, std::string_view value, bool mediaList);

// Fills the list for a CSS place (cursor context 1 or 2; block mode): selectors, at-rules
// and the values of @import, @charset and @media outside rules, properties and values in a
// rule body. The document's classes and ids come from the context.
void CssInsight(TCodeInsightList& list, std::string_view text, int caret, const TInsightContext& context);
// Properties not yet declared, or the values of the property being written, for one
// declarations text and the caret's offset in it.
void CssPropertyInsight(TCodeInsightList& list, std::string_view declarations, int offset, bool inStyleAttribute);

// The property names declared in a declarations text, lower-case.
void CollectDeclaredProperties(std::string_view declarations, std::vector<AnsiString>& names);
// The word holding the offset, between blanks or tabs.
AnsiString GetWordAround(std::string_view text, int offset);
// A number with an optional unit holding no digit ("12px", "1.5em", "12"; no sign).
bool IsCssNumber(std::string_view text);
// One of the 16 colour names, "#" and three or six characters, or "rgb(...)".
bool IsCssColour(std::string_view text);
// Every character inside a pair of double quotes or apostrophes becomes "#".
void MaskQuotedText(AnsiString& text);

// The character sets offered after "@charset" and the media after "@media", in order.
const std::vector<AnsiString>& CssCharsets();
const std::vector<AnsiString>& CssMedia();

// The edit an accepted CSS entry makes at the caret (kinds "CSS-PROPERTY", "CSS-VALUE",
// "CSS-ATRULE-VALUE-*", "CSS-SELECTOR-*", and the picker kinds "CSS-VALUE-*" and
// "CSS-ATRULE-URI"). `chosen` is what the entry's dialog gave: the new class or id with its
// "." or "#", the wizard's selector, the picker's value, the chosen style sheet's link;
// an entry whose dialog gave nothing writes nothing (the edit is not valid).
TTextEdit AcceptCssItem(std::string_view text, int caret, const TCodeInsightItem& item,
                        std::string_view chosen = {});
// Whether the entry's kind opens a dialog before it writes (the window opens it).
bool CssItemNeedsDialog(std::string_view kind);
// The file an @import value names: without a url( ) wrapper, blanks, one pair of quotes
// and the backslash escapes of "(", ")", "'" and '"'.
AnsiString CssImportFileOfValue(std::string_view value);
// url("link") with "(", ")", "'" and '"' of the link escaped by a backslash.
AnsiString CssImportValueOfLink(std::string_view link);

} // namespace documents
