// What accepting a code-insight entry writes, for the entries that write text directly (tag
// names, attributes, values, entities). Each answer is an edit of the text it was given
// (the caret's neighbourhood or the whole text), which the caller applies as one step.
#pragma once

#include <string_view>

#include "documents/attribute_at_cursor.h"
#include "foundation/ansi_string.h"

namespace documents {

struct TCodeInsightItem;

// The typed tag name at the caret replaced by `name` (only the prefix or the local name of
// a prefixed name, by the caret's side of the colon). `closed` tells whether a ">" already
// follows the name; an open tag is completed with ">" after the name.
TTextEdit TagNameEdit(std::string_view text, int caret, std::string_view name, bool& closed);
// The word at the caret replaced by ` name="` … `" ` with the caret between the quotes.
TTextEdit AttributeAtWordEdit(std::string_view text, int caret, std::string_view name, bool jsEscaped);
// The entity around the caret replaced, or the entity without its "&" inserted.
TTextEdit EntityEdit(std::string_view text, int caret, std::string_view entity);
// The edit an entry of kind ARGUMENT, TAGNAME, VALUE or ENTITY makes; `formattedName` gives
// a new attribute's name as the document writes it. Invalid for other kinds.
TTextEdit AcceptedItemEdit(std::string_view text, int caret, const TCodeInsightItem& item, bool jsEscaped);

// The PHP word at the caret replaced by `inserted` (a name, "name()" for a function): the
// caret ends between the brackets, or past them for a function without arguments; a "("
// already after the word keeps only the name.
TTextEdit PhpWordEdit(std::string_view text, int caret, std::string_view inserted, bool callWithoutArguments);

} // namespace documents
