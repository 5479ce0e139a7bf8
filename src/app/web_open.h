// Opening a page from the web (HTTP or HTTPS) as a new untitled copy: the address as the
// user typed it, the download and the new document.
#pragma once

#include <functional>
#include <string>

#include "foundation/ansi_string.h"

namespace documents {
class TFileObjects;
}

namespace app {

using foundation::AnsiString;

struct TWebRequest {
    AnsiString url;  // scheme://host:port/path, never with an account in it
    bool basic = false;
    AnsiString user, password;
};

// The typed address trimmed, with "https://" put in front unless it starts with
// "http://" or "https://" (letter case ignored); empty for an empty address.
AnsiString CompleteWebAddress(const AnsiString& typed);
// The request for a completed address: an account written in the address is dropped, the
// port written out; with basic authentication the given (trimmed) account is sent in the
// request's header, not in the address. False for an address that cannot be read.
bool BuildWebRequest(const AnsiString& address, bool basic, const AnsiString& user, const AnsiString& password,
                     TWebRequest& request);

// A file on an FTP server as the open-from-web dialog's second tab gives it.
struct TFtpAddress {
    AnsiString host, user, password, path;
    int port = 21;
};
enum class TFtpAddressProblem { None, NoHost, NoAccount, NoPath };
// Trims the fields, puts "/" before a relative path and takes every "ftp://" (letter case
// ignored) out of the host; answers which field is missing, checked in that order.
TFtpAddressProblem CompleteFtpAddress(TFtpAddress& address);
// "ftp://user:password@host:port/path" for the document list, which keeps the password out of
// the document's name. A password holding "/" is left out (the connection asks for it).
AnsiString FtpDocumentUrl(const TFtpAddress& address);

// Downloads the page (redirects followed up to five times, never from HTTPS to HTTP;
// certificates checked). False with the reason in `error`. `stopped`, asked while the
// download runs, ends it at once when it answers true.
bool DownloadWebPage(const TWebRequest& request, std::string& bytes, AnsiString& error, int timeoutMs = 60000,
                     const std::function<bool()>& stopped = {});

// Ends the downloads under way and refuses new ones while set: the program sets it when it
// closes, so that a download in a worker (the online help index) does not hold the exit for
// its whole timeout.
void SetWebDownloadsStopped(bool stopped);
// Waits up to `ms` milliseconds until no download is under way; whether none is. A download
// in a worker ends through its own event loop, which the application's destructor stops
// serving: the program waits here, while the application still exists.
bool WaitForWebDownloads(int ms);

// Downloads and opens the page as a new untitled document (its declared encoding decides,
// else the default for opening). Errors are shown; false when nothing was opened. A download
// that `stopped` ends opens nothing and shows nothing.
bool OpenWebDocument(documents::TFileObjects& list, const TWebRequest& request,
                     const std::function<bool()>& stopped = {});

} // namespace app
