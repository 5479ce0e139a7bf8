// Code formatting of whole texts, selections and files: the built-in formatters by their
// presets, a plain change of tag letter case, or HTML Tidy.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "foundation/ansi_string.h"
#include "foundation/encoding_code.h"
#include "language/css_parser.h"
#include "tools/formatting_presets.h"
#include "tools/html_formatter.h"
#include "tools/script_formatter.h"

namespace tools {

using foundation::AnsiString;

// Document kinds (GetDocumentKind): 0 markup, 1 CSS, 3 JavaScript.
bool FormatCssText(AnsiString& text, int documentKind, const language::CssFormatOptions& preset);

enum class TCodeFormatMode { Profiles, CharCase, Tidy };

struct TCodeFormatJob {
    TCodeFormatMode Mode = TCodeFormatMode::Profiles;
    bool FormatHtml = true;
    bool FormatCss = true;
    bool FormatJavaScript = false;
    bool FormatPhp = false;
    std::shared_ptr<THtmlFormatterSettings> HtmlPreset;
    std::shared_ptr<language::CssFormatOptions> CssPreset;
    std::shared_ptr<TTidyOptions> TidyPreset;
    bool UpperCase = false;  // CharCase mode
    TScriptFormatter JavaScript = TScriptFormatter::JavaScriptFromSettings();
    TScriptFormatter Php = TScriptFormatter::PhpFromSettings();

    // Filled by the runs.
    std::set<AnsiString> UnclosedTags;
    // The HTML formatter's progress; answer true to stop.
    std::function<bool(int percent)> Progress;
    bool Stopped = false;
    // The message of a Tidy run that failed (the text then stays).
    AnsiString TidyError;
    // The encoding of the page formatted next, for Tidy (see TTidyWrapper::PageEncoding);
    // without it Tidy gets and gives UTF-8.
    std::optional<foundation::TEncodingCode> PageEncoding;

    // One whole text (a document or a file) of that kind. False when a stop was asked for:
    // the text is then as it was.
    bool FormatText(AnsiString& text, int documentKind);
    // A selection: every checked formatter takes all of it as its language.
    bool FormatSelection(AnsiString& text);

private:
    bool RunHtml(AnsiString& text);
    void RunTidy(AnsiString& text, bool part);
};

// The files of a run, in order: each file whose name does not begin with "bak." is read,
// formatted by its kind and written back (after a backup copy when asked). `openIndex`
// answers the document index of a file that is open (-1 when not), and `formatOpen`
// formats that document in the editor. A file that cannot be read or written is skipped
// and named in `failures`; it is never written back empty. `onFile` (index, path)
// answers true to stop.
struct TFileRunResult {
    int Formatted = 0;
    std::vector<AnsiString> Failures;
    bool Stopped = false;
};
// The same with any change of a text: `change` answers false to stop (the file then stays).
// A file in another encoding than the program's code page is changed as its text, except
// with `keepPageBytes`, where only UTF-16 is (Tidy reads a page's own bytes).
TFileRunResult ChangeFiles(const std::vector<AnsiString>& files, bool backup, const std::function<bool(AnsiString&, const AnsiString& path)>& change,
                           const std::function<int(const AnsiString&)>& openIndex,
                           const std::function<bool(int docIndex)>& changeOpen,
                           const std::function<bool(int index, const AnsiString& path)>& onFile, bool keepPageBytes = false);
TFileRunResult FormatFiles(TCodeFormatJob& job, const std::vector<AnsiString>& files, bool backup,
                           const std::function<int(const AnsiString&)>& openIndex,
                           const std::function<void(int docIndex)>& formatOpen,
                           const std::function<bool(int index, const AnsiString& path)>& onFile);

// The message (UTF-8) of a run that met indenting tags left unclosed (empty when none).
AnsiString UnclosedTagsMessage(const std::set<AnsiString>& tags);

} // namespace tools
