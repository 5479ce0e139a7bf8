// Programs and real servers for the benchmarks that compare against them: started from an
// argument list (never through a shell) on free ports of 127.0.0.1, and stopped at the end.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace bench {

// Starts a program found on PATH, with no input and its output and errors appended to
// `log`; -1 when it cannot start.
pid_t Spawn(const std::vector<std::string>& argv, const std::filesystem::path& log = "/dev/null");
// Runs a program quietly and waits; its exit code (-1 when it cannot start).
int Run(const std::vector<std::string>& argv);
// The wall time of one call, in seconds.
double Seconds(const std::function<void()>& f);
// A free TCP port on 127.0.0.1.
int FreePort();
// Waits (up to 5 s) until 127.0.0.1:port accepts connections.
bool WaitAccepts(int port);

void WriteText(const std::filesystem::path& path, const std::string& text);
// A file of `size` pseudo-random bytes (the same bytes on every run).
void WriteRandom(const std::filesystem::path& path, size_t size);

// A server process, ended (SIGTERM, then SIGKILL) on Stop or when it goes.
class ServerProcess {
public:
    ServerProcess() = default;
    ~ServerProcess() { Stop(); }
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;
    // Starts the program with its output into `log` and waits until 127.0.0.1:port accepts.
    bool Start(const std::vector<std::string>& argv, int port, const std::filesystem::path& log);
    void Stop();

private:
    pid_t pid_ = -1;
};

// vsftpd on a free port for anonymous users, who write below `anonRoot`/pub.
struct Vsftpd {
    int port = 0;
    ServerProcess process;
    // Writes the settings to `config` (plus `extraConfig` lines) and starts; its log goes
    // next to `config` with the ending ".log". `emptyFolder` is its empty chroot folder.
    bool Start(const std::filesystem::path& config, const std::filesystem::path& anonRoot,
               const std::filesystem::path& emptyFolder, const std::string& extraConfig = {});
};

// sshd with internal-sftp on a free port, run from `folder` (which has a "run" subfolder):
// its host key, and `folder`/userkey (no passphrase) that logs the running user in.
struct Sshd {
    int port = 0;
    ServerProcess process;
    bool Start(const std::filesystem::path& folder, const std::string& extraConfig = {});
};

} // namespace bench
