// Whether an FTP link's target exists: the link checker's question to an FTP server,
// logged in anonymously.
#pragma once

#include <functional>

#include "documents/link_check.h"

namespace remote {

using foundation::AnsiString;

// The path as a file, else as a folder; a refused log-in and other failures as outcomes,
// with the server's text in `error`. With `stop`, the questions run on a worker while the
// calling thread asks it about every 50 ms; a yes shuts the connection down at once (a silent
// server is not waited for) and answers ConnectFailed or QuestionFailed.
documents::TRemoteLinkProbes::FtpOutcome CheckFtpLinkTarget(const AnsiString& host, int port, const AnsiString& path,
                                                            AnsiString& error, const std::function<bool()>& stop = {});

} // namespace remote
