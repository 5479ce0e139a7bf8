// The Tidy runner: one text through HTML Tidy (a child process given an argument list),
// the cleaned text from its standard output and the messages of its report file.
#pragma once

#include <optional>
#include <vector>

#include "foundation/ansi_string.h"
#include "foundation/encoding_code.h"
#include "tools/formatting_presets.h"

namespace tools {

using foundation::AnsiString;

struct TTidyResultItem {
    int Line = -1;
    int Column = -1;
    int Kind = 2;  // 0 warning, 1 error, 2 general information
    AnsiString Message;
};

class TTidyWrapper {
public:
    AnsiString Text;
    const TTidyOptions* Options = nullptr;
    bool ProduceMarkup = false;
    // The encoding of the page the text comes from. Given, and unless the options name an
    // output encoding, Tidy reads and writes the text in it, so that the page keeps its
    // encoding declaration (a page of a code Tidy has no name for goes as its bytes);
    // without it the text goes as UTF-8. kEncUndetermined: the text is the page's bytes.
    std::optional<foundation::TEncodingCode> PageEncoding;
    // Only the body's content comes back when the text has no BODY (a part of a page).
    bool BodyOnly = false;
    bool Succeeded = false;
    std::vector<TTidyResultItem> Results;
    // The program run: "tidy" in the program's folder when it is there, else on PATH.
    AnsiString Program;
    // After a false run: the message for the user (UTF-8; caption "Błąd!").
    AnsiString ErrorMessage;
    // What Tidy wrote on its standard error (never part of Text).
    AnsiString ErrorOutput;

    TTidyWrapper();

    // True when Tidy ran to its end, whatever it reported. False on any failure, with
    // ErrorMessage set; Text then holds the input (or the output read before a time-out).
    bool Run();
    // Replaces Results by the messages of the report file (none when it cannot be read).
    void ReadReport(const AnsiString& path);
    void ClearResults() { Results.clear(); }
    // The same on the report's text.
    void ReadReportText(std::string_view report);

    // The whole configuration file's lines for a run.
    std::vector<AnsiString> ConfigLines() const;
    // The name of the encoding Tidy reads and writes the text in ("utf8", "raw"...).
    AnsiString TransportEncoding() const;

    static AnsiString DefaultProgram();
    // Milliseconds Run waits for Tidy to end (22 seconds).
    int TimeoutMs = 22000;
};

// Replaces the text by Tidy's output when the run succeeded; shows nothing itself. The
// message of a failed run goes to errorMessage.
bool RunTidyOnText(AnsiString& text, const TTidyOptions& options, AnsiString* errorMessage = nullptr,
                   std::vector<TTidyResultItem>* results = nullptr);
// The same in the page's own encoding (see TTidyWrapper::PageEncoding); `bodyOnly` for a part
// of a page.
bool RunTidyOnPageText(AnsiString& text, const TTidyOptions& options, foundation::TEncodingCode pageEncoding,
                       bool bodyOnly, AnsiString* errorMessage = nullptr);

} // namespace tools
