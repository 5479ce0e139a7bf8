// Text conversions of the Edit menu's commands, on plain program text (lines separated by
// CR LF, CR or LF; results use CR LF): sorting, empty lines, letter case, entities and
// quotes, line ends, the paste conversions, and the language at a place of a page.
#pragma once

#include <functional>

#include <string_view>
#include <vector>

#include "documents/get_cursor_language.h"
#include "foundation/ansi_string.h"

namespace app {

using foundation::AnsiString;

// The lines of a text and whether it ended with a line break (that break starts no line).
struct TTextLines {
    std::vector<AnsiString> lines;
    bool finalBreak = false;
};
TTextLines SplitTextLines(std::string_view text);
AnsiString JoinTextLines(const std::vector<AnsiString>& lines, bool finalBreak);

enum class TLineOrder { Alphabetical, ByLength };
// The order SortTextLines puts the lines of `text` in (indexes of SplitTextLines' lines).
// Lines compare as the screen shows them: a stand-in is one character, a reference whose '&'
// stands at one of the ascending offsets `literals` is text as written.
std::vector<size_t> SortedLineOrder(std::string_view text, TLineOrder order, bool descending,
                                    const std::vector<size_t>& literals = {});
// Alphabetical: locale-aware, letter case ignored; by length: shorter first. Equal lines
// keep their order, then descending reverses the whole list. A final line break stays only
// when the text had one.
AnsiString SortTextLines(std::string_view text, TLineOrder order, bool descending);

// Drops every line holding nothing but blanks and tabs; `removed` gets their indexes
// (0-based, ascending). A final line break stays only when the text had one.
AnsiString RemoveBlankLines(std::string_view text, std::vector<int>* removed = nullptr);

// Answers whether the reference at this offset of a text is held as text rather than the
// stand-in of a character outside the code page.
using TLiteralTest = std::function<bool(size_t offset)>;

// Letter case by the code page's own letters; the stand-in of a letter
// outside it takes the stand-in (or byte) of the other case, unless `literal` answers for it.
AnsiString LowerCaseText(std::string_view text, const TLiteralTest& literal);
AnsiString UpperCaseText(std::string_view text, const TLiteralTest& literal);
AnsiString InvertLetterCase(std::string_view text, const TLiteralTest& literal);
// All lower case, the first character and the first letter after each ".", "?" or "!"
// upper case.
AnsiString SentenceCase(std::string_view text, const TLiteralTest& literal);
// Each word's first letter upper case, the rest lower case.
AnsiString TitleCase(std::string_view text, const TLiteralTest& literal);
// The same where every reference is a stand-in.
AnsiString LowerCaseText(std::string_view text);
AnsiString UpperCaseText(std::string_view text);
AnsiString InvertLetterCase(std::string_view text);
AnsiString SentenceCase(std::string_view text);
AnsiString TitleCase(std::string_view text);

// The five forms the rotating case command steps through: 0 lower, 1 upper, 2 inverted,
// 3 sentence, 4 title.
AnsiString RotatingCaseForm(std::string_view text, int step, const TLiteralTest& literal = {});

AnsiString LtGtToEntities(std::string_view text);
AnsiString EntitiesToLtGt(std::string_view text);
AnsiString QuotesToEscaped(std::string_view text);
AnsiString EscapedToQuotes(std::string_view text);
// "<BR>" (or "<br />" for XML tag sets) appended to every line.
AnsiString AppendBrToLines(std::string_view text, bool upperTags, bool xml);
// The text in a one-cell table with a border.
AnsiString FrameText(std::string_view text, bool upperTags);

// Context codes of a place in a document (the cursor context of the document list).
enum : int {
    kCodeMarkup = documents::kCursorMarkup,
    kCodeCssFile = documents::kCursorCssFile,
    kCodeStyle = documents::kCursorStyle,
    kCodeClientScript = documents::kCursorJavaScript,
    kCodeClientVbs = documents::kCursorVbScript,
    kCodePhp = documents::kCursorPhp,
    kCodePerl = documents::kCursorPerl,
    kCodeServerScript = documents::kCursorServerJScript,
    kCodeServerVbs = documents::kCursorServerVbScript,
};

// The paste conversions by the command's tag: 1 "<>" to entities, 2 numbered list,
// 3 bulleted list, 4 comment for the context code, 5 PRE block, 6 entities to "<>",
// 7 continuation lines indented to the caret column.
AnsiString ConvertPastedText(int tag, std::string_view text, int context, bool upperTags, int caretColumn);

// The word around character index `caret` of a line for the spelling check: from the
// character after the nearest separator on the left to the nearest one on the right
// (blanks, quotes and ";.,:{}[]()?!@#$%^&*+=|\/<>~"). Empty when the caret lies beyond
// the line or on no word.
AnsiString WordForSpellCheck(std::string_view line, int caret);

// Whether a tag-definition set of that name describes XML (its empty elements end in "/>").
bool IsXmlTagSetName(std::string_view name);

} // namespace app
