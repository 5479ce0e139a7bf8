#include "bench_servers.h"

#include <arpa/inet.h>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <netinet/in.h>
#include <random>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <system_error>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace fs = std::filesystem;

namespace bench {

namespace {

sockaddr_in Loopback(int port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    inet_pton(AF_INET, "127.0.0.1", &a.sin_addr);
    return a;
}

} // namespace

pid_t Spawn(const std::vector<std::string>& argv, const fs::path& log) {
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = -1;
    if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

int Run(const std::vector<std::string>& argv) {
    const pid_t pid = Spawn(argv);
    int status = 0;
    if (pid > 0) waitpid(pid, &status, 0);
    return pid > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

double Seconds(const std::function<void()>& f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

int FreePort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a = Loopback(0);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(fd);
    return ntohs(a.sin_port);
}

bool WaitAccepts(int port) {
    for (int i = 0; i < 500; ++i) {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a = Loopback(port);
        const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
        ::close(fd);
        if (ok) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

void WriteText(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

void WriteRandom(const fs::path& path, size_t size) {
    std::mt19937 rng(1);
    std::vector<char> block(1 << 20);
    for (char& c : block) c = static_cast<char>(rng());
    std::ofstream out(path, std::ios::binary);
    for (size_t done = 0; done < size; done += block.size())
        out.write(block.data(), static_cast<std::streamsize>(std::min(block.size(), size - done)));
}

bool ServerProcess::Start(const std::vector<std::string>& argv, int port, const fs::path& log) {
    Stop();
    pid_ = Spawn(argv, log);
    return pid_ > 0 && WaitAccepts(port);
}

void ServerProcess::Stop() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    for (int i = 0; i < 100; ++i) {
        if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
            pid_ = -1;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

bool Vsftpd::Start(const fs::path& config, const fs::path& anonRoot, const fs::path& emptyFolder,
                   const std::string& extraConfig) {
    port = FreePort();
    WriteText(config, "listen=YES\nbackground=NO\nlisten_address=127.0.0.1\nlisten_port=" + std::to_string(port) +
                          "\npasv_address=127.0.0.1\nseccomp_sandbox=NO\nanonymous_enable=YES\nno_anon_password=YES\n"
                          "anon_root=" +
                          anonRoot.string() + "\nsecure_chroot_dir=" + emptyFolder.string() +
                          "\nlocal_enable=NO\nwrite_enable=YES\nanon_upload_enable=YES\nanon_mkdir_write_enable=YES\n"
                          "anon_other_write_enable=YES\nanon_umask=022\nxferlog_enable=NO\n" +
                          extraConfig);
    fs::path log = config;
    log.replace_extension(".log");
    return process.Start({"/usr/sbin/vsftpd", config.string()}, port, log);
}

bool Sshd::Start(const fs::path& folder, const std::string& extraConfig) {
    std::error_code ec;
    fs::create_directories("/run/sshd", ec);  // its privilege separation folder
    Run({"ssh-keygen", "-q", "-t", "ed25519", "-N", "", "-f", (folder / "hostkey").string()});
    Run({"ssh-keygen", "-q", "-t", "ed25519", "-N", "", "-f", (folder / "userkey").string()});
    fs::copy_file(folder / "userkey.pub", folder / "authorized_keys", fs::copy_options::overwrite_existing, ec);
    port = FreePort();
    WriteText(folder / "sshd_config",
              "Port " + std::to_string(port) + "\nListenAddress 127.0.0.1\nHostKey " + (folder / "hostkey").string() +
                  "\nPidFile " + (folder / "run/sshd.pid").string() + "\nAuthorizedKeysFile " +
                  (folder / "authorized_keys").string() +
                  "\nStrictModes no\nPermitRootLogin prohibit-password\n"
                  "PasswordAuthentication no\nKbdInteractiveAuthentication no\nUsePAM no\n"
                  "Subsystem sftp internal-sftp\nLogLevel ERROR\n" +
                  extraConfig);
    return process.Start({"/usr/sbin/sshd", "-D", "-e", "-f", (folder / "sshd_config").string()}, port,
                         folder / "sshd.log");
}

} // namespace bench
