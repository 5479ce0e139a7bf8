// Real servers for the remote tests, started on 127.0.0.1 on free high ports in a private
// temporary folder with generated keys, and stopped afterwards.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace remote_test {

// Runs a program from an argument list and waits; its exit code (-1 when it cannot start).
int RunProgram(const std::vector<std::string>& argv);
// A free TCP port on 127.0.0.1.
int FreePort();
// A port below `limit` that is free now (0 when none was found).
int FreePortBelow(int limit);
// Starts a server on a port that was free when chosen: `start(port)` writes the server's
// configuration for that port and starts it, false when it did not come up there. A port
// another program took in between is given up for another; `wanted` > 0 is the only port
// tried.
bool StartOnFreePort(int& port, int wanted, const std::function<bool(int)>& start);
// Fails the test (with the message) when the program is missing.
std::string RequireProgram(const std::string& path);

// A process started from an argument list, ended (SIGTERM, then SIGKILL) on Stop.
class ServerProcess {
public:
    ~ServerProcess() { Stop(); }
    // Starts the program and waits until 127.0.0.1:port accepts connections.
    bool Start(const std::vector<std::string>& argv, int port, const std::filesystem::path& logFile);
    void Stop();
    pid_t Pid() const { return pid_; }

private:
    pid_t pid_ = -1;
};

// A test CA and a server certificate for 127.0.0.1 signed by it.
struct TestCertificates {
    std::filesystem::path caFile, certFile, keyFile;
};
TestCertificates MakeTestCertificates(const std::filesystem::path& folder);

// A private folder for one suite's servers, removed at the end.
std::filesystem::path MakeServerFolder(const std::string& name);

void WriteText(const std::filesystem::path& path, const std::string& text);
std::string ReadText(const std::filesystem::path& path);
// A file of `size` pseudo-random bytes.
void WriteRandomFile(const std::filesystem::path& path, size_t size, unsigned seed);

// vsftpd for anonymous users (who write below /pub), plain, explicit TLS or implicit TLS.
struct Vsftpd {
    std::filesystem::path folder;
    std::filesystem::path pub;  // the writable folder seen as /pub
    TestCertificates certs;
    int port = 0;
    ServerProcess process;
    // Further lines of the configuration (such as "cmds_denied=RNFR"), set before Start.
    std::string extraConfig;
    int wantedPort = 0;  // the port to listen on; 0: any free one

    void Start(bool tls, bool implicitTls = false);
    void Stop();
};

// ProFTPD for anonymous users (who write below /pub), plain. It offers MLST and MLSD, which
// vsftpd does not. Debian installs one FTP server package at a time, so scripts/install-deps
// unpacks this one into kProftpdRoot.
inline constexpr const char* kProftpdRoot = "/opt/vorlan-test-servers/proftpd";
struct Proftpd {
    std::filesystem::path folder;
    std::filesystem::path pub;
    int port = 0;
    ServerProcess process;
    // Further configuration, inside the anonymous section (such as "AllowOverwrite off").
    std::string extraConfig;

    void Start();
    void Stop();
};

// apache2 with mod_dav below /tmp (its own user must reach the files); users alice and bob
// with the passwords "alice secret" and "bob secret". Each request is a line of
// `folder`/access.log: the requests its connection served before it (0 for a new
// connection), the method, the path and the status.
struct Apache {
    std::filesystem::path folder, root;
    int port = 0;
    ServerProcess process;

    void Start();
    void Stop();
    // Files the server may write over.
    void Put(const std::string& relative, const std::string& text);
};

// sshd with internal-sftp and its own host key, logging each log-in ("Accepted publickey")
// to `folder`/server.log; the test's own user logs in with the key
// `userkey` (passphrase "pass phrase") or `plainkey` (no passphrase). `sftpOptions` are
// added to the sftp subsystem line (e.g. "-P posix-rename" to refuse a request).
struct Sshd {
    std::filesystem::path folder;
    int port = 0;
    ServerProcess process;
    std::string keygen;
    std::string sftpOptions;

    void MakeHostKey();
    void Start();
    void Setup();
    void Stop();
};

} // namespace remote_test
