#include "remote/link_check_ftp.h"

#include "remote/ftp_client.h"

namespace remote {

documents::TRemoteLinkProbes::FtpOutcome CheckFtpLinkTarget(const AnsiString& host, int port, const AnsiString& path,
                                                            AnsiString& error) {
    using Outcome = documents::TRemoteLinkProbes::FtpOutcome;
    DirectOwner owner;
    TVorClientFtp client(owner);
    client.Host = host;
    client.Port = port > 0 ? port : 21;
    client.Username = "anonymous";
    client.SecurityMode = 0;
    if (!client.Connect()) {
        error = client.LastErrorText();
        return error.rfind("530", 0) == 0 ? Outcome::LoginRefused : Outcome::ConnectFailed;
    }
    bool exists = false;
    Outcome outcome;
    if (!client.FileExists(path, exists))
        outcome = Outcome::QuestionFailed;
    else if (exists)
        outcome = Outcome::File;
    else if (!client.FolderExists(path, exists))
        outcome = Outcome::QuestionFailed;
    else
        outcome = exists ? Outcome::Folder : Outcome::Neither;
    if (outcome == Outcome::QuestionFailed) error = client.LastErrorText();
    client.Disconnect();
    return outcome;
}

} // namespace remote
