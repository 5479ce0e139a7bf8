/*
 * Tries one server definition by filling a connection thread from it, connecting, and turning the
 * outcome into a result code and a status text. Settings and hooks go into the thread first, then
 * missing credentials are asked for, and only then does it connect. Success and failure overwrite
 * ConnectionStatus in the definition passed in; missing credentials and an abort leave it as it
 * was.
 */
#include "remote/server_check.h"

#include "remote/remote_text.h"

namespace remote {

ServerCheckResult CheckServerConnection(TFtpServerSetting& server, const ServerCheckHooks& hooks,
                                        TFtpServersList* list) {
    // The callbacks hold hooks by reference, which works because the thread object ends with this
    // call.
    TVorClientFtpThread thread(Txt("Łączenie z serwerem..."), [&hooks](TVorClientFtpThread&, bool& abort) {
        if (hooks.StopPressed && hooks.StopPressed()) abort = true;
    });
    thread.ServerList = list;
    thread.AskPassword = hooks.AskPassword;
    thread.OnCertificateQuestion = hooks.Certificate;
    thread.OnHostKeyQuestion = hooks.HostKey;
    thread.SetIsDav(server.IsDav);
    thread.SetIsSftp(server.IsSftp);
    thread.SetServerName(server.Name);
    thread.SetHost(server.Hostname);
    thread.SetPort(server.Port);
    thread.SetUsername(server.Username);
    thread.SetPassword(server.Password);
    thread.SetSecurityMode(server.SecurityMode);
    if (server.IsSftp) {
        thread.SetSftpAuthMode(server.SftpAuthMode);
        thread.SetSftpPrivateKeyPath(server.SftpPrivateKeyPath);
        thread.SetSftpPrivateKeyPassphrase(server.SftpPrivateKeyPassphrase);
        thread.SetSftpHostKeyFingerprint(server.SftpHostKeyFingerprint);
    }
    if (hooks.StatusText)
        thread.OnStatusText = [&hooks](TVorClientFtpThread&, const AnsiString& text) { hooks.StatusText(text); };
    // Runs after the definition has been copied in, so its changes to the thread win.
    if (hooks.Prepare) hooks.Prepare(thread);
    if (!thread.AskMissingCredentials()) return ServerCheckResult::NoCredentials;
    // WebDAV has no session: a listing of the startup folder proves the account.
    bool ok = thread.Connect();
    if (ok && server.IsDav) ok = thread.ListFolder(server.StartupFolder.empty() ? "/" : server.StartupFolder) != nullptr;
    if (ok) {
        if (hooks.StatusText) hooks.StatusText(Txt("Rozłączanie..."));
        thread.Disconnect();
        server.ConnectionStatus = Txt("OK, połączono poprawnie");
        return ServerCheckResult::Connected;
    }
    // Tested before the error is read, so that stopping the attempt is not recorded as a server
    // error.
    if (thread.Aborted()) return ServerCheckResult::Aborted;
    AnsiString error = thread.GetLastErrorText();
    // The status is kept with the definitions: it never carries the secret.
    if (!server.Password.empty())
        for (size_t at; (at = error.find(server.Password)) != AnsiString::npos;) error.replace(at, server.Password.size(), "****");
    server.ConnectionStatus = FormatOne(Txt("Błąd: %s"), error);
    return ServerCheckResult::Failed;
}

} // namespace remote
