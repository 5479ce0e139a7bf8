// Code insight for client JavaScript: the names of the document's collections inside
// document.forms[...] and its kin, the root list (the document's functions, the globals of
// the script-object sets) at the start of an expression, and the members of the object the
// path before a dot evaluates to. Also the small scanners for the forms of a page, the
// controls of a form and the script path before the caret, and the edits the JavaScript
// entries write.
//
// Texts have every line break as one CR (the editor's offsets); the producers never change
// the document.
#pragma once

#include <string_view>
#include <vector>

#include "documents/attribute_at_cursor.h"
#include "documents/code_insight.h"
#include "foundation/ansi_string.h"

namespace language {
class TMultipleScriptObjectData;
class TScriptData;
} // namespace language

namespace documents {

using foundation::AnsiString;

// Images of the JavaScript entries.
enum : int {
    kImageJsCreateFunction = 49,
    kImageJsProperty = 51,
    kImageJsFunction = 52,
};

// What the JavaScript producer reads besides the script text.
struct TJsInsightContext {
    std::string_view DocumentText;  // the whole document, line breaks as one CR
    int DocumentCaret = 0;          // the caret's offset in it
    bool JavaScriptDocument = false;  // a .js file: the whole text is script
    language::TMultipleScriptObjectData* Sets = nullptr;  // the object model; null: the shipped sets
    language::TScriptData* Globals = nullptr;             // the language's globals; null: "JavaScript"
    // The settings; the defaults are the program's.
    bool ShowLocalFunctions = true;
    bool ShowGlobalProperties = false;
    bool ShowGlobalFunctions = false;
    bool HideDeprecated = true;
    bool HideInternal = true;
    AnsiString OnlyCompatibleWith;
    bool AlphaSort = true;
    // From the program's settings.
    static TJsInsightContext FromSettings();
};

// The set names the object model is read from, one a line.
extern const char* const kJsObjectSetNames;

// Cuts a page text to the script the caret is in: everything up to and including the ">"
// of the last "<SCRIPT" before the offset goes. True (and unchanged) for a script file;
// false at offset 0 or without such a tag.
bool CutToScriptStart(AnsiString& text, int& offset, bool javaScriptDocument);
// The object path that ends at the caret (argument lists dropped, indexers kept) and the
// rest of the word after it. False with an unbalanced bracket or an open quote.
bool GetScriptPathAtCaret(std::string_view text, int offset, AnsiString& wordAfter, AnsiString& path);
// Whether the text before the caret ends in an indexer opened by the pattern (a literal text
// where "[^.]*" stands for a run without a dot and "[ (\[+-,;=/*]" for one operator) with
// the caret inside it; `matched` gets the matched text.
bool MatchPathBeforeCaret(std::string_view text, int caret, std::string_view pattern, AnsiString& matched);

// The NAME of every FORM start tag, in document order.
void CollectFormNames(std::string_view text, std::vector<AnsiString>& list);
// The named controls of the first form named exactly so, as "name=Kind" lines.
void CollectFormControls(std::string_view text, std::string_view formName, std::vector<AnsiString>& list);
// The same for the form at a 0-based index of CollectFormNames.
void CollectFormControlsByIndex(std::string_view text, int index, std::vector<AnsiString>& list);
// The name of the JavaScript function whose body holds the offset; empty at the top level.
AnsiString GetEnclosingFunctionName(std::string_view scriptText, int offset);

// Fills the list for the caret of a script text (the text from the script's start, as
// CutToScriptStart leaves it).
void JsInsight(TCodeInsightList& list, std::string_view text, int caret, const TJsInsightContext& context,
               bool allowFunctionCreation);
// The list for the caret of a document (CutToScriptStart, then JsInsight without the
// function-creating entries).
void JsInsightAtCaret(TCodeInsightList& list, const TJsInsightContext& context);

// The JavaScript hint at a caret of a script text: the description of the object or member
// written, the members after a dot, or the arguments of the call around the caret.
AnsiString JsHint(std::string_view script, int caret, const TJsInsightContext& context);

// What the JavaScript entries write (positions of the text given, line breaks as one CR).
// The length characters before the caret replaced by the name, the caret in its brackets.
TTextEdit JsRootNameEdit(std::string_view text, int caret, std::string_view name, int typedLength);
// The member after the dot before the caret replaced by the name.
TTextEdit JsMemberEdit(std::string_view text, int caret, std::string_view name);
// The text between the "[" before the caret and the "]" after it replaced.
TTextEdit TableIndexEdit(std::string_view text, int caret, std::string_view quotedName);
// The edit a JS-ROOTFUNCTION, JS-PROPERTY, JS-METHOD or JS-TABLEINDEX entry makes; a table
// index is quoted with `quote` (an apostrophe inside a double-quoted event attribute).
TTextEdit AcceptJsItem(std::string_view text, int caret, const TCodeInsightItem& item, char quote = '"');

} // namespace documents
