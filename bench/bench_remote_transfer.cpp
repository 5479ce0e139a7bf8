// FTP transfers of the remote client against a real vsftpd on 127.0.0.1, next to curl (and
// lftp for many small files) on the same server, reported as ratios; and the main thread's
// CPU time while the connection thread downloads.
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <netinet/in.h>
#include <random>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include <QCoreApplication>

#include "remote/connection_thread.h"
#include "remote/ftp_client.h"

extern char** environ;

namespace fs = std::filesystem;
using namespace remote;

namespace {

constexpr size_t kBigFile = 200u << 20;
constexpr int kSmallFiles = 2000;

pid_t Spawn(const std::vector<std::string>& argv, bool quiet = true) {
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (quiet) {
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    }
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
    sockaddr_in a{};
    a.sin_family = AF_INET;
    inet_pton(AF_INET, "127.0.0.1", &a.sin_addr);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(fd);
    return ntohs(a.sin_port);
}

bool Accepts(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    inet_pton(AF_INET, "127.0.0.1", &a.sin_addr);
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    ::close(fd);
    return ok;
}

void WriteRandom(const fs::path& path, size_t size) {
    std::mt19937 rng(1);
    std::vector<char> block(1 << 20);
    for (char& c : block) c = static_cast<char>(rng());
    std::ofstream out(path, std::ios::binary);
    for (size_t done = 0; done < size; done += block.size())
        out.write(block.data(), static_cast<std::streamsize>(std::min(block.size(), size - done)));
}

// One anonymous vsftpd with a writable /pub for the whole program.
struct Server {
    fs::path folder, pub, local;
    int port = 0;
    pid_t pid = -1;
    Server() {
        folder = fs::temp_directory_path() / ("bench-vsftpd-" + std::to_string(getpid()));
        const fs::path root = folder / "root", empty = folder / "empty";
        pub = root / "pub";
        local = folder / "local";
        fs::create_directories(pub);
        fs::create_directories(empty);
        fs::create_directories(local / "many");
        ::chmod(pub.c_str(), 0777);
        port = FreePort();
        std::ofstream(folder / "vsftpd.conf")
            << "listen=YES\nbackground=NO\nlisten_address=127.0.0.1\nlisten_port=" << port
            << "\npasv_address=127.0.0.1\nseccomp_sandbox=NO\nanonymous_enable=YES\nno_anon_password=YES\nanon_root="
            << root.string() << "\nsecure_chroot_dir=" << empty.string()
            << "\nlocal_enable=NO\nwrite_enable=YES\nanon_upload_enable=YES\nanon_mkdir_write_enable=YES\n"
               "anon_other_write_enable=YES\nanon_umask=022\nxferlog_enable=NO\n";
        pid = Spawn({"/usr/sbin/vsftpd", (folder / "vsftpd.conf").string()});
        for (int i = 0; i < 300 && !Accepts(port); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        WriteRandom(local / "big.bin", kBigFile);
        for (int i = 0; i < kSmallFiles; ++i) WriteRandom(local / "many" / ("f" + std::to_string(i) + ".html"), 10240);
    }
    ~Server() {
        if (pid > 0) {
            ::kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    std::string Url(const std::string& path) const { return "ftp://127.0.0.1:" + std::to_string(port) + path; }
};

Server& TheServer() {
    static Server server;
    return server;
}

std::unique_ptr<TVorClientFtp> Client(DirectOwner& owner) {
    auto c = std::make_unique<TVorClientFtp>(owner);
    c->Host = "127.0.0.1";
    c->Port = TheServer().port;
    c->Username = "anonymous";
    c->Connect();
    return c;
}

void BM_FtpUpload200MB(benchmark::State& state) {
    Server& s = TheServer();
    const double curl = Seconds([&] { Run({"curl", "-s", "-T", (s.local / "big.bin").string(), s.Url("/pub/curl.bin")}); });
    DirectOwner owner;
    auto c = Client(owner);
    double ours = 0;
    for (auto _ : state) ours = Seconds([&] { c->UploadFile("/pub/ours.bin", (s.local / "big.bin").string(), {}, false); });
    state.counters["ours_per_curl"] = ours / curl;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kBigFile));
}

void BM_FtpDownload200MB(benchmark::State& state) {
    Server& s = TheServer();
    Run({"cp", (s.local / "big.bin").string(), (s.pub / "down.bin").string()});
    const double curl = Seconds([&] { Run({"curl", "-s", "-o", (s.local / "curl-down.bin").string(), s.Url("/pub/down.bin")}); });
    DirectOwner owner;
    auto c = Client(owner);
    double ours = 0;
    for (auto _ : state)
        ours = Seconds([&] { c->DownloadFile("/pub/down.bin", (s.local / "ours-down.bin").string(), false); });
    state.counters["ours_per_curl"] = ours / curl;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kBigFile));
}

void BM_FtpUpload2000SmallFiles(benchmark::State& state) {
    Server& s = TheServer();
    const double lftp = Seconds([&] {
        Run({"lftp", "-e", "set ftp:ssl-allow no; mirror -R " + (s.local / "many").string() + " /pub/lftp; quit",
             "-u", "anonymous,", "-p", std::to_string(s.port), "127.0.0.1"});
    });
    DirectOwner owner;
    auto c = Client(owner);
    c->MakeFolder("/pub/ours", {});
    double ours = 0;
    for (auto _ : state)
        ours = Seconds([&] {
            for (int i = 0; i < kSmallFiles; ++i) {
                const std::string name = "f" + std::to_string(i) + ".html";
                c->UploadFile("/pub/ours/" + name, (s.local / "many" / name).string(), {}, false);
            }
        });
    state.counters["ours_per_lftp"] = ours / lftp;
}

// CPU time of the main thread while the connection thread downloads 200 MB.
void BM_MainThreadCpuDuringDownload(benchmark::State& state) {
    Server& s = TheServer();
    Run({"cp", (s.local / "big.bin").string(), (s.pub / "cpu.bin").string()});
    TVorClientFtpThread thread({}, nullptr);
    thread.SetHost("127.0.0.1");
    thread.SetPort(s.port);
    thread.SetUsername("anonymous");
    thread.Connect();
    double cpuMs = 0;
    for (auto _ : state) {
        rusage before{}, after{};
        getrusage(RUSAGE_THREAD, &before);
        thread.DownloadFile("/pub/cpu.bin", (s.local / "cpu-down.bin").string(), false);
        getrusage(RUSAGE_THREAD, &after);
        auto ms = [](const rusage& r) {
            return (r.ru_utime.tv_sec + r.ru_stime.tv_sec) * 1000.0 + (r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1000.0;
        };
        cpuMs = ms(after) - ms(before);
    }
    state.counters["main_thread_cpu_ms"] = cpuMs;
}

BENCHMARK(BM_FtpUpload200MB)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_FtpDownload200MB)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_FtpUpload2000SmallFiles)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_MainThreadCpuDuringDownload)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);  // created in main: a static one crashes at exit
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
