// XSLT in process (libxml2 and libxslt): one document through one style sheet, and the
// runs of the XSLT wizard that write the results into a target folder with a report.
// Style sheets can neither write files nor reach the network; a result never replaces
// its source.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "foundation/ansi_string.h"

namespace tools {

using foundation::AnsiString;

class TXsltProcessor {
public:
    // Bytes. A file's bytes are read by the XML declaration they carry; with XmlIsUtf8 the
    // text is UTF-8 whatever it declares (an open document's text made UTF-8).
    std::string XmlText;
    bool XmlIsUtf8 = false;
    std::string XsltText;
    AnsiString XsltUrl;  // the sheet's own path, for xsl:include and xsl:import
    // The result as the sheet's xsl:output writes it (bytes).
    std::string Result;
    int ErrorStage = 0;  // 1 the XML document is not valid, 2 the sheet, 3 the transformation
    std::string ErrorMessage;

    bool Transform();
};

// The href of the document's first xml-stylesheet instruction of type "text/xsl"; empty
// when none.
AnsiString GetXslStylesheetHref(std::string_view text);

struct TXsltDocument {
    AnsiString Name;        // path, or "[bez_nazwy]" for an untitled document
    bool Open = false;      // an open document: Text holds its program text
    AnsiString Text;
};

enum class TXsltNaming { Leave, NewExtension, AddToName };
enum class TXsltCase { Existing, Lower, Upper };

struct TXsltRunOptions {
    bool DeclaredSheet = false;   // else Sheet for every document
    AnsiString Sheet;
    AnsiString TargetFolder;
    TXsltNaming Naming = TXsltNaming::Leave;
    AnsiString NewExtension = "html";
    AnsiString AddText = ".html";
    TXsltCase Case = TXsltCase::Existing;
    // Asked for a sheet when a document declares none (empty: none); may be unset.
    std::function<AnsiString(const AnsiString& name)> AskSheet;
    // Before each document (index); true stops the run.
    std::function<bool(int)> Stopped;
};

struct TXsltReportRow {
    AnsiString Source, Sheet, Result, Outcome;  // Outcome in UTF-8
    bool Ok = false;
};

class TXsltRun {
public:
    explicit TXsltRun(TXsltRunOptions options) : options_(std::move(options)) {}
    std::vector<TXsltReportRow> Run(const std::vector<TXsltDocument>& documents);
    // The result path of a document (unique within the run).
    AnsiString ResultPath(const AnsiString& name);

private:
    TXsltRunOptions options_;
    std::set<AnsiString> used_;  // upper-case result paths
    int untitled_ = 0;
};

} // namespace tools
