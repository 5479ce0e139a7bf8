// References to files written into the current document: the form the file's kind calls
// for (image, script, style sheet, include statement, link), or the file put into the tag
// at the caret.
#pragma once

#include <functional>
#include <optional>

#include "foundation/ansi_string.h"

namespace language {
class TTag;
}

namespace app {

using foundation::AnsiString;

// What a tag dialog gives back: `text` (when not empty) replaces the selection first, then
// `before` and `after` wrap it through `pattern`.
struct TInsertedTag {
    AnsiString text;
    AnsiString before;
    AnsiString after;
    AnsiString pattern;
};

// The dialogs the insertion may open; the window installs them. A missing dialog means the
// reference is written directly (a multimedia file, which needs its dialog, is then left out).
struct TInsertFileDialogs {
    // The tag at the caret re-edited in its dialog with the attribute set to the value.
    std::function<void(const AnsiString& attribute, const AnsiString& value)> editTagAtCursorWith;
    // The inline-style dialog: the style in, the edited style out (nullopt: cancelled).
    std::function<std::optional<AnsiString>(const AnsiString& style)> editInlineStyle;
    // With links edited first: the tag's dialog (IMG, SCRIPT, OBJECT, APPLET).
    std::function<std::optional<TInsertedTag>(const language::TTag& tag)> editTag;
    // The link dialog with the address and the page's title.
    std::function<std::optional<TInsertedTag>(const AnsiString& link, const AnsiString& title)> editLink;
    // The sound and multimedia dialogs with the file's link.
    std::function<std::optional<TInsertedTag>(const AnsiString& link)> editSound;
    std::function<std::optional<TInsertedTag>(const AnsiString& link, const AnsiString& ext)> editMultimedia;
    // The active editor takes the focus.
    std::function<void()> focusEditor;
};
void SetInsertFileDialogs(TInsertFileDialogs dialogs);
// The dialogs as they stand, for installers that give one of them.
TInsertFileDialogs& InsertFileDialogs();

// Inserts a reference to a local file into the current document. `atTag`: a file dropped on
// the editor, which goes into the file attribute of the tag at the caret when there is one.
void InsertFileIntoDoc(const AnsiString& fileName, bool atTag);

// The title of a page file, or "(nieokreślony)".
AnsiString GetFileTitle(const AnsiString& fileName);

// Replaces the word around the caret line's caret, delimited by a blank, a double quote, a
// parenthesis or an apostrophe on both sides; inserts at the caret without both delimiters.
void ReplaceQuotedWordAtCaret(const AnsiString& text);

} // namespace app
