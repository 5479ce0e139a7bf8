// One attribute of the tag at the caret, read and written on the caret's neighbourhood
// (the caret line with up to five lines around it, line breaks as blanks) instead of the
// whole document; the suggested values of an attribute by its value type.
#pragma once

#include <string_view>
#include <vector>

#include "foundation/ansi_string.h"

namespace editor {
class TCustomMemoSource;
}
namespace language {
struct TTagDataTagAttr;
}

namespace documents {

using foundation::AnsiString;
struct TInsightContext;

// The caret's neighbourhood of a text (line breaks in any form, counting once), the
// caret's offset in it and the text offset of its first character.
void CaretNeighbourhoodOf(std::string_view text, int caret, AnsiString& neighbourhood, int& caretIndex,
                          int& startOffset);
// The same read from a text model at its caret (only the lines it needs).
void CaretNeighbourhoodOfModel(const editor::TCustomMemoSource& model, AnsiString& neighbourhood, int& caretIndex,
                               int& startOffset);

// The tag around a position (0-based, characters before it): its text, its name and, when
// the position lies in an attribute value, that attribute's name.
void GetTagAtPosition(std::string_view text, int position, AnsiString& tagText, AnsiString& tagName,
                      AnsiString& attributeName);

// The value of an attribute of the tag at the caret and the number of its characters
// before the caret (-1: the caret is outside the value). False, outputs untouched, when
// there is no tag or no such attribute. `jsEscaped`: values stand in a JavaScript string,
// their double quotes escaped.
bool AttributeValueAt(std::string_view text, int caret, std::string_view name, AnsiString& value, int& caretOffset,
                      bool jsEscaped = false);
// The item of a list value under the caret (the first item with the caret outside the
// value; the whole value without a separator), trimmed.
AnsiString AttributeValueItemAt(std::string_view text, int caret, std::string_view name, std::string_view separator,
                                bool jsEscaped = false);

// An edit of the neighbourhood: replace `length` characters at `start` by `before` +
// `after`, the caret ending between them.
struct TTextEdit {
    int start = 0;
    int length = 0;
    AnsiString before;
    AnsiString after;
    bool valid = false;
};

// Writes a value of an attribute of the tag at the caret (or one item of a list value with
// a separator): the attribute's value replaced, a value given to a bare attribute, or the
// attribute added at the caret (or at the tag's end). `formattedName` is the name as a new
// attribute is written (the document's letter case, escaped for the string at the caret).
TTextEdit SetAttributeValueAt(std::string_view text, int caret, std::string_view name, std::string_view value,
                              bool quote, bool atTagEnd, std::string_view separator, std::string_view formattedName,
                              bool jsEscaped = false);
// Removes an attribute with its value from the tag at the caret.
TTextEdit RemoveAttributeAt(std::string_view text, int caret, std::string_view name, bool jsEscaped = false);

// Suggested values of an attribute of a tag, by its value type, then its enumeration.
void FillAttributeValueList(std::string_view tagName, const language::TTagDataTagAttr& attr,
                            const TInsightContext& context, std::vector<AnsiString>& list);

} // namespace documents
