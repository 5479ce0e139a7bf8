/*
 * Logs in to an FTP server anonymously and asks about one path, first as a file and then as a
 * folder, giving a single outcome. With a stop callback the questions run on a worker while the
 * caller polls; the client and the error text stay on the caller's stack until that worker has
 * ended.
 */
#include "remote/link_check_ftp.h"

#include <chrono>
#include <future>

#include "remote/ftp_client.h"

namespace remote {

namespace {

using Outcome = documents::TRemoteLinkProbes::FtpOutcome;

Outcome Ask(TVorClientFtp& client, const AnsiString& host, int port, const AnsiString& path, AnsiString& error) {
    client.Host = host;
    client.Port = port > 0 ? port : 21;
    client.Username = "anonymous";
    client.SecurityMode = 0;
    if (!client.Connect()) {
        error = client.LastErrorText();
        // 530 is FTP's "not logged in" reply, so a text beginning with it means the server was
        // reached but refused the log-in.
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

} // namespace

Outcome CheckFtpLinkTarget(const AnsiString& host, int port, const AnsiString& path, AnsiString& error,
                           const std::function<bool()>& stop) {
    DirectOwner owner;
    TVorClientFtp client(owner);
    if (!stop) return Ask(client, host, port, path, error);
    AnsiString workerError;
    std::future<Outcome> answer =
        std::async(std::launch::async, [&] { return Ask(client, host, port, path, workerError); });
    bool stopped = false;
    while (answer.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) {
        stopped = stopped || stop();
        // Again on every round: a stop before the connection stood finds nothing to shut yet.
        if (stopped) client.Abort();
    }
    // Waits for the worker's result, after which workerError can be read without a race.
    const Outcome outcome = answer.get();
    error = workerError;
    return outcome;
}

} // namespace remote
