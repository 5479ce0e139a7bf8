// The script formatter: JavaScript and PHP laid out by their braces. Comments, strings,
// template literals, regular expressions and heredocs are hidden behind a fill character
// while the layout is worked out and come back as they were.
#pragma once

#include "foundation/ansi_string.h"

namespace tools {

using foundation::AnsiString;

class TScriptFormatter {
public:
    int IndentSize = 4;
    bool NewLineBlocks = false;
    bool UseTabCharacter = false;
    bool AddEmptyLinesBeforeClass = false;
    bool AddEmptyLinesBeforeFunction = true;
    bool DropToNewLineAfterSemicolon = true;
    bool BlockCloseInSeparateLine = false;
    bool DontIndentBlankRows = false;
    // PHP code: "#" starts a comment, heredocs and nowdocs, strings over several lines.
    bool Php = false;

    // The settings of the program ("Main"/"Formatting_JS_..." or "Formatting_PHP_...").
    static TScriptFormatter JavaScriptFromSettings();
    static TScriptFormatter PhpFromSettings();
    void SaveJavaScriptSettings() const;
    void SavePhpSettings() const;

    // Lays out the text in place. False when the hidden texts could not be put back
    // exactly: the text is then left as it was.
    bool FormatCode(AnsiString& text) const;

private:
    bool LayOut(AnsiString& text) const;
};

// Hides every comment, string, template literal, regular expression (JavaScript) and
// heredoc (PHP) behind `fill`, one for one. Exposed for tests.
AnsiString BlankScriptLiterals(const AnsiString& text, bool php, char fill);

// Document kinds of GetDocumentKind: 0 markup, 3 JavaScript. Kind 3 formats the whole
// text, kind 0 every client-side script block; the result says whether there was any.
bool FormatJavaScriptText(AnsiString& text, int documentKind);
bool FormatJavaScriptText(AnsiString& text, int documentKind, const TScriptFormatter& formatter);
// Every PHP block of the text.
bool FormatPhpText(AnsiString& text);
bool FormatPhpText(AnsiString& text, const TScriptFormatter& formatter);

} // namespace tools
