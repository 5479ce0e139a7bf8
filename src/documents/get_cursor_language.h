// Which language the user writes at a place of a document: markup, a CSS file, a STYLE
// element, client or server script, PHP, and the document kinds fixed by the file type;
// also the language of a SCRIPT start tag and of an ASP page, and how markup inserted at
// the caret must be escaped. Everything is a function of the document text, its file
// name, the caret and three settings. An open document's text is read in its model's
// lines, with an index of the lines that hold block markers kept through edits, so that
// an answer costs what lies between the caret and the markers that decide it.
#pragma once

#include <cstdint>
#include <string_view>

#include "foundation/ansi_string.h"
#include "language/tag_text_hook.h"

namespace editor {
class TCustomMemoSource;
}
namespace language {
class TTag;
}

namespace documents {

using foundation::AnsiString;
class TFileObject;

using TCursorLanguage = uint8_t;
enum : TCursorLanguage {
    kCursorMarkup = 0,
    kCursorCssFile = 1,
    kCursorStyle = 2,
    kCursorJavaScript = 3,
    kCursorVbScript = 4,
    kCursorPhp = 5,
    kCursorPerl = 6,
    kCursorServerJScript = 7,
    kCursorServerVbScript = 8,
    kCursorPhpTagString = 9,  // PHP, inside a single-quoted string that holds an open "<"
    kCursorSql = 10,
    kCursorIni = 11,
};

// What the answers need of the current document. Offsets count a line break as one
// character (the editor's linear offsets).
struct TCursorDocument {
    bool Open = false;
    bool Visual = false;
    AnsiString FileName;
    AnsiString Text;  // the whole text, line breaks in any form (empty when Model is set)
    int Caret = 0;    // 0-based offset of the caret
    // The text model the text is read from instead of Text; it must outlive the answers.
    editor::TCustomMemoSource* Model = nullptr;
};
// The document's whole text (read from its model when it has one).
AnsiString TextOf(const TCursorDocument& doc);
// The current document of the document list (Open false when there is none).
TCursorDocument CurrentCursorDocument();
TCursorDocument CursorDocumentOf(const TFileObject& doc);

// The context code at `position` (0-based, a line break counting once; -1 the caret) of
// `text` (empty: the document's whole text). The document kind, the visual-mode test,
// the inside-a-tag test and the ASP page language look at the document.
TCursorLanguage GetCursorLanguageOf(const TCursorDocument& doc, std::string_view text, int position);
// The same for the current document.
TCursorLanguage GetCursorLanguage(std::string_view text = {}, int position = -1);
// Makes the states the context of a model's caret is worked out from (for a page just
// opened, from its opening walk's line markers) before it is first asked.
void PrepareCursorContextOf(editor::TCustomMemoSource& model);
// The code at an offset of a text open in source mode under that file name (the caret
// standing at the offset).
TCursorLanguage CursorLanguageInText(std::string_view text, int position, std::string_view fileName);

// Document kinds (codes 0, 1, 3, 4, 6, 10, 11).
TCursorLanguage GetFileKind(std::string_view fileName);
TCursorLanguage GetDocumentKindOf(std::string_view fileName, std::string_view text);
TCursorLanguage GetDocumentKind(int docIndex);
TCursorLanguage GetActiveDocumentKind();

// 0 JavaScript, 1 VBScript, 2 PHP.
uint8_t GetScriptTagLanguage(const language::TTag& tag);
// kCursorServerJScript or kCursorServerVbScript.
TCursorLanguage GetAspPageLanguage(std::string_view text);
TCursorLanguage GetActiveAspPageLanguage();
TCursorLanguage GetDefaultAspLanguage();

// The script-string escape mode of inserted markup for a context code: 0 none, 1 a
// JavaScript-style string, 2 an ASP string. The first honours the setting that switches
// escaping off; the second ignores it.
uint8_t QuoteEscapeModeOf(const TCursorDocument& doc, TCursorLanguage code);
uint8_t QuoteEscapeModeForContextOf(const TCursorDocument& doc, TCursorLanguage code);
uint8_t QuoteEscapeMode(TCursorLanguage code);
uint8_t QuoteEscapeModeForContext(TCursorLanguage code);

// The last "<" before the 0-based offset comes after the last ">" before it.
bool IsOffsetInsideTag(std::string_view text, int offset);
// The same at the caret of a document in source mode.
bool IsCaretInsideTagOf(const TCursorDocument& doc);
bool IsCaretInsideTag();
// The caret lies inside a SCRIPT element, a PHP block or an ASP block.
bool IsCaretInScriptBlockOf(const TCursorDocument& doc, std::string_view text);
bool IsCaretInScriptBlock(std::string_view text = {});
bool IsCaretInScriptBlockOfActiveDoc();

// Text routines; positions 1-based, 0 none.
// The last case-sensitive occurrence of `sub` lying wholly within the first `limit`
// characters (0 or beyond the end: the whole text).
int BackPos(std::string_view text, std::string_view sub, int limit);
// Whether a line fragment ends inside an open quoted string (the tag parser's test).
using language::EndsInsideQuotes;
// The characters after the nearest CR before `position`, up to it; empty without a CR.
std::string GetLineTextBefore(std::string_view text, int position);
bool IsInsideStringLiteral(std::string_view text, int position, bool countDoubleQuotes);
bool IsInsideAnyString(std::string_view text, int position);

// The PHP block or SCRIPT element around `position` (0-based, line breaks counting once)
// of a working text with CR line breaks: its code with comments blanked, and the position
// made relative to it (-1: right after "<?php" or inside a comment). False when the
// position lies in neither.
bool ScriptAroundPosition(std::string_view text, int& position, bool keepLineBreaks, AnsiString& script);
// For tests and benchmarks: how many characters of scripts the answers read so far (from
// where their walks started).
size_t ScriptCharactersRead();

} // namespace documents
