// The connection check of the server list: connects to a definition once and records the
// outcome in its status.
#pragma once

#include <functional>

#include "remote/connection_thread.h"
#include "remote/server_definitions.h"

namespace remote {

struct ServerCheckHooks {
    // Asked while the command runs; true breaks the attempt off.
    std::function<bool()> StopPressed;
    std::function<bool(const AnsiString& caption, const AnsiString& label, bool secret, AnsiString& answer)>
        AskPassword;
    std::function<bool(const CertificateQuestion&)> Certificate;
    std::function<bool(const AnsiString& caption, const AnsiString& text)> HostKey;
    std::function<void(const AnsiString& text)> StatusText;
    // Adjusts the thread before it connects (tests: a certificate authority of their own).
    std::function<void(TVorClientFtpThread&)> Prepare;
};

enum class ServerCheckResult { Connected, Failed, Aborted, NoCredentials };

// Connects and disconnects; ConnectionStatus becomes "OK, połączono poprawnie" or "Błąd: "
// and the error (which never holds the password). An aborted attempt records nothing.
ServerCheckResult CheckServerConnection(TFtpServerSetting& server, const ServerCheckHooks& hooks,
                                        TFtpServersList* list = nullptr);

} // namespace remote
