// SFTP and WebDAV transfers of the remote clients against a real sshd and apache (mod_dav)
// on 127.0.0.1, next to OpenSSH's sftp and curl on the same servers, reported as ratios
// (ours / reference: below 1 is faster); and a 50 MB FTP upload cut half-way and resumed.
// Needs root (sshd, apache's www-data folders); started servers are stopped at the end.
#include <benchmark/benchmark.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <pwd.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include <QCoreApplication>

#include "remote/dav_client.h"
#include "remote/ftp_client.h"
#include "remote/sftp_client.h"

#include "bench_servers.h"

namespace fs = std::filesystem;
using namespace remote;
using bench::FreePort;
using bench::Run;
using bench::Seconds;
using bench::WriteRandom;
using bench::WriteText;

namespace {

constexpr size_t kBigFile = 200u << 20;
constexpr size_t kCutFile = 50u << 20;

// sshd, apache and vsftpd in one private folder for the whole program; the folder is
// reachable by www-data (apache's user) and nobody else.
struct Servers {
    fs::path folder, local, files, davRoot, ftpPub;
    int davPort = 0;
    bench::Sshd sshd;
    bench::ServerProcess apache;
    bench::Vsftpd vsftpd;
    std::string error;

    Servers() {
        const passwd* web = getpwnam("www-data");
        char pattern[] = "/tmp/vorlan-bench-remote-XXXXXX";
        if (!web || !::mkdtemp(pattern)) {
            error = "no www-data user or temporary folder";
            return;
        }
        folder = pattern;
        local = folder / "local";
        files = folder / "sftp";
        davRoot = folder / "dav";
        ftpPub = folder / "ftp/pub";
        for (const fs::path& p : {local, files, davRoot, folder / "lock", folder / "run", ftpPub, folder / "empty"})
            fs::create_directories(p);
        for (const fs::path& p : {folder, davRoot, folder / "lock", folder / "run"})
            if (::chown(p.c_str(), web->pw_uid, web->pw_gid) != 0) error = "chown failed";
        ::chmod(folder.c_str(), 0755);  // vsftpd's anonymous user and www-data pass through
        ::chmod((folder / "ftp").c_str(), 0755);
        ::chmod(ftpPub.c_str(), 0777);
        ::chmod(local.c_str(), 0700);
        ::chmod(files.c_str(), 0700);
        WriteRandom(local / "big.bin", kBigFile);
        WriteRandom(local / "cut.bin", kCutFile);
        if (!sshd.Start(folder)) error = "sshd did not start";
        StartApache();
        if (!vsftpd.Start(folder / "vsftpd.conf", folder / "ftp", folder / "empty")) error = "vsftpd did not start";
    }
    ~Servers() {
        sshd.process.Stop();
        apache.Stop();
        vsftpd.process.Stop();
        std::error_code ec;
        fs::remove_all(folder, ec);
    }

    void StartApache() {
        Run({"htpasswd", "-cbm", (folder / "users").string(), "alice", "alice secret"});
        davPort = FreePort();
        std::string conf;
        for (const char* m : {"mpm_event", "authz_core", "authz_user", "authn_core", "authn_file", "auth_basic", "dav",
                              "dav_fs"})
            conf += std::string("LoadModule ") + m + "_module /usr/lib/apache2/modules/mod_" + m + ".so\n";
        conf += "ServerRoot " + folder.string() + "\nServerName 127.0.0.1\nListen 127.0.0.1:" + std::to_string(davPort) +
                "\nUser www-data\nGroup www-data\nPidFile " + (folder / "run/httpd.pid").string() +
                "\nDefaultRuntimeDir " + (folder / "run").string() + "\nErrorLog " + (folder / "error.log").string() +
                "\nLogLevel warn\nLimitRequestBody 0\nDavLockDB " + (folder / "lock/DavLock").string() +
                "\nDocumentRoot " + davRoot.string() + "\n<Directory " + davRoot.string() +
                ">\n  Dav On\n  AuthType Basic\n  AuthName dav\n  AuthUserFile " + (folder / "users").string() +
                "\n  Require valid-user\n</Directory>\n";
        WriteText(folder / "httpd.conf", conf);
        if (!apache.Start({"/usr/sbin/apache2", "-f", (folder / "httpd.conf").string(), "-DFOREGROUND"}, davPort,
                          folder / "apache.log"))
            error = "apache did not start";
    }

    std::string DavUrl(const std::string& name) const {
        return "http://127.0.0.1:" + std::to_string(davPort) + "/" + name;
    }
    // OpenSSH's sftp in batch mode with the same key.
    bool Sftp(const std::string& command) const {
        WriteText(folder / "batch", command + "\n");
        return Run({"sftp", "-q", "-b", (folder / "batch").string(), "-i", (folder / "userkey").string(), "-P",
                    std::to_string(sshd.port), "-o", "StrictHostKeyChecking=no", "-o", "UserKnownHostsFile=/dev/null",
                    "-o", "BatchMode=yes", std::string(getpwuid(getuid())->pw_name) + "@127.0.0.1"}) == 0;
    }
    bool Curl(const std::vector<std::string>& args) const {
        std::vector<std::string> argv{"curl", "-s", "-f", "-u", "alice:alice secret"};
        argv.insert(argv.end(), args.begin(), args.end());
        return Run(argv) == 0;
    }
};

Servers& TheServers() {
    static Servers servers;
    return servers;
}

bool Ready(benchmark::State& state) {
    if (!TheServers().error.empty()) {
        state.SkipWithError(TheServers().error.c_str());
        return false;
    }
    return true;
}

std::unique_ptr<TVorClientSftp> SftpClient(DirectOwner& owner) {
    auto c = std::make_unique<TVorClientSftp>(owner);
    c->Host = "127.0.0.1";
    c->Port = TheServers().sshd.port;
    c->Username = getpwuid(getuid())->pw_name;
    c->AuthMode = 1;
    c->PrivateKeyPath = (TheServers().folder / "userkey").string();
    c->OnHostKeyQuestion = [](const AnsiString&, const AnsiString&) { return true; };
    c->Connect();
    return c;
}

std::unique_ptr<TVorClientDav> DavClient(DirectOwner& owner) {
    auto c = std::make_unique<TVorClientDav>(owner);
    c->Host = "127.0.0.1";
    c->Port = TheServers().davPort;
    c->Username = "alice";
    c->Password = "alice secret";
    return c;
}

// Times ours and the reference once each (after one untimed warm-up of the reference for
// the page cache), checks the bytes, and reports the ratio.
void Compare(benchmark::State& state, const std::function<bool()>& ours, const std::function<bool()>& reference,
             const fs::path& oursResult, const fs::path& referenceResult, const char* ratioName) {
    if (!Ready(state)) return;
    bool ok = reference();
    double theirs = 0, mine = 0;
    for (auto _ : state) {
        theirs = Seconds([&] { ok = reference(); });
        if (!ok) return state.SkipWithError("the reference client failed");
        mine = Seconds([&] { ok = ours(); });
        if (!ok) return state.SkipWithError("our client failed");
    }
    const std::string source = FileSha256((TheServers().local / "big.bin").string());
    if (FileSha256(oursResult.string()) != source || FileSha256(referenceResult.string()) != source)
        return state.SkipWithError("transferred bytes differ from the source");
    state.counters["ours_s"] = mine;
    state.counters["reference_s"] = theirs;
    state.counters[ratioName] = mine / theirs;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kBigFile));
}

void BM_SftpUpload200MB(benchmark::State& state) {
    Servers& s = TheServers();
    DirectOwner owner;
    auto c = SftpClient(owner);
    Compare(
        state, [&] { return c->UploadFile((s.files / "ours.bin").string(), (s.local / "big.bin").string(), {}, false); },
        [&] { return s.Sftp("put " + (s.local / "big.bin").string() + " " + (s.files / "theirs.bin").string()); },
        s.files / "ours.bin", s.files / "theirs.bin", "ours_per_sftp");
}

void BM_SftpDownload200MB(benchmark::State& state) {
    Servers& s = TheServers();
    if (!Ready(state)) return;
    fs::copy_file(s.local / "big.bin", s.files / "down.bin", fs::copy_options::overwrite_existing);
    DirectOwner owner;
    auto c = SftpClient(owner);
    Compare(
        state,
        [&] { return c->DownloadFile((s.files / "down.bin").string(), (s.local / "sftp-ours.bin").string(), false); },
        [&] { return s.Sftp("get " + (s.files / "down.bin").string() + " " + (s.local / "sftp-theirs.bin").string()); },
        s.local / "sftp-ours.bin", s.local / "sftp-theirs.bin", "ours_per_sftp");
}

void BM_DavUpload200MB(benchmark::State& state) {
    Servers& s = TheServers();
    DirectOwner owner;
    auto c = DavClient(owner);
    Compare(
        state, [&] { return c->UploadFile("/ours.bin", (s.local / "big.bin").string(), {}, false); },
        [&] { return s.Curl({"-T", (s.local / "big.bin").string(), s.DavUrl("theirs.bin")}); }, s.davRoot / "ours.bin",
        s.davRoot / "theirs.bin", "ours_per_curl");
}

void BM_DavDownload200MB(benchmark::State& state) {
    Servers& s = TheServers();
    if (!Ready(state)) return;
    fs::copy_file(s.local / "big.bin", s.davRoot / "down.bin", fs::copy_options::overwrite_existing);
    ::chmod((s.davRoot / "down.bin").c_str(), 0644);
    DirectOwner owner;
    auto c = DavClient(owner);
    Compare(
        state, [&] { return c->DownloadFile("/down.bin", (s.local / "dav-ours.bin").string(), false); },
        [&] { return s.Curl({"-o", (s.local / "dav-theirs.bin").string(), s.DavUrl("down.bin")}); },
        s.local / "dav-ours.bin", s.local / "dav-theirs.bin", "ours_per_curl");
}

// A 50 MB FTP upload broken off half-way (from another thread, as the panel's Stop does)
// and resumed from the size the server reports; against one whole upload of the file.
void BM_FtpCutAndResume50MB(benchmark::State& state) {
    Servers& s = TheServers();
    if (!Ready(state)) return;
    DirectOwner owner;
    auto connect = [&] {
        auto c = std::make_unique<TVorClientFtp>(owner);
        c->Host = "127.0.0.1";
        c->Port = s.vsftpd.port;
        c->Username = "anonymous";
        c->Connect();
        return c;
    };
    const std::string source = (s.local / "cut.bin").string();
    bool ok = false;
    auto whole = connect();
    const double wholeSeconds = Seconds([&] { ok = whole->UploadFile("/pub/whole.bin", source, {}, false); });
    if (!ok) return state.SkipWithError("the whole upload failed");
    double resumeSeconds = 0;
    std::int64_t leftBehind = 0;
    for (auto _ : state) {
        fs::remove(s.ftpPub / "cut.bin");
        auto c = connect();
        // Half-way as the server sees it: the size of the file it is writing.
        std::atomic<bool> ended{false};
        std::thread aborter([&] {
            auto written = [&] {
                std::error_code ec;
                const auto size = fs::file_size(s.ftpPub / "cut.bin", ec);
                return ec ? 0 : size;
            };
            while (!ended && written() < kCutFile / 2) std::this_thread::sleep_for(std::chrono::microseconds(100));
            c->Abort();
        });
        const bool finished = c->UploadFile("/pub/cut.bin", source, {}, false);
        ended = true;  // lets the aborter end when the upload ended on its own
        aborter.join();
        if (finished) return state.SkipWithError("the upload was not cut");
        leftBehind = static_cast<std::int64_t>(fs::file_size(s.ftpPub / "cut.bin"));
        auto again = connect();
        resumeSeconds = Seconds([&] { ok = again->UploadFile("/pub/cut.bin", source, {}, true); });
        if (!ok) return state.SkipWithError("the resumed upload failed");
    }
    if (FileSha256((s.ftpPub / "cut.bin").string()) != FileSha256(source))
        return state.SkipWithError("the resumed file differs from the source");
    state.counters["bytes_kept_MB"] = static_cast<double>(leftBehind) / (1 << 20);
    state.counters["resume_s"] = resumeSeconds;
    state.counters["whole_s"] = wholeSeconds;
    state.counters["resume_per_whole"] = resumeSeconds / wholeSeconds;
}

BENCHMARK(BM_SftpUpload200MB)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SftpDownload200MB)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_DavUpload200MB)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_DavDownload200MB)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_FtpCutAndResume50MB)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);  // created in main: a static one crashes at exit
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
