// The link check of the bottom panel as data: one row per link of a document (local links
// checked on the disk, remote ones listed unchecked), the result texts of remote checks,
// and the HTML and plain-text reports.
#pragma once

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "foundation/ansi_string.h"

namespace documents {

using foundation::AnsiString;

enum : int { kLinkUnverified = 59, kLinkFound = 60, kLinkError = 61 };

struct TLinkCheckRow {
    int State = kLinkUnverified;
    AnsiString Source;     // the name shown for the source document
    AnsiString Title;      // its page title ("(niedostępny)" until filled)
    AnsiString Link;       // as written in the document
    AnsiString Kind;       // the kind's name
    AnsiString Result;     // the check's text
    AnsiString FullPath;   // the source document's path
    AnsiString Position;   // "line,column,length" of the link in the source
};

// The name of a link kind letter ("a" applet, "c" style sheet, … "nieznany").
AnsiString GetLinkKindName(char letter);

// Appends the rows of one document's links: local ones sorted and checked, then remote
// ones sorted and unchecked. mailto:, javascript: and vbscript: links are left out.
void FillLinkCheckRows(const AnsiString& fileName, std::string_view text, const AnsiString& displayName,
                       std::vector<TLinkCheckRow>& rows);
// The first row of exactly that link; -1 when none.
int FindRowByLink(const std::vector<TLinkCheckRow>& rows, std::string_view link);

// The result of an HTTP answer's status for a link; true when the target counts as found.
bool HttpStatusResult(int status, AnsiString& text);

// What checking a remote link needs of the network. An HTTP(S) HEAD answers the status, or
// nothing with an error text; FTP answers one of the outcomes below.
struct TRemoteLinkProbes {
    std::function<std::optional<int>(bool https, const AnsiString& host, int port, const AnsiString& path,
                                     AnsiString& error)>
        httpHead;
    enum class FtpOutcome { File, Folder, Neither, QuestionFailed, LoginRefused, ConnectFailed };
    std::function<FtpOutcome(const AnsiString& host, int port, const AnsiString& path, AnsiString& error)> ftpCheck;
};
// Checks one remote link (its fragment cut first); true when found.
bool CheckRemoteLink(std::string_view link, const TRemoteLinkProbes& probes, AnsiString& text);

// The reports of the list. A project report names the project (name, folder, description);
// a document report the first row's document. `now` is the date and time shown, `author`
// who made it.
struct TLinkReportInfo {
    bool project = false;
    AnsiString projectName, projectFolder, projectDescription;
    AnsiString now, author;
};
AnsiString LinkVerifyReportHtml(const std::vector<TLinkCheckRow>& rows, const TLinkReportInfo& info);
AnsiString LinkVerifyReportText(const std::vector<TLinkCheckRow>& rows, const TLinkReportInfo& info);

} // namespace documents
