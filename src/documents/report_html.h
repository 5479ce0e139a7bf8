// The head of the bottom panel's HTML reports: document type, character set, title and the
// shared style block.
#pragma once

#include "foundation/ansi_string.h"

namespace documents {

using foundation::AnsiString;

enum class TReportRules { Plain, Verification, LinkVerification };

// From the document type to "<BODY>" and an empty line, CR LF line ends. Verification adds
// the rules of found and failed rows, LinkVerification also that of unverified rows.
AnsiString ReportHtmlHead(const AnsiString& title, TReportRules rules);

} // namespace documents
