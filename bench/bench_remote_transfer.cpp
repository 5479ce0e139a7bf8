// FTP transfers of the remote client against a real vsftpd on 127.0.0.1, next to curl (and
// lftp for many small files) on the same server, reported as ratios; and the main thread's
// CPU time while the connection thread downloads.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include <QCoreApplication>

#include "remote/connection_thread.h"
#include "remote/ftp_client.h"

#include "bench_servers.h"

namespace fs = std::filesystem;
using namespace remote;
using bench::Run;
using bench::Seconds;
using bench::WriteRandom;

namespace {

constexpr size_t kBigFile = 200u << 20;
constexpr int kSmallFiles = 2000;

// One anonymous vsftpd with a writable /pub for the whole program.
struct Server {
    fs::path folder, pub, local;
    bench::Vsftpd ftp;
    Server() {
        folder = fs::temp_directory_path() / ("bench-vsftpd-" + std::to_string(getpid()));
        const fs::path root = folder / "root", empty = folder / "empty";
        pub = root / "pub";
        local = folder / "local";
        fs::create_directories(pub);
        fs::create_directories(empty);
        fs::create_directories(local / "many");
        ::chmod(pub.c_str(), 0777);
        ftp.Start(folder / "vsftpd.conf", root, empty);
        WriteRandom(local / "big.bin", kBigFile);
        for (int i = 0; i < kSmallFiles; ++i) WriteRandom(local / "many" / ("f" + std::to_string(i) + ".html"), 10240);
    }
    ~Server() {
        ftp.process.Stop();
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    std::string Url(const std::string& path) const { return "ftp://127.0.0.1:" + std::to_string(ftp.port) + path; }
};

Server& TheServer() {
    static Server server;
    return server;
}

std::unique_ptr<TVorClientFtp> Client(DirectOwner& owner) {
    auto c = std::make_unique<TVorClientFtp>(owner);
    c->Host = "127.0.0.1";
    c->Port = TheServer().ftp.port;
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
             "-u", "anonymous,", "-p", std::to_string(s.ftp.port), "127.0.0.1"});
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
    thread.SetPort(s.ftp.port);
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
