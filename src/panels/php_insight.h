// Code insight for PHP: in code the variables of the enclosing function, the document's
// constants and functions and the built-ins of the PHP language data; class names after
// "new" and "extends"; the members of an object's class after "->" and "::"; markup or the
// variables inside strings. The document's classes, functions and variables come from the
// PHP outline scanner, following includes within bounds.
#pragma once

#include <string_view>
#include <vector>

#include "documents/code_insight.h"
#include "foundation/ansi_string.h"

namespace editor {
class TCustomMemoSource;
}

namespace panels {

using foundation::AnsiString;

// Images of the PHP entries.
enum : int {
    kImagePhpClass = 51,
    kImagePhpFunction = 52,
    kImagePhpConstant = 53,
    kImagePhpServerVariable = 54,
};

// Bounds of the includes read for one list.
inline constexpr int kPhpInsightMaxIncludeFiles = 64;
inline constexpr int64_t kPhpInsightMaxIncludeBytes = 8 * 1024 * 1024;

// The code of the PHP block around the caret (line breaks and tabs as blanks, comments
// blanked, the "php" of "<?php" taken off) and the caret's offset in it; -1 when the caret
// is outside PHP, right after "<?php" or inside a comment.
int PhpScriptAtCaret(std::string_view text, int caret, AnsiString& script);
// The same for the text of a model (lines joined by CR), reading only the lines from the
// block's start to its end, or to the first line ending 64 KB past the caret (the script
// then ends there).
int PhpScriptAtCaretOfModel(const editor::TCustomMemoSource& model, int caret, AnsiString& script);
// The context code at an offset of PHP code: 0 nothing to offer, 1 code, 2 inside a double-
// quoted string, 3 inside an apostrophe-quoted one (with the string's contents and the
// offset in them), 4 a class name after "new" or "extends", 5 a member after "->" or "::".
int PhpContextAtCaret(std::string_view text, int caret, AnsiString& contents, int& offset);
// The word at an offset of PHP code (empty inside a string); with `stopAtCaret` it ends at
// the offset.
AnsiString PhpWordAtCaret(std::string_view code, int caret, bool stopAtCaret);
// The class and the functions (outermost first) whose bodies hold an offset of PHP code
// whose strings and comments are blanked.
void EnclosingPhpScope(std::string_view code, int offset, AnsiString& className, std::vector<AnsiString>& functionPath);
// "STRING" gives "STRING,INT,BOOL", "INT" "INT,FLOAT,BOOL", "FLOAT" "FLOAT,INT"; any other
// type word comes back upper-cased.
AnsiString WidenPhpTypeWord(std::string_view type);

// Fills the list for the caret of a document.
void PhpInsightAtCaret(documents::TCodeInsightList& list, const documents::TPhpInsightRequest& request);

// The hint of the caret: the arguments of the function being called (the current one in
// bold), "[brak argumentów]" for one without; inside a string's tag, the tag's hint.
AnsiString PhpHintAtCaret(const documents::TPhpInsightRequest& request);

// Puts the producer in place for the window (and takes it away).
void InstallPhpInsight();
void UninstallPhpInsight();

} // namespace panels
