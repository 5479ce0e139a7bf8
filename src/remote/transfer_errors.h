// Messages for failed transfer jobs: the cause found from fragments of the raw error
// text, the user message with the technical details, and the one-sentence description.
#pragma once

#include "foundation/ansi_string.h"

namespace remote {

using foundation::AnsiString;

enum class TransferJobKind { Upload = 0, Download, DeleteRemote, RenameRemote, MakeRemoteFolder, ChangeRemoteMode,
                             MakeLocalFolder, DeleteLocal, Other };

// protocol: "FTP", "SFTP" or "WebDAV"; sftpKeyAuth: the job is SFTP with key authentication.
AnsiString ClassifyServerError(const AnsiString& raw, const AnsiString& protocol, bool sftpKeyAuth);
AnsiString DescribeServerError(const AnsiString& raw, const AnsiString& protocol, bool sftpKeyAuth);
// The user message of a failure on this computer (a local file that cannot be read or
// written): said to be local, with the raw text (reason and path) as technical details.
AnsiString DescribeLocalError(const AnsiString& raw);
AnsiString DescribeJobFailure(TransferJobKind kind, bool folder, const AnsiString& localPath,
                              const AnsiString& remotePath);
// The progress text shown during the wait before an automatic retry.
AnsiString RetryNoticeText(const AnsiString& raw);

} // namespace remote
