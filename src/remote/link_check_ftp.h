// Whether an FTP link's target exists: the link checker's question to an FTP server,
// logged in anonymously.
#pragma once

#include "documents/link_check.h"

namespace remote {

using foundation::AnsiString;

// The path as a file, else as a folder; a refused log-in and other failures as outcomes,
// with the server's text in `error`.
documents::TRemoteLinkProbes::FtpOutcome CheckFtpLinkTarget(const AnsiString& host, int port, const AnsiString& path,
                                                            AnsiString& error);

} // namespace remote
